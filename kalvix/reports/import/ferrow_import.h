// The infrared thermometer import: the text export of the thermometer's
// logging software as a run. Every column whose heading names an object
// temperature ("Tobj") becomes a probe; the time stamps of the lines give the
// sample intervals; at the end every probe is resampled at the most common
// interval.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <string>
#include <vector>

class COleDateTime;
class CUnitsFormatter;
class CVekfile;

class CFerrowImport : public CObject
{
public:
    explicit CFerrowImport(const CUnitsFormatter* formatter) : m_formatter(formatter) {}

    // The run, or null (the failures that have a message have shown it).
    std::unique_ptr<CVekfile> Import(const CString& path);

    // The texts between separators after start (-1: the whole line); a
    // separator at position 0 gives no field, nothing follows a final one.
    static void SplitFields(const std::string& line, std::vector<std::string>& fields, char separator, int start);
    static int FindFirstNonDigit(const std::string& text);
    bool ParseDate(const std::string& text, char separator, COleDateTime& date) const;
    bool ParseTimeOfDay(const std::string& text, char separator, COleDateTime& date) const;
    // The nearest multiple of step, halves away from zero.
    static long long RoundToMultiple(double value, long long step);

private:
    const CUnitsFormatter* m_formatter;
};
