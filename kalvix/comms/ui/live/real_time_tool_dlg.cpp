/*
 * Shows the live reception of one selected logger: battery, memory and internal temperature, a
 * bank of probe LEDs, a packet graph, a packet list and the missed-packet statistics. One record
 * per logger in m_loggers keeps what is known of it; setters write the record of the run given and
 * touch the controls when that logger is selected, a null run meaning the selected one. Choosing
 * another logger replays its record through the same setters. For a packet, UpdateTelemetryStatus
 * has to run before AddReadings, because it decides whether the readings may be shown.
 * OnInitDialog makes the fonts and the graph, so it must come before a session is fed in.
 */
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/ui/live/live_tool_fonts.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/controls/ui/displays/real_time_control_bank.h"
#include "kalvix/controls/ui/displays/real_time_led_control.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/graph/ui/editors/g_real_time_bar_graph.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

namespace real_time_tool {

constexpr unsigned kTextBatteryVariant15 = 39308;
constexpr unsigned kTextBatteryLow = 2455;
constexpr unsigned kTextBatteryCharging = 2454;
constexpr unsigned kTextStatistics = 2456;
constexpr unsigned kTextStateOk = 2457;
constexpr unsigned kTextStateChecksum = 2458;
constexpr unsigned kTextStateSequence = 1566;
// The title at index i heads grid column i + 1, so this order has to match the order of the values
// array in AddPacketRow: sequence, temperature, status word, run, readings, state.
constexpr unsigned kColumnTitles[] = {2400, 39309, 2450, 2451, 2452, 2453};
constexpr unsigned kTextMore = 334;
constexpr unsigned kTextLess = 335;
constexpr unsigned kTextPauseList = 2459;
constexpr unsigned kTextResumeList = 2460;
constexpr unsigned kTextBarCaptions[] = {41552, 41550, 41551};   // temperature, battery, memory
constexpr unsigned kTextTypeLabels[] = {41553, 41554};
constexpr unsigned kTextCorrectionMarks[] = {41555, 41556};
constexpr unsigned kTextStatisticsCaption = 41557;
constexpr unsigned kTextResetStatistics = 41558;
constexpr unsigned kTextHide = 41559;
constexpr unsigned kTextBeepBox = 41560;
constexpr unsigned kTextHelp = 41563;
constexpr unsigned kTextColumnWidths = 2461;
// The fonts' heights and faces. The bold face is the normal one's: the
// pack's text 2582 is a sentence of the selection pages, not a face.
constexpr unsigned kTextNormalFontHeight = 168;
constexpr unsigned kTextBoldFontHeight = 169;
constexpr unsigned kTextFontFace = 510;
constexpr unsigned kTextComboFontHeight = 24140;
constexpr unsigned kTextComboFontFace = 33937;
// Stands for a humidity reference that has not been read from the current packet; see AddReadings.
constexpr double kNotSet = std::numeric_limits<double>::max();
constexpr int kGraphWidth = 420;
constexpr int kGraphHeight = 90;

CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

QString QText(unsigned id)
{
    return kalvix::ui::ToQString(Text(id));
}

CString Percent(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d %%", value);
    return CString(text);
}

}  // namespace real_time_tool

CRealTimeToolDlg::CRealTimeToolDlg(const CUnitsFormatter* units, QWidget* parent)
    : CDialog(IDD, parent), m_pUnits(units)
{
    using namespace real_time_tool;
    // Named as the Logger menu names it, in the window list and its title bar.
    setWindowTitle(QStringLiteral("Real-Time Tool"));
    // The child widgets are owned by the dialog through Qt's parent link, and AddControl files
    // each under its resource id as well. The graph is not among them: OnInitDialog makes it,
    // inside m_pGraphFrame.
    auto* layout = new QVBoxLayout(this);
    auto* marks = new QHBoxLayout;
    const int typeIds[] = {IDC_TYPE1, IDC_TYPE2};
    const int correctionIds[] = {IDC_CORRECTION1, IDC_CORRECTION2};
    for (int i = 0; i < 2; ++i) {
        m_pTypeLabels[i] = new QLabel(QText(kTextTypeLabels[i]), this);
        AddControl(m_pTypeLabels[i], typeIds[i]);
        marks->addWidget(m_pTypeLabels[i]);
    }
    marks->addStretch();
    for (int i = 0; i < 2; ++i) {
        m_pCorrectionMarks[i] = new QLabel(QText(kTextCorrectionMarks[i]), this);
        m_pCorrectionMarks[i]->setStyleSheet(QStringLiteral("color: #0000c0"));
        AddControl(m_pCorrectionMarks[i], correctionIds[i]);
        marks->addWidget(m_pCorrectionMarks[i]);
    }
    layout->addLayout(marks);
    m_pBank = new CRealTimeControlBank(this);
    m_pBank->setMinimumHeight(50);
    AddControl(m_pBank, IDC_BANK);
    layout->addWidget(m_pBank);
    auto* bars = new QGridLayout;
    m_pBattery = new CRealTimeLedBarControl(this);
    m_pMemory = new CRealTimeLedBarControl(this);
    m_pTemperature = new CRealTimeLedBarControl(this);
    AddControl(m_pBattery, IDC_BATTERY);
    AddControl(m_pMemory, IDC_MEMORY);
    AddControl(m_pTemperature, IDC_TEMPERATURE);
    const int fullCaptionIds[] = {4753, 4754, 4755};
    const int compactCaptionIds[] = {4756, 4757, 4758};
    // Same order as kTextBarCaptions: temperature, battery, memory. An index must mean the same
    // quantity in both arrays or a bar gets another one's caption.
    CRealTimeLedBarControl* const barControls[] = {m_pTemperature, m_pBattery, m_pMemory};
    for (int i = 0; i < 3; ++i) {
        m_pFullCaptions[i] = new QLabel(QText(kTextBarCaptions[i]), this);
        m_pFullCaptions[i]->setAlignment(Qt::AlignCenter);
        m_pCompactCaptions[i] = new QLabel(QText(kTextBarCaptions[i]), this);
        AddControl(m_pFullCaptions[i], fullCaptionIds[i]);
        AddControl(m_pCompactCaptions[i], compactCaptionIds[i]);
        // Each bar takes two grid columns. For i = 1 (battery) the full caption spans columns 2
        // and 3 of row 0, the compact caption sits in row 1 at column 2 and the bar beside it at
        // column 3. ApplyLayout shows one caption set or the other.
        bars->addWidget(m_pFullCaptions[i], 0, 2 * i, 1, 2);
        bars->addWidget(m_pCompactCaptions[i], 1, 2 * i);
        bars->addWidget(barControls[i], 1, 2 * i + 1);
    }
    layout->addLayout(bars);
    auto* sequenceRow = new QHBoxLayout;
    m_pSequence = new CRealTimeLedControl(this);
    m_pSequence->setMinimumSize(120, 30);
    AddControl(m_pSequence, IDC_SEQUENCE);
    sequenceRow->addWidget(m_pSequence);
    m_pStatisticsCaption = new QLabel(QText(kTextStatisticsCaption), this);
    AddControl(m_pStatisticsCaption, IDC_STATISTICS_CAPTION);
    sequenceRow->addWidget(m_pStatisticsCaption);
    m_pStatistics = new QLabel(this);
    AddControl(m_pStatistics, IDC_STATISTICS);
    sequenceRow->addWidget(m_pStatistics, 1);
    layout->addLayout(sequenceRow);
    // A logger not heard: said in bold red above the reception graph.
    m_pSilence = new QLabel(this);
    m_pSilence->setStyleSheet("QLabel { color: #c00000; font-weight: bold; }");
    m_pSilence->hide();
    layout->addWidget(m_pSilence);
    m_pGraphFrame = new QFrame(this);
    static_cast<QFrame*>(m_pGraphFrame)->setFrameShape(QFrame::Box);
    // Two pixels more than the graph each way, so that the graph placed at (1, 1) in OnInitDialog
    // leaves the one-pixel box of the frame uncovered.
    m_pGraphFrame->setFixedSize(kGraphWidth + 2, kGraphHeight + 2);
    AddControl(m_pGraphFrame, IDC_GRAPH_FRAME);
    layout->addWidget(m_pGraphFrame);
    m_pPacketList = new CGXGrid(this);
    m_pPacketList->setMinimumHeight(200);
    AddControl(m_pPacketList, IDC_PACKET_LIST);
    layout->addWidget(m_pPacketList);
    auto* listButtons = new QHBoxLayout;
    m_pBeep = new QCheckBox(QText(kTextBeepBox), this);
    AddControl(m_pBeep, IDC_BEEP);
    listButtons->addWidget(m_pBeep);
    listButtons->addStretch();
    m_pPause = new QPushButton(QText(kTextPauseList), this);
    AddControl(m_pPause, IDC_PAUSE);
    listButtons->addWidget(m_pPause);
    m_pReset = new QPushButton(QText(kTextResetStatistics), this);
    AddControl(m_pReset, IDC_RESET);
    listButtons->addWidget(m_pReset);
    layout->addLayout(listButtons);
    auto* buttons = new QHBoxLayout;
    m_pLayout = new QPushButton(QText(kTextMore), this);
    AddControl(m_pLayout, IDC_LAYOUT);
    buttons->addWidget(m_pLayout);
    m_pLoggers = new CMultipleLoggerComboBox(this);
    m_pLoggers->setMinimumWidth(250);
    m_pLoggers->hide();
    AddControl(m_pLoggers, IDC_LOGGERS);
    buttons->addWidget(m_pLoggers);
    buttons->addStretch();
    auto* hideButton = new QPushButton(QText(kTextHide), this);
    AddControl(hideButton, IDC_HIDE);
    buttons->addWidget(hideButton);
    auto* help = new QPushButton(QText(kTextHelp), this);
    AddControl(help, IDC_HELP);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    // The tool's topic, from the Help button or F1.
    const auto showHelp = [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
    };
    connect(help, &QPushButton::clicked, this, showHelp);
    ConnectHelpKey(this, showHelp);
    connect(m_pPause, &QPushButton::clicked, this, [this] { TogglePause(); });
    connect(m_pReset, &QPushButton::clicked, this, [this] { RequestStatisticsReset(); });
    connect(m_pLayout, &QPushButton::clicked, this, [this] { ToggleLayout(); });
    // Hides the window instead of closing it: the records stay, hideEvent pauses the graph and
    // showEvent resumes it.
    connect(hideButton, &QPushButton::clicked, this, [this] { hide(); });
    connect(m_pLoggers, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) { OnLoggerSelected(); });
    for (QLabel* label : {m_pTypeLabels[0], m_pTypeLabels[1], m_pCorrectionMarks[0], m_pCorrectionMarks[1]})
        label->hide();
}

CRealTimeToolDlg::~CRealTimeToolDlg()
{
    if (m_pGraph) {
        m_pGraph->Stop();
        delete m_pGraph;
        m_pGraph = nullptr;
    }
    if (m_pLoggers) {
        // Blocked for good, not just during the clearing: the blocker inside ClearLoggerCombo
        // restores the state it found, which is blocked, so the combo box can no longer call
        // OnLoggerSelected on a dialog that is being taken down.
        m_pLoggers->blockSignals(true);
        ClearLoggerCombo();
    }
    if (m_pBank)
        m_pBank->RemoveAllControls();
}

BOOL CRealTimeToolDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without a units formatter the set-up ends here and no graph is made, so the methods that use
    // m_pGraph have to test it first.
    if (!m_pUnits)
        return FALSE;
    {
        using namespace real_time_tool;
        // The fonts stay owned by the dialog and the controls get plain pointers to them. They are
        // made before the bars are set up and before RebuildProbeLeds, which hands the bold one to
        // each LED.
        m_pBoldFont = CreateLiveToolFont(LiveToolFontHeight(kTextBoldFontHeight, 8, 20, 10), FW_BOLD, kTextFontFace,
                                         "Arial");
        m_pNormalFont = CreateLiveToolFont(LiveToolFontHeight(kTextNormalFontHeight, 8, 20, 10), FW_NORMAL,
                                           kTextFontFace, "Arial");
        // The logger combo box takes the options' grid font height when the
        // options ask for it.
        IAppServices* services = GetAppServices();
        const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        const int comboHeight = options != nullptr && options->GetGridFontFlag() != 0
                                    ? options->GetGridFontHeight()
                                    : LiveToolFontHeight(kTextComboFontHeight, 5, 22, 10);
        m_pComboFont = CreateLiveToolFont(comboHeight, FW_NORMAL, kTextComboFontFace, "Arial");
        m_pLoggers->setFont(m_pComboFont->ToQFont());
    }
    m_pPacketList->Initialize();
    ApplyOptionsGridFont(m_pPacketList, real_time_tool::kTextFontFace, FALSE);
    m_pPacketList->SetRowCount(kPacketRows);
    m_pPacketList->SetColCount(6);
    // The width list counts from 0 and the grid's data columns from 1, column 0 being the row
    // header. A width that is missing or not positive leaves the grid's own width.
    for (int c = 0; c < 6; ++c) {
        int width = 0;
        if (GetResourceListInt(c, real_time_tool::kTextColumnWidths, &width) && width > 0)
            m_pPacketList->SetColWidth(c + 1, width);
    }
    m_pPacketList->SetReadOnly(TRUE);
    ResetPacketList();
    // Clears the double-line bit alone and keeps the other frame bits.
    m_pSequence->SetFrameStyle(m_pSequence->GetFrameStyle() & ~CRealTimeLedControl::kFrameDoubleLine);
    m_pSequence->SetVerticalAlignment(1);
    const CString unit(m_pUnits->GetTemperatureUnitText().c_str());
    m_pTemperature->SetFrameStyle(1);
    m_pTemperature->SetFontMode(1);
    m_pTemperature->SetFont(m_pNormalFont.get());
    // A first scale until packets arrive: the first good status makes SetInternalTemperatureLimits
    // replace the maximum by one that suits the logger type. The minimum of -20 stays.
    m_pTemperature->SetMinimum(-20);
    m_pTemperature->SetMaximum(110);
    m_pTemperature->m_bAcceptOutOfRange = 1;
    m_pTemperature->SetHorizontalAlignment(1);
    m_pTemperature->SetValue("0 " + unit, 0);
    m_pBattery->SetFrameStyle(1);
    m_pBattery->SetFontMode(1);
    m_pBattery->SetFont(m_pNormalFont.get());
    m_pBattery->SetHorizontalAlignment(1);
    m_pBattery->SetLowColour(RGB(255, 0, 0));
    m_pBattery->SetMiddleColour(RGB(255, 255, 0));
    m_pBattery->SetHighColour(RGB(0, 200, 0));
    m_pBattery->SetSingleColour(1);
    m_pBattery->SetAlarmLevel(27);
    m_pBattery->SetWarningLevel(16);
    m_pBattery->SetValue("0 %", 0);
    m_pMemory->SetFrameStyle(1);
    m_pMemory->SetFontMode(1);
    m_pMemory->SetFont(m_pNormalFont.get());
    m_pMemory->SetHorizontalAlignment(1);
    m_pMemory->SetValue("0 %", 0);
    RebuildProbeLeds(0);
    m_pGraph = new CGRealTimeBarGraph;
    m_pGraph->Create(m_pGraphFrame, CRect(1, 1, 1 + real_time_tool::kGraphWidth, 1 + real_time_tool::kGraphHeight));
    m_pGraph->setObjectName(QStringLiteral("RTTool Graph"));
    m_pGraph->SetUnitsFormatter(m_pUnits);
    m_pGraph->SetEntriesPerSlot(1);
    m_pGraph->SetAutoEntriesPerSlot(0);
    // The tool opens in its compact layout.
    m_bCompactLayout = 0;
    // The toggle turns the 0 just set into 1 and applies it, which makes the window compact.
    ToggleLayout();
    return TRUE;
}

void CRealTimeToolDlg::ToggleLayout()
{
    m_bCompactLayout = !m_bCompactLayout;
    ApplyLayout();
}

void CRealTimeToolDlg::ApplyLayout()
{
    using namespace real_time_tool;
    const bool compact = m_bCompactLayout != 0;
    // The button names the layout a click leads to, not the present one.
    m_pLayout->setText(QText(compact ? kTextMore : kTextLess));
    // In the compact layout the bars shrink to their digits, which then take over the zone colour
    // the bar would have shown. The lower minimum height, 24 instead of 160, is what lets
    // adjustSize below make the window smaller.
    for (CRealTimeLedBarControl* bar : {m_pTemperature, m_pBattery, m_pMemory}) {
        bar->m_bShowBar = compact ? 0 : 1;
        bar->m_bDigitsFollowZone = compact ? 1 : 0;
        bar->SetVerticalAlignment(compact ? 1 : 2);
        bar->SetHorizontalAlignment(compact ? 2 : 1);
        if (compact)
            bar->setMinimumSize(100, 24);
        else
            bar->setMinimumSize(100, 160);
        bar->repaint();
    }
    for (int i = 0; i < 3; ++i) {
        m_pFullCaptions[i]->setVisible(!compact);
        m_pCompactCaptions[i]->setVisible(compact);
    }
    m_pStatisticsCaption->setVisible(!compact);
    // While the list is hidden AddPacketRow drops its rows, so after a switch to the full layout
    // the list goes on from the rows it had before.
    m_pPacketList->setVisible(!compact);
    // Comes last because the size is worked out from the widgets visible at that moment.
    adjustSize();
}

void CRealTimeToolDlg::ResetPacketList()
{
    // Clears the texts only. A row's text colour may still be that of an old faulty packet, which
    // does no harm since AddPacketRow sets the colour anew with each row it writes. Row 0 holds
    // the column titles.
    m_pPacketList->SetValueRange(CGXRange(1, 1, kPacketRows, 6), CString());
    for (int c = 0; c < 6; ++c)
        m_pPacketList->SetValueRange(CGXRange(0, static_cast<ROWCOL>(c + 1)),
                                     real_time_tool::Text(real_time_tool::kColumnTitles[c]));
    m_nPacketRows = 0;
}

// Puts the tool back to a state without loggers. The records go first, since RebuildProbeLeds and
// ShowSilence look up the selected one and must find none: the LED bank ends up empty and the
// silence line hidden.
void CRealTimeToolDlg::Reset()
{
    m_loggers.clear();
    ResetPacketList();
    if (m_pGraph) {
        m_pGraph->setUpdatesEnabled(false);
        m_pGraph->Stop();
        m_pGraph->SetPeriod(CMilliseconds(0));
        m_pGraph->setUpdatesEnabled(true);
    }
    // The packet counts belong to the telemetry status, which is not at hand here. The request is
    // carried out by the next UpdateTelemetryStatus that gets a status for the selected logger;
    // until then the zeros written below stand in the window.
    m_bResetRequested = 1;
    char text[128];
    std::snprintf(text, sizeof text, LoadStringText(real_time_tool::kTextStatistics).c_str(), 0, 0, 0);
    m_pStatistics->setText(kalvix::ui::ToQString(CString(text)));
    RebuildProbeLeds(0);
    ClearLoggerCombo();
    ShowSilence();
    for (QLabel* label : {m_pTypeLabels[0], m_pTypeLabels[1], m_pCorrectionMarks[0], m_pCorrectionMarks[1]})
        label->hide();
}

// Stops the graph and forgets the loggers, but leaves the last values, LEDs and packet rows on
// screen. The combo box keeps its lines too; picking one has no effect, because OnLoggerSelected
// finds no record for it.
void CRealTimeToolDlg::EndRealTimeMode()
{
    if (m_pGraph)
        m_pGraph->Stop();
    m_loggers.clear();
    ShowSilence();
}

bool CRealTimeToolDlg::IsPauseButtonVisible() const
{
    return m_pPause->isVisible();
}

void CRealTimeToolDlg::ShowTypeLabels(bool show)
{
    m_pTypeLabels[0]->setVisible(show);
    m_pTypeLabels[1]->setVisible(show);
}

void CRealTimeToolDlg::ClearLoggerCombo()
{
    // clear() changes the current index and would signal it, running OnLoggerSelected while the
    // list and m_loggers do not match.
    const QSignalBlocker quiet(m_pLoggers);
    m_pLoggers->clear();
    m_pLoggers->ClearItems();
}

// Sets up a session of one logger without a run to read it from: one record and one unnamed combo
// line, which stays hidden. Combo box line and record must both be in place before
// OnLoggerSelected, which joins them by index.
void CRealTimeToolDlg::SetSingleLogger(int probeCount, long long intervalMs)
{
    ClearLoggerCombo();
    m_loggers.clear();
    SRealTimeToolInfo info;
    info.intervalMs = intervalMs;
    info.probeCount = std::min(probeCount, kMaxProbes);
    m_loggers.push_back(info);
    {
        // Adding the first line to an empty combo box selects it and would signal; the selection
        // is applied once, by the call at the end.
        const QSignalBlocker quiet(m_pLoggers);
        m_pLoggers->AddItem(CString(), 1, CLoggerColors().GetLoggerColour(0));
        m_pLoggers->setCurrentIndex(0);
    }
    m_pLoggers->hide();
    OnLoggerSelected();
}

// Applies the record of the chosen line to the window. Line i of the combo box belongs to
// m_loggers[i]. An index of -1 (empty box) or one past the records is ignored.
void CRealTimeToolDlg::OnLoggerSelected()
{
    const int index = m_pLoggers->currentIndex();
    if (index < 0 || index >= GetLoggerCount())
        return;
    // A copy, because the setters below look the record up again and write into it.
    const SRealTimeToolInfo info = m_loggers[static_cast<std::size_t>(index)];
    // Has to be set before the setters: they are called with a null run, which FindRecord resolves
    // through this id. Set later, they would write this logger's values into the record of the one
    // selected before.
    m_nSelectedLogger = info.loggerId;
    SetProbeCount(nullptr, info.probeCount);
    // Forced, since the record already holds this interval. Without it the setter would see no
    // change and the graph would keep the period of the logger shown before.
    SetSampleInterval(nullptr, info.intervalMs, true);
    SetCorrectionFlag(nullptr, info.correction);
    ShowSilence();
}

void CRealTimeToolDlg::SetLoggerSilent(const CVekfile* run, bool silent, const CString& text)
{
    SRealTimeToolInfo* info = FindRecord(run);
    if (!info)
        return;
    // An empty text means the logger is heard, so a silent logger without a text is stored as a
    // single space. IsLoggerSilent then still answers true and the line shown is blank.
    info->silence = silent ? (text.IsEmpty() ? CString(" ") : text) : CString();
    if (IsSelected(run))
        ShowSilence();
}

bool CRealTimeToolDlg::IsLoggerSilent(const CVekfile* run) const
{
    const SRealTimeToolInfo* info = FindRecord(run);
    return info != nullptr && !info->silence.IsEmpty();
}

CString CRealTimeToolDlg::GetSilenceText() const
{
    // isHidden asks for the label's own state. With isVisible the text would be lost whenever the
    // whole tool window is hidden.
    return m_pSilence != nullptr && !m_pSilence->isHidden() ? kalvix::ui::ToCString(m_pSilence->text()) : CString();
}

void CRealTimeToolDlg::ShowSilence()
{
    if (m_pSilence == nullptr)
        return;
    const SRealTimeToolInfo* info = SelectedRecord();
    const bool silent = info != nullptr && !info->silence.IsEmpty();
    m_pSilence->setText(silent ? kalvix::ui::ToQString(info->silence) : QString());
    m_pSilence->setVisible(silent);
}

// Rebuilds combo box and records from the loggers of a run's set, keeping the selected logger and
// what the session has already learned about each. A null run changes nothing.
void CRealTimeToolDlg::RebuildLoggerList(const CVekfile* run)
{
    if (run == nullptr)
        return;
    // The set hangs on the base run, so an overlay is replaced by its base before its members are
    // counted.
    if (run->IsOverlay() && run->GetBaseRun() != nullptr)
        run = run->GetBaseRun();
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CLoggerColors fallback;
    const CLoggerColors* colours =
        options != nullptr && options->GetLoggerColors() != nullptr ? options->GetLoggerColors() : &fallback;
    ClearLoggerCombo();
    std::vector<SRealTimeToolInfo> table;
    int selection = 0;
    const QSignalBlocker quiet(m_pLoggers);
    const int runs = run->GetRunCount(false);
    for (int position = 0; position < runs; ++position) {
        const CVekfile* member = position == 0 ? run : run->GetOverlay(position - 1);
        // The loggers of the set: a downloaded set's members, or the loggers
        // a live session collects on its run until it ends.
        if (member == nullptr || (position > 0 && !member->IsLoggerOfSet()))
            continue;
        SRealTimeToolInfo info;
        info.loggerId = member->GetLoggerNumber();
        if (const CProbeResult* first = member->GetProbeResult(0)) {
            // The interval of the last segment counts, the one most recently in force. With no
            // segments, or a value that is not positive, it stays 0 and the graph is not started.
            const int segments = first->GetSampleIntervalCount();
            const long long interval = segments > 0 ? first->GetSegmentInterval(segments - 1).GetMilliseconds() : 0;
            info.intervalMs = interval > 0 ? interval : 0;
        }
        info.probeCount = std::min(member->GetProbeCount(), kMaxProbes);
        // The numbers of all probes are kept, also past kMaxProbes, to which only the count is
        // capped.
        for (int i = 0; i < member->GetProbeCount(); ++i)
            if (const CProbeResult* probe = member->GetProbeResult(i))
                info.probeNumbers.push_back(probe->GetProbeNumber());
        // Each logger by its label: the serial number of a logger text that
        // carries one between its first two hyphens.
        m_pLoggers->AddItem(member->GetLoggerSerialText(), position + 1, colours->GetLoggerColour(position));
        if (info.loggerId == m_nSelectedLogger)
            selection = static_cast<int>(table.size());
        // m_loggers still holds the old records here, and the new table replaces them only after
        // the loop. Interval, probe count and correction set during the session win over those
        // just read from the run; the probe numbers are the run's.
        if (const SRealTimeToolInfo* old = FindRecord(member)) {
            info.intervalPending = old->intervalPending;
            info.intervalMs = old->intervalMs;
            info.probeCount = old->probeCount;
            info.correction = old->correction;
        }
        table.push_back(std::move(info));
    }
    m_loggers = std::move(table);
    m_pLoggers->setVisible(GetLoggerCount() >= 2);
    m_pLoggers->setCurrentIndex(selection);
    // Called by hand because the signals of the combo box are blocked until the end of this
    // method.
    OnLoggerSelected();
}

// Finds a record by logger number, a null run standing for the selected logger. With two records
// of one number the first is found; null means the logger is unknown, which the callers take as
// nothing to do.
const SRealTimeToolInfo* CRealTimeToolDlg::FindRecord(const CVekfile* run) const
{
    const std::uint16_t id = run ? run->GetLoggerNumber() : m_nSelectedLogger;
    for (const SRealTimeToolInfo& info : m_loggers)
        if (info.loggerId == id)
            return &info;
    return nullptr;
}

SRealTimeToolInfo* CRealTimeToolDlg::FindRecord(const CVekfile* run)
{
    // The cast takes away only the const added for the call: this overload runs on a dialog that
    // is not const, so the record may be written.
    return const_cast<SRealTimeToolInfo*>(static_cast<const CRealTimeToolDlg*>(this)->FindRecord(run));
}

const SRealTimeToolInfo* CRealTimeToolDlg::SelectedRecord() const
{
    return FindRecord(nullptr);
}

bool CRealTimeToolDlg::IsSelected(const CVekfile* run) const
{
    return run == nullptr || run->GetLoggerNumber() == m_nSelectedLogger;
}

// The count is stored as given, without the cap the rebuild applies. The probe numbers are read
// from the run only if the record has none yet, so numbers already known are not replaced.
void CRealTimeToolDlg::SetProbeCount(const CVekfile* run, int count)
{
    SRealTimeToolInfo* info = FindRecord(run);
    if (!info)
        return;
    info->probeCount = count;
    if (run && info->probeNumbers.empty())
        for (int i = 0; i < run->GetProbeCount(); ++i)
            if (const CProbeResult* probe = run->GetProbeResult(i))
                info->probeNumbers.push_back(probe->GetProbeNumber());
    // A LED for every probe of the count given, also past the twenty that
    // a logger's own record holds: the bank scrolls through them.
    if (IsSelected(run) && m_pPacketList) {
        RebuildProbeLeds(info->probeCount);
        // After the rebuild, because it also writes the zero reading into the LEDs just made.
        ResetDisplays();
        if (isVisible())
            update();
    }
}

bool CRealTimeToolDlg::HasProbeCount(const CVekfile* run) const
{
    const SRealTimeToolInfo* info = FindRecord(run);
    return info && info->probeCount > 0;
}

// Stores the interval for the run's logger and restarts the graph with it if that logger is
// selected. For another logger the value waits in its record until OnLoggerSelected applies it.
// Before the graph exists even the record is left unchanged, so OnInitDialog must have run.
void CRealTimeToolDlg::SetSampleInterval(const CVekfile* run, long long intervalMs, bool force)
{
    if (!m_pGraph)
        return;
    SRealTimeToolInfo* info = FindRecord(run);
    if (!info)
        return;
    const bool changed = info->intervalMs != intervalMs;
    info->intervalMs = intervalMs;
    if (!IsSelected(run) || (!changed && !force))
        return;
    m_pGraph->setUpdatesEnabled(false);
    // The period is changed while the graph stands still. An interval of 0 leaves it stopped;
    // UpdateTelemetryStatus starts it once an interval is known. Updates are off meanwhile so that
    // the half-changed graph is not painted.
    m_pGraph->Stop();
    m_pGraph->SetPeriod(CMilliseconds(intervalMs));
    if (!m_pGraph->IsRunning() && intervalMs > 0)
        m_pGraph->Start();
    m_pGraph->setUpdatesEnabled(true);
    if (isVisible())
        update();
}

bool CRealTimeToolDlg::HasSampleInterval(const CVekfile* run) const
{
    const SRealTimeToolInfo* info = FindRecord(run);
    return info && info->intervalMs != 0;
}

void CRealTimeToolDlg::SetIntervalPending(const CVekfile* run, bool pending)
{
    if (SRealTimeToolInfo* info = FindRecord(run))
        info->intervalPending = pending ? 1 : 0;
}

bool CRealTimeToolDlg::IsIntervalPending(const CVekfile* run) const
{
    const SRealTimeToolInfo* info = FindRecord(run);
    return info && info->intervalPending != 0;
}

void CRealTimeToolDlg::SetCorrectionFlag(const CVekfile* run, int flag)
{
    SRealTimeToolInfo* info = FindRecord(run);
    if (!info)
        return;
    info->correction = flag;
    if (IsSelected(run)) {
        // Only the value 1 lights the marks; any other flag is kept in the record and hides them.
        m_pCorrectionMarks[0]->setVisible(flag == 1);
        m_pCorrectionMarks[1]->setVisible(flag == 1);
    }
}

int CRealTimeToolDlg::GetCorrectionFlag(const CVekfile* run) const
{
    const SRealTimeToolInfo* info = FindRecord(run);
    return info ? info->correction : 0;
}

// Puts zeros into the bars and LEDs that exist and empties the sequence field. It leaves the
// records, the packet list and the statistics alone.
void CRealTimeToolDlg::ResetDisplays()
{
    if (!m_pUnits)
        return;
    m_pSequence->SetText(CString());
    m_pMemory->SetValue("0 %", 0);
    m_pBattery->SetValue("0 %", 0);
    m_pTemperature->SetValue(CString(("0 " + m_pUnits->GetTemperatureUnitText()).c_str()), 0);
    const CString zero(m_pUnits->FormatTemperature(0).c_str());
    for (int p = 0; p < m_pBank->GetControlCount(); ++p)
        if (CRealTimeLedEnhancedControl* led = m_pBank->GetControl(p))
            led->SetValue(zero, 0);
}

// Chooses how many entries share one slot of the graph. A new packet gives 1 whatever the logger.
// Otherwise type and interval decide: type 8 at 600 ms gives 2 and at 750 ms 3, type 10 at 5000 ms
// gives 2, type 9 never less than 2. An unknown interval or another type keeps the current mode.
int CRealTimeToolDlg::GraphModeFor(bool newPacket, int type, long long intervalMs, int current)
{
    if (newPacket)
        return 1;
    if (intervalMs <= 0)
        return current;
    switch (type) {
    case 8:
    case 12:
    case 14: return intervalMs >= 750 ? 3 : intervalMs >= 500 ? 2 : 1;
    case 9: return intervalMs >= 10000 ? 3 : 2;
    case 10:
    case 15: return intervalMs >= 10000 ? 3 : intervalMs >= 3000 ? 2 : 1;
    default: return current;
    }
}

void CRealTimeToolDlg::SetGraphMode(bool newPacket, int type, long long intervalMs)
{
    const int mode = GraphModeFor(newPacket, type, intervalMs, m_nGraphMode);
    if (mode == m_nGraphMode)
        return;
    m_nGraphMode = mode;
    if (m_pGraph)
        m_pGraph->SetEntriesPerSlot(mode);
}

void CRealTimeToolDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    m_pBank->show();
    // The counterpart of hideEvent: a graph that was not paused, as at the first showing, is left
    // alone.
    if (m_pGraph && m_pGraph->IsPaused()) {
        m_pGraph->Resume();
        m_pGraph->Restart();
    }
}

// Carries out a rebuild that was asked for earlier. If there is no current run yet the request
// stays open and the next paint tries again.
void CRealTimeToolDlg::RebuildPendingLoggerList()
{
    if (!m_bRebuildPending)
        return;
    IAppServices* services = GetAppServices();
    if (const CVekfile* run = services != nullptr ? services->GetCurrentVekfile() : nullptr) {
        // Cleared before the rebuild, which can ask for a repaint through SetProbeCount; the flag
        // left set would start another rebuild from that paint.
        m_bRebuildPending = 0;
        RebuildLoggerList(run);
    }
}

bool CRealTimeToolDlg::event(QEvent* event)
{
    // The window's next paint rebuilds the lines asked for just before it
    // paints, so that the displays the rebuild resets paint with it.
    if (event->type() == QEvent::UpdateRequest)
        RebuildPendingLoggerList();
    return CDialog::event(event);
}

void CRealTimeToolDlg::paintEvent(QPaintEvent* event)
{
    // For paints that arrive without an UpdateRequest, such as a direct repaint(). After the
    // rebuild in event() the flag is clear and this does nothing.
    RebuildPendingLoggerList();
    CDialog::paintEvent(event);
}

void CRealTimeToolDlg::hideEvent(QHideEvent* event)
{
    if (m_pGraph)
        m_pGraph->Pause();
    CDialog::hideEvent(event);
}

void CRealTimeToolDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A service gesture: Shift and a double click in the top left corner
    // restarts the reception graph.
    const QPoint at = event->pos();
    if ((event->modifiers() & Qt::ShiftModifier) && at.x() >= 1 && at.x() <= 14 && at.y() >= 1 && at.y() <= 14 &&
        m_pGraph) {
        m_pGraph->setUpdatesEnabled(false);
        m_pGraph->Stop();
        m_pGraph->Start();
        m_pGraph->setUpdatesEnabled(true);
        return;
    }
    CDialog::mouseDoubleClickEvent(event);
}

// Replaces all LEDs of the bank by count new ones, labelled from the selected logger's record, so
// m_nSelectedLogger must be set beforehand. A count of 0 leaves the bank empty.
void CRealTimeToolDlg::RebuildProbeLeds(int count)
{
    m_pBank->hide();
    m_pBank->RemoveAllControls();
    const SRealTimeToolInfo* info = SelectedRecord();
    CProbeColors colours;
    for (int p = 0; p < count; ++p) {
        auto* led = new CRealTimeLedEnhancedControl(m_pBank);
        led->resize(m_pBank->GetItemWidth(), m_pBank->GetItemHeight());
        // The probe's own number if the record has one, else its place counted from 1. With
        // recorded numbers 9 and 10, the first LED reads #9 and a third one #3.
        const int number = info && p < static_cast<int>(info->probeNumbers.size())
                               ? info->probeNumbers[static_cast<std::size_t>(p)]
                               : p + 1;
        char label[16];
        std::snprintf(label, sizeof label, "#%d", number);
        led->SetLabel(CString(label));
        // Colours are indexed from 0, probe numbers from 1: probe #9 has colour 8.
        led->SetLabelColour(colours.GetProbeColour(number - 1, -1));
        led->SetLabelFont(m_pBoldFont.get());
        led->hide();
        m_pBank->AddControl(led);
    }
    // Once after the loop, when all LEDs are in the bank; they were added hidden.
    m_pBank->UpdateVisibleCount();
    m_pBank->show();
}

// Gives the battery text and, through value, the length of its bar. Variant 15 has a fixed text
// whatever the level. A level of 40 gives "40 %" and 40; negative levels are codes, -2 to -4 for
// charging, and leave value at 100. A code not listed here reads "100 %".
CString CRealTimeToolDlg::BatteryText(int level, int variant, double& value)
{
    using namespace real_time_tool;
    value = 100;
    if (variant == 15)
        return Text(kTextBatteryVariant15);
    if (level >= 0) {
        value = level;
        return Percent(level);
    }
    if (level == -5)
        return Text(kTextBatteryLow);
    if (level >= -4 && level <= -2)
        return Text(kTextBatteryCharging);
    return CString("100 %");
}

// The share of missed packets, cut to a whole number and kept between 1 and 100 once anything was
// missed, so that a small loss does not read as none. 1 of 500 is 0.2 and becomes 1, 3 of 40 is
// 7.5 and becomes 7, 130 of 100 becomes 100. Nothing expected yet also gives 1, which avoids the
// division by zero.
int CRealTimeToolDlg::MissedPercent(long missed, long expected)
{
    if (missed <= 0)
        return 0;
    if (expected == 0)
        return 1;
    const long percent = static_cast<long>(static_cast<double>(missed) / static_cast<double>(expected) * 100.0);
    return static_cast<int>(std::min(100L, std::max(1L, percent)));
}

// Turns a channel mask into the channel of each reading, from the lowest bit up: mask binary 1011
// with 3 readings gives 0, 1, 3. If the mask has fewer bits set below kMaxProbes than there are
// readings, the list is shorter and the readings left over have no channel.
std::vector<int> CRealTimeToolDlg::MaskPositions(std::uint64_t mask, int readings)
{
    std::vector<int> positions;
    int p = -1;
    for (int i = 0; i < readings; ++i) {
        // The bound is tested before the shift, so no bit past kMaxProbes is looked at.
        do
            ++p;
        while (p < kMaxProbes && !((mask >> p) & 1));
        if (p >= kMaxProbes)
            break;
        positions.push_back(p);
    }
    return positions;
}

// Fits the temperature bar to the logger: 70 / 60 / 50 degrees for maximum, alarm and warning by
// default, 85 / 75 / 65 for type 10 and for type 15 unless its variant is 15, 115 / 100 / 80 for
// type 9 and for type 15 with variant 15.
void CRealTimeToolDlg::SetInternalTemperatureLimits(int type, int variant)
{
    double maximum = 70, alarm = 60, warning = 50;
    if (type == 10 || (type == 15 && variant != 15)) {
        maximum = 85;
        alarm = 75;
        warning = 65;
    } else if (type == 9 || (type == 15 && variant == 15)) {
        maximum = 115;
        alarm = 100;
        warning = 80;
    }
    // A limit other than 0 replaces the end of the scale, not the alarm and warning levels.
    if (m_dTemperatureLimit != 0)
        maximum = m_dTemperatureLimit;
    // This runs with each good status, so the bar's setters are called only for values that
    // differ.
    if (m_pTemperature->GetMaximum() != maximum)
        m_pTemperature->SetMaximum(maximum);
    if (m_pTemperature->GetAlarmLevel() != alarm)
        m_pTemperature->SetAlarmLevel(alarm);
    if (m_pTemperature->GetWarningLevel() != warning)
        m_pTemperature->SetWarningLevel(warning);
}

// Brings the window up to date with a packet's status. Returns 0 if the run's logger is unknown,
// not selected or the window is hidden, else 1, also when there was no status to show.
int CRealTimeToolDlg::UpdateTelemetryStatus(const CVekfile* run, CTelemetryStatus* status)
{
    using namespace real_time_tool;
    const SRealTimeToolInfo* info = FindRecord(run);
    if (!info || !IsSelected(run))
        return 0;
    const long long interval = info->intervalMs;
    if (!isVisible()) {
        // A pending reset of the statistics is carried out even while the window is hidden, so
        // that it does not wait until the next showing and wipe the counts gathered up to then.
        if (m_bResetRequested && status) {
            status->ResetPacketCounts();
            m_bResetRequested = 0;
        }
        return 0;
    }
    if (!status || !m_pUnits)
        return 1;
    // Bit 1 of the display flags says the status part (battery, memory,
    // temperature) is current, bit 0 that the packet carries readings.
    const bool hasStatus = status->GetDisplayBit1() != 0;
    const bool hasReadings = status->GetDisplayBit0() != 0;
    const int state = status->GetPacketState();
    const int type = status->Track().loggerType;
    // The logger's variant is the condition code its frames carry.
    const int variant = status->GetCondition();
    // Covers a graph that was stopped, or that had no interval when it was set up.
    if (m_pGraph && !m_pGraph->IsRunning() && interval > 0)
        m_pGraph->Start();
    ShowTypeLabels(type == 9 || type == 2 || variant == 15);
    // A faulty packet or one without a current status part leaves the last good values in the
    // displays.
    if (hasStatus && state == 0) {
        SetInternalTemperatureLimits(type, variant);
        double value = 0;
        const CString battery = BatteryText(status->GetBatteryLevel(), variant, value);
        m_pBattery->SetValue(battery, value);
        const int memory = std::max(status->GetMemoryUsed(), 0);
        m_pMemory->SetValue(Percent(memory), memory);
        const double celsius = status->GetInternalTemperature().GetCelsius();
        m_pTemperature->SetValue(CString((m_pUnits->FormatDegreesC(celsius) + " " +
                                          m_pUnits->GetTemperatureUnitText()).c_str()),
                                 celsius);
        m_pSequence->SetText(CString(std::to_string(status->GetSequenceId()).c_str()));
        m_bStatusInvalid = 0;
    } else {
        // Makes AddReadings refuse readings until a later packet brings a good status again.
        m_bStatusInvalid = 1;
    }
    if (state == 0 && hasReadings) {
        ++m_nBeepCounter;
        if (m_pBeep->isChecked() && isVisible()) {
            // At most about one beep in two seconds. From 2000 ms on each good packet beeps; below
            // that every (2000 / interval)th does, so at 500 ms every 4th and at 750 ms every 2nd,
            // the division being a whole-number one. An interval of 0 gives no beep, and the test
            // for it also guards the division.
            if (interval >= 2000) {
                Beep(1000, 50);
            } else if (interval > 0 && m_nBeepCounter >= 2000 / interval) {
                Beep(1000, 50);
                m_nBeepCounter = 0;
            }
        }
    }
    const long expected = std::max(0L, status->GetExpectedPackets() - 1);
    if (m_bResetRequested) {
        status->ResetPacketCounts();
        m_bResetRequested = 0;
    }
    const long missed = status->GetMissedPackets();
    char text[128];
    // The string table's text is the format itself. It has to take three ints in this order
    // (missed, expected, percent), as in Reset, which is why the long counts are cast. A text past
    // 127 characters is cut off.
    std::snprintf(text, sizeof text, LoadStringText(kTextStatistics).c_str(), static_cast<int>(missed),
                  static_cast<int>(expected), MissedPercent(missed, expected));
    m_pStatistics->setText(kalvix::ui::ToQString(CString(text)));
    // A packet with status only is finished here; graph and list take packets that carry readings.
    if (!hasReadings)
        return 1;
    if (m_pGraph) {
        SBarEntry point;
        point.time = status->GetLastPacketTime();
        point.number = static_cast<std::int32_t>(status->GetSequenceId());
        // Faulty packets are drawn too, as a kind of their own, so that bad reception shows in the
        // graph and not as a gap.
        point.kind = state == 0 ? SBarEntry::kReceived : SBarEntry::kFaulty;
        if (m_pGraph->AddReading(point))
            ++m_nGraphPoints;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A repeated packet leaves the mode to the logger's type and interval.
    const int origin = status->GetPacketOrigin();
    SetGraphMode(origin == CTelemetryStatus::kOriginReceived || origin == 3, type, interval);
    if (!m_bListPaused)
        AddPacketRow(status->GetSequenceId(), status->GetInternalTemperature().GetCelsius(), status->GetStatusWord(),
                     status->GetRunIndex(), status->Track().readingCount, state);
    return 1;
}

// Writes one packet into the next free row, or drops the oldest row when the list is full. State 0
// is a good packet, 2 an error of sequence; any other state is reported as a checksum error.
void CRealTimeToolDlg::AddPacketRow(long sequence, double celsius, unsigned statusWord, int run, long readings,
                                    int state)
{
    using namespace real_time_tool;
    if (!m_pPacketList->isVisible())
        return;
    // Packet kPacketRows + 1 and those after it remove row 1 and add an empty row at the end, so
    // the grid keeps its row count and the newest packet stands last. The counter is put back to
    // kPacketRows to match.
    if (++m_nPacketRows > kPacketRows) {
        m_pPacketList->RemoveRows(1, 1);
        m_pPacketList->InsertRows(kPacketRows, 1);
        m_nPacketRows = kPacketRows;
    }
    const ROWCOL row = static_cast<ROWCOL>(m_nPacketRows);
    char word[16];
    std::snprintf(word, sizeof word, "0x%04x", statusWord);
    const CString values[] = {
        CString(std::to_string(sequence).c_str()),
        CString(m_pUnits ? m_pUnits->FormatDegreesC(celsius).c_str() : std::to_string(celsius).c_str()),
        CString(word),
        CString(std::to_string(run).c_str()),
        CString(std::to_string(readings).c_str()),
        Text(state == 0 ? kTextStateOk : state == 2 ? kTextStateSequence : kTextStateChecksum),
    };
    for (int c = 0; c < 6; ++c)
        m_pPacketList->SetValueRange(CGXRange(row, static_cast<ROWCOL>(c + 1)), values[c]);
    // Set for good packets as well, since the row may still be red from before ResetPacketList
    // cleared its text.
    m_pPacketList->SetStyleRange(CGXRange(row, 1, row, 6),
                                 CGXStyle().SetTextColor(state != 0 ? RGB(255, 0, 0) : RGB(0, 0, 0)));
}

// Pausing stops new rows only. Packets that arrive meanwhile go on into the graph and the
// statistics but are not added to the list afterwards.
void CRealTimeToolDlg::TogglePause()
{
    if (!m_pPause->isVisible())
        return;
    m_bListPaused = !m_bListPaused;
    m_pPause->setText(real_time_tool::QText(m_bListPaused ? real_time_tool::kTextResumeList
                                                           : real_time_tool::kTextPauseList));
}

void CRealTimeToolDlg::RequestStatisticsReset()
{
    // Only a request: the next UpdateTelemetryStatus clears the counts, which the status holds.
    if (m_pReset->isVisible())
        m_bResetRequested = 1;
}

// Shows a packet's readings in the LEDs of their channels. Returns 1 once they were gone through
// and 0 if the packet was passed over: another logger, a hidden window, no readings, or no good
// status from UpdateTelemetryStatus just before.
int CRealTimeToolDlg::AddReadings(const CVekfile* run, const CLoggerDataPacket* packet)
{
    if (!IsSelected(run) || !isVisible() || !packet || !m_pUnits || m_bStatusInvalid ||
        packet->m_Readings.GetReadingCount() == 0)
        return 0;
    const int count = packet->m_Readings.GetReadingCount();
    const bool masked = packet->m_Header.GetReadingLayout() == CPacketHeader::kLayoutParallel;
    std::uint64_t mask = 0;
    // In the parallel layout the first entry's two 32-bit halves form one mask of the channels
    // present. Without an entry the mask stays 0, no channel is found and no LED changes.
    if (masked && !packet->m_Header.m_ParallelData.empty()) {
        const _SParallelDataMask& entry = packet->m_Header.m_ParallelData.front();
        mask = static_cast<std::uint64_t>(entry.m_dwMaskHigh) << 32 | entry.m_dwMaskLow;
    }
    std::vector<int> positions;
    if (masked)
        positions = MaskPositions(mask, count);
    else
        for (int i = 0; i < count; ++i)
            positions.push_back(i);
    // The humidity probe (the run's last) is computed from the probe before
    // it and the run's reference probe, read from the same packet.
    int reference1Number = -1, reference2Number = -1;
    if (run && run->GetProbeCount() >= 2) {
        const CProbeResult* last = run->GetProbeResult(run->GetProbeCount() - 1);
        if (last && last->GetMeasurementType() == 3) {
            reference1Number = run->GetProbeResult(run->GetProbeCount() - 2)->GetProbeNumber();
            reference2Number = run->GetHumidityCompanionProbe();
        }
    }
    // Start as not set for each packet, so a humidity value is not computed from a reference left
    // over from an earlier one.
    double reference1 = real_time_tool::kNotSet, reference2 = real_time_tool::kNotSet;
    // A logger of a set whose probes are numbered on from the loggers before
    // it: its channel p is the probe numbered after theirs.
    const int base = run ? run->GetProbeNumberBase() : 0;
    // i counts the readings packed in the packet, p is the channel. LEDs go by p, probes of the
    // run by number: with a base of 8, channel 2 is probe 11 but still the third LED.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        double value = 0;
        packet->m_Readings.GetReading(static_cast<int>(i), &value);
        const int p = positions[i];
        const int number = base + p + 1;
        // A channel the run has no probe for has no measurement type and
        // leaves its LED as it was.
        const int type = run ? run->GetProbeMeasurementType(run->FindProbeIndex(number)) : 0;
        // Noted before the reading is shown. The humidity probe is the run's last, so references
        // on lower channels of the same packet are known when the loop reaches it.
        if (number == reference1Number)
            reference1 = value;
        if (number == reference2Number)
            reference2 = value;
        ShowProbeReading(value, type, p, reference1, reference2);
    }
    return 1;
}

// Writes one reading into the LED at the given position, in the form its measurement type asks
// for. Positions without an LED and types not listed leave everything as it was.
void CRealTimeToolDlg::ShowProbeReading(double value, int type, int position, double reference1, double reference2)
{
    CRealTimeLedEnhancedControl* led = m_pBank->GetControl(position);
    if (!led)
        return;
    std::string text;
    // A special value has a text in place of a number; the LED then gets the text alone and no
    // value.
    if (m_pUnits->GetSpecialValueText(value, text)) {
        led->SetText(CString(text.c_str()));
        return;
    }
    double shown = value;
    switch (type) {
    case 0: text = m_pUnits->FormatTemperature(value); break;
    case 3:
        text = m_pUnits->FormatHumidity(value, reference1, false, 0, reference2, false, 0);
        // For humidity the reading is not what is displayed, so the number for the LED is taken
        // back out of the computed text. If that text is no number, the raw reading is used. The
        // other types hand on the raw reading.
        if (!m_pUnits->ParseDouble(text, shown))
            shown = value;
        break;
    case 5: text = m_pUnits->FormatVoltage(value); break;
    case 6: text = m_pUnits->FormatCurrent(value); break;
    default: return;
    }
    led->SetValue(CString(text.c_str()), shown);
}
