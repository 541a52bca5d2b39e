#include "kalvix/wizard/ui/wave_solder_pages.h"

#include "kalvix/app/global_debug_options.h"
#include "kalvix/comms/logger.h"
#include "kalvix/comms/logger_link.h"
#include "kalvix/comms/ui/logger_programming_pages.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wave_solder_rules.h"
#include "kalvix/wizard/ui/wave_solder_wizard.h"
#include "platform/ui/data_exchange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The pallets' default probe distances in millimetres.
constexpr int kWaveDefaultDistancePallet1 = 195;
constexpr int kWaveDefaultDistanceOther = 240;
// Default probe counts from which only pallet 1 is offered.
constexpr int kWaveManyProbes = 7;
// The most probe buttons the probe page shows.
constexpr int kWaveMaxProbeButtons = 20;

QRadioButton* AddWaveRadio(CDialog* page, QWidget* group, QLayout* layout, int id, const char* text)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text), group);
    page->AddControl(radio, id);
    layout->addWidget(radio);
    return radio;
}

} // namespace

CWaveSolderPage::CWaveSolderPage(UINT templateId, UINT titleId, CWaveSolderWizardDlg* wizard)
    : CWizardDlgBase(templateId, wizard), m_pWave(wizard), m_nTitleId(titleId)
{
}

CString CWaveSolderPage::GetPageTitle()
{
    return LoadWizardString(m_nTitleId);
}

int CWaveSolderPage::OnHelp()
{
    return ShowWizardPageHelp(GetTemplateId());
}

// ---------------------------------------------------------------------------

CWaveSolderWizardRunOrDownloadDlg::CWaveSolderWizardRunOrDownloadDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_RUN_OR_DOWNLOAD, IDS_WAVE_RUN_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    AddWaveRadio(this, this, layout, IDC_WAVE_RUN, "Program the logger for a run");
    AddWaveRadio(this, this, layout, IDC_WAVE_DOWNLOAD, "Download a logger that has run");
}

BOOL CWaveSolderWizardRunOrDownloadDlg::OnInitDialog()
{
    CWaveSolderPage::OnInitDialog();
    CheckDlgButton(IDC_WAVE_RUN, 1);
    CheckDlgButton(IDC_WAVE_DOWNLOAD, 0);
    return TRUE;
}

int CWaveSolderWizardRunOrDownloadDlg::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_WAVE_RUN) ? 0 : 1;
}

void CWaveSolderWizardRunOrDownloadDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate && forward)
        m_pWave->m_bRunFlag = IsDlgButtonChecked(IDC_WAVE_RUN) ? 1 : 0;
}

// ---------------------------------------------------------------------------

CWaveSolderWizardSelectTypeDlg::CWaveSolderWizardSelectTypeDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_SELECT_TYPE, IDS_WAVE_TYPE_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto* waves = new QWidget(this);
    auto* waveLayout = new QHBoxLayout(waves);
    AddWaveRadio(this, waves, waveLayout, IDC_WAVE_TYPE3, "Wave type 3");
    AddWaveRadio(this, waves, waveLayout, IDC_WAVE_TYPE5, "Wave type 5");
    auto* pallets = new QWidget(this);
    auto* palletLayout = new QHBoxLayout(pallets);
    AddWaveRadio(this, pallets, palletLayout, IDC_WAVE_PALLET1, "Pallet type 1");
    AddWaveRadio(this, pallets, palletLayout, IDC_WAVE_PALLET_OTHER, "Other pallet");
    layout->addWidget(waves);
    layout->addWidget(pallets);
    for (int id : {IDC_WAVE_TYPE3, IDC_WAVE_TYPE5, IDC_WAVE_PALLET1, IDC_WAVE_PALLET_OTHER})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { UpdateControls(); });
}

BOOL CWaveSolderWizardSelectTypeDlg::OnInitDialog()
{
    CWaveSolderPage::OnInitDialog();
    CGlobalOptions* options = m_pWave->GetOptions();
    const bool wave3 = !options || options->GetWaveSolderWizardDefaultWaveType() == 3;
    const bool pallet1 = !options || options->GetWaveSolderWizardDefaultPalletType() == 1;
    CheckDlgButton(wave3 ? IDC_WAVE_TYPE3 : IDC_WAVE_TYPE5, 1);
    CheckDlgButton(pallet1 ? IDC_WAVE_PALLET1 : IDC_WAVE_PALLET_OTHER, 1);
    UpdateControls();
    return TRUE;
}

void CWaveSolderWizardSelectTypeDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate && forward) {
        if (CGlobalOptions* options = m_pWave->GetOptions())
            m_nDefaultProbes = options->GetDefaultNumberOfProbes();
        UpdateControls();
    }
}

void CWaveSolderWizardSelectTypeDlg::UpdateControls()
{
    const bool many = m_nDefaultProbes >= kWaveManyProbes;
    if (many && IsDlgButtonChecked(IDC_WAVE_PALLET_OTHER)) {
        CheckDlgButton(IDC_WAVE_PALLET_OTHER, 0);
        CheckDlgButton(IDC_WAVE_PALLET1, 1);
    }
    const bool wave3 = IsDlgButtonChecked(IDC_WAVE_TYPE3) != 0;
    EnableDlgItem(IDC_WAVE_PALLET1, wave3);
    EnableDlgItem(IDC_WAVE_PALLET_OTHER, wave3 && !many);
    update();
}

UINT CWaveSolderWizardSelectTypeDlg::GetPalletBitmapId() const
{
    if (m_nDefaultProbes == 0 || !IsDlgButtonChecked(IDC_WAVE_TYPE3))
        return 0;
    if (m_nDefaultProbes >= kWaveManyProbes)
        return kWavePalletBitmapMany;
    return IsDlgButtonChecked(IDC_WAVE_PALLET1) ? kWavePalletBitmap1 : kWavePalletBitmap0;
}

void CWaveSolderWizardSelectTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const bool wave3 = IsDlgButtonChecked(IDC_WAVE_TYPE3) != 0;
    const bool pallet1 = IsDlgButtonChecked(IDC_WAVE_PALLET1) != 0;
    m_pWave->SetWaveType(wave3 ? 1 : 0);
    if (wave3)
        m_pWave->m_bPalletFlag = pallet1 ? 1 : 0;
    if (CGlobalOptions* options = m_pWave->GetOptions()) {
        options->SetWaveSolderWizardDefaultWaveType(wave3 ? 3 : 5);
        options->SetWaveSolderWizardDefaultPalletType(pallet1 ? 1 : 0);
    }
    m_bLastPage = 0;
}

int CWaveSolderWizardSelectTypeDlg::GetNextChoice()
{
    if (m_pWave->m_bRunFlag == 0)
        return 2;
    if (IsDlgButtonChecked(IDC_WAVE_TYPE3) || m_pWave->m_bFamilySkipsProbeSelection)
        return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CWaveSolderWizardSelectProbesDlg::CWaveSolderWizardSelectProbesDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_SELECT_PROBES, IDS_WAVE_PROBES_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    for (int id : {IDC_WAVE_PROBE_SUMMARY, IDC_WAVE_RECORDING_TIME, IDC_WAVE_RECORDING_UNIT}) {
        auto* label = new QLabel(this);
        AddControl(label, id);
        layout->addWidget(label);
    }
}

CWaveSolderWizardSelectProbesDlg::~CWaveSolderWizardSelectProbesDlg() = default;

BOOL CWaveSolderWizardSelectProbesDlg::OnInitDialog()
{
    return CWaveSolderPage::OnInitDialog();
}

void CWaveSolderWizardSelectProbesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (CGlobalOptions* options = m_pWave->GetOptions())
        m_nLastLoggerType = options->GetLastLoggerType();
    if (activate && forward) {
        BuildButtons();
        ShowRecordingTime();
    } else if (!activate && forward) {
        CWaveSolderAnalysisParameters* parameters = m_pWave->m_pAnalysisParameters.get();
        parameters->ResetProbeInclusion(0, 0);
        for (QPushButton* button : m_buttons)
            parameters->AddProbeInclusion(!button->isChecked() && button->isEnabled() ? 1 : 0);
    }
}

void CWaveSolderWizardSelectProbesDlg::BuildButtons()
{
    m_pProfile = std::make_unique<CProbeProfile>();
    CProbeProfile& profile = *m_pProfile;
    if (CLogger* logger = m_pWave->GetComms() ? m_pWave->GetComms()->GetLoggerObject() : nullptr)
        profile = *logger->GetResetParameters()->GetProbeProfile();
    m_nProbeCount = profile.GetProbeCount();
    m_nTemperatureProbeCount = 0;
    for (int i = 0; i < m_nProbeCount; ++i)
        m_nTemperatureProbeCount += profile.GetProbe(i)->GetMeasurementType() == 0 ? 1 : 0;
    if (m_nProbeCount == 0)
        m_nProbeCount = m_nTemperatureProbeCount = 6;
    m_nTemperatureProbeCount = std::min(m_nTemperatureProbeCount, kWaveMaxProbeButtons);

    delete m_pBank;
    m_buttons.clear();
    m_pBank = new QWidget(this);
    auto* row = new QHBoxLayout(m_pBank);
    const bool numbersOnly = profile.GetProbeCount() >= 17;
    const CString prefix = LoadWizardString(IDS_WAVE_PROBE_PREFIX);
    const int probes = profile.GetProbeCount() > 0 ? profile.GetProbeCount() : m_nProbeCount;
    for (int i = 0; i < probes && static_cast<int>(m_buttons.size()) < m_nTemperatureProbeCount; ++i) {
        if (profile.GetProbeCount() > 0 && profile.GetProbe(i)->GetMeasurementType() == 3)
            continue;
        CString caption;
        caption.Format("%d", i + 1);
        if (!numbersOnly)
            caption = prefix + caption;
        auto* button = new QPushButton(QString::fromLatin1(caption.GetString()), m_pBank);
        button->setCheckable(true);
        AddControl(button, kWaveProbeButtonId + i);
        button->setProperty("userData", kWaveProbeButtonId + 1 + i);
        row->addWidget(button);
        m_buttons.push_back(button);
    }
    layout()->addWidget(m_pBank);
    m_pBank->show();
}

void CWaveSolderWizardSelectProbesDlg::ShowRecordingTime()
{
    CLogger* logger = m_pWave->GetComms() ? m_pWave->GetComms()->GetLoggerObject() : nullptr;
    if (!logger || m_nTemperatureProbeCount == 0)
        return;
    const CMilliseconds interval(
        static_cast<__int64>(m_pWave->GetSampleInterval(m_nLastLoggerType, m_nTemperatureProbeCount)));
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, m_pProfile.get(), *logger->GetCapabilities()->GetAttributes(),
                                      m_nTemperatureProbeCount, interval, 1);
    m_nRecordingTime = duration.GetMilliseconds();
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    const bool hours = m_nRecordingTime >= 3600000;
    SetDlgItemText(IDC_WAVE_RECORDING_TIME,
                   CString((hours ? units.FormatDuration(m_nRecordingTime, 0, true, false, 0)
                                  : units.FormatTime(m_nRecordingTime))
                               .c_str()));
    const std::string timeUnit = units.GetTimeUnitText();
    CString summary;
    summary.Format(LoadWizardString(IDS_WAVE_PROBE_SUMMARY).GetString(), m_nTemperatureProbeCount,
                   units.FormatTime(interval.GetMilliseconds()).c_str(), timeUnit.c_str());
    SetDlgItemText(IDC_WAVE_PROBE_SUMMARY, summary);
    CString unitLine;
    unitLine.Format(LoadWizardString(IDS_WAVE_RECORDING_UNIT).GetString(), timeUnit.c_str());
    SetDlgItemText(IDC_WAVE_RECORDING_UNIT, unitLine);
}

// ---------------------------------------------------------------------------

CWaveSolderWizardPositionProbesDlg::CWaveSolderWizardPositionProbesDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_POSITION_PROBES, IDS_WAVE_POSITION_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    text->setWordWrap(true);
    AddControl(text, IDC_WAVE_KEY_PROBE_TEXT);
    auto* edit = new QLineEdit(this);
    AddControl(edit, IDC_WAVE_PROBE_DISTANCE);
    layout->addWidget(text);
    layout->addWidget(edit);
}

BOOL CWaveSolderWizardPositionProbesDlg::OnInitDialog()
{
    return CWaveSolderPage::OnInitDialog();
}

void CWaveSolderWizardPositionProbesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    CGlobalOptions* options = m_pWave->GetOptions();
    const int probes = options ? options->GetDefaultNumberOfProbes() : 6;
    const bool pallet1 = m_pWave->m_bPalletFlag == 1;
    if (!m_bShown) {
        m_bShown = true;
        int first = 0;
        int second = 0;
        int third = 0;
        WaveSolderKeyProbes(m_pWave->m_bPalletFlag, std::min(probes, 12), first, second, third);
        m_nKeyProbes[0] = first + 1;
        m_nKeyProbes[1] = second + 1;
        m_nKeyProbes[2] = third + 1;
        CString sentence = LoadWizardString(probes < kWaveManyProbes ? IDS_WAVE_KEY_PROBES_FEW : IDS_WAVE_KEY_PROBES_MANY);
        CString second1;
        CString first1;
        second1.Format("%d", m_nKeyProbes[1]);
        first1.Format("%d", m_nKeyProbes[0]);
        sentence.Replace("%1", second1.GetString());
        sentence.Replace("%2", first1.GetString());
        m_strKeySentence = sentence;
        SetDlgItemText(IDC_WAVE_KEY_PROBE_TEXT, sentence);

        int stored = 0;
        if (CGlobalDebugOptions* debug = m_pWave->GetDebugOptions())
            stored = pallet1 ? debug->GetWaveSolderProbeDistanceRQ7300() : debug->GetWaveSolderProbeDistance();
        if (stored == 0)
            stored = pallet1 ? kWaveDefaultDistancePallet1 : kWaveDefaultDistanceOther;
        m_dDistance = stored;
        UpdateData(FALSE);
    }
    if (QWidget* edit = GetDlgItem(IDC_WAVE_PROBE_DISTANCE))
        edit->setFocus();
}

void CWaveSolderWizardPositionProbesDlg::DoDataExchange(CDataExchange* pDX)
{
    CUnitsExchange::DDX_Length(pDX, IDC_WAVE_PROBE_DISTANCE, m_dDistance);
    CUnitsExchange::DDV_Length(pDX, m_dDistance, CMillimeters(kWaveMinProbeDistance, kLengthMillimeters),
                               CMillimeters(kWaveMaxProbeDistance, kLengthMillimeters));
    if (!pDX->m_bSaveAndValidate)
        return;
    const int mm = static_cast<int>(m_dDistance + 0.5);
    if (CGlobalDebugOptions* debug = m_pWave->GetDebugOptions()) {
        if (m_pWave->m_bPalletFlag == 1)
            debug->SetWaveSolderProbeDistanceRQ7300(mm);
        else
            debug->SetWaveSolderProbeDistance(mm);
    }
}
