// The item of a wave solder analysis: its result grid and, to the right of
// it, the contact-time pictures of the main wave and of the chip wave (each
// probe's contact with the solder wave), which follow each other's toggle.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"

#include <memory>

class CFont;
class CUnitsFormatter;
class CWaveSolderAnalysisResults;
class CWaveSolderGraphicWnd;

class CAnalysisWaveSolderViewPageItem : public CAnalysisKindViewPageItem
{
    Q_OBJECT
public:
    CAnalysisWaveSolderViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis = nullptr);
    ~CAnalysisWaveSolderViewPageItem() override;

    BOOL CreateContents() override;
    BOOL ToggleGridOrientation() override;
    CRect GetItemRect() override;
    BOOL IsGridWidthLimited() const override;

    CWaveSolderGraphicWnd* GetWavePicture(bool chip) const { return chip ? m_pChipPicture : m_pMainPicture; }
    // Fills a picture with the probes' contact times of the main or chip wave.
    void FillContactTimes(CWaveSolderGraphicWnd* picture, CWaveSolderAnalysisResults* results, bool chip,
                          const CUnitsFormatter* formatter);
    void PositionWavePictures();
    // A picture's toggle changed: remembered in the view options and given
    // to the other picture (without telling back). 0 without page, view or
    // options.
    int OnPictureToggled(int state, const CWaveSolderGraphicWnd* sender);
    // Whether the run or a visible overlay has a marked rise in its wave
    // solder results.
    bool HasFlaggedWaveResult() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CWaveSolderGraphicWnd* CreateWavePicture(bool chip);
    // The width of a picture for the run's oven (0 without one).
    int PictureWidth() const;

    CWaveSolderGraphicWnd* m_pMainPicture = nullptr;
    CWaveSolderGraphicWnd* m_pChipPicture = nullptr;
    std::unique_ptr<CFont> m_pFonts[2];
};
