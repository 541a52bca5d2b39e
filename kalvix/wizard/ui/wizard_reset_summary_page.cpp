/*
 * Builds the page that sums up a programmed logger in a short bullet list, a picture and an
 * optional warning, and steers the wizard from there. OnPrepareLayout does the main work on the
 * way forward: it reads the options and the logger into members, sets heading, picture and
 * bullets, and then has RelayoutGroups close the gaps. GetNextChoice, DoDataExchange and
 * OnActivatePage decide from those members, so they depend on that refresh. The data of a run over
 * several loggers arrives through pointers that may be null and are tested before use.
 */
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"

#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/logger/trigger_description.h"

#include "grid/grid.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/wizard/ui/wizard_formatter.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/data_exchange.h"
#include "kalvix/wizard/ui/wizard.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

constexpr UINT IDS_GRID_FACE_NAME_RESET_SUMMARY = 510;
constexpr UINT kResetSummaryPrintText = 41982;

bool IsResetSummaryType(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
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
    // kInstalledFamily stands for the family in the options, or 0 when there are no options; any
    // other value is kept. The warning then needs family 5, options and the option's own switch.
    if (productFamily == kInstalledFamily)
        productFamily = options ? options->GetProductFamily() : 0;
    m_bWarningEnabled =
        productFamily == kFurnaceProductFamily && options && options->GetFurnaceCoolBarrierWarning();
    m_nProductFamily = productFamily;
    // The page's template: the summary list on top, then the grid group,
    // the picture group and the cool-barrier warning group.
    resize(kWizardPageWidth, kResetSummaryTemplateHeight);
    struct SPlacedControl {
        int id;
        QRect rect;
    };
    const SPlacedControl placed[] = {
        {IDC_RESET_SUMMARY_PLACEHOLDER, {10, 10, 300, 100}},
        {5218, {10, 120, 300, 16}}, {5219, {10, 138, 300, 16}}, {5217, {10, 156, 300, 60}}, {3562, {10, 218, 300, 16}},
        {4790, {10, 240, 40, 40}},  {5220, {56, 240, 254, 40}},
        {5113, {5, 290, 310, 85}},  {5111, {10, 296, 40, 40}},  {5112, {56, 296, 254, 16}}, {5108, {56, 314, 254, 16}},
        {5107, {56, 332, 254, 16}}, {5110, {56, 350, 254, 20}},
    };
    for (const SPlacedControl& control : placed) {
        QWidget* widget = nullptr;
        if (control.id == 4790) {
            widget = new CStaticBitmap(this);
        } else if (control.id == IDC_RESET_SUMMARY_GRID) {
            m_pGrid = new CGXGrid(this);
            widget = m_pGrid;
        } else if (control.id == IDC_RESET_SUMMARY_PRINT) {
            const CString text = LoadWizardString(kResetSummaryPrintText);
            widget = new QPushButton(kalvix::ui::ToQString(text.IsEmpty() ? CString("Print...") : text), this);
        } else {
            auto* text = new QLabel(this);
            text->setWordWrap(true);
            widget = text;
        }
        widget->setGeometry(control.rect);
        AddControl(widget, control.id);
    }
}

CWizardInformLoggerReset::~CWizardInformLoggerReset() = default;

const CUnitsFormatter& CWizardInformLoggerReset::Formatter() const
{
    return GetWizardFormatter(m_pFormatter);
}

BOOL CWizardInformLoggerReset::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_pGrid->Initialize();
    GetDlgItemAs<CStaticBitmap>(4790)->SetBitmap(3077);
    if (m_bWarningEnabled) {
        // The warning's heading in red, its heading and closing lines bold on
        // white: the face of string 510, the height of string 1375 (10 when
        // that lies outside 8 to 20).
        int fontHeight = std::atoi(LoadWizardString(1375).GetString());
        if (fontHeight < 8 || fontHeight > 20)
            fontHeight = 10;
        for (int id : {5108, 5107, 5110}) {
            QWidget* text = GetDlgItem(id);
            QFont font = text->font();
            const CString face = LoadWizardString(IDS_GRID_FACE_NAME_RESET_SUMMARY);
            if (!face.IsEmpty())
                font.setFamily(kalvix::ui::ToQString(face));
            font.setPixelSize(fontHeight);
            font.setBold(true);
            text->setFont(font);
            QPalette palette = text->palette();
            palette.setColor(QPalette::Window, QColor(255, 255, 255));
            if (id == 5108)
                palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
            text->setPalette(palette);
            text->setAutoFillBackground(true);
        }
    }
    // Called here and not in the constructor, where a derived class's CreateBulletList would not
    // be reached. The placeholder is hidden afterwards, as it only lends its place to the list.
    CreateBulletList();
    GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER)->hide();
    return TRUE;
}

void CWizardInformLoggerReset::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_nWizardKind != 3)
        return;
    // A profile run of several loggers shown on separate tabs ends here.
    const CGlobalOptions* options = GetProgramOptions();
    // Families 5, 7, 8 and 9 are left out. AreAllProbesAllocated is false while loggers are still
    // missing, so the last-page mark waits for the required total; sampling mode 2 qualifies even
    // without the serial telemetry option.
    const bool family = m_nProductFamily != 5 && m_nProductFamily != 7 && m_nProductFamily != 8 &&
                        m_nProductFamily != 9;
    if (options && family && options->GetShowMultipleLoggersOnSeparateTabs() && m_pComms && m_pComms->GetLogger() &&
        IsMultipleRun() && AreAllProbesAllocated() &&
        (options->GetAllowMultiTabsForSerialTelemetry() || m_nSamplingMode == 2))
        m_bLastPage = 1;
}

// Keeps one rectangle per entry of kResetSummaryMovableIds, in that order; a missing control gets
// an empty rectangle so that the indexes still match. Without the return to these places a second
// refresh would move groups that have already been moved.
void CWizardInformLoggerReset::RestoreTemplateLayout()
{
    if (m_templateRects.empty()) {
        for (int id : kResetSummaryMovableIds)
            m_templateRects.push_back(GetDlgItem(id) ? GetDlgItem(id)->geometry() : QRect());
        m_templatePage = rect();
        return;
    }
    for (std::size_t i = 0; i < m_templateRects.size(); ++i)
        if (QWidget* control = GetDlgItem(kResetSummaryMovableIds[i]))
            control->setGeometry(m_templateRects[i]);
    resize(m_templatePage.size());
}

// Works from the template's places, so RestoreTemplateLayout and the list's Layout must have run
// first. Controls are moved by differences, and the distances are measured before the first move,
// since each move changes what top() returns. If one of the movable controls is missing, nothing
// is touched.
void CWizardInformLoggerReset::RelayoutGroups()
{
    for (int id : kResetSummaryMovableIds)
        if (!GetDlgItem(id))
            return;
    auto top = [this](int id) { return GetDlgItem(id)->geometry().top(); };
    auto moveUp = [this](int id, int by) { GetDlgItem(id)->move(GetDlgItem(id)->pos() - QPoint(0, by)); };
    const int pageBottom = height();
    // The distance that brings the next group to 15 pixels below the list's content. With the
    // group at 120, the list at 10 and content 60 high, gap is 120 - 10 - 60 - 15 = 35. A longer
    // list can make it negative, which moves the grid group down.
    const int gap = m_pBullets ? top(5218) - m_pBullets->geometry().top() - m_pBullets->GetContentBottom() - 15 : 0;
    const int gridHeight = top(5220) - top(5218);
    const int warningHeight = pageBottom - top(5113);
    // Limits the shrinking so that the page ends no higher than 18 pixels below the template place
    // of control 5219: 380 - 154 - 18 = 208 at most, which leaves a page 172 high.
    const int maxShrink = pageBottom - (GetDlgItem(5219)->geometry().bottom() + 1) - 18;
    const int gridIds[] = {5218, 5219, 5217, 3562};
    const bool grid = ShowsGridGroup() != 0;
    const bool warning = ShowsCoolBarrierWarning();
    int shift = 0;
    for (int id : gridIds) {
        GetDlgItem(id)->setVisible(grid);
        if (grid)
            moveUp(id, gap);
    }
    // With the numbers above and a grid group 120 high, a warning without the grid gives 120 + 35
    // = 155: the picture rises from 240 to 85, the warning from 290 to 135, and the page ends at
    // 225. With neither group the picture moves by 120 into the grid's place, and the page shrinks
    // by the full 208.
    shift = grid ? gap : gridHeight + (warning ? gap : 0);
    for (int id : {4790, 5220})
        moveUp(id, shift);
    for (int id : kResetSummaryWarningIds) {
        GetDlgItem(id)->setVisible(warning);
        if (warning)
            moveUp(id, shift);
    }
    if (!warning)
        shift += warningHeight;
    const int shrink = !grid && !warning ? maxShrink : std::min(maxShrink, shift);
    resize(width(), pageBottom - shrink);
}

void CWizardInformLoggerReset::CreateBulletList()
{
    QWidget* placeholder = GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER);
    m_pBullets = new CBulletPointList(this);
    const QRect place = placeholder->geometry();
    // From the placeholder down to 3 pixels above the grid group.
    const int bottom = GetDlgItem(5218) ? GetDlgItem(5218)->geometry().top() - 3 : place.bottom();
    m_pBullets->setGeometry(place.left(), place.top(), place.width(), std::max(bottom - place.top(), 1));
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
    // Minutes and seconds to the hundredth, as the unit caption beside it says.
    const CString inserts[2] = {CString(formatter.FormatDurationEx(1, intervalMs, 2).c_str()),
                                CString(formatter.GetSpeedTimeUnitText(2).c_str())};
    return FormatInserts(LoadWizardString(1147), inserts, 2);
}

CString CWizardInformLoggerReset::BuildStartText(bool bluetooth) const
{
    // The order of the tests matters: type 7 has its own text even over Bluetooth, and for the
    // other types a Bluetooth link leaves the start text empty, so that bullet 1 holds the trigger
    // text alone.
    const int type = m_nLastLoggerType;
    if (type == 7)
        return LoadWizardString(2634);
    if (bluetooth)
        return CString();
    switch (m_nSamplingMode) {
    case 0: return LoadWizardString(type == 10 ? 2714 : 2445);
    case 1: return LoadWizardString(2447);
    case 2:
        // m_bUsb is asked before m_bModule, so a logger on USB gets the USB text even when the
        // wizard has a module. In mode 2 on USB, type 15 gives text 596 and type 10 gives 732.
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
    STriggerDescription trigger;
    // The summary names a delayed or combined start as it names an unknown
    // one.
    trigger.triggerType = condition->type == 6 || condition->type == 7 ? 0 : condition->type;
    trigger.level = condition->level;
    trigger.when = &condition->when;
    trigger.loggerType = m_nLastLoggerType;
    trigger.type19Trigger = m_pAlternativeStartText && *m_pAlternativeStartText;
    return DescribeTrigger(trigger, false, Formatter());
}

CString CWizardInformLoggerReset::GetPageTitle()
{
    return LoadWizardString(347);
}

bool CWizardInformLoggerReset::AreAllProbesAllocated() const
{
    // False for a single logger too, so callers that mean "nothing left to connect" also test
    // IsMultipleRun. For a total of 10, loggers with 4 and 4 probes give 8 and the run goes on;
    // another 2 complete it.
    if (!IsMultipleRun() || !m_pProbesPerLogger || !m_pRequiredProbeTotal)
        return false;
    const int sum = std::accumulate(m_pProbesPerLogger->begin(), m_pProbesPerLogger->end(), 0);
    return sum >= *m_pRequiredProbeTotal;
}

bool CWizardInformLoggerReset::ShowsCoolBarrierWarning() const
{
    if (!GetProgramOptions() || !m_bWarningEnabled)
        return false;
    // Until the run is complete, and for a single logger, the type of the last logger decides. A
    // complete run looks at its whole list: types 22 and 10 show the warning, 22 and 22 do not.
    // The shorter of the two lists sets the end, so neither is read past its size.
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
    // These checks come before any change, so going back leaves the texts, flags and layout of the
    // last refresh as they were.
    if (!forward || !options || !m_pComms)
        return 0;
    ILoggerLink* logger = m_pComms->GetLogger();
    if (!logger || !GetWizard())
        return 0;
    m_nLastLoggerType = options->GetLastLoggerType();
    m_nSamplingMode = logger->GetSamplingMode();
    m_bUsb = false;
    m_bModule = false;
    RestoreTemplateLayout();
    // The two flags can be set only for these types in mode 2. They are cleared above, so nothing
    // carries over from the previous logger of a run.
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
        CString heading;
        FormatLoggerStepMessage(static_cast<int>(m_pLoggerNames->size()), 1499, 0, m_pLoggerNames->back().GetString(),
                                nullptr, nullptr, heading, m_strSecondHeading, m_clrSecondHeading);
        SetHeaderText(heading, FALSE);
    }
    // Worked out before bullet 3, which depends on it; OnActivatePage uses it for the buttons.
    // Several loggers need the full probe total and either mode 0 or the subclass flag; for a
    // single one m_nContinuation, mode 0 or the flag is enough.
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
    // In wizard kind 3 the third bullet waits for the run's last logger but then shows in every
    // mode; in the other kinds it shows only while logging. Kind 16 in mode 0 thus loads text 1753
    // and keeps it hidden.
    const bool logging = m_nLastLoggerType != 7 && (m_nSamplingMode == 1 || m_nSamplingMode == 2);
    const CString third = logging ? LoadWizardString(2602) : LoadWizardString(m_nSamplingMode == 3 ? 2865 : 1753);
    const bool thirdShown = !third.IsEmpty() && (m_nWizardKind == 3 ? (AreAllProbesAllocated() || !IsMultipleRun())
                                                                     : logging);
    SetBullet(2, third, thirdShown);
    SetBullet(3, LoadWizardString(1754), m_nWizardKind == 3 && m_bFinishNow);
    if (m_pBullets)
        m_pBullets->Layout();

    RelayoutGroups();
    return 1;
}

int CWizardInformLoggerReset::GetNextChoice()
{
    const bool multiple = IsMultipleRun();
    switch (m_nWizardKind) {
    case 3:
        return !multiple || AreAllProbesAllocated() ? 1 : 0;
    case 15:
    case 16:
        // The reset-and-download wizards: back to the next logger until the
        // probes add up, then on to the download (the wizard opened from
        // elsewhere than the document would otherwise program loggers in
        // a loop and never download one).
        if (multiple && !AreAllProbesAllocated())
            return 0;
        // A finished run, or a single logger without m_nContinuation, picks by sampling mode: 2
        // for mode 0, 1 for the rest. A single logger with m_nContinuation set gets 2 in any mode.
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
    // Either Finish or Next is offered, not both, from the value the last refresh left in
    // m_bFinishNow.
    wizard->ShowFinish(m_bFinishNow);
    wizard->EnableFinish(m_bFinishNow);
    wizard->ShowNext(!m_bFinishNow);
}
