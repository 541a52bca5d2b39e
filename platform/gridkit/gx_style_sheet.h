// The kit's style sheet: a property sheet that edits one cell style on its
// font, colour, border and alignment pages.
//
// The sheet holds the edited style. Before it is shown it loads the style
// into its pages (UpdateData(FALSE)); when it ends with OK it saves the pages
// back (UpdateData(TRUE)). A page writes only the attributes changed on it
// since it was loaded, so a style applied to many cells changes in each of
// them only what the user changed. The sheet owns the pages it creates.
#pragma once

#include "platform/gridkit/gx_style.h"
#include "platform/ui/property_sheet.h"

#include <memory>
#include <vector>

class CGXStylesMap;

// Control ids of the kit's pages.
inline constexpr int IDC_GX_FONT_FACE = 25001;
inline constexpr int IDC_GX_FONT_SIZE = 25002;
inline constexpr int IDC_GX_FONT_BOLD = 25003;
inline constexpr int IDC_GX_FONT_ITALIC = 25004;
inline constexpr int IDC_GX_FONT_UNDERLINE = 25005;
inline constexpr int IDC_GX_FONT_STRIKEOUT = 25006;
inline constexpr int IDC_GX_COLOR_TEXT = 25011;
inline constexpr int IDC_GX_COLOR_INTERIOR = 25012;
inline constexpr int IDC_GX_BORDER_LEFT = 25021;
inline constexpr int IDC_GX_BORDER_RIGHT = 25022;
inline constexpr int IDC_GX_BORDER_TOP = 25023;
inline constexpr int IDC_GX_BORDER_BOTTOM = 25024;
inline constexpr int IDC_GX_BORDER_STYLE = 25025;
inline constexpr int IDC_GX_BORDER_WIDTH = 25026;
inline constexpr int IDC_GX_BORDER_COLOR = 25027;
inline constexpr int IDC_GX_ALIGN_HORZ = 25031;
inline constexpr int IDC_GX_ALIGN_VERT = 25032;
inline constexpr int IDC_GX_ALIGN_WRAP = 25033;

// The colours the colour lists offer, in list order after the first entry.
int GXStandardColorCount();
COLORREF GXStandardColor(int index);

// A page of the style sheet: exchanges its members with the edited style.
class CGXStylePage : public CPropertyPage
{
    Q_OBJECT
public:
    using CPropertyPage::CPropertyPage;
    virtual void ExchangeStyle(CGXStyle& style, BOOL save) = 0;
};

class CGXFontPage : public CGXStylePage
{
    Q_OBJECT
public:
    CGXFontPage();
    void ExchangeStyle(CGXStyle& style, BOOL save) override;

    CString m_face;
    int m_nSize = 0;      // points; 0 leaves the size open
    int m_nBold = 2;      // 0, 1, or 2 as the style has it (open)
    int m_nItalic = 2;
    int m_nUnderline = 2;
    int m_nStrikeOut = 2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_loadedFace;
    int m_nLoadedSize = 0;
    int m_nLoadedBold = 2;
    int m_nLoadedItalic = 2;
    int m_nLoadedUnderline = 2;
    int m_nLoadedStrikeOut = 2;
};

// Text colour and background: entry 0 keeps the style's own setting, then
// the standard colours, then the style's colour when it is none of them.
class CGXColorPage : public CGXStylePage
{
    Q_OBJECT
public:
    CGXColorPage();
    void ExchangeStyle(CGXStyle& style, BOOL save) override;
    BOOL OnInitDialog() override;

    int m_nText = 0;
    int m_nInterior = 0;
    COLORREF m_customText = 0;
    COLORREF m_customInterior = 0;

protected:
    int m_nLoadedText = 0;
    int m_nLoadedInterior = 0;

    void DoDataExchange(CDataExchange* pDX) override;
};

// One pen for the sides checked; a side unchecked on the page loses its
// line.
class CGXBorderPage : public CGXStylePage
{
    Q_OBJECT
public:
    CGXBorderPage();
    void ExchangeStyle(CGXStyle& style, BOOL save) override;

    int m_sides[4] = {0, 0, 0, 0};  // left, right, top, bottom
    int m_nStyle = 0;               // solid, dashed, dotted, none
    int m_nWidth = 1;
    int m_nColor = 1;               // standard colour + 1 (black)

protected:
    int m_loadedSides[4] = {0, 0, 0, 0};
    int m_nLoadedStyle = 0;
    int m_nLoadedWidth = 1;
    int m_nLoadedColor = 1;

    void DoDataExchange(CDataExchange* pDX) override;
};

// Entry 0 of each list keeps the style's setting; the wrap box's third
// state does the same.
class CGXAlignmentPage : public CGXStylePage
{
    Q_OBJECT
public:
    CGXAlignmentPage();
    void ExchangeStyle(CGXStyle& style, BOOL save) override;

    int m_nHorizontal = 0;  // as it is, left, centre, right
    int m_nVertical = 0;    // as it is, top, centre, bottom
    int m_nWrap = 2;

protected:
    int m_nLoadedHorizontal = 0;
    int m_nLoadedVertical = 0;
    int m_nLoadedWrap = 2;

    void DoDataExchange(CDataExchange* pDX) override;
};

class CGXStyleSheet : public CPropertySheet
{
    Q_OBJECT
public:
    CGXStyleSheet(UINT captionId, CGXStylesMap* stylesMap, QWidget* parent = nullptr, UINT selectPage = 0);
    CGXStyleSheet(const CString& caption, CGXStylesMap* stylesMap, QWidget* parent = nullptr, UINT selectPage = 0);
    ~CGXStyleSheet() override;

    void SetStyle(const CGXStyle& style) { m_style = style; }
    CGXStyle& GetStyle() { return m_style; }
    CGXStylesMap* GetStylesMap() const { return m_pStylesMap; }

    // The kit's pages, made, added and kept by the sheet.
    CGXFontPage* CreateFontPage();
    CGXColorPage* CreateColorPage();
    CGXBorderPage* CreateBorderPage();
    CGXAlignmentPage* CreateAlignmentPage();

    // Loads the style into the pages (FALSE) or saves them into it (TRUE).
    virtual BOOL UpdateData(BOOL save);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // Keeps a page the sheet owns (and shows).
    void AdoptPage(std::unique_ptr<CGXStylePage> page);

    CGXStyle m_style;
    CGXStylesMap* m_pStylesMap;
    std::vector<std::unique_ptr<CGXStylePage>> m_ownPages;
};
