#include "kalvix/setup/ui/recipe/process_recipe_settings_page.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace process_recipe_settings_page {

constexpr int kRecipeNameLength = 60;
constexpr int kRecipeCommentsLength = 500;
constexpr int kRecipeTimedType = 8;
constexpr double kRecipeMinutesPerMs = 1.0 / 60000.0;
constexpr int kRecipeFirstColumn = 2;
constexpr int kRecipeSecondColumn = 3;

} // namespace process_recipe_settings_page

// The page's tab caption.
constexpr UINT kRecipeSettingsPageCaption = 38624;

CPPageProcessRecipeSettingsDlg::CPPageProcessRecipeSettingsDlg(CPSheetProcess* sheet)
    : CPropertyPage(IDD, kRecipeSettingsPageCaption), m_pSheet(sheet)
{
    using namespace process_recipe_settings_page;
    auto* layout = new QGridLayout(this);
    auto* name = new QLineEdit;
    name->setMaxLength(kRecipeNameLength);
    layout->addWidget(AddControl(name, IDC_NAME), 0, 0, 1, 2);
    auto* comments = new QLineEdit;
    comments->setMaxLength(kRecipeCommentsLength);
    layout->addWidget(AddControl(comments, IDC_COMMENTS), 1, 0, 1, 2);
    layout->addWidget(AddControl(new QLineEdit, IDC_SPEED), 2, 0);
    layout->addWidget(AddControl(new QLabel, IDC_SPEED_UNIT), 2, 1);
    m_grid = new COvenSetupGrid;
    m_grid->setMinimumSize(360, 140);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 3, 0, 1, 2);
    auto* chart = new QWidget;
    chart->setMinimumSize(360, 140);
    layout->addWidget(AddControl(chart, IDC_CHART), 4, 0, 1, 2);
    layout->addWidget(AddControl(new QLabel, IDC_NOT_EDITABLE), 5, 0, 1, 2);
    for (int id : {IDC_NAME, IDC_COMMENTS, IDC_SPEED})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textEdited, this, [this] {
            if (m_pSheet)
                m_pSheet->SetModified(1);
        });
    m_grid->SetTemperatureChangedHandler([this] {
        UpdateZoneEditorAxis();
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
}

CPPageProcessRecipeSettingsDlg::~CPPageProcessRecipeSettingsDlg()
{
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
}

CRecipe* CPPageProcessRecipeSettingsDlg::Recipe() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? file->GetRecipe() : nullptr;
}

BOOL CPPageProcessRecipeSettingsDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const IAppServices* app = GetAppServices();
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    m_grid->Initialize();
    m_grid->SetUnitsFormatter(m_formatter);
    m_grid->Setup();
    m_grid->EnableAllNotifications(TRUE);
    SetDlgItemString(this, IDC_NOT_EDITABLE, CString(LoadStringText(IDS_NOT_EDITABLE).c_str()));
    if (m_pSheet && m_pSheet->GetEditMode() == CPSheetProcess::kModeRecipe)
        m_pSheet->PresentStandalone();
    return TRUE;
}

BOOL CPPageProcessRecipeSettingsDlg::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (file == nullptr || recipe == nullptr || file->GetOven() == nullptr)
        return active;
    if (!recipe->IsCompatibleWithOven(file->GetOven(), 1))
        recipe->AdaptToOven(*file->GetOven());
    bool editable = !file->IsPasswordProtected() || file->IsUnlocked();
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeRun && m_pSheet->IsReadOnly())
        editable = false;
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeRecipe && recipe->IsPasswordProtected() &&
        !recipe->IsUnlocked())
        editable = false;
    m_bEditable = editable;
    CreateZoneEditor();
    FillZoneGrid();
    UpdateData(FALSE);
    SetEditable(editable);
    // A recipe edited by itself closes through the save question: the sheet
    // keeps the recipe as it was first shown (fitted to its oven) to compare.
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeRecipe && !m_bBaselineTaken) {
        m_bBaselineTaken = true;
        const auto& create = m_pSheet->GetDocument().createDefaultRecipe;
        CRecipe* baseline = create ? create() : nullptr;
        if (baseline == nullptr)
            baseline = new CRecipe;
        baseline->CopyFrom(*recipe, 1);
        m_pSheet->SetBaselineRecipe(baseline);
        m_pSheet->SetModified(0);
    }
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeRecipe)
        m_pSheet->SetFileTitle(CString(LoadStringText(CPSheetProcess::IDS_CAPTION_RECIPE).c_str()),
                               recipe->GetFilePath());
    return active;
}

void CPPageProcessRecipeSettingsDlg::CreateZoneEditor()
{
    CProcessFile* file = m_pSheet->GetProcessFile();
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
    m_editor.reset();
    if (m_chart == nullptr)
        m_chart = MakeZoneTemperatureChart(GetDlgItem(IDC_CHART));
    m_editor = MakeZoneTemperatureEditor(m_chart, file, m_formatter, "ZoneLimitsOvenEditor", m_bEditable,
                                         [this](const SZoneLimitMovedEvent& e) {
                                             ApplyDraggedZoneTemperature(e.zoneIndex, e.upper != 0, e.limit);
                                         });
    if (!m_editor)
        return;
    UpdateZoneEditorAxis();
}

void CPPageProcessRecipeSettingsDlg::FillZoneGrid()
{
    m_grid->SetProcessFile(m_pSheet->GetProcessFile());
    m_grid->Fill();
    if (m_grid->HasPlaceholder())
        return;
    // Only the temperatures are typed here; the zone's number and name are
    // the oven's.
    const ROWCOL rows = m_grid->GetRowCount();
    if (rows > 0)
        m_grid->SetStyleRange(CGXRange(1, 0, rows, 1), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
}

void CPPageProcessRecipeSettingsDlg::SetEditable(bool editable)
{
    m_bEditable = editable;
    for (int id : {IDC_NAME, IDC_COMMENTS, IDC_SPEED})
        EnableDlgItem(this, id, editable ? TRUE : FALSE);
    if (m_editor) {
        m_editor->SetEditable(editable ? TRUE : FALSE);
        m_editor->SetLimitsEditable(editable ? 1 : 0);
    }
    const ROWCOL rows = m_grid->GetRowCount();
    if (!m_grid->HasPlaceholder() && rows > 0)
        m_grid->SetStyleRange(CGXRange(1, process_recipe_settings_page::kRecipeFirstColumn, rows,
                                       process_recipe_settings_page::kRecipeSecondColumn),
                              CGXStyle().SetEnabled(editable ? TRUE : FALSE).SetReadOnly(editable ? FALSE : TRUE));
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!editable);
}

void CPPageProcessRecipeSettingsDlg::ZoneAxisRange(const CRecipe& recipe, double& lowest, double& highest)
{
    lowest = 0;
    highest = 100;
    const COvenSettings& settings = recipe.GetOvenSettings();
    for (int zone = 0; zone < settings.GetZoneCount(); ++zone) {
        CDegreesC first;
        CDegreesC second;
        if (!settings.GetZoneTemperatures(zone, first, second))
            continue;
        lowest = std::min({lowest, first.GetCelsius(), second.GetCelsius()});
        highest = std::max({highest, first.GetCelsius(), second.GetCelsius()});
    }
    if (lowest < 0)
        lowest -= std::fabs(lowest) * 0.2;
    highest += std::fabs(highest) * 0.05;
}

void CPPageProcessRecipeSettingsDlg::UpdateZoneEditorAxis()
{
    const CRecipe* recipe = Recipe();
    if (recipe == nullptr || m_chart == nullptr || recipe->GetOvenSettings().GetZoneCount() == 0)
        return;
    double lowest = 0;
    double highest = 0;
    ZoneAxisRange(*recipe, lowest, highest);
    if (m_formatter) {
        lowest = m_formatter->ConvertTemperatureForDisplay(lowest);
        highest = m_formatter->ConvertTemperatureForDisplay(highest);
    }
    m_chart->RefreshAllPlugins();
    m_chart->GetAxis(atLeft).SetMinMax(lowest, highest);
}

void CPPageProcessRecipeSettingsDlg::ApplyDraggedZoneTemperature(int zoneIndex, bool second, double displayValue)
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (file == nullptr || recipe == nullptr || file->GetOven() == nullptr || m_formatter == nullptr || !m_bEditable)
        return;
    if (!StoreDraggedZoneTemperature(*recipe, *file->GetOven(), *m_formatter, zoneIndex, second, displayValue))
        return;
    FillZoneGrid();
    UpdateZoneEditorAxis();
    m_pSheet->SetModified(1);
}

void CPPageProcessRecipeSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_recipe_settings_page;
    CPropertyPage::DoDataExchange(pDX);
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (file == nullptr || recipe == nullptr || file->GetOven() == nullptr || m_formatter == nullptr)
        return;
    if (pDX->m_bSaveAndValidate && !m_bEditable)
        return;
    CString name = recipe->GetName();
    CString comments = recipe->GetComments();
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_COMMENTS, comments);
    const int type = recipe->GetRecipeType();
    auto* kiln = dynamic_cast<CKilnRecipe*>(recipe);
    // An untouched field keeps the stored value: its text is rounded.
    const bool speedTyped = !pDX->m_bSaveAndValidate || GetDlgItemAs<QLineEdit>(IDC_SPEED)->text() != m_shownSpeed;
    if (type == kKilnRecipeType && kiln != nullptr) {
        // The stored push time is shown as it is; one outside its range is
        // asked for again before the page is left, never replaced unseen.
        double minutes = 0;
        int car = 1;
        kiln->GetPushIntervalAndCar(0, minutes, car);
        CUnitsExchange::DDX_Double(pDX, IDC_SPEED, minutes, 2);
        if (pDX->m_bSaveAndValidate) {
            CUnitsExchange::DDV_Double(pDX, minutes, kMinimumPushTimeMs * kRecipeMinutesPerMs,
                                       kMaximumPushTimeMs * kRecipeMinutesPerMs, true, 2);
            if (speedTyped)
                kiln->SetPushInterval(0, minutes, std::max(1, car));
        }
    } else if (type != kRecipeTimedType && speedTyped) {
        double speed = recipe->GetLineSpeed().GetSpeed(0);
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED, speed);
        if (pDX->m_bSaveAndValidate) {
            const CProductLimits* limits = m_formatter->GetProductLimits();
            CUnitsExchange::DDV_LineSpeed(pDX, speed, limits ? limits->GetMinimumLineSpeed() : 0.0000166667,
                                          limits ? limits->GetMaximumLineSpeed() : 0.166);
            recipe->GetLineSpeed().SetFirstSpeed(speed);
        }
    }
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemString(this, IDC_SPEED_UNIT, CString(m_formatter->GetSpeedUnitText().c_str()));
        m_shownSpeed = GetDlgItemAs<QLineEdit>(IDC_SPEED)->text();
        return;
    }
    m_grid->TransferCurrentCell();
    recipe->SetName(name);
    recipe->SetComments(comments);
}

BOOL CPPageProcessRecipeSettingsDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}
