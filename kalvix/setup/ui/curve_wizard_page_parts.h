// What the curve wizards' run-choice and save pages share: choosing the run
// a curve comes from (the current run or a run file) and showing and
// choosing the folder and name a curve is saved under.
#pragma once

#include "platform/afx/afxstring.h"

#include <memory>

class CGlobalOptions;
class CProbeColourComboBox;
class CVekfile;
class CWizardDlgBase;

namespace curve_wizard_page_parts {

// A run that can give a curve: one with an enabled temperature probe.
bool OffersTemperatureProbe(const CVekfile* run);
// Selects the current-run radio when the run offers a temperature probe,
// else the file radio with the other disabled; whether it was offered.
bool InitRunChoice(CWizardDlgBase& page, int currentId, int fileId, int labelId, const CVekfile* currentRun);
// The browse button with the file radio; Next once a file is chosen.
void EnableRunBrowse(CWizardDlgBase& page, int browseId, bool fromFile, const CString& path);
// Asks for a run file; the path is kept, and its name shown in the label,
// only when the run opens.
void BrowseRunFile(CWizardDlgBase& page, int labelId, CString& path);
// The run of the file, named after it, with every probe enabled when none
// of its temperature probes is; null when it does not open.
std::unique_ptr<CVekfile> OpenChosenRun(const CString& path);

// The run's probes in the drop-down, in their trace colours when there are
// options (item data: the probe's index in the run); the entry of the probe
// is selected, else the first.
void FillRunProbeCombo(CProbeColourComboBox* combo, CGlobalOptions* options, const CVekfile* run, int probe);

// The fixed curve folder hides the browse button and shows its files.
void InitSaveFolder(CWizardDlgBase& page, CGlobalOptions* options, int browseId, int listId, int folderId,
                    const CString& pattern);
void ShowSaveFolder(CWizardDlgBase& page, int folderId, const CString& folder);
// The file chosen in the list: its name into the name edit, its folder.
void TakeListedFile(CWizardDlgBase& page, int listId, int nameId, int folderId, CString& folder);
// The save dialog on the options' curve folder; false when cancelled,
// else the name without extension and the folder of the file chosen.
bool PromptSaveFile(CWizardDlgBase& page, CGlobalOptions* options, unsigned filterId, unsigned extensionId,
                    unsigned kindNameId, int nameId, int folderId, CString& fileName, CString& folder,
                    CString* chosenPath = nullptr);

} // namespace curve_wizard_page_parts
