/*
 * Drives a CKalvixDoc through opening, switching, closing, saving, editing, zooming and
 * recalculating runs, with a fake frame, a recording view and a scratch folder around it. Runs
 * reach the document either in memory through AddRuns or as files opened by path. Message boxes
 * take their answers from a queue that a test fills beforehand, and the texts shown are kept for
 * checking. Results are read back from the entries, the frame's tabs, the files and the hints sent
 * to the views, whose order and flags matter in several tests. Tabs and entries are matched by
 * index, so a test that appends an entry itself also adds a tab.
 */
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_test {

using namespace app_ui_fixture;

// The questions of the document and the loader's messages about files that
// cannot be read.
CStringTable::Texts DocumentTexts()
{
    // The questions begin with different words, so a test can tell from the prefix alone which one
    // was asked, for example "Save " against "Gone ".
    CStringTable::Texts texts{{149, "Untitled"}, {1001, "Save %s?"}, {1828, "Gone %s?"}, {2033, "Verify %s?"},
                              {24310, "%1 holds no run."}, {24311, "%1 is damaged."}};
    // These 34 numbers share one text, so the tests can count a loader message without depending
    // on which reason was reported.
    for (std::uint32_t id = 24343; id <= 24376; ++id)
        texts[id] = "Cannot read %1.";
    return texts;
}

// A document with a fake frame, options in a scratch folder and a view that
// records the hints; message boxes answer from a queue.
class DocumentTest : public ::testing::Test
{
protected:
    // The handler is built before the message and answer lists, which are declared after it. That
    // works because the lambda touches them only when a box is shown, and none is shown while the
    // members are still being built.
    DocumentTest()
        : m_texts(DocumentTexts()),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              // The text is recorded before the queue is looked at, so a question nobody prepared
              // for still shows up in the list, and it is answered with IDCANCEL.
              messages.emplace_back(request.text);
              if (answers.empty())
                  return IDCANCEL;
              const int answer = answers.front();
              answers.erase(answers.begin());
              return answer;
          })
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.AddView(&view);
        SetVekfileSaveOptions(&options);
    }
    ~DocumentTest() override
    {
        doc.SetFrame(nullptr);
        // The save options are set through a free function and not on the document, so the pointer
        // would outlive this fixture and point at destroyed options if it were not reset.
        SetVekfileSaveOptions(nullptr);
    }

    // Runs in memory with names, appended as entries.
    void AddRuns(int count, int type = 0)
    {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CVekfile> run = MakeRun(2, 10);
            run->SetRunType(type);
            // The number comes from the entry count, so a second call carries on: AddRuns(2)
            // followed by AddRuns(1, 4) gives run0, run1 and run2. The name is only set on the
            // run; no file is written here.
            const std::string path = folder.Path("run" + std::to_string(doc.GetEntryCount()) + ".vek");
            run->SetFilename(path.c_str());
            doc.AppendEntry(path.c_str(), run.release());
            frame.AddRunTab("x", "", TRUE, FALSE, -1);
        }
    }

    ScratchFolder folder;
    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    std::vector<int> answers;
    CGlobalOptions options{kProductOven};
    FakeFrame frame;
    RecordingView view;
    // Declared last and so destroyed first, while the options, frame, view and message lists it
    // was given or that its boxes use still exist.
    CKalvixDoc doc;
};

TEST_F(DocumentTest, GetVekfileRules)
{
    EXPECT_EQ(doc.GetVekfile(), nullptr);
    AddRuns(2);
    EXPECT_EQ(doc.GetVekfile(0, 5), nullptr);
    EXPECT_EQ(doc.GetVekfile(), nullptr);   // nothing current yet
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    // Without arguments the current entry is meant, here entry 1.
    EXPECT_EQ(doc.GetVekfile(), doc.GetVekfile(0, 1));
    EXPECT_NE(doc.GetVekfile(0, 0), doc.GetVekfile(0, 1));
    // Ignoring the same transmitter twice counts once. Looking up the ignored 7 then gives no run,
    // while 8, which was not ignored, falls through to the current run.
    doc.IgnoreTransmitter(7, 6);
    doc.IgnoreTransmitter(7, 6);
    EXPECT_EQ(doc.CountIgnoredTransmitters(6), 1);
    EXPECT_EQ(doc.GetVekfile(7, -1), nullptr);
    EXPECT_EQ(doc.GetVekfile(8, -1), doc.GetVekfile());
    EXPECT_TRUE(doc.SetCurrentEntry(1));   // already current: nothing to do
    // Entry 0 is not current, so this call cannot end early as the one above does; without a graph
    // view the switch is refused.
    frame.graphView = false;
    EXPECT_FALSE(doc.SetCurrentEntry(0));
}

// The prediction selection's mark shows only on a current run of type 11;
// setting it tells the views with hint 39.
TEST_F(DocumentTest, TheKindElevenMarkShowsOnlyOnRunsOfType11)
{
    // The hint goes out even though the document has no entry yet; only the showing of the mark
    // depends on a run.
    doc.SetKindElevenFlag(1);
    EXPECT_EQ(view.Count(kHintKindElevenFlag), 1);
    EXPECT_FALSE(doc.IsKindElevenFlagShown());   // no run
    // Entry 0 gets type 11 and entry 1 type 0, which is why the loop expects the run to be of the
    // marked kind exactly when the current index is 0.
    AddRuns(1, 11);
    AddRuns(1, 0);
    struct Case
    {
        int current;
        int flag;
        bool shown;
    };
    // The first case meets both conditions, and each of the other two drops one: the second the
    // run type, the third the flag.
    for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "entry " << c.current << " flag " << c.flag);
        ASSERT_TRUE(doc.SetCurrentEntry(c.current));
        doc.SetKindElevenFlag(c.flag);
        EXPECT_EQ(doc.IsCurrentKindElevenRun(), c.current == 0);
        EXPECT_EQ(doc.IsKindElevenFlagShown(), c.shown);
    }
}

TEST_F(DocumentTest, ClosingKeepsTheCurrentObject)
{
    AddRuns(5);
    ASSERT_TRUE(doc.SetCurrentEntry(4));
    CVekfile* current = doc.GetVekfile();
    // With five entries and 4 current, removing entry 2 moves the later ones down, so the index
    // must become 3 for the same run to stay current.
    EXPECT_EQ(doc.CloseEntry(2, TRUE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 3);
    EXPECT_EQ(doc.GetVekfile(), current);
    EXPECT_EQ(frame.tabs.size(), 4u);
    // Closing the current entry when it is the last one: the new last.
    EXPECT_EQ(doc.CloseEntry(-1, FALSE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
    // Closing entry 2 while 2 is current makes 1 current.
    EXPECT_EQ(doc.CloseEntry(2, TRUE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    // Two entries are left, so index 9 names none and the call returns 0.
    EXPECT_EQ(doc.CloseEntry(9, TRUE, FALSE), 0);
}

TEST_F(DocumentTest, ClosingTheOnlyEntryLeavesNoneAndHintsTwice)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    // Switching to the entry may have sent hints of its own, so they are dropped before the
    // closing hints are counted.
    view.Clear();
    EXPECT_EQ(doc.CloseEntry(-1, TRUE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    EXPECT_EQ(view.Count(kHintClosing), 2);
    EXPECT_TRUE(frame.tabs.empty());
    EXPECT_EQ(doc.CloseEntry(-1, TRUE, FALSE), 0);
}

TEST_F(DocumentTest, ClosingAsksToSaveChangedRuns)
{
    // One row is one closing: the state of the run, the prepared answers, the expected result and
    // the start of the expected question.
    struct Row
    {
        int family, type;
        bool modified, emptyName;
        std::vector<int> answers;
        int closed;
        const char* message;   // nullptr: no question
    };
    const std::vector<Row> rows = {
        {kProductOven, 0, false, false, {}, 1, nullptr},
        {kProductOven, 4, true, false, {}, 1, nullptr},    // types 4 and 5 close unasked outside furnace
        {kProductOven, 5, true, false, {}, 1, nullptr},
        {kProductFurnace, 5, true, false, {IDNO}, 1, "Save "},
        {kProductOven, 0, true, false, {IDCANCEL}, 0, "Save "},
        {kProductOven, 0, true, false, {IDNO}, 1, "Save "},
        {kProductOven, 0, true, true, {IDNO}, 1, "Save Untitled?"},
    };
    for (const Row& row : rows) {
        // Each row gets a document of its own, so neither an entry left open by IDCANCEL nor a
        // modified mark reaches the next row.
        CKalvixDoc document;
        FakeFrame fake;
        document.SetFrame(&fake);
        document.SetOptions(&options);
        document.SetProductFamily(row.family);
        std::unique_ptr<CVekfile> run = MakeRun(1, 5);
        run->SetRunType(row.type);
        run->SetFilename(row.emptyName ? "" : folder.Path("a.vek").c_str());
        // The name is copied out first, because after release() the unique_ptr is null and could
        // no longer be asked for it.
        const CString name = run->GetFilename();
        document.AppendEntry(name, run.release());
        fake.AddRunTab("a", "", TRUE, FALSE, -1);
        // The mark is set after the entry and its tab exist, since it belongs to entry 0.
        document.UpdateEntryTitle(row.modified, 0);
        messages.clear();
        answers = row.answers;
        EXPECT_EQ(document.CloseEntry(0, TRUE, FALSE), row.closed) << row.family << "/" << row.type;
        if (row.message == nullptr) {
            EXPECT_TRUE(messages.empty()) << row.family << "/" << row.type;
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind(row.message, 0), 0u) << messages[0];
        }
        // A cancelled question must leave the entry in place, so the count follows the expected
        // result.
        EXPECT_EQ(document.GetEntryCount(), row.closed ? 0 : 1);
        // The fake frame is declared after the document and is therefore destroyed before it;
        // without this call the document would be left holding a dead frame.
        document.SetFrame(nullptr);
    }
}

TEST_F(DocumentTest, ModifiedMarkOnTheTab)
{
    AddRuns(1);
    doc.UpdateEntryTitle(TRUE, 0);
    // The tab shows the file name without folder and extension, so run0.vek becomes "run0", with a
    // star while modified.
    EXPECT_EQ(frame.tabs[0].name, CString("run0*"));
    EXPECT_TRUE(doc.IsEntryModified(0));
    doc.UpdateEntryTitle(FALSE, 0);
    EXPECT_EQ(frame.tabs[0].name, CString("run0"));
}

TEST_F(DocumentTest, QuerySaveAllAsksAboutAMissingFile)
{
    AddRuns(1);
    doc.UpdateEntryTitle(TRUE, 0);
    // The run has a name but was never written to disk, so the question is text 1828, "Gone", and
    // not the plain "Save". IDNO lets the whole query succeed with 1, while IDCANCEL further down
    // stops it with 0.
    answers = {IDNO};
    EXPECT_EQ(doc.QuerySaveAll(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Gone ", 0), 0u);
    answers = {IDCANCEL};
    EXPECT_EQ(doc.QuerySaveAll(), 0);
}

TEST_F(DocumentTest, OpeningAFileOnceAndSwitchingToIt)
{
    // The two files hold 4 and 2 probes, so the probe count shows later which run is really
    // current.
    const std::string a = WriteRunFile(folder.Path("a.vek"), 4, 30);
    const std::string b = WriteRunFile(folder.Path("b.vek"), 2, 30);
    ASSERT_EQ(doc.OpenVekfile(a.c_str()), 1);
    ASSERT_EQ(doc.OpenVekfile(b.c_str()), 1);
    EXPECT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    EXPECT_EQ(frame.tabs[0].name, CString("a"));
    EXPECT_EQ(view.Count(kHintAdded), 2);
    // The file is open already, so the document switches back from entry 1 to entry 0 and the
    // entry count stays at 2. The path also moves to the front of the recent files.
    EXPECT_TRUE(doc.OpenFromOutside(a.c_str()));
    EXPECT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    EXPECT_EQ(doc.GetVekfile()->GetProbeCount(), 4);
    EXPECT_EQ(doc.GetCurrentPath(), CString(a.c_str()));
    EXPECT_EQ(options.GetRecentFilePath(0), CString(a.c_str()));
    // While the oven-start tool is open, paths from outside are refused.
    doc.SetOvenStartToolOpen(true);
    EXPECT_FALSE(doc.OpenFromOutside(b.c_str()));
}

TEST_F(DocumentTest, AMovedFileKeepsItsNameInItsNewFolder)
{
    const std::string stored = WriteRunFile(folder.Path("original.vek"));
    // The target folder has to exist first, as a rename does not create it.
    std::filesystem::create_directories(folder.Path("moved"));
    const std::string moved = folder.Path("moved/renamed.vek");
    std::filesystem::rename(stored, moved);
    ASSERT_EQ(doc.OpenVekfile(moved.c_str()), 1);
    // The folder comes from the path that was opened and the file name from what the run stored,
    // so opening moved/renamed.vek gives moved/original.vek.
    EXPECT_EQ(doc.GetVekfile()->GetFilename(), CString(folder.Path("moved/original.vek").c_str()));
}

TEST_F(DocumentTest, DamagedFilesAreRefusedAndLeaveNoEntry)
{
    const std::string junk = folder.Path("junk.vek");
    std::ofstream(junk) << "not a compound file";
    EXPECT_EQ(doc.OpenVekfile(junk.c_str()), 0);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    // The unreadable file must be reported exactly once; for the missing file below only the
    // refusal and the absence of an entry and a tab are checked.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(doc.OpenVekfile(folder.Path("missing.vek").c_str()), 0);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    EXPECT_TRUE(frame.tabs.empty());
}

TEST_F(DocumentTest, TwelveOverlaysKeepTen)
{
    // The last argument asks for 12 overlays in the file, two more than the document keeps after
    // loading.
    const std::string path = WriteRunFile(folder.Path("overlays.vek"), 1, 10, 12);
    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    EXPECT_EQ(doc.GetVekfile()->GetOverlayCount(), 10);
}

TEST_F(DocumentTest, SaveAllWritesEveryRunButSurveysOutsideFurnace)
{
    AddRuns(2);
    AddRuns(1, 4);
    EXPECT_EQ(doc.SaveAll(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("run0.vek")));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("run1.vek")));
    // The third run has type 4 and is passed over, yet SaveAll still returns 1, so skipping does
    // not count as a failure.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("run2.vek")));
    // Only the family changes before the second SaveAll, so the appearance of run2.vek is due to
    // the furnace family.
    doc.SetProductFamily(kProductFurnace);
    EXPECT_EQ(doc.SaveAll(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("run2.vek")));
    // What was saved opens again with its probes.
    CKalvixDoc again;
    FakeFrame other;
    again.SetFrame(&other);
    again.SetOptions(&options);
    ASSERT_EQ(again.OpenVekfile(folder.Path("run0.vek").c_str()), 1);
    EXPECT_EQ(again.GetVekfile()->GetProbeCount(), 2);
    // The second frame is declared after its document and dies first, so it has to be detached
    // before the test ends.
    again.SetFrame(nullptr);
}

TEST_F(DocumentTest, SaveAsAsksForANameAndAFailedSaveKeepsTheFile)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    const std::string target = folder.Path("chosen.vek");
    // The chooser answers with the target path, standing in for a user who picks a name.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(target.c_str());
            return true;
        });
    ASSERT_EQ(doc.SaveCurrentVekfile(TRUE, 12), 1);
    EXPECT_EQ(doc.GetCurrentPath(), CString(target.c_str()));
    // The size is taken before the failing save, as the value that must still hold afterwards.
    const auto size = std::filesystem::file_size(target);
    // A save into a folder that cannot be made fails and changes nothing.
    doc.GetVekfile()->SetFilename("/proc/no/such/folder/x.vek");
    // With FALSE the run is saved under its own name without asking, so the chooser cannot replace
    // the bad path.
    EXPECT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 0);
    EXPECT_EQ(std::filesystem::file_size(target), size);
}


// A tool that records what the document asked of it.
class FakeTool : public IRunEditTool
{
public:
    FakeTool(bool changed, bool wasModified = false) : m_changed(changed), m_wasModified(wasModified) {}
    bool IsChanged() const override { return m_changed; }
    void Restore() override { ++*restored; }
    bool WasEntryModified() const override { return m_wasModified; }
    // The tool is handed over to the document, so a test copies this pointer beforehand and can
    // still read the count once the tool is gone.
    std::shared_ptr<int> restored = std::make_shared<int>(0);

private:
    bool m_changed;
    bool m_wasModified;
};

class HintFlags : public IDocumentView
{
public:
    std::vector<std::pair<int, DWORD>> seen;
    // A hint without a flag object is recorded with 0, so it cannot be told apart from one whose
    // flags are 0.
    void OnUpdate(int hint, const SHintFlag* flag) override { seen.emplace_back(hint, flag ? flag->flags : 0); }
    bool Saw(int hint, DWORD flags) const
    {
        // Both the hint and its exact flags must match, but the position does not matter; tests
        // that care about order read the list itself.
        return std::find(seen.begin(), seen.end(), std::make_pair(hint, flags)) != seen.end();
    }
};

TEST_F(DocumentTest, ClosingTheEditTools)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    HintFlags hints;
    doc.AddView(&hints);

    // Nothing open: nothing happens.
    doc.CloseEditTools();
    EXPECT_TRUE(hints.seen.empty());

    // The oven-start tool: hint 12 with 64 when discarding, 128 when kept.
    for (BOOL discard : {TRUE, FALSE}) {
        hints.seen.clear();
        // No call passes -2, so finding it afterwards proves that the hook was not run. When the
        // changes are kept, the mode 3 given to CloseEditTools must arrive instead.
        int applied = -2;
        doc.m_applyOvenStart = [&applied](CVekfile*, int mode) { applied = mode; };
        ASSERT_TRUE(doc.OpenEditTool(kToolOvenStart, std::make_unique<FakeTool>(true)));
        EXPECT_TRUE(doc.IsOvenStartToolOpen());
        // A second tool of the same kind is refused while the first is still open.
        EXPECT_FALSE(doc.OpenEditTool(kToolOvenStart, std::make_unique<FakeTool>(true)));
        doc.CloseEditTools(discard, 3);
        EXPECT_FALSE(doc.IsOvenStartToolOpen());
        EXPECT_TRUE(hints.Saw(kHintEditToolClosed, discard ? 64 : 128));
        EXPECT_EQ(applied, discard ? -2 : 3);
        EXPECT_EQ(doc.IsEntryModified(0), !discard);
        // The kept pass leaves the entry marked, so the mark is taken off to give the next part a
        // clean start.
        doc.UpdateEntryTitle(FALSE, 0);
    }

    // The tolerance-curve editor unchanged: hint 38 and no recalculation.
    hints.seen.clear();
    // Later counts are compared with this one, because earlier steps may already have caused
    // recalculations.
    const int before = doc.GetRecalculationCount();
    doc.OpenEditTool(kToolToleranceCurves, std::make_unique<FakeTool>(false));
    doc.CloseEditTools(TRUE);
    EXPECT_TRUE(hints.Saw(kHintCurveEditingEnded, 0));
    EXPECT_EQ(doc.GetRecalculationCount(), before);
    // Changed and cancelled: put back and recalculated, not marked.
    auto curves = std::make_unique<FakeTool>(true);
    // The shared counter is copied before std::move gives the tool away.
    const std::shared_ptr<int> restored = curves->restored;
    doc.OpenEditTool(kToolToleranceCurves, std::move(curves));
    doc.CloseEditTools(TRUE);
    EXPECT_EQ(*restored, 1);
    EXPECT_EQ(doc.GetRecalculationCount(), before + 1);
    EXPECT_FALSE(doc.IsEntryModified(0));

    // The overlay alignment cancelled after changes: the earlier mark returns.
    doc.UpdateEntryTitle(TRUE, 0);
    // The second argument says that the entry was unmodified when the tool opened. Cancelling goes
    // back to that, so the mark set just before disappears.
    doc.OpenEditTool(kToolOverlayAlignment, std::make_unique<FakeTool>(true, false));
    doc.CloseEditTools(TRUE);
    EXPECT_FALSE(doc.IsEntryModified(0));

    // The zone lengths kept: marked, hint 12 with 128, then 1.
    hints.seen.clear();
    doc.OpenEditTool(kToolZoneLengths, std::make_unique<FakeTool>(true));
    doc.CloseEditTools(FALSE);
    EXPECT_TRUE(doc.IsEntryModified(0));
    ASSERT_GE(hints.seen.size(), 2u);
    // Other hints may come earlier; only the last two and their order are fixed.
    EXPECT_EQ(hints.seen[hints.seen.size() - 2], std::make_pair(int(kHintEditToolClosed), DWORD(128)));
    EXPECT_EQ(hints.seen.back().first, int(kHintRedraw));
    EXPECT_FALSE(doc.IsEditToolOpen());
    // The view is local to this test while the document belongs to the fixture, so it has to be
    // removed before it goes out of scope.
    doc.RemoveView(&hints);
}

// An opened run shows its whole extent (hint 1 with flag 32, then hint 0)
// unless it was saved with a zoom of its own, which it keeps (hint 1 alone).
TEST_F(DocumentTest, TheOvenStartToolOpensOnceOnARunWithSetUp)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    std::vector<std::pair<int, int>> made;
    // The factory records the dialog template and mode it was called with and returns an unchanged
    // tool, so closing it later has nothing to apply.
    doc.m_ovenStartToolFactory = [&made](int dialogTemplate, int mode) -> std::unique_ptr<IRunEditTool> {
        made.emplace_back(dialogTemplate, mode);
        return std::make_unique<FakeTool>(false);
    };
    // Without a process file the tool stays closed.
    doc.GetVekfile()->SetProcessFile(nullptr);
    EXPECT_FALSE(doc.OpenOvenStartTool(2));
    // Default process data gives the run what it lacked a moment ago, and the same call with mode
    // 2 now succeeds.
    doc.SetUpProcessFileDefaults(doc.GetVekfile());
    view.Clear();
    EXPECT_TRUE(doc.OpenOvenStartTool(2));
    EXPECT_FALSE(doc.OpenOvenStartTool(3));
    // A single record shows that both refused calls, the one without a process file and the one
    // while the tool was open, never reached the factory.
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{3295, 2}}));
    EXPECT_TRUE(doc.IsOvenStartToolOpen());
    EXPECT_EQ(view.Count(kHintEditToolClosed), 1);
    doc.CloseEditTools();
    EXPECT_FALSE(doc.IsOvenStartToolOpen());
}

TEST_F(DocumentTest, SavedZoomAndGraphCommands)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    CVekfile* run = doc.GetVekfile();
    const CZoom saved(CMilliseconds(1000), CMilliseconds(4000), 20.0, 80.0);
    run->AddSavedZoom(saved);
    view.Clear();
    // A number without a saved zoom does nothing.
    doc.OnCmdMsg(32847, nullptr);
    EXPECT_TRUE(view.hints.empty());
    // This number finds the one saved zoom: the run takes over 1000 to 4000 ms as its user zoom,
    // goes to zoom mode 2 and sends hint 2 alone.
    doc.OnCmdMsg(32845, nullptr);
    EXPECT_EQ(run->GetZoomMode(), 2);
    EXPECT_EQ(run->GetUserZoom().GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(run->GetUserZoom().GetEndTime().GetMilliseconds(), 4000);
    EXPECT_EQ(view.hints, std::vector<int>{2});

    view.Clear();
    doc.OnCmdMsg(32781, nullptr);
    // The temperature graph is shown already: no change, no hint.
    doc.OnCmdMsg(32806, nullptr);
    // Another graph is set by hand, so the same command now has something to change and must bring
    // the mode back to 1.
    frame.graphMode = 3;
    doc.OnCmdMsg(32806, nullptr);
    EXPECT_EQ(frame.graphMode, 1);
    // The whole list is compared, so a stray hint from the command that changes nothing would make
    // this fail.
    EXPECT_EQ(view.hints, (std::vector<int>{32, 6}));
}

TEST_F(DocumentTest, AnOpenedRunShowsTheZoomItWasSavedWith)
{
    struct Case
    {
        int mode;
        unsigned flag;
    };
    // Mode 0 stands for a run stored without a zoom of its own and expects flag 32; mode 3 is
    // stored with one and expects flag 0.
    for (const Case& c : {Case{0, 32u}, Case{3, 0u}}) {
        SCOPED_TRACE(c.mode);
        std::unique_ptr<CVekfile> stored = MakeRun(2, 40);
        // The whole extent is worked out before the run is written, so both cases store a run
        // whose full zoom is filled in.
        stored->UpdateFullZoom();
        const CZoom own(CMilliseconds(5000), CMilliseconds(9000), 30.0, 60.0);
        if (c.mode != 0) {
            stored->SetUserZoom(own);
            stored->SetZoomMode(c.mode);
        }
        // Each mode gets its own file name; with a shared one the second pass would meet a path
        // that is already open and only switch to it.
        const std::string path = folder.Path("zoom" + std::to_string(c.mode) + ".vek");
        ASSERT_TRUE(WriteSampleRun(stored.get(), path.c_str()));
        view.Clear();
        ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
        CVekfile* run = doc.GetVekfile();
        EXPECT_EQ(run->GetZoomMode(), c.mode);
        const CZoom& shown = run->GetUserZoom();
        const CZoom& expected = c.mode == 0 ? run->GetFullZoom() : own;
        EXPECT_EQ(shown.GetStartTime().GetMilliseconds(), expected.GetStartTime().GetMilliseconds());
        EXPECT_EQ(shown.GetEndTime().GetMilliseconds(), expected.GetEndTime().GetMilliseconds());
        // The extent must last longer than 0 ms, or the comparison for mode 0 could succeed on two
        // empty zooms.
        EXPECT_GT(run->GetFullZoom().GetDuration().GetMilliseconds(), 0);
        ASSERT_GE(view.hints.size(), 2u);
        // Hints and flags are parallel lists, so the same position counted from the end belongs to
        // one update.
        EXPECT_EQ(view.hints[view.hints.size() - 2], kHintRedraw);
        EXPECT_EQ(view.flags[view.flags.size() - 2], c.flag);
        EXPECT_EQ(view.hints.back(), 0);
    }
}

// The zoom a recalculation chooses: the process zoom only when it lasts,
// the zoom of the user only when kept; nothing for no run.
TEST_F(DocumentTest, RecalculationChoosesTheZoomShown)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    CVekfile* run = doc.GetVekfile();
    EXPECT_EQ(doc.RecalculateVekfile(nullptr, TRUE, FALSE, 1, 0, 99, TRUE, FALSE, FALSE), 0);
    // A process zoom of 0 ms: the full zoom is shown.
    ASSERT_EQ(run->GetProcessZoom().GetDuration().GetMilliseconds(), 0);
    run->SetUserZoom(CZoom(CMilliseconds(1000), CMilliseconds(2000), 0.0, 1.0));
    EXPECT_EQ(doc.RecalculateVekfile(run, TRUE, TRUE, 1, 0, 99, TRUE, FALSE, FALSE), 1);
    EXPECT_EQ(run->GetZoomMode(), 0);
    EXPECT_EQ(run->GetUserZoom().GetEndTime().GetMilliseconds(), run->GetFullZoom().GetEndTime().GetMilliseconds());
    // A zoom of the user survives when kept, not otherwise.
    run->SetUserZoom(CZoom(CMilliseconds(1000), CMilliseconds(2000), 0.0, 1.0));
    // This call and the next differ only in the eighth argument. With TRUE the zoom ending at 2000
    // ms stays and the mode is 3; with FALSE the mode falls back to 0 and that end is gone.
    doc.RecalculateVekfile(run, TRUE, FALSE, 1, 0, 99, TRUE, TRUE, FALSE);
    EXPECT_EQ(run->GetZoomMode(), 3);
    EXPECT_EQ(run->GetUserZoom().GetEndTime().GetMilliseconds(), 2000);
    doc.RecalculateVekfile(run, TRUE, FALSE, 1, 0, 99, TRUE, FALSE, FALSE);
    EXPECT_EQ(run->GetZoomMode(), 0);
    EXPECT_NE(run->GetUserZoom().GetEndTime().GetMilliseconds(), 2000);
}

// A changed run is redrawn and marked: a live run with flag 8192 and hint 33.
// A run of type 11 alone answers the type-11 recalculation, with hint 9's
// flag by the caller's flag and the missing results sets.
TEST_F(DocumentTest, ChangedRunsAreRecalculatedRedrawnAndMarked)
{
    AddRuns(2);
    // Entry 1 is made current while entry 0 stays untouched, so the test can show that only the
    // changed run is marked.
    doc.SetCurrentEntry(1);
    struct Case
    {
        bool live;
        std::vector<std::pair<int, unsigned>> hints;
    };
    for (const Case& c : {Case{false, {{kHintRedraw, 32u}}}, Case{true, {{kHintRedraw, 8192u}, {33, 0u}}}}) {
        SCOPED_TRACE(c.live);
        CVekfile* run = doc.GetVekfile();
        run->SetRealTime(c.live ? 1 : 0, false);
        doc.UpdateEntryTitle(FALSE, 1);
        view.Clear();
        doc.OnVekfilePropertiesChanged(run, TRUE);
        // Hints of number 0 are left out, so only the redraw and, for a live run, hint 33 with
        // their flags are compared.
        std::vector<std::pair<int, unsigned>> seen;
        for (size_t i = 0; i < view.hints.size(); ++i)
            if (view.hints[i] != 0)
                seen.emplace_back(view.hints[i], view.flags[i]);
        EXPECT_EQ(seen, c.hints);
        EXPECT_TRUE(doc.IsEntryModified(1));
        EXPECT_FALSE(doc.IsEntryModified(0));
        // The run goes back to not live, so the steps after the loop work on an ordinary run.
        run->SetRealTime(0, false);
    }

    doc.UpdateEntryTitle(FALSE, 1);
    view.Clear();
    // The run still has type 0 here, so the call must send no hint 9 and leave the entry unmarked.
    doc.RecalculateKindElevenRun(TRUE);
    EXPECT_EQ(view.Count(9), 0);
    EXPECT_FALSE(doc.IsEntryModified(1));
    doc.GetVekfile()->SetRunType(11);
    // The expected flags hold for a run without results sets, so that state is made sure of first.
    ASSERT_EQ(doc.GetVekfile()->GetResultsSetCount(), 0);
    // The caller's flag makes the difference of 2048: passing TRUE gives 800 and passing FALSE
    // gives 2848.
    for (const auto& [flag, expected] : {std::pair{TRUE, 800u}, std::pair{FALSE, 2848u}}) {
        view.Clear();
        doc.RecalculateKindElevenRun(flag);
        ASSERT_EQ(view.hints, std::vector<int>{9});
        EXPECT_EQ(view.flags.front(), expected);
    }
    EXPECT_TRUE(doc.IsEntryModified(1));
}

// Each product kind makes its own recipe class, reflow a board product; a
// kind without a recipe class of its own the plain recipe.
TEST_F(DocumentTest, DefaultRecipeAndProductFollowTheProductKind)
{
    struct Case
    {
        int family;
        const CRuntimeClass* recipe;
        const CRuntimeClass* product;
    };
    // The last row is the kind without a recipe class of its own, and reflow is the only one that
    // expects a product other than CProduct.
    const Case cases[] = {
        {kProductOven, RUNTIME_CLASS(COvenRecipe), RUNTIME_CLASS(CProduct)},
        {kProductReflow, RUNTIME_CLASS(CReflowRecipe), RUNTIME_CLASS(CNodedPcb)},
        {kProductKiln, RUNTIME_CLASS(CKilnRecipe), RUNTIME_CLASS(CProduct)},
        {kProductFurnace, RUNTIME_CLASS(CFurnaceRecipe), RUNTIME_CLASS(CProduct)},
        {kProductFood, RUNTIME_CLASS(CFoodRecipe), RUNTIME_CLASS(CProduct)},
        {kProductSolar, RUNTIME_CLASS(CSolarRecipe), RUNTIME_CLASS(CProduct)},
        {kProductAmbrel, RUNTIME_CLASS(CRecipe), RUNTIME_CLASS(CProduct)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        doc.SetProductFamily(c.family);
        // The caller owns what both functions create, hence the unique_ptr around each result.
        const std::unique_ptr<CRecipe> recipe(doc.CreateDefaultRecipe());
        const std::unique_ptr<CProduct> product(doc.CreateDefaultProduct());
        // Comparing the runtime class pointers demands exactly this class, so a class derived from
        // it would not pass.
        EXPECT_EQ(recipe->GetRuntimeClass(), c.recipe);
        EXPECT_EQ(product->GetRuntimeClass(), c.product);
    }
}

TEST_F(DocumentTest, ZoomForAToolFitsTheRun)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    view.Clear();
    doc.ZoomForTool(TRUE, FALSE);
    CVekfile* run = doc.GetVekfile();
    EXPECT_EQ(run->GetZoomMode(), 3);
    EXPECT_EQ(view.Count(2), 1);
    // The fitted zoom begins 2000 ms before time zero, and it is held as a zoom of the user, mode
    // 3.
    EXPECT_EQ(run->GetUserZoom().GetStartTime().GetMilliseconds(), -2000);
    // Forced back to the whole run.
    doc.ZoomForTool(FALSE, TRUE);
    EXPECT_EQ(run->GetZoomMode(), 0);
}

}  // namespace kalvix_doc_test
