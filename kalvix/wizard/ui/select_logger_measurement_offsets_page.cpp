/*
 * Lets the user choose which logger offsets the survey's current logger uses and passes the choice
 * to the host. OnPrepareLayout, on a forward move, rebuilds the header and proposes a choice from
 * the run, the host or the last file used. The radio buttons and OnBrowse then change just the
 * page and m_strChosenFile. DoDataExchange, when saving, turns the checked button into calls on
 * the host. The questions about logger and expiry are shared by browsing and saving, and the
 * host's check flag keeps them from being asked twice for a file just browsed to.
 */
#include "kalvix/wizard/ui/select_logger_measurement_offsets_page.h"

#include "kalvix/dialogs/ui/correction_file_prompt.h"
#include "kalvix/foundation/string_helpers.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/correction_expiry.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <system_error>

namespace select_logger_measurement_offsets_page {

constexpr UINT kOffsetsPageTitle = 41211;
// Two wordings of the mismatch question: the first when the survey has a run to compare with, the
// second when just the name entered for the logger is known.
constexpr UINT kRunLoggerMismatch = 1344;
constexpr UINT kNamedLoggerMismatch = 2820;
constexpr UINT kOffsetsExpired = 2006;
constexpr UINT kNoOffsetsFileChosen = 1160;
constexpr UINT kLoggerHeading = 1497;
constexpr UINT kSeveralCorrections = 1515;
constexpr UINT kNoCorrectionFile = 41212;
constexpr UINT kOffsetsFilter = 1342;
constexpr UINT kOffsetsExtension = 1159;
constexpr UINT kOffsetsKind = 2422;

}  // namespace select_logger_measurement_offsets_page

// The two questions are independent and can follow one another; a No to either refuses the
// correction. The first probe entry's name and expiry stand for the whole correction. An empty
// name on either side skips the first question but not the second.
bool ConfirmCorrectionForLogger(const CMeasurementCorrection& correction, const CString& loggerName,
                                UINT mismatchQuestion, const COleDateTime& start)
{
    using namespace select_logger_measurement_offsets_page;
    // With no entries there is neither a name nor an expiry to test, so nothing is asked.
    // CheckCorrectionFile turns such a file away itself before it gets here.
    if (correction.GetCorrectionProbesCount() == 0)
        return true;
    const CMeasurementCorrectionProbes* first = correction.GetCorrectionProbes(0);
    if (!first->m_strLoggerName.IsEmpty() && !loggerName.IsEmpty() &&
        NormaliseLoggerName(first->m_strLoggerName.GetString()) != NormaliseLoggerName(loggerName.GetString()) &&
        AfxMessageBox(LoadWizardString(mismatchQuestion), MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
        return false;
    if (IsCorrectionExpired(first->m_expiryDate, start)) {
        CString question = LoadWizardString(kOffsetsExpired);
        question.Replace("%1", GetFileNameFromPath(correction.GetFilePath()));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
            return false;
    }
    return true;
}

CSelectLoggerMeasurementOffsetsDlg::CSelectLoggerMeasurementOffsetsDlg(CWizard* wizard, ISurveyCorrectionHost* host)
    : CWizardDlgBase(IDD, wizard), m_host(host)
{
    m_nHelpId = IDD;
    // The table's order is the order on the page from top to bottom, with Browse added after it.
    // The layout and controls get the page as parent, so Qt deletes them with it.
    auto* layout = new QVBoxLayout(this);
    const struct {
        int id;
        const char* text;
        bool radio;
    } controls[] = {
        {IDC_RUN_CORRECTION, "The run's logger offsets", true},
        {IDC_RUN_CORRECTION_LABEL, "File:", false},
        {IDC_RUN_CORRECTION_FILE, "", false},
        {IDC_OTHER_SOURCE, "The survey's logger offsets", true},
        {IDC_FILE, "A logger offsets file", true},
        {IDC_FILE_LABEL, "File:", false},
        {IDC_FILE_NAME, "", false},
        {IDC_NONE, "No logger offsets", true},
    };
    // The clicked signal answers the user's clicks, so OnInitDialog and OnPrepareLayout call
    // ApplyEnabling themselves after checking a button from code.
    for (const auto& c : controls) {
        QWidget* control = c.radio ? static_cast<QWidget*>(new QRadioButton(QString::fromLatin1(c.text), this))
                                   : static_cast<QWidget*>(new QLabel(QString::fromLatin1(c.text), this));
        AddControl(control, c.id);
        layout->addWidget(control);
        if (c.radio)
            connect(static_cast<QRadioButton*>(control), &QRadioButton::clicked, this, [this] { ApplyEnabling(); });
    }
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(browse, IDC_BROWSE);
    layout->addWidget(browse, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

BOOL CSelectLoggerMeasurementOffsetsDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // A starting state with Browse enabled; the next forward OnPrepareLayout clears it and makes
    // the real proposal.
    CheckDlgButton(IDC_FILE, 1);
    ApplyEnabling();
    return TRUE;
}

CString CSelectLoggerMeasurementOffsetsDlg::GetPageTitle()
{
    return LoadWizardString(select_logger_measurement_offsets_page::kOffsetsPageTitle);
}

int CSelectLoggerMeasurementOffsetsDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD) : 0;
}

void CSelectLoggerMeasurementOffsetsDlg::ApplyEnabling()
{
    GetDlgItem(IDC_BROWSE)->setEnabled(IsDlgButtonChecked(IDC_FILE) == 1);
}

// The current logger is the one named last, so its index is the list's size less one: with three
// names it is 2, while the heading shows number 3. A survey of one logger, or one without names,
// uses index 0.
int CSelectLoggerMeasurementOffsetsDlg::LoggerIndex() const
{
    if (m_pSeveralLoggers != nullptr && *m_pSeveralLoggers && m_pLoggerNames != nullptr && !m_pLoggerNames->empty())
        return static_cast<int>(m_pLoggerNames->size()) - 1;
    return 0;
}

int CSelectLoggerMeasurementOffsetsDlg::OnPrepareLayout(BOOL forward)
{
    using namespace select_logger_measurement_offsets_page;
    // Coming back to the page leaves the user's choice and file as they were.
    if (!forward)
        return 0;
    const CVekfile* run = m_host != nullptr ? m_host->GetSurveyRun() : nullptr;
    m_strLoggerName.Empty();
    m_nHeadingMode = 0;
    bool named = false;
    // With a run, m_strLoggerName stays empty and CheckLoggerAndExpiry takes the name from the
    // run. A single logger's name is kept for that check too, but the page then shows its plain
    // title.
    if (run == nullptr && m_pLoggerNames != nullptr && !m_pLoggerNames->empty()) {
        m_strLoggerName = m_pLoggerNames->back();
        if (m_pSeveralLoggers != nullptr && *m_pSeveralLoggers) {
            // The logger's name in the header, its number on its colour
            // beside it, as on the survey's other pages of each logger.
            const int number = static_cast<int>(m_pLoggerNames->size());
            CString heading;
            // When no two-part heading can be formed, the name is put into the plain text and
            // m_nHeadingMode stays 0.
            if (FormatLoggerStepMessage(number, kLoggerHeading, 0, m_strLoggerName.GetString(), nullptr, nullptr,
                                        heading, m_strSecondHeading, m_clrSecondHeading)) {
                m_nHeadingMode = 1;
            } else {
                heading = LoadWizardString(kLoggerHeading);
                heading.Replace("%s", m_strLoggerName);
            }
            SetHeaderText(heading, TRUE);
            named = true;
        }
    }
    if (!named)
        SetHeaderText(GetPageTitle(), TRUE);
    // A path left from an earlier visit must not be taken for the next logger's file.
    m_strChosenFile.Empty();
    SetDlgItemText(IDC_FILE_NAME, CString());
    GetDlgItem(IDC_FILE_NAME)->setToolTip(QString());
    for (int id : {IDC_RUN_CORRECTION, IDC_OTHER_SOURCE, IDC_FILE, IDC_NONE})
        CheckDlgButton(id, 0);
    const int carrying = run != nullptr ? run->CountRunsWithCorrection(1, run->IsMultiLoggerRun(), false, false) : 0;
    const bool offerRun = carrying > 0;
    for (int id : {IDC_RUN_CORRECTION, IDC_RUN_CORRECTION_LABEL, IDC_RUN_CORRECTION_FILE})
        GetDlgItem(id)->setVisible(offerRun);
    // The run's own correction goes before whatever the host holds. One carrying run shows its
    // file path, two or more show the text for several, and a missing or empty path falls back to
    // the text for no file.
    if (offerRun) {
        CString text;
        if (carrying == 1 && run->GetLoggerMeasurementOffsets() != nullptr)
            text = run->GetLoggerMeasurementOffsets()->GetFilePath();
        else if (carrying > 1)
            text = LoadWizardString(kSeveralCorrections);
        if (text.IsEmpty())
            text = LoadWizardString(kNoCorrectionFile);
        SetDlgItemText(IDC_RUN_CORRECTION_FILE, text);
        GetDlgItem(IDC_RUN_CORRECTION_FILE)->setToolTip(kalvix::ui::ToQString(text));
        CheckDlgButton(IDC_RUN_CORRECTION, 1);
    } else {
        // What the survey already holds for the logger is proposed again.
        const int logger = LoggerIndex();
        const int held = m_host != nullptr ? m_host->GetCorrectionSource(logger) : -1;
        const CMeasurementCorrection* file = m_host != nullptr ? m_host->GetCorrection(logger) : nullptr;
        CString proposed;
        // A survey made again of a run that was surveyed without logger
        // offsets (it carries none) keeps that choice.
        const bool surveyedWithout = held < 0 && run != nullptr && run->IsFurnaceSurveyRun();
        // A held file without a path proposes nothing, yet the file option is still checked below;
        // saving then asks for a file.
        if (held == 1 && file != nullptr && !file->GetFilePath().IsEmpty()) {
            proposed = file->GetFilePath();
        } else if (held < 0 && !surveyedWithout) {
            // Nothing chosen for the logger yet: the offsets file used last
            // time, while it is still there (Next checks it against the
            // logger and its expiry as a file browsed to).
            const IAppServices* services = GetAppServices();
            const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
            const CString last = options != nullptr ? options->GetLastLoggerOffsetsFile() : CString();
            std::error_code missing;
            // The overload with an error code returns false for a path that cannot be reached
            // instead of throwing.
            if (!last.IsEmpty() && std::filesystem::is_regular_file(kalvix::afx::ToFsPath(last.GetString()), missing))
                proposed = last;
        }
        if (!proposed.IsEmpty()) {
            m_strChosenFile = proposed;
            SetDlgItemText(IDC_FILE_NAME, m_strChosenFile);
            GetDlgItem(IDC_FILE_NAME)->setToolTip(kalvix::ui::ToQString(m_strChosenFile));
        }
        // With nothing held and no file to propose, the choice that needs
        // no file: the offsets kept for the logger (none when none are
        // kept), never an empty file the user would have to go and find.
        const bool useFile = held == 1 || (held < 0 && !proposed.IsEmpty());
        // Held 0 checks none; held 1 checks the file; held 2 or 3 checks the survey's offsets, as
        // the run's option is hidden here. With -1, a run surveyed without offsets gives none, a
        // proposed file gives the file, and otherwise the survey's offsets are checked.
        CheckDlgButton(held == 0 || surveyedWithout ? IDC_NONE : useFile ? IDC_FILE : IDC_OTHER_SOURCE, 1);
    }
    ApplyEnabling();
    return 0;
}

// With a run, its logger name and start time are the measure; without one, the name stored by
// OnPrepareLayout and a zero date are passed.
bool CSelectLoggerMeasurementOffsetsDlg::CheckLoggerAndExpiry(const CMeasurementCorrection& correction) const
{
    using namespace select_logger_measurement_offsets_page;
    const CVekfile* run = m_host != nullptr ? m_host->GetSurveyRun() : nullptr;
    if (run != nullptr)
        return ConfirmCorrectionForLogger(correction, run->GetLoggerName(), kRunLoggerMismatch, run->GetStartDateTime());
    return ConfirmCorrectionForLogger(correction, m_strLoggerName, kNamedLoggerMismatch, COleDateTime(0.0));
}

// The silent tests come first, so the user is not questioned about a file that cannot be loaded,
// is no logger correction or has no entries.
bool CSelectLoggerMeasurementOffsetsDlg::CheckCorrectionFile(const CString& path)
{
    CMeasurementCorrection correction;
    if (LoadMeasurementCorrectionFile(&correction, path, 1) != 1 || correction.m_nLoggerCorrection != 1 ||
        correction.GetCorrectionProbesCount() == 0)
        return false;
    return CheckLoggerAndExpiry(correction);
}

void CSelectLoggerMeasurementOffsetsDlg::OnBrowse()
{
    using namespace select_logger_measurement_offsets_page;
    IAppServices* services = GetAppServices();
    CString path;
    // A cancelled prompt leaves the earlier file and its label in place.
    if (!PromptCorrectionFile(services != nullptr ? services->GetGlobalOptions() : nullptr, kOffsetsFilter,
                              kOffsetsExtension, kOffsetsKind,
                              [this](const CString& chosen) { return CheckCorrectionFile(chosen); }, this, path))
        return;
    // Loaded just to see that the file can be read; this copy is dropped, and DoDataExchange loads
    // the one the host receives.
    CMeasurementCorrection correction;
    if (LoadMeasurementCorrectionFile(&correction, path, 1) != 1)
        return;
    // The user has answered the questions during the prompt, and DoDataExchange asks them while
    // this flag is set.
    if (m_host != nullptr)
        m_host->SetCheckFlag(false);
    m_strChosenFile = path;
    SetDlgItemText(IDC_FILE_NAME, path);
    GetDlgItem(IDC_FILE_NAME)->setToolTip(kalvix::ui::ToQString(path));
}

void CSelectLoggerMeasurementOffsetsDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace select_logger_measurement_offsets_page;
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        m_bLastPage = 0;
        return;
    }
    // Tested before the host is looked at, so the file option without a file is refused even when
    // there is no host. The code relies on Fail not returning, as in MFC, where it throws.
    if (IsDlgButtonChecked(IDC_FILE) == 1 && m_strChosenFile.IsEmpty()) {
        AfxMessageBox(LoadWizardString(kNoOffsetsFileChosen), MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareCtrl(IDC_FILE);
        pDX->Fail();
    }
    if (m_host == nullptr)
        return;
    const int logger = LoggerIndex();
    if (IsDlgButtonChecked(IDC_RUN_CORRECTION) == 1) {
        // No correction is passed with kind 3, since it stands for the one the run carries.
        m_host->SetCorrectionSource(3, logger);
    } else if (IsDlgButtonChecked(IDC_OTHER_SOURCE) == 1) {
        m_host->SetCorrectionSource(2, logger);
        m_host->SetCorrection(nullptr, logger);
    } else if (IsDlgButtonChecked(IDC_NONE) == 1) {
        m_host->SetCorrectionSource(0, logger);
        m_host->SetCorrection(nullptr, logger);
    } else {
        // The host is told nothing until the file has loaded and the questions are answered, so a
        // refused file leaves its earlier choice standing. Until release, the unique_ptr frees the
        // correction if Fail throws.
        auto correction = std::make_unique<CMeasurementCorrection>();
        if (LoadMeasurementCorrectionFile(correction.get(), m_strChosenFile, 1) != 1) {
            pDX->PrepareCtrl(IDC_FILE);
            pDX->Fail();
        }
        if (m_host->GetCheckFlag() && correction->m_nLoggerCorrection == 1 && !CheckLoggerAndExpiry(*correction)) {
            pDX->PrepareCtrl(IDC_FILE);
            pDX->Fail();
        }
        m_host->SetCorrectionSource(1, logger);
        // Ownership passes to the host here.
        m_host->SetCorrection(correction.release(), logger);
        // The file is offered again to the next survey.
        if (IAppServices* services = GetAppServices())
            if (CGlobalOptions* options = services->GetGlobalOptions())
                options->SetLastLoggerOffsetsFile(m_strChosenFile);
    }
    // The whole condition picks 1 or 0: a survey with a run, or one that does not reset the
    // logger, ends here. Without a run and with a reset to do, the value is 0.
    m_bLastPage = m_host->GetSurveyRun() != nullptr || !m_host->GetResetLogger() ? 1 : 0;
}
