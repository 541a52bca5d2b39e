#pragma once
// The items of a furnace survey details record as a two-column grid: labels
// on the left, values on the right; editable labels and values are edit
// cells, the date and time items date and time cells.

#include "grid/grid.h"

class CFurnaceSurveyDetails;
class CVekfile;

class CFurnaceSurveyOptionsGrid : public CGXGrid
{
    Q_OBJECT
public:
    CFurnaceSurveyOptionsGrid() = default;

    // The record shown and the run it is attached to; both stay the
    // caller's and are set before Fill.
    void SetDetails(CFurnaceSurveyDetails* details) { m_details = details; }
    void SetRun(CVekfile* run) { m_run = run; }

    virtual void SetupGrid();
    // Builds the rows; nothing without a record or a run.
    virtual void Fill();
    // Stores the label and value of one row into its item.
    void StoreRow(int row);
    // Stores the rows of the run items (user items only through StoreRow).
    void StoreAll();

private:
    CFurnaceSurveyDetails* m_details = nullptr;
    CVekfile* m_run = nullptr;
};
