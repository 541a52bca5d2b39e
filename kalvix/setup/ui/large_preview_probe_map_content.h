// The probe map shown enlarged in the large previewer: the product in use
// with its probes (at most three for a reflow product of type 1), the
// run's probes and the two highlighted probes when a run is given. A
// picture that is not interactive only shows; the content writes nothing
// back itself.
#pragma once

#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"

#include <QPointer>

#include <memory>

class CProductProbeMap;
class CRunProbeMap;

class CLargePreviewProbeMapContent : public ILargePreviewContent
{
public:
    explicit CLargePreviewProbeMapContent(CLargePreviewerDlg& dlg);
    ~CLargePreviewProbeMapContent() override;

    QWidget* GetWidget() override;
    CProbeMapEditor* GetEditor() const { return m_editor; }
    // The map of a solar product in an oven of type 6 is drawn divided.
    // The map division of a module mapped in its quarters.
    static constexpr int kDividedMapDivision = 4;
    static bool IsDividedMap(int family, int ovenTypeCode);

private:
    QPointer<CProbeMapEditor> m_editor;
    std::unique_ptr<CProductProbeMap> m_map;
    std::unique_ptr<CRunProbeMap> m_runMap;
};

// Lets every large previewer show a probe map.
void RegisterLargePreviewProbeMapContent();
