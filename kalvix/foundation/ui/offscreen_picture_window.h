// The base of the windows that the printed reports draw off screen: a child
// window made hidden under its parent, whose drawing goes to the screen or
// into a picture of any size.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

class COffscreenPictureWindow : public QWidget
{
    Q_OBJECT

public:
    COffscreenPictureWindow();
    ~COffscreenPictureWindow() override;

    // A hidden child window of the parent with the id and name.
    BOOL Create(const QString& name, const CRect& rect, QWidget* parent, int id);
    // The drawing in a new picture of that size (null for an empty size).
    QImage RenderToImage(int width, int height) const;

protected:
    virtual QColor BackgroundColour() const { return Qt::white; }
    virtual void Draw(QPainter& painter, const QRect& area) const = 0;
    void paintEvent(QPaintEvent* event) override;
};
