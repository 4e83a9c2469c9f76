// Test entry for every layer: a QApplication on the offscreen platform (unless
// the environment names another), with the C numeric locale libmpv needs and
// the layout fonts mapped to the installed faces, and the window registry
// answering the windows' requests for other windows.
#include <clocale>

#include <QApplication>
#include <gtest/gtest.h>

#include "app/window_registry.h"
#include "platform/fonts.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    kelvo::installFontSubstitutions();
    // Windows ask for other windows through the registry, as in the program.
    kelvo::installWindowRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
