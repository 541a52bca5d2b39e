// Bitmaps by resource id. The pictures live in the language pack beside the
// texts; the program looks for "<id>.png" or "<id>.bmp" in the folder
// "Langpack/bitmaps" of its program folder. Tests (and a language switch)
// may install their own source.
#pragma once

#include "platform/afx/types.h"

#include <functional>

class QImage;

namespace kalvix::ui {

// Returns false when it has no picture for the id.
using BitmapSource = std::function<bool(UINT id, QImage& image)>;

// Replaces the source; an empty function puts the program-folder source
// back. Returns the previous source.
BitmapSource SetBitmapSource(BitmapSource source);

// The picture of a bitmap id, as RGB32: the source's, else the symbol the
// program draws for the id (drawn_bitmaps.h); false when there is neither.
bool LoadBitmapResource(UINT id, QImage& image);

class CScopedBitmapSource
{
public:
    explicit CScopedBitmapSource(BitmapSource source) : m_previous(SetBitmapSource(std::move(source))) {}
    ~CScopedBitmapSource() { SetBitmapSource(std::move(m_previous)); }
    CScopedBitmapSource(const CScopedBitmapSource&) = delete;
    CScopedBitmapSource& operator=(const CScopedBitmapSource&) = delete;

private:
    BitmapSource m_previous;
};

} // namespace kalvix::ui
