// Choosing and showing a lesson: the list's click handling and Enter, pics,
// the previous and next buttons, and the two play procedures.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/code_page.h"
#include "library/lesson_files.h"
#include "library/record_file.h"
#include "platform/install_paths.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "player/lesson_window_remote.h"
#include "media/video_component.h"
#include "ui/screen_reader.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

namespace {

constexpr int enterKey = 13;

QString localPath(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }

}  // namespace

void frmSpell::setSlotFromSelection()
{
    const int slot = List1->listIndex() + 1;
    CurrentSlot = static_cast<std::int16_t>(slot <= 0 ? 1 : slot);
}

void frmSpell::readCurrentRecord()
{
    RecordFile database;
    if (CurrentSlot >= 1 && database.open(paths::databaseFile())) {
        LessonRecord record = database.read(CurrentSlot);
        record.setCode(trimCode(record.code()));
        recordBuffer = record;
    }
    // The selection or the record read may be another lesson now.
    remote_->lookAgain();
}

void frmSpell::setCodeCaption(const std::string& code) { Label1->setCaption(" " + code + " "); }

void frmSpell::loadLessonPicture(const std::string& code)
{
    const auto path = mediaFile(code, ".jpg");
    if (!path)
        return;
    // One read serves both pictures: Image1 and Image2 show the same file.
    const QImage image = readPictureFile(localPath(*path));
    if (image.isNull())
        return;
    const QPixmap pixmap = QPixmap::fromImage(image);
    Image1->setPixmap(pixmap);
    Image2->setPixmap(pixmap);
}

// List1_Click: a click on a lesson of the list, or a move to one.
void frmSpell::List1_Click()
{
    rememberWhereLeft();
    withdrawFullScreenOffer();
    Timer4->stop();

    MediaPlayer1->stop();
    releaseVideo();

    showControl(Slowoff, false);
    showControl(Slowoffimage, false);
    showControl(SlowMotion, true);
    showControl(Slowmotionimage, true);

    // From here on a step that fails is passed over.
    showControl(Label8, true);
    showControl(Label8image, true);
    showControl(Helptext, true);
    showControl(HelpTextimage, true);
    showControl(Image3, false);

    pics();  // reads the selected lesson's record
    restorePractice();

    MediaPlayer1->setContainerVisible(false);
    showControl(Image2, true);
    hideDeletionPrompt();

    if (rotateAllOn() || repeatOneOn() || (PlayOn == 1 && !rotateAllOn())) {
        if (FullScreenOn == 1)
            PlayFullScreen();
        else
            PlayWindowed();
    }
}

// pics: shows the selected lesson's code, description and picture.
void frmSpell::pics()
{
    showSelectedLesson();
    showControl(Image2, true);
}

void frmSpell::showSelectedLesson()
{
    setSlotFromSelection();
    readCurrentRecord();
    const auto code = currentCode();
    if (code)
        setCodeCaption(*code);
    Label3->setCaption(recordBuffer.description());
    if (code)
        loadLessonPicture(*code);
}

// List1_KeyPress: a key typed in the list (Enter shows the lesson).
void frmSpell::List1_KeyPress(int keyAscii)
{
    if (keyAscii != enterKey)
        return;
    // pics without its last step: the video, if any, goes on.
    showSelectedLesson();
    hideDeletionPrompt();
    withdrawFullScreenOffer();
}

namespace {

enum class Direction { previous, next };

}  // namespace

static void leaveForNeighbour(frmSpell& w, Direction direction)
{
    w.rememberWhereLeft();
    w.FullScreenOn = 0;
    w.PlayOn = 0;

    w.withdrawFullScreenOffer();
    w.closeNotesEditor();

    w.Timer4->stop();
    w.MediaPlayer1->stop();
    w.Timer4->setInterval(50);

    showControl(w.Arepeat, true);
    showControl(w.Arepeatimage, true);
    showControl(w.Arepeatoff, false);
    showControl(w.Arepeatoffimage, false);
    showControl(w.Image3, false);

    w.unloadVideo();
    showControl(w.Image1, true);
    showControl(w.Image2, true);

    // From here on a step that fails is passed over. Each change of the
    // selection runs the list's click handling; a refused index changes nothing.
    if (direction == Direction::previous) {
        if (w.List1->listIndex() < 1)
            w.List1->setListIndex(1);
        w.List1->setListIndex(w.List1->listIndex() - 1);
    } else {
        w.List1->setListIndex(w.List1->listIndex() + 1);
    }
    if (const auto code = w.currentCode())
        w.Label1->setCaption(" " + *code + " ");
    w.hideDeletionPrompt();
}

// Label5_Click: the previous-lesson button.
void frmSpell::Label5_Click() { leaveForNeighbour(*this, Direction::previous); }

// Label6_Click: the next-lesson button.
void frmSpell::Label6_Click() { leaveForNeighbour(*this, Direction::next); }

namespace {

constexpr int whiteAppearance = 0x00FFFFFF;
constexpr int appearanceBorderStyleValue = 2;

}  // namespace

// The start both play procedures share: the current lesson's video loaded,
// the container shown, and the component's features and appearance set as
// before every play. False when the video cannot be loaded.
static bool loadCurrentVideo(frmSpell& w)
{
    const auto code = w.currentCode();
    const auto path = code ? lessonVideoFile(*code) : std::nullopt;
    if (!path || !w.MediaPlayer1->setFile(localPath(*path)))
        return false;
    w.MediaPlayer1->setContainerVisible(true);
    for (const int feature : VideoComponent::featuresOffBeforePlay)
        w.MediaPlayer1->setFeature(feature, false);
    w.MediaPlayer1->setAppearance(VideoComponent::appearanceColour, whiteAppearance);
    w.MediaPlayer1->setAppearance(VideoComponent::appearanceBorderStyle, appearanceBorderStyleValue);
    w.MediaPlayer1->setFeature(VideoComponent::featureOffAfterAppearance, false);
    w.MediaPlayer1->setAutoSize(false);
    return true;
}

// PlayWindowed: plays the current lesson in the video area.
void frmSpell::PlayWindowed()
{
    if (!loadCurrentVideo(*this)) {
        passOverBrokenLesson();
        return;
    }
    armPractice();
    MediaPlayer1->setContainerHeightTwips(profile_.videoSize.height);
    MediaPlayer1->setContainerWidthTwips(profile_.videoSize.width);
    MediaPlayer1->setPictureMode(VideoComponent::FittedMode);
    MediaPlayer1->play();
}

// PlayFullScreen: plays the current lesson full screen.
void frmSpell::PlayFullScreen()
{
    if (!loadCurrentVideo(*this)) {
        passOverBrokenLesson();
        return;
    }
    armPractice();
    announceToScreenReaders(*this, QStringLiteral("Full screen"));
    MediaPlayer1->setPictureMode(VideoComponent::FullScreenMode);
    MediaPlayer1->play();
    showControl(Image1, false);
    if (const auto code = currentCode())
        setCodeCaption(*code);
    Label3->setCaption(recordBuffer.description());
    showControl(Image2, true);
}

}  // namespace kelvo
