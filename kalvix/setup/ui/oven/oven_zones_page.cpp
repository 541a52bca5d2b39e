#include "kalvix/setup/ui/oven/oven_zones_page.h"

#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grid_text_measure.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/oven_setup_marker_grid.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace oven_zones_page {

constexpr UINT IDS_ZONES_TITLE = 482;
constexpr UINT IDS_ZONE_HEADER = 354;
constexpr UINT IDS_NAME_HEADER = 355;
constexpr UINT IDS_LENGTH_HEADER = 356;
constexpr UINT IDS_START_HEADER = 357;
constexpr UINT IDS_TIMED_HEADER = 271;
constexpr UINT IDS_NEW_ZONE_NAME = 364;
constexpr UINT IDS_ENTRY_ZONE = 1105;
constexpr UINT IDS_EXIT_ZONE = 1106;
constexpr UINT IDS_LAST_HEATED_ZONE = 1624;
constexpr UINT IDS_ALL_ZONES_TIMED = 251;
constexpr UINT IDS_TOTAL_LENGTH = 546;
constexpr UINT IDS_TOTAL_WAVE = 183;
constexpr UINT IDS_COUNT = 2164;
constexpr UINT IDS_COUNT_WAVE = 185;
constexpr UINT IDS_WIDTHS_TIMED = 257;
constexpr UINT IDS_WIDTHS = 353;
constexpr COLORREF kFirstTimedCellColour = 0xF0FBFF;
constexpr double kDefaultZoneLengthMm = 1000;
constexpr long long kDefaultZoneDurationMs = 60000;
// A tunnel kiln's scale and car count.
constexpr double kKilnScaleMinimum = 1;
constexpr double kKilnScaleMaximum = 500;
constexpr int kKilnCountMinimum = 1;
constexpr int kKilnCountMaximum = 20;

CString Format1(UINT id, const std::string& insert)
{
    CString text = LoadWizardString(id);
    if (text.Find("%s") >= 0)
        text.Replace("%s", insert.c_str());
    else if (text.Find("%1") >= 0)
        text.Replace("%1", insert.c_str());
    return text;
}

} // namespace oven_zones_page

COvenSetupWizardZonesDlg::COvenSetupWizardZonesDlg(CWizard* wizard, COven* oven, int lastZoneUnheated)
    : CWizardDlgBase(IDD, wizard), m_pOven(oven), m_bLastZoneUnheated(lastZoneUnheated)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    m_pGrid = new CGXGrid(this);
    m_pGrid->setMinimumSize(360, 160);
    layout->addWidget(AddControl(m_pGrid, IDC_GRID), 0, 0, 4, 1);
    int row = 0;
    for (auto [id, text] : {std::pair{IDC_ADD, "Add"}, std::pair{IDC_INSERT, "Insert"}, std::pair{IDC_REMOVE, "Remove"},
                            std::pair{IDC_ENLARGE, "Enlarge"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        layout->addWidget(AddControl(button, id), row++, 1);
    }
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAddZone(); });
    connect(GetDlgItemAs<QPushButton>(IDC_INSERT), &QPushButton::clicked, this, [this] { OnInsertZone(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE), &QPushButton::clicked, this, [this] { OnRemoveZone(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ENLARGE), &QPushButton::clicked, this, [this] { OnEnlarge(); });
    auto* chartPlace = new QWidget;
    chartPlace->setMinimumSize(360, 140);
    layout->addWidget(AddControl(chartPlace, IDC_CHART), 4, 0, 1, 2);
    auto* totals = new QGridLayout;
    int column = 0;
    for (int id : {IDC_TOTAL_LABEL, IDC_TOTAL, IDC_COUNT_LABEL, IDC_COUNT})
        totals->addWidget(AddControl(new QLabel, id), 0, column++);
    column = 0;
    for (int id : {IDC_KILN_SCALE_LABEL, IDC_KILN_SCALE, IDC_KILN_COUNT_LABEL, IDC_KILN_COUNT}) {
        QWidget* control = id == IDC_KILN_SCALE || id == IDC_KILN_COUNT ? static_cast<QWidget*>(new QLineEdit)
                                                                        : static_cast<QWidget*>(new QLabel);
        totals->addWidget(AddControl(control, id), 1, column++);
        control->hide();
    }
    layout->addLayout(totals, 5, 0, 1, 2);
    auto* note = new QLabel(kalvix::ui::ToQString(LoadWizardString(IDS_OVEN_LOCKED_NOTE)));
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), 6, 0, 1, 2);
    note->hide();

    connect(m_pGrid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && change->nRow > 0 && !m_bFilling)
            OnCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
    connect(m_pGrid, &CGXGrid::buttonNotification, this, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT*) {
        if (button != nullptr && button->nRow > 0 && static_cast<int>(button->nCol) == kTimedColumn && !m_bFilling)
            OnTimedClicked(static_cast<int>(button->nRow),
                           m_pGrid->GetCellCStringValue(button->nRow, button->nCol) == "1" ? TRUE : FALSE);
    });
    connect(m_pGrid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr && mouse->nRow > 0 &&
            static_cast<int>(mouse->nCol) == kNumberColumn && m_bMarkers)
            OnMarkerClicked(static_cast<int>(mouse->nRow));
    });
}

COvenSetupWizardZonesDlg::~COvenSetupWizardZonesDlg()
{
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
}

COven* COvenSetupWizardZonesDlg::GetWorkingOven() const
{
    return m_process ? m_process->GetOven() : nullptr;
}

bool COvenSetupWizardZonesDlg::TimedType() const
{
    const COven* oven = GetWorkingOven();
    return oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
}

double COvenSetupWizardZonesDlg::MaximumTimeMs() const
{
    const CProductLimits* limits = m_formatter ? m_formatter->GetProductLimits() : nullptr;
    return limits ? static_cast<double>(limits->GetMaximumTime()) : 1e12;
}

bool COvenSetupWizardZonesDlg::HasTimedColumn() const
{
    return m_nFamily != kFamilyReflow && m_nFamily != kFamilyKiln;
}

int COvenSetupWizardZonesDlg::GetNextChoice()
{
    const COven* oven = GetWorkingOven();
    if (oven == nullptr)
        return 0;
    const bool mimics = m_nFamily == kFamilyOven || m_nFamily == kFamilyKiln || m_nFamily == kFamilyFurnace ||
                        m_nFamily == kFamilyFood;
    return mimics && oven->GetOvenTypeCode() != 2 ? 1 : 0;
}

CString COvenSetupWizardZonesDlg::GetPageTitle()
{
    return LoadWizardString(
        static_cast<UINT>(GetIndustryResourceId(oven_zones_page::IDS_ZONES_TITLE, kIndustryResourceText)));
}

int COvenSetupWizardZonesDlg::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app ? app->ShowDialogHelp(IDD) : 0;
}

BOOL COvenSetupWizardZonesDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const IAppServices* app = GetAppServices();
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    if (m_formatter == nullptr)
        return FALSE;
    m_nFamily = app->GetGlobalOptions() ? app->GetGlobalOptions()->GetProductFamily() : 0;
    m_bMarkers = m_nFamily == kFamilyReflow;
    m_bKiln = m_nFamily == kFamilyKiln;
    m_pGrid->Initialize();
    m_pGrid->SetRowCount(0);
    m_pGrid->SetColCount(5);
    m_pGrid->EnableCellSelection(FALSE);
    ApplyOptionsGridFont(m_pGrid, IDS_GRID_FACE_NAME, FALSE);
    m_pGrid->EnableAllNotifications(TRUE);
    m_bGridReady = true;
    if (m_bKiln) {
        for (int id : {IDC_KILN_SCALE_LABEL, IDC_KILN_SCALE, IDC_KILN_COUNT_LABEL, IDC_KILN_COUNT})
            GetDlgItem(id)->show();
        GetDlgItem(IDC_COUNT_LABEL)->hide();
        GetDlgItem(IDC_COUNT)->hide();
    }
    return FALSE;
}

void COvenSetupWizardZonesDlg::MakeEditor()
{
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
    m_editor.reset();
    if (m_chart == nullptr) {
        QWidget* place = GetDlgItem(IDC_CHART);
        m_chart = new CGraph(place);
        m_chart->setGeometry(place->rect());
        ApplyGraphFonts(m_chart);
        m_chart->SetZoomEnabled(FALSE);
        m_chart->SetScrollEnabled(FALSE);
        m_chart->show();
    }
    COven* oven = GetWorkingOven();
    m_editor = CreateOvenEditor(oven ? oven->GetOvenTypeCode() : 0);
    if (!m_editor)
        return;
    m_editor->SetName("OvenSetupWizardPhysicalOvenEditor");
    m_editor->SetBoundaryMovedHandler([this](const SZoneBoundaryMovedEvent& e) { OnBoundaryMoved(e.zoneIndex, e.boundary); });
    m_editor->SetUnitsFormatter(m_formatter);
    m_editor->SetXAxisMode(oven && oven->HasZoneLengths() ? 1 : 0, m_formatter ? m_formatter->GetLengthUnit() : 0);
    m_editor->SetProcessFile(m_process.get());
    m_chart->AttachPlugin(m_editor.get());
    m_editor->SetShowAxes(1);
    m_editor->SetShowAxisLabels(1);
    m_editor->SetEditable(m_bEditable ? TRUE : FALSE);
    m_editor->SetBoundariesEditable(m_bEditable ? 1 : 0);
}

void COvenSetupWizardZonesDlg::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show || m_pOven == nullptr || m_formatter == nullptr)
        return;
    using namespace oven_zones_page;
    m_bForward = forward != FALSE;
    if (!m_process) {
        m_process = std::make_unique<CProcessFile>();
        m_process->CreateDefaultParts();
    }
    COven* working = m_process->GetOven();
    if (working == nullptr) {
        m_process->SetOven(new COven, 1);
        working = m_process->GetOven();
    }
    *working = *m_pOven;
    if (working->GetZoneCount() == 0) {
        for (UINT id : {IDS_ENTRY_ZONE, IDS_EXIT_ZONE}) {
            CZone zone;
            zone.SetInsideOven(0);
            zone.SetName(LoadWizardString(id));
            working->AddZone(zone);
        }
    }
    if (working->GetZoneCount(0, 1) > 0)
        working->RecalculateZonePositions();
    else
        working->InsertNewZone(-1, IDS_NEW_ZONE_NAME, kDefaultZoneLengthMm, kDefaultZoneDurationMs);

    m_bEditable = !working->IsPasswordProtected() || m_pOven->IsUnlocked();
    if (m_bForward)
        MakeEditor();
    RebuildZoneGrid(TRUE);
    for (int id : {IDC_ADD, IDC_INSERT, IDC_ENLARGE})
        EnableDlgItem(id, m_bEditable);
    EnableDlgItem(IDC_REMOVE, m_bEditable && working->GetZoneCount(0, 1) > 1);
    if (m_bKiln)
        for (int id : {IDC_KILN_SCALE, IDC_KILN_COUNT})
            EnableDlgItem(id, m_bEditable && working->GetOvenTypeCode() == 4);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!m_bEditable);
    if (m_bEditable)
        UpdateZoneButtons();
    if (m_bForward)
        UpdateData(FALSE);
}

void COvenSetupWizardZonesDlg::UpdateZoneButtons()
{
    const COven* oven = GetWorkingOven();
    const int inside = oven ? oven->GetZoneCount(0, 1) : 0;
    const bool fixedZones = m_nFamily == kFamilyAmbrel || m_nFamily == kFamilyLite || m_nFamily == kFamilyReflowLite;
    EnableDlgItem(IDC_REMOVE, m_bEditable && inside >= 2);
    EnableDlgItem(IDC_ADD, m_bEditable && inside < kMaxZones && !fixedZones);
    EnableDlgItem(IDC_INSERT, m_bEditable && inside < kMaxZones && !fixedZones);
}

void COvenSetupWizardZonesDlg::RebuildZoneGrid(BOOL headers)
{
    using namespace oven_zones_page;
    COven* oven = GetWorkingOven();
    if (oven == nullptr || !m_bGridReady || m_formatter == nullptr)
        return;
    CGXGrid* grid = m_pGrid;
    m_bFilling = true;
    const bool timedColumn = HasTimedColumn();
    const bool timedType = TimedType();
    const int columns = timedColumn ? 5 : 4;
    const std::string unit = timedType ? m_formatter->GetTimeUnitText() : m_formatter->GetLengthUnitText();
    grid->SetRowCount(0);
    grid->SetColCount(static_cast<ROWCOL>(columns));
    const bool waveSolder = m_nFamily == kFamilyReflow && IsOvenTypeThreeOrFive(oven->GetOvenTypeCode());
    if (headers) {
        grid->SetValueRange(CGXRange(0, kNumberColumn), LoadWizardString(IDS_ZONE_HEADER));
        grid->SetValueRange(CGXRange(0, kNameColumn), LoadWizardString(IDS_NAME_HEADER));
        grid->SetValueRange(CGXRange(0, kLengthColumn), Format1(IDS_LENGTH_HEADER, unit));
        grid->SetValueRange(CGXRange(0, kStartColumn), Format1(IDS_START_HEADER, unit));
        if (timedColumn)
            grid->SetValueRange(CGXRange(0, kTimedColumn), LoadWizardString(IDS_TIMED_HEADER));
        SetDlgItemText(IDC_TOTAL_LABEL,
                       waveSolder ? Format1(IDS_TOTAL_WAVE, m_formatter->GetLengthUnitText())
                                  : Format1(static_cast<UINT>(GetIndustryResourceId(IDS_TOTAL_LENGTH, kIndustryResourceText)), unit));
        SetDlgItemText(IDC_COUNT_LABEL, LoadWizardString(waveSolder ? IDS_COUNT_WAVE : IDS_COUNT));
    }
    if (timedType)
        SetDlgItemText(IDC_TOTAL, CString(m_formatter->FormatTime(oven->GetZonesDuration(0, 1)).c_str()));
    else
        SetDlgItemText(IDC_TOTAL, CString(m_formatter->FormatLength(oven->GetZonesLength(0, 0)).c_str()));
    SetDlgItemInt(IDC_COUNT, GetZoneCountForDisplay(oven, m_nFamily));

    const int inside = oven->GetZoneCount(0, 1);
    grid->SetRowCount(static_cast<ROWCOL>(inside));
    const int unitCode = m_formatter->GetLengthUnit();
    const WORD decimals = static_cast<WORD>(std::max(0, m_formatter->GetLengthDecimals(false, 0, false)));
    const double minimum = MillimetersToLengthUnit(kMinimumLengthMm, unitCode);
    const double maximum = MillimetersToLengthUnit(kMaximumLengthMm, unitCode);
    const int timeType = TimeFormatToGridTimeType(m_formatter->GetTimeUnit());
    int heatedNumber = 0;
    for (int r = 1; r <= inside; ++r) {
        CZone* zone = oven->GetZone(r);
        if (zone == nullptr)
            continue;
        const DWORD row = static_cast<DWORD>(r);
        if (m_bMarkers) {
            // A filled marker numbers the heated zones; an unheated zone's
            // marker stays blank.
            COvenSetupMarkerGrid markers(grid);
            SMarkerCellStyle style;
            InitGridCellStyle(style, 4, 1);
            const CString label = zone->IsHeated() ? CString(std::to_string(++heatedNumber).c_str()) : CString();
            SetGridCellMarker(style, &markers, label, zone->IsHeated() ? TRUE : FALSE, r, kNumberColumn);
            grid->SetStyleRange(CGXRange(row, kNumberColumn), CGXStyle().SetReadOnly(TRUE));
        } else
            grid->MakeCellAHeader(row, kNumberColumn, std::to_string(r).c_str());
        grid->SetValueRange(CGXRange(row, kNameColumn), zone->GetName());
        if (zone->IsTimedZone() || timedType) {
            grid->MakeCellATime(row, kLengthColumn, 1, timeType);
            grid->SetTimeEditRange(row, kLengthColumn, kMinimumTimeMs, static_cast<long long>(MaximumTimeMs()));
            grid->SetCellValue(row, kLengthColumn, zone->GetDuration().GetMilliseconds(), kMinimumTimeMs,
                               static_cast<long long>(MaximumTimeMs()));
        } else {
            grid->SetCellValue(row, kLengthColumn, MillimetersToLengthUnit(zone->GetLength().GetMillimeters(), unitCode),
                               decimals, minimum, maximum);
        }
        if (timedType) {
            grid->MakeCellATime(row, kStartColumn, 1, timeType);
            grid->SetCellValue(row, kStartColumn, zone->GetStartTime().GetMilliseconds(), 0LL,
                               static_cast<long long>(MaximumTimeMs()));
        } else {
            grid->SetValueRange(CGXRange(row, kStartColumn), CString(m_formatter->FormatLength(zone->GetStartPosition()).c_str()));
        }
        if (timedColumn) {
            if (r == 1) {
                zone->SetTimedZone(0);
                grid->SetStyleRange(CGXRange(row, kTimedColumn),
                                    CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(oven_zones_page::kFirstTimedCellColour));
            } else {
                grid->SetStyleRange(CGXRange(row, kTimedColumn), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D));
                grid->SetValueRange(CGXRange(row, kTimedColumn), zone->IsTimedZone() ? "1" : "0");
            }
        }
    }
    if (inside >= 1)
        grid->SetStyleRange(CGXRange(1, kStartColumn), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
    const UINT widths = timedColumn ? IDS_WIDTHS_TIMED : IDS_WIDTHS;
    SetGridColumnWidthsFromResource(grid, widths);
    if (!m_bEditable && inside > 0)
        grid->EnableCells(DWORD{1}, DWORD{1}, static_cast<DWORD>(inside), static_cast<DWORD>(columns), FALSE);
    grid->EnableCellSelection(FALSE);
    m_bFilling = false;
}

void COvenSetupWizardZonesDlg::AfterChange()
{
    COven* oven = GetWorkingOven();
    if (oven == nullptr)
        return;
    oven->RecalculateZonePositions();
    RebuildZoneGrid(TRUE);
    if (m_chart)
        m_chart->RefreshAllPlugins();
}

void COvenSetupWizardZonesDlg::OnCellChanged(int row, int column)
{
    COven* oven = GetWorkingOven();
    if (oven == nullptr || !m_bEditable || row < 1 || row > oven->GetZoneCount(0, 1) || column < kNameColumn ||
        column > kStartColumn)
        return;
    CZone* zone = oven->GetZone(row);
    const DWORD r = static_cast<DWORD>(row);
    const DWORD c = static_cast<DWORD>(column);
    const bool timedType = TimedType();
    const int unit = m_formatter ? m_formatter->GetLengthUnit() : 0;
    int error = 0;
    if (column == kNameColumn) {
        zone->SetName(m_pGrid->GetCellCStringValue(r, c));
    } else if (column == kLengthColumn) {
        if (zone->IsTimedZone() || timedType) {
            long long ms = 0;
            if (m_pGrid->GetCellTimeValue(r, c, ms))
                zone->SetDuration(CMilliseconds(ms));
        } else {
            const double value = m_pGrid->GetCellDoubleValue(r, c, error);
            if (!error)
                zone->SetLength(CMillimeters(LengthUnitToMillimeters(value, unit), kLengthMillimeters));
        }
    } else {
        // A typed start moves the end of the nearest length zone before it.
        long long startMs = 0;
        double startMm = 0;
        if (timedType) {
            if (!m_pGrid->GetCellTimeValue(r, c, startMs))
                return;
        } else {
            CString text = m_pGrid->GetCellCStringValue(r, c);
            char* end = nullptr;
            const double value = std::strtod(text.GetString(), &end);
            if (end == text.GetString())
                return;
            startMm = LengthUnitToMillimeters(value, unit);
        }
        for (int k = row - 1; k >= 1; --k) {
            CZone* before = oven->GetZone(k);
            if (before->IsTimedZone())
                continue;
            if (timedType) {
                const long long duration = startMs - before->GetStartTime().GetMilliseconds();
                if (duration >= kMinimumTimeMs && static_cast<double>(duration) <= MaximumTimeMs())
                    before->SetDuration(CMilliseconds(duration));
            } else {
                const double length = startMm - before->GetStartPosition().GetMillimeters();
                if (length >= kMinimumLengthMm && length <= kMaximumLengthMm)
                    before->SetLength(CMillimeters(length, kLengthMillimeters));
            }
            break;
        }
    }
    AfterChange();
}

void COvenSetupWizardZonesDlg::OnTimedClicked(int row, BOOL checked)
{
    COven* oven = GetWorkingOven();
    if (oven == nullptr || !m_bEditable || row < 2 || row > oven->GetZoneCount(0, 1))
        return;
    oven->GetZone(row)->SetTimedZone(checked ? 1 : 0);
    AfterChange();
}

void COvenSetupWizardZonesDlg::OnMarkerClicked(int row)
{
    COven* oven = GetWorkingOven();
    if (oven == nullptr || !m_bEditable || !m_bMarkers || row < 1 || row > oven->GetZoneCount(0, 1))
        return;
    if (!oven->CanToggleZoneHeated(row))
        return;
    oven->SetZoneHeated(row, oven->IsZoneHeated(row) ? 0 : 1);
    AfterChange();
}

void COvenSetupWizardZonesDlg::SetCurrentRow(int row, int column)
{
    const int rows = static_cast<int>(m_pGrid->GetRowCount());
    if (rows <= 0)
        return;
    m_pGrid->SetCurrentCell(static_cast<ROWCOL>(std::clamp(row, 1, rows)), static_cast<ROWCOL>(column));
}

void COvenSetupWizardZonesDlg::OnAddZone()
{
    COven* oven = GetWorkingOven();
    if (oven == nullptr || !m_bEditable || oven->GetZoneCount(0, 1) >= kMaxZones)
        return;
    ROWCOL row = 0, column = 0;
    const bool current = m_pGrid->GetCurrentCell(row, column) && column > 0;
    oven->InsertNewZone(-1, oven_zones_page::IDS_NEW_ZONE_NAME, oven_zones_page::kDefaultZoneLengthMm,
                        oven_zones_page::kDefaultZoneDurationMs);
    AfterChange();
    UpdateZoneButtons();
    SetCurrentRow(oven->GetZoneCount(0, 1), current ? static_cast<int>(column) : kLengthColumn);
}

void COvenSetupWizardZonesDlg::OnInsertZone()
{
    COven* oven = GetWorkingOven();
    if (oven == nullptr || !m_bEditable || oven->GetZoneCount(0, 1) >= kMaxZones)
        return;
    ROWCOL row = 0, column = 0;
    if (!m_pGrid->GetCurrentCell(row, column) || row < 1 || static_cast<int>(row) > oven->GetZoneCount(0, 1)) {
        OnAddZone();
        return;
    }
    oven->InsertNewZone(static_cast<int>(row), oven_zones_page::IDS_NEW_ZONE_NAME, oven_zones_page::kDefaultZoneLengthMm,
                        oven_zones_page::kDefaultZoneDurationMs);
    AfterChange();
    UpdateZoneButtons();
    SetCurrentRow(static_cast<int>(row), static_cast<int>(column));
}

void COvenSetupWizardZonesDlg::OnRemoveZone()
{
    COven* oven = GetWorkingOven();
    if (oven == nullptr || !m_bEditable)
        return;
    const int inside = oven->GetZoneCount(0, 1);
    if (inside < 1)
        return;
    ROWCOL row = 0, column = 0;
    int index = inside;
    int keepColumn = kLengthColumn;
    if (m_pGrid->GetCurrentCell(row, column) && row >= 1 && static_cast<int>(row) <= inside) {
        index = static_cast<int>(row);
        keepColumn = static_cast<int>(column);
    }
    // The one heated zone of a reflow oven stays.
    if (m_bMarkers && inside > 1 && oven->GetHeatedZoneCount() == 1 && oven->IsZoneHeated(index)) {
        ShowMessageBox(oven_zones_page::IDS_LAST_HEATED_ZONE, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_pGrid->setFocus(Qt::OtherFocusReason);
        SetCurrentRow(index, kNameColumn);
        return;
    }
    oven->RemoveZone(index);
    AfterChange();
    UpdateZoneButtons();
    SetCurrentRow(index, keepColumn);
}

int COvenSetupWizardZonesDlg::OnBoundaryMoved(int zoneIndex, double boundary)
{
    COven* oven = GetWorkingOven();
    CZone* zone = oven ? oven->GetZone(zoneIndex) : nullptr;
    if (zone == nullptr || !m_bEditable)
        return 1;
    if (oven->HasZoneLengths()) {
        const double length =
            std::clamp(boundary - zone->GetStartPosition().GetMillimeters(), kMinimumLengthMm, kMaximumLengthMm);
        zone->SetLength(CMillimeters(length, kLengthMillimeters));
    } else {
        const double duration = std::clamp(boundary - static_cast<double>(zone->GetStartTime().GetMilliseconds()),
                                           static_cast<double>(kMinimumTimeMs), MaximumTimeMs());
        zone->SetDuration(CMilliseconds(static_cast<long long>(duration)));
    }
    AfterChange();
    return 1;
}

void COvenSetupWizardZonesDlg::OnEnlarge()
{
    if (!m_editor || !m_process)
        return;
    CLargePreviewerDlg dialog(this);
    dialog.SetProcessFile(m_process.get());
    dialog.ShowOvenEditor(m_editor.get(), nullptr);
    dialog.DoModal();
    AfterChange();
}

void COvenSetupWizardZonesDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    COven* oven = GetWorkingOven();
    if (oven == nullptr || m_pOven == nullptr)
        return;
    if (m_bKiln && oven->GetOvenTypeCode() == 4) {
        double scale = oven->GetScale();
        int count = oven->GetCount();
        // Out of range: the units formatter's range message, focus on the edit.
        CUnitsExchange::DDX_Double(pDX, IDC_KILN_SCALE, scale, 1);
        if (pDX->m_bSaveAndValidate)
            CUnitsExchange::DDV_Double(pDX, scale, oven_zones_page::kKilnScaleMinimum,
                                       oven_zones_page::kKilnScaleMaximum, true, 1);
        DDX_Text(pDX, IDC_KILN_COUNT, count);
        if (pDX->m_bSaveAndValidate)
            CUnitsExchange::DDV_Int(pDX, count, oven_zones_page::kKilnCountMinimum,
                                    oven_zones_page::kKilnCountMaximum);
        if (pDX->m_bSaveAndValidate) {
            oven->SetScale(scale);
            oven->SetCount(count);
        }
    }
    if (!pDX->m_bSaveAndValidate)
        return;
    oven->SetLength(oven->GetLength());
    const int inside = oven->GetZoneCount(0, 1);
    if (m_bForward && m_bLastZoneUnheated && inside >= 2)
        oven->SetZoneHeated(inside, 0);
    if (HasTimedColumn() && inside > 0 && oven->GetTimedZoneCount() >= inside) {
        ShowMessageBox(oven_zones_page::IDS_ALL_ZONES_TIMED, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_pGrid->setFocus(Qt::OtherFocusReason);
        pDX->PrepareCtrl(IDC_GRID);
        pDX->Fail();
    }
    *m_pOven = *oven;
}
