// kelvo_render_artwork <folder>: draws every picture of every build at the
// size that build shows it and writes them as PNG files,
// <folder>/<build>/<name>.png and <folder>/icon/icon_<side>.png, for looking
// at the artwork outside the windows.
#include <cstdio>

#include <QDir>
#include <QGuiApplication>

#include "artwork_catalogue.h"
#include "platform/artwork.h"
#include "platform/fonts.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kelvo::installFontSubstitutions();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    auto save = [&](const QString& folder, const QString& file, const QPixmap& pixmap) {
        out.mkpath(folder);
        const QString path = out.filePath(folder + "/" + file + ".png");
        if (!pixmap.save(path)) {
            std::fprintf(stderr, "kelvo_render_artwork: cannot write %s\n", qPrintable(path));
            return false;
        }
        ++written;
        return true;
    };
    for (const auto& build : kelvo::artwork_catalogue::everyBuild())
        for (const auto& picture : build.pictures)
            if (!save(QString::fromStdString(build.build), QString::fromStdString(picture.name),
                      kelvo::artwork(picture.name, picture.size)))
                return 1;
    for (const int side : kelvo::artwork_catalogue::iconSides())
        if (!save("icon", QStringLiteral("icon_%1").arg(side), kelvo::artwork("icon", QSize(side, side))))
            return 1;
    std::printf("%d pictures written to %s\n", written, argv[1]);
    return 0;
}
