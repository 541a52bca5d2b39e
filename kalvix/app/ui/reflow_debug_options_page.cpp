/*
 * Shows the debug options as one page of the property sheet and carries edits through a set of
 * member fields. On opening, the values go from the sheet's options object into the fields and
 * then into the controls. On OK they go from the controls into the fields and, if every entry was
 * accepted, back into the options. The browse buttons change just one path field, so a chosen file
 * reaches the options only with OK. DoDataExchange serves both directions, so a control missing
 * there would neither show nor save its value.
 */
#include "kalvix/app/ui/reflow_debug_options_page.h"

#include "kalvix/app/ui/global_debug_options_sheet.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace reflow_debug_options_page {

// The three tables share one index, 0 to 2, for a stored run. They are needed because the control
// ids are not consecutive: the path edits are 2915, 1719 and 1738, so adding the index to the
// first id would hit other controls.
constexpr int kRunEdits[3] = {CGlobalRosDebugOptionsDlg::IDC_RUN1, CGlobalRosDebugOptionsDlg::IDC_RUN2,
                              CGlobalRosDebugOptionsDlg::IDC_RUN3};
constexpr int kRunBrowse[3] = {CGlobalRosDebugOptionsDlg::IDC_BROWSE_RUN1, CGlobalRosDebugOptionsDlg::IDC_BROWSE_RUN2,
                               CGlobalRosDebugOptionsDlg::IDC_BROWSE_RUN3};
constexpr int kRunChecks[3] = {CGlobalRosDebugOptionsDlg::IDC_LOAD_RUN1, CGlobalRosDebugOptionsDlg::IDC_LOAD_RUN2,
                               CGlobalRosDebugOptionsDlg::IDC_LOAD_RUN3};
constexpr UINT IDS_REFLOW_RUN_FILTER = 1063;

} // namespace reflow_debug_options_page

using namespace reflow_debug_options_page;

// Builds the controls by hand and registers each under the id that DoDataExchange uses to find it.
// An id used there must be added here first.
CGlobalRosDebugOptionsDlg::CGlobalRosDebugOptionsDlg() : CPropertyPage(IDD)
{
    auto* form = new QFormLayout(this);
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Characterisation: use the stored runs")), IDC_CHARACTERIZATION));
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(AddControl(new QCheckBox(QStringLiteral("Load run %1").arg(i + 1)), kRunChecks[i]));
        // The stretch of 1 gives the path the spare width of the row, since the check box and the
        // button have none.
        row->addWidget(AddControl(new QLineEdit, kRunEdits[i]), 1);
        auto* browse = new QPushButton(QStringLiteral("..."));
        row->addWidget(AddControl(browse, kRunBrowse[i]));
        form->addRow(row);
        // The index is captured by value, so each button keeps its own run after the loop ends:
        // the button beside "Load run 2" calls OnBrowse(1).
        connect(browse, &QPushButton::clicked, this, [this, i] { OnBrowse(i); });
    }
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Characterisation results")), IDC_CHARACTERIZATION_RESULTS));
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Characterisation: accept runs without comparing them")),
                            IDC_SKIP_RUN_COMPARISON));
    form->addRow(QStringLiteral("Board node pitch"), AddControl(new QLineEdit, IDC_NODE_PITCH));
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Match the target to the oven")), IDC_MATCH_TARGET));
    form->addRow(QStringLiteral("Predictor factor"), AddControl(new QLineEdit, IDC_PREDICTOR_FACTOR));
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Use the panel emissivity")), IDC_PANEL_EMISSIVITY));
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Use effective heater temperatures")), IDC_EFFECTIVE_HEATERS));
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Third predictor switch")), IDC_PREDICTION_SWITCH));
    form->addRow(QStringLiteral("Maximum zone setting difference"), AddControl(new QLineEdit, IDC_MAXIMUM_DIFFERENCE));
    form->addRow(QStringLiteral("Predictor value"), AddControl(new QLineEdit, IDC_PREDICTOR_VALUE));
}

// Looks the options up through the sheet on each call instead of keeping a pointer. The result is
// null when the page stands in no sheet or in one of another type, so callers must test it.
CGlobalDebugOptions* CGlobalRosDebugOptionsDlg::Options() const
{
    const auto* sheet = qobject_cast<const CGlobalDebugOptionsPropertySheet*>(GetSheet());
    return sheet != nullptr ? sheet->GetDebugOptions() : nullptr;
}

BOOL CGlobalRosDebugOptionsDlg::OnInitDialog()
{
    // Without options the fields keep their initial values from the class, such as a node pitch of
    // 4.0 and effective heaters on.
    if (const CGlobalDebugOptions* options = Options()) {
        m_bCharacterization = options->GetCharacterizationFlag() ? 1 : 0;
        m_bCharacterizationResults = options->GetCharacterizationResultsFlag() ? 1 : 0;
        m_bSkipRunComparison = options->GetSkipRunConsistencyCheck() ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
            m_bLoadRun[i] = options->GetLoadStoredRun(i) ? 1 : 0;
            m_runPaths[i] = options->GetStoredRunPath(i);
        }
        m_dNodePitch = options->GetThermalNodePitch();
        m_bMatchTarget = options->GetMatchTargetToOven() ? 1 : 0;
        m_dPredictorFactor = options->GetPredictionFactor();
        m_bPanelEmissivity = options->GetUsePanelEmissivity() ? 1 : 0;
        m_bEffectiveHeaters = options->GetUseEffectiveHeaterTemperatures() ? 1 : 0;
        m_bPredictionSwitch = options->GetPredictionSwitch() ? 1 : 0;
        m_dMaximumDifference = options->GetMaximumZoneSettingDifference();
        m_nPredictorValue = options->GetPredictorValue();
    }
    // Called last because the base class's initialisation, as in MFC, moves the fields into the
    // controls; values loaded after it would not be shown.
    return CPropertyPage::OnInitDialog();
}

// Runs for both directions: UpdateData(TRUE) reads the controls into the fields, UpdateData(FALSE)
// writes the fields out.
void CGlobalRosDebugOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_CHARACTERIZATION, m_bCharacterization);
    for (int i = 0; i < 3; ++i) {
        DDX_Check(pDX, kRunChecks[i], m_bLoadRun[i]);
        DDX_Text(pDX, kRunEdits[i], m_runPaths[i]);
    }
    DDX_Check(pDX, IDC_CHARACTERIZATION_RESULTS, m_bCharacterizationResults);
    DDX_Check(pDX, IDC_SKIP_RUN_COMPARISON, m_bSkipRunComparison);
    DDX_Text(pDX, IDC_NODE_PITCH, m_dNodePitch);
    // Must directly follow the exchange of the same field, as the check belongs to the control
    // exchanged last. On reading, a pitch of 0.05 lies below the minimum of 0.1, so
    // UpdateData(TRUE) fails and its caller stops.
    DDV_MinMaxDouble(pDX, m_dNodePitch, kMinimumNodePitch, kMaximumNodePitch);
    DDX_Check(pDX, IDC_MATCH_TARGET, m_bMatchTarget);
    DDX_Text(pDX, IDC_PREDICTOR_FACTOR, m_dPredictorFactor);
    DDX_Check(pDX, IDC_PANEL_EMISSIVITY, m_bPanelEmissivity);
    DDX_Check(pDX, IDC_EFFECTIVE_HEATERS, m_bEffectiveHeaters);
    DDX_Check(pDX, IDC_PREDICTION_SWITCH, m_bPredictionSwitch);
    DDX_Text(pDX, IDC_MAXIMUM_DIFFERENCE, m_dMaximumDifference);
    DDX_Text(pDX, IDC_PREDICTOR_VALUE, m_nPredictorValue);
}

// The run index is zero-based and selects the path field to fill. An index outside 0 to 2 is
// ignored, as it would reach past the array.
void CGlobalRosDebugOptionsDlg::OnBrowse(int run)
{
    if (run < 0 || run >= 3)
        return;
    // What was typed elsewhere on the page survives the browse.
    if (!UpdateData(TRUE))
        return;
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // Serves as input and output of the prompt: it starts as the run directory, or empty without
    // global options, and is read back as the chosen file. The request holds its address, so it
    // must live until the prompt returns.
    CString path = options != nullptr ? options->GetVekfileDir() : CString();
    SFilePromptRequest request;
    request.filterId = IDS_REFLOW_RUN_FILTER;
    request.defaultExtensionText = ".vek";
    request.path = &path;
    request.className = "CVekfile";
    request.rootPath = "Vekfiles\\Vekfile0";
    request.parent = this;
    request.options = options;
    if (!PromptFileName(request) || path.IsEmpty())
        return;
    m_runPaths[run] = path;
    // Rewrites every control from the fields, not just the path. That is why the fields had to be
    // read from the controls before the prompt.
    UpdateData(FALSE);
}

// Reads and checks the whole page before the first setter runs, so a refused entry leaves all the
// options as they were.
void CGlobalRosDebugOptionsDlg::OnOK()
{
    CGlobalDebugOptions* options = Options();
    if (options == nullptr || !UpdateData(TRUE))
        return;
    options->SetCharacterizationFlag(m_bCharacterization);
    options->SetCharacterizationResultsFlag(m_bCharacterizationResults);
    options->SetSkipRunConsistencyCheck(m_bSkipRunComparison);
    for (int i = 0; i < 3; ++i) {
        options->SetLoadStoredRun(i, m_bLoadRun[i]);
        options->SetStoredRunPath(i, m_runPaths[i]);
    }
    options->SetThermalNodePitch(m_dNodePitch);
    options->SetMatchTargetToOven(m_bMatchTarget);
    options->SetPredictionFactor(m_dPredictorFactor);
    options->SetUsePanelEmissivity(m_bPanelEmissivity);
    options->SetUseEffectiveHeaterTemperatures(m_bEffectiveHeaters);
    options->SetPredictionSwitch(m_bPredictionSwitch);
    options->SetMaximumZoneSettingDifference(m_dMaximumDifference);
    options->SetPredictorValue(m_nPredictorValue);
}
