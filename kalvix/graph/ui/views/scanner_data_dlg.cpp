#include "kalvix/graph/ui/views/scanner_data_dlg.h"

#include "kalvix/foundation/ui/probe_map_editor.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

CScannerDataDlg::CScannerDataDlg(QWidget* owner) : CDialog(IDD, owner) {}

CScannerDataDlg::~CScannerDataDlg() = default;

BOOL CScannerDataDlg::Create(QWidget* parent)
{
    if (m_picture != nullptr)
        return FALSE;
    if (parent != nullptr)
        setParent(parent, Qt::Tool);
    setModal(false);
    setWindowTitle(QStringLiteral("Scanner Data"));
    auto* layout = new QVBoxLayout(this);
    m_picture = new QLabel(this);
    m_picture->setMinimumSize(200, 100);
    m_picture->setScaledContents(true);
    AddControl(m_picture, IDC_SCANNER_PICTURE);
    m_summary = new QLabel(this);
    AddControl(m_summary, IDC_SCANNER_SUMMARY);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_summary);
    resize(420, 260);
    hide();
    return TRUE;
}

void CScannerDataDlg::SetDefaultRange(double low, double high)
{
    m_low = std::min(low, high);
    m_high = std::max(low, high);
}

void CScannerDataDlg::SetScannerData(const Matrix* data)
{
    m_data = data;
}

QImage CScannerDataDlg::RenderMatrix(const Matrix& data, double low, double high)
{
    const int rows = static_cast<int>(data.size());
    int columns = 0;
    for (const auto& row : data)
        columns = std::max(columns, static_cast<int>(row.size()));
    if (rows == 0 || columns == 0)
        return QImage();
    QImage image(columns, rows, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < rows; ++y) {
        const auto& row = data[static_cast<size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const COLORREF c = CProbeMapEditor::HeatColour(row[static_cast<size_t>(x)], low, high);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    return image;
}

QString CScannerDataDlg::GetSummaryText() const
{
    if (m_data == nullptr || m_data->empty())
        return QStringLiteral("No scanner data");
    int lowest = INT_MAX, highest = INT_MIN;
    size_t lines = 0;
    for (const auto& row : *m_data) {
        lines = std::max(lines, row.size());
        for (int v : row) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    if (lines == 0)
        return QStringLiteral("No scanner data");
    return QStringLiteral("%1 scan lines of %2 pixels, values %3 to %4")
        .arg(lines)
        .arg(m_data->size())
        .arg(lowest)
        .arg(highest);
}

void CScannerDataDlg::Refresh()
{
    if (m_picture == nullptr)
        return;
    const QImage image = m_data != nullptr ? RenderMatrix(*m_data, m_low, m_high) : QImage();
    m_picture->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    m_summary->setText(GetSummaryText());
}
