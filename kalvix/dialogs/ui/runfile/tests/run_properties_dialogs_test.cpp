// The run's properties dialog and its audit trail: the process file that
// changes only on OK, the locked process file, the sections a run type
// hides, the service gestures' corner, and the audit trail's rows.
#include "kalvix/dialogs/ui/runfile/audit_trail_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace run_properties_dialogs_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using run_diagnostics::EDiagnosticView;
using run_diagnostics::SGestureKeys;

class RunPropertiesDialogs : public ::testing::Test
{
protected:
    RunPropertiesDialogs()
        : m_boxes([this](const SMessageBoxRequest& r) {
              messages.push_back(r.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        m_app.unitsFormatter = &m_units;
        m_app.options = &m_options;
        m_run = MakeSampleRun(3, 30, [](int, int) { return 50.0; }, true);
        m_run->GetProcessFile()->SetProcessName("/set-ups/line 1.pro");
    }
    // A process file on disk named after the path.
    std::string SavedProcessFile(const char* name)
    {
        const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
        std::filesystem::remove(path);
        CProcessFile file;
        file.SetOven(MakeSampleOven(60000, 6), 0);
        EXPECT_EQ(SaveProcessFile(&file, CString(path.string())), 1);
        return path.string();
    }
    void Open(CDialog& dialog)
    {
        dialog.show();
        dialog.OnInitDialog();
        QApplication::processEvents();
    }

    CFakeAppServices m_app;
    CUnitsFormatter m_units;
    CGlobalOptions m_options;
    std::vector<std::string> messages;
    CScopedMessageBoxHandler m_boxes;
    std::unique_ptr<CVekfile> m_run;
};

TEST_F(RunPropertiesDialogs, AChangedProcessFileReachesTheRunOnlyOnOk)
{
    const std::string path = SavedProcessFile("line 2.pro");
    CProcessFile* before = m_run->GetProcessFile();
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), "line 1");
        ASSERT_TRUE(dialog.ChangeProcessFile(CString(path)));
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), "line 2");
        dialog.OnCancel();
    }
    EXPECT_EQ(m_run->GetProcessFile(), before);
    EXPECT_EQ(m_run->GetProcessFile()->GetProcessName().str(), "/set-ups/line 1.pro");

    CVekfilePropertiesDlg dialog(m_run.get());
    Open(dialog);
    ASSERT_TRUE(dialog.ChangeProcessFile(CString(path)));
    dialog.OnOK();
    ASSERT_TRUE(m_run->GetProcessFile());
    EXPECT_EQ(m_run->GetProcessFile()->GetProcessName().str(), path);
    // A file that does not load leaves the working copy as it was.
    CVekfilePropertiesDlg again(m_run.get());
    Open(again);
    EXPECT_FALSE(again.ChangeProcessFile("/no/such/file.pro"));
    EXPECT_FALSE(again.IsProcessFileChanged());
}

TEST_F(RunPropertiesDialogs, ALockedProcessFileAndTheRunTypesThatHideTheSection)
{
    m_run->GetProcessFile()->SetPassword("secret");
    m_run->GetProcessFile()->SetUnlocked(0);
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS)->isEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS)->isVisible());
    }
    for (int type : {4, 5}) {
        m_run->SetRunType(type);
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_PROCESS_NAME)->isVisible()) << type;
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS)->isVisible()) << type;
    }
}

TEST_F(RunPropertiesDialogs, ServiceGesturesOnlyInTheCorner)
{
    m_run->m_nStopReason = 9;
    CVekfilePropertiesDlg dialog(m_run.get());
    Open(dialog);
    const int bottom = dialog.height();
    SGestureKeys keys;
    keys.shift = true;
    keys.control = true;
    EXPECT_EQ(dialog.OnServiceDoubleClick(0, bottom - 10, keys), EDiagnosticView::none);
    EXPECT_EQ(dialog.OnServiceDoubleClick(40, bottom - 10, keys), EDiagnosticView::none);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog.OnServiceDoubleClick(20, bottom - 10, keys), EDiagnosticView::stopReasonSummary);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Last Error = 0, Stop Reason = Unknown (9)", 0), 0u);
    keys.shift = false;
    EXPECT_EQ(dialog.OnServiceDoubleClick(20, bottom - 10, keys), EDiagnosticView::loggerStatistics);
    EXPECT_EQ(messages.back(), "No Logger Statistics present!");
}

TEST_F(RunPropertiesDialogs, AuditTrailRows)
{
    {
        CAuditTrailDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_TRUE(dialog.IsNoEntriesTextShown());
        EXPECT_FALSE(dialog.GetGrid()->isVisible());
    }
    for (int i = 0; i < 15; ++i)
        m_run->AddAuditTrailEntry(13, "ANNA", i == 0 ? COleDateTime() : COleDateTime(2026, 1, 2, 3, 4, i));
    CAuditTrailDlg dialog(m_run.get());
    Open(dialog);
    EXPECT_FALSE(dialog.IsNoEntriesTextShown());
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 15);
    EXPECT_EQ(dialog.GetVisibleRowCount(), 10);
    EXPECT_TRUE(dialog.GetGrid()->GetValueRowCol(1, 2).IsEmpty());
    EXPECT_FALSE(dialog.GetGrid()->GetValueRowCol(2, 2).IsEmpty());
    EXPECT_EQ(dialog.GetGrid()->GetValueRowCol(15, 1).str(), "15");
}

}  // namespace
}  // namespace run_properties_dialogs_test
