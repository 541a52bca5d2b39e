// The process-file password and the product pictures for printing that the
// analysis pages ask the main view for.
#include "kalvix/app/ui/kalvix_view.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/product_picture_choice.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "platform/ui/gdi_objects.h"

#include <QPixmap>

#include <algorithm>

namespace {

// The child id of the windows that draw a picture for printing.
constexpr int kPrintPictureWindowId = 1590;

// A picture copied with smoothing (half-tone) to the target size.
QPixmap StretchPrintPicture(const QImage& picture, int width, int height)
{
    // A null image stays a null pixmap, so the caller sees an empty result and nothing is scaled.
    if (picture.isNull())
        return QPixmap();
    if (picture.width() == width && picture.height() == height)
        return QPixmap::fromImage(picture);
    // The aspect ratio is ignored so that the result has exactly the target size: a picture of 400
    // x 300 for a target of 800 x 300 is widened to twice its width and keeps its height.
    return QPixmap::fromImage(picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

// The comparison with 0.0 is exact and one coordinate is enough, so (0, 0, 0.1) counts as placed
// and (0, 0, 0) does not. A product without entries gives false.
bool ProductHasProbePositions(const CProduct& product)
{
    for (int i = 0; i < product.GetProbeMapEntryCount(); ++i) {
        const CProbeMapEntry* entry = product.GetProbeMapEntry(i);
        if (entry->GetX().GetMillimeters() != 0.0 || entry->GetY().GetMillimeters() != 0.0
            || entry->GetZ().GetMillimeters() != 0.0)
            return true;
    }
    return false;
}

// This only decides and opens no window; OnRenderProductPicture acts on the answer. The flags and
// the probe count are filled in whichever renderer is chosen.
SProductPictureChoice ChooseProductPicture(int productKind, const CProduct& product, int ovenType)
{
    SProductPictureChoice choice;
    const auto* board = dynamic_cast<const CNodedPcb*>(&product);
    const bool positions = ProductHasProbePositions(product);
    const int pictureType = product.GetPictureType();
    // The board test comes first, so an enabled node model wins over the product kind. Otherwise a
    // food product with a placed probe goes to the 3D window unless its picture type is 3, while a
    // kiln product needs type 4 exactly. If neither test holds, the renderer keeps its initial
    // value.
    if (board != nullptr && board->IsNodeModelEnabled())
        choice.renderer = EProductPictureRenderer::BoardWindow;
    else if ((productKind == kProductFood && positions && pictureType != 3)
             || (productKind == kProductKiln && positions && pictureType == 4))
        choice.renderer = EProductPictureRenderer::ProbeWindow3D;
    choice.probeCount = product.GetProbeMapEntryCount();
    // The limit only lowers the count: 5 entries become 3, and 2 stay 2.
    if (productKind == kProductReflow && product.m_nLayoutKind == 1)
        choice.probeCount = std::min(choice.probeCount, 3);
    choice.furnaceFoodKiln =
        productKind == kProductFurnace || productKind == kProductFood || productKind == kProductKiln;
    // The caller passes -1 when there is no oven, which can't match here.
    choice.solarOvenType6 = productKind == kProductSolar && ovenType == 6;
    choice.kiln = productKind == kProductKiln;
    return choice;
}

// Returns 1 once a dialog was shown, even if it was cancelled, and 0 for a foreign code or an
// incomplete request. The user's answer travels back through the request's pointers.
int CKalvixView::OnProcessFilePassword(int code, SProcessFilePasswordRequest* request)
{
    if (code != kProcessFilePasswordCode)
        return 0;
    if (request == nullptr || request->mode == nullptr || request->verified == nullptr || request->password == nullptr
        || request->promptKind == nullptr || request->result == nullptr)
        return 0;
    const int kind = *request->promptKind;
    // A kind out of range is refused before any dialog opens, with the request's fields untouched.
    if (kind < 0 || kind > 7)
        return 0;
    // Only mode 1 with a password not yet verified leads to the check in the else branch. Mode 1
    // after a successful check comes here to set a new password.
    if (*request->mode != 1 || *request->verified) {
        // A new password (the set's own kinds, 7 as the new-password kind 8).
        CProcessFileSetNewPasswordDlg dialog(*request->mode, kind == 7 ? 8 : kind, this);
        const int answer = static_cast<int>(dialog.DoModal());
        // A new password has to be proved again: with verified back at FALSE, the next mode 1
        // request takes the check branch.
        if (answer == IDOK) {
            *request->verified = FALSE;
            // Kept in its stored form only; an empty one removes the password.
            *request->password = CDocumentPassword::MakeStored(dialog.GetNewPassword());
        }
        *request->result = answer;
    } else {
        // The dialog's IDOK is what counts as a match. On cancel neither verified nor result is
        // written, so both keep what the caller put there, unlike the branch above, which stores
        // each answer.
        CProcessFilePasswordDlg dialog(*request->password, kind, FALSE, this);
        if (dialog.DoModal() == IDOK) {
            *request->verified = TRUE;
            *request->result = 1;
        }
    }
    return 1;
}

// Each path returns 0, so the caller must judge by the pixmap in result. The returns before result
// is reset leave its old content in place.
int CKalvixView::OnRenderProductPicture(int code, SProductPictureRequest* request)
{
    if (code != kProductPictureCode)
        return 0;
    if (request == nullptr || request->target == nullptr || request->run == nullptr || request->result == nullptr)
        return 0;
    const CProcessFile* file = request->run->GetProcessFile();
    CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return 0;
    const COven* oven = file->GetOven();
    const int productKind = m_document != nullptr ? m_document->GetProductFamily() : 0;
    const SProductPictureChoice choice =
        ChooseProductPicture(productKind, *product, oven != nullptr ? oven->GetOvenTypeCode() : -1);
    const CRect& target = *request->target;
    const int width = target.Width();
    const int height = target.Height();
    *request->result = QPixmap();
    if (width <= 0 || height <= 0)
        return 0;
    // The view's own options come before the document's. With neither, the OpenGL buffer stays
    // off.
    const CGlobalOptions* options = m_pOptions != nullptr ? m_pOptions
                                    : m_document != nullptr ? m_document->GetOptions()
                                                            : nullptr;
    const BOOL openGLBuffer = options != nullptr && options->GetUseOpenGLBuffer() ? TRUE : FALSE;

    switch (choice.renderer) {
    case EProductPictureRenderer::ProductPicture: {
        CProbeMapEditor editor(this, 0);
        editor.Create(target, this, kPrintPictureWindowId);
        // The editor is needed only to draw into a bitmap, so it is hidden right after it is
        // created and disappears at the end of this block.
        editor.hide();
        // Print mode: the picture and its labels, nothing to drag.
        editor.SetDisplayFlag(1);
        CProductProbeMap productMap(product);
        CRunProbeMap runMap(request->run);
        if (choice.furnaceFoodKiln) {
            editor.SetUseRunFile(1);
            editor.m_circularLabels = 1;
        }
        if (choice.solarOvenType6) {
            productMap.SetMapDivision(4);
            editor.m_quarterCross = 1;
        }
        // The editor receives the addresses of the two local maps, so it has to render before the
        // block ends. The limited probe count for reflow products takes effect here.
        editor.SetProduct(&productMap, choice.probeCount, productMap.GetImage());
        editor.SetRunFile(&runMap);
        const std::unique_ptr<CBitmap> bitmap = editor.RenderToBitmap();
        if (bitmap != nullptr)
            *request->result = QPixmap::fromImage(bitmap->Image());
        break;
    }
    case EProductPictureRenderer::BoardWindow: {
        CGNodedPcbWindow window(openGLBuffer);
        // The window gets nine tenths of the target in whole pixels, so 1005 x 800 gives 904 x
        // 720. The picture is still requested at the full target size below.
        window.Create(QStringLiteral("PCBWindowPrint"), CRect(0, 0, width * 9 / 10, height * 9 / 10), this,
                      kPrintPictureWindowId);
        static constexpr BOOL kPrintSwitches[CGNodedPcbWindow::kSwitchCount] = {
            FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, TRUE};
        // Switches 1, 4, 6, 9 and 11 are on. If kSwitchCount grows, the new switches are FALSE
        // until the table names them.
        for (int i = 0; i < CGNodedPcbWindow::kSwitchCount; ++i)
            window.SetDisplaySwitch(i, kPrintSwitches[i]);
        // The cast can't give null here, because ChooseProductPicture picks this renderer only
        // after the same cast succeeded.
        window.SetProduct(dynamic_cast<const CNodedPcb*>(product));
        *request->result = StretchPrintPicture(window.RenderToImage(width, height), width, height);
        break;
    }
    case EProductPictureRenderer::ProbeWindow3D: {
        CG3DProbeWindow window(openGLBuffer);
        window.Create(QStringLiteral("3DProbeWindowPrint"), target, this, kPrintPictureWindowId);
        window.SetPrintMode(TRUE);
        // The view kept with the product; one that never had a view is seen
        // from the window's own.
        CProduct::Vector3 eye, direction;
        product->Get3DView(eye, direction);
        window.SetView(eye, direction);
        window.SetRun(request->run);
        window.SetKiln(choice.kiln ? TRUE : FALSE);
        *request->result = StretchPrintPicture(window.PrintScene(width, height), width, height);
        break;
    }
    }
    return 0;
}
