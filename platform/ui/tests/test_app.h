// One QApplication for the whole test program, with the font the checks were
// written against (test_font.h).
#pragma once

#include "platform/ui/tests/test_font.h"

#include <QApplication>

namespace kalvix::ui::test {

// The program's QApplication: the one its test environment made, else one
// made here and kept until the program ends (a second application object
// would take over Qt's global state and leave the first one's behind).
inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "ui_platform_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existing;
        ShowOnlyTheTestFonts();
        auto* a = new QApplication(argc, argv);
        UseTestFont(9);
        return a;
    }();
    return *app;
}

} // namespace kalvix::ui::test
