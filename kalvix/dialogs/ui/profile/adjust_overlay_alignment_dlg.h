#pragma once
// The modeless tool window in which the user shifts one overlaid run or
// tolerance curve against the base run, a sampling step at a time, or lets
// the program find where it fits best. Every shift is applied at once and
// the graph redraws; the document ends the adjust mode: OK keeps the
// shifts, Cancel has it call Restore, which gives every listed overlay the
// time origin it had when the window opened.

#include "kalvix/foundation/milliseconds.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <vector>

class CMultipleLoggerComboBox;
class CVekfile;
class QToolButton;

// What the window needs of the document that owns it.
struct SOverlayAlignmentHost
{
    // The document's current run.
    std::function<CVekfile*()> currentRun;
    // After a shift: the run is recalculated and redrawn when the options
    // ask for it ("CalculateWhenAdjustingOverlayAlignment"), else only
    // shown again.
    std::function<void()> refreshRun;
    // Ends the adjust mode (cancelled); destroys the tool.
    std::function<void(bool cancelled)> endAdjustMode;
    // After the best fit of an overlaid run: tries oven starts around the
    // current one and keeps the one whose analyses raise the fewest alarms
    // and warnings (a survey run against its baseline).
    std::function<void(CVekfile* run)> refineByAlarms;
};

class CAdjustOverlayAlignmentDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3340, IDC_SPIN = 5249, IDC_BEST = 1767, IDC_PLACEHOLDER = 5248, IDC_RUNS = 1660,
           IDC_EARLIER = 5250 };
    // Shift held: a click moves this many steps.
    static constexpr int kShiftSteps = 20;

    CAdjustOverlayAlignmentDlg(QWidget* parent, SOverlayAlignmentHost host);
    ~CAdjustOverlayAlignmentDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // A click on the spin control: later for a positive delta, earlier
    // otherwise; fast moves kShiftSteps steps.
    void OnSpin(int delta, bool fast);
    // The selected entry moved to where its longest probe (a curve's probe
    // 2) best matches the run's longest probe; an overlaid run (no curve)
    // is then refined by the run's alarms.
    void OnFindBestAlignment();
    void Restore();

    bool IsChanged() const { return m_changed; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    CVekfile* GetEntry(int index) const;
    const CMilliseconds& GetStep() const { return m_step; }
    CMultipleLoggerComboBox* GetRunList() const { return m_runs; }

private:
    void Refresh();

    SOverlayAlignmentHost m_host;
    CVekfile* m_run = nullptr;
    // The overlaid runs and tolerance curves listed, each with its time
    // origin when the window opened.
    std::vector<CVekfile*> m_entries;
    std::vector<bool> m_isCurve;
    std::vector<CMilliseconds> m_origins;
    CMilliseconds m_step;
    bool m_changed = false;
    CMultipleLoggerComboBox* m_runs = nullptr;
    QToolButton* m_earlier = nullptr;
    QToolButton* m_later = nullptr;
};
