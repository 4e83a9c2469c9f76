// The counts over a real lesson playing on the engine: the count display is
// filmed at every position the video reports, during play at 1× and at 0.5×,
// and its picture changes exactly where the grid's beats fall (within a
// frame); in full screen it shows in the picture's top-left corner, unmirrored.
// The grid is set by hand at a known tempo, so nothing here depends on the
// beat tracker.
#include <cmath>
#include <filesystem>
#include <vector>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "library/beat_grid_file.h"
#include "media/mpv_video.h"
#include "media_fixture.h"
#include "platform/fonts.h"
#include "player/count_display.h"
#include "player/lesson_window.h"
#include "support/temp_install_root.h"
#include "ui/lesson_list_box.h"

namespace kelvo::test {
namespace {

// 125 beats a minute: a beat every 12 frames at 25 frames a second, the 1 on
// frame 12.
constexpr double tempo = 125;
constexpr int framesPerBeat = 12;
constexpr double seconds = 3.0;

QImage grabbed(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

QRect changedBox(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class CountsOnTheEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        demo::DemoOptions options;
        options.lessons = {{1, "A-1", "Counted lesson", 2.0, ""}};
        options.videos = false;
        options.listPos = 0;
        ASSERT_TRUE(demo::writeDemoLibrary(root.path(), options));
        std::filesystem::copy_file(lessonVideo(seconds), root.file("av/A-1.mpg"));
        ASSERT_TRUE(writeBeatGridFile("A-1", StoredBeats::of(steadyGrid(tempo, 0.48, 8, seconds, true))));
        mpv = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvoProfile(), mpv);
        window->setRestartProgram([] {});
        window->setCountInSound({[](int, double) { return 0.0; }, [] {}});
        window->show();
        QApplication::processEvents();
        window->List1->setListIndex(0);
        window->countsKey();
        ASSERT_TRUE(window->practice().counts);
    }

    // Plays the lesson from its start at `speed` and films the count display
    // at each position reported: the frames at which its picture changed.
    std::vector<int> changesFilmed(double speed)
    {
        window->setPracticeSpeed(speed);
        std::vector<int> changes;
        QImage last;
        int reports = 0;
        // Connected after the window's own handler: the display has followed.
        const auto connection = QObject::connect(mpv, &VideoComponent::positionChanged, [&](double units) {
            if (mpv->playerState() != VideoComponent::Playing)
                return;  // the stop at the end
            const QImage now = window->countDisplay->isHidden() ? QImage() : grabbed(window->countDisplay);
            // The first report only shows where the film starts.
            if (++reports > 1 && now != last)
                changes.push_back(static_cast<int>(units) / 2);
            last = now;
        });
        window->Label2_Click();
        EXPECT_TRUE(waitUntil([&] { return mpv->playerState() != VideoComponent::Playing && reports > 10; },
                              static_cast<int>(seconds / speed * 1000) + 8000));
        QObject::disconnect(connection);
        EXPECT_GT(reports, seconds * 25 / 2) << "a report for most frames";
        return changes;
    }

    TempInstallRoot root;
    MpvVideo* mpv = nullptr;
    std::unique_ptr<frmSpell> window;
};

// Each change lies within a frame of a beat, and each beat the video passed
// shows a change within a frame of it.
void expectChangesOnTheBeats(const std::vector<int>& changes)
{
    ASSERT_FALSE(changes.empty());
    for (const int frame : changes) {
        const int beat = (frame + framesPerBeat / 2) / framesPerBeat * framesPerBeat;
        EXPECT_LE(std::abs(frame - beat), 1) << "a change at frame " << frame;
    }
    const int lastFrame = static_cast<int>(seconds * 25) - 1;
    for (int beat = framesPerBeat; beat <= lastFrame - 1; beat += framesPerBeat) {
        bool seen = false;
        for (const int frame : changes)
            seen = seen || std::abs(frame - beat) <= 1;
        EXPECT_TRUE(seen) << "no change at the beat on frame " << beat;
    }
}

TEST_F(CountsOnTheEngine, TheCountChangesOnTheBeatsAtNormalSpeed)
{
    const std::vector<int> changes = changesFilmed(1.0);
    expectChangesOnTheBeats(changes);
}

TEST_F(CountsOnTheEngine, TheCountChangesOnTheBeatsAtHalfSpeed)
{
    const std::vector<int> changes = changesFilmed(0.5);
    expectChangesOnTheBeats(changes);
}

TEST_F(CountsOnTheEngine, InFullScreenTheCountShowsInThePicturesTopLeftCornerUnmirrored)
{
    window->toggleMirror();
    window->FullScreenEsc_Click();  // plays from the start in full screen
    QWidget* full = mpv->fullScreenWindow();
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(waitUntil([&] { return mpv->position() > 40; }, 5000));
    window->pause_Click();
    ASSERT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Paused; }, 2000));
    QApplication::processEvents();
    ASSERT_EQ(window->countDisplay->shows(), CountDisplay::Shows::count);
    EXPECT_EQ(window->countDisplay->parentWidget(), mpv->overlay());
    EXPECT_EQ(mpv->overlay()->parentWidget(), full);

    const QImage shown = grabbed(full);
    window->countDisplay->hide();
    const QImage plain = grabbed(full);
    window->countDisplay->show();
    const QRect box = changedBox(plain, shown);
    ASSERT_FALSE(box.isEmpty()) << "no count over the full-screen picture";
    EXPECT_LT(box.right(), full->width() / 2) << "in the left half: not mirrored";
    EXPECT_LT(box.bottom(), full->height() / 2) << "at the top";
}

}  // namespace
}  // namespace kelvo::test
