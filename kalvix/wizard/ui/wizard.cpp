/*
 * Runs a multi-page dialog: pages sit in numbered slots, nodes name each page's possible
 * successors, and a current node moves through that graph. On first show it calls CreatePages,
 * DefineSequence and OnNext, in that order. OnNext and OnBack pick the target page, ShowPage swaps
 * it in, and LayoutPage recomputes the buttons, bands, picture and window size for it. Button
 * states live in m_nShow and m_bEnable and reach the widgets through ApplyButton. Clicks, Enter
 * and the dialog's accept and reject go through the virtual OnCommand, so a derived wizard can
 * intercept them.
 */
#include "kalvix/wizard/ui/wizard.h"

#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/map_ctrl.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QPainter>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>

#include <cstdlib>

namespace {

// The wizard's own template: where the picture, the separator beside it and
// the page placeholder sit, and the size of a button.
constexpr int kWizardMargin = 7;
// These rectangles only place the controls at construction. OnInitDialog reads them back from the
// widgets, and LayoutPage takes its margins and separator width from there.
const CRect kTemplatePicture(kWizardMargin, kWizardMargin, kWizardMargin + 164, kWizardMargin + 300);
const CRect kTemplateSeparator(178, kWizardMargin, 180, kWizardMargin + 300);
const CRect kTemplatePlaceholder(186, kWizardMargin, 186 + kWizardPageWidth, kWizardMargin + kWizardPageHeight);
constexpr int kTemplateButtonWidth = 75;
constexpr int kTemplateButtonHeight = 23;

// A number outside low to high, including the 0 that ReadLayoutNumber gives for text without
// digits, is replaced by the fallback. For the sub-header height, 5 becomes 35 while 40 is kept.
int LayoutNumberInRange(UINT id, int low, int high, int fallback)
{
    const int value = CWizard::ReadLayoutNumber(id);
    return value >= low && value <= high ? value : fallback;
}


// A font setting takes the new font and deletes the one it replaces.
void ReplaceWizardFont(CFont*& slot, CFont* font)
{
    // Setting the font already in the slot must not delete it, hence the comparison. The slot owns
    // its font from here on.
    if (font != slot)
        delete slot;
    slot = font;
}

// A text band (header or sub-header): hidden until a page is shown.
CSimpleTextControl* CreateWizardBand(CWizard* wizard, int id, COLORREF colour, int margin, UINT format, CFont* font)
{
    auto* band = new CSimpleTextControl(wizard);
    kalvix::ui::SetControlId(band, id);
    band->hide();
    band->SetBackgroundColour(colour);
    band->m_nSideMargin = margin;
    band->m_nTopMargin = 0;
    band->m_nBottomMargin = 0;
    band->m_nFormat = format;
    band->SetFont(font);
    return band;
}

} // namespace

// --- CWizardNode ---

CWizardNode::CWizardNode(CWizardDlgBase* page, std::unique_ptr<Successors> successors)
    : m_pPage(page), m_pSuccessors(std::move(successors))
{
}

CWizardNode::CWizardNode(const CWizardNode& other)
{
    *this = other;
}

CWizardNode& CWizardNode::operator=(const CWizardNode& other)
{
    if (this == &other)
        return *this;
    m_pBackPage = other.m_pBackPage;
    m_pPreviousPage = other.m_pPreviousPage;
    m_pPage = other.m_pPage;
    // The successor list is copied, so the two nodes can change theirs independently; the page
    // pointers inside still refer to the same pages.
    m_pSuccessors = other.m_pSuccessors ? std::make_unique<Successors>(*other.m_pSuccessors) : nullptr;
    return *this;
}

CWizardNode::~CWizardNode() = default;

BOOL CWizardNode::IsEqual(const CWizardNode& other) const
{
    return m_pBackPage == other.m_pBackPage && m_pPreviousPage == other.m_pPreviousPage &&
           m_pPage == other.m_pPage && m_pSuccessors.get() == other.m_pSuccessors.get();
}

// --- CWizard ---

CWizard::CWizard(UINT templateId, QWidget* parent, int pageCapacity, int defaultPictureId)
    : CDialog(templateId, parent), m_nDefaultPicture(defaultPictureId),
      m_clrBackground(GetSysColor(COLOR_BTNFACE)), m_clrButtonFace(GetSysColor(COLOR_BTNFACE))
{
    m_nSubHeaderHeight = LayoutNumberInRange(IDS_WIZ_SUBHEADER_HEIGHT, 10, 80, 35);
    m_nMapHeight = LayoutNumberInRange(IDS_WIZ_MAP_HEIGHT, 50, 100, 75);
    m_nBarHeight = LayoutNumberInRange(IDS_WIZ_BAR_HEIGHT, 40, 90, 60);
    m_nBarButtonWidth = LayoutNumberInRange(IDS_WIZ_BAR_BUTTON_WIDTH, 40, 200, 150);
    // The number of slots is fixed here; AddPage refuses pages beyond it rather than growing the
    // array.
    m_pages.assign(pageCapacity > 0 ? pageCapacity : 0, nullptr);

    m_pPicture = new CStaticBitmap(this);
    AddControl(m_pPicture, IDC_WIZ_PICTURE);
    m_pPicture->setGeometry(kalvix::ui::ToQRect(kTemplatePicture));
    m_pSeparator = new QFrame(this);
    m_pSeparator->setFrameShape(QFrame::VLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    AddControl(m_pSeparator, IDC_WIZ_SEPARATOR);
    m_pSeparator->setGeometry(kalvix::ui::ToQRect(kTemplateSeparator));
    m_pPlaceholder = new QWidget(this);
    AddControl(m_pPlaceholder, IDC_WIZ_PLACEHOLDER);
    m_pPlaceholder->setGeometry(kalvix::ui::ToQRect(kTemplatePlaceholder));
    m_pButtonLine = new QFrame(this);
    m_pButtonLine->setFrameShape(QFrame::HLine);
    m_pButtonLine->setFrameShadow(QFrame::Sunken);
    AddControl(m_pButtonLine, IDC_WIZ_BUTTON_LINE);

    static constexpr struct {
        UINT id;
        const char* text;
    } kButtons[ButtonCount] = {{IDC_WIZARD_HELP, "Help"}, {IDCANCEL, "Cancel"}, {IDC_WIZARD_BACK, "< Back"},
                               {IDC_WIZARD_NEXT, "Next >"}, {IDOK, "Finish"}};
    // m_buttons is indexed by the Button enumeration, so the order of the table above has to match
    // it.
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new CColoredButton(this);
        button->setText(QString::fromLatin1(kButtons[i].text));
        // Qt's auto-default is off because the wizard decides itself which button Enter presses,
        // in SettleFocus and HandleEnterKey.
        button->setAutoDefault(false);
        button->resize(kTemplateButtonWidth, kTemplateButtonHeight);
        AddControl(button, static_cast<int>(kButtons[i].id));
        const UINT id = kButtons[i].id;
        // The id is captured by value, as the lambda outlives this loop pass. Calling the virtual
        // OnCommand lets a derived wizard see the click first.
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
        m_buttons[i] = button;
    }
}

CWizard::~CWizard()
{
    // Nodes hold plain page pointers, so they go before the pages; from then on GetCurrentPage
    // returns null to a page that asks while being deleted.
    m_nodes.clear();
    m_pCurrentNode = nullptr;
    // Pages are deleted while the frame is still whole: a page leaving may
    // still ask its wizard.
    for (CWizardDlgBase*& page : m_pages) {
        // The wizard is also the page's Qt parent. Deleting a child removes it from its parent, so
        // the base destructor does not delete it again.
        delete page;
        page = nullptr;
    }
    // Fonts and brushes go after the pages. The wizard owns them, including fonts handed in
    // through the setters, and deleting a null pointer does nothing.
    delete m_pHeaderImage;
    delete m_pHeaderFont;
    delete m_pSubHeaderFont;
    delete m_pMapFont;
    delete m_pBackgroundBrush;
    delete m_pBarFont;
    delete m_pBarBrush;
    delete m_pControlFont;
}

// --- Declaration ---

int CWizard::AddPage(CWizardDlgBase* page, UINT templateId, int occurrence)
{
    const int index = m_nPageCount;
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return 0;
    if (!m_pages[index])
        m_pages[index] = page;
    CWizardDlgBase* stored = m_pages[index];
    if (!stored)
        return 0;
    stored->m_nPageId = templateId;
    // The page is made as a hidden child of the frame; its size now is its
    // template size (a dialog template would give the same at creation).
    stored->setParent(this, Qt::Widget);
    stored->hide();
    // The page is initialised before the font is applied, since ApplyFont reaches only the child
    // widgets that exist at that moment.
    stored->EnsureInitialised();
    ApplyFont(stored);
    ++m_nPageCount;
    SubstituteHelpId(stored, templateId, occurrence);
    return 1;
}

void CWizard::SetNextPage(int page, int next)
{
    // A next page of -1 declares an end page: its node has no successor list at all, so
    // HasSuccessors is false and GoToSuccessor closes the wizard instead of moving on.
    if (next == -1) {
        if (page >= 1 && page <= static_cast<int>(m_pages.size()))
            AddNode(m_pages[page - 1], nullptr);
        return;
    }
    SetNextPageList(page, {next});
}

void CWizard::SetNextPages2(int page, int a, int b)
{
    SetNextPageList(page, {a, b});
}

void CWizard::SetNextPages3(int page, int a, int b, int c)
{
    SetNextPageList(page, {a, b, c});
}

void CWizard::SetNextPages4(int page, int a, int b, int c, int d)
{
    SetNextPageList(page, {a, b, c, d});
}

void CWizard::SetNextPages5(int page, int a, int b, int c, int d, int e)
{
    SetNextPageList(page, {a, b, c, d, e});
}

void CWizard::SetNextPages6(int page, int a, int b, int c, int d, int e, int f)
{
    SetNextPageList(page, {a, b, c, d, e, f});
}


void CWizard::SetNextPages13(int page, int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l, int m)
{
    SetNextPageList(page, {a, b, c, d, e, f, g, h, i, j, k, l, m});
}

// Turns page numbers, which count from 1, into page pointers, so the pages must have been added
// first. For page 10 with the list 11, 5, 9 the node belongs to slot 9 and its successors are
// slots 10, 4 and 8.
void CWizard::SetNextPageList(int page, const std::vector<int>& next)
{
    auto successors = std::make_unique<CWizardNode::Successors>();
    for (int number : next) {
        // A -1 ends the list early, which lets the fixed-size overloads carry fewer pages than
        // they have arguments.
        if (number == -1)
            break;
        // A number without a page leaves a null entry, so later entries keep their index.
        // GoToSuccessor finds no node for the null entry and does not move.
        successors->push_back(GetPage(number - 1));
    }
    AddNode(GetPage(page - 1), std::move(successors));
}

int CWizard::AddNode(CWizardDlgBase* page, std::unique_ptr<CWizardNode::Successors> successors)
{
    if (!page)
        return 0;
    page->SetWizard(this);
    // An end page declared twice keeps one node, because both successor lists are null.
    for (const auto& node : m_nodes)
        if (node->m_pPage == page && node->m_pSuccessors.get() == successors.get())
            return 1;
    // Nodes are held by pointer, so m_pCurrentNode stays valid when the vector grows. The first
    // node stored is the start page.
    m_nodes.push_back(std::make_unique<CWizardNode>(page, std::move(successors)));
    return 1;
}

// Fixes where Back leads from a page, whichever way the user came. Both pages need a node already,
// so this has to follow the SetNextPage calls; otherwise it returns 0 and changes nothing.
int CWizard::SetBackPage(int page, int backPage)
{
    CWizardDlgBase* first = GetPage(page - 1);
    CWizardDlgBase* back = GetPage(backPage - 1);
    if (!first || !back)
        return 0;
    CWizardNode* node = FindNode(first);
    if (!node || !FindNode(back))
        return 0;
    node->m_pBackPage = back;
    return 1;
}

// The pairs lie flat in one vector, page id then substitute. AddPage looks them up as it runs, so
// they have to be registered before the page is added.
void CWizard::AddIdSubstitution(UINT pageId, UINT substituteId)
{
    m_substitutions.push_back(pageId);
    m_substitutions.push_back(substituteId);
}

void CWizard::SubstituteHelpId(CWizardDlgBase* page, UINT pageId, int occurrence)
{
    if (!page)
        return;
    int seen = 0;
    for (std::size_t i = 0; i + 1 < m_substitutions.size(); i += 2) {
        if (m_substitutions[i] != pageId)
            continue;
        // When a template id is registered several times, occurrence picks the pair: with
        // substitutes 11 and 12 for the same id, occurrence 2 gives 12. A substitute of 0 still
        // counts as an occurrence but leaves the help id alone.
        if (++seen == occurrence) {
            if (m_substitutions[i + 1] != 0)
                page->m_nHelpId = m_substitutions[i + 1];
            return;
        }
    }
}

void CWizard::SetHeaderFont(CFont* font)
{
    ReplaceWizardFont(m_pHeaderFont, font);
}

void CWizard::SetSubHeaderFont(CFont* font)
{
    ReplaceWizardFont(m_pSubHeaderFont, font);
}

void CWizard::SetMapFont(CFont* font)
{
    ReplaceWizardFont(m_pMapFont, font);
    // The map holds a plain pointer to the font that was just replaced and deleted, so it must be
    // given the new one at once.
    if (m_pMap)
        m_pMap->m_pLabelFont = m_pMapFont;
}

void CWizard::ApplyFont(QWidget* window) const
{
    if (!window || !m_pControlFont)
        return;
    const QFont font = m_pControlFont->ToQFont();
    window->setFont(font);
    // findChildren goes through all levels, so nested controls get the font too, even those that
    // had one of their own.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->setFont(font);
}

// Belongs before the first AddPage: the slots are emptied without deleting what they held, and the
// page count is not reset. Id substitutions are forgotten as well, so they are registered
// afterwards.
void CWizard::SetPageCapacity(int capacity)
{
    m_pages.assign(capacity > 0 ? capacity : 0, nullptr);
    m_substitutions.clear();
}

// --- Buttons ---

void CWizard::SetButtonEnabled(Button button, BOOL on)
{
    m_bEnable[button] = on ? TRUE : FALSE;
    ApplyButton(button);
}

void CWizard::SetButtonShown(Button button, BOOL on)
{
    // 5 stands for shown and 0 for hidden; the other methods test for exactly 5.
    m_nShow[button] = on ? 5 : 0;
    ApplyButton(button);
}

void CWizard::ApplyButton(Button button)
{
    m_buttons[button]->setEnabled(m_bEnable[button]);
    m_buttons[button]->setVisible(m_nShow[button] == 5);
}

void CWizard::ShowFinish(BOOL on)
{
    m_nShow[FinishButton] = on ? 5 : 0;
    m_bEnable[FinishButton] = on ? TRUE : FALSE;
    ApplyButton(FinishButton);
}

// Records the present states so that RestoreButtons can bring them back; Help stays usable. The
// two calls form a pair: a second DisableButtons before the restore would record the disabled
// states. LayoutPage sets fresh states, so the pair should not span a page change.
void CWizard::DisableButtons()
{
    for (Button b : {CancelButton, BackButton, NextButton, FinishButton}) {
        m_savedEnable[b] = m_bEnable[b];
        SetButtonEnabled(b, FALSE);
    }
}

void CWizard::RestoreButtons()
{
    for (Button b : {CancelButton, BackButton, NextButton, FinishButton})
        SetButtonEnabled(b, m_savedEnable[b]);
}

// --- Queries ---

CWizardDlgBase* CWizard::GetCurrentPage() const
{
    // This is the page of the current node. During a move it can differ from m_pShownPage, the
    // page on screen, and from m_pTargetPage, the page being moved to.
    return m_pCurrentNode && !m_nodes.empty() ? m_pCurrentNode->m_pPage : nullptr;
}

CWizardDlgBase* CWizard::GetPage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[index] : nullptr;
}

// Counts from 1, like the numbers given to SetNextPage; a null or unknown page gives -1.
int CWizard::GetPageNumber(const CWizardDlgBase* page) const
{
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (page && m_pages[i] == page)
            return static_cast<int>(i) + 1;
    return -1;
}

// Returns the first node declared for the page. No node holds a null page, so a null argument
// finds nothing.
CWizardNode* CWizard::FindNode(const CWizardDlgBase* page) const
{
    for (const auto& node : m_nodes)
        if (node->m_pPage == page)
            return node.get();
    return nullptr;
}

BOOL CWizard::HasSuccessors(const CWizardDlgBase* page) const
{
    const CWizardNode* node = FindNode(page);
    return node && node->m_pSuccessors && !node->m_pSuccessors->empty();
}

BOOL CWizard::HasPreviousPage(const CWizardDlgBase* page) const
{
    const CWizardNode* node = FindNode(page);
    // Back is possible with either a recorded previous page or a fixed back page; the start page
    // usually has neither.
    return node && (node->m_pPreviousPage || node->m_pBackPage);
}

void CWizard::GoFirst()
{
    m_pCurrentNode = m_nodes.empty() ? nullptr : m_nodes.front().get();
}

void CWizard::GoLast()
{
    m_pCurrentNode = m_nodes.empty() ? nullptr : m_nodes.back().get();
}

// Moves only the current node; nothing is shown or laid out. A page without a node clears it.
void CWizard::SetCurrentPage(CWizardDlgBase* page)
{
    m_pCurrentNode = page ? FindNode(page) : nullptr;
}

void CWizard::ClearNodes()
{
    m_nodes.clear();
    m_pCurrentNode = nullptr;
}

// --- Start-up ---

int CWizard::ReadLayoutNumber(UINT stringId)
{
    // Only the low eight bits are kept, so layout numbers have to stay below 256: 200 is returned
    // as it is, 300 comes back as 44. Text that does not start with a number gives 0.
    const std::string text = LoadStringText(stringId);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)) & 0xFF;
}

// The caller owns the returned font.
CFont* CWizard::CreateWizardFont(const CString& face, int height, int weight)
{
    auto* font = new CFont;
    font->CreateFont(height, 0, 0, 0, weight, 0, 0, 0, static_cast<BYTE>(ReadLayoutNumber(IDS_WIZ_CHARSET)),
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
    return font;
}

BOOL CWizard::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without the system menu the caption keeps only its title (its Close
    // box goes with the menu, as on Windows).
    if (m_bNoSystemMenu)
        setWindowFlags((windowFlags() & ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)) |
                       Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Client coordinates are the widgets' own: no frame to take off.
    m_rcPicture = kalvix::ui::ToCRect(m_pPicture->geometry());
    m_rcSeparator = kalvix::ui::ToCRect(m_pSeparator->geometry());
    m_rcPlaceholder = kalvix::ui::ToCRect(m_pPlaceholder->geometry());
    // The placeholder is never shown again; only its rectangle, saved above, is used for wizards
    // that keep a fixed page area.
    m_pPlaceholder->hide();
    const CString face = LoadWizardString(IDS_WIZ_FONT_FACE);

    if (m_bShowHeader) {
        // White counts as "no colour chosen" and is replaced by a light grey. The sub-header below
        // does the same only when there is no header above it.
        if (m_clrHeader == 0xFFFFFF)
            m_clrHeader = RGB(228, 228, 228);
        if (!m_pHeaderFont) {
            const int height = ReadLayoutNumber(IDS_WIZ_HEADER_FONT_HEIGHT);
            // Heights over 80 fall back to 48; a font set earlier through SetHeaderFont is kept
            // and no other is made.
            m_pHeaderFont = CreateWizardFont(face, height > 80 ? 48 : height, 900);
        }
        m_pHeader = CreateWizardBand(this, 1111, m_clrHeader, m_nHeaderMargin, m_nHeaderFormat, m_pHeaderFont);
    }
    if (m_bShowSubHeader) {
        if (m_clrSubHeader == 0xFFFFFF && !m_bShowHeader)
            m_clrSubHeader = RGB(228, 228, 228);
        if (!m_pSubHeaderFont) {
            const int height = ReadLayoutNumber(IDS_WIZ_SUBHEADER_FONT_HEIGHT);
            m_pSubHeaderFont = CreateWizardFont(face, height > 28 ? 16 : height, 700);
        }
        m_pSubHeader =
            CreateWizardBand(this, 1112, m_clrSubHeader, m_nSubHeaderMargin, m_nSubHeaderFormat, m_pSubHeaderFont);
    }
    if (m_bColouredMode || m_bButtonBar) {
        for (CColoredButton* button : m_buttons)
            button->SetOwnerDraw(TRUE);
        if (m_bColouredMode) {
            delete m_pBackgroundBrush;
            m_pBackgroundBrush = new CBrush(m_clrBackground);
            for (CColoredButton* button : m_buttons)
                StyleButton(button);
        }
    }
    if (m_bShowMap) {
        m_pMap = new CMapCtrl(this);
        kalvix::ui::SetControlId(m_pMap, 1113);
        m_pMap->hide();
        if (!m_pMapFont) {
            int height = ReadLayoutNumber(IDS_WIZ_MAP_FONT_HEIGHT);
            m_pMapFont = CreateWizardFont(face, height > 28 ? 11 : height, 700);
        }
        m_pMap->m_pLabelFont = m_pMapFont;
    }
    if (m_bButtonBar) {
        delete m_pBarBrush;
        m_pBarBrush = new CBrush(RGB(255, 255, 255));
        delete m_pBarFont;
        // The font is four times the configured height because the buttons draw at scale 4 and are
        // shrunk afterwards: a height of 14 gives a font of 56. It must change together with
        // m_nScale below.
        m_pBarFont = CreateWizardFont(face, 4 * ReadLayoutNumber(IDS_WIZ_BAR_FONT_HEIGHT), 700);
        for (int i = 0; i < ButtonCount; ++i) {
            CColoredButton* button = m_buttons[i];
            button->SetRound(TRUE);
            button->SetColors(0, i == HelpButton ? RGB(255, 190, 100) : RGB(165, 255, 112));
            button->m_clrBackground = RGB(255, 255, 255);
            button->m_pRoundFont = m_pBarFont;
            button->setFont(m_pBarFont->ToQFont());
            // The edge: the ring colour, drawn four times larger and scaled down.
            button->m_clrRing = i == HelpButton ? RGB(200, 117, 27) : RGB(153, 178, 122);
            button->m_nScale = 4;
        }
        m_pButtonLine->hide();
    }
    // Centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - rect().center());
        // The size comes with the pages as the window is shown: the frame is
        // centred there again at that size.
        m_placedCentre = desk.center();
        // LayoutPage compares the window position with this one. While they match, the window has
        // not been moved and is centred on the desktop rather than about its own centre.
        m_placedAt = pos();
        m_bPlacedCentre = true;
    }
    // Gives the focus to Next, else Finish, else Help, whichever is marked as shown.
    if (m_nShow[NextButton] == 5)
        m_buttons[NextButton]->setFocus();
    else if (m_nShow[FinishButton] == 5)
        m_buttons[FinishButton]->setFocus();
    else
        m_buttons[HelpButton]->setFocus();
    return TRUE;
}

void CWizard::StyleButton(CColoredButton* button)
{
    button->SetColors(m_clrButtonText, m_clrButtonFace);
    QFont font = button->font();
    font.setWeight(m_nButtonFontWeight >= 700 ? QFont::Bold : QFont::Normal);
    button->setFont(font);
}

void CWizard::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; they must not start the wizard.
    if (!event->spontaneous())
        OnShowWindow(TRUE);
}

void CWizard::OnShowWindow(BOOL show)
{
    // The pages are built once; hiding and showing the window again keeps the current page.
    if (!show || m_bStarted)
        return;
    EnableBack(FALSE);
    // CreatePages has to run first, since DefineSequence resolves page numbers to pages. The
    // caption is saved before OnNext because ShowPage clears the window title. This OnNext shows
    // the start page, provided Next is enabled at this point.
    CreatePages();
    DefineSequence();
    m_bStarted = 1;
    m_strSavedCaption = kalvix::ui::ToCString(windowTitle());
    OnNext();
}

// --- Commands ---

void CWizard::OnCommand(UINT id)
{
    switch (id) {
    case IDC_WIZARD_NEXT: OnNext(); break;
    case IDC_WIZARD_BACK: OnBack(); break;
    case IDOK: OnFinish(); break;
    case IDCANCEL: OnClose(); break;
    case IDC_WIZARD_CLOSE: OnOK(); break;
    case IDC_WIZARD_HELP: OnHelp(); break;
    default: break;
    }
}

// Decides what Enter does when no frame button has the focus: Next if it can be pressed, else
// Finish.
void CWizard::PressDefaultButton()
{
    const bool nextShown = m_nShow[NextButton] == 5;
    if (nextShown && m_bEnable[NextButton]) {
        OnCommand(IDC_WIZARD_NEXT);
        return;
    }
    const CWizardDlgBase* page = GetCurrentPage();
    const bool leadsOn = page && HasSuccessors(page) && !page->m_bLastPage;
    // Next is visible but disabled although the page leads on, so the page is still waiting for
    // input. Enter then does nothing, rather than finishing the wizard early.
    if (nextShown && leadsOn)
        return;
    if (m_nShow[FinishButton] == 5 && m_bEnable[FinishButton])
        OnCommand(IDOK);
}

BOOL CWizard::HandleEnterKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return FALSE;
    // The Enter key of the numeric keypad carries the keypad modifier; without removing it, that
    // key would be rejected as a combination.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return FALSE;
    QWidget* focus = QApplication::focusWidget();
    // Multi-line editors need Enter for a new line, so the key is left to the normal handling.
    if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return FALSE;
    event->accept();
    // A frame button holding the focus answers Enter itself.
    for (CColoredButton* button : m_buttons) {
        if (button == focus) {
            // A hidden or disabled button that still has the focus swallows the key, so Enter does
            // not fall through to another button.
            if (button->isVisible() && button->isEnabled())
                button->click();
            return TRUE;
        }
    }
    PressDefaultButton();
    return TRUE;
}

// Runs the command from the event loop after the present handler has returned, so a page can ask
// for a move or a close from within its own code. Qt drops the call if the wizard is destroyed
// first.
void CWizard::PostCommand(UINT id)
{
    QMetaObject::invokeMethod(this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CWizard::accept()
{
    OnCommand(IDOK);
}

void CWizard::reject()
{
    // Routes Qt's rejection, such as Escape, through OnCommand, so the page's CanCancel is asked
    // before the dialog closes.
    OnCommand(IDCANCEL);
}

void CWizard::EndWith(int result)
{
    if (result == IDOK)
        CDialog::OnOK();   // exchanges the wizard's data first
    else
        EndDialog(result);
}

void CWizard::OnNext()
{
    // Commands also arrive from the keyboard and from PostCommand, so the button state is checked
    // here and not left to the widget.
    if (!m_bEnable[NextButton])
        return;
    if (m_pTargetPage) {
        // The page gets its leave call before its data is read and checked. If UpdateData fails,
        // the wizard stays on the page, so OnLeavePage must cope with being followed by no move.
        // On the very first call there is no target page yet.
        m_pTargetPage->OnLeavePage(TRUE);
        if (!m_pTargetPage->UpdateData(TRUE))
            return;
    }
    m_bGoingBack = 0;
    if (m_pTargetPage && m_pTargetPage->m_bLastPage) {
        EndWith(IDOK);
        return;
    }
    if (GoNext()) {
        CWizardDlgBase* page = m_pTargetPage;
        ShowPage(page);
        page->OnEnterPage(TRUE);
    }
}

// Chooses the target page without showing it. An incomplete page leaves m_pTargetPage equal to the
// shown page, and the comparison at the end then reports that there is no move.
BOOL CWizard::GoNext()
{
    if (m_bFirstNext) {
        m_bFirstNext = 0;
        GoFirst();
        m_pTargetPage = m_pCurrentNode ? m_pCurrentNode->m_pPage : nullptr;
    } else if (!m_pCurrentNode || !m_pShownPage) {
        m_pTargetPage = nullptr;
    } else if (m_pShownPage->IsPageComplete(TRUE) != 0) {
        int choice = m_pShownPage->GetNextChoice();
        // -1 means the first successor. Its bytes are all 255, so without this step GoToSuccessor
        // would also read it as the code that changes what Back returns to.
        if (choice == -1)
            choice = 0;
        m_nLastSuccessorIndex = choice & 0xFF;
        m_pTargetPage = GoToSuccessor(choice);
    }
    return m_pTargetPage && m_pTargetPage != m_pShownPage;
}

// The choice carries two values: the low byte is the successor index, the next byte says how Back
// behaves from the new page. 0x0001 takes successor 1 with Back leading here; 0xFF01 takes the
// same successor, but Back skips the page being left.
CWizardDlgBase* CWizard::GoToSuccessor(int choice)
{
    if (m_nodes.empty())
        return nullptr;
    if (!m_pCurrentNode || !m_pCurrentNode->m_pSuccessors) {
        // An end page has nowhere to go, so Next closes the wizard through OnOK; the null result
        // keeps GoNext from showing a page.
        OnOK();
        return nullptr;
    }
    const auto& successors = *m_pCurrentNode->m_pSuccessors;
    if (successors.empty())
        return nullptr;
    std::size_t index = static_cast<std::size_t>(choice & 0xFF);
    // An index past the end falls back to the first successor instead of failing.
    if (index >= successors.size())
        index = 0;
    CWizardNode* node = FindNode(successors[index]);
    if (!node)
        return nullptr;
    switch ((choice >> 8) & 0xFF) {
    // 255 hands on this page's own previous page, so Back passes over this page; 238 keeps what
    // the new node had recorded; otherwise this page is recorded. Each node remembers one page, so
    // a later visit by another route overwrites the earlier one.
    case 255: node->m_pPreviousPage = m_pCurrentNode->m_pPreviousPage; break;
    case 238: break;
    default: node->m_pPreviousPage = m_pCurrentNode->m_pPage; break;
    }
    m_pCurrentNode = node;
    return node->m_pPage;
}

int CWizard::OnBack()
{
    if (!m_bEnable[BackButton])
        return 0;
    m_bGoingBack = 1;
    if (m_pTargetPage) {
        // The page may refuse, for instance while it is busy, and is asked before it is told that
        // it is being left. Unlike OnNext, going back does not read or check its data.
        if (!m_pTargetPage->CanGoBack())
            return 0;
        m_pTargetPage->OnLeavePage(FALSE);
    }
    CWizardDlgBase* page = FindBackPage();
    if (!page)
        return 0;
    m_pTargetPage = page;
    ShowPage(page);
    page->OnEnterPage(FALSE);
    return 1;
}

CWizardDlgBase* CWizard::FindBackPage()
{
    if (m_nodes.empty())
        return nullptr;
    CWizardDlgBase* page = nullptr;
    // A page fixed by SetBackPage wins over the one recorded on the way in.
    if (m_pCurrentNode)
        page = m_pCurrentNode->m_pBackPage ? m_pCurrentNode->m_pBackPage : m_pCurrentNode->m_pPreviousPage;
    // With neither recorded, Back returns to the start page. There is at least one node here, so
    // GoFirst always sets a current node.
    if (!page) {
        GoFirst();
        return m_pCurrentNode->m_pPage;
    }
    // The current node has to follow the page, or the next OnNext would use the successors of the
    // page just left.
    if (CWizardNode* node = FindNode(page))
        m_pCurrentNode = node;
    return page;
}

void CWizard::ShowPage(CWizardDlgBase* page)
{
    BOOL sizeChanged = TRUE;
    // Null for the first page and when the same page is shown again; nothing has to be deactivated
    // or hidden then.
    CWizardDlgBase* old = m_pShownPage && m_pShownPage != page ? m_pShownPage : nullptr;
    const BOOL forward = !m_bGoingBack;
    if (old) {
        old->OnActivatePage(FALSE, forward);
        if (m_pMap) {
            // The step left behind gets state 0 when moving forward and 1 when going back; the
            // step of the new page gets 2.
            if (SMapItem* item = m_pMap->GetItem(old->m_nStepIndex))
                item->state = m_bGoingBack ? 1 : 0;
            if (SMapItem* item = m_pMap->GetItem(page->m_nStepIndex))
                item->state = 2;
        }
        // Pages of equal height keep the present title and band text until the new ones are set,
        // which avoids a blank moment. Otherwise both are emptied while the window changes size.
        if (old->height() == page->height()) {
            sizeChanged = FALSE;
        } else {
            if (m_pHeader) {
                m_pHeader->SetText(CString());
                m_pHeader->update();
            }
            if (m_pSubHeader) {
                m_pSubHeader->SetText(CString());
                m_pSubHeader->update();
            }
            if (m_pMap)
                m_pMap->Redraw();
        }
        // With m_bKeepOldPage set, the old page stays visible until the new one is ready and is
        // hidden just before that one is shown.
        if (!m_bKeepOldPage)
            old->hide();
    }
    if (sizeChanged) {
        m_strCaption = CString();
        setWindowTitle(QString());
    }
    CString caption;
    if (m_bShowSequenceNumber) {
        // A saved caption "Setup" and the third page give "Setup - Sequence (3)". Without numbers,
        // the prefix "Setup" and the title "Probes" give "Setup : Probes".
        caption.Format("%s - Sequence (%d)", m_strSavedCaption.GetString(), GetPageNumber(page));
    } else {
        CString title = page->GetPageTitle();
        if (title.IsEmpty())
            title = m_strSavedCaption;
        caption = !m_strTitlePrefix.IsEmpty() && !title.IsEmpty() ? m_strTitlePrefix + " : " + title : title;
    }
    // OnFinish and OnOK set m_bClosing. If the old page ended the wizard while being deactivated,
    // the new page must not appear.
    if (m_bClosing)
        return;
    m_pShownPage = page;
    // LayoutPage resets all button states, so it comes before OnActivatePage; what the page then
    // enables or hides stays in force.
    LayoutPage(page, sizeChanged);
    m_strCaption = caption;
    setWindowTitle(kalvix::ui::ToQString(caption));

    page->setUpdatesEnabled(false);
    page->OnActivatePage(TRUE, forward);
    if (m_pHeader) {
        m_pHeader->SetText(m_strHeaderText);
        m_pHeader->m_pPicture = m_pHeaderImage;
        m_pHeader->m_nPictureWidth = m_pHeaderImage ? m_nHeaderImageWidth : 0;
        m_pHeader->update();
    }
    // The heading is read after activation, so a page can still set it in OnActivatePage.
    const CString heading = page->m_strHeading.IsEmpty() ? page->GetPageTitle() : page->m_strHeading;
    SetBannerText(heading, page->m_nHeadingMode, page->m_strSecondHeading, page->m_clrSecondHeading);
    if (m_pMap)
        m_pMap->Redraw();
    if (old && old->isVisible())
        old->hide();
    page->show();
    page->setUpdatesEnabled(true);
    page->update();
    // Comes after show(), because a control on a hidden page would count as having lost the focus.
    SettleFocus();
}

CColoredButton* CWizard::GetDefaultButton() const
{
    for (Button b : {NextButton, FinishButton})
        if (m_nShow[b] == 5 && m_bEnable[b])
            return m_buttons[b];
    return nullptr;
}

void CWizard::SettleFocus()
{
    // Next (else Finish) is the button Enter presses; it takes the focus
    // unless a control of the page holds it: never Help, nor a button the
    // page hid or disabled, nor the page that went.
    CColoredButton* preferred = GetDefaultButton();
    for (CColoredButton* button : m_buttons)
        button->setDefault(button == preferred);
    if (!preferred)
        return;
    QWidget* focus = focusWidget();
    // The focus counts as lost when nothing has it, or when its holder has been hidden or
    // disabled, as on the page that was just left.
    const bool lost = focus == nullptr || !isAncestorOf(focus) || !focus->isVisible() || !focus->isEnabled();
    bool frameButton = false;
    for (CColoredButton* button : m_buttons)
        frameButton = frameButton || focus == button;
    // Back keeps the focus, so a user going back several pages can keep pressing it; the other
    // frame buttons give it up.
    if (lost || (frameButton && focus != m_buttons[BackButton]))
        preferred->setFocus();
}

void CWizard::SetCaption(const CString& caption)
{
    // Lasts until the next page change, when ShowPage builds a new caption.
    m_strCaption = caption;
    setWindowTitle(kalvix::ui::ToQString(caption));
}

QWidget* CWizard::GetBanner() const
{
    return m_pSubHeader;
}

void CWizard::SetBannerText(const CString& text, int mode, const CString& second, COLORREF secondColour)
{
    // A wizard without a sub-header has no banner, and the text is dropped.
    if (!m_pSubHeader)
        return;
    m_pSubHeader->SetText(text);
    m_pSubHeader->m_nMode = mode;
    m_pSubHeader->m_strPlaceholderText = second;
    m_pSubHeader->m_clrPlaceholder = secondColour;
    m_pSubHeader->update();
}

// Works in a fixed order: button states, page size, picture, sizes derived from these, window
// size, then placement. Each stage uses results of the ones before, and the button states reach
// the widgets only in the last loop.
void CWizard::LayoutPage(CWizardDlgBase* page, BOOL sizeChanged)
{
    (void)sizeChanged;   // the buttons move at once; nothing flickers to hide
    // Buttons.
    for (int i = 0; i < ButtonCount; ++i) {
        m_nShow[i] = 5;
        m_bEnable[i] = TRUE;
    }
    // An end page has no Next, and a page without a way back has no Back, unless the page hooks or
    // flags below decide otherwise.
    const BOOL successors = HasSuccessors(page);
    if (!successors)
        m_bEnable[NextButton] = FALSE;
    if (!HasPreviousPage(page))
        m_bEnable[BackButton] = FALSE;
    if (page->HideHelp())
        m_nShow[HelpButton] = 0;
    if (!page->HasHelpTopic())
        m_bEnable[HelpButton] = FALSE;
    if (page->HideCancel())
        m_nShow[CancelButton] = 0;
    if (page->HideBack())
        m_nShow[BackButton] = 0;
    const BOOL hideFinish = page->HideFinish() != 0;
    if (hideFinish) {
        m_nShow[FinishButton] = 0;
        m_bEnable[FinishButton] = FALSE;
    }
    const BOOL hideNext = page->HideNext() != 0;
    // With Finish hidden, Next is enabled even on an end page, as it is the way out there:
    // GoToSuccessor closes the wizard when there are no successors.
    if (hideNext)
        m_nShow[NextButton] = 0;
    else if (hideFinish)
        m_bEnable[NextButton] = TRUE;
    // On an end page Finish takes the place of Next. This comes last and therefore overrides a
    // page that asked to hide Finish.
    if (m_bFinishReplacesNext && !successors) {
        m_nShow[NextButton] = 0;
        m_bEnable[NextButton] = FALSE;
        m_nShow[FinishButton] = 5;
        m_bEnable[FinishButton] = TRUE;
    }

    // The page may change its controls or size here, so the call comes before its size is read.
    page->OnPrepareLayout(!m_bGoingBack);
    // A page whose controls stand in a layout takes the size the largest such
    // page asks for, so its controls are not squeezed into the template size
    // and the frame keeps one size across those pages. Pages placed by hand
    // keep the size they were given.
    if (page->layout()) {
        QSize size = page->size();
        for (CWizardDlgBase* other : m_pages)
            if (other && other->layout())
                size = size.expandedTo(other->layout()->totalSizeHint());
        if (m_nMaxClientHeight > 0 && m_bSizeToPage) {
            // What the window needs besides the page: its top margin and
            // bands, the margin under the page, the map and the button row.
            const int m = m_rcPicture.top;
            // Adds up what the page height has to leave free. With a margin of 7, a 35 high
            // sub-header, no map and 23 high buttons this is 14 + 35 + 23 + 14 = 86, so a limit of
            // 600 leaves 514 for the page.
            int around = 2 * m + (m_pHeader != nullptr ? m_nHeaderHeight : 0)
                         + (m_pSubHeader != nullptr && page->m_bShowSubHeader ? m_nSubHeaderHeight : 0);
            if (m_pMap)
                around += m_nMapHeight + (m_bButtonBar ? 0 : m);
            around += m_bButtonBar ? m_nBarHeight : m_buttons[HelpButton]->height() + 14;
            // The page never gets less than its layout's minimum height, even if the window then
            // exceeds the limit.
            const int room = std::max(m_nMaxClientHeight - around, page->layout()->totalMinimumSize().height());
            if (size.height() > room)
                size.setHeight(room);
        }
        if (size != page->size())
            page->resize(size);
    }
    const int pageWidth = page->width();
    const int pageHeight = page->height();

    // Picture.
    if (!page->HasNoPicture()) {
        UINT id = page->GetPictureId();
        if (id == kDefaultPictureId) {
            // A default of -1 means no picture. The page is then marked for good, so a default set
            // later does not bring a picture back to it.
            if (m_nDefaultPicture == -1)
                page->m_bNoPicture = 1;
            else
                id = static_cast<UINT>(m_nDefaultPicture);
        }
        if (!page->m_bNoPicture)
            m_pPicture->SetBitmap(id);
    }
    // A picture that cannot be loaded takes no room: its empty control would
    // show as a stray dot in the corner, with its separator beside it.
    const BOOL picture =
        !page->HasNoPicture() && m_pPicture->GetBitmapWidth() > 0 && m_pPicture->GetBitmapHeight() > 0;
    // Zero sizes stand for "no picture" in the calculations below.
    const int pictureWidth = picture ? m_pPicture->GetBitmapWidth() : 0;
    const int pictureHeight = picture ? m_pPicture->GetBitmapHeight() : 0;

    // Vertical sizes.
    const int m = m_rcPicture.top;
    const BOOL header = m_pHeader != nullptr;
    const BOOL subHeader = m_pSubHeader != nullptr && page->m_bShowSubHeader;
    int pageTop = m;
    if (header)
        pageTop += m_nHeaderHeight;
    if (subHeader)
        pageTop += m_nSubHeaderHeight;
    // The content ends at the lower of page and picture. A 250 high page starting at 42 ends at
    // 292, but a 300 high picture starting at 7 moves the end to 307.
    int bottom = pageTop + (m_bSizeToPage ? pageHeight : m_rcPlaceholder.Height());
    if (picture && bottom < m + pictureHeight)
        bottom = m + pictureHeight;
    int rowTop = bottom + m;
    if (m_pMap) {
        rowTop += m_nMapHeight;
        if (!m_bButtonBar)
            rowTop += m;
    }

    // Horizontal sizes.
    const int l = m_rcPicture.left;
    // With a picture 164 wide, a margin of 7 and a separator 2 wide, the page starts at 2 + 21 +
    // 164 = 187, one margin to the right of the separator, which covers 178 to 180.
    const int pageLeft =
        picture ? m_rcSeparator.right + 3 * l + pictureWidth - m_rcSeparator.left : l;
    int contentRight;
    int x = pageLeft;
    int y = pageTop;
    if (m_bSizeToPage) {
        contentRight = pageLeft + pageWidth;
    } else {
        contentRight = pageLeft + m_rcPlaceholder.Width();
        // In a fixed page area a smaller page is centred; a page too large for it stays at the top
        // left.
        if (m_rcPlaceholder.Width() >= pageWidth)
            x += (m_rcPlaceholder.Width() - pageWidth) / 2;
        if (m_rcPlaceholder.Height() >= pageHeight)
            y += (m_rcPlaceholder.Height() - pageHeight) / 2;
    }
    // A page narrower than the button row widens the window: Help, Cancel,
    // Back, Next and Finish never cover each other.
    if (m_nButtonMode != 1 && m_nButtonMode != 2) {
        const int buttonWidth = m_bButtonBar ? m_nBarButtonWidth : kTemplateButtonWidth;
        const int buttonGap = m_bButtonBar ? 10 : 4;
        // Five buttons of 75 with gaps of 4 need 395, so with a margin of 7 the content reaches at
        // least 402. The two special button modes show fewer buttons and skip this.
        contentRight = std::max(contentRight, l + 5 * buttonWidth + 5 * buttonGap);
    }
    m_nButtonRowTop = rowTop;
    m_nContentRight = contentRight;

    // Window size (client area; Qt keeps the frame outside it), about the
    // same centre.
    const int buttonHeight = m_bButtonBar ? m_nBarHeight - 16 : m_buttons[HelpButton]->height();
    const int width = contentRight + l;
    // These terms must agree with the height reserved for the page limit above, or a page cut to
    // the limit would still give a window that is too high.
    const int height = rowTop + (m_bButtonBar ? m_nBarHeight : buttonHeight + 14);
    // The frame (title bar and borders) counts: a window is moved by it.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // The border is the difference between the outer frame and the client area. resize() works on
    // the client area but move() on the frame, so both are needed.
    const QMargins border(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                          outer.bottom() - inner.bottom());
    resize(width, height);
    if (isWindow()) {
        QRect frame(0, 0, width + border.left() + border.right(), height + border.top() + border.bottom());
        // Until the window has been moved from its first position, it is centred on the desktop;
        // afterwards it grows and shrinks about its present centre.
        frame.moveCenter(m_bPlacedCentre && pos() == m_placedAt ? m_placedCentre : outer.center());
        // Whole on its screen, buttons included, when it fits.
        QRect area(0, 0, frame.width(), frame.height());
        if (const QScreen* own = screen())
            area = own->availableGeometry();
        // The left edge is applied last, so a frame wider than the screen keeps its left side
        // visible. QRect::right() is one less than left plus width, hence the + 1: on a 1920 wide
        // screen a frame of 800 can start at 1120 at most.
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
        move(frame.topLeft());
    }

    // Placement.
    m_pPicture->setVisible(picture);
    m_pSeparator->setVisible(picture);
    if (picture) {
        m_pPicture->setGeometry(l, m, pictureWidth + 2, pictureHeight + 2);
        const int sepX = pictureWidth + 2 * l;
        // With a band on show the separator runs up to the window's top edge beside it; without
        // one it starts level with the page.
        const int sepTop = header || subHeader ? 0 : pageTop;
        m_pSeparator->setGeometry(sepX, sepTop, m_rcSeparator.Width(), bottom + 1 - sepTop);
    }
    // The bands start where the separator ends: 164 + 14 + 2 = 180 for the picture above, or at
    // the window edge without a picture.
    const int bandLeft = picture ? pictureWidth + 2 * l + m_rcSeparator.Width() : 0;
    if (m_pHeader) {
        m_pHeader->setGeometry(bandLeft, 0, width - bandLeft, m_nHeaderHeight);
        m_pHeader->setVisible(header);
    }
    if (m_pSubHeader) {
        m_pSubHeader->setGeometry(bandLeft, header ? m_nHeaderHeight : 0, width - bandLeft, m_nSubHeaderHeight);
        m_pSubHeader->setVisible(subHeader);
    }
    if (m_pMap) {
        m_pMap->setGeometry(0, bottom + m, width, m_nMapHeight);
        m_pMap->show();
    }
    page->move(x, y);
    if (!m_bButtonBar) {
        m_pButtonLine->setGeometry(l, rowTop, contentRight - l, 2);
        m_pButtonLine->show();
    }

    // Buttons.
    const int buttonTop = rowTop + 7;
    const int gap = m_bButtonBar ? 10 : 4;
    auto place = [&](Button b, int left) {
        CColoredButton* button = m_buttons[b];
        const int w = m_bButtonBar ? m_nBarButtonWidth : kTemplateButtonWidth;
        button->setGeometry(left, buttonTop, w, buttonHeight);
    };
    auto widthOf = [&](Button) { return m_bButtonBar ? m_nBarButtonWidth : kTemplateButtonWidth; };
    // Mode 1 drops Back and Next and packs the rest from the right; hidden buttons take no room.
    // With the content ending at 402, Finish stands at 327, Cancel at 248 and Help at 169.
    if (m_nButtonMode == 1) {
        m_nShow[BackButton] = m_nShow[NextButton] = 0;
        m_bEnable[BackButton] = m_bEnable[NextButton] = FALSE;
        int right = contentRight;
        for (Button b : {FinishButton, CancelButton, HelpButton}) {
            if (m_nShow[b] != 5)
                continue;
            place(b, right - widthOf(b));
            right -= widthOf(b) + 4;
        }
        if (!m_strFinishText.IsEmpty())
            m_buttons[FinishButton]->setText(kalvix::ui::ToQString(m_strFinishText));
    } else if (m_nButtonMode == 2) {
        for (Button b : {HelpButton, BackButton, NextButton, FinishButton}) {
            m_nShow[b] = 0;
            m_bEnable[b] = FALSE;
        }
        place(CancelButton, contentRight - widthOf(CancelButton));
        if (!m_strFinishText.IsEmpty())
            m_buttons[CancelButton]->setText(kalvix::ui::ToQString(m_strFinishText));
    } else {
        place(HelpButton, l);
        // Cancel moves into Help's place when Help is hidden.
        place(CancelButton, m_nShow[HelpButton] == 5 ? l + widthOf(HelpButton) + gap : l);
        const int pair = widthOf(BackButton) + gap + widthOf(NextButton);
        int backLeft;
        if (m_bFinishReplacesNext) {
            // When Finish stands in for Next, Back moves directly to its left; otherwise Back and
            // Next end at the right edge.
            const bool finishEnds = m_nShow[NextButton] != 5 && m_nShow[FinishButton] == 5;
            backLeft = finishEnds ? contentRight - widthOf(FinishButton) - gap - widthOf(BackButton)
                                  : contentRight - pair;
        } else {
            backLeft = l + (contentRight - l - pair) / 2;
        }
        // Back and Next stay clear of Cancel on their left and Finish on
        // their right.
        const int cancelRight = (m_nShow[HelpButton] == 5 ? l + widthOf(HelpButton) + gap : l) + widthOf(CancelButton);
        if (!m_bFinishReplacesNext)
            backLeft = std::min(backLeft, contentRight - widthOf(FinishButton) - gap - pair);
        // The Cancel side is applied last and wins. With a margin of 7 and the content ending at
        // 402, centring puts Back at 127 and the Finish limit is 169, but Cancel ends at 161, so
        // Back goes to 165. Next then covers 244 to 319, clear of Finish at 327.
        backLeft = std::max(backLeft, cancelRight + gap);
        place(BackButton, backLeft);
        place(NextButton, backLeft + widthOf(BackButton) + gap);
        place(FinishButton, contentRight - widthOf(FinishButton));
    }
    for (int i = 0; i < ButtonCount; ++i) {
        ApplyButton(static_cast<Button>(i));
        m_buttons[i]->update();
    }
}

// Asks the pages from the current node on, in the order the nodes were declared and not along the
// route the user took; earlier nodes are skipped. The argument of IsPageComplete is true only for
// the current page.
BOOL CWizard::CheckPagesComplete()
{
    CWizardDlgBase* current = GetCurrentPage();
    bool from = false;
    for (const auto& node : m_nodes) {
        if (node.get() == m_pCurrentNode)
            from = true;
        if (!from)
            continue;
        if (node->m_pPage->IsPageComplete(node->m_pPage == current) != 1) {
            // The message is shown only while Next can be pressed; in other cases the refusal is
            // silent.
            if (m_nShow[NextButton] == 5 && m_bEnable[NextButton]) {
                const CString text = LoadWizardString(IDS_WIZ_INCOMPLETE);
                if (!text.IsEmpty())
                    AfxMessageBox(text, MB_OK);
            }
            return FALSE;
        }
    }
    return TRUE;
}

void CWizard::OnFinish()
{
    CWizardDlgBase* page = GetCurrentPage();
    // Repeats the button checks because Finish can also arrive from accept() or a posted command.
    // The page has a last word through CanFinish.
    if (!m_bEnable[FinishButton] || m_nShow[FinishButton] != 5 || !page || !page->CanFinish())
        return;
    if (!CheckPagesComplete())
        return;
    // The page is deactivated before the dialog ends, as in a normal page change. m_bClosing is
    // set next, so that ShowPage will not bring up another page while the dialog closes.
    page->OnActivatePage(FALSE, TRUE);
    m_bClosing = 1;
    EndWith(page->GetFinishResult() == kFinishResultCancel ? IDCANCEL : IDOK);
}

// Reached from Next on a page without successors and from the close command. Unlike OnFinish, it
// does not look at the Finish button, and a page's cancel result becomes kWizardCloseResult
// instead of IDCANCEL.
void CWizard::OnOK()
{
    CWizardDlgBase* page = GetCurrentPage();
    if (!page)
        return;
    if (!CheckPagesComplete()) {
        EndWith(IDOK);
        return;
    }
    page->OnActivatePage(FALSE, TRUE);
    m_bClosing = 1;
    EndWith(page->GetFinishResult() == kFinishResultCancel ? kWizardCloseResult : IDOK);
}

void CWizard::OnClose()
{
    // A page can block closing, for instance during a transfer. Without a target page there is
    // nobody to ask and the dialog closes.
    if (!m_pTargetPage || m_pTargetPage->CanCancel())
        CDialog::OnCancel();
}

void CWizard::OnCancel()
{
    // Closes without asking the page, for callers that have already done so; OnClose is the
    // variant that asks.
    CDialog::OnCancel();
}

int CWizard::OnHelpInfo()
{
    OnHelp();
    return 1;
}

void CWizard::keyPressEvent(QKeyEvent* event)
{
    // Only a plain F1 opens help; F1 with a modifier goes on to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelpInfo();
        return;
    }
    if (HandleEnterKey(event))
        return;
    CDialog::keyPressEvent(event);
}

void CWizard::mousePressEvent(QMouseEvent* event)
{
    // Lets the user move the window by dragging its background with the left button. The offset
    // from the window corner is kept so that the window does not jump to the mouse on the first
    // move.
    m_bDragging = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    if (m_bDragging)
        m_dragOffset = event->globalPos() - pos();
    CDialog::mousePressEvent(event);
}

void CWizard::mouseMoveEvent(QMouseEvent* event)
{
    // Moving pauses when a second button or a modifier key is pressed.
    if (m_bDragging && event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        move(event->globalPos() - m_dragOffset);
        return;
    }
    CDialog::mouseMoveEvent(event);
}

void CWizard::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    CDialog::mouseReleaseEvent(event);
}

void CWizard::OnHelp()
{
    if (CWizardDlgBase* page = GetCurrentPage())
        page->OnHelp();
}

void CWizard::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    // Without a background colour or a button bar, the normal dialog painting is enough.
    if (!(m_bColouredMode && m_pBackgroundBrush) && !m_bButtonBar)
        return;
    QPainter painter(this);
    int top = m_pHeader ? m_nHeaderHeight : 0;
    // The sub-header can be hidden for single pages, so its visibility is tested, and the colour
    // then starts higher up.
    if (m_pSubHeader && m_pSubHeader->isVisible())
        top += m_nSubHeaderHeight;
    // The colour stops where the white bar begins: a 500 high window with a bar of 60 is coloured
    // down to 440. Without a bar it reaches the bottom.
    const int barTop = m_bButtonBar ? height() - m_nBarHeight : height();
    if (m_bColouredMode && m_pBackgroundBrush)
        painter.fillRect(QRect(0, top, width(), barTop - top), kalvix::ui::ToQColor(m_clrBackground));
    if (m_bButtonBar)
        painter.fillRect(QRect(0, barTop, width(), height() - barTop), Qt::white);
}
