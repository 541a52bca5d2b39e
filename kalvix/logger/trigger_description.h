#pragma once
// The text of one condition that starts a logger's recording, as the
// reset summaries show it: a full sentence, or the short form of a run
// grid's cell.

#include "platform/afx/afxstring.h"

class COleDateTime;
class CTriggerQuantity;
class CUnitsFormatter;

struct STriggerDescription
{
    int triggerType = 0;   // CTriggerQuantity's type codes
    double level = 0;      // degrees C; a time in milliseconds for type 6
    const COleDateTime* when = nullptr;
    int loggerType = 27;
    // Logger type 19 names its default start differently unless set.
    bool type19Trigger = false;
};

CString DescribeTrigger(const STriggerDescription& trigger, bool compact, const CUnitsFormatter& units);
CString DescribeTrigger(const CTriggerQuantity& trigger, int loggerType, bool type19Trigger, bool compact,
                        const CUnitsFormatter& units);
