#pragma once
// The main menu's background picture at the build's background size. Until
// the build's artwork "main_menu_background_<build>" exists, a plain picture stands in: a
// blue ground, the title, and a white box with the entries View Lessons, Get
// Lessons and Quit drawn where the build's hot spots lie, each first letter
// in red.
#include <vector>

#include <QPixmap>

#include "builds/build_profile.h"
#include "builds/control_spec.h"

namespace kelvo {

QPixmap mainMenuPicture(const BuildProfile& profile, const std::vector<ControlSpec>& mainMenuLayout);

}  // namespace kelvo
