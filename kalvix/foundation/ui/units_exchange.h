// Dialog fields in the user's units: the exchange and validation functions
// that dialogs call from DoDataExchange for temperatures, times, lengths,
// line speeds, frequencies, dates and plain numbers.
//
// Loading, a field shows the stored value as CUnitsFormatter writes it.
// Saving, the field's text is read and checked by CUnitsFormatter; a text that
// cannot be read or a value out of range shows the formatter's message, puts
// the focus back on the field and ends the exchange (UpdateData returns FALSE).
// The DDV_ functions check only when saving.
//
// All of them use the formatter registered with SetFormatter (the program's,
// set at start-up); without one, a formatter with the default settings.
#pragma once

#include "platform/afx/types.h"

#include <cstdint>

class CDataExchange;
class CUnitsFormatter;
class CDegreesC;
class CMilliseconds;
class CMillimeters;
class COleDateTime;

class CUnitsExchange
{
public:
    static void SetFormatter(const CUnitsFormatter* formatter);
    static const CUnitsFormatter& Formatter();

    static void DDX_Double(CDataExchange* pDX, int id, double& value, int decimals = -1);
    // With a dialog's own formatter in place of the program's.
    static void DDX_Double(CDataExchange* pDX, int id, double& value, const CUnitsFormatter& formatter,
                           int decimals = -1);
    static void DDX_Float(CDataExchange* pDX, int id, float& value, int decimals = -1);
    // No exchange when value is null.
    static void DDX_Int(CDataExchange* pDX, int id, int* value);
    static void DDX_Length(CDataExchange* pDX, int id, double& mm, bool useMessage = false,
                           unsigned messageId = 0, bool useUnit = false, int unit = 0, bool precise = false);
    static void DDX_Length(CDataExchange* pDX, int id, CMillimeters& length, bool useMessage = false,
                           unsigned messageId = 0, bool useUnit = false, int unit = 0, bool precise = false);
    static void DDX_LineSpeed(CDataExchange* pDX, int id, double& mmPerMs, bool useBase = false, int base = 0);
    static void DDX_Frequency(CDataExchange* pDX, int id, double& value, bool useDecimals = false,
                              int decimals = 0);
    static void DDX_Temperature(CDataExchange* pDX, int id, double& celsius, bool absolute = true,
                                bool useDecimals = false, int decimals = 0);
    static void DDX_Temperature(CDataExchange* pDX, int id, CDegreesC& temperature, bool absolute = true,
                                bool useDecimals = false, int decimals = 0);
    static void DDX_Date(CDataExchange* pDX, int id, COleDateTime& date, bool endOfDay = false);
    static void DDX_Time(CDataExchange* pDX, int id, std::int64_t& milliseconds, bool byFormat = true,
                         int kind = 0, bool useFormat = false, int format = 0, bool useClock = false,
                         bool twentyFour = false);
    static void DDX_Time(CDataExchange* pDX, int id, CMilliseconds& time, bool byFormat = true, int kind = 0,
                         bool useFormat = false, int format = 0, bool useClock = false, bool twentyFour = false);
    static void DDX_TimeEntry(CDataExchange* pDX, int id, std::int64_t& milliseconds, int kind,
                              bool alternative = false);
    static void DDX_TimeEntryClock(CDataExchange* pDX, int id, std::int64_t& milliseconds, int kind,
                                   bool useClock, bool twentyFour);

    static void DDV_Double(CDataExchange* pDX, double value, double minimum, double maximum,
                           bool useDecimals = false, int decimals = 0);
    static void DDV_DoubleMessage(CDataExchange* pDX, double value, double minimum, double maximum,
                                  unsigned messageId, bool format = true);
    static void DDV_Float(CDataExchange* pDX, float value, float minimum, float maximum);
    static void DDV_FloatMessage(CDataExchange* pDX, float value, float minimum, float maximum,
                                 unsigned messageId, bool format = true);
    static void DDV_Int(CDataExchange* pDX, int value, int minimum, int maximum, int messageId = -1);
    static void DDV_Length(CDataExchange* pDX, double mm, const CMillimeters& minimum, const CMillimeters& maximum,
                           bool useMessage = false, unsigned messageId = 0, bool useUnit = false, int unit = 0,
                           bool precise = false);
    static void DDV_LineSpeed(CDataExchange* pDX, double value, double minimum, double maximum,
                              bool useBase = false, int base = 0);
    static void DDV_Temperature(CDataExchange* pDX, double celsius, const CDegreesC& minimum,
                                const CDegreesC& maximum, bool absolute = true, bool useDecimals = false,
                                int decimals = 0);
    static void DDV_Time(CDataExchange* pDX, std::int64_t milliseconds, const CMilliseconds& minimum,
                         const CMilliseconds& maximum, bool unused = false, bool useFormat = false, int format = 0);
};
