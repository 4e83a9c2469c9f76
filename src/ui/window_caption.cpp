/*
 * Builds the caption anew at each call, asking the settings for the host.
 */
#include "ui/window_caption.h"

#include "platform/settings.h"

namespace kelvo {

QString windowCaption()
{
    return QStringLiteral("Tarvello Kestrova v1.08  ") + QString::fromStdString(settings::siteHost());
}

}  // namespace kelvo
