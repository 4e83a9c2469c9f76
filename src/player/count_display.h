#pragma once
// The dance count over the lesson's picture: the count shown, large, in the
// picture's top-left corner (the practice badge has the top-right one), the
// 1 bigger and in another colour; a line of text instead while there is no
// count to show ("Finding the beat…"); and, during a count-in, the counts
// leading in, larger still in the middle of the picture. It hangs on the
// video's overlay, so it shows over the picture in the window and in full
// screen alike and is never mirrored, lays itself out by the overlay's size,
// and never takes a click. It keeps no clock: it shows what it is told.
#include <QString>
#include <QWidget>

namespace kelvo {

class CountDisplay final : public QWidget {
    Q_OBJECT

public:
    explicit CountDisplay(QWidget* overlay);

    enum class Shows { nothing, count, message, countIn };
    Shows shows() const { return shows_; }
    // What it shows as text: "5", "Finding the beat…"; "" while nothing.
    const QString& text() const { return text_; }
    // True while it shows a count 1 (stressed).
    bool stressed() const { return stressed_; }

    void showCount(int count);
    void showMessage(const QString& message);
    void showCountIn(int count, bool first);
    void showNothing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set(Shows shows, const QString& text, bool stressed);
    void place();
    QFont fontFor(Shows shows, bool stressed) const;

    Shows shows_ = Shows::nothing;
    QString text_;
    bool stressed_ = false;
};

}  // namespace kelvo
