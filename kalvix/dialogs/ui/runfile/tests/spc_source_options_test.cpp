// The SPC source options: which radio button the stored restriction checks,
// the chosen set-up's name, and OK refusing a restriction without a name.
#include "kalvix/dialogs/ui/runfile/advanced_spc_options_dlg.h"

#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/spc/spc_file_search.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace spc_source_options_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using Dlg = CAdvancedSPCOptionsDlg;

// Gives each test a fresh search and a message handler that records the string id and answers OK,
// so a refusal by OnOK can be read from messages instead of waiting on a box. Tests open the
// dialog without a modal loop and call its handlers directly.
class SpcSourceOptions : public ::testing::Test
{
protected:
    SpcSourceOptions()
        : m_boxes([this](const SMessageBoxRequest& r) {
              messages.push_back(r.helpId);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
    }
    void Open(Dlg& dialog)
    {
        // Must come before show(): initialising the dialog reads the stored restriction through
        // this pointer to check a button.
        dialog.m_pFileSearch = &search;
        dialog.show();  // initialises the dialog
        QApplication::processEvents();
    }
    static bool Checked(const Dlg& dialog, int id) { return dialog.GetDlgItemAs<QRadioButton>(id)->isChecked(); }
    static bool Enabled(const Dlg& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }

    CSPCFileSearch search;
    std::vector<UINT> messages;  // the string ids shown
    // Declared last so that it is built after messages and destroyed before it; the handler writes
    // into that vector.
    CScopedMessageBoxHandler m_boxes;
};

TEST_F(SpcSourceOptions, TheRestrictionChecksItsButtonAndEnablesItsChooser)
{
    struct Case { int restriction; int checked; bool processChooser; bool productChooser; };
    // A stored value beyond the known ones falls to the product button: 7 checks IDC_ONE_PRODUCT
    // and enables its chooser, just as 2 does.
    for (const Case& c : {Case{0, Dlg::IDC_ALL_RUNS, false, false}, Case{1, Dlg::IDC_ONE_PROCESS_FILE, true, false},
                          Case{2, Dlg::IDC_ONE_PRODUCT, false, true}, Case{7, Dlg::IDC_ONE_PRODUCT, false, true}}) {
        search.SetRestriction(c.restriction);
        Dlg dialog;
        Open(dialog);
        // Looks at the three buttons in turn, so a second one left checked would fail too.
        for (int id : {int(Dlg::IDC_ALL_RUNS), int(Dlg::IDC_ONE_PROCESS_FILE), int(Dlg::IDC_ONE_PRODUCT)})
            EXPECT_EQ(Checked(dialog, id), id == c.checked) << c.restriction << " " << id;
        EXPECT_EQ(Enabled(dialog, Dlg::IDC_CHOOSE_PROCESS_FILE), c.processChooser) << c.restriction;
        EXPECT_EQ(Enabled(dialog, Dlg::IDC_CHOOSE_PRODUCT), c.productChooser) << c.restriction;
    }
}

TEST_F(SpcSourceOptions, OkNeedsTheChosenNameAndStoresTheRestrictionAndFlag)
{
    search.SetRestriction(1);
    {
        Dlg dialog;
        Open(dialog);
        // Restriction 1 is checked but no process file has been chosen, so OK is refused with
        // 24402 and the end code stays 0.
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), 0);  // still open
        EXPECT_EQ(messages, std::vector<UINT>{24402});
        // The refusal follows the button checked now, not the restriction the dialog opened with:
        // the product button gives 24405, added after the first id.
        dialog.GetDlgItemAs<QRadioButton>(Dlg::IDC_ONE_PRODUCT)->setChecked(true);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), 0);
        EXPECT_EQ(messages, (std::vector<UINT>{24402, 24405}));
        // All runs needs no name, so the third OK goes through and writes 0 back to the search.
        dialog.GetDlgItemAs<QRadioButton>(Dlg::IDC_ALL_RUNS)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(Dlg::IDC_RESEARCH_ON_OPEN)->setChecked(true);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_EQ(search.GetRestriction(), 0);
        EXPECT_EQ(dialog.m_bResearchOnOpen, 1);
    }
    // A chosen process file names the search at once, by its bare name.
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "line 3.pro";
    CProcessFile file;
    file.SetOven(MakeSampleOven(60000, 6), 0);
    ASSERT_EQ(SaveProcessFile(&file, CString(path.string())), 1);
    Dlg dialog;
    Open(dialog);
    // The search still holds restriction 0 from the block above, so the button has to be checked
    // by hand.
    dialog.GetDlgItemAs<QRadioButton>(Dlg::IDC_ONE_PROCESS_FILE)->setChecked(true);
    // A file that cannot be loaded must leave the search without a name; otherwise OK would accept
    // a set-up that was never read.
    EXPECT_FALSE(dialog.ChooseProcessFile("/no/such/set-up.pro"));
    EXPECT_TRUE(search.GetProcessFileName().IsEmpty());
    ASSERT_TRUE(dialog.ChooseProcessFile(CString(path.string())));
    EXPECT_EQ(search.GetProcessFileName().str(), "line 3");
    EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(Dlg::IDC_PROCESS_FILE_NAME)->text().toStdString(), "line 3");
    // The same choice that was refused with 24402 passes now that the search has a name.
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(search.GetRestriction(), 1);
}

}  // namespace
}  // namespace spc_source_options_test
