// Small helpers the control tests share: mouse events delivered straight to
// a widget, and a control's picture painted through its own PaintTo.
#pragma once

#include "platform/ui/dc.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace kalvix::controls::test {

// A fixture whose widget members need the application before they are
// made.
class CQtFixture : public ::testing::Test
{
protected:
    CQtFixture() { kalvix::ui::test::App(); }
};

// Delivers one mouse event. For a press or double click the held buttons
// default to the button itself, for a release and a move to none.
inline void Mouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                  Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (held == Qt::NoButton && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        held = button;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A press and release at one point.
inline void Click(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(widget, QEvent::MouseButtonPress, pos, button);
    Mouse(widget, QEvent::MouseButtonRelease, pos, button);
}

// The control's client picture, painted by its PaintTo(CDC*).
template <class Control>
QImage Render(Control& control)
{
    QImage image(control.width(), control.height(), QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    {
        CDC dc(&image);
        control.PaintTo(&dc);
        dc.Flush();
    }
    return image;
}

}  // namespace kalvix::controls::test
