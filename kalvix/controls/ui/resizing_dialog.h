// The base of the program's resizable dialogs with their own colours: when
// the use-colours flag is set, the background is painted in the background
// colour; buttons may take the button face and text colours.
#pragma once

#include "platform/ui/dialog.h"

class CResizingDialog : public CDialog
{
    Q_OBJECT

public:
    explicit CResizingDialog(UINT templateId = 0, QWidget* parent = nullptr);
    ~CResizingDialog() override;

    BOOL OnInitDialog() override;

    int m_bUseColours = 0;
    COLORREF m_clrBackground;
    COLORREF m_clrText = 0;
    COLORREF m_clrButtonFace;

protected:
    void paintEvent(QPaintEvent* event) override;
};
