/*
 * Reads the text of an IDF board file and its library file into a CPcb. Read takes the two files
 * in turn; for each, ReadOneFile finds a section keyword, hands the section to its reader and
 * repeats until no further keyword comes. Everything draws on ReadRecord, which takes the next
 * line of m_file and splits it into fields, and the Parse methods turn fields into typed values.
 * The units from the board header apply to later lengths without units of their own, so the header
 * has to come first. Running out of data after a header is the regular end and is marked by error
 * code 7.
 */
#include "kalvix/prediction/idf/idf_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <strings.h>

IMPLEMENT_DYNAMIC(CIDFReader, CObject)

namespace
{
struct SectionKeyword
{
    const char* keyword;
    const char* endKeyword;
};

// A row's position is its section type, so the rows must follow the type values from kHeader to
// kNotes. The empty first row keeps the positions in step.
const SectionKeyword kSections[] = {
    {"", ""},
    {".HEADER", ".END_HEADER"},
    {".BOARD_OUTLINE", ".END_BOARD_OUTLINE"},
    {".OTHER_OUTLINE", ".END_OTHER_OUTLINE"},
    {".ROUTE_OUTLINE", ".END_ROUTE_OUTLINE"},
    {".PLACE_OUTLINE", ".END_PLACE_OUTLINE"},
    {".ROUTE_KEEPOUT", ".END_ROUTE_KEEPOUT"},
    {".VIA_KEEPOUT", ".END_VIA_KEEPOUT"},
    {".PLACE_KEEPOUT", ".END_PLACE_KEEPOUT"},
    {".PLACE_REGION", ".END_PLACE_REGION"},
    {".DRILLED_HOLES", ".END_DRILLED_HOLES"},
    {".PLACEMENT", ".END_PLACEMENT"},
    {".ELECTRICAL", ".END_ELECTRICAL"},
    {".MECHANICAL", ".END_MECHANICAL"},
    {".NOTES", ".END_NOTES"},
};

bool SameNoCase(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Quotes inside words become '-'; the blanks and quotes of paired quoted
// texts become '-' so each stays one field. A line that starts with a quote,
// or holds an odd number of free quotes, is left to the tokenizer.
void MarkQuotedTexts(std::string& line)
{
    const std::size_t first = line.find('"');
    if (first == std::string::npos || first == 0)
        return;
    std::vector<std::size_t> free;
    const std::size_t last = line.size() - 1;
    // For example, C1 "TWO WORDS" X becomes C1 -TWO-WORDS- X, which splits into three fields, and
    // AB"CD becomes AB-CD.
    for (std::size_t p = first; p < line.size(); ++p)
    {
        if (line[p] != '"')
            continue;
        // The quote at index 0 was ruled out above, so p - 1 is valid, and the test for the last
        // character guards p + 1. A quote at the end of the line counts as free, as it may close a
        // text.
        if (p != last && line[p - 1] != ' ' && line[p + 1] != ' ')
            line[p] = '-';
        else
            free.push_back(p);
    }
    if (free.empty() || free.size() % 2 != 0)
        return;
    for (std::size_t k = 0; k + 1 < free.size(); k += 2)
        for (std::size_t p = free[k]; p <= free[k + 1]; ++p)
            if (line[p] == ' ')
                line[p] = '-';
    for (char& c : line)
        if (c == '"')
            c = '-';
}
}  // namespace

// Only a pointer to the source is kept, so a source passed in must outlive the reader. The board
// exists from the start, empty, and is filled while reading.
CIDFReader::CIDFReader(const CString& boardPath, const CString& libraryPath, const CIdfTextSource* source)
    : m_boardPath(boardPath), m_libraryPath(libraryPath), m_source(source ? source : &CIdfFileSource::Instance()),
      m_board(std::make_unique<CPcb>())
{
}

CIDFReader::~CIDFReader() = default;

// --- Records -----------------------------------------------------------------------

int CIDFReader::ReadRecord(CStringParser& parser)
{
    std::string line;
    if (!m_file || !m_file->ReadLine(line))
    {
        parser.Clear();
        SetError(3);
        return kEndOfData;
    }
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && IsWhite(line[begin]))
        ++begin;
    while (end > begin && IsWhite(line[end - 1]))
        --end;
    line = line.substr(begin, end - begin);
    // Blank lines are passed over like comments: a file may separate its
    // sections with them.
    if (line.empty() || line[0] == '#')
    {
        parser.Clear();
        return kComment;
    }
    // Tabs become blanks before the quotes are handled, because MarkQuotedTexts looks only for
    // blanks around and inside quoted texts.
    for (char& c : line)
        if (c == '\t')
            c = ' ';
    MarkQuotedTexts(line);
    if (parser.Split(line, CStringParser::IdfDelimiters()) == 0)
    {
        SetError(3);
        return kEndOfData;
    }
    return kRecord;
}

// Text that is no number counts as 0 and trailing characters are ignored: "abc" gives 0 and "12mm"
// gives 12. Only a number out of range, such as 1e999, or one that is not finite, such as "inf",
// fails, and value is then left as it was.
BOOL CIDFReader::FieldNumber(const std::string& field, double& value)
{
    const char* first = field.data();
    const char* last = first + field.size();
    // std::from_chars accepts a minus sign but no plus sign, so "+5" would otherwise read as 0.
    if (first != last && *first == '+')
        ++first;
    double parsed = 0.0;
    const auto result = std::from_chars(first, last, parsed);
    if (result.ec == std::errc::result_out_of_range)
        return FALSE;
    if (result.ec != std::errc())
        parsed = 0.0;
    if (!std::isfinite(parsed))
        return FALSE;
    value = parsed;
    return TRUE;
}

// Follows the rules of FieldNumber for whole numbers: "2.7" gives 2, "abc" gives 0, and
// 99999999999 fails because it does not fit an int.
BOOL CIDFReader::FieldInteger(const std::string& field, int& value)
{
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    int parsed = 0;
    const auto result = std::from_chars(first, last, parsed);
    if (result.ec == std::errc::result_out_of_range)
        return FALSE;
    value = result.ec == std::errc() ? parsed : 0;
    return TRUE;
}

// Each pattern letter gives the kind of one field: T a text, N a number, anything else an integer.
// Texts and numbers go to separate lists, so TNTTI fills texts 0 to 2 and numbers 0. There is one
// integer for the whole record, so a pattern can use only one. The pattern needs at least
// fieldCount letters.
BOOL CIDFReader::ParseFields(const CStringParser& p, const char* pattern, int fieldCount, std::vector<double>& numbers,
                             std::vector<CString>& texts, int& integer)
{
    // The count must match exactly; a record with a field too many fails like one with a field too
    // few.
    if (p.GetCount() != fieldCount)
    {
        SetError(6);
        return FALSE;
    }
    numbers.clear();
    texts.clear();
    for (int i = 0; i < fieldCount; ++i)
    {
        const std::string& field = p.GetTokenString(i);
        const char kind = pattern[i];
        if (kind == 'T')
        {
            texts.emplace_back(field);
        }
        else if (kind == 'N')
        {
            double value = 0.0;
            if (!FieldNumber(field, value))
            {
                SetError(6);
                return FALSE;
            }
            numbers.push_back(value);
        }
        else if (!FieldInteger(field, integer))
        {
            SetError(6);
            return FALSE;
        }
    }
    return TRUE;
}

// Like the other Parse methods, it works on local lists and copies them out only after success, so
// the caller's variables keep their values when the record does not fit. The list indexes count
// per kind: n3 is the third field but number 0.
BOOL CIDFReader::ParseTTN(const CStringParser& p, CString& t1, CString& t2, double& n3)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "TTN", 3, n, t, i))
        return FALSE;
    t1 = t[0];
    t2 = t[1];
    n3 = n[0];
    return TRUE;
}

BOOL CIDFReader::ParseTN(const CStringParser& p, CString& t1, double& n2)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "TN", 2, n, t, i))
        return FALSE;
    t1 = t[0];
    n2 = n[0];
    return TRUE;
}

BOOL CIDFReader::ParseTNN(const CStringParser& p, CString& t1, double& n2, double& n3)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "TNN", 3, n, t, i))
        return FALSE;
    t1 = t[0];
    n2 = n[0];
    n3 = n[1];
    return TRUE;
}

BOOL CIDFReader::ParseTTTN(const CStringParser& p, CString& t1, CString& t2, CString& t3, double& n4)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "TTTN", 4, n, t, i))
        return FALSE;
    t1 = t[0];
    t2 = t[1];
    t3 = t[2];
    n4 = n[0];
    return TRUE;
}

BOOL CIDFReader::ParseNNNNTT(const CStringParser& p, double& n1, double& n2, double& n3, double& n4, CString& t5,
                             CString& t6)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "NNNNTT", 6, n, t, i))
        return FALSE;
    n1 = n[0];
    n2 = n[1];
    n3 = n[2];
    n4 = n[3];
    t5 = t[0];
    t6 = t[1];
    return TRUE;
}

BOOL CIDFReader::ParseTT(const CStringParser& p, CString& t1, CString& t2)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "TT", 2, n, t, i))
        return FALSE;
    t1 = t[0];
    t2 = t[1];
    return TRUE;
}

BOOL CIDFReader::ParseTNTTI(const CStringParser& p, CString& t1, double& n2, CString& t3, CString& t4, int& i5)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "TNTTI", 5, n, t, i))
        return FALSE;
    t1 = t[0];
    n2 = n[0];
    t3 = t[1];
    t4 = t[2];
    i5 = i;
    return TRUE;
}

BOOL CIDFReader::ParseTTT(const CStringParser& p, CString& t1, CString& t2, CString& t3)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "TTT", 3, n, t, i))
        return FALSE;
    t1 = t[0];
    t2 = t[1];
    t3 = t[2];
    return TRUE;
}

BOOL CIDFReader::ParseNNNTTTT(const CStringParser& p, double& n1, double& n2, double& n3, CString& t4, CString& t5,
                              CString& t6, CString& t7)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "NNNTTTT", 7, n, t, i))
        return FALSE;
    n1 = n[0];
    n2 = n[1];
    n3 = n[2];
    t4 = t[0];
    t5 = t[1];
    t6 = t[2];
    t7 = t[3];
    return TRUE;
}

// The fifth field is optional. With four fields only the first four letters of the pattern are
// used and t5 comes back empty; any count other than 4 or 5 fails against 4.
BOOL CIDFReader::ParseNNNT(const CStringParser& p, double& n1, double& n2, double& n3, CString& t4, CString& t5)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    const int count = p.GetCount() == 5 ? 5 : 4;
    if (!ParseFields(p, "NNNTT", count, n, t, i))
        return FALSE;
    n1 = n[0];
    n2 = n[1];
    n3 = n[2];
    t4 = t[0];
    t5 = count == 5 ? t[1] : CString();
    return TRUE;
}

BOOL CIDFReader::ParseN(const CStringParser& p, double& n1)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "N", 1, n, t, i))
        return FALSE;
    n1 = n[0];
    return TRUE;
}

// The record "0 10.5 20 90" gives label 0, x 10.5, y 20 and angle 90. The coordinates are still in
// the file's units, so callers pass them through ConvertLength.
BOOL CIDFReader::ParsePoint(const CStringParser& p, int& label, double& x, double& y, double& angle)
{
    std::vector<double> n;
    std::vector<CString> t;
    int i = 0;
    if (!ParseFields(p, "INNN", 4, n, t, i))
        return FALSE;
    label = i;
    x = n[0];
    y = n[1];
    angle = n[2];
    return TRUE;
}

int CIDFReader::ParseLayers(const char*) const
{
    return 0;
}

// Letter case does not matter. Other text gives 0, as NULL does, and sets no error, so a caller
// that needs a side has to test for 0.
int CIDFReader::ParseSide(const char* text) const
{
    if (!text)
        return 0;
    if (SameNoCase(text, "TOP"))
        return 1;
    if (SameNoCase(text, "BOTTOM"))
        return 2;
    if (SameNoCase(text, "BOTH"))
        return 3;
    return 0;
}

int CIDFReader::ParseUnits(const char*) const
{
    return 0;
}

int CIDFReader::ParsePlacementStatus(const char*) const
{
    return 0;
}

CMillimeters CIDFReader::ToMillimeters(double number, const char* units) const
{
    const char* keyword = units ? units : m_unitsText.GetString();
    double mm = 0.0;
    if (SameNoCase(keyword, "THOU"))
        mm = number * 0.0254;
    else if (SameNoCase(keyword, "MM"))
        mm = number;
    else if (SameNoCase(keyword, "TNM"))
        mm = number * 10.0;
    return CMillimeters(mm, kLengthMillimeters);
}

// The checked way to a length: an unknown unit, a result that is not finite or one beyond
// kMaxLength in either direction sets error 6 and leaves mm alone.
BOOL CIDFReader::ConvertLength(double number, const char* units, double& mm)
{
    const char* keyword = units ? units : m_unitsText.GetString();
    if (!SameNoCase(keyword, "THOU") && !SameNoCase(keyword, "MM") && !SameNoCase(keyword, "TNM"))
    {
        SetError(6);
        return FALSE;
    }
    const double value = ToMillimeters(number, keyword).GetMillimeters();
    if (!std::isfinite(value) || std::fabs(value) > kMaxLength)
    {
        SetError(6);
        return FALSE;
    }
    mm = value;
    return TRUE;
}

// --- Files -------------------------------------------------------------------------

BOOL CIDFReader::Read()
{
    if (!ReadBoardFile(m_boardPath))
        return FALSE;
    if (ReadLibraryFile(m_libraryPath))
    {
        m_board->SetHasComponentData(1);
        return TRUE;
    }
    // Has to be set after ReadLibraryFile, since ReadOneFile clears the error code before it
    // returns.
    SetError(8);
    return FALSE;
}

BOOL CIDFReader::ReadBoardFile(const CString& path)
{
    return ReadOneFile(path, true);
}

BOOL CIDFReader::ReadLibraryFile(const CString& path)
{
    return ReadOneFile(path, false);
}

// Reads one file section by section. The result of a single section is not looked at: when one
// stops early, the next record is normally no section keyword, which ends the loop without code 7.
BOOL CIDFReader::ReadOneFile(const CString& path, bool board)
{
    m_file = m_source->Open(path);
    if (!m_file)
        return FALSE;
    (board ? m_readingBoard : m_readingLibrary) = 1;
    CString owner;
    int type = kNoSection;
    while (ReadSectionKeyword(type, owner))
        ReadSection(type, owner);
    // The mask leaves only the low 16 bits of the code, so a flag in the high bits does not
    // disturb the comparison.
    const bool ended = (GetErrorCode() & 0xFFFF) == 7;
    BOOL result = FALSE;
    if (board)
    {
        // Reaching the end is not enough for a board: it must also have an outline whose shape
        // class could be determined.
        const CBoardOutline* outline = m_board->GetBoardOutline();
        int shapeClass = 0;
        result = ended && outline && outline->GetShapeClass(shapeClass) ? TRUE : FALSE;
    }
    else
    {
        result = ended ? TRUE : FALSE;
    }
    m_errorCode.Clear();
    m_file.reset();
    // Reset so that the library file has to bring a header of its own before its end counts as
    // regular.
    m_headerRead = 0;
    m_readingBoard = 0;
    m_readingLibrary = 0;
    return result;
}

// Leaves the second record of the file in the parser, the one that follows the .HEADER line and
// names the file type and version. The first record is only counted, not compared.
BOOL CIDFReader::ReadHeaderRecord(const CString& path, CStringParser& parser)
{
    // The file being read stays open and in place: detection opens its own.
    std::unique_ptr<CIdfTextLines> saved = std::move(m_file);
    // ReadRecord always reads from m_file, so the file to examine takes its place until the saved
    // one is put back.
    m_file = m_source->Open(path);
    int records = 0;
    if (m_file)
    {
        int read = kComment;
        // Comment and blank lines before the header are passed over.
        while (records < 2 && (read = ReadRecord(parser)) != kEndOfData)
            if (read == kRecord)
                ++records;
    }
    m_file = std::move(saved);
    return records == 2 ? TRUE : FALSE;
}

// Sets kind to 1 for a board file and 0 for a library file, the values CIDFFile::Import tests for.
// For anything else kind is not changed.
BOOL CIDFReader::DetectFileType(const CString& path, int& kind)
{
    CStringParser parser;
    if (!ReadHeaderRecord(path, parser))
        return FALSE;
    if (SameNoCase(parser.GetToken(0), "BOARD_FILE"))
    {
        kind = 1;
        return TRUE;
    }
    if (SameNoCase(parser.GetToken(0), "LIBRARY_FILE"))
    {
        kind = 0;
        return TRUE;
    }
    return FALSE;
}

// A header such as "BOARD_FILE 3.0 system date 1" gives 3.0. The record must have exactly five
// fields. The number is also kept in m_version, which ReadRouteOutline consults.
BOOL CIDFReader::DetectVersion(const CString& path, double& version)
{
    CStringParser parser;
    CString type;
    CString system;
    CString date;
    double number = 0.0;
    int fileVersion = 0;
    if (!ReadHeaderRecord(path, parser) || !ParseTNTTI(parser, type, number, system, date, fileVersion))
        return FALSE;
    version = number;
    m_version = number;
    return TRUE;
}

// Gives the shorter side of the board, or 0 without an outline. It therefore means something only
// once the outline section has been read.
double CIDFReader::GetMinBoardExtent() const
{
    const CBoardOutline* outline = m_board->GetBoardOutline();
    if (!outline)
        return 0.0;
    return std::min(outline->GetExtentX(), outline->GetExtentY());
}

// A hole is dropped when the board extent is more than 100 times its diameter. On an extent of
// 200, a diameter of 1.5 is dropped (200 > 150) and one of 2 is kept (200 is not more than 200).
// Both values must be in the same unit. A nonzero m_keepSmallHoles keeps every hole.
BOOL CIDFReader::IsHoleKept(double diameter, double boardExtent) const
{
    if (m_keepSmallHoles == 0 && boardExtent > 100.0 * diameter)
        return FALSE;
    return TRUE;
}

// --- Sections ----------------------------------------------------------------------

int CIDFReader::SectionTypeOf(const char* keyword)
{
    for (int type = kHeader; type <= kNotes; ++type)
        if (std::strcmp(keyword, kSections[type].keyword) == 0)
            return type;
    return kNoSection;
}

const char* CIDFReader::EndKeywordOf(int type)
{
    return type >= kHeader && type <= kNotes ? kSections[type].endKeyword : "";
}

// The keyword must be the only field, so a data record that merely begins with it does not end a
// section.
BOOL CIDFReader::IsKeyword(const CStringParser& p, const char* keyword)
{
    return p.GetCount() == 1 && SameNoCase(p.GetToken(0), keyword) ? TRUE : FALSE;
}

BOOL CIDFReader::ReadSectionKeyword(int& type, CString& owner)
{
    type = kNoSection;
    CStringParser parser;
    int read = kComment;
    while ((read = ReadRecord(parser)) == kComment)
    {
    }
    if (read == kEndOfData)
    {
        // ReadRecord has reported error 3 by now. Once a header has been read, running out of data
        // between sections is the regular end, and ReadOneFile recognizes it by code 7.
        if (m_headerRead == 1)
            SetError(7);
        return FALSE;
    }
    CString keyword;
    CString second;
    // Two fields are a keyword and its owner. For a keyword alone ParseTT fails and sets error 6,
    // which does no harm, since ReadOneFile looks at the code only after the last section.
    if (ParseTT(parser, keyword, second))
    {
        owner = second;
    }
    else if (parser.GetCount() == 1)
    {
        keyword = parser.GetToken(0);
        keyword.TrimRight();
    }
    else
    {
        return FALSE;
    }
    type = SectionTypeOf(keyword);
    return type != kNoSection ? TRUE : FALSE;
}

// Records on the way are split but not interpreted, so their contents cannot fail. The end keyword
// itself is consumed, and the next record read is the one after it.
BOOL CIDFReader::SkipToKeyword(const char* keyword)
{
    CStringParser parser;
    for (;;)
    {
        const int read = ReadRecord(parser);
        if (read == kEndOfData)
            return FALSE;
        if (read == kRecord && IsKeyword(parser, keyword))
            return TRUE;
    }
}

// The section keyword has already been consumed, so each section reader starts with the first
// record of its contents and is expected to consume the end keyword.
BOOL CIDFReader::ReadSection(int type, const CString& owner)
{
    if (m_skipSections != 0 &&
        (type == kOtherOutline || type == kPlaceRegionSection || type == kDrilledHolesSection || type == kNotes))
    {
        // If the end keyword is missing, control goes on to the switch with the data used up, and
        // the section's own reader reports the failure.
        if (SkipToKeyword(EndKeywordOf(type)))
            return TRUE;
    }
    switch (type)
    {
    case kHeader:
        // Both files open with the same keyword, so the flags set by ReadOneFile decide which
        // header layout is expected.
        if (m_readingBoard)
            return ReadBoardHeader();
        if (m_readingLibrary)
            return ReadLibraryHeader();
        return FALSE;
    case kBoardOutlineSection:
        return ReadBoardOutline(owner);
    case kOtherOutline:
        return SkipOtherOutline();
    case kRouteOutlineSection:
        return ReadRouteOutline(owner);
    case kPlaceOutlineSection:
        return ReadPlaceOutline(owner);
    case kRouteKeepoutSection:
        return ReadRouteKeepout(owner);
    case kViaKeepoutSection:
        return ReadViaKeepout(owner);
    case kPlaceKeepoutSection:
        return ReadPlaceKeepout(owner);
    case kPlaceRegionSection:
        return ReadPlaceRegion(owner);
    case kDrilledHolesSection:
        return ReadDrilledHoles();
    case kPlacementSection:
        return ReadPlacement();
    case kElectrical:
        return ReadComponent(TRUE);
    case kMechanical:
        return ReadComponent(FALSE);
    case kNotes:
        return SkipNotes();
    default:
        return FALSE;
    }
}

// Expects three records in direct succession: file type, board name with units, and .END_HEADER. A
// blank or comment line among them fails the header.
BOOL CIDFReader::ReadBoardHeader()
{
    CStringParser parser;
    if (ReadRecord(parser) != kRecord || !SameNoCase(parser.GetToken(0), "board_file"))
    {
        SetError(6);
        return FALSE;
    }
    if (ReadRecord(parser) != kRecord)
        return FALSE;
    CString name;
    CString units;
    // A record without exactly two fields leaves the units empty, and the test below then rejects
    // the header.
    if (!ParseTT(parser, name, units))
        units.Empty();
    m_unitsText = units;
    // Without a known unit every length would read as 0 mm.
    if (!SameNoCase(units, "MM") && !SameNoCase(units, "THOU") && !SameNoCase(units, "TNM"))
    {
        SetError(6);
        return FALSE;
    }
    if (ReadRecord(parser) != kRecord || !IsKeyword(parser, ".END_HEADER"))
        return FALSE;
    // Set only after the whole header fits; until then the end of the data does not count as
    // regular.
    m_headerRead = 1;
    return TRUE;
}

// Has no units record, unlike the board header, and leaves m_unitsText as the board file set it.
BOOL CIDFReader::ReadLibraryHeader()
{
    CStringParser parser;
    if (ReadRecord(parser) != kRecord || !SameNoCase(parser.GetToken(0), "library_file"))
    {
        SetError(6);
        return FALSE;
    }
    if (ReadRecord(parser) != kRecord || !IsKeyword(parser, ".END_HEADER"))
        return FALSE;
    m_headerRead = 1;
    return TRUE;
}

// Adds points until the end keyword. Label 0 goes to the outer shape, any other label to a cutout,
// which gets the label itself or -1 depending on the mode. NULL units stand for those of the board
// header. Points added before a failure stay in the entity.
BOOL CIDFReader::ReadPoints(CEntity& entity, const char* endKeyword, const char* units, PointMode mode,
                            const std::function<BOOL(const CStringParser&)>& other)
{
    CStringParser parser;
    for (;;)
    {
        const int read = ReadRecord(parser);
        if (read == kComment)
            continue;
        if (read == kEndOfData)
            return FALSE;
        // Tested before ParsePoint, which would reject the one-field end record and set an error.
        if (IsKeyword(parser, endKeyword))
            return TRUE;
        int label = 0;
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;
        if (!ParsePoint(parser, label, x, y, angle))
        {
            // Records of another length may belong to the section, so the callback gets a chance
            // and returns TRUE if it took the record. Four fields that failed are a bad point and
            // are not offered to it.
            if (other && parser.GetCount() != 4 && other(parser))
                continue;
            return FALSE;
        }
        double xmm = 0.0;
        double ymm = 0.0;
        if (!ConvertLength(x, units, xmm) || !ConvertLength(y, units, ymm))
            return FALSE;
        const CMillimetersSize xy(xmm, ymm);
        if (label == 0)
            entity.AddPoint(xy, angle);
        else
            entity.AddCutoutPoint(xy, angle, mode == kLabelledCutouts ? label : -1);
    }
}

// The section may open with a one-field thickness or directly with a point. Whatever was read is
// offered to the board even after a failure; the result tells whether the section was complete.
BOOL CIDFReader::ReadBoardOutline(const CString& owner)
{
    auto outline = std::make_unique<CBoardOutline>();
    outline->SetOwner(owner);
    CStringParser parser;
    BOOL result = FALSE;
    bool pending = false;  // the first record is already a point
    bool points = true;
    const int first = ReadRecord(parser);
    if (first == kEndOfData)
    {
        points = false;
    }
    else if (first == kRecord)
    {
        double thickness = 0.0;
        double mm = 0.0;
        if (parser.GetCount() == 1)
        {
            if (ParseN(parser, thickness) && ConvertLength(thickness, nullptr, mm))
                outline->SetThickness(CMillimeters(mm, kLengthMillimeters));
            else
                points = false;
        }
        else if (parser.GetCount() == 4)
        {
            // This record has already been read, so the loop must use it before it asks for
            // another; otherwise the first corner would be lost.
            pending = true;
        }
        else
        {
            points = false;
        }
    }
    if (points)
    {
        bool kept = false;
        double previousX = 0.0;
        double previousY = 0.0;
        double previousAngle = 0.0;
        for (;;)
        {
            if (!pending)
            {
                const int read = ReadRecord(parser);
                if (read == kComment)
                    continue;
                if (read == kEndOfData)
                {
                    result = FALSE;
                    break;
                }
                // Leaves the result as it is: TRUE after at least one point, FALSE for a section
                // without points.
                if (IsKeyword(parser, ".END_BOARD_OUTLINE"))
                    break;
            }
            pending = false;
            int label = 0;
            double x = 0.0;
            double y = 0.0;
            double angle = 0.0;
            double xmm = 0.0;
            double ymm = 0.0;
            if (!ParsePoint(parser, label, x, y, angle) || !ConvertLength(x, nullptr, xmm) ||
                !ConvertLength(y, nullptr, ymm))
            {
                result = FALSE;
                break;
            }
            result = TRUE;
            // Drops a point that lies within 0.01 mm of the last kept one on both axes, unless
            // that one has an angle. The distance is taken from the kept point, so small steps add
            // up: after x = 10, 10.004 and 10.008 are dropped but 10.012 is kept.
            if (kept && previousAngle == 0.0 && std::fabs(xmm - previousX) <= 0.01 && std::fabs(ymm - previousY) <= 0.01)
                continue;
            const CMillimetersSize xy(xmm, ymm);
            if (label == 0)
                outline->AddPoint(xy, angle);
            else
                outline->AddCutoutPoint(xy, angle, label);
            kept = true;
            previousX = xmm;
            previousY = ymm;
            previousAngle = angle;
        }
    }
    // Shape class and extent come from the points, so both updates have to follow the loop.
    // ReadOneFile asks for the class, GetMinBoardExtent for the extent.
    outline->UpdateShapeClass();
    outline->UpdateExtentFromPolygon();
    if (m_unitsText.str() == "THOU")
        outline->SetUnits(3);
    else if (m_unitsText.str() == "MM")
        outline->SetUnits(1);
    else if (m_unitsText.str() == "TNM")
        outline->SetUnits(2);
    // The board owns the outline only on TRUE, and the local pointer must then let go or it would
    // be deleted twice. A second outline section is refused, and its outline is deleted on return.
    if (m_board->SetBoardOutline(outline.get()))
        outline.release();
    return result;
}

BOOL CIDFReader::SkipOtherOutline()
{
    return SkipToKeyword(".END_OTHER_OUTLINE");
}

BOOL CIDFReader::SkipNotes()
{
    return SkipToKeyword(".END_NOTES");
}

// With layerRecord set, the entity must be a CRouteOutline or derived from it, because the cast
// below is unchecked. Via keep-outs have no such record and pass FALSE.
BOOL CIDFReader::ReadRouteEntity(CEntity& entity, BOOL layerRecord, const char* endKeyword)
{
    if (layerRecord)
    {
        CStringParser parser;
        const int read = ReadRecord(parser);
        if (read == kEndOfData)
            return FALSE;
        if (read == kRecord)
        {
            // A point here means that the layer record is absent, and the section fails.
            if (parser.GetCount() != 1)
                return FALSE;
            static_cast<CRouteOutline&>(entity).SetLayers(ParseLayers(parser.GetToken(0)));
        }
    }
    return ReadPoints(entity, endKeyword, nullptr, kOneCutoutList);
}

BOOL CIDFReader::ReadRouteOutline(const CString& owner)
{
    auto entity = std::make_unique<CRouteOutline>();
    if (!owner.IsEmpty())
        entity->SetOwner(owner);
    // Only version 3.0 has a layer record in this section; for 2.0 the points start at once.
    const BOOL result = ReadRouteEntity(*entity, std::fabs(m_version - 3.0) <= 1e-9, ".END_ROUTE_OUTLINE");
    entity->UpdateShapeClass();
    // The board takes the entity even if reading stopped early, with the points read so far.
    m_board->AddRouteOutline(entity.release());
    return result;
}

BOOL CIDFReader::ReadRouteKeepout(const CString& owner)
{
    auto entity = std::make_unique<CRouteKeepout>();
    if (!owner.IsEmpty())
        entity->SetOwner(owner);
    // The layer record is expected here whatever the version, unlike for routing outlines.
    const BOOL result = ReadRouteEntity(*entity, TRUE, ".END_ROUTE_KEEPOUT");
    entity->UpdateShapeClass();
    m_board->AddRouteKeepout(entity.release());
    return result;
}

BOOL CIDFReader::ReadViaKeepout(const CString& owner)
{
    auto entity = std::make_unique<CViaKeepout>();
    if (!owner.IsEmpty())
        entity->SetOwner(owner);
    const BOOL result = ReadRouteEntity(*entity, FALSE, ".END_VIA_KEEPOUT");
    entity->UpdateShapeClass();
    m_board->AddViaKeepout(entity.release());
    return result;
}

// The contents are passed over and nothing is added to the board. FALSE means that the data ended
// before the end keyword.
BOOL CIDFReader::ReadPlaceOutline(const CString&)
{
    return SkipToKeyword(".END_PLACE_OUTLINE");
}

BOOL CIDFReader::ReadPlaceKeepout(const CString&)
{
    return SkipToKeyword(".END_PLACE_KEEPOUT");
}

BOOL CIDFReader::ReadPlaceRegion(const CString&)
{
    return SkipToKeyword(".END_PLACE_REGION");
}

BOOL CIDFReader::ReadDrilledHoles()
{
    return SkipToKeyword(".END_DRILLED_HOLES");
}

BOOL CIDFReader::ReadPlacement()
{
    return SkipToKeyword(".END_PLACEMENT");
}

// The flag only selects the end keyword. It must match the section that was opened, or the search
// would run on through the following components.
BOOL CIDFReader::ReadComponent(BOOL electrical)
{
    return SkipToKeyword(electrical ? ".END_ELECTRICAL" : ".END_MECHANICAL");
}
