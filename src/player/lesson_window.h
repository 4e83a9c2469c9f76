#pragma once
// The lesson window frmSpell: the video area, the lesson panel with the list
// and the notes box, and the row of picture buttons, all made from the
// build's layout table. Its handlers keep the names of the controls and
// events they answer; they are spread over the files of src/player by subject:
//   lesson_window.h/.cpp          the class, its controls and their wiring, show, close, paint
//   lesson_window_load.cpp        LoadLessonWindow, RestoreListPosition, Timer1 (start-up guard), datafull
//   lesson_window_selection.cpp   List1 click and Enter, pics, previous, next, PlayWindowed, PlayFullScreen
//   lesson_window_library.cpp     sort (Label8), deletion (Label7, Wordel*, WordNo, DeleteFile), notes (Helptext, Command1, Command2)
//   lesson_window_playback.cpp    play once, stop, pause, rewind, forward, mute, slow motion, full screen
//   lesson_window_repeat.cpp      repeat one, rotate all, the media events, Timer4 (slow-motion tick), Repoff, exit, unload
//   lesson_window_steps.cpp       the steps several handlers share (offer, notes editor, deletion prompt, unload)
//   lesson_window_keys.cpp        the window's keys and the key sheet (?, F1)
//   lesson_window_practice.cpp    practice tools: mirror, practice speed, loop A-B, frame steps, resume,
//                                 the right-click menu on the video area, the badge; the calls on the video
//   practice_session.h/.cpp       what the current lesson's tools hold and its practice file (no window, no video)
//   lesson_window_counts.cpp      the counts over the video (K), taps (T), the counts' menu entries, finding
//                                 the beat on a thread of its own, loops in whole cycles, the count-in
//   lesson_counts.h/.cpp          the current lesson's beat grid, its changes by hand and taps (no window, no video)
//   count_display.h/.cpp          the count drawn on the video's overlay
//   lesson_window_takes.cpp       a student's takes: "Compare with my take…", the view (Y), the shift (< >),
//                                 the take shown, removing it; the take following the lesson's clock
//   take_stage.h/.cpp             the take drawn on the video's overlay, side by side or as a ghost
//   lesson_window_face.h          the narrow face the desktop sees: status, lesson, six buttons, position and
//                                 moves, practice speed, `changed`, `positionJumped`
//   lesson_window_remote.h/.cpp   the window's face: what it reads of the window, the handlers its buttons run
//   face_units.h/.cpp             the face's microseconds and the practice speed nearest a rate
//   lesson_window_add.cpp         adding lessons: the list's menu (List1_ContextMenu, AddLessons_Click), drops, the run of dialogs
//   lesson_window_packs.cpp       lesson packs: importing the packs added or dropped, ShareLessons_Click
//   lesson_pack_dialogs.h/.cpp    the import's report and the share dialog
//   lesson_window_follow.cpp      following the library: reloads after another writer changed wd.ddt
//   library_follower.h/.cpp       what tells a change of wd.ddt by another writer from the window's own
//   lesson_add_dialog.h/.cpp      the dialog of one file being added: picture, code, description, Add, Skip, Cancel, copy progress
//   button_faces.h/.cpp           the faces of the multi-face buttons: the only place a mode is switched
//   playback_steps.h              small helpers of the playback handlers
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QRect>
#include <QStringList>

#include "ui/fixed_window.h"
#include "builds/build_profile.h"
#include "library/lesson_record.h"
#include "library/lesson_table.h"
#include "library/practice_file.h"
#include "library/take_file.h"
#include "player/lesson_counts.h"
#include "player/practice_session.h"

class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kelvo {

class CornerBadge;
class CountDisplay;
class KeySheet;
class LessonListBox;
class LessonWindowFace;
class LessonWindowRemote;
struct LessonAddSteps;
struct LessonPackSteps;
class LibraryFollower;
class TakeStage;
class TakeVideo;
struct TakeAdding;
class VideoComponent;
class WindowControls;
class WindowLabel;
class WindowPicture;

class frmSpell : public FixedWindow {
    Q_OBJECT

public:
    // The window takes ownership of the video component (MpvVideo in the
    // program, ScriptedVideo in widget tests) and places its container.
    // Created hidden; the first show runs LoadLessonWindow.
    frmSpell(const BuildProfile& profile, VideoComponent* video, QWidget* parent = nullptr);
    ~frmSpell() override;

    const BuildProfile& profile() const { return profile_; }
    const WindowControls& controls() const { return *controls_; }

    // The main menu starts the start-up guard right after showing the window.
    void startGuard();

    // What the desktop around the window sees of it and may do with it.
    LessonWindowFace& desktopFace() const;

    // What RestartProgram does; tests put their own step in its place.
    void setRestartProgram(std::function<void()> restart) { restartProgram_ = std::move(restart); }

    // ---- fields of the window ----
    LessonTable lessonTable;
    LessonRecord recordBuffer;    // the record read last from the database
    std::int16_t CurrentSlot = 0;
    std::int16_t FirstFreeSlot = 0;
    float FullScreenOn = 0;
    std::int16_t PlayOn = 0;
    std::int16_t GuardTicks = 0;

    // ---- controls, named as in the layout tables ----
    // Button row: hot spots and their pictures.
    WindowLabel *Label4, *Label5, *Label6, *Label2, *Rewind, *Forward, *pause, *Pauseoff, *PauseNot,
        *SlowMotion, *Slowoff, *stop, *Videomute, *videomuteoff, *Videoauto, *Videoautoff, *Arepeat,
        *Arepeatoff, *FullScreenLabel, *Label8, *Helptext, *Label7;
    WindowPicture *Label4image, *Label5image, *Label6image, *Label2image, *Rewindimage, *Forwardimage,
        *Pauseimage, *Pauseoffimage, *PauseNotimage, *Slowmotionimage, *Slowoffimage, *Stopimage,
        *VideomuteImage, *videomuteoffimage, *Videoautoimage, *videoautoffimage, *Arepeatimage,
        *Arepeatoffimage, *FullScreen, *FullScreenNot, *Label8image, *HelpTextimage, *Label7image;
    // Full-screen offer.
    WindowLabel* FullScreenEsc;
    WindowPicture* FullScreenImage;
    // Video area.
    VideoComponent* MediaPlayer1;
    WindowPicture *Image1, *Image3;
    WindowLabel *datafull, *WordNo, *Wordel, *Wordelyes, *Wordelno;
    // Lesson panel.
    WindowPicture* Image2;
    WindowLabel *Label1, *Label3, *Label11;
    LessonListBox* List1;
    QPlainTextEdit* Text3;
    QPushButton *Command1, *Command2;
    // Timers.
    QTimer *Timer1, *Timer4;

    // ---- load, list position, guard ----
    void LoadLessonWindow();
    void RestoreListPosition();
    void Timer1_Timer();
    void datafull_Click();

    // ---- selection and display ----
    void List1_Click();
    void List1_KeyPress(int keyAscii);
    void pics();
    void Label5_Click();
    void Label6_Click();
    void PlayWindowed();
    void PlayFullScreen();

    // ---- sort, deletion, notes ----
    void Label8_Click();
    void Label7_Click();
    void Wordelyes_Click();
    void Wordelno_Click();
    void WordNo_Click();
    // Sorts and reloads after a deletion; returns the sort's failure, before
    // anything of the window has changed.
    FileResult DeleteFile();
    void Helptext_Click();
    void Command1_Click();
    void Command2_Click();

    // ---- playback, repeat modes, media events, unload (lesson_window_playback.cpp) ----
    void Label2_Click();
    void stop_Click();
    void pause_Click();
    void Pauseoff_Click();
    void Rewind_Click();
    void Forward_Click();
    void Videomute_Click();
    void videomuteoff_Click();
    void SlowMotion_Click();
    void Slowoff_Click();
    void FullScreenLabel_Click();
    void FullScreenEsc_Click();
    void Videoauto_Click();
    void Videoautoff_Click();
    void Arepeat_Click();
    void Arepeatoff_Click();
    void Label4_Click();
    void Timer4_Timer();
    void MediaPlayer1_EndOfStream(int result);
    void MediaPlayer1_PlayStateChange(int oldState, int newState);
    void Repoff();
    void Form_Unload();
    // A lesson whose video cannot be loaded, in rotate-all: its picture shows
    // for brokenLessonMs, then the rotation goes on as at the video's end.
    void passOverBrokenLesson();
    static constexpr int brokenLessonMs = 2000;

    // ---- shared steps ----
    void withdrawFullScreenOffer();  // hide FullScreenEsc and FullScreenImage
    void closeNotesEditor();         // empty and hide Text3, hide Save and Cancel, show the notes and sort buttons
    void hideDeletionPrompt();       // hide Wordel, Wordelyes, Wordelno and WordNo
    void unloadVideo();              // releaseVideo, then the container hidden
    void releaseVideo();             // file "", close, the component's unload features (featuresOffAtUnload) off
    void showSelectedLesson();       // pics without showing Image2: the selected lesson's code, description and picture

    // The mode indicators are the faces shown.
    bool rotateAllOn() const;
    bool repeatOneOn() const;
    bool slowMotionShown() const;

    // ---- adding lessons (lesson_window_add.cpp) ----
    void List1_ContextMenu(const QPoint& place);
    void AddLessons_Click();
    // Stops playback, then shows the add dialog for each file in turn until
    // one is cancelled; when a lesson went in, reloads the window and selects
    // the last one added.
    void addLessonFiles(const QStringList& videos);
    bool addingLessons() const;
    // The file dialog of "Add lessons…" and the steps of the add dialogs;
    // tests put their own in place.
    void setChooseLessonFiles(std::function<QStringList()> choose) { chooseLessonFiles_ = std::move(choose); }
    void setLessonAddSteps(LessonAddSteps steps);

    // ---- lesson packs (lesson_window_packs.cpp) ----
    // The files of "Add lessons…" or a drop: packs are imported, then videos added.
    void addLessonsAndPacks(const QStringList& files);
    // Stops playback, imports each pack with a report of its lessons; when a
    // lesson went in, reloads the window and selects the first one added.
    void importLessonPacks(const QStringList& packs);
    void ShareLessons_Click();
    void setLessonPackSteps(LessonPackSteps steps);

    // ---- following the library (lesson_window_follow.cpp) ----
    // Whether a change of wd.ddt by another writer may reload the list now:
    // not while a video is loaded, a mode runs, the notes editor, the
    // deletion prompt or a dialog is open, nor while lessons are being added.
    bool mayFollowLibraryNow() const;
    // The reload after another writer: LoadLessonWindow, and the lesson that
    // was current selected again when it is still there.
    void followLibrary();
    LibraryFollower* libraryFollower() const { return libraryFollower_; }

    // The code in the lesson table at CurrentSlot; nothing when CurrentSlot is
    // outside 1 to 999.
    std::optional<std::string> currentCode() const;

    // ---- keys (lesson_window_keys.cpp) ----
    // Runs the window's handler of a key; false for a key the window leaves
    // to its controls (the list's keys, typing in the notes editor).
    bool windowKey(int key, Qt::KeyboardModifiers modifiers);
    void spaceKey();  // the face shown at the pause place, or play once when no video is loaded
    void slowKey();   // the face shown at the slow-motion place
    void showKeySheet();
    KeySheet* keySheet = nullptr;

    // ---- practice tools (lesson_window_practice.cpp) ----
    // The current lesson's tools as they are kept in its practice file.
    const PracticeSettings& practice() const { return practiceSession_.settings(); }
    void toggleMirror();
    void stepPracticeSpeed(int steps);  // along practiceSpeeds, held at both ends
    void setPracticeSpeed(double speed);
    void loopKey();                     // A here, then B here (the loop starts at A), then loop off
    bool loopStartMarked() const { return practiceSession_.loopStartUnits().has_value(); }
    void stepOneFrame(int direction);   // pauses, then one frame back (-1) or forward (+1)
    void resumeWhereLeft();             // the video at the place the lesson was left
    // Keeps where the current lesson's video is, before it is stopped or left.
    void rememberWhereLeft();
    // The right-click menu of the video area, filled with the tools.
    void fillPracticeMenu(QMenu& menu);
    void fillCountsMenu(QMenu& menu);
    QString practiceBadgeText() const;
    CornerBadge* practiceBadge = nullptr;
    // The video area: where the video, the pictures over it, the badge and the key sheet lie.
    QRect videoArea() const;
    // A short message in the badge for a moment, then the tools again.
    void flashBadge(const QString& message);
    static constexpr int badgeMessageMs = 2500;

    // ---- counts (lesson_window_counts.cpp) ----
    void countsKey();                 // K: the count over the video on / off
    void tapKey();                    // T: a tap along the music
    void tapAt(double clockSeconds);  // ... at a time of a steady clock
    void setCountsPerCycle(int counts);
    void countTwiceAsFast();
    void countHalfAsFast();
    void oneBeatEarlier();
    void oneBeatLater();
    void findBeatAgain();
    void toggleCountIn();
    const LessonCounts& lessonCounts() const { return lessonCounts_; }
    bool findingBeat() const { return !findingCode_.empty(); }
    // True while the counts leading into a play are shown and heard.
    bool countingIn() const { return countingIn_; }
    // What sounds a count-in: `start` plays its clicks (the first stressed)
    // and returns the seconds until the first one sounds, `stop` ends them
    // early; tests put their own in place of the clicks played through the
    // sound output.
    struct CountInSound {
        std::function<double(int clicks, double beatSeconds)> start;
        std::function<void()> stop;
    };
    void setCountInSound(CountInSound sound) { countInSound_ = std::move(sound); }
    CountDisplay* countDisplay = nullptr;
    QTimer* countInTimer = nullptr;      // each count shown
    QTimer* countInPlayTimer = nullptr;  // the play after the last

    // ---- takes (lesson_window_takes.cpp) ----
    void takeViewKey();                 // Y: the lesson alone, side by side, ghost, alone again
    void setTakeView(TakeView view);
    void shiftTake(int frames);         // < (-1) and > (+1): kept in the alignment file
    void pickTake(int number);          // the take shown, of several
    void removeShownTake();
    void CompareWithTake_Click();       // the menu's "Compare with my take…"
    void addTakeFile(const QString& video);  // added and lined up on a thread of its own
    bool addingTake() const { return !addingTakeCode_.empty(); }
    const std::vector<LessonTake>& lessonTakes() const { return takes_; }
    const LessonTake* shownTake() const;
    void fillTakesMenu(QMenu& menu);
    QString takeBadgeText() const;
    // The file dialog of "Compare with my take…" and the take's engine;
    // tests put their own in place.
    void setChooseTakeFile(std::function<QString()> choose) { chooseTakeFile_ = std::move(choose); }
    void setTakeMaker(std::function<std::unique_ptr<TakeVideo>()> maker) { takeMaker_ = std::move(maker); }
    TakeStage* takeStage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Unloads the window and ends the close handling.
    void closeStep() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void bindControls();
    void nameForScreenReaders();
    void connectHandlers();
    // Wires the playback buttons, Timer4 and the media events; in lesson_window_playback.cpp.
    void connectPlaybackHandlers();
    // Wires the list's menu and the drops; in lesson_window_add.cpp.
    void connectAddHandlers();
    // The lesson videos of a drop at a place of the client area: none
    // unless the place lies on the list or the video area.
    QStringList droppedLessonVideos(const QMimeData* data, const QPoint& place) const;
    bool acceptsDropAt(const QPoint& place) const;
    void selectLesson(const QString& code, bool takeFocus = true);
    // Made with the window; LoadLessonWindow tells it each read of the library.
    void createLibraryFollower();

    // Reads record CurrentSlot into the record buffer and trims its code; a
    // record that cannot be read leaves the buffer as it was.
    void readCurrentRecord();
    // Loads the lesson's picture into Image1 and then Image2; a picture that
    // cannot be loaded leaves both as they were.
    void loadLessonPicture(const std::string& code);
    void setCodeCaption(const std::string& code);
    void setSlotFromSelection();

    // Practice tools: made with the window; the lesson's tools read when it
    // becomes current, given to each video loaded, the place left kept.
    void createPracticeTools();
    void restorePractice();
    void armPractice();
    void showPracticeBadge();
    // Takes: made with the practice tools; the lesson's takes read with its
    // tools; shown once its video is loaded; the take follows the video.
    void createTakeTools();
    void openTakes();
    void showTake();
    void takesFollow();
    void takesSection();
    QString takePath() const;
    void takeAdded(const std::string& code, const TakeAdding& adding);
    // Counts: made with the practice tools; the lesson's grid read with its
    // tools; the display follows the position shown.
    void createCountTools();
    void showCounts();
    void countsFollow(double units);
    void findBeat(bool again);
    void beatFound(const std::string& code, int handChangesAtStart, const BeatFinding& finding);
    void correctCounts(bool changed, const QString& news);
    // Snaps a loop point to the counts while they are on (see loopKey).
    std::optional<double> loopPointInCounts(std::optional<double> unitsShown) const;
    // Starts the count-in before a play; false when there is none to give
    // (counts or count-in off, no grid, no video) and the play goes on at once.
    bool startCountIn();
    void countInTick();
    void countInPlay();
    // Ends a count-in without playing; false when none runs.
    bool cancelCountIn();

    const BuildProfile& profile_;
    std::unique_ptr<WindowControls> controls_;
    std::function<void()> restartProgram_;
    bool loaded_ = false;
    int brokenLessonsPassed_ = 0;  // tells the latest pass-over from earlier ones
    PracticeSession practiceSession_;  // the current lesson's tools
    LessonCounts lessonCounts_;        // the current lesson's beat grid
    std::string findingCode_;          // the lesson whose beat is being found; "" while none is
    bool countingIn_ = false;
    std::vector<int> countInCounts_;
    std::size_t countInNext_ = 0;
    double lastCountUnits_ = 0;        // the position shown last, to tell a loop's turn
    CountInSound countInSound_;
    std::vector<LessonTake> takes_;    // the current lesson's, ascending by number
    std::string addingTakeCode_;       // the lesson a take is being added to; "" while none is
    std::function<std::unique_ptr<TakeVideo>()> takeMaker_;
    std::function<QString()> chooseTakeFile_;
    std::function<QStringList()> chooseLessonFiles_;
    std::unique_ptr<LessonAddSteps> lessonAddSteps_;
    std::unique_ptr<LessonPackSteps> lessonPackSteps_;
    LibraryFollower* libraryFollower_ = nullptr;
    bool addingLessons_ = false;
    LessonWindowRemote* remote_ = nullptr;  // a child: the window's face for the desktop
};

// Shows a control when `on`, hides it otherwise.
void showControl(QWidget* control, bool on);
// True when the control itself is set visible, whether or not its window shows.
bool isShown(const QWidget* control);

}  // namespace kelvo
