// The colours page of the options sheet: the colours that mark a result as
// in alarm, valid or in warning, each picked from the probe palette.
#pragma once

#include "kalvix/options/ui/options_page.h"

#include <memory>

class CColorButton;
class CColorPopup;

class CGlobalOptionsColorsDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 526,
        IDC_ALARM_COLOUR = 5498,
        IDC_VALID_COLOUR = 5497,
        IDC_WARNING_COLOUR = 5499,
        IDC_ALARM_LABEL = 33487,
        IDC_VALID_LABEL = 33489,
        IDC_WARNING_LABEL = 33488,
    };

    CGlobalOptionsColorsDlg();
    ~CGlobalOptionsColorsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CColorButton* GetButton(int id) const;
    CColorPopup* GetPopup() const { return m_popup.get(); }

protected:
    void EnableControls(bool editable) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ClosePicker();

    std::unique_ptr<CColorPopup> m_popup;
};
