// A vertical list of paragraphs, each optionally after a bullet or a small
// picture (CBulletPointList), laid out by word wrapping and optionally
// spread over the list's height; and the bullet marker itself, a square, a
// diamond or a target mark in one colour (CBulletPointStaticControl).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>
#include <vector>

class CBitmap;
class CBrush;
class CDC;
class CFont;
class QLabel;

class CBulletPointStaticControl : public QWidget
{
    Q_OBJECT

public:
    explicit CBulletPointStaticControl(QWidget* parent = nullptr);
    ~CBulletPointStaticControl() override;

    void SetColour(COLORREF colour) { m_clrColour = colour; }
    COLORREF GetColour() const { return m_clrColour; }
    // 0 square, 1 diamond, 2 target mark.
    void SetStyle(int style) { m_nStyle = style; }
    int GetStyle() const { return m_nStyle; }
    void SetSize(int width, int height);
    CSize GetSize() const { return CSize(m_nWidth, m_nHeight); }
    void PaintTo(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_clrColour = 0xFF0000;
    int m_nStyle = 1;
    int m_nWidth = 6;
    int m_nHeight = 6;
};

struct SBulletPointItem
{
    virtual ~SBulletPointItem();
    // 0 bullet, 1 picture, anything else no marker.
    int kind = 0;
    QWidget* marker = nullptr;
    int showMarker = 1;
    QLabel* textWindow = nullptr;
    CString text;
    COLORREF textColour = 0;
    CBitmap* picture = nullptr;
    int visible = 1;
};

class CBulletPointList : public QWidget
{
    Q_OBJECT

public:
    explicit CBulletPointList(QWidget* parent = nullptr);
    ~CBulletPointList() override;

    // The list takes the item (and its picture); nothing without an item or
    // a parent.
    void AddItem(SBulletPointItem* item);
    void AddRowGap(UINT gap) { m_rowGaps.push_back(gap); }
    void ClearRowGaps() { m_rowGaps.clear(); }
    SBulletPointItem* GetItem(int index) const;
    void Layout();
    // The list's own background (the erase step), drawn before its children.
    void PaintBackground(CDC* dc);
    bool IsLaidOut() const { return m_bLaidOut; }
    int GetContentBottom() const { return m_nContentBottom; }

    int m_bSpread = 1;
    int m_nRowGap = 3;
    int m_nMaxRowGap = 2000;
    int m_bUseRowGaps = 0;
    CFont* m_pCustomFont = nullptr;
    int m_nBulletWidth = 6;
    int m_nBulletHeight = 6;
    int m_nBulletStyle = 1;
    COLORREF m_clrBullet = 0xFF0000;
    int m_nBulletWindowSize = 13;
    int m_nBulletIndent = 0;
    int m_nGapAfterBullet = 10;
    int m_nPictureIndent = 0;
    int m_nGapAfterPicture = 10;
    int m_nRightMargin = 0;
    // With a custom background the list's area and the texts' backgrounds
    // take the owner's brush (which stays the owner's) and colour.
    int m_bCustomBackground = 0;
    COLORREF m_clrBackground = 0;
    CBrush* m_pBackgroundBrush = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::unique_ptr<SBulletPointItem>> m_items;
    int m_nNextId = 10000;
    bool m_bLaidOut = false;
    int m_nContentBottom = 0;
    std::vector<UINT> m_rowGaps;
    std::unique_ptr<CFont> m_pOwnFont;
};
