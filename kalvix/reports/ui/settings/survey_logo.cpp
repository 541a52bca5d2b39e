/*
 * Reads a logo file into a DIB, turns that into a bitmap and lets the display draw it.
 */
#include "kalvix/reports/ui/settings/survey_logo.h"

#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/storage/bitmap_file.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

CStaticBitmapDisplay* MakeSurveyLogoDisplay()
{
    auto* display = new CStaticBitmapDisplay;
    display->setFixedSize(200, 120);
    display->m_clrBackground = GetSysColor(COLOR_BTNFACE);
    display->m_clrFrame = kSurveyLogoFrameColour;
    return display;
}

std::unique_ptr<CBitmap> ShowSurveyLogo(CStaticBitmapDisplay& display, const CString& path, bool messages)
{
    std::unique_ptr<CBitmap> logo;
    if (!path.IsEmpty())
        if (DibPtr picture{LoadBitmapFile(path, nullptr, messages ? TRUE : FALSE)})
            logo = BitmapFromDib(picture.get(), nullptr);
    // The display gets the new pointer, or null, before the caller can free the previous bitmap by
    // overwriting it with the result.
    display.SetPicture(logo.get());
    display.update();
    return logo;
}
