// The inputs page of the prediction test bench: the oven and recipe files
// and up to three artefact runs of a characterisation, each zone's type and
// set-point limits, the characterisation itself, a characterised oven saved
// or loaded, and the two predictions (a recipe, or the recipes for an ideal
// profile) for a board file. Everything it computes goes into the sheet.
#pragma once

#include "platform/ui/property_sheet.h"

#include <memory>

class CGXGrid;
class CPSheetPredTest;
class CToleranceCurve;
class QCheckBox;
class QLineEdit;

class CPPagePredTestInputs : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 831 };
    enum : int {
        IDC_ZONE_GRID = 2727,
        IDC_INPUTS_GRID = 2736,
        IDC_OVEN_PATH = 2043,
        IDC_RECIPE_PATH = 1558,
        IDC_RUN1_USED = 1799,
        IDC_RUN2_USED = 1827,
        IDC_RUN3_USED = 1839,
        IDC_RUN1_PATH = 2721,
        IDC_RUN2_PATH = 2722,
        IDC_RUN3_PATH = 2723,
        IDC_PRODUCT_PATH = 2760,
        IDC_IDEAL_PATH = 2813,
        IDC_LINE_SPEED = 2874,
        IDC_PROBE_ORDER = 2858,
        IDC_IDEAL_BAND = 2911,
    };
    // Zone grid columns.
    enum : int { kColType = 1, kColStart = 2, kColLength = 3, kColMin = 4, kColMax = 5, kColRecipe1 = 6,
                 kColPredicted = 9 };
    explicit CPPagePredTestInputs(CPSheetPredTest* sheet);
    ~CPPagePredTestInputs() override;

    BOOL OnInitDialog() override;

    // The oven and recipe files read, and the ticked artefact runs loaded
    // with a set-up for their artefact recipe (the sheet's runs replaced).
    void OnLoadRuns();
    // The zone grid and the inputs grid from the sheet's artefact runs;
    // "Error in Recipes" for runs whose ovens or recipes do not match.
    void Refresh();
    // The zone types, limits and recipe temperatures of the grid into the
    // sheet, then the characterisation.
    void OnCharacterise();
    // The first run's recipe with the "Predicted" column for the board file.
    void OnPredictRecipe();
    // The recipes the predictor finds for the ideal profile and the board.
    void OnPredictIdealProfile();
    // The ideal profile of the path edit: a tolerance-curve file, or a run
    // (a path ending "vek", in any case) whose first probe is banded; null,
    // with its message, when there is none.
    std::unique_ptr<CToleranceCurve> BuildIdealProfile();
    void OnAddZone();
    void OnCopyRecipeColumn();
    void OnAmbientStep(int degrees);
    void OnSampleInterval(double seconds);
    void OnLoadCharacterizedOven();
    void OnSaveCharacterizedOven();

    CGXGrid* GetZoneGrid() const { return m_zones; }
    CGXGrid* GetInputsGrid() const { return m_inputs; }
    QLineEdit* Edit(int id) const;
    QCheckBox* RunUsed(int index) const;

private:
    // The line speed typed (mm per ms); false without runs, a characterised
    // oven or a first run with a recipe.
    bool GetTypedLineSpeed(double* speed) const;
    bool GetTypedAmbient(double* celsius) const;
    void Browse(int editId, UINT filterId, UINT extensionId, int folderKind);
    // The zone grid as large as its header and at most nine zones and nine
    // columns beside the zone numbers; more scroll.
    void SizeZoneGrid();

    CPSheetPredTest* m_sheet;
    CGXGrid* m_zones = nullptr;
    CGXGrid* m_inputs = nullptr;
};
