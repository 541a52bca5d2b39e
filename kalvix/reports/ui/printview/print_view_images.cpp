// The board and 3-D probe pictures of the product block: the scenes the
// program shows on screen, drawn off screen at the page's resolution.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "platform/ui/dc.h"

#include <QImage>

#include <algorithm>

namespace {

// Each picture comes from a window that is made on the first call and then kept in the view. A
// call renders that window to an image of the target rectangle's size and copies it to the page.
// Most settings are given at creation; a later call with another product swaps just the product or
// model and keeps the rest.
constexpr int kPrintPictureWindowControlId = 1888;
constexpr int kThreeDFurnaceMode = 2;
constexpr COLORREF kSurveyUpperProbeColour = RGB(100, 100, 255);
constexpr COLORREF kSurveyLowerProbeColour = RGB(255, 0, 0);
// The board window's display switches for paper, in its switch order:
// board, components, holes and probes shown, seen from below.
constexpr BOOL kPrintBoardSwitches[CGNodedPcbWindow::kSwitchCount] = {
    FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, TRUE};

// A null image returns false before the device context is touched. The source is the whole image,
// and since both callers render at the rectangle's own size, the copy needs no scaling.
bool StretchPictureInto(CDC& dc, const CRect& rect, const QImage& image)
{
    if (image.isNull())
        return false;
    const CRect source(0, 0, image.width(), image.height());
    return dc.DrawImage(&rect, image, &source, SRCCOPY) != 0;
}

} // namespace

bool CPrintView::DrawBoardImage(CDC& dc, const CRect& rect, CNodedPcb* product)
{
    if (product == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // The OpenGL option is read just here, so changing it later leaves an existing window as it
    // was.
    if (!m_printBoardWindow) {
        const BOOL openGL = m_globalOptions != nullptr && m_globalOptions->GetUseOpenGLBuffer() ? TRUE : FALSE;
        m_printBoardWindow = std::make_unique<CGNodedPcbWindow>(openGL);
        m_printBoardWindow->SetSceneStyle(openGL);
        m_printBoardWindow->SetBackgroundColour(RGB(255, 255, 255));
        m_printBoardWindow->Create(QStringLiteral("PCBWindowPrint"), rect, nullptr, kPrintPictureWindowControlId);
        for (int i = 0; i < CGNodedPcbWindow::kSwitchCount; ++i)
            m_printBoardWindow->SetDisplaySwitch(i, kPrintBoardSwitches[i]);
    }
    if (m_printBoardWindow->GetProduct() != product) {
        // With the limit on, a type 1 board with 8 entries shows 3 and one with 2 keeps 2. The
        // count is taken when the product pointer changes, not on each call.
        int probes = product->GetProbeMapEntryCount();
        if (m_installation.limitBoardProbes && product->GetProductType() == 1)
            probes = std::min(probes, 3);
        m_printBoardWindow->SetProduct(product, 0, probes);
    }
    m_printBoardWindow->UpdateScene(0);
    return StretchPictureInto(dc, rect, m_printBoardWindow->RenderToImage(rect.Width(), rect.Height()));
}

bool CPrintView::Draw3DProbeImage(CDC& dc, const CRect& rect, CProduct* product, int mode)
{
    if (product == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    if (!m_print3DProbeWindow) {
        const BOOL openGL = m_globalOptions != nullptr && m_globalOptions->GetUseOpenGLBuffer() ? TRUE : FALSE;
        m_print3DProbeWindow = std::make_unique<CG3DProbeWindow>(openGL);
        CG3DProbeWindow& window = *m_print3DProbeWindow;
        window.SetMarkerSize(openGL);
        window.Create(QStringLiteral("3DProbeWindowPrint"), CRect(), nullptr, kPrintPictureWindowControlId);
        window.SetPrintMode(TRUE);
        window.SetGroupVisible(1);
        window.SetRun(m_run);
        window.SetKiln(mode == 1 ? TRUE : FALSE);
        CProduct::Vector3 eye{};
        CProduct::Vector3 direction{};
        product->Get3DView(eye, direction);
        window.SetView(eye, direction);
        window.SetAlternateView(mode == kThreeDFurnaceMode ? 1 : product->Get3DAlternateView());
        // A furnace load has no direction of travel.
        if (mode == kThreeDFurnaceMode)
            window.SetArrowVisible(0);
        window.SetModel(product, mode, 0);
        window.BuildScene(0);
        // Equal indexes mean there is no pair to mark. Both stay -1 on a monochrome page, without
        // a run or in another mode, and then no probe is recoloured.
        int first = -1;
        int second = -1;
        if (mode == kThreeDFurnaceMode && !m_monochrome && m_run != nullptr)
            m_run->GetFurnaceSurveyReferenceProbes(first, second);
        if (first != second) {
            window.SetProbeColour(second, kSurveyUpperProbeColour);
            window.SetProbeColour(first, kSurveyLowerProbeColour);
        }
    } else if (m_print3DProbeWindow->GetModel() != product) {
        // The view, run, kiln switch, arrow and probe colours set up for the first product stay in
        // force here.
        m_print3DProbeWindow->SetModel(product, mode, 1);
    }
    return StretchPictureInto(dc, rect, m_print3DProbeWindow->RenderToImage(rect.Width(), rect.Height()));
}
