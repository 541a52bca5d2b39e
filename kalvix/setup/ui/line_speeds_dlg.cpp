/*
 * Shows the recipe's line speeds in a grid and writes them back in the saving pass of the data
 * exchange. OnInitDialog settles the formatter, fills the grid and then decides whether its speeds
 * can be typed; DoDataExchange rebuilds the recipe's speeds from the rows. The process file, its
 * oven and its recipe are borrowed, and each may be null.
 */
#include "kalvix/setup/ui/line_speeds_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/line_speeds_grid.h"
#include "platform/ui/data_exchange.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The oven type whose zones have no conveyor speed of their own.
constexpr int kOvenTypeWithoutSpeeds = 4;
// The timed oven type whose speeds can still be typed.
constexpr int kTimedTypeWithSpeeds = 2;

}  // namespace

CLinespeedsDlg::CLinespeedsDlg(QWidget* parent, CProcessFile* processFile, int editable)
    : CDialog(IDD, parent), m_processFile(processFile), m_bEditable(editable)
{
    auto* layout = new QGridLayout(this);
    m_grid = new CLinespeedsGrid(this);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 0, 0, 1, 2);
    m_note = new QLabel(QString::fromLatin1("These speeds cannot be changed."));
    layout->addWidget(AddControl(m_note, IDC_READ_ONLY_NOTE), 1, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    AddControl(help, IDC_HELP_BUTTON);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons, 1, 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    // Help leaves the dialog open; without application services the click does nothing.
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD);
    });
}

CLinespeedsDlg::~CLinespeedsDlg() = default;

BOOL CLinespeedsDlg::OnInitDialog()
{
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, 0, FALSE);
    // The application's formatter unless the owner gave one.
    if (m_pUnitsFormatter == nullptr)
        if (const IAppServices* app = GetAppServices())
            m_pUnitsFormatter = app->GetUnitsFormatter();
    // Has to come before Fill, which returns at once when the grid has no formatter.
    m_grid->SetUnitsFormatter(m_pUnitsFormatter);
    const COven* oven = m_processFile ? m_processFile->m_pOven : nullptr;
    CRecipe* recipe = m_processFile ? m_processFile->m_pRecipe : nullptr;
    m_grid->Fill(oven, recipe ? &recipe->GetLineSpeed() : nullptr, kVisibleRows, true);
    if (m_bEditable && oven) {
        const int type = oven->GetOvenTypeCode();
        // Type 2 is let through even if it counts as timed. Type 4, the other timed types and a
        // grid that lists no zone stay read-only.
        const bool timed = IsTimedOvenType(type) && type != kTimedTypeWithSpeeds;
        m_grid->SetEditable(type != kOvenTypeWithoutSpeeds && !timed && m_grid->GetZoneRowCount() > 0, oven);
        m_note->hide();
    } else {
        m_grid->SetEditable(false, oven);
        m_note->show();
        // With the button off, a read-only file or one without an oven cannot be saved by pressing
        // OK.
        m_ok->setEnabled(false);
    }
    CDialog::OnInitDialog();
    return TRUE;
}

void CLinespeedsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Without a formatter the grid showed no speeds: none are taken from it.
    if (!pDX->m_bSaveAndValidate || !m_processFile || !m_processFile->m_pOven || !m_processFile->m_pRecipe ||
        m_pUnitsFormatter == nullptr)
        return;
    // The grid is checked before the recipe's speeds are touched.
    DDV_Grid(pDX, m_grid);
    CLineSpeed& speeds = m_processFile->m_pRecipe->GetLineSpeed();
    const int zones = m_grid->GetZoneRowCount();
    // Sets the speeds up for one entry per listed zone before they are filled. Five zones inside
    // the oven give indexes 0 to 4, taken from rows 1 to 5.
    speeds.Initialise(CLineSpeed::modeMulti, zones);
    m_grid->StoreSpeeds(speeds, zones, 0);
}
