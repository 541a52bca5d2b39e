/*
 * Turns the verdict on a downloaded run into lamps and texts, each a control built once in the
 * constructor and then only shown or hidden. On a forward visit the page has its run source
 * prepare the run, reads the run's status and picks the two-lamp or three-lamp set from the survey
 * curve. ShowLights maps a verdict to a set of lights and ShowLamps puts that set on the controls.
 * The m_bPrepared flag goes into the decision whether a later visit prepares the run again.
 */
#include "kalvix/prediction/ui/reflow_operator_traffic_lights.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/reflow_operator_rules.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QVBoxLayout>

namespace reflow_operator_traffic_lights {
namespace {
constexpr UINT kReflowVerdictTitle = 805;
constexpr UINT kReflowRunCompleteText = 823;
constexpr UINT kReflowPassText = 41394;
constexpr UINT kReflowFailText = 41395;
constexpr UINT kReflowWarningText = 41396;
constexpr UINT kReflowNotJudgedText = 42683;

CString ReflowLightsText(UINT id, const char* fallback)
{
    const CString text = LoadWizardString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// The radius of 30px is half the minimum height of 60px, which gives the lamp fully rounded ends
// at that height. Raising one without the other changes the shape.
QLabel* AddReflowLamp(CWizardDlgBase* page, QVBoxLayout* layout, int id, const char* colour)
{
    auto* lamp = new QLabel;
    lamp->setStyleSheet(QStringLiteral("background: %1; min-height: 60px; border-radius: 30px").arg(colour));
    layout->addWidget(page->AddControl(lamp, id));
    return lamp;
}

void AddReflowText(CWizardDlgBase* page, QVBoxLayout* layout, int id, const CString& text)
{
    auto* label = new QLabel(kalvix::ui::ToQString(text));
    label->setWordWrap(true);
    layout->addWidget(page->AddControl(label, id));
}
} // namespace
} // namespace reflow_operator_traffic_lights

CReflowMarquonOperatorModeWizardTrafficLights::CReflowMarquonOperatorModeWizardTrafficLights(
    CWizard* wizard, IReflowOperatorRunSource* source)
    : CWizardDlgBase(IDD_REFLOW_OPERATOR_TRAFFIC_LIGHTS, wizard), m_pSource(source)
{
    using namespace reflow_operator_traffic_lights;
    auto* layout = new QVBoxLayout(this);
    AddReflowLamp(this, layout, IDC_REFLOW_TWO_RED, "#e00000");
    AddReflowLamp(this, layout, IDC_REFLOW_TWO_GREEN, "#00c000");
    AddReflowLamp(this, layout, IDC_REFLOW_THREE_RED, "#e00000");
    AddReflowLamp(this, layout, IDC_REFLOW_THREE_AMBER, "#f0a000");
    AddReflowLamp(this, layout, IDC_REFLOW_THREE_GREEN, "#00c000");
    AddReflowText(this, layout, IDC_REFLOW_FAIL_TEXT,
                  ReflowLightsText(kReflowFailText, "The run is outside the survey's limits."));
    AddReflowText(this, layout, IDC_REFLOW_WARNING_TEXT,
                  ReflowLightsText(kReflowWarningText, "The run is between the inner and the outer band."));
    AddReflowText(this, layout, IDC_REFLOW_PASS_TEXT,
                  ReflowLightsText(kReflowPassText, "The run is within the survey's limits."));
    AddReflowText(this, layout, IDC_REFLOW_NOT_JUDGED_TEXT,
                  ReflowLightsText(kReflowNotJudgedText,
                                   "The run could not be judged: its baseline survey holds no bands to judge it "
                                   "against. Check the survey's oven and recipe."));
    layout->addStretch();
    // Sets the visibility of each lamp and text before a run is judged; without it all five lamps
    // would show at once. Passing true hides the two-lamp set.
    ShowLights(-1, true);
}

CString CReflowMarquonOperatorModeWizardTrafficLights::GetPageTitle()
{
    return reflow_operator_traffic_lights::ReflowLightsText(reflow_operator_traffic_lights::kReflowVerdictTitle,
                                                            "Download Result");
}

int CReflowMarquonOperatorModeWizardTrafficLights::HideFinish()
{
    // The finish button appears only when the wizard was started from the main window, where this
    // page is the last; without a source it stays hidden.
    return m_pSource != nullptr && m_pSource->IsStartedFromDocument() ? 0 : 1;
}

int CReflowMarquonOperatorModeWizardTrafficLights::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_REFLOW_OPERATOR_TRAFFIC_LIGHTS) : 0;
}

void CReflowMarquonOperatorModeWizardTrafficLights::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace reflow_operator_traffic_lights;
    if (!activate || !forward || m_pSource == nullptr)
        return;
    // The run may be null here, so both facts drawn from it are guarded: a null run counts as
    // absent and as having no file name. When no preparation is due, the lamps of the last visit
    // stay and the run is not reported complete again.
    const CVekfile* before = m_pSource->GetDownloadedRun();
    if (!ShouldPrepareReflowRun(before != nullptr, before != nullptr && !before->GetFilename().IsEmpty(),
                                m_bPrepared != 0, m_bCorrectionPrompt != 0))
        return;
    m_pSource->PrepareDownloadedRun();
    m_bPrepared = 1;
    // Fetched again rather than reusing the pointer from before the preparation, so that the
    // status and curve belong to the run the source holds now.
    const CVekfile* run = m_pSource->GetDownloadedRun();
    // Read only after the preparation, which does the judging. Status 0 means alarms and is shown
    // as it is; any other status counts only if the survey analysis judged the run somewhere.
    const int verdict = run != nullptr ? run->GetRunStatus() : 2;
    // Its band count picks the lamp set: one band gives two lamps, two bands give three, and no
    // curve at all gives two. A run that could not be judged uses the three-lamp set whatever the
    // curve.
    const CToleranceCurve* curve = run != nullptr ? FirstToleranceCurveOf(run->GetProcessFile()) : nullptr;
    // A run without alarms that the survey analysis judged nowhere has not
    // passed: it cannot be judged.
    if (run != nullptr && verdict != 0 && !ReflowSurveyJudgedRun(*run))
        ShowLamps(ReflowNotJudgedLights(), true);
    else
        ShowLights(verdict, curve != nullptr && curve->GetBandCount() != 1);
    // Done whatever the verdict. The completion text replaces the wording of the pass label, so it
    // is seen only when the lights switch that label on.
    if (m_pSource->IsStartedFromDocument()) {
        if (auto* pass = GetDlgItemAs<QLabel>(IDC_REFLOW_PASS_TEXT))
            pass->setText(kalvix::ui::ToQString(ReflowLightsText(kReflowRunCompleteText, "The run is complete.")));
        m_pSource->SetRunComplete();
    }
}

void CReflowMarquonOperatorModeWizardTrafficLights::ShowLights(int verdict, bool threeLights)
{
    ShowLamps(ReflowTrafficLights(verdict, threeLights), threeLights);
}

// The one place that changes visibility, so each call sets all nine controls and nothing is left
// over from the verdict before. A control that is not found is skipped.
void CReflowMarquonOperatorModeWizardTrafficLights::ShowLamps(const SReflowTrafficLights& lights, bool threeLights)
{
    auto show = [this](int id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(on);
    };
    // At most one set shows: every two-lamp control needs threeLights false and every three-lamp
    // control needs it true. With red set and threeLights false, only the red lamp of the pair
    // lights up.
    show(IDC_REFLOW_TWO_RED, !threeLights && lights.red);
    show(IDC_REFLOW_TWO_GREEN, !threeLights && lights.green);
    show(IDC_REFLOW_THREE_RED, threeLights && lights.red);
    show(IDC_REFLOW_THREE_AMBER, threeLights && lights.amber);
    show(IDC_REFLOW_THREE_GREEN, threeLights && lights.green);
    // The texts do not depend on the number of lamps. Amber has no lamp in the two-lamp set, so
    // there only the warning text can tell of it.
    show(IDC_REFLOW_FAIL_TEXT, lights.failText);
    show(IDC_REFLOW_WARNING_TEXT, lights.warningText);
    show(IDC_REFLOW_PASS_TEXT, lights.passText);
    show(IDC_REFLOW_NOT_JUDGED_TEXT, lights.notJudgedText);
    // With two lamps the pass text takes the warning text's place.
    QWidget* pass = GetDlgItem(IDC_REFLOW_PASS_TEXT);
    const QWidget* warning = GetDlgItem(IDC_REFLOW_WARNING_TEXT);
    if (!threeLights && lights.passText && pass != nullptr && warning != nullptr)
        pass->move(pass->x(), warning->y());
}
