// Every picture of every build comes from a real drawing at the size the
// build shows it, and the drawings carry what the windows rely on: entries
// under the main menu's hot spots, the black video field, greyed faces where a
// button is not available, the site's host on the splash.
#include <cstdlib>
#include <string>
#include <vector>

#include <QColor>
#include <gtest/gtest.h>

#include "artwork_catalogue.h"
#include "widget/artwork/picture_checks.h"

namespace kelvo {
namespace {

using artwork_catalogue::Picture;
using namespace kelvo::test;

// ------------------------------------------------------------- every picture

struct CataloguedPicture {
    std::string build;
    Picture picture;
};

// Flattens the catalogue into one list: a picture shown by several builds gives one entry per
// build. ValuesIn calls this while googletest registers the tests, before a test body runs, so it
// gathers names and sizes only and draws nothing.
std::vector<CataloguedPicture> everyPicture()
{
    std::vector<CataloguedPicture> all;
    for (const auto& build : artwork_catalogue::everyBuild())
        for (const Picture& p : build.pictures)
            all.push_back({build.build, p});
    // Icons belong to no build, so "icon" fills both the build and the picture name; a side of 16
    // would give the test name icon_icon_16x16.
    for (const int side : artwork_catalogue::iconSides())
        all.push_back({"icon", {"icon", QSize(side, side)}});
    return all;
}

class EveryPicture : public ::testing::TestWithParam<CataloguedPicture> {};

TEST_P(EveryPicture, IsDrawnFromItsSourceAtTheBuildsSize)
{
    const Picture& p = GetParam().picture;
    // This has to stop the test: an unknown name still yields a placeholder image of the right
    // size, so the size check below would pass for it.
    ASSERT_TRUE(hasArtwork(p.name)) << p.name << " has no source in assets/artwork";
    const QImage image = imageOf(p.name, p.size);
    ASSERT_EQ(image.size(), p.size) << p.name;
    // In a picture of 100 x 100 pixels, fewer than 500 of the 10000 may have exactly the
    // placeholder's grey.
    EXPECT_LT(placeholderGreyShare(image), 0.05) << p.name << " looks like the placeholder";
    // The count looks at every second pixel of every second row, so a 16 x 16 icon must show at
    // least 9 colours among 64 samples.
    EXPECT_GT(distinctColours(image), 8) << p.name << " is nearly one flat colour";
}

INSTANTIATE_TEST_SUITE_P(Artwork, EveryPicture, ::testing::ValuesIn(everyPicture()),
                         [](const auto& info) {
                             // Build, name and size together keep the test names unique, which
                             // googletest demands. It also accepts only letters, digits and
                             // underscores, so a new build or picture name has to keep to those.
                             const Picture& p = info.param.picture;
                             return info.param.build + "_" + p.name + "_" + std::to_string(p.size.width()) + "x" +
                                    std::to_string(p.size.height());
                         });

TEST(Artwork, UnknownNameGivesThePlaceholderAtTheAskedSize)
{
    EXPECT_FALSE(hasArtwork("no_such_picture"));
    const QImage image = imageOf("no_such_picture", QSize(47, 47));
    ASSERT_EQ(image.size(), QSize(47, 47));
    // More than half of the 2209 pixels, at least 1105, must have the placeholder's grey.
    EXPECT_GT(placeholderGreyShare(image), 0.5);
}

// ----------------------------------------------------------------- backgrounds

class BuildBackgrounds : public ::testing::TestWithParam<const BuildProfile*> {};

TEST_P(BuildBackgrounds, CoverTheWholeClientArea)
{
    const BuildProfile& profile = *GetParam();
    for (const char* window : {"main_menu_background_", "lesson_window_background_", "help_page_background_"}) {
        const std::string name = window + std::string(profile.name);
        const QImage image = imageOf(name, backgroundSize(profile));
        int transparent = 0;
        // The loops run over the client area, not over the image, so what a background has beyond
        // the window's edge is not checked.
        for (int y = 0; y < profile.clientSize.height; ++y)
            for (int x = 0; x < profile.clientSize.width; ++x)
                if (qAlpha(image.pixel(x, y)) != 255)
                    ++transparent;
        // Even a slightly see-through pixel counts, since the loop accepts no alpha but 255.
        EXPECT_EQ(transparent, 0) << name;
    }
}

TEST_P(BuildBackgrounds, LessonWindowHasABlackFieldUnderTheVideoAndBlueBesideIt)
{
    const BuildProfile& profile = *GetParam();
    const auto& rows = profile.layoutColumn->lessonWindow;
    const LayoutRow* video = rowOf(rows, "MediaPlayer1");
    const LayoutRow* list = rowOf(rows, "List1");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(list, nullptr);
    const QImage image = imageOf("lesson_window_background_" + std::string(profile.name), backgroundSize(profile));
    const QRect field = pixelRect(*video);
    int notBlack = 0;
    // Every third pixel in both directions is sampled. QRect's bottom() and right() are the last
    // row and column inside the rectangle, hence the <=.
    for (int y = field.top(); y <= field.bottom(); y += 3)
        for (int x = field.left(); x <= field.right(); x += 3)
            if (!isBlack(image.pixel(x, y)))
                ++notBlack;
    EXPECT_EQ(notBlack, 0);
    // Right of the field, beside the lesson list, the ground is blue.
    const QRect panel = pixelRect(*list);
    // The centre of the list may lie to the right of the client area. It is then moved to the last
    // visible column: with a client width of 800, a centre at 820 is read at 799. Only x is
    // limited this way, y is used as it is.
    const QRgb beside = image.pixel(std::min(panel.center().x(), profile.clientSize.width - 1), panel.center().y());
    EXPECT_TRUE(isBlue(beside)) << QColor(beside).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Artwork, BuildBackgrounds, ::testing::ValuesIn(everyProfile),
                         [](const auto& info) { return std::string(info.param->name); });

// ----------------------------------------------------------------- faces

struct FacePair {
    // Pauseimage stands first in two pairs, because either Pauseoffimage or PauseNotimage can take
    // its place.
    const char* first;
    const char* other;
};

// The first face of a two-state place and the face that replaces it.
const FacePair alternativeFaces[] = {
    {"Pauseimage", "Pauseoffimage"},     {"Slowmotionimage", "Slowoffimage"},
    {"VideomuteImage", "videomuteoffimage"}, {"Videoautoimage", "videoautoffimage"},
    {"Arepeatimage", "Arepeatoffimage"}, {"Pauseimage", "PauseNotimage"},
    {"FullScreen", "FullScreenNot"},
};

class FaceSizes : public ::testing::TestWithParam<int> {};

TEST_P(FaceSizes, AlternativeFacesDifferClearlyFromTheFirstOnes)
{
    const QSize size(GetParam(), GetParam());
    // The difference is a mean over all pixels and three channels, on a scale from 0 to 255.
    // Turning a tenth of a picture from black to white gives 25.5 and just passes; a small mark in
    // a corner would not.
    for (const FacePair& pair : alternativeFaces)
        EXPECT_GT(meanDifference(imageOf(pair.first, size), imageOf(pair.other, size)), 25.0)
            << pair.first << " / " << pair.other;
}

TEST_P(FaceSizes, NotAvailableFacesAreGreyed)
{
    const QSize size(GetParam(), GetParam());
    // The limit holds for the most colourful opaque pixel, not for the average. A pixel of (120,
    // 130, 140) has a chroma of 20 and passes, while a single one of (100, 110, 130) has 30 and
    // fails the face.
    for (const char* name : {"PauseNotimage", "FullScreenNot"})
        EXPECT_LT(strongestChroma(imageOf(name, size)), 24) << name;
    // The faces that stay available carry colour.
    for (const char* name : {"Pauseimage", "FullScreen"})
        EXPECT_GT(strongestChroma(imageOf(name, size)), 24) << name;
}

TEST_P(FaceSizes, EveryFaceOfTheRowIsItsOwnPicture)
{
    const QSize size(GetParam(), GetParam());
    const auto& names = artwork_catalogue::buttonFaces();
    std::vector<QImage> images;
    // The images stand in the same order as the names, so one index serves both below. All have
    // the same size, as meanDifference needs.
    for (const std::string& name : names)
        images.push_back(imageOf(name, size));
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GT(meanDifference(images[i], images[j]), 2.0) << names[i] << " looks like " << names[j];
}

INSTANTIATE_TEST_SUITE_P(Artwork, FaceSizes, ::testing::Values(47, 59));

// ----------------------------------------------------------- splash and offer

class SiteHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // be valid after the setenv calls in the tests.
        const char* old = std::getenv("KELVO_SITE_HOST");
        hadHost_ = old != nullptr;
        if (old)
            oldHost_ = old;
    }
    // Runs after a failed assertion too, so a host set by one test does not reach the tests that
    // follow in the same process.
    void TearDown() override
    {
        if (hadHost_)
            setenv("KELVO_SITE_HOST", oldHost_.c_str(), 1);
        else
            unsetenv("KELVO_SITE_HOST");
    }

private:
    // Tells a variable that was not set from one that was set to an empty text; the first is
    // removed again, the second is put back.
    bool hadHost_ = false;
    std::string oldHost_;
};

TEST_F(SiteHost, SplashShowsTheHostOfTheMoment)
{
    const QSize size(597, 464);
    setenv("KELVO_SITE_HOST", "www.one.example", 1);
    // Both calls ask for the same name and size and differ only in the environment. A picture kept
    // from the first call under name and size alone would fail this test.
    const QImage one = imageOf("Image3", size);
    setenv("KELVO_SITE_HOST", "lessons.another-host.example", 1);
    const QImage another = imageOf("Image3", size);
    // The strips compared below are cut from both images with the same rectangles, so the sizes
    // must agree first.
    ASSERT_EQ(one.size(), another.size());
    // The address line differs, the mark above it does not.
    const QRect address(0, size.height() * 4 / 5, size.width(), size.height() / 5);
    // For a height of 464 this covers rows 0 to 231, while the address strip starts at row 371. A
    // long host may therefore change the lower part without touching the mark. The mark must match
    // in every pixel.
    const QRect markArea(0, 0, size.width(), size.height() / 2);
    EXPECT_GT(meanDifference(one.copy(address), another.copy(address)), 1.0);
    EXPECT_EQ(meanDifference(one.copy(markArea), another.copy(markArea)), 0.0);
}

TEST_F(SiteHost, HostWithMarkupCharactersStaysText)
{
    // The host holds all five characters that XML reserves: <, >, &, and both quotes.
    setenv("KELVO_SITE_HOST", "a<b>&\"c'", 1);
    const QImage image = imageOf("Image3", QSize(461, 358));
    // Still the splash: black ground, not the placeholder.
    EXPECT_TRUE(isBlack(image.pixel(2, 2)));
    EXPECT_LT(placeholderGreyShare(image), 0.05);
}

TEST(Artwork, OfferIsAYellowButtonAtBothSizes)
{
    for (const QSize size : {QSize(160, 47), QSize(260, 60)}) {
        const QImage image = imageOf("FullScreenImage", size);
        int yellow = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (isYellow(image.pixel(x, y)))
                    ++yellow;
        // At 160 x 47, more than 3760 of the 7520 pixels must be yellow, which leaves the rest for
        // lettering and edges.
        EXPECT_GT(yellow, size.width() * size.height() / 2) << size.width() << "x" << size.height();
    }
}

TEST(Artwork, ProgramIconOffersTheUsualSizes)
{
    const QIcon icon = programIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 32, 48, 256}) {
        // A pixmap alone would not prove that the size exists, because QIcon can scale a larger
        // one down; so the list of sizes is checked as well.
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
        EXPECT_FALSE(icon.pixmap(side, side).isNull()) << side;
    }
}

}  // namespace
}  // namespace kelvo
