// The recipe settings page of the process sheet: the recipe's name and
// comments, its line speed (a kiln's push time), and the set temperatures
// of the oven's zones in a grid and on a chart whose temperature marks can
// be dragged.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

#include <QString>

#include <memory>

class CGOvenEditor;
class CGraph;
class COvenSetupGrid;
class CPSheetProcess;
class CRecipe;
class CUnitsFormatter;
struct SZoneLimitMovedEvent;

class CPPageProcessRecipeSettingsDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 1857,
        IDC_NAME = 1877,
        IDC_COMMENTS = 1880,
        IDC_SPEED = 1661,
        IDC_SPEED_UNIT = 1835,
        IDC_GRID = 1842,
        IDC_CHART = 1890,
        IDC_NOT_EDITABLE = 2690,
    };
    // The notice shown while the set-up may not be changed.
    static constexpr UINT IDS_NOT_EDITABLE = 38701;
    static constexpr int kKilnRecipeType = 10;
    static constexpr long long kMinimumPushTimeMs = 10000;
    static constexpr long long kMaximumPushTimeMs = 60000000;

    explicit CPPageProcessRecipeSettingsDlg(CPSheetProcess* sheet);
    ~CPPageProcessRecipeSettingsDlg() override;

    void SetEditable(bool editable);
    bool IsEditable() const { return m_bEditable; }
    // A temperature mark dragged on the chart: clamped to the product
    // limits and stored; the other temperature of the zone stays.
    void ApplyDraggedZoneTemperature(int zoneIndex, bool second, double displayValue);
    // The chart's temperature axis over the recipe's set temperatures (°C).
    static void ZoneAxisRange(const CRecipe& recipe, double& lowest, double& highest);
    void UpdateZoneEditorAxis();

    COvenSetupGrid* GetGrid() const { return m_grid; }
    CGraph* GetChart() const { return m_chart; }
    CGOvenEditor* GetEditor() const { return m_editor.get(); }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* Recipe() const;
    void CreateZoneEditor();
    void FillZoneGrid();

    CPSheetProcess* m_pSheet;
    bool m_bEditable = true;
    const CUnitsFormatter* m_formatter = nullptr;
    COvenSetupGrid* m_grid = nullptr;
    CGraph* m_chart = nullptr;
    std::unique_ptr<CGOvenEditor> m_editor;
    QString m_shownSpeed;
    bool m_bBaselineTaken = false;
};
