#pragma once
// The dialog the lesson window shows for each video file the user adds: the
// picture the lesson will have, the code and the description (filled in from
// the file name where they fit the rules), Add, Skip and Cancel. A refusal
// shows its reason on the dialog's reason line and the dialog stays open for
// another try. A copy of a file over copyProgressThreshold shows a progress
// bar with a button that stops it; a stopped copy leaves nothing behind.
// Usable by keys alone: Tab goes code, description, Add, Skip, Cancel; Enter
// adds; Esc cancels (or stops a copy under way).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "intake/lesson_intake.h"
#include "intake/video_inspection.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kelvo {

// What the dialog asks of the library. The window uses the library's own
// steps; widget tests put steps of their own in where they steer an event.
struct LessonAddSteps {
    std::function<VideoInspection(const QString& video)> inspect;
    std::function<std::vector<std::string>()> existingCodes;
    std::function<IntakeResult(const LessonToAdd&, const CopyProgress&)> add;

    static LessonAddSteps library();
};

class LessonAddDialog : public QDialog {
    Q_OBJECT

public:
    enum class Outcome { Open, Added, Skipped, Cancelled };

    // Files larger than this show the copy's progress.
    static constexpr std::uint64_t copyProgressThreshold = 50ull * 1000 * 1000;

    // fileNumber of fileCount: where this file stands among those chosen together.
    LessonAddDialog(const QString& video, int fileNumber, int fileCount, LessonAddSteps steps,
                    QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    const QString& video() const { return video_; }
    // The code of the lesson added; empty unless the outcome is Added.
    const QString& addedCode() const { return addedCode_; }
    bool copying() const { return copying_; }

    // The controls, by role.
    QLabel* pictureView() const { return picture_; }
    QLineEdit* codeEdit() const { return code_; }
    QLineEdit* descriptionEdit() const { return description_; }
    QLabel* reasonLine() const { return reason_; }
    QProgressBar* copyProgress() const { return progress_; }
    QPushButton* stopCopyButton() const { return stopCopy_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void addLesson();
    void skipLesson();
    void reject() override;  // Cancel, Esc and the close box

private:
    void buildControls(int fileNumber, int fileCount);
    // A text field with its caption (whose mnemonic focuses it) as a row of the form.
    QLineEdit* addField(QFormLayout& fields, const QString& name, const QString& caption, int maxLength,
                        const QString& accessibleName, const QString& rule);
    void showRefusal(const std::string& reason);
    void setEditing(bool on);
    bool copyProgressed(std::uint64_t copied, std::uint64_t total);
    void finish(Outcome outcome);

    QString video_;
    LessonAddSteps steps_;
    Outcome outcome_ = Outcome::Open;
    QString addedCode_;
    bool videoRefused_ = false;
    bool copying_ = false;
    bool stopRequested_ = false;
    std::int64_t lastEventsRun_ = 0;

    QLabel* picture_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* reason_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stopCopy_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kelvo
