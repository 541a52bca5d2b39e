/*
 * Helper functions that wizard pages call with their own control ids. Nothing is kept here between
 * calls: the chosen path, folder and name belong to the page and come in by reference. On the run
 * side a page sets up its two radios, lets a file be picked, and later opens that file again from
 * the stored path to fill the probe drop-down. On the save side the folder is either a fixed one
 * whose files are listed or one picked in a prompt, and both ways end in ShowSaveFolder.
 */
#include "kalvix/setup/ui/curve_wizard_page_parts.h"

#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

namespace curve_wizard_page_parts {

bool OffersTemperatureProbe(const CVekfile* run)
{
    return run != nullptr && run->CountProbesOfType(0, false, true) > 0;
}

bool InitRunChoice(CWizardDlgBase& page, int currentId, int fileId, int labelId, const CVekfile* currentRun)
{
    // The tooltips are created and the label gets an empty tip here, so that BrowseRunFile has one
    // to update once a file is chosen.
    page.CreateToolTips();
    page.AddToolTip(page.GetDlgItem(labelId), CString());
    const bool current = OffersTemperatureProbe(currentRun);
    page.CheckDlgButton(currentId, current);
    page.CheckDlgButton(fileId, !current);
    page.EnableDlgItem(currentId, current);
    return current;
}

void EnableRunBrowse(CWizardDlgBase& page, int browseId, bool fromFile, const CString& path)
{
    page.EnableDlgItem(browseId, fromFile);
    // A page without a wizard has no Next button to switch. With the current run chosen Next is on
    // whatever the path holds; with a file it waits for a path.
    if (CWizard* wizard = page.GetWizard())
        wizard->EnableNext(fromFile ? !path.IsEmpty() : TRUE);
}

void BrowseRunFile(CWizardDlgBase& page, int labelId, CString& path)
{
    CString chosen;
    if (!PromptFirstFileName(chosen, 1, 0, 0, 0, nullptr, "", &page) || chosen.IsEmpty())
        return;
    // Opened only to prove that the file can be read, and dropped when this function returns;
    // OpenChosenRun opens it anew from the path.
    std::unique_ptr<CVekfile> run(OpenVekfile(chosen, 0));
    if (!run)
        return;
    path = chosen;
    const CString shown = GetFileNameFromPath(chosen);
    page.SetDlgItemText(labelId, FitPathToWindow(shown, page.GetDlgItem(labelId)));
    page.UpdateToolTipText(page.GetDlgItem(labelId), shown);
}

std::unique_ptr<CVekfile> OpenChosenRun(const CString& path)
{
    std::unique_ptr<CVekfile> run(path.IsEmpty() ? nullptr : OpenVekfile(path, 0));
    if (!run)
        return nullptr;
    run->SetFilename(GetFileNameFromPath(path));
    if (!OffersTemperatureProbe(run.get()))
        for (int i = 0; i < run->GetProbeCount(true); ++i)
            if (CProbeResult* probe = run->GetProbeResult(i))
                probe->SetEnabled(1);
    return run;
}

void FillRunProbeCombo(CProbeColourComboBox* combo, CGlobalOptions* options, const CVekfile* run, int probe)
{
    if (combo == nullptr)
        return;
    // Cleared before the run is looked at, so that a null run leaves an empty list instead of the
    // probes of an earlier one.
    combo->clear();
    if (run == nullptr)
        return;
    if (options != nullptr) {
        combo->SetProbeColors(options->GetProbeColors());
        FillProbeComboBox(combo, options->GetProbeColors(), options->GetLoggerColors(), run, 0, true, false, nullptr);
    } else {
        // Without options the entries are plain numbers, and a missing result is skipped. If index
        // 1 has none, indexes 0 and 2 stand at positions 0 and 1, which is why the selection below
        // searches the item data and not the position.
        for (int i = 0; i < run->GetProbeCount(true); ++i)
            if (const CProbeResult* result = run->GetProbeResult(i))
                combo->addItem(QStringLiteral("#%1").arg(result->GetProbeNumber()), i);
    }
    const int found = combo->findData(probe);
    combo->setCurrentIndex(found >= 0 ? found : 0);
}

void InitSaveFolder(CWizardDlgBase& page, CGlobalOptions* options, int browseId, int listId, int folderId,
                    const CString& pattern)
{
    const bool fixed = options != nullptr && options->GetFixToleranceDir();
    page.GetDlgItem(browseId)->setVisible(!fixed);
    page.GetDlgItem(listId)->setVisible(fixed);
    if (fixed)
        page.GetDlgItemAs<CFileListBox>(listId)->Fill(options->GetToleranceDir(), pattern,
                                                      options->GetSearchSubToleranceDir(), false);
    page.CreateToolTips();
    page.AddToolTip(page.GetDlgItem(folderId), CString());
}

void ShowSaveFolder(CWizardDlgBase& page, int folderId, const CString& folder)
{
    page.SetDlgItemText(folderId, FitPathToWindow(folder, page.GetDlgItem(folderId)));
    // The text is set even on a page that never created tooltips; only the tip is left out then.
    if (page.GetToolTips() != nullptr)
        page.UpdateToolTipText(page.GetDlgItem(folderId), folder);
}

void TakeListedFile(CWizardDlgBase& page, int listId, int nameId, int folderId, CString& folder)
{
    auto* list = page.GetDlgItemAs<CFileListBox>(listId);
    const CString chosen = list ? list->GetSelectedFileName() : CString();
    if (chosen.IsEmpty())
        return;
    // For a listed D:\Curves\Lead.ext the name edit gets Lead, and folder takes the directory
    // part.
    page.SetDlgItemText(nameId, RemoveFileExtension(GetFileNameFromPath(chosen)));
    folder = GetDirectoryFromPath(chosen);
    ShowSaveFolder(page, folderId, folder);
}

bool PromptSaveFile(CWizardDlgBase& page, CGlobalOptions* options, unsigned filterId, unsigned extensionId,
                    unsigned kindNameId, int nameId, int folderId, CString& fileName, CString& folder,
                    CString* chosenPath)
{
    // The prompt starts from the options' folder, and from the caller's only when there are no
    // options. The same variable then brings back the chosen file, because the request holds its
    // address.
    CString path = options ? options->GetToleranceDir() : folder;
    SFilePromptRequest prompt{.filterId = filterId, .defaultExtensionId = extensionId, .path = &path, .open = 0,
                              .preview = 0, .fileName = page.GetDlgItemText(nameId), .kindNameId = kindNameId,
                              .parent = &page, .options = options};
    if (!PromptFileName(prompt) || path.IsEmpty())
        return false;
    fileName = RemoveFileExtension(GetFileNameFromPath(path));
    page.SetDlgItemText(nameId, fileName);
    folder = GetDirectoryFromPath(path);
    ShowSaveFolder(page, folderId, folder);
    if (chosenPath)
        *chosenPath = path;
    return true;
}

} // namespace curve_wizard_page_parts
