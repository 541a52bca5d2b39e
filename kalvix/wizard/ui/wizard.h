// The frame of every wizard: a modal dialog that shows one page at a time.
//
// A concrete wizard creates its pages (CreatePages, AddPage) and declares
// which pages may follow each page (DefineSequence, SetNextPage...). The
// frame runs the navigation, sizes itself around the page shown, writes the
// caption, paints the optional header, sub-header, step-map and button-bar
// bands and asks the shown page, through its virtual queries, which buttons
// it wants and whether it may be left. DoModal returns IDOK, IDCANCEL or
// kWizardCloseResult (9999: ended through OnOK by a page whose finish result
// is kFinishResultCancel).
//
// Commands (Next 33181, Back 33182, IDOK Finish, IDCANCEL Cancel, 9999 OnOK,
// 57670 Help) reach OnCommand; PostCommand queues one so that it runs after
// the handler that posted it has returned, in posting order.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CBitmap;
class CBrush;
class CColoredButton;
class CFont;
class CMapCtrl;
class CSimpleTextControl;
class CStaticBitmap;
class CWizardDlgBase;
class QFrame;
class QKeyEvent;

inline constexpr UINT IDC_WIZARD_NEXT = 33181;
inline constexpr UINT IDC_WIZARD_BACK = 33182;
inline constexpr UINT IDC_WIZARD_HELP = 57670;
inline constexpr UINT IDC_WIZARD_CLOSE = 9999;
inline constexpr UINT IDC_WIZ_SEPARATOR = 33183;
inline constexpr UINT IDC_WIZ_BUTTON_LINE = 33184;
inline constexpr UINT IDC_WIZ_PICTURE = 33185;
inline constexpr UINT IDC_WIZ_PLACEHOLDER = 33186;
inline constexpr UINT IDS_WIZ_INCOMPLETE = 33187;
inline constexpr UINT IDS_WIZ_HEADER_FONT_HEIGHT = 33188;
inline constexpr UINT IDS_WIZ_SUBHEADER_FONT_HEIGHT = 33189;
inline constexpr UINT IDS_WIZ_BAR_FONT_HEIGHT = 33190;
inline constexpr UINT IDS_WIZ_BAR_HEIGHT = 33191;
inline constexpr UINT IDS_WIZ_MAP_HEIGHT = 33192;
inline constexpr UINT IDS_WIZ_SUBHEADER_HEIGHT = 33194;
inline constexpr UINT IDS_WIZ_BAR_BUTTON_WIDTH = 33195;
inline constexpr UINT IDS_WIZ_FONT_FACE = 33220;
inline constexpr UINT IDS_WIZ_MAP_FONT_HEIGHT = 33227;
inline constexpr UINT IDS_WIZ_CHARSET = 33234;
inline constexpr int kWizardCloseResult = 9999;
// A page's finish result that ends the wizard as cancelled.
inline constexpr int kFinishResultCancel = -1000;
// The picture id of a page that wants the wizard's default picture.
inline constexpr UINT kDefaultPictureId = 9999;

// One declared page and the pages that may follow it.
class CWizardNode
{
public:
    using Successors = std::vector<CWizardDlgBase*>;

    CWizardNode() = default;
    // successors null: a page declared as the last page.
    CWizardNode(CWizardDlgBase* page, std::unique_ptr<Successors> successors);
    CWizardNode(const CWizardNode& other);
    CWizardNode& operator=(const CWizardNode& other);
    virtual ~CWizardNode();

    BOOL IsEqual(const CWizardNode& other) const;

    CWizardDlgBase* m_pBackPage = nullptr;       // explicit Back target
    CWizardDlgBase* m_pPreviousPage = nullptr;   // where the wizard came from
    CWizardDlgBase* m_pPage = nullptr;
    std::unique_ptr<Successors> m_pSuccessors;
};

class CWizard : public CDialog
{
    Q_OBJECT

public:
    enum Button { HelpButton = 0, CancelButton, BackButton, NextButton, FinishButton, ButtonCount };

    CWizard(UINT templateId, QWidget* parent, int pageCapacity, int defaultPictureId);
    ~CWizard() override;

    // --- Declaration (a concrete wizard) ---
    virtual int CreatePages() = 0;
    virtual int DefineSequence() = 0;
    // 1, or 0 when the slot stays empty.
    int AddPage(CWizardDlgBase* page, UINT templateId, int occurrence = 1);
    // next -1: the page is the last page.
    void SetNextPage(int page, int next);
    void SetNextPages2(int page, int a, int b);
    void SetNextPages3(int page, int a, int b, int c);
    void SetNextPages4(int page, int a, int b, int c, int d);
    void SetNextPages5(int page, int a, int b, int c, int d, int e);
    void SetNextPages6(int page, int a, int b, int c, int d, int e, int f);
    void SetNextPages13(int page, int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l, int m);
    // The successors of a page by number (any count; 2 to 13 through the
    // forms above).
    void SetNextPageList(int page, const std::vector<int>& next);
    int AddNode(CWizardDlgBase* page, std::unique_ptr<CWizardNode::Successors> successors);
    int SetBackPage(int page, int backPage);
    void AddIdSubstitution(UINT pageId, UINT substituteId);
    void SubstituteHelpId(CWizardDlgBase* page, UINT pageId, int occurrence);

    // --- Settings ---
    void SetTitlePrefix(const CString& prefix) { m_strTitlePrefix = prefix; }
    CString GetTitlePrefix() const { return m_strTitlePrefix; }
    void SetDefaultPicture(int id) { m_nDefaultPicture = id; }
    // The tallest the window's client area may grow (0: no limit): pages
    // whose controls stand in a layout give up height down to their own
    // least size, their lists and grids scrolling instead.
    void SetMaximumClientHeight(int height) { m_nMaxClientHeight = height; }
    void SetShowSequenceNumber(int flag) { m_bShowSequenceNumber = flag == 1; }
    void SetHeaderFont(CFont* font);
    void SetSubHeaderFont(CFont* font);
    void SetMapFont(CFont* font);
    // Gives the window and all its descendants the control font (nothing
    // without one). A page added while a control font is set gets it.
    void ApplyFont(QWidget* window) const;
    void SetPageCapacity(int capacity);
    int GetPageCapacity() const { return static_cast<int>(m_pages.size()); }
    int GetPageCount() const { return m_nPageCount; }

    // --- Buttons ---
    void EnableHelp(BOOL on) { SetButtonEnabled(HelpButton, on); }
    void EnableCancel(BOOL on) { SetButtonEnabled(CancelButton, on); }
    void EnableBack(BOOL on) { SetButtonEnabled(BackButton, on); }
    void EnableNext(BOOL on) { SetButtonEnabled(NextButton, on); }
    void EnableFinish(BOOL on) { SetButtonEnabled(FinishButton, on); }
    void ShowHelp(BOOL on) { SetButtonShown(HelpButton, on); }
    void ShowCancel(BOOL on) { SetButtonShown(CancelButton, on); }
    void ShowBack(BOOL on) { SetButtonShown(BackButton, on); }
    void ShowNext(BOOL on) { SetButtonShown(NextButton, on); }
    void ShowFinish(BOOL on);
    void DisableButtons();
    void RestoreButtons();
    BOOL IsButtonShown(Button button) const { return m_nShow[button] == 5; }
    BOOL IsButtonEnabled(Button button) const { return m_bEnable[button]; }
    CColoredButton* GetButton(Button button) const { return m_buttons[button]; }

    // --- Queries ---
    CWizardDlgBase* GetCurrentPage() const;
    CWizardDlgBase* GetPage(int index) const;
    int GetPageNumber(const CWizardDlgBase* page) const;
    BOOL HasSuccessors(const CWizardDlgBase* page) const;
    BOOL HasPreviousPage(const CWizardDlgBase* page) const;
    BOOL HasNodes() const { return !m_nodes.empty(); }
    void GoFirst();
    void GoLast();
    void SetCurrentPage(CWizardDlgBase* page);
    void ClearNodes();
    CWizardDlgBase* GetShownPage() const { return m_pShownPage; }
    CWizardDlgBase* GetTargetPage() const { return m_pTargetPage; }
    CWizardNode* FindNode(const CWizardDlgBase* page) const;
    // The picture beside the pages (a page may put its own bitmap in).
    CStaticBitmap* GetPictureControl() const { return m_pPicture; }
    CString GetCaption() const { return m_strCaption; }
    // A page that knows its title better once shown writes the caption again.
    void SetCaption(const CString& caption);
    // The banner under the header (null when the wizard shows none).
    QWidget* GetBanner() const;
    // The layout's measures (client coordinates), for the bands' owners.
    int GetButtonRowTop() const { return m_nButtonRowTop; }
    int GetContentRight() const { return m_nContentRight; }

    // --- Commands ---
    // A concrete wizard that maps a command to a handler of its own (the
    // run wizards' Cancel) overrides this.
    virtual void OnCommand(UINT id);
    // Queues a command; it runs once control returns to the event loop.
    void PostCommand(UINT id);
    // Enter: presses the default button where it is shown and enabled. Next
    // is the default while it is shown and enabled, and stays the default
    // (doing nothing) while it is shown but disabled on a page that leads
    // on; Finish is the default elsewhere, where it is shown and enabled.
    void PressDefaultButton();
    // The button Enter presses: Next when shown and enabled, else Finish
    // when it is; null when neither.
    CColoredButton* GetDefaultButton() const;
    // Return or Enter without modifiers, outside a multi-line editor: the
    // default button is pressed and TRUE returned. Pages hand their keys
    // here too.
    BOOL HandleEnterKey(QKeyEvent* event);
    virtual void OnNext();
    virtual int OnBack();
    virtual void OnFinish();
    virtual void OnClose();
    virtual void OnHelp();
    // F1 (the help request of the window): the page's help; 1.
    virtual int OnHelpInfo();
    void OnOK() override;
    void OnCancel() override;
    // The sub-header band's text (a page's heading).
    void SetBannerText(const CString& text, int mode, const CString& second, COLORREF secondColour);

    // A font from the layout strings: face, height, weight, the character
    // set of string 33234.
    static CFont* CreateWizardFont(const CString& face, int height, int weight);
    // A decimal number from a string id, low 8 bits; 0 when the text is not
    // a number.
    static int ReadLayoutNumber(UINT stringId);

    // --- Public settings ---
    int m_bSizeToPage = 1;
    int m_nMaxClientHeight = 0;
    int m_bShowSequenceNumber = 0;
    CString m_strTitlePrefix;
    int m_nButtonMode = 0;   // 0 standard row, 1 Help/Cancel/Finish right, 2 Cancel only
    int m_nDefaultPicture = -1;
    int m_bFirstNext = 1;
    int m_bStarted = 0;
    CString m_strSavedCaption;
    int m_bGoingBack = 0;
    int m_bClosing = 0;
    CString m_strFinishText;
    std::vector<UINT> m_substitutions;
    int m_nLastSuccessorIndex = 0;

    int m_bShowHeader = 0;
    CFont* m_pHeaderFont = nullptr;
    int m_nHeaderHeight = 65;
    CSimpleTextControl* m_pHeader = nullptr;
    COLORREF m_clrHeader = 0xFFFFFF;
    UINT m_nHeaderFormat = 20;
    int m_nHeaderMargin = 8;
    CBitmap* m_pHeaderImage = nullptr;   // owned
    int m_nHeaderImageWidth = 110;
    CString m_strHeaderText;

    int m_bShowSubHeader = 0;
    CFont* m_pSubHeaderFont = nullptr;
    int m_nSubHeaderHeight = 35;
    CSimpleTextControl* m_pSubHeader = nullptr;
    COLORREF m_clrSubHeader = 0xFFFFFF;
    UINT m_nSubHeaderFormat = 21;
    int m_nSubHeaderMargin = 3;

    int m_bColouredMode = 0;
    COLORREF m_clrBackground;
    CBrush* m_pBackgroundBrush = nullptr;
    COLORREF m_clrButtonText = 0;
    COLORREF m_clrButtonFace;
    int m_nButtonFontWeight = 400;

    int m_bShowMap = 0;
    CMapCtrl* m_pMap = nullptr;
    int m_nMapHeight = 75;
    CFont* m_pMapFont = nullptr;

    int m_bButtonBar = 0;
    int m_nBarHeight = 60;
    CFont* m_pBarFont = nullptr;
    CBrush* m_pBarBrush = nullptr;
    int m_nBarButtonWidth = 150;

    int m_bFinishReplacesNext = 0;
    CFont* m_pControlFont = nullptr;
    int m_bNoSystemMenu = 0;
    int m_bKeepOldPage = 0;

protected:
    BOOL OnInitDialog() override;
    virtual void OnShowWindow(BOOL show);
    // Whether a Next step has a new page to show.
    BOOL GoNext();
    CWizardDlgBase* GoToSuccessor(int choice);
    CWizardDlgBase* FindBackPage();
    virtual void ShowPage(CWizardDlgBase* page);
    virtual void LayoutPage(CWizardDlgBase* page, BOOL sizeChanged);
    // The completeness walk of Finish and OnOK: TRUE when every page from the
    // current node on answers exactly 1; else the incomplete message was
    // offered.
    BOOL CheckPagesComplete();
    void StyleButton(CColoredButton* button);

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The wizard can be dragged by any free part of its body with the left
    // button alone.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

public slots:
    void accept() override;
    void reject() override;

private:
    bool m_bDragging = false;
    QPoint m_dragOffset;   // the press point's offset from the window's corner

    void SetButtonEnabled(Button button, BOOL on);
    void SetButtonShown(Button button, BOOL on);
    void ApplyButton(Button button);
    // After a page is shown: marks the default button and gives it the
    // focus unless a control of the page holds it.
    void SettleFocus();
    void EndWith(int result);

    CStaticBitmap* m_pPicture = nullptr;
    QFrame* m_pSeparator = nullptr;
    QWidget* m_pPlaceholder = nullptr;
    QFrame* m_pButtonLine = nullptr;
    CColoredButton* m_buttons[ButtonCount] = {};
    CRect m_rcPicture;
    CRect m_rcSeparator;
    CRect m_rcPlaceholder;

    int m_nPageCount = 0;
    std::vector<std::unique_ptr<CWizardNode>> m_nodes;
    CWizardNode* m_pCurrentNode = nullptr;
    CWizardDlgBase* m_pTargetPage = nullptr;
    CWizardDlgBase* m_pShownPage = nullptr;
    std::vector<CWizardDlgBase*> m_pages;
    BOOL m_savedEnable[ButtonCount] = {};
    int m_nShow[ButtonCount] = {5, 5, 5, 5, 5};
    BOOL m_bEnable[ButtonCount] = {TRUE, TRUE, TRUE, TRUE, TRUE};
    CString m_strCaption;
    int m_nButtonRowTop = 0;
    // Where the window's centre was placed before its pages gave it its size.
    QPoint m_placedCentre;
    QPoint m_placedAt;
    bool m_bPlacedCentre = false;
    int m_nContentRight = 0;
};
