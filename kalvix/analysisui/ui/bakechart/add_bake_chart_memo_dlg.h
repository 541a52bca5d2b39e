// One note of a bake chart: its text, its colour and how the chart draws it
// (a vertical line at its time, a label, or a label with an arrow to a
// point). The caller copies the memo after OK. With auto-close the window
// ends as cancelled two minutes after it opened.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>

class CBakeChartGraph;
class CColorButton;
class CColorPopup;
class CMemo;
class QPoint;
class CProbeColors;
class CTimer;
class QLineEdit;
class QRadioButton;

class CAddBakeChartMemoDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24065, IDC_TEXT = 33516, IDC_LABEL = 33513, IDC_LINE = 33509, IDC_ARROW = 33654,
           IDC_COLOUR = 33579, IDC_HELP_BUTTON = 33522 };
    static constexpr int kMaxMemoText = 200;
    static constexpr unsigned kAutoCloseMs = 120000;

    // memo null: a new label memo (type 0 without its arrow).
    CAddBakeChartMemoDlg(QWidget* parent, const CMemo* memo, bool autoClose, const CProbeColors* palette = nullptr);
    ~CAddBakeChartMemoDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    const CMemo& GetMemo() const { return *m_memo; }
    bool HasTimedOut() const { return m_timedOut; }
    // The radio button of a memo's type and arrow flag, and back.
    static int StyleButtonOf(const CMemo& memo);
    static void ApplyStyleButton(CMemo& memo, int button);

    QLineEdit* GetTextEdit() const { return m_text; }
    QRadioButton* GetStyleButton(int id) const;
    CColorButton* GetColourButton() const { return m_colour; }
    CTimer* GetAutoCloseTimer() const { return m_timer.get(); }
    // The timer ran out: the dialog ends as cancelled.
    void OnAutoClose();

private:
    std::unique_ptr<CMemo> m_memo;
    bool m_editing;
    bool m_timedOut = false;
    std::unique_ptr<CTimer> m_timer;
    std::unique_ptr<CColorPopup> m_popup;
    QLineEdit* m_text = nullptr;
    QRadioButton* m_line = nullptr;
    QRadioButton* m_label = nullptr;
    QRadioButton* m_arrow = nullptr;
    CColorButton* m_colour = nullptr;
};

// The chart values at a click (chart pixels) on a bake chart: the time in
// ms and the temperature in degrees Celsius. False without a chart.
bool BakeChartClickValues(const CBakeChartGraph& graph, const QPoint& click, double& time, double& celsius);
// A memo made at a click placed on the chart: a label (type 0) points to
// the clicked place from there, or, without its arrow, from a tenth of the
// shown range below the top; a line (type 1) stands at the clicked time.
// False without a chart.
bool PlaceBakeChartMemoAtClick(CMemo& memo, const CBakeChartGraph& graph, const QPoint& click);
