#include "kalvix/app/ui/previews/file_dialog_previews.h"

#include "kalvix/dialogs/ui/enhanced_file_dialog.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/product.h"
#include "kalvix/setup/ui/product_probe_map.h"

#include <QResizeEvent>
#include <QWidget>

#include <memory>

namespace {

// Control id of the product preview in the file dialog.
constexpr int kProductPreviewId = 24387;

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

} // namespace

void RegisterFileDialogPreviews()
{
    CEnhancedFileDialog::SetProductPreviewMaker(
        [](QWidget* frame, CProduct* product, int probes, bool, QWidget* previous) -> QWidget* {
            auto* preview = dynamic_cast<CFileDialogProductPreview*>(previous);
            if (preview == nullptr)
                preview = new CFileDialogProductPreview(frame);
            preview->ShowProduct(product, probes);
            return preview;
        });
}

void UnregisterFileDialogPreviews()
{
    CEnhancedFileDialog::SetProductPreviewMaker(nullptr);
}
