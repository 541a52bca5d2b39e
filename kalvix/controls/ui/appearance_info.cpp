/*
 * Gives the plain fields defined starting values; strText starts empty through its own
 * constructor.
 */
#include "kalvix/controls/ui/appearance_info.h"

SAppearanceInfo::SAppearanceInfo()
    : pBitmap(nullptr),
      bOwnsBitmap(1),
      pSecondObject(nullptr),
      bOwnsSecondObject(1),
      clrText(0),
      clrBackground(0xFFFFFF),
      bBorder(0),
      clrBorder(0x808080),
      nBorderWidth(1)
{
}
