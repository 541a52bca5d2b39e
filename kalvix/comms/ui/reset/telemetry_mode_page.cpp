/*
 * Lets the user choose how a logger sends its readings while recording, and writes that choice
 * into the logger's sample profile. OnInitDialog creates the controls once; OnActivatePage then
 * fits them to the current logger each time the page is entered going forward. IsPageComplete
 * turns the checked button into a sampling mode (0 none, 1 live over cable, 2 radio, 3 live over
 * Bluetooth), stores it and keeps it in m_nMode. GetNextChoice works from that member, so it
 * reflects the choice only after IsPageComplete has accepted it.
 */
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QLayout>
#include <QPushButton>

namespace {

constexpr UINT kTelemetryPageTitle = 2462;
constexpr UINT kTelemetryLiveText = 296;
constexpr UINT kTelemetryBluetoothText = 1966;
constexpr UINT kTelemetryNoneText = 41060;
constexpr UINT kTelemetryRadioText = 41061;
constexpr UINT kTelemetryLiveOnlyMessage = 2005;
constexpr UINT kTelemetryRadioSettingsText = 42120;
constexpr UINT kTelemetryBluetoothLiveText = 1967;
constexpr UINT kTelemetryBluetoothPicture = 3446;
constexpr int kTelemetryBluetoothTransport = 1;

// The fallback is used when the text resource yields an empty string, so the note under a choice
// is not left blank.
CString TelemetryText(UINT id, const char* fallback)
{
    CString text = LoadWizardString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// An id without a control on the page is passed over silently.
void ShowTelemetryControl(const CDialog& page, int id, bool show)
{
    if (QWidget* control = page.GetDlgItem(id))
        control->setVisible(show);
}

bool TelemetryTypeIn(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

} // namespace

bool IsRadioTelemetryType(int loggerType, bool nivo12Radio)
{
    // Type 22 is decided by the option alone, which is why it is absent from the list below.
    if (loggerType == 22)
        return nivo12Radio;
    return TelemetryTypeIn(loggerType, {8, 9, 12, 10, 15, 16, 23, 25, 26});
}

int TelemetryPageNextChoice(int wizardKind, int loggerType, int mode, int* telemetryOut)
{
    // Outside wizard kind 3, or for a type IsBluetoothLoggerType rejects, the chosen mode plays no
    // part: types 11, 18, 19 and 24 give 1, the others 0.
    if (wizardKind != 3 || !IsBluetoothLoggerType(loggerType))
        return TelemetryTypeIn(loggerType, {11, 18, 19, 24}) ? 1 : 0;
    // From here on the choice depends on the mode: radio or no telemetry gives 2, and
    // *telemetryOut is left as it was, not cleared.
    if (!IsTelemetryType1Or3(mode))
        return 2;
    // The caller may pass null when it has no use for the flag.
    if (telemetryOut != nullptr)
        *telemetryOut = 1;
    return loggerType == 24 ? 1 : 0;
}

// For example, mode 2 with the radio button disabled and the live one enabled selects
// IDC_TELEMETRY_LIVE; mode 0 selects IDC_TELEMETRY_NONE whatever is enabled.
int TelemetryPageModeButton(int samplingMode, bool liveEnabled, bool radioEnabled)
{
    if (IsTelemetryType1Or3(samplingMode))
        return liveEnabled ? IDC_TELEMETRY_LIVE : radioEnabled ? IDC_TELEMETRY_RADIO : IDC_TELEMETRY_NONE;
    if (samplingMode == 2)
        return radioEnabled ? IDC_TELEMETRY_RADIO : liveEnabled ? IDC_TELEMETRY_LIVE : IDC_TELEMETRY_NONE;
    return IDC_TELEMETRY_NONE;
}

CWizardSelectTelemetryDlg::CWizardSelectTelemetryDlg(CWizard* wizard, int wizardKind, ICommsLink* comms)
    : CLoggerSetupPage(IDD_SELECT_TELEMETRY, wizard, -1, comms), m_nWizardKind(wizardKind)
{
}

CWizardSelectTelemetryDlg::~CWizardSelectTelemetryDlg() = default;

BOOL CWizardSelectTelemetryDlg::OnInitDialog()
{
    // The base call comes first; the controls below are appended to the page's layout, which is
    // used without a null test. The order of the calls is the order on the page.
    CLoggerSetupPage::OnInitDialog();
    // A text of the page under the choice it explains.
    const auto note = [this](int id, const CString& text) {
        auto* label = new QLabel(kalvix::ui::ToQString(text), this);
        label->setWordWrap(true);
        label->setContentsMargins(20, 0, 0, 4);
        AddControl(label, id);
        layout()->addWidget(label);
        return label;
    };
    AddRadio(IDC_TELEMETRY_NONE, kalvix::ui::ToQString(LoadWizardString(kTelemetryNoneText)));
    // Live readings, with the Bluetooth picture at their right when the
    // logger is reached over Bluetooth.
    auto* liveRow = new QHBoxLayout;
    // The button's parent is the page, not the row, which is just a layout. Qt makes radio buttons
    // exclusive by parent, so sharing a row with the picture does not take it out of the page's
    // group.
    auto* live = new QRadioButton(kalvix::ui::ToQString(LoadWizardString(kTelemetryLiveText)), this);
    AddControl(live, IDC_TELEMETRY_LIVE);
    liveRow->addWidget(live);
    auto* picture = new QLabel(this);
    AddControl(picture, IDC_TELEMETRY_BLUETOOTH_PICTURE);
    liveRow->addWidget(picture);
    liveRow->addStretch();
    // QLayout itself offers no addLayout, hence the cast; it holds only while the page's layout is
    // a box layout.
    static_cast<QBoxLayout*>(layout())->addLayout(liveRow);
    // The member owns the bitmap and keeps it alive as long as the page. The label stays hidden
    // until OnActivatePage finds a logger on Bluetooth.
    m_pBluetoothPicture = SetDlgItemBitmap(this, IDC_TELEMETRY_BLUETOOTH_PICTURE, kTelemetryBluetoothPicture, TRUE);
    picture->hide();
    // Kept in a member because OnActivatePage replaces the note for a Bluetooth logger and needs
    // this wording again for one on a cable.
    m_strLiveText = "The logger sends its readings over the connection while it records: the run is drawn as it "
                    "comes in.";
    note(IDC_TELEMETRY_LIVE_TEXT, m_strLiveText);
    AddRadio(IDC_TELEMETRY_RADIO, kalvix::ui::ToQString(LoadWizardString(kTelemetryRadioText)));
    note(IDC_TELEMETRY_RADIO_TEXT,
                     "The logger's radio module sends its readings to the radio receivers while it records.");
    auto* settings = new QPushButton(kalvix::ui::ToQString(LoadWizardString(kTelemetryRadioSettingsText)), this);
    AddControl(settings, IDC_TELEMETRY_RADIO_SETTINGS);
    layout()->addWidget(settings);
    settings->hide();
    connect(settings, &QPushButton::clicked, this, [this] { OnRadioSettings(); });
    for (int id : {IDC_TELEMETRY_NONE, IDC_TELEMETRY_LIVE, IDC_TELEMETRY_RADIO})
        if (auto* radio = GetDlgItemAs<QAbstractButton>(id))
            connect(radio, &QAbstractButton::toggled, this, [this] { EnableRadioSettings(); });
    // Several loggers for one run: what this page chooses holds for all.
    note(IDC_TELEMETRY_SERIES_TEXT, "Several loggers record this run.")->hide();
    note(IDC_TELEMETRY_SERIES_NOTE,
                     "The way chosen here for the first logger is used for every further logger of the run.")
        ->hide();
    Check(IDC_TELEMETRY_NONE);
    return TRUE;
}

CString CWizardSelectTelemetryDlg::GetPageTitle()
{
    return LoadWizardString(kTelemetryPageTitle);
}

int CWizardSelectTelemetryDlg::OnHelp()
{
    return ShowWizardPageHelp(static_cast<UINT>(m_nPageId));
}

void CWizardSelectTelemetryDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // Coming back to the page leaves the controls as the user set them; they are worked out afresh
    // only on the way forward.
    if (!activate || !forward)
        return;
    CLogger* logger = Logger();
    // Without a logger the page behaves as for a cable, with logger type 0.
    m_bBluetooth = logger != nullptr && logger->GetTransportType() == kTelemetryBluetoothTransport ? 1 : 0;
    m_nLoggerType = logger != nullptr ? logger->GetCapabilities()->GetAttributes()->GetLoggerType() : 0;
    auto* live = GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_LIVE);
    auto* radio = GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_RADIO);
    if (live == nullptr || radio == nullptr)
        return;
    live->setText(kalvix::ui::ToQString(LoadWizardString(m_bBluetooth ? kTelemetryBluetoothText : kTelemetryLiveText)));
    // Undoes what an earlier activation may have disabled or hidden for another logger; the tests
    // below then only take away.
    live->setEnabled(true);
    radio->setVisible(true);
    const bool series = m_pExtraText != nullptr && *m_pExtraText != 0;
    for (int id : {IDC_TELEMETRY_SERIES_TEXT, IDC_TELEMETRY_SERIES_NOTE})
        ShowTelemetryControl(*this, id, series);
    ShowTelemetryControl(*this, IDC_TELEMETRY_BLUETOOTH_PICTURE, m_bBluetooth != 0);
    SetDlgItemText(IDC_TELEMETRY_LIVE_TEXT,
                   m_bBluetooth ? TelemetryText(kTelemetryBluetoothLiveText,
                                                "The logger sends its readings over its Bluetooth link while it "
                                                "records: the run is drawn as it comes in.")
                                : m_strLiveText);
    ShowTelemetryControl(*this, IDC_TELEMETRY_LIVE_TEXT, true);
    ShowTelemetryControl(*this, IDC_TELEMETRY_RADIO_TEXT, true);
    const CGlobalOptions* options = GetProgramOptions();
    const bool radioCapable =
        IsRadioTelemetryType(m_nLoggerType, options != nullptr && options->GetNivo12RadioTelemetry() != 0);
    radio->setEnabled(radioCapable);
    // A type without radio still shows the choice greyed out, except types 14 and 22, where it
    // disappears. A type 22 with its radio option is capable and so keeps it.
    radio->setVisible(radioCapable || (m_nLoggerType != 14 && m_nLoggerType != 22));
    // isVisibleTo asks whether the button would show once the page does. isVisible would be false
    // while the page itself is still hidden, and the note would vanish with it.
    ShowTelemetryControl(*this, IDC_TELEMETRY_RADIO_TEXT, radio->isVisibleTo(this));
    if (logger != nullptr) {
        // What the logger says it can do over its connection.
        const CLoggerCommunicationCapabilities* link = logger->GetCapabilities()->GetCommunicationCapabilities();
        // The logger's own report can disable a choice the type allows, but does not enable one
        // the type rules out.
        if (!link->GetTelemetrySupported())
            radio->setEnabled(false);
        if (!link->GetCanCommunicate())
            live->setEnabled(false);
    }
    if (QWidget* text = GetDlgItem(IDC_TELEMETRY_RADIO_TEXT))
        text->setEnabled(radio->isEnabled());
    if (QWidget* text = GetDlgItem(IDC_TELEMETRY_LIVE_TEXT))
        text->setEnabled(live->isEnabled());
    const int current = logger != nullptr ? logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode() : 0;
    // Must follow all the enabling above, since the button is picked by which choices are still
    // enabled.
    Check(TelemetryPageModeButton(current, live->isEnabled(), radio->isEnabled()));
    // The settings are offered just when the type can use radio and the caller has supplied a
    // module to edit.
    if (auto* settings = GetDlgItem(IDC_TELEMETRY_RADIO_SETTINGS))
        settings->setVisible(radioCapable && m_ppRadioModule != nullptr && *m_ppRadioModule != nullptr);
    // Called directly because toggled is not emitted when Check leaves the buttons as they were.
    EnableRadioSettings();
}

void CWizardSelectTelemetryDlg::EnableRadioSettings()
{
    if (QWidget* settings = GetDlgItem(IDC_TELEMETRY_RADIO_SETTINGS))
        settings->setEnabled(IsChecked(IDC_TELEMETRY_RADIO));
}

void CWizardSelectTelemetryDlg::OnRadioSettings()
{
    if (m_ppRadioModule == nullptr || *m_ppRadioModule == nullptr)
        return;
    // The dialog works on a copy, so Cancel changes nothing. On OK the copy is assigned into the
    // existing module; the pointer stays the same and others holding it see the new settings.
    CRax21 edited(**m_ppRadioModule);
    CAdvancedTelemetryDlg dialog(this, &edited);
    if (dialog.DoModal() == IDOK)
        **m_ppRadioModule = edited;
}

int CWizardSelectTelemetryDlg::IsPageComplete(BOOL isCurrent)
{
    CLogger* logger = Logger();
    // Nothing is checked or stored when the page is not the current one or there is no logger;
    // m_nMode then keeps its earlier value.
    if (!isCurrent || logger == nullptr)
        return 1;
    int mode = 0;
    if (IsChecked(IDC_TELEMETRY_LIVE))
        mode = m_bBluetooth ? 3 : 1;
    else if (IsChecked(IDC_TELEMETRY_RADIO))
        mode = 2;
    // Without a battery pack the logger records only while it is connected:
    // live readings over the cable or over Bluetooth, nothing else.
    if (IsBluetoothLoggerType(m_nLoggerType) && mode != 1 && mode != 3) {
        // Refused before anything is written, so the logger's sample profile and m_nMode keep
        // their former state and the user stays to choose again.
        AfxMessageBox(LoadWizardString(kTelemetryLiveOnlyMessage), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The profile is copied, changed in its mode alone and set back, so its other settings
    // survive.
    CSampleProfile samples = *logger->GetResetParameters()->GetSampleProfile();
    samples.SetSamplingMode(mode);
    logger->GetResetParameters()->SetSampleProfile(samples);
    // Kept for GetNextChoice, which picks the following page from it; m_pModeOut hands the same
    // value to the caller if one was given.
    m_nMode = mode;
    if (m_pModeOut != nullptr)
        *m_pModeOut = mode;
    return 1;
}

int CWizardSelectTelemetryDlg::GetNextChoice()
{
    return TelemetryPageNextChoice(m_nWizardKind, m_nLoggerType, m_nMode, m_pTelemetryOut);
}
