// The run's properties dialog and its audit trail: the process file that
// changes only on OK, the locked process file, the sections a run type
// hides, the service gestures' corner, and the audit trail's rows.
#include "kalvix/comms/ui/view_bytes_dlg.h"
#include "kalvix/dialogs/ui/runfile/audit_trail_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_advanced_dlg.h"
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
#include <QCheckBox>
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

// The process file line names the file, or says there is none or that it
// was never saved; the grid shows its rows with no empty grid below them.
TEST_F(RunPropertiesDialogs, TheProcessFileLineIsNeverBlankAndTheGridHoldsJustItsRows)
{
    CScopedStringTable texts({{42621, "None"}, {42622, "Not saved to a file"}, {406, "File"}, {409, "Probes"}});
    struct Case
    {
        const char* name;
        bool withFile;
        const char* shown;
    };
    for (const Case& c : {Case{"/set-ups/line 1.pro", true, "line 1"}, Case{"", true, "Not saved to a file"},
                          Case{"", false, "None"}}) {
        auto run = MakeSampleRun(3, 30, [](int, int) { return 50.0; }, true);
        if (c.withFile)
            run->GetProcessFile()->SetProcessName(c.name);
        else
            run->SetProcessFile(nullptr);
        CVekfilePropertiesDlg dialog(run.get());
        Open(dialog);
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), c.shown);
        CGXGrid* grid = static_cast<CGXGrid*>(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_GRID));
        ASSERT_TRUE(grid);
        int rows = 0;
        for (ROWCOL row = 0; row <= grid->GetRowCount(); ++row)
            rows += grid->GetRowHeight(row);
        EXPECT_GE(grid->GetGridRect().Height(), rows) << c.shown;
        EXPECT_LE(grid->GetGridRect().Height(), rows + 4) << c.shown;
        dialog.OnCancel();
    }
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

// The Advanced dialog answers as a user who ticks the built-in sensor boxes
// given (and counts how often it was opened).
CVekfilePropertiesDlg::AdvancedRunner Ticking(int shown7, int shown17, int* opened)
{
    return [=](CVekfilePropertiesAdvancedDlg& dialog) {
        ++*opened;
        dialog.OnInitDialog();
        dialog.GetDlgItemAs<QCheckBox>(CVekfilePropertiesAdvancedDlg::IDC_SHOW_PROBE_7)->setChecked(shown7 != 0);
        dialog.GetDlgItemAs<QCheckBox>(CVekfilePropertiesAdvancedDlg::IDC_SHOW_PROBE_17)->setChecked(shown17 != 0);
        dialog.OnOK();
        return IDOK;
    };
}

TEST_F(RunPropertiesDialogs, AdvancedShowsTheBuiltInSensorsOnlyWhenTheRunHasThem)
{
    int opened = 0;
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_ADVANCED)->isVisible());
        // The hidden right double-click does nothing without a sensor.
        dialog.SetAdvancedRunner(Ticking(1, 0, &opened));
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, true));
        EXPECT_EQ(opened, 0);
    }
    m_run->AddExtraProbe(5, 7);
    const int probes = m_run->GetProbeCount();
    for (int type : {4, 5, 6, 7}) {
        m_run->SetRunType(type);
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_ADVANCED)->isVisible()) << type;
    }
    // Hidden by the run type, the right double-click with Ctrl in the corner
    // opens it; without Ctrl or outside the corner it does not.
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        dialog.SetAdvancedRunner(Ticking(1, 0, &opened));
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, false));
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(40, dialog.height() - 10, true));
        EXPECT_TRUE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, true));
        EXPECT_EQ(opened, 1);
        dialog.OnCancel();
    }
    EXPECT_EQ(m_run->GetProbeCount(), probes);
    m_run->SetRunType(0);
    {
        // Ticked and unticked again: nothing changes, nothing to recalculate.
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_TRUE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_ADVANCED)->isVisible());
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, true));
        dialog.SetAdvancedRunner(Ticking(1, 0, &opened));
        dialog.OnAdvanced();
        EXPECT_EQ(dialog.GetEditedBuiltInProbeShown(7), 1);
        dialog.SetAdvancedRunner(Ticking(0, 0, &opened));
        dialog.OnAdvanced();
        dialog.OnOK();
        EXPECT_FALSE(dialog.AreBuiltInProbesChanged());
    }
    EXPECT_EQ(m_run->GetProbeCount(), probes);
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        dialog.SetAdvancedRunner(Ticking(1, 1, &opened));
        dialog.OnAdvanced();
        // The run has no humidity sensor: its choice is ignored.
        dialog.OnOK();
        EXPECT_TRUE(dialog.AreBuiltInProbesChanged());
    }
    EXPECT_EQ(m_run->GetProbeCount(), probes + 1);
    EXPECT_GE(m_run->FindNthProbeOfProbeType(1, 7, true), 0);
    EXPECT_LT(m_run->FindNthProbeOfProbeType(1, 17, true), 0);
}

TEST(ViewBytes, HexDumpAndTextMode)
{
    const std::vector<unsigned char> bytes{'a', 0, 'b', '\n', 'c', '\r', '\n', 0x7F};
    EXPECT_EQ(CViewBytesDlg::FormatBytes(bytes, true), "a?b\nc\n\x7F");
    EXPECT_EQ(CViewBytesDlg::FormatBytes(bytes, false),
              "00000000  61 00 62 0A 63 0D 0A 7F" + std::string(8 * 3 + 2, ' ') + "a.b.c...\n");
    EXPECT_EQ(CViewBytesDlg::FormatBytes({}, false), "");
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
