#pragma once
// The wizards that judge or keep the run they download read it into a run of
// their own, never into the document's open run: leaving the page before the
// download forwards makes a fresh run and hands it to the download page.

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <gtest/gtest.h>

inline void ExpectTheDownloadFillsTheWizardsOwnRun(CCommsWizard& wizard)
{
    auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.m_pDownloadPage);
    ASSERT_NE(download, nullptr);
    int index = -1;
    for (int i = 0; i < wizard.GetPageCount(); ++i)
        if (wizard.GetPage(i) == download)
            index = i;
    ASSERT_GT(index, 0);
    CWizardDlgBase* before = wizard.GetPage(index - 1);
    EXPECT_EQ(download->GetOutputRun(), nullptr) << "nothing to fill before the page is reached";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first time" : "back and forwards again");
        before->OnActivatePage(FALSE, TRUE);
        CVekfile* run = wizard.GetDownloadedRun();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(download->GetOutputRun(), run);
        EXPECT_EQ(run->GetProbeCount(), 0) << "an empty run";
        // Going back leaves the run; the page is handed the one made now.
        before->OnActivatePage(FALSE, FALSE);
        EXPECT_EQ(download->GetOutputRun(), run);
    }
}
