// Run files and parameter documents loaded and saved by name.
#include "kalvix/model/documents/document_files.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace document_files_runs_test {

using namespace model_a;

namespace {

class RunDocuments : public ::testing::Test
{
protected:
    RunDocuments()
        : m_texts({{24305, "Could not read the file."},
                   {24310, "%1 holds no run."},
                   {24345, "%1 was not found."},
                   {24446, ".tcf"},
                   {24461, ".bcp"},
                   {24468, ".lcf"},
                   {24381, ".fsp"}})
    {
        SetDocumentMessageHandler([this](const CString& text, unsigned) { m_messages.push_back(text.GetString()); });
    }
    ~RunDocuments() override { SetDocumentMessageHandler(nullptr); }

    // A run file holding the run at its usual place.
    void WriteRun(CVekfile& run, const std::string& path)
    {
        CVekStore store(path.c_str());
        ASSERT_NE(store.Create(), 0);
        ASSERT_NE(store.GetRootStorage()->CreatePath("Vekfiles"), 0);
        ASSERT_NE(store.WriteObject(&run, nullptr, "Vekfiles\\Vekfile0"), 0);
        ASSERT_NE(store.Close(), 0);
    }

    CScopedStringTable m_texts;
    std::vector<std::string> m_messages;
    ScratchDir m_dir;
};

// The plain bytes of every stream of a run file's probe list, by name.
std::map<std::string, std::vector<BYTE>> ProbeStreams(const std::string& path)
{
    std::map<std::string, std::vector<BYTE>> streams;
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    CStructuredStorage probes("Vekfiles\\Vekfile0\\ProbeResults", &root);
    std::unique_ptr<CXStringArray> names(probes.ListElements());
    if (!names)
        return streams;
    for (int i = 0; i < names->GetSize(); ++i) {
        const std::string name = static_cast<const char*>(names->GetAt(i)) + 2;   // after "f,"
        CMemFile plain;
        EXPECT_EQ(probes.ReadStreamToFile(name.c_str(), &plain), 1) << name;
        const auto size = static_cast<std::size_t>(plain.GetLength());
        std::vector<BYTE> bytes(size);
        plain.SeekToBegin();
        if (size)
            plain.Read(bytes.data(), static_cast<UINT>(size));
        streams[name] = std::move(bytes);
    }
    return streams;
}

std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(RunDocuments, MissingRunFileLeavesItsMessageOnlyWhenAsked)
{
    const std::string path = m_dir.File("missing.vek");
    CVekfile run(0);
    CString error("before");
    EXPECT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 0), 0);
    EXPECT_EQ(error, CString("before"));
    EXPECT_TRUE(m_messages.empty());

    EXPECT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 1), 0);
    const std::string expected = path + " was not found.";
    EXPECT_EQ(std::string(error.GetString()), expected);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], expected);
    EXPECT_EQ(LoadVekfile(nullptr, CString(path.c_str()), error, 1), 0);
}

TEST_F(RunDocuments, RunFileLoadsWithItsPathAsFileNameAndOtherFilesAreRefused)
{
    const std::string path = m_dir.File("run.vek");
    CVekfile written(0);
    auto* probe = new CProbeResult(1);
    const double values[] = {20.0, 30.0, 40.0};
    probe->SetData(values, 3, CMilliseconds(1000), 0);
    written.AddProbeResult(probe);
    written.SetFilename(CString("stored.vek"));
    WriteRun(written, path);
    EXPECT_EQ(IsVekfile(CString(path.c_str()), 0), 1);

    CVekfile run(0);
    CString error;
    ASSERT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 1), 1);
    EXPECT_EQ(run.GetFilename(), CString(path.c_str()));
    ASSERT_EQ(run.GetProbeCount(), 1);
    EXPECT_DOUBLE_EQ(run.GetProbeResult(0)->GetValue(2), 40.0);
    EXPECT_TRUE(error.IsEmpty());

    // A run that keeps its file name keeps the one stored with it.
    CVekfile keeps(0);
    keeps.SetKeepFilenameOnLoad(1);
    ASSERT_EQ(LoadVekfile(&keeps, CString(path.c_str()), error, 1), 1);
    EXPECT_EQ(keeps.GetFilename(), CString("stored.vek"));

    // A file of another kind: refused, with its message only when asked.
    const std::string other = m_dir.File("params.bcp");
    CBakeChartAnalysisParameters parameters;
    ASSERT_EQ(SaveBakeChartAnalysisParameters(&parameters, CString(other.c_str())), 1);
    m_messages.clear();
    EXPECT_EQ(LoadVekfile(&run, CString(other.c_str()), error, 0), 0);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(LoadVekfile(&run, CString(other.c_str()), error, 1), 0);
    EXPECT_EQ(std::string(error.GetString()), other + " holds no run.");
    EXPECT_EQ(IsVekfile(CString(other.c_str()), 0), 0);
}

// Loading a run lets go of each probe stream's bytes once its values are
// read; saving the run again writes every probe whole, whether to the file it
// came from, to another file, or from a file that is read-only.
TEST_F(RunDocuments, LoadedRunSavesEveryProbeWhole)
{
    const std::string path = m_dir.File("survey.vek");
    {
        CVekfile written(0);
        std::vector<double> noisy(6000), steady(6000, 180.0);
        for (std::size_t i = 0; i < noisy.size(); ++i)
            noisy[i] = 25.0 + 0.03 * static_cast<double>(i) + 0.2 * std::sin(static_cast<double>(i * i));
        auto* first = new CProbeResult(1);
        first->SetData(noisy.data(), static_cast<int>(noisy.size()), CMilliseconds(1000), 0);
        auto* second = new CProbeResult(2);   // stored deflated
        second->SetData(steady.data(), static_cast<int>(steady.size()), CMilliseconds(500), 0);
        written.AddProbeResult(first);
        written.AddProbeResult(second);
        WriteRun(written, path);
    }
    const auto original = ProbeStreams(path);
    ASSERT_EQ(original.size(), 2u);

    struct Case
    {
        const char* what;
        bool readOnly;
        const char* target;   // null: the file it came from
    } cases[] = {
        {"save", false, nullptr},
        {"save as another file", false, "copy.vek"},
        {"save as the same file", false, "survey.vek"},
        {"save as from a read-only file", true, "from_read_only.vek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::permissions(path,
                                     c.readOnly ? std::filesystem::perms::owner_read
                                                : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const auto fileBefore = FileBytes(path);
        CVekfile run(0);
        CString error;
        ASSERT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 1), 1);
        ASSERT_EQ(run.GetProbeCount(), 2);
        const std::string target = c.target ? m_dir.File(c.target) : path;
        ASSERT_EQ(SaveStoredObject(&run, CString(target.c_str()), CString(".vek"), CString("Vekfiles\\Vekfile0")), 1)
            << (m_messages.empty() ? "" : m_messages.back());
        EXPECT_EQ(ProbeStreams(target), original);
        // The run read back holds every value.
        CVekfile back(0);
        ASSERT_EQ(LoadVekfile(&back, CString(target.c_str()), error, 1), 1);
        ASSERT_EQ(back.GetProbeCount(), 2);
        EXPECT_EQ(back.GetProbeResult(0)->GetMeasurements()->GetCount(), 6000);
        EXPECT_DOUBLE_EQ(back.GetProbeResult(1)->GetValue(5999), 180.0);
        if (c.readOnly) {
            EXPECT_EQ(FileBytes(path), fileBefore);
        }
    }
}

TEST_F(RunDocuments, SavedParameterFilesTakeTheirExtensionAndKeepTheWrittenPath)
{
    const std::string base = m_dir.File("cure");
    CBakeChartAnalysisParameters parameters;
    ASSERT_EQ(SaveBakeChartAnalysisParameters(&parameters, CString(base.c_str())), 1);
    EXPECT_TRUE(std::filesystem::exists(base + ".bcp"));
    EXPECT_EQ(std::string(parameters.GetFilePath().GetString()), base + ".bcp");
    CBakeChartAnalysisParameters back;
    ASSERT_EQ(LoadBakeChartAnalysisParameters(&back, CString((base + ".bcp").c_str()), 1, 0), 1)
        << (m_messages.empty() ? "" : m_messages.back());
    EXPECT_EQ(std::string(back.GetFilePath().GetString()), base + ".bcp");

    // Both correction-file kinds hold the same record; either load reads both.
    CMeasurementCorrection correction;
    ASSERT_EQ(SaveMeasurementCorrection(&correction, CString((base + ".xyz").c_str())), 1);
    ASSERT_EQ(SaveLoggerCorrectionFactors(&correction, CString(base.c_str())), 1);
    for (const char* extension : {".tcf", ".lcf"}) {
        CMeasurementCorrection loaded;
        const std::string path = base + extension;
        ASSERT_EQ(LoadMeasurementCorrectionFile(&loaded, CString(path.c_str()), 1), 1)
            << extension << (m_messages.empty() ? "" : m_messages.back());
        EXPECT_EQ(std::string(loaded.GetFilePath().GetString()), path);
    }

    // A correction made in memory has no file: saving it writes nothing
    // (not ".tcf" in the working folder).
    const std::filesystem::path stray = std::filesystem::current_path() / ".tcf";
    const bool strayBefore = std::filesystem::exists(stray);
    EXPECT_EQ(SaveMeasurementCorrection(&correction, CString()), 0);
    EXPECT_EQ(std::filesystem::exists(stray), strayBefore);
}

TEST_F(RunDocuments, SurveyTemplateKeepsTheCallersSetPointsUnlessAsked)
{
    const std::string path = m_dir.File("survey.tpl");
    CFurnaceSurveyAnalysisParameters written;
    written.AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
    written.AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
    ASSERT_EQ(SaveFurnaceSurveyTemplate(&written, CString(path.c_str()), 1), 1);
    EXPECT_EQ(written.GetSetPointCount(), 2);

    CFurnaceSurveyAnalysisParameters caller;
    caller.AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
    ASSERT_EQ(LoadFurnaceSurveyTemplate(&caller, CString(path.c_str()), 0), 1);
    EXPECT_EQ(caller.GetSetPointCount(), 1);
    ASSERT_EQ(LoadFurnaceSurveyTemplate(&caller, CString(path.c_str()), 1), 1);
    EXPECT_EQ(caller.GetSetPointCount(), 2);

    // Saved without set points, a template brings none.
    ASSERT_EQ(SaveFurnaceSurveyTemplate(&written, CString(path.c_str()), 0), 1);
    EXPECT_EQ(written.GetSetPointCount(), 2);
    CFurnaceSurveyAnalysisParameters empty;
    ASSERT_EQ(LoadFurnaceSurveyTemplate(&empty, CString(path.c_str()), 1), 1);
    EXPECT_EQ(empty.GetSetPointCount(), 0);

    // The parameters file of their own: the class check finds the record's
    // own class after the fields of its base record.
    const std::string file = m_dir.File("survey");
    ASSERT_EQ(SaveFurnaceSurveyAnalysisParameters(&written, CString(file.c_str())), 1);
    CFurnaceSurveyAnalysisParameters loaded;
    ASSERT_EQ(LoadFurnaceSurveyAnalysisParameters(&loaded, CString((file + ".fsp").c_str())), 1);
    EXPECT_EQ(loaded.GetSetPointCount(), 2);
    CBakeChartAnalysisParameters other;
    m_messages.clear();
    EXPECT_EQ(LoadBakeChartAnalysisParameters(&other, CString((file + ".fsp").c_str()), 0, 0), 0);
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace document_files_runs_test
