/*
 * Reads the runs one after another on the user interface thread while a modal dialog shows the
 * progress. Showing the window posts a registered message once, and its handler runs the whole
 * loop in ReadRuns. Between runs the loop pumps events, so that the window repaints and a click on
 * Cancel can arrive. Cancel only sets a flag; ReadRuns sees it, empties the list and ends the
 * dialog.
 */
#include "kalvix/app/ui/sampled_download_progress_dlg.h"

#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/win/clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace {

// Keeps the full bar visible for half a second before the dialog closes with IDOK.
constexpr DWORD kSampledEndPauseMs = 500;
constexpr int kSampledTextWidth = 300;
constexpr int kSampledBarHeight = 18;

} // namespace

// Registering the same text gives the same id throughout the session, so the poster and the
// handler agree; the static registers it once.
UINT SampledDownloadStartMessage()
{
    static const UINT message = RegisterWindowMessage("CSampledDownloadProgressDlg: Start Sampled Download");
    return message;
}

// Keeps the pointers as given and deletes none of them, so the list, the logger and the run map
// must outlive the reading.
CSampledDownloadProgressDlg::CSampledDownloadProgressDlg(QWidget* parent, int runCount, CDownloadFileList* output,
                                                         CLogger* logger, const std::vector<unsigned>* runMap)
    : CDialog(IDD_SAMPLED_DOWNLOAD, parent), m_nRunCount(runCount), m_pOutput(output), m_pLogger(logger),
      m_pRunMap(runMap)
{
}

BOOL CSampledDownloadProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString caption;
    caption.LoadString(kSampledDownloadCaptionString);
    setWindowTitle(kalvix::ui::ToQString(caption));
    auto* layout = new QVBoxLayout(this);
    // What is being read, above the bar, so that the window is never just
    // its buttons.
    m_pText = new QLabel(this);
    m_pText->setWordWrap(true);
    m_pText->setMinimumWidth(kSampledTextWidth);
    layout->addWidget(m_pText);
    // Needs the label made above, as the call does nothing while there is none.
    ShowRunBeingRead(0);
    m_pStatusBar = new CHorzStatus(this);
    m_pStatusBar->setMinimumHeight(kSampledBarHeight);
    m_pStatusBar->m_bFlatFrame = 1;
    m_pStatusBar->SetBandColours(RGB(140, 175, 255), RGB(90, 110, 255), RGB(65, 70, 255), RGB(30, 45, 255));
    m_pStatusBar->SetValue(0);
    layout->addWidget(m_pStatusBar);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(m_pCancel, IDCANCEL);
    layout->addWidget(m_pCancel);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    AddControl(help, kSampledDownloadHelpId);
    layout->addWidget(help);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD_SAMPLED_DOWNLOAD);
    });
    // Starting from a posted message lets the show event finish before the long loop takes over
    // the thread.
    kalvix::ui::OnWindowMessage(this, SampledDownloadStartMessage(), [this](CWindowMessageEvent&) {
        ReadRuns();
        return 0;
    });
    return TRUE;
}

void CSampledDownloadProgressDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // A window can be shown again, for instance after being minimised; the flag keeps that from
    // starting a second loop.
    if (m_bStarted)
        return;
    m_bStarted = true;
    PostMessage(this, SampledDownloadStartMessage());
}

void CSampledDownloadProgressDlg::ReadRuns()
{
    if (m_pOutput == nullptr)
        return;
    m_bCancelRequested = 0;
    for (int position = 0; position < m_nRunCount && !m_bCancelRequested; ++position) {
        ShowRunBeingRead(position);
        QCoreApplication::processEvents();
        auto run = std::make_unique<CVekfile>(0);
        if (m_setUpRun)
            m_setUpRun(run.get());
        // Translates the list position into the logger's own run number. With a map of 4, 7, 9,
        // position 2 reads run 9; without a map, or past its end, the position itself is used.
        const int loggerRun = m_pRunMap != nullptr && position < static_cast<int>(m_pRunMap->size())
                                  ? static_cast<int>((*m_pRunMap)[static_cast<size_t>(position)])
                                  : position;
        if (SampledDownloadRun(m_pLogger, loggerRun, run.get(), &m_bCancelRequested, m_settings)) {
            // A date value of zero counts as no date, and the entry is marked accordingly.
            const int hasDate = static_cast<double>(run->GetRunDateTime()) != 0.0 ? 1 : 0;
            m_pOutput->push_back(new CDownloadFile(std::move(run), hasDate));
        } else {
            // The null entry keeps list index and position equal for the runs that follow.
            m_pOutput->push_back(nullptr);
        }
        // Multiplies before dividing to keep the integer result useful: three runs give 33, 66 and
        // 100. The count cannot be zero inside the loop.
        m_nPercent = (position + 1) * 100 / m_nRunCount;
        m_pStatusBar->SetValue(static_cast<BYTE>(m_nPercent));
        m_pStatusBar->repaint();
        QCoreApplication::processEvents();
    }
    m_pStatusBar->SetValue(100);
    m_pStatusBar->repaint();
    // A cancel that arrives during the last run still counts, so even a complete list is emptied.
    if (m_bCancelRequested) {
        ClearDownloadFileList(*m_pOutput);
        EndDialog(IDCANCEL);
        return;
    }
    Sleep(kSampledEndPauseMs);
    EndDialog(IDOK);
}

void CSampledDownloadProgressDlg::ShowRunBeingRead(int position)
{
    if (m_pText == nullptr)
        return;
    CString text;
    // The built-in English text stands in when the string resource is missing or empty.
    if (!text.LoadString(kSampledDownloadRunString) || text.IsEmpty())
        text = "Reading a preview of run %1 of %2 from the logger...";
    text.Replace("%1", CString(std::to_string(position + 1).c_str()));
    text.Replace("%2", CString(std::to_string(m_nRunCount).c_str()));
    m_pText->setText(kalvix::ui::ToQString(text));
}

CString CSampledDownloadProgressDlg::GetShownText() const
{
    return m_pText != nullptr ? kalvix::ui::ToCString(m_pText->text()) : CString();
}

// Leaves the dialog open, since ReadRuns may still be using it further up the call stack and ends
// it itself.
void CSampledDownloadProgressDlg::OnCancel()
{
    m_bCancelRequested = 1;
    if (m_pCancel != nullptr)
        m_pCancel->setEnabled(false);
}
