// A page of text the owning wizard fills: an introduction, bulleted
// instruction lines and an optional picture with a caption. The lines are
// laid out to the space the page has: the page grows when they do not fit,
// and the lines spread out when there is room to spare.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CStaticBitmap;
class QLabel;

inline constexpr UINT IDD_WIZARD_INSTRUCTIONS = 746;
inline constexpr int IDC_INSTRUCTIONS_INTRO = 2985;
// Control ids of the lines: bullet, text, next bullet, ...
inline constexpr int IDC_INSTRUCTIONS_FIRST_LINE = 10000;

class CWizardInstructionsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardInstructionsDlg(CWizard* wizard, int* choice = nullptr);
    ~CWizardInstructionsDlg() override;

    // Before the page is created: its controls are made for the lines then.
    void AddInstruction(const CString& text) { m_lines.push_back(text); }

    int GetNextChoice() override { return 0; }
    int HideFinish() override { return 1; }
    int OnPrepareLayout(BOOL forward) override;
    int OnHelp() override;

    // Where the last layout put line i's text, and the caption's.
    QRect GetLineRect(int index) const;
    QRect GetCaptionRect() const;

    int* m_pChoice;
    int m_nWizardKind = 16;
    CString m_strIntroduction;
    int m_bPicture = 0;
    CString m_strPictureCaption;
    UINT m_nPictureId = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<CString> m_lines;
    std::vector<QWidget*> m_lineControls;   // bullet and text per line
    QLabel* m_pIntro = nullptr;
    CStaticBitmap* m_pPicture = nullptr;
    QLabel* m_pCaption = nullptr;
    QSize m_templateSize;
    bool m_bHasFont = false;
};
