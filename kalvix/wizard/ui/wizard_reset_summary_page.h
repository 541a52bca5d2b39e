// The page shown after a logger has been programmed for a run: what was
// programmed, and, in a run of several loggers, whether the wizard goes back
// to connect the next logger until the probes reach the required total.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QRect>

#include <memory>
#include <vector>

class CBulletPointList;
class CGXGrid;
class CRax21;
class CUnitsFormatter;
class ICommsLink;
struct SLoggerTriggerCondition;

inline constexpr UINT IDD_WIZARD_RESET_SUMMARY = 294;
// The cool-barrier warning group.
inline constexpr int kResetSummaryWarningIds[] = {5113, 5111, 5112, 5108, 5107, 5110};
// The installation's product family that shows the cool-barrier warning.
inline constexpr int kFurnaceProductFamily = 5;
inline constexpr int IDC_RESET_SUMMARY_PLACEHOLDER = 2020;
inline constexpr int IDC_RESET_SUMMARY_BULLETS = 1000;
inline constexpr int IDC_RESET_SUMMARY_GRID = 5217;
// The grid group's button that prints what the grid lists.
inline constexpr int IDC_RESET_SUMMARY_PRINT = 3562;
inline constexpr int kResetSummaryBullets = 4;
inline constexpr int kResetSummaryTemplateHeight = 380;
// The controls the summary moves: the grid group (5218, 5219, the grid
// 5217, 3562), the picture group (4790, 5220) and the warning group.
inline constexpr int kResetSummaryMovableIds[] = {5218, 5219, 5217, 3562, 4790, 5220,
                                                  5113, 5111, 5112, 5108, 5107, 5110};

class CWizardInformLoggerReset : public CWizardDlgBase
{
    Q_OBJECT

public:
    // The product family the page is on: the installation's, which every
    // wizard passes; a page made for a family of its own names it.
    static constexpr int kInstalledFamily = -1;
    CWizardInformLoggerReset(CWizard* wizard, ICommsLink* comms, int productFamily, int pictureId = -1);
    ~CWizardInformLoggerReset() override;

    int GetNextChoice() override;
    // The picture the last refresh chose for the wizard (the radio module, the
    // logger on its USB cable) stays when the frame then loads the page's
    // picture; else the page's own.
    UINT GetPictureId() override { return m_nWizardPicture ? m_nWizardPicture : GetCommsPagePicture(m_nPictureId); }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }
    int HideBack() override { return 1; }
    int OnPrepareLayout(BOOL forward) override;

    bool AreAllProbesAllocated() const;
    bool ShowsCoolBarrierWarning() const;
    // The grid group is shown by the survey's own summary only.
    virtual int ShowsGridGroup() { return 0; }
    // Stacks the list and the groups shown and shrinks the page below them.
    void RelayoutGroups();
    // The grid of the grid group (control 5217); the survey's summary fills it.
    CGXGrid* GetGrid() const { return m_pGrid; }
    bool IsFinishNow() const { return m_bFinishNow; }

    // The summary's texts.
    CString BuildHeaderText(int attributesFlag, int setCount) const;
    CString BuildIntervalText(long long intervalMs) const;
    CString BuildStartText(bool bluetooth) const;
    CString BuildTriggerText(const SLoggerTriggerCondition* condition) const;
    // Bullet i (0-3): its text and whether it is shown.
    CString GetBulletText(int index) const;
    bool IsBulletShown(int index) const;
    bool IsUsbTransport() const { return m_bUsb; }
    bool HasRadioModule() const { return m_bModule; }
    // The picture the page put into the wizard's picture control (0: none).
    UINT GetWizardPicture() const { return m_nWizardPicture; }

    int m_nWizardKind = 16;
    int m_nContinuation = 0;
    int m_nSamplingMode = 0;
    int m_nLastLoggerType = 0;
    bool m_bSubclassFlag = false;
    // Supplied by the owning wizard.
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    std::vector<int>* m_pProbesPerLogger = nullptr;
    int* m_pRequiredProbeTotal = nullptr;
    std::vector<int>* m_pLoggerTypes = nullptr;
    int* m_pAlternativeStartText = nullptr;
    // The wizard's radio module pointer (null: the wizard has none).
    CRax21** m_ppRax21 = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    virtual void CreateBulletList();

private:
    const CUnitsFormatter& Formatter() const;
    void SetBullet(int index, const CString& text, bool shown);
    // The first refresh records the twelve movable controls and the page
    // size; later ones put them back, so that every relayout starts from
    // the template.
    void RestoreTemplateLayout();

    bool IsMultipleRun() const { return m_pMultipleLoggers && *m_pMultipleLoggers; }

    ICommsLink* m_pComms;
    int m_nPictureId;
    bool m_bWarningEnabled = false;
    bool m_bFinishNow = false;
    bool m_bUsb = false;
    bool m_bModule = false;
    UINT m_nWizardPicture = 0;
    int m_nProductFamily = 0;
    std::vector<QRect> m_templateRects;
    QRect m_templatePage;
    CBulletPointList* m_pBullets = nullptr;
    CGXGrid* m_pGrid = nullptr;
};
