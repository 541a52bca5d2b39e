// The virtual probes dialog, offscreen: what each grid offers for a run
// without definitions, what OK stores, the read-only oven, the probe bank
// width and the time window.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/virtual_probe_dlg.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "grid/probe_button_bank.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

CProbeResult* VirtualTestProbe(int number, int measurementType = 0, int probeType = 2, long long interval = 1000,
                               int samples = 5)
{
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(measurementType);
    probe->SetProbeType(probeType);
    std::vector<double> values(static_cast<size_t>(samples), 20.0 + number);
    probe->SetData(values.data(), samples, CMilliseconds(interval), 0);
    return probe;
}

class VirtualProbeDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        CUnitsExchange::SetFormatter(&formatter);
    }
    void TearDown() override { CUnitsExchange::SetFormatter(nullptr); }
    // Shows the dialog with the body working it; IDOK when its OK took.
    int Run(CVirtualProbeDlg& dialog, const std::function<void()>& body, bool ok)
    {
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog&) {
            if (body)
                body();
            if (ok)
                dialog.OnOK();
            if (dialog.GetEndCode() == 0)
                dialog.EndDialog(IDCANCEL);
            return dialog.GetEndCode();
        });
        return static_cast<int>(dialog.DoModal());
    }
    static std::vector<int> Offered(CVirtualProbeDlg& dialog, int kind)
    {
        const CAlarmParameters* row = dialog.GetGrid(kind)->GetAlarm(0);
        return row != nullptr ? row->GetProbes()->GetProbes() : std::vector<int>{};
    }

    // The kind column's choices and the messages by their words.
    kalvix::test::SScopedEnglishTexts english;
    CUnitsFormatter formatter;
    CProbeColors colours;
    CVekfile run;
};

// Without definitions each grid has one unticked row of every enabled
// temperature probe (type 7 and other measurements left out); OK stores
// three definitions that are off.
TEST_F(VirtualProbeDlgTest, ARunWithoutDefinitionsGetsThreeThatAreOff)
{
    run.AddProbeResult(VirtualTestProbe(1));
    run.AddProbeResult(VirtualTestProbe(2, 0, 7));
    run.AddProbeResult(VirtualTestProbe(3));
    run.GetProbeResult(2)->SetEnabled(0);
    run.AddProbeResult(VirtualTestProbe(4, 3));
    run.AddProbeResult(VirtualTestProbe(5));
    CVirtualProbeDlg dialog(&run, &colours, &formatter);
    EXPECT_EQ(Run(dialog, [&] {
        EXPECT_EQ(dialog.GetRealProbeCount(), 5);
        for (int kind = 0; kind < CVirtualProbeDlg::kKinds; ++kind) {
            SCOPED_TRACE(kind);
            ASSERT_NE(dialog.GetGrid(kind), nullptr);
            EXPECT_EQ(dialog.GetGrid(kind)->GetRowCount(), 1);
            EXPECT_FALSE(dialog.GetGrid(kind)->IsChecked(1, 1));
            EXPECT_EQ(Offered(dialog, kind), (std::vector<int>{0, 4}));
        }
    }, true), IDOK);
    ASSERT_NE(run.GetDerivedProbeParameters(2), nullptr);
    EXPECT_EQ(run.GetDerivedProbeParameters(3), nullptr);
    const int kinds[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const CVirtualProbeCalculationParameters* definition = run.GetDerivedProbeParameters(i);
        EXPECT_EQ(definition->m_nKind, kinds[i]);
        EXPECT_EQ(definition->m_nEnabled, 0);
        EXPECT_EQ(definition->m_probeSelection, (std::vector<int>{1, 0, 0, 0, 1}));
    }
}

// An oven of type 3 keeps the mean grid read-only; elsewhere delete needs
// two mean rows.
TEST_F(VirtualProbeDlgTest, AddAndDeleteFollowTheOvenAndTheRows)
{
    run.AddProbeResult(VirtualTestProbe(1));
    CVirtualProbeDlg dialog(&run, &colours, &formatter);
    Run(dialog, [&] {
        EXPECT_TRUE(dialog.IsEditable());
        EXPECT_TRUE(dialog.GetDlgItem(CVirtualProbeDlg::kAdd)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(CVirtualProbeDlg::kDelete)->isEnabled());
        dialog.OnAddMeanProbe();
        EXPECT_EQ(dialog.GetGrid(0)->GetRowCount(), 2);
        EXPECT_TRUE(dialog.GetDlgItem(CVirtualProbeDlg::kDelete)->isEnabled());
    }, false);

    auto* file = new CProcessFile;
    file->SetOven(new COven, 1);
    file->GetOven()->SetOvenTypeCode(3);
    run.SetProcessFile(file);
    run.SetProcessFileOwned(true);
    CVirtualProbeDlg locked(&run, &colours, &formatter);
    Run(locked, [&] {
        EXPECT_FALSE(locked.IsEditable());
        EXPECT_FALSE(locked.GetDlgItem(CVirtualProbeDlg::kAdd)->isEnabled());
        EXPECT_FALSE(locked.GetDlgItem(CVirtualProbeDlg::kDelete)->isEnabled());
        EXPECT_EQ(locked.GetGrid(0)->m_bEditable, 0);
        EXPECT_EQ(locked.GetGrid(1)->m_bEditable, 1);
    }, false);
}

// Add makes a row that is switched on, of every probe offered, a mean until
// the kind column says otherwise; OK stores each row with its kind. The
// grid is drawn as a table, never as an empty strip.
TEST_F(VirtualProbeDlgTest, AnAddedRowIsMadeWithTheKindChosen)
{
    run.AddProbeResult(VirtualTestProbe(1));
    run.AddProbeResult(VirtualTestProbe(2));
    run.AddProbeResult(VirtualTestProbe(3));
    CVirtualProbeDlg dialog(&run, &colours, &formatter);
    EXPECT_EQ(Run(dialog, [&] {
        CVirtualProbesGrid* grid = dialog.GetGrid(0);
        ASSERT_TRUE(grid->HasKindColumn());
        for (int col = 1; col <= 3; ++col)
            EXPECT_GT(grid->CGXGridCore::GetColWidth(static_cast<ROWCOL>(col)), 20) << col;
        dialog.OnAddMeanProbe();
        dialog.OnAddMeanProbe();
        ASSERT_EQ(grid->GetRowCount(), 3);
        EXPECT_GT(grid->width(), 300);
        for (int row = 2; row <= 3; ++row) {
            EXPECT_TRUE(grid->IsChecked(static_cast<DWORD>(row), 1)) << row;
            EXPECT_EQ(grid->GetRowKind(row), CVirtualProbeCalculationParameters::kindMean) << row;
        }
        // Row 2 the lowest of all three (the second choice down the list
        // after the mean and the highest), row 3 the first of #1 and #3
        // minus the second.
        grid->SetControlChoice(2, grid->GetKindColumn(), 2);
        grid->SetControlChoice(3, grid->GetKindColumn(), 3);
        grid->SetButtonBankProbeOn(3, grid->GetProbeColumn(), 1, FALSE);
    }, true), IDOK);
    ASSERT_NE(run.GetDerivedProbeParameters(4), nullptr);
    struct Expected {
        int kind;
        int enabled;
        std::vector<int> selection;
    };
    const Expected expected[] = {{CVirtualProbeCalculationParameters::kindMean, 0, {1, 1, 1}},
                                 {CVirtualProbeCalculationParameters::kindLowest, 1, {1, 1, 1}},
                                 {CVirtualProbeCalculationParameters::kindDifference, 1, {1, 0, 1}},
                                 {CVirtualProbeCalculationParameters::kindFirstDerivative, 0, {1, 1, 1}},
                                 {CVirtualProbeCalculationParameters::kindMaximumPeakDifference, 0, {1, 1, 1}}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CVirtualProbeCalculationParameters* definition = run.GetDerivedProbeParameters(i);
        EXPECT_EQ(definition->m_nKind, expected[i].kind);
        EXPECT_EQ(definition->m_nEnabled, expected[i].enabled);
        EXPECT_EQ(definition->m_probeSelection, expected[i].selection);
    }

    // Opened again, the rows show their kinds.
    CVirtualProbeDlg again(&run, &colours, &formatter);
    Run(again, [&] {
        CVirtualProbesGrid* grid = again.GetGrid(0);
        ASSERT_EQ(grid->GetRowCount(), 3);
        EXPECT_EQ(grid->GetRowKind(1), CVirtualProbeCalculationParameters::kindMean);
        EXPECT_EQ(grid->GetRowKind(2), CVirtualProbeCalculationParameters::kindLowest);
        EXPECT_EQ(grid->GetRowKind(3), CVirtualProbeCalculationParameters::kindDifference);
        EXPECT_TRUE(grid->IsChecked(3, 1));
    }, false);
}

// A row switched on that cannot make its probe keeps the dialog open with a
// message naming the row, and the run keeps what it had.
TEST_F(VirtualProbeDlgTest, ARowThatCannotMakeItsProbeIsRefused)
{
    run.AddProbeResult(VirtualTestProbe(1));
    run.AddProbeResult(VirtualTestProbe(2));
    run.AddProbeResult(VirtualTestProbe(3));
    run.AddProbeResult(VirtualTestProbe(4, 0, 2, 2000));
    struct Case {
        const char* name;
        int choice;
        std::vector<int> off;
        const char* said;
    };
    const Case cases[] = {
        {"a difference of three", 3, {3}, "takes two probes, the first minus the second"},
        {"a lowest of one", 2, {1, 2, 3}, "takes two probes or more"},
        {"a highest over two time bases", 1, {1}, "not recorded at the same times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> messages;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            messages.emplace_back(request.text);
            return IDOK;
        });
        CVirtualProbeDlg dialog(&run, &colours, &formatter);
        bool refused = false;
        Run(dialog, [&] {
            CVirtualProbesGrid* grid = dialog.GetGrid(0);
            dialog.OnAddMeanProbe();
            grid->SetControlChoice(2, grid->GetKindColumn(), c.choice);
            for (int probe : c.off)
                grid->SetButtonBankProbeOn(2, grid->GetProbeColumn(), probe, FALSE);
            dialog.OnOK();
            refused = dialog.GetEndCode() == 0;
        }, false);
        EXPECT_TRUE(refused);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.said), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("row 2"), std::string::npos) << messages[0];
        EXPECT_EQ(run.GetDerivedProbeParameters(0), nullptr);
    }
}

// 25 probes: ten to a bank line. The time window: ten shortest intervals,
// 10 s without samples, and under 50 ms refused.
// Ticking or clearing a definition's check box in any of the three grids
// enables or disables the probe bank of that grid's row, and of no other
// grid: the click reaches the grid it was made in.
TEST_F(VirtualProbeDlgTest, ACheckBoxClickReachesItsOwnGrid)
{
    run.AddProbeResult(VirtualTestProbe(1));
    run.AddProbeResult(VirtualTestProbe(2));
    CVirtualProbeDlg dialog(&run, &colours, &formatter);
    const auto bankOn = [&dialog](int kind) {
        DWORD bits = 0;
        EXPECT_TRUE(dialog.GetGrid(kind)->GetProbeButtonBankProperties(1, dialog.GetGrid(kind)->GetProbeColumn(), bits));
        return (bits & GX_BANK_DISABLED) == 0;
    };
    Run(dialog, [&] {
        for (int kind = 0; kind < CVirtualProbeDlg::kKinds; ++kind) {
            SCOPED_TRACE(kind);
            CVirtualProbesGrid* grid = dialog.GetGrid(kind);
            ASSERT_NE(grid, nullptr);
            for (const BOOL ticked : {TRUE, FALSE}) {
                std::vector<bool> before;
                for (int other = 0; other < CVirtualProbeDlg::kKinds; ++other)
                    before.push_back(bankOn(other));
                grid->SetCheck(1, 1, ticked);
                grid->OnClickedButtonRowCol(1, 1);
                EXPECT_EQ(bankOn(kind), ticked != FALSE);
                for (int other = 0; other < CVirtualProbeDlg::kKinds; ++other) {
                    if (other != kind) {
                        EXPECT_EQ(bankOn(other), before[static_cast<size_t>(other)]) << other;
                    }
                }
            }
        }
    }, false);
}

TEST_F(VirtualProbeDlgTest, TheBankAndTheTimeWindow)
{
    for (int n = 1; n <= 25; ++n)
        run.AddProbeResult(VirtualTestProbe(n, 0, 2, 2000));
    CVirtualProbeDlg dialog(&run, &colours, &formatter);
    std::vector<UINT> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.helpId);
        return IDOK;
    });
    bool refused = false;
    Run(dialog, [&] {
        EXPECT_EQ(dialog.GetBankWidth(), 10);
        EXPECT_EQ(dialog.GetTimeWindow().GetMilliseconds(), 20000);
        dialog.GetDlgItemAs<QLineEdit>(CVirtualProbeDlg::kTimeWindow)
            ->setText(QString::fromStdString(formatter.FormatTime(CMilliseconds(40))));
        dialog.OnOK();
        refused = dialog.GetEndCode() == 0;
    }, false);
    EXPECT_TRUE(refused);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(run.GetDerivedProbeParameters(0), nullptr);

    CVekfile empty;
    CVirtualProbeDlg none(&empty, &colours, &formatter);
    Run(none, [&] { EXPECT_EQ(none.GetTimeWindow().GetMilliseconds(), 10000); }, false);
}

} // namespace
