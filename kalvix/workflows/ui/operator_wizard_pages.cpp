/*
 * Builds the pages that take an operator through a run: choosing how it comes in, seeing its
 * verdict, viewing, saving and printing it, and starting again. The constructors create the
 * controls and register them by id, and later steps find most of them again through GetDlgItem.
 * Pages hand data on through the wizard: the new-or-download page stores a run with
 * SetDownloadedRun, and the viewing, chart and save pages fetch it with GetDownloadedRun when they
 * are entered forwards. The host supplies options, settings and printing. Wizard and host may be
 * null, so both are tested before use, and a page without them mostly just lets the operator move
 * on.
 */
#include "kalvix/workflows/ui/operator_wizard_pages.h"

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/survey_verdict.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_wizard.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

namespace operator_wizard_pages {
namespace {
constexpr UINT kSurveyNotJudgedText = 42685;

constexpr UINT kSurveyVerdictTitle = 805;
constexpr UINT kSurveyResultsTitle = 41220;
constexpr UINT kSurveyPrintTitle = 809;
constexpr UINT kSurveyRunAgainTitle = 811;
constexpr UINT kSurveyCompleteText = 823;
constexpr UINT kSurveyPassText = 41430;
constexpr UINT kSurveyWarningText = 41431;
constexpr UINT kSurveyFailText = 41432;
constexpr UINT kSurveyBlankTitle = 2727;
constexpr UINT kSurveyBadTitle = 1182;
constexpr UINT kSurveyReplaceFile = 2728;
constexpr UINT kSurveyRunExtension = 786;
// Applied twice on the save page: the title box refuses longer typing, and DoDataExchange cuts the
// text again when it takes it.
constexpr int kSurveyTitleLength = 254;
// The notes box sets no limit of its own; DoDataExchange keeps this much from the start of the
// text.
constexpr int kSurveyNotesLength = 1024;
// The save page borrows the folder of a run's first overlay when that overlay has this run type or
// the next one.
constexpr int kSurveyBaselineRunType = 4;
constexpr int kSurveyReflowBaselineRunType = 6;
// GetNextChoice looks at the operator's choice for this wizard kind alone; other kinds get the
// set-up answer.
constexpr int kSurveyReflowOperatorKind = 9;
constexpr UINT kNewOrDownloadTitle = 42440;
constexpr UINT kNewOrDownloadNewText = 42441;
constexpr UINT kNewOrDownloadNowText = 42442;
constexpr UINT kNewOrDownloadFileText = 42680;
constexpr UINT kNewOrDownloadBrowseText = 42681;
// The run-file message of the other pages names certificates: this page
// has a text of its own.
constexpr UINT kNewOrDownloadNoFileMessage = 42682;
constexpr UINT kNewOrDownloadHeading = 42686;
// The four answers of GetNextChoice. Whatever picks the next page from them depends on these
// numbers, so they cannot be reordered on their own.
constexpr int kNewOrDownloadSetUpChoice = 0;
constexpr int kNewOrDownloadStabiliseChoice = 1;
constexpr int kNewOrDownloadDownloadChoice = 2;
constexpr int kNewOrDownloadRunFileChoice = 3;

// The label is a child of the page, so Qt deletes it with the page. Labels stack in the order of
// the calls, and a null style keeps the default look.
QLabel* AddSurveyLabel(CDialog* page, QVBoxLayout* layout, int id, const CString& text, const char* style)
{
    auto* label = new QLabel(ToQString(text), page);
    label->setWordWrap(true);
    if (style != nullptr)
        label->setStyleSheet(QString::fromLatin1(style));
    // Registering the id is what lets GetDlgItem find the label later; without it the helpers
    // below would pass it over.
    page->AddControl(label, id);
    layout->addWidget(label);
    return label;
}

// Leaves the click unconnected: the caller connects the returned button to its own handler. The
// page owns the button as its parent.
QPushButton* AddSurveyButton(CDialog* page, QVBoxLayout* layout, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), page);
    button->setMinimumHeight(40);
    page->AddControl(button, id);
    layout->addWidget(button);
    return button;
}

// A picture of the language pack, with its marker colours mapped to the
// button colours; the control stays empty without one.
void ShowSurveyPicture(CDialog* page, int id, UINT bitmapId)
{
    // The cast gives null for a missing control as well as for one that is not a label, so one
    // test below covers both.
    auto* picture = qobject_cast<QLabel*>(page->GetDlgItem(id));
    CBitmap bitmap;
    if (picture != nullptr && LoadMappedBitmap(&bitmap, bitmapId) && !bitmap.Image().isNull())
        picture->setPixmap(QPixmap::fromImage(bitmap.Image()));
}

// An id the page does not have is passed over, so callers may list controls that their own
// constructor did not add.
void ShowSurveyControl(CDialog* page, int id, bool shown)
{
    if (QWidget* control = page->GetDlgItem(id))
        control->setVisible(shown);
}

// The save page uses this both to strip the extension from a typed title and to add it to the
// path, so the two agree whatever text comes back.
CString SurveyRunExtension()
{
    return OperatorModeText(kSurveyRunExtension, ".vkm");
}

// Keeps the closing separator and accepts either kind: "C:\runs\a.vkm" has its last one at index
// 7, so the first 8 characters, "C:\runs\", come back. A bare "a.vkm" gives an empty string, which
// the save page takes as having no folder.
CString SurveyFolderOf(const CString& path)
{
    const int separator = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return separator >= 0 ? path.Left(separator + 1) : CString();
}

} // namespace
} // namespace operator_wizard_pages

// --- traffic lights ---

COperatorWizardTrafficLights::COperatorWizardTrafficLights(COperatorWizard* wizard)
    : CWizardDlgBase(IDD_OPERATOR_WIZARD_TRAFFIC_LIGHTS, wizard), m_pOwner(wizard)
{
    using namespace operator_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    // A radius of half the 60 pixel side makes the square label a round lamp. The style strings
    // are named variables so that the pointers from c_str() stay valid during the calls below.
    const std::string lamp = "min-height: 60px; max-width: 60px; border-radius: 30px; background: ";
    const std::string red = lamp + "#e00000";
    const std::string amber = lamp + "#f0a000";
    const std::string green = lamp + "#00c000";
    AddSurveyLabel(this, layout, IDC_SURVEY_RED_LAMP, CString(), red.c_str());
    AddSurveyLabel(this, layout, IDC_SURVEY_AMBER_LAMP, CString(), amber.c_str());
    AddSurveyLabel(this, layout, IDC_SURVEY_GREEN_LAMP, CString(), green.c_str());
    AddSurveyLabel(this, layout, IDC_SURVEY_RED_TEXT,
                   OperatorModeText(kSurveyFailText, "The run failed: it is outside the limits of its survey."),
                   nullptr);
    AddSurveyLabel(this, layout, IDC_SURVEY_AMBER_TEXT,
                   OperatorModeText(kSurveyWarningText, "Warning: the run is near the limits of its survey."),
                   nullptr);
    AddSurveyLabel(this, layout, IDC_SURVEY_GREEN_TEXT,
                   OperatorModeText(kSurveyPassText, "The run passed: it is within the limits of its survey."),
                   nullptr);
    layout->addStretch();
    // Everything starts hidden because OnActivatePage can return before it sets a lamp; the three
    // lamps would otherwise be lit together with no verdict behind them.
    for (int id : {IDC_SURVEY_RED_LAMP, IDC_SURVEY_AMBER_LAMP, IDC_SURVEY_GREEN_LAMP, IDC_SURVEY_RED_TEXT,
                   IDC_SURVEY_AMBER_TEXT, IDC_SURVEY_GREEN_TEXT})
        ShowSurveyControl(this, id, false);
}

CString COperatorWizardTrafficLights::GetPageTitle()
{
    return OperatorModeText(operator_wizard_pages::kSurveyVerdictTitle, "Download Result");
}

int COperatorWizardTrafficLights::HideFinish()
{
    // Started from the main window this page is the last.
    return m_pOwner != nullptr && m_pOwner->IsFromMainWindow() ? 0 : 1;
}

// The verdict is worked out on the first forward entry and kept in m_nVerdict; later visits, in
// either direction, only show it again.
void COperatorWizardTrafficLights::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace operator_wizard_pages;
    if (!activate || m_pOwner == nullptr)
        return;
    if (forward && !m_bJudged) {
        // Once only: preparing the run again would overlay the survey twice.
        m_pOwner->PrepareRun();
        // Has to follow PrepareRun, which lays the survey over the run that is judged here.
        // m_bJudged is set whatever the verdict is, so a run that could not be judged is not tried
        // again on this page.
        m_nVerdict = m_pOwner->EvaluateTrafficLight();
        m_bJudged = 1;
    }
    // Singled out before the test for negative values, so that this verdict reaches the amber lamp
    // whatever its sign. Other negative verdicts return and leave the lamps as they were.
    const bool notJudged = m_nVerdict == kSurveyRunNotJudged;
    if (m_nVerdict < 0 && !notJudged)
        return;
    // Verdict 0 is red, 1 amber and 2 green. Lamp and text are set for both outcomes, shown or
    // hidden, so that nothing from an earlier state stays visible.
    ShowSurveyControl(this, IDC_SURVEY_RED_LAMP, m_nVerdict == 0);
    ShowSurveyControl(this, IDC_SURVEY_RED_TEXT, m_nVerdict == 0);
    // Nothing judged: amber, saying why.
    ShowSurveyControl(this, IDC_SURVEY_AMBER_LAMP, m_nVerdict == 1 || notJudged);
    ShowSurveyControl(this, IDC_SURVEY_AMBER_TEXT, m_nVerdict == 1 || notJudged);
    // Replaces the near-the-limits warning the constructor put in this label, which would be
    // untrue for a run without limits.
    if (notJudged)
        if (auto* text = qobject_cast<QLabel*>(GetDlgItem(IDC_SURVEY_AMBER_TEXT)))
            text->setText(ToQString(OperatorModeText(
                kSurveyNotJudgedText, "The run could not be judged: its survey gave no limits to judge it by.")));
    ShowSurveyControl(this, IDC_SURVEY_GREEN_LAMP, m_nVerdict == 2);
    ShowSurveyControl(this, IDC_SURVEY_GREEN_TEXT, m_nVerdict == 2);
    // Rewords the green label alone. With verdict 2 the operator then reads that the run is
    // complete instead of that it passed; red and amber keep their texts.
    if (m_pOwner->IsFromMainWindow())
        if (auto* text = qobject_cast<QLabel*>(GetDlgItem(IDC_SURVEY_GREEN_TEXT)))
            text->setText(ToQString(OperatorModeText(kSurveyCompleteText, "The run is complete.")));
}

// --- view results ---

COperatorWizardPromptViewResults::COperatorWizardPromptViewResults(CCommsWizard* wizard, IOperatorWizardHost* host)
    : CWizardDlgBase(IDD_OPERATOR_MODE_VIEW_OR_SAVE, wizard), m_pOwner(wizard), m_pHost(host)
{
    using namespace operator_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    AddSurveyLabel(this, layout, IDC_SURVEY_VIEW_PICTURE, CString(), nullptr);
    m_pFile = AddSurveyLabel(this, layout, IDC_SURVEY_RUN_FILE, CString(), nullptr);
    QPushButton* view = AddSurveyButton(this, layout, IDC_OPERATOR_YES, "View the results");
    QPushButton* skip = AddSurveyButton(this, layout, IDC_OPERATOR_NO, "Do not view the results");
    // The choice is 0 for viewing and 1 for skipping, the reverse of what a yes/no flag would
    // suggest.
    connect(view, &QPushButton::clicked, this, [this] { Choose(0); });
    connect(skip, &QPushButton::clicked, this, [this] { Choose(1); });
    layout->addStretch();
}

CString COperatorWizardPromptViewResults::GetPageTitle()
{
    return OperatorModeText(operator_wizard_pages::kSurveyResultsTitle, "Results");
}

// The question disappears only when the settings disable viewing and the host is in operator mode;
// either one alone leaves the buttons in place.
BOOL COperatorWizardPromptViewResults::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const COperatorWizardSettings* settings = m_pHost != nullptr ? m_pHost->GetSettings() : nullptr;
    // The settings are non-null only when the host is, so m_pHost needs no test of its own in this
    // condition.
    if (settings != nullptr && settings->GetDisableViewingOfResults() && m_pHost->IsOperatorMode()) {
        // The list includes ids this page's constructor does not add; ShowSurveyControl passes
        // over those it cannot find.
        for (int id : {IDC_SURVEY_RED_LAMP, IDC_SURVEY_AMBER_LAMP, IDC_OPERATOR_YES, IDC_OPERATOR_NO,
                       IDC_SURVEY_VIEW_YES_TEXT, IDC_SURVEY_VIEW_NO_TEXT})
            operator_wizard_pages::ShowSurveyControl(this, id, false);
        m_bQuestionHidden = 1;
    }
    operator_wizard_pages::ShowSurveyPicture(this, IDC_SURVEY_VIEW_PICTURE, IDB_SURVEY_VIEW_PICTURE);
    m_pFile->setToolTip(QString());
    return TRUE;
}

// Saves the downloaded run on arrival, before the operator has answered anything. Entering the
// page backwards neither saves nor refreshes the file name.
void COperatorWizardPromptViewResults::OnActivatePage(BOOL activate, BOOL forward)
{
    CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    if (!activate || !forward || run == nullptr)
        return;
    // m_bSaved is set only after a successful save, so a run is not saved twice, while a failed
    // save is tried again at the next forward entry.
    if (!m_bSaved && SaveVekfileVerified(run, 0, 1, run->GetRunType(), this, 1)) {
        m_bSaved = 1;
        m_pOwner->m_bRunSaved = 1;
    }
    // Read after the save attempt, so the label shows the name the run holds by then, even if the
    // save failed. The label gets a fitted form of the path and the tooltip the full one.
    m_pFile->setText(ToQString(FitPathToWindow(run->GetFilename(), m_pFile)));
    m_pFile->setToolTip(ToQString(run->GetFilename()));
}

void COperatorWizardPromptViewResults::Choose(int choice)
{
    // Stored before PostNext, so the answer is in place by the time the wizard moves on.
    m_nChoice = choice;
    PostNext();
}

// --- the run on a chart ---

COperatorWizardDisplayResults::COperatorWizardDisplayResults(CCommsWizard* wizard, int* fullZoomSelector)
    : CBaseLineSurveyWizardToleranceDlg(IDD_OPERATOR_WIZARD_DISPLAY_RESULTS, wizard, fullZoomSelector),
      m_pOwner(wizard)
{
    // These assignments run after the base constructor and so replace its defaults. They belong
    // here because the creation switches must be set before the window exists.
    m_namePrefix = "OperatorWizardDisplayResults";
    m_bCurveEditable = 0;
    m_bCreateToleranceCurve = 0;
    // The operator only looks: the level comes from the survey.
    m_bEditMode = 0;
}

CString COperatorWizardDisplayResults::GetPageTitle()
{
    return OperatorModeText(operator_wizard_pages::kSurveyResultsTitle, "Results");
}

// Hands the run and its level over first and calls the base last, so that the base page is
// activated with both in place. Leaving the page or coming back to it goes straight to the base
// with the values of the last forward entry.
void COperatorWizardDisplayResults::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate && forward && m_pOwner != nullptr) {
        CVekfile* run = m_pOwner->GetDownloadedRun();
        // Returns ahead of the base call too: entered forwards without a run, the base page is not
        // activated.
        if (run == nullptr)
            return;
        SetRun(run);
        // Reset first, so that a run whose recipe has no level does not inherit the level of the
        // run shown before.
        m_level = 0.0;
        // dynamic_cast gives null for a null pointer as well as for another type, so a missing
        // recipe, a different kind of recipe and missing level parameters all end with a level of
        // 0. Of several levels the first is taken.
        const auto* recipe = dynamic_cast<const CFurnaceRecipe*>(run->GetRecipe());
        const auto* levels = recipe != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
                                                     recipe->GetTimeAtLevelParameters())
                                               : nullptr;
        if (levels != nullptr && levels->GetLevelCount() > 0)
            m_level = levels->GetLevel(0);
    }
    CBaseLineSurveyWizardToleranceDlg::OnActivatePage(activate, forward);
}

// --- print ---

COperatorWizardPrintResults::COperatorWizardPrintResults(CCommsWizard* wizard, IOperatorWizardHost* host)
    : CWizardDlgBase(IDD_OPERATOR_MODE_PRINT, wizard), m_pHost(host)
{
    using namespace operator_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    AddSurveyLabel(this, layout, IDC_SURVEY_PRINT_PICTURE, CString(), nullptr);
    QPushButton* print = AddSurveyButton(this, layout, IDC_OPERATOR_YES, "Print the results");
    QPushButton* skip = AddSurveyButton(this, layout, IDC_OPERATOR_NO, "Do not print");
    connect(print, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(skip, &QPushButton::clicked, this, [this] { Choose(false); });
    layout->addStretch();
}

BOOL COperatorWizardPrintResults::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    operator_wizard_pages::ShowSurveyPicture(this, IDC_SURVEY_PRINT_PICTURE, IDB_SURVEY_PRINT_PICTURE);
    return TRUE;
}

CString COperatorWizardPrintResults::GetPageTitle()
{
    return OperatorModeText(operator_wizard_pages::kSurveyPrintTitle, "Print Results");
}

// Both buttons move on; without a host the print answer does so with nothing printed.
void COperatorWizardPrintResults::Choose(bool print)
{
    if (print && m_pHost != nullptr)
        m_pHost->PrintResults();
    PostNext();
}

// --- run again ---

COperatorWizardRunAgain::COperatorWizardRunAgain(CCommsWizard* wizard, IOperatorWizardHost* host)
    : CWizardDlgBase(IDD_OPERATOR_MODE_RUN_AGAIN, wizard), m_pOwner(wizard), m_pHost(host)
{
    using namespace operator_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    QPushButton* again = AddSurveyButton(this, layout, IDC_OPERATOR_YES, "Start another run");
    QPushButton* done = AddSurveyButton(this, layout, IDC_OPERATOR_NO, "Finish");
    connect(again, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(done, &QPushButton::clicked, this, [this] { Choose(false); });
    layout->addStretch();
}

CString COperatorWizardRunAgain::GetPageTitle()
{
    return OperatorModeText(operator_wizard_pages::kSurveyRunAgainTitle, "Run Again");
}

void COperatorWizardRunAgain::Choose(bool again)
{
    // Set before the close is posted, so that the answer can be read from the wizard once the page
    // has closed.
    if (m_pOwner != nullptr)
        m_pOwner->m_bRunAgain = again ? 1 : 0;
    if (m_pHost != nullptr) {
        // Automatic printing does not depend on the answer: it happens for another run and for
        // finishing alike, before the host is told that the run is finished.
        if (m_pHost->IsAutoPrint())
            m_pHost->PrintResults();
        m_pHost->SetRunFinished();
    }
    // Both answers close with the same result, 1; m_bRunAgain is what tells them apart.
    PostClose(1);
}

// --- new run or download ---

COperatorWizardNewOrDownload::COperatorWizardNewOrDownload(CCommsWizard* wizard, IOperatorWizardHost* host)
    : CWizardDlgBase(IDD_OPERATOR_WIZARD_NEW_OR_DOWNLOAD, wizard), m_pOwner(wizard), m_pHost(host)
{
    using namespace operator_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    auto* fresh = new QRadioButton(
        ToQString(OperatorModeText(kNewOrDownloadNewText, "Send the logger through the oven for a new run")), this);
    auto* now = new QRadioButton(
        ToQString(OperatorModeText(kNewOrDownloadNowText, "Download a logger that has been through the oven")), this);
    auto* file = new QRadioButton(
        ToQString(OperatorModeText(kNewOrDownloadFileText, "Judge a run file recorded before")), this);
    // The three buttons share one parent, so Qt keeps them exclusive. A change of choice toggles
    // two of them, and UpdateFileControls runs for each, which is harmless because it only reads
    // the present state.
    for (auto [button, id] : {std::pair{fresh, IDC_NEW_OR_DOWNLOAD_NEW}, std::pair{now, IDC_NEW_OR_DOWNLOAD_NOW},
                              std::pair{file, IDC_NEW_OR_DOWNLOAD_FILE}}) {
        AddControl(button, id);
        layout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this] { UpdateFileControls(); });
    }
    auto* row = new QHBoxLayout;
    m_pPath = new QLabel(this);
    m_pPath->setMinimumWidth(1);
    // With its size hint ignored and a minimum width of 1, the label takes the room the row leaves
    // it; a long path cannot widen the page.
    m_pPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AddControl(m_pPath, IDC_NEW_OR_DOWNLOAD_PATH);
    row->addWidget(m_pPath, 1);
    m_pBrowse = new QPushButton(ToQString(OperatorModeText(kNewOrDownloadBrowseText, "Browse...")), this);
    AddControl(m_pBrowse, IDC_NEW_OR_DOWNLOAD_BROWSE);
    row->addWidget(m_pBrowse);
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    layout->addLayout(row);
    layout->addStretch();
    // Done after the path label and the browse button exist, because the toggle it causes runs
    // UpdateFileControls at once.
    fresh->setChecked(true);
    UpdateFileControls();
}

BOOL COperatorWizardNewOrDownload::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // The banner says what the choices are about.
    SetHeaderText(OperatorModeText(operator_wizard_pages::kNewOrDownloadHeading,
                                   "Choose how the run to be judged comes in."),
                  FALSE);
    Choose(kNewRun);
    m_pPath->setToolTip(QString());
    // The host's options come first and the application's global ones stand in for them. With
    // neither, the run-file choice stays hidden.
    const CGlobalOptions* options = m_pHost != nullptr ? m_pHost->GetOptions() : nullptr;
    if (options == nullptr)
        if (IAppServices* services = GetAppServices())
            options = services->GetGlobalOptions();
    // A run file is offered only where the installation allows it.
    const bool offered = options != nullptr && options->GetAllowVekfileSelectionInMarquonProfileWizard() != 0;
    for (int id : {IDC_NEW_OR_DOWNLOAD_FILE, IDC_NEW_OR_DOWNLOAD_PATH, IDC_NEW_OR_DOWNLOAD_BROWSE})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(offered);
    return TRUE;
}

CString COperatorWizardNewOrDownload::GetPageTitle()
{
    return OperatorModeText(operator_wizard_pages::kNewOrDownloadTitle, "A New Run or a Download");
}

void COperatorWizardNewOrDownload::Choose(EChoice choice)
{
    // Indexed by the choice itself, so the ids must stay in the order of the EChoice values.
    const int ids[] = {IDC_NEW_OR_DOWNLOAD_NEW, IDC_NEW_OR_DOWNLOAD_NOW, IDC_NEW_OR_DOWNLOAD_FILE};
    if (auto* button = qobject_cast<QRadioButton*>(GetDlgItem(ids[choice])))
        button->setChecked(true);
    // Needed although the buttons' toggled signal calls it too: checking a button that is already
    // checked sends no signal.
    UpdateFileControls();
}

// Reads the buttons each time instead of keeping a copy, so there is no second state to hold in
// step. With nothing checked the answer is a new run.
COperatorWizardNewOrDownload::EChoice COperatorWizardNewOrDownload::GetChoice() const
{
    const auto checked = [this](int id) {
        const auto* button = qobject_cast<const QRadioButton*>(GetDlgItem(id));
        return button != nullptr && button->isChecked();
    };
    if (checked(IDC_NEW_OR_DOWNLOAD_NOW))
        return kDownloadNow;
    if (checked(IDC_NEW_OR_DOWNLOAD_FILE))
        return kRunFile;
    return kNewRun;
}

// Only greys the path and the browse button. m_strRunFile is kept, so an operator who switches
// away and back finds the same file chosen.
void COperatorWizardNewOrDownload::UpdateFileControls()
{
    const bool file = GetChoice() == kRunFile;
    if (m_pBrowse != nullptr)
        m_pBrowse->setEnabled(file);
    if (m_pPath != nullptr)
        m_pPath->setEnabled(file);
}

// The full path is kept in m_strRunFile because the label may show a shortened one that could not
// be opened.
void COperatorWizardNewOrDownload::SetRunFile(const CString& path)
{
    m_strRunFile = path;
    m_pPath->setText(ToQString(FitPathToWindow(path, m_pPath)));
    m_pPath->setToolTip(ToQString(path));
}

void COperatorWizardNewOrDownload::Browse()
{
    CString path;
    CGlobalOptions* options = m_pHost != nullptr ? m_pHost->GetOptions() : nullptr;
    const bool chosen = PromptFirstFileName(path, 1, 0, 0, 0, nullptr, "", this, options) != 0;
    // A cancelled prompt keeps the file chosen earlier, and so does a file that fails to open
    // below.
    if (!chosen || path.IsEmpty())
        return;
    // Only a file that opens as a run is taken; the run itself is read
    // again when the page is left. The path stays the one chosen, whatever
    // extension its run type would give a new file.
    if (std::unique_ptr<CVekfile> opened(OpenVekfile(path, 1)); opened != nullptr)
        SetRunFile(path);
}

int COperatorWizardNewOrDownload::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace operator_wizard_pages;
    if (m_pOwner == nullptr)
        return 1;
    const EChoice choice = GetChoice();
    // Tested before the wizard's run is dropped, so a refusal for want of a file leaves the wizard
    // as it was.
    if (choice == kRunFile && m_strRunFile.IsEmpty()) {
        AfxMessageBox(OperatorModeText(kNewOrDownloadNoFileMessage, "Please choose the run file to judge."),
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Whatever the wizard held before goes: a new run or a download makes
    // its own.
    m_pOwner->SetDownloadedRun(nullptr);
    // For these two choices the page is left with the wizard holding no run.
    if (choice != kRunFile)
        return 1;
    // A file that no longer opens keeps the page (the opening said why):
    // the verdict page would otherwise judge no run at all.
    std::unique_ptr<CVekfile> run(OpenVekfile(m_strRunFile, 1));
    // The wizard's earlier run is already gone at this point; the page stays until a file opens or
    // another choice is made.
    if (run == nullptr)
        return 0;
    // Named afresh when it is judged, as a downloaded run is.
    run->SetFilename(CString());
    if (IAppServices* services = GetAppServices())
        services->SetUpProcessFileDefaults(run.get());
    // Ownership passes to the wizard here and the local pointer is empty afterwards, so anything
    // to be set on the run has to come before this line.
    m_pOwner->SetDownloadedRun(std::move(run));
    return 1;
}

// A logger to download gives 2 and a run file 3. A new run depends on the survey: a recipe with a
// file path and an oven of 8 zones gives 0, set up, while the same recipe with 0 zones gives 1,
// stabilise.
int COperatorWizardNewOrDownload::GetNextChoice()
{
    using namespace operator_wizard_pages;
    if (m_pOwner == nullptr || m_pOwner->m_nWizardKind != kSurveyReflowOperatorKind)
        return kNewOrDownloadSetUpChoice;
    const EChoice choice = GetChoice();
    if (choice == kDownloadNow)
        return kNewOrDownloadDownloadChoice;
    if (choice == kRunFile)
        return kNewOrDownloadRunFileChoice;
    const CVekfile* survey = m_pOwner->GetReferenceRun();
    const CProcessFile* process = survey != nullptr ? survey->GetProcessFile() : nullptr;
    // Without a survey run or its process file the answer is set up; the test of recipe and oven
    // below is not reached.
    if (process == nullptr)
        return kNewOrDownloadSetUpChoice;
    const CRecipe* recipe = process->GetRecipe();
    const COven* oven = process->GetOven();
    // Without a recipe file or oven zones there is nothing to set up.
    const bool setUp = recipe != nullptr && !recipe->GetFilePath().IsEmpty() && oven != nullptr
                       && oven->GetZoneCount(0, 1) > 0;
    return setUp ? kNewOrDownloadSetUpChoice : kNewOrDownloadStabiliseChoice;
}

// --- save ---

COperatorWizardSave::COperatorWizardSave(CCommsWizard* wizard, IOperatorWizardHost* host)
    : CWizardDlgBase(IDD_OPERATOR_WIZARD_SAVE, wizard), m_pOwner(wizard), m_pHost(host)
{
    using namespace operator_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    m_pFolder = AddSurveyLabel(this, layout, IDC_SURVEY_SAVE_FOLDER, CString(), nullptr);
    m_pTitle = new QLineEdit(this);
    m_pTitle->setMaxLength(kSurveyTitleLength);
    AddControl(m_pTitle, IDC_SURVEY_SAVE_TITLE);
    layout->addWidget(m_pTitle);
    m_pNotes = new QPlainTextEdit(this);
    AddControl(m_pNotes, IDC_SURVEY_SAVE_NOTES);
    layout->addWidget(m_pNotes);
}

BOOL COperatorWizardSave::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_pFolder->setToolTip(QString());
    // By the MFC convention FALSE says that the page places the focus itself; OnActivatePage gives
    // it to the title.
    return FALSE;
}

// Fills the page from the run on each forward entry, replacing what was typed before; coming back
// to it leaves the text alone. The folder is the run's own, else that of a baseline overlay, else
// the configured run folder.
void COperatorWizardSave::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace operator_wizard_pages;
    const CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    if (!activate || !forward || run == nullptr)
        return;
    const CString name = run->GetFilename();
    CString folder = SurveyFolderOf(name);
    if (folder.IsEmpty() && run->GetOverlayCount() > 0) {
        const CVekfile* overlay = run->GetOverlay(0);
        // The -1 for a missing overlay matches neither run type, so the overlay is not
        // dereferenced below.
        const int type = overlay != nullptr ? overlay->GetRunType() : -1;
        if (type == kSurveyBaselineRunType || type == kSurveyReflowBaselineRunType)
            folder = SurveyFolderOf(overlay->GetFilename());
    }
    if (folder.IsEmpty() && m_pHost != nullptr && m_pHost->GetOptions() != nullptr)
        folder = WithTrailingSeparator(m_pHost->GetOptions()->GetVekfileDir());
    // Must end in a separator when it is not empty, because IsPageComplete joins the title
    // straight onto it. Both sources see to that: SurveyFolderOf keeps the separator and
    // WithTrailingSeparator adds one.
    m_strFolder = folder;
    // Skips the folder part: for "runs\a.vkm" that is 5 characters, leaving "a.vkm". A name
    // without a folder skips 0 and stays whole. The extension is shown here and taken off in
    // DoDataExchange.
    m_strTitle = name.Mid(SurveyFolderOf(name).GetLength());
    m_strNotes = run->GetNotes();
    m_pFolder->setText(ToQString(FitPathToWindow(m_strFolder, m_pFolder)));
    m_pFolder->setToolTip(ToQString(m_strFolder));
    m_pTitle->setText(ToQString(m_strTitle));
    m_pNotes->setPlainText(ToQString(m_strNotes));
    m_pTitle->setFocus();
}

void COperatorWizardSave::DoDataExchange(CDataExchange* pDX)
{
    using namespace operator_wizard_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    // Only the way from the controls to the members is handled here; OnActivatePage does the
    // filling.
    if (!pDX->m_bSaveAndValidate)
        return;
    CString title;
    CString notes;
    // Fail is relied on to leave the function, as MFC's does by throwing, so the code after it
    // works on text that was taken.
    if (!kalvix::ui::TakeTypedText(m_pTitle, title) || !kalvix::ui::TakeTypedText(m_pNotes, notes))
        pDX->Fail();
    title = title.Left(kSurveyTitleLength);
    notes = notes.Left(kSurveyNotesLength);
    // The title loses a run-file extension; any other full stop is refused.
    const CString extension = SurveyRunExtension();
    // With ".vkm", "oven3.VKM" becomes "oven3", since case is ignored. A title of just ".vkm" is
    // not longer than the extension, so it stays as typed and goes to the name check.
    if (title.GetLength() > extension.GetLength() && title.Right(extension.GetLength()).CompareNoCase(extension) == 0)
        title = title.Left(title.GetLength() - extension.GetLength());
    const ERunFileNameProblem problem = CheckRunFileName(title);
    if (problem != kRunFileNameOk) {
        OperatorModeMessage(problem == kRunFileNameBlank ? kSurveyBlankTitle : kSurveyBadTitle, MB_ICONEXCLAMATION);
        // Names the title box as the control at fault before Fail, which in MFC puts the focus
        // back there.
        pDX->PrepareEditCtrl(IDC_SURVEY_SAVE_TITLE);
        pDX->Fail();
    }
    // Stored last, so a refused title or note leaves the members with their earlier values.
    m_strTitle = title;
    m_strNotes = notes;
}

int COperatorWizardSave::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace operator_wizard_pages;
    // Runs DoDataExchange, which has shown its own message for a bad title; returning 0 keeps the
    // page open.
    if (!UpdateData(TRUE))
        return 0;
    const CString path = m_strFolder + m_strTitle + SurveyRunExtension();
    // Asked before the run is touched, so answering no leaves its name and notes unchanged and
    // lets the operator type another title.
    if (kalvix::afx::PathExists(path.GetString()) && OperatorModeMessage(kSurveyReplaceFile, MB_YESNO) != IDYES)
        return 0;
    CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    if (run == nullptr)
        return 1;
    // Set after the question, so the message box does not appear under a wait cursor. Qt stacks
    // override cursors, so no return may come between this and the restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    run->SetNotes(m_strNotes);
    // The save call takes no path: it works on the run, so name and notes must be on it
    // beforehand.
    run->SetFilename(path);
    run->SetKeepFilenameOnLoad(0);
    run->SetHasFilename(0);
    // The folder may not exist yet, for instance when it comes from the options, so it is made
    // before the file is written.
    kalvix::afx::MakeFolders(m_strFolder.GetString());
    const int saved = SaveVekfileVerified(run, 0, 0, run->GetRunType(), this, 1);
    QApplication::restoreOverrideCursor();
    // A failed save keeps the page, where the operator can change the title and try again.
    return saved ? 1 : 0;
}
