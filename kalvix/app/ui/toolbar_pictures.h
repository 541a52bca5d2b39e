// The pictures of the main toolbar's buttons, drawn by the program: a folder
// to open, a disk to save, a printer, a logger being reset or read, the
// process set-up, a graph, the analysis table, a book of manuals and a
// question mark. A command without a picture keeps its caption.
#pragma once

#include "platform/afx/types.h"

class QIcon;
class QSize;

// Whether the command has a picture of its own.
bool HasToolbarPicture(UINT command);
// The command's picture at the size (null icon without one).
QIcon ToolbarPicture(UINT command, const QSize& size);
