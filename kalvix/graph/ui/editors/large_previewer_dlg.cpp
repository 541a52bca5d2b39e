#include "kalvix/graph/ui/editors/large_previewer_dlg.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/qt_convert.h"

#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr COLORREF kPreviewBackground = RGB(0xAC, 0xA8, 0x99);
constexpr int kMargin = 10;

} // namespace

CLargePreviewerDlg::CLargePreviewerDlg(QWidget* parent) : CDialog(kTemplateId, parent)
{
    setSizeGripEnabled(true);
}

CLargePreviewerDlg::~CLargePreviewerDlg()
{
    DestroyContent();
}

CProduct* CLargePreviewerDlg::GetProduct() const
{
    return m_process && m_process->GetProduct() ? m_process->GetProduct() : m_product;
}

void CLargePreviewerDlg::ShowOvenPreview()
{
    m_content = kOvenPreview;
    m_interactive = 0;
}

void CLargePreviewerDlg::ShowOvenEditor(CGOvenEditor* source, CProbeResult* probe)
{
    m_content = kOvenEditor;
    m_interactive = 1;
    m_sourceEditor = source;
    m_probe = probe;
}

void CLargePreviewerDlg::ShowTolerancePreview()
{
    m_content = kTolerancePreview;
}

BOOL CLargePreviewerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    AddControl(m_ok, IDOK);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    CreateContent();
    if (!m_caption.IsEmpty())
        setWindowTitle(kalvix::ui::ToQString(m_caption));
    if (!m_useInitialRect || m_initialRect.Width() <= 0)
        m_initialRect = CRect(x(), y(), x() + std::max(width(), 300), y() + std::max(height(), 200));
    CRect rect = m_initialRect;
    KeepOvenAspect(kEdgeBottom, rect);
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    RecalcLayout();
    return TRUE;
}

void CLargePreviewerDlg::SetInitialRect(long left, long top, long right, long bottom, int use)
{
    m_initialRect = CRect(left, top, right, bottom);
    m_useInitialRect = use;
    if (IsInitialised()) {
        CRect rect = m_initialRect;
        KeepOvenAspect(kEdgeBottom, rect);
        setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    }
}

void CLargePreviewerDlg::KeepOvenAspect(int edge, CRect& rect) const
{
    if ((m_content != kOvenPreview && m_content != kOvenEditor) || edge < kEdgeLeft || edge > kEdgeBottomRight)
        return;
    const long h = static_cast<long>(rect.Width() / kOvenAspect);
    if (edge == kEdgeTop || edge == kEdgeTopLeft || edge == kEdgeTopRight)
        rect.top = rect.bottom - h;
    else
        rect.bottom = rect.top + h;
}

QWidget* CLargePreviewerDlg::GetContentWindow() const
{
    switch (m_content) {
    case kOvenPreview: return m_ovenPreview;
    case kOvenEditor: return m_chart;
    case kTolerancePreview: return m_tolerancePreview;
    default: return nullptr;
    }
}

void CLargePreviewerDlg::RecalcLayout()
{
    if (!m_ok)
        return;
    const QSize ok = m_ok->sizeHint();
    const int y = height() - ok.height() - kMargin;
    const CRect content(kMargin, kMargin, width() - kMargin, y - kMargin);
    m_ok->setGeometry(content.right - ok.width(), y, ok.width(), ok.height());
    if (QWidget* window = GetContentWindow())
        window->setGeometry(content.left, content.top, std::max(1L, static_cast<long>(content.Width())),
                            std::max(1L, static_cast<long>(content.Height())));
    update();
}

void CLargePreviewerDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    RecalcLayout();
}

void CLargePreviewerDlg::CreateContent()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    const CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    const int typeCode = oven ? oven->GetOvenTypeCode() : 0;
    const CRect area(kMargin, kMargin, width() - kMargin, height() - 50);
    switch (m_content) {
    case kOvenPreview: {
        std::unique_ptr<CGOvenPreview> preview =
            options ? MakeOvenPreviewForFamily(options->GetProductFamily(), typeCode) : std::make_unique<CGOvenPreview>();
        m_ovenPreview = preview.release();
        m_ovenPreview->Create(this, area);
        m_ovenPreview->SetPanelColor(kPreviewBackground);
        m_ovenPreview->SetXAxisMode(!oven || oven->HasZoneLengths() ? 1 : 0, formatter ? formatter->GetLengthUnit() : 0);
        m_ovenPreview->SetProcessFile(m_process);
        if (m_caption.IsEmpty())
            setWindowTitle(QString::fromStdString(LoadStringText(374)));
        break;
    }
    case kOvenEditor: {
        if (!m_sourceEditor)
            break;
        m_chart = new CGraph(this);
        m_chart->setGeometry(area.left, area.top, area.Width(), area.Height());
        m_chart->SetPanelColor(kPreviewBackground);
        ApplyGraphFonts(m_chart);
        m_ovenEditor = options ? MakeOvenEditorForFamily(options->GetProductFamily(), typeCode) : std::make_unique<CGOvenEditor>();
        CGOvenEditor& copy = *m_ovenEditor;
        const CGOvenEditor& source = *m_sourceEditor;
        copy.SetUnitsFormatter(source.GetUnitsFormatter());
        copy.SetShowUpperLimits(source.GetShowUpperLimits());
        copy.SetShowLowerLimits(source.GetShowLowerLimits());
        copy.SetShowTimeInZone(source.GetShowTimeInZone());
        copy.SetName("LargePreviewerOvenEditor");
        copy.SetXAxisMode(source.GetXAxisMode(), source.GetXAxisUnit());
        copy.SetProcessFile(m_process);
        m_chart->AttachPlugin(&copy);
        copy.SetEnabled(FALSE);
        copy.SetVisible(source.IsVisible());
        copy.SetEditable(source.IsEditable());
        copy.SetBackColour(source.GetBackColour());
        copy.SetZoneLineColour(source.GetZoneLineColour());
        copy.SetShowZoneNames(source.GetShowZoneNames());
        copy.SetShowZoneNumbers(source.GetShowZoneNumbers());
        copy.SetShowAxes(source.GetShowAxes());
        copy.SetShowLimits(source.GetShowLimits());
        copy.SetBoundariesEditable(source.GetBoundariesEditable());
        copy.SetPhysicalView(source.GetPhysicalView());
        copy.SetLimitsEditable(source.GetLimitsEditable());
        for (int i = 0; i < source.GetZoneCount(); ++i) {
            copy.SetUpperLimitColourSlot(i, source.GetUpperLimitColourSlot(i));
            copy.SetLowerLimitColourSlot(i, source.GetLowerLimitColourSlot(i));
        }
        copy.SetLimitRange(source.GetLimitMinimum(), source.GetLimitMaximum());
        copy.SetShowAxisLabels(source.GetShowAxisLabels());
        copy.SetShowLeftAxis(source.GetShowLeftAxis());
        copy.SetShowOvenPicture(source.GetShowOvenPicture());
        copy.SetShowConveyor(source.GetShowConveyor());
        copy.SetProbeColour(source.GetProbeColour());
        copy.SetShowMarker(source.GetShowMarker());
        copy.SetMarkerColour(source.GetMarkerColour());
        m_chart->SetZoomEnabled(FALSE);
        m_chart->SetScrollEnabled(FALSE);
        copy.SetBoundaryMovedHandler(source.GetBoundaryMovedHandler());
        copy.SetLimitMovedHandler(source.GetLimitMovedHandler());
        copy.SetHorizontalValueConverter(source.GetHorizontalValueConverter());
        copy.SetTemperatureConverter(source.GetTemperatureConverter());
        copy.SetTopAxisLabelHandler(source.GetTopAxisLabelHandler());
        copy.SetLeftAxisLabelHandler(source.GetLeftAxisLabelHandler());
        copy.SetEnabled(source.IsEnabled());
        // With the copy enabled the table exists: the view, marker, probe
        // and zone flags of the source follow.
        CMillimeters start, end;
        if (const_cast<CGOvenEditor&>(source).GetVisibleDistanceRange(start, end))
            copy.ShowDistanceRange(start, end);
        CMilliseconds marker;
        if (source.GetMarkerTime(marker))
            copy.SetMarkerTime(marker);
        copy.SetProbeResult(m_probe);
        for (int i = 0; i < source.GetZoneCount(); ++i)
            copy.SetZoneFlags(i, source.GetZoneFlags(i));
        copy.Refresh();
        if (m_caption.IsEmpty())
            setWindowTitle(QString::fromStdString(LoadStringText(374)));
        break;
    }
    case kTolerancePreview: {
        auto* preview = new CGTolerancePreview(static_cast<QWidget*>(nullptr));
        m_tolerancePreview = preview;
        preview->SetUnitsFormatter(formatter);
        preview->Create(this, area);
        preview->SetPanelColor(kPreviewBackground);
        preview->SetUpdatesEnabled(0);
        preview->SetToleranceCurve(m_curve);
        const CGraphOptions* graphOptions = options ? &options->GetGraphOptions() : nullptr;
        if (graphOptions)
            preview->SetBackColour(graphOptions->GraphBgColour);
        preview->SetInitialProfileVisible(1);
        preview->SetInnerVisible(1);
        preview->SetOuterVisible(1);
        if (graphOptions && !graphOptions->ToleranceCurves.empty()) {
            preview->SetInnerColour(graphOptions->ToleranceCurves[0].InnerColour);
            preview->SetInnerFillColour(graphOptions->ToleranceCurves[0].InnerColour);
            preview->SetOuterColour(graphOptions->ToleranceCurves[0].OuterColour);
            preview->SetOuterFillColour(graphOptions->ToleranceCurves[0].OuterColour);
        }
        const bool fahrenheit = formatter && formatter->GetTemperatureUnit() == kUnitFahrenheit;
        preview->SetValueConverter([fahrenheit](const SValueConversion& c) {
            if (!c.value)
                return 0;
            if (fahrenheit)
                *c.value = CDegreesC(*c.value, kUnitCelsius).GetFahrenheit();
            return 1;
        });
        preview->SetBottomAxisLabelHandler([formatter](const SPreviewAxisLabelRequest& r) {
            if (r.axis != atBottom || !formatter || !r.text)
                return 0;
            *r.text = formatter->FormatTime(static_cast<std::int64_t>(r.value));
            return 2;
        });
        preview->SetUpdatesEnabled(1);
        if (m_caption.IsEmpty())
            setWindowTitle(QString::fromStdString(LoadStringText(375)));
        break;
    }
    default:
        break;
    }
}

void CLargePreviewerDlg::DestroyContent()
{
    if (m_chart && m_ovenEditor)
        m_chart->DetachPlugin(m_ovenEditor.get());
    m_ovenEditor.reset();
    delete m_chart.data();
    delete m_ovenPreview.data();
    delete m_tolerancePreview.data();
}

void CLargePreviewerDlg::CallClose()
{
    if (m_close && !m_closed) {
        m_closed = true;
        m_close(this);
    }
}

void CLargePreviewerDlg::OnOK()
{
    CDialog::OnOK();
    CallClose();
}

void CLargePreviewerDlg::OnCancel()
{
    CDialog::OnCancel();
    CallClose();
}
