/*
 * Answers the media-player calls and property reads that arrive over D-Bus by passing them to the
 * lesson window's face, which is looked up through the service each time and not kept here. Reads
 * fall back to neutral values while no window is open. The playback buttons and setRate refresh
 * the service afterwards; Seek and SetPosition do not, since the position is not among the values
 * it announces.
 */
#include "desktop/mpris_adaptors.h"

#include <cmath>
#include <iterator>

#include <QUrl>
#include <QWidget>

#include "desktop/mpris_service.h"
#include "library/practice_file.h"

namespace kelvo {

namespace {

// Clients compare these strings, so they must keep the exact MPRIS spellings and stay
// untranslated.
QString statusName(LessonWindowFace::Status status)
{
    switch (status) {
    case LessonWindowFace::Status::Playing:
        return QStringLiteral("Playing");
    case LessonWindowFace::Status::Paused:
        return QStringLiteral("Paused");
    case LessonWindowFace::Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

// Runs an action of the lesson window's face while the window is open.
void onLessonWindow(MprisService* service, void (LessonWindowFace::*action)())
{
    if (LessonWindowFace* face = service->face()) {
        (face->*action)();
        // Tells the bus at once instead of waiting for the face's queued change. The refresh looks
        // the face up anew, so the pointer above is not used after the action.
        service->refresh();
    }
}

}  // namespace

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisRootAdaptor::identity() const { return QStringLiteral("Tarvello Kestrova"); }

void MprisRootAdaptor::Raise()
{
    if (QWidget* window = service_->lessonWindow()) {
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisPlayerAdaptor::playbackStatus() const { return statusName(service_->status()); }

QVariantMap MprisPlayerAdaptor::metadata() const
{
    QVariantMap map;
    const auto lesson = service_->lesson();
    if (!lesson)
        return map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId(lesson->slot)));
    map.insert(QStringLiteral("xesam:title"), lesson->description);
    map.insert(QStringLiteral("xesam:album"), QString::fromLocal8Bit(lesson->code.c_str()));
    map.insert(QStringLiteral("kelvo:code"), QString::fromLocal8Bit(lesson->code.c_str()));
    if (!lesson->picturePath.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(lesson->picturePath).toString());
    // The length joins the map only once the video is loaded, so the metadata of one lesson can
    // change; refresh compares whole maps and announces it then.
    if (const LessonWindowFace* face = service_->face(); face && face->videoLoaded())
        map.insert(QStringLiteral("mpris:length"), qlonglong(face->lengthUs()));
    return map;
}

QDBusObjectPath MprisPlayerAdaptor::trackId(int slot)
{
    // Slot 7 gives /org/kelvo/lesson/7. A minus sign is not allowed in a D-Bus path, so the slot
    // must not be negative.
    return QDBusObjectPath(QStringLiteral("/org/kelvo/lesson/%1").arg(slot));
}

double MprisPlayerAdaptor::rate() const
{
    const LessonWindowFace* face = service_->face();
    return face ? face->practiceSpeed() : normalPracticeSpeed;
}

void MprisPlayerAdaptor::setRate(double rate)
{
    LessonWindowFace* face = service_->face();
    // NaN is not less than or equal to zero, so without this test it would reach setPracticeSpeed.
    if (!face || std::isnan(rate))
        return;
    if (rate <= 0)
        face->pause();
    else
        face->setPracticeSpeed(rate);
    service_->refresh();
}

// The first and last entries serve as the limits, so practiceSpeeds must stay sorted from slowest
// to fastest.
double MprisPlayerAdaptor::minimumRate() const { return std::begin(practiceSpeeds)[0]; }

double MprisPlayerAdaptor::maximumRate() const { return std::end(practiceSpeeds)[-1]; }

qlonglong MprisPlayerAdaptor::position() const
{
    const LessonWindowFace* face = service_->face();
    return face ? face->positionUs() : 0;
}

bool MprisPlayerAdaptor::canSeek() const
{
    const LessonWindowFace* face = service_->face();
    return face && face->videoLoaded();
}

bool MprisPlayerAdaptor::canControl() const { return service_->face() != nullptr; }

void MprisPlayerAdaptor::PlayPause() { onLessonWindow(service_, &LessonWindowFace::playPause); }
void MprisPlayerAdaptor::Play() { onLessonWindow(service_, &LessonWindowFace::play); }
void MprisPlayerAdaptor::Pause() { onLessonWindow(service_, &LessonWindowFace::pause); }
void MprisPlayerAdaptor::Stop() { onLessonWindow(service_, &LessonWindowFace::stop); }
void MprisPlayerAdaptor::Next() { onLessonWindow(service_, &LessonWindowFace::next); }
void MprisPlayerAdaptor::Previous() { onLessonWindow(service_, &LessonWindowFace::previous); }

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (LessonWindowFace* face = service_->face())
        face->moveBy(offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    LessonWindowFace* face = service_->face();
    const auto lesson = service_->lesson();
    // The parameter hides the method of the same name, hence the qualified call. A request made
    // for slot 3 that arrives once slot 4 is selected is dropped instead of moving the wrong
    // video.
    if (!face || !lesson || trackId != MprisPlayerAdaptor::trackId(lesson->slot))
        return;
    face->moveTo(position);
}

}  // namespace kelvo
