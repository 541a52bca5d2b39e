// The board window of the enlarged animation: the prediction's board, its
// blocks coloured by the temperatures the prediction computes for the time
// index shown.
#pragma once

#include "kalvix/foundation/c2d_array.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/graph/ui/editors/large_animation_wnd.h"

#include <QPointer>

class CGNodedPcbWindow;
class CPredictor;

class CAnimationBoardView : public IAnimationBoardView
{
public:
    // The table is the animation's, filled here for every time index.
    CAnimationBoardView(QWidget* parent, CPredictor* predictor, C2DArray<CDegreesC>* nodeTemperatures);
    ~CAnimationBoardView() override;

    QWidget* GetWidget() override;
    void ShowTimeIndex(int index) override;
    void ShowNodeGrid(bool show) override;
    CGNodedPcbWindow* GetWindow() const { return m_window; }

    // The value handler of the board window: request 3 gives the block's
    // temperature from the table and returns 2; other requests return 0.
    int GetPcbNodeValue(int request, int x, int y, double* value) const;

    // What the enlarged animation window makes its board view with.
    static AnimationBoardViewFactory Factory(CPredictor* predictor, C2DArray<CDegreesC>* nodeTemperatures);

private:
    QPointer<CGNodedPcbWindow> m_window;
    CPredictor* m_predictor;
    C2DArray<CDegreesC>* m_nodeTemperatures;
};
