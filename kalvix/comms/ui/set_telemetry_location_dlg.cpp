/*
 * Builds the dialog's controls in code, lists the location codes and carries the chosen one into
 * the module. OnInitDialog fills the list and picks the item that matches the module's channel;
 * after that a change of selection runs OnSelectionChanged, which shows or hides the programmable
 * group's fields and reloads them from the module. OnOK runs DoDataExchange for that group through
 * UpdateData and then copies the results, so a refused or cancelled dialog leaves the module as it
 * was. The module holds its frequencies in MHz, while the offset is edited in kHz.
 */
#include "kalvix/comms/ui/set_telemetry_location_dlg.h"

#include "kalvix/comms/telemetry/radio_frequency_choice.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/logger/rax21.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace set_telemetry_location_dlg {
namespace {

constexpr UINT kReceiversPromptString = 1770;
constexpr UINT kUnsetLocationMessage = 1778;
constexpr UINT kFrequencyUnitString = 33154;
constexpr UINT kOffsetUnitString = 33170;
constexpr unsigned char kProgrammableBandBit = 8;

QString LocationQString(const CString& text)
{
    return QString::fromLocal8Bit(text.GetString());
}

// The group code of a channel: its group of ten below 30, 20 for the
// programmable group, anything above it and a channel not set.
int LocationCodeOfChannel(int channel)
{
    // Integer division gives the group: 17 becomes 1 and 29 becomes 2, while 30, 35 and 255 become
    // 20.
    return channel >= 0 && channel < 30 ? channel / 10 : CSetTelemetryLocation::kUnsetCode;
}

} // namespace
} // namespace set_telemetry_location_dlg

CSetTelemetryLocation::CSetTelemetryLocation(QWidget* parent, CRax21* module, bool receivers, bool programmableAllowed)
    : CDialog(IDD_SET_TELEMETRY_LOCATION, parent), m_pModule(module), m_bReceivers(receivers),
      m_bProgrammableAllowed(programmableAllowed)
{
}

CSetTelemetryLocation::~CSetTelemetryLocation() = default;

// Without a module the controls are laid out but the list stays empty and unconnected, so
// GetSelectedCode gives -1 and OnOK does nothing.
BOOL CSetTelemetryLocation::OnInitDialog()
{
    using namespace set_telemetry_location_dlg;
    setWindowTitle(QStringLiteral("Radio Location"));
    // The dialog is the parent of the layout and the widgets, so Qt deletes them with it.
    auto* layout = new QGridLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Location:"), this);
    AddControl(prompt, IDC_LOCATION_PROMPT);
    auto* list = new QComboBox(this);
    AddControl(list, IDC_LOCATION_LIST);
    layout->addWidget(prompt, 0, 0);
    layout->addWidget(list, 0, 1, 1, 2);
    const struct {
        UINT id;
        int row;
        int column;
        const char* text;
    } labels[] = {{IDC_LOCATION_BASE_LABEL, 1, 0, "Base frequency:"},
                  {IDC_LOCATION_BASE_UNIT, 1, 2, ""},
                  {IDC_LOCATION_OFFSET_LABEL, 2, 0, "Frequency offset:"},
                  {IDC_LOCATION_OFFSET_UNIT, 2, 2, ""}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), this);
        AddControl(label, static_cast<int>(l.id));
        layout->addWidget(label, l.row, l.column);
    }
    auto* base = new QLineEdit(this);
    AddControl(base, IDC_LOCATION_BASE);
    layout->addWidget(base, 1, 1);
    auto* offset = new QLineEdit(this);
    AddControl(offset, IDC_LOCATION_OFFSET);
    layout->addWidget(offset, 2, 1);
    auto* narrow = new QCheckBox(QStringLiteral("Narrow band"), this);
    AddControl(narrow, IDC_LOCATION_NARROW_BAND);
    layout->addWidget(narrow, 3, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    AddControl(ok, IDOK);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(cancel, IDCANCEL);
    layout->addWidget(ok, 4, 1);
    layout->addWidget(cancel, 4, 2);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    if (m_pModule == nullptr)
        return TRUE;
    if (m_bReceivers)
        SetDlgItemText(IDC_LOCATION_PROMPT, LoadCommsUiText(kReceiversPromptString));
    const struct {
        int code;
        UINT text;
    } items[] = {{0, 1771}, {1, 1772}, {2, 1773}, {kProgrammableCode, 1775}, {kUnsetCode, 1774}};
    for (const auto& item : items) {
        const CString text = LoadCommsUiText(item.text);
        // The programmable item depends on m_bProgrammableAllowed alone and is added even with an
        // empty text; the others, the unset item included, are left out when their text is empty.
        if (item.code == kProgrammableCode ? !m_bProgrammableAllowed : text.IsEmpty())
            continue;
        list->addItem(LocationQString(text), item.code);
    }
    const int channel = m_pModule->m_nChannel;
    const bool programmable = channel >= 30 && channel < 40;
    // The best match is tried first: channel 35 selects the programmable item, or the unset one
    // when that group is not offered, since LocationCodeOfChannel(35) is 20. If the unset item was
    // left out too, the first item is taken, or none from an empty list.
    if (!(programmable && SelectCode(kProgrammableCode)) && !SelectCode(LocationCodeOfChannel(channel))
        && !SelectCode(kUnsetCode))
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    list->setFocus();
    SetDlgItemText(IDC_LOCATION_BASE_UNIT, LoadCommsUiText(kFrequencyUnitString));
    CString offsetUnit = LoadCommsUiText(kOffsetUnitString);
    SetDlgItemText(IDC_LOCATION_OFFSET_UNIT, offsetUnit.IsEmpty() ? CString("KHz") : offsetUnit);
    // Connected after the list is filled and selected, so that adding the first item does not run
    // the handler; the call below then runs it once for the initial selection.
    connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) { OnSelectionChanged(); });
    OnSelectionChanged();
    return TRUE;
}

// The -1 for no selection lies outside the item codes, so OnOK can test for a negative value.
int CSetTelemetryLocation::GetSelectedCode() const
{
    const auto* list = GetDlgItemAs<QComboBox>(IDC_LOCATION_LIST);
    return list->currentIndex() >= 0 ? list->currentData().toInt() : -1;
}

bool CSetTelemetryLocation::SelectCode(int code)
{
    auto* list = GetDlgItemAs<QComboBox>(IDC_LOCATION_LIST);
    const int index = list->findData(code);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

bool CSetTelemetryLocation::IsProgrammableSelected() const
{
    return m_bProgrammableAllowed && GetSelectedCode() == kProgrammableCode;
}

void CSetTelemetryLocation::OnSelectionChanged()
{
    const bool shown = IsProgrammableSelected();
    for (const UINT id : {IDC_LOCATION_BASE_LABEL, IDC_LOCATION_BASE, IDC_LOCATION_OFFSET_LABEL, IDC_LOCATION_BASE_UNIT,
                          IDC_LOCATION_OFFSET, IDC_LOCATION_OFFSET_UNIT, IDC_LOCATION_NARROW_BAND})
        GetDlgItem(static_cast<int>(id))->setVisible(shown);
    if (m_pModule == nullptr)
        return;
    // Reloaded at each change, so values typed but not confirmed are lost when the user switches
    // to another group and back. The spacing goes from MHz to kHz: 0.075 shows as 75.
    m_dBaseMegahertz = m_pModule->m_dBaseFrequency;
    m_dOffsetKilohertz = m_pModule->m_dChannelSpacing * 1000.0;
    m_nNarrowBand = (m_pModule->m_nBandMask & set_telemetry_location_dlg::kProgrammableBandBit) != 0 ? 1 : 0;
    if (shown)
        UpdateData(FALSE);
}

// Serves both directions of UpdateData. For the other groups it returns at once, so hidden fields
// are neither filled nor validated.
void CSetTelemetryLocation::DoDataExchange(CDataExchange* pDX)
{
    using namespace set_telemetry_location_dlg;
    if (!IsProgrammableSelected())
        return;
    CUnitsExchange::DDX_Double(pDX, IDC_LOCATION_BASE, m_dBaseMegahertz, 4);
    if (pDX->m_bSaveAndValidate)
        CUnitsExchange::DDV_Double(pDX, m_dBaseMegahertz, kLowestLocationBaseMhz, kHighestLocationBaseMhz, true, 4);
    CUnitsExchange::DDX_Double(pDX, IDC_LOCATION_OFFSET, m_dOffsetKilohertz, 1);
    // The base has to be exchanged before this, as the offset's upper limit is computed from the
    // base just entered.
    if (pDX->m_bSaveAndValidate)
        CUnitsExchange::DDV_Double(pDX, m_dOffsetKilohertz, 1.0, MaxLocationOffsetKhz(m_dBaseMegahertz), true, 1);
    DDX_Check(pDX, IDC_LOCATION_NARROW_BAND, m_nNarrowBand);
}

void CSetTelemetryLocation::OnOK()
{
    using namespace set_telemetry_location_dlg;
    const int code = GetSelectedCode();
    if (code < 0 || m_pModule == nullptr)
        return;
    // The unset item can show that a channel has no group, but it cannot be confirmed: the message
    // comes up and the dialog stays open.
    if (code == kUnsetCode) {
        AfxMessageBox(LoadCommsUiText(kUnsetLocationMessage), MB_OK);
        return;
    }
    if (code == kProgrammableCode) {
        // A failed validation returns here, before the module is touched.
        if (!UpdateData(TRUE))
            return;
        m_pModule->m_dBaseFrequency = m_dBaseMegahertz;
        m_pModule->m_dChannelSpacing = m_dOffsetKilohertz / 1000.0;
        // Just this one bit is set or cleared; the other bits of the mask keep their values.
        if (m_nNarrowBand)
            m_pModule->m_nBandMask |= kProgrammableBandBit;
        else
            m_pModule->m_nBandMask &= static_cast<unsigned char>(~kProgrammableBandBit);
    }
    // Codes 0 to 3 are the ones that reach this line, so the product is at most 30. The channel
    // becomes the first of its group: a module opened on 17 and confirmed without a change ends on
    // 10. For codes 0 to 2 the base, spacing and band mask stay as they were.
    m_pModule->m_nChannel = static_cast<unsigned char>(code * 10);
    EndDialog(IDOK);
}
