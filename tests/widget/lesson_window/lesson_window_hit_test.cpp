// Which control a click reaches where controls share a place, in each build,
// with the faces the handlers leave: a click goes to the topmost visible,
// enabled control at the pointer; the pictures of the row and of the offer
// never take it.
#include <map>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_controls.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

struct HitCase {
    const char* name;
    const char* build;
    std::vector<const char*> show;  // controls shown before the click
    std::vector<const char*> hide;  // controls hidden before the click
    int left, top;                  // twips
    const char* reached;
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, ClickReachesTheTopmostVisibleControlThatTakesThePointer)
{
    const HitCase& c = GetParam();
    demo::DemoOptions library;
    library.lessons = numberedLessons(3);
    library.listPos = 0;
    LessonWindowHarness harness(c.build, library);
    harness.show();
    frmSpell& w = harness.window();
    for (const char* name : c.show)
        w.controls().widget(name)->show();
    for (const char* name : c.hide)
        w.controls().widget(name)->hide();

    EXPECT_EQ(harness.controlAtTwips(c.left, c.top), c.reached);

    // A real click there: the label reached, and no other, reports a click.
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
    for (const LayoutRow& row : w.controls().table()) {
        if (row.kind != ControlKind::Label)
            continue;
        auto* label = w.controls().get<WindowLabel>(row.name);
        spies[std::string(row.name)] = std::make_unique<QSignalSpy>(label, &WindowLabel::clicked);
        // Its handler would change the faces or reload the window; only the reach matters here.
        label->disconnect(&w);
    }
    harness.clickTwips(c.left, c.top);
    for (const auto& [name, spy] : spies)
        EXPECT_EQ(spy->count(), name == c.reached ? 1 : 0) << name;
}

// Row tops: kelvo 7920, kelvo1 10200, kelvo2 13680; a point 300 twips inside a place.
INSTANTIATE_TEST_SUITE_P(Places, HitTest, ::testing::Values(
    // Every picture of the row lets the click through to its hot spot, whichever lies above.
    HitCase{"kelvo_exit_hot_spot_over_picture", "kelvo", {}, {}, 420, 8220, "Label4"},
    HitCase{"kelvo_rewind_picture_above_hot_spot", "kelvo", {}, {}, 3300, 8220, "Rewind"},
    HitCase{"kelvo1_exit_picture_above_hot_spot", "kelvo1", {}, {}, 300, 10500, "Label4"},
    HitCase{"kelvo2_stop_picture_above_hot_spot", "kelvo2", {}, {}, 7260, 13980, "stop"},
    HitCase{"kelvo2_delete", "kelvo2", {}, {}, 18300, 13980, "Label7"},
    // Place 7: pause.
    HitCase{"kelvo_pause_first_face", "kelvo", {}, {}, 4740, 8220, "pause"},
    HitCase{"kelvo_continue_face_after_pause_hidden", "kelvo", {"Pauseoff", "Pauseoffimage"}, {"pause", "Pauseimage"}, 4740, 8220, "Pauseoff"},
    HitCase{"kelvo_pause_above_a_shown_continue_face", "kelvo", {"Pauseoff"}, {}, 4740, 8220, "pause"},
    HitCase{"kelvo_not_available_face", "kelvo", {"PauseNot", "PauseNotimage"}, {"pause", "Pauseimage"}, 4740, 8220, "PauseNot"},
    HitCase{"kelvo1_continue_above_a_visible_pause", "kelvo1", {"Pauseoff", "Pauseoffimage"}, {}, 6060, 10500, "Pauseoff"},
    HitCase{"kelvo2_continue_above_a_visible_pause", "kelvo2", {"Pauseoff", "Pauseoffimage"}, {}, 6300, 13980, "Pauseoff"},
    HitCase{"kelvo1_not_available_topmost", "kelvo1", {"PauseNot", "PauseNotimage", "Pauseoff"}, {}, 6060, 10500, "PauseNot"},
    // Place 8: slow motion.
    HitCase{"kelvo1_normal_speed_above_a_visible_slow_face", "kelvo1", {"Slowoff", "Slowoffimage"}, {}, 7980, 10500, "Slowoff"},
    HitCase{"kelvo2_normal_speed_above_a_visible_slow_face", "kelvo2", {"Slowoff", "Slowoffimage"}, {}, 8220, 13980, "Slowoff"},
    HitCase{"kelvo_slow_face_above_normal_speed", "kelvo", {"Slowoff"}, {}, 5460, 8220, "SlowMotion"},
    HitCase{"kelvo_normal_speed_after_slow_hidden", "kelvo", {"Slowoff", "Slowoffimage"}, {"SlowMotion", "Slowmotionimage"}, 5460, 8220, "Slowoff"},
    // Places 10 to 12: mute, repeat one, rotate all.
    HitCase{"kelvo_mute_above_sound_on", "kelvo", {"videomuteoff"}, {}, 6900, 8220, "Videomute"},
    HitCase{"kelvo1_sound_on_above_mute", "kelvo1", {"videomuteoff"}, {}, 8940, 10500, "videomuteoff"},
    HitCase{"kelvo1_exit_rotate_above_repeat_one", "kelvo1", {"Videoautoff"}, {}, 9900, 10500, "Videoautoff"},
    HitCase{"kelvo2_exit_rotate_above_rotate_all", "kelvo2", {"Arepeatoff"}, {}, 11100, 13980, "Arepeatoff"},
    HitCase{"kelvo_rotate_all_above_exit", "kelvo", {"Arepeatoff"}, {}, 8300, 8220, "Arepeat"},
    // The full-screen offer over the right-hand end of the row.
    HitCase{"kelvo_offer_takes_place_14", "kelvo", {"FullScreenEsc", "FullScreenImage"}, {}, 9900, 8220, "FullScreenEsc"},
    HitCase{"kelvo_offer_takes_place_15", "kelvo", {"FullScreenEsc", "FullScreenImage"}, {}, 10620, 8220, "FullScreenEsc"},
    HitCase{"kelvo_offer_takes_most_of_place_12", "kelvo", {"FullScreenEsc", "FullScreenImage"}, {}, 8400, 8220, "FullScreenEsc"},
    HitCase{"kelvo_offer_takes_most_of_place_16", "kelvo", {"FullScreenEsc", "FullScreenImage"}, {}, 11400, 8220, "FullScreenEsc"},
    HitCase{"kelvo_place_13_stays_above_the_offer", "kelvo", {"FullScreenEsc", "FullScreenImage"}, {}, 9100, 8220, "FullScreenLabel"},
    HitCase{"kelvo_without_offer_place_14_sorts", "kelvo", {}, {}, 9900, 8220, "Label8"},
    HitCase{"kelvo1_offer_takes_place_13", "kelvo1", {"FullScreenEsc", "FullScreenImage"}, {}, 12000, 10500, "FullScreenEsc"},
    HitCase{"kelvo1_offer_takes_place_16", "kelvo1", {"FullScreenEsc", "FullScreenImage"}, {}, 14700, 10500, "FullScreenEsc"},
    HitCase{"kelvo2_offer_covers_place_13", "kelvo2", {"FullScreenEsc", "FullScreenImage"}, {}, 12060, 13980, "FullScreenEsc"},
    HitCase{"kelvo2_offer_ends_before_place_14", "kelvo2", {"FullScreenEsc", "FullScreenImage"}, {}, 16020, 13980, "Label8"},
    // Save and Cancel lie above the row.
    HitCase{"kelvo_save_above_the_notes_button", "kelvo", {"Command1"}, {}, 10400, 8300, "Command1"},
    // The deletion prompt: YES and NO inside the question.
    HitCase{"kelvo_yes_inside_the_question", "kelvo", {"Wordel", "Wordelyes", "Wordelno"}, {}, 3200, 6200, "Wordelyes"},
    HitCase{"kelvo_no_inside_the_question", "kelvo", {"Wordel", "Wordelyes", "Wordelno"}, {}, 4400, 6200, "Wordelno"},
    HitCase{"kelvo_rest_of_the_question", "kelvo", {"Wordel", "Wordelyes", "Wordelno"}, {}, 2000, 5600, "Wordel"},
    HitCase{"kelvo1_yes_inside_the_question", "kelvo1", {"Wordel", "Wordelyes", "Wordelno"}, {}, 4640, 6200, "Wordelyes"},
    HitCase{"kelvo2_no_inside_the_question", "kelvo2", {"Wordel", "Wordelyes", "Wordelno"}, {}, 6400, 6200, "Wordelno"},
    HitCase{"kelvo_refusal_above_the_question", "kelvo", {"WordNo", "Wordel"}, {}, 3000, 4000, "WordNo"},
    HitCase{"kelvo_notice_above_the_prompt", "kelvo", {"datafull", "WordNo"}, {}, 3000, 3600, "datafull"},
    // The video area: the picture takes the click (and does nothing) until the video surface covers it.
    HitCase{"kelvo_large_picture", "kelvo", {}, {}, 600, 1500, "Image1"},
    HitCase{"kelvo_splash_above_the_picture", "kelvo", {"Image3"}, {}, 600, 1600, "Image3"},
    HitCase{"kelvo1_video_surface_hides_the_picture", "kelvo1", {"MediaPlayer1", "Image3", "datafull"}, {}, 3000, 5000, "MediaPlayer1"},
    // The lesson panel: kelvo's description label covers its code label.
    HitCase{"kelvo_description_covers_the_code", "kelvo", {}, {}, 8200, 4560, "Label3"},
    HitCase{"kelvo1_code_label_seen", "kelvo1", {}, {}, 11000, 5400, "Label1"},
    HitCase{"kelvo1_notes_box_over_the_list", "kelvo1", {"Text3"}, {}, 12000, 8000, "Text3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitTestTooltips, APictureLetsTheHotSpotBeneathShowItsTooltip)
{
    demo::DemoOptions library;
    library.lessons = numberedLessons(2);
    for (const std::string build : {"kelvo", "kelvo1", "kelvo2"}) {
        LessonWindowHarness harness(build, library);
        harness.show();
        frmSpell& w = harness.window();
        w.PauseNot->show();
        w.PauseNotimage->show();
        w.pause->hide();
        w.Pauseoff->hide();
        const QPoint place = harness.centreOf(w.PauseNotimage);
        EXPECT_EQ(w.childAt(place), w.PauseNot) << build;
        EXPECT_EQ(w.childAt(place)->toolTip(), "Pause Not Available for slow motion");
    }
}

TEST(HitTestVideo, TheDisabledVideoSurfaceTakesNoClick)
{
    demo::DemoOptions library;
    library.lessons = numberedLessons(2);
    LessonWindowHarness harness("kelvo", library);
    harness.show();
    harness.video().setContainerVisible(true);
    harness.video().clearCalls();
    const int before = harness.window().List1->listIndex();
    harness.clickTwips(3000, 3000);
    EXPECT_FALSE(harness.video().containerEnabled());
    EXPECT_TRUE(harness.video().calls().empty());
    EXPECT_EQ(harness.window().List1->listIndex(), before);
}

}  // namespace
}  // namespace kelvo::test
