#pragma once
// A label that takes clicks: a press and a release of the left button over
// it make one click, as a hot spot or a link label of the windows needs.
#include <QLabel>

namespace kelvo {

class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace kelvo
