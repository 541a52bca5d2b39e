// The base of the program's property sheets: every page takes the first
// page's font (or, with use-dialog-font, a replacement of the given height),
// the pages get a minimum size at start, the sheet grows or shrinks by a
// delta on request, and after every tab change the active page is put back
// into the page rectangle so that a grown page keeps its size.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <memory>

class CFont;

inline constexpr const char* kResizePageMessage = "CResizingPropertySheet: Resize Page";
inline constexpr UINT IDS_SHEET_OK = 33243;
inline constexpr UINT IDS_SHEET_CANCEL = 33244;
inline constexpr UINT IDS_SHEET_HELP = 33245;

class CResizingPropertySheet : public CPropertySheet
{
    Q_OBJECT

public:
    explicit CResizingPropertySheet(const CString& caption, QWidget* parent = nullptr, UINT selectPage = 0);
    explicit CResizingPropertySheet(UINT captionId, QWidget* parent = nullptr, UINT selectPage = 0);
    ~CResizingPropertySheet() override;

    BOOL OnInitDialog() override;
    // Grows (negative: shrinks) the sheet dx to the right and dy down; the
    // page grows with it and the buttons move.
    void ResizeSheet(int dx, int dy);
    // Makes the replacement font (the active page's font at the height)
    // and gives it to the sheet and every page; null without an active page.
    CFont* CreateSheetFont(int fontHeight);
    void ApplyMinimumPageSize();
    // The page's tab text; nothing for a page without a tab.
    static void SetPageTitle(CPropertySheet* sheet, CPropertyPage* page, const CString& text);
    // Where the active page belongs, in the sheet's client coordinates.
    CRect GetPageRect() const { return m_rcPage; }
    CFont* GetSheetFont() const { return m_pSheetFont.get(); }
    // Shows the Help button; it and F1 anywhere in the sheet call onHelp.
    void ConnectHelp(std::function<void()> onHelp);

    // Settings made before the sheet is shown.
    int m_bGrowOnly = 0;
    int m_nMinPageWidth = 0;
    int m_nMinPageHeight = 0;
    int m_bUseDialogFont = 0;
    int m_nFontHeight = 0;
    int m_bUnifyTemplateFonts = 1;

private:
    void Setup();
    void PlaceActivePage();
    // The area the active page belongs in, in the sheet's coordinates.
    QRect PageArea() const;

    CRect m_rcPage;
    std::unique_ptr<CFont> m_pSheetFont;
};
