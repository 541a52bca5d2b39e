/*
 * Turns the text of an edit into a run file name, testing the text first and looking on disk last.
 * The caller's fileName is written once all tests have passed, so a refusal leaves it unchanged.
 */
#include "kalvix/dialogs/ui/runfile/new_run_file_name.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QLineEdit>

CString RunFileNameText(unsigned id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return text.empty() ? CString(fallback) : CString(text.c_str());
}

bool AcceptNewRunFileName(QLineEdit* edit, const CString& folder, CString& fileName)
{
    auto refuse = [edit](unsigned id, const char* fallback, UINT buttons) {
        const int answer = AfxMessageBox(RunFileNameText(id, fallback), buttons);
        edit->setFocus(Qt::OtherFocusReason);
        return answer;
    };
    CString name;
    if (!kalvix::ui::ToCStringExact(edit->text(), name)) {
        refuse(1182, "The name cannot be used for a file.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const CString title = RemoveFileExtension(name);
    // Used for the blank test alone; spaces within a name such as "oven 2" stay in the title.
    CString blankless = title;
    blankless.Remove(' ');
    if (blankless.IsEmpty()) {
        refuse(2533, "Please enter a name for the new run file.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!IsValidFileTitle(title)) {
        refuse(1182, "The name cannot be used for a file.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const CString candidate = title + RunFileNameText(761, ".vek");
    // The question is asked only when the file exists, and an answer other than Yes counts as a
    // refusal.
    if (kalvix::afx::PathExists(folder + candidate)
        && refuse(2532, "A run file of this name exists already. Do you want to replace it?",
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    fileName = candidate;
    return true;
}

CString FolderEndingInSeparator(CString folder)
{
    // Both kinds of slash count as an ending: "runs" becomes "runs/", while "runs\" stays as it
    // is.
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    return folder;
}
