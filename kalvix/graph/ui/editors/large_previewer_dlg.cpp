/*
 * Shows one graph or picture enlarged in a resizable dialog. A Show method first records which
 * kind of content is wanted and from which source; OnInitDialog then creates the controls, builds
 * that content and fits the window to it. Oven and tolerance graphs are built here, while probe
 * maps, board pictures and 3-D pictures come from factories that must be registered before the
 * dialog opens. Building, finding and placing the content branch on the same kind, so a new kind
 * must be added to each of these steps. Resizing goes through one layout method, which keeps the
 * content above the bottom row of controls.
 */
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"

#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/chart/graph.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QSlider>

#include <algorithm>

namespace {

constexpr COLORREF kPreviewBackground = RGB(0xAC, 0xA8, 0x99);
constexpr int kMargin = 10;
// The picture choice: the kinds of object a furnace's 3-D picture draws.
constexpr UINT kPictureChoiceTexts[] = {1884, 1885, 1886};
// The longest product picture name the caption shows.
constexpr int kCaptionPictureName = 55;

// One slot per content kind, shared by the dialogs of the whole program. The local static is
// created on first use, so a registration made during static initialisation already finds it. The
// kind is used as an index unchecked and must not exceed k3DProbeWindow.
LargePreviewContentFactory& RegisteredContentFactory(CLargePreviewerDlg::EContent kind)
{
    static LargePreviewContentFactory factories[CLargePreviewerDlg::k3DProbeWindow + 1];
    return factories[kind];
}

// Texts of the string table are the program's narrow (Windows-1252) text.
QString PreviewerText(UINT id)
{
    return kalvix::ui::ToQString(std::string_view(LoadStringText(id)));
}

// The id is first exchanged for the one the current industry uses, then loaded as text.
QString PreviewerIndustryText(UINT id)
{
    return PreviewerText(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)));
}

} // namespace

CLargePreviewerDlg::CLargePreviewerDlg(QWidget* parent, int probeMapArgument)
    : CDialog(kTemplateId, parent), m_probeMapArgument(probeMapArgument)
{
    setSizeGripEnabled(true);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(kTemplateId);
    });
}

// A later registration replaces the earlier one, and an empty factory clears the slot, after which
// HasContentFactory answers false. Kinds that are built by this dialog itself are ignored.
void CLargePreviewerDlg::RegisterContentFactory(EContent kind, LargePreviewContentFactory factory)
{
    if (kind == kProbeMap || kind == kPcbWindow || kind == k3DProbeWindow)
        RegisteredContentFactory(kind) = std::move(factory);
}

bool CLargePreviewerDlg::HasContentFactory(EContent kind)
{
    return (kind == kProbeMap || kind == kPcbWindow || kind == k3DProbeWindow) && RegisteredContentFactory(kind);
}

// Gives 0 when there are no services or options, so callers need no null checks of their own.
int CLargePreviewerDlg::GetProductFamily()
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    return options ? options->GetProductFamily() : 0;
}

CLargePreviewerDlg::~CLargePreviewerDlg()
{
    // The content must go while this object's members still exist; Qt deletes remaining child
    // widgets only after that.
    DestroyContent();
}

// The product of the process file wins; the one set directly is used only when there is no process
// or it has no product.
CProduct* CLargePreviewerDlg::GetProduct() const
{
    return m_process && m_process->GetProduct() ? m_process->GetProduct() : m_product;
}

void CLargePreviewerDlg::ShowOvenPreview()
{
    m_content = kOvenPreview;
    m_interactive = 0;
}

// Only the pointers are kept here. The source's settings are read when OnInitDialog builds the
// content, so the source must live at least until then.
void CLargePreviewerDlg::ShowOvenEditor(CGOvenEditor* source, CProbeResult* probe)
{
    m_content = kOvenEditor;
    m_interactive = 1;
    m_sourceEditor = source;
    m_probe = probe;
}

// Flips the preview's selection for as long as the modal dialog is open and flips it back
// afterwards. The preview must therefore outlive DoModal. Without a preview no dialog opens.
void CLargePreviewerDlg::EnlargeOvenPreview(QWidget* parent, CGraphPreview* preview, CProcessFile* process)
{
    if (preview == nullptr)
        return;
    preview->SetSelected(!preview->GetSelected());
    CLargePreviewerDlg previewer(parent, 1);
    previewer.SetProcessFile(process);
    previewer.ShowOvenPreview();
    previewer.DoModal();
    preview->SetSelected(!preview->GetSelected());
}

void CLargePreviewerDlg::ShowTolerancePreview()
{
    m_content = kTolerancePreview;
}

void CLargePreviewerDlg::ShowProbeMapEditor(int interactive, int option)
{
    m_content = kProbeMap;
    m_interactive = interactive;
    m_probeMapOption = option;
    // Reflow and solar products keep their picture as drawn unless the
    // opener forces the options on.
    const int family = GetProductFamily();
    // With only the first option forced, a reflow product gets 1 and 0, while a family outside the
    // two named gets 1 and 1. The forcing flags are read here, so they must be set before this
    // call.
    const int byFamily = family == kFamilyReflow || family == kFamilySolar ? 0 : 1;
    m_probeMapDisplay[0] = m_forceProbeMapOption1 ? 1 : byFamily;
    m_probeMapDisplay[1] = m_forceProbeMapOption2 ? 1 : byFamily;
}

void CLargePreviewerDlg::ShowPcbWindow(int interactive, CGNodedPcbWindow* source)
{
    m_content = kPcbWindow;
    m_interactive = interactive;
    m_sourcePcb = source;
}

void CLargePreviewerDlg::Show3DProbeWindow(int interactive, CG3DProbeWindow* source)
{
    m_content = k3DProbeWindow;
    m_interactive = interactive;
    m_source3D = source;
}

// Has an effect only for the board picture, and only once its content exists.
void CLargePreviewerDlg::RotateBoard()
{
    if (m_content == kPcbWindow && m_previewContent)
        m_previewContent->RotateBoard();
}

BOOL CLargePreviewerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    AddControl(m_ok, IDOK);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    m_belowContent = new QLabel(this);
    AddControl(m_belowContent, 2087);
    m_pictureLabel = new QLabel(this);
    AddControl(m_pictureLabel, 4728);
    m_pictureLabel->hide();
    m_pictureChoice = new QComboBox(this);
    AddControl(m_pictureChoice, 1773);
    m_pictureChoice->hide();
    // The order matters. CreatePictureControls connects the picture choice made above and places
    // the rotate button made by CreateButtons, and CreateContent then shows or hides these
    // controls.
    CreateButtons();
    CreatePictureControls();
    CreateContent();
    // A caption from the opener replaces the default title, which CreateContent sets only when the
    // caption is empty. The picture name is appended afterwards because it extends whichever title
    // is in place.
    if (!m_caption.IsEmpty())
        setWindowTitle(kalvix::ui::ToQString(m_caption));
    AppendPictureName();
    // Without a usable rectangle the dialog keeps its own place and takes at least 300 by 200.
    if (!m_useInitialRect || m_initialRect.Width() <= 0)
        m_initialRect = CRect(x(), y(), x() + std::max(width(), 300), y() + std::max(height(), 200));
    CRect rect = m_initialRect;
    // The width is settled before the aspect is applied, since for oven content the height is
    // derived from the width.
    if (rect.Width() < GetMinimumWidth())
        rect.right = rect.left + GetMinimumWidth();
    setMinimumWidth(GetMinimumWidth());
    KeepOvenAspect(kEdgeBottom, rect);
    // The flag tells resizeEvent that this size comes from the code, so it is not corrected as if
    // the user had dragged an edge.
    m_adjusting = true;
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_adjusting = false;
    RecalcLayout();
    kalvix::ui::CentreOverOwner(*this);
    // Taken after centring, so that the first drag is compared with the place the user actually
    // sees.
    m_lastGeometry = geometry();
    return TRUE;
}

// Before the dialog is initialised the rectangle is only stored for OnInitDialog. Afterwards it is
// applied at once, with the height of oven content fitted to its width.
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

// Changes only the height, and only for the two oven contents. The side opposite the dragged one
// stays put: for a rectangle from 100 to 300 that needs a height of 150, dragging the top gives
// 150 to 300, and any other edge gives 100 to 250. Edge codes outside the known range leave it
// unchanged.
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

// Can be null, for instance when no factory made a picture or the oven editor had no source, so
// callers must check it.
QWidget* CLargePreviewerDlg::GetContentWindow() const
{
    switch (m_content) {
    case kOvenPreview: return m_ovenPreview;
    case kOvenEditor: return m_chart;
    case kTolerancePreview: return m_tolerancePreview;
    case kProbeMap:
    case kPcbWindow:
    case k3DProbeWindow: return m_previewContent ? m_previewContent->GetWidget() : nullptr;
    default: return nullptr;
    }
}

// In a dialog of 800 by 600 with an OK button 30 high, the button row starts at 560 and the
// content reaches from 10 to 790 across and down to 550. Its top is 10, or 50 for the board
// picture, whose controls need the room above.
CRect CLargePreviewerDlg::GetContentRect() const
{
    const int okHeight = m_ok ? m_ok->sizeHint().height() : 0;
    const int y = height() - okHeight - kMargin;
    CRect content(kMargin, m_content == kPcbWindow ? 50 : kMargin, width() - kMargin, y - kMargin);
    // isHidden is asked rather than isVisible because the layout also runs before the dialog is on
    // screen, when no child counts as visible yet. QRect's bottom is the last row inside the box,
    // so the 1 steps past it and the 5 is the gap.
    if (m_content == k3DProbeWindow && m_alternateView && !m_alternateView->isHidden())
        content.top = m_alternateView->geometry().bottom() + 1 + 5;
    return content;
}

void CLargePreviewerDlg::RecalcLayout()
{
    // Resize events can arrive before OnInitDialog has made the controls.
    if (!m_ok)
        return;
    const QSize ok = m_ok->sizeHint();
    const int y = height() - ok.height() - kMargin;
    const CRect content = GetContentRect();
    m_ok->setGeometry(content.right - ok.width(), y, ok.width(), ok.height());
    if (m_belowContent)
        m_belowContent->move(kMargin, y + 4);
    // The bottom row is filled from the right: OK first, then the choice to its left, then the
    // label to the left of that, each 8 pixels apart.
    if (m_pictureChoice && !m_pictureChoice->isHidden()) {
        const QSize combo = m_pictureChoice->sizeHint();
        const int comboX = m_ok->x() - combo.width() - 8;
        m_pictureChoice->setGeometry(comboX, y, combo.width(), combo.height());
        const QSize label = m_pictureLabel->sizeHint();
        m_pictureLabel->setGeometry(comboX - label.width() - 8, y + (combo.height() - label.height()) / 2 + 2,
                                    label.width(), label.height());
    }
    QWidget* window = GetContentWindow();
    // A very small dialog would give a negative size: at a width of 15 the content would run from
    // 10 to 5. The lower bound of 1 keeps the geometry valid.
    if (window && m_contentLayout)
        window->setGeometry(content.left, content.top, std::max(1L, static_cast<long>(content.Width())),
                            std::max(1L, static_cast<long>(content.Height())));
    update();
}

void CLargePreviewerDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    // The correction calls setGeometry and can bring a second resize event while the first is
    // running; m_adjusting stops that one from correcting again. The old geometry must stay in
    // m_lastGeometry until this is done, because it shows which edge moved.
    if (!m_adjusting && IsInitialised())
        FollowDraggedGeometry();
    if (m_previewContent)
        m_previewContent->Resized();
    m_lastGeometry = geometry();
    RecalcLayout();
}

// Adds up the widths the bottom controls ask for, hidden ones included. With 80 for OK, 60 for the
// label, 100 for the choice and an empty text below the content, the result is 240 + 20 + 66 =
// 326. Returns 0 when no minimum is enforced.
int CLargePreviewerDlg::GetMinimumWidth() const
{
    if (!m_enforceMinimumWidth)
        return 0;
    int controls = 0;
    for (const QWidget* control : {static_cast<const QWidget*>(m_ok), static_cast<const QWidget*>(m_belowContent),
                                   static_cast<const QWidget*>(m_pictureLabel),
                                   static_cast<const QWidget*>(m_pictureChoice)})
        if (control)
            controls += control->sizeHint().width();
    return controls + 2 * kMargin + 66;
}

void CLargePreviewerDlg::FollowDraggedGeometry()
{
    // The edge being dragged: the top when only the top moved, else the
    // bottom moves with the width.
    const QRect now = geometry();
    // If the window reached from 100 to 499 and now reaches from 80 to 499, the top was dragged
    // and the bottom is kept. When both moved, the top is kept instead.
    const bool topDragged =
        m_lastGeometry.isValid() && now.top() != m_lastGeometry.top() && now.bottom() == m_lastGeometry.bottom();
    // QRect's right and bottom lie inside the rectangle while CRect's lie just past it: a window
    // at 100 that is 400 wide has a right of 499 there and 500 here.
    CRect rect(now.left(), now.top(), now.right() + 1, now.bottom() + 1);
    const int minimum = GetMinimumWidth();
    if (rect.Width() < minimum)
        rect.right = rect.left + minimum;
    KeepOvenAspect(topDragged ? kEdgeTop : kEdgeBottom, rect);
    // A geometry that already fits needs no further setGeometry call.
    if (rect.Width() == now.width() && rect.Height() == now.height())
        return;
    m_adjusting = true;
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_adjusting = false;
}

// Builds the window for the chosen kind and gives it a default title if the opener set none. The
// area used here is provisional; RecalcLayout sets the final place. Without options the oven kinds
// fall back to the general preview or editor, and the picture kinds build nothing.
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
        // From here on a plain pointer is kept, and DestroyContent deletes the preview.
        m_ovenPreview = preview.release();
        m_ovenPreview->SetUnitsFormatter(formatter);
        m_ovenPreview->Create(this, area);
        m_ovenPreview->SetPanelColor(kPreviewBackground);
        // The mode is 0 only for an oven that is present but has no zone lengths; a missing oven
        // counts as having them.
        m_ovenPreview->SetXAxisMode(!oven || oven->HasZoneLengths() ? 1 : 0, formatter ? formatter->GetLengthUnit() : 0);
        m_ovenPreview->SetProcessFile(m_process);
        if (m_caption.IsEmpty())
            setWindowTitle(PreviewerIndustryText(374));
        break;
    }
    case kOvenEditor: {
        // Without a source there are no settings to take over, so the dialog stays without
        // content.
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
        // The copy stays disabled while the settings and handlers go in, and takes the source's
        // own enabled state only once they are complete.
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
        // The limit colours are held per zone, so they are copied one by one over the source's
        // zones.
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
        // The copy gets the source's own handlers, so a boundary or limit moved here is reported
        // to the same receiver as in the source. OnOK therefore has nothing to carry back, but
        // whatever the handlers use must outlive this dialog.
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
        // The cast is needed because the getter is not const. The copy keeps its own range if the
        // source reports none, and likewise its marker time below.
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
            setWindowTitle(PreviewerIndustryText(374));
        break;
    }
    case kTolerancePreview: {
        // The typed null picks the constructor that takes a widget; the real parent follows in
        // Create.
        auto* preview = new CGTolerancePreview(static_cast<QWidget*>(nullptr));
        m_tolerancePreview = preview;
        preview->SetUnitsFormatter(formatter);
        preview->Create(this, area);
        preview->SetPanelColor(kPreviewBackground);
        // Updates are held back until the curve, colours and handlers are in place, and are
        // switched on again below.
        preview->SetUpdatesEnabled(0);
        preview->SetToleranceCurve(m_curve);
        const CGraphOptions* graphOptions = options ? &options->GetGraphOptions() : nullptr;
        if (graphOptions)
            preview->SetBackColour(graphOptions->GraphBgColour);
        preview->SetInitialProfileVisible(1);
        preview->SetInnerVisible(1);
        preview->SetOuterVisible(1);
        // The bands take the colours of the first configured tolerance curve; with none configured
        // the preview keeps its own.
        if (graphOptions && !graphOptions->ToleranceCurves.empty()) {
            preview->SetBandColours(graphOptions->ToleranceCurves[0].InnerColour,
                                    graphOptions->ToleranceCurves[0].OuterColour);
        }
        const bool fahrenheit = formatter && formatter->GetTemperatureUnit() == kUnitFahrenheit;
        // The unit is captured by value when the preview is built, so a later change of unit does
        // not reach an open dialog. Values are taken as Celsius: 100 becomes 212 when Fahrenheit
        // is chosen and stays 100 otherwise.
        preview->SetValueConverter([fahrenheit](const SValueConversion& c) {
            if (!c.value)
                return 0;
            if (fahrenheit)
                *c.value = CDegreesC(*c.value, kUnitCelsius).GetFahrenheit();
            return 1;
        });
        // Only the bottom axis gets time texts; for other axes, or without a formatter, the answer
        // is 0. The formatter is captured as a pointer and must live as long as the preview.
        preview->SetBottomAxisLabelHandler([formatter](const SPreviewAxisLabelRequest& r) {
            if (r.axis != atBottom || !formatter || !r.text)
                return 0;
            *r.text = formatter->FormatTime(static_cast<std::int64_t>(r.value));
            return 2;
        });
        preview->SetUpdatesEnabled(1);
        if (m_caption.IsEmpty())
            setWindowTitle(PreviewerText(375));
        break;
    }
    case kProbeMap:
    case kPcbWindow:
    case k3DProbeWindow: {
        // Starts from a state in which these controls are hidden; ShowBoardControls, the factory
        // or a later call brings back those that are needed.
        for (int id : {kRotateBoardId, 2821, 2819, 2822, 2820, 2668, 1974, kResetViewId, kViewSettingId,
                       kAlternateViewId, kPictureLabelId, kPictureChoiceId})
            if (QWidget* control = GetDlgItem(id))
                control->hide();
        if (!options)
            break;
        // An empty slot leaves the dialog without a picture, and the checks on m_previewContent
        // elsewhere cover that case.
        if (const LargePreviewContentFactory& factory = RegisteredContentFactory(m_content))
            m_previewContent = factory(*this);
        if (QWidget* window = GetContentWindow()) {
            // Qt hides a widget when its parent is set, which is why show is called explicitly
            // once it is placed.
            window->setParent(this);
            kalvix::ui::SetControlId(window, kContentId);
            const CRect place = GetContentRect();
            window->setGeometry(place.left, place.top, std::max(1L, static_cast<long>(place.Width())),
                                std::max(1L, static_cast<long>(place.Height())));
            window->show();
        }
        if (m_content == kPcbWindow)
            ShowBoardControls();
        else
            for (QCheckBox* box : m_boardSwitches)
                box->hide();
        if (m_caption.IsEmpty())
            setWindowTitle(PreviewerText(m_content == kPcbWindow ? 670 : 669));
        break;
    }
    default:
        break;
    }
}

void CLargePreviewerDlg::CreateButtons()
{
    m_rotateBoard = new CEnhancedButton(this);
    AddControl(m_rotateBoard, kRotateBoardId);
    m_rotateBoard->SetBitmapMode(1);
    auto board = std::make_unique<CBitmap>();
    // Ownership passes to the button only when the picture was loaded; otherwise the unique_ptr
    // deletes the bitmap.
    if (LoadMappedBitmap(board.get(), kRotateBoardBitmap))
        m_rotateBoard->SetBitmap(board.release());
    m_rotateBoard->SetTooltipText(GetToolTipText(kRotateBoardId));
    m_rotateBoard->hide();
    for (const SBitmapButton& entry : kBitmapButtons) {
        auto* button = new CEnhancedButton(this);
        AddControl(button, entry.id);
        button->SaveClientRect();
        button->SetBitmapMode(1);
        auto normal = std::make_unique<CBitmap>();
        if (LoadMappedBitmap(normal.get(), entry.bitmap))
            button->SetBitmap(normal.release());
        auto second = std::make_unique<CBitmap>();
        if (LoadMappedBitmap(second.get(), entry.secondBitmap))
            button->SetPressedBitmap(second.release());
        // The command number itself is stored as the pointer value; there is no object behind it.
        button->SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(entry.command)));
        // The buttons belong to the picture's owner; the dialog runs none.
        button->hide();
    }
    auto* slider = new QSlider(Qt::Horizontal, this);
    AddControl(slider, kSliderId);
    slider->setValue(0);
    slider->hide();
}

// Creates the optional controls hidden, registers them under their ids so that GetDlgItem finds
// them, and gives them fixed places. RecalcLayout does not move them, so they stay at the top left
// when the dialog is resized.
void CLargePreviewerDlg::CreatePictureControls()
{
    for (std::size_t i = 0; i < std::size(kBoardSwitchIds); ++i) {
        auto* box = new QCheckBox(this);
        AddControl(box, kBoardSwitchIds[i]);
        const int id = kBoardSwitchIds[i];
        connect(box, &QCheckBox::clicked, this, [this, id] { OnBoardSwitch(id); });
        box->hide();
        m_boardSwitches[i] = box;
    }
    // Text and id are matched by position, so a change to the order of one list must be made in
    // the other too.
    static const char* const kBoardSwitchTexts[] = {"Board outline only", "Component labels", "Components",
                                                    "Grid", "Holes", "Probes"};
    for (std::size_t i = 0; i < std::size(kBoardSwitchIds); ++i)
        m_boardSwitches[i]->setText(QString::fromLatin1(kBoardSwitchTexts[i]));
    m_viewSetting = new QCheckBox(QStringLiteral("View from above"), this);
    AddControl(m_viewSetting, kViewSettingId);
    connect(m_viewSetting, &QCheckBox::clicked, this, [this] { OnViewSetting(); });
    m_viewSetting->hide();
    m_resetView = new QPushButton(QStringLiteral("Centre"), this);
    AddControl(m_resetView, kResetViewId);
    connect(m_resetView, &QPushButton::clicked, this, [this] { OnResetView(); });
    m_resetView->hide();
    m_alternateView = new QCheckBox(QStringLiteral("Alternate view"), this);
    AddControl(m_alternateView, kAlternateViewId);
    connect(m_alternateView, &QCheckBox::clicked, this, [this] { OnAlternateView(); });
    m_alternateView->hide();
    // activated is emitted only for a choice by the user, so filling and preselecting the box in
    // FillPictureChoice does not rebuild the picture.
    connect(m_pictureChoice, qOverload<int>(&QComboBox::activated), this, [this](int) { OnPictureChoice(); });
    // The texts beside the picture: 2668 names the picture, the others are
    // shown by the pages that use them.
    auto* name = new QLabel(PreviewerIndustryText(2380), this);
    AddControl(name, 2668);
    name->hide();
    for (int id : {2088, 1974, 2819, 2820, 2821, 2822}) {
        auto* text = new QLabel(this);
        AddControl(text, id);
        text->hide();
    }
    // The board's controls sit in a row above the picture.
    int x = kMargin;
    // Each box starts 8 pixels after the one before: if the first at 10 is 100 wide, the second
    // starts at 118. adjustSize must come first, because the width is read for the next place.
    for (QCheckBox* box : m_boardSwitches) {
        box->adjustSize();
        box->move(x, 8);
        x += box->width() + 8;
    }
    // The view setting and the centre button share the same spot; ShowBoardControls shows one or
    // the other, depending on whether the dialog is interactive.
    m_viewSetting->adjustSize();
    m_viewSetting->move(kMargin, 28);
    m_resetView->adjustSize();
    m_resetView->move(kMargin, 24);
    if (m_rotateBoard)
        m_rotateBoard->move(kMargin + m_viewSetting->width() + 8, 24);
    m_alternateView->adjustSize();
    m_alternateView->move(kMargin + 2, kMargin - 3);
}

void CLargePreviewerDlg::ShowBoardControls()
{
    for (std::size_t i = 0; i < std::size(kBoardSwitchIds); ++i) {
        // The answer has three cases: below 0 the picture has no such switch and the box is
        // hidden, 0 shows it unchecked, and above 0 checked. Without content the boxes are hidden.
        const int on = m_previewContent ? m_previewContent->GetBoardSwitch(kBoardSwitchIds[i]) : -1;
        m_boardSwitches[i]->setChecked(on > 0);
        m_boardSwitches[i]->setVisible(on >= 0);
    }
    const bool interactive = m_interactive != 0;
    if (m_rotateBoard)
        m_rotateBoard->setVisible(interactive);
    m_viewSetting->setVisible(interactive);
    // The box is the inverse of the setting: checked means 0. OnViewSetting turns it round the
    // same way when writing, so the two must change together.
    m_viewSetting->setChecked(m_previewContent && !m_previewContent->GetViewSetting());
    m_resetView->setVisible(!interactive);
}

// Passes the box's new state on to the picture. It is connected to clicked, which setChecked does
// not emit, so ShowBoardControls can set the boxes without coming back here.
void CLargePreviewerDlg::OnBoardSwitch(int id)
{
    if (m_content != kPcbWindow || !m_previewContent)
        return;
    if (auto* box = GetDlgItemAs<QCheckBox>(id))
        m_previewContent->SetBoardSwitch(id, box->isChecked() ? 1 : 0);
}

void CLargePreviewerDlg::OnViewSetting()
{
    if (m_content != kPcbWindow || !m_previewContent || !m_interactive)
        return;
    m_previewContent->SetViewSetting(m_viewSetting->isChecked() ? 0 : 1);
}

void CLargePreviewerDlg::OnResetView()
{
    if (m_content == kPcbWindow && m_previewContent)
        m_previewContent->ResetView();
}

// Sets the box without telling the content, since setChecked emits no click. The box appears only
// if the dialog is interactive and the alternate view is allowed; GetContentRect then starts the
// 3-D picture below it. The controls must exist before this is called.
void CLargePreviewerDlg::SetAlternateViewCheck(int on)
{
    m_alternateView->setChecked(on != 0);
    m_alternateView->setVisible(m_interactive && m_allowAlternateView);
}

// The choice goes to the picture and also to the product, which keeps it beyond this dialog.
void CLargePreviewerDlg::OnAlternateView()
{
    if (m_content != k3DProbeWindow || !m_previewContent)
        return;
    const int on = m_alternateView->isChecked() ? 1 : 0;
    m_previewContent->SetAlternateView(on);
    if (CProduct* product = GetProduct())
        product->Set3DAlternateView(on);
}

// Offers the choice only for a furnace survey run in the furnace family; otherwise the label and
// box stay as they are.
void CLargePreviewerDlg::FillPictureChoice(const CProduct* product)
{
    if (!product || !m_runFile || !m_runFile->IsFurnaceSurveyRun() || GetProductFamily() != kFamilyFurnace)
        return;
    m_pictureLabel->show();
    m_pictureChoice->show();
    m_pictureChoice->clear();
    for (int kind = 0; kind < static_cast<int>(std::size(kPictureChoiceTexts)); ++kind)
        m_pictureChoice->addItem(PreviewerText(kPictureChoiceTexts[kind]), kind);
    // A shape that is not in the list selects the first entry but leaves the product unchanged
    // until the user chooses.
    const int selected = m_pictureChoice->findData(product->GetShelfShape());
    m_pictureChoice->setCurrentIndex(selected >= 0 ? selected : 0);
    // RecalcLayout skips the choice while it is hidden, so it has to run again now that it is
    // shown.
    RecalcLayout();
}

void CLargePreviewerDlg::OnPictureChoice()
{
    CProduct* product = GetProduct();
    const int index = m_pictureChoice->currentIndex();
    if (!product || index < 0 || !m_previewContent)
        return;
    const int kind = m_pictureChoice->itemData(index).toInt();
    if (kind == product->GetShelfShape())
        return;
    // The view must be stored while the product still has its old shape, and the picture rebuilt
    // only after the new one is set.
    m_previewContent->StoreView(product);
    product->SetShelfShape(kind);
    m_previewContent->Rebuild(product);
}

// Applies to the probe map only, when asked for and when the product has an image. If there is no
// file name or it cannot be shortened, the title stays as it is.
void CLargePreviewerDlg::AppendPictureName()
{
    const CProduct* product = GetProduct();
    if (m_content != kProbeMap || !m_appendPictureName || !product || !product->GetImage())
        return;
    CString name;
    GetProductPictureFileName(product, name);
    if (name.IsEmpty() || !CompactPath(name, kCaptionPictureName))
        return;
    setWindowTitle(windowTitle() + QStringLiteral(": ") + kalvix::ui::ToQString(name));
}

CString CLargePreviewerDlg::GetToolTipText(int id) const
{
    if (id == kRotateBoardId) {
        IAppServices* services = GetAppServices();
        const CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
        // Without a formatter the suffix is empty, and the tooltip is still built.
        const CString suffix(formatter ? formatter->GetDegreeSymbolText().c_str() : "");
        CString text;
        text.Format(CString(LoadStringText(1112).c_str()), suffix);
        return text;
    }
    if (id == 1972)
        return CString(LoadStringText(2077).c_str());
    return CString();
}

// A reflow product of type 1 shows at most three probes: 8 entries give 3 and 2 give 2. For other
// products the full count holds, and without a product it is 0.
int CLargePreviewerDlg::ShownProbeCount(const CProduct* product, int family)
{
    if (!product)
        return 0;
    const int count = product->GetProbeMapEntryCount();
    return family == kFamilyReflow && product->GetProductType() == 1 ? std::min(count, 3) : count;
}

int CLargePreviewerDlg::GetShownProbeCount() const
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    return ShownProbeCount(GetProduct(), options ? options->GetProductFamily() : 0);
}

// Both numbers are read as well as written: the run's reference probes are looked up only while
// both are -1, so a probe chosen beforehand is kept even if the other is unset.
void CLargePreviewerDlg::FindHighlightProbes(const CVekfile* run, int family, int& first, int& second)
{
    if (run && run->IsFurnaceSurveyRun() && family == kFamilyFurnace && first == -1 && second == -1)
        run->GetFurnaceSurveyReferenceProbes(first, second);
}

void CLargePreviewerDlg::FindHighlightProbes()
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    FindHighlightProbes(m_runFile, options ? options->GetProductFamily() : 0, m_highlightProbe1, m_highlightProbe2);
}

bool CLargePreviewerDlg::GetHighlight(int slot, int& probe, COLORREF& colour) const
{
    // Equal probes mean no highlight, which includes both being -1. With probes 4 and -1, slot 0
    // gives 4 and true while slot 1 gives false; the colour is then already written, so callers
    // must go by the result.
    if (m_highlightProbe1 == m_highlightProbe2 || (slot != 0 && slot != 1))
        return false;
    probe = slot == 0 ? m_highlightProbe1 : m_highlightProbe2;
    colour = slot == 0 ? kFirstHighlight : kSecondHighlight;
    return probe != -1;
}

// The editor is detached before it is destroyed, so the chart never refers to a plug-in that is
// gone. Deleting a child widget also removes it from its parent, so Qt does not delete it a second
// time.
void CLargePreviewerDlg::DestroyContent()
{
    m_previewContent.reset();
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
        // Set before the handler runs, so that a handler which closes the dialog again is not
        // called twice.
        m_closed = true;
        m_close(this);
    }
}

// The dialog is closed by the base class first, so the close handler runs after that; OnCancel
// keeps the same order.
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
