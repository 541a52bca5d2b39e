// The wizard that puts a network of radio receivers on one channel: the
// user types or steps to a frequency of the receivers' channel group, or
// lets the wizard search the group for its quietest channel, and the last
// page writes the channel into every receiver.
#pragma once

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/timer_host.h"

#include <memory>
#include <vector>

class CCommsManager;
class CFrequencyGrid;
class CFrequencyScan;
class CLogger;
class CRadioReceiver;
class CUnitsFormatter;
class QLineEdit;
class QRadioButton;

inline constexpr UINT IDD_RF_SETUP_WIZARD = 309;
inline constexpr UINT IDD_RF_SELECT_FREQUENCY = 3194;
inline constexpr UINT IDD_RF_SEARCH_FREQUENCY = 3195;
inline constexpr UINT IDD_RF_SELECT_BEST_FREQUENCY = 3196;
inline constexpr UINT IDD_RF_CONFIGURE_RECEIVERS = 3197;

class CRFSetupWizard : public CWizard
{
    Q_OBJECT

public:
    // receivers: the network as the receiver link reported it, the first
    // standing for all; none of the three is owned, each may be null.
    CRFSetupWizard(QWidget* parent, CCommsManager* manager, std::vector<CRadioReceiver>* receivers,
                   const CUnitsFormatter* units);
    ~CRFSetupWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnCancel() override;

    CCommsManager* GetCommsManager() const { return m_pManager; }
    std::vector<CRadioReceiver>* GetReceivers() const { return m_pReceivers; }
    const CUnitsFormatter* GetUnits() const { return m_pUnits; }

    double GetFrequency(int index) const;
    // The first channel of the first receiver's group plus the index; 0
    // without receivers or frequencies.
    unsigned char GetChannel(int index) const;
    void AddFrequency(double megahertz) { m_frequencies.push_back(megahertz); }
    int GetFrequencyCount() const { return static_cast<int>(m_frequencies.size()); }
    int FindFrequency(double megahertz) const;
    CString FormatFrequency(double megahertz) const;
    // The frequency chosen (the first one for index -1); throws
    // std::invalid_argument without one.
    double GetSelectedFrequency() const;
    int GetFrequencyDecimals() const { return m_nDecimals; }
    void SetFrequencyDecimals(int decimals) { m_nDecimals = decimals; }

    unsigned char m_nSelectedChannel = 0;
    int m_nSelectedFrequency = 0;

private:
    CCommsManager* m_pManager;
    std::vector<CRadioReceiver>* m_pReceivers;
    const CUnitsFormatter* m_pUnits;
    std::vector<double> m_frequencies;
    int m_nDecimals = 3;
};

// Opens the USB receiver (the master receiver on the serial port without
// one) through the manager's logger object; null when that fails.
CLogger* OpenWizardReceiverLink(CCommsManager* manager);

// Page 1: a frequency typed or stepped to, or the search chosen.
class CRFSelectFrequency : public CWizardDlgBase
{
    Q_OBJECT

public:
    static constexpr int kEnterRadio = 5033;
    static constexpr int kSearchRadio = 5034;
    static constexpr int kSpin = 1679;
    static constexpr int kEdit = 5035;

    CRFSelectFrequency(CRFSetupWizard* wizard, const CUnitsFormatter* units);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int GetNextChoice() override;
    int OnLeavePage(BOOL forward) override;
    int OnHelp() override;

    // The spin's step: negative one back, positive one on.
    void Step(int direction);
    // The edit lost the focus: its text taken as a frequency.
    void OnEditLeft();
    void OnChoiceChanged();
    int GetIndex() const { return m_nIndex; }

private:
    void ShowIndex();

    CRFSetupWizard* m_pRfWizard;
    const CUnitsFormatter* m_pUnits;
    int m_nIndex = 0;
};

// Page 2: what the search does; its button moves on.
class CRFSearchFrequency : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CRFSearchFrequency(CRFSetupWizard* wizard);
    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return 1; }
    int OnHelp() override;
};

// Page 3: the search for the quietest channel, measured on a timer.
class CRFSelectBestFrequency : public CWizardDlgBase, public CTimerHost
{
    Q_OBJECT

public:
    static constexpr UINT kScanTimer = 1000;
    static constexpr UINT kScanPeriodMs = 2000;
    enum EState { kSearching, kIdle, kReceiverError };

    CRFSelectBestFrequency(CRFSetupWizard* wizard, CCommsManager* manager, const CUnitsFormatter* units);
    ~CRFSelectBestFrequency() override;

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnEnterPage(BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    int CanCancel() override;
    int OnHelp() override;
    void OnTimer(UINT_PTR id) override;

    void OnStart();
    void OnStop();

    bool IsScanning() const;
    int GetState() const { return m_nState; }
    const CFrequencyScan* GetScan() const { return m_scan.get(); }
    CFrequencyGrid* GetGrid() const { return m_pGrid; }
    int GetStartChannel() const { return m_nStartChannel; }

protected:
    // Next without a chosen row: the message, and the page stays.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowState(int state, bool errorFlag);
    void EnableWizardButtons(bool enable);
    void Refresh();
    void RestoreChannel(int channel);
    bool MeasureChannel(int channel, int* meanSignal);

    CRFSetupWizard* m_pRfWizard;
    CCommsManager* m_pManager;
    const CUnitsFormatter* m_pUnits;
    CFrequencyGrid* m_pGrid = nullptr;
    std::unique_ptr<CFrequencyScan> m_scan;
    bool m_bFirstShow = true;
    bool m_bFirstEntry = true;
    int m_nStartChannel = 0;
    int m_nState = kSearching;
};
