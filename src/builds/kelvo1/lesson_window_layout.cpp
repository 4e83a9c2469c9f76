// The kelvo1 column of the lesson window layout table, topmost control first.
#include "builds/layout_column.h"
#include "builds/lesson_window_rows.h"

namespace kelvo {

// Builds the lesson window's table as one braced list, topmost control first, for a client area of
// 1019 x 739 pixels. Two local lambdas fix the top and size of the button row, so its entries give
// little more than a name and a left edge; the other rows come from the shared helpers, with later
// changes applied through with(). Controls for alternative states share one place and start
// hidden, which makes both the list order and the hidden flags part of the behaviour. Names must
// stay unique enough to find a row by, and picture names double as artwork names.
std::vector<LayoutRow> kelvo1LessonWindowLayout()
{
    using namespace rows;
    // Top edge of the button row in twips. With pictures 885 high the row ends at 10200 + 885 =
    // 11085, or 739 pixels, the full client height in this build's profile.
    constexpr int row = 10200;
    // Every hot spot of the row is 855 x 855; every picture 885 x 885 (59 x 59 pixels).
    auto spot = [](std::string_view name, int left, std::string_view tip, bool hidden = false) {
        // row needs no capture: it is a constexpr int passed by value, so the lambda uses it as a
        // constant. Making it a run-time variable would require a capture here and in face.
        return hotSpot(name, left, row, 855, 855, tip, hidden);
    };
    // Lefts advance by 960 twips (64 pixels), leaving 75 between pictures. Place n is at (n - 1) *
    // 960, except that 8 and 9 are swapped: slow motion is at 7680 and stop at 6720.
    auto face = [](std::string_view name, int left, bool hidden = false) {
        // 885 / 15 = 59, so box and artwork match and no scaling is needed. facePicture also uses
        // the name as the image's resource name, so renaming a face changes the artwork it asks
        // for.
        return facePicture(name, left, row, 885, 885, 59, 59, hidden);
    };
    // Not constexpr, so the lambdas for Save and Cancel capture it by reference; that is sound
    // because with() runs them at once.
    const LayoutFont sans975{"MS Sans Serif", 9.75, false};
    const LayoutFont sans135Bold{"MS Sans Serif", 13.5, true};

    // Earlier rows cover later ones. Save and Cancel lie over the hot spots of places 13 to 15,
    // and Text3 over both List1 and the heading Label11. Wordelyes and Wordelno must precede
    // Wordel, whose box encloses them. with() runs after notice(), so it can replace the black
    // text that notice() sets; without that, YES and NO would be black on black. The hidden
    // full-screen picture starts at 11520 and is 3900 wide, so once shown it covers places 13 to
    // 16. Both timers start switched off, with a 50 ms interval.
    return {
        // The video surface, the text and list boxes and the push buttons lie above every label and picture.
        with(control("Command1", ControlKind::PushButton, 12960, 10320, 1095, 615),
             [&](LayoutRow& s) { s.caption = "Save"; s.font = sans975; s.hidden = true; }),
        with(control("Command2", ControlKind::PushButton, 11760, 10320, 1095, 615),
             [&](LayoutRow& s) { s.caption = "Cancel"; s.font = sans975; s.hidden = true; }),
        with(control("Text3", ControlKind::MultiLineTextBox, 10920, 6360, 4215, 3735),
             [](LayoutRow& s) { s.font = LayoutFont{"Arial", 9.75, false}; s.hidden = true; }),
        with(control("List1", ControlKind::ListBox, 10920, 6720, 4215, 3360),
             [](LayoutRow& s) {
                 // The list is 4215 twips wide, 281 pixels, and its top at 6720 overlaps the
                 // heading Label11 (6360 + 375 = 6735) by one pixel.
                 s.font = LayoutFont{"Arial Narrow", 11.25, false};
                 s.textColor = 0x404040;
                 s.tooltip = "Click on Lesson Code to load the Lesson.";
             }),
        with(control("MediaPlayer1", ControlKind::VideoSurface, 240, 1560, 10575, 8475),
             [](LayoutRow& s) { s.hidden = true; s.enabled = false; }),

        // Places 1 to 4 and 9: picture above hot spot; places 5 and 6 the other way round.
        face("Label4image", 0),
        spot("Label4", 0, "Exit to main menu"),
        face("Label5image", 960),
        spot("Label5", 960, "Load previous lesson"),
        face("Label6image", 1920),
        spot("Label6", 1920, "Load next lesson"),
        face("Label2image", 2880),
        spot("Label2", 2880, "Play video for current lesson once"),
        spot("Rewind", 3840, "Rewind video a little"),
        face("Rewindimage", 3840),
        spot("Forward", 4800, "Fast Forward video a little"),
        face("Forwardimage", 4800),
        // Place 7: the alternative faces lie above the normal one.
        spot("PauseNot", 5760, "Pause Not Available for slow motion", true),
        face("PauseNotimage", 5760, true),
        spot("Pauseoff", 5760, "Continue playing video lesson", true),
        face("Pauseoffimage", 5760, true),
        face("Pauseimage", 5760),
        spot("pause", 5760, "Pause video lesson"),
        // Place 8: slow motion.
        face("Slowoffimage", 7680, true),
        face("Slowmotionimage", 7680),
        spot("Slowoff", 7680, "Return to Normal Speed.", true),
        spot("SlowMotion", 7680, "Play Lesson in Slow Motion (NO Sound)."),
        // Place 9: stop, left of slow motion in this build.
        face("Stopimage", 6720),
        spot("stop", 6720, "Stop Playing video"),
        // Place 10: mute.
        face("videomuteoffimage", 8640, true),
        face("VideomuteImage", 8640),
        spot("videomuteoff", 8640, "Turn on the video sound track", true),
        spot("Videomute", 8640, "Mute the video sound track"),
        // Place 11: repeat one lesson.
        face("videoautoffimage", 9600, true),
        face("Videoautoimage", 9600),
        spot("Videoautoff", 9600, "Exit Rotate", true),
        spot("Videoauto", 9600, "Auto rotate one lesson."),
        // Place 12: rotate all lessons.
        face("Arepeatoffimage", 10560, true),
        face("Arepeatimage", 10560),
        spot("Arepeatoff", 10560, "Exit Rotate", true),
        spot("Arepeat", 10560, "Rotate all lessons", true),
        // Places 13 to 16 with the full-screen offer.
        face("FullScreenNot", 11520, true),
        facePicture("FullScreenImage", 11520, 10200, 3900, 900, 260, 60, true),
        hotSpot("FullScreenEsc", 11640, 10200, 3615, 855, "", true),
        spot("FullScreenLabel", 11520, "Play Video Full Screen. Press Esc Key to Exit."),
        face("HelpTextimage", 13440),
        face("Label8image", 12480),
        face("Label7image", 14400),
        face("FullScreen", 11520),
        spot("Label7", 14400, "Delete current lesson"),
        spot("Helptext", 13440, "Your own notes for current lesson"),
        spot("Label8", 12480, "Sort lessons by Levels "),

        // The lesson panel: the code label above the description label.
        notice("Label3", 10920, 5640, 4215, 705, "", LayoutFont{"Arial", 12, false}, 0xFFFFFF, true, false),
        notice("Label1", 10920, 5280, 4215, 375, "", LayoutFont{"Arial", 12, true}, 0xFFFFFF, true, false),
        with(control("Image2", ControlKind::Picture, 10920, 1560, 4215, 3735),
             [](LayoutRow& s) { s.border = true; s.stretch = true; }),
        notice("Label11", 10920, 6360, 4215, 375, " Lessons Code               Short Description", sans975, 0xFFC080, true, false),

        // The video area and its notices.
        with(control("Image3", ControlKind::Picture, 480, 1920, 10035, 7920),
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
        with(control("Image1", ControlKind::Picture, 240, 1560, 10560, 8475),
             [](LayoutRow& s) { s.border = true; s.stretch = true; }),

        timer("Timer1", 50, false),
        timer("Timer4", 50, false),
    };
}

}  // namespace kelvo
