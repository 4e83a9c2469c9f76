// The kelvo2 column of the lesson window layout table, topmost control first.
#include "builds/layout_column.h"
#include "builds/lesson_window_rows.h"

namespace kelvo {

// Lays out the lesson window for a client area of 1268 x 971 pixels, as a single list ordered from
// the topmost control down. The button row goes through two lambdas that supply its common top and
// sizes, while panels, notices and timers use the shared row helpers directly. Several controls
// occupy one place and differ in their hidden flag, so moving a row or changing its flag alters
// what is seen and clicked at the start. The video surface and panels are larger than in the
// kelvo1 table, but the notices keep the same coordinates.
std::vector<LayoutRow> kelvo2LessonWindowLayout()
{
    using namespace rows;
    // Top edge of the button row in twips: 13680 + 885 = 14565, or 971 pixels, so the pictures end
    // exactly at the bottom of the client area given in the profile.
    constexpr int row = 13680;
    // Every hot spot of the row is 855 x 855; every picture 885 x 885 (59 x 59 pixels).
    auto spot = [](std::string_view name, int left, std::string_view tip, bool hidden = false) {
        // The constant row is read without a capture because only its value is passed on. The hot
        // spot is 57 pixels square, 2 less than its picture each way, and both start at the same
        // corner.
        return hotSpot(name, left, row, 855, 855, tip, hidden);
    };
    // Places 1 to 13 start at 240 and advance by 960, with slow motion (7920) and stop (6960)
    // exchanged. The last three break the step, at 15720, 16680 and 18000, to leave space for the
    // full-screen offer.
    auto face = [](std::string_view name, int left, bool hidden = false) {
        // The trailing 59, 59 is the artwork's pixel size and has to follow the box if that
        // changes: 885 twips / 15 = 59. The name passed here also selects the artwork.
        return facePicture(name, left, row, 885, 885, 59, 59, hidden);
    };
    // Shared by Save, Cancel and the list heading Label11; the two button lambdas reach it through
    // their reference capture.
    const LayoutFont sans975{"MS Sans Serif", 9.75, false};
    // Used by the question box Wordel and its YES and NO labels, so the three keep one size.
    const LayoutFont sans135Bold{"MS Sans Serif", 13.5, true};

    // The full-screen picture ends at 11760 + 3900 = 15660, just short of the sort button at
    // 15720, so here it leaves the last three buttons uncovered. Image1 and Image3 both lie inside
    // the video surface's area and further down the list, so the surface covers them when shown.
    // Image3 sets stretch because its artwork is 597 x 464 pixels and its box 669 x 528. Label3
    // overlaps the lower 135 twips of Label1 and wins by coming first. Text3 starts at 7080, level
    // with List1, and hides the list when shown.
    return {
        // The video surface, the text and list boxes and the push buttons lie above every label and picture.
        with(control("Command1", ControlKind::PushButton, 16800, 13800, 1095, 615),
             [&](LayoutRow& s) { s.caption = "Save"; s.font = sans975; s.hidden = true; }),
        with(control("Command2", ControlKind::PushButton, 15480, 13800, 1095, 615),
             [&](LayoutRow& s) { s.caption = "Cancel"; s.font = sans975; s.hidden = true; }),
        with(control("Text3", ControlKind::MultiLineTextBox, 14040, 7080, 5055, 6375),
             [](LayoutRow& s) { s.font = LayoutFont{"Arial", 9.75, false}; s.hidden = true; }),
        with(control("List1", ControlKind::ListBox, 14040, 7080, 5055, 6270),
             [](LayoutRow& s) {
                 // Larger than the 11.25 points of the kelvo1 table, to go with a list 5055 twips
                 // (337 pixels) wide instead of 4215.
                 s.font = LayoutFont{"Arial Narrow", 14.25, false};
                 // Black is set explicitly; an empty textColor would mean the palette's text
                 // colour.
                 s.textColor = 0x000000;
                 s.tooltip = "Click on Lesson Code to load the Lesson.";
             }),
        with(control("MediaPlayer1", ControlKind::VideoSurface, 240, 2040, 13695, 11295),
             [](LayoutRow& s) { s.hidden = true; s.enabled = false; }),

        // Places 1 to 4 and 9: picture above hot spot; places 5 and 6 the other way round.
        face("Label4image", 240),
        spot("Label4", 240, "Exit to main menu"),
        face("Label5image", 1200),
        spot("Label5", 1200, "Load previous lesson"),
        face("Label6image", 2160),
        spot("Label6", 2160, "Load next lesson"),
        face("Label2image", 3120),
        spot("Label2", 3120, "Play video for current lesson once"),
        spot("Rewind", 4080, "Rewind video a little"),
        face("Rewindimage", 4080),
        spot("Forward", 5040, "Fast Forward video a little"),
        face("Forwardimage", 5040),
        // Place 7: the alternative faces lie above the normal one.
        spot("PauseNot", 6000, "Pause Not Available for slow motion", true),
        face("PauseNotimage", 6000, true),
        spot("Pauseoff", 6000, "Continue playing video lesson", true),
        face("Pauseoffimage", 6000, true),
        face("Pauseimage", 6000),
        spot("pause", 6000, "Pause video lesson"),
        // Place 8: slow motion.
        face("Slowoffimage", 7920, true),
        face("Slowmotionimage", 7920),
        spot("Slowoff", 7920, "Return to Normal Speed.", true),
        spot("SlowMotion", 7920, "Play Lesson in Slow Motion (NO Sound)."),
        // Place 9: stop, left of slow motion in this build.
        face("Stopimage", 6960),
        spot("stop", 6960, "Stop Playing video"),
        // Place 10: mute.
        face("videomuteoffimage", 8880, true),
        face("VideomuteImage", 8880),
        spot("videomuteoff", 8880, "Turn on the video sound track", true),
        spot("Videomute", 8880, "Mute the video sound track"),
        // Place 11: repeat one lesson.
        face("videoautoffimage", 9840, true),
        face("Videoautoimage", 9840),
        spot("Videoautoff", 9840, "Exit Rotate", true),
        spot("Videoauto", 9840, "Auto rotate one lesson."),
        // Place 12: rotate all lessons.
        face("Arepeatoffimage", 10800, true),
        face("Arepeatimage", 10800),
        spot("Arepeatoff", 10800, "Exit Rotate", true),
        spot("Arepeat", 10800, "Rotate all lessons", true),
        // Places 13 to 16 with the full-screen offer.
        face("FullScreenNot", 11760, true),
        facePicture("FullScreenImage", 11760, 13680, 3900, 900, 260, 60, true),
        hotSpot("FullScreenEsc", 11760, 13680, 3735, 855, "", true),
        spot("FullScreenLabel", 11760, "Play Video Full Screen. Press Esc Key to Exit."),
        face("HelpTextimage", 16680),
        face("Label8image", 15720),
        face("Label7image", 18000),
        face("FullScreen", 11760),
        spot("Label7", 18000, "Delete current lesson"),
        spot("Helptext", 16680, "Your own notes for current lesson"),
        spot("Label8", 15720, "Sort lessons by Levels "),

        // The lesson panel: the code label above the description label.
        notice("Label3", 14040, 6000, 5055, 705, "", LayoutFont{"Arial", 14.25, false}, 0xFFFFFF, true, false),
        notice("Label1", 14040, 5520, 5055, 615, "", LayoutFont{"Arial", 14.25, true}, 0xFFFFFF, true, false),
        with(control("Image2", ControlKind::Picture, 14040, 2040, 5055, 3975),
             [](LayoutRow& s) { s.border = true; s.stretch = true; }),
        notice("Label11", 14040, 6720, 5055, 375, " Lessons Code               Short Description", sans975, 0xFFC080, true, false),

        // The video area and its notices.
        with(control("Image3", ControlKind::Picture, 2520, 4080, 10035, 7920),
             [](LayoutRow& s) { s.image = "Image3"; s.imageWidth = 597; s.imageHeight = 464; s.stretch = true; s.hidden = true; }),
        notice("datafull", 1920, 4800, 7215, 1935,
               "      Data base is full!!                 Please Delete some Lessons          Click Here to Continue.",
               LayoutFont{"MS Sans Serif", 24, true}, 0xFF0000, false, true),
        notice("WordNo", 2760, 5880, 5655, 1095, "Sorry this Page is not allowed to be deleted.",
               LayoutFont{"MS Sans Serif", 18, false}, 0xFFFF00, true, true),
        with(notice("Wordelno", 6120, 6000, 735, 435, "NO", sans135Bold, 0x000000, true, true),
             [](LayoutRow& s) { s.textColor = 0xFFFF00; s.autoSize = true; }),
        with(notice("Wordelyes", 4440, 6000, 720, 435, "YES", sans135Bold, 0x000000, true, true),
             [](LayoutRow& s) { s.textColor = 0xFFFF00; s.autoSize = true; }),
        with(notice("Wordel", 3480, 5400, 4215, 1335, "", sans135Bold, 0xFF0000, true, true),
             [](LayoutRow& s) { s.textColor = 0x404040; }),
        with(control("Image1", ControlKind::Picture, 1800, 3600, 10560, 8595),
             [](LayoutRow& s) { s.border = true; s.stretch = true; }),

        timer("Timer1", 50, false),
        timer("Timer4", 50, false),
    };
}

}  // namespace kelvo
