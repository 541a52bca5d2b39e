// The base of every wizard page: a child dialog inside a CWizard. The frame
// learns what it needs through the virtual queries below; the page drives
// the frame back through the posting operations (queued commands) and the
// frame's button setters.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CToolTipCtrl;
class CWizard;

// Default size of a page made without a size of its own (its template size).
inline constexpr int kWizardPageWidth = 320;
inline constexpr int kWizardPageHeight = 200;

// The text of a string id of the wizards (empty when the id has none).
CString LoadWizardString(UINT id);
// The same text for a control's label.
QString LoadWizardText(UINT id);

// Fills "%1", "%2" ... with the arguments when the format uses them, else
// each "%s" or "%d" in turn ("%%" is one "%"); missing arguments leave their
// placeholders.
CString FillWizardFormat(const CString& format, const std::vector<CString>& args);

class CWizardDlgBase : public CDialog
{
    Q_OBJECT

public:
    CWizardDlgBase();
    CWizardDlgBase(UINT templateId, CWizard* wizard);
    ~CWizardDlgBase() override;

    virtual int GetNextChoice() { return m_nNextChoice; }
    virtual int GetFinishResult() { return 0; }
    virtual UINT GetPictureId() { return 9999; }
    virtual int IsPageComplete(BOOL /*isCurrent*/) { return m_bPageComplete; }
    virtual int CanGoBack() { return 1; }
    virtual int HasNoPicture() { return m_bNoPicture; }
    virtual CString GetPageTitle() { return m_strTitle; }
    virtual void OnActivatePage(BOOL /*activate*/, BOOL /*forward*/) {}
    virtual int HideFinish() { return 0; }
    virtual int HideCancel() { return 0; }
    virtual int HideBack() { return 0; }
    virtual int HideNext() { return 0; }
    virtual int HideHelp() { return 0; }
    virtual int OnPrepareLayout(BOOL /*forward*/) { return 0; }
    virtual int CanCancel() { return 1; }
    virtual int CanFinish() { return 1; }
    // Help and F1 on the page: its own topic, unless the page has help of
    // its own.
    virtual int OnHelp() { return ShowPageHelp(); }
    // Whether the page's Help has a topic to show; the frame greys its Help
    // button when not. A page whose OnHelp shows another topic says so here.
    virtual int HasHelpTopic() const;
    virtual int OnLeavePage(BOOL /*forward*/) { return 0; }
    virtual int OnEnterPage(BOOL /*forward*/) { return 0; }

    // The page's help topic (its help id) through the program's help; what
    // the help answered, 0 without it.
    int ShowPageHelp() const;

    int SetWizard(CWizard* wizard);
    CWizard* GetWizard() const { return m_pWizard; }

    void PostNext();
    void PostBack();
    void PostCancel();
    void PostFinish(int flag);
    void PostClose(int flag);

    void SetHeaderText(const CString& text, BOOL redraw);
    CString GetHeaderText() const { return m_strHeading; }

    void CreateToolTips();
    void AddToolTip(QWidget* control, const CString& text);
    void UpdateToolTipText(QWidget* control, const CString& text);
    void GetToolTipText(QWidget* control, CString& text) const;
    CToolTipCtrl* GetToolTips() const { return m_pToolTips.get(); }

    // Public settings.
    int m_nNextChoice = -1;
    int m_bPageComplete = 1;
    int m_bLastPage = 0;
    int m_bNoPicture = 0;
    UINT m_nHelpId = 0;
    UINT m_nPageId = 0;
    CString m_strTitle;
    int m_bShowSubHeader = 1;
    CString m_strHeading;
    int m_nHeadingMode = 0;
    CString m_strSecondHeading;
    COLORREF m_clrSecondHeading = 0xFFFFFF;
    int m_nStepIndex = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter inside a page presses the wizard's default button.
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    // A page's own accept and Escape are the wizard's Finish and Cancel.
    void accept() override;
    void reject() override;

private:
    void Post(UINT id);

    CWizard* m_pWizard = nullptr;
    std::unique_ptr<CToolTipCtrl> m_pToolTips;
};
