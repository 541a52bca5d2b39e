// The run wizards' channel pages: which channels of the connected logger
// record and at which sample interval, with the longest recording time the
// choice leaves. The channel page serves the loggers with a channel button
// grid; the Ambrel page the loggers that record every channel.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CBitmap;
class CDigitalLedStatic;
class CLogger;
class CProbeButtonBank;
class CRax21;
class ICommsLink;
class QLabel;
class QLineEdit;
struct SLoggerSensorTypes;
struct SProbePageIntervalInput;

inline constexpr UINT IDD_PROBE_SELECTION = 291;
inline constexpr UINT IDD_PROBE_SELECTION_AMBREL = 3019;
// The channel page's controls.
inline constexpr int IDC_PROBE_PAGE_INTERVAL = 1318;
inline constexpr int IDC_PROBE_PAGE_SPIN = 1407;
inline constexpr int IDC_PROBE_PAGE_UNIT = 1381;
inline constexpr int IDC_PROBE_PAGE_BUTTONS = 1453;
inline constexpr int IDC_PROBE_PAGE_DURATION_TEXT = 1383;
inline constexpr int IDC_PROBE_PAGE_DURATION = 2982;
inline constexpr int IDC_PROBE_PAGE_DURATION_UNIT = 2983;
inline constexpr int IDC_PROBE_PAGE_LOGGERS_TEXT = 5222;
inline constexpr int IDC_PROBE_PAGE_LOGGERS_LABEL = 5223;

class CProfileWizardProbeSelection : public CWizardDlgBase
{
    Q_OBJECT

public:
    // comms: the link whose logger object is edited; null takes the
    // application's.
    CProfileWizardProbeSelection(CWizard* wizard, int pictureId, UINT templateId = IDD_PROBE_SELECTION,
                                 ICommsLink* comms = nullptr);
    ~CProfileWizardProbeSelection() override;

    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }
    CString GetPageTitle() override;
    int OnHelp() override;
    int OnPrepareLayout(BOOL forward) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // A spin step of the interval (delta +1 or -1).
    void StepInterval(int delta);
    long long GetInterval() const { return m_interval; }
    CProbeButtonBank* GetProbeButtons() const { return m_pProbeButtons; }

    int m_nPictureId;
    // Fields of the host wizard; any may be null.
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    std::vector<int>* m_pLoggerProbeCounts = nullptr;
    int* m_pContinueProbeNumbers = nullptr;
    std::vector<SLoggerSensorTypes>* m_pSensorTypes = nullptr;
    CRax21** m_ppRadioModule = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLogger* Logger() const;
    SProbePageIntervalInput IntervalInput() const;
    void OnIntervalTyped();
    void OnIntervalLeft();
    void OnChannelsChanged();
    bool ReadInterval(long long& interval) const;
    void WriteInterval();
    void ClampAndShow();
    void BuildButtons(int firstProbe);
    void StoreChoice();

    ICommsLink* m_pComms;
    QLineEdit* m_pIntervalEdit = nullptr;
    CDigitalLedStatic* m_pDuration = nullptr;
    CProbeButtonBank* m_pProbeButtons = nullptr;
    int m_nLoggerType = -1;
    int m_nLoggerState = -1;   // the battery pack the logger reported
    int m_nLoggingMode = 0;
    int m_nProbes = 0;
    int m_nButtons = 0;
    // Type 22 and the TV loggers show the pictures of their probes' types
    // above their buttons, the TV loggers the large ones.
    int m_bTwoRowButtons = 0;
    std::vector<QLabel*> m_probeTypeCells;
    int m_bReactToEdit = 1;
    long long m_interval = 2000;
    long long m_firstLoggerInterval = 0;
    long long m_vtl11RadioMinimum = 3000;
    long long m_orbix2Minimum = 500;
};

inline constexpr int IDC_AMBREL_PAGE_BOARDS = 1792;
inline constexpr int IDC_AMBREL_PAGE_BOARDS_PICTURE = 5315;
inline constexpr int IDC_AMBREL_PAGE_BOARDS_TEXT = 5316;
inline constexpr int IDC_AMBREL_PAGE_DURATION_LABEL = 5226;

// The interval page of the loggers that record every channel: the Ambrel
// line (types 11, 18 and 24) and the Orbix2 (type 19), which may record
// through interface boards.
class CProfileWizardProbeSelectionAmbrel : public CWizardDlgBase
{
    Q_OBJECT

public:
    CProfileWizardProbeSelectionAmbrel(CWizard* wizard, int pictureId, ICommsLink* comms = nullptr);
    ~CProfileWizardProbeSelectionAmbrel() override;

    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }
    CString GetPageTitle() override;
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void StepInterval(int delta);
    long long GetInterval() const { return m_interval; }

    int m_nPictureId;
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    std::vector<int>* m_pLoggerProbeCounts = nullptr;
    std::vector<SLoggerSensorTypes>* m_pSensorTypes = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLogger* Logger() const;
    bool ReadInterval(long long& interval) const;
    void WriteInterval();
    void RoundInterval();
    void ShowDuration();
    // The channels a logger records: the probes, or for the Orbix2 8, or 16
    // through its interface boards.
    int RecordedChannels() const;
    void NoteOrbix2Channels();
    void OnIntervalTyped();
    void OnIntervalLeft();
    void LoadPage();
    void StoreChoice();

    ICommsLink* m_pComms;
    QLineEdit* m_pIntervalEdit = nullptr;
    CDigitalLedStatic* m_pDuration = nullptr;
    int m_nLoggerType = -1;
    int m_nLoggingMode = 0;
    int m_nChannels = 5;
    int m_bReactToEdit = 1;
    long long m_interval = 2000;
    long long m_minInterval = 500;
    long long m_maxInterval = 3000000;
    long long m_orbix2Minimum = 500;
    std::unique_ptr<CBitmap> m_pBoardsPicture;   // beside the interface-board choice
};
