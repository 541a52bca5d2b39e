// A static control that shows a row of numbered, coloured items before its
// text: the wizards' line "logger 2: connect the logger" with the logger's
// number in the logger's colour.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

class CDC;

#include <QWidget>
#include <vector>

class CNumberedStaticText : public QWidget
{
    Q_OBJECT

public:
    explicit CNumberedStaticText(QWidget* parent = nullptr);
    ~CNumberedStaticText() override;

    // n items labelled 1 to n, all white.
    void SetItemCount(int count);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Item n counts from 1; an n of 0 or above the count is ignored.
    void SetItemText(int n, const CString& text);
    void SetItemColour(int n, COLORREF colour);
    // Empty and 0 outside 1 to the count.
    CString GetItemText(int n) const;
    COLORREF GetItemColour(int n) const;

    void SetText(const CString& text);
    CString GetText() const { return m_text; }
    void SetBackgroundColour(COLORREF colour);
    COLORREF GetBackgroundColour() const { return m_background; }

    // A text holding "<<n>>" placeholders shows item n's text in a box of
    // its colour in their place (aligned by SetAlignment: SS_CENTER 1,
    // SS_RIGHT 2); any other text follows the items' boxes.
    void SetPlaceholderCount(int count) { SetItemCount(count); }
    void SetPlaceholderText(int n, const CString& text) { SetItemText(n, text); }
    void SetPlaceholderColour(int n, COLORREF colour) { SetItemColour(n, colour); }
    void SetAlignment(UINT alignment) { m_alignment = alignment == 0 ? (m_alignment & ~1u) : (m_alignment | alignment); }
    UINT GetAlignment() const { return m_alignment; }
    void PaintTo(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct SItem {
        CString label;
        COLORREF colour;
    };
    bool IsItem(int n) const { return n >= 1 && n <= GetItemCount(); }

    std::vector<SItem> m_items;
    CString m_text;
    COLORREF m_background;
    UINT m_alignment = 0;
};
