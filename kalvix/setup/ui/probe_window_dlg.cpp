/*
 * Runs a window that shows a product, with the values of a run's probes, on one of four pages:
 * picture, board, contour map or 3-D view. Create builds the controls once; product, run, display
 * and time then come in through their setters, which lead to RebuildPicture or, for a mere change
 * of time, often just to RecolourProbes. BeginUpdate and EndUpdate gather several changes into one
 * rebuild. Slider and player meet in PushSliderTime, which also passes the time to the owner. The
 * views hold plain pointers to the product and the maps made from it, so they must let go before
 * these are replaced. A click on a probe with a picture of its own opens a child window of the
 * same class.
 */
#include "kalvix/setup/ui/probe_window_dlg.h"

#include "kalvix/dialogs/ui/large_preview_3d_content.h"
#include "kalvix/dialogs/ui/product_probe_map.h"

#include "kalvix/foundation/probe_map_source.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/ui/gdi_objects.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/setup/ui/product/product_views.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopWidget>
#include <QHideEvent>
#include <QShowEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr std::uint32_t kProbeWindowCaptionId = 170;
constexpr std::uint32_t kContourWindowCaptionId = 1838;
constexpr std::uint32_t kProbeWindowChildCaptionId = 1689;
constexpr std::uint32_t kProbeWindowValueLabelId = 150;
constexpr std::uint32_t kContourValueFontFaceId = 510;
constexpr std::uint32_t kProbeWindowLengthCaptionId = 42140;
constexpr std::uint32_t kProbeWindowWidthCaptionId = 42141;
constexpr std::uint32_t kContourValueFontHeightId = 24140;
constexpr std::uint32_t kContourLegendCaptionId = 1305;

// The lowest and highest readings of the run's probes that count; false when
// none has readings.
bool ProbeWindowReadingSpan(const CVekfile& run, bool (*counts)(const CProbeResult&), double& lowest,
                            double& highest)
{
    // Both results stay untouched when nothing is found, so callers set them beforehand and test
    // the return value.
    bool found = false;
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe == nullptr || !counts(*probe))
            continue;
        double maximum = 0.0, minimum = 0.0;
        int index = 0;
        CMilliseconds at;
        // A probe counts only when it has both a maximum and a minimum.
        if (!probe->GetMaximum(maximum, index, at, 0) || !probe->GetMinimum(minimum, index, at))
            continue;
        // The first probe seeds the span, since starting from 0 would pull it down to 0. Probes of
        // 20 to 180 and 15 to 150 degrees give 15 to 180.
        lowest = found ? std::min(lowest, minimum) : minimum;
        highest = found ? std::max(highest, maximum) : maximum;
        found = true;
    }
    return found;
}
// A button's picture from the language pack (none when it has none).
QIcon BitmapIcon(UINT id)
{
    QImage image;
    return kalvix::ui::LoadBitmapResource(id, image) ? QIcon(QPixmap::fromImage(image)) : QIcon();
}
}  // namespace

// Only the palette is made here, so a run can be set before Create. The controls wait for Create,
// and m_pages being null tells the other methods that it has not run.
CProbeWindowDlg::CProbeWindowDlg(QWidget* view, int variant)
    : CLargePreviewerDlg(nullptr, 0), m_view(view), m_variant(variant),
      m_palette(std::make_unique<CCalculatedPalette>())
{
}

// Names CDialog's version, so whatever CLargePreviewerDlg would do at this point is left out for
// this window.
BOOL CProbeWindowDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

// The arguments are not used; the window switches to its own page instead, and ShowPcbWindow below
// does the same for the board.
void CProbeWindowDlg::ShowProbeMapEditor(int, int)
{
    ShowProductPicture();
}

void CProbeWindowDlg::ShowPcbWindow(int, CGNodedPcbWindow*)
{
    ShowBoardView();
}

// Turns the product picture whichever page is shown; OnRotatePicture is the one that goes by the
// page.
void CProbeWindowDlg::RotateBoard()
{
    if (m_probeMap != nullptr)
        m_probeMap->RotatePicture();
}

CProbeWindowDlg::~CProbeWindowDlg()
{
    StopPlayTimer();
    // The children go with their parent.
    std::vector<CProbeWindowDlg*> children;
    // The list is emptied before the deletes, so a CloseChild that arrives meanwhile finds no
    // entry and does not delete a child a second time.
    children.swap(m_children);
    for (CProbeWindowDlg* child : children)
        delete child;
    // Qt deletes the child widgets in the base destructor, after this class's members are gone.
    // The maps would then still point at the font and the run map those members own, so they are
    // detached here.
    if (m_pages != nullptr) {
        m_contourMap->m_pLegendFont = nullptr;
        m_probeMap->SetRunFile(nullptr);
        m_contourMap->SetRunFile(nullptr);
    }
    ReleaseProduct();
}

void CProbeWindowDlg::ReleaseProduct()
{
    // The views give up their pointers first and the map goes last. m_product stays held;
    // SetDisplayedObject replaces it after this call.
    if (m_pages != nullptr) {
        m_probeMap->SetProduct(nullptr, 0, nullptr);
        m_contourMap->SetProduct(nullptr, 0, nullptr);
        if (m_3dView != nullptr)
            m_3dView->SetModel(nullptr, 0, 0);
        if (m_boardView != nullptr)
            m_boardView->SetProduct(nullptr);
    }
    m_productMap.reset();
}

BOOL CProbeWindowDlg::Create(QWidget* parent)
{
    // A second call would build the controls twice, so it is refused.
    if (m_pages != nullptr)
        return FALSE;
    // Qt::Tool keeps this a window of its own; a plain setParent would embed it in the parent.
    if (parent != nullptr)
        setParent(parent, Qt::Tool);
    setWindowTitle(kalvix::ui::ToQString(
        std::string_view(LoadStringText(m_variant == 0 ? kProbeWindowCaptionId : kContourWindowCaptionId))));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    m_probeMap = new CProbeMapEditor(this, 0);
    m_probeMap->SetDisplayFlag(1);
    m_probeMap->SetProbeClickCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent& data) {
        if (event == 2)
            OnProbeClicked(data.index);
    });
    // The board and the 3-D view are made when asked for, each in a page of
    // its own, and go again when another view is chosen.
    m_boardPage = new QWidget(this);
    new QVBoxLayout(m_boardPage);
    m_boardPage->layout()->setContentsMargins(0, 0, 0, 0);
    m_3dPage = new QWidget(this);
    new QVBoxLayout(m_3dPage);
    m_3dPage->layout()->setContentsMargins(0, 0, 0, 0);
    m_contourMap = new CProbeMapEditor(this, 0);
    m_contourMap->SetDisplayFlag(1);
    m_contourMap->m_contourMode = 1;
    m_contourMap->SetMoveCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent& data) {
        if (event == 3)
            OnMapHover(data);
    });
    // SetDisplay uses the display value as page index, so the order of these four calls has to
    // match the display constants: picture, board, contour map, 3-D view.
    m_pages->addWidget(m_probeMap);
    m_pages->addWidget(m_boardPage);
    m_pages->addWidget(m_contourMap);
    m_pages->addWidget(m_3dPage);
    // The product's length and width above the picture.
    m_dimensions = new QWidget(this);
    auto* dimensionLayout = new QHBoxLayout(m_dimensions);
    dimensionLayout->setContentsMargins(0, 0, 0, 0);
    const struct {
        int id;
        std::uint32_t text;
    } dimensionLabels[] = {{IDC_PROBE_WINDOW_LENGTH_CAPTION, kProbeWindowLengthCaptionId},
                           {IDC_PROBE_WINDOW_LENGTH, 0},
                           {IDC_PROBE_WINDOW_WIDTH_CAPTION, kProbeWindowWidthCaptionId},
                           {IDC_PROBE_WINDOW_WIDTH, 0}};
    // The header: the picture turn, the product's length and width, the
    // colour legend.
    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto* turn = new QToolButton(header);
    turn->setIcon(BitmapIcon(kTurnPictureBitmap));
    turn->setToolTip(kalvix::ui::ToQString(GetToolTipText(IDC_PROBE_WINDOW_TURN_PICTURE)));
    AddControl(turn, IDC_PROBE_WINDOW_TURN_PICTURE);
    connect(turn, &QToolButton::clicked, this, [this] { OnRotatePicture(); });
    m_turnPicture = turn;
    headerLayout->addWidget(turn);
    headerLayout->addWidget(m_dimensions);
    // Entries without a text are the value fields; they start empty, and ShowDimensions finds them
    // by id and fills them.
    for (const auto& label : dimensionLabels) {
        auto* text = new QLabel(label.text != 0 ? kalvix::ui::ToQString(std::string_view(LoadStringText(label.text)))
                                                : QString(),
                                m_dimensions);
        AddControl(text, label.id);
        dimensionLayout->addWidget(text);
    }
    m_legendFrame = new QFrame(header);
    static_cast<QFrame*>(m_legendFrame)->setFrameShape(QFrame::Box);
    AddControl(m_legendFrame, IDC_PROBE_WINDOW_LEGEND_FRAME);
    auto* legendLayout = new QHBoxLayout(m_legendFrame);
    legendLayout->setContentsMargins(1, 1, 1, 1);
    m_legendPicture = new QLabel(m_legendFrame);
    AddControl(m_legendPicture, IDC_PROBE_WINDOW_LEGEND);
    QImage legend;
    if (kalvix::ui::LoadBitmapResource(kLegendBitmap, legend))
        m_legendPicture->setPixmap(QPixmap::fromImage(legend));
    legendLayout->addWidget(m_legendPicture);
    headerLayout->addSpacing(15);
    headerLayout->addWidget(m_legendFrame);
    headerLayout->addStretch(1);
    m_header = header;
    layout->addWidget(header);
    layout->addWidget(m_pages, 1);
    m_valueLabel = new QLabel(this);
    AddControl(m_valueLabel, IDC_PROBE_WINDOW_VALUE);
    layout->addWidget(m_valueLabel);
    // Only the contour window has the line for the value under the mouse.
    m_valueLabel->setVisible(m_variant == 1);

    auto* first = new QPushButton(QStringLiteral("Options..."), this);
    AddControl(first, IDC_PROBE_WINDOW_FIRST_BUTTON);

    auto* second = new QGroupBox(QStringLiteral("Show"), this);
    auto* secondLayout = new QHBoxLayout(second);
    auto* labels = new QRadioButton(QStringLiteral("Probe numbers"), second);
    labels->setChecked(true);
    secondLayout->addWidget(labels);
    secondLayout->addWidget(new QRadioButton(QStringLiteral("Temperatures"), second));
    AddControl(second, IDC_PROBE_WINDOW_SECOND_GROUP);

    auto* third = new QGroupBox(QStringLiteral("Picture"), this);
    auto* thirdLayout = new QHBoxLayout(third);
    auto* rotate = new QPushButton(QStringLiteral("Rotate"), third);
    connect(rotate, &QPushButton::clicked, this, [this] { m_probeMap->RotatePicture(); });
    thirdLayout->addWidget(rotate);
    thirdLayout->addWidget(new QCheckBox(QStringLiteral("Keep aspect"), third));
    AddControl(third, IDC_PROBE_WINDOW_THIRD_GROUP);

    // The player, at the top in the header's place: to the start, stop,
    // play and to the end, a button's width of room, then a step back, the
    // slider and a step on.
    auto* playback = new QWidget(this);
    auto* playLayout = new QHBoxLayout(playback);
    playLayout->setContentsMargins(0, 0, 0, 0);
    playLayout->setSpacing(kPlayerSpacing);
    const struct {
        int id;
        const char* caption;
    } players[kPlaybackControls] = {{IDC_PROBE_WINDOW_TO_START, "|<"}, {IDC_PROBE_WINDOW_STOP, "[]"},
                                    {IDC_PROBE_WINDOW_PLAY, ">"},      {IDC_PROBE_WINDOW_TO_END, ">|"},
                                    {IDC_PROBE_WINDOW_STEP_BACK, "<"}, {IDC_PROBE_WINDOW_STEP_FORWARD, ">>"}};
    std::vector<QToolButton*> buttons;
    QSize buttonSize;
    for (const auto& player : players) {
        auto* button = new QToolButton(playback);
        button->setText(QString::fromLatin1(player.caption));
        // The text is set first and remains as the button's face when the table has no entry or
        // the language pack no bitmap for it.
        for (const SBitmapButton& entry : kBitmapButtons)
            if (entry.id == player.id)
                if (const QIcon icon = BitmapIcon(entry.bitmap); !icon.isNull())
                    button->setIcon(icon);
        kalvix::ui::SetControlId(button, player.id);
        // Grows to the largest hint in each direction: hints of 20 x 18 and 24 x 16 give 24 x 18.
        // The size is final only after this loop, hence the second one that applies it.
        buttonSize = buttonSize.expandedTo(button->sizeHint());
        buttons.push_back(button);
        // The id is captured by value because the loop's entry is gone by the time the button is
        // clicked.
        connect(button, &QToolButton::clicked, this, [this, id = player.id] {
            switch (id) {
            case IDC_PROBE_WINDOW_TO_START: PlayerToStart(); break;
            case IDC_PROBE_WINDOW_STEP_BACK: PlayerStepBack(); break;
            case IDC_PROBE_WINDOW_PLAY: StartPlayTimer(); break;
            case IDC_PROBE_WINDOW_STEP_FORWARD: PlayerStepForward(); break;
            case IDC_PROBE_WINDOW_TO_END: PlayerToEnd(); break;
            default:
                // Stop only stops.
                StopPlayTimer();
                if (m_stopOthers)
                    m_stopOthers();
                break;
            }
        });
    }
    // The buttons are of one size.
    for (QToolButton* button : buttons) {
        button->setFixedSize(buttonSize);
        if (kalvix::ui::GetControlId(button) == IDC_PROBE_WINDOW_STEP_BACK)
            playLayout->addSpacing(buttonSize.width());
        playLayout->addWidget(button);
    }
    // Relies on the step forward being the last entry of the table; the slider goes in just before
    // that button.
    QToolButton* lastButton = buttons.back();
    m_slider = new QSlider(Qt::Horizontal, playback);
    m_slider->setRange(0, kSliderLast);
    kalvix::ui::SetControlId(m_slider, IDC_PROBE_WINDOW_SLIDER);
    // The slider stretches so that the step on ends at the window's right.
    playLayout->insertWidget(playLayout->indexOf(lastButton), m_slider, 1);
    // Fires for any change of value, also one made by code. Code that sets the slider and sees to
    // the time itself therefore blocks the signal, or the time would be pushed twice.
    connect(m_slider, &QSlider::valueChanged, this, [this](int) { PushSliderTime(); });
    AddControl(playback, IDC_PROBE_WINDOW_PLAYBACK);

    auto* last = new QCheckBox(QStringLiteral("Scale to the run's range"), this);
    AddControl(last, IDC_PROBE_WINDOW_LAST_SWITCH);
    // The colour scale over the run's own temperatures, or the palette's.
    connect(last, &QCheckBox::toggled, this, [this](bool on) {
        // The range is refreshed first, because the rebuild takes its colours from the palette
        // that it sets.
        m_ownRange = on ? TRUE : FALSE;
        RefreshTimeRange();
        if (!IsUpdating())
            RebuildPicture();
    });

    // The places in this array are the switch indexes of SetDisplaySwitch; ShowPlayer and the
    // layout code count on the player being number 3.
    m_switchControls[0] = first;
    m_switchControls[1] = second;
    m_switchControls[2] = third;
    m_switchControls[3] = playback;
    m_switchControls[4] = last;
    // The player is left out here because it goes to the top of the window, above the header.
    for (QWidget* control : m_switchControls)
        if (control != playback)
            layout->addWidget(control);
    layout->insertWidget(0, playback);

    auto* bottom = new QHBoxLayout;
    m_timeLabel = new QLabel(this);
    kalvix::ui::SetControlId(m_timeLabel, IDC_PROBE_WINDOW_TIME);
    bottom->addWidget(m_timeLabel, 1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    AddControl(close, IDC_PROBE_WINDOW_CLOSE);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    bottom->addWidget(close);
    layout->addLayout(bottom);

    m_playTimer = new QTimer(this);
    // Five steps a second while playing.
    m_playTimer->setInterval(200);
    connect(m_playTimer, &QTimer::timeout, this, [this] { OnPlayTimer(); });

    // Comes after all controls exist, since these calls show, hide and fill them. SetTime then
    // brings the slider and the time text in line with a time set before Create.
    ApplyDisplaySwitches();
    InitialiseDisplay();
    SetTime(m_time);
    resize(440, 300);
    hide();
    return TRUE;
}

int CProbeWindowDlg::ValueFontHeight()
{
    // Text that is no number reads as 0 and falls back too: 5 gives 10, 6 stays 6, 20 stays 20, 21
    // gives 10.
    const int height = std::atoi(LoadStringText(kContourValueFontHeightId).c_str());
    return height < 6 || height > 20 ? 10 : height;
}

void CProbeWindowDlg::InitialiseDisplay()
{
    // The picture window has no contour values to dress, and before Create there is no map.
    if (m_contourMap == nullptr || m_variant != 1)
        return;
    // The contour map's values and legend: a plain Swiss font of the
    // interface's face, made once; the legend's caption; the user's units.
    if (!m_valueFont) {
        m_valueFont = std::make_unique<CFont>();
        // By the GDI rule a negative height is that of the characters, without the internal
        // leading of the cell.
        m_valueFont->CreateFont(-ValueFontHeight(), 0, 0, 0, 400, 0, 0, 0, GetUICharSet(), 0, 0, 0, FF_SWISS,
                                LoadStringText(kContourValueFontFaceId).c_str());
    }
    // The map borrows the font. The window keeps owning it, and the destructor takes the pointer
    // back.
    m_contourMap->m_pLegendFont = m_valueFont.get();
    m_contourMap->m_legendCaption = CString(LoadStringText(kContourLegendCaptionId).c_str());
    IAppServices* services = GetAppServices();
    m_contourMap->m_pFormatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // The contour window's product picture is its contour map.
    if (m_display == kProductPicture)
        SetDisplay(kProductPicture);
}

void CProbeWindowDlg::BeginUpdate()
{
    // Calls nest: after two of these the first EndUpdate does nothing and the second rebuilds.
    ++m_updating;
}

void CProbeWindowDlg::EndUpdate()
{
    // One EndUpdate too many is ignored, so the count cannot fall below zero.
    if (m_updating > 0 && --m_updating == 0)
        RebuildPicture();
}

void CProbeWindowDlg::SetDisplayedObject(const CProduct* object)
{
    // The copy is made before the views let go of the one held (the object
    // may be that one's source).
    std::unique_ptr<CProduct> copy(object != nullptr ? object->Clone() : nullptr);
    // Has to precede the assignment below, which destroys the product that the views and
    // m_productMap still point at.
    ReleaseProduct();
    m_product = std::move(copy);
    // The dimensions come before RecalcLayout, which decides from their visibility whether the
    // header is shown. The children are refreshed from the new product, already in place here.
    ShowDimensions();
    RefreshChildren();
    if (!IsUpdating())
        RebuildPicture();
    RecalcLayout();
}

// The window works on the caller's run itself, not on a copy, so a run about to be destroyed must
// be replaced here first. Playing stops because the slider may now stand for another time span.
void CProbeWindowDlg::SetRun(CVekfile* run)
{
    m_run = run;
    if (run == nullptr)
        m_highlightProbe1 = m_highlightProbe2 = -1;
    StopPlayTimer();
    RefreshTimeRange();
    if (!IsUpdating())
        RebuildPicture();
}

// Says whether the slider's range and the colour scale are taken from the run. Separate logger
// tabs rule it out; outside real-time mode it holds; in real time it needs the option for several
// files and a product family other than the three named.
bool CProbeWindowDlg::TimeRangeFollowsRun() const
{
    if (m_run != nullptr && m_run->IsSeparateLoggerTabs())
        return false;
    IAppServices* services = GetAppServices();
    if (services == nullptr || !services->IsDocumentInRealTimeMode())
        return true;
    const CGlobalOptions* options = services->GetGlobalOptions();
    if (options == nullptr || options->GetAllowMultipleFilesInRealTime() == 0)
        return false;
    const int family = options->GetProductFamily();
    return family != kFamilyAmbrel && family != kFamilyLite && family != kFamilyReflowLite;
}

void CProbeWindowDlg::RefreshTimeRange()
{
    // Leaves the old range and colour scale in force, not an empty range.
    if (!TimeRangeFollowsRun())
        return;
    // Cleared first, so a run without a time range leaves 0 to 0. SliderPositionOfTime then
    // returns -1, and SetTime leaves the slider where it is.
    m_rangeStart = m_rangeEnd = 0;
    if (m_run == nullptr)
        return;
    // The alignment mode of the product decides whether the range is that of the shifted probes,
    // as in ReadingAtShownTime.
    const bool aligned = m_product != nullptr && m_product->GetProbeAlignmentMode() != 0;
    CMilliseconds start, end;
    if (m_run->GetCombinedTimeRange(start, end, {.relative = true, .aligned = aligned})) {
        m_rangeStart = start.GetMilliseconds();
        m_rangeEnd = end.GetMilliseconds();
    }
    // The colour scale: the run's own temperatures when asked (ordinary
    // temperature probes only), else the graph options' palette range.
    double low = 0.0, high = 256.0;
    IAppServices* services = GetAppServices();
    if (CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr) {
        low = options->GetGraphOptions().PaletteBottomValue3D;
        high = options->GetGraphOptions().PaletteTopValue3D;
    }
    if (m_ownRange) {
        double lowest = 0.0, highest = 0.0;
        const bool found = ProbeWindowReadingSpan(
            *m_run, [](const CProbeResult& probe) { return probe.IsTemperatureChannel() && probe.IsEnabled(); },
            lowest, highest);
        // A flat or missing span would give a scale without width, so the graph options' range
        // stays: readings of 22 to 241 replace it, a constant 25 does not.
        if (found && highest > lowest)
            low = lowest, high = highest;
    }
    m_palette->SetRange(low, high);
    // The contour map keeps limits of its own besides the palette's, so the two are set together.
    if (m_contourMap != nullptr) {
        m_contourMap->m_scaleMinimum = low;
        m_contourMap->m_scaleMaximum = high;
    }
}

void CProbeWindowDlg::SetDisplay(int display)
{
    // The second window's product picture is the contour map.
    if (display == kProductPicture && m_variant == 1)
        display = kSecondPicture;
    m_display = display;
    if (m_pages != nullptr) {
        // Only the view shown is kept.
        if (display != k3DView && m_3dView != nullptr) {
            delete m_3dView;
            m_3dView = nullptr;
        }
        if (display != kBoardView && m_boardView != nullptr) {
            // The board view gives up the product before it goes.
            m_boardView->SetProduct(nullptr);
            delete m_boardView;
            m_boardView = nullptr;
        }
        if (display == kBoardView && m_boardView == nullptr) {
            m_boardView = MakeProductBoardWindow("ProbeWindowBoard", 0, 1, 1);
            m_boardPage->layout()->addWidget(m_boardView);
        }
        // Switches the page even during an update; only the rebuild of its content waits for
        // EndUpdate.
        m_pages->setCurrentIndex(display);
        ShowDimensions();
        RecalcLayout();
    }
    if (!IsUpdating())
        RebuildPicture();
}

void CProbeWindowDlg::SetDisplaySwitch(int index, BOOL on)
{
    // Only stored here; ApplyDisplaySwitches makes the change visible. An index out of range is
    // ignored.
    if (index >= 0 && index < kSwitchCount)
        m_switches[index] = on ? TRUE : FALSE;
}

BOOL CProbeWindowDlg::GetDisplaySwitch(int index) const
{
    return index >= 0 && index < kSwitchCount ? m_switches[index] : FALSE;
}

void CProbeWindowDlg::ApplyDisplaySwitches()
{
    for (int i = 0; i < kSwitchCount; ++i)
        if (m_switchControls[i] != nullptr)
            m_switchControls[i]->setVisible(m_switches[i] != FALSE);
    // Without the playback row nothing plays.
    if (!m_switches[3])
        StopPlayTimer();
    ShowDimensions();
    RecalcLayout();
}

void CProbeWindowDlg::ShowDimensions()
{
    if (m_dimensions == nullptr)
        return;
    // The product's length and width in the user's unit, over a product
    // picture only and not while the player shows.
    const bool picture = m_display == kProductPicture || m_display == kSecondPicture;
    // Hiding is settled here even without a product, and the texts below are emptied in that case,
    // so no old size stays behind.
    m_dimensions->setVisible(m_labels && picture && !m_switches[3] && m_product != nullptr);
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    QString length, width;
    if (m_product != nullptr && units != nullptr) {
        // The unit is joined to both numbers, which the formatter has already converted.
        const std::string unit = " " + units->GetLengthUnitText();
        length = kalvix::ui::ToQString(std::string_view(units->FormatLength(m_product->GetLength()) + unit));
        width = kalvix::ui::ToQString(std::string_view(units->FormatLength(m_product->GetWidth()) + unit));
    }
    static_cast<QLabel*>(GetDlgItem(IDC_PROBE_WINDOW_LENGTH))->setText(length);
    static_cast<QLabel*>(GetDlgItem(IDC_PROBE_WINDOW_WIDTH))->setText(width);
}

// Reads whether the dimensions are hidden, so ShowDimensions has to run first; SetDisplay,
// SetDisplayedObject and ApplyDisplaySwitches keep that order.
void CProbeWindowDlg::RecalcLayout()
{
    if (m_header == nullptr)
        return;
    // Over a product picture the header shows what its flags ask; the
    // player takes its place; a board or a 3-D view has none of it.
    const bool picture = m_display == kProductPicture || m_display == kSecondPicture;
    const bool player = m_switches[3] != FALSE;
    // The turn button needs a picture to turn, so a product without an image does not show it.
    m_turnPicture->setVisible(m_pictureButton && picture && !player && m_product != nullptr &&
                              m_product->GetImage() != nullptr);
    // A language pack without the legend's picture shows no empty frame.
    const bool legendPicture = !m_legendPicture->pixmap(Qt::ReturnByValue).isNull();
    m_legendFrame->setVisible(m_legend && legendPicture && picture && !player);
    // isHidden asks for a widget's own flag. isVisible would also be false while the header or the
    // window is hidden, and the header could then not come back.
    m_header->setVisible(!m_turnPicture->isHidden() || !m_legendFrame->isHidden() || !m_dimensions->isHidden());
    if (QLayout* whole = layout())
        whole->activate();
}

void CProbeWindowDlg::OnRotatePicture()
{
    // The contour page has its own editor, so the turn goes to the one being shown; board and 3-D
    // view ignore it.
    CProbeMapEditor* map = m_display == kSecondPicture ? m_contourMap : m_probeMap;
    if (map != nullptr && (m_display == kProductPicture || m_display == kSecondPicture))
        map->RotatePicture();
}

QWidget* CProbeWindowDlg::GetSwitchControl(int index) const
{
    return index >= 0 && index < kSwitchCount ? m_switchControls[index] : nullptr;
}

long long CProbeWindowDlg::TimeAtSliderPosition(long long startMs, long long endMs, int position)
{
    // Positions outside the slider count as its ends. For a range of 1000 to 5000 ms, position 0
    // gives 1000 and kSliderLast gives 5000. Multiplying before dividing matters, since the span
    // divided first would lose its remainder.
    const int clamped = std::max(0, std::min(position, kSliderLast));
    // Scaled by the last position, so that it stands for the run's end.
    return startMs + (endMs - startMs) * clamped / kSliderLast;
}

int CProbeWindowDlg::SliderPositionOfTime(long long startMs, long long endMs, long long timeMs)
{
    // An empty range has no position; -1 tells SetTime to leave the slider alone.
    if (endMs <= startMs)
        return -1;
    const double position = static_cast<double>(timeMs - startMs) / static_cast<double>(endMs - startMs) * kSliderLast;
    // Rounds to the nearest step, so 41.6 gives 42. This makes up for the truncation in
    // TimeAtSliderPosition: with more than two milliseconds per step, a position turned into a
    // time comes back as itself.
    return std::max(0, std::min(static_cast<int>(position + 0.5), kSliderLast));
}

int CProbeWindowDlg::GetSliderPosition() const
{
    return m_slider != nullptr ? m_slider->value() : 0;
}

void CProbeWindowDlg::SetSliderPosition(int position)
{
    if (m_slider != nullptr)
        m_slider->setValue(position);
}

// The way in for a time from outside. It moves the slider and the views but calls neither the
// graph nor the other windows, so windows kept in step through it do not answer each other.
void CProbeWindowDlg::SetTime(const CMilliseconds& time)
{
    m_time = time;
    if (m_slider != nullptr) {
        const int position = SliderPositionOfTime(m_rangeStart, m_rangeEnd, time.GetMilliseconds());
        if (position >= 0) {
            // Without the block the slider would call PushSliderTime, which would replace the
            // exact time by that of the nearest step and send it on.
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(position);
        }
    }
    // Shown in seconds with one decimal: 12345 ms becomes "12.3 s".
    if (m_timeLabel != nullptr)
        m_timeLabel->setText(QString::number(static_cast<double>(time.GetMilliseconds()) / 1000.0, 'f', 1) +
                             QStringLiteral(" s"));
    // The contour map has to be interpolated again for new values. Picture and 3-D view only need
    // new marker colours, and the board does not depend on the time.
    if (m_display == kSecondPicture && !IsUpdating())
        RebuildPicture();
    else if ((m_display == kProductPicture || m_display == k3DView) && !IsUpdating())
        RecolourProbes();
}

void CProbeWindowDlg::PushSliderTime()
{
    // The way out for a time chosen here. The window takes it over first, so both callbacks get
    // the time that is now shown.
    SetTime(CMilliseconds(TimeAtSliderPosition(m_rangeStart, m_rangeEnd, GetSliderPosition())));
    if (m_moveGraphCursor)
        m_moveGraphCursor(m_time);
    if (m_syncOthers)
        m_syncOthers(m_time);
}

void CProbeWindowDlg::PlayerMove(int position, bool relative)
{
    // A move by hand ends playing in this window and, through the callback, in the others.
    StopPlayTimer();
    if (m_stopOthers)
        m_stopOthers();
    if (m_slider == nullptr)
        return;
    // A step back from position 0 stays at 0, a step on from the last stays there.
    const int target = std::max(0, std::min(relative ? GetSliderPosition() + position : position, kSliderLast));
    {
        // Blocked and then pushed by hand: the time goes out exactly once, even when the slider
        // already stands at the target and would emit nothing.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(target);
    }
    PushSliderTime();
}

void CProbeWindowDlg::StartPlayTimer()
{
    // Of two probe windows only one plays.
    if (m_playTimer == nullptr || m_playTimer->isActive() || (m_otherPlaying && m_otherPlaying()))
        return;
    m_playTimer->start();
}

void CProbeWindowDlg::StopPlayTimer()
{
    if (m_playTimer != nullptr)
        m_playTimer->stop();
}

bool CProbeWindowDlg::IsPlaying() const
{
    return m_playTimer != nullptr && m_playTimer->isActive();
}

void CProbeWindowDlg::OnPlayTimer()
{
    if (m_slider == nullptr)
        return;
    // The last position stays for one interval; the tick after it stops the timer and pushes the
    // same time once more.
    if (GetSliderPosition() >= kSliderLast) {
        StopPlayTimer();
    } else {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(GetSliderPosition() + 1);
    }
    PushSliderTime();
}

LRESULT CProbeWindowDlg::OnUserMessage(WPARAM wParam, LPARAM)
{
    m_lastMessage = wParam;
    Redraw();
    return 1;
}

void CProbeWindowDlg::Redraw()
{
    if (m_pages != nullptr && m_pages->currentWidget() != nullptr)
        m_pages->currentWidget()->update();
}

void CProbeWindowDlg::SetCloseCallback(std::function<int(const SProbeWindowClosedEvent&)> handler)
{
    m_closeCallback = std::move(handler);
}

void CProbeWindowDlg::OnCancel()
{
    // Hiding comes before the handler, so hideEvent stores the position while the window still
    // exists. Nothing may follow the handler, since the window may be gone by then.
    StopPlayTimer();
    hide();
    // The owner may destroy the window from inside the handler: it runs
    // from a copy.
    if (m_closeCallback) {
        const auto handler = m_closeCallback;
        handler(SProbeWindowClosedEvent{this});
    }
}

void CProbeWindowDlg::RebuildPicture()
{
    if (m_pages == nullptr)
        return;
    // Both editors let go of the old map before it goes.
    std::unique_ptr<CProductProbeMap> map =
        m_product != nullptr ? std::make_unique<CProductProbeMap>(m_product.get()) : nullptr;
    // A reflow product of type 1 shows its first three probes.
    const int probes = map ? ShownProbeCount(m_product.get(), GetProductFamily()) : 0;
    // The picture's editor gets the product on each page, since RecolourProbes takes its count of
    // probes from it even for the 3-D view.
    m_probeMap->SetProduct(map.get(), probes, nullptr);
    m_contourMap->SetProduct(map.get(), probes, nullptr);
    m_productMap = std::move(map);
    // The picture's markers follow the run's probes.
    std::unique_ptr<CRunProbeMap> runMap = m_run != nullptr ? std::make_unique<CRunProbeMap>(m_run) : nullptr;
    // The same exchange as for the product's map: both editors get the new run map, or null,
    // before the assignment below destroys the old one.
    m_probeMap->SetRunFile(runMap.get());
    m_contourMap->SetRunFile(runMap.get());
    m_runMap = std::move(runMap);
    // A furnace survey singles out two probes (looked up while none are).
    m_runFile = m_run;
    // Looked up anew for this run, and set before the temperature colours, which cover the
    // highlight where both apply.
    if (m_run != nullptr) {
        FindHighlightProbes();
        for (int slot = 0; slot < 2; ++slot) {
            int probe = -1;
            COLORREF colour = 0;
            if (GetHighlight(slot, probe, colour))
                m_probeMap->SetProbeColours(probe, colour, RGB(0, 0, 0));
        }
    }
    switch (m_display) {
    case k3DView: {
        if (m_3dView == nullptr)
            break;
        // A food load, kiln shelves or the furnace's survey rack; a furnace
        // always shows its second scene group.
        const int family = GetProductFamily();
        m_3dView->SetModel(m_product.get(), CLargePreview3DContent::ModeOfFamily(family), 0);
        m_3dView->SetAlternateView(family == kFamilyFurnace
                                       ? 1
                                       : (m_product != nullptr ? m_product->Get3DAlternateView() : 0));
        m_3dView->SetRunFile(m_run, 1);
        if (m_product != nullptr) {
            CProduct::Vector3 eye, direction;
            m_product->Get3DView(eye, direction);
            m_3dView->SetView(eye, direction);
        }
        m_3dView->SetProbeCount(probes);
        m_3dView->BuildScene(0);
        // The markers are coloured once the scene is built. RecolourProbes comes after, so with
        // colouring by temperature on its colours win over the highlight.
        for (int slot = 0; m_run != nullptr && slot < 2; ++slot) {
            int probe = -1;
            COLORREF colour = 0;
            if (GetHighlight(slot, probe, colour))
                m_3dView->SetProbeColour(probe, colour);
        }
        RecolourProbes();
        break;
    }
    case kBoardView: {
        if (m_boardView == nullptr)
            break;
        // A board with its model and nodes, ready; else nothing on the
        // board view's dark grey.
        auto* board = dynamic_cast<CNodedPcb*>(m_product.get());
        // Emptied first, so a board that does not pass the test below leaves nothing of the last
        // one. The cast gives null both for a product that is no board and for no product at all.
        m_boardView->SetProduct(nullptr);
        if (board != nullptr && board->GetPcb() != nullptr && board->GetNodeHolder() != nullptr &&
            board->IsModelReady()) {
            m_boardView->SetProduct(board, 1, probes);
        } else {
            m_boardView->SetBackgroundColour(kNoBoardBackground);
        }
        m_boardView->UpdateScene(1);
        break;
    }
    case kSecondPicture: {
        IAppServices* services = GetAppServices();
        if (const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr) {
            m_contourMap->m_gridColumns = ContourSteps(options->GetContourPlotStepsX());
            m_contourMap->m_gridRows = ContourSteps(options->GetContourPlotStepsY());
        }
        // A probe the map cannot show stays out of it (the run's map set
        // that); the others take their reading at the shown time.
        if (m_runMap == nullptr)
            m_contourMap->ResetProbeValues(probes);
        for (int i = 0; i < probes; ++i) {
            double value = 0.0;
            // A probe without a reading keeps what the run map or the reset gave it.
            if (ReadingAtShownTime(i, value))
                m_contourMap->SetProbeValue(i, value);
        }
        // The values are marked valid only after an interpolation has been built; without probes
        // none is tried.
        if (probes > 0 && m_contourMap->BuildInterpolation()) {
            m_contourMap->UpdateMapValues();
            m_contourMap->m_mapValuesValid = 1;
        }
        m_contourMap->update();
        // The hover text follows the new values under a resting mouse.
        m_contourMap->RepeatMouseMove();
        break;
    }
    default:
        m_probeMap->RebuildPicture();
        // Colours the markers after the picture is rebuilt.
        RecolourProbes();
        break;
    }
}

void CProbeWindowDlg::ShowPlayer(BOOL on)
{
    // Switch 3 is the player's row. Applying it also hides the header's parts, and switching it
    // off stops the timer.
    SetDisplaySwitch(3, on);
    ApplyDisplaySwitches();
}

void CProbeWindowDlg::SetColourByTemperature(BOOL on)
{
    m_colourByTemperature = on ? TRUE : FALSE;
    // A full rebuild, because RecolourProbes skips its loop when the colouring is off and would
    // leave the last temperature colours on the markers.
    if (!IsUpdating())
        RebuildPicture();
}

COLORREF CProbeWindowDlg::MarkerBorderOfBand(int band)
{
    // Bands 0 to 2 get a white border and all others, negative ones included, a black one: band 2
    // is white, band 3 black.
    return band >= 0 && band <= 2 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

bool CProbeWindowDlg::ReadingAtShownTime(int entryIndex, double& value) const
{
    if (m_run == nullptr || m_product == nullptr)
        return false;
    // Probes are matched by number, since the order of the product's entries need not be that of
    // the run's probes.
    const CProbeMapEntry* entry = m_product->GetProbeMapEntry(entryIndex);
    const CProbeResult* probe = entry != nullptr ? m_run->FindProbeByNumber(entry->GetProbeNumber()) : nullptr;
    if (probe == nullptr || probe->GetMeasurementType() != kTemperatureMeasurement ||
        probe->GetProbeType() == kDifferenceProbeType || !probe->HasData(1))
        return false;
    const bool aligned = m_product->GetProbeAlignmentMode() != 0;
    // The shown time counts from the run's start, the probe's data from the run's own clock. For
    // 5000 ms shown, a first start at 2000 and an offset of 500, the reading is taken at 6500 when
    // aligned and at 7000 when not.
    const long long at = m_time.GetMilliseconds() + m_run->GetFirstStartTime().GetMilliseconds() -
                         (aligned ? probe->GetAlignmentOffset().GetMilliseconds() : 0);
    int index = 0;
    return probe->GetValueAtTime(CMilliseconds(at), value, index);
}

void CProbeWindowDlg::RecolourProbes()
{
    if (m_pages == nullptr)
        return;
    if (m_colourByTemperature && m_run != nullptr && m_product != nullptr) {
        // The smaller count rules, because the editor may show fewer probes than the product has
        // entries.
        const int count = std::min(m_probeMap->GetProbeCount(), m_product->GetProbeMapEntryCount());
        for (int i = 0; i < count; ++i) {
            COLORREF fill = kNoValueFill, border = kNoValueBorder;
            // Other measurements and difference probes stay grey.
            double value = 0.0;
            const bool valued = ReadingAtShownTime(i, value);
            if (valued) {
                int band = 0;
                fill = m_palette->GetColour(value, &band);
                border = MarkerBorderOfBand(band);
            }
            // The 3-D view takes one colour per marker and has a grey of its own for no value; the
            // picture takes a fill and a border.
            if (m_display == k3DView && m_3dView != nullptr)
                m_3dView->SetProbeColour(i, valued ? fill : kNoValue3D);
            else
                m_probeMap->SetProbeColours(i, fill, border);
        }
    }
    // Repaints even when no colour was set, since callers such as SetTime count on it.
    if (m_display == k3DView && m_3dView != nullptr)
        m_3dView->Redraw();
    else
        m_probeMap->update();
}

void CProbeWindowDlg::OnMapHover(const SProbeMapEvent& hover)
{
    if (m_valueLabel == nullptr)
        return;
    QString text;
    IAppServices* services = GetAppServices();
    if (const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
        units != nullptr && hover.valid) {
        // Off the map, or without a units formatter, the text stays empty and so clears the label.
        CString label;
        label.Format(CString(LoadStringText(kProbeWindowValueLabelId).c_str()), units->GetTemperatureUnitText().c_str());
        text = kalvix::ui::ToQString(label) + QStringLiteral(" ") +
               kalvix::ui::ToQString(std::string_view(units->FormatTemperature(hover.value)));
    }
    // Rewritten only when it changes.
    if (m_valueLabel->text() != text)
        m_valueLabel->setText(text);
}

void CProbeWindowDlg::Use3DProbeView()
{
    if (m_pages == nullptr)
        return;
    // The view has to exist before SetDisplay, which does not make it. SetDisplay deletes it when
    // another page is chosen, so a changed OpenGL option takes effect the next time the 3-D view
    // is asked for.
    if (m_3dView == nullptr) {
        IAppServices* services = GetAppServices();
        const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        const BOOL openGL = options != nullptr && options->GetUseOpenGLBuffer() ? TRUE : FALSE;
        m_3dView = new CG3DProbeWindow(openGL);
        m_3dView->SetMarkerSize(openGL);
        m_3dPage->layout()->addWidget(m_3dView);
    }
    SetDisplay(k3DView);
}

void CProbeWindowDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click outside the two corners, or without Shift, goes on to the base class.
    if ((event->modifiers() & Qt::ShiftModifier) != 0 && OnShiftDoubleClick(event->pos())) {
        event->accept();
        return;
    }
    CLargePreviewerDlg::mouseDoubleClickEvent(event);
}

bool CProbeWindowDlg::OnShiftDoubleClick(const QPoint& point)
{
    if (m_pages == nullptr || (m_display != kProductPicture && m_display != kSecondPicture))
        return false;
    CProbeMapEditor* map = m_display == kSecondPicture ? m_contourMap : m_probeMap;
    const int x = point.x();
    // Two corners of the bottom 20 pixels react. In a window of 440 x 300 that is y from 280 on,
    // with x from 420 on for the colour scale and x from 1 to 39 for the cross.
    if (point.y() < height() - 20)
        return false;
    // The test against 40 keeps the right corner from covering the left one in a very narrow
    // window.
    if (x >= width() - 20 && x >= 40) {
        if (m_run == nullptr)
            return false;
        // Every temperature probe of the run counts, shown or not.
        double lowest = 0.0, highest = 0.0;
        if (!ProbeWindowReadingSpan(
                *m_run, [](const CProbeResult& probe) { return probe.GetMeasurementType() == kTemperatureMeasurement; },
                lowest, highest))
            return false;
        // The span goes to the shown map, to the palette and to the graph options.
        // RefreshTimeRange reads the options when it does not use the run's own range, so the
        // scale outlasts the next refresh, and other users of the options get it too.
        map->m_scaleMinimum = lowest;
        map->m_scaleMaximum = highest;
        m_palette->SetRange(lowest, highest);
        IAppServices* services = GetAppServices();
        if (CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr) {
            options->GetGraphOptions().PaletteBottomValue3D = lowest;
            options->GetGraphOptions().PaletteTopValue3D = highest;
        }
        RebuildPicture();
        map->update();
        return true;
    }
    if (x >= 1 && x <= 39) {
        map->m_quarterCross = map->m_quarterCross ? 0 : 1;
        map->update();
        return true;
    }
    return false;
}

void CProbeWindowDlg::SuspendMapPainting(BOOL on)
{
    if (m_pages == nullptr)
        return;
    // A plain flag, not a count: one call with FALSE ends the pause however often it was asked
    // for.
    m_probeMap->m_paintingSuspended = on ? 1 : 0;
    m_contourMap->m_paintingSuspended = on ? 1 : 0;
    if (!on) {
        // Repaints what changed while painting was held back.
        m_probeMap->update();
        m_contourMap->update();
    }
}

QRect CProbeWindowDlg::ChildRectBeside(const QRect& parentFrame, const QRect& screen)
{
    // QRect::right() is the last pixel inside, so the first free one is one further.
    int left = parentFrame.right() + 1 + kChildGap;
    // The child goes to the left when the room on the right is smaller than its size, the gap and
    // one pixel more; room for exactly size and gap is not enough.
    if (screen.right() + 1 - (parentFrame.right() + 1) < kChildSize + kChildGap + 1)
        left = parentFrame.left() - kChildGap - kChildSize;
    return QRect(left, parentFrame.top(), kChildSize, kChildSize);
}

void CProbeWindowDlg::OnProbeClicked(int entry)
{
    if (m_product == nullptr || entry < 0 || entry >= m_product->GetProbeMapEntryCount())
        return;
    const int probeNumber = m_product->GetProbeMapEntry(entry)->GetProbeNumber();
    // A probe without a picture of its own opens nothing.
    if (m_product->FindProbeBitmapOfProbe(probeNumber) == nullptr)
        return;
    // A second click on the same probe does not open a second window for it.
    for (const CProbeWindowDlg* child : m_children)
        if (child->m_childProbe == probeNumber)
            return;
    ShowChildProbe(probeNumber, nullptr);
}

void CProbeWindowDlg::ShowChildProbe(int probeNumber, CProbeWindowDlg* child)
{
    // Used below without a test, so callers must have made sure that there is a product with a
    // picture for this probe; OnProbeClicked and RefreshChildren both do.
    CProbeBitmap* picture = m_product->FindProbeBitmapOfProbe(probeNumber);
    if (child != nullptr) {
        // Refreshed in place.
    } else if (m_singleChild && !m_children.empty()) {
        // In single-child mode the open window is reused, and everything below overwrites its
        // content.
        child = m_children.front();
    } else {
        child = new CProbeWindowDlg(m_view, m_variant);
        // Set before Create, which already lays the window out by them. Not saving the rectangle
        // keeps the child from overwriting the position stored for its parent's kind of window.
        child->m_parentWindow = this;
        child->m_saveRectangle = FALSE;
        child->m_labels = FALSE;
        child->Create(this);
        const QRect screen = QApplication::desktop()->availableGeometry(this);
        child->setGeometry(ChildRectBeside(frameGeometry(), screen));
        child->SetCloseCallback([this](const SProbeWindowClosedEvent& closed) {
            CloseChild(closed.window);
            return 1;
        });
        m_children.push_back(child);
    }
    // The child's product: the probe's picture and its first entry.
    auto product = std::make_unique<CProduct>();
    product->SetImage(CModelStorage::CopyPicture(picture->GetPicture()));
    product->SetLength(m_product->GetLength());
    product->SetWidth(m_product->GetWidth());
    if (picture->GetEntryCount() > 0)
        product->AddProbeMapEntry(*picture->GetEntry(0));
    CString label;
    if (m_run != nullptr)
        if (const CProbeResult* probe = m_run->FindProbeByNumber(probeNumber))
            label = probe->GetLabel();
    // The run's label comes first and the picture's text second; with neither, the caption is just
    // the formatted probe number.
    if (label.IsEmpty())
        label = picture->GetText();
    CString caption;
    caption.Format(CString(LoadStringText(kProbeWindowChildCaptionId).c_str()), probeNumber);
    if (!label.IsEmpty())
        caption += CString(" - ") + label;
    child->setWindowTitle(kalvix::ui::ToQString(caption));
    child->m_childProbe = probeNumber;
    child->SetRun(m_run);
    child->SetProduct(product.get());
    // This destroys the product the child had before, so the child must already have been given
    // the new one.
    child->m_childProduct = std::move(product);
    child->SetTime(m_time);
    child->show();
}

void CProbeWindowDlg::RefreshChildren()
{
    // A child stays while the new product still maps its probe and has its
    // picture; the others close.
    for (int i = static_cast<int>(m_children.size()) - 1; i >= 0; --i) {
        // Walked from the end, so that erasing an entry does not shift those still to come.
        // Without a product no child is kept.
        CProbeWindowDlg* child = m_children[static_cast<std::size_t>(i)];
        const int probe = child->m_childProbe;
        const bool kept = m_product != nullptr && m_product->FindProbeMapEntry(probe) != nullptr &&
                          m_product->FindProbeBitmapOfProbe(probe) != nullptr;
        if (kept) {
            // Given an existing child, this call only refills it and does not touch m_children.
            ShowChildProbe(probe, child);
            continue;
        }
        m_children.erase(m_children.begin() + i);
        delete child;
    }
}

void CProbeWindowDlg::CloseChild(CProbeWindowDlg* child)
{
    const auto at = std::find(m_children.begin(), m_children.end(), child);
    // A window no longer in the list is already on its way out and must not be deleted again.
    if (at == m_children.end())
        return;
    m_children.erase(at);
    // Closing from inside its own button's handler.
    child->deleteLater();
}

QRect CProbeWindowDlg::PlaceWindow(const QRect& stored, const QSize& size, const QRect& mainWindow,
                                   const QRect& other, const QRect& screen)
{
    QRect placed = stored;
    // Without a stored place the window goes to the lower right of the main window, 15 pixels from
    // its right and 40 from its bottom. For a frame ending at 1000 x 800 and a size of 440 x 300
    // the corner is at 545, 460.
    if (placed.isEmpty())
        placed = QRect(QPoint(mainWindow.right() + 1 - 15 - size.width(), mainWindow.bottom() + 1 - 40 - size.height()),
                       size);
    if (other.isValid() && placed.intersects(other)) {
        // Moves to the side of the other window with more room, below when equal, leaving ten
        // pixels. On a screen of 0 to 1079 with the other at 500 to 699, below is 380 and above
        // 500, so the bottom edge goes to 489.
        const int below = screen.bottom() - other.bottom();
        const int above = other.top() - screen.top();
        if (below < above)
            placed.moveBottom(other.top() - 1 - 10);
        else
            placed.moveTop(other.bottom() + 1 + 10);
    }
    // Shrunk before it is moved, so that opposite edges cannot both stick out. The screen comes
    // last and so outweighs the distance from the other window.
    placed.setWidth(std::min(placed.width(), screen.width()));
    placed.setHeight(std::min(placed.height(), screen.height()));
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.left() < screen.left())
        placed.moveLeft(screen.left());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    if (placed.top() < screen.top())
        placed.moveTop(screen.top());
    return placed;
}

QRect CProbeWindowDlg::GetStoredRect() const
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return QRect();
    const int left = m_variant == 0 ? options->GetProbeWindowLeft() : options->GetContourPlotWindowLeft();
    const int top = m_variant == 0 ? options->GetProbeWindowTop() : options->GetContourPlotWindowTop();
    const int right = m_variant == 0 ? options->GetProbeWindowRight() : options->GetContourPlotWindowRight();
    const int bottom = m_variant == 0 ? options->GetProbeWindowBottom() : options->GetContourPlotWindowBottom();
    // Options that hold no real rectangle give an empty one, which PlaceWindow takes as the sign
    // to choose a place.
    if (right <= left || bottom <= top)
        return QRect();
    // Stored right and bottom lie one past the last pixel, QRect's are inside: 100 to 540 is a
    // width of 440 with right() at 539. StoreRect adds the 1 back.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CProbeWindowDlg::StoreRect() const
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr || !m_saveRectangle)
        return;
    // The outer frame is stored, not the client area, because showEvent places the frame.
    const QRect frame = frameGeometry();
    if (m_variant == 0) {
        options->SetProbeWindowLeft(frame.left());
        options->SetProbeWindowTop(frame.top());
        options->SetProbeWindowRight(frame.right() + 1);
        options->SetProbeWindowBottom(frame.bottom() + 1);
    } else {
        options->SetContourPlotWindowLeft(frame.left());
        options->SetContourPlotWindowTop(frame.top());
        options->SetContourPlotWindowRight(frame.right() + 1);
        options->SetContourPlotWindowBottom(frame.bottom() + 1);
    }
}

void CProbeWindowDlg::showEvent(QShowEvent* event)
{
    CLargePreviewerDlg::showEvent(event);
    // A child stays where its parent put it.
    if (event->spontaneous() || m_parentWindow != nullptr)
        return;
    const QRect screen = QApplication::desktop()->availableGeometry(this);
    const QRect stored = GetStoredRect();
    const QWidget* mainWindow = m_view != nullptr ? m_view->window() : nullptr;
    // With neither a stored place nor a main window there is nothing to go by. Past this point the
    // screen stands in for a missing main window only when a stored place exists.
    if (stored.isEmpty() && mainWindow == nullptr)
        return;
    const QRect other = m_otherWindowRect ? m_otherWindowRect() : QRect();
    const QRect placed = PlaceWindow(stored, frameGeometry().size(),
                                     mainWindow != nullptr ? mainWindow->frameGeometry() : screen, other, screen);
    // The frame is placed; the client area follows it.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // setGeometry sets the client area, so the borders are taken off: with 8 pixels of frame at
    // the left and 31 at the top, the client's corner lies 8 and 31 pixels inside the placed
    // frame.
    setGeometry(placed.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                client.right() - frame.right(), client.bottom() - frame.bottom()));
}

void CProbeWindowDlg::hideEvent(QHideEvent* event)
{
    // Stored when the program hides the window, not when the window system does, as on minimising.
    if (!event->spontaneous())
        StoreRect();
    CLargePreviewerDlg::hideEvent(event);
}
