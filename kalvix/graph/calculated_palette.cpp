#include "kalvix/graph/calculated_palette.h"

#include <cmath>
#include <utility>

IMPLEMENT_DYNCREATE(CCalculatedPalette, CObject)

CCalculatedPalette::CCalculatedPalette() : m_stops{0, 64, 128, 192, 256} {}

CCalculatedPalette::CCalculatedPalette(double s0, double s1, double s2, double s3, double s4)
    : m_stops{s0, s1, s2, s3, s4}
{
}

COLORREF CCalculatedPalette::GetColour(double x, int* band) const
{
    const double* s = m_stops;
    // The step within a band, 0..255.
    auto step = [x](double lower, double upper) {
        const double f = std::floor((x - lower) / (upper - lower) * 100.0 * 255.0 / 100.0);
        return static_cast<int>(static_cast<long long>(f) % 256);
    };
    int b;
    COLORREF colour;
    if (x <= s[0]) {
        b = 0;
        colour = RGB(0, 0, 0);
    } else if (s[0] < x && x <= s[1]) {
        b = 1;
        colour = RGB(0, 0, step(s[0], s[1]));
    } else if (s[1] < x && x <= s[2]) {
        b = 2;
        const int f = step(s[1], s[2]);
        colour = RGB(f, 0, 255 - f);
    } else if (s[2] < x && x <= s[3]) {
        b = 3;
        colour = RGB(255, step(s[2], s[3]), 0);
    } else if (s[3] < x && x <= s[4]) {
        b = 4;
        colour = RGB(255, 255, step(s[3], s[4]));
    } else {
        b = 5;
        colour = RGB(255, 255, 255);
    }
    if (band)
        *band = b;
    return colour;
}

void CCalculatedPalette::SetRange(double low, double high)
{
    if (low > high)
        std::swap(low, high);
    const double q = (high - low) * 0.25;
    m_stops[0] = low;
    m_stops[1] = low + q;
    m_stops[2] = m_stops[1] + q;
    m_stops[3] = m_stops[2] + q;
    m_stops[4] = high;
}

double CCalculatedPalette::GetStop(int index) const
{
    return index >= 0 && index < 5 ? m_stops[index] : 0.0;
}

int CCalculatedPalette::SetStop(int index, double value)
{
    if (index >= 0 && index < 5)
        m_stops[index] = value;
    return index;
}
