// The board model: reference designators, the library, the material table,
// copies, storage, and the known-components file.
#include "kalvix/prediction/board/known_components.h"
#include "kalvix/prediction/board/pcb.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace pcb_test {

// Returns a new placement through a raw pointer, meant to be handed straight to a board. The name
// and part number are set before the library key is built, so that both are there to build it
// from.
CComponentPlacement* Placement(const char* refDes, const char* key = "SOT23.BC847")
{
    auto* placement = new CComponentPlacement;
    placement->SetRefDes(refDes);
    placement->SetName("SOT23");
    placement->SetPartNumber("BC847");
    placement->BuildLibraryKey(TRUE);
    (void)key;
    placement->AddPoint(CMillimetersSize(10, 10), 0);
    return placement;
}

// The caller owns the result until a board accepts it; a definition the board refuses has to be
// deleted by the caller.
CComponentDefinition* Definition(const char* name, const char* partNumber, double height)
{
    auto* definition = new CComponentDefinition;
    definition->SetName(name);
    definition->SetPartNumber(partNumber);
    definition->BuildLibraryKey(TRUE);
    definition->SetHeight(CMillimeters(height, kLengthMillimeters));
    return definition;
}

// A board with one of everything.
std::unique_ptr<CPcb> SampleBoard()
{
    auto pcb = std::make_unique<CPcb>();
    auto* outline = new CBoardOutline;
    outline->AddPoint(CMillimetersSize(0, 0), 0);
    outline->AddPoint(CMillimetersSize(100, 80), 0);
    outline->SetThickness(CMillimeters(1.6, kLengthMillimeters));
    pcb->SetBoardOutline(outline);
    pcb->AddPlaceOutline(new CPlaceOutline);
    pcb->AddRouteKeepout(new CRouteKeepout);
    pcb->AddRouteOutline(new CRouteOutline);
    auto* hole = new CDrilledHole;
    hole->AddPoint(CMillimetersSize(5, 5), 3.2);
    hole->SetPlating("PTH");
    pcb->AddDrilledHole(hole);
    pcb->AddViaKeepout(new CViaKeepout);
    pcb->AddPlaceKeepout(new CPlaceKeepout);
    pcb->AddPlaceRegion(new CPlaceRegion);
    // Both placements are the same part, so the library's second definition, SOIC8.LM358, has no
    // placement. Tests that count definitions or placements rely on there being two of each.
    pcb->AddComponentPlacement(Placement("Q1"));
    pcb->AddComponentPlacement(Placement("Q2"));
    pcb->AddComponentDefinition("SOT23.BC847", Definition("SOT23", "BC847", 1.1));
    pcb->AddComponentDefinition("SOIC8.LM358", Definition("SOIC8", "LM358", 1.75));
    pcb->SetOrientation(1);
    pcb->SetHasComponentData(1);
    return pcb;
}

// Uses WriteObject rather than Serialize, so the bytes begin with the class record that ReadObject
// needs in order to create the board. The archive is closed before the length is taken, as
// buffered bytes would otherwise be missing from it.
std::vector<BYTE> Store(CPcb& pcb)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&pcb);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The memory file works directly on the vector's buffer, so the by-value parameter keeps the bytes
// alive while the archive reads and leaves the caller's copy alone. Damaged input leaves here as a
// CArchiveException pointer; otherwise the caller owns the new board.
std::unique_ptr<CPcb> Load(std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CPcb>(static_cast<CPcb*>(ar.ReadObject(RUNTIME_CLASS(CPcb))));
}

CString RefDes(const CPcb& pcb, int index)
{
    CString refDes;
    pcb.GetComponentPlacement(index)->GetRefDes(refDes);
    return refDes;
}

TEST(Pcb, RepeatedDesignatorsAreNumbered)
{
    CPcb pcb;
    // A designator used once stays bare, as R2 does, so the first R1 can become \"R1 1\" only once
    // the second R1 arrives. The count runs per designator, not per position: the R1 after R2
    // still gets 3.
    for (const char* refDes : {"R1", "R1", "R2", "R1", "", ""})
        pcb.AddComponentPlacement(Placement(refDes));
    const char* expected[] = {"R1 1", "R1 2", "R2", "R1 3", " 1", " 2"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RefDes(pcb, i).str(), expected[i]);
    // The index has one entry per distinct designator, so the six placements make three.
    EXPECT_EQ(pcb.GetRefDesIndex().size(), 3u);
}

TEST(Pcb, LibraryAndOutlineRefuseSecondOnes)
{
    CPcb pcb;
    auto* first = Definition("A", "1", 1);
    auto* second = Definition("A", "1", 2);
    EXPECT_TRUE(pcb.AddComponentDefinition("A.1", first));
    EXPECT_FALSE(pcb.AddComponentDefinition("A.1", second));
    // A refused definition is not taken over, so it is freed here, while the accepted first one
    // belongs to the board.
    delete second;
    EXPECT_EQ(pcb.FindComponentDefinition("A.1"), first);
    EXPECT_EQ(pcb.GetComponentDefinitionCount(), 1);

    auto* outline = new CBoardOutline;
    // This outline can live on the stack only because the board refuses it; an accepted one passes
    // into the board's ownership and must come from the heap.
    CBoardOutline other;
    EXPECT_TRUE(pcb.SetBoardOutline(outline));
    EXPECT_FALSE(pcb.SetBoardOutline(&other));
    EXPECT_EQ(pcb.GetBoardOutlineCount(), 1);
    EXPECT_EQ(pcb.GetBoardOutline(), outline);

    auto* empty = Definition("", "", 1);
    pcb.AddComponentDefinition("", empty);
    // No library key was ever built for this placement, and the lookup answers that with null
    // rather than an exception.
    CComponentPlacement keyless;
    EXPECT_EQ(pcb.GetComponentDefinition(&keyless), nullptr);
    // These exceptions are thrown as pointers and must be released with Delete. The handler does
    // that and throws a plain int instead, which gives EXPECT_THROW a type to match without
    // leaking the exception object. The board has no placements, so even index 0 is out of range.
    EXPECT_THROW(
        try { pcb.GetComponentPlacement(0); } catch (CInvalidArgException* e) {
            e->Delete();
            throw 1;
        },
        int);
}

TEST(Pcb, DefaultMaterialTable)
{
    CPcb pcb;
    const CEntityProperties* laminate = pcb.GetMaterial(0);
    ASSERT_NE(laminate, nullptr);
    int id = 0;
    double value = 0;
    laminate->GetMaterialId(id);
    // A material's id is not its position in the table: the entry at position 0 has id 3.
    EXPECT_EQ(id, 3);
    laminate->GetEmissivity(value);
    EXPECT_DOUBLE_EQ(value, 0.9);
    laminate->GetDensity(value);
    EXPECT_DOUBLE_EQ(value, 1885.0);
    EXPECT_EQ(laminate->GetSpecificHeatCount(), 11);
    EXPECT_DOUBLE_EQ(laminate->GetSpecificHeats().front().GetValue(), 810);
    const double lookup[][2] = {{10, 810}, {20, 850}, {30, 850}, {100, 1010}};
    for (const auto& e : lookup)
        EXPECT_DOUBLE_EQ(laminate->GetSpecificHeatAt(CDegreesC(e[0], kUnitCelsius)), e[1]) << e[0];
    // Unlike the indexed getter for placements, a position outside the material table gives null
    // instead of throwing.
    EXPECT_EQ(pcb.GetMaterial(7), nullptr);
    EXPECT_EQ(pcb.GetMaterial(-1), nullptr);
    // Position 1 holds the material with id 2, and it also serves as the fallback: the unknown
    // classes 9 and -1 get the same entry as class 2. The pointers are compared, so it must be the
    // table's own entry and not an equal copy.
    for (int materialClass : {2, 9, -1})
    {
        CEntity entity;
        entity.SetMaterialClass(materialClass);
        EXPECT_EQ(pcb.GetMaterialFor(&entity), pcb.GetMaterial(1)) << materialClass;
    }
    // Lookup for an entity goes by material id, not by position: class 3 has to find the entry at
    // position 0. Classes 0 to 6 each have a material of their own.
    for (int materialClass = 0; materialClass <= 6; ++materialClass)
    {
        CEntity entity;
        entity.SetMaterialClass(materialClass);
        pcb.GetMaterialFor(&entity)->GetMaterialId(id);
        EXPECT_EQ(id, materialClass);
    }
}

TEST(Pcb, StoresAndReloadsEveryCollection)
{
    auto pcb = SampleBoard();
    const auto back = Load(Store(*pcb));
    const auto before = pcb->GetAllEntities();
    const auto after = back->GetAllEntities();
    // Must stop the test on a mismatch, since the loop below indexes both lists by the size of the
    // first.
    ASSERT_EQ(before.size(), after.size());
    // Comparing class and point count position by position covers all the collections at once, and
    // also requires that a reload keeps their order.
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(before[i]->GetRuntimeClass(), after[i]->GetRuntimeClass()) << i;
        EXPECT_EQ(before[i]->GetPointCount(), after[i]->GetPointCount()) << i;
    }
    EXPECT_EQ(RefDes(*back, 1).str(), "Q2");
    EXPECT_EQ(back->GetComponentDefinitionCount(), 2);
    EXPECT_DOUBLE_EQ(back->FindComponentDefinition("SOIC8.LM358")->GetHeightMm(), 1.75);
    EXPECT_EQ(back->GetOrientation(), 1);
    EXPECT_EQ(back->HasComponentData(), 1);
    // The designator index is not rebuilt on loading, although the placements are back with their
    // designators. Code that works on a loaded board cannot expect the index to be filled.
    EXPECT_TRUE(back->GetRefDesIndex().empty());
    EXPECT_EQ(back->GetMaterial(6)->GetSpecificHeatCount(), 16);
    CString plating;
    back->GetDrilledHole(0)->GetPlating(plating);
    EXPECT_EQ(plating.str(), "PTH");

    // A board with nothing in it exercises the zero counts and the absent outline, which has to
    // come back as null.
    CPcb empty;
    const auto emptyBack = Load(Store(empty));
    EXPECT_EQ(emptyBack->GetComponentDefinitionCount(), 0);
    EXPECT_EQ(emptyBack->GetBoardOutline(), nullptr);
}

TEST(Pcb, DamagedCountsAreRefused)
{
    auto pcb = SampleBoard();
    std::vector<BYTE> bytes = Store(*pcb);
    // The library count follows the class record (6 bytes + "CPcb").
    const std::size_t at = 2 + 2 + 2 + 4;
    // The count starts at byte 10, and byte 13 is its highest, so the 2 definitions turn into
    // 0x40000002, over a thousand million. Loading has to refuse such a count with an archive
    // exception.
    bytes[at + 3] = 0x40;
    EXPECT_THROW(
        try { Load(bytes); } catch (CArchiveException* e) {
            e->Delete();
            throw 1;
        },
        int);
    // Stored afresh because the first buffer is already damaged. Half a board makes the archive
    // run out of bytes partway, which must end in the same exception type as a bad count.
    std::vector<BYTE> cut = Store(*pcb);
    cut.resize(cut.size() / 2);
    EXPECT_THROW(
        try { Load(cut); } catch (CArchiveException* e) {
            e->Delete();
            throw 1;
        },
        int);
}

TEST(Pcb, CopiesAreIndependent)
{
    auto pcb = SampleBoard();
    CPcb copy;
    copy = *pcb;
    EXPECT_EQ(copy.GetComponentPlacementCount(), 2);
    // Deleting from the copy would also shrink the original if the two shared their placements.
    EXPECT_TRUE(copy.DeleteComponentPlacement(0));
    EXPECT_EQ(pcb->GetComponentPlacementCount(), 2);
    EXPECT_EQ(copy.GetComponentDefinitionCount(), 2);
    // The library is copied in depth: the same key leads to a different object in each board, so
    // each can free its own definitions.
    EXPECT_NE(copy.FindComponentDefinition("SOT23.BC847"), pcb->FindComponentDefinition("SOT23.BC847"));
    EXPECT_EQ(copy.GetOrientation(), 1);
    // Entities keep their own class when copied; a copy made as a base class would lose the
    // derived type and fail here.
    EXPECT_TRUE(copy.GetRouteKeepout(0)->IsKindOf(RUNTIME_CLASS(CRouteKeepout)));
    CPcb constructed(*pcb);
    EXPECT_EQ(constructed.GetDrilledHoleCount(), 1);
}

TEST(Pcb, EveryEntityCollectionDeletesByIndex)
{
    // Pairs a collection's count with its delete method through member pointers, so one loop can
    // put all eight through the same checks. A new entity collection on the board needs a row here
    // to be covered.
    struct Collection {
        const char* name;
        int (CPcb::*count)() const;
        BOOL (CPcb::*remove)(int);
    };
    const Collection collections[] = {
        {"board outlines", &CPcb::GetBoardOutlineCount, &CPcb::DeleteBoardOutline},
        {"drilled holes", &CPcb::GetDrilledHoleCount, &CPcb::DeleteDrilledHole},
        {"place outlines", &CPcb::GetPlaceOutlineCount, &CPcb::DeletePlaceOutline},
        {"route keep-outs", &CPcb::GetRouteKeepoutCount, &CPcb::DeleteRouteKeepout},
        {"route outlines", &CPcb::GetRouteOutlineCount, &CPcb::DeleteRouteOutline},
        {"via keep-outs", &CPcb::GetViaKeepoutCount, &CPcb::DeleteViaKeepout},
        {"place keep-outs", &CPcb::GetPlaceKeepoutCount, &CPcb::DeletePlaceKeepout},
        {"place regions", &CPcb::GetPlaceRegionCount, &CPcb::DeletePlaceRegion},
    };
    for (const Collection& c : collections) {
        SCOPED_TRACE(c.name);
        // A fresh board for each collection keeps one deletion from affecting the next check.
        auto pcb = SampleBoard();
        // The sample board holds one of each of these, so the bad indexes tried are 1, the first
        // past the end, and -1.
        const int before = (pcb.get()->*c.count)();
        // Past the end and below zero: the invalid-argument exception, the
        // collection untouched.
        for (int bad : {before, -1}) {
            // The flag records that the exception came; reaching the end of the try block without
            // one leaves it false and fails the check below.
            bool thrown = false;
            try {
                (pcb.get()->*c.remove)(bad);
            } catch (CInvalidArgException* e) {
                thrown = true;
                e->Delete();
            }
            EXPECT_TRUE(thrown) << bad;
        }
        EXPECT_EQ((pcb.get()->*c.count)(), before);
        if (before > 0) {
            EXPECT_TRUE((pcb.get()->*c.remove)(0));
            EXPECT_EQ((pcb.get()->*c.count)(), before - 1);
        }
    }
}

// Only names a path; the file appears when something writes to it, which lets a test check that
// nothing was saved. The process id keeps parallel test processes apart, but objects within one
// process share the path, so only one should be alive at a time.
struct TempFile
{
    TempFile() : path((std::filesystem::temp_directory_path() / ("kalvix_components_" + std::to_string(::getpid()) +
                                                                  ".txt")).string())
    {
    }
    // Removing a file that was never created merely returns an error, which is ignored.
    ~TempFile() { std::remove(path.c_str()); }
    // Binary mode keeps the \\r\\n line ends as given. The temporary stream closes at the end of
    // the statement, so the file is complete on return.
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string path;
};

TEST(KnownComponents, LoadSkipsMalformedLinesAndSorts)
{
    TempFile file;
    // Three lines survive: B, A with its unit suffix, and the one with a blank part number. The
    // others fail for a missing second comma, a missing, zero or negative height, or a class that
    // is missing or outside 0 to 6.
    file.Write("B,1.5,3\r\nA,2.25mm,1\r\nonecomma,1.0\r\nnoheight,,2\r\nzero,0,2\r\nnegative,-1,2\r\n"
               "seven,1,7\r\nminus,1,-1\r\nnoclass,1,\r\n,0.5,0\r\n");
    CKnownComponents known;
    known.Load(file.path.c_str());
    // B precedes A in the file but follows it in the list, so Load itself does the sorting.
    ASSERT_EQ(known.GetCount(), 3);
    EXPECT_EQ(known.GetAt(0)->GetPartNumber().str(), "");
    EXPECT_EQ(known.GetAt(1)->GetPartNumber().str(), "A");
    EXPECT_DOUBLE_EQ(known.GetAt(1)->GetHeight().GetMillimeters(), 2.25);
    EXPECT_EQ(known.GetAt(2)->GetPartNumber().str(), "B");
    // Find needs the whole part number; A is no match for AB.
    EXPECT_EQ(known.Find("AB"), nullptr);
    EXPECT_EQ(known.Find("B"), known.GetAt(2));

    CKnownComponents untouched;
    untouched.Add(new CBasicComponent("X", 1, 1));
    untouched.Load("/nonexistent/Components.txt");
    EXPECT_EQ(untouched.GetCount(), 1);
}

TEST(KnownComponents, SaveQuotesPartNumbersWithCommas)
{
    TempFile file;
    CKnownComponents known;
    // Saving an empty list creates no file.
    known.Save(file.path.c_str());
    EXPECT_FALSE(std::filesystem::exists(file.path));
    known.Add(new CBasicComponent("10uF, 16V", 1.25, 4));
    known.Add(new CBasicComponent("\"quoted\"", 2, 2));
    known.Add(new CBasicComponent("LM358", 1.75, 1));
    known.Sort();
    known.Save(file.path.c_str());
    // Part numbers holding a comma or a quote are put in quotes, with inner quotes doubled, so
    // \"quoted\" gains three on each side. The order is by character code: quote, digit, letter.
    // Heights are written with six decimals.
    EXPECT_EQ(file.Read(), "\"\"\"quoted\"\"\",2.000000,2\r\n\"10uF, 16V\",1.250000,4\r\nLM358,1.750000,1\r\n");
    CKnownComponents back;
    back.Load(file.path.c_str());
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetAt(0)->GetPartNumber().str(), "\"quoted\"");
    EXPECT_EQ(back.GetAt(1)->GetPartNumber().str(), "10uF, 16V");
    EXPECT_EQ(back.GetAt(1)->GetMaterialClass(), 4);
}

// A list that cannot be read or written says why: the file error's message
// with the path reaches the caller, and the list or the old file stays.
TEST(KnownComponents, FailuresGiveTheirReason)
{
    CKnownComponents known;
    known.Add(new CBasicComponent("X", 1, 1));
    CString reason;
    EXPECT_FALSE(known.Load("/nonexistent/Components.txt", &reason));
    EXPECT_NE(reason.str().find("could not be found"), std::string::npos) << reason.str();
    EXPECT_NE(reason.str().find("/nonexistent/Components.txt"), std::string::npos) << reason.str();
    EXPECT_EQ(known.GetCount(), 1);

    reason.Empty();
    // A null path is reported as a failure with a reason, not treated as an empty list.
    EXPECT_FALSE(known.Load(nullptr, &reason));
    EXPECT_FALSE(reason.IsEmpty());

    reason.Empty();
    EXPECT_FALSE(known.Save("/nonexistent/folder/Components.txt", &reason));
    EXPECT_NE(reason.str().find("/nonexistent/folder/Components.txt"), std::string::npos) << reason.str();

    TempFile file;
    // A successful call leaves the reason as it was, so callers must go by the return value and
    // not by whether the text is empty.
    reason = "untouched";
    EXPECT_TRUE(known.Save(file.path.c_str(), &reason));
    CKnownComponents back;
    EXPECT_TRUE(back.Load(file.path.c_str(), &reason));
    EXPECT_EQ(back.GetCount(), 1);
    EXPECT_EQ(reason.str(), "untouched");
}

TEST(KnownComponents, ApplyToAndLearnFromTheLibrary)
{
    auto pcb = SampleBoard();
    // A height of 0 marks a part with nothing worth learning, which is checked at the end of the
    // test.
    pcb->AddComponentDefinition("FLAT.F", Definition("FLAT", "F", 0));
    CKnownComponents known;
    known.Add(new CBasicComponent("BC847", 3.5, 0));
    known.Sort();
    // Entries are matched on the part number alone, so BC847 reaches the definition stored as
    // SOT23.BC847 and replaces its height of 1.1 with 3.5. LM358 is not in the list and keeps its
    // own 1.75.
    known.ApplyTo(pcb.get());
    EXPECT_DOUBLE_EQ(pcb->FindComponentDefinition("SOT23.BC847")->GetHeightMm(), 3.5);
    EXPECT_EQ(pcb->FindComponentDefinition("SOT23.BC847")->GetMaterialClassValue(), 0);
    EXPECT_DOUBLE_EQ(pcb->FindComponentDefinition("SOIC8.LM358")->GetHeightMm(), 1.75);
    known.ApplyTo(nullptr);

    pcb->FindComponentDefinition("SOT23.BC847")->SetHeight(CMillimeters(4.0, kLengthMillimeters));
    // Learning goes the other way: the board's 4.0 overwrites the 3.5 already known for BC847
    // instead of adding a second entry, and LM358 is added as new.
    known.LearnFrom(pcb.get());
    ASSERT_EQ(known.GetCount(), 2);  // the flat part is not learned
    EXPECT_EQ(known.GetAt(0)->GetPartNumber().str(), "BC847");
    EXPECT_DOUBLE_EQ(known.GetAt(0)->GetHeight().GetMillimeters(), 4.0);
    EXPECT_EQ(known.GetAt(1)->GetPartNumber().str(), "LM358");
}

}  // namespace pcb_test
