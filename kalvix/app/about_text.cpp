/*
 * Builds the product name with its marks, the trademark entries that go with it, and the program
 * version text. One helper edits a working copy of the name in place and reports whether it found
 * the name it looked for; the caller uses that answer to decide whether a trademark entry is
 * added. The entries therefore stand in the order of the lookups, and the name is handed to the
 * result only after the last one.
 */
#include "kalvix/app/about_text.h"

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/units/locale_formatter.h"

#include <cstdio>
#include <string>

namespace {

const char* const kAboutLineText =
    "Temperature profiling system comprised of data logger, thermal protection, thermocouples and computer "
    "software for recording and analyzing temperature data in the field of ";

struct SAboutTrademark
{
    const char* name;
    std::string description;
};

const std::vector<SAboutTrademark>& AboutProductLines()
{
    // Built on the first call and shared afterwards. The order here is also the order in which
    // product lines reach the trademark list.
    static const std::vector<SAboutTrademark> lines = {
        {"Reflow Kelvo", std::string(kAboutLineText) + "electronics assembly."},
        {"Furnace Kelvo", std::string(kAboutLineText) + "heat treatment."},
        {"Oven Kelvo", std::string(kAboutLineText) + "product finishing."},
        {"Kiln Kelvo", std::string(kAboutLineText) + "heavy clay and ceramics."},
        {"Food Kelvo", std::string(kAboutLineText) + "food processing."},
        {"Solar Kelvo", std::string(kAboutLineText) + "solar cell and photovoltaic module manufacture."},
        {"Ambrel", "Temperature profiling system comprised of a data logger, thermocouples, a thermal barrier and "
                   "analysis software."},
    };
    return lines;
}

// Inserts the mark after the first occurrence of the name; false without one.
bool AboutMarkAfter(std::string& text, const std::string& name, const std::string& mark)
{
    const size_t at = text.find(name);
    if (at == std::string::npos)
        return false;
    // The mark becomes part of the text, so a later search for a name that runs across this point
    // no longer matches.
    text.insert(at + name.size(), mark);
    return true;
}

} // namespace

SAboutText BuildAboutText(const CString& productName, const CString& registeredMark, const CString& trademarkMark)
{
    SAboutText about;
    std::string name = static_cast<const char*>(productName);
    const std::string registered = static_cast<const char*>(registeredMark);
    // The result is ignored here: this name gets its mark but no trademark entry.
    AboutMarkAfter(name, "Zentrio", static_cast<const char*>(trademarkMark));
    if (AboutMarkAfter(name, "Vantrel", registered))
        about.trademarks.emplace_back(
            "VANTREL", "Temperature profiling systems in the fields of heat treatment, product finishing, heavy clay "
                       "and ceramics, electronics assembly, solar cell and photovoltaic module manufacture and food "
                       "processing.");
    for (const SAboutTrademark& line : AboutProductLines())
        if (AboutMarkAfter(name, line.name, registered))
        {
            CString upper(line.name);
            upper.MakeUpper();
            about.trademarks.emplace_back(upper, line.description.c_str());
        }
    about.productName = name.c_str();
    return about;
}

CString FormatProgramVersion(const CString& fileVersion, char decimalPoint)
{
    CLocaleSettings settings;
    // Only the separator differs from the default settings: with ',' the version "3, 25, 0, 0"
    // reads 3,25.
    settings.decimalSeparator = decimalPoint;
    const CLocaleFormatter formatter(true, settings);
    return FormatShortVersion(static_cast<const char*>(fileVersion), formatter).c_str();
}
