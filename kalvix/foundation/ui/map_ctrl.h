// A map of steps: circles on a grid of rows and columns, labelled underneath
// and joined by right-angled bars. The wizard frame shows its pages in it and
// colours the page the user is on.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class CDC;
class CFont;

struct SMapItem {
    CString label;
    int row = 0;
    int column = 0;
    std::vector<SMapItem*> links;  // other nodes of the same map, not owned
    BOOL route = FALSE;
    int state = 1;  // 0 done, 1 not yet, 2 current
};

class CMapCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CMapCtrl(QWidget* parent = nullptr);
    ~CMapCtrl() override;

    // Takes ownership of the node.
    void AddItem(SMapItem* item);
    SMapItem* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Drops the cached picture and repaints at once.
    void Redraw();

    // Draws the whole map into the DC for the client rectangle.
    void DrawMap(CDC* dc, const CRect& client);
    // The cached picture, drawn when missing.
    const QImage& Picture();

    // Layout of the map for a client size (exposed for owners and tests).
    int ColumnSpacing(int width) const;
    int ColumnOffset(int width) const;
    double RowSpacing(int height) const;
    int RowLineY(int row, int height) const;
    CRect CircleRect(const SMapItem& item, const CSize& client) const;

    int m_rows = 1;
    int m_columns = 1;
    CFont* m_pLabelFont = nullptr;
    int m_topMargin = 10;
    int m_bottomMargin = 30;
    int m_leftMargin = 30;
    int m_rightMargin = 42;
    int m_lineWidth = 4;
    int m_diameter = 12;
    int m_fixedColumnSpacing = 0;
    BOOL m_visible = TRUE;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::unique_ptr<SMapItem>> m_items;
    QImage m_picture;
};
