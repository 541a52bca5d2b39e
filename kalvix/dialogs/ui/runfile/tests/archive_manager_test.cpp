// Live recordings archived at their period: the timer's schedule, a dialog
// in front postponing the archive, the fresh live run, a save that fails
// keeping the recording live, and the saved archive among the recent files.
#include "kalvix/dialogs/ui/runfile/archive_manager.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace archive_manager_test {

// Stands in for the document that the archive manager works on, so that archiving runs without a
// main window or a logger. The manager asks it whether it may archive, has it save the recorded
// run and hands it the fresh live run that takes the recorded one's place. Tests steer it through
// its public flags and read its counters and saved names. OnTimer and ArchiveNow are called
// directly, so no test waits for a real timer.
class CFakeArchiveDocument : public IArchiveDocument
{
public:
    bool IsReadyForArchive() const override { return ready; }
    bool IsUniformitySurveyRunning() const override { return survey; }
    bool IsForeignWindowInFront() const override { return dialogInFront; }
    void CloseEditingStates() override { ++closedStates; }
    // One live recording for as long as a run is held, at run index 0.
    int GetLiveRecordingCount() const override { return run ? 1 : 0; }
    int GetLiveRecordingRunIndex(int) const override { return 0; }
    CVekfile* GetRun(int) const override { return run.get(); }
    bool IsMultipleLoggerMode() const override { return false; }
    void FinishRecordedRun(CVekfile*) override { ++finished; }
    void PrepareLiveRun(CVekfile*) override {}
    // Takes ownership of fresh and deletes the run held before. A pointer to the old run may be
    // compared after a successful archive but no longer dereferenced.
    void ReplaceRun(int, CVekfile* fresh) override { run.reset(fresh); }
    int SaveArchivedRun(CVekfile* saved) override
    {
        // Noted before the result is decided, so failed attempts are in the list as well.
        savedNames.push_back(saved->GetFilename());
        // Leaves a small real file under the archive's name when the save is to succeed.
        if (saveWorks)
            std::ofstream(saved->GetFilename().GetString()) << "archived";
        return saveWorks ? 1 : 0;
    }
    void AddRecentFile(const CString&) override {}

    std::unique_ptr<CVekfile> run;
    bool ready = true;
    bool survey = false;
    bool dialogInFront = false;
    bool saveWorks = true;
    int closedStates = 0;
    int finished = 0;
    std::vector<CString> savedNames;
};

// Prepares a document with one live run that has samples, a file name and an oven start, and
// options with periodic saving on. The scratch folder is declared first and so destroyed last,
// after the run and the managers that use paths in it.
class ArchiveManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        options.SetSaveDataPeriodically(1);
        options.SetVekfileDir(dir.File("").c_str());
        document.run = MakeSampleRun(3, 40, [](int p, int s) { return 20.0 + p + s; }, true);
        document.run->SetFilename(dir.File("Live.vek").c_str());
        // A start time other than zero, so that its reset in the fresh run can be seen.
        if (CRecipe* recipe = document.run->GetRecipe())
            recipe->GetOvenStart().SetTime(CMilliseconds(90000));
    }

    model_a::ScratchDir dir;
    CGlobalOptions options;
    CFakeArchiveDocument document;
    // The texts from which the fresh run's name is built: "Run", the date and time, then ".vek".
    CScopedStringTable texts{{{761, ".vek"}, {2583, "Run"}}};
};

TEST_F(ArchiveManagerTest, ThePeriodMakesTheTimersSchedule)
{
    struct Case
    {
        long long period;
        int interval;
        int ticks;
    };
    // Periods are in milliseconds. Below 60000 the timer ticks every 10000, from there on every
    // 60000, and the ticks per archive are the whole intervals in the period, at least one. So
    // 59999 gives 5 ticks of 10000, 150000 gives 2 of 60000, and 0 still gives 1.
    for (const Case& c : std::vector<Case>{{0, 10000, 1}, {9999, 10000, 1}, {10000, 10000, 1}, {59999, 10000, 5},
                                           {60000, 60000, 1}, {90000, 60000, 1}, {150000, 60000, 2}}) {
        options.SetSaveDataEvery(static_cast<int>(c.period));
        CArchiveManager manager(&document, &options);
        manager.Start();
        ASSERT_TRUE(manager.IsRunning()) << c.period;
        EXPECT_EQ(manager.GetTimer()->GetInterval(), static_cast<UINT>(c.interval)) << c.period;
        EXPECT_EQ(manager.GetTicksPerArchive(), c.ticks) << c.period;
        manager.Stop();
        EXPECT_FALSE(manager.IsRunning());
    }
    // Switched off, or measuring a uniformity survey: no timer.
    options.SetSaveDataPeriodically(0);
    CArchiveManager off(&document, &options);
    off.Start();
    EXPECT_FALSE(off.IsRunning());
    // Saving is switched on again, so the survey is the only thing left that keeps the timer from
    // starting.
    options.SetSaveDataPeriodically(1);
    document.survey = true;
    off.Start();
    EXPECT_FALSE(off.IsRunning());
}

TEST_F(ArchiveManagerTest, ADialogInFrontPostponesTheArchiveToTheNextTick)
{
    // 20000 makes two ticks of 10000 per archive.
    options.SetSaveDataEvery(20000);
    CArchiveManager manager(&document, &options);
    manager.Start();
    // The first of two ticks: nothing is due yet.
    EXPECT_EQ(manager.OnTimer(), 0);
    document.dialogInFront = true;
    // The second tick makes the archive due, but the dialog in front holds it back.
    EXPECT_EQ(manager.OnTimer(), 0);
    EXPECT_TRUE(document.savedNames.empty());
    document.dialogInFront = false;
    // The postponed archive is made on the very next tick, without counting two more.
    EXPECT_EQ(manager.OnTimer(), 1);
    ASSERT_EQ(document.savedNames.size(), 1u);
    EXPECT_EQ(document.savedNames[0], CString(dir.File("Live.vek").c_str()));
    // The count starts over after an archive.
    EXPECT_EQ(manager.GetTickCount(), 0);
}

TEST_F(ArchiveManagerTest, TheFreshLiveRunKeepsItsSetUpWithoutSamples)
{
    CArchiveManager manager(&document, &options);
    const COleDateTime moment(2024, 5, 1, 14, 30, 0);
    // A fixed clock makes the start time and the file name predictable.
    manager.SetNow([moment] { return moment; });
    // A second logger recording with the run.
    auto logger = MakeSampleRun(2, 30, [](int, int) { return 40.0; }, false);
    logger->SetLiveGroupMember(1);
    // The run takes ownership of the overlay, hence the release.
    document.run->AddOverlay(logger.release());
    const CVekfile* recorded = document.run.get();
    // Read before archiving, since the recorded run is deleted when the document replaces it.
    const int probes = recorded->GetProbeCount(true);
    manager.ArchiveNow();
    ASSERT_NE(document.run.get(), nullptr);
    const CVekfile* live = document.run.get();
    // The fresh run was created while the recorded one still existed, so their addresses are sure
    // to differ.
    EXPECT_NE(live, recorded);
    EXPECT_EQ(live->GetProbeCount(true), probes);
    for (int i = 0; i < probes; ++i) {
        const CProbeResult* probe = const_cast<CVekfile*>(live)->GetProbeResult(i);
        ASSERT_NE(probe, nullptr);
        EXPECT_FALSE(probe->HasData(0)) << i;
    }
    ASSERT_NE(live->GetRecipe(), nullptr);
    // The recipe is kept, but its oven start of 90000 is cleared for the new recording.
    EXPECT_EQ(live->GetRecipe()->GetOvenStart().GetTime().GetMilliseconds(), 0);
    EXPECT_EQ(live->GetStartDateTime(), moment);
    // The second logger records afresh with it.
    ASSERT_EQ(live->GetOverlayCount(), 1);
    const CVekfile* second = live->GetOverlay(0);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(const_cast<CVekfile*>(second)->GetProbeResult(0)->HasData(0));
    EXPECT_EQ(second->GetStartDateTime(), moment);
    // The name comes from the fixed clock to the minute, with a dash in place of the colon between
    // 14 and 30.
    EXPECT_EQ(live->GetFilename(), CString(dir.File("Run 2024-05-01 14-30.vek").c_str()));
    // Finished once for the whole recording, not once more for the second logger.
    EXPECT_EQ(document.finished, 1);
}

TEST_F(ArchiveManagerTest, ARecordingWhoseSaveFailsStaysLiveForTheNextTick)
{
    document.saveWorks = false;
    CArchiveManager manager(&document, &options);
    const CVekfile* recorded = document.run.get();
    manager.ArchiveNow();
    EXPECT_EQ(document.run.get(), recorded);
    // The same run with its samples still in it, so nothing recorded is lost by the failed save.
    EXPECT_TRUE(document.run->GetProbeResult(0)->HasData(0));
    EXPECT_TRUE(options.GetRecentFilePaths().empty());
    document.saveWorks = true;
    manager.ArchiveNow();
    EXPECT_NE(document.run.get(), recorded);
    // Both attempts are listed; index 1 is the one that succeeded.
    ASSERT_EQ(document.savedNames.size(), 2u);
    // The archive is offered in the File menu under its name.
    ASSERT_EQ(options.GetRecentFilePaths().size(), 1u);
    // The recent files are read from the options, because the fake document's AddRecentFile does
    // nothing.
    EXPECT_EQ(options.GetRecentFilePath(0), document.savedNames[1]);
    ASSERT_EQ(options.GetRecentFileNames().size(), 1u);
    EXPECT_EQ(options.GetRecentFileNames()[0], document.savedNames[1]);
}

} // namespace archive_manager_test
