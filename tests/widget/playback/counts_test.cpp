// The counts over the lesson's video: K on and off (kept per lesson), what K
// and T say for a lesson without sound or with none current, the count shown
// for positions (the 1 stressed) in each build's picture corner, taps setting
// the grid, the menu's corrections kept in the grid file, L in whole cycles
// while counts show, and the count-in before a play from a pause and at a
// loop's turn.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "library/beat_grid_file.h"
#include "library/practice_file.h"
#include "media/video_component.h"
#include "player/count_display.h"
#include "ui/corner_badge.h"
#include "ui/lesson_list_box.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// 125 beats a minute: a beat lasts 0.48 s, 12 frames, 24 units at 25 frames a
// second. Beat i starts at unit 24 i; beat 1 is the first count 1, so a cycle
// of eight starts at units 24, 216, 408 ...
constexpr double tempo = 125;
constexpr double beatUnits = 24;
// Positions are in units of a fiftieth of a second, so 0.48 s is unit 24. The first count 1 stays
// there for any number of counts; only the distance to the next one changes, 8 beats or 192 units
// for a cycle of eight.
BeatGrid knownGrid(int counts = 8) { return steadyGrid(tempo, 0.48, counts, 60, true); }

// A window of the build on six lessons, with lesson entry 2 made current
// after its grid file was given `kept` (noGrid: no file), its video loaded
// 60 s long and paused at the start.
struct CountsWindow {
    // The window opens on entry 0 and the grid file is written before entry 2 is selected. The
    // order matters: the window takes up a lesson's grid when the lesson becomes current, so a
    // file written afterwards would not be noticed.
    explicit CountsWindow(const std::string& build = "kelvo1", StoredBeats kept = StoredBeats::of(knownGrid()))
        : p(build, 6, 0)
    {
        code = PlaybackWindow::codeOfEntry(2);
        if (kept.state != StoredBeats::State::noGrid)
            EXPECT_TRUE(writeBeatGridFile(code, kept));
        p.video().setLengthValue(3000);
        p.select(2);
        // Takes the place of the real clicks: each start is recorded with its number of clicks and
        // its beat, each stop is counted, and nothing is heard.
        p.w().setCountInSound({[this](int clicks, double beatSeconds) {
                                   countIns.push_back({clicks, beatSeconds});
                                   return 0.0;
                               },
                               [this] { ++countInsStopped; }});
    }
    // The position is set after the play has loaded the video. Setting it stands for the video
    // running on to that point, and the display follows it.
    void play(double units)
    {
        p.w().Label2_Click();
        p.video().setPositionValue(units);
    }
    // Read from the disk each time and not from the window, so a test using it proves that the
    // grid was really written.
    StoredBeats keptBeats() const { return readBeatGridFile(code); }
    // The file's bytes, or an empty string when there is none, which is how the tables say that
    // nothing was written.
    std::string practiceBytesKept()
    {
        const std::string path = p.harness().root().file("av/" + code + ".practice");
        return QFile::exists(QString::fromStdString(path)) ? readWholeFile(path) : std::string();
    }
    CountDisplay& display() { return *p.w().countDisplay; }

    PlaybackWindow p;
    std::string code;
    // The count-ins' sounds started (clicks, seconds a beat) and stopped.
    std::vector<std::pair<int, double>> countIns;
    int countInsStopped = 0;
};

// What the grid file holds after a change of `start`: times to the millisecond.
StoredBeats asKept(const BeatGrid& grid) { return *beatGridFromBytes(beatGridBytes(StoredBeats::of(grid))); }

// ---- K ----

struct KeyCase {
    const char* name;
    StoredBeats kept;
    int presses;
    bool countsOn;
    const char* badge;
    CountDisplay::Shows shows;
    const char* practiceFile;  // "" : none written
};

// Lets GoogleTest name the case in its messages; the other case types below have the same for the
// same reason.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class CountsKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CountsKey, TogglesTheCountsOrSaysWhyNot)
{
    const KeyCase& c = GetParam();
    CountsWindow w("kelvo1", c.kept);
    w.play(60);
    // The play has made calls of its own. From here on only what K causes is recorded.
    w.p.video().clearCalls();
    for (int i = 0; i < c.presses; ++i)
        QTest::keyClick(w.p.w().List1, Qt::Key_K);
    EXPECT_EQ(w.p.w().practice().counts, c.countsOn);
    // A hidden badge counts as an empty text, whatever it last said.
    EXPECT_EQ(w.p.w().practiceBadge->isHidden() ? QString() : w.p.w().practiceBadge->text(), QString::fromUtf8(c.badge));
    EXPECT_EQ(w.display().shows(), c.shows);
    EXPECT_EQ(w.practiceBytesKept(), c.practiceFile);
    EXPECT_TRUE(w.p.video().calls().empty()) << "the video is left alone";
    // Writing rounds the grid's times to the millisecond, so the expected grid takes the same trip
    // through the file's bytes before it is compared. A silent lesson has no times and is compared
    // as it is.
    EXPECT_EQ(w.keptBeats(), c.kept.state == StoredBeats::State::grid ? asKept(c.kept.grid) : c.kept)
        << "the grid stays";
}

// Hiding the counts again does not delete the practice file; it rewrites it without the counts
// line. A lesson without sound never gets a file, as K changed nothing there.
INSTANTIATE_TEST_SUITE_P(Table, CountsKey, ::testing::Values(
    KeyCase{"KShowsTheCount", StoredBeats::of(knownGrid()), 1, true, "Counts", CountDisplay::Shows::count,
            "kelvo practice 1\nmirror no\nspeed 1\ncounts yes\n"},
    KeyCase{"KTwiceHidesItAgain", StoredBeats::of(knownGrid()), 2, false, "", CountDisplay::Shows::nothing,
            "kelvo practice 1\nmirror no\nspeed 1\n"},
    KeyCase{"NoSoundSaysSoAndChangesNothing", StoredBeats::silent(), 1, false, "This lesson has no sound to count",
            CountDisplay::Shows::nothing, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountsKeyWithoutALesson, SaysSoAndChangesNothing)
{
    demo::DemoOptions library;
    library.lessons = numberedLessons(1);
    library.videos = false;
    LessonWindowHarness harness("kelvo1", library);
    // The slots are emptied before the window is shown, so it opens with no current lesson; the
    // assertion below makes sure of that.
    harness.emptyEverySlot();
    harness.show();
    frmSpell& w = harness.window();
    ASSERT_EQ(w.currentCode(), std::nullopt);
    harness.video().clearCalls();
    // T has to give the same answer as K. The badge is already up from K in the second round, so
    // this shows that T does not replace it with something else.
    for (const Qt::Key key : {Qt::Key_K, Qt::Key_T}) {
        QTest::keyClick(w.List1, key);
        EXPECT_EQ(w.practiceBadge->text(), "No lesson to count");
        EXPECT_FALSE(w.practiceBadge->isHidden());
        EXPECT_FALSE(w.practice().counts);
        EXPECT_EQ(w.countDisplay->shows(), CountDisplay::Shows::nothing);
    }
    EXPECT_TRUE(harness.video().calls().empty());
    // With no lesson there is no code to name a file after, so neither kind may turn up in av/.
    for (const std::string& name : filesIn(harness.root().file("av")))
        EXPECT_FALSE(name.ends_with(".practice") || name.ends_with(".beats")) << name;
}

TEST(CountsKeyKept, PerLesson)
{
    CountsWindow w;
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    ASSERT_TRUE(w.p.w().practice().counts);
    // Entry 3 was never given counts. Going there and back makes the window drop entry 2's
    // settings and take them up again from what was kept.
    w.p.select(3);
    EXPECT_FALSE(w.p.w().practice().counts) << "another lesson's counts are off";
    EXPECT_EQ(w.display().shows(), CountDisplay::Shows::nothing);
    w.p.select(2);
    EXPECT_TRUE(w.p.w().practice().counts);
    EXPECT_EQ(readPracticeFile(w.code).counts, true);
}

// ---- the count shown ----

struct PositionCase {
    double units;
    const char* count;
    bool stressed;
};

// The beat is the position divided by 24, rounded down, and the count is (beat - 1) modulo 8, plus
// 1. Position 204 is in beat 8, count 8; 250 is in beat 10, count 2. Beat 0 lies before the first
// 1 and so counts as the 8 of a cycle begun earlier. The positions keep clear of the beats' edges,
// where rounding could decide.
const PositionCase positionCases[] = {
    {12, "8", false},   // beat 0: the end of a cycle the music starts within
    {36, "1", true},    // beat 1
    {60, "2", false},   // beat 2
    {204, "8", false},  // beat 8
    {228, "1", true},   // beat 9: the next cycle
    {250, "2", false},
};

class CountsShown : public ::testing::TestWithParam<std::string> {};

TEST_P(CountsShown, ForEachPositionInThePicturesTopLeftCorner)
{
    CountsWindow w(GetParam());
    // Counts are switched on before the play, so the display has to start by itself once the video
    // is loaded.
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    w.play(0);
    for (const PositionCase& c : positionCases) {
        w.p.video().setPositionValue(c.units);
        EXPECT_EQ(w.display().shows(), CountDisplay::Shows::count) << c.units;
        EXPECT_EQ(w.display().text(), c.count) << c.units;
        EXPECT_EQ(w.display().stressed(), c.stressed) << c.units;
        EXPECT_FALSE(w.display().isHidden());
    }
    // On the overlay, in the top-left quarter of the picture, clear of the
    // badge in the other corner.
    QWidget* overlay = w.p.video().overlay();
    EXPECT_EQ(w.display().parentWidget(), overlay);
    const QRect box = w.display().geometry();
    // The limits are fractions of the overlay and not pixels, because the size of the picture
    // differs between windows.
    EXPECT_TRUE(overlay->rect().contains(box));
    EXPECT_LT(box.left(), overlay->width() / 8);
    EXPECT_LT(box.top(), overlay->height() / 8);
    EXPECT_LT(box.right(), overlay->width() / 2);
    EXPECT_FALSE(box.intersects(w.p.w().practiceBadge->geometry()));
    // ... and so over the window's video area, where the picture shows.
    const QRect area = w.p.w().videoArea();
    // The display's own geometry is relative to the overlay. Mapped to the window it can be
    // compared with the video area, which would catch an overlay that lies in the wrong place.
    const QRect inWindow(w.display().mapTo(&w.p.w(), QPoint(0, 0)), box.size());
    EXPECT_TRUE(area.contains(inWindow)) << "the count lies over the video area";
    EXPECT_LT(inWindow.left() - area.left(), area.width() / 8);
    EXPECT_LT(inWindow.top() - area.top(), area.height() / 8);
    // Drawn: the count's pixels show over the overlay.
    const QImage drawn = w.display().grab().toImage();
    // The top-left pixel serves as background. A display that draws nothing has the same pixel
    // everywhere, so `inked` stays false; one visible pixel of another colour is enough, and both
    // loops stop there.
    bool inked = false;
    for (int y = 0; y < drawn.height() && !inked; ++y)
        for (int x = 0; x < drawn.width() && !inked; ++x)
            inked = qAlpha(drawn.pixel(x, y)) > 0 && drawn.pixel(x, y) != drawn.pixel(0, 0);
    EXPECT_TRUE(inked);
}

INSTANTIATE_TEST_SUITE_P(Builds, CountsShown, ::testing::Values("kelvo", "kelvo1", "kelvo2"));

TEST(CountsNotShown, BeforeAVideoOrWithCountsOff)
{
    CountsWindow w;
    w.play(36);
    EXPECT_EQ(w.display().shows(), CountDisplay::Shows::nothing) << "counts are off";
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    // The position has not moved since the play, so K itself has to bring the count up: 36 is in
    // beat 1.
    EXPECT_EQ(w.display().text(), "1");
    // Counts are still on here; the display goes because stopping unloads the video.
    w.p.w().stop_Click();
    EXPECT_EQ(w.display().shows(), CountDisplay::Shows::nothing) << "no video";
}

// ---- T ----

struct TapCase {
    // One row: the taps and the grid expected from them. The clock and the position are separate,
    // so a row can tap at one rate while the video moves at another.
    const char* name;
    std::vector<std::pair<double, double>> taps;  // clock seconds, position shown (units)
    double speed;
    double tempo;     // 0: no grid
    double oneAtSec;  // a count 1 expected here
};

std::ostream& operator<<(std::ostream& out, const TapCase& c) { return out << c.name; }

class Taps : public ::testing::TestWithParam<TapCase> {};

TEST_P(Taps, SetTheGridFromTheFirstTapsOne)
{
    const TapCase& c = GetParam();
    // No grid to begin with, so any grid found at the end was made by the taps.
    CountsWindow w("kelvo1", StoredBeats::none());
    w.p.w().setPracticeSpeed(c.speed);
    w.play(0);
    for (const auto& [clock, units] : c.taps) {
        // The position has to be set before the tap, since the tap is taken to be at the position
        // shown. The clock time is handed in, so the test does not wait for real seconds.
        w.p.video().setPositionValue(units);
        w.p.w().tapAt(clock);
    }
    const StoredBeats kept = w.keptBeats();
    // Too few taps must leave nothing behind, neither in the window nor on the disk.
    if (c.tempo == 0) {
        EXPECT_EQ(kept, StoredBeats::none());
        EXPECT_FALSE(w.p.w().lessonCounts().hasGrid());
        return;
    }
    ASSERT_EQ(kept.state, StoredBeats::State::grid);
    EXPECT_EQ(kept, asKept(w.p.w().lessonCounts().grid())) << "kept at once";
    EXPECT_NEAR(gridTempo(kept.grid), c.tempo, 0.5);
    EXPECT_EQ(kept.grid.countsPerCycle, 8);
    const auto one = nearestOne(kept.grid, c.oneAtSec);
    // There may be no count 1 to find, so the result is checked before it is read. The tolerance
    // of 0.01 s is half a unit.
    ASSERT_TRUE(one);
    EXPECT_NEAR(*one, c.oneAtSec, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Table, Taps, ::testing::Values(
    TapCase{"FourTapsSetTempoAndOne", {{10.0, 100}, {10.5, 125}, {11.0, 150}, {11.5, 175}}, 1.0, 120, 2.0},
    TapCase{"ThreeTapsAreNotEnough", {{10.0, 100}, {10.5, 125}, {11.0, 150}}, 1.0, 0, 0},
    TapCase{"AGapOfMoreThanTwoSecondsStartsOver",
            {{10.0, 100}, {10.5, 125}, {13.0, 300}, {13.6, 330}, {14.2, 360}, {14.8, 390}}, 1.0, 100, 6.0},
    TapCase{"AtHalfSpeedTheVideosBeatIsTwiceAsFast", {{10.0, 100}, {11.0, 125}, {12.0, 150}, {13.0, 175}}, 0.5, 120,
            2.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the menu ----

QAction* actionNamed(const QMenu& menu, const QString& text)
{
    // Qt shows what follows a tab in an action's text as its shortcut, so only the part before the
    // tab is compared. The result is null when no entry matches, and callers check that where it
    // can happen.
    for (QAction* action : menu.actions()) {
        if (action->text().section(QChar(u'\t'), 0, 0) == text)
            return action;
    }
    return nullptr;
}

// The expected grid comes from the same library function the entry is meant to call, so the test
// checks that the entry is joined to the right change. A plain function pointer takes both the
// library's functions and lambdas without captures.
struct MenuCase {
    const char* entry;
    BeatGrid (*change)(const BeatGrid&);
};

std::ostream& operator<<(std::ostream& out, const MenuCase& c) { return out << c.entry; }

class CountsMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(CountsMenu, ChangesTheGridAndKeepsItAtOnce)
{
    const MenuCase& c = GetParam();
    CountsWindow w;
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    w.play(36);
    // Read back from the file and not taken from knownGrid, because the window works on the grid
    // as kept, with times rounded to the millisecond. The exact comparison below needs the same
    // starting point.
    const BeatGrid start = w.keptBeats().grid;
    QMenu menu;
    w.p.w().fillPracticeMenu(menu);
    QAction* entry = actionNamed(menu, QString::fromUtf8(c.entry));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    const BeatGrid changed = c.change(start);
    // If the change left this grid as it was, an entry that did nothing would pass.
    ASSERT_NE(changed, start);
    EXPECT_EQ(w.p.w().lessonCounts().grid(), changed);
    EXPECT_EQ(w.keptBeats(), asKept(changed));
    // The display follows at once.
    EXPECT_EQ(w.display().text(), QString::number(*countAt(changed, 36 / 50.0)));
}

INSTANTIATE_TEST_SUITE_P(Table, CountsMenu, ::testing::Values(
    MenuCase{"Counts: 6", [](const BeatGrid& g) { return withCountsPerCycle(g, 6); }},
    MenuCase{"Counts: 4", [](const BeatGrid& g) { return withCountsPerCycle(g, 4); }},
    MenuCase{"Counts: 3", [](const BeatGrid& g) { return withCountsPerCycle(g, 3); }},
    MenuCase{"Count twice as fast", &countTwiceAsFast},
    MenuCase{"Count half as fast", &countHalfAsFast},
    MenuCase{"1 one beat earlier", &oneBeatEarlier},
    MenuCase{"1 one beat later", &oneBeatLater}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so the rest is left out:
        // "Counts: 6" becomes "Counts6". The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name;
        for (const char ch : std::string(info.param.entry))
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
        return name;
    });

TEST(CountsMenuEntries, ForTheGridOnlyWithAGridAndCountsAndCountInToggled)
{
    CountsWindow w("kelvo1", StoredBeats::none());
    {
        QMenu menu;
        w.p.w().fillPracticeMenu(menu);
        // The entries that need a grid are present but disabled, so the menu keeps its shape from
        // lesson to lesson.
        for (const char* entry : {"Counts: 8", "Counts: 6", "Counts: 4", "Counts: 3", "Count twice as fast",
                                  "Count half as fast", "1 one beat earlier", "1 one beat later"}) {
            ASSERT_NE(actionNamed(menu, entry), nullptr) << entry;
            EXPECT_FALSE(actionNamed(menu, entry)->isEnabled()) << entry;
        }
        EXPECT_TRUE(actionNamed(menu, "Find the beat again")->isEnabled());
        QAction* countIn = actionNamed(menu, "Count-in");
        ASSERT_TRUE(countIn->isCheckable());
        EXPECT_TRUE(countIn->isChecked()) << "on by default";
        // The menu was filled from the state at that moment. It is closed with this block, and a
        // new one is filled below to see the state after the change.
        countIn->trigger();
    }
    EXPECT_FALSE(w.p.w().practice().countIn);
    // The count-in line is written only when it is off, the counts line only when they are on:
    // each setting is left out while it has its default.
    EXPECT_EQ(w.practiceBytesKept(), "kelvo practice 1\nmirror no\nspeed 1\ncount-in no\n");
    // This writes behind the window's back, so the lesson is left and entered again to make the
    // window read the new grid of six counts.
    ASSERT_TRUE(writeBeatGridFile(w.code, StoredBeats::of(knownGrid(6))));
    w.p.select(3);
    w.p.select(2);
    QMenu menu;
    w.p.w().fillPracticeMenu(menu);
    EXPECT_TRUE(actionNamed(menu, "Counts: 6")->isChecked());
    EXPECT_FALSE(actionNamed(menu, "Count-in")->isChecked()) << "kept per lesson";
    QAction* counts = actionNamed(menu, "Counts");
    ASSERT_NE(counts, nullptr);
    EXPECT_FALSE(counts->isChecked());
    counts->trigger();
    EXPECT_TRUE(w.p.w().practice().counts);
}

// ---- L in whole cycles ----

struct LoopCase {
    // One row: the positions at the two presses, in units, and the loop expected, in milliseconds.
    // One unit is 20 ms.
    const char* name;
    bool counts;
    double first, second;  // positions at the two presses of L
    long aMs, bMs;
};

std::ostream& operator<<(std::ostream& out, const LoopCase& c) { return out << c.name; }

class LoopInCounts : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopInCounts, SnapsToWholeCyclesWhileCountsShow)
{
    const LoopCase& c = GetParam();
    CountsWindow w;
    // The count-in is on by default, and with counts showing it would pause the video at the
    // loop's start and get in the way of the positions set here.
    w.p.w().toggleCountIn();  // the loop's start is not held here
    if (c.counts)
        QTest::keyClick(w.p.w().List1, Qt::Key_K);
    w.play(c.first);
    QTest::keyClick(w.p.w().List1, Qt::Key_L);
    w.p.video().setPositionValue(c.second);
    QTest::keyClick(w.p.w().List1, Qt::Key_L);
    ASSERT_TRUE(w.p.w().practice().loop);
    EXPECT_EQ(*w.p.w().practice().loop, (PracticeLoop{c.aMs, c.bMs}));
    // The video must get the same loop as the practice settings, turned into its units: 480 ms is
    // 24.
    EXPECT_EQ(w.p.video().loopStart(), c.aMs / 20.0);
    EXPECT_EQ(w.p.video().loopEnd(), c.bMs / 20.0);
}

// The 1s are at units 24, 216 and 408, that is 480, 4320 and 8160 ms. With counts on, A at 40 goes
// to 24; B at 300 is 276 units on, 1.44 cycles, so one cycle, and ends at 216. From A at 408, B at
// 700 is 1.52 cycles on, so two, ending at 792 or 15840 ms. A B at 60, or before A, still gives
// one full cycle.
INSTANTIATE_TEST_SUITE_P(Table, LoopInCounts, ::testing::Values(
    LoopCase{"CountsOffIsExact", false, 40, 300, 800, 6000},
    LoopCase{"AAtTheNearestOneBAtTheNearestWholeCycle", true, 40, 300, 480, 4320},
    LoopCase{"AtLeastOneCycle", true, 40, 60, 480, 4320},
    LoopCase{"TwoCyclesWhenNearer", true, 400, 700, 8160, 15840},
    LoopCase{"BBeforeAStillRunsOnFromA", true, 230, 100, 4320, 8160}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the count-in ----

// The counts the display shows while the count-in runs, each once, until it ends.
std::vector<std::string> countInSeen(CountsWindow& w, bool& playedEarly)
{
    std::vector<std::string> seen;
    playedEarly = false;
    // Ends with the count-in, or after about 6 s if it never ends. A text is recorded only when it
    // differs from the last, so a count seen in many rounds is listed once.
    for (int waited = 0; w.p.w().countingIn() && waited < 6000; waited += 5) {
        if (w.display().shows() == CountDisplay::Shows::countIn &&
            (seen.empty() || seen.back() != w.display().text().toStdString()))
            seen.push_back(w.display().text().toStdString());
        // Looked at only while the count-in is still running, so the play that rightly follows it
        // does not count as early.
        playedEarly = playedEarly || w.p.video().playerState() == VideoComponent::Playing;
        QTest::qWait(5);
    }
    return seen;
}

struct CountInCase {
    const char* name;
    int countsPerCycle;
    std::vector<std::string> counts;
};

std::ostream& operator<<(std::ostream& out, const CountInCase& c) { return out << c.name; }

class CountIn : public ::testing::TestWithParam<CountInCase> {};

TEST_P(CountIn, BeforeAPlayFromAPauseShowsAndClicksTheLastCountsWhileThePictureHolds)
{
    const CountInCase& c = GetParam();
    CountsWindow w("kelvo1", StoredBeats::of(knownGrid(c.countsPerCycle)));
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    w.play(300);
    w.p.w().pause_Click();
    // Leaves out the calls of the play and the pause, so that the list checked at the end holds
    // only what continuing did.
    w.p.video().clearCalls();
    QTest::keyClick(w.p.w().List1, Qt::Key_Space);
    ASSERT_TRUE(w.p.w().countingIn());
    // At 125 beats a minute one beat is 60 / 125 = 0.48 s.
    EXPECT_EQ(w.p.w().countInTimer->interval(), 480) << "at the lesson's tempo";
    // The first count is stressed although it may be a 5 and not a 1, unlike the counts during a
    // play.
    EXPECT_TRUE(w.display().stressed()) << "the first count is stressed";
    bool playedEarly = false;
    EXPECT_EQ(countInSeen(w, playedEarly), c.counts);
    EXPECT_FALSE(playedEarly) << "the picture holds during the count-in";
    EXPECT_FALSE(w.p.w().countingIn());
    ASSERT_EQ(w.countIns.size(), 1u) << "one sound of all the clicks";
    EXPECT_EQ(w.countIns[0].first, int(c.counts.size()));
    EXPECT_NEAR(w.countIns[0].second, 0.48, 1e-6) << "at the lesson's tempo";
    EXPECT_EQ(w.countInsStopped, 0);
    // One call and no seek: the position was never moved for the count-in.
    EXPECT_EQ(w.p.video().calls(), std::vector<std::string>{"play()"}) << "then play goes on from where it held";
    EXPECT_EQ(w.p.video().position(), 300);
    EXPECT_EQ(w.display().shows(), CountDisplay::Shows::count);
}

// The count-in is the last four counts of a cycle, so it leads into a 1: 5 to 8 of eight, 3 to 6
// of six. A cycle of three has no more than its three.
INSTANTIATE_TEST_SUITE_P(Table, CountIn, ::testing::Values(
    CountInCase{"EightCounts", 8, {"5", "6", "7", "8"}},
    CountInCase{"SixCounts", 6, {"3", "4", "5", "6"}},
    CountInCase{"ThreeCounts", 3, {"1", "2", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountInAtTheLoopsTurn, HoldsTheLoopsStartForTheCountIn)
{
    CountsWindow w;
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    // Switched off while the loop is set, so that setting it does not start a count-in of its own;
    // it comes back on afterwards.
    w.p.w().toggleCountIn();
    w.play(40);
    QTest::keyClick(w.p.w().List1, Qt::Key_L);
    w.p.video().setPositionValue(200);
    QTest::keyClick(w.p.w().List1, Qt::Key_L);  // loop 24 to 216, no count-in yet
    w.p.w().toggleCountIn();
    ASSERT_TRUE(w.p.w().practice().countIn);
    ASSERT_EQ(w.p.video().loopStart(), 24);
    // A position inside the loop. Moving there must not start a count-in, which the assertion
    // below confirms before the turn is tried.
    w.p.video().setPositionValue(150);
    w.p.video().clearCalls();
    ASSERT_FALSE(w.p.w().countingIn());

    // The turn is a jump back from near the loop's end at 216 to its start at 24. Both positions
    // are needed: the start alone does not say that the loop has come round.
    w.p.video().setPositionValue(214);
    w.p.video().setPositionValue(24);  // the loop came round
    EXPECT_TRUE(w.p.w().countingIn());
    // The window itself has to pause the video at the turn, since it was playing up to then; that
    // is what holds the picture at the loop's start.
    EXPECT_EQ(w.p.video().playerState(), VideoComponent::Paused);
    bool playedEarly = false;
    EXPECT_EQ(countInSeen(w, playedEarly), (std::vector<std::string>{"5", "6", "7", "8"}));
    EXPECT_FALSE(playedEarly);
    EXPECT_EQ(w.p.video().playerState(), VideoComponent::Playing);
    EXPECT_EQ(w.p.video().position(), 24);
    ASSERT_EQ(w.countIns.size(), 1u);
    EXPECT_EQ(w.countIns[0].first, 4);
    EXPECT_NEAR(w.countIns[0].second, 0.48, 1e-6);
}

TEST(CountInNotGiven, WithCountsOffOrCountInOffAndAPauseEndsIt)
{
    {
        CountsWindow w;  // counts off
        // The count-in is on by default, so here it is only the missing counts that keep it from
        // running.
        w.play(300);
        w.p.w().pause_Click();
        w.p.w().Pauseoff_Click();
        EXPECT_FALSE(w.p.w().countingIn());
        EXPECT_EQ(w.p.video().playerState(), VideoComponent::Playing);
        EXPECT_TRUE(w.countIns.empty());
    }
    {
        CountsWindow w;
        QTest::keyClick(w.p.w().List1, Qt::Key_K);
        // The other way round: counts show, but the count-in is switched off.
        w.p.w().toggleCountIn();
        w.play(300);
        w.p.w().pause_Click();
        w.p.w().Pauseoff_Click();
        EXPECT_FALSE(w.p.w().countingIn());
        EXPECT_EQ(w.p.video().playerState(), VideoComponent::Playing);
    }
    {
        CountsWindow w;
        QTest::keyClick(w.p.w().List1, Qt::Key_K);
        w.play(300);
        w.p.w().pause_Click();
        w.p.w().Pauseoff_Click();
        ASSERT_TRUE(w.p.w().countingIn());
        // Space during the count-in goes back to the pause and does not skip ahead to the play.
        QTest::keyClick(w.p.w().List1, Qt::Key_Space);
        EXPECT_FALSE(w.p.w().countingIn());
        EXPECT_EQ(facesOf(w.p.w()).pause, "continue");
        // Longer than the whole count-in, four beats of 0.48 s or 1.92 s, so a timer left running
        // would have started the video by now.
        QTest::qWait(2500);
        EXPECT_EQ(w.p.video().playerState(), VideoComponent::Paused) << "the pause holds";
        EXPECT_EQ(w.countIns.size(), 1u);
        EXPECT_EQ(w.countInsStopped, 1) << "the clicks still to come are not heard";
    }
}

// ---- finding the beat ----

// A video of `seconds` with clicks at 120 beats a minute, or with no sound.
void writeLessonVideo(const std::string& path, bool sound, double seconds)
{
    // The picture is plain black at 25 frames a second; the finding of the beat has only the sound
    // to go by.
    QStringList arguments = {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             QStringLiteral("color=c=black:s=64x64:r=25:d=%1").arg(seconds)};
    // An 880 Hz tone that starts afresh every 0.5 s, which makes 120 beats a minute. It fades by
    // exp(-40 t), to about 2 % after 0.1 s, so each beat is a short click with quiet after it.
    if (sound)
        arguments += {"-f", "lavfi", "-i",
                      QStringLiteral("aevalsrc='0.8*sin(2*PI*880*t)*exp(-40*mod(t,0.5))':s=44100:d=%1").arg(seconds),
                      "-c:a", "aac"};
    arguments += {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", QString::fromStdString(path)};
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    // Also false when ffmpeg cannot be started. A failed assertion leaves only this helper: the
    // test is marked as failed, but its caller goes on.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

TEST(FindingTheBeat, RunsAwayFromTheWindowThenShowsTheCounts)
{
    CountsWindow w("kelvo1", StoredBeats::none());
    // The video has to be on disk before K is pressed, because K starts the search in the lesson's
    // file.
    writeLessonVideo(w.p.harness().mediaFile(w.code + ".mp4"), true, 8);
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    // The search is still on when the key press returns, so it does not block the window; the
    // display says so meanwhile.
    EXPECT_TRUE(w.p.w().findingBeat()) << "K returned before the beat was found";
    EXPECT_EQ(w.display().text(), "Finding the beat\u2026");
    EXPECT_FALSE(w.display().isHidden());
    // Runs the event loop while it waits, which the window needs to take in the result.
    QTRY_VERIFY_WITH_TIMEOUT(!w.p.w().findingBeat(), 30000);
    ASSERT_EQ(w.keptBeats().state, StoredBeats::State::grid);
    // Found from sound and not set by hand, so the tempo may be off by a few beats.
    EXPECT_NEAR(gridTempo(w.keptBeats().grid), 120, 4);
    EXPECT_TRUE(w.p.w().practice().counts);
    w.p.w().Label2_Click();
    w.p.video().setPositionValue(200);
    EXPECT_EQ(w.display().shows(), CountDisplay::Shows::count);
}

TEST(FindingTheBeat, OfALessonWithoutSoundKeepsThatAndTurnsCountsOff)
{
    CountsWindow w("kelvo1", StoredBeats::none());
    writeLessonVideo(w.p.harness().mediaFile(w.code + ".mp4"), false, 2);
    QTest::keyClick(w.p.w().List1, Qt::Key_K);
    EXPECT_EQ(w.display().text(), "Finding the beat\u2026");
    QTRY_VERIFY_WITH_TIMEOUT(!w.p.w().findingBeat(), 30000);
    // The finding is kept in the grid file, so a later K can say at once that there is no sound,
    // as in the table above, without another search.
    EXPECT_EQ(w.keptBeats(), StoredBeats::silent());
    // K had asked for counts before the search. With nothing to count they must not stay on.
    EXPECT_FALSE(w.p.w().practice().counts);
    EXPECT_EQ(w.p.w().practiceBadge->text(), "This lesson has no sound to count");
    EXPECT_EQ(w.display().shows(), CountDisplay::Shows::nothing);
}

}  // namespace
}  // namespace kelvo::test
