/*
 * Builds the start-up menus from a table of buttons that each variant hands to the shared base
 * class. The constructor sets out plain placeholder widgets; OnInitDialog later hides them and
 * puts picture tiles in their place under the same control ids. Only then does it call
 * LayOutVariant, because the variants move tiles that must already exist. A click travels from the
 * tile's CommandPosted signal to OnButton, which looks the id up in the table and ends the dialog
 * with the code found there.
 */
#include "kalvix/workflows/ui/variant_startup_menus.h"

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/controls/ui/hover_choice.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/dialogs/ui/selection/select_oven_product_recipe_dlg.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace variant_startup_menus {
namespace {

constexpr int kMenuLeft = 16;
constexpr int kMenuColumnWidth = 250;
constexpr int kMenuColumnGap = 12;
constexpr int kMenuTop = 24;
// The pitch must stay larger than the tile height: 64 less 56 leaves a gap of 8 between rows.
constexpr int kMenuRowPitch = 64;
constexpr int kMenuTileHeight = 56;
constexpr int kMenuRows = 4;
constexpr int kMenuBakeChartAnalysis = 11;

// Where each button's placeholder stands: column and row.
QRect MenuPlaceholder(int control)
{
    // Column 0, row 0 is the starting value, so the first case has nothing to set. For
    // IDC_CURE_VALUE, column 1 and row 2 give x = 16 + 262 = 278 and y = 24 + 128 = 152.
    int column = 0, row = 0;
    switch (control) {
    case CKelvoStartupMenu::IDC_OPEN_RUNS: break;
    case CKelvoStartupMenu::IDC_PROCESS: row = 1; break;
    case CKelvoStartupMenu::IDC_SETUP: row = 2; break;
    case CKelvoStartupMenu::IDC_TOLERANCE: row = 3; break;
    case CKelvoStartupMenu::IDC_PROFILE: column = 1; break;
    case CKelvoStartupMenu::IDC_LOAD_PROFILE: column = 1, row = 1; break;
    case CKelvoStartupMenu::IDC_CURE_VALUE: column = 1, row = 2; break;
    // These two share one cell, so a table may list only one of them: the multi-logger menu has
    // the spare, the oven menu the bake chart.
    case CKelvoStartupMenu::IDC_BAKE_CHART:
    case CKelvoStartupMenu::IDC_SPARE: column = 1, row = 3; break;
    // IDC_SPC lands here, at y = 24 + 4 * 64 = 280, which is where the panel ends. The variants
    // that have it move it in LayOutVariant.
    default: column = 1, row = 4; break;
    }
    return QRect(kMenuLeft + column * (kMenuColumnWidth + kMenuColumnGap), kMenuTop + row * kMenuRowPitch,
                 kMenuColumnWidth, kMenuTileHeight);
}

CString MenuProductName()
{
    // Without the services the name is empty, and the version line is still made from it.
    const IOperatorRunServices* services = GetOperatorRunServices();
    return services != nullptr ? services->GetProductDisplayName() : CString();
}

} // namespace
} // namespace variant_startup_menus

CKelvoStartupMenu::CKelvoStartupMenu(UINT templateId, std::vector<SMenuButton> buttons, QWidget* parent)
    : CDialog(templateId, parent), m_buttonTable(std::move(buttons))
{
    using namespace variant_startup_menus;
    // Two columns with a margin on either side: 32 + 500 + 12 = 544. The panel is 24 + 4 * 64 =
    // 280 high, which makes the window 544 by 350.
    const int width = 2 * kMenuLeft + 2 * kMenuColumnWidth + kMenuColumnGap;
    const int panelBottom = kMenuTop + kMenuRows * kMenuRowPitch;
    // The version line stands under the check box and the buttons: the
    // product name and version are longer than the room beside them.
    setFixedSize(width, panelBottom + 70);
    auto* panel = new QWidget(this);
    panel->setGeometry(0, 0, width, panelBottom);
    // The panel covers the whole button area, so it has to let mouse events through.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(panel, IDC_PANEL);
    auto* frame = new QWidget(this);
    frame->setGeometry(0, 0, width, panelBottom);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(frame, IDC_PANEL_FRAME);
    for (const SMenuButton& button : m_buttonTable) {
        auto* placeholder = new QWidget(this);
        placeholder->setGeometry(MenuPlaceholder(button.control));
        AddControl(placeholder, button.control);
    }
    auto* check = new QCheckBox(QStringLiteral("Show this menu at start-up"), this);
    check->setGeometry(kMenuLeft, panelBottom + 12, 220, 24);
    AddControl(check, IDC_CHECK);
    // Keeps the flag in step with the box, so that the caller can read it after the menu has
    // ended.
    connect(check, &QCheckBox::toggled, this, [this](bool on) { m_nCheckFlag = on ? 1 : 0; });
    auto* version = new QLabel(this);
    version->setGeometry(kMenuLeft, panelBottom + 44, width - 2 * kMenuLeft, 20);
    AddControl(version, IDC_VERSION);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(width - kMenuLeft - 90, panelBottom + 10, 90, 28);
    AddControl(ok, IDOK);
    // OK picks no command, so it takes the same way out as cancelling.
    connect(ok, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setGeometry(width - kMenuLeft - 190, panelBottom + 10, 90, 28);
    AddControl(help, IDC_HELP_COMMAND);
    connect(help, &QPushButton::clicked, this, [this] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(GetTemplateId());
    });
}

CKelvoStartupMenu::~CKelvoStartupMenu()
{
    // A Qt child that is deleted takes itself off its parent's list, so the base destructor does
    // not delete a tile a second time.
    for (CHoverControl* button : m_buttons)
        delete button;
}

BOOL CKelvoStartupMenu::OnInitDialog()
{
    CDialog::OnInitDialog();
    const QString face = font().family();
    for (const SMenuButton& button : m_buttonTable) {
        QWidget* placeholder = GetDlgItem(button.control);
        if (placeholder == nullptr)
            continue;
        const QRect r = placeholder->geometry();
        // The placeholder is hidden but not removed, so its id now stands for two widgets. Use
        // GetButton to reach the tile.
        placeholder->hide();
        SHoverChoice choice{button.control, button.bitmap, button.heading, button.description};
        // QRect::right() is left + width - 1, while CRect takes the edge beyond it: a tile at 278
        // that is 250 wide has right() 527 and needs 528.
        CHoverControl* tile =
            CreateHoverChoice(this, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), choice, face, 0);
        connect(tile, &CHoverControl::CommandPosted, this, &CKelvoStartupMenu::OnButton);
        m_buttons.push_back(tile);
    }
    LayOutVariant();
    if (auto* version = GetDlgItemAs<QLabel>(IDC_VERSION)) {
        IAppServices* services = GetAppServices();
        version->setText(kalvix::ui::ToQString(
            ProgramProductVersionLine(variant_startup_menus::MenuProductName().GetString(),
                                      services != nullptr ? services->GetUnitsFormatter() : nullptr)));
    }
    // The flag is copied into the box once, here. SetCheckFlag must therefore be called before the
    // menu opens; a later call changes the flag but not the box.
    CheckDlgButton(IDC_CHECK, m_nCheckFlag ? 1 : 0);
    return TRUE;
}

CHoverControl* CKelvoStartupMenu::GetButton(int control) const
{
    return FindHoverChoice(m_buttons, control);
}

void CKelvoStartupMenu::OnButton(int control)
{
    for (const SMenuButton& button : m_buttonTable) {
        if (button.control != control)
            continue;
        // The set-up code is a question rather than a result: the caller gets the id of the kind
        // chosen in the second dialog instead.
        if (button.code != kSetUpCode) {
            EndDialog(button.code);
            return;
        }
        // Which set-up: a cancelled choice keeps the menu.
        CSelectOvenProductRecipeDlg chooser(nullptr);
        const int chosen = static_cast<int>(chooser.DoModal());
        if (chosen == CSelectOvenProductRecipeDlg::IDC_NEW_OVEN || chosen == CSelectOvenProductRecipeDlg::IDC_NEW_PRODUCT
            || chosen == CSelectOvenProductRecipeDlg::IDC_NEW_RECIPE)
            EndDialog(chosen);
        return;
    }
}

void CKelvoStartupMenu::ShiftControl(int id, int dy, int dh)
{
    // The tile is tried first, because a button's hidden placeholder has the same id and moving
    // that would change nothing on the screen. An id with neither is ignored.
    QWidget* control = GetButton(id) != nullptr ? static_cast<QWidget*>(GetButton(id)) : GetDlgItem(id);
    if (control != nullptr)
        control->setGeometry(control->x(), control->y() + dy, control->width(), control->height() + dh);
}

void CKelvoStartupMenu::paintEvent(QPaintEvent* event)
{
    // The base paints first so that it cannot cover the white. The rectangle is read from the
    // panel at each painting, so it follows when the oven menu makes the panel taller.
    CDialog::paintEvent(event);
    if (QWidget* panel = GetDlgItem(IDC_PANEL)) {
        QPainter painter(this);
        painter.fillRect(panel->geometry(), Qt::white);
    }
}

// --- the variants

namespace variant_startup_menus {
namespace {
UINT MenuIndustryText(UINT id)
{
    // Looked up while a menu is being constructed, so the text ids stay fixed for the life of that
    // menu.
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}
} // namespace
} // namespace variant_startup_menus

// Each row gives control, code, bitmap, heading and description, in that order. IDC_OPEN_RUNS, for
// example, ends the menu with 1915.
CKilnKelvoStartupDlg::CKilnKelvoStartupDlg(QWidget* parent)
    : CKelvoStartupMenu(IDD,
                        {{IDC_OPEN_RUNS, 1915, 4622, 113, 114},
                         {IDC_PROCESS, 1917, 3082, 117, 118},
                         {IDC_SETUP, kSetUpCode, 3078, variant_startup_menus::MenuIndustryText(119),
                          variant_startup_menus::MenuIndustryText(120)},
                         {IDC_TOLERANCE, 1919, 3089, 103, 104},
                         {IDC_PROFILE, 1920, 984, 109, 110},
                         {IDC_LOAD_PROFILE, 2998, 986, 1424, 1115}},
                        parent)
{
}

CMultiKelvoStartupDlg::CMultiKelvoStartupDlg(QWidget* parent)
    : CKelvoStartupMenu(IDD,
                        {{IDC_OPEN_RUNS, 1915, 4622, 113, 114},
                         {IDC_PROCESS, 1917, 3053, 117, 118},
                         {IDC_SETUP, kSetUpCode, 3052, variant_startup_menus::MenuIndustryText(119),
                          variant_startup_menus::MenuIndustryText(120)},
                         {IDC_TOLERANCE, 1919, 3041, 111, 112},
                         {IDC_PROFILE, 1920, 984, 109, 110},
                         {IDC_LOAD_PROFILE, 2998, 986, 1424, 1115},
                         {IDC_SPARE, 0, 3044, 1567, 1568},
                         {IDC_SPC, 1321, 3114, 724, 726}},
                        parent)
{
}

void CMultiKelvoStartupDlg::LayOutVariant()
{
    CHoverControl* spare = GetButton(IDC_SPARE);
    CHoverControl* spc = GetButton(IDC_SPC);
    if (spare == nullptr || spc == nullptr)
        return;
    // The spare entry serves only to mark a cell: the SPC tile moves from (278, 280), below the
    // rows, up to (278, 216).
    spare->hide();
    spc->move(spare->pos());
}

// Nine entries for a panel of eight cells: LayOutVariant either hides the bake chart or adds a
// row.
COvenKelvoStartupDlg::COvenKelvoStartupDlg(QWidget* parent)
    : CKelvoStartupMenu(IDD,
                        {{IDC_OPEN_RUNS, 1915, 4622, 113, 114},
                         {IDC_PROCESS, 1917, 3035, 117, 118},
                         {IDC_SETUP, kSetUpCode, 3033, variant_startup_menus::MenuIndustryText(119),
                          variant_startup_menus::MenuIndustryText(120)},
                         {IDC_TOLERANCE, 1919, 3041, 111, 112},
                         {IDC_PROFILE, 1920, 984, 109, 110},
                         {IDC_LOAD_PROFILE, 2998, 986, 1424, 1115},
                         {IDC_CURE_VALUE, 3630, 3379, 2811, 2812},
                         {IDC_BAKE_CHART, 2023, 3104, 649, 651},
                         {IDC_SPC, 1321, 3114, 724, 726}},
                        parent)
{
}

void COvenKelvoStartupDlg::LayOutVariant()
{
    IOperatorRunServices* services = GetOperatorRunServices();
    CHoverControl* bake = GetButton(IDC_BAKE_CHART);
    CHoverControl* spc = GetButton(IDC_SPC);
    CHoverControl* setup = GetButton(IDC_SETUP);
    CHoverControl* tolerance = GetButton(IDC_TOLERANCE);
    // The measurements below need all four tiles; if one is missing, the layout and the flag stay
    // as they were.
    if (bake == nullptr || spc == nullptr || setup == nullptr || tolerance == nullptr)
        return;
    m_bBakeChartShown =
        services != nullptr && services->IsAnalysisShown(0, 0, variant_startup_menus::kMenuBakeChartAnalysis) ? 1 : 0;
    bake->setVisible(m_bBakeChartShown != 0);
    // The flag is tested rather than the tile's isVisible(), which is false as long as the window
    // itself is not shown.
    if (m_bBakeChartShown) {
        // The SPC button goes below the tolerance-curve button and the menu
        // grows by one row.
        const int pitch = tolerance->y() - setup->y();
        // Set-up and tolerance stand in neighbouring rows, so the pitch is 216 - 152 = 64. The SPC
        // tile goes to y = 280 and the panel becomes 344 high.
        spc->setGeometry(tolerance->x(), tolerance->y() + pitch, tolerance->width(), tolerance->height());
        ShiftControl(IDC_PANEL, 0, pitch);
        ShiftControl(IDC_PANEL_FRAME, 0, pitch);
        // These stand below the panel and move down by as much as it grows.
        for (int id : {static_cast<int>(IDC_CHECK), static_cast<int>(IDC_VERSION), static_cast<int>(IDOK),
                       static_cast<int>(IDC_HELP_COMMAND)})
            ShiftControl(id, pitch, 0);
        // The constructor fixed the window's size, so a plain resize would have no effect. The
        // height goes from 350 to 414.
        setFixedSize(width(), height() + pitch);
    } else {
        // The hidden bake chart leaves its cell free, and the menu keeps its four rows.
        spc->setGeometry(bake->geometry());
    }
    spc->show();
}
