// The nodes page of the prediction test bench: one property of every
// thermal node of a board as a map, a grid cell per node, with the probes'
// nodes coloured and their areal masses listed. The board is one loaded
// here, else the one the sheet's predictor holds.
#pragma once

#include "platform/ui/property_sheet.h"

#include <memory>

class CGXGrid;
class CNodedPcb;
class CPSheetPredTest;
class QLabel;

class CPPagePredTestNodes : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 935 };
    // The properties a button shows; areal mass stands in for the chosen
    // one on a board without component data.
    enum EProperty : int { kTotalMass = 0, kTopMass, kBottomMass, kOutlineMass, kSurfaceArea, kPlanArea,
                           kEmissivity, kArealMass, kNodeCover, kComponentShare, kSpecial, kComponentType,
                           kSpecificHeatCount };
    explicit CPPagePredTestNodes(CPSheetPredTest* sheet);
    ~CPPagePredTestNodes() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The grid sized to the board's nodes and its total masses shown.
    void Fill();
    void ShowNodeProperty(int property, const char* label);
    // The page's own board (taken; null: the predictor's again).
    void SetBoard(CNodedPcb* board);
    CGXGrid* GetGrid() const { return m_grid; }
    QString GetPropertyLabel() const;

private:
    const CNodedPcb* Source() const;

    CPSheetPredTest* m_sheet;
    std::unique_ptr<CNodedPcb> m_board;
    CGXGrid* m_grid = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_masses = nullptr;
};
