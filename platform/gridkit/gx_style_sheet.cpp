// The kit's style sheet and its font, colour, border and alignment pages.
#include "platform/gridkit/gx_style_sheet.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

struct SGXNamedColor
{
    const char* name;
    COLORREF colour;
};

// The order fixes the list entries: GXColorList adds these rows in turn, and GXColorEntry and
// GXStandardColor translate by position, so a new colour needs only a new row here.
constexpr SGXNamedColor kGXStandardColors[] = {
    {"Black", RGB(0, 0, 0)},         {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},     {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},      {"Silver", RGB(192, 192, 192)}, {"Grey", RGB(128, 128, 128)},
    {"Red", RGB(255, 0, 0)},         {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},        {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};
// Entries follow a list that starts with a keep entry: 0 keeps, 1 to 16 are the table's rows and
// 17 is the custom colour.
constexpr int kGXCustomEntry = 1 + static_cast<int>(std::size(kGXStandardColors));

// The list entry of a colour: 1 + its standard index, or the custom entry.
int GXColorEntry(COLORREF colour)
{
    // The mask drops the type bits of the top byte, so 0x020000FF still matches Red at index 9 and
    // gives entry 10. A system colour has to be resolved by the caller first: GXSYSCOLOR(5) is
    // 0xF9000000, whose low three bytes are zero and would match Black.
    for (int i = 0; i < GXStandardColorCount(); ++i)
        if (kGXStandardColors[i].colour == (colour & 0xFFFFFF))
            return i + 1;
    return kGXCustomEntry;
}

// With keepEntry the list positions equal the entry numbers of GXColorEntry. Without it every
// position is one lower, and the page has to shift the index itself.
QComboBox* GXColorList(QWidget* parent, bool keepEntry)
{
    auto* list = new QComboBox(parent);
    if (keepEntry)
        list->addItem(QStringLiteral("(as it is)"));
    for (const SGXNamedColor& named : kGXStandardColors)
        list->addItem(QString::fromLatin1(named.name));
    list->addItem(QStringLiteral("Custom"));
    return list;
}

// The colour of an entry (1-based standard colours, the custom entry's own).
COLORREF GXEntryColor(int entry, COLORREF custom)
{
    // Entry 0 also yields the custom colour, so a caller for which 0 means "keep" has to test for
    // it beforehand, as the colour page does.
    return entry >= 1 && entry < kGXCustomEntry ? GXStandardColor(entry - 1) : custom;
}

// Parallel to the Solid, Dashed, Dotted, None items that the border page adds to its style list;
// the list index is used directly as the index here, so both must change together.
constexpr int kGXPenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, GX_PS_NULL};

} // namespace

int GXStandardColorCount()
{
    return static_cast<int>(std::size(kGXStandardColors));
}

COLORREF GXStandardColor(int index)
{
    // An index outside the table gives 0, which is also the value of Black.
    return index >= 0 && index < GXStandardColorCount() ? kGXStandardColors[index].colour : 0;
}

// --- font page -----------------------------------------------------------------------------------

CGXFontPage::CGXFontPage() : CGXStylePage(0)
{
    SetCaption("Font");
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Font:"), AddControl(new QLineEdit(this), IDC_GX_FONT_FACE));
    form->addRow(QStringLiteral("&Size:"), AddControl(new QLineEdit(this), IDC_GX_FONT_SIZE));
    for (const auto& [id, text] : {std::pair{IDC_GX_FONT_BOLD, "&Bold"}, std::pair{IDC_GX_FONT_ITALIC, "&Italic"},
                                   std::pair{IDC_GX_FONT_UNDERLINE, "&Underline"},
                                   std::pair{IDC_GX_FONT_STRIKEOUT, "Stri&keout"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(text), this);
        // The third state shows an attribute that the style does not include. ExchangeStyle holds
        // it as 2 and never writes it back.
        box->setTristate(true);
        form->addRow(AddControl(box, id));
    }
}

void CGXFontPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_GX_FONT_FACE, m_face);
    DDX_Text(pDX, IDC_GX_FONT_SIZE, m_nSize);
    // Zero has to pass the check because ExchangeStyle loads it for a style without a size.
    DDV_MinMaxInt(pDX, m_nSize, 0, 400);
    DDX_Check(pDX, IDC_GX_FONT_BOLD, m_nBold);
    DDX_Check(pDX, IDC_GX_FONT_ITALIC, m_nItalic);
    DDX_Check(pDX, IDC_GX_FONT_UNDERLINE, m_nUnderline);
    DDX_Check(pDX, IDC_GX_FONT_STRIKEOUT, m_nStrikeOut);
}

// Loading fills the members and keeps a second copy of each; saving compares the two and writes
// only what the user changed. Attributes left alone are therefore not turned into explicit
// settings of the style, and those it did not include stay open for inheritance.
void CGXFontPage::ExchangeStyle(CGXStyle& style, BOOL save)
{
    if (!save) {
        const CGXFont font = style.GetFont();
        m_face = m_loadedFace = font.GetFaceName();
        m_nSize = m_nLoadedSize = font.GetIncludeSize() ? font.GetSize() : 0;
        // Any weight from 600 up loads as ticked. A weight of 600 survives as long as the box is
        // not changed, since only a changed box writes 700 or 400.
        m_nBold = m_nLoadedBold = font.GetIncludeWeight() ? (font.GetBold() ? 1 : 0) : 2;
        m_nItalic = m_nLoadedItalic = font.GetIncludeItalic() ? font.GetItalic() : 2;
        m_nUnderline = m_nLoadedUnderline = font.GetIncludeUnderline() ? font.GetUnderline() : 2;
        m_nStrikeOut = m_nLoadedStrikeOut = font.GetIncludeStrikeOut() ? font.GetStrikeOut() : 2;
        return;
    }
    CGXFont font;
    // An emptied name counts as no choice, as does a size of 0 below: neither removes the
    // attribute from the style.
    if (m_face != m_loadedFace && !m_face.IsEmpty())
        font.SetFaceName(m_face);
    if (m_nSize != m_nLoadedSize && m_nSize > 0)
        font.SetSize(m_nSize);
    if (m_nBold != m_nLoadedBold && m_nBold != 2)
        font.SetWeight(m_nBold ? 700 : 400);
    if (m_nItalic != m_nLoadedItalic && m_nItalic != 2)
        font.SetItalic(m_nItalic);
    if (m_nUnderline != m_nLoadedUnderline && m_nUnderline != 2)
        font.SetUnderline(m_nUnderline);
    if (m_nStrikeOut != m_nLoadedStrikeOut && m_nStrikeOut != 2)
        font.SetStrikeOut(m_nStrikeOut);
    // With nothing changed the style's font is not touched at all.
    if (!font.IsEmpty())
        style.SetFont(font);  // over the style's own font attributes
}

// --- colour page ---------------------------------------------------------------------------------

CGXColorPage::CGXColorPage() : CGXStylePage(0)
{
    SetCaption("Color");
    auto* form = new QFormLayout(this);
    // Both lists carry the keep entry, so their indexes can be compared with GXColorEntry's result
    // without a shift.
    form->addRow(QStringLiteral("&Text:"), AddControl(GXColorList(this, true), IDC_GX_COLOR_TEXT));
    form->addRow(QStringLiteral("&Background:"), AddControl(GXColorList(this, true), IDC_GX_COLOR_INTERIOR));
}

// Needs the custom colours that ExchangeStyle loads, so the sheet must have loaded its pages
// before this runs.
BOOL CGXColorPage::OnInitDialog()
{
    // The custom entries show the style's own colours.
    for (const auto& [id, colour] : {std::pair{IDC_GX_COLOR_TEXT, m_customText},
                                     std::pair{IDC_GX_COLOR_INTERIOR, m_customInterior}}) {
        CString name;
        name.Format("Custom (%d, %d, %d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        GetDlgItemAs<QComboBox>(id)->setItemText(kGXCustomEntry, QString::fromLatin1(name.GetString()));
    }
    return CGXStylePage::OnInitDialog();
}

void CGXColorPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_GX_COLOR_TEXT, m_nText);
    DDX_CBIndex(pDX, IDC_GX_COLOR_INTERIOR, m_nInterior);
}

void CGXColorPage::ExchangeStyle(CGXStyle& style, BOOL save)
{
    if (!save) {
        // Read even when the style includes no colour: the getters then fall back to system
        // colours 8 for text and 5 for the background, which gives the custom entry a colour to
        // show and to write. Both getters return resolved colours, as GXColorEntry requires.
        m_customText = style.GetTextColor();
        m_customInterior = style.GetInterior().GetColor();
        m_nText = m_nLoadedText = style.GetIncludeTextColor() ? GXColorEntry(m_customText) : 0;
        m_nInterior = m_nLoadedInterior = style.GetIncludeInterior() ? GXColorEntry(m_customInterior) : 0;
        return;
    }
    // An unchanged entry is not written, which preserves how the colour was stored. A system
    // colour that resolves to white is listed as White, and leaving it selected keeps the system
    // colour instead of fixing it to RGB(255, 255, 255).
    if (m_nText > 0 && m_nText != m_nLoadedText)
        style.SetTextColor(GXEntryColor(m_nText, m_customText));
    // Setting the interior from a colour builds a new solid brush, so a null or hatched style of
    // the old brush is replaced too.
    if (m_nInterior > 0 && m_nInterior != m_nLoadedInterior)
        style.SetInterior(GXEntryColor(m_nInterior, m_customInterior));
}

// --- border page ---------------------------------------------------------------------------------

CGXBorderPage::CGXBorderPage() : CGXStylePage(0)
{
    SetCaption("Border");
    auto* grid = new QGridLayout(this);
    const std::pair<int, const char*> sides[] = {{IDC_GX_BORDER_LEFT, "&Left"},
                                                 {IDC_GX_BORDER_RIGHT, "&Right"},
                                                 {IDC_GX_BORDER_TOP, "&Top"},
                                                 {IDC_GX_BORDER_BOTTOM, "B&ottom"}};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(AddControl(new QCheckBox(QString::fromLatin1(sides[i].second), this), sides[i].first), 0, i);
    auto* styles = new QComboBox(this);
    // Same order as kGXPenStyles, which is indexed by this list's selection.
    styles->addItems({QStringLiteral("Solid"), QStringLiteral("Dashed"), QStringLiteral("Dotted"),
                      QStringLiteral("None")});
    grid->addWidget(AddControl(styles, IDC_GX_BORDER_STYLE), 1, 0, 1, 2);
    grid->addWidget(AddControl(new QLineEdit(this), IDC_GX_BORDER_WIDTH), 1, 2);
    grid->addWidget(AddControl(GXColorList(this, false), IDC_GX_BORDER_COLOR), 1, 3);
}

void CGXBorderPage::DoDataExchange(CDataExchange* pDX)
{
    const int ids[4] = {IDC_GX_BORDER_LEFT, IDC_GX_BORDER_RIGHT, IDC_GX_BORDER_TOP, IDC_GX_BORDER_BOTTOM};
    // The order left, right, top, bottom is shared with the sides array in ExchangeStyle; m_sides
    // has no other link to the controls.
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, ids[i], m_sides[i]);
    DDX_CBIndex(pDX, IDC_GX_BORDER_STYLE, m_nStyle);
    DDX_Text(pDX, IDC_GX_BORDER_WIDTH, m_nWidth);
    // The lower bound agrees with loading, where a pen width of 0 or less is raised to 1.
    DDV_MinMaxInt(pDX, m_nWidth, 1, 8);
    // The border list has no keep entry: its entries are one below the
    // colour page's.
    int entry = m_nColor - 1;
    // Red, for example, is entry 10 in m_nColor and position 9 in this list.
    DDX_CBIndex(pDX, IDC_GX_BORDER_COLOR, entry);
    m_nColor = entry + 1;
}

// The page has one set of pen fields for four sides. Loading takes them from the first side that
// has a border, and saving gives the same pen to each side it writes.
void CGXBorderPage::ExchangeStyle(CGXStyle& style, BOOL save)
{
    const GXBorderType sides[4] = {gxBorderLeft, gxBorderRight, gxBorderTop, gxBorderBottom};
    if (!save) {
        // Sides are tried in the order left, right, top, bottom. If none has a border, the pen
        // members keep the values they had before.
        bool first = true;
        for (int i = 0; i < 4; ++i) {
            m_sides[i] = style.GetIncludeBorders(sides[i]) ? 1 : 0;
            if (!m_sides[i] || !first)
                continue;
            first = false;
            const CGXPen pen = style.GetBorders(sides[i]);
            // Solid stands in for a pen style that is not in kGXPenStyles.
            m_nStyle = 0;
            for (int s = 0; s < 4; ++s)
                if (kGXPenStyles[s] == pen.GetStyle())
                    m_nStyle = s;
            m_nWidth = pen.GetWidth() > 0 ? pen.GetWidth() : 1;
            const int entry = GXColorEntry(pen.GetColor());
            m_nColor = entry < kGXCustomEntry ? entry : 1;
        }
        std::copy(std::begin(m_sides), std::end(m_sides), std::begin(m_loadedSides));
        m_nLoadedStyle = m_nStyle;
        m_nLoadedWidth = m_nWidth;
        m_nLoadedColor = m_nColor;
        return;
    }
    // A changed pen goes to all ticked sides, while an unchanged one goes only to newly ticked
    // sides. If left and right have different pens and the user just ticks top, those two keep
    // theirs and top gets the left one's values as shown on the page.
    const bool penChanged = m_nStyle != m_nLoadedStyle || m_nWidth != m_nLoadedWidth || m_nColor != m_nLoadedColor;
    // Keeps the array access below in range when the list gives no valid index.
    const int styleIndex = m_nStyle >= 0 && m_nStyle < 4 ? m_nStyle : 0;
    const CGXPen pen(kGXPenStyles[styleIndex], m_nWidth, GXEntryColor(m_nColor, RGB(0, 0, 0)));
    for (int i = 0; i < 4; ++i) {
        if (m_sides[i] && (penChanged || !m_loadedSides[i]))
            style.SetBorders(sides[i], pen);
        else if (!m_sides[i] && m_loadedSides[i])
            style.SetBorders(sides[i], CGXPen(GX_PS_NULL, 1, RGB(0, 0, 0)));
    }
}

// --- alignment page ------------------------------------------------------------------------------

CGXAlignmentPage::CGXAlignmentPage() : CGXStylePage(0)
{
    SetCaption("Alignment");
    auto* form = new QFormLayout(this);
    auto* horizontal = new QComboBox(this);
    horizontal->addItems({QStringLiteral("(as it is)"), QStringLiteral("Left"), QStringLiteral("Centre"),
                          QStringLiteral("Right")});
    auto* vertical = new QComboBox(this);
    vertical->addItems({QStringLiteral("(as it is)"), QStringLiteral("Top"), QStringLiteral("Centre"),
                        QStringLiteral("Bottom")});
    auto* wrap = new QCheckBox(QStringLiteral("&Wrap text"), this);
    wrap->setTristate(true);
    form->addRow(QStringLiteral("&Horizontal:"), AddControl(horizontal, IDC_GX_ALIGN_HORZ));
    form->addRow(QStringLiteral("&Vertical:"), AddControl(vertical, IDC_GX_ALIGN_VERT));
    form->addRow(AddControl(wrap, IDC_GX_ALIGN_WRAP));
}

void CGXAlignmentPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_GX_ALIGN_HORZ, m_nHorizontal);
    DDX_CBIndex(pDX, IDC_GX_ALIGN_VERT, m_nVertical);
    DDX_Check(pDX, IDC_GX_ALIGN_WRAP, m_nWrap);
}

void CGXAlignmentPage::ExchangeStyle(CGXStyle& style, BOOL save)
{
    // Position i in these arrays is list entry i + 1, because entry 0 keeps the alignment.
    // GX_CENTER at position 1 loads as entry 2, and saving entry 2 reads position 1 again.
    const DWORD horizontal[3] = {GX_LEFT, GX_CENTER, GX_RIGHT};
    const DWORD vertical[3] = {GX_TOP, GX_VCENTER, GX_BOTTOM};
    if (!save) {
        // Stays 0 when the style does not include the alignment or holds a value other than these
        // three; saving then leaves that value alone unless the user picks another entry.
        m_nHorizontal = 0;
        m_nVertical = 0;
        for (int i = 0; i < 3; ++i) {
            if (style.GetIncludeHorizontalAlignment() && style.GetHorizontalAlignment() == horizontal[i])
                m_nHorizontal = i + 1;
            if (style.GetIncludeVerticalAlignment() && style.GetVerticalAlignment() == vertical[i])
                m_nVertical = i + 1;
        }
        m_nWrap = style.GetIncludeWrapText() ? style.GetWrapText() : 2;
        m_nLoadedHorizontal = m_nHorizontal;
        m_nLoadedVertical = m_nVertical;
        m_nLoadedWrap = m_nWrap;
        return;
    }
    // The range test also protects the array access, since entry 0 would index position -1.
    if (m_nHorizontal >= 1 && m_nHorizontal <= 3 && m_nHorizontal != m_nLoadedHorizontal)
        style.SetHorizontalAlignment(horizontal[m_nHorizontal - 1]);
    if (m_nVertical >= 1 && m_nVertical <= 3 && m_nVertical != m_nLoadedVertical)
        style.SetVerticalAlignment(vertical[m_nVertical - 1]);
    if (m_nWrap != 2 && m_nWrap != m_nLoadedWrap)
        style.SetWrapText(m_nWrap);
}

// --- the sheet -----------------------------------------------------------------------------------

CGXStyleSheet::CGXStyleSheet(UINT captionId, CGXStylesMap* stylesMap, QWidget* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage), m_pStylesMap(stylesMap)
{
}

CGXStyleSheet::CGXStyleSheet(const CString& caption, CGXStylesMap* stylesMap, QWidget* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage), m_pStylesMap(stylesMap)
{
}

// The owned pages are members and are destroyed after this body but before the CPropertySheet
// base, which would otherwise still hold pointers to them.
CGXStyleSheet::~CGXStyleSheet()
{
    // Out of the sheet before they go, so the sheet never sees them freed.
    for (auto& page : m_ownPages)
        RemovePage(page.get());
}

// Ownership moves to the sheet object while the base works with the plain pointer. Moving the
// unique_ptr does not move the page, so the address given to AddPage stays valid.
void CGXStyleSheet::AdoptPage(std::unique_ptr<CGXStylePage> page)
{
    AddPage(page.get());
    m_ownPages.push_back(std::move(page));
}

CGXFontPage* CGXStyleSheet::CreateFontPage()
{
    auto page = std::make_unique<CGXFontPage>();
    // Taken before the move, which leaves page null. The caller gets a pointer it must not delete
    // and which is valid as long as the sheet lives; the other Create functions work the same way.
    CGXFontPage* made = page.get();
    AdoptPage(std::move(page));
    return made;
}

CGXColorPage* CGXStyleSheet::CreateColorPage()
{
    auto page = std::make_unique<CGXColorPage>();
    CGXColorPage* made = page.get();
    AdoptPage(std::move(page));
    return made;
}

CGXBorderPage* CGXStyleSheet::CreateBorderPage()
{
    auto page = std::make_unique<CGXBorderPage>();
    CGXBorderPage* made = page.get();
    AdoptPage(std::move(page));
    return made;
}

CGXAlignmentPage* CGXStyleSheet::CreateAlignmentPage()
{
    auto page = std::make_unique<CGXAlignmentPage>();
    CGXAlignmentPage* made = page.get();
    AdoptPage(std::move(page));
    return made;
}

// Exchanges only between m_style and the pages' members, not with the controls; DoDataExchange
// handles those. The pages write separate attributes, so their order does not matter. Only pages
// taken in by AdoptPage take part.
BOOL CGXStyleSheet::UpdateData(BOOL save)
{
    for (auto& page : m_ownPages)
        page->ExchangeStyle(m_style, save);
    return TRUE;
}

BOOL CGXStyleSheet::OnInitDialog()
{
    // Comes before the base call so that the pages' members already hold the style when the dialog
    // is set up from them.
    UpdateData(FALSE);
    return CPropertySheet::OnInitDialog();
}

void CGXStyleSheet::OnOK()
{
    // The base runs first because it decides whether the sheet really closes. Unless the end code
    // is then IDOK, m_style keeps its former content.
    CPropertySheet::OnOK();
    if (GetEndCode() == IDOK)
        UpdateData(TRUE);
}
