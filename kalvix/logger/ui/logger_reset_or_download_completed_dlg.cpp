/*
 * Builds and fills the message shown after a logger is reset or downloaded. The constructor reads
 * the logger's type and run count, picks the template from them and creates the controls;
 * OnInitDialog then fills them. A download stops after the title, pictures and warning panel,
 * while a reset goes on to the start heading, trigger and interval, or to FillRunGrid when several
 * runs each have their own. The host sets m_nLiveView between construction and OnInitDialog, which
 * reads it once. The texts come from the string table by number.
 */
#include "kalvix/logger/ui/logger_reset_or_download_completed_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/trigger_description.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace logger_completed_dlg {

constexpr UINT kDefaultTemplate = 183;
constexpr UINT kWaitTemplate = 3087;
constexpr UINT kRunsTemplate = 3293;
constexpr UINT kRunsWaitTemplate = 3294;
constexpr UINT kResetTitle = 145;
constexpr UINT kDownloadTitle = 147;
constexpr UINT kRunCountTitle = 2677;
constexpr UINT kIntervalText = 1147;
constexpr UINT kGridRunHeader = 2791;
constexpr UINT kGridIntervalHeader = 2790;
constexpr UINT kGridTriggerHeader = 1453;
// A list of four numbers: the widths of grid columns 1 to 3, then the height of the heading row.
constexpr UINT kGridWidths = 1463;
constexpr UINT kWarningText = 40625;
constexpr UINT kBelowWarningText = 40626;
constexpr UINT kWarningHeadingText = 41470;
constexpr UINT kWarningReasonText = 41471;
constexpr UINT kGridFace = 510;
constexpr UINT kWarningHeight = 1375;
constexpr int kWarningHeightDefault = 10;
constexpr UINT kPictureBitmap = 1579;
constexpr UINT kSecondPictureBitmap = 3077;
constexpr UINT kWaitPictureType10 = 3085;
constexpr UINT kWaitPictureOthers = 3086;
constexpr UINT kWaitNoteType10 = 40624;
constexpr UINT kLiveOverLeadNote = 42963;
constexpr UINT kLiveByRadioNote = 42964;
// The interval's picture: minutes and seconds.
constexpr int kIntervalPicture = 1;
// The run grid's column 3 is at least its text's width and this much.
constexpr int kTriggerColumnMargin = 20;

CString CompletedText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

CString CompletedFormat(UINT id, const CString& first, const CString& second = CString())
{
    // Replaces the first "%1" and then the first "%2": "A %1 B %2" with "x" and "y" gives "A x B
    // y". A missing mark is skipped, and an omitted second value removes "%2" from the text.
    std::string text = LoadStringText(id);
    std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, first.GetString());
    at = text.find("%2");
    if (at != std::string::npos)
        text.replace(at, 2, second.GetString());
    return CString(text.c_str());
}

// The start heading of a reset by logger type, sampling mode and flags.
UINT StartHeading(int loggerType, int samplingMode, int waitForTrigger, int telemetry)
{
    // Type 7 has one heading whatever the mode and flags, so it is settled before the switch. A
    // result of 0 means no heading, which the caller shows as empty text.
    if (loggerType == 7)
        return 2634;
    switch (samplingMode) {
    // Type 10 shares its string with kWaitNoteType10, the note of the waiting templates.
    case 0: return loggerType == 10 ? 40624 : 2445;
    case 1: return 2447;
    case 2:
        if (!waitForTrigger)
            return loggerType == 10 ? 1751 : (telemetry ? 1752 : 2446);
        if (telemetry)
            return loggerType == 10 ? 732 : 596;
        // Waiting without telemetry selects a waiting template in ChooseTemplate, and OnInitDialog
        // then asks for no start heading, so none is named here.
        return 0;
    default: return 0;
    }
}

}  // namespace logger_completed_dlg

using namespace logger_completed_dlg;

UINT CLoggerResetOrDownloadCompletedDlg::ChooseTemplate(int loggerType, int runCount, int waitForTrigger,
                                                       int telemetry)
{
    // Telemetry overrides the wait. A multi-trigger type with 3 runs and waitForTrigger set gets
    // 3294 without telemetry and 3293 with it; the same logger with a single run gets 3087 or 183.
    const bool waiting = waitForTrigger && !telemetry;
    if (IsMultiTriggerLoggerType(loggerType) && runCount > 1)
        return waiting ? kRunsWaitTemplate : kRunsTemplate;
    return waiting ? kWaitTemplate : kDefaultTemplate;
}

namespace logger_completed_dlg {

struct SCompletedLoggerFacts
{
    // These values stand when there is no manager or no logger, and match the defaults of the
    // dialog's members. Zero runs keeps ChooseTemplate away from the run templates.
    int type = 27;
    int runs = 0;
    int variant = 1;
};

SCompletedLoggerFacts CompletedLoggerFacts(CCommsManager* manager, int afterReset)
{
    SCompletedLoggerFacts facts;
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (logger != nullptr) {
        const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        facts.type = attributes->GetLoggerType();
        // After a reset, the runs set up, each with its own start and
        // interval (the runs recorded before are erased); after a download,
        // the runs it held.
        facts.runs = afterReset ? attributes->GetEventCount() : attributes->GetRecordedRunCount();
        facts.variant = attributes->GetSingleRunFlag();
    }
    return facts;
}

}  // namespace logger_completed_dlg

CLoggerResetOrDownloadCompletedDlg::CLoggerResetOrDownloadCompletedDlg(QWidget* parent, CCommsManager* manager,
                                                                       int afterReset, int waitForTrigger,
                                                                       int type19Trigger, int telemetry)
    : CDialog(ChooseTemplate(CompletedLoggerFacts(manager, afterReset).type, CompletedLoggerFacts(manager, afterReset).runs,
                             waitForTrigger, telemetry),
              parent),
      m_pManager(manager),
      m_bAfterReset(afterReset),
      m_bWaitForTrigger(waitForTrigger),
      m_bType19Trigger(type19Trigger),
      m_bTelemetry(telemetry)
{
    // The base class needs its template before any member exists, so the initializer list reads
    // the facts for itself, and they are read again here to be kept.
    const SCompletedLoggerFacts facts = CompletedLoggerFacts(manager, afterReset);
    m_nLoggerType = facts.type;
    m_nRunCount = facts.runs;
    m_bVariantFlag = facts.variant;
    IAppServices* services = GetAppServices();
    m_pUnits = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // The flag is off for type 22 and when there are no options. It does not show the panel by
    // itself: OnInitDialog also requires a reset.
    m_bWarning = m_nLoggerType != 22 && options != nullptr && options->GetFurnaceCoolBarrierWarning() ? 1 : 0;
    // Format 2 adds hundredths to the interval. IntervalText and IntervalUnitText both go by this
    // member, so a figure and its unit agree.
    m_nTimeFormat = m_nLoggerType == 16 || m_nLoggerType == 17 || m_nLoggerType == 20 || m_nLoggerType == 25 ? 2 : 1;
    BuildControls();
}

// Defined here because the unique_ptr members need the complete CBitmap, which the header only
// declares.
CLoggerResetOrDownloadCompletedDlg::~CLoggerResetOrDownloadCompletedDlg() = default;

void CLoggerResetOrDownloadCompletedDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    // Creates a label, registers it under its id and appends it to the layout, so the order of the
    // calls below is the order on screen from top to bottom.
    auto label = [this, layout](int id) {
        auto* text = new QLabel(this);
        text->setWordWrap(true);
        AddControl(text, id);
        layout->addWidget(text);
        return text;
    };
    QFont bold = font();
    bold.setBold(true);
    label(IDC_TITLE)->setFont(bold);
    label(IDC_PICTURE);
    // These two labels exist in the waiting templates alone; code that uses them must test the
    // template first or accept a missing control.
    if (GetTemplateId() == kWaitTemplate || GetTemplateId() == kRunsWaitTemplate) {
        label(IDC_WAIT_PICTURE);
        label(IDC_WAIT_NOTE);
    }
    label(IDC_START_HEADING);
    label(IDC_TRIGGER);
    label(IDC_INTERVAL);
    // Stays hidden unless ShowLiveViewNote gives it a text.
    label(IDC_LIVE_NOTE)->hide();
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_RUN_GRID);
    layout->addWidget(m_pGrid);
    // Hidden until FillRunGrid has filled and sized it, so a single-run message has no empty grid.
    m_pGrid->hide();
    label(IDC_SECOND_PICTURE);
    auto* panel = new QWidget(this);
    AddControl(panel, IDC_WARNING_PANEL);
    auto* panelLayout = new QVBoxLayout(panel);
    // Without this the child panel would not paint its own background and the white set below
    // would not appear.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    QFont warningFont(kalvix::ui::ToQString(CompletedText(kGridFace)));
    warningFont.setPointSize(WarningFontHeight());
    warningFont.setWeight(QFont::Bold);
    // The heading and the reason in the warning font, the warning itself
    // also in red.
    for (const auto& [id, text] : {std::pair{int(IDC_WARNING_HEADING), kWarningHeadingText},
                                   std::pair{int(IDC_WARNING_TEXT), kWarningText},
                                   std::pair{int(IDC_WARNING_REASON), kWarningReasonText}}) {
        auto* line = new QLabel(kalvix::ui::ToQString(CompletedText(text)), panel);
        line->setWordWrap(true);
        line->setFont(warningFont);
        if (id == IDC_WARNING_TEXT)
            line->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        AddControl(line, id);
        panelLayout->addWidget(line);
    }
    layout->addWidget(panel);
    label(IDC_BELOW_WARNING)->setText(kalvix::ui::ToQString(CompletedText(kBelowWarningText)));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    AddControl(ok, IDOK);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

int CLoggerResetOrDownloadCompletedDlg::WarningFontHeight()
{
    // atoi gives 0 for an empty or non-numeric string, which falls below 8 and so yields the
    // default. 8 and 20 are accepted; 7 and 21 both become 10.
    const int height = std::atoi(LoadStringText(kWarningHeight).c_str());
    return height < 8 || height > 20 ? kWarningHeightDefault : height;
}

void CLoggerResetOrDownloadCompletedDlg::SetText(int id, const CString& text, bool show)
{
    // An id that has no label in this template is ignored. With the default for show, the call
    // also makes a hidden label visible, so callers must not use it on one that is meant to stay
    // hidden.
    if (auto* control = GetDlgItemAs<QLabel>(id)) {
        control->setText(kalvix::ui::ToQString(text));
        control->setVisible(show);
    }
}

CString CLoggerResetOrDownloadCompletedDlg::IntervalUnitText() const
{
    return m_pUnits != nullptr ? CString(m_pUnits->GetSpeedTimeUnitText(2, m_nTimeFormat == 1).c_str()) : CString();
}

// Minutes and seconds, with hundredths in the finer mode (hours and minutes
// would show a 1 s interval as 00:00).
CString CLoggerResetOrDownloadCompletedDlg::IntervalText(long long milliseconds) const
{
    if (m_pUnits == nullptr)
        return CString();
    // Format 2 passes 2 as the last argument, for hundredths, and format 1 passes 0: a type 16
    // logger shows them, a type 10 logger does not.
    return CString(m_pUnits->FormatDurationEx(kIntervalPicture, milliseconds, m_nTimeFormat == 2 ? 2 : 0).c_str());
}

BOOL CLoggerResetOrDownloadCompletedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    if (logger == nullptr)
        return TRUE;
    // The members own the returned bitmaps for the life of the dialog.
    m_pPicture = SetDlgItemBitmap(this, IDC_PICTURE, kPictureBitmap, TRUE);
    m_pSecondPicture = SetDlgItemBitmap(this, IDC_SECOND_PICTURE, kSecondPictureBitmap, TRUE);
    const CString title = CompletedText(m_bAfterReset ? kResetTitle : kDownloadTitle);
    SetText(IDC_TITLE, title);
    setWindowTitle(kalvix::ui::ToQString(title));

    const UINT templateId = GetTemplateId();
    // Over Bluetooth the logger is out of reach for the picture's advice.
    if (logger->GetTransportType() == 1 && (templateId == kDefaultTemplate || templateId == kRunsTemplate)) {
        if (QWidget* picture = GetDlgItem(IDC_PICTURE))
            picture->hide();
        if (QWidget* heading = GetDlgItem(IDC_START_HEADING))
            heading->hide();
    }
    // The panel needs both a reset and the option: after a download it is hidden even when the
    // option is on.
    if (!(m_bAfterReset && m_bWarning)) {
        if (QWidget* panel = GetDlgItem(IDC_WARNING_PANEL))
            panel->hide();
    }
    // Sized here for the download, which returns just below; a reset is sized again once its texts
    // are in.
    adjustSize();
    if (!m_bAfterReset)
        return TRUE;

    const CResetParameters* parameters = logger->GetResetParameters();
    const CTriggerDefinitions* definitions = parameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    const CTriggerQuantity* first = definitions != nullptr ? definitions->GetTriggerQuantity(0) : nullptr;
    // Past this point the formatter and the first trigger can be used without a test. FillRunGrid
    // relies on this too, as it dereferences the manager, the logger and the formatter unchecked.
    // When either is missing, the trigger and interval are left unfilled.
    if (first == nullptr || m_pUnits == nullptr)
        return TRUE;

    // Replaces the heading label's text with one that carries the run count, for example 3 in
    // place of "%1". The window title keeps the plain reset title.
    if (m_nLoggerType == 10 && !m_bVariantFlag && m_nRunCount > 1) {
        CString count;
        count.Format("%d", m_nRunCount);
        SetText(IDC_TITLE, CompletedFormat(kRunCountTitle, count));
    }
    if (templateId == kWaitTemplate || templateId == kRunsWaitTemplate) {
        m_pWaitPicture = SetDlgItemBitmap(this, IDC_WAIT_PICTURE,
                                          m_nLoggerType == 10 ? kWaitPictureType10 : kWaitPictureOthers, TRUE);
        if (m_nLoggerType == 10)
            SetText(IDC_WAIT_NOTE, CompletedText(kWaitNoteType10));
    } else {
        const UINT heading = logger->GetTransportType() == 1
                                 ? 0
                                 : StartHeading(m_nLoggerType, parameters->GetSampleProfile()->GetSamplingMode(),
                                                m_bWaitForTrigger, m_bTelemetry);
        // SetText would show the heading again after the transport test above hid it. isHidden
        // reports that explicit hide even while the dialog is not on screen, when isVisible would
        // be false for the label in either case.
        if (QWidget* control = GetDlgItem(IDC_START_HEADING); control != nullptr && !control->isHidden())
            SetText(IDC_START_HEADING, heading != 0 ? CompletedText(heading) : CString());
    }
    SetText(IDC_TRIGGER, DescribeTrigger(*first, m_nLoggerType, m_bType19Trigger != 0, false, *m_pUnits));
    // The same test as in ChooseTemplate, so the grid is filled when a run template was chosen.
    // The single interval line is hidden, as each row gives its own.
    if (IsMultiTriggerLoggerType(m_nLoggerType) && m_nRunCount > 1) {
        SetText(IDC_INTERVAL, CString(), false);
        FillRunGrid();
    } else {
        // A single run is described by the first interval of entry 0. If there is none, "%1"
        // becomes empty but the unit is still filled in.
        const CProbeSampleIntervals* intervals = parameters->GetSampleProfile()->GetProbeSampleIntervals(0);
        const CSampleInterval* interval = intervals != nullptr ? intervals->GetInterval(0) : nullptr;
        const CString shown = interval != nullptr ? IntervalText(interval->GetInterval().GetMilliseconds()) : CString();
        SetText(IDC_INTERVAL, CompletedFormat(kIntervalText, shown, IntervalUnitText()));
    }
    ShowLiveViewNote();
    adjustSize();
    return TRUE;
}

void CLoggerResetOrDownloadCompletedDlg::ShowLiveViewNote()
{
    if (!m_bAfterReset || m_nLiveView == kNoLiveView)
        return;
    const bool radio = m_nLiveView == kLiveByRadio;
    CString note = CompletedText(radio ? kLiveByRadioNote : kLiveOverLeadNote);
    // The built-in English text stands in when the string table yields nothing for the note.
    if (note.IsEmpty())
        note = radio ? "Once the logger is off the lead, the live view shows its readings as the radio receiver hears "
                       "them. Logger > Stop Monitoring ends the live view."
                     : "The live view now shows the logger's readings as it sends them over its lead: keep it "
                       "connected. Logger > Stop Monitoring ends the live view.";
    // This also reveals the label, which BuildControls left hidden.
    SetText(IDC_LIVE_NOTE, note);
}

void CLoggerResetOrDownloadCompletedDlg::FillRunGrid()
{
    CLogger* logger = m_pManager->GetLogger();
    const CResetParameters* parameters = logger->GetResetParameters();
    const CSampleProfile* samples = parameters->GetSampleProfile();
    const CTriggerDefinitions* definitions = parameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    m_pGrid->Initialize();
    ApplyOptionsGridFont(m_pGrid, kGridFace, FALSE);
    // The count leaves out the heading, which is row 0; run 0 therefore goes to row 1 and is
    // numbered 1.
    m_pGrid->SetRowCount(static_cast<ROWCOL>(m_nRunCount));
    m_pGrid->SetColCount(3);
    m_pGrid->HideCols(0, 0);
    m_pGrid->SetValueRange(CGXRange(0, 1), CompletedText(kGridRunHeader));
    m_pGrid->SetValueRange(CGXRange(0, 2), CompletedFormat(kGridIntervalHeader, IntervalUnitText()));
    m_pGrid->SetValueRange(CGXRange(0, 3), CompletedText(kGridTriggerHeader));
    int size = 0;
    // List entries 0 to 2 go to columns 1 to 3. An entry that is missing or not positive leaves
    // that column at its present width.
    for (int column = 0; column < 3; ++column)
        if (GetResourceListInt(column, kGridWidths, &size) && size > 0)
            m_pGrid->SetColWidth(static_cast<ROWCOL>(column + 1), static_cast<ROWCOL>(column + 1), size);
    if (GetResourceListInt(3, kGridWidths, &size) && size > 0)
        m_pGrid->SetRowHeight(static_cast<ROWCOL>(0), static_cast<ROWCOL>(0), size);
    CString interval, trigger;
    for (int run = 0; run < m_nRunCount; ++run) {
        const ROWCOL row = static_cast<ROWCOL>(run + 1);
        CString number;
        number.Format("%d", run + 1);
        m_pGrid->SetStyleRange(CGXRange(row, 1), CGXStyle().SetValue(number).SetHorizontalAlignment(DT_CENTER));
        const CProbeSampleIntervals* intervals = samples->GetProbeSampleIntervals(run);
        // In the logger's own time format, which the header's unit names.
        if (const CSampleInterval* first = intervals != nullptr ? intervals->GetInterval(0) : nullptr)
            interval = IntervalText(first->GetInterval().GetMilliseconds());
        if (const CTriggerQuantity* condition = definitions != nullptr ? definitions->GetTriggerQuantity(run) : nullptr)
            trigger = DescribeTrigger(*condition, m_nLoggerType, m_bType19Trigger != 0, true, *m_pUnits);
        m_pGrid->SetValueRange(CGXRange(row, 2), interval);
        m_pGrid->SetValueRange(CGXRange(row, 3), trigger);
        // The column only ever widens, so it ends up fitting the longest trigger. A text 200 wide
        // needs 220: a column of 150 grows to 220, one of 250 stays. The cell must already hold
        // its text, since the width is measured from it.
        const int needed = CalcGridCellTextWidth(m_pGrid, row, 3, FALSE) + kTriggerColumnMargin;
        if (needed > m_pGrid->GetColWidth(3))
            m_pGrid->SetColWidth(3, 3, needed);
    }
    // A heading wider than its column ("Interval (mm:ss)" in 90 pixels)
    // wraps, and the heading row grows to its lines.
    m_pGrid->SetStyleRange(CGXRange(0, 1, 0, 3), CGXStyle().SetWrapText(TRUE));
    // Comes after the column widths are final, because they decide where the headings wrap and how
    // many lines they take.
    m_pGrid->GrowRowHeightToFitText(0);
    m_pGrid->EnableCellSelection(FALSE);
    m_pGrid->SetReadOnly(TRUE);
    // Fits at most four runs: 2 runs give a grid two rows high, while 7 runs give four, with the
    // others beyond the fitted height.
    m_pGrid->ResizeToFit(static_cast<DWORD>(std::min(m_nRunCount, 4)), 3);
    // The dialog's layout keeps the fitted size (it would give the grid its
    // default width, too narrow for the columns, and a sideways scroll bar).
    m_pGrid->setFixedSize(m_pGrid->size());
    m_pGrid->show();
}
