// CCommunicationsSetupDlg: how the program reaches a logger (USB, Bluetooth
// or a serial port). The user tests the connection, finds the logger on the
// serial ports, switches the logger's Bluetooth module, checks its file
// system and starts the logger diagnostics; OK stores the choice in the
// global options and saves them. OK and Cancel pressed while an exchange
// runs are carried out by the dialog's timer once it has ended.
#pragma once

#include "kalvix/controls/ui/resizing_dialog.h"
#include "platform/ui/timer_host.h"

#include <functional>
#include <string>
#include <vector>

class CBluetoothListGrid;
class CCommsManager;
class CFlashingButton;
class CGlobalOptions;
class CGXGrid;
struct SBluetoothDevice;
struct SCommsManagerEvent;

inline constexpr UINT IDD_COMMUNICATIONS_SETUP = 5409;
inline constexpr UINT IDC_COMMS_USB = 4713;
inline constexpr UINT IDC_COMMS_BLUETOOTH = 4714;
inline constexpr UINT IDC_COMMS_SERIAL = 4712;
inline constexpr UINT IDC_COMMS_PORT_LIST = 1606;
inline constexpr UINT IDC_COMMS_TEST = 1607;
inline constexpr UINT IDC_COMMS_FIND = 1608;
inline constexpr UINT IDC_COMMS_DETAILS = 1609;
inline constexpr UINT IDC_COMMS_STATUS = 1610;
inline constexpr UINT IDC_COMMS_BLUETOOTH_SEARCH = 1612;
inline constexpr UINT IDC_COMMS_BLUETOOTH_MODULE = 1613;
inline constexpr UINT IDC_COMMS_CHECK_FILE_SYSTEM = 5665;
inline constexpr UINT IDC_COMMS_DIAGNOSTICS = 4687;
inline constexpr UINT IDC_COMMS_DEVICE_LIST = 1571;
inline constexpr UINT IDC_COMMS_SERIAL_ONLY = 5589;
inline constexpr UINT IDC_COMMS_USB_FRAME = 5583;
inline constexpr UINT IDC_COMMS_BLUETOOTH_FRAME = 5581;
inline constexpr UINT IDC_COMMS_SERIAL_FRAME = 5582;
inline constexpr UINT IDC_COMMS_LOWER_FRAME = 5584;
inline constexpr UINT IDC_COMMS_SEARCH_ANIMATION = 1614;
inline constexpr UINT IDC_COMMS_SEARCH_BANNER = 5593;
inline constexpr UINT IDC_COMMS_DETAILS_GRID = 1570;
inline constexpr UINT IDC_COMMS_READINGS_GRID = 2962;
inline constexpr UINT IDC_COMMS_DETAILS_FRAME = 1611;
inline constexpr UINT IDC_COMMS_EMPTY_LIST_TEXT = 5588;
inline constexpr UINT ID_COMMS_REMOVE_BLUETOOTH_DEVICE = 1762;
inline constexpr UINT ID_COMMS_REMOVE_ALL_BLUETOOTH_DEVICES = 1654;

// The Bluetooth search the dialog runs; replaceable for tests. It fills the
// devices found, calls notify with each round's finds and ends when the
// cancel flag is set or the search is over.
struct SCommsSetupSearch {
    int* cancel = nullptr;
    std::function<void(const std::vector<SBluetoothDevice>&)> notify;
};
using CommsSetupBluetoothSearch = std::function<void(const SCommsSetupSearch&)>;
void SetCommsSetupBluetoothSearch(CommsSetupBluetoothSearch search);
// Asks the Bluetooth server to forget a device; replaceable for tests.
using CommsSetupDeviceRemover = std::function<int(const std::string& address)>;
void SetCommsSetupDeviceRemover(CommsSetupDeviceRemover remover);

// The serial ports offered, ascending; replaceable for tests.
using CommsSetupPortLister = std::function<std::vector<unsigned>(bool byOpening)>;
void SetCommsSetupPortLister(CommsSetupPortLister lister);

// The dialog on the application's communications manager and options, modal
// over the parent; its result.
// With mode 1 the dialog starts its search for loggers as soon as it opens.
int RunCommunicationsSetup(QWidget* parent, std::function<void(const CString&, int)> diagnostics, int mode = 0);

class CCommunicationsSetupDlg : public CResizingDialog, public CTimerHost
{
    Q_OBJECT

public:
    static constexpr UINT kPollTimer = 7431;
    enum EPendingAction { kNoAction = 0, kCloseDetails, kFind, kTest, kDiagnostics, kModule, kCheckFiles, kOk, kCancel };

    CCommunicationsSetupDlg(CCommsManager* manager, QWidget* parent, CGlobalOptions* options);
    ~CCommunicationsSetupDlg() override;

    // The document's logger diagnostics for a logger's serial text and type.
    void SetDiagnosticsRunner(std::function<void(const CString&, int)> runner) { m_diagnostics = std::move(runner); }
    // 1: once open, the dialog searches for loggers by itself (the
    // Bluetooth search with Bluetooth chosen, else the search of the ports).
    void SetMode(int mode) { m_nMode = mode; }
    void StartLoggerSearch();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTransportChanged();
    void OnPortChanged();
    int OnTestConnection();
    void OnFindLogger();
    void OnShowDetails();
    void OnBluetoothModule();
    void OnCheckFileSystem();
    void OnDiagnostics();
    void OnSearchBluetooth();
    // The context menu of a device row, at a point of the dialog.
    void OnDeviceContextMenu(int row, const QPoint& globalPosition);
    void OnRemoveDevice();
    void OnRemoveAllDevices();
    // A double click on the dialog's background at a point of the dialog,
    // with the keys held (MK_CONTROL, MK_SHIFT).
    void OnLButtonDblClk(UINT keys, const QPoint& point);

    int GetTransportMode() const { return m_transportMode; }
    int GetSelectedPort() const;
    int GetLoggerType() const { return m_loggerType; }
    CString GetSerialText() const { return m_serialText; }
    bool IsBusy() const { return m_bBusy; }
    bool AreDetailsShown() const { return m_bDetailsShown; }
    int GetPendingAction() const { return m_pendingAction; }
    bool IsConnectionTested() const { return m_bConnectionTested; }
    bool IsSearching() const { return m_bSearching; }
    int GetProbeCount() const { return m_probeCount; }
    const std::vector<SBluetoothDevice>& GetShownDevices() const { return m_shownDevices; }
    CBluetoothListGrid* GetDeviceGrid() const { return m_deviceGrid; }
    CGXGrid* GetDetailsGrid() const { return m_detailsGrid; }
    CGXGrid* GetReadingsGrid() const { return m_readingsGrid; }
    CGXGrid* GetStoredResultsGrid() const { return m_storedResults; }

    // One tick of the details poll (the timer's handler).
    void OnTimer(UINT_PTR id) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildControls();
    void ApplyVisibility();
    void FillPortList();
    void FillDeviceList();
    void RefreshDeviceGrid(const CString& address);
    void RemoveDeviceRow(int row);
    int UpdateDetails();
    int FullDetailsRead();
    int PollDetails();
    void ShowDetailsGrids(bool show);
    // Both grids sized to their texts and shown rows.
    void FitDetailsGrids();
    // Moves the dialog back inside its screen's work area.
    void KeepOnScreen();
    int OnDataRecord(const SCommsManagerEvent& event);
    void OnStatusCode();
    void ShowNotConnected();
    void ShowLoggerStatistics();
    void ShowStoredResults();
    void DumpRadioModule(int delayMs);
    void RunDeferredAction(int action);
    void ResetConnection();
    void StopPolling(bool abort);
    int PreparePort(int port);
    int PortValueOfMode() const;
    int QueryLogger(int disconnectAfter, int withReadings = 0);
    int RunTest(int disconnectAfter, bool forCommand);
    int ReadTypeForCommand(int mode, int disconnectAfter);
    CString ConnectionText() const;
    CString FailureText(int port) const;
    // Whether the Bluetooth loggers cannot be reached at all (no adapter or
    // no BlueZ, or no server); why goes to the text, in the user's words.
    bool IsBluetoothUnavailable(CString* why);
    // What a failed test of the connection says: the reason Bluetooth
    // cannot be used when that is why, else the connection's failure.
    CString TestFailureText(int port);
    void EnableAfterExchange();
    bool ModuleButtonAllowed() const;
    void CloseDetails();
    bool DeferToTimer(int action);
    void FinishOk();
    void FinishCancel();
    CString SelectedAddress() const;
    void SetControlsEnabled(bool enabled);

    CCommsManager* m_pManager;
    CGlobalOptions* m_pOptions;
    std::function<void(const CString&, int)> m_diagnostics;
    int m_nMode = 0;
    int m_transportMode = 2;
    int m_port = 1;
    int m_loggerType = 27;
    int m_probeCount = -1;
    CString m_serialText;
    CString m_connectedAddress;
    bool m_bReconnectNeeded = true;
    bool m_bConnectionTested = false;
    bool m_bDetailsShown = false;
    bool m_bBusy = false;
    bool m_bSearching = false;
    // The box that Bluetooth cannot be used came once; the status line
    // says it from then on.
    bool m_bBluetoothUnavailableSaid = false;
    bool m_bInTimer = false;
    int m_pendingAction = kNoAction;
    bool m_bUsbAttached = false;
    bool m_bBluetoothEnabled = false;
    bool m_bModuleOverSerial = false;
    std::vector<SBluetoothDevice> m_shownDevices;
    CBluetoothListGrid* m_deviceGrid = nullptr;
    CFlashingButton* m_searchAnimation = nullptr;
    CFlashingButton* m_searchBanner = nullptr;
    CGXGrid* m_detailsGrid = nullptr;
    CGXGrid* m_readingsGrid = nullptr;
    CGXGrid* m_storedResults = nullptr;
    QWidget* m_storedResultsWindow = nullptr;
    int m_searchCancel = 0;
    bool m_bRemoving = false;
    bool m_bFullReadPending = true;
    bool m_bReadingsShown = false;
    bool m_bDebugTrace = false;
    int m_heightWithoutDetails = 0;
    CString m_storedAddress;
    int m_statusRegistration = -1;
    int m_recordRegistration = -1;
};
