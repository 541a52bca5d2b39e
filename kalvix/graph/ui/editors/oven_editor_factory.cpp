/*
 * Picks the editor or preview class for an oven from the product family and the oven's type code,
 * then sets it up from the program's services. The choice takes two steps: a family and code are
 * first turned into a framing, and the framing into a class. The Make functions for a family do
 * just that and need no services, while the Create functions read the family from the global
 * options and return null when what they need is absent. Previews share the editors' rules except
 * where they have their own.
 */
#include "kalvix/graph/ui/editors/oven_editor_factory.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"
#include "kalvix/graph/ui/editors/g_process_oven_previews.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"

namespace {

// The framing of an oven type for a product family.
enum class EOvenFraming { Plain, WaveSolder, Batch, Furnace, Paint, KilnTunnel };

// Codes not named for a family fall to the last choice on its line: reflow type 2 becomes Batch,
// kiln type 2 Plain. A family not listed is Plain for every code.
EOvenFraming OvenFramingFor(int productFamily, int code)
{
    switch (productFamily) {
    case kFamilyReflow:
        return code == 0 ? EOvenFraming::Plain : code == 3 || code == 5 ? EOvenFraming::WaveSolder : EOvenFraming::Batch;
    case kFamilyFurnace:
        return code == 0 ? EOvenFraming::Furnace : EOvenFraming::Batch;
    case kFamilyOven:
        return code == 0 ? EOvenFraming::Paint : EOvenFraming::Batch;
    case kFamilyFood:
        return code == 0 ? EOvenFraming::Plain : EOvenFraming::Batch;
    case kFamilyKiln:
        return code == 0 || code == 1 ? EOvenFraming::Batch : code == 4 ? EOvenFraming::KilnTunnel : EOvenFraming::Plain;
    case kFamilySolar:
        return IsTimedOvenType(code) ? EOvenFraming::Batch : EOvenFraming::Plain;
    default:
        return EOvenFraming::Plain;
    }
}

// The previews differ from the editors for reflow (only type 1 is framed
// as a batch oven) and for the Ambrel family (the paint oven's preview).
EOvenFraming PreviewFramingFor(int productFamily, int code)
{
    // So one oven can be framed in two ways: reflow type 2 has the batch editor but the plain
    // preview, and Ambrel type 3 the plain editor but the batch preview.
    switch (productFamily) {
    case kFamilyReflow:
        return code == 1 ? EOvenFraming::Batch : code == 3 || code == 5 ? EOvenFraming::WaveSolder : EOvenFraming::Plain;
    case kFamilyAmbrel:
        return code == 0 ? EOvenFraming::Paint : EOvenFraming::Batch;
    default:
        // A change to the editors' rules reaches the previews of these families too.
        return OvenFramingFor(productFamily, code);
    }
}

} // namespace

std::unique_ptr<CGOvenEditor> MakeOvenEditorForFamily(int productFamily, int ovenTypeCode)
{
    switch (OvenFramingFor(productFamily, ovenTypeCode)) {
    case EOvenFraming::WaveSolder: return std::make_unique<CGWaveSolderOvenEditor>();
    case EOvenFraming::Batch: return std::make_unique<CGBatchOvenEditor>();
    case EOvenFraming::Furnace: return std::make_unique<CGFurnaceEditor>();
    case EOvenFraming::Paint: return std::make_unique<CGPaintOvenEditor>();
    case EOvenFraming::KilnTunnel: return std::make_unique<CGKilnTunnelOvenEditor>();
    // Takes Plain and any framing without a case, so the result is never null. A new framing needs
    // a case in both switches, or it is shown as a plain oven.
    default: return std::make_unique<CGOvenEditor>();
    }
}

std::unique_ptr<CGOvenPreview> MakeOvenPreviewForFamily(int productFamily, int ovenTypeCode)
{
    switch (PreviewFramingFor(productFamily, ovenTypeCode)) {
    case EOvenFraming::WaveSolder: return std::make_unique<CGWaveSolderOvenPreview>();
    case EOvenFraming::Batch: return std::make_unique<CGBatchOvenPreview>();
    case EOvenFraming::Furnace: return std::make_unique<CGFurnacePreview>();
    case EOvenFraming::Paint: return std::make_unique<CGPaintOvenPreview>();
    case EOvenFraming::KilnTunnel: return std::make_unique<CGKilnTunnelOvenPreview>();
    default: return std::make_unique<CGOvenPreview>();
    }
}

std::unique_ptr<CGOvenPreview> CreateOvenPreview(int ovenTypeCode)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    // Covers both absent services and absent options, which is why services can be used below
    // without another test. The formatter is not checked here, unlike in CreateOvenEditor.
    if (!options)
        return nullptr;
    auto preview = MakeOvenPreviewForFamily(options->GetProductFamily(), ovenTypeCode);
    preview->SetUnitsFormatter(services->GetUnitsFormatter());
    return preview;
}

std::unique_ptr<CGOvenPreview> MakeOvenPreviewByType(int ovenTypeCode)
{
    std::unique_ptr<CGOvenPreview> preview;
    if (ovenTypeCode == 1)
        preview = std::make_unique<CGBatchOvenPreview>();
    else if (IsOvenTypeThreeOrFive(ovenTypeCode))
        preview = std::make_unique<CGWaveSolderOvenPreview>();
    else
        preview = std::make_unique<CGOvenPreview>();
    // Absent services are no failure here: the preview is returned without a formatter being set.
    if (IAppServices* services = GetAppServices())
        preview->SetUnitsFormatter(services->GetUnitsFormatter());
    return preview;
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
    // Needs both the solar family and a timed type; a timed type in another family gets 0.
    editor->SetShowTimeInZone(family == kFamilySolar && IsTimedOvenType(ovenTypeCode) ? 1 : 0);
    editor->SetUnitsFormatter(formatter);
    editor->SetShowUpperLimits(1);
    // Lower limits are hidden in one case, the oven family with the separate-heaters option at 0.
    // Other families show them whatever that option says.
    editor->SetShowLowerLimits(family == kFamilyOven && options->GetOvenZonesHaveLowerAndUpperHeaters() == 0 ? 0 : 1);
    return editor;
}
