// The results page of the prediction test bench: the predicted run step by
// step (time, distance, oven zone, meta zone, convection coefficient) with
// its first six probes, each probe's maximum in its title and the board's
// average-mass probe titled in blue.
#pragma once

#include "platform/ui/property_sheet.h"

class CGXGrid;
class CPSheetPredTest;

class CPPagePredTestResults : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 835 };
    // The zone column's mark of a row whose zone differs from the previous.
    static constexpr int kZoneChangeMark = 250;
    explicit CPPagePredTestResults(CPSheetPredTest* sheet);
    ~CPPagePredTestResults() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Fills the grid from the sheet's predicted run; nothing without a
    // characterised oven, a predicted run, its probe 1 or its line speed.
    void Fill();
    CGXGrid* GetGrid() const { return m_grid; }

private:
    CPSheetPredTest* m_sheet;
    CGXGrid* m_grid = nullptr;
};
