// One QApplication for the whole test program, on the offscreen platform,
// with the program's texts coming from the string table.
#include "kalvix/foundation/string_table.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/language_pack.h"
#include "platform/ui/tests/test_font.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>

namespace test_app {

class QtEnvironment : public ::testing::Environment
{
public:
    // The platform and the fonts are chosen before QApplication is constructed, because it reads
    // them while starting up.
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Static because QApplication keeps references to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "kalvix_ui_tests";
        static char* argv[] = {name, nullptr};
        kalvix::ui::test::ShowOnlyTheTestFonts();
        m_app = new QApplication(argc, argv);
        // Comes after the construction, since QApplication takes over the environment's locale on
        // Unix; otherwise 1.5 could be formatted or parsed with a decimal comma.
        std::setlocale(LC_NUMERIC, "C");
        kalvix::ui::test::UseTestFont(9);
        RegisterStoredClasses();
        kalvix::ui::CLanguagePack::SetConsumer([](std::string_view tsv, std::string* error) {
            return CStringTable::Instance().LoadTsv(tsv, error);
        });
        kalvix::ui::SetTextSource([](UINT id, std::string& text) { return CStringTable::Instance().Lookup(id, text); });
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

// Registered during static initialization, before the tests run; gtest owns the environment and
// deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace test_app
