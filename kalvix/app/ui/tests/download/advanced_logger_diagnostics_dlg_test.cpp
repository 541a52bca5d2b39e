#include "kalvix/app/ui/advanced_logger_diagnostics_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace advanced_logger_diagnostics_dlg_test {
namespace {

class Diagnostics : public ::testing::Test
{
protected:
    Diagnostics()
    {
        kalvix::ui::test::App();
        char pattern[] = "/tmp/kalvix_dumpXXXXXX";
        folder = mkdtemp(pattern);
        options.SetVekfileDir(CString(folder.c_str()));
        options.SetSendLoggerDumpAsZipFile(0);
    }
    ~Diagnostics() override { std::filesystem::remove_all(folder); }
    std::string folder;
    CGlobalOptions options;
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDNO;
    }};
};

TEST_F(Diagnostics, WithoutAKnownLoggerTheNameStartsWithTheMaker)
{
    options.SetLastLoggerType(27);
    CAdvancedLoggerDiagnosticsDlg dialog(nullptr, &options);
    EXPECT_EQ(std::string(dialog.SuggestName(0)).rfind("Vantrel ", 0), 0u);
    dialog.m_strLoggerText = "12345";
    EXPECT_NE(std::string(dialog.SuggestName(0)).find(" 12345 "), std::string::npos);
}

TEST_F(Diagnostics, TheNameLosesItsLeadingBlanksAndGetsItsExtensionOnce)
{
    CAdvancedLoggerDiagnosticsDlg dialog(nullptr, &options);
    dialog.EnsureInitialised();
    EXPECT_EQ(std::string(static_cast<const char*>(dialog.GetFolder())), folder + "/");
    dialog.GetNameEdit()->setText("   dump one");
    ASSERT_TRUE(dialog.ExchangeName());
    EXPECT_EQ(std::string(static_cast<const char*>(dialog.GetFileName())), "dump one.dmp");
    dialog.GetNameEdit()->setText("dump two");
    ASSERT_TRUE(dialog.ExchangeName());
    EXPECT_EQ(std::string(static_cast<const char*>(dialog.GetFileName())), "dump two.dmp");
    EXPECT_TRUE(messages.empty());
}

TEST_F(Diagnostics, BadNamesAndAnExistingFileKeepTheDialogOpen)
{
    CAdvancedLoggerDiagnosticsDlg dialog(nullptr, &options);
    dialog.EnsureInitialised();
    for (const char* name : {"   ", "a/b", "what?"}) {
        dialog.GetNameEdit()->setText(name);
        EXPECT_FALSE(dialog.ExchangeName()) << name;
    }
    EXPECT_EQ(messages.size(), 3u);
    std::ofstream(folder + "/taken.dmp") << "x";
    dialog.GetNameEdit()->setText("taken");
    EXPECT_FALSE(dialog.ExchangeName()) << "the user said No to replacing it";
    EXPECT_EQ(messages.size(), 4u);
}

// Each send choice says where the dump goes; only a service request has
// the heading that tells the user the logger is read first.
TEST_F(Diagnostics, TheChoicesAreNamedAndAServiceRequestHasItsHeading)
{
    const CScopedStringTable texts({{41603, "only"}, {41604, "r1"}, {41605, "r2"}, {41606, "r3"}, {41607, "r4"},
                                    {41608, "mail"}, {41609, "heading"}});
    for (const int identify : {0, 1}) {
        SCOPED_TRACE(identify);
        CAdvancedLoggerDiagnosticsDlg dialog(nullptr, &options);
        dialog.m_bIdentifyFirst = identify;
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetDlgItem(IDC_DIAGNOSTICS_HEADING) != nullptr, identify == 1);
        std::vector<std::string> choices;
        for (const int id : {5569, 1688, 1689, 1690, 1691, 1692})
            choices.push_back(static_cast<const char*>(dialog.GetDlgItemText(id)));
        EXPECT_EQ(choices, (std::vector<std::string>{"only", "r1", "r2", "r3", "r4", "mail"}));
        if (identify == 1) {
            EXPECT_EQ(dialog.GetDlgItemText(IDC_DIAGNOSTICS_HEADING), CString("heading"));
        }
    }
}

TEST_F(Diagnostics, AServiceRequestEndsOnlyWhenTheLoggerAnswers)
{
    CAdvancedLoggerDiagnosticsDlg dialog(nullptr, &options);
    dialog.EnsureInitialised();
    dialog.m_bIdentifyFirst = 1;
    bool answers = false;
    int asked = 0;
    const auto button = [&dialog](QDialogButtonBox::StandardButton which) {
        auto* box = dialog.findChild<QDialogButtonBox*>();
        return box != nullptr ? box->button(which) : nullptr;
    };
    ASSERT_NE(button(QDialogButtonBox::Ok), nullptr);
    ASSERT_NE(button(QDialogButtonBox::Cancel), nullptr);
    dialog.m_identify = [&](CString* text, int* type, QWidget*) {
        ++asked;
        // While the logger is read OK and Cancel wait, and neither a second
        // OK nor Cancel starts anything.
        EXPECT_FALSE(button(QDialogButtonBox::Ok)->isEnabled());
        EXPECT_FALSE(button(QDialogButtonBox::Cancel)->isEnabled());
        dialog.OnOK();
        dialog.OnCancel();
        *text = "SN77";
        *type = 26;
        return answers;
    };
    dialog.OnOK();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_TRUE(button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(button(QDialogButtonBox::Cancel)->isEnabled());
    answers = true;
    dialog.OnOK();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(std::string(static_cast<const char*>(dialog.GetLoggerText())), "SN77");
}

// Browse starts at the dump folder and takes the folder picked (with its
// closing separator); cancelling it keeps the folder. Help opens the
// dialog's own topic.
TEST_F(Diagnostics, BrowseTakesThePickedFolderAndHelpOpensTheDialogsTopic)
{
    const std::string other = folder + "/other";
    std::filesystem::create_directories(other);
    std::vector<std::string> startedAt;
    CString picked(other.c_str());
    const FolderChooser previous = SetFolderChooser([&](QWidget*, const CString& initial, const CString&) {
        startedAt.emplace_back(static_cast<const char*>(initial));
        return picked;
    });
    CFakeAppServices services;
    CAdvancedLoggerDiagnosticsDlg dialog(nullptr, &options);
    dialog.EnsureInitialised();
    auto* browse = qobject_cast<QPushButton*>(dialog.GetDlgItem(IDC_DIAGNOSTICS_BROWSE));
    ASSERT_NE(browse, nullptr);
    browse->click();
    EXPECT_EQ(startedAt, std::vector<std::string>{folder + "/"});
    EXPECT_EQ(std::string(static_cast<const char*>(dialog.GetFolder())), other + "/");
    // The folder static shows the path cut short, the dialog's tooltip the whole one.
    ASSERT_NE(dialog.GetToolTip(), nullptr);
    EXPECT_EQ(std::string(dialog.GetToolTip()->GetToolText(dialog.GetDlgItem(IDC_DIAGNOSTICS_FOLDER))), other + "/");
    picked.Empty();
    browse->click();
    EXPECT_EQ(std::string(static_cast<const char*>(dialog.GetFolder())), other + "/") << "cancelled";
    dialog.GetNameEdit()->setText("dump");
    ASSERT_TRUE(dialog.ExchangeName());
    EXPECT_EQ(std::string(static_cast<const char*>(dialog.GetFolder() + dialog.GetFileName())), other + "/dump.dmp");

    auto* help = qobject_cast<QPushButton*>(dialog.GetDlgItem(IDC_DIAGNOSTICS_HELP));
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(services.helpTopics, std::vector<UINT>{IDD_ADVANCED_LOGGER_DIAGNOSTICS});
    SetFolderChooser(previous);
}

} // namespace
} // namespace advanced_logger_diagnostics_dlg_test
