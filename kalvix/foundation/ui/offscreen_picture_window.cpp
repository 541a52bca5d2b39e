#include "kalvix/foundation/ui/offscreen_picture_window.h"

#include "platform/ui/dialog.h"
#include "platform/ui/qt_convert.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

COffscreenPictureWindow::COffscreenPictureWindow() = default;

COffscreenPictureWindow::~COffscreenPictureWindow() = default;

BOOL COffscreenPictureWindow::Create(const QString& name, const CRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setObjectName(name);
    setWindowTitle(name);
    setGeometry(kalvix::ui::ToQRect(rect));
    kalvix::ui::SetControlId(this, id);
    hide();
    return TRUE;
}

QImage COffscreenPictureWindow::RenderToImage(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(BackgroundColour());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, QRect(0, 0, width, height));
    return image;
}

void COffscreenPictureWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColour());
    Draw(painter, rect());
}

void COffscreenPictureWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick(1, -1);
    QWidget::mousePressEvent(event);
}
