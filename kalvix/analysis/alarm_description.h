// The texts of one alarm as the alarm lists and reports show it: a title,
// a one-line description with the limits and the zones it applies to, and
// the unit text and formatted values they are made of. Every number goes
// through the units formatter, so the texts follow the user's units.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

class CAlarm;
class COvenZoneGroup;
class CUnitsFormatter;
class CVekfile;

// Each returns an empty text without alarm or units formatter.
CString FormatAlarmValue(double value, int valueKind, int unitKind, const CUnitsFormatter* formatter,
                         const CAlarm* alarm);
CString GetAlarmUnitText(const CAlarm* alarm, const CUnitsFormatter* formatter);
// "(low word high)" and the zones the alarm applies to; empty also without
// run or oven.
CString FormatAlarmLimits(const CAlarm* alarm, const CVekfile* run, const CUnitsFormatter* formatter,
                          bool zoneGroupsOn, const std::vector<COvenZoneGroup>* zoneGroups);
CString FormatAlarmDescription(const CVekfile* run, const CAlarm* alarm, const CUnitsFormatter* formatter,
                               bool zoneGroupsOn, const std::vector<COvenZoneGroup>* zoneGroups);
// The alarm's own title, else the title of its kind (an F0 analysis by the
// name given).
CString GetAlarmTitle(const CAlarm* alarm, const CString& f0Name);

// ----- texts of a run for lists and stamps -----
// The alarm's date and time, and its description with "[n]: " in front when
// numbered (the logger number: for a multi-logger set the run index + 2,
// else the run's own logger number; never for alarms of type 18). Returns
// the logger number used (0 when none), 0 without formatter, run or alarm.
int FormatRunAlarmText(const CVekfile* run, const CAlarm* alarm, const CUnitsFormatter* formatter,
                       CString& dateTimeText, CString& alarmText, bool numbered);
// The names of the run's probe types in probe order, joined by ", ", a type
// equal to the one before left out and type 18 (none) never listed.
void GetRunProbeTypesText(CString& text, const CVekfile* run);
// The signed-in user as the run's operator (upper case), and unless the
// family stamps no site, the site and company given.
void StampRunWithUser(CVekfile* run, bool stampSite, const CString& site, const CString& company);
