#include "kalvix/prediction/ui/pat_wizard_pages.h"

#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/ui/pat_wizard.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "grid/grid.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace pat_wizard_pages_local {
constexpr UINT kPatMethodCaption = 1256;
constexpr UINT kPatResultsCaption = 745;
constexpr UINT kPatSaveCaption = 832;
constexpr UINT kPatSaveNote = 1733;
constexpr UINT kPatProbeHeader = 399;
constexpr UINT kPatMaximumHeader = 33606;
constexpr UINT kPatMeanHeader = 33612;
constexpr UINT kPatMinimumHeader = 33608;
constexpr COLORREF kPatFillerColour = 0xF0FBFF;
constexpr COLORREF kPatGreyName = 0xA4A0A0;

QWidget* PatAddRow(CDialog* page, QGridLayout* layout, QWidget* widget, int id, int row, int column)
{
    layout->addWidget(page->AddControl(widget, id), row, column);
    return widget;
}

bool PatUsable(const CProbeResult* probe)
{
    return probe != nullptr && probe->IsEnabled() && probe->GetMeasurementType() == 0;
}
} // namespace pat_wizard_pages_local

// ---------------------------------------------------------------------------
// Creation method

CProfileAdjustedTemperatureWizardSelectCreationMethod::CProfileAdjustedTemperatureWizardSelectCreationMethod(
    CProfileAdjustedTemperatureWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pPatWizard(wizard),
      m_duration(wizard != nullptr ? wizard->GetDuration() : CMilliseconds(0))
{
    using namespace pat_wizard_pages_local;
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(kPatMethodCaption);
    auto* layout = new QGridLayout(this);
    auto* fromRun = new QRadioButton(QStringLiteral("From the mean of a run's probes"));
    auto* defined = new QRadioButton(QStringLiteral("Defined profile"));
    PatAddRow(this, layout, fromRun, IDC_FROM_RUN, 0, 0);
    PatAddRow(this, layout, defined, IDC_DEFINED, 1, 0);
    PatAddRow(this, layout, new QLabel(QStringLiteral("Duration")), -1, 2, 0);
    PatAddRow(this, layout, new QLineEdit, IDC_DURATION, 2, 1);
    PatAddRow(this, layout, new QLabel, IDC_DURATION_UNIT, 2, 2);
    PatAddRow(this, layout, new QLabel(QStringLiteral("Peak temperature")), -1, 3, 0);
    PatAddRow(this, layout, new QLineEdit, IDC_PEAK, 3, 1);
    PatAddRow(this, layout, new QLabel, IDC_PEAK_UNIT, 3, 2);
    PatAddRow(this, layout, new QLabel(QStringLiteral("Segments")), -1, 4, 0);
    PatAddRow(this, layout, new QLineEdit, IDC_SEGMENTS, 4, 1);
    layout->setRowStretch(5, 1);
    connect(fromRun, &QRadioButton::clicked, this, [this] { OnMethodRadio(); });
    connect(defined, &QRadioButton::clicked, this, [this] { OnMethodRadio(); });
}

BOOL CProfileAdjustedTemperatureWizardSelectCreationMethod::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    SetDlgItemText(IDC_DURATION_UNIT, CString(formatter.GetTimeUnitText().c_str()));
    SetDlgItemText(IDC_PEAK_UNIT, CString(formatter.GetTemperatureUnitText().c_str()));
    return FALSE;
}

int CProfileAdjustedTemperatureWizardSelectCreationMethod::GetNextChoice()
{
    return m_pPatWizard != nullptr && m_pPatWizard->GetCreationMethod() == CToleranceCurveWizard::kFromBandValues ? 1
                                                                                                                : 0;
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::EnableDefinedEdits()
{
    const bool defined =
        m_pPatWizard != nullptr && m_pPatWizard->GetCreationMethod() == CToleranceCurveWizard::kFromBandValues;
    EnableDlgItem(IDC_DURATION, defined);
    EnableDlgItem(IDC_PEAK, defined);
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::OnMethodRadio()
{
    if (!m_bShown || m_pPatWizard == nullptr)
        return;
    m_pPatWizard->SetCreationMethod(IsDlgButtonChecked(IDC_DEFINED) ? CToleranceCurveWizard::kFromBandValues
                                                                     : CToleranceCurveWizard::kFromRun);
    EnableDefinedEdits();
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    m_bShown = show ? 1 : 0;
    if (!show || m_pPatWizard == nullptr)
        return;
    const int method = m_pPatWizard->GetCreationMethod();
    CheckDlgButton(IDC_FROM_RUN, method == CToleranceCurveWizard::kFromRun);
    CheckDlgButton(IDC_DEFINED, method == CToleranceCurveWizard::kFromBandValues);
    UpdateData(FALSE);
    EnableDefinedEdits();
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pPatWizard == nullptr || m_pPatWizard->GetUnitsFormatter() == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        CUnitsExchange::DDX_Time(pDX, IDC_DURATION, m_duration);
        CDegreesC peak = m_pPatWizard->GetPeakTemperature();
        CUnitsExchange::DDX_Temperature(pDX, IDC_PEAK, peak);
        int segments = m_pPatWizard->GetSegmentCount();
        DDX_Text(pDX, IDC_SEGMENTS, segments);
        return;
    }
    CMilliseconds duration;
    CUnitsExchange::DDX_Time(pDX, IDC_DURATION, duration);
    CUnitsExchange::DDV_Time(pDX, duration.GetMilliseconds(), CMilliseconds(kShortestDuration),
                             CMilliseconds(kLongestDuration));
    m_duration = duration;
    m_pPatWizard->SetDuration(duration);
    CDegreesC peak;
    CUnitsExchange::DDX_Temperature(pDX, IDC_PEAK, peak);
    CUnitsExchange::DDV_Temperature(pDX, peak.GetCelsius(), CDegreesC(0.0, kUnitCelsius),
                                    CDegreesC(kHighestPeak, kUnitCelsius));
    m_pPatWizard->SetPeakTemperature(peak);
    int segments = 0;
    DDX_Text(pDX, IDC_SEGMENTS, segments);
    DDV_MinMaxInt(pDX, segments, CProfileAdjustedTemperatureWizard::kFewestSegments,
                  CProfileAdjustedTemperatureWizard::kMostSegments);
    m_pPatWizard->SetSegmentCount(segments);
    // The edit page builds a new curve from these choices.
    m_pPatWizard->DeleteToleranceCurve();
}

// ---------------------------------------------------------------------------
// The run's results

CProfileAdjustedTemperatureWizardDisplayResults::CProfileAdjustedTemperatureWizardDisplayResults(
    CProfileAdjustedTemperatureWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pPatWizard(wizard)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    m_pGrid = new CGXGrid;
    layout->addWidget(AddControl(m_pGrid, IDC_RESULTS_GRID), 0, 0);
}

CString CProfileAdjustedTemperatureWizardDisplayResults::GetPageTitle()
{
    return LoadWizardString(pat_wizard_pages_local::kPatResultsCaption);
}

void CProfileAdjustedTemperatureWizardDisplayResults::FillResults(const CVekfile* run)
{
    using namespace pat_wizard_pages_local;
    const CUnitsFormatter* formatter = m_pPatWizard ? m_pPatWizard->GetUnitsFormatter() : nullptr;
    if (run == nullptr || formatter == nullptr)
        return;
    const int probes = run->GetProbeCount();
    const CString unit(formatter->GetTemperatureUnitText().c_str());
    m_pGrid->SetColCount(3);
    m_pGrid->SetRowCount(static_cast<ROWCOL>(probes + 1));
    m_pGrid->SetValueRange(CGXRange(0, 0), LoadWizardString(kPatProbeHeader));
    m_pGrid->SetValueRange(CGXRange(0, 1), FillWizardFormat(LoadWizardString(kPatMaximumHeader), {unit}));
    m_pGrid->SetValueRange(CGXRange(0, 2), FillWizardFormat(LoadWizardString(kPatMeanHeader), {unit}));
    m_pGrid->SetValueRange(CGXRange(0, 3), FillWizardFormat(LoadWizardString(kPatMinimumHeader), {unit}));
    const CString invalid(formatter->GetInvalidValueText().c_str());
    for (int i = 0; i < probes; ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        const auto row = static_cast<ROWCOL>(i + 2);
        if (probe == nullptr)
            continue;
        CString name;
        name.Format("%d", probe->GetProbeNumber());
        m_pGrid->SetStyleRange(CGXRange(row, 0),
                               CGXStyle().SetValue(name).SetTextColor(probe->IsEnabled() ? RGB(0, 0, 0) : kPatGreyName));
        if (!probe->IsEnabled()) {
            m_pGrid->SetStyleRange(CGXRange(row, 1, row, 3), CGXStyle().SetValue("").SetInterior(kPatFillerColour));
            continue;
        }
        double highest = 0.0, lowest = 0.0, sum = 0.0;
        int valid = 0;
        const int samples = probe->GetSampleCount();
        for (int s = 0; s < samples; ++s) {
            const double v = probe->GetValue(static_cast<unsigned>(s));
            if (probe->IsSampleNotSet(s) || !IsValidFiniteValue(v))
                continue;
            highest = valid == 0 ? v : std::max(highest, v);
            lowest = valid == 0 ? v : std::min(lowest, v);
            sum += v;
            ++valid;
        }
        const bool usable = valid > 0 && probe->GetMeasurementType() == 0;
        m_pGrid->SetValueRange(CGXRange(row, 1), usable ? CString(formatter->FormatTemperature(highest).c_str()) : invalid);
        m_pGrid->SetValueRange(CGXRange(row, 2),
                               usable ? CString(formatter->FormatTemperature(sum / valid).c_str()) : invalid);
        m_pGrid->SetValueRange(CGXRange(row, 3), usable ? CString(formatter->FormatTemperature(lowest).c_str()) : invalid);
    }
    m_pGrid->SetStyleRange(CGXRange(0, 0, static_cast<ROWCOL>(probes + 1), 3), CGXStyle().SetReadOnly(TRUE));
}

void CProfileAdjustedTemperatureWizardDisplayResults::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (show && m_pPatWizard != nullptr)
        FillResults(m_pPatWizard->GetRunFile());
}

int CProfileAdjustedTemperatureWizardDisplayResults::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace pat_wizard_pages_local;
    const CVekfile* run = m_pPatWizard ? m_pPatWizard->GetRunFile() : nullptr;
    if (run == nullptr)
        return 1;
    std::vector<int> selection;
    int usable = 0;
    const int probes = run->GetProbeCount();
    for (int i = 0; i < probes; ++i) {
        const bool on = PatUsable(run->GetProbeResult(i));
        selection.push_back(on ? 1 : 0);
        usable += on ? 1 : 0;
    }
    if (usable == 0) {
        ShowMessageBoxText(LoadWizardString(kNoUsableProbeMessage), MB_ICONEXCLAMATION);
        return 0;
    }
    if (usable >= 2 && !run->AreSelectedProbesCompatible(&selection, true)) {
        ShowMessageBoxText(LoadWizardString(kProbesNotCombinedMessage), MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Save

CProfileAdjustedTemperatureWizardSave::CProfileAdjustedTemperatureWizardSave(CProfileAdjustedTemperatureWizard* wizard)
    : CToleranceCurveWizardSave(wizard)
{
    m_nExtensionId = kPatExtension;
    m_nBrowseFilterId = kPatFilter;
    m_nBrowseNameId = kPatBrowseName;
}

CString CProfileAdjustedTemperatureWizardSave::GetPageTitle()
{
    return oven_setup_wizard_pages::IndustryText(pat_wizard_pages_local::kPatSaveCaption);
}

BOOL CProfileAdjustedTemperatureWizardSave::OnInitDialog()
{
    CToleranceCurveWizardSave::OnInitDialog();
    SetHeaderText(oven_setup_wizard_pages::IndustryText(pat_wizard_pages_local::kPatSaveCaption), FALSE);
    SetDlgItemText(IDC_NOTE, LoadWizardString(pat_wizard_pages_local::kPatSaveNote));
    return FALSE;
}

int CProfileAdjustedTemperatureWizardSave::IsPageComplete(BOOL isCurrent)
{
    if (!UpdateData(TRUE))
        return 0;
    return SaveCurve(isCurrent, kPatEmptyName, kPatExtension, kPatOverwrite, 0);
}
