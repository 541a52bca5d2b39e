#include "kalvix/prediction/ui/reflow_target_wizard_edit.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/graph_border.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/profile_edit_parameters_grid.h"
#include "kalvix/setup/ui/target_profile_wizard.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace reflow_target_edit_local {
constexpr UINT kSplitTooShort = 1369;
constexpr UINT kTooFewRegions = 1367;
constexpr UINT kOvenFilter = 361;
constexpr UINT kOvenExtension = 362;
constexpr UINT kOvenKind = 1283;
constexpr int kFewestRegionsToDelete = 3;
constexpr UINT kLiquidusReachedLabel = 1412;
constexpr UINT kLiquidusLeftLabel = 1414;
constexpr int kTemperatureAxis = 0;
constexpr int kTimeAxis = 3;
constexpr int kLiquidusLine = 0;
constexpr int kRiseLine = 1;
constexpr int kFallLine = 2;
constexpr UINT kTemperatureAxisTitle = 150;
constexpr const char* kRegionHighlightSeries = "ShapeSeries";
constexpr long kRegionHighlightPen = 2;
constexpr UINT kTimeAxisTitle = 152;
constexpr double kLowestDraggedTemperature = 0.0;
constexpr double kHighestDraggedTemperature = 600.0;

QPushButton* AddEditButton(CDialog* page, QGridLayout* layout, int id, const char* text, int column)
{
    auto* button = new QPushButton(QString::fromLatin1(text));
    layout->addWidget(page->AddControl(button, id), 2, column);
    return button;
}
} // namespace reflow_target_edit_local

CReflowTargetWizardEdit::CReflowTargetWizardEdit(CTargetProfileWizard* wizard)
    : CTargetProfileEdit(IDD, wizard), m_editor(wizard->GetConstruction())
{
    using namespace reflow_target_edit_local;
    auto* layout = new QGridLayout(this);
    m_pChart = new CGraph(this);
    m_pChart->setObjectName(QStringLiteral("ReflowTargetProfileWizardEditGraph"));
    m_pChart->setMinimumSize(360, 220);
    SetGraphCustomBackground(m_pChart);
    layout->addWidget(AddControl(m_pChart, IDC_CHART_AREA), 0, 0, 1, 6);
    m_pCurvePlugin = new CGToleranceCurve;
    m_pCurvePlugin->SetEditMode(CGToleranceCurve::kEditTime);
    // Only the profile's own line is shaped here; the drag goes into the
    // regions once the chart has let the point go.
    m_pCurvePlugin->SetPointMovedHandler([this](const SToleranceCurvePointMovedEvent& event) {
        if (event.band != 2 || event.time == nullptr || event.value == nullptr)
            return;
        m_dragged = {event.point, static_cast<long long>(*event.time), *event.value, true};
    });
    m_pCurvePlugin->SetMouseUpHandler([this](const SToleranceCurveMouseEvent&) {
        const SClickedPoint clicked = m_clicked;
        m_clicked.pending = false;
        if (!m_dragged.pending) {
            // Let go where it was taken: a click on the point.
            if (clicked.pending)
                QMetaObject::invokeMethod(
                    this, [this, clicked] { OnCurvePointClicked(clicked.time); }, Qt::QueuedConnection);
            return 0;
        }
        m_dragged.pending = false;
        const SDraggedPoint dragged = m_dragged;
        QMetaObject::invokeMethod(
            this, [this, dragged] { OnCurvePointDragged(dragged.point, dragged.time, dragged.value); },
            Qt::QueuedConnection);
        return 0;
    });
    m_pAxes = new CGAxes;
    m_pChart->AttachPlugin(m_pAxes);
    m_pAxes->SetAxisLabels(kTimeAxis, TRUE, "###0.0##", [this](const SAxisLabelRequest& request) {
        const CUnitsFormatter* formatter = m_pProfileWizard ? m_pProfileWizard->GetUnitsFormatter() : nullptr;
        if (request.axis != kTimeAxis || request.text == nullptr || formatter == nullptr)
            return 0;
        *request.text = formatter->FormatTime(std::llround(request.value));
        return 2;
    });
    // The curve and the run hold degrees C; the chart shows the user's unit.
    m_pCurvePlugin->SetValueConverter([this](const SValueConversion& c) { return ConvertDisplayTemperature(c); });
    m_pRunProbe = new CGProbeResult;
    m_pRunProbe->SetValueConverter([this](const SValueConversion& c) { return ConvertDisplayTemperature(c); });
    m_pChart->AttachPlugin(m_pRunProbe);
    m_pRunProbe->SetVisible(FALSE);
    m_pZones = new CGZones;
    m_pChart->AttachPlugin(m_pZones);
    m_pZones->SetVisible(FALSE);
    m_pChart->AttachPlugin(m_pCurvePlugin);
    // A press on a point of the profile: the point, not the time under the
    // mouse, decides the region once the mouse is let go.
    m_pChart->SetOnClickSeries([this](const SChartSeriesClickEvent& event) {
        m_clicked.pending = false;
        int band = -1;
        if (m_pChart == nullptr || !m_pCurvePlugin->FindBandOfSeries(event.seriesIndex, band) || band != 2)
            return 0;
        const CTSeries series = m_pChart->GetSeries(event.seriesIndex);
        if (event.valueIndex < 0 || event.valueIndex >= series.GetCount())
            return 0;
        const CToleranceCurve* curve = m_pProfileWizard ? m_pProfileWizard->GetTargetProfile() : nullptr;
        m_clicked = {series.GetXValue(event.valueIndex) + ToleranceCurveOrigin(curve), true};
        return 0;
    });
    m_pChart->SetOnMouseUp([this](const SChartMouseEvent& event) {
        if (m_pChart != nullptr)
            OnChartClick(event.button, event.shift, m_pChart->GetAxis(atBottom).CalcPosPoint(event.x));
        return 0;
    });
    m_pLines = new CGColouredLine;
    m_pChart->AttachPlugin(m_pLines);
    m_pLines->SetAxis(kLiquidusLine, kTemperatureAxis);
    m_pLines->SetAxis(kRiseLine, kTimeAxis);
    m_pLines->SetLabel(kRiseLine, LoadWizardString(kLiquidusReachedLabel).GetString());
    m_pLines->SetLabelPosition(kRiseLine, 3);
    m_pLines->SetAxis(kFallLine, kTimeAxis);
    m_pLines->SetLabel(kFallLine, LoadWizardString(kLiquidusLeftLabel).GetString());
    m_pLines->SetLabelPosition(kFallLine, 0);
    {
        // The selected region: a dotted transparent rectangle, not in the legend.
        CTSeries shape = m_pChart->GetSeries(m_pChart->AddSeries(nullptr, kRegionHighlightSeries, scShape));
        shape.SetShapeStyle(0);
        shape.SetShapeTransparent(TRUE);
        shape.SetShowInLegend(FALSE);
        shape.GetOutlinePen().SetStyle(kRegionHighlightPen);
        shape.SetActive(FALSE);
    }
    m_pGrid = new CProfileEditParametersGrid;
    layout->addWidget(AddControl(m_pGrid, IDC_GRID_AREA), 1, 0, 1, 6);
    AddEditButton(this, layout, IDC_SPLIT, "Split", 0);
    AddEditButton(this, layout, IDC_DELETE, "Delete", 1);
    AddEditButton(this, layout, IDC_RESET_ZOOM, "Reset zoom", 2);
    AddEditButton(this, layout, IDC_SHOW_OVEN, "Oven...", 3);
    auto* liquidus = new QLineEdit;
    layout->addWidget(AddControl(liquidus, IDC_LIQUIDUS), 2, 4);
    auto* unit = new QLabel;
    layout->addWidget(AddControl(unit, IDC_LIQUIDUS_UNIT), 2, 5);
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 1);
    connect(GetDlgItemAs<QPushButton>(IDC_SPLIT), &QPushButton::clicked, this, [this] { OnSplitRegion(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE), &QPushButton::clicked, this, [this] { OnDeleteRegion(); });
    connect(GetDlgItemAs<QPushButton>(IDC_RESET_ZOOM), &QPushButton::clicked, this, [this] { OnResetZoom(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SHOW_OVEN), &QPushButton::clicked, this, [this] { OnShowOven(); });
    connect(liquidus, &QLineEdit::editingFinished, this, [this] { OnLiquidusKillFocus(); });
    connect(m_pGrid, &CGXGrid::mouseNotification, this, [this](UINT, WPARAM, GX_MOUSE* record, LRESULT*) {
        if (record != nullptr)
            OnGridClick(static_cast<int>(record->nCol));
    });
    m_pGrid->SetChangeCallback([this](CProfileEditParametersGrid*, int region, unsigned rowCode, double value,
                                      const CString& text) { OnGridValueChanged(region, rowCode, value, text); });
    m_editor.SetWarningHandler([] { MessageBeep(MB_ICONWARNING); });
}

CReflowTargetWizardEdit::~CReflowTargetWizardEdit()
{
    // The chart lets its plug-in go before the plug-in is deleted.
    delete m_pChart;
    delete m_pCurvePlugin;
    delete m_pLines;
    delete m_pRunProbe;
    delete m_pAxes;
    delete m_pZones;
}

CVekfile* CReflowTargetWizardEdit::GetMeasuredRun() const
{
    // Only a new profile made from a run shows (and shifts) the run.
    const CTargetProfileEditParameters* profile = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    if (profile == nullptr || m_pProfileWizard->IsEditingExisting() || profile->m_nCreationMethod != 0)
        return nullptr;
    return m_pProfileWizard->GetRunFile();
}

void CReflowTargetWizardEdit::ShowProfileOnChart()
{
    if (m_pCurvePlugin == nullptr || m_pProfileWizard == nullptr)
        return;
    // Only a new profile made from a run shows the run's probe.
    CVekfile* run = GetMeasuredRun();
    m_pRunProbe->SetRun(run);
    m_pRunProbe->SetProbeIndex(m_pProfileWizard->GetProbeIndex());
    m_pRunProbe->SetVisible(run != nullptr);
    m_pCurvePlugin->SetToleranceCurve(m_pProfileWizard->GetTargetProfile());
    m_pCurvePlugin->SetInnerVisible(0);
    m_pCurvePlugin->SetOuterVisible(0);
    m_pCurvePlugin->SetEditable(TRUE);
    m_pChart->RefreshChart();
}

BOOL CReflowTargetWizardEdit::OnInitDialog()
{
    CTargetProfileEdit::OnInitDialog();
    m_pGrid->Initialize();
    CUnitsFormatter* formatter = m_pProfileWizard ? m_pProfileWizard->GetUnitsFormatter() : nullptr;
    m_pGrid->SetUnitsFormatter(formatter);
    m_pAxes->SetUnitsFormatter(formatter);
    if (formatter != nullptr) {
        using namespace reflow_target_edit_local;
        SetDlgItemText(IDC_LIQUIDUS_UNIT, CString(formatter->GetTemperatureUnitText().c_str()));
        CString title;
        title.Format(LoadWizardString(kTemperatureAxisTitle).GetString(), formatter->GetTemperatureUnitText().c_str());
        m_pAxes->SetAxisTitle(kTemperatureAxis, title.GetString());
        title.Format(LoadWizardString(kTimeAxisTitle).GetString(), TimeUnitLabel(*formatter).c_str());
        m_pAxes->SetAxisTitle(kTimeAxis, title.GetString());
    }
    ClearHighlight();
    return TRUE;
}

bool CReflowTargetWizardEdit::IsCelsiusDisplay() const
{
    const CUnitsFormatter* formatter = m_pProfileWizard ? m_pProfileWizard->GetUnitsFormatter() : nullptr;
    return formatter == nullptr || formatter->GetTemperatureUnit() != 1;
}

int CReflowTargetWizardEdit::ConvertDisplayTemperature(const SValueConversion& conversion) const
{
    if (conversion.value != nullptr && !IsCelsiusDisplay())
        *conversion.value = CelsiusToFahrenheit(*conversion.value, 1);
    return 1;
}

void CReflowTargetWizardEdit::DoDataExchange(CDataExchange* pDX)
{
    CTargetProfileEdit::DoDataExchange(pDX);
    CTargetProfileLiquidus::ExchangeLiquidus(pDX, IDC_LIQUIDUS, m_pProfileWizard);
}

void CReflowTargetWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    m_editor.SetGridEditedRegion(-1);
    if (m_pProfileWizard == nullptr || m_pProfileWizard->GetEditParameters() == nullptr)
        return;
    if (!show) {
        m_pGrid->EnableNotification(GXNB_LBUTTONCLICKED | GXNB_RBUTTONCLICKED, FALSE);
        RestoreMeasuredRunStart();
        return;
    }
    m_bRunStartRemembered = false;
    if (forward && !m_pProfileWizard->IsEditingExisting())
        m_pProfileWizard->BuildTargetProfile();
    if (m_pProfileWizard->GetTargetProfile() == nullptr)
        m_pProfileWizard->RebuildTargetProfile();
    UpdateLiquidusWindow();
    if (forward)
        ClearHighlight();
    UpdateLineSpeed();
    RefreshRegions();
    if (forward)
        ApplyChartRange(true, true);
    m_pGrid->EnableNotification(GXNB_LBUTTONCLICKED | GXNB_RBUTTONCLICKED | GXNB_STYLECHANGED, TRUE);
    UpdateData(FALSE);
    GetDlgItem(IDC_LIQUIDUS)->setFocus(Qt::OtherFocusReason);
}

void CReflowTargetWizardEdit::RefreshRegions()
{
    m_pGrid->SetProfile(m_pProfileWizard->GetEditParameters());
    m_pGrid->BuildLayout();
    ShowProfileOnChart();
}

void CReflowTargetWizardEdit::HighlightRegion(int index, bool scrollGrid)
{
    const CTargetProfileEditParameters* profile = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    const CRegion* region = profile ? profile->GetRegion(index) : nullptr;
    if (region == nullptr)
        return;
    CMilliseconds start;
    const long shapeIndex = GetHighlightSeriesIndex();
    if (shapeIndex >= 0 && region->GetKind() != CRegion::kindReflow && region->IsKindOf(RUNTIME_CLASS(CSlopeRegion)) &&
        profile->GetRegionStartTime(index, start)) {
        const auto* slope = static_cast<const CSlopeRegion*>(region);
        const CUnitsFormatter* formatter = m_pProfileWizard->GetUnitsFormatter();
        auto display = [formatter](const CDegreesC& t) {
            return formatter != nullptr ? formatter->ConvertTemperatureForDisplay(t.GetCelsius()) : t.GetCelsius();
        };
        CTSeries shape = m_pChart->GetSeries(shapeIndex);
        const double from = start.GetMillisecondsAsDouble();
        shape.SetShapeBounds(from, display(slope->m_startTemperature),
                             from + static_cast<double>(region->GetRegionDuration().GetMilliseconds()),
                             display(slope->m_endTemperature));
        shape.SetActive(TRUE);
    }
    m_nSelectedRegion = index;
    if (region->GetRegionDuration().GetMilliseconds() > kShortestSplitRegion)
        EnableDlgItem(IDC_SPLIT, TRUE);
    EnableDlgItem(IDC_DELETE, TRUE);
    m_pGrid->HighlightRegion(index, scrollGrid);
}

long CReflowTargetWizardEdit::GetHighlightSeriesIndex() const
{
    return m_pChart != nullptr ? m_pChart->FindSeries(nullptr, reflow_target_edit_local::kRegionHighlightSeries) : -1;
}

void CReflowTargetWizardEdit::ClearHighlight()
{
    if (const long shapeIndex = GetHighlightSeriesIndex(); shapeIndex >= 0)
        m_pChart->GetSeries(shapeIndex).SetActive(FALSE);
    m_nSelectedRegion = -1;
    EnableDlgItem(IDC_SPLIT, FALSE);
    EnableDlgItem(IDC_DELETE, FALSE);
}

void CReflowTargetWizardEdit::UpdateLiquidusWindow()
{
    CTargetProfileEditParameters* profile = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    CReflowRegion* reflow = profile ? profile->GetReflowRegion() : nullptr;
    if (reflow == nullptr)
        return;
    using namespace reflow_target_edit_local;
    if (const CUnitsFormatter* formatter = m_pProfileWizard->GetUnitsFormatter()) {
        const double liquidus = m_pProfileWizard->GetLiquidusTemperature().GetCelsius();
        CString label;
        label.Format("%s %s", formatter->FormatTemperature(liquidus).c_str(),
                     formatter->GetTemperatureUnitText().c_str());
        m_pLines->SetLabel(kLiquidusLine, label.GetString());
        m_pLines->SetValue(kLiquidusLine, formatter->ConvertTemperatureForDisplay(liquidus));
        m_pLines->SetActive(kLiquidusLine, TRUE);
    }
    CMilliseconds start, end;
    int up = -1, down = -1;
    const bool found = profile->GetLiquidusCrossings(start, end, up, down);
    const bool shown = found && end.GetMilliseconds() - start.GetMilliseconds() > 0;
    m_pLines->SetValue(kRiseLine, start.GetMillisecondsAsDouble());
    m_pLines->SetValue(kFallLine, end.GetMillisecondsAsDouble());
    m_pLines->SetActive(kRiseLine, shown);
    m_pLines->SetActive(kFallLine, shown);
    if (found) {
        reflow->m_timeAboveLiquidus.m_target = end - start;
        m_editor.UpdatePeakTemperature(up, down);
    } else {
        reflow->m_timeAboveLiquidus.m_target = CMilliseconds(0);
        reflow->m_targetPeak = CDegreesC(0.0, kUnitCelsius);
    }
}

void CReflowTargetWizardEdit::UpdateLineSpeed()
{
    if (!m_pZonesProcess || m_pZonesProcess->GetOven() == nullptr || m_pZonesProcess->GetRecipe() == nullptr ||
        m_pProfileWizard == nullptr)
        return;
    const long long time = m_pProfileWizard->GetEditParameters()->GetTotalDuration().GetMilliseconds();
    if (time <= 0)
        return;
    m_pZonesProcess->GetRecipe()->GetLineSpeed().SetSpeed(
        0, m_pZonesProcess->GetOven()->GetLength().GetMillimeters() / static_cast<double>(time));
    m_pZones->OnRefresh(TRUE, FALSE);
}

void CReflowTargetWizardEdit::OnSplitRegion()
{
    const CTargetProfileEditParameters* profile = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    const CRegion* region = profile ? profile->GetRegion(m_nSelectedRegion) : nullptr;
    if (region == nullptr)
        return;
    if (region->GetRegionDuration().GetMilliseconds() < kShortestSplitRegion) {
        ShowMessageBoxText(LoadWizardString(reflow_target_edit_local::kSplitTooShort), MB_ICONEXCLAMATION);
        return;
    }
    const int index = m_nSelectedRegion;
    if (m_pProfileWizard->SplitRegion(index) == nullptr)
        return;
    RefreshRegions();
    OnResetZoom();
    HighlightRegion(index + 1, true);
    UpdateLiquidusWindow();
}

void CReflowTargetWizardEdit::OnDeleteRegion()
{
    const CTargetProfileEditParameters* profile = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    if (profile == nullptr || m_nSelectedRegion < 0)
        return;
    if (profile->GetRegionCount() < reflow_target_edit_local::kFewestRegionsToDelete) {
        ShowMessageBoxText(LoadWizardString(reflow_target_edit_local::kTooFewRegions), MB_ICONEXCLAMATION);
        return;
    }
    if (m_pProfileWizard->RemoveRegion(m_nSelectedRegion)) {
        RefreshRegions();
        OnResetZoom();
        UpdateLiquidusWindow();
        UpdateLineSpeed();
    }
    ClearHighlight();
}

void CReflowTargetWizardEdit::OnLiquidusKillFocus()
{
    if (m_pProfileWizard == nullptr || m_pProfileWizard->GetUnitsFormatter() == nullptr)
        return;
    const CUnitsFormatter& formatter = *m_pProfileWizard->GetUnitsFormatter();
    double typed = 0.0;
    if (!formatter.ReadLeadingNumber(GetDlgItemText(IDC_LIQUIDUS).view(), typed))
        return;
    const double lowest = formatter.ConvertTemperatureForDisplay(CTargetProfileLiquidus::kLowestLiquidus);
    const double highest = formatter.ConvertTemperatureForDisplay(CTargetProfileLiquidus::kHighestLiquidus);
    const double current = formatter.ConvertTemperatureForDisplay(m_pProfileWizard->GetLiquidusTemperature().GetCelsius());
    if (typed == current || typed < lowest || typed > highest)
        return;
    m_pProfileWizard->SetLiquidusTemperature(CDegreesC(formatter.ConvertTemperatureFromDisplay(typed), kUnitCelsius));
    UpdateLiquidusWindow();
    if (m_pProfileWizard->GetTargetProfile() != nullptr)
        RefreshRegions();
}

void CReflowTargetWizardEdit::OnShowOven()
{
    using namespace reflow_target_edit_local;
    CGlobalOptions* options = m_pProfileWizard ? m_pProfileWizard->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return;
    CString path = options->GetOvenDir();
    SFilePromptRequest prompt{.filterId = kOvenFilter, .defaultExtensionId = kOvenExtension, .path = &path,
                              .open = 1, .preview = 0, .className = "COven", .rootPath = "Oven",
                              .fixedFolder = options->GetFixOvenDir(),
                              .searchSubFolders = options->GetSearchSubOvenDir(), .kindNameId = kOvenKind,
                              .parent = this, .options = options};
    if (!PromptFileName(prompt) || path.IsEmpty())
        return;
    auto oven = std::make_unique<COven>();
    if (!LoadOven(oven.get(), path, 1, 0)) {
        ShowOven(nullptr);
        return;
    }
    oven->SetFilePath(path);
    ShowOven(std::move(oven));
}

void CReflowTargetWizardEdit::ShowOven(std::unique_ptr<COven> oven)
{
    // The zones let the old oven go before it is deleted.
    m_pZones->SetProcessFile(nullptr);
    m_pZones->SetVisible(FALSE);
    m_pZonesProcess.reset();
    if (!oven)
        return;
    // Zones before the first heated zone inside the oven take no time.
    for (int i = 0; i < oven->GetZoneCount(); ++i) {
        CZone* zone = oven->GetZone(i);
        if (zone == nullptr)
            continue;
        if (i > 0 && zone->IsHeated() && zone->IsInsideOven())
            break;
        if (!zone->IsHeated() || !zone->IsInsideOven())
            zone->SetLength(CMillimeters());
    }
    oven->RecalculateZonePositions();
    oven->SetLength(oven->GetLength());
    auto process = std::make_unique<CProcessFile>();
    // The installation's own kind of recipe, as a new run gets.
    process->SetRecipe(CreateRecipe(), 1);
    process->SetOven(oven.release(), 1);
    m_pZonesProcess = std::move(process);
    m_pZones->SetProcessFile(m_pZonesProcess.get());
    m_pZones->SetVisible(TRUE);
    UpdateLineSpeed();
}

void CReflowTargetWizardEdit::OnCurvePointDragged(int point, long long time, double displayTemperature)
{
    const double celsius = IsCelsiusDisplay() ? displayTemperature
                                              : m_pProfileWizard->GetUnitsFormatter()->ConvertTemperatureFromDisplay(
                                                    displayTemperature);
    const int index = point == 0 ? 1 : point;
    if (m_nSelectedRegion < 0)
        HighlightRegion(index, true);
    const int changed = m_editor.DragPoint(point, time, celsius);
    if (changed < 0)
        return;
    WidenAxesFor(time, displayTemperature);
    UpdateLiquidusWindow();
    m_pGrid->FillValues();
    m_pProfileWizard->RebuildTargetProfile();
    ShowProfileOnChart();
    UpdateLineSpeed();
}

void CReflowTargetWizardEdit::WidenAxesFor(long long time, double displayTemperature)
{
    using namespace reflow_target_edit_local;
    double low = 0.0, high = 0.0, start = 0.0, end = 0.0;
    if (m_pAxes == nullptr || !m_pAxes->GetAxisRange(kTemperatureAxis, low, high) ||
        !m_pAxes->GetAxisRange(kTimeAxis, start, end))
        return;
    bool widened = false;
    if (static_cast<double>(time) > end) {
        end = static_cast<double>(time) + 1000.0;
        widened = true;
    }
    // Never past what a reflow profile reaches.
    const CUnitsFormatter* formatter = m_pProfileWizard->GetUnitsFormatter();
    const auto display = [formatter](double celsius) {
        return formatter != nullptr ? formatter->ConvertTemperatureForDisplay(celsius) : celsius;
    };
    const double value = std::clamp(displayTemperature, display(kLowestDraggedTemperature),
                                    display(kHighestDraggedTemperature));
    if (displayTemperature < low) {
        low = value;
        widened = true;
    } else if (displayTemperature > high) {
        high = value;
        widened = true;
    }
    if (!widened)
        return;
    m_pAxes->SetAxisLimits(kTemperatureAxis, low, high);
    m_pAxes->SetAxisLimits(kTimeAxis, start, end);
    m_pAxes->SetAxisRange(kTemperatureAxis, low, high);
    m_pAxes->SetAxisRange(kTimeAxis, start, end);
}

void CReflowTargetWizardEdit::OnCurvePointClicked(double timeMs)
{
    const CTargetProfileEditParameters* profile = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    const int region = profile ? profile->FindRegionAtTime(CMilliseconds(std::llround(timeMs))) : -1;
    if (region >= 0)
        HighlightRegion(region, true);
}

void CReflowTargetWizardEdit::OnGridValueChanged(int region, unsigned rowCode, double value, const CString& text)
{
    if (region < 0) {
        ClearHighlight();
        return;
    }
    const bool rebuilt = m_editor.ApplyGridValue(region, rowCode, value, text);
    RefreshRegions();
    // The chart spans the profile as the edit left it.
    if (rebuilt)
        OnResetZoom();
    if (region > 0)
        HighlightRegion(region, false);
    else
        ClearHighlight();
    UpdateLiquidusWindow();
    UpdateLineSpeed();
}

void CReflowTargetWizardEdit::OnGridClick(int column)
{
    int region = -1;
    bool reflow = false, valueColumn = false;
    if (!m_pGrid->FindRegionAtColumn(column, region, reflow, valueColumn) || reflow || region <= 0)
        ClearHighlight();
    else
        HighlightRegion(region, false);
}

int CReflowTargetWizardEdit::CanCancel()
{
    RestoreMeasuredRunStart();
    return 1;
}

void CReflowTargetWizardEdit::OnChartClick(long button, long shift, double timeMs)
{
    constexpr long kAltHeld = 2;
    constexpr long kCtrlHeld = 4;
    CVekfile* run = (shift == kCtrlHeld || shift == kAltHeld) ? GetMeasuredRun() : nullptr;
    if (run != nullptr) {
        CMilliseconds interval;
        run->GetSmallestProbeInterval(interval);
        long long step = interval.GetMilliseconds();
        if (step <= 0 || step >= CVekfile::kNoInterval)
            step = 1000;
        if (shift == kAltHeld)
            step *= 10;
        const long long start = run->GetFirstStartTime().GetMilliseconds();
        if (!m_bRunStartRemembered) {
            m_rememberedRunStart = start;
            m_bRunStartRemembered = true;
        }
        run->SetOvenStartOffset(CMilliseconds(button == 2 ? start - step : start + step));
        m_pRunProbe->OnRefresh(TRUE, FALSE);
        m_pChart->RefreshChart();
        return;
    }
    const CTargetProfileEditParameters* profile = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    const int region = profile ? profile->FindRegionAtTime(CMilliseconds(static_cast<long long>(timeMs))) : -1;
    if (region >= 0)
        HighlightRegion(region, true);
    else
        ClearHighlight();
}

void CReflowTargetWizardEdit::RestoreMeasuredRunStart()
{
    CVekfile* run = m_bRunStartRemembered ? GetMeasuredRun() : nullptr;
    if (run != nullptr && run->GetFirstStartTime().GetMilliseconds() != m_rememberedRunStart)
        run->SetOvenStartOffset(CMilliseconds(m_rememberedRunStart));
    m_bRunStartRemembered = false;
}

void CReflowTargetWizardEdit::ApplyChartRange(bool margins, bool setLimits)
{
    using namespace reflow_target_edit_local;
    const CToleranceCurve* curve = m_pProfileWizard ? m_pProfileWizard->GetTargetProfile() : nullptr;
    const CProbeResult* ideal = curve ? curve->GetIdealTrace() : nullptr;
    double high = 0.0, low = 0.0;
    if (ideal == nullptr || !ideal->GetValueRangeInZoom(nullptr, high, low, 0))
        return;
    const CUnitsFormatter* formatter = m_pProfileWizard->GetUnitsFormatter();
    if (formatter != nullptr) {
        low = formatter->ConvertTemperatureForDisplay(low);
        high = formatter->ConvertTemperatureForDisplay(high);
    }
    double start = ideal->GetStartTime().GetMillisecondsAsDouble();
    double end = start + static_cast<double>(m_pProfileWizard->GetEditParameters()->GetTotalDuration().GetMilliseconds());
    if (margins) {
        const double temperatureMargin = (high - low) * 5 / 100;
        const double timeMargin = (end - start) * 3 / 100;
        low -= temperatureMargin;
        high += temperatureMargin;
        start -= timeMargin;
        end += timeMargin;
    }
    if (setLimits) {
        m_pAxes->SetAxisLimits(kTemperatureAxis, low, high);
        m_pAxes->SetAxisLimits(kTimeAxis, start, end);
    }
    m_pAxes->SetAxisRange(kTemperatureAxis, low, high);
    m_pAxes->SetAxisRange(kTimeAxis, start, end);
    m_pChart->RefreshChart();
}
