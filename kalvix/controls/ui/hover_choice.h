// A choice tile of the start-up and selection screens: a hover control
// with its picture at the left, a bold title and a description, made at a
// placeholder's place with the placeholder's id as its command.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <vector>

class CHoverControl;
class QString;
class QWidget;

struct SHoverChoice
{
    int commandId = 0;
    UINT bitmapId = 0;
    UINT titleId = 0;
    UINT textId = 0;
};

// The tile is a child of parent at rect; fontFace may be empty (the
// control's own face); textSize 0 keeps the control's size.
CHoverControl* CreateHoverChoice(QWidget* parent, const CRect& rect, const SHoverChoice& choice,
                                 const QString& fontFace, int textSize = 0);
// The tile of a command among tiles; null when none carries it.
CHoverControl* FindHoverChoice(const std::vector<CHoverControl*>& tiles, int commandId);
