// The program's own English texts, as the language pack holds them, for the
// tests that check captions and messages by their words.
#pragma once

#include "kalvix/foundation/string_table.h"

#include <fstream>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvix::test {

// Empty when the pack cannot be read.
inline CStringTable::Texts EnglishTexts()
{
    CStringTable::Texts english;
    std::ifstream tsv(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv");
    if (!CStringTable::ParseTsv(std::string(std::istreambuf_iterator<char>(tsv), {}), english))
        english.clear();
    return english;
}

// The ids of the texts given that the English texts have no words for.
inline std::vector<std::uint32_t> IdsWithoutEnglishWords(const CStringTable::Texts& texts,
                                                         const CStringTable::Texts& english)
{
    std::vector<std::uint32_t> missing;
    for (const auto& [id, text] : texts)
        if (const auto found = english.find(id); found == english.end() || found->second.empty())
            missing.push_back(id);
    return missing;
}

// The English texts in the string table while it lives.
struct SScopedEnglishTexts
{
    CStringTable::Texts english = EnglishTexts();
    CScopedStringTable scoped{english};
    bool Loaded() const { return !english.empty(); }
};

} // namespace kalvix::test
