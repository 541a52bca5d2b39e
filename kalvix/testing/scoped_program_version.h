#pragma once
// The program's version block registered for one test and cleared again,
// with the text the version line puts before the version; and the lines a
// start-up screen shows for a product with a name and for one without.

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/string_table.h"

namespace kalvix::testing {

struct SVersionLineCase
{
    const char* product;
    const char* line;
};

class CScopedProgramVersion
{
public:
    CScopedProgramVersion()
    {
        CStringTable::Instance().Set(121, "Version ");
        RegisterProgramVersion("/opt/kalvix/kalvix", "9.1.0.0", "(c) Vantrel");
    }
    ~CScopedProgramVersion() { RegisterProgramVersion("", "", ""); }
    CScopedProgramVersion(const CScopedProgramVersion&) = delete;
    CScopedProgramVersion& operator=(const CScopedProgramVersion&) = delete;

    static constexpr SVersionLineCase kCases[] = {{"Oven Kelvo", "Oven Kelvo Version 9.01 (c) Vantrel"},
                                                  {"", "Kalvix Version 9.01 (c) Vantrel"}};
};

} // namespace kalvix::testing
