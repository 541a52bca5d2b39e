// The text files of a line-scan camera: a header of three keys, then one
// scan line per text line, each value ended by a tab. The matrix has one
// row per pixel of a scan line and one column per scan line.
#pragma once

#include <istream>
#include <vector>

struct SScannerFile
{
    // Rows (pixels) of columns (scan lines); cells no line fills are 0.
    std::vector<std::vector<int>> matrix;
    // The header asked for more cells than a matrix may hold.
    bool tooLarge = false;

    static constexpr long long kMaxCells = 16'000'000;

    // Reads the header keys in their order ("StartOfDataAtLine",
    // "NumberOfLines:", "NumberOfPixels:", each followed by its number read
    // as atoi reads it), then the data lines numbered from the start line
    // on. A file without all three keys, or with a size of 0, gives an
    // empty matrix; so does a size above kMaxCells (tooLarge set).
    static SScannerFile Read(std::istream& in);
};
