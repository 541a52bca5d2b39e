/*
 * Builds the four tables of a printed calibration certificate as separate grids, each returned to
 * the caller or null when there is no certificate. Texts come from the string table by number,
 * with a fallback for some of them, and pass through CertCell, which fixes the background and the
 * blank for empty text. The identity and equipment tables both depend on a marker entry at the end
 * of the equipment list. The readings table is made in two passes over the boards: the first
 * counts rows and columns, the second fills them, so both must select boards by the same test.
 */
#include "kalvix/reports/ui/printview/grids/certificate_grids.h"

#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr int kCertLeftFormat = 36;     // vertical centre, single line
constexpr int kCertCentreFormat = 37;   // centred, vertical centre, single line
constexpr int kCertWrapFormat = 16;     // word break
constexpr unsigned kCertWhite = 0xFFFFFF;
// Lies outside the 2 to 10 range of printed probe types, so such a board gets no block of readings
// and only brings in the note at the foot of the table.
constexpr int kCertSelfPoweredSensor = 17;

// "±" before a tolerance (the degree sign's text is another).
constexpr UINT kCertTolerancePrefix = 42513;
// A reading and its verdict against the set point's tolerance, and the
// tolerance cell of a set point the certificate gives none for.
constexpr UINT kCertReadingPassed = 42522;
constexpr UINT kCertReadingFailed = 42523;
constexpr UINT kCertNoTolerance = 42524;

// An empty string table entry counts as absent and gives the fallback. Callers that use the result
// as a printf format pass a fallback with matching conversions, so the values still print.
CString CertString(UINT id, const char* fallback = "")
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

CString CertLabel(UINT id)
{
    return CertString(id) + CertString(1547, ":");
}

CString CertStd(const std::string& s)
{
    return CString(s.c_str());
}

// Every cell on white; an empty text is kept as one blank.
void CertCell(CPrintGrid& grid, int row, int column, const CString& text, CFont* font, int format)
{
    // An empty CString is how the helpers here report nothing to print, for example an equipment
    // date that is not set.
    grid.SetCell(row, column, text.IsEmpty() ? CString(" ") : text, font, format, kCertWhite);
}

// The format comes from the string table, so its entry must use no more than two int conversions,
// in the order of the arguments. Text beyond 255 characters is cut.
CString CertPrintf(const CString& format, int a, int b)
{
    char text[256];
    std::snprintf(text, sizeof text, static_cast<const char*>(format), a, b);
    return CString(text);
}

// All four strings are handed over whatever the format uses, and printf ignores the surplus. This
// lets one call serve a translated format with four %s and a fallback with two. The format may
// hold only string conversions, four at most.
CString CertPrintf(const CString& format, const CString& a, const CString& b = CString(),
                   const CString& c = CString(), const CString& d = CString())
{
    char text[512];
    std::snprintf(text, sizeof text, static_cast<const char*>(format), static_cast<const char*>(a),
                  static_cast<const char*>(b), static_cast<const char*>(c), static_cast<const char*>(d));
    return CString(text);
}

// The number is padded to four digits but never cut: reference "AB" with 37 gives "AB0037", with
// 12345 it gives "AB12345".
CString CertNumber(const CCalCertInfo& c)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s%04d", static_cast<const char*>(c.m_strReference),
                  static_cast<int>(c.m_nReferenceNumber));
    return CString(text);
}

// Padded with zeros to six digits, so 1234 prints as 001234.
CString CertSerial(const CCalCertInfo& c)
{
    char text[32];
    std::snprintf(text, sizeof text, "%06d", c.GetSerialNumber());
    return CString(text);
}

CString CertEquipmentDate(double date)
{
    // Zero or a negative date means none was entered; the cell then prints blank.
    if (date <= 0.0)
        return CString();
    const COleDateTime when(date);
    std::tm t{};
    // The tm fields count years from 1900 and months from 0, so 5 March 2021 becomes 121, 2 and 5.
    // Weekday and day of the year stay zero, so the format may use only day, month and year.
    t.tm_year = when.GetYear() - 1900;
    t.tm_mon = when.GetMonth() - 1;
    t.tm_mday = when.GetDay();
    char text[128];
    const CString format = CertString(1658, "%d %B %Y");
    // strftime returns 0 when the text does not fit, and the buffer's content is then undefined,
    // so it must not be read.
    if (std::strftime(text, sizeof text, static_cast<const char*>(format), &t) == 0)
        return CString();
    return CString(text);
}

bool CertEquipmentEndsWithMarker(const CCalCertInfo& c)
{
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. A marker that is the sole entry does not count and is listed as ordinary equipment.
    return c.m_equipment.size() > 1 && std::string(c.m_equipment.back().name).rfind("***", 0) == 0;
}

// Decides which boards get a block of readings. Both passes of the readings table call it; a
// different test in either one would make the row count disagree with the rows written.
bool CertPrintedBoard(const CCalibrationRunBoardSettings& board)
{
    return board.m_nProbeType >= 2 && board.m_nProbeType <= 10 && board.m_nProbeCount > 0 &&
           board.GetSetPointCount() > 0;
}

// The argument is the largest number of set points, not the grid's full column count. More set
// points get less padding so that the table stays narrow: 4 give 9.0, 6 give 5.0, 9 give 2.0 and
// 10 give 1.5.
double CertColumnPadding(int columns)
{
    if (columns < 5)
        return 9.0;
    if (columns <= 6)
        return 5.0;
    if (columns <= 9)
        return 2.0;
    return 1.5;
}

} // namespace

bool IsNewCertificateLayout(const CCalCertInfo* first)
{
    // Without a first certificate the report falls back to the older layout.
    return first && CertEquipmentEndsWithMarker(*first);
}

std::unique_ptr<CPrintGrid> BuildCertificateIdentityGrid(CDC* dc, const CCalCertInfo* certificate,
                                                         const CVekfile* run, const CUnitsFormatter& units,
                                                         const SCertificateFonts& fonts, int certificateNumber,
                                                         int certificateCount, bool newLayout)
{
    if (!certificate)
        return nullptr;
    const CCalCertInfo& c = *certificate;
    auto grid = std::make_unique<CPrintGrid>(dc);
    const CString date = CertStd(units.FormatDate(COleDateTime(static_cast<double>(c.m_fDate))));
    const CString page = CertPrintf(CertString(1664, "%d of %d"), certificateNumber, certificateCount);
    const CString type = CertStd(GetLoggerTypeName(c.m_nLoggerType));
    grid->SetHeightFactor(1.3);
    if (newLayout)
    {
        // The run's name takes a row of its own between the serial number and the page count, so
        // the page count is addressed as rows - 1: row 3 with a run, row 2 without.
        const int rows = run ? 4 : 3;
        grid->SetSize(rows, 4);
        grid->SetAutoColumnWidths(1);
        grid->SetWidthMarginPercent(6.0);
        CertCell(*grid, 0, 0, CertLabel(710), fonts.title, kCertLeftFormat);
        CertCell(*grid, 0, 1, type, fonts.text, kCertLeftFormat);
        CertCell(*grid, 0, 2, CertLabel(1993), fonts.title, kCertLeftFormat);
        CertCell(*grid, 0, 3, date, fonts.text, kCertLeftFormat);
        CertCell(*grid, 1, 0, CertString(1659), fonts.title, kCertLeftFormat);
        CertCell(*grid, 1, 1, c.GetCertificateText(), fonts.text, kCertLeftFormat);
        CertCell(*grid, 1, 2, CertString(1661), fonts.title, kCertLeftFormat);
        CertCell(*grid, 1, 3, CertSerial(c), fonts.text, kCertLeftFormat);
        if (run)
        {
            const std::string path(run->GetFilename());
            // Either kind of slash may separate folders, so "C:\data\line1" prints as "line1". A
            // name without any slash is printed whole.
            const size_t slash = path.find_last_of("\\/");
            CertCell(*grid, 2, 0, CertLabel(33938), fonts.title, kCertLeftFormat);
            CertCell(*grid, 2, 1, CString(slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1),
                     fonts.text, kCertLeftFormat);
            // The name may be long, so it takes the three columns to the right of its label.
            grid->SetSpan(2, 1, 2, 3);
        }
        CertCell(*grid, rows - 1, 0, CertString(1663), fonts.title, kCertLeftFormat);
        CertCell(*grid, rows - 1, 1, page, fonts.text, kCertLeftFormat);
        return grid;
    }
    // The older layout prints the reference number, which the new one leaves out, and has no place
    // for the run's name, so run is ignored here.
    grid->SetSize(3, 4);
    CertCell(*grid, 0, 0, CertString(1656), fonts.title, kCertLeftFormat);
    CertCell(*grid, 0, 1, CertNumber(c), fonts.text, kCertLeftFormat);
    CertCell(*grid, 0, 2, CertString(1657), fonts.title, kCertLeftFormat);
    CertCell(*grid, 0, 3, date, fonts.text, kCertLeftFormat);
    CertCell(*grid, 1, 0, CertString(1659), fonts.title, kCertLeftFormat);
    CertCell(*grid, 1, 1, c.GetCertificateText(), fonts.text, kCertLeftFormat);
    CertCell(*grid, 1, 2, CertString(1660), fonts.title, kCertLeftFormat);
    CertCell(*grid, 1, 3, type, fonts.text, kCertLeftFormat);
    CertCell(*grid, 2, 0, CertString(1661), fonts.title, kCertLeftFormat);
    CertCell(*grid, 2, 1, CertSerial(c), fonts.text, kCertLeftFormat);
    CertCell(*grid, 2, 2, CertString(1663), fonts.title, kCertLeftFormat);
    CertCell(*grid, 2, 3, page, fonts.text, kCertLeftFormat);
    return grid;
}

std::unique_ptr<CPrintGrid> BuildCertificateEquipmentGrid(CDC* dc, const CCalCertInfo* certificate,
                                                          const CUnitsFormatter&, const SCertificateFonts& fonts)
{
    if (!certificate)
        return nullptr;
    const CCalCertInfo& c = *certificate;
    int entries = static_cast<int>(c.m_equipment.size());
    // The marker only selects the layout and is not equipment, so it is left off the table. Three
    // entries ending with the marker print as two.
    if (CertEquipmentEndsWithMarker(c))
        --entries;
    auto grid = std::make_unique<CPrintGrid>(dc);
    // Two rows are added for the title and the column headings; entry i therefore goes to row 2 +
    // i. An empty list still gives a grid with those two rows.
    grid->SetSize(entries + 2, 4);
    grid->SetAutoColumnWidths(1);
    CertCell(*grid, 0, 0, CertString(1665), fonts.title, kCertLeftFormat);
    const UINT headings[] = {458, 1662, 1666, 1667};
    for (int k = 0; k < 4; ++k)
        CertCell(*grid, 1, k, CertString(headings[k]), fonts.heading, kCertLeftFormat);
    for (int i = 0; i < entries; ++i)
    {
        SCalCertInfoEquipmentDetails entry;
        entry = c.m_equipment[static_cast<size_t>(i)];
        CertCell(*grid, 2 + i, 0, entry.name, fonts.text, kCertLeftFormat);
        CertCell(*grid, 2 + i, 1, entry.text2, fonts.text, kCertLeftFormat);
        CertCell(*grid, 2 + i, 2, entry.text3, fonts.text, kCertLeftFormat);
        CertCell(*grid, 2 + i, 3, CertEquipmentDate(entry.date), fonts.text, kCertLeftFormat);
    }
    return grid;
}

std::unique_ptr<CPrintGrid> BuildCertificateStandardsGrid(CDC* dc, const CCalCertInfo* certificate,
                                                          const CUnitsFormatter& units, const SCertificateFonts& fonts)
{
    if (!certificate)
        return nullptr;
    auto grid = std::make_unique<CPrintGrid>(dc);
    grid->SetSize(2, 2);
    grid->SetAutoColumnWidths(1);
    CertCell(*grid, 0, 0, CertString(1668, "Voltage Tables:"), fonts.text, kCertLeftFormat);
    CertCell(*grid, 0, 1, CertString(1669, "BS EN 60584-1 1996"), fonts.text, kCertLeftFormat);
    CertCell(*grid, 1, 0, CertString(1670, "Laboratory Temperature:"), fonts.text, kCertLeftFormat);
    const CString unit = CertStd(units.GetTemperatureUnitText());
    // The temperature unit picks between two whole sentences in the string table. Both must take
    // the same four strings in order: value, unit, plus-minus sign, unit. The fallback prints just
    // the first two.
    const UINT format = units.GetTemperatureUnit() == 1 ? 1672 : 1671;
    CertCell(*grid, 1, 1,
             CertPrintf(CertString(format, "%s %s"), CertStd(units.FormatTemperature(certificate->m_fValue)), unit,
                        CertString(kCertTolerancePrefix, "\xB1"), unit),
             fonts.text, kCertLeftFormat);
    return grid;
}

std::unique_ptr<CPrintGrid> BuildCertificateReadingsGrid(CDC* dc, const CCalCertInfo* certificate,
                                                         const CUnitsFormatter& units, const SCertificateFonts& fonts)
{
    if (!certificate)
        return nullptr;
    const CCalCertInfo& c = *certificate;
    int widest = 0;
    int printed = 0;
    int readings = 0;
    bool selfPowered = false;
    for (const CCalibrationRunBoardSettings& board : c.m_boards)
    {
        // Boards of a printable type count towards the width even when they have no probes and are
        // not printed. The result is never too narrow for a printed board.
        if (board.m_nProbeType >= 2 && board.m_nProbeType <= 10)
            widest = std::max(widest, board.GetSetPointCount());
        if (board.m_nProbeType == kCertSelfPoweredSensor)
            selfPowered = true;
        if (CertPrintedBoard(board))
        {
            ++printed;
            readings += board.m_nProbeCount;
        }
    }
    // A zero here asks for the second note at the foot of the table.
    const bool referenceNote = c.m_nWord == 0;
    const int notes = (selfPowered ? 1 : 0) + (referenceNote ? 1 : 0);
    // One title row, then per printed board four rows (set points, tolerances, readings heading,
    // blank) and one per probe, then the notes. Two boards with 3 and 2 probes and one note need 1
    // + 8 + 5 + 1 = 15 rows.
    int rows = 1 + printed * 4 + readings + notes;
    // With no notes to set apart, the blank row after the last board is dropped: the same two
    // boards then need 13 rows.
    if (printed > 0 && notes == 0)
        --rows;
    // Column 0 holds the labels and set point k uses column k, which leaves one column spare at
    // the right. Headings and notes span it too.
    const int columns = widest + 2;
    auto grid = std::make_unique<CPrintGrid>(dc);
    grid->SetSize(rows, columns);
    grid->SetAutoColumnWidths(1);
    grid->SetAttributeMeasure(1);
    grid->SetWidthMarginPercent(CertColumnPadding(widest));
    CertCell(*grid, 0, 0, CertString(1673), fonts.title, kCertLeftFormat);

    const CString unit = CertStd(units.GetTemperatureUnitText());
    const CString sign = CertString(kCertTolerancePrefix, "\xB1");
    int row = 1;
    // Readings are numbered through the whole certificate and do not restart at each board.
    int reading = 1;
    // Results are stored in one list for all boards and are taken in printing order, one per
    // probe. Boards that are skipped use none up, so the order of this loop must match the list.
    size_t result = 0;
    for (const CCalibrationRunBoardSettings& board : c.m_boards)
    {
        if (!CertPrintedBoard(board))
            continue;
        const int points = board.GetSetPointCount();
        CertCell(*grid, row, 0, CertPrintf(CertString(1674, "%s"), unit), fonts.heading, kCertLeftFormat);
        CertCell(*grid, row + 1, 0, CertPrintf(CertString(1675, "%s"), unit), fonts.heading, kCertLeftFormat);
        // A tolerance of none (0) is no tolerance: the readings at that set
        // point get no verdict.
        const auto tolerance = [&board](int k) {
            // The difference may be stored with either sign, so its size is used. Set points
            // beyond the end of the list have none.
            return k < board.GetSetPointDifferenceCount() ? std::fabs(board.GetSetPointDifference(k)) : 0.0;
        };
        for (int k = 1; k <= points; ++k)
        {
            CertCell(*grid, row, k, CertStd(units.FormatTemperature(board.GetSetPoint(k - 1))), fonts.text,
                     kCertCentreFormat);
            CertCell(*grid, row + 1, k,
                     tolerance(k - 1) > 0.0
                         ? CertPrintf(CertString(1676, "%s%s"), sign,
                                      CertStd(units.FormatTemperatureDifference(tolerance(k - 1))))
                         : CertString(kCertNoTolerance, "not given"),
                     fonts.text, kCertCentreFormat);
        }
        CertCell(*grid, row + 2, 0, CertPrintf(CertString(1677, "%s"), unit), fonts.heading, kCertCentreFormat);
        grid->SetSpan(row + 2, 0, row + 2, columns - 1);
        // Moves past the set point, tolerance and heading rows to the board's first probe.
        row += 3;
        const CString sensor = CertStd(GetCalibrationSensorTypeName(board.m_nProbeType));
        for (int n = 0; n < board.m_nProbeCount; ++n, ++row, ++reading)
        {
            char label[256];
            std::snprintf(label, sizeof label, static_cast<const char*>(CertString(1678, "%d %s")), reading,
                          static_cast<const char*>(sensor));
            CertCell(*grid, row, 0, CString(label), fonts.text, kCertLeftFormat);
            // When the results run out, the remaining probes keep their numbered label with no
            // values; the loop step still advances row and reading.
            if (result >= c.m_results.size())
                continue;
            const CCalCertRunResults& values = c.m_results[result++];
            // Stops at the shorter of the set points and the stored readings, so a short result
            // leaves its last cells unset.
            for (int k = 1; k <= points && k - 1 < values.GetReadingCount(); ++k)
            {
                const double value = values.GetReading(k - 1);
                CString text = CertStd(units.FormatTemperature(value));
                // Within the tolerance, its bound included (the record's
                // single precision aside).
                if (tolerance(k - 1) > 0.0)
                {
                    // The stored values are compared, not the printed ones, so rounding and the
                    // display unit do not change the verdict. With set point 100 and tolerance
                    // 0.5, a reading of 100.5 gives 0 and passes, while 100.51 gives 0.01 and
                    // fails.
                    const double off = std::fabs(value - board.GetSetPoint(k - 1)) - tolerance(k - 1);
                    const bool passed = off <= 1e-4;
                    CString verdict = passed ? CertString(kCertReadingPassed, "%1 pass")
                                             : CertString(kCertReadingFailed, "%1 fail");
                    // The verdict text uses %1 as its placeholder and is not a printf format, so a
                    // translation can put the reading before or after the wording.
                    verdict.Replace("%1", text);
                    text = verdict;
                }
                CertCell(*grid, row, k, text, fonts.text, kCertCentreFormat);
            }
        }
        // The guard matters after the last board when there are no notes: its blank row was not
        // counted, so row already equals rows.
        if (row < rows)
            CertCell(*grid, row++, 0, CString(" "), fonts.text, kCertLeftFormat);
    }
    // The notes fill the bottom rows. If no board was printed, this is row 1, directly under the
    // title.
    row = rows - notes;
    if (selfPowered)
    {
        // The notes are whole sentences, so they wrap across the full width where the other cells
        // stay on one line.
        CertCell(*grid, row, 0, CertString(1679), fonts.text, kCertWrapFormat);
        grid->SetSpan(row, 0, row, columns - 1);
        ++row;
    }
    if (referenceNote)
    {
        CertCell(*grid, row, 0, CertString(1680), fonts.text, kCertWrapFormat);
        grid->SetSpan(row, 0, row, columns - 1);
    }
    return grid;
}
