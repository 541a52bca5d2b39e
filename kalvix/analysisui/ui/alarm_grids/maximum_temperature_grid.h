// CMaximumTemperatureGrid: the one maximum temperature the oven pass/fail
// set-up checks, kept as the single upper-limit alarm of its parameters.
#pragma once

#include "grid/grid.h"

class CAnalysisParameters;
class CUnitsFormatter;

class CMaximumTemperatureGrid : public CGXGrid
{
    Q_OBJECT
public:
    void FillLimit();
    // enabled: the owner's own check box that switches the check on.
    void StoreLimit(BOOL enabled);

    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CAnalysisParameters* m_pAnalysisParameters = nullptr;

protected:
    void MakeLimitCell(int row, double value);
};
