// The probe tool bar of the main window: one on/off button per probe of the
// current run, a row per part of it (the run itself when it is shown, then
// each shown overlay); a run recorded by several loggers marks each of its
// loggers' rows with a coloured logger number. Without a run it shows the
// probes a trend analysis uses. A left click switches the probe (the last
// shown probe of the measured kinds stays), a right click shows the probe
// number alone in every row, or, when it already is, every measured probe
// again. After each change the owner's callback runs with (1, the bar).
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class CButtonBank;
class CEnhancedButton;
class CSimpleTrendAnalysis;
class CVekfile;

class CProbeToolBar : public QWidget
{
    Q_OBJECT
public:
    enum { IDD = 1586 };
    static constexpr int kButtonWidth = 22;
    static constexpr int kButtonHeight = 21;
    static constexpr int kButtonPitch = 24;
    static constexpr int kRowPitch = 22;
    static constexpr int kFirstButtonId = 10000;
    static constexpr int kEmptyRowWidth = 132;
    static constexpr int kEmptyRowExtraHeight = 11;
    static constexpr int kEmptyBarProbes = 6;

    explicit CProbeToolBar(QWidget* parent = nullptr);
    ~CProbeToolBar() override;

    void SetRun(CVekfile* run) { m_run = run; }
    CVekfile* GetRun() const { return m_run; }
    void SetTrendAnalysis(CSimpleTrendAnalysis* trend) { m_trend = trend; }
    CSimpleTrendAnalysis* GetTrendAnalysis() const { return m_trend; }
    void SetChangeCallback(std::function<int(int, CProbeToolBar*)> callback) { m_callback = std::move(callback); }
    // The rows made again from the run (or the trend analysis).
    void Rebuild();
    void Refresh() { Rebuild(); }
    // Docked or floating changed since the last rebuild: rebuilt with the
    // margins of the new state.
    void OnUpdateCmdUI();
    // Hiding is at once.
    void DelayShow(bool show);

    // Rows of probe buttons (the empty row not counted).
    int GetRowCount() const { return static_cast<int>(m_parts.size()); }
    CButtonBank* GetRowBank(int row) const;
    // -1 the run itself, else the overlay index; the logger label's index
    // (-2 none).
    int GetRowPart(int row) const;
    int GetRowLogger(int row) const;
    bool HasEmptyRow() const { return m_parts.empty() && !m_rows.empty(); }
    CEnhancedButton* GetButton(int row, int index) const;
    bool IsButtonOn(int row, int index) const;
    QSize GetFixedSize() const { return m_fixed; }
    int GetLeftMargin() const { return m_nLeft; }

    // What a click on a button does (the button has already toggled for a
    // left click).
    void OnLeftClick(CEnhancedButton* button);
    void OnRightClick(CEnhancedButton* button);
    // A left click as the user makes it: toggles, then OnLeftClick.
    void ClickButton(int row, int index);

    // The logger labels' height: string 33227, 12 when outside 8..20.
    static int LabelFontHeight();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsFloatingBar() const;
    bool IsCombinedRun() const;
    CVekfile* PartOf(int part) const;
    void AddProbeRow(const QPoint& at, CVekfile* part, int partIndex);
    void AddTrendRow(const QPoint& at);
    // The bank laid out, wired to the clicks and kept as the part's row.
    void AdoptRow(CButtonBank* bank, int partIndex);
    bool FindButton(const CEnhancedButton* button, int& row, int& index) const;
    // The probe index a button stands for in its row's part or the trend.
    int ProbeOf(const CEnhancedButton* button) const;
    void ShowProbe(int row, int index, bool on, bool clicked);
    void Notify();

    CVekfile* m_run = nullptr;
    CSimpleTrendAnalysis* m_trend = nullptr;
    std::function<int(int, CProbeToolBar*)> m_callback;
    std::vector<CButtonBank*> m_rows;
    std::vector<int> m_parts;
    std::vector<int> m_loggers;
    // The trend row's buttons: the probe each stands for.
    std::vector<int> m_trendProbes;
    bool m_bFloating = true;
    bool m_bCombined = false;
    int m_nLeft = 3;
    QSize m_fixed;
};
