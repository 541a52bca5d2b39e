// A standard push button that passes every key press on to its parent, so
// that a dialog or composite control can handle keys while the button has
// the focus. With want arrows set the arrow keys reach it too (instead of
// moving the focus).
#pragma once

#include "platform/afx/types.h"

#include <QPushButton>

class CSubclassedButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CSubclassedButton(QWidget* parent = nullptr);
    ~CSubclassedButton() override;

    int m_bWantArrows = 0;

signals:
    // The key (a Qt key code) with its repeat flag and modifiers.
    void KeyDown(int key, bool autoRepeat, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
