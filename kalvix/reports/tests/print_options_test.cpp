/*
 * Checks how print settings start, are checked on loading, and survive a trip through the
 * [PRINTING] section of an ini file. Most tests share a fixture that gives each its own directory:
 * raw text goes in with Put, CPrintOptions loads or saves through m_ini, and Value shows what was
 * stored. Put writes to the disk without going through m_ini, so the tests rely on the next load
 * seeing the new text. The product family has to be set before a load, because the load checks the
 * report type against it. The last test needs no ini file and follows the results set choices as
 * the list of sets changes.
 */
#include "kalvix/reports/print_options.h"

#include "kalvix/foundation/encryption.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/reports/furnace_survey_details.h"

#include <memory>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace print_options_test {

namespace {

// The directory name joins the process id and the test name, so tests running side by side in
// several processes do not share a file.
class PrintOptionsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("kalvix-print-" + std::to_string(getpid()) + "-" + info->name());
        // Process ids are used again over time, so a directory left by a run that was killed could
        // otherwise hand old settings to this one.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // This only names the file. It does not exist until a test calls Put or saves.
        m_path = (m_dir / "Vantrel.ini").string();
        m_ini.SetPath(m_path);
    }
    void TearDown() override
    {
        // With an error code the clean-up cannot throw on a file system error, so a directory that
        // will not go does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk when Put
    // returns. Opening it truncates the file: the earlier contents are replaced, not merged.
    void Put(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    // Gives the text as stored, before CPrintOptions has checked, limited or hashed it. The result
    // of ReadString is not passed on.
    std::string Value(const std::string& key) const
    {
        std::string v;
        m_ini.ReadString("PRINTING", key, v);
        return v;
    }

    std::filesystem::path m_dir;
    std::string m_path;
    CIniFile m_ini;
};

} // namespace

TEST(PrintOptions, DefaultsFollowTheProductFamily)
{
    CPrintOptions p;
    EXPECT_EQ(p.ItemsToInclude, 0x1C1FFu);
    EXPECT_EQ(p.SPCItemsToInclude, 0x3000u);
    EXPECT_EQ(p.SPCReportType, 11);
    EXPECT_EQ(p.SortBy, 1);
    EXPECT_DOUBLE_EQ(p.MarginTop.GetMillimeters(), 6.35);
    EXPECT_DOUBLE_EQ(p.MarginLeft.GetMillimeters(), 6.35);
    EXPECT_DOUBLE_EQ(p.MarginRight.GetMillimeters(), 6.35);
    EXPECT_DOUBLE_EQ(p.MarginBottom.GetMillimeters(), 6.35);
    EXPECT_EQ(p.TUSSetPointGraphHeightPercent, 25);

    // The family has to be known before the reset, since the default items depend on it.
    p.SetProductFamily(CPrintOptions::kFamilyFurnace, 1);
    p.CompanyLogo = "logo.png";
    p.ReportTitle = "x";
    EXPECT_EQ(p.ResetToDefaults(), 1);
    // Compared with 0x1C1FF above, the surveying furnace adds the bits 0x1000000 and 0x40000.
    EXPECT_EQ(p.ItemsToInclude, 0x105C1FFu);
    EXPECT_EQ(p.ReportTitle, "");
    EXPECT_EQ(p.CompanyLogo, "logo.png"); // kept by a reset

    // The one-off correction goes and the survey details start again, in
    // the same record the windows hold.
    CFurnaceSurveyDetails* details = p.GetFurnaceSurveyDetails();
    // The count is taken first because the default list need not be empty. The reset must return
    // to this number, not to zero.
    const int defaultUserItems = details->GetUserItemCount();
    details->AddUserItem("Customer", "Acme");
    // The options take over the new object, so nothing is deleted here.
    p.SetMeasurementCorrection(new CMeasurementCorrection());
    p.Reset();
    EXPECT_EQ(p.GetMeasurementCorrection(), nullptr);
    // The reset has to refill the existing object. Replacing it would leave every holder of the
    // old pointer with a dangling one.
    EXPECT_EQ(p.GetFurnaceSurveyDetails(), details);
    EXPECT_EQ(details->GetUserItemCount(), defaultUserItems);
}

// Values outside their range are treated in two ways: the graph height and the first page number
// move to the nearest limit, while the PDF font scaler and the printer type keep what was in
// memory.
TEST_F(PrintOptionsFile, LoadChecksValues)
{
    Put("[PRINTING]\nTUSSetPointGraphHeightPercent=5\nPDFFontScaler=12\nPrinterType=3\nFirstPageNumber=0\n");
    CPrintOptions p;
    // These values are in place before the load, so that a refused 12 and a refused 3 can be seen
    // to leave 1.5 and 2 behind.
    p.PDFFontScaler = 1.5;
    p.PrinterType = 2;
    ASSERT_EQ(p.LoadFromIni(&m_ini), 1);
    // The height is held between 14 and 60 percent: 5 becomes 14 here, and 90 becomes 60 below.
    EXPECT_EQ(p.TUSSetPointGraphHeightPercent, 14);
    EXPECT_DOUBLE_EQ(p.PDFFontScaler, 1.5);
    EXPECT_EQ(p.PrinterType, 2);
    EXPECT_EQ(p.FirstPageNumber, 1);

    // The same object is loaded again, so the printer type refused this time, -1, leaves the 2
    // from before.
    Put("[PRINTING]\nTUSSetPointGraphHeightPercent=90\nPrinterType=-1\n");
    ASSERT_EQ(p.LoadFromIni(&m_ini), 1);
    EXPECT_EQ(p.TUSSetPointGraphHeightPercent, 60);
    EXPECT_EQ(p.PrinterType, 2);

    // Missing: the height and the download-time switch go back to their
    // defaults, the template strings are emptied, the rest stays.
    p.TUSSetPointGraphHeightPercent = 40;
    p.ExcludeDownloadTimeFromPrintout = 1;
    p.ReportTemplateFilePath = "a.rpt";
    p.ReportTitle = "kept";
    Put("[PRINTING]\nPrinterType=1\n");
    ASSERT_EQ(p.LoadFromIni(&m_ini), 1);
    EXPECT_EQ(p.TUSSetPointGraphHeightPercent, 25);
    EXPECT_EQ(p.ExcludeDownloadTimeFromPrintout, 0);
    EXPECT_EQ(p.ReportTemplateFilePath, "");
    EXPECT_EQ(p.ReportTitle, "kept");
    EXPECT_EQ(p.PrinterType, 1);

    // Without an ini file both calls return 0, which tells this case from a normal load or save.
    EXPECT_EQ(p.LoadFromIni(nullptr), 0);
    EXPECT_EQ(p.SaveToIni(nullptr), 0);
}

// The stored number is checked against family and surveying together. Type 6, for example, stays 6
// for a furnace with surveying but becomes 0 for a furnace without it.
TEST_F(PrintOptionsFile, StoredReportTypesTheFamilyCannotPrintBecomeStandard)
{
    struct Case
    {
        int family, surveying, stored, expected;
    };
    const Case cases[] = {
        {CPrintOptions::kFamilyOven, 0, 13, 0},   {CPrintOptions::kFamilyReflow, 0, 9, 0},
        {CPrintOptions::kFamilyReflow, 0, 13, 13}, {CPrintOptions::kFamilyOven, 0, 9, 9},
        {CPrintOptions::kFamilyOven, 0, 6, 0},    {CPrintOptions::kFamilyFurnace, 1, 6, 6},
        {CPrintOptions::kFamilyFurnace, 0, 6, 0}, {CPrintOptions::kFamilyFurnace, 0, 4, 0},
        {CPrintOptions::kFamilyFurnace, 1, 4, 4}, {CPrintOptions::kFamilyFood, 0, 8, 8},
        {CPrintOptions::kFamilyOven, 0, 8, 0},    {CPrintOptions::kFamilyOven, 0, 2, 2},
    };
    for (const Case& c : cases)
    {
        Put("[PRINTING]\nReportType=" + std::to_string(c.stored) + "\n");
        // New options for each case keep the report type of one case from showing up in the next.
        CPrintOptions p;
        p.SetProductFamily(c.family, c.surveying);
        ASSERT_EQ(p.LoadFromIni(&m_ini), 1);
        EXPECT_EQ(p.ReportType, c.expected) << c.family << "/" << c.surveying << ": " << c.stored;
    }
}

// Each installation keeps its own report choice: the F0 report chosen in a
// food installation is standard in an oven installation (which cannot print
// it) and comes back when the installation is food again; a file written
// before the industries kept their own choice gives its one choice to all.
TEST_F(PrintOptionsFile, EachIndustryKeepsItsOwnReportChoice)
{
    // Acts out a program start: new options, then the family, then the load. It uses EXPECT
    // because ASSERT returns without a value, which a lambda that returns the options cannot do.
    const auto startedAs = [this](int family) {
        CPrintOptions p;
        p.SetProductFamily(family, 0);
        EXPECT_EQ(p.LoadFromIni(&m_ini), 1);
        return p;
    };
    Put("[PRINTING]\nReportType=8\n");
    EXPECT_EQ(startedAs(CPrintOptions::kFamilyFood).ReportType, 8) << "the older file's choice";
    {
        // This load and save gives the food family an entry of its own. Without it the oven's save
        // below would replace the only 8 in the file.
        CPrintOptions food = startedAs(CPrintOptions::kFamilyFood);
        ASSERT_EQ(food.SaveToIni(&m_ini), 1);
    }
    {
        CPrintOptions oven = startedAs(CPrintOptions::kFamilyOven);
        EXPECT_EQ(oven.ReportType, 0) << "an oven cannot print the F0 report";
        ASSERT_EQ(oven.SaveToIni(&m_ini), 1);
    }
    // The common key now holds the oven's 0, so the 8 read next can only come from the food
    // family's own entry.
    EXPECT_EQ(Value("ReportType"), "0");
    EXPECT_EQ(startedAs(CPrintOptions::kFamilyFood).ReportType, 8) << "the food installation's own choice";
    // The oven's own choice, the bake chart, is the oven's alone.
    {
        CPrintOptions oven = startedAs(CPrintOptions::kFamilyOven);
        oven.SetReportType(CPrintOptions::ReportTypeBakeChart);
        ASSERT_EQ(oven.SaveToIni(&m_ini), 1);
    }
    EXPECT_EQ(startedAs(CPrintOptions::kFamilyFood).ReportType, 8);
    EXPECT_EQ(startedAs(CPrintOptions::kFamilyOven).ReportType, CPrintOptions::ReportTypeBakeChart);
}

TEST_F(PrintOptionsFile, SaveThenLoadRestoresTheSettings)
{
    // Keys the program never writes, and keys of others, survive a save.
    Put("[PRINTING]\nPrinterType=2\nBlackGraphGridLines=1\nHandAdded=x\n");
    CPrintOptions p;
    // Margins are written with one decimal, so 10.04 is stored as "10.0" and comes back as 10.0.
    p.MarginLeft.SetValue(10.04, kLengthMillimeters);
    // Zero is a real margin: it must come back as 0.0 and not be taken for a missing value, which
    // would leave the default 6.35.
    p.MarginBottom.SetValue(0.0, kLengthMillimeters);
    p.ReportTitle = "Line 4, night shift";
    p.SPCReportTitle = "Trend";
    p.UserFooter = "Footer";
    p.SPCUserFooter = "SPC footer";
    p.FirstPageNumber = 3;
    p.SetReportType(CPrintOptions::ReportTypeViewData);
    p.SPCReportType = 14;
    p.SortBy = 0;
    p.ItemsToInclude = 0x2000001;
    p.SPCItemsToInclude = 0x1000;
    p.ViewDataEveryN = 5;
    p.ViewDataHideBlankLines = 1;
    p.ReportFontName = "Sans";
    p.ReportFontScaler = 1.255;
    p.PDFReportFontName = "Serif";
    p.PDFFontScaler = 0.7;
    p.UseBlackForColours = 0;
    p.PrintProbeMemos = 0;
    p.CompanyLogo = "/srv/logo.png";
    p.ShowProcessNotesInPrintOut = 0;
    p.ShowOvenNotesInPrintOut = 0;
    p.ShowRecipeNotesInPrintOut = 0;
    p.ShowProductNotesInPrintOut = 0;
    p.PDFPageSize = 1;
    p.PDFAction = 2;
    p.ShowFullPathInPrintout = 1;
    p.ReportTemplateFilePath = "/srv/t.rpt";
    p.SetReportTemplatePassword("secret", "secret");
    p.ExcludeDownloadTimeFromPrintout = 1;
    p.TUSSetPointGraphHeightPercent = 33;
    // The two marks differ, so marks stored or read at the wrong position are noticed.
    p.ResultsSetOptions.resize(2);
    p.ResultsSetOptions[0].m_on = 0;
    p.ResultsSetOptions[1].m_on = 1;
    p.PrinterType = 1;          // never written
    p.BlackGraphGridLines = 0;  // never written

    ASSERT_EQ(p.SaveToIni(&m_ini), 1);
    EXPECT_EQ(Value("PrinterType"), "2");
    EXPECT_EQ(Value("BlackGraphGridLines"), "1");
    EXPECT_EQ(Value("HandAdded"), "x");
    EXPECT_EQ(Value("MarginLeft"), "10.0");
    // The double nearest to 1.255 lies just below it, so two decimals give 1.25 and not 1.26.
    EXPECT_EQ(Value("ReportFontScaler"), "1.25"); // "%.2f" of 1.255
    EXPECT_EQ(Value("ResultsSetOptionOn1"), "1");
    // The stored password must look like a hash, with a "$" in it, and must not contain the word
    // that was typed.
    EXPECT_NE(Value("ReportTemplatePass").find("$"), std::string::npos);
    EXPECT_EQ(Value("ReportTemplatePass").find("secret"), std::string::npos);

    CPrintOptions q;
    // The key of a mark carries a position, as in ResultsSetOptionOn1, so q gets its two entries
    // before the marks are read into them.
    q.ResultsSetOptions.resize(2);
    ASSERT_EQ(q.LoadFromIni(&m_ini), 1);
    q.LoadResultsSetChoices(&m_ini);
    EXPECT_DOUBLE_EQ(q.MarginLeft.GetMillimeters(), 10.0);
    EXPECT_DOUBLE_EQ(q.MarginBottom.GetMillimeters(), 0.0);
    EXPECT_DOUBLE_EQ(q.MarginTop.GetMillimeters(), 6.3); // 6.35 written with one decimal
    EXPECT_EQ(q.ReportTitle, p.ReportTitle);
    EXPECT_EQ(q.SPCReportTitle, p.SPCReportTitle);
    EXPECT_EQ(q.UserFooter, p.UserFooter);
    EXPECT_EQ(q.SPCUserFooter, p.SPCUserFooter);
    EXPECT_EQ(q.FirstPageNumber, 3);
    EXPECT_EQ(q.ReportType, 2);
    EXPECT_EQ(q.JobReportType, 2);
    EXPECT_EQ(q.SPCReportType, 14);
    EXPECT_EQ(q.SortBy, 0);
    EXPECT_EQ(q.ItemsToInclude, 0x2000001u);
    EXPECT_EQ(q.SPCItemsToInclude, 0x1000u);
    EXPECT_EQ(q.ViewDataEveryN, 5);
    EXPECT_EQ(q.ViewDataHideBlankLines, 1);
    EXPECT_EQ(q.ReportFontName, "Sans");
    EXPECT_DOUBLE_EQ(q.ReportFontScaler, 1.25);
    EXPECT_EQ(q.PDFReportFontName, "Serif");
    EXPECT_DOUBLE_EQ(q.PDFFontScaler, 0.7);
    EXPECT_EQ(q.UseBlackForColours, 0);
    // The 2 and the 1 below come from the text given to Put. The values p held when it saved, 1
    // and 0, never reached the file.
    EXPECT_EQ(q.PrinterType, 2);
    EXPECT_EQ(q.BlackGraphGridLines, 1);
    EXPECT_EQ(q.PrintProbeMemos, 0);
    EXPECT_EQ(q.CompanyLogo, p.CompanyLogo);
    EXPECT_EQ(q.ShowProcessNotesInPrintOut, 0);
    EXPECT_EQ(q.ShowOvenNotesInPrintOut, 0);
    EXPECT_EQ(q.ShowRecipeNotesInPrintOut, 0);
    EXPECT_EQ(q.ShowProductNotesInPrintOut, 0);
    EXPECT_EQ(q.PDFPageSize, 1);
    // p was given only PDFPageSize and PDFAction, yet after loading the job fields must hold the
    // same values.
    EXPECT_EQ(q.JobPDFPageSize, 1);
    EXPECT_EQ(q.PDFAction, 2);
    EXPECT_EQ(q.JobPDFAction, 2);
    EXPECT_EQ(q.ShowFullPathInPrintout, 1);
    EXPECT_EQ(q.ReportTemplateFilePath, p.ReportTemplateFilePath);
    // A password that is already a hash has to be read as it stands. Hashing it again would make
    // "secret" fail the check below.
    EXPECT_EQ(q.ReportTemplatePass, p.ReportTemplatePass);
    EXPECT_TRUE(q.CheckReportTemplatePassword("secret"));
    EXPECT_FALSE(q.CheckReportTemplatePassword("Secret"));
    EXPECT_EQ(q.ExcludeDownloadTimeFromPrintout, 1);
    EXPECT_EQ(q.TUSSetPointGraphHeightPercent, 33);
    EXPECT_EQ(q.ResultsSetOptions[0].m_on, 0);
    EXPECT_EQ(q.ResultsSetOptions[1].m_on, 1);
}

// A password may be typed into the file by hand. Loading turns it into a hash, and the next save
// must write that hash over the typed word.
TEST_F(PrintOptionsFile, PasswordsAsTypedAreHashedWhenRead)
{
    Put("[PRINTING]\nReportTemplatePass=letmein\nReportTemplateConf=letmein\n");
    CPrintOptions p;
    ASSERT_EQ(p.LoadFromIni(&m_ini), 1);
    EXPECT_TRUE(p.HasReportTemplatePassword());
    EXPECT_TRUE(CEncryption::IsPasswordHash(p.ReportTemplatePass));
    EXPECT_TRUE(p.CheckReportTemplatePassword("letmein"));
    ASSERT_EQ(p.SaveToIni(&m_ini), 1);
    EXPECT_EQ(Value("ReportTemplatePass").find("letmein"), std::string::npos);
}

TEST_F(PrintOptionsFile, NothingIsSavedWhileOperatorModeChoicesAreInUse)
{
    Put("[PRINTING]\nReportTitle=old\n");
    CPrintOptions p;
    p.ReportTitle = "new";
    p.OperatorModeResultsSets = 1;
    // The save returns 1 although it writes nothing, so the result alone does not show that the
    // file changed.
    EXPECT_EQ(p.SaveToIni(&m_ini), 1);
    EXPECT_EQ(Value("ReportTitle"), "old");
    // Loading the choices clears the flag, which lets later saves write again. The surveying check
    // below depends on this: with the flag still set, its save would be skipped.
    p.LoadResultsSetChoices(&m_ini);
    EXPECT_EQ(p.OperatorModeResultsSets, 0);

    // The surveying variant leaves the stored report type alone.
    Put("[PRINTING]\nReportType=1\n");
    p.SetProductFamily(CPrintOptions::kFamilyFurnace, 1);
    p.SetReportType(6);
    ASSERT_EQ(p.SaveToIni(&m_ini), 1);
    // Type 6 was in use when saving, but the 1 already in the file stays.
    EXPECT_EQ(Value("ReportType"), "1");
}

}  // namespace print_options_test

namespace print_options_results_sets_test {

TEST(ResultsSetOptions, RebuildKeepsOrStartsOn)
{
    // The caller owns each set. The list passed to the rebuild holds plain pointers, so a, b and c
    // must live as long as it is used.
    auto set = [](int kind, int category) {
        auto* s = new CResultsSet;
        s->SetKind(kind);
        s->SetCategory(category);
        return std::unique_ptr<CResultsSet>(s);
    };
    auto a = set(0, 1), b = set(1, 2), c = set(1, 3);
    std::vector<const CResultsSet*> sets{a.get(), b.get()};
    std::vector<CResultsSetOption> options;
    RebuildResultsSetOptions(&sets, &options, false);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].m_analysisType, 99) << "a set without analyses";
    EXPECT_EQ(options[0].m_on, 1);
    // Type 0 is given although the entry need not have it: for kind 1 the look-up goes by kind and
    // category alone.
    SetResultsSetOptionOn(&options, 1, 2, 0, 0);
    // c takes the place of a, and b stays. With true as the last argument b keeps its 0, while c,
    // which had no entry, starts at 1.
    sets = {c.get(), b.get()};
    RebuildResultsSetOptions(&sets, &options, true);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].m_on, 1) << "a new set starts chosen";
    EXPECT_EQ(options[1].m_on, 0) << "kept";
    // With false the earlier choices are dropped, so the 0 of b goes back to 1.
    RebuildResultsSetOptions(&sets, &options, false);
    EXPECT_EQ(options[1].m_on, 1);
    std::vector<const CResultsSet*> none;
    RebuildResultsSetOptions(&none, &options, false);
    EXPECT_TRUE(options.empty());
    EXPECT_EQ(IsResultsSetOptionOn(&options, 1, 2, 0), 1) << "with no options every set counts as chosen";
    // A null list has to be accepted; the test only needs the call to return.
    RebuildResultsSetOptions(nullptr, &options, false);
}

}  // namespace print_options_results_sets_test
