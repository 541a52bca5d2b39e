// The 3-D probe picture shown enlarged in the large previewer: the product
// in use as a food load, a kiln load or a furnace, its highlighted probes
// coloured. An interactive picture keeps its view with the product when it
// closes; its alternate view is kept with the product as it changes. The
// enlarged picture of a window moves probes as that window does, through
// its owner's handlers.
#pragma once

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"

#include <QPointer>

class CLargePreview3DContent : public ILargePreviewContent
{
public:
    explicit CLargePreview3DContent(CLargePreviewerDlg& dlg);
    ~CLargePreview3DContent() override;

    QWidget* GetWidget() override;
    void Resized() override;
    void SetAlternateView(int on) override;
    void StoreView(CProduct* product) override;
    void Rebuild(CProduct* product) override;
    CG3DProbeWindow* GetWindow() const { return m_window; }

    // The mode of a picture without a source window: food 0, furnace 2,
    // other families 1.
    static int ModeOfFamily(int family);

private:
    // The scene built from the object with the dialog's highlights, shown
    // when asked.
    void Rebuild3DModel(CProduct* object, int mode, bool show);

    CLargePreviewerDlg& m_dlg;
    QPointer<CG3DProbeWindow> m_window;
};

// Lets every large previewer show a 3-D probe picture.
void RegisterLargePreview3DContent();
