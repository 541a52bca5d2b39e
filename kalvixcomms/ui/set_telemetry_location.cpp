// The Set Telemetry Location dialog.
#include "kalvixcomms/ui/set_telemetry_location.h"

#include "kalvix/logger/rax21.h"
#include "kalvixcomms/radio_tools.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace kalvixcomms {

namespace {

// Builds a dialog that shows the frequency plan of a caller's CRax21 record and writes the
// confirmed plan back into it. OnInitDialog fills the one-entry list and puts the India
// frequencies into the record, then calls OnSelChangeLocation, which shows the frequency fields
// only if IsCustomRax21Band accepts the selected code. ExchangeFrequencies carries the two numbers
// between record and edits in both directions. OnOK saves through it before it sets the channel
// and the channel count.
enum ELocationControl {
    kWarningIcon = 4735,
    kLocationList = 1773,
    kInstruction = 4737,
    kBaseLabel = 4740,
    kOffsetLabel = 4741,
    kBaseUnit = 4742,
    kOffsetUnit = 4743,
    kBaseEdit = 5457,
    kOffsetEdit = 5458,
};

}  // namespace

CSetTelemetryLocation::CSetTelemetryLocation(QWidget* parent, CRax21* module, int receiver,
                                             const CString& decimalSeparator)
    : CDialog(kTemplateId, parent), m_module(module), m_receiver(receiver), m_separator(decimalSeparator)
{
    setWindowTitle(QStringLiteral("Set Telemetry Location"));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    layout->addWidget(AddControl(icon, kWarningIcon), 0, 0, Qt::AlignTop);
    auto* warning = new QLabel(QStringLiteral(
        "Warning: This operation may cause your telemetry hardware to malfunction. You should only change the "
        "location of your hardware if you have been instructed to do so by Vantrel."), this);
    warning->setWordWrap(true);
    layout->addWidget(warning, 0, 1, 1, 2);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Select the Transmitter location to set and click on OK."),
                                            this), kInstruction), 1, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Location:"), this), 2, 0);
    auto* list = new QComboBox(this);
    layout->addWidget(AddControl(list, kLocationList), 2, 1, 1, 2);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Base Frequency:"), this), kBaseLabel), 3, 0);
    layout->addWidget(AddControl(new QLineEdit(this), kBaseEdit), 3, 1);
    layout->addWidget(AddControl(new QLabel(this), kBaseUnit), 3, 2);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Frequency Offset:"), this), kOffsetLabel), 4, 0);
    layout->addWidget(AddControl(new QLineEdit(this), kOffsetEdit), 4, 1);
    layout->addWidget(AddControl(new QLabel(this), kOffsetUnit), 4, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 5, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    // Connected while the list is still empty, so OnInitDialog has to block the list's signals
    // while it fills it.
    connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { OnSelChangeLocation(); });
}

BOOL CSetTelemetryLocation::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_module == nullptr)
        return FALSE;
    if (m_receiver)
        SetDlgItemText(kInstruction, "Select the Receiver location to set and click on OK.");
    auto* list = GetDlgItemAs<QComboBox>(kLocationList);
    {
        // Adding the first item to an empty combo box selects it and emits currentIndexChanged.
        // Unblocked, that would show the record's old frequencies before the plan's are stored
        // below.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItem(QStringLiteral("India"), location::kIndiaCode);
        list->setCurrentIndex(0);
    }
    // Must precede OnSelChangeLocation, which copies both values into the edits.
    m_module->m_dBaseFrequency = location::kIndiaBaseMHz;
    m_module->m_dChannelSpacing = location::kIndiaOffsetMHz;
    EnableDlgItem(kBaseEdit, FALSE);
    EnableDlgItem(kOffsetEdit, FALSE);
    OnSelChangeLocation();
    list->setFocus();
    SetDlgItemText(kBaseUnit, "MHz");
    SetDlgItemText(kOffsetUnit, "KHz");
    // By the MFC convention FALSE says that the focus was already set here.
    return FALSE;
}

void CSetTelemetryLocation::OnSelChangeLocation()
{
    auto* list = GetDlgItemAs<QComboBox>(kLocationList);
    // An empty list has index -1, which hides the frequency fields.
    const bool ownPlan = list != nullptr && list->currentIndex() >= 0 &&
                         IsCustomRax21Band(list->currentData().toInt());
    if (ownPlan)
        ExchangeFrequencies(false);
    for (const int id : {kBaseLabel, kBaseEdit, kOffsetLabel, kBaseUnit, kOffsetEdit, kOffsetUnit})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(ownPlan);
}

bool CSetTelemetryLocation::ExchangeFrequencies(bool save)
{
    if (m_module == nullptr)
        return true;
    if (!save) {
        SetDlgItemText(kBaseEdit, location::FormatNumber(m_module->m_dBaseFrequency, 4, m_separator));
        // The record keeps MHz and the edit shows KHz: 0.075 becomes 75.0, written "75,0" with a
        // comma separator.
        SetDlgItemText(kOffsetEdit, location::FormatNumber(m_module->m_dChannelSpacing * 1000.0, 1, m_separator));
        return true;
    }
    double base = 0;
    double offset = 0;
    CString message;
    int focus = 0;
    // Both numbers are read into locals first, so a rejected entry leaves the record as it was.
    // The offset comes back in MHz, ready to store.
    if (!location::ReadFrequencies(GetDlgItemText(kBaseEdit), GetDlgItemText(kOffsetEdit), m_separator, &base,
                                   &offset, &message, &focus)) {
        AfxMessageBox(message);
        GotoDlgCtrl(GetDlgItem(focus));
        return false;
    }
    m_module->m_dBaseFrequency = base;
    m_module->m_dChannelSpacing = offset;
    return true;
}

void CSetTelemetryLocation::OnOK()
{
    auto* list = GetDlgItemAs<QComboBox>(kLocationList);
    // Without a record or a selection OK does nothing and the dialog stays open.
    if (m_module == nullptr || list == nullptr || list->currentIndex() < 0)
        return;
    // A rejected frequency also keeps the dialog open, with channel and count still unchanged.
    if (IsCustomRax21Band(list->currentData().toInt()) && !ExchangeFrequencies(true))
        return;
    m_module->m_nChannel = location::kOwnPlanLocation;
    m_module->SetChannelCount(10);
    EndDialog(IDOK);
}

}  // namespace kalvixcomms
