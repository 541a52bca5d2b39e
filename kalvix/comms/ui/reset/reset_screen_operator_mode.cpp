/*
 * Lets an operator choose the sample interval, the start condition and the recording probes for a
 * logger reset, and writes them into the caller's CResetParameters on OK. Opening builds the
 * controls, loads probes, interval and start in that order, and then hides or renames controls to
 * suit the logger type. The permitted interval depends on the selected probe buttons, so a change
 * of probes, channels or interval ends in ApplyLimitsAndShowDuration, which clamps the interval
 * and shows the longest recording. The probe profile is already adjusted to the logger and stored
 * while the screen opens, whereas interval and start are stored on OK.
 */
#include "kalvix/comms/ui/reset/reset_screen_operator_mode.h"

#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/reset/memvek_xl_dib_dialog.h"
#include "kalvix/comms/ui/reset/memvek_xl_dib_dlg.h"
#include "kalvix/comms/ui/reset/probe_button_choice.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_texts.h"
#include "kalvix/comms/ui/reset/reset_screens_polled.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval_rules.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The measurement type of a two-cell input. Such an input fills two consecutive probes of the
// profile but has one button.
constexpr int kOperatorTwoCell = 3;
// Caps the default probe count taken from the options; the next constant replaces a default of
// zero.
constexpr int kOperatorMostProbes = 20;
constexpr int kOperatorDefaultProbes = 6;
constexpr int kOperatorOrbix2Probes = 64;
constexpr UINT kOperatorRiseCaption = 1116;
constexpr UINT kOperatorFallCaption = 1117;
constexpr UINT kOperatorNoTrigger = 848;
constexpr UINT kOperatorPowerOn = 2000;
constexpr UINT kOperatorButtonStart = 2001;
// The lowest and highest start thresholds accepted, in degrees Celsius whatever unit the operator
// types in.
constexpr double kOperatorLeastLevel = -150;
constexpr double kOperatorMostLevel = 1750;

// The start radios and the trigger type each stands for.
struct SOperatorStartRadio
{
    int id;
    int type;
    UINT text;
};
// The order here is also the order of the rows on the screen. Types 1 and 2 are the starts that
// get a threshold field beside them.
constexpr SOperatorStartRadio kOperatorStartRadios[] = {
    {IDC_RESET_START_NOW, 0, IDS_RESET_START_NOW},
    {IDC_RESET_START_MANUAL, 4, IDS_OPERATOR_START_BUTTON},
    {IDC_RESET_START_RISE, 1, IDS_RESET_RISES_ABOVE},
    {IDC_RESET_START_FALL, 2, IDS_RESET_FALLS_BELOW},
    {IDC_OPERATOR_START_EXTERNAL, 5, IDS_OPERATOR_START_EXTERNAL},
};

// Bit 0 of the interval mask marks a probe as selected, so probes added from here come up switched
// on.
CProbe OperatorDefaultProbe()
{
    CProbe probe;
    probe.SetIntervalMask(1);
    return probe;
}

const CUnitsFormatter& OperatorUnits()
{
    return CUnitsExchange::Formatter();
}

} // namespace

// Both pointers are kept and written through later, so what they point to must outlive the dialog.
// Either may be null: without parameters nothing is loaded or stored, and without dibUsed the DIB
// choice is not reported back.
CResetScreenOperatorMode::CResetScreenOperatorMode(QWidget* parent, UINT templateId, CResetParameters* parameters,
                                                   int loggerType, int* dibUsed)
    : CDialog(templateId, parent), m_pParameters(parameters), m_nLoggerType(loggerType), m_pDibUsed(dibUsed)
{
    const int type = loggerType;
    // The number of decimals depends on the logger type and governs how the interval is formatted
    // and which unit text stands beside it.
    m_nPrecision = LoggerIntervalFractionDigits(type);
}

CResetScreenOperatorMode::~CResetScreenOperatorMode() = default;

// Needs both logger type 8 and the program option; without options the answer is no.
bool CResetScreenOperatorMode::IsExternalTriggerAvailable(int loggerType)
{
    const CGlobalOptions* options = GetProgramOptions();
    return loggerType == 8 && options != nullptr && options->GetUseExternalTrigger() != 0;
}

// The range is worked out afresh on each call, because it follows the buttons: a selected two-cell
// input counts as two probes and is also reported separately.
SSampleIntervalRange CResetScreenOperatorMode::GetIntervalRange() const
{
    SOperatorModeIntervalInput input;
    input.loggerType = m_nLoggerType;
    input.selectedProbes = CountSelected(true);
    input.twoCellSelected = IsTwoCellSelected();
    input.orbix2Least = m_orbix2Least;
    return GetOperatorModeIntervalRange(input);
}

// ---- controls

void CResetScreenOperatorMode::ShowControl(int id, bool show)
{
    if (QWidget* control = GetDlgItem(id))
        control->setVisible(show);
}

bool CResetScreenOperatorMode::IsChecked(int id) const
{
    // A missing control, or one that is not a button, counts as unchecked, so callers can ask
    // about any id.
    const auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
    return button != nullptr && button->isChecked();
}

// Checks the start radio with the given id and clears the others; an id that is not in the table,
// such as 0, leaves none checked. Setting a radio this way emits no clicked signal, so callers run
// OnStartButtonClicked themselves to update the threshold fields.
void CResetScreenOperatorMode::CheckOnly(int id)
{
    for (const SOperatorStartRadio& radio : kOperatorStartRadios)
        if (auto* button = GetDlgItemAs<QRadioButton>(radio.id)) {
            // Qt does not let the checked button of an exclusive group be unchecked, so
            // exclusivity is lifted while the state is set.
            button->setAutoExclusive(false);
            button->setChecked(radio.id == id);
            button->setAutoExclusive(true);
        }
}

// Creates the controls and registers them under their ids, through which the other methods find
// them with GetDlgItem. Nothing is loaded here, so this has to run before the parameters are read.
void CResetScreenOperatorMode::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    AddResetIntervalRow(*this, layout, [this] { OnIntervalKillFocus(); }, [this] { OnIntervalChange(); },
                        [this](int delta) { OnIntervalSpin(delta); });

    auto* start = new QGroupBox(ResetScreenText(IDS_RESET_START_GROUP), this);
    auto* grid = new QGridLayout(start);
    int row = 0;
    for (const SOperatorStartRadio& entry : kOperatorStartRadios) {
        auto* radio = new QRadioButton(ResetScreenText(entry.text), start);
        AddControl(radio, entry.id);
        grid->addWidget(radio, row, 0);
        connect(radio, &QRadioButton::clicked, this, [this] { OnStartButtonClicked(); });
        // Rise and fall need a threshold, which goes into the second column of the same row.
        if (entry.type == 1 || entry.type == 2) {
            auto* level = new QLineEdit(start);
            AddControl(level, entry.type == 1 ? IDC_RESET_START_RISE_LEVEL : IDC_RESET_START_FALL_LEVEL);
            grid->addWidget(level, row, 1);
        }
        ++row;
    }
    layout->addWidget(start);

    QGroupBox* channels =
        MakeMemvekXlChannelGroup(*this, [this](int id) { OnChannelRadio(id); }, [this] { OnDibSetup(); });
    // The channel group is built for all logger types, so its ids exist, but it is seen for type 7
    // alone.
    channels->setVisible(m_nLoggerType == 7);
    layout->addWidget(channels);

    // An empty holder; RebuildProbeButtons puts the button bank inside it and sets its final size.
    auto* probes = new QWidget(this);
    AddControl(probes, IDC_RESET_PROBES);
    probes->setMinimumHeight(29);
    layout->addWidget(probes);

    // Sentence, display and unit share one holder so that ApplyTypeLayout can hide the whole block
    // at once.
    auto* memory = new QWidget(this);
    auto* memoryLayout = new QVBoxLayout(memory);
    memoryLayout->setContentsMargins(0, 0, 0, 0);
    auto* sentence = new QLabel(memory);
    AddControl(sentence, IDC_RESET_DURATION_TEXT);
    memoryLayout->addWidget(sentence);
    auto* durationRow = new QHBoxLayout;
    m_pDuration = new CDigitalLedStatic(memory);
    AddControl(m_pDuration, IDC_RESET_DURATION);
    m_pDuration->SetSegmentColours(RGB(0, 0, 0), RGB(0x14, 0xFF, 0x14));
    m_pDuration->setMinimumSize(140, 28);
    durationRow->addWidget(m_pDuration);
    auto* durationUnit = new QLabel(memory);
    AddControl(durationUnit, IDC_RESET_DURATION_UNIT);
    durationRow->addWidget(durationUnit);
    memoryLayout->addLayout(durationRow);
    layout->addWidget(memory);

    auto* sixteen = new QCheckBox(ResetScreenText(IDS_OPERATOR_SIXTEEN_CHANNELS), this);
    AddControl(sixteen, IDC_OPERATOR_SIXTEEN_CHANNELS);
    // For type 19 this box decides between 8 and 16 channels, and with that the recording
    // duration.
    connect(sixteen, &QCheckBox::clicked, this, [this] { ApplyLimitsAndShowDuration(); });
    layout->addWidget(sixteen);

    AddResetOkCancelRow(*this, layout);
}

// ---- opening

BOOL CResetScreenOperatorMode::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Everything below looks controls up by id, so they are built before the check for options and
    // parameters. If either is missing, the screen opens with its controls unfilled.
    BuildControls();
    CGlobalOptions* options = GetProgramOptions();
    if (options == nullptr || m_pParameters == nullptr)
        return FALSE;
    // GetIntervalRange passes this limit on, so it is read before the first range is asked for.
    m_orbix2Least = options->GetOrbix2MinSampleInterval();
    // Probes come before the interval, because the interval's range depends on which buttons are
    // selected.
    LoadProbes();
    // The interval: the profile's first, or the default the options impose.
    if (const CProbeSampleIntervals* list = m_pParameters->GetSampleProfile()->GetProbeSampleIntervals(0))
        if (list->GetIntervalCount() > 0)
            m_sampleInterval = list->GetInterval(0)->GetInterval().GetMilliseconds();
    // An imposed default replaces the profile's interval and locks the field and its spin control.
    // It still passes through the normalisation below like a typed value.
    if (options->GetUseDefaultSampleInterval()) {
        m_sampleInterval = options->GetDefaultSampleInterval();
        GetDlgItem(IDC_RESET_INTERVAL)->setEnabled(false);
        GetDlgItem(IDC_RESET_INTERVAL_SPIN)->setEnabled(false);
    }
    SetDlgItemText(IDC_RESET_INTERVAL_UNIT, ResetIntervalUnitText(m_nPrecision));
    ShowSampleInterval();
    // Reads back the text just written and brings the loaded interval into the range for this type
    // and selection.
    OnIntervalKillFocus();
    ShowControl(IDC_OPERATOR_START_EXTERNAL, IsExternalTriggerAvailable(m_nLoggerType));
    // The level starts name the unit their thresholds are typed in.
    const CString unit(OperatorUnits().GetTemperatureUnitText().c_str());
    for (const auto& [id, text] : {std::pair{IDC_RESET_START_RISE, kOperatorRiseCaption},
                                   std::pair{IDC_RESET_START_FALL, kOperatorFallCaption}}) {
        // The caption may mark the place of the unit as %1 or as %s; both are filled in.
        CString caption = LoadCommsUiText(text);
        caption.Replace("%1", unit);
        caption.Replace("%s", unit);
        SetDlgItemText(id, caption);
    }
    // The stored start is checked before the layout is applied, because ApplyTypeLayout picks a
    // default according to which radio is checked.
    LoadStart();
    // Hidden for all types first; ApplyTypeLayout shows it again for type 19.
    ShowControl(IDC_OPERATOR_SIXTEEN_CHANNELS, false);
    ApplyTypeLayout();
    setWindowTitle(windowTitle() + QStringLiteral(" (") +
                   kalvix::ui::ToQString(GetLoggerTypeName(m_nLoggerType)) + QStringLiteral(")"));
    ApplyLimitsAndShowDuration();
    return FALSE;
}

// Brings the profile to the number of probes the logger supports, stores it, and then builds
// buttons from the stored result. The work is done on a copy, so the parameters receive the
// finished list in one step.
void CResetScreenOperatorMode::LoadProbes()
{
    const CGlobalOptions* options = GetProgramOptions();
    CProbeProfile profile = *m_pParameters->GetProbeProfile();
    int count = profile.GetProbeCount();
    const int type = m_nLoggerType;
    // Except for types 7 and 19, a profile whose count differs from the default in the options is
    // replaced by fresh, selected probes. A default of 24 gives 20, a default of 0 gives 6, and
    // other values are taken as they are.
    if (type != 7 && type != 19 && options != nullptr && count != options->GetDefaultNumberOfProbes()) {
        const int wanted = options->GetDefaultNumberOfProbes();
        count = wanted > kOperatorMostProbes ? kOperatorMostProbes : wanted == 0 ? kOperatorDefaultProbes : wanted;
        profile.RemoveAllProbes();
        for (int i = 0; i < count; ++i)
            profile.AddProbe(OperatorDefaultProbe());
    }
    count = type == 19 ? kOperatorOrbix2Probes : GetSupportedProbeCount(type, count);
    if (type == 19) {
        // The Orbix2 records all its channels; no buttons.
        profile.RemoveAllProbes();
        for (int i = 0; i < count; ++i)
            profile.AddProbe(OperatorDefaultProbe());
    }
    // Together the two loops make the profile exactly count probes long: short ones are padded
    // with selected probes, long ones lose probes from the end.
    while (profile.GetProbeCount() < count)
        profile.AddProbe(OperatorDefaultProbe());
    while (profile.GetProbeCount() > count)
        profile.RemoveProbe(profile.GetProbeCount() - 1);
    // The two last inputs of a ten-probe type-10 logger are one two-cell
    // input with one button.
    if (type == 10 && count == 10) {
        profile.GetProbe(8)->SetMeasurementType(kOperatorTwoCell);
        profile.GetProbe(9)->SetMeasurementType(kOperatorTwoCell);
    }
    m_pParameters->SetProbeProfile(profile);
    m_nProbes = count;
    // Type 19 gets no button bank. m_pBank stays null, and CountSelected then answers with
    // m_nProbes.
    if (type == 19)
        return;
    const CProbeProfile& stored = *m_pParameters->GetProbeProfile();
    // Counts buttons rather than probes: a two-cell probe with another after it takes that one
    // along. Ten probes with 8 and 9 as two-cell therefore give nine buttons.
    int buttons = 0;
    for (int i = 0; i < stored.GetProbeCount(); ++i, ++buttons)
        if (stored.GetProbe(i)->GetMeasurementType() == kOperatorTwoCell && i + 1 < stored.GetProbeCount())
            ++i;
    RebuildProbeButtons(buttons);
    int button = 0;
    for (int i = 0; i < stored.GetProbeCount() && button < m_pBank->GetButtonCount(); ++i, ++button) {
        CProbe* probe = m_pParameters->GetProbeProfile()->GetProbe(i);
        CEnhancedButton* entry = m_pBank->GetButton(button);
        // The first probe is shown as selected even if its mask says otherwise, in line with OnOK,
        // which stores it as selected.
        const bool selected = probe->IsIntervalMaskBitSet(0) || i == 0;
        entry->SetState(selected ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        // The measurement type is kept for type 10 alone; for the others it is reset to 0 in the
        // stored profile as well.
        const int kind = type == 10 ? probe->GetMeasurementType() : 0;
        if (type != 10)
            probe->SetMeasurementType(0);
        // CountSelected, IsTwoCellSelected and OnOK read the kind of input from this property, so
        // it has to be set along with the marker.
        entry->setProperty("measurementType", kind);
        entry->SetMarkerType(kind);
        // The button already stands for the second half of the two-cell input, so that probe is
        // passed over.
        if (kind == kOperatorTwoCell)
            ++i;
    }
}

// Replaces all buttons with count new ones. States and measurement types are not carried over, so
// callers that need them set them afterwards.
void CResetScreenOperatorMode::RebuildProbeButtons(int count)
{
    QWidget* place = GetDlgItem(IDC_RESET_PROBES);
    if (place == nullptr)
        return;
    // The bank is created once and then refilled, so its signals are connected a single time. Left
    // and right clicks are handled alike.
    if (m_pBank == nullptr) {
        m_pBank = new CProbeButtonBank(place);
        connect(m_pBank, &CButtonBank::ButtonClicked, this, [this] { OnProbeButtonNotify(); });
        connect(m_pBank, &CButtonBank::ButtonRightClicked, this, [this] { OnProbeButtonNotify(); });
    }
    m_pBank->RemoveAll();
    const CString word = LoadCommsUiText(433);
    for (int i = 0; i < count; ++i) {
        auto* button = new CProbeButton;
        const CString number(std::to_string(i + 1).c_str());
        // From 17 buttons on, the word is left out and the bare number is shown, as the buttons
        // stay 25 pixels wide.
        button->SetCaption(count < 17 ? word + number : number);
        button->setObjectName(QString::number(10000 + i));
        button->resize(25, 25);
        m_pBank->AddButton(button);
    }
    ColourProbeButtons(*m_pBank);
    // The first probe always records.
    if (count > 0)
        m_pBank->GetButton(0)->setProperty("fixed", true);
    // Type 7 and up to six buttons use one row, others two with the odd button in the first: seven
    // buttons give (7 + 1) / 2 = 4 per row. The lower bound of 1 avoids a row length of zero when
    // there are no buttons.
    const int rows = m_nLoggerType == 7 || count <= 6 ? 1 : 2;
    m_pBank->SetRowCount(rows);
    m_pBank->SetButtonsPerRow(rows == 1 ? std::max(1, count) : (count + 1) / 2);
    m_pBank->ArrangeButtons();
    place->setMinimumHeight(m_pBank->GetHeight() + 2);
    place->setMinimumWidth(m_pBank->GetWidth() + 2);
}

void CResetScreenOperatorMode::LoadStart()
{
    const CTriggerDefinitions* first = m_pParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    const CTriggerQuantity* condition = first != nullptr && first->GetCount() > 0 ? first->GetTriggerQuantity(0) : nullptr;
    // Without a stored condition the manual start, type 4, is assumed. A threshold whose start
    // type is not the stored one begins at 40 for rise and 0 for fall.
    const int type = condition != nullptr ? condition->GetTriggerType() : 4;
    m_riseLevel = condition != nullptr && type == 1 ? condition->GetTriggerLevel() : 40;
    m_fallLevel = condition != nullptr && type == 2 ? condition->GetTriggerLevel() : 0;
    // Type 0 and types not listed below end up as an immediate start. An external start that is
    // not available gives id 0, so no radio is checked.
    int id = IDC_RESET_START_NOW;
    if (type == 1)
        id = IDC_RESET_START_RISE;
    else if (type == 2)
        id = IDC_RESET_START_FALL;
    else if (type == 4)
        id = IDC_RESET_START_MANUAL;
    else if (type == 5)
        id = IsExternalTriggerAvailable(m_nLoggerType) ? IDC_OPERATOR_START_EXTERNAL : 0;
    CheckOnly(id);
    // Writes both thresholds into their fields through DoDataExchange, in the operator's unit.
    UpdateData(FALSE);
    OnStartButtonClicked();
}

// Hides the starts a logger type does not offer and makes sure that an offered one is checked.
// Hiding a radio does not uncheck it, so a start loaded from the parameters may be checked but
// hidden until defaultTo replaces it.
void CResetScreenOperatorMode::ApplyTypeLayout()
{
    const int type = m_nLoggerType;
    const auto hide = [this](std::initializer_list<int> ids) {
        for (int id : ids)
            ShowControl(id, false);
    };
    // A default start where none of the listed is checked.
    const auto defaultTo = [this](int id, std::initializer_list<int> accepted) {
        for (int other : accepted)
            if (IsChecked(other))
                return;
        CheckOnly(id);
        OnStartButtonClicked();
    };
    const auto hideGroup = [this] {
        for (int id : {IDC_RESET_PROBES, IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
            ShowControl(id, false);
        // Hides the holder around the display too, so no empty panel remains; the dialog itself
        // must not be hidden, hence the comparison.
        if (m_pDuration != nullptr && m_pDuration->parentWidget() != this)
            m_pDuration->parentWidget()->hide();
    };
    switch (type) {
    case 2: case 3: case 7:
        hide({IDC_RESET_START_MANUAL, IDC_RESET_START_FALL, IDC_RESET_START_FALL_LEVEL, IDC_OPERATOR_START_EXTERNAL});
        defaultTo(IDC_RESET_START_NOW, {IDC_RESET_START_NOW, IDC_RESET_START_RISE});
        if (type == 7) {
            SetDlgItemText(IDC_RESET_START_NOW, LoadCommsUiText(kOperatorNoTrigger));
            // Eight channels can be a plain setup or a DIB one, and the caller's flag tells them
            // apart. Four and six have their own radios, and any other count, such as 12, selects
            // the DIB radio.
            const bool dib = m_pDibUsed != nullptr && *m_pDibUsed != 0;
            const int radio = m_nProbes == 4   ? IDC_RESET_XL_FOUR
                              : m_nProbes == 6 ? IDC_RESET_XL_SIX
                              : m_nProbes == 8 && !dib ? IDC_RESET_XL_EIGHT
                                                       : IDC_RESET_XL_DIB;
            CheckDlgButton(radio, 1);
            EnableDlgItem(IDC_RESET_XL_DIB_SETUP, radio == IDC_RESET_XL_DIB);
        }
        break;
    case 14:
        hide({IDC_RESET_START_FALL, IDC_RESET_START_FALL_LEVEL});
        // A fall start from the parameters has just lost its radio, so it is changed to an
        // immediate start; other starts stay.
        if (IsChecked(IDC_RESET_START_FALL)) {
            CheckOnly(IDC_RESET_START_NOW);
            OnStartButtonClicked();
        }
        break;
    case 10: case 15: case 21:
        EnableDlgItem(IDC_RESET_START_NOW, FALSE);
        hide({IDC_RESET_START_NOW});
        // An immediate start is not among the accepted ones here, so a stored one turns into the
        // manual start.
        defaultTo(IDC_RESET_START_MANUAL, {IDC_RESET_START_MANUAL, IDC_RESET_START_RISE, IDC_RESET_START_FALL});
        break;
    case 11: case 18:
        hide({IDC_RESET_START_NOW, IDC_RESET_START_FALL, IDC_RESET_START_FALL_LEVEL});
        defaultTo(IDC_RESET_START_MANUAL, {IDC_RESET_START_MANUAL, IDC_RESET_START_RISE});
        hideGroup();
        break;
    case 17: case 20: case 24:
        hide({IDC_RESET_START_FALL, IDC_RESET_START_FALL_LEVEL});
        defaultTo(IDC_RESET_START_NOW, {IDC_RESET_START_NOW, IDC_RESET_START_MANUAL, IDC_RESET_START_RISE});
        if (type == 24) {
            SetDlgItemText(IDC_RESET_START_NOW, LoadCommsUiText(kOperatorPowerOn));
            SetDlgItemText(IDC_RESET_START_MANUAL, LoadCommsUiText(kOperatorButtonStart));
            hideGroup();
        }
        break;
    case 19:
        SetDlgItemText(IDC_RESET_START_NOW, LoadCommsUiText(kOperatorNoTrigger));
        hide({IDC_RESET_START_MANUAL, IDC_RESET_START_FALL, IDC_RESET_START_FALL_LEVEL, IDC_OPERATOR_START_EXTERNAL,
              IDC_RESET_PROBES});
        defaultTo(IDC_RESET_START_NOW, {IDC_RESET_START_NOW, IDC_RESET_START_RISE});
        // With the probe buttons hidden, this box is how the operator sets the channel count for
        // type 19.
        ShowControl(IDC_OPERATOR_SIXTEEN_CHANNELS, true);
        break;
    case 22:
        hide({IDC_RESET_START_NOW, IDC_OPERATOR_START_EXTERNAL});
        defaultTo(IDC_RESET_START_MANUAL, {IDC_RESET_START_MANUAL, IDC_RESET_START_RISE, IDC_RESET_START_FALL});
        break;
    case 16: case 23: case 25: case 26:
        if (type == 25)
            SetDlgItemText(IDC_RESET_START_NOW, LoadCommsUiText(kOperatorPowerOn));
        defaultTo(IDC_RESET_START_NOW,
                  {IDC_RESET_START_NOW, IDC_RESET_START_MANUAL, IDC_RESET_START_RISE, IDC_RESET_START_FALL});
        break;
    // Types without a case keep all starts and the captions given when the screen was opened.
    default: break;
    }
}

// ---- the interval

void CResetScreenOperatorMode::ShowSampleInterval()
{
    // Setting the text can call OnIntervalChange; the flag keeps that method from treating the
    // program's own text as typing.
    m_bWritingInterval = 1;
    SetDlgItemText(IDC_RESET_INTERVAL, FormatResetIntervalForType(m_sampleInterval, m_nPrecision));
    m_bWritingInterval = 0;
}

// Commits the typed interval: text that cannot be parsed leaves the previous value, and the result
// is fitted to the type's rules and range and written back. Loading, spinning and probe clicks use
// it too.
void CResetScreenOperatorMode::OnIntervalKillFocus()
{
    long long typed = m_sampleInterval;
    if (ParseResetInterval(GetDlgItemText(IDC_RESET_INTERVAL), typed))
        m_sampleInterval = typed;
    const SSampleIntervalRange range = GetIntervalRange();
    m_sampleInterval = NormaliseSampleIntervalForType(m_nLoggerType, m_sampleInterval, range.least, range.most);
    ShowSampleInterval();
    ApplyLimitsAndShowDuration();
}

// Follows the operator while typing. A value outside the range is passed over without correction,
// so a half-typed number is not rewritten under the cursor; leaving the field settles it.
void CResetScreenOperatorMode::OnIntervalChange()
{
    if (m_bWritingInterval)
        return;
    long long typed = 0;
    const SSampleIntervalRange range = GetIntervalRange();
    if (ParseResetInterval(GetDlgItemText(IDC_RESET_INTERVAL), typed) && typed >= range.least && typed <= range.most) {
        m_sampleInterval = typed;
        ApplyLimitsAndShowDuration();
    }
}

void CResetScreenOperatorMode::OnIntervalSpin(int delta)
{
    // Commits any typed text first, so that the step starts from what the field shows. The step
    // can leave the range, which is why the value is normalised again below.
    OnIntervalKillFocus();
    m_sampleInterval = StepOperatorModeInterval(m_nLoggerType, m_sampleInterval, delta);
    const SSampleIntervalRange range = GetIntervalRange();
    m_sampleInterval = NormaliseSampleIntervalForType(m_nLoggerType, m_sampleInterval, range.least, range.most);
    ShowSampleInterval();
    ApplyLimitsAndShowDuration();
}

// With twoCellsCountTwice the result is recorded channels, without it selected buttons. Eight
// ordinary buttons and one two-cell button, all selected, give 10 and 9.
int CResetScreenOperatorMode::CountSelected(bool twoCellsCountTwice) const
{
    if (m_pBank == nullptr)
        return m_nProbes;
    int count = 0;
    for (int i = 0; i < m_pBank->GetButtonCount(); ++i) {
        const CEnhancedButton* button = m_pBank->GetButton(i);
        if (button->GetState() != CEnhancedButton::StateNormal)
            continue;
        count += twoCellsCountTwice && button->property("measurementType").toInt() == kOperatorTwoCell ? 2 : 1;
    }
    return count;
}

bool CResetScreenOperatorMode::IsTwoCellSelected() const
{
    if (m_pBank == nullptr)
        return false;
    for (int i = 0; i < m_pBank->GetButtonCount(); ++i) {
        const CEnhancedButton* button = m_pBank->GetButton(i);
        if (button->GetState() == CEnhancedButton::StateNormal &&
            button->property("measurementType").toInt() == kOperatorTwoCell)
            return true;
    }
    return false;
}

// The common last step after a change: it clamps the interval to the current range and
// recalculates the longest recording. The field is rewritten only if clamping changed the value,
// which leaves valid typing alone.
void CResetScreenOperatorMode::ApplyLimitsAndShowDuration()
{
    const SSampleIntervalRange range = GetIntervalRange();
    // std::clamp requires that the upper limit is not below the lower one. With limits of 500 and
    // 200 the inner max makes both 500.
    const long long clamped = std::clamp(m_sampleInterval, range.least, std::max(range.least, range.most));
    if (clamped != m_sampleInterval) {
        m_sampleInterval = clamped;
        ShowSampleInterval();
    }
    // channels goes into the capacity calculation, shown into the sentence; they differ when a
    // two-cell input is selected.
    int channels = CountSelected(true);
    int total = m_nProbes;
    int shown = CountSelected(false);
    if (m_nLoggerType == 7 && m_pBank != nullptr) {
        // For type 7 the operator can change the number of buttons, while m_nProbes keeps the
        // count found on opening.
        total = m_pBank->GetButtonCount();
    } else if (m_nLoggerType == 19) {
        channels = IsChecked(IDC_OPERATOR_SIXTEEN_CHANNELS) ? 16 : 8;
        total = channels;
        shown = channels;
    }
    // The attributes are put together from the logger type and counts instead of being read from a
    // logger. No probe profile is passed either, so the selection enters the calculation as the
    // channel count.
    CLoggerAttributes attributes;
    attributes.SetLoggerType(m_nLoggerType);
    attributes.SetFirmwareMajor(3);
    attributes.SetProbeCount(total);
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, nullptr, attributes, channels, CMilliseconds(m_sampleInterval), 1);
    m_shownDuration = duration.GetMilliseconds();
    ShowRecordingDuration(GetDlgItemAs<QLabel>(IDC_RESET_DURATION_TEXT), m_pDuration,
                          GetDlgItemAs<QLabel>(IDC_RESET_DURATION_UNIT), m_shownDuration, shown, m_sampleInterval,
                          m_nPrecision);
}

void CResetScreenOperatorMode::OnProbeButtonNotify()
{
    // A click may have switched the first button off; it is put back before the interval is looked
    // at, so the range counts it.
    if (m_pBank != nullptr && m_pBank->GetButtonCount() > 0 &&
        m_pBank->GetButton(0)->GetState() != CEnhancedButton::StateNormal)
        m_pBank->GetButton(0)->SetState(CEnhancedButton::StateNormal);
    // A different selection can change the permitted range, so the interval is normalised again
    // and the duration refreshed.
    OnIntervalKillFocus();
}

// ---- start and channels

void CResetScreenOperatorMode::OnStartButtonClicked()
{
    EnableDlgItem(IDC_RESET_START_RISE_LEVEL, IsChecked(IDC_RESET_START_RISE));
    EnableDlgItem(IDC_RESET_START_FALL_LEVEL, IsChecked(IDC_RESET_START_FALL));
}

void CResetScreenOperatorMode::SetChannelCount(int count)
{
    if (m_pBank == nullptr)
        return;
    // The rebuild discards the buttons, so their states are saved and put back by position. Going
    // from 4 to 8 keeps the first four states; going from 8 to 4 drops the last four.
    std::vector<int> states;
    for (int i = 0; i < m_pBank->GetButtonCount(); ++i)
        states.push_back(m_pBank->GetButton(i)->GetState());
    RebuildProbeButtons(count);
    for (int i = 0; i < m_pBank->GetButtonCount() && i < static_cast<int>(states.size()); ++i)
        m_pBank->GetButton(i)->SetState(states[static_cast<size_t>(i)]);
    ApplyLimitsAndShowDuration();
}

void CResetScreenOperatorMode::OnChannelRadio(int id)
{
    if (id == IDC_RESET_XL_DIB) {
        // The DIB choice needs at least eight buttons; a larger count from an earlier setup is
        // kept.
        if (m_pBank != nullptr && m_pBank->GetButtonCount() < 8)
            SetChannelCount(8);
        EnableDlgItem(IDC_RESET_XL_DIB_SETUP, TRUE);
        return;
    }
    SetChannelCount(id == IDC_RESET_XL_FOUR ? 4 : id == IDC_RESET_XL_SIX ? 6 : 8);
    EnableDlgItem(IDC_RESET_XL_DIB_SETUP, FALSE);
}

void CResetScreenOperatorMode::OnDibSetup()
{
    CMemvekXlDibDialog dib(this);
    // The setup starts from the present number of buttons, and its total is applied only when it
    // is confirmed.
    dib.SetTotal(m_pBank != nullptr ? m_pBank->GetButtonCount() : 8);
    if (dib.DoModal() == IDOK)
        SetChannelCount(dib.GetTotal());
}

// ---- closing

void CResetScreenOperatorMode::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Moves one threshold in either direction: the member is formatted into its field, or the
    // field is read and checked into the member.
    const auto level = [&](int id, double& value) {
        QWidget* edit = GetDlgItem(id);
        if (edit == nullptr)
            return;
        if (!pDX->m_bSaveAndValidate) {
            SetDlgItemText(id, CString(OperatorUnits().FormatTemperature(value).c_str()));
            return;
        }
        // A disabled field belongs to a start that is not chosen. Its text is not checked, so it
        // cannot hold up OK, and the member keeps its value.
        if (!edit->isEnabled())
            return;
        // The text is read into a local, and the member is set after the range check.
        double typed = value;
        CUnitsExchange::DDX_Temperature(pDX, id, typed);
        CUnitsExchange::DDV_Temperature(pDX, typed, CDegreesC(kOperatorLeastLevel, kUnitCelsius),
                                        CDegreesC(kOperatorMostLevel, kUnitCelsius));
        value = typed;
    };
    level(IDC_RESET_START_FALL_LEVEL, m_fallLevel);
    level(IDC_RESET_START_RISE_LEVEL, m_riseLevel);
}

// Validates the thresholds, then writes probes, interval and start into the parameters before
// closing. The profiles are copied, changed and set back whole, so settings not touched here are
// carried along.
void CResetScreenOperatorMode::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Without parameters, or without the bank that types other than 19 need, the dialog closes and
    // stores nothing.
    if (m_pParameters == nullptr || (m_nLoggerType != 19 && m_pBank == nullptr)) {
        CDialog::OnOK();
        return;
    }
    CProbeProfile profile = *m_pParameters->GetProbeProfile();
    profile.RemoveAllProbes();
    if (m_nLoggerType == 19) {
        for (int i = 0; i < kOperatorOrbix2Probes; ++i)
            profile.AddProbe(OperatorDefaultProbe());
    } else {
        for (int i = 0; i < m_pBank->GetButtonCount(); ++i) {
            const CEnhancedButton* button = m_pBank->GetButton(i);
            const bool twoCell = button->property("measurementType").toInt() == kOperatorTwoCell;
            CProbe probe;
            probe.SetMeasurementType(twoCell ? kOperatorTwoCell : 0);
            // An unselected probe stays in the profile with mask 0, so the later probes keep their
            // positions.
            probe.SetIntervalMask(i == 0 || button->GetState() == CEnhancedButton::StateNormal ? 1 : 0);
            profile.AddProbe(probe);
            // The two-cell input goes in twice, which undoes the pairing made in LoadProbes: nine
            // buttons become ten probes again.
            if (twoCell)
                profile.AddProbe(probe);
        }
    }
    m_pParameters->SetProbeProfile(profile);
    if (m_nLoggerType == 7 && m_pDibUsed != nullptr)
        *m_pDibUsed = IsChecked(IDC_RESET_XL_DIB) ? 1 : 0;
    CSampleProfile samples = *m_pParameters->GetSampleProfile();
    // An empty profile first gets a list, and an empty list an interval, so there is something to
    // set. Where intervals exist, the first is changed and later ones stay.
    if (samples.GetCount() == 0)
        samples.AddProbeSampleIntervals(CProbeSampleIntervals());
    CProbeSampleIntervals* first = samples.GetProbeSampleIntervals(0);
    if (first->GetIntervalCount() == 0)
        first->AddInterval(CSampleInterval(CMilliseconds(m_sampleInterval), 0, CMilliseconds()));
    else
        first->GetInterval(0)->SetInterval(CMilliseconds(m_sampleInterval));
    m_pParameters->SetSampleProfile(samples);
    CTriggerQuantity condition;
    int type = 4;
    // A checked radio that the layout has hidden does not count. isHidden tells whether the
    // control itself was hidden, regardless of whether the dialog is on screen. If none qualifies,
    // the manual start, type 4, remains.
    for (const SOperatorStartRadio& radio : kOperatorStartRadios)
        if (IsChecked(radio.id) && !GetDlgItem(radio.id)->isHidden())
            type = radio.type;
    condition.SetTriggerType(type);
    // A threshold is set for rise and fall alone; the other starts have none to give.
    if (type == 1)
        condition.SetTriggerLevel(m_riseLevel);
    else if (type == 2)
        condition.SetTriggerLevel(m_fallLevel);
    CTriggerProfile triggers = *m_pParameters->GetTriggerProfile();
    if (CTriggerDefinitions* definition = triggers.GetTriggerDefinitions(0)) {
        // The first condition is added or replaced; further conditions in the definition are left
        // in place.
        if (definition->GetCount() == 0)
            definition->AddTriggerQuantity(condition);
        else
            *definition->GetTriggerQuantity(0) = condition;
    }
    m_pParameters->SetTriggerProfile(triggers);
    if (m_nLoggerType == 7)
        if (CGlobalOptions* options = GetProgramOptions(); options != nullptr && options->GetOperatorModeWizardOptions())
            options->GetOperatorModeWizardOptions()->m_extendedSetupDone = 1;
    CDialog::OnOK();
}
