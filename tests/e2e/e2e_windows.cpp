/*
 * Drives and inspects the program's windows from outside, through the session's helper programs
 * and screenshots. A test usually opens a window, turns a layout row into a screen box, then
 * clicks it, compares its pixels or films it. Layout rows are in twips relative to the window,
 * while boxes and pictures are in screen pixels, and controlBox is the step between them. Nothing
 * is kept between calls, so each measurement takes a fresh screenshot or geometry.
 */
#include "e2e/e2e_windows.h"

#include <cstdlib>
#include <stdexcept>

#include <QString>
#include <QStringList>

#include "builds/layout_column.h"
#include "library/lesson_record.h"
#include "demo_library.h"
#include "support/frame_number.h"

namespace kelvo::e2e {

const BuildProfile& profileNamed(const std::string& name)
{
    if (name == "kelvo1")
        return kelvo1Profile();
    if (name == "kelvo2")
        return kelvo2Profile();
    // Any other name, a misspelt one too, gives this profile instead of an error.
    return kelvoProfile();
}

// The result points into the table, which must outlive it; an unknown name throws.
const LayoutRow& rowNamed(const std::vector<LayoutRow>& table, std::string_view name)
{
    for (const LayoutRow& row : table)
        if (row.name == name)
            return row;
    throw std::out_of_range(std::string(name));
}

std::optional<std::string> openHdLessonWindow(E2eSession& session, const BuildProfile& profile,
                                              const std::function<void()>& prepare)
{
    demo::DemoOptions options;
    options.lessons = {{1, "D-4", "Filmed in HD", 8, "", demo::LessonForm::hd}};
    options.listPos = 0;
    options.startFlag = "1";
    if (!demo::writeDemoLibrary(session.root().path(), options))
        return std::nullopt;
    // Runs between writing and starting, so the program reads the library as `prepare` left it.
    if (prepare)
        prepare();
    if (session.start(std::string(profile.ownExecutable)) <= 0)
        return std::nullopt;
    return windowWithRole(session, "frmSpell", std::chrono::seconds(20));
}

std::optional<std::string> windowWithRole(const E2eSession& session, const std::string& role, std::chrono::milliseconds timeout)
{
    std::optional<std::string> found;
    // The poll's own result is not needed: `found` is set only on a match and stays empty on
    // timeout.
    E2eSession::pollUntil(
        [&] {
            const auto ids = session.runOnDisplay("xdotool", {"search", "--onlyvisible", "--name", "^Tarvello Kestrova"});
            if (!ids)
                return false;
            for (const QString& id : QString::fromStdString(*ids).split('\n', Qt::SkipEmptyParts)) {
                const auto property = session.runOnDisplay("xprop", {"-id", id, "WM_WINDOW_ROLE"});
                // The quotes make the whole role match, so a longer role that merely contains this
                // one is passed over.
                if (property && property->find("\"" + role + "\"") != std::string::npos) {
                    found = id.toStdString();
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    // The loops follow the first picture's size, so the second must be as large. A single pixel
    // differing by 30 in red alone gives 30 / 3 = 10.
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

QImage screenImage(E2eSession& session)
{
    const std::string shot = session.root().file("screen.png");
    if (!session.screenshot(shot))
        return {};
    // One fixed pixel format lets callers compare pictures and pixels directly; a file that does
    // not load stays a null picture.
    return QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
}

std::optional<QRect> controlBox(E2eSession& session, const std::string& window, const LayoutRow& row, double scale)
{
    const auto g = session.geometry(window);
    if (!g)
        return std::nullopt;
    // Each edge is scaled and rounded on its own: a left of 101 pixels at scale 1.5 lands 152
    // pixels from the window's x.
    const auto scaled = [scale](int twips) { return qRound(twipsToPixels(twips) * scale); };
    return QRect(g->x + scaled(row.left), g->y + scaled(row.top), scaled(row.width), scaled(row.height));
}

double shareOfColour(E2eSession& session, const std::string& window, const LayoutRow& row, QRgb colour, double scale)
{
    const auto placed = controlBox(session, window, row, scale);
    const QImage image = screenImage(session);
    // -1 means nothing could be measured, which a caller must keep apart from 0, a box without the
    // colour.
    if (!placed || image.isNull())
        return -1;
    const QRect box = placed->intersected(image.rect());
    if (box.isEmpty())
        return -1;
    long same = 0;
    // QRect's bottom and right are the last pixels inside, hence <=. The mask leaves alpha out of
    // the comparison.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            same += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    // Only the part on the screen counts: 250 matches in a 100 by 20 box half off the screen give
    // 250 / 1000 = 0.25.
    return double(same) / double(box.width() * box.height());
}

QRgb averageColour(const QImage& image, const QRect& box)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    const QRect inside = box.intersected(image.rect());
    // Every second pixel each way is enough for an average: a 10 by 10 box takes 25 samples.
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    }
    // A box wholly outside the picture has no samples and gives 0, which also has zero alpha,
    // unlike an opaque black from qRgb.
    return n ? qRgb(int(r / n), int(g / n), int(b / n)) : 0;
}

int colourDistance(QRgb a, QRgb b)
{
    // Runs from 0 for equal colours to 765 for black against white; alpha is ignored.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

std::string slotCode(E2eSession& session, int slot)
{
    const std::string bytes = test::readWholeFile(session.root().file("wd/wd.ddt"));
    // Slots count from 1 and records have a fixed length, so slot 3 starts after two records. Its
    // code is the record's first 12 bytes.
    const std::size_t at = std::size_t(slot - 1) * LessonRecord::length;
    return bytes.size() < at + 12 ? std::string() : std::string(trimCode(std::string_view(bytes).substr(at, 12)));
}

bool clickControl(E2eSession& session, const std::string& window, const LayoutRow& row, double scale)
{
    // The centre stays in unscaled twips, because clickTwips applies the scale itself.
    return session.clickTwips(window, row.left + row.width / 2, row.top + row.height / 2, scale);
}

std::optional<std::vector<std::optional<int>>> filmFrameNumbers(E2eSession& session, const QRect& box, QSize frame,
                                                                int rate, double seconds, int width)
{
    // Keeps the box's shape in whole pixels: 640 by 360 filmed 352 wide is 198 high. The box must
    // not have zero width.
    const int height = box.height() * width / box.width();
    const auto film = session.runOnDisplay(
        "ffmpeg",
        {"-hide_banner", "-loglevel", "error", "-nostdin", "-f", "x11grab", "-framerate", QString::number(rate),
         "-video_size", QStringLiteral("%1x%2").arg(box.width()).arg(box.height()), "-i",
         QStringLiteral("%1+%2,%3").arg(QString::fromStdString(session.display())).arg(box.x()).arg(box.y()), "-t",
         QString::number(seconds), "-vf", QStringLiteral("scale=%1:%2").arg(width).arg(height), "-f", "rawvideo",
         "-pix_fmt", "rgb24", "-"},
        std::chrono::milliseconds(int(seconds * 1000)) + std::chrono::seconds(27));
    if (!film)
        return std::nullopt;
    // Raw rgb24 output has no headers, so pictures follow each other at this fixed size: 352 x 198
    // x 3 = 209088 bytes.
    const std::size_t pictureBytes = std::size_t(width) * std::size_t(height) * 3;
    std::vector<std::optional<int>> numbers;
    // A cut-off last picture is dropped.
    for (std::size_t at = 0; at + pictureBytes <= film->size(); at += pictureBytes) {
        // The row length is given because QImage otherwise expects rows padded to 4 bytes. The
        // picture borrows the film's bytes without copying them.
        const QImage picture(reinterpret_cast<const uchar*>(film->data() + at), width, height, width * 3,
                             QImage::Format_RGB888);
        // An unreadable picture keeps its empty entry, so an index still tells the time within the
        // film.
        numbers.push_back(test::frameNumberIn(picture, frame));
    }
    return numbers;
}

}  // namespace kelvo::e2e
