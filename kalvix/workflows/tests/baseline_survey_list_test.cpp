// The baseline surveys offered to the operator: survey runs under the
// run-file folder, read without their readings, and their byte-order sort.
#include "kalvix/workflows/baseline_survey_list.h"

#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace baseline_survey_list_test {
namespace {

// Gives a test its own temporary folder with two nested subfolders. The framework builds a new
// fixture for each test, so files from one test are not seen by the next, and the destructor
// removes the whole tree.
class BaselineSurveyFolder : public ::testing::Test
{
protected:
    BaselineSurveyFolder()
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/survey_list_XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder + "/line 1/older");
    }
    ~BaselineSurveyFolder() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& relative, int runType, const char* maker)
    {
        std::unique_ptr<CVekfile> run = MakeSampleRun(2, 20, [](int, int sample) { return 20.0 + sample; }, true);
        run->SetRunType(runType);
        run->GetProcessFile()->GetOven()->SetManufacturer(maker);
        // A failed ASSERT returns from Write only; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(WriteSampleRun(run.get(), (folder + "/" + relative).c_str()));
    }
    std::vector<std::string> Column(const std::vector<SBaselineSurveyItem>& items, bool titles) const
    {
        std::vector<std::string> texts;
        for (const SBaselineSurveyItem& item : items)
            texts.push_back((titles ? item.title : item.oven).GetString());
        return texts;
    }

    std::string folder;
};

TEST_F(BaselineSurveyFolder, OnlySurveyRunsAreListedSortedByTitleInByteOrder)
{
    Write("abc.vek", 4, "Maker B");
    Write("line 1/ABC.vek", 6, "Maker A");
    Write("line 1/older/Zeta.vek", 4, "maker c");
    Write("line 1/alpha.vek", 4, "Maker D");
    Write("plain.vek", 0, "Maker E");
    // This file has the run extension but no run content, and must be passed over without a
    // message. The temporary stream closes at the end of the statement, so the text is written out
    // before the scan.
    std::ofstream(folder + "/notes.vek") << "not a run file";
    // Another kind of document beside the runs is passed over in silence.
    COven oven;
    ASSERT_EQ(SaveOven(&oven, CString((folder + "/line 1/Line.ovn").c_str())), 1);
    std::vector<std::string> messages;
    SetDocumentMessageHandler([&messages](const CString& text, unsigned) { messages.emplace_back(text.GetString()); });
    std::vector<SBaselineSurveyItem> items = ScanBaselineSurveys(CString(folder.c_str()), 12, "none");
    // The handler holds a reference to the local messages, so it is removed before that vector
    // goes out of scope.
    SetDocumentMessageHandler(nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{});
    // Run types 4 and 6 are listed, type 0 is not. Capitals have lower byte values than small
    // letters, so Zeta comes before abc.
    EXPECT_EQ(Column(items, true), (std::vector<std::string>{"ABC", "Zeta", "abc", "alpha"}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(std::string(items[1].path.GetString()), folder + "/line 1/older/Zeta.vek");
    EXPECT_EQ(std::string(items[1].oven.GetString()), "maker c");

    // The first click on the title column sorts descending; the oven column
    // sorts by maker.
    ASSERT_TRUE(SortBaselineSurveys(items, 12, BaselineSurveyTitleColumn(12), true));
    EXPECT_EQ(Column(items, true), (std::vector<std::string>{"alpha", "abc", "Zeta", "ABC"}));
    ASSERT_TRUE(SortBaselineSurveys(items, 12, 0, false));
    EXPECT_EQ(Column(items, false), (std::vector<std::string>{"Maker A", "Maker B", "Maker D", "maker c"}));
    // Columns count from 0, so 2 is the first index past the end and the sort is refused.
    EXPECT_FALSE(SortBaselineSurveys(items, 12, 2, false)) << "the survey wizard's list has two columns";
}

TEST_F(BaselineSurveyFolder, AnEmptyOrMissingFolderListsNothing)
{
    EXPECT_TRUE(ScanBaselineSurveys(CString(folder.c_str()), 12, "none").empty());
    EXPECT_TRUE(ScanBaselineSurveys(CString((folder + "/missing").c_str()), 9, "none").empty());
    EXPECT_TRUE(ScanBaselineSurveys(CString(), 12, "none").empty());
}

TEST(BaselineSurveyTexts, CompareByteByByte)
{
    EXPECT_LT(CompareSurveyTexts("ABC", "abc"), 0);
    EXPECT_LT(CompareSurveyTexts("Zeta", "alpha"), 0);
    EXPECT_GT(CompareSurveyTexts("ab", "a"), 0);
    EXPECT_EQ(CompareSurveyTexts("same", "same"), 0);
    EXPECT_LT(CompareSurveyTexts("caf", "caf\xe9"), 0);
    // As unsigned bytes 0xe9 is 233 and z is 122; as a signed value 0xe9 would be -23 and sort
    // first.
    EXPECT_GT(CompareSurveyTexts("\xe9", "z"), 0) << "bytes compare unsigned";
}

} // namespace
} // namespace baseline_survey_list_test
