// The scanner-data window: the matrix of the last scanner import (one
// column per scan line, one row per pixel of a line, values in tenths of a
// degree Celsius) drawn as a false-colour picture beside a colour-scale
// legend. The picture is built once at its own size; zooming (left click
// in, right click out, up to four doubling steps) scales only the part
// that shows, which the scroll bars and the wheel move over.
#pragma once

#include "kalvix/graph/scanner_data_grid.h"
#include "platform/ui/dialog.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class CUnitsFormatter;
class QScrollBar;

class CScannerDataWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxZoomStep = 4;
    explicit CScannerDataWnd(QWidget* parent = nullptr);
    ~CScannerDataWnd() override;

    // Whole degrees Celsius; used by the next picture.
    void SetRange(double low, double high);
    // Drops the picture.
    void SetData(const CScannerDataGrid* grid);
    // The picture of the grid, one pixel per cell, at zoom step 0.
    void BuildBitmap();
    const QImage& GetBitmap() const { return m_bitmap; }
    // The picture's size at the current zoom step.
    QSize GetZoomedSize() const;
    int GetZoomStep() const { return m_zoomStep; }
    void ZoomIn();
    void ZoomOut();
    QScrollBar* GetHorizontalBar() const { return m_horizontal; }
    QScrollBar* GetVerticalBar() const { return m_vertical; }
    // The cell under a point of the window, or false over an empty grid or
    // outside the picture.
    bool CellAt(const QPoint& point, int& column, int& row) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void UpdateScrollBars();
    QRect ImageArea() const;
    QPoint Offset() const;
    void OnClick(const QMouseEvent* e);

    const CScannerDataGrid* m_grid = nullptr;
    QImage m_bitmap;
    double m_low = 0;
    double m_high = 250;
    int m_zoomStep = 0;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
};

class CScannerDataLegendWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CScannerDataLegendWnd(QWidget* parent = nullptr);
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // Degrees Celsius; shown in the display unit.
    void SetRange(double low, double high);
    int GetRequiredWidth() const { return m_requiredWidth; }
    // The label values of the last painting, from the top (display unit).
    const std::vector<double>& GetLabels() const { return m_labels; }
    // A label's text: one decimal, with the user's decimal separator.
    QString LabelText(double value) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void MeasureLegend();
    QString Title() const;

    const CUnitsFormatter* m_formatter = nullptr;
    double m_lowC = 0, m_highC = 250;
    double m_low = 0, m_high = 250;
    int m_boxWidth = 30;
    int m_requiredWidth = 88;
    std::vector<double> m_labels;
};

class CScannerDataDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5647 };
    enum : int { IDC_SCANNER_PICTURE = 5648, IDC_SCANNER_LEGEND = 5649 };
    explicit CScannerDataDlg(QWidget* owner = nullptr);
    ~CScannerDataDlg() override;

    // Makes the modeless window (hidden) with the parent.
    BOOL Create(QWidget* parent);
    void SetUnitsFormatter(const CUnitsFormatter* formatter);
    // Whole degrees Celsius.
    void SetRange(double low, double high);
    double GetRangeLow() const { return m_low; }
    double GetRangeHigh() const { return m_high; }
    // The document's grid (not owned); the picture is built again.
    void SetData(const CScannerDataGrid* data);
    const CScannerDataGrid* GetScannerData() const { return m_data; }
    // Closing asks the owner (the document's command that switches the
    // window off); the window does not close itself.
    void SetCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }
    void OnCancel() override;

    CScannerDataWnd* GetImageWindow() const { return m_image; }
    CScannerDataLegendWnd* GetLegendWindow() const { return m_legend; }
    void LayoutChildren();
    // A saved rectangle cut to the screen and moved back onto it.
    static QRect PlaceOnScreen(const QRect& saved, const QRect& screen);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void SaveRectangle();

    const CUnitsFormatter* m_formatter = nullptr;
    const CScannerDataGrid* m_data = nullptr;
    double m_low = 0.0;
    double m_high = 250.0;
    CScannerDataWnd* m_image = nullptr;
    CScannerDataLegendWnd* m_legend = nullptr;
    std::function<void()> m_onClose;
};
