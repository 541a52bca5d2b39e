// Property sheets: a dialog with a tab per page, the pages stacked under the
// tabs, and OK, Cancel, Apply and Help buttons.
//
// A page is built on its first activation (OnInitDialog, which fills its
// controls with UpdateData(FALSE)); from then on it takes part in the sheet's
// life cycle:
//   - changing tabs: OnKillActive on the page being left (FALSE keeps it),
//     then OnSetActive on the new page (FALSE keeps the old one);
//   - OK: OnKillActive on the active page, then OnApply on every page built so
//     far, in page order (FALSE shows that page and keeps the sheet open),
//     then the sheet ends with IDOK;
//   - Apply: the same without ending, and the modified flags are cleared;
//   - Cancel / Escape: OnQueryCancel on the active page, then OnReset on every
//     built page, and the sheet ends with IDCANCEL.
// SetModified enables Apply.
//
// In wizard mode (SetWizardMode before the sheet is shown) there are no tabs
// and the buttons are Back, Next, Finish and Cancel:
//   - Next: OnWizardNext on the page (-1 stays, 0 goes to the next page, any
//     other value to the page with that template id), then OnKillActive on
//     it and OnSetActive on the new page; Back likewise with OnWizardBack;
//   - Finish: OnKillActive and OnWizardFinish on the page (either may refuse),
//     then the sheet ends with ID_WIZFINISH.
// The pages choose the buttons with SetWizardButtons in their OnSetActive.
//
// The sheet opens at least as large as its largest built page needs and
// grows as a page built later needs more, never beyond its screen's free
// area; only pages that need more than that room scroll inside the sheet, so
// its buttons always show.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/dialog.h"

#include <QWidget>

#include <vector>

class CString;
class CPropertySheet;
class QTabBar;
class QStackedWidget;
class QScrollArea;
class QPushButton;

inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr int PSBTN_HELP = 6;

inline constexpr DWORD PSWIZB_BACK = 0x00000001;
inline constexpr DWORD PSWIZB_NEXT = 0x00000002;
inline constexpr DWORD PSWIZB_FINISH = 0x00000004;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;

class CPropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit CPropertyPage(UINT templateId = 0, UINT captionId = 0);
    ~CPropertyPage() override;

    UINT GetTemplateId() const { return m_templateId; }
    CString GetCaption() const;
    void SetCaption(const CString& caption);

    // Page hooks. The defaults: OnSetActive builds the page if needed and
    // returns TRUE; OnKillActive = UpdateData(TRUE); OnApply calls OnOK and
    // returns TRUE; OnReset calls OnCancel; OnQueryCancel returns TRUE.
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    // Wizard hooks: -1 stays on the page, 0 moves one page on (back), any
    // other value moves to the page with that template id.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();

    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return m_modified; }
    bool IsBuilt() const { return m_built; }
    // Builds the page now if it has not been built (runs OnInitDialog once).
    void EnsureBuilt();

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    QWidget* AddControl(QWidget* control, int id);
    CPropertySheet* GetSheet() const { return m_sheet; }

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    friend class CPropertySheet;
    UINT m_templateId;
    UINT m_captionId;
    QString* m_caption;
    CPropertySheet* m_sheet = nullptr;
    bool m_built = false;
    bool m_modified = false;
};

class CPropertySheet : public CDialog
{
    Q_OBJECT

public:
    explicit CPropertySheet(const CString& caption, QWidget* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(UINT captionId, QWidget* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // The sheet does not own its pages (they are usually members of the
    // caller); it only shows them.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(const CString& title);

    BOOL PressButton(int button);
    void SetWizardMode();
    bool IsWizard() const { return m_wizard; }
    void SetWizardButtons(DWORD flags);
    DWORD GetWizardButtons() const { return m_wizardButtons; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Called by pages.
    void PageModified();

    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetApplyButton() const { return m_apply; }
    QPushButton* GetCancelButton() const { return m_cancelButton; }
    QPushButton* GetBackButton() const { return m_back; }
    QPushButton* GetNextButton() const { return m_next; }
    QPushButton* GetFinishButton() const { return m_finish; }
    QTabBar* GetTabBar() const { return m_tabs; }
    // The scrolled area round the pages, once they need more room than the
    // screen has; null while they fit.
    QScrollArea* GetPageScroller() const { return m_scroller; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Grows the sheet to what its built pages need, within the screen;
    // relayout first takes up pages built or changed since the last layout.
    void FitToPages(bool relayout);
    // What the pages may take of the room: the room less the tabs, the
    // buttons and the margins round them.
    QSize PageRoom(const QSize& room) const;
    void Build(UINT selectPage);
    bool ApplyAll();
    void ShowPage(int index);
    void OnTabClicked(int index);
    void WizardMove(bool forward);
    void WizardFinish();
    int IndexOfTemplate(LRESULT templateId) const;

    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    UINT m_startPage = 0;
    bool m_switching = false;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroller = nullptr;
    QWidget* m_buttonBox = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    bool m_wizard = false;
    DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
};
