/*
 * Saves runs to real files in a temporary folder, loads them back and checks the stamp, name, type
 * and messages that result. File choosers, message boxes, string texts and the program's version
 * are supplied by handlers that the tests install, so a test gives the user's answers itself and
 * counts the questions. SaveVekfile returns 1 for a written file and 0 for a failed one; its third
 * argument lets errors be shown, and its fourth is the type to write, with 12 leaving the run's
 * own. The options pointer and the message handler are process-wide state, which is withdrawn
 * before the objects it refers to go.
 */
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vekfile_save_test {

// GoogleTest builds a new fixture for each test, so options changed in one, such as the check
// after saving, start afresh in the next. The folder's name is the same for the whole process; the
// tests stay apart because TearDown removes it.
class VekfileSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Qt application has to exist before a test touches cursors or dialogs.
        kalvix::ui::test::App();
        // The process id keeps test programs that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("vekfile_save_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        SetVekfileSaveOptions(&options);
    }
    void TearDown() override
    {
        // The options are a member of this fixture, so the saving code must let go of their
        // address before the fixture is destroyed.
        SetVekfileSaveOptions(nullptr);
        CFileVersionInfo::SetSource({});
        // With an error code the removal reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The program's version block holds this file version.
    static void ProgramVersion(const std::string& text)
    {
        // The text is captured by value because the source is called after this function has
        // returned. The key's 040904b0 is the translation pair 0x0409 and 0x04b0 written as eight
        // hex digits, so the two lines have to change together.
        CFileVersionInfo::SetSource([text](const std::string&, CFileVersionInfo::Block& block) {
            block.translations = {{0x0409, 0x04b0}};
            block.values["\\StringFileInfo\\040904b0\\FileVersion\\"] = text;
            return true;
        });
    }

    std::filesystem::path folder;
    CGlobalOptions options{kFamilyOven};
};

// The two version texts are picked to read differently: "8,1,2,0" gives 8 and 12, "8.12" gives 8
// and 120. The first save fills both the first and the last stamp; the second moves the last minor
// from 12 to 120 and leaves the first at 12.
TEST_F(VekfileSaveTest, ASaveStampsTheProgramsVersionAndTheFirstSaveOnlyOnce)
{
    CVekfile run;
    run.SetFilename((folder / "stamped.vek").string().c_str());
    ProgramVersion("8,1,2,0");
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    // Fetched once and read again after each later save, so the test counts on the run keeping the
    // same version object.
    const CVersionInfo* version = run.GetVersionInfo();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->m_nFirstMajor, 8);
    EXPECT_EQ(version->m_nFirstMinor, 12);
    EXPECT_EQ(version->m_nLastMajor, 8);
    EXPECT_EQ(version->m_nLastMinor, 12);
    ProgramVersion("8.12");
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    EXPECT_EQ(version->m_nFirstMinor, 12);
    EXPECT_EQ(version->m_nLastMajor, 8);
    EXPECT_EQ(version->m_nLastMinor, 120);
    // The stamp is in the file.
    CVekfile again;
    CString error;
    ASSERT_TRUE(LoadVekfile(&again, run.GetFilename(), 0, &error));
    ASSERT_NE(again.GetVersionInfo(), nullptr);
    EXPECT_EQ(again.GetVersionInfo()->m_nLastMinor, 120);
    EXPECT_EQ(again.GetVersionInfo()->m_nFirstMinor, 12);
    // A version that cannot be read stamps 0 and 0.
    CFileVersionInfo::SetSource({});
    EXPECT_EQ(GetSavingProgramVersion(), 0.0);
    // A missing version does not stop the save: it still returns 1, and the last stamp of 8 and
    // 120 is replaced by zeros.
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    EXPECT_EQ(version->m_nLastMajor, 0);
    EXPECT_EQ(version->m_nLastMinor, 0);
}

using kalvix::ui::CScopedFileChooserHandler;
using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SFileChooserRequest;
using kalvix::ui::SMessageBoxRequest;

// The texts the save dialogs and messages are made of.
CStringTable::Texts SaveTextList()
{
    // Both placeholder styles occur here, %1 and %s, and each has to match the way its text is
    // filled in. The extensions carry their dot in this list, while the chooser is expected to
    // receive them without it.
    return {{149, "Untitled"}, {761, ".vek"}, {751, ".vk4"}, {755, ".vkx"}, {1402, ".vkl"},
                               {2591, "Save %1"}, {2583, "Run"}, {2723, "Baseline"}, {2724, "Against"},
                               {1898, "Converted"}, {1062, ".vek"}, {747, ".vkb"}, {749, ".vkm"}, {1906, ".vkc"},
                               {2033, "%s was not saved whole. Again?"},
                               {24474, "The document could not be saved to %1."}};
}

// The table is built directly in the caller's variable, so the texts are in force for the scope of
// that variable; each test therefore keeps it in a named local.
CScopedStringTable SaveTexts()
{
    return CScopedStringTable{SaveTextList()};
}

// Saving asks for a place when the name is the untitled text of the table or has no folder in it.
// A full path is saved where it is, without a question.
TEST_F(VekfileSaveTest, TheDialogIsShownForNewRunsAndRunsWithoutAFolder)
{
    const CScopedStringTable texts = SaveTexts();
    options.SetVekfileDir(folder.string().c_str());
    struct Case
    {
        const char* name;    // the run's file name ("" : in the folder)
        bool asked;
    };
    const std::string inFolder = (folder / "kept.vek").string();
    for (const Case& c : std::vector<Case>{{"Untitled", true}, {"plain.vek", true}, {"", false}}) {
        CVekfile run;
        run.SetFilename(*c.name ? c.name : inFolder.c_str());
        int asked = 0;
        // Stands in for the user: it counts the call, checks that a save and not an open is
        // requested, and picks a path. Returning true accepts the choice. It is made anew for each
        // case, as is the counter.
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            ++asked;
            EXPECT_FALSE(request.open);
            paths.push_back((folder / "chosen.vek").string().c_str());
            return true;
        });
        ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1) << c.name;
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.name;
    }
}

// The run's name changes along with the file on disk: a.vk4 is written as a.vek, and a name
// without an extension gains one. The extension .abc is in none of the texts and is kept. All
// names have a folder, so no chooser is needed.
TEST_F(VekfileSaveTest, OlderRunExtensionsBecomeTheRunExtensionAndOthersStay)
{
    const CScopedStringTable texts = SaveTexts();
    struct Case
    {
        const char* name;
        const char* saved;
    };
    for (const Case& c : std::vector<Case>{{"a.vk4", "a.vek"}, {"b", "b.vek"}, {"c.vkl", "c.vek"}, {"d.abc", "d.abc"}}) {
        CVekfile run;
        run.SetFilename((folder / c.name).string().c_str());
        ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1) << c.name;
        EXPECT_EQ(run.GetFilename(), CString((folder / c.saved).string().c_str())) << c.name;
        EXPECT_TRUE(std::filesystem::exists(folder / c.saved)) << c.name;
    }
}

// The title is the "Save %1" text filled with the kind's name, and the kind also picks the default
// extension. Types 4 and 6 share one dialog, as do 5 and 7.
TEST_F(VekfileSaveTest, EachKindOfRunHasItsOwnSaveDialogAndATypeIsWrittenOnlyForTheSave)
{
    const CScopedStringTable texts = SaveTexts();
    options.SetVekfileDir(folder.string().c_str());
    struct Case
    {
        int runType;
        const char* title;
        const char* extension;
    };
    for (const Case& c : std::vector<Case>{{0, "Save Run", "vek"}, {4, "Save Baseline", "vkb"}, {6, "Save Baseline", "vkb"},
                                           {5, "Save Against", "vkm"}, {7, "Save Against", "vkm"},
                                           {11, "Save Converted", "vkc"}}) {
        CVekfile run;
        run.SetRunType(c.runType);
        CString title, extension;
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            title = request.title;
            extension = request.defaultExtension;
            paths.push_back((folder / "typed.vek").string().c_str());
            return true;
        });
        ASSERT_EQ(SaveVekfile(&run, 1, 0, 12, nullptr), 1);
        EXPECT_EQ(title, CString(c.title)) << c.runType;
        EXPECT_EQ(extension, CString(c.extension)) << c.runType;
    }
    // A save type below 12 is the type written; the run keeps its own.
    CVekfile run;
    run.SetRunType(0);
    run.SetFilename((folder / "typed.vek").string().c_str());
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 5, nullptr), 1);
    EXPECT_EQ(run.GetRunType(), 0);
    // A second run is needed to see the written type: the saved one still reports 0, the file
    // gives 5.
    CVekfile again;
    CString error;
    ASSERT_TRUE(LoadVekfile(&again, run.GetFilename(), 0, &error));
    EXPECT_EQ(again.GetRunType(), 5);
}

// Each failed check puts one question. Yes writes and checks again, No ends the save with 0.
TEST_F(VekfileSaveTest, AFailedReadBackAsksWhetherToSaveAgain)
{
    const CScopedStringTable texts = SaveTexts();
    options.SetVerifySavingOfVekfiles(1);
    CVekfile run;    // no probe results: the check always fails
    run.SetFilename((folder / "empty.vek").string().c_str());
    // One answer per expected box, used up from the front: the first failure is answered Yes, the
    // second No. None is left for the later saves, which must not ask.
    std::vector<int> answers{IDYES, IDNO};
    std::vector<std::string> asked;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        asked.emplace_back(box.text);
        EXPECT_EQ(box.type & MB_TYPEMASK, MB_YESNOCANCEL);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    EXPECT_EQ(SaveVekfileVerified(&run, 0, 1, 12, nullptr, 1), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (folder / "empty.vek").string() + " was not saved whole. Again?");
    // A run with probe results passes; without verification nothing is read.
    auto sample = MakeSampleRun(2, 10, [](int, int s) { return 20.0 + s; }, false);
    sample->SetFilename((folder / "sample.vek").string().c_str());
    asked.clear();
    EXPECT_EQ(SaveVekfileVerified(sample.get(), 0, 1, 12, nullptr, 1), 1);
    // The same empty run that failed above now passes, since the last argument of 0 leaves out the
    // check.
    EXPECT_EQ(SaveVekfileVerified(&run, 0, 1, 12, nullptr, 0), 1);
    EXPECT_TRUE(asked.empty());
}

// A run whose writing breaks off half-way.
class CBrokenRun : public CVekfile
{
public:
    // Throws only while storing and before the base class writes its data; reading goes through to
    // CVekfile unchanged.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
        CVekfile::Serialize(ar);
    }
};

// A run that notes the cursor the user sees while it is written or read.
class CWatchedRun : public CVekfile
{
public:
    // The cursor is noted before the base class does its work, while the file is in the middle of
    // being handled; -1 stands for no override cursor.
    void Serialize(CArchive& ar) override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapes.push_back(cursor != nullptr ? int(cursor->shape()) : -1);
        CVekfile::Serialize(ar);
    }
    // Shared by all objects of the class, so a test must clear it before it starts.
    static inline std::vector<int> shapes;
};

TEST_F(VekfileSaveTest, TheProgramIsBusyWhileARunIsWrittenOrRead)
{
    const CScopedStringTable texts = SaveTexts();
    CWatchedRun::shapes.clear();
    CWatchedRun run;
    run.SetFilename((folder / "busy.vek").string().c_str());
    ASSERT_EQ(SaveVekfile(&run, 0, 1, 12, nullptr), 1);
    ASSERT_FALSE(CWatchedRun::shapes.empty());
    EXPECT_EQ(CWatchedRun::shapes.back(), int(Qt::WaitCursor));
    // Qt keeps override cursors on a stack, so a null pointer here shows that each one set during
    // the save was also taken off.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Reading it back leaves no busy cursor behind.
    std::unique_ptr<CVekfile> opened(OpenVekfile((folder / "busy.vek").string().c_str(), 0));
    EXPECT_NE(opened, nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A good run with two probes is saved first, then an empty run that throws is saved to the same
// path. Loading must still find the two probes, which shows that the failed write did not touch
// the old file.
TEST_F(VekfileSaveTest, AWriteThatFailsLeavesThePreviousFileAsItWasAndIsToldOnlyWhenAsked)
{
    // Every text the store may give for a failure names its code and the file.
    CStringTable::Texts list = SaveTextList();
    // Id 24343 becomes "24343: %1", for instance, so the test holds whichever of these texts is
    // used for the failure, and the path can be looked for in the message.
    for (std::uint32_t id = 24343; id <= 24376; ++id)
        list[id] = std::to_string(id) + ": %1";
    const CScopedStringTable texts{list};
    auto sample = MakeSampleRun(2, 10, [](int, int s) { return 20.0 + s; }, false);
    const std::string path = (folder / "kept.vek").string();
    sample->SetFilename(path.c_str());
    ASSERT_EQ(SaveVekfile(sample.get(), 0, 0, 12, nullptr), 1);
    // The store's messages reach the user as the program routes them.
    SetDocumentMessageHandler([](const CString& text, unsigned style) { AfxMessageBox(text, style); });
    std::vector<std::string> shown;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        shown.emplace_back(box.text);
        return IDOK;
    });
    // A quiet save (the download's first try) shows nothing; a save with
    // errors shown tells the user once, naming the file.
    for (const int showErrors : {0, 1}) {
        SCOPED_TRACE(showErrors);
        shown.clear();
        CBrokenRun broken;
        broken.SetFilename(path.c_str());
        EXPECT_EQ(SaveVekfile(&broken, 0, showErrors, 12, nullptr), 0);
        // The flag doubles as the expected number of boxes: 0 for the quiet save, 1 for the one
        // that shows errors.
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(showErrors));
        if (showErrors) {
            EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
        }
        EXPECT_EQ(broken.GetFilename(), CString(path.c_str()));
        CVekfile again;
        CString error;
        ASSERT_TRUE(LoadVekfile(&again, path.c_str(), 0, &error));
        EXPECT_EQ(again.GetProbeCount(true), 2);
    }
    SetDocumentMessageHandler({});
}

// The file has the run extension but holds another class, so it is what is stored inside that
// makes the opening fail. The second argument decides whether the user hears of it.
TEST_F(VekfileSaveTest, OpeningAFileOfAnotherClassTellsTheUserAndGivesNothing)
{
    CScopedStringTable texts{{{24310, "%1 is not a run file."}}};
    const std::string path = (folder / "notes.vek").string();
    // A document store of another kind.
    CFurnaceClassSpecification other;
    ASSERT_TRUE(SaveFurnaceClassSpecification(&other, path.c_str()));
    int shown = 0;
    SetDocumentMessageHandler([&](const CString&, unsigned) { ++shown; });
    EXPECT_EQ(OpenVekfile(path.c_str(), 1), nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(OpenVekfile(path.c_str(), 0), nullptr);
    // Still 1 from the first call: the quiet opening adds no message.
    EXPECT_EQ(shown, 1);
    // The handler refers to the local counter, so it has to be removed before the test returns.
    // Nothing after its installation can end the test early, as only EXPECT checks follow.
    SetDocumentMessageHandler({});
}

// The curve and the plain run are stored with the same extension and the same store path, so the
// two loads differ in the stored class alone.
TEST_F(VekfileSaveTest, IdealCurvesAndBoardProfilesLoadFromTheirOwnFiles)
{
    CScopedStringTable texts{{{576, "%1 holds no ideal curve."}, {1307, "no profile"}, {1308, "not loaded"}}};
    std::vector<std::string> shown;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        shown.emplace_back(box.text);
        return IDOK;
    });
    const std::string curvePath = (folder / "ideal.vek").string();
    CIdealCurve stored;
    ASSERT_TRUE(SaveStoredObject(&stored, curvePath.c_str(), ".vek", "Vekfiles\\Vekfile0"));
    CIdealCurve curve;
    EXPECT_EQ(LoadIdealCurve(&curve, curvePath.c_str()), 1);
    EXPECT_EQ(curve.GetFilename(), CString(curvePath.c_str()));
    EXPECT_TRUE(shown.empty());
    // A plain run is no ideal curve.
    CVekfile run;
    const std::string runPath = (folder / "run.vek").string();
    ASSERT_TRUE(SaveStoredObject(&run, runPath.c_str(), ".vek", "Vekfiles\\Vekfile0"));
    EXPECT_EQ(LoadIdealCurve(&curve, runPath.c_str()), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], runPath + " holds no ideal curve.");

    // A board without a stored profile gives none and says why.
    CNodedPcb board;
    const std::string boardPath = (folder / "board.prd").string();
    ASSERT_TRUE(SaveProduct(&board, boardPath.c_str()));
    // Starts at -1 so that the 0 expected below can only come from the call itself.
    int found = -1;
    CString error;
    EXPECT_EQ(LoadBoardProfile(&found, boardPath.c_str(), &error), nullptr);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(error, CString("no profile"));
    auto profile = MakeSampleRun(2, 10, [](int, int s) { return 20.0 + s; }, false);
    board.SetFitProfile(profile.get());
    ASSERT_TRUE(SaveProduct(&board, boardPath.c_str()));
    // The loaded run belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CVekfile> loaded(LoadBoardProfile(&found, boardPath.c_str(), &error));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(loaded->GetProbeCount(true), 2);
}

} // namespace vekfile_save_test
