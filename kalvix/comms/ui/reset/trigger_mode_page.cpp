/*
 * Lets the user choose how a logger starts recording and keeps the choice as the first start
 * condition in the logger's reset parameters. On a forward step OnActivatePage loads the stored
 * start into the controls and trims them to what the logger type offers. DoDataExchange then turns
 * the edits into level and date members and refuses values out of range or not ahead of now. It
 * has to run before the page is left, because StoreTrigger reads those members and the radios, not
 * the edit texts. GetNextChoice picks the following page from wizard kind, logger type and
 * sampling mode, not from the start chosen.
 */
#include "kalvix/comms/ui/reset/trigger_mode_page.h"

#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/reset_trigger_rules.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdint>

namespace {

// Ids of the page's texts. The title is loaded with LoadWizardString and the captions with
// LoadCommsUiText, so an id has to exist where its loader looks for it.
constexpr UINT kTriggerPageTitle = 351;
constexpr UINT kTriggerPageAtTimeCaption = 98;
constexpr UINT kTriggerPageTimeUnit = 99;
constexpr UINT kTriggerPageRiseCaption = 1116;
constexpr UINT kTriggerPageFallCaption = 1117;
constexpr UINT kTriggerPageNoTriggerCaption = 848;
constexpr UINT kTriggerPageRecordNowCaption = 2000;
constexpr UINT kTriggerPageButtonCaption = 2001;
constexpr UINT kTriggerPageLoggerHeading = 1496;
constexpr UINT kTriggerPagePastStart = 1089;
// Both limits are in degrees Celsius, whatever unit the user works in, and both still count as
// valid levels.
constexpr double kTriggerPageLeastLevel = -150;
constexpr double kTriggerPageMostLevel = 1750;

// The start radios with the trigger code each stands for.
struct STriggerPageRadio
{
    int id;
    int code;
};
// The one mapping between radios and trigger codes: LoadPage searches it by code, StoreTrigger by
// radio, and Check and UncheckAll walk it to reach all start radios. A start radio without a row
// here would be neither cleared nor stored.
constexpr STriggerPageRadio kTriggerPageRadios[] = {
    {IDC_TRIGGER_MODE_IMMEDIATE, 0}, {IDC_TRIGGER_MODE_MANUAL, 4}, {IDC_TRIGGER_MODE_AT_TIME, 3},
    {IDC_TRIGGER_MODE_RISE, 1},      {IDC_TRIGGER_MODE_FALL, 2},
};

const CUnitsFormatter& TriggerPageUnits()
{
    return CUnitsExchange::Formatter();
}

// Fills the insert into a text whichever of the two placeholders it uses; a text with neither
// comes back unchanged. With the insert "C", both "above (%1)" and "above (%s)" become "above
// (C)".
QString TriggerPageText(UINT id, const std::string& insert)
{
    CString text = LoadCommsUiText(id);
    text.Replace("%1", CString(insert.c_str()));
    text.Replace("%s", CString(insert.c_str()));
    return kalvix::ui::ToQString(text);
}

} // namespace

// Creates the controls as children of the page, so Qt deletes them with it. The captions that need
// a unit or date format are left to OnInitDialog, and which rows are visible is left to LoadPage.
// Neither pointer argument has to be set: the tests pass a null wizard, and a null link leaves the
// page without a logger.
CProfileWizardSelectTriggerMode::CProfileWizardSelectTriggerMode(CWizard* wizard, int pictureId, ICommsLink* comms)
    : CWizardDlgBase(IDD_SELECT_TRIGGER_MODE, wizard), m_nPictureId(pictureId), m_pComms(comms)
{
    m_nHelpId = IDD_SELECT_TRIGGER_MODE;
    auto* grid = new QGridLayout(this);
    const auto addRadio = [this, grid](int id, int row) {
        auto* radio = new QRadioButton(this);
        // Qt makes radios of one parent exclude each other by default. That would tie the start
        // radios to the option pair below and would also keep UncheckAll from clearing the checked
        // one, so Check does the excluding instead.
        radio->setAutoExclusive(false);
        AddControl(radio, id);
        grid->addWidget(radio, row, 0);
        // The signal is clicked, not toggled: setChecked inside Check does not send it, so Check
        // is not entered again. Clicking a radio that is already on would switch it off, as it is
        // not exclusive; Check puts it back on.
        connect(radio, &QRadioButton::clicked, this, [this, id] {
            Check(id);
        });
        return radio;
    };
    const auto addEdit = [this, grid](int id, int row, int column) {
        auto* edit = new QLineEdit(this);
        AddControl(edit, id);
        grid->addWidget(edit, row, column);
    };
    addRadio(IDC_TRIGGER_MODE_IMMEDIATE, 0)->setText(QStringLiteral("Start recording immediately"));
    addRadio(IDC_TRIGGER_MODE_MANUAL, 1)->setText(QStringLiteral("Start with the logger's button"));
    addRadio(IDC_TRIGGER_MODE_AT_TIME, 2);
    addEdit(IDC_TRIGGER_MODE_DATE, 2, 1);
    addEdit(IDC_TRIGGER_MODE_TIME, 2, 2);
    auto* unit = new QLabel(this);
    AddControl(unit, IDC_TRIGGER_MODE_TIME_UNIT);
    grid->addWidget(unit, 2, 3);
    addRadio(IDC_TRIGGER_MODE_RISE, 3);
    addEdit(IDC_TRIGGER_MODE_RISE_LEVEL, 3, 1);
    addRadio(IDC_TRIGGER_MODE_FALL, 4);
    addEdit(IDC_TRIGGER_MODE_FALL_LEVEL, 4, 1);
    // The first trigger option of an Orbix2 logger: a pair of its own.
    auto* optionText = new QLabel(this);
    AddControl(optionText, IDC_TRIGGER_MODE_OPTION_TEXT);
    grid->addWidget(optionText, 5, 0, 1, 4);
    auto* optionNote = new QLabel(this);
    AddControl(optionNote, IDC_TRIGGER_MODE_OPTION_NOTE);
    grid->addWidget(optionNote, 6, 0, 1, 4);
    for (int id : {IDC_TRIGGER_MODE_OPTION_ON, IDC_TRIGGER_MODE_OPTION_OFF}) {
        // These two keep Qt's automatic exclusion. As the start radios have opted out of it, the
        // pair excludes just each other, and no code is needed to switch the second one off.
        auto* radio = new QRadioButton(this);
        AddControl(radio, id);
        grid->addWidget(radio, id == IDC_TRIGGER_MODE_OPTION_ON ? 7 : 8, 0, 1, 4);
    }
    // Row 9 is empty and takes the spare height, which keeps rows 0 to 8 together at the top.
    grid->setRowStretch(9, 1);
    // No start is chosen before the page is shown: nothing to edit.
    OnStartChosen(0);
}

CProfileWizardSelectTriggerMode::~CProfileWizardSelectTriggerMode() = default;

CString CProfileWizardSelectTriggerMode::GetPageTitle()
{
    return LoadWizardString(kTriggerPageTitle);
}

int CProfileWizardSelectTriggerMode::OnHelp()
{
    return ShowWizardPageHelp(IDD_SELECT_TRIGGER_MODE);
}

// Asked for anew at each call and possibly null, so LoadPage, StoreTrigger and GetNextChoice test
// the result before using it.
CLogger* CProfileWizardSelectTriggerMode::Logger() const
{
    return GetLinkedLogger(m_pComms);
}

QAbstractButton* CProfileWizardSelectTriggerMode::Button(int id) const
{
    return GetDlgItemAs<QAbstractButton>(id);
}

// A control that is not found counts as unchecked.
bool CProfileWizardSelectTriggerMode::IsChecked(int id) const
{
    const QAbstractButton* button = Button(id);
    return button && button->isChecked();
}

// Uses the control's own flag, so the answer for a row is right even while the page itself is not
// on screen.
bool CProfileWizardSelectTriggerMode::IsShown(int id) const
{
    const QWidget* control = GetDlgItem(id);
    return control && !control->isHidden();
}

void CProfileWizardSelectTriggerMode::Show(int id, bool shown)
{
    if (QWidget* control = GetDlgItem(id))
        control->setVisible(shown);
}

void CProfileWizardSelectTriggerMode::Enable(int id, bool enabled)
{
    if (QWidget* control = GetDlgItem(id))
        control->setEnabled(enabled);
}

// Makes one start the only one checked and then enables its edits. Both the user's clicks and the
// code that preselects a start come through here, so radios and edits stay in step. An id that is
// not in the table clears all start radios.
void CProfileWizardSelectTriggerMode::Check(int id)
{
    for (const STriggerPageRadio& radio : kTriggerPageRadios)
        if (QAbstractButton* button = Button(radio.id))
            button->setChecked(radio.id == id);
    OnStartChosen(id);
}

// Leaves the edits as they are; a caller has to follow with Check to bring them in line, as
// LoadPage does.
void CProfileWizardSelectTriggerMode::UncheckAll()
{
    for (const STriggerPageRadio& radio : kTriggerPageRadios)
        if (QAbstractButton* button = Button(radio.id))
            button->setChecked(false);
}

// The enabled state set here is more than appearance: DoDataExchange reads just the enabled edits,
// so this also decides which values are validated. An id of no radio, such as 0, disables all four
// edits.
void CProfileWizardSelectTriggerMode::OnStartChosen(int radioId)
{
    const bool atTime = radioId == IDC_TRIGGER_MODE_AT_TIME;
    Enable(IDC_TRIGGER_MODE_DATE, atTime);
    Enable(IDC_TRIGGER_MODE_TIME, atTime);
    Enable(IDC_TRIGGER_MODE_RISE_LEVEL, radioId == IDC_TRIGGER_MODE_RISE);
    Enable(IDC_TRIGGER_MODE_FALL_LEVEL, radioId == IDC_TRIGGER_MODE_FALL);
}

// A start the logger does not offer disappears with its fields; a choice
// it held goes with it.
void CProfileWizardSelectTriggerMode::HideRow(int radioId)
{
    // Without this a hidden radio could stay checked: CheckFirstUnless tests just the rows that
    // remain, and StoreTrigger would still find the hidden one when it looks for the code to
    // store. The edits keep their enabled state until the next Check.
    if (QAbstractButton* button = Button(radioId))
        button->setChecked(false);
    Show(radioId, false);
    if (radioId == IDC_TRIGGER_MODE_AT_TIME) {
        Show(IDC_TRIGGER_MODE_DATE, false);
        Show(IDC_TRIGGER_MODE_TIME, false);
        Show(IDC_TRIGGER_MODE_TIME_UNIT, false);
    } else if (radioId == IDC_TRIGGER_MODE_RISE) {
        Show(IDC_TRIGGER_MODE_RISE_LEVEL, false);
    } else if (radioId == IDC_TRIGGER_MODE_FALL) {
        Show(IDC_TRIGGER_MODE_FALL_LEVEL, false);
    }
}

// Keeps a start that is still on offer and checks the fallback when none of the listed ones is
// checked. For type 10 with stored code 0 the immediate row has been hidden, nothing in the list
// is checked, and the button is chosen. It must therefore run after the rows are hidden.
void CProfileWizardSelectTriggerMode::CheckFirstUnless(std::initializer_list<int> anyOf, int fallback)
{
    for (int id : anyOf)
        if (IsChecked(id))
            return;
    Check(fallback);
}

BOOL CProfileWizardSelectTriggerMode::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const CUnitsFormatter& units = TriggerPageUnits();
    // The date format goes into the caption in lower case, so a format like DD.MM.YYYY appears as
    // dd.mm.yyyy.
    const QString datePicture = kalvix::ui::ToQString(units.GetShortDateFormat()).toLower();
    Button(IDC_TRIGGER_MODE_AT_TIME)->setText(TriggerPageText(kTriggerPageAtTimeCaption, datePicture.toStdString()));
    if (auto* unit = GetDlgItemAs<QLabel>(IDC_TRIGGER_MODE_TIME_UNIT))
        unit->setText(TriggerPageText(kTriggerPageTimeUnit, units.GetSpeedTimeUnitText(3, true)));
    Button(IDC_TRIGGER_MODE_RISE)->setText(TriggerPageText(kTriggerPageRiseCaption, units.GetTemperatureUnitText()));
    Button(IDC_TRIGGER_MODE_FALL)->setText(TriggerPageText(kTriggerPageFallCaption, units.GetTemperatureUnitText()));
    // AdaptToLoggerType replaces these two captions for some logger types. They are kept here,
    // before that happens, so that LoadPage can put them back when the page is opened for a logger
    // of another type.
    m_strImmediateCaption = kalvix::ui::ToCString(Button(IDC_TRIGGER_MODE_IMMEDIATE)->text());
    m_strManualCaption = kalvix::ui::ToCString(Button(IDC_TRIGGER_MODE_MANUAL)->text());
    return TRUE;
}

// Steps backwards do nothing in either direction: coming back to the page keeps what the user had
// entered, and leaving it towards an earlier page does not touch the logger.
void CProfileWizardSelectTriggerMode::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!forward)
        return;
    if (activate)
        LoadPage();
    else
        StoreTrigger();
}

// Works in a fixed order: undo what an earlier logger type changed, show the stored start, then
// adapt to the present type. The last step has to see the stored start checked to know whether it
// can be kept.
void CProfileWizardSelectTriggerMode::LoadPage()
{
    CLogger* logger = Logger();
    if (!logger || !GetProgramOptions())
        return;
    // Comes before the captions are restored below, since OnInitDialog is what saves them.
    EnsureInitialised();
    // Every row at its place, nothing chosen.
    for (int id : {IDC_TRIGGER_MODE_IMMEDIATE, IDC_TRIGGER_MODE_MANUAL, IDC_TRIGGER_MODE_AT_TIME, IDC_TRIGGER_MODE_DATE,
                   IDC_TRIGGER_MODE_TIME_UNIT, IDC_TRIGGER_MODE_TIME, IDC_TRIGGER_MODE_RISE,
                   IDC_TRIGGER_MODE_RISE_LEVEL, IDC_TRIGGER_MODE_FALL, IDC_TRIGGER_MODE_FALL_LEVEL})
        Show(id, true);
    UncheckAll();
    // These are the controls AdaptToLoggerType may have disabled on an earlier visit. The date and
    // time edits are not in the list because Check below sets them through OnStartChosen.
    for (int id : {IDC_TRIGGER_MODE_IMMEDIATE, IDC_TRIGGER_MODE_AT_TIME, IDC_TRIGGER_MODE_TIME_UNIT})
        Enable(id, true);
    Button(IDC_TRIGGER_MODE_IMMEDIATE)->setText(kalvix::ui::ToQString(m_strImmediateCaption));
    Button(IDC_TRIGGER_MODE_MANUAL)->setText(kalvix::ui::ToQString(m_strManualCaption));
    for (int id : {IDC_TRIGGER_MODE_OPTION_TEXT, IDC_TRIGGER_MODE_OPTION_NOTE, IDC_TRIGGER_MODE_OPTION_ON,
                   IDC_TRIGGER_MODE_OPTION_OFF})
        Show(id, false);

    // The header names the logger of a run of several.
    if (m_pMultipleLoggers && *m_pMultipleLoggers && m_pLoggerNames && !m_pLoggerNames->empty()) {
        m_nHeadingMode = 1;
        CString heading;
        // The newest name is the last in the list, and the list's size is its number in the run:
        // with three names the heading shows the third name as step 3.
        const CString name = m_pLoggerNames->back();
        FormatLoggerStepMessage(static_cast<int>(m_pLoggerNames->size()), kTriggerPageLoggerHeading, 0,
                                name.GetString(), nullptr, nullptr, heading, m_strSecondHeading, m_clrSecondHeading);
        SetHeaderText(heading, TRUE);
    } else {
        m_nHeadingMode = 0;
        SetHeaderText(GetPageTitle(), TRUE);
    }

    // The stored start chooses the radio; its level is offered again.
    const CTriggerProfile* profile = logger->GetResetParameters()->GetTriggerProfile();
    // Just the first condition of the first definitions is shown. Either list may be empty, which
    // leaves stored null.
    const CTriggerDefinitions* definitions = profile->GetCount() > 0 ? profile->GetTriggerDefinitions(0) : nullptr;
    const CTriggerQuantity* stored =
        definitions && definitions->GetCount() > 0 ? definitions->GetTriggerQuantity(0) : nullptr;
    // A plan without a condition counts as a start with the button, code 4. A code missing from
    // the table leaves the immediate start chosen.
    const int code = stored ? stored->GetTriggerType() : 4;
    int chosen = IDC_TRIGGER_MODE_IMMEDIATE;
    for (const STriggerPageRadio& radio : kTriggerPageRadios)
        if (radio.code == code)
            chosen = radio.id;
    Check(chosen);
    // A stored level replaces just the default of its own direction: code 1 with 150 gives a rise
    // of 150 and a fall of 0, code 2 with 150 a rise of 40 and a fall of 150.
    m_fallLevel = 0;
    m_riseLevel = 40;
    if (stored && code == 1)
        m_riseLevel = stored->GetTriggerLevel();
    else if (stored && code == 2)
        m_fallLevel = stored->GetTriggerLevel();
    const CUnitsFormatter& units = TriggerPageUnits();
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_TRIGGER_MODE_RISE_LEVEL))
        edit->setText(kalvix::ui::ToQString(units.FormatTemperature(m_riseLevel)));
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_TRIGGER_MODE_FALL_LEVEL))
        edit->setText(kalvix::ui::ToQString(units.FormatTemperature(m_fallLevel)));

    // A stored date and time is long past by the next run: an hour from now
    // is offered instead.
    const COleDateTime start = COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 1, 0, 0);
    // Both members get the same moment, because StartDateTime takes the date from one and the time
    // of day from the other.
    m_startDate = start;
    m_startDateTime = start;
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_TRIGGER_MODE_DATE))
        edit->setText(kalvix::ui::ToQString(units.FormatDate(start)));
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_TRIGGER_MODE_TIME))
        edit->setText(kalvix::ui::ToQString(units.FormatClockTime(start, false)));

    AdaptToLoggerType(*logger);
}

// Hides, renames or disables rows according to the logger type and then makes sure a start that is
// left is checked. Expects LoadPage to have shown all rows and checked the stored start; it does
// not bring back what an earlier call has hidden.
void CProfileWizardSelectTriggerMode::AdaptToLoggerType(CLogger& logger)
{
    constexpr int immediate = IDC_TRIGGER_MODE_IMMEDIATE;
    constexpr int manual = IDC_TRIGGER_MODE_MANUAL;
    constexpr int atTime = IDC_TRIGGER_MODE_AT_TIME;
    constexpr int rise = IDC_TRIGGER_MODE_RISE;
    constexpr int fall = IDC_TRIGGER_MODE_FALL;
    CLoggerAttributes* attributes = logger.GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    // No pointer means the wizard has no say on this option, which is not the same as the option
    // being off: the restrictions below apply just to an explicit 0.
    const bool optionAOff = m_pTriggerOptionA && *m_pTriggerOptionA == 0;
    const auto setCaption = [this](int id, UINT text) {
        Button(id)->setText(kalvix::ui::ToQString(LoadCommsUiText(text)));
    };
    switch (type) {
    case 2:
    case 3:
    case 4:
        // Hiding comes before the fallback. A stored fall, code 2, loses its check with its row,
        // so CheckFirstUnless finds nothing and checks the immediate start; a stored rise stays.
        HideRow(manual);
        HideRow(fall);
        CheckFirstUnless({immediate, atTime, rise}, immediate);
        break;
    case 14:
        HideRow(fall);
        CheckFirstUnless({immediate, manual, atTime, rise}, immediate);
        break;
    case 7:
        setCaption(immediate, kTriggerPageNoTriggerCaption);
        HideRow(manual);
        HideRow(fall);
        CheckFirstUnless({immediate, atTime, rise}, immediate);
        break;
    case 10:
    case 15:
    case 22:
        HideRow(immediate);
        CheckFirstUnless({manual, atTime, rise, fall}, manual);
        break;
    case 11:
    case 18:
        HideRow(immediate);
        HideRow(atTime);
        HideRow(fall);
        CheckFirstUnless({manual, rise}, manual);
        break;
    case 19: {
        HideRow(manual);
        HideRow(atTime);
        HideRow(fall);
        setCaption(immediate, kTriggerPageNoTriggerCaption);
        if (m_bTriggerOptionGroup) {
            for (int id : {IDC_TRIGGER_MODE_OPTION_TEXT, IDC_TRIGGER_MODE_OPTION_NOTE, IDC_TRIGGER_MODE_OPTION_ON,
                           IDC_TRIGGER_MODE_OPTION_OFF}) {
                Show(id, true);
                Enable(id, true);
            }
            const int mode = logger.GetResetParameters()->GetSampleProfile()->GetSamplingMode();
            // Sampling modes 1 to 3 need the option on, whatever the logger holds. In mode 0 the
            // logger's own value decides: 0 checks off, anything else checks on.
            const bool live = mode >= 1 && mode <= 3;
            const bool on = live || attributes->GetTriggerOptionA() != 0;
            Button(on ? IDC_TRIGGER_MODE_OPTION_ON : IDC_TRIGGER_MODE_OPTION_OFF)->setChecked(true);
            if (live)
                Enable(IDC_TRIGGER_MODE_OPTION_OFF, false);
        }
        CheckFirstUnless({immediate, rise}, immediate);
        break;
    }
    case 17:
    case 20:
    case 24:
        HideRow(atTime);
        HideRow(fall);
        if (type == 24) {
            setCaption(immediate, kTriggerPageRecordNowCaption);
            setCaption(manual, kTriggerPageButtonCaption);
            // Just the immediate start depends on the option here, so a stored rise is kept. The
            // check moves to the button before the immediate radio is disabled; otherwise
            // CheckFirstUnless would accept the disabled radio as a valid choice.
            if (optionAOff) {
                if (IsChecked(immediate))
                    Check(manual);
                Enable(immediate, false);
            }
        }
        CheckFirstUnless({immediate, manual, rise}, immediate);
        break;
    case 25:
        setCaption(immediate, kTriggerPageRecordNowCaption);
        CheckFirstUnless({immediate, manual, atTime, rise, fall}, immediate);
        break;
    case 8:
    case 9:
    case 12:
    case 16:
    case 23:
    case 26:
        CheckFirstUnless({immediate, manual, atTime, rise, fall}, immediate);
        break;
    // A type not listed keeps all rows and the start LoadPage has checked.
    default:
        break;
    }
    // Without the first trigger option these loggers wait for their button.
    if (IsLoggerType23Or25Or26(type) && optionAOff) {
        // A rise or fall stays chosen. For type 26 with option A at 0 and stored code 3 the timed
        // start is checked on arrival here, so the button takes over and both the immediate and
        // the timed row are disabled.
        if (IsChecked(immediate) || IsChecked(atTime))
            Check(manual);
        for (int id : {immediate, atTime, IDC_TRIGGER_MODE_DATE, IDC_TRIGGER_MODE_TIME_UNIT, IDC_TRIGGER_MODE_TIME})
            Enable(id, false);
    }
}

// Handles just the direction from controls to members; LoadPage fills the edits itself. Levels
// come first, then the date, the time and the check of the start, since each of the last steps
// uses the one before.
void CProfileWizardSelectTriggerMode::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    const CUnitsFormatter& units = TriggerPageUnits();
    // Each level in the user's unit, held to what a logger can trigger on,
    // with the units formatter's own messages.
    const auto readLevel = [&](int id, double& level) {
        auto* edit = GetDlgItemAs<QLineEdit>(id);
        // A disabled edit belongs to a start that is not chosen. Skipping it keeps leftover text
        // there from blocking the user, and the member keeps its earlier value.
        if (!edit || !edit->isEnabled())
            return;
        // The exchange works on a copy, and the member takes it after both calls have returned, so
        // a value that ends the exchange early does not replace the last good level.
        double value = level;
        CUnitsExchange::DDX_Temperature(pDX, id, value);
        CUnitsExchange::DDV_Temperature(pDX, value, CDegreesC(kTriggerPageLeastLevel, kUnitCelsius),
                                        CDegreesC(kTriggerPageMostLevel, kUnitCelsius));
        level = value;
    };
    readLevel(IDC_TRIGGER_MODE_FALL_LEVEL, m_fallLevel);
    readLevel(IDC_TRIGGER_MODE_RISE_LEVEL, m_riseLevel);

    auto* dateEdit = GetDlgItemAs<QLineEdit>(IDC_TRIGGER_MODE_DATE);
    auto* timeEdit = GetDlgItemAs<QLineEdit>(IDC_TRIGGER_MODE_TIME);
    // Must come before the time, which is combined with m_startDate below. A date that does not
    // convert marks the member invalid instead of failing at once, so the refusal is left to the
    // one check at the end.
    if (dateEdit && dateEdit->isEnabled()) {
        COleDateTime date;
        if (units.ReadDateField(kalvix::ui::ToCString(dateEdit->text()).str(), date, false, nullptr) &&
            date.GetStatus() == COleDateTime::valid)
            m_startDate.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
        else
            m_startDate.SetStatus(COleDateTime::invalid);
    }
    if (timeEdit && timeEdit->isEnabled()) {
        COleDateTime time;
        std::uint16_t status = 0;
        // A readable time is not enough: with an invalid date the result is invalid as well, so
        // "no date" with 13:00 is refused just like a readable date with "soon".
        if (units.ParseClockTimeToDateTime(time, kalvix::ui::ToCString(timeEdit->text()).str(), status, 0) &&
            time.GetStatus() == COleDateTime::valid && m_startDate.GetStatus() == COleDateTime::valid)
            m_startDateTime.SetDateTime(m_startDate.GetYear(), m_startDate.GetMonth(), m_startDate.GetDay(),
                                        time.GetHour(), time.GetMinute(), time.GetSecond());
        else
            m_startDateTime.SetStatus(COleDateTime::invalid);
    }
    if (IsChecked(IDC_TRIGGER_MODE_AT_TIME)) {
        // A start that did not convert would reach the logger as a start in
        // the past: it is refused as one.
        if (!IsStartAheadOf(StartDateTime(), COleDateTime::GetCurrentTime())) {
            AfxMessageBox(LoadCommsUiText(kTriggerPagePastStart), MB_OK | MB_ICONEXCLAMATION);
            // Comes before Fail, as in MFC, so that the failed exchange knows to which edit the
            // user should return.
            pDX->PrepareEditCtrl(IDC_TRIGGER_MODE_TIME);
            pDX->Fail();
        }
    }
}

// The start: the date of the date edit with the time of day of the time
// edit; invalid when either did not convert.
COleDateTime CProfileWizardSelectTriggerMode::StartDateTime() const
{
    // Starts out invalid and becomes valid just when both members are. The date held in
    // m_startDateTime is ignored, so a later change of m_startDate counts even if the time was not
    // read again.
    COleDateTime start;
    start.SetStatus(COleDateTime::invalid);
    if (m_startDate.GetStatus() == COleDateTime::valid && m_startDateTime.GetStatus() == COleDateTime::valid)
        start.SetDateTime(m_startDate.GetYear(), m_startDate.GetMonth(), m_startDate.GetDay(),
                          m_startDateTime.GetHour(), m_startDateTime.GetMinute(), m_startDateTime.GetSecond());
    return start;
}

// Writes the chosen start over the first condition of the first definitions and adds either level
// where the plan is empty. Checks nothing itself, so the members have to come from an exchange
// that succeeded.
void CProfileWizardSelectTriggerMode::StoreTrigger()
{
    CLogger* logger = Logger();
    if (!logger)
        return;
    CResetParameters* parameters = logger->GetResetParameters();
    // The plan is edited as a copy; the logger sees none of it before SetTriggerProfile at the
    // end.
    CTriggerProfile profile = *parameters->GetTriggerProfile();
    CTriggerDefinitions definitions =
        profile.GetCount() > 0 ? *profile.GetTriggerDefinitions(0) : CTriggerDefinitions();
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    // The type also decides what is written besides the condition. For type 19 the answer of the
    // option pair goes out through m_pTriggerOptionA, when there is one, and a hidden pair counts
    // as on.
    const int type = attributes->GetLoggerType();
    if (type == 10 || IsMultiTriggerLoggerType(type)) {
        // A plan of one start condition.
        while (definitions.GetCount() > 1)
            definitions.RemoveTriggerQuantity(definitions.GetCount() - 1);
        attributes->SetTriggerOptionA(1);
        attributes->SetTriggerOptionB(1);
    } else if (type == 19 && m_pTriggerOptionA) {
        *m_pTriggerOptionA = IsShown(IDC_TRIGGER_MODE_OPTION_ON) ? (IsChecked(IDC_TRIGGER_MODE_OPTION_ON) ? 1 : 0) : 1;
    }
    CTriggerQuantity condition;
    // With no radio checked the start is stored as one with the button.
    int code = 4;
    for (const STriggerPageRadio& radio : kTriggerPageRadios)
        if (IsChecked(radio.id))
            code = radio.code;
    condition.SetTriggerType(code);
    // The condition is new, so it gets just the value its code needs; a level or time of the
    // condition it replaces is not carried over.
    if (code == 3) {
        condition.SetTriggerTime(StartDateTime());
    } else if (code == 1) {
        condition.SetTriggerLevel(m_riseLevel);
    } else if (code == 2) {
        condition.SetTriggerLevel(m_fallLevel);
    }
    // Further conditions behind the first stay as they are: {1, 2} with the immediate start chosen
    // becomes {0, 2}, unless the type was cut to one condition above.
    if (definitions.GetCount() > 0)
        definitions.SetTriggerQuantity(0, condition);
    else
        definitions.AddTriggerQuantity(condition);
    if (profile.GetCount() > 0)
        profile.SetTriggerDefinitionsAt(0, definitions);
    else
        profile.AddTriggerDefinitions(definitions);
    parameters->SetTriggerProfile(profile);
}

// Returns a number for the wizard to choose the next page by. It depends on the logger and
// m_iWizardKind, not on the radios, so it gives the same answer before and after the start is
// stored.
int CProfileWizardSelectTriggerMode::GetNextChoice()
{
    CLogger* logger = Logger();
    if (!logger || !GetProgramOptions())
        return 0;
    const int type = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
    const int mode = logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode();
    // Tested ahead of the wizard kind, so these two types give 0 in each wizard.
    if (type == 2 || type == 3)
        return 0;
    switch (m_iWizardKind) {
    case 3:
        // The comparison binds tighter than the conditional: 2 needs both type 19 or 24 and
        // sampling mode 0. Type 24 in mode 2 gives 1, and so does type 16 in mode 0.
        return IsLoggerType19Or24(type) && mode == 0 ? 2 : 1;
    case 14:
        return type == 19 ? 2 : 1;
    case 15:
        return 1;
    default:
        return 0;
    }
}
