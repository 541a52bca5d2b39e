// The main temperature-against-time view. This view draws each probe of the
// current run as a line in its probe colour over the run's full zoom; the
// chart of the graph library takes its place when it lands. A zoom of the
// user (zoom mode other than 0) narrows the time span and sets the scale.
#pragma once

#include "platform/afx/types.h"

#include <QWidget>

#include <functional>
#include <vector>

class CVekfile;
class CProbeColors;
class CMilliseconds;

class CGraphView : public QWidget
{
    Q_OBJECT
public:
    explicit CGraphView(QWidget* parent = nullptr);
    ~CGraphView() override;

    // Where the view finds the run to draw (the document's current run).
    void SetRunSource(std::function<const CVekfile*()> source) { m_runSource = std::move(source); }
    // A document hint: every hint redraws the view.
    void OnDocumentUpdate(int hint);
    // The probe colours (the options' palette when given, else the default).
    void SetProbeColors(const CProbeColors* colors) { m_colors = colors; }
    COLORREF GetProbeColour(int probe) const;
    // The plot area inside the widget (the strip of run tabs is above it).
    QRect PlotRect() const;
    void SetTopMargin(int pixels);
    // The display mode: 0 normal, 1 the 3-D surface, 2, 6 and 7 the other
    // graphs, 3 to 5 the live modes.
    int GetDisplayMode() const { return m_nDisplayMode; }
    void SetDisplayMode(int mode) { m_nDisplayMode = mode; }
    // The part of the view that depends on the run drawn again for it.
    void RefreshRunDependent(const CVekfile* /*run*/) { update(); }

    // The data cursor's callbacks of the two probe windows (window 0 or 1):
    // each hears the time under the cursor while it is set.
    using DataCursorCallback = std::function<void(const CMilliseconds& time)>;
    void SetProbeWindowCursorCallback(int window, DataCursorCallback callback);
    void ClearProbeWindowCursorCallback(int window);
    bool HasProbeWindowCursorCallback(int window) const;
    // The data cursor moved to the time: the probe windows hear of it.
    void OnDataCursorMoved(const CMilliseconds& time);

    // A point of a probe's line: where it is drawn across, its value and its
    // sample.
    struct SLinePoint {
        double x = 0.0;
        double value = 0.0;
        int index = 0;
    };
    // A probe's readings and what one pass over them gives: the value range
    // and the points of its line.
    struct SProbeLine {
        const double* values = nullptr;
        int count = 0;
        double step = 0.0;
        double low = 0.0;
        double high = 0.0;
        std::vector<SLinePoint> points;
    };
    // The range over every reading, and the line over the plot from t0 to t1
    // with at most four points a pixel column (the first, lowest, highest and
    // last sample of the column): it covers the pixels of the line through
    // every sample.
    static void BuildProbeLine(SProbeLine& line, const QRect& plot, double t0, double t1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<const CVekfile*()> m_runSource;
    const CProbeColors* m_colors = nullptr;
    int m_topMargin = 0;
    DataCursorCallback m_probeWindowCursor[2];
    int m_nDisplayMode = 0;
};
