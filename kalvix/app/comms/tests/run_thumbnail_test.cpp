/*
 * Checks the path from thumbnail text to samples (one raw number to a reading, then a whole text
 * to rows), the spacing of the points picked from a run, and the emptying of a download list. The
 * inputs are literals, so no logger session is opened.
 */
#include "kalvix/app/comms/download_file.h"
#include "kalvix/app/comms/run_thumbnail.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

namespace run_thumbnail_test {
namespace {

TEST(RunThumbnail, ValuesAreSixteenthsWithTwoMarkers)
{
    EXPECT_DOUBLE_EQ(ThumbnailReading(400), 25.0);
    // Divided by 16, -4800 would give -300; it is a marker instead. The -16 below shows that a
    // negative number can still be an ordinary reading.
    EXPECT_DOUBLE_EQ(ThumbnailReading(-4800), 8999999999999992.0);
    EXPECT_DOUBLE_EQ(ThumbnailReading(0x7FFFFFF), kUnsetValue);
    EXPECT_DOUBLE_EQ(ThumbnailReading(-16), -1.0);
}

TEST(RunThumbnail, LinesAreReadUpToTheProbeCount)
{
    SRunThumbnail thumbnail;
    // The second field of the first line is the probe count. The 99 is dropped as a third value
    // for two probes, the blank line adds no sample, 416.9 counts as 416 (416 / 16 = 26), and the
    // last line needs no line end.
    ASSERT_TRUE(ParseRunThumbnail("7,2\r\n400,-4800,99\r\n\r\n416.9\r\n32,48", thumbnail));
    EXPECT_EQ(thumbnail.probeCount, 2);
    ASSERT_EQ(thumbnail.samples.size(), 3u);
    EXPECT_EQ(thumbnail.samples[0], (std::vector<double>{25.0, 8999999999999992.0}));
    EXPECT_EQ(thumbnail.samples[1], (std::vector<double>{26.0}));
    EXPECT_EQ(thumbnail.samples[2], (std::vector<double>{2.0, 3.0}));
}

TEST(RunThumbnail, AProbeCountAbove64IsADamagedFile)
{
    SRunThumbnail thumbnail;
    EXPECT_TRUE(ParseRunThumbnail("0,64\r\n1", thumbnail));
    EXPECT_EQ(thumbnail.probeCount, 64);
    // The object still holds the count of 64 from the call above, so this also checks that a
    // refused text resets it.
    EXPECT_FALSE(ParseRunThumbnail("0,65\r\n1,2", thumbnail));
    EXPECT_EQ(thumbnail.probeCount, 0);
    EXPECT_TRUE(thumbnail.samples.empty());
    EXPECT_FALSE(ParseRunThumbnail("0,2000000000\r\n1", thumbnail));
    // Without a comma the count stays 0 and no sample is read.
    EXPECT_TRUE(ParseRunThumbnail("12\r\n1,2", thumbnail));
    EXPECT_TRUE(thumbnail.samples.empty());
}

TEST(SampledPoints, AShortRunIsReadWholeALongOneIn20Points)
{
    struct SCase {
        long long samples;
        int channels;
        long long interval;
        int points;
        long long step;
    };
    // The spread step is (points - 1) * interval / 20: 99 * 1000 / 20 = 4950 and 19 * 500 / 20 =
    // 475. A run of exactly 20 points is thus already spread.
    const SCase cases[] = {
        {7 * 4, 4, 1000, 7, 1000},      // 7 points per probe: the run's interval
        {100 * 4, 4, 1000, 20, 4950},   // 100 points: 20 spread over the run
        {20 * 2, 2, 500, 20, 475},
        {10, 0, 1000, 0, 1000},         // no channels
    };
    for (const SCase& c : cases) {
        const SSampledPoints points = SampledPointSpacing(c.samples, c.channels, c.interval, 20);
        EXPECT_EQ(points.points, c.points) << c.samples;
        EXPECT_EQ(points.stepMs, c.step) << c.samples;
    }
}

TEST(DownloadFileList, ClearingDeletesTheEntriesAndTheirRuns)
{
    CDownloadFileList list;
    ClearDownloadFileList(list);
    EXPECT_TRUE(list.empty());
    list.push_back(new CDownloadFile(std::make_unique<CVekfile>(), 1));
    // A null entry has to be tolerated by the clearing, as does an entry made without a run.
    list.push_back(nullptr);
    list.push_back(new CDownloadFile);
    ClearDownloadFileList(list);
    EXPECT_TRUE(list.empty());
    ClearDownloadFileList(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace run_thumbnail_test
