/*
 * Lets a user choose a module's interleave count and one of the frequencies the module lists, and
 * writes both back on OK. m_nIndex, a position in m_frequencies, ties the parts together: stepping
 * moves it, typed text is matched to it, ShowIndex prints it and OnOK turns it into a channel
 * number. OnInitDialog loads working values from the module and DoDataExchange checks them. The
 * module's own fields are written in OnOK alone, after that check has passed.
 */
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"

#include "kalvix/comms/ui/comms_dialog_parts.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace advanced_telemetry_dlg {
namespace {

constexpr UINT kFrequencyUnitText = 33154;
constexpr UINT kWantedFrequencyString = 5463;
constexpr UINT kNoWantedFrequencyString = 914;
constexpr UINT kFollowQuestionString = 5465;
constexpr UINT kFrequencyNotInGroupString = 39877;

// A copy of the module whose current channel is its wanted one, for the
// questions the module answers of its current channel.
CRax21 WantedAsCurrent(const CRax21& module)
{
    // Working on a copy leaves the real module as it is. The channel, base frequency, spacing,
    // band mask and channel count must move together, or the answers would mix the current set
    // with the wanted one.
    CRax21 wanted(module);
    wanted.m_nChannel = module.m_nSecondChannel;
    wanted.m_dBaseFrequency = module.m_dSecondBaseFrequency;
    wanted.m_dChannelSpacing = module.m_dSecondChannelSpacing;
    wanted.m_nBandMask = module.m_nSecondBandMask;
    wanted.SetChannelCount(module.m_nSecondChannelCount);
    return wanted;
}

} // namespace
} // namespace advanced_telemetry_dlg

CAdvancedTelemetryDlg::CAdvancedTelemetryDlg(QWidget* parent, CRax21* module, const CUnitsFormatter* units,
                                             const CGlobalOptions* options)
    : CDialog(IDD_ADVANCED_TELEMETRY, parent), m_pModule(module), m_pUnits(units), m_pOptions(options)
{
    // The application's services fill in just what the caller passed as null, so explicit
    // arguments win. Either pointer may still be null afterwards, which the methods below test
    // for.
    if (IAppServices* services = GetAppServices()) {
        if (m_pUnits == nullptr)
            m_pUnits = services->GetUnitsFormatter();
        if (m_pOptions == nullptr)
            m_pOptions = services->GetGlobalOptions();
    }
}

BOOL CAdvancedTelemetryDlg::OnInitDialog()
{
    using namespace advanced_telemetry_dlg;
    CDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Advanced Telemetry Settings"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("&Interleaves:"), this), 0, 0);
    auto* interleaves = new QLineEdit(this);
    AddControl(interleaves, kInterleaveEdit);
    layout->addWidget(interleaves, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("&Frequency:"), this), 1, 0);
    auto* row = new QHBoxLayout;
    auto* frequency = new QLineEdit(this);
    AddControl(frequency, kFrequencyEdit);
    row->addWidget(frequency);
    row->addWidget(MakeStepSpin(this, kSpin, [this](int direction) { Step(direction); }));
    auto* unit = new QLabel(this);
    AddControl(unit, kUnitText);
    row->addWidget(unit);
    layout->addLayout(row, 1, 1);
    auto* wanted = new QLabel(this);
    AddControl(wanted, kWantedText);
    layout->addWidget(wanted, 2, 0, 1, 2);
    layout->addLayout(MakeDialogButtonRow(this, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kHelpId, "Help"}}), 3, 0, 1, 2);
    connect(frequency, &QLineEdit::editingFinished, this, [this] { OnFrequencyEditLeft(); });

    // The controls exist by now but stay unfilled. The frequency list is not loaded either, so
    // stepping and leaving the frequency box do nothing.
    if (m_pUnits == nullptr || m_pOptions == nullptr)
        return TRUE;
    // Must be set before UpdateData below, since DoDataExchange uses it as the upper limit.
    m_nMaxInterleaves = m_pOptions->GetMaxNumberOfInterleaves();
    if (m_pModule != nullptr) {
        // Has to be settled before ShowIndex runs, because the frequency box is formatted with it.
        if (m_pModule->HasFractionalSpacing())
            m_nListDecimals = 4;
        m_frequencies = m_pModule->GetChannelFrequencies();
        m_nInterleaves = m_pModule->m_nInterleaveCount;
        SetDlgItemText(kUnitText, LoadCommsUiText(kFrequencyUnitText));
        double wantedMegahertz = 0;
        if (m_pModule->GetSecondChannelFrequency(&wantedMegahertz)) {
            if (WantedAsCurrent(*m_pModule).HasFractionalSpacing())
                m_nWantedDecimals = 4;
            SetDlgItemText(kWantedText,
                           FormatCommsUiText(kWantedFrequencyString,
                                             CString(m_pUnits->FormatFrequency(wantedMegahertz, true, m_nWantedDecimals)
                                                         .c_str())));
        } else {
            SetDlgItemText(kWantedText, LoadCommsUiText(kNoWantedFrequencyString));
        }
        const int channel = m_pModule->m_nChannel;
        // The position inside the channel's group, which OnOK later adds back to the group's first
        // channel. Channels of 40 and above, as when none is set, start at the first frequency.
        m_nIndex = channel < 40 ? GetRax21ChannelInBand(static_cast<unsigned char>(channel)) : 0;
    }
    UpdateData(FALSE);
    if (IsWantedTextRed())
        wanted->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    interleaves->setFocus();
    if (m_nIndex >= 0 && static_cast<size_t>(m_nIndex) < m_frequencies.size())
        ShowIndex();
    return TRUE;
}

void CAdvancedTelemetryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kInterleaveEdit, m_nInterleaves);
    // Follows its DDX_Text directly, so that a failed check refers to the interleave box.
    DDV_MinMaxInt(pDX, m_nInterleaves, 1, m_nMaxInterleaves);
    // The frequency written is the one the box shows: a typed one the
    // group does not have is refused with the group's frequencies.
    if (pDX->m_bSaveAndValidate && m_pUnits != nullptr && !m_frequencies.empty()) {
        // Names the frequency box as the control in question, so that a failure below returns the
        // user to it.
        pDX->PrepareEditCtrl(kFrequencyEdit);
        const int found = FindTypedFrequency();
        if (found < 0) {
            CString message = LoadCommsUiText(advanced_telemetry_dlg::kFrequencyNotInGroupString);
            // The first and last list entries fill the two placeholders, in the same decimals as
            // the frequency box.
            message.Replace("%1", CString(m_pUnits->FormatFrequency(m_frequencies.front(), true, m_nListDecimals).c_str()));
            message.Replace("%2", CString(m_pUnits->FormatFrequency(m_frequencies.back(), true, m_nListDecimals).c_str()));
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            // In MFC Fail leaves by an exception, so the -1 is not stored in m_nIndex and
            // UpdateData returns false to OnOK.
            pDX->Fail();
        }
        m_nIndex = found;
    }
}

// True when both channels are set, lie in different groups and the module does not report the same
// frequency plan for them. A channel that is not set gives no warning colour.
bool CAdvancedTelemetryDlg::IsWantedTextRed() const
{
    if (m_pModule == nullptr)
        return false;
    const unsigned char current = m_pModule->m_nChannel;
    const unsigned char wanted = m_pModule->m_nSecondChannel;
    if (current == CRax21::kChannelNotSet || wanted == CRax21::kChannelNotSet)
        return false;
    return CRax21::GetGroupOfChannel(current) != CRax21::GetGroupOfChannel(wanted) && !m_pModule->HasSameFrequencyPlan();
}

void CAdvancedTelemetryDlg::ShowIndex()
{
    if (m_pUnits != nullptr && m_nIndex >= 0 && static_cast<size_t>(m_nIndex) < m_frequencies.size())
        SetDlgItemText(kFrequencyEdit,
                       CString(m_pUnits->FormatFrequency(m_frequencies[static_cast<size_t>(m_nIndex)], true,
                                                         m_nListDecimals)
                                   .c_str()));
}

// Stops at either end instead of wrapping: with ten frequencies, a step up from index 9 stays at
// 9. The box is rewritten even then, which replaces typed text not yet taken over.
void CAdvancedTelemetryDlg::Step(int direction)
{
    if (m_frequencies.empty())
        return;
    if (direction < 0)
        m_nIndex = std::max(m_nIndex - 1, 0);
    else if (direction > 0)
        m_nIndex = std::min(m_nIndex + 1, static_cast<int>(m_frequencies.size()) - 1);
    ShowIndex();
}

int CAdvancedTelemetryDlg::FindTypedFrequency() const
{
    double value = 0;
    if (m_pUnits == nullptr || !m_pUnits->ParseDouble(std::string(GetDlgItemText(kFrequencyEdit).GetString()), value))
        return -1;
    // Compared with a small tolerance, because a parsed decimal and a computed frequency can
    // differ in their last bits.
    for (size_t i = 0; i < m_frequencies.size(); ++i)
        if (std::fabs(m_frequencies[i] - value) < 1e-9)
            return static_cast<int>(i);
    return -1;
}

void CAdvancedTelemetryDlg::OnFrequencyEditLeft()
{
    if (m_pUnits == nullptr || m_frequencies.empty())
        return;
    // A frequency the group does not have leaves the one chosen shown.
    if (const int found = FindTypedFrequency(); found >= 0)
        m_nIndex = found;
    // Also runs after a match, so that the text as typed takes on the list's format.
    ShowIndex();
}

void CAdvancedTelemetryDlg::OnOK()
{
    using namespace advanced_telemetry_dlg;
    // Runs DoDataExchange, which sets m_nIndex from the text in the box; the channel below must
    // not be worked out before it.
    if (!UpdateData(TRUE))
        return;
    if (m_pModule != nullptr && !m_frequencies.empty()) {
        const int channel = m_pModule->m_nChannel < 40 ? m_pModule->m_nChannel : 0;
        // Replaces the last decimal digit and so stays in the group of ten: channel 23 with index
        // 5 gives 23 - 3 + 5 = 25. A channel that was not set counts as 0, so index 5 gives 5.
        m_pModule->m_nChannel = static_cast<unsigned char>(channel - channel % 10 + m_nIndex);
        const unsigned char current = m_pModule->m_nChannel;
        const unsigned char wanted = m_pModule->m_nSecondChannel;
        bool follow = false;
        // The question concerns the channel just written, hence the reads after the assignment. It
        // is considered when the mode's lowest bit is set and both channels are below 40 and in
        // one group.
        if ((m_pModule->m_nMode & 1) != 0 && current < 40 && wanted < 40 &&
            CRax21::GetGroupOfChannel(current) == CRax21::GetGroupOfChannel(wanted)) {
            bool differ = current != wanted;
            // Two equal custom channel numbers can still mean different frequencies, because base
            // and spacing are stored separately for the current and the wanted channel.
            if (!differ && IsRax21CustomChannel(current))
                differ = std::fabs(m_pModule->m_dBaseFrequency - m_pModule->m_dSecondBaseFrequency) > 1e-9 ||
                         std::fabs(m_pModule->m_dChannelSpacing - m_pModule->m_dSecondChannelSpacing) > 1e-9;
            if (differ)
                follow = AfxMessageBox(LoadCommsUiText(kFollowQuestionString), MB_YESNO | MB_ICONQUESTION) == IDYES;
        }
        // Called whether or not the question was asked, so a follow setting from earlier is
        // cleared unless the user says yes now.
        m_pModule->SetFollow(follow ? 1 : 0);
        // The range check in DoDataExchange has passed; the value fits the byte as long as the
        // options' maximum is 255 or less.
        m_pModule->m_nInterleaveCount = static_cast<unsigned char>(m_nInterleaves);
    }
    EndDialog(IDOK);
}
