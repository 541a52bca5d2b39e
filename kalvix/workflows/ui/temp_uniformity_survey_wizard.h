#pragma once
// CTempUniformitySurveyWizardDlg: the temperature-uniformity survey wizard.
// It collects what the document needs for one survey: where the data comes
// from (the furnace measured now, the run open in the program, a run file
// or an imported text file), the set points with their tolerances,
// stabilisation and survey time, an optional probe calibration and
// per-logger offsets, the alert options and, for a measured survey, the
// loggers: each connected, checked, set up and programmed in turn. A second,
// download mode of three pages collects the recorded runs of the loggers of
// a live survey afterwards. CMeasureFurnaceOrUseExistingVekfileDlg is its
// first page.

#include "kalvix/wizard/ui/select_logger_measurement_offsets_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CCommsManager;
class CFurnaceSurveyAnalysisParameters;
class CMeasurementCorrection;
class CRax21;
class CUniformitySurveyData;
class CVekfile;
struct SBluetoothDevice;
struct SLoggerSensorTypes;

inline constexpr UINT IDD_TEMP_UNIFORMITY_SURVEY_WIZARD = 309;
inline constexpr UINT IDD_MEASURE_FURNACE_OR_USE_EXISTING = 1593;
inline constexpr UINT IDD_SELECT_EXISTING_SURVEY_RUN = 1594;
inline constexpr UINT IDD_SURVEY_SET_POINTS = 1595;
inline constexpr UINT IDD_SURVEY_APPLY_CALIBRATION = 1596;
inline constexpr UINT IDD_SURVEY_ALARM_ALERT = 1597;
inline constexpr UINT IDD_SURVEY_POSITION_THERMOCOUPLES = 1598;
inline constexpr UINT IDD_SURVEY_SELECT_TELEMETRY = 1599;
inline constexpr UINT IDD_SURVEY_NUMBER_OF_PROBES = 1601;
inline constexpr UINT IDD_SURVEY_STABILISATION = 3200;
inline constexpr UINT IDD_SURVEY_RESET_OR_LISTEN = 3221;
inline constexpr int IDC_MEASURE_FURNACE_NOW = 2193;
inline constexpr int IDC_USE_EXISTING_RUN = 2194;

// The tallest the survey wizard's client area grows: a 768-pixel screen
// less its title bar and desktop panel.
inline constexpr int kSurveyMaximumClientHeight = 660;

// The survey's page numbers (from 1, as the wizard adds them).
enum ETempUniformitySurveyPage : int {
    kTusPageStart = 1,
    kTusPageSelectRun = 2,
    kTusPageSetPoints = 3,
    kTusPageCalibration = 4,
    kTusPageAlerts = 5,
    kTusPagePosition = 6,
    kTusPageConnect = 7,
    kTusPageReadLogger = 8,
    kTusPageBattery = 9,
    kTusPageTelemetry = 10,
    kTusPageProbeSelection = 11,
    kTusPageTrigger = 12,
    kTusPageProgram = 13,
    kTusPageLoggerReset = 14,
    kTusPageInformDownload = 15,
    kTusPageDownload = 16,
    kTusPageStabilisation = 17,
    kTusPageOffsets = 18,
    kTusPageResetOrListen = 19,
    kTusPageProbeCount = 20,
    kTusPageProbeSelectionAmbrel = 21,
    kTusPageBluetoothDevice = 22,
};

class CTempUniformitySurveyWizardDlg : public CWizard, public ISurveyCorrectionHost
{
    Q_OBJECT

public:
    // currentRun: the run open in the document (not owned; null: none).
    // downloadMode 1 builds the three download pages of a live survey.
    CTempUniformitySurveyWizardDlg(QWidget* parent, CVekfile* currentRun = nullptr, int downloadMode = 0);
    ~CTempUniformitySurveyWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnNext() override;
    // Escape and Cancel only while the page lets the survey break off.
    void OnCancel() override;

    // The battery page's event 1: a further logger of a multi-logger survey
    // samples as the telemetry chosen for the first; 1, or -1 for any other
    // event.
    int OnBatteryPageEvent(int event);

    // 0 measure now, 1 the run open in the program, 2 a run file, 3 an
    // imported text file.
    int GetSurveySource() const { return m_nSurveySource; }
    void SetSurveySource(int source) { m_nSurveySource = source; }
    int GetTelemetryMode() const { return m_nTelemetryMode; }
    void SetTelemetryMode(int mode) { m_nTelemetryMode = mode; }
    // 0 none, 1 the calibration file, 2 the correction the run carries.
    int GetCalibrationMode() const { return m_nCalibrationMode; }
    void SetCalibrationMode(int mode)
    {
        m_nCalibrationMode = mode;
        m_bCalibrationChosen = 1;
    }
    // Whether the calibration mode is a choice (the calibration page's, or
    // the one the run surveyed before was made with), which the page shows
    // again, rather than the default.
    int IsCalibrationChosen() const { return m_bCalibrationChosen; }
    const CString& GetRunFilePath() const { return m_strRunFilePath; }
    void SetRunFilePath(const CString& path) { m_strRunFilePath = path; }
    const CString& GetImportFilePath() const { return m_strImportFilePath; }
    void SetImportFilePath(const CString& path) { m_strImportFilePath = path; }
    // The run loaded or imported for sources 2 and 3 (owned; replacing it
    // deletes the one held).
    CVekfile* GetSurveyRunFile() const { return m_pSurveyRunFile.get(); }
    void SetSurveyRunFile(CVekfile* run);
    const CString& GetCalibrationFilePath() const { return m_strCalibrationFilePath; }
    void SetCalibrationFilePath(const CString& path) { m_strCalibrationFilePath = path; }
    // Owned; replacing it deletes the one held.
    CMeasurementCorrection* GetProbeCalibration() const { return m_pProbeCalibration.get(); }
    void SetProbeCalibration(CMeasurementCorrection* calibration);
    // Per logger: null (or 0) out of range. Setting ignores a negative
    // index, replaces an existing entry and appends at or past the end.
    CMeasurementCorrection* GetLoggerOffsets(int index) const;
    void SetLoggerOffsets(CMeasurementCorrection* offsets, int index);
    int GetLoggerOffsetsChoice(int index) const;
    void SetLoggerOffsetsChoice(int choice, int index);
    int GetLoggerOffsetsCount() const { return static_cast<int>(m_loggerOffsets.size()); }
    int GetAlertOption1() const { return m_alertOptions[0]; }
    int GetAlertOption2() const { return m_alertOptions[1]; }
    int GetAlertOption3() const { return m_alertOptions[2]; }
    void SetAlertOption1(int on) { m_alertOptions[0] = on; }
    void SetAlertOption2(int on) { m_alertOptions[1] = on; }
    void SetAlertOption3(int on) { m_alertOptions[2] = on; }
    int GetRunDownloaded() const { return m_bRunDownloaded; }
    void SetRunDownloaded(int downloaded) { m_bRunDownloaded = downloaded; }
    CVekfile* GetCurrentRunFile() const { return m_pCurrentRun; }
    CFurnaceSurveyAnalysisParameters* GetSurveyParameters() const { return m_pSurveyParameters.get(); }
    int GetCalibrationRangeCheck() const { return m_bCalibrationRangeCheck; }
    void SetCalibrationRangeCheck(int check) { m_bCalibrationRangeCheck = check; }
    CString GetLoggerSerial(int index) const;
    void ClearLoggerSerials() { m_loggerSerials.clear(); }
    int GetLoggerProbeCount(int index) const;
    int GetTotalProbeCount() const;
    int GetLoggerType(int index) const;
    void ClearLoggerTypes() { m_loggerTypes.clear(); }
    CString GetLoggerDeviceId(int index) const;
    void ClearLoggerDeviceIds() { m_loggerDeviceIds.clear(); }
    int GetLoggerCount() const { return static_cast<int>(m_loggerSerials.size()); }
    int GetDownloadMode() const { return m_bDownloadMode; }
    int HasBluetoothTransport() const { return m_bBluetoothTransport; }
    // The Bluetooth devices of the options, each marked chosen.
    const std::vector<SBluetoothDevice>& GetBluetoothDevices() const { return m_bluetoothDevices; }
    // The loggers programmed so far carry the survey's probes (a
    // single-logger survey always does).
    bool AreAllProbesCovered() const;
    // Next on the page (its number) ends the wizard instead of moving on:
    // the offsets page for existing data and listen mode, the logger table
    // of a live survey once its loggers carry every probe.
    bool EndsOnNext(int pageNumber) const;
    // Tells the user when the logger just set up records fewer probes than
    // a single-logger survey asks for.
    void WarnOfProbesTheLoggerLacks() const;
    // Finished on a live survey whose logger, programmed here, sends over
    // its own connection: the logger is handed on connected.
    bool FollowsLoggerOnItsConnection() const;

    // The run the survey analyses: the current run for source 1, the loaded
    // one for sources 2 and 3, else none.
    const CVekfile* GetSurveyRun() const override;
    // The measurement corrections of that run and their file paths.
    const CMeasurementCorrection* GetSurveyRunCorrection() const;
    const CMeasurementCorrection* GetSurveyRunOffsets() const;
    CString GetSurveyRunCorrectionPath() const;
    CString GetSurveyRunOffsetsPath() const;
    // The survey's set-up as it is stored for a resume: the parameters,
    // alert options, numbering, source, telemetry and calibration choices,
    // the loggers with their probe counts and offsets (deep copies).
    void FillSurveyData(CUniformitySurveyData& data) const;

    // What the offsets page needs of the survey.
    bool GetCheckFlag() const override { return m_bOffsetsSerialCheck != 0; }
    void SetCheckFlag(bool check) override { m_bOffsetsSerialCheck = check ? 1 : 0; }
    bool GetResetLogger() const override { return m_bResetLogger != 0; }
    void SetResetLogger(int reset) { m_bResetLogger = reset; }
    void SetCorrectionSource(int kind, int logger) override { SetLoggerOffsetsChoice(kind, logger); }
    void SetCorrection(CMeasurementCorrection* correction, int logger) override { SetLoggerOffsets(correction, logger); }
    int GetCorrectionSource(int logger) const override
    {
        return logger >= 0 && logger < static_cast<int>(m_loggerOffsetsChoices.size()) ? GetLoggerOffsetsChoice(logger)
                                                                                       : -1;
    }
    const CMeasurementCorrection* GetCorrection(int logger) const override { return GetLoggerOffsets(logger); }

    // The members the shared pages are handed by address.
    int m_nAlertOption4 = 0;
    int m_bRunCorrection = 0;
    int m_bMultipleLoggers = 0;
    int m_nProbeCount = 0;
    int m_bContinuousProbeNumbering = 1;
    int m_nDownloadMethod = 0;
    int m_nCurrentLogger = 0;
    int m_nChosenSamplingMode = 0;
    int m_nBatteryCheckResult = 0;
    std::vector<CString> m_loggerSerials;
    std::vector<int> m_loggerProbeCounts;
    std::vector<int> m_loggerTypes;
    std::vector<CString> m_loggerDeviceIds;
    std::vector<SBluetoothDevice> m_bluetoothDevices;
    std::vector<SLoggerSensorTypes> m_loggerSensorTypes;
    CRax21* m_pRadioModule = nullptr;   // owned

private:
    void ApplyOptionDefaults();
    // A furnace survey run open in the program: its survey's settings are
    // the ones offered (set points, classes, the corrections flag, the
    // calibration and the logger offsets).
    void OfferSurveyOf(const CVekfile* run);

    int m_nSurveySource = 0;
    int m_nTelemetryMode = 0;
    int m_nCalibrationMode = 0;
    int m_bCalibrationChosen = 0;
    CString m_strRunFilePath;
    CString m_strImportFilePath;
    std::unique_ptr<CVekfile> m_pSurveyRunFile;
    CString m_strCalibrationFilePath;
    std::unique_ptr<CMeasurementCorrection> m_pProbeCalibration;
    std::vector<std::unique_ptr<CMeasurementCorrection>> m_loggerOffsets;
    std::vector<int> m_loggerOffsetsChoices;
    int m_alertOptions[3] = {0, 0, 0};
    int m_bRunDownloaded = 0;
    CVekfile* m_pCurrentRun;
    std::unique_ptr<CFurnaceSurveyAnalysisParameters> m_pSurveyParameters;
    int m_bDownloadMode;
    int m_bCalibrationRangeCheck = 1;
    int m_bOffsetsSerialCheck = 1;
    int m_bResetLogger = 1;
    int m_bBluetoothTransport = 0;
    CCommsManager* m_pCommsManager = nullptr;
};

class CMeasureFurnaceOrUseExistingVekfileDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CMeasureFurnaceOrUseExistingVekfileDlg(CTempUniformitySurveyWizardDlg* wizard);

    // 0: use existing data; 1: measure now, dropping a run loaded before.
    int GetNextChoice() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;

private:
    CTempUniformitySurveyWizardDlg* m_pOwner;
};
