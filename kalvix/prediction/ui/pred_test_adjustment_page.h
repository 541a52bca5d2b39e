// The recipe adjustment page of the prediction test bench: a tolerance
// curve as loaded, after it was laid along the characterised oven, and
// after the oven's own timing.
#pragma once

#include "platform/ui/property_sheet.h"

#include <memory>

class CGXGrid;
class CPSheetPredTest;
class CToleranceCurve;
class QLineEdit;

class CPPagePredTestRecipeAdjustment : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 951 };
    explicit CPPagePredTestRecipeAdjustment(CPSheetPredTest* sheet);
    ~CPPagePredTestRecipeAdjustment() override;

    BOOL OnInitDialog() override;
    // The curve of the path edit loaded and fitted; a curve that does not
    // load leaves the three grids as they were.
    void OnLoadAndFit();
    QLineEdit* GetPathEdit() const { return m_path; }
    CGXGrid* GetGrid(int which) const;   // 0 loaded, 1 fitted, 2 timed

private:
    void FillCurveGrid(CGXGrid* grid);

    CPSheetPredTest* m_sheet;
    QLineEdit* m_percentage = nullptr;   // kept for the layout; not used
    QLineEdit* m_path = nullptr;
    CGXGrid* m_grids[3] = {};
    std::unique_ptr<CToleranceCurve> m_curve;
};
