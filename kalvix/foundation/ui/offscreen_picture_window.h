// The base of the windows that the printed reports draw off screen: a child
// window made hidden under its parent, whose drawing goes to the screen or
// into a picture of any size. On screen it tells its owner about a click.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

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

    // What the user does on the picture: a click (1) and a probe picked (2)
    // with the probe's index (-1 for a click); a new handler replaces the
    // old.
    using EventHandler = std::function<void(int event, int probe)>;
    void SetClickCallback(EventHandler handler) { m_onClick = std::move(handler); }
    void SetProbeCallback(EventHandler handler) { m_onProbe = std::move(handler); }
    const EventHandler& GetClickCallback() const { return m_onClick; }
    const EventHandler& GetProbeCallback() const { return m_onProbe; }

protected:
    virtual QColor BackgroundColour() const { return Qt::white; }
    virtual void Draw(QPainter& painter, const QRect& area) const = 0;
    void paintEvent(QPaintEvent* event) override;
    // A left click reaches the click handler.
    void mousePressEvent(QMouseEvent* event) override;

private:
    EventHandler m_onClick;
    EventHandler m_onProbe;
};
