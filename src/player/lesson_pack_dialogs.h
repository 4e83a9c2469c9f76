#pragma once
// The dialogs of lesson packs in the lesson window: the report of an import
// (one line per lesson of the pack: added, or refused with the reason; or
// the reason the whole pack was refused) and "Share lessons…" (a checklist
// of the lessons, whether the practice tools and takes go with them). What
// they ask of the library is in LessonPackSteps, which widget tests replace
// where they steer an event.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "intake/lesson_pack.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kelvo {

struct LessonPackSteps {
    std::function<ImportReport(const QString& pack, const CopyProgress& progress)> importPack;
    std::function<IntakeResult(const std::vector<QString>& codes, const QString& pack, bool withPracticeFiles)>
        exportLessons;
    // Where "Share lessons…" writes its pack; empty: the user cancelled.
    std::function<QString(QWidget* parent, const QString& suggestedName)> choosePackFile;

    static LessonPackSteps library();
};

// Packs larger than this show the import's progress with a button that stops it.
constexpr std::uint64_t packProgressThreshold = 50ull * 1000 * 1000;

// True for a file the window takes as a lesson pack (".kelvo", any case).
bool isLessonPackFile(const QString& path);

class LessonPackReportDialog : public QDialog {
    Q_OBJECT

public:
    LessonPackReportDialog(const QString& pack, const ImportReport& report, QWidget* parent = nullptr);

    // One line per lesson, in the pack's order; empty when the pack was refused whole.
    QListWidget* lessonLines() const { return lines_; }
    // What happened to the pack as a whole.
    QLabel* summaryLine() const { return summary_; }
    QPushButton* closeButton() const { return close_; }

private:
    QListWidget* lines_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* close_ = nullptr;
};

struct ShareableLesson {
    QString code;
    QString description;
};

class LessonShareDialog : public QDialog {
    Q_OBJECT

public:
    // The lessons in list order; the one with currentCode starts ticked.
    LessonShareDialog(const std::vector<ShareableLesson>& lessons, const QString& currentCode,
                      QWidget* parent = nullptr);

    // The codes ticked, in list order.
    std::vector<QString> chosenCodes() const;
    bool withPracticeFiles() const;

    QListWidget* lessonChecklist() const { return list_; }
    QCheckBox* practiceFilesBox() const { return practice_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void updateSaveButton();

    QListWidget* list_ = nullptr;
    QCheckBox* practice_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kelvo
