// The grid's own dialogs, opened from its options menu: filling the
// selection, unhiding columns or rows, and choosing what to paste. Each hands
// its result back in its members once DoModal has returned IDOK.
#pragma once

#include "platform/gridkit/gx_style_sheet.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CLocaleFormatter;
using CInternational = CLocaleFormatter;
class CGXGrid;
class CGXGridCore;
class CGXStyle;

// Control ids of the dialogs.
inline constexpr int IDC_GX_FILL_COPY = 24001, IDC_GX_FILL_SERIES = 24002, IDC_GX_FILL_AUTO = 24003,
                     IDC_GX_FILL_DIRECTION = 24004, IDC_GX_FILL_STEP_LABEL = 24007, IDC_GX_FILL_STEP = 24008;
inline constexpr int IDC_GX_FORMAT_USE_PLACES = 24011, IDC_GX_FORMAT_PLACES = 24012,
                     IDC_GX_FORMAT_SEPARATOR = 24013, IDC_GX_FORMAT_PREVIEW = 24014;
inline constexpr int IDC_GX_PASTE_KIND = 24021;
inline constexpr int IDC_GX_UNHIDE_ONE_COL = 24036, IDC_GX_UNHIDE_COL = 24037, IDC_GX_UNHIDE_ALL = 24038,
                     IDC_GX_UNHIDE_ONE_ROW = 24041, IDC_GX_UNHIDE_ROW = 24042;
// Messages of the fill dialog: the step is not a number; it cannot be converted.
inline constexpr UINT IDS_GX_FILL_STEP_NOT_NUMBER = 50303, IDS_GX_FILL_STEP_INVALID = 50304;

class CGXFillDlg : public CDialog
{
    Q_OBJECT
public:
    CGXFillDlg(CInternational* international, QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFillCopy() { EnableStep(FALSE); }
    void OnFillSeries() { EnableStep(TRUE); }
    void OnFillAuto() { EnableStep(FALSE); }

    CInternational* m_pInternational;
    int m_nDirection = 0;   // 0 the whole selection, 1 its first row, 2 its first column
    int m_nFillType = 0;    // 0 copies, 1 a series, 2 automatic
    CString m_strStep;
    double m_dStep = 1.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableStep(BOOL enable);
    void RefuseStep(UINT message);
};

class CGXPasteSpecialDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CGXPasteSpecialDlg(QWidget* parent = nullptr);
    int m_nKind = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Unhides one column (row) by its number or all of them.
class CGXUnhideDlg : public CDialog
{
    Q_OBJECT
public:
    DWORD m_nCount;
    int m_nChoice = 0;   // 0 one, 1 all
    DWORD m_nNumber = 1;

    void OnUnhideOne() { EnableDlgItem(m_numberId, TRUE); }
    void OnUnhideAll() { EnableDlgItem(m_numberId, FALSE); }

protected:
    CGXUnhideDlg(UINT templateId, int oneId, int numberId, const char* what, DWORD count, QWidget* parent);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_oneId, m_numberId;
};

class CGXUnhideColsDlg : public CGXUnhideDlg
{
    Q_OBJECT
public:
    explicit CGXUnhideColsDlg(DWORD count, QWidget* parent = nullptr);
    void OnUnhideCol() { OnUnhideOne(); }
};

class CGXUnhideRowsDlg : public CGXUnhideDlg
{
    Q_OBJECT
public:
    explicit CGXUnhideRowsDlg(DWORD count, QWidget* parent = nullptr);
    void OnUnhideRow() { OnUnhideOne(); }
};

// The number-format page of the format-cells sheet: fixed decimal places
// and the thousands separator of number edit cells, with a preview.
class CGXFormatNumberPage : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CGXFormatNumberPage(CGXGridCore* grid);

    BOOL OnInitDialog() override;
    void DisplayPreview();
    void OnFormatUsePlaces();
    void OnFormatUseSeparator() { DisplayPreview(); }
    void OnChangeFormatPlaces() { DisplayPreview(); }
    // The sheet's exchange with the edited style: saving writes the decimal
    // places (50251) and format flags (50255); loading reads them when the
    // style has format flags.
    void ExchangeStyle(CGXStyle& style, BOOL save);

    CGXGridCore* m_pGrid;
    CInternational* m_pInternational = nullptr;
    double m_dPreviewValue = 1234.1234567890124;
    UINT m_nPlaces = 0;
    BOOL m_bUsePlaces = FALSE;
    BOOL m_bSeparator = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The format-cells sheet: the kit's style pages and the number page. Page
// flags: 1 font, 2 colour, 4 border, 8 alignment, 16 number format. The sheet
// owns the number page.
class CGXFormatCellsSheet : public CGXStyleSheet
{
    Q_OBJECT
public:
    CGXFormatCellsSheet(UINT captionId, CGXStylesMap* stylesMap, CGXGridCore* grid, QWidget* parent = nullptr,
                        UINT selectPage = 0);
    CGXFormatCellsSheet(const CString& caption, CGXStylesMap* stylesMap, CGXGridCore* grid,
                        QWidget* parent = nullptr, UINT selectPage = 0);
    ~CGXFormatCellsSheet() override;

    void CreatePages(WORD flags);
    CGXFormatNumberPage* CreateNumberPage(CGXGridCore* grid);
    CGXFormatNumberPage* GetNumberPage() const { return m_pNumberPage.get(); }
    // The kit pages' exchange, then the number page's.
    BOOL UpdateData(BOOL save) override;

private:
    CGXGridCore* m_pGrid;
    std::unique_ptr<CGXFormatNumberPage> m_pNumberPage;
};

// A modal dialog holding one grid (item 24015) above OK and Cancel; it
// shrinks or grows with the grid when the grid is sized to its content.
inline constexpr int IDC_GX_GENERIC_GRID = 24015;

class CGXGenericGridDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CGXGenericGridDlg(QWidget* parent = nullptr);

    void ShowOKButton(BOOL show) { m_bShowOK = show; }
    void ShowCancelButton(BOOL show) { m_bShowCancel = show; }
    CGXGrid* GetGrid() const;
    BOOL OnInitDialog() override;
    // Sizes the grid to rows and columns and moves the buttons and the
    // dialog's edges by as much as the grid changed.
    void ResizeToFit(DWORD rows, DWORD cols);

protected:
    // Derived dialogs fill and format the grid here.
    virtual void InitializeGrid() {}
    void DoDataExchange(CDataExchange*) override {}

    BOOL m_bShowOK = TRUE, m_bShowCancel = TRUE;
};
