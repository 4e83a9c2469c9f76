// What a screen reader finds: every control of every window of the three
// builds has a name and a role; hot spots are buttons that press as clicks
// do; a mode change is announced.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "builds/layout_column.h"
#include "help/help_page.h"
#include "library/lesson_record.h"
#include "library/lesson_table.h"
#include "platform/code_page.h"
#include "ui/lesson_list_box.h"
#include "ui/window_controls.h"
#include "ui/window_label.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// The controls of a window's table whose accessible name is empty.
std::vector<std::string> unnamedControls(QWidget& window, const std::vector<LayoutRow>& table)
{
    std::vector<std::string> unnamed;
    for (const LayoutRow& row : table) {
        // Timer rows are exempt and drop out before the lookup, so it makes no difference whether
        // a widget stands behind them.
        if (row.kind == ControlKind::Timer)
            continue;
        // The name goes over with its length, so the conversion needs no terminating zero.
        // findChild looks through all levels below the window, so a control nested in another one
        // is found too.
        auto* control = window.findChild<QWidget*>(QString::fromUtf8(row.name.data(), qsizetype(row.name.size())));
        QAccessibleInterface* face = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
        // A row without a widget counts as unnamed, so a control missing from the window fails the
        // test instead of slipping through. Blanks alone are no name, and a name without a role is
        // reported too.
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty() || face->role() == QAccessible::NoRole)
            unnamed.emplace_back(row.name);
    }
    return unnamed;
}

class ScreenReaderNames : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenReaderNames, EveryControlOfEveryWindowHasANameAndARole)
{
    const BuildProfile& profile = profileNamed(GetParam());
    PlaybackWindow lessons(GetParam(), 3);
    // Comparing with an empty vector, not just asking for empty(), makes a failure print the names
    // of the controls concerned.
    EXPECT_EQ(unnamedControls(lessons.w(), profile.layoutColumn->lessonWindow), std::vector<std::string>{});

    // The menu and the help page are built directly and never shown here, so names and roles must
    // be readable without a show.
    auto menu = std::make_unique<frmMain>(profile);
    EXPECT_EQ(unnamedControls(*menu, profile.layoutColumn->mainMenu), std::vector<std::string>{});
    auto help = std::make_unique<frmHelp>(profile);
    EXPECT_EQ(unnamedControls(*help, profile.layoutColumn->helpPage), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Builds, ScreenReaderNames, ::testing::Values("kelvo", "kelvo1", "kelvo2"),
                         [](const auto& info) { return info.param; });

TEST(ScreenReader, AHotSpotIsAButtonNamedByItsTooltipAndPressesAsAClickDoes)
{
    PlaybackWindow lessons("kelvo1", 3);
    QAccessibleInterface* play = QAccessible::queryAccessibleInterface(lessons.w().Label2);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->role(), QAccessible::Button);
    // The expected name is taken from the tooltip itself, with runs of blanks folded, so new
    // wording needs no change here.
    EXPECT_EQ(play->text(QAccessible::Name).toStdString(), lessons.w().Label2->toolTip().simplified().toStdString());
    // The picture of the button carries the same name.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(lessons.w().Label2image);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Graphic);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), play->text(QAccessible::Name).toStdString());

    ASSERT_NE(play->actionInterface(), nullptr);
    // The press goes through the accessibility interface, not through a handler or a mouse event,
    // so the state checked next shows what this route does.
    play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(lessons.w().PlayOn, 1);  // play once ran
    EXPECT_EQ(lessons.video().playerState(), VideoComponent::Playing);
}

TEST(ScreenReader, ACaptionNamesItsLabelAsItReadsNow)
{
    PlaybackWindow lessons("kelvo1", 3);
    lessons.select(1);
    QAccessibleInterface* description = QAccessible::queryAccessibleInterface(lessons.w().Label3);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->role(), QAccessible::StaticText);
    EXPECT_EQ(description->text(QAccessible::Name), lessons.w().Label3->text().simplified());
    // Without this check an empty caption would pass, as the comparison above holds for two empty
    // strings.
    EXPECT_FALSE(description->text(QAccessible::Name).isEmpty());
}

// The window's description holds what was last announced; it changes only
// when a mode does.
TEST(ScreenReader, AModeChangeIsAnnouncedOnlyWhenTheModeChanges)
{
    PlaybackWindow lessons("kelvo1", 3);
    frmSpell& w = lessons.w();
    const auto announcedAfter = [&w](const std::function<void()>& step) {
        // Clearing first keeps an old text from passing as news: a step that announces nothing
        // returns "", not what the step before it left.
        w.setAccessibleDescription(QString());
        step();
        return w.accessibleDescription().toStdString();
    };
    // The steps share one window, so their order counts: after this one they come in pairs that
    // switch a mode on and then back off.
    EXPECT_EQ(announcedAfter([&] { w.Label2_Click(); }), "");  // already on the pause face: no news
    EXPECT_EQ(announcedAfter([&] { w.pause_Click(); }), "Paused");
    EXPECT_EQ(announcedAfter([&] { w.Pauseoff_Click(); }), "Playing");
    EXPECT_EQ(announcedAfter([&] { w.Videomute_Click(); }), "Sound off");
    EXPECT_EQ(announcedAfter([&] { w.videomuteoff_Click(); }), "Sound on");
    EXPECT_EQ(announcedAfter([&] { w.Videoauto_Click(); }), "Repeat one lesson on");
    EXPECT_EQ(announcedAfter([&] { w.Videoautoff_Click(); }), "Repeat one lesson off");
    lessons.video().setPositionValue(120);
    EXPECT_EQ(announcedAfter([&] { w.SlowMotion_Click(); }), "Slow motion");
    EXPECT_EQ(announcedAfter([&] { w.Slowoff_Click(); }), "Normal speed");
}

// Where one place holds the buttons of two states, each face reads as the
// button that shows over it now, before and after the state changes, and
// the face of the state not shown is not visible.
TEST(ScreenReader, AFaceReadsAsTheButtonThatShowsOverIt)
{
    PlaybackWindow lessons("kelvo1", 3);
    frmSpell& w = lessons.w();
    const auto mismatches = [&w] {
        std::vector<std::string> wrong;
        for (const LayoutRow& row : w.controls().table()) {
            if (row.kind != ControlKind::Picture)
                continue;
            QWidget* face = w.controls().widget(row.name);
            if (face->isHidden() || !face->accessibleName().isEmpty())
                continue;
            for (const LayoutRow& spot : w.controls().table()) {
                if (spot.kind != ControlKind::Label || spot.tooltip.empty())
                    continue;
                QWidget* label = w.controls().widget(spot.name);
                if (label->isHidden() || label->pos() != face->pos())
                    continue;
                const QString name = QAccessible::queryAccessibleInterface(face)->text(QAccessible::Name);
                if (name != label->toolTip().simplified())
                    wrong.push_back(std::string(row.name) + " reads \"" + name.toStdString() + "\" under "
                                    + std::string(spot.name));
            }
        }
        return wrong;
    };
    EXPECT_EQ(mismatches(), std::vector<std::string>{});
    w.Videoauto_Click();  // repeat one lesson on: the other face and button of the place show
    ASSERT_FALSE(w.Videoautoff->isHidden());
    EXPECT_EQ(mismatches(), std::vector<std::string>{});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.controls().widget("videoautoffimage"))->text(QAccessible::Name),
              QStringLiteral("Exit Rotate"));
    // The face of the state not shown lies under the other one: not visible.
    QAccessibleInterface* under = QAccessible::queryAccessibleInterface(w.controls().widget("Videoautoimage"));
    QAccessibleInterface* over = QAccessible::queryAccessibleInterface(w.controls().widget("videoautoffimage"));
    EXPECT_TRUE(under->state().invisible);
    EXPECT_FALSE(over->state().invisible);
    w.Videoautoff_Click();  // and back
    EXPECT_FALSE(under->state().invisible);
    EXPECT_TRUE(over->state().invisible);
    EXPECT_EQ(under->text(QAccessible::Name), QStringLiteral("Auto rotate one lesson."));
    EXPECT_EQ(mismatches(), std::vector<std::string>{});
}

// Each entry of the lesson list reads as a person says the lesson: the code
// and the description, without the padding of the fields, the TABs or the
// dash the line shows them with.
TEST(ScreenReader, ALessonEntryReadsAsCodeAndDescription)
{
    struct Case {
        const char* code;
        const char* description;
        const char* spoken;
    };
    const Case cases[] = {
        {"B-2m", "Box step, leader's part", "B-2m, Box step, leader's part"},    // one TAB
        {"A-1", "First   steps ", "A-1, First steps"},                            // two TABs, inner blanks
        {"LONGCODE1234", "Twelve characters", "LONGCODE1234, Twelve characters"},  // a full code field
        {"C-3", "", "C-3"},                                                       // no description
        {"D 4", "Caf\xe9 walk", "D 4, Caf\u00e9 walk"},                          // a blank in the code, 8-bit text
    };
    PlaybackWindow lessons("kelvo1", 1);
    LessonListBox& list = *lessons.w().List1;
    list.clearList();
    QStringList entries;
    for (const Case& c : cases) {
        LessonRecord record;
        record.setCode(c.code);
        record.setDescription(c.description);
        entries.append(fromAnsi(listEntryText(record)));
    }
    list.addEntries(entries);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_TRUE(entries[i].contains('\t'));
        QAccessibleInterface* entry = face->child(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->role(), QAccessible::ListItem);
        EXPECT_EQ(entry->text(QAccessible::Name).toStdString(), QString::fromUtf8(cases[i].spoken).toStdString());
        EXPECT_EQ(spokenListEntry(entries[i]).toStdString(), QString::fromUtf8(cases[i].spoken).toStdString());
    }
}

}  // namespace
}  // namespace kelvo::test
