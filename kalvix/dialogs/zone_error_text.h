#pragma once
// The text shown for a characterised oven's error code (the checks of its
// recipes and artefact runs and its characterisation): codes 1 to 8 have
// messages of their own, every other code up to 15 one general message.

#include "platform/afx/afxstring.h"

class CCharacterizedOven;

// The string id of a code's text; 0 for no text (no error or a code above 15).
unsigned GetZoneErrorStringId(int code);
// The text for the oven's error code; empty without oven, error or text.
CString GetZoneErrorText(const CCharacterizedOven* oven);

// The message of an oven's recipe check: as above, but a check that failed
// without a code of its own (code 0) has the general message too.
unsigned GetOvenCheckErrorStringId(int code);
CString OvenCheckErrorText(const CCharacterizedOven* oven);
