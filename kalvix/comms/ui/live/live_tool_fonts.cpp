#include "kalvix/comms/ui/live/live_tool_fonts.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/ui/gdi_objects.h"

#include <string>

int LiveToolFontHeight(UINT heightId, int low, int high, int fallback)
{
    int height = 0;
    if (!ParseLeadingInt(LoadStringText(heightId).c_str(), height) || height < low || height > high)
        return fallback;
    return height;
}

std::unique_ptr<CFont> CreateLiveToolFont(int height, int weight, UINT faceId, const char* defaultFace)
{
    std::string face = LoadStringText(faceId);
    if (face.empty())
        face = defaultFace;
    auto font = std::make_unique<CFont>();
    font->CreateFont(height, 0, 0, 0, weight, 0, 0, 0, GetUICharSet(), 0, 0, 0, FF_SWISS, face.c_str());
    return font;
}
