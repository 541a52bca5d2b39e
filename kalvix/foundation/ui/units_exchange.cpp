#include "kalvix/foundation/ui/units_exchange.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <string>

namespace {

const CUnitsFormatter* g_formatter = nullptr;

std::string FieldText(CDataExchange* pDX)
{
    const CString text = kalvix::ui::GetControlText(pDX->GetLastControl());
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void WriteField(CDataExchange* pDX, const std::string& text)
{
    kalvix::ui::SetControlText(pDX->GetLastControl(), CString(text));
}

// Shows the formatter's message and ends the exchange on the field.
[[noreturn]] void FailField(CDataExchange* pDX, int id, const CFieldMessage& message)
{
    AfxMessageBox(message.text.c_str(), message.style, message.helpId);
    if (!message.selectText && id != 0)
        pDX->PrepareCtrl(id);   // the focus without selecting the text
    pDX->Fail();
}

// The common flow of the reading functions.
template <class Read, class Write>
void Exchange(CDataExchange* pDX, int id, Read read, Write write)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        CFieldMessage message;
        if (!read(FieldText(pDX), message))
            FailField(pDX, id, message);
    } else {
        WriteField(pDX, write());
    }
}

template <class Check>
void Validate(CDataExchange* pDX, Check check)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    CFieldMessage message;
    if (!check(message))
        FailField(pDX, 0, message);
}

} // namespace

void CUnitsExchange::SetFormatter(const CUnitsFormatter* formatter)
{
    g_formatter = formatter;
}

const CUnitsFormatter& CUnitsExchange::Formatter()
{
    if (g_formatter)
        return *g_formatter;
    static const CUnitsFormatter fallback;
    return fallback;
}

// ---------------------------------------------------------------- exchange

void CUnitsExchange::DDX_Double(CDataExchange* pDX, int id, double& value, int decimals)
{
    DDX_Double(pDX, id, value, Formatter(), decimals);
}

void CUnitsExchange::DDX_Double(CDataExchange* pDX, int id, double& value, const CUnitsFormatter& f, int decimals)
{
    double copy = value;
    Exchange(
        pDX, id, [&](const std::string& text, CFieldMessage& m) { return f.ReadDoubleField(text, copy, &m); },
        [&] { return f.WriteDoubleField(copy, decimals); });
    value = copy;
}

void CUnitsExchange::DDX_Float(CDataExchange* pDX, int id, float& value, int decimals)
{
    const CUnitsFormatter& f = Formatter();
    float copy = value;
    Exchange(
        pDX, id, [&](const std::string& text, CFieldMessage& m) { return f.ReadFloatField(text, copy, &m); },
        [&] { return f.WriteFloatField(copy, decimals); });
    value = copy;
}

void CUnitsExchange::DDX_Int(CDataExchange* pDX, int id, int* value)
{
    if (!value)
        return;
    const CUnitsFormatter& f = Formatter();
    int copy = *value;
    Exchange(
        pDX, id, [&](const std::string& text, CFieldMessage& m) { return f.ReadIntField(text, copy, &m); },
        [&] { return f.WriteIntField(copy); });
    *value = copy;
}

void CUnitsExchange::DDX_Length(CDataExchange* pDX, int id, double& mm, bool useMessage, unsigned messageId,
                                bool useUnit, int unit, bool precise)
{
    const CUnitsFormatter& f = Formatter();
    double copy = mm;
    Exchange(
        pDX, id,
        [&](const std::string& text, CFieldMessage& m) {
            return f.ReadLengthField(text, copy, useMessage, messageId, useUnit, unit, precise, &m);
        },
        [&] { return f.WriteLengthField(copy, useUnit, unit, precise); });
    mm = copy;
}

void CUnitsExchange::DDX_Length(CDataExchange* pDX, int id, CMillimeters& length, bool useMessage,
                                unsigned messageId, bool useUnit, int unit, bool precise)
{
    double mm = length.GetMillimeters();
    DDX_Length(pDX, id, mm, useMessage, messageId, useUnit, unit, precise);
    length.SetValue(mm, kLengthMillimeters);
}

void CUnitsExchange::DDX_LineSpeed(CDataExchange* pDX, int id, double& mmPerMs, bool useBase, int base)
{
    const CUnitsFormatter& f = Formatter();
    double copy = mmPerMs;
    Exchange(
        pDX, id,
        [&](const std::string& text, CFieldMessage& m) { return f.ReadLineSpeedField(text, copy, useBase, base, &m); },
        [&] { return f.WriteLineSpeedField(copy, useBase, base); });
    mmPerMs = copy;
}

void CUnitsExchange::DDX_Frequency(CDataExchange* pDX, int id, double& value, bool useDecimals, int decimals)
{
    const CUnitsFormatter& f = Formatter();
    double copy = value;
    Exchange(
        pDX, id, [&](const std::string& text, CFieldMessage& m) { return f.ReadFrequencyField(text, copy, &m); },
        [&] { return f.WriteFrequencyField(copy, useDecimals, decimals); });
    value = copy;
}

void CUnitsExchange::DDX_Temperature(CDataExchange* pDX, int id, double& celsius, bool absolute,
                                     bool useDecimals, int decimals)
{
    const CUnitsFormatter& f = Formatter();
    double copy = celsius;
    Exchange(
        pDX, id,
        [&](const std::string& text, CFieldMessage& m) { return f.ReadTemperatureField(text, copy, absolute, &m); },
        [&] { return f.WriteTemperatureField(copy, absolute, useDecimals, decimals); });
    celsius = copy;
}

void CUnitsExchange::DDX_Temperature(CDataExchange* pDX, int id, CDegreesC& temperature, bool absolute,
                                     bool useDecimals, int decimals)
{
    double celsius = temperature.GetCelsius();
    DDX_Temperature(pDX, id, celsius, absolute, useDecimals, decimals);
    temperature.SetValue(celsius, 1);
}

void CUnitsExchange::DDX_Date(CDataExchange* pDX, int id, COleDateTime& date, bool endOfDay)
{
    const CUnitsFormatter& f = Formatter();
    COleDateTime copy = date;
    Exchange(
        pDX, id,
        [&](const std::string& text, CFieldMessage& m) { return f.ReadDateField(text, copy, endOfDay, &m); },
        [&] { return f.WriteDateField(copy); });
    date = copy;
}

void CUnitsExchange::DDX_Time(CDataExchange* pDX, int id, std::int64_t& milliseconds, bool byFormat, int kind,
                              bool useFormat, int format, bool useClock, bool twentyFour)
{
    const CUnitsFormatter& f = Formatter();
    std::int64_t copy = milliseconds;
    Exchange(
        pDX, id,
        [&](const std::string& text, CFieldMessage& m) {
            return f.ReadTimeField(text, copy, byFormat, kind, useFormat, format, useClock, twentyFour, &m);
        },
        [&] { return f.WriteTimeField(copy, false, useFormat, format, true); });
    milliseconds = copy;
}

void CUnitsExchange::DDX_Time(CDataExchange* pDX, int id, CMilliseconds& time, bool byFormat, int kind,
                              bool useFormat, int format, bool useClock, bool twentyFour)
{
    std::int64_t count = time.GetMilliseconds();
    DDX_Time(pDX, id, count, byFormat, kind, useFormat, format, useClock, twentyFour);
    time.SetMilliseconds(count);
}

void CUnitsExchange::DDX_TimeEntry(CDataExchange* pDX, int id, std::int64_t& milliseconds, int kind,
                                   bool alternative)
{
    const CUnitsFormatter& f = Formatter();
    std::int64_t copy = milliseconds;
    Exchange(
        pDX, id,
        [&](const std::string& text, CFieldMessage& m) {
            return f.ReadTimeEntryField(text, copy, kind, alternative, &m);
        },
        [&] { return f.WriteTimeField(copy, false, false, 0, true); });
    milliseconds = copy;
}

void CUnitsExchange::DDX_TimeEntryClock(CDataExchange* pDX, int id, std::int64_t& milliseconds, int kind,
                                        bool useClock, bool twentyFour)
{
    const CUnitsFormatter& f = Formatter();
    std::int64_t copy = milliseconds;
    Exchange(
        pDX, id,
        [&](const std::string& text, CFieldMessage& m) {
            return f.ReadTimeEntryClockField(text, copy, kind, useClock, twentyFour, &m);
        },
        [&] { return f.WriteTimeField(copy, false, false, 0, true); });
    milliseconds = copy;
}

// ---------------------------------------------------------------- validation

void CUnitsExchange::DDV_Double(CDataExchange* pDX, double value, double minimum, double maximum,
                                bool useDecimals, int decimals)
{
    Validate(pDX, [&](CFieldMessage& m) {
        return Formatter().CheckDoubleRange(value, minimum, maximum, useDecimals, decimals, &m);
    });
}

void CUnitsExchange::DDV_DoubleMessage(CDataExchange* pDX, double value, double minimum, double maximum,
                                       unsigned messageId, bool format)
{
    Validate(pDX, [&](CFieldMessage& m) {
        return Formatter().CheckDoubleRangeMessage(value, minimum, maximum, messageId, format, &m);
    });
}

void CUnitsExchange::DDV_Float(CDataExchange* pDX, float value, float minimum, float maximum)
{
    Validate(pDX, [&](CFieldMessage& m) { return Formatter().CheckFloatRange(value, minimum, maximum, &m); });
}

void CUnitsExchange::DDV_FloatMessage(CDataExchange* pDX, float value, float minimum, float maximum,
                                      unsigned messageId, bool format)
{
    Validate(pDX, [&](CFieldMessage& m) {
        return Formatter().CheckFloatRangeMessage(value, minimum, maximum, messageId, format, &m);
    });
}

void CUnitsExchange::DDV_Int(CDataExchange* pDX, int value, int minimum, int maximum, int messageId)
{
    Validate(pDX, [&](CFieldMessage& m) { return Formatter().CheckIntRange(value, minimum, maximum, messageId, &m); });
}

void CUnitsExchange::DDV_Length(CDataExchange* pDX, double mm, const CMillimeters& minimum,
                                const CMillimeters& maximum, bool useMessage, unsigned messageId, bool useUnit,
                                int unit, bool precise)
{
    Validate(pDX, [&](CFieldMessage& m) {
        return Formatter().CheckLengthRange(mm, minimum.GetMillimeters(), maximum.GetMillimeters(), useMessage,
                                            messageId, useUnit, unit, precise, &m);
    });
}

void CUnitsExchange::DDV_LineSpeed(CDataExchange* pDX, double value, double minimum, double maximum,
                                   bool useBase, int base)
{
    Validate(pDX, [&](CFieldMessage& m) {
        return Formatter().CheckLineSpeedRange(value, minimum, maximum, useBase, base, &m);
    });
}

void CUnitsExchange::DDV_Temperature(CDataExchange* pDX, double celsius, const CDegreesC& minimum,
                                     const CDegreesC& maximum, bool absolute, bool useDecimals, int decimals)
{
    Validate(pDX, [&](CFieldMessage& m) {
        return Formatter().CheckTemperatureRange(celsius, minimum.GetCelsius(), maximum.GetCelsius(), absolute,
                                                 useDecimals, decimals, &m);
    });
}

void CUnitsExchange::DDV_Time(CDataExchange* pDX, std::int64_t milliseconds, const CMilliseconds& minimum,
                              const CMilliseconds& maximum, bool, bool useFormat, int format)
{
    Validate(pDX, [&](CFieldMessage& m) {
        return Formatter().CheckTimeRange(milliseconds, minimum.GetMilliseconds(), maximum.GetMilliseconds(),
                                          useFormat, format, &m);
    });
}
