#include "kalvix/setup/ui/product/product_probe_map_page.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/product.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/product_probe_map.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace product_probe_map_page {
constexpr UINT IDS_PROBE_MAP_TITLE = 497;
constexpr UINT IDS_LOCKED_NOTE = 2702;
} // namespace product_probe_map_page

CProductSetupWizardProbeMapDlg::CProductSetupWizardProbeMapDlg(CWizard* wizard, int mode, CProduct* product)
    : CWizardDlgBase(IDD, wizard), m_nMode(mode), m_pProduct(product)
{
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Drag each probe to where it sits on the product.")));
    auto* row = new QHBoxLayout;
    m_grid = new CProbeMapGrid(this);
    m_grid->InitializeGrid();
    m_grid->SetCallback([this](int code, CProbeMapGrid*, int, int) {
        if (code == CProbeMapGrid::kEntryChanged && !m_bBusy)
            m_editor->Redraw();
    });
    row->addWidget(AddControl(m_grid, IDC_GRID));
    m_editor = new CProbeMapEditor(this, 0);
    m_editor->setMinimumSize(420, 260);
    m_editor->SetMoveCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent& data) {
        if (event == 2 && data.index >= 0)
            m_grid->UpdateRows(data.index);
    });
    row->addWidget(AddControl(m_editor, IDC_VIEW), 1);
    layout->addLayout(row, 1);
    auto* note = new QLabel(QString::fromStdString(LoadStringText(product_probe_map_page::IDS_LOCKED_NOTE)));
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE));
    note->hide();
}

CProductSetupWizardProbeMapDlg::~CProductSetupWizardProbeMapDlg()
{
    if (m_editor)
        m_editor->SetProduct(nullptr, 0, nullptr);
}

CString CProductSetupWizardProbeMapDlg::GetPageTitle()
{
    return LoadWizardString(product_probe_map_page::IDS_PROBE_MAP_TITLE);
}

int CProductSetupWizardProbeMapDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

void CProductSetupWizardProbeMapDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show || m_pProduct == nullptr)
        return;
    m_bBusy = true;
    // The map is made again: the probe count may have changed.
    auto map = std::make_unique<CProductProbeMap>(m_pProduct);
    m_editor->SetProduct(map.get(), map->GetProbeMapEntryCount(), map->GetImage());
    m_map = std::move(map);
    const bool editable = m_nMode != 0 || !m_pProduct->IsPasswordProtected() || m_pProduct->IsUnlocked();
    m_editor->EnableEditor(editable ? TRUE : FALSE);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);

    const IAppServices* app = GetAppServices();
    m_grid->SetUnitsFormatter(app ? app->GetUnitsFormatter() : nullptr);
    m_grid->SetProduct(m_pProduct);
    const int type = m_pProduct->GetProductType();
    m_grid->m_bLabelsOnly = type == 1 || type == 2 ? 1 : 0;
    m_grid->m_nProbeButtonMode = m_nMode == 1 ? 1 : 0;
    m_grid->Rebuild();
    m_grid->EnableEditing(TRUE, editable ? TRUE : FALSE);
    m_grid->SetEnabledLook(editable ? TRUE : FALSE, TRUE);

    m_editor->RecalcLayout();
    m_editor->Redraw();
    m_bBusy = false;
}
