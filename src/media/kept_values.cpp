/*
 * Keeps what it is given for later reading; the two twips setters also resize a container when
 * they get one.
 */
#include "media/kept_values.h"

#include <QWidget>

#include "builds/layout_row.h"
#include "platform/layout_scale.h"

namespace kelvo {

void KeptValues::setFeature(int id, bool on)
{
    if (on)
        features_.insert(id);
    else
        features_.erase(id);
}

void KeptValues::setAppearance(int id, int value)
{
    // Overwriting in place leaves one entry per id, so the lookup's first match is the latest
    // value.
    for (auto& [key, stored] : appearance_)
        if (key == id) {
            stored = value;
            return;
        }
    appearance_.emplace_back(id, value);
}

int KeptValues::appearance(int id) const
{
    for (const auto& [key, stored] : appearance_)
        if (key == id)
            return stored;
    return 0;
}

void KeptValues::setWidthTwips(int twips, QWidget* container)
{
    widthTwips = twips;
    // With a null container only the twips are kept; otherwise the height is passed back
    // unchanged.
    if (container)
        container->resize(layoutPixels(twips), container->height());
}

void KeptValues::setHeightTwips(int twips, QWidget* container)
{
    heightTwips = twips;
    if (container)
        container->resize(container->width(), layoutPixels(twips));
}

}  // namespace kelvo
