// A wizard driven as the user drives it: Next on every page (Finish where
// Next gives way to it), waiting on the pages that talk to the logger.
#pragma once

#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <vector>

namespace kalvix::wizard::test {

// onPage runs with the page's number before the page is left; the numbers
// of the pages shown, in order. Stops at a page that does not move on (a
// logger page whose retry panel is up, say).
inline std::vector<int> RunWizardThrough(CWizard& wizard, const std::function<void(int)>& onPage)
{
    std::vector<int> shown;
    for (int step = 0; step < 40 && wizard.GetEndCode() == 0; ++step) {
        CWizardDlgBase* page = wizard.GetShownPage();
        if (page == nullptr)
            break;
        const int number = wizard.GetPageNumber(page);
        shown.push_back(number);
        if (auto* operation = dynamic_cast<CLoggerOperationPage*>(page)) {
            QElapsedTimer waited;
            waited.start();
            while (operation->m_nResult == -1 && waited.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (operation->m_nResult != 1)
                break;
        }
        QApplication::processEvents();
        if (wizard.GetShownPage() != page)
            continue;  // the page passed itself on when its work was done
        if (onPage)
            onPage(number);
        const bool next = wizard.IsButtonShown(CWizard::NextButton) && wizard.IsButtonEnabled(CWizard::NextButton);
        if (!next && wizard.IsButtonShown(CWizard::FinishButton) && wizard.IsButtonEnabled(CWizard::FinishButton)) {
            wizard.OnFinish();
            break;
        }
        wizard.OnNext();
        if (wizard.GetShownPage() == page && wizard.GetEndCode() == 0)
            break;
    }
    return shown;
}

} // namespace kalvix::wizard::test
