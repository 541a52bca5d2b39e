// Where the probe labels of a black-and-white graph go.
#include "kalvix/reports/printview/probe_labels.h"

#include <gtest/gtest.h>

namespace {

TEST(ProbeLabels, TimeOfTheWidestSpread)
{
    // At 2000 the median is 130, so values from 65 to 260 count and the spread is 160 - 100 = 60.
    // At 3000 the median 100 leaves only the two 100s, a spread of 0.
    const std::vector<SLabelTimeSample> samples = {
        {1000, {100, 101, 102}},
        {2000, {100, 130, 160}},       // the widest within half and twice the median
        {3000, {100, 100, 900, 5}},    // the outliers drop out, what is left agrees
        {4000, {150}},
    };
    EXPECT_EQ(FindProbeLabelTime(samples), 2000);
    EXPECT_EQ(FindProbeLabelTime({{1000, {100, 300}}, {2000, {50}}}), 0)
        << "no time with two values between half and twice the median";
    EXPECT_EQ(FindProbeLabelTime({}), 0);
}

TEST(ProbeLabels, TwelveLabelsHighestFirstSteppedDownTheWindow)
{
    std::vector<SProbeLabelCandidate> probes;
    for (int p = 1; p <= 15; ++p)
        probes.push_back({p, 100.0 + p, 5000});
    // Probes 13 to 15 have the highest values but are cut before sorting. Labels divide the window
    // into one step more than their number: 260 / 13 = 20, so the first sits at 240. Text stands a
    // quarter of the zoom, 10000, after the trace.
    const std::vector<SProbeLabel> labels = PlaceProbeLabels(probes, 0, 40000, 0, 260, 60000);
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels.front().text, "#12") << "the first twelve probes, highest value first";
    EXPECT_EQ(labels.back().text, "#1");
    EXPECT_DOUBLE_EQ(labels[0].textValue, 240);
    EXPECT_DOUBLE_EQ(labels[1].textValue, 220);
    EXPECT_EQ(labels[0].textTime, 15000);

    const std::vector<SProbeLabel> late = PlaceProbeLabels({{3, 50, 55000}, {4, 50, 55000}}, 0, 40000, 0, 90, 60000);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].textTime, 45000) << "after the end of the zoom: to the left of the trace";
    EXPECT_DOUBLE_EQ(late[0].textValue - late[1].textValue, 30) << "equal values, neighbouring labels";
}

} // namespace
