#pragma once
// The lesson list List1: a list box of text entries that expands TAB
// characters, with a selected index from -1 (nothing selected) to
// count - 1. Every change of the selected index, by the mouse, by the list's
// own keys or from code, raises selectionChanged at once, inside the step
// that changed it, exactly once per change. An index outside -1 .. count - 1
// is refused and changes nothing. Emptying the list clears the selection
// without raising it. Enter raises enterPressed; every other key is the list's.
// While the list holds no entry its area may show a short hint instead of a
// blank box. Screen readers read each entry as a person says the lesson
// ("B-2m, Box step, leader's part"), not as its padded line.
#include <QListWidget>

#include "builds/layout_row.h"

namespace kelvo {

// The words for an entry of the list: its code field (the first 12
// characters) and the description after the TABs and "- ", each with its
// padding and runs of blanks taken out, joined by a comma; the code alone
// when the description is blank.
QString spokenListEntry(const QString& entry);

class LessonListBox : public QListWidget {
    Q_OBJECT

public:
    LessonListBox(const LayoutRow& controlRow, QWidget* parent);

    int listIndex() const { return index_; }
    // Sets the selected index; false when the index lies outside the list.
    bool setListIndex(int index);
    void clearList();
    void addEntries(const QStringList& entries);
    int listCount() const { return count(); }
    // The text the empty list shows; "" shows nothing.
    void setEmptyHint(const QString& hint);
    const QString& emptyHint() const { return emptyHint_; }

signals:
    void selectionChanged();
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onCurrentRowChanged(int row);
    void showIndex(int index);

    int index_ = -1;
    bool quiet_ = false;  // a change made here that must not count as one
    QString emptyHint_;
};

}  // namespace kelvo
