/*
 * Checks that a scoped runner answers requests of its own record type for as long as its block
 * lasts, that nested runners stack, and that a runner hands its results back through the request
 * it was given.
 */
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"

namespace command_runners_test {

TEST(CommandRunners, RunsTheRegisteredWindowAndRestoresTheOneBefore)
{
    SSavedZoomsRequest request;
    // With no runner in place the optional is empty, which stays distinct from a runner that ran
    // and returned 0.
    EXPECT_FALSE(CCommandRunners::Run(request).has_value());
    {
        CScopedCommandRunner<SSavedZoomsRequest> outer([](SSavedZoomsRequest&) { return 1; });
        {
            CScopedCommandRunner<SSavedZoomsRequest> inner([](SSavedZoomsRequest&) { return 2; });
            EXPECT_EQ(CCommandRunners::Run(request), 2);
            // Another record's runner is apart.
            SMergeWizardRequest merge;
            EXPECT_FALSE(CCommandRunners::Run(merge).has_value());
        }
        // The inner scope has ended by now, so leaving it must bring the outer runner back, not
        // just empty the slot.
        EXPECT_EQ(CCommandRunners::Run(request), 1);
    }
    EXPECT_FALSE(CCommandRunners::IsRegistered<SSavedZoomsRequest>());
    // The outputs come back in the record.
    CScopedCommandRunner<SMergeWizardRequest> merge([](SMergeWizardRequest& r) {
        r.mergedPath = "merged.vek";
        return 1;
    });
    SMergeWizardRequest wizard;
    EXPECT_EQ(CCommandRunners::Run(wizard), 1);
    EXPECT_EQ(wizard.mergedPath, CString("merged.vek"));
}

} // namespace command_runners_test
