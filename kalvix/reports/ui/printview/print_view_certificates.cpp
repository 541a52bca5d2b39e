// The calibration certificate report: one page per certificate, with its
// headings, its four tables and the statement on the reference tables.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/grids/certificate_grids.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

#include <algorithm>

namespace {

// Prints calibration certificates, one to a page, taken either from the run or from the print
// options as the report settings say. The first page drawn builds the fonts and grids for every
// certificate and keeps them in the view; later pages reuse them. A page is then laid out from top
// to bottom: each heading or grid returns the bottom it reached, and the next one starts from that
// value. Reaching the last certificate, or one that can't be drawn, marks the report complete.
constexpr UINT kCertPageLogo = 3458;
constexpr UINT kCertPageCompany = 40850;
constexpr UINT kCertPageTitle = 1683;
constexpr UINT kCertPageTablesHeading = 1684;
constexpr UINT kCertPageStatement = 1687;
constexpr UINT kCertPageStatementEnd = 1688;
constexpr UINT kCertPageNotesHeading = 1685;
constexpr UINT kCertPageNotes = 1686;
constexpr UINT kCertCentredLine = 0x25;  // centre, vertical centre, single line
constexpr UINT kCertLeftLine = 0x24;     // vertical centre, single line
constexpr UINT kCertWrapped = 0x14;      // word break, vertical centre
constexpr UINT kCertMeasure = 0x410;     // measure with word breaks

CString CertPageText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

} // namespace

// The run offers no count, so its certificates are asked for by index until the first null.
// Without options the answer is 0, even when the certificates would come from the run.
int CPrintView::GetCertificateCount() const
{
    if (m_options == nullptr)
        return 0;
    if (!m_report.runCertificates)
        return m_options->GetCalibrationCertificateCount();
    int n = 0;
    while (m_run != nullptr && m_run->GetCalCertInfo(n) != nullptr)
        ++n;
    return n;
}

// Any index from 0 to the count less one is accepted and others give null. The check also protects
// m_run: with no run the count is 0, so the run is not reached.
const CCalCertInfo* CPrintView::GetCertificate(int index) const
{
    if (index < 0 || index >= GetCertificateCount())
        return nullptr;
    return m_report.runCertificates ? m_run->GetCalCertInfo(index) : m_options->GetCalibrationCertificate(index);
}

// The grid stays owned by the view. Null means a table outside 0 to 3 or a certificate for which
// no grid was built.
CPrintGrid* CPrintView::GetCertificateGrid(int certificate, int table) const
{
    if (table < 0 || table > 3 || certificate < 0 ||
        certificate >= static_cast<int>(m_certificateGrids[table].size()))
        return nullptr;
    return m_certificateGrids[table][static_cast<size_t>(certificate)].get();
}

void CPrintView::BuildCertificateGrids(CDC& dc)
{
    // The grids below are appended, so a second build would add every certificate again. This flag
    // lets the page drawing build them once only.
    m_certificateGridsBuilt = true;
    // The report's own face and scaler (the PDF's while a PDF is written).
    const double scaler = GetFontScaler();
    const std::string face = GetReportFontName();
    const struct
    {
        int points;
        bool bold;
    } sizes[4] = {{10, false}, {10, true}, {11, true}, {15, true}};
    for (int i = 0; i < 4; ++i)
    {
        // Points become device pixels: 10 points at 600 dpi with a scaler of 1 give 83. A scaler
        // of zero or less counts as 1, and the height is kept at 1 or more because a font height
        // of 0 would ask for a default size.
        const int height = std::max(1, static_cast<int>(sizes[i].points * m_page.dpiY / 72.0 * (scaler > 0 ? scaler : 1.0)));
        m_certificateFonts[i] = std::make_unique<CFont>();
        m_certificateFonts[i]->CreateFont(height, 0, 0, 0, sizes[i].bold ? 700 : 400, 0, 0, 0, 0, 0, 0, 0, 0,
                                          face.c_str());
    }
    const SCertificateFonts fonts{m_certificateFonts[0].get(), m_certificateFonts[1].get(),
                                  m_certificateFonts[2].get()};
    CUnitsFormatter fallback;
    const CUnitsFormatter& units = m_units != nullptr ? *m_units : fallback;
    const int count = GetCertificateCount();
    // The first certificate decides the layout of the identity table for all pages, so one report
    // does not mix the two.
    const bool newLayout = IsNewCertificateLayout(GetCertificate(0));
    for (int i = 0; i < count; ++i)
    {
        const CCalCertInfo* certificate = GetCertificate(i);
        m_certificateGrids[0].push_back(
            BuildCertificateIdentityGrid(&dc, certificate, m_run, units, fonts, i + 1, count, newLayout));
        m_certificateGrids[1].push_back(BuildCertificateEquipmentGrid(&dc, certificate, units, fonts));
        m_certificateGrids[2].push_back(BuildCertificateStandardsGrid(&dc, certificate, units, fonts));
        m_certificateGrids[3].push_back(BuildCertificateReadingsGrid(&dc, certificate, units, fonts));
    }
}

// Text that is given wins over the string table id. Returns the bottom of the drawn box so that
// calls can be chained; with no text at all it returns y unchanged and takes no room.
int CPrintView::DrawCertificateHeading(CDC& dc, UINT textId, const CString& given, CFont* font, UINT format, int y)
{
    const CString text = given.IsEmpty() ? CertPageText(textId) : given;
    if (text.IsEmpty())
        return y;
    CFont* previous = dc.SelectObject(font);
    CRect measure(m_pageRect.left, y, m_pageRect.right, y);
    dc.DrawText(text, &measure, kCertMeasure);
    // Measuring may change the width of its rectangle as well, so only the height is taken over
    // and the box spans the full page width, which centred lines need.
    CRect box(m_pageRect.left, y, m_pageRect.right, y + measure.Height());
    dc.DrawText(text, &box, format);
    if (previous != nullptr)
        dc.SelectObject(previous);
    return box.bottom;
}

void CPrintView::DrawCalibrationCertificatePage(CDC& dc, int page)
{
    if (!m_certificateGridsBuilt)
        BuildCertificateGrids(dc);
    const int index = page - 1;
    const int count = GetCertificateCount();
    // A page without a certificate ends the report instead of leaving the caller to ask for more
    // pages.
    if (index < 0 || index >= count || GetCertificate(index) == nullptr)
    {
        m_reportComplete = true;
        return;
    }
    CPrintGrid* grids[4];
    for (int t = 0; t < 4; ++t)
    {
        grids[t] = GetCertificateGrid(index, t);
        if (grids[t] == nullptr)
        {
            m_reportComplete = true;
            return;
        }
    }
    const int gap = PercentOfPageHeight(1);
    auto place = [this, &dc](CPrintGrid* grid, int top) {
        // The grids were built on the first page's device context, so each gets the current one
        // before it is placed and drawn.
        grid->SetDC(&dc);
        const int bottom = PlacePrintGrid(grid, top, CRect(m_pageRect.left, top, m_pageRect.right, m_pageRect.bottom));
        grid->Draw();
        return bottom;
    };
    // A plain certificate holds the title and the tables only.
    const bool plain = m_options != nullptr && m_options->JobPlainCertificates != 0;
    int y = m_pageRect.top;
    if (!plain) {
        // The maker's logo when the language pack has it; the headings
        // start below its place either way.
        QImage logo;
        if (kalvix::ui::LoadBitmapResource(kCertPageLogo, logo) && !logo.isNull()) {
            CBitmap bitmap;
            bitmap.CreateFromImage(logo);
            const int logoTop = m_pageRect.top + PercentOfPageHeight(1);
            DrawBitmapInRect(&dc, &bitmap,
                             CRect(m_pageRect.left, logoTop, m_pageRect.right, logoTop + PercentOfPageHeight(6)), TRUE,
                             FALSE, FALSE, RGB(0, 0, 0), nullptr, SRCCOPY);
            m_certificateLogoDrawn = true;
        }
        // The logo's place runs from 1% to 7% of the page height, so text from 8% on clears it.
        y = m_pageRect.top + PercentOfPageHeight(8);
        y = DrawCertificateHeading(dc, kCertPageCompany, CString(), m_certificateFonts[0].get(), kCertCentredLine, y) +
            gap;
    }
    y = DrawCertificateHeading(dc, kCertPageTitle, CString(), m_certificateFonts[3].get(), kCertCentredLine, y);
    int bottom = place(grids[0], y + 2 * gap);
    bottom = place(grids[1], bottom + gap);
    // No gap is added here: the standards table joins the equipment table directly.
    bottom = place(grids[2], bottom);
    y = bottom + gap;
    if (!plain) {
        y = DrawCertificateHeading(dc, kCertPageTablesHeading, CString(), m_certificateFonts[2].get(), kCertLeftLine,
                                   y);
        CUnitsFormatter fallback;
        const CUnitsFormatter& units = m_units != nullptr ? *m_units : fallback;
        CString statement = CertPageText(kCertPageStatement);
        // Both marks take zero degrees with its unit, formatted with a last argument of 0 for %1
        // and 1 for %2.
        statement.Replace("%1", CString((units.FormatTemperature(0.0, false, false, false, 0, true, 0) + " " +
                                         units.GetTemperatureUnitText(true, 0)).c_str()));
        statement.Replace("%2", CString((units.FormatTemperature(0.0, false, false, false, 0, true, 1) + " " +
                                         units.GetTemperatureUnitText(true, 1)).c_str()));
        statement += CString(" ") + CertPageText(kCertPageStatementEnd);
        y = DrawCertificateHeading(dc, 0, statement, m_certificateFonts[0].get(), kCertWrapped, y) + gap;
    }
    bottom = place(grids[3], y);
    m_lastCertificateBottom = bottom;
    // The notes claim a traceable reference only for a certificate that had
    // one; without it the readings' own note says so, and nothing else.
    if (!plain && GetCertificate(index)->m_nWord != 0) {
        y = DrawCertificateHeading(dc, kCertPageNotesHeading, CString(), m_certificateFonts[2].get(), kCertLeftLine,
                                   bottom + gap);
        DrawCertificateHeading(dc, kCertPageNotes, CString(), m_certificateFonts[0].get(), kCertWrapped, y);
    }
    // With three certificates, pages 1 and 2 leave the report open and page 3 closes it.
    m_reportComplete = page == count;
}
