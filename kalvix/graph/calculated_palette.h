// The five-stop colour ramp (black, blue, red, yellow, white) that turns a
// value into a colour: probe surfaces, thermographs and their scales.
#pragma once

#include "platform/afx/object.h"
#include "platform/afx/types.h"

class CCalculatedPalette : public CObject
{
    DECLARE_DYNCREATE(CCalculatedPalette)

public:
    // Stops 0, 64, 128, 192 and 256.
    CCalculatedPalette();
    CCalculatedPalette(double s0, double s1, double s2, double s3, double s4);

    // The colour of the value; the band (0..5) of the ramp it fell in.
    virtual COLORREF GetColour(double value, int* band = nullptr) const;
    // Low and high become stops 0 and 4 (swapped when reversed); the three
    // between divide the range in quarters.
    void SetRange(double low, double high);
    double GetStop(int index) const;
    int SetStop(int index, double value);

private:
    double m_stops[5];
};
