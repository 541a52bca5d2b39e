// The texts of run alarms: limits with their zone ranges, titles, event
// messages with their placeholders, and the logger-numbered alarm lines.
#include "kalvix/analysis/alarm_description.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/alarm.h"

#include <gtest/gtest.h>

#include <string>

namespace alarm_description_test {

using namespace results_run;

// Looks the text up when called, so an expected string follows whichever string table is in force
// at that moment. Expectations built from it check which text ids are joined and in what order,
// not their wording.
CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// A limit alarm of an analysis on the temperature of the zones given
// (inner-zone indices; -1 the whole run).
CAlarm LimitAlarm(int firstZone, int lastZone, short analysisType = 2)
{
    // The measured value (250) and the limit (240) differ so that swapping them in a text would
    // show. Tests that need another value format, unit kind or source overwrite these settings
    // afterwards.
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetTextCode(33070);
    alarm.SetAnalysisType(analysisType);
    alarm.SetValueFormat(CAlarm::formatMeasurement);
    alarm.SetUnitKind(0);
    alarm.SetMeasuredValue(250.0);
    alarm.SetLimit(240.0);
    alarm.SetAbove(0);
    alarm.SetFirstZone(firstZone);
    alarm.SetLastZone(lastZone);
    return alarm;
}

TEST(AlarmDescription, LimitsAndTheZonesTheyApplyTo)
{
    TestRun run(TimedOven({1, 1, 1, 1}));
    CUnitsFormatter formatter;
    // The expected text is built with the same formatter the code under test gets, so it holds for
    // whatever unit and decimals that formatter uses. An alarm with "above" 0 takes text 33720
    // between value and limit.
    const CString limits = "(" + CString(formatter.FormatTemperature(250.0).c_str()) + " " + Text(33720) + " " +
                           CString(formatter.FormatTemperature(240.0).c_str()) + ")";
    const CString zone = " - " + Text(33736) + " " + Text(33658);
    struct Case {
        const char* name;
        int first, last;
        CString suffix;
    };
    // Alarm zones count from 0 and the texts from 1: first 1 and last 3 read "2-" and "4". A last
    // zone before the first (2, 0) is dropped and only the first is named, as "3". The pairs -1,
    // -2 and -3 are markers, not indices, and must not be run through the + 1.
    const Case cases[] = {
        {"whole run", -1, -1, ""},
        {"heated zones 2 to 4", 1, 3, zone + "2-" + Text(33658) + "4"},
        {"one zone", 2, 2, zone + "3"},
        {"last before first", 2, 0, zone + "3"},
        {"whole oven", -2, -2, " - " + Text(24197)},
        {"whole process", -3, -3, " - " + Text(24196)},
    };
    for (const Case& c : cases) {
        const CAlarm alarm = LimitAlarm(c.first, c.last);
        EXPECT_STREQ(FormatAlarmLimits(&alarm, run.get(), &formatter, false, nullptr), limits + c.suffix) << c.name;
    }
    // A zone group covering exactly the zones names them.
    const std::vector<COvenZoneGroup> groups{COvenZoneGroup("Peak", 2, 4)};
    // The group is given as zones 2 to 4, counted from 1, and the alarm as 1 to 3, counted from 0,
    // so both cover the same zones. The group's name then replaces the zone word and the numbers.
    const CAlarm grouped = LimitAlarm(1, 3);
    EXPECT_STREQ(FormatAlarmLimits(&grouped, run.get(), &formatter, true, &groups), limits + " - Peak");
    // An unheated zone adds nothing; wave-solder zones name the waves.
    TestRun unheated(TimedOven({1, 0, 1}));
    // Index 1 is the zone with flag 0 in {1, 0, 1}. The limits stay and only the zone suffix is
    // dropped.
    const CAlarm onUnheated = LimitAlarm(1, 1);
    EXPECT_STREQ(FormatAlarmLimits(&onUnheated, unheated.get(), &formatter, false, nullptr), limits);
    // Analysis type 23 alone changes the suffix: the same zone of the same oven gets text 33572,
    // with neither the dash nor a zone number.
    const CAlarm wave = LimitAlarm(1, 1, 23);
    EXPECT_STREQ(FormatAlarmLimits(&wave, run.get(), &formatter, false, nullptr), limits + " " + Text(33572));
    // No text without run, oven, alarm or formatter.
    CVekfile bare(0);
    // This run has no oven, so the whole text is empty, not just the zone part.
    EXPECT_STREQ(FormatAlarmLimits(&grouped, &bare, &formatter, false, nullptr), "");
    EXPECT_STREQ(FormatAlarmLimits(nullptr, run.get(), &formatter, false, nullptr), "");
    EXPECT_STREQ(FormatAlarmDescription(run.get(), &grouped, nullptr, false, nullptr), "");
}

TEST(AlarmDescription, DescriptionsOfLimitAndEventAlarms)
{
    TestRun run(TimedOven({1}));
    // The trace has number 7 but index 0, so a text that printed the index instead of the number
    // would be noticed.
    run.Add(Trace(7, {20.0, 30.0}));
    CUnitsFormatter formatter;
    // Fixed texts make the placeholder order visible. In 33070 "%1" takes the unit, in 33886 the
    // level number, and 33040 names its "%2" before its "%1", so values must be filled in by
    // number and not by position.
    const CScopedStringTable texts({{33070, "Maximum (%1) below the limit"},
                                    {33886, "Level %1"},
                                    {33719, "inside"},
                                    {33720, "outside"},
                                    {33040, "Probe %2 reached %1 after %3"},
                                    {33881, "Event"}});
    CAlarm limit = LimitAlarm(-1, -1);
    // Item indices count from 0 and the text from 1, so index 1 gives the prefix "Level 2: ". The
    // plain alarm further down sets no item index and gets no prefix.
    limit.m_nItemIndex = 1;
    const std::string unit = formatter.GetTemperatureUnitText();
    // Two spaces separate the title from the limits. When the formatter has no temperature unit,
    // the brackets around "%1" go together with the space before them.
    EXPECT_EQ(std::string(FormatAlarmDescription(run.get(), &limit, &formatter, false, nullptr)),
              "Level 2: Maximum" + (unit.empty() ? std::string() : " (" + unit + ")") + " below the limit  (" +
                  formatter.FormatTemperature(250.0) + " outside " +
                  formatter.FormatTemperature(240.0) + ")");
    // A value without a unit keeps no empty brackets.
    CAlarm plain = LimitAlarm(-1, -1);
    plain.SetValueFormat(CAlarm::formatNumber);
    // Finding the text at position 0 with rfind means "starts with". The numbers after the bracket
    // are left out of the comparison.
    EXPECT_EQ(std::string(FormatAlarmDescription(run.get(), &plain, &formatter, false, nullptr)).rfind("Maximum below the limit  (", 0), 0u);

    CAlarm event;
    event.SetSource(CAlarm::sourceRunCheck);
    event.SetTextCode(4);   // message 33040
    event.SetValueFormat(CAlarm::formatMeasurement);
    event.SetLimit(300.0);
    // For this message the limit is a temperature and the measured value a time: 300 fills "%1"
    // through FormatTemperature and 60000 fills "%3" through FormatTime, although the alarm has
    // just one value format.
    event.SetMeasuredValue(60000.0);
    event.m_nProbe = 0;
    const std::string reached = formatter.FormatTemperature(300.0) + (unit.empty() ? "" : " " + unit);
    const std::string after = formatter.FormatTime(60000) + " " + TimeUnitLabel(formatter);
    EXPECT_EQ(std::string(FormatAlarmDescription(run.get(), &event, &formatter, false, nullptr)),
              "Probe 7 reached " + reached + " after " + after);
    // The spaces on both sides of the empty placeholder stay, which gives the double space in
    // "Probe  reached".
    event.m_nProbe = -1;   // without a probe "%2" is left empty
    EXPECT_EQ(std::string(FormatAlarmDescription(run.get(), &event, &formatter, false, nullptr)),
              "Probe  reached " + reached + " after " + after);
    // An alarm from the run check is titled with text 33881. The analysis name passed in, "F0", is
    // not used.
    EXPECT_STREQ(GetAlarmTitle(&event, "F0"), "Event");
}

// The survey's stabilisation event (one a set point, naming the probe that
// settled last) says so in the program's own words: no row of the alarms
// lists it with an empty description.
TEST(AlarmDescription, ASurveySetPointsStabilisationEventIsDescribed)
{
    // The real English texts are loaded here because the wording itself is checked. Stopping when
    // they did not load keeps a missing table from looking like a wrong description.
    const kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    TestRun run(TimedOven({1}));
    // The numbers 1 and 8 make index and number differ: m_nProbe 1 below is the second trace, so
    // the text must say "probe 8".
    for (const int number : {1, 8})
        run.Add(Trace(number, {400.0, 400.0}));
    CUnitsFormatter formatter;
    CAlarm settled;
    settled.SetSource(CAlarm::sourceRunCheck);
    settled.SetTextCode(5);
    settled.SetAnalysisType(18);
    settled.SetValueFormat(CAlarm::formatMeasurement);
    settled.SetLimit(400.0);
    settled.SetMeasuredValue(400.0);
    settled.m_nProbe = 1;
    // Item index 0 is set, yet the expected text has no "Level 1: " in front, unlike the limit
    // alarm with an item index above.
    settled.m_nItemIndex = 0;
    const std::string unit = formatter.GetTemperatureUnitText();
    EXPECT_EQ(std::string(FormatAlarmDescription(run.get(), &settled, &formatter, false, nullptr)),
              "Set point reached: probe 8 the last to settle at " + formatter.FormatTemperature(400.0) +
                  (unit.empty() ? "" : " " + unit));
    EXPECT_STREQ(GetAlarmTitle(&settled, "F0"), "Event");
}

TEST(AlarmDescription, ValuesTitlesAndUnits)
{
    CUnitsFormatter formatter;
    CAlarm f0 = LimitAlarm(-1, -1, 10);
    f0.SetValueFormat(CAlarm::formatDuration);
    // A duration is stored in milliseconds and shown in minutes with two decimals for this
    // analysis type: 90000 / 60000 = 1.5. The unit text checked next must stay in step with that
    // conversion.
    EXPECT_EQ(std::string(FormatAlarmValue(90000.0, CAlarm::formatDuration, 0, &formatter, &f0)),
              formatter.FormatValue(1.5, 2));
    EXPECT_EQ(std::string(GetAlarmUnitText(&f0, &formatter)), formatter.GetTimeUnitName(true, 2, false));
    EXPECT_STREQ(GetAlarmTitle(&f0, "Lethality"), "Lethality");

    const CAlarm plain = LimitAlarm(-1, -1, 2);
    EXPECT_EQ(std::string(FormatAlarmValue(12.345, CAlarm::formatNumber2, 0, &formatter, &plain)),
              formatter.FormatValue(12.345, 2));
    // A unit kind or a value format without a known display gives an empty text, not a bare number
    // that could be read in the wrong unit.
    EXPECT_STREQ(FormatAlarmValue(1.0, CAlarm::formatMeasurement, 5, &formatter, &plain), "");
    EXPECT_STREQ(FormatAlarmValue(1.0, 99, 0, &formatter, &plain), "");
    // With no name passed in, the title depends on the unit kind: 33714 for kind 0 and 33517 for
    // kind 3. A text set on the alarm itself comes before both.
    EXPECT_STREQ(GetAlarmTitle(&plain, ""), Text(33714));
    CAlarm humidity = plain;
    humidity.SetUnitKind(3);
    EXPECT_STREQ(GetAlarmTitle(&humidity, ""), Text(33517));
    CAlarm titled = plain;
    titled.SetText("My own");
    EXPECT_STREQ(GetAlarmTitle(&titled, ""), "My own");
    EXPECT_STREQ(GetAlarmTitle(nullptr, ""), "");
}

// An area-under-curve alarm reads its degree-time values in the unit and
// time base the result grid shows them in.
TEST(AlarmDescription, AreaAlarmsShowDegreeTime)
{
    CUnitsFormatter formatter;
    formatter.SetTemperatureUnit(1);
    CAlarm area = LimitAlarm(-1, -1, 12);
    area.SetValueFormat(CAlarm::formatRate);
    const double value = 600000.0;
    EXPECT_EQ(std::string(FormatAlarmValue(value, CAlarm::formatRate, 0, &formatter, &area)),
              formatter.FormatTemperatureTime(value));
    // The check above compares with the formatter only. This one shows that the value is really
    // converted, since the plain number with two decimals would read differently.
    EXPECT_NE(std::string(FormatAlarmValue(value, CAlarm::formatRate, 0, &formatter, &area)),
              formatter.FormatValue(value, 2));
    EXPECT_EQ(std::string(GetAlarmUnitText(&area, &formatter)), formatter.GetTemperatureTimeUnitText());
    EXPECT_STREQ(GetAlarmTitle(&area, ""), Text(24071));
}

TEST(AlarmDescription, AlarmLinesNumberTheLoggers)
{
    // The run and its two overlays make three loggers. Base run and members all carry the
    // multi-logger flag.
    TestRun run(TimedOven({1}));
    run->m_bMultiLogger = 1;
    run.Add(Trace(1, {20.0, 30.0}));
    for (int i = 0; i < 2; ++i) {
        auto* member = new CVekfile(0);
        member->m_bMultiLogger = 1;
        member->AddProbeResult(Trace(1, {20.0, 30.0}));
        run->AddOverlay(member);
    }
    CUnitsFormatter formatter;
    CAlarm alarm = LimitAlarm(-1, -1);
    // The base run is logger 1 and overlay index 0 is logger 2, so run index 1 gives logger 3. The
    // function returns the same number it puts in the brackets.
    alarm.m_nRunIndex = 1;   // the second overlay
    CString when, text;
    EXPECT_EQ(FormatRunAlarmText(run.get(), &alarm, &formatter, when, text, true), 3);
    EXPECT_EQ(std::string(text).rfind("[3]: ", 0), 0u) << text;
    EXPECT_FALSE(when.IsEmpty());
    alarm.SetAnalysisType(18);   // survey alarms carry no prefix
    FormatRunAlarmText(run.get(), &alarm, &formatter, when, text, true);
    EXPECT_NE(std::string(text).rfind("[", 0), 0u) << text;
    alarm.SetAnalysisType(2);
    FormatRunAlarmText(run.get(), &alarm, &formatter, when, text, false);
    EXPECT_NE(std::string(text).rfind("[", 0), 0u) << text;
    // Only overlays 0 and 1 exist. The result 0 cannot be mistaken for a logger, as their numbers
    // start at 1.
    alarm.m_nRunIndex = 5;   // no such run
    EXPECT_EQ(FormatRunAlarmText(run.get(), &alarm, &formatter, when, text, true), 0);
}

TEST(AlarmDescription, ProbeTypesAndStamp)
{
    const CScopedStringTable names({{2403, "K"}, {2404, "T"}});
    CVekfile run(0);
    // A type is left out only when it repeats the entry just before it: 2, 2 gives one "K", and
    // the last 2 is listed again because "T" stands in between. Type 18 adds no entry of its own.
    for (int type : {2, 2, 18, 3, 2}) {
        // The count is read before the probe is added, so the probes are numbered 1 to 5.
        auto* probe = new CProbeResult(run.GetProbeCount() + 1);
        probe->SetProbeType(type);
        run.AddProbeResult(probe);
    }
    CString text;
    GetRunProbeTypesText(text, &run);
    EXPECT_STREQ(text, "K, T, K");
    // The text still holds "K, T, K" from the call above, so this shows that a null run empties
    // it.
    GetRunProbeTypesText(text, nullptr);
    EXPECT_STREQ(text, "");

    StampRunWithUser(&run, true, "Site", "Company");
    EXPECT_STREQ(run.m_strSite, "Site");
    EXPECT_STREQ(run.m_strCompany, "Company");
    // The operator name depends on the machine the test runs on, so it is compared with its own
    // upper-case form and not with a fixed name.
    const CString user = run.GetOperatorName();
    CString upper = user;
    upper.MakeUpper();
    EXPECT_STREQ(user, upper);
    CVekfile lite(0);
    // With the flag false the site passed in is not written to the run.
    StampRunWithUser(&lite, false, "Site", "Company");
    EXPECT_STREQ(lite.m_strSite, "");
}

}  // namespace alarm_description_test
