/*
 * Reads the stream once, line by line, with keysFound as the state: each header key is looked for
 * only after the one before it, and on a later line. The first line after the third key sizes the
 * matrix, and from the start line on each text line fills one column.
 */
#include "kalvix/app/scanner_file.h"

#include <cstdlib>
#include <string>

namespace {

// The number after the key, as atoi reads it; false when the line lacks the
// key.
bool FindKey(const std::string& line, const char* key, int& number)
{
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return false;
    number = std::atoi(line.c_str() + at + std::char_traits<char>::length(key));
    return true;
}

} // namespace

SScannerFile SScannerFile::Read(std::istream& in)
{
    SScannerFile file;
    int startLine = 0, lines = 0, pixels = 0;
    int keysFound = 0;
    bool sized = false;
    int column = 0;
    std::string text;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (keysFound == 0) {
            keysFound = FindKey(text, "StartOfDataAtLine", startLine) ? 1 : 0;
            continue;
        }
        if (keysFound == 1) {
            keysFound = FindKey(text, "NumberOfLines:", lines) ? 2 : 1;
            continue;
        }
        if (keysFound == 2) {
            keysFound = FindKey(text, "NumberOfPixels:", pixels) ? 3 : 2;
            continue;
        }
        if (!sized) {
            sized = true;
            if (pixels <= 0 || lines <= 0)
                return file;
            // Widened before the product, since 100000 by 100000 would overflow an int.
            if (static_cast<long long>(pixels) * lines > kMaxCells) {
                file.tooLarge = true;
                return file;
            }
            file.matrix.assign(static_cast<size_t>(pixels), std::vector<int>(static_cast<size_t>(lines), 0));
        }
        // Line numbers start at 1 and count the header too. A start line inside the header lets
        // the first line after it be column 0.
        if (lineNumber < startLine)
            continue;
        if (column < lines) {
            size_t begin = 0;
            for (int row = 0;; ++row) {
                const size_t tab = text.find('\t', begin);
                // A value counts only with its tab: "5\t7\t9" fills two rows and leaves the 9 out.
                // A line without tabs still uses up a column, left at 0.
                if (tab == std::string::npos)
                    break;
                if (row < pixels)
                    file.matrix[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                        std::atoi(text.substr(begin, tab - begin).c_str());
                begin = tab + 1;
            }
        }
        ++column;
    }
    return file;
}
