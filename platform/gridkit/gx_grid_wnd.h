// The grid window: the kit's core on a QAbstractScrollArea, and the registry
// of window classes through which dialogs make grids by class name.
#pragma once

#include "platform/gridkit/gx_grid_core.h"

#include <QAbstractScrollArea>

#include <functional>

class CGXGridWnd : public QAbstractScrollArea, public CGXGridCore
{
    Q_OBJECT
public:
    explicit CGXGridWnd(QWidget* parent = nullptr);
    ~CGXGridWnd() override;

    // Makes the window a child of parent with the control id, at rect. The
    // grid belongs to its creator: closing the parent leaves the object
    // alive (without a parent) for the creator to delete.
    virtual BOOL Create(DWORD style, const CRect& rect, QWidget* parent, UINT id);
    BOOL IsCreatedByCreate() const { return m_bCreated; }
    // The child id (the dialog kit's control id), 0 when none.
    UINT GetDlgCtrlID() const;
    void SetDlgCtrlID(UINT id);

    // Core hooks.
    void InvalidateGridRect(const CRect* rect) override;
    void UpdateGridWindow() override;
    QWidget* GetGridWidget() const override;
    void SetScrollBarMode(int mode) override;
    BOOL SetTopRow(ROWCOL row, UINT flags = GX_UPDATENOW) override;
    BOOL SetLeftCol(ROWCOL col, UINT flags = GX_UPDATENOW) override;
    BOOL SetRowCount(ROWCOL count, UINT flags = GX_UPDATENOW) override;
    BOOL SetColCount(ROWCOL count, UINT flags = GX_UPDATENOW) override;

    // Paints the grid into an image the size of the viewport.
    QImage RenderToImage();
    // Paint events the viewport has seen.
    int GetPaintCount() const { return m_nPaints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

    void UpdateScrollBars();
    static UINT MouseFlags(const QMouseEvent* event);

    BOOL m_bCreated = FALSE;
    int m_nPaints = 0;
    bool m_bSyncingScroll = false;
};

// Window classes: a name and the function that makes a window of it as a
// child of a dialog. A window made this way is the dialog's child and goes
// with it.
namespace kalvix::gridkit {
using WindowFactory = std::function<QWidget*(QWidget* parent)>;
// FALSE when the class is already registered (the first registration stays).
BOOL RegisterWindowClass(const char* name, WindowFactory factory);
BOOL UnregisterWindowClass(const char* name);
BOOL IsWindowClassRegistered(const char* name);
int GetWindowClassCount();
// Makes a window of the class as a child of parent with the control id;
// null when the class is not registered.
QWidget* CreateWindowOfClass(const char* name, QWidget* parent, UINT id);
} // namespace kalvix::gridkit
