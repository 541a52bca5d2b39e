/*
 * Lets the user pick a thermocouple correction file and a logger correction file per logger, and
 * keeps the chosen paths for the caller. The constructor builds both kinds of section whatever the
 * mode; OnInitDialog then hides what is not needed, fills the lists and shows the details of the
 * current rows, so the caption, serial check and numbering have to be set before it runs.
 * Selecting a row and browsing for a file end in the same selection handlers, which load the file
 * and write its details into the labels. OnOK reads the serial and expiry labels back, asks about
 * mismatches and only then stores the paths.
 */
#include "kalvix/logger/ui/apply_correction_factors_dlg.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/correction_file_prompt.h"
#include "kalvix/foundation/string_helpers.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/correction_expiry.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/select_calibration_file_dlg.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace apply_correction_factors_dlg {

// String table ids. The pattern ids hold what follows "*" in a file mask, and texts with %1 or %2
// are completed by Replace where they are used.
constexpr UINT kAcfThermocouplePattern = 1198;
constexpr UINT kAcfThermocoupleFilter = 1197;
constexpr UINT kAcfThermocoupleKind = 2392;
constexpr UINT kAcfLoggerPattern = 1387;
constexpr UINT kAcfLoggerFilter = 1342;
constexpr UINT kAcfLoggerExtension = 1159;
constexpr UINT kAcfLoggerKind = 2422;
constexpr UINT kAcfNoThermocoupleFile = 2829;
constexpr UINT kAcfNoLoggerFile = 2828;
constexpr UINT kAcfNumberedLoggerLabel = 2819;
constexpr UINT kAcfLoggerLabel = 2818;
constexpr UINT kAcfOtherSerialQuestion = 2830;
constexpr UINT kAcfLoggerNumberText = 2831;
constexpr UINT kAcfOtherLoggerQuestion = 1344;
constexpr UINT kAcfExpiredQuestion = 2006;
constexpr UINT kAcfExpiredText = 912;
constexpr UINT kAcfSequentialText = 2876;
constexpr UINT kAcfIndividualText = 2878;
constexpr UINT kAcfCaptionEnd = 1547;
constexpr UINT kAcfSpoolText = 41416;
constexpr UINT kAcfCaption = 41417;
constexpr UINT kAcfBrowseText = 2744;

CString ApplyText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Null while there are no application services; OnInitDialog tests for that before it reads the
// directory settings.
CGlobalOptions* ApplyOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// The selected file of a list; empty for the leading "none" item.
CString SelectedCorrectionFile(const CFileListBox* list)
{
    // Row 0 is the "none" entry and -1 means no current row, so both give an empty path; real
    // files start at row 1.
    return list->currentRow() <= 0 ? CString() : list->GetSelectedFileName();
}

}  // namespace apply_correction_factors_dlg

CApplyCorrectionFactorsDlg::CApplyCorrectionFactorsDlg(int mode, const std::vector<CString>& loggerSerials,
                                                       const COleDateTime& runDate, bool autoClose, QWidget* parent)
    : CDialog(IDD, parent), m_nMode(mode), m_serials(loggerSerials), m_runDate(runDate), m_bAutoClose(autoClose)
{
    using namespace apply_correction_factors_dlg;
    // m_loggers and the id table below have two entries and m_nLoggerCount is taken from this
    // vector, so a third serial would index past them.
    if (m_serials.size() > 2)
        m_serials.resize(2);
    setWindowTitle(kalvix::ui::ToQString(ApplyText(kAcfCaption)));
    auto* layout = new QVBoxLayout(this);
    auto* sections = new QHBoxLayout;
    layout->addLayout(sections, 1);

    m_thermocoupleBox = new QGroupBox(this);
    auto* thermocouple = new QVBoxLayout(m_thermocoupleBox);
    m_thermocoupleList = new CFileListBox(m_thermocoupleBox);
    AddControl(m_thermocoupleList, IDC_THERMOCOUPLE_LIST);
    thermocouple->addWidget(m_thermocoupleList, 1);
    m_thermocoupleBrowse = new QPushButton(kalvix::ui::ToQString(ApplyText(kAcfBrowseText)), m_thermocoupleBox);
    AddControl(m_thermocoupleBrowse, IDC_THERMOCOUPLE_BROWSE);
    thermocouple->addWidget(m_thermocoupleBrowse, 0, Qt::AlignLeft);
    m_correctionKind = new QLabel(kalvix::ui::ToQString(ApplyText(kAcfSpoolText)), m_thermocoupleBox);
    AddControl(m_correctionKind, IDC_CORRECTION_KIND);
    thermocouple->addWidget(m_correctionKind);
    m_probeSets = new QListWidget(m_thermocoupleBox);
    AddControl(m_probeSets, IDC_PROBE_SETS);
    thermocouple->addWidget(m_probeSets, 1);
    sections->addWidget(m_thermocoupleBox, 1);
    // The signal follows the current row and not the mouse, so moving with the keyboard updates
    // the details too. It can also fire while code changes the list, hence the signal blockers in
    // OnInitDialog and the browse handlers.
    connect(m_thermocoupleList, &QListWidget::currentRowChanged, this, [this] { OnThermocoupleSelection(); });
    connect(m_thermocoupleBrowse, &QPushButton::clicked, this, [this] { OnBrowseThermocouple(); });

    // One row per logger in the order label, list, browse, serial, expiry; the loop picks the ids
    // by position, so the order has to stay.
    const int ids[2][5] = {{IDC_LOGGER1_LABEL, IDC_LOGGER1_LIST, IDC_LOGGER1_BROWSE, IDC_LOGGER1_SERIAL, IDC_LOGGER1_EXPIRY},
                           {IDC_LOGGER2_LABEL, IDC_LOGGER2_LIST, IDC_LOGGER2_BROWSE, IDC_LOGGER2_SERIAL, IDC_LOGGER2_EXPIRY}};
    for (int i = 0; i < 2; ++i) {
        SLoggerSection& section = m_loggers[i];
        section.box = new QGroupBox(this);
        auto* box = new QVBoxLayout(section.box);
        section.label = new QLabel(section.box);
        AddControl(section.label, ids[i][0]);
        box->addWidget(section.label);
        section.list = new CFileListBox(section.box);
        AddControl(section.list, ids[i][1]);
        box->addWidget(section.list, 1);
        section.browse = new QPushButton(kalvix::ui::ToQString(ApplyText(kAcfBrowseText)), section.box);
        AddControl(section.browse, ids[i][2]);
        box->addWidget(section.browse, 0, Qt::AlignLeft);
        section.serial = new QLabel(section.box);
        AddControl(section.serial, ids[i][3]);
        box->addWidget(section.serial);
        // The text of this label also serves as state: OnOK takes a non-empty one to mean that the
        // selected file has expired.
        section.expiry = new QLabel(section.box);
        section.expiry->setStyleSheet("color: red");
        AddControl(section.expiry, ids[i][4]);
        box->addWidget(section.expiry);
        sections->addWidget(section.box, 1);
        // The index is captured by value, because the loop variable no longer exists when the
        // signal arrives.
        connect(section.list, &QListWidget::currentRowChanged, this, [this, i] { OnLoggerSelection(i); });
        connect(section.browse, &QPushButton::clicked, this, [this, i] { OnBrowseLogger(i); });
    }

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(tr("Help"), this);
    AddControl(help, 57670);
    buttons->addWidget(help);
    buttons->addStretch(1);
    auto* ok = new QPushButton(tr("OK"), this);
    AddControl(ok, IDOK);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    AddControl(cancel, IDCANCEL);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] {
        // With both kinds the help id is the dialog's own, 3392. The other modes add 10000 times
        // the mode: 13392 for thermocouple only, 23392 for logger only.
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(m_nMode == BothKinds ? static_cast<UINT>(IDD)
                                                          : IDD + static_cast<UINT>(m_nMode) * 10000);
    });
}

// The widgets and the timer are children of the dialog or of its boxes, so Qt deletes them along
// with it.
CApplyCorrectionFactorsDlg::~CApplyCorrectionFactorsDlg() = default;

// The logger's serial and the one read from a file both pass through here before they are
// compared, so a mere difference in notation does not count as a mismatch.
CString CApplyCorrectionFactorsDlg::NormaliseSerial(const CString& serial)
{
    return CString(NormaliseLoggerName(serial.GetString()).c_str());
}

// The index counts the stored paths from 0. An empty path with a true result means that "none" was
// selected; false leaves path untouched and is also the answer before OK, when nothing is stored
// yet.
bool CApplyCorrectionFactorsDlg::GetLoggerCorrectionFile(int index, CString& path) const
{
    if (index < 0 || index >= static_cast<int>(m_loggerFiles.size()))
        return false;
    path = m_loggerFiles[static_cast<size_t>(index)];
    return true;
}

// Gives up before any list is filled or the timer starts if there are no global options or no
// serials. Even the thermocouple-only mode needs one serial to get past this test.
BOOL CApplyCorrectionFactorsDlg::OnInitDialog()
{
    using namespace apply_correction_factors_dlg;
    CDialog::OnInitDialog();
    CGlobalOptions* options = ApplyOptions();
    if (options == nullptr || m_serials.empty())
        return FALSE;
    m_nLoggerCount = static_cast<int>(m_serials.size());
    m_thermocoupleBox->setVisible(m_nMode != LoggerOnly);
    // Section i is visible only if a serial exists for it, so a single serial leaves the second
    // one hidden. The later loops stop at m_nLoggerCount for the same reason.
    for (int i = 0; i < 2; ++i)
        m_loggers[i].box->setVisible(m_nMode != ThermocoupleOnly && i < m_nLoggerCount);
    // A non-zero setting takes the browse buttons away, which leaves the user with the files that
    // Fill finds in the configured directory.
    const bool fixed = options->GetFixVekfileDir() != 0;
    if (m_nMode != LoggerOnly) {
        m_thermocoupleBrowse->setVisible(!fixed);
        {
            // Filling may move the current row several times. With signals blocked no file is
            // loaded for those steps, and the explicit call after the block shows the final row
            // once.
            const QSignalBlocker quiet(m_thermocoupleList);
            m_thermocoupleList->SetSpecialFirstItem(1);
            m_thermocoupleList->Fill(options->GetVekfileDir(), CString("*") + ApplyText(kAcfThermocouplePattern),
                                     options->GetSearchSubVekfileDir(), true, ApplyText(kAcfNoThermocoupleFile));
        }
        OnThermocoupleSelection();
    }
    if (m_nMode != ThermocoupleOnly)
        for (int i = 0; i < m_nLoggerCount; ++i) {
            SLoggerSection& section = m_loggers[i];
            section.browse->setVisible(!fixed);
            if (m_bCheckSerials) {
                CString label;
                // The numbered text takes the one-based position as %1 and the serial as %2, so
                // the second logger gets 2 and m_serials[1]. The unnumbered text has the serial as
                // its %1.
                if (m_bNumberLoggers) {
                    label = ApplyText(kAcfNumberedLoggerLabel);
                    label.Replace("%1", CString(std::to_string(i + 1).c_str()));
                    label.Replace("%2", m_serials[static_cast<size_t>(i)]);
                } else {
                    label = ApplyText(kAcfLoggerLabel);
                    label.Replace("%1", m_serials[static_cast<size_t>(i)]);
                }
                section.label->setText(kalvix::ui::ToQString(label));
            } else {
                section.label->hide();
            }
            {
                const QSignalBlocker quiet(section.list);
                section.list->SetSpecialFirstItem(1);
                section.list->Fill(options->GetVekfileDir(), CString("*") + ApplyText(kAcfLoggerPattern),
                                   options->GetSearchSubVekfileDir(), true, ApplyText(kAcfNoLoggerFile));
            }
            OnLoggerSelection(i);
        }
    // Fires once, 120000 ms or two minutes after opening, and ends the dialog as a cancel. Since
    // only OnOK stores paths, the caller then finds none.
    if (m_bAutoClose) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_timer->stop();
            EndDialog(IDCANCEL);
        });
        m_timer->start(kAutoCloseMilliseconds);
    }
    // Appended here and not in the constructor, because the suffix arrives through a setter after
    // construction.
    if (!m_strCaptionSuffix.IsEmpty())
        setWindowTitle(windowTitle() + ": " + kalvix::ui::ToQString(m_strCaptionSuffix));
    return TRUE;
}

// The probe set list is emptied before anything else, so "none" or a file that does not load
// leaves no lines of the previous file behind.
void CApplyCorrectionFactorsDlg::OnThermocoupleSelection()
{
    using namespace apply_correction_factors_dlg;
    m_probeSets->clear();
    const CString path = SelectedCorrectionFile(m_thermocoupleList);
    if (path.IsEmpty())
        return;
    CMeasurementCorrection correction;
    if (LoadMeasurementCorrection(&correction, path, 1) != 1)
        return;
    // The usage test comes first: a file with m_nUsagePerGroup 1 is called sequential even if
    // m_nVariant is non-zero. The variant decides for other files, and 0 there gives the spool
    // text, which takes no caption end.
    const CString kind = correction.m_nUsagePerGroup == 1 ? ApplyText(kAcfSequentialText) + ApplyText(kAcfCaptionEnd)
                         : correction.m_nVariant != 0     ? ApplyText(kAcfIndividualText) + ApplyText(kAcfCaptionEnd)
                                                          : ApplyText(kAcfSpoolText);
    m_correctionKind->setText(kalvix::ui::ToQString(kind));
    for (const CString& line : GetCorrectionProbeSetLines(correction))
        m_probeSets->addItem(kalvix::ui::ToQString(line));
}

// Only the date of the first probe group counts. The count is tested first because that group is
// dereferenced, and a correction without groups is treated as not expired.
bool CApplyCorrectionFactorsDlg::IsExpiredForRun(const CMeasurementCorrection& correction) const
{
    return correction.GetCorrectionProbesCount() > 0 &&
           IsCorrectionExpired(correction.GetCorrectionProbes(0)->m_expiryDate, m_runDate);
}

void CApplyCorrectionFactorsDlg::OnLoggerSelection(int logger)
{
    using namespace apply_correction_factors_dlg;
    SLoggerSection& section = m_loggers[logger];
    // No current row leaves the labels as they are, unlike the "none" entry at row 0, which clears
    // them.
    if (section.list->currentRow() < 0)
        return;
    // Cleared before loading, so that with "none", a failed load or a file without probe groups
    // both labels stay empty and OnOK has nothing to ask for this logger.
    section.serial->clear();
    section.expiry->clear();
    const CString path = SelectedCorrectionFile(section.list);
    if (path.IsEmpty())
        return;
    CMeasurementCorrection correction;
    if (LoadMeasurementCorrectionFile(&correction, path, 1) != 1 || correction.GetCorrectionProbesCount() == 0)
        return;
    const CMeasurementCorrectionProbes* first = correction.GetCorrectionProbes(0);
    // Stored in normalised form, because OnOK compares this text directly with the normalised
    // serial of the logger.
    section.serial->setText(kalvix::ui::ToQString(NormaliseSerial(first->m_strLoggerName)));
    if (IsExpiredForRun(correction)) {
        CString text = ApplyText(kAcfExpiredText);
        IAppServices* services = GetAppServices();
        const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
        // Without a units formatter the date is written with "%x", the date format of the current
        // locale.
        text.Replace("%1", units != nullptr ? CString(units->FormatDate(first->m_expiryDate).c_str())
                                            : first->m_expiryDate.Format("%x"));
        section.expiry->setText(kalvix::ui::ToQString(text));
    }
}

// Asks only when both serials are non-empty after normalising and differ; an empty one on either
// side gives nothing to compare and passes. It also passes if checking is turned off or the index
// lies beyond the loggers in use.
bool CApplyCorrectionFactorsDlg::ConfirmSerial(int logger, const CString& fileSerial) const
{
    using namespace apply_correction_factors_dlg;
    if (!m_bCheckSerials || logger >= m_nLoggerCount)
        return true;
    const CString expected = NormaliseSerial(m_serials[static_cast<size_t>(logger)]);
    const CString actual = NormaliseSerial(fileSerial);
    if (expected.IsEmpty() || actual.IsEmpty() || expected == actual)
        return true;
    CString question;
    if (m_bNumberLoggers) {
        CString number;
        // With a single logger the number stays empty and %1 simply disappears from the question.
        // With two, logger index 1 puts a 2 into the text.
        if (m_nLoggerCount > 1) {
            number = ApplyText(kAcfLoggerNumberText);
            number.Replace("%1", CString(std::to_string(logger + 1).c_str()));
        }
        question = ApplyText(kAcfOtherSerialQuestion);
        question.Replace("%1", number);
    } else {
        question = ApplyText(kAcfOtherLoggerQuestion);
    }
    return AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Does not look at the date itself: both callers establish first that the file has expired. True
// means that the user wants it all the same.
bool CApplyCorrectionFactorsDlg::ConfirmExpired(const CString& path) const
{
    using namespace apply_correction_factors_dlg;
    CString question = ApplyText(kAcfExpiredQuestion);
    question.Replace("%1", path);
    return AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CApplyCorrectionFactorsDlg::OnBrowseThermocouple()
{
    using namespace apply_correction_factors_dlg;
    CString path;
    // Accepts a candidate only if it loads and is not marked as a logger correction, so the wrong
    // kind of file cannot enter this list through the prompt.
    const auto isThermocoupleCorrection = [](const CString& candidate) {
        CMeasurementCorrection correction;
        return LoadMeasurementCorrection(&correction, candidate, 0) == 1 && correction.m_nLoggerCorrection == 0;
    };
    if (!PromptCorrectionFile(ApplyOptions(), kAcfThermocoupleFilter, kAcfThermocouplePattern, kAcfThermocoupleKind,
                              isThermocoupleCorrection, this, path))
        return;
    {
        // Adding the file may change the current row and start the handler; with the signal
        // blocked the file is shown once, by the call below.
        const QSignalBlocker quiet(m_thermocoupleList);
        m_thermocoupleList->AddFile(path, true);
    }
    OnThermocoupleSelection();
}

void CApplyCorrectionFactorsDlg::OnBrowseLogger(int logger)
{
    using namespace apply_correction_factors_dlg;
    // The user's questions are part of this test, the serial before the expiry date. A No to the
    // first ends the test, so the second is not asked.
    const auto isLoggerCorrection = [this, logger](const CString& candidate) {
        CMeasurementCorrection correction;
        if (LoadMeasurementCorrection(&correction, candidate, 0) != 1 || correction.m_nLoggerCorrection != 1)
            return false;
        // Without probe groups there is neither a serial nor a date to compare, so the file is
        // accepted without a question.
        if (correction.GetCorrectionProbesCount() == 0)
            return true;
        return ConfirmSerial(logger, correction.GetCorrectionProbes(0)->m_strLoggerName) &&
               (!IsExpiredForRun(correction) || ConfirmExpired(candidate));
    };
    CString path;
    if (!PromptCorrectionFile(ApplyOptions(), kAcfLoggerFilter, kAcfLoggerExtension, kAcfLoggerKind, isLoggerCorrection, this,
                              path))
        return;
    // Loaded once more with the function that OnLoggerSelection uses, so a file which that
    // function cannot read is not added to the list.
    CMeasurementCorrection correction;
    if (LoadMeasurementCorrectionFile(&correction, path, 1) != 1)
        return;
    {
        const QSignalBlocker quiet(m_loggers[logger].list);
        m_loggers[logger].list->AddFile(path, true);
    }
    OnLoggerSelection(logger);
}

// All questions come before anything is stored. A No returns with the dialog still open and the
// earlier results unchanged, so the user can select another file.
void CApplyCorrectionFactorsDlg::OnOK()
{
    using namespace apply_correction_factors_dlg;
    if (m_nMode != ThermocoupleOnly)
        for (int i = 0; i < m_nLoggerCount; ++i) {
            const SLoggerSection& section = m_loggers[i];
            const CString serial = kalvix::ui::ToCString(section.serial->text());
            // The label is empty unless a file with probe groups was loaded. No answer is
            // remembered from browsing, so a mismatch accepted there is asked about again here.
            if (m_bCheckSerials && !serial.IsEmpty() &&
                serial != NormaliseSerial(m_serials[static_cast<size_t>(i)]) && !ConfirmSerial(i, serial))
                return;
            const CString path = SelectedCorrectionFile(section.list);
            if (!section.expiry->text().isEmpty() && !path.IsEmpty() && !ConfirmExpired(path))
                return;
        }
    // Row 0 stores an empty path, which means no correction; without a current row the member
    // keeps its value.
    if (m_nMode != LoggerOnly && m_thermocoupleList->currentRow() >= 0)
        m_strThermocoupleFile = SelectedCorrectionFile(m_thermocoupleList);
    m_loggerFiles.clear();
    if (m_nMode != ThermocoupleOnly)
        for (int i = 0; i < m_nLoggerCount; ++i)
            if (m_loggers[i].list->currentRow() >= 0)
                m_loggerFiles.push_back(SelectedCorrectionFile(m_loggers[i].list));
    EndDialog(IDOK);
}
