/*
 * Converts between texts and typed values in both directions. OPCSetValueFromText and
 * OPCValueToText each switch on the value's type code, which decides the one field that is written
 * or read; neither changes that code. Lists pass through Split on the way in and Join on the way
 * out, with the separator the caller gives. A round trip can lose detail, since real numbers are
 * printed with fixed decimals and shown texts are cut and trimmed.
 */
#include "kalvix/app/opc/opc_value.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace opc_value {

constexpr std::size_t kMaxBstrText = 259;

// Compares plain characters, so no locale takes part and Windows-1252 characters above 127,
// negative in a signed char, need no cast as they would for isspace.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    // The test e > b stops an all-blank text at the point the first loop reached, so the length e
    // - b is 0 and never wraps.
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The pieces of a list: every piece, the empty ones and the last included;
// skipBlank drops one blank right after each separator.
std::vector<std::string> Split(const std::string& text, char separator, bool skipBlank)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            pieces.push_back(piece);
            piece.clear();
            // Only one blank goes: "a;  b" split at ';' gives "a" and " b".
            if (skipBlank && i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
        } else {
            piece += text[i];
        }
    }
    // Pushed without a test, so an empty text gives one empty piece, not an empty list.
    pieces.push_back(piece);
    return pieces;
}

std::string Format(const char* format, double v)
{
    char buffer[64];
    // snprintf ends the text within the 64 bytes, so a number that needs more than 63 characters
    // comes back cut short.
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

template <typename T, typename F>
std::string Join(const std::vector<T>& items, char separator, F text)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The blank after the separator is the one Split drops with skipBlank: 1 and 2 joined at
        // ';' give "1; 2".
        if (i)
            out += separator, out += ' ';
        out += text(items[i]);
    }
    return out;
}

} // namespace opc_value

COPCValue COPCValue::Int32(int32_t v)
{
    COPCValue out(kOpcI4);
    out.integer = v;
    return out;
}

COPCValue COPCValue::Bool(bool v)
{
    COPCValue out(kOpcBool);
    out.integer = v ? 1 : 0;
    return out;
}

COPCValue COPCValue::Float(float v)
{
    COPCValue out(kOpcR4);
    out.real = v;
    return out;
}

COPCValue COPCValue::Text(std::string v)
{
    COPCValue out(kOpcBstr);
    out.text = std::move(v);
    return out;
}

void COPCValue::Clear()
{
    integer = 0;
    real = 0;
    text.clear();
    integers.clear();
    reals.clear();
    texts.clear();
}

bool COPCValue::operator==(const COPCValue& o) const
{
    // Compares the fields the type does not use as well, and real numbers exactly; a value holding
    // a NaN is unequal even to its own copy.
    return m_type == o.m_type && integer == o.integer && real == o.real && text == o.text &&
           integers == o.integers && reals == o.reals && texts == o.texts;
}

std::string OPCBstrToText(const std::string& bstr)
{
    // The cut comes before the trim, so leading blanks count towards the 259: a text of 300
    // characters with 5 blanks in front shows at most 254.
    return opc_value::Trim(bstr.substr(0, opc_value::kMaxBstrText));
}

void OPCSetValueFromText(COPCValue& value, const std::string& text, bool clearFirst, char separator)
{
    using namespace opc_value;
    // For a type the switch does not handle, such as kOpcEmpty, this is the only effect of the
    // call.
    if (clearFirst)
        value.Clear();
    const char* c = text.c_str();
    switch (value.Type()) {
    case kOpcI1:
    case kOpcUI1:
        // The cast keeps the low 8 bits: "300" becomes 44 as UI1, "200" becomes -56 as I1. A text
        // without a number reads as 0.
        value.integer = value.Type() == kOpcI1 ? static_cast<int8_t>(std::atoi(c)) : static_cast<uint8_t>(std::atoi(c));
        break;
    case kOpcI2:
    case kOpcUI2:
        value.integer = value.Type() == kOpcI2 ? static_cast<int16_t>(std::atoi(c)) : static_cast<uint16_t>(std::atoi(c));
        break;
    case kOpcI4:
    case kOpcUI4:
    case kOpcInt:
    case kOpcUInt:
        value.integer = static_cast<int32_t>(std::atol(c));
        break;
    case kOpcI8:
    case kOpcUI8:
        value.integer = static_cast<int64_t>(static_cast<int32_t>(std::atol(c)));
        break;
    case kOpcR4:
        // Rounded to float first, so that "0.1" equals COPCValue::Float(0.1f); the plain double
        // would differ.
        value.real = static_cast<float>(std::atof(c));
        break;
    case kOpcR8:
        value.real = std::atof(c);
        break;
    case kOpcBstr:
        value.text = text;
        break;
    case kOpcBool: {
        // Only "false" in any case and exactly "0" are false; every other text, the empty one
        // included, is true.
        const bool isFalse = strcasecmp(c, "false") == 0 || text == "0";
        value.integer = isFalse ? 0 : 1;
        break;
    }
    case kOpcArray | kOpcI2:
        value.integers.clear();
        // Empty pieces are left out, so "1;;2" gives two elements, while a piece of blanks is kept
        // and reads as 0.
        for (const std::string& piece : Split(text, separator, false))
            if (!piece.empty())
                value.integers.push_back(static_cast<int16_t>(std::atoi(piece.c_str())));
        break;
    case kOpcArray | kOpcR4:
        value.reals.clear();
        for (const std::string& piece : Split(text, separator, false))
            if (!piece.empty())
                value.reals.push_back(static_cast<float>(std::atof(piece.c_str())));
        break;
    case kOpcArray | kOpcBstr:
        value.texts = Split(text, separator, true);
        break;
    case kOpcArray | kOpcBool:
        value.integers.clear();
        for (const std::string& piece : Split(text, separator, false)) {
            const std::string t = Trim(piece);
            // Looks only at the start of the trimmed piece and minds the case: "10" is true,
            // "true" and an empty piece are 0 but keep their place in the list.
            value.integers.push_back(t.rfind("TRUE", 0) == 0 || t.rfind('1', 0) == 0 ? 1 : 0);
        }
        break;
    default:
        break;
    }
}

std::string OPCValueToText(const COPCValue& value, char separator)
{
    using namespace opc_value;
    switch (value.Type()) {
    case kOpcI1:
    case kOpcUI1:
    case kOpcI2:
    case kOpcUI2:
    case kOpcI4:
    case kOpcUI4:
    case kOpcInt:
    case kOpcUInt:
    case kOpcI8:
    case kOpcUI8:
        return std::to_string(value.integer);
    case kOpcR4:
        return Format("%.2f", value.real);
    case kOpcR8:
        // Digits after the fourth decimal are lost in the text: 0.123456 gives "0.1235".
        return Format("%.4f", value.real);
    case kOpcBstr:
        // Only the shown text is cut; value.text keeps its full length.
        return OPCBstrToText(value.text);
    case kOpcBool:
        return value.integer ? "TRUE" : "FALSE";
    case kOpcArray | kOpcI2:
        return Join(value.integers, separator, [](int64_t v) { return std::to_string(v); });
    case kOpcArray | kOpcR4:
        return Join(value.reals, separator, [](double v) { return Format("%.2f", v); });
    case kOpcArray | kOpcBstr:
        return Join(value.texts, separator, [](const std::string& v) { return OPCBstrToText(v); });
    case kOpcArray | kOpcBool:
        return Join(value.integers, separator, [](int64_t v) { return std::string(v ? "TRUE" : "FALSE"); });
    default:
        return {};
    }
}
