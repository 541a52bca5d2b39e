// The telemetry auto-save file: what a session writes, the names of new
// files, and the runs a file gives back.
#include "kalvix/app/telemetry_auto_save_file.h"

#include "kalvix/app/tests/app_test_folder.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace auto_save_file_test {

// Only text closed by CR LF counts as a line, so a last line without its ending is left out and
// the line counts in the tests also check the endings. "a\r\nb\r\n" gives a and b, while "a\r\nb"
// gives only a. Empty lines are kept as empty strings.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The readings go in by probe order. The step is the number written after the logger's tag, so
// step 2 for logger 7 begins a line with "<<7>> 2,". Of the parallel data only the number of
// entries is set, as that is what splits a packet into several lines.
CLoggerDataPacket Packet(const std::vector<double>& readings, int step = 1, int parallelEntries = 0)
{
    CLoggerDataPacket packet;
    for (double r : readings)
        packet.m_Readings.AddReading(r);
    packet.m_Header.m_lSequenceStep = step;
    packet.m_Header.m_ParallelData.resize(static_cast<std::size_t>(parallelEntries));
    return packet;
}

class AutoSaveFileTest : public ::testing::Test
{
protected:
    // Pointing the options at the test's own folder is what makes new files appear there and lets
    // recovery by index find them. The members are already built when this body runs, so the
    // folder exists by then.
    AutoSaveFileTest() { options.SetVekfileDir(folder.Folder().c_str()); }

    // The file is given pointers to the fixture's units and options, so it must not outlive the
    // fixture. The tests keep it in a local pointer, which is gone before those members are.
    std::unique_ptr<CTelemetryAutoSaveFile> MakeFile(int separateTabs = 0)
    {
        SAutoSaveDocumentSettings settings;
        settings.separateLoggerTabs = separateTabs;
        return std::make_unique<CTelemetryAutoSaveFile>(&units, &options, settings);
    }

    // A logger's session: start, name, interval, and one packet per sample
    // of its run (which holds the readings the packets carried).
    void RecordLogger(CTelemetryAutoSaveFile& file, int logger, CVekfile& run)
    {
        // The number has to be on the run before AddRealTimeSampleInterval, which is given the run
        // but no logger number. A run numbered 0 gets no such interval lines.
        run.SetLoggerNumber(static_cast<WORD>(logger));
        CLoggerAttributes attributes;
        attributes.SetLoggerType(19);
        attributes.SetIdentityString("A1", 0);
        file.AddLoggerInfo(attributes, COleDateTime(2026, 12, 19, 10, 0, 0), logger);
        file.AddSampleInterval(1000, logger);
        file.AddRealTimeSampleInterval(&run, 0);
        const int probes = run.GetProbeCount();
        // Probe 0 sets the number of packets, so every probe of the run must have as many samples
        // as it has. A run of 3 probes and 5 samples gives 5 packets of 3 readings, each with step
        // 1.
        for (int s = 0; s < run.GetProbeResult(0)->GetSampleCount(); ++s) {
            std::vector<double> readings;
            for (int p = 0; p < probes; ++p)
                readings.push_back(run.GetProbeResult(p)->GetValue(static_cast<unsigned>(s)));
            const CLoggerDataPacket packet = Packet(readings);
            file.AddData(&packet, logger, &run);
        }
    }

    // Text 134 turns the identity "A1" into the name "Logger #A1", and 1495 and 2526 let a test
    // tell a text file's run from a live one. Being declared first, the table is built before the
    // other members and destroyed after them.
    CScopedStringTable texts{{{134, "Logger #%s"}, {1495, "Run from a text file"}, {2526, "Real-time run"}}};
    AppTestFolder folder;
    CGlobalOptions options;
    CUnitsFormatter units;
};

TEST_F(AutoSaveFileTest, TheFirstFlushWritesTheLocaleHeaderThenTheSettingsAndAnEmptyFlushNothing)
{
    auto file = MakeFile();
    EXPECT_EQ(file->GetPath().str(), folder.Path("AutoSave.txt"));
    EXPECT_FALSE(kalvix::afx::PathExists(file->GetPath().GetString())) << "made by the first flush";
    file->AddOperator("Jo");
    ASSERT_TRUE(file->Flush());
    const std::string first = AppTestFolder::Read(file->GetPath().str());
    const std::vector<std::string> lines = LinesOf(first);
    // Nine header and settings lines plus the operator's. The operator was added before the flush
    // and still comes last, since the header is put in front of whatever is waiting.
    ASSERT_EQ(lines.size(), 10u);
    // 46 is the character code of the point; separators are written as numbers, so a comma as
    // separator cannot be mistaken for one that divides values.
    EXPECT_EQ(lines[0], "#decimal separator = 46");
    // The cast keeps a separator above 127 from being printed as a negative number where char is
    // signed.
    EXPECT_EQ(lines[1], "#list separator = " + std::to_string(static_cast<unsigned char>(units.GetListSeparator())));
    // The formats' values are left open and only the start of the line is checked: rfind with
    // position 0 can match nowhere but at the beginning.
    EXPECT_EQ(lines[2].rfind("#time format = ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("#date format = ", 0), 0u);
    EXPECT_EQ(lines[4], "#temperature unit = C");
    EXPECT_EQ(lines[5], "#align vekfiles = 1");
    EXPECT_EQ(lines[6], "#renumber probes sequentially = 0");
    EXPECT_EQ(lines[7], "#offset column = 1");
    EXPECT_EQ(lines[8], "#show multiple loggers on separate tabs = 0");
    EXPECT_EQ(lines[9], "#operator = Jo");

    // With nothing waiting, a flush succeeds and leaves the file as it was, character for
    // character. The header is therefore not written a second time.
    EXPECT_TRUE(file->Flush());
    EXPECT_EQ(AppTestFolder::Read(file->GetPath().str()), first);
}

// Each file is flushed before the next one is made, because a name is taken only once its file
// exists on disk. The names run AutoSave.txt, AutoSave 1.txt, AutoSave 2.txt.
TEST_F(AutoSaveFileTest, ANewFileTakesTheFirstFreeName)
{
    auto plain = MakeFile();
    ASSERT_TRUE(plain->Flush());
    auto second = MakeFile();
    ASSERT_TRUE(second->Flush());
    auto third = MakeFile();
    EXPECT_EQ(second->GetPath().str(), folder.Path("AutoSave 1.txt"));
    EXPECT_EQ(third->GetPath().str(), folder.Path("AutoSave 2.txt"));
    ASSERT_TRUE(third->Flush());
    // This name begins like an auto-save file's but must not be listed, or a leftover of one
    // recovery would be offered as a recording of its own.
    AppTestFolder::Put(folder.Path("AutoSaveTemp1.txt"), "left by a recovery");
    EXPECT_EQ(ListAutoSaveFiles(folder.Folder()),
              (std::vector<std::string>{folder.Path("AutoSave.txt"), folder.Path("AutoSave 1.txt"),
                                        folder.Path("AutoSave 2.txt")}));
}

TEST_F(AutoSaveFileTest, ParallelEntriesSplitAPacketIntoLinesOfEqualLength)
{
    auto file = MakeFile();
    std::vector<double> readings;
    for (int i = 0; i < 12; ++i)
        readings.push_back(20 + i);
    // Twelve readings over three parallel entries make three lines of four. Each line repeats the
    // tag and the step of 2, so that it can be read without its neighbours.
    const CLoggerDataPacket packet = Packet(readings, 2, 3);
    file->AddData(&packet, 7, nullptr);
    // A packet without readings must leave no line at all, not even one with only tag and step.
    const CLoggerDataPacket empty = Packet({});
    file->AddData(&empty, 7, nullptr);
    ASSERT_TRUE(file->Flush());
    std::vector<std::string> data;
    // This picks up every line tagged 7, headers as well as readings. Since exactly three are
    // expected, it also shows that a null run brings no probe header.
    for (const std::string& line : LinesOf(AppTestFolder::Read(file->GetPath().str())))
        if (line.rfind("<<7>>", 0) == 0)
            data.push_back(line);
    EXPECT_EQ(data, (std::vector<std::string>{"<<7>> 2, 20.0, 21.0, 22.0, 23.0,", "<<7>> 2, 24.0, 25.0, 26.0, 27.0,",
                                              "<<7>> 2, 28.0, 29.0, 30.0, 31.0,"}));
}

TEST_F(AutoSaveFileTest, EachLoggersHeadersComeOnceAndTheProbeHeaderAgainAfterAReset)
{
    auto file = MakeFile();
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 3, [](int p, int s) { return 20.0 + p + s; }, false);
    CLoggerAttributes attributes;
    attributes.SetLoggerType(19);
    attributes.SetIdentityString("X9", 0);
    // Before 1 January 1980 00:01:01 the start is written as that moment.
    file->AddLoggerInfo(attributes, COleDateTime(1979, 6, 1, 8, 0, 0), 4);
    // Logger 4 has been introduced already, so this second start is ignored. The counts of 1 for
    // its name and device type would be 2 otherwise.
    file->AddLoggerInfo(attributes, COleDateTime(2026, 1, 1, 8, 0, 0), 4);
    const CLoggerDataPacket packet = Packet({1.0, 2.0});
    file->AddData(&packet, 4, run.get());
    file->AddData(&packet, 4, run.get());
    // The two packets before the reset share one probe header, and the one after it brings a
    // second. The logger's own lines are not repeated, which is why they are counted once, the
    // probe lines twice and the readings three times.
    file->ResetProbeHeaders();
    file->AddData(&packet, 4, run.get());
    ASSERT_TRUE(file->Flush());
    const std::string text = AppTestFolder::Read(file->GetPath().str());
    // Counts how often a text occurs, going on one character after each find. Most of the texts
    // searched for end in CR LF, so that a value is matched whole: "= 2" would otherwise also be
    // found in "= 20".
    auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<<4>>#vekfile start date = " + units.FormatDate(COleDateTime(1980, 1, 1, 0, 1, 1))), 1);
    EXPECT_EQ(count("<<4>>#vekfile start time = " + units.FormatClockTime(COleDateTime(1980, 1, 1, 0, 1, 1), false)),
              1);
    EXPECT_EQ(count("<<4>>#logger = Logger #X9\r\n"), 1);
    EXPECT_EQ(count("<<4>>#device type = 19\r\n"), 1);
    EXPECT_EQ(count("<<4>>#number of enabled probes = 2\r\n"), 2);
    EXPECT_EQ(count("<<4>>#probe number #2 = 2\r\n"), 2);
    EXPECT_EQ(count("<<4>> 1, 1.0, 2.0,\r\n"), 3);
}

// A live run whose logger has not told its sample interval yet has probes
// without a time base: its probe header still comes with its first
// readings, numbered as the run numbers its probes.
TEST_F(AutoSaveFileTest, ALiveRunWithoutItsIntervalYetWritesItsProbeHeaderAtOnce)
{
    auto file = MakeFile();
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 1, [](int p, int) { return 20.0 + p; }, false);
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        // Without segments a probe has no time base, as before the logger has told its interval.
        // The numbers 5 and 6 differ from the positions 1 and 2, so the header shows that it takes
        // the run's numbering and does not count for itself.
        run->GetProbeResult(p)->RemoveAllSegments();
        run->GetProbeResult(p)->SetProbeNumber(5 + p);
    }
    CLoggerAttributes attributes;
    attributes.SetLoggerType(23);
    file->AddLoggerInfo(attributes, COleDateTime(2026, 1, 1, 8, 0, 0), 2);
    const CLoggerDataPacket packet = Packet({1.0, 2.0});
    file->AddData(&packet, 2, run.get());
    ASSERT_TRUE(file->Flush());
    const std::string text = AppTestFolder::Read(file->GetPath().str());
    const std::size_t header = text.find("<<2>>#probe number #1 = 5\r\n<<2>>#probe number #2 = 6\r\n");
    ASSERT_NE(header, std::string::npos) << text;
    // The probe header has to stand before the readings it describes, so its place in the file is
    // checked as well as its text.
    EXPECT_LT(header, text.find("<<2>> 1, 1.0, 2.0,\r\n"));
}

// A radio transmitter's run carries its number and its sample-interval
// lines; a cable session's logger has number 0 and no such lines, and its
// readings must come back all the same, a second apart.
TEST_F(AutoSaveFileTest, AFileGivesBackTheRunItsPacketsCarried)
{
    for (const int logger : {6, 0}) {
        SCOPED_TRACE(logger);
        // Clears what the previous logger's pass left, so that the new file is the first in the
        // list and index 0 below means this recording. The closing check for a single file depends
        // on it too.
        for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
            std::remove(name.c_str());
        auto file = MakeFile();
        // The formula gives each probe and sample its own value, so a swapped column or row shows
        // up: probe 2, sample 3 is 43.5. One decimal is all the file writes for a reading, so
        // these values survive the way through text unchanged.
        std::unique_ptr<CVekfile> live = MakeSampleRun(3, 5, [](int p, int s) { return 20.5 + 10 * p + s; }, false);
        RecordLogger(*file, logger, *live);
        ASSERT_TRUE(file->Flush());

        std::vector<CVekfile*> runs;
        ASSERT_EQ(RecoverAutoSaveFile(0, options, units, runs), EAutoSaveRecovery::kRecovered);
        ASSERT_EQ(runs.size(), 1u);
        // Recovery hands back plain pointers that the caller has to delete, so the run goes into
        // an owner as soon as it is known to be there.
        std::unique_ptr<CVekfile> restored(runs[0]);
        EXPECT_EQ(restored->GetLoggerNumber(), logger);
        EXPECT_EQ(restored->GetLoggerName().str(), "Logger #A1");
        EXPECT_EQ(restored->GetLoggerType(), 19);
        // Shown as the live recording it was, not as a text file's run.
        EXPECT_EQ(GetRunSourceText(restored->GetSourceType(), restored->GetRunType(), restored->IsTelemetryRun() != 0),
                  "Real-time run");
        ASSERT_EQ(restored->GetProbeCount(), 3);
        for (int p = 0; p < 3; ++p) {
            const CProbeResult* probe = restored->GetProbeResult(p);
            ASSERT_EQ(probe->GetSampleCount(), 5) << p;
            for (int s = 0; s < 5; ++s) {
                EXPECT_DOUBLE_EQ(probe->GetValue(static_cast<unsigned>(s)),
                                 live->GetProbeResult(p)->GetValue(static_cast<unsigned>(s)));
                CMilliseconds time;
                ASSERT_TRUE(probe->GetSampleTime(s, time)) << p << "/" << s;
                // The interval recorded was 1000 ms, so sample 4 must lie at 4000 ms, for logger 0
                // without segment lines as for logger 6 with them.
                EXPECT_EQ(time.GetMilliseconds(), 1000LL * s) << p << "/" << s;
            }
        }
        EXPECT_EQ(ListAutoSaveFiles(folder.Folder()).size(), 1u) << "the temporary file is removed";
    }
}

TEST_F(AutoSaveFileTest, AMissedPacketComesBackAsASampleWithoutValueAndLaterOnesKeepTheirTimes)
{
    // The filler of a missed packet is written as the special value's text
    // (empty when none is loaded); read back, it must keep its place.
    for (const char* text : {"", "No peak"}) {
        SCOPED_TRACE(text);
        CScopedStringTable special{{{134, "Logger #%s"}, {33103, text}}};
        for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
            std::remove(name.c_str());
        auto file = MakeFile();
        // Sample 2 is the filler in both probes. Were its line dropped on reading, there would be
        // 4 samples instead of 5, and the reading taken at 3000 ms would move up to 2000 ms.
        std::unique_ptr<CVekfile> live = MakeSampleRun(
            2, 5, [](int p, int s) { return s == 2 ? kUnsetNoValueAtTime : 20.5 + 10 * p + s; }, false);
        RecordLogger(*file, 1, *live);
        ASSERT_TRUE(file->Flush());

        std::vector<CVekfile*> runs;
        ASSERT_EQ(RecoverAutoSaveFile(0, options, units, runs), EAutoSaveRecovery::kRecovered);
        ASSERT_EQ(runs.size(), 1u);
        std::unique_ptr<CVekfile> restored(runs[0]);
        ASSERT_EQ(restored->GetProbeCount(), 2);
        for (int p = 0; p < 2; ++p) {
            const CProbeResult* probe = restored->GetProbeResult(p);
            ASSERT_EQ(probe->GetSampleCount(), 5) << p;
            for (int s = 0; s < 5; ++s) {
                CMilliseconds time;
                probe->GetSampleTime(s, time);
                EXPECT_EQ(time.GetMilliseconds(), s * 1000LL) << p << "/" << s;
                // Compared exactly, so the filler must come back as kUnsetNoValueAtTime itself and
                // not as 0 or another number.
                EXPECT_EQ(probe->GetValue(static_cast<unsigned>(s)),
                          live->GetProbeResult(p)->GetValue(static_cast<unsigned>(s)))
                    << p << "/" << s;
            }
        }
    }
}

TEST_F(AutoSaveFileTest, RecoveredLoggersFollowTheirStoredOrderOrElseTheOrderOfTheirTags)
{
    struct SCase { int orderOf3, orderOf5; std::vector<int> loggers; std::vector<int> numbers; };
    // With orders 2 and 1 logger 5 comes first. Two loggers that both claim 2 cannot be ordered
    // that way, so their tags decide and 3 precedes 5. Whatever was stored, the runs come back
    // numbered 1 and 2 without a gap, as the pair 0 and 70 shows.
    const SCase cases[] = {
        {2, 1, {5, 3}, {1, 2}},
        {0, 70, {3, 5}, {1, 2}},
        {2, 2, {3, 5}, {1, 2}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.orderOf3) + "/" + std::to_string(c.orderOf5));
        for (const std::string& path : ListAutoSaveFiles(folder.Folder()))
            std::remove(path.c_str());
        // Separate tabs are set for the file and for both runs. With the file's setting at 0, the
        // second logger would become an overlay of the first and only one run would come back.
        auto file = MakeFile(1);
        std::unique_ptr<CVekfile> three = MakeSampleRun(1, 2, [](int, int s) { return 30.0 + s; }, false);
        std::unique_ptr<CVekfile> five = MakeSampleRun(1, 2, [](int, int s) { return 50.0 + s; }, false);
        three->m_nMultiLoggerNumber = c.orderOf3;
        five->m_nMultiLoggerNumber = c.orderOf5;
        three->SetSeparateLoggerTabs(1, false);
        five->SetSeparateLoggerTabs(1, false);
        // Logger 3 is recorded first in every case, so when 5 leads in the first one, that can
        // only come from the stored order and not from the order of lines in the file.
        RecordLogger(*file, 3, *three);
        RecordLogger(*file, 5, *five);
        ASSERT_TRUE(file->Flush());

        std::vector<CVekfile*> runs;
        ASSERT_EQ(RecoverAutoSaveFile(0, options, units, runs), EAutoSaveRecovery::kRecovered);
        // Takes over all recovered runs before the count is checked, so that they are deleted even
        // if the check ends the test.
        std::vector<std::unique_ptr<CVekfile>> owned(runs.begin(), runs.end());
        ASSERT_EQ(owned.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(owned[i]->GetLoggerNumber(), c.loggers[i]);
            EXPECT_EQ(owned[i]->GetMultipleLoggerNumber(), c.numbers[i]);
            // Logger 3 starts at 30 and logger 5 at 50. This ties the readings to their logger,
            // which the numbers alone would not do if two runs had exchanged their data.
            EXPECT_DOUBLE_EQ(owned[i]->GetProbeResult(0)->GetValue(0), c.loggers[i] * 10.0);
        }
    }
}

TEST_F(AutoSaveFileTest, WithoutSeparateTabsFurtherLoggersJoinTheFirstRun)
{
    // Separate tabs off is the only setting that differs from the test before: the first logger's
    // run is the one handed back, and logger 5 hangs on it as its single overlay.
    auto file = MakeFile(0);
    std::unique_ptr<CVekfile> three = MakeSampleRun(2, 2, [](int, int s) { return 30.0 + s; }, false);
    std::unique_ptr<CVekfile> five = MakeSampleRun(2, 2, [](int, int s) { return 50.0 + s; }, false);
    RecordLogger(*file, 3, *three);
    RecordLogger(*file, 5, *five);
    ASSERT_TRUE(file->Flush());
    std::vector<CVekfile*> runs;
    ASSERT_EQ(RecoverAutoSaveFile(0, options, units, runs), EAutoSaveRecovery::kRecovered);
    ASSERT_EQ(runs.size(), 1u);
    std::unique_ptr<CVekfile> run(runs[0]);
    EXPECT_TRUE(run->IsMultiLoggerRun());
    ASSERT_EQ(run->GetOverlayCount(), 1);
    EXPECT_EQ(run->GetOverlay(0)->GetLoggerNumber(), 5);
}

// A logger on the cable has no logger number, so its recording names no
// sample-interval segments, and its lines step by 0: it comes back at the
// interval the file gives, every reading at its time.
TEST_F(AutoSaveFileTest, ACableLoggersRecordingComesBackAtItsInterval)
{
    auto file = MakeFile();
    std::unique_ptr<CVekfile> live = MakeSampleRun(4, 6, [](int p, int s) { return 21.5 + p + 0.5 * s; }, false);
    CLoggerAttributes attributes;
    attributes.SetLoggerType(16);
    attributes.SetIdentityString("123456", 0);
    file->AddLoggerInfo(attributes, COleDateTime(2026, 12, 20, 19, 13, 41), 0);
    file->AddSampleInterval(2000, 0);
    // The run has been given no logger number here, so this call adds nothing to the file, as the
    // search for #RTSampleInterval confirms further down.
    file->AddRealTimeSampleInterval(live.get(), 0);
    for (int s = 0; s < 6; ++s) {
        std::vector<double> readings;
        for (int p = 0; p < 4; ++p)
            readings.push_back(live->GetProbeResult(p)->GetValue(static_cast<unsigned>(s)));
        // With step 0 the lines themselves say nothing about the time between samples. It has to
        // come from the interval of 2000 ms, which puts sample 5 at 10000 ms; relying on the step
        // would place all six samples at one time.
        const CLoggerDataPacket packet = Packet(readings, 0);
        file->AddData(&packet, 0, live.get());
    }
    ASSERT_TRUE(file->Flush());
    const std::string text = AppTestFolder::Read(file->GetPath().str());
    // Makes sure that the file really has no segments. Were there any, the times checked below
    // could come from them and the fallback to the plain interval would go untested.
    ASSERT_EQ(text.find("#RTSampleInterval"), std::string::npos);

    std::vector<CVekfile*> runs;
    ASSERT_EQ(RecoverAutoSaveFile(0, options, units, runs), EAutoSaveRecovery::kRecovered);
    ASSERT_EQ(runs.size(), 1u);
    std::unique_ptr<CVekfile> restored(runs[0]);
    ASSERT_EQ(restored->GetProbeCount(), 4);
    for (int p = 0; p < 4; ++p) {
        const CProbeResult* probe = restored->GetProbeResult(p);
        ASSERT_EQ(probe->GetSampleCount(), 6) << p;
        for (int s = 0; s < 6; ++s) {
            CMilliseconds time;
            probe->GetSampleTime(s, time);
            EXPECT_EQ(time.GetMilliseconds(), s * 2000LL) << p << "/" << s;
            EXPECT_DOUBLE_EQ(probe->GetValue(static_cast<unsigned>(s)),
                             live->GetProbeResult(p)->GetValue(static_cast<unsigned>(s)))
                << p << "/" << s;
        }
    }
}

// Empty means that the file could be read and holds no readings. Unreadable covers both a file
// that is not there and one whose readings cannot be turned into a run. The same vector serves for
// all the calls, so finding it empty shows that none of them added a run.
TEST_F(AutoSaveFileTest, FilesThatGiveNoRunSayWhetherTheyCouldBeRead)
{
    std::vector<CVekfile*> runs;
    EXPECT_EQ(RecoverAutoSaveFile(folder.Path("AutoSave.txt"), units, runs), EAutoSaveRecovery::kUnreadable);
    AppTestFolder::Put(folder.Path("AutoSave.txt"), "#decimal separator = 46\r\n#offset column = 1\r\n");
    EXPECT_EQ(RecoverAutoSaveFile(folder.Path("AutoSave.txt"), units, runs), EAutoSaveRecovery::kEmpty);
    // Readings without an interval cannot make a run: the file is kept.
    AppTestFolder::Put(folder.Path("AutoSave.txt"), "#offset column = 1\r\n<<2>> 1, 20.0,\r\n");
    EXPECT_EQ(RecoverAutoSaveFile(folder.Path("AutoSave.txt"), units, runs), EAutoSaveRecovery::kUnreadable);
    EXPECT_TRUE(runs.empty());
    // A damaged segment (no time between samples) places no reading: a run
    // without a probe would hold none of them.
    AppTestFolder::Put(folder.Path("AutoSave.txt"),
                       "#offset column = 1\r\n<<2>>#interval = 1000\r\n<<2>>#RTSampleInterval#1 = 0\r\n"
                       "<<2>>#RTSampleIntervalStartTime#1 = 0\r\n<<2>>#RTSampleIntervalDatapointIndex#1 = 0\r\n"
                       "<<2>> 1, 20.0,\r\n<<2>> 1, 21.0,\r\n");
    // The interval of 1000 ms would be enough for the two readings, but the segment with 0 ms
    // between samples is not passed over in its favour, and the whole file is refused.
    EXPECT_EQ(RecoverAutoSaveFile(folder.Path("AutoSave.txt"), units, runs), EAutoSaveRecovery::kUnreadable);
    EXPECT_TRUE(runs.empty());
}

}  // namespace auto_save_file_test

namespace auto_save_file_test {

TEST_F(AutoSaveFileTest, TheTestWritesEightPacketsOfSixReadingsAndTheRunsSetUpWhenThereIsARun)
{
    struct {
        const char* name;
        bool withRun;
    } cases[] = {{"no run: no process or product lines", false}, {"a run: its process, product and probes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the plain name before each pass, so that the file written is again AutoSave.txt
        // and not a numbered one. On the first pass there is nothing to remove, and the result of
        // the call does not matter.
        std::remove(folder.Path("AutoSave.txt").c_str());
        std::unique_ptr<CVekfile> run;
        if (c.withRun) {
            // The run has two samples of 20.0, while the file must show eight packets with 23.5
            // and 24.5 in them. The readings are thus the test file's own, and the run supplies
            // only the set-up lines.
            run = MakeSampleRun(3, 2, [](int, int) { return 20.0; }, false);
            auto* process = new CProcessFile;
            process->SetProcessName(CString("Line 4"));
            auto* product = new CProduct;
            product->SetProductName(CString("Board A"));
            for (const char* label : {"Top", "Edge"}) {
                CProbeMapEntry entry;
                entry.SetLabel(CString(label));
                product->AddProbeMapEntry(entry);
            }
            // The product is complete with its name and both labels before it is handed to the
            // process, and the process before it goes to the run. All of it must be in place when
            // the file is written.
            process->SetProduct(product);
            run->SetProcessFile(process);
        }
        ASSERT_EQ(WriteAutoSaveTestFile(units, options, run.get()), 1);
        const std::vector<std::string> lines = LinesOf(AppTestFolder::Read(folder.Path("AutoSave.txt")));
        int readings = 0;
        std::vector<std::string> setup;
        for (const std::string& line : lines) {
            if (line.rfind("<<0>> 1,", 0) == 0) {
                ++readings;
                // One comma follows the step and one each of the six readings, which makes seven.
                EXPECT_EQ(std::count(line.begin(), line.end(), ','), 7) << line;
                EXPECT_NE(line.find(" 23.5,"), std::string::npos) << line;
                EXPECT_NE(line.find(" 24.5,"), std::string::npos) << line;
            }
            // The set-up lines carry no logger tag. The blank after "#1" and "#2" keeps a line
            // such as "#10 =" from being taken for a probe label.
            if (line.rfind("#process", 0) == 0 || line.rfind("#product", 0) == 0 || line.rfind("#1 ", 0) == 0 ||
                line.rfind("#2 ", 0) == 0)
                setup.push_back(line);
        }
        EXPECT_EQ(readings, 8);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("<<0>>#interval", 0) == 0; }));
        // Without a run the list has to be empty. Its front is read only for the message of a
        // failed check, that is when there is an element to show.
        if (c.withRun)
            EXPECT_EQ(setup, (std::vector<std::string>{"#process = Line 4", "#product = Board A", "#1 = Top",
                                                       "#2 = Edge"}));
        else
            EXPECT_TRUE(setup.empty()) << setup.front();
    }
}

// How many packets go by between writes: a live display by its interval,
// otherwise the document's setting, or the logger's protocol without one.
TEST(AutoSaveFlushLimit, ByTheDisplayTheSettingAndTheLogger)
{
    // The live rows set 1000 and none returns it, so for a live display the interval replaces the
    // setting. It gives 20 packets at 250 ms and 1 at 4 s, then -1 at 5 s; an unknown interval of
    // 0 gives 10. When not live, a setting of 7 wins over the logger's protocol, and only a
    // setting of 0 falls back to 4 for a two-way logger or 1000 for another.
    const struct
    {
        const char* name;
        int setting;
        bool twoWay;
        bool live;
        long long intervalMs;
        int limit;
    } cases[] = {
        {"live at 4 s", 1000, false, true, 4000, 1},
        {"live at 250 ms", 1000, true, true, 250, 20},
        {"live at 5 s", 1000, false, true, 5000, -1},
        {"live without an interval", 1000, false, true, 0, 10},
        {"the document's setting", 7, true, false, 250, 7},
        {"no setting, a two-way logger", 0, true, false, 0, 4},
        {"no setting, another logger", 0, false, false, 0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PacketsBetweenFlushes(c.setting, c.twoWay, c.live, c.intervalMs), c.limit);
    }
    // The setting a logger leaves behind when it names itself.
    EXPECT_EQ(PacketsBetweenRefreshesForLogger(false, 512000, 1000), 1000);
    // A 0 as the last argument gives the same 4 as a two-way logger without a setting. With 1000
    // there, 512000 gives 2, and the small 1000 is held at 1, so that the limit never becomes 0
    // packets.
    EXPECT_EQ(PacketsBetweenRefreshesForLogger(true, 512000, 0), 4);
    EXPECT_EQ(PacketsBetweenRefreshesForLogger(true, 512000, 1000), 2);
    EXPECT_EQ(PacketsBetweenRefreshesForLogger(true, 1000, 1000), 1) << "never below 1";
}

}  // namespace auto_save_file_test

