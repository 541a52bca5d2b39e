/*
 * Turns a thermometer's text export into a run in one pass over its lines. Import waits for a line
 * with "Sensor " to learn the field separator, then for a date line that also names the object
 * columns, then takes one line of column names, and treats every later line as readings. The date,
 * time and decimal separators are learned from the text itself and swapped for the formatter's own
 * before parsing. Time stamps become sample intervals while values are appended, so the interval
 * in force has to be known before the values of the same line are stored.
 */
#include "kalvix/reports/import/ferrow_import.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/import/csv_import.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

namespace ferrow_import {

constexpr unsigned kMsgCannotOpen = 2547;
constexpr unsigned kTextDegree = 33115;
constexpr unsigned kWarningIcon = 0x30;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Lower(std::string text)
{
    // std::tolower is undefined for negative values, so a character above 127 has to pass through
    // unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void RemoveAll(std::string& text, const std::string& what)
{
    // An empty pattern is found at position 0 forever and erases nothing, so without this return
    // the loop would never end. ParseTimeOfDay does pass an empty text when the time has neither
    // designator.
    if (what.empty())
        return;
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.erase(at, what.size());
}

double MillisecondsBetween(const COleDateTime& later, const COleDateTime& earlier)
{
    // A COleDateTime converts to a count of days, and a day has 86400000 milliseconds. The result
    // is negative when the first argument is the earlier one.
    return (static_cast<double>(later) - static_cast<double>(earlier)) * 86400000.0;
}

}  // namespace ferrow_import

void CFerrowImport::SplitFields(const std::string& line, std::vector<std::string>& fields, char separator, int start)
{
    // With start -1, ";a;;b;" gives "a", "" and "b": the leading separator is stepped over, two in
    // a row give an empty field, and the final one gives none. Keeping the empty fields is what
    // keeps the column indexes of different lines comparable.
    fields.clear();
    std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start) + 1;
    if (start < 0 && !line.empty() && line[0] == separator)
        from = 1;
    while (from < line.size()) {
        const std::size_t at = line.find(separator, from);
        if (at == std::string::npos) {
            fields.push_back(line.substr(from));
            break;
        }
        fields.push_back(line.substr(from, at - from));
        from = at + 1;
    }
}

int CFerrowImport::FindFirstNonDigit(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!ferrow_import::IsDigit(text[i]))
            return static_cast<int>(i);
    return -1;
}

long long CFerrowImport::RoundToMultiple(double value, long long step)
{
    // Without a usable step the value is only cut to a whole number, which also avoids dividing by
    // zero. Otherwise 1049 with step 100 gives 1000, 1050 gives 1100 and -150 gives -200.
    if (step <= 0)
        return static_cast<long long>(value);
    const double q = value / static_cast<double>(step);
    return static_cast<long long>(q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5)) * step;
}

bool CFerrowImport::ParseDate(const std::string& text, char separator, COleDateTime& date) const
{
    // Succeeds with the date at midnight. It needs the formatter for the local date separator and
    // picture; without one it reports failure and leaves the date untouched.
    if (!m_formatter)
        return false;
    std::string local = text;
    std::replace(local.begin(), local.end(), separator, m_formatter->GetDateSeparator());
    int year = 0, month = 0, day = 0;
    std::uint16_t status = 0;
    if (!m_formatter->ParseDate(local, year, month, day, status, false)) {
        // The thermometer's software writes four-digit years whatever the
        // short date picture says: a two-digit year field takes them too.
        std::string picture = m_formatter->GetShortDateFormat();
        const std::size_t at = picture.find("yy");
        // A picture with no year field, or one that already has more than two year letters, gives
        // nothing new to try. Otherwise a picture such as "dd/MM/yy" is tried again as
        // "dd/MM/yyyy".
        if (at == std::string::npos || picture.find("yyy") != std::string::npos)
            return false;
        picture.replace(at, 2, "yyyy");
        if (!ParseDateByPicture(local, year, month, day, status, picture))
            return false;
    }
    return date.SetDateTime(year, month, day, 0, 0, 0) == 0;
}

bool CFerrowImport::ParseTimeOfDay(const std::string& text, char separator, COleDateTime& date) const
{
    using namespace ferrow_import;
    if (!m_formatter)
        return false;
    std::string local = text;
    std::replace(local.begin(), local.end(), separator, m_formatter->GetTimeSeparator());
    local = Lower(local);
    std::string am = Lower(m_formatter->GetAMDesignator());
    std::string pm = Lower(m_formatter->GetPMDesignator());
    // A locale without designators still has to read times written with "am" or "pm", so these
    // stand in for the empty texts.
    if (am.empty())
        am = "am";
    if (pm.empty())
        pm = "pm";
    const bool morning = local.find(am) != std::string::npos;
    const bool afternoon = !morning && local.find(pm) != std::string::npos;
    RemoveAll(local, morning ? am : afternoon ? pm : std::string());
    RemoveAll(local, " ");
    int hour = 0, minute = 0, second = 0;
    std::uint16_t status = 0;
    if (!m_formatter->ParseTimeOfDay(local, hour, minute, second, status))
        return false;
    // Twelve-hour times become 24-hour ones: 3 pm gives 15, 12 pm stays 12 and 12 am becomes 0. A
    // time without a designator is taken as it stands.
    if (afternoon && hour < 12)
        hour += 12;
    if (morning && hour == 12)
        hour = 0;
    // Only the time of day is replaced; the day already held in the date is kept, so the caller
    // has to fill it in beforehand. When the date is not valid, -1 is passed for year, month and
    // day.
    const bool valid = date.GetStatus() == COleDateTime::valid;
    return date.SetDateTime(valid ? date.GetYear() : -1, valid ? date.GetMonth() : -1, valid ? date.GetDay() : -1,
                            hour, minute, second) == 0;
}

std::unique_ptr<CVekfile> CFerrowImport::Import(const CString& path)
{
    using namespace ferrow_import;
    if (!m_formatter)
        return nullptr;
    // Opened in binary mode, so a Windows line end leaves its '\r' on the text that getline
    // returns; the loop below removes it, as it would otherwise stick to the last field and spoil
    // a comparison with a heading.
    std::ifstream file(kalvix::afx::ToFsPath(path.str()), std::ios::binary);
    if (!file) {
        CLocaleFormatter::ShowMessage(LoadStringText(kMsgCannotOpen), kWarningIcon);
        return nullptr;
    }
    auto run = std::make_unique<CVekfile>(0);
    run->SetKeepFilenameOnLoad(1);
    run->SetSourceType(2);
    run->RecordImportEntry();
    {
        std::string name = path.str();
        const std::size_t slash = name.find_last_of("\\/");
        const std::size_t dot = name.rfind('.');
        // Only a dot after the last slash starts an extension: "C:\data.v1\run" stays whole, while
        // "C:\data\run.txt" loses ".txt".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            name.erase(dot);
        run->SetFilename(CString(name.c_str()));
    }

    char separator = ';', dateSeparator = '/', timeSeparator = ':', decimalSeparator = ',';
    bool timeSeparatorLearned = false, decimalLearned = false;
    bool separatorFound = false, dateLineRead = false, namesRead = false;
    COleDateTime fileDate;
    std::set<int> objectColumns;
    int timeColumn = -1;
    std::vector<std::string> names;
    int nextProbe = 1;
    COleDateTime previousStamp;
    bool previousValid = false, startSet = false;
    long long currentInterval = 0, previousInterval = 0, runningTime = 0;
    const std::string degree = LoadStringText(kTextDegree);
    std::vector<std::string> fields;

    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!separatorFound) {
            // The separator is the character just before "Sensor ". When the line starts with that
            // word, it is the character at index 7, right behind the word's seven characters.
            // Lines before this one are skipped.
            const std::size_t at = line.find("Sensor ");
            if (at == std::string::npos)
                continue;
            if (at > 0) {
                separator = line[at - 1];
            } else {
                if (line.size() <= 7)
                    continue;
                separator = line[7];
            }
            separatorFound = true;
            continue;
        }
        if (!dateLineRead) {
            // The date is the text before the first separator, and its first character that is not
            // a digit is the date separator: "12.03.2020" gives '.'. Lines with no separator, an
            // empty first field or digits only are passed over.
            const std::size_t first = line.find(separator);
            if (first == std::string::npos || first == 0)
                continue;
            const std::string date = line.substr(0, first);
            const int nonDigit = FindFirstNonDigit(date);
            if (nonDigit < 0)
                continue;
            dateSeparator = date[static_cast<std::size_t>(nonDigit)];
            if (!ParseDate(date, dateSeparator, fileDate)) {
                CLocaleFormatter::ShowMessage(
                    "Invalid Date in the line '" + line +
                        "'.\r\nChange your Regional Settings to match the date format.",
                    kWarningIcon);
                // Leaving the loop with dateLineRead still false makes the method return null
                // further down, and the unfinished run is destroyed with its unique_ptr.
                break;
            }
            SplitFields(line, fields, separator, static_cast<int>(first));
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].find("Tobj") == std::string::npos)
                    continue;
                // The fields were split after the date, so they count from 0 at the line's second
                // column. Data lines are split from their start, hence the 1 added: a "Tobj" in
                // the third column is index 1 here and 2 there.
                objectColumns.insert(static_cast<int>(i) + 1);
                auto* probe = new CProbeResult(nextProbe++);
                probe->SetEnabled(1);
                probe->SetMeasurementType(0);
                probe->SetProbeVariant(1);
                run->AddProbeResult(probe);
            }
            run->m_nOrdinaryChannels = run->GetProbeCount(true);
            // Called once the probes exist and the channel count is set, so the assigner sees a
            // run with its channels in place. It may be unset.
            if (const auto& assign = CCSVImport::GetProcessFileAssigner())
                assign(*run, CString());
            dateLineRead = true;
            continue;
        }
        if (!namesRead) {
            SplitFields(line, fields, separator, -1);
            names.clear();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (Lower(fields[i]) == "time")
                    timeColumn = static_cast<int>(i);
                std::string name = fields[i];
                // With the degree text removed, a Fahrenheit heading is left as a bare "F", which
                // is what the conversion further down compares with.
                RemoveAll(name, degree);
                names.push_back(name);
            }
            namesRead = true;
            continue;
        }
        SplitFields(line, fields, separator, -1);
        bool validStep = false;
        // Counts the object columns met on this line from the left, which is the order in which
        // the probes were created. The time column has to stand left of them, because the interval
        // it sets is applied to the fields that follow.
        int probeCounter = 0;
        bool skipRest = false;
        for (std::size_t i = 0; i < fields.size() && !skipRest; ++i) {
            const std::string& field = fields[i];
            if (static_cast<int>(i) == timeColumn) {
                // A time without a date of its own falls on the day given in the date line.
                COleDateTime lineDate = fileDate;
                const bool hasDate = field.find(dateSeparator) != std::string::npos;
                const std::size_t blank = field.find(' ');
                if (hasDate)
                    ParseDate(field.substr(0, blank), dateSeparator, lineDate);
                long long fraction = 0;
                const std::size_t comma = field.find(',');
                if (comma != std::string::npos) {
                    int status = 0;
                    const long long value = m_formatter->StringToLong(field.substr(comma + 1), 0, &status);
                    // The digits behind the comma count as milliseconds and are rounded to tenths
                    // of a second: ",250" gives 300. Digits that do not parse leave the fraction
                    // at 0.
                    if (status == 0)
                        fraction = RoundToMultiple(static_cast<double>(value), 100);
                }
                // In "12/03/2020 10:15:30,250" the blank is at 10 and the comma at 19, so the time
                // text is the eight characters from 11, "10:15:30".
                const std::size_t from = hasDate && blank != std::string::npos ? blank + 1 : 0;
                const std::string timeText = field.substr(from, (comma == std::string::npos ? field.size() : comma) - from);
                if (!timeSeparatorLearned) {
                    const int at = FindFirstNonDigit(timeText);
                    // Moves on to the next field, not the next line: the readings of this line are
                    // still appended, but it adds no step to the running time.
                    if (at < 0)
                        continue;
                    timeSeparator = timeText[static_cast<std::size_t>(at)];
                    timeSeparatorLearned = true;
                }
                COleDateTime stamp = lineDate;
                if (!ParseTimeOfDay(timeText, timeSeparator, stamp))
                    continue;
                stamp = COleDateTime(static_cast<double>(stamp) + static_cast<double>(fraction) / 86400000.0);
                if (!startSet) {
                    run->SetStartDateTime(stamp.GetStatus() == COleDateTime::valid ? stamp
                                                                                  : COleDateTime::GetCurrentTime());
                    startSet = true;
                }
                const bool valid = stamp.GetStatus() == COleDateTime::valid;
                if (valid && previousValid) {
                    const long long step = RoundToMultiple(MillisecondsBetween(stamp, previousStamp), 100);
                    // A stamp that repeats or runs backwards makes the loop drop the rest of the
                    // line. previousStamp stays as it was, so the next line is measured from the
                    // last accepted stamp.
                    if (step <= 0) {
                        skipRest = true;
                        continue;
                    }
                    validStep = true;
                    // A deviation of up to 100 ms counts as jitter and keeps the interval. The
                    // stamp is then moved onto the regular grid, so drift adds up until it shows:
                    // stamps at 0, 1.0, 2.1 and 3.2 s give steps of 1000, 1100 and 1200 ms, and
                    // only the last one replaces the interval of 1000.
                    if (std::llabs(step - currentInterval) > 100)
                        currentInterval = step;
                    stamp = COleDateTime(static_cast<double>(previousStamp) +
                                         static_cast<double>(currentInterval) / 86400000.0);
                }
                previousStamp = stamp;
                previousValid = valid;
                continue;
            }
            if (!objectColumns.count(static_cast<int>(i)))
                continue;
            std::string text = field;
            if (!decimalLearned) {
                // Only a ',' or '.' between digits shows the decimal separator.
                for (std::size_t k = 1; k + 1 < text.size(); ++k)
                    if ((text[k] == ',' || text[k] == '.') && IsDigit(text[k - 1]) && IsDigit(text[k + 1])) {
                        decimalSeparator = text[k];
                        decimalLearned = true;
                        break;
                    }
            }
            std::replace(text.begin(), text.end(), decimalSeparator, m_formatter->GetDecimalSeparator());
            int status = 0;
            double value = m_formatter->StringToDouble(text, kNumDecimal, &status);
            // Readings are held in Celsius: 212 in a column headed F becomes 100.
            if (i < names.size() && names[i] == "F")
                value = (value - 32.0) * 5.0 / 9.0;
            CProbeResult* probe = run->GetProbeResult(probeCounter++);
            if (!probe)
                continue;
            // Has to run before the value is appended, since a new interval starts at the last
            // sample already stored. After three readings 1000 ms apart, a step of 5000 is
            // recorded from sample 2 at running time 2000. Every probe on the line gets the entry,
            // because previousInterval is only brought up to date after the line.
            if (currentInterval != previousInterval)
                probe->AddSampleInterval(CSampleInterval(CMilliseconds(currentInterval),
                                                         static_cast<unsigned>(std::max(0, probe->GetSampleCount() - 1)),
                                                         CMilliseconds(runningTime)));
            probe->AppendValue(value);
        }
        previousInterval = currentInterval;
        if (validStep)
            runningTime += currentInterval;
    }
    // Without a date line or any readable time there is nothing to place the samples on, so no run
    // is returned.
    if (!timeSeparatorLearned || !dateLineRead)
        return nullptr;

    // The common interval: the most frequent interval of the first probe.
    if (const CProbeResult* first = run->GetProbeResult(0)) {
        std::map<long long, int> counts;
        for (int s = 0; s < first->GetSampleIntervalCount(); ++s)
            ++counts[first->GetSegmentInterval(s).GetMilliseconds()];
        long long mode = 0;
        int best = 0;
        // The map runs from the shortest interval to the longest and only a higher count replaces
        // the best, so a tie goes to the shorter one: 1000 and 5000 recorded once each give 1000.
        for (const auto& [interval, count] : counts)
            if (count > best) {
                best = count;
                mode = interval;
            }
        const long long common = RoundToMultiple(static_cast<double>(mode), 100);
        // With no interval recorded the mode stays 0 and the probes are left as read. Otherwise
        // the first probe's interval is applied to all of them, so that they share one time grid.
        if (common > 0)
            for (int p = 0; p < run->GetProbeCount(true); ++p)
                run->GetProbeResult(p)->Resample(CMilliseconds(common), 0);
    }
    if (CProduct* product = run->GetProduct())
        product->SetProbeAlignmentMode(1);
    // The thermometer's readings start at the oven entry: the oven start is
    // the run's time 0, and the recipe starts there by value.
    run->SetOvenStartOffset(CMilliseconds(0), true, false);
    if (CRecipe* recipe = run->GetRecipe()) {
        COvenStart& start = recipe->GetOvenStart();
        start.SetStartMode(COvenStart::modeValue);
        start.SetStartType(COvenStart::typeTime);
        start.SetTime(CMilliseconds(0));
        start.SetDistance(CMillimeters());
    }
    return run;
}
