// Answers the technician's password prompt of a start-up screen with a
// text and counts the prompts (for the modal-loop handler of a test).
#pragma once

#include "kalvix/setup/ui/process_file_password_dlg.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>

namespace startup_test_support {

struct PasswordAnswer
{
    QString typed;
    int prompts = 0;
};

inline int AnswerPasswordPrompt(QDialog& dialog, PasswordAnswer& answer)
{
    auto* prompt = qobject_cast<CProcessFilePasswordDlg*>(&dialog);
    if (prompt == nullptr)
        return IDCANCEL;
    ++answer.prompts;
    prompt->EnsureInitialised();
    prompt->findChild<QLineEdit*>()->setText(answer.typed);
    prompt->OnOK();
    return prompt->GetEndCode() == IDOK ? IDOK : IDCANCEL;
}

} // namespace startup_test_support
