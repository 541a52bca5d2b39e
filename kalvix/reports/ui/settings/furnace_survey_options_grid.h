#pragma once
// The items of a furnace survey details record as a two-column grid: labels
// on the left, values on the right; editable labels and values are edit
// cells, the date and time items date and time cells.

#include "grid/grid.h"

#include <functional>

class CFurnaceSurveyDetails;
class CVekfile;
class QLayout;

// The buttons beside a survey details grid.
inline constexpr int kSurveyDetailsAddButton = 96;
inline constexpr int kSurveyDetailsDeleteButton = 97;
inline constexpr int kSurveyDetailsLoadButton = 1653;
inline constexpr int kSurveyDetailsSaveButton = 1769;

class CFurnaceSurveyOptionsGrid : public CGXGrid
{
    Q_OBJECT
public:
    CFurnaceSurveyOptionsGrid() = default;

    // The record shown and the run it is attached to; both stay the
    // caller's and are set before Fill.
    void SetDetails(CFurnaceSurveyDetails* details) { m_details = details; }
    void SetRun(CVekfile* run) { m_run = run; }
    CFurnaceSurveyDetails* GetDetails() const { return m_details; }
    CVekfile* GetRun() const { return m_run; }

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

// What the survey details pages' buttons do with the record and the run a
// grid shows. Each first stores the rows as they are typed and fills the
// grid again after a change.
void StoreSurveyDetailsRows(CFurnaceSurveyOptionsGrid& grid);
void AddSurveyDetailsUserItem(CFurnaceSurveyOptionsGrid& grid);
// Only a user item goes (the row of the current cell); false when none did.
bool DeleteSurveyDetailsUserItem(CFurnaceSurveyOptionsGrid& grid);
// A survey-details file's user items go to the run, with their values only
// when allValues is set, which brings every run item of the file too. False
// when the file could not be read (the record stays as it was).
bool LoadSurveyDetailsFile(CFurnaceSurveyOptionsGrid& grid, const CString& path, bool allValues);
// With allValues the grid's values of every run item are kept first.
bool SaveSurveyDetailsFile(CFurnaceSurveyOptionsGrid& grid, const CString& path, bool allValues);

// The column of the four buttons; addControl gives each its id on its page
// and the handlers run on a click.
struct SSurveyDetailsButtons
{
    std::function<void()> add;
    std::function<void()> remove;
    std::function<void()> load;
    std::function<void()> save;
};
QLayout* MakeSurveyDetailsButtons(const std::function<QWidget*(QWidget*, int)>& addControl,
                                  const SSurveyDetailsButtons& handlers);
