#include "kalvix/foundation/string_helpers.h"

#include <cctype>

#include "kalvix/foundation/string_table.h"

#include <cstdint>
#include <cstring>
#include <string>

// Text is single-byte (Windows-1252), so a character is a byte.
int FindTextFromCharIndex(CString text, const char* find, int start)
{
    if (!find || text.IsEmpty())
        return -1;
    const int length = text.GetLength();
    int from = start < 0 ? 0 : start;
    if (from > length)
        from = length;
    const char* begin = text.GetString();
    const char* match = std::strstr(begin + from, find);
    if (!match)
        return -1;
    return static_cast<int>(match - begin);
}

CString MakeCharString(char ch, int count)
{
    return count > 0 ? CString(ch, count) : CString();
}

void PadString(CString& text, int width, int mode)
{
    const int surplus = width - text.GetLength();
    if (surplus <= 0)
        return;
    if (mode == kPadRight) {
        text = MakeCharString(' ', surplus) + text;
    } else if (mode == kPadLeft) {
        text += MakeCharString(' ', surplus);
    } else {
        const int behind = (surplus + 1) / 2;  // even steps go behind
        const int front = surplus / 2;
        text = MakeCharString(' ', front) + text + MakeCharString(' ', behind);
    }
}

namespace {
// The logger label, "Logger #%s": what stands before its argument.
constexpr std::uint32_t kLoggerLabelText = 134;
}  // namespace

std::string LoggerLabelPrefix()
{
    const std::string label = LoadStringText(kLoggerLabelText);
    const std::size_t at = label.find("%s");
    if (at == std::string::npos)
        return "#";
    if (at == 0)
        return label.substr(2);
    return label.substr(0, at);
}

std::string NormaliseLoggerName(const std::string& name)
{
    std::size_t start = 0;
    while (start < name.size() && name[start] == '0')
        ++start;
    std::string normalised = name.substr(start);
    const std::string prefix = LoggerLabelPrefix();
    if (!prefix.empty()) {
        const std::size_t at = normalised.find(prefix);
        if (at != std::string::npos)
            normalised.erase(0, at + prefix.size());
    }
    return normalised;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
