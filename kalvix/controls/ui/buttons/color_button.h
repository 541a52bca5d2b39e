// A button that shows a colour as a swatch; a click opens the colour
// selection popup under it (CColorPopup does that for its owner and puts the
// chosen palette colour back on the button).
#pragma once

#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "platform/afx/types.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class CBitmap;
class CDC;
class CProbeColors;

class CColorButton : public QWidget
{
    Q_OBJECT

public:
    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    // Repaints the swatch at once.
    void Redraw();
    // Returns the previous disabled state.
    BOOL EnableWindow(BOOL enable);
    void PaintTo(CDC* target);

    COLORREF m_colour = 0xFFFFFF;
    int m_bFocused = 0;

signals:
    // The left button was released over the button after a press on it.
    void Clicked(CColorButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::unique_ptr<CBitmap> m_pCache;
    int m_bNeedsRedraw = 1;
    bool m_bPressed = false;
};

// An owner's one colour popup: opened under a colour button (or under a
// point), it sets the button's colour when the user picks one and closes.
class CColorPopup : public QObject
{
    Q_OBJECT

public:
    // The owner window receives the dialog's registered message.
    CColorPopup(QWidget* owner, const CProbeColors* palette);
    ~CColorPopup() override;

    // Opens the popup for the button; a click while a popup is open closes
    // it (and on the button that opened it only gives that button the
    // focus again).
    void OnButtonClicked(CColorButton* button);
    void Close();
    bool IsOpen() const { return !m_dialog.isNull(); }
    CSelectColorDlg* GetDialog() const { return m_dialog.data(); }

signals:
    void ColourChosen(CColorButton* button, COLORREF colour);

private:
    void OnColourSelected();

    QWidget* m_owner;
    const CProbeColors* m_palette;
    QPointer<CSelectColorDlg> m_dialog;
    QPointer<CColorButton> m_button;
};
