/*
 * Edits one trigger record held in m_info. OnInitDialog copies the record into working members,
 * fills the entries and checks one time radio and one temperature radio; OnTimeChoice and
 * OnTemperatureChoice then enable only the entries of the checked radios. DoDataExchange reads
 * only enabled entries, so the enabled state carries the user's choice from the radios to the
 * exchange. OnOK writes m_info only after the exchange has succeeded, so a refused entry leaves
 * the record as the caller set it.
 */
#include "kalvix/wizard/ui/trigger_setup_dlg.h"

#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The delay a fresh entry offers: 10 hours.
constexpr long long kTriggerDefaultDelayMs = 36000000LL;
// These fill the temperature entry whose kind the record does not hold. A record that rises above
// 40 shows 40 in the rise entry and 0 in the fall entry, both starting as Celsius values.
constexpr double kTriggerDefaultRise = 100.0;
constexpr double kTriggerDefaultFall = 0.0;
// Both temperature entries are checked against these limits, which are in Celsius whatever unit
// the captions show.
constexpr double kTriggerMinTemperature = -150.0;
constexpr double kTriggerMaxTemperature = 1750.0;
// A date-time within half a second of now counts as now.
constexpr double kTriggerNowSeconds = 0.5;

CString TriggerText(const std::string& text)
{
    return CString(text.c_str());
}

// Completes a control's caption with the format its entry takes, as the
// reset screens do: "caption (format)".
void CompleteTriggerCaption(CDialog& dialog, int id, const std::string& format)
{
    // The format is appended to the caption the control has now, so a second call for the same
    // control would add it twice.
    dialog.SetDlgItemText(id, dialog.GetDlgItemText(id) + " (" + format.c_str() + ")");
}

} // namespace

CSetupCombinedTriggerDlg::CSetupCombinedTriggerDlg(QWidget* parent) : CDialog(IDD_SETUP_COMBINED_TRIGGER, parent)
{
    auto* grid = new QGridLayout(this);
    // Qt makes radio buttons with the same parent exclusive. The time pair and the temperature
    // pair therefore need a parent widget each; on a common parent, choosing a temperature kind
    // would clear the time kind.
    auto* times = new QWidget(this);
    auto* timeGrid = new QGridLayout(times);
    auto* dateRadio = new QRadioButton(QStringLiteral("Start at"), times);
    // The %s stays in this caption until OnInitDialog uses the caption as a format and puts the
    // time unit in.
    auto* delayRadio = new QRadioButton(QStringLiteral("Start after a delay (%s)"), times);
    AddControl(dateRadio, IDC_TRIGGER_DATE_RADIO);
    AddControl(delayRadio, IDC_TRIGGER_DELAY_RADIO);
    AddControl(new QLineEdit(times), IDC_TRIGGER_DATE);
    AddControl(new QLabel(QStringLiteral("Time"), times), IDC_TRIGGER_TIME_LABEL);
    AddControl(new QLineEdit(times), IDC_TRIGGER_TIME);
    AddControl(new QLineEdit(times), IDC_TRIGGER_DELAY);
    timeGrid->addWidget(dateRadio, 0, 0);
    timeGrid->addWidget(GetDlgItem(IDC_TRIGGER_DATE), 0, 1);
    timeGrid->addWidget(GetDlgItem(IDC_TRIGGER_TIME_LABEL), 0, 2);
    timeGrid->addWidget(GetDlgItem(IDC_TRIGGER_TIME), 0, 3);
    timeGrid->addWidget(delayRadio, 1, 0);
    timeGrid->addWidget(GetDlgItem(IDC_TRIGGER_DELAY), 1, 1);

    auto* temperatures = new QWidget(this);
    auto* temperatureGrid = new QGridLayout(temperatures);
    auto* rise = new QRadioButton(QStringLiteral("Rises above"), temperatures);
    auto* fall = new QRadioButton(QStringLiteral("Falls below"), temperatures);
    AddControl(rise, IDC_TRIGGER_RISE_RADIO);
    AddControl(fall, IDC_TRIGGER_FALL_RADIO);
    AddControl(new QLineEdit(temperatures), IDC_TRIGGER_RISE);
    AddControl(new QLineEdit(temperatures), IDC_TRIGGER_FALL);
    temperatureGrid->addWidget(rise, 0, 0);
    temperatureGrid->addWidget(GetDlgItem(IDC_TRIGGER_RISE), 0, 1);
    temperatureGrid->addWidget(fall, 1, 0);
    temperatureGrid->addWidget(GetDlgItem(IDC_TRIGGER_FALL), 1, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(ok, IDOK);
    AddControl(cancel, IDCANCEL);
    grid->addWidget(times, 0, 0, 1, 2);
    grid->addWidget(temperatures, 1, 0, 1, 2);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);

    // Qt emits clicked for the user's clicks and not for setChecked, so OnInitDialog calls the two
    // choice handlers itself after it has set the radios.
    for (QRadioButton* radio : {dateRadio, delayRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { OnTimeChoice(); });
    for (QRadioButton* radio : {rise, fall})
        connect(radio, &QRadioButton::clicked, this, [this] { OnTemperatureChoice(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Fills the entries of both alternatives in each pair, not just the chosen one, so a user who
// switches radios finds a usable value waiting.
BOOL CSetupCombinedTriggerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    CheckDlgButton(IDC_TRIGGER_DATE_RADIO, 0);
    CompleteTriggerCaption(*this, IDC_TRIGGER_DATE_RADIO, units.GetShortDateFormat());
    CompleteTriggerCaption(*this, IDC_TRIGGER_TIME_LABEL, TimeAxisUnitLabel(units, true));

    // The date and time: the stored one, else an hour from now.
    COleDateTime start = m_info.timeKind == kTriggerAtDateTime
                             ? COleDateTime(m_info.timeValue)
                             : COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 1, 0, 0);
    // The delay radio's caption takes the time unit text.
    CString delayCaption;
    delayCaption.Format(GetDlgItemText(IDC_TRIGGER_DELAY_RADIO).GetString(), TimeUnitLabel(units).c_str());
    SetDlgItemText(IDC_TRIGGER_DELAY_RADIO, delayCaption);
    // The date part is kept apart from the combined value because the exchange reads the date
    // first and then joins the time of day to it.
    m_chosenDate = start;
    m_chosenDateTime = start;
    SetDlgItemText(IDC_TRIGGER_DATE, TriggerText(units.FormatDate(start)));
    SetDlgItemText(IDC_TRIGGER_TIME, TriggerText(units.FormatClockTime(start, true)));
    // timeValue is in milliseconds only for the delay kind; a date-time record holds days there,
    // so it must not be read as a delay and the default is taken.
    m_delay = CMilliseconds(static_cast<__int64>(
        m_info.timeKind == kTriggerAfterDelay ? static_cast<long long>(m_info.timeValue) : kTriggerDefaultDelayMs));

    CheckDlgButton(IDC_TRIGGER_RISE_RADIO, 0);
    CheckDlgButton(IDC_TRIGGER_FALL_RADIO, 0);
    CompleteTriggerCaption(*this, IDC_TRIGGER_RISE_RADIO, units.GetTemperatureUnitText());
    CompleteTriggerCaption(*this, IDC_TRIGGER_FALL_RADIO, units.GetTemperatureUnitText());
    m_riseTemperature = CDegreesC(m_info.temperatureKind == kTriggerRiseAbove ? m_info.temperatureValue
                                                                             : kTriggerDefaultRise, kUnitCelsius);
    m_fallTemperature = CDegreesC(m_info.temperatureKind == kTriggerFallBelow ? m_info.temperatureValue
                                                                             : kTriggerDefaultFall, kUnitCelsius);
    // The temperature texts are written here because the loading direction of DoDataExchange
    // writes only the delay.
    SetDlgItemText(IDC_TRIGGER_RISE,
                   TriggerText(units.WriteTemperatureField(m_riseTemperature.GetCelsius(), true, false, 0)));
    SetDlgItemText(IDC_TRIGGER_FALL,
                   TriggerText(units.WriteTemperatureField(m_fallTemperature.GetCelsius(), true, false, 0)));

    // Writes the delay entry, so m_delay must be set by now.
    UpdateData(FALSE);

    // A record holding a date-time opens on the delay choice when dates are not allowed, with the
    // default delay in the entry.
    const bool dateChoice = m_info.timeKind == kTriggerAtDateTime && m_bDateAllowed;
    if (!m_bDateAllowed) {
        EnableDlgItem(IDC_TRIGGER_DATE_RADIO, FALSE);
        EnableDlgItem(IDC_TRIGGER_TIME_LABEL, FALSE);
    }
    CheckDlgButton(dateChoice ? IDC_TRIGGER_DATE_RADIO : IDC_TRIGGER_DELAY_RADIO, 1);
    CheckDlgButton(m_info.temperatureKind == kTriggerRiseAbove ? IDC_TRIGGER_RISE_RADIO : IDC_TRIGGER_FALL_RADIO, 1);
    // Both handlers read the radios' check state, so they run after the radios are set.
    OnTimeChoice();
    OnTemperatureChoice();
    if (QWidget* focus = GetDlgItem(dateChoice ? IDC_TRIGGER_DATE : IDC_TRIGGER_DELAY))
        focus->setFocus();
    // By the MFC convention FALSE says that the focus has already been set; TRUE would let the
    // dialog move it to its first control.
    return FALSE;
}

// Disables all three entries first and then enables those of the checked radio, so nothing stays
// enabled from the earlier choice.
void CSetupCombinedTriggerDlg::OnTimeChoice()
{
    for (int id : {IDC_TRIGGER_DATE, IDC_TRIGGER_TIME, IDC_TRIGGER_DELAY})
        EnableDlgItem(id, FALSE);
    if (IsDlgButtonChecked(IDC_TRIGGER_DATE_RADIO)) {
        EnableDlgItem(IDC_TRIGGER_DATE, TRUE);
        EnableDlgItem(IDC_TRIGGER_TIME, TRUE);
    } else if (IsDlgButtonChecked(IDC_TRIGGER_DELAY_RADIO)) {
        EnableDlgItem(IDC_TRIGGER_DELAY, TRUE);
    }
}

// Works as OnTimeChoice does, for the two temperature entries.
void CSetupCombinedTriggerDlg::OnTemperatureChoice()
{
    EnableDlgItem(IDC_TRIGGER_RISE, FALSE);
    EnableDlgItem(IDC_TRIGGER_FALL, FALSE);
    if (IsDlgButtonChecked(IDC_TRIGGER_RISE_RADIO))
        EnableDlgItem(IDC_TRIGGER_RISE, TRUE);
    else if (IsDlgButtonChecked(IDC_TRIGGER_FALL_RADIO))
        EnableDlgItem(IDC_TRIGGER_FALL, TRUE);
}

void CSetupCombinedTriggerDlg::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        std::int64_t delay = m_delay.GetMilliseconds();
        CUnitsExchange::DDX_Time(pDX, IDC_TRIGGER_DELAY, delay, true, 0, true, 6);
        return;
    }
    auto enabled = [this](int id) {
        QWidget* control = GetDlgItem(id);
        return control && control->isEnabled();
    };
    // The date must be read before the time, because the time step builds m_chosenDateTime from
    // m_chosenDate.
    if (enabled(IDC_TRIGGER_DATE))
        CUnitsExchange::DDX_Date(pDX, IDC_TRIGGER_DATE, m_chosenDate);
    if (enabled(IDC_TRIGGER_TIME)) {
        std::int64_t timeOfDay = 0;
        CUnitsExchange::DDX_TimeEntryClock(pDX, IDC_TRIGGER_TIME, timeOfDay, 0, true, true);
        // The time of day arrives in milliseconds: 52245000 gives 52245 seconds, which splits into
        // 14 hours, 30 minutes and 45 seconds.
        const long long seconds = timeOfDay / 1000;
        m_chosenDateTime = COleDateTime(m_chosenDate.GetYear(), m_chosenDate.GetMonth(), m_chosenDate.GetDay(),
                                        static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                                        static_cast<int>(seconds % 60));
        if (IsDlgButtonChecked(IDC_TRIGGER_DATE_RADIO)) {
            // Date-times count in days, so the difference times 86400 is in seconds. A start 10
            // seconds ahead passes; one 0.3 seconds ahead, or in the past, is refused.
            const double ahead =
                (static_cast<double>(m_chosenDateTime) - static_cast<double>(COleDateTime::GetCurrentTime())) *
                86400.0;
            if (ahead <= kTriggerNowSeconds) {
                AfxMessageBox(LoadWizardString(IDS_TRIGGER_TIME_PAST), MB_ICONEXCLAMATION);
                // Names the entry to return to before the exchange is failed, so the user lands on
                // the time.
                pDX->PrepareEditCtrl(IDC_TRIGGER_TIME);
                pDX->Fail();
            }
        }
    }
    // isVisibleTo asks whether the entry would show if the dialog did, so the answer does not
    // depend on the dialog itself being on screen.
    if (enabled(IDC_TRIGGER_DELAY) && GetDlgItem(IDC_TRIGGER_DELAY)->isVisibleTo(this)) {
        std::int64_t delay = m_delay.GetMilliseconds();
        CUnitsExchange::DDX_Time(pDX, IDC_TRIGGER_DELAY, delay, true, 0, true, 6);
        // Accepts a delay from 0 up to and including the longest one, 1000 hours.
        CUnitsExchange::DDV_Time(pDX, delay, CMilliseconds(static_cast<__int64>(0)),
                                 CMilliseconds(static_cast<__int64>(kTriggerMaxDelayMs)));
        m_delay = CMilliseconds(static_cast<__int64>(delay));
    }
    if (enabled(IDC_TRIGGER_RISE)) {
        double celsius = m_riseTemperature.GetCelsius();
        CUnitsExchange::DDX_Temperature(pDX, IDC_TRIGGER_RISE, celsius);
        CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(kTriggerMinTemperature, kUnitCelsius),
                                        CDegreesC(kTriggerMaxTemperature, kUnitCelsius));
        m_riseTemperature = CDegreesC(celsius, kUnitCelsius);
    }
    if (enabled(IDC_TRIGGER_FALL)) {
        double celsius = m_fallTemperature.GetCelsius();
        CUnitsExchange::DDX_Temperature(pDX, IDC_TRIGGER_FALL, celsius);
        CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(kTriggerMinTemperature, kUnitCelsius),
                                        CDegreesC(kTriggerMaxTemperature, kUnitCelsius));
        m_fallTemperature = CDegreesC(celsius, kUnitCelsius);
    }
}

void CSetupCombinedTriggerDlg::OnOK()
{
    // A failed exchange keeps the dialog open and m_info untouched.
    if (!UpdateData(TRUE))
        return;
    if (IsDlgButtonChecked(IDC_TRIGGER_DATE_RADIO)) {
        m_info.timeKind = kTriggerAtDateTime;
        m_info.timeValue = static_cast<double>(m_chosenDateTime);
    } else {
        m_info.timeKind = kTriggerAfterDelay;
        // The unit of timeValue follows timeKind: milliseconds here, days in the branch above. The
        // two fields must be written together.
        m_info.timeValue = m_delay.GetMillisecondsAsDouble();
    }
    if (IsDlgButtonChecked(IDC_TRIGGER_RISE_RADIO)) {
        m_info.temperatureKind = kTriggerRiseAbove;
        m_info.temperatureValue = m_riseTemperature.GetCelsius();
    } else {
        m_info.temperatureKind = kTriggerFallBelow;
        m_info.temperatureValue = m_fallTemperature.GetCelsius();
    }
    // The caller reads m_info after IDOK, so the dialog ends only when all four values are in
    // place.
    EndDialog(IDOK);
}
