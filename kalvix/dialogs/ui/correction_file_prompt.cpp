/*
 * Turns the options and the caller's text ids into one file-prompt request and runs it.
 */
#include "kalvix/dialogs/ui/correction_file_prompt.h"

#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

bool PromptCorrectionFile(CGlobalOptions* options, UINT filterId, UINT extensionId, UINT kindNameId,
                          FilePromptValidator validator, QWidget* parent, CString& path)
{
    if (options == nullptr)
        return false;
    // The path goes in as the start folder and comes out as the chosen file, so its former content
    // is lost even on cancel; without options it stays untouched.
    path = options->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = filterId;
    request.defaultExtensionId = extensionId;
    request.kindNameId = kindNameId;
    request.path = &path;
    request.className = "CMeasurementCorrection";
    request.rootPath = "MeasurementCorrection";
    request.fixedFolder = options->GetFixVekfileDir();
    request.searchSubFolders = options->GetSearchSubVekfileDir();
    request.validator = std::move(validator);
    request.parent = parent;
    request.options = options;
    return PromptFileName(request) == IDOK;
}
