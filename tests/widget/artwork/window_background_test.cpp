// The main menu and help page backgrounds fit their windows' layout tables:
// each entry's red first letter under its hot spot, a white panel behind the
// help page's links.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "widget/artwork/picture_checks.h"

namespace kelvo {
namespace {

using namespace kelvo::test;

class WindowBackgrounds : public ::testing::TestWithParam<const BuildProfile*> {};

TEST_P(WindowBackgrounds, MainMenuDrawsEachEntrysRedFirstLetterUnderItsHotSpot)
{
    const BuildProfile& profile = *GetParam();
    const auto& rows = profile.layoutColumn->mainMenu;
    const QImage image = imageOf("main_menu_background_" + std::string(profile.name), backgroundSize(profile));
    std::vector<QRect> spots;
    for (const char* name : {"lblSpell", "lblHelp", "lblQuit"}) {
        const LayoutRow* row = rowOf(rows, name);
        ASSERT_NE(row, nullptr) << name << " missing from the main menu layout of " << profile.name;
        spots.push_back(pixelRect(*row));
    }
    // Every red pixel belongs to a first letter and lies under a hot spot; each
    // hot spot holds one letter's worth of red.
    std::vector<int> redIn(spots.size(), 0);
    int redOutside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!isRed(image.pixel(x, y)))
                continue;
            bool inside = false;
            for (size_t i = 0; i < spots.size(); ++i)
                if (spots[i].contains(x, y)) {
                    ++redIn[i];
                    inside = true;
                    break;
                }
            if (!inside)
                ++redOutside;
        }
    EXPECT_EQ(redOutside, 0);
    for (size_t i = 0; i < spots.size(); ++i)
        EXPECT_GT(redIn[i], 40) << "no red first letter under hot spot " << i;
}

TEST_P(WindowBackgrounds, HelpPageHasAWhitePanelBehindTheLinks)
{
    const BuildProfile& profile = *GetParam();
    const auto& rows = profile.layoutColumn->helpPage;
    const QImage image = imageOf("help_page_background_" + std::string(profile.name), backgroundSize(profile));
    for (const char* name : {"Label4", "MemDown", "viewlessons", "freeDown", "Membership"}) {
        const LayoutRow* row = rowOf(rows, name);
        ASSERT_NE(row, nullptr) << name;
        const QRect r = pixelRect(*row);
        EXPECT_EQ(image.pixel(r.center()), qRgb(255, 255, 255)) << name;
    }
    // Above the panel, in the top corners, lies the blue ground.
    EXPECT_TRUE(isBlue(image.pixel(4, 4)));
}

INSTANTIATE_TEST_SUITE_P(Artwork, WindowBackgrounds, ::testing::ValuesIn(everyProfile),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace kelvo
