#pragma once
// COPCValue: the typed value of an OPC item, in place of the COM VARIANT
// (scalars, BSTR texts and one-dimensional SAFEARRAYs). Texts are the
// program's Windows-1252 strings. The conversions between texts and values
// follow the OPC server's rules: lists split at the list separator, C
// library number reading, booleans stored as 1 (not -1).

#include <cstdint>
#include <string>
#include <vector>

// The value types (the VARIANT type codes).
enum EOPCValueType : uint16_t {
    kOpcEmpty = 0,
    kOpcI2 = 2,
    kOpcI4 = 3,
    kOpcR4 = 4,
    kOpcR8 = 5,
    kOpcBstr = 8,
    kOpcBool = 11,
    kOpcI1 = 16,
    kOpcUI1 = 17,
    kOpcUI2 = 18,
    kOpcUI4 = 19,
    kOpcI8 = 20,
    kOpcUI8 = 21,
    kOpcInt = 22,
    kOpcUInt = 23,
    kOpcArray = 0x2000,
};

class COPCValue
{
public:
    COPCValue() = default;
    explicit COPCValue(uint16_t type) : m_type(type) {}
    static COPCValue Int32(int32_t v);
    static COPCValue Bool(bool v);
    static COPCValue Float(float v);
    static COPCValue Text(std::string v);

    uint16_t Type() const { return m_type; }
    bool IsArray() const { return (m_type & kOpcArray) != 0; }
    uint16_t ElementType() const { return static_cast<uint16_t>(m_type & ~kOpcArray); }
    // Empties the value and keeps the type.
    void Clear();

    // Scalars: integers of every width and booleans (0 or 1); R4 and R8; BSTR.
    int64_t integer = 0;
    double real = 0;
    std::string text;
    // Arrays: I2 and BOOL elements; R4 elements; BSTR elements.
    std::vector<int64_t> integers;
    std::vector<double> reals;
    std::vector<std::string> texts;

    bool operator==(const COPCValue& o) const;

private:
    uint16_t m_type = kOpcEmpty;
};

// Sets the value of `value`'s type from a text (clearFirst: empties it
// first); a type without a text form keeps its type and gets no value.
void OPCSetValueFromText(COPCValue& value, const std::string& text, bool clearFirst, char separator);
// The text of a value; empty for a type without a text form.
std::string OPCValueToText(const COPCValue& value, char separator);
// A BSTR's text as the program shows it: at most 259 characters, trimmed
// on both sides.
std::string OPCBstrToText(const std::string& bstr);
