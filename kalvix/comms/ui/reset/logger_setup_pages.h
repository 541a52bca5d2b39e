// Small wizard pages that prepare a logger before its channels and start are
// chosen: the logging-mode choice (the logger's first trigger option) and
// the channel count of a MemvekXL logger's transducer interface, one
// interface or two interface boards. Each writes its choice when it is left
// moving forward.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CLogger;
class CMethodList;
class ICommsLink;
class QAbstractButton;

inline constexpr UINT IDD_SELECT_LOGGING_MODE = 5272;
inline constexpr int IDC_LOGGING_MODE_OPTION_ON = 5535;
inline constexpr int IDC_LOGGING_MODE_OPTION_OFF = 5536;
inline constexpr int IDC_LOGGING_MODE_COUNT_TEXT = 2985;
inline constexpr UINT IDD_SELECT_TRANSDUCER_INTERFACE = 3020;
inline constexpr int IDC_TRANSDUCER_4 = 3015;
inline constexpr int IDC_TRANSDUCER_6 = 4653;
inline constexpr int IDC_TRANSDUCER_8 = 4654;
inline constexpr int IDC_TRANSDUCER_BOARDS = 4652;
inline constexpr UINT IDD_SELECT_INTERFACE_BOARDS = 3026;
inline constexpr int IDC_FIRST_BOARD_4 = 4655;
inline constexpr int IDC_FIRST_BOARD_6 = 4656;
inline constexpr int IDC_FIRST_BOARD_8 = 4657;
inline constexpr int IDC_SECOND_BOARD_4 = 4658;
inline constexpr int IDC_SECOND_BOARD_6 = 4659;
inline constexpr int IDC_SECOND_BOARD_8 = 4660;
inline constexpr UINT IDD_SELECT_STORED_RESET_METHOD = 290;
inline constexpr int IDC_METHOD_CURRENT_PARAMETERS = 1482;
inline constexpr int IDC_METHOD_STORED = 1486;
inline constexpr int IDC_METHOD_LIST = 1996;

// Cuts the logger's probe profile to `count` probes or extends it with
// enabled thermocouple channels of the transducer interface.
void SetTransducerProbeCount(CLogger& logger, int count);

// What the logging-mode and channel-count pages share: the logger of the
// link they were given, else of the application's.
class CLoggerSetupPage : public CWizardDlgBase
{
    Q_OBJECT

public:
    CLoggerSetupPage(UINT templateId, CWizard* wizard, int pictureId, ICommsLink* comms);

    UINT GetPictureId() override { return static_cast<UINT>(m_nPictureId); }
    int HideFinish() override { return 1; }

    int m_nPictureId;

protected:
    CLogger* Logger() const;
    QAbstractButton* AddRadio(int id, const QString& text);
    bool IsChecked(int id) const;
    void Check(int id);

private:
    ICommsLink* m_pComms;
};

class CProfileWizardSelectLoggingMode : public CLoggerSetupPage
{
    Q_OBJECT

public:
    // titleId 0: the page's own title.
    CProfileWizardSelectLoggingMode(CWizard* wizard, int pictureId, ICommsLink* comms = nullptr, UINT titleId = 0);

    CString GetPageTitle() override { return m_strTitle; }
    int GetNextChoice() override;
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    int* m_pTriggerOptionA = nullptr;

private:
    CString m_strCountFormat;
};

class CProfileWizardSelectTransducerInterface : public CLoggerSetupPage
{
    Q_OBJECT

public:
    explicit CProfileWizardSelectTransducerInterface(CWizard* wizard, int pictureId = 166, ICommsLink* comms = nullptr);

    CString GetPageTitle() override;
    int GetNextChoice() override;
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
};

class CProfileWizardSelectDIB : public CLoggerSetupPage
{
    Q_OBJECT

public:
    explicit CProfileWizardSelectDIB(CWizard* wizard, int pictureId = 166, ICommsLink* comms = nullptr);

    CString GetPageTitle() override;
    int GetNextChoice() override { return 0; }
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    int m_nTotal = 8;
    int m_nFirstBoard = 4;
    int m_nSecondBoard = 4;
};

// Whether the logger is programmed with its current parameters or with a
// stored reset method chosen from the method folder; a chosen method is
// copied into the logger's reset parameters when the page is left.
class CProfileWizardSelectStoredResetMethod : public CLoggerSetupPage
{
    Q_OBJECT

public:
    explicit CProfileWizardSelectStoredResetMethod(CWizard* wizard, ICommsLink* comms = nullptr);
    ~CProfileWizardSelectStoredResetMethod() override;

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int GetNextChoice() override;
    int OnHelp() override;
    // With a stored method wanted, one must be selected (else the page
    // says so and stays).
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void OnChoiceChanged();

    CMethodList* GetMethodList() const { return m_pList; }

private:
    CMethodList* m_pList = nullptr;
};
