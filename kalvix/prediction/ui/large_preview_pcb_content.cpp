/*
 * Builds a board window inside the large previewer dialog and passes the dialog's commands on to
 * it. The constructor does the whole setup; later calls reach the window through a guarded
 * pointer, so once it is gone they do nothing or return null, 0 or -1. Switch ids are mapped
 * twice, once for reading and once for writing.
 */
#include "kalvix/prediction/ui/large_preview_pcb_content.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"

CLargePreviewPcbContent::CLargePreviewPcbContent(CLargePreviewerDlg& dlg)
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    // Without services or options this falls back to FALSE.
    const BOOL openGL = options && options->GetUseOpenGLBuffer() ? TRUE : FALSE;
    m_window = new CGNodedPcbWindow(openGL);
    m_window->SetSceneStyle(openGL);
    m_window->Create(QStringLiteral("PCBWindowLargePreview"), dlg.GetContentRect(), &dlg,
                     CLargePreviewerDlg::kContentId);
    if (const CGNodedPcbWindow* source = dlg.GetSourcePcbWindow()) {
        m_window->SetClickCallback(source->GetClickCallback());
        m_window->SetProbeCallback(source->GetProbeCallback());
    }
    const int interactive = dlg.IsInteractive() ? 1 : 0;
    m_window->SetShowArrow(1);
    m_window->SetShowBoard(1);
    m_window->SetShowComponents(1);
    m_window->SetShowHoles(1);
    m_window->SetViewFromAbove(1);
    m_window->SetViewSettingAndRebuild(interactive);
    m_window->SetShowProbes(interactive);
    if (CProduct* product = dlg.GetProduct()) {
        m_window->RefreshScene();
        // A product that is not a CNodedPcb arrives here as null, since a failed pointer
        // dynamic_cast does not throw.
        m_window->SetProduct(dynamic_cast<CNodedPcb*>(product), 1, dlg.GetShownProbeCount());
        m_window->update();
    }
}

CLargePreviewPcbContent::~CLargePreviewPcbContent()
{
    // The window has the dialog as parent and may already be destroyed with it; the QPointer is
    // then null and the delete does nothing.
    delete m_window.data();
}

QWidget* CLargePreviewPcbContent::GetWidget()
{
    return m_window;
}

void CLargePreviewPcbContent::RotateBoard()
{
    if (m_window)
        m_window->RotateBoard();
}

// Points at the window's own flag, so reads see its live state. A new id needs a case here and in
// SetBoardSwitch.
int* CLargePreviewPcbContent::Switch(int id) const
{
    if (!m_window)
        return nullptr;
    switch (id) {
    case 2676: return &m_window->m_boardOutlineOnly;
    case 2677: return &m_window->m_showComponentLabels;
    case 2678: return &m_window->m_showComponents;
    case 2679: return &m_window->m_showGrid;
    case 2680: return &m_window->m_showHoles;
    case 2682: return &m_window->m_showProbes;
    default: return nullptr;
    }
}

int CLargePreviewPcbContent::GetBoardSwitch(int id) const
{
    const int* on = Switch(id);
    // -1 tells an id without a switch, such as 2681, from a switch that is off.
    return on ? *on : -1;
}

void CLargePreviewPcbContent::SetBoardSwitch(int id, int on)
{
    if (!m_window)
        return;
    switch (id) {
    case 2676: m_window->SetBoardOutlineOnly(on); break;
    case 2677: m_window->SetShowComponentLabels(on); break;
    case 2678: m_window->SetShowComponents(on); break;
    case 2679: m_window->SetShowGrid(on); break;
    case 2680: m_window->SetShowHoles(on); break;
    case 2682: m_window->SetShowProbes(on); break;
    default: break;
    }
}

int CLargePreviewPcbContent::GetViewSetting() const
{
    return m_window ? m_window->GetViewSetting() : 0;
}

void CLargePreviewPcbContent::SetViewSetting(int on)
{
    if (!m_window)
        return;
    m_window->RefreshScene();
    m_window->SetViewSettingAndRebuild(on);
}

void CLargePreviewPcbContent::ResetView()
{
    if (m_window)
        m_window->ResetView();
}

void RegisterLargePreviewPcbContent()
{
    // The lambda captures nothing, so it can run at any later time; the caller owns the content it
    // returns.
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::kPcbWindow, [](CLargePreviewerDlg& dlg) {
        return std::make_unique<CLargePreviewPcbContent>(dlg);
    });
}
