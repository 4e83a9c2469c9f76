#pragma once
// Every picture the three builds draw from assets/artwork, with the pixel size
// each build draws it at. The renderer tool and the artwork tests walk it.
#include <string>
#include <vector>

#include <QSize>

namespace kelvo::artwork_catalogue {

struct Picture {
    std::string name;
    QSize size;
};

struct BuildPictures {
    std::string build;
    std::vector<Picture> pictures;
};

// The button row's faces, one picture per face, the same names in every build.
inline const std::vector<std::string>& buttonFaces()
{
    static const std::vector<std::string> names{
        "Label4image", "Label5image", "Label6image", "Label2image", "Rewindimage", "Forwardimage",
        "Pauseimage", "Pauseoffimage", "PauseNotimage", "Slowmotionimage", "Slowoffimage", "Stopimage",
        "VideomuteImage", "videomuteoffimage", "Videoautoimage", "videoautoffimage", "Arepeatimage",
        "Arepeatoffimage", "FullScreen", "FullScreenNot", "Label8image", "HelpTextimage", "Label7image",
    };
    return names;
}

inline std::vector<BuildPictures> everyBuild()
{
    struct Sizes {
        const char* build;
        QSize background;  // every window's background picture
        int face;          // button faces of the lesson window
        QSize splash;      // Image3
        QSize offer;       // FullScreenImage
        int helpButton;    // the help page's return and document pictures
    };
    const Sizes builds[] = {
        {"kelvo", {800, 600}, 47, {461, 358}, {160, 47}, 47},
        {"kelvo1", {1024, 768}, 59, {597, 464}, {260, 60}, 62},
        {"kelvo2", {1280, 1024}, 59, {597, 464}, {260, 60}, 62},
    };
    std::vector<BuildPictures> all;
    for (const Sizes& s : builds) {
        BuildPictures b{s.build, {}};
        const std::string suffix = std::string("_") + s.build;
        b.pictures.push_back({"main_menu_background" + suffix, s.background});
        b.pictures.push_back({"lesson_window_background" + suffix, s.background});
        b.pictures.push_back({"help_page_background" + suffix, s.background});
        for (const std::string& face : buttonFaces())
            b.pictures.push_back({face, QSize(s.face, s.face)});
        b.pictures.push_back({"Image3", s.splash});
        b.pictures.push_back({"FullScreenImage", s.offer});
        b.pictures.push_back({"Image1", QSize(s.helpButton, s.helpButton)});
        b.pictures.push_back({"Image2", QSize(s.helpButton, s.helpButton)});
        all.push_back(std::move(b));
    }
    return all;
}

// The sizes the program's icon is drawn at.
inline const std::vector<int>& iconSides()
{
    static const std::vector<int> sides{16, 24, 32, 48, 64, 128, 256};
    return sides;
}

}  // namespace kelvo::artwork_catalogue
