#pragma once
// CIDFReader: reads an IDF board file and its library file into a board
// model (CPcb). A file is a sequence of sections, each opened by a keyword
// line (".BOARD_OUTLINE", optionally followed by an owner) and closed by its
// end keyword alone on a line; records are blank-separated fields with
// double-quoted texts, '#' starts a comment line. This class holds the
// record layer (records, field patterns, keyword parsers, lengths) and the
// sections both IDF versions share; the version readers (idf_version_readers.h)
// read the others.
//
// Error codes (facility 0; GetErrorCode gives 0x80000000 plus the code):
//   3 the data ended, 6 a record with the wrong fields (also an unknown unit
//   keyword, a number that is not finite, a length beyond 1 000 000 mm),
//   7 the data ended after a complete header (the normal end of a file),
//   8 the library file could not be read.
// Blank lines are passed over like comment lines.

#include "kalvix/foundation/error_code.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/idf/idf_text_source.h"
#include "kalvix/prediction/idf/string_parser.h"

#include <functional>
#include <memory>

class CIDFReader : public CObject
{
    DECLARE_DYNAMIC(CIDFReader)
public:
    // Record results.
    enum
    {
        kRecord = 0,
        kComment = 1,
        kEndOfData = 2,
    };
    // Section types.
    enum
    {
        kNoSection = 0,
        kHeader = 1,
        kBoardOutlineSection,
        kOtherOutline,
        kRouteOutlineSection,
        kPlaceOutlineSection,
        kRouteKeepoutSection,
        kViaKeepoutSection,
        kPlaceKeepoutSection,
        kPlaceRegionSection,
        kDrilledHolesSection,
        kPlacementSection,
        kElectrical,
        kMechanical,
        kNotes,
    };
    // Lengths beyond this size (mm) fail their record.
    static constexpr double kMaxLength = 1000000.0;

    // The source defaults to files; it must outlive the reader.
    CIDFReader(const CString& boardPath, const CString& libraryPath, const CIdfTextSource* source = nullptr);
    ~CIDFReader() override;

    void SetKeepSmallHoles(int value) { m_keepSmallHoles = value; }
    void SetSkipSections(int value) { m_skipSections = value; }
    void SetKeyByNameOnly(int value) { m_keyByNameOnly = value; }

    virtual BOOL Read();
    virtual int GetErrorCode() const { return m_errorCode.GetCode(); }
    virtual BOOL ReadBoardFile(const CString& path);
    virtual BOOL ReadLibraryFile(const CString& path);
    CPcb* GetPcb() const { return m_board.get(); }
    double GetVersion() const { return m_version; }

    // Record layer.
    virtual int ReadRecord(CStringParser& parser);
    virtual BOOL ParseTTN(const CStringParser& p, CString& t1, CString& t2, double& n3);
    virtual BOOL ParseTN(const CStringParser& p, CString& t1, double& n2);
    virtual BOOL ParseTNN(const CStringParser& p, CString& t1, double& n2, double& n3);
    virtual BOOL ParseTTTN(const CStringParser& p, CString& t1, CString& t2, CString& t3, double& n4);
    virtual BOOL ParseNNNNTT(const CStringParser& p, double& n1, double& n2, double& n3, double& n4, CString& t5,
                             CString& t6);
    virtual BOOL ParseTT(const CStringParser& p, CString& t1, CString& t2);
    virtual BOOL ParseTNTTI(const CStringParser& p, CString& t1, double& n2, CString& t3, CString& t4, int& i5);
    virtual BOOL ParseTTT(const CStringParser& p, CString& t1, CString& t2, CString& t3);
    virtual BOOL ParseNNNTTTT(const CStringParser& p, double& n1, double& n2, double& n3, CString& t4, CString& t5,
                              CString& t6, CString& t7);
    virtual BOOL ParseNNNT(const CStringParser& p, double& n1, double& n2, double& n3, CString& t4, CString& t5);
    virtual BOOL ParseN(const CStringParser& p, double& n1);
    virtual BOOL ParsePoint(const CStringParser& p, int& label, double& x, double& y, double& angle);

    virtual int ParseLayers(const char* text) const;
    virtual int ParseSide(const char* text) const;
    virtual int ParseUnits(const char* text) const;
    virtual int ParsePlacementStatus(const char* text) const;
    // A null keyword means the board header's.
    CMillimeters ToMillimeters(double number, const char* units) const;
    // ToMillimeters for a record: FALSE, code 6, for a unit keyword other
    // than MM, THOU and TNM or a length beyond kMaxLength.
    BOOL ConvertLength(double number, const char* units, double& mm);

    // Sections.
    virtual BOOL ReadSectionKeyword(int& type, CString& owner);
    virtual BOOL ReadSection(int type, const CString& owner);
    BOOL SkipToKeyword(const char* keyword);
    virtual BOOL ReadBoardHeader();
    virtual BOOL ReadLibraryHeader();
    virtual BOOL ReadBoardOutline(const CString& owner);
    virtual BOOL SkipOtherOutline();
    virtual BOOL ReadRouteOutline(const CString& owner);
    virtual BOOL ReadPlaceOutline(const CString& owner);
    virtual BOOL ReadRouteKeepout(const CString& owner);
    virtual BOOL ReadViaKeepout(const CString& owner);
    virtual BOOL ReadPlaceKeepout(const CString& owner);
    virtual BOOL ReadPlaceRegion(const CString& owner);
    virtual BOOL ReadDrilledHoles();
    virtual BOOL ReadPlacement();
    virtual BOOL ReadComponent(BOOL electrical);
    virtual BOOL SkipNotes();
    virtual BOOL IsHoleKept(double diameter, double boardExtent) const;

    BOOL DetectFileType(const CString& path, int& kind);
    BOOL DetectVersion(const CString& path, double& version);
    // Opens the file at path apart from the one being read and leaves its
    // header record (the second record) in parser; false when it has none.
    BOOL ReadHeaderRecord(const CString& path, CStringParser& parser);
    double GetMinBoardExtent() const;

    // The section type of a keyword (compared with regard to case), and the
    // end keyword of a type.
    static int SectionTypeOf(const char* keyword);
    static const char* EndKeywordOf(int type);

protected:
    // How the points of a section are added.
    enum PointMode
    {
        kLabelledCutouts,  // label 0 main, others their own cutout list
        kOneCutoutList,    // label 0 main, others cutout list 0
    };
    // Reads point records into the entity until the end keyword alone
    // (TRUE) or the data ends or a record is neither (FALSE). A record that
    // is not a point goes to other when given; it returns FALSE to end the
    // section. units null: the board header's.
    BOOL ReadPoints(CEntity& entity, const char* endKeyword, const char* units, PointMode mode,
                    const std::function<BOOL(const CStringParser&)>& other = nullptr);
    // Whether the record is the keyword alone.
    static BOOL IsKeyword(const CStringParser& p, const char* keyword);
    // A number field: its leading numeric part, 0 without one; FALSE for
    // one that is not finite.
    static BOOL FieldNumber(const std::string& field, double& value);
    static BOOL FieldInteger(const std::string& field, int& value);
    void SetError(LONG code) { m_errorCode.SetCode(code); }
    BOOL WithPartNumber() const { return m_keyByNameOnly == 0; }

    CString m_boardPath;
    CString m_libraryPath;
    const CIdfTextSource* m_source;
    std::unique_ptr<CIdfTextLines> m_file;
    CErrorCode m_errorCode;
    std::unique_ptr<CPcb> m_board;
    CString m_unitsText;
    int m_readingBoard = 0;
    int m_readingLibrary = 0;
    int m_headerRead = 0;
    double m_version = 2.0;
    int m_keepSmallHoles = 0;
    int m_skipSections = 0;
    int m_keyByNameOnly = 0;

private:
    BOOL ReadOneFile(const CString& path, bool board);
    BOOL ParseFields(const CStringParser& p, const char* pattern, int fieldCount, std::vector<double>& numbers,
                     std::vector<CString>& texts, int& integer);
    BOOL ReadRouteEntity(CEntity& entity, BOOL layerRecord, const char* endKeyword);
};
