#include "kalvix/workflows/ui/tus_control_specification_wizard.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tus_control_specification_wizard {
namespace {
constexpr UINT kSpecificationWizardTitle = 954;
constexpr UINT kTusSpecificationWizardTemplate = 309;
constexpr UINT kClassNumberHeader = 958;
constexpr UINT kToleranceHeaderFormat = 960;
constexpr UINT kClassColumnWidths = 956;
constexpr int kClassNumberWidth = 60;
constexpr int kClassToleranceWidth = 90;
constexpr UINT kSpecificationFilterId = 966;
constexpr UINT kEmptyFileNameMessage = 972;
constexpr UINT kClassTableTitle = 976;
constexpr UINT kEmptyNameMessage = 1049;
constexpr UINT kOverwriteQuestion = 1156;
constexpr UINT kSaveTitle = 1157;
constexpr UINT kInvalidNameMessage = 1182;
constexpr UINT kSpecificationExtensionId = 24419;
constexpr int kSpecificationDefaultPicture = 4627;
constexpr DWORD kClassCellStored = 1024;
constexpr double kClassFahrenheitStep = 9.0 / 5.0;

// The saver's own extension, so that the overwrite check asks about the
// file that is written.
CString SpecificationExtension()
{
    const CString text = LoadWizardString(kSpecificationExtensionId);
    return text.IsEmpty() ? CString(".fcs") : text;
}

CString SpecificationTitle(const CString& path)
{
    return kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(path)).completeBaseName());
}

CString WithoutExtension(const CString& name)
{
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

CGlobalOptions* SpecificationOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}
} // namespace
} // namespace tus_control_specification_wizard

CTUSControlSpecificationWizard::CTUSControlSpecificationWizard(QWidget* parent,
                                                               CFurnaceClassSpecification* specification,
                                                               const CString& path)
    : CWizard(tus_control_specification_wizard::kTusSpecificationWizardTemplate, parent, 20, 9999),
      m_pSpecification(specification != nullptr ? specification : new CFurnaceClassSpecification)
{
    using namespace tus_control_specification_wizard;
    SetTitlePrefix(LoadWizardString(kSpecificationWizardTitle));
    m_bShowSubHeader = 1;
    if (!path.IsEmpty()) {
        m_strFileName = SpecificationTitle(path);
        m_strFolder = GetDirectoryFromPath(path.GetString());
    } else if (const CGlobalOptions* options = SpecificationOptions()) {
        m_strFolder = options->GetVekfileDir();
    }
    AppendBackslash(m_strFolder);
}

CTUSControlSpecificationWizard::~CTUSControlSpecificationWizard() = default;

int CTUSControlSpecificationWizard::CreatePages()
{
    AddPage(new CTUSControlSpecificationSetup(this), IDD_TUS_CONTROL_SPECIFICATION_SETUP);
    AddPage(new CTUSControlSpecificationSave(this, m_strFileName, m_strFolder, m_bCompareWithOwnFile),
            IDD_TUS_CONTROL_SPECIFICATION_SAVE);
    return 1;
}

int CTUSControlSpecificationWizard::DefineSequence()
{
    if (GetAppServices() == nullptr)
        return 0;
    SetShowSequenceNumber(0);
    SetNextPage(1, 2);
    SetNextPage(2, -1);
    SetDefaultPicture(tus_control_specification_wizard::kSpecificationDefaultPicture);
    return 1;
}

// --- the class table ---

CTUSControlSpecificationSetup::CTUSControlSpecificationSetup(CTUSControlSpecificationWizard* wizard)
    : CWizardDlgBase(IDD_TUS_CONTROL_SPECIFICATION_SETUP, wizard), m_pOwner(wizard)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QLineEdit, IDC_SPECIFICATION_NAME));
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_CLASS_GRID);
    layout->addWidget(m_pGrid, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(OperatorModeLabel(41783, "Add"));
    auto* remove = new QPushButton(OperatorModeLabel(41803, "Remove"));
    buttons->addWidget(AddControl(add, IDC_ADD_CLASS));
    buttons->addWidget(AddControl(remove, IDC_REMOVE_CLASS));
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { OnAddClass(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveClass(); });
    connect(m_pGrid, &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
                if (record != nullptr)
                    OnClassCellChanged(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
            });
}

BOOL CTUSControlSpecificationSetup::OnInitDialog()
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    m_bFahrenheit = formatter != nullptr && formatter->GetTemperatureUnit() == 1 /* Fahrenheit */;
    m_dMaximum = uniformity_survey::FurnaceClassMaximum(m_bFahrenheit);
    m_nDecimals = formatter != nullptr ? formatter->GetTemperatureDecimals() : 1;
    m_pGrid->Initialize();
    ApplyOptionsGridFont(m_pGrid, 0, FALSE);
    m_pGrid->SetRowCount(1);
    m_pGrid->SetColCount(3);
    CWizardDlgBase::OnInitDialog();
    return FALSE;
}

CString CTUSControlSpecificationSetup::GetPageTitle()
{
    return OperatorModeText(tus_control_specification_wizard::kClassTableTitle, "Furnace Classes");
}

int CTUSControlSpecificationSetup::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_TUS_CONTROL_SPECIFICATION_SETUP) : 0;
}

std::vector<CTUSControlSpecificationSetup::SClassRow> CTUSControlSpecificationSetup::ReadRows() const
{
    std::vector<SClassRow> rows;
    for (int row = 1; row <= m_pGrid->GetRowCount(); ++row) {
        int error = 0;
        const double upper = m_pGrid->GetCellDoubleValue(static_cast<DWORD>(row), 2, error);
        const double lower = m_pGrid->GetCellDoubleValue(static_cast<DWORD>(row), 3, error);
        rows.push_back({upper, lower});
    }
    return rows;
}

void CTUSControlSpecificationSetup::WriteRows(const std::vector<SClassRow>& rows)
{
    using namespace tus_control_specification_wizard;
    m_pGrid->EnableNotification(kClassCellStored, FALSE);
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    const CString unit = formatter != nullptr ? CString(formatter->GetTemperatureUnitText().c_str()) : CString();
    m_pGrid->SetRowCount(static_cast<ROWCOL>(rows.size()));
    m_pGrid->SetColCount(3);
    m_pGrid->SetValueRange(CGXRange(0, 1), OperatorModeText(kClassNumberHeader, "Class"));
    m_pGrid->SetValueRange(CGXRange(0, 2),
                           FillWizardFormat(OperatorModeText(kToleranceHeaderFormat, "Tolerance (%s)"), {unit}));
    // One tolerance header over the upper and lower columns.
    m_pGrid->SetCoveredCellsRowCol(0, 2, 0, 3);
    const int numberWidth = GetResourceListWidth(0, kClassColumnWidths, kClassNumberWidth);
    const int toleranceWidth = GetResourceListWidth(1, kClassColumnWidths, kClassToleranceWidth);
    m_pGrid->SetColWidth(1, 1, numberWidth);
    m_pGrid->SetColWidth(2, 3, toleranceWidth);
    const auto decimals = static_cast<WORD>(m_nDecimals);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<DWORD>(i + 1);
        CString number;
        number.Format("%u", static_cast<unsigned>(row));
        m_pGrid->SetValueRange(CGXRange(row, 1), number);
        m_pGrid->MakeCellANumberEdit(row, 2, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        m_pGrid->MakeCellANumberEdit(row, 3, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        m_pGrid->SetNumberEditRange(row, 2, 0.0, m_dMaximum);
        m_pGrid->SetNumberEditRange(row, 3, -m_dMaximum, 0.0);
        m_pGrid->SetCellValue(row, 2, rows[i].upper, decimals, 0.0, 0.0);
        m_pGrid->SetCellValue(row, 3, rows[i].lower, decimals, 0.0, 0.0);
    }
    m_pGrid->EnableColSizing(FALSE);
    m_pGrid->EnableRowSizing(FALSE);
    m_pGrid->EnableCellSelection(FALSE);
    // The header row and the class numbers are not typed into.
    m_pGrid->EnableCells(DWORD{0}, DWORD{1}, DWORD{0}, DWORD{3}, FALSE);
    m_pGrid->EnableCells(DWORD{1}, DWORD{1}, static_cast<DWORD>(rows.size()), DWORD{1}, FALSE);
    m_pGrid->EnableNotification(kClassCellStored, TRUE);
    EnableDlgItem(IDC_REMOVE_CLASS, rows.size() >= 2 ? TRUE : FALSE);
}

void CTUSControlSpecificationSetup::DoDataExchange(CDataExchange* pDX)
{
    using namespace tus_control_specification_wizard;
    CWizardDlgBase::DoDataExchange(pDX);
    CFurnaceClassSpecification* specification = m_pOwner != nullptr ? m_pOwner->GetSpecification() : nullptr;
    if (specification == nullptr)
        return;
    const double step = m_bFahrenheit ? kClassFahrenheitStep : 1.0;
    if (!pDX->m_bSaveAndValidate) {
        std::vector<SClassRow> rows;
        for (int i = 0; i < specification->GetClassCount(); ++i) {
            double upper = 0.0;
            double lower = 0.0;
            specification->GetUpperDeviation(i, upper);
            specification->GetLowerDeviation(i, lower);
            rows.push_back({upper * step, lower * step});
        }
        if (rows.empty()) {
            const uniformity_survey::SFurnaceClassRow first = uniformity_survey::DefaultFurnaceClassRow({}, m_bFahrenheit);
            rows.push_back({first.upper, first.lower});
        }
        WriteRows(rows);
        return;
    }
    // A tolerance still being typed counts as typed, once its cell's range
    // check takes it (a value out of range keeps the page, as leaving the
    // cell would).
    DDV_Grid(pDX, m_pGrid);
    if (GetDlgItemText(IDC_SPECIFICATION_NAME).IsEmpty()) {
        OperatorModeMessage(kEmptyNameMessage, MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareCtrl(IDC_SPECIFICATION_NAME);
        pDX->Fail();
    }
    specification->RemoveAllClasses();
    for (const SClassRow& row : ReadRows())
        specification->AddClass(row.lower / step, row.upper / step);
}

void CTUSControlSpecificationSetup::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    CFurnaceClassSpecification* specification = m_pOwner != nullptr ? m_pOwner->GetSpecification() : nullptr;
    if (specification == nullptr || !forward)
        return;
    if (activate) {
        SetDlgItemText(IDC_SPECIFICATION_NAME, specification->GetName());
        UpdateData(FALSE);
    } else {
        specification->m_strName = GetDlgItemText(IDC_SPECIFICATION_NAME);
    }
}

void CTUSControlSpecificationSetup::OnAddClass()
{
    std::vector<SClassRow> rows = ReadRows();
    std::vector<uniformity_survey::SFurnaceClassRow> table;
    for (const SClassRow& row : rows)
        table.push_back({row.upper, row.lower});
    table.push_back(uniformity_survey::DefaultFurnaceClassRow(table, m_bFahrenheit));
    uniformity_survey::OrderFurnaceClassesAfterAdd(table, m_dMaximum);
    rows.clear();
    for (const auto& row : table)
        rows.push_back({row.upper, row.lower});
    WriteRows(rows);
    m_pGrid->SetCurrentCell(static_cast<ROWCOL>(rows.size()), 2);
}

void CTUSControlSpecificationSetup::OnRemoveClass()
{
    std::vector<SClassRow> rows = ReadRows();
    if (rows.size() < 2)
        return;
    ROWCOL row = 0;
    ROWCOL column = 0;
    if (!m_pGrid->GetCurrentCell(row, column) || row < 1 || row > rows.size())
        row = static_cast<ROWCOL>(rows.size());
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row - 1));
    WriteRows(rows);
    m_pGrid->SetCurrentCell(std::min<ROWCOL>(row, static_cast<ROWCOL>(rows.size())), 2);
}

void CTUSControlSpecificationSetup::OnClassCellChanged(int row, int column)
{
    if (row < 1 || (column != 2 && column != 3))
        return;
    std::vector<uniformity_survey::SFurnaceClassRow> table;
    for (const SClassRow& entry : ReadRows())
        table.push_back({entry.upper, entry.lower});
    uniformity_survey::OrderFurnaceClassesAfterEdit(table, row - 1, column, m_dMaximum);
    std::vector<SClassRow> rows;
    for (const auto& entry : table)
        rows.push_back({entry.upper, entry.lower});
    WriteRows(rows);
}

// --- the file ---

CTUSControlSpecificationSave::CTUSControlSpecificationSave(CTUSControlSpecificationWizard* wizard,
                                                           const CString& fileName, const CString& folder,
                                                           int compareWithOwnFile)
    : CWizardDlgBase(IDD_TUS_CONTROL_SPECIFICATION_SAVE, wizard),
      m_pOwner(wizard),
      m_strFileName(fileName),
      m_strFolder(folder),
      m_bCompareWithOwnFile(compareWithOwnFile)
{
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLineEdit;
    name->setMaxLength(254);
    layout->addWidget(AddControl(name, IDC_FILE_NAME));
    layout->addWidget(AddControl(new QLabel, IDC_FOLDER));
    auto* browse = new QPushButton(OperatorModeLabel(41801, "Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE));
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

BOOL CTUSControlSpecificationSave::OnInitDialog()
{
    const BOOL result = CWizardDlgBase::OnInitDialog();
    // The folder shows whole in its tooltip.
    CreateToolTips();
    AddToolTip(GetDlgItem(IDC_FOLDER), CString());
    return result;
}

CString CTUSControlSpecificationSave::GetPageTitle()
{
    return OperatorModeText(tus_control_specification_wizard::kSaveTitle, "Save the Specification");
}

int CTUSControlSpecificationSave::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_TUS_CONTROL_SPECIFICATION_SAVE) : 0;
}

void CTUSControlSpecificationSave::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    if (!activate)
        return;
    CString shown = tus_control_specification_wizard::WithoutExtension(m_strFileName);
    if (shown.IsEmpty() && m_pOwner != nullptr && m_pOwner->GetSpecification() != nullptr)
        shown = m_pOwner->GetSpecification()->GetName();
    SetDlgItemText(IDC_FILE_NAME, shown);
    ShowFolder();
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_FILE_NAME)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void CTUSControlSpecificationSave::OnBrowse()
{
    CString path = m_strFolder;
    SFilePromptRequest request;
    request.filterId = tus_control_specification_wizard::kSpecificationFilterId;
    request.path = &path;
    request.open = 0;
    request.fileName = GetDlgItemText(IDC_FILE_NAME);
    request.parent = this;
    if (PromptFileName(request) == 0)
        return;
    SetDlgItemText(IDC_FILE_NAME, tus_control_specification_wizard::SpecificationTitle(path));
    m_strFolder = GetDirectoryFromPath(path.GetString());
    AppendBackslash(m_strFolder);
    ShowFolder();
}

void CTUSControlSpecificationSave::ShowFolder()
{
    // Shortened to the text's width; the whole folder in its tooltip.
    QWidget* folder = GetDlgItem(IDC_FOLDER);
    SetDlgItemText(IDC_FOLDER, FitPathToWindow(m_strFolder, folder));
    UpdateToolTipText(folder, m_strFolder);
}

int CTUSControlSpecificationSave::IsPageComplete(BOOL isCurrent)
{
    using namespace tus_control_specification_wizard;
    CFurnaceClassSpecification* specification = m_pOwner != nullptr ? m_pOwner->GetSpecification() : nullptr;
    if (specification == nullptr)
        return 0;
    if (isCurrent) {
        CString name = WithoutExtension(GetDlgItemText(IDC_FILE_NAME));
        CString bare = name;
        bare.Remove(' ');
        if (bare.IsEmpty()) {
            OperatorModeMessage(kEmptyFileNameMessage, MB_OK | MB_ICONEXCLAMATION);
            GetDlgItem(IDC_FILE_NAME)->setFocus();
            return 0;
        }
        if (!IsValidFileTitle(name.GetString())) {
            OperatorModeMessage(kInvalidNameMessage, MB_OK | MB_ICONEXCLAMATION);
            GetDlgItem(IDC_FILE_NAME)->setFocus();
            return 0;
        }
        m_strFileName = name + SpecificationExtension();
    }
    const CString path = m_strFolder + m_strFileName;
    if (QFileInfo::exists(kalvix::ui::ToQString(path)) &&
        !(m_bCompareWithOwnFile && path == specification->GetFilePath()) &&
        OperatorModeMessage(kOverwriteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    const CString previousPath = specification->GetFilePath();
    specification->m_strFilePath = path;
    // The saver reports its own failure; the page stays so that the classes
    // typed are not lost.
    if (SaveFurnaceClassSpecification(specification, path) == 0) {
        specification->m_strFilePath = previousPath;
        return 0;
    }
    return 1;
}
