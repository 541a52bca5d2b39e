#include "kalvix/app/ui/previews/file_dialog_previews.h"

#include "kalvix/dialogs/ui/enhanced_file_dialog.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/product.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/dialogs/ui/product_probe_map.h"

#include <QResizeEvent>
#include <QWidget>

#include <memory>

namespace {

// Control id of the product preview in the file dialog.
constexpr int kProductPreviewId = 24387;
// Control id of the board preview in the file dialog.
constexpr int kFileDialogBoardId = 24398;
// The scene behind a board that has no board data to show.
constexpr COLORREF kFileDialogEmptyBoardColour = 0x646464;

// A product's picture with its probes, for looking only; it keeps the view
// of the product the editor reads.
class CFileDialogProductPreview : public QWidget
{
public:
    explicit CFileDialogProductPreview(QWidget* frame) : QWidget(frame), m_editor(new CProbeMapEditor(this, 0))
    {
        m_editor->SetDisplayFlag(1);
        m_editor->Create(CRect(0, 0, frame->width(), frame->height()), this, kProductPreviewId);
    }
    ~CFileDialogProductPreview() override
    {
        // The editor reads the map while it lives: it goes first.
        delete m_editor;
    }

    void ShowProduct(CProduct* product, int probes)
    {
        m_editor->SetProduct(nullptr, 0, nullptr);
        m_map = std::make_unique<CProductProbeMap>(product);
        m_editor->SetProduct(m_map.get(), probes, m_map->GetImage());
        m_editor->Redraw();
    }
    void ReleaseProduct()
    {
        m_editor->SetProduct(nullptr, 0, nullptr);
        m_map.reset();
    }
    CProbeMapEditor* GetEditor() const { return m_editor; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_editor->setGeometry(0, 0, width(), height());
        m_editor->RecalcLayout();
    }

private:
    CProbeMapEditor* m_editor;
    std::unique_ptr<CProductProbeMap> m_map;
};

// The product's probes in 3-D, in the product's own view; for looking only.
QWidget* ShowFileDialogProbes3D(QWidget* frame, CProduct* product, QWidget* previous)
{
    auto* window = dynamic_cast<CG3DProbeWindow*>(previous);
    if (product == nullptr) {
        if (window != nullptr)
            window->SetModel(nullptr, 0, 1);
        return previous;
    }
    if (window == nullptr) {
        window = new CG3DProbeWindow;
        window->Create(QStringLiteral("FileDialogPreview3DProbeWindow"), CRect(0, 0, frame->width(), frame->height()),
                       frame, kProductPreviewId);
    }
    window->SetAlternateView(0);
    window->SetModel(nullptr, 0, 1);
    window->SetProbeMoving(0);
    window->SetFixedView(TRUE);
    window->SetAlternateView(product->Get3DAlternateView());
    // Object kind 4 draws the load in its own mode.
    window->SetModel(product, product->Get3DObjectKind() == 4 ? 1 : 0, 1);
    window->BuildScene(1);
    return window;
}

// A board for looking at: seen from below, with its components and probes.
void ShowBoardFromBelow(CGNodedPcbWindow* window)
{
    window->SetShowArrow(1);
    window->SetShowBoard(1);
    window->SetBoardOutlineOnly(0);
    window->SetShowComponentLabels(0);
    window->SetShowComponents(1);
    window->SetShowGrid(0);
    window->SetShowHoles(0);
    window->SetViewSetting(1);
    window->SetShowProbes(1);
    window->SetColourCellsByValue(0);
    window->SetViewFromAbove(0);
    window->SetViewSettingAndRebuild(0);
}

// A board in 3-D seen from below, its components and probes shown; a
// board without its board data shows an empty scene.
QWidget* ShowFileDialogBoard(QWidget* frame, CProduct* product, int probes, QWidget* previous)
{
    auto* window = dynamic_cast<CGNodedPcbWindow*>(previous);
    if (product == nullptr) {
        if (window != nullptr)
            window->SetProduct(nullptr, 1, 0);
        return previous;
    }
    auto* pcb = dynamic_cast<CNodedPcb*>(product);
    if (pcb == nullptr)
        return nullptr;
    if (window == nullptr) {
        window = new CGNodedPcbWindow;
        window->Create(QStringLiteral("PCBWindow"), CRect(0, 0, frame->width(), frame->height()), frame,
                       kFileDialogBoardId);
    }
    ShowBoardFromBelow(window);
    if (pcb->GetPcb() != nullptr && pcb->GetNodeHolder() != nullptr && pcb->IsModelReady()) {
        window->SetProduct(pcb, 1, probes);
    } else {
        window->SetProduct(nullptr, 1, 0);
        window->SetBackgroundColour(kFileDialogEmptyBoardColour);
        window->RebuildScene();
    }
    return window;
}

QWidget* ShowFileDialogProbeMap(QWidget* frame, CProduct* product, int probes, QWidget* previous)
{
    auto* preview = dynamic_cast<CFileDialogProductPreview*>(previous);
    if (product == nullptr) {
        if (preview != nullptr)
            preview->ReleaseProduct();
        return previous;
    }
    if (preview == nullptr)
        preview = new CFileDialogProductPreview(frame);
    preview->ShowProduct(product, probes);
    return preview;
}

// The set-up page's board: seen from below with its components and probes,
// for looking only (a click opens the enlarged view instead of picking).
QWidget* MakeSetUpBoardPreview(QWidget* page, bool useOpenGLBuffer, std::function<int()> onClick)
{
    auto* window = new CGNodedPcbWindow(useOpenGLBuffer ? TRUE : FALSE);
    window->Create(QStringLiteral("SpecifyOvenProductRecipeDlgPCB"), CRect(0, 0, 240, 120), page,
                   CSpecifyOvenProductRecipeDlg::IDC_PRODUCT_BOARD);
    window->SetLButtonUpCallback(CFunctionMemberPtr::Ignoring(std::move(onClick)));
    window->SetDisplayOption(0);
    ShowBoardFromBelow(window);
    window->SetProduct(nullptr, 1, 0);
    window->SetBackgroundColour(CSpecifyOvenProductRecipeDlg::kEmptyBoardColour);
    window->RebuildScene();
    return window;
}

void ShowSetUpBoardPreview(QWidget* shown, CNodedPcb* board, int probes)
{
    auto* window = dynamic_cast<CGNodedPcbWindow*>(shown);
    if (window == nullptr)
        return;
    window->Redraw();
    if (board != nullptr) {
        window->SetProduct(board, 1, probes);
    } else {
        window->SetProduct(nullptr, 1, 0);
        window->SetBackgroundColour(CSpecifyOvenProductRecipeDlg::kEmptyBoardColour);
    }
    window->UpdateScene(0);
}

void RedrawSetUpBoardPreview(QWidget* shown)
{
    if (auto* window = dynamic_cast<CGNodedPcbWindow*>(shown))
        window->UpdateScene(0);
}

} // namespace

void RegisterFileDialogPreviews()
{
    CSpecifyOvenProductRecipeDlg::SetBoardPreviewMaker(
        {MakeSetUpBoardPreview, ShowSetUpBoardPreview, RedrawSetUpBoardPreview});
    using EKind = CEnhancedFileDialog::EProductPreview;
    CEnhancedFileDialog::SetProductPreviewMaker(
        [](QWidget* frame, CProduct* product, int probes, EKind kind, QWidget* previous) -> QWidget* {
            switch (kind) {
            case EKind::Board: return ShowFileDialogBoard(frame, product, probes, previous);
            case EKind::Probes3D: return ShowFileDialogProbes3D(frame, product, previous);
            case EKind::ProbeMap: break;
            }
            return ShowFileDialogProbeMap(frame, product, probes, previous);
        });
}

void UnregisterFileDialogPreviews()
{
    CSpecifyOvenProductRecipeDlg::SetBoardPreviewMaker({});
    CEnhancedFileDialog::SetProductPreviewMaker(nullptr);
}
