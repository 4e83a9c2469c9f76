#pragma once
// A sheet listing a window's keys, laid over an area of the window. It
// closes at the next key press or mouse press anywhere in the program; that
// key is spent on closing it, a click elsewhere still reaches its target.
#include <QFrame>
#include <QRect>
#include <utility>
#include <vector>

namespace kelvo {

class KeySheet : public QFrame {
    Q_OBJECT

public:
    // Rows of (key, what it does), shown in this order.
    using Rows = std::vector<std::pair<QString, QString>>;

    KeySheet(const QString& name, const Rows& rows, QWidget* window);

    // Shows the sheet over the area (the window's pixels).
    void open(const QRect& area);
    bool isOpen() const { return !isHidden(); }
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelvo
