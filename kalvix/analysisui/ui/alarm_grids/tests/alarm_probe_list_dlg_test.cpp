// The probe list dialog: its layout rule, the buttons' states and what OK
// and Cancel give back.
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/model/probes/probe_result.h"

namespace alarm_probe_list_dlg_test {

using kalvix::alarm_grids::test::AlarmGridFixture;

// Builds the probe dialog without showing it and checks how a selection vector of ints turns into
// button states and back. Dialog takes the rows and buttons per row from GetProbeButtonLayout and
// hands over a pointer to the caller's vector, which must outlive the dialog. EnsureInitialised
// prepares the buttons, so rules, filters and the run's probe settings are made before it. OnOK
// writes the states to the vector, 1 for a normal button and 0 for a latched one, while OnCancel
// leaves it alone.
class ProbeListDlgTest : public AlarmGridFixture
{
protected:
    std::unique_ptr<CProbeListDlg> Dialog(CVekfile* run, std::vector<int>* selection, int editable = 1)
    {
        int rows = 0, perRow = 0;
        // Without a run the count falls back to 6; the same count goes to the layout and to the
        // dialog, so the two agree.
        const int count = run ? run->GetProbeCount() : 6;
        GetProbeButtonLayout(count, rows, perRow);
        return std::make_unique<CProbeListDlg>(nullptr, rows, perRow, count, &colours, run, nullptr, selection,
                                               editable, HelpUtility(), -1, 0);
    }
    static CEnhancedButton* Button(CProbeListDlg& dialog, int index)
    {
        return dialog.GetButtonBank()->GetButton(index);
    }
};

TEST_F(ProbeListDlgTest, TheLayoutWidensAbove96Probes)
{
    struct Case
    {
        int count, rows, perRow;
    };
    // The expected rows equal count / perRow + 1 in integer division, so an exact multiple gets
    // one row more than it fills: 96 / 12 + 1 = 9 and 408 / 24 + 1 = 18, while 97 / 24 + 1 = 5.
    for (const Case& c : {Case{96, 9, 12}, Case{97, 5, 24}, Case{5, 1, 12}, Case{408, 18, 24}}) {
        int rows = 0, perRow = 0;
        GetProbeButtonLayout(c.count, rows, perRow);
        EXPECT_EQ(rows, c.rows) << c.count;
        EXPECT_EQ(perRow, c.perRow) << c.count;
    }
}

TEST_F(ProbeListDlgTest, AProbeSwitchedOffInTheRunIsLatchedAndInert)
{
    CVekfile* run = Run(6);
    // The probe at index 2 is off in the run although the selection holds 1 for it. Its button
    // comes up latched and OK writes 0, so the run's state wins over the caller's entry.
    run->GetProbeResult(2)->SetEnabled(0);
    std::vector<int> selection(6, 1);
    auto dialog = Dialog(run, &selection);
    dialog->EnsureInitialised();
    ASSERT_EQ(dialog->GetButtonBank()->GetButtonCount(), 6);
    EXPECT_EQ(Button(*dialog, 2)->GetState(), CEnhancedButton::StateLatched);
    EXPECT_FALSE(Button(*dialog, 2)->isEnabled());
    EXPECT_EQ(Button(*dialog, 1)->GetState(), CEnhancedButton::StateNormal);
    EXPECT_TRUE(Button(*dialog, 1)->isEnabled());
    Button(*dialog, 4)->SetState(CEnhancedButton::StateLatched);
    dialog->OnOK();
    EXPECT_EQ(dialog->GetEndCode(), IDOK);
    EXPECT_EQ(selection, (std::vector<int>{1, 1, 0, 1, 0, 1}));
}

TEST_F(ProbeListDlgTest, TheFirstProbesRuleAdmitsOnlyTheFirstThree)
{
    CVekfile* run = Run(6);
    std::vector<int> selection(6, 1);
    auto dialog = Dialog(run, &selection);
    dialog->m_nFirstProbesRule = CProbeListDlg::kOnlyFirstThree;
    dialog->EnsureInitialised();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Button(*dialog, i)->isEnabled(), i < 3) << i;

    auto other = Dialog(run, &selection);
    other->m_nFirstProbesRule = CProbeListDlg::kNotFirstThree;
    other->EnsureInitialised();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Button(*other, i)->isEnabled(), i >= 3) << i;
}

TEST_F(ProbeListDlgTest, TheTypeFilterGivesOneEntryPerButton)
{
    CVekfile* run = Run(6);
    run->GetProbeResult(1)->SetMeasurementType(3);
    run->GetProbeResult(4)->SetMeasurementType(3);
    std::vector<int> selection(6, 1);
    auto dialog = Dialog(run, &selection);
    // Type 0 matches four of the six probes, as indexes 1 and 4 were given type 3. OK then shrinks
    // the vector from 6 entries to 4, so a position in it is that of a button and no longer a
    // probe index.
    dialog->m_bTypeFilter = 1;
    dialog->m_nFilterType = 0;
    dialog->EnsureInitialised();
    EXPECT_EQ(dialog->GetButtonBank()->GetButtonCount(), 4);
    dialog->OnOK();
    EXPECT_EQ(selection.size(), 4u);
}

TEST_F(ProbeListDlgTest, CancelAndANotEditableOkLeaveTheSelection)
{
    CVekfile* run = Run(6);
    const std::vector<int> before{1, 0, 1, 0, 1, 0};
    std::vector<int> selection = before;
    auto cancelled = Dialog(run, &selection);
    cancelled->EnsureInitialised();
    // This entry starts at 0, so setting the button to normal is a real change that OK would have
    // written as 1.
    Button(*cancelled, 1)->SetState(CEnhancedButton::StateNormal);
    cancelled->OnCancel();
    EXPECT_EQ(cancelled->GetEndCode(), IDCANCEL);
    EXPECT_EQ(selection, before);

    auto locked = Dialog(run, &selection, 0);
    locked->EnsureInitialised();
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Button(*locked, i)->isEnabled());
    // A dialog that is not editable still ends with IDOK, so the end code alone does not tell
    // whether the selection was written.
    locked->OnOK();
    EXPECT_EQ(locked->GetEndCode(), IDOK);
    EXPECT_EQ(selection, before);
}

TEST_F(ProbeListDlgTest, ButtonsShowTheProbeNumberInItsTraceColour)
{
    CVekfile* run = Run(3);
    run->GetProbeResult(1)->SetMeasurementType(3);
    std::vector<int> selection(3, 1);
    auto dialog = Dialog(run, &selection);
    dialog->EnsureInitialised();
    EXPECT_EQ(std::string(Button(*dialog, 2)->GetCaption().GetString()), LoadStringText(33658) + "3");
    EXPECT_EQ(Button(*dialog, 2)->GetTextColour(), colours.GetProbeColour(2, -1));
    // Each button takes its probe's measurement type as its marker.
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(Button(*dialog, b)->GetMarkerType(), b == 1 ? 3 : 0) << b;
    // With TRUE as the last argument the colour is 0 in place of the probe's trace colour.
    EXPECT_EQ(GetProbeButtonColour(2, run, nullptr, TRUE), 0u);
}

} // namespace alarm_probe_list_dlg_test
