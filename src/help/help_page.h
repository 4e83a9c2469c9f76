#pragma once
// The help and online page frmHelp: the documentation, five links to pages of
// the vendor's web site opened in the browser, the notice shown when the
// browser cannot be started, and the way back to the main menu.
#include <string_view>

#include <QPixmap>
#include <QWidget>

#include "ui/click_label.h"
#include "builds/build_profile.h"

namespace kelvo {

class frmHelp : public QWidget {
    Q_OBJECT

public:
    explicit frmHelp(const BuildProfile& profile, QWidget* parent = nullptr);

    void Label1_Click();
    void Read_Click();
    // A click on one of the five link labels (Label4, MemDown, viewlessons,
    // freeDown, Membership).
    void link_Click(std::string_view control);
    void nointernet_Click();
    // A typed character: Esc, and Enter where the build says so, return to
    // the main menu; every other key does nothing.
    void Form_KeyPress(int keyAscii);

    bool isClosed() const { return closed_; }

    // The controls, topmost first.
    ClickLabel* nointernet;
    ClickLabel* Label1;
    ClickLabel* Read;
    QLabel* Image1;
    QLabel* Image2;
    ClickLabel* Label4;
    ClickLabel* MemDown;
    ClickLabel* viewlessons;
    ClickLabel* freeDown;
    ClickLabel* Membership;
    ClickLabel* Label5;
    ClickLabel* Label7;
    ClickLabel* Label3;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the main menu again within the running process and closes this page.
    void returnToMainMenu();

    const BuildProfile& profile_;
    QPixmap background_;
    bool closed_ = false;
};

}  // namespace kelvo
