#include "kalvix/wizard/ui/wizard_reset_summary_page.h"

#include "kalvix/comms/logger_link.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/static_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/data_exchange.h"
#include "kalvix/wizard/ui/wizard.h"

#include <QLabel>
#include <QVBoxLayout>

#include <numeric>

namespace {

bool IsResetSummaryType(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

// The loggers whose level triggers read with the newer texts.
bool HasNewTriggerTexts(int type)
{
    return type == 7 || type == 15 || type == 21 || (type >= 16 && type <= 26);
}

CString FormatResetSummaryText(UINT id, const CString& insert)
{
    CString text = LoadWizardString(id);
    text.Replace("%s", insert.GetString());
    text.Replace("%1", insert.GetString());
    return text;
}

} // namespace

CWizardInformLoggerReset::CWizardInformLoggerReset(CWizard* wizard, ICommsLink* comms, int productFamily,
                                                   int pictureId)
    : CWizardDlgBase(IDD_WIZARD_RESET_SUMMARY, wizard), m_pComms(comms), m_nPictureId(pictureId)
{
    const CGlobalOptions* options = GetProgramOptions();
    m_bWarningEnabled =
        productFamily == kFurnaceProductFamily && options && options->GetFurnaceCoolBarrierWarning();
    auto* layout = new QVBoxLayout(this);
    for (int id : kResetSummaryWarningIds) {
        auto* text = new QLabel(this);
        text->setWordWrap(true);
        AddControl(text, id);
        layout->addWidget(text);
    }
    layout->addStretch();
    auto* placeholder = new QLabel(this);
    placeholder->setGeometry(10, 10, kWizardPageWidth - 20, 20);
    AddControl(placeholder, IDC_RESET_SUMMARY_PLACEHOLDER);
}

CWizardInformLoggerReset::~CWizardInformLoggerReset() = default;

const CUnitsFormatter& CWizardInformLoggerReset::Formatter() const
{
    if (m_pFormatter)
        return *m_pFormatter;
    if (!m_pDefaultFormatter)
        m_pDefaultFormatter = std::make_unique<CUnitsFormatter>();
    return *m_pDefaultFormatter;
}

BOOL CWizardInformLoggerReset::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CreateBulletList();
    GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER)->hide();
    return TRUE;
}

void CWizardInformLoggerReset::CreateBulletList()
{
    QWidget* placeholder = GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER);
    m_pBullets = new CBulletPointList(this);
    const QRect place = placeholder->geometry();
    m_pBullets->setGeometry(place.left(), place.top(), place.width(), std::max(place.height(), height() / 2));
    AddControl(m_pBullets, IDC_RESET_SUMMARY_BULLETS);
    for (int i = 0; i < kResetSummaryBullets; ++i) {
        auto* item = new SBulletPointItem;
        item->showMarker = i == 0 ? 0 : 1;
        m_pBullets->AddItem(item);
    }
    m_pBullets->m_nRowGap = 10;
    m_pBullets->show();
}

void CWizardInformLoggerReset::SetBullet(int index, const CString& text, bool shown)
{
    SBulletPointItem* item = m_pBullets ? m_pBullets->GetItem(index) : nullptr;
    if (!item)
        return;
    item->text = text;
    item->visible = shown ? 1 : 0;
}

CString CWizardInformLoggerReset::GetBulletText(int index) const
{
    SBulletPointItem* item = m_pBullets ? m_pBullets->GetItem(index) : nullptr;
    return item ? item->text : CString();
}

bool CWizardInformLoggerReset::IsBulletShown(int index) const
{
    SBulletPointItem* item = m_pBullets ? m_pBullets->GetItem(index) : nullptr;
    return item && item->visible;
}

CString CWizardInformLoggerReset::BuildHeaderText(int attributesFlag, int setCount) const
{
    if (m_nLastLoggerType == 10 && attributesFlag == 0 && setCount > 1) {
        CString count;
        count.Format("%d", setCount);
        return FormatResetSummaryText(2678, count);
    }
    return LoadWizardString(347);
}

CString CWizardInformLoggerReset::BuildIntervalText(long long intervalMs) const
{
    const CUnitsFormatter& formatter = Formatter();
    const CString inserts[2] = {CString(formatter.FormatDuration(intervalMs, 0, false, true, 2).c_str()),
                                CString(formatter.GetTimeUnitName(true, 2, true).c_str())};
    return FormatInserts(LoadWizardString(1147), inserts, 2);
}

CString CWizardInformLoggerReset::BuildStartText(bool bluetooth) const
{
    const int type = m_nLastLoggerType;
    if (type == 7)
        return LoadWizardString(2634);
    if (bluetooth)
        return CString();
    switch (m_nSamplingMode) {
    case 0: return LoadWizardString(type == 10 ? 2714 : 2445);
    case 1: return LoadWizardString(2447);
    case 2:
        if (m_bUsb)
            return LoadWizardString(type == 10 ? 732 : 596);
        if (m_bModule)
            return LoadWizardString(type == 10 ? 1751 : 1752);
        return LoadWizardString(2446);
    default: return CString();
    }
}

CString CWizardInformLoggerReset::BuildTriggerText(const SLoggerTriggerCondition* condition) const
{
    if (!condition)
        return CString();
    const CUnitsFormatter& formatter = Formatter();
    const int type = m_nLastLoggerType;
    auto level = [&](UINT id) {
        return LoadWizardString(id) + formatter.FormatDegreesC(condition->level).c_str() + " " +
               formatter.GetTemperatureUnitText().c_str();
    };
    switch (condition->type) {
    case 1: return level(HasNewTriggerTexts(type) ? 228 : 2442);
    case 2: return level(HasNewTriggerTexts(type) && type != 7 ? 597 : 2443);
    case 3:
        return LoadWizardString(2440) + formatter.FormatDate(condition->when).c_str() + " " +
               formatter.FormatClockTime(condition->when, false).c_str();
    case 4: return LoadWizardString(2439);
    case 5: return LoadWizardString(2448);
    default:
        if (type == 19 && (!m_pAlternativeStartText || !*m_pAlternativeStartText))
            return LoadWizardString(1644);
        return LoadWizardString(2441);
    }
}

CString CWizardInformLoggerReset::GetPageTitle()
{
    return LoadWizardString(347);
}

bool CWizardInformLoggerReset::AreAllProbesAllocated() const
{
    if (!IsMultipleRun() || !m_pProbesPerLogger || !m_pRequiredProbeTotal)
        return false;
    const int sum = std::accumulate(m_pProbesPerLogger->begin(), m_pProbesPerLogger->end(), 0);
    return sum >= *m_pRequiredProbeTotal;
}

bool CWizardInformLoggerReset::ShowsCoolBarrierWarning() const
{
    if (!GetProgramOptions() || !m_bWarningEnabled)
        return false;
    if (!AreAllProbesAllocated() || !m_pLoggerTypes)
        return m_nLastLoggerType != 22;
    const std::size_t names = m_pLoggerNames ? m_pLoggerNames->size() : 0;
    const std::size_t count = std::min(names, m_pLoggerTypes->size());
    for (std::size_t i = 0; i < count; ++i)
        if ((*m_pLoggerTypes)[i] != 22)
            return true;
    return false;
}

int CWizardInformLoggerReset::OnPrepareLayout(BOOL forward)
{
    CGlobalOptions* options = GetProgramOptions();
    if (!forward || !options || !m_pComms)
        return 0;
    ILoggerLink* logger = m_pComms->GetLogger();
    if (!logger || !GetWizard())
        return 0;
    m_nLastLoggerType = options->GetLastLoggerType();
    m_nSamplingMode = logger->GetSamplingMode();
    m_bUsb = false;
    m_bModule = false;
    if (IsResetSummaryType(m_nLastLoggerType, {10, 15, 16, 22, 23, 25, 26}) && m_nSamplingMode == 2) {
        m_bUsb = logger->GetLoggerTransportType() == 0;
        m_bModule = m_ppRax21 && *m_ppRax21;
    }
    // The wizard's picture: the radio module, or the logger on its USB cable.
    m_nWizardPicture = m_bModule ? 3500 : m_bUsb && m_nLastLoggerType == 15 ? 3088 : m_bUsb && m_nLastLoggerType == 10 ? 3087 : 0;
    if (m_nWizardPicture)
        if (CStaticBitmap* picture = GetWizard()->GetPictureControl())
            picture->SetBitmap(m_nWizardPicture);

    m_nHeadingMode = 0;
    SetHeaderText(BuildHeaderText(logger->GetAttributesFlag(), logger->GetAttributesSetCount()), FALSE);
    if (IsMultipleRun() && m_pLoggerNames && !m_pLoggerNames->empty()) {
        m_nHeadingMode = 1;
        m_strSecondHeading.Format("%d", static_cast<int>(m_pLoggerNames->size()));
        if (const CLoggerColors* colours = options->GetLoggerColors())
            m_clrSecondHeading = colours->GetLoggerColour(static_cast<int>(m_pLoggerNames->size()) - 1);
        SetHeaderText(FormatResetSummaryText(1499, m_pLoggerNames->back()), FALSE);
    }
    if (m_nWizardKind == 3) {
        if (IsMultipleRun())
            m_bFinishNow = AreAllProbesAllocated() && (m_nSamplingMode == 0 || m_bSubclassFlag);
        else
            m_bFinishNow = m_nContinuation || m_nSamplingMode == 0 || m_bSubclassFlag;
    }
    SLoggerTriggerCondition condition;
    const bool hasTrigger = logger->GetFirstTriggerCondition(condition);
    const bool bluetooth = m_pComms->GetTransportType() == 1;
    SetBullet(0, BuildIntervalText(logger->GetFirstSampleInterval()), true);
    const CString start = BuildStartText(bluetooth);
    const CString trigger = BuildTriggerText(hasTrigger ? &condition : nullptr);
    const CString startAndTrigger = start.IsEmpty() ? trigger : trigger.IsEmpty() ? start : start + " " + trigger;
    SetBullet(1, startAndTrigger, !startAndTrigger.IsEmpty());
    const bool logging = m_nLastLoggerType != 7 && (m_nSamplingMode == 1 || m_nSamplingMode == 2);
    const CString third = logging ? LoadWizardString(2602) : LoadWizardString(m_nSamplingMode == 3 ? 2865 : 1753);
    const bool thirdShown = !third.IsEmpty() && (m_nWizardKind == 3 ? (AreAllProbesAllocated() || !IsMultipleRun())
                                                                     : logging);
    SetBullet(2, third, thirdShown);
    SetBullet(3, LoadWizardString(1754), m_nWizardKind == 3 && m_bFinishNow);
    if (m_pBullets)
        m_pBullets->Layout();

    const bool warning = ShowsCoolBarrierWarning();
    for (int id : kResetSummaryWarningIds)
        GetDlgItem(id)->setVisible(warning);
    return 1;
}

int CWizardInformLoggerReset::GetNextChoice()
{
    const bool multiple = IsMultipleRun();
    switch (m_nWizardKind) {
    case 3:
        return !multiple || AreAllProbesAllocated() ? 1 : 0;
    case 15:
        if (multiple && !AreAllProbesAllocated())
            return 0;
        if (multiple || !m_nContinuation)
            return m_nSamplingMode == 0 ? 2 : 1;
        return 2;
    default:
        return 0;
    }
}

void CWizardInformLoggerReset::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizard* wizard = GetWizard();
    if (!activate || !forward || m_nWizardKind != 3 || !wizard)
        return;
    wizard->ShowFinish(m_bFinishNow);
    wizard->EnableFinish(m_bFinishNow);
    wizard->ShowNext(!m_bFinishNow);
}
