// Two owner-drawn lists: 18 named colours, each a swatch and its name, the
// entry's data its COLORREF (CColorPickerCB); and entries that are a
// picture, a text or both, each text in a colour of its own (CBitmapText).
#pragma once

#include "kalvix/controls/ui/owner_draw_combo.h"

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CBitmap;
class CFont;

inline constexpr int kNamedColourCount = 18;

// The text's size in the DC's current font.
CSize MeasureTextExtent(CDC* dc, const CString& text);

class CColorPickerCB : public COwnerDrawComboBox
{
    Q_OBJECT

public:
    // Filled with the 18 named colours, the first selected.
    explicit CColorPickerCB(QWidget* parent = nullptr);
    ~CColorPickerCB() override;

    void FillColours();
    int InsertColour(const CString& name, COLORREF colour);
    int DeleteColour(COLORREF colour);
    int DeleteColourByName(const CString& name);
    void SelectColour(COLORREF colour);
    void SelectColourByName(const CString& name);
    COLORREF GetColour(int index) const;
    static void SetNamedColour(int index, COLORREF colour, UINT nameId);
    // The name of the named colour nearest to the colour (by its red, green
    // and blue parts): what a text calls a trace colour.
    static CString GetNearestColourName(COLORREF colour);
    int MeasureItem() const override { return 16; }
    void DrawItem(CDC* dc, const SDrawItem& item) override;

private:
    int m_bFilled = 0;
    std::unique_ptr<CFont> m_pFont;
};

struct CBitmapColorInfo
{
    CBitmap* bitmap = nullptr;
    COLORREF colour = 0;
    // 0 text centred right of the picture, 1 10 pixels right of it, 2 none.
    int placement = 0;
};

class CBitmapText : public COwnerDrawComboBox
{
    Q_OBJECT

public:
    explicit CBitmapText(QWidget* parent = nullptr);
    ~CBitmapText() override;

    virtual int AddItem(const CString& text, CBitmap* bitmap, COLORREF colour, int placement);
    // 0 for an index outside the records.
    virtual int DeleteItem(int index);
    void ResetContent();
    int SetItemBitmap(int index, CBitmap* bitmap);
    int SetItemColour(int index, COLORREF colour);
    // Kept only for a created font.
    void SetFont(CFont* font);
    int GetRecordCount() const { return static_cast<int>(m_items.size()); }
    int MeasureItem() const override { return m_nItemHeight; }
    void DrawItem(CDC* dc, const SDrawItem& item) override;
    // Where the last DrawItem put the text (x, y) and the picture.
    QPoint GetLastTextPos() const { return m_lastText; }
    QPoint GetLastPicturePos() const { return m_lastPicture; }

    int m_nItemHeight = 35;

private:
    CFont* m_pFont = nullptr;
    std::vector<CBitmapColorInfo> m_items;
    QPoint m_lastText;
    QPoint m_lastPicture;
};
