#pragma once
// The correction files applied to a run: a thermocouple correction file for
// the probes and a logger correction file for each of up to two loggers.
// Each logger file is checked against the logger's serial number and
// against the run date; the user confirms or refuses a mismatch. The caller
// reads the chosen paths after OK and loads them.

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dialog.h"

#include <vector>

class CFileListBox;
class CMeasurementCorrection;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QWidget;

class CApplyCorrectionFactorsDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 3392,
        IDC_THERMOCOUPLE_LIST = 5368,
        IDC_THERMOCOUPLE_BROWSE = 5060,
        IDC_CORRECTION_KIND = 5378,
        IDC_PROBE_SETS = 3555,
        IDC_LOGGER1_LABEL = 5372,
        IDC_LOGGER1_LIST = 5370,
        IDC_LOGGER1_BROWSE = 5061,
        IDC_LOGGER1_SERIAL = 5371,
        IDC_LOGGER1_EXPIRY = 5382,
        IDC_LOGGER2_LABEL = 5373,
        IDC_LOGGER2_LIST = 5374,
        IDC_LOGGER2_BROWSE = 5062,
        IDC_LOGGER2_SERIAL = 5377,
        IDC_LOGGER2_EXPIRY = 5383,
    };
    // Mode 0 thermocouple and logger files, 1 thermocouple only, 2 logger
    // files only.
    enum { BothKinds = 0, ThermocoupleOnly = 1, LoggerOnly = 2 };
    static constexpr int kAutoCloseMilliseconds = 120000;

    CApplyCorrectionFactorsDlg(int mode, const std::vector<CString>& loggerSerials, const COleDateTime& runDate,
                               bool autoClose, QWidget* parent = nullptr);
    ~CApplyCorrectionFactorsDlg() override;

    void SetCaptionSuffix(const CString& suffix) { m_strCaptionSuffix = suffix; }
    void SetCheckSerialNumbers(bool check) { m_bCheckSerials = check; }
    void SetNumberLoggers(bool number) { m_bNumberLoggers = number; }
    const CString& GetThermocoupleCorrectionFile() const { return m_strThermocoupleFile; }
    bool GetLoggerCorrectionFile(int index, CString& path) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnThermocoupleSelection();
    void OnLoggerSelection(int logger);
    void OnBrowseThermocouple();
    void OnBrowseLogger(int logger);

    CFileListBox* GetThermocoupleList() const { return m_thermocoupleList; }
    CFileListBox* GetLoggerList(int logger) const { return m_loggers[logger].list; }
    QListWidget* GetProbeSets() const { return m_probeSets; }
    QTimer* GetAutoCloseTimer() const { return m_timer; }
    // The serial the file must match: the logger's own, without leading
    // zeros and reduced to its serial part.
    static CString NormaliseSerial(const CString& serial);

private:
    struct SLoggerSection
    {
        QWidget* box = nullptr;
        QLabel* label = nullptr;
        CFileListBox* list = nullptr;
        QPushButton* browse = nullptr;
        QLabel* serial = nullptr;
        QLabel* expiry = nullptr;
    };
    // Asks when the file's serial differs from the logger's; false on No.
    bool ConfirmSerial(int logger, const CString& fileSerial) const;
    bool ConfirmExpired(const CString& path) const;
    bool IsExpiredForRun(const CMeasurementCorrection& correction) const;

    int m_nMode;
    std::vector<CString> m_serials;
    COleDateTime m_runDate;
    bool m_bAutoClose;
    bool m_bCheckSerials = true;
    bool m_bNumberLoggers = true;
    CString m_strCaptionSuffix;
    CString m_strThermocoupleFile;
    std::vector<CString> m_loggerFiles;
    int m_nLoggerCount = 1;

    QWidget* m_thermocoupleBox = nullptr;
    CFileListBox* m_thermocoupleList = nullptr;
    QPushButton* m_thermocoupleBrowse = nullptr;
    QLabel* m_correctionKind = nullptr;
    QListWidget* m_probeSets = nullptr;
    SLoggerSection m_loggers[2];
    QTimer* m_timer = nullptr;
};
