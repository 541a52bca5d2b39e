// The logger tool bar of the main window: for a run recorded by several
// loggers together, one button per logger of the set (the run itself and
// each overlay that belongs to the set), 170 x 36 in the logger's colour. A
// left click shows or hides that logger's run (the last run shown with
// probes stays), a right click shows it alone, or all again. Each button's
// drop-down menu posts the discard, stop and save commands for its logger.
// Without a multi-logger run the bar holds one disabled placeholder.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class CButtonBank;
class CEnhancedButton;
class CVekfile;

class CLoggerToolBar : public QWidget
{
    Q_OBJECT
public:
    enum { IDD = 3187, IDR_LOGGER_MENU = 24246 };
    static constexpr int kWidth = 178;
    static constexpr int kButtonWidth = 170;
    static constexpr int kButtonHeight = 36;
    static constexpr int kButtonPitch = 37;

    explicit CLoggerToolBar(QWidget* parent = nullptr);
    ~CLoggerToolBar() override;

    void SetRun(CVekfile* run) { m_run = run; }
    CVekfile* GetRun() const { return m_run; }
    // The buttons made again from the run's loggers.
    void RebuildButtons();
    void Refresh() { RebuildButtons(); }
    // Called with (1, the bar) after a click changed what is shown; a new
    // one replaces the old.
    void SetChangeCallback(std::function<int(int, CLoggerToolBar*)> callback) { m_callback = std::move(callback); }
    // Hiding the bar while a multi-logger run is current switches the
    // bar's option off.
    void DelayShow(bool show);
    // The bar moved between floating and docked since the buttons were
    // made: they are made again (the first sits further in when docked).
    void OnUpdateCmdUI();
    // Run before a click acts (the document closes its editing tools).
    void SetBeforeClick(std::function<void()> before) { m_beforeClick = std::move(before); }
    // Whether a logger's data collection has been stopped: its button's
    // stop command is greyed.
    void SetCollectionStoppedQuery(std::function<bool(const CVekfile*)> query) { m_isStopped = std::move(query); }
    static constexpr int kFloatingLeft = 3;
    static constexpr int kDockedLeft = 9;

    // Logger buttons (the placeholder not counted).
    int GetItemCount() const;
    CEnhancedButton* GetItemButton(int index) const;
    // -1 the run itself, else the overlay index.
    int GetItemRunIndex(int index) const;
    bool HasPlaceholder() const { return !m_banks.empty() && m_runIndexes.empty(); }
    int GetBarHeight() const { return m_nHeight; }

    // What a click on the button does (the button has already toggled its
    // latch for a left click).
    void OnLeftClick(CEnhancedButton* button);
    void OnRightClick(CEnhancedButton* button);
    // A click as the user makes it: toggles the latch, then OnLeftClick.
    void ClickItem(int index);

private:
    void AddButton(CVekfile* loggerRun, int runIndex, int x, int y);
    int FindButton(const CEnhancedButton* button) const;
    CVekfile* RunOf(int runIndex) const;
    bool IsRunShown(int runIndex) const;
    void SetRunShown(int runIndex, bool shown);
    void Notify();
    bool IsFloatingBar() const;

    CVekfile* m_run = nullptr;
    std::vector<CButtonBank*> m_banks;
    std::vector<int> m_runIndexes;
    std::function<int(int, CLoggerToolBar*)> m_callback;
    int m_nHeight = 16;
    bool m_bLastFloating = true;
    std::function<void()> m_beforeClick;
    std::function<bool(const CVekfile*)> m_isStopped;
};
