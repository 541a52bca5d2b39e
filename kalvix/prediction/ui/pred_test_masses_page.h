// The masses page of the prediction test bench: a measured run of a noded
// board aligned by the predictor, which fits the board's node masses to it;
// probe 1 before and after, the first artefact run's probe 1 and the node
// masses of the probes; and the run's recipe predicted for the board.
#pragma once

#include "platform/ui/property_sheet.h"

class CGXGrid;
class CPSheetPredTest;
class QLineEdit;

class CPPagePredTestMasses : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 859 };
    explicit CPPagePredTestMasses(CPSheetPredTest* sheet);
    ~CPPagePredTestMasses() override;

    BOOL OnInitDialog() override;
    // The run of the path edit becomes the sheet's mass test run and the
    // predictor fits the board to it.
    void OnLoadAndAlign();
    // The mass test run's recipe predicted for the predictor's board, every
    // predicted probe listed.
    void OnPredict();
    CGXGrid* GetGrid() const { return m_grid; }
    QLineEdit* GetPathEdit() const { return m_path; }

private:
    CPSheetPredTest* m_sheet;
    CGXGrid* m_grid = nullptr;
    QLineEdit* m_path = nullptr;
};
