// The main menu per build: its window, its controls' places and stacking,
// the hot spots, the keys and the screen-size notice.
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>

#include "app/main_menu.h"
#include "program/program_control.h"
#include "app/window_registry.h"
#include "builds/build_profile.h"
#include "help/help_page.h"
#include "platform/settings.h"
#include "widget/app/program_harness.h"

namespace kelvo {
namespace {

using test::ProgramHarness;

// The addresses serve as test parameters for the whole run, so each profile function must return a
// reference to an object that outlives the tests.
const BuildProfile* const everyBuild[] = {&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()};

void PrintTo(const BuildProfile* p, std::ostream* out) { *out << p->name; }

std::string buildName(const ::testing::TestParamInfo<const BuildProfile*>& info) { return std::string(info.param->name); }

// Places in twips as the layout gives them, per build.
struct Place {
    int left, top, width, height;
    // A pixel is 15 twips at 96 dpi (1440 / 96). The notice of kelvo, {2400, 2040, 6375, 4095},
    // becomes {160, 136, 425, 273}. The figures in placesOf are all multiples of 15, so the
    // integer division loses nothing.
    QRect pixels() const { return {left / 15, top / 15, width / 15, height / 15}; }
};

struct MenuPlaces {
    // placesOf fills these by position, so their order here must match the order of the inner
    // braces there: notice, quit, help, lessons.
    Place wrongres, lblQuit, lblHelp, lblSpell;
};

MenuPlaces placesOf(const BuildProfile& profile)
{
    if (profile.name == "kelvo")
        return {{2400, 2040, 6375, 4095}, {3600, 4800, 4335, 615}, {3360, 4080, 4935, 615}, {3480, 3240, 4455, 735}};
    if (profile.name == "kelvo1")
        return {{3600, 3840, 7695, 4215}, {4440, 6240, 2535, 735}, {4440, 5280, 5295, 735}, {4440, 4320, 5775, 735}};
    // Reached for any name but the two above, so a further build needs a branch of its own before
    // this line.
    return {{5280, 5280, 8055, 4815}, {5640, 8280, 2535, 1095}, {5640, 7080, 6495, 975}, {5640, 5760, 6135, 1095}};
}

std::string noticeOf(const BuildProfile& profile)
{
    // The label's text is compared character for character, so the doubled words and the exact
    // number of blanks in each run belong to the expected value.
    const std::string sorry = "  Sorry!!!   This software is only suitable for";
    if (profile.name == "kelvo")
        return sorry + " Screen resolution  Screen resolution  800x600 or Higher" + std::string(274, ' ') + "Click here to Close";
    if (profile.name == "kelvo1")
        return sorry + std::string(57, ' ') + "Screen resolution  1024x768  or higher" + std::string(60, ' ') + "Click here to Close";
    return sorry + std::string(57, ' ') + "Screen resolution  1280x1024" + std::string(74, ' ') + "Click here to Close";
}

class MainMenu : public ::testing::TestWithParam<const BuildProfile*> {
protected:
    const BuildProfile& profile() const { return *GetParam(); }
    // The main menu as the start-up shows it on the build's own screen.
    frmMain* startUp()
    {
        // Null comes back when the start-up hands over or opens the lesson window instead, so the
        // callers assert the result before using it. The wait for exposure makes sure the window
        // is on screen before a test clicks or grabs it.
        frmMain* menu = showMainMenu(profile());
        if (menu)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        return menu;
    }
    // The parameter is set before the fixture is constructed, so it can be used here. Every test
    // thus starts on the screen size of its own build and may change it before calling startUp.
    ProgramHarness harness{*GetParam()};
};

TEST_P(MainMenu, IsAFixedWindowWithTheProgramsCaption)
{
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->windowTitle(), QString::fromStdString("Tarvello Kestrova v1.08  " + settings::siteHost()));
    EXPECT_EQ(menu->size(), QSize(profile().clientSize.width, profile().clientSize.height));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(menu->minimumSize(), menu->maximumSize());
    EXPECT_FALSE(menu->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(menu->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(menu->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_P(MainMenu, ControlsLieAtTheirPlacesWithTheNoticeHidden)
{
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    const MenuPlaces places = placesOf(profile());
    EXPECT_EQ(menu->wrongres->geometry(), places.wrongres.pixels());
    EXPECT_EQ(menu->lblQuit->geometry(), places.lblQuit.pixels());
    EXPECT_EQ(menu->lblHelp->geometry(), places.lblHelp.pixels());
    EXPECT_EQ(menu->lblSpell->geometry(), places.lblSpell.pixels());

    EXPECT_FALSE(menu->wrongres->isVisible());
    EXPECT_EQ(menu->wrongres->text().toStdString(), noticeOf(profile()));
    EXPECT_EQ(menu->wrongres->font().family(), "MS Sans Serif");
    EXPECT_EQ(menu->wrongres->font().pixelSize(), 16);  // 12 points at 96 dpi
    EXPECT_TRUE(menu->wrongres->wordWrap());
    for (QLabel* spot : {static_cast<QLabel*>(menu->lblQuit), static_cast<QLabel*>(menu->lblHelp), static_cast<QLabel*>(menu->lblSpell)}) {
        // A hot spot must count as visible to receive clicks, though it has no text to draw.
        EXPECT_TRUE(spot->isVisible());
        EXPECT_TRUE(spot->text().isEmpty());
    }
}

TEST_P(MainMenu, HotSpotsAreTransparentOverTheBackground)
{
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    // Hidden children are not drawn by grab, so the two pictures are equal only if the hot spots
    // add no pixel of their own, such as a background or a frame.
    const QImage withSpots = menu->grab().toImage();
    for (WindowLabel* spot : {menu->lblQuit, menu->lblHelp, menu->lblSpell})
        spot->hide();
    const QImage withoutSpots = menu->grab().toImage();
    EXPECT_EQ(withSpots, withoutSpots);
}

TEST_P(MainMenu, EachHotSpotTakesTheClicksOfItsPlace)
{
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    const MenuPlaces places = placesOf(profile());
    // childAt returns the topmost visible child. The notice covers all three centres, so this also
    // shows that it takes no clicks while hidden.
    EXPECT_EQ(menu->childAt(places.lblSpell.pixels().center()), menu->lblSpell);
    EXPECT_EQ(menu->childAt(places.lblHelp.pixels().center()), menu->lblHelp);
    EXPECT_EQ(menu->childAt(places.lblQuit.pixels().center()), menu->lblQuit);
}

TEST_P(MainMenu, LessonsHotSpotOpensTheLessonWindowAndStartsTheGuardWhereTheBuildSays)
{
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    test::clickCentreOf(menu, menu->lblSpell);
    ASSERT_EQ(harness.lessonOpenings().size(), 1u);
    // With the mouse, the guard depends on the build; the key path tested in MainMenuKeys starts
    // it in every build.
    EXPECT_EQ(harness.lessonOpenings().front(), profile().menuClickStartsGuard);
    ASSERT_NE(lessonWindow(), nullptr);
    EXPECT_TRUE(lessonWindow()->isVisible());
    // The main menu is hidden but stays open.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(mainMenu(), menu);
    EXPECT_EQ(harness.ends(), 0);
}

TEST_P(MainMenu, HelpHotSpotShowsTheHelpPageAndLeavesTheMainMenuOpen)
{
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    test::clickCentreOf(menu, menu->lblHelp);
    ASSERT_NE(helpPage(), nullptr);
    EXPECT_TRUE(helpPage()->isVisible());
    // Hidden, yet still registered as the main menu: the hot spot differs here from the help key,
    // which closes the menu.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(mainMenu(), menu);
    EXPECT_TRUE(harness.lessonOpenings().empty());
}

TEST_P(MainMenu, QuitHotSpotEndsTheProgramOnce)
{
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    test::clickCentreOf(menu, menu->lblQuit);
    EXPECT_EQ(harness.ends(), 1);
    // The closed menu may still be read, because its deletion waits for the event loop.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(mainMenu(), nullptr);
    EXPECT_TRUE(harness.lessonOpenings().empty());
}

TEST_P(MainMenu, NoticeLiesOverEveryHotSpotAndAClickOnItQuits)
{
    // Must come before startUp, which decides on the notice. 640x480 is a size on which every
    // build stays and shows it.
    harness.setScreen(640, 480);
    const MenuPlaces places = placesOf(profile());
    for (const Place& spot : {places.lblSpell, places.lblHelp, places.lblQuit}) {
        // Each pass needs a new menu, because the click on the notice closes the one it hits.
        frmMain* menu = startUp();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->wrongres->isVisible());
        // The harness lives through all three passes and its count runs on, from 0 to 1, then 2,
        // then 3, so each pass measures only its own step.
        const int endsBefore = harness.ends();
        EXPECT_EQ(menu->childAt(spot.pixels().center()), menu->wrongres);
        test::clickAt(menu, spot.pixels().center());
        EXPECT_EQ(harness.ends(), endsBefore + 1);
        // The hot spot under the notice must not act as well: no lesson window opens and no help
        // page appears.
        EXPECT_TRUE(harness.lessonOpenings().empty());
        EXPECT_EQ(helpPage(), nullptr);
        EXPECT_EQ(mainMenu(), nullptr);
        // Deleted at once instead of waiting for the event loop, so no closed menu is left over
        // when the next pass starts.
        delete menu;
    }
}

TEST_P(MainMenu, KeysStillWorkWhileTheNoticeShows)
{
    harness.setScreen(1024, 600);
    frmMain* menu = startUp();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->wrongres->isVisible());
    // The key goes to the window itself and is not hit-tested, so the notice lying over the hot
    // spots cannot take it.
    QTest::keyClick(menu, 'v');
    EXPECT_EQ(harness.lessonOpenings().size(), 1u);
    EXPECT_EQ(harness.ends(), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, MainMenu, ::testing::ValuesIn(everyBuild), buildName);

// The keys, per build: what each typed character does.
enum class Action { Lessons, Help, Quit, Nothing };

struct KeyCase {
    const BuildProfile* profile;
    char key;
    Action action;
};

// The key is printed as its code because some of the cases have no visible character: Escape shows
// as 27.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.profile->name << " key " << int(c.key); }

class MainMenuKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MainMenuKeys, DoWhatTheBuildSays)
{
    const KeyCase c = GetParam();
    // Must exist before showMainMenu: it sets the screen to the build's own size, so there is no
    // hand-over, and replaces the process end, which would otherwise stop the test run on Q.
    ProgramHarness harness(*c.profile);
    frmMain* menu = showMainMenu(*c.profile);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, c.key);

    switch (c.action) {
    case Action::Lessons:
        // The key starts the guard in every build, and the main menu stays open.
        ASSERT_EQ(harness.lessonOpenings().size(), 1u);
        // True whatever menuClickStartsGuard says, unlike the click on the lessons hot spot.
        EXPECT_TRUE(harness.lessonOpenings().front());
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(mainMenu(), menu);
        EXPECT_EQ(helpPage(), nullptr);
        EXPECT_EQ(harness.ends(), 0);
        break;
    case Action::Help:
        // The key path also closes the main menu.
        ASSERT_NE(helpPage(), nullptr);
        EXPECT_TRUE(helpPage()->isVisible());
        EXPECT_EQ(mainMenu(), nullptr);
        EXPECT_TRUE(harness.lessonOpenings().empty());
        EXPECT_EQ(harness.ends(), 0);
        // Closing the main menu on the way changed nothing about endOnClose.
        EXPECT_TRUE(endOnClose());
        break;
    case Action::Quit:
        // Exactly one end: closing the menu on the way out must not count as a second.
        EXPECT_EQ(harness.ends(), 1);
        EXPECT_EQ(mainMenu(), nullptr);
        EXPECT_TRUE(harness.lessonOpenings().empty());
        break;
    case Action::Nothing:
        // Checked along with the registry, so a key that hid the menu without closing it would be
        // noticed too.
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(mainMenu(), menu);
        EXPECT_EQ(helpPage(), nullptr);
        EXPECT_TRUE(harness.lessonOpenings().empty());
        EXPECT_EQ(harness.ends(), 0);
        break;
    }
}

std::vector<KeyCase> keyCases()
{
    std::vector<KeyCase> cases;
    for (const BuildProfile* p : everyBuild) {
        // A build has one help key, H or G, and the other letter must do nothing. With 'H', both H
        // and h expect Help while G and g expect Nothing; otherwise the two pairs swap.
        const bool helpIsH = p->helpKey == 'H';
        cases.push_back({p, 'V', Action::Lessons});
        cases.push_back({p, 'v', Action::Lessons});
        cases.push_back({p, 'Q', Action::Quit});
        cases.push_back({p, 'q', Action::Quit});
        cases.push_back({p, 'H', helpIsH ? Action::Help : Action::Nothing});
        cases.push_back({p, 'h', helpIsH ? Action::Help : Action::Nothing});
        cases.push_back({p, 'G', helpIsH ? Action::Nothing : Action::Help});
        cases.push_back({p, 'g', helpIsH ? Action::Nothing : Action::Help});
        // These six and the eight letters above make 14 cases per build, 42 in all.
        for (char other : {'x', 'W', '1', ' ', '\x1b', '\r'})
            cases.push_back({p, other, Action::Nothing});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Builds, MainMenuKeys, ::testing::ValuesIn(keyCases()), [](const auto& info) {
    const char key = info.param.key;
    // Test names may hold only letters, digits and underscores, so other keys appear by code: the
    // blank of the first build gives kelvo_code32_11. The cast is needed because isalnum is
    // undefined for negative values. The index at the end keeps V and v distinct even where case
    // is ignored.
    const std::string name = std::isalnum(static_cast<unsigned char>(key)) ? std::string(1, key) : "code" + std::to_string(int(key));
    return std::string(info.param.profile->name) + "_" + name + "_" + std::to_string(info.index);
});

}  // namespace
}  // namespace kelvo
