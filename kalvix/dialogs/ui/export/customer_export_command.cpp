/*
 * Exports one run as a customer CSV record and handles the questions this raises for the user.
 * RunCustomerCsvExport reads the settings from the global options, replaces their folder with the
 * one chosen for this run, and hands both to the exporter. The exporter gets two callbacks, one
 * for a file that cannot be written and one for a file that already exists, and the second may
 * change the path. The closing message therefore takes its path from the exporter.
 */
#include "kalvix/dialogs/ui/export/customer_export_command.h"

#include "kalvix/dialogs/export/brenhold_export.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"

namespace customer_export_command {

constexpr unsigned kCannotWriteMessage = 2033;
constexpr unsigned kWrittenMessage = 61795;
constexpr unsigned kReplaceMessage = 61796;

// A file stands where the record would go (it may be the logger's text file
// the run was imported from): Yes replaces it, No saves the record under
// another name, Cancel writes nothing. True with the path to write.
bool AskBeforeReplacing(CString& path)
{
    // Each round asks about the current path. If run.csv exists and the user answers No and types
    // run2, an existing run2.csv brings the question up again, while a free name ends the loop.
    for (;;) {
        std::string pattern = LoadStringText(kReplaceMessage);
        if (pattern.empty())
            pattern = "%1 already exists.\nDo you want to replace it?\n\n"
                      "Yes replaces it, No saves the customer export under another name, Cancel writes nothing.";
        const int answer = AfxMessageBox(CString(FormatMessageText(pattern, {path.str()}).c_str()),
                                         MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (answer == IDYES)
            return true;
        if (answer != IDNO)
            return false;
        IAppServices* services = GetAppServices();
        // Browsing works on a copy, so cancelling it leaves path as it was.
        CString typed = path;
        if (!BrowseExportFileName(typed, false, nullptr, services ? services->GetGlobalOptions() : nullptr))
            return false;
        // The extension is added before the test, so the name checked is the one that will be
        // written: Lot7 becomes Lot7.csv.
        path = typed + ".csv";
        if (!kalvix::afx::PathExists(path) || kalvix::afx::IsFolderPath(path))
            return true;
    }
}

}  // namespace customer_export_command

// Copies the options into a plain structure for the exporter. The folder falls back to the runs'
// folder when none is set, but RunCustomerCsvExport overrides it.
SBrenholdSettings ReadBrenholdSettings(const CGlobalOptions& options)
{
    SBrenholdSettings settings;
    settings.exportDir = options.GetBrenholdExportDir();
    if (settings.exportDir.IsEmpty())
        settings.exportDir = options.GetVekfileDir();
    settings.includeHeaders = options.GetBrenholdExportIncludeHeaders() != 0;
    settings.deoilerLimitTemp = options.GetBrenholdDeoilerLimitTemp();
    settings.deoilerTimeAboveTemp = options.GetBrenholdDeoilerTimeAboveTemp();
    settings.dryerTimeAboveTemp = options.GetBrenholdDryerTimeAboveTemp();
    settings.dryerMaxTempLimit = options.GetBrenholdDryerMaxTempLimit();
    settings.brazingRangeFrom = options.GetBrenholdBrazingRangeFrom();
    settings.brazingRangeTo = options.GetBrenholdBrazingRangeTo();
    settings.preheatMaxTempLimit = options.GetBrenholdBrazingPreHeatMaxTempLimit();
    settings.znDiffusionTimeAboveTemp = options.GetBrenholdZnDiffusionTimeAboveTemp();
    settings.mgDiffusionRangeFrom = options.GetBrenholdMgDiffusionRangeFrom();
    settings.mgDiffusionRangeTo = options.GetBrenholdMgDiffusionRangeTo();
    settings.brazingTimeAbove = options.GetBrenholdBrazingTimeAbove();
    return settings;
}

CString CustomerExportFolder(const CGlobalOptions& options, const CVekfile& run)
{
    // A folder of its own chosen in the options goes first; else the run's
    // own folder, where the user keeps the run; else the runs' folder.
    const CString chosen = options.GetBrenholdExportDir();
    // A chosen folder equal to the runs' folder counts as no choice. If both are Runs and the run
    // lies in Runs\Lot7, the record goes to Runs\Lot7.
    if (!chosen.IsEmpty() && chosen != options.GetVekfileDir())
        return chosen;
    const CString runFolder = GetDirectoryFromPath(run.GetFilename());
    // A run without a folder in its name, or whose folder is gone, drops to the last choice.
    if (!runFolder.IsEmpty() && kalvix::afx::IsFolderPath(runFolder.GetString()))
        return runFolder;
    return options.GetVekfileDir();
}

// Returns 0 without asking anything when the run, the options or the formatter is missing,
// otherwise the exporter's result.
int RunCustomerCsvExport(CVekfile* run)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    CUnitsFormatter* units = services ? services->GetUnitsFormatter() : nullptr;
    if (!run || !options || !units)
        return 0;
    SBrenholdSettings settings = ReadBrenholdSettings(*options);
    // Set before the exporter is made, which receives the address of these settings; they are
    // declared first and so outlive it.
    settings.exportDir = CustomerExportFolder(*options, *run);
    CBrenholdExport exporter(units, &settings, run);
    const int result = exporter.Export([](const CString& path) {
        CString text;
        // The cast selects the Format overload that loads its pattern from the string resources.
        text.Format(static_cast<UINT>(customer_export_command::kCannotWriteMessage), path.GetString());
        return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION) == IDYES;
    }, customer_export_command::AskBeforeReplacing);
    // The user is told where the record went.
    if (exporter.WasWritten()) {
        const CString path = exporter.GetWrittenPath();
        std::string pattern = LoadStringText(customer_export_command::kWrittenMessage);
        if (pattern.empty())
            pattern = "The customer export was written to %1.";
        AfxMessageBox(CString(FormatMessageText(pattern, {path.str()}).c_str()), MB_OK | MB_ICONINFORMATION);
    }
    return result;
}
