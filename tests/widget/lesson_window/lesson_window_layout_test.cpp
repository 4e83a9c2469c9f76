// The lesson window at creation, in each build: every control of the layout
// table with its place, size, visibility, caption, tooltip and font; the
// timers; and the stacking of controls that share a place.
#include <algorithm>
#include <cmath>
#include <map>

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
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

// Runs each of its tests once per build. The parameter is the build's name, and it picks both the
// window the harness creates and the table the window is compared with, so the two cannot belong
// to different builds.
class LessonWindowLayout : public ::testing::TestWithParam<std::string> {
protected:
    // Created, not shown: the state of the tables before the load step.
    LessonWindowHarness harness{GetParam(), demo::DemoOptions{}};
    // Hands out the profile's own rows by reference. The loops below read them in place, so the
    // layout column has to outlive the test.
    const std::vector<LayoutRow>& table() const { return profileNamed(GetParam()).layoutColumn->lessonWindow; }
};

// Goes from the table to the window: each row is looked up by its name, and what is checked then
// depends on the row's kind and on the class of the widget found.
TEST_P(LessonWindowLayout, EveryControlOfTheTableIsCreatedAsTheTableSays)
{
    frmSpell& window = harness.window();
    // With an empty table the loop would pass without checking anything, so the test stops here
    // instead.
    ASSERT_FALSE(table().empty());
    for (const LayoutRow& row : table()) {
        // Adds the control's name to any failure in this pass; the expectations themselves do not
        // say which row they are at.
        SCOPED_TRACE(std::string(row.name));
        // Timers have no place or look and are found through timer() instead of widget(), so the
        // pass ends here for them.
        if (row.kind == ControlKind::Timer) {
            QTimer* timer = window.controls().timer(row.name);
            EXPECT_EQ(timer->interval(), row.intervalMs);
            EXPECT_EQ(timer->isActive(), row.timerOn);
            continue;
        }
        QWidget* control = window.controls().widget(row.name);
        // The stacking checks depend on this: stackIndex() looks for a control among the window's
        // direct children only.
        EXPECT_EQ(control->parentWidget(), &window);
        EXPECT_EQ(control->objectName().toStdString(), row.name);
        // The table is in twips, and at 96 dpi 15 twips make one pixel, so a left of 11160 has to
        // come out as pixel 744.
        EXPECT_EQ(control->geometry(), QRect(row.left / 15, row.top / 15, row.width / 15, row.height / 15));
        // isHidden() reads the control's own state. isVisible() would be false throughout, because
        // the window itself has not been shown.
        EXPECT_EQ(control->isHidden(), row.hidden);
        EXPECT_EQ(control->toolTip(), qtText(row.tooltip));
        if (row.font) {
            EXPECT_EQ(control->font().family(), qtText(row.font->face));
            // This compares the whole font with what controlFont() makes. The checks around it
            // take face, size and weight straight from the row, so a mistake inside that helper
            // would still show.
            EXPECT_EQ(control->font(), controlFont(*row.font));
            // A point is 1/72 inch, so 12 points give 16 pixels and 10 points give 13.
            EXPECT_EQ(control->font().pixelSize(), std::lround(row.font->points * 96 / 72)) << "points at 96 dpi";
            EXPECT_EQ(control->font().bold(), row.font->bold);
        }
        // The casts go by the widget's real class, so a control that is none of these three simply
        // gets no further checks.
        if (auto* label = qobject_cast<WindowLabel*>(control))
            EXPECT_EQ(label->text(), qtText(row.caption));
        if (auto* button = qobject_cast<QPushButton*>(control))
            EXPECT_EQ(button->text(), qtText(row.caption));
        if (auto* picture = qobject_cast<WindowPicture*>(control)) {
            EXPECT_EQ(picture->isEnabled(), row.enabled);
            // A disabled picture lets the pointer through.
            EXPECT_EQ(picture->testAttribute(Qt::WA_TransparentForMouseEvents), !row.enabled);
            // A row that names an image must have loaded it, and a row without one must leave the
            // pixmap null. The size is compared with the image's own width and height in the row,
            // not with the control's place.
            EXPECT_EQ(picture->pixmap().isNull(), row.image.empty());
            if (!row.image.empty())
                EXPECT_EQ(picture->pixmap().size(), QSize(row.imageWidth, row.imageHeight));
        }
    }
    EXPECT_FALSE(harness.video().containerVisible());
    EXPECT_FALSE(harness.video().containerEnabled());
    EXPECT_TRUE(window.isHidden()) << "the window is created hidden";
    // The client size is already in pixels, so it is not divided by 15 as the rows are.
    EXPECT_EQ(window.size(), QSize(profileNamed(GetParam()).clientSize.width, profileNamed(GetParam()).clientSize.height));
}

// A QFont only holds the family asked for, while QFontInfo tells which one the system really
// matched. The test therefore needs the Liberation fonts installed where it runs.
TEST_P(LessonWindowLayout, TableFontsDrawWithTheirMetricCompatibleFaces)
{
    for (const char* name : {"Label3", "Label11", "datafull", "List1", "Text3"}) {
        const QFontInfo info(harness.window().controls().widget(name)->font());
        EXPECT_TRUE(info.family().startsWith("Liberation Sans")) << name << " draws with " << info.family().toStdString();
    }
    // "Liberation Sans Narrow" also begins with "Liberation Sans", so the loop would accept either
    // for List1; this pins the narrow face.
    EXPECT_EQ(QFontInfo(harness.window().List1->font()).family(), "Liberation Sans Narrow");
}

// Every build names the same controls; only places, looks and stacking differ.
TEST_P(LessonWindowLayout, EveryBuildHasTheSameControls)
{
    // Sorts the names so that the order of the rows does not count. A name listed twice stays
    // twice and would upset both the comparison and the count.
    auto names = [](const std::vector<LayoutRow>& rows) {
        std::vector<std::string> result;
        for (const LayoutRow& row : rows)
            result.emplace_back(row.name);
        std::sort(result.begin(), result.end());
        return result;
    };
    // For kelvo this compares the table with itself; there the count of 65 is what does the
    // checking.
    EXPECT_EQ(names(table()), names(kelvoProfile().layoutColumn->lessonWindow));
    EXPECT_EQ(names(table()).size(), 65u);
}

// Covers the stacking test further down as well, since gtest pairs tests with values only when the
// program starts.
INSTANTIATE_TEST_SUITE_P(Builds, LessonWindowLayout, ::testing::Values("kelvo", "kelvo1", "kelvo2"));

// ---- places from the layout, independent of the tables: left, top, width, height in twips ----

struct PlaceCase {
    const char* build;
    const char* control;
    int left, top, width, height;
};

// gtest finds this by argument lookup and names the case with it in its output, where it would
// otherwise dump the struct's bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.build << " " << c.control; }

class LessonWindowPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LessonWindowPlaces, ControlLiesWhereTheLayoutPutsIt)
{
    const PlaceCase& c = GetParam();
    LessonWindowHarness harness(c.build, demo::DemoOptions{});
    // The case's numbers are converted as in the table test: kelvo's Label4 at 120, 7920 with 615
    // by 615 must lie at 8, 528 with 41 by 41 pixels.
    EXPECT_EQ(harness.window().controls().widget(c.control)->geometry(),
              QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
}

// Some pairs share a corner but not a size: kelvo's Label7 is 49 pixels square and Label7image 47,
// so a mix-up of the two would show.
INSTANTIATE_TEST_SUITE_P(Layout, LessonWindowPlaces, ::testing::Values(
    PlaceCase{"kelvo", "Label4", 120, 7920, 615, 615}, PlaceCase{"kelvo", "Label5", 840, 7920, 615, 735},
    PlaceCase{"kelvo", "Label7", 11160, 7920, 735, 735}, PlaceCase{"kelvo", "Label7image", 11160, 7920, 705, 705},
    PlaceCase{"kelvo", "SlowMotion", 5160, 7920, 615, 735}, PlaceCase{"kelvo", "stop", 5880, 7920, 615, 735},
    PlaceCase{"kelvo1", "SlowMotion", 7680, 10200, 855, 855}, PlaceCase{"kelvo1", "stop", 6720, 10200, 855, 855},
    PlaceCase{"kelvo2", "Label8", 15720, 13680, 855, 855}, PlaceCase{"kelvo2", "Label8image", 15720, 13680, 885, 885},
    PlaceCase{"kelvo", "FullScreenEsc", 8160, 7920, 3615, 855}, PlaceCase{"kelvo1", "FullScreenImage", 11520, 10200, 3900, 900},
    PlaceCase{"kelvo2", "FullScreenEsc", 11760, 13680, 3735, 855},
    PlaceCase{"kelvo", "MediaPlayer1", 120, 1320, 7905, 6435}, PlaceCase{"kelvo2", "MediaPlayer1", 240, 2040, 13695, 11295},
    PlaceCase{"kelvo2", "Image1", 1800, 3600, 10560, 8595}, PlaceCase{"kelvo1", "Image3", 480, 1920, 10035, 7920},
    PlaceCase{"kelvo", "datafull", 360, 1680, 7215, 1935}, PlaceCase{"kelvo1", "datafull", 1920, 4800, 7215, 1935},
    PlaceCase{"kelvo1", "Wordelno", 6120, 6000, 735, 435}, PlaceCase{"kelvo", "Wordel", 1560, 5400, 4815, 1335},
    PlaceCase{"kelvo", "Label1", 8040, 4440, 3735, 375}, PlaceCase{"kelvo", "Label3", 8040, 4440, 3735, 555},
    PlaceCase{"kelvo2", "Label1", 14040, 5520, 5055, 615}, PlaceCase{"kelvo1", "Label11", 10920, 6360, 4215, 375},
    PlaceCase{"kelvo", "List1", 8040, 5280, 3735, 2460}, PlaceCase{"kelvo2", "List1", 14040, 7080, 5055, 6270},
    PlaceCase{"kelvo1", "Text3", 10920, 6360, 4215, 3735}, PlaceCase{"kelvo2", "Command1", 16800, 13800, 1095, 615},
    PlaceCase{"kelvo", "Command2", 8880, 8160, 855, 375}));

// ---- stacking: the layout's lists, topmost first ----

const std::map<std::string, std::vector<std::vector<std::string>>>& stackingLists()
{
    // Built once, on the first call, and kept, so callers may hold references into it.
    static const std::map<std::string, std::vector<std::vector<std::string>>> lists = [] {
        std::map<std::string, std::vector<std::vector<std::string>>> result;
        // Each inner list fixes an order only among its own names. Label3 stands in two lists,
        // above Label11 and above Label1, and nothing is said about Label11 against Label1.
        result["kelvo"] = {
            {"Label4", "Label4image"}, {"Label5", "Label5image"}, {"Label6", "Label6image"},
            {"Label2", "Label2image"}, {"Forward", "Forwardimage"}, {"stop", "Stopimage"},
            {"Rewindimage", "Rewind"},
            {"pause", "Pauseimage", "Pauseoffimage", "Pauseoff", "PauseNotimage", "PauseNot"},
            {"SlowMotion", "Slowoff", "Slowmotionimage", "Slowoffimage"},
            {"Videomute", "videomuteoff", "VideomuteImage", "videomuteoffimage"},
            {"Videoauto", "Videoautoff", "Videoautoimage", "videoautoffimage"},
            {"FullScreenNot", "FullScreen", "FullScreenLabel", "FullScreenEsc", "FullScreenImage", "Label8",
             "Helptext", "Label7", "Arepeat", "Arepeatoff", "Arepeatimage", "Arepeatoffimage", "Label7image",
             "Label8image", "HelpTextimage"},
            {"Label3", "Label11"}, {"Label3", "Label1", "Image2"},
            {"Image3", "datafull", "WordNo", "Wordelno", "Wordelyes", "Wordel", "Image1"},
        };
        // Here the pictures mostly lie above their labels, the reverse of kelvo. Forward is an
        // exception, and Rewind swaps the other way. The repeat controls have a list of their own
        // instead of standing in the full-screen one.
        const std::vector<std::vector<std::string>> wide = {
            {"Label4image", "Label4"}, {"Label5image", "Label5"}, {"Label6image", "Label6"},
            {"Label2image", "Label2"}, {"Stopimage", "stop"}, {"Rewind", "Rewindimage"}, {"Forward", "Forwardimage"},
            {"PauseNot", "PauseNotimage", "Pauseoff", "Pauseoffimage", "Pauseimage", "pause"},
            {"Slowoffimage", "Slowmotionimage", "Slowoff", "SlowMotion"},
            {"videomuteoffimage", "VideomuteImage", "videomuteoff", "Videomute"},
            {"videoautoffimage", "Videoautoimage", "Videoautoff", "Videoauto"},
            {"Arepeatoffimage", "Arepeatimage", "Arepeatoff", "Arepeat"},
            {"FullScreenNot", "FullScreenImage", "FullScreenEsc", "FullScreenLabel", "HelpTextimage", "Label8image",
             "Label7image", "FullScreen", "Label7", "Helptext", "Label8"},
            {"Label3", "Label1", "Image2"},
            {"Image3", "datafull", "WordNo", "Wordelno", "Wordelyes", "Wordel", "Image1"},
        };
        result["kelvo1"] = wide;
        result["kelvo2"] = wide;
        return result;
    }();
    return lists;
}

// Position in the window's stacking: higher is nearer the top.
int stackIndex(const frmSpell& window, const std::string& name)
{
    // Qt keeps sibling widgets in stacking order in the children list, the last on top. Other
    // child objects take up positions too, so an index means something only against another index.
    const QObjectList& children = window.children();
    const QWidget* control = window.controls().widget(name);
    // The cast is needed because the list holds non-const pointers; nothing is changed through it.
    // A widget that is not a direct child would give -1.
    return static_cast<int>(children.indexOf(const_cast<QWidget*>(control)));
}

TEST_P(LessonWindowLayout, ControlsSharingAPlaceStackAsTheBuildSays)
{
    const frmSpell& window = harness.window();
    for (const auto& list : stackingLists().at(GetParam())) {
        // Neighbours are enough, since "above" carries over from pair to pair. Writing i + 1 <
        // size() also keeps an empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            EXPECT_GT(stackIndex(window, list[i]), stackIndex(window, list[i + 1]))
                << list[i] << " must lie above " << list[i + 1];
    }
    // The video surface, the list, the text box and the push buttons lie above every label and picture.
    for (const char* upper : {"MediaPlayer1", "List1", "Text3", "Command1", "Command2"}) {
        for (const LayoutRow& row : table()) {
            if (row.kind == ControlKind::Label || row.kind == ControlKind::Picture)
                EXPECT_GT(stackIndex(window, upper), stackIndex(window, std::string(row.name))) << upper << " over " << row.name;
        }
    }
    EXPECT_GT(stackIndex(window, "Text3"), stackIndex(window, "List1")) << "the notes box lies over the list";
}

}  // namespace
}  // namespace kelvo::test
