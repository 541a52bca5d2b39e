// The reset wizard: programs one logger, or several loggers for one run,
// page by page (connect, identify, battery, logging mode, probes, trigger,
// pass/fail, labels, program), then offers the process file and the
// calibration offsets the run is to be read with. The pages share the
// wizard's values below through pointers; after IDOK the caller takes the
// chosen files and the multiple-logger flag.
#pragma once

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/logger/logger_sensor_types.h"
#include "kalvix/wizard/ui/wizard.h"

#include <functional>
#include <utility>
#include <vector>

class CGlobalOptions;
class COvenPassFailParameters;
class CProcessFile;
class CRax21;
class ICommsLink;

inline constexpr UINT IDD_PROFILE_WIZARD = 309;

// What decides the reset wizard's page order.
struct SProfileWizardSequenceState
{
    bool multipleLoggersOption = false;
    int bluetoothDevices = 0;
    bool correctionFactors = false;
    bool offerProcessFile = false;
};
// The successor lists in the order they are declared (the first declared
// page is the first page shown); an empty list ends the wizard there.
std::vector<std::pair<int, std::vector<int>>> ProfileWizardSequence(const SProfileWizardSequenceState& state);

class CProfileWizard : public CWizard
{
    Q_OBJECT

public:
    // comms null: the application's link. The two feature flags are the
    // user's customisation: whether the process set-up and the calibration
    // offsets are offered at all.
    CProfileWizard(QWidget* parent, ICommsLink* comms = nullptr, CGlobalOptions* options = nullptr,
                   bool processSetupFeature = true, bool calibrationOffsetFeature = true);
    ~CProfileWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnCommand(UINT id) override;
    // Cancel ends the wizard only when the shown page agrees (and the
    // wizard's own confirmation, where it has one).
    void OnCancelWizard();
    // The battery page's leave event (1): the further loggers of a
    // multiple-logger run take the first logger's logging mode.
    int OnBatteryPageEvent(int event);

    SProfileWizardSequenceState GetSequenceState() const;

    CString m_strCalibrationOffsetFile;
    CString m_strProcessFile;
    CProcessFile* m_pProcessFile = nullptr;
    // The process-file pages that set up the run downloaded (not a path for
    // later): the file chosen applied to the document's current run, or
    // "no process file" taking the run's process file away.
    std::function<void(const CProcessFile&)> m_applySetUp;
    std::function<void()> m_removeSetUp;
    int m_nTriggerOptionA = 1;
    COvenPassFailParameters* m_pPassFailParameters = nullptr;
    int m_bMultipleLoggersOption = 0;
    int m_bMultipleLoggers = 0;
    int m_nRequiredProbes = 0;
    std::vector<CString> m_loggerNames;
    std::vector<int> m_loggerProbeCounts;
    std::vector<int> m_loggerTypes;
    std::vector<SLoggerSensorTypes> m_loggerSensorTypes;
    std::vector<CString> m_programmedLoggers;
    std::vector<SBluetoothDevice> m_bluetoothDevices;
    int m_nTelemetryMode = 0;
    int m_bContinueProbeNumbers = 1;
    int m_bHasThermocoupleInterfaces = 0;
    CRax21* m_pRadioModule = nullptr;
    int m_bApplyMainsRejection = 1;
    int m_bOfferProcessFile = 0;
    int m_bCorrectionFactors = 0;
    int m_bOfferLiveView = 1;

protected:
    CProfileWizard(QWidget* parent, ICommsLink* comms, CGlobalOptions* options, bool processSetupFeature,
                   bool calibrationOffsetFeature, int pageCapacity);
    void ReadOptionFlags();
    // The successor lists into the framework; false without options.
    bool DeclareSequence(const std::vector<std::pair<int, std::vector<int>>>& lists);
    virtual bool ConfirmCancel() { return true; }
    // The logger object afresh on the port set up; the Bluetooth devices
    // remembered, each offered; false without a link or options.
    bool PrepareLogger();
    // The pages both reset wizards share, with the values above.
    void AddConnectAndIdentifyPages(int picture);
    void AddBatteryPage(int kind);
    void AddTelemetryPage(int kind, int pageId);
    void AddProbePages();
    void AddTriggerPage(int kind);
    void AddProgramPage(int picture, int kind = 16, int offerLiveView = 0);
    void AddSummaryPage(int kind);
    void AddInterfacePages();
    void AddProbeCountPage();
    // The process page: the oven, product and recipe page when the options
    // ask for it (edit the set-up: not the run's), else the process file.
    struct SProcessPage
    {
        int kind = 16;
        int ovenKind = 0;  // the oven page's kind; 0: kind
        bool first = true;
        bool fileOutput = true;  // false: applied to the run
        bool filter = false;     // only files of the logger's oven types
        bool multipleLoggers = false;
        bool showBack = false;
        bool offerFinish = false;
        bool ovenProductMode = true;
        bool editFlag = false;
        bool processFileMode = true;
    };
    void AddProcessPage(const SProcessPage& settings);
    void AddBluetoothPage();

    ICommsLink* m_pComms;
    CGlobalOptions* m_pOptions;
    bool m_bProcessSetupFeature;
    bool m_bCalibrationOffsetFeature;
};
