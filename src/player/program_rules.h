#pragma once
// The program-wide rules the lesson window follows, defined by the start-up
// code in src/app: the fixed frame every window shares, RestartProgram and
// the end of every window's close handling (the endOnClose protocol).
class QWidget;

namespace kelvo {

struct BuildProfile;

void setUpFixedWindow(QWidget& window, const BuildProfile& profile);
void RestartProgram(const BuildProfile& profile);
void finishCloseHandling();

}  // namespace kelvo
