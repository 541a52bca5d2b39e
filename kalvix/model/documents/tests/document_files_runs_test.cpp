// Run files and parameter documents loaded and saved by name.
#include "kalvix/model/documents/document_files.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/stored_class.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/compound_tree.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <fstream>
#include <iterator>
#include <map>

namespace document_files_runs_test {

using namespace model_a;

namespace {

// Base for the tests that load and save by file name. It supplies the texts the document functions
// look up by number and collects the messages they would show, so a test can check both the
// wording and the silence.
class RunDocuments : public ::testing::Test
{
protected:
    // The texts are part of what is tested: %1 is filled with the path, so 24345 gives "<path> was
    // not found.", and the ids holding ".bcp", ".tcf", ".lcf" and ".fsp" supply the extensions
    // that saving adds.
    RunDocuments()
        : m_texts({{24305, "Could not read the file."},
                   {24310, "%1 holds no run."},
                   {24345, "%1 was not found."},
                   {24446, ".tcf"},
                   {24461, ".bcp"},
                   {24468, ".lcf"},
                   {24381, ".fsp"}})
    {
        // The handler captures this and appends to m_messages, so it must not outlive the fixture.
        SetDocumentMessageHandler([this](const CString& text, unsigned) { m_messages.push_back(text.GetString()); });
    }
    // The destructor body runs before the members are destroyed, so the handler is gone before the
    // message list it writes to.
    ~RunDocuments() override { SetDocumentMessageHandler(nullptr); }

    // A run file holding the run at its usual place.
    void WriteRun(CVekfile& run, const std::string& path)
    {
        // The storage "Vekfiles" has to exist before the run can be written below it, and Close is
        // checked too, since a write may fail as late as that. A failed ASSERT leaves this helper,
        // not the test that called it.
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
    // The probe list of the first run is opened directly by its path below the root. Both storages
    // are local objects, and probes, which hangs on root, is destroyed first.
    CStructuredStorage probes("Vekfiles\\Vekfile0\\ProbeResults", &root);
    std::unique_ptr<CXStringArray> names(probes.ListElements());
    // No list of elements gives an empty map, which the callers notice by its size or by comparing
    // it with the original.
    if (!names)
        return streams;
    for (int i = 0; i < names->GetSize(); ++i) {
        // The names come with a two-character kind in front: "f,Name" is read as the stream
        // "Name".
        const std::string name = static_cast<const char*>(names->GetAt(i)) + 2;   // after "f,"
        CMemFile plain;
        // Comparing the plain bytes makes two files equal when their probes are equal, even if
        // compression or the layout of the file differs.
        EXPECT_EQ(probes.ReadStreamToFile(name.c_str(), &plain), 1) << name;
        const auto size = static_cast<std::size_t>(plain.GetLength());
        std::vector<BYTE> bytes(size);
        // Writing into the memory file left its position at the end; without the rewind the read
        // would find nothing.
        plain.SeekToBegin();
        // For an empty stream bytes.data() may be null, so nothing is read and an empty entry is
        // kept under the name.
        if (size)
            plain.Read(bytes.data(), static_cast<UINT>(size));
        streams[name] = std::move(bytes);
    }
    return streams;
}

std::vector<char> FileBytes(const std::string& path)
{
    // Binary mode keeps line-end bytes as they are, which a byte-for-byte comparison of a compound
    // file needs.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(RunDocuments, MissingRunFileLeavesItsMessageOnlyWhenAsked)
{
    const std::string path = m_dir.File("missing.vek");
    CVekfile run(0);
    CString error("before");
    // The last argument chooses how a failure is told: 0 touches neither the error text nor the
    // message list. The "before" in error proves that it was not even cleared.
    EXPECT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 0), 0);
    EXPECT_EQ(error, CString("before"));
    EXPECT_TRUE(m_messages.empty());

    // With 1 the same text goes both ways: into error and to the message handler.
    EXPECT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 1), 0);
    const std::string expected = path + " was not found.";
    EXPECT_EQ(std::string(error.GetString()), expected);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], expected);
    // A null run is refused with 0 and not dereferenced.
    EXPECT_EQ(LoadVekfile(nullptr, CString(path.c_str()), error, 1), 0);

    // Asked only for the reason (a caller that shows it itself): given
    // back, not shown.
    m_messages.clear();
    error = "before";
    EXPECT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 2), 0);
    EXPECT_EQ(std::string(error.GetString()), expected);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(RunDocuments, RunFileLoadsWithItsPathAsFileNameAndOtherFilesAreRefused)
{
    const std::string path = m_dir.File("run.vek");
    CVekfile written(0);
    // The run takes the probe over by pointer, so the test does not delete it.
    auto* probe = new CProbeResult(1);
    const double values[] = {20.0, 30.0, 40.0};
    probe->SetData(values, 3, CMilliseconds(1000), 0);
    written.AddProbeResult(probe);
    // The stored name differs from the path on disk, so the checks below can tell which of the two
    // a loaded run carries.
    written.SetFilename(CString("stored.vek"));
    WriteRun(written, path);
    EXPECT_EQ(IsVekfile(CString(path.c_str()), 0), 1);

    CVekfile run(0);
    CString error;
    ASSERT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 1), 1);
    // By default the path the run was opened from replaces the name stored in it.
    EXPECT_EQ(run.GetFilename(), CString(path.c_str()));
    ASSERT_EQ(run.GetProbeCount(), 1);
    EXPECT_DOUBLE_EQ(run.GetProbeResult(0)->GetValue(2), 40.0);
    EXPECT_TRUE(error.IsEmpty());

    // A run that keeps its file name keeps the one stored with it.
    CVekfile keeps(0);
    // The flag belongs to the receiving run and must be set before the load, which decides about
    // the name.
    keeps.SetKeepFilenameOnLoad(1);
    ASSERT_EQ(LoadVekfile(&keeps, CString(path.c_str()), error, 1), 1);
    EXPECT_EQ(keeps.GetFilename(), CString("stored.vek"));

    // A file of another kind: refused, with its message only when asked.
    const std::string other = m_dir.File("params.bcp");
    // The other file is a sound document written by the program itself, so it is refused for the
    // kind of record it holds and not because it cannot be opened.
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
        // The inner scope destroys the written run before the file is examined, so later results
        // come from the file and not from objects still in memory.
        CVekfile written(0);
        std::vector<double> noisy(6000), steady(6000, 180.0);
        // A ramp with jitter from sin(i * i) hardly repeats itself and compresses badly, while the
        // constant 180.0 of the other probe compresses very well. Together they cover both
        // extremes of stored data.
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
    // This is the reference for all cases. Two of them write over the source file itself, so each
    // case also relies on the earlier ones having left its probes whole.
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
        // The permissions are set anew in each pass, so a read-only setting cannot carry over from
        // one case to another.
        std::filesystem::permissions(path,
                                     c.readOnly ? std::filesystem::perms::owner_read
                                                : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // Taken before the load, so that a change made by merely opening the file would show as
        // well.
        const auto fileBefore = FileBytes(path);
        CVekfile run(0);
        CString error;
        ASSERT_EQ(LoadVekfile(&run, CString(path.c_str()), error, 1), 1);
        ASSERT_EQ(run.GetProbeCount(), 2);
        // The saves that go back to the source path are the delicate ones: the run must not depend
        // on reading probe bytes from a file that is just being replaced.
        const std::string target = c.target ? m_dir.File(c.target) : path;
        ASSERT_EQ(SaveStoredObject(&run, CString(target.c_str()), CString(".vek"), CString("Vekfiles\\Vekfile0")), 1)
            << (m_messages.empty() ? "" : m_messages.back());
        // The contents of the streams are compared, not the files, because a compound file may
        // arrange the same streams differently.
        EXPECT_EQ(ProbeStreams(target), original);
        // The run read back holds every value.
        CVekfile back(0);
        ASSERT_EQ(LoadVekfile(&back, CString(target.c_str()), error, 1), 1);
        ASSERT_EQ(back.GetProbeCount(), 2);
        EXPECT_EQ(back.GetProbeResult(0)->GetMeasurements()->GetCount(), 6000);
        // Index 5999 is the last of the 6000 readings, so a stream cut short would be caught here.
        EXPECT_DOUBLE_EQ(back.GetProbeResult(1)->GetValue(5999), 180.0);
        // Saving elsewhere from a read-only file must leave that file the same to the byte.
        if (c.readOnly) {
            EXPECT_EQ(FileBytes(path), fileBefore);
        }
    }
}

TEST_F(RunDocuments, SavedParameterFilesTakeTheirExtensionAndKeepTheWrittenPath)
{
    // The name has no extension yet; saving appends the one for the document kind, so "cure"
    // becomes "cure.bcp" on disk and in the object's own path.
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
    // A foreign extension is replaced rather than extended: "cure.xyz" is saved as "cure.tcf",
    // which the loop below opens. The next save adds ".lcf" to the bare name.
    ASSERT_EQ(SaveMeasurementCorrection(&correction, CString((base + ".xyz").c_str())), 1);
    ASSERT_EQ(SaveLoggerCorrectionFactors(&correction, CString(base.c_str())), 1);
    for (const char* extension : {".tcf", ".lcf"}) {
        CMeasurementCorrection loaded;
        const std::string path = base + extension;
        ASSERT_EQ(LoadMeasurementCorrectionFile(&loaded, CString(path.c_str()), 1), 1)
            << extension << (m_messages.empty() ? "" : m_messages.back());
        // Each loaded record carries the path it was read from, although both files were saved
        // from one object.
        EXPECT_EQ(std::string(loaded.GetFilePath().GetString()), path);
    }

    // A correction made in memory has no file: saving it writes nothing
    // (not ".tcf" in the working folder).
    const std::filesystem::path stray = std::filesystem::current_path() / ".tcf";
    // The working folder is not the test's own and may already hold such a file, so the state
    // before and after is compared instead of expecting none.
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
    // The last argument says whether the set points go into the template. Either way the object
    // being saved must keep its own two.
    ASSERT_EQ(SaveFurnaceSurveyTemplate(&written, CString(path.c_str()), 1), 1);
    EXPECT_EQ(written.GetSetPointCount(), 2);

    CFurnaceSurveyAnalysisParameters caller;
    caller.AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
    // With 0 the set points in the template are passed over and the caller's single one remains.
    ASSERT_EQ(LoadFurnaceSurveyTemplate(&caller, CString(path.c_str()), 0), 1);
    EXPECT_EQ(caller.GetSetPointCount(), 1);
    // With 1 the template's set points replace the caller's: the count is 2, whereas adding them
    // would give 3.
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
    // The wrong kind of record is refused here too, and the 0 for messages keeps it silent.
    EXPECT_EQ(LoadBakeChartAnalysisParameters(&other, CString((file + ".fsp").c_str()), 0, 0), 0);
    EXPECT_TRUE(m_messages.empty());
}

// ---------------------------------------------------------------------------
// Damaged run files

// A run file's streams by path below the root ("Vekfiles/Vekfile0/..."),
// each with its size.
void ListStreams(CCompoundStorage* storage, const std::string& prefix,
                 std::vector<std::pair<std::string, std::uint64_t>>& out)
{
    // The enumerator is an owned reference: it is filled by EnumElements and has to be released
    // here.
    CCompoundEnum* walker = nullptr;
    ASSERT_EQ(storage->EnumElements(&walker), STG_S_OK);
    std::vector<StgStat> items;
    StgStat stat;
    while (walker->Next(&stat) == STG_S_OK)
        items.push_back(stat);
    // All entries are collected and the enumerator is let go before any sub-storage is opened, so
    // no enumerator stays open during the recursion.
    walker->Release();
    for (const StgStat& item : items) {
        // At the root the prefix is empty and no slash is put in front, so paths read
        // "Vekfiles/Vekfile0/..." and can be split again by FlipStreamBytes.
        const std::string path = prefix.empty() ? item.name : prefix + "/" + item.name;
        if (item.type == STGTY_STORAGE) {
            CCompoundStorage* sub = nullptr;
            // Compound files require sub-storages to be opened with exclusive sharing, even for
            // reading.
            ASSERT_EQ(storage->OpenStorage(item.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, &sub), STG_S_OK);
            ListStreams(sub, path, out);
            sub->Release();
        } else {
            // Only streams are listed; a storage shows up just as part of the paths of what lies
            // in it.
            out.emplace_back(path, item.size);
        }
    }
}

// Flips bytes of one stream of the file in place (each XORed with a value
// that is not 0); the file's structure stays whole.
bool FlipStreamBytes(const std::string& file, const std::string& streamPath, std::mt19937& random, int flips)
{
    CCompoundStorage* root = nullptr;
    if (CCompoundStorage::OpenDocfile(file.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &root) != STG_S_OK)
        return false;
    // Each opened level is kept, since a parent has to stay open while something below it is in
    // use. The root stands at index 0.
    std::vector<CCompoundStorage*> storages{root};
    std::string rest = streamPath;
    bool ok = true;
    // Each pass opens one storage and cuts its name off. From "Vekfiles/Vekfile0/ClassData" it
    // opens "Vekfiles", then "Vekfile0", and leaves "ClassData" as the stream name. A failed open
    // ends the loop through ok.
    for (std::size_t slash = rest.find('/'); ok && slash != std::string::npos; slash = rest.find('/')) {
        CCompoundStorage* sub = nullptr;
        ok = storages.back()->OpenStorage(rest.substr(0, slash).c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                          &sub) == STG_S_OK;
        if (ok)
            storages.push_back(sub);
        rest = rest.substr(slash + 1);
    }
    CCompoundStream* stream = nullptr;
    // With ok already false the open is skipped, so a stream of the same name in the wrong storage
    // is not touched.
    ok = ok && storages.back()->OpenStream(rest.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &stream) == STG_S_OK;
    if (ok) {
        StgStat stat;
        stream->Stat(&stat);
        std::vector<std::uint8_t> bytes(stat.size);
        std::uint32_t done = 0;
        // An empty stream counts as a failure because there is no byte to flip; the caller skips
        // streams of size 0 for that reason.
        ok = !bytes.empty() && stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done) == STG_S_OK;
        // The XOR value lies between 1 and 255, so a single flip is sure to change its byte.
        // Several flips may land on the same position.
        for (int f = 0; ok && f < flips; ++f)
            bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)] ^=
                static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(random));
        // Reading moved the position to the end, so the stream is rewound first. The same number
        // of bytes goes back, which leaves the stream's size as it was.
        ok = ok && stream->Seek(0, STREAM_SEEK_SET, nullptr) == STG_S_OK
             && stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done) == STG_S_OK;
        stream->Release();
    }
    // The sub-storages are released from the innermost outwards. The loop stops one short of the
    // end to leave out the root, which is still needed for the commit.
    for (auto it = storages.rbegin(); it + 1 != storages.rend(); ++it)
        (*it)->Release();
    // The root is committed only after every step has worked, but released in either case.
    ok = ok && root->Commit(STGC_DEFAULT) == STG_S_OK;
    root->Release();
    return ok;
}

// Adds to the base a sound run file with known contents and a check that any damaged copy of it
// must pass. The tests damage a copy in their own way and hand it to Check, which keeps count of
// the outcomes.
class DamagedRunFiles : public RunDocuments
{
protected:
    DamagedRunFiles()
        : m_damageTexts({{24305, "Could not read the file."}, {24310, "%1 holds no run."},
                         {24311, "The run file %1 could not be read."}, {47371, "%1 is damaged."},
                         {47372, "Probes not read: %1."}, {47373, "Recorded readings not read: %1."},
                         {47374, "Extra channels not read: %1."}, {47375, "Other parts not read: %1."},
                         {47376, "Overlay %1 -"}, {47377, "position %1"},
                         {47378, "%1 is damaged: no run."}, {47379, "Overlay %1 not read."},
                         {47382, "%1 is damaged: it could not be read."}})
    {
        // The whole range gets a wording, so that a refusal using one of these ids has a text;
        // Check does not accept an empty one.
        for (std::uint32_t id = 24343; id <= 24376; ++id)
            CStringTable::Instance().Set(id, "Cannot read %1.");
        // Six probes numbered #1 to #6 in an oven, and an overlay of three.
        m_run = MakeSampleRun(kProbes, 120, [](int p, int i) { return 20.0 + i * (p + 1) * 0.5; }, true);
        // The overlay is a run of its own; release() hands it over to m_run, which holds it from
        // then on.
        m_run->AddOverlay(MakeSampleRun(3, 120, [](int p, int i) { return 25.0 + i * (p + 2) * 0.4; }, false)
                              .release());
        m_intact = m_dir.File("intact.vek");
        // ASSERT cannot be used in a constructor because it returns from the function, so a failed
        // write is reported with EXPECT.
        EXPECT_TRUE(WriteSampleRun(m_run.get(), m_intact.c_str()));
    }

    // Reads the damaged copy as the program opens a run: refused with a
    // message, or read with a message that names every probe not read.
    void Check(const std::string& path, const std::string& what)
    {
        SCOPED_TRACE(what);
        CVekfile loaded;
        CString error, damage;
        m_messages.clear();
        // The damage text is passed, so a partly readable run may be accepted. A return of 0 means
        // that nothing usable was read, and then the reason must stand in error.
        if (!LoadVekfile(&loaded, path.c_str(), error, 1, &damage)) {
            EXPECT_FALSE(error.IsEmpty()) << "refused without a message";
            ++m_refused;
            return;
        }
        // What was read stands as a run: its probes without gaps.
        const int probes = loaded.GetProbeCount(true, false, true);
        // A set, so that two probes whose damaged numbers became equal count once; the comparison
        // with probes below notices that.
        std::set<int> numbers;
        for (int slot = 0; slot < probes; ++slot) {
            const CProbeResult* probe = loaded.GetProbeResult(slot, false, true);
            ASSERT_NE(probe, nullptr) << "a gap at " << slot;
            numbers.insert(probe->GetProbeNumber());
        }
        EXPECT_LE(probes, kProbes);
        // An overlay that is gone altogether counts as one with 0 probes, so its loss must be told
        // as well.
        const CVekfile* overlay = loaded.GetOverlayCount() > 0 ? loaded.GetOverlay(0) : nullptr;
        const int overlayProbes = overlay != nullptr ? overlay->GetProbeCount(true, false, true) : 0;
        if (probes < kProbes || overlayProbes < 3) {
            ++m_lossesTold;
            ASSERT_FALSE(damage.IsEmpty()) << "fewer probes in silence";
        }
        // The run's own line names as many probes as were lost, each by its
        // number where the numbers read are whole.
        const std::string told = damage.GetString();
        // For the run itself it is not enough that some text exists: the number of probes it names
        // must match the loss.
        if (probes < kProbes) {
            // The line break in front ties the match to the start of a line, so the same words
            // following an "Overlay 1 -" on its line are not taken for the run's own.
            const std::string lead = "\r\nProbes not read: ";
            const std::size_t at = told.find(lead);
            ASSERT_NE(at, std::string::npos) << told;
            // The search for the end starts two characters on, past the line break that lead
            // itself begins with. If no other line follows, find gives npos and the length is
            // still large enough for substr to run to the end of the text.
            const std::string line = told.substr(at + lead.size(), told.find('\r', at + 2) - at - lead.size());
            // The names are separated by commas, so their number is the commas plus one: with 4 of
            // 6 probes read, "#3, #5." has one comma and names 2.
            EXPECT_EQ(static_cast<int>(std::count(line.begin(), line.end(), ',')) + 1, kProbes - probes) << told;
            // Which probes are gone can be worked out only if the numbers read are all between 1
            // and 6 and all different. A flipped byte may have changed a number itself, and then
            // just the count is checked.
            const bool whole = std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 1 && n <= kProbes; })
                               && static_cast<int>(numbers.size()) == probes;
            // With 1, 2, 4 and 6 read, the line has to contain "#3" and "#5".
            for (int n = 1; whole && n <= kProbes; ++n)
                if (numbers.count(n) == 0) {
                    EXPECT_NE(line.find("#" + std::to_string(n)), std::string::npos) << "#" << n << ": " << told;
                }
        }
        if (overlayProbes < 3) {
            EXPECT_NE(told.find("Overlay 1"), std::string::npos) << told;
        }
        // Counts copies that were opened with their damage told. A copy that loads whole and
        // without a text is counted neither here nor among the refused.
        if (!damage.IsEmpty())
            ++m_opened;
        // Without a place for the damage the file is refused, with its text.
        CVekfile strict;
        // The same file is read again without a place for the damage text: what was a warning
        // before now refuses the file, with the identical wording as the error.
        CString strictError;
        if (!damage.IsEmpty()) {
            EXPECT_EQ(LoadVekfile(&strict, path.c_str(), strictError, 1), 0);
            EXPECT_EQ(strictError, damage);
        }
    }

    static constexpr int kProbes = 6;
    CScopedStringTable m_damageTexts;
    std::unique_ptr<CVekfile> m_run;
    std::string m_intact;
    // Totals over all copies of one test. They show at the end that the damage really had an
    // effect, since Check also accepts copies that load without a word.
    int m_refused = 0, m_opened = 0, m_lossesTold = 0;
};

// Bytes flipped in every stream of a run file, over and over for a bounded
// time with a fixed seed: each copy is either refused with a message or
// read with a message naming what was lost; never fewer probes in silence.
TEST_F(DamagedRunFiles, FlippedBytesInEveryStreamAreRefusedOrToldProbeByProbe)
{
    std::vector<std::pair<std::string, std::uint64_t>> streams;
    {
        CCompoundStorage* root = nullptr;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(m_intact.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, &root), STG_S_OK);
        ListStreams(root, "", streams);
        root->Release();
    }
    // Guards the test itself: with hardly any streams listed, the loop below would pass without
    // testing much.
    ASSERT_GT(streams.size(), 10u);
    // The intact file reads whole, silently.
    {
        // The baseline: if the sound file already gave a damage text or fewer probes, the results
        // for the damaged copies would mean nothing.
        CVekfile loaded;
        CString error, damage;
        ASSERT_EQ(LoadVekfile(&loaded, m_intact.c_str(), error, 1, &damage), 1);
        EXPECT_TRUE(damage.IsEmpty()) << damage.GetString();
        ASSERT_EQ(loaded.GetProbeCount(true, false, true), kProbes);
    }
    // A fixed seed gives the same sequence of flips in each run, so a reported stream and round
    // can be repeated.
    std::mt19937 random(137);
    const std::string copy = m_dir.File("damaged.vek");
    // The time is looked at between rounds, so a round once begun covers all streams. A slow
    // machine does fewer rounds, not part of one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int rounds = 0;
    for (; rounds < 6 && std::chrono::steady_clock::now() < deadline; ++rounds)
        for (const auto& [stream, size] : streams) {
            if (size == 0)
                continue;
            // Each copy starts from the intact file, so a failure belongs to the one stream named
            // in the trace.
            std::filesystem::copy_file(m_intact, copy, std::filesystem::copy_options::overwrite_existing);
            // The damage grows from round to round: 1, 3, 5, 7, 9 and 11 flips.
            const int flips = 1 + rounds * 2;
            ASSERT_TRUE(FlipStreamBytes(copy, stream, random, flips)) << stream;
            Check(copy, stream + ", " + std::to_string(flips) + " bytes");
        }
    // Even when time is short, each stream must have been tried at least once.
    EXPECT_GE(rounds, 1);
    EXPECT_GT(m_refused + m_opened, 0) << "some damage is noticed";
    EXPECT_GT(m_lossesTold, 0) << "some copies lose probes and say so";
}

// Long probes written by the program's own writer (zlib) read back exactly
// as they were saved, raw and edited readings alike, whether their streams
// are read in turn (one thread) or side by side; a probe whose stream is
// damaged is told lost the same way either way, the other probes read whole.
TEST_F(DamagedRunFiles, LongProbesReadTheSameSideBySideAndInTurn)
{
    constexpr int kSamples = 20000;
    std::vector<std::vector<double>> raw(3, std::vector<double>(kSamples));
    // Three kinds of data for the writer: a noisy ramp that compresses badly, a constant, and a
    // slow sine rounded to tenths with many equal neighbours.
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i);
        raw[0][i] = 25.0 + 0.03 * t + 0.2 * std::sin(t * t);
        raw[1][i] = 180.0;
        raw[2][i] = std::round(10.0 * (20.0 + 150.0 * std::sin(t / 4000.0))) / 10.0;
    }
    const std::string path = m_dir.File("long.vek");
    std::vector<double> edited;
    {
        CVekfile written(0);
        for (int p = 0; p < 3; ++p) {
            auto* probe = new CProbeResult(p + 1);
            probe->SetData(raw[p].data(), kSamples, CMilliseconds(1000), 0);
            written.AddProbeResult(probe);
        }
        // The second probe holds edited readings beside its raw ones.
        CMeasurements* copy = written.GetProbeResult(1)->CreateEditedCopy();
        // Every seventh reading changes from 180.0 to 175.5, starting at index 0, so edited and
        // raw readings cannot be mistaken for each other.
        for (int i = 0; i < kSamples; i += 7)
            copy->SetValue(i, 175.5);
        edited.assign(copy->GetValuePointer(0), copy->GetValuePointer(0) + kSamples);
        WriteRun(written, path);
    }
    // Null measurements become an empty vector, so "this probe has no edited readings" can be
    // checked by the same comparison as the values.
    const auto values = [](const CMeasurements* m) {
        return m ? std::vector<double>(m->GetValuePointer(0), m->GetValuePointer(0) + m->GetCount())
                 : std::vector<double>();
    };
    std::string probeStream;
    {
        std::vector<std::pair<std::string, std::uint64_t>> streams;
        CCompoundStorage* root = nullptr;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, &root), STG_S_OK);
        ListStreams(root, "", streams);
        root->Release();
        // The first stream below the probe list is taken, whichever probe it belongs to; the
        // checks further down do not depend on which one is lost.
        for (const auto& [stream, size] : streams)
            if (stream.find("ProbeResults/") != std::string::npos && probeStream.empty())
                probeStream = stream;
    }
    ASSERT_FALSE(probeStream.empty());
    const std::string damaged = m_dir.File("long_damaged.vek");
    std::filesystem::copy_file(path, damaged);
    std::mt19937 random(41);
    // One changed byte is enough: the probe must be given up, not read with a wrong value in it.
    ASSERT_TRUE(FlipStreamBytes(damaged, probeStream, random, 1));
    std::vector<std::string> damageTexts;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // The limit is set before the load: 1 makes the streams be read in turn, 4 allows them to
        // be read side by side.
        CWorkerPool::SetThreadLimit(threads);
        CVekfile loaded(0);
        CString error, damage;
        ASSERT_EQ(LoadVekfile(&loaded, CString(path.c_str()), error, 1, &damage), 1);
        EXPECT_TRUE(damage.IsEmpty()) << damage.GetString();
        ASSERT_EQ(loaded.GetProbeCount(), 3);
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const CProbeResult* probe = loaded.GetProbeResult(p);
            // The values are compared exactly, without a tolerance, since storing and reading must
            // not alter a single bit of a reading.
            EXPECT_TRUE(values(probe->GetRawMeasurements()) == raw[p]) << "raw readings differ";
            // Only the second probe was given edited readings; for the other two the expected
            // vector is empty.
            EXPECT_TRUE(values(probe->GetEditedMeasurements()) == (p == 1 ? edited : std::vector<double>()))
                << "edited readings differ";
        }
        CVekfile hurt(0);
        CString hurtError, hurtDamage;
        // The load succeeds in spite of the damage because a place for the damage text is passed.
        ASSERT_EQ(LoadVekfile(&hurt, CString(damaged.c_str()), hurtError, 1, &hurtDamage), 1);
        EXPECT_FALSE(hurtDamage.IsEmpty());
        damageTexts.push_back(hurtDamage.GetString());
        // Of the three probes exactly one is lost; its neighbours are not drawn in.
        EXPECT_EQ(hurt.GetProbeCount(true, false, true), 2);
    }
    // The limit is static and would otherwise stay at 4 for the tests that run later in the same
    // process.
    CWorkerPool::SetThreadLimit(0);
    // Both passes read the same damaged file, so the path in the text is equal and any difference
    // comes from the order of reading.
    EXPECT_EQ(damageTexts[0], damageTexts[1]);
}

// Bytes overwritten anywhere in the file (its header, allocation tables and
// directory too): 8 bytes of 0xff at offset 2000, and seeded runs of random
// bytes at random places.
TEST_F(DamagedRunFiles, OverwrittenBytesAnywhereAreRefusedOrToldProbeByProbe)
{
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(m_intact));
    std::vector<char> intact(size);
    std::ifstream(m_intact, std::ios::binary).read(intact.data(), static_cast<std::streamsize>(size));
    struct SDamage
    {
        std::size_t offset;
        std::vector<char> bytes;
    };
    // The first damage is a fixed one; 400 drawn from the seed follow it, each 8 bytes long.
    std::vector<SDamage> damages{{2000, std::vector<char>(8, static_cast<char>(0xff))}};
    std::mt19937 random(2000);
    for (int i = 0; i < 400; ++i) {
        // The upper bound keeps all 8 bytes inside the file: for a size of 10000 the largest
        // offset is 9991 and the last byte written is 9998.
        SDamage d{std::uniform_int_distribution<std::size_t>(0, size - 9)(random), {}};
        for (int k = 0; k < 8; ++k)
            d.bytes.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)));
        damages.push_back(d);
    }
    const std::string copy = m_dir.File("overwritten.vek");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    for (const SDamage& d : damages) {
        // Running out of time ends the loop without an error. The order of the damages is fixed,
        // so a slow machine tests the first ones of the same list.
        if (std::chrono::steady_clock::now() > deadline)
            break;
        // Starts from the intact bytes again, so the damages do not add up.
        std::vector<char> bytes = intact;
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.offset));
        // The temporary stream closes at the end of the statement, so the copy is complete on disk
        // before Check opens it.
        std::ofstream(copy, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                      static_cast<std::streamsize>(bytes.size()));
        Check(copy, "offset " + std::to_string(d.offset));
    }
    EXPECT_GT(m_refused + m_opened, 0);
}

// A run file cut short, and a run file whose run record does not read, are
// told damaged; a file of another kind is not.
TEST_F(DamagedRunFiles, ARunFileThatDoesNotReadIsToldDamaged)
{
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(m_intact));
    const std::string cut = m_dir.File("cut.vek");
    std::filesystem::copy_file(m_intact, cut);
    // Two thirds of the file are gone while its beginning is whole, so it can still be recognized
    // as a compound file, unlike the text file below.
    std::filesystem::resize_file(cut, size / 3);
    CVekfile run;
    CString error;
    EXPECT_EQ(LoadVekfile(&run, cut.c_str(), error, 1), 0);
    // The word "damaged" sets this text apart from "holds no run.", the answer for a sound file of
    // another kind.
    EXPECT_NE(std::string(error.GetString()).find("damaged"), std::string::npos) << error.GetString();
    EXPECT_TRUE(IsDamagedDocumentFile(cut.c_str()));
    EXPECT_FALSE(IsDamagedDocumentFile(m_intact.c_str()));
    // The extension of a run file on plain text: the answer must come from the content, not from
    // the name.
    const std::string text = m_dir.File("notes.vek");
    std::ofstream(text) << "not a run at all\n";
    EXPECT_FALSE(IsDamagedDocumentFile(text.c_str()));
    // A file that does not exist is not called damaged either.
    EXPECT_FALSE(IsDamagedDocumentFile(m_dir.File("missing.vek").c_str()));

    // The run's own record damaged: a run file whose run does not read.
    const std::string record = m_dir.File("record.vek");
    std::filesystem::copy_file(m_intact, record);
    {
        // Here the compound file itself stays in order and just one record is shortened, so the
        // failure comes from reading the run and not from opening the file.
        CCompoundStorage* root = nullptr;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(record.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &root), STG_S_OK);
        CCompoundStorage* files = nullptr;
        CCompoundStorage* file0 = nullptr;
        CCompoundStream* stream = nullptr;
        // The levels are opened one by one down to the run's own "ClassData", each for writing,
        // since the change is made at the bottom.
        ASSERT_EQ(root->OpenStorage("Vekfiles", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &files), STG_S_OK);
        ASSERT_EQ(files->OpenStorage("Vekfile0", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &file0), STG_S_OK);
        ASSERT_EQ(file0->OpenStream("ClassData", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &stream), STG_S_OK);
        StgStat stat;
        // The present size is needed so that the cut can only shorten the stream: 300 bytes become
        // 40, while 30 would stay 30.
        stream->Stat(&stat);
        // The class record stays; what follows it ends early.
        ASSERT_EQ(stream->SetSize(std::min<std::uint64_t>(stat.size, 40)), STG_S_OK);
        // The stream and the storages are released from the inside out before the root is
        // committed.
        stream->Release();
        file0->Release();
        files->Release();
        ASSERT_EQ(root->Commit(STGC_DEFAULT), STG_S_OK);
        root->Release();
    }
    CVekfile again;
    // Emptied first, so that the text of the earlier refusal cannot satisfy the check that
    // follows.
    error.Empty();
    EXPECT_EQ(LoadVekfile(&again, record.c_str(), error, 1), 0);
    EXPECT_NE(std::string(error.GetString()).find("damaged"), std::string::npos) << error.GetString();
}

}  // namespace document_files_runs_test
