// The wizard page on which the user chooses how the connected logger starts
// its run: at once, by its start button, at a date and time, or when a probe
// rises above or falls below a level. It edits the first start condition of
// the logger object's reset parameters and offers only the starts the
// logger's type has.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/datetime.h"

#include <initializer_list>
#include <vector>

class CLogger;
class ICommsLink;
class QAbstractButton;

inline constexpr UINT IDD_SELECT_TRIGGER_MODE = 293;
// The page's controls.
inline constexpr int IDC_TRIGGER_MODE_IMMEDIATE = 1405;
inline constexpr int IDC_TRIGGER_MODE_MANUAL = 1409;
inline constexpr int IDC_TRIGGER_MODE_AT_TIME = 1411;
inline constexpr int IDC_TRIGGER_MODE_RISE = 1413;
inline constexpr int IDC_TRIGGER_MODE_FALL = 1415;
inline constexpr int IDC_TRIGGER_MODE_DATE = 1417;
inline constexpr int IDC_TRIGGER_MODE_TIME = 1429;
inline constexpr int IDC_TRIGGER_MODE_TIME_UNIT = 2970;
inline constexpr int IDC_TRIGGER_MODE_RISE_LEVEL = 1421;
inline constexpr int IDC_TRIGGER_MODE_FALL_LEVEL = 1425;
inline constexpr int IDC_TRIGGER_MODE_OPTION_TEXT = 1332;
inline constexpr int IDC_TRIGGER_MODE_OPTION_NOTE = 5348;
inline constexpr int IDC_TRIGGER_MODE_OPTION_ON = 5320;
inline constexpr int IDC_TRIGGER_MODE_OPTION_OFF = 5321;

class CProfileWizardSelectTriggerMode : public CWizardDlgBase
{
    Q_OBJECT

public:
    // comms: the link whose logger object is edited; null takes the
    // application's.
    CProfileWizardSelectTriggerMode(CWizard* wizard, int pictureId, ICommsLink* comms = nullptr);
    ~CProfileWizardSelectTriggerMode() override;

    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }
    CString GetPageTitle() override;
    int GetNextChoice() override;
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    int m_nPictureId;
    // The host wizard's kind: it decides the page that follows.
    int m_iWizardKind = 16;
    // Show the first-trigger-option pair to an Orbix2 logger.
    int m_bTriggerOptionGroup = 1;
    // Fields of the host wizard; any may be null.
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    int* m_pTriggerOptionA = nullptr;

    // What the last data exchange read.
    COleDateTime m_startDate;
    COleDateTime m_startDateTime;
    double m_fallLevel = 0;
    double m_riseLevel = 40;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLogger* Logger() const;
    QAbstractButton* Button(int id) const;
    bool IsChecked(int id) const;
    bool IsShown(int id) const;
    void Show(int id, bool shown);
    void Enable(int id, bool enabled);
    void Check(int id);
    void UncheckAll();
    void HideRow(int radioId);
    void CheckFirstUnless(std::initializer_list<int> anyOf, int fallback);
    void OnStartChosen(int radioId);
    void LoadPage();
    void AdaptToLoggerType(CLogger& logger);
    void StoreTrigger();
    COleDateTime StartDateTime() const;

    ICommsLink* m_pComms;
    CString m_strImmediateCaption;
    CString m_strManualCaption;
};
