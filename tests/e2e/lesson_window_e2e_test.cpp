// The lesson window of each installed build under Xvfb, driven by real
// clicks at the layout's places: list entries, previous and next follow
// with their pictures on the screen; sort, delete and a note change the
// files as they should.
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "platform/fonts.h"
#include "support/temp_install_root.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

struct BuildCase {
    const char* build;
    int screenWidth, screenHeight;
    // Places in twips, from the layout: the list, the small picture, the buttons.
    int listLeft, listTop;
    double listPoints;
    int image2Left, image2Top, image2Width, image2Height;
    int previousLeft, nextLeft, sortLeft, notesLeft, deleteLeft, rowTop;
    int yesLeft, yesTop, saveLeft, saveTop;
};

void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.build; }

// Lessons of different levels have pictures of clearly different colours.
std::vector<demo::DemoLesson> lessons()
{
    return {{1, "D-1", "Fourth level", 1, ""}, {2, "B-1", "Second level", 1, ""},
            {3, "A-1", "First level", 1, ""}, {4, "C-1", "Third level", 1, ""}};
}

class LessonWindowE2e : public ::testing::TestWithParam<BuildCase> {
protected:
    void SetUp() override
    {
        const BuildCase& c = GetParam();
        session = std::make_unique<E2eSession>(c.screenWidth, c.screenHeight);
        ASSERT_TRUE(session->ready()) << "Xvfb did not start";
        ASSERT_TRUE(session->installExecutables());
        demo::DemoOptions options;
        options.lessons = lessons();
        options.videos = false;
        options.listPos = 0;
        options.startFlag = "1";  // straight into the lesson window
        ASSERT_TRUE(demo::writeDemoLibrary(session->root().path(), options));
        ASSERT_GT(session->start(c.build), 0);
        const auto found = session->findWindow("Tarvello Kestrova v1.08  ", 20s);
        ASSERT_TRUE(found) << "the lesson window did not show";
        window = *found;
        // Entry height of the list's font, as the program draws it.
        installFontSubstitutions();
        entryHeight = QFontMetrics(layoutFont("Arial Narrow", c.listPoints, false)).height();
    }

    std::string slotCode(int slot) const { return e2e::slotCode(*session, slot); }
    bool clickEntry(int row)
    {
        const BuildCase& c = GetParam();
        return session->clickTwips(window, c.listLeft + 300, c.listTop + 15 * (2 + row * entryHeight + entryHeight / 2));
    }
    // Polls screenshots until the average colour of a box of the client
    // area (in twips) satisfies the test.
    bool boxColour(int left, int top, int width, int height, const std::function<bool(QRgb)>& test)
    {
        const std::string shot = session->root().file("box.png");
        return E2eSession::pollUntil(
            [&] {
                const auto g = session->geometry(window);
                if (!g || !session->screenshot(shot))
                    return false;
                const QImage screen = QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
                return test(averageColour(screen, QRect(g->x + left / 15, g->y + top / 15, width / 15, height / 15)));
            },
            5s);
    }

    // Polls screenshots until the small picture shows the lesson's picture:
    // the average colour of its upper part (kelvo2's code label covers the
    // bottom of it) against the same part of the picture file.
    bool pictureShows(const std::string& code)
    {
        const BuildCase& c = GetParam();
        constexpr double part = 0.8;
        const QImage picture = QImage(QString::fromStdString(session->root().file("av/" + code + ".jpg"))).convertToFormat(QImage::Format_RGB32);
        const QRgb expected = averageColour(picture, QRect(0, 0, picture.width(), int(picture.height() * part)));
        const std::string shot = session->root().file("shot.png");
        lastDistance = -1;
        return E2eSession::pollUntil(
            [&] {
                const auto g = session->geometry(window);
                if (!g || !session->screenshot(shot))
                    return false;
                const QImage screen = QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
                const QRect box(g->x + c.image2Left / 15 + 1, g->y + c.image2Top / 15 + 1, c.image2Width / 15 - 2,
                                int((c.image2Height / 15 - 2) * part));
                lastDistance = colourDistance(averageColour(screen, box), expected);
                return lastDistance < 30;
            },
            5s);
    }

    std::unique_ptr<E2eSession> session;
    std::string window;
    int entryHeight = 0;
    int lastDistance = -1;
};

TEST_P(LessonWindowE2e, PicturesFollowTheListAndThePreviousAndNextButtons)
{
    const BuildCase& c = GetParam();
    EXPECT_TRUE(pictureShows("D-1")) << "first entry selected at start; distance " << lastDistance;
    ASSERT_TRUE(clickEntry(2));
    EXPECT_TRUE(pictureShows("A-1")) << lastDistance;
    ASSERT_TRUE(session->clickTwips(window, c.previousLeft + 300, c.rowTop + 300));
    EXPECT_TRUE(pictureShows("B-1")) << lastDistance;
    ASSERT_TRUE(session->clickTwips(window, c.nextLeft + 300, c.rowTop + 300));
    // A second click at another point of the place: the pointer must move for the click to be sent at once.
    ASSERT_TRUE(session->clickTwips(window, c.nextLeft + 400, c.rowTop + 400));
    EXPECT_TRUE(pictureShows("C-1")) << lastDistance;
}

TEST_P(LessonWindowE2e, SortDeleteAndANoteByClicksChangeTheFiles)
{
    const BuildCase& c = GetParam();
    // Sort: the lessons end in code order.
    ASSERT_TRUE(session->clickTwips(window, c.sortLeft + 300, c.rowTop + 300));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return slotCode(1) == "A-1"; }, 5s));
    EXPECT_EQ(slotCode(2), "B-1");
    EXPECT_EQ(slotCode(3), "C-1");
    EXPECT_EQ(slotCode(4), "D-1");

    // A note for the lesson in entry 1 (B-1), typed into the notes box and saved.
    ASSERT_TRUE(clickEntry(1));
    EXPECT_TRUE(pictureShows("B-1")) << lastDistance;
    ASSERT_TRUE(session->clickTwips(window, c.notesLeft + 300, c.rowTop + 300));
    // The notes box takes the keyboard; the pointer stays over the window.
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            return session->runOnDisplay("xdotool", {"type", "--delay", "30", "Left foot"}).has_value();
        },
        5s));
    ASSERT_TRUE(session->clickTwips(window, c.saveLeft + 100, c.saveTop + 100));
    const std::string notes = session->root().file("av/B-1.txt");
    EXPECT_TRUE(E2eSession::pollUntil([&] { return test::readWholeFile(notes) == "Left foot\r\n"; }, 5s))
        << '"' << test::readWholeFile(notes) << '"';

    // Delete the lesson in entry 2 (C-1): its files and its record go.
    ASSERT_TRUE(clickEntry(2));
    EXPECT_TRUE(pictureShows("C-1")) << lastDistance;
    ASSERT_TRUE(session->clickTwips(window, c.deleteLeft + 300, c.rowTop + 300));
    // The prompt's YES: black behind yellow letters.
    ASSERT_TRUE(boxColour(c.yesLeft, c.yesTop, 720, 435, [](QRgb colour) { return qRed(colour) + qGreen(colour) + qBlue(colour) < 250; }));
    ASSERT_TRUE(session->clickTwips(window, c.yesLeft + 150, c.yesTop + 150));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return slotCode(3) == "D-1"; }, 5s));
    EXPECT_EQ(slotCode(4), "1");
    EXPECT_FALSE(std::filesystem::exists(session->root().file("av/C-1.jpg")));
    EXPECT_EQ(test::readWholeFile(notes), "Left foot\r\n");
}

INSTANTIATE_TEST_SUITE_P(Builds, LessonWindowE2e, ::testing::Values(
    BuildCase{"kelvo", 800, 600, 8040, 5280, 11.25, 8040, 1320, 3735, 3135, 840, 1560, 9600, 10320, 11160, 7920,
              3000, 6000, 9840, 8160},
    BuildCase{"kelvo1", 1024, 768, 10920, 6720, 11.25, 10920, 1560, 4215, 3735, 960, 1920, 12480, 13440, 14400, 10200,
              4440, 6000, 12960, 10320},
    BuildCase{"kelvo2", 1280, 1024, 14040, 7080, 14.25, 14040, 2040, 5055, 3975, 1200, 2160, 15720, 16680, 18000, 13680,
              4440, 6000, 16800, 13800}),
    [](const auto& info) { return std::string(info.param.build); });

}  // namespace
}  // namespace kelvo::e2e
