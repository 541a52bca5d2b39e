// The page that asks the user to connect the logger for downloading (in a
// run of several loggers: the next logger) and tells which probes of the run
// it carries. It talks to no logger.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class ICommsLink;
class CNumberedStaticText;
class QLabel;

inline constexpr UINT IDD_WIZARD_INFORM_DOWNLOAD = 296;
inline constexpr int IDC_DOWNLOAD_LOGGER_TEXT = 5216;
inline constexpr int IDC_DOWNLOAD_BULLET = 2019;
inline constexpr int IDC_DOWNLOAD_CABLE_TEXT = 5592;
inline constexpr int IDC_DOWNLOAD_EXTRA1 = 3628;
inline constexpr int IDC_DOWNLOAD_EXTRA2 = 3521;
// The heading and logger line of a run of several loggers.
inline constexpr UINT IDS_DOWNLOAD_LOGGER_HEADING = 1502;
inline constexpr UINT IDS_DOWNLOAD_LOGGER_PROBES = 1504;
// The page's connection step and its two notes.
inline constexpr UINT IDS_DOWNLOAD_CONNECT_STEP = 41651;
inline constexpr UINT IDS_DOWNLOAD_COOL_NOTE = 41652;
inline constexpr UINT IDS_DOWNLOAD_NEXT_NOTE = 41653;

class CWizardInformDownloadLogger : public CWizardDlgBase
{
    Q_OBJECT

public:
    CWizardInformDownloadLogger(CWizard* wizard, ICommsLink* comms, int pictureId = -1);

    int GetNextChoice() override { return 0; }
    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }

    CString GetLoggerText() const { return m_strLoggerText; }
    int GetFirstProbe() const { return m_nFirstProbe; }
    int GetLastProbe() const { return m_nLastProbe; }

    // Supplied by a wizard that downloads several loggers of one run.
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    int* m_pCurrentLogger = nullptr;
    std::vector<int>* m_pProbesPerLogger = nullptr;
    bool m_bBluetooth = false;
    bool m_bShowExtra = true;

protected:
    BOOL OnInitDialog() override;

private:
    ICommsLink* m_pComms;
    int m_nPictureId;
    CNumberedStaticText* m_pLoggerText = nullptr;
    CString m_strLoggerText;
    int m_nFirstProbe = 0;
    int m_nLastProbe = 0;
};
