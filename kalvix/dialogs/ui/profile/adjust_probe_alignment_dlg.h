#pragma once
// The modeless tool window in which the user lines up the probes riding on
// one product: automatically from their places on the product and the line
// speed, or by hand, one sampling step at a time. Every change is applied
// to the run at once and the graph redraws; the document ends the adjust
// mode: OK keeps the changes and writes the probe positions back to the
// product, Cancel has it call RestoreOriginal.

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CFurnaceSurveyAnalysisParameters;
class CProbeColourComboBox;
class CProduct;
class CVekfile;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

// What the window needs of the document that owns it.
struct SProbeAlignmentHost
{
    // The document's current run.
    std::function<CVekfile*()> currentRun;
    // A predicted profile or a converted (run type 11) run is shown.
    std::function<bool()> editingForbidden;
    // The views are told with this hint.
    std::function<void(int hint)> updateViews;
    // Ends the adjust mode (cancelled); destroys the tool.
    std::function<void(bool cancelled)> endAdjustMode;
};

class CAdjustProbeAlignmentDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2775, IDC_BY_POSITION = 1798, IDC_SPIN = 1681, IDC_AUTOMATIC = 1767, IDC_PLACEHOLDER = 2706,
           IDC_PROBES = 1877, IDC_LOCKED_TEXT = 2710, IDC_LOCK = 2714, IDC_SELECTOR_LABEL = 4719 };
    // Shift held: a click moves this many steps.
    static constexpr int kShiftSteps = 20;
    // Without the check box the selector and its neighbours move this far left.
    static constexpr int kHiddenCheckBoxShift = 50;

    CAdjustProbeAlignmentDlg(QWidget* parent, SProbeAlignmentHost host);
    ~CAdjustProbeAlignmentDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // A click on the spin control: later for a positive delta, earlier
    // otherwise; fast (Shift held) moves kShiftSteps steps.
    void OnSpin(int delta, bool fast);
    void OnAlignByPosition();
    void OnAlignAutomatically();
    // Puts back everything changed since the window opened.
    void RestoreOriginal();

    bool IsChanged() const { return m_changed; }
    bool IsCheckBoxAllowed() const { return m_checkBoxAllowed; }
    bool IsEditingAllowed() const { return m_editingAllowed; }
    int GetProbeCount() const { return static_cast<int>(m_probes.size()); }
    // The global probe index behind a selector entry (-1 out of range).
    int GetProbeOfEntry(int entry) const;
    void SelectProbe(int entry);
    CProbeColourComboBox* GetProbeSelector() const { return m_selector; }
    QCheckBox* GetByPositionBox() const { return m_byPosition; }
    QPushButton* GetAutomaticButton() const { return m_automatic; }
    QLabel* GetLockedText() const { return m_lockedText; }
    QLabel* GetLock() const { return m_lock; }

private:
    struct SProbeState
    {
        int global = 0;
        int overlay = -1;      // -1 the run itself, else its overlay's index
        int probeIndex = 0;    // within its own run
        int mapEntry = -1;
        CMilliseconds openingOffset;
        CMilliseconds step;
    };
    void FillProbeSelector();
    void ApplyEnableState();
    void UpdateViews(int hint);
    bool AlignsByPosition() const;

    SProbeAlignmentHost m_host;
    CVekfile* m_run = nullptr;
    CProduct* m_product = nullptr;
    std::vector<SProbeState> m_probes;
    std::vector<CMillimeters> m_workingX;
    std::vector<CMillimeters> m_openingX;
    std::vector<int> m_overlaySwitches;
    int m_openingMode = 0;
    int m_openingParameter = 0;
    CMilliseconds m_firstProbeOffset;
    std::unique_ptr<CFurnaceSurveyAnalysisParameters> m_surveyParameters;
    // A wave-solder run's wave marker at opening.
    CMilliseconds m_openingWaveMarker;
    bool m_changed = false;
    bool m_initialised = false;
    bool m_surveyShifted = false;
    bool m_checkBoxAllowed = false;
    bool m_editingAllowed = false;
    CProbeColourComboBox* m_selector = nullptr;
    QCheckBox* m_byPosition = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPushButton* m_automatic = nullptr;
    QLabel* m_lockedText = nullptr;
    QLabel* m_lock = nullptr;
};
