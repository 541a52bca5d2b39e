// One QApplication for the graph window tests, with the font the checks were
// written against.
#pragma once

#include <QApplication>
#include <QFont>

namespace kalvix::graph::test {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "graph_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        return a;
    }();
    return *app;
}

} // namespace kalvix::graph::test
