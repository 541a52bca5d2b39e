#include "kalvix/comms/ui/live/live_tool_fonts.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/ui/gdi_objects.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <string>

int LiveToolFontHeight(UINT heightId, int low, int high, int fallback)
{
    int height = 0;
    if (!ParseLeadingInt(LoadStringText(heightId).c_str(), height) || height < low || height > high)
        height = fallback;
    // The pack's heights were pixels beside an ordinary 10: they scale the
    // desktop's type, so the ordinary height is the desktop's own.
    const int cell = QFontMetrics(QApplication::font()).height();
    return std::max(1, (cell * height + kLiveToolOrdinaryHeight / 2) / kLiveToolOrdinaryHeight);
}

std::unique_ptr<CFont> CreateLiveToolFont(int height, int weight, UINT faceId, const char* defaultFace)
{
    // The desktop's face, unless the language names a face of its own.
    std::string face = LoadStringText(faceId);
    if (face.empty() || face == defaultFace)
        face = QApplication::font().family().toStdString();
    auto font = std::make_unique<CFont>();
    font->CreateFont(height, 0, 0, 0, weight, 0, 0, 0, GetUICharSet(), 0, 0, 0, FF_SWISS, face.c_str());
    return font;
}
