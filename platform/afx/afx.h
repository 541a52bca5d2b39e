#pragma once
// Everything of the class-library stand-in at once (for .cpp files; headers
// include only what they need).

#include "platform/afx/types.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/afx/collections.h"
#include "platform/afx/datetime.h"
#include "platform/afx/geometry.h"
#include "platform/afx/gdi_types.h"
