#include "kalvix/graph/ui/editors/oven_editor_factory.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"

std::unique_ptr<CGOvenEditor> MakeOvenEditorForFamily(int productFamily, int ovenTypeCode)
{
    const int code = ovenTypeCode;
    switch (productFamily) {
    case kFamilyReflow:
        if (code == 0)
            return std::make_unique<CGOvenEditor>();
        if (code == 3 || code == 5)
            return std::make_unique<CGWaveSolderOvenEditor>();
        return std::make_unique<CGBatchOvenEditor>();
    case kFamilyFurnace:
        if (code == 0)
            return std::make_unique<CGFurnaceEditor>();
        return std::make_unique<CGBatchOvenEditor>();
    case kFamilyOven:
        if (code == 0)
            return std::make_unique<CGPaintOvenEditor>();
        return std::make_unique<CGBatchOvenEditor>();
    case kFamilyFood:
        if (code == 0)
            return std::make_unique<CGOvenEditor>();
        return std::make_unique<CGBatchOvenEditor>();
    case kFamilyKiln:
        if (code == 0 || code == 1)
            return std::make_unique<CGBatchOvenEditor>();
        if (code == 4)
            return std::make_unique<CGKilnTunnelOvenEditor>();
        return std::make_unique<CGOvenEditor>();
    case kFamilySolar:
        if (IsTimedOvenType(code))
            return std::make_unique<CGBatchOvenEditor>();
        return std::make_unique<CGOvenEditor>();
    default:
        return std::make_unique<CGOvenEditor>();
    }
}

std::unique_ptr<CGOvenEditor> CreateOvenEditor(int ovenTypeCode)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
    if (!options || !formatter)
        return nullptr;
    const int family = options->GetProductFamily();
    std::unique_ptr<CGOvenEditor> editor = MakeOvenEditorForFamily(family, ovenTypeCode);
    editor->SetShowTimeInZone(family == kFamilySolar && IsTimedOvenType(ovenTypeCode) ? 1 : 0);
    editor->SetUnitsFormatter(formatter);
    editor->SetShowUpperLimits(1);
    editor->SetShowLowerLimits(family == kFamilyOven && options->GetOvenZonesHaveLowerAndUpperHeaters() == 0 ? 0 : 1);
    return editor;
}
