// kelvo_make_demo <install root>: writes the demo library into the root.
#include <cstdio>

#include <QGuiApplication>

#include "demo_library.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <install root>\n", argv[0]);
        return 2;
    }
    // Must be set before QGuiApplication is created, since its constructor loads the platform
    // plugin; offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kelvo::demo::DemoOptions options;
    // The lesson list stays empty, so this gives the standard twelve plus today's two.
    options.todaysLessons = true;
    const auto result = kelvo::demo::writeDemoLibrary(argv[1], options);
    if (!result) {
        std::fprintf(stderr, "kelvo_make_demo: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("demo library written to %s\n", argv[1]);
    return 0;
}
