// Zone ranges typed into an edit box of an analysis page ("1-3,5", or the
// name of one of the oven's zone groups): the data exchange between the box
// and the first and last zone numbers of each range, and the zone choice
// list the alarm grids offer for them (entry 0 the whole run, entry k the
// k-th range).
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

class CDataExchange;
class COvenZoneGroup;
class QWidget;

// multiple 0 takes only the first range; zone numbers run from 1 to
// maxZone; with groupsAllowed a range may be a group's name. A number out
// of range, a range ending below its start or an unknown name fails the
// exchange with the range message.
void DDX_ZoneRanges(int multiple, CDataExchange* pDX, int controlId, int maxZone, std::vector<int>& firsts,
                    std::vector<int>& lasts, int groupsAllowed, const std::vector<COvenZoneGroup>* groups);

// The choice list from what the box holds now, clamped to 1..maxZone and
// not validated; returns its number of entries (0, and an empty list,
// without the control or its text).
int BuildZoneRangeChoiceList(QWidget* dialog, int controlId, int maxZone, CString& list, int groupsAllowed);
