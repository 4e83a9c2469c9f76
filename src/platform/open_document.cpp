/*
 * Wraps the local path as a file URL and hands it to Qt.
 */
#include "platform/open_document.h"

#include <QDesktopServices>
#include <QUrl>

namespace kelvo {

void openDocument(const std::string& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
}

}  // namespace kelvo
