// Oven pass/fail parameters: the logger block written from a recipe's three
// analyses and read back, and the stored record.
#include "kalvix/testing/model_a_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/logger_pass_fail_block.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"

#include <gtest/gtest.h>

#include <string>

namespace oven_pass_fail_parameters_test {

namespace {

using Block = CLoggerPassFailBlock;

// Holds parameters whose recipe has the three analyses the logger block is written from. The three
// pointers refer into that recipe, so they are only usable while the parameters keep it.
struct Fixture {
    COvenPassFailParameters parameters;
    CVantrelValueAnalysisParameters* value = nullptr;
    CTimeAtMeasurementAnalysisParameters* level = nullptr;
    CMaximumMinimumAnalysisParameters* peak = nullptr;

    // Starts from the default analyses and strips their alarms and levels, so each number found in
    // a block comes from the test itself. A missing or differently typed analysis makes the cast
    // null and ends the set-up early.
    Fixture()
    {
        CRecipe* r = parameters.GetRecipe();
        r->CreateDefaultAnalyses();
        value = dynamic_cast<CVantrelValueAnalysisParameters*>(r->FindAnalysisParameters(7, 0));
        level = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(r->FindAnalysisParameters(3, 0));
        peak = dynamic_cast<CMaximumMinimumAnalysisParameters*>(r->FindAnalysisParameters(2, 0));
        // GoogleTest's ASSERT macros cannot be used in a constructor, so the failure is left for
        // Ready() to report.
        if (!value || !level || !peak)
            return;
        value->DeleteAlarmParameters();
        level->DeleteAlarmParameters();
        level->ClearLevels();
        peak->DeleteAlarmParameters();
        // Eight probes make a full mask 0xFF in the tests below.
        parameters.m_nProbeCount = 8;
    }
    // Tests have to assert this before they use the pointers.
    bool Ready() const { return value && level && peak; }
};

// Goes through the block in both directions. The values are chosen to fall between the block's
// steps, so the result shows the block's precision and not the exact input.
TEST(OvenPassFailBlock, ValuesAreConvertedIntoTheBlockAndBack)
{
    Fixture f;
    ASSERT_TRUE(f.Ready());
    f.parameters.GetRecipe()->SetName("Cure line");
    f.parameters.m_bPeakTest = 1;
    f.parameters.m_bFourthSwitch = 1;
    CCureSchedule cure(1);
    // One millisecond short of ten minutes: 599999 / 50 is cut to 11999 steps, which come back as
    // 11999 * 50 = 599950 ms.
    cure.SetTime1(CMilliseconds(599999));
    f.value->AddCureSchedule(cure);
    f.peak->AddAlarmParameters(new CAlarmParametersDouble(1, 245.3, 1, -1));
    f.peak->GetAlarmParameters(0)->GetProbes()->SelectAll();

    // The first 20 bytes get a recognisable pattern, because writing the parameters must leave the
    // block's header as it was.
    Block block;
    for (int i = 0; i < 20; ++i)
        block.Data()[i] = static_cast<std::uint8_t>(0xA0 + i);
    f.parameters.ToLoggerBlock(block);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(block.Data()[i], 0xA0 + i) << "header byte " << i;
    EXPECT_EQ(block.GetI32(Block::offPeak), 3925);
    // The time of cure point 1 lies 20 bytes after the start of point 3.
    EXPECT_EQ(block.GetI32(Block::offCurePoint3 + 20), 11999) << "cure point 1 time";
    EXPECT_EQ(block.GetMask(Block::offPeakMask), 0xFFu);
    EXPECT_EQ(block.GetI32(Block::offPeakCount), 8);
    // The whole flag word is compared, so a bit set for a value or level test that is off would
    // fail as well.
    EXPECT_EQ(block.GetU32(Block::offFlags), Block::flagPeakTest | Block::flagMaximumPeak | Block::flagFourthSwitch);
    EXPECT_EQ(block.GetRecipeName(), CString("Cure line"));

    // Reads into new parameters, so that what is found must come from the block and not from the
    // fixture.
    COvenPassFailParameters back;
    back.FromLoggerBlock(block);
    ASSERT_NE(back.GetRecipe(), nullptr);
    EXPECT_EQ(back.GetRecipe()->GetName(), CString("Cure line"));
    auto* peak = back.GetRecipe()->FindAnalysisParameters(2, 0);
    ASSERT_NE(peak, nullptr);
    ASSERT_EQ(peak->GetAlarmParametersCount(), 1);
    // The 245.3 that was set returns as 3925 / 16.
    EXPECT_DOUBLE_EQ(peak->GetAlarmParameters(0)->GetDoubleValue(), 245.3125);
    // The mask 0xFF covers all 8 probes of the stored count, and so it is read as a selection of
    // all probes.
    EXPECT_TRUE(peak->GetAlarmParameters(0)->GetProbes()->IsAllProbes());
    auto* value = dynamic_cast<CVantrelValueAnalysisParameters*>(back.GetRecipe()->FindAnalysisParameters(7, 0));
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->GetCureScheduleCount(), 1);
    EXPECT_EQ(value->GetCureSchedule(0)->GetTime1().GetMilliseconds(), 599950);
    EXPECT_EQ(back.m_bPeakTest, 1);
    EXPECT_EQ(back.m_bFourthSwitch, 1);
    EXPECT_EQ(back.m_bValueTest, 0);
}

// The levels and their times are written whether the level test is on or off; only the test bit
// and the switch bit of each level follow m_bLevelTest. A switched-off test therefore keeps its
// settings through the block.
TEST(OvenPassFailBlock, LevelsAndTheirTimeAlarms)
{
    const struct {
        const char* what;
        int levelTest;
    } cases[] = {{"level test on", 1}, {"level test off", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_TRUE(f.Ready());
        f.parameters.m_bLevelTest = c.levelTest;
        // Four levels are added although the block takes three, so 250 is the one left out.
        for (double t : {100.0, 150.0, 200.0, 250.0})
            f.level->AddLevel(t, 1, -1);
        // One rule for every level: a longest time of 90 s.
        f.level->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(90000), 1, -1));
        Block block;
        f.parameters.ToLoggerBlock(block);
        const std::uint32_t word = block.GetU32(Block::offLevelWord);
        // Bits 0 to 2 mark the three levels as present, independent of the test bit checked next.
        EXPECT_EQ(word & 0x7u, 0x7u) << "only three levels go to the logger";
        EXPECT_EQ((word & Block::kLevelTestBit) != 0, c.levelTest == 1);
        const std::uint32_t flags = block.GetU32(Block::offFlags);
        for (int i = 0; i < 3; ++i) {
            // Each level entry takes 12 bytes and starts with the temperature in sixteenths: 1600,
            // 2400 and 3200.
            EXPECT_EQ(block.GetI32(Block::offLevels + 12 * i), static_cast<int>((100 + 50 * i) * 16));
            // The longest time is 8 bytes into the entry: 90000 ms / 50 = 1800. The single rule
            // has been copied to every level.
            EXPECT_EQ(block.GetI32(Block::offLevels + 12 * i + 8), 1800) << "level " << i;
            EXPECT_NE(flags & Block::LevelMaximumBit(i), 0u);
            EXPECT_EQ((flags & Block::LevelSwitchBit(i)) != 0, c.levelTest == 1);
        }

        COvenPassFailParameters back;
        back.FromLoggerBlock(block);
        auto* level = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            back.GetRecipe()->FindAnalysisParameters(3, 0));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetLevelCount(), 3);
        EXPECT_DOUBLE_EQ(level->GetLevel(2), 200.0);
        // The one shared rule does not come back as one: reading makes separate alarms, which fits
        // two for each of the 3 levels.
        EXPECT_EQ(level->GetAlarmParametersCount(), 6);
        EXPECT_EQ(back.m_bLevelTest, c.levelTest);
    }
}

// The same mask means different things with different counts: 0xFF is every one of 8 probes, but
// only 8 out of 12.
TEST(OvenPassFailBlock, ProbeMasksOverTheProbeCount)
{
    Block block;
    block.SetMask(Block::offValueMask, 0xFF);
    const struct {
        int count;
        bool all;
    } cases[] = {{8, true}, {12, false}};
    for (const auto& c : cases) {
        // Only the count changes between the rounds; the mask in the shared block stays.
        block.SetI32(Block::offValueCount, c.count);
        COvenPassFailParameters p;
        p.FromLoggerBlock(block);
        auto* value = p.GetRecipe()->FindAnalysisParameters(7, 0);
        ASSERT_NE(value, nullptr);
        // Two value alarms are made even though nothing but mask and count is set in the block.
        ASSERT_EQ(value->GetAlarmParametersCount(), 2);
        const CAlarmProbes* probes = value->GetAlarmParameters(0)->GetProbes();
        EXPECT_EQ(probes->IsAllProbes() != 0, c.all) << c.count;
        if (!c.all) {
            EXPECT_EQ(probes->GetCount(), 8);
        }
    }
}

// Covers the record through the document functions and, laid out by hand, without a recipe.
TEST(OvenPassFailRecord, StoredWithAndWithoutRecipe)
{
    model_a::ScratchDir dir;
    COvenPassFailParameters original;
    original.GetRecipe()->SetName("stored");
    original.m_bValueTest = 1;
    original.m_nProbeCount = 6;
    // The name is given without an extension; the file is then found as line.opf.
    ASSERT_EQ(SaveOvenPassFailParameters(&original, dir.File("line").c_str()), 1);
    COvenPassFailParameters loaded;
    const std::string path = dir.File("line.opf");
    ASSERT_EQ(LoadOvenPassFailParameters(&loaded, path.c_str(), 0), 1);
    ASSERT_NE(loaded.GetRecipe(), nullptr);
    EXPECT_EQ(loaded.GetRecipe()->GetName(), CString("stored"));
    EXPECT_EQ(loaded.m_nProbeCount, 6);
    EXPECT_EQ(loaded.m_bValueTest, 1);
    // The path is the one it was loaded from, since the original was never given any.
    EXPECT_EQ(loaded.GetFilePath(), CString(path.c_str()));

    model_a::ArchiveBytes b;
    // After the first number, the values 1, 0 and 1 are read as the value, level and peak
    // switches, and the last number, 4, as the probe count.
    b.Class("COvenPassFailParameters", 1).I32(0).I32(1).I32(0).I32(1).I32(0).I32(4).Str("x.opf");
    {
        // The inner block ends both storage objects before LoadChild opens the same file. The
        // record is declared after its parent, so it is destroyed first.
        CStructuredStorage root(dir.File("norecipe").c_str(), CStructuredStorage::modeCreate);
        CStructuredStorage record("Record", &root);
        ASSERT_TRUE(model_a::WriteStream(record, "ClassData", b.bytes));
    }
    COvenPassFailParameters none;
    ASSERT_TRUE(model_a::LoadChild(dir.File("norecipe"), none));
    // New parameters start with a recipe, so null shows that loading has dropped it.
    EXPECT_EQ(none.GetRecipe(), nullptr);
    EXPECT_EQ(none.m_bValueTest, 1);
    EXPECT_EQ(none.m_bLevelTest, 0);
    EXPECT_EQ(none.m_bPeakTest, 1);
    EXPECT_EQ(none.m_nProbeCount, 4);
    Block block;
    none.ToLoggerBlock(block);   // nothing to write without a recipe
    EXPECT_EQ(block.GetU32(Block::offFlags), 0u);
    ASSERT_TRUE(model_a::StoreChild(dir.File("again"), none));
    CStructuredStorage root(dir.File("again").c_str(), CStructuredStorage::modeRead);
    CStructuredStorage record("Record", &root);
    const model_a::Bytes again = model_a::ReadStream(record, "ClassData");
    // Storing again must give the same bytes, including the path x.opf, which is not replaced by
    // the name of the new file.
    EXPECT_EQ(again, b.bytes);
}

}  // namespace

}  // namespace oven_pass_fail_parameters_test
