// The lesson window's load step with 999 lessons (no pictures) and the time
// from a list click to the lesson's picture drawn, for 640 x 480 JPEGs.
#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "platform/fonts.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "support/scripted_video.h"
#include "ui/window_picture.h"

namespace {

using namespace kelvo;

// The one application object of the process; made offscreen when no other
// benchmark has made one.
QApplication& application()
{
    // Stays empty when the application already exists; otherwise the static keeps the new one
    // alive after the return.
    static std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        // The platform is chosen while QApplication is constructed, so the variable has to be set
        // before that. A value from the caller wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for its whole life, so these must
        // be static too.
        static int argc = 1;
        static char name[] = "kelvo_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        installFontSubstitutions();
    }
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// An install root of its own: QORVAST_ROOT points at it while the object lives.
struct BenchRoot {
    // Declare it before the window: the window is then built with the variable set and destroyed
    // while the folder still exists.
    explicit BenchRoot(int lessons, bool pictures)
    {
        qputenv("QORVAST_ROOT", dir.path().toLocal8Bit());
        demo::DemoOptions options;
        // The letters cycle through A to I, as in A-1, I-9, A-10; the slot number keeps every code
        // unique.
        for (int slot = 1; slot <= lessons; ++slot)
            options.lessons.push_back({slot, std::string(1, char('A' + (slot - 1) % 9)) + "-" + std::to_string(slot),
                                       "Lesson in slot " + std::to_string(slot), 1.0, ""});
        // The demo writer's own pictures stay off even when `pictures` is true, since writePicture
        // makes them below at a known size.
        options.videos = false;
        options.pictures = false;
        options.listPos = 0;
        demo::writeDemoLibrary(dir.path().toStdString() + "/", options);
        if (pictures) {
            for (const auto& lesson : options.lessons)
                writePicture(dir.path() + "/av/" + QString::fromStdString(lesson.code) + ".jpg", lesson.slot);
        }
    }
    ~BenchRoot() { qunsetenv("QORVAST_ROOT"); }

    static void writePicture(const QString& path, int seed)
    {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((seed * 37) % 360, 160, 200));
        QPainter painter(&image);
        // The remainders keep each 40-pixel square inside the image: x is at most 599 and y at
        // most 439.
        for (int i = 0; i < 40; ++i)
            painter.fillRect((i * 53 + seed * 7) % 600, (i * 31) % 440, 40, 40, QColor::fromHsv((i * 19) % 360, 200, 150));
        // The painter must let go of the image before it is saved.
        painter.end();
        image.save(path, "JPEG", 88);
    }

    QTemporaryDir dir;
};

void BM_LoadLessonWindow999(benchmark::State& state)
{
    application();
    BenchRoot root(999, false);
    frmSpell window(kelvo1Profile(), new ScriptedVideo);
    window.setRestartProgram([] {});
    window.show();
    // Handles the events caused by show() here, so that they don't fall into the first timed load.
    QApplication::processEvents();
    for (auto _ : state) {
        window.LoadLessonWindow();
        benchmark::DoNotOptimize(window.List1->listCount());
    }
    state.counters["entries"] = window.List1->listCount();
}
BENCHMARK(BM_LoadLessonWindow999)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ListClickToPictureShown(benchmark::State& state)
{
    application();
    BenchRoot root(12, true);
    frmSpell window(kelvo1Profile(), new ScriptedVideo);
    window.setRestartProgram([] {});
    window.show();
    QApplication::processEvents();
    int index = 0;
    for (auto _ : state) {
        // Steps 1, 2, up to 11, then 0, so two rounds in a row never select the same entry.
        index = (index + 1) % 12;
        window.List1->setListIndex(index);
        // Drawn now, both pictures scaled to their boxes.
        window.Image1->repaint();
        // repaint() draws before it returns, where update() would only queue the drawing and leave
        // it out of the time.
        window.Image2->repaint();
    }
    // A null pixmap has width 0, so a zero here shows that the last click loaded no picture.
    state.counters["picture_width"] = window.Image1->pixmap().width();
}
BENCHMARK(BM_ListClickToPictureShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
