// Developer and service settings of the main program, in section [DEBUG] of
// the options file. A few are kept in memory only (set by the developer
// sheet); only some keys are written back at exit.
#pragma once

#include "kalvix/options/options.h"
#include "platform/afx/afxstring.h"

#include <functional>

class CGlobalDebugOptions : public COptions
{
public:
    CGlobalDebugOptions() = default;

    // FALSE without an options file.
    virtual BOOL Load();
    void Save();

    BOOL GetFileDebugOutput() const { return m_bFileDebugOutput; }
    void SetFileDebugOutput(BOOL on) { m_bFileDebugOutput = on; }
    const CString& GetDebugOutputFile() const { return m_strDebugOutputFile; }
    BOOL GetMatchTargetToOven() const { return m_bMatchTargetToOven; }
    BOOL GetMoveInvalidTargetPeak() const { return m_bMoveInvalidTargetPeak; }
    int GetOverrideCharacterizationSampleInterval() const { return m_nCharacterizationSampleInterval; }
    // TRUE and the value when set; else FALSE and 200.
    BOOL GetMaxConvectionCoefficient(int& value) const;
    // TRUE and the value when above 0; else FALSE and -1.
    BOOL GetRecipeSearchIterations(int& value) const;
    BOOL GetUsePanelEmissivity() const { return m_bUsePanelEmissivity; }
    BOOL GetUseEffectiveHeaterTemperatures() const { return m_bUseEffectiveHeaterTemperatures; }
    double GetMaximumZoneSettingDifference() const { return m_dMaximumZoneSettingDifference; }
    int GetMinimumWidthAnimationWindow() const { return m_nMinimumWidthAnimationWindow; }
    int GetMinimumHeightAnimationWindow() const { return m_nMinimumHeightAnimationWindow; }
    BOOL GetExportNodeProfiles() const { return m_bExportNodeProfiles; }
    BOOL GetSaveDiagnosticInformation() const { return m_bSaveDiagnosticInformation; }
    void SetSaveDiagnosticInformation(BOOL on) { m_bSaveDiagnosticInformation = on; }
    // FALSE (file unchanged) when no file is named.
    BOOL GetAlarmBeepFile(CString& file) const;
    void SetAlarmBeepFile(const CString& file) { m_strAlarmBeepFile = file; }
    BOOL GetExportConvectionCoeffs() const { return m_bExportConvectionCoeffs; }
    BOOL GetAllPCBDrilledHoles() const { return m_bAllPCBDrilledHoles; }
    BOOL GetDisableDownloadPlusPrinting() const { return m_bDisableDownloadPlusPrinting; }
    int GetWaveSolderProbeDistance() const { return m_nWaveSolderProbeDistance; }
    void SetWaveSolderProbeDistance(int value) { m_nWaveSolderProbeDistance = value; }
    int GetWaveSolderProbeDistanceRQ7300() const { return m_nWaveSolderProbeDistanceRQ7300; }
    void SetWaveSolderProbeDistanceRQ7300(int value) { m_nWaveSolderProbeDistanceRQ7300 = value; }
    // No run realignment reads it: kept for the file.
    BOOL GetDisableVekfileRealignment() const { return m_bDisableVekfileRealignment; }
    BOOL HasMaximumOptimizePCBSide() const;
    double GetMaximumOptimizePCBSide() const { return m_dMaximumOptimizePCBSide; }
    BOOL GetUseCorePCBInfo() const { return m_bUseCorePCBInfo; }
    BOOL GetIDFPartNumberFix() const { return m_bIDFPartNumberFix; }
    void SetIDFPartNumberFix(BOOL on) { m_bIDFPartNumberFix = on; }
    BOOL GetShowPICFirmwareVersions() const { return m_bShowPICFirmwareVersions; }
    BOOL GetShowSPCDatesInWizard() const { return m_bShowSPCDatesInWizard; }
    unsigned short GetRTDebugMask() const { return m_wRTDebugMask; }
    // The probe export has no simulator layout: kept for the file.
    BOOL GetExportForSimulator() const { return m_bExportForSimulator; }
    const CString& GetTelemetryFilePath() const { return m_strTelemetryFilePath; }
    int GetTelemetryFileTimerInterval() const { return m_nTelemetryFileTimerInterval; }
    int GetRecipeSearchOverride() const { return m_nRecipeSearchOverride; }
    int GetRecipeSearchAdjustmentResolution() const { return m_nRecipeSearchAdjustmentResolution; }
    int GetRecipeSearchCompensateVirtualSettings() const { return m_nRecipeSearchCompensateVirtual; }
    int GetRecipeSearchUseLimitMidPoint() const { return m_nRecipeSearchUseLimitMidPoint; }
    int GetRecipeSearchMask() const { return m_nRecipeSearchMask; }
    int GetRecipeSearchFiltering() const { return m_nRecipeSearchFiltering; }
    BOOL GetAutoOvenStartOverride() const { return m_bAutoOvenStartOverride; }
    void SetAutoOvenStartOverride(BOOL on) { m_bAutoOvenStartOverride = on; }
    double GetOvenStartOuterGradient() const { return m_dOvenStartOuterGradient; }
    void SetOvenStartOuterGradient(double value) { m_dOvenStartOuterGradient = value; }
    double GetOvenStartInnerGradient() const { return m_dOvenStartInnerGradient; }
    void SetOvenStartInnerGradient(double value) { m_dOvenStartInnerGradient = value; }
    int GetOvenStartNumberGradients() const { return m_nOvenStartNumberGradients; }
    void SetOvenStartNumberGradients(int value) { m_nOvenStartNumberGradients = value; }
    int GetOvenStartDivisor() const { return m_nOvenStartDivisor; }
    void SetOvenStartDivisor(int value) { m_nOvenStartDivisor = value; }
    BOOL GetAlwaysShowHotDataWarning() const { return m_bAlwaysShowHotDataWarning; }
    BOOL GetAlwaysShowLoggerOverTempWarning() const { return m_bAlwaysShowLoggerOverTempWarning; }
    BOOL GetWriteListenBeforeTransmit() const { return m_bWriteListenBeforeTransmit; }
    void SetWriteListenBeforeTransmit(BOOL on) { m_bWriteListenBeforeTransmit = on; }
    BOOL GetDisableListenBeforeTransmit() const { return m_bDisableListenBeforeTransmit; }
    void SetDisableListenBeforeTransmit(BOOL on) { m_bDisableListenBeforeTransmit = on; }
    // The wizard short-cut: wizards and the reset pages leave out their
    // logger-programming pages while it is on (the developer sheet's first
    // check box, never stored).
    BOOL GetSkipLoggerReset() const { return m_bSkipLoggerReset; }
    void SetSkipLoggerReset(BOOL on) { m_bSkipLoggerReset = on; }

    // In memory only.
    BOOL GetShowDeveloperMenu() const { return m_bShowDeveloperMenu; }
    void SetShowDeveloperMenu(BOOL on) { m_bShowDeveloperMenu = on; }
    BOOL GetTimeStampDiagnostics() const { return m_bTimeStampDiagnostics; }
    void SetTimeStampDiagnostics(BOOL on) { m_bTimeStampDiagnostics = on; }
    // The recipe-search developer page's prediction switch (check 2058).
    BOOL GetPredictionSwitch() const { return m_bPredictionSwitch; }
    void SetPredictionSwitch(BOOL on) { m_bPredictionSwitch = on; }
    double GetPredictionFactor() const { return m_dPredictionFactor; }
    void SetPredictionFactor(double value) { m_dPredictionFactor = value; }
    double GetThermalNodePitch() const { return m_dThermalNodePitch; }
    void SetThermalNodePitch(double value) { m_dThermalNodePitch = value; }
    // The node pitch of boards set up by hand or imported (mm); a pitch
    // below 1 mm would give no cells and counts as 4 mm.
    double GetNodePitch() const { return m_dThermalNodePitch < 1.0 ? 4.0 : m_dThermalNodePitch; }
    // The board wizards go from the probe choice straight to the download.
    BOOL GetSkipLoggerSteps() const { return m_bSkipLoggerReset; }
    // The characterisation accepts a second or third artefact run without
    // comparing it with the runs before (in memory only).
    BOOL GetSkipRunConsistencyCheck() const { return m_bSkipRunConsistencyCheck; }
    void SetSkipRunConsistencyCheck(BOOL on) { m_bSkipRunConsistencyCheck = on; }

    // The reflow page of the developer sheet: the predictor's switches (the
    // keyed ones changed in memory only) and, in memory only, the oven
    // characterisation's two flags and its three stored runs (index 0 to 2),
    // and the predictor's integer value.
    void SetMatchTargetToOven(BOOL on) { m_bMatchTargetToOven = on; }
    void SetUsePanelEmissivity(BOOL on) { m_bUsePanelEmissivity = on; }
    void SetUseEffectiveHeaterTemperatures(BOOL on) { m_bUseEffectiveHeaterTemperatures = on; }
    void SetMaximumZoneSettingDifference(double value) { m_dMaximumZoneSettingDifference = value; }
    // 1 x panel emissivity + 2 x effective heater temperatures + 4 x the
    // prediction switch.
    int GetPredictorMode() const
    {
        return (m_bUsePanelEmissivity ? 1 : 0) + (m_bUseEffectiveHeaterTemperatures ? 2 : 0) +
               (m_bPredictionSwitch ? 4 : 0);
    }
    BOOL GetCharacterizationFlag() const { return m_bCharacterizationFlag; }
    void SetCharacterizationFlag(BOOL on) { m_bCharacterizationFlag = on; }
    BOOL GetCharacterizationResultsFlag() const { return m_bCharacterizationResultsFlag; }
    void SetCharacterizationResultsFlag(BOOL on) { m_bCharacterizationResultsFlag = on; }
    BOOL GetLoadStoredRun(int index) const { return index >= 0 && index < 3 ? m_bLoadStoredRun[index] : FALSE; }
    void SetLoadStoredRun(int index, BOOL on)
    {
        if (index >= 0 && index < 3)
            m_bLoadStoredRun[index] = on;
    }
    CString GetStoredRunPath(int index) const { return index >= 0 && index < 3 ? m_strStoredRun[index] : CString(); }
    void SetStoredRunPath(int index, const CString& path)
    {
        if (index >= 0 && index < 3)
            m_strStoredRun[index] = path;
    }
    int GetPredictorValue() const { return m_nPredictorValue; }
    void SetPredictorValue(int value) { m_nPredictorValue = value; }

private:
    BOOL m_bFileDebugOutput = FALSE;
    CString m_strDebugOutputFile;
    BOOL m_bMatchTargetToOven = FALSE;
    BOOL m_bMoveInvalidTargetPeak = TRUE;
    int m_nCharacterizationSampleInterval = 0;
    int m_nMaxConvectionCoefficient = 0;
    int m_nRecipeSearchIterations = -1;
    BOOL m_bUsePanelEmissivity = FALSE;
    BOOL m_bUseEffectiveHeaterTemperatures = TRUE;
    double m_dMaximumZoneSettingDifference = 150.0;
    int m_nMinimumWidthAnimationWindow = 940;
    int m_nMinimumHeightAnimationWindow = 680;
    BOOL m_bExportNodeProfiles = FALSE;
    BOOL m_bSaveDiagnosticInformation = FALSE;
    CString m_strAlarmBeepFile;
    BOOL m_bExportConvectionCoeffs = FALSE;
    BOOL m_bAllPCBDrilledHoles = FALSE;
    BOOL m_bDisableDownloadPlusPrinting = FALSE;
    int m_nWaveSolderProbeDistance = 0;
    int m_nWaveSolderProbeDistanceRQ7300 = 0;
    BOOL m_bDisableVekfileRealignment = FALSE;
    double m_dMaximumOptimizePCBSide = 0.0;
    BOOL m_bUseCorePCBInfo = FALSE;
    BOOL m_bIDFPartNumberFix = FALSE;
    BOOL m_bShowPICFirmwareVersions = FALSE;
    BOOL m_bShowSPCDatesInWizard = FALSE;
    unsigned short m_wRTDebugMask = 0;
    BOOL m_bExportForSimulator = FALSE;
    CString m_strTelemetryFilePath;
    int m_nTelemetryFileTimerInterval = 0;
    int m_nRecipeSearchOverride = 0;
    int m_nRecipeSearchAdjustmentResolution = 0;
    int m_nRecipeSearchCompensateVirtual = 1;
    int m_nRecipeSearchUseLimitMidPoint = 1;
    int m_nRecipeSearchMask = 0;
    int m_nRecipeSearchFiltering = 1;
    BOOL m_bAutoOvenStartOverride = FALSE;
    double m_dOvenStartOuterGradient = 0.1;
    double m_dOvenStartInnerGradient = 0.05;
    int m_nOvenStartNumberGradients = 3;
    int m_nOvenStartDivisor = 3;
    BOOL m_bAlwaysShowHotDataWarning = FALSE;
    BOOL m_bAlwaysShowLoggerOverTempWarning = FALSE;
    BOOL m_bWriteListenBeforeTransmit = FALSE;
    BOOL m_bDisableListenBeforeTransmit = FALSE;
    BOOL m_bSkipLoggerReset = FALSE;

    BOOL m_bShowDeveloperMenu = FALSE;
    BOOL m_bTimeStampDiagnostics = TRUE;
    BOOL m_bPredictionSwitch = FALSE;
    double m_dPredictionFactor = 1.0;
    double m_dThermalNodePitch = 4.0;
    BOOL m_bCharacterizationFlag = FALSE;
    BOOL m_bCharacterizationResultsFlag = FALSE;
    BOOL m_bSkipRunConsistencyCheck = FALSE;
    BOOL m_bLoadStoredRun[3] = {FALSE, FALSE, FALSE};
    CString m_strStoredRun[3];
    int m_nPredictorValue = 0;
};

// Where WriteDebugOutputToFile finds the debug options (the application's);
// null switches the trace file off.
void SetDebugOutputOptions(CGlobalDebugOptions* options);
// Appends text and "\r\n" to the debug trace file when it is switched on.
// When the file cannot be written, reports it through the message function
// once and switches the file output off until the next start.
void WriteDebugOutputToFile(const CString& text);
// The message shown when the trace file cannot be written.
void SetDebugOutputFailureHandler(std::function<void(const CString& text)> handler);

// The thresholds an oven start is detected with: the developer's override
// when these options set one, else the product family's.
void GetOvenStartDetectionParameters(const CGlobalDebugOptions* debug, int productFamily, double& outer,
                                     double& inner, int& count, int& divisor);
