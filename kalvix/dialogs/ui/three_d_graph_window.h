// The 3-D graph window: the run's temperature probes as lines standing
// side by side in a box (probes across, temperature up, time away from the
// viewer), with its walls, dashed grid, edge bars, axis labels, the probes'
// names at the ends of their lines and a caption. It swings slowly to and
// fro, turns with the mouse and is moved and resized with held keys (W S A
// D Q E, T Y R F for the box, G the names, X Z the swing's speed) once it
// has been clicked; a double click stops or starts the swing. The graph
// view hands it one line per probe; each line is cut to what the box can
// show when it is handed over, not on every frame.
#pragma once

#include "kalvix/dialogs/ui/three_d_window.h"

#include <QPointF>

#include <string>
#include <vector>

class CUnitsFormatter;

class C3DGraphWindow : public C3DWindow
{
    Q_OBJECT

public:
    explicit C3DGraphWindow(QWidget* parent = nullptr, Clock clock = {});
    ~C3DGraphWindow() override;

    void ClearLines();
    // The lines fitted into the box: their range, the axes' ticks and the
    // fit; the camera, the box and the swing stay.
    void SetLines(std::vector<C3DGraphLine> lines);
    // The lines as handed over.
    const std::vector<C3DGraphLine>& GetLines() const { return m_lines; }
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return GetCaption(); }
    // The axes' labels: temperatures with one decimal and times as times
    // by the formatter given, else by the program's; "%.2f" of the value
    // without any. Explicit formats come before both.
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    double GetTimeMin() const { return m_model.GetTimeMin(); }
    double GetTimeMax() const { return m_model.GetTimeMax(); }
    double GetValueMin() const { return m_model.GetValueMin(); }
    double GetValueMax() const { return m_model.GetValueMax(); }
    void SetActive(BOOL active);

    C3DGraphModel& GetModel() { return m_model; }
    const C3DGraphModel& GetModel() const { return m_model; }
    // Where a point of the box stands in the window; false behind the eye.
    bool ProjectPoint(float x, float y, float z, QPointF& point) const;

    // The steps along the time axis each line is cut to.
    static constexpr int kTimeSteps = 512;

protected:
    void ProcessInput() override;
    void Animate(double seconds) override;
    void SetProjection(bool perspective) override;
    void DrawScene(QPainter& painter) override;
    void TrackMouse(const QPoint& point) override;
    void DrawOverlay(QPainter& painter) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Shown, the graph animates; hidden, its pacing thread stops.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DrawText(QPainter& painter, float x, float y, float z, const std::string& text, double scale, bool centred);
    void DrawDashedLine(QPainter& painter, const float from[3], int axis, float extent);

    C3DGraphModel m_model;
    std::vector<C3DGraphLine> m_lines;
    C3DGraphModel::LabelFormat m_valueLabel;
    C3DGraphModel::LabelFormat m_timeLabel;
    const CUnitsFormatter* m_formatter = nullptr;
    double m_aspect = 1.0;
    double m_focal = 1.0;
    // The turn's sines and cosines, worked out again only when the turn
    // changes (a frame projects every point of every line).
    struct STurn
    {
        double yaw = 0.0, pitch = 0.0;
        double cosYaw = 1.0, sinYaw = 0.0, cosPitch = 1.0, sinPitch = 0.0;
    };
    mutable STurn m_turn;
};
