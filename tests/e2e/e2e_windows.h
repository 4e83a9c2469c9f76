#pragma once
// Finding the program's windows and their controls on the Xvfb screen: each
// build's layout column gives the places, the window role tells the windows
// apart, and screenshots are read back as pictures.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QRect>

#include "builds/build_profile.h"
#include "builds/layout_row.h"
#include "e2e/e2e_session.h"

namespace kelvo::e2e {

const BuildProfile& profileNamed(const std::string& name);
const LayoutRow& rowNamed(const std::vector<LayoutRow>& table, std::string_view name);

// The visible program window whose role (frmMain, frmSpell, frmHelp) is given.
std::optional<std::string> windowWithRole(const E2eSession& session, const std::string& role,
                                          std::chrono::milliseconds timeout);

// Starts a build of the session's root on a library of one lesson filmed as
// cameras film it today (1080p H.264, a key frame every 10 s), "D-4", 8 s
// long, straight into the lesson window; that window, or nothing when the
// library could not be written or the window did not show. `prepare` runs
// on the library written, before the program starts.
std::optional<std::string> openHdLessonWindow(E2eSession& session, const BuildProfile& profile,
                                              const std::function<void()>& prepare = {});

// The whole screen as a picture; a null picture when it cannot be taken.
QImage screenImage(E2eSession& session);
// Mean difference per colour channel of two pictures of the same size (0 to 255).
double meanDifference(const QImage& a, const QImage& b);
// The on-screen box of a control of a window, in screen pixels, on a window
// the program draws `scale` times larger than laid out.
std::optional<QRect> controlBox(E2eSession& session, const std::string& window, const LayoutRow& row, double scale = 1);
// Share of the on-screen pixels of a control's box that have the colour.
double shareOfColour(E2eSession& session, const std::string& window, const LayoutRow& row, QRgb colour,
                     double scale = 1);

// Average colour of a box of a picture, and the distance of two colours
// (sum of the three channels' differences).
QRgb averageColour(const QImage& image, const QRect& box);
int colourDistance(QRgb a, QRgb b);

// The code of the lesson in a slot of the session's database, trimmed; empty
// when the database is shorter.
std::string slotCode(E2eSession& session, int slot);

// Clicks the centre of a control of a window drawn `scale` times larger than laid out.
bool clickControl(E2eSession& session, const std::string& window, const LayoutRow& row, double scale = 1);
// Films a box of the screen with ffmpeg at `rate` pictures a second for
// `seconds`, each picture scaled to `width` pixels across with the box's
// shape, and reads the frame number every picture shows of a video of the
// `frame` size (nothing where none can be read). Nothing when ffmpeg could
// not film.
std::optional<std::vector<std::optional<int>>> filmFrameNumbers(E2eSession& session, const QRect& box, QSize frame,
                                                                int rate, double seconds, int width);


}  // namespace kelvo::e2e
