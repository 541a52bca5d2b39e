/*
 * Implements the pages that take the user through one artefact run after another. The pages keep
 * little themselves: the shared state sits in the wizard, found with CharWizardOf, and in its
 * characterised oven, whose run count picks texts, recipes and branches. Control runs through
 * OnActivatePage, which fills a page, OnLeavePage, which stores what was decided, and
 * GetNextChoice, which returns the number of the branch to take. One flag ties the run pages
 * together: the stabilise page clears "run added to oven", and the results page sets it once the
 * oven has taken the run.
 */
#include "kalvix/workflows/ui/char_wizard_pages.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/dialogs/zone_error_text.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace char_wizard_pages {
namespace {

// Text ids for LoadWizardText and LoadWizardString. None of them is 0, which CharLabel takes to
// mean a label without text.
constexpr UINT kCharNewOrContinueTitle = 866;
constexpr UINT kCharStabiliseTitle = 1044;
constexpr UINT kCharCheckSensorsTitle = 1292;
constexpr UINT kCharSensorsAgree = 1294;
constexpr UINT kCharSensorsInstruction = 1295;
constexpr UINT kCharInformResetTitle = 347;
constexpr UINT kCharBluetoothResetNote = 1968;
// The oven setup page picks one of these three by the number of runs the oven already holds: 0, 1,
// or 2 and more.
constexpr UINT kCharFirstRunSetup = 1039;
constexpr UINT kCharSecondRunSetup = 1040;
constexpr UINT kCharThirdRunSetup = 1041;
constexpr UINT kCharRunsDoNotMatch = 993;
constexpr UINT kCharRunAccepted = 1404;
constexpr UINT kCharAnotherRunTitle = 1165;
constexpr UINT kCharQuestionFirstRun = 1033;
constexpr UINT kCharQuestionLaterRun = 1034;
constexpr UINT kCharAnotherRunLater = 1035;
constexpr UINT kCharAnotherRunFirst = 1036;
constexpr UINT kCharRepeatRunText = 41913;
constexpr UINT kCharLoggerReadyText = 41914;
constexpr UINT kCharNewText = 41915;
constexpr UINT kCharContinueText = 41916;
constexpr UINT kCharCheckButtonText = 41917;
constexpr UINT kCharSaveAndStopText = 41918;
constexpr UINT kCharFinishWithRunText = 41919;
constexpr UINT kCharStabiliseText = 41992;
constexpr int kCharRadioRaise = 30;
constexpr int kCharAnotherRadioRaise = 40;

// Without application services the result is FALSE, the same type of answer ShowDialogHelp gives,
// so the OnHelp methods can return it directly.
BOOL CharPageHelp(UINT id)
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(id) : FALSE;
}

// The page is the label's parent and so deletes it. AddControl registers it under the id, which is
// how later code reaches it through GetDlgItem. A textId of 0 skips the text lookup and gives an
// empty label.
QLabel* CharLabel(CWizardDlgBase* page, QLayout* layout, int id, UINT textId)
{
    auto* label = new QLabel(textId != 0 ? LoadWizardText(textId) : QString(), page);
    label->setWordWrap(true);
    page->AddControl(label, id);
    layout->addWidget(label);
    return label;
}

// The radio's parent is the page itself. Qt makes radio buttons with the same parent exclude each
// other, so two made here for one page need no button group.
QRadioButton* CharRadio(CWizardDlgBase* page, QLayout* layout, int id, UINT textId)
{
    auto* radio = new QRadioButton(LoadWizardText(textId), page);
    page->AddControl(radio, id);
    layout->addWidget(radio);
    return radio;
}

}  // namespace
}  // namespace char_wizard_pages

// The dynamic_cast gives null when the page has no wizard or sits in a wizard of another class.
// Callers must test the result before they use it.
CCharWizardDlg* CharWizardOf(const CWizardDlgBase* page)
{
    return page != nullptr ? dynamic_cast<CCharWizardDlg*>(page->GetWizard()) : nullptr;
}

// --- page 1: new or continued ---

CCharWizardNewOrContinueDlg::CCharWizardNewOrContinueDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_CHAR_NEW_OR_CONTINUE, wizard)
{
    using namespace char_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    m_pNew = CharRadio(this, layout, IDC_CHAR_NEW, char_wizard_pages::kCharNewText);
    m_pContinue = CharRadio(this, layout, IDC_CHAR_CONTINUE, char_wizard_pages::kCharContinueText);
    layout->addStretch();
    // One of the two radios has to be checked from the start, since GetNextChoice and OnLeavePage
    // look only at Continue and take everything else as New.
    m_pNew->setChecked(true);
}

CString CCharWizardNewOrContinueDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_pages::kCharNewOrContinueTitle);
}

// Branch 0 is a continued characterisation, branch 1 a new one. OnLeavePage reads the same radio,
// so the branch and the wizard's continuing flag agree.
int CCharWizardNewOrContinueDlg::GetNextChoice()
{
    return m_pContinue->isChecked() ? 0 : 1;
}

// Going back changes nothing. Going forward stores the choice in the wizard, and a new
// characterisation also gets its sensor created here; a continued one keeps what its oven has.
int CCharWizardNewOrContinueDlg::OnLeavePage(BOOL forward)
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (!forward || wizard == nullptr)
        return 0;
    if (m_pContinue->isChecked()) {
        wizard->SetContinuing(1);
    } else {
        wizard->SetContinuing(0);
        if (CCharacterizedOven* oven = wizard->GetCharacterizedOven())
            oven->CreateSensor();
    }
    return 0;
}

int CCharWizardNewOrContinueDlg::OnHelp()
{
    return char_wizard_pages::CharPageHelp(IDD_CHAR_NEW_OR_CONTINUE);
}

// --- page 11: the oven set up for the next run ---

CCharWizardPromptOvenSetupDlg::CCharWizardPromptOvenSetupDlg(CWizard* wizard) : CWizardPromptOvenSetupDlg(wizard)
{
    m_nHelpId = IDD_CHAR_PROMPT_OVEN_SETUP;
    // The base page may already have made a control with this id. A second one is added only when
    // the lookup finds none, so the id stays unique on the page.
    if (GetDlgItem(IDC_CHAR_RESULT_TEXT) == nullptr) {
        auto* note = new QLabel(this);
        note->setWordWrap(true);
        AddControl(note, IDC_CHAR_RESULT_TEXT);
        // Below the oven settings in the page's layout, never over them.
        if (layout() != nullptr)
            layout()->addWidget(note);
        else
            note->setGeometry(7, kWizardPageHeight - 40, kWizardPageWidth - 14, 32);
    }
}

// Runs whenever the page is shown, by Next or by Back, because forward is not tested. The run
// count serves as the zero-based index of the next run: with two runs accepted, k is 2, so recipe
// 2 is fetched and the third-run text shown. Recipe, oven and note are set before the base class's
// activation is called, so that it finds this run's values and not those of the run before.
void CCharWizardPromptOvenSetupDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace char_wizard_pages;
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (!activate || wizard == nullptr || wizard->GetCharacterizedOven() == nullptr)
        return;
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    const int k = oven->GetArtefactRunCount();
    m_pRecipe = wizard->GetRunRecipe(k);
    m_pOven = oven;
    wizard->PrepareArtefactRun();
    const UINT text = k == 0 ? kCharFirstRunSetup : k == 1 ? kCharSecondRunSetup : kCharThirdRunSetup;
    kalvix::ui::SetControlText(GetDlgItem(IDC_CHAR_RESULT_TEXT), LoadWizardString(text));
    CWizardPromptOvenSetupDlg::OnActivatePage(activate, forward);
}

// Back is hidden only when a download has failed and the oven holds no run yet. After a failed
// download with one run already stored, the count is 1 and Back stays.
int CCharWizardPromptOvenSetupDlg::HideBack()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    return wizard != nullptr && wizard->IsDownloadFailed() && wizard->GetCharacterizedOven() != nullptr &&
                   wizard->GetCharacterizedOven()->GetArtefactRunCount() == 0
               ? 1
               : 0;
}

int CCharWizardPromptOvenSetupDlg::OnHelp()
{
    return char_wizard_pages::CharPageHelp(IDD_CHAR_PROMPT_OVEN_SETUP);
}

// --- page 12: let the oven stabilise ---

CCharWizardPromptOvenStabilizeDlg::CCharWizardPromptOvenStabilizeDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_CHAR_PROMPT_OVEN_STABILISE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    char_wizard_pages::CharLabel(this, layout, IDC_CHAR_RESULT_TEXT, char_wizard_pages::kCharStabiliseText);
    layout->addStretch();
}

CString CCharWizardPromptOvenStabilizeDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_pages::kCharStabiliseTitle);
}

// Clears the mark of the previous run before the next one is recorded. If it stayed set, the
// results page would take the new run as already added and would neither validate it nor hand it
// to the oven.
int CCharWizardPromptOvenStabilizeDlg::OnLeavePage(BOOL forward)
{
    if (CCharWizardDlg* wizard = CharWizardOf(this); wizard != nullptr && forward)
        wizard->SetRunAddedToOven(0);
    return 0;
}

int CCharWizardPromptOvenStabilizeDlg::OnHelp()
{
    return char_wizard_pages::CharPageHelp(IDD_CHAR_PROMPT_OVEN_STABILISE);
}

// --- page 14: the logger identified and set up for the run ---

CCharWizardResetLoggerProgressDlg::CCharWizardResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms)
    : CResetLoggerProgressDlg(wizard, comms,
                              SOptions{.identifyOnly = true, .checkLoggerType = true, .forceNormalSampling = true})
{}

// The artefact reset parameters are set up before the base class handles the leaving, so whatever
// it does then works with them. Going back leaves them alone.
int CCharWizardResetLoggerProgressDlg::OnLeavePage(BOOL forward)
{
    if (CCharWizardDlg* wizard = CharWizardOf(this); wizard != nullptr && forward)
        wizard->ConfigureArtefactReset();
    return CResetLoggerProgressDlg::OnLeavePage(forward);
}

// --- page 16: the sensors checked by hand ---

CCharWizardCheckSensorsDlg::CCharWizardCheckSensorsDlg(CWizard* wizard) : CWizardDlgBase(IDD_CHAR_CHECK_SENSORS, wizard)
{
    using namespace char_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    m_pText = CharLabel(this, layout, IDC_CHAR_CHECK_TEXT, kCharSensorsInstruction);
    auto* grid = new QGridLayout;
    // The ids are counted up from the first of each kind: readings 2089 to 2091, units 2092 to
    // 2094. A fourth row would not fit, as its reading would get 2092, the id of the first unit.
    for (int i = 0; i < 3; ++i) {
        m_pReadings[i] = new QLineEdit(this);
        m_pReadings[i]->setReadOnly(true);
        AddControl(m_pReadings[i], IDC_CHAR_READING1 + i);
        m_pUnits[i] = new QLabel(this);
        AddControl(m_pUnits[i], IDC_CHAR_UNIT1 + i);
        grid->addWidget(m_pReadings[i], i, 0);
        grid->addWidget(m_pUnits[i], i, 1);
    }
    layout->addLayout(grid);
    m_pCheck = new QPushButton(LoadWizardText(char_wizard_pages::kCharCheckButtonText), this);
    AddControl(m_pCheck, IDC_CHAR_CHECK_BUTTON);
    layout->addWidget(m_pCheck);
    layout->addStretch();
    connect(m_pCheck, &QPushButton::clicked, this, [this] { OnCheck(); });
}

CString CCharWizardCheckSensorsDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_pages::kCharCheckSensorsTitle);
}

// Undoes what a successful OnCheck left behind: hidden rows, a hidden and disabled button and the
// text saying the sensors agree. Without this, a second run reaching the page would have nothing
// to check with. Next is switched off again for the same reason, and OnCheck switches it on.
void CCharWizardCheckSensorsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward || GetWizard() == nullptr)
        return;
    GetWizard()->EnableNext(FALSE);
    for (int i = 0; i < 3; ++i) {
        m_pReadings[i]->show();
        m_pUnits[i]->show();
    }
    m_pText->setText(LoadWizardText(char_wizard_pages::kCharSensorsInstruction));
    m_pCheck->show();
    m_pCheck->setEnabled(true);
    // What the sensors read when the battery page's check found them apart.
    ShowReadings();
}

// The button is disabled while the check runs, so a click cannot start another. If the sensors
// agree it stays disabled and hidden, and Next is enabled. If not, the new readings are shown and
// the button comes back for another try.
void CCharWizardCheckSensorsDlg::OnCheck()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (wizard == nullptr)
        return;
    m_pCheck->setEnabled(false);
    if (wizard->CheckSensors()) {
        for (int i = 0; i < 3; ++i) {
            m_pReadings[i]->hide();
            m_pUnits[i]->hide();
        }
        m_pCheck->hide();
        m_pText->setText(LoadWizardText(char_wizard_pages::kCharSensorsAgree));
        wizard->EnableNext(TRUE);
        return;
    }
    ShowReadings();
    m_pCheck->setEnabled(true);
}

// Takes no measurement: it shows the three values the wizard holds, so after a check it must be
// called once CheckSensors has returned. Without a wizard or a units formatter the fields keep
// their old contents.
void CCharWizardCheckSensorsDlg::ShowReadings()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    if (wizard == nullptr || formatter == nullptr)
        return;
    const double values[3] = {wizard->GetSensorReading1(), wizard->GetSensorReading2(), wizard->GetSensorReading3()};
    for (int i = 0; i < 3; ++i) {
        std::string special;
        // A special value has a text in place of a temperature. Its unit is cleared, both because
        // no unit belongs to such a text and because an earlier reading may have left one there.
        if (formatter->GetSpecialValueText(values[i], special)) {
            m_pReadings[i]->setText(kalvix::ui::ToQString(special));
            m_pUnits[i]->clear();
        } else {
            m_pReadings[i]->setText(kalvix::ui::ToQString(formatter->FormatTemperature(values[i])));
            m_pUnits[i]->setText(kalvix::ui::ToQString(formatter->GetTemperatureUnitText()));
        }
    }
}

int CCharWizardCheckSensorsDlg::OnHelp()
{
    return char_wizard_pages::CharPageHelp(IDD_CHAR_CHECK_SENSORS);
}

// --- page 18: the logger was programmed ---

CCharWizardInformLoggerReset::CCharWizardInformLoggerReset(CWizard* wizard, ICommsLink* comms)
    : CWizardDlgBase(IDD_CHAR_INFORM_LOGGER_RESET, wizard), m_pComms(comms)
{
    auto* layout = new QVBoxLayout(this);
    char_wizard_pages::CharLabel(this, layout, IDC_CHAR_RESET_NOTE, char_wizard_pages::kCharLoggerReadyText);
    layout->addStretch();
}

CString CCharWizardInformLoggerReset::GetPageTitle()
{
    return LoadWizardString(char_wizard_pages::kCharInformResetTitle);
}

// The logger pages of a run share the communications picture.
UINT CCharWizardInformLoggerReset::GetPictureId()
{
    return static_cast<UINT>(GetCommsPageResourceId());
}

void CCharWizardInformLoggerReset::OnActivatePage(BOOL activate, BOOL forward)
{
    CCommsManager* manager = m_pComms != nullptr ? m_pComms->GetCommsManager() : nullptr;
    // Only transport type 1 replaces the text set by the constructor. Without a link or a manager
    // the transport is unknown and the general text stays.
    if (activate && forward && manager != nullptr && manager->GetTransportType() == 1)
        kalvix::ui::SetControlText(GetDlgItem(IDC_CHAR_RESET_NOTE),
                                   LoadWizardString(char_wizard_pages::kCharBluetoothResetNote));
}

int CCharWizardInformLoggerReset::OnHelp()
{
    return char_wizard_pages::CharPageHelp(IDD_CHAR_INFORM_LOGGER_RESET);
}

// --- page 20: the download ---

CCharWizardDownloadLoggerProgressDlg::CCharWizardDownloadLoggerProgressDlg(CWizard* wizard, ICommsLink* comms)
    : CDownloadLoggerProgressDlg(wizard, comms, 1, 0, &m_bDownloaded, 0, -1, nullptr)
{}

// The base class was given the address of m_bDownloaded in the constructor and reports success
// through it. The flag is cleared before the base class's own entry code, so the success of an
// earlier run cannot pass for this one and a result written during entry is not lost.
int CCharWizardDownloadLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    if (forward)
        m_bDownloaded = 0;
    return CDownloadLoggerProgressDlg::OnEnterPage(forward);
}

// More than a query: it records the outcome in the wizard, where HideBack of the oven setup page
// and of the page asking for another run read it. The branch then depends on the outcome and on
// the number of stored runs, taken as 0 when there is no oven.
int CCharWizardDownloadLoggerProgressDlg::GetNextChoice()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (wizard == nullptr)
        return 0;
    wizard->SetDownloadFailed(m_bDownloaded ? 0 : 1);
    // After a failed download the manager is told to create its logger anew, so the next attempt
    // does not go on with the object of the failed one.
    if (!m_bDownloaded && wizard->GetCommsManager() != nullptr)
        wizard->GetCommsManager()->CreateLogger();
    const CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    return CharDownloadChoice(m_bDownloaded, oven != nullptr ? oven->GetArtefactRunCount() : 0);
}

// --- page 21: the run checked and accepted ---

CCharWizardGraphResultsDlg::CCharWizardGraphResultsDlg(CWizard* wizard) : CWizardGraphResultsDlg(wizard)
{
    m_nHelpId = IDD_CHAR_GRAPH_RESULTS;
    m_pResult = new QLabel(this);
    m_pResult->setWordWrap(true);
    // The two labels are stacked by hand at the foot of the page. The result starts 44 above the
    // bottom and is 20 high, so it ends at 24; the explanation starts at 22 and ends at 4.
    // Changing one height means moving the other label, and the graph's lower edge follows the
    // result label in OnActivatePage.
    m_pResult->setGeometry(7, kWizardPageHeight - 44, kWizardPageWidth - 14, 20);
    AddControl(m_pResult, IDC_CHAR_RESULT_TEXT);
    m_pExplanation = new QLabel(LoadWizardText(char_wizard_pages::kCharRepeatRunText), this);
    m_pExplanation->setGeometry(7, kWizardPageHeight - 22, kWizardPageWidth - 14, 18);
    AddControl(m_pExplanation, IDC_CHAR_EXPLANATION);
}

CString CCharWizardGraphResultsDlg::GetResultText() const
{
    return kalvix::ui::GetControlText(m_pResult);
}

namespace char_wizard_pages {
namespace {

// Without services or debug options the answer is false, so the comparison is made unless it is
// expressly switched off.
bool SkipsRunComparison()
{
    IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    return debug != nullptr && debug->GetSkipRunConsistencyCheck();
}

}  // namespace
}  // namespace char_wizard_pages

// Shows the current run and, when reached forward, judges it: first the run by itself, then, from
// the second run on, against the earlier ones. A run that passes is handed to the oven at once,
// and the wizard's flag keeps a later visit from adding it again. Coming back with Back only
// redraws the graph and leaves verdict and texts as they were.
void CCharWizardGraphResultsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace char_wizard_pages;
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (!activate || wizard == nullptr)
        return;
    // The run must be in place before the base class's activation is called below. With no current
    // run the page stays as it is.
    m_pRun = wizard->GetCurrentRun();
    if (m_pRun == nullptr)
        return;
    CWizardGraphResultsDlg::OnActivatePage(activate, forward);
    // The graph ends above the check's result and its explanation, which
    // it would otherwise cover.
    if (CSimpleGraphView* view = GetGraphView()) {
        QRect area = view->geometry();
        // Taking the smaller value means the graph can only shrink, so repeated visits do not
        // change it further. With the label 44 above the page's foot, the graph ends no lower than
        // 48 above it.
        area.setBottom(std::min(area.bottom(), m_pResult->geometry().top() - 4));
        view->setGeometry(area);
    }
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    if (!forward || oven == nullptr)
        return;
    const int added = wizard->IsRunAddedToOven();
    // The number of runs with this one counted once. With one run stored and this one not yet
    // added it is 1 + 1 = 2; after the adding the oven itself holds 2 and nothing is added. A
    // count of 1 means there is no earlier run to compare with.
    const int count = oven->GetArtefactRunCount() + (added ? 0 : 1);
    m_pResult->clear();
    CString message;
    // A run already in the oven is not judged again, as it would be compared with a set that
    // contains it. m_bRunValid then keeps the verdict of the earlier visit.
    if (!added) {
        m_bRunValid = oven->ValidateArtefactRun(m_pRun) ? 1 : 0;
        if (!m_bRunValid) {
            // The oven is asked for the reason straight after its validation failed, before
            // another call on it could change that.
            message = GetZoneErrorText(oven);
        } else if (count > 1 && !SkipsRunComparison()) {
            // A second or third run must have gone through the oven as the
            // first did (unless the developer switched the comparison off).
            if (!oven->CheckArtefactRunConsistency(m_pRun)) {
                m_bRunValid = 0;
                message = LoadWizardString(kCharRunsDoNotMatch);
            }
        }
    }
    if (m_bRunValid) {
        m_pExplanation->hide();
        m_pResult->setText(LoadWizardText(kCharRunAccepted));
        wizard->SetAnyRunAccepted(1);
        wizard->SetRunAcceptedSinceOpened(1);
        // The flag is set only if the oven took the run. GetNextChoice passes it on separately
        // from m_bRunValid, so the two cases can lead to different pages.
        if (!added && oven->AddArtefactRun(*m_pRun))
            wizard->SetRunAddedToOven(1);
    } else {
        m_pResult->setText(kalvix::ui::ToQString(message));
        m_pExplanation->show();
    }
}

// A rejected run leads back to the oven setup page, which can also be reached from the page asking
// for another run. Each of the two therefore registers itself with SetBackPage, the setup page
// first and its own number second. The branch follows from the verdict, the stored runs and the
// added flag.
int CCharWizardGraphResultsDlg::GetNextChoice()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (wizard == nullptr || wizard->GetCharacterizedOven() == nullptr)
        return 0;
    if (!m_bRunValid)
        wizard->SetBackPage(kCharPagePromptOvenSetup, kCharPageGraphResults);
    return CharGraphResultsChoice(m_bRunValid, wizard->GetCharacterizedOven()->GetArtefactRunCount(),
                                  wizard->IsRunAddedToOven());
}

int CCharWizardGraphResultsDlg::OnHelp()
{
    return char_wizard_pages::CharPageHelp(IDD_CHAR_GRAPH_RESULTS);
}

// --- page 23: another run? ---

CCharWizardAnotherArtefactRunDlg::CCharWizardAnotherArtefactRunDlg(CWizard* wizard, int continuingAtStart)
    : CWizardDlgBase(IDD_CHAR_ANOTHER_RUN, wizard), m_bContinuingAtStart(continuingAtStart)
{
    using namespace char_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    m_pQuestion = CharLabel(this, layout, IDC_CHAR_QUESTION, kCharQuestionFirstRun);
    // The three radios share this panel as parent, which makes them exclude each other. A radio
    // placed on the page itself would fall outside that group.
    auto* panel = new QWidget(this);
    AddControl(panel, IDC_CHAR_RADIO_PANEL);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_pAnother = new QRadioButton(LoadWizardText(kCharAnotherRunFirst), panel);
    AddControl(m_pAnother, IDC_CHAR_ANOTHER_RADIO);
    panelLayout->addWidget(m_pAnother);
    m_pSave = new QRadioButton(LoadWizardText(char_wizard_pages::kCharSaveAndStopText), panel);
    AddControl(m_pSave, IDC_CHAR_SAVE_RADIO);
    panelLayout->addWidget(m_pSave);
    m_pFinish = new QRadioButton(LoadWizardText(char_wizard_pages::kCharFinishWithRunText), panel);
    AddControl(m_pFinish, IDC_CHAR_FINISH_RADIO);
    panelLayout->addWidget(m_pFinish);
    layout->addWidget(panel);
    m_pFinishText = CharLabel(this, layout, IDC_CHAR_FINISH_TEXT, 0);
    CharLabel(this, layout, IDC_CHAR_EXPLANATION, 0);
    CharLabel(this, layout, IDC_CHAR_EXPLANATION2, 0);
    layout->addStretch();
    // The clicked signal comes from the user's action and not from setChecked, so OnActivatePage
    // has to call ShowExplanation itself when it resets the choice.
    connect(m_pFinish, &QRadioButton::clicked, this, [this] { ShowExplanation(true); });
    connect(m_pAnother, &QRadioButton::clicked, this, [this] { ShowExplanation(false); });
    connect(m_pSave, &QRadioButton::clicked, this, [this] { ShowExplanation(false); });
}

CString CCharWizardAnotherArtefactRunDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_pages::kCharAnotherRunTitle);
}

void CCharWizardAnotherArtefactRunDlg::ShowExplanation(bool shown)
{
    for (int id : {IDC_CHAR_EXPLANATION, IDC_CHAR_EXPLANATION2})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(shown);
}

// Back is hidden in two cases: the wizard was opened to continue and no run has been accepted
// since, or the last download failed. The conditional operator binds weakest, so it applies to the
// whole condition. Continuing with one run accepted since gives 0 as long as no download failed.
int CCharWizardAnotherArtefactRunDlg::HideBack()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (wizard == nullptr)
        return 0;
    return (m_bContinuingAtStart == 1 && !wizard->GetRunAcceptedSinceOpened()) || wizard->IsDownloadFailed() ? 1 : 0;
}

void CCharWizardAnotherArtefactRunDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    using namespace char_wizard_pages;
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (!activate || wizard == nullptr || wizard->GetCharacterizedOven() == nullptr)
        return;
    // After two runs a fit needs a third: the finish choice goes.
    const bool later = wizard->GetCharacterizedOven()->GetArtefactRunCount() > 1;
    m_pQuestion->setText(LoadWizardText(later ? kCharQuestionLaterRun : kCharQuestionFirstRun));
    m_pFinish->setVisible(!later);
    m_pFinishText->setVisible(!later);
    m_pAnother->setText(LoadWizardText(later ? kCharAnotherRunLater : kCharAnotherRunFirst));
    // Checking this radio comes first because Qt refuses to uncheck the checked button of an
    // exclusive group. Once it is checked, the other two are already off.
    m_pAnother->setChecked(true);
    m_pFinish->setChecked(false);
    m_pSave->setChecked(false);
    ShowExplanation(false);
    m_pAnother->setFocus();
}

// Saving has no argument of its own: it is the case where both are 0. Finish counts only while it
// is on offer. isHidden is used because it reports the radio's own hiding, whereas isVisible would
// also be false while the page around it is not shown.
int CCharWizardAnotherArtefactRunDlg::GetNextChoice()
{
    return CharAnotherRunChoice(m_pAnother->isChecked() ? 1 : 0,
                                m_pFinish->isChecked() && !m_pFinish->isHidden() ? 1 : 0);
}

// Any forward exit registers this page as the one before the oven setup page. Saving and another
// run also call Reset(FALSE) on the oven; with Finish neither of those radios is checked, so the
// oven goes on to the next page as it is.
int CCharWizardAnotherArtefactRunDlg::OnLeavePage(BOOL forward)
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (!forward || wizard == nullptr || wizard->GetCharacterizedOven() == nullptr)
        return 0;
    wizard->SetBackPage(kCharPagePromptOvenSetup, kCharPageAnotherRun);
    if (m_pSave->isChecked() || m_pAnother->isChecked())
        wizard->GetCharacterizedOven()->Reset(FALSE);
    return 0;
}

int CCharWizardAnotherArtefactRunDlg::OnHelp()
{
    return char_wizard_pages::CharPageHelp(IDD_CHAR_ANOTHER_RUN);
}
