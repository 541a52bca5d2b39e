// The scanner-data window: the matrix of the last scanner import (one row
// per pixel of a scan line, one column per scan line) drawn as a heat
// picture, each value coloured on the range the window was given, with the
// matrix's size and its lowest and highest value.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CUnitsFormatter;
class QImage;
class QLabel;

class CScannerDataDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5647 };
    enum : int { IDC_SCANNER_PICTURE = 5648, IDC_SCANNER_SUMMARY = 5649 };
    using Matrix = std::vector<std::vector<int>>;

    explicit CScannerDataDlg(QWidget* owner = nullptr);
    ~CScannerDataDlg() override;

    // Makes the modeless window (hidden) with the parent.
    BOOL Create(QWidget* parent);
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // The range the colours span: at or below low black, at or above high
    // white.
    void SetDefaultRange(double low, double high);
    double GetRangeLow() const { return m_low; }
    double GetRangeHigh() const { return m_high; }
    // The matrix shown (not owned); null shows nothing.
    void SetScannerData(const Matrix* data);
    const Matrix* GetScannerData() const { return m_data; }
    // The picture drawn again from the matrix.
    void Refresh();
    // One pixel per value: x the scan line, y the pixel of the line.
    static QImage RenderMatrix(const Matrix& data, double low, double high);
    QString GetSummaryText() const;

private:
    const CUnitsFormatter* m_formatter = nullptr;
    const Matrix* m_data = nullptr;
    double m_low = 0.0;
    double m_high = 250.0;
    QLabel* m_picture = nullptr;
    QLabel* m_summary = nullptr;
};
