// The known loggers of the options file: their entries with corrections in
// the LOGGER section, the expiry computation and the look-ups.
#include "kalvix/foundation/ini_file.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"

#include "test_folder.h"

#include <memory>
#include <string>
#include <vector>

namespace logger_information_test {

namespace {

// Helpers for going from text to logger array and back. Value and HasKey open the file anew on
// each call, so they see what is stored and not the state of an earlier CIniFile.
class LoggerInformationTest : public ::testing::Test
{
protected:
    std::string Value(const std::string& key) const
    {
        std::string v;
        CIniFile(m_path).ReadString("LOGGER", key, v);
        return v;
    }
    // Value cannot tell an absent key from one without a text; this can, through the return code.
    bool HasKey(const std::string& key) const
    {
        std::string v;
        return CIniFile(m_path).ReadString("LOGGER", key, v) == 1;
    }
    // Replaces the whole file at m_path and returns an array that outlives the CIniFile it was
    // read from.
    CLoggerInformationArray LoadFrom(const std::string& text) const
    {
        TestFolder::Put(m_path, text);
        CIniFile ini(m_path);
        CLoggerInformationArray loggers;
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that has to return one.
        EXPECT_TRUE(loggers.LoadFromIni(&ini));
        return loggers;
    }
    // Does not clear the target first. Keys already in the file stay unless SaveToIni removes
    // them, which is what the checks for removed groups depend on.
    void SaveTo(const CLoggerInformationArray& loggers, const std::string& path) const
    {
        CIniFile ini(path);
        EXPECT_TRUE(loggers.SaveToIni(&ini));
    }

    TestFolder m_folder;
    std::string m_path = m_folder.Path("Vantrel.ini");
};

// Builds a correction with a single group for probe 1. Each pair is the reference followed by the
// first reading. Callers pass the result on with release(), which hands ownership to the logger
// entry.
std::unique_ptr<CMeasurementCorrection> OneGroup(const std::vector<std::pair<double, double>>& points,
                                                 const char* comment = "")
{
    auto correction = std::make_unique<CMeasurementCorrection>();
    CMeasurementCorrectionProbes group;
    group.AddProbe(1);
    group.m_strComment = comment;
    for (const auto& point : points) {
        CMeasurementCorrectionSetPoint p;
        p.m_dReference = point.first;
        p.m_dFirstReading = point.second;
        group.AddSetPoint(p);
    }
    // group is a local variable, so the correction needs its own copy once this function returns.
    correction->AddCorrectionProbes(&group);
    return correction;
}

}  // namespace

TEST_F(LoggerInformationTest, EntriesLoadFromTheirKeys)
{
    // Describes what the first entry must look like after loading; the group checks run only where
    // groups is not negative.
    struct Case {
        const char* name;
        const char* file;
        int entries;
        int groups;           // of the first entry's correction, -1 for none
        int setPoints;        // of its first group
    };
    const Case cases[] = {
        {"identity only", "[LOGGER]\nLogger1=1234,AB0001,45000,K\n", 1, -1, 0},
        {"entry 2 missing", "[LOGGER]\nLogger1=1\nLogger3=3\n", 1, -1, 0},
        {"a short group is dropped",
         "[LOGGER]\nLogger1=1234,AB0001,45000,K,note\nLogger1Settings=100,200,300\n"
         "Logger1#1=99.5,199,301\nLogger1#2=1,2\n",
         1, 1, 3},
        {"a short first group leaves no correction",
         "[LOGGER]\nLogger1=1234\nLogger1Settings=100,200\nLogger1#1=99\nLogger1#2=98,197\n", 1, -1, 0},
        {"no entries", "[LOGGER]\nDaysBeforeExpiryWarning=14\n", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CLoggerInformationArray loggers = LoadFrom(c.file);
        ASSERT_EQ(loggers.GetCount(), c.entries);
        if (c.entries == 0)
            continue;
        const CLoggerInformation* entry = loggers.GetAt(0);
        if (c.groups < 0) {
            EXPECT_EQ(entry->GetCorrection(), nullptr);
            continue;
        }
        ASSERT_NE(entry->GetCorrection(), nullptr);
        ASSERT_EQ(entry->GetCorrection()->GetCorrectionProbesCount(), c.groups);
        const CMeasurementCorrectionProbes* group = entry->GetCorrection()->GetCorrectionProbes(0);
        ASSERT_EQ(group->GetSetPointCount(), c.setPoints);
        EXPECT_EQ(group->GetProbeCount(), 1);
        // Group #1 belongs to probe 1.
        EXPECT_EQ(group->GetProbe(0), 1u);
        // Set point 0 joins two keys: the reference 100 comes from Logger1Settings, the reading
        // 99.5 from Logger1#1.
        EXPECT_EQ(group->GetSetPoint(0)->m_dReference, 100.0);
        EXPECT_EQ(group->GetSetPoint(0)->m_dFirstReading, 99.5);
        EXPECT_EQ(group->GetSetPoint(2)->m_dFirstReading, 301.0);
        // The comment is the fifth field of the Logger1 line, but it is kept in the correction's
        // group.
        EXPECT_EQ(std::string(group->m_strComment.GetString()), "note");
        // The file holds no coefficients, so loading has to compute them from the set points.
        EXPECT_TRUE(group->GetSetPoint(0)->HasCoefficients());
    }
    const CLoggerInformationArray loggers = LoadFrom("[LOGGER]\nLogger1=1234,AB0001,45000,K\n");
    const CLoggerInformation* entry = loggers.GetAt(0);
    EXPECT_EQ(entry->GetLoggerName(), "1234");
    EXPECT_EQ(entry->GetLoggerText(), "AB0001");
    EXPECT_EQ(entry->GetExpiryDate(), 45000.0);
    EXPECT_EQ(entry->GetProbeType(), "K");
    EXPECT_EQ(loggers.GetDaysBeforeExpiryWarning(), 30);   // absent settings keep their values
    EXPECT_EQ(loggers.GetShowExpiryWarning(), 1);

    CLoggerInformationArray none;
    none.Add(*entry);
    // Loading from null fails and also empties the array: the entry added above is gone
    // afterwards.
    EXPECT_FALSE(none.LoadFromIni(nullptr));
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_FALSE(none.SaveToIni(nullptr));
}

// What was loaded is written back as it stood; an entry's correction goes
// to its settings and group keys, and groups it no longer has are removed.
TEST_F(LoggerInformationTest, SavingWritesTheEntriesBack)
{
    const CLoggerInformationArray loggers = LoadFrom(
        "[LOGGER]\nLogger1=1234,AB0001,45000,K\nLogger2=77,C-9,45100.5,N,hot\nLogger2Settings=100,200\n"
        "Logger2#1=99.5,199\nLogger2#2=101,202\nDaysBeforeExpiryWarning=14\nShowExpiryWarning=0\n");
    // The copy starts out as a new file, so whatever is found in it was written by SaveToIni.
    const std::string copy = m_folder.Path("copy.ini");
    SaveTo(loggers, copy);
    std::string v;
    CIniFile saved(copy);
    saved.ReadString("LOGGER", "Logger1", v);
    EXPECT_EQ(v, "1234,AB0001,45000,K");
    // An entry without a correction gets no Settings key.
    EXPECT_FALSE(saved.ReadString("LOGGER", "Logger1Settings", v));
    saved.ReadString("LOGGER", "Logger2", v);
    EXPECT_EQ(v, "77,C-9,45100.5,N,hot");
    saved.ReadString("LOGGER", "Logger2Settings", v);
    EXPECT_EQ(v, "100,200");
    saved.ReadString("LOGGER", "Logger2#2", v);
    EXPECT_EQ(v, "101,202");
    saved.ReadString("LOGGER", "DaysBeforeExpiryWarning", v);
    EXPECT_EQ(v, "14");

    // One group fewer, then no correction and one entry fewer.
    CLoggerInformationArray edited = loggers;
    // GetAt counts from 0, so this is the entry stored as Logger2. Its two groups are replaced by
    // one.
    edited.GetAt(1)->SetMeasurementCorrection(OneGroup({{100, 99}, {200, 198}}).release());
    // m_path still holds the text loaded at the start, with Logger2#2 in it. Saving must delete
    // that key, or the next load would bring the old group back.
    SaveTo(edited, m_path);
    EXPECT_EQ(Value("Logger2#1"), "99,198");
    EXPECT_FALSE(HasKey("Logger2#2"));
    edited.GetAt(1)->SetCorrection(nullptr);
    // Entries are numbered by position, so the former Logger2 is now written as Logger1 and the
    // Logger2 keys must disappear.
    edited.RemoveAt(0);
    SaveTo(edited, m_path);
    // The comment hot went with the correction that held it, so the line ends after the probe
    // type.
    EXPECT_EQ(Value("Logger1"), "77,C-9,45100.5,N");
    EXPECT_FALSE(HasKey("Logger2"));
    EXPECT_FALSE(HasKey("Logger1Settings"));
    EXPECT_FALSE(HasKey("Logger2#1"));
}

// Texts with commas and numbers with more than six digits read back whole;
// the six-digit form of older files still reads.
TEST_F(LoggerInformationTest, TextsAndNumbersReadBackAsTheyWere)
{
    struct Case {
        const char* name;
        const char* logger;
        const char* text;
        const char* probeType;
        const char* comment;
    };
    // Commas separate the fields of an entry's line, and quotes matter as soon as a text with a
    // comma has to be marked as one field. The rows therefore put commas and quotes, alone and
    // together, in the name, the text, the probe type and the comment.
    const Case cases[] = {
        {"comma in the text", "1234", "AB,0001", "K", ""},
        {"comma in the probe type", "1234", "AB", "K,N", "c"},
        {"comma everywhere, quotes inside", "12,34", "\"cert\", 2", "K,\"N\"", "a,b"},
        {"a text that starts with a quote", "1234", "\"x", "K", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLoggerInformationArray loggers;
        CLoggerInformation entry;
        entry.SetLoggerName(c.logger);
        entry.SetLoggerText(c.text);
        entry.SetProbeType(c.probeType);
        // With six digits this would be stored as 45000.1 and the time of day would be lost. The
        // comparisons below are exact, so the stored form must give back the very same double.
        entry.SetExpiryDate(45000.123456789);
        entry.SetMeasurementCorrection(OneGroup({{100, 1234.5678}, {200.25, 199}}, c.comment).release());
        loggers.Add(entry);
        // The same entry is added twice and only the second is renamed, so the array must store
        // copies. Two entries also show that the quoting of one line does not disturb the next.
        loggers.Add(entry);
        loggers.GetAt(1)->SetLoggerName("second");
        // Empties the file so that no keys of the previous case remain.
        TestFolder::Put(m_path, "");
        SaveTo(loggers, m_path);
        CIniFile ini(m_path);
        CLoggerInformationArray back;
        ASSERT_TRUE(back.LoadFromIni(&ini));
        ASSERT_EQ(back.GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const CLoggerInformation* b = back.GetAt(i);
            EXPECT_EQ(b->GetLoggerName(), loggers.GetAt(i)->GetLoggerName());
            EXPECT_EQ(b->GetLoggerText(), c.text);
            EXPECT_EQ(b->GetProbeType(), c.probeType);
            EXPECT_EQ(b->GetExpiryDate(), 45000.123456789);
            ASSERT_NE(b->GetCorrection(), nullptr);
            const CMeasurementCorrectionProbes* group = b->GetCorrection()->GetCorrectionProbes(0);
            EXPECT_EQ(group->GetSetPoint(0)->m_dFirstReading, 1234.5678);
            EXPECT_EQ(group->GetSetPoint(1)->m_dReference, 200.25);
            EXPECT_EQ(std::string(group->m_strComment.GetString()), c.comment);
        }
    }
    // 1234.57 is what six digits keep of a reading such as 1234.5678; it loads as it stands.
    const CLoggerInformationArray old =
        LoadFrom("[LOGGER]\nLogger1=1,T,45000.1,K\nLogger1Settings=100\nLogger1#1=1234.57\n");
    EXPECT_EQ(old.GetAt(0)->GetCorrection()->GetCorrectionProbes(0)->GetSetPoint(0)->m_dFirstReading, 1234.57);
}

TEST(LoggerInformationExpiry, DaysAreCountedInsideTheWarningWindow)
{
    // The quarter day gives now a time of day, 06:00, so the offsets do not start from midnight.
    const COleDateTime now(45000.25);
    struct Case {
        const char* name;
        double expiryOffset;   // days after now
        int days;
    };
    // Days are rounded up: 10.2 gives 11, and a single second gives 1. A date 30 days ahead is
    // still inside a window of 30. -2 means no warning is due, and -1 means that the date has been
    // reached, which includes anything less than half a second ahead.
    const Case cases[] = {
        {"+10.2 days", 10.2, 11},
        {"+9.6 days", 9.6, 10},
        {"+31 days, outside the window", 31.0, -2},
        {"+30 days, the window's first moment", 30.0, 30},
        {"one second later", 1.0 / 86400.0, 1},
        {"now", 0.0, -1},
        {"within half a second", 0.4 / 86400.0, -1},
        {"earlier", -3.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLoggerInformation entry;
        entry.SetExpiryDate(now.m_dt + c.expiryOffset);
        EXPECT_EQ(entry.GetDaysToExpiry(30, &now), c.days);
        // IsExpiring agrees with the day count: it is true for dates already past as well, and
        // false only for -2.
        EXPECT_EQ(entry.IsExpiring(30, &now), c.days != -2);
    }
    CLoggerInformation undated;
    // An entry without an expiry date gives no warning, however wide the window is.
    EXPECT_EQ(undated.GetDaysToExpiry(30, &now), -2);
    EXPECT_EQ(undated.GetDaysToExpiry(100000), -2);
    // Without the date test, a date counts from the moment it is reached.
    EXPECT_TRUE(CLoggerInformation::IsDateExpiring(0, COleDateTime(45000.0), &now));
    // 45001 is less than a day after now, but it has not been reached, so it does not count.
    EXPECT_FALSE(CLoggerInformation::IsDateExpiring(0, COleDateTime(45001.0), &now));

    CLoggerInformationArray loggers;
    loggers.SetDaysBeforeExpiryWarning(30);
    CLoggerInformation later;
    // 60 days ahead is outside the window of 30 set above, and the second entry has no date, so
    // neither one counts.
    later.SetExpiryDate(now.m_dt + 60);
    loggers.Add(later);
    loggers.Add(undated);
    EXPECT_EQ(loggers.AnyExpiring(&now), 0);
    later.SetExpiryDate(now.m_dt - 1);
    // The array holds its own copies, so changing later has no effect until it is stored again. It
    // takes the place of the undated entry, and one expired logger is enough for a result of 1.
    loggers.SetAt(1, later);
    EXPECT_EQ(loggers.AnyExpiring(&now), 1);
}

TEST(LoggerInformationLookup, NamesAndDuplicates)
{
    // Find uses this text to recognise a name given in its displayed form. It must be in place for
    // the look-up of Logger #12345 to reach the entry 12345.
    CScopedStringTable texts({{134, "Logger #%s"}});
    CLoggerInformationArray loggers;
    for (const char* name : {"12345", "AB", "0012345"}) {
        CLoggerInformation entry;
        entry.SetLoggerName(name);
        loggers.Add(entry);
    }
    // An exact match is taken before a normalised one.
    EXPECT_EQ(loggers.Find("0012345"), loggers.GetAt(2));
    EXPECT_EQ(loggers.Find("12345"), loggers.GetAt(0));
    // No entry has exactly this name. Without leading zeros it is 12345, which fits both the first
    // entry and 0012345, and the first in the array wins.
    EXPECT_EQ(loggers.Find("012345"), loggers.GetAt(0));
    EXPECT_EQ(loggers.Find("Logger #12345"), loggers.GetAt(0));
    // Letters must match in case, so ab does not find AB.
    EXPECT_EQ(loggers.Find("ab"), nullptr);
    EXPECT_EQ(loggers.Find("99"), nullptr);
    EXPECT_FALSE(loggers.HasDuplicates());   // "AB" and "ab" would differ too
    CLoggerInformation lower;
    lower.SetLoggerName("ab");
    loggers.Add(lower);
    // 12345 and 0012345 are in the array together and still do not count as duplicates: names are
    // compared as written here, without the normalising that Find does.
    EXPECT_FALSE(loggers.HasDuplicates());
    loggers.Add(lower);
    EXPECT_TRUE(loggers.HasDuplicates());
    // Five entries are present: the three from the loop and ab twice. Index 4 removes the second
    // ab, and index 99 is out of range and changes nothing, which leaves 4.
    loggers.RemoveAt(4);
    loggers.RemoveAt(99);
    EXPECT_EQ(loggers.GetCount(), 4);

    // Copies are deep.
    CLoggerInformation withCorrection;
    withCorrection.SetMeasurementCorrection(OneGroup({{100, 99}}).release());
    loggers.SetAt(0, withCorrection);
    const CLoggerInformationArray copy = loggers;
    ASSERT_NE(copy.GetAt(0)->GetCorrection(), nullptr);
    // Each array owns its corrections. With a shared pointer, changing or destroying one array
    // would affect the other.
    EXPECT_NE(copy.GetAt(0)->GetCorrection(), loggers.GetAt(0)->GetCorrection());
}

}  // namespace logger_information_test
