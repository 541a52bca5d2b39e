// The last page of the analysis settings sheet: the colours in which the
// result grids mark values that pass, warn or fail. A click on a colour
// button drops the probe palette below it; a second click closes it.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

class CColorButton;
class CSelectColorDlg;

inline constexpr UINT IDD_ANALYSIS_COLOUR_PAGE = 24057;
inline constexpr UINT IDC_PASS_COLOUR = 33579;
inline constexpr UINT IDC_WARNING_COLOUR = 33580;
inline constexpr UINT IDC_FAIL_COLOUR = 33581;

class CAnalysisPropertyPageColor : public CPropertyPage
{
    Q_OBJECT
public:
    CAnalysisPropertyPageColor();
    ~CAnalysisPropertyPageColor() override;

    void SetPassColour(COLORREF colour) { m_passColour = colour; }
    void SetWarningColour(COLORREF colour) { m_warningColour = colour; }
    void SetFailColour(COLORREF colour) { m_failColour = colour; }
    void SetColoursEditable(int editable) { m_bColoursEditable = editable; }
    COLORREF GetPassColour() const { return m_passColour; }
    COLORREF GetWarningColour() const { return m_warningColour; }
    COLORREF GetFailColour() const { return m_failColour; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Opens the palette under the button, or closes it when it is open
    // for that button.
    void OpenPalette(CColorButton* button);
    // The palette's choice onto its button.
    void OnColourSelected();
    void ClosePalette();
    CSelectColorDlg* GetPalettePopup() const { return m_pPopup; }
    CColorButton* GetColourButton(UINT id) const;

    int m_bShowWarningColour = 0;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    CColorButton* m_pWarningButton = nullptr;
    CColorButton* m_pPassButton = nullptr;
    CColorButton* m_pFailButton = nullptr;
    COLORREF m_passColour = 0xFFFFFF;
    COLORREF m_warningColour = 0xFFFF00;
    COLORREF m_failColour = 0x0000FF;
    int m_bColoursEditable = 1;
    CSelectColorDlg* m_pPopup = nullptr;
    CColorButton* m_pPopupButton = nullptr;
};
