/*
 * Builds the lesson window and answers the questions other code asks about its state. Construction
 * runs in a fixed order: the controls are made from the profile's layout, their pointers are
 * bound, signals are connected, then the practice tools, library follower and desktop face are
 * added. Lessons are not read at that point; the first show event triggers the load, and closing
 * runs the unload handler. Two pieces of state are shared with the handlers: CurrentSlot, which
 * picks the current lesson, and the visibility of the button faces, which doubles as the record of
 * the modes.
 */
#include "player/lesson_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "program/program_control.h"
#include "builds/layout_column.h"
#include "platform/artwork.h"
#include "player/lesson_add_dialog.h"
#include "player/lesson_pack_dialogs.h"
#include "player/lesson_window_remote.h"
#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_controls.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

void showControl(QWidget* control, bool on) { control->setVisible(on); }

// Reads the control's own hidden flag because isVisible() is false for children of a window that
// is not showing, which would make the mode queries below report every mode as off.
bool isShown(const QWidget* control) { return !control->isHidden(); }

frmSpell::frmSpell(const BuildProfile& profile, VideoComponent* video, QWidget* parent)
    : FixedWindow(profile, {QStringLiteral("frmSpell"), "lesson_window_background", false}, parent)
    , MediaPlayer1(video)
    , profile_(profile)
{
    setWindowIcon(artwork("icon", QSize(32, 32)));

    MediaPlayer1->setParent(this);
    controls_ = std::make_unique<WindowControls>(this, profile_.layoutColumn->lessonWindow, MediaPlayer1->container());
    // The control pointers have no initializers, so they hold garbage until this call. The naming
    // and connecting steps below dereference them and must stay after it.
    bindControls();
    nameForScreenReaders();
    // The container takes neither the mouse nor the keyboard.
    MediaPlayer1->setContainerEnabled(false);
    // Starts the container in the same state unloadVideo leaves it in: hidden, with no video
    // showing.
    MediaPlayer1->setContainerVisible(false);

    // The profile is held by reference and read again when this runs, so it must outlive the
    // window.
    restartProgram_ = [this] { RestartProgram(profile_); };
    connectHandlers();
    connectPlaybackHandlers();
    createPracticeTools();
    connectAddHandlers();
    createLibraryFollower();
    // A child of the window that the destructor still deletes by hand. Deleting a QObject takes it
    // off its parent's list of children, so it is not deleted a second time.
    remote_ = new LessonWindowRemote(*this);
}

// The face goes first: it watches Timer4, which the window's children include.
frmSpell::~frmSpell() { delete remote_; }

// Valid from the end of the constructor until the destructor starts; callers must not keep the
// reference longer than the window.
LessonWindowFace& frmSpell::desktopFace() const { return *remote_; }

void frmSpell::nameForScreenReaders()
{
    // What names nothing of itself; the button pictures take their hot
    // spots' names from the kit, the labels read their tooltips or captions.
    MediaPlayer1->container()->setAccessibleName(QStringLiteral("Lesson video"));
    List1->setAccessibleName(QStringLiteral("Lessons"));
    Text3->setAccessibleName(QStringLiteral("Notes for the current lesson"));
    Image1->setAccessibleName(QStringLiteral("Lesson picture"));
    Image2->setAccessibleName(QStringLiteral("Lesson picture"));
    Image3->setAccessibleName(QStringLiteral("Video area"));
    FullScreenNot->setAccessibleName(QStringLiteral("Full screen not available"));
    // The full-screen offer is a hot spot and a picture, shown and withdrawn together, so both
    // carry the same name.
    FullScreenEsc->setAccessibleName(QStringLiteral("Start full screen"));
    FullScreenImage->setAccessibleName(QStringLiteral("Start full screen"));
    Wordel->setAccessibleName(QStringLiteral("Delete the current lesson?"));
}

// Each string selects a control by its name in the layout table. The uneven capitals, such as
// Videomute beside videomuteoff, belong to those names, so a rename here needs the same rename in
// the table.
void frmSpell::bindControls()
{
    const WindowControls& c = *controls_;

    Label4 = c.label("Label4");
    Label5 = c.label("Label5");
    Label6 = c.label("Label6");
    Label2 = c.label("Label2");
    Rewind = c.label("Rewind");
    Forward = c.label("Forward");
    pause = c.label("pause");
    Pauseoff = c.label("Pauseoff");
    PauseNot = c.label("PauseNot");
    SlowMotion = c.label("SlowMotion");
    Slowoff = c.label("Slowoff");
    stop = c.label("stop");
    Videomute = c.label("Videomute");
    videomuteoff = c.label("videomuteoff");
    Videoauto = c.label("Videoauto");
    Videoautoff = c.label("Videoautoff");
    Arepeat = c.label("Arepeat");
    Arepeatoff = c.label("Arepeatoff");
    FullScreenLabel = c.label("FullScreenLabel");
    Label8 = c.label("Label8");
    Helptext = c.label("Helptext");
    Label7 = c.label("Label7");

    Label4image = c.picture("Label4image");
    Label5image = c.picture("Label5image");
    Label6image = c.picture("Label6image");
    Label2image = c.picture("Label2image");
    Rewindimage = c.picture("Rewindimage");
    Forwardimage = c.picture("Forwardimage");
    Pauseimage = c.picture("Pauseimage");
    Pauseoffimage = c.picture("Pauseoffimage");
    PauseNotimage = c.picture("PauseNotimage");
    Slowmotionimage = c.picture("Slowmotionimage");
    Slowoffimage = c.picture("Slowoffimage");
    Stopimage = c.picture("Stopimage");
    VideomuteImage = c.picture("VideomuteImage");
    videomuteoffimage = c.picture("videomuteoffimage");
    Videoautoimage = c.picture("Videoautoimage");
    videoautoffimage = c.picture("videoautoffimage");
    Arepeatimage = c.picture("Arepeatimage");
    Arepeatoffimage = c.picture("Arepeatoffimage");
    // These two depart from the row's naming: FullScreen is the picture that goes with the hot
    // spot FullScreenLabel, and FullScreenNot has no label bound beside it.
    FullScreen = c.picture("FullScreen");
    FullScreenNot = c.picture("FullScreenNot");
    Label8image = c.picture("Label8image");
    HelpTextimage = c.picture("HelpTextimage");
    Label7image = c.picture("Label7image");

    FullScreenEsc = c.label("FullScreenEsc");
    FullScreenImage = c.picture("FullScreenImage");

    Image1 = c.picture("Image1");
    Image3 = c.picture("Image3");
    datafull = c.label("datafull");
    WordNo = c.label("WordNo");
    Wordel = c.label("Wordel");
    Wordelyes = c.label("Wordelyes");
    Wordelno = c.label("Wordelno");

    Image2 = c.picture("Image2");
    Label1 = c.label("Label1");
    Label3 = c.label("Label3");
    Label11 = c.label("Label11");
    List1 = c.get<LessonListBox>("List1");
    // An empty library says how to bring lessons in instead of showing a blank box.
    List1->setEmptyHint(
        QStringLiteral("No lessons yet: right-click here and choose \u201cAdd lessons\u2026\u201d, or drop video files here"));
    Text3 = c.get<QPlainTextEdit>("Text3");
    Command1 = c.get<QPushButton>("Command1");
    Command2 = c.get<QPushButton>("Command2");

    Timer1 = c.timer("Timer1");
    Timer4 = c.timer("Timer4");
}

// Playback buttons and Timer4 are wired in connectPlaybackHandlers. Qt does not merge repeated
// connections, so wiring a signal in both places would run its handler twice.
void frmSpell::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, &frmSpell::Timer1_Timer);
    connect(datafull, &WindowLabel::clicked, this, &frmSpell::datafull_Click);

    // Despite the handler's name, it answers a changed selection, whatever made the list emit the
    // signal, and not just a mouse click.
    connect(List1, &LessonListBox::selectionChanged, this, &frmSpell::List1_Click);
    // 13 is the ASCII carriage return, the key code the handler expects for Enter.
    connect(List1, &LessonListBox::enterPressed, this, [this] { List1_KeyPress(13); });
    connect(Label5, &WindowLabel::clicked, this, &frmSpell::Label5_Click);
    connect(Label6, &WindowLabel::clicked, this, &frmSpell::Label6_Click);

    connect(Label8, &WindowLabel::clicked, this, &frmSpell::Label8_Click);
    connect(Label7, &WindowLabel::clicked, this, &frmSpell::Label7_Click);
    connect(Wordelyes, &WindowLabel::clicked, this, &frmSpell::Wordelyes_Click);
    connect(Wordelno, &WindowLabel::clicked, this, &frmSpell::Wordelno_Click);
    connect(WordNo, &WindowLabel::clicked, this, &frmSpell::WordNo_Click);
    connect(Helptext, &WindowLabel::clicked, this, &frmSpell::Helptext_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSpell::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSpell::Command2_Click);

    // Timers on at creation start ticking now; the load step turns Timer4 off
    // before any tick can arrive.
    for (const LayoutRow& row : controls_->table()) {
        // Timeouts are delivered by the event loop, so none fires inside the constructor, although
        // Timer4's handler is connected only after this loop.
        if (row.kind == ControlKind::Timer && row.timerOn)
            controls_->timer(row.name)->start();
    }
}

// Calling this while Timer1 is running restarts its interval; GuardTicks is left as it is.
void frmSpell::startGuard() { Timer1->start(); }

// Qt sends a show event each time the window appears again, for example after being minimised, so
// the load is held to the first one.
void frmSpell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (loaded_)
        return;
    // Set before the load, so a further show event arriving while LoadLessonWindow is still
    // running returns early instead of starting a second load.
    loaded_ = true;
    LoadLessonWindow();
}

void frmSpell::closeStep()
{
    Form_Unload();
    finishCloseHandling();
}

// A mode is on when its "off" face is showing, since that is the face that offers to end it.
// Showing or hiding these faces elsewhere therefore changes what these three report.
bool frmSpell::rotateAllOn() const { return isShown(Arepeatoff); }
bool frmSpell::repeatOneOn() const { return isShown(Videoautoff); }
bool frmSpell::slowMotionShown() const { return isShown(Slowoff); }

std::optional<std::string> frmSpell::currentCode() const
{
    // CurrentSlot starts at 0, meaning no lesson. With 999 slots, 0 and 1000 give nothing, while 1
    // and 999 are looked up.
    if (CurrentSlot < 1 || CurrentSlot > lessonSlotCount)
        return std::nullopt;
    // Only the range has been checked, so an unoccupied slot returns whatever the table holds for
    // it.
    return lessonTable.code(CurrentSlot);
}

}  // namespace kelvo
