#include "kalvix/foundation/string_table.h"

#include "platform/afx/afxstring.h"

#include <charconv>
#include <mutex>
#include <shared_mutex>

struct CStringTable::Impl
{
    mutable std::shared_mutex lock;
    Texts texts;
};

CStringTable::CStringTable() : m_impl(std::make_unique<Impl>()) {}
CStringTable::~CStringTable() = default;

CStringTable& CStringTable::Instance()
{
    static CStringTable table;
    return table;
}

std::string CStringTable::Get(std::uint32_t id) const
{
    std::string text;
    Lookup(id, text);
    return text;
}

bool CStringTable::Lookup(std::uint32_t id, std::string& text) const
{
    std::shared_lock guard(m_impl->lock);
    auto it = m_impl->texts.find(id);
    if (it == m_impl->texts.end())
        return false;
    text = it->second;
    return true;
}

bool CStringTable::Has(std::uint32_t id) const
{
    std::shared_lock guard(m_impl->lock);
    return m_impl->texts.count(id) != 0;
}

std::size_t CStringTable::Size() const
{
    std::shared_lock guard(m_impl->lock);
    return m_impl->texts.size();
}

void CStringTable::Set(std::uint32_t id, std::string_view text)
{
    std::unique_lock guard(m_impl->lock);
    m_impl->texts[id] = std::string(text);
}

void CStringTable::Clear()
{
    std::unique_lock guard(m_impl->lock);
    m_impl->texts.clear();
}

void CStringTable::Replace(Texts texts)
{
    std::unique_lock guard(m_impl->lock);
    m_impl->texts.swap(texts);
}

CStringTable::Texts CStringTable::Snapshot() const
{
    std::shared_lock guard(m_impl->lock);
    return m_impl->texts;
}

std::string CStringTable::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string CStringTable::Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char n = text[++i];
        switch (n) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += n; break;   // unknown escape kept as written
        }
    }
    return out;
}

namespace {

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int follow = 0;
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        if (i + static_cast<std::size_t>(follow) >= text.size())
            return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}

} // namespace

bool CStringTable::ParseTsv(std::string_view fileText, Texts& out, std::string* error)
{
    // Texts are held in Windows-1252, like every narrow string of the
    // program. A UTF-8 file is converted; any other file is taken as
    // Windows-1252 already.
    std::string converted;
    if (fileText.substr(0, 3) == "\xEF\xBB\xBF")
        fileText.remove_prefix(3);
    bool ascii = true;
    for (char c : fileText)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii && IsValidUtf8(fileText)) {
        converted = kalvix::afx::Utf8ToCp1252(fileText).str();
        fileText = converted;
    }

    Texts parsed;
    std::size_t pos = 0;
    int lineNo = 0;
    // A UTF-8 byte order mark at the start is not part of the first id.
    if (fileText.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    while (pos < fileText.size()) {
        std::size_t end = fileText.find('\n', pos);
        if (end == std::string_view::npos)
            end = fileText.size();
        std::string_view line = fileText.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t tab = line.find('\t');
        auto fail = [&](const char* why) {
            if (error)
                *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (tab == std::string_view::npos)
            return fail("no tab between id and text");
        std::string_view idText = line.substr(0, tab);
        std::uint32_t id = 0;
        auto res = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (idText.empty() || res.ec != std::errc() || res.ptr != idText.data() + idText.size())
            return fail("the id is not a number");
        if (!parsed.emplace(id, Unescape(line.substr(tab + 1))).second)
            return fail("the id appears twice");
    }
    out.swap(parsed);
    return true;
}

bool CStringTable::LoadTsv(std::string_view fileText, std::string* error)
{
    Texts parsed;
    if (!ParseTsv(fileText, parsed, error))
        return false;
    Replace(std::move(parsed));
    return true;
}

std::string LoadStringText(std::uint32_t id)
{
    return CStringTable::Instance().Get(id);
}

CScopedStringTable::CScopedStringTable(CStringTable::Texts texts)
    : m_saved(CStringTable::Instance().Snapshot())
{
    CStringTable::Instance().Replace(std::move(texts));
}

CScopedStringTable::~CScopedStringTable()
{
    CStringTable::Instance().Replace(std::move(m_saved));
}
