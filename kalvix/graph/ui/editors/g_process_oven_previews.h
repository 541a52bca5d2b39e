// The oven previews of the process kinds: the base preview's zones, labels
// and zoom with the margins, picture and arrow of a wave-solder machine, a
// batch oven (no picture), an overhead paint line, a belt furnace or a
// tunnel kiln.
#pragma once

#include "kalvix/graph/ui/editors/g_oven_preview.h"

// Shared by the process previews: the picture switch only repaints, and the
// set-up ends with the kind's margins.
class CGProcessOvenPreview : public CGOvenPreview
{
public:
    void SetShowOvenPicture(int show) override;

protected:
    // Margins left, right, bottom and the top with zones and without.
    CGProcessOvenPreview(long left, long right, long topWithZones, long topWithout, long bottom, int conveyor);
    void SetupChart() override;
    // The base arrow without the picture, else the kind's.
    void DrawDirectionArrow() override;
    virtual void DrawKindArrow() {}

    long m_left, m_right, m_topWithZones, m_topWithout, m_bottom;
};

class CGWaveSolderOvenPreview : public CGProcessOvenPreview
{
public:
    CGWaveSolderOvenPreview();

protected:
    void DrawOvenPicture() override;
    void DrawKindArrow() override;
};

class CGBatchOvenPreview : public CGProcessOvenPreview
{
public:
    CGBatchOvenPreview();

protected:
    void DrawOvenPicture() override {}
};

class CGPaintOvenPreview : public CGProcessOvenPreview
{
public:
    CGPaintOvenPreview();

protected:
    void DrawOvenPicture() override;
    void DrawKindArrow() override;
};

class CGFurnacePreview : public CGProcessOvenPreview
{
public:
    CGFurnacePreview();

protected:
    void DrawOvenPicture() override;
    void DrawKindArrow() override;
};

class CGKilnTunnelOvenPreview : public CGProcessOvenPreview
{
public:
    CGKilnTunnelOvenPreview();

protected:
    void DrawOvenPicture() override;
    void DrawKindArrow() override;
};
