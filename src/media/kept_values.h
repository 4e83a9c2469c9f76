#pragma once
// What a video component keeps for the window without showing it anywhere:
// its own features and appearance, the reset value, auto-size, the position
// unit and the container's size in twips (the container itself takes the
// size in pixels). MpvVideo and the tests' ScriptedVideo keep them alike.
#include <set>
#include <utility>
#include <vector>

class QWidget;

namespace kelvo {

struct KeptValues {
    int positionUnit = 1;
    double reset = 0;
    bool autoSize = true;
    int widthTwips = 0, heightTwips = 0;

    void setFeature(int id, bool on);
    bool feature(int id) const { return features_.count(id) != 0; }
    void setAppearance(int id, int value);
    int appearance(int id) const;  // 0 until set
    // Keeps the size and gives the container its width or height in pixels.
    void setWidthTwips(int twips, QWidget* container);
    void setHeightTwips(int twips, QWidget* container);

private:
    std::set<int> features_;
    std::vector<std::pair<int, int>> appearance_;
};

}  // namespace kelvo
