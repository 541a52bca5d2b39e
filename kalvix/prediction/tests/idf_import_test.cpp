// IDF import: finding the files, the sections both versions share, the
// version readers, and the fixture pairs of both versions.
#include "kalvix/prediction/idf/idf_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace idf_import_test {

// The macro must expand to a string literal. The trailing slash lets tests append names such as
// "no_library/lonely.brd" directly.
const std::string kData = std::string(KALVIX_TEST_DATA_DIR) + "/idf/";

// The last line gets its CRLF too, so texts built here can be joined with + and each section
// keyword still starts a line of its own.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The version written here does not choose the reader; MemoryImport's own version argument does. A
// 2.0 test therefore passes both, BoardHeader("2.0") and 2.0. The units are the second field of
// the third line, and tests replace them to provoke a failure.
std::string BoardHeader(const char* version = "3.0", const char* units = "MM")
{
    return Lines({".HEADER", std::string("BOARD_FILE ") + version + " \"Test CAD\" 2026/12/01.10:00:00 1",
                  std::string("test ") + units, ".END_HEADER"});
}

// Unlike the board header there is no units line: each library record names its own units, as in
// "SOT23 BC847 MM 1".
std::string LibraryHeader(const char* version = "3.0")
{
    return Lines({".HEADER", std::string("LIBRARY_FILE ") + version + " \"Test CAD\" 2026/12/01.10:00:00 1",
                  ".END_HEADER"});
}

// A 100 x 80 mm board outline.
std::string Outline()
{
    // The first line after the keyword is the thickness. Points follow as label, x, y and angle,
    // and the fifth repeats the first to close the loop. Label 0 is the board edge; other tests
    // add label 1 for a cut-out.
    return Lines({".BOARD_OUTLINE MCAD", "1.6", "0 0 0 0", "0 100 0 0", "0 100 80 0", "0 0 80 0", "0 0 0 0",
                  ".END_BOARD_OUTLINE"});
}

// Reads a board and a library text with the reader of the version.
struct MemoryImport
{
    // Reading happens inside the constructor, so every option has to arrive as an argument and a
    // test only looks at the result. The trailing options are positional: to set keyByNameOnly a
    // caller must also spell out the version and the two options before it, as in (good, library,
    // 3.0, 0, 0, 1).
    MemoryImport(const std::string& board, const std::string& library, double version = 3.0, int keepSmallHoles = 0,
                 int skipSections = 0, int keyByNameOnly = 0)
    {
        // The names given here are the ones the reader is constructed with; they stand in for
        // paths, and both texts must be in the source before Read runs.
        source.Add("board", board);
        source.Add("library", library);
        // The exact comparison works because callers pass the literal 2.0. Any other value, 2.5
        // included, selects the 3.0 reader.
        if (version == 2.0)
            reader = std::make_unique<CIDF20Reader>("board", "library", &source);
        else
            reader = std::make_unique<CIDF30Reader>("board", "library", &source);
        reader->SetKeepSmallHoles(keepSmallHoles);
        reader->SetSkipSections(skipSections);
        reader->SetKeyByNameOnly(keyByNameOnly);
        ok = reader->Read();
    }
    // Dereferences without a check, so it relies on the reader having a board. Tests also use it
    // after a failed read, to see which entities were stored before the failure.
    CPcb& Pcb() { return *reader->GetPcb(); }
    // Declared before the reader, which is given its address: members are destroyed in reverse
    // order, so the source outlives the reader.
    CIdfMemorySource source;
    std::unique_ptr<CIDFReader> reader;
    BOOL ok = FALSE;
};

// A folder of its own holding copies of files.
struct Folder
{
    // The process id keeps test processes running at the same time apart, and the name separates
    // folders within one process, for example kalvix_idf_case_1234. Clearing the path first
    // removes leftovers from an earlier run that had the same id.
    explicit Folder(const char* name)
    {
        path = std::filesystem::temp_directory_path() / ("kalvix_idf_" + std::string(name) + "_" +
                                                          std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps the CRLF line ends as given. The stream is a temporary, so it is
        // flushed and closed at the end of this statement, before the caller gets the path to
        // import.
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
    std::filesystem::path path;
};

// The null library path makes each import find its own library beside the board file, so this
// covers the sibling search as well as both readers.
TEST(IdfImport, FixturePairsOfBothVersionsImport)
{
    struct Case
    {
        const char* board;
        int outlinePoints;
        int holes;
        int placements;
        int definitions;
    };
    // Columns are outline points, holes, placements and definitions. The first board has five
    // placements but four definitions because Q1 and Q2 share the key SOT23.BC847.
    const Case cases[] = {{"sample_board.emn", 6, 2, 5, 4}, {"old_board.brd", 5, 2, 3, 2}};
    for (const Case& c : cases)
    {
        CIDFFile file;
        // ASSERT rather than EXPECT, because the board is dereferenced right after and a failed
        // import must end the test here.
        ASSERT_TRUE(file.Import((kData + c.board).c_str(), nullptr, 0, 0, 0)) << c.board << " " << file.GetError();
        const CPcb& pcb = *file.GetPcb();
        ASSERT_NE(pcb.GetBoardOutline(), nullptr);
        EXPECT_EQ(pcb.GetBoardOutline()->GetPointCount(), c.outlinePoints) << c.board;
        EXPECT_EQ(pcb.GetDrilledHoleCount(), c.holes) << c.board;
        EXPECT_EQ(pcb.GetComponentPlacementCount(), c.placements) << c.board;
        EXPECT_EQ(pcb.GetComponentDefinitionCount(), c.definitions) << c.board;
        EXPECT_EQ(pcb.GetRouteOutlineCount(), 1);
        EXPECT_EQ(pcb.GetRouteKeepoutCount(), 1);
        EXPECT_EQ(pcb.GetViaKeepoutCount(), 1);
        EXPECT_EQ(pcb.GetPlaceKeepoutCount(), 1);
        EXPECT_EQ(pcb.GetPlaceOutlineCount(), 1);
        EXPECT_EQ(pcb.GetPlaceRegionCount(), 1);
        EXPECT_EQ(pcb.HasComponentData(), 1);
        // Counts alone would not show a key mismatch. Each placement must also resolve to a
        // definition, which needs both files to build their library keys the same way.
        for (int i = 0; i < pcb.GetComponentPlacementCount(); ++i)
            EXPECT_NE(pcb.GetComponentDefinition(pcb.GetComponentPlacement(i)), nullptr) << c.board << " " << i;
    }
}

TEST(IdfImport, TheVersion3FixtureReadsEverySection)
{
    CIDFFile file;
    // Both paths are given, so this test does not depend on the sibling search.
    ASSERT_TRUE(file.Import((kData + "sample_board.emn").c_str(), (kData + "sample_board.emp").c_str(), 0, 0, 0));
    CPcb& pcb = *file.GetPcb();
    const CBoardOutline& outline = *pcb.GetBoardOutline();
    CMillimeters thickness;
    ASSERT_TRUE(outline.GetThickness(thickness));
    // The board file is in thou and stored lengths are in millimetres: 62 thou is 1.5748 mm.
    EXPECT_NEAR(thickness.GetMillimeters(), 62 * 0.0254, 1e-9);
    EXPECT_EQ(outline.GetCutoutCount(), 2);
    EXPECT_EQ(outline.GetCutoutPointCount(0), 2);
    EXPECT_EQ(outline.GetCutoutPointCount(1), 5);
    int units = 0;
    EXPECT_TRUE(outline.GetUnits(units));
    EXPECT_EQ(units, 3);
    CString owner;
    EXPECT_TRUE(outline.GetOwner(owner));
    EXPECT_EQ(owner.str(), "MCAD");

    int layers = 0;
    pcb.GetRouteOutline(0)->GetLayers(layers);
    EXPECT_EQ(layers, 5);
    // The keep-out's cut-out stays with it through storing (list 0, counted).
    const CPlaceKeepout& keepout = *pcb.GetPlaceKeepout(0);
    // 40 thou, converted like the thickness.
    EXPECT_NEAR(keepout.GetHeightMm(), 1.016, 1e-9);
    EXPECT_EQ(keepout.GetSideValue(), 3);
    EXPECT_EQ(keepout.GetCutoutPointCount(0), 4);
    EXPECT_EQ(keepout.GetCutoutCount(), 1);
    CString name;
    pcb.GetPlaceRegion(0)->GetName(name);
    EXPECT_EQ(name.str(), "power_group");

    // The 20 thou via is small against the 76.2 mm board and dropped.
    const CDrilledHole& hole = *pcb.GetDrilledHole(0);
    double x = 0;
    double y = 0;
    double diameter = 0;
    // The third value of GetPoint depends on the entity: the diameter for a hole, the rotation for
    // a placement. Here 126 thou gives 3.2004 mm. As the dropped via takes no index, hole 0 is the
    // mounting hole.
    ASSERT_TRUE(hole.GetPoint(0, x, y, diameter));
    EXPECT_NEAR(diameter, 3.2004, 1e-9);
    CString text;
    hole.GetPlating(text);
    EXPECT_EQ(text.str(), "PTH");
    hole.GetHoleType(text);
    EXPECT_EQ(text.str(), "MTG");

    struct Placement
    {
        const char* refDes;
        const char* key;
        int side;
        int status;
        double rotation;
    };
    // Rows follow the order of the placements in the board, since the loop below compares by
    // index.
    const Placement placements[] = {{"U1", "SOIC8.LM358", 1, 1, 0},
                                    {"Q1", "SOT23.BC847", 2, 1, 90},
                                    {"C1", "CAP0805.-10uF-16V-", 1, 1, 270},
                                    {"Q2", "SOT23.BC847", 1, 2, 0},
                                    {"HS1", "HEATSINK.NOPART", 1, 1, 0}};
    for (int i = 0; i < 5; ++i)
    {
        const CComponentPlacement& p = *pcb.GetComponentPlacement(i);
        CString refDes;
        CString key;
        p.GetRefDes(refDes);
        p.GetLibraryKey(key);
        EXPECT_EQ(refDes.str(), placements[i].refDes);
        EXPECT_EQ(key.str(), placements[i].key);
        EXPECT_EQ(p.GetSideValue(), placements[i].side);
        EXPECT_EQ(p.GetPlacementStatusValue(), placements[i].status);
        // Starts at a value that no row expects, so a rotation left unwritten would fail the
        // comparison, even for the rows that expect 0.
        double angle = -1;
        ASSERT_TRUE(p.GetPoint(0, x, y, angle));
        EXPECT_DOUBLE_EQ(angle, placements[i].rotation);
    }
    // 1000 thou on the board.
    EXPECT_NEAR(pcb.GetComponentPlacement(0)->GetMinX(), 25.4, 1e-9);

    // Library in millimetres under a board in thou: its own units.
    const CComponentDefinition& soic = *pcb.FindComponentDefinition("SOIC8.LM358");
    // If the board's thou were applied to the library, 1.75 would come out as 0.04445 mm.
    EXPECT_DOUBLE_EQ(soic.GetHeightMm(), 1.75);
    EXPECT_DOUBLE_EQ(soic.GetExtentX(), 5.0);
    int kind = 0;
    soic.GetKind(kind);
    EXPECT_EQ(kind, 1);
    double value = 0;
    ASSERT_TRUE(soic.GetCapacitance(value));
    EXPECT_DOUBLE_EQ(value, 1e-6);
    CString other;
    ASSERT_TRUE(soic.GetOtherProperty(other));
    EXPECT_EQ(other.str(), "5V");
    EXPECT_FALSE(soic.GetTolerance(value));
    const CComponentDefinition& heatsink = *pcb.FindComponentDefinition("HEATSINK.NOPART");
    heatsink.GetKind(kind);
    EXPECT_EQ(kind, 2);
    EXPECT_DOUBLE_EQ(heatsink.GetHeightMm(), 12.0);
}

TEST(IdfImport, SiblingFilesAreFoundOrTheImportSaysWhatIsMissing)
{
    struct Case
    {
        const char* board;
        BOOL ok;
        int error;
    };
    // An error of 0 does not mean success: both bad_version rows fail with code 0, so a caller has
    // to test the result of Import and use the code only for detail. The cast is needed because
    // 0x80000008 does not fit a positive int; it compares as -2147483640.
    const Case cases[] = {
        {"old_board.brd", TRUE, 0},
        {"no_library/lonely.brd", FALSE, 9},
        {"only_library/pair.brd", FALSE, 3},
        {"bad_library/board.brd", FALSE, static_cast<int>(0x80000008u)},
        {"bad_version/four_fields.brd", FALSE, 0},
        {"bad_version/version_2_5.brd", FALSE, 0},
    };
    for (const Case& c : cases)
    {
        CIDFFile file;
        EXPECT_EQ(file.Import((kData + c.board).c_str(), nullptr, 0, 0, 0), c.ok) << c.board;
        EXPECT_EQ(file.GetError(), c.error) << c.board;
    }
    // An object that has imported nothing has no board and no error, so GetPcb needs a null check
    // before use.
    CIDFFile none;
    EXPECT_EQ(none.GetPcb(), nullptr);
    EXPECT_EQ(none.GetError(), 0);
}

TEST(IdfImport, SiblingNamesMatchWithoutRegardToCaseAndCommentsBeforeTheHeader)
{
    Folder folder("case");
    std::ifstream board(kData + "old_board.brd", std::ios::binary);
    std::ifstream library(kData + "old_board.LIB", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string boardText((std::istreambuf_iterator<char>(board)), std::istreambuf_iterator<char>());
    const std::string libraryText((std::istreambuf_iterator<char>(library)), std::istreambuf_iterator<char>());
    // The pair differs in the case of both stem and extension, Board.EMN against BOARD.emp. The
    // same texts import as .brd and .LIB in other tests, so the extension does not tie a file to
    // one content.
    const std::string path = folder.Write("Board.EMN", "# exported\r\n\r\n" + boardText);
    folder.Write("BOARD.emp", "# library\r\n" + libraryText);
    CIDFFile file;
    EXPECT_TRUE(file.Import(path.c_str(), nullptr, 0, 0, 0)) << file.GetError();
}

TEST(IdfImport, BoardFilesFailOnBrokenHeadersAndOutlines)
{
    // The library is valid in every case, so a failure can only come from the board text.
    const std::string library = LibraryHeader();
    struct Case
    {
        const char* what;
        std::string board;
        BOOL ok;
    };
    // In the missing-end case a complete outline follows the open one and still does not rescue
    // the file. The kilometre case uses 1e7 mm, which is 10 km. Keywords that open a section must
    // be in capitals, although the end keyword may be in small letters, as the outline rules test
    // shows.
    const Case cases[] = {
        {"complete", BoardHeader() + Outline(), TRUE},
        {"blank line between sections", BoardHeader() + "\r\n" + Outline() + "\r\n\r\n", TRUE},
        {"comment between sections", BoardHeader() + "# note\r\n" + Outline(), TRUE},
        {"unknown units", BoardHeader("3.0", "INCH") + Outline(), FALSE},
        {"no units", Lines({".HEADER", "BOARD_FILE 3.0 x y 1", "test", ".END_HEADER"}) + Outline(), FALSE},
        {"wrong file type", Lines({".HEADER", "LIBRARY_FILE 3.0 x y 1", "test MM", ".END_HEADER"}) + Outline(), FALSE},
        {"no outline", BoardHeader(), FALSE},
        {"outline without points", BoardHeader() + Lines({".BOARD_OUTLINE", "1.6", ".END_BOARD_OUTLINE"}), FALSE},
        {"small-letter keyword ends the file",
         BoardHeader() + Outline() + Lines({".board_outline", "0 0 0 0", ".END_BOARD_OUTLINE"}), FALSE},
        {"missing end keyword", BoardHeader() + Lines({".BOARD_OUTLINE", "1.6", "0 0 0 0", "0 10 0 0", "0 0 0 0"}) +
                                    Outline(), FALSE},
        {"length beyond a kilometre",
         BoardHeader() + Lines({".BOARD_OUTLINE", "1.6", "0 0 0 0", "0 1e7 0 0", "0 0 0 0", ".END_BOARD_OUTLINE"}),
         FALSE},
    };
    for (const Case& c : cases)
    {
        MemoryImport import(c.board, library);
        EXPECT_EQ(import.ok, c.ok) << c.what;
        // A failed board file leaves no code behind.
        EXPECT_EQ(import.reader->GetErrorCode(), 0) << c.what;
    }
}

TEST(IdfImport, BoardOutlineRules)
{
    const std::string library = LibraryHeader();
    // Small-letter end keyword ends the section; a second outline is ignored.
    {
        // This outline goes straight to its points, so the thickness line is optional and
        // GetThickness then reports FALSE. The ignored second outline is 100 mm wide, so an extent
        // of 50 proves that the first one was kept.
        MemoryImport import(BoardHeader() + Lines({".BOARD_OUTLINE", "0 0 0 0", "0 50 0 0", "0 50 50 0", "0 0 0 0",
                                                   ".end_board_outline"}) +
                                Outline(),
                            library);
        ASSERT_TRUE(import.ok);
        EXPECT_EQ(import.Pcb().GetBoardOutlineCount(), 1);
        EXPECT_DOUBLE_EQ(import.Pcb().GetBoardOutline()->GetExtentX(), 50);
        CMillimeters thickness;
        EXPECT_FALSE(import.Pcb().GetBoardOutline()->GetThickness(thickness));
    }
    // A point within 0.005 mm of a kept point is dropped after angle 0 and
    // kept after 90; label-1 points make a counted cut-out.
    {
        MemoryImport import(BoardHeader() + Lines({".BOARD_OUTLINE", "1.6", "0 0 0 0", "0 0.004 0.004 0", "0 100 0 0",
                                                   "0 100 80 90", "0 100.004 80.004 0", "0 0 0 0", "1 10 10 0",
                                                   "1 20 10 0", "1 10 10 0", ".END_BOARD_OUTLINE"}),
                            library);
        ASSERT_TRUE(import.ok);
        const CBoardOutline& outline = *import.Pcb().GetBoardOutline();
        // Six label-0 points go in and one is dropped. The point (0.004, 0.004) lies about 0.0057
        // mm from the first, so the 0.005 limit applies to each axis, not to the straight
        // distance. The closing (0, 0) stays: it equals the first point but not the one kept just
        // before it.
        EXPECT_EQ(outline.GetPointCount(), 5);
        EXPECT_EQ(outline.GetCutoutCount(), 1);
        // The closing point that repeats the first counts here too.
        EXPECT_EQ(outline.GetCutoutPointCount(0), 3);
    }
    // A routing outline of 2.0 starts with its points, of 3.0 with layers;
    // skipped sections make no entity.
    {
        // The last argument sets skipSections to 1, which leaves out the placement region but
        // still reads the routing outline.
        MemoryImport v2(BoardHeader("2.0") + Outline() +
                            Lines({".ROUTE_OUTLINE", "0 1 1 0", "0 2 2 0", ".END_ROUTE_OUTLINE", ".PLACE_REGION",
                                   "r TOP", "0 1 1 0", ".END_PLACE_REGION"}),
                        LibraryHeader("2.0"), 2.0, 0, 1);
        ASSERT_TRUE(v2.ok);
        EXPECT_EQ(v2.Pcb().GetRouteOutline(0)->GetPointCount(), 2);
        EXPECT_EQ(v2.Pcb().GetPlaceRegionCount(), 0);
    }
}

TEST(IdfImport, DrilledHolesSmallAgainstTheBoardAreDropped)
{
    const std::string library = LibraryHeader();
    // On the 100 x 80 mm board the 0.5 mm hole is small enough to drop, while 1.0 and 3.2 mm stay.
    const std::string holes =
        Lines({".DRILLED_HOLES", "0.5 10 10 PTH BOARD VIA ECAD", "1.0 20 10 PTH BOARD VIA ECAD",
               "3.2 30 10 NPTH BOARD MTG MCAD", ".END_DRILLED_HOLES"});
    MemoryImport dropped(BoardHeader() + Outline() + holes, library);
    ASSERT_TRUE(dropped.ok);
    EXPECT_EQ(dropped.Pcb().GetDrilledHoleCount(), 2);
    MemoryImport kept(BoardHeader() + Outline() + holes, library, 3.0, 1);
    EXPECT_EQ(kept.Pcb().GetDrilledHoleCount(), 3);
    // With the holes ahead of the outline there is no board size yet to compare with, so all three
    // stay. The order of sections in a file can therefore change the hole count.
    MemoryImport before(BoardHeader() + holes + Outline(), library);
    EXPECT_EQ(before.Pcb().GetDrilledHoleCount(), 3);
    CString owner;
    // Index 1 is the 3.2 mm hole only because the 0.5 mm one is gone; otherwise it would be the
    // 1.0 mm hole, whose owner is ECAD.
    dropped.Pcb().GetDrilledHole(1)->GetOwner(owner);
    EXPECT_EQ(owner.str(), "MCAD");
}

TEST(IdfImport, PlacementsAndDefinitions)
{
    // A placement takes two lines: package, part and reference designator, then the location. The
    // first location has the six fields 3.0 needs, the second lacks the last one.
    const std::string board = BoardHeader() + Outline() +
                              Lines({".PLACEMENT", "SOT23 BC847 Q42", "10 10 0 45 TOP MCAD", "SOT23 BC847 Q43",
                                     "20 10 0 0 BOTTOM", ".END_PLACEMENT"});
    // Four records with three distinct keys: a repeated key, a height above the range, one below
    // it and one exactly on the upper limit.
    const std::string library = LibraryHeader() +
                                Lines({".ELECTRICAL", "SOT23 BC847 MM 1200", "0 0 0 0", ".END_ELECTRICAL",
                                       ".ELECTRICAL", "SOT23 BC847 MM 1", "0 0 0 0", ".END_ELECTRICAL",
                                       ".ELECTRICAL", "R0603 X MM -1", "0 0 0 0", ".END_ELECTRICAL",
                                       ".MECHANICAL", "BIG Y MM 1000", "0 0 0 0", ".END_MECHANICAL"});
    {
        MemoryImport import(board, library);
        // The five-field 3.0 location ends the section: the first placement
        // stays, the pending one is not added, and the file fails.
        EXPECT_FALSE(import.ok);
        EXPECT_EQ(import.Pcb().GetComponentPlacementCount(), 1);
    }
    const std::string good = BoardHeader() + Outline() +
                             Lines({".PLACEMENT", "SOT23 BC847 Q42", "10 10 0 45 TOP MCAD", ".END_PLACEMENT"});
    MemoryImport withPart(good, library);
    ASSERT_TRUE(withPart.ok);
    CString key;
    withPart.Pcb().GetComponentPlacement(0)->GetLibraryKey(key);
    EXPECT_EQ(key.str(), "SOT23.BC847");
    // The first definition of a key wins; heights outside 0..1000 mm are 0.
    EXPECT_EQ(withPart.Pcb().GetComponentDefinitionCount(), 3);
    // A result of 0 checks two rules at once: the 1200 of the first record is out of range, and
    // the valid height 1 of the second record does not replace it.
    EXPECT_DOUBLE_EQ(withPart.Pcb().FindComponentDefinition("SOT23.BC847")->GetHeightMm(), 0);
    EXPECT_DOUBLE_EQ(withPart.Pcb().FindComponentDefinition("R0603.X")->GetHeightMm(), 0);
    // The upper limit itself is still accepted.
    EXPECT_DOUBLE_EQ(withPart.Pcb().FindComponentDefinition("BIG.Y")->GetHeightMm(), 1000);
    // With keyByNameOnly the part number is left out of the key on both sides, so the placement
    // and the definition still meet. Parts that share a package then share one key.
    MemoryImport byName(good, library, 3.0, 0, 0, 1);
    byName.Pcb().GetComponentPlacement(0)->GetLibraryKey(key);
    EXPECT_EQ(key.str(), "SOT23");
    EXPECT_NE(byName.Pcb().FindComponentDefinition("SOT23"), nullptr);
}

// The board is valid here, so the library alone makes Read fail. Unlike a broken board text, it
// leaves an error code, the same one the bad_library fixture gives.
TEST(IdfImport, LibraryRecordsFailOnUnknownUnits)
{
    MemoryImport import(BoardHeader() + Outline(),
                        LibraryHeader() + Lines({".ELECTRICAL", "SOT23 BC847 INCH 1", "0 0 0 0", ".END_ELECTRICAL"}));
    EXPECT_FALSE(import.ok);
    EXPECT_EQ(import.reader->GetErrorCode(), static_cast<int>(0x80000008u));
}

TEST(IdfImport, Version2TnmAndPlacementStatus)
{
    // A 2.0 location has five fields, x, y, rotation, side and status, a count that makes the 3.0
    // reader fail.
    MemoryImport import(BoardHeader("2.0", "TNM") +
                            Lines({".BOARD_OUTLINE", "0.16", "0 0 0 0", "0 10 0 0", "0 10 8 0", "0 0 0 0",
                                   ".END_BOARD_OUTLINE", ".PLACEMENT", "SOT23 BC847 Q1", "1 1 90 BOTTOM UNPLACED",
                                   ".END_PLACEMENT"}),
                        LibraryHeader("2.0"), 2.0);
    ASSERT_TRUE(import.ok);
    EXPECT_DOUBLE_EQ(import.Pcb().GetBoardOutline()->GetExtentX(), 100);
    // UNPLACED reads as 2, the value Q2 has in the version 3 fixture.
    EXPECT_EQ(import.Pcb().GetComponentPlacement(0)->GetPlacementStatusValue(), 2);
    int shapeClass = 0;
    import.Pcb().GetComponentPlacement(0)->GetShapeClass(shapeClass);
    EXPECT_EQ(shapeClass, 2);
}

}  // namespace idf_import_test
