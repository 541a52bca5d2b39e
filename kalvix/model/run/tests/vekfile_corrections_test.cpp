// Measurement corrections of a run: setting them with their audit entries,
// the correction summary, applying them to edited copies (the recorded
// values stay), rounding in the display unit, live readings, and one logger
// correction built from several loggers' corrections.
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vekfile_corrections_test {

using namespace vekfile_test;

namespace {

// A probe set for the probe numbers with one set point that reads 10
// degrees low.
CMeasurementCorrectionProbes Set(std::initializer_list<unsigned> probes, const char* text = "")
{
    CMeasurementCorrectionProbes set;
    for (unsigned p : probes)
        set.AddProbe(p);
    // The same set point goes into each set, so differences between sets come from their probe
    // numbers and text alone.
    set.AddSetPoint(CMeasurementCorrectionSetPoint(110.0, 100.0, 100.0));
    set.m_strGroupText = text;
    return set;
}

// Builds a correction with one set per inner list, named "set 1", "set 2" and so on in list order.
// The caller gets a raw pointer, which the tests mostly hand on to a run.
CMeasurementCorrection* Correction(const char* path, std::initializer_list<std::initializer_list<unsigned>> sets)
{
    auto* correction = new CMeasurementCorrection;
    correction->SetFilePath(path);
    int i = 0;
    for (const auto& probes : sets) {
        const CString text = CString("set ") + CString(std::to_string(++i).c_str());
        // The set lives for one pass of the loop, so the address passed below is valid only during
        // that call.
        const CMeasurementCorrectionProbes set = Set(probes, text);
        correction->AddCorrectionProbes(&set);
    }
    // Runs after the loop, when every set is already in the correction.
    correction->CalculateCoefficients();
    return correction;
}

// Event codes in the order they were recorded. A run without an audit trail gives an empty list,
// so tests can compare before the first entry exists.
std::vector<int> Codes(const CVekfile& run)
{
    std::vector<int> codes;
    for (int i = 0; run.m_pAuditTrail && i < run.m_pAuditTrail->GetCount(); ++i)
        codes.push_back(run.m_pAuditTrail->GetEntry(i)->GetEventCode());
    return codes;
}

// Text of the first extra of the newest entry, or an empty string if that entry has no extras. The
// run must already have an entry, since the index is the count minus one.
CString LastText(const CVekfile& run)
{
    const CAuditTrailEntry* entry = run.m_pAuditTrail->GetEntry(run.m_pAuditTrail->GetCount() - 1);
    return entry->GetExtras().empty() ? CString() : entry->GetExtras().front().GetText();
}

// A null set gives an empty list, so a missing set fails the comparison instead of crashing the
// test.
std::vector<unsigned> Probes(const CMeasurementCorrectionProbes* set)
{
    std::vector<unsigned> out;
    for (int i = 0; set && i < set->GetProbeCount(); ++i)
        out.push_back(set->GetProbe(i));
    return out;
}

// Three equal samples, so reading the first one is enough to judge the whole probe. The defaults
// describe a probe that corrections apply to; type 7 or measurement type 1 makes one they leave
// alone.
CProbeResult* Flat(int number, double value, int probeType = 2, int measurementType = 0)
{
    auto* probe = new CProbeResult(number);
    probe->SetProbeType(probeType);
    probe->SetMeasurementType(measurementType);
    const double values[] = {value, value, value};
    probe->SetData(values, 3, CMilliseconds(1000), 0);
    return probe;
}

// The first reading after corrections and rounding; index is the position in the run, not the
// probe number.
double Shown(const CVekfile& run, int index)
{
    return *run.GetProbeResult(index)->GetMeasurements()->GetValuePointer(0);
}

// The first reading as recorded, which must stay the same whatever is applied.
double Recorded(const CVekfile& run, int index)
{
    return *run.GetProbeResult(index)->GetRawMeasurements()->GetValuePointer(0);
}

}  // namespace

TEST(VekfileCorrections, ProbeCalibrationEntries)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({1, 2, 3}));
    run->SetMeasurementCorrection(nullptr, false);   // never set: nothing
    EXPECT_TRUE(Codes(*run).empty());

    CMeasurementCorrection* first = Correction("C:\\cal.cor", {{1, 2, 5}});
    run->SetMeasurementCorrection(first, false);
    EXPECT_EQ(Codes(*run), std::vector<int>{1});
    EXPECT_EQ(LastText(*run), CString("C:\\cal.cor"));
    // The numbers beyond the run's highest probe go.
    EXPECT_EQ(Probes(first->GetCorrectionProbes(0)), (std::vector<unsigned>{1, 2}));

    // Setting the object already held must neither record an entry nor replace it, as the pointer
    // check below confirms.
    run->SetMeasurementCorrection(first, false);   // the held object again
    EXPECT_EQ(Codes(*run), std::vector<int>{1});
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), first);

    // The copy is made from first before the call starts, and first is not used again once the run
    // has been given another object.
    run->SetMeasurementCorrection(new CMeasurementCorrection(*first), false);   // equal: no entry
    EXPECT_EQ(Codes(*run), std::vector<int>{1});

    CMeasurementCorrection* certificates = Correction("C:\\new.cor", {{3}});
    certificates->m_nLoggerCorrection = 1;
    run->SetMeasurementCorrection(certificates, false);
    // Replacing the held correction with a different one marked m_nLoggerCorrection adds two
    // entries, 2 and then 4. The null that follows adds 3, unlike the null at the start, when
    // nothing was held.
    EXPECT_EQ(Codes(*run), (std::vector<int>{1, 2, 4}));

    run->SetMeasurementCorrection(nullptr, false);
    EXPECT_EQ(Codes(*run), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr);
}

TEST(VekfileCorrections, LoggerCorrectionEntries)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({1, 2, 3}));
    run->SetLoggerMeasurementCorrection(Correction("", {{1}}), false);
    EXPECT_EQ(Codes(*run), std::vector<int>{15});

    std::unique_ptr<CVekfile> fromFile(MakeRunWithProbes({1, 2, 3}));
    CMeasurementCorrection* held = Correction("C:\\log.cor", {{1}, {2, 3}});
    fromFile->SetLoggerMeasurementCorrection(held, false);
    EXPECT_EQ(Codes(*fromFile), std::vector<int>{19});
    // The entry's text is the file path followed by the text of each set, joined with CR LF.
    EXPECT_EQ(LastText(*fromFile), CString("C:\\log.cor\r\nset 1\r\nset 2"));

    struct Step {
        const char* name;
        CMeasurementCorrection* next;
        std::vector<int> added;
    };
    CMeasurementCorrection* noSets = Correction("C:\\log.cor", {});
    CMeasurementCorrection* certificates = Correction("", {{1}});
    certificates->m_nLoggerCorrection = 1;
    // The order matters: each step is judged against the correction left by the step before. The
    // copies are built here, while held and noSets are certainly still alive. An equal copy is
    // recorded again if it has sets, but not if it has none.
    const Step steps[] = {
        {"an equal copy with sets", new CMeasurementCorrection(*held), {21}},
        {"a correction without sets", noSets, {21}},
        {"an equal copy without sets", new CMeasurementCorrection(*noSets), {}},
        {"no file, made from certificates", certificates, {22, 20}},
        {"removed", nullptr, {18}},
    };
    for (const Step& s : steps) {
        // Taking the codes before the step checks both that the right entries are added and that
        // earlier ones stay untouched.
        std::vector<int> expected = Codes(*fromFile);
        expected.insert(expected.end(), s.added.begin(), s.added.end());
        fromFile->SetLoggerMeasurementCorrection(s.next, false);
        EXPECT_EQ(Codes(*fromFile), expected) << s.name;
        // The run holds the very object it was given, even in the step that records no entry.
        EXPECT_EQ(fromFile->GetLoggerMeasurementOffsets(), s.next) << s.name;
    }
}

TEST(VekfileCorrections, SummaryFlagsAndCommandEntries)
{
    CVekfile run(0);
    CMeasurementCorrection* correction = Correction("C:\\a.cor", {{1}});
    correction->GetCorrectionProbes(0)->m_expiryDate = COleDateTime(2026, 3, 1, 0, 0, 0);
    // Fills the summary text and date from the correction, which stays with the test and is given
    // to the run further down.
    run.SetCorrectionInfo(correction);
    EXPECT_EQ(run.GetCorrectionText(), CString("set 1"));
    EXPECT_EQ(run.GetCorrectionDate(), COleDateTime(2026, 3, 1, 0, 0, 0));
    // A null text leaves the summary as it was, whereas a null correction clears both text and
    // date.
    run.SetCorrectionText(nullptr);
    EXPECT_EQ(run.GetCorrectionText(), CString("set 1"));
    run.SetCorrectionInfo(nullptr);
    EXPECT_TRUE(run.GetCorrectionText().IsEmpty());
    EXPECT_EQ(run.GetCorrectionDate(), COleDateTime());
    // The cleared date is a valid default date, not one with a null status.
    EXPECT_EQ(run.GetCorrectionDate().GetStatus(), COleDateTime::valid);

    EXPECT_FALSE(run.HasCorrections());
    CVekfile* member = MakeRunWithProbes({1});
    // Rounding set on the outer run reaches the overlay with this flag and skips the plain one.
    member->m_bMultiLogger = 1;
    CVekfile* plain = MakeRunWithProbes({1});
    run.AddOverlay(member);
    run.AddOverlay(plain);
    run.SetRoundValues(1, true);
    EXPECT_TRUE(run.HasCorrections());
    EXPECT_EQ(member->GetRoundValues(), 1);
    EXPECT_EQ(plain->GetRoundValues(), 0);
    // Rounding is switched off first, so that the next HasCorrections can be true only because of
    // the logger correction.
    run.SetRoundValues(0, false);
    run.SetLoggerMeasurementCorrection(correction, false);
    EXPECT_TRUE(run.HasCorrections());

    CVekfile commands(0);
    commands.RecordImportEntry();
    commands.RecordCommandEntry();
    commands.RecordRealTimeAlarm(nullptr);
    CAlarm alarm;
    alarm.SetText(CString("too hot"));
    commands.RecordRealTimeAlarm(&alarm);
    commands.RecordDateEvent(COleDateTime(2026, 3, 1, 12, 0, 0));
    commands.RecordEvent8();
    // Six calls leave five codes: the null alarm records nothing. The alarm entry is therefore at
    // index 2, the date at 3 and event 8 at 4.
    EXPECT_EQ(Codes(commands), (std::vector<int>{13, 16, 12, 7, 8}));
    const CAuditTrailEntry* alarmEntry = commands.m_pAuditTrail->GetEntry(2);
    ASSERT_EQ(alarmEntry->GetExtras().size(), 1u);
    // The entry carries an alarm object of its own type, with the text of the local one.
    const auto* copy = dynamic_cast<const CAlarm*>(alarmEntry->GetExtras().front().GetAlarm());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText(), CString("too hot"));
    EXPECT_EQ(commands.m_pAuditTrail->GetEntry(3)->GetExtras().front().GetDateTime(),
              COleDateTime(2026, 3, 1, 12, 0, 0));
    EXPECT_TRUE(commands.m_pAuditTrail->GetEntry(4)->GetUserName().IsEmpty());
}

TEST(VekfileCorrections, AppliedToEditedCopiesOfTemperatureProbes)
{
    CVekfile run(0);
    run.AddProbeResult(Flat(1, 100.0));
    run.AddProbeResult(Flat(2, 100.0, 7));       // the logger's own sensor
    run.AddProbeResult(Flat(3, 100.0, 2, 1));    // not a temperature
    // All three probe numbers are in the set, so probes 2 and 3 stay at 100 because of their types
    // and not because they are missing from it.
    run.SetMeasurementCorrection(Correction("C:\\cal.cor", {{1, 2, 3}}), true);
    run.ApplyMeasurementCorrections(1);
    EXPECT_GT(Shown(run, 0), 100.5);
    EXPECT_DOUBLE_EQ(Recorded(run, 0), 100.0);
    EXPECT_DOUBLE_EQ(Shown(run, 1), 100.0);
    EXPECT_DOUBLE_EQ(Shown(run, 2), 100.0);
    const double corrected = Shown(run, 0);

    // Applying again starts from the recorded values: the same result.
    run.ApplyMeasurementCorrections(1);
    EXPECT_DOUBLE_EQ(Shown(run, 0), corrected);

    // Live readings get the same correction; not-set ones stay.
    double live[] = {100.0, 9e15};
    // Works in place on the array, here two values for probe 1, and has to agree with what
    // ApplyMeasurementCorrections gave the stored readings.
    run.CorrectValues(1, live, 2, 1);
    EXPECT_DOUBLE_EQ(live[0], corrected);
    EXPECT_DOUBLE_EQ(live[1], 9e15);
}

// A corrected reading is rounded to tenths of a degree Celsius, the
// readings' own unit, whichever unit the user shows it in: 100.03 °C
// corrected by +10 °C is 110.0 °C in both (rounded in Fahrenheit it would
// be 230.1 °F, 110.056 °C), so a figure worked out from the readings (a
// survey's Ppk) does not change with the unit.
TEST(VekfileCorrections, CorrectedReadingsAreTheSameInEveryDisplayUnit)
{
    for (const int unit : {1, 0}) {
        SCOPED_TRACE(unit == 1 ? "Celsius" : "Fahrenheit");
        CVekfile run(0);
        run.AddProbeResult(Flat(1, 100.03));
        run.SetMeasurementCorrection(Correction("C:\\cal.cor", {{1}}), true);
        run.ApplyMeasurementCorrections(unit);
        // 100.03 + 10 is 110.03, which becomes 110.0. The tolerance is far smaller than the 0.056
        // that rounding in Fahrenheit would add, so the wrong unit cannot pass.
        EXPECT_NEAR(Shown(run, 0), 110.0, 1e-9);
        double live[] = {100.03};
        run.CorrectValues(1, live, 1, unit);
        EXPECT_NEAR(live[0], 110.0, 1e-9);
    }
}

TEST(VekfileCorrections, RoundingInTheDisplayUnit)
{
    struct Case {
        const char* name;
        double recorded;
        int unit;   // 1 Celsius, 0 Fahrenheit
        double shown;
    };
    // The shown value is in Celsius even when the rounding is done in Fahrenheit: 100.3 °C is
    // 212.54 °F, rounded to 213 °F and held as about 100.556 °C. Rounding 2.46 in one step would
    // give 2, so the last case tells the two stages apart from a single one.
    const Case cases[] = {
        {"Celsius", 100.3, 1, 100.0},
        {"Fahrenheit: 212.54 F becomes 213 F", 100.3, 0, (213.0 - 32.0) * 5.0 / 9.0},
        {"a half goes to even", 2.5, 1, 2.0},
        {"the tenths first: 2.46 is 2.5, then 3", 2.46, 1, 3.0},
    };
    for (const Case& c : cases) {
        CVekfile run(0);
        run.AddProbeResult(Flat(1, c.recorded));
        run.AddProbeResult(Flat(2, c.recorded, 7));   // rounding takes the sensor too
        // No correction is set in this test, so any change in the readings comes from rounding
        // alone.
        run.SetRoundValues(1, false);
        run.ApplyMeasurementCorrections(c.unit);
        EXPECT_NEAR(Shown(run, 0), c.shown, 1e-9) << c.name;
        EXPECT_NEAR(Shown(run, 1), c.shown, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(Recorded(run, 0), c.recorded) << c.name;
        double live[] = {c.recorded, 9e15};
        // Live values must round exactly like the stored ones, and a not-set value must not be
        // rounded.
        run.CorrectValues(1, live, 2, c.unit);
        EXPECT_NEAR(live[0], c.shown, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(live[1], 9e15) << c.name;
    }
}

TEST(VekfileCorrections, LoggersCombinedUnderConsecutiveNumbers)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Loggers of 4, 2 (no correction) and 6 probes.
    std::vector<CMeasurementCorrection*> corrections{
        Correction("C:\\a.cor", {{1, 2}, {3, 4, 5}, {5}}),
        nullptr,
        Correction("C:\\b.cor", {{1}, {2, 6}}),
    };
    // One count per logger, in the same order as the corrections, adding up to the run's 12
    // probes. A logger without a correction still needs its count, because it shifts the numbers
    // of those after it.
    const std::vector<int> counts{4, 2, 6};
    run->CombineLoggerCorrections(&corrections, &counts, 1);
    // The call empties the caller's slots, so there is nothing left here to delete.
    for (CMeasurementCorrection* given : corrections)
        EXPECT_EQ(given, nullptr);
    const CMeasurementCorrection* combined = run->GetLoggerMeasurementOffsets();
    ASSERT_NE(combined, nullptr);
    // Five sets go in and four come out. The first logger has 4 probes, so {3, 4, 5} shrinks to
    // {3, 4} and {5} is left empty and dropped. The third logger starts after 4 + 2 probes, so its
    // {1} becomes {7} and its {2, 6} becomes {8, 12}.
    ASSERT_EQ(combined->GetCorrectionProbesCount(), 4);
    EXPECT_EQ(Probes(combined->GetCorrectionProbes(0)), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(Probes(combined->GetCorrectionProbes(1)), (std::vector<unsigned>{3, 4}));
    EXPECT_EQ(Probes(combined->GetCorrectionProbes(2)), std::vector<unsigned>{7});
    EXPECT_EQ(Probes(combined->GetCorrectionProbes(3)), (std::vector<unsigned>{8, 12}));
    EXPECT_EQ(run->GetCorrectionText(), CString("set 1"));
    // Index 6 is probe 7. The test makes no separate apply call, so combining also updates the
    // shown readings.
    EXPECT_GT(Shown(*run, 6), Recorded(*run, 6));   // probe 7 was corrected

    // With no list of corrections the run keeps the same combined object, not a rebuilt one.
    run->CombineLoggerCorrections(nullptr, &counts, 1);   // nothing happens
    EXPECT_EQ(run->GetLoggerMeasurementOffsets(), combined);
}

}  // namespace vekfile_corrections_test
