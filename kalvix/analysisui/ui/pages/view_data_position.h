// The position column of the view-data tables, on screen and in print, by
// oven type: the distance travelled in the length unit, the cycle for cyclic
// ovens, and on a kiln the count of cars pushed in.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

class CMilliseconds;
class CUnitsFormatter;
class CVekfile;

// A view-data text with its "%1" (or "%s") replaced by the argument.
CString FillViewDataText(UINT id, const CString& argument);

// The position column's header; empty without a formatter or an oven. A
// kiln's column is headed by its pushes when they are counted ("ShowKilnPushes"),
// else by its cars.
CString ViewDataPositionHeader(const CVekfile* run, const CUnitsFormatter* formatter, bool countPushes);

// The position at a run time: a kiln counts one car more each car length
// travelled (blank without a car length); other ovens give the distance.
CString ViewDataPositionText(const CVekfile* run, const CUnitsFormatter* formatter, const CMilliseconds& time);
