/*
 * Checks the rules behind the options sheet as plain functions, without opening a window. Row
 * selection and the folder check take caller-supplied predicates, while the general rows and
 * logger settings are read from and written to a global options object. Other tests cover
 * fallbacks for values outside a list, rounding and stepping of intervals, and the writing of the
 * operator list. The last ones cover logger identifiers and corrections, including who owns a
 * copied correction.
 */
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace options_sheet_rules_test {

TEST(GeneralOptionRows, CustomisationDropsTheRowsOfHiddenFeaturesAndCommands)
{
    // Empty predicates hide nothing, so this is the full table of 25 rows. Refusing one feature
    // and one command below removes one row each and leaves 23.
    EXPECT_EQ(SelectGeneralOptionRows({}, {}).size(), 25u);
    const auto rows = SelectGeneralOptionRows([](int feature) { return feature != kOptionsFeatureProcessPages; },
                                              [](UINT command) { return command != kOptionsCommandSpcExtrapolate; });
    ASSERT_EQ(rows.size(), 23u);
    std::set<UINT> codes;
    for (const SGeneralOptionRow& row : rows)
        codes.insert(row.code);
    EXPECT_EQ(codes.count(3), 0u);
    EXPECT_EQ(codes.count(10), 0u);
    // The order is the table's, not the codes': code 3 comes after 6.
    EXPECT_EQ(GetGeneralOptionRows()[5].code, 3u);
}

TEST(GeneralOptionRows, EveryRowReadsAndWritesItsOwnSetting)
{
    CGlobalOptions options(kFamilyReflow);
    for (const SGeneralOptionRow& row : GetGeneralOptionRows()) {
        // This row has no setting behind it, so reading it gives -1 and it is left out of the
        // write checks here and in the inner loop.
        if (row.code == kGeneralRowFeatureCode) {
            EXPECT_EQ(GetGeneralOptionValue(options, row.code), -1);
            continue;
        }
        // Both values are tried so that a setter that does nothing cannot pass on a setting that
        // happens to hold the expected value already.
        for (int value : {1, 0}) {
            SetGeneralOptionValue(options, row.code, value);
            EXPECT_EQ(GetGeneralOptionValue(options, row.code), value) << "code " << row.code;
        }
        // Another row's setting is untouched by this one.
        SetGeneralOptionValue(options, row.code, 1);
        // Every other row with a setting is written to 0 after this one was set to 1. If two codes
        // shared storage, the 1 would be gone afterwards.
        for (const SGeneralOptionRow& other : GetGeneralOptionRows())
            if (other.code != row.code && other.code != kGeneralRowFeatureCode)
                SetGeneralOptionValue(options, other.code, 0);
        EXPECT_EQ(GetGeneralOptionValue(options, row.code), 1) << "code " << row.code;
    }
    // The loop above reads and writes through the same code, so two codes swapped in both
    // functions would go unnoticed. These checks tie codes 13 and 25 to the settings they must
    // reach.
    SetGeneralOptionValue(options, 13, 1);
    EXPECT_EQ(options.GetGraphOptions().UseOpenGLIn3DGraph, 1);
    SetGeneralOptionValue(options, 25, 1);
    EXPECT_EQ(options.GetRoundAccordingToASTME29(), 1);
}

TEST(GeneralOptionRows, InvertedRowsShowTheMarkForZero)
{
    std::set<UINT> inverted;
    for (const SGeneralOptionRow& row : GetGeneralOptionRows())
        if (row.inverted)
            inverted.insert(row.code);
    EXPECT_EQ(inverted, (std::set<UINT>{12, 16}));
    // The index is a position in the table, not a code. The assertion on the code stops the test
    // if the table is reordered, before the inverted checks run on a different row.
    const SGeneralOptionRow& degrees = GetGeneralOptionRows()[15];
    ASSERT_EQ(degrees.code, 16u);
    // On an inverted row a stored 0 shows a mark, and a cleared box stores 1. The first row is not
    // inverted, so its 0 stays 0.
    EXPECT_EQ(GeneralRowCheck(degrees, 0), 1);
    EXPECT_EQ(GeneralRowValue(degrees, 0), 1);
    EXPECT_EQ(GeneralRowCheck(GetGeneralOptionRows()[0], 0), 0);
}

TEST(LoggerModelTable, TypesWithoutARowFallBackToTheFirstModel)
{
    const auto& models = GetLoggerModelTable();
    ASSERT_EQ(models.size(), 21u);
    EXPECT_STREQ(models[0].name, "Vantrel 9000");
    EXPECT_EQ(models[0].type, 8);
    struct Case { int type; int index; };
    // An index of 0 is either a real match (type 8) or the fallback (13, 1, 6 and 99), so a caller
    // cannot tell an unknown type from the first model by the result. Type 26 sits in the last of
    // the 21 rows.
    for (Case c : {Case{8, 0}, Case{4, 1}, Case{26, 20}, Case{13, 0}, Case{1, 0}, Case{6, 0}, Case{99, 0}})
        EXPECT_EQ(FindLoggerModelIndex(c.type), c.index) << c.type;
}

TEST(UnitLists, OutOfListSettingsSelectTheFirstItem)
{
    // Argument 1 is the one tried here that offers item 1; with 2 or 0 the list starts at 2, so
    // the same item then sits at a different index.
    EXPECT_EQ(GetLineSpeedTimeItems(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetLineSpeedTimeItems(2), (std::vector<int>{2, 3}));
    EXPECT_EQ(GetLineSpeedTimeItems(0), (std::vector<int>{2, 3}));
    // FindUnitItem returns an index, not a value, so the result goes back through the list.
    // Neither 0 nor 6 is in it, and both end at the first item, 1.
    for (int stored : {0, 6})
        EXPECT_EQ(GetTimeFormatItems()[FindUnitItem(GetTimeFormatItems(), stored)], 1);
    EXPECT_EQ(FindUnitItem(GetHumidityUnitItems(), 4), 4);
}

TEST(ArchiveInterval, WholeHoursShownAndStored)
{
    // The conversion drops part hours: 90 minutes show as 1 hour and are stored back as 3600000
    // ms, so showing and storing loses the half hour. 59 minutes give 0.
    EXPECT_EQ(ArchiveIntervalHours(90 * 60000), 1);
    EXPECT_EQ(ArchiveIntervalMs(ArchiveIntervalHours(90 * 60000)), 3600000);
    EXPECT_EQ(ArchiveIntervalHours(59 * 60000), 0);
}

TEST(FolderCheck, EmptyTextNeverPasses)
{
    // This predicate accepts any folder, so the refusal of the empty text comes from
    // IsUsableFolder itself. Without a predicate no folder can be confirmed, and the answer is
    // false as well.
    auto everything = [](const CString&) { return true; };
    EXPECT_FALSE(IsUsableFolder("", everything));
    EXPECT_TRUE(IsUsableFolder("/tmp", everything));
    EXPECT_FALSE(IsUsableFolder("/tmp", {}));
}

} // namespace options_sheet_rules_test

namespace options_sheet_rules_test {

TEST(OperatorList, ExistingOperatorsKeepTheirStoredPasswordsAndNewOnesAreHashed)
{
    CUsersManager users;
    ASSERT_EQ(users.AddUser("Anna", "anna-pw", CUser::kOperator), 1);
    ASSERT_EQ(users.AddUser(CUsersManager::GetTechnicianName(), "tech", CUser::kTechnician), 1);
    // Copied before the list is written, so the later comparison is with the form held before the
    // write.
    const CString stored = users.FindUser("Anna")->GetStoredPassword();
    // The flag tells how the password text is taken: with true it is already in stored form and
    // kept as it is, with false it is plain text to be hashed. Cleo's empty text leaves her
    // without a password. The entry with the technician's name is skipped, which leaves three
    // operators.
    WriteOperatorList(users, {{"Anna", stored, true}, {"Ben", "ben-pw", false}, {"Cleo", "", false},
                              {CUsersManager::GetTechnicianName(), "x", false}});
    // Anna signs in with the password she had, not with its stored form.
    EXPECT_EQ(users.CheckPassword("Anna", "anna-pw"), 1);
    EXPECT_EQ(users.FindUser("Anna")->GetStoredPassword(), stored);
    EXPECT_EQ(users.CheckPassword("Ben", "ben-pw"), 1);
    EXPECT_NE(users.FindUser("Ben")->GetStoredPassword(), "ben-pw");
    EXPECT_FALSE(users.FindUser("Cleo")->HasPassword());
    // The technician's name is not taken by an operator.
    EXPECT_EQ(users.FindUser(CUsersManager::GetTechnicianName())->GetRole(), CUser::kTechnician);
    EXPECT_EQ(users.CountUsersOfRole(CUser::kOperator), 3);
}

TEST(OperatorList, NamesCompareWithoutCase)
{
    const std::vector<CString> names = {"Anna", "Ben"};
    EXPECT_TRUE(OperatorListHasName(names, "anna"));
    EXPECT_TRUE(OperatorListHasName(names, "BEN"));
    EXPECT_FALSE(OperatorListHasName(names, "Anne"));
    // Two empty passwords agree, so an operator may go without one. With an empty name the
    // passwords are not compared at all, and even "a" and "b" pass.
    EXPECT_TRUE(OperatorPasswordsAgree("Cleo", "", ""));
    EXPECT_FALSE(OperatorPasswordsAgree("Cleo", "a", "b"));
    EXPECT_TRUE(OperatorPasswordsAgree("", "a", "b"));
}

TEST(IntervalScale, TypedIntervalsAreRoundedAndClamped)
{
    struct Case
    {
        const SIntervalScale* scale;
        std::int64_t typed;
        std::int64_t kept;
    };
    // On the fine scale values go to a multiple of 100 below 1000 and of 1000 above it. A value
    // halfway goes to the even multiple: 250 gives 200, 1500 gives 2000. The ends are 50 and
    // 3000000. The coarse scale starts at 3000 and leaves 3500 unrounded.
    for (Case c : {Case{&kFineIntervalScale, 75, 100}, Case{&kFineIntervalScale, 250, 200},
                   Case{&kFineIntervalScale, 1499, 1000}, Case{&kFineIntervalScale, 1500, 2000},
                   Case{&kFineIntervalScale, 20, 50}, Case{&kFineIntervalScale, 4000000, 3000000},
                   Case{&kFineIntervalScale, 100, 100}, Case{&kCoarseIntervalScale, 2000, 3000},
                   Case{&kCoarseIntervalScale, 3500, 3500}, Case{&kCoarseIntervalScale, 4000000, 3000000}})
        EXPECT_EQ(NormaliseInterval(c.typed, *c.scale), c.kept) << c.typed;
}

TEST(IntervalScale, TheSpinWalksTheScale)
{
    struct Case
    {
        const SIntervalScale* scale;
        std::int64_t from;
        int steps;
        std::int64_t to;
    };
    // At 1000 the step depends on the direction: up adds 1000, down takes off 100. From 50 a step
    // up lands on 100, not 150. Steps stop at the lower end: coarse 3500 less 1000 would be 2500
    // and becomes 3000.
    for (Case c : {Case{&kFineIntervalScale, 100, -1, 50}, Case{&kFineIntervalScale, 50, 1, 100},
                   Case{&kFineIntervalScale, 900, 1, 1000}, Case{&kFineIntervalScale, 1000, 1, 2000},
                   Case{&kFineIntervalScale, 1000, -1, 900}, Case{&kFineIntervalScale, 2000, -1, 1000},
                   Case{&kFineIntervalScale, 50, -1, 50}, Case{&kCoarseIntervalScale, 3500, 1, 4500},
                   Case{&kCoarseIntervalScale, 3500, -1, 3000}})
        EXPECT_EQ(StepInterval(c.from, c.steps, *c.scale), c.to) << c.from << " " << c.steps;
}

} // namespace options_sheet_rules_test

namespace options_sheet_rules_test {

TEST(LoggerSettings, ARejectionChangeSettlesAnUnknownRejectionType)
{
    struct Case
    {
        int stored;
        bool changed;
        int rejection;
        int after;
    };
    // A stored type of 2 is replaced by the chosen rejection, and only when the change flag is
    // set. The types 0, 1 and 5 stay whatever is chosen.
    for (Case c : {Case{2, true, 1, 1}, Case{2, true, 0, 0}, Case{2, false, 1, 2}, Case{0, true, 1, 0},
                   Case{1, true, 0, 1}, Case{5, true, 1, 5}}) {
        CGlobalOptions options(kFamilyReflow);
        options.SetLastLoggersNoiseRejectionType(c.stored);
        // The values are read first and two fields changed, so the rest are written back as they
        // were.
        SLoggerSettingsValues values = ReadLoggerSettings(options);
        values.rejection60Hz = c.rejection;
        values.rejectionChanged = c.changed;
        WriteLoggerSettings(options, values);
        EXPECT_EQ(options.GetLastLoggersNoiseRejectionType(), c.after) << c.stored << c.changed << c.rejection;
        // The 60 Hz choice is stored in every case, also where the rejection type is left alone.
        EXPECT_EQ(options.GetVek21NoiseRejection60Hz(), c.rejection);
    }
}

TEST(LoggerRegister, IdentifiersMustBeGivenAndDifferExactly)
{
    // Logger names differ by case, unlike operator names, so "A1" and "a1" may stand together. The
    // index returned is that of the repeat, 2 here, not of the first use; -1 means there is none.
    EXPECT_EQ(FindRepeatedLoggerName({"A1", "a1", "B"}), -1);
    EXPECT_EQ(FindRepeatedLoggerName({"A1", "B", "A1"}), 2);
    EXPECT_EQ(FindEmptyLoggerName({"A1", "", "B"}), 1);
    EXPECT_EQ(FindEmptyLoggerName({"A1"}), -1);
}

} // namespace options_sheet_rules_test

#include "kalvix/logger/measurement_correction.h"

namespace options_sheet_rules_test {

TEST(LoggerCorrection, ANewCorrectionHasASetPerProbeAtHundredAndZero)
{
    struct Case
    {
        bool fahrenheit;
        double high;
        double low;
    };
    // The flag picks the pair of reference values, 100 and 0 or 93.33334 and -17.77774. The higher
    // one comes first in both pairs.
    for (Case c : {Case{false, 100.0, 0.0}, Case{true, 93.33334, -17.77774}}) {
        const std::unique_ptr<CMeasurementCorrection> correction = MakeNewLoggerCorrection(6, c.fahrenheit);
        ASSERT_EQ(correction->GetCorrectionProbesCount(), 6);
        EXPECT_EQ(correction->m_nLoggerCorrection, 1);
        for (int i = 0; i < 6; ++i) {
            const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(i);
            ASSERT_EQ(set->GetProbeCount(), 1);
            // Sets are indexed from 0 but probes are numbered from 1, so set 0 holds probe 1. Each
            // set covers a single probe.
            EXPECT_EQ(set->GetProbe(0), static_cast<unsigned>(i + 1));
            ASSERT_EQ(set->GetSetPointCount(), 2);
            EXPECT_DOUBLE_EQ(set->GetSetPoint(0)->m_dReference, c.high);
            EXPECT_DOUBLE_EQ(set->GetSetPoint(1)->m_dReference, c.low);
        }
    }
}

TEST(LoggerCorrection, RegisterEntriesCopyTheirCorrection)
{
    CLoggerInformation entry;
    entry.SetCorrection(MakeNewLoggerCorrection(2, false));
    CLoggerInformation copy = entry;
    ASSERT_NE(copy.GetCorrection(), nullptr);
    // A copied entry must own a correction of its own. With a shared one, resetting the original
    // below would leave the copy without its two probe sets.
    EXPECT_NE(copy.GetCorrection(), entry.GetCorrection());
    entry.SetCorrection(nullptr);
    EXPECT_EQ(copy.GetCorrection()->GetCorrectionProbesCount(), 2);
}

} // namespace options_sheet_rules_test
