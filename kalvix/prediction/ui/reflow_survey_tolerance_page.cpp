/*
 * Lets the user shape the envelope of a reflow survey in the wizard: trim its ends in time and
 * widen or narrow its bands. Entering the page going forward takes the run and the curve from the
 * wizard. Typed times, dragged cursors and step arrows then change that curve by reading its band
 * traces, altering them, writing them back and redrawing. The two trim times are milliseconds
 * after the curve's first start, shared by the edits, the cursors and the per-zone shaping. On
 * completion a new survey hands its stepped widths to the wizard, while an edited one hands over
 * the typed widths and copies the curve into the recipe.
 */
#include "kalvix/prediction/ui/reflow_survey_tolerance_page.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/analysisui/ui/advanced_tolerances_dlg.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_tolerance_curve_range.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"
#include "kalvix/wizard/ui/wizard_formatter.h"
#include "kalvix/workflows/reflow_survey_envelope.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "platform/afx/datetime.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace reflow_survey_tolerance_page {
namespace {

constexpr UINT kSurveyToleranceTitle = 757;
constexpr UINT kSurveyToleranceHelp = 3244;
constexpr UINT kSurveyTrimStartText = 41902;
constexpr UINT kSurveyTrimEndText = 41903;
constexpr UINT kSurveyInnerBandText = 41904;
constexpr UINT kSurveyOuterBandText = 41905;
constexpr UINT kSurveyShowAnalysisText = 41906;
constexpr UINT kSurveyZoneBandsText = 41665;
constexpr short kSurveyAnalysisType = 17;
constexpr int kSurveyFahrenheit = 1;
// Two rows of 26 pixels are kept free below the chart. The controls in them are 22 high, which
// leaves 4 pixels between the rows.
constexpr int kSurveyToleranceRows = 2;
constexpr int kSurveyToleranceRowHeight = 26;
constexpr int kSurveyTrimStartLabel = 5136;
constexpr int kSurveyTrimEndLabel = 5148;
// Stands for a trim end that is not known yet. Trim compares it for exact equality, so assign it
// as it is and do no arithmetic on it. Being the largest double, an unknown end lets a typed start
// through (time < m_end), while an unknown start holds back a typed end (time > m_start).
constexpr double kSurveyTimeUnknown = std::numeric_limits<double>::max();
// Windows hands out the same message number for the same string, so the sender of this message has
// to register exactly this text.
constexpr const char* kSurveyAdvancedCurveMessage = "Reflow Marquon Wizard: Create Advanced TolCurve";
// The page's pictures: bitmap, static.
constexpr std::pair<UINT, int> kSurveyPictures[] = {{2458, IDC_SURVEY_TRIM_PICTURE},
                                                    {3257, IDC_SURVEY_BAND_PICTURE},
                                                    {655, IDC_SURVEY_ZONES_PICTURE}};

const CUnitsFormatter& SurveyToleranceFormatter()
{
    // The result is used by reference without a check, so with no application services the wizard
    // formatter is still asked for, with null as its argument.
    IAppServices* app = GetAppServices();
    return GetWizardFormatter(app != nullptr ? app->GetUnitsFormatter() : nullptr);
}

// The time of a sample after the curve's first start.
double SurveySampleTime(const CToleranceCurve& curve, const CProbeResult& trace, int sample)
{
    // Sample time and first start are on the same axis, and the difference is what the page calls
    // a time. A sample at 12500 ms on a curve that first starts at 2000 ms gives 10500.
    CMilliseconds time(0);
    trace.CalculateSampleTime(sample, time);
    return static_cast<double>(time.GetMilliseconds() - curve.GetFirstStartTime().GetMilliseconds());
}

// The first sample at or after the time (start side), the last at or
// before it (end side), on the maximum trace.
int SurveySampleAt(const CToleranceCurve& curve, double time, bool startSide)
{
    // With samples at 0, 1000 and 2000 ms and a time of 1500, the start side gives sample 2 and
    // the end side sample 1, so the chosen samples lie inside the wanted span. The scans rely on
    // times that rise with the index. The result is -1 if there is no trace or it has no samples.
    const CProbeResult* maximum = curve.GetTrace(CToleranceCurve::traceUpperSource);
    if (maximum == nullptr || maximum->GetSampleCount() == 0)
        return -1;
    const int count = maximum->GetSampleCount();
    if (startSide) {
        for (int i = 0; i < count; ++i)
            if (SurveySampleTime(curve, *maximum, i) >= time)
                return i;
        // A start later than the last sample falls back to the last sample.
        return count - 1;
    }
    for (int i = count - 1; i >= 0; --i)
        if (SurveySampleTime(curve, *maximum, i) <= time)
            return i;
    // An end earlier than the first sample falls back to the first sample.
    return 0;
}

// The reflow survey analysis of the run's first results set (null: none).
CAnalysis* SurveyAnalysisOf(const CVekfile* run)
{
    const CResultsSet* results = run != nullptr && run->GetResultsSetCount() > 0 ? run->GetResultsSet(0) : nullptr;
    return results != nullptr ? results->FindAnalysis(kSurveyAnalysisType, 0) : nullptr;
}

void SurveyFillZones(std::vector<double>& values, int zones, double width)
{
    // A negative count would become a huge size in the cast, so it is raised to zero and gives an
    // empty vector. Three zones of width 5 give {5, 5, 5}; earlier contents are dropped.
    values.assign(static_cast<std::size_t>(std::max(0, zones)), width);
}

// A spin of two arrows beside an edit or a value.
QWidget* SurveyStepButtons(QWidget* parent, const std::function<void(bool)>& step)
{
    // The two arrows are each 11 high and fill the 22 pixels LayOutControls gives the widget. It
    // has no layout of its own, so another height there would cut them off or leave a gap.
    auto* spin = new QWidget(parent);
    for (const bool up : {true, false}) {
        auto* arrow = new QToolButton(spin);
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setGeometry(0, up ? 0 : 11, 14, 11);
        // The lambda holds its own copy of the step function, which therefore outlives this call.
        // With the parent as context, Qt drops the connection when the page is destroyed.
        QObject::connect(arrow, &QToolButton::clicked, parent, [step, up] { step(up); });
    }
    return spin;
}

} // namespace
} // namespace reflow_survey_tolerance_page

// Creates the controls under their ids, which the other methods use to find them again. No run or
// curve is needed yet; the texts and visibility that depend on units or edit mode are set in
// OnInitDialog and later. Both trim ends begin as unknown.
CReflowMarquonBaseLineSurveyEditTolerance::CReflowMarquonBaseLineSurveyEditTolerance(
    CReflowMarquonBaseLineSurveyWizard* wizard, int* fullZoomSelector, CToleranceCurveAdditionalParameters* bands)
    : COperatorWizardGraphResultsDlg(IDD_REFLOW_SURVEY_TOLERANCE, wizard, fullZoomSelector, nullptr),
      m_pOwner(wizard), m_pBands(bands), m_start(reflow_survey_tolerance_page::kSurveyTimeUnknown),
      m_end(reflow_survey_tolerance_page::kSurveyTimeUnknown)
{
    using namespace reflow_survey_tolerance_page;
    m_namePrefix = "ReflowMarquonEditTolerance";
    m_bCreateColouredLine = 0;
    m_bCreateOvenZones = 1;
    m_bCreateMousePosition = 0;
    const auto text = [this](UINT id, int controlId) {
        auto* label = new QLabel(LoadWizardText(id), this);
        AddControl(label, controlId);
        return label;
    };
    text(kSurveyTrimStartText, kSurveyTrimStartLabel);
    text(kSurveyTrimEndText, kSurveyTrimEndLabel);
    for (int id : {IDC_SURVEY_TRIM_START, IDC_SURVEY_TRIM_END})
        AddControl(new QLineEdit(this), id);
    text(kSurveyInnerBandText, IDC_SURVEY_INNER_LABEL);
    text(kSurveyOuterBandText, IDC_SURVEY_OUTER_LABEL);
    // The first argument of StepBand picks the band: false is the inner one, true the outer one.
    // These arrows change the envelope itself, while the ones made with StepBandEdit change just
    // the number in an edit.
    AddControl(SurveyStepButtons(this, [this](bool up) { StepBand(false, up); }), IDC_SURVEY_INNER_STEP);
    AddControl(SurveyStepButtons(this, [this](bool up) { StepBand(true, up); }), IDC_SURVEY_OUTER_STEP);
    AddControl(new QLabel(this), IDC_SURVEY_INNER_VALUE);
    AddControl(new QLabel(this), IDC_SURVEY_OUTER_VALUE);
    for (int id : {IDC_SURVEY_EDIT_OUTER, IDC_SURVEY_EDIT_INNER})
        AddControl(new QLineEdit(this), id);
    AddControl(SurveyStepButtons(this, [this](bool up) { StepBandEdit(IDC_SURVEY_EDIT_OUTER, up); }),
               IDC_SURVEY_EDIT_OUTER_STEP);
    AddControl(SurveyStepButtons(this, [this](bool up) { StepBandEdit(IDC_SURVEY_EDIT_INNER, up); }),
               IDC_SURVEY_EDIT_INNER_STEP);
    // The unit the typed widths are in.
    for (int id : {IDC_SURVEY_EDIT_OUTER_UNIT, IDC_SURVEY_EDIT_INNER_UNIT})
        AddControl(new QLabel(this), id);
    AddControl(new QCheckBox(LoadWizardText(kSurveyShowAnalysisText), this), IDC_SURVEY_SHOW_ANALYSIS);
    auto* zoneBands = new QPushButton(LoadWizardText(kSurveyZoneBandsText), this);
    AddControl(zoneBands, IDC_SURVEY_CURVE_ZONES);
    connect(zoneBands, &QPushButton::clicked, this, [this] { OnCurveZoneBands(); });
    auto* analysisZones = new QPushButton(LoadWizardText(kSurveyZoneBandsText), this);
    AddControl(analysisZones, IDC_SURVEY_ANALYSIS_ZONES);
    connect(analysisZones, &QPushButton::clicked, this, [this] { OnAnalysisZoneBands(); });
    for (int id : {IDC_SURVEY_TRIM_PICTURE, IDC_SURVEY_BAND_PICTURE, IDC_SURVEY_ZONES_PICTURE})
        AddControl(new QLabel(this), id);
    // The per-zone widths dialog's Apply.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kSurveyAdvancedCurveMessage),
                                [this](CWindowMessageEvent&) { return static_cast<LRESULT>(OnCreateAdvancedTolCurve()); });
    // textChanged also fires when the program sets the text, not just when the user types. Code
    // that fills these two edits therefore clears m_bTextUpdate around setText, and the handlers
    // return at once while it is clear.
    connect(GetDlgItemAs<QLineEdit>(IDC_SURVEY_TRIM_START), &QLineEdit::textChanged, this,
            [this] { OnStartTimeChanged(); });
    connect(GetDlgItemAs<QLineEdit>(IDC_SURVEY_TRIM_END), &QLineEdit::textChanged, this,
            [this] { OnEndTimeChanged(); });
}

CReflowMarquonBaseLineSurveyEditTolerance::~CReflowMarquonBaseLineSurveyEditTolerance()
{
    // The page owns the range plugin while the chart merely refers to it. It is detached here
    // because m_pRange is destroyed right after this body, and the chart would be left with a
    // pointer to a deleted object.
    if (m_pRange != nullptr && GetChart() != nullptr && m_pRange->IsAttached())
        GetChart()->DetachPlugin(m_pRange.get());
}

CString CReflowMarquonBaseLineSurveyEditTolerance::GetPageTitle()
{
    return LoadWizardString(reflow_survey_tolerance_page::kSurveyToleranceTitle);
}

int CReflowMarquonBaseLineSurveyEditTolerance::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app != nullptr && app->ShowDialogHelp(reflow_survey_tolerance_page::kSurveyToleranceHelp) ? 1 : 0;
}

BOOL CReflowMarquonBaseLineSurveyEditTolerance::OnInitDialog()
{
    using namespace reflow_survey_tolerance_page;
    COperatorWizardGraphResultsDlg::OnInitDialog();
    // Read before the controls are shown or hidden below, which depends on it. OnActivatePage
    // reads it again each time the page is entered going forward.
    m_bEditMode = m_pOwner != nullptr && m_pOwner->IsEditMode();
    // The test for null keeps a repeated initialisation from attaching a second pair of cursors.
    if (GetChart() != nullptr && GetChart()->IsCreated() && m_pRange == nullptr) {
        m_pRange = std::make_unique<CGToleranceCurveRange>();
        m_pRange->SetName(m_namePrefix + "ToleranceCurveRange");
        // e.left tells which cursor moved and ends up as startMoved in Trim. The times go on
        // unchanged, so the range has to deliver them on the same axis as m_start and m_end.
        m_pRange->SetRangeCallback([this](const SToleranceRangeEvent& e) {
            OnRangeChanged(e.start, e.end, e.left != 0);
            return 1;
        });
        // A release has put the cursors back on the trimmed envelope's span;
        // the trim itself was done as the cursors moved.
        m_pRange->SetMouseUpCallback([](const SToleranceRangeReleasedEvent&) { return 1; });
        GetChart()->AttachPlugin(m_pRange.get());
    }
    // Points dragged on the chart go through OnCurveEdited first, which hides the shown widths
    // before it passes the move on.
    if (GetChart() != nullptr)
        if (CGToleranceCurve* plugin = GetChart()->GetToleranceCurvePlugin())
            plugin->SetPointMovedHandler([this](const SToleranceCurvePointMovedEvent& e) { OnCurveEdited(e); });
    for (const auto& [bitmap, control] : kSurveyPictures) {
        QImage picture;
        auto* label = GetDlgItemAs<QLabel>(control);
        // A bitmap that cannot be loaded leaves its label empty; the page works without it.
        if (label != nullptr && kalvix::ui::LoadBitmapResource(bitmap, picture) && !picture.isNull())
            label->setPixmap(QPixmap::fromImage(picture));
    }
    const CUnitsFormatter& formatter = SurveyToleranceFormatter();
    // The unit of the time axis is added in brackets, as it depends on the formatter and is not
    // part of the loaded text.
    SetDlgItemText(kSurveyTrimStartLabel, CString((LoadWizardString(kSurveyTrimStartText).GetString() + std::string(" (")
                                                   + TimeAxisUnitLabel(formatter, true) + ")")
                                                      .c_str()));
    // The band widths typed are those of a stored survey.
    for (int id : {IDC_SURVEY_EDIT_OUTER_UNIT, IDC_SURVEY_EDIT_INNER_UNIT})
        SetDlgItemText(id, CString(formatter.GetTemperatureUnitText().c_str()));
    for (int id : {IDC_SURVEY_EDIT_OUTER, IDC_SURVEY_EDIT_INNER, IDC_SURVEY_EDIT_OUTER_STEP,
                   IDC_SURVEY_EDIT_INNER_STEP, IDC_SURVEY_EDIT_OUTER_UNIT, IDC_SURVEY_EDIT_INNER_UNIT,
                   IDC_SURVEY_SHOW_ANALYSIS})
        GetDlgItem(id)->setVisible(m_bEditMode);
    if (m_bEditMode && m_pOwner != nullptr) {
        GetDlgItem(IDC_SURVEY_INNER_VALUE)->hide();
        GetDlgItem(IDC_SURVEY_OUTER_VALUE)->hide();
        // The typed widths start from those the wizard holds. They reach the wizard again in
        // IsPageComplete, after validation, so leaving the page otherwise does not change them
        // there.
        m_editOuterBand = m_pOwner->m_outerBand;
        m_editInnerBand = m_pOwner->m_innerBand;
        SetDlgItemText(IDC_SURVEY_EDIT_OUTER, CString(formatter.FormatTemperatureDifference(m_editOuterBand).c_str()));
        SetDlgItemText(IDC_SURVEY_EDIT_INNER, CString(formatter.FormatTemperatureDifference(m_editInnerBand).c_str()));
        const CAnalysis* analysis = SurveyAnalysisOf(m_pOwner->GetSurveyRun());
        // Without a survey analysis the box is left unticked. DoDataExchange writes the tick back
        // to the same analysis when the page is saved.
        CheckDlgButton(IDC_SURVEY_SHOW_ANALYSIS, analysis != nullptr && analysis->IsEnabled() ? 1 : 0);
    }
    return TRUE;
}

void CReflowMarquonBaseLineSurveyEditTolerance::LayOutControls()
{
    using namespace reflow_survey_tolerance_page;
    // At a height of 400 the rows start at 348 and the chart is 344 high, 4 pixels short of them.
    // The limits at zero keep a very low window from giving negative sizes.
    const int top = std::max(0, height() - kSurveyToleranceRows * kSurveyToleranceRowHeight);
    if (GetChart() != nullptr)
        GetChart()->setGeometry(0, 0, width(), std::max(0, top - 4));
    const int second = top + kSurveyToleranceRowHeight;
    // The band labels grow to their text in the program's font; what stands
    // right of a label moves with it.
    auto labelWidth = [this](int id) {
        const QWidget* label = GetDlgItem(id);
        // 60 is the width the positions below are laid out for, so a label adds to the shifts just
        // by what it needs beyond that.
        return std::max(60, label != nullptr ? label->sizeHint().width() : 0);
    };
    // Editing a stored survey the unit stands beside each typed width, and
    // what follows moves out of its way.
    const QWidget* unitLabel = GetDlgItem(IDC_SURVEY_EDIT_OUTER_UNIT);
    // Outside edit mode this is zero and the unit takes no room. With a text 20 pixels wide it is
    // 24: the label and a gap of 4.
    const int unit = m_bEditMode && unitLabel != nullptr ? std::max(16, unitLabel->sizeHint().width()) + 4 : 0;
    const int inner = labelWidth(IDC_SURVEY_INNER_LABEL) - 60;
    // Both values are shifts to the right, not widths, and outer includes inner. With label widths
    // of 80 and 70 and no unit, inner is 20 and outer is 30: the outer label then runs from 180 to
    // 250 and its arrows stand at 252.
    const int outer = inner + unit + labelWidth(IDC_SURVEY_OUTER_LABEL) - 60;
    // A shown value and the edit for the same band have the same left edge on purpose, as
    // ShowBandValues shows one or the other. An entry that should move with the labels needs the
    // matching shift in its x.
    const struct {
        int id;
        QRect where;
    } places[] = {{kSurveyTrimStartLabel, {4, top, 90, 22}},
                  {IDC_SURVEY_TRIM_START, {96, top, 60, 22}},
                  {kSurveyTrimEndLabel, {162, top, 60, 22}},
                  {IDC_SURVEY_TRIM_END, {224, top, 60, 22}},
                  {IDC_SURVEY_INNER_LABEL, {4, second, 60 + inner, 22}},
                  {IDC_SURVEY_INNER_STEP, {66 + inner, second, 14, 22}},
                  {IDC_SURVEY_INNER_VALUE, {82 + inner, second, 60, 22}},
                  {IDC_SURVEY_EDIT_INNER, {82 + inner, second, 50, 22}},
                  {IDC_SURVEY_EDIT_INNER_STEP, {134 + inner, second, 14, 22}},
                  {IDC_SURVEY_EDIT_INNER_UNIT, {150 + inner, second, std::max(0, unit - 4), 22}},
                  {IDC_SURVEY_OUTER_LABEL, {160 + inner + unit, second, 60 + outer - inner - unit, 22}},
                  {IDC_SURVEY_OUTER_STEP, {222 + outer, second, 14, 22}},
                  {IDC_SURVEY_OUTER_VALUE, {238 + outer, second, 60, 22}},
                  {IDC_SURVEY_EDIT_OUTER, {238 + outer, second, 50, 22}},
                  {IDC_SURVEY_EDIT_OUTER_STEP, {290 + outer, second, 14, 22}},
                  {IDC_SURVEY_EDIT_OUTER_UNIT, {306 + outer, second, std::max(0, unit - 4), 22}},
                  {IDC_SURVEY_SHOW_ANALYSIS, {290, top, std::max(20, width() - 294), 22}},
                  {IDC_SURVEY_CURVE_ZONES, {310 + outer + unit, second, 70, 22}},
                  {IDC_SURVEY_ANALYSIS_ZONES, {384 + outer + unit, second, 70, 22}},
                  {IDC_SURVEY_TRIM_PICTURE, {286, top, 22, 22}},
                  {IDC_SURVEY_BAND_PICTURE, {140 + inner, second, 16, 22}},
                  {IDC_SURVEY_ZONES_PICTURE, {458 + outer + unit, second, 22, 22}}};
    for (const auto& place : places)
        if (QWidget* control = GetDlgItem(place.id))
            control->setGeometry(place.where);
    // A curve of one band has no inner band: its step takes the inner
    // label's place and the value shown beside it follows.
    const CToleranceCurve* curve = GetToleranceCurve();
    if (curve == nullptr || curve->GetBandCount() != 1)
        return;
    QWidget* step = GetDlgItem(IDC_SURVEY_OUTER_STEP);
    const QWidget* label = GetDlgItem(IDC_SURVEY_INNER_LABEL);
    if (step != nullptr && label != nullptr) {
        // With no shifts the step moves from 222 to 4, a shift of 218, and the value from 238 to
        // 20, just right of the arrows. The table above has set the positions afresh, so repeated
        // calls do not move them further.
        const int shift = step->x() - label->x();
        step->move(label->x(), step->y());
        if (QWidget* value = GetDlgItem(IDC_SURVEY_OUTER_VALUE))
            value->move(value->x() - shift, value->y());
    }
}

void CReflowMarquonBaseLineSurveyEditTolerance::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace reflow_survey_tolerance_page;
    // Going forward loads the page afresh from the wizard. Coming back to it skips this block, so
    // the zone widths in the wizard are not reset.
    if (activate && forward && m_pOwner != nullptr) {
        // Times left from an earlier visit may belong to another curve. UpdateTimeWindow fills
        // them in again below, if the bands have a span.
        m_start = kSurveyTimeUnknown;
        m_end = kSurveyTimeUnknown;
        m_bEditMode = m_pOwner->IsEditMode();
        CVekfile* run = m_pOwner->GetSurveyRun();
        if (run == nullptr)
            return;
        SetRun(run);
        // The wizard has to prepare the curve before its pointer is fetched on the next line.
        m_pOwner->PrepareToleranceCurve();
        SetToleranceCurve(m_pOwner->GetToleranceCurve());
        m_bZones = ProcessFileHasOvenAndRecipeFiles(run->GetProcessFile());
        m_bShowZones = m_bZones ? 1 : 0;
        m_nZones = run->GetOven() != nullptr ? run->GetOven()->GetZoneCount(0, 1) : 0;
        // The upper widths alone supply the one figure shown for each band. Trim still takes the
        // upper and lower widths separately from m_pBands.
        if (m_pBands != nullptr) {
            m_newInnerBand = m_pBands->m_tempInnerUpper.GetCelsius();
            m_newOuterBand = m_pBands->m_tempOuterUpper.GetCelsius();
        }
        // This needs the curve, the zone count and both widths, so it has to stay behind the lines
        // that set them.
        if (m_bZones)
            FillZoneBands();
        GetDlgItem(IDC_SURVEY_CURVE_ZONES)->setVisible(m_bZones);
        // Analysis limits by zone make sense from two zones on; with a single zone the typed
        // widths already say everything.
        GetDlgItem(IDC_SURVEY_ANALYSIS_ZONES)->setVisible(m_bEditMode && m_bZones && m_nZones > 1);
    }
    COperatorWizardGraphResultsDlg::OnActivatePage(activate, forward);
    if (!activate || GetRun() == nullptr)
        return;
    // The layout depends on the band count, so it follows the binding of the curve.
    // UpdateTimeWindow has to come before the refresh of the range, since it gives the range its
    // curve and its two times.
    LayOutControls();
    ShowBandValues();
    UpdateTimeWindow();
    if (m_pRange != nullptr)
        m_pRange->OnRefresh(TRUE, FALSE);
}

void CReflowMarquonBaseLineSurveyEditTolerance::ShowBandValues()
{
    const CToleranceCurve* curve = GetToleranceCurve();
    // In a curve of one band the outer band is the one in use, so the inner controls go and the
    // outer label too, there being nothing to tell apart.
    const bool oneBand = curve != nullptr && curve->GetBandCount() == 1;
    const CUnitsFormatter& formatter = reflow_survey_tolerance_page::SurveyToleranceFormatter();
    // Widths are held in Celsius throughout the page and turned into the user's unit just for
    // display.
    const auto shown = [&formatter](double celsius) {
        return CString((formatter.FormatTemperatureDifference(celsius) + " " + formatter.GetTemperatureUnitText()).c_str());
    };
    for (int id : {IDC_SURVEY_INNER_LABEL, IDC_SURVEY_INNER_STEP, IDC_SURVEY_OUTER_LABEL})
        GetDlgItem(id)->setVisible(!oneBand);
    GetDlgItem(IDC_SURVEY_INNER_VALUE)->setVisible(!m_bEditMode && !oneBand);
    GetDlgItem(IDC_SURVEY_OUTER_VALUE)->setVisible(!m_bEditMode);
    for (int id : {IDC_SURVEY_EDIT_INNER, IDC_SURVEY_EDIT_INNER_STEP, IDC_SURVEY_EDIT_INNER_UNIT})
        GetDlgItem(id)->setVisible(m_bEditMode && !oneBand);
    SetDlgItemText(IDC_SURVEY_INNER_VALUE, shown(m_newInnerBand));
    SetDlgItemText(IDC_SURVEY_OUTER_VALUE, shown(m_newOuterBand));
    if (m_bEditMode && m_pOwner != nullptr && m_pOwner->GetAnalysisParameters() != nullptr) {
        // Widths that differ by zone are kept as they are.
        const bool perZone = m_pOwner->GetAnalysisParameters()->m_bPerZoneLimits != 0;
        // The enabled state is more than appearance: DoDataExchange skips a disabled edit, and
        // IsPageComplete takes a disabled outer edit to mean widths by zone. Disabling these edits
        // for another reason would change what is stored.
        for (int id : {IDC_SURVEY_EDIT_OUTER, IDC_SURVEY_EDIT_OUTER_STEP, IDC_SURVEY_EDIT_INNER,
                       IDC_SURVEY_EDIT_INNER_STEP})
            GetDlgItem(id)->setEnabled(!perZone);
    }
}

void CReflowMarquonBaseLineSurveyEditTolerance::FillZoneBands()
{
    if (m_pOwner == nullptr)
        return;
    using reflow_survey_tolerance_page::SurveyFillZones;
    // Each zone first gets the uniform width, the same above and below the curve. That is the
    // final result for a new survey.
    SurveyFillZones(m_pOwner->m_innerAbove, m_nZones, m_newInnerBand);
    SurveyFillZones(m_pOwner->m_innerBelow, m_nZones, m_newInnerBand);
    SurveyFillZones(m_pOwner->m_outerAbove, m_nZones, m_newOuterBand);
    SurveyFillZones(m_pOwner->m_outerBelow, m_nZones, m_newOuterBand);
    const CToleranceCurve* curve = GetToleranceCurve();
    const CToleranceCurveAdvancedBandInformation* stored = curve != nullptr ? curve->GetAdvancedBandInfo() : nullptr;
    if (!m_bEditMode || stored == nullptr)
        return;
    // Copies as far as both lists reach, so a stored list of another length does no harm. With
    // five zones and three stored widths, the first three are taken over and the last two keep the
    // uniform width.
    const auto take = [](std::vector<double>& into, const std::vector<double>& from) {
        for (std::size_t i = 0; i < into.size() && i < from.size(); ++i)
            into[i] = from[i];
    };
    take(m_pOwner->m_innerAbove, stored->m_innerUpper);
    take(m_pOwner->m_innerBelow, stored->m_innerLower);
    take(m_pOwner->m_outerAbove, stored->m_outerUpper);
    take(m_pOwner->m_outerBelow, stored->m_outerLower);
}

QString CReflowMarquonBaseLineSurveyEditTolerance::FormatTrimTime(double time) const
{
    const CUnitsFormatter& formatter = reflow_survey_tolerance_page::SurveyToleranceFormatter();
    // The text is made from whole milliseconds and may be coarser still, so reading it back need
    // not give the exact time. That is why m_start and m_end are kept as numbers and not taken
    // from the edits.
    const auto ms = static_cast<std::int64_t>(std::llround(time));
    const CVekfile* run = GetRun();
    if (run == nullptr)
        return kalvix::ui::ToQString(formatter.FormatTime(ms));
    // As the run shows its times: a clock time in the time-of-day format.
    return kalvix::ui::ToQString(formatter.FormatRunTime(run->GetStartDateTime(),
                                                          run->GetFirstStartTime().GetMilliseconds(),
                                                          run->GetRunDuration().GetMilliseconds(), ms, false, 0));
}

bool CReflowMarquonBaseLineSurveyEditTolerance::ReadTrimTime(int editId, double& time) const
{
    const CUnitsFormatter& formatter = reflow_survey_tolerance_page::SurveyToleranceFormatter();
    const auto* edit = GetDlgItemAs<QLineEdit>(editId);
    std::int64_t ms = 0;
    const CVekfile* run = GetRun();
    // In this format the text is a clock time and has to be converted; otherwise it is already a
    // time after the first start. On false the caller's time is left as it was.
    if (run != nullptr && formatter.IsTimeOfDayFormat()) {
        // A clock time on the run's start day, from the run's first start.
        if (edit == nullptr
            || !formatter.ParseTimeText(edit->text().trimmed().toStdString(), ms, false, 0, false, 0, true, true))
            return false;
        const COleDateTime& start = run->GetStartDateTime();
        // The clock time becomes a time of the run, and the first start is then taken off. A run
        // time of 65000 ms with a first start at 5000 gives 60000, the axis that m_start and m_end
        // use.
        time = static_cast<double>(SurveyClockTimeToRunTime(start.GetHour(), start.GetMinute(), start.GetSecond(), ms)
                                   - run->GetFirstStartTime().GetMilliseconds());
        return true;
    }
    if (edit == nullptr || !formatter.ParseTimeText(edit->text().trimmed().toStdString(), ms, true, 0))
        return false;
    time = static_cast<double>(ms);
    return true;
}

void CReflowMarquonBaseLineSurveyEditTolerance::UpdateTimeWindow()
{
    const CToleranceCurve* curve = GetToleranceCurve();
    const CProbeResult* outer = curve != nullptr ? curve->GetTrace(CToleranceCurve::traceOuterUpper) : nullptr;
    // Without an outer trace, or below without a span, the old times, texts and cursors stay as
    // they are.
    if (outer == nullptr)
        return;
    SSurveyBandTraces traces;
    int first = 0;
    int last = 0;
    if (!ReadSurveyBandTraces(*curve, traces) || !SurveyBandSpan(traces, first, last))
        return;
    // The ends come from the samples the bands really cover, not from the last time asked for, so
    // the page follows any change made to the curve elsewhere.
    m_start = reflow_survey_tolerance_page::SurveySampleTime(*curve, *outer, first);
    m_end = reflow_survey_tolerance_page::SurveySampleTime(*curve, *outer, last);
    if (m_pRange != nullptr) {
        m_pRange->m_start = CMilliseconds(std::llround(m_start));
        m_pRange->m_end = CMilliseconds(std::llround(m_end));
        // The cast removes a const added by the local variable; the range works on the same curve
        // object that Trim changes.
        m_pRange->m_curve = const_cast<CToleranceCurve*>(curve);
        m_pRange->SetEnabled(TRUE);
        m_pRange->SetVisible(TRUE);
        // Editing on: the two cursors the user drags.
        m_pRange->SetEditableFlag(TRUE);
    }
    // Without this flag each setText would run its change handler, which would read back the
    // formatted, possibly rounded time and trim the envelope again.
    m_bTextUpdate = false;
    GetDlgItemAs<QLineEdit>(IDC_SURVEY_TRIM_START)->setText(FormatTrimTime(m_start));
    GetDlgItemAs<QLineEdit>(IDC_SURVEY_TRIM_END)->setText(FormatTrimTime(m_end));
    m_bTextUpdate = true;
}

void CReflowMarquonBaseLineSurveyEditTolerance::RefreshCurve()
{
    CToleranceCurve* curve = GetToleranceCurve();
    // The full zoom is worked out from the changed curve first, so that the graph range applied
    // next is based on it.
    if (curve != nullptr)
        curve->UpdateFullZoom();
    ApplyGraphRange(1, 1, 1);
    if (CSimpleGraphView* chart = GetChart()) {
        chart->RefreshPlugins(nullptr, TRUE, FALSE);
        // Trim, StepBand and OnCreateAdvancedTolCurve switch automatic repainting off and rely on
        // this line to switch it on again. A way out of them between the two points would leave
        // the chart frozen.
        chart->SetChartAutoRepaint(TRUE);
        chart->ChartRepaint();
    }
}

// Moves one end of the envelope, the start if startMoved is set. updateText is true for the
// cursors, whose edit has to follow, and false for typed times, where replacing the text would
// disturb the user's typing.
void CReflowMarquonBaseLineSurveyEditTolerance::Trim(double start, double end, bool startMoved, bool updateText)
{
    using namespace reflow_survey_tolerance_page;
    CToleranceCurve* curve = GetToleranceCurve();
    if (m_pBands == nullptr || curve == nullptr || GetRun() == nullptr)
        return;
    // The first move of either end only records where it is.
    const bool known = startMoved ? m_start != kSurveyTimeUnknown : m_end != kSurveyTimeUnknown;
    // Whether the end was known is worked out before it is overwritten here. Both times are stored
    // even if nothing is trimmed, so the next move of that end finds it known.
    m_start = start;
    m_end = end;
    if (!known)
        return;
    SSurveyBandTraces traces;
    if (!ReadSurveyBandTraces(*curve, traces) || curve->GetTrace(CToleranceCurve::traceUpperSource) == nullptr
        || curve->GetTrace(CToleranceCurve::traceLowerSource) == nullptr)
        return;
    // Stays off until RefreshCurve, so that the chart does not paint a state in which some bands
    // are trimmed and others are not. The early returns are all above this line.
    if (CSimpleGraphView* chart = GetChart())
        chart->SetChartAutoRepaint(FALSE);
    // The initialisers go by position: outer upper, inner upper, inner lower, outer lower.
    // Swapping two of them compiles and gives wrong bands.
    const SSurveyTrimWidths widths{m_pBands->m_tempOuterUpper.GetCelsius(), m_pBands->m_tempInnerUpper.GetCelsius(),
                                   m_pBands->m_tempInnerLower.GetCelsius(), m_pBands->m_tempOuterLower.GetCelsius()};
    const int sample = SurveySampleAt(*curve, startMoved ? start : end, startMoved);
    TrimSurveyBandTraces(traces, SurveyTraceValues(curve->GetTrace(CToleranceCurve::traceUpperSource)),
                         SurveyTraceValues(curve->GetTrace(CToleranceCurve::traceLowerSource)), widths, sample,
                         startMoved);
    WriteSurveyBandTraces(*curve, traces);
    int first = 0;
    int last = 0;
    // The edit shows the time of the sample where the bands now begin or end, which can differ
    // from the cursor's. With a sample each second, a start cursor at 1500 ms falls on the sample
    // at 2000.
    if (updateText && SurveyBandSpan(traces, first, last)) {
        const CProbeResult* outer = curve->GetTrace(CToleranceCurve::traceOuterUpper);
        m_bTextUpdate = false;
        GetDlgItemAs<QLineEdit>(startMoved ? IDC_SURVEY_TRIM_START : IDC_SURVEY_TRIM_END)
            ->setText(FormatTrimTime(SurveySampleTime(*curve, *outer, startMoved ? first : last)));
        m_bTextUpdate = true;
    }
    RefreshCurve();
}

void CReflowMarquonBaseLineSurveyEditTolerance::OnStartTimeChanged()
{
    // Text that cannot be read, such as a half-typed time, is ignored, and the envelope keeps its
    // last valid start. A time equal to the current one causes no trim.
    double time = 0.0;
    if (!m_bTextUpdate || GetRun() == nullptr || !ReadTrimTime(IDC_SURVEY_TRIM_START, time))
        return;
    // A start at or after the end is no envelope.
    if (std::fabs(time - m_start) > 1e-9 && time < m_end)
        Trim(time, m_end, true, false);
}

void CReflowMarquonBaseLineSurveyEditTolerance::OnEndTimeChanged()
{
    double time = 0.0;
    if (!m_bTextUpdate || GetRun() == nullptr || !ReadTrimTime(IDC_SURVEY_TRIM_END, time))
        return;
    // An end at or before the start is ignored: with a start of 10000 ms, typing 9000 does nothing
    // and 12000 trims.
    if (std::fabs(time - m_end) > 1e-9 && time > m_start)
        Trim(m_start, time, false, false);
}

void CReflowMarquonBaseLineSurveyEditTolerance::OnRangeChanged(double start, double end, bool left)
{
    // From now on StepBand no longer stops a new survey's band at zero, since the shaped envelope
    // need not have the stepped width everywhere.
    m_bRangeEdited = true;
    GetDlgItem(IDC_SURVEY_INNER_VALUE)->hide();
    GetDlgItem(IDC_SURVEY_OUTER_VALUE)->hide();
    Trim(start, end, left, true);
}

void CReflowMarquonBaseLineSurveyEditTolerance::StepBand(bool outer, bool up)
{
    using namespace reflow_survey_tolerance_page;
    CToleranceCurve* curve = GetToleranceCurve();
    if (curve == nullptr || m_pBands == nullptr)
        return;
    const CUnitsFormatter& formatter = SurveyToleranceFormatter();
    // The step is added to widths in Celsius, so a Fahrenheit display asks for a step of its own.
    const double step = SurveyBandStep(formatter.GetTemperatureUnit() == kSurveyFahrenheit);
    const bool edited = m_bRangeEdited || IsToleranceEdited();
    // A new survey's band does not narrow below nothing, until the envelope
    // was shaped by hand.
    if (!m_bEditMode && !edited && !up && (outer ? m_newOuterBand : m_newInnerBand) <= 0.0)
        return;
    SSurveyBandTraces traces;
    if (!ReadSurveyBandTraces(*curve, traces))
        return;
    if (CSimpleGraphView* chart = GetChart())
        chart->SetChartAutoRepaint(FALSE);
    StepSurveyBandTraces(traces, outer, up, step);
    WriteSurveyBandTraces(*curve, traces);
    // In edit mode the arrows move the envelope and leave the typed widths alone; those belong to
    // the analysis and are changed in their own edits.
    if (!m_bEditMode) {
        const double change = up ? step : -step;
        // The outer width stops at the inner one and the inner at the outer. With outer 5, inner 3
        // and a step of 1, stepping the outer band down gives 4, 3 and then 3 again. With one band
        // the inner width does not count and the floor is zero.
        if (curve->GetBandCount() == 1 || outer)
            m_newOuterBand = std::max({m_newOuterBand + change, curve->GetBandCount() == 1 ? 0.0 : m_newInnerBand, 0.0});
        else
            m_newInnerBand = std::max(0.0, std::min(m_newInnerBand + change, m_newOuterBand));
        ShowBandValues();
    }
    RefreshCurve();
}

void CReflowMarquonBaseLineSurveyEditTolerance::OnCurveZoneBands()
{
    CToleranceCurve* curve = GetToleranceCurve();
    CVekfile* run = GetRun();
    if (m_pOwner == nullptr || curve == nullptr || run == nullptr)
        return;
    // The dialog edits the wizard's widths in place; its Apply re-shapes the
    // envelope at once. Cancelled, widths and envelope are as they were.
    const SSurveyZoneWidths before{m_pOwner->m_innerAbove, m_pOwner->m_innerBelow, m_pOwner->m_outerAbove,
                                   m_pOwner->m_outerBelow};
    // A full copy is needed because Apply reshapes the curve while the dialog is still open, and
    // Cancel has to undo that too.
    const CToleranceCurve kept(*curve);
    CAdvancedTolerancesDlg dialog(this);
    dialog.m_pOwner = this;
    dialog.m_pOven = run->GetOven();
    dialog.m_bOneBand = curve->GetBandCount() == 1 ? 1 : 0;
    dialog.m_nHelpTopic = reflow_survey_tolerance_page::kSurveyToleranceHelp;
    // The dialog gets the addresses of the wizard's own lists, so its edits are there at once when
    // OnCreateAdvancedTolCurve reads them through the wizard.
    dialog.m_pOuterPlus = &m_pOwner->m_outerAbove;
    dialog.m_pOuterMinus = &m_pOwner->m_outerBelow;
    dialog.m_pInnerPlus = &m_pOwner->m_innerAbove;
    dialog.m_pInnerMinus = &m_pOwner->m_innerBelow;
    dialog.m_bShowApply = 1;
    dialog.m_bCentred = 1;
    if (dialog.DoModal() == IDOK) {
        // OK may be pressed without Apply, so the envelope is shaped once more from the final
        // widths.
        OnCreateAdvancedTolCurve();
        m_bRangeEdited = true;
        GetDlgItem(IDC_SURVEY_INNER_VALUE)->hide();
        GetDlgItem(IDC_SURVEY_OUTER_VALUE)->hide();
        return;
    }
    // The kept curve is assigned into the existing object instead of replacing it, so pointers to
    // the curve, such as the range's, stay valid. The times and cursors are then read again, as
    // Apply may have moved them.
    m_pOwner->m_innerAbove = before.innerAbove;
    m_pOwner->m_innerBelow = before.innerBelow;
    m_pOwner->m_outerAbove = before.outerAbove;
    m_pOwner->m_outerBelow = before.outerBelow;
    *curve = kept;
    UpdateTimeWindow();
    RefreshCurve();
    if (m_pRange != nullptr)
        m_pRange->OnRefresh(TRUE, FALSE);
}

int CReflowMarquonBaseLineSurveyEditTolerance::OnCreateAdvancedTolCurve()
{
    if (m_pOwner == nullptr || GetChart() == nullptr || m_pRange == nullptr)
        return 1;
    GetChart()->SetChartAutoRepaint(FALSE);
    // The ends are rounded to whole milliseconds just as UpdateTimeWindow rounds them for the
    // cursors, so the bands are shaped over the span the user sees.
    m_pOwner->ApplyZoneBandsToCurve(static_cast<double>(std::llround(m_start)), static_cast<double>(std::llround(m_end)));
    // The span is read back after the curve has changed and before the cursors are refreshed; in
    // another order they would show the old ends.
    UpdateTimeWindow();
    RefreshCurve();
    m_pRange->OnRefresh(TRUE, FALSE);
    return 1;
}

void CReflowMarquonBaseLineSurveyEditTolerance::OnCurveEdited(const SToleranceCurvePointMovedEvent& event)
{
    // A band moved by hand no longer has the widths shown.
    if (event.band == CToleranceCurve::traceOuterUpper || event.band == CToleranceCurve::traceInnerUpper
        || event.band == CToleranceCurve::traceInnerLower || event.band == CToleranceCurve::traceOuterLower) {
        GetDlgItem(IDC_SURVEY_INNER_VALUE)->hide();
        GetDlgItem(IDC_SURVEY_OUTER_VALUE)->hide();
    }
    // Moves of other traces skip the hiding above, but every move is passed on.
    OnTolerancePointMoved(event);
}

void CReflowMarquonBaseLineSurveyEditTolerance::OnAnalysisZoneBands()
{
    const CToleranceCurve* curve = GetToleranceCurve();
    CVekfile* run = GetRun();
    if (!m_bEditMode || m_pOwner == nullptr || m_pOwner->GetAnalysisParameters() == nullptr || curve == nullptr
        || run == nullptr || run->GetOven() == nullptr)
        return;
    // These limits belong to the analysis, not to the envelope, so the curve is neither changed
    // nor redrawn. Cancelled, the typed widths stay as they are.
    if (m_pOwner->EditZoneTolerances(this, run->GetOven(), curve->GetBandCount() == 1 ? 1 : 0,
                                     reflow_survey_tolerance_page::kSurveyToleranceHelp) == IDOK)
        ShowUniformBands();
}

void CReflowMarquonBaseLineSurveyEditTolerance::ShowUniformBands()
{
    const CToleranceCurve* curve = GetToleranceCurve();
    const CReflowMarquonAnalysisParameters* parameters =
        m_pOwner != nullptr ? m_pOwner->GetAnalysisParameters() : nullptr;
    if (curve == nullptr || parameters == nullptr)
        return;
    const bool oneBand = curve->GetBandCount() == 1;
    // Alarm limits match the outer band and warning limits the inner one, so a curve of one band
    // is judged by its alarm limits alone.
    const bool uniform = oneBand ? !parameters->AlarmZoneLimitsDiffer() : !parameters->ZoneLimitsDiffer();
    const CUnitsFormatter& formatter = reflow_survey_tolerance_page::SurveyToleranceFormatter();
    // With equal zones the first one speaks for all: limits of {5, 5, 5} put 5 in the edit. If the
    // zones differ the old text stays and the edits are disabled below.
    if (uniform && !parameters->m_alarmLimitsAbove.empty()) {
        m_editOuterBand = parameters->m_alarmLimitsAbove.front();
        SetDlgItemText(IDC_SURVEY_EDIT_OUTER, CString(formatter.FormatTemperatureDifference(m_editOuterBand).c_str()));
        if (!oneBand && !parameters->m_warningLimitsAbove.empty()) {
            m_editInnerBand = parameters->m_warningLimitsAbove.front();
            SetDlgItemText(IDC_SURVEY_EDIT_INNER,
                           CString(formatter.FormatTemperatureDifference(m_editInnerBand).c_str()));
        }
    }
    for (int id : {IDC_SURVEY_EDIT_OUTER, IDC_SURVEY_EDIT_OUTER_STEP, IDC_SURVEY_EDIT_INNER, IDC_SURVEY_EDIT_INNER_STEP})
        GetDlgItem(id)->setEnabled(uniform);
}

void CReflowMarquonBaseLineSurveyEditTolerance::StepBandEdit(int editId, bool up)
{
    const CUnitsFormatter& formatter = reflow_survey_tolerance_page::SurveyToleranceFormatter();
    // Steps the number in the edit, not a stored width; the width changes when the page is saved.
    // Text that is not a number counts as zero. The limit of 1e300 is as good as none here, as the
    // maximum is checked in DoDataExchange.
    double shown = 0.0;
    if (!formatter.ParseDouble(GetDlgItemText(editId).GetString(), shown))
        shown = 0.0;
    const bool fahrenheit = formatter.GetTemperatureUnit() == reflow_survey_tolerance_page::kSurveyFahrenheit;
    SetDlgItemText(editId,
                   CString(formatter.FormatTemperatureDifference(StepSurveyWidth(shown, up, fahrenheit, 1e300)).c_str()));
}

void CReflowMarquonBaseLineSurveyEditTolerance::DoDataExchange(CDataExchange* pDX)
{
    COperatorWizardGraphResultsDlg::DoDataExchange(pDX);
    // This comes before the widths are checked, so the tick is stored even if a typed width is
    // then refused or there is no curve.
    if (pDX->m_bSaveAndValidate && m_bEditMode) {
        if (CAnalysis* analysis = reflow_survey_tolerance_page::SurveyAnalysisOf(GetRun()))
            analysis->SetEnabled(IsDlgButtonChecked(IDC_SURVEY_SHOW_ANALYSIS) ? 1 : 0);
    }
    const CToleranceCurve* curve = GetToleranceCurve();
    if (!pDX->m_bSaveAndValidate || !m_bEditMode || curve == nullptr)
        return;
    const CProductLimits* limits = reflow_survey_tolerance_page::SurveyToleranceFormatter().GetProductLimits();
    const CDegreesC none(0.0, kUnitCelsius);
    // Without product limits the maximum is so large that no sensible width reaches it.
    const CDegreesC maximum(limits != nullptr ? limits->GetMaximumTemperature() : 1e9, kUnitCelsius);
    // A disabled edit means widths by zone; its text is then neither read nor checked, and the
    // member keeps its value.
    if (GetDlgItem(IDC_SURVEY_EDIT_OUTER)->isEnabled()) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_SURVEY_EDIT_OUTER, m_editOuterBand, false);
        CUnitsExchange::DDV_Temperature(pDX, m_editOuterBand, none, maximum, false);
    }
    // The inner width follows the outer one because the outer value just read is its upper limit:
    // with an outer width of 5, an inner width of 6 is out of range. A curve of one band skips
    // this.
    if (GetDlgItem(IDC_SURVEY_EDIT_INNER)->isEnabled() && curve->GetBandCount() == 2) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_SURVEY_EDIT_INNER, m_editInnerBand, false);
        CUnitsExchange::DDV_Temperature(pDX, m_editInnerBand, none, CDegreesC(m_editOuterBand, kUnitCelsius), false);
    }
}

int CReflowMarquonBaseLineSurveyEditTolerance::IsPageComplete(BOOL)
{
    // With no wizard or analysis parameters there is nowhere to store anything, and the page does
    // not hold the user up.
    if (m_pOwner == nullptr || m_pOwner->GetAnalysisParameters() == nullptr)
        return 1;
    CToleranceCurve* curve = GetToleranceCurve();
    if (curve != nullptr) {
        // The widths by zone travel with the curve, so that FillZoneBands finds them when the
        // survey is edited later. The object is handed to the curve and not deleted here.
        auto* zones = new CToleranceCurveAdvancedBandInformation;
        zones->m_innerUpper = m_pOwner->m_innerAbove;
        zones->m_innerLower = m_pOwner->m_innerBelow;
        zones->m_outerUpper = m_pOwner->m_outerAbove;
        zones->m_outerLower = m_pOwner->m_outerBelow;
        curve->SetAdvancedBandInfo(zones);
    }
    if (!m_bEditMode) {
        // The widths stepped on the chart are the survey's widths.
        m_pOwner->m_outerBand = m_newOuterBand;
        // A survey of one band stores an inner width of zero, whatever the stepped value was.
        m_pOwner->m_innerBand = curve != nullptr && curve->GetBandCount() == 1 ? 0.0 : m_newInnerBand;
        return 1;
    }
    // Runs DoDataExchange in the saving direction. If a typed width is refused the page counts as
    // incomplete, and nothing below is stored.
    if (!UpdateData(TRUE))
        return 0;
    CVekfile* run = GetRun();
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    if (recipe != nullptr && curve != nullptr) {
        CToleranceCurve* stored = recipe->GetToleranceCurve(0);
        // The recipe keeps a curve object of its own and receives a copy of the contents. If it
        // has none yet, a new one is added and selected first.
        if (stored == nullptr) {
            stored = new CToleranceCurve;
            recipe->AddToleranceCurve(stored);
            recipe->SetToleranceCurveSelected(0, 1);
        }
        *stored = *curve;
    }
    // The flag is read from the outer edit's enabled state, which ShowBandValues and
    // ShowUniformBands set.
    m_pOwner->GetAnalysisParameters()->m_bPerZoneLimits = GetDlgItem(IDC_SURVEY_EDIT_OUTER)->isEnabled() ? 0 : 1;
    m_pOwner->m_outerBand = m_editOuterBand;
    m_pOwner->m_innerBand = m_editInnerBand;
    // The flag and both widths are set before this call, so that the wizard holds the new values
    // when the bands are stored. The recipe passed is null if the run has none.
    m_pOwner->StoreSurveyBands(recipe);
    if (run != nullptr)
        run->SetHasFilename(1);
    m_pOwner->m_bSavePageReached = 1;
    return 1;
}
