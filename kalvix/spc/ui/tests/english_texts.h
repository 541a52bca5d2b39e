// The English texts of the language pack in the process string table, for
// the tests that check the messages and captions shown by their text.
#pragma once

#include "kalvix/foundation/string_table.h"
#include "platform/ui/kit_text.h"

#include <fstream>
#include <sstream>
#include <string>

namespace spc_ui_test {

// Loads the texts; true when the pack was read.
inline bool LoadEnglishTexts()
{
    std::ifstream file(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv");
    std::stringstream text;
    text << file.rdbuf();
    if (!CStringTable::Instance().LoadTsv(text.str(), nullptr))
        return false;
    kalvix::ui::SetTextSource([](UINT id, std::string& out) { return CStringTable::Instance().Lookup(id, out); });
    return true;
}

} // namespace spc_ui_test
