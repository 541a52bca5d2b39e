// The grid under the chart of the reflow target-profile editor: one block of
// four columns per region (label, middle and value columns and a spacer)
// and one block for the reflow region, placed where the profile rises
// through the liquidus. The grid never changes the profile: every edit goes
// to the owner through the change callback, which applies it and has the
// grid filled again.
#pragma once

#include "grid/grid.h"

#include <functional>
#include <vector>

class CRegion;
class CTargetProfileEditParameters;
class CUnitsFormatter;

class CProfileEditParametersGrid : public CGXGrid
{
    Q_OBJECT
public:
    // (grid, region index, row code, value, text): row 1 a name (value
    // unset), the value column of row 2 reported with the top bit set;
    // temperatures in degrees C, slopes in degrees C per ms, times in ms.
    using ChangeCallback =
        std::function<void(CProfileEditParametersGrid*, int region, unsigned rowCode, double value, const CString& text)>;
    static constexpr COLORREF kErrorColour = 0x0000FF;
    static constexpr COLORREF kNormalColour = 0xFFFFFF;
    static constexpr COLORREF kFillerColour = 0xF0FBFF;
    static constexpr COLORREF kHighlightColour = 0xFF0000;
    static constexpr int kRowCount = 7;
    static constexpr int kFirstBlockColumn = 2;
    static constexpr int kSpacerWidth = 5;

    explicit CProfileEditParametersGrid(QWidget* parent = nullptr);
    ~CProfileEditParametersGrid() override;

    void SetUnitsFormatter(CUnitsFormatter* formatter) { m_pFormatter = formatter; }
    void SetPlacement(int left, int top, int right, int bottom);
    void SetProfile(CTargetProfileEditParameters* profile) { m_pProfile = profile; }
    void SetChangeCallback(ChangeCallback callback) { m_callback = std::move(callback); }

    void BuildLayout();
    // Rebuilds the layout first when the liquidus crossing moved to another
    // region.
    void FillValues();
    void HighlightRegion(int index, bool scroll);
    bool FindRegionAtColumn(int column, int& region, bool& reflowBlock, bool& valueColumn) const;
    static int GetParameterKind(const CTargetProfileEditParameters* profile, const CRegion* region, int row);
    // The region after which the reflow block stands, -1 without one.
    int GetLiquidusRegion() const { return m_nLiquidusRegion; }
    // The first column of a region's block, 0 when it has none shown.
    int GetBlockColumn(int region) const;

    LRESULT SendNotificationMessage(UINT msg, WPARAM id, void* record) override;

private:
    struct SBlock
    {
        int column;
        int region;   // index into the profile's regions
        bool reflow;
    };
    int ValidLiquidusRegion() const;
    std::vector<SBlock> Blocks(int liquidusRegion) const;
    void LayoutRegionBlock(int column, const CRegion& region);
    void LayoutReflowBlock(int column);
    void FillRegionBlock(int column, const CRegion& region);
    void FillReflowBlock(int column);
    void ColourSlope(int column, const CRegion& region);
    void ColourTime(int column, const CRegion& region);
    void ColourReflow(int column);
    void SetCellColour(int row, int column, COLORREF colour);
    // A number cell: decimals shown, values typed outside lowest .. highest
    // (display units) refused by the cell.
    void MakeNumberCell(int row, int column, WORD decimals, double lowest, double highest);
    // A temperature: whole degrees, -273.4 to 400 degrees C in the display unit.
    void MakeTemperatureCell(int row, int column);
    int RowOfKind(const CRegion& region, int kind) const;
    bool ReadCell(int row, int column, double& value) const;
    int ReflowRegionIndex() const;

    CUnitsFormatter* m_pFormatter = nullptr;
    CRect m_placement;
    CTargetProfileEditParameters* m_pProfile = nullptr;
    ChangeCallback m_callback;
    int m_nLiquidusRegion = -1;
};
