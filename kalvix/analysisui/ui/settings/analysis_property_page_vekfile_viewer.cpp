/*
 * Shows and stores one temperature level and its direction, above or below, for a
 * time-at-measurement analysis. OnInitDialog takes the units formatter from the sheet's view and
 * fills the controls by hand. DoDataExchange reads the edited level back in the saving direction
 * and checks its range. OnOK then writes m_dLevel and the direction straight into the analysis's
 * parameters, so the exchange has to run before it. Without a formatter or parameters of the right
 * type, nothing is exchanged or stored.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_vekfile_viewer.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace analysis_property_page_vekfile_viewer {

constexpr UINT IDS_VIEWER_LEVEL_LABEL = 33929;
constexpr UINT IDS_VIEWER_ABOVE = 33931;
constexpr UINT IDS_VIEWER_BELOW = 33933;
// Upper bound of the accepted level in degrees Celsius; the lower bound, 0, stands in
// DoDataExchange.
constexpr double kHighestViewerLevel = 2000.0;

// Gives null both for a missing analysis and for one whose parameters are of another type, so
// callers need a single test.
CTimeAtMeasurementAnalysisParameters* LevelsOf(const CAnalysis* analysis)
{
    return analysis != nullptr ? dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(analysis->GetParameters())
                               : nullptr;
}

} // namespace analysis_property_page_vekfile_viewer

using namespace analysis_property_page_vekfile_viewer;

CAnalysisPropertyPageVekfileViewer::CAnalysisPropertyPageVekfileViewer(CAnalysis* analysis)
    : CPropertyPage(IDD_VEKFILE_VIEWER_PAGE), m_pAnalysis(analysis)
{
    SetCaption("Run Viewer");
    auto* form = new QFormLayout(this);
    form->addRow(AddControl(new QLabel, IDC_LEVEL_LABEL), AddControl(new QLineEdit, IDC_LEVEL));
    form->addRow(QString(), AddControl(new QComboBox, IDC_DIRECTION));
}

BOOL CAnalysisPropertyPageVekfileViewer::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CAnalysisView* view = sheet != nullptr ? sheet->GetAnalysisView() : nullptr;
    m_pFormatter = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    if (m_pFormatter == nullptr)
        return TRUE;
    CString label;
    AfxFormatString1(label, IDS_VIEWER_LEVEL_LABEL, m_pFormatter->GetTemperatureUnitText().c_str());
    kalvix::ui::SetControlText(GetDlgItem(IDC_LEVEL_LABEL), label);
    auto* direction = GetDlgItemAs<QComboBox>(IDC_DIRECTION);
    // The order of the two entries matters: index 0 means above and index 1 below, here and in
    // OnOK.
    direction->addItem(QString::fromLatin1(kalvix::ui::LoadKitString(IDS_VIEWER_ABOVE).GetString()));
    direction->addItem(QString::fromLatin1(kalvix::ui::LoadKitString(IDS_VIEWER_BELOW).GetString()));
    if (const CTimeAtMeasurementAnalysisParameters* levels = LevelsOf(m_pAnalysis)) {
        m_dLevel = levels->GetLevel(0);
        kalvix::ui::SetControlText(GetDlgItem(IDC_LEVEL), m_pFormatter->FormatTemperature(m_dLevel).c_str());
        direction->setCurrentIndex(levels->IsLevelAbove(0) ? 0 : 1);
    }
    return TRUE;
}

void CAnalysisPropertyPageVekfileViewer::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || !pDX->m_bSaveAndValidate || LevelsOf(m_pAnalysis) == nullptr)
        return;
    // The formatter has to be in scope while the exchange calls below run, as they take no
    // formatter themselves.
    CExchangeFormatterScope scope(m_pFormatter);
    CUnitsExchange::DDX_Temperature(pDX, IDC_LEVEL, m_dLevel);
    CUnitsExchange::DDV_Temperature(pDX, m_dLevel, CDegreesC(0.0, kUnitCelsius),
                                    CDegreesC(kHighestViewerLevel, kUnitCelsius));
}

void CAnalysisPropertyPageVekfileViewer::OnOK()
{
    CTimeAtMeasurementAnalysisParameters* levels = LevelsOf(m_pAnalysis);
    if (levels == nullptr || m_pFormatter == nullptr)
        return;
    // SetLevel and SetLevelAbove work on index 0, so an empty list first gets an entry.
    if (levels->GetLevelCount() == 0)
        levels->AddLevel(m_dLevel, 1, -1);
    levels->SetLevel(0, m_dLevel);
    const auto* direction = GetDlgItemAs<QComboBox>(IDC_DIRECTION);
    // Index 1 stores 0 (below); index 0, no selection or a missing box stores 1 (above).
    levels->SetLevelAbove(0, direction != nullptr && direction->currentIndex() == 1 ? 0 : 1);
}
