// The probe-lines window: the run's temperature probes as lines in a 3-D
// box (time across, temperature up, one probe behind the other), the form
// of the 3-D chart that the option "UseNew3DGraph" selects. The view hands
// it one line per probe; it computes their extents and draws them in an
// oblique projection.
#pragma once

#include "kalvix/graph/three_d_graph_model.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <string>
#include <vector>

class C3DGraphWindow : public QWidget
{
    Q_OBJECT

public:
    explicit C3DGraphWindow(QWidget* parent = nullptr);

    void ClearLines() { m_lines.clear(); update(); }
    void SetLines(std::vector<C3DGraphLine> lines);
    const std::vector<C3DGraphLine>& GetLines() const { return m_lines; }
    void SetTitle(const std::string& title) { m_title = title; update(); }
    const std::string& GetTitle() const { return m_title; }
    // The time and value ranges over every line; FALSE without points.
    BOOL ComputeLineExtents();
    double GetTimeMin() const { return m_timeMin; }
    double GetTimeMax() const { return m_timeMax; }
    double GetValueMin() const { return m_valueMin; }
    double GetValueMax() const { return m_valueMax; }
    void SetActive(BOOL active) { m_active = active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<C3DGraphLine> m_lines;
    std::string m_title;
    double m_timeMin = 0.0, m_timeMax = 1.0, m_valueMin = 0.0, m_valueMax = 1.0;
    BOOL m_active = FALSE;
};
