/*
 * Runs start-up screens made of a few large tiles, where some tiles may need a password. The base
 * class does the layout, tiles, prompts and painting, while the derived classes supply the tile
 * list, text size, help topic and the rule for leaving. OnInitDialog turns placeholders into
 * tiles; a click reaches OnChoice, which applies that rule, stores the command and closes the
 * dialog. The services are a borrowed pointer used until then, so they must outlive the screen.
 */
#include "kalvix/app/ui/startup/startup_mode_screens.h"

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/app/startup_screen_rules.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace startup_mode_screens {
// The template's layout, in pixels.
constexpr int kWidth = 520;
constexpr int kPanelHeight = 340;
constexpr int kChoiceLeft = 20;
constexpr int kChoiceTop = 96;
constexpr int kChoiceHeight = 70;
// Leaves 8 pixels between tiles 70 high. The third starts at 96 + 2 * 78 = 252 and ends at 322,
// still inside the panel of 340.
constexpr int kChoiceStep = 78;
} // namespace startup_mode_screens

CStartupModeScreen::CStartupModeScreen(UINT templateId, const QString& modeName,
                                       const SStartupScreenServices* services, QWidget* parent)
    : CDialog(templateId, parent), m_services(services), m_banner(modeName)
{
    using namespace startup_mode_screens;
    setFixedSize(kWidth, kPanelHeight + 50);
    auto* panel = new QWidget(this);
    panel->setGeometry(0, 0, kWidth, kPanelHeight);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(panel, IDC_PANEL);
    // Only placeholders are made here: Choices is pure virtual in this class, and the derived
    // override cannot be reached until construction is over.
    for (int i = 0; i < 3; ++i) {
        auto* placeholder = new QWidget(this);
        placeholder->setGeometry(kChoiceLeft, kChoiceTop + i * kChoiceStep, kWidth - 2 * kChoiceLeft, kChoiceHeight);
        AddControl(placeholder, IDC_FIRST_CHOICE + i);
    }
    auto* version = new QLabel(this);
    version->setWordWrap(true);
    version->setGeometry(kChoiceLeft, kPanelHeight + 14, 280, 20);
    AddControl(version, IDC_VERSION);
    auto* ok = new QPushButton(kalvix::ui::ToQString(CString("OK")), this);
    ok->setGeometry(kWidth - kChoiceLeft - 90, kPanelHeight + 10, 90, 28);
    AddControl(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    // Help beside OK (and F1): connected once the screen knows its topic.
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setGeometry(kWidth - kChoiceLeft - 190, kPanelHeight + 10, 90, 28);
    AddControl(help, IDC_HELP_COMMAND);
}

CStartupModeScreen::~CStartupModeScreen()
{
    // Deleting a tile removes it from its parent's children, so the base destructor does not meet
    // it again.
    for (CHoverControl* choice : m_choices)
        delete choice;
}

BOOL CStartupModeScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    // HelpTopic is virtual too, hence the connection here. It comes before the services test so
    // that Help also works on a screen without services.
    if (auto* help = GetDlgItemAs<QPushButton>(IDC_HELP_COMMAND))
        ConnectDialogHelp(this, help, HelpTopic());
    if (m_services == nullptr)
        return 0;
    const QString face = font().family();
    for (const SHoverChoice& choice : Choices()) {
        // A tile's command id doubles as the control id of its placeholder; a choice with no
        // matching placeholder gets no tile.
        QWidget* placeholder = GetDlgItem(choice.commandId);
        if (placeholder == nullptr)
            continue;
        const QRect r = placeholder->geometry();
        placeholder->hide();
        CHoverControl* tile = CreateHoverChoice(this, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), choice,
                                                face, ChoiceTextSize());
        connect(tile, &CHoverControl::CommandPosted, this, &CStartupModeScreen::OnChoice);
        m_choices.push_back(tile);
    }
    // Placeholders without a tile on this screen stay hidden.
    for (int id = IDC_FIRST_CHOICE; id <= IDC_THIRD_CHOICE; ++id)
        if (GetChoice(id) == nullptr && GetDlgItem(id) != nullptr)
            GetDlgItem(id)->hide();
    // The version line, centred on the OK button.
    if (auto* version = GetDlgItemAs<QLabel>(IDC_VERSION)) {
        const CString product = m_services != nullptr ? m_services->productName : CString();
        IAppServices* services = GetAppServices();
        version->setText(kalvix::ui::ToQString(ProgramProductVersionLine(
            product.GetString(), services != nullptr ? services->GetUnitsFormatter() : nullptr)));
        // The height is that of the text wrapped to the label's width, so a longer text grows
        // equally up and down. With OK at 350 and 28 high the centre is 363, and a text 40 high
        // starts at 343.
        const int height = version->heightForWidth(version->width());
        const QRect ok = GetDlgItem(IDOK)->geometry();
        version->setGeometry(version->x(), ok.center().y() - height / 2, version->width(), std::max(1, height));
    }
    // A surrounding window takes over this screen's title, so a derived class must set its title
    // before calling this method.
    if (parentWidget() != nullptr)
        parentWidget()->setWindowTitle(windowTitle());
    return TRUE;
}

CHoverControl* CStartupModeScreen::GetChoice(int commandId) const
{
    return FindHoverChoice(m_choices, commandId);
}

// The banner forgets its font with the old name; the repaint requested here makes paintEvent fit a
// new one.
void CStartupModeScreen::SetModeName(const QString& name)
{
    m_banner.SetModeName(name);
    update();
}

void CStartupModeScreen::OnChoice(int commandId)
{
    if (commandId == IDC_HELP_COMMAND) {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(HelpTopic());
        return;
    }
    // The first tile is free, and every other command has to pass the screen's rule. A refusal
    // returns before m_result is written, so the screen stays open and the result remains
    // kNoChoice.
    if (commandId != IDC_FIRST_CHOICE && !MayLeaveForFullProgram())
        return;
    m_result = commandId;
    EndDialog(IDCANCEL);
}

// Precondition: m_services and its users are not null. Both are used here without a test, and the
// callers below check them first.
bool CStartupModeScreen::CheckTechnicianPassword()
{
    CUsersManager* users = m_services->users;
    if (users->GetUserCount() == 0)
        return true;
    const CUser* account = users->FindUser(CUsersManager::GetTechnicianName());
    if (account == nullptr || !account->HasPassword())
        return true;
    CProcessFilePasswordDlg prompt(CString(), 6, FALSE, this);
    prompt.SetOptions(m_services->options);
    // The check holds the account pointer and not a copy, so the account must exist until DoModal
    // returns.
    prompt.SetPasswordCheck([account](const CString& typed) { return account->CheckPassword(typed); });
    // A correct password leaves with the tile that asked for it.
    return prompt.DoModal() == IDOK;
}

bool CStartupModeScreen::MayLeaveOperatorMode()
{
    // Anything missing refuses the exit, since without the options it is unknown whether a
    // password is required.
    if (m_services == nullptr || m_services->users == nullptr || m_services->options == nullptr)
        return false;
    const COperatorModeWizardOptions* operatorMode = m_services->options->GetOperatorModeWizardOptions();
    if (operatorMode == nullptr)
        return false;
    CUsersManager* users = m_services->users;
    if (users->GetUserCount() <= 0 || !operatorMode->m_passwordProtect)
        return true;
    const CUser* account = users->FindUser(CUsersManager::GetTechnicianName());
    // This test has to come before the call: CheckTechnicianPassword answers true for a missing
    // account or password, which would skip the master password below. With protection on, one
    // other user and no technician account, the master password is asked for.
    if (account != nullptr && account->HasPassword())
        return CheckTechnicianPassword();
    // Protected without a technician's password: the master password
    // guards the way out, so that a missing account opens nothing.
    const CGlobalOptions* options = m_services->options;
    if (!options->HasMasterPassword())
        return true;
    CProcessFilePasswordDlg prompt(CString(), 6, FALSE, this);
    prompt.SetOptions(m_services->options);
    prompt.SetPasswordCheck([options](const CString& typed) { return options->CheckMasterPassword(typed); });
    return prompt.DoModal() == IDOK;
}

// The font is fitted on painting, once the tiles have their places. After a success Fit returns at
// once; after a failure each repaint tries again and leaves the panel white.
void CStartupModeScreen::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    QWidget* panel = GetDlgItem(IDC_PANEL);
    QWidget* first = GetDlgItem(IDC_FIRST_CHOICE);
    if (panel == nullptr || first == nullptr)
        return;
    QPainter painter(this);
    painter.fillRect(panel->geometry(), Qt::white);
    // Without a first tile its placeholder still gives the position, as hiding a widget keeps its
    // geometry.
    const QRect tile = GetChoice(IDC_FIRST_CHOICE) != nullptr ? GetChoice(IDC_FIRST_CHOICE)->geometry()
                                                              : first->geometry();
    const QRect textArea(tile.left(), panel->y(), tile.width(), panel->height());
    if (!m_banner.Fit(textArea))
        return;
    // Puts the boundary between the two lines near the middle of the space above the tile: with
    // the tile at 96 and a name height of 20, the text starts at 48 - 20 = 28.
    const int top = (tile.top() - panel->y()) / 2 + panel->y() - m_banner.GetNameHeight();
    m_banner.Draw(painter, textArea, top, false);
}

// --- the reflow-survey screen

CStartupMarquonDlg::CStartupMarquonDlg(const SStartupScreenServices* services, QWidget* parent)
    : CStartupModeScreen(IDD, QStringLiteral("Marquon"), services, parent)
{
}

// The title and banner line are loaded before the base call, which passes the title on to the
// parent window. If a string cannot be loaded, the text set earlier stays.
BOOL CStartupMarquonDlg::OnInitDialog()
{
    CString title;
    if (title.LoadString(IDS_TITLE))
        setWindowTitle(kalvix::ui::ToQString(title));
    CString line;
    if (line.LoadString(IDS_BANNER_LINE))
        SetModeName(kalvix::ui::ToQString(line));
    const BOOL result = CStartupModeScreen::OnInitDialog();
    // The string sizes the buttons' titles here.
    const int titleHeight = TitleFontHeight();
    // Tiles exist only after the base call, and not at all without services, hence the null test.
    for (const int id : {static_cast<int>(IDC_FIRST_CHOICE), static_cast<int>(IDC_FULL_PROGRAM)})
        if (CHoverControl* choice = GetChoice(id))
            choice->m_nTitleFontHeight = titleHeight;
    return result;
}

std::vector<SHoverChoice> CStartupMarquonDlg::Choices() const
{
    // Each row holds the command, picture, title and description ids. There is no third row, so
    // the base class hides the third placeholder.
    return {{IDC_FIRST_CHOICE, 3250, 2395, 1409}, {IDC_FULL_PROGRAM, 3128, 736, 844}};
}

int CStartupMarquonDlg::TitleFontHeight() const
{
    CString text;
    text.LoadString(IDS_TEXT_SIZE);
    return HoverTextSizeFromText(text);
}

// The null tests fulfil the precondition of CheckTechnicianPassword. This rule needs no options
// and never asks for the master password.
bool CStartupMarquonDlg::MayLeaveForFullProgram()
{
    if (m_services == nullptr || m_services->users == nullptr)
        return false;
    return CheckTechnicianPassword();
}

// --- the ZAV survey screen

CZavSurveyStartupDlg::CZavSurveyStartupDlg(const SStartupScreenServices* services, QWidget* parent)
    : CStartupModeScreen(IDD, QStringLiteral("ZAV Marquon"), services, parent)
{
}

std::vector<SHoverChoice> CZavSurveyStartupDlg::Choices() const
{
    // Only the picture of the third tile depends on the flag; its command and texts stay the same.
    const UINT third = m_services != nullptr && m_services->veradazActive ? 3119 : 3123;
    return {{IDC_FIRST_CHOICE, 3127, 2395, 734}, {IDC_FULL_PROGRAM, 3128, 736, 739}, {IDC_THIRD_CHOICE, third, 741, 743}};
}

// The second and third tiles both pass through this rule, so either may prompt for the
// technician's password.
bool CZavSurveyStartupDlg::MayLeaveForFullProgram()
{
    if (m_services == nullptr || m_services->users == nullptr)
        return false;
    return CheckTechnicianPassword();
}

// --- the food operator-mode screen

CFoodKelvoOperatorModeStartupDlg::CFoodKelvoOperatorModeStartupDlg(const SStartupScreenServices* services,
                                                                   QWidget* parent)
    : CStartupModeScreen(IDD, QStringLiteral("Food Kelvo"), services, parent)
{
}

std::vector<SHoverChoice> CFoodKelvoOperatorModeStartupDlg::Choices() const
{
    return {{IDC_FIRST_CHOICE, 3176, 2395, 842}, {IDC_FULL_PROGRAM, 3128, 736, 844}};
}

// OnInitDialog hands this size to every tile as it is created; the base class passes 0 instead.
int CFoodKelvoOperatorModeStartupDlg::ChoiceTextSize() const
{
    CString text;
    text.LoadString(IDS_TEXT_SIZE);
    return HoverTextSizeFromText(text);
}

// Unlike the two survey screens, this one follows the operator-mode rule, which can fall back on
// the master password.
bool CFoodKelvoOperatorModeStartupDlg::MayLeaveForFullProgram()
{
    return MayLeaveOperatorMode();
}

// --- the oven operator-mode screen

COvenKelvoOperatorModeStartupDlg::COvenKelvoOperatorModeStartupDlg(const SStartupScreenServices* services,
                                                                   QWidget* parent)
    : CStartupModeScreen(IDD, QStringLiteral("Oven Kelvo"), services, parent)
{
}

std::vector<SHoverChoice> COvenKelvoOperatorModeStartupDlg::Choices() const
{
    // Differs from the food screen in the first tile's picture only.
    return {{IDC_FIRST_CHOICE, 3177, 2395, 842}, {IDC_FULL_PROGRAM, 3128, 736, 844}};
}

// Reads the same string as the food screen, so changing that string resizes the tile text on both.
int COvenKelvoOperatorModeStartupDlg::ChoiceTextSize() const
{
    CString text;
    text.LoadString(IDS_STARTUP_TILE_TEXT_SIZE);
    return HoverTextSizeFromText(text);
}
