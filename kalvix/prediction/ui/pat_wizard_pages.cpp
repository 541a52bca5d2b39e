/*
 * Collects how the profile is to be made and, at the end, saves the curve to a file. The method
 * page writes its choices straight into the wizard: the radio buttons on each click, the duration,
 * peak and segment count when the page's data is saved. Saving that data also drops the wizard's
 * current curve, so the next build starts from the new choices. The save page leaves the work to
 * its base class and supplies the text, extension and filter ids for this kind of file.
 */
#include "kalvix/prediction/ui/pat_wizard_pages.h"

#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/prediction/ui/pat_wizard.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace pat_wizard_pages_local {
constexpr UINT kPatMethodCaption = 1256;
constexpr UINT kPatSaveCaption = 832;
constexpr UINT kPatSaveNote = 1733;

// Registers the widget with the page under its id before placing it in the grid. Plain labels that
// no code looks up are given -1.
QWidget* PatAddRow(CDialog* page, QGridLayout* layout, QWidget* widget, int id, int row, int column)
{
    layout->addWidget(page->AddControl(widget, id), row, column);
    return widget;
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
    // The page's dialog id doubles as its help id.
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
    // The empty row 5 takes the spare height, so rows 0 to 4 stay together at the top.
    layout->setRowStretch(5, 1);
    // Qt emits clicked for a user's click but not when code checks a button, so setting the
    // buttons in OnActivatePage does not come back through OnMethodRadio.
    connect(fromRun, &QRadioButton::clicked, this, [this] { OnMethodRadio(); });
    connect(defined, &QRadioButton::clicked, this, [this] { OnMethodRadio(); });
}

BOOL CProfileAdjustedTemperatureWizardSelectCreationMethod::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    // The unit labels come from the shared formatter, so they follow the units the user has
    // chosen.
    SetDlgItemText(IDC_DURATION_UNIT, CString(TimeUnitLabel(formatter).c_str()));
    SetDlgItemText(IDC_PEAK_UNIT, CString(formatter.GetTemperatureUnitText().c_str()));
    return FALSE;
}

int CProfileAdjustedTemperatureWizardSelectCreationMethod::GetNextChoice()
{
    // The value selects between the two targets DefineSequence sets for page 1. Without a wizard
    // it is 0, the run.
    return m_pPatWizard != nullptr && m_pPatWizard->GetCreationMethod() == CToleranceCurveWizard::kFromBandValues ? 1
                                                                                                                : 0;
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::EnableDefinedEdits()
{
    // Duration and peak shape only the bell. The segment field stays enabled because
    // BuildToleranceCurve takes the point count from it for a run too.
    const bool defined =
        m_pPatWizard != nullptr && m_pPatWizard->GetCreationMethod() == CToleranceCurveWizard::kFromBandValues;
    EnableDlgItem(IDC_DURATION, defined);
    EnableDlgItem(IDC_PEAK, defined);
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::OnMethodRadio()
{
    // Clicks count only while the page is shown, so one arriving before activation or after
    // leaving cannot change the method.
    if (!m_bShown || m_pPatWizard == nullptr)
        return;
    m_pPatWizard->SetCreationMethod(IsDlgButtonChecked(IDC_DEFINED) ? CToleranceCurveWizard::kFromBandValues
                                                                     : CToleranceCurveWizard::kFromRun);
    EnableDefinedEdits();
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    // Set before the early return, so that hiding the page clears the flag as well.
    m_bShown = show ? 1 : 0;
    if (!show || m_pPatWizard == nullptr)
        return;
    const int method = m_pPatWizard->GetCreationMethod();
    CheckDlgButton(IDC_FROM_RUN, method == CToleranceCurveWizard::kFromRun);
    CheckDlgButton(IDC_DEFINED, method == CToleranceCurveWizard::kFromBandValues);
    // Loads duration, peak and segments into the fields through DoDataExchange; the enabling after
    // it follows the method just shown.
    UpdateData(FALSE);
    EnableDefinedEdits();
}

void CProfileAdjustedTemperatureWizardSelectCreationMethod::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pPatWizard == nullptr || m_pPatWizard->GetUnitsFormatter() == nullptr)
        return;
    // Showing the page takes the duration from the page's own member, but the peak and segment
    // count from the wizard.
    if (!pDX->m_bSaveAndValidate) {
        CUnitsExchange::DDX_Time(pDX, IDC_DURATION, m_duration);
        CDegreesC peak = m_pPatWizard->GetPeakTemperature();
        CUnitsExchange::DDX_Temperature(pDX, IDC_PEAK, peak);
        int segments = m_pPatWizard->GetSegmentCount();
        DDX_Text(pDX, IDC_SEGMENTS, segments);
        return;
    }
    // Each value is read, checked and only then stored. The checks run for both methods, so a
    // duration or peak field disabled for a run still has to hold a value in range. The duration
    // limits are 20000 ms, or 20 seconds, and 864000000 ms, or 10 days.
    CMilliseconds duration;
    CUnitsExchange::DDX_Time(pDX, IDC_DURATION, duration);
    CUnitsExchange::DDV_Time(pDX, duration.GetMilliseconds(), CMilliseconds(kShortestDuration),
                             CMilliseconds(kLongestDuration));
    m_duration = duration;
    m_pPatWizard->SetDuration(duration);
    CDegreesC peak;
    CUnitsExchange::DDX_Temperature(pDX, IDC_PEAK, peak);
    // The comparison is made in Celsius whatever unit is displayed: 0 to 2000 degrees.
    CUnitsExchange::DDV_Temperature(pDX, peak.GetCelsius(), CDegreesC(0.0, kUnitCelsius),
                                    CDegreesC(kHighestPeak, kUnitCelsius));
    m_pPatWizard->SetPeakTemperature(peak);
    int segments = 0;
    DDX_Text(pDX, IDC_SEGMENTS, segments);
    // At least 3 and at most 50 segments are accepted, which gives 4 to 51 points.
    DDV_MinMaxInt(pDX, segments, CProfileAdjustedTemperatureWizard::kFewestSegments,
                  CProfileAdjustedTemperatureWizard::kMostSegments);
    m_pPatWizard->SetSegmentCount(segments);
    // The edit page builds a new curve from these choices.
    m_pPatWizard->DeleteToleranceCurve();
}

// ---------------------------------------------------------------------------
// Save

CProfileAdjustedTemperatureWizardSave::CProfileAdjustedTemperatureWizardSave(CProfileAdjustedTemperatureWizard* wizard)
    : CToleranceCurveWizardSave(wizard)
{
    // The base class keeps these ids; they are set here so that they are in place before the page
    // is shown.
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
    // Set after the base class has initialized the page, so this header and note replace any it
    // put there.
    SetHeaderText(oven_setup_wizard_pages::IndustryText(pat_wizard_pages_local::kPatSaveCaption), FALSE);
    SetDlgItemText(IDC_NOTE, LoadWizardString(pat_wizard_pages_local::kPatSaveNote));
    return FALSE;
}

int CProfileAdjustedTemperatureWizardSave::IsPageComplete(BOOL isCurrent)
{
    // The fields are read first; if that fails, no save is tried and the page cannot be left.
    if (!UpdateData(TRUE))
        return 0;
    return SaveCurve(isCurrent, kPatEmptyName, kPatExtension, kPatOverwrite, 0);
}
