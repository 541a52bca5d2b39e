/*
 * Turns the figures of a CPrinterInformation into a colour count and a plain text listing. Format
 * prints calculatedColours as it stands, so UpdateCalculatedColours has to run once bitsPerPixel
 * and planes are set, or the listing shows the initial 0.
 */
#include "kalvix/reports/printview/printer_information.h"

#include <cstdio>

long long CPrinterInformation::CalculateColours(int bitsPerPixel, int planes)
{
    const int bits = bitsPerPixel * planes;
    if (bits == 2)
        return 4;
    // A zero or negative bit count gives one colour, as a shift by a negative count is undefined.
    if (bits <= 0)
        return 1;
    // The cap keeps the shift inside a signed 64-bit value; 24 bits on 1 plane stay below it and
    // give 16777216.
    if (bits >= 62)
        return 1LL << 62;
    return 1LL << bits;
}

namespace {

// The format must hold exactly one %lld: int figures widen to long long through the parameter. A
// line over 127 characters is cut.
void AppendPrinterLine(std::string& text, const char* format, long long value)
{
    char line[128];
    std::snprintf(line, sizeof line, format, value);
    text += line;
}

const char* ColourWord(long long count)
{
    // A count of 2 or less reads as black and white, the initial 0 included.
    return count > 2 ? "  (Color)" : "  (Black and White)";
}

} // namespace

std::string CPrinterInformation::Format() const
{
    std::string text;
    if (!name.empty())
        text += name + "\r\n\r\n";
    AppendPrinterLine(text, "Physical Width in mm = %lld\r\n", widthMm);
    AppendPrinterLine(text, "Physical Height in mm = %lld\r\n", heightMm);
    AppendPrinterLine(text, "Width In Pixels = %lld\r\n", widthPixels);
    AppendPrinterLine(text, "Height In Pixels = %lld\r\n", heightPixels);
    AppendPrinterLine(text, "Color Bits per Pixel = %lld\r\n", bitsPerPixel);
    AppendPrinterLine(text, "Planes = %lld\r\n", planes);
    AppendPrinterLine(text, "Brushes = %lld\r\n", brushes);
    AppendPrinterLine(text, "Pens = %lld\r\n", pens);
    AppendPrinterLine(text, "Num Markers = %lld\r\n", markers);
    AppendPrinterLine(text, "Num Fonts = %lld\r\n", fonts);
    // No line end yet, so that the colour word lands on the same line.
    AppendPrinterLine(text, "Num Colors = %lld", numColours);
    text += ColourWord(numColours);
    text += "\r\n";
    AppendPrinterLine(text, "Size of device structure = %lld\r\n", deviceStructureSize);
    AppendPrinterLine(text, "Pixel Width = %lld\r\n", aspectX);
    AppendPrinterLine(text, "Pixel Height = %lld\r\n", aspectY);
    AppendPrinterLine(text, "Pixel Diagonal Length = %lld\r\n", aspectXY);
    AppendPrinterLine(text, "Horizontal dots per Inch = %lld\r\n", dpiX);
    AppendPrinterLine(text, "Vertical dots per Inch = %lld\r\n", dpiY);
    AppendPrinterLine(text, "Num Palette Entries = %lld\r\n", paletteSize);
    AppendPrinterLine(text, "Num Reserved Entries = %lld\r\n", reservedPalette);
    AppendPrinterLine(text, "Color Resolution = %lld\r\n", colourResolution);
    AppendPrinterLine(text, "\r\nCalculated Num Colours = %lld", calculatedColours);
    text += ColourWord(calculatedColours);
    text += "\r\n";
    AppendPrinterLine(text, "\r\nNumber of solid pens found = %lld", solidPens);
    text += ColourWord(solidPens);
    text += "\r\n";
    AppendPrinterLine(text, "Number of other pens found = %lld\r\n\r\n", otherPens);
    // Other settings, such as the initial 0, add no line.
    if (colourSetting == 2)
        text += "Color Printer setting = Color\r\n";
    else if (colourSetting == 1)
        text += "Color Printer setting = Monochrome\r\n";
    return text;
}
