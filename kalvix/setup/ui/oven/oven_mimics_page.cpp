#include "kalvix/setup/ui/oven/oven_mimics_page.h"

#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"

#include "kalvix/controls/ui/ole_drag_drop.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/controls/ui/grid_text_measure.h"
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/mimic_edit_plugin.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/file_list.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QDrag>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace oven_mimics_page {

constexpr UINT IDS_MIMICS_TITLE = 2694;
constexpr UINT IDS_PICTURE_HEADER = 2685;
constexpr UINT IDS_POSITION_HEADER = 474;
constexpr UINT IDS_PLACEMENT_HEADER = 2689;
constexpr UINT IDS_NO_MIMICS = 2701;
constexpr UINT IDS_PLACEMENT_CHOICES = 2684;
constexpr UINT IDS_ABOVE = 2695;
constexpr UINT IDS_ON = 2696;
constexpr UINT IDS_BELOW = 2697;
constexpr UINT IDS_MIMIC_EXTENSION = 2691;
constexpr UINT IDS_LABEL = 917;
constexpr COLORREF kPlaceholderColour = 0xE1E1E1;
constexpr const char* kMimicFormatName = "Zentrio Mimic File";

} // namespace oven_mimics_page

int MimicPlacementOfIndex(int index)
{
    return index == 1 ? 0 : index == 2 ? 3 : 2;
}

int MimicIndexOfPlacement(int placement)
{
    return placement == 0 ? 1 : placement == 3 ? 2 : 0;
}

// ---------------------------------------------------------------------------
// CMimicGrid

CMimicGrid::CMimicGrid(QWidget* parent) : CGXGrid(parent)
{
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && change->nRow > 0 && !m_bFilling)
            OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CMimicGrid::~CMimicGrid() = default;

void CMimicGrid::SetOven(COven* oven)
{
    m_oven = oven;
    m_bTimed = oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
}

void CMimicGrid::SetMimicFiles(const MimicFiles* files)
{
    m_files = files;
    FillMimicPictureDropDown(this, files);
}

void CMimicGrid::SetupColumns()
{
    using namespace oven_mimics_page;
    SetRowCount(0);
    SetColCount(3);
    const std::string unit = m_formatter == nullptr ? std::string()
                             : m_bTimed             ? m_formatter->GetTimeUnitText()
                                                    : m_formatter->GetLengthUnitText();
    SetValueRange(CGXRange(0, kPictureColumn), LoadWizardString(IDS_PICTURE_HEADER));
    SetValueRange(CGXRange(0, kPositionColumn), LoadWizardString(IDS_POSITION_HEADER) + " (" + unit.c_str() + ")");
    SetValueRange(CGXRange(0, kPlacementColumn), LoadWizardString(IDS_PLACEMENT_HEADER));
    ApplyOptionsGridFont(this, IDS_GRID_FACE_NAME, FALSE);
    EnableCellSelection(FALSE);
    EnableAllNotifications(TRUE);
}

void CMimicGrid::ShowPlaceholder()
{
    SetRowCount(1);
    SetStyleRange(CGXRange(1, 1, 1, 3), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(
                                             oven_mimics_page::kPlaceholderColour));
    SetValueRange(CGXRange(1, kPictureColumn), LoadWizardString(oven_mimics_page::IDS_NO_MIMICS));
    m_bPlaceholder = true;
}

void CMimicGrid::MakeRowCells(int row)
{
    const DWORD r = static_cast<DWORD>(row);
    SetStyleRange(CGXRange(r, 1, r, 3), CGXStyle().SetEnabled(TRUE).SetReadOnly(FALSE).SetInterior(RGB(255, 255, 255)));
    MakeCellABitmapDropDown(r, kPictureColumn, 0, FALSE);
    CString placements = LoadWizardString(oven_mimics_page::IDS_PLACEMENT_CHOICES);
    MakeCellAnEnhancedDropDown(r, kPlacementColumn, placements.GetString(), 0);
    if (m_bTimed && m_formatter)
        MakeCellATime(r, kPositionColumn, 1, TimeFormatToGridTimeType(m_formatter->GetTimeUnit()));
}

void CMimicGrid::ShowRow(int row)
{
    if (m_oven == nullptr)
        return;
    const CMimic* mimic = m_oven->GetMimic(row - 1);
    if (mimic == nullptr)
        return;
    const DWORD r = static_cast<DWORD>(row);
    int picture = 0;
    if (m_files)
        for (std::size_t i = 0; i < m_files->size(); ++i)
            if ((*m_files)[i].GetName() == mimic->GetName()) {
                picture = static_cast<int>(i);
                break;
            }
    SetBitmapDropDownCurSel(r, kPictureColumn, picture);
    if (m_bTimed) {
        SetCellValue(r, kPositionColumn, mimic->GetTime().GetMilliseconds(), 0LL, static_cast<long long>(1e15));
    } else {
        const int unit = m_formatter ? m_formatter->GetLengthUnit() : 0;
        const WORD decimals = m_formatter ? static_cast<WORD>(std::max(0, m_formatter->GetLengthDecimals(false, 0, false))) : 0;
        SetCellValue(r, kPositionColumn, MillimetersToLengthUnit(mimic->GetPosition().GetMillimeters(), unit), decimals,
                     -1e9, 1e9);
    }
    SetDropDownCurSel(r, kPlacementColumn, MimicIndexOfPlacement(mimic->GetPlacement()));
}

void CMimicGrid::Refresh(int index)
{
    if (m_oven == nullptr)
        return;
    m_bFilling = true;
    if (index >= 0) {
        ShowRow(index + 1);
        m_bFilling = false;
        return;
    }
    const int count = m_oven->GetMimicCount();
    m_bPlaceholder = false;
    SetRowCount(0);
    if (count == 0) {
        ShowPlaceholder();
    } else {
        SetRowCount(static_cast<ROWCOL>(count));
        for (int row = 1; row <= count; ++row) {
            MakeRowCells(row);
            ShowRow(row);
        }
    }
    m_bFilling = false;
}

void CMimicGrid::Changed(int index)
{
    if (m_changed)
        m_changed(index);
}

void CMimicGrid::AddMimic()
{
    if (m_oven == nullptr)
        return;
    CMimic mimic;
    mimic.SetPosition(CMillimeters(0.0, kLengthMillimeters));
    mimic.SetTime(CMilliseconds(0));
    mimic.SetPlacement(0);
    if (m_files && !m_files->empty())
        mimic.SetPicture(m_files->front());
    m_oven->AddMimic(mimic);
    Refresh(-1);
    SetCurrentCell(static_cast<ROWCOL>(m_oven->GetMimicCount()), kPositionColumn);
    Changed(-1);
}

void CMimicGrid::InsertMimic()
{
    if (m_oven == nullptr)
        return;
    ROWCOL row = 0, column = 0;
    if (!GetCurrentCell(row, column) || row == 0 || m_bPlaceholder || m_oven->GetMimicCount() == 0) {
        AddMimic();
        return;
    }
    CMimic mimic;
    mimic.SetPlacement(0);
    if (m_files && !m_files->empty())
        mimic.SetPicture(m_files->front());
    if (row > 1) {
        if (const CMimic* above = m_oven->GetMimic(static_cast<int>(row) - 2)) {
            mimic = *above;
        }
    }
    m_oven->InsertMimic(static_cast<int>(row) - 1, mimic);
    Refresh(-1);
    SetCurrentCell(row, kPositionColumn);
    Changed(-1);
}

void CMimicGrid::RemoveMimic()
{
    if (m_oven == nullptr || m_bPlaceholder)
        return;
    ROWCOL row = 0, column = 0;
    if (!GetCurrentCell(row, column) || row == 0)
        return;
    m_oven->RemoveMimic(static_cast<int>(row) - 1);
    Refresh(-1);
    if (!m_bPlaceholder)
        SetCurrentCell(std::min<ROWCOL>(row, GetRowCount()), kPlacementColumn);
    Changed(-1);
}

void CMimicGrid::StoreRow(int row, int column)
{
    if (m_oven == nullptr || m_bPlaceholder)
        return;
    const CMimic* stored = m_oven->GetMimic(row - 1);
    if (stored == nullptr)
        return;
    const DWORD r = static_cast<DWORD>(row);
    CMimic mimic = *stored;
    const int picture = GetBitmapDropDownCurSel(r, kPictureColumn);
    if (m_files == nullptr || picture < 0 || picture >= static_cast<int>(m_files->size()))
        return;
    if (column == kPictureColumn || column == -1)
        mimic.SetPicture((*m_files)[static_cast<std::size_t>(picture)]);
    if (column == kPositionColumn || column == -1) {
        if (m_bTimed) {
            long long ms = 0;
            if (GetCellTimeValue(r, kPositionColumn, ms))
                mimic.SetTime(CMilliseconds(ms));
        } else {
            int error = 0;
            const double value = GetCellDoubleValue(r, kPositionColumn, error);
            if (!error)
                mimic.SetPosition(CMillimeters(
                    LengthUnitToMillimeters(value, m_formatter ? m_formatter->GetLengthUnit() : 0), kLengthMillimeters));
        }
    }
    if (column == kPlacementColumn || column == -1)
        mimic.SetPlacement(MimicPlacementOfIndex(GetDropDownCurSel(r, kPlacementColumn)));
    m_oven->SetMimic(row - 1, mimic);
}

void CMimicGrid::StoreAllRows()
{
    if (m_oven == nullptr)
        return;
    for (int row = 1; row <= m_oven->GetMimicCount(); ++row)
        StoreRow(row, -1);
}

void CMimicGrid::OnCellStored(int row, int column)
{
    if (m_oven == nullptr || m_bPlaceholder || row < 1 || row > m_oven->GetMimicCount())
        return;
    StoreRow(row, column);
    if (column == kPositionColumn) {
        m_oven->SortMimics();
        Refresh(-1);
        Changed(-1);
    } else {
        Changed(row - 1);
    }
}

// ---------------------------------------------------------------------------
// CMimicList

CMimicList::CMimicList(QWidget* parent) : QListWidget(parent)
{
    setIconSize(QSize(24, 24));
    setMouseTracking(true);
}

void CMimicList::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        if (QListWidgetItem* item = itemAt(event->pos()))
            setCurrentItem(item);
    QListWidget::mouseMoveEvent(event);
}

CMimicList::~CMimicList()
{
    RevokeTokens();
}

void CMimicList::RevokeTokens()
{
    if (m_files == nullptr)
        return;
    for (const CMimicFile& file : *m_files)
        CDragTokenRegistry::Instance().RevokeItem(const_cast<CMimicFile*>(&file));
}

void CMimicList::SetMimicFiles(const MimicFiles* files)
{
    RevokeTokens();
    m_files = files;
    clear();
    if (m_files == nullptr)
        return;
    for (std::size_t i = 0; i < m_files->size(); ++i) {
        auto* item = new QListWidgetItem(QIcon(MimicPicturePixmap((*m_files)[i])),
                                         kalvix::ui::ToQString((*m_files)[i].GetName()));
        item->setData(Qt::UserRole, static_cast<int>(i));
        item->setToolTip(item->text());
        addItem(item);
    }
}

QMimeData* CMimicList::MakeDragData(int item)
{
    if (m_format == 0 || m_files == nullptr || item < 0 || item >= static_cast<int>(m_files->size()))
        return nullptr;
    return CreateDragData(m_format, const_cast<CMimicFile*>(&(*m_files)[static_cast<std::size_t>(item)]));
}

void CMimicList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    QListWidgetItem* item = itemAt(event->pos());
    if (item == nullptr)
        return;
    QMimeData* data = MakeDragData(item->data(Qt::UserRole).toInt());
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

// ---------------------------------------------------------------------------
// COvenSetupWizardMimicsDlg

COvenSetupWizardMimicsDlg::COvenSetupWizardMimicsDlg(CWizard* wizard, COven* oven, const CUnitsFormatter* formatter)
    : CWizardDlgBase(IDD, wizard), m_pOven(oven), m_formatter(formatter), m_files(std::make_unique<MimicFiles>())
{
    m_nHelpId = IDD;
    m_format = RegisterClipboardFormat(oven_mimics_page::kMimicFormatName);
    auto* layout = new QGridLayout(this);
    m_list = new CMimicList;
    m_list->setMaximumWidth(180);
    layout->addWidget(AddControl(m_list, IDC_LIST), 0, 0, 2, 1);
    auto* chartPlace = new QWidget;
    chartPlace->setMinimumSize(360, 140);
    layout->addWidget(AddControl(chartPlace, IDC_CHART), 0, 1, 1, 3);
    m_grid = new CMimicGrid;
    m_grid->setMinimumHeight(120);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (auto [id, text] : {std::pair{IDC_ADD, "Add"}, std::pair{IDC_INSERT, "Insert"}, std::pair{IDC_REMOVE, "Remove"},
                            std::pair{IDC_ZOOM_IN, "Zoom In"}, std::pair{IDC_ZOOM_OVEN, "Whole Oven"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        buttons->addWidget(AddControl(button, id));
    }
    auto* userPicture = new QPushButton(QStringLiteral("Own Picture..."));
    buttons->addWidget(AddControl(userPicture, IDC_USER_PICTURE));
    connect(userPicture, &QPushButton::clicked, this, [this] { OnUserPicture(); });
    auto* addMimics = new QPushButton(QStringLiteral("Add Mimics..."));
    buttons->addWidget(AddControl(addMimics, IDC_ADD_MIMICS));
    connect(addMimics, &QPushButton::clicked, this, [this] { OnAddMimics(); });
    layout->addLayout(buttons, 2, 0, 1, 4);
    int column = 0;
    for (int id : {IDC_LABEL, IDC_DRAG_PLACEMENT, IDC_DRAG_POSITION, IDC_LOCKED_NOTE})
        layout->addWidget(AddControl(new QLabel, id), 3, column++);
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_OVEN_LOCKED_NOTE));
    GetDlgItem(IDC_LOCKED_NOTE)->hide();
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] {
        m_grid->AddMimic();
        UpdateButtons();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_INSERT), &QPushButton::clicked, this, [this] {
        m_grid->InsertMimic();
        UpdateButtons();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE), &QPushButton::clicked, this, [this] {
        m_grid->RemoveMimic();
        UpdateButtons();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_ZOOM_IN), &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ZOOM_OVEN), &QPushButton::clicked, this, [this] { ZoomToOven(); });
}

COvenSetupWizardMimicsDlg::~COvenSetupWizardMimicsDlg()
{
    if (m_chart) {
        if (m_plugin)
            m_chart->DetachPlugin(m_plugin.get());
        if (m_editor)
            m_chart->DetachPlugin(m_editor.get());
    }
    m_list->SetMimicFiles(nullptr);
}

CString COvenSetupWizardMimicsDlg::GetPageTitle()
{
    return LoadWizardString(oven_mimics_page::IDS_MIMICS_TITLE);
}

int COvenSetupWizardMimicsDlg::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app ? app->ShowDialogHelp(IDD) : 0;
}

void COvenSetupWizardMimicsDlg::LoadPictures()
{
    m_files->clear();
    if (!m_strMimicFolder.IsEmpty()) {
        CFileSearch search;
        const CString pattern = "*." + LoadWizardString(oven_mimics_page::IDS_MIMIC_EXTENSION);
        search.Search(m_strMimicFolder.GetString(), pattern.GetString(), 0, 1, 1);
        for (int i = 0; i < search.GetCount(); ++i) {
            CMimicFile file;
            if (file.LoadFromFile(search.GetAt(i)->m_szFullName))
                m_files->push_back(file);
        }
    }
    // A mimic whose picture is not in the folder brings its own.
    if (m_pOven)
        for (int i = 0; i < m_pOven->GetMimicCount(); ++i) {
            const CMimic* mimic = m_pOven->GetMimic(i);
            bool known = false;
            for (const CMimicFile& file : *m_files)
                known = known || file.GetName() == mimic->GetName();
            if (!known)
                m_files->push_back(mimic->GetPicture());
        }
}

BOOL COvenSetupWizardMimicsDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return FALSE;
    m_strMimicFolder = options->GetMimicDir();
    LoadPictures();
    m_list->SetClipboardFormat(m_format);
    m_list->SetMimicFiles(m_files.get());
    m_grid->Initialize();
    m_grid->SetUnitsFormatter(m_formatter);
    m_grid->SetOven(nullptr);
    m_grid->SetMimicFiles(m_files.get());
    m_grid->SetChangeHandler([this](int) {
        if (m_plugin)
            m_plugin->Repaint();
        UpdateButtons();
    });
    SetDlgItemText(IDC_LABEL, LoadWizardString(
                                  static_cast<UINT>(GetIndustryResourceId(oven_mimics_page::IDS_LABEL, kIndustryResourceText))));
    return FALSE;
}

void COvenSetupWizardMimicsDlg::RebuildChart()
{
    using namespace oven_mimics_page;
    if (m_chart) {
        if (m_plugin)
            m_chart->DetachPlugin(m_plugin.get());
        if (m_editor)
            m_chart->DetachPlugin(m_editor.get());
    }
    m_plugin.reset();
    m_editor.reset();
    if (m_chart == nullptr) {
        QWidget* place = GetDlgItem(IDC_CHART);
        m_chart = new CGraph(place);
        m_chart->setObjectName(QStringLiteral("PageProcessMimicGraph"));
        m_chart->setGeometry(place->rect());
        ApplyGraphFonts(m_chart);
        m_chart->SetZoomEnabled(FALSE);
        m_chart->SetScrollEnabled(FALSE);
        m_chart->show();
    }
    if (!m_process) {
        m_process = std::make_unique<CProcessFile>();
        m_process->SetOven(m_pOven, 1);
        m_process->SetOwnsOven(0);
    }
    const bool heated = m_pOven->GetHeatedZoneCount() > 0;
    m_editor = std::make_unique<CGMimicOvenEditor>();
    m_editor->SetSideLabels(LoadWizardString(IDS_ABOVE).GetString(), LoadWizardString(IDS_ON).GetString(),
                            LoadWizardString(IDS_BELOW).GetString());
    m_editor->SetName("OvenWizMimicsOvenEditor");
    m_editor->SetShowAxes(heated ? 1 : 0);
    m_editor->SetShowAxisLabels(heated ? 1 : 0);
    m_editor->SetXAxisMode(m_pOven->HasZoneLengths() ? 1 : 0, m_formatter ? m_formatter->GetLengthUnit() : 0);
    m_editor->SetUnitsFormatter(m_formatter);
    m_editor->SetProcessFile(m_process.get());
    m_chart->AttachPlugin(m_editor.get());
    m_editor->SetEditable(TRUE);
    EnableDlgItem(IDC_ZOOM_IN, heated);
    EnableDlgItem(IDC_ZOOM_OVEN, heated);

    m_plugin = std::make_unique<CMimicEditPlugin>();
    m_plugin->SetDropFormat(m_format);
    m_plugin->SetName("OvenWizMimicEditor");
    m_plugin->SetProcessFile(m_process.get());
    m_plugin->SetChangedCallback([this](const SMimicsChangedEvent& e) {
        m_grid->Refresh(e.index < 0 ? -1 : e.index);
        UpdateButtons();
        return 1;
    });
    m_plugin->SetTrackCallback([this](const SMimicTrackEvent& e) {
        if (e.phase == 0) {
            SetDlgItemText(IDC_DRAG_PLACEMENT, CString());
            SetDlgItemText(IDC_DRAG_POSITION, CString());
            return 1;
        }
        const UINT caption = e.zone == 0 ? IDS_ON : e.zone == 2 ? IDS_ABOVE : e.zone == 3 ? IDS_BELOW : 0;
        SetDlgItemText(IDC_DRAG_PLACEMENT, caption ? LoadWizardString(caption) : CString());
        if (m_formatter)
            SetDlgItemText(IDC_DRAG_POSITION,
                           IsTimedOvenType(m_pOven->GetOvenTypeCode())
                               ? CString(m_formatter->FormatTime(static_cast<std::int64_t>(e.value)).c_str())
                               : CString((m_formatter->FormatLength(e.value) + " " + m_formatter->GetLengthUnitText()).c_str()));
        return 1;
    });
    if (heated) {
        m_chart->AttachPlugin(m_plugin.get());
        m_plugin->SetEditable(m_bEditable ? TRUE : FALSE);
    }
}

void COvenSetupWizardMimicsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show || m_pOven == nullptr)
        return;
    m_bEditable = !(m_pOven->IsPasswordProtected() && !m_pOven->IsUnlocked()) && m_pOven->GetOvenTypeCode() != 2 &&
                  m_pOven->GetZoneCount(0, 1) > 0;
    if (forward)
        RebuildChart();
    m_grid->SetOven(m_pOven);
    m_grid->SetupColumns();
    m_grid->Refresh(-1);
    m_list->setEnabled(m_bEditable);
    EnableDlgItem(IDC_USER_PICTURE, m_bEditable);
    if (m_plugin)
        m_plugin->SetEditable(m_bEditable ? TRUE : FALSE);
    if (m_pOven->GetHeatedZoneCount() > 0) {
        EnableDlgItem(IDC_ZOOM_IN, m_bEditable);
        EnableDlgItem(IDC_ZOOM_OVEN, m_bEditable);
    }
    m_grid->setEnabled(m_bEditable);
    UpdateButtons();
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(m_pOven->IsPasswordProtected() && !m_pOven->IsUnlocked());
    UpdateData(FALSE);
}

void COvenSetupWizardMimicsDlg::UpdateButtons()
{
    const bool pictures = !m_files->empty();
    const int mimics = m_pOven ? m_pOven->GetMimicCount() : 0;
    EnableDlgItem(IDC_ADD, m_bEditable && pictures);
    EnableDlgItem(IDC_ADD_MIMICS, m_bEditable && pictures);
    EnableDlgItem(IDC_INSERT, m_bEditable && pictures && mimics >= 2);
    EnableDlgItem(IDC_REMOVE, m_bEditable && mimics >= 1);
}

void COvenSetupWizardMimicsDlg::AddUserPicture(const CMimicFile& picture)
{
    m_files->push_back(picture);
    m_list->SetMimicFiles(m_files.get());
    m_grid->SetMimicFiles(m_files.get());
    if (m_pOven && m_pOven->GetMimicCount() > 0)
        m_grid->Refresh(-1);
    UpdateButtons();
}

void COvenSetupWizardMimicsDlg::OnUserPicture()
{
    CAddUserMimicDlg dialog(this, m_strMimicFolder);
    if (dialog.DoModal() == IDOK)
        AddUserPicture(dialog.GetMimicFile());
}

void COvenSetupWizardMimicsDlg::MimicsAdded()
{
    m_grid->Refresh(-1);
    if (m_plugin)
        m_plugin->Repaint();
    UpdateButtons();
}

void COvenSetupWizardMimicsDlg::OnAddMimics()
{
    if (m_pOven == nullptr)
        return;
    CAddMimicsDlg dialog(this, m_strMimicFolder, m_pOven, m_formatter);
    dialog.SetMimicFiles(m_files.get());
    if (dialog.DoModal() == IDOK)
        MimicsAdded();
}

void COvenSetupWizardMimicsDlg::ZoomIn()
{
    if (m_chart == nullptr)
        return;
    for (long axis : {atBottom, atTop}) {
        const double low = m_chart->GetAxisScalesMin(axis);
        const double high = m_chart->GetAxisScalesMax(axis);
        const double quarter = (high - low) / 4;
        m_chart->GetAxis(axis).SetMinMax(low + quarter, high - quarter);
    }
    m_chart->RefreshAllPlugins();
}

void COvenSetupWizardMimicsDlg::ZoomToOven()
{
    if (m_chart == nullptr || m_pOven == nullptr)
        return;
    const double end = IsTimedOvenType(m_pOven->GetOvenTypeCode())
                           ? static_cast<double>(m_pOven->GetZonesDuration(0, 1).GetMilliseconds())
                           : m_pOven->GetZonesLength(0, 0).GetMillimeters();
    for (long axis : {atBottom, atTop})
        m_chart->GetAxis(axis).SetMinMax(0, end);
    m_chart->RefreshAllPlugins();
}

void COvenSetupWizardMimicsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    m_list->SetClipboardFormat(m_format);
    if (pDX->m_bSaveAndValidate && m_bEditable) {
        m_grid->TransferCurrentCell();
        m_grid->StoreAllRows();
    }
}
