/*
 * Gathers a run's survey title and logo path into one block, works out the page height it needs
 * and paints it. SurveyTitleBlockOf reads the run; the other functions work on the block, the
 * target rectangle and the page height alone. Drawing repeats the measuring with the same
 * rectangle and font helpers as the font height search, so both must keep using them for the size
 * found to be the size that fits.
 */
#include "kalvix/reports/ui/printview/grids/furnace_survey_title_block.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/model/run/survey_report_title.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>
#include <QString>

#include <algorithm>

namespace {

constexpr double kSurveyTitleBlockPercent = 10.5;
constexpr double kSurveyTitleFontPercent = 2.54;
// Longer logo paths are refused, as the wizard refuses them.
constexpr int kSurveyTitleLogoPathLimit = 128;
constexpr UINT kSurveyTitleFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

// A null image stands for an empty path, an overlong path and a file that Qt cannot load, so the
// caller needs one test for all three.
QImage SurveyTitleLogo(const CString& path)
{
    if (path.IsEmpty() || path.GetLength() > kSurveyTitleLogoPathLimit)
        return QImage();
    return QImage(kalvix::ui::ToQString(path));
}

// Where the title goes: the whole block without a logo, else right of it.
CRect SurveyTitleRect(const SSurveyTitleBlock& block, const CRect& rect)
{
    if (block.logoPath.IsEmpty())
        return rect;
    return CRect(rect.left + rect.Width() / 3, rect.top, rect.right, rect.bottom);
}

void MakeSurveyTitleFont(CFont& font, int height, const CString& face)
{
    // A negative height asks for the character height instead of the cell height, and 700 is the
    // bold weight.
    font.CreateFont(-height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0,
                    face.IsEmpty() ? "Arial" : face.GetString());
}

} // namespace

SSurveyTitleBlock SurveyTitleBlockOf(const CVekfile& run)
{
    SSurveyTitleBlock block;
    block.title = GetSurveyReportTitle(run);
    if (const CFurnaceSurveyVekfileDetails* details = run.GetFurnaceSurveyDetails())
        block.logoPath = details->GetLogoPath();
    return block;
}

int SurveyTitleBlockHeight(const SSurveyTitleBlock& block, int pageHeight)
{
    if (block.title.IsEmpty() && block.logoPath.IsEmpty())
        return 0;
    // The fraction is cut off: a page height of 3000 gives 315.
    return static_cast<int>(pageHeight * kSurveyTitleBlockPercent / 100.0);
}

int SurveyTitleFontHeight(CDC& dc, const SSurveyTitleBlock& block, const CRect& rect, const CString& face,
                          int pageHeight)
{
    const CRect room = SurveyTitleRect(block, rect);
    int height = std::max(1, static_cast<int>(pageHeight * kSurveyTitleFontPercent / 100.0));
    // On a page 3000 high the search starts at 76 and goes down one unit a pass. Height 1 is taken
    // without measuring, so the loop ends even when nothing fits.
    for (; height > 1; --height) {
        CFont font;
        MakeSurveyTitleFont(font, height, face);
        CFont* previous = dc.SelectObject(&font);
        CRect measured(room.left, room.top, room.right, room.top);
        // DT_CALCRECT draws nothing: it wraps the text to the given width and moves the bottom
        // down to the text's end, which is why the rectangle starts with no height.
        dc.DrawText(block.title, &measured, kSurveyTitleFormat | DT_CALCRECT);
        // The font must leave the device context before it is destroyed at the end of the pass.
        dc.SelectObject(previous);
        if (measured.Height() <= room.Height())
            break;
    }
    return height;
}

void DrawSurveyTitleBlock(CDC& dc, const SSurveyTitleBlock& block, const CRect& rect, const CString& face,
                          int pageHeight)
{
    if (rect.IsRectEmpty())
        return;
    const QImage logo = SurveyTitleLogo(block.logoPath);
    if (!logo.isNull()) {
        const CRect area = block.title.IsEmpty() ? rect : CRect(rect.left, rect.top, rect.left + rect.Width() / 3,
                                                                rect.bottom);
        // The smaller ratio keeps the proportions and fits both sides: a 600 x 400 logo in an area
        // of 300 x 100 gets 0.25, so it is drawn 150 x 100 with 75 free on either side.
        const double scale = std::min(static_cast<double>(area.Width()) / logo.width(),
                                      static_cast<double>(area.Height()) / logo.height());
        const int w = static_cast<int>(logo.width() * scale);
        const int h = static_cast<int>(logo.height() * scale);
        const CRect target(area.left + (area.Width() - w) / 2, area.top + (area.Height() - h) / 2,
                           area.left + (area.Width() - w) / 2 + w, area.top + (area.Height() - h) / 2 + h);
        const CRect source(0, 0, logo.width(), logo.height());
        dc.DrawImage(&target, logo, &source, SRCCOPY);
    }
    if (!block.title.IsEmpty()) {
        const CRect room = SurveyTitleRect(block, rect);
        CFont font;
        MakeSurveyTitleFont(font, SurveyTitleFontHeight(dc, block, rect, face, pageHeight), face);
        CFont* previous = dc.SelectObject(&font);
        CRect measured(room.left, room.top, room.right, room.top);
        dc.DrawText(block.title, &measured, kSurveyTitleFormat | DT_CALCRECT);
        // Centred in the room's height.
        const int top = room.top + std::max(0, (room.Height() - measured.Height()) / 2);
        CRect text(room.left, top, room.right, room.bottom);
        dc.DrawText(block.title, &text, kSurveyTitleFormat);
        dc.SelectObject(previous);
    }
    dc.MoveTo(rect.left, rect.bottom);
    dc.LineTo(rect.right, rect.bottom);
}
