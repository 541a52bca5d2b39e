// CResetScreenDlg: the modal screen in which the user programs the
// connected logger for its next run: the sample interval within the limits
// of the logger's type, the logging mode, which probes record, and how the
// run starts and stops. It edits the reset parameters the logger object
// holds, in place; on OK the caller hands the same logger object to the
// programming dialog. The screens of the logger families derive from it:
// they load the parameters into its controls after its initialisation and
// store them back on OK with its operations. The layout is built in code
// with the screens' control ids; a family's screen hides what it lacks.
#pragma once

#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/reset_battery_rules.h"
#include "kalvix/logger/sample_interval_rules.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/wizard/ui/trigger_setup_dlg.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CBitmap;
class CButtonListCtrl;
class CDigitalLedStatic;
class CHorzStatus;
class CGXGrid;
class CPacketData;
class CMeterInputsManager;
class COvenPassFailParameters;
class CProbeButtonBank;
class CProbeProfile;
class CRax21;
class CResetParameters;
class CVolatile;
class ICommsLink;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

// Control ids of the reset screens.
inline constexpr int IDC_RESET_INTERVAL = 1318;
inline constexpr int IDC_RESET_INTERVAL_SPIN = 1407;
inline constexpr int IDC_RESET_INTERVAL_UNIT = 1381;
inline constexpr int IDC_RESET_START_NOW = 1405;
inline constexpr int IDC_RESET_START_MANUAL = 1409;
inline constexpr int IDC_RESET_START_AT = 1411;
inline constexpr int IDC_RESET_START_DATE = 1417;
inline constexpr int IDC_RESET_START_TIME = 1429;
// The hints beside the start's and the stop's time edits: the form of a time.
inline constexpr int IDC_RESET_START_TIME_HINT = 2969;
inline constexpr int IDC_RESET_STOP_TIME_HINT = 2970;
inline constexpr int IDC_RESET_START_RISE = 1413;
inline constexpr int IDC_RESET_START_RISE_LEVEL = 1421;
inline constexpr int IDC_RESET_START_FALL = 1415;
inline constexpr int IDC_RESET_START_FALL_LEVEL = 1425;
// The starts of an event after the first: after a delay, on a combined
// condition (set up in its own dialog); and on the external trigger input.
inline constexpr int IDC_RESET_START_DELAY = 1416;
inline constexpr int IDC_RESET_START_DELAY_TIME = 1426;
inline constexpr int IDC_RESET_START_COMBINED = 1418;
inline constexpr int IDC_RESET_COMBINED_SETUP = 4750;
inline constexpr int IDC_RESET_START_EXTERNAL = 1689;
inline constexpr int IDC_RESET_STOP_MANUAL = 1424;
inline constexpr int IDC_RESET_STOP_AT = 1412;
inline constexpr int IDC_RESET_STOP_DATE = 1419;
inline constexpr int IDC_RESET_STOP_TIME = 1430;
inline constexpr int IDC_RESET_STOP_RISE = 1414;
inline constexpr int IDC_RESET_STOP_RISE_LEVEL = 1422;
inline constexpr int IDC_RESET_STOP_FALL = 1420;
inline constexpr int IDC_RESET_STOP_FALL_LEVEL = 1427;
inline constexpr int IDC_RESET_STOP_AFTER = 1423;
inline constexpr int IDC_RESET_STOP_AFTER_TIME = 1428;
// The probe a rising or falling start or stop watches, beside its level.
inline constexpr int IDC_RESET_START_RISE_PROBE = 5620;
inline constexpr int IDC_RESET_START_FALL_PROBE = 5621;
inline constexpr int IDC_RESET_STOP_RISE_PROBE = 5622;
inline constexpr int IDC_RESET_STOP_FALL_PROBE = 5623;
inline constexpr int IDC_RESET_STOP_WARNING = 5527;
inline constexpr int IDC_RESET_MODE0 = 1433;
inline constexpr int IDC_RESET_MODE1 = 1435;
inline constexpr int IDC_RESET_MODE2 = 1439;
inline constexpr int IDC_RESET_MODE3 = 5554;
// The Bluetooth picture beside logging mode 3.
inline constexpr int IDC_RESET_MODE3_PICTURE = 5586;
inline constexpr int IDC_RESET_TELEMETRY_SETTINGS = 5359;
inline constexpr int IDC_RESET_DURATION_TEXT = 1383;
inline constexpr int IDC_RESET_DURATION = 2982;
inline constexpr int IDC_RESET_DURATION_UNIT = 2983;
inline constexpr int IDC_RESET_PROBES = 1453;
inline constexpr int IDC_RESET_HELP = 1465;
inline constexpr int IDC_RESET_BATTERY_BAR = 1437;
inline constexpr int IDC_RESET_BATTERY_TEXT = 1385;
// The level bar that stands in the progress control's place.
inline constexpr int IDC_RESET_BATTERY_LEVEL_BAR = 9999;
inline constexpr int IDC_RESET_LOGGER_TEMPERATURE = 5175;
inline constexpr int IDC_RESET_OVER_TEMPERATURE = 4;
inline constexpr int IDC_RESET_OVER_TEMPERATURE_LINE = 5;
inline constexpr int IDC_RESET_HOT_DATA_ICON = 4735;
inline constexpr int IDC_RESET_HOT_DATA_TEXT = 4736;
inline constexpr int IDC_RESET_PASS_FAIL_PICTURE = 5313;
inline constexpr int IDC_RESET_PASS_FAIL_TEXT = 5314;
inline constexpr int IDC_RESET_PASS_FAIL_SETUP = 5236;
inline constexpr int IDC_RESET_BATTERY_CAPTION = 5522;
// The etched line that runs on from the battery's caption.
inline constexpr int IDC_RESET_BATTERY_CAPTION_LINE = 5515;
// The warning picture and note of a logger on battery type 15.
inline constexpr int IDC_RESET_BATTERY_NOTE_PICTURE = 2126;
inline constexpr int IDC_RESET_BATTERY_NOTE = 3514;
// The model's name on the screen.
inline constexpr int IDC_RESET_MODEL_LABEL = 1471;
// The model's picture: the Orbix2's in its own frame, every other one in
// the common frame.
inline constexpr int IDC_RESET_MODEL_PICTURE = 1469;
inline constexpr int IDC_RESET_MODEL_PICTURE_ORBIX2 = 1470;
// The picture of a logger type's model (0: the type has none).
UINT ResetModelPictureBitmap(int loggerType);
inline constexpr int IDC_RESET_METER_GRID = 5137;
// The live readings' caption over the grid and its etched line.
inline constexpr int IDC_RESET_METER_CAPTION = 10000;
inline constexpr int IDC_RESET_METER_CAPTION_LINE = 10001;
// The layout of the 21-series screens of one event, and the controls of
// the screens that switch layouts and edit events.
inline constexpr UINT IDD_RESET_SCREEN_VANTREL21 = 3070;
inline constexpr int IDC_RESET_SWITCH_LAYOUT = 4686;
inline constexpr int IDC_RESET_ADD_EVENT = 4748;
inline constexpr int IDC_RESET_REMOVE_EVENT = 4749;
// The list of a run's events: one button per event, the one shown selected.
inline constexpr int IDC_RESET_EVENT_LIST = 4697;
inline constexpr int IDC_RESET_MODE_MINIMUM_NOTE = 3574;
inline constexpr int IDC_RESET_SINGLE_EVENT = 5320;
inline constexpr int IDC_RESET_SEVERAL_EVENTS_RADIO = 5321;
inline constexpr int IDC_RESET_MODE_MINIMUM_PICTURE = 2128;

// One trigger event of a run in several stages: its start condition, its
// sample interval, the probes it records and its logging mode.
struct StructEventInformation
{
    long long m_interval = 0;        // ms
    unsigned m_nTriggerType = 4;     // trigger type code
    double m_value = 0;              // level in degrees C (1, 2) or delay in ms (6)
    COleDateTime m_dateTime;         // type 3
    StructCombinedTriggerEventInformation m_combined;   // type 7
    unsigned m_probeMaskLow = 0;     // bit i: probe i
    unsigned m_probeMaskHigh = 0;
    unsigned m_nLoggingMode = 0;
};

class CResetScreenDlg : public CDialog
{
    Q_OBJECT

public:
    // comms: the link whose logger object holds the parameters edited; null
    // or without a logger the screen keeps its defaults and writes nothing.
    CResetScreenDlg(UINT templateId, QWidget* parent, ICommsLink* comms);
    ~CResetScreenDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The title and the model label by logger type (the type's name where
    // the type has no title of its own), the logger's first identity string
    // after " - " when it has one.
    void SetCaption();

    // ---- the sample interval
    void SetIntervalLimits(int probeCount);
    void LoadInitialSampleInterval();
    void ShowSampleInterval();
    // The edit read (on leaving it), brought inside the limits, shown.
    void ReadIntervalEdit();
    // A typed interval kept while it is allowed.
    void OnIntervalEditChange();
    void OnIntervalSpin(int delta);
    bool IsIntervalAllowed(long long interval) const;
    virtual void UpdateRunDuration();
    long long GetSampleInterval() const { return m_sampleInterval; }
    const SSampleIntervalLimits& GetIntervalLimits() const { return m_limits; }
    // The duration shown, in ms (0 before any).
    long long GetShownDuration() const { return m_shownDuration; }

    // ---- logging modes
    void LoadLoggingMode();
    void SelectLoggingMode(int mode);
    // With more than one run the sampling modes, starts and stops that
    // cannot repeat are off (a choice on one moves to one that can); with
    // one run they are offered again where the logger supports them.
    void UpdateSamplingModeAvailability();
    void UpdateStopTriggerAvailability();
    int GetLoggingMode() const;
    void OnLoggingMode(int mode);
    // Whether radio telemetry's least interval binds the event shown: on
    // the TV loggers, and on the several-events screen of a logger from
    // firmware 3.99 on, it binds only where radio logging begins (the first
    // event) once radio module settings are attached.
    bool IsRadioMinimumInForce() const;
    bool IsRadioMinimumAtStartOnly() const { return m_bRadioMinimumAtStartOnly != 0; }
    // The events other than the one shown raised to the least interval; to
    // the radio least where it binds them.
    void RaiseEventIntervals(long long least);
    void RaiseEventIntervalsToRadioMinimum();
    // The least interval of radio telemetry for the probes: from the
    // attached radio module settings, else the type's fixed least.
    void SetRadioMinimum(int probeCount);
    // That least for a number of probes, the limits left as they are.
    long long RadioMinimumFor(int probeCount) const;
    // The probes an event's mask records (bits 0 to 62).
    static int CountEventProbes(const StructEventInformation& event);
    // The attached radio module settings edited on a copy that replaces
    // them on OK; the interval is raised to the radio least they allow.
    void OnTelemetrySettings();

    // ---- probes
    // The buttons of the profile's probes.
    virtual void CreateProbeButtons(int rows, int perRow);
    void LoadProbeButtons();
    int CountSelectedProbes() const;
    bool HasSelectedHumidityProbe() const;
    CProbeButtonBank* GetProbeButtons() const { return m_pProbeButtons; }
    // The cell above probe button i showing the picture of its probe's type
    // (null on a screen without them, or past the buttons).
    QLabel* GetProbeTypeCell(int probe) const;
    // A probe button was clicked.
    void OnProbeButtonNotify();
    // After each probe-button click, once the interval limits follow the
    // new selection: a family's screen brings its other events along.
    virtual void OnProbeSelectionChanged() {}

    // ---- the start and stop of the run
    void LoadStartTrigger();
    void LoadStopTrigger();
    // The probe choices beside the rising and falling levels list the
    // logger's probes and show the channel given.
    void ShowTriggerProbes(bool start, int channel);
    // The channel chosen beside the level of a rising or falling row (0
    // without a choice).
    int ChosenTriggerChannel(int comboId) const;
    void OnStartTriggerChoice();
    void OnStopTriggerChoice();
    // Whether the stop condition would hold as the run starts (the warning
    // shown).
    bool ShowStopTriggerMessage();
    // The run is given as a list of events (the event list is shown).
    bool EventsInUse() const;
    // The start at a date and time: false, after message 1089, when it is
    // earlier than half a second from now or is no date and time at all.
    static bool ValidateStartDateTime(const COleDateTime& date, const COleDateTime& time);
    // The interval brought inside what the logger type records with the
    // probes used (humidity: a humidity probe is recorded); a type without
    // limits keeps it.
    static long long FitSampleInterval(long long interval, int loggerType, int probesUsed, int humidity);

    // ---- storing
    void StoreProbeProfile(int profiles);
    void StoreSampleProfile();
    void StoreTriggerProfile();
    void StoreStopTrigger();

    // ---- the logger's status
    // A status report: the battery's charge and pack; a logger that must
    // record while connected is held to logging mode 1.
    virtual void OnStatusReport(const CVolatile& status);
    // The logger's own temperature (degrees C) from a report.
    virtual void OnLoggerTemperature(double celsius);
    void UpdateOverTemperatureWarning();
    // The screen's size after a warning was shown or hidden.
    void FitToShownControls();
    // A record of live readings into the grid; false without one.
    bool OnMeterReadings(const CPacketData& readings);
    CGXGrid* GetMeterGrid() const { return m_pMeterGrid; }
    int GetBatteryLevel() const { return m_nBatteryLevel; }
    double GetLoggerTemperature() const { return m_loggerTemperature; }
    int GetBatteryType() const { return m_nBatteryType; }
    // A VT5 reporting that its battery is charging: the battery text says so.
    bool IsChargingMarkShown() const { return m_bChargingMark != 0; }
    // The battery's caption and its line, with a battery type above 0.
    void LayoutBatteryCaption();
    int GetStatusReports() const { return m_nStatusReports; }
    CMeterInputsManager* GetMeterInputs() const { return m_pMeterInputs; }
    void OnCancel() override;
    EBatteryColour GetBatteryBarColour() const { return m_batteryColour; }
    // The level bar: the charge (0 for a state code), the state's text for
    // codes -2 to -5 and, for -4 to -2, the battery picture.
    void ShowBatteryBar(int level, const CString& stateText);
    CHorzStatus* GetBatteryBar() const { return m_pBatteryBar; }
    bool IsBatteryTextFlashing() const { return m_bBatteryFlashing != 0; }
    // One step of the low battery's flashing: red on white, then white on
    // red (the screen's timer steps it while the charge is low).
    void FlashBatteryText();
    bool IsOverTemperatureShown() const { return m_bOverTempShown != 0; }
    // The warning row of a logger that reports hot data (always with the
    // developer option); whether it is shown.
    bool ShowHotDataWarning();
    // Whether the run's pass/fail checks are set: picture and text beside
    // the pass/fail button; hidden without parameters.
    void ShowPassFailStatus(COvenPassFailParameters* passFail);
    // The Setup button beside the status: the pass/fail set-up dialog edits
    // the run's checks for the logger type; on OK the status follows.
    void OnPassFailSetup();
    // The dialog that edits pass/fail checks (installed by the program);
    // IDOK when the user accepted. Without one the button is not shown.
    using PassFailSetupRunner =
        std::function<int(COvenPassFailParameters& parameters, int loggerType, QWidget* parent)>;
    static void SetPassFailSetupRunner(PassFailSetupRunner runner);
    // The logger's first trigger option (radios 5320 and 5321): on, the
    // run is a single event; off, several events recorded in the logger
    // only. Made once by the screens of loggers that have it, loaded from
    // and stored into the logger's attributes (option A; option B, the
    // event count, becomes 1).
    void CreateTriggerOptionRadios();
    void LoadTriggerOption();
    void StoreTriggerOption();
    // One start condition: the logger runs one event (option A = not off)
    // and has one event (option B = 1).
    static void SetSingleEventTriggerOption(ICommsLink* comms, BOOL off);
    // Option off records in the logger only: the live mode goes, and on the
    // type-24 logger the start at once too.
    void OnTriggerOption();
    // Option on, the other radio disabled: logging mode 1 and a logger
    // without its battery pack run a single event. The run's pass/fail
    // checks are cleared unless the options keep them for it
    // (AllowSmartVekInTelemetry); the indicator follows.
    void ForceTriggerOptionA();
    // The live mode, as chosen, forces the option; recording in the logger
    // only, the run may have several events and its pass/fail checks again.
    void TieTriggerOptionToLoggingModes();

    // ---- trigger events
    // count events from the plan, each at defaultIntervalMs unless the plan
    // gives its interval.
    void LoadEvents(int count, long long defaultIntervalMs);
    // A rise above 700 degrees C at 3 s, then a fall below 750 at 50 ms.
    void LoadDefaultEvents();
    // Another event (a rise above 100 degrees C at 3 s, all probes); false
    // at the most events.
    bool AddEvent();
    // The last event goes; false when it is the only one.
    bool RemoveEvent();
    // The events into the plan, the sample profile and the logger's
    // trigger options (the probe profile stored before); with an event
    // list the event shown is taken from the controls first. With a mode
    // of each event's own, a run that starts on radio telemetry marks each
    // later event that records in another mode as leaving radio.
    void StoreEvents();
    const std::vector<StructEventInformation>& GetEvents() const { return m_events; }

    // ---- the event list of a screen that edits a run's events
    // The list (4697), one button per event, the first shown.
    void CreateEventButtonList();
    CButtonListCtrl* GetEventList() const { return m_pEventList; }
    int GetCurrentEvent() const { return m_nCurrentEvent; }
    // A click on the list: the event shown is stored and the clicked one
    // shown; a value refused keeps the event shown.
    void OnEventListClicked(int index);
    // The controls into the event shown.
    void StoreCurrentEvent();
    // The event shown into the controls (its own logging mode where each
    // event has one).
    void SelectEvent();
    // The list marks each event that records on radio telemetry.
    void UpdateEventButtonMarks();
    // What the event shown may choose of the logging modes and the starts
    // at once or at a time: several profiles take the live modes and those
    // starts away.
    void UpdateModeButtonsForEvents();
    // The start radios the event shown may use, its start checked.
    void ShowEventTrigger();
    // Add (after the last) and remove (the event shown; without a list,
    // the last) with their list buttons.
    void OnAddEvent();
    void OnRemoveEvent();
    void UpdateEventButtons();
    // The combined condition of the event shown, edited in its dialog.
    void OnCombinedTriggerSetup();
    // Radio logging checked and the first event, shown, records faster than
    // the radio's least interval (it is programmed at the least).
    bool IsIntervalBelowModeMinimum() const;
    // The note under the events (3574, with its picture 2128 where the
    // screen has one) says so while the events are shown.
    void ShowModeMinimumNote();

    // The screen's values into the reset parameters (a family's screen
    // says which).
    virtual void StoreParameters() {}

    CResetParameters* GetResetParameters() const { return m_pResetParameters; }
    int GetLoggerType() const { return m_nLoggerType; }

    // Inputs the opener may set before DoModal.
    int m_bMode1Allowed = 1;
    // 1 when the screen programs the simulated logger the reset sets up
    // with no logger answering: its empty status is shown as a battery
    // level of 73 and an internal temperature of 25 degrees C.
    int m_nModeFlag = 0;
    int m_bRadioModeAllowed = 1;
    int m_bMode3Allowed = 0;
    int m_nProfiles = 1;
    // The stop group is in use (its edits are read).
    int m_bStopTrigger = 0;
    // Show the logger's status while the screen is open.
    int m_bStatusDisplay = 1;
    // Show the channels' live readings in a grid under the status.
    int m_bMeterGrid = 0;
    // What Cancel does to the logger's live link: 1 stops it.
    int m_bCancelStopsLogger = 1;
    // Outputs after IDOK.
    int m_bLiveAfterReset = 0;
    int m_bRadioAfterReset = 0;
    long long m_programmedInterval = 0;
    int m_bApplyMainsRejection = 1;
    // The logger's radio module settings, attached by the opener before
    // DoModal (not owned); null: the fixed radio least intervals hold.
    CRax21* m_pTelemetrySettings = nullptr;
    // Settings the module is to take (the radio receiver's channel and
    // plan): a copy is kept when their channel is a valid one.
    void PresetTelemetrySettings(const CRax21* settings);
    const CRax21* GetPresetTelemetrySettings() const { return m_pPresetTelemetrySettings.get(); }
    // The module's settings attached (null: none); a preset copy's channel
    // and plan become the ones they are to use.
    void AttachTelemetrySettings(CRax21* settings);
    // The message that reading the radio module gave (0 none): shown once
    // the screen is up.
    int m_nWarningStringId = 0;
    // The screen shows a picture beside the note on fast events.
    int m_bModeMinimumPicture = 0;
    // A row of cells above each row of probe buttons shows the picture of
    // each probe's type (its thermocouple type, or a voltage or current
    // input), from the small (0) or the large (1) picture set.
    int m_bProbeTypePictures = 0;
    int m_nProbePictureSet = 0;
    // The warning of the radio module, shown with the exclamation icon.
    LRESULT OnShowTelemetryWarning(WPARAM stringId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The check before closing with OK that a derived screen repeats after
    // storing; false keeps the screen open.
    bool CheckBeforeClosing();
    // Live over Bluetooth (logging mode 3) is offered: the opener allowed it
    // for a logger reached that way, and the logger can.
    bool IsConnectedMode3Offered() const;
    void ShowControl(int id, bool show);
    void SetControlEnabled(int id, bool enable);
    bool IsChecked(int id) const;
    void Check(int id, bool on);
    bool IsShownAndChecked(int id) const;
    // The level edits in degrees C, or false when the text is no level.
    bool ReadLevel(int id, double& celsius) const;
    // count buttons in rows of perRow.
    void MakeProbeButtons(int rows, int perRow, int count) { BuildProbeButtons(rows, perRow, count); }
    // The probe positions of the profile: a two-channel humidity probe
    // counts once, channels of other quantities than temperature, voltage
    // and current not at all.
    int CountProbeChannels() const;
    // One button per probe position: one row up to six, else two rows
    // (the first one longer for an odd count).
    void CreateChannelProbeButtons();
    void ApplyLoggingModeLimits();
    // OK of a family's screen: the controls read (the screen stays when a
    // value is refused), the values stored, the screen closed.
    void StoreAndClose();
    // The interval raised to the least of the logging mode and brought into
    // the range, the edit rewritten when it changed; the interval.
    long long RaiseIntervalForMode();
    // The duration (ms) on the LED display with the line of probes and
    // interval above it.
    void ShowRunDuration(long long duration, int probes);
    // The interval, probes, logging mode and start of a run of one start
    // condition into the controls; limitsByProbes: the limits follow the
    // probes selected.
    void LoadSingleRunControls(bool limitsByProbes);

    ICommsLink* m_pComms;
    CResetParameters* m_pResetParameters = nullptr;
    CLoggerAttributes m_attributes;
    CTriggerProfile m_triggerProfile;
    int m_nLoggerType = 27;
    // The decimals of a second the interval is shown with (2 on the types
    // that sample every 50 ms).
    int m_nDurationFormat = 1;
    int m_nProbes = 0;
    int m_bCapRadio = 0;
    int m_bCapMode1 = 0;
    int m_bCapMode3 = 0;
    SSampleIntervalLimits m_limits;
    long long m_sampleInterval = 0;
    long long m_shownDuration = 0;
    COleDateTime m_startDateTime;
    COleDateTime m_stopDateTime;
    double m_startRiseLevel = 40;
    double m_startFallLevel = 0;
    double m_stopRiseLevel = 40;
    double m_stopFallLevel = 0;
    // The channel (probe index) a rising or falling start or stop watches.
    int m_startTriggerChannel = 0;
    int m_stopTriggerChannel = 0;
    long long m_stopDuration = 36000000;
    // An event's delay after the one before (ms).
    long long m_startDelay = 36000000;
    int m_bExternalTrigger = 0;
    CProbeButtonBank* m_pProbeButtons = nullptr;
    CDigitalLedStatic* m_pDuration = nullptr;
    std::vector<StructEventInformation> m_events;
    int m_nCurrentEvent = 0;
    CButtonListCtrl* m_pEventList = nullptr;
    int m_nMaxEvents = 8;
    int m_bTriggerOptionOff = 0;
    int m_bRadioMinimumAtStartOnly = 0;
    // Each event records in a logging mode of its own; otherwise every
    // event records in the first one's.
    int m_bPerEventModes = 0;
    // The event list marks the events in radio telemetry.
    int m_bEventModeMarks = 0;
    // Each event records the probes of its own mask.
    int m_bEventProbeMasks = 0;

private:
    // The run's logging mode is chosen on its first event: while a later
    // event is shown the mode radios (and the radio settings) are off, and
    // they come back as they were with the first.
    void HoldModeRadiosForEvent();
    std::vector<bool> m_heldModeRadios;
    void BuildControls();
    void BuildProbeButtons(int rows, int perRow, int count);
    // The picture cells above the probe buttons: made with the buttons, and
    // given the pictures of the profile's probes whenever the selection is
    // shown.
    void MakeProbeTypeCells(int rows);
    void ShowProbeTypePictures();
    std::vector<QLabel*> m_probeTypeCells;
    // The start and stop captions name what their edits take: the date in
    // the user's pattern, the time's form, the temperature unit and the
    // unit of delays and run times.
    void ShowTriggerCaptions();
    void SetEditText(int id, const CString& text);
    CString GetEditText(int id) const;
    // The start or stop date and time from its two edits; invalid when
    // either does not read.
    COleDateTime ReadDateTimeEdits(int dateId, int timeId) const;
    void ShowDateTime(int dateId, int timeId, const COleDateTime& when);

    int m_bWritingInterval = 0;
    // The interval text the screen last wrote; a text that differs from it
    // was typed.
    CString m_strShownInterval;
    // A typed interval outside the logger's range (or no time) was brought
    // into the range on leaving the edit: OK refuses once, naming the range.
    int m_bIntervalRefused = 0;
    // Whether the typed interval text is a time inside the logger's range.
    bool IsTypedIntervalInRange(const CString& text) const;
    // The live modes are off while the run starts on the external input.
    int m_bLiveModesHeld = 0;
    int m_nBatteryLevel = 0;
    int m_nBatteryType = 0;
    int m_nStatusReports = 0;
    CString m_strBatteryCaption;
    int m_bChargingMark = 0;
    int m_bBatteryFlashing = 0;
    int m_bBatteryFlashLit = 0;
    QTimer* m_pBatteryFlashTimer = nullptr;
    EBatteryColour m_batteryColour = EBatteryColour::kUnchanged;
    double m_loggerTemperature = 0;
    int m_bLoggerTemperatureKnown = 0;
    int m_bOverTempShown = 0;
    // The statuses counted while the developer's switch stands in for the
    // temperature test.
    int m_overTempCalls = 0;
    std::unique_ptr<CRax21> m_pPresetTelemetrySettings;
    CMeterInputsManager* m_pMeterInputs = nullptr;
    CHorzStatus* m_pBatteryBar = nullptr;
    std::unique_ptr<CBitmap> m_pBatteryBarBitmap;
    CGXGrid* m_pMeterGrid = nullptr;
    // The checks the status shows and the Setup button edits (not owned).
    COvenPassFailParameters* m_pShownPassFail = nullptr;
    bool m_bVek21Readings = false;
    void CreateMeterGrid();
    // The profile whose quantities the grid shows (null: temperatures).
    const CProbeProfile* MeterGridProfile() const;

protected:
    // The run's pass/fail checks a screen edits (set by the screens that
    // take them); cleared when the trigger option is forced on.
    COvenPassFailParameters* m_pPassFail = nullptr;
    // Closing waits for the status reads to end.
    void BeginClose(bool cancel);
    // The live readings' first poll comes when the screen is first shown.
    void showEvent(QShowEvent* event) override;
    bool m_bPollingStarted = false;
};

class QBoxLayout;
// The interval row of a reset screen: its edit (1318), the spin's two
// arrows (1407) and its unit (1381); leave runs on leaving the edit, typed
// on each change, spin with +1 or -1 on each click.
void AddResetIntervalRow(CDialog& dialog, QBoxLayout* layout, std::function<void()> leave,
                         std::function<void()> typed, std::function<void(int)> spin);
// The text of a string id of the language pack.
QString ResetScreenText(UINT id);
// OK and Cancel at the right of a row, wired to the dialog's OnOK and
// OnCancel.
void AddResetOkCancelRow(CDialog& dialog, QBoxLayout* layout);

// The columns of the live readings grid: one per probe up to 12, else
// half of them (rounded up) in each of two row pairs.
int GetMeterGridColumns(int probes);

// The interval as the screens show it: seconds with up to three decimals.
CString FormatResetInterval(long long milliseconds);
// The interval of a logger whose intervals are shown with fractionDigits
// decimals (LoggerIntervalFractionDigits): in seconds below 2, as minutes,
// seconds and hundredths in the user's time format from 2 on; and the unit
// shown beside it. ParseResetInterval reads both forms back.
CString FormatResetIntervalForType(long long milliseconds, int fractionDigits);
CString ResetIntervalUnitText(int fractionDigits);
// Shows a run's longest recording time: the sentence of channels and
// interval in `sentence`, the time on the LED display (minutes and seconds
// under an hour, else hours and minutes) and its unit text in `unit`. Any
// of them may be null; the interval is shown as FormatResetIntervalForType
// shows it.
void ShowRecordingDuration(QLabel* sentence, CDigitalLedStatic* led, QLabel* unit, long long duration, int channels,
                           long long interval, int fractionDigits = 1);
// The text read as seconds; false when it is no number.
bool ParseResetInterval(const CString& text, long long& milliseconds);
