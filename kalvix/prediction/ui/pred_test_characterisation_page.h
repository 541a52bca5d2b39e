// The characterisation page of the prediction test bench: the characterised
// oven step by step (time, distance, meta zone, oven zone, the air, black
// and shiny sensors of its artefact runs, the fitted coefficients and the
// effective air and heater temperatures of the last recipe predicted).
#pragma once

#include "platform/ui/property_sheet.h"

class CGXGrid;
class CPSheetPredTest;

class CPPagePredTestCharacterization : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 833 };
    explicit CPPagePredTestCharacterization(CPSheetPredTest* sheet);
    ~CPPagePredTestCharacterization() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Filled for a characterised oven; a grid that already has the oven's
    // step count of rows is left as it is.
    void Fill();
    CGXGrid* GetGrid() const { return m_grid; }

private:
    CPSheetPredTest* m_sheet;
    CGXGrid* m_grid = nullptr;
};
