// The start-up screen's load-profile wizard: from a logger that has
// finished its run to the downloaded run with its set-up. It asks for the
// logger (a Bluetooth one when several are known), downloads its run into
// the document's current entry, lets the user choose the process set-up and
// a calibration offset file, and adjusts the oven start. Which pages a user
// sees follows the start-up screen rules.
#pragma once

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/wizard/ui/wizard.h"

#include <functional>
#include <vector>

class CCustomizeableFeatures;
class CGlobalOptions;
class CProcessFile;
class ICommsLink;
struct SLoadProfileWizardState;

inline constexpr UINT IDD_LOAD_PROFILE_WIZARD = 309;

class CLoadProfileWizard : public CWizard
{
    Q_OBJECT

public:
    // comms null: the application's link; options and features null: no
    // pages (the wizard needs them).
    CLoadProfileWizard(QWidget* parent, ICommsLink* comms, CGlobalOptions* options,
                       CCustomizeableFeatures* features, bool veradazActive);
    ~CLoadProfileWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnCommand(UINT id) override;
    // Cancel: only when the page agrees; after a download that holds data
    // the user is asked first.
    void OnCancelWizard();

    int GetDownloadedFlag() const { return m_bDownloaded; }
    void SetDownloadedFlag(int flag) { m_bDownloaded = flag; }
    const std::vector<SBluetoothDevice>& GetBluetoothLoggers() const { return m_bluetoothLoggers; }
    // The rules' view of this installation and these options.
    SLoadProfileWizardState GetState() const;

    // The document's run selection, kept between runs of the wizard and
    // given to the download page: the position to read next (-1 when no run
    // is left after a download), the number of runs and the run map.
    int m_nDownloadSetting1 = 0;
    int m_nDownloadSetting2 = 0;
    std::vector<int>* m_pDownloadList = nullptr;
    // The set-up chosen on the oven, product and recipe page, or the process
    // file chosen on the process-file page, applied to the document's current
    // run (the run downloaded).
    std::function<void(const CProcessFile&)> m_applySetUp;
    // "No process file" chosen on the process-file page: the current run
    // goes without the process file it had.
    std::function<void()> m_removeSetUp;

private:
    ICommsLink* m_pComms;
    CGlobalOptions* m_pOptions;
    CCustomizeableFeatures* m_pFeatures;
    bool m_bVeradazActive;
    int m_bDownloaded = 0;
    std::vector<SBluetoothDevice> m_bluetoothLoggers;
    CString m_strProcessFileName;
};
