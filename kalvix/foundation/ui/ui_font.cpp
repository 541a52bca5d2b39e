#include "kalvix/foundation/ui/ui_font.h"

#include "kalvix/foundation/string_table.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/gdi_objects.h"

#include <cstring>

namespace {
BYTE g_uiCharSetOverride = DEFAULT_CHARSET;
}

bool ParseLeadingInt(const char* text, int& value)
{
    if (!text)
        return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return false;
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > 0x7FFFFFFF)
            return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

int GetUIFontHeight()
{
    int height = 0;
    std::string text = LoadStringText(IDS_UI_FONT_HEIGHT);
    if (ParseLeadingInt(text.c_str(), height) && height >= 5 && height <= 22)
        return height;
    return 8;
}

BYTE GetUICharSet()
{
    if (g_uiCharSetOverride > DEFAULT_CHARSET)
        return g_uiCharSetOverride;
    int charSet = 0;
    std::string text = LoadStringText(IDS_UI_CHARSET);
    if (!ParseLeadingInt(text.c_str(), charSet))
        return 0;
    return static_cast<BYTE>(charSet);
}

void SetUICharSetOverride(BYTE charSet)
{
    g_uiCharSetOverride = charSet;
}

std::unique_ptr<CFont> CreateUIFont(UINT faceNameId, int weight)
{
    LOGFONT lf{};
    lf.lfHeight = GetUIFontHeight();
    lf.lfWeight = weight;
    lf.lfCharSet = GetUICharSet();
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    std::string face = LoadStringText(faceNameId);
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    return font;
}
