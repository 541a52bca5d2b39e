// The choice of the kind of set-up document to create: a new oven, a new
// product or a new recipe, as three large picture buttons. The dialog ends
// with the chosen button's id, IDCANCEL when closed otherwise.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CHoverControl;

class CSelectOvenProductRecipeDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 2765,
        IDC_PANEL = 2766,
        IDC_NEW_OVEN = 1979,
        IDC_NEW_PRODUCT = 1980,
        IDC_NEW_RECIPE = 1983,
        IDC_HELP_BUTTON = 9,
    };
    static constexpr UINT IDS_CAPTION = 2239;

    explicit CSelectOvenProductRecipeDlg(QWidget* parent = nullptr);
    ~CSelectOvenProductRecipeDlg() override;

    BOOL OnInitDialog() override;
    void OnChoice(int commandId);
    CHoverControl* GetButton(int commandId) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<CHoverControl*> m_buttons;
};
