// The 3-D probe window: the run's product as a box seen from a view angle,
// with its probes at their places inside it (food and kiln loads). The
// printed reports draw it off screen into a picture of the size they need.
#pragma once

#include "kalvix/foundation/ui/offscreen_picture_window.h"

#include <array>

class CVekfile;

class CG3DProbeWindow : public COffscreenPictureWindow
{
    Q_OBJECT

public:
    using Vector3 = std::array<double, 3>;

    explicit CG3DProbeWindow(BOOL useOpenGLBuffer = FALSE);
    ~CG3DProbeWindow() override;

    // Print mode: white background, no interaction.
    void SetPrintMode(BOOL on) { m_printMode = on; }
    BOOL IsPrintMode() const { return m_printMode; }
    // Turns about the vertical, then the cross axis, in degrees.
    void SetViewAngle(const Vector3& angle) { m_viewAngle = angle; }
    const Vector3& GetViewAngle() const { return m_viewAngle; }
    // The run whose product (and probes) the window shows.
    void SetRun(const CVekfile* run) { m_run = run; }
    // A kiln load: the probes stand on the kiln's shelves.
    void SetKiln(BOOL kiln) { m_kiln = kiln; }
    BOOL IsKiln() const { return m_kiln; }
    BOOL UsesOpenGLBuffer() const { return m_useOpenGLBuffer; }

protected:
    QColor BackgroundColour() const override;
    void Draw(QPainter& painter, const QRect& area) const override;

private:
    BOOL m_useOpenGLBuffer;
    BOOL m_printMode = FALSE;
    BOOL m_kiln = FALSE;
    Vector3 m_viewAngle{30.0, 20.0, 0.0};
    const CVekfile* m_run = nullptr;
};
