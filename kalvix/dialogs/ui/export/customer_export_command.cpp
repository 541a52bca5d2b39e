#include "kalvix/dialogs/ui/export/customer_export_command.h"

#include "kalvix/dialogs/export/brenhold_export.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

namespace customer_export_command {

constexpr unsigned kCannotWriteMessage = 2033;

}  // namespace customer_export_command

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

int RunCustomerCsvExport(CVekfile* run)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    CUnitsFormatter* units = services ? services->GetUnitsFormatter() : nullptr;
    if (!run || !options || !units)
        return 0;
    const SBrenholdSettings settings = ReadBrenholdSettings(*options);
    CBrenholdExport exporter(units, &settings, run);
    return exporter.Export([](const CString& path) {
        CString text;
        text.Format(static_cast<UINT>(customer_export_command::kCannotWriteMessage), path.GetString());
        return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION) == IDYES;
    });
}
