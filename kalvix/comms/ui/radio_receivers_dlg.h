// The two dialogs of the radio receiver network: detecting the receivers
// through the USB master receiver, and the network as a chain of receiver
// pictures that the user reorders by dragging, removes offline receivers
// from and puts on one channel with the radio set-up wizard.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CCommsManager;
class CFont;
class CRadioReceiver;
class CRadioReceiverNetwork;
class CReceiverMimic;
class CReceiverNetworkMimic;
class CUnitsFormatter;

inline constexpr UINT IDD_RADIO_RECEIVERS_DETECT = 3185;
inline constexpr UINT IDD_RADIO_RECEIVERS = 3186;
inline constexpr int kReceiversDetectedResult = 100;

// The receivers detected, handed to whoever keeps the network.
using DetectedReceiversSink = std::function<void(const std::vector<CRadioReceiver>&)>;

class CRadioReceiversDetectDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kDetectId = 5005;
    static constexpr int kFirstBulletId = 5016;
    // The receivers' pictures: the network (3191) and the master receiver
    // (3189).
    static constexpr int kNetworkPictureId = 5022;
    static constexpr int kReceiverPictureId = 5023;
    static constexpr UINT kNetworkBitmap = 3191;
    static constexpr UINT kReceiverBitmap = 3189;
    // The instruction lines, from the language texts.
    static constexpr UINT kFirstStepText = 41399;
    static constexpr int kStepCount = 3;

    CRadioReceiversDetectDlg(QWidget* parent, CCommsManager* manager, DetectedReceiversSink merge);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnDetect();
    bool IsBusy() const { return m_bBusy; }

private:
    CCommsManager* m_pManager;
    DetectedReceiversSink m_merge;
    bool m_bBusy = false;
};

class CRadioReceiversDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kConfigureId = 5006;
    static constexpr int kNetworkId = 5007;
    static constexpr int kCountTextId = 5008;
    static constexpr int kOfflineNoteId = 5012;
    static constexpr int kOfflineTextId = 5013;
    static constexpr int kCloseId = 3538;
    static constexpr int kHelpId = 1465;
    static constexpr int kPictureId = CRadioReceiversDetectDlg::kReceiverPictureId;
    static constexpr int kRemoveCommand = 9999;
    static constexpr int kReceiverPictureHeight = 110;

    // network: the network edited, not owned.
    CRadioReceiversDlg(QWidget* parent, CCommsManager* manager, CRadioReceiverNetwork* network,
                       const CUnitsFormatter* units);
    ~CRadioReceiversDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnConfigure();
    void OnRemoveReceiver();
    void RemoveReceiverAt(int index);
    void LayoutDialog();

    // The answers to the strip's messages.
    int CanChangeOrder(int from, int to) const;
    void OnOrderChanged(int from, int to);
    void OnRightMouseDown(const QPoint& screen, int index);

    CReceiverNetworkMimic* GetNetworkControl() const { return m_pNetwork; }
    int GetNextReceiverNumber() const { return m_nNextReceiver; }
    int GetRightClickedIndex() const { return m_nRightClicked; }
    bool IsBusy() const { return m_bBusy; }
    // The radio set-up wizard over the receivers detected; replaceable for
    // tests (its result).
    using WizardRunner = std::function<int(std::vector<CRadioReceiver>& receivers)>;
    void SetWizardRunner(WizardRunner runner) { m_wizard = std::move(runner); }

    // A receiver's frequency as the pictures show it.
    static CString FrequencyText(const CRadioReceiver& receiver, const CUnitsFormatter* units);

protected:
    // A click beside the chain deselects its pictures.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void AddReceiverMimic(const CRadioReceiver& receiver);
    void SetNetworkControlState(int count);

    CCommsManager* m_pManager;
    CRadioReceiverNetwork* m_pNetworkModel;
    const CUnitsFormatter* m_pUnits;
    CReceiverNetworkMimic* m_pNetwork = nullptr;
    int m_nNextReceiver = 1;
    bool m_bBusy = false;
    int m_nRightClicked = 0;
    std::unique_ptr<CFont> m_pBoldFont;
    std::unique_ptr<CFont> m_pNormalFont;
    WizardRunner m_wizard;
};

// The receiver network's command: with an empty network the detection
// first (what it finds goes into the network), then the receivers dialog
// when it found receivers; otherwise the receivers that answer now are
// merged into the network (a failed connection or read keeps the network,
// its online marks cleared) and put in order before the receivers dialog
// opens. The dialogs' last result.
int RunRadioReceiverNetworkDialogs(QWidget* parent, CCommsManager* manager, CRadioReceiverNetwork* network,
                                   const CUnitsFormatter* units);
