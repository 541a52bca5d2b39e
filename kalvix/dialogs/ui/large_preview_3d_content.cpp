/*
 * Puts an enlarged 3-D probe picture into the large previewer. The constructor copies mode,
 * alternate view, group and callbacks from the dialog's source window when there is one, and
 * otherwise derives the first three from the product and its family. It then creates the probe
 * window and builds the scene through Rebuild3DModel, which later rebuilds use too, so model,
 * view, probe count and highlight colours are applied in one order. The view travels through the
 * product: StoreView writes it there and a rebuild with a product reads it back.
 */
#include "kalvix/dialogs/ui/large_preview_3d_content.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"

CLargePreview3DContent::CLargePreview3DContent(CLargePreviewerDlg& dlg) : m_dlg(dlg)
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    const BOOL openGL = options && options->GetUseOpenGLBuffer() ? TRUE : FALSE;
    const int family = CLargePreviewerDlg::GetProductFamily();
    CProduct* product = dlg.GetProduct();

    // These are the values for a picture without a source window. A furnace then gets mode 2,
    // group 0 and alternate view 1, whatever the product has stored; a food load gets mode 0,
    // group 1 and the product's own alternate view.
    int mode = ModeOfFamily(family);
    int alternate = product ? product->Get3DAlternateView() : 0;
    int group = family == kFamilyFurnace ? 0 : 1;
    const CG3DProbeWindow* source = dlg.GetSource3DWindow();
    if (source) {
        mode = source->GetMode();
        alternate = source->GetAlternateView();
        group = source->GetGroupVisible();
    } else if (family == kFamilyFurnace) {
        alternate = 1;
    }
    // Check box 1792 first: the picture stands below it when it is shown.
    dlg.SetAlternateViewCheck(alternate);

    m_window = new CG3DProbeWindow(openGL);
    m_window->SetMarkerSize(openGL);
    m_window->Create(QStringLiteral("LargePreview3DProbeWindow"), dlg.GetContentRect(), &dlg,
                     CLargePreviewerDlg::kContentId);
    if (source) {
        m_window->SetClickCallback(source->GetClickCallback());
        m_window->SetProbeCallback(source->GetProbeCallback());
        // An interactive picture moves probes as its source does: the
        // source's owner decides on each move and sees it at once.
        m_window->SetProbeClickedCallback(source->GetProbeClickedCallback());
        m_window->SetProbeMovedCallback(source->GetProbeMovedCallback());
        m_window->SetProbeMoving(dlg.IsInteractive() ? source->IsProbeMoving() : 0);
    }
    if (dlg.m_runFile && mode >= 0 && mode <= 2)
        m_window->SetRunFile(dlg.m_runFile, 1);
    if (dlg.m_enforceMinimumWidth && mode == 2 && product)
        dlg.FillPictureChoice(product);
    // The window gets its mode while it has no model yet; the product itself follows in
    // Rebuild3DModel, once the alternate view, group and fixed view are set.
    m_window->SetModel(nullptr, mode, 0);
    m_window->SetAlternateView(alternate);
    if (product)
        product->Set3DAlternateView(alternate);
    m_window->SetGroupVisible(group);
    m_window->SetFixedView(dlg.IsInteractive() ? FALSE : TRUE);
    dlg.FindHighlightProbes();
    Rebuild3DModel(product, mode, true);
}

CLargePreview3DContent::~CLargePreview3DContent()
{
    // The view must be read before the window is deleted below. A picture that is not interactive
    // leaves the product's stored view alone.
    if (m_window && m_dlg.IsInteractive())
        StoreView(m_dlg.GetProduct());
    // The window is created with the dialog as its parent, so Qt may have deleted it already. The
    // QPointer is null in that case and the delete does nothing.
    delete m_window.data();
}

int CLargePreview3DContent::ModeOfFamily(int family)
{
    return family == kFamilyFood ? 0 : family == kFamilyFurnace ? 2 : 1;
}

QWidget* CLargePreview3DContent::GetWidget()
{
    return m_window;
}

void CLargePreview3DContent::Resized()
{
    if (!m_window)
        return;
    CG3DProbeWindow::Vector3 eye, direction;
    m_window->GetView(eye, direction);
    m_window->SetView(eye, direction);
}

void CLargePreview3DContent::SetAlternateView(int on)
{
    if (m_window)
        m_window->SetAlternateView(on);
}

void CLargePreview3DContent::StoreView(CProduct* product)
{
    if (!m_window || !product)
        return;
    CG3DProbeWindow::Vector3 eye, direction;
    m_window->GetView(eye, direction);
    product->Set3DView(eye, direction);
}

void CLargePreview3DContent::Rebuild(CProduct* product)
{
    // The mode is fixed at 2, the furnace mode of ModeOfFamily and the one for which the
    // constructor fills the picture choice.
    Rebuild3DModel(product, 2, true);
}

void CLargePreview3DContent::Rebuild3DModel(CProduct* object, int mode, bool show)
{
    if (!m_window)
        return;
    m_window->SetModel(object, mode, 0);
    // A null object only clears the model: no view is set and no scene is built.
    if (object) {
        CProduct::Vector3 eye, direction;
        object->Get3DView(eye, direction);
        m_window->SetView(eye, direction);
        m_window->SetProbeCount(m_dlg.GetShownProbeCount());
        m_window->BuildScene(0);
        for (int slot = 0; slot < 2; ++slot) {
            int probe = -1;
            COLORREF colour = 0;
            // An unused highlight slot returns false, and no probe is coloured for it.
            if (m_dlg.GetHighlight(slot, probe, colour))
                m_window->SetProbeColour(probe, colour);
        }
    }
    if (show) {
        m_window->show();
        m_window->Redraw();
    }
}

void RegisterLargePreview3DContent()
{
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::k3DProbeWindow, [](CLargePreviewerDlg& dlg) {
        return std::make_unique<CLargePreview3DContent>(dlg);
    });
}
