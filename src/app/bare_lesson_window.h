#pragma once
// The window that stands in for the lesson window while no lesson window has
// registered its opener: the program's caption and client area, and the
// close handling every window but the main menu has.
#include "ui/fixed_window.h"

namespace kelvo {

class BareLessonWindow : public FixedWindow {
    Q_OBJECT

public:
    explicit BareLessonWindow(const BuildProfile& profile, QWidget* parent = nullptr);

protected:
    void closeStep() override;
};

}  // namespace kelvo
