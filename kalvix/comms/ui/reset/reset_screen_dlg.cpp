/*
 * Programs the next run of a connected logger from a dialog: interval, logging mode, probes, start
 * and stop conditions and, where an event list exists, several trigger events. The constructor
 * takes limits and attributes from the logger, OnInitDialog builds the controls, the Load methods
 * fill them and the Store methods write the reset parameters back. Interval, mode, probe count and
 * shown event limit one another, so a change to one of them passes through the limits,
 * UpdateRunDuration and ShowSampleInterval. The shown event lives in the controls until
 * StoreCurrentEvent copies it to m_events. Status reports drive the battery and temperature
 * displays, and BeginClose waits for a running poll.
 */
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/probe_type_picture.h"
#include "kalvix/comms/ui/logger_details_grids.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "grid/grid.h"
#include "kalvix/comms/ui/reset/meter_inputs_manager.h"
#include "kalvix/comms/ui/reset/reset_screen_texts.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/controls/ui/buttons/button_list_ctrl.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "platform/ui/gdi_objects.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/comms/ui/reset/probe_button_choice.h"
#include "kalvix/logger/reset_trigger_rules.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Posted to the screen itself with the radio module's warning.
constexpr const char* kShowTelemetryWarningMessage = "Comms Utility: Show Telemetry Warning";
// The warnings of reading the radio module.
constexpr WPARAM kRadioModuleUnreadableText = 2851;
// This id and the one above also select the built-in English sentences in OnShowTelemetryWarning,
// used when the text table gives nothing for them.
constexpr WPARAM kRadioPlanMismatchText = 5464;

// Keeps a control beside another shown, hidden, enabled and disabled with it
// (the screens of the families hide or disable the levels they do not use).
class CFollowLeader : public QObject
{
public:
    // The filter is a child of the follower and is destroyed with it. The leader is a bare
    // pointer, read whenever a watched event arrives, so it has to live as long as the follower
    // can still be shown.
    CFollowLeader(QWidget* follower, QWidget* leader) : QObject(follower), m_follower(follower), m_leader(leader)
    {
        // The follower is watched as well as the leader, because it can be shown without the
        // leader changing, for instance together with its parent. Its own show event then puts it
        // back to the leader's state.
        follower->installEventFilter(this);
        leader->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // setEnabled and setHidden below raise events on the follower that come straight back into
        // this filter. The flag stops that recursion; of the follower's own events just the show
        // event is acted on.
        if (!m_syncing && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange) &&
            (watched == m_leader || (watched == m_follower && type == QEvent::Show))) {
            m_syncing = true;
            m_follower->setEnabled(m_leader->isEnabled());
            // isHidden tells whether the leader itself was hidden. isVisible would also be false
            // while the whole dialog is still off screen, and the follower would then be hidden
            // for good when the dialog opens.
            m_follower->setHidden(m_leader->isHidden());
            m_syncing = false;
        }
        // False passes the event on, so the watched widgets still handle their show, hide and
        // enable events themselves.
        return false;
    }

private:
    QWidget* m_follower;
    QWidget* m_leader;
    bool m_syncing = false;
};

void FollowVisibilityAndEnabling(QWidget* follower, QWidget* leader)
{
    if (follower != nullptr && leader != nullptr) {
        new CFollowLeader(follower, leader);
        // No event reports the state the leader already has, so the enabling is copied once here.
        // The visibility is taken over at the follower's first show event.
        follower->setEnabled(leader->isEnabled());
    }
}

constexpr UINT kResetScreenPastStart = 1089;
constexpr UINT kResetScreenIntervalRange = 39876;
// The tip of a run's list of events.
constexpr UINT kResetEventListTip = 33220;
// The width of the event list's buttons, a number of pixels in a text of the
// language pack.
constexpr UINT kResetEventButtonWidthText = 1871;
constexpr UINT kResetScreenHotData = 39864;
constexpr UINT kResetScreenPassFailSet = 1632;
constexpr UINT kResetScreenPassFailNone = 1633;
constexpr UINT kResetScreenPassFailSetupButton = 5236;
constexpr UINT kResetScreenBatteryLow = 1979;
constexpr UINT kResetScreenColon = 1547;
constexpr UINT kResetScreenBatteryCaption = 1984;
constexpr UINT kResetScreenCharging = 2454;
constexpr UINT kResetScreenBatteryNote = 39871;
constexpr UINT kResetScreenBatteryNotePicture = 1579;
constexpr UINT kResetScreenMode3Picture = 3446;
// The pixels the note on a fast event has beyond its text's height.
constexpr int kResetModeMinimumNoteSpare = 7;
constexpr UINT kResetScreenMeterCaption = 1746;
constexpr int kResetScreenBatteryFlashMs = 500;
constexpr UINT kResetScreenPassFailSetPicture = 3375;
constexpr UINT kResetTelemetrySettingsText = 42122;
constexpr UINT kResetScreenPassFailNonePicture = 3374;
constexpr UINT kResetScreenNoBatteryPack = 2005;
constexpr int kResetScreenUnknownMemoryCapacity = 57336;
constexpr UINT kResetStartAtCaption = 98;
constexpr UINT kResetTimeHintCaption = 99;
constexpr UINT kResetStartRiseCaption = 1116;
constexpr UINT kResetStartFallCaption = 1117;
constexpr UINT kResetRecordNowCaption = 2000;
constexpr UINT kResetScreenOverTemperature = 717;
constexpr UINT kResetScreenBatteryPercent = 144;
constexpr UINT kResetScreenChargeBattery = 1991;
constexpr UINT kResetScreenReadingLogger = 2825;
constexpr UINT kResetScreenBatteryStates = 302; // 302 to 305: charge codes -2 to -5
constexpr UINT kResetScreenBatteryPicture = 3438;
constexpr int kResetScreenBatteryBarWidth = 80;
constexpr int kResetScreenBatteryBarHeight = 16;
constexpr UINT kResetScreenDurationText = 307;
// The note on a first event that records faster than the radio sends (it
// is programmed at the radio's least), and its picture.
constexpr UINT kResetScreenModeMinimumNote = 39865;
constexpr UINT kResetScreenModeMinimumPicture = 1579;
constexpr UINT kResetScreenLoggerTemperatureText = 1447;
constexpr UINT kResetScreenDurationUnit = 1099;
constexpr UINT kResetScreenProbeCaption = 433;
constexpr int kResetScreenProbeButtonSize = 25;
// What the simulated logger's empty status is shown as.
constexpr int kSimulatedLoggerBattery = 73;
constexpr double kSimulatedLoggerTemperature = 25.0;
// Probe button k, counted from 0, gets the object name 10000 + k: the button of probe 1 is named
// 10000 and that of probe 5 is named 10004.
constexpr int kResetScreenFirstProbeCommand = 10000;
// The measurement type whose probe takes two consecutive channels of the profile but only one
// button; StoreProbeProfile uses it to keep channels and buttons in step.
constexpr int kResetScreenHumidity = 3;
// One hour in milliseconds, 60 * 60 * 1000. A recording time of this length or more is shown as
// hours and minutes.
constexpr long long kResetScreenHour = 3600000;

// The start radios and the trigger type each stands for.
struct SResetStartRadio
{
    int id;
    // The number the trigger conditions store: 0 at once, 1 on a rise, 2 on a fall, 3 at a date
    // and time, 4 by hand, 5 from the external input, 6 after a delay or run time, 7 on a combined
    // condition.
    int type;
};
// The order of the entries is the order of the rows, and BuildControls reads the caption of row i
// from entry i of its own text table. An entry added or moved here needs the same change in
// kStartTexts.
constexpr SResetStartRadio kResetStartRadios[] = {{IDC_RESET_START_NOW, 0},      {IDC_RESET_START_MANUAL, 4},
                                                  {IDC_RESET_START_AT, 3},       {IDC_RESET_START_RISE, 1},
                                                  {IDC_RESET_START_FALL, 2},     {IDC_RESET_START_DELAY, 6},
                                                  {IDC_RESET_START_COMBINED, 7}, {IDC_RESET_START_EXTERNAL, 5}};
// Tied by position to kStopTexts in BuildControls, which also passes the number of entries as a
// literal 5. A new stop needs all three changed together.
constexpr SResetStartRadio kResetStopRadios[] = {{IDC_RESET_STOP_MANUAL, 4}, {IDC_RESET_STOP_AT, 3},
                                                 {IDC_RESET_STOP_RISE, 1},   {IDC_RESET_STOP_FALL, 2},
                                                 {IDC_RESET_STOP_AFTER, 6}};

// The unit of intervals, delays and run times typed in seconds.
constexpr const char* kResetSecondsUnit = "s";

// One formatter serves both for writing and for reading the fields, so that a text the screen
// wrote is read back with the same unit and decimal separator.
const CUnitsFormatter& ResetScreenUnits()
{
    return CUnitsExchange::Formatter();
}

// The height of the over-temperature warning's font: the texts' own (the
// Quorlin screen has one of its own), 20 without one, 10 outside 8 to 30.
int OverTemperatureFontHeight(UINT templateId)
{
    constexpr UINT kQuorlinTemplate = 3041;
    constexpr UINT kQuorlinHeightText = 1872;
    constexpr UINT kHeightText = 719;
    const CString text = LoadCommsUiText(templateId == kQuorlinTemplate ? kQuorlinHeightText : kHeightText);
    // Without a text the height is 20. A text of 24 gives 24, while 72 lies outside 8 to 30 and
    // gives 10, as does a text that is no number.
    int height = 20;
    if (!text.IsEmpty()) {
        long long value = 0;
        // The clamp comes before the narrowing to int, so that a very large number cannot wrap
        // round into the accepted range. Both of its ends, -1 and 1000, lie outside 8 to 30 and so
        // end as 10.
        height = kalvix::ui::ParseIntText(text, value) ? static_cast<int>(std::clamp<long long>(value, -1, 1000)) : 10;
    }
    return height < 8 || height > 30 ? 10 : height;
}

// A horizontal etched line, as runs on from a caption to the edge.
QFrame* EtchedLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

QString ResetScreenText(UINT id)
{
    return kalvix::ui::ToQString(LoadCommsUiText(id));
}

// Appends the interval row and wires its callbacks: leave when editing is finished, typed on each
// change by the user, spin with +1 or -1 for an arrow. The box, the arrows and the unit are
// registered under their ids, since the screens later reach them only through GetDlgItem.
void AddResetIntervalRow(CDialog& dialog, QBoxLayout* layout, std::function<void()> leave,
                         std::function<void()> typed, std::function<void(int)> spin)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(ResetScreenText(IDS_RESET_SAMPLE_INTERVAL), &dialog);
    row->addWidget(label);
    auto* interval = new QLineEdit(&dialog);
    // Alt+I goes to the box.
    label->setBuddy(interval);
    dialog.AddControl(interval, IDC_RESET_INTERVAL);
    row->addWidget(interval);
    auto* arrows = new QWidget(&dialog);
    dialog.AddControl(arrows, IDC_RESET_INTERVAL_SPIN);
    auto* arrowLayout = new QVBoxLayout(arrows);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    arrowLayout->setSpacing(0);
    auto* up = new QToolButton(arrows);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(arrows);
    down->setArrowType(Qt::DownArrow);
    arrowLayout->addWidget(up);
    arrowLayout->addWidget(down);
    row->addWidget(arrows);
    auto* unit = new QLabel(QString::fromLatin1(kResetSecondsUnit), &dialog);
    dialog.AddControl(unit, IDC_RESET_INTERVAL_UNIT);
    row->addWidget(unit);
    layout->addLayout(row);
    // The callback is copied into both arrow handlers, which is why it is not moved into the first
    // of them.
    QObject::connect(up, &QToolButton::clicked, &dialog, [spin] { spin(+1); });
    QObject::connect(down, &QToolButton::clicked, &dialog, [spin] { spin(-1); });
    QObject::connect(interval, &QLineEdit::editingFinished, &dialog, std::move(leave));
    // textEdited reports changes made by the user and not those made with setText, so an interval
    // the program writes into the box does not come back as typed.
    QObject::connect(interval, &QLineEdit::textEdited, &dialog, [typed] { typed(); });
}

void AddResetOkCancelRow(CDialog& dialog, QBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(ResetScreenText(IDS_RESET_OK), &dialog);
    auto* cancel = new QPushButton(ResetScreenText(IDS_RESET_CANCEL), &dialog);
    auto* help = new QPushButton(ResetScreenText(IDS_RESET_HELP), &dialog);
    dialog.AddControl(ok, IDOK);
    dialog.AddControl(cancel, IDCANCEL);
    dialog.AddControl(help, IDC_RESET_HELP);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // This row is added after everything else and has to stay the last item of the layout.
    // BuildControls looks it up there to put the logger temperature in it, and later additions
    // insert themselves at count() - 1 to stand just above it.
    layout->addLayout(buttons);
    CDialog* target = &dialog;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [target] { target->OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [target] { target->OnCancel(); });
    // The topic of the screen's own template, from the Help button or F1.
    const auto showHelp = [target] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(target->GetTemplateId());
    };
    QObject::connect(help, &QPushButton::clicked, &dialog, showHelp);
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &dialog), &QShortcut::activated, &dialog, showHelp);
}

// Writes seconds with the fewest decimals that still show every millisecond: 30000 becomes 30, 500
// becomes 0.5, 50 becomes 0.05 and 1234 becomes 1.234.
CString FormatResetInterval(long long milliseconds)
{
    char text[40];
    // The tests go from the coarsest step to the finest. A whole second also divides by 100 and by
    // 10, so in another order 2000 would be shown as 2.0 or 2.00.
    if (milliseconds % 1000 == 0)
        std::snprintf(text, sizeof text, "%lld", milliseconds / 1000);
    else if (milliseconds % 100 == 0)
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(milliseconds) / 1000.0);
    else if (milliseconds % 10 == 0)
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(milliseconds) / 1000.0);
    else
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(milliseconds) / 1000.0);
    return CString(text);
}

// Types with fewer than two fraction digits show plain seconds, the others the formatter's
// duration form. ResetIntervalUnitText switches at the same limit; if the two differed, the number
// would stand beside the wrong unit.
CString FormatResetIntervalForType(long long milliseconds, int fractionDigits)
{
    if (fractionDigits < 2)
        return FormatResetInterval(milliseconds);
    return CString(ResetScreenUnits().FormatDurationEx(1, milliseconds, fractionDigits).c_str());
}

CString ResetIntervalUnitText(int fractionDigits)
{
    if (fractionDigits < 2)
        return CString(kResetSecondsUnit);
    return CString(ResetScreenUnits().GetSpeedTimeUnitText(2, false).c_str());
}

// Writes milliseconds only when the whole text was accepted. Callers rely on this:
// ReadIntervalEdit sets the present interval beforehand and keeps it when the text cannot be read.
bool ParseResetInterval(const CString& text, long long& milliseconds)
{
    // Seconds ("0.5", "30"), or hours:minutes:seconds and minutes:seconds
    // ("0:01:30", "1:30"), the seconds with decimals. The whole text must
    // be read: a text that only starts with a number is no time.
    std::string_view rest(text.str());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    if (rest.empty())
        return false;
    const char decimal = ResetScreenUnits().GetDecimalSeparator();
    std::vector<std::string_view> fields;
    // Without a further colon find gives npos, substr then takes the whole rest and the loop ends.
    // A colon at the end leaves an empty last field, so "1:" gives "1" and "", and the digit test
    // below refuses it.
    for (std::size_t colon = rest.find(':'); ; colon = rest.find(':')) {
        fields.push_back(rest.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    if (fields.size() > 3)
        return false;
    double total = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        const bool last = i + 1 == fields.size();
        int digits = 0;
        int points = 0;
        // Only digits pass, and in the last field a decimal point or the formatter's own
        // separator. Signs, exponents and blanks inside the text are refused here, so no field can
        // be negative.
        for (char c : field) {
            if (c >= '0' && c <= '9')
                ++digits;
            else if (last && (c == decimal || c == '.'))
                ++points;
            else
                return false;
        }
        // One digit is enough, so ".5" and "5." pass this test while "." and an empty field do
        // not.
        if (digits == 0 || points > 1)
            return false;
        std::string number(field);
        // Either separator may be typed; ParseDouble is given the formatter's own one in both
        // cases.
        std::replace(number.begin(), number.end(), '.', decimal);
        double value = 0;
        if (!ResetScreenUnits().ParseDouble(number, value))
            return false;
        // Minutes and seconds after a field before them stay under 60.
        if (i > 0 && value >= 60)
            return false;
        // Each further field multiplies what stands before it by 60. For 1:02:03 the total goes 1,
        // 62, 3723 seconds.
        total = total * 60 + value;
    }
    // The limit is about 115 days. It is tested in seconds before the conversion; at the limit the
    // result is 10,000,000,000 milliseconds, which already needs the 64-bit type.
    if (total > 1.0e7)
        return false;
    // Rounded rather than cut, because a value such as 0.05 has no exact double and could
    // otherwise lose a millisecond. Below half a millisecond the result is 0: 0.0004 seconds gives
    // 0, and it is left to the caller's range check to refuse it.
    milliseconds = std::llround(total * 1000.0);
    return true;
}

CResetScreenDlg::CResetScreenDlg(UINT templateId, QWidget* parent, ICommsLink* comms)
    : CDialog(templateId, parent), m_pComms(comms)
{
    // Without a link or a logger object the block below is skipped. That is why the Load and Store
    // methods test m_pResetParameters before they use it.
    CLogger* logger = comms ? comms->GetLoggerObject() : nullptr;
    const CGlobalOptions* options = GetProgramOptions();
    if (logger) {
        // This points into the logger object, so the Store methods change the logger's own
        // parameters and not a copy. The trigger profile and the attributes below are copied.
        m_pResetParameters = logger->GetResetParameters();
        m_nProbes = m_pResetParameters->GetProbeProfile()->GetProbeCount();
        m_triggerProfile = *m_pResetParameters->GetTriggerProfile();
        // Because this is a copy, the memory size filled in below only changes what this screen
        // calculates with; the logger object keeps the attributes as they were reported.
        m_attributes = *logger->GetCapabilities()->GetAttributes();
        m_nLoggerType = m_attributes.GetLoggerType();
        m_nDurationFormat = LoggerIntervalFractionDigits(m_nLoggerType);
        // A logger that gave no memory size is taken to hold 57336
        // readings: the run duration shown is worked out from it.
        if (m_attributes.GetMemoryCapacity() == 0)
            m_attributes.SetMemoryCapacity(kResetScreenUnknownMemoryCapacity);
        const CLoggerCommunicationCapabilities* link = logger->GetCapabilities()->GetCommunicationCapabilities();
        m_bCapRadio = link->GetTelemetrySupported() ? 1 : 0;
        m_bCapMode1 = link->GetCanCommunicate() ? 1 : 0;
        m_bCapMode3 = link->GetSecondTelemetryFlag() ? 1 : 0;
    }
    if (m_nLoggerType == 12 && options)
        m_bExternalTrigger = options->GetUseExternalTrigger();
    const SSampleIntervalRange range =
        GetResetIntervalRange(m_nLoggerType, options ? options->GetOrbix2MinSampleInterval() : 0);
    m_limits.least = range.least;
    m_limits.most = range.most;
    // leastLive holds for modes 1 and 3, leastRadio for mode 2. The radio value set next is only a
    // start where the limits say radioFromModule: SetRadioMinimum then replaces it by one that
    // depends on the number of probes.
    m_limits.leastLive = 500;
    // The 11-series' radio least, unless the options name one.
    m_limits.leastRadio = m_nLoggerType != 9                                        ? 500
                          : options != nullptr && options->GetVTL11MinTelemetryIntervalGiven() ? options->GetVTL11MinTelemetryInterval()
                                                                                        : 3000;
    // Where radio logging begins the radio least binds alone: on the TV
    // loggers, and on the several-events screen from firmware 3.99 on.
    constexpr UINT kSeveralEventsTemplate = 3071;
    constexpr int kRadioAtStartFirmware = 399;
    // Firmware is compared as major * 100 + minor: 3.99 gives 399 and 4.0 gives 400, so both
    // qualify, while 3.98 gives 398 and does not.
    m_bRadioMinimumAtStartOnly =
        templateId == kSeveralEventsTemplate
            ? (m_attributes.GetFirmwareMajor() * 100 + m_attributes.GetFirmwareMinor() >= kRadioAtStartFirmware ? 1 : 0)
            : (IsTVLoggerType(m_nLoggerType) ? 1 : 0);
    // One hour ahead, so that a start time left untouched still lies in the future when
    // ValidateStartDateTime compares it with the clock.
    m_startDateTime = COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 1, 0, 0);
    m_stopDateTime = m_startDateTime;
}

// Hidden while whole: a dialog destroyed on screen would otherwise be hidden
// by its base, and the interval edit's focus-out would call this dialog's
// handlers after its own part is gone.
CResetScreenDlg::~CResetScreenDlg()
{
    hide();
}

// ---- the layout

void CResetScreenDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    // Registers a control under its id and hands it back, so that it can go into a layout in the
    // same expression. The result is a plain QWidget, so code that needs the label or button again
    // keeps a pointer of its own.
    const auto add = [this](QWidget* control, int id) {
        AddControl(control, id);
        return control;
    };
    // Leaving the box reads it, normalises the value and rewrites the text. Typing only takes over
    // values that are allowed as they stand, so a half-typed number is not changed under the
    // user's hands.
    AddResetIntervalRow(*this, layout, [this] { ReadIntervalEdit(); }, [this] { OnIntervalEditChange(); },
                        [this](int delta) { OnIntervalSpin(delta); });

    auto* modes = new QGroupBox(ResetScreenText(IDS_RESET_LOGGING_MODE), this);
    auto* modeLayout = new QVBoxLayout(modes);
    const struct {
        int id;
        UINT text;
        int mode;
    } modeRadios[] = {{IDC_RESET_MODE0, IDS_RESET_MODE0, 0},
                      {IDC_RESET_MODE1, IDS_RESET_MODE1, 1},
                      {IDC_RESET_MODE2, IDS_RESET_MODE2, 2},
                      {IDC_RESET_MODE3, IDS_RESET_MODE3, 3}};
    for (const auto& entry : modeRadios) {
        auto* radio = new QRadioButton(ResetScreenText(entry.text), modes);
        add(radio, entry.id);
        const int mode = entry.mode;
        // clicked comes from the user's click and not from setChecked. Code that changes the mode
        // through Check therefore has to call OnLoggingMode or ApplyLoggingModeLimits itself.
        connect(radio, &QRadioButton::clicked, this, [this, mode] { OnLoggingMode(mode); });
        if (entry.id != IDC_RESET_MODE3) {
            modeLayout->addWidget(radio);
            continue;
        }
        // Live over Bluetooth with its picture beside it, shown and enabled
        // with it.
        auto* row = new QHBoxLayout;
        row->addWidget(radio);
        auto* picture = new QLabel(modes);
        add(picture, IDC_RESET_MODE3_PICTURE);
        if (QImage image; kalvix::ui::LoadBitmapResource(kResetScreenMode3Picture, image))
            picture->setPixmap(QPixmap::fromImage(image));
        FollowVisibilityAndEnabling(picture, radio);
        row->addWidget(picture);
        row->addStretch(1);
        modeLayout->addLayout(row);
    }
    auto* telemetry = new QPushButton(kalvix::ui::ToQString(LoadCommsUiText(kResetTelemetrySettingsText)), modes);
    add(telemetry, IDC_RESET_TELEMETRY_SETTINGS);
    modeLayout->addWidget(telemetry);
    // Stays hidden until SelectLoggingMode finds settings of a radio module to edit.
    telemetry->hide();
    connect(telemetry, &QPushButton::clicked, this, [this] { OnTelemetrySettings(); });
    layout->addWidget(modes);

    auto* probes = new QWidget(this);
    add(probes, IDC_RESET_PROBES);
    probes->setMinimumHeight(kResetScreenProbeButtonSize + 4);
    layout->addWidget(probes);

    // Builds the start and the stop group in the same way: entry i of the table becomes row i, and
    // its trigger type decides which fields stand beside the radio. The start flag picks between
    // the two sets of ids and handlers.
    const auto triggerGroup = [&](UINT title, const SResetStartRadio* radios, int count, bool start) {
        auto* group = new QGroupBox(ResetScreenText(title), this);
        auto* grid = new QGridLayout(group);
        for (int i = 0; i < count; ++i) {
            static constexpr UINT kStartTexts[] = {IDS_RESET_START_NOW,   IDS_RESET_MANUALLY,    IDS_RESET_AT,
                                                   IDS_RESET_RISES_ABOVE, IDS_RESET_FALLS_BELOW, IDS_RESET_AFTER_DELAY,
                                                   IDS_RESET_COMBINED,    IDS_RESET_EXTERNAL};
            static constexpr UINT kStopTexts[] = {IDS_RESET_MANUALLY, IDS_RESET_AT, IDS_RESET_RISES_ABOVE,
                                                  IDS_RESET_FALLS_BELOW, IDS_RESET_AFTER_RUN_TIME};
            auto* radio = new QRadioButton(ResetScreenText(start ? kStartTexts[i] : kStopTexts[i]), group);
            add(radio, radios[i].id);
            grid->addWidget(radio, i, 0);
            // Check does not raise clicked, so the methods that select a start or stop from stored
            // data call the choice handler themselves to enable the fields that belong to it.
            connect(radio, &QRadioButton::clicked, this,
                    [this, start] { start ? OnStartTriggerChoice() : OnStopTriggerChoice(); });
            const int type = radios[i].type;
            const auto edit = [&](int id, int column) {
                auto* field = new QLineEdit(group);
                add(field, id);
                grid->addWidget(field, i, column);
                connect(field, &QLineEdit::textEdited, this, [this] { ShowStopTriggerMessage(); });
            };
            if (type == 3) {
                edit(start ? IDC_RESET_START_DATE : IDC_RESET_STOP_DATE, 1);
                edit(start ? IDC_RESET_START_TIME : IDC_RESET_STOP_TIME, 2);
                auto* hint = new QLabel(group);
                add(hint, start ? IDC_RESET_START_TIME_HINT : IDC_RESET_STOP_TIME_HINT);
                grid->addWidget(hint, i, 3);
                // edit has registered the time field under its id just before, so GetDlgItem finds
                // it here. With the two steps exchanged the leader would be null and the hint
                // would follow nothing.
                FollowVisibilityAndEnabling(hint, GetDlgItem(start ? IDC_RESET_START_TIME : IDC_RESET_STOP_TIME));
            } else if (type == 1 || type == 2) {
                const int levelId = type == 1 ? (start ? IDC_RESET_START_RISE_LEVEL : IDC_RESET_STOP_RISE_LEVEL)
                                              : (start ? IDC_RESET_START_FALL_LEVEL : IDC_RESET_STOP_FALL_LEVEL);
                edit(levelId, 1);
                // Which probe the level is for; shown and enabled with its level.
                auto* probe = new QComboBox(group);
                add(probe, type == 1 ? (start ? IDC_RESET_START_RISE_PROBE : IDC_RESET_STOP_RISE_PROBE)
                                     : (start ? IDC_RESET_START_FALL_PROBE : IDC_RESET_STOP_FALL_PROBE));
                grid->addWidget(probe, i, 2);
                FollowVisibilityAndEnabling(probe, GetDlgItem(levelId));
                // activated reports only a choice made by the user; filling the list in
                // ShowTriggerProbes does not raise it.
                connect(probe, qOverload<int>(&QComboBox::activated), this, [this] { ShowStopTriggerMessage(); });
            } else if (type == 6) {
                edit(start ? IDC_RESET_START_DELAY_TIME : IDC_RESET_STOP_AFTER_TIME, 1);
            } else if (type == 7) {
                auto* setUp = new QPushButton(ResetScreenText(IDS_RESET_SET_UP), group);
                add(setUp, IDC_RESET_COMBINED_SETUP);
                grid->addWidget(setUp, i, 1);
                connect(setUp, &QPushButton::clicked, this, [this] { OnCombinedTriggerSetup(); });
            }
        }
        layout->addWidget(group);
        return group;
    };
    triggerGroup(IDS_RESET_START_GROUP, kResetStartRadios, static_cast<int>(std::size(kResetStartRadios)), true);
    // The starts of a later event belong to the screens that edit events;
    // the external input to the installations that wire one.
    for (const int id : {IDC_RESET_START_DELAY, IDC_RESET_START_DELAY_TIME, IDC_RESET_START_COMBINED,
                         IDC_RESET_COMBINED_SETUP})
        ShowControl(id, false);
    ShowControl(IDC_RESET_START_EXTERNAL, m_bExternalTrigger != 0);
    QGroupBox* stop = triggerGroup(IDS_RESET_STOP_GROUP, kResetStopRadios, 5, false);
    // Only the box is hidden; the radios inside exist and do not count as hidden themselves. Code
    // that reads the stop condition therefore tests m_bStopTrigger and not only the radios.
    stop->setVisible(m_bStopTrigger != 0);
    auto* warning = new QLabel(ResetScreenText(IDS_RESET_STOP_AT_START), this);
    warning->setStyleSheet(QStringLiteral("color: red; background: white"));
    warning->hide();
    add(warning, IDC_RESET_STOP_WARNING);
    layout->addWidget(warning);

    auto* durationText = new QLabel(this);
    add(durationText, IDC_RESET_DURATION_TEXT);
    layout->addWidget(durationText);
    auto* durationRow = new QHBoxLayout;
    m_pDuration = new CDigitalLedStatic(this);
    add(m_pDuration, IDC_RESET_DURATION);
    // Green segments on black, as on every screen that shows a duration.
    m_pDuration->SetBackgroundColour(RGB(0, 0, 0));
    m_pDuration->SetSegmentColours(kDigitalLedUnlitColour, kDigitalLedLitColour);
    m_pDuration->setMinimumSize(140, 28);
    durationRow->addWidget(m_pDuration);
    durationRow->addWidget(add(new QLabel(this), IDC_RESET_DURATION_UNIT));
    layout->addLayout(durationRow);

    auto* batteryRow = new QHBoxLayout;
    // The progress control keeps the charge and its colour, hidden; the
    // level bar in its place shows them, or a state's text and picture.
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    add(bar, IDC_RESET_BATTERY_BAR);
    bar->hide();
    m_pBatteryBar = new CHorzStatus(this);
    add(m_pBatteryBar, IDC_RESET_BATTERY_LEVEL_BAR);
    m_pBatteryBar->m_nFlags = HORZSTATUS_LEVELS | HORZSTATUS_TEXT;
    m_pBatteryBar->m_bFlatFrame = 1;
    m_pBatteryBar->m_clrBackground = RGB(255, 255, 255);
    m_pBatteryBar->SetValue(0);
    m_pBatteryBar->setMinimumSize(kResetScreenBatteryBarWidth, kResetScreenBatteryBarHeight);
    m_pBatteryBarBitmap = std::make_unique<CBitmap>();
    // On a failed load the pointer is reset, and ShowBatteryBar then gives the bar a null picture
    // instead of an empty bitmap.
    if (!LoadBitmapWithColourMap(m_pBatteryBarBitmap.get(), kResetScreenBatteryPicture, nullptr, 0))
        m_pBatteryBarBitmap.reset();
    // The battery's caption heads its row with an etched line running on
    // to the right, once the logger names its battery.
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(add(new QLabel(this), IDC_RESET_BATTERY_CAPTION));
    captionRow->addWidget(add(EtchedLine(this), IDC_RESET_BATTERY_CAPTION_LINE), 1);
    ShowControl(IDC_RESET_BATTERY_CAPTION, false);
    ShowControl(IDC_RESET_BATTERY_CAPTION_LINE, false);
    layout->addLayout(captionRow);
    batteryRow->addWidget(bar);
    batteryRow->addWidget(m_pBatteryBar);
    batteryRow->addWidget(add(new QLabel(this), IDC_RESET_BATTERY_TEXT));
    // A charge at or under the low threshold flashes, red on white and
    // white on red in turn.
    m_pBatteryFlashTimer = new QTimer(this);
    m_pBatteryFlashTimer->setInterval(kResetScreenBatteryFlashMs);
    // Each tick only swaps the colours. OnStatusReport starts the timer when the charge becomes
    // low and stops it when it no longer is.
    connect(m_pBatteryFlashTimer, &QTimer::timeout, this, [this] { FlashBatteryText(); });
    layout->addLayout(batteryRow);
    // The note of a logger on battery type 15, with its warning picture.
    auto* batteryNoteRow = new QHBoxLayout;
    batteryNoteRow->addWidget(add(new QLabel(this), IDC_RESET_BATTERY_NOTE_PICTURE));
    SetDlgItemBitmap(this, IDC_RESET_BATTERY_NOTE_PICTURE, kResetScreenBatteryNotePicture, TRUE);
    auto* batteryNote = new QLabel(kalvix::ui::ToQString(LoadCommsUiText(kResetScreenBatteryNote)), this);
    batteryNote->setWordWrap(true);
    batteryNoteRow->addWidget(add(batteryNote, IDC_RESET_BATTERY_NOTE), 1);
    ShowControl(IDC_RESET_BATTERY_NOTE_PICTURE, false);
    ShowControl(IDC_RESET_BATTERY_NOTE, false);
    layout->addLayout(batteryNoteRow);
    // The over-temperature warning under its etched line: white on red in
    // a bold font of the height the texts give.
    auto* hotLine = EtchedLine(this);
    hotLine->hide();
    add(hotLine, IDC_RESET_OVER_TEMPERATURE_LINE);
    layout->addWidget(hotLine);
    auto* hot = new QLabel(this);
    hot->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold; font-size: %1px")
                           .arg(OverTemperatureFontHeight(GetTemplateId())));
    hot->hide();
    add(hot, IDC_RESET_OVER_TEMPERATURE);
    layout->addWidget(hot);
    auto* hotDataRow = new QHBoxLayout;
    auto* hotDataIcon = new QLabel(this);
    hotDataIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    hotDataIcon->hide();
    hotDataRow->addWidget(add(hotDataIcon, IDC_RESET_HOT_DATA_ICON));
    auto* hotDataText = new QLabel(kalvix::ui::ToQString(LoadCommsUiText(kResetScreenHotData)), this);
    hotDataText->setWordWrap(true);
    hotDataText->hide();
    hotDataRow->addWidget(add(hotDataText, IDC_RESET_HOT_DATA_TEXT), 1);
    layout->addLayout(hotDataRow);
    auto* passFailRow = new QHBoxLayout;
    passFailRow->addWidget(add(new QLabel(this), IDC_RESET_PASS_FAIL_PICTURE));
    passFailRow->addWidget(add(new QLabel(this), IDC_RESET_PASS_FAIL_TEXT), 1);
    auto* passFailSetup = new QPushButton(kalvix::ui::ToQString(LoadCommsUiText(kResetScreenPassFailSetupButton)), this);
    connect(passFailSetup, &QPushButton::clicked, this, [this] { OnPassFailSetup(); });
    passFailRow->addWidget(add(passFailSetup, IDC_RESET_PASS_FAIL_SETUP));
    ShowControl(IDC_RESET_PASS_FAIL_PICTURE, false);
    ShowControl(IDC_RESET_PASS_FAIL_TEXT, false);
    ShowControl(IDC_RESET_PASS_FAIL_SETUP, false);
    layout->addLayout(passFailRow);

    AddResetOkCancelRow(*this, layout);
    // The logger's own temperature on the buttons' row, at its left (empty
    // until a report gives it).
    auto* temperature = new QLabel(this);
    add(temperature, IDC_RESET_LOGGER_TEMPERATURE);
    // The buttons' row was added just above and is therefore the last item. Index 0 lies before
    // its stretch, which keeps the temperature at the left edge and the buttons at the right.
    if (auto* buttons = qobject_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
        buttons->insertWidget(0, temperature, 0, Qt::AlignVCenter);
    else
        layout->addWidget(temperature);
}

// Can run again on the same dialog: the name label and the picture are looked up by id and made
// only if they are not there yet, so a second call changes their contents and does not add new
// ones.
void CResetScreenDlg::SetCaption()
{
    // The title and the model's name by logger type; a type without its
    // own title is named in the general one.
    struct SCaptionTexts
    {
        int type;
        UINT title;
        UINT label;
    };
    static constexpr SCaptionTexts kCaptions[] = {
        {4, 733, 733},    {8, 1378, 352},   {9, 1427, 738},   {10, 740, 740},   {12, 1380, 722},
        {14, 157, 158},   {17, 2763, 2771}, {18, 2786, 2787}, {19, 1517, 1519}, {20, 2769, 2770},
        {21, 2767, 2768}, {22, 1512, 1514}, {23, 1866, 1865}, {24, 2868, 2867},
    };
    constexpr UINT kOtherLoggerTitle = 2875;
    const CString typeName(GetLoggerTypeName(m_nLoggerType).c_str());
    // These are the values of a type the table does not list. Type 25, for example, keeps the
    // general title with its type name, while type 9 takes text 1427 as title and text 738 as
    // label.
    CString title = FormatCommsUiText(kOtherLoggerTitle, typeName);
    CString label = typeName;
    for (const SCaptionTexts& entry : kCaptions)
        if (entry.type == m_nLoggerType) {
            title = LoadCommsUiText(entry.title);
            // An empty label text leaves the type's name in place, so the label is not blanked by
            // a missing text.
            if (const CString own = LoadCommsUiText(entry.label); !own.IsEmpty())
                label = own;
        }
    // An empty title keeps the screen's own: the type's name.
    if (title.IsEmpty())
        title = typeName;
    // Which logger it is: a user resetting one of several of a kind sees
    // the one the screen programs.
    if (const CString identity = m_attributes.GetIdentityString(0); !identity.IsEmpty())
        title += " - " + identity;
    setWindowTitle(kalvix::ui::ToQString(title));
    auto* model = GetDlgItemAs<QLabel>(IDC_RESET_MODEL_LABEL);
    if (model == nullptr) {
        model = new QLabel(this);
        model->setStyleSheet(QStringLiteral("font-weight: bold"));
        AddControl(model, IDC_RESET_MODEL_LABEL);
        if (auto* box = qobject_cast<QBoxLayout*>(layout()))
            box->insertWidget(0, model);
    }
    model->setText(kalvix::ui::ToQString(label));
    // The model's picture beside its name, where the program has one.
    QImage picture;
    const UINT bitmap = ResetModelPictureBitmap(m_nLoggerType);
    if (bitmap != 0 && kalvix::ui::LoadBitmapResource(bitmap, picture)) {
        const int id = m_nLoggerType == 18 ? IDC_RESET_MODEL_PICTURE_ORBIX2 : IDC_RESET_MODEL_PICTURE;
        auto* shown = GetDlgItemAs<QLabel>(id);
        if (shown == nullptr) {
            shown = new QLabel(this);
            AddControl(shown, id);
            if (auto* box = qobject_cast<QBoxLayout*>(layout()))
                box->insertWidget(box->indexOf(model) + 1, shown);
        }
        shown->setPixmap(QPixmap::fromImage(picture));
    }
}

// Gives 0 for a type without a picture; SetCaption then adds no picture label at all.
UINT ResetModelPictureBitmap(int loggerType)
{
    switch (loggerType) {
    case 9: return 1588;
    case 14: return 4635;
    case 16: return 3225;
    case 17: return 3235;
    case 18: return 3295;
    case 20: return 3234;
    case 21: return 3219;
    case 25: return 3223;
    case 26: return 3297;
    default: return 0;
    }
}

BOOL CResetScreenDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // What follows addresses the controls by id, and SetCaption inserts into the layout made here,
    // so this has to come first.
    BuildControls();
    const CGlobalOptions* options = GetProgramOptions();
    // The logging modes the logger offers.
    if (!m_bCapRadio || m_nLoggerType == 4 || m_nLoggerType == 14 || m_nLoggerType == 17 || m_nLoggerType == 20 ||
        m_nLoggerType == 21 || m_nLoggerType == 24 ||
        (m_nLoggerType == 22 && !(options && options->GetNivo12RadioTelemetry())))
        m_bRadioModeAllowed = 0;
    // The flags are only lowered here, so a mode that a screen ruled out before the dialog opened
    // stays out. SelectLoggingMode later turns them into enabled, disabled or hidden radios.
    if (!m_bCapMode1 || m_nLoggerType == 4)
        m_bMode1Allowed = 0;
    if (!m_bCapMode3)
        m_bMode3Allowed = 0;
    ShowControl(IDC_RESET_MODE3, m_bMode3Allowed != 0);
    SetCaption();
    ShowTriggerCaptions();
    SetDlgItemText(IDC_RESET_INTERVAL_UNIT, ResetIntervalUnitText(m_nDurationFormat));
    ShowDateTime(IDC_RESET_START_DATE, IDC_RESET_START_TIME, m_startDateTime);
    ShowDateTime(IDC_RESET_STOP_DATE, IDC_RESET_STOP_TIME, m_stopDateTime);
    // The levels are in degrees C whatever unit the user works in. The formatter writes them in
    // that unit, and ReadLevel turns the text back into degrees C.
    SetEditText(IDC_RESET_START_RISE_LEVEL, CString(ResetScreenUnits().FormatTemperature(40).c_str()));
    SetEditText(IDC_RESET_START_FALL_LEVEL, CString(ResetScreenUnits().FormatTemperature(0).c_str()));
    SetEditText(IDC_RESET_STOP_RISE_LEVEL, CString(ResetScreenUnits().FormatTemperature(40).c_str()));
    SetEditText(IDC_RESET_STOP_FALL_LEVEL, CString(ResetScreenUnits().FormatTemperature(0).c_str()));
    // A later event's delay and the stop's run time start at 10 hours.
    SetEditText(IDC_RESET_START_DELAY_TIME, FormatResetInterval(m_startDelay));
    SetEditText(IDC_RESET_STOP_AFTER_TIME, FormatResetInterval(m_stopDuration));
    // The locked box also skips the range check on OK, since DoDataExchange checks the interval
    // only when the box is enabled.
    if (options && options->GetUseDefaultSampleInterval()) {
        SetControlEnabled(IDC_RESET_INTERVAL, false);
        SetControlEnabled(IDC_RESET_INTERVAL_SPIN, false);
    }
    // The grid is made before the readings are set up, because its existence decides below whether
    // probe readings are asked for at all.
    if (m_bMeterGrid && m_pComms && m_pComms->GetLoggerObject())
        CreateMeterGrid();
    if ((m_bStatusDisplay || m_pMeterGrid) && m_pComms && m_pComms->GetLoggerObject()) {
        // The readings borrow the communications manager's data and status
        // events while the screen is open; polling starts once it is shown.
        m_pMeterInputs = new CMeterInputsManager(this);
        m_pMeterInputs->SetCommsManager(m_pComms->GetCommsManager());
        m_pMeterInputs->SetCommsLink(m_pComms);
        m_pMeterInputs->SetWantInternalReadings(m_bStatusDisplay != 0);
        m_pMeterInputs->SetWantProbeReadings(m_pMeterGrid != nullptr);
        if (m_bStatusDisplay)
            m_pMeterInputs->SetInternalReadingsCallback([this](int, CMeterInputsManager*, const CVolatile& status) {
                const double celsius = status.GetInternalTemperature()->GetCelsius();
                // An exact 0 from the simulated logger counts as a status without a temperature
                // and is shown as 25 degrees. From a real logger 0 is taken as measured.
                OnLoggerTemperature(m_nModeFlag == 1 && celsius == 0 ? kSimulatedLoggerTemperature : celsius);
                OnStatusReport(status);
            });
        if (m_pMeterGrid)
            m_pMeterInputs->SetProbeReadingsCallback(
                [this](int, CMeterInputsManager*, const CLoggerDataPacket& packet) { OnMeterReadings(packet.m_Readings); });
        // This makes the manager run but does not yet poll. showEvent starts the polling, and only
        // if it finds the manager running.
        m_pMeterInputs->Start();
    }
    // What reading the radio module found is told once the screen is up.
    const UINT warning = RegisterWindowMessage(kShowTelemetryWarningMessage);
    kalvix::ui::OnWindowMessage(this, warning,
                                [this](CWindowMessageEvent& event) { return OnShowTelemetryWarning(event.m_wParam); });
    if (m_nWarningStringId != 0)
        PostMessage(this, warning, static_cast<WPARAM>(m_nWarningStringId), 0);
    return TRUE;
}

// Keeps its own copy, and only of settings with a valid channel; others are ignored and leave an
// earlier preset standing. It takes effect in AttachTelemetrySettings, so it has to be called
// before that.
void CResetScreenDlg::PresetTelemetrySettings(const CRax21* settings)
{
    if (settings != nullptr && IsRax21ValidChannel(settings->m_nChannel))
        m_pPresetTelemetrySettings = std::make_unique<CRax21>(*settings);
}

// Keeps the pointer, not a copy: what OnTelemetrySettings changes later is changed in the caller's
// object, which has to outlive its use by this screen.
void CResetScreenDlg::AttachTelemetrySettings(CRax21* settings)
{
    m_pTelemetrySettings = settings;
    if (settings != nullptr && m_pPresetTelemetrySettings != nullptr &&
        IsRax21ValidChannel(m_pPresetTelemetrySettings->m_nChannel))
        settings->TakeChannelPlan(*m_pPresetTelemetrySettings);
}

// Id 0 stands for no warning and shows nothing. Both ways return 1 as the result of the posted
// message.
LRESULT CResetScreenDlg::OnShowTelemetryWarning(WPARAM stringId)
{
    if (stringId == 0)
        return 1;
    CString text = LoadCommsUiText(static_cast<UINT>(stringId));
    if (text.IsEmpty()) {
        if (stringId == kRadioModuleUnreadableText)
            text = "The logger's radio module could not be read. Check the logger's connection and try again.";
        else if (stringId == kRadioPlanMismatchText)
            text = "The logger's radio module is set to another frequency plan than the radio receiver. Set the "
                   "module's location to match the receiver before the run.";
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 1;
}

void CResetScreenDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // Qt sends a show event each time the dialog appears again, after a hide as well. The flag
    // keeps the polling to a single start.
    if (m_pMeterInputs && m_pMeterInputs->IsRunning() && !m_bPollingStarted) {
        m_bPollingStarted = true;
        m_pMeterInputs->StartPolling();
    }
}

// ---- the live readings

void CResetScreenDlg::CreateMeterGrid()
{
    const CUnitsFormatter* units = &ResetScreenUnits();
    // Types 10 and 15 to 26 have their readings formatted by the probe profile. For the others
    // MeterGridProfile gives null, and the cells are captioned and filled without one.
    m_bVek21Readings = m_nLoggerType == 10 || (m_nLoggerType >= 15 && m_nLoggerType <= 26);
    m_pMeterGrid = new CGXGrid(this);
    m_pMeterGrid->Initialize();
    AddControl(m_pMeterGrid, IDC_RESET_METER_GRID);
    // Under the status row, above the buttons, headed by its caption with an
    // etched line running on to the right.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        auto* captionRow = new QHBoxLayout;
        auto* caption = new QLabel(kalvix::ui::ToQString(LoadCommsUiText(kResetScreenMeterCaption)), this);
        captionRow->addWidget(AddControl(caption, IDC_RESET_METER_CAPTION));
        captionRow->addWidget(AddControl(EtchedLine(this), IDC_RESET_METER_CAPTION_LINE), 1);
        // count() - 1 is the place of the buttons' row. With ten items the caption goes in at 9
        // and pushes the buttons to 10; the second call then finds eleven items and puts the grid
        // at 10, between the caption and the buttons.
        box->insertLayout(std::max(0, box->count() - 1), captionRow);
        box->insertWidget(std::max(0, box->count() - 1), m_pMeterGrid);
    }
    ApplyOptionsGridFont(m_pMeterGrid, -1, FALSE);
    // Readings to look at: nothing to select, size or edit.
    m_pMeterGrid->EnableCellSelection(FALSE);
    m_pMeterGrid->EnableColSizing(FALSE);
    m_pMeterGrid->EnableRowSizing(FALSE);
    CGlobalOptions* options = GetProgramOptions();
    const CProbeColors* colours = options ? options->GetProbeColors() : nullptr;
    const CProbeProfile* profile = MeterGridProfile();
    // A caption row over a value row, one column per probe; from 13 probes
    // half of them per row in two such pairs.
    const int probes = std::max(m_nProbes, 1);
    const int perRow = GetMeterGridColumns(probes);
    // Rounded up, so that a part-filled last row gets its pair too: 13 probes at 7 per row make 2
    // pairs.
    const int pairs = (probes + perRow - 1) / perRow;
    // The counts leave out row 0 and column 0, which this grid fills like any other. Two pairs use
    // rows 0 to 3, so the row count is 3; seven probes per row use columns 0 to 6, so the column
    // count is 6.
    m_pMeterGrid->SetRowCount(static_cast<ROWCOL>(pairs * 2 - 1));
    m_pMeterGrid->SetColCount(static_cast<ROWCOL>(perRow - 1));
    const CString probeCaption = LoadCommsUiText(kResetScreenProbeCaption);
    // The widest reading a column shows: 2000.0 of a temperature, a full
    // humidity, with the unit.
    CPacketData sample;
    for (int i = 0; i < probes; ++i) {
        // The humidity value is the second channel of a pair: an odd index whose own type and
        // whose predecessor's type are both 3. It needs room for 100 only, the others for 2000.
        const bool humidity = profile != nullptr && i > 0 && i % 2 == 1 && GetChannelMeasurementType(profile, i) == 3 &&
                              GetChannelMeasurementType(profile, i - 1) == 3;
        sample.AddReading(humidity ? 100.0 : 2000.0);
    }
    // Pixels added to the measured text width of each column: 8, or 11 as soon as one probe in the
    // column has measurement type 6.
    std::vector<int> extra(static_cast<size_t>(perRow), 8);
    for (int i = 0; i < probes; ++i) {
        // Captions stand in the even rows and values in the odd rows below them. With 13 probes
        // and 7 per row, index 8 gives row 8 / 7 * 2 = 2 and column 1, so its reading goes to row
        // 3. OnMeterReadings uses the same sum and has to change with it.
        const auto row = static_cast<ROWCOL>(i / perRow * 2);
        const auto column = static_cast<ROWCOL>(i % perRow);
        CString caption;
        caption.Format("%s%d (%s)", static_cast<const char*>(probeCaption), i + 1,
                       GetChannelUnitText(i, profile, units).c_str());
        CGXStyle style;
        style.SetValue(caption).SetHorizontalAlignment(GX_CENTER).SetReadOnly(TRUE);
        if (colours != nullptr)
            style.SetTextColor(colours->GetProbeColour(i, -1));
        m_pMeterGrid->SetStyleRange(CGXRange(row, column), style);
        m_pMeterGrid->SetStyleRange(
            CGXRange(row + 1, column),
            CGXStyle().SetHorizontalAlignment(GX_CENTER).SetReadOnly(TRUE).SetInterior(RGB(255, 255, 255)));
        // Wide enough for its caption and for the widest reading.
        m_pMeterGrid->SetValueRange(CGXRange(row + 1, column),
                                    CString(FormatChannelReading(sample, i, profile, units).c_str()));
        if (profile != nullptr && GetChannelMeasurementType(profile, i) == 6)
            extra[column] = 11;
    }
    for (ROWCOL column = 0; column < static_cast<ROWCOL>(perRow); ++column) {
        const int width = std::max(CalcGridColumnTextWidth(m_pMeterGrid, column), 0) + extra[column];
        // Never narrower than the column already is; the measured text can only widen it.
        m_pMeterGrid->SetColWidth(column, column, std::max<int>(width, m_pMeterGrid->GetColWidth(column)));
    }
    // The sample readings were written only so that the columns could be measured with them. The
    // cells are emptied here and stay blank until the first packet arrives.
    for (int i = 0; i < probes; ++i)
        m_pMeterGrid->SetValueRange(CGXRange(static_cast<ROWCOL>(i / perRow * 2 + 1), static_cast<ROWCOL>(i % perRow)),
                                    CString());
    m_pMeterGrid->setMinimumHeight(60);
    // Every probe's cell in sight, none behind a scroll bar: the grid is as
    // wide as its columns and the screen grows to hold it.
    int columnsWidth = 0;
    for (ROWCOL column = 0; column < static_cast<ROWCOL>(perRow); ++column)
        columnsWidth += m_pMeterGrid->GetColWidth(column);
    m_pMeterGrid->setMinimumWidth(columnsWidth + 2 * m_pMeterGrid->frameWidth() + 2);
}

// Null is a regular answer and means that readings are formatted without probe types: for logger
// types outside m_bVek21Readings, without reset parameters and for a profile that has no probes.
const CProbeProfile* CResetScreenDlg::MeterGridProfile() const
{
    const CProbeProfile* profile = m_pResetParameters ? m_pResetParameters->GetProbeProfile() : nullptr;
    return m_bVek21Readings && profile && profile->GetProbeCount() > 0 ? profile : nullptr;
}

// Up to 12 probes stand in one row; from 13 on the row takes half of them, rounded up. 12 gives
// 12, 13 gives 7 and 20 gives 10. Less than one probe counts as one, so the grid has at least one
// column and no caller divides by zero.
int GetMeterGridColumns(int probes)
{
    probes = std::max(probes, 1);
    return probes <= 12 ? probes : (probes + 1) / 2;
}

// Writes a packet into the value cells laid out by CreateMeterGrid. A packet with fewer readings
// than probes leaves the remaining cells as they were, and one with more is cut to the probes
// shown. Gives false only when there is no grid or no reset parameters.
bool CResetScreenDlg::OnMeterReadings(const CPacketData& readings)
{
    if (!m_pMeterGrid || !m_pResetParameters)
        return false;
    const CProbeProfile* profile = MeterGridProfile();
    const int probes = std::max(m_nProbes, 1);
    const int perRow = GetMeterGridColumns(probes);
    // Left to right, on into the next value row when one is full.
    for (int i = 0; i < std::min(probes, readings.GetReadingCount()); ++i)
        m_pMeterGrid->SetValueRange(CGXRange(static_cast<ROWCOL>(i / perRow * 2 + 1), static_cast<ROWCOL>(i % perRow)),
                                    CString(FormatChannelReading(readings, i, profile, &ResetScreenUnits()).c_str()));
    m_pMeterGrid->update();
    return true;
}

// ---- controls

void CResetScreenDlg::ShowControl(int id, bool show)
{
    // An id without a control is passed over, so callers can name controls that a particular
    // screen does not have.
    if (QWidget* control = GetDlgItem(id))
        control->setVisible(show);
}

void CResetScreenDlg::SetControlEnabled(int id, bool enable)
{
    if (QWidget* control = GetDlgItem(id))
        control->setEnabled(enable);
}

bool CResetScreenDlg::IsChecked(int id) const
{
    const auto* radio = GetDlgItemAs<QRadioButton>(id);
    return radio && radio->isChecked();
}

// A radio stays checked when it is hidden or disabled. This test counts only a choice that is open
// to the user at the moment, which is what GetLoggingMode and StoreCurrentEvent need;
// StoreTriggerProfile goes by IsChecked alone.
bool CResetScreenDlg::IsShownAndChecked(int id) const
{
    const auto* radio = GetDlgItemAs<QRadioButton>(id);
    return radio && radio->isChecked() && !radio->isHidden() && radio->isEnabled();
}

void CResetScreenDlg::Check(int id, bool on)
{
    if (auto* radio = GetDlgItemAs<QRadioButton>(id)) {
        // Qt does not let the checked radio of an exclusive set be unchecked, so the rule is
        // lifted for the change. While it is lifted, checking one radio does not clear its
        // neighbours either, which is why callers uncheck the old choice before they check the new
        // one.
        radio->setAutoExclusive(false);
        radio->setChecked(on);
        radio->setAutoExclusive(true);
    }
}

// Meant to run once, after the controls are built: captions without a text of their own are
// extended from what the control shows, so a second call would append the unit again.
void CResetScreenDlg::ShowTriggerCaptions()
{
    const CUnitsFormatter& units = ResetScreenUnits();
    const CString datePattern = kalvix::ui::ToCString(kalvix::ui::ToQString(units.GetShortDateFormat()).toLower());
    const CString timeForm(units.GetSpeedTimeUnitText(3, true).c_str());
    const CString temperatureUnit(units.GetTemperatureUnitText().c_str());
    // Delays and run times are typed in seconds, whatever form the interval takes.
    const CString durationUnit(kResetSecondsUnit);
    // The text of stringId (0: none) with what inserted; without a text the
    // control's own caption with what in brackets after it.
    const auto caption = [this](int id, UINT stringId, const CString& what) {
        if (GetDlgItem(id) == nullptr || what.IsEmpty())
            return;
        CString format = stringId != 0 ? LoadCommsUiText(stringId) : CString();
        if (format.IsEmpty())
            format = GetDlgItemText(id).IsEmpty() ? CString("(%s)") : GetDlgItemText(id) + " (%s)";
        CString text;
        text.Format(format.GetString(), what.GetString());
        SetDlgItemText(id, text);
    };
    caption(IDC_RESET_START_AT, kResetStartAtCaption, datePattern);
    caption(IDC_RESET_STOP_AT, 0, datePattern);
    caption(IDC_RESET_START_TIME_HINT, kResetTimeHintCaption, timeForm);
    caption(IDC_RESET_STOP_TIME_HINT, 0, timeForm);
    caption(IDC_RESET_START_RISE, kResetStartRiseCaption, temperatureUnit);
    caption(IDC_RESET_START_FALL, kResetStartFallCaption, temperatureUnit);
    caption(IDC_RESET_STOP_RISE, 0, temperatureUnit);
    caption(IDC_RESET_STOP_FALL, 0, temperatureUnit);
    caption(IDC_RESET_START_DELAY, 0, durationUnit);
    caption(IDC_RESET_STOP_AFTER, 0, durationUnit);
}

void CResetScreenDlg::SetEditText(int id, const CString& text)
{
    if (auto* edit = GetDlgItemAs<QLineEdit>(id))
        edit->setText(kalvix::ui::ToQString(text));
}

CString CResetScreenDlg::GetEditText(int id) const
{
    const auto* edit = GetDlgItemAs<QLineEdit>(id);
    return edit ? kalvix::ui::ToCString(edit->text()) : CString();
}

void CResetScreenDlg::ShowDateTime(int dateId, int timeId, const COleDateTime& when)
{
    SetEditText(dateId, CString(ResetScreenUnits().FormatDate(when).c_str()));
    SetEditText(timeId, CString(ResetScreenUnits().FormatClockTime(when, false).c_str()));
}

// Takes the day from one field and the clock time from the other. If either cannot be read, the
// result has the status invalid, so callers have to look at GetStatus before they use it.
COleDateTime CResetScreenDlg::ReadDateTimeEdits(int dateId, int timeId) const
{
    COleDateTime date;
    COleDateTime time;
    std::uint16_t status = 0;
    const bool dateRead = ResetScreenUnits().ReadDateField(GetEditText(dateId).str(), date, false, nullptr);
    const bool timeRead = ResetScreenUnits().ParseClockTimeToDateTime(time, GetEditText(timeId).str(), status, 0);
    COleDateTime when;
    if (!dateRead || !timeRead || date.GetStatus() != COleDateTime::valid || time.GetStatus() != COleDateTime::valid) {
        when.SetStatus(COleDateTime::invalid);
        return when;
    }
    when.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(),
                     time.GetSecond());
    return when;
}

// Gives degrees C whatever unit the text is typed in, and false when the text is no temperature.
bool CResetScreenDlg::ReadLevel(int id, double& celsius) const
{
    return ResetScreenUnits().ParseTemperature(GetEditText(id).str(), celsius, false);
}

// ---- the sample interval

void CResetScreenDlg::SetIntervalLimits(int probeCount)
{
    ApplyResetIntervalLimits(m_nLoggerType, probeCount, m_limits);
    SetRadioMinimum(probeCount);
}

void CResetScreenDlg::SetRadioMinimum(int probeCount)
{
    // Where the limits do not take the radio least from the module, the value set in the
    // constructor stays.
    if (m_limits.radioFromModule)
        m_limits.leastRadio = RadioMinimumFor(probeCount);
}

// Only works the value out and leaves m_limits alone, so StoreEvents can ask for the probe count
// of an event other than the one shown.
long long CResetScreenDlg::RadioMinimumFor(int probeCount) const
{
    if (!m_limits.radioFromModule)
        return m_limits.leastRadio;
    const CRax21* settings = m_pTelemetrySettings;
    const CGlobalOptions* options = GetProgramOptions();
    // The Japanese library asks for slower radio telemetry unless the
    // option overrides it.
    const bool japaneseLeast = (m_nLoggerType == 10 || m_nLoggerType == 15 || IsTVLoggerType(m_nLoggerType)) &&
                               IsJapaneseResourceLibraryLoaded() &&
                               !(options && options->GetVek21MinTelemetryIntervalOverride());
    // Type 10 asks the module's settings and falls back on 2000 ms without them, raised where the
    // Japanese library asks for slower radio.
    if (m_nLoggerType == 10)
        return settings ? settings->GetMinimumInterval(probeCount, 1) : RaiseRadioLeastForLanguage(2000, japaneseLeast);
    if (m_nLoggerType == 15 || IsTVLoggerType(m_nLoggerType)) {
        SMultiTriggerRadioInput input;
        input.japaneseLeast = japaneseLeast;
        input.probeCount = probeCount;
        input.batteryType = m_nBatteryType;
        input.hasSettings = settings != nullptr;
        input.slotCount = settings ? settings->m_nByteSetting : 0;
        input.wideBand = settings && settings->IsChannelUnmasked();
        input.fasterNarrowBand = options && options->GetAllowFasterRax21NarrowBandSampleIntervals();
        return GetMultiTriggerRadioLeast(input);
    }
    if (!settings)
        return 1000;
    const long long least = settings->GetMinimumInterval(probeCount, 0);
    // Type 22 has a floor of 1000 ms: if the module would allow 600, the result is 1000, and 1500
    // stays 1500.
    return m_nLoggerType == 22 ? std::max<long long>(least, 1000) : least;
}

void CResetScreenDlg::OnTelemetrySettings()
{
    if (m_pTelemetrySettings == nullptr)
        return;
    // The dialog works on a copy, so that Cancel leaves the module's settings as they were.
    CRax21 edited(*m_pTelemetrySettings);
    CAdvancedTelemetryDlg dialog(this, &edited);
    if (dialog.DoModal() != IDOK)
        return;
    *m_pTelemetrySettings = edited;
    // The new settings can change the shortest interval the radio allows, so the limit is renewed
    // before the interval is compared with it. The interval is only raised here, never lowered.
    SetRadioMinimum(CountSelectedProbes());
    if (m_sampleInterval < m_limits.leastRadio) {
        m_sampleInterval = m_limits.leastRadio;
        ShowSampleInterval();
    }
    UpdateRunDuration();
}

void CResetScreenDlg::LoadInitialSampleInterval()
{
    // Each step below overrides the one before: the logger's least, a default for types 10 and 15,
    // the interval stored in the logger's sample profile and last the fixed interval of the
    // options.
    m_sampleInterval = m_limits.least;
    if (m_nLoggerType == 10)
        m_sampleInterval = 2000;
    else if (m_nLoggerType == 15)
        m_sampleInterval = 3000;
    if (m_pResetParameters)
        if (const CProbeSampleIntervals* list = m_pResetParameters->GetSampleProfile()->GetProbeSampleIntervals(0))
            for (int i = 0; i < list->GetIntervalCount(); ++i) {
                const long long value = list->GetInterval(i)->GetInterval().GetMilliseconds();
                // A stored 0 marks a probe that does not record, as StoreSampleProfile writes it.
                // The first other value is the interval of the run: 0, 0, 5000 gives 5000.
                if (value != 0) {
                    m_sampleInterval = value;
                    break;
                }
            }
    if (const CGlobalOptions* options = GetProgramOptions(); options && options->GetUseDefaultSampleInterval())
        m_sampleInterval = options->GetDefaultSampleInterval();
}

void CResetScreenDlg::ShowSampleInterval()
{
    // The flag tells OnIntervalEditChange that the program is writing. The text is also
    // remembered, so that ReadIntervalEdit and DoDataExchange can tell a value typed by the user
    // from one the screen put there.
    m_bWritingInterval = 1;
    m_strShownInterval = FormatResetIntervalForType(m_sampleInterval, m_nDurationFormat);
    SetEditText(IDC_RESET_INTERVAL, m_strShownInterval);
    m_bWritingInterval = 0;
}

bool CResetScreenDlg::IsTypedIntervalInRange(const CString& text) const
{
    long long typed = 0;
    // The upper end is never taken below the lower one. If most were smaller than least, least
    // itself would be the one value accepted.
    return ParseResetInterval(text, typed) && typed >= m_limits.least && typed <= std::max(m_limits.least, m_limits.most);
}

// Settles the box: a readable text becomes the interval, an unreadable one leaves the old interval
// in force, and the result is normalised and written back. A typed value outside the range is
// noted in m_bIntervalRefused before the text is replaced, because afterwards the box holds a good
// value and OK could no longer tell.
void CResetScreenDlg::ReadIntervalEdit()
{
    const CString text = GetEditText(IDC_RESET_INTERVAL);
    long long typed = m_sampleInterval;
    if (ParseResetInterval(text, typed))
        m_sampleInterval = typed;
    // What the user typed, not what the screen wrote: a value it had to
    // change to keep in the range is refused on OK.
    if (GetDlgItem(IDC_RESET_INTERVAL) && text != m_strShownInterval && !IsTypedIntervalInRange(text))
        m_bIntervalRefused = 1;
    // UpdateRunDuration can raise the interval once more for the mode, so the box is written after
    // it.
    m_sampleInterval = NormaliseSampleIntervalForType(m_nLoggerType, m_sampleInterval, m_limits.least, m_limits.most);
    UpdateRunDuration();
    ShowSampleInterval();
}

void CResetScreenDlg::OnIntervalEditChange()
{
    if (m_bWritingInterval)
        return;
    // New typing withdraws an earlier refusal; the new text is judged for itself when the box is
    // left or OK is pressed.
    m_bIntervalRefused = 0;
    long long typed = 0;
    if (ParseResetInterval(GetEditText(IDC_RESET_INTERVAL), typed) && IsIntervalAllowed(typed)) {
        m_sampleInterval = typed;
        UpdateRunDuration();
    }
}

void CResetScreenDlg::OnIntervalSpin(int delta)
{
    // Reads the box first, so that the step starts from what the user sees and not from the last
    // value stored.
    ReadIntervalEdit();
    // A step from the interval shown is the user's choice of it.
    m_bIntervalRefused = 0;
    // std::clamp needs a lower bound that is not above its upper one; the max sees to that when
    // most is smaller than least.
    m_sampleInterval = std::clamp(StepSampleInterval(m_nLoggerType, m_sampleInterval, delta), m_limits.least,
                                  std::max(m_limits.least, m_limits.most));
    UpdateRunDuration();
    ShowSampleInterval();
}

bool CResetScreenDlg::IsIntervalAllowed(long long interval) const
{
    SSampleIntervalChoice choice;
    choice.loggingMode = GetLoggingMode();
    choice.humiditySelected = HasSelectedHumidityProbe();
    choice.radioMinimumInForce = IsRadioMinimumInForce();
    choice.selectedProbes = CountSelectedProbes();
    return IsSampleIntervalAllowed(m_nLoggerType, interval, m_limits, choice);
}

void CResetScreenDlg::UpdateRunDuration()
{
    if (!m_pResetParameters)
        return;
    // On a screen without probe buttons every probe of the logger is taken to record.
    const int probes = m_pProbeButtons ? CountSelectedProbes() : m_nProbes;
    SSampleIntervalChoice choice;
    choice.loggingMode = GetLoggingMode();
    choice.radioMinimumInForce = IsRadioMinimumInForce();
    choice.selectedProbes = probes;
    // Has a side effect beyond the display: an interval too short for the mode is raised here,
    // stored and shown. Code that calls this and goes on with m_sampleInterval has to read it
    // again afterwards.
    const long long raised = ApplyModeMinimum(m_nLoggerType, m_sampleInterval, m_limits, choice);
    if (raised != m_sampleInterval) {
        m_sampleInterval = raised;
        ShowSampleInterval();
    }
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, m_pResetParameters->GetProbeProfile(), m_attributes, probes,
                                      CMilliseconds(m_sampleInterval), 1);
    ShowRunDuration(duration.GetMilliseconds(), probes);
    ShowModeMinimumNote();
}

// Each of the three widgets may be null and is then left out, so a page can use just the parts it
// has.
void ShowRecordingDuration(QLabel* sentence, CDigitalLedStatic* led, QLabel* unit, long long duration, int channels,
                           long long interval, int fractionDigits)
{
    CString text = LoadCommsUiText(kResetScreenDurationText);
    if (text.Find("%d") >= 0) {
        text.Replace("%d", CString(std::to_string(channels).c_str()));
        // Number and unit replace the two placeholders as one piece, for example "0.5 s".
        text.Replace("%s %s", FormatResetIntervalForType(interval, fractionDigits) + CString(" ") +
                                  ResetIntervalUnitText(fractionDigits));
    }
    if (sentence)
        sentence->setText(kalvix::ui::ToQString(text));
    // Minutes and seconds under one hour, hours and minutes from one hour on.
    char shown[32];
    // 754,000 ms gives 12:34 in minutes and seconds; 5,400,000 ms gives 1:30 in hours and minutes.
    // The unit text below switches at the same hour, since the digits alone do not tell the two
    // forms apart.
    if (duration < kResetScreenHour)
        std::snprintf(shown, sizeof shown, "%02lld:%02lld", duration / 60000, (duration / 1000) % 60);
    else
        std::snprintf(shown, sizeof shown, "%lld:%02lld", duration / kResetScreenHour, (duration / 60000) % 60);
    if (led)
        led->SetText(CString(shown));
    CString unitText = LoadCommsUiText(kResetScreenDurationUnit);
    unitText.Replace("%s", LoadCommsUiText(duration < kResetScreenHour ? IDS_RESET_MINUTES_SECONDS : IDS_RESET_HOURS_MINUTES));
    if (unit)
        unit->setText(kalvix::ui::ToQString(unitText));
}

void CResetScreenDlg::ShowRunDuration(long long duration, int probes)
{
    m_shownDuration = duration;
    ShowRecordingDuration(GetDlgItemAs<QLabel>(IDC_RESET_DURATION_TEXT), m_pDuration,
                          GetDlgItemAs<QLabel>(IDC_RESET_DURATION_UNIT), duration, probes, m_sampleInterval,
                          m_nDurationFormat);
}

// The order matters: the limits depend on how many probe buttons are selected, and choosing the
// logging mode raises the interval to those limits. The start comes after the mode, since an
// external start can take the live modes away again.
void CResetScreenDlg::LoadSingleRunControls(bool limitsByProbes)
{
    LoadInitialSampleInterval();
    LoadProbeButtons();
    if (limitsByProbes)
        SetIntervalLimits(CountSelectedProbes());
    LoadLoggingMode();
    LoadStartTrigger();
    ShowSampleInterval();
    UpdateData(FALSE);
}

// ---- logging modes

void CResetScreenDlg::LoadLoggingMode()
{
    SelectLoggingMode(m_pResetParameters ? m_pResetParameters->GetSampleProfile()->GetSamplingMode() : 0);
}

void CResetScreenDlg::SelectLoggingMode(int mode)
{
    // Starts with all four radios enabled and clear, because the method also runs while the screen
    // is open and has to undo what an earlier call disabled.
    for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3}) {
        SetControlEnabled(id, true);
        Check(id, false);
    }
    int chosen = mode;
    if (!m_bRadioModeAllowed) {
        SetControlEnabled(IDC_RESET_MODE2, false);
        // The fallbacks work as a chain. Without radio, mode 2 becomes 1, and the test further
        // down turns that into 0 if live recording is not possible either. With more than one
        // profile a stored 2 therefore ends at 0.
        if (chosen == 2)
            chosen = 1;
        // Loggers that have no radio at all do not offer it.
        const int type = m_nLoggerType;
        if (type == 14 || type == 17 || type == 20 || type == 21 || type == 22)
            ShowControl(IDC_RESET_MODE2, false);
    }
    const QWidget* mode1 = GetDlgItem(IDC_RESET_MODE1);
    if (chosen == 1 && (!mode1 || !m_bMode1Allowed || m_nProfiles > 1))
        chosen = 0;
    if (!m_bMode1Allowed || m_nProfiles > 1)
        SetControlEnabled(IDC_RESET_MODE1, false);
    if (chosen == 3 && (!m_bMode3Allowed || m_nProfiles > 1))
        chosen = 0;
    if (!m_bMode3Allowed)
        SetControlEnabled(IDC_RESET_MODE3, false);
    static constexpr int kModeIds[] = {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3};
    // The clamp keeps the index inside the table, whatever number the sample profile holds.
    Check(kModeIds[std::clamp(chosen, 0, 3)], true);
    // The radio module's settings button is there whenever the module's
    // settings are; it is usable only in radio telemetry (below), so on a
    // logger that may not send by radio it stays in sight, disabled.
    ShowControl(IDC_RESET_TELEMETRY_SETTINGS, m_pTelemetrySettings != nullptr);
    ApplyLoggingModeLimits();
}

void CResetScreenDlg::UpdateSamplingModeAvailability()
{
    const bool repeated = m_nProfiles > 1;
    if (repeated) {
        // More than one profile leaves only recording in the logger or on radio. A live mode that
        // is chosen falls back to mode 0 before its radio is disabled, so that the disabled radio
        // is not left as the choice.
        for (const int id : {IDC_RESET_MODE1, IDC_RESET_MODE3}) {
            if (IsChecked(id)) {
                Check(id, false);
                Check(IDC_RESET_MODE0, true);
            }
            SetControlEnabled(id, false);
        }
        // A run that repeats starts on the logger's own trigger.
        if (IsChecked(IDC_RESET_START_NOW) || IsChecked(IDC_RESET_START_AT)) {
            Check(IDC_RESET_START_NOW, false);
            Check(IDC_RESET_START_AT, false);
            Check(IDC_RESET_START_MANUAL, true);
        }
    } else if (!m_bLiveModesHeld) {
        // Skipped while the external start holds the live modes back; enabling them here would
        // offer them again beside a start that excludes them.
        SetControlEnabled(IDC_RESET_MODE1, m_bMode1Allowed != 0);
        SetControlEnabled(IDC_RESET_MODE3, m_bMode3Allowed != 0);
    }
    for (const int id : {IDC_RESET_START_NOW, IDC_RESET_START_AT, IDC_RESET_START_TIME_HINT})
        SetControlEnabled(id, !repeated);
    OnStartTriggerChoice();
    // Comes after OnStartTriggerChoice, which enables these two fields whenever their radio is
    // checked.
    if (repeated)
        for (const int id : {IDC_RESET_START_DATE, IDC_RESET_START_TIME})
            SetControlEnabled(id, false);
}

void CResetScreenDlg::UpdateStopTriggerAvailability()
{
    const bool repeated = m_nProfiles > 1;
    if (repeated && IsChecked(IDC_RESET_STOP_AT)) {
        Check(IDC_RESET_STOP_AT, false);
        // A stop by hand where the options leave it, else on a rise.
        const QWidget* manual = GetDlgItem(IDC_RESET_STOP_MANUAL);
        Check(manual != nullptr && manual->isEnabled() ? IDC_RESET_STOP_MANUAL : IDC_RESET_STOP_RISE, true);
    }
    // Disabled after the choice has been moved away from it, so the stop that gets stored is one
    // the user can still see and change.
    SetControlEnabled(IDC_RESET_STOP_AT, !repeated);
    SetControlEnabled(IDC_RESET_STOP_TIME_HINT, !repeated);
    OnStopTriggerChoice();
}

// The mode the screen stands for now. A later event has its mode radios disabled while it is
// shown, and by the radios alone every run would then look like mode 0, so the first event's
// stored mode answers instead. Otherwise a hidden or disabled radio does not count, and 0 is the
// answer when no other mode does.
int CResetScreenDlg::GetLoggingMode() const
{
    // A later event records in the mode its run starts with.
    if (!m_heldModeRadios.empty() && !m_events.empty())
        return static_cast<int>(m_events.front().m_nLoggingMode);
    if (IsShownAndChecked(IDC_RESET_MODE1))
        return 1;
    if (IsShownAndChecked(IDC_RESET_MODE3))
        return 3;
    if (IsShownAndChecked(IDC_RESET_MODE2))
        return 2;
    return 0;
}

void CResetScreenDlg::OnLoggingMode(int mode)
{
    // Events of a mode of their own: the run records as the logger can
    // keep it, every event in one mode or, starting on radio, later events
    // that leave it. A live mode or radio goes to every event; recording in
    // the logger only goes to the event shown when it is a later one and no
    // event is live, else to every event.
    if (m_bPerEventModes && m_pEventList != nullptr && m_nCurrentEvent >= 0 &&
        m_nCurrentEvent < static_cast<int>(m_events.size())) {
        const bool live = std::any_of(m_events.begin(), m_events.end(), [](const StructEventInformation& event) {
            return event.m_nLoggingMode == 1 || event.m_nLoggingMode == 3;
        });
        // With three events on radio and the third shown, choosing mode 0 changes the third only.
        // With the first shown it changes all three, and so does choosing mode 2 on whichever
        // event is shown.
        if (mode == 0 && m_nCurrentEvent > 0 && !live)
            m_events[static_cast<std::size_t>(m_nCurrentEvent)].m_nLoggingMode = 0;
        else
            for (StructEventInformation& event : m_events)
                event.m_nLoggingMode = static_cast<unsigned>(mode);
        UpdateEventButtonMarks();
    }
    ApplyLoggingModeLimits();
}

void CResetScreenDlg::ApplyLoggingModeLimits()
{
    if (const CGlobalOptions* options = GetProgramOptions(); options && options->GetUseDefaultSampleInterval()) {
        // The fixed interval is put back first and the mode's least applied after it, so a default
        // that is too short for the mode is still raised.
        m_sampleInterval = options->GetDefaultSampleInterval();
        ShowSampleInterval();
    }
    const int mode = GetLoggingMode();
    // The 21-series loggers take the radio least only where it binds.
    const int type = m_nLoggerType;
    // The types listed take the radio least only while IsRadioMinimumInForce says so; other types
    // take it in mode 2 without that test.
    const bool radioLeastWhereItBinds = type == 10 || type == 15 || type == 16 || type == 17 || type == 19 ||
                                        type == 20 || type == 21 || type == 22 || type == 25 || IsTVLoggerType(type);
    if ((mode == 1 || mode == 3) && m_sampleInterval < m_limits.leastLive)
        m_sampleInterval = m_limits.leastLive;
    else if (mode == 2 && m_sampleInterval < m_limits.leastRadio && (!radioLeastWhereItBinds || IsRadioMinimumInForce()))
        m_sampleInterval = m_limits.leastRadio;
    UpdateRunDuration();
    ShowSampleInterval();
    // The other events of a run follow the mode's least as well.
    if (m_pEventList != nullptr && (mode == 1 || mode == 3))
        RaiseEventIntervals(m_limits.leastLive);
    else if (m_pEventList != nullptr && mode == 2)
        RaiseEventIntervalsToRadioMinimum();
    // GetLoggingMode answers 0 both for mode 0 and for no mode at all, so the radios themselves
    // are asked here. Without a chosen mode the settings button stays usable.
    const bool noMode = !IsChecked(IDC_RESET_MODE0) && !IsChecked(IDC_RESET_MODE1) && !IsChecked(IDC_RESET_MODE2) &&
                        !IsChecked(IDC_RESET_MODE3);
    SetControlEnabled(IDC_RESET_TELEMETRY_SETTINGS, mode == 2 || noMode);
}

// ---- probes

void CResetScreenDlg::CreateProbeButtons(int rows, int perRow)
{
    BuildProbeButtons(rows, perRow, m_nProbes);
}

void CResetScreenDlg::BuildProbeButtons(int rows, int perRow, int count)
{
    QWidget* place = GetDlgItem(IDC_RESET_PROBES);
    if (!place)
        return;
    // The bank is made and connected once and reused by later calls; a second connection would run
    // the handler twice for each click.
    if (!m_pProbeButtons) {
        m_pProbeButtons = new CProbeButtonBank(place);
        connect(m_pProbeButtons, &CButtonBank::ButtonClicked, this, [this] { OnProbeButtonNotify(); });
        connect(m_pProbeButtons, &CButtonBank::ButtonRightClicked, this, [this] { OnProbeButtonNotify(); });
    }
    // Starts from an empty bank, so the buttons can be built again with another number of probes.
    m_pProbeButtons->RemoveAll();
    const CString caption = LoadCommsUiText(kResetScreenProbeCaption);
    for (int k = 0; k < count; ++k) {
        auto* button = new CProbeButton;
        button->SetCaption(caption + CString(std::to_string(k + 1).c_str()));
        button->setObjectName(QString::number(kResetScreenFirstProbeCommand + k));
        button->resize(kResetScreenProbeButtonSize, kResetScreenProbeButtonSize);
        m_pProbeButtons->AddButton(button);
    }
    ColourProbeButtons(*m_pProbeButtons);
    m_pProbeButtons->SetRowCount(std::max(1, rows));
    m_pProbeButtons->SetButtonsPerRow(perRow);
    MakeProbeTypeCells(std::max(1, rows));
}

void CResetScreenDlg::MakeProbeTypeCells(int rows)
{
    QWidget* place = GetDlgItem(IDC_RESET_PROBES);
    if (!m_bProbeTypePictures) {
        // Without pictures the labels of an earlier arrangement are deleted and the list emptied,
        // so that no stale pointer is left in m_probeTypeCells.
        for (QLabel* cell : m_probeTypeCells)
            delete cell;
        m_probeTypeCells.clear();
        for (int row = 0; row + 1 < rows; ++row)
            m_pProbeButtons->SetRowVerticalGap(row, 2);
        m_pProbeButtons->move(0, 0);
        // The buttons are arranged before the size of the bank is read, since the place around it
        // is made to fit that size.
        m_pProbeButtons->ArrangeButtons();
        place->setMinimumHeight(m_pProbeButtons->GetHeight() + 2);
        place->setMinimumWidth(m_pProbeButtons->GetWidth() + 2);
        return;
    }
    // A row of picture cells stands above each row of buttons.
    PlaceProbeTypePictures(*place, *m_pProbeButtons, rows, m_nProbePictureSet == 1, m_probeTypeCells);
    ShowProbeTypePictures();
}

void CResetScreenDlg::ShowProbeTypePictures()
{
    ::ShowProbeTypePictures(m_pResetParameters ? m_pResetParameters->GetProbeProfile() : nullptr,
                            m_nProbePictureSet == 1, m_probeTypeCells);
}

QLabel* CResetScreenDlg::GetProbeTypeCell(int probe) const
{
    return probe >= 0 && probe < static_cast<int>(m_probeTypeCells.size()) ? m_probeTypeCells[static_cast<size_t>(probe)]
                                                                          : nullptr;
}

int CResetScreenDlg::CountProbeChannels() const
{
    const CProbeProfile* profile = m_pResetParameters ? m_pResetParameters->GetProbeProfile() : nullptr;
    return profile ? CountProfileChannels(*profile) : 0;
}

void CResetScreenDlg::CreateChannelProbeButtons()
{
    const int channels = CountProbeChannels();
    // Where the profile gives no channels the probe count of the logger stands in.
    const int n = channels > 0 ? channels : m_nProbes;
    // Up to six buttons stand in one row, more in two with the odd one in the first: 7 gives rows
    // of 4 and 3, 12 gives two rows of 6.
    if (n > 6)
        BuildProbeButtons(2, n / 2 + (n % 2), n);
    else
        BuildProbeButtons(1, n, n);
}

void CResetScreenDlg::LoadProbeButtons()
{
    if (!m_pResetParameters || !m_pProbeButtons)
        return;
    const CGlobalOptions* options = GetProgramOptions();
    const bool probeOneFixed = !(options && options->GetAllowProbeOneToBeDisabled());
    LoadProbeButtonStates(*m_pProbeButtons, *m_pResetParameters->GetProbeProfile(), m_nLoggerType == 7, probeOneFixed);
    ShowProbeTypePictures();
}

int CResetScreenDlg::CountSelectedProbes() const
{
    // Without buttons nothing can be deselected, so every probe counts.
    return m_pProbeButtons ? CountSelectedButtons(*m_pProbeButtons) : m_nProbes;
}

bool CResetScreenDlg::HasSelectedHumidityProbe() const
{
    return m_pProbeButtons && HasSelectedHumidityButton(*m_pProbeButtons);
}

void CResetScreenDlg::OnProbeButtonNotify()
{
    // The first probe records unless the options let it go.
    if (m_pProbeButtons && m_pProbeButtons->GetButtonCount() > 0) {
        // The click has already changed the state when this runs, so a fixed first probe is
        // switched back on here. It has to happen before the selected probes are counted below.
        CEnhancedButton* first = m_pProbeButtons->GetButton(0);
        if (first->property("fixed").toBool() && first->GetState() != CEnhancedButton::StateNormal)
            first->SetState(CEnhancedButton::StateNormal);
    }
    if (const CGlobalOptions* options = GetProgramOptions(); options && options->GetUseDefaultSampleInterval()) {
        m_sampleInterval = options->GetDefaultSampleInterval();
        ShowSampleInterval();
    }
    // The number of probes sets the limits, and ReadIntervalEdit then fits the interval into them.
    // In the opposite order the interval would be judged by the limits of the old selection.
    SetIntervalLimits(CountSelectedProbes());
    ReadIntervalEdit();
    OnProbeSelectionChanged();
}

// ---- start and stop

void CResetScreenDlg::LoadStartTrigger()
{
    if (!m_pResetParameters)
        return;
    // Check does not clear the other radios of a set, so all of them are cleared before one is
    // chosen.
    for (const SResetStartRadio& radio : kResetStartRadios)
        Check(radio.id, false);
    const CTriggerDefinitions* first = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    const CTriggerQuantity* condition = first && first->GetCount() > 0 ? first->GetTriggerQuantity(0) : nullptr;
    // Without a stored condition the type is 0, a start at once, which then passes through the
    // correction for the logger type like a stored one.
    int a = condition ? condition->GetTriggerType() : 0;
    if (condition && a == 1)
        m_startRiseLevel = condition->GetTriggerLevel();
    else if (condition && a == 2)
        m_startFallLevel = condition->GetTriggerLevel();
    if (condition && (a == 1 || a == 2))
        m_startTriggerChannel = condition->GetTriggerChannel();
    ShowTriggerProbes(true, m_startTriggerChannel);
    // These loggers start at once by recording from now.
    if (m_nLoggerType == 24 || m_nLoggerType == 25)
        if (const CString now = LoadCommsUiText(kResetRecordNowCaption); !now.IsEmpty() && GetDlgItem(IDC_RESET_START_NOW))
            SetDlgItemText(IDC_RESET_START_NOW, now);
    a = CorrectStartTriggerType(m_nLoggerType, a, m_bExternalTrigger != 0);
    // By hand is the answer for a type that no radio stands for. The test after the loop then
    // makes sure the radio found is really on offer.
    int id = IDC_RESET_START_MANUAL;
    for (const SResetStartRadio& radio : kResetStartRadios)
        if (radio.type == a)
            id = radio.id;
    // A start this screen does not offer: the first start it does offer, by
    // hand before at a time, on a rise, on a fall, at once, from outside.
    if (const QWidget* radio = GetDlgItem(id); radio == nullptr || radio->isHidden()) {
        id = IDC_RESET_START_MANUAL;
        for (const int candidate : {IDC_RESET_START_MANUAL, IDC_RESET_START_AT, IDC_RESET_START_RISE,
                                    IDC_RESET_START_FALL, IDC_RESET_START_NOW, IDC_RESET_START_EXTERNAL})
            if (const QWidget* offered = GetDlgItem(candidate);
                offered != nullptr && !offered->isHidden() && offered->isEnabled()) {
                id = candidate;
                break;
            }
    }
    Check(id, true);
    SetEditText(IDC_RESET_START_RISE_LEVEL, CString(ResetScreenUnits().FormatTemperature(m_startRiseLevel).c_str()));
    SetEditText(IDC_RESET_START_FALL_LEVEL, CString(ResetScreenUnits().FormatTemperature(m_startFallLevel).c_str()));
    OnStartTriggerChoice();
}

void CResetScreenDlg::LoadStopTrigger()
{
    if (!m_pResetParameters)
        return;
    for (const SResetStartRadio& radio : kResetStopRadios)
        Check(radio.id, false);
    CTriggerDefinitions* first = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    const CTriggerQuantity* stop = first ? first->GetEndTrigger() : nullptr;
    // A profile without a stop condition is taken as stopped by hand. The chain below also turns
    // every type other than 1, 2, 3 and 6 into 4.
    int a = stop ? stop->GetTriggerType() : 4;
    if (a == 1)
        m_stopRiseLevel = stop->GetTriggerLevel();
    else if (a == 2)
        m_stopFallLevel = stop->GetTriggerLevel();
    else if (a == 6)
        m_stopDuration = static_cast<long long>(stop->m_dDuration);
    else if (a != 3)
        a = 4;
    if (a == 1 || a == 2)
        m_stopTriggerChannel = stop->GetTriggerChannel();
    ShowTriggerProbes(false, m_stopTriggerChannel);
    const CGlobalOptions* options = GetProgramOptions();
    const bool buttonsOff = options && options->GetDisableStartAndStopButtonsDuringRun();
    int id = IDC_RESET_STOP_MANUAL;
    // If the options switch the logger's buttons off during a run, a stop by hand is not possible.
    // Type 4 then reaches the last choice of this chain, a stop on a rise, and its own radio is
    // disabled.
    if (buttonsOff || a != 4) {
        id = a == 2 ? IDC_RESET_STOP_FALL : a == 3 ? IDC_RESET_STOP_AT : a == 6 ? IDC_RESET_STOP_AFTER
                                                                              : IDC_RESET_STOP_RISE;
        if (a == 4)
            SetControlEnabled(IDC_RESET_STOP_MANUAL, false);
    }
    Check(id, true);
    SetEditText(IDC_RESET_STOP_RISE_LEVEL, CString(ResetScreenUnits().FormatTemperature(m_stopRiseLevel).c_str()));
    SetEditText(IDC_RESET_STOP_FALL_LEVEL, CString(ResetScreenUnits().FormatTemperature(m_stopFallLevel).c_str()));
    SetEditText(IDC_RESET_STOP_AFTER_TIME, FormatResetInterval(m_stopDuration));
    OnStopTriggerChoice();
}

void CResetScreenDlg::ShowTriggerProbes(bool start, int channel)
{
    const int probes = std::max(1, m_nProbes);
    const int ids[] = {start ? IDC_RESET_START_RISE_PROBE : IDC_RESET_STOP_RISE_PROBE,
                       start ? IDC_RESET_START_FALL_PROBE : IDC_RESET_STOP_FALL_PROBE};
    for (int id : ids) {
        auto* combo = GetDlgItemAs<QComboBox>(id);
        if (combo == nullptr)
            continue;
        combo->clear();
        for (int p = 1; p <= probes; ++p)
            combo->addItem(ResetScreenText(IDS_RESET_PROBE).replace(QStringLiteral("%1"), QString::number(p)));
        // The list shows probe numbers from 1, its index is the channel from 0: channel 2 selects
        // probe 3. A stored channel the logger does not have selects the first probe.
        combo->setCurrentIndex(channel >= 0 && channel < probes ? channel : 0);
    }
}

int CResetScreenDlg::ChosenTriggerChannel(int comboId) const
{
    const auto* combo = GetDlgItemAs<QComboBox>(comboId);
    // An empty list has the index -1, which counts as channel 0, as does a missing list.
    return combo != nullptr && combo->currentIndex() > 0 ? combo->currentIndex() : 0;
}

void CResetScreenDlg::OnStartTriggerChoice()
{
    // Disables every field that belongs to one start and then enables those of the chosen one, so
    // at most one start has open fields. DoDataExchange builds on this: it checks only levels and
    // delays whose field is enabled.
    for (int id : {IDC_RESET_START_DATE, IDC_RESET_START_TIME, IDC_RESET_START_RISE_LEVEL, IDC_RESET_START_FALL_LEVEL,
                   IDC_RESET_START_DELAY_TIME, IDC_RESET_COMBINED_SETUP})
        SetControlEnabled(id, false);
    if (IsChecked(IDC_RESET_START_AT)) {
        SetControlEnabled(IDC_RESET_START_DATE, true);
        SetControlEnabled(IDC_RESET_START_TIME, true);
    } else if (IsChecked(IDC_RESET_START_RISE)) {
        SetControlEnabled(IDC_RESET_START_RISE_LEVEL, true);
    } else if (IsChecked(IDC_RESET_START_FALL)) {
        SetControlEnabled(IDC_RESET_START_FALL_LEVEL, true);
    } else if (IsChecked(IDC_RESET_START_DELAY)) {
        SetControlEnabled(IDC_RESET_START_DELAY_TIME, true);
    } else if (IsChecked(IDC_RESET_START_COMBINED)) {
        SetControlEnabled(IDC_RESET_COMBINED_SETUP, true);
    }
    // A run started from the external input is recorded in the logger only.
    if (m_bExternalTrigger) {
        if (IsChecked(IDC_RESET_START_EXTERNAL)) {
            for (const int id : {IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3}) {
                if (IsChecked(id)) {
                    // The live or radio choice is moved to mode 0 before its radio is disabled,
                    // since a disabled radio that stays checked would still count for IsChecked.
                    Check(id, false);
                    Check(IDC_RESET_MODE0, true);
                }
                SetControlEnabled(id, false);
            }
            m_bLiveModesHeld = 1;
            ApplyLoggingModeLimits();
        } else if (m_bLiveModesHeld) {
            // The flag limits this to the first change away from the external start. Without it
            // each click on another start would run the mode choice again.
            m_bLiveModesHeld = 0;
            SelectLoggingMode(GetLoggingMode());
        }
    }
    ShowStopTriggerMessage();
}

void CResetScreenDlg::OnStopTriggerChoice()
{
    for (int id : {IDC_RESET_STOP_DATE, IDC_RESET_STOP_TIME, IDC_RESET_STOP_RISE_LEVEL, IDC_RESET_STOP_FALL_LEVEL,
                   IDC_RESET_STOP_AFTER_TIME})
        SetControlEnabled(id, false);
    if (IsChecked(IDC_RESET_STOP_AT)) {
        SetControlEnabled(IDC_RESET_STOP_DATE, true);
        SetControlEnabled(IDC_RESET_STOP_TIME, true);
    } else if (IsChecked(IDC_RESET_STOP_RISE)) {
        SetControlEnabled(IDC_RESET_STOP_RISE_LEVEL, true);
    } else if (IsChecked(IDC_RESET_STOP_FALL)) {
        SetControlEnabled(IDC_RESET_STOP_FALL_LEVEL, true);
    } else if (IsChecked(IDC_RESET_STOP_AFTER)) {
        SetControlEnabled(IDC_RESET_STOP_AFTER_TIME, true);
    }
    ShowStopTriggerMessage();
}

bool CResetScreenDlg::ShowStopTriggerMessage()
{
    // Gathers both conditions from the controls as they stand. Levels are in degrees C, dates in
    // days as a DATE and delays or run times in milliseconds, so values compare only between
    // conditions of the same type. A field that cannot be read leaves hasValue false.
    SResetCondition start;
    SResetCondition stop;
    if (m_bStopTrigger) {
        if (IsShownAndChecked(IDC_RESET_STOP_RISE)) {
            stop.type = 1;
            stop.hasValue = ReadLevel(IDC_RESET_STOP_RISE_LEVEL, stop.value);
        } else if (IsShownAndChecked(IDC_RESET_STOP_FALL)) {
            stop.type = 2;
            stop.hasValue = ReadLevel(IDC_RESET_STOP_FALL_LEVEL, stop.value);
        } else if (IsShownAndChecked(IDC_RESET_STOP_AT)) {
            stop.type = 3;
            const COleDateTime when = ReadDateTimeEdits(IDC_RESET_STOP_DATE, IDC_RESET_STOP_TIME);
            stop.hasValue = when.GetStatus() == COleDateTime::valid;
            stop.value = stop.hasValue ? static_cast<double>(static_cast<DATE>(when)) : 0;
        } else if (IsShownAndChecked(IDC_RESET_STOP_AFTER)) {
            stop.type = 6;
            long long duration = 0;
            stop.hasValue = ParseResetInterval(GetEditText(IDC_RESET_STOP_AFTER_TIME), duration);
            stop.value = static_cast<double>(duration);
        }
        if (IsShownAndChecked(IDC_RESET_START_RISE)) {
            start.type = 1;
            start.hasValue = ReadLevel(IDC_RESET_START_RISE_LEVEL, start.value);
        } else if (IsShownAndChecked(IDC_RESET_START_FALL)) {
            start.type = 2;
            start.hasValue = ReadLevel(IDC_RESET_START_FALL_LEVEL, start.value);
        } else if (IsShownAndChecked(IDC_RESET_START_AT)) {
            start.type = 3;
            const COleDateTime when = ReadDateTimeEdits(IDC_RESET_START_DATE, IDC_RESET_START_TIME);
            start.hasValue = when.GetStatus() == COleDateTime::valid;
            start.value = start.hasValue ? static_cast<double>(static_cast<DATE>(when)) : 0;
        } else if (IsShownAndChecked(IDC_RESET_START_DELAY)) {
            start.type = 6;
            long long delay = 0;
            start.hasValue = ParseResetInterval(GetEditText(IDC_RESET_START_DELAY_TIME), delay);
            start.value = static_cast<double>(delay);
        }
    }
    bool warn = false;
    if (m_bStopTrigger && EventsInUse()) {
        // Every event counts, the one shown as its controls stand.
        std::vector<SResetCondition> events;
        for (std::size_t i = 0; i < m_events.size(); ++i) {
            const StructEventInformation& event = m_events[i];
            SResetCondition condition;
            condition.type = static_cast<int>(event.m_nTriggerType);
            condition.hasValue = true;
            // An event keeps a date in a field of its own and everything else in m_value: a level
            // in degrees C, or a delay in milliseconds for type 6.
            condition.value = event.m_nTriggerType == 3 ? static_cast<double>(static_cast<DATE>(event.m_dateTime))
                                                        : event.m_value;
            if (condition.type == 3)
                condition.hasValue = event.m_dateTime.GetStatus() == COleDateTime::valid;
            events.push_back(static_cast<int>(i) == m_nCurrentEvent ? start : condition);
        }
        warn = IsStopMetAtStartOfEvents(events, stop);
    } else if (m_bStopTrigger) {
        warn = IsStopMetAtStart(start, stop);
    }
    ShowControl(IDC_RESET_STOP_WARNING, warn);
    return warn;
}

bool CResetScreenDlg::EventsInUse() const
{
    const QWidget* list = GetDlgItem(IDC_RESET_EVENT_LIST);
    return m_pEventList != nullptr && list != nullptr && !list->isHidden() && !m_events.empty();
}

long long CResetScreenDlg::FitSampleInterval(long long interval, int loggerType, int probesUsed, int humidity)
{
    const CGlobalOptions* options = GetProgramOptions();
    return ClampSampleIntervalForType(interval, loggerType, probesUsed, humidity != 0,
                                      options != nullptr ? options->GetOrbix2MinSampleInterval() : 0);
}

// Serves the stop time as well as the start time. It shows the message itself, so the caller only
// has to refuse the exchange.
bool CResetScreenDlg::ValidateStartDateTime(const COleDateTime& date, const COleDateTime& time)
{
    // A start that is no date and time would be programmed as a start in
    // the past: it is refused as one.
    bool accepted = date.GetStatus() == COleDateTime::valid && time.GetStatus() == COleDateTime::valid;
    if (accepted) {
        COleDateTime when;
        when.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(),
                         time.GetSecond());
        accepted = IsStartAheadOf(when, COleDateTime::GetCurrentTime());
    }
    if (!accepted)
        AfxMessageBox(LoadCommsUiText(kResetScreenPastStart), MB_OK | MB_ICONEXCLAMATION);
    return accepted;
}

void CResetScreenDlg::DoDataExchange(CDataExchange* pDX)
{
    // Saving relies on the MFC convention that Fail and the DDV checks do not return when they
    // refuse a value. Each assignment after such a check therefore sees only an accepted value.
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        ShowSampleInterval();
        return;
    }
    // The sample interval: a time inside the logger's range, or nothing is
    // written. What the screen then shows is what OK writes.
    if (QWidget* edit = GetDlgItem(IDC_RESET_INTERVAL); edit && edit->isEnabled()) {
        // Names the field to the exchange before it is checked, so that a refusal can lead the
        // user back to it.
        pDX->PrepareEditCtrl(IDC_RESET_INTERVAL);
        const CString text = GetEditText(IDC_RESET_INTERVAL);
        bool refused = m_bIntervalRefused != 0;
        // A text that equals the one the screen wrote needs no new check. A changed one is checked
        // first and read only when it is in range, so a refused text stays in the box.
        if (text != m_strShownInterval) {
            refused = refused || !IsTypedIntervalInRange(text);
            if (!refused)
                ReadIntervalEdit();
        }
        if (refused) {
            // Cleared with the message, so that the next OK judges the value then in the box and
            // does not repeat an old refusal.
            m_bIntervalRefused = 0;
            CString message = LoadCommsUiText(kResetScreenIntervalRange);
            message.Replace("%1", FormatResetInterval(m_limits.least));
            message.Replace("%2", FormatResetInterval(std::max(m_limits.least, m_limits.most)));
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
    // The start group.
    const auto readLevel = [&](int id, double& level, bool stopCondition) {
        QWidget* edit = GetDlgItem(id);
        // Only the level of the chosen start or stop is enabled, so a leftover text in another
        // field cannot keep the screen from closing.
        if (!edit || !edit->isEnabled())
            return;
        pDX->PrepareEditCtrl(id);
        const STriggerLevelRange range = GetTriggerLevelRange(m_nLoggerType, stopCondition);
        double value = 0;
        // A text that is no temperature gets the range message too.
        if (!ReadLevel(id, value))
            value = range.least - 1;
        CUnitsExchange::DDV_Temperature(pDX, value, CDegreesC(range.least, kUnitCelsius),
                                        CDegreesC(range.most, kUnitCelsius));
        level = value;
    };
    // Delays and run times: 0 to 1,000 hours, with the time range message.
    const auto readDuration = [&](int id, long long& duration) {
        pDX->PrepareEditCtrl(id);
        long long value = 0;
        // An unreadable text becomes -1, which lies below the range's lower end of 0 and so gets
        // the same message as a value that is too long.
        if (!ParseResetInterval(GetEditText(id), value))
            value = -1;
        CUnitsExchange::DDV_Time(pDX, value, CMilliseconds(static_cast<__int64>(0)),
                                 CMilliseconds(static_cast<__int64>(1000 * kResetScreenHour)));
        duration = value;
    };
    if (IsChecked(IDC_RESET_START_AT)) {
        pDX->PrepareEditCtrl(IDC_RESET_START_TIME);
        const COleDateTime when = ReadDateTimeEdits(IDC_RESET_START_DATE, IDC_RESET_START_TIME);
        if (!ValidateStartDateTime(when, when))
            pDX->Fail();
        m_startDateTime = when;
    }
    readLevel(IDC_RESET_START_RISE_LEVEL, m_startRiseLevel, false);
    readLevel(IDC_RESET_START_FALL_LEVEL, m_startFallLevel, false);
    if (QWidget* edit = GetDlgItem(IDC_RESET_START_DELAY_TIME); edit && edit->isEnabled() && !edit->isHidden()) {
        long long delay = 0;
        readDuration(IDC_RESET_START_DELAY_TIME, delay);
        m_startDelay = delay;
    }
    // Runs after the start fields have passed their checks and before the return for screens
    // without a stop, so the shown event is stored on those screens too.
    if (m_pEventList)
        StoreCurrentEvent();
    if (!m_bStopTrigger)
        return;
    if (IsChecked(IDC_RESET_STOP_AT)) {
        pDX->PrepareEditCtrl(IDC_RESET_STOP_TIME);
        const COleDateTime when = ReadDateTimeEdits(IDC_RESET_STOP_DATE, IDC_RESET_STOP_TIME);
        if (!ValidateStartDateTime(when, when))
            pDX->Fail();
        m_stopDateTime = when;
    }
    readLevel(IDC_RESET_STOP_RISE_LEVEL, m_stopRiseLevel, true);
    readLevel(IDC_RESET_STOP_FALL_LEVEL, m_stopFallLevel, true);
    if (QWidget* edit = GetDlgItem(IDC_RESET_STOP_AFTER_TIME); edit && edit->isEnabled()) {
        long long duration = 0;
        readDuration(IDC_RESET_STOP_AFTER_TIME, duration);
        m_stopDuration = duration;
    }
}

// ---- storing

void CResetScreenDlg::StoreProbeProfile(int profiles)
{
    if (!m_pResetParameters)
        return;
    // The masks are changed on a copy that then replaces the logger's profile as a whole.
    CProbeProfile profile = *m_pResetParameters->GetProbeProfile();
    int button = 0;
    // i counts channels and button counts buttons; the two drift apart after each humidity probe.
    // With such a probe on channels 0 and 1, channel 2 belongs to button 1.
    for (int i = 0; i < profile.GetProbeCount() && i < std::max(m_nProbes, profile.GetProbeCount()); ++i) {
        CProbe* probe = profile.GetProbe(i);
        probe->SetIntervalMask(0);
        const CEnhancedButton* entry =
            m_pProbeButtons && button < m_pProbeButtons->GetButtonCount() ? m_pProbeButtons->GetButton(button) : nullptr;
        // A probe without a button counts as selected, so a screen that shows no buttons records
        // every probe.
        const bool selected = !entry || entry->GetState() == CEnhancedButton::StateNormal;
        // One mask bit for each profile or event: a selected probe gets the mask 3 for two
        // profiles and 7 for three. StoreSampleProfile and StoreEvents read these bits, so this
        // method has to run before them.
        for (int p = 0; p < std::max(1, profiles); ++p)
            probe->SetIntervalMaskBit(p, selected ? 1 : 0);
        // A humidity probe's button stands for its two channels.
        if (probe->GetMeasurementType() == kResetScreenHumidity && i + 1 < profile.GetProbeCount()) {
            // Steps over the second channel, so that it neither uses up a button nor loses the
            // choice made for the first. Its mask is copied from the first channel whatever its
            // own type says.
            CProbe* second = profile.GetProbe(++i);
            second->SetIntervalMask(probe->GetIntervalMask());
        }
        ++button;
    }
    m_pResetParameters->SetProbeProfile(profile);
}

void CResetScreenDlg::StoreSampleProfile()
{
    if (!m_pResetParameters)
        return;
    const int mode = GetLoggingMode();
    m_programmedInterval = m_sampleInterval;
    const CProbeProfile* probes = m_pResetParameters->GetProbeProfile();
    CProbeSampleIntervals list;
    // Loggers below type 27 take one interval for each probe, with 0 for a probe that does not
    // record; from type 27 on a single interval stands for all. With 2000 ms and the second of
    // three probes off, the list is 2000, 0, 2000.
    if (m_nLoggerType < 27) {
        for (int i = 0; i < probes->GetProbeCount(); ++i)
            list.AddInterval(CSampleInterval(
                CMilliseconds(probes->GetProbe(i)->IsIntervalMaskBitSet(0) ? m_sampleInterval : 0), 0, CMilliseconds()));
    } else {
        list.AddInterval(CSampleInterval(CMilliseconds(m_sampleInterval), 0, CMilliseconds()));
    }
    CSampleProfile samples;
    samples.m_nGroupSetting = m_nLoggerType < 27 ? 1 : 0;
    // Every profile of a repeated run gets the same list of intervals.
    for (int i = 0; i < std::max(1, m_nProfiles); ++i)
        samples.AddProbeSampleIntervals(list);
    samples.SetSamplingMode(mode);
    m_bLiveAfterReset = mode != 0 ? 1 : 0;
    m_bRadioAfterReset = mode == 2 ? 1 : 0;
    m_pResetParameters->SetSampleProfile(samples);
}

void CResetScreenDlg::StoreTriggerProfile()
{
    if (!m_pResetParameters)
        return;
    // By hand is stored when no start is checked.
    int type = 4;
    for (const SResetStartRadio& radio : kResetStartRadios)
        if (IsChecked(radio.id))
            type = radio.type;
    CTriggerQuantity condition;
    condition.SetTriggerType(type);
    if (type == 3)
        condition.SetTriggerTime(m_startDateTime);
    else if (type == 1)
        condition.SetTriggerLevel(m_startRiseLevel);
    else if (type == 2)
        condition.SetTriggerLevel(m_startFallLevel);
    if (type == 1 || type == 2) {
        m_startTriggerChannel = ChosenTriggerChannel(type == 1 ? IDC_RESET_START_RISE_PROBE : IDC_RESET_START_FALL_PROBE);
        condition.SetTriggerChannel(m_startTriggerChannel);
    }
    CTriggerDefinitions definitions;
    for (int i = 0; i < std::max(1, m_nProfiles); ++i)
        definitions.AddTriggerQuantity(condition);
    // Replaces the whole trigger profile, the stop condition included. StoreStopTrigger therefore
    // has to run after this method and not before it.
    m_triggerProfile = CTriggerProfile();
    m_triggerProfile.AddTriggerDefinitions(definitions);
    m_pResetParameters->SetTriggerProfile(m_triggerProfile);
}

void CResetScreenDlg::StoreStopTrigger()
{
    if (!m_pResetParameters)
        return;
    // Works directly on the end condition inside the logger's parameters. Without trigger
    // definitions there is nothing to hold it and nothing is stored, so the start has to be stored
    // first.
    CTriggerDefinitions* first = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    if (!first)
        return;
    CTriggerQuantity* stop = first->GetEndTrigger();
    int type = 4;
    for (const SResetStartRadio& radio : kResetStopRadios)
        if (IsChecked(radio.id))
            type = radio.type;
    stop->SetTriggerType(type);
    if (type == 3)
        stop->SetTriggerTime(m_stopDateTime);
    else if (type == 1)
        stop->SetTriggerLevel(m_stopRiseLevel);
    else if (type == 2)
        stop->SetTriggerLevel(m_stopFallLevel);
    if (type == 1 || type == 2) {
        m_stopTriggerChannel = ChosenTriggerChannel(type == 1 ? IDC_RESET_STOP_RISE_PROBE : IDC_RESET_STOP_FALL_PROBE);
        stop->SetTriggerChannel(m_stopTriggerChannel);
    }
    if (type == 6)
        stop->m_dDuration = static_cast<double>(m_stopDuration);
    stop->SetDefinedFlag(1);
}

// ---- closing

bool CResetScreenDlg::IsConnectedMode3Offered() const
{
    return m_bMode3Allowed != 0 && GetDlgItem(IDC_RESET_MODE3) != nullptr;
}

bool CResetScreenDlg::CheckBeforeClosing()
{
    // A logger without its battery pack may only record while connected
    // (known once the logger has reported its status).
    const CGlobalOptions* allow = GetProgramOptions();
    // Before the first status report the battery fields do not yet tell anything about the logger,
    // so a missing pack is judged only after one has arrived.
    if (m_nStatusReports > 0 && (IsTVLoggerType(m_nLoggerType) || m_nLoggerType == 24 || m_nLoggerType == 25) &&
        IsBatteryPackMissing(m_nLoggerType, m_nBatteryLevel, m_nBatteryType) &&
        !(allow && allow->GetAllowResettingWithNoBatteryPack()) && GetDlgItem(IDC_RESET_MODE1) &&
        !IsChecked(IDC_RESET_MODE1) && !(IsConnectedMode3Offered() && GetLoggingMode() == 3)) {
        AfxMessageBox(LoadCommsUiText(kResetScreenNoBatteryPack), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (CGlobalOptions* options = GetProgramOptions()) {
        // Cancel keeps the screen open, No closes it without applying the mains rejection, and any
        // other answer applies it.
        const int answer = options->CheckNoiseRejection(m_attributes.GetMainsRejection(), m_nLoggerType);
        if (answer == IDCANCEL)
            return false;
        m_bApplyMainsRejection = answer == IDNO ? 0 : 1;
    }
    return true;
}

void CResetScreenDlg::OnOK()
{
    if (!CheckBeforeClosing())
        return;
    BeginClose(false);
}

void CResetScreenDlg::StoreAndClose()
{
    // Runs DoDataExchange. A refused value has already been reported there, and the screen stays
    // open with nothing stored.
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    // Named with its class, so that this version runs even when a derived screen has an OnOK of
    // its own that leads here.
    CResetScreenDlg::OnOK();
}

// Tells whether the shown interval has to keep to the radio least. Where only the start of radio
// logging counts, that is the first event, or with modes for each event one that follows an event
// in another mode: in the modes 2, 0, 2 the first and third are held to it, in 2, 2 only the
// first.
bool CResetScreenDlg::IsRadioMinimumInForce() const
{
    if (!m_bRadioMinimumAtStartOnly || m_pTelemetrySettings == nullptr)
        return true;
    if (m_nCurrentEvent <= 0)
        return true;
    // Where each event has its mode, radio logging begins again on an
    // event that follows one in another mode.
    return m_bPerEventModes && m_nCurrentEvent <= static_cast<int>(m_events.size()) &&
           m_events[static_cast<std::size_t>(m_nCurrentEvent) - 1].m_nLoggingMode != 2;
}

void CResetScreenDlg::RaiseEventIntervals(long long least)
{
    // Where each event has its mode, only those in the mode shown.
    const unsigned mode = static_cast<unsigned>(GetLoggingMode());
    // The shown event is left out, because its interval is in m_sampleInterval and the caller has
    // raised that one already.
    for (std::size_t i = 0; i < m_events.size(); ++i)
        if (static_cast<int>(i) != m_nCurrentEvent && m_events[i].m_interval < least &&
            (!m_bPerEventModes || m_events[i].m_nLoggingMode == mode))
            m_events[i].m_interval = least;
}

void CResetScreenDlg::RaiseEventIntervalsToRadioMinimum()
{
    // With this set only the first event can be raised, and not even that one while it is shown,
    // since its interval is then held by m_sampleInterval.
    const bool firstOnly = m_bRadioMinimumAtStartOnly && m_pTelemetrySettings != nullptr;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (static_cast<int>(i) == m_nCurrentEvent || (firstOnly && i > 0))
            continue;
        // An event of its own mode records on radio only in mode 2.
        if (m_bPerEventModes && m_events[i].m_nLoggingMode != 2)
            continue;
        m_events[i].m_interval = std::max(m_events[i].m_interval, m_limits.leastRadio);
    }
}

long long CResetScreenDlg::RaiseIntervalForMode()
{
    long long interval = m_sampleInterval;
    const int mode = GetLoggingMode();
    if (mode == 2 && IsRadioMinimumInForce() && interval < m_limits.leastRadio)
        interval = m_limits.leastRadio;
    else if ((mode == 1 || mode == 3) && interval < m_limits.leastLive)
        interval = m_limits.leastLive;
    // The logger's own range comes last and has the final word over the least of the mode.
    interval = std::clamp(interval, m_limits.least, std::max(m_limits.least, m_limits.most));
    if (interval != m_sampleInterval) {
        m_sampleInterval = interval;
        ShowSampleInterval();
    }
    return interval;
}

void CResetScreenDlg::OnCancel()
{
    BeginClose(m_bCancelStopsLogger != 0);
}

void CResetScreenDlg::BeginClose(bool cancel)
{
    if (!m_pMeterInputs) {
        EndDialog(cancel ? IDCANCEL : IDOK);
        return;
    }
    // The dialog stays on screen while a poll finishes. Disabling the buttons keeps a second close
    // from starting in that time.
    SetControlEnabled(IDOK, false);
    SetControlEnabled(IDCANCEL, false);
    // Nor may the screen change its layout while it closes.
    SetControlEnabled(IDC_RESET_SWITCH_LAYOUT, false);
    const int code = cancel ? IDCANCEL : IDOK;
    // Set before Stop is called, so that a poll ending right after the request still finds the
    // callback that closes the dialog.
    m_pMeterInputs->SetStoppedCallback([this, code](int, CMeterInputsManager*) { EndDialog(code); });
    m_pMeterInputs->Stop(cancel);
    // A poll still talking to the logger: the screen goes once it ends.
    if (m_pMeterInputs->IsBusy())
        return;
    // Nothing is left to wait for, so the callback is taken away and the dialog is ended here
    // directly.
    m_pMeterInputs->SetStoppedCallback(nullptr);
    EndDialog(code);
}

// ---- the logger's status

void CResetScreenDlg::ShowBatteryBar(int level, const CString& stateText)
{
    if (!m_pBatteryBar)
        return;
    const SBatteryThresholds thresholds = GetBatteryThresholds(m_nLoggerType);
    m_pBatteryBar->m_nCriticalLevel = static_cast<BYTE>(thresholds.low);
    m_pBatteryBar->m_nWarningLevel = static_cast<BYTE>(thresholds.warn);
    m_pBatteryBar->m_clrBackground = RGB(255, 255, 255);
    // A level below 0 is a state code and not a charge: it shows its text on the bar, while a real
    // charge shows the bar alone.
    m_pBatteryBar->m_strText = level < 0 ? stateText : CString();
    // The picture belongs to the codes -2 to -4. Code -5 has a text but no picture.
    m_pBatteryBar->m_pPicture = level >= -4 && level <= -2 ? m_pBatteryBarBitmap.get() : nullptr;
    // Clamped before the narrowing to a byte; -2 would otherwise turn into 254. State codes show
    // an empty bar.
    m_pBatteryBar->SetValue(static_cast<BYTE>(std::clamp(level, 0, 100)));
    m_pBatteryBar->update();
}

void CResetScreenDlg::FlashBatteryText()
{
    m_bBatteryFlashLit = m_bBatteryFlashLit ? 0 : 1;
    if (auto* label = GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT))
        label->setStyleSheet(m_bBatteryFlashLit ? QStringLiteral("color: red; background: white")
                                                : QStringLiteral("color: white; background: red"));
}

void CResetScreenDlg::LayoutBatteryCaption()
{
    const bool shown = m_nBatteryType > 0 && !m_strBatteryCaption.IsEmpty();
    if (shown)
        SetDlgItemText(IDC_RESET_BATTERY_CAPTION, m_strBatteryCaption);
    ShowControl(IDC_RESET_BATTERY_CAPTION, shown);
    ShowControl(IDC_RESET_BATTERY_CAPTION_LINE, shown);
}

void CResetScreenDlg::OnStatusReport(const CVolatile& status)
{
    m_nBatteryLevel = status.GetBatteryState();
    // The simulated logger's empty status would read as a flat battery, so 0 is replaced by a
    // usual charge. A real logger's 0 is kept.
    if (m_nModeFlag == 1 && m_nBatteryLevel == 0)
        m_nBatteryLevel = kSimulatedLoggerBattery;
    // Types 9 and 2 count as having battery type 15, whatever their status says.
    m_nBatteryType = (m_nLoggerType == 9 || m_nLoggerType == 2) ? 15 : status.GetBatteryType();
    // The simulated logger reports no battery of its own: it has the type's
    // usual one, not a missing pack.
    if (m_nModeFlag == 1 && m_nBatteryType == 0)
        m_nBatteryType = GetDefaultBatteryType(m_nLoggerType);
    ++m_nStatusReports;
    // A VT5 on its charger says so beside the charge.
    m_bChargingMark = m_nLoggerType == 25 && status.m_nChargerState > 0 ? 1 : 0;
    // The battery named by its kind, once the logger says which it has.
    if (m_nBatteryType > 0) {
        m_strBatteryCaption = LoadCommsUiText(kResetScreenBatteryCaption);
        if (const std::string kind = GetBatteryTypeName(m_nBatteryType); !kind.empty())
            m_strBatteryCaption += CString(" (") + CString(kind.c_str()) + ")";
    }
    LayoutBatteryCaption();
    ShowControl(IDC_RESET_BATTERY_NOTE_PICTURE, m_nBatteryType == 15);
    ShowControl(IDC_RESET_BATTERY_NOTE, m_nBatteryType == 15);
    // A charge of 0 in the first three reports is taken as not yet known, and the text beside the
    // bar stays back. From the fourth report on 0 is believed.
    const bool textDue = m_nBatteryLevel != 0 || m_nStatusReports >= 4;
    const SBatteryThresholds thresholds = GetBatteryThresholds(m_nLoggerType);
    const bool hidden = m_nBatteryType == 15 && (IsTVLoggerType(m_nLoggerType) || m_nLoggerType == 25);
    ShowControl(IDC_RESET_BATTERY_LEVEL_BAR, !hidden);
    ShowControl(IDC_RESET_BATTERY_TEXT, !hidden);
    if (hidden)
        return;
    if (auto* bar = GetDlgItemAs<QProgressBar>(IDC_RESET_BATTERY_BAR)) {
        bar->setValue(std::clamp(m_nBatteryLevel, 0, 100));
        const EBatteryColour colour = GetBatteryColour(m_nBatteryLevel, thresholds);
        // A level that gives no colour leaves the last one in place.
        if (colour != EBatteryColour::kUnchanged) {
            m_batteryColour = colour;
            // Read by the value of the colour, so the names have to stay in the order of
            // EBatteryColour.
            static const char* const kBarColours[] = {"green", "yellow", "red"};
            bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1 }")
                                   .arg(QString::fromLatin1(kBarColours[static_cast<int>(colour)])));
        }
    }
    CString text;
    if (IsBatteryLevelShown(m_nLoggerType, m_nBatteryLevel, m_nBatteryType)) {
        // The text is written like a printf format but filled by plain replacement, so the doubled
        // percent sign is reduced by hand: "%d%%" becomes "73%".
        text = LoadCommsUiText(kResetScreenBatteryPercent);
        text.Replace("%d", CString(std::to_string(m_nBatteryLevel).c_str()));
        text.Replace("%%", "%");
    } else if (IsBatteryMissingText(m_nLoggerType, m_nBatteryLevel, m_nBatteryType)) {
        text = LoadCommsUiText(kResetScreenChargeBattery);
    } else if (m_nBatteryLevel <= -2 && m_nBatteryLevel >= -5) {
        // The state texts follow one another: code -2 takes text 302, -3 takes 303 and -5 takes
        // 305.
        text = LoadCommsUiText(kResetScreenBatteryStates + static_cast<UINT>(-2 - m_nBatteryLevel));
    }
    if (!textDue)
        text = LoadCommsUiText(kResetScreenReadingLogger);
    // A state code's text is the bar's own; the text beside it is hidden.
    const bool stateOnBar = textDue && !IsBatteryLevelShown(m_nLoggerType, m_nBatteryLevel, m_nBatteryType) &&
                            !IsBatteryMissingText(m_nLoggerType, m_nBatteryLevel, m_nBatteryType) &&
                            m_nBatteryLevel <= -2 && m_nBatteryLevel >= -5;
    ShowBatteryBar(m_nBatteryLevel, stateOnBar ? text : CString());
    // Until the text is due (a first charge, or the fourth report) the
    // text beside the bar stays hidden.
    ShowControl(IDC_RESET_BATTERY_TEXT, textDue && !stateOnBar);
    // A charge at or under the low threshold flashes, saying so; a
    // charging VT5 says that first.
    m_bBatteryFlashing = textDue && m_nBatteryLevel >= 0 && m_nBatteryLevel <= thresholds.low &&
                         IsBatteryLevelShown(m_nLoggerType, m_nBatteryLevel, m_nBatteryType);
    if (textDue) {
        const CString colon = LoadCommsUiText(kResetScreenColon);
        if (m_bBatteryFlashing && m_bChargingMark)
            text = LoadCommsUiText(kResetScreenCharging) + " (" + LoadCommsUiText(kResetScreenBatteryLow) + ")" +
                   colon + " " + text;
        else if (m_bBatteryFlashing)
            text = LoadCommsUiText(kResetScreenBatteryLow) + colon + " " + text;
        else if (m_bChargingMark && !stateOnBar)
            text = LoadCommsUiText(kResetScreenCharging) + colon + " " + text;
    }
    if (auto* label = GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT))
        label->setText(kalvix::ui::ToQString(text));
    if (m_bBatteryFlashing && !m_pBatteryFlashTimer->isActive()) {
        // FlashBatteryText turns the flag over first, so starting from 0 the first look is red on
        // white, at once and not only after the timer's first tick.
        m_bBatteryFlashLit = 0;
        FlashBatteryText();
        m_pBatteryFlashTimer->start();
    } else if (!m_bBatteryFlashing && m_pBatteryFlashTimer->isActive()) {
        m_pBatteryFlashTimer->stop();
        if (auto* label = GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT))
            label->setStyleSheet(QString());
    }

    // From here on the report decides which logging modes are open, and only for the types that
    // can be without their battery pack.
    if (!(IsTVLoggerType(m_nLoggerType) || m_nLoggerType == 24 || m_nLoggerType == 25))
        return;
    const CGlobalOptions* options = GetProgramOptions();
    if (IsBatteryPackMissing(m_nLoggerType, m_nBatteryLevel, m_nBatteryType) &&
        !(options && options->GetAllowResettingWithNoBatteryPack())) {
        // Without its pack the type-24 logger runs one event, live.
        if (m_nLoggerType == 24)
            ForceTriggerOptionA();
        // Live over its lead (mode 1) or, where the screen offers it for a
        // logger reached over Bluetooth, live over that link (mode 3).
        const bool overBluetooth = IsConnectedMode3Offered();
        const int mode = GetLoggingMode();
        // A connected mode the user has already chosen is left alone. Otherwise each report would
        // set it back while the screen is open.
        if (mode != 1 && !(mode == 3 && overBluetooth))
            SelectLoggingMode(overBluetooth ? 3 : 1);
        // Comes after SelectLoggingMode, which enables all four radios at its start and would undo
        // this.
        for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE2})
            SetControlEnabled(id, false);
        if (!overBluetooth)
            SetControlEnabled(IDC_RESET_MODE3, false);
    } else if (IsTVLoggerType(m_nLoggerType) || m_nLoggerType == 25) {
        SetControlEnabled(IDC_RESET_MODE0, true);
        SetControlEnabled(IDC_RESET_MODE2, m_bRadioModeAllowed != 0);
        SetControlEnabled(IDC_RESET_MODE3, m_bMode3Allowed != 0);
    } else if (m_nLoggerType == 24 && m_nBatteryLevel > 0) {
        // Type 24 gets these modes back only on a charge above 0, so a status that carries no
        // charge does not open them.
        SetControlEnabled(IDC_RESET_MODE0, true);
        SetControlEnabled(IDC_RESET_MODE3, true);
    }
}

void CResetScreenDlg::OnLoggerTemperature(double celsius)
{
    m_loggerTemperature = celsius;
    // 0 degrees is a possible temperature, so a flag and not the value tells whether one has
    // arrived.
    m_bLoggerTemperatureKnown = 1;
    // Named, with its unit: a bare number beside the battery bar says
    // nothing of what it is.
    if (auto* label = GetDlgItemAs<QLabel>(IDC_RESET_LOGGER_TEMPERATURE)) {
        const CUnitsFormatter& units = ResetScreenUnits();
        CString text = FormatCommsUiText(kResetScreenLoggerTemperatureText, CString(units.FormatTemperature(celsius).c_str()));
        text.Replace("%2", CString(units.GetTemperatureUnitText().c_str()));
        label->setText(kalvix::ui::ToQString(text));
    }
    UpdateOverTemperatureWarning();
}

void CResetScreenDlg::UpdateOverTemperatureWarning()
{
    const CGlobalOptions* options = GetProgramOptions();
    if (!options)
        return;
    const double most = options->GetMaxLoggerTemp();
    bool hot = m_bLoggerTemperatureKnown && m_loggerTemperature > most;
    // The developer's switch shows and hides the warning in turn, two
    // statuses each, whatever the temperature.
    const IAppServices* app = GetAppServices();
    const CGlobalDebugOptions* debug = app != nullptr ? app->GetDebugOptions() : nullptr;
    if (debug != nullptr && debug->GetAlwaysShowLoggerOverTempWarning()) {
        ++m_overTempCalls;
        hot = m_overTempCalls <= 2 || m_overTempCalls > 4;
        if (m_overTempCalls > 4)
            m_overTempCalls = 0;
    }
    // Acts only when the state changes. Reports that repeat it neither write the text again nor
    // resize the screen.
    if (hot && !m_bOverTempShown) {
        m_bOverTempShown = 1;
        // Holding back the reset always comes with the warning text. If the options ask for
        // neither, the state is still recorded and nothing is shown.
        if (options->GetMaxLoggerTempDisableLoggerReset())
            SetControlEnabled(IDOK, false);
        else if (!options->GetMaxLoggerTempDisplayWarning())
            return;
        // The limit with its unit: a bare number says nothing of the scale.
        const CUnitsFormatter& units = ResetScreenUnits();
        CString text = LoadCommsUiText(kResetScreenOverTemperature);
        text.Replace("%s", CString((units.FormatTemperature(most) + " " + units.GetTemperatureUnitText()).c_str()));
        if (auto* label = GetDlgItemAs<QLabel>(IDC_RESET_OVER_TEMPERATURE))
            label->setText(kalvix::ui::ToQString(text));
        ShowControl(IDC_RESET_OVER_TEMPERATURE_LINE, true);
        ShowControl(IDC_RESET_OVER_TEMPERATURE, true);
        FitToShownControls();
    } else if (!hot && m_bOverTempShown) {
        m_bOverTempShown = 0;
        ShowControl(IDC_RESET_OVER_TEMPERATURE_LINE, false);
        ShowControl(IDC_RESET_OVER_TEMPERATURE, false);
        SetControlEnabled(IDOK, true);
        FitToShownControls();
    }
}

void CResetScreenDlg::FitToShownControls()
{
    // The buttons under a warning move down with it and back up when it
    // goes; the screen keeps its buttons' bottom in view.
    if (QLayout* box = layout())
        box->activate();
    // The layout has been brought up to date just before, so the new size already counts the
    // controls that were shown or hidden.
    adjustSize();
}

bool CResetScreenDlg::ShowHotDataWarning()
{
    const IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services ? services->GetDebugOptions() : nullptr;
    // Hot data: runs on the logger that have not been downloaded, as the
    // logger reports them or as this program knows of them.
    CCommsManager* manager = m_pComms != nullptr ? m_pComms->GetCommsManager() : nullptr;
    const bool show = (debug && debug->GetAlwaysShowHotDataWarning()) || m_attributes.GetHotDataFlag() != 0 ||
                      (manager != nullptr && manager->CountRunsNotDownloaded() > 0);
    ShowControl(IDC_RESET_HOT_DATA_ICON, show);
    ShowControl(IDC_RESET_HOT_DATA_TEXT, show);
    return show;
}

namespace {

// One runner for the whole program, shared by every reset screen. As a local static it is made at
// the first use, whatever the order in which other static objects are set up.
CResetScreenDlg::PassFailSetupRunner& PassFailSetupDialog()
{
    static CResetScreenDlg::PassFailSetupRunner runner;
    return runner;
}

} // namespace

// An empty runner is allowed: ShowPassFailStatus then hides the setup button and OnPassFailSetup
// does nothing.
void CResetScreenDlg::SetPassFailSetupRunner(PassFailSetupRunner runner)
{
    PassFailSetupDialog() = std::move(runner);
}

void CResetScreenDlg::OnPassFailSetup()
{
    if (m_pShownPassFail == nullptr || !PassFailSetupDialog())
        return;
    // The dialog edits the parameters in place, so after OK only the picture and the text need to
    // be renewed.
    if (PassFailSetupDialog()(*m_pShownPassFail, m_nLoggerType, this) == IDOK)
        ShowPassFailStatus(m_pShownPassFail);
}

void CResetScreenDlg::ShowPassFailStatus(COvenPassFailParameters* passFail)
{
    const bool shown = passFail && GetDlgItem(IDC_RESET_PASS_FAIL_PICTURE) && GetDlgItem(IDC_RESET_PASS_FAIL_TEXT);
    // Remembered only while the status is on screen, so that the setup button cannot open
    // parameters that are no longer shown. The object stays the caller's.
    m_pShownPassFail = shown ? passFail : nullptr;
    ShowControl(IDC_RESET_PASS_FAIL_PICTURE, shown);
    ShowControl(IDC_RESET_PASS_FAIL_TEXT, shown);
    ShowControl(IDC_RESET_PASS_FAIL_SETUP, shown && PassFailSetupDialog());
    if (!shown)
        return;
    // One active test of the three is enough to count as set.
    const bool set = passFail->m_bValueTest || passFail->m_bLevelTest || passFail->m_bPeakTest;
    SetDlgItemBitmap(this, IDC_RESET_PASS_FAIL_PICTURE, set ? kResetScreenPassFailSetPicture : kResetScreenPassFailNonePicture,
                     FALSE);
    SetDlgItemText(IDC_RESET_PASS_FAIL_TEXT, LoadCommsUiText(set ? kResetScreenPassFailSet : kResetScreenPassFailNone));
}

// Brings the screen to a single event without pass and fail tests, as a live run needs it. It can
// run with every status report of a type 24 logger without its pack, so a repeated call has to
// leave the same state.
void CResetScreenDlg::ForceTriggerOptionA()
{
    if (auto* single = GetDlgItemAs<QRadioButton>(IDC_RESET_SINGLE_EVENT)) {
        single->setChecked(true);
        if (auto* several = GetDlgItemAs<QRadioButton>(IDC_RESET_SEVERAL_EVENTS_RADIO)) {
            several->setChecked(false);
            several->setEnabled(false);
        }
        // setChecked does not raise clicked, so what depends on the choice is updated by this
        // call.
        OnTriggerOption();
    }
    const CGlobalOptions* options = GetProgramOptions();
    // Clears the tests in the parameters themselves, not only on the screen, unless the options
    // allow them in telemetry.
    if (m_pPassFail != nullptr && !(options != nullptr && options->GetAllowSmartVekInTelemetry())) {
        m_pPassFail->m_bValueTest = 0;
        m_pPassFail->m_bLevelTest = 0;
        m_pPassFail->m_bPeakTest = 0;
        SetControlEnabled(IDC_RESET_PASS_FAIL_SETUP, false);
    }
    ShowPassFailStatus(m_pPassFail);
}

void CResetScreenDlg::CreateTriggerOptionRadios()
{
    // A second call finds the radios in place and leaves them, so neither the controls nor their
    // connections are doubled.
    if (GetDlgItem(IDC_RESET_SINGLE_EVENT) != nullptr)
        return;
    auto* group = new QGroupBox(this);
    auto* row = new QHBoxLayout(group);
    auto* single = new QRadioButton(ResetScreenText(IDS_RESET_SINGLE_EVENT), group);
    auto* several = new QRadioButton(ResetScreenText(IDS_RESET_SEVERAL_EVENTS), group);
    row->addWidget(single);
    row->addWidget(several);
    AddControl(single, IDC_RESET_SINGLE_EVENT);
    AddControl(several, IDC_RESET_SEVERAL_EVENTS_RADIO);
    for (QRadioButton* radio : {single, several})
        connect(radio, &QRadioButton::clicked, this, [this] { OnTriggerOption(); });
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(std::max(0, box->count() - 1), group);
}

void CResetScreenDlg::LoadTriggerOption()
{
    auto* single = GetDlgItemAs<QRadioButton>(IDC_RESET_SINGLE_EVENT);
    auto* several = GetDlgItemAs<QRadioButton>(IDC_RESET_SEVERAL_EVENTS_RADIO);
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (single == nullptr || several == nullptr || logger == nullptr)
        return;
    const bool one = logger->GetCapabilities()->GetAttributes()->GetTriggerOptionA() != 0;
    single->setChecked(one);
    several->setChecked(!one);
    OnTriggerOption();
}

void CResetScreenDlg::StoreTriggerOption()
{
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (logger == nullptr || GetDlgItem(IDC_RESET_SINGLE_EVENT) == nullptr || GetDlgItem(IDC_RESET_SEVERAL_EVENTS_RADIO) == nullptr)
        return;
    SetSingleEventTriggerOption(m_pComms, IsChecked(IDC_RESET_SINGLE_EVENT) ? FALSE : TRUE);
}

// The flag is the reverse of the name: FALSE switches the single event on and sets option A to 1,
// TRUE sets it to 0. Option B is 1 either way; StoreEvents later writes the number of events
// there.
void CResetScreenDlg::SetSingleEventTriggerOption(ICommsLink* comms, BOOL off)
{
    CLogger* logger = comms ? comms->GetLoggerObject() : nullptr;
    if (logger == nullptr)
        return;
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    attributes->SetTriggerOptionA(off ? 0 : 1);
    attributes->SetTriggerOptionB(1);
}

void CResetScreenDlg::OnTriggerOption()
{
    if (IsChecked(IDC_RESET_SINGLE_EVENT)) {
        if (m_nLoggerType == 24)
            SetControlEnabled(IDC_RESET_START_NOW, true);
        SetControlEnabled(IDC_RESET_MODE1, m_bMode1Allowed != 0);
        return;
    }
    if (!IsChecked(IDC_RESET_SEVERAL_EVENTS_RADIO))
        return;
    if (m_nLoggerType == 24) {
        // Type 24 cannot start several events at once, so that start is moved to one by hand
        // before its radio is disabled.
        if (IsChecked(IDC_RESET_START_NOW))
            if (auto* manual = GetDlgItemAs<QRadioButton>(IDC_RESET_START_MANUAL)) {
                manual->setChecked(true);
                OnStartTriggerChoice();
            }
        SetControlEnabled(IDC_RESET_START_NOW, false);
    }
    if (auto* live = GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1)) {
        // Several events rule out mode 1: it is cleared and disabled, and mode 0 is chosen below
        // with an explicit call, since setChecked does not run the click handler.
        live->setChecked(false);
        live->setEnabled(false);
    }
    if (auto* mode0 = GetDlgItemAs<QRadioButton>(IDC_RESET_MODE0)) {
        mode0->setChecked(true);
        OnLoggingMode(0);
    }
}

void CResetScreenDlg::TieTriggerOptionToLoggingModes()
{
    // These connections come on top of those made in BuildControls, and Qt calls them in the order
    // they were made: the mode is applied first, then the event choice follows it. The method has
    // to run after BuildControls and only once, as each call would add another pair.
    if (auto* live = GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1))
        connect(live, &QRadioButton::clicked, this, [this] { ForceTriggerOptionA(); });
    if (auto* logged = GetDlgItemAs<QRadioButton>(IDC_RESET_MODE0))
        connect(logged, &QRadioButton::clicked, this, [this] {
            SetControlEnabled(IDC_RESET_SEVERAL_EVENTS_RADIO, true);
            SetControlEnabled(IDC_RESET_PASS_FAIL_SETUP, true);
        });
}

// ---- trigger events

namespace {

StructEventInformation ResetScreenEvent(long long interval, unsigned type, double value, int probes)
{
    StructEventInformation event;
    event.m_interval = interval;
    event.m_nTriggerType = type;
    event.m_value = value;
    event.m_dateTime = COleDateTime::GetCurrentTime();
    // A combined condition starts as an hour from now and a rise above
    // 100 degrees C.
    event.m_combined.timeKind = kTriggerAtDateTime;
    event.m_combined.timeValue = static_cast<double>(static_cast<DATE>(event.m_dateTime + COleDateTimeSpan(0, 1, 0, 0)));
    event.m_combined.temperatureKind = kTriggerRiseAbove;
    event.m_combined.temperatureValue = 100.0;
    // Limited to 63 probes, so the top bit of the high word stays clear; CountEventProbes masks
    // that bit out as well.
    const int bits = std::clamp(probes, 0, 63);
    // The first 32 probes go into the low word and the rest into the high one. 20 probes give
    // 0xFFFFF and 0, 40 probes give a full low word and 0xFF.
    for (int i = 0; i < bits; ++i)
        (i < 32 ? event.m_probeMaskLow : event.m_probeMaskHigh) |= 1u << (i % 32);
    return event;
}

} // namespace

int CResetScreenDlg::CountEventProbes(const StructEventInformation& event)
{
    return std::popcount(event.m_probeMaskLow) + std::popcount(event.m_probeMaskHigh & 0x7FFFFFFFu);
}

void CResetScreenDlg::LoadEvents(int count, long long defaultIntervalMs)
{
    if (!m_pResetParameters)
        return;
    m_events.clear();
    const CTriggerDefinitions* plan = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    const CSampleProfile* samples = m_pResetParameters->GetSampleProfile();
    const CGlobalOptions* options = GetProgramOptions();
    for (int i = 0; i < count; ++i) {
        // Each event starts from complete defaults, and the stored plan then overrides what it
        // holds. An event beyond the end of the plan remains a rise above 100 degrees C.
        StructEventInformation event = ResetScreenEvent(defaultIntervalMs, 1, 100.0, m_nProbes);
        event.m_dateTime = COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 1, 0, 0);
        const CTriggerQuantity* condition = plan && i < plan->GetCount() ? plan->GetTriggerQuantity(i) : nullptr;
        unsigned type = condition ? static_cast<unsigned>(condition->GetTriggerType()) : 1;
        // A later event starts on a level, after a delay or on a combined
        // condition (where the screen offers them); the first also at once,
        // by hand or at a time.
        const bool laterStart = (type == 6 && GetDlgItem(IDC_RESET_START_DELAY) != nullptr) ||
                                (type == 7 && GetDlgItem(IDC_RESET_START_COMBINED) != nullptr);
        // A later event whose stored start cannot be used there becomes a rise, with the level
        // left at the default.
        if (i > 0 && type != 1 && type != 2 && !laterStart)
            type = 1;
        event.m_nTriggerType = type;
        if (condition && (type == 1 || type == 2))
            event.m_value = condition->GetTriggerLevel();
        else if (condition && type == 6)
            event.m_value = condition->m_dDuration;
        if (condition && type == 7) {
            // The mask says which parts are joined: 0x08 a date and time, 0x40 a delay, 0x02 a
            // rise, 0x04 a fall. 0x42 is a delay with a rise. A part that is absent keeps the
            // default from ResetScreenEvent; StoreEvents writes the same bits.
            const int parts = condition->m_nCombinationMask;
            if (parts & 0x08) {
                event.m_combined.timeKind = kTriggerAtDateTime;
                event.m_combined.timeValue = static_cast<double>(static_cast<DATE>(condition->GetTriggerTime()));
            } else if (parts & 0x40) {
                event.m_combined.timeKind = kTriggerAfterDelay;
                event.m_combined.timeValue = condition->m_dDuration;
            }
            if (parts & (0x02 | 0x04)) {
                event.m_combined.temperatureKind = (parts & 0x02) ? kTriggerRiseAbove : kTriggerFallBelow;
                event.m_combined.temperatureValue = condition->GetTriggerLevel();
            }
        }
        event.m_nLoggingMode = static_cast<unsigned>(samples->GetSamplingMode());
        // A run that starts on radio telemetry marks the later events that
        // record in the logger only (the condition's reserved word, which
        // the logger keeps with the event).
        if (m_bPerEventModes && event.m_nLoggingMode == 2 && i > 0 && condition && condition->m_nReserved != 0)
            event.m_nLoggingMode = 0;
        const CProbeSampleIntervals* list = samples->GetProbeSampleIntervals(i);
        if (list && list->GetIntervalCount() > 0)
            event.m_interval = list->GetInterval(0)->GetInterval().GetMilliseconds();
        else if (options && options->GetUseDefaultSampleInterval())
            event.m_interval = options->GetDefaultSampleInterval();
        m_events.push_back(event);
    }
}

void CResetScreenDlg::LoadDefaultEvents()
{
    m_events = {ResetScreenEvent(3000, 1, 700.0, m_nProbes), ResetScreenEvent(50, 2, 750.0, m_nProbes)};
}

bool CResetScreenDlg::AddEvent()
{
    // Changes only the list of events. OnAddEvent adds the button and updates the screen.
    if (static_cast<int>(m_events.size()) >= m_nMaxEvents)
        return false;
    const CGlobalOptions* options = GetProgramOptions();
    const long long interval =
        options && options->GetUseDefaultSampleInterval() ? options->GetDefaultSampleInterval() : 3000;
    StructEventInformation event = ResetScreenEvent(interval, 1, 100.0, m_nProbes);
    event.m_nLoggingMode = static_cast<unsigned>(GetLoggingMode());
    m_events.push_back(event);
    return true;
}

bool CResetScreenDlg::RemoveEvent()
{
    // The last remaining event cannot be removed, so the first event can be read without a test
    // once there are events.
    if (m_events.size() < 2)
        return false;
    m_events.pop_back();
    return true;
}

void CResetScreenDlg::StoreEvents()
{
    if (!m_pResetParameters || m_events.empty())
        return;
    // Brings the shown event from the controls into m_events first; without this its latest
    // changes would be missing from what is stored.
    if (m_pEventList)
        StoreCurrentEvent();
    const unsigned firstMode = m_events.front().m_nLoggingMode;
    // An event records in its own mode where each has one, else in the
    // first one's.
    const auto modeOf = [this, firstMode](std::size_t i) {
        return m_bPerEventModes ? m_events[i].m_nLoggingMode : firstMode;
    };
    // Where the radio least binds only the start of radio logging, the
    // first event alone takes it (with a mode of each event's own, each
    // event that starts radio logging after one in another mode).
    const bool radioAtStartOnly = m_bRadioMinimumAtStartOnly && m_pTelemetrySettings != nullptr;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        StructEventInformation& event = m_events[i];
        const unsigned mode = modeOf(i);
        // With modes for each event and the least at the start only, the modes 2, 2, 0, 2 hold the
        // first and the fourth event to the least. The second goes on with radio that is already
        // running and may record faster.
        const bool radioStarts = i == 0 || !radioAtStartOnly || (m_bPerEventModes && modeOf(i - 1) != 2);
        // Where each event records probes of its own, radio logging that
        // begins on it is held to the least for those probes.
        const long long radioLeast = radioAtStartOnly && m_bPerEventModes && m_bEventProbeMasks
                                         ? RadioMinimumFor(CountEventProbes(event))
                                         : m_limits.leastRadio;
        if (mode == 2 && radioStarts && event.m_interval < radioLeast)
            event.m_interval = radioLeast;
        else if ((mode == 1 || mode == 3) && event.m_interval < m_limits.leastLive)
            event.m_interval = m_limits.leastLive;
    }
    // Taken after the raising above, so it is the interval the logger really gets for its first
    // event.
    m_programmedInterval = m_events.front().m_interval;
    if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr) {
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        attributes->SetTriggerOptionA(m_bTriggerOptionOff ? 0 : 1);
        attributes->SetTriggerOptionB(static_cast<int>(m_events.size()));
    }
    CTriggerDefinitions definitions;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        const StructEventInformation& event = m_events[i];
        int type = static_cast<int>(event.m_nTriggerType);
        // A repeated run cannot begin at once or at a fixed time. Such a start is stored as one by
        // hand for the first event and as a rise for a later one, while m_events itself keeps its
        // type.
        if (m_nProfiles > 1 && (type == 0 || type == 3))
            type = i == 0 ? 4 : 1;
        CTriggerQuantity condition;
        condition.SetTriggerType(type);
        if (type == 1 || type == 2)
            condition.SetTriggerLevel(event.m_value);
        else if (type == 3)
            condition.SetTriggerTime(event.m_dateTime);
        else if (type == 6)
            condition.m_dDuration = event.m_value;
        else if (type == 7) {
            // The time part at a date and time (unless the logger's trigger
            // option is off) or after a delay, and the level part.
            const StructCombinedTriggerEventInformation& combined = event.m_combined;
            // Built from the same bits that LoadEvents takes apart. A rise after a delay gives
            // 0x40 + 0x02 = 0x42.
            int parts = 0;
            if (combined.timeKind == kTriggerAtDateTime && !m_bTriggerOptionOff) {
                parts |= 0x08;
                condition.SetTriggerTime(COleDateTime(combined.timeValue));
            } else {
                parts |= 0x40;
                condition.m_dDuration = combined.timeValue;
            }
            parts |= combined.temperatureKind == kTriggerRiseAbove ? 0x02 : 0x04;
            condition.SetTriggerLevel(combined.temperatureValue);
            condition.m_nCombinationMask = parts;
        }
        // A run that starts on radio telemetry: each later event says
        // whether it leaves radio (the logger then records it only).
        if (m_bPerEventModes && firstMode == 2 && i > 0)
            condition.m_nReserved = modeOf(i) != 2 ? 1 : 0;
        definitions.AddTriggerQuantity(condition);
    }
    CTriggerProfile plan;
    plan.AddTriggerDefinitions(definitions);
    // Replaces the whole trigger profile, so a stop condition has to be stored after this and not
    // before.
    m_pResetParameters->SetTriggerProfile(plan);
    const CProbeProfile* probes = m_pResetParameters->GetProbeProfile();
    CSampleProfile samples;
    samples.m_nGroupSetting = 1;
    samples.SetSamplingMode(static_cast<int>(firstMode));
    for (std::size_t j = 0; j < m_events.size(); ++j) {
        CProbeSampleIntervals list;
        // Probe i records in event j when bit j of its mask is set; otherwise its interval is 0.
        // The masks have to be stored for at least as many profiles as there are events before
        // this runs.
        for (int i = 0; i < probes->GetProbeCount(); ++i)
            list.AddInterval(CSampleInterval(
                CMilliseconds(probes->GetProbe(i)->IsIntervalMaskBitSet(static_cast<int>(j)) ? m_events[j].m_interval
                                                                                            : 0),
                static_cast<int>(j), CMilliseconds()));
        samples.AddProbeSampleIntervals(list);
    }
    m_bLiveAfterReset = firstMode != 0 ? 1 : 0;
    m_bRadioAfterReset = firstMode == 2 ? 1 : 0;
    m_pResetParameters->SetSampleProfile(samples);
}

// ---- the event list

namespace {

constexpr int kResetEventButtonHeight = 24;
constexpr int kResetEventButtonGap = 4;

// The buttons are as wide as the language pack says, 16 to 40 pixels.
int EventButtonWidth()
{
    // A text that is no number gives 0 and so the lower limit, 16 pixels.
    return std::clamp(std::atoi(LoadCommsUiText(kResetEventButtonWidthText).GetString()), 16, 40);
}

void FitEventList(CButtonListCtrl* list)
{
    // A gap stands above the first button and below each one: three buttons need 4 + 3 * (4 + 24)
    // = 88 pixels.
    if (list != nullptr)
        list->setMinimumHeight(kResetEventButtonGap +
                               list->GetItemCount() * (kResetEventButtonGap + kResetEventButtonHeight));
}

} // namespace

void CResetScreenDlg::CreateEventButtonList()
{
    if (m_pEventList)
        return;
    m_pEventList = new CButtonListCtrl(this);
    m_pEventList->m_bSingleChoice = 1;
    m_pEventList->m_nButtonHeight = kResetEventButtonHeight;
    m_pEventList->m_nGap = kResetEventButtonGap;
    m_pEventList->m_nOuterBand = 2;
    m_pEventList->m_nInnerBand = 2;
    // A COLORREF holds blue, green and red from the high byte down, so this is full red and green
    // with half blue, a light yellow.
    m_pEventList->m_clrOnFrame = 0x80FFFF;
    m_pEventList->setFixedWidth(EventButtonWidth() + 2 * m_pEventList->m_nSideMargin);
    m_pEventList->setToolTip(kalvix::ui::ToQString(LoadCommsUiText(kResetEventListTip)));
    AddControl(m_pEventList, IDC_RESET_EVENT_LIST);
    // Beside the start it sets, above the buttons.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(std::max(0, box->count() - 1), m_pEventList);
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kButtonListClickedMessage),
                                [this](CWindowMessageEvent& event) {
                                    // The message is registered for button lists in general; those
                                    // that come from another list are ignored.
                                    if (static_cast<int>(event.m_wParam) == IDC_RESET_EVENT_LIST)
                                        OnEventListClicked(static_cast<int>(event.m_lParam));
                                    return LRESULT{0};
                                });
    // The starts only a later event has.
    for (const int id : {IDC_RESET_START_DELAY, IDC_RESET_START_DELAY_TIME, IDC_RESET_START_COMBINED,
                         IDC_RESET_COMBINED_SETUP})
        ShowControl(id, true);
    m_nCurrentEvent = 0;
    for (int i = 0; i < static_cast<int>(m_events.size()); ++i)
        m_pEventList->AddItem(CString(std::to_string(i + 1).c_str()), i);
    if (!m_events.empty())
        m_pEventList->SelectOnly(0);
    FitEventList(m_pEventList);
    // The note on a fast event, black on white in a frame, hidden until an
    // event needs it.
    auto* noteRow = new QHBoxLayout;
    if (m_bModeMinimumPicture) {
        auto* picture = new QLabel(this);
        AddControl(picture, IDC_RESET_MODE_MINIMUM_PICTURE);
        SetDlgItemBitmap(this, IDC_RESET_MODE_MINIMUM_PICTURE, kResetScreenModeMinimumPicture, FALSE);
        picture->hide();
        noteRow->addWidget(picture);
    }
    auto* note = new QLabel(kalvix::ui::ToQString(LoadCommsUiText(kResetScreenModeMinimumNote)), this);
    note->setWordWrap(true);
    note->setFrameShape(QFrame::Box);
    note->setMargin(2);
    note->setStyleSheet(QStringLiteral("color: black; background: white"));
    AddControl(note, IDC_RESET_MODE_MINIMUM_NOTE);
    note->hide();
    noteRow->addWidget(note, 1);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertLayout(std::max(0, box->count() - 1), noteRow);
    // Comes last because showing an event needs both the button list and the note made above.
    SelectEvent();
    UpdateEventButtons();
}

bool CResetScreenDlg::IsIntervalBelowModeMinimum() const
{
    return GetLoggingMode() == 2 && m_nCurrentEvent == 0 && m_sampleInterval < m_limits.leastRadio;
}

void CResetScreenDlg::ShowModeMinimumNote()
{
    if (m_pEventList == nullptr || GetDlgItem(IDC_RESET_MODE_MINIMUM_NOTE) == nullptr)
        return;
    // Only where radio telemetry may follow the reset, with the module's
    // settings to hand.
    const bool shown = !m_pEventList->isHidden() && m_bRadioModeAllowed && m_pTelemetrySettings != nullptr &&
                       IsIntervalBelowModeMinimum();
    ShowControl(IDC_RESET_MODE_MINIMUM_NOTE, shown);
    if (GetDlgItem(IDC_RESET_MODE_MINIMUM_PICTURE) != nullptr)
        ShowControl(IDC_RESET_MODE_MINIMUM_PICTURE, shown);
    // The note is as high as its text needs, word-wrapped inside its frame
    // and margins, with room to spare.
    if (auto* note = GetDlgItemAs<QLabel>(IDC_RESET_MODE_MINIMUM_NOTE); shown && note->width() > 4) {
        const CRect needed = CalcControlTextRect(this, note, CRect(0, 0, note->width() - 4, 0),
                                                 DT_WORDBREAK | DT_CALCRECT, nullptr, CString());
        note->setMinimumHeight(needed.Height() + kResetModeMinimumNoteSpare);
    }
}

void CResetScreenDlg::OnEventListClicked(int index)
{
    if (!m_pEventList || index == m_nCurrentEvent || index < 0 || index >= static_cast<int>(m_events.size()))
        return;
    // Takes over what is still in the interval box and marks it if it is out of range, so that the
    // check that follows can refuse it.
    ReadIntervalEdit();
    // What the event shown holds is read (and checked) before another one
    // is shown; a value refused keeps it shown.
    if (!UpdateData(TRUE)) {
        // The list already marks the button that was clicked; the mark goes back to the event that
        // is still shown.
        m_pEventList->SelectOnly(m_nCurrentEvent);
        m_pEventList->update();
        return;
    }
    // Changed only after the old event was stored, because StoreCurrentEvent writes to whichever
    // event this index names.
    m_nCurrentEvent = index;
    SelectEvent();
    ShowStopTriggerMessage();
}

void CResetScreenDlg::StoreCurrentEvent()
{
    if (m_nCurrentEvent < 0 || m_nCurrentEvent >= static_cast<int>(m_events.size()))
        return;
    StructEventInformation& event = m_events[static_cast<size_t>(m_nCurrentEvent)];
    event.m_interval = m_sampleInterval;
    unsigned type = 4;
    for (const SResetStartRadio& radio : kResetStartRadios)
        if (IsShownAndChecked(radio.id))
            type = static_cast<unsigned>(radio.type);
    event.m_nTriggerType = type;
    double level = 0;
    // A level, date or delay that cannot be read leaves the event's last good value in place; only
    // its trigger type changes.
    if (type == 1 && ReadLevel(IDC_RESET_START_RISE_LEVEL, level))
        event.m_value = level;
    else if (type == 2 && ReadLevel(IDC_RESET_START_FALL_LEVEL, level))
        event.m_value = level;
    else if (type == 3) {
        if (const COleDateTime when = ReadDateTimeEdits(IDC_RESET_START_DATE, IDC_RESET_START_TIME);
            when.GetStatus() == COleDateTime::valid)
            event.m_dateTime = when;
    } else if (type == 6) {
        long long delay = 0;
        if (ParseResetInterval(GetEditText(IDC_RESET_START_DELAY_TIME), delay))
            event.m_value = static_cast<double>(delay);
    }
    event.m_nLoggingMode = static_cast<unsigned>(GetLoggingMode());
    UpdateEventButtonMarks();
}

void CResetScreenDlg::SelectEvent()
{
    if (m_nCurrentEvent < 0 || m_nCurrentEvent >= static_cast<int>(m_events.size()))
        return;
    const StructEventInformation& event = m_events[static_cast<size_t>(m_nCurrentEvent)];
    // The event's own mode first: choosing it applies the mode's least
    // (and any default interval), which the event's interval then replaces.
    if (m_bPerEventModes)
        SelectLoggingMode(static_cast<int>(event.m_nLoggingMode));
    // An interval of 0 means the event has none of its own, for example because its first probe
    // does not record, and the one on screen is kept.
    if (event.m_interval > 0)
        m_sampleInterval = event.m_interval;
    ShowSampleInterval();
    ShowEventTrigger();
    HoldModeRadiosForEvent();
    UpdateModeButtonsForEvents();
    if (m_bPerEventModes)
        ReadIntervalEdit();
    ShowModeMinimumNote();
    UpdateEventButtonMarks();
}

void CResetScreenDlg::UpdateEventButtonMarks()
{
    if (m_pEventList == nullptr || !m_bEventModeMarks)
        return;
    // The event shown counts in the mode its radios show.
    for (int i = 0; i < m_pEventList->GetItemCount() && i < static_cast<int>(m_events.size()); ++i) {
        // The stored mode of the shown event can lag behind its radios until StoreCurrentEvent
        // runs, so the radios decide for that one.
        const int mode = i == m_nCurrentEvent ? GetLoggingMode()
                                              : static_cast<int>(m_events[static_cast<std::size_t>(i)].m_nLoggingMode);
        if (SButtonListCtrlItem* item = m_pEventList->GetItem(i))
            item->mark = mode == 2 ? 1 : 0;
    }
    m_pEventList->update();
}

void CResetScreenDlg::UpdateModeButtonsForEvents()
{
    if (m_pEventList == nullptr || m_nCurrentEvent < 0 || m_nCurrentEvent >= static_cast<int>(m_events.size()))
        return;
    const bool first = m_nCurrentEvent == 0;
    // One profile: the mode radios are as choosing the event's mode left
    // them.
    if (m_nProfiles > 1) {
        // A run that repeats records in the logger or on radio only, and
        // starts on the logger's own trigger.
        for (const int id : {IDC_RESET_MODE1, IDC_RESET_MODE3}) {
            if (IsChecked(id)) {
                Check(id, false);
                Check(IDC_RESET_MODE0, true);
                OnLoggingMode(0);
            }
            SetControlEnabled(id, false);
        }
        // Noted before the radios are cleared, since afterwards nothing tells whether the start
        // had been one of these two.
        const bool moved = IsChecked(IDC_RESET_START_NOW) || IsChecked(IDC_RESET_START_AT);
        for (const int id : {IDC_RESET_START_NOW, IDC_RESET_START_AT})
            Check(id, false);
        for (const int id : {IDC_RESET_START_NOW, IDC_RESET_START_AT, IDC_RESET_START_DATE, IDC_RESET_START_TIME,
                             IDC_RESET_START_TIME_HINT})
            SetControlEnabled(id, false);
        if (moved) {
            Check(first ? IDC_RESET_START_MANUAL : IDC_RESET_START_RISE, true);
            OnStartTriggerChoice();
        }
    }
}

void CResetScreenDlg::HoldModeRadiosForEvent()
{
    static constexpr int kModeControls[] = {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3,
                                            IDC_RESET_TELEMETRY_SETTINGS};
    // Events of a mode of their own choose it themselves.
    if (m_pEventList == nullptr || m_bPerEventModes)
        return;
    // The states are saved only on the way from the first event to a later one. Going from the
    // second event to the third, the radios are already disabled, and saving again would lose what
    // has to be restored.
    if (m_nCurrentEvent > 0 && m_heldModeRadios.empty()) {
        for (const int id : kModeControls) {
            const QWidget* control = GetDlgItem(id);
            m_heldModeRadios.push_back(control != nullptr && control->isEnabled());
            SetControlEnabled(id, false);
        }
    } else if (m_nCurrentEvent == 0 && !m_heldModeRadios.empty()) {
        for (std::size_t i = 0; i < std::size(kModeControls) && i < m_heldModeRadios.size(); ++i)
            SetControlEnabled(kModeControls[i], m_heldModeRadios[i]);
        // The list also serves as the sign that a later event is shown: GetLoggingMode asks the
        // radios again once it is empty.
        m_heldModeRadios.clear();
    }
}

void CResetScreenDlg::ShowEventTrigger()
{
    if (m_nCurrentEvent < 0 || m_nCurrentEvent >= static_cast<int>(m_events.size()))
        return;
    // Taken by reference, because a start that is not open to this event is corrected in the event
    // as well as on the screen.
    StructEventInformation& event = m_events[static_cast<size_t>(m_nCurrentEvent)];
    const bool first = m_nCurrentEvent == 0;
    const bool firstOfOneRun = first && m_nProfiles <= 1;
    for (const SResetStartRadio& radio : kResetStartRadios)
        Check(radio.id, false);
    // The first event starts at once, by hand or at a time; a later one
    // after a delay or on a combined condition; any on a level.
    SetControlEnabled(IDC_RESET_START_NOW, firstOfOneRun);
    SetControlEnabled(IDC_RESET_START_AT, firstOfOneRun);
    SetControlEnabled(IDC_RESET_START_TIME_HINT, firstOfOneRun);
    SetControlEnabled(IDC_RESET_START_MANUAL, first);
    SetControlEnabled(IDC_RESET_START_EXTERNAL, first);
    SetControlEnabled(IDC_RESET_START_DELAY, !first);
    SetControlEnabled(IDC_RESET_START_COMBINED, !first);
    const auto offered = [this](int id) {
        const QWidget* radio = GetDlgItem(id);
        return radio != nullptr && !radio->isHidden() && radio->isEnabled();
    };
    int id = 0;
    for (const SResetStartRadio& radio : kResetStartRadios)
        if (static_cast<unsigned>(radio.type) == event.m_nTriggerType)
            id = radio.id;
    // Type 15 takes neither a start at once nor the external input for an event, even where the
    // radios exist.
    const bool refused = m_nLoggerType == 15 && (event.m_nTriggerType == 0 || event.m_nTriggerType == 5);
    if (id == 0 || !offered(id) || refused) {
        // Happens for instance when the first event is removed and one that starts after a delay
        // takes its place: a first event cannot do that, so it becomes a start by hand.
        event.m_nTriggerType = first ? 4 : 1;
        id = first ? IDC_RESET_START_MANUAL : IDC_RESET_START_RISE;
    }
    switch (event.m_nTriggerType) {
    case 1:
        SetEditText(IDC_RESET_START_RISE_LEVEL, CString(ResetScreenUnits().FormatTemperature(event.m_value).c_str()));
        break;
    case 2:
        SetEditText(IDC_RESET_START_FALL_LEVEL, CString(ResetScreenUnits().FormatTemperature(event.m_value).c_str()));
        break;
    case 3: ShowDateTime(IDC_RESET_START_DATE, IDC_RESET_START_TIME, event.m_dateTime); break;
    case 6: SetEditText(IDC_RESET_START_DELAY_TIME, FormatResetInterval(static_cast<long long>(event.m_value))); break;
    default: break;
    }
    // The radio is checked first, since OnStartTriggerChoice goes by it to decide which field is
    // opened.
    Check(id, true);
    OnStartTriggerChoice();
}

void CResetScreenDlg::OnAddEvent()
{
    if (static_cast<int>(m_events.size()) >= m_nMaxEvents)
        return;
    // The shown event stays the shown one, so its controls are stored but not reloaded; the new
    // event goes to the end of the list.
    if (m_pEventList)
        StoreCurrentEvent();
    if (!AddEvent())
        return;
    if (m_pEventList) {
        // The button is numbered from 1 and carries the index from 0: the third event gets the
        // caption 3 and the index 2.
        m_pEventList->AddItem(CString(std::to_string(m_events.size()).c_str()), static_cast<int>(m_events.size()) - 1);
        FitEventList(m_pEventList);
        m_pEventList->update();
    }
    UpdateEventButtons();
    // The new event's button is marked when it records on radio.
    UpdateEventButtonMarks();
    ReadIntervalEdit();
    ShowStopTriggerMessage();
}

void CResetScreenDlg::OnRemoveEvent()
{
    if (m_events.size() < 2)
        return;
    if (!m_pEventList) {
        RemoveEvent();
        UpdateEventButtons();
        ShowStopTriggerMessage();
        return;
    }
    // The event shown goes; the one after it takes its place and is shown
    // (after the last, the one before). The buttons are numbered, so the
    // last button goes.
    const int removed = std::clamp(m_nCurrentEvent, 0, static_cast<int>(m_events.size()) - 1);
    // With events A, B and C and B shown, C moves to index 1 and is shown next. With C shown, the
    // index is pulled back to 1 and B is shown.
    m_events.erase(m_events.begin() + removed);
    m_pEventList->DeleteItem(m_pEventList->GetItemCount() - 1);
    FitEventList(m_pEventList);
    m_nCurrentEvent = std::min(removed, static_cast<int>(m_events.size()) - 1);
    m_pEventList->SelectOnly(m_nCurrentEvent);
    // The controls still hold the removed event. They are overwritten from the new one without
    // being stored first, which would put the removed values into its neighbour.
    SelectEvent();
    m_pEventList->update();
    UpdateEventButtons();
    ShowStopTriggerMessage();
}

void CResetScreenDlg::UpdateEventButtons()
{
    const int count = static_cast<int>(m_events.size());
    SetControlEnabled(IDC_RESET_ADD_EVENT, count < m_nMaxEvents);
    SetControlEnabled(IDC_RESET_REMOVE_EVENT, count > 1);
}

void CResetScreenDlg::OnCombinedTriggerSetup()
{
    if (m_nCurrentEvent < 0 || m_nCurrentEvent >= static_cast<int>(m_events.size()))
        return;
    StructEventInformation& event = m_events[static_cast<size_t>(m_nCurrentEvent)];
    CSetupCombinedTriggerDlg dialog(this);
    // The dialog gets a copy of the condition, and only OK writes it back to the event.
    dialog.m_info = event.m_combined;
    // A logger whose trigger option is off counts its time part as a
    // delay only.
    dialog.m_bDateAllowed = m_bTriggerOptionOff ? 0 : 1;
    if (dialog.DoModal() == IDOK)
        event.m_combined = dialog.m_info;
}
