/*
 * Lets the user set where the oven start of a run lies, as a time, a temperature or a distance, or
 * have it detected. OnInitDialog loads the run and its recipe record and sets m_ready, which opens
 * the way for cursor updates and data exchange. While the window is open, the start time is kept
 * relative to the run's first start time, m_origin; OnOK turns it into a time of the run, hands it
 * to the host and writes the recipe. The host's callbacks supply the current run, detection and
 * cursor movement, and they hear when the adjust mode ends.
 */
#include "kalvix/dialogs/ui/profile/adjust_oven_start_dlg.h"

#include "kalvix/foundation/product_limits.h"

#include "kalvix/dialogs/ui/profile/tool_window_lock_row.h"
#include "kalvix/dialogs/profile/oven_start_time.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/industry_text.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/oven_start_detection.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace adjust_oven_start_local {

// Texts of the window (string ids, through the industry variants).
constexpr UINT kOvenStartIntroText = 2122;
constexpr UINT kOvenStartDetectText = 2137;
constexpr UINT kOvenStartKindText = 2140;
constexpr UINT kOvenStartCaption = 2374;
constexpr UINT kOvenStartKindTimeText = 856;
constexpr UINT kOvenStartKindTemperatureText = 858;
constexpr UINT kOvenStartKindDistanceText = 860;
constexpr UINT kOvenStartLockedText = 2711;
constexpr UINT kOvenStartLockText = 2714;

// The product limits' defaults for a start temperature.
constexpr double kOvenStartLowestCelsius = -273.0;
constexpr double kOvenStartHighestCelsius = 2000.0;

QString OvenStartText(UINT id)
{
    return kalvix::ui::ToQString(
        CString(LoadStringText(static_cast<std::uint32_t>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)))));
}

const CUnitsFormatter* OvenStartFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// Follows run, process file and recipe, and gives null as soon as one of them is absent. The
// record belongs to the recipe, so changes through the pointer are changes of the recipe.
COvenStart* OvenStartRecord(CVekfile* run)
{
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    return recipe != nullptr ? &recipe->GetOvenStart() : nullptr;
}

} // namespace adjust_oven_start_local

// Any template other than IDD_KILN opens the ordinary layout. Only the kiln layout creates
// m_dwell, so it has to be checked for null, or m_kiln tested, before the field is used.
CAdjustOvenStartDlg::CAdjustOvenStartDlg(QWidget* parent, SOvenStartHost host, int templateId)
    : CDialog(templateId == IDD_KILN ? IDD_KILN : IDD, parent), m_host(std::move(host)), m_kiln(templateId == IDD_KILN)
{
    using namespace adjust_oven_start_local;
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(this);
    intro->setWordWrap(true);
    AddControl(intro, IDC_INTRO);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    auto* kindText = new QLabel(this);
    AddControl(kindText, IDC_KIND_TEXT);
    m_kind = new QComboBox(this);
    AddControl(m_kind, IDC_KIND);
    grid->addWidget(kindText, 0, 0);
    grid->addWidget(m_kind, 0, 1, 1, 2);
    m_value = new QLineEdit(this);
    AddControl(m_value, IDC_VALUE);
    m_unit = new QLabel(this);
    AddControl(m_unit, IDC_UNIT);
    grid->addWidget(m_value, 1, 1);
    grid->addWidget(m_unit, 1, 2);
    if (m_kiln) {
        m_dwell = new QLineEdit(this);
        AddControl(m_dwell, IDC_DWELL);
        auto* dwellUnit = new QLabel(this);
        AddControl(dwellUnit, IDC_DWELL_UNIT);
        grid->addWidget(new QLabel(QStringLiteral("Dwell:"), this), 2, 0);
        grid->addWidget(m_dwell, 2, 1);
        grid->addWidget(dwellUnit, 2, 2);
    }
    layout->addLayout(grid);

    auto* detectText = new QLabel(this);
    AddControl(detectText, IDC_DETECT_TEXT);
    layout->addWidget(detectText);
    auto* detectRow = new QHBoxLayout;
    m_detect = new QPushButton(QStringLiteral("Detect"), this);
    m_rising = new QPushButton(QStringLiteral("Automatic (rising)"), this);
    m_falling = new QPushButton(QStringLiteral("Automatic (falling)"), this);
    AddControl(m_detect, IDC_DETECT);
    AddControl(m_rising, IDC_AUTO_RISING);
    AddControl(m_falling, IDC_AUTO_FALLING);
    for (QPushButton* button : {m_detect, m_rising, m_falling}) {
        // Qt would otherwise let Enter press one of these buttons when it has the focus or comes
        // first in the dialog, instead of the dialog's default button.
        button->setAutoDefault(false);
        detectRow->addWidget(button);
    }
    layout->addLayout(detectRow);

    AddToolWindowLockRow(*this, *layout, m_lock, IDC_LOCK, m_lockedText, IDC_LOCKED_TEXT);
    // Help shows the topic of the ordinary layout, whichever is open.
    layout->addWidget(CreateDialogButtons(this, IDD));

    // The activated signal comes only from a choice by the user. Code that calls setCurrentIndex
    // must refresh the unit and the value itself, as SetStartTime does.
    connect(m_kind, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnKindChanged(); });
    connect(m_detect, &QPushButton::clicked, this, [this] { OnDetect(); });
    connect(m_rising, &QPushButton::clicked, this, [this] { OnAutomaticStart(0); });
    connect(m_falling, &QPushButton::clicked, this, [this] { OnAutomaticStart(1); });
}

CAdjustOvenStartDlg::~CAdjustOvenStartDlg() = default;

BOOL CAdjustOvenStartDlg::OnInitDialog()
{
    using namespace adjust_oven_start_local;
    CDialog::OnInitDialog();
    IAppServices* services = GetAppServices();
    m_run = m_host.currentRun ? m_host.currentRun() : nullptr;
    CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr;
    if (services == nullptr || services->GetGlobalOptions() == nullptr || OvenStartFormatter() == nullptr
        || file == nullptr) {
        // Without services or a process file m_ready stays false, so cursor updates and data
        // exchange do nothing, and the null run stops OnOK, OnDetect and OnAutomaticStart.
        m_run = nullptr;
        return TRUE;
    }
    // Detected times include this origin and the edited start time does not: OnDetect subtracts it
    // and OnOK adds it again.
    m_origin = m_run->GetFirstStartTime();
    SetDlgItemTextFromResource(this, IDC_INTRO, kOvenStartIntroText);
    SetDlgItemTextFromResource(this, IDC_DETECT_TEXT, kOvenStartDetectText);
    SetDlgItemTextFromResource(this, IDC_KIND_TEXT, kOvenStartKindText);
    setWindowTitle(OvenStartText(kOvenStartCaption));

    // A protected process file is changed only once its password was given.
    m_editAllowed = !file->IsPasswordProtected() || file->IsUnlocked() != 0;
    if (m_host.editingForbidden && m_host.editingForbidden())
        m_editAllowed = false;
    m_lock->setText(OvenStartText(kOvenStartLockText));
    m_lock->setVisible(file->IsPasswordProtected());
    // The lock control appears for a protected file only, red while it is locked and black once it
    // is unlocked.
    const bool locked = file->IsPasswordProtected() && file->IsUnlocked() == 0;
    m_lock->setStyleSheet(locked ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #000000;"));
    m_lockedText->setText(OvenStartText(kOvenStartLockedText));

    if (COvenStart* record = OvenStartRecord(m_run)) {
        m_startMode = record->GetStartMode();
        m_startType = record->GetStartType();
        // In the temperature mode the record's value is its temperature.
        record->SetStartMode(COvenStart::modeTemperature);
        int kind = 0;
        double value = 0.0;
        if (record->GetStartValue(kind, value))
            m_startTemperature = CDegreesC(value, kUnitCelsius);
        // The record is the recipe's own, so the mode switched above for reading must be put back
        // whether or not a value was found. m_startMode was saved before the switch for this.
        record->SetStartMode(m_startMode);
    }

    for (QWidget* control : std::initializer_list<QWidget*>{m_value, m_kind, m_detect, m_rising, m_falling})
        control->setEnabled(m_editAllowed);
    if (m_dwell != nullptr)
        m_dwell->setEnabled(m_editAllowed);
    m_lockedText->setVisible(!m_editAllowed);

    m_kind->clear();
    m_kind->addItem(OvenStartText(kOvenStartKindTimeText), kKindTime);
    m_kind->addItem(OvenStartText(kOvenStartKindTemperatureText), kKindTemperature);
    // Distance is offered unless the oven is of a timed type; a file without an oven offers it as
    // well.
    const COven* oven = file->GetOven();
    if (oven == nullptr || !IsTimedOvenType(oven->GetOvenTypeCode()))
        m_kind->addItem(OvenStartText(kOvenStartKindDistanceText), kKindDistance);
    int wanted = kKindTime;
    if (m_startMode == COvenStart::modeTemperature)
        wanted = kKindTemperature;
    else if (m_startMode == COvenStart::modeValue && m_startType == COvenStart::typeDistance)
        wanted = kKindDistance;
    const int index = m_kind->findData(wanted);
    // A recipe may ask for distance where that kind is not offered. findData then gives -1 and the
    // window falls back to the first entry, time.
    m_kind->setCurrentIndex(index >= 0 ? index : 0);

    if (m_kiln) {
        // The dwell kept with the run, else up to the end of its data.
        const CMilliseconds dwell = KilnDwellTime(*m_run);
        // A dwell of zero counts as none kept, and m_dwellTime stays as it was.
        if (dwell.GetMilliseconds() != 0)
            m_dwellTime = dwell;
        m_endTime = m_startTime + m_dwellTime;
        SetDlgItemText(IDC_DWELL_UNIT, CString(TimeUnitLabel(*OvenStartFormatter()).c_str()));
    }
    // Must come before OnKindChanged, which returns at once while m_ready is false and would leave
    // the unit and the value empty.
    m_ready = true;
    OnKindChanged();
    m_value->setFocus();
    return TRUE;
}

// A clock time needs both the formatter's time-of-day format and a run that knows its start date
// and time. Otherwise times are shown and read as durations.
bool CAdjustOvenStartDlg::TimeOfDayMode() const
{
    const CUnitsFormatter* formatter = adjust_oven_start_local::OvenStartFormatter();
    return formatter != nullptr && formatter->IsTimeOfDayFormat() && m_run != nullptr && m_run->HasStartDateTime();
}

// Call this only where TimeOfDayMode() is true: the formatter and the run are used here without a
// check.
CString CAdjustOvenStartDlg::TimeOfDayText() const
{
    const CUnitsFormatter* formatter = adjust_oven_start_local::OvenStartFormatter();
    return CString(formatter->FormatRunTime(m_run->GetStartDateTime(), m_origin.GetMilliseconds(), 0,
                                            m_startTime.GetMilliseconds(), false, 0)
                       .c_str());
}

int CAdjustOvenStartDlg::GetSelectedKind() const
{
    // No selection counts as the time kind.
    return m_kind->currentIndex() < 0 ? kKindTime : m_kind->currentData().toInt();
}

void CAdjustOvenStartDlg::ShowUnit(int kind)
{
    const CUnitsFormatter* formatter = adjust_oven_start_local::OvenStartFormatter();
    if (formatter == nullptr)
        return;
    std::string unit;
    switch (kind) {
    case kKindTemperature:
        unit = formatter->GetTemperatureUnitText();
        break;
    case kKindDistance:
        unit = formatter->GetLengthUnitText();
        break;
    default:
        unit = TimeAxisUnitLabel(*formatter, TimeOfDayMode());
        break;
    }
    m_unit->setText(kalvix::ui::ToQString(unit));
}

// Goes through DoDataExchange in the writing direction, so the value shown is that of the selected
// kind, and in the kiln layout the dwell is rewritten too.
void CAdjustOvenStartDlg::RefillControls()
{
    m_value->clear();
    UpdateData(FALSE);
    m_value->update();
}

void CAdjustOvenStartDlg::OnKindChanged()
{
    if (!m_ready)
        return;
    ShowUnit(GetSelectedKind());
    RefillControls();
}

// Takes a time relative to m_origin and derives the distance from it, so both kinds show the same
// point of the run. Calls before the window is ready or after OK was pressed are ignored.
void CAdjustOvenStartDlg::SetStartTime(const CMilliseconds& time)
{
    if (m_closing || !m_ready)
        return;
    m_startTime = time;
    m_startDistance = CMillimeters(m_run->DurationToDistance(time), kLengthMillimeters);
    // A start given by temperature follows the cursor as a time.
    if (GetSelectedKind() == kKindTemperature)
        m_kind->setCurrentIndex(0);
    ShowUnit(GetSelectedKind());
    RefillControls();
}

void CAdjustOvenStartDlg::SetEndTime(const CMilliseconds& time)
{
    if (m_closing || !m_ready)
        return;
    m_endTime = time;
    // The dwell is the span from start to end: a start at 60000 ms and an end at 300000 ms give
    // 240000 ms.
    m_dwellTime = m_endTime - m_startTime;
    RefillControls();
}

void CAdjustOvenStartDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace adjust_oven_start_local;
    // After OK the fields are still read, but no longer overwritten, so what the user typed stays
    // in them.
    if (!m_ready || (m_closing && !pDX->m_bSaveAndValidate))
        return;
    switch (GetSelectedKind()) {
    case kKindTemperature:
        CUnitsExchange::DDX_Temperature(pDX, IDC_VALUE, m_startTemperature);
        if (pDX->m_bSaveAndValidate) {
            // The installation's plausible temperatures (the formatter's
            // product limits), else absolute zero to 2000 degrees.
            const CUnitsFormatter* formatter = OvenStartFormatter();
            const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr;
            const double lowest = limits != nullptr ? limits->GetMinimumTemperature() : kOvenStartLowestCelsius;
            const double highest = limits != nullptr ? limits->GetMaximumTemperature() : kOvenStartHighestCelsius;
            // The limits apply only when the field is read; a stored temperature outside them is
            // still shown.
            CUnitsExchange::DDV_Temperature(pDX, m_startTemperature.GetCelsius(), CDegreesC(lowest, kUnitCelsius),
                                            CDegreesC(highest, kUnitCelsius));
        }
        break;
    case kKindDistance:
        CUnitsExchange::DDX_Length(pDX, IDC_VALUE, m_startDistance);
        break;
    default:
        if (TimeOfDayMode()) {
            if (pDX->m_bSaveAndValidate) {
                std::int64_t typed = 0;
                CUnitsExchange::DDX_TimeEntryClock(pDX, IDC_VALUE, typed, 0, true, true);
                // A clock time is kept apart from m_startTime, because it becomes a start time
                // only with the run's date, which OnOK adds.
                m_typedTimeOfDay = typed;
            } else {
                m_value->setText(kalvix::ui::ToQString(TimeOfDayText()));
            }
        } else {
            CUnitsExchange::DDX_Time(pDX, IDC_VALUE, m_startTime);
        }
        break;
    }
    if (m_kiln)
        CUnitsExchange::DDX_Time(pDX, IDC_DWELL, m_dwellTime);
}

// Stores mode and type, then the one value that belongs to the type. OnAutomaticStart passes
// typeNone, for which no value is set.
void CAdjustOvenStartDlg::WriteRecipe(int mode, int type)
{
    // Only the run the window was opened on, while it is still shown.
    if (m_run == nullptr || !m_host.currentRun || m_host.currentRun() != m_run)
        return;
    COvenStart* record = adjust_oven_start_local::OvenStartRecord(m_run);
    if (record == nullptr)
        return;
    record->SetStartMode(mode);
    record->SetStartType(type);
    switch (type) {
    case COvenStart::typeTime:
        record->SetTime(m_startTime);
        break;
    case COvenStart::typeTemperature:
        record->SetTemperature(m_startTemperature);
        break;
    case COvenStart::typeDistance:
        record->SetDistance(CMillimeters(m_run->DurationToDistance(m_startTime), kLengthMillimeters));
        break;
    default:
        break;
    }
}

void CAdjustOvenStartDlg::EndMode(bool cancelled, int type)
{
    // The owner destroys the tool (and with it this window, later).
    if (m_host.endAdjustMode)
        m_host.endAdjustMode(cancelled, type);
}

void CAdjustOvenStartDlg::OnOK()
{
    using namespace adjust_oven_start_local;
    // From here on the window no longer follows the cursor, even when a
    // value below does not read.
    m_closing = true;
    // This is the last early return. A field that does not read therefore keeps the window open
    // with nothing sent to the host, no recipe written and m_origin not yet added to the start
    // time.
    if (!UpdateData(TRUE) || m_run == nullptr || !m_host.currentRun || m_host.currentRun() == nullptr)
        return;
    if (m_kiln)
        m_run->SetDwellTime(m_dwellTime);
    int mode = COvenStart::modeValue;
    int type = COvenStart::typeTime;
    switch (GetSelectedKind()) {
    case kKindTemperature:
        if (m_host.setPendingTemperature)
            m_host.setPendingTemperature(m_startTemperature);
        mode = COvenStart::modeTemperature;
        type = COvenStart::typeTemperature;
        break;
    case kKindDistance:
        // The distance is converted to a duration from the origin, so the origin is added to get a
        // time of the run, as for a typed duration.
        m_startTime = m_run->DistanceToDuration(m_startDistance.GetMillimeters()) + m_origin;
        if (m_host.setPendingTime)
            m_host.setPendingTime(m_startTime);
        type = COvenStart::typeDistance;
        break;
    default:
        if (TimeOfDayMode()) {
            // The typed clock time on the day the run started.
            m_startTime = OvenStartFromClockTime(m_run->GetStartDateTime(), m_typedTimeOfDay);
        } else {
            // With an origin of 5000 ms, a typed 60000 ms becomes 65000 ms, the form in which the
            // host receives it.
            m_startTime = m_origin + m_startTime;
        }
        if (m_host.setPendingTime)
            m_host.setPendingTime(m_startTime);
        break;
    }
    // The recipe is complete before the dialog closes and the host hears that the mode has ended,
    // because the host then destroys the tool.
    WriteRecipe(mode, type);
    EndDialog(IDOK);
    EndMode(false, type);
}

// Writes neither recipe nor run. The type -1 tells the host that no kind of start was chosen.
void CAdjustOvenStartDlg::OnCancel()
{
    EndDialog(IDCANCEL);
    EndMode(true, -1);
}

void CAdjustOvenStartDlg::OnDetect()
{
    if (m_run == nullptr || !m_host.detectStart)
        return;
    CMilliseconds found;
    // When nothing is found, the start shown and the cursor stay where they are.
    if (!m_host.detectStart(0, found))
        return;
    // A start found at 65000 ms with an origin of 5000 ms is shown as 60000 ms. The cursor is
    // moved by the same relative time.
    const CMilliseconds relative = found - m_origin;
    SetStartTime(relative);
    if (m_host.moveCursor)
        m_host.moveCursor(relative);
}

// Mode 0 is the rising trigger and any other the falling one; the host knows them as 1 and 2. The
// fields are not read, so whatever was typed plays no part.
void CAdjustOvenStartDlg::OnAutomaticStart(int mode)
{
    if (m_run == nullptr)
        return;
    // The trigger mode goes into the recipe first, so that the record already holds it when the
    // host applies the automatic start.
    WriteRecipe(mode == 0 ? COvenStart::modeTriggerRising : COvenStart::modeTriggerFalling, COvenStart::typeNone);
    if (m_host.applyAutomaticStart)
        m_host.applyAutomaticStart(mode == 0 ? 1 : 2);
    // The start is in the run already: the adjust mode ends as cancelled.
    EndDialog(IDOK);
    EndMode(true, -1);
}
