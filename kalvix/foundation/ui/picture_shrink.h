#pragma once
// Offering to shrink a large picture before it is stored with a document.

class CBitmap;

// A picture as wide or as high as the limits or more makes the program ask
// (string 1598, Yes/No) whether to shrink it to fit them, keeping its
// proportions. True when the picture was shrunk.
bool OfferToShrinkBitmap(CBitmap* bitmap, int maxWidth, int maxHeight);
