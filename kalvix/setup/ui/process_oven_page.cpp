#include "kalvix/setup/ui/process_oven_page.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_zone_table.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/sheet_page_heading.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace process_oven_page {

constexpr UINT kOvenPageTitleText = 917;
constexpr UINT kOvenPageLockText = 2104;
constexpr UINT kOvenPageCharacterisedText = 38702;
constexpr UINT kOvenPageNotEditableText = 38701;
constexpr UINT kOvenPageAllTimedMsg = 251;
constexpr UINT kOvenPageEntryZone = 1105;
constexpr UINT kOvenPageExitZone = 1106;
// Headings over the oven's details and over its type and zones (both
// worded per industry), and the captions of the fields.
constexpr UINT kOvenPageDetailsHeading = 2101;
constexpr UINT kOvenPageOvenHeading = 2107;
constexpr UINT kOvenPageNameCaption = 42821;
constexpr UINT kOvenPageCommentsCaption = 42822;
constexpr UINT kOvenPageTypeCaption = 42823;
constexpr UINT kOvenPageKilnScaleCaption = 42824;
constexpr UINT kOvenPageKilnCountCaption = 42825;
// The zone count's caption, worded per industry.
constexpr UINT kOvenPageZoneCountCaption = 2113;
constexpr int kOvenPageManufacturerLength = 60;
constexpr int kOvenPageCommentsLength = 500;
constexpr int kOvenPageKilnType = 4;

CString OvenPageText(UINT id, bool byIndustry = false)
{
    const int shown = byIndustry ? GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)
                                 : static_cast<int>(id);
    return CString(LoadStringText(static_cast<std::uint32_t>(shown)).c_str());
}

UINT OvenPageIndustryId(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

} // namespace process_oven_page

CPPageProcessOvenDlg::CPPageProcessOvenDlg(CPSheetProcess* sheet, int showLoad, int standalone, int characterised,
                                           UINT caption)
    : CPropertyPage(IDD, caption), m_pSheet(sheet), m_bShowLoad(showLoad), m_bStandalone(standalone)
{
    using namespace process_oven_page;
    if (m_pSheet)
        m_pSheet->SetCharacterizedOven(characterised);
    auto* layout = new QGridLayout(this);
    auto addHeading = [this, layout](int row, int labelId, int lineId) {
        AddSheetPageHeading(this, layout, row, labelId, lineId);
    };
    // A caption in front of its field.
    auto addCaption = [this, layout](int row, int column, int labelId, QWidget* field) {
        auto* caption = new QLabel;
        caption->setBuddy(field);
        layout->addWidget(AddControl(caption, labelId), row, column);
    };
    addHeading(0, IDC_DETAILS_HEADING, IDC_DETAILS_LINE);
    auto* manufacturer = new QLineEdit;
    manufacturer->setMaxLength(kOvenPageManufacturerLength);
    addCaption(1, 0, IDC_MANUFACTURER_LABEL, manufacturer);
    layout->addWidget(AddControl(manufacturer, IDC_MANUFACTURER), 1, 1, 1, 3);
    auto* comments = new QLineEdit;
    comments->setMaxLength(kOvenPageCommentsLength);
    addCaption(2, 0, IDC_COMMENTS_LABEL, comments);
    layout->addWidget(AddControl(comments, IDC_COMMENTS), 2, 1, 1, 3);
    addHeading(3, IDC_OVEN_HEADING, IDC_OVEN_LINE);
    auto* type = new QComboBox;
    type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addCaption(4, 0, IDC_TYPE_LABEL, type);
    layout->addWidget(AddControl(type, IDC_TYPE), 4, 1);
    int column = 0;
    for (int id : {IDC_KILN_SCALE_LABEL, IDC_KILN_SCALE, IDC_KILN_COUNT_LABEL, IDC_KILN_COUNT}) {
        QWidget* control = id == IDC_KILN_SCALE || id == IDC_KILN_COUNT ? static_cast<QWidget*>(new QLineEdit)
                                                                        : static_cast<QWidget*>(new QLabel);
        layout->addWidget(AddControl(control, id), 5, column++);
        control->hide();
    }
    GetDlgItemAs<QLabel>(IDC_KILN_SCALE_LABEL)->setBuddy(GetDlgItem(IDC_KILN_SCALE));
    GetDlgItemAs<QLabel>(IDC_KILN_COUNT_LABEL)->setBuddy(GetDlgItem(IDC_KILN_COUNT));
    m_pGrid = new CGXGrid(this);
    m_pGrid->setMinimumSize(360, 150);
    layout->addWidget(AddControl(m_pGrid, IDC_GRID), 6, 0, 4, 3);
    struct SOvenPageButton
    {
        int id;
        const char* text;
    };
    int row = 6;
    for (SOvenPageButton b : {SOvenPageButton{IDC_ADD, "Add"}, SOvenPageButton{IDC_INSERT, "Insert"},
                              SOvenPageButton{IDC_REMOVE, "Delete"}, SOvenPageButton{IDC_PREVIEW, "Enlarge"}})
        layout->addWidget(AddControl(new QPushButton(QString::fromLatin1(b.text)), b.id), row++, 3);
    auto* chart = new QWidget;
    chart->setMinimumSize(360, 130);
    layout->addWidget(AddControl(chart, IDC_CHART), 10, 0, 1, 4);
    column = 0;
    for (int id : {IDC_TOTAL_LABEL, IDC_TOTAL, IDC_COUNT_LABEL, IDC_COUNT})
        layout->addWidget(AddControl(new QLabel, id), 11, column++);
    column = 0;
    for (SOvenPageButton b : {SOvenPageButton{IDC_LOAD, "Load..."}, SOvenPageButton{IDC_SAVE_AS, "Save As..."},
                              SOvenPageButton{IDC_SAVE, "Save"}, SOvenPageButton{IDC_PASSWORD, "Password..."}})
        layout->addWidget(AddControl(new QPushButton(QString::fromLatin1(b.text)), b.id), 12, column++);
    for (int id : {IDC_LOCK, IDC_CHARACTERISED, IDC_NOT_EDITABLE})
        layout->addWidget(AddControl(new QLabel, id), 13 + (id == IDC_NOT_EDITABLE ? 1 : 0), id == IDC_LOCK ? 0 : 1,
                          1, id == IDC_LOCK ? 1 : 3);
    // The legend of the reflow line's heated-zone markers.
    layout->addLayout(MakeHeatedZoneLegendRow(), 15, 0, 1, 4);

    m_table = std::make_unique<COvenZoneTable>(
        this, m_pGrid,
        SOvenZoneTableControls{IDC_CHART, IDC_ADD, IDC_INSERT, IDC_REMOVE, IDC_TOTAL_LABEL, IDC_TOTAL, IDC_COUNT_LABEL,
                               IDC_COUNT, process_oven_page::kOvenPageZoneCountCaption, true},
        [this] { return File(); });
    m_table->SetFollowRecipe(true);
    m_table->SetEmptyOvenAllowed(true);
    auto zoneChanged = [this] {
        m_table->UpdateButtons();
        if (m_pSheet)
            m_pSheet->SetModified(1);
    };
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this, zoneChanged] {
        m_table->OnAddZone();
        zoneChanged();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_INSERT), &QPushButton::clicked, this, [this, zoneChanged] {
        m_table->OnInsertZone();
        zoneChanged();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE), &QPushButton::clicked, this, [this, zoneChanged] {
        m_table->OnRemoveZone();
        zoneChanged();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_PREVIEW), &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE_AS), &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(GetDlgItemAs<QPushButton>(IDC_PASSWORD), &QPushButton::clicked, this, [this] { OnPassword(); });
    connect(type, qOverload<int>(&QComboBox::activated), this, [this](int) { OnTypeChanged(); });
    for (int id : {IDC_MANUFACTURER, IDC_COMMENTS})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this] {
            if (m_pSheet && !m_bLoadingTexts)
                m_pSheet->SetModified(1);
        });

    m_passwords = PasswordDialogs(1, this);
}

CPPageProcessOvenDlg::~CPPageProcessOvenDlg() = default;

CProcessFile* CPPageProcessOvenDlg::File() const
{
    return m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
}

COven* CPPageProcessOvenDlg::Oven() const
{
    CProcessFile* file = File();
    return file ? file->GetOven() : nullptr;
}

std::vector<int> CPPageProcessOvenDlg::OfferedOvenTypes() const
{
    switch (m_nFamily) {
    case kFamilyReflow:
        if (m_pSheet && m_pSheet->IsRunMode() && m_pSheet->IsConveyorOnly())
            return {0};
        return {0, 5, 3, 1};
    case kFamilyFood:
        return {0, 1, 2};
    case kFamilyKiln:
        return {4, 0, 1};
    case kFamilySolar:
        return {0, 6, 7, 8, 9, 10};
    default:
        return {0, 1};
    }
}

BOOL CPPageProcessOvenDlg::OnInitDialog()
{
    using namespace process_oven_page;
    CPropertyPage::OnInitDialog();
    const IAppServices* app = GetAppServices();
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    m_nFamily = app && app->GetGlobalOptions() ? app->GetGlobalOptions()->GetProductFamily() : 0;
    if (m_nFamily == kFamilyReflow)
        ShowHeatedZoneLegend(this);
    COven* oven = Oven();
    if (oven == nullptr)
        return TRUE;
    m_table->Setup(m_formatter, m_nFamily);
    GetDlgItem(IDC_LOAD)->setVisible(m_bShowLoad != 0);
    SetDlgItemString(this, IDC_DETAILS_HEADING, OvenPageText(kOvenPageDetailsHeading, true));
    SetDlgItemString(this, IDC_OVEN_HEADING, OvenPageText(kOvenPageOvenHeading, true));
    SetDlgItemString(this, IDC_MANUFACTURER_LABEL, OvenPageText(kOvenPageNameCaption));
    SetDlgItemString(this, IDC_COMMENTS_LABEL, OvenPageText(kOvenPageCommentsCaption));
    SetDlgItemString(this, IDC_TYPE_LABEL, OvenPageText(kOvenPageTypeCaption));
    SetDlgItemString(this, IDC_KILN_SCALE_LABEL, OvenPageText(kOvenPageKilnScaleCaption));
    SetDlgItemString(this, IDC_KILN_COUNT_LABEL, OvenPageText(kOvenPageKilnCountCaption));
    SetDlgItemString(this, IDC_LOCK, OvenPageText(kOvenPageLockText, true));
    SetDlgItemString(this, IDC_CHARACTERISED, OvenPageText(kOvenPageCharacterisedText));
    GetDlgItem(IDC_CHARACTERISED)->setStyleSheet(QStringLiteral("color: red"));
    SetDlgItemString(this, IDC_NOT_EDITABLE, OvenPageText(kOvenPageNotEditableText));
    if (m_bStandalone && m_pSheet) {
        m_pSheet->PresentStandalone();
    } else {
        for (int id : {IDC_PASSWORD, IDC_LOCK, IDC_SAVE})
            GetDlgItem(id)->hide();
    }
    auto* type = GetDlgItemAs<QComboBox>(IDC_TYPE);
    type->clear();
    for (int code : OfferedOvenTypes())
        type->addItem(kalvix::ui::ToQString(CString(LoadStringText(OvenTypeNameId(code, m_nFamily)).c_str())), code);
    if (m_nFamily == kFamilyKiln)
        for (int id : {IDC_KILN_SCALE_LABEL, IDC_KILN_SCALE, IDC_KILN_COUNT_LABEL, IDC_KILN_COUNT})
            GetDlgItem(id)->show();
    GetDlgItem(IDC_MANUFACTURER)->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

BOOL CPPageProcessOvenDlg::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    if (COven* oven = Oven()) {
        m_nTypeAtActivation = oven->GetOvenTypeCode();
        Refresh();
    }
    return active;
}

void CPPageProcessOvenDlg::SetStandaloneTitle()
{
    if (m_bStandalone && m_pSheet && Oven())
        m_pSheet->SetFileTitle(process_oven_page::OvenPageText(process_oven_page::kOvenPageTitleText, true),
                               Oven()->GetFilePath());
}

void CPPageProcessOvenDlg::Refresh()
{
    CProcessFile* file = File();
    COven* oven = Oven();
    if (oven == nullptr)
        return;
    // An oven of a type the installation does not offer takes the first one.
    auto* type = GetDlgItemAs<QComboBox>(IDC_TYPE);
    const int index = type->findData(oven->GetOvenTypeCode());
    if (index >= 0) {
        type->setCurrentIndex(index);
    } else if (type->count() > 0) {
        type->setCurrentIndex(0);
        oven->SetOvenTypeCode(type->itemData(0).toInt());
    }
    m_bEditable = !file->IsPasswordProtected() || file->IsUnlocked() ? 1 : 0;
    if (m_bStandalone) {
        if (oven->IsPasswordProtected() && !oven->IsUnlocked())
            m_bEditable = 0;
        auto* lock = GetDlgItem(IDC_LOCK);
        lock->setVisible(oven->IsPasswordProtected());
        lock->setStyleSheet(oven->IsUnlocked() ? QStringLiteral("color: black") : QStringLiteral("color: red"));
        SetStandaloneTitle();
    } else if (m_pSheet && m_pSheet->IsReadOnly()) {
        m_bEditable = 0;
    }
    m_table->SetEditable(m_bEditable != 0);
    m_table->MakeEditor("PageProcessPhysicalOvenEditor");
    if (oven->GetZoneCount(0, 1) > 0)
        oven->RecalculateZonePositions();
    m_table->Rebuild(TRUE);
    const bool characterised = m_pSheet && m_pSheet->IsCharacterizedOven();
    if (m_bStandalone)
        EnableDlgItem(this, IDC_SAVE, characterised ? FALSE : TRUE);
    GetDlgItem(IDC_CHARACTERISED)->setVisible(characterised);
    m_bLoadingTexts = true;
    UpdateData(FALSE);
    m_bLoadingTexts = false;
    ApplyEnabledStates();
    // The copy the closing question compares with: the oven as first shown,
    // its overall length as writing the page would store it.
    if (m_bStandalone && !m_bBaselineTaken && m_pSheet) {
        m_bBaselineTaken = true;
        if (oven->GetZoneCount(0, 1) > 0)
            oven->SetLength(oven->GetLength());
        m_pSheet->SetBaselineOven(new COven(*oven));
        m_pSheet->SetModified(0);
    }
}

void CPPageProcessOvenDlg::ApplyEnabledStates()
{
    const COven* oven = Oven();
    const BOOL editable = m_bEditable ? TRUE : FALSE;
    for (int id : {IDC_MANUFACTURER, IDC_COMMENTS, IDC_TYPE})
        EnableDlgItem(this, id, editable);
    m_table->UpdateButtons();
    if (m_nFamily == kFamilyKiln) {
        const BOOL kiln = editable && oven && oven->GetOvenTypeCode() == process_oven_page::kOvenPageKilnType;
        EnableDlgItem(this, IDC_KILN_SCALE, kiln);
        EnableDlgItem(this, IDC_KILN_COUNT, kiln);
    }
    if (CGOvenEditor* editor = m_table->GetEditor()) {
        editor->SetEditable(editable);
        editor->SetBoundariesEditable(editable);
    }
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!m_bEditable);
}

void CPPageProcessOvenDlg::OnTypeChanged()
{
    COven* oven = Oven();
    auto* type = GetDlgItemAs<QComboBox>(IDC_TYPE);
    if (oven == nullptr || type->currentIndex() < 0)
        return;
    oven->SetOvenTypeCode(type->currentData().toInt());
    Refresh();
    type->setFocus(Qt::OtherFocusReason);
}

void CPPageProcessOvenDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_oven_page;
    CPropertyPage::DoDataExchange(pDX);
    COven* oven = Oven();
    if (oven == nullptr)
        return;
    CString manufacturer = oven->GetManufacturer();
    CString comments = oven->GetComments();
    DDX_Text(pDX, IDC_MANUFACTURER, manufacturer);
    DDX_Text(pDX, IDC_COMMENTS, comments);
    if (m_nFamily == kFamilyKiln && (!pDX->m_bSaveAndValidate || oven->GetOvenTypeCode() == kOvenPageKilnType))
        COvenZoneTable::ExchangeKilnScaleAndCount(pDX, IDC_KILN_SCALE, IDC_KILN_COUNT, *oven);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_table->CommitCurrentCell(pDX);
    oven->SetManufacturer(manufacturer);
    oven->SetComments(comments);
    const int inside = oven->GetZoneCount(0, 1);
    if (inside == 0) {
        // An oven without zones inside it keeps just its entry and exit.
        oven->RemoveZones(0);
        for (UINT id : {kOvenPageEntryZone, kOvenPageExitZone}) {
            CZone zone;
            zone.SetInsideOven(0);
            zone.SetName(OvenPageText(id));
            oven->AddZone(zone);
        }
        oven->SetLength(CMillimeters(0, kLengthMillimeters));
    } else {
        oven->SetLength(oven->GetLength());
        if (m_nFamily != kFamilyReflow && oven->GetTimedZoneCount() >= inside) {
            ShowMessageBox(kOvenPageAllTimedMsg, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
            pDX->PrepareCtrl(IDC_GRID);
            pDX->Fail();
        }
    }
    // In a process file the recipe and product follow the oven.
    CProcessFile* file = File();
    const int mode = m_pSheet ? m_pSheet->GetEditMode() : CPSheetProcess::kModeOven;
    if ((mode == CPSheetProcess::kModeRun || mode == CPSheetProcess::kModeProcessFile) && file != nullptr) {
        CRecipe* recipe = file->GetRecipe();
        const int code = oven->GetOvenTypeCode();
        if (m_nFamily == kFamilyReflow && recipe && file->GetProduct()) {
            if (code == 3 || code == 5) {
                file->SetUpWaveSolder();
            } else {
                recipe->SetRecipeType(code == 1 ? 9 : 0);
                file->GetProduct()->SetProductType(0);
            }
        }
        bool adapted = false;
        if (m_nFamily == kFamilySolar && recipe && code != m_nTypeAtActivation) {
            if (!recipe->IsCompatibleWithOven(oven, 1)) {
                recipe->AdaptToOven(*oven);
                adapted = true;
            }
            // Another process: the recipe starts from that process's settings.
            recipe->ApplyTypeDefaults(m_formatter == nullptr || m_formatter->GetTemperatureUnit() == 0 ? 1 : 0);
        }
        if (recipe && !adapted)
            recipe->ClampAnalysisZones(*oven);
    }
    if (oven->GetZoneCount() == 0)
        oven->RemoveAllMimics();
}

BOOL CPPageProcessOvenDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}

bool CPPageProcessOvenDlg::PromptForPath(CString& path, int open)
{
    using process_oven_page::OvenPageIndustryId;
    SFilePromptRequest request;
    request.filterId = OvenPageIndustryId(361);
    request.defaultExtensionId = OvenPageIndustryId(362);
    request.path = &path;
    request.open = open;
    request.overwritePrompt = open ? 0 : 1;
    if (open) {
        request.className = "COven";
        request.rootPath = "Oven";
    }
    request.kindNameId = OvenPageIndustryId(1283);
    request.folderKind = kFolderOvens;
    request.parent = this;
    return PromptFileName(request) != 0 && !path.IsEmpty();
}

void CPPageProcessOvenDlg::AfterOvenSaved()
{
    if (m_pSheet && m_pSheet->GetBaselineOven() && Oven()) {
        m_pSheet->SetBaselineOven(new COven(*Oven()));
        m_pSheet->SetModified(0);
    }
}

void CPPageProcessOvenDlg::OnLoad()
{
    COven* oven = Oven();
    if (oven == nullptr)
        return;
    if (m_bStandalone && (!UpdateData(TRUE) || !m_pSheet->QuerySaveChanges()))
        return;
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetOvenDir();
    if (!PromptForPath(path, 1))
        return;
    auto loaded = std::make_unique<COven>();
    if (!LoadOven(loaded.get(), path, 1, 1))
        return;
    *oven = *loaded;
    oven->SetFilePath(path);
    m_pSheet->SetCharacterizedOven(IsCharacterizedOvenFile(path, 0) != 0 ? 1 : 0);
    Refresh();
    AfterOvenSaved();
}

void CPPageProcessOvenDlg::OnSaveAs()
{
    COven* oven = Oven();
    if (oven == nullptr || !UpdateData(TRUE))
        return;
    CString path = oven->GetFilePath();
    if (path.IsEmpty())
        if (const CGlobalOptions* options = m_pSheet->GetOptions())
            path = options->GetOvenDir() + oven->GetManufacturer();
    if (!PromptForPath(path, 0))
        return;
    oven->SetFilePath(path);
    if (!SaveOven(oven, path))
        return;
    AfterOvenSaved();
    SetStandaloneTitle();
}

void CPPageProcessOvenDlg::OnSave()
{
    COven* oven = Oven();
    if (oven == nullptr || !UpdateData(TRUE) || oven->GetFilePath().IsEmpty())
        return;
    // A characterised oven is never written over from here.
    if (m_pSheet && m_pSheet->IsCharacterizedOven())
        return;
    if (SaveOven(oven, oven->GetFilePath()))
        AfterOvenSaved();
}

void CPPageProcessOvenDlg::OnPassword()
{
    COven* oven = Oven();
    if (oven == nullptr || !UpdateData(TRUE))
        return;
    AskObjectPassword(*oven, m_passwords);
    Refresh();
}

void CPPageProcessOvenDlg::OnPreview()
{
    CProcessFile* file = File();
    COven* oven = Oven();
    if (file == nullptr || oven == nullptr)
        return;
    if (!m_bEditable) {
        CLargePreviewerDlg dialog(this);
        dialog.SetProcessFile(file);
        dialog.ShowOvenPreview();
        dialog.DoModal();
        return;
    }
    // The enlarged editor works on the page's oven through the page's
    // editor: what it changes is the sheet's change.
    const COven before(*oven);
    m_table->OnEnlarge();
    m_table->UpdateButtons();
    if (m_pSheet && !oven->IsEqual(before))
        m_pSheet->SetModified(1);
}
