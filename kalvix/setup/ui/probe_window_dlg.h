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
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"

#include <functional>
#include <memory>

class CProbeMapEditor;
class CProduct;
class CProductProbeMap;
class CVekfile;
class QLabel;
class QStackedWidget;
class QSlider;
class QTimer;

class CProbeWindowDlg;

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
        // The seven playback controls: first, back, play, pause, stop,
        // forward, last.
        IDC_PROBE_WINDOW_PLAY_FIRST = 1860,
    };
    // What the window shows.
    enum EDisplay : int { kProductPicture = 0, kBoardView = 1, kSecondPicture = 2 };
    // The display switches: S1 the first button, S2 the second group, S3
    // the third group, S4 the row of playback controls, S5 the last switch.
    static constexpr int kSwitchCount = 5;
    static constexpr int kPlaybackControls = 7;
    // The step of one playback tick and of the back and forward buttons.
    static constexpr long long kPlayStepMs = 1000;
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
    void SetProduct(CProduct* product) override;
    CProduct* GetProduct() const { return m_product; }
    // The previewer's pictures: the probe map is the product picture, the
    // board the board view; the turn turns the product picture.
    void ShowProbeMapEditor(int interactive, int option) override;
    void ShowPcbWindow(int interactive, CGNodedPcbWindow* source) override;
    void RotateBoard() override;
    // The window lays out its own controls and makes its own pages.
    BOOL OnInitDialog() override;
    void RecalcLayout() override {}
    void SetRun(CVekfile* run);
    CVekfile* GetRun() const { return m_run; }
    void ShowProductPicture() { SetDisplay(kProductPicture); }
    void ShowBoardView() { SetDisplay(kBoardView); }
    void ShowSecondPictureMode() { SetDisplay(kSecondPicture); }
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
    void StartPlayTimer();
    void StopPlayTimer();
    bool IsPlaying() const;
    // One playback step: the time moves on by a step (back to the start
    // after the run's end) and the other probe windows follow.
    void OnPlayTimer();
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
    std::function<void()> m_stopOthers;

    void OnCancel() override;

protected:
    void CreateContent() override {}

public:

    // The picture of the product and its probe map.
    CProbeMapEditor* GetProbeMap() const { return m_probeMap; }

private:
    void SetDisplay(int display);
    void RebuildPicture();
    void Step(long long deltaMs);
    long long RunEndMs() const;

    QWidget* m_view;
    int m_variant;
    int m_updating = 0;
    CProduct* m_product = nullptr;
    CVekfile* m_run = nullptr;
    int m_display = kProductPicture;
    BOOL m_switches[kSwitchCount] = {FALSE, FALSE, FALSE, FALSE, FALSE};
    CMilliseconds m_time;
    WPARAM m_lastMessage = 0;
    void* m_data = nullptr;
    std::function<int(const SProbeWindowClosedEvent&)> m_closeCallback;
    // The product as the probe map editor reads it.
    std::unique_ptr<CProductProbeMap> m_productMap;
    QStackedWidget* m_pages = nullptr;
    CProbeMapEditor* m_probeMap = nullptr;
    QLabel* m_boardView = nullptr;
    CProbeMapEditor* m_contourMap = nullptr;
    QWidget* m_switchControls[kSwitchCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QLabel* m_timeLabel = nullptr;
    QSlider* m_slider = nullptr;
    QTimer* m_playTimer = nullptr;
};
