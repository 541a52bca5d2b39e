/*
 * Connects the saving of predictions to a save dialog and a message box by replacing two handlers.
 * Install keeps the handlers it replaces in a function-local static and Remove puts them back, so
 * the calls work as a pair.
 */
#include "kalvix/dialogs/ui/prediction_file_prompt.h"

#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "platform/ui/message_box.h"

namespace {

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
    return PromptSavePredictionName(path) != 0;
}

void ShowPredictionError(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

void InstallPredictionFilePrompts()
{
    SPreviousPrompts& previous = Previous();
    // A second install would store this file's own handlers as the earlier ones, and Remove could
    // no longer restore the real ones.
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
