// The export format sample page: the '#'-keyed header lines and a few data
// lines of the program's text export with made-up values, in the user's
// regional and unit settings, so that people importing the files elsewhere
// see what to expect.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/foundation/clipboard_text_export.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <array>

namespace {

// Builds the sample as a vector of text lines and then draws them one below the other under a
// caption band. The header lines are made by one helper that joins key and value; the data lines
// follow after two blank ones, with temperatures from a small random generator. Its state lives
// for the whole process, so each build moves it on and the next one shows other values unless the
// generator is reseeded in between.
constexpr UINT kExportSampleTitle = 2580;
constexpr UINT kExportSampleRunTitle = 2569;
constexpr UINT kExportSampleOperator = 2570;
constexpr UINT kExportSampleLogger = 2571;
constexpr UINT kExportSampleNote1 = 2572;
constexpr UINT kExportSampleNote2 = 2573;
constexpr UINT kExportSampleFirstLabel = 2574;
constexpr int kExportSampleChannels = 6;
constexpr std::int64_t kExportSampleInterval = 2000;
constexpr std::int64_t kExportSampleStartOffset = -10000;
constexpr std::int64_t kExportSampleLastTime = 30000;
// Channel numbers, not positions: the header writes probe number #2 as 3. The size of this array
// also sets the number of temperature columns, and the entries should stay within 1 to
// kExportSampleChannels.
constexpr std::array<int, 4> kExportSampleProbes = {1, 3, 5, 6};
constexpr BYTE kExportSampleFixedPitch = 1;
constexpr UINT kExportSampleLineFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

std::string ExportSampleText(UINT id)
{
    return LoadStringText(id);
}

// The next of a sequence of whole numbers from 0 to 32767 (a minimal
// standard generator).
int NextExportSampleValue(std::uint32_t& state)
{
    // The product can exceed 32 bits, hence the 64-bit step before the modulo. A state of 0 would
    // stay 0 for good, so it must start between 1 and 2147483646; from 1 the next state is 48271,
    // which returns 15503.
    state = static_cast<std::uint32_t>(static_cast<std::uint64_t>(state) * 48271u % 2147483647u);
    return static_cast<int>(state % 32768u);
}

// The generator's state, shared by every printout of the program.
std::uint32_t& ExportSampleState()
{
    static std::uint32_t state = 1;
    return state;
}

// A header line as the export writes it: the key, the separator and the
// value as one field.
std::string KeyLine(const std::string& key, const std::string& value, char separator)
{
    // The key goes in as it is; only the value passes through AppendField, which ends the field
    // with a separator that pop_back then removes.
    std::string line = key + separator;
    CClipboardTextExport::AppendField(line, value, separator);
    line.pop_back();
    return line;
}

} // namespace

void CPrintView::SeedSampleValues(std::uint32_t seed)
{
    // Maps any seed into 1 to 2147483646, keeping out the 0 on which the generator would stick;
    // seed 0 gives state 1, the same as an unseeded start.
    ExportSampleState() = seed % 2147483646u + 1u;
}

// Returns no lines without a units formatter, and then leaves the generator untouched. Otherwise a
// build takes 64 values from it, four for each of 16 data lines.
std::vector<std::string> CPrintView::BuildExportFormatSampleLines()
{
    std::vector<std::string> lines;
    if (m_units == nullptr)
        return lines;
    const CUnitsFormatter& u = *m_units;
    const char listSeparator = u.GetListSeparator();
    const COleDateTime start(2002, 2, 14, 10, 25, 30);
    lines.push_back(KeyLine("#interval", u.FormatTime(kExportSampleInterval), listSeparator));
    lines.push_back(KeyLine("#number of channels", std::to_string(kExportSampleChannels), listSeparator));
    lines.push_back(KeyLine("#vekfile start date", u.FormatDate(start), listSeparator));
    lines.push_back(KeyLine("#vekfile start time", u.FormatClockTime(start, false), listSeparator));
    lines.push_back(KeyLine("#start time", u.FormatTime(kExportSampleStartOffset), listSeparator));
    lines.push_back(KeyLine("#title", ExportSampleText(kExportSampleRunTitle), listSeparator));
    lines.push_back(KeyLine("#operator", ExportSampleText(kExportSampleOperator), listSeparator));
    lines.push_back(KeyLine("#logger", ExportSampleText(kExportSampleLogger), listSeparator));
    lines.push_back(KeyLine("#note #1", ExportSampleText(kExportSampleNote1), listSeparator));
    lines.push_back(KeyLine("#note #2", ExportSampleText(kExportSampleNote2), listSeparator));
    // Written as a character code, so a semicolon appears as 59 and cannot be mistaken for the
    // separator that splits the line.
    lines.push_back(KeyLine("#list separator", std::to_string(static_cast<unsigned char>(u.GetListSeparator())), listSeparator));
    lines.push_back(
        KeyLine("#decimal separator", std::to_string(static_cast<unsigned char>(u.GetDecimalSeparator())), listSeparator));
    lines.push_back(KeyLine("#time format", u.GetTimeUnitText(), listSeparator));
    lines.push_back(KeyLine("#date format", u.GetShortDateFormat(), listSeparator));
    lines.push_back(KeyLine("#use time of day", u.IsTimeOfDayFormat() ? "1" : "0", listSeparator));
    lines.push_back(KeyLine("#time column", "1", listSeparator));
    lines.push_back(KeyLine("#distance column", "0", listSeparator));
    // Labels use consecutive string ids, 2574 to 2579 for six channels. A seventh would run into
    // 2580, the page title.
    for (int channel = 1; channel <= kExportSampleChannels; ++channel)
        lines.push_back(KeyLine("#" + std::to_string(channel),
                                ExportSampleText(kExportSampleFirstLabel + static_cast<UINT>(channel) - 1), listSeparator));
    lines.push_back(KeyLine("#temperature unit", u.GetTemperatureUnit() == 1 ? "F" : "C", listSeparator));
    lines.push_back(KeyLine("#number of enabled probes", std::to_string(kExportSampleProbes.size()), listSeparator));
    for (std::size_t i = 0; i < kExportSampleProbes.size(); ++i)
        lines.push_back(KeyLine("#probe number #" + std::to_string(i + 1), std::to_string(kExportSampleProbes[i]),
                                listSeparator));
    lines.emplace_back();
    lines.emplace_back();
    // The data lines as the export writes them: no separator after the last.
    for (std::int64_t t = 0; t <= kExportSampleLastTime; t += kExportSampleInterval) {
        std::string line;
        CClipboardTextExport::AppendField(line, u.FormatRunTime(start, -kExportSampleStartOffset, 0, t, false, 0),
                                          listSeparator);
        // Scales 0 to 32767 onto 0 to 1000 before formatting; 15503 becomes about 473.1.
        for (std::size_t p = 0; p < kExportSampleProbes.size(); ++p)
            CClipboardTextExport::AppendField(
                line, u.FormatTemperature(NextExportSampleValue(ExportSampleState()) / 32767.0 * 1000.0), listSeparator);
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void CPrintView::DrawExportFormatSample(CDC& dc)
{
    const int half = m_metrics.lineHeight / 2;
    const int y = m_resultsTop;
    DrawCaptionBand(dc, CRect(m_pageRect.left, y, m_pageRect.right, y + half),
                    CString(ExportSampleText(kExportSampleTitle).c_str()));
    m_resultsTop = y + half + m_metrics.gap;
    const int c = PercentOfPageHeight(1.27);
    // Line pitch is the font height plus a tenth in whole units, so 50 gives 55.
    const int m = c + c / 10;
    CFont fixed;
    fixed.CreateFont(c, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, kExportSampleFixedPitch, "Monospace");
    // The old font is put back at the end, because a font must not be destroyed while still
    // selected into the device context.
    CFont* previous = dc.SelectObject(&fixed);
    dc.SetBkMode(TRANSPARENT);
    m_exportSampleLines = BuildExportFormatSampleLines();
    CRect text(m_pageRect.left + 5 * m, m_resultsTop + m, m_pageRect.right, m_pageRect.bottom);
    for (const std::string& line : m_exportSampleLines) {
        CRect r = text;
        if (!line.empty())
            dc.DrawText(CString(line.c_str()), &r, kExportSampleLineFormat);
        // Blank lines advance too, which keeps the gap between header and data.
        text.top += m;
    }
    if (previous != nullptr)
        dc.SelectObject(previous);
    // Set even when no lines were built, as the sample never continues on another page.
    m_reportComplete = true;
}
