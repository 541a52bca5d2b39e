#pragma once
// CSelectFurnaceSurveyingDlg: the start-up choice between furnace surveying
// and the program's other way of working, two large picture tiles under a
// two-line title whose font is made as large as fits (36 points down to 8
// in steps of 2; when nothing fits no title is drawn and the next paint
// tries again). The dialog only reports the tile chosen (5243 furnace
// surveying, 5242 the other mode) or IDCANCEL.

#include "platform/ui/dialog.h"

#include <functional>
#include <utility>

class CHoverControl;
class QLabel;

// Line and text heights (pixels) measured at a font height.
using FurnaceTitleMeasure = std::function<std::pair<int, int>(int height)>;
// The first font height from 36 down to 8 (steps of 2) at which the text is
// no higher than one and a half lines; 0 when none fits.
int FitFurnaceSurveyingTitle(const FurnaceTitleMeasure& measure);

class CSelectFurnaceSurveyingDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 3339,
        IDC_FURNACE_SURVEYING = 5243,
        IDC_OTHER_MODE = 5242,
        IDC_VERSION = 4879,
        IDC_TITLE_AREA = 2766
    };
    explicit CSelectFurnaceSurveyingDlg(QWidget* parent = nullptr);
    ~CSelectFurnaceSurveyingDlg() override;

    BOOL OnInitDialog() override;
    void OnChoice(int commandId);
    // How the title is measured (the dialog's font by default).
    void SetTitleMeasure(FurnaceTitleMeasure measure) { m_measure = std::move(measure); }
    // The title's font height once one fitted, else 0; and the fittings run.
    int GetTitleHeight() const { return m_titleHeight; }
    int GetFittingCount() const { return m_fittings; }
    CHoverControl* GetTile(int commandId) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FitTitle();

    CHoverControl* m_pSurveying = nullptr;
    CHoverControl* m_pOther = nullptr;
    QLabel* m_pVersion = nullptr;
    FurnaceTitleMeasure m_measure;
    int m_titleHeight = 0;
    int m_fittings = 0;
};
