#pragma once
// The frame every window of the program shares: the caption, the program's
// icon, the build's fixed client area, a minimise and a close box but no
// maximise box, a white ground, centred on the primary screen; the build's
// background picture drawn from the client area's top-left corner and cut off
// at its edges; typed characters for a window that takes the keyboard; and
// the close handling. Each window adds its own rules through Form_KeyPress
// and closeStep.
#include <string_view>

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace kelvo {

struct BuildProfile;

class FixedWindow : public QWidget {
    Q_OBJECT

public:
    struct Frame {
        QString name;                 // object name and window role: "frmMain", "frmHelp", "frmSpell"
        std::string_view background;  // artwork of the background without the build's name; empty: none
        bool typedKeys = false;       // the window takes every key typed while it is active
    };

    FixedWindow(const BuildProfile& profile, const Frame& frame, QWidget* parent);

    // True once the window has accepted being closed.
    bool isClosed() const { return closed_; }

protected:
    // A typed character (a key whose text is one character) of a window that
    // takes typed keys; nothing by default.
    virtual void Form_KeyPress(int keyAscii);
    // What the window does right after it accepted being closed; nothing by default.
    virtual void closeStep();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPixmap background_;
    bool typedKeys_ = false;
    bool closed_ = false;
};

}  // namespace kelvo
