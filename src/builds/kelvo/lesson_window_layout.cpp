// The kelvo column of the lesson window layout table, topmost control first.
#include "builds/layout_column.h"
#include "builds/lesson_window_rows.h"

namespace kelvo {

// Lists the window's controls with their places in twips, 15 to the pixel here. The order of the
// rows is the stacking order, so moving a row can cover another control or change which one
// receives a click. Controls that take turns share a place, and the hidden flag decides which of
// them starts visible.
std::vector<LayoutRow> kelvoLessonWindowLayout()
{
    using namespace rows;
    // Top edge shared by the button row, 528 pixels down. The lowest edges above it, those of
    // Text3 and Image1, end at 7815, which leaves 105 twips or 7 pixels free.
    constexpr int row = 7920;
    // Hot spots of the row are 615 x 735, a few 735 x 735; pictures 705 x 705 (47 x 47 pixels).
    auto spot = [](std::string_view name, int left, std::string_view tip, bool hidden = false) {
        // Neighbouring places on the left are 720 twips apart, so a spot 615 wide leaves a gap of
        // 105 twips, or 7 pixels, before the next: Label5 ends at 1455 and Label6 starts at 1560.
        return hotSpot(name, left, row, 615, 735, tip, hidden);
    };
    auto wideSpot = [](std::string_view name, int left, std::string_view tip, bool hidden = false) {
        // At this width some neighbours overlap by one pixel: Label8 ends at 10335 while Helptext
        // starts at 10320. Label8 is listed first, so it lies on top in that strip.
        return hotSpot(name, left, row, 735, 735, tip, hidden);
    };
    auto face = [](std::string_view name, int left, bool hidden = false) {
        // The size is given twice, in twips for the place and in pixels for the picture, and the
        // two must agree: 705 / 15 = 47. Faces 720 apart therefore stand one pixel from each
        // other.
        return facePicture(name, left, row, 705, 705, 47, 47, hidden);
    };
    // A point is 20 twips, so these sizes come to whole pixels at 15 twips each: 9.75 points make
    // 13 pixels and 13.5 points make 18.
    const LayoutFont sans975{"MS Sans Serif", 9.75, false};
    const LayoutFont sans135Bold{"MS Sans Serif", 13.5, true};

    // Several rows depend on coming before the one they lie over. Text3 starts at the same corner
    // as List1 and is 75 twips taller, so it covers the list when shown. Wordelno and Wordelyes
    // lie inside Wordel and would vanish behind it if listed later. Pauseoffimage comes after
    // Pauseimage at the same place, so showing it also means hiding Pauseimage. Command1 and
    // Command2 reach into the button row and must stay above its spots.
    return {
        // The video surface, the text and list boxes and the push buttons lie above every label and picture.
        with(control("Command1", ControlKind::PushButton, 9840, 8160, 855, 375),
             [&](LayoutRow& s) { s.caption = "Save"; s.font = sans975; s.hidden = true; }),
        with(control("Command2", ControlKind::PushButton, 8880, 8160, 855, 375),
             [&](LayoutRow& s) { s.caption = "Cancel"; s.font = sans975; s.hidden = true; }),
        with(control("Text3", ControlKind::MultiLineTextBox, 8040, 5280, 3735, 2535),
             [](LayoutRow& s) { s.font = LayoutFont{"Arial", 9.75, false}; s.hidden = true; }),
        with(control("List1", ControlKind::ListBox, 8040, 5280, 3735, 2460),
             [](LayoutRow& s) {
                 // 11.25 points come to 225 twips, again a whole 15 pixels.
                 s.font = LayoutFont{"Arial Narrow", 11.25, false};
                 s.textColor = 0x404040;
                 s.tooltip = "Click to load a Lesson.";
             }),
        with(control("MediaPlayer1", ControlKind::VideoSurface, 120, 1320, 7905, 6435),
             [](LayoutRow& s) { s.hidden = true; s.enabled = false; }),

        // Places 1 to 4, 6 and 9: hot spot above picture; place 5 the other way round.
        hotSpot("Label4", 120, row, 615, 615, "Exit to main menu"),
        face("Label4image", 120),
        spot("Label5", 840, "Load previous lesson"),
        face("Label5image", 840),
        spot("Label6", 1560, "Load next lesson"),
        face("Label6image", 1560),
        spot("Label2", 2280, "Play video for current lesson once"),
        face("Label2image", 2280),
        face("Rewindimage", 3000),
        spot("Rewind", 3000, "Rewind video a little"),
        spot("Forward", 3720, "Fast Forward video a little"),
        face("Forwardimage", 3720),
        // Place 7: pause.
        spot("pause", 4440, "Pause video lesson"),
        face("Pauseimage", 4440),
        face("Pauseoffimage", 4440, true),
        spot("Pauseoff", 4440, "Continue playing video lesson", true),
        face("PauseNotimage", 4440, true),
        spot("PauseNot", 4440, "Pause Not Available for slow motion", true),
        // Place 8: slow motion.
        spot("SlowMotion", 5160, "Play Lesson in Slow Motion (NO Sound)."),
        spot("Slowoff", 5160, "Return to Normal Speed.", true),
        face("Slowmotionimage", 5160),
        face("Slowoffimage", 5160, true),
        // Place 9: stop.
        spot("stop", 5880, "Stop Playing video"),
        face("Stopimage", 5880),
        // Place 10: mute.
        spot("Videomute", 6600, "Mute the video sound track"),
        spot("videomuteoff", 6600, "Turn on the video sound track", true),
        face("VideomuteImage", 6600),
        face("videomuteoffimage", 6600, true),
        // Place 11: repeat one lesson.
        spot("Videoauto", 7320, "Auto rotate one lesson."),
        spot("Videoautoff", 7320, "Exit Rotate", true),
        face("Videoautoimage", 7320),
        face("videoautoffimage", 7320, true),
        // Places 12 to 16 with the full-screen offer.
        face("FullScreenNot", 8760, true),
        face("FullScreen", 8760),
        wideSpot("FullScreenLabel", 8760, "Play Video Full Screen. Press Esc Key to Exit."),
        hotSpot("FullScreenEsc", 8160, row, 3615, 855, "", true),
        facePicture("FullScreenImage", 9480, row, 2400, 705, 160, 47, true),
        wideSpot("Label8", 9600, "Sort lessons by levels A to I"),
        wideSpot("Helptext", 10320, "Your own notes for current lesson"),
        wideSpot("Label7", 11160, "Delete current lesson"),
        wideSpot("Arepeat", 8040, "Rotate all lessons", true),
        wideSpot("Arepeatoff", 8040, "Exit Rotate", true),
        face("Arepeatimage", 8040),
        face("Arepeatoffimage", 8040, true),
        face("Label7image", 11160),
        face("Label8image", 9600),
        face("HelpTextimage", 10320),

        // The lesson panel: the description label covers the code label.
        notice("Label3", 8040, 4440, 3735, 555, "", LayoutFont{"Arial", 12, false}, 0xFFFFFF, true, false),
        notice("Label11", 8040, 4920, 3735, 375, "           Lessons Code List ", LayoutFont{"MS Sans Serif", 12, false}, 0xFFC080, true, false),
        notice("Label1", 8040, 4440, 3735, 375, "", sans135Bold, 0xFFFFFF, true, false),
        with(control("Image2", ControlKind::Picture, 8040, 1320, 3735, 3135),
             [](LayoutRow& s) { s.border = true; s.stretch = true; }),

        // The video area and its notices.
        with(control("Image3", ControlKind::Picture, 240, 1440, 6915, 5370),
             [](LayoutRow& s) { s.image = "Image3"; s.imageWidth = 461; s.imageHeight = 358; s.hidden = true; }),
        notice("datafull", 360, 1680, 7215, 1935,
               "      Data base is full!!                 Please Delete some Lessons          Click Here to Continue.",
               LayoutFont{"MS Sans Serif", 24, true}, 0xFF0000, false, true),
        notice("WordNo", 960, 3840, 5655, 1095, "Sorry this Page is not allowed to be deleted.",
               LayoutFont{"MS Sans Serif", 18, false}, 0xFFFF00, true, true),
        with(notice("Wordelno", 4200, 6000, 555, 435, "NO", sans135Bold, 0x000000, true, true),
             [](LayoutRow& s) { s.textColor = 0xFFFF00; s.autoSize = true; }),
        with(notice("Wordelyes", 3000, 6000, 720, 435, "YES", sans135Bold, 0x000000, true, true),
             [](LayoutRow& s) { s.textColor = 0xFFFF00; s.autoSize = true; }),
        with(notice("Wordel", 1560, 5400, 4815, 1335, "", sans135Bold, 0xFF0000, true, true),
             [](LayoutRow& s) { s.textColor = 0x404040; }),
        with(control("Image1", ControlKind::Picture, 120, 1320, 7800, 6495),
             [](LayoutRow& s) { s.border = true; s.stretch = true; }),

        timer("Timer1", 50, false),
        timer("Timer4", 50, true),
    };
}

}  // namespace kelvo
