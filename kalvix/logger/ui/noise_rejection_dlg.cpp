/*
 * Lets the user edit a copy of the logger settings in a modal dialog and hands it back only on
 * IDOK. OnInitDialog builds the controls for the chosen layout, and DoDataExchange moves the
 * values between m_values and those controls in both directions. The sample interval takes a path
 * of its own: its text is parsed to milliseconds, put on a ladder of allowed values, kept in
 * m_nEditedIntervalMs and written back to the edit. Controls that a layout leaves out are not
 * created, so the exchange and the handlers have to cope with their absence.
 */
#include "kalvix/logger/ui/noise_rejection_dlg.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace noise_rejection_dlg {

// Minutes and seconds with milliseconds, shown and read.
constexpr int kIntervalDisplayFormat = 1;

// "[[h:]m:]s[.fff]" as the interval is shown (a "," for the point too).
bool ParseIntervalText(const std::string& text, std::int64_t& milliseconds)
{
    // A colon moves everything read so far up by a factor of 60. "1:30.5" gives total 60, field 30
    // and fraction 5 with scale 10, so (60 + 30) * 1000 + 5 * 100 = 90500. The result is written
    // only on success, so a caller's preset value survives a failure.
    std::int64_t total = 0;
    std::int64_t field = 0;
    std::int64_t fraction = 0;
    std::int64_t scale = 1;
    int digits = 0;
    int colons = 0;
    bool inFraction = false;
    for (char c : text) {
        if (c == ' ')
            continue;
        if (c >= '0' && c <= '9') {
            ++digits;
            // A field stops growing at nine digits and later ones are dropped, which keeps the
            // products by 60, 60 and 1000 well inside 64 bits.
            if (!inFraction && field < 100000000)
                field = field * 10 + (c - '0');
            else if (inFraction && scale < 1000) {
                // Three digits after the point count; further ones are ignored, not rounded, so
                // "0.1239" gives 123.
                fraction = fraction * 10 + (c - '0');
                scale *= 10;
            }
        } else if (c == ':' && !inFraction && colons < 2) {
            total = (total + field) * 60;
            field = 0;
            ++colons;
        } else if ((c == '.' || c == ',') && !inFraction) {
            inFraction = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    // The scale is 1, 10, 100 or 1000, so the division leaves no remainder. "0.05" has fraction 5
    // and scale 100 and gives 50.
    milliseconds = (total + field) * 1000 + fraction * (1000 / scale);
    return true;
}

// One check box of the dialog: its control id, its text id and whether the Ambrel layout shows it
// too.
struct SNoiseCheck
{
    int id;
    UINT text;
    bool ambrel;
};

// Texts of the dialog's own controls.
constexpr SNoiseCheck kNoiseChecks[] = {
    {CNoiseRejectionDlg::IDC_WARN, 40627, true},
    {CNoiseRejectionDlg::IDC_BLOCK_RESET, 40628, false},
    {CNoiseRejectionDlg::IDC_INTERNAL_TEMPERATURE, 40629, true},
    {CNoiseRejectionDlg::IDC_PRE_TRIGGER, 40630, false},
    {CNoiseRejectionDlg::IDC_USE_DEFAULT_INTERVAL, 40631, false},
    {CNoiseRejectionDlg::IDC_EVENT_MARK, 40632, false},
    {CNoiseRejectionDlg::IDC_BUTTONS_DISABLED, 40633, false},
    {CNoiseRejectionDlg::IDC_SLOWER_SAMPLING, 40634, false},
    {CNoiseRejectionDlg::IDC_OPEN_CIRCUIT, 40635, false},
};
// The heading over the two start-button settings and the note below them.
constexpr UINT kNoiseButtonsHeadingText = 41600;
constexpr UINT kNoiseButtonsNoteText = 41601;
constexpr UINT kMaxTemperatureText = 40636;
constexpr UINT k50HzText = 40637;
constexpr UINT k60HzText = 40638;
constexpr UINT kTitleText = 40639;
constexpr UINT kIntervalUnitText = 33128;
constexpr UINT kAmbrelLoggersText = 41305;  // "%1": the two Ambrel logger names
constexpr UINT kAmbrelPicture = 1579;

QString NoiseText(UINT id)
{
    return kalvix::ui::ToQString(CString(LoadStringText(id).c_str()));
}

// Rounds to a multiple of the step, a tie going down.
long long RoundTieDown(long long value, long long step)
{
    // For 150 and a step of 100 the rest is 50, not above half, so the result is 100; 151 gives
    // 200.
    const long long below = value / step * step;
    return value - below > step / 2 ? below + step : below;
}

}  // namespace noise_rejection_dlg

using namespace noise_rejection_dlg;

long long CNoiseRejectionDlg::NormaliseIntervalMs(long long ms)
{
    // Both bounds are rungs of the ladder, so after this clamp the rounding below cannot leave the
    // range: 2999700 goes up to 3000000 and no further.
    ms = std::clamp(ms, kShortestIntervalMs, kLongestIntervalMs);
    if (ms > 100 && ms < 1000)
        ms = RoundTieDown(ms, 100);
    // The rest is above 50 throughout this range, so 51 to 99 all become 100.
    if (ms > 50 && ms < 100)
        ms = RoundTieDown(ms, 100);
    // Whole seconds round a tie up, unlike the hundreds: 1500 becomes 2000, while 150 becomes 100.
    if (ms > 1000)
        ms = ms / 1000 * 1000 + (ms % 1000 > 499 ? 1000 : 0);
    return ms;
}

long long CNoiseRejectionDlg::StepIntervalMs(long long ms, int step)
{
    // The fixed step sizes below reach the neighbouring rung only when they start from a rung, and
    // only for a step of +1 or -1.
    ms = NormaliseIntervalMs(ms);
    // Where the spacing changes, the size depends on the direction: 100 goes down to 50 but up to
    // 200, and 1000 goes down to 900 but up to 2000.
    if (ms < 1000)
        ms += (ms == 100 && step < 0) || ms < 100 ? step * 50LL : step * 100LL;
    else
        ms += ms == 1000 && step < 0 ? step * 100LL : step * 1000LL;
    // At the ends a step has no effect: 50 - 50 = 0 is brought back to 50.
    return std::clamp(ms, kShortestIntervalMs, kLongestIntervalMs);
}

CNoiseRejectionDlg::CNoiseRejectionDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent)
{
    // Without a formatter m_pUnits stays null, which makes OnInitDialog return FALSE before it
    // builds a control and DoDataExchange stop after the base call.
    if (IAppServices* services = GetAppServices())
        m_pUnits = services->GetUnitsFormatter();
}

CNoiseRejectionDlg::~CNoiseRejectionDlg() = default;

BOOL CNoiseRejectionDlg::OnInitDialog()
{
    if (m_pUnits == nullptr)
        return FALSE;
    setWindowTitle(NoiseText(kTitleText));
    auto* layout = new QGridLayout(this);
    int row = 0;
    if (IsAmbrelLayout()) {
        // The Ambrel line's picture and the loggers the settings are for.
        layout->addWidget(AddControl(new QLabel(this), IDC_AMBREL_PICTURE), row, 0);
        QString loggers = NoiseText(kAmbrelLoggersText);
        loggers.replace(QStringLiteral("%1"), kalvix::ui::ToQString(GetLoggerTypeName(18) + " / " + GetLoggerTypeName(24)));
        layout->addWidget(AddControl(new QLabel(loggers, this), IDC_AMBREL_LOGGERS), row++, 1, 1, 2);
    }
    layout->addWidget(new QLabel(NoiseText(kMaxTemperatureText), this), row, 0);
    layout->addWidget(AddControl(new QLineEdit(this), IDC_MAX_TEMPERATURE), row, 1);
    layout->addWidget(
        AddControl(new QLabel(kalvix::ui::ToQString(CString(m_pUnits->GetTemperatureUnitText().c_str())), this),
                   IDC_TEMPERATURE_UNIT),
        row++, 2);
    for (const SNoiseCheck& check : kNoiseChecks) {
        if (IsAmbrelLayout() && !check.ambrel)
            continue;
        // This heading and the note further down enclose the event mark and buttons-disabled
        // boxes, which works because the two are neighbours in the table.
        if (check.id == IDC_EVENT_MARK)
            layout->addWidget(AddControl(new QLabel(NoiseText(kNoiseButtonsHeadingText), this), IDC_BUTTONS_HEADING),
                              row++, 0, 1, 3);
        layout->addWidget(AddControl(new QCheckBox(NoiseText(check.text), this), check.id), row++, 0, 1, 3);
        if (check.id == IDC_BUTTONS_DISABLED) {
            auto* note = new QLabel(NoiseText(kNoiseButtonsNoteText), this);
            note->setWordWrap(true);
            layout->addWidget(AddControl(note, IDC_BUTTONS_NOTE), row++, 0, 1, 3);
        }
        // The interval row is built along with its check box, so m_pInterval stays null in the
        // Ambrel layout; the interval methods and the exchange test for that.
        if (check.id == IDC_USE_DEFAULT_INTERVAL) {
            m_pInterval = new QLineEdit(this);
            AddControl(m_pInterval, IDC_INTERVAL);
            // The spin: its two arrows, enabled together.
            auto* spin = new QWidget(this);
            auto* arrows = new QHBoxLayout(spin);
            arrows->setContentsMargins(0, 0, 0, 0);
            auto* down = new QToolButton(spin);
            down->setText(QStringLiteral("-"));
            auto* up = new QToolButton(spin);
            up->setText(QStringLiteral("+"));
            arrows->addWidget(down);
            arrows->addWidget(up);
            AddControl(spin, IDC_INTERVAL_SPIN);
            QString unit = NoiseText(kIntervalUnitText);
            unit.replace(QStringLiteral("%1"), kalvix::ui::ToQString(m_pUnits->GetSpeedTimeUnitText(2)));
            layout->addWidget(m_pInterval, row, 0);
            layout->addWidget(spin, row, 1, 1, 2);
            layout->addWidget(AddControl(new QLabel(unit, this), IDC_INTERVAL_UNIT), row++, 3);
            // Qt emits editingFinished on Return or loss of focus, not on each key, so a
            // half-typed value is not rewritten.
            connect(m_pInterval, &QLineEdit::editingFinished, this, [this] { NormaliseSampleInterval(); });
            connect(up, &QToolButton::clicked, this, [this] { StepSampleInterval(1); });
            connect(down, &QToolButton::clicked, this, [this] { StepSampleInterval(-1); });
        }
    }
    auto* hz50 = new QRadioButton(NoiseText(k50HzText), this);
    auto* hz60 = new QRadioButton(NoiseText(k60HzText), this);
    layout->addWidget(AddControl(hz50, IDC_50HZ), row, 0);
    layout->addWidget(AddControl(hz60, IDC_60HZ), row++, 1);
    // Qt emits clicked for the user's action, not when the exchange sets the button, so loading
    // the values does not count as a change. Clicking the button that is already on does.
    connect(hz50, &QRadioButton::clicked, this, [this] { m_bNoiseTypeChanged = true; });
    connect(hz60, &QRadioButton::clicked, this, [this] { m_bNoiseTypeChanged = true; });
    if (auto* block = GetDlgItemAs<QCheckBox>(IDC_BLOCK_RESET))
        connect(block, &QCheckBox::clicked, this, [this] { OnBlockResetClicked(); });
    if (auto* use = GetDlgItemAs<QCheckBox>(IDC_USE_DEFAULT_INTERVAL))
        connect(use, &QCheckBox::clicked, this, [this] { OnUseDefaultIntervalClicked(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons, row, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OnHelp(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
    // In the MFC pattern the base call runs the loading exchange, so the controls have to exist by
    // now.
    CDialog::OnInitDialog();
    if (IsAmbrelLayout())
        m_pAmbrelPicture = SetDlgItemBitmap(this, IDC_AMBREL_PICTURE, kAmbrelPicture, TRUE);
    // Loading sets the box without a click, so the handler is called once by hand to enable or
    // disable the interval controls.
    OnUseDefaultIntervalClicked();
    return TRUE;
}

void CNoiseRejectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pUnits == nullptr)
        return;
    CUnitsExchange::DDX_Temperature(pDX, IDC_MAX_TEMPERATURE, m_values.maxLoggerTemp);
    // The logger's limit must lie within the temperatures the program accepts.
    if (pDX->m_bSaveAndValidate)
        if (const CProductLimits* limits = m_pUnits->GetProductLimits())
            CUnitsExchange::DDV_Temperature(pDX, m_values.maxLoggerTemp,
                                            CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    // Must keep the order of kNoiseChecks: flags[i] belongs to the control in row i, so a new row
    // there needs its flag at the same place here.
    int* flags[] = {&m_values.warnAtMax,          &m_values.noResetAtMax,           &m_values.downloadInternalTemperature,
                    &m_values.logPreTriggerData,  &m_values.useDefaultSampleInterval, &m_values.eventMarkerOnStart,
                    &m_values.buttonsDisabledDuringRun, &m_values.slowerSampling, &m_values.openCircuitDetectionOff};
    for (std::size_t i = 0; i < std::size(kNoiseChecks); ++i) {
        // A box that the layout leaves out keeps the value that came in, instead of being stored
        // as off.
        if (GetDlgItem(kNoiseChecks[i].id) == nullptr)
            continue;
        if (pDX->m_bSaveAndValidate)
            *flags[i] = IsDlgButtonChecked(kNoiseChecks[i].id) == 1 ? 1 : 0;
        else
            CheckDlgButton(kNoiseChecks[i].id, *flags[i] ? 1 : 0);
    }
    if (pDX->m_bSaveAndValidate) {
        m_values.rejection60Hz = IsDlgButtonChecked(IDC_60HZ) == 1 ? 1 : 0;
        // Once set it stays set, so an earlier change is not lost when this visit leaves the
        // rejection alone.
        m_values.rejectionChanged = m_values.rejectionChanged || m_bNoiseTypeChanged;
        // With the box off the stored interval is left as it was. With it on the text is read
        // again, so an entry still being typed counts too.
        if (m_pInterval != nullptr && IsDlgButtonChecked(IDC_USE_DEFAULT_INTERVAL) == 1) {
            NormaliseSampleInterval();
            m_values.defaultSampleInterval = m_nEditedIntervalMs;
        }
    } else {
        CheckRadioButton(IDC_50HZ, IDC_60HZ, m_values.rejection60Hz ? IDC_60HZ : IDC_50HZ);
        m_nEditedIntervalMs = m_values.defaultSampleInterval;
        ShowInterval();
    }
}

void CNoiseRejectionDlg::OnBlockResetClicked()
{
    if (IsDlgButtonChecked(IDC_BLOCK_RESET) == 1)
        CheckDlgButton(IDC_WARN, 1);
}

void CNoiseRejectionDlg::OnUseDefaultIntervalClicked()
{
    const bool on = IsDlgButtonChecked(IDC_USE_DEFAULT_INTERVAL) == 1;
    for (int id : {IDC_INTERVAL, IDC_INTERVAL_SPIN})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
}

void CNoiseRejectionDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(kHelpTopic);
}

void CNoiseRejectionDlg::ShowInterval()
{
    if (m_pInterval != nullptr && m_pUnits != nullptr)
        m_pInterval->setText(kalvix::ui::ToQString(
            CString(m_pUnits->FormatDurationEx(kIntervalDisplayFormat, m_nEditedIntervalMs, 3).c_str())));
}

void CNoiseRejectionDlg::NormaliseSampleInterval()
{
    if (m_pInterval == nullptr || m_pUnits == nullptr)
        return;
    // Zero lies below the shortest interval, so the clamp turns unreadable text into 50 ms.
    std::int64_t read = 0;
    const std::string text = kalvix::ui::ToCString(m_pInterval->text()).GetString();
    if (!ParseIntervalText(text, read))
        read = 0;
    m_nEditedIntervalMs = NormaliseIntervalMs(read);
    ShowInterval();
}

void CNoiseRejectionDlg::StepSampleInterval(int step)
{
    // The step starts from what is typed: "0.25" is 250, goes on the ladder as 200, and one step
    // up gives 300.
    NormaliseSampleInterval();
    m_nEditedIntervalMs = StepIntervalMs(m_nEditedIntervalMs, step);
    ShowInterval();
}

int RunNoiseRejectionDialog(SLoggerSettingsValues& values, bool ambrel, QWidget* parent)
{
    CNoiseRejectionDlg dialog(ambrel ? CNoiseRejectionDlg::IDD_AMBREL : CNoiseRejectionDlg::IDD_STANDARD, parent);
    // The dialog works on a copy, so what the exchange writes reaches the caller only with IDOK.
    dialog.m_values = values;
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK)
        values = dialog.m_values;
    return result;
}
