/*
 * Builds and fills the board window, the 3-D rack window and the carrier choice of the product
 * pages, and brings pictures and IDF boards into a product. The two window makers return windows
 * with no product attached, and ShowProductRack later puts a product into the 3-D one. A picture
 * goes through ReadProductPicture first and GiveProductPicture second, with a null bitmap from the
 * first refused by the second. Failure is told by null or false.
 */
#include "kalvix/setup/ui/product/product_views.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/board_setup_hooks.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/wait_cursor.h"

#include <QComboBox>

namespace product_views {
// A rack's drawn thickness, by its length and width.
constexpr double kRackThicknessFactor = 0.75;

// FALSE also when there are no application services or no global options, so a window can be made
// without them.
BOOL UsesOpenGLBuffer()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return options && options->GetUseOpenGLBuffer() ? TRUE : FALSE;
}
} // namespace product_views

CGNodedPcbWindow* MakeProductBoardWindow(const char* name, int arrow, int probes, int viewSetting)
{
    auto* window = new CGNodedPcbWindow(product_views::UsesOpenGLBuffer());
    window->setObjectName(QString::fromLatin1(name));
    window->SetShowArrow(arrow);
    window->SetShowBoard(1);
    window->SetBoardOutlineOnly(0);
    window->SetShowComponentLabels(0);
    window->SetShowComponents(1);
    window->SetShowGrid(0);
    window->SetShowHoles(1);
    window->SetShowProbes(probes);
    window->SetColourCellsByValue(0);
    window->SetViewFromAbove(1);
    window->SetViewSettingAndRebuild(viewSetting);
    window->SetProduct(nullptr);
    window->RefreshScene();
    return window;
}

CG3DProbeWindow* MakeProduct3DWindow(const char* name)
{
    const BOOL openGlBuffer = product_views::UsesOpenGLBuffer();
    auto* window = new CG3DProbeWindow(openGlBuffer);
    window->setObjectName(QString::fromLatin1(name));
    window->SetMarkerSize(openGlBuffer);
    window->SetModel(nullptr, 0, 0);
    window->SetGroupVisible(1);
    window->SetAlternateView(0);
    window->SetFixedView(FALSE);
    window->SetProbeMoving(1);
    return window;
}

// Changes the product as well as the window: a load 500 mm long and 300 mm wide gets a stored
// thickness of 0.75 x 800 = 600 mm.
void ShowProductRack(CG3DProbeWindow* window, CProduct* product, int kind)
{
    if (window == nullptr || product == nullptr)
        return;
    // The old model is detached before the thickness changes and attached again once the
    // dimensions and the view are settled; the scene is built last, from the finished state.
    window->SetModel(nullptr, 0, 0);
    const double thickness = product_views::kRackThicknessFactor *
                             (product->GetLength().GetMillimeters() + product->GetWidth().GetMillimeters());
    product->SetThickness(CMillimeters(thickness, kLengthMillimeters));
    window->SetAlternateView(product->Get3DAlternateView());
    window->SetModel(product, kind, 0);
    window->BuildScene(1);
    window->Redraw();
}

std::unique_ptr<CBitmap> ReadProductPicture(const CString& path)
{
    if (path.IsEmpty())
        return nullptr;
    // A large picture on a network folder takes a moment.
    CWaitCursor wait;
    HDIB read = LoadDibFromFile(path.GetString(), nullptr);
    if (read == nullptr)
        return nullptr;
    std::unique_ptr<CBitmap> bitmap = BitmapFromDib(read, nullptr);
    // The DIB read from the file is released here on success and failure alike; only the bitmap
    // goes to the caller.
    DibFree(read);
    return bitmap;
}

bool GiveProductPicture(CProduct* product, const CBitmap* picture, const CString& path)
{
    if (product == nullptr || picture == nullptr)
        return false;
    // The conversion comes before the setters, so a failure leaves the product's old picture, path
    // and turn in place.
    HDIB stored = DibFromBitmap(picture, nullptr, 24, 0);
    if (stored == nullptr)
        return false;
    product->SetImage(stored);
    product->SetPictureSourcePath(path);
    product->SetPictureType(0);
    return true;
}

bool ImportProductBoard(CNodedPcb* board, const CString& path)
{
    if (board == nullptr || path.IsEmpty())
        return false;
    const IAppServices* app = GetAppServices();
    // A result of 0 means that nothing was imported. Without application services the import runs
    // with null debug options.
    if (ImportIdfWithDeveloperSettings(app ? app->GetDebugOptions() : nullptr, board, path.GetString()) == 0)
        return false;
    board->SetOwnership(1, 1);
    return true;
}

void FillRackKindChoice(QComboBox* choice, int carrier)
{
    if (choice == nullptr)
        return;
    auto text = [](UINT id, const char* fallback) {
        const std::string loaded = LoadStringText(id);
        return loaded.empty() ? QString::fromLatin1(fallback) : kalvix::ui::ToQString(CString(loaded.c_str()));
    };
    // Signals are held back so that clearing and filling the list does not look like a choice by
    // the user to connected slots.
    choice->blockSignals(true);
    choice->clear();
    if (carrier == 0) {
        choice->addItem(text(263, "Tray"), 0);
    } else {
        choice->addItem(text(265, "Rack"), 1);
        choice->addItem(text(267, "Trolley"), 2);
        // The index is the list position, not the carrier: carrier 1 selects entry 0, and any
        // other non-zero carrier selects entry 1, the trolley.
        choice->setCurrentIndex(carrier == 1 ? 0 : 1);
    }
    choice->blockSignals(false);
}
