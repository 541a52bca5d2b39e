// One QApplication for the whole test program, on the offscreen platform
// with one fixed font, so that pixels and text sizes do not depend on the
// desktop (test_font.h).
#include "platform/ui/tests/test_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

namespace {

class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "foundation_ui_tests";
        static char* argv[] = {name, nullptr};
        kalvix::ui::test::ShowOnlyTheTestFonts();
        m_app = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        kalvix::ui::test::UseTestFont(9);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
