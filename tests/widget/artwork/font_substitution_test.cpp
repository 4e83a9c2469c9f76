// The faces the layout tables name resolve to installed metric-compatible
// faces, at the pixel sizes those point sizes have at 96 dpi.
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/fonts.h"

namespace kelvo {
namespace {

struct Mapping {
    // The face is the name used by the layout tables, and installed is the family that must really
    // be drawn for it.
    const char* face;
    const char* installed;
};

class FontFaces : public ::testing::TestWithParam<Mapping> {
protected:
    // Substitutions belong to QFont as a whole, not to one font, so they stay in force for later
    // tests in the process.
    void SetUp() override { installFontSubstitutions(); }
};

TEST_P(FontFaces, TableFaceResolvesToTheInstalledSubstitute)
{
    const Mapping m = GetParam();
    // Without the installed family Qt would quietly pick another one, and the checks below would
    // fail for a misleading reason.
    ASSERT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(m.installed)))
        << m.installed << " is not installed (Debian package fonts-liberation)";
    for (const bool bold : {false, true}) {
        const QFont font = layoutFont(m.face, 12, bold);
        // QFontInfo describes the font that Qt matched, whereas QFont would only repeat what was
        // asked for.
        const QFontInfo info(font);
        EXPECT_EQ(info.family().toStdString(), m.installed) << m.face << (bold ? " bold" : "");
        EXPECT_EQ(info.bold(), bold);
        // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels.
        EXPECT_EQ(info.pixelSize(), 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFaces,
                         ::testing::Values(Mapping{"MS Sans Serif", "Liberation Sans"},
                                           Mapping{"Arial", "Liberation Sans"},
                                           Mapping{"Arial Narrow", "Liberation Sans Narrow"}),
                         [](const auto& info) {
                             std::string name = info.param.face;
                             // Test names may not contain spaces, so "MS Sans Serif" becomes
                             // MSSansSerif.
                             std::erase(name, ' ');
                             return name;
                         });

TEST(Fonts, EveryTableSubstitutionIsListed)
{
    int count = 0;
    const kelvo::FontSubstitution* list = fontSubstitutions(&count);
    // A new substitution changes this count, and needs its own Mapping above to be tested for the
    // resolved face.
    ASSERT_EQ(count, 3);
    installFontSubstitutions();
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(QFont::substitute(QString::fromLatin1(list[i].face)).compare(QString::fromLatin1(list[i].substitute), Qt::CaseInsensitive), 0)
            << list[i].face;
}

TEST(Fonts, PointSizesOfTheTablesBecomePixelsAt96Dpi)
{
    // Pixels are points * 96 / 72, thus 14.25 points give 19. Every size listed comes out whole,
    // so no rounding is involved.
    const struct {
        double points;
        int pixels;
    } sizes[] = {{6.75, 9}, {8.25, 11}, {9, 12}, {9.75, 13}, {11.25, 15}, {12, 16}, {13.5, 18},
                 {14.25, 19}, {15.75, 21}, {18, 24}, {20.25, 27}, {24, 32}};
    for (const auto& s : sizes) {
        EXPECT_EQ(pixelsAt96Dpi(s.points), s.pixels) << s.points;
        // pixelSize() returns -1 for a font set in points, so this also proves that layoutFont
        // sets pixels.
        EXPECT_EQ(layoutFont("Arial", s.points, false).pixelSize(), s.pixels) << s.points;
    }
}

TEST(Fonts, NarrowFaceIsNarrowerThanTheRegularOne)
{
    // The list box is laid out for the narrow face: with the substitute it
    // must really be narrow, not the regular face under another name.
    installFontSubstitutions();
    const QString sample = QStringLiteral("A-12  Basic step, open position");
    const int narrow = QFontMetrics(layoutFont("Arial Narrow", 11.25, false)).horizontalAdvance(sample);
    const int regular = QFontMetrics(layoutFont("Arial", 11.25, false)).horizontalAdvance(sample);
    // Both faces have the same pixel size, so only their shapes differ. With a regular width of
    // 200, the narrow text must stay below 180.
    EXPECT_LT(narrow, regular * 0.9);
}

}  // namespace
}  // namespace kelvo
