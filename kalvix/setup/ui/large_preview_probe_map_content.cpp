/*
 * Creates a probe map editor inside the large previewer and copies the dialog's options, product
 * and run into it once, in the constructor. The two map objects are owned here while the editor
 * holds plain pointers to them, so they are detached before the editor is deleted. The dialog
 * makes this content through the factory registered at the end.
 */
#include "kalvix/setup/ui/large_preview_probe_map_content.h"

#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/dialogs/ui/product_probe_map.h"

namespace {
constexpr int kDividedMapOvenType = 6;
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
} // namespace

CLargePreviewProbeMapContent::CLargePreviewProbeMapContent(CLargePreviewerDlg& dlg)
{
    m_editor = new CProbeMapEditor(&dlg, dlg.GetProbeMapArgument());
    m_editor->Create(dlg.GetContentRect(), &dlg, CLargePreviewerDlg::kContentId);
    m_editor->m_keepPictureAspect = dlg.GetProbeMapDisplayOption(0);
    m_editor->m_clamp = dlg.GetProbeMapDisplayOption(1);
    m_editor->m_circularLabels = dlg.GetProbeMapOption() ? 1 : 0;
    m_editor->m_quarterCross = dlg.m_probeMapOptionValue ? 1 : 0;
    const int family = CLargePreviewerDlg::GetProductFamily();
    int division = 1;
    if (const CProcessFile* process = dlg.GetProcessFile()) {
        const COven* oven = process->GetOven();
        // A solar product in an oven of type 6 gets division 4. Without an oven the type counts as
        // 0, which gives 1.
        division = IsDividedMap(family, oven ? oven->GetOvenTypeCode() : 0) ? kDividedMapDivision : 1;
    }
    if (CProduct* product = dlg.GetProduct()) {
        m_map = std::make_unique<CProductProbeMap>(product);
        m_map->SetMapDivision(division);
        m_editor->SetProduct(m_map.get(), dlg.GetShownProbeCount(), dlg.m_probeMapPicture);
    }
    if (!dlg.IsInteractive())
        m_editor->SetDisplayFlag(1);
    if (dlg.m_runFile) {
        m_runMap = std::make_unique<CRunProbeMap>(dlg.m_runFile);
        m_editor->SetRunFile(m_runMap.get());
        m_editor->SetUseRunFile(1);
        // The dialog has to look for the highlighted probes before GetHighlight is asked; a slot
        // that has none is skipped.
        dlg.FindHighlightProbes();
        for (int slot = 0; slot < 2; ++slot) {
            int probe = -1;
            COLORREF colour = 0;
            if (dlg.GetHighlight(slot, probe, colour))
                m_editor->SetProbeColours(probe, colour, kHighlightText);
        }
    }
    m_editor->show();
}

CLargePreviewProbeMapContent::~CLargePreviewProbeMapContent()
{
    // The pointer is a QPointer and turns null if the parent dialog has destroyed the editor
    // first. There is then nothing to detach, and the delete below does nothing.
    if (m_editor) {
        m_editor->SetRunFile(nullptr);
        m_editor->SetProduct(nullptr, 0, nullptr);
    }
    delete m_editor.data();
}

QWidget* CLargePreviewProbeMapContent::GetWidget()
{
    return m_editor;
}

bool CLargePreviewProbeMapContent::IsDividedMap(int family, int ovenTypeCode)
{
    return family == kFamilySolar && ovenTypeCode == kDividedMapOvenType;
}

void RegisterLargePreviewProbeMapContent()
{
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::kProbeMap, [](CLargePreviewerDlg& dlg) {
        return std::make_unique<CLargePreviewProbeMapContent>(dlg);
    });
}
