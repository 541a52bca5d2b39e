// The display settings of the analysis view: what the main view copies into
// it from the global options (colours, units, labels, graph settings, product
// image, wave-solder graph sizes, alarm options, the lock) and the settings it
// sets itself when the view is made (visible tabs, limits, switches).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <cstdint>

class CUnitsFormatter;

class CAnalysisViewOptions
{
public:
    CAnalysisViewOptions();

    // Set once the main view filled the record.
    int m_bOptionsKnown = 0;

    // --- copied from the global options
    // Valid, alarm and warning result colours.
    COLORREF m_resultColours[3] = {0xFFFFFF, 0x0000FF, 0x00FFFF};
    // The result grids' colours: a pass colour of exactly white leaves the
    // grid's own background.
    COLORREF GetPassColour() const { return m_resultColours[0]; }
    void SetPassColour(COLORREF colour) { m_resultColours[0] = colour; }
    COLORREF GetFailColour() const { return m_resultColours[1]; }
    COLORREF GetWarningColour() const { return m_resultColours[2]; }
    // Whether the result grids append the probe labels to their buttons.
    int ShowsProbeLabelsInGrids() const { return m_bShowProbeLabels; }
    // The graph settings' unit (sensor type of the right axis) and whether
    // the probe labels are shown in the key.
    int m_nUnitSensorType = 0;
    int m_bShowProbeKey = 1;
    int m_bResetDistanceAfterDeadZone = 0;
    int m_bShowKilnPushes = 1;
    int m_bShowPuForFo = 0;
    int m_bHighlightAlarmTabs = 0;
    // Probes 0 to 3: their colour entries, and the three column titles.
    static constexpr int kProbeColumns = 4;
    COLORREF m_probeColours[kProbeColumns] = {};
    CString m_columnTitles[3];
    // 0 while an options password is set and has not been entered.
    int m_bUnlocked = 1;
    // The graph settings' ranges, limit and two times.
    double m_rangeTop = 0.0;
    double m_rangeBottom = 0.0;
    double m_limit = 0.0;
    std::int64_t m_times[2] = {0, 0};
    // The grid font: flag set with its height, or cleared.
    int m_bGridFont = 0;
    int m_nGridFontHeight = 0;
    int m_bForceDialogFont = 0;
    int m_nDialogFontHeight = 0;
    int m_bShowProductImage = 0;
    int m_nProductImageWidth = 0;
    int m_nProductImageHeight = 0;
    int m_nWaveSolderGraphWidth = 0;
    int m_nWaveSolderNoPalletGraphWidth = 0;
    int m_nWaveSolderGraphHeight = 0;
    int m_bShowProbeLabels = 0;
    int m_bRoundAccordingToASTME29 = 0;
    int m_bEnableAlarmsByZone = 0;
    int m_bEnableConditionalAlarms = 0;
    // Cleared: the settings pages hide their alarm sections.
    int m_bAlarmsShown = 1;
    int AreAlarmsShown() const { return m_bAlarmsShown; }
    int m_bReflow = 0;
    int m_bExport = 0;

    // --- set by the main view when it makes the analysis view
    // One bit per tab kind (63: all six).
    int m_nVisibleTabs = 63;
    int m_bSetUpFeatureShown = 1;   // feature 368
    int m_nFlag = 0;
    // The visible values of three customisation entries (1 when not listed).
    int m_entryVisible[3] = {1, 1, 1};
    int m_limits[3] = {200, 200, 200};
    // The three values kept in the options' graph settings: the graph's
    // background colour, the data page's combo index and whether disabled
    // probes stay out of the zoom.
    COLORREF m_graphBackColour = 0xFFFFFF;
    int m_nDataPageComboIndex = 0;
    int m_bExcludeDisabledProbes = 0;
    int m_switches[2] = {1, 1};
    int m_bWaveSolderToggle = 1;

    // --- the pages' own settings
    // The styles of the four tolerance curves: inner and outer colour and
    // three texts. A curve above 3 reads an empty text and colour 0; the
    // setters ignore it.
    static constexpr int kToleranceCurves = 4;
    struct _ToleranceCurveOptions
    {
        COLORREF inner = 0xFFFFFF;
        COLORREF outer = 0xFFFF00;
        CString texts[3];
    };
    CString GetToleranceText(int curve, int text) const;
    COLORREF GetToleranceInnerColour(int curve) const;
    COLORREF GetToleranceOuterColour(int curve) const;
    void SetToleranceText(int curve, int text, const CString& value);
    void SetToleranceInnerColour(int curve, COLORREF colour);
    void SetToleranceOuterColour(int curve, COLORREF colour);
    int GetToleranceCurveCount() const { return kToleranceCurves; }

    COLORREF GetValidResultColour() const { return m_resultColours[0]; }
    COLORREF GetAlarmColour() const { return m_resultColours[1]; }
    void SetAlarmColour(COLORREF colour) { m_resultColours[1] = colour; }
    COLORREF GetGraphBackgroundColour() const { return m_graphBackColour; }
    void SetProductFolder(const CString& folder) { m_strProductFolder = folder; }
    CString GetProductFolder() const { return m_strProductFolder; }
    int GetCurrentDataPage() const { return m_nCurrentDataPage; }
    void SetCurrentDataPage(int page) { m_nCurrentDataPage = page; }
    int ArePageControlsEnabled() const { return m_bPageControls; }
    int IsGridVisible() const { return m_bGridVisible; }
    int AreOvenZonesVisible() const { return m_bOvenZonesVisible; }

    CString m_strProductFolder;
    int m_nCurrentDataPage = 0;
    int m_bColoursEditable = 1;
    int m_bFurnaceSurveyEditable = 1;
    int m_bProbeLabelEditing = 1;
    int m_bPageControls = 1;
    int m_bGridVisible = 1;
    int m_bOvenZonesVisible = 1;
    int m_bZoneLabelsVertical = 0;
    // Bit 0 settings, 1 probe labels, 2 orientation, 3 alternate view, 4 sort,
    // 5 disabled probes.
    int m_nPageButtons = 31;
    int m_bPositionQuery = 0;
    int m_bZoneFeatures = 1;
    // The data pages the view adds: bake chart, VNV, F0.
    int m_bBakeChartDataPage = 1;
    int m_bVNVDataPage = 1;
    int m_bF0DataPage = 1;
    int m_bYTickSet = 0;
    double m_yMajorTick = 10.0;
    double m_yMinorTick = 5.0;
    int m_bXTickSet = 0;
    std::int64_t m_xMajorTickMs = 60000;
    std::int64_t m_xMinorTickMs = 10000;
    int m_b3DReverseProbeOrder = 0;
    int m_n3DRotation = 345;
    int m_n3DElevation = 350;
    int m_b3DOpenGL = 0;
    int m_n3DStepValues = 150;
    int m_bDeltaTExtras = 0;
    int m_bZoneGroupNames = 0;
    // Not owned; set by the analysis view.
    const CUnitsFormatter* m_formatter = nullptr;

private:
    _ToleranceCurveOptions m_tolerance[kToleranceCurves];
};
