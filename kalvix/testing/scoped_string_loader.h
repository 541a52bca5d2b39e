// CString::LoadString reads the process string table while a test runs: the
// loader is registered for the scope and taken away after it.
#pragma once

#include "kalvix/foundation/string_table.h"
#include "platform/afx/afxstring.h"

#include <string>

namespace kalvix::testing {

struct ScopedStringLoader
{
    ScopedStringLoader()
    {
        kalvix::afx::SetStringLoader([](UINT id, CString& text) {
            const std::string found = LoadStringText(id);
            if (found.empty())
                return false;
            text = CString(found.c_str());
            return true;
        });
    }
    ~ScopedStringLoader() { kalvix::afx::SetStringLoader(nullptr); }
    ScopedStringLoader(const ScopedStringLoader&) = delete;
    ScopedStringLoader& operator=(const ScopedStringLoader&) = delete;
};

}  // namespace kalvix::testing
