/*
 * Turns thumbnail text into readings in degrees, and separately works out how many points per
 * probe to sample and how far apart. The probe count from the first line limits how many fields
 * are taken from each later one.
 */
#include "kalvix/app/comms/run_thumbnail.h"

#include "kalvix/foundation/maths/unset.h"

#include <cstdlib>

namespace {

constexpr double kSixteenth = 0.0625;

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // The rest after the last CRLF is a line even when empty, so empty text gives one
            // empty line.
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

// The integer part of a decimal number.
int IntegerOf(const std::string& field)
{
    return static_cast<int>(std::strtod(field.c_str(), nullptr));
}

} // namespace

double ThumbnailReading(int value)
{
    // The markers are tested before scaling, since -4800 would otherwise pass as a reading of -300
    // degrees. An ordinary 400 becomes 25.0.
    if (value == kThumbnailMissingValue)
        return kUnsetNotConnected;
    if (value == kThumbnailNotSetValue)
        return kUnsetValue;
    return value * kSixteenth;
}

bool ParseRunThumbnail(const std::string& text, SRunThumbnail& thumbnail)
{
    // Cleared first, so a refused file leaves no old samples behind.
    thumbnail = SRunThumbnail();
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty())
        return true;
    const size_t comma = lines[0].find(',');
    int count = comma == std::string::npos ? 0 : IntegerOf(lines[0].substr(comma + 1));
    if (count > kThumbnailMaxProbes)
        return false;
    if (count < 0)
        count = 0;
    thumbnail.probeCount = count;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<double> readings;
        size_t start = 0;
        const std::string& line = lines[i];
        // Fields beyond the probe count are ignored, a short line gives fewer readings, and an
        // empty field between commas reads as 0.
        while (static_cast<int>(readings.size()) < count && start < line.size()) {
            size_t end = line.find(',', start);
            if (end == std::string::npos)
                end = line.size();
            readings.push_back(ThumbnailReading(IntegerOf(line.substr(start, end - start))));
            start = end + 1;
        }
        if (!readings.empty())
            thumbnail.samples.push_back(std::move(readings));
    }
    return true;
}

SSampledPoints SampledPointSpacing(long long samples, int channels, long long intervalMs, int maximum)
{
    SSampledPoints points;
    const long long perProbe = channels > 0 ? samples / channels : 0;
    if (perProbe < maximum) {
        points.points = static_cast<int>(perProbe);
        points.stepMs = intervalMs;
    } else {
        // Multiplied before dividing to keep precision: 12000 samples on 4 channels at 1000 ms
        // with a maximum of 500 give 1000 * 2999 / 500 = 5998 ms.
        points.stepMs = maximum > 0 ? intervalMs * (perProbe - 1) / maximum : 0;
        points.points = maximum;
    }
    return points;
}
