// The stored choices of a live uniformity survey: defaults, the per-logger
// offsets with gaps, copying, and a save that fails keeping the old file.
#include "kalvix/workflows/uniformity_survey_data.h"

#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <system_error>

namespace uniformity_survey_data_test {
namespace {

namespace fs = std::filesystem;

// Makes a save fail while the records are being written: its Serialize throws an archive exception
// as soon as it is called.
class CUnwritableOffsets : public CMeasurementCorrection
{
public:
    void Serialize(CArchive& /*ar*/) override { AfxThrowArchiveException(CArchiveException::genericException); }
};

// Gives each test its own empty folder to act as the program folder, so files written by one test
// cannot be loaded by another.
class UniformitySurveyDataFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process number and the test name keep test programs that run at the same time apart.
        // Process numbers are reused, so a folder left by an earlier run is removed before this
        // one is created.
        m_dir = fs::temp_directory_path() /
                ("kalvix-tus-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    CString Folder() const { return CString(m_dir.string().c_str()); }

    // Returns a raw pointer from new. The tests put it into m_loggerOffsets and never delete it
    // themselves; the path serves as a mark to recognise the object after loading or copying.
    static CMeasurementCorrection* Offsets(const char* path)
    {
        auto* offsets = new CMeasurementCorrection;
        offsets->SetFilePath(path);
        return offsets;
    }

    fs::path m_dir;
};

TEST_F(UniformitySurveyDataFile, PathLiesInTheProgramFolderAndNoFolderMeansNoFile)
{
    CUniformitySurveyData data(Folder());
    EXPECT_EQ(std::string(data.GetFilePath().GetString()), (m_dir / "TusParameters.tus").string());

    // Without a folder the path is empty. Save then reports success though it writes nothing, so
    // its result alone does not prove that a file exists; Load reports failure.
    CUniformitySurveyData nowhere;
    EXPECT_TRUE(nowhere.GetFilePath().IsEmpty());
    EXPECT_TRUE(nowhere.Save());
    EXPECT_FALSE(nowhere.FileExists());
    EXPECT_FALSE(nowhere.Load());
}

TEST_F(UniformitySurveyDataFile, FreshObjectRoundTripsItsDefaults)
{
    CUniformitySurveyData written(Folder());
    ASSERT_TRUE(written.Save());
    ASSERT_TRUE(written.FileExists());

    CUniformitySurveyData read(Folder());
    // Make every member differ from its default first.
    read.m_nAlertOption1 = read.m_nAlertOption2 = read.m_nAlertOption3 = read.m_nAlertOption4 = 0;
    read.m_nRunCorrection = read.m_nContinuousProbeNumbering = 0;
    read.m_nMultipleLoggers = 1;
    read.m_nSurveySource = 2;
    read.m_nTelemetryMode = 2;
    read.m_nCalibrationMode = 1;
    read.m_loggerSerials = {"X"};
    read.m_loggerProbeCounts = {3};
    read.m_loggerOffsets = {Offsets("old")};
    read.m_loggerOffsetsChoices = {1};
    ASSERT_TRUE(read.Load());

    // The two arrays are matched by position, so a setting added to one needs its place in the
    // other and a new loop bound. The number in the message counts from 1.
    const int expected[] = {1, 1, 1, 1, 1, 1, 0, 0, 1, 0};
    const int got[] = {read.m_nAlertOption1, read.m_nAlertOption2, read.m_nAlertOption3,
                       read.m_nAlertOption4, read.m_nRunCorrection, read.m_nContinuousProbeNumbering,
                       read.m_nMultipleLoggers, read.m_nSurveySource, read.m_nTelemetryMode,
                       read.m_nCalibrationMode};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(got[i], expected[i]) << "setting " << i + 1;
    // Loading replaces the lists and does not append to them: the logger, the probe count and the
    // offsets put in above must all be gone.
    EXPECT_TRUE(read.m_loggerSerials.empty());
    EXPECT_TRUE(read.m_loggerProbeCounts.empty());
    EXPECT_TRUE(read.m_loggerOffsets.empty());
    EXPECT_TRUE(read.m_loggerOffsetsChoices.empty());
    EXPECT_EQ(read.m_probeCalibration.GetCorrectionProbesCount(), 0);
}

TEST_F(UniformitySurveyDataFile, OffsetsWithAGapKeepTheGapAndStoreOnlyTheEntriesThatExist)
{
    CUniformitySurveyData written(Folder());
    written.m_nMultipleLoggers = 1;
    written.m_nTelemetryMode = 2;
    // The four lists run in parallel, one entry for each logger. The second logger has no offsets,
    // shown by a null pointer and a choice of 0, and its place must be kept so that later entries
    // still belong to their loggers.
    written.m_loggerSerials = {"A100", "B200", "C300"};
    written.m_loggerProbeCounts = {6, 4, 2};
    written.m_loggerOffsets = {Offsets("first.mcf"), nullptr, Offsets("third.mcf")};
    written.m_loggerOffsetsChoices = {1, 0, 1};
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(750.0, kUnitCelsius));
    // Clears the set points a fresh object may hold, so that the count of one after loading can
    // only come from the point added here.
    written.m_surveyParameters.ClearSetPoints();
    written.m_surveyParameters.AddSetPoint(point);
    ASSERT_TRUE(written.Save());

    {
        // Looks into the file itself, because a round trip alone would not show how the gap is
        // stored. The block closes both storages before Load opens the same file; survey is
        // declared after root and so is closed first.
        CStructuredStorage root(written.GetFilePath().GetString(), CStructuredStorage::modeRead);
        CStructuredStorage survey(CUniformitySurveyData::kStorageName, &root);
        auto elements = survey.ListElements();
        ASSERT_NE(elements, nullptr);
        std::vector<std::string> names;
        for (int i = 0; i < elements->GetSize(); ++i)
            names.emplace_back(elements->GetAt(i).GetString());
        // ListElements puts "f," before the name of a stream, so the prefix has to be part of the
        // comparison.
        auto has = [&names](const char* name) {
            return std::find(names.begin(), names.end(), std::string("f,") + name) != names.end();
        };
        EXPECT_TRUE(has("ClassData"));
        EXPECT_TRUE(has("SurveyParameters"));
        EXPECT_TRUE(has("ProbeCalibrationOffsets"));
        EXPECT_TRUE(has("LoggerOffsets0"));
        EXPECT_FALSE(has("LoggerOffsets1")) << "a logger without offsets has no stream";
        EXPECT_TRUE(has("LoggerOffsets2"));
    }

    CUniformitySurveyData read(Folder());
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.m_nMultipleLoggers, 1);
    EXPECT_EQ(read.m_nTelemetryMode, 2);
    ASSERT_EQ(read.m_loggerSerials.size(), 3u);
    EXPECT_EQ(std::string(read.m_loggerSerials[1].GetString()), "B200");
    EXPECT_EQ(read.m_loggerProbeCounts, (std::vector<int>{6, 4, 2}));
    ASSERT_EQ(read.m_loggerOffsets.size(), 3u);
    ASSERT_NE(read.m_loggerOffsets[0], nullptr);
    // No stream was stored for this logger, yet its entry returns as null in the second place.
    // Closing the gap would give the third logger's offsets to the second.
    EXPECT_EQ(read.m_loggerOffsets[1], nullptr);
    ASSERT_NE(read.m_loggerOffsets[2], nullptr);
    EXPECT_EQ(std::string(read.m_loggerOffsets[2]->GetFilePath().GetString()), "third.mcf");
    EXPECT_EQ(read.m_loggerOffsetsChoices, (std::vector<int>{1, 0, 1}));
    ASSERT_EQ(read.m_surveyParameters.GetSetPointCount(), 1);
    EXPECT_DOUBLE_EQ(read.m_surveyParameters.GetSetPoint(0)->GetSetPointTemperature().GetCelsius(), 750.0);
}

TEST_F(UniformitySurveyDataFile, SavingAgainReplacesTheFileAndAFailedSaveKeepsTheOldOne)
{
    CUniformitySurveyData data(Folder());
    data.m_loggerSerials = {"FIRST"};
    ASSERT_TRUE(data.Save());
    data.m_loggerSerials = {"SECOND", "THIRD"};
    ASSERT_TRUE(data.Save());
    {
        // A second object reads the file, so the check sees what was stored and not what data
        // still holds in memory.
        CUniformitySurveyData read(Folder());
        ASSERT_TRUE(read.Load());
        EXPECT_EQ(read.m_loggerSerials.size(), 2u);
    }

    // Offsets whose record cannot be written make the whole write fail.
    data.m_loggerSerials = {"LOST"};
    data.m_loggerOffsets = {new CUnwritableOffsets};
    EXPECT_FALSE(data.Save()) << "a failed write is reported";
    // The failed save had one serial, LOST, in memory. Finding SECOND and THIRD shows that the
    // earlier file was neither emptied nor partly overwritten.
    CUniformitySurveyData read(Folder());
    ASSERT_TRUE(read.Load()) << "the resume point that was there survives";
    ASSERT_EQ(read.m_loggerSerials.size(), 2u);
    EXPECT_EQ(std::string(read.m_loggerSerials[0].GetString()), "SECOND");
}

TEST_F(UniformitySurveyDataFile, DamagedFileIsRefusedAndDeletingRemovesIt)
{
    CUniformitySurveyData data(Folder());
    {
        // The block ends the stream's life, so the text is written out and the file closed before
        // Load reads it.
        std::ofstream garbage(data.GetFilePath().GetString(), std::ios::binary);
        garbage << "not a store at all";
    }
    EXPECT_TRUE(data.FileExists());
    // A file that exists but is no valid storage makes Load return false and not throw. The file
    // is left in place until DeleteFile is called.
    EXPECT_FALSE(data.Load());
    EXPECT_TRUE(data.DeleteFile());
    EXPECT_FALSE(data.FileExists());
    EXPECT_TRUE(data.DeleteFile()) << "nothing to delete is no failure";
}

TEST(UniformitySurveyDataCopy, CopyIsDeepAndAnEmptyCalibrationEmptiesTheTarget)
{
    CUniformitySurveyData source;
    // The path is only text here, as nothing in this test saves or loads. It is part of what an
    // assignment copies, so the target then names the same file as the source.
    source.SetFilePath("/somewhere/TusParameters.tus");
    source.m_nCalibrationMode = 1;
    auto* kept = new CMeasurementCorrection;
    kept->SetFilePath("kept");
    source.m_loggerOffsets = {kept, nullptr};

    CUniformitySurveyData target;
    CMeasurementCorrectionProbes group;
    // Gives the target a correction group that the source lacks. An assignment that only added the
    // source's groups would leave this one behind.
    target.m_probeCalibration.AddCorrectionProbes(&group);
    auto* old = new CMeasurementCorrection;
    // The target starts with one offsets entry and must end with the source's two, including the
    // null one: the old list is replaced, not merged.
    target.m_loggerOffsets = {old};
    target = source;

    EXPECT_EQ(target.m_probeCalibration.GetCorrectionProbesCount(), 0);
    EXPECT_EQ(target.m_nCalibrationMode, 1);
    EXPECT_EQ(std::string(target.GetFilePath().GetString()), "/somewhere/TusParameters.tus");
    ASSERT_EQ(target.m_loggerOffsets.size(), 2u);
    ASSERT_NE(target.m_loggerOffsets[0], nullptr);
    EXPECT_NE(target.m_loggerOffsets[0], kept) << "a copy, not the same object";
    EXPECT_EQ(std::string(target.m_loggerOffsets[0]->GetFilePath().GetString()), "kept");
    EXPECT_EQ(target.m_loggerOffsets[1], nullptr);
}

} // namespace
} // namespace uniformity_survey_data_test
