// A child window that owns a set of enhanced buttons and lays them out in
// rows. It passes its buttons' clicks on to its owner (ButtonClicked,
// ButtonRightClicked), enforcing on the way how many buttons may stay latched
// at once, offers a right-click gesture that latches all other toggle
// buttons, and draws the feedback rectangle of buttons dragged inside it.
//
// CEnhancedDragDropButton is the button kind that starts such drags.
#pragma once

#include "kalvix/controls/ui/buttons/enhanced_button.h"

#include <vector>

class CEnhancedDragDropButton : public CEnhancedButton
{
    Q_OBJECT

public:
    explicit CEnhancedDragDropButton(QWidget* parent = nullptr);
    ~CEnhancedDragDropButton() override;

    // The window the drop is meant for; null means the bank's owner.
    void SetDropTarget(QWidget* target) { m_pDropTarget = target; }
    QWidget* GetDropTarget() const { return m_pDropTarget; }
    int IsDragging() const { return m_bDragging; }

signals:
    // The points are in the button's client coordinates.
    void DragStart(CEnhancedButton* button, const QPoint& point);
    void DragMove(CEnhancedButton* button, const QPoint& point);
    void Drop(CEnhancedButton* button, const QPoint& point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_bDragging = 0;
    QWidget* m_pDropTarget = nullptr;
};

class CButtonBank : public QWidget
{
    Q_OBJECT

public:
    explicit CButtonBank(QWidget* parent = nullptr);
    ~CButtonBank() override;

    // The bank becomes the button's parent and owner; null is ignored.
    void AddButton(CEnhancedButton* button);
    // Inserts before the button at index (0 .. count - 1); 0 otherwise.
    int InsertButton(CEnhancedButton* button, int index);
    CEnhancedButton* GetButton(int index) const;
    int IndexOf(const CEnhancedButton* button) const;
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    int CountLatched() const;
    int EnableButton(int index, BOOL enable);
    int EnableButtonByPointer(CEnhancedButton* button, BOOL enable);
    // Frees the button's user data (an int) and the button.
    int RemoveButton(int index);
    int RemoveButtonByPointer(CEnhancedButton* button);
    int RemoveAll();
    int ExchangeButtons(int first, int second);
    int ExchangeButtons(CEnhancedButton* first, CEnhancedButton* second);

    // Resizes the per-row tables; every row gets gaps of 2 and no separator.
    void SetRowCount(int rows);
    int GetRowCount() const { return m_nRows; }
    // 0 or less lays every button in one row.
    void SetButtonsPerRow(int count) { m_nButtonsPerRow = count; }
    int GetButtonsPerRow() const { return m_nButtonsPerRow; }
    // Rows outside the table are ignored.
    void SetRowHorizontalGap(int row, UINT pixels);
    void SetRowVerticalGap(int row, UINT pixels);
    void SetRowSeparator(int row, UINT on);
    void SetLatchLimit(int limit) { m_nLatchLimit = limit; }
    int GetLatchLimit() const { return m_nLatchLimit; }
    void SetSingleLatch(int on) { m_bSingleLatch = on; }
    int GetSingleLatch() const { return m_bSingleLatch; }
    void SetLastLatched(int index) { m_nLastLatched = index; }
    int GetLastLatched() const { return m_nLastLatched; }
    void SetBorderFillColour(COLORREF colour) { m_clrBorderFill = colour; }
    COLORREF GetBorderFillColour() const { return m_clrBorderFill; }
    int GetHeight() const { return m_nHeight; }
    int GetWidth() const { return m_nWidth; }
    // Sizes the bank to its rows and places every button; returns 1.
    int ArrangeButtons();
    // The feedback rectangle of the drag under way (empty when none).
    CRect GetDragRect() const { return m_rcDrag; }

    // Set directly by owners.
    int m_bRightClickSelectsOthers = 0;
    int m_bBorder = 0;
    COLORREF m_clrLine = 0;
    COLORREF m_clrSeparatorFill = 0xFFFFFF;

signals:
    void ButtonClicked(CEnhancedButton* button, const QPoint& point);
    void ButtonRightClicked(CEnhancedButton* button, const QPoint& point);
    // A dragged button was dropped; receiver is its drop target or the
    // bank's parent.
    void ButtonDropped(QWidget* receiver, CEnhancedButton* button, const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;

    void OnButtonClicked(CEnhancedButton* button, const QPoint& point);
    void OnButtonRightClicked(CEnhancedButton* button, const QPoint& point);
    void OnDragStart(CEnhancedButton* button, const QPoint& point);
    void OnDragMove(CEnhancedButton* button, const QPoint& point);
    void OnDrop(CEnhancedButton* button, const QPoint& point);

private:
    void Connect(CEnhancedButton* button);
    void FreeButton(CEnhancedButton* button);
    // Walks the rows: for each button its row and place.
    int PerRow() const;
    void PlaceButtons();
    static QSize ButtonExtent(const CEnhancedButton& button);
    UINT HorizontalGap(int row, UINT missing) const;
    UINT VerticalGap(int row, UINT missing) const;

    int m_nRows = 1;
    int m_nButtonsPerRow = -1;
    int m_nLatchLimit = -1;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_bSingleLatch = 0;
    int m_nLastLatched = 0;
    COLORREF m_clrBorderFill;
    std::vector<CEnhancedButton*> m_buttons;
    QPoint m_ptDragStart;
    QPoint m_ptDragStartCorner;
    CRect m_rcDrag;
    std::vector<UINT> m_rowHorizontalGaps;
    std::vector<UINT> m_rowVerticalGaps;
    std::vector<UINT> m_rowSeparators;
};
