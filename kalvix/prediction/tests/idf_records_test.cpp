// The record layer of the IDF readers: tokens, records, field patterns,
// keyword tables and lengths.
#include "kalvix/prediction/idf/idf_version_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace idf_records_test {

// Opens the reader's text by reading it as a board file is read: the test
// reads records through a reader whose file is the text.
class RecordReader : public CIDF30Reader
{
public:
    RecordReader(const std::string& text, const CIdfTextSource* source) : CIDF30Reader("board", "", source)
    {
        // Replaces the reader's line source with the text itself, so ReadRecord can be called at
        // once with no file on disk.
        m_file = std::make_unique<CIdfTextLines>(text);
    }
    using CIDFReader::ConvertLength;
    // The keyword set here is what ToMillimeters and ConvertLength fall back on when their unit
    // argument is null.
    void SetUnits(const char* units) { m_unitsText = units; }
};

std::vector<std::string> Tokens(const CStringParser& parser)
{
    std::vector<std::string> tokens;
    for (int i = 0; i < parser.GetCount(); ++i)
        tokens.push_back(parser.GetToken(i));
    return tokens;
}

TEST(IdfRecords, LinesBecomeTheTokensTheSectionReadersSee)
{
    struct Case
    {
        const char* line;
        int result;
        std::vector<std::string> tokens;
    };
    // In the cases that start with a letter, quotes become dashes, and so do the blanks between a
    // pair of them, so the stretch stays one token. In those that start with a digit or a quote,
    // the quotes vanish and the blank is kept: 5" 6 opens a stretch that runs to the end of the
    // line and gives the single token 5 6. The unclosed quote in O"Neil part still lets the blank
    // split the record.
    const Case cases[] = {
        {"x \"two words\" \"three more words\" y", CIDFReader::kRecord, {"x", "-two-words-", "-three-more-words-", "y"}},
        {"5\" 6", CIDFReader::kRecord, {"5 6"}},
        {"U1 \"Big Part\" 5", CIDFReader::kRecord, {"U1", "-Big-Part-", "5"}},
        {"\"Big Part\" U1", CIDFReader::kRecord, {"Big Part", "U1"}},
        {"12    34", CIDFReader::kRecord, {"12", "34"}},
        {"ab\tcd", CIDFReader::kRecord, {"ab", "cd"}},
        {"O\"Neil part", CIDFReader::kRecord, {"O-Neil", "part"}},
        {"   # a comment", CIDFReader::kComment, {}},
        // Blank lines are passed over like comments.
        {" \t  ", CIDFReader::kComment, {}},
        {"", CIDFReader::kComment, {}},
    };
    for (const Case& c : cases)
    {
        // Fresh objects for each case keep one line's tokens and error code out of the next. The
        // text ends in CR LF, and neither character may reach the last token.
        CIdfMemorySource source;
        RecordReader reader(std::string(c.line) + "\r\n", &source);
        CStringParser parser;
        EXPECT_EQ(reader.ReadRecord(parser), c.result) << c.line;
        EXPECT_EQ(Tokens(parser), c.tokens) << c.line;
    }
    CIdfMemorySource source;
    // A text without a single line is the end of the data, unlike the blank line in the table,
    // which counts as a comment.
    RecordReader reader("", &source);
    CStringParser parser;
    EXPECT_EQ(reader.ReadRecord(parser), CIDFReader::kEndOfData);
    // The literal lies above the range of int, so the cast turns it into the negative value that
    // GetErrorCode returns.
    EXPECT_EQ(reader.GetErrorCode(), static_cast<int>(0x80000003u));
}

TEST(IdfRecords, SplitterKeepsEmptyLeadingTokensAndDoubledQuotes)
{
    CStringParser parser;
    // The leading blank yields an empty first token while the trailing one adds nothing, hence 3
    // tokens and not 2 or 4. The parser is reused below, so each Split must also replace the
    // earlier tokens.
    EXPECT_EQ(parser.Split(" a b ", CStringParser::IdfDelimiters()), 3);
    EXPECT_EQ(Tokens(parser), (std::vector<std::string>{"", "a", "b"}));
    // A doubled quote inside a quoted stretch is one quote and ends the
    // stretch; the next quote opens another.
    EXPECT_EQ(parser.Split("\"say \"\"hi\" there", CStringParser::IdfDelimiters()), 1);
    // The doubled quote closes the first stretch, hi stands outside it, and the quote after hi
    // opens a stretch that takes in the blank before there. With no blank left outside a stretch,
    // the whole text is one token.
    EXPECT_EQ(Tokens(parser), (std::vector<std::string>{"say \"hi there"}));
    EXPECT_EQ(parser.Split(static_cast<const char*>(nullptr), CStringParser::IdfDelimiters()), 0);
}

TEST(IdfRecords, FieldPatternsCheckTheirCountAndNumbers)
{
    CIdfMemorySource source;
    RecordReader reader("", &source);
    CStringParser parser;
    // Starting at -1 lets a label or angle that was read as 0 be told from one that was not
    // written.
    int label = -1;
    double x = -1;
    double y = -1;
    double angle = -1;
    parser.Split("0 10.0 20.0 0.0", CStringParser::IdfDelimiters());
    ASSERT_TRUE(reader.ParsePoint(parser, label, x, y, angle));
    EXPECT_EQ(label, 0);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_DOUBLE_EQ(angle, 0.0);

    parser.Split("0 10.0 20.0", CStringParser::IdfDelimiters());
    // The record has three fields instead of four. Since 99 does not occur in it, finding 99
    // afterwards shows that a failed parse leaves x alone.
    x = 99;
    EXPECT_FALSE(reader.ParsePoint(parser, label, x, y, angle));
    EXPECT_EQ(reader.GetErrorCode(), static_cast<int>(0x80000006u));
    EXPECT_DOUBLE_EQ(x, 99);

    // A number field is read by its leading numeric part; none gives 0; a
    // number that is not finite fails the record.
    parser.Split("+3 12abc xyz -1e2", CStringParser::IdfDelimiters());
    // The fields give 3 from +3, 12 from 12abc, 0 from xyz and -100 from -1e2.
    ASSERT_TRUE(reader.ParsePoint(parser, label, x, y, angle));
    EXPECT_EQ(label, 3);
    EXPECT_DOUBLE_EQ(x, 12);
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_DOUBLE_EQ(angle, -100);
    // 1e999 overflows a double to infinity, and 99999999999 does not fit the 32-bit int label.
    for (const char* bad : {"0 inf 1 0", "0 1 nan 0", "0 1 1 1e999", "99999999999 1 1 0"})
    {
        parser.Split(bad, CStringParser::IdfDelimiters());
        EXPECT_FALSE(reader.ParsePoint(parser, label, x, y, angle)) << bad;
    }

    // The old text makes a stale output visible: a four-field record must clear t5, not leave it
    // as it was.
    CString t4 = "kept";
    CString t5 = "kept";
    double n1 = 0;
    double n2 = 0;
    double n3 = 0;
    parser.Split("1.0 95 5 PTH", CStringParser::IdfDelimiters());
    ASSERT_TRUE(reader.ParseNNNT(parser, n1, n2, n3, t4, t5));
    EXPECT_EQ(t4.str(), "PTH");
    EXPECT_TRUE(t5.IsEmpty());
    parser.Split("1.0 95 5 PTH BOARD", CStringParser::IdfDelimiters());
    ASSERT_TRUE(reader.ParseNNNT(parser, n1, n2, n3, t4, t5));
    EXPECT_EQ(t5.str(), "BOARD");
}

TEST(IdfRecords, KeywordTablesDependOnTheVersion)
{
    CIDF20Reader v2("", "");
    CIDF30Reader v3("", "");
    // A result of 0 means that the keyword is not in that version's table. Case does not matter,
    // as thou, all and Bottom show.
    EXPECT_EQ(v2.ParseUnits("TNM"), 2);
    EXPECT_EQ(v3.ParseUnits("TNM"), 0);
    EXPECT_EQ(v2.ParseUnits("thou"), 3);
    EXPECT_EQ(v3.ParseUnits("MM"), 1);
    EXPECT_EQ(v2.ParseLayers("INNER"), 0);
    EXPECT_EQ(v3.ParseLayers("INNER"), 4);
    EXPECT_EQ(v2.ParseLayers("all"), 5);
    EXPECT_EQ(v2.ParsePlacementStatus("MCAD"), 0);
    EXPECT_EQ(v3.ParsePlacementStatus("MCAD"), 1);
    EXPECT_EQ(v3.ParsePlacementStatus("ECAD"), 1);
    EXPECT_EQ(v2.ParsePlacementStatus("UNPLACED"), 2);
    EXPECT_EQ(v2.ParsePlacementStatus("fixed"), 1);
    EXPECT_EQ(v3.ParseSide("Bottom"), 2);
    EXPECT_EQ(v3.ParseSide("BOTH"), 3);
    EXPECT_EQ(v3.ParseSide("SIDE"), 0);
}

TEST(IdfRecords, LengthsConvertByTheirUnitKeyword)
{
    CIdfMemorySource source;
    RecordReader reader("", &source);
    EXPECT_NEAR(reader.ToMillimeters(100, "thou").GetMillimeters(), 2.54, 1e-12);
    EXPECT_DOUBLE_EQ(reader.ToMillimeters(5, "MM").GetMillimeters(), 5);
    EXPECT_DOUBLE_EQ(reader.ToMillimeters(5, "TNM").GetMillimeters(), 50);
    // An unknown unit gives a plain 0 here, which looks like a real zero length. ConvertLength
    // below reports the same case as a failure instead.
    EXPECT_DOUBLE_EQ(reader.ToMillimeters(5, "INCH").GetMillimeters(), 0);
    EXPECT_DOUBLE_EQ(reader.ToMillimeters(5, nullptr).GetMillimeters(), 0);
    reader.SetUnits("THOU");
    EXPECT_NEAR(reader.ToMillimeters(40, nullptr).GetMillimeters(), 1.016, 1e-12);

    // A record's length in an unknown unit, or beyond a kilometre, fails.
    double mm = 0;
    // THOU is still set from above, so this is 1000 thou, or 25.4 mm.
    EXPECT_TRUE(reader.ConvertLength(1000, nullptr, mm));
    EXPECT_FALSE(reader.ConvertLength(5, "INCH", mm));
    EXPECT_EQ(reader.GetErrorCode(), static_cast<int>(0x80000006u));
    EXPECT_FALSE(reader.ConvertLength(5e10, "MM", mm));
    // Minus 1e6 mm is exactly a kilometre and still passes; a negative length is no error either.
    EXPECT_TRUE(reader.ConvertLength(-1e6, "MM", mm));
}

}  // namespace idf_records_test
