#pragma once
// CString: an 8-bit string (Windows-1252 bytes in documents and settings),
// with the search, trim and formatting members the program uses.
//
// Format/AppendFormat follow printf rules and always format numbers in the C
// locale. A CString may be passed straight to a %s conversion: the variadic
// wrapper hands its text pointer on.

#include "platform/afx/types.h"

#include <cstdarg>
#include <compare>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace kalvix::afx::detail {
// Turns one Format argument into something printf can take.
inline const char* FormatArg(const CString& s);
inline const char* FormatArg(const std::string& s)
{
    return s.c_str();
}
template <typename T>
inline T FormatArg(T v) requires(std::is_arithmetic_v<T> || std::is_pointer_v<T> || std::is_enum_v<T> ||
                                 std::is_null_pointer_v<T>)
{
    return v;
}
}  // namespace kalvix::afx::detail

class CString
{
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}
    CString(const char* pch, int nLength) : m_str(pch ? std::string(pch, nLength > 0 ? nLength : 0) : std::string()) {}
    explicit CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::string& s) : m_str(s) {}
    CString(std::string&& s) noexcept : m_str(std::move(s)) {}
    explicit CString(std::string_view s) : m_str(s) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz)
    {
        m_str = psz ? psz : "";
        return *this;
    }
    CString& operator=(char ch)
    {
        m_str.assign(1, ch);
        return *this;
    }
    CString& operator=(const std::string& s)
    {
        m_str = s;
        return *this;
    }

    // Length and access.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int nIndex) const;     // throws CInvalidArgException out of range
    void SetAt(int nIndex, char ch);  // throws CInvalidArgException out of range
    template <std::integral I>
    char operator[](I nIndex) const
    {
        return GetAt(static_cast<int>(nIndex));
    }
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    std::string_view view() const { return m_str; }

    void SetString(const char* psz) { *this = psz; }
    void SetString(const char* pch, int nLength) { *this = CString(pch, nLength); }
    void Append(const char* psz)
    {
        if (psz)
            m_str += psz;
    }
    void Append(const char* pch, int nLength)
    {
        if (pch && nLength > 0)
            m_str.append(pch, nLength);
    }
    void Append(const CString& s) { m_str += s.m_str; }
    void AppendChar(char ch) { m_str += ch; }
    void Truncate(int nNewLength);
    void Preallocate(int nLength)
    {
        if (nLength > 0)
            m_str.reserve(nLength);
    }
    void FreeExtra() { m_str.shrink_to_fit(); }
    int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }

    // Formatting (printf rules, C locale for numbers).
    template <typename... Args>
    void Format(const char* pszFormat, const Args&... args)
    {
        FormatRaw(pszFormat, kalvix::afx::detail::FormatArg(args)...);
    }
    template <typename... Args>
    void AppendFormat(const char* pszFormat, const Args&... args)
    {
        AppendFormatRaw(pszFormat, kalvix::afx::detail::FormatArg(args)...);
    }
    // The format text of a string id (see LoadString); empty when unknown.
    template <typename... Args>
    void Format(UINT nFormatID, const Args&... args)
    {
        CString format;
        format.LoadString(nFormatID);
        FormatRaw(format.GetString(), kalvix::afx::detail::FormatArg(args)...);
    }
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormatV(const char* pszFormat, va_list args);
    // Loads the text of a string id through the loader the user-interface side
    // registers (see SetStringLoader); FALSE and empty when there is none.
    BOOL LoadString(UINT nID);

    // Substrings. Out-of-range arguments are clamped, never an error.
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;
    // Next token after iStart; skips leading delimiters. Sets iStart to -1 and
    // returns an empty string when no token is left.
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // Searching: -1 when not found.
    int Find(char ch, int iStart = 0) const;
    int Find(const char* pszSub, int iStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    // Changing.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    int Insert(int iIndex, char ch);
    int Insert(int iIndex, const char* psz);
    int Delete(int iIndex, int nCount = 1);
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Comparing: <0, 0, >0. CompareNoCase folds Windows-1252 letters.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;

    // Direct buffer access: after writing, ReleaseBuffer(-1) takes the length
    // from the terminating zero, ReleaseBuffer(n) sets it to n.
    char* GetBuffer();
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }

    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(const char* psz)
    {
        if (psz)
            m_str += psz;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_str += ch;
        return *this;
    }
    CString& operator+=(const std::string& s)
    {
        m_str += s;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char* b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char* a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, char b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(char a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        return a.m_str.compare(b.m_str) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString& a, const char* b)
    {
        return a.m_str.compare(b ? b : "") <=> 0;
    }

private:
    void FormatRaw(const char* pszFormat, ...);
    void AppendFormatRaw(const char* pszFormat, ...);

    std::string m_str;
};

using CStringA = CString;

namespace kalvix::afx::detail {
inline const char* FormatArg(const CString& s)
{
    return s.GetString();
}
}  // namespace kalvix::afx::detail

template <>
struct std::hash<CString>
{
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

namespace kalvix::afx {

// Resolves string ids for CString::LoadString; the language pack registers it.
using StringLoader = bool (*)(UINT nID, CString& text);
void SetStringLoader(StringLoader loader);

// Windows-1252 <-> UTF-8 (file names on this system and Qt text are UTF-8).
// Characters without a Windows-1252 form become '?'.
std::string Cp1252ToUtf8(std::string_view text);
CString Utf8ToCp1252(std::string_view utf8);
// The same without loss: false, and 'text' left empty, when the bytes are
// not well-formed UTF-8 or a character has no Windows-1252 form.
bool Utf8ToCp1252Exact(std::string_view utf8, std::string& text);
// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);
// One Windows-1252 byte as a Unicode code point, and back ('?' when absent).
char32_t Cp1252ToUnicode(unsigned char ch);
char UnicodeToCp1252(char32_t cp);
// One code point appended to UTF-8 text.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace kalvix::afx
