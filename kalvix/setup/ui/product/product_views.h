// The windows the product pages show a product in besides its picture: the
// board window of a board product and the 3-D window of a food or kiln rack,
// made alike on every page.
#pragma once

#include <memory>

class CBitmap;
class CString;
class CG3DProbeWindow;
class CGNodedPcbWindow;
class CNodedPcb;
class CProduct;
class QComboBox;

// The board solid with its components and holes, seen from below, without
// grid or component labels; the direction arrow and the probes as asked,
// then the view setting with the scene rebuilt. Shows no product yet.
CGNodedPcbWindow* MakeProductBoardWindow(const char* name, int arrow, int probes, int viewSetting);
// The rack with its direction arrow, turned by the mouse, its probes moved
// by the mouse and the up and down keys; no model yet.
CG3DProbeWindow* MakeProduct3DWindow(const char* name);
// The rack of the product in the window: its thickness follows its length
// and width, the window takes its alternate view, the model (0 food, 1
// kiln) is attached and the scene built.
void ShowProductRack(CG3DProbeWindow* window, CProduct* product, int kind);
// The kinds a food load of the carrier may be carried as, the carrier's
// own chosen: a tray (carrier 0) alone, else a rack (1) or a trolley (2);
// the item data is the carrier.
void FillRackKindChoice(QComboBox* choice, int carrier);

// The picture of a file (BMP, GIF, JPEG or PNG); none when the file cannot
// be read as a picture.
std::unique_ptr<CBitmap> ReadProductPicture(const CString& path);
// The picture becomes the product's, unturned, with the file it came from;
// false (the product unchanged) when it cannot be stored.
bool GiveProductPicture(CProduct* product, const CBitmap* picture, const CString& path);
// The board of an IDF file into the board product, with the import settings
// of the developer options; false (the product unchanged) when it does not
// import.
bool ImportProductBoard(CNodedPcb* board, const CString& path);
