// The oven editor and the oven preview for an oven of a type code, of the class the
// installation's product family shows it with, set up with the program's
// units formatter and the zone limits the family's ovens have.
#pragma once

#include <memory>

class CGOvenEditor;
class CGOvenPreview;

// The class picked for a product family (EProductFamily) and type code,
// without the program's settings: what CreateOvenEditor makes.
std::unique_ptr<CGOvenEditor> MakeOvenEditorForFamily(int productFamily, int ovenTypeCode);
// Null without the program's settings or units formatter.
std::unique_ptr<CGOvenEditor> CreateOvenEditor(int ovenTypeCode);

// The oven preview of a type code for a product family: the previews of the
// process kinds where the editor would frame the oven as one.
std::unique_ptr<CGOvenPreview> MakeOvenPreviewForFamily(int productFamily, int ovenTypeCode);
// Null without the program's settings.
std::unique_ptr<CGOvenPreview> CreateOvenPreview(int ovenTypeCode);
// The oven preview of a type code whatever the family (the prediction's
// pages): the batch oven's for type 1, the wave-solder machine's for 3 and 5,
// the plain one otherwise; with the program's units formatter when there is one.
std::unique_ptr<CGOvenPreview> MakeOvenPreviewByType(int ovenTypeCode);
