/*
 * Asks whether a survey gets one tolerance band or two and how wide they are, and writes the
 * answer through the pointers handed to the constructor. Widths are held in Celsius, while the
 * edit fields show them in the user's unit. A forward visit through OnActivatePage sets the
 * defaults, UpdateBandControls enables the fields that apply, and IsPageComplete reads them back
 * through DoDataExchange before storing anything. An enabled width field also means that one width
 * holds for the whole oven; a disabled one means that the zones keep their own.
 */
#include "kalvix/prediction/ui/reflow_survey_band_page.h"

#include "kalvix/workflows/ui/baseline_survey_wizard.h"

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/wizard/ui/wizard_formatter.h"
#include "kalvix/workflows/reflow_survey_envelope.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace reflow_survey_band_page {
namespace {

constexpr UINT kSurveyBandsTitle = 700;
constexpr UINT kSurveyOneBandText = 41660;
constexpr UINT kSurveyTwoBandsText = 41661;
constexpr UINT kSurveyWidthText = 41662;
constexpr UINT kSurveyInnerText = 41663;
constexpr UINT kSurveyOuterText = 41664;
constexpr UINT kSurveyZonesText = 41665;
constexpr int kSurveyZonesButtonWidth = 70;
constexpr UINT kSurveyBandsHelp = 3245;
constexpr int kSurveyFahrenheitUnit = 1;     // the formatter's shown unit: 0 Celsius, 1 Fahrenheit
// Unit labels in the order single, inner, outer. The constructor pairs them with the edit fields
// by position.
constexpr int kSurveyUnitTextIds[] = {5156, 5157, 5158};

// Replaces the whole list, so widths set zone by zone are lost. Zero zones leave it empty; the
// count must not be negative, because it is cast to size_t.
void FillSurveyZones(std::vector<double>& values, int zones, double width)
{
    values.assign(static_cast<size_t>(zones), width);
}

} // namespace
} // namespace reflow_survey_band_page

// The pointers are kept, not what they point to, so the targets must outlive the page. The output
// pointers may be null and are tested before each use.
CReflowMarquonBaseLineSurveyWizardSelectBands::CReflowMarquonBaseLineSurveyWizardSelectBands(
    CCommsWizard* wizard, int* singleBand, CToleranceCurveAdditionalParameters* bands, double* innerBand,
    double* outerBand, CReflowMarquonAnalysisParameters* parameters, CProcessFile* processFile)
    : CWizardDlgBase(IDD_REFLOW_SURVEY_BANDS, wizard), m_pOwner(wizard), m_pSingleBand(singleBand), m_pBands(bands),
      m_pInnerBand(innerBand), m_pOuterBand(outerBand), m_pParameters(parameters), m_pProcessFile(processFile)
{
    using namespace reflow_survey_band_page;
    resize(kWizardPageWidth, 200);
    const auto place = [this](QWidget* control, int id, QRect where) {
        control->setGeometry(where);
        AddControl(control, id);
    };
    place(new QRadioButton(kalvix::ui::ToQString(LoadWizardString(kSurveyOneBandText)), this), IDC_SURVEY_ONE_BAND,
          {10, 10, 300, 20});
    place(new QLabel(kalvix::ui::ToQString(LoadWizardString(kSurveyWidthText)), this), 5166, {30, 36, 110, 20});
    place(new QRadioButton(kalvix::ui::ToQString(LoadWizardString(kSurveyTwoBandsText)), this), IDC_SURVEY_TWO_BANDS,
          {10, 70, 300, 20});
    place(new QLabel(kalvix::ui::ToQString(LoadWizardString(kSurveyInnerText)), this), 5167, {30, 96, 110, 20});
    place(new QLabel(kalvix::ui::ToQString(LoadWizardString(kSurveyOuterText)), this), 5168, {30, 122, 110, 20});
    // One row for each width, its top matching the caption placed above. The zone button for two
    // bands sits at 109, halfway between the rows at 96 and 122, because it serves both.
    const struct {
        int edit;
        int spin;
        int unit;
        int top;
    } widths[] = {{IDC_SURVEY_SINGLE_WIDTH, IDC_SURVEY_SINGLE_SPIN, kSurveyUnitTextIds[0], 36},
                  {IDC_SURVEY_INNER_WIDTH, IDC_SURVEY_INNER_SPIN, kSurveyUnitTextIds[1], 96},
                  {IDC_SURVEY_OUTER_WIDTH, IDC_SURVEY_OUTER_SPIN, kSurveyUnitTextIds[2], 122}};
    for (const auto& width : widths) {
        place(new QLineEdit(this), width.edit, {145, width.top, 60, 22});
        // The spin: its upper half steps up, its lower half down.
        auto* spin = new QWidget(this);
        place(spin, width.spin, {207, width.top, 14, 22});
        for (const bool up : {true, false}) {
            auto* arrow = new QToolButton(spin);
            arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            arrow->setGeometry(0, up ? 0 : 11, 14, 11);
            // Copied for the lambda, since width refers to a local table that is gone by the time
            // a click arrives.
            const int edit = width.edit;
            connect(arrow, &QToolButton::clicked, this, [this, edit, up] { StepWidth(edit, up); });
        }
        place(new QLabel(this), width.unit, {225, width.top, 40, 20});
    }
    auto* oneZones = new QPushButton(kalvix::ui::ToQString(LoadWizardString(kSurveyZonesText)), this);
    place(oneZones, IDC_SURVEY_ONE_BAND_ZONES, {240, 36, kSurveyZonesButtonWidth, 24});
    auto* twoZones = new QPushButton(kalvix::ui::ToQString(LoadWizardString(kSurveyZonesText)), this);
    place(twoZones, IDC_SURVEY_TWO_BAND_ZONES, {240, 109, kSurveyZonesButtonWidth, 24});
    connect(oneZones, &QPushButton::clicked, this, [this] { OnZoneWidths(true); });
    connect(twoZones, &QPushButton::clicked, this, [this] { OnZoneWidths(false); });
    // The clicked signal reports the user's clicks and not changes made by code, so OnActivatePage
    // has to call UpdateBandControls itself after setting the buttons.
    for (int id : {IDC_SURVEY_ONE_BAND, IDC_SURVEY_TWO_BANDS})
        connect(qobject_cast<QRadioButton*>(GetDlgItem(id)), &QRadioButton::clicked, this,
                [this] { UpdateBandControls(); });
}

// Asked for at each use instead of being stored, so the page follows the application's current
// formatter.
const CUnitsFormatter& CReflowMarquonBaseLineSurveyWizardSelectBands::Formatter() const
{
    IAppServices* app = GetAppServices();
    return GetWizardFormatter(app != nullptr ? app->GetUnitsFormatter() : nullptr);
}

CString CReflowMarquonBaseLineSurveyWizardSelectBands::GetPageTitle()
{
    return LoadWizardString(reflow_survey_band_page::kSurveyBandsTitle);
}

// The process file whose oven supplies the zones. A survey or run chosen in the wizard takes
// precedence over the file given to the constructor, and if that choice has no run yet the answer
// is null, with no fallback to m_pProcessFile. Callers have to test for null.
CProcessFile* CReflowMarquonBaseLineSurveyWizardSelectBands::GetProcessFile() const
{
    // An existing survey chosen on the shared first page is the baseline run.
    if (const auto* survey = dynamic_cast<const CBaseLineSurveyWizard*>(m_pOwner); survey != nullptr) {
        if (survey->m_bUseBaselineFile)
            return survey->GetBaselineRun() != nullptr ? survey->GetBaselineRun()->GetProcessFile() : nullptr;
        return m_pProcessFile;
    }
    if (m_pOwner != nullptr && m_pOwner->m_bExistingRun)
        return m_pOwner->GetSecondRun() != nullptr ? m_pOwner->GetSecondRun()->GetProcessFile() : nullptr;
    return m_pProcessFile;
}

// Formats the width as a difference, not as a temperature: 10 degrees Celsius of width are 18 in
// Fahrenheit, not 50.
void CReflowMarquonBaseLineSurveyWizardSelectBands::ShowWidth(int editId, double celsius)
{
    SetDlgItemText(editId, CString(Formatter().FormatTemperatureDifference(celsius).c_str()));
}

void CReflowMarquonBaseLineSurveyWizardSelectBands::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace reflow_survey_band_page;
    if (!activate)
        return;
    const CUnitsFormatter& formatter = Formatter();
    // The unit texts must be in place before PlaceZoneButtons, which measures them.
    for (int id : kSurveyUnitTextIds)
        SetDlgItemText(id, CString(formatter.GetTemperatureUnitText().c_str()));
    PlaceZoneButtons();
    // Coming back to the page skips this block, so the widths and the choice made earlier stay.
    if (forward) {
        // Every visit forward starts from the default widths.
        if (m_pSingleBand != nullptr)
            *m_pSingleBand = 1;
        CheckDlgButton(IDC_SURVEY_ONE_BAND, 1);
        CheckDlgButton(IDC_SURVEY_TWO_BANDS, 0);
        const double outer = kSurveyDefaultOuterBand;
        const double inner = SurveyDefaultInnerBand(formatter.GetTemperatureUnit() == kSurveyFahrenheitUnit);
        m_singleWidth = outer;
        m_outerWidth = outer;
        m_innerWidth = inner;
        ShowWidth(IDC_SURVEY_SINGLE_WIDTH, outer);
        ShowWidth(IDC_SURVEY_OUTER_WIDTH, outer);
        ShowWidth(IDC_SURVEY_INNER_WIDTH, inner);
        if (m_pParameters != nullptr) {
            const CProcessFile* file = GetProcessFile();
            m_bPerZone = ProcessFileHasOvenAndRecipeFiles(file) ? 1 : 0;
            // Widths by zone are offered only from two zones up; a missing oven counts as 0. The
            // lists are filled in any case: one zone gives one entry, none gives empty lists,
            // which is why UpdateBandControls tests empty() before front().
            const int zones = file != nullptr && file->GetOven() != nullptr ? file->GetOven()->GetZoneCount(0, 1) : 0;
            if (zones < 2)
                m_bPerZone = 0;
            // The alarm lists carry the single or outer width, the warning lists the inner one.
            FillSurveyZones(m_pParameters->m_alarmLimitsAbove, zones, outer);
            FillSurveyZones(m_pParameters->m_alarmLimitsBelow, zones, outer);
            FillSurveyZones(m_pParameters->m_warningLimitsAbove, zones, inner);
            FillSurveyZones(m_pParameters->m_warningLimitsBelow, zones, inner);
            m_pParameters->m_bPerZoneLimits = 0;
        }
        GetDlgItem(IDC_SURVEY_ONE_BAND_ZONES)->setVisible(m_bPerZone != 0);
        GetDlgItem(IDC_SURVEY_TWO_BAND_ZONES)->setVisible(m_bPerZone != 0);
    }
    UpdateBandControls();
}

void CReflowMarquonBaseLineSurveyWizardSelectBands::PlaceZoneButtons()
{
    using namespace reflow_survey_band_page;
    // Each unit text as wide as it is, the zone buttons a gap to the right
    // of the widest, wide enough for their captions.
    constexpr int kGap = 6;
    constexpr int kCaptionMargin = 12;
    int right = 0;
    for (int id : kSurveyUnitTextIds) {
        auto* unit = qobject_cast<QLabel*>(GetDlgItem(id));
        if (unit == nullptr)
            continue;
        unit->resize(unit->fontMetrics().horizontalAdvance(unit->text()) + 2, unit->height());
        // QRect::right() is the last pixel inside the rectangle, hence the 1: a label at 225 that
        // is 20 wide gives 244 + 1 = 245, and the buttons then start at 251.
        right = std::max(right, unit->geometry().right() + 1);
    }
    for (int id : {IDC_SURVEY_ONE_BAND_ZONES, IDC_SURVEY_TWO_BAND_ZONES}) {
        auto* button = qobject_cast<QPushButton*>(GetDlgItem(id));
        if (button == nullptr)
            continue;
        const int caption = button->fontMetrics().horizontalAdvance(button->text()) + kCaptionMargin;
        // A caption of 50 pixels needs 62 and keeps the standard width of 70; one of 64 widens the
        // button to 76.
        button->setGeometry(right + kGap, button->y(), std::max(kSurveyZonesButtonWidth, caption), button->height());
    }
}

// Enables the fields of the chosen mode and disables the other mode's. Without analysis parameters
// nothing is changed. IsPageComplete later reads the enabled state as a decision, so a change here
// also changes what is stored.
void CReflowMarquonBaseLineSurveyWizardSelectBands::UpdateBandControls()
{
    if (m_pParameters == nullptr)
        return;
    const bool oneBand = IsDlgButtonChecked(IDC_SURVEY_ONE_BAND) != 0;
    const auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            GetDlgItem(id)->setEnabled(on);
    };
    if (oneBand) {
        // False when no single number describes the zones: alarm widths of 10, 10 and 12 disable
        // the field, while 10, 10 and 10 enable it and show 10. Without widths by zone the field
        // keeps its text.
        bool group = true;
        if (m_bPerZone && m_pParameters->AlarmZoneLimitsDiffer())
            group = false;
        else if (m_bPerZone && !m_pParameters->m_alarmLimitsAbove.empty())
            ShowWidth(IDC_SURVEY_SINGLE_WIDTH, m_pParameters->m_alarmLimitsAbove.front());
        enable({IDC_SURVEY_SINGLE_WIDTH, IDC_SURVEY_SINGLE_SPIN}, group);
        enable({IDC_SURVEY_ONE_BAND_ZONES}, true);
        enable({IDC_SURVEY_INNER_WIDTH, IDC_SURVEY_OUTER_WIDTH, IDC_SURVEY_INNER_SPIN, IDC_SURVEY_OUTER_SPIN,
                IDC_SURVEY_TWO_BAND_ZONES},
               false);
        return;
    }
    bool group = true;
    // With two bands a difference between zones locks both fields together, so inner and outer
    // widths are either both uniform or both kept by zone.
    if (m_bPerZone && m_pParameters->ZoneLimitsDiffer()) {
        group = false;
    } else if (m_bPerZone && !m_pParameters->m_alarmLimitsAbove.empty() &&
               !m_pParameters->m_warningLimitsAbove.empty()) {
        ShowWidth(IDC_SURVEY_OUTER_WIDTH, m_pParameters->m_alarmLimitsAbove.front());
        ShowWidth(IDC_SURVEY_INNER_WIDTH, m_pParameters->m_warningLimitsAbove.front());
    }
    enable({IDC_SURVEY_INNER_WIDTH, IDC_SURVEY_OUTER_WIDTH, IDC_SURVEY_INNER_SPIN, IDC_SURVEY_OUTER_SPIN}, group);
    enable({IDC_SURVEY_SINGLE_WIDTH, IDC_SURVEY_SINGLE_SPIN, IDC_SURVEY_ONE_BAND_ZONES}, false);
    // Stays enabled even when the width fields are locked, since the zone editor is the way back
    // to equal widths.
    enable({IDC_SURVEY_TWO_BAND_ZONES}, true);
}

// Changes only the text; the member follows at the next DoDataExchange. The number is parsed in
// the shown unit, whereas the stepped result goes to ShowWidth, which takes Celsius. Text that
// cannot be parsed counts as 0, and without product limits the maximum is practically unbounded.
void CReflowMarquonBaseLineSurveyWizardSelectBands::StepWidth(int editId, bool up)
{
    const CUnitsFormatter& formatter = Formatter();
    double shown = 0.0;
    if (!formatter.ParseDouble(GetDlgItemText(editId).GetString(), shown))
        shown = 0.0;
    const CProductLimits* limits = formatter.GetProductLimits();
    const double maximum = limits != nullptr ? limits->GetMaximumTemperature() : 1e300;
    ShowWidth(editId, StepSurveyWidth(shown, up, formatter.GetTemperatureUnit() == reflow_survey_band_page::kSurveyFahrenheitUnit, maximum));
}

// Does nothing without an editor, analysis parameters or an oven. After OK the zone lists are
// looked at again, as they decide whether the width fields show a common value or are locked.
void CReflowMarquonBaseLineSurveyWizardSelectBands::OnZoneWidths(bool oneBand)
{
    CProcessFile* file = GetProcessFile();
    if (!m_zoneEditor || m_pParameters == nullptr || file == nullptr || file->GetOven() == nullptr)
        return;
    if (m_zoneEditor(this, file->GetOven(), oneBand ? 1 : 0, reflow_survey_band_page::kSurveyBandsHelp) == IDOK)
        UpdateBandControls();
}

void CReflowMarquonBaseLineSurveyWizardSelectBands::DoDataExchange(CDataExchange* pDX)
{
    using namespace reflow_survey_band_page;
    CWizardDlgBase::DoDataExchange(pDX);
    // Only the way from the fields to the members is handled here; the other way goes through
    // ShowWidth.
    if (!pDX->m_bSaveAndValidate)
        return;
    const CProductLimits* limits = Formatter().GetProductLimits();
    const CDegreesC none(0.0, kUnitCelsius);
    const CDegreesC maximum(limits != nullptr ? limits->GetMaximumTemperature() : 1e9, kUnitCelsius);
    if (IsDlgButtonChecked(IDC_SURVEY_ONE_BAND)) {
        // A locked field is not read, so the member keeps its last value.
        if (GetDlgItem(IDC_SURVEY_SINGLE_WIDTH)->isEnabled()) {
            CUnitsExchange::DDX_Temperature(pDX, IDC_SURVEY_SINGLE_WIDTH, m_singleWidth, false);
            CUnitsExchange::DDV_Temperature(pDX, m_singleWidth, none, maximum, false);
        }
        return;
    }
    // The outer width has to be read before the inner one, whose upper limit it is: with 10
    // outside, an inner width of 12 is out of range.
    if (GetDlgItem(IDC_SURVEY_OUTER_WIDTH)->isEnabled()) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_SURVEY_OUTER_WIDTH, m_outerWidth, false);
        CUnitsExchange::DDV_Temperature(pDX, m_outerWidth, none, maximum, false);
    }
    if (GetDlgItem(IDC_SURVEY_INNER_WIDTH)->isEnabled()) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_SURVEY_INNER_WIDTH, m_innerWidth, false);
        CUnitsExchange::DDV_Temperature(pDX, m_innerWidth, none, CDegreesC(m_outerWidth, kUnitCelsius), false);
    }
}

int CReflowMarquonBaseLineSurveyWizardSelectBands::IsPageComplete(BOOL)
{
    using namespace reflow_survey_band_page;
    if (!UpdateData(TRUE))
        return 0;
    // Without these two targets the page counts as complete and nothing at all is stored, the
    // optional results at the end included.
    if (m_pSingleBand == nullptr || m_pBands == nullptr)
        return 1;
    const bool oneBand = IsDlgButtonChecked(IDC_SURVEY_ONE_BAND) != 0;
    *m_pSingleBand = oneBand ? 1 : 0;
    const double outer = oneBand ? m_singleWidth : m_outerWidth;
    // A single band is stored as the outer one with an inner width of 0. Each width is used for
    // both the upper and the lower side, so a single width of 10 gives 10 above and 10 below.
    const double inner = oneBand ? 0.0 : m_innerWidth;
    m_pBands->m_tempOuterUpper = CDegreesC(outer, kUnitCelsius);
    m_pBands->m_tempOuterLower = CDegreesC(outer, kUnitCelsius);
    m_pBands->m_tempInnerUpper = CDegreesC(inner, kUnitCelsius);
    m_pBands->m_tempInnerLower = CDegreesC(inner, kUnitCelsius);
    if (m_pParameters != nullptr) {
        // Uniform widths replace the zones' own; widths that differ by zone
        // are kept and judged zone by zone.
        const bool uniform = GetDlgItem(oneBand ? IDC_SURVEY_SINGLE_WIDTH : IDC_SURVEY_INNER_WIDTH)->isEnabled();
        if (uniform) {
            // The list's own length is the zone count, so an empty list stays empty. With one band
            // the warning lists are left as they are.
            const int zones = static_cast<int>(m_pParameters->m_alarmLimitsAbove.size());
            FillSurveyZones(m_pParameters->m_alarmLimitsAbove, zones, outer);
            FillSurveyZones(m_pParameters->m_alarmLimitsBelow, zones, outer);
            if (!oneBand) {
                FillSurveyZones(m_pParameters->m_warningLimitsAbove, zones, inner);
                FillSurveyZones(m_pParameters->m_warningLimitsBelow, zones, inner);
            }
        }
        // Tells users of the parameters which widths count: 0 for one width throughout, 1 for the
        // zones' own.
        m_pParameters->m_bPerZoneLimits = uniform ? 0 : 1;
    }
    if (m_pInnerBand != nullptr)
        *m_pInnerBand = inner;
    if (m_pOuterBand != nullptr)
        *m_pOuterBand = outer;
    return 1;
}
