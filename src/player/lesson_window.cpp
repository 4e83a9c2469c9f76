#include "player/lesson_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ui/fixed_window.h"
#include "program/program_control.h"
#include "builds/layout_column.h"
#include "platform/artwork.h"
#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_controls.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

void showControl(QWidget* control, bool on) { control->setVisible(on); }

bool isShown(const QWidget* control) { return !control->isHidden(); }

frmSpell::frmSpell(const BuildProfile& profile, VideoComponent* video, QWidget* parent)
    : QWidget(parent)
    , MediaPlayer1(video)
    , profile_(profile)
{
    setObjectName(QStringLiteral("frmSpell"));
    setWindowRole(QStringLiteral("frmSpell"));
    setUpFixedWindow(*this, profile_);
    setWindowIcon(artwork("icon", QSize(32, 32)));
    background_ = artwork("lesson_window_background_" + std::string(profile_.name),
                          QSize(profile_.backgroundSize.width, profile_.backgroundSize.height));

    MediaPlayer1->setParent(this);
    controls_ = std::make_unique<WindowControls>(this, profile_.layoutColumn->lessonWindow, MediaPlayer1->container());
    bindControls();
    // The container takes neither the mouse nor the keyboard.
    MediaPlayer1->setContainerEnabled(false);
    MediaPlayer1->setContainerVisible(false);

    restartProgram_ = [this] { RestartProgram(profile_); };
    connectHandlers();
    connectPlaybackHandlers();
}

frmSpell::~frmSpell() = default;

void frmSpell::bindControls()
{
    const WindowControls& c = *controls_;
    auto label = [&c](std::string_view name) { return c.get<WindowLabel>(name); };
    auto picture = [&c](std::string_view name) { return c.get<WindowPicture>(name); };

    Label4 = label("Label4");
    Label5 = label("Label5");
    Label6 = label("Label6");
    Label2 = label("Label2");
    Rewind = label("Rewind");
    Forward = label("Forward");
    pause = label("pause");
    Pauseoff = label("Pauseoff");
    PauseNot = label("PauseNot");
    SlowMotion = label("SlowMotion");
    Slowoff = label("Slowoff");
    stop = label("stop");
    Videomute = label("Videomute");
    videomuteoff = label("videomuteoff");
    Videoauto = label("Videoauto");
    Videoautoff = label("Videoautoff");
    Arepeat = label("Arepeat");
    Arepeatoff = label("Arepeatoff");
    FullScreenLabel = label("FullScreenLabel");
    Label8 = label("Label8");
    Helptext = label("Helptext");
    Label7 = label("Label7");

    Label4image = picture("Label4image");
    Label5image = picture("Label5image");
    Label6image = picture("Label6image");
    Label2image = picture("Label2image");
    Rewindimage = picture("Rewindimage");
    Forwardimage = picture("Forwardimage");
    Pauseimage = picture("Pauseimage");
    Pauseoffimage = picture("Pauseoffimage");
    PauseNotimage = picture("PauseNotimage");
    Slowmotionimage = picture("Slowmotionimage");
    Slowoffimage = picture("Slowoffimage");
    Stopimage = picture("Stopimage");
    VideomuteImage = picture("VideomuteImage");
    videomuteoffimage = picture("videomuteoffimage");
    Videoautoimage = picture("Videoautoimage");
    videoautoffimage = picture("videoautoffimage");
    Arepeatimage = picture("Arepeatimage");
    Arepeatoffimage = picture("Arepeatoffimage");
    FullScreen = picture("FullScreen");
    FullScreenNot = picture("FullScreenNot");
    Label8image = picture("Label8image");
    HelpTextimage = picture("HelpTextimage");
    Label7image = picture("Label7image");

    FullScreenEsc = label("FullScreenEsc");
    FullScreenImage = picture("FullScreenImage");

    Image1 = picture("Image1");
    Image3 = picture("Image3");
    datafull = label("datafull");
    WordNo = label("WordNo");
    Wordel = label("Wordel");
    Wordelyes = label("Wordelyes");
    Wordelno = label("Wordelno");

    Image2 = picture("Image2");
    Label1 = label("Label1");
    Label3 = label("Label3");
    Label11 = label("Label11");
    List1 = c.get<LessonListBox>("List1");
    Text3 = c.get<QPlainTextEdit>("Text3");
    Command1 = c.get<QPushButton>("Command1");
    Command2 = c.get<QPushButton>("Command2");

    Timer1 = c.timer("Timer1");
    Timer4 = c.timer("Timer4");
}

void frmSpell::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, &frmSpell::Timer1_Timer);
    connect(datafull, &WindowLabel::clicked, this, &frmSpell::datafull_Click);

    connect(List1, &LessonListBox::selectionChanged, this, &frmSpell::List1_Click);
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
        if (row.kind == ControlKind::Timer && row.timerOn)
            controls_->timer(row.name)->start();
    }
}

void frmSpell::startGuard() { Timer1->start(); }

void frmSpell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    LoadLessonWindow();
}

void frmSpell::closeEvent(QCloseEvent* event)
{
    event->accept();
    Form_Unload();
    finishCloseHandling();
}

void frmSpell::paintEvent(QPaintEvent*)
{
    // The background is drawn at its own size from the top left corner and
    // cut off at the client area's edges.
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

bool frmSpell::rotateAllOn() const { return isShown(Arepeatoff); }
bool frmSpell::repeatOneOn() const { return isShown(Videoautoff); }
bool frmSpell::slowMotionShown() const { return isShown(Slowoff); }

std::optional<std::string> frmSpell::currentCode() const
{
    if (CurrentSlot < 1 || CurrentSlot > lessonSlotCount)
        return std::nullopt;
    return lessonTable.code(CurrentSlot);
}

}  // namespace kelvo
