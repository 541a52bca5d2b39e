// The reset-and-download wizard: the reset wizard's pages (connect,
// identify, battery and logging mode, probes, trigger, labels, program)
// followed by the run's set-up, the instructions and the download of the
// logger, in one guided pass for one logger or several. After IDOK the
// caller reads the logging mode, the multiple-logger flag, the chosen files
// and whether a run file was made.
#pragma once

#include "kalvix/wizard/ui/profile_wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

inline constexpr UINT IDD_RESET_AND_DOWNLOAD_INTRODUCTION = 5222;

// What decides the wizard's page order.
struct SResetAndDownloadSequenceState
{
    int wizardKind = 16;  // 15: opened by the document, with its introduction
    bool multipleLoggersOption = false;
    int bluetoothDevices = 0;
    bool offerProcessFile = false;
    bool correctionFactors = false;
};
// The successor lists in the order they are declared (the first declared
// page is the first shown); an empty list ends the wizard there.
std::vector<std::pair<int, std::vector<int>>> ResetAndDownloadSequence(const SResetAndDownloadSequenceState& state);

// The introduction the document's wizard opens with.
class CResetAndDownloadWizardIntroductionDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    CResetAndDownloadWizardIntroductionDlg(CWizard* wizard, UINT pictureId);

    CString GetPageTitle() override;
    UINT GetPictureId() override { return m_nPictureId; }
    int HideFinish() override { return 1; }
    int GetNextChoice() override { return 0; }

private:
    UINT m_nPictureId;
};

class CResetAndDownloadWizard : public CProfileWizard
{
    Q_OBJECT

public:
    CResetAndDownloadWizard(QWidget* parent, ICommsLink* comms = nullptr, CGlobalOptions* options = nullptr,
                            bool processSetupFeature = true, bool calibrationOffsetFeature = true);

    int CreatePages() override;
    int DefineSequence() override;

    SResetAndDownloadSequenceState GetResetAndDownloadState() const;

    int m_iWizardKind = 16;
    int m_bRunFileCreated = 0;
    int m_nCurrentLoggerIndex = 0;

protected:
    // A run already downloaded is lost only when the user agrees.
    bool ConfirmCancel() override;
};
