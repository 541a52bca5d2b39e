#pragma once
// A logger wizard's battery page entered going forward and then left with
// Next, the mains-rejection question (asked when the logger's rejection
// differs from the options') answered as given: whether the page let the
// user go on, and how many questions it asked.

#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"

struct SBatteryPageOutcome
{
    int complete = 0;
    int asked = 0;
};

inline SBatteryPageOutcome LeaveBatteryPageAnswering(CWizardDisplayBatteryCharge& page, int answer)
{
    SBatteryPageOutcome outcome;
    CGlobalOptions::SetQuestionHandler([&outcome, answer](const CString&) {
        ++outcome.asked;
        return answer;
    });
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    page.OnEnterPage(TRUE);
    outcome.complete = page.IsPageComplete(TRUE);
    CGlobalOptions::SetQuestionHandler(nullptr);
    return outcome;
}
