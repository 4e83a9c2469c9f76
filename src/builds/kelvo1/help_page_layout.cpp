// The kelvo1 column of the help page layout table, topmost control first.
#include "builds/layout_column.h"
#include "builds/placed_control.h"

namespace kelvo {

// Builds the rows of the help page from fixed places in twips: each control is a local row started
// by placedControl, given its looks, then copied into the returned vector. Position in that vector
// is the stacking order, so a hot spot has to come before the picture it covers. Nothing is cached
// here, so each call makes a new table. The texts are string literals, which the string_view
// fields can point to for the whole run.
std::vector<LayoutRow> kelvo1HelpPageLayout()
{
    // Shown when a link's browser cannot be started; a click hides it.
    LayoutRow nointernet = placedControl("nointernet", ControlKind::Label, 5400, 5880, 3495, 735);
    nointernet.caption = " Sorry unable to connect to the      internet. Click here to continue.";
    nointernet.font = LayoutFont{"MS Sans Serif", 12, false};
    nointernet.textColor = 0xFFFFFF;
    nointernet.backColor = 0xFF0000;
    nointernet.border = true;
    // The caption holds no newline; wrapping at 3495 twips (233 pixels) and the run of blanks
    // before "internet" divide it into lines.
    nointernet.wordWrap = true;
    nointernet.hidden = true;
    // The two picture buttons: a hot spot over a picture that never takes the pointer.
    LayoutRow Label1 = placedControl("Label1", ControlKind::Label, 2760, 8160, 855, 855);
    Label1.tooltip = "Return to Main Menu";
    LayoutRow Read = placedControl("Read", ControlKind::Label, 8280, 8160, 855, 855);
    Read.tooltip = "Read Documentation";
    LayoutRow Image1 = placedControl("Image1", ControlKind::Picture, 2760, 8160, 930, 930);
    // Disabled, so the pointer goes to Label1. The picture is 930 twips (62 pixels) against the
    // hot spot's 855 (57), so a 5-pixel strip at its right and bottom edges lies outside the
    // clickable area.
    Image1.enabled = false;
    // imageWidth and imageHeight are not set here; at 0 they mean the artwork takes the size of
    // the box, 62 x 62 pixels.
    Image1.image = "Image1";
    LayoutRow Image2 = placedControl("Image2", ControlKind::Picture, 8280, 8160, 930, 930);
    Image2.enabled = false;
    Image2.image = "Image2";
    // The web links.
    LayoutRow Label4 = placedControl("Label4", ControlKind::Label, 2880, 7200, 1335, 615);
    // LayoutRow has no alignment field, so blanks indent the words and help push the second one
    // onto the next line. A change of font or width needs the blanks counted again.
    Label4.caption = "      Purchase         Membership";
    Label4.tooltip = "Purchase Membership Online";
    Label4.font = LayoutFont{"Arial", 8.25, true};
    Label4.backColor = 0xC0FFC0;
    Label4.border = true;
    Label4.wordWrap = true;
    LayoutRow MemDown = placedControl("MemDown", ControlKind::Label, 4320, 7200, 1695, 615);
    MemDown.caption = "          Download          Members Lessons";
    MemDown.tooltip = "Members Online Login to download Lessons";
    MemDown.font = LayoutFont{"Arial", 8.25, true};
    MemDown.backColor = 0xFFC0C0;
    MemDown.border = true;
    MemDown.wordWrap = true;
    LayoutRow viewlessons = placedControl("viewlessons", ControlKind::Label, 6120, 7200, 1455, 615);
    viewlessons.caption = "  View Lessons      for Members ";
    viewlessons.tooltip = "View Lessons available to Members";
    viewlessons.font = LayoutFont{"Arial", 8.25, true};
    viewlessons.backColor = 0xC0FFFF;
    viewlessons.border = true;
    viewlessons.wordWrap = true;
    LayoutRow freeDown = placedControl("freeDown", ControlKind::Label, 7680, 7200, 1335, 615);
    freeDown.caption = "     Download        Free Lessons";
    freeDown.tooltip = "Download FREE Lessons";
    freeDown.font = LayoutFont{"Arial", 8.25, true};
    freeDown.backColor = 0xE0E0E0;
    freeDown.border = true;
    freeDown.wordWrap = true;
    LayoutRow Membership = placedControl("Membership", ControlKind::Label, 4560, 8280, 2895, 615);
    // The caption's 9 trailing blanks push siteHost onto the second line.
    Membership.caption = "  Tarvello Internet Site         ";
    // The trailing blank separates the sentence from the host name that appendSiteHost adds to the
    // tooltip as well.
    Membership.tooltip = "Visit our internet site. ";
    Membership.font = LayoutFont{"Arial", 12, true};
    Membership.backColor = 0xFFC080;
    Membership.border = true;
    Membership.wordWrap = true;
    Membership.appendSiteHost = true;
    // The headings and the note over the links.
    LayoutRow Label5 = placedControl("Label5", ControlKind::Label, 3360, 1680, 8175, 495);
    Label5.caption = "    Download Level A Lessons for FREE";
    Label5.font = LayoutFont{"Arial", 20.25, false};
    Label5.textColor = 0xFF0000;
    Label5.backColor = 0xFFFFFF;
    Label5.border = false;
    Label5.wordWrap = true;
    LayoutRow Label7 = placedControl("Label7", ControlKind::Label, 3360, 2520, 8175, 375);
    Label7.caption = "    Purchase a Tarvello Membership for more Lessons";
    Label7.font = LayoutFont{"Arial", 15.75, false};
    Label7.textColor = 0x400000;
    Label7.backColor = 0xFFFFFF;
    Label7.border = false;
    Label7.wordWrap = true;
    LayoutRow Label3 = placedControl("Label3", ControlKind::Label, 2880, 6720, 6135, 375);
    // The label runs from 2880 to 9015, exactly the span of the four link buttons below it (7680 +
    // 1335 = 9015), and ends 105 twips above them, the same gap as between the buttons.
    Label3.caption = "                              Option Buttons Below require the internet";
    Label3.font = LayoutFont{"Arial", 9, false};
    Label3.textColor = 0x800000;
    Label3.backColor = 0xFFFF80;
    Label3.border = true;
    Label3.wordWrap = true;

    // A row left out of this list never reaches the window. Label1 stands before Image1 and Read
    // before Image2; no other rows overlap, so their order does not change the look.
    return {nointernet, Label1, Read, Image1, Image2, Label4, MemDown, viewlessons, freeDown, Membership, Label5, Label7, Label3};
}

}  // namespace kelvo
