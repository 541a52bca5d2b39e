// The SPC wizard answered as a user does: the folder of runs typed and
// searched, Next through every page of its mode, then Finish.
#pragma once

#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/spc/ui/spc_wizard.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <functional>
#include <string>

namespace spc_wizard_driver {

// What drives the real wizard shown through to Finish, searching the folder
// given (empty: no search, the runs are the trend's own); each page shown is
// first given to the look, when there is one.
inline std::function<int(QDialog&)> SpcWizardDriver(const std::string& runFolder,
                                                    std::function<void(CWizardDlgBase&)> look = {})
{
    return [runFolder, look](QDialog& shown) {
        auto* wizard = dynamic_cast<CSPCWizard*>(&shown);
        if (wizard == nullptr)
            return IDCANCEL;
        wizard->show();
        QApplication::processEvents();
        if (!runFolder.empty()) {
            CWizardDlgBase* page = wizard->GetCurrentPage();
            dynamic_cast<QLineEdit*>(page->GetDlgItem(IDC_SPC_FOLDER))->setText(QString::fromStdString(runFolder));
            dynamic_cast<QAbstractButton*>(page->GetDlgItem(IDC_SPC_SEARCH))->click();
        }
        for (int page = 1; page < static_cast<int>(CSPCWizard::PagesOfMode(wizard->GetMode()).size()); ++page) {
            if (look)
                look(*wizard->GetCurrentPage());
            wizard->GetButton(CWizard::NextButton)->click();
            QApplication::processEvents();
        }
        if (look)
            look(*wizard->GetCurrentPage());
        wizard->GetButton(CWizard::FinishButton)->click();
        QApplication::processEvents();
        return wizard->GetEndCode();
    };
}

} // namespace spc_wizard_driver
