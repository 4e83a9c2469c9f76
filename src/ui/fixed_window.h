#pragma once
// The frame every window of the program shares: the caption, the program's
// icon, the build's fixed client area, a minimise and a close box but no
// maximise box, a white ground, centred on the primary screen.
class QWidget;

namespace kelvo {

struct BuildProfile;

void setUpFixedWindow(QWidget& window, const BuildProfile& profile);

// Centres the window's outer size (the layout's window size) on the screen.
void centreOnScreen(QWidget& window, const BuildProfile& profile);

}  // namespace kelvo
