// The pictures of the marker symbols a probe's points are drawn with, as
// the symbol drop-downs of the probe grids show them: eight pictures,
// filled and hollow squares, circles, triangles and diamonds, each under
// its picture id (symbol index i has the id kProbeSymbolPictures[i]).
#pragma once

#include "platform/afx/types.h"

#include <initializer_list>

class CGXGrid;
class QImage;

inline constexpr UINT kProbeSymbolPictures[] = {24113, 24108, 24116, 24115, 24109, 24110, 24114, 24112};

// The picture of that id; a null image for an id that is not a symbol's.
QImage MakeProbeSymbolPicture(UINT pictureId);
// Each picture of the list that can be made added to the grid's bitmap
// drop-down list, in order (an unknown id is left out and the later ones
// move up); how many were added.
int AddProbeSymbolPictures(CGXGrid& grid, std::initializer_list<UINT> pictureIds);
