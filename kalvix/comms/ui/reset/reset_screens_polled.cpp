/*
 * Runs two logger set-up dialogs on a shared base class that handles the interval, the start
 * condition and the battery display, while the derived screens supply the probe controls. A
 * derived OnInitDialog runs the base one first, then builds its grid or buttons and ends with
 * UpdateRunDuration. On OK, UpdateData leads to the range check in DoDataExchange; once that
 * passes, StoreParameters calls the derived StoreProbes and then writes the interval and the start
 * into m_pResetParameters. m_sampleInterval carries the interval in milliseconds between the edit,
 * the duration and the stored profile. Program options may be null and are tested before use.
 */
#include "kalvix/comms/ui/reset/reset_screens_polled.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/reset/memvek_xl_dib_dialog.h"
#include "kalvix/comms/ui/reset/memvek_xl_dib_dlg.h"
#include "kalvix/comms/ui/reset/probe_button_choice.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

// In milliseconds, so the longest interval is one hour.
constexpr long long kPolledScreenMostInterval = 3600000;
constexpr UINT kPolledScreenTooLong = 2540;
constexpr UINT kPolledScreenBatteryPercent = 144;
constexpr UINT kPolledScreenBatteryCodes = 302; // 302 to 305: codes -2 to -5
constexpr UINT kPolledScreenStartAt = 98;
constexpr UINT kPolledScreenStartRise = 1116;
constexpr UINT kPolledScreenProbeWord = 433;
constexpr UINT kTvekGridLabelHeader = 1562;
constexpr UINT kTvekGridProbeHeader = 1564;
constexpr UINT kTvekGridWidths = 1565;
constexpr UINT kTvekFaceName = 510;
constexpr int kTvekRows = 10;
constexpr UINT kTvekPicture = 1579;
constexpr WORD kTvekLabelChars = 35;
constexpr int kSimulatedBattery = 73;
constexpr double kSimulatedTemperature = 25.0;
constexpr int kXlFirstProbeId = 10000;
constexpr int kXlButtonsPerRow = 16;

CString PolledScreenText(UINT id, const CString& insert)
{
    CString text = LoadCommsUiText(id);
    text.Replace("%s", insert);
    return text;
}

// The least interval of a twin: its own, or the default interval when the
// options impose one that is longer.
long long PolledScreenLeast(long long own)
{
    const CGlobalOptions* options = GetProgramOptions();
    // With an own least of 500, an imposed default of 2000 gives 2000, while an imposed default of
    // 200 leaves 500.
    if (options && options->GetUseDefaultSampleInterval())
        return std::max(own, static_cast<long long>(options->GetDefaultSampleInterval()));
    return own;
}

} // namespace

// ---- what the twins share

CPolledResetScreenDlg::CPolledResetScreenDlg(UINT templateId, QWidget* parent, ICommsLink* comms, int modeFlag,
                                             long long leastMs, UINT tooShortText)
    : CResetScreenDlg(templateId, parent, comms), m_nModeFlag(modeFlag), m_nTooShortText(tooShortText)
{
    // The least is worked out once, at construction, so a later change of the default interval in
    // the options does not reach an open screen. The live and radio limits take the same value, as
    // neither mode is offered here.
    m_limits.least = PolledScreenLeast(leastMs);
    m_limits.most = kPolledScreenMostInterval;
    m_limits.leastLive = m_limits.least;
    m_limits.leastRadio = m_limits.least;
    m_bMode1Allowed = 0;
    m_bRadioModeAllowed = 0;
    // The simulated logger is left to whoever set it up.
    m_bCancelStopsLogger = modeFlag == 0 ? 1 : 0;
}

BOOL CPolledResetScreenDlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    // No logging modes, stop conditions, manual or falling starts here.
    if (QWidget* mode = GetDlgItem(IDC_RESET_MODE0))
        if (QWidget* group = mode->parentWidget(); group && group != this)
            group->hide();
    // Hiding a radio button leaves its checked state alone, so the modes are unchecked as well and
    // a later IsChecked finds none of them set.
    for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3})
        Check(id, false);
    for (int id : {IDC_RESET_START_MANUAL, IDC_RESET_START_FALL, IDC_RESET_START_FALL_LEVEL,
                   IDC_RESET_LOGGER_TEMPERATURE})
        ShowControl(id, false);
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    SetDlgItemText(IDC_RESET_START_AT, PolledScreenText(kPolledScreenStartAt, CString("dd/mm/yyyy")));
    SetDlgItemText(IDC_RESET_START_RISE,
                   PolledScreenText(kPolledScreenStartRise, CString(units.GetTemperatureUnitText().c_str())));
    if (m_pResetParameters) {
        // One start condition: rising (with its level), at a time, else at
        // once; a stored start time gives way to an hour from now.
        LoadInitialSampleInterval();
        // A stored interval may lie outside this screen's range; with a least of 2000, a stored
        // 500 is shown as 2000.
        m_sampleInterval = std::clamp(m_sampleInterval, m_limits.least, m_limits.most);
        // Just condition 0 of the first event is read, the same one StoreParameters writes. A
        // missing event or an empty one counts as type 0, an immediate start.
        const CTriggerDefinitions* first = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
        const CTriggerQuantity* condition = first && first->GetCount() > 0 ? first->GetTriggerQuantity(0) : nullptr;
        const int type = condition ? condition->GetTriggerType() : 0;
        // The stored level is used only for a rising start; otherwise 40.0 is offered. The member
        // keeps the plain value, and the formatter turns it into text for the edit.
        m_startRiseLevel = condition && type == 1 ? condition->GetTriggerLevel() : 40.0;
        SetDlgItemText(IDC_RESET_START_RISE_LEVEL, CString(units.FormatTemperature(m_startRiseLevel).c_str()));
        for (int id : {IDC_RESET_START_NOW, IDC_RESET_START_AT, IDC_RESET_START_RISE})
            Check(id, false);
        // Any type other than 1 or 3 is shown as an immediate start, including the 4 that
        // StoreParameters writes when no start is checked.
        Check(type == 1 ? IDC_RESET_START_RISE : type == 3 ? IDC_RESET_START_AT : IDC_RESET_START_NOW, true);
        OnStartTriggerChoice();
        ShowSampleInterval();
    }
    return TRUE;
}

void CPolledResetScreenDlg::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        // Names the interval edit as the control a failed check goes back to, as in MFC.
        pDX->PrepareEditCtrl(IDC_RESET_INTERVAL);
        long long typed = 0;
        // The code relies on Fail not returning, as in MFC, where it throws. If it did return, the
        // rejected value would go on to m_sampleInterval below.
        if (!ParseResetInterval(GetDlgItemText(IDC_RESET_INTERVAL), typed))
            pDX->Fail();
        // Both ends of the range are allowed. With a least of 2000, typing 1999 brings the
        // too-short text, 2000 and 3600000 pass, and 3600001 brings the too-long text.
        if (typed > m_limits.most || typed < m_limits.least) {
            AfxMessageBox(LoadCommsUiText(typed > m_limits.most ? kPolledScreenTooLong : m_nTooShortText),
                          MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        m_sampleInterval = typed;
        ShowSampleInterval();
    }
    CResetScreenDlg::DoDataExchange(pDX);
}

void CPolledResetScreenDlg::OnOK()
{
    // The mains rejection is not this screen's business.
    if (!UpdateData(TRUE))
        return;
    // StoreParameters checks no ranges itself, so it may run only after UpdateData has accepted
    // the controls.
    StoreParameters();
    BeginClose(false);
}

void CPolledResetScreenDlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The derived versions use m_pResetParameters directly and depend on the null check above.
    StoreProbes();
    CProbeSampleIntervals list;
    // The sample profile is built anew with a single interval and replaces the old one whole.
    // Which probes record is kept apart from it, in the interval masks that StoreProbes sets.
    list.AddInterval(CSampleInterval(CMilliseconds(m_sampleInterval), 0, CMilliseconds()));
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(list);
    m_pResetParameters->SetSampleProfile(samples);
    m_programmedInterval = m_sampleInterval;
    // Condition 0 of the first event takes the start; the rest of the plan
    // stays as the logger had it.
    CTriggerQuantity condition;
    if (IsChecked(IDC_RESET_START_NOW)) {
        condition.SetTriggerType(0);
    } else if (IsChecked(IDC_RESET_START_AT)) {
        condition.SetTriggerType(3);
        condition.SetTriggerTime(m_startDateTime);
    } else if (IsChecked(IDC_RESET_START_RISE)) {
        condition.SetTriggerType(1);
        condition.SetTriggerLevel(m_startRiseLevel);
    } else {
        condition.SetTriggerType(4);
    }
    // An empty plan first gets an event, so the pointer fetched below has something to point to.
    // The condition is then added or overwritten in place: an event with two conditions keeps its
    // second one.
    if (m_triggerProfile.GetCount() == 0)
        m_triggerProfile.AddTriggerDefinitions(CTriggerDefinitions());
    CTriggerDefinitions* first = m_triggerProfile.GetTriggerDefinitions(0);
    if (first->GetCount() == 0)
        first->AddTriggerQuantity(condition);
    else
        *first->GetTriggerQuantity(0) = condition;
    m_pResetParameters->SetTriggerProfile(m_triggerProfile);
    QApplication::restoreOverrideCursor();
}

void CPolledResetScreenDlg::OnStatusReport(const CVolatile& status)
{
    ShowBatteryLevel(status.GetBatteryState());
}

void CPolledResetScreenDlg::ShowBatteryLevel(int level)
{
    // The simulated logger reports an empty status: shown as charged.
    if (m_nModeFlag == 1 && level == 0)
        level = kSimulatedBattery;
    // The level is kept before the bar's clamping: a level of 120 fills the bar to 100, but
    // GetShownBatteryLevel returns 120.
    m_nShownBattery = level;
    auto* bar = GetDlgItemAs<QProgressBar>(IDC_RESET_BATTERY_BAR);
    auto* label = GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT);
    if (bar)
        bar->setValue(std::clamp(level, 0, 100));
    if (level >= 0) {
        // The placeholders are replaced by hand in place of a format call, so the doubled percent
        // sign has to be reduced too: a text "%d %%" with level 73 becomes "73 %".
        CString text = LoadCommsUiText(kPolledScreenBatteryPercent);
        text.Replace("%d", CString(std::to_string(level).c_str()));
        text.Replace("%%", "%");
        if (label) {
            label->setText(kalvix::ui::ToQString(text));
            label->show();
        }
        ShowBatteryBar(level, CString());
        return;
    }
    // A state code: its text is shown on the bar.
    if (label)
        label->hide();
    // Code -2 picks text 302 and code -5 picks 305. Other negative levels, such as -1 or -6, get
    // an empty text, and the progress bar stands at 0 for all of them.
    ShowBatteryBar(level, level <= -2 && level >= -5
                              ? LoadCommsUiText(kPolledScreenBatteryCodes + static_cast<UINT>(-2 - level))
                              : CString());
}

void CPolledResetScreenDlg::ShowDurationFor(int selected, long long duration)
{
    const long long clamped = std::clamp(m_sampleInterval, m_limits.least, m_limits.most);
    if (clamped != m_sampleInterval) {
        m_sampleInterval = clamped;
        ShowSampleInterval();
    }
    ShowRunDuration(duration, selected);
}

// ---- TVEK

CResetScreenTVEK::CResetScreenTVEK(QWidget* parent, ICommsLink* comms, int modeFlag)
    : CPolledResetScreenDlg(IDD_RESET_SCREEN_TVEK, parent, comms, modeFlag, 2000, 2628)
{
}

BOOL CResetScreenTVEK::OnInitDialog()
{
    CPolledResetScreenDlg::OnInitDialog();
    ShowControl(IDC_RESET_PROBES, false);
    // The grid of probes stands where the buttons of the other screens do.
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_RESET_TVEK_GRID);
    // The logger's picture, its colours mapped to the system's, beside it:
    // the screen's own picture control, taken out of its place under the
    // battery.
    auto* picture = GetDlgItemAs<QLabel>(IDC_RESET_TVEK_PICTURE);
    if (picture == nullptr) {
        picture = new QLabel(this);
        AddControl(picture, IDC_RESET_TVEK_PICTURE);
    }
    for (QLayout* holder : findChildren<QLayout*>())
        if (const int at = holder->indexOf(picture); at >= 0) {
            // takeAt hands the layout item to the caller, so it is deleted here. That frees just
            // the item; the label lives on and can join the new row below.
            delete holder->takeAt(at);
            break;
        }
    picture->show();
    CBitmap mapped;
    if (LoadMappedBitmap(&mapped, kTvekPicture))
        picture->setPixmap(QPixmap::fromImage(mapped.Image()));
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        auto* row = new QHBoxLayout;
        row->addWidget(m_pGrid, 1);
        row->addWidget(picture, 0, Qt::AlignTop);
        box->insertLayout(1, row);
    }
    CGXGrid* grid = m_pGrid;
    grid->Initialize();
    grid->SetRowCount(kTvekRows);
    grid->SetColCount(1);
    ApplyOptionsGridFont(grid, kTvekFaceName, FALSE);
    CGlobalOptions* options = GetProgramOptions();
    const CString word = LoadCommsUiText(kPolledScreenProbeWord);
    for (int row = 1; row <= kTvekRows; ++row) {
        CString caption;
        caption.Format("%s%d", word.GetString(), row);
        // Grid rows count from 1 and probes from 0, so row 1 takes the colour of probe 0. Without
        // options the text is black.
        const COLORREF colour = options ? options->GetProbeColors()->GetProbeColour(row - 1, -1) : 0;
        // Row 1 is a plain cell and not a button, so the first probe cannot be switched off.
        // GetSelectedProbeCount and StoreProbes rest on the same rule.
        if (row == 1) {
            CGXStyle style;
            style.SetValue(caption).SetHorizontalAlignment(GX_CENTER).SetTextColor(colour);
            grid->SetStyleRange(CGXRange(1, 0), style);
        } else {
            grid->MakeCellAProbeButton(static_cast<DWORD>(row), 0, caption.GetString(), row, GX_PROBE_ON, colour);
        }
        grid->SetMaxEditLength(static_cast<DWORD>(row), 1, static_cast<DWORD>(row), 1, kTvekLabelChars);
    }
    int width = 40;
    // The widths come from a resource list. The fallbacks, 40 here and 135 for the label column,
    // are set again after a failed read, so whatever that read left in width is not used.
    if (!GetResourceListInt(0, kTvekGridWidths, &width))
        width = 40;
    grid->SetColWidth(0, width);
    if (!GetResourceListInt(1, kTvekGridWidths, &width))
        width = 135;
    grid->SetColWidth(1, width);
    grid->SetValueRange(CGXRange(0, 0), LoadCommsUiText(kTvekGridProbeHeader));
    grid->SetValueRange(CGXRange(0, 1), LoadCommsUiText(kTvekGridLabelHeader));
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr) {
            const int handled = OnGridClick(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
            if (result != nullptr)
                *result = handled;
        }
    });
    // Rows past the logger's probes are hidden and never count.
    grid->HideRows(kTvekRows - 1, kTvekRows, m_nProbes < kTvekRows);
    for (int row = 1; row <= kTvekRows; ++row)
        grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1),
                            options ? options->GetProbeLabel(row - 1) : CString());
    // Allows 24 pixels a row plus one row for the header: 8 probes give 216, and from 10 probes on
    // it stays at 264.
    grid->setMinimumHeight(24 * (std::min(m_nProbes, kTvekRows) + 1));
    // Has to follow the hiding of rows, because the probe count behind the duration skips hidden
    // ones.
    UpdateRunDuration();
    return TRUE;
}

int CResetScreenTVEK::OnGridClick(int row, int col)
{
    // Row 0 is the header and row 1 the fixed first probe, so clicks count from row 2 on, and in
    // the button column alone. Anything else returns 0.
    if (col != 0 || row < 2 || !m_pGrid || !m_pGrid->IsProbeButton(static_cast<DWORD>(row), 0))
        return 0;
    ReadIntervalEdit();
    return 1;
}

int CResetScreenTVEK::GetSelectedProbeCount() const
{
    // Starts at 1 for the first probe, which has no button: buttons on in rows 2, 3 and 5 give 4.
    // Before the grid exists all the logger's probes are counted, and at least one.
    int selected = 1;
    if (!m_pGrid)
        return std::max(1, m_nProbes);
    for (int row = 2; row <= kTvekRows; ++row) {
        GX_PROBE_STATE state = GX_PROBE_OFF;
        if (!m_pGrid->IsRowHidden(static_cast<ROWCOL>(row)) &&
            m_pGrid->GetProbeButtonState(static_cast<DWORD>(row), 0, state) && state == GX_PROBE_ON)
            ++selected;
    }
    return selected;
}

void CResetScreenTVEK::UpdateRunDuration()
{
    if (!m_pResetParameters)
        return;
    const int selected = GetSelectedProbeCount();
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, nullptr, m_attributes, selected, CMilliseconds(m_sampleInterval), 1);
    ShowDurationFor(selected, duration.GetMilliseconds());
}

void CResetScreenTVEK::OnLoggerTemperature(double celsius)
{
    // For the simulated logger the reported value is dropped and 25.0 passed on in its place.
    CResetScreenDlg::OnLoggerTemperature(m_nModeFlag == 1 ? kSimulatedTemperature : celsius);
}

void CResetScreenTVEK::StoreProbes()
{
    // Works on a copy of the stored profile, so whatever else the probes hold survives; the copy
    // is written back at the end.
    CProbeProfile profile = *m_pResetParameters->GetProbeProfile();
    CGlobalOptions* options = GetProgramOptions();
    // Takes over a cell still being edited. Without it, a probe name typed just before OK would be
    // missing from the labels read below.
    if (m_pGrid)
        m_pGrid->TransferCurrentCell(TRUE);
    for (int i = 0; i < profile.GetProbeCount(); ++i) {
        const int row = i + 1;
        GX_PROBE_STATE state = GX_PROBE_ON;
        // Probe 1 is always on, and so is any probe past the grid's ten rows, which has no button
        // to ask: with 12 probes, 11 and 12 are recorded.
        const bool on = i == 0 || !m_pGrid || row > kTvekRows ||
                        (m_pGrid->GetProbeButtonState(static_cast<DWORD>(row), 0, state) && state == GX_PROBE_ON);
        // Bit 0 goes with the single interval StoreParameters writes; the other bits are left
        // alone.
        profile.GetProbe(i)->SetIntervalMaskBit(0, on ? 1 : 0);
        if (options && m_pGrid && row <= kTvekRows)
            options->SetProbeLabel(i, m_pGrid->GetValueRowCol(static_cast<ROWCOL>(row), 1).Left(kTvekLabelChars));
    }
    // The names belong to the program options and not to the reset parameters, so they are saved
    // here on their own.
    if (options)
        options->Save();
    m_pResetParameters->SetProbeProfile(profile);
}

// ---- MemvekXL

CResetScreenMemvekXL::CResetScreenMemvekXL(QWidget* parent, ICommsLink* comms, int modeFlag)
    : CPolledResetScreenDlg(IDD_RESET_SCREEN_MEMVEK_XL, parent, comms, modeFlag, 500, 2629)
{
}

BOOL CResetScreenMemvekXL::OnInitDialog()
{
    CPolledResetScreenDlg::OnInitDialog();
    CGlobalOptions* options = GetProgramOptions();
    // The channel count the options remember wins over the profile's.
    if (m_pResetParameters && options && options->GetResetNumberOfProbes() != 0 &&
        options->GetResetNumberOfProbes() != m_nProbes) {
        const int wanted = options->GetResetNumberOfProbes();
        CProbeProfile profile = *m_pResetParameters->GetProbeProfile();
        // With 4 probes in the profile and 8 remembered, four probes with mask 1 are appended.
        // This comes before SetChannelCount below, which makes its buttons from m_nProbes.
        while (profile.GetProbeCount() < wanted) {
            CProbe probe;
            probe.SetIntervalMask(1);
            profile.AddProbe(probe);
        }
        m_pResetParameters->SetProbeProfile(profile);
        m_nProbes = wanted;
    }
    QGroupBox* channels =
        MakeMemvekXlChannelGroup(*this, [this](int id) { OnChannelRadio(id); }, [this] { OnDibSetup(); });
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(1, channels);
    SetChannelCount(m_nProbes);
    // SetChannelCount may have carried over earlier button states; the screen nevertheless opens
    // with all channels selected.
    if (m_pProbeButtons)
        for (int i = 0; i < m_pProbeButtons->GetButtonCount(); ++i)
            m_pProbeButtons->GetButton(i)->SetState(CEnhancedButton::StateNormal);
    const bool dib = options && options->GetResetDibUsed();
    // Eight channels can be either the plain set or a DIB set, so the remembered flag decides
    // there and nowhere else. Any count besides 4, 6 and 8, such as 12, selects DIB.
    const int radio = m_nProbes == 4 ? IDC_RESET_XL_FOUR
                      : m_nProbes == 6 ? IDC_RESET_XL_SIX
                      : m_nProbes == 8 && !dib ? IDC_RESET_XL_EIGHT
                                               : IDC_RESET_XL_DIB;
    Check(radio, true);
    SetControlEnabled(IDC_RESET_XL_DIB_SETUP, radio == IDC_RESET_XL_DIB);
    UpdateRunDuration();
    return TRUE;
}

void CResetScreenMemvekXL::SetChannelCount(int count)
{
    // The buttons kept keep their state; new ones start selected.
    std::vector<int> states;
    // The states are copied out before the buttons are made again. From 4 to 6 channels the first
    // four get their states back; from 8 to 4 the states of channels 5 to 8 are dropped.
    if (m_pProbeButtons)
        for (int i = 0; i < m_pProbeButtons->GetButtonCount(); ++i)
            states.push_back(m_pProbeButtons->GetButton(i)->GetState());
    // At least one button is asked for even with a count of 0, since channel 1 is fetched below
    // without a test on the count.
    MakeProbeButtons(1, kXlButtonsPerRow, std::max(1, count));
    if (!m_pProbeButtons)
        return;
    for (int i = 0; i < m_pProbeButtons->GetButtonCount(); ++i) {
        CEnhancedButton* button = m_pProbeButtons->GetButton(i);
        // Names follow the position: channel 1 is "10000" and channel 3 is "10002".
        button->setObjectName(QString::number(kXlFirstProbeId + i));
        if (i < static_cast<int>(states.size()))
            button->SetState(states[static_cast<size_t>(i)]);
    }
    // Channel 1 always records.
    m_pProbeButtons->GetButton(0)->setProperty("fixed", true);
    // Taken from the buttons really made, so that m_nProbes and the row on the screen cannot
    // differ.
    m_nProbes = m_pProbeButtons->GetButtonCount();
    UpdateRunDuration();
}

void CResetScreenMemvekXL::OnChannelRadio(int id)
{
    if (id == IDC_RESET_XL_DIB) {
        // A row of eight or more is kept with its states, so choosing DIB again after setting up
        // 12 channels leaves the 12. A smaller row grows to 8.
        if (!m_pProbeButtons || m_pProbeButtons->GetButtonCount() < 8)
            SetChannelCount(8);
        SetControlEnabled(IDC_RESET_XL_DIB_SETUP, true);
        return;
    }
    SetChannelCount(id == IDC_RESET_XL_FOUR ? 4 : id == IDC_RESET_XL_SIX ? 6 : 8);
    SetControlEnabled(IDC_RESET_XL_DIB_SETUP, false);
}

void CResetScreenMemvekXL::OnDibSetup()
{
    CMemvekXlDibDialog dib(this);
    // The set-up starts from the channels now shown, and leaving it without OK changes nothing.
    dib.SetTotal(m_pProbeButtons ? m_pProbeButtons->GetButtonCount() : 8);
    if (dib.DoModal() == IDOK)
        SetChannelCount(dib.GetTotal());
}

void CResetScreenMemvekXL::UpdateRunDuration()
{
    if (!m_pResetParameters || !m_pProbeButtons)
        return;
    const int selected = CountSelectedButtons(*m_pProbeButtons);
    CMilliseconds duration;
    // The channel count comes from the buttons and not from m_attributes, as it can be changed on
    // this screen before anything is stored.
    GetMaximumRecordingDuration(duration, nullptr, 7, m_pProbeButtons->GetButtonCount(), 0, 3, selected,
                                CMilliseconds(m_sampleInterval), 1);
    ShowDurationFor(selected, duration.GetMilliseconds());
}

void CResetScreenMemvekXL::StoreProbes()
{
    // The profile is built from nothing, one probe for each button, so no other data of the former
    // probes is carried over. Six buttons with the third off give the masks 1, 1, 0, 1, 1, 1.
    CProbeProfile profile;
    const int buttons = m_pProbeButtons ? m_pProbeButtons->GetButtonCount() : m_nProbes;
    for (int i = 0; i < buttons; ++i) {
        CProbe probe;
        // Channel 1 is stored as recording whatever its button says, and without buttons all
        // channels are.
        const bool selected =
            !m_pProbeButtons || i == 0 || m_pProbeButtons->GetButton(i)->GetState() == CEnhancedButton::StateNormal;
        probe.SetIntervalMask(selected ? 1 : 0);
        profile.AddProbe(probe);
    }
    m_pResetParameters->SetProbeProfile(profile);
    if (CGlobalOptions* options = GetProgramOptions()) {
        // OnInitDialog reads both values at the next opening: the count sets the number of
        // buttons, and the flag tells a DIB set of eight from the plain one.
        options->SetResetNumberOfProbes(buttons);
        options->SetResetDibUsed(IsChecked(IDC_RESET_XL_DIB) ? 1 : 0);
    }
}
