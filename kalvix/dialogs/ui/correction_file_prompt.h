#pragma once
// The open dialog for correction files (stores whose root holds a
// measurement correction) in the options' run-file folder, with the
// options' fixed-folder and sub-folder settings.

#include "kalvix/dialogs/ui/file_prompts.h"

// True with the chosen file in path; false on cancel or without options.
bool PromptCorrectionFile(CGlobalOptions* options, UINT filterId, UINT extensionId, UINT kindNameId,
                          FilePromptValidator validator, QWidget* parent, CString& path);
