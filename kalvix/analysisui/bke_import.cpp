/*
 * Reads a bake chart from a keyed text file into a parameters object and writes one back, with
 * times as hundredths of a minute and temperatures as hundredths of a degree. Import holds back
 * every change until the Version key is found, then replaces the parameters section by section,
 * passing times and temperatures through SBkeLimits, which parses and clamps them. Export goes the
 * other way through FormatTime and BkeHundredths into a temporary file that is renamed over the
 * target at the end. Both directions share the section names and BkeItemKey, so a change to the
 * layout has to suit both.
 */
#include "kalvix/analysisui/bke_import.h"

#include "kalvix/foundation/ini_file.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr unsigned kMsgBkeUnreadable = 24385;
constexpr unsigned kStrBkeImportedSuffix = 33416;
constexpr unsigned kStrBkeBakeChartExtension = 24461;

constexpr const char* kBkeSection = "BKE";
constexpr const char* kBkeParams = "Params";
constexpr const char* kBkeSetPoints = "SetPoints";
constexpr const char* kBkeCureWindow = "CureWin";
constexpr const char* kBkeTargets = "Targets";

// No list of a bake chart comes near this; a damaged count is cut to it so
// the reader cannot run for ever.
constexpr int kBkeMaximumItems = 100000;

int BkeItemCount(int count)
{
    // Only the upper side is cut: a negative count stays negative, and the loops that use it run
    // no times.
    return count < kBkeMaximumItems ? count : kBkeMaximumItems;
}

std::string BkeItemKey(int index)
{
    return "Item" + std::to_string(index);
}

// A number of the file (C rules); what is no finite number reads as 0.
double BkeNumber(const std::string& text)
{
    const double value = CIniFile::ParseDouble(text);
    // NaN compares false with both limits, so it would slip through the clamping below, and
    // converting it to a whole number is undefined.
    return std::isfinite(value) ? value : 0.0;
}

// The limits every value read is clamped to.
struct SBkeLimits
{
    double minimumTemperature;
    double maximumTemperature;
    long long minimumTime;
    long long maximumTime;

    double Temperature(const std::string& hundredths) const
    {
        // With a maximum of 150, "18000" becomes 180 and then 150. Text without a number becomes 0
        // and is clamped too, so a minimum above 0 would replace it.
        double value = BkeNumber(hundredths) / 100.0;
        if (value < minimumTemperature)
            value = minimumTemperature;
        if (value > maximumTemperature)
            value = maximumTemperature;
        return value;
    }
    CMilliseconds Time(const std::string& text) const
    {
        long long value = CBKEImport::ParseTime(CString(text)).GetMilliseconds();
        if (value < minimumTime)
            value = minimumTime;
        if (value > maximumTime)
            value = maximumTime;
        return CMilliseconds(value);
    }
};

SBkeLimits BkeLimitsOf(const CUnitsFormatter* formatter)
{
    const CProductLimits standard;
    // The formatter's limits win when it has them. The four numbers are copied into the result, so
    // nothing refers to the local standard object after the return.
    const CProductLimits* limits = formatter && formatter->GetProductLimits() ? formatter->GetProductLimits() : &standard;
    return {limits->GetMinimumTemperature(), limits->GetMaximumTemperature(), limits->GetMinimumTime(),
            limits->GetMaximumTime()};
}

// A path without a folder is taken in the current folder.
CString BkeFullPath(const CString& path)
{
    // Only a bare file name is completed; a relative path such as sub/cure.bke has a folder and
    // goes back unchanged. So does a bare name when the current folder cannot be found or
    // converted.
    if (!GetDirectoryFromPath(path).IsEmpty())
        return path;
    char buffer[4096];
    CString folder;
    if (getcwd(buffer, sizeof buffer) == nullptr || !kalvix::afx::FromSystemPath(buffer, folder))
        return path;
    return JoinLocalPath(folder, path);
}

// The text of a temperature or time value: hundredths, truncated.
std::string BkeHundredths(double value)
{
    // 180.567 gives 18056.7 and is written as 18056.
    return std::to_string(static_cast<long long>(value * 100.0));
}

}  // namespace

// The last two characters are the fraction, and the whole number divided by 100 gives the minutes.
// For "1233", 33 hundredths are 19.8 s, rounded to 20, and 12.33 cut to 12 adds 720 s: 740000 ms.
// A text of one or two characters is all fraction, so "5" is 3 s.
CMilliseconds CBKEImport::ParseTime(const CString& text)
{
    const std::string whole = text.str();
    const std::string lastTwo = whole.size() > 2 ? whole.substr(whole.size() - 2) : whole;
    // Two digits of hundredths of a minute never make an exact half second.
    const long long seconds = std::llround(BkeNumber(lastTwo) / 100.0 * 60.0);
    long long milliseconds = seconds * 1000;
    if (whole.size() > 2) {
        // Far beyond any limit: kept within what a time can count.
        const double minutes = std::clamp(std::trunc(BkeNumber(whole) / 100.0), -1e11, 1e11);
        milliseconds += static_cast<long long>(minutes) * 60000;
    }
    return CMilliseconds(milliseconds);
}

// 740500 ms splits into 12 min and 20 s, the half second being dropped; 20 * 100 / 60 is 33, and
// with 1200 for the minutes that makes "1233". For a whole second the cut loses at most two thirds
// of a hundredth, 0.4 s, which ParseTime's rounding wins back.
CString CBKEImport::FormatTime(const CMilliseconds& time)
{
    const long long total = time.GetMilliseconds();
    const long long hours = total / 3600000;
    const long long minutes = total / 60000 % 60;
    const long long seconds = total / 1000 % 60;
    // Hundredths of a minute, truncated (computed exactly, so whole seconds
    // come back as they were written).
    const long long value = seconds * 100 / 60 + hours * 6000 + minutes * 100;
    return CString(std::to_string(value));
}

BOOL CBKEImport::Import(CBakeChartAnalysisParameters* parameters, const CString& path) const
{
    if (!parameters)
        return FALSE;
    const CString fullPath = BkeFullPath(path);
    const SBkeLimits limits = BkeLimitsOf(m_formatter);
    CIniFile file(fullPath.str());
    // Every key is read from one image of the file.
    const bool image = file.BeginUpdate() != 0;

    CCureWindow window;
    std::string text;
    // The title goes into a local window, so reading it before the version check leaves the
    // parameters untouched.
    if (file.ReadString(kBkeSection, "Title", text))
        window.SetName(CString(text));
    std::string version;
    // The last point at which the parameters are still unchanged: a further reason to refuse the
    // file has to be tested before the setters below.
    if (!file.ReadString(kBkeSection, "Version", version)) {
        if (image)
            file.CancelUpdate();
        ShowDocumentMessage(FormatResourceString(kMsgBkeUnreadable, fullPath));
        return FALSE;
    }

    CBakeChartCalculationParameters& calculation = parameters->GetCalculationParameters();
    int type = 0;
    // The file counts types from 1, the parameters from 0. Here and for the three temperatures
    // below, an absent key leaves the present setting.
    if (file.ReadInt(kBkeParams, "Type", type))
        calculation.SetCalculationType(type - 1);
    if (file.ReadString(kBkeParams, "MinTemp", text))
        calculation.SetMinimumTemperature(CDegreesC(limits.Temperature(text), kUnitCelsius));
    if (file.ReadString(kBkeParams, "MaxTemp", text))
        calculation.SetMaximumTemperature(CDegreesC(limits.Temperature(text), kUnitCelsius));
    if (file.ReadString(kBkeParams, "TempStep", text))
        calculation.SetTemperatureStep(CDegreesC(limits.Temperature(text), kUnitCelsius));

    // Unlike the settings above, the lists are emptied whether or not the file has a section for
    // them.
    calculation.RemoveAllSetPoints();
    int count = 0;
    if (file.ReadInt(kBkeSetPoints, "Count", count))
        for (int i = 0; i < BkeItemCount(count); ++i)
            if (file.ReadString(kBkeSetPoints, BkeItemKey(i), text))
                calculation.AddSetPoint(CDegreesC(limits.Temperature(text), kUnitCelsius));

    parameters->RemoveAllCureWindows();
    count = 0;
    // A count above 0 adds a window even when none of its items can be read; without one, the
    // title read earlier is dropped.
    if (file.ReadInt(kBkeCureWindow, "Count", count) && count > 0) {
        for (int i = 0; i < BkeItemCount(count); ++i) {
            if (!file.ReadString(kBkeCureWindow, BkeItemKey(i), text))
                continue;
            const std::size_t comma = text.find(',');
            const std::string time = text.substr(0, comma);
            // Without a comma the whole text is the time, and the empty temperature parses to 0.
            const std::string temperature = comma == std::string::npos ? std::string() : text.substr(comma + 1);
            window.AddPoint(CTimeMeasurementPair(limits.Time(time), limits.Temperature(temperature)));
        }
        parameters->AddCureWindow(window);
    }

    parameters->RemoveAllTargetPointMemos();
    count = 0;
    if (file.ReadInt(kBkeTargets, "Count", count))
        for (int i = 0; i < BkeItemCount(count); ++i) {
            if (!file.ReadString(kBkeTargets, BkeItemKey(i), text))
                continue;
            const std::size_t first = text.find(',');
            // Only the first two commas divide the fields, so "500,15000,Oven, zone 3" is 5 min,
            // 150 degrees and the note "Oven, zone 3".
            const std::size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
            CMemo target;
            const double temperature =
                second == std::string::npos ? 0.0 : limits.Temperature(text.substr(first + 1, second - first - 1));
            target.SetEndPoint(limits.Time(text.substr(0, first)), temperature);
            // With fewer than two commas the whole item becomes the note, its time included, and
            // the temperature is 0.
            target.SetText(CString(second == std::string::npos ? text : text.substr(second + 1)));
            target.SetMemoType(2);
            target.SetPointerStyle(3);
            target.SetColour(0xFFFFFF);
            target.SetSecondColour(0);
            target.m_nSymbolIndex = 0;
            parameters->AddTargetPointMemo(target);
        }

    if (image)
        file.CancelUpdate();
    // A later save writes a bake-chart file beside the definition, never
    // over it.
    CString newPath = RemoveFileExtension(fullPath);
    newPath += CString(LoadStringText(kStrBkeImportedSuffix));
    newPath += CString(LoadStringText(kStrBkeBakeChartExtension));
    parameters->SetFilePath(newPath);
    return TRUE;
}

BOOL CBKEImport::Export(CBakeChartAnalysisParameters* parameters, const CString& path) const
{
    if (!parameters)
        return FALSE;
    // Written whole into a new file beside the old one, which it then
    // replaces: no key of an earlier file survives, and a failed write
    // leaves that file as it was.
    const std::string target = BkeFullPath(path).str();
    const std::string temporary = target + ".tmp~";
    // Clears what an interrupted export may have left under this name, so that none of its keys
    // can reach the new file.
    kalvix::afx::RemovePath(temporary.c_str());
    CIniFile file(temporary);
    if (!file.BeginUpdate())
        return FALSE;

    const CBakeChartCalculationParameters& calculation = parameters->GetCalculationParameters();
    file.WriteDouble(kBkeSection, "Version", 1.1, 1);
    // Any type other than 0 is written as 2; Import takes the 1 off again.
    file.WriteInt(kBkeParams, "Type", (calculation.GetCalculationType() != 0 ? 1 : 0) + 1);
    file.WriteDouble(kBkeParams, "MinTemp", calculation.GetMinimumTemperature().GetCelsius() * 100.0, 1);
    file.WriteDouble(kBkeParams, "MaxTemp", calculation.GetMaximumTemperature().GetCelsius() * 100.0, 1);
    file.WriteDouble(kBkeParams, "TempStep", calculation.GetTemperatureStep().GetCelsius() * 100.0, 1);
    file.WriteInt(kBkeParams, "DegC", 1);
    file.WriteInt(kBkeSetPoints, "Count", calculation.GetSetPointCount());
    for (int i = 0; i < calculation.GetSetPointCount(); ++i)
        file.WriteDouble(kBkeSetPoints, BkeItemKey(i), calculation.GetSetPoint(i).GetCelsius() * 100.0, 1);

    // Without a first window neither Title nor the CureWin section is written, and Import then
    // leaves the chart without windows.
    if (const CCureWindow* window = parameters->GetCureWindow(0)) {
        file.WriteString(kBkeSection, "Title", window->GetName().str());
        file.WriteInt(kBkeCureWindow, "Count", window->GetPointCount());
        for (int i = 0; i < window->GetPointCount(); ++i) {
            const CTimeMeasurementPair point = window->GetPoint(i);
            file.WriteString(kBkeCureWindow, BkeItemKey(i),
                             FormatTime(point.GetTime()).str() + "," + BkeHundredths(point.GetValue()));
        }
    }

    const int targets = parameters->GetTargetPointMemoCount();
    if (targets > 0) {
        file.WriteInt(kBkeTargets, "Count", targets);
        for (int i = 0; i < targets; ++i) {
            const CMemo* target = parameters->GetTargetPointMemo(i);
            CMilliseconds time;
            double temperature = 0.0;
            target->GetEndPoint(time, temperature);
            // The note comes last because it may hold commas itself.
            file.WriteString(kBkeTargets, BkeItemKey(i),
                             FormatTime(time).str() + "," + BkeHundredths(temperature) + "," +
                                 target->GetText().str());
        }
    }

    if (!file.CommitUpdate()) {
        kalvix::afx::RemovePath(temporary.c_str());
        return FALSE;
    }
    // Both names lie in the same folder, so the rename can put the finished file in the target's
    // place in one step.
    if (kalvix::afx::RenamePath(temporary.c_str(), target.c_str()) != 0) {
        kalvix::afx::RemovePath(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}
