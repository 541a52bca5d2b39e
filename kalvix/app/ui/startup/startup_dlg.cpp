/*
 * Shows the task buttons of a start-up mode and turns a click into the dialog's result. The
 * context, read from the application beforehand, must be set before OnInitDialog, because that is
 * where the buttons are chosen, created and then laid out. A button's command arrives in
 * OnButtonCommand, which may refuse it, ask a second question or end the dialog. Painting relies
 * on the banner frame and the font that LayOut left behind.
 */
#include "kalvix/app/ui/startup/startup_dlg.h"

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/controls/ui/hover_choice.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/dialogs/ui/selection/select_oven_product_recipe_dlg.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace startup_dlg {
constexpr COLORREF kDisabledButtonText = 0xC0C0C0;
constexpr int kTallerButtons = 6;
constexpr int kTallButtonCount = 7;
} // namespace startup_dlg

// The flags are a snapshot, but the options stay a borrowed pointer that OptionsUnlocked reads
// again at a click, so they must outlive the screen.
SStartupDlgContext MakeStartupDlgContext(CKalvixApp& app)
{
    SStartupDlgContext context;
    context.mode = app.GetProfile().GetStartupScreenMode();
    context.options = app.GetGlobalOptions();
    if (context.options != nullptr)
        context.allowMultipleFilesInRealTime = context.options->GetAllowMultipleFilesInRealTime() != 0;
    SStartupButtonConditions& c = context.conditions;
    CCustomizeableFeatures* features = app.GetCustomizeableFeatures();
    context.ready = features != nullptr && app.GetDocument() != nullptr;
    // Without the features object these conditions keep the defaults of their struct; the block
    // for the document below works the same way.
    if (features != nullptr) {
        c.processSetup = features->IsFeatureShown(368) != 0;
        c.trendAnalysis = features->IsFeatureShown(2705) != 0;
        c.toleranceCurves = features->IsFeatureShown(2585) != 0;
        c.downloadPlus = features->IsFeatureShown(2623) != 0;
        c.cureValue = features->IsAnalysisShown(0, 0, 7) != 0;
        c.bakeChart = features->IsAnalysisShown(0, 0, 11) != 0;
    }
    if (CKalvixDoc* document = app.GetDocument()) {
        const CVekfile* run = document->GetVekfile();
        c.measuredRunShown = run != nullptr && !document->IsCurrentPrediction();
        // The null test must stay in front, since the later terms call through run.
        c.furnaceSurveyReport = run != nullptr && !document->IsReportWizardOpen() && run->IsFurnaceSurveyRun()
                                && run->GetFurnaceSurveyDetails() != nullptr;
        context.realTime = document->IsRealTimeModeActive();
        context.separateLoggerTabs = run != nullptr && run->IsSeparateLoggerTabs();
    }
    return context;
}

CStartupDlg::CStartupDlg(const CString& productTitle, UINT templateId, QWidget* parent)
    : CDialog(templateId, parent), m_productTitle(productTitle), m_banner(kalvix::ui::ToQString(productTitle))
{
    // The template: the white banner with one button's place, the check
    // box, the version text and the buttons of the bottom bar.
    resize(700, 420);
    auto* banner = new QWidget(this);
    banner->setGeometry(8, 8, 684, 360);
    banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(banner, IDC_BANNER);
    auto* placeholder = new QWidget(this);
    placeholder->setGeometry(24, 80, 320, 64);
    AddControl(placeholder, IDC_PLACEHOLDER);
    auto* check = new QCheckBox(kalvix::ui::ToQString(CString("Show at start-up")), this);
    check->setGeometry(8, 380, 150, 20);
    AddControl(check, IDC_SHOW_AT_STARTUP);
    // Qt emits clicked for the user's click and not for setChecked, so the member follows the
    // user's choice and can be read with GetShowAtStartup after the dialog has closed.
    connect(check, &QCheckBox::clicked, this, [this](bool on) { m_showAtStartup = on ? 1 : 0; });
    auto* version = new QLabel(this);
    version->setGeometry(160, 380, 300, 20);
    AddControl(version, IDC_VERSION);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(520, 376, 80, 26);
    AddControl(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, [this] { OnButtonCommand(IDOK); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->hide();
    AddControl(cancel, IDCANCEL);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setGeometry(604, 376, 80, 26);
    AddControl(help, IDC_HELP_BUTTON);
    connect(help, &QPushButton::clicked, this, [this] { OnButtonCommand(IDC_HELP_BUTTON); });
}

CStartupDlg::~CStartupDlg()
{
    // A QObject leaves its parent's child list when it is deleted, so the base destructor does not
    // delete these buttons a second time.
    for (CHoverControl* button : m_buttons)
        delete button;
    m_buttons.clear();
}

BOOL CStartupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_SHOW_AT_STARTUP, m_showAtStartup ? 1 : 0);
    if (auto* version = GetDlgItemAs<QLabel>(IDC_VERSION)) {
        IAppServices* services = GetAppServices();
        version->setText(kalvix::ui::ToQString(
            "Version " + ProgramVersionText(services != nullptr ? services->GetUnitsFormatter() : nullptr)));
        version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Leaving here also skips the font fitting in LayOut, so paintEvent then fills the banner
    // white and draws no text.
    if (!m_context.ready)
        return TRUE;
    // LayOut places the buttons found in m_buttons and gives up on an empty list, so they have to
    // be made first.
    MakeButtons(StartupScreenButtons(m_context.mode, m_context.conditions));
    LayOut();
    return TRUE;
}

// The hidden placeholder serves as the pattern: every button starts on its rectangle, and LayOut
// later spreads them out.
void CStartupDlg::MakeButtons(const std::vector<int>& ids)
{
    using namespace startup_dlg;
    QWidget* placeholder = GetDlgItem(IDC_PLACEHOLDER);
    if (placeholder == nullptr)
        return;
    QRect rect = placeholder->geometry();
    // Up to six buttons get the extra height: the constructor's 64 pixels become 70. From seven on
    // they keep 64.
    if (static_cast<int>(ids.size()) < kTallButtonCount)
        rect.setBottom(rect.bottom() + kTallerButtons);
    // The changed rectangle is stored back because LayOut takes the width and height of all
    // buttons from the placeholder.
    placeholder->setGeometry(rect);
    placeholder->hide();
    const QString face = font().family();
    for (size_t i = 0; i < ids.size(); ++i) {
        const SStartupButtonLook look = StartupScreenButtonLook(ids[i], m_context.mode);
        SHoverChoice choice{ids[i], look.picture, look.title, look.description};
        // Only the title and description go through the industry mapping; the picture id is used
        // as it is.
        if (look.mappedTexts) {
            choice.titleId = static_cast<UINT>(GetIndustryResourceId(static_cast<int>(look.title), 0));
            choice.textId = static_cast<UINT>(GetIndustryResourceId(static_cast<int>(look.description), 0));
        }
        // QRect::right() is the last pixel inside, while CRect ends one past it. A placeholder at
        // 24 with width 320 has right() 343, so 344 is passed; without the + 1 the button would
        // lose a pixel each way.
        CHoverControl* button = CreateHoverChoice(
            this, CRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1), choice, face);
        // The control id is the position, so the third button is 102 whatever its command. To find
        // a button by command, use GetButton.
        kalvix::ui::SetControlId(button, IDC_FIRST_BUTTON + static_cast<int>(i));
        connect(button, &CHoverControl::CommandPosted, this, &CStartupDlg::OnButtonCommand);
        // Outside real-time mode no button is disabled here, whatever its look says.
        if (m_context.realTime
            && !IsStartupButtonLive(look.live, m_context.allowMultipleFilesInRealTime, m_context.separateLoggerTabs)) {
            button->setEnabled(false);
            button->SetTextColour(kDisabledButtonText);
        }
        m_buttons.push_back(button);
    }
}

void CStartupDlg::LayOut()
{
    QWidget* bannerFrame = GetDlgItem(IDC_BANNER);
    QWidget* placeholder = GetDlgItem(IDC_PLACEHOLDER);
    QWidget* check = GetDlgItem(IDC_SHOW_AT_STARTUP);
    QWidget* version = GetDlgItem(IDC_VERSION);
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* help = GetDlgItem(IDC_HELP_BUTTON);
    if (bannerFrame == nullptr || placeholder == nullptr || check == nullptr || version == nullptr || ok == nullptr
        || help == nullptr || m_buttons.empty())
        return;
    const QRect banner = bannerFrame->geometry();
    const int w = placeholder->width();
    const int h = placeholder->height();
    const int x0 = banner.left() + kColumnGap;
    // With the constructor's geometry x0 is 8 + 16 = 24 and x1, the right edge of the last column,
    // is 24 + 336 + 320 = 680.
    const int x1 = x0 + (w + kColumnGap) * (kColumns - 1) + w;
    int y0 = banner.top() + 6;
    if (!m_productTitle.IsEmpty()) {
        m_banner.Fit(QRect(x0, banner.top() + 6, x1 - x0, 2000), 0, kStartupScreenFirstFontHeight);
        // Room for two lines of the name's height with 6 pixels above and below: a banner top of 8
        // and a name height of 40 start the buttons at 100. Without a title they start 6 pixels
        // under the banner's top.
        y0 = banner.top() + 12 + 2 * m_banner.GetNameHeight();
    }
    const int count = static_cast<int>(m_buttons.size());
    const int rows = StartupScreenRows(count);
    int maxBottom = 0;
    // Columns are filled from top to bottom: with four rows, index 5 goes to column 1, row 1.
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        const int x = x0 + column * (w + kColumnGap);
        const int y = y0 + row * (h + kRowGap);
        m_buttons[static_cast<size_t>(i)]->setGeometry(x, y, w, h);
        m_buttons[static_cast<size_t>(i)]->update();
        maxBottom = std::max(maxBottom, y + h);
    }
    // The frame grows or shrinks to leave one column gap beyond the last column and the lowest
    // button. paintEvent fills exactly this rectangle.
    bannerFrame->setGeometry(banner.left(), banner.top(), x1 + kColumnGap - banner.left(),
                             maxBottom + kColumnGap - banner.top());
    const int barHeight = std::max({check->height(), version->height(), ok->height(), help->height()});
    // The client area; the window manager adds the frame and caption.
    resize(x1 + kColumnGap + banner.left(), maxBottom + 26 + barHeight);
    const int yb = maxBottom + kColumnGap;
    const int bar = barHeight + 10;
    const auto centred = [yb, bar](const QWidget* control) { return yb + bar / 2 - control->height() / 2; };
    check->move(banner.left(), centred(check));
    help->move(x1 + kColumnGap - help->width(), centred(help));
    // Help, OK and version are placed from right to left, each from the new position of the one
    // before. Another order would use stale coordinates.
    ok->move(help->x() - 4 - ok->width(), centred(ok));
    const int versionLeft = banner.left() + check->width() + 4;
    version->setGeometry(versionLeft, yb + 5, std::max(1, ok->x() - 4 - versionLeft), std::max(1, bar - 10));
    kalvix::ui::CentreOverOwner(*this);
}

CHoverControl* CStartupDlg::GetButton(int commandId) const
{
    return FindHoverChoice(m_buttons, commandId);
}

// Counts as unlocked when there are no options, when they have no password, or when it has been
// entered already. Only command 3001 asks.
bool CStartupDlg::OptionsUnlocked() const
{
    const CGlobalOptions* options = m_context.options;
    return options == nullptr || !options->HasPassword() || options->GetPasswordEntered() != 0;
}

void CStartupDlg::OnButtonCommand(int commandId)
{
    switch (commandId) {
    case IDOK:
        OnOK();
        return;
    case IDCANCEL:
        OnCancel();
        return;
    case IDC_HELP_BUTTON:
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
        return;
    // This command does not end the screen by itself. A second chooser opens, and the dialog ends
    // with the chooser's id, so the caller receives new oven, product or recipe and not 1918. With
    // any other answer the screen stays open.
    case 1918: {
        int chosen = IDCANCEL;
        if (m_context.chooseNewSetUp) {
            chosen = m_context.chooseNewSetUp(this);
        } else {
            CSelectOvenProductRecipeDlg chooser(this);
            chosen = static_cast<int>(chooser.DoModal());
        }
        if (chosen == CSelectOvenProductRecipeDlg::IDC_NEW_OVEN || chosen == CSelectOvenProductRecipeDlg::IDC_NEW_PRODUCT
            || chosen == CSelectOvenProductRecipeDlg::IDC_NEW_RECIPE)
            EndDialog(chosen);
        return;
    }
    case 3001:
        if (!OptionsUnlocked()) {
            ShowMessageBox(IDS_LOCKED_OPTIONS, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
            return;
        }
        break;
    default:
        break;
    }
    // Ids without a button on this screen are ignored. An unlocked 3001 also ends here.
    if (GetButton(commandId) != nullptr)
        EndDialog(commandId);
}

void CStartupDlg::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    QWidget* bannerFrame = GetDlgItem(IDC_BANNER);
    if (bannerFrame == nullptr)
        return;
    QPainter painter(this);
    const QRect banner = bannerFrame->geometry();
    // The fill comes before the font test, so the banner is white even when no text can be drawn.
    painter.fillRect(banner, Qt::white);
    if (m_banner.GetFontHeight() == 0 || m_productTitle.IsEmpty())
        return;
    // The same left edge and width as in LayOut's fitting: a frame 688 wide gives 656, which is x1
    // - x0 there. Change both together, or the fitted name may no longer match its space.
    const QRect area(banner.left() + kColumnGap, banner.top(), banner.width() - 2 * kColumnGap, banner.height());
    m_banner.Draw(painter, area, banner.top() + 6, false);
}
