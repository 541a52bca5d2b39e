// The picture of a probe's type as the logger programming windows show it
// (the reset screens above their probe buttons, the offset wizard on its
// type wheel).
#pragma once

#include "platform/afx/types.h"

class QImage;
class QSize;
class QString;

// The language pack's bitmap of the id, else a tile of the given size in the
// colour of the thermocouple type code (a voltage or current input's too)
// with the text on it. A null image for id 0 and a code without a colour.
QImage ProbeTypePicture(UINT bitmapId, int thermocoupleCode, const QString& text, const QSize& size);
