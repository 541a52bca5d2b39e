#include "kalvix/dialogs/ui/prediction_file_prompt.h"

#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <string>

namespace {

constexpr unsigned kPredictionExtensionId = 1111;

struct SPreviousPrompts
{
    PredictionPathPrompt prompt;
    PredictionErrorDisplay display;
    bool installed = false;
};

SPreviousPrompts& Previous()
{
    static SPreviousPrompts previous;
    return previous;
}

bool AskPredictionPath(CString& path)
{
    std::string extension = LoadStringText(kPredictionExtensionId);
    if (!extension.empty() && extension.front() == '.')
        extension.erase(0, 1);
    if (extension.empty())
        extension = "pdn";
    CString filter;
    filter.Format("Prediction files (*.%s)|*.%s|All files (*.*)|*.*||", extension.c_str(), extension.c_str());
    CFileDialog dialog(FALSE, extension.c_str(), path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

void ShowPredictionError(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

void InstallPredictionFilePrompts()
{
    SPreviousPrompts& previous = Previous();
    if (previous.installed)
        return;
    previous.prompt = SetPredictionPathPrompt(AskPredictionPath);
    previous.display = SetPredictionErrorDisplay(ShowPredictionError);
    previous.installed = true;
}

void RemovePredictionFilePrompts()
{
    SPreviousPrompts& previous = Previous();
    if (!previous.installed)
        return;
    SetPredictionPathPrompt(previous.prompt);
    SetPredictionErrorDisplay(previous.display);
    previous = SPreviousPrompts{};
}
