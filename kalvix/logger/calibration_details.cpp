/*
 * Keeps a logger's calibration record in memory and moves it to and from an archive. Small
 * accessors hand out pointers into the record's own vectors or copies of its entries, and the
 * board helpers turn board numbers into channel ranges. Serialize does both directions: storing
 * writes the newest layout, while reading takes the version from the first word and picks up the
 * later fields step by step. Its two halves must keep the same field order, since nothing in the
 * stream names a field. Text pairs are compared and copied but not stored.
 */
#include "kalvix/logger/calibration_details.h"
#include "kalvix/logger/stored_list.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

// The schema number 2 is separate from kStoredVersion: Serialize goes by the version in the
// record's first word, not by the archive's schema.
IMPLEMENT_SERIAL(CCalibrationDetails, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

using stored_list::kMaxStoredCount;
using stored_list::ReadCount;

// The order in which the text block items are stored: the first group from
// the first version on, the second from version 2.
constexpr int kBlockFirst[] = {7, 6, 9, 13, 10, 12, 1, 0, 8};
// Together the two lists name each of the 14 block indexes once. Storing and reading both walk
// them, so reordering either makes existing records load texts into the wrong slots.
constexpr int kBlockSecond[] = {2, 4, 3, 5, 11};

}  // namespace

// The second and third dates copy the first, which works because m_date1 is declared before them.
// The four constant tables start with identifier 127, so FindDefaultConstants gives 0 on a new
// record.
CCalibrationDetails::CCalibrationDetails()
    : m_date1(COleDateTime::GetCurrentTime()), m_date2(m_date1), m_date3(m_date1), m_constants(4)
{
    m_textBlock[12] = CString('P');
}

// The pointer leads into the board vector, so it must not be kept across SetBoardList or a read.
SAnalogBoardType* CCalibrationDetails::GetBoard(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    return i < static_cast<int>(m_boards.boards.size()) ? &m_boards.boards[static_cast<std::size_t>(i)] : nullptr;
}

CString CCalibrationDetails::GetIndexedText(int i) const
{
    return i >= 0 && i < 4 ? m_indexedTexts[i] : CString();
}

void CCalibrationDetails::SetIndexedText(int i, const CString& text)
{
    if (i >= 0 && i < 4)
        m_indexedTexts[i] = text;
}

SEquipmentDetails CCalibrationDetails::GetEquipment(int i) const
{
    if (i < 0 || i >= GetEquipmentCount())
        AfxThrowInvalidArgException();
    return m_equipment[static_cast<std::size_t>(i)];
}


// Points into the vector: adding or removing run settings can leave an earlier pointer dangling.
CCalibrationRunSettings* CCalibrationDetails::GetRunSettings(int i)
{
    if (i < 0 || i >= GetRunSettingsCount())
        AfxThrowInvalidArgException();
    return &m_runSettings[static_cast<std::size_t>(i)];
}

CCalibrationConstants* CCalibrationDetails::GetConstants(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    return i < GetConstantsCount() ? &m_constants[static_cast<std::size_t>(i)] : nullptr;
}


int CCalibrationDetails::FindDefaultConstants() const
{
    for (int i = 0; i < GetConstantsCount(); ++i)
        if (m_constants[static_cast<std::size_t>(i)].GetIdentifier() == CCalibrationConstants::kDefaultIdentifier)
            return i;
    return -1;
}

// Gives the first match, or null. New tables have kind 0, so a new record has none.
CCalibrationConstants* CCalibrationDetails::FindConstantsOfKind99()
{
    for (CCalibrationConstants& c : m_constants)
        if (c.GetKind() == 99)
            return &c;
    return nullptr;
}


double CCalibrationDetails::GetListValue(int i) const
{
    if (i < 0 || i >= GetListCount())
        return m_dValue4;
    return m_valueList[static_cast<std::size_t>(i)];
}

void CCalibrationDetails::SetListValue(double x, int i)
{
    // A negative index is dropped silently, whereas GetListValue answers one with value 4.
    if (i < 0)
        return;
    if (i == 0)
        m_dValue4 = x;
    // Grows the list with zeros up to the index: setting 5.0 at index 2 of an empty list gives 0,
    // 0, 5.0 and leaves value 4 alone.
    if (i >= GetListCount())
        m_valueList.resize(static_cast<std::size_t>(i) + 1, 0.0);
    m_valueList[static_cast<std::size_t>(i)] = x;
}

// Adds up the probe counts of the boards before board n. With counts 4, 8 and 2, board 1 starts at
// channel 0 and board 3 at 12. An n past the end gives the sum of all boards.
int CCalibrationDetails::GetFirstChannelOfBoard(const SVek21AnalogBoardArray* boards, int n)
{
    if (!boards)
        return 0;
    int sum = 0;
    for (int b = 0; b < n - 1 && b < static_cast<int>(boards->boards.size()); ++b)
        sum += boards->boards[static_cast<std::size_t>(b)].probeCount;
    return sum;
}

// Channels count from 0 across the boards: with probe counts 4 and 8, board 2 yields 4 to 11. When
// the result is false, both outputs keep their old contents.
bool CCalibrationDetails::GetChannelsOfBoard(const SVek21AnalogBoardArray* boards, int n, int& boardType,
                                             std::vector<int>& channels)
{
    if (!boards || n < 1 || static_cast<int>(boards->boards.size()) < n)
        return false;
    const SAnalogBoardType& board = boards->boards[static_cast<std::size_t>(n - 1)];
    boardType = board.boardType;
    const int first = GetFirstChannelOfBoard(boards, n);
    channels.clear();
    for (int p = 0; p < board.probeCount; ++p)
        channels.push_back(first + p);
    return true;
}

// Each run adds its count value times its number of values: 5 with 3 values and 2 with 4 values
// give 15 + 8 = 23.
int CCalibrationDetails::GetRunSettingsValueTotal() const
{
    int total = 0;
    for (const CCalibrationRunSettings& s : m_runSettings)
        total += s.GetCountValue() * s.GetValueCount();
    return total;
}

// Sizes are compared before the loops, which index both records by this one's sizes. Values must
// match exactly, with no tolerance. A new member has to be added here by hand.
bool CCalibrationDetails::operator==(const CCalibrationDetails& o) const
{
    if (m_boards.valueA != o.m_boards.valueA || m_boards.valueB != o.m_boards.valueB ||
        m_boards.valueC != o.m_boards.valueC || m_boards.boards.size() != o.m_boards.boards.size())
        return false;
    for (std::size_t b = 0; b < m_boards.boards.size(); ++b)
        if (m_boards.boards[b].probeCount != o.m_boards.boards[b].probeCount ||
            m_boards.boards[b].boardType != o.m_boards.boards[b].boardType)
            return false;
    for (int i = 0; i < 4; ++i)
        if (m_indexedTexts[i] != o.m_indexedTexts[i])
            return false;
    for (int i = 0; i < kTextBlockSize; ++i)
        if (m_textBlock[i] != o.m_textBlock[i])
            return false;
    if (m_equipment.size() != o.m_equipment.size() || m_textPairs.size() != o.m_textPairs.size())
        return false;
    for (std::size_t e = 0; e < m_equipment.size(); ++e)
        for (int t = 0; t < 5; ++t)
            if (m_equipment[e].text[t] != o.m_equipment[e].text[t])
                return false;
    for (std::size_t p = 0; p < m_textPairs.size(); ++p)
        if (m_textPairs[p].first != o.m_textPairs[p].first || m_textPairs[p].second != o.m_textPairs[p].second)
            return false;
    return m_strText1 == o.m_strText1 && m_dPairA == o.m_dPairA && m_dPairB == o.m_dPairB &&
           m_strText2 == o.m_strText2 && m_strText3 == o.m_strText3 && m_strText4 == o.m_strText4 &&
           m_strText5 == o.m_strText5 && m_date1 == o.m_date1 && m_strText6 == o.m_strText6 &&
           m_strText7 == o.m_strText7 && m_temperature.GetCelsius() == o.m_temperature.GetCelsius() &&
           m_strText8 == o.m_strText8 && m_strText9 == o.m_strText9 && m_nInteger1 == o.m_nInteger1 &&
           m_nInteger2 == o.m_nInteger2 && m_nInteger3 == o.m_nInteger3 && m_nInteger4 == o.m_nInteger4 &&
           m_runSettings == o.m_runSettings && m_constants == o.m_constants && m_dValue3 == o.m_dValue3 &&
           m_nInteger5 == o.m_nInteger5 && m_nInteger6 == o.m_nInteger6 && m_strText10 == o.m_strText10 &&
           m_date2 == o.m_date2 && m_strText11 == o.m_strText11 && m_dValue4 == o.m_dValue4 &&
           m_date3 == o.m_date3 && m_strText12 == o.m_strText12 && m_strText13 == o.m_strText13 &&
           m_valueList == o.m_valueList;
}

void CCalibrationDetails::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The count byte holds at most 255 boards.
        if (m_boards.boards.size() > 255)
            AfxThrowArchiveException(CArchiveException::genericException);
        // The low byte is the board count and the next byte the version: 3 boards give 3 + 12 *
        // 256 = 3075. A count of 256 would carry into the version byte, hence the check above.
        ar << static_cast<int>(m_boards.boards.size() + kStoredVersion * 256);
        for (const SAnalogBoardType& b : m_boards.boards)
            ar << b.boardType << b.probeCount;
        ar << m_strText1 << m_strText3 << m_strText4;
        for (const CString& t : m_indexedTexts)
            ar << t;
        ar << m_strText5 << m_date1 << m_strText6 << m_strText7 << m_temperature << m_strText8 << m_strText9;
        ar << static_cast<int>(m_equipment.size());
        // The texts go out in a fixed order unlike their indexes; text[4] comes last because
        // version 1 records end each line before it.
        for (const SEquipmentDetails& e : m_equipment)
            ar << e.text[3] << e.text[1] << e.text[2] << e.text[0] << e.text[4];
        ar << static_cast<int>(m_runSettings.size());
        for (CCalibrationRunSettings& s : m_runSettings)
            s.Serialize(ar);
        ar << static_cast<int>(m_constants.size());
        for (CCalibrationConstants& c : m_constants)
            c.Serialize(ar);
        for (int i : kBlockFirst)
            ar << m_textBlock[i];
        ar << m_dPairA << m_dPairB << m_strText2 << m_nInteger2 << m_nInteger3 << m_nInteger4;
        for (int i : kBlockSecond)
            ar << m_textBlock[i];
        ar << m_dValue3 << m_boards.valueC << m_boards.valueA << m_boards.valueB;
        // From here the fields follow the order in which versions 5 to 12 added them. A further
        // field belongs after the last one, with a higher kStoredVersion and its own version test
        // in the read.
        ar << m_nInteger5 << m_nInteger6 << m_strText10 << m_strText11 << m_date2 << m_dValue4 << m_date3
           << m_strText12 << m_strText13 << static_cast<int>(m_valueList.size());
        for (double v : m_valueList)
            ar << v;
        ar << m_nInteger1;
        return;
    }

    // Read into a copy: a damaged record leaves this one as it was.
    CCalibrationDetails r(*this);
    // Because the copy starts with this object's values, a field the stored version lacks keeps
    // its present value, unless a step below derives it.
    int word = 0;
    ar >> word;
    int version = (word >> 8) & 0xFF;
    // A first word with no version byte, such as a plain 3, is read as version 1 with 3 boards.
    if (version == 0)
        version = 1;
    const int boards = word & 0xFF;
    r.m_boards.boards.clear();
    for (int b = 0; b < boards; ++b) {
        SAnalogBoardType board;
        ar >> board.boardType >> board.probeCount;
        r.m_boards.boards.push_back(board);
    }
    ar >> r.m_strText1 >> r.m_strText3 >> r.m_strText4;
    for (CString& t : r.m_indexedTexts)
        ar >> t;
    ar >> r.m_strText5 >> r.m_date1 >> r.m_strText6 >> r.m_strText7 >> r.m_temperature >> r.m_strText8 >> r.m_strText9;
    int count = ReadCount(ar);
    r.m_equipment.clear();
    for (int i = 0; i < count; ++i) {
        SEquipmentDetails e;
        ar >> e.text[3] >> e.text[1] >> e.text[2] >> e.text[0];
        if (version >= 2)
            ar >> e.text[4];
        r.m_equipment.push_back(e);
    }
    count = ReadCount(ar);
    r.m_runSettings.clear();
    for (int i = 0; i < count; ++i) {
        CCalibrationRunSettings s;
        s.Serialize(ar);
        r.m_runSettings.push_back(s);
    }
    count = ReadCount(ar);
    r.m_constants.clear();
    for (int i = 0; i < count; ++i) {
        CCalibrationConstants c;
        // Must come before Serialize: a new table otherwise assumes owner version 2.
        c.SetOwnerVersion(version);
        c.Serialize(ar);
        r.m_constants.push_back(c);
    }
    for (int i : kBlockFirst)
        ar >> r.m_textBlock[i];
    ar >> r.m_dPairA >> r.m_dPairB >> r.m_strText2 >> r.m_nInteger2 >> r.m_nInteger3 >> r.m_nInteger4;
    // Stand-by value for records before version 12, which do not store integer 1; later ones
    // overwrite it at the end.
    r.m_nInteger1 = r.m_nInteger2;
    // Before version 6 the second date is not stored, so it becomes the first date plus 90 days: 1
    // January gives 1 April in a non-leap year.
    r.m_date2 = r.m_date1 + COleDateTimeSpan(90.0);
    // The derived date counts as valid whatever status the sum had.
    r.m_date2.SetStatus(COleDateTime::valid);
    // Version 3 has no test of its own and reads exactly like version 2.
    if (version >= 2) {
        for (int i : kBlockSecond)
            ar >> r.m_textBlock[i];
        ar >> r.m_dValue3;
    }
    if (version >= 4)
        ar >> r.m_boards.valueC >> r.m_boards.valueA >> r.m_boards.valueB;
    if (version >= 5)
        ar >> r.m_nInteger5 >> r.m_nInteger6 >> r.m_strText10;
    if (version >= 6)
        ar >> r.m_strText11 >> r.m_date2;
    if (version >= 7)
        ar >> r.m_dValue4;
    if (version >= 8)
        ar >> r.m_date3;
    if (version >= 9)
        ar >> r.m_strText12;
    // Version 10 stores no list, so value 4 becomes its single entry. From version 11 the cleared
    // list is filled from the stream; before version 10 it stays untouched.
    if (version >= 10) {
        ar >> r.m_strText13;
        r.m_valueList.clear();
        if (version == 10)
            r.m_valueList.push_back(r.m_dValue4);
    }
    if (version >= 11) {
        count = ReadCount(ar);
        for (int i = 0; i < count; ++i) {
            double v = 0.0;
            ar >> v;
            r.m_valueList.push_back(v);
        }
    }
    if (version >= 12)
        ar >> r.m_nInteger1;
    *this = r;
}
