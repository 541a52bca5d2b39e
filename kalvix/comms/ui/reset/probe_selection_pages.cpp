/*
 * Two wizard pages set up how a logger is to record: the first lets the user pick probes and a
 * sample interval, the second sets an interval and, for type 19, an interface-board choice, with
 * no probe buttons. Entered going forward, each page copies the logger's reset parameters into its
 * members; left going forward, it writes the choice back. In between, the interval in milliseconds
 * is held in one member that typing, the arrows and rounding update, and the longest recording
 * time is worked out from it. In a run of several loggers, lists shared through pointers carry
 * names, probe counts and sensor groups from logger to logger, and the current logger is the last
 * name.
 */
#include "kalvix/comms/ui/reset/probe_selection_pages.h"

#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/probe_button_choice.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/logger_sensor_types.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval_rules.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

constexpr UINT kProbePageTitle = 348;
constexpr UINT kProbePageLoggerHeading = 1494;
constexpr UINT kProbePageProbeRange = 1489;
constexpr UINT kProbePageProbeName = 2452;
constexpr UINT kProbePageProbeCaption = 433;
constexpr int kProbePageButtonSize = 25;
// The buttons' object names count up from here, so the third button on the page is named "10002",
// whatever probe number its caption shows.
constexpr int kProbePageFirstProbeCommand = 10000;

// The interval messages of the page, each with the bound it guards.
constexpr UINT kProbePageTooLong = 2540;
constexpr UINT kProbePageType2TooShort = 2628;
constexpr UINT kProbePageType7TooShort = 2629;
constexpr UINT kProbePageTooShort = 2541;
constexpr UINT kProbePageIntervalRange = 39876;

// Types whose probes each get an interval of their own when stored.
bool StoresPerChannelIntervals(int type)
{
    // Both ends of the span count: type 15 and type 26 store an interval for each probe, while
    // type 14 changes one common interval. StoreChoice lays out the sample profile by this answer.
    return type == 10 || (type >= 15 && type <= 26);
}

// The interval edit with its spin arrows and unit, as both pages show it.
struct SProbePageIntervalRow
{
    QLineEdit* edit;
    QToolButton* up;
    QToolButton* down;
};
// Builds the row and hands back the three widgets the page has to connect. Qt parents own them, so
// the struct holds plain pointers that must not be deleted.
SProbePageIntervalRow AddProbePageIntervalRow(CDialog& page, QVBoxLayout& rows)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Sample interval"), &page));
    auto* edit = new QLineEdit(&page);
    page.AddControl(edit, IDC_PROBE_PAGE_INTERVAL);
    row->addWidget(edit);
    // Both arrows are children of this one registered widget, so disabling IDC_PROBE_PAGE_SPIN
    // disables them together; the pages rely on that when the default interval is in force.
    auto* spin = new QWidget(&page);
    page.AddControl(spin, IDC_PROBE_PAGE_SPIN);
    auto* arrows = new QVBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    auto* up = new QToolButton(spin);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(spin);
    down->setArrowType(Qt::DownArrow);
    arrows->addWidget(up);
    arrows->addWidget(down);
    row->addWidget(spin);
    row->addWidget(page.AddControl(new QLabel(QStringLiteral("s"), &page), IDC_PROBE_PAGE_UNIT));
    row->addStretch();
    rows.addLayout(row);
    return {edit, up, down};
}

// The result tells whether the text could be parsed. Callers take the interval over only on true,
// which is how they keep their last good value while the edit is empty or half typed.
bool ReadProbePageInterval(const QLineEdit& edit, long long& interval)
{
    return ParseResetInterval(kalvix::ui::ToCString(edit.text()), interval);
}

// Rewrites the edit with the interval; reactToEdit is 0 meanwhile, so that
// the page does not take its own text for the user's typing.
void WriteProbePageInterval(QLineEdit& edit, long long interval, int& reactToEdit)
{
    reactToEdit = 0;
    // setText emits textChanged before it returns, so OnIntervalTyped runs while the flag is still
    // 0 and leaves at once.
    edit.setText(kalvix::ui::ToQString(FormatResetInterval(interval)));
    reactToEdit = 1;
}

// The recording-time sentence, LED display and unit.
CDigitalLedStatic* AddProbePageDurationRows(CDialog& page, QVBoxLayout& rows)
{
    // Only the LED is returned. The sentence and the unit are looked up by id each time a duration
    // is shown, so all three must be registered with AddControl here.
    rows.addWidget(page.AddControl(new QLabel(&page), IDC_PROBE_PAGE_DURATION_TEXT));
    auto* row = new QHBoxLayout;
    auto* led = new CDigitalLedStatic(&page);
    led->SetSegmentColours(0, 0x14FF14);
    led->setMinimumSize(120, 32);
    page.AddControl(led, IDC_PROBE_PAGE_DURATION);
    row->addWidget(led);
    row->addWidget(page.AddControl(new QLabel(&page), IDC_PROBE_PAGE_DURATION_UNIT));
    row->addStretch();
    rows.addLayout(row);
    return led;
}

} // namespace

// Lays out the controls without looking at a logger. The button area stays an empty placeholder
// until BuildButtons fills it, because the number of buttons depends on the probe profile.
CProfileWizardProbeSelection::CProfileWizardProbeSelection(CWizard* wizard, int pictureId, UINT templateId,
                                                           ICommsLink* comms)
    : CWizardDlgBase(templateId, wizard), m_nPictureId(pictureId), m_pComms(comms)
{
    m_nHelpId = IDD_PROBE_SELECTION;
    auto* rows = new QVBoxLayout(this);
    const auto add = [this](QWidget* control, int id) {
        AddControl(control, id);
        return control;
    };
    rows->addWidget(add(new QWidget(this), IDC_PROBE_PAGE_BUTTONS));
    auto* loggers = new QHBoxLayout;
    loggers->addWidget(add(new QLabel(QStringLiteral("Probes of this logger:"), this), IDC_PROBE_PAGE_LOGGERS_LABEL));
    loggers->addWidget(add(new QLabel(this), IDC_PROBE_PAGE_LOGGERS_TEXT));
    loggers->addStretch();
    rows->addLayout(loggers);
    const SProbePageIntervalRow interval = AddProbePageIntervalRow(*this, *rows);
    m_pIntervalEdit = interval.edit;
    m_pDuration = AddProbePageDurationRows(*this, *rows);
    rows->addStretch();
    connect(interval.up, &QToolButton::clicked, this, [this] { StepInterval(+1); });
    connect(interval.down, &QToolButton::clicked, this, [this] { StepInterval(-1); });
    // textChanged comes with each change of the text and editingFinished on Return or loss of
    // focus. The first must leave the text alone so that the user can go on typing; the second may
    // replace it with the rounded interval.
    connect(m_pIntervalEdit, &QLineEdit::textChanged, this, [this] { OnIntervalTyped(); });
    connect(m_pIntervalEdit, &QLineEdit::editingFinished, this, [this] { OnIntervalLeft(); });
}

CProfileWizardProbeSelection::~CProfileWizardProbeSelection() = default;

CString CProfileWizardProbeSelection::GetPageTitle()
{
    return LoadWizardString(kProbePageTitle);
}

int CProfileWizardProbeSelection::OnHelp()
{
    return ShowWizardPageHelp(IDD_PROBE_SELECTION);
}

// The logger is asked for on each call and not kept, so callers test the result for null every
// time.
CLogger* CProfileWizardProbeSelection::Logger() const
{
    return GetLinkedLogger(m_pComms);
}

// Gathers what the interval rules depend on into one value, which clamping, rounding, limit checks
// and the range message all receive, so they judge by the same facts. It is built afresh on each
// call because a click on a probe button can change the result.
SProbePageIntervalInput CProfileWizardProbeSelection::IntervalInput() const
{
    SProbePageIntervalInput input;
    input.loggerType = m_nLoggerType;
    input.loggingMode = m_nLoggingMode;
    // Until the button bank exists there is no selection to count, so the profile's probe count
    // stands in for it.
    input.selectedChannels = m_pProbeButtons ? CountSelectedButtons(*m_pProbeButtons) : m_nProbes;
    input.humiditySelected = m_pProbeButtons && HasSelectedHumidityButton(*m_pProbeButtons);
    input.vtl11RadioMinimum = m_vtl11RadioMinimum;
    input.orbix2Minimum = m_orbix2Minimum;
    if (CLogger* logger = Logger()) {
        input.profileProbes = logger->GetResetParameters()->GetProbeProfile()->GetProbeCount();
        input.attributeChannels = logger->GetCapabilities()->GetAttributes()->GetProbeCount();
    }
    // Either pointer level may be null. Without a module, moduleMinimum keeps its initial value
    // and the radio settings below fall back to zero and false.
    const CRax21* module = m_ppRadioModule ? *m_ppRadioModule : nullptr;
    const CGlobalOptions* options = GetProgramOptions();
    // The Japanese library asks for slower radio telemetry unless the
    // option overrides it.
    const bool japaneseLeast =
        IsJapaneseResourceLibraryLoaded() && !(options && options->GetVek21MinTelemetryIntervalOverride());
    // Three cases for the radio bound: type 10 fills moduleMinimum and a separate value for use
    // without a module, the multi-trigger types fill radioMinimum, and the remaining types fill
    // moduleMinimum if there is a module.
    if (m_nLoggerType == 10) {
        // The radio carries both channels of a humidity probe.
        const int channels = m_pProbeButtons ? CountSelectedChannels(*m_pProbeButtons) : m_nProbes;
        if (module)
            input.moduleMinimum = module->GetMinimumInterval(channels, 0);
        input.type10RadioWithoutModule = RaiseRadioLeastForLanguage(2000, japaneseLeast);
    } else if (m_nLoggerType == 15 || m_nLoggerType == 21 || IsTVLoggerType(m_nLoggerType)) {
        SMultiTriggerRadioInput radio;
        radio.probeCount = input.selectedChannels;
        // m_nLoggerState holds the battery type that OnPrepareLayout read from the logger, so that
        // method has to run before this bound is meaningful.
        radio.batteryType = m_nLoggerState;
        radio.hasSettings = module != nullptr;
        radio.slotCount = module ? module->m_nByteSetting : 0;
        radio.wideBand = module && module->IsChannelUnmasked();
        radio.fasterNarrowBand = options && options->GetAllowFasterRax21NarrowBandSampleIntervals();
        radio.japaneseLeast = japaneseLeast;
        input.radioMinimum = GetMultiTriggerRadioLeast(radio);
    } else if (module) {
        input.moduleMinimum = module->GetMinimumInterval(input.selectedChannels, 0);
    }
    return input;
}

bool CProfileWizardProbeSelection::ReadInterval(long long& interval) const
{
    return ReadProbePageInterval(*m_pIntervalEdit, interval);
}

void CProfileWizardProbeSelection::WriteInterval()
{
    WriteProbePageInterval(*m_pIntervalEdit, m_interval, m_bReactToEdit);
}

// Brings m_interval within what the current selection permits, then refreshes the recording time.
// The clamping comes before the logger test, so the interval is bounded even when no duration can
// be shown.
void CProfileWizardProbeSelection::ClampAndShow()
{
    CLogger* logger = Logger();
    const SProbePageIntervalInput input = IntervalInput();
    const long long clamped = ClampProbePageInterval(m_interval, input);
    // The edit is rewritten only when the value really moved. Writing it each time would reformat
    // the text under the user's cursor, since OnIntervalTyped comes through here on accepted
    // input.
    if (clamped != m_interval) {
        m_interval = clamped;
        WriteInterval();
    }
    if (!logger)
        return;
    const CLoggerAttributes& attributes = *logger->GetCapabilities()->GetAttributes();
    // Two counts are kept apart: the sentence gets the number of selected buttons, the calculation
    // the number of recorded channels. With one humidity button selected on a type 10 logger they
    // are 1 and 2.
    const int selected = input.selectedChannels;
    // A humidity button records two channels.
    const int counted = m_nLoggerType == 10 && m_pProbeButtons ? CountSelectedChannels(*m_pProbeButtons) : selected;
    const bool withProfile = (m_nLoggerType >= 16 && m_nLoggerType <= 20) || m_nLoggerType == 22 ||
                             m_nLoggerType == 24 || m_nLoggerType == 25;
    // This is a copy. For type 22 the mask bits below are set on it from the buttons, so the
    // duration follows the selection at once while the logger's own profile stays unchanged until
    // StoreChoice.
    CProbeProfile profile = *logger->GetResetParameters()->GetProbeProfile();
    if (m_nLoggerType == 22 && m_pProbeButtons)
        for (int i = 0; i < profile.GetProbeCount(); ++i)
            profile.GetProbe(i)->SetIntervalMaskBit(0, IsProbeButtonSelected(*m_pProbeButtons, profile, i) ? 1 : 0);
    CMilliseconds duration;
    if (m_nLoggerType == 7)
        // Its memory is shared out over the probe positions on the page.
        GetMaximumRecordingDuration(duration, nullptr, 7, m_nButtons, 0, 0, counted, CMilliseconds(m_interval), 1);
    else
        GetLoggerMaximumRecordingDuration(duration, withProfile ? &profile : nullptr, attributes, counted,
                                          CMilliseconds(m_interval), 1);
    ShowRecordingDuration(GetDlgItemAs<QLabel>(IDC_PROBE_PAGE_DURATION_TEXT), m_pDuration,
                          GetDlgItemAs<QLabel>(IDC_PROBE_PAGE_DURATION_UNIT), duration.GetMilliseconds(), selected,
                          m_interval);
}

// Moves the interval by one step up or down. The step itself depends on the logger type and the
// present value; rounding and clamping then fit the result to the selected probes.
void CProfileWizardProbeSelection::StepInterval(int delta)
{
    // Takes over whatever is in the edit first, so the step starts from the value the user sees
    // and not from an older m_interval.
    OnIntervalLeft();
    const SProbePageIntervalInput input = IntervalInput();
    m_interval = RoundProbePageInterval(StepProbePageInterval(m_nLoggerType, m_interval, delta), input);
    ClampAndShow();
    // ClampAndShow writes the edit only if it changed the value, so a step that was already within
    // bounds would not appear without this call.
    WriteInterval();
}

// Follows the typing. Text that cannot be parsed or lies outside the limits is passed over, and
// m_interval keeps the last accepted value until the text becomes usable or the edit is left.
void CProfileWizardProbeSelection::OnIntervalTyped()
{
    if (!m_bReactToEdit)
        return;
    long long typed = 0;
    if (!ReadInterval(typed) || !IsProbePageIntervalInLimits(typed, IntervalInput()))
        return;
    // The text stays as typed unless the choice cannot take it.
    m_interval = typed;
    ClampAndShow();
}

// Settles the edit: readable text becomes the interval, unreadable text is replaced by the last
// accepted one. The final write is unconditional, because the text may differ from the rounded
// value even when clamping changed nothing.
void CProfileWizardProbeSelection::OnIntervalLeft()
{
    long long typed = 0;
    if (ReadInterval(typed))
        m_interval = typed;
    m_interval = RoundProbePageInterval(m_interval, IntervalInput());
    ClampAndShow();
    WriteInterval();
}

// A different selection can move the limits, so the interval is settled again after each click on
// a probe button, left or right.
void CProfileWizardProbeSelection::OnChannelsChanged()
{
    CGlobalOptions* options = GetProgramOptions();
    if (options && options->GetUseDefaultSampleInterval()) {
        m_interval = options->GetDefaultSampleInterval();
        // OnIntervalLeft reads the edit back, so the default must be written there first;
        // otherwise the old text would overwrite it.
        WriteInterval();
    }
    OnIntervalLeft();
}

// Creates m_nButtons buttons and arranges them, with captions counting from firstProbe. It can run
// again for the next logger, since it empties the bank before filling it.
void CProfileWizardProbeSelection::BuildButtons(int firstProbe)
{
    QWidget* place = GetDlgItem(IDC_PROBE_PAGE_BUTTONS);
    // The bank is made once and reused, which also keeps the two connections single. Connecting on
    // each rebuild would run OnChannelsChanged several times for one click.
    if (!m_pProbeButtons) {
        m_pProbeButtons = new CProbeButtonBank(place);
        connect(m_pProbeButtons, &CButtonBank::ButtonClicked, this, [this] { OnChannelsChanged(); });
        connect(m_pProbeButtons, &CButtonBank::ButtonRightClicked, this, [this] { OnChannelsChanged(); });
    }
    m_pProbeButtons->RemoveAll();
    const CString caption = LoadCommsUiText(kProbePageProbeCaption);
    for (int k = 0; k < m_nButtons; ++k) {
        auto* button = new CProbeButton;
        button->SetCaption(caption + CString(std::to_string(firstProbe + k).c_str()));
        button->setObjectName(QString::number(kProbePageFirstProbeCommand + k));
        button->resize(kProbePageButtonSize, kProbePageButtonSize);
        m_pProbeButtons->AddButton(button);
    }
    // Up to 12 buttons stay in one row. From 13 on there are two, and the odd button goes into the
    // first: 13 gives (13 + 1) / 2 = 7 per row, leaving 6 for the second. With no buttons the row
    // length is still 1, not 0.
    const bool twoRows = m_nButtons >= 13;
    m_pProbeButtons->SetRowCount(twoRows ? 2 : 1);
    m_pProbeButtons->SetButtonsPerRow(twoRows ? (m_nButtons + 1) / 2 : std::max(1, m_nButtons));
    // Despite its name the flag follows from the logger type and not from the number of rows: a
    // type 22 logger with 8 buttons comes here with one row. PlaceProbeTypePictures then sees to
    // the placing, so the plain arrangement below is skipped.
    if (m_bTwoRowButtons) {
        PlaceProbeTypePictures(*place, *m_pProbeButtons, twoRows ? 2 : 1, IsTVLoggerType(m_nLoggerType),
                               m_probeTypeCells);
        return;
    }
    // Picture cells may be left from an earlier logger whose type showed them. The list is cleared
    // after the deletion because its pointers no longer lead to live labels.
    for (QLabel* cell : m_probeTypeCells)
        delete cell;
    m_probeTypeCells.clear();
    m_pProbeButtons->move(0, 0);
    m_pProbeButtons->ArrangeButtons();
    place->setMinimumHeight(m_pProbeButtons->GetHeight() + 2);
    place->setMinimumWidth(m_pProbeButtons->GetWidth() + 2);
}

// Loads the page for the linked logger. Type, battery and option minimums come first, then the
// buttons and their states, and the interval last, because its limits depend on all of these.
// Going back, or without a logger or options, the page keeps what it has; the result is 0 either
// way.
int CProfileWizardProbeSelection::OnPrepareLayout(BOOL forward)
{
    CLogger* logger = Logger();
    CGlobalOptions* options = GetProgramOptions();
    if (!forward || !logger || !options)
        return 0;
    EnsureInitialised();
    CResetParameters* parameters = logger->GetResetParameters();
    m_nLoggerType = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
    // The battery pack the logger reported bounds its radio interval.
    m_nLoggerState = logger->GetVolatileState()->GetBatteryType();
    m_bTwoRowButtons = m_nLoggerType == 22 || IsTVLoggerType(m_nLoggerType) ? 1 : 0;
    // A profile without probes counts as 6 here. The number of buttons does not use this fallback;
    // it is counted from the profile further down.
    m_nProbes = parameters->GetProbeProfile()->GetProbeCount();
    if (m_nProbes == 0)
        m_nProbes = 6;
    // An option of 0 or less leaves the present minimum in force, and a larger one is capped at
    // 3000000 ms, which is 50 minutes.
    if (options->GetOrbix2MinSampleInterval() > 0)
        m_orbix2Minimum = std::min<long long>(options->GetOrbix2MinSampleInterval(), 3000000);
    if (options->GetVTL11MinTelemetryIntervalGiven())
        m_vtl11RadioMinimum = options->GetVTL11MinTelemetryInterval();

    // A run of several loggers: the header names this one, and its probes
    // are numbered on from those before it.
    int firstProbe = 1;
    // A run counts as such only if the flag is set, both lists are there and at least one name has
    // been entered. Otherwise the page acts as for logger number 1.
    const bool multiple = m_pMultipleLoggers && *m_pMultipleLoggers && m_pLoggerNames && m_pLoggerProbeCounts &&
                          !m_pLoggerNames->empty();
    const int loggerNumber = multiple ? static_cast<int>(m_pLoggerNames->size()) : 1;
    if (multiple) {
        // The count is appended only if this logger has none yet, so coming through the page again
        // does not add a second entry and shift the numbering of later loggers.
        if (static_cast<int>(m_pLoggerProbeCounts->size()) < loggerNumber)
            m_pLoggerProbeCounts->push_back(m_nProbes);
        // Adds up the loggers before this one. With counts of 4 and 8 ahead of it, the third
        // logger starts at 1 + 4 + 8 = 13.
        if (m_pContinueProbeNumbers && *m_pContinueProbeNumbers)
            for (int i = 0; i + 1 < loggerNumber && i < static_cast<int>(m_pLoggerProbeCounts->size()); ++i)
                firstProbe += (*m_pLoggerProbeCounts)[static_cast<size_t>(i)];
        m_nHeadingMode = 1;
        CString heading;
        const CString name = m_pLoggerNames->back();
        FormatLoggerStepMessage(loggerNumber, kProbePageLoggerHeading, 0, name.GetString(), nullptr, nullptr, heading,
                                m_strSecondHeading, m_clrSecondHeading);
        SetHeaderText(heading, TRUE);
    } else {
        m_nHeadingMode = 0;
        SetHeaderText(GetPageTitle(), TRUE);
    }
    const bool showRange = multiple && loggerNumber >= 2;
    if (showRange) {
        const CString name = LoadCommsUiText(kProbePageProbeName);
        CString range = LoadCommsUiText(kProbePageProbeRange);
        range.Replace("%1", name + CString(std::to_string(firstProbe).c_str()));
        range.Replace("%2", name + CString(std::to_string(firstProbe + 1).c_str()));
        if (auto* text = GetDlgItemAs<QLabel>(IDC_PROBE_PAGE_LOGGERS_TEXT))
            text->setText(kalvix::ui::ToQString(range));
    }
    // Visibility is set in both cases, since the page may have shown these labels for an earlier
    // logger.
    GetDlgItem(IDC_PROBE_PAGE_LOGGERS_TEXT)->setVisible(showRange);
    GetDlgItem(IDC_PROBE_PAGE_LOGGERS_LABEL)->setVisible(showRange);

    // The order matters: the bank is built from m_nButtons, the states can be loaded only into
    // existing buttons, and the pictures go into cells that BuildButtons has placed.
    m_nButtons = CountProfileChannels(*parameters->GetProbeProfile());
    BuildButtons(firstProbe);
    LoadProbeButtonStates(*m_pProbeButtons, *parameters->GetProbeProfile(), m_nLoggerType == 7,
                          !options->GetAllowProbeOneToBeDisabled());
    ShowProbeTypePictures(parameters->GetProbeProfile(), IsTVLoggerType(m_nLoggerType), m_probeTypeCells);

    // The logger's channel groups: consecutive probes of one probe type and
    // one measurement type.
    if (m_pSensorTypes) {
        SLoggerSensorTypes record;
        const CProbeProfile* profile = parameters->GetProbeProfile();
        for (int i = 0; i < profile->GetProbeCount(); ++i) {
            const CProbe* probe = profile->GetProbe(i);
            const auto probeType = static_cast<ESensorAttribute>(probe->GetProbeType());
            const auto kind = static_cast<ESensorType>(probe->GetMeasurementType());
            // Only the last group is compared, so a type that returns after a different one opens
            // a new group. Probes of types A, A, B, A give the counts 2, 1, 1, and the order of
            // the channels is kept.
            if (!record.m_channelCounts.empty() && record.m_probeTypes.back() == probeType &&
                record.m_measurementTypes.back() == kind) {
                ++record.m_channelCounts.back();
                continue;
            }
            record.m_channelCounts.push_back(1);
            record.m_probeTypes.push_back(probeType);
            record.m_measurementTypes.push_back(kind);
        }
        // The logger's place in the list is its number less one. An existing entry is replaced, so
        // a repeated visit leaves one record for each logger.
        const auto at = static_cast<size_t>(loggerNumber - 1);
        if (at < m_pSensorTypes->size())
            (*m_pSensorTypes)[at] = record;
        else
            m_pSensorTypes->push_back(record);
    }

    const CSampleProfile* samples = parameters->GetSampleProfile();
    m_nLoggingMode = samples->GetSamplingMode();
    // Sources in rising priority, each overwriting the one before: 2000 ms, the first interval in
    // the logger's sample profile, the interval chosen for the first logger of a run, and the
    // default from the options.
    m_interval = 2000;
    if (samples->GetCount() > 0 && samples->GetProbeSampleIntervals(0)->GetIntervalCount() > 0)
        m_interval = samples->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds();
    if (multiple && loggerNumber >= 2 && m_firstLoggerInterval > 0)
        m_interval = m_firstLoggerInterval;
    const bool useDefault = options->GetUseDefaultSampleInterval() != 0;
    if (useDefault)
        m_interval = options->GetDefaultSampleInterval();
    // The edit must hold the new interval before OnIntervalLeft reads it back below; otherwise
    // text left from an earlier logger would win.
    WriteInterval();
    // With a fixed default the user may not change the interval, so both the edit and the arrows
    // are locked.
    m_pIntervalEdit->setEnabled(!useDefault);
    GetDlgItem(IDC_PROBE_PAGE_SPIN)->setEnabled(!useDefault);
    ClampAndShow();
    OnIntervalLeft();
    return 0;
}

// Checks the typed text when the page is to be saved. The fixed bounds come first because they
// have messages of their own; the range for the current selection is tested after them.
void CProfileWizardProbeSelection::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Without a logger the page was never filled: nothing to check.
    if (!pDX->m_bSaveAndValidate || !Logger() || !m_pProbeButtons)
        return;
    // Names the edit before the first possible Fail, so that the failure is tied to this control.
    // No return follows the Fail calls: the checks after them rely on Fail leaving the function.
    pDX->PrepareEditCtrl(IDC_PROBE_PAGE_INTERVAL);
    long long interval = 0;
    if (!ReadInterval(interval))
        pDX->Fail();
    // At most one bound is reported. The upper one, 3600000 ms or one hour, holds for all types;
    // the lower ones depend on the type, so 400 ms on type 7 gives the type 7 message while type 8
    // passes this stage.
    UINT message = 0;
    if (interval > 3600000)
        message = kProbePageTooLong;
    else if (m_nLoggerType == 2 && interval < 2000)
        message = kProbePageType2TooShort;
    else if (m_nLoggerType == 7 && interval < 500)
        message = kProbePageType7TooShort;
    else if ((m_nLoggerType == 8 || m_nLoggerType == 9) && interval < 100)
        message = kProbePageTooShort;
    if (message != 0) {
        AfxMessageBox(LoadCommsUiText(message), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    // Any other interval outside the logger's range is refused with the
    // range, as on the reset screen: nothing is programmed that the page
    // does not show.
    const SProbePageIntervalInput input = IntervalInput();
    if (!IsProbePageIntervalInLimits(interval, input)) {
        const SSampleIntervalRange range = GetProbePageIntervalRange(input);
        CString text = LoadCommsUiText(kProbePageIntervalRange);
        text.Replace("%1", FormatResetInterval(range.least));
        text.Replace("%2", FormatResetInterval(range.most));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

// Stores only on the way forward. Going back leaves the logger's parameters as they were.
void CProfileWizardProbeSelection::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate && forward)
        StoreChoice();
}

// Works on copies of the two profiles and hands them back when complete. The types that store an
// interval for each probe get a new list, the others a change to the existing one.
void CProfileWizardProbeSelection::StoreChoice()
{
    CLogger* logger = Logger();
    if (!logger || !m_pProbeButtons)
        return;
    CResetParameters* parameters = logger->GetResetParameters();
    CProbeProfile profile = *parameters->GetProbeProfile();
    if (StoresPerChannelIntervals(m_nLoggerType)) {
        // Each probe records at the interval or not at all.
        profile.SetProfileFlag(0);
        CProbeSampleIntervals list;
        for (int i = 0; i < profile.GetProbeCount(); ++i) {
            CProbe* probe = profile.GetProbe(i);
            const bool selected = IsProbeButtonSelected(*m_pProbeButtons, profile, i);
            // Bit 0 is written for selected and unselected probes alike after the reset, so the
            // outcome follows the button and not an earlier choice.
            probe->ResetMask();
            probe->SetIntervalMaskBit(0, selected ? 1 : 0);
            // Unselected probes get an entry of 0 ms instead of none, which keeps the list in step
            // with the probe numbers. With 2000 ms and the first and third of three probes
            // selected, it reads 2000, 0, 2000.
            list.AddInterval(CSampleInterval(CMilliseconds(selected ? m_interval : 0), 0, CMilliseconds()));
        }
        CSampleProfile samples = *parameters->GetSampleProfile();
        // The old lists go first, so the profile ends up with exactly one.
        samples.RemoveAll();
        samples.m_nGroupSetting = 1;
        samples.AddProbeSampleIntervals(list);
        parameters->SetProbeProfile(profile);
        parameters->SetSampleProfile(samples);
    } else {
        CSampleProfile samples = *parameters->GetSampleProfile();
        // One interval serves all probes here. It may have to be created along with its list, be
        // added to an empty list, or already exist; in the last case only its time is changed and
        // the other entries stay.
        if (samples.GetCount() == 0) {
            CProbeSampleIntervals list;
            list.AddInterval(CSampleInterval(CMilliseconds(m_interval), 0, CMilliseconds()));
            samples.AddProbeSampleIntervals(list);
        } else if (samples.GetProbeSampleIntervals(0)->GetIntervalCount() == 0) {
            samples.GetProbeSampleIntervals(0)->AddInterval(CSampleInterval(CMilliseconds(m_interval), 0, CMilliseconds()));
        } else {
            samples.GetProbeSampleIntervals(0)->GetInterval(0)->SetInterval(CMilliseconds(m_interval));
        }
        parameters->SetSampleProfile(samples);
        for (int i = 0; i < profile.GetProbeCount(); ++i) {
            CProbe* probe = profile.GetProbe(i);
            const bool selected = IsProbeButtonSelected(*m_pProbeButtons, profile, i);
            probe->ResetMask();
            probe->SetIntervalMaskBit(0, selected ? 1 : 0);
        }
        parameters->SetProbeProfile(profile);
    }
    // Kept for the rest of the run: OnPrepareLayout offers this interval for the second and later
    // loggers. It is taken only while one name is listed, so later choices do not replace it.
    if (m_pMultipleLoggers && *m_pMultipleLoggers && m_pLoggerNames && m_pLoggerNames->size() == 1)
        m_firstLoggerInterval = m_interval;
}

// ---------------------------------------------------------------------------

namespace {

constexpr UINT kAmbrelPageTitle = 2399;
constexpr UINT kAmbrelPageTooShort = 2630;
constexpr UINT kAmbrelPageBoardsPicture = 3373;
constexpr int kOrbix2ProbeCount = 64;

} // namespace

// Builds the page with the same interval and duration rows as the other one. Controls that apply
// to certain logger types are all created here, and LoadPage shows or hides them.
CProfileWizardProbeSelectionAmbrel::CProfileWizardProbeSelectionAmbrel(CWizard* wizard, int pictureId,
                                                                       ICommsLink* comms)
    : CWizardDlgBase(IDD_PROBE_SELECTION_AMBREL, wizard), m_nPictureId(pictureId), m_pComms(comms)
{
    m_nHelpId = IDD_PROBE_SELECTION;
    auto* rows = new QVBoxLayout(this);
    const auto add = [this](QWidget* control, int id) {
        AddControl(control, id);
        return control;
    };
    const SProbePageIntervalRow interval = AddProbePageIntervalRow(*this, *rows);
    m_pIntervalEdit = interval.edit;
    auto* boards = new QCheckBox(QStringLiteral("The logger records through interface boards"), this);
    add(boards, IDC_AMBREL_PAGE_BOARDS);
    rows->addWidget(boards);
    rows->addWidget(add(new QLabel(this), IDC_AMBREL_PAGE_BOARDS_PICTURE));
    rows->addWidget(add(new QLabel(QStringLiteral("Each board adds eight channels."), this), IDC_AMBREL_PAGE_BOARDS_TEXT));
    // The label must already be registered under its id, because the picture is attached through
    // that id.
    m_pBoardsPicture = SetDlgItemBitmap(this, IDC_AMBREL_PAGE_BOARDS_PICTURE, kAmbrelPageBoardsPicture, TRUE);
    rows->addWidget(add(new QLabel(QStringLiteral("Longest recording time"), this), IDC_AMBREL_PAGE_DURATION_LABEL));
    m_pDuration = AddProbePageDurationRows(*this, *rows);
    rows->addStretch();
    connect(interval.up, &QToolButton::clicked, this, [this] { StepInterval(+1); });
    connect(interval.down, &QToolButton::clicked, this, [this] { StepInterval(-1); });
    connect(m_pIntervalEdit, &QLineEdit::textChanged, this, [this] { OnIntervalTyped(); });
    connect(m_pIntervalEdit, &QLineEdit::editingFinished, this, [this] { OnIntervalLeft(); });
    // clicked comes from the user and not from setChecked, so LoadPage can set the box without
    // starting these updates. ShowDuration reads the box itself and need not wait for m_nChannels.
    connect(boards, &QCheckBox::clicked, this, [this] {
        ShowDuration();
        NoteOrbix2Channels();
    });
}

CProfileWizardProbeSelectionAmbrel::~CProfileWizardProbeSelectionAmbrel() = default;

CString CProfileWizardProbeSelectionAmbrel::GetPageTitle()
{
    return LoadWizardString(kAmbrelPageTitle);
}

int CProfileWizardProbeSelectionAmbrel::OnHelp()
{
    return ShowWizardPageHelp(IDD_PROBE_SELECTION);
}

CLogger* CProfileWizardProbeSelectionAmbrel::Logger() const
{
    return GetLinkedLogger(m_pComms);
}

bool CProfileWizardProbeSelectionAmbrel::ReadInterval(long long& interval) const
{
    return ReadProbePageInterval(*m_pIntervalEdit, interval);
}

void CProfileWizardProbeSelectionAmbrel::WriteInterval()
{
    WriteProbePageInterval(*m_pIntervalEdit, m_interval, m_bReactToEdit);
}

// Fits the interval to the type's rules and to the bounds that LoadPage chose, so it is meaningful
// only after loading.
void CProfileWizardProbeSelectionAmbrel::RoundInterval()
{
    m_interval = NormaliseSampleIntervalForType(m_nLoggerType, m_interval, m_minInterval, m_maxInterval);
}

// Refreshes the recording time. For type 19 it may also change m_interval and rewrite the edit, so
// callers that write the interval do so after this call.
void CProfileWizardProbeSelectionAmbrel::ShowDuration()
{
    CLogger* logger = Logger();
    if (!logger)
        return;
    int channels = m_nChannels;
    if (m_nLoggerType == 19) {
        // Live logging needs half a second at the least.
        long long raised = m_interval;
        if (m_nLoggingMode == 1 || m_nLoggingMode == 3)
            raised = std::max(raised, 500LL);
        // The bounds come after the half-second rule and may raise the value further: 100 ms in
        // mode 1 becomes 500, and with a minimum of 1000 it ends at 1000.
        raised = std::clamp(raised, m_minInterval, m_maxInterval);
        if (raised != m_interval) {
            m_interval = raised;
            WriteInterval();
        }
        channels = RecordedChannels();
    }
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, nullptr, *logger->GetCapabilities()->GetAttributes(), channels,
                                      CMilliseconds(m_interval), 1);
    ShowRecordingDuration(GetDlgItemAs<QLabel>(IDC_PROBE_PAGE_DURATION_TEXT), m_pDuration,
                          GetDlgItemAs<QLabel>(IDC_PROBE_PAGE_DURATION_UNIT), duration.GetMilliseconds(), channels,
                          m_interval);
}

// For type 19 the answer comes from the check box at the moment of the call, for the others from
// the number found on loading.
int CProfileWizardProbeSelectionAmbrel::RecordedChannels() const
{
    if (m_nLoggerType != 19)
        return m_nChannels;
    // Eight channels of its own, eight more through the interface boards.
    const auto* boards = GetDlgItemAs<QCheckBox>(IDC_AMBREL_PAGE_BOARDS);
    return boards && boards->isChecked() ? 16 : 8;
}

void CProfileWizardProbeSelectionAmbrel::NoteOrbix2Channels()
{
    if (m_nLoggerType != 19)
        return;
    m_nChannels = RecordedChannels();
    // In a run of several loggers the boards choice changes what this
    // logger adds to the probes the run needs.
    if (!m_pMultipleLoggers || !*m_pMultipleLoggers || !m_pLoggerNames || m_pLoggerNames->empty())
        return;
    // Index of the current logger in the shared lists. Either list may be missing or shorter than
    // the names, so each is tested before it is written.
    const auto at = m_pLoggerNames->size() - 1;
    if (m_pLoggerProbeCounts && at < m_pLoggerProbeCounts->size())
        (*m_pLoggerProbeCounts)[at] = m_nChannels;
    // Changing the first group is enough because LoadPage records a single group for this page's
    // loggers. Ticking the box turns its count from 8 to 16, in line with the probe count above.
    if (m_pSensorTypes && at < m_pSensorTypes->size() && !(*m_pSensorTypes)[at].m_channelCounts.empty())
        (*m_pSensorTypes)[at].m_channelCounts.front() = m_nChannels;
}

// The step function knows only the type, so RoundInterval has to bring the result within the
// bounds. The edit is written last, once ShowDuration has made its own correction.
void CProfileWizardProbeSelectionAmbrel::StepInterval(int delta)
{
    OnIntervalLeft();
    m_interval = StepSampleInterval(m_nLoggerType, m_interval, delta);
    RoundInterval();
    ShowDuration();
    WriteInterval();
}

void CProfileWizardProbeSelectionAmbrel::OnIntervalTyped()
{
    if (!m_bReactToEdit)
        return;
    long long typed = 0;
    if (!ReadInterval(typed) || typed < m_minInterval || typed > m_maxInterval)
        return;
    // Without this test ShowDuration would raise the value to 500 and rewrite the edit while the
    // user is still typing, for instance after the first digits of a longer number.
    if (m_nLoggerType == 19 && (m_nLoggingMode == 1 || m_nLoggingMode == 3) && typed < 500)
        return;
    m_interval = typed;
    ShowDuration();
}

// Unreadable text falls back to the last accepted interval. The edit is written after both
// corrections, so it shows the value that is really in use.
void CProfileWizardProbeSelectionAmbrel::OnIntervalLeft()
{
    long long typed = 0;
    if (ReadInterval(typed))
        m_interval = typed;
    RoundInterval();
    ShowDuration();
    WriteInterval();
}

// Loading and storing both belong to the forward direction. When the user comes back to the page
// it is not reloaded, and leaving it backwards stores nothing.
void CProfileWizardProbeSelectionAmbrel::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!forward)
        return;
    if (activate)
        LoadPage();
    else
        StoreChoice();
}

// Fills the page from the logger. The type decides the bounds and the visible controls, so it must
// be known before the interval is rounded or a duration is shown.
void CProfileWizardProbeSelectionAmbrel::LoadPage()
{
    CLogger* logger = Logger();
    CGlobalOptions* options = GetProgramOptions();
    if (!logger || !options)
        return;
    EnsureInitialised();
    CResetParameters* parameters = logger->GetResetParameters();
    const CProbeProfile* profile = parameters->GetProbeProfile();
    const int probes = profile->GetProbeCount();
    const CProbe* first = probes > 0 ? profile->GetProbe(0) : nullptr;
    const CSampleProfile* samples = parameters->GetSampleProfile();
    m_nLoggingMode = samples->GetSamplingMode();
    // If the sample profile holds no interval, m_interval keeps the value it had.
    if (samples->GetCount() > 0 && samples->GetProbeSampleIntervals(0)->GetIntervalCount() > 0)
        m_interval = samples->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds();
    m_nLoggerType = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
    const bool useDefault = options->GetUseDefaultSampleInterval() != 0;
    if (useDefault)
        m_interval = options->GetDefaultSampleInterval();
    // The cap equals the upper bound for type 19, so the minimum set from it cannot pass the
    // maximum; std::clamp in ShowDuration needs them in that order.
    if (options->GetOrbix2MinSampleInterval() > 0)
        m_orbix2Minimum = std::min<long long>(options->GetOrbix2MinSampleInterval(), 3000000);
    const bool ambrel = m_nLoggerType == 11 || m_nLoggerType == 18 || m_nLoggerType == 24;
    // Type 11 runs from one second to an hour, types 18 and 24 from half a second to 50 minutes.
    // Type 19 shares that upper bound but takes its lower one from the options.
    if (m_nLoggerType == 11) {
        m_minInterval = 1000;
        m_maxInterval = 3600000;
    } else if (m_nLoggerType == 18 || m_nLoggerType == 24) {
        m_minInterval = 500;
        m_maxInterval = 3000000;
    } else if (m_nLoggerType == 19) {
        m_minInterval = m_orbix2Minimum;
        m_maxInterval = 3000000;
    }
    // Type 19 shows the recording time in any case, the types 11, 18 and 24 only if the option
    // asks for it.
    const bool showDuration = m_nLoggerType == 19 || (ambrel && options->GetShowAmbMemCalc());
    for (int id : {IDC_AMBREL_PAGE_DURATION_LABEL, IDC_PROBE_PAGE_DURATION_TEXT, IDC_PROBE_PAGE_DURATION,
                   IDC_PROBE_PAGE_DURATION_UNIT})
        GetDlgItem(id)->setVisible(showDuration);
    for (int id : {IDC_AMBREL_PAGE_BOARDS, IDC_AMBREL_PAGE_BOARDS_PICTURE, IDC_AMBREL_PAGE_BOARDS_TEXT})
        GetDlgItem(id)->setVisible(m_nLoggerType == 19);
    // Must come before RecordedChannels is called below, which reads this box to choose between 8
    // and 16.
    if (m_nLoggerType == 19)
        GetDlgItemAs<QCheckBox>(IDC_AMBREL_PAGE_BOARDS)->setChecked(options->GetOrbix2UseDib() != 0);
    if (ambrel)
        m_nChannels = probes;
    else if (m_nLoggerType == 19)
        m_nChannels = RecordedChannels();
    RoundInterval();
    ShowDuration();
    WriteInterval();
    m_pIntervalEdit->setEnabled(!useDefault);
    GetDlgItem(IDC_PROBE_PAGE_SPIN)->setEnabled(!useDefault);

    const bool multiple = m_pMultipleLoggers && *m_pMultipleLoggers && m_pLoggerNames && m_pLoggerProbeCounts &&
                          !m_pLoggerNames->empty();
    // A single logger needs no numbering, so the method ends here and leaves the shared lists
    // untouched.
    if (!multiple) {
        m_nHeadingMode = 0;
        SetHeaderText(GetPageTitle(), TRUE);
        return;
    }
    const int loggerNumber = static_cast<int>(m_pLoggerNames->size());
    m_nHeadingMode = 1;
    CString heading;
    const CString name = m_pLoggerNames->back();
    FormatLoggerStepMessage(loggerNumber, kProbePageLoggerHeading, 0, name.GetString(), nullptr, nullptr, heading,
                            m_strSecondHeading, m_clrSecondHeading);
    SetHeaderText(heading, TRUE);
    // Appends only when this logger has no entry yet; a later change of the boards box is carried
    // in by NoteOrbix2Channels.
    if (static_cast<int>(m_pLoggerProbeCounts->size()) < loggerNumber)
        m_pLoggerProbeCounts->push_back(m_nChannels);
    if (m_pSensorTypes) {
        // Every channel records: one group.
        SLoggerSensorTypes record;
        record.m_channelCounts.push_back(m_nChannels);
        // A profile without probes still gets a group, with 0 for both types.
        record.m_probeTypes.push_back(static_cast<ESensorAttribute>(first ? first->GetProbeType() : 0));
        record.m_measurementTypes.push_back(static_cast<ESensorType>(first ? first->GetMeasurementType() : 0));
        const auto at = static_cast<size_t>(loggerNumber - 1);
        if (at < m_pSensorTypes->size())
            (*m_pSensorTypes)[at] = record;
        else
            m_pSensorTypes->push_back(record);
    }
}

// Takes the text over on saving. A load-only exchange, a missing logger or a negative type skips
// it.
void CProfileWizardProbeSelectionAmbrel::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || !Logger() || m_nLoggerType < 0)
        return;
    pDX->PrepareEditCtrl(IDC_PROBE_PAGE_INTERVAL);
    long long interval = 0;
    if (!ReadInterval(interval))
        pDX->Fail();
    if (m_nLoggerType == 11 || m_nLoggerType == 18 || m_nLoggerType == 24) {
        // Bounds are inclusive: for type 18 a value of 500 ms passes, while 400 gives the
        // too-short message and 3000001 the too-long one.
        const UINT message = interval > m_maxInterval ? kProbePageTooLong
                             : interval < m_minInterval ? kAmbrelPageTooShort
                                                        : 0;
        if (message != 0) {
            AfxMessageBox(LoadCommsUiText(message), MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
    // StoreChoice saves m_interval and not the text, so the two are brought together here.
    m_interval = interval;
    WriteInterval();
}

// The probe profile is completed first, because the number of interval entries below is taken from
// it.
void CProfileWizardProbeSelectionAmbrel::StoreChoice()
{
    CLogger* logger = Logger();
    CGlobalOptions* options = GetProgramOptions();
    if (!logger || !options || m_nLoggerType < 0)
        return;
    CResetParameters* parameters = logger->GetResetParameters();
    CProbeProfile profile = *parameters->GetProbeProfile();
    if (m_nLoggerType == 19) {
        // The Orbix2 records its 64 channels, boards or not.
        options->SetOrbix2UseDib(GetDlgItemAs<QCheckBox>(IDC_AMBREL_PAGE_BOARDS)->isChecked() ? 1 : 0);
        profile.SetProfileFlag(1);
        // The old probes are dropped before the new ones are added, so the count is 64 however
        // many there were. The other types keep their probes and only have the masks reset.
        profile.RemoveAllProbes();
        for (int i = 0; i < kOrbix2ProbeCount; ++i) {
            CProbe probe;
            probe.ResetMask();
            profile.AddProbe(probe);
        }
    } else {
        for (int i = 0; i < profile.GetProbeCount(); ++i)
            profile.GetProbe(i)->ResetMask();
    }
    parameters->SetProbeProfile(profile);
    CSampleProfile samples = *parameters->GetSampleProfile();
    // Type 11 has one common interval: an existing first entry is changed in place, and a missing
    // one is created with a new list.
    if (m_nLoggerType == 11) {
        if (samples.GetCount() == 0 || samples.GetProbeSampleIntervals(0)->GetIntervalCount() == 0) {
            CProbeSampleIntervals list;
            list.AddInterval(CSampleInterval(CMilliseconds(m_interval), 0, CMilliseconds()));
            samples.RemoveAll();
            samples.AddProbeSampleIntervals(list);
        } else {
            samples.GetProbeSampleIntervals(0)->GetInterval(0)->SetInterval(CMilliseconds(m_interval));
        }
    } else {
        CProbeSampleIntervals list;
        // One equal entry for each probe, so two probes at 1000 ms give two entries of 1000. For
        // type 19 the loop runs over the 64 probes just added.
        for (int i = 0; i < profile.GetProbeCount(); ++i)
            list.AddInterval(CSampleInterval(CMilliseconds(m_interval), 0, CMilliseconds()));
        samples.RemoveAll();
        samples.m_nGroupSetting = 1;
        samples.AddProbeSampleIntervals(list);
    }
    parameters->SetSampleProfile(samples);
}
