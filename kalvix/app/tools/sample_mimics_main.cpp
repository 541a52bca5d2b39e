// Writes the mimic pictures the program folder ships with: small symbols of
// what stands along an oven (fan, heater, cooling, exhaust, conveyor drive,
// gas inlet), one ".mim" file each, on a white ground that is their
// transparent colour.
//
//   kalvix_sample_mimics OUTPUT_FOLDER
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/registry/stored_classes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The side must stay a multiple of 4, since MakeDib writes its rows without padding, and the
// drawing functions use fixed coordinates that suit 24.
constexpr int kMimicSide = 24;

struct SMimicColour {
    unsigned char r, g, b;
};

// A 24 by 24 picture drawn pixel by pixel, top row first.
class CMimicCanvas {
public:
    CMimicCanvas() { std::memset(m_pixels, 255, sizeof m_pixels); }

    // Points outside the picture are dropped, so callers need not clip their shapes.
    void Plot(int x, int y, SMimicColour c)
    {
        if (x < 0 || y < 0 || x >= kMimicSide || y >= kMimicSide)
            return;
        unsigned char* p = m_pixels[y][x];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    // Every pixel whose centre the test takes.
    void Fill(const std::function<bool(double, double)>& inside, SMimicColour c)
    {
        // Centres lie half a pixel in, so coordinates run from 0 to 24 and (12, 12) is the corner
        // the four middle pixels share; shapes around it come out symmetrical.
        for (int y = 0; y < kMimicSide; ++y)
            for (int x = 0; x < kMimicSide; ++x)
                if (inside(x + 0.5, y + 0.5))
                    Plot(x, y, c);
    }
    // Paints the pixels within half the width of the segment, which gives it round ends. A width
    // of 4 down x = 12 takes the centres 10.5 to 13.5, so columns 10 to 13.
    void Line(double x0, double y0, double x1, double y1, double width, SMimicColour c)
    {
        Fill([=](double x, double y) {
            const double dx = x1 - x0, dy = y1 - y0;
            const double len2 = dx * dx + dy * dy;
            // t is the place along the segment nearest to the pixel; a segment of no length keeps
            // t at 0 and becomes a dot instead of dividing by zero.
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const double px = x0 + t * dx - x, py = y0 + t * dy - y;
            return px * px + py * py <= width * width / 4;
        }, c);
    }
    // The width straddles the radius: r 10 and width 1.6 paint distances from 9.2 to 10.8.
    void Ring(double cx, double cy, double r, double width, SMimicColour c)
    {
        Fill([=](double x, double y) {
            const double d = std::hypot(x - cx, y - cy);
            return std::fabs(d - r) <= width / 2;
        }, c);
    }
    void Disc(double cx, double cy, double r, SMimicColour c)
    {
        Fill([=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; }, c);
    }

    // A bottom-up 24-bit DIB of the picture (owned by the caller).
    HDIB MakeDib() const
    {
        const size_t row = kMimicSide * 3;  // already a multiple of 4
        HDIB dib = CreateDib24(kMimicSide, kMimicSide);
        if (!dib)
            return nullptr;
        // A 24-bit DIB has no colour table here, so the pixels follow the header directly.
        uint8_t* bits = DibData(dib) + dib::kInfoHeaderSize;
        for (int y = 0; y < kMimicSide; ++y) {
            // The top row goes last: y = 0 lands in row 23, at byte 72 * 23 = 1656.
            uint8_t* out = bits + row * static_cast<size_t>(kMimicSide - 1 - y);
            for (int x = 0; x < kMimicSide; ++x) {
                // A DIB stores blue, green, red, the reverse of the canvas.
                out[3 * x] = m_pixels[y][x][2];
                out[3 * x + 1] = m_pixels[y][x][1];
                out[3 * x + 2] = m_pixels[y][x][0];
            }
        }
        return dib;
    }

private:
    // Indexed row first, then column, then red, green, blue.
    unsigned char m_pixels[kMimicSide][kMimicSide][3];
};

// None of the colours is white, which would vanish as the transparent ground.
constexpr SMimicColour kMimicRed{200, 30, 30};
constexpr SMimicColour kMimicBlue{30, 80, 200};
constexpr SMimicColour kMimicGrey{90, 90, 90};
constexpr SMimicColour kMimicGreen{20, 140, 60};
constexpr SMimicColour kMimicOrange{230, 120, 20};

void DrawFanMimic(CMimicCanvas& c)
{
    c.Ring(12, 12, 10, 1.6, kMimicGrey);
    const double pi = 3.14159265358979;
    for (int blade = 0; blade < 4; ++blade) {
        // The blades stand at 22.5, 112.5, 202.5 and 292.5 degrees. With their round ends they
        // reach 7.5 + 1.6 = 9.1, just short of the ring's inner edge at 9.2.
        const double a = blade * pi / 2 + pi / 8;
        c.Line(12, 12, 12 + 7.5 * std::cos(a), 12 + 7.5 * std::sin(a), 3.2, kMimicBlue);
    }
    // Drawn last, because later shapes overwrite earlier ones and the hub has to cover the blades'
    // crossing.
    c.Disc(12, 12, 2, kMimicGrey);
}

void DrawHeaterMimic(CMimicCanvas& c)
{
    // A heating element: a zigzag between two terminals.
    const double xs[] = {3, 6, 9, 12, 15, 18, 21};
    // y grows downwards, so even strokes climb from 18 to 6 and odd ones fall back, each starting
    // where the last ended.
    for (int i = 0; i + 1 < 7; ++i)
        c.Line(xs[i], i % 2 ? 6 : 18, xs[i + 1], i % 2 ? 18 : 6, 2.2, kMimicRed);
    c.Line(1, 18, 3, 18, 2.2, kMimicGrey);
    c.Line(21, 6, 23, 6, 2.2, kMimicGrey);
}

void DrawCoolingMimic(CMimicCanvas& c)
{
    const double pi = 3.14159265358979;
    // Each stroke is a whole diameter, so three of them 60 degrees apart make six arms.
    for (int arm = 0; arm < 3; ++arm) {
        const double a = arm * pi / 3;
        c.Line(12 - 10 * std::cos(a), 12 - 10 * std::sin(a), 12 + 10 * std::cos(a), 12 + 10 * std::sin(a), 2,
               kMimicBlue);
    }
    c.Disc(12, 12, 2.5, kMimicBlue);
}

void DrawExhaustMimic(CMimicCanvas& c)
{
    // A flue with the gas leaving upwards.
    c.Line(12, 22, 12, 7, 4, kMimicGrey);
    // Both strokes start at the tip (12, 2) and spread downwards, forming an arrowhead above the
    // flue.
    c.Line(12, 2, 5, 10, 2.4, kMimicOrange);
    c.Line(12, 2, 19, 10, 2.4, kMimicOrange);
}

void DrawConveyorMimic(CMimicCanvas& c)
{
    c.Ring(5, 12, 3.5, 1.6, kMimicGrey);
    c.Ring(19, 12, 3.5, 1.6, kMimicGrey);
    // The belt runs at 12 - 3.5 and 12 + 3.5, touching the rollers' tops and bottoms.
    c.Line(5, 8.5, 19, 8.5, 1.6, kMimicGreen);
    c.Line(5, 15.5, 19, 15.5, 1.6, kMimicGreen);
    // These two strokes meet on the upper belt at (17, 8.5), an arrow pointing right.
    c.Line(13, 5, 17, 8.5, 1.4, kMimicGreen);
    c.Line(13, 12, 17, 8.5, 1.4, kMimicGreen);
}

void DrawGasInletMimic(CMimicCanvas& c)
{
    // A nozzle blowing gas downwards onto the product.
    c.Line(4, 4, 20, 4, 3, kMimicGrey);
    c.Line(12, 4, 12, 12, 3, kMimicGrey);
    c.Line(12, 14, 7, 21, 1.6, kMimicBlue);
    c.Line(12, 14, 12, 22, 1.6, kMimicBlue);
    c.Line(12, 14, 17, 21, 1.6, kMimicBlue);
}

struct SSampleMimic {
    const char* name;
    void (*draw)(CMimicCanvas&);
};

// The name serves both as the mimic's stored name and as its file name, so it must be unique and
// valid in a path.
constexpr SSampleMimic kSampleMimics[] = {
    {"Fan", DrawFanMimic},         {"Heater", DrawHeaterMimic},       {"Cooling", DrawCoolingMimic},
    {"Exhaust", DrawExhaustMimic}, {"Conveyor", DrawConveyorMimic},   {"Gas Inlet", DrawGasInletMimic},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    RegisterStoredClasses();
    std::string folder = argv[1];
    // An empty folder stays empty, so the files go to the current directory rather than the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (const SSampleMimic& mimic : kSampleMimics) {
        // A fresh canvas for each mimic starts white, so nothing of the previous symbol remains.
        CMimicCanvas canvas;
        mimic.draw(canvas);
        CMimicFile file;
        file.SetBitmap(canvas.MakeDib());
        file.SetName(mimic.name);
        file.SetSource("Kalvix");
        const std::string path = folder + mimic.name + ".mim";
        // The first failure ends the program with status 1, leaving the files already written in
        // place; wrong usage gives 2.
        if (!file.SaveToFile(path.c_str())) {
            std::fprintf(stderr, "%s could not be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
