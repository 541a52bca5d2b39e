/*
 * Checks how documents are saved to and loaded from files: the extension put on a path, the return
 * codes and the messages shown. Messages go to a handler that collects them in a list, so a test
 * can compare text and count. A typical test saves a sample into a scratch directory, loads it
 * into a fresh object and compares the two, then feeds the loader a file of another kind, a
 * missing path or a null pointer. The handler and the string table are shared by the whole
 * program, so they are set up for a test and taken down again.
 */
#include "kalvix/model/documents/document_files.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace document_files_test {

using namespace model_a;

namespace {

// Texts of the messages and extensions, and the messages shown.
class DocumentFiles : public ::testing::Test
{
protected:
    // The texts stand in for the program's string table, so expected messages can be spelled out
    // in full. "%1" is where the path goes: 24324 with the path p gives "p holds no oven."
    DocumentFiles()
        : m_texts({{24305, "Could not read the file."},
                   {24321, "%1 holds no product."},
                   {24322, "The product file is read-only."},
                   {24323, "Could not save the product %1."},
                   {24324, "%1 holds no oven."},
                   {24325, "The oven file is read-only."},
                   {24326, "Could not save the oven %1."},
                   {24343, "The file could not be used."},
                   {24345, "%1 was not found."},
                   {24348, "%1: storage path missing."},
                   {24434, ".ovn"},
                   {24474, "Could not save %1."},
                   {24475, "%1 holds another kind of document."}})
    {
        // The handler captures this and appends to m_messages. It also checks the style, so a
        // message shown with a style other than 0x30 fails whichever test caused it.
        SetDocumentMessageHandler([this](const CString& text, unsigned style) {
            m_messages.push_back(text.GetString());
            EXPECT_EQ(style, 0x30u);
        });
    }
    // The destructor body runs before the members are destroyed, so the handler is gone before
    // m_messages, which it writes to.
    ~DocumentFiles() override { SetDocumentMessageHandler(nullptr); }

    // Builds an oven with enough content for IsEqual to be worth asking after a round trip. The
    // order matters: the zones must exist before their positions are recalculated, and GetLength
    // is read only after that.
    COven SampleOven()
    {
        COven oven;
        oven.SetManufacturer(CString("Maker"));
        oven.CreateZones(4);
        oven.RecalculateZonePositions();
        oven.SetLength(oven.GetLength());
        return oven;
    }

    CScopedStringTable m_texts;
    std::vector<std::string> m_messages;
    ScratchDir m_dir;
};

// A record that fails halfway through being written.
class CFailingRecord : public CObject
{
public:
    // Two integers reach the archive before the exception, so the save breaks off with data
    // already written, not before it starts.
    void Serialize(CArchive& ar) override
    {
        ar << 1 << 2;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
};

// A record of a class the program does not know.
class CStrangerRecord : public CObject
{
public:
    // Writes by hand the header an MFC archive uses for a class seen for the first time: the tag
    // 0xFFFF, a schema number, the name length and the name without its terminator. For
    // "CStranger" sizeof is 10, so the length written is 9. The string "COven" that follows is
    // plain data, there to catch a check that merely searches the record for a class name.
    void Serialize(CArchive& ar) override
    {
        const char name[] = "CStranger";
        ar << static_cast<WORD>(0xFFFF) << static_cast<WORD>(1) << static_cast<WORD>(sizeof name - 1);
        ar.Write(name, sizeof name - 1);
        ar << CString("COven");
    }
};

}  // namespace

TEST_F(DocumentFiles, SaveOvenPutsTheOvenExtensionOnThePath)
{
    COven oven = SampleOven();
    // The three cases cover a path without an extension, which gains one, a path with a foreign
    // extension, which is replaced, and a path that already has the right one, which stays as it
    // is.
    struct Case {
        const char* given;
        const char* written;
    } cases[] = {{"line1", "line1.ovn"}, {"line2.prd", "line2.ovn"}, {"line3.ovn", "line3.ovn"}};
    for (const Case& c : cases) {
        ASSERT_EQ(SaveOven(&oven, CString(m_dir.File(c.given).c_str())), 1) << c.given;
        EXPECT_TRUE(std::filesystem::exists(m_dir.File(c.written))) << c.given;
    }
    // Shows that ".prd" was replaced on the path and that no second file was written under the
    // name given.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("line2.prd")));
    EXPECT_TRUE(m_messages.empty());

    COven loaded;
    ASSERT_EQ(LoadOven(&loaded, CString(m_dir.File("line1.ovn").c_str()), 1, 1), 1);
    EXPECT_TRUE(loaded.IsEqual(oven));
    // The kind tests must agree with each other: the sample counts as an oven file and as an
    // uncharacterized one, so the characterized and product tests have to answer 0 for the same
    // path.
    EXPECT_EQ(IsOvenFile(CString(m_dir.File("line1.ovn").c_str()), 0), 1);
    EXPECT_EQ(IsUncharacterizedOvenFile(CString(m_dir.File("line1.ovn").c_str()), 0), 1);
    EXPECT_EQ(IsCharacterizedOvenFile(CString(m_dir.File("line1.ovn").c_str()), 0), 0);
    EXPECT_EQ(IsProductFile(CString(m_dir.File("line1.ovn").c_str()), 0), 0);
}

TEST_F(DocumentFiles, FailedSaveKeepsThePreviousFile)
{
    const std::string path = m_dir.File("keep.ovn");
    COven oven = SampleOven();
    ASSERT_EQ(SaveOven(&oven, CString(path.c_str())), 1);
    // The contents are captured before the failing save, so the later comparison covers everything
    // stored in the file, not just its existence.
    const auto before = DumpFile(path);

    CFailingRecord failing;
    // The target path already holds a good oven. The exception thrown inside Serialize must come
    // back as a return value of 0 with one message, and must not leave a half-written record in
    // place of the old one.
    EXPECT_EQ(SaveStoredObject(&failing, CString(path.c_str()), CString(".ovn"), CString("Oven")), 0);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(DumpFile(path), before);
    // A file with the same contents should also still load, which shows that the failed save did
    // not leave it locked or unusable.
    COven loaded;
    EXPECT_EQ(LoadOven(&loaded, CString(path.c_str()), 1, 0), 1);
    EXPECT_TRUE(loaded.IsEqual(oven));

    // A null object is refused with 0 in both directions, even though the path itself is valid.
    EXPECT_EQ(SaveOven(nullptr, CString(path.c_str())), 0);
    EXPECT_EQ(LoadOven(nullptr, CString(path.c_str()), 1, 0), 0);
}

TEST_F(DocumentFiles, ReadOnlyFilesLoadWithAWarningUnlessAccepted)
{
    const std::string path = m_dir.File("ro.ovn");
    COven oven = SampleOven();
    ASSERT_EQ(SaveOven(&oven, CString(path.c_str())), 1);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    COven loaded;
    // The last argument asks for the read-only warning. The warning does not turn the load into a
    // failure: the result is still 1 and the oven is complete.
    EXPECT_EQ(LoadOven(&loaded, CString(path.c_str()), 1, 1), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The oven file is read-only.");
    EXPECT_TRUE(loaded.IsEqual(oven));

    m_messages.clear();
    // The same file with the last argument 0 loads without a word. The list is cleared first, so a
    // leftover message cannot be mistaken for a new one.
    EXPECT_EQ(LoadOven(&loaded, CString(path.c_str()), 1, 0), 1);
    EXPECT_TRUE(m_messages.empty());

    // The acceptance is set on the oven that gets saved, not on the one loaded into, so it has to
    // travel through the file to silence the warning. The file must be made writable for that save
    // and read-only again before the load.
    oven.SetReadOnlyAccepted(1);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(SaveOven(&oven, CString(path.c_str())), 1);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(LoadOven(&loaded, CString(path.c_str()), 1, 1), 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocumentFiles, WrongKindsMissingFilesAndUnknownClasses)
{
    const std::string productPath = m_dir.File("board.prd");
    CProduct product;
    product.SetProductName(CString("B"));
    ASSERT_EQ(SaveProduct(&product, CString(productPath.c_str())), 1);
    EXPECT_EQ(IsProductFile(CString(productPath.c_str()), 0), 1);

    COven oven;
    // The third argument is 0, which keeps a missing file quiet further down, yet a file of the
    // wrong kind is still reported.
    EXPECT_EQ(LoadOven(&oven, CString(productPath.c_str()), 0, 0), 0);
    ASSERT_EQ(m_messages.size(), 1u);   // the wrong-kind message is always shown
    EXPECT_EQ(m_messages[0], productPath + " holds no oven.");

    m_messages.clear();
    const std::string missing = m_dir.File("none.ovn");
    // For a missing file the third argument decides: 0 fails silently, 1 fails with the "was not
    // found" text. Both return 0.
    EXPECT_EQ(LoadOven(&oven, CString(missing.c_str()), 0, 0), 0);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(LoadOven(&oven, CString(missing.c_str()), 1, 0), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], missing + " was not found.");

    // A record of a class nobody knows, with "COven" only inside its data.
    m_messages.clear();
    const std::string strange = m_dir.File("strange.ovn");
    CStrangerRecord stranger;
    // Saving succeeds because the store accepts whatever the object writes; the class is judged
    // only when the file is read.
    ASSERT_EQ(SaveStoredObject(&stranger, CString(strange.c_str()), CString(".ovn"), CString("Oven")), 1);
    EXPECT_EQ(IsOvenFile(CString(strange.c_str()), 0), 0);
    EXPECT_EQ(LoadOven(&oven, CString(strange.c_str()), 1, 0), 0);
    EXPECT_EQ(m_messages.size(), 1u);
    // Looks at the same file one level lower, to pin down the reason for the refusal. The record
    // is found under the name "Oven", the name it was saved with, but its class cannot be
    // resolved.
    CVekStore store(strange.c_str());
    ASSERT_TRUE(store.Open(0));
    CRuntimeClass found{};
    EXPECT_EQ(store.ReadClassInfo(&found, nullptr, "Oven"), 0);
    // Only the low 16 bits are compared, so the test does not depend on what the upper half of the
    // error value holds.
    EXPECT_EQ(store.GetStoreError() & 0xFFFF, 9);
    store.Close();
}

TEST_F(DocumentFiles, ProductsLoadDirectlyOrThroughTheCommonPart)
{
    const std::string path = m_dir.File("p.prd");
    CProduct product;
    product.SetProductName(CString("Board"));
    // One entry is added so that the count of 0 after loading proves something: without it an
    // empty probe map would be no evidence that the mask worked.
    product.AddProbeMapEntry(CProbeMapEntry());
    ASSERT_EQ(SaveProduct(&product, CString(path.c_str())), 1);
    CProduct loaded;
    // ~1 has every bit set except the lowest. With that bit off, the load still succeeds and
    // brings in the product name, but the saved probe map entry is left out.
    loaded.SetLoadMask(~1);
    ASSERT_EQ(LoadProduct(&loaded, CString(path.c_str()), 1, 1), 1);
    EXPECT_EQ(loaded.GetProductName(), CString("Board"));
    EXPECT_EQ(loaded.GetProbeMapEntryCount(), 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST(DocumentMessages, StoreErrorTexts)
{
    // The texts are short and all different, so each result shows which entry was picked and
    // whether the path was put in. The last two codes checked against the 0x8003 range are the
    // platform's "too many open files" and "access denied"; codes without a text of their own fall
    // back to 24343.
    CScopedStringTable texts({{24343, "default"}, {24348, "path %1"}, {24361, "too many"}, {24362, "denied %1"}});
    EXPECT_EQ(FormatStoreErrorMessage(static_cast<long>(0x8702000D), CString("f")), CString("path f"));
    EXPECT_EQ(FormatStoreErrorMessage(static_cast<long>(0x87020012), CString("f")), CString("default"));
    EXPECT_EQ(FormatStoreErrorMessage(static_cast<long>(0x80030004), CString("f")), CString("too many"));
    EXPECT_EQ(FormatStoreErrorMessage(static_cast<long>(0x80030005), CString("f")), CString("denied f"));
    EXPECT_EQ(FormatStoreErrorMessage(0x1234, CString("f")), CString("default"));
}

// Every message the load and save functions show has its text in the
// program's English pack, with the place of the path where one is named, and
// every extension they put on a path begins with its dot.
TEST(DocumentMessages, EnglishPackHoldsEveryText)
{
    CStringTable::Texts english = kalvix::test::EnglishTexts();
    ASSERT_FALSE(english.empty());
    // The shape decides how much is checked: kWithPath needs "%1" somewhere in the text,
    // kExtension needs a dot as its first character, and kPlain only has to be non-empty.
    enum Shape { kWithPath, kPlain, kExtension };
    struct Text {
        unsigned id;
        Shape shape;
    };
    const Text texts[] = {
        // A file of another kind.
        {24310, kWithPath}, {24315, kWithPath}, {24320, kWithPath}, {24321, kWithPath}, {24324, kWithPath},
        {24327, kWithPath}, {24385, kWithPath}, {24391, kWithPath}, {24396, kWithPath}, {24448, kWithPath},
        {24463, kWithPath}, {24473, kWithPath}, {24475, kWithPath},
        // Read-only files and unreadable ones.
        {24305, kPlain}, {24311, kWithPath}, {24316, kPlain}, {24317, kPlain}, {24322, kPlain}, {24325, kPlain},
        {24388, kPlain},
        // Saves that failed.
        {24309, kWithPath}, {24323, kWithPath}, {24326, kWithPath}, {24329, kWithPath}, {24398, kWithPath},
        {24447, kWithPath}, {24462, kWithPath}, {24474, kWithPath},
        // Store and compound-file errors.
        {24343, kPlain}, {24344, kWithPath}, {24348, kWithPath}, {24359, kWithPath}, {24360, kWithPath},
        {24361, kPlain}, {24362, kWithPath}, {24363, kPlain}, {24371, kPlain}, {24375, kPlain},
        {24376, kWithPath},
        // Extensions.
        {24318, kExtension}, {24319, kExtension}, {24381, kExtension}, {24390, kExtension}, {24419, kExtension},
        {24434, kExtension}, {24435, kExtension}, {24446, kExtension}, {24461, kExtension}, {24468, kExtension},
    };
    for (const Text& t : texts) {
        const std::string& text = english[t.id];
        // An empty text ends the test here, and the printed id tells which one it was.
        ASSERT_FALSE(text.empty()) << t.id;
        if (t.shape == kWithPath) {
            EXPECT_NE(text.find("%1"), std::string::npos) << t.id << ": " << text;
        }
        if (t.shape == kExtension) {
            EXPECT_EQ(text[0], '.') << t.id << ": " << text;
        }
    }

    // A file of another kind opened as a curve names itself in the message.
    CScopedStringTable shown({{24327, english[24327]}});
    std::vector<std::string> messages;
    SetDocumentMessageHandler([&](const CString& text, unsigned) { messages.push_back(text.GetString()); });
    ScratchDir dir;
    const std::string oven = dir.File("o.ovn");
    {
        // The file is written straight through the store, so no save function is involved. A
        // default oven will do, since only its class matters, and the store is closed before the
        // curve loader opens the path.
        CVekStore store(oven.c_str());
        COven record;
        ASSERT_NE(store.Create(), 0);
        ASSERT_NE(store.WriteObject(&record, nullptr, "Oven"), 0);
        ASSERT_NE(store.Close(), 0);
    }
    CToleranceCurve curve;
    EXPECT_EQ(LoadToleranceCurve(&curve, CString(oven.c_str()), 0), 0);
    // The handler refers to the local list, so it is removed before the assertion below can leave
    // the test.
    SetDocumentMessageHandler(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(oven), std::string::npos) << messages[0];
}

TEST_F(DocumentFiles, FurnaceClassSpecificationKeepsTheCallersPath)
{
    // Neither text is in the fixture's table, so the test supplies the extension and the
    // wrong-kind message itself.
    CScopedStringTable texts({{24419, ".fcs"}, {24463, "%1 holds no class specification."}});
    CFurnaceClassSpecification specification;
    specification.AddClass(-5.0, 5.0);
    specification.AddClass(-10.0, 10.0);
    // The path is given without an extension and the file appears as "classes.fcs". The load below
    // uses that full name, and the loaded object must then report it as its own path.
    ASSERT_EQ(SaveFurnaceClassSpecification(&specification, CString(m_dir.File("classes").c_str())), 1);
    ASSERT_TRUE(std::filesystem::exists(m_dir.File("classes.fcs")));
    CFurnaceClassSpecification loaded;
    ASSERT_EQ(LoadFurnaceClassSpecification(&loaded, CString(m_dir.File("classes.fcs").c_str()), 1), 1);
    EXPECT_EQ(loaded.GetClassCount(), 2);
    EXPECT_EQ(loaded.GetFilePath(), CString(m_dir.File("classes.fcs").c_str()));

    COven oven = SampleOven();
    ASSERT_EQ(SaveOven(&oven, CString(m_dir.File("o.ovn").c_str())), 1);
    // An oven file is refused with a message although the last argument is 0.
    EXPECT_EQ(LoadFurnaceClassSpecification(&loaded, CString(m_dir.File("o.ovn").c_str()), 0), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], m_dir.File("o.ovn") + " holds no class specification.");
    EXPECT_EQ(LoadFurnaceClassSpecification(nullptr, CString(m_dir.File("o.ovn").c_str()), 0), 0);
}

// Value-analysis parameter files always carry their own extension; a file of
// another kind is reported even when errors are not asked for.
TEST_F(DocumentFiles, ValueAnalysisParametersRoundTrip)
{
    CScopedStringTable texts({{1617, ".vnv"}, {1623, "%1 holds no value parameters."}, {24345, "%1 was not found."}});
    CVantrelValueAnalysisParameters written;
    CCureSchedule schedule;
    // Two entries are added so that the selection of 1 refers to one that exists, and the
    // comparison after loading covers both the list and the selection.
    written.AddCureSchedule(schedule);
    written.AddCureSchedule(schedule);
    written.SetSelectedCureSchedule(1);
    // The ".txt" is replaced, not kept in front of the new extension: "cure.txt" becomes
    // "cure.vnv".
    ASSERT_EQ(SaveValueAnalysisParameters(&written, CString(m_dir.File("cure.txt").c_str())), 1);
    ASSERT_TRUE(std::filesystem::exists(m_dir.File("cure.vnv")));
    CVantrelValueAnalysisParameters loaded;
    ASSERT_EQ(LoadValueAnalysisParameters(&loaded, CString(m_dir.File("cure.vnv").c_str()), 1), 1);
    EXPECT_TRUE(loaded.IsEqual(&written));
    EXPECT_TRUE(m_messages.empty());

    COven oven = SampleOven();
    ASSERT_EQ(SaveOven(&oven, CString(m_dir.File("o.ovn").c_str())), 1);
    EXPECT_EQ(LoadValueAnalysisParameters(&loaded, CString(m_dir.File("o.ovn").c_str()), 0), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], m_dir.File("o.ovn") + " holds no value parameters.");
    // Unlike the wrong kind just above, a missing file stays silent when the last argument is 0,
    // so the count remains 1.
    EXPECT_EQ(LoadValueAnalysisParameters(&loaded, CString(m_dir.File("none.vnv").c_str()), 0), 0);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(loaded.IsEqual(&written)) << "a failed load leaves the parameters as they were";
    EXPECT_EQ(SaveValueAnalysisParameters(nullptr, CString(m_dir.File("x").c_str())), 0);
}

}  // namespace document_files_test
