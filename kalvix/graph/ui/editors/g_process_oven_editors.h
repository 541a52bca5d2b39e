// The oven editors of the process kinds: the same zones, dragging and
// callbacks as CGOvenEditor, framed on the chart as the line being profiled
// (a wave-solder machine, an overhead paint line, a batch oven, a belt
// furnace, a tunnel kiln with its cars) with their own margins, direction
// arrow and picture.
#pragma once

#include "kalvix/graph/ui/editors/g_oven_editor.h"

// Shared by the process editors: the margins of the table (top with zones
// and without, bottom).
class CGProcessOvenEditor : public CGOvenEditor
{
public:
    double GetPictureOffset() const override { return 0.0; }
    void AdjustMargins() override;

protected:
    CGProcessOvenEditor(long marginLeft, long marginTop, long marginRight, long marginBottom, long topWithZones,
                        long topWithout, long bottom);
    // The base set-up, then the margins, then AdjustMargins.
    void SetupProcessChart();
    // The canvas rectangle, false when it cannot be read.
    bool ReadCanvasRect(CRect& rect) const;

    long m_marginLeft, m_marginTop, m_marginRight, m_marginBottom;
    long m_topWithZones, m_topWithout, m_bottom;
};

class CGWaveSolderOvenEditor : public CGProcessOvenEditor
{
public:
    CGWaveSolderOvenEditor();
    void SetupChart() override { SetupProcessChart(); }
    void DrawOvenPicture() override;
    void DrawDirectionArrow() override;
};

class CGPaintOvenEditor : public CGProcessOvenEditor
{
public:
    CGPaintOvenEditor();
    void SetupChart() override { SetupProcessChart(); }
    void DrawOvenPicture() override;
    void DrawDirectionArrow() override;
};

class CGBatchOvenEditor : public CGProcessOvenEditor
{
public:
    CGBatchOvenEditor();
    void SetupChart() override { SetupProcessChart(); }
    // Draws nothing: the base arrow stays for charts without the picture.
    void DrawOvenPicture() override {}
};

class CGFurnaceEditor : public CGProcessOvenEditor
{
public:
    CGFurnaceEditor();
    void SetupChart() override { SetupProcessChart(); }
    void DrawOvenPicture() override;
    void DrawDirectionArrow() override;
};

class CGKilnTunnelOvenEditor : public CGProcessOvenEditor
{
public:
    CGKilnTunnelOvenEditor();
    void SetupChart() override { SetupProcessChart(); }
    void DrawOvenPicture() override;
    void DrawDirectionArrow() override;
    void DrawKilnCar(long left, long top, long right, long bottom);
};

// The mimic pages' editor: the oven framed by three side labels, the arrow
// at the right always.
class CGMimicOvenEditor : public CGProcessOvenEditor
{
public:
    CGMimicOvenEditor();
    void SetupChart() override;
    void DrawOvenPicture() override;
    void DrawDirectionArrow() override;
    void SetSideLabels(const std::string& top, const std::string& middle, const std::string& bottom);
    const std::string& GetTopLabel() const { return m_topLabel; }
    const std::string& GetMiddleLabel() const { return m_middleLabel; }
    const std::string& GetBottomLabel() const { return m_bottomLabel; }

private:
    std::string m_topLabel, m_middleLabel, m_bottomLabel;
};
