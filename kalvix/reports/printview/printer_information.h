// What the printer a report goes to says of itself: its capabilities, the
// colours and pens it offers and the colour setting of its job, shown by the
// printer settings dialog and used to decide on black-and-white printing.
#pragma once

#include <string>

class CPrinterInformation
{
public:
    std::string name;
    int numColours = 0;
    int bitsPerPixel = 0;
    int planes = 0;
    int brushes = 0;
    int pens = 0;
    int markers = 0;
    int fonts = 0;
    int widthMm = 0;
    int heightMm = 0;
    int widthPixels = 0;
    int heightPixels = 0;
    int dpiX = 0;
    int dpiY = 0;
    int aspectX = 0;
    int aspectY = 0;
    int aspectXY = 0;
    int paletteSize = 0;
    int reservedPalette = 0;
    int colourResolution = 0;
    int deviceStructureSize = 0;
    long long calculatedColours = 0;
    int solidPens = 0;
    int otherPens = 0;
    int colourSetting = 0;  // 1 monochrome, 2 colour

    // 4 for 2 bits over the planes, else 2 to the power of bits × planes.
    static long long CalculateColours(int bitsPerPixel, int planes);
    // Sets calculatedColours from the bit depth.
    void UpdateCalculatedColours() { calculatedColours = CalculateColours(bitsPerPixel, planes); }
    // Line by line, each ending in "\r\n".
    std::string Format() const;
};
