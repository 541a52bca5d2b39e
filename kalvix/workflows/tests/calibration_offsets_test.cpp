// The rules of the thermocouple calibration offsets.
#include "kalvix/workflows/calibration_offsets.h"

#include "kalvix/logger/measurement_correction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calibration_offsets_test {
namespace {

CMeasurementCorrectionProbes SetOf(std::vector<unsigned> probes, const char* identifier)
{
    CMeasurementCorrectionProbes set;
    for (unsigned p : probes)
        set.AddProbe(p);
    set.m_strProbeIdentifier = identifier;
    return set;
}

std::vector<unsigned> ProbesOf(const CMeasurementCorrectionProbes& set)
{
    std::vector<unsigned> out;
    for (int i = 0; i < set.GetProbeCount(); ++i)
        out.push_back(set.GetProbe(i));
    return out;
}

TEST(CalibrationOffsets, TheNextIdentifierCountsOnFromAWholeNumber)
{
    struct Case {
        const char* previous;
        const char* next;
    };
    // The leading number is read and raised by one, so 9b gives 10. Text without one, zero and
    // negative numbers give an empty identifier, as does 12345678901, which is beyond the range of
    // a 32-bit int.
    for (const Case& c : {Case{"12", "13"}, Case{"7", "8"}, Case{"9b", "10"}, Case{"A1", ""}, Case{"", ""},
                          Case{"0", ""}, Case{"-3", ""}, Case{"12345678901", ""}}) {
        SCOPED_TRACE(c.previous);
        EXPECT_EQ(std::string(NextCalibrationIdentifier(CString(c.previous)).GetString()), c.next);
    }
}

TEST(CalibrationOffsets, ASequentialSetTakesOverTheReferencesOfThePreviousProbe)
{
    CMeasurementCorrection correction;
    AddNextCalibrationProbeSet(correction, true, true);
    ASSERT_EQ(correction.GetCorrectionProbesCount(), 1);
    // With no set before it, the first set takes probe 1 and one default point: reference 100 and
    // readings of 0.
    const CMeasurementCorrectionProbes* first = correction.GetCorrectionProbes(0);
    EXPECT_EQ(ProbesOf(*first), std::vector<unsigned>{1});
    ASSERT_EQ(first->GetSetPointCount(), 1);
    EXPECT_EQ(first->GetSetPoint(0)->m_dReference, 100.0);
    EXPECT_EQ(first->GetSetPoint(0)->m_dFirstReading, 0.0);
    EXPECT_EQ(first->GetSetPoint(0)->m_dSecondReading, 0.0);
    EXPECT_EQ(first->m_expiryDate.m_dt, 0.0);
    // An expiry date that has not been entered is a valid date of value 0, not one with a null
    // status.
    EXPECT_EQ(first->m_expiryDate.GetStatus(), COleDateTime::valid);

    // This pointer reaches into the correction, so the edits are what the next call finds as the
    // previous set.
    CMeasurementCorrectionProbes* edited = correction.GetCorrectionProbes(0);
    edited->m_strGroupText = "Furnace 2";
    edited->m_strProbeIdentifier = "12";
    edited->RemoveAllSetPoints();
    edited->AddSetPoint(CMeasurementCorrectionSetPoint(150.0, 149.0, 149.0));
    edited->AddSetPoint(CMeasurementCorrectionSetPoint(400.0, 398.5, 398.5));
    AddNextCalibrationProbeSet(correction, true, true);
    const CMeasurementCorrectionProbes* second = correction.GetCorrectionProbes(1);
    EXPECT_EQ(ProbesOf(*second), std::vector<unsigned>{2});
    EXPECT_EQ(std::string(second->m_strGroupText.GetString()), "Furnace 2");
    EXPECT_EQ(std::string(second->m_strProbeIdentifier.GetString()), "13");
    // Both references are carried over, but the readings start again at 0: the point 400.0 with
    // 398.5 becomes 400.0 with 0. The probe number goes from 1 to 2 and the identifier from 12 to
    // 13.
    ASSERT_EQ(second->GetSetPointCount(), 2);
    EXPECT_EQ(second->GetSetPoint(1)->m_dReference, 400.0);
    EXPECT_EQ(second->GetSetPoint(1)->m_dFirstReading, 0.0);

    // Outside the sequential flow a new set starts from the default point,
    // for a Fahrenheit user 200 F with readings of 0 F.
    AddNextCalibrationProbeSet(correction, false, false);
    const CMeasurementCorrectionProbes* third = correction.GetCorrectionProbes(2);
    EXPECT_TRUE(third->m_strProbeIdentifier.IsEmpty());
    ASSERT_EQ(third->GetSetPointCount(), 1);
    // Points are stored in Celsius: 200 F is about 93.33 and 0 F about -17.78.
    EXPECT_NEAR(third->GetSetPoint(0)->m_dReference, (200.0 - 32.0) * 5.0 / 9.0, 1e-4);
    EXPECT_NEAR(third->GetSetPoint(0)->m_dFirstReading, -32.0 * 5.0 / 9.0, 1e-4);
}

TEST(CalibrationOffsets, OnlyProbesOfNoEarlierSetAreFree)
{
    CMeasurementCorrection correction;
    std::vector<unsigned> all{1, 2, 3, 4, 5, 6};
    const CMeasurementCorrectionProbes defining = SetOf({3}, "");
    correction.AddCorrectionProbes(&defining);
    // The last set in the list is taken as the one being defined, so its probe 3 is still free.
    // Once a set with 1 and 2 stands before it, those two drop out and 3 remains.
    EXPECT_EQ(FreeCalibrationProbes(correction, 6), all) << "the set being defined holds nothing yet";
    correction.RemoveAll();
    const CMeasurementCorrectionProbes earlier = SetOf({1, 2}, "S1");
    correction.AddCorrectionProbes(&earlier);
    correction.AddCorrectionProbes(&defining);
    EXPECT_EQ(FreeCalibrationProbes(correction, 6), (std::vector<unsigned>{3, 4, 5, 6}));
    EXPECT_TRUE(FreeCalibrationProbes(CMeasurementCorrection(), 0).empty());
}

TEST(CalibrationOffsets, ReadingsMayLieUpToTheToleranceFromTheReference)
{
    const double f = 5.0 / 9.0;
    struct Case {
        const char* name;
        bool celsius;
        double reference, first, second;
        int marked;
    };
    // The result is 0 for none, 2 for the first reading and 3 for the second, which wins when both
    // are out. In Celsius the bound is 30 degrees and included: 130.0 at 100.0 passes. In
    // Fahrenheit 59 degrees pass and 61 do not; 59 F are about 32.8 °C, so this bound is not the
    // Celsius one converted.
    for (const Case& c : {
             Case{"inside", true, 100.0, 100.5, 129.9, 0},
             Case{"second too warm", true, 100.0, 100.5, 131.0, 3},
             Case{"first too cold", true, 100.0, 69.0, 100.0, 2},
             Case{"both out: the second is marked", true, 100.0, 60.0, 140.0, 3},
             Case{"exactly at the bounds", true, 100.0, 70.0, 130.0, 0},
             Case{"259 F at 200 F", false, (200.0 - 32) * f, (259.0 - 32) * f, (259.0 - 32) * f, 0},
             Case{"261 F at 200 F", false, (200.0 - 32) * f, (261.0 - 32) * f, (200.0 - 32) * f, 2},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindCalibrationReadingOutOfTolerance(c.reference, c.first, c.second, c.celsius), c.marked);
    }
}

TEST(CalibrationOffsets, AFurtherSetPointIsOneStepAbove)
{
    // The step is 100 degrees in Celsius and 200 in Fahrenheit, so 150 °C leads to 250 °C and 300
    // F to 500 F.
    EXPECT_EQ(NextCalibrationReference(150.0, true), 250.0);
    const double f = 5.0 / 9.0;
    EXPECT_NEAR(NextCalibrationReference((300.0 - 32) * f, false), (500.0 - 32) * f, 1e-4);
}

TEST(CalibrationOffsets, AChangedThermocoupleLosesItsUsageRecord)
{
    CMeasurementCorrection opened;
    for (const char* identifier : {"12", "", "7"}) {
        CMeasurementCorrectionProbes set = SetOf({1}, identifier);
        set.m_nUseCount = 4;
        set.m_usageTime = CMilliseconds(static_cast<__int64>(3600000));
        set.m_firstUseDate = COleDateTime(45000.0);
        opened.AddCorrectionProbes(&set);
    }
    // The copy is edited while opened keeps the old identifiers, since the clearing compares the
    // two. Going from 12 to 13 resets count, time and first use; going from an empty identifier to
    // 20 leaves the count.
    CMeasurementCorrection edited(opened);
    edited.GetCorrectionProbes(0)->m_strProbeIdentifier = "13";
    edited.GetCorrectionProbes(1)->m_strProbeIdentifier = "20";
    ClearReplacedThermocoupleUsage(edited, opened);
    const CMeasurementCorrectionProbes* replaced = edited.GetCorrectionProbes(0);
    EXPECT_EQ(replaced->m_nUseCount, 0);
    EXPECT_EQ(replaced->m_usageTime, CMilliseconds());
    EXPECT_EQ(replaced->m_firstUseDate.m_dt, 0.0);
    EXPECT_EQ(edited.GetCorrectionProbes(1)->m_nUseCount, 4) << "no identifier before: the record stays";
    EXPECT_EQ(edited.GetCorrectionProbes(2)->m_nUseCount, 4) << "unchanged";
}

}  // namespace
}  // namespace calibration_offsets_test
