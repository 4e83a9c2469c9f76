// Adding lessons from the lesson window: the lesson list's right-click menu
// with "Add lessons…" and "Share lessons…", the file dialog, video files and
// lesson packs dropped onto the list or the video area, and the run of one
// LessonAddDialog per video (packs: lesson_window_packs.cpp). Playback stops
// before the first dialog; after the run the window reloads and selects the
// last lesson added. No control of the window moves.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include "intake/lesson_rules.h"
#include "platform/code_page.h"
#include "player/lesson_add_dialog.h"
#include "player/lesson_pack_dialogs.h"
#include "player/lesson_window.h"
#include "ui/lesson_list_box.h"
#include "ui/window_controls.h"

namespace kelvo {

namespace {

const QString addLessonsCaption = QStringLiteral("Add lessons…");
const QString shareLessonsCaption = QStringLiteral("Share lessons…");

bool isLessonVideo(const QString& path) { return !storedVideoExtension(QFileInfo(path).fileName()).empty(); }

// The dialog's filter: every container a lesson's video may come in, and lesson packs.
QString videoFileFilter()
{
    QStringList patterns;
    for (const QString& extension : addableVideoExtensions())
        patterns << QStringLiteral("*.%1").arg(extension) << QStringLiteral("*.%1").arg(extension.toUpper());
    const QString packs = QStringLiteral("*.kelvo *.KELVO");
    return QStringLiteral("Lesson videos and packs (%1 %2);;Lesson videos (%1);;Lesson packs (%2);;All files (*)")
        .arg(patterns.join(QLatin1Char(' ')), packs);
}

QStringList chooseLessonFilesInDialog(QWidget* window)
{
    const QStringList videos = QStandardPaths::standardLocations(QStandardPaths::MoviesLocation);
    const QString start = videos.isEmpty() ? QString() : videos.first();
    return QFileDialog::getOpenFileNames(window, QStringLiteral("Add lessons"), start, videoFileFilter());
}

}  // namespace

void frmSpell::connectAddHandlers()
{
    chooseLessonFiles_ = [this] { return chooseLessonFilesInDialog(this); };
    lessonAddSteps_ = std::make_unique<LessonAddSteps>(LessonAddSteps::library());
    lessonPackSteps_ = std::make_unique<LessonPackSteps>(LessonPackSteps::library());

    List1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List1, &QWidget::customContextMenuRequested, this, &frmSpell::List1_ContextMenu);
    setAcceptDrops(true);
}

void frmSpell::setLessonAddSteps(LessonAddSteps steps) { *lessonAddSteps_ = std::move(steps); }

// List1_ContextMenu: a right-click on the lesson list, or its menu key.
void frmSpell::List1_ContextMenu(const QPoint& place)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("lessonListMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* add = menu->addAction(addLessonsCaption);
    add->setObjectName(QStringLiteral("addLessons"));
    connect(add, &QAction::triggered, this, &frmSpell::AddLessons_Click);
    QAction* share = menu->addAction(shareLessonsCaption);
    share->setObjectName(QStringLiteral("shareLessons"));
    connect(share, &QAction::triggered, this, &frmSpell::ShareLessons_Click);
    menu->popup(List1->viewport()->mapToGlobal(place));
}

// AddLessons_Click: "Add lessons…" of the list's menu.
void frmSpell::AddLessons_Click()
{
    if (addingLessons_)
        return;
    addLessonsAndPacks(chooseLessonFiles_());
}

bool frmSpell::addingLessons() const { return addingLessons_; }

void frmSpell::addLessonFiles(const QStringList& videos)
{
    if (addingLessons_ || videos.isEmpty())
        return;
    addingLessons_ = true;
    stop_Click();

    QString lastAdded;
    for (int i = 0; i < videos.size(); ++i) {
        LessonAddDialog dialog(videos[i], i + 1, int(videos.size()), *lessonAddSteps_, this);
        dialog.exec();
        if (dialog.outcome() == LessonAddDialog::Outcome::Added)
            lastAdded = dialog.addedCode();
        else if (dialog.outcome() != LessonAddDialog::Outcome::Skipped)
            break;
    }
    addingLessons_ = false;
    if (lastAdded.isEmpty())
        return;

    LoadLessonWindow();
    selectLesson(lastAdded);
}

void frmSpell::selectLesson(const QString& code, bool takeFocus)
{
    // Each entry starts with the lesson's code field, then TABs.
    for (int row = 0; row < List1->listCount(); ++row) {
        if (List1->item(row)->text().section(QLatin1Char('\t'), 0, 0).trimmed() == code) {
            List1->setListIndex(row);
            if (takeFocus)
                List1->setFocus();
            return;
        }
    }
}

// ---- drops ----

QStringList frmSpell::droppedLessonVideos(const QMimeData* data, const QPoint& place) const
{
    QStringList videos;
    if (!data || !data->hasUrls() || !acceptsDropAt(place))
        return videos;
    for (const QUrl& url : data->urls()) {
        const QString file = url.toLocalFile();
        if (url.isLocalFile() && (isLessonVideo(file) || isLessonPackFile(file)) && QFileInfo(file).isFile())
            videos << file;
    }
    return videos;
}

bool frmSpell::acceptsDropAt(const QPoint& place) const
{
    if (addingLessons_)
        return false;
    if (List1->geometry().contains(place))
        return true;
    // The video area: the video surface's box and the big picture's.
    for (const LayoutRow& row : controls_->table()) {
        if ((row.name == "MediaPlayer1" || row.name == "Image1") && layoutBox(row).contains(place))
            return true;
    }
    return false;
}

void frmSpell::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag enters where the pointer first crosses the window, seldom over
    // the list: it is taken in whenever it carries lesson files, since a
    // window that ignores the enter hears nothing more of the drag. Where it
    // may be dropped, the moves say.
    if (!addingLessons_ && !droppedLessonVideos(event->mimeData(), List1->geometry().center()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmSpell::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedLessonVideos(event->mimeData(), event->position().toPoint()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmSpell::dropEvent(QDropEvent* event)
{
    const QStringList videos = droppedLessonVideos(event->mimeData(), event->position().toPoint());
    if (videos.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The dialogs run after the drop has ended, so the source of the drag is not held up.
    QMetaObject::invokeMethod(this, [this, videos] { addLessonsAndPacks(videos); }, Qt::QueuedConnection);
}

}  // namespace kelvo
