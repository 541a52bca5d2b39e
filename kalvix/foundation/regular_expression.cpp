#include "kalvix/foundation/regular_expression.h"

#include <cstring>

namespace {

// Node opcodes. Each node is the opcode, a 16-bit link (distance to the next
// node, 0 = none, counted backwards for kBack), then an operand string ended
// by a zero byte for the opcodes that have one.
enum : char {
    kEnd = 0,
    kLineStart = 1,
    kLineEnd = 2,
    kAny = 3,
    kAnyOf = 4,
    kAnyBut = 5,
    kBranch = 6,
    kBack = 7,
    kExactly = 8,
    kNothing = 9,
    kStar = 10,
    kPlus = 11,
    kOpen = 20,   // kOpen + n, n = 1..9
    kClose = 30,  // kClose + n
};

constexpr int kNodeSize = 3;

// Flags carried upwards while parsing.
constexpr int kHasWidth = 1;  // cannot match the empty string
constexpr int kSimple = 2;    // exactly one character wide
constexpr int kStartsWithRepeat = 4;
constexpr int kWorst = 0;

const char kSpecial[] = "^$.[()|?+*\\";

bool IsRepeat(char c) { return c == '*' || c == '+' || c == '?'; }

} // namespace

CRegularExpression::CRegularExpression() = default;
CRegularExpression::~CRegularExpression() = default;

// ---------------------------------------------------------------------------
// Compilation: two passes, the first only sizes the program.
// ---------------------------------------------------------------------------

CRegularExpression* CRegularExpression::Compile(const char* pattern)
{
    m_compiled = false;
    m_program.clear();
    m_matchText.reset();
    for (int i = 0; i < kSlotCount; ++i)
        m_slotStart[i] = m_slotEnd[i] = nullptr;
    m_firstChar = '\0';
    m_anchored = false;
    m_mustContain = -1;
    m_mustLength = 0;
    if (!pattern)
        return nullptr;

    int flags = 0;

    // Pass 1: size.
    m_sizing = true;
    m_failed = false;
    m_parse = pattern;
    m_groupCount = 1;
    m_size = 0;
    if (Parse(false, &flags) < 0 || m_failed)
        return nullptr;
    // The links are 16 bits; a longer program could not be linked correctly.
    if (m_size > kMaxProgramSize)
        return nullptr;

    // Pass 2: emit.
    try {
        m_program.assign(static_cast<std::size_t>(m_size), '\0');
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    m_sizing = false;
    m_parse = pattern;
    m_groupCount = 1;
    m_emit = 0;
    if (Parse(false, &flags) < 0 || m_failed) {
        m_program.clear();
        return nullptr;
    }

    // Search hints, only when the top level has a single alternative.
    int scan = 0;
    if (m_program[static_cast<std::size_t>(NextNode(scan))] == kEnd) {
        scan += kNodeSize;
        if (m_program[static_cast<std::size_t>(scan)] == kExactly)
            m_firstChar = m_program[static_cast<std::size_t>(scan + kNodeSize)];
        else if (m_program[static_cast<std::size_t>(scan)] == kLineStart)
            m_anchored = true;
        if (flags & kStartsWithRepeat) {
            int longest = -1;
            std::size_t length = 0;
            for (; scan >= 0; scan = NextNode(scan)) {
                if (m_program[static_cast<std::size_t>(scan)] != kExactly)
                    continue;
                const char* operand = m_program.data() + scan + kNodeSize;
                const std::size_t len = std::strlen(operand);
                if (len >= length) {
                    longest = scan + kNodeSize;
                    length = len;
                }
            }
            m_mustContain = longest;
            m_mustLength = static_cast<int>(length);
        }
    }
    m_compiled = true;
    return this;
}

// expression: branches separated by |, inside a group when parenthesised.
int CRegularExpression::Parse(bool parenthesised, int* flags)
{
    *flags = kHasWidth;
    int result = -1;
    int group = 0;
    if (parenthesised) {
        if (m_groupCount >= kSlotCount) {
            m_failed = true;  // too many groups
            return -1;
        }
        group = m_groupCount++;
        result = EmitNode(static_cast<char>(kOpen + group));
    }

    int branchFlags = 0;
    int branch = ParseBranch(&branchFlags);
    if (branch < 0)
        return -1;
    if (result >= 0)
        SetTail(result, branch);
    else
        result = branch;
    if (!(branchFlags & kHasWidth))
        *flags &= ~kHasWidth;
    *flags |= branchFlags & kStartsWithRepeat;

    while (*m_parse == '|') {
        ++m_parse;
        branch = ParseBranch(&branchFlags);
        if (branch < 0)
            return -1;
        SetTail(result, branch);
        if (!(branchFlags & kHasWidth))
            *flags &= ~kHasWidth;
        *flags |= branchFlags & kStartsWithRepeat;
    }

    const int ender = EmitNode(parenthesised ? static_cast<char>(kClose + group) : static_cast<char>(kEnd));
    SetTail(result, ender);
    for (int br = result; br >= 0; br = NextNode(br))
        SetOperandTail(br, ender);

    if (parenthesised) {
        if (*m_parse++ != ')') {
            m_failed = true;  // ( without )
            return -1;
        }
    } else if (*m_parse != '\0') {
        m_failed = true;  // ) without ( (or trailing junk)
        return -1;
    }
    return result;
}

// branch: a branch node and the pieces in order.
int CRegularExpression::ParseBranch(int* flags)
{
    *flags = kWorst;
    const int result = EmitNode(kBranch);
    int chain = -1;
    while (*m_parse != '\0' && *m_parse != '|' && *m_parse != ')') {
        int pieceFlags = 0;
        const int latest = ParsePiece(&pieceFlags);
        if (latest < 0)
            return -1;
        *flags |= pieceFlags & kHasWidth;
        if (chain < 0)
            *flags |= pieceFlags & kStartsWithRepeat;
        else
            SetTail(chain, latest);
        chain = latest;
    }
    if (chain < 0)
        EmitNode(kNothing);
    return result;
}

int CRegularExpression::ParsePiece(int* flags)
{
    int atomFlags = 0;
    const int result = ParseAtom(&atomFlags);
    if (result < 0)
        return -1;
    const char op = *m_parse;
    if (!IsRepeat(op)) {
        *flags = atomFlags;
        return result;
    }
    if (!(atomFlags & kHasWidth) && op != '?') {
        m_failed = true;  // * or + on something that can match empty
        return -1;
    }
    *flags = (op != '+') ? (kWorst | kStartsWithRepeat) : (kWorst | kHasWidth);

    if (op == '*' && (atomFlags & kSimple)) {
        InsertNode(kStar, result);
    } else if (op == '*') {
        // x* -> branch(x, back) | nothing
        InsertNode(kBranch, result);
        SetOperandTail(result, EmitNode(kBack));
        SetOperandTail(result, result);
        SetTail(result, EmitNode(kBranch));
        SetTail(result, EmitNode(kNothing));
    } else if (op == '+' && (atomFlags & kSimple)) {
        InsertNode(kPlus, result);
    } else if (op == '+') {
        // x+ -> x branch(back to x) | nothing
        const int next = EmitNode(kBranch);
        SetTail(result, next);
        SetTail(EmitNode(kBack), result);
        SetTail(next, EmitNode(kBranch));
        SetTail(result, EmitNode(kNothing));
    } else {
        // x? -> branch(x) | nothing
        InsertNode(kBranch, result);
        SetTail(result, EmitNode(kBranch));
        const int next = EmitNode(kNothing);
        SetTail(result, next);
        SetOperandTail(result, next);
    }
    ++m_parse;
    if (IsRepeat(*m_parse)) {
        m_failed = true;  // two repetitions in a row
        return -1;
    }
    return result;
}

int CRegularExpression::ParseAtom(int* flags)
{
    *flags = kWorst;
    int result = -1;
    const char c = *m_parse++;
    switch (c) {
    case '^':
        result = EmitNode(kLineStart);
        break;
    case '$':
        result = EmitNode(kLineEnd);
        break;
    case '.':
        result = EmitNode(kAny);
        *flags |= kHasWidth | kSimple;
        break;
    case '[': {
        if (*m_parse == '^') {
            result = EmitNode(kAnyBut);
            ++m_parse;
        } else {
            result = EmitNode(kAnyOf);
        }
        if (*m_parse == ']' || *m_parse == '-')
            EmitByte(*m_parse++);
        while (*m_parse != '\0' && *m_parse != ']') {
            if (*m_parse == '-') {
                ++m_parse;
                if (*m_parse == ']' || *m_parse == '\0') {
                    EmitByte('-');
                } else {
                    // The start was emitted already; characters compare as
                    // signed bytes.
                    const int first = static_cast<signed char>(m_parse[-2]);
                    const int last = static_cast<signed char>(*m_parse);
                    if (first > last) {
                        m_failed = true;
                        return -1;
                    }
                    for (int ch = first + 1; ch <= last; ++ch)
                        EmitByte(static_cast<char>(ch));
                    ++m_parse;
                }
            } else {
                EmitByte(*m_parse++);
            }
        }
        EmitByte('\0');
        if (*m_parse != ']') {
            m_failed = true;  // missing ]
            return -1;
        }
        ++m_parse;
        *flags |= kHasWidth | kSimple;
        break;
    }
    case '(': {
        int groupFlags = 0;
        result = Parse(true, &groupFlags);
        if (result < 0)
            return -1;
        *flags |= groupFlags & (kHasWidth | kStartsWithRepeat);
        break;
    }
    case '\0':
    case '|':
    case ')':
        m_failed = true;  // cannot happen from ParseBranch
        return -1;
    case '?':
    case '+':
    case '*':
        m_failed = true;  // repetition of nothing
        return -1;
    case '\\':
        if (*m_parse == '\0') {
            m_failed = true;  // backslash at the end
            return -1;
        }
        result = EmitNode(kExactly);
        EmitByte(*m_parse++);
        EmitByte('\0');
        *flags |= kHasWidth | kSimple;
        break;
    default: {
        --m_parse;
        std::size_t len = std::strcspn(m_parse, kSpecial);
        if (len == 0) {
            m_failed = true;
            return -1;
        }
        // A repetition after a run applies to its last character alone.
        if (len > 1 && IsRepeat(m_parse[len]))
            --len;
        *flags |= kHasWidth;
        if (len == 1)
            *flags |= kSimple;
        result = EmitNode(kExactly);
        while (len-- > 0)
            EmitByte(*m_parse++);
        EmitByte('\0');
        break;
    }
    }
    return result;
}

int CRegularExpression::EmitNode(char op)
{
    if (m_sizing) {
        const int at = static_cast<int>(m_size);
        m_size += kNodeSize;
        return at;  // a placeholder position; nothing is linked in this pass
    }
    const int at = m_emit;
    m_program[static_cast<std::size_t>(m_emit++)] = op;
    m_program[static_cast<std::size_t>(m_emit++)] = '\0';
    m_program[static_cast<std::size_t>(m_emit++)] = '\0';
    return at;
}

void CRegularExpression::EmitByte(char c)
{
    if (m_sizing) {
        ++m_size;
        return;
    }
    m_program[static_cast<std::size_t>(m_emit++)] = c;
}

// Inserts a node in front of the operand that starts at the given position.
void CRegularExpression::InsertNode(char op, int operand)
{
    if (m_sizing) {
        m_size += kNodeSize;
        return;
    }
    char* base = m_program.data();
    std::memmove(base + operand + kNodeSize, base + operand,
                 static_cast<std::size_t>(m_emit - operand));
    m_emit += kNodeSize;
    base[operand] = op;
    base[operand + 1] = '\0';
    base[operand + 2] = '\0';
}

// Links the last node of the chain that starts at node to target.
void CRegularExpression::SetTail(int node, int target)
{
    if (m_sizing || node < 0)
        return;
    int scan = node;
    for (int next = NextNode(scan); next >= 0; next = NextNode(scan))
        scan = next;
    const int offset = (m_program[static_cast<std::size_t>(scan)] == kBack) ? scan - target
                                                                              : target - scan;
    m_program[static_cast<std::size_t>(scan + 1)] = static_cast<char>((offset >> 8) & 0xFF);
    m_program[static_cast<std::size_t>(scan + 2)] = static_cast<char>(offset & 0xFF);
}

// SetTail on the operand of a branch node; nothing for other nodes.
void CRegularExpression::SetOperandTail(int node, int target)
{
    if (m_sizing || node < 0 || m_program[static_cast<std::size_t>(node)] != kBranch)
        return;
    SetTail(node + kNodeSize, target);
}

int CRegularExpression::NextNode(int node) const
{
    if (m_sizing || node < 0)
        return -1;
    const auto hi = static_cast<unsigned char>(m_program[static_cast<std::size_t>(node + 1)]);
    const auto lo = static_cast<unsigned char>(m_program[static_cast<std::size_t>(node + 2)]);
    const int offset = (hi << 8) | lo;
    if (offset == 0)
        return -1;
    return m_program[static_cast<std::size_t>(node)] == kBack ? node - offset : node + offset;
}

// ---------------------------------------------------------------------------
// Matching
// ---------------------------------------------------------------------------

int CRegularExpression::Find(const char* text)
{
    m_matchText.reset();
    for (int i = 0; i < kSlotCount; ++i)
        m_slotStart[i] = m_slotEnd[i] = nullptr;
    if (!text || !m_compiled)
        return -1;

    if (m_mustContain >= 0) {
        const char* must = m_program.data() + m_mustContain;
        const char* s = text;
        while ((s = std::strchr(s, must[0])) != nullptr) {
            if (std::strncmp(s, must, static_cast<std::size_t>(m_mustLength)) == 0)
                break;
            ++s;
        }
        if (!s)
            return -1;
    }

    m_textStart = text;
    const char* found = nullptr;
    if (m_anchored) {
        if (TryAt(text))
            found = text;
    } else if (m_firstChar != '\0') {
        for (const char* s = text; (s = std::strchr(s, m_firstChar)) != nullptr; ++s) {
            if (TryAt(s)) {
                found = s;
                break;
            }
        }
    } else {
        const char* s = text;
        do {
            if (TryAt(s)) {
                found = s;
                break;
            }
        } while (*s++ != '\0');
    }
    if (!found)
        return -1;

    const std::size_t len = static_cast<std::size_t>(m_slotEnd[0] - m_slotStart[0]);
    m_matchText.reset(new char[len + 1]);
    std::memcpy(m_matchText.get(), m_slotStart[0], len);
    m_matchText[len] = '\0';
    return static_cast<int>(found - text);
}

bool CRegularExpression::TryAt(const char* position)
{
    m_input = position;
    for (int i = 0; i < kSlotCount; ++i)
        m_slotStart[i] = m_slotEnd[i] = nullptr;
    if (!Match(0))
        return false;
    m_slotStart[0] = position;
    m_slotEnd[0] = m_input;
    return true;
}

bool CRegularExpression::Match(int node)
{
    const char* program = m_program.data();
    int scan = node;
    while (scan >= 0) {
        int next = NextNode(scan);
        const char op = program[scan];
        const char* operand = program + scan + kNodeSize;
        switch (op) {
        case kLineStart:
            if (m_input != m_textStart)
                return false;
            break;
        case kLineEnd:
            if (*m_input != '\0')
                return false;
            break;
        case kAny:
            if (*m_input == '\0')
                return false;
            ++m_input;
            break;
        case kExactly: {
            if (*operand != *m_input)
                return false;
            const std::size_t len = std::strlen(operand);
            if (len > 1 && std::strncmp(operand, m_input, len) != 0)
                return false;
            m_input += len;
            break;
        }
        case kAnyOf:
            if (*m_input == '\0' || std::strchr(operand, *m_input) == nullptr)
                return false;
            ++m_input;
            break;
        case kAnyBut:
            if (*m_input == '\0' || std::strchr(operand, *m_input) != nullptr)
                return false;
            ++m_input;
            break;
        case kNothing:
        case kBack:
            break;
        case kBranch:
            if (next < 0 || program[next] != kBranch) {
                next = scan + kNodeSize;  // no choice: go into the operand
            } else {
                do {
                    const char* save = m_input;
                    if (Match(scan + kNodeSize))
                        return true;
                    m_input = save;
                    scan = NextNode(scan);
                } while (scan >= 0 && program[scan] == kBranch);
                return false;
            }
            break;
        case kStar:
        case kPlus: {
            const char nextChar = (next >= 0 && program[next] == kExactly)
                                      ? program[next + kNodeSize]
                                      : '\0';
            const int minimum = (op == kStar) ? 0 : 1;
            const char* save = m_input;
            int count = Repeat(scan + kNodeSize);
            while (count >= minimum) {
                if (nextChar == '\0' || *m_input == nextChar) {
                    if (Match(next))
                        return true;
                }
                --count;
                m_input = save + count;
            }
            return false;
        }
        case kEnd:
            return true;
        default:
            if (op > kOpen && op <= kOpen + 9) {
                const int slot = op - kOpen;
                const char* save = m_input;
                if (!Match(next))
                    return false;
                if (!m_slotStart[slot])
                    m_slotStart[slot] = save;
                return true;
            }
            if (op > kClose && op <= kClose + 9) {
                const int slot = op - kClose;
                const char* save = m_input;
                if (!Match(next))
                    return false;
                if (!m_slotEnd[slot])
                    m_slotEnd[slot] = save;
                return true;
            }
            return false;  // not a node of ours
        }
        scan = next;
    }
    return false;  // ran off the program without reaching the end node
}

// How many characters in a row the single-character node matches.
int CRegularExpression::Repeat(int node)
{
    const char* program = m_program.data();
    const char* operand = program + node + kNodeSize;
    const char* scan = m_input;
    int count = 0;
    switch (program[node]) {
    case kAny:
        count = static_cast<int>(std::strlen(scan));
        scan += count;
        break;
    case kExactly:
        while (*operand == *scan) {
            ++count;
            ++scan;
        }
        break;
    case kAnyOf:
        while (*scan != '\0' && std::strchr(operand, *scan) != nullptr) {
            ++count;
            ++scan;
        }
        break;
    case kAnyBut:
        while (*scan != '\0' && std::strchr(operand, *scan) == nullptr) {
            ++count;
            ++scan;
        }
        break;
    default:
        break;
    }
    m_input = scan;
    return count;
}

// ---------------------------------------------------------------------------


std::string CRegularExpression::GetSlotText(int slot) const
{
    if (!m_matchText || slot < 0 || slot >= kSlotCount || !m_slotStart[slot] || !m_slotEnd[slot]
        || m_slotEnd[slot] < m_slotStart[slot])
        return std::string();
    // Read from our own copy: the searched text may have changed since.
    const std::ptrdiff_t from = m_slotStart[slot] - m_slotStart[0];
    const std::ptrdiff_t to = m_slotEnd[slot] - m_slotStart[0];
    return std::string(m_matchText.get() + from, m_matchText.get() + to);
}

const char* CRegularExpression::GetMatchText() const
{
    return m_matchText.get();
}

std::unique_ptr<char[]> CRegularExpression::BuildReplacement(const char* replacementTemplate) const
{
    if (!replacementTemplate || !m_matchText)
        return nullptr;
    std::string out;
    const char* src = replacementTemplate;
    char c;
    while ((c = *src++) != '\0') {
        int slot = -1;
        if (c == '&') {
            slot = 0;
        } else if (c == '\\' && *src >= '0' && *src <= '9') {
            slot = *src++ - '0';
        }
        if (slot < 0) {
            if (c == '\\' && (*src == '\\' || *src == '&'))
                c = *src++;
            out.push_back(c);
        } else {
            out += GetSlotText(slot);
        }
    }
    std::unique_ptr<char[]> result(new char[out.size() + 1]);
    std::memcpy(result.get(), out.c_str(), out.size() + 1);
    return result;
}

int ReplaceAllMatches(std::string& text, const char* pattern, const char* replacementTemplate)
{
    CRegularExpression expression;
    if (!expression.Compile(pattern))
        return 0;
    int count = 0;
    std::size_t position = 0;
    while (position <= text.size()) {
        const int offset = expression.Find(text.c_str() + position);
        if (offset < 0)
            break;
        ++count;
        const std::size_t matchLength = std::strlen(expression.GetMatchText());
        const std::unique_ptr<char[]> replacement = expression.BuildReplacement(replacementTemplate);
        const std::string inserted = replacement ? replacement.get() : "";
        const std::size_t at = position + static_cast<std::size_t>(offset);
        text.replace(at, matchLength, inserted);
        position = at + inserted.size();
        // An empty match would be found again at the same place: step over
        // one character of the original text.
        if (matchLength == 0)
            ++position;
    }
    return count;
}

int ReplaceAllMatches(CString& text, const char* pattern, const char* replacementTemplate)
{
    std::string work = text.str();
    const int count = ReplaceAllMatches(work, pattern, replacementTemplate);
    if (count > 0)
        text = work;
    return count;
}
