// The print preview: the report's pages drawn on screen, each page recorded
// once into a picture and replayed at the zoom of the moment; five zoom
// states, one or two pages side by side, page turning, and printing from
// the preview. It takes the main window's place while it is shown.
#pragma once

#include "kalvix/reports/ui/printview/print_manager.h"

#include <QPicture>
#include <QWidget>

#include <map>
#include <memory>

class CDC;
class QPushButton;
class QScrollArea;

// Command ids of the preview's buttons.
inline constexpr unsigned ID_PREVIEW_ONE_TWO_PAGES = 58113;
inline constexpr unsigned ID_PREVIEW_NEXT_PAGE = 58114;
inline constexpr unsigned ID_PREVIEW_PREVIOUS_PAGE = 58115;
inline constexpr unsigned ID_PREVIEW_PRINT = 58116;
inline constexpr unsigned ID_PREVIEW_ZOOM_IN = 58117;
inline constexpr unsigned ID_PREVIEW_ZOOM_OUT = 58118;
inline constexpr unsigned ID_PREVIEW_PRINT_COMMAND = 57607;

class CKalvixPreviewView : public QWidget
{
    Q_OBJECT
public:
    CKalvixPreviewView(const SPrintJob& job, QWidget* mainWindow);
    ~CKalvixPreviewView() override;

    // Plans the report and shows page 1; false when nothing can be shown.
    bool Start();
    // Puts back what the job changed in the print options (when the preview
    // closes, or when it could not start).
    void EndJob();
    // Whether the preview's pages are drawn from the run (or a run laid over
    // it), the trend analysis or the prediction given (null: not asked).
    bool Shows(const CVekfile* run, const CTrendAnalysis* trend, const CPredictor* predictor) const;

    int GetZoomState() const { return m_zoomState; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetPageCount() const { return m_pageCount; }
    int GetShownPageCount() const { return m_twoPages && m_zoomState == 0 ? 2 : 1; }
    // The scale of the page against its true size on screen.
    double GetScale() const;
    bool IsPortrait() const;
    QPushButton* GetButton(unsigned id) const;
    const CPrintView& GetView() const { return *m_view; }
    // How many pages were recorded so far (each at most once).
    int GetRecordedPageCount() const { return static_cast<int>(m_pages.size()); }
    const QPicture* GetPagePicture(int page);
    QWidget* GetPageArea() const;
    QScrollArea* GetScrollArea() const { return m_scroll; }
    bool IsWrapZoom() const { return m_wrapZoom; }

    void SetZoomState(int state);
    // The toolbar's zoom buttons: one state in or out at the window's
    // centre, nothing when no page lies there.
    void ZoomIn();
    void ZoomOut();
    // The clicks on the page area: the zoom state at the point (on the page
    // area), the view centred on it; false when no page lies there.
    bool ZoomAt(int state, const QPoint& point);
    // The shown page slot at a point of the page area (-1: none).
    int SlotAt(const QPoint& point) const;
    // Whether the pointer over the page area shows the magnifier there.
    bool ShowsMagnifierAt(const QPoint& point) const;
    void SetCurrentPage(int page);
    void ToggleTwoPages();
    // Draws the shown page(s) at the present zoom.
    void PaintPages(QPainter& painter);
    // The page rectangle on the page area (the first shown page).
    QRect PageRect(int slot) const;
    // The shown page count the next preview starts with (one or two).
    static int GetRememberedPageCount();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the preview, as Close does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateButtons();
    void UpdateLayout();
    QSize UnscaledPageSize() const;
    double ZoomOutRatio() const;

    SPrintJob m_job;
    QWidget* m_mainWindow;
    std::unique_ptr<CPrintView> m_view;
    std::unique_ptr<CDC> m_recordDC;
    SPrintPage m_page;
    std::map<int, QPicture> m_pages;
    int m_zoomState = 0;
    int m_currentPage = 1;
    int m_pageCount = 1;
    bool m_twoPages = false;
    bool m_wrapZoom = false;
    bool m_ended = false;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_area = nullptr;
    std::map<unsigned, QPushButton*> m_buttons;
};
