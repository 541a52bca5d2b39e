#include "platform/ui/kit_text.h"

#include "platform/afx/afxstring.h"

#include <map>
#include <utility>

namespace kalvix::ui {
namespace {

TextSource& Source()
{
    static TextSource source;
    return source;
}

// The kit's own texts, used when the program's table has none.
const std::map<UINT, const char*>& BuiltIn()
{
    static const std::map<UINT, const char*> texts = {
        {0xF110, "Please enter an integer."},
        {0xF111, "Please enter a number."},
        {0xF112, "Please enter an integer between %1 and %2."},
        {0xF113, "Please enter a number between %1 and %2."},
        {0xF114, "Please enter no more than %1 characters."},
        {0xF115, "Please select a button."},
        {0xF116, "Please enter an integer between 0 and 255."},
        {0xF117, "Please enter a positive integer."},
        {0xF119, "The text \"%1\" has characters outside the Western European character set (Windows-1252), "
                 "which cannot be stored (%2). Change them and try again."},
        {0xF11A, "Some text in \"%1\" has characters outside the Western European character set "
                 "(Windows-1252) and is shown with '?' in their place. The file is not changed."},
    };
    return texts;
}

} // namespace

TextSource SetTextSource(TextSource source)
{
    return std::exchange(Source(), std::move(source));
}

CString LoadKitString(UINT id)
{
    if (Source()) {
        std::string text;
        if (Source()(id, text) && !text.empty())
            return CString(text);
    }
    const auto& texts = BuiltIn();
    if (auto it = texts.find(id); it != texts.end())
        return CString(it->second);
    return CString();
}

} // namespace kalvix::ui
