#include "kalvix/dialogs/import/clipboard_measurements.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <new>
#include <string_view>

namespace clipboard_measurements {

// The marker values of the texts 33101 to 33108, in that order.
constexpr double kMarkerValues[8] = {
    kUnsetGap,          kUnsetBelowRange,  kUnsetNoValueAtTime, kUnsetEventMark,
    kUnsetNotConnected, kUnsetBrokenConnection, kUnsetAboveRange, kUnsetBadProbe,
};

bool EqualNoCase(const char* a, std::size_t length, const CString& b)
{
    if (static_cast<std::size_t>(b.GetLength()) != length)
        return false;
    const char* s = b.GetString();
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// Text to double with '.' as the separator whatever the process locale is
// (as the C library's text-to-double reads it: the longest number at the
// start, 0 without one).
double ParseDotNumber(std::string_view text)
{
    double value = 0.0;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace clipboard_measurements

using namespace clipboard_measurements;

CImportClipBoardMeasurements::CImportClipBoardMeasurements()
{
    for (int i = 0; i < 8; ++i)
        m_markerTexts[static_cast<std::size_t>(i)] = CString(LoadStringText(33101 + i));
    m_markerTexts[8] = CString(LoadStringText(33100));
}

CImportClipBoardMeasurements::~CImportClipBoardMeasurements() = default;

bool CImportClipBoardMeasurements::GetCellText(int index, CString& text) const
{
    if (index < 0 || index >= GetCellCount())
        return false;
    text = m_cells[static_cast<std::size_t>(index)];
    return true;
}

bool CImportClipBoardMeasurements::GetCellTextAndMarker(int index, CString& text, bool& isMarker) const
{
    if (!GetCellText(index, text))
        return false;
    isMarker = IsMarkerText(text);
    return true;
}

const CString* CImportClipBoardMeasurements::FindMarkerText(const char* text, std::size_t length) const
{
    for (const CString& marker : m_markerTexts)
        if (!marker.IsEmpty() && EqualNoCase(text, length, marker))
            return &marker;
    return nullptr;
}

bool CImportClipBoardMeasurements::IsMarkerText(const CString& text) const
{
    return FindMarkerText(text.GetString(), static_cast<std::size_t>(text.GetLength())) != nullptr;
}

double CImportClipBoardMeasurements::ConvertCellValue(const CString& text, bool isCelsius) const
{
    const char first = text.IsEmpty() ? '\0' : text.GetString()[0];
    if (!IsDigit(first) && first != '-') {
        // Marker texts are stored in their loaded wording; the invalid-value
        // text, any other text starting with '*' and the text standing for
        // a cell a short row lacks read as "no value at that time".
        for (std::size_t i = 0; i < 8; ++i)
            if (!m_markerTexts[i].IsEmpty() && text == m_markerTexts[i])
                return kMarkerValues[i];
        if ((!m_markerTexts[8].IsEmpty() && text == m_markerTexts[8]) || first == '*')
            return kUnsetNoValueAtTime;
    }
    double value = 0.0;
    if (m_decimalSeparator == '.' || text.view().find(m_decimalSeparator) == std::string_view::npos) {
        value = ParseDotNumber(text.view());
    } else {
        std::string number = text.str();
        for (char& c : number)
            if (c == m_decimalSeparator)
                c = '.';
        value = ParseDotNumber(number);
    }
    return isCelsius ? value : FahrenheitToCelsius(value, 1);
}

bool CImportClipBoardMeasurements::NormaliseNumber(const char* text, std::size_t length, char sourceSeparator,
                                                   CString& out) const
{
    // One number: an optional minus sign, digits, at most one separator.
    const std::size_t sign = length > 0 && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    std::size_t dot = std::string::npos;
    for (std::size_t i = sign; i < length; ++i) {
        const char c = text[i];
        if (IsDigit(c))
            ++digits;
        else if ((c == sourceSeparator || c == m_decimalSeparator) && dot == std::string::npos)
            dot = i;
        else
            return false;
    }
    if (length > 0 && digits == 0)
        return false;
    // Already in the stored form (as many decimals as shown, no leading
    // zeros, not so long that it would be written with an exponent): kept.
    const std::size_t integerDigits = (dot == std::string::npos ? length : dot) - sign;
    const std::size_t decimals = dot == std::string::npos ? 0 : length - dot - 1;
    if (m_plainNumbersKept && integerDigits >= 1 && integerDigits <= 9 && (integerDigits == 1 || text[sign] != '0') &&
        static_cast<int>(decimals) == m_formatter->GetTemperatureDecimals() &&
        (decimals > 0 || dot == std::string::npos)) {
        out = CString(text, static_cast<int>(length));
        if (dot != std::string::npos && text[dot] != m_decimalSeparator)
            out.SetAt(static_cast<int>(dot), m_decimalSeparator);
        return true;
    }
    std::string number(text, length);
    if (dot != std::string::npos)
        number[dot] = '.';
    const double value = ParseDotNumber(number);
    std::string formatted = m_formatter->FormatDouble(value, kNumPrecision, m_formatter->GetTemperatureDecimals());
    if (m_decimalSeparator != '.')
        for (char& c : formatted)
            if (c == '.')
                c = m_decimalSeparator;
    out = CString(std::move(formatted));
    return true;
}

bool CImportClipBoardMeasurements::StoreCells(const std::string& text, char sourceSeparator, int& reason)
{
    if (text.empty() || text[0] == '\0')
        return true;
    const char* data = text.data();
    const std::size_t size = text.size();
    // Every cell ends at a tab or a line end (or the end of the text).
    std::size_t ends = 1;
    for (std::size_t i = 0; i < size; ++i)
        ends += data[i] == '\t' || IsLineEnd(data[i]);
    m_cells.reserve(ends);
    // The cells go into one list and each row's length is kept, so that a
    // row shorter than the widest one is filled up in its own columns
    // afterwards rather than shifting later cells.
    std::vector<std::size_t> rowLengths;
    std::size_t rowStart = 0;
    std::size_t cellStart = 0;
    std::size_t i = 0;
    bool ended = false;
    while (!ended) {
        const char c = i < size ? data[i] : '\0';
        if (c != '\0' && c != '\t' && !IsLineEnd(c)) {
            ++i;
            continue;
        }
        const char* cell = data + cellStart;
        const std::size_t length = i - cellStart;
        if (const CString* marker = FindMarkerText(cell, length)) {
            m_cells.push_back(*marker);
        } else {
            CString stored;
            if (!NormaliseNumber(cell, length, sourceSeparator, stored)) {
                m_rows = 0;
                m_columns = 0;
                reason = reasonInvalidData;
                return false;
            }
            m_cells.push_back(std::move(stored));
        }
        if (c == '\0') {
            ended = true;
        } else {
            ++i;
            if (IsLineEnd(c)) {
                if (c == '\r' && i < size && data[i] == '\n')
                    ++i;
                ended = i >= size || data[i] == '\0';
            }
        }
        if (c != '\t') {
            // A line end, or the end of a last line without one: a row.
            rowLengths.push_back(m_cells.size() - rowStart);
            rowStart = m_cells.size();
        }
        cellStart = i;
    }
    const std::size_t widest = *std::max_element(rowLengths.begin(), rowLengths.end());
    if (m_cells.size() != widest * rowLengths.size()) {
        std::vector<CString> padded;
        padded.reserve(widest * rowLengths.size());
        std::size_t k = 0;
        for (std::size_t length : rowLengths) {
            for (std::size_t j = 0; j < length; ++j)
                padded.push_back(std::move(m_cells[k++]));
            for (std::size_t j = length; j < widest; ++j)
                padded.push_back(GetMissingCellText());
        }
        m_cells.swap(padded);
    }
    m_rows = static_cast<int>(rowLengths.size());
    m_columns = static_cast<int>(widest);
    return true;
}

bool CImportClipBoardMeasurements::ParseText(const std::string& text, char sourceSeparator, int& reason)
{
    m_cells.clear();
    m_rows = 0;
    m_columns = 0;
    if (!m_formatter)
        return false;
    m_decimalSeparator = m_formatter->GetDecimalSeparator();
    // The formatter writes numbers as printf does unless it drops a leading
    // zero; then every number goes through it.
    m_plainNumbersKept = m_formatter->HasLeadingZero();
    try {
        return StoreCells(text, sourceSeparator, reason);
    } catch (const std::bad_alloc&) {
        // Half a table is no table.
        m_cells.clear();
        m_cells.shrink_to_fit();
        m_rows = 0;
        m_columns = 0;
        reason = reasonOutOfMemory;
        return false;
    }
}

void CImportClipBoardMeasurements::SetReadings(const std::vector<std::vector<double>>& columns)
{
    m_cells.clear();
    m_columns = static_cast<int>(columns.size());
    m_rows = 0;
    for (const std::vector<double>& column : columns)
        m_rows = std::max(m_rows, static_cast<int>(column.size()));
    m_decimalSeparator = m_formatter ? m_formatter->GetDecimalSeparator() : '.';
    m_cells.reserve(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns));
    for (int r = 0; r < m_rows; ++r)
        for (const std::vector<double>& column : columns) {
            const std::size_t row = static_cast<std::size_t>(r);
            if (row >= column.size() || !IsValidFiniteValue(column[row])) {
                m_cells.push_back(GetMissingCellText());
                continue;
            }
            // The reading as exactly as it was read, in the locale's mark.
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", column[row]);
            std::string number(text);
            if (m_decimalSeparator != '.')
                std::replace(number.begin(), number.end(), '.', m_decimalSeparator);
            m_cells.emplace_back(std::move(number));
        }
}

bool CImportClipBoardMeasurements::ParseClipboard(char sourceSeparator, int& reason)
{
    if (!m_source || !m_source->Open())
        return false;
    m_cells.clear();
    m_rows = 0;
    m_columns = 0;
    if (!m_formatter) {
        m_source->Close();
        return false;
    }
    std::string text;
    if (!m_source->GetText(text)) {
        m_source->Close();
        reason = reasonNoText;
        return false;
    }
    const bool parsed = ParseText(text, sourceSeparator, reason);
    m_source->Close();
    return parsed;
}
