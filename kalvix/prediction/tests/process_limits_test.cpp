// The recipe prediction process limits: score shares, the range scorer's
// in-range, mid-point and out-of-range credit, violation bits, and the
// stored form of every schema.
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/testing/archive_bytes.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <vector>

namespace process_limits_test
{
// Serialises the limits into a memory file and returns the raw bytes. Two objects can then be
// compared through whatever Serialize writes, with no field list to keep up to date here.
std::vector<unsigned char> Store(CRecipePredictionProcessLimits& limits)
{
    CMemFile file;
    {
        // CArchive buffers its output, so it is closed inside its own scope before the file length
        // is read. Taken earlier, the length could miss bytes still held in the buffer.
        CArchive ar(&file, CArchive::store);
        limits.Serialize(ar);
        ar.Close();
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.GetLength()));
    // Storing leaves the file position at the end, where a read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Counterpart of Store. An exception thrown by Serialize passes through to the caller, which the
// damaged-record check relies on.
void Load(const std::vector<unsigned char>& bytes, CRecipePredictionProcessLimits& limits)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    limits.Serialize(ar);
}

// Main share plus the optional share times the number of enabled checks comes to 100: 100 + 0, 50
// + 5 x 10, and 65 + 2 x 17.5 once only slope and ramp remain. UpdateShares has to follow each
// change of the flags before the shares are read.
TEST(ProcessLimits, SharesFollowTheEnabledOptionalChecks)
{
    CRecipePredictionProcessLimits limits;
    limits.UpdateShares();
    EXPECT_EQ(limits.GetMainCheckShare(), 100);
    EXPECT_EQ(limits.GetOptionalCheckShare(), 0);
    limits.m_checkSlope = limits.m_checkRamp = limits.m_checkSoak = limits.m_checkSpike = 1;
    limits.m_checkTimeAboveThreshold = 1;
    limits.UpdateShares();
    EXPECT_EQ(limits.GetMainCheckShare(), 50);
    EXPECT_EQ(limits.GetOptionalCheckShare(), 10);
    limits.m_checkSoak = limits.m_checkSpike = limits.m_checkTimeAboveThreshold = 0;
    limits.UpdateShares();
    EXPECT_EQ(limits.GetMainCheckShare(), 65);
    EXPECT_DOUBLE_EQ(limits.GetOptionalCheckShare(), 17.5);
}

TEST(ProcessLimits, ACopyHoldsEveryStoredFieldAndKeepsItsShares)
{
    CRecipePredictionProcessLimits source;
    source.m_checkSoak = 1;
    source.m_conveyorSpeed = 0.02;
    source.m_name = "line 2";
    source.m_selectedItems = {3, 5};
    source.m_useLimitMidPoint = 1;
    source.SetFilePath("/limits/line 2.plm");
    source.UpdateShares();
    const CRecipePredictionProcessLimits copy(source);
    EXPECT_EQ(Store(const_cast<CRecipePredictionProcessLimits&>(copy)), Store(source));
    EXPECT_EQ(copy.GetFilePath(), CString("/limits/line 2.plm"));

    CRecipePredictionProcessLimits target;
    // Read before CopyFrom, which is expected to leave the target's own share as it was even
    // though the stored fields change.
    const double main = target.GetMainCheckShare();
    target.CopyFrom(source);
    EXPECT_EQ(Store(target), Store(source));
    EXPECT_DOUBLE_EQ(target.GetMainCheckShare(), main);
}

// The expected values imply a window of 225 to 245. Outside it, a fifth of the half share shrinks
// with the distance over the window's width of 20. With m = 100, a peak of 250 is 5 too high and
// earns 50 / 5 x 15 / 20 = 7.5; 300 is more than a full width away and earns nothing.
TEST(ProcessLimits, PeakScores)
{
    CRecipePredictionProcessLimits limits;
    limits.UpdateShares();
    const double m = limits.GetMainCheckShare();
    struct Case
    {
        double peak;
        int midPoint;
        double score;
        int bits;
    };
    const Case cases[] = {
        {235, 0, m / 2, 0},
        {225, 0, m / 2, 0},                       // limits are inclusive
        {250, 0, (20 - 5) * (m / 2) / 5 / 20, 0x20},  // partial credit above
        {215, 0, (20 - 10) * (m / 2) / 5 / 20, 0x10},
        {300, 0, 0, 0x20},
        {225, 1, 4 * (m / 2) / 5, 0x10},  // the mid-point costs a fifth at a limit
        {235, 1, m / 2, 0},
    };
    for (const Case& c : cases)
    {
        limits.m_useLimitMidPoint = c.midPoint;
        // Starts at a value no row expects, so a scorer that leaves the bits untouched is noticed.
        int bits = -1;
        EXPECT_NEAR(limits.ScorePeak(CDegreesC(c.peak, 1), &bits), c.score, 1e-9) << c.peak;
        if (c.midPoint == 0 || c.bits == 0)
        {
            EXPECT_EQ(bits, c.bits) << c.peak;
        }
    }
}

TEST(ProcessLimits, RatesAndTimes)
{
    CRecipePredictionProcessLimits limits;
    limits.m_checkRamp = limits.m_checkSoak = 1;
    limits.UpdateShares();
    const double w = limits.GetOptionalCheckShare();
    int bits = -1;
    EXPECT_NEAR(limits.ScoreRamp(0.002, &bits), w, 1e-12);
    EXPECT_EQ(bits, 0);
    // One rate too low and one too high: both report the same bit, unlike the peak, which has
    // separate bits for each direction.
    for (double rate : {0.0, 0.004})
    {
        EXPECT_NEAR(limits.ScoreRamp(rate, &bits), 0, 1e-12) << rate;
        EXPECT_EQ(bits, 2) << rate;
    }
    EXPECT_NEAR(limits.ScoreSoak(CMilliseconds(90000), &bits), w, 1e-12);
    EXPECT_EQ(bits, 0);
    EXPECT_LT(limits.ScoreSoak(CMilliseconds(200000), &bits), w / 5);
    EXPECT_EQ(bits, 4);
    // Time above liquidus, short.
    EXPECT_NEAR(limits.ScoreTimeAboveLiquidus(CMilliseconds(50000), &bits),
                (30000.0 - 10000) * (limits.GetMainCheckShare() / 2) / 5 / 30000, 1e-9);
    EXPECT_EQ(bits, 0x40);
    // Falling slope at or below its limit earns half the share.
    limits.m_checkSlope = 1;
    // A third enabled check changes the optional share, so the expected value is read again below
    // instead of reusing w.
    limits.UpdateShares();
    EXPECT_NEAR(limits.ScoreSlopes(0.003, -0.005, &bits), limits.GetOptionalCheckShare(), 1e-12);
    EXPECT_EQ(bits, 0);
}

TEST(ProcessLimits, StoredFormOfEverySchema)
{
    CRecipePredictionProcessLimits limits;
    limits.m_name = "lead-free";
    limits.m_selectedItems = {3, 1, 4};
    limits.m_useLimitMidPoint = 1;
    limits.m_maximumPeakTemperature = CDegreesC(250, 1);
    CRecipePredictionProcessLimits back;
    Load(Store(limits), back);
    EXPECT_EQ(back.m_name, CString("lead-free"));
    EXPECT_EQ(back.m_selectedItems, limits.m_selectedItems);
    EXPECT_EQ(back.m_useLimitMidPoint, 1);
    EXPECT_EQ(back.m_maximumPeakTemperature.GetCelsius(), 250);

    // Schema 2 ends after the list: the mid-point switch keeps its default.
    std::vector<unsigned char> bytes = Store(limits);
    const std::string name = "CRecipePredictionProcessLimits";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // An MFC class record holds a two-byte schema and a two-byte name length ahead of the class
    // name, so the schema's low byte lies four bytes before the name.
    bytes[static_cast<std::size_t>(at - bytes.begin()) - 4] = 2;
    // Drops the four-byte mid-point switch, which is written last.
    bytes.resize(bytes.size() - 4);
    CRecipePredictionProcessLimits older;
    Load(bytes, older);
    EXPECT_EQ(older.m_useLimitMidPoint, 0);
    EXPECT_EQ(older.m_selectedItems.size(), 3u);

    // A list longer than the stream is a damaged record.
    std::vector<unsigned char> damaged = Store(limits);
    // The count sits before the three items and the switch.
    const std::size_t countAt = damaged.size() - 4 - 12 - 4;
    // Sets the top byte of the little-endian count, turning 3 into 0x7F000003. That is still
    // positive as a signed number, so a test for negative counts alone would not refuse it.
    damaged[countAt + 3] = 0x7F;
    CRecipePredictionProcessLimits refused;
    bool thrown = false;
    try {
        Load(damaged, refused);
    } catch (CArchiveException* e) {
        thrown = true;
        // MFC exceptions are thrown by pointer and released through Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

}  // namespace process_limits_test
