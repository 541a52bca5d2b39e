/*
 * Offers a check box for each statistic of a trend result and stores the choices in the trend's
 * display options. One table ties each box to its switch, and the base class builds, loads and
 * stores the boxes. Whenever boxes are loaded or clicked, ApplyOverallRule follows and enables the
 * overall box only while Pp, Ppk, Cp or Cpk is checked. OnOK writes the boxes back but preserves
 * the overall switch while its box is disabled.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_trend_analysis.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace analysis_property_page_trend_analysis {

using TrendPage = CAnalysisPropertyPageTrendAnalysis;
using Trend = CTrendAnalysisDisplayOptions;

// All bits are set, so a test against any nonzero mask succeeds.
constexpr unsigned kAlwaysShown = ~0u;
constexpr UINT IDS_TREND_LAST_RESULT = 33598;
// The within-spec box of a trend whose results are alarm results.
constexpr UINT IDS_TREND_ALTERNATIVE_WITHIN = 24063;
constexpr CLimitSettingsPage::SResultBox kTrendBoxes[] = {
    {TrendPage::IDC_SHOW_MAX, "Maximum", kAlwaysShown, Trend::kShowMax},
    {TrendPage::IDC_SHOW_MIN, "Minimum", kAlwaysShown, Trend::kShowMin},
    {TrendPage::IDC_SHOW_MEAN, "Mean", kAlwaysShown, Trend::kShowMean},
    {TrendPage::IDC_SHOW_SD, "Standard deviation", kAlwaysShown, Trend::kShowSD},
    {TrendPage::IDC_SHOW_PP, "Pp", kAlwaysShown, Trend::kShowPp},
    {TrendPage::IDC_SHOW_PPK, "Ppk", kAlwaysShown, Trend::kShowPpk},
    {TrendPage::IDC_SHOW_CP, "Cp", kAlwaysShown, Trend::kShowCp},
    {TrendPage::IDC_SHOW_CPK, "Cpk", kAlwaysShown, Trend::kShowCpk},
    {TrendPage::IDC_SHOW_OVERALL, "Overall", kAlwaysShown, Trend::kShowOverall},
    {TrendPage::IDC_SHOW_WITHIN_SPEC, "Within specification", kAlwaysShown, Trend::kShowWithinSpec},
};
constexpr int kCapabilityBoxes[] = {TrendPage::IDC_SHOW_PP, TrendPage::IDC_SHOW_PPK, TrendPage::IDC_SHOW_CP,
                                    TrendPage::IDC_SHOW_CPK};

} // namespace analysis_property_page_trend_analysis

using namespace analysis_property_page_trend_analysis;

// The base class gets no analysis, because this page takes its display options from the trend
// object instead.
CAnalysisPropertyPageTrendAnalysis::CAnalysisPropertyPageTrendAnalysis(CSimpleTrendAnalysis* trend)
    : CFixedAlarmSettingsPage(IDD_TREND_ANALYSIS_PAGE, nullptr), m_pTrend(trend)
{
    SetCaption("Trend Analysis");
    auto* layout = new QVBoxLayout(this);
    QGroupBox* group = MakeResultGroup(kTrendBoxes, IDC_CHECK_ALL);
    layout->addWidget(group);
    // The group's button checks all; the overall rule follows it.
    if (auto* all = group->findChild<QPushButton*>())
        connect(all, &QPushButton::clicked, this, [this] { ApplyOverallRule(); });
    layout->addStretch(1);
}

BOOL CAnalysisPropertyPageTrendAnalysis::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Options that are not null also prove that m_pTrend is not null, which the heading test below
    // relies on.
    m_pDisplayOptions = m_pTrend != nullptr ? m_pTrend->GetDisplayOptions() : nullptr;
    if (m_pDisplayOptions == nullptr)
        return FALSE;
    LoadResultBoxes();
    // The rule reads the check marks, so it has to run after they are loaded.
    ApplyOverallRule();
    if (GetSheet() != nullptr && m_pTrend->GetAlternativeHeading() != 0)
        kalvix::ui::SetControlText(GetDlgItem(IDC_SHOW_WITHIN_SPEC), kalvix::ui::LoadKitString(IDS_TREND_ALTERNATIVE_WITHIN));
    if (QWidget* first = GetDlgItem(IDC_SHOW_MAX))
        first->setFocus();
    return FALSE;
}

void CAnalysisPropertyPageTrendAnalysis::ApplyOverallRule()
{
    // One checked index is enough: Cpk alone enables the overall box, while Mean alone leaves it
    // disabled. Its check mark is not changed here.
    bool capability = false;
    for (int id : kCapabilityBoxes)
        capability = capability || IsChecked(id);
    EnableItem(IDC_SHOW_OVERALL, capability);
}

void CAnalysisPropertyPageTrendAnalysis::OnCheckAll()
{
    CheckAllResultBoxes();
    ApplyOverallRule();
}

void CAnalysisPropertyPageTrendAnalysis::OnResultBoxClicked(int id)
{
    if (KeepOneResultBoxChecked(id))
        AfxMessageBox(IDS_TREND_LAST_RESULT, MB_ICONEXCLAMATION);
    // The rule comes after the last-box check, which may have put a mark back.
    ApplyOverallRule();
}

void CAnalysisPropertyPageTrendAnalysis::OnOK()
{
    if (m_pDisplayOptions == nullptr)
        return;
    // The overall flag keeps its value while no capability index is shown.
    const int overall = m_pDisplayOptions->GetSwitch(Trend::kShowOverall);
    StoreResultBoxes();
    const QWidget* box = GetDlgItem(IDC_SHOW_OVERALL);
    // If the switch was 1 and no capability index is checked, 1 is put back whatever
    // StoreResultBoxes wrote.
    if (box != nullptr && !box->isEnabled())
        m_pDisplayOptions->SetSwitch(Trend::kShowOverall, overall);
}
