#include "kalvix/dialogs/import/clipboard_measurements.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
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

// Text to double with '.' as the separator whatever the process locale is.
double ParseDotNumber(const std::string& text)
{
    if (text.empty())
        return 0.0;
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLineEnd(char c)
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
    // Marker texts are stored in their loaded wording; the invalid-value
    // text, any other text starting with '*' and the text standing for a
    // cell a short row lacks read as "no value at that time".
    for (int i = 0; i < 8; ++i)
        if (!m_markerTexts[static_cast<std::size_t>(i)].IsEmpty() && text == m_markerTexts[static_cast<std::size_t>(i)])
            return kMarkerValues[i];
    if ((!m_markerTexts[8].IsEmpty() && text == m_markerTexts[8]) || (!text.IsEmpty() && text.GetAt(0) == '*'))
        return kUnsetNoValueAtTime;
    std::string number = text.str();
    if (m_decimalSeparator != '.')
        for (char& c : number)
            if (c == m_decimalSeparator)
                c = '.';
    const double value = ParseDotNumber(number);
    return isCelsius ? value : FahrenheitToCelsius(value, 1);
}

bool CImportClipBoardMeasurements::NormaliseNumber(const char* text, std::size_t length, char sourceSeparator,
                                                   CString& out) const
{
    // One number: an optional minus sign, digits, at most one separator.
    std::string number;
    number.reserve(length);
    std::size_t i = 0;
    if (i < length && text[i] == '-') {
        number += '-';
        ++i;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (; i < length; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digits;
            number += c;
        } else if ((c == sourceSeparator || c == m_decimalSeparator) && !separatorSeen) {
            separatorSeen = true;
            number += '.';
        } else {
            return false;
        }
    }
    if (length > 0 && digits == 0)
        return false;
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
    // Rows are collected apart first, so that a row shorter than the widest
    // one is filled up in its own columns rather than shifting later cells.
    if (text.empty() || text[0] == '\0')
        return true;
    std::vector<std::vector<CString>> rows;
    std::vector<CString> row;
    std::size_t widest = 0;
    const char* data = text.data();
    const std::size_t size = text.size();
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
            row.push_back(*marker);
        } else {
            CString stored;
            if (!NormaliseNumber(cell, length, sourceSeparator, stored)) {
                reason = reasonInvalidData;
                return false;
            }
            row.push_back(std::move(stored));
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
            widest = std::max(widest, row.size());
            rows.push_back(std::move(row));
            row.clear();
        }
        cellStart = i;
    }
    m_cells.reserve(rows.size() * widest);
    for (std::vector<CString>& cells : rows) {
        for (CString& cell : cells)
            m_cells.push_back(std::move(cell));
        for (std::size_t k = cells.size(); k < widest; ++k)
            m_cells.push_back(GetMissingCellText());
    }
    m_rows = static_cast<int>(rows.size());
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
    try {
        if (StoreCells(text, sourceSeparator, reason))
            return true;
        m_rows = 0;
        m_columns = 0;
        return false;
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
