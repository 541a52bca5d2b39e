#pragma once
// The plain settings of the global options: one line per key of the options
// file, giving the member, the key, its construction default, the value a
// reset to defaults gives and how it is read and written. The lists are
// expanded into the members and accessors of CGlobalOptions and into the
// tables its load, save and reset walk. Settings with rules of their own
// (folders, passwords, lists, colours, ranges) are members written out in
// CGlobalOptions itself.
//
// Flags: R read only (never written), K kept by a reset, Z written only when
// non-zero, O written only when exactly 1, S handled by code of its own.

#define KALVIX_OPT_R 1
#define KALVIX_OPT_K 2
#define KALVIX_OPT_Z 4
#define KALVIX_OPT_O 8
#define KALVIX_OPT_S 16

// X(section, member, key, default, reset value, flags)
#define KALVIX_GLOBAL_INT_OPTIONS(X) \
    X("UNITS", TemperatureUnit, "Temperature", 0, 0, 0) \
    X("UNITS", SizeUnit, "Size", 1, 1, 0) \
    X("UNITS", TimeUnit, "Time", 1, 1, 0) \
    X("UNITS", SlopeTimeUnit, "SlopeTime", 1, 1, 0) \
    X("UNITS", LinespeedTime, "LinespeedTime", 2, 2, 0) \
    X("UNITS", HumidityUnit, "Humidity", 0, 0, 0) \
    X("UNITS", UseTimeOfDayFormat, "UseTimeOfDayFormat", 0, 0, 0) \
    X("DIRECTORIES", FixVekfileDir, "FixVekfileDir", 0, 0, 0) \
    X("DIRECTORIES", FixProcessDir, "FixProcessDir", 0, 0, 0) \
    X("DIRECTORIES", FixOvenDir, "FixOvenDir", 0, 0, 0) \
    X("DIRECTORIES", FixProductDir, "FixProductDir", 0, 0, 0) \
    X("DIRECTORIES", FixRecipeDir, "FixRecipeDir", 0, 0, 0) \
    X("DIRECTORIES", FixIdealDir, "FixIdealDir", 0, 0, 0) /* no ideal-curve dialog of its own: kept for the file */ \
    X("DIRECTORIES", FixToleranceDir, "FixToleranceDir", 0, 0, 0) \
    X("DIRECTORIES", FixBakeChartDir, "FixBakeChartDir", 0, 0, 0) \
    X("DIRECTORIES", SearchSubVekfileDir, "SearchSubVekfileDir", 0, 0, 0) \
    X("DIRECTORIES", SearchSubProcessDir, "SearchSubProcessDir", 0, 0, 0) \
    X("DIRECTORIES", SearchSubOvenDir, "SearchSubOvenDir", 0, 0, 0) \
    X("DIRECTORIES", SearchSubProductDir, "SearchSubProductDir", 0, 0, 0) \
    X("DIRECTORIES", SearchSubRecipeDir, "SearchSubRecipeDir", 0, 0, 0) \
    X("DIRECTORIES", SearchSubIdealDir, "SearchSubIdealDir", 0, 0, 0) /* no ideal-curve search of its own: kept for the file */ \
    X("DIRECTORIES", SearchSubToleranceDir, "SearchSubToleranceDir", 0, 0, 0) \
    X("DIRECTORIES", SearchSubBakeChartDir, "SearchSubBakeChartDir", 0, 0, 0) \
    X("PROCESS", UseProcessFile, "UseProcessFile", 0, 0, 0) \
    X("PROCESS", SpecifyOvenProductAndRecipeWhenDownloading, "SpecifyOvenProductAndRecipeWhenDownloading", 0, 0, 0) \
    X("ALARMS", CheckInternalTemp, "CheckInternalTemp", 0, 0, 0) \
    X("ALARMS", CheckBatteryCharge, "CheckBatteryCharge", 0, 0, 0) \
    X("ALARMS", CheckInvalidResults, "CheckInvalidResults", 0, 0, 0) \
    X("ALARMS", DisplayWarningMessage, "DisplayWarningMessage", 0, 1, 0) \
    X("ALARMS", AlarmBeep, "AlarmBeep", 1, 1, 0) \
    X("COMMUNICATIONS", Port, "Port", 1, 1, 0) \
    X("COMMUNICATIONS", Binary, "Binary", 1, 1, 0) \
    X("COMMUNICATIONS", Autobauding, "Autobauding", 1, 1, 0) \
    X("COMMUNICATIONS", Baud, "Baud", 9600, 9600, 0) \
    X("COMMUNICATIONS", ShowLoggerSerialDuringTelemetry, "ShowLoggerSerialDuringTelemetry", 0, 0, KALVIX_OPT_K) \
    X("COMMUNICATIONS", ConnectionMethod, "ConnectionMethod", 2, 2, 0) \
    X("COMMUNICATIONS", BluetoothManagerPort, "BluetoothManagerPort", 42000, 42000, 0) \
    X("COMMUNICATIONS", BluetoothManagerShutdown, "BluetoothManagerShutdown", 0, 0, 0) \
    X("COMMUNICATIONS", StoredCommsPriority, "CommsPriority", 0, 0, KALVIX_OPT_R) \
    X("COMMUNICATIONS", InitialDefaultTelemetryInterleaves, "InitialDefaultTelemetryInterleaves", 0, 0, KALVIX_OPT_S) \
    X("BluetoothDevicesSection", EnableBluetooth, "EnableBluetooth", 1, 1, 0) \
    X("BluetoothDevicesSection", AllowEnablingBluetoothViaSerial, "AllowEnablingBluetoothViaSerial", 0, 0, 0) \
    X("BluetoothDevicesSection", AllowBluetoothMultipleLogger, "AllowBluetoothMultipleLogger", 0, 0, 0) \
    X("BluetoothDevicesSection", AddRemoveAllToBluetoothGridMenu, "AddRemoveAllToBluetoothGridMenu", 0, 0, 0) \
    X("MISC", ShowWizardsOnStartup, "ShowWizardsOnStartup", 0, 0, KALVIX_OPT_K) \
    X("MISC", StartupNumberFiles, "StartupNumberFiles", 1, 1, KALVIX_OPT_K) \
    X("MISC", ExtrapolateSPCResults, "ExtrapolateSPCResults", 0, 1, 0) \
    X("MISC", DeviationGraphLarge, "DeviationGraphLarge", 0, 0, 0) \
    X("MISC", ShowAllProductsInPrediction, "ShowAllProductsInPrediction", 0, 0, 0) \
    X("PASSWORD", EnterPasswordWhenClosingRealTime, "EnterPasswordWhenClosingRealTime", 0, 0, 0) \
    X("LOGGER", LastLoggerType, "LastLoggerType", 25, 25, 0) \
    X("LOGGER", DefaultProbeCount, "DefaultNumberOfProbes", 6, 6, 0) \
    X("LOGGER", Vantrel2000Access, "Vantrel 2000 Access", 0, 0, KALVIX_OPT_Z) /* a retired logger model: kept for the file */ \
    X("LOGGER", Vek21NoTrigger, "Vek21NoTrigger", 0, 0, KALVIX_OPT_Z) \
    X("LOGGER", UseExternalTrigger, "UseExternalTrigger", 0, 0, KALVIX_OPT_Z) \
    X("LOGGER", DownloadColdJunction, "DownloadColdJunction", 0, 0, KALVIX_OPT_O) /* no cold-junction channel in the download: kept for the file */ \
    X("LOGGER", MemvekXLTI1ProbeCount, "MemvekXLTI1ProbeCount", 4, 4, 0) /* a retired logger model: kept for the file */ \
    X("LOGGER", MemvekXLTI2ProbeCount, "MemvekXLTI2ProbeCount", 4, 4, 0) /* a retired logger model: kept for the file */ \
    X("LOGGER", ResetDibUsed, "MemvekXLDIBUsed", 0, 0, 0) \
    X("LOGGER", ResetNumberOfProbes, "MemvekXLNumberOfProbes", 0, 0, 0) \
    X("LOGGER", MaxLoggerTempDisplayWarning, "MaxLoggerTempDisplayWarning", 1, 1, 0) \
    X("LOGGER", MaxLoggerTempDisableLoggerReset, "MaxLoggerTempDisableLoggerReset", 0, 0, 0) \
    X("LOGGER", DownloadInternalTemperature, "DownloadInternalTemperature", 0, 0, 0) \
    X("LOGGER", LogPreTriggerData, "LogPreTriggerData", 0, 0, 0) \
    X("LOGGER", AddEventMarkerWhenStartButtonIsPressed, "AddEventMarkerWhenStartButtonIsPressed", 0, 0, 0) \
    X("LOGGER", DisableStartAndStopButtonsDuringRun, "DisableStartAndStopButtonsDuringRun", 0, 0, 0) \
    X("LOGGER", LogSlowerSamplingaRate, "LogSlowerSamplingaRate", 0, 0, 0) \
    X("LOGGER", Vek21NoiseRejection60Hz, "Vek21-60HzRejection", 0, 0, 0) \
    X("LOGGER", LastLoggersNoiseRejectionType, "LastLoggersNoiseRejectionType", 2, 2, 0) \
    X("LOGGER", OutputTelemetryPacketsToFile, "OutputTelemetryPacketsToFile", 0, 0, 0) \
    X("LOGGER", IgnoreRadioTelemetryStopPackets, "IgnoreRadioTelemetryStopPackets", 0, 0, 0) /* a service switch nothing reads: kept for the file */ \
    X("LOGGER", RenumberMultipleLoggerProbesSequentially, "RenumberMultipleLoggerProbesSequentially", 1, 1, 0) \
    X("LOGGER", Zel4Zel6Access, "Zel4Zel6Access", 0, 0, 0) /* a retired logger model: kept for the file */ \
    X("LOGGER", AmbrelProbeSelection, "AmbrelProbeSelection", 0, 0, 0) \
    X("LOGGER", EnableOrbix2TimeTrigger, "EnableOrbix2TimeTrigger", 0, 0, 0) \
    X("LOGGER", DefaultProcessFileType, "DefaultProcessFileType", 0, 0, 0) \
    X("LOGGER", DisableOpenCircuitDetection, "DisableOpenCircuitDetection", 0, 0, 0) \
    X("LOGGER", Nivo12RadioTelemetry, "Nivo12RadioTelemetry", 0, 0, KALVIX_OPT_R) \
    X("LOGGER", MaxNumberOfInterleaves, "MaxNumberOfInterleaves", 4, 4, 0) \
    X("LOGGER", AllowContinuousRealTimeAppend, "AllowContinuousRealTimeAppend", 0, 0, 0) \
    X("LOGGER", CenterRTMouseZoomAroundLastDataPoint, "CenterRTMouseZoomAroundLastDataPoint", 1, 1, 0) \
    X("LOGGER", IgnoreUSBReceiver, "IgnoreUSBReceiver", 0, 0, 0) \
    X("LOGGER", Orbix2UseDib, "Orbix2UseDib", 0, 0, 0) \
    X("LOGGER", LookForVek21LoggerFirst, "LookForVek21LoggerFirst", 0, 0, 0) \
    X("LOGGER", UsePrevioueComPortDetectionMethod, "UsePrevioueComPortDetectionMethod", 0, 0, 0) \
    X("LOGGER", ShowViewLoggerFileSystemMenu, "ShowViewLoggerFileSystemMenu", 0, 0, 0) \
    X("LOGGER", AttemptToRecoverUSBCommsDuringTelemetry, "AttemptToRecoverUSBCommsDuringTelemetry", 1, 1, 0) \
    X("LOGGER", AlwaysOverrideCommsSelectionWithUSB, "AlwaysOverrideCommsSelectionWithUSB", 1, 1, 0) \
    X("LOGGER", AllowFasterRax21NarrowBandSampleIntervals, "AllowFasterRax21NarrowBandSampleIntervals", 0, 0, 0) \
    X("LOGGER", AlwaysDownloadBatteryVoltage, "AlwaysDownloadBatteryVoltage", 0, 0, 0) \
    X("LOGGER", ManualResetUsePreviousParametersAmb3, "ManualResetUsePreviousParametersAmb3", 1, 1, 0) \
    X("LOGGER", ManualResetUsePreviousParameters, "ManualResetUsePreviousParameters", 1, 1, 0) \
    X("LOGGER", AllowSmartVekInTelemetry, "AllowSmartVekInTelemetry", 0, 0, KALVIX_OPT_R) \
    X("LOGGER", DownloadBatteryPercent, "DownloadBatteryPercent", 0, 0, KALVIX_OPT_R) \
    X("LOGGER", AllowProbeOneToBeDisabled, "AllowProbeOneToBeDisabled", 0, 0, 0) \
    X("LOGGER", DownloadDebugLogWithRun, "DownloadDebugLogWithRun", 1, 1, 0) \
    X("LOGGER", EnableLoggerOffsets, "EnableLoggerOffsets", 0, 0, KALVIX_OPT_Z) /* a service switch nothing reads: kept for the file */ \
    X("LOGGER", SkipBadBlocksWhenDownloading, "SkipBadBlocksWhenDownloading", 0, 0, 0) \
    X("LOGGER", AllowUserToKeepDownloadAfterCancelling, "AllowUserToKeepDownloadAfterCancelling", 0, 0, 0) \
    X("LOGGER", FastDownload, "FastDownload", 0, 0, 0) \
    X("LOGGER", AllowResettingWithNoBatteryPack, "AllowResettingWithNoBatteryPack", 0, 0, 0) \
    X("LOGGER", CheckFileSystem, "CheckFileSystem", 0, 0, 0) \
    X("LOGGER", CheckFileSystemAtReset, "CheckFileSystemAtReset", 0, 0, 0) \
    X("LOGGER", AttemptBluetoothTelemetryRecoveryAfterDisconnect, "AttemptBluetoothTelemetryRecoveryAfterDisconnect", 1, 1, 0) \
    X("LOGGER", BluetoothRecoveryTimerInterval, "BluetoothRecoveryTimerInterval", 5000, 5000, 0) \
    X("FURNACE_SURVEY_ANALYSIS_DISPLAY", FurnaceSurveyMapSetPointRangeToDataPoints, "FurnaceSurveyMapSetPointRangeToDataPoints", 1, 1, 0) \
    X("DOWNLOAD_PLUS", ProcessFileSelection, "ProcessFileSelection", 0, 0, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", AllowCountDownAlerts, "AllowCountDownAlerts", 0, 0, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", AllowCountDownAlertsForTUSOnly, "AllowCountDownAlertsForTUSOnly", 1, 1, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", CountDownInitialWaitTime, "CountDownInitialWaitTime", 10, 10, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", BeepWhenCountDownAlertDisplays, "BeepWhenCountDownAlertDisplays", 1, 1, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", AlertCountDownTime, "AlertCountDownTime", 5, 5, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", TUSStabilizingPeriod, "TUSStabilizingPeriod", 120, 120, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", TUSStabilizedCountDownTime, "TUSStabilizedCountDownTime", 30, 30, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", TUSSurveyPeriod, "TUSSurveyPeriod", 120, 120, 0) \
    X("SHAKER_COUNT_DOWN_ALERTS_SECTION", TUSSurveyCompleteCountDownTime, "TUSSurveyCompleteCountDownTime", 5, 5, 0) \
    X("BRENHOLD_SECTION", BrenholdExport, "Brenhold Export", 0, 0, 0) \
    X("BRENHOLD_SECTION", BrenholdExportIncludeHeaders, "BrenholdExportIncludeHeaders", 1, 1, 0) \
    X("RECIPE WIZARD SECTION", OverrideRecipeWizardDefaults, "OverrideRecipeWizardDefaults", 0, 0, 0) \
    X("GENERAL", LargeToolbarButtons, "LargeToolbarButtons", 0, 0, 0) \
    X("GENERAL", ShowDotsOnTabs, "ShowDotsOnTabs", 0, 0, KALVIX_OPT_K) \
    X("GENERAL", ShowProbeWindow, "ShowProbeWindow", 0, 0, 0) \
    X("GENERAL", ProbeWindowLeft, "ProbeWindowLeft", 4, 4, 0) \
    X("GENERAL", ProbeWindowTop, "ProbeWindowTop", 82, 82, 0) \
    X("GENERAL", ProbeWindowRight, "ProbeWindowRight", 440, 440, 0) \
    X("GENERAL", ProbeWindowBottom, "ProbeWindowBottom", 386, 386, 0) \
    X("GENERAL", ShowContourPlotWindow, "ShowContourPlotWindow", 0, 0, 0) \
    X("GENERAL", ContourPlotWindowLeft, "ContourPlotWindowLeft", 500, 500, 0) \
    X("GENERAL", ContourPlotWindowTop, "ContourPlotWindowTop", 82, 82, 0) \
    X("GENERAL", ContourPlotWindowRight, "ContourPlotWindowRight", 1000, 1000, 0) \
    X("GENERAL", ContourPlotWindowBottom, "ContourPlotWindowBottom", 440, 440, 0) \
    X("GENERAL", ContourPlotStepsX, "ContourPlotStepsX", 100, 100, 0) \
    X("GENERAL", ContourPlotStepsY, "ContourPlotStepsY", 100, 100, 0) \
    X("GENERAL", MaintainApplicationPosition, "MaintainApplicationPosition", 0, 0, 0) \
    X("GENERAL", ApplicationPositionLeft, "ApplicationPositionLeft", 0, 0, KALVIX_OPT_S) \
    X("GENERAL", ApplicationPositionTop, "ApplicationPositionTop", 0, 0, KALVIX_OPT_S) \
    X("GENERAL", ApplicationPositionRight, "ApplicationPositionRight", 0, 0, KALVIX_OPT_S) \
    X("GENERAL", ApplicationPositionBottom, "ApplicationPositionBottom", 0, 0, KALVIX_OPT_S) \
    X("GENERAL", EnableScannerImport, "EnableScannerImport", 0, 0, 0) \
    X("GENERAL", ShowScannerImportWindow, "ShowScannerImportWindow", 0, 0, 0) \
    X("GENERAL", ScannerImportWindowLeft, "ScannerImportWindowLeft", 0, 0, 0) \
    X("GENERAL", ScannerImportWindowTop, "ScannerImportWindowTop", 0, 0, 0) \
    X("GENERAL", ScannerImportWindowRight, "ScannerImportWindowRight", 0, 0, 0) \
    X("GENERAL", ScannerImportWindowBottom, "ScannerImportWindowBottom", 0, 0, 0) \
    X("GENERAL", LiveMeasurementsWindowLeft, "LiveMeasurementsWindowLeft", 0, 0, 0) \
    X("GENERAL", LiveMeasurementsWindowTop, "LiveMeasurementsWindowTop", 0, 0, 0) \
    X("GENERAL", LiveMeasurementsWindowRight, "LiveMeasurementsWindowRight", 0, 0, 0) \
    X("GENERAL", LiveMeasurementsWindowBottom, "LiveMeasurementsWindowBottom", 0, 0, 0) \
    X("GENERAL", ShowLoggerToolBar, "ShowLoggerToolBar", 1, 1, 0) \
    X("GENERAL", LoggerToolBarSupported, "LoggerToolBarSupported", 1, 1, 0) \
    X("GENERAL", ForceDialogFont, "ForceDialogFont", 0, 0, 0) \
    X("GENERAL", CurrentAnalysisPageIndex, "CurrentAnalysisPageIndex", 0, 0, 0) \
    X("GENERAL", RememberCurrentAnalysisPage, "RememberCurrentAnalysisPage", 0, 0, 0) \
    X("GENERAL", HighlightAlarmTabs, "HighlightAlarmTabs", 1, 0, 0) \
    X("GENERAL", ShowProductImageInAnalysisView, "ShowProductImageInAnalysisView", 1, 1, 0) \
    X("GENERAL", ProductImageWidth, "ProductImageWidth", 300, 300, 0) \
    X("GENERAL", ProductImageHeight, "ProductImageHeight", 200, 200, 0) \
    X("GENERAL", ShowProbeLabelsInAnalysisView, "ShowProbeLabelsInAnalysisView", 1, 1, 0) \
    X("GENERAL", AnalysisViewWaveSolderGraphWidth, "AnalysisViewWaveSolderGraphWidth", 300, 300, 0) \
    X("GENERAL", AnalysisViewWaveSolderNoPalletGraphWidth, "AnalysisViewWaveSolderNoPalletGraphWidth", 160, 160, 0) \
    X("GENERAL", AnalysisViewWaveSolderGraphHeight, "AnalysisViewWaveSolderGraphHeight", 300, 300, 0) \
    X("GENERAL", AnalysisViewWaveSolderToggle, "AnalysisViewWaveSolderToggle", 1, 1, 0) \
    X("GENERAL", NewGridTheme, "NewGridTheme", 1, 1, KALVIX_OPT_R) \
    X("GENERAL", UseNew3DGraph, "UseNew3DGraph", 0, 0, 0) \
    X("GENERAL", UseOpenGLBuffer, "UseOpenGLBuffer", 0, 0, 0) \
    X("GENERAL", UseFastLineSeries, "UseFastLineSeries", 0, 0, 0) \
    X("GENERAL", ShowDegreesSymbol, "ShowDegreesSymbol", 1, 1, 0) \
    X("GENERAL", CurrentlySelectedLanguage, "CurrentlySelectedLanguage", 99, 99, 0) \
    X("GENERAL", Use64BitEmailProgram, "Use64BitEmailProgram", 1, 1, 0) \
    X("GENERAL", RememberLastDirectory, "RememberLastDirectory", 0, 0, 0) \
    X("GENERAL", DefaultFilenameBasedOn, "DefaultFilenameBasedOn", 0, 0, 0) \
    X("GENERAL", CreateFolderForAutoGeneratedFilename, "CreateFolderForAutoGeneratedFilename", 0, 0, 0) \
    X("GENERAL", SaveDataPeriodically, "SaveDataPeriodically", 0, 0, 0) \
    X("GENERAL", VerifySavingOfVekfiles, "VerifySavingOfVekfiles", 1, 1, 0) \
    X("GENERAL", RenameV4FilesInfileDlg, "RenameV4FilesInfileDlg", 0, 0, 0) \
    X("GENERAL", RealTimeUpdate, "RealTimeUpdate", 1, 1, 0) /* a run being downloaded is redrawn now and then */ \
    X("GENERAL", NewTelemetrySystem, "UseNewTelemetrySystem", 1, 1, KALVIX_OPT_S) \
    X("GENERAL", ListenBeforeTransmit, "ListenBeforeTransmit", 1, 1, KALVIX_OPT_R) /* the developer options hold the switches the module takes: kept for the file */ \
    X("GENERAL", CreateAutosaveTelemetryFile, "CreateAutosaveTelemetryFile", 0, 0, 0) \
    X("GENERAL", AlignVekfilesInRealTime, "AlignVekfilesInRealTime", 1, 1, 0) \
    X("GENERAL", AddTUSVerticalMarkersInRealtime, "AddTUSVerticalMarkersInRealtime", 0, 0, 0) \
    X("GENERAL", AllowMultipleFilesInRealTime, "AllowMultipleFilesInRealTime", 1, 1, 0) \
    X("GENERAL", ShowMultipleLoggersOnSeparateTabs, "ShowMultipleLoggersOnSeparateTabs", 0, 0, 0) \
    X("GENERAL", AllowMultiTabsForSerialTelemetry, "AllowMultiTabsForSerialTelemetry", 1, 0, 0) \
    X("GENERAL", RealTimeExport, "RealTimeExport", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", SetRax21Location, "SetRax21Location", 0, 0, 0) \
    X("GENERAL", ShowROWLocation, "ShowROWLocation", 0, 0, 0) \
    X("GENERAL", SpecialZel18MultipleEvents, "SpecialZel18MultipleEvents", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", FurnaceCoolBarrierWarning, "FurnaceCoolBarrierWarning", 1, 1, 0) \
    X("GENERAL", NumberOfMultipleLoggerProbesTUS, "NumberOfMultipleLoggerProbesTUS", 10, 10, KALVIX_OPT_S) \
    X("GENERAL", PromptForCorrectionFactorsWhenDownloading, "PromptForCorrectionFactorsWhenDownloading", 0, 0, 0) \
    X("GENERAL", AutoApplyLoggerCorrectionWhenDownloading, "AutoApplyLoggerCorrectionWhenDownloading", 0, 0, 0) \
    X("GENERAL", ResetMultipleLoggersInResetWizard, "ResetMultipleLoggersInResetWizard", 0, 0, 0) \
    X("GENERAL", NumberOfMultipleLoggerProbesForResetWizard, "NumberOfMultipleLoggerProbesForResetWizard", 24, 16, 0) \
    X("GENERAL", AllowMultipleLoggerResetInResetAndDownloadWizard, "AllowMultipleLoggerResetInResetAndDownloadWizard", 0, 0, 0) \
    X("GENERAL", LastResetWasMultipleLoggerReset, "LastResetWasMultipleLoggerReset", 1, 0, 0) \
    X("GENERAL", CheckLoggers60HzNoiseRejectionWhenResetting, "CheckLoggers60HzNoiseRejectionWhenResetting", 1, 1, 0) \
    X("GENERAL", UseDefaultSampleInterval, "UseDefaultSampleInterval", 0, 0, 0) \
    X("GENERAL", DisableProbesOnDownload, "DisableProbesOnDownload", 0, 0, 0) \
    X("GENERAL", AllowLoggerListenModeInUniformityWizard, "AllowLoggerListenModeInUniformityWizard", 0, 0, 0) \
    X("GENERAL", ERFullLoggerSupport, "ERFullLoggerSupport", 0, 0, KALVIX_OPT_R) /* a retired logger model: kept for the file */ \
    X("GENERAL", ShowAmbMemCalc, "ShowAmbMemCalc", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", MarquonNumberOfProbes, "MarquonNumberOfProbes", 6, 6, 0) /* a retired logger model: kept for the file */ \
    X("GENERAL", TimeIntervalForTcUsageMins, "TimeIntervalForTcUsageMins", 10, 10, 0) \
    X("GENERAL", TimeIntervalForTcUsageMinsQuenvar, "TimeIntervalForTcUsageMinsQuenvar", 5, 5, 0) \
    X("GENERAL", ShowTCUsageFileNotFoundMessage, "ShowTCUsageFileNotFoundMessage", 1, 1, 0) \
    X("GENERAL", StoreThermocoupleTotalInOffsets, "StoreThermocoupleTotalInOffsets", 1, 1, 0) \
    X("GENERAL", SendLoggerDumpAsZipFile, "SendLoggerDumpAsZipFile", 1, 1, 0) \
    X("GENERAL", AllowVekfileSelectionInMarquonProfileWizard, "AllowVekfileSelectionInMarquonProfileWizard", 0, 0, 0) \
    X("GENERAL", UseTuvelar, "UseTuvelar", 0, 0, 0) \
    X("GENERAL", ResetDistanceAfterDeadZone, "ResetDistanceAfterDeadZone", 0, 0, 0) \
    X("GENERAL", ShowKilnPushes, "ShowKilnPushes", 1, 1, 0) \
    X("GENERAL", ShowPuForFo, "ShowPuForFo", 0, 0, 0) \
    X("GENERAL", ShowWetAndDryBulb, "ShowWetAndDryBulb", 0, 0, 0) \
    X("GENERAL", ShowF0CookValue, "ShowF0CookValue", 0, 0, 0) \
    X("GENERAL", MaintainLiteNotes, "MaintainLiteNotes", 1, 1, KALVIX_OPT_R) /* a service switch nothing reads: kept for the file */ \
    X("GENERAL", CalculateMeanProbe, "CalculateMeanProbe", 0, 0, 0) \
    X("GENERAL", ExportOvenSettings, "ExportOvenSettings", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", AllowWaveSolderExternalTrigger, "AllowWaveSolderExternalTrigger", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", RememberSPCLimits, "RememberSPCLimits", 0, 1, 0) \
    X("GENERAL", ExtrapolateMeasuredValuesForOvershootCheck, "ExtrapolateMeasuredValuesForOvershootCheck", 0, 0, 0) \
    X("GENERAL", OverrideTemperatureToSubtract, "OverrideTemperatureToSubtract", 0, 0, 0) \
    X("GENERAL", DisplayDataUsedForOvershootCheck, "DisplayDataUsedForOvershootCheck", 0, 0, 0) \
    X("GENERAL", AutoExportResultsAfterDownload, "AutoExportResultsAfterDownload", 0, 0, 0) \
    X("GENERAL", IncludeAnalysisAlarmsWhenCheckingProfile, "IncludeAnalysisAlarmsWhenCheckingProfile", 0, 0, 0) \
    X("GENERAL", AutoAlignToleranceCurves, "AutoAlignToleranceCurves", 1, 1, KALVIX_OPT_R) \
    X("GENERAL", VekfileProbeIndexToAlignTolCurveWith, "VekfileProbeIndexToAlignTolCurveWith", 0, 0, 0) /* a service switch nothing reads: kept for the file */ \
    X("GENERAL", ProfileAdjustedTemperature, "ProfileAdjustedTemperature", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", ProfileAdjustedTemperatureShowProfileAverage, "ProfileAdjustedTemperatureShowProfileAverage", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", ShowLastLoggerComboInGlobalOptions, "ShowLastLoggerComboInGlobalOptions", 0, 0, 0) /* the general options page reads it */ \
    X("GENERAL", AlwaysAllowAdjustProbeAlignment, "AlwaysAllowAdjustProbeAlignment", 0, 0, 0) \
    X("GENERAL", AlwaysAllowAdjustOverlayAlignment, "AlwaysAllowAdjustOverlayAlignment", 0, 0, 0) \
    X("GENERAL", CalculateWhenAdjustingOverlayAlignment, "CalculateWhenAdjustingOverlayAlignment", 1, 1, 0) \
    X("GENERAL", AutoGenerateFilename, "AutoGenerateFilename", 0, 0, 0) \
    X("GENERAL", AutoSaveInWaveSolderWizard, "AutoSaveInWaveSolderWizard", 0, 0, 0) \
    X("GENERAL", LimitWaveSolderSlopeCalculationZoom, "LimitWaveSolderSlopeCalculationZoom", 1, 1, 0) \
    X("GENERAL", WaveSolderWizardDefaultWaveType, "WaveSolderWizardDefaultWaveType", 3, 3, 0) \
    X("GENERAL", WaveSolderWizardDefaultPalletType, "WaveSolderWizardDefaultPalletType", 1, 1, 0) \
    X("GENERAL", FerrowImport, "FerrowImport", 0, 0, 0) \
    X("GENERAL", ShowOperatorColumnInAuditTrail, "ShowOperatorColumnInAuditTrail", 0, 0, 0) \
    X("GENERAL", UseVekfileMinMaxForContourPlot, "UseVekfileMinMaxForContourPlot", 0, 0, 0) \
    X("GENERAL", DisableProbeResultTitleExport, "DisableProbeResultTitleExport", 0, 0, 0) \
    X("GENERAL", LoadAllFurnaceSurveyTemplateValues, "LoadAllFurnaceSurveyTemplateValues", 0, 0, 0) \
    X("GENERAL", OvenZonesHaveLowerAndUpperHeaters, "OvenZonesHaveLowerAndUpperHeaters", 1, 1, 0) \
    X("GENERAL", EnableOPC, "EnableOPC", 1, 1, 0) \
    X("GENERAL", EnableOPCUA, "EnableOPCUA", 1, 1, 0) \
    X("GENERAL", TUSOverallMaximum, "TUSOverallMaximum", 0, 0, 0) \
    X("GENERAL", DataExportType, "DataExportType", 1, 1, 0) \
    X("GENERAL", DataExportAnalysisResultsAsImage, "DataExportAnalysisResultsAsImage", 0, 0, 0) \
    X("GENERAL", DataExportToFile, "DataExportToFile", 0, 0, 0) \
    X("GENERAL", DataExportInComsolFormat, "DataExportInComsolFormat", 0, 0, 0) \
    X("GENERAL", DataExportUseVekfileFolderAndFilename, "DataExportUseVekfileFolderAndFilename", 0, 0, 0) \
    X("GENERAL", DataExportRememberSettings, "DataExportRememberSettings", 0, 0, 0) \
    X("GENERAL", DataExportAnalysisResultsOptions, "DataExportAnalysisResultsOptions", 0, 0, 0) \
    X("GENERAL", DataExportRawMeasurementsOptions, "DataExportRawMeasurementsOptions", 0, 0, 0) \
    X("GENERAL", DataExportFormat, "DataExportFormat", 0, 0, 0) \
    X("GENERAL", DataExportRawMeasurementsExportEvery, "DataExportRawMeasurementsExportEvery", 1, 1, 0) \
    X("GENERAL", RepeatLastValidTempForTimeAboveCalcs, "RepeatLastValidTempForTimeAboveCalcs", 0, 0, 0) \
    X("GENERAL", ShowExcludeDisabledProbesFromZoomCalcOption, "ShowExcludeDisabledProbesFromZoomCalcOption", 1, 1, 0) \
    X("GENERAL", AddCalculationResultsToVantrelServer, "AddCalculationResultsToVantrelServer", 0, 0, 0) \
    X("GENERAL", UseUSLocaleForExport, "UseUSLocaleForExport", 0, 0, 0) \
    X("GENERAL", EnableAlarmsByZone, "EnableAlarmsByZone", 1, 1, 0) \
    X("GENERAL", EnableConditionalAlarms, "EnableConditionalAlarms", 0, 0, 0) \
    X("GENERAL", AlignProbesUsingMinimumDifference, "AlignProbesUsingMinimumDifference", 1, 1, 0) \
    X("GENERAL", ComsolExport, "ComsolExport", 0, 0, KALVIX_OPT_R) \
    X("GENERAL", ShowTUSLinearInterpolationText, "ShowTUSLinearInterpolationText", 0, 0, 0)

// X(section, member, key, default, reset value, decimals, flags)
#define KALVIX_GLOBAL_DOUBLE_OPTIONS(X) \
    X("SplitterBar", SplitterBarPosition, "SplitterBarPosition", 0.6, 0.6, 4, 0) \
    X("LOGGER", MaxLoggerTemp, "MaxLoggerTemp", 45.0, 45.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdDeoilerLimitTemp, "BrenholdDeoilerLimitTemp", 400.0, 400.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdDeoilerTimeAboveTemp, "BrenholdDeoilerTimeAboveTemp", 160.0, 160.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdDryerTimeAboveTemp, "BrenholdDryerTimeAboveTemp", 200.0, 200.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdDryerMaxTempLimit, "BrenholdDryerMaxTempLimit", 400.0, 400.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdBrazingRangeFrom, "BrenholdBrazingRangeFrom", 250.0, 250.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdBrazingRangeTo, "BrenholdBrazingRangeTo", 400.0, 400.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdBrazingPreHeatMaxTempLimit, "BrenholdBrazingPreHeatMaxTempLimit", 400.0, 400.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdZnDiffusionTimeAboveTemp, "BrenholdZnDiffusionTimeAboveTemp", 450.0, 450.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdMgDiffusionRangeFrom, "BrenholdMgDiffusionRangeFrom", 530.0, 530.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdMgDiffusionRangeTo, "BrenholdMgDiffusionRangeTo", 577.0, 577.0, 1, 0) \
    X("BRENHOLD_SECTION", BrenholdBrazingTimeAbove, "BrenholdBrazingTimeAbove", 577.0, 577.0, 1, 0) \
    X("RECIPE WIZARD SECTION", OverrideLinespeed, "OverrideLinespeed", 0.01, 0.01, 6, KALVIX_OPT_S) \
    X("RECIPE WIZARD SECTION", OverrideLiquidusTemp, "OverrideLiquidusTemp", 183.0, 183.0, 1, 0) \
    X("RECIPE WIZARD SECTION", OverrideRiseTimeFromTemp, "OverrideRiseTimeFromTemp", 120.0, 120.0, 1, 0) \
    X("RECIPE WIZARD SECTION", OverrideRiseTimeToTemp, "OverrideRiseTimeToTemp", 160.0, 160.0, 1, 0) \
    X("RECIPE WIZARD SECTION", OverrideRiseTimeFromTempToPeak, "OverrideRiseTimeFromTempToPeak", 50.0, 50.0, 1, 0) \
    X("GENERAL", CalculateLiquidusTo, "CalculateLiquidusTo", 0.0, 0.0, 1, KALVIX_OPT_R) \
    X("GENERAL", TemperatureToSubtract, "TemperatureToSubtract", 30.0, 30.0, 1, 0) \
    X("GENERAL", DefaultTemperatureToSubtract, "DefaultTemperatureToSubtract", 30.0, 30.0, 1, 0) \
    X("GENERAL", ProfileAdjustedWeightingPercent, "ProfileAdjustedWeightingPercent", 1.8, 1.8, 1, KALVIX_OPT_R)

// Times in milliseconds, written as a double with one decimal and read back
// truncated to whole milliseconds.
// X(section, member, key, default, reset value, flags)
#define KALVIX_GLOBAL_TIME_OPTIONS(X) \
    X("GENERAL", SaveDataEvery, "SaveDataEvery", 3600000, 3600000, 0) \
    X("GENERAL", DefaultSampleInterval, "DefaultSampleInterval", 3000, 3000, 0) \
    X("LOGGER", Orbix2MinSampleInterval, "Orbix2MinSampleInterval", 0, 0, KALVIX_OPT_K | KALVIX_OPT_S)

// X(section, member, key, default, flags); resets give the default.
#define KALVIX_GLOBAL_STRING_OPTIONS(X) \
    X("COMMUNICATIONS", BluetoothAddress, "BluetoothAddress", "", 0) \
    X("COMMUNICATIONS", BluetoothManagerPath, "BluetoothManagerPath", "C:\\Vantrel\\VtlBTServer", 0) \
    X("COMMUNICATIONS", BluetoothManagerExe, "BluetoothManagerExe", "VtlBtServer", 0) \
    X("COMMUNICATIONS", BluetoothManagerAddress, "BluetoothManagerAddress", "127.0.0.1", 0) \
    X("LOGGER", LastLoggerID, "LastLoggerID", "", 0) \
    X("LOGGER", LastLoggerOffsetsFile, "LastLoggerOffsetsFile", "", KALVIX_OPT_S) \
    X("DOWNLOAD_PLUS", DownloadPlusProcessFile, "DownloadPlusProcessFile", "", 0) \
    X("DOWNLOAD_PLUS", DownloadPlusPrefix, "DownloadPlusPrefix", "", 0) \
    X("GENERAL", DefaultSite, "DefaultSite", "", KALVIX_OPT_S) \
    X("GENERAL", DefaultCompanyName, "DefaultCompanyName", "", KALVIX_OPT_S) \
    X("GENERAL", DataExportFileName, "DataExportFileName", "", 0) \
    X("GENERAL", OPCUAListenAddress, "OPCUAListenAddress", "127.0.0.1:4840", 0) \
    X("GENERAL", LoggerDumpZipPassword, "LoggerDumpZipPassword", "Marlstop", KALVIX_OPT_R)
