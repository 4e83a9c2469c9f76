// The help page per build: its labels with their captions, fonts, colours
// and places, the links starting the browser with their page addresses, the
// notice when the browser cannot be started, the documentation, and the ways
// back to the main menu.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include "app/main_menu.h"
#include "program/program_control.h"
#include "app/window_registry.h"
#include "builds/build_profile.h"
#include "help/help_page.h"
#include "help/link_failure_sound.h"
#include "platform/fonts.h"
#include "platform/install_paths.h"
#include "platform/settings.h"
#include "widget/app/program_harness.h"

namespace kelvo {

// Receives the documentation request in place of the desktop.
class DocumentRequests : public QObject {
    Q_OBJECT

public:
    // Entries are kept in order of arrival and duplicates are not merged, so the size is the
    // number of requests and two clicks on the same document give two equal entries.
    std::vector<QUrl> urls;

public slots:
    // Has to stay a slot named `open` taking a QUrl: QDesktopServices::setUrlHandler looks it up
    // by that name through the meta-object.
    void open(const QUrl& url) { urls.push_back(url); }
};

namespace {

using test::ProgramHarness;

// The captions are padded with runs of blanks that are part of the compared text; writing them as
// counts keeps their lengths readable. n must not be negative, as the cast would turn it into a
// huge length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The tables below fill this by position, so the members' order must not change without changing
// every row. Points and twips are turned into pixels only where a label is compared.
struct LabelLooks {
    std::string caption;
    const char* face;
    double points;
    bool bold;
    int left, top, width, height;  // twips
};

// Every captioned label of the page as the layout gives it, per build.
std::map<std::string, LabelLooks> captionsOf(const std::string& build)
{
    // Read anew on each call, so the expected captions carry the host that is set at that moment.
    const std::string host = settings::siteHost();
    // kelvo has its own wording as well as its own places: Label7 names the Kestrova membership,
    // and the note has a small "below" and a full stop.
    if (build == "kelvo")
        return {
            {"Label5", {blanks(18) + "Download Level A Lessons for FREE", "Arial", 14.25, true, 1800, 1440, 7935, 375}},
            {"Label7", {blanks(3) + "Purchase a Tarvello Kestrova Membership for more Lessons", "Arial", 12, true, 1800, 1920, 7935, 375}},
            {"Label3", {blanks(26) + "Option Buttons below require the internet.", "Arial", 6.75, false, 2280, 5280, 4695, 255}},
            {"Label4", {blanks(3) + "Purchase" + blanks(4) + "Membership", "Arial", 8.25, false, 2280, 5520, 975, 495}},
            {"MemDown", {blanks(6) + "Download" + blanks(10) + "Members Lessons", "Arial", 8.25, false, 3240, 5520, 1455, 495}},
            {"viewlessons", {" View Lessons" + blanks(4) + "for Members ", "Arial", 8.25, false, 4680, 5520, 1215, 495}},
            {"freeDown", {blanks(2) + "Download" + blanks(4) + "Free Lessons", "Arial", 8.25, false, 5880, 5520, 1095, 495}},
            {"Membership", {blanks(6) + "Tarvello Internet Site" + blanks(16) + host, "Arial", 9.75, true, 3120, 6240, 2895, 615}},
        };
    // Only the leading blanks differ, four against two; a kelvo profile has already returned
    // above.
    const std::string purchaseHeading = build == "kelvo1" ? blanks(4) + "Purchase a Tarvello Membership for more Lessons"
                                                          : blanks(2) + "Purchase a Tarvello Membership for more Lessons";
    const std::string note = blanks(30) + "Option Buttons Below require the internet";
    if (build == "kelvo1")
        return {
            {"Label5", {blanks(4) + "Download Level A Lessons for FREE", "Arial", 20.25, false, 3360, 1680, 8175, 495}},
            {"Label7", {purchaseHeading, "Arial", 15.75, false, 3360, 2520, 8175, 375}},
            {"Label3", {note, "Arial", 9, false, 2880, 6720, 6135, 375}},
            {"Label4", {blanks(6) + "Purchase" + blanks(9) + "Membership", "Arial", 8.25, true, 2880, 7200, 1335, 615}},
            {"MemDown", {blanks(10) + "Download" + blanks(10) + "Members Lessons", "Arial", 8.25, true, 4320, 7200, 1695, 615}},
            {"viewlessons", {"  View Lessons" + blanks(6) + "for Members ", "Arial", 8.25, true, 6120, 7200, 1455, 615}},
            {"freeDown", {blanks(5) + "Download" + blanks(8) + "Free Lessons", "Arial", 8.25, true, 7680, 7200, 1335, 615}},
            {"Membership", {blanks(2) + "Tarvello Internet Site" + blanks(9) + host, "Arial", 12, true, 4560, 8280, 2895, 615}},
        };
    // Reached by any name other than the two above, so a further build would need its own branch
    // before this one.
    return {
        {"Label5", {blanks(4) + "Download Level A Lessons for FREE", "Arial", 20.25, false, 5280, 2520, 8175, 495}},
        {"Label7", {purchaseHeading, "Arial", 18, false, 5040, 3480, 8775, 495}},
        {"Label3", {note, "Arial", 11.25, false, 3480, 9000, 7935, 375}},
        {"Label4", {blanks(4) + "Purchase" + blanks(6) + "Membership", "Arial", 11.25, true, 3480, 9600, 1575, 735}},
        {"MemDown", {blanks(9) + "Download" + blanks(10) + "Members Lessons", "Arial", 11.25, true, 5160, 9600, 2175, 735}},
        {"viewlessons", {blanks(4) + "View Lessons" + blanks(10) + "for Members ", "Arial", 11.25, true, 7440, 9600, 2055, 735}},
        {"freeDown", {blanks(5) + "Download" + blanks(9) + "Free Lessons", "Arial", 11.25, true, 9600, 9600, 1815, 735}},
        {"Membership", {blanks(5) + "Tarvello Internet Site" + blanks(14) + host, "Arial", 14.25, false, 5640, 11040, 3615, 735}},
    };
}

// One pixel is 15 twips at 96 dpi (1440 / 96). kelvo's Label5 at 1800, 1440 with 7935 by 375
// becomes 120, 96 with 529 by 25. The division drops remainders, but every value in the tables is
// a multiple of 15.
QRect pixels(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

// The colour a label shows at a place inside its border, away from its text.
QColor colourInside(QWidget* label)
{
    // Grabbing renders the label itself. The pixel read is the third from the right and from the
    // bottom, which is past a border one pixel wide.
    const QImage image = label->grab().toImage();
    return image.pixelColor(image.width() - 3, image.height() - 3);
}

// How near the label's nearest pixel comes to the colour (0: some pixel has
// it exactly, as the stems of larger glyphs do).
int nearestTo(QWidget* label, const QColor& colour)
{
    const QImage image = label->grab().toImage();
    // The largest sum three channel differences can reach, 765, which is also the result for an
    // image too small to have inner pixels.
    int nearest = 3 * 255;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x) {
            // The loops leave out the outermost pixel on each side, so a border drawn there is not
            // taken for text.
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum over the three channels. For the note's dark red (0x80, 0,
            // 0), its fill (0xFF, 0xFF, 0x80) is 127 + 255 + 128 = 510 away, so a result below 64
            // has to come from the glyphs.
            nearest = std::min(nearest, std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                                            + std::abs(c.blue() - colour.blue()));
        }
    return nearest;
}

// Asks for one exact pixel, which suits the large headings; text too small for a fully covered
// pixel needs the distance from nearestTo instead.
bool showsColour(QWidget* label, const QColor& colour) { return nearestTo(label, colour) == 0; }

QColor borderOf(QWidget* label)
{
    // Looks at the leftmost pixel at half height only; the other three sides are not examined.
    const QImage image = label->grab().toImage();
    return image.pixelColor(0, image.height() / 2);
}

void PrintTo(const BuildProfile* p, std::ostream* out) { *out << p->name; }

// Every TEST_P on this fixture runs once for each build listed in the instantiation further down.
class HelpPage : public ::testing::TestWithParam<const BuildProfile*> {
protected:
    const BuildProfile& profile() const { return *GetParam(); }
    frmHelp* open()
    {
        // The wait matters because the tests then grab pixels and click, which needs a window that
        // is really on the screen. It is an EXPECT since an ASSERT cannot be used in a function
        // that returns a value.
        frmHelp* help = showHelpPage(profile());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
        // With this set, closing the page counts as the end of the program, which
        // CloseBoxEndsTheProgram relies on.
        setEndOnClose(true);
        return help;
    }
    // Finds the label by its object name and gives null when there is no WindowLabel of that name.
    WindowLabel* link(frmHelp* help, const std::string& name) { return help->findChild<WindowLabel*>(QString::fromStdString(name)); }

    // Built with the fixture, so it is in place before a test body opens the page and lasts until
    // that body is done.
    ProgramHarness harness{*GetParam()};
};

TEST_P(HelpPage, IsAFixedWindowWithTheProgramsCaption)
{
    frmHelp* help = open();
    EXPECT_EQ(help->windowTitle(), QString::fromStdString("Tarvello Kestrova v1.08  " + settings::siteHost()));
    EXPECT_EQ(help->size(), QSize(profile().clientSize.width, profile().clientSize.height));
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized; the labels
    // have fixed places and would not follow a new size.
    EXPECT_EQ(help->minimumSize(), help->maximumSize());
    EXPECT_FALSE(help->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(help->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_P(HelpPage, LabelsHaveTheirCaptionsFontsAndPlaces)
{
    frmHelp* help = open();
    for (const auto& [name, looks] : captionsOf(std::string(profile().name))) {
        SCOPED_TRACE(name);
        WindowLabel* label = link(help, name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text().toStdString(), looks.caption);
        EXPECT_EQ(label->font().family().toStdString(), looks.face);
        // pixelSize() is -1 for a font that was set in points, so this also requires the label's
        // font to be set in pixels, independent of the screen's resolution.
        EXPECT_EQ(label->font().pixelSize(), pixelsAt96Dpi(looks.points));
        EXPECT_EQ(label->font().bold(), looks.bold);
        EXPECT_EQ(label->geometry(), pixels(looks.left, looks.top, looks.width, looks.height));
        // The captions hold no line breaks: in the narrow labels, such as "Purchase" and
        // "Membership" in 65 pixels, it is the wrapping that puts the second part on its own line.
        EXPECT_TRUE(label->wordWrap());
    }
}

TEST_P(HelpPage, LinksHaveTheirTooltipsAndBackgrounds)
{
    frmHelp* help = open();
    // One table serves all builds, unlike the captions. The colours are those of the labels' fill,
    // not of their text.
    const std::map<std::string, std::pair<std::string, QColor>> links{
        {"Label4", {"Purchase Membership Online", QColor(0xC0, 0xFF, 0xC0)}},
        {"MemDown", {"Members Online Login to download Lessons", QColor(0xFF, 0xC0, 0xC0)}},
        {"viewlessons", {"View Lessons available to Members", QColor(0xC0, 0xFF, 0xFF)}},
        {"freeDown", {"Download FREE Lessons", QColor(0xE0, 0xE0, 0xE0)}},
        {"Membership", {"Visit our internet site. " + settings::siteHost(), QColor(0xFF, 0xC0, 0x80)}},
    };
    for (const auto& [name, looks] : links) {
        SCOPED_TRACE(name);
        WindowLabel* label = link(help, name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->toolTip().toStdString(), looks.first);
        EXPECT_EQ(colourInside(label), looks.second);
        // A single black border.
        EXPECT_EQ(borderOf(label), QColor(Qt::black));
    }
}

TEST_P(HelpPage, HeadingsAndNoteHaveTheirColoursAndBorders)
{
    frmHelp* help = open();
    const bool kelvo = profile().name == "kelvo";
    EXPECT_TRUE(showsColour(help->Label5, QColor(0xFF, 0x00, 0x00)));
    // Each build is checked for its own dark red and, on the next line, against the one the other
    // builds use, so mixing up the two fails.
    EXPECT_TRUE(showsColour(help->Label7, kelvo ? QColor(0x80, 0x00, 0x00) : QColor(0x40, 0x00, 0x00)));
    EXPECT_FALSE(showsColour(help->Label7, kelvo ? QColor(0x40, 0x00, 0x00) : QColor(0x80, 0x00, 0x00)));
    // The note's font is small: its glyphs come near their colour without reaching it.
    EXPECT_LT(nearestTo(help->Label3, QColor(0x80, 0x00, 0x00)), 64);
    EXPECT_EQ(colourInside(help->Label3), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(colourInside(help->Label5), QColor(Qt::white));
    EXPECT_EQ(colourInside(help->Label7), QColor(Qt::white));
    // The headings have a border in kelvo only; the note has one in every build.
    EXPECT_EQ(borderOf(help->Label5) == QColor(Qt::black), kelvo);
    // Comparing with the flag makes the other builds prove that no black border is there, instead
    // of leaving them unchecked.
    EXPECT_EQ(borderOf(help->Label7) == QColor(Qt::black), kelvo);
    EXPECT_EQ(borderOf(help->Label3), QColor(Qt::black));
}

TEST_P(HelpPage, PictureButtonsAreHotSpotsOverPicturesThatNeverTakeThePointer)
{
    frmHelp* help = open();
    const bool kelvo = profile().name == "kelvo";
    const int picture = kelvo ? 47 : 62;
    EXPECT_EQ(help->Image1->size(), QSize(picture, picture));
    EXPECT_EQ(help->Image2->size(), QSize(picture, picture));
    // A picture and its hot spot share the top left corner, but nothing here requires them to have
    // the same size.
    EXPECT_EQ(help->Image1->pos(), help->Label1->pos());
    EXPECT_EQ(help->Image2->pos(), help->Read->pos());
    EXPECT_EQ(help->Label1->toolTip(), "Return to Main Menu");
    EXPECT_EQ(help->Read->toolTip(), "Read Documentation");
    EXPECT_TRUE(help->Label1->text().isEmpty());
    EXPECT_TRUE(help->Read->text().isEmpty());
    // Anywhere over a picture, the click goes to its hot spot.
    for (const auto& [spot, image] : {std::pair{help->Label1, help->Image1}, std::pair{help->Read, help->Image2}}) {
        // Only the common area is tested, as a picture or spot may reach beyond the other. QRect's
        // bottomRight() is still inside the rectangle, so all three points lie on both widgets.
        const QRect both = spot->geometry().intersected(image->geometry());
        for (const QPoint p : {both.topLeft(), both.center(), both.bottomRight()})
            EXPECT_EQ(help->childAt(p), spot);
        // The checks above would also pass with an empty picture, so that it was loaded is checked
        // by itself.
        EXPECT_FALSE(image->pixmap().isNull());
    }
}

TEST_P(HelpPage, NoticeIsHiddenAtFirstAndLiesOverNoOtherControl)
{
    frmHelp* help = open();
    EXPECT_FALSE(help->nointernet->isVisible());
    EXPECT_EQ(help->nointernet->text(), " Sorry unable to connect to the      internet. Click here to continue.");
    EXPECT_EQ(help->nointernet->size(), QSize(3495 / 15, 735 / 15));
    for (QWidget* other : help->findChildren<QWidget*>()) {
        // findChildren also returns nested widgets, whose geometry is relative to their own
        // parent; only the page's direct children can be compared with the notice. An overlap
        // would let the shown notice take clicks meant for a link.
        if (other != help->nointernet && other->parentWidget() == help)
            EXPECT_FALSE(help->nointernet->geometry().intersects(other->geometry())) << other->objectName().toStdString();
    }
}

// A stand-in browser that appends its arguments, one line each run, to a file.
std::string installRecordingBrowser(ProgramHarness& harness)
{
    // The returned log path names a file that the script creates on its first run, not this
    // function.
    const std::string script = harness.root.file("browser");
    const std::string log = harness.root.file("browser.log");
    // The argument count before the bar tells one argument from several: a single "a b" is logged
    // as "1|a b", while two arguments would give "2|a b". Appending keeps the lines of earlier
    // runs.
    test::writeWholeFile(script, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$*\" >> " + log + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Holds for the whole process, so it must be set before a link is clicked, and the tests
    // remove it again when they finish.
    qputenv("KELVO_BROWSER", QByteArray::fromStdString(script));
    return log;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    // Only text ended by a newline counts as a line: "a\nb" gives just "a". A log read while a
    // line is still being written therefore does not count that line yet.
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST_P(HelpPage, EachLinkStartsTheBrowserWithItsPageAsTheOneArgument)
{
    const std::string log = installRecordingBrowser(harness);
    frmHelp* help = open();
    const std::string host = "http://" + settings::siteHost();
    // The purchase link alone can go to the bare domain, depending on the profile; the other four
    // use the host in every build.
    const std::string purchaseHost = "http://" + (profile().purchaseUsesDomain ? settings::siteDomain() : settings::siteHost());
    std::vector<std::string> expected{
        "1|" + purchaseHost + "/mempivra/index.htm", "1|" + host + "/mempivra/indexp.htm",
        "1|" + host + "/mempivra/pivralist.htm", "1|" + host + "/mempivra/download.htm",
        "1|" + host + std::string(profile().sitePagePath)};
    int clicks = 0;
    for (const char* name : {"Label4", "MemDown", "viewlessons", "freeDown", "Membership"}) {
        test::clickCentreOf(help, link(help, name));
        ++clicks;
        // The browser is a process of its own, so its line appears some time after the click.
        // Waiting for each line before the next click also shows which link failed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return linesOf(test::readWholeFile(log)).size() == std::size_t(clicks); }, 10000)) << name;
    }
    std::vector<std::string> seen = linesOf(test::readWholeFile(log));
    // Sorting both sides makes the comparison independent of the order of the lines, while a page
    // opened twice or not at all still shows.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(help->nointernet->isVisible());
    EXPECT_TRUE(help->isVisible());
    qunsetenv("KELVO_BROWSER");
}

TEST_P(HelpPage, ABrowserThatCannotStartShowsTheNoticeUntilItIsClicked)
{
    std::vector<std::string> sounds;
    // Records the paths instead of playing them. The function refers to the local vector, so it is
    // taken out again at the end of the test, before the vector is gone.
    setLinkFailureSoundPlayer([&](const std::string& path) { sounds.push_back(path); });
    qputenv("KELVO_BROWSER", QByteArray::fromStdString(harness.root.file("no-such-browser")));
    frmHelp* help = open();

    test::clickCentreOf(help, help->Label4);
    EXPECT_TRUE(help->nointernet->isVisible());
    // A second failed link leaves the notice shown.
    test::clickCentreOf(help, help->freeDown);
    EXPECT_TRUE(help->nointernet->isVisible());
    // kelvo plays the error sound for each failed link; the others play nothing.
    const std::vector<std::string> expected = profile().linkFailureSound
        ? std::vector<std::string>{paths::errorSoundFile(), paths::errorSoundFile()}
        : std::vector<std::string>{};
    // Two failed links give two entries, so a notice that is already shown does not silence the
    // second sound.
    EXPECT_EQ(sounds, expected);

    test::clickCentreOf(help, help->nointernet);
    EXPECT_FALSE(help->nointernet->isVisible());
    // The window stays open and every control keeps working.
    EXPECT_TRUE(help->isVisible());
    // A failure after the notice was dismissed brings it back, so the click hid it only for that
    // time.
    test::clickCentreOf(help, help->Membership);
    EXPECT_TRUE(help->nointernet->isVisible());
    EXPECT_EQ(harness.ends(), 0);
    setLinkFailureSoundPlayer(nullptr);
    qunsetenv("KELVO_BROWSER");
}

TEST_P(HelpPage, AHostSettingThatIsNoHostNameStartsNoBrowser)
{
    const std::string log = installRecordingBrowser(harness);
    // The slash and the blank cannot occur in a host name. The value is set before the page is
    // opened.
    qputenv("KELVO_SITE_HOST", "evil.example/other -x");
    frmHelp* help = open();
    test::clickCentreOf(help, help->MemDown);
    // A refused host is shown to the user with the same notice as a browser that cannot start.
    EXPECT_TRUE(help->nointernet->isVisible());
    EXPECT_FALSE(test::fileExists(log));
    qunsetenv("KELVO_SITE_HOST");
    qunsetenv("KELVO_BROWSER");
}

TEST_P(HelpPage, ReadMinimisesThePageAndAsksTheDesktopToOpenTheDocumentation)
{
    DocumentRequests requests;
    // From here on, file URLs passed to QDesktopServices::openUrl go to the recorder, for the
    // whole process.
    QDesktopServices::setUrlHandler("file", &requests, "open");
    frmHelp* help = open();
    // The first round runs without the file and the second with it: the request is made either
    // way, so the page leaves a missing document to the desktop.
    for (const bool documentExists : {false, true}) {
        if (documentExists)
            test::writeWholeFile(paths::documentationFile(), "readme\n");
        // The first round leaves the page minimised; it has to be restored before its button can
        // be clicked again.
        help->showNormal();
        test::clickCentreOf(help, help->Read);
        EXPECT_TRUE(help->windowState() & Qt::WindowMinimized);
    }
    ASSERT_EQ(requests.urls.size(), 2u);
    for (const QUrl& url : requests.urls)
        EXPECT_EQ(url, QUrl::fromLocalFile(QString::fromStdString(paths::documentationFile())));
    EXPECT_EQ(harness.ends(), 0);
    // Gives file URLs back to the desktop for the tests that follow.
    QDesktopServices::unsetUrlHandler("file");
}

TEST_P(HelpPage, CloseBoxEndsTheProgram)
{
    frmHelp* help = open();
    help->close();
    // The harness counts the end instead of letting the test process stop, and the main menu must
    // not appear on the way.
    EXPECT_EQ(harness.ends(), 1);
    EXPECT_EQ(mainMenu(), nullptr);
}

// The parameters are pointers to the profiles, and the generator names each run after its build,
// as in Builds/HelpPage.CloseBoxEndsTheProgram/kelvo1. GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Builds, HelpPage, ::testing::Values(&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()),
                         [](const auto& info) { return std::string(info.param->name); });

// The ways back to the main menu, per build.
enum class Way { ReturnButton, Escape, Enter, OtherKey };
// InProcess means the menu comes back in the running program, Restart that the program is started
// anew and this one ends, and Nothing that the help page simply stays.
enum class Outcome { InProcess, Restart, Nothing };

struct ReturnCase {
    const BuildProfile* profile;
    Way way;
    Outcome outcome;
};

// Without this GoogleTest would print the raw bytes of the struct, including a pointer. The way
// appears as its number, 0 for ReturnButton up to 3 for OtherKey.
void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.profile->name << " way " << int(c.way); }

std::string returnCaseName(const ::testing::TestParamInfo<ReturnCase>& info)
{
    // Indexed by the value of Way, so the names must keep the enum's order, and a new way needs a
    // name here or the index runs past the end. kelvo1 with Escape gives "kelvo1_Escape".
    static const char* const ways[] = {"ReturnButton", "Escape", "Enter", "OtherKey"};
    return std::string(info.param.profile->name) + "_" + ways[static_cast<int>(info.param.way)];
}

class HelpReturn : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(HelpReturn, GoesBackAsTheBuildSays)
{
    const ReturnCase c = GetParam();
    ProgramHarness harness(*c.profile);
    harness.installStandIn(c.profile->name);
    // The help key closes the main menu on the way, so an in-process return
    // creates it anew and runs its load step.
    frmMain* first = showMainMenu(*c.profile);
    ASSERT_NE(first, nullptr);
    // The cast picks the keyClick overload that takes a typed character rather than a Qt::Key.
    QTest::keyClick(first, static_cast<char>(c.profile->helpKey));
    ASSERT_EQ(mainMenu(), nullptr);
    frmHelp* help = helpPage();
    ASSERT_NE(help, nullptr);

    switch (c.way) {
    case Way::ReturnButton: test::clickCentreOf(help, help->Label1); break;
    case Way::Escape: QTest::keyClick(help, Qt::Key_Escape); break;
    case Way::Enter: QTest::keyClick(help, Qt::Key_Return); break;
    // Stands for any key without a meaning on the page; it must change nothing in all three
    // builds.
    case Way::OtherKey: QTest::keyClick(help, 'q'); break;
    }

    switch (c.outcome) {
    case Outcome::InProcess:
        // An ASSERT, because the next line dereferences the menu.
        ASSERT_NE(mainMenu(), nullptr);
        EXPECT_TRUE(mainMenu()->isVisible());
        EXPECT_EQ(helpPage(), nullptr);
        EXPECT_FALSE(help->isVisible());
        EXPECT_EQ(harness.ends(), 0);
        // The page is gone without ending the program, and closing the menu must end it again.
        EXPECT_TRUE(endOnClose());
        EXPECT_FALSE(harness.wasStarted(c.profile->name));
        break;
    case Outcome::Restart:
        EXPECT_EQ(harness.ends(), 1);
        // The started program is a separate process, so its start is waited for, whereas the end
        // above is already counted.
        EXPECT_TRUE(harness.waitForStart(c.profile->name));
        EXPECT_EQ(mainMenu(), nullptr);
        break;
    case Outcome::Nothing:
        // The same page object has to be open still, not a new one in its place.
        EXPECT_EQ(helpPage(), help);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(mainMenu(), nullptr);
        EXPECT_EQ(harness.ends(), 0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builds, HelpReturn,
    ::testing::Values(ReturnCase{&kelvoProfile(), Way::ReturnButton, Outcome::InProcess},
                      ReturnCase{&kelvoProfile(), Way::Escape, Outcome::InProcess},
                      ReturnCase{&kelvoProfile(), Way::Enter, Outcome::InProcess},
                      ReturnCase{&kelvoProfile(), Way::OtherKey, Outcome::Nothing},
                      ReturnCase{&kelvo1Profile(), Way::ReturnButton, Outcome::Restart},
                      ReturnCase{&kelvo1Profile(), Way::Escape, Outcome::InProcess},
                      ReturnCase{&kelvo1Profile(), Way::Enter, Outcome::Nothing},
                      ReturnCase{&kelvo1Profile(), Way::OtherKey, Outcome::Nothing},
                      ReturnCase{&kelvo2Profile(), Way::ReturnButton, Outcome::Restart},
                      ReturnCase{&kelvo2Profile(), Way::Escape, Outcome::InProcess},
                      ReturnCase{&kelvo2Profile(), Way::Enter, Outcome::Nothing},
                      ReturnCase{&kelvo2Profile(), Way::OtherKey, Outcome::Nothing}),
    returnCaseName);

// Opening help by a click leaves the main menu open, unlike the help key in the cases above, so
// the return has a window to show again instead of creating one.
TEST(HelpReturnFromClickPath, ShowsTheStillOpenMainMenuAgain)
{
    ProgramHarness harness(kelvoProfile());
    frmMain* menu = showMainMenu(kelvoProfile());
    ASSERT_NE(menu, nullptr);
    menu->lblHelp_Click();
    frmHelp* help = helpPage();
    ASSERT_NE(help, nullptr);
    help->Label1_Click();
    // Comparing the pointers proves that it is the same menu and not a second one.
    EXPECT_EQ(mainMenu(), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(helpPage(), nullptr);
    EXPECT_EQ(harness.ends(), 0);
}

}  // namespace
}  // namespace kelvo

#include "help_page_test.moc"
