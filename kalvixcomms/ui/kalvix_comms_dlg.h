#pragma once
// CKalvixCommsDlg: the service program's one dialog. The template it is
// built with decides which tool the window is; the templates are built in
// code with their control ids. Template 3421 ("Close BtServer") ends a
// Bluetooth server nobody uses and sets the program's exit code.

#include "kalvixcomms/tool_host.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class CBluetoothManager;
class CRax21;
class QIcon;
class QPlainTextEdit;
class QTimer;

namespace kalvixcomms {

class CKalvixCommsApp;
class CCommsManager;

class CKalvixCommsDlg : public CDialog, public IToolHost
{
    Q_OBJECT
public:
    CKalvixCommsDlg(int templateId, int autoFlag, int autoMode, CKalvixCommsApp* app, QWidget* parent = nullptr);
    ~CKalvixCommsDlg() override;

    BOOL OnInitDialog() override;

    // ---- IToolHost
    int Ask(const CString& text, unsigned type) override;
    void ShowOutput(const CString& text) override;
    void ShowStatus(const CString& text) override;
    void ShowProgress(int position, int low, int high) override;
    void ShowProgressBar(bool shown) override;
    void ShowProgressText(const CString& text) override;
    int ChooseItem(const CString& title, const std::vector<std::string>& items) override;
    CString ChooseFile(const CString& title, const CString& folder, const char* filter) override;

    // ---- the tools
    void OnCheckLoggerConfiguration() { CheckConfiguration(false); }
    void OnSetLoggerDefaults() { CheckConfiguration(true); }
    void OnReadOutputFile();
    void OnResetLogger() { ResetOrDownload(false); }
    void OnDownloadLogger() { ResetOrDownload(true); }
    // The thermocouple-table tool; non-zero when it succeeded.
    // confirm: the technician is asked before the table is written.
    int WriteThermocoupleTable(bool flash, bool confirm = true);
    // Starts the firmware update, or while it runs asks whether to abort.
    void OnUpdateFirmware();

    void OnSetMaxInternalTemperature();
    void OnSetMaxMemory(bool setMaximum);
    void OnSwitchBluetooth(bool on);
    void OnSwitchRadio(bool on);
    void OnEraseFileSystem();
    void OnEraseDebugLog();
    void OnResetGainsAndOffsets();
    void OnCheckFileSystem();
    void OnRepairFileSystem();
    void OnConfigureBluetooth();
    void OnTransmitterLocation();
    void OnReceiverLocation();
    void OnPowerOption(int value);
    void OnDetectDevices();
    void OnRemoveSelected();
    void OnRemoveAll();
    // The battery test: the click starts or stops it; each tick reads once.
    void OnCheckBatteryVoltage();
    void OnBatteryTimer();
    void OnOK() override;
    void OnCancel() override;
    int IsCloseRequested() const { return m_closeRequest; }
    // Replaces the location dialog (tests).
    void SetLocationChooser(std::function<bool(CRax21*, bool)> choose) { m_chooseLocation = std::move(choose); }
    // Replaces the Bluetooth client of the device removal (tests).
    void SetBluetoothClient(CBluetoothManager* client) { m_bluetoothClient = client; }

    // ---- the window menu and the icon
    // The window menu's commands: 16 shows the About box.
    static constexpr int kAboutCommand = 16;
    void OnSysCommand(int id);
    // The program's icon, drawn once.
    static QIcon ProgramIcon();

    // ---- the posted messages
    void OnAutoStartProgram();
    void OnAutoKillBtServer();

    int GetTemplateId() const { return m_templateId; }
    int IsBusy() const { return m_busy; }
    // Replaces the close-server run (tests).
    void SetCloseServer(std::function<int()> closeServer) { m_closeServer = std::move(closeServer); }
    // Replaces the thermocouple-table tool of the auto modes (tests).
    void SetThermocoupleTool(std::function<int(bool)> tool) { m_thermocoupleTool = std::move(tool); }
    QString OutputText() const;

    // The caption of a template, empty for an unknown one.
    static QString TemplateCaption(int templateId);
    // The templates a technician can open as a tool, in id order.
    static std::vector<int> ToolTemplateIds();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildTemplate();
    void ShowAboutBox();
    // Hides the pass and fail pictures and the result text of a check.
    void HideVerdict();
    void CheckConfiguration(bool defaults);
    void ResetOrDownload(bool download);
    // Enables or disables the tool's buttons.
    void EnableButtons(std::initializer_list<int> ids, bool enable);
    // Runs one tool with the busy flag and its buttons disabled.
    void RunTool(std::initializer_list<int> buttons, const std::function<void(CCommsManager&)>& tool);
    CBluetoothManager* BluetoothClient();
    // While a long tool runs: asks whether to abort it; yes sets the abort
    // flag and puts the button's caption back.
    bool ConfirmAbort(int button, const char* caption);
    // The location dialog (or the test's stand-in) for a module record.
    bool ChooseLocation(CRax21* module, bool receiver);
    void EndBatteryTest();
    QPlainTextEdit* OutputWindow() const;
    // The application's manager with its messages through this dialog;
    // null without one.
    CCommsManager* Manager();

    int m_templateId;
    int m_autoFlag;
    int m_autoMode;
    CKalvixCommsApp* m_app;
    int m_busy = 0;
    int m_programming = 0;
    int m_abort = 0;
    int m_closeRequest = 0;
    int m_timerRunning = 0;
    QTimer* m_batteryTimer = nullptr;
    CString m_outputText;
    CString m_batteryCaption;
    // The battery test's report: the logger it reached and when it began.
    int m_batterySerial = 0;
    long long m_batteryStart = 0;
    bool m_batteryReport = false;
    std::function<bool(CRax21*, bool)> m_chooseLocation;
    CBluetoothManager* m_bluetoothClient = nullptr;
    std::unique_ptr<CBluetoothManager> m_ownBluetoothClient;
    double m_maxInternalTemperature = 110.0;
    std::function<int()> m_closeServer;
    std::function<int(bool)> m_thermocoupleTool;
};

}  // namespace kalvixcomms
