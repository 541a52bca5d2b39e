// The overlay sheet: which other run files are laid over the current run
// and whether each is shown, and which tolerance curves of the run's
// recipe are drawn. The sheet holds copies of the run's overlays in ten
// slots and of the recipe's curves in four (with its process tolerance
// curve); its pages edit only those, and OK writes them back into the run
// and the recipe (Cancel, or the close timer of a live run, drops them).
//
// The last slot has a second use: a run compared with its last overlay
// (source type 1, run type 3) keeps that overlay there, shown by the
// run-file page as a fixed last row.
#pragma once

#include "kalvix/controls/ui/resizing_property_sheet.h"

#include <memory>
#include <vector>

class CIdealCurve;
class CRecipe;
class CTimer;
class CToleranceCurve;
class CVekfile;

inline constexpr UINT IDS_OVERLAY_SHEET_CAPTION = 1000;

class COverlayPropertySheet : public CResizingPropertySheet
{
    Q_OBJECT
public:
    static constexpr int kMaxRunFiles = 10;
    static constexpr int kMaxCurves = 4;
    static constexpr int kLiveCloseTime = 120000;

    COverlayPropertySheet(UINT caption, QWidget* parent, UINT selectPage, int prediction);
    ~COverlayPropertySheet() override;

    // Loads the run's overlays into the slots; once, before the pages.
    void SetRun(CVekfile* run);
    // Writes the slots back into the run, then empties them.
    void ApplyToRun();
    void DiscardChanges();

    CVekfile* GetRun() const { return m_pRun; }
    int GetOverlayMode() const { return m_nOverlayMode; }
    void SetOverlayMode(int mode);
    int IsPrediction() const { return m_bPrediction; }
    void SetPrediction(int prediction) { m_bPrediction = prediction; }
    int IsChanged() const { return m_bChanged; }
    int ClosedWithOk() const { return m_bClosedWithOk; }
    // Run types 4 to 7 and 11 only show their overlays.
    bool IsReadOnlyRun() const { return m_bSurveyRun || m_bReflowSurveyRun || m_bCombinedRun; }
    // The run compared with its last overlay: slot 9 is that overlay.
    bool HasFixedLastRunFile() const;
    // Overlays of the run's multi-logger set, written back first and
    // unchanged; the run-file slots left beside them.
    int GetKeptOverlayCount() const { return static_cast<int>(m_keptOverlays.size()); }
    int GetFreeRunFileSlots() const;

    CVekfile* GetRunFile(int i) const;
    // Takes the run (null empties the slot); the slot is shown.
    void SetRunFile(int i, CVekfile* run);
    int IsRunFileVisible(int i) const;
    void SetRunFileVisible(int i, int visible);

    CToleranceCurve* GetToleranceCurve(int i) const;
    // Takes the curve (null empties the slot); the slot is selected.
    void SetToleranceCurve(int i, CToleranceCurve* curve);
    int IsToleranceCurveSelected(int i) const;
    void SetToleranceCurveSelected(int i, int selected);
    CIdealCurve* GetIdealCurve(int i) const;
    void SetIdealCurve(int i, CIdealCurve* curve);
    int IsIdealCurveSelected(int i) const;
    void SetIdealCurveSelected(int i, int selected);
    CToleranceCurve* GetProcessToleranceCurve() const { return m_processCurve.get(); }
    void SetProcessToleranceCurve(CToleranceCurve* curve);
    int IsProcessToleranceCurveSelected() const { return m_processCurveSelected; }
    void SetProcessToleranceCurveSelected(int selected);
    bool IsSurveyRun() const { return m_bSurveyRun || m_bReflowSurveyRun; }
    bool IsCombinedRun() const { return m_bCombinedRun != 0; }

    CTimer* GetCloseTimer() const { return m_closeTimer.get(); }
    void OnCloseTimer();

    void OnOK() override;
    void OnCancel() override;
    // Help of the run files (the first page) or of the curves.
    void OnHelp();

private:
    void ClearLists();
    void WriteCurves(CVekfile& run, CRecipe& recipe);

    std::unique_ptr<CTimer> m_closeTimer;
    CVekfile* m_pRun = nullptr;
    int m_bClosedWithOk = 0;
    int m_bChanged = 0;
    int m_nOverlayMode = 0;
    int m_bPrediction = 0;
    int m_bSurveyRun = 0;
    int m_bReflowSurveyRun = 0;
    int m_bCombinedRun = 0;
    std::vector<std::unique_ptr<CVekfile>> m_keptOverlays;
    std::vector<int> m_keptOverlayVisible;
    std::unique_ptr<CVekfile> m_runFiles[kMaxRunFiles];
    int m_runFileVisible[kMaxRunFiles] = {};
    int m_runFileChanged[kMaxRunFiles] = {};
    std::unique_ptr<CToleranceCurve> m_toleranceCurves[kMaxCurves];
    int m_toleranceCurveSelected[kMaxCurves] = {};
    int m_toleranceCurveChanged[kMaxCurves] = {};
    std::unique_ptr<CIdealCurve> m_idealCurves[kMaxCurves];
    int m_idealCurveSelected[kMaxCurves] = {};
    int m_idealCurveChanged[kMaxCurves] = {};
    std::unique_ptr<CToleranceCurve> m_processCurve;
    int m_processCurveSelected = 0;
    int m_processCurveChanged = 0;
};
