// The zones of a process file's oven with the two set temperatures of each
// from its recipe (the survey set-up pages show it). Typing a first
// temperature gives the second the same value; a typed name renames the
// zone. An oven without inside zones shows one grey placeholder row; a
// process file without a recipe lists the zones without temperatures.
#pragma once

#include "grid/grid.h"

#include <functional>
#include <vector>

class CGlobalOptions;
class CProcessFile;
class CRecipe;
class CUnitsFormatter;

// Replaces the grid's rows by one grey row of the columns 0..lastColumn
// joined, with the text of the "no zones" string.
void ShowSetupGridPlaceholder(CGXGrid* grid, int lastColumn);

class COvenSetupGrid : public CGXGrid
{
    Q_OBJECT

public:
    static constexpr UINT IDS_FIRST_HEADER = 382;
    static constexpr UINT IDS_SECOND_HEADER = 381;
    static constexpr UINT IDS_COLUMN_WIDTHS = 827;
    static constexpr UINT IDS_SINGLE_HEADER = 5507;

    // Whether the installation's zones carry two set temperatures: always,
    // but in oven installations only with the lower and upper heaters
    // option.
    static bool ZonesHaveTwoTemperatures(const CGlobalOptions* options);

    explicit COvenSetupGrid(QWidget* parent = nullptr);

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetProcessFile(CProcessFile* file) { m_processFile = file; }
    // The recipe whose temperatures the grid edits (none: the process
    // file's).
    void SetRecipe(CRecipe* recipe) { m_recipe = recipe; }
    // Whether a typed name renames the zone (else the names are shown
    // only).
    void SetNamesEditable(bool editable) { m_bNamesEditable = editable; }
    // Row labels as markers numbering the heated zones (the reflow
    // family's), else the row numbers.
    void SetHeatedZoneMarkers(bool on) { m_bHeatedMarkers = on; }
    // One set temperature per zone: the second column alone is shown (set
    // before Setup).
    void SetSingleTemperature(bool on) { m_bSingleTemperature = on; }
    // Zones whose recipe settings carry the zone flag keep their
    // temperatures: their cells cannot be typed into.
    void SetFlaggedZonesLocked(bool on) { m_bFlaggedLocked = on; }
    // The temperature cells typable or not; locked zones stay disabled.
    void SetTemperaturesEditable(bool editable);
    // The four columns and the placeholder row.
    void Setup();
    // One row per zone inside the oven; the placeholder without zones.
    void Fill();
    void ShowPlaceholder();
    void ClearPlaceholder();
    int HasPlaceholder() const { return m_bPlaceholder; }
    // Removes the zone of the current row (the last inside zone without
    // one) and fits the recipe to the oven.
    void RemoveZone();
    void OnCellChanged(int row, int column);
    // Called after a typed temperature was stored in the recipe.
    void SetTemperatureChangedHandler(std::function<void()> handler) { m_temperatureChanged = std::move(handler); }

private:
    // The oven zone index of a grid row, -1 when none.
    int ZoneOfRow(int row) const;
    CRecipe* Recipe() const;

    const CUnitsFormatter* m_formatter = nullptr;
    CProcessFile* m_processFile = nullptr;
    CRecipe* m_recipe = nullptr;
    bool m_bNamesEditable = true;
    bool m_bHeatedMarkers = false;
    bool m_bSingleTemperature = false;
    bool m_bFlaggedLocked = false;
    std::vector<bool> m_lockedRows;
    int m_bPlaceholder = 0;
    bool m_bFilling = false;
    std::function<void()> m_temperatureChanged;
};
