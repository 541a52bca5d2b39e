/*
 * Runs the battery page as one pass per logger. OnInitDialog builds the retry panel and the status
 * bar, OnActivatePage takes the logger's type, thresholds and notice, and OnEnterPage reads the
 * charge and then fills the wizard's radio module. A reading goes from RefreshBatteryReading
 * through ReadBattery and ShowBatteryLevel to FlashBatteryText, and leaves the charge and kind in
 * members that IsPageComplete checks. A comms error goes to OnCommsEvent, which shows the retry
 * panel; its button leads through OnRetry to a new reading. The run's lists and flags belong to
 * the wizard and are reached through pointers that may be null.
 */
#include "kalvix/wizard/ui/wizard_battery_page.h"

#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/controls/ui/appearance_info.h"
#include "kalvix/controls/ui/buttons/flashing_button.h"
#include "kalvix/controls/ui/displays/numbered_static_text.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "platform/ui/message_box.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kBatteryPauseMs = 2000;
// The sixth empty reading is accepted and shown. Only the five before it are followed by a pause,
// so a retry waits at most 5 x 2000 ms = 10 s, plus the reads themselves.
constexpr int kBatteryReads = 6;
constexpr COLORREF kBatteryGreen = RGB(0, 128, 0);
constexpr COLORREF kBatteryYellow = RGB(255, 255, 0);
constexpr COLORREF kBatteryRed = RGB(255, 0, 0);
constexpr UINT IDB_RETRY_PICTURE = 178;
constexpr UINT IDB_BATTERY_PICTURE = 1579;
constexpr UINT IDS_SERIAL_DECORATION = 134;
constexpr UINT IDS_TYPE19_RUN_NOTICE = 3180;

// One runner serves every page. As a local static it is constructed on first use, so
// SetResetScreenRunner works however early it is called.
CWizardDisplayBatteryCharge::ResetScreenRunner& ResetScreenRunnerFunction()
{
    static CWizardDisplayBatteryCharge::ResetScreenRunner runner;
    return runner;
}
bool IsOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// The text a charge shows in place of a percentage.
CString ChargeStateText(int charge)
{
    // Negative charges are state codes: -2 to -5 give strings 302 to 305. Anything else, such as
    // 80 or -1, gives an empty text.
    switch (charge) {
    case -2: return LoadWizardString(302);
    case -3: return LoadWizardString(303);
    case -4: return LoadWizardString(304);
    case -5: return LoadWizardString(305);
    default: return CString();
    }
}

} // namespace

// Makes the controls that need no comms link. Each has the page as its Qt parent, which deletes
// it, and is registered with AddControl so that GetDlgItem can find it by id.
CWizardDisplayBatteryCharge::CWizardDisplayBatteryCharge(CWizard* wizard, ICommsLink* comms, int wizardKind,
                                                         int pictureGroup, int pictureId)
    : CWizardDlgBase(IDD_WIZARD_BATTERY, wizard), m_nWizardKind(wizardKind), m_pComms(comms),
      m_bPictureGroup(pictureGroup), m_nPictureId(pictureId)
{
    // The page's template: the logger line, the caption and the bar with the
    // charge text under it, the reset-screen button at the right, the battery
    // picture with its text below, and the logger's notice at the bottom.
    resize(kWizardPageWidth, kBatteryTemplateHeight);
    m_pLoggerText = new CNumberedStaticText(this);
    m_pLoggerText->SetBackgroundColour(GetSysColor(COLOR_BTNFACE));
    m_pCaption = new QLabel(this);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    auto* status = new QLabel(this);
    m_pResetScreen = new QPushButton(QStringLiteral("Reset screen..."), this);
    auto* picture = new CStaticBitmap(this);
    picture->hide();
    auto* pictureText = new QLabel(this);
    pictureText->setWordWrap(true);
    pictureText->hide();
    auto* noticePicture = new CStaticBitmap(this);
    struct SPlacedControl {
        QWidget* control;
        int id;
        QRect rect;
    };
    const SPlacedControl placed[] = {
        {m_pLoggerText, IDC_BATTERY_LOGGER_TEXT, {10, 8, 300, 20}},
        {m_pCaption, IDC_BATTERY_CAPTION, {10, 34, 200, 16}},
        {m_pProgress, IDC_BATTERY_PROGRESS, {10, 52, 200, 22}},
        {status, IDC_BATTERY_STATUS, {10, 80, 200, 24}},
        {m_pResetScreen, IDC_BATTERY_RESET_SCREEN, {220, 110, 90, 24}},
        {picture, IDC_BATTERY_PICTURE, {10, 110, 32, 32}},
        {pictureText, IDC_BATTERY_PICTURE_TEXT, {48, 110, 160, 34}},
        {noticePicture, IDC_BATTERY_NOTICE_PICTURE, {10, 152, 16, 16}},
        {new QLabel(this), 4735, {32, 152, 278, 16}},
        {new QLabel(this), IDC_BATTERY_NOTICE_TEXT, {32, 170, 278, 28}},
    };
    for (const SPlacedControl& p : placed) {
        p.control->setGeometry(p.rect);
        AddControl(p.control, p.id);
    }
    // The button is as wide as its caption needs, against the right margin.
    const QRect button = m_pResetScreen->geometry();
    // QRect::right() is the last column inside the rectangle, hence the + 1. In the template the
    // button ends at 310, so a caption that needs 100 pixels moves the left edge from 220 to 210
    // and leaves the right edge in place.
    const int buttonWidth = std::max(button.width(), m_pResetScreen->sizeHint().width());
    m_pResetScreen->setGeometry(button.right() + 1 - buttonWidth, button.top(), buttonWidth,
                                std::max(button.height(), m_pResetScreen->sizeHint().height()));
    for (int id : kBatteryNoticeIds) {
        // The first notice id is a picture, for which the cast gives null; only the two labels get
        // word wrap.
        if (auto* text = qobject_cast<QLabel*>(GetDlgItem(id)))
            text->setWordWrap(true);
        GetDlgItem(id)->hide();
    }
    m_pFlashing = new CFlashingButton(IDC_BATTERY_FLASHING, this);
    m_pFlashing->setEnabled(false);
    m_pFlashing->setGeometry(status->geometry());
    AddControl(m_pFlashing, IDC_BATTERY_FLASHING);
    connect(m_pResetScreen, &QPushButton::clicked, this, [this] { OnResetScreen(); });
}

CWizardDisplayBatteryCharge::~CWizardDisplayBatteryCharge()
{
    // No comms event may reach a page that has gone.
    UnregisterEventHandler();
}

BOOL CWizardDisplayBatteryCharge::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // Without a link nothing below is made: m_pRetry and m_pStatus stay null and the saved
    // rectangles stay null rectangles, which is why the other methods test for them.
    if (!m_pComms)
        return FALSE;
    GetDlgItemAs<CStaticBitmap>(IDC_BATTERY_PICTURE)->SetBitmap(IDB_BATTERY_PICTURE);
    m_pRetry = new CRetryDlg(this);
    // The picture line takes the failure; the advice follows it.
    m_pRetry->AddLine(0, 0, IDB_RETRY_PICTURE);
    m_pRetry->AddLine(LoadWizardString(126));
    // Transport type 1 gets one line of advice, the other transports two.
    if (m_pComms->GetTransportType() == 1) {
        m_pRetry->AddLine(LoadWizardString(1962));
    } else {
        m_pRetry->AddLine(LoadWizardString(127));
        m_pRetry->AddLine(LoadWizardString(133));
    }
    m_pRetry->SetCompactLayout(TRUE);
    m_pRetry->setGeometry(rect());
    m_pRetry->RefreshLines();
    m_pRetry->hide();
    m_pRetry->SetRetryHandler([this] { OnRetry(); });
    SetDlgItemText(IDC_BATTERY_STATUS, CString());
    // Must come before the status bar is made, which takes a plain pointer to m_pStatusPicture.
    LoadStatusPictures();
    if (m_bStatusBar) {
        m_pStatus = new CHorzStatus(this);
        AddControl(m_pStatus, IDC_BATTERY_STATUS_BAR);
        m_pStatus->m_nFlags = 34;
        m_pStatus->m_bFlatFrame = 1;
        // These are the default limits; OnActivatePage sets them again once the logger's type is
        // known.
        m_pStatus->m_nCriticalLevel = static_cast<BYTE>(m_nRedThreshold);
        m_pStatus->m_nWarningLevel = static_cast<BYTE>(m_nYellowThreshold);
        m_pStatus->m_clrBackground = RGB(255, 255, 255);
        m_pStatus->m_pPicture = m_pStatusPicture.get();
        m_pStatus->SetValue(0);
        // The hidden progress bar still matters: its geometry places the status bar here and the
        // battery picture in ShowBatteryLevel.
        m_pStatus->setGeometry(m_pProgress->geometry());
        m_pProgress->hide();
        m_pStatus->show();
    }
    // The flashing button stands in the status static's place.
    GetDlgItem(IDC_BATTERY_STATUS)->hide();
    // Saved before any reading, because ShowBatteryLevel may move the picture and its text;
    // OnActivatePage puts them back from these copies.
    m_rcPicture = GetDlgItem(IDC_BATTERY_PICTURE)->geometry();
    m_rcPictureText = GetDlgItem(IDC_BATTERY_PICTURE_TEXT)->geometry();
    return TRUE;
}

// Loads the same bitmap four times under different colour maps. Each table row refers to the
// member it fills, so the loop stores straight into the page's unique_ptrs.
void CWizardDisplayBatteryCharge::LoadStatusPictures()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const SColourMap onFace[] = {{RGB(255, 255, 255), face}};
    const SColourMap exchanged[] = {{RGB(255, 255, 255), kBatteryRed}, {kBatteryRed, RGB(255, 255, 255)}};
    struct SVariant {
        std::unique_ptr<CBitmap>& bitmap;
        const SColourMap* maps;
        int count;
    };
    const SVariant variants[] = {
        {m_pStatusPicture, nullptr, 0},
        {m_pFlashingPictures[0], onFace, 1},
        {m_pFlashingPictures[1], nullptr, 0},
        {m_pFlashingPictures[2], exchanged, 2},
    };
    for (const SVariant& v : variants) {
        v.bitmap = std::make_unique<CBitmap>();
        // A failed load leaves a null pointer, not an empty CBitmap, so the getters return null
        // and the user of the picture can tell that there is none.
        if (!LoadBitmapWithColourMap(v.bitmap.get(), IDB_BATTERY_STATUS, v.maps, v.count))
            v.bitmap.reset();
    }
}

CBitmap* CWizardDisplayBatteryCharge::GetFlashingPicture(int variant) const
{
    return variant >= 0 && variant < 3 ? m_pFlashingPictures[variant].get() : nullptr;
}

void CWizardDisplayBatteryCharge::SetResetScreenRunner(ResetScreenRunner runner)
{
    ResetScreenRunnerFunction() = std::move(runner);
}

CString CWizardDisplayBatteryCharge::DecorateSerial(const CString& serial)
{
    // A language without a name template shows the bare serial.
    if (LoadWizardString(IDS_SERIAL_DECORATION).IsEmpty() || IsLoggerNameFormatted(serial.GetString()))
        return serial;
    return CString(FormatLoggerName(serial.GetString()).c_str());
}

void CWizardDisplayBatteryCharge::OnResetScreen()
{
    int offset = 0;
    // The last entry is left out, so only the loggers before this one count: {4, 6, 2} gives an
    // offset of 10. Writing i + 1 < size() also keeps an empty list from wrapping round, as size()
    // - 1 would.
    if (m_pContinuousNumbering && *m_pContinuousNumbering && IsMultipleRun() && m_pProbesPerLogger)
        for (std::size_t i = 0; i + 1 < m_pProbesPerLogger->size(); ++i)
            offset += (*m_pProbesPerLogger)[i];
    // Disabled while the runner works, so that a second click cannot open the screen again.
    m_pResetScreen->setEnabled(false);
    if (ResetScreenRunnerFunction())
        ResetScreenRunnerFunction()(m_pComms, offset, this);
    m_pResetScreen->setEnabled(true);
}

// OnCommsEvent has dropped the event handler by the time the panel shows; RefreshBatteryReading
// registers it again, so a second failure brings the panel back. While a reading is still in
// progress only the panel is hidden.
void CWizardDisplayBatteryCharge::OnRetry()
{
    if (m_pRetry)
        m_pRetry->hide();
    if (m_bBusy || !m_pComms)
        return;
    m_pComms->CreateLogger();
    RefreshBatteryReading();
}

void CWizardDisplayBatteryCharge::PrepareRax21Module()
{
    // The radio module is set up once per run, with the first logger.
    if (!m_ppRax21 || !m_pComms ||
        (IsMultipleRun() && m_pLoggerNames && m_pLoggerNames->size() > 1))
        return;
    // The page frees the module the wizard held and clears the pointer at once, because the return
    // below, for a logger without module kind 2, must not leave it pointing at freed memory. The
    // new module is stored only after both reads have filled it, and from then on it is the
    // wizard's.
    delete *m_ppRax21;
    *m_ppRax21 = nullptr;
    ILoggerLink* logger = m_pComms->GetLogger();
    if (!logger || logger->GetTelemetryModuleKind() != 2)
        return;
    auto* module = new CRax21;
    m_pComms->ReadRadioReceiverSettings(*module);
    CGlobalOptions* options = GetProgramOptions();
    const int interleaves = options ? options->TakeInitialDefaultTelemetryInterleaves() : 0;
    m_pComms->ReadLoggerRax21Settings(*module, logger, true, interleaves);
    *m_ppRax21 = module;
}

void CWizardDisplayBatteryCharge::SetCompletionCallback(std::function<void(CWizardDlgBase*)> callback)
{
    m_completion = std::move(callback);
}

CString CWizardDisplayBatteryCharge::GetPageTitle()
{
    return LoadWizardString(346);
}

// Answers -1 for an event it does not handle and 0 for an error it has shown.
int CWizardDisplayBatteryCharge::OnCommsEvent(int event, int data)
{
    if (event != kCommsEventError)
        return -1;
    // Dropping the handler first means one failed reading raises one prompt, even if further
    // errors follow.
    UnregisterEventHandler();
    if (m_pRetry) {
        m_pRetry->SetMessage(CString(GetCommsErrorText(data)));
        m_pRetry->ShowPrompt(1, 1);
        // Qt stacks newer siblings on top, and both the status bar and each new flashing button
        // are made after the panel, so it has to be raised to cover them.
        m_pRetry->raise();
    }
    return 0;
}

// May be called repeatedly: the id becomes -1 after the first call. The registered handler
// captures this page, so it must be gone before the page is.
void CWizardDisplayBatteryCharge::UnregisterEventHandler()
{
    if (m_nEventHandler >= 0 && m_pComms)
        m_pComms->UnregisterEventHandler(m_nEventHandler);
    m_nEventHandler = -1;
}

int CWizardDisplayBatteryCharge::OnEnterPage(BOOL forward)
{
    if (!forward)
        return 1;
    CWizard* wizard = GetWizard();
    if (wizard)
        wizard->DisableButtons();
    // The reading comes first because it adds this logger to the name list that PrepareRax21Module
    // counts. In the other order the second logger would find a list of one and the radio module
    // would be set up again.
    RefreshBatteryReading();
    PrepareRax21Module();
    if (wizard)
        wizard->RestoreButtons();
    return 1;
}

// Reads the current logger, adds it to the run's lists and fills the heading and logger line.
// m_bBusy turns away a nested call, which would otherwise add the same logger twice.
void CWizardDisplayBatteryCharge::RefreshBatteryReading()
{
    if (m_bBusy)
        return;
    m_pResetScreen->setEnabled(false);
    m_bBusy = true;
    if (m_pComms) {
        if (m_nEventHandler < 0)
            m_nEventHandler = m_pComms->RegisterEventHandler(
                [this](int event, int data) { return OnCommsEvent(event, data); }, kCommsEventError);
        if (ILoggerLink* logger = m_pComms->GetLogger()) {
            m_nLoggerType = logger->GetLoggerType();
            const CString model = logger->GetModelName();
            const CString serial = logger->GetSerial();
            // The first attempt does not wait, so the model and heading appear at once. The
            // waiting retry runs only at the end, when the user can already see which logger is
            // being read.
            const bool read = ReadBattery(logger, false);
            if (!read) {
                m_strChargeText = LoadWizardString(2825);
                m_pProgress->setValue(0);
                if (m_pStatus) {
                    m_pStatus->m_strText = m_strChargeText;
                    m_pStatus->m_pPicture = nullptr;
                    m_pStatus->SetValue(0);
                }
            }
            // Only these logger types are read again after an empty charge; the others keep text
            // 2825.
            const bool retry = !read && IsLoggerType10Or15Or21Or23To26(m_nLoggerType);
            int number = 1;
            if (m_pLoggerNames) {
                m_pLoggerNames->push_back(DecorateSerial(serial));
                // The logger's number is the list's size after it is added: with two names already
                // there, this one becomes number 3.
                number = static_cast<int>(m_pLoggerNames->size());
            }
            if (m_pLoggerTypes)
                m_pLoggerTypes->push_back(m_nLoggerType);
            if (IsMultipleRun()) {
                m_nHeadingMode = 1;
                CString heading;
                FormatLoggerStepMessage(number, IDS_BATTERY_LOGGER_HEADING, 0, nullptr, nullptr, nullptr, heading,
                                        m_strSecondHeading, m_clrSecondHeading);
                SetHeaderText(heading, TRUE);
                const CString label = m_pLoggerNames ? m_pLoggerNames->back() : DecorateSerial(serial);
                if (m_bAppendSerial && !serial.IsEmpty())
                    ShowLoggerStepMessage({m_pLoggerText, number, IDS_BATTERY_LOGGER_WITH_SERIAL, 0xFFFFFF, 0,
                                           model.GetString(), label.GetString()});
                else
                    ShowLoggerStepMessage({m_pLoggerText, number, IDS_BATTERY_LOGGER_MODEL, 0xFFFFFF, 0,
                                           model.GetString()});
            } else {
                m_nHeadingMode = 0;
                SetHeaderText(GetPageTitle(), TRUE);
                CString text = model;
                if (m_bAppendSerial && !serial.IsEmpty())
                    text += " - " + serial;
                m_pLoggerText->SetItemCount(0);
                m_pLoggerText->SetText(text);
            }
            m_strLoggerText = m_pLoggerText->GetText();
            if (retry)
                ReadBattery(logger, true);
        }
    }
    m_pResetScreen->setEnabled(true);
    m_bBusy = false;
}

// Returns false only when the last successful read gave a charge of 0. A read that fails at the
// first attempt ends the loop with true and shows nothing. Any non-zero charge, including the
// negative state codes, counts as a reading and is shown.
bool CWizardDisplayBatteryCharge::ReadBattery(ILoggerLink* logger, bool retry)
{
    bool result = true;
    SLoggerVolatileState state;
    for (int reads = 1; logger->ReadVolatile(state); ++reads) {
        if (state.batteryCharge != 0) {
            result = true;
            ShowBatteryLevel(state);
            break;
        }
        result = false;
        if (!retry)
            break;
        // Still empty at the sixth read: the 0 is shown as the charge, but the result stays false.
        if (reads >= kBatteryReads) {
            ShowBatteryLevel(state);
            break;
        }
        WizardPause(kBatteryPauseMs);
    }
    return result;
}

void CWizardDisplayBatteryCharge::ShowBatteryLevel(const SLoggerVolatileState& state)
{
    const int type = m_nLoggerType;
    const int charge = state.batteryCharge;
    // Types 2 and 9 are always treated as kind 15, whatever the logger reports.
    const int kind = type == 2 || type == 9 ? 15 : state.batteryKind;
    const bool chargerMark = IsVT5LoggerType(type) && state.charger > 0;
    m_nBatteryCharge = charge;
    m_nBatteryKind = kind;

    CString caption = LoadWizardString(1984);
    const std::string condition = GetLoggerConditionText(kind);
    if (!condition.empty())
        caption += " (" + CString(condition.c_str()) + ")";
    m_pCaption->setText(kalvix::ui::ToQString(caption));

    // The bar is hidden only for kind 15 on types 23, 25 and 26.
    m_bBarShown = kind == 15 ? IsNotLoggerType23Or25Or26(type) : true;
    if (m_bBarShown) {
        // QProgressBar ignores a value outside its range, so a state code such as -2 would leave
        // the previous logger's charge on the bar; it is raised to 0.
        m_pProgress->setValue(std::max(charge, 0));
        if (m_pStatus) {
            m_pStatus->m_clrBackground = RGB(255, 255, 255);
            m_pStatus->m_strText.Empty();
            // Clamped before the cast, since -2 as a BYTE would be 254.
            m_pStatus->SetValue(static_cast<BYTE>(std::clamp(charge, 0, 100)));
        }
        // Each limit belongs to the lower colour. With 15 and 25, a charge of 26 is green, 25
        // yellow and 15 red. A negative charge keeps the colour already set.
        if (charge > m_nYellowThreshold)
            m_clrBar = kBatteryGreen;
        else if (charge > m_nRedThreshold)
            m_clrBar = kBatteryYellow;
        else if (charge >= 0)
            m_clrBar = kBatteryRed;
        QPalette palette = m_pProgress->palette();
        palette.setColor(QPalette::Highlight, kalvix::ui::ToQColor(m_clrBar));
        m_pProgress->setPalette(palette);
    }
    m_pProgress->setVisible(m_bBarShown && !m_pStatus);
    if (kind == 15 && m_bPictureGroup) {
        // Where the bar is not shown the picture and its text take its place.
        if (IsLoggerType23Or25Or26(type)) {
            const QRect bar = m_pProgress->geometry();
            QWidget* picture = GetDlgItem(IDC_BATTERY_PICTURE);
            // bottom() is the last row inside the bar, so + 1 is the first row below it and + 5
            // the gap. With the bar at y 52 and 22 high, the picture goes to y 79, and the text
            // keeps its template offset from the picture.
            picture->move(bar.left(), bar.bottom() + 1 + 5);
            const QPoint textAt = picture->pos() + (m_rcPictureText.topLeft() - m_rcPicture.topLeft());
            // The text may reach to 10 pixels before the reset button and 5 above the notice.
            // std::max keeps the size from going negative when the space is too small.
            const int right = GetDlgItem(IDC_BATTERY_RESET_SCREEN)->geometry().left() - 10;
            const int bottom = GetDlgItem(IDC_BATTERY_NOTICE_PICTURE)->geometry().top() - 5;
            GetDlgItem(IDC_BATTERY_PICTURE_TEXT)
                ->setGeometry(textAt.x(), textAt.y(), std::max(right - textAt.x(), 0), std::max(bottom - textAt.y(), 0));
        }
        ShowPictureGroup(true);
    } else {
        ShowPictureGroup(false);
    }
    if (m_pStatus)
        m_pStatus->setVisible(m_bBarShown);

    // A percentage needs a visible bar and a charge of 0 or more. For IsVek21LoggerType types it
    // also needs a kind above 0, except for type 24 with a charge above 0; otherwise kind 0 shows
    // string 1991 instead.
    const bool percentage =
        m_bBarShown && ((type == 24 && charge > 0) || (!IsVek21LoggerType(type) && charge >= 0) ||
                        (IsVek21LoggerType(type) && charge >= 0 && kind > 0));
    m_bFlashing = false;
    if (percentage) {
        // String 144 is used as a printf format for one int, so a translation must keep exactly
        // one %d. Without it a charge of 42 reads "42%".
        m_strChargeText.Format(LoadWizardString(144).IsEmpty() ? "%d%%" : LoadWizardString(144).GetString(), charge);
        FlashBatteryText(charge, m_strChargeText, chargerMark);
    } else {
        if ((type == 24 && charge == 0) || (IsVek21LoggerType(type) && kind == 0))
            m_strChargeText = LoadWizardString(1991);
        else
            m_strChargeText = ChargeStateText(charge);
        if (m_pStatus) {
            m_pStatus->m_strText = m_strChargeText;
            // Codes -2 to -4 show the status picture with their text; -5 has a text but no
            // picture.
            m_pStatus->m_pPicture = charge >= -4 && charge <= -2 ? m_pStatusPicture.get() : nullptr;
            m_pStatus->update();
        }
        m_pFlashing->hide();
    }
}

// Replaces the button object, so a pointer from GetFlashingButton does not outlive the next
// percentage. The geometry is copied before the delete.
void CWizardDisplayBatteryCharge::FlashBatteryText(int charge, const CString& text, bool chargerMark)
{
    // A fresh button holds only this reading's appearances; the pictures stay
    // the page's.
    const QRect place = m_pFlashing->geometry();
    delete m_pFlashing;
    m_pFlashing = new CFlashingButton(IDC_BATTERY_FLASHING, this);
    m_pFlashing->setEnabled(false);
    m_pFlashing->setGeometry(place);
    AddControl(m_pFlashing, IDC_BATTERY_FLASHING);
    // A picture index of -1 means no picture. bOwnsBitmap stays 0 because the page's unique_ptrs
    // free the bitmaps, which later buttons use again.
    auto appearance = [this](const CString& shown, COLORREF textColour, COLORREF background, int picture) {
        auto* look = new SAppearanceInfo;
        look->strText = shown;
        look->clrText = textColour;
        look->clrBackground = background;
        look->pBitmap = picture >= 0 ? GetFlashingPicture(picture) : nullptr;
        look->bOwnsBitmap = 0;
        m_pFlashing->AddAppearance(look);
    };
    const CString separator = LoadWizardString(1547) + " ";
    // The red limit itself flashes: with a limit of 15, a charge of 16 stands still and 15
    // flashes.
    if (charge > m_nRedThreshold) {
        if (chargerMark)
            appearance(LoadWizardString(2454) + separator + text, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE), 0);
        else
            appearance(text, RGB(0, 0, 0), RGB(255, 255, 255), -1);
        m_pFlashing->SetCurrentAppearance(0);
    } else {
        // Red on white, then white on red; a charging logger's pictures in
        // the same order (the third variant, then the second).
        const CString low = chargerMark
                                ? LoadWizardString(2454) + " (" + LoadWizardString(1979) + ")" + separator + text
                                : LoadWizardString(1979) + separator + text;
        appearance(low, kBatteryRed, RGB(255, 255, 255), chargerMark ? 2 : -1);
        appearance(low, RGB(255, 255, 255), kBatteryRed, chargerMark ? 1 : -1);
        m_pFlashing->StartFlashing();
        m_bFlashing = true;
    }
    m_pFlashing->show();
}

void CWizardDisplayBatteryCharge::ShowPictureGroup(bool shown)
{
    GetDlgItem(IDC_BATTERY_PICTURE)->setVisible(shown);
    GetDlgItem(IDC_BATTERY_PICTURE_TEXT)->setVisible(shown);
}

// Moving forward sets the page up for the logger now connected; going back leaves the last reading
// on show. On leaving, the event handler goes in either direction, but the completion callback
// runs only forward.
void CWizardDisplayBatteryCharge::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate) {
        UnregisterEventHandler();
        if (forward && m_completion)
            m_completion(this);
        return;
    }
    ILoggerLink* logger = m_pComms ? m_pComms->GetLogger() : nullptr;
    if (!logger)
        return;
    if (forward) {
        m_pCaption->setText(kalvix::ui::ToQString(LoadWizardString(1984)));
        if (IsMultipleRun()) {
            // The previous logger's reading goes before this one is read.
            m_pProgress->setValue(0);
            if (m_pStatus)
                m_pStatus->SetValue(0);
            m_pFlashing->StopFlashing();
            m_pFlashing->hide();
            m_strChargeText.Empty();
            m_strLoggerText.Empty();
            m_pLoggerText->SetItemCount(0);
            m_pLoggerText->SetText(CString());
        }
    }
    m_nLoggerType = logger->GetLoggerType();
    m_nProbeCount = logger->GetProbeCount();
    // Type 24 uses 20 and 30, the other types 15 and 25. The bar's colour and the flashing both
    // depend on these, so they must be set before the charge is shown.
    m_nRedThreshold = m_nLoggerType == 24 ? 20 : 15;
    m_nYellowThreshold = m_nLoggerType == 24 ? 30 : 25;
    if (m_pStatus) {
        m_pStatus->m_nCriticalLevel = static_cast<BYTE>(m_nRedThreshold);
        m_pStatus->m_nWarningLevel = static_cast<BYTE>(m_nYellowThreshold);
    }
    // The wizard's flag matters only for type 19, and a null pointer leaves the button enabled.
    m_pResetScreen->setEnabled(IsNotOldCmLoggerType(m_nLoggerType) &&
                               (m_nLoggerType != 19 || !m_pResetScreenEnable || *m_pResetScreenEnable));
    if (forward && IsMultipleRun() && m_nLoggerType == 19) {
        // A type-19 logger cannot join a run of several loggers.
        SetDlgItemText(IDC_BATTERY_NOTICE_TEXT, LoadWizardString(IDS_TYPE19_RUN_NOTICE));
        for (int id : kBatteryNoticeIds)
            GetDlgItem(id)->show();
        if (CWizard* wizard = GetWizard())
            wizard->EnableNext(FALSE);
        return;
    }
    if (forward) {
        if (!m_rcPicture.isNull()) {
            GetDlgItem(IDC_BATTERY_PICTURE)->setGeometry(m_rcPicture);
            GetDlgItem(IDC_BATTERY_PICTURE_TEXT)->setGeometry(m_rcPictureText);
        }
        // The battery kind is not known before the reading, so only types 2 and 9, whose kind is
        // always 15, can show the picture this early. ShowBatteryLevel decides for the rest.
        ShowPictureGroup(m_bPictureGroup && (m_nLoggerType == 2 || m_nLoggerType == 9));
    }
    const bool notice = IsOneOf(m_nLoggerType, {10, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26}) &&
                        logger->HasNoticeFlag();
    for (int id : kBatteryNoticeIds)
        GetDlgItem(id)->setVisible(notice);
}

// The number is a choice among the pages that follow, and its meaning depends on the wizard's
// kind: type 7 gives 3 for kind 3 but can give 1 for kind 14.
int CWizardDisplayBatteryCharge::GetNextChoice()
{
    // The list already holds this logger, so multi is true from the second logger of a run
    // onwards.
    const bool multi = IsMultipleRun() && m_pLoggerNames && m_pLoggerNames->size() > 1;
    const int type = m_nLoggerType;
    switch (m_nWizardKind) {
    case 3:
    case 15:
        if (type == 2)
            return 1;
        if (type == 7)
            return 3;
        if (type == 11)
            return 2;
        if (type == 18) {
            // The second Ambrel access ("Ambrel Access" 2) takes any Ambrel2
            // straight on, as a six-probe one.
            const CGlobalOptions* options = GetProgramOptions();
            const bool secondAccess = options != nullptr && options->GetAmbrelAccess2() != 0;
            // With four probes and no second access the answer is 2, even for the first logger.
            // With six probes it is 0 for the first logger and 2 for later ones.
            return m_nProbeCount != 6 && !secondAccess ? 2 : (multi ? 2 : 0);
        }
        if (type == 24)
            return multi ? 2 : 0;
        return multi ? (type == 19 ? 2 : 1) : 0;
    case 5:
    case 9: {
        if (!GetWizard())
            return 1;
        // Next stays disabled while the check runs, so it cannot be pressed again in the middle.
        // Without a check function the answer is 1.
        GetWizard()->EnableNext(FALSE);
        const int again = m_checkLogger ? m_checkLogger() : 0;
        GetWizard()->EnableNext(TRUE);
        return again ? 0 : 1;
    }
    case 8:
        return IsOneOf(type, {11, 18, 19, 24}) ? 1 : 0;
    case 11:
        return multi ? (IsOneOf(type, {11, 18, 19, 24}) ? 2 : 1) : 0;
    case 14: {
        const CGlobalOptions* options = GetProgramOptions();
        const COperatorModeWizardOptions* operatorOptions = options ? options->GetOperatorModeWizardOptions() : nullptr;
        // This option comes before the wizard's own flag, which is not looked at when the option
        // is set.
        if (operatorOptions && operatorOptions->m_promptResetParameters) {
            if (type == 7)
                return 3;
            if (IsOneOf(type, {11, 18, 19, 24}))
                return 2;
            return type == 2 ? 1 : 0;
        }
        if (m_pOperatorModeFlag && *m_pOperatorModeFlag)
            return type == 7 ? 1 : type == 19 ? 2 : 0;
        return type == 19 ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Returning 0 keeps the user on the page. Without a logger there is nothing to check, and the page
// may be left.
int CWizardDisplayBatteryCharge::IsPageComplete(BOOL /*isCurrent*/)
{
    if (!m_pComms || !m_pComms->GetLogger())
        return 1;
    m_pComms->m_nLastBatteryCharge = m_nBatteryCharge;
    const bool multi = IsMultipleRun() && m_pLoggerNames && m_pLoggerNames->size() > 1;
    // Type 24 goes by the charge alone. For the others kind 0 is empty even at charge 80, and
    // charge 0 is empty for a positive kind other than 15.
    const bool empty = m_nLoggerType == 24
                           ? m_nBatteryCharge == 0
                           : (m_nBatteryKind == 0 || (m_nBatteryCharge == 0 && m_nBatteryKind > 0 && m_nBatteryKind != 15));
    // Without its pack the logger records only while connected: live over
    // the cable (1) or over Bluetooth (3).
    if (multi && IsOneOf(m_nLoggerType, {23, 24, 25, 26}) && empty && m_pSamplingChoice && *m_pSamplingChoice != 1 &&
        *m_pSamplingChoice != 3) {
        AfxMessageBox(LoadWizardString(2005));
        return 0;
    }
    // The logger's mains noise rejection against the options: Cancel keeps
    // the page, No is remembered for the reset (or keeps the page when the
    // wizard has no answer to remember it in).
    CGlobalOptions* options = GetProgramOptions();
    if (!options)
        return 1;
    // Set to 1 before the check so that a No given for an earlier logger does not carry over to
    // this one.
    if (m_pNoiseRejectionAnswer)
        *m_pNoiseRejectionAnswer = 1;
    const int answer = options->CheckNoiseRejection(m_pComms->GetLogger()->Get60HzRejection(), m_nLoggerType);
    if (answer == IDCANCEL)
        return 0;
    if (answer == IDNO) {
        if (!m_pNoiseRejectionAnswer)
            return 0;
        *m_pNoiseRejectionAnswer = 0;
    }
    return 1;
}
