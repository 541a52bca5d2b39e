// The recipe settings page of the process sheet: the recipe's name, family
// (reflow installations) and comments, its line speed (one speed, a speed
// per zone, a process time, or a kiln's push time), the reflow values, the
// set temperatures of the oven's zones in a grid and on a chart whose
// temperature marks can be dragged, and the recipe's own process-axis zoom.
// A recipe edited by itself is also loaded, saved and locked from here.
#pragma once

#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

#include <QString>

#include <memory>

class CGOvenEditor;
class COvenStartControls;
class CKilnPushGrid;
class CLinespeedsGrid;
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
        IDC_FAMILY = 1892,
        IDC_FAMILY_LABEL = 3619,
        IDC_COMMENTS = 1880,
        IDC_VARYING_SPEEDS = 1792,
        IDC_LINE_SPEEDS = 98,
        IDC_ZONE_SPEEDS = 4727,
        IDC_PUSH_GRID = 999,
        IDC_ADD_PUSH_ROW = 96,
        IDC_DELETE_PUSH_ROW = 97,
        IDC_REFLOW_VALUE = 1665,
        IDC_REFLOW_VALUE_LABEL = 2707,
        IDC_REFLOW_LENGTH = 1669,
        IDC_REFLOW_LENGTH_LABEL = 1840,
        IDC_LOAD = 2006,
        IDC_SAVE_AS = 2005,
        IDC_SAVE = 2127,
        IDC_PASSWORD = 2027,
        IDC_LOCK = 2025,
        IDC_START_MODE = 1629,
        IDC_START_KIND = 1952,
        IDC_START_VALUE = 1675,
        IDC_CUSTOM_ZOOM = 1793,
        IDC_ZOOM = 2028,
        IDC_SPEED = 1661,
        IDC_SPEED_UNIT = 1835,
        IDC_GRID = 1842,
        IDC_CHART = 1890,
        IDC_NOT_EDITABLE = 2690,
        // The headings over the recipe's details and its zones, and the
        // captions of the name and comments.
        IDC_DETAILS_HEADING = 2156,
        IDC_ZONES_HEADING = 2158,
        // Over the oven start: how it is given.
        IDC_START_HEADING = 2157,
        // The etched lines that run on from the three headings.
        IDC_DETAILS_LINE = 5604,
        IDC_ZONES_LINE = 5605,
        IDC_START_LINE = 5606,
        // Under the zone grid: how the set temperatures are given.
        IDC_ZONES_CAPTION = 2159,
        IDC_NAME_LABEL = 5607,
        IDC_COMMENTS_LABEL = 5608,
    };
    // The notice shown while the set-up may not be changed.
    static constexpr UINT IDS_NOT_EDITABLE = 38701;
    static constexpr int kKilnRecipeType = 10;
    static constexpr long long kMinimumPushTimeMs = 10000;
    static constexpr long long kMaximumPushTimeMs = 60000000;
    static constexpr long long kShortestBatchTimeMs = 1000;
    static constexpr long long kLongestBatchTimeMs = 86400000;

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
    CLinespeedsGrid* GetZoneSpeedGrid() const { return m_zoneSpeeds; }
    CKilnPushGrid* GetPushGrid() const { return m_pushGrid; }
    void OnAddPushRow();
    void OnDeletePushRow();

    // The speed controls after the varying-speeds box changed.
    void OnVaryingSpeedToggle();
    void OnLineSpeeds();
    void OnAxisZoomToggle();
    void OnAxisZoom();
    // The recipe's file front end (a recipe edited by itself).
    void OnLoadRecipe();
    void OnSaveRecipeAs();
    void OnSaveRecipe();
    void OnRecipePassword();
    // How the password button asks (the recipe prompts by default).
    SPasswordQuestions m_passwords;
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
    bool IsReflowLine() const;
    bool IsRecipeAlone() const;
    int InsideZoneCount() const;
    // No inside zone, or a timed oven (but type 2): the speed is fixed.
    bool AreSpeedsLocked() const;
    bool PromptForPath(CString& path, int open, const CString& proposed);
    bool IsPushScheduleShown() const;
    void UpdatePushRowButtons();
    // The recipe as saved or loaded is what closing compares against.
    void TakeRecipeBaseline();
    void ShowRecipeLock();

    CPSheetProcess* m_pSheet;
    bool m_bEditable = true;
    const CUnitsFormatter* m_formatter = nullptr;
    COvenSetupGrid* m_grid = nullptr;
    CGraph* m_chart = nullptr;
    std::unique_ptr<CGOvenEditor> m_editor;
    CLinespeedsGrid* m_zoneSpeeds = nullptr;
    // The kiln line's push schedule (null elsewhere).
    CKilnPushGrid* m_pushGrid = nullptr;
    std::unique_ptr<COvenStartControls> m_start;
    QString m_shownSpeed;
    QString m_shownLength;
    bool m_bBaselineTaken = false;
};
