#pragma once
// The help and online page frmHelp: the documentation, five links to pages of
// the vendor's web site opened in the browser, the notice shown when the
// browser cannot be started, and the way back to the main menu.
#include <string_view>

#include "ui/fixed_window.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "builds/build_profile.h"

namespace kelvo {

class frmHelp : public FixedWindow {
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
    void Form_KeyPress(int keyAscii) override;

    // The controls, topmost first.
    WindowLabel* nointernet;
    WindowLabel* Label1;
    WindowLabel* Read;
    WindowPicture* Image1;
    WindowPicture* Image2;
    WindowLabel* Label4;
    WindowLabel* MemDown;
    WindowLabel* viewlessons;
    WindowLabel* freeDown;
    WindowLabel* Membership;
    WindowLabel* Label5;
    WindowLabel* Label7;
    WindowLabel* Label3;

protected:
    // The end of the close handling (finishCloseHandling).
    void closeStep() override;

private:
    // Shows the main menu again within the running process and closes this page.
    void returnToMainMenu();

    const BuildProfile& profile_;
};

}  // namespace kelvo
