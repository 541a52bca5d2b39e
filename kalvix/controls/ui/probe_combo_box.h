// Drop-down lists that show each entry with a small picture in front of its
// text: probes with a line sample, marker symbol and overlay number box
// (CProbeColourComboBox), and runs with a number box on their logger colour
// (CMultipleLoggerComboBox).
#pragma once

#include "kalvix/controls/ui/owner_draw_combo.h"

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CBitmap;
class CFont;
class CProbeColors;

struct SProbeComboItem
{
    virtual ~SProbeComboItem() = default;
    COLORREF colour = 0;
    COLORREF outlineColour = static_cast<COLORREF>(-1);
    int number = -1;
    COLORREF numberBoxColour = 0;
    int symbol = -1;
    int symbolFilled = 1;
    int drawLine = 1;
};

// The overlay or run number in a small box with cut corners; the x where the
// text after it starts, or left when there is no box (a negative number).
struct SNumberBox
{
    CRect box;
    int textLeft = 0;
};
SNumberBox DrawNumberBox(CDC* dc, int left, const CRect& entry, int number, COLORREF colour, COLORREF corner,
                         UINT format, int textGap);

class CProbeColourComboBox : public COwnerDrawComboBox
{
    Q_OBJECT

public:
    explicit CProbeColourComboBox(BOOL bold = FALSE, QWidget* parent = nullptr);
    ~CProbeColourComboBox() override;

    void SetProbeColors(const CProbeColors* palette) { m_pPalette = palette; }
    int AddItem(const CString& text, COLORREF colour, int number, COLORREF numberBoxColour, COLORREF outlineColour,
                int symbol, int symbolFilled, int drawLine);
    // -1 for an empty text; a record only with a palette.
    int AddProbeText(const CString& text);
    void AddDefaultProbes();
    BOOL AddBitmap(UINT id, COLORREF from, COLORREF to);
    void DeleteBitmaps();
    void Clear();
    int GetRecordCount() const { return static_cast<int>(m_items.size()); }
    const SProbeComboItem* GetRecord(int index) const;
    int MeasureItem() const override { return 14; }
    void DrawItem(CDC* dc, const SDrawItem& item) override;
    // Where the last DrawItem started the text.
    int GetLastTextLeft() const { return m_nLastTextLeft; }

    int m_nSampleWidth = 22;
    // 0 text only, 1 line sample, symbol and number box, 2 bitmap, 3 bitmap
    // and number box.
    int m_nMode = 0;

private:
    const CProbeColors* m_pPalette = nullptr;
    std::unique_ptr<CFont> m_pFont;
    std::vector<SProbeComboItem> m_items;
    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;
    int m_nLastTextLeft = 0;
};

struct SLoggerComboBoxItem
{
    int number = -1;
    COLORREF colour = 0;
};

class CMultipleLoggerComboBox : public COwnerDrawComboBox
{
    Q_OBJECT

public:
    explicit CMultipleLoggerComboBox(QWidget* parent = nullptr);
    ~CMultipleLoggerComboBox() override;

    int AddItem(const CString& text, int number, COLORREF colour);
    int AddPlainString(const CString& text);
    // 0 when the text is not listed.
    int RemoveItem(const CString& text);
    void ClearItems() { m_items.clear(); }
    int GetRecordCount() const { return static_cast<int>(m_items.size()); }
    int MeasureItem() const override { return 15; }
    // An entry without a record is drawn without a number box.
    void DrawItem(CDC* dc, const SDrawItem& item) override;
    int GetLastTextLeft() const { return m_nLastTextLeft; }

private:
    std::unique_ptr<CFont> m_pFont;
    std::vector<SLoggerComboBoxItem> m_items;
    int m_nLastTextLeft = 0;
};
