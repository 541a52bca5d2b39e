// The probe window: a modeless window beside the graph that shows where the
// probes of the current run sit on its product (the product picture with
// its probe map, the board of a board model, or the second picture mode that
// colours the product by the probes' temperatures at the graph's time), with
// its buttons, two button groups, a row of playback controls and a last
// switch shown as its owner asks.
//
// The owner loads it between BeginUpdate and EndUpdate, sets the five
// display switches and applies them, and hands it a callback (which the
// window owns) that hears code 1 with the window when the user closes it.
// Two probe windows keep each other in step through the peer hooks the
// owner installs.
//
// It is a large previewer that lays out its own controls: the previewer's
// contents are replaced by its pages, its picture turn turns the product
// picture.
//
// With colouring by temperature on, each probe marker of the product
// picture takes the palette's colour of the probe's reading at the shown
// time. A click on a probe that has a picture of its own opens a child
// window with that picture (one child, reused, unless asked otherwise);
// the children follow the displayed product and go with their parent.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class CCalculatedPalette;
class CFont;
class CProbeMapEditor;
class CProduct;
class CProductProbeMap;
class CRunProbeMap;
class CVekfile;
class QLabel;
class QStackedWidget;
class QSlider;
class QTimer;

class CProbeWindowDlg;
struct SProbeMapEvent;

// The window was closed (hidden); its owner may destroy it.
struct SProbeWindowClosedEvent {
    CProbeWindowDlg* window = nullptr;
};

class CProbeWindowDlg : public CLargePreviewerDlg
{
    Q_OBJECT
public:
    enum { IDD = 1852 };
    // Control ids.
    enum : int {
        IDC_PROBE_WINDOW_FIRST_BUTTON = 1853,
        IDC_PROBE_WINDOW_SECOND_GROUP = 1854,
        IDC_PROBE_WINDOW_THIRD_GROUP = 1855,
        IDC_PROBE_WINDOW_PLAYBACK = 1856,
        IDC_PROBE_WINDOW_LAST_SWITCH = 1857,
        IDC_PROBE_WINDOW_CLOSE = 1858,
        IDC_PROBE_WINDOW_TIME = 1859,
        IDC_PROBE_WINDOW_SLIDER = 2862,
        // The contour window's temperature under the mouse.
        IDC_PROBE_WINDOW_VALUE = 2088,
        // The player: to the start, stop, play, to the end, a step back
        // and a step on (the slider between the two steps).
        IDC_PROBE_WINDOW_TO_START = 2864,
        IDC_PROBE_WINDOW_STOP = 2865,
        IDC_PROBE_WINDOW_PLAY = 2866,
        IDC_PROBE_WINDOW_TO_END = 2867,
        IDC_PROBE_WINDOW_STEP_BACK = 2966,
        IDC_PROBE_WINDOW_STEP_FORWARD = 2967,
        // The picture turn, a quarter turn a click.
        IDC_PROBE_WINDOW_TURN_PICTURE = 1791,
        // The colour legend (its picture in 1974, framed by 2668).
        IDC_PROBE_WINDOW_LEGEND = 1974,
        IDC_PROBE_WINDOW_LEGEND_FRAME = 2668,
        // The product's length and width with their captions.
        IDC_PROBE_WINDOW_LENGTH_CAPTION = 2819,
        IDC_PROBE_WINDOW_WIDTH_CAPTION = 2820,
        IDC_PROBE_WINDOW_LENGTH = 2821,
        IDC_PROBE_WINDOW_WIDTH = 2822,
    };
    // What the window shows: the product picture with its markers, the
    // board, the contour map (the second window's product picture) and the
    // 3-D view of a food load, kiln shelves or a furnace survey.
    enum EDisplay : int { kProductPicture = 0, kBoardView = 1, kSecondPicture = 2, k3DView = 3 };
    // The display switches: S1 the first button, S2 the second group, S3
    // the third group, S4 the row of playback controls, S5 the last switch.
    static constexpr int kSwitchCount = 5;
    static constexpr int kPlaybackControls = 6;
    // The pictures of the picture turn and of the colour legend.
    static constexpr UINT kTurnPictureBitmap = 554;
    static constexpr UINT kLegendBitmap = 556;
    // The player's buttons stand 2 pixels apart; the step buttons and the
    // slider one button's width after the first four.
    static constexpr int kPlayerSpacing = 2;
    // The time slider's last position: 0 is the run's start, this its end.
    static constexpr int kSliderLast = 499;
    // The time of a slider position over the range, and the position of a
    // time (-1 when the range is empty); the last position is the end.
    static long long TimeAtSliderPosition(long long startMs, long long endMs, int position);
    static int SliderPositionOfTime(long long startMs, long long endMs, long long timeMs);
    // The slider (0 .. kSliderLast over the run's time range).
    int GetSliderPosition() const;
    void SetSliderPosition(int position);

    // variant: 0 the first probe window, 1 the second.
    CProbeWindowDlg(QWidget* view, int variant);
    ~CProbeWindowDlg() override;

    // Makes the modeless window (hidden) with the parent.
    BOOL Create(QWidget* parent);
    int GetVariant() const { return m_variant; }
    QWidget* GetView() const { return m_view; }

    // Loading: the picture is rebuilt at the end of the update.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_updating > 0; }
    // The product (or board) shown: the window keeps a copy of its own, so
    // that the owner may change or drop its object; none empties the views.
    void SetDisplayedObject(const CProduct* object);
    void SetProduct(CProduct* product) override { SetDisplayedObject(product); }
    CProduct* GetProduct() const { return m_product.get(); }
    // The previewer's pictures: the probe map is the product picture, the
    // board the board view; the turn turns the product picture.
    void ShowProbeMapEditor(int interactive, int option) override;
    void ShowPcbWindow(int interactive, CGNodedPcbWindow* source) override;
    void RotateBoard() override;
    // The window lays out its own controls and makes its own pages.
    BOOL OnInitDialog() override;
    // Shows the header's controls as the view, the product and the flags
    // ask: the picture turn with a product picture that has a picture (and
    // its flag), the dimensions and the legend over a product picture; all
    // of them give way to the player.
    void RecalcLayout() override;
    // The picture turn (1791): the product picture a further quarter turn.
    void OnRotatePicture();
    void SetRun(CVekfile* run);
    CVekfile* GetRun() const { return m_run; }
    void ShowProductPicture() { SetDisplay(kProductPicture); }
    void ShowBoardView() { SetDisplay(kBoardView); }
    // The second picture mode is the 3-D view of the product.
    void ShowSecondPictureMode() { Use3DProbeView(); }
    int GetDisplay() const { return m_display; }

    void SetDisplaySwitch(int index, BOOL on);
    BOOL GetDisplaySwitch(int index) const;
    // Shows exactly the controls whose switches are on.
    void ApplyDisplaySwitches();
    // The control a switch governs (index 0 to 4).
    QWidget* GetSwitchControl(int index) const;

    // The time shown (the graph's cursor, or the playback).
    void SetTime(const CMilliseconds& time);
    const CMilliseconds& GetTime() const { return m_time; }
    // The graph's cursor moved: the slider follows and the markers are
    // coloured for the time.
    void SetCursorTime(const CMilliseconds& time) { SetTime(time); }
    // Play starts only while neither this window nor the other plays.
    void StartPlayTimer();
    void StopPlayTimer();
    void StopTimer() { StopPlayTimer(); }
    bool IsPlaying() const;
    // One playback tick: the slider moves one position on and the other
    // probe windows follow; at the last position playing stops.
    void OnPlayTimer();
    // The player's commands: to the start, one position back, one
    // position on, to the end. Each stops playing here and in the other
    // window, and the other window follows.
    void PlayerToStart() { PlayerMove(0, false); }
    void PlayerStepBack() { PlayerMove(-1, true); }
    void PlayerStepForward() { PlayerMove(1, true); }
    void PlayerToEnd() { PlayerMove(kSliderLast, false); }
    // The run's time range the slider spans (relative to the run's start,
    // probes aligned as the product asks); 0..0 without a run.
    long long GetRangeStart() const { return m_rangeStart; }
    long long GetRangeEnd() const { return m_rangeEnd; }

    // The product's length and width are shown over a product picture
    // while the player is hidden.
    BOOL m_labels = TRUE;
    // The colour legend beside them, and the picture turn (off unless the
    // owner asks for it).
    BOOL m_legend = TRUE;
    BOOL m_pictureButton = FALSE;
    // The time player (the playback row) shown or hidden.
    void ShowPlayer(BOOL on);
    BOOL IsPlayerShown() const { return GetDisplaySwitch(3); }
    // Markers coloured by the probes' readings at the shown time.
    void SetColourByTemperature(BOOL on);
    BOOL GetColourByTemperature() const { return m_colourByTemperature; }
    // The colour scale spans the run's own temperatures instead of the
    // graph options' palette range.
    BOOL m_ownRange = FALSE;
    // The colours of the probe picture's markers for the shown time (grey
    // for a probe without a usable reading, of another measurement or of
    // the difference type).
    void RecolourProbes();
    // The border of a coloured marker: white on the palette's three lowest
    // bands, else black.
    static COLORREF MarkerBorderOfBand(int band);
    // The reading of the product's probe-map entry at the shown time (the
    // slider time from the run's first start, shifted by the probe's
    // alignment when the product aligns probes): only ordinary temperature
    // probes with data have one.
    bool ReadingAtShownTime(int entryIndex, double& value) const;
    static constexpr COLORREF kNoValueFill = 0xC0C0C0;
    static constexpr COLORREF kNoValueBorder = 0x808080;
    const CCalculatedPalette& GetPalette() const { return *m_palette; }
    // The contour map reports the temperature under the mouse (none when
    // not valid): the value label shows it in the user's unit.
    void OnMapHover(const SProbeMapEvent& hover);
    // The contour map's steps across and down: the options' steps within
    // 1..500 (100 without options).
    static int ContourSteps(int stored) { return stored < 1 ? 1 : stored > 500 ? 500 : stored; }
    // While set, the product pictures do not paint (around updates).
    void SuspendMapPainting(BOOL on);
    // The contour window's map gets its value font, its legend caption and
    // the user's units (done when the window is made).
    void InitialiseDisplay();
    // The value font's height: the number of its string, 10 outside 6..20.
    static int ValueFontHeight();
    // The contour map (the second window's product picture).
    CProbeMapEditor* GetContourMap() const { return m_contourMap; }

    // The three views: the product picture, the board, the 3-D view of the
    // product, rack or shelves (made the first time it is asked for).
    void UseProbeMapView() { SetDisplay(kProductPicture); }
    void UsePcbView() { SetDisplay(kBoardView); }
    void Use3DProbeView();
    CG3DProbeWindow* Get3DView() const { return m_3dView; }
    // The board view (only while the board is shown).
    CGNodedPcbWindow* GetBoardView() const { return m_boardView; }
    // The board view's background without a ready board.
    static constexpr COLORREF kNoBoardBackground = 0x646464;
    // A 3-D marker without a usable reading.
    static constexpr COLORREF kNoValue3D = 0x989898;
    // Shift + double-click at a point of the window with a map shown: in the
    // bottom-right 20 x 20 pixels (not the leftmost 40) the colour scale and
    // the graph options' palette range become the run's temperature span;
    // in the bottom 20 pixels from x 1 to 39 the map's quarter cross is
    // switched. True when the click did either.
    bool OnShiftDoubleClick(const QPoint& point);

    // Child windows: a click on a probe of the product picture (by its
    // probe-map entry) opens its own picture in a child; nothing when the
    // probe has no picture of its own or a child shows it already.
    void OnProbeClicked(int entry);
    const std::vector<CProbeWindowDlg*>& GetChildren() const { return m_children; }
    // The probe a child window shows (-1 for a window that is no child).
    int GetChildProbe() const { return m_childProbe; }
    // A further probe reuses the first child instead of opening another.
    BOOL m_singleChild = TRUE;
    // A child's frame beside its parent's: 350 square, level with the
    // parent's top, 20 pixels right of it, or 20 pixels left of it when
    // fewer than 371 pixels remain to the screen's right edge.
    static QRect ChildRectBeside(const QRect& parentFrame, const QRect& screen);
    // Where a window opens: the stored rectangle, else at its size with its
    // right edge 15 pixels left of the main window's and its bottom 40
    // pixels above the main window's; moved 10 pixels above or below the
    // other probe window (where there is more room) when they meet; at
    // most the screen's size and shifted back onto the screen.
    static QRect PlaceWindow(const QRect& stored, const QSize& size, const QRect& mainWindow, const QRect& other,
                             const QRect& screen);
    // The rectangle kept in the options for the window's variant (the
    // options' left, top, right and bottom; empty when none is kept), and
    // keeping the window's own there (when it keeps one).
    QRect GetStoredRect() const;
    void StoreRect() const;
    // Children keep no rectangle.
    BOOL m_saveRectangle = TRUE;
    // The other probe window's frame (an invalid rectangle when none).
    std::function<QRect()> m_otherWindowRect;
    static constexpr int kChildSize = 350;
    static constexpr int kChildGap = 20;
    // The message one probe window sends the other: the wParam/lParam pair
    // is kept and the picture redrawn; 1.
    LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam);
    WPARAM GetLastUserMessage() const { return m_lastMessage; }
    // The data the other window may share (the temperature map).
    void* GetData() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    void Redraw();

    // Called when the window is closed; a new handler replaces the old.
    void SetCloseCallback(std::function<int(const SProbeWindowClosedEvent&)> handler);

    // What the window asks of the other probe windows; the owner installs
    // these.
    std::function<void(const CMilliseconds&)> m_syncOthers;
    // The graph's time cursor goes to the player's time.
    std::function<void(const CMilliseconds&)> m_moveGraphCursor;
    std::function<void()> m_stopOthers;
    std::function<bool()> m_otherPlaying;

    void OnCancel() override;

protected:
    void CreateContent() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

public:

    // The picture of the product and its probe map.
    CProbeMapEditor* GetProbeMap() const { return m_probeMap; }

private:
    void SetDisplay(int display);
    // Every view lets go of the product held (before it goes).
    void ReleaseProduct();
    void ShowDimensions();
    void RebuildPicture();
    void RefreshTimeRange();
    // Whether the time range and colour scale follow the run now: not for a
    // run shown on separate logger tabs, nor during a live session unless
    // the installation keeps several files open then.
    bool TimeRangeFollowsRun() const;
    void PlayerMove(int position, bool relative);
    void PushSliderTime();
    void RefreshChildren();
    void CloseChild(CProbeWindowDlg* child);
    // Into the given child, else the reused or a new one.
    void ShowChildProbe(int probeNumber, CProbeWindowDlg* child);

    QWidget* m_view;
    int m_variant;
    int m_updating = 0;
    std::unique_ptr<CProduct> m_product;
    CVekfile* m_run = nullptr;
    int m_display = kProductPicture;
    BOOL m_switches[kSwitchCount] = {FALSE, FALSE, FALSE, FALSE, FALSE};
    CMilliseconds m_time;
    WPARAM m_lastMessage = 0;
    void* m_data = nullptr;
    std::function<int(const SProbeWindowClosedEvent&)> m_closeCallback;
    // The product as the probe map editor reads it.
    std::unique_ptr<CProductProbeMap> m_productMap;
    std::unique_ptr<CRunProbeMap> m_runMap;
    QStackedWidget* m_pages = nullptr;
    CProbeMapEditor* m_probeMap = nullptr;
    QWidget* m_dimensions = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_turnPicture = nullptr;
    QWidget* m_legendFrame = nullptr;
    QLabel* m_legendPicture = nullptr;
    QWidget* m_boardPage = nullptr;
    QWidget* m_3dPage = nullptr;
    CGNodedPcbWindow* m_boardView = nullptr;
    CProbeMapEditor* m_contourMap = nullptr;
    CG3DProbeWindow* m_3dView = nullptr;
    QWidget* m_switchControls[kSwitchCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QLabel* m_timeLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QSlider* m_slider = nullptr;
    QTimer* m_playTimer = nullptr;
    long long m_rangeStart = 0;
    long long m_rangeEnd = 0;
    BOOL m_colourByTemperature = FALSE;
    std::unique_ptr<CCalculatedPalette> m_palette;
    std::unique_ptr<CFont> m_valueFont;
    std::vector<CProbeWindowDlg*> m_children;
    CProbeWindowDlg* m_parentWindow = nullptr;
    int m_childProbe = -1;
    // A child's product: the probe's picture with its first entry.
    std::unique_ptr<CProduct> m_childProduct;
};
