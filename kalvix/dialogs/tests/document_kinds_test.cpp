/*
 * Checks how a stored document's kind is found and how an expected kind is named. The first test
 * replaces the store with a lookup function, so the order and pairing of class and root path can
 * be tested without files. The second writes real files into a scratch folder and has them
 * recognised from disk. The third goes from class names to string ids and then to the English
 * texts behind them.
 */
#include "kalvix/dialogs/document_kinds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace document_kinds_test {

// A store whose record at a root path names its class and its base classes.
EDocumentKind KindOf(const std::string& root, const std::vector<std::string>& classes)
{
    // Answers yes only when the root path is the record's own and the class is among those listed
    // for it. As base classes are listed too, several questions can get a yes, and the result
    // shows which one was asked first.
    return FindDocumentKind([&](const char* className, const char* rootPath) {
        return root == rootPath && std::find(classes.begin(), classes.end(), className) != classes.end();
    });
}

TEST(DocumentKinds, TheMoreDerivedKindIsFoundFirst)
{
    struct Case
    {
        std::string root;
        // Most derived class first, followed by its bases; it must not be empty, because the
        // failure message prints the front element.
        std::vector<std::string> classes;
        EDocumentKind kind;
    };
    // The first row would also fit a plain recipe, as CRecipe is in its list, so KilnRecipe comes
    // out only if it is tried earlier; the board row does the same for products. The ideal curve
    // row lists CVekfile under a curve path and must not become a Run. In the last row the class
    // is known but the path belongs to ovens, so the result is None.
    for (const Case& c : std::vector<Case>{
             {"Recipe", {"CKilnRecipe", "CRecipe"}, EDocumentKind::KilnRecipe},
             {"Recipe", {"CRecipe"}, EDocumentKind::Recipe},
             {"Product", {"CNodedPcb", "CNodedProduct", "CProduct"}, EDocumentKind::Board},
             {"Product", {"CProduct"}, EDocumentKind::Product},
             {"Vekfiles\\Vekfile0", {"CVekfile"}, EDocumentKind::Run},
             {"ToleranceCurves\\ToleranceCurve0", {"CToleranceCurve"}, EDocumentKind::ToleranceCurve},
             // Ideal curves where they are stored, and beside tolerance curves.
             {"IdealCurves\\IdealCurve0", {"CIdealCurve", "CVekfile"}, EDocumentKind::ToleranceCurve},
             {"ToleranceCurves\\IdealCurve0", {"CIdealCurve"}, EDocumentKind::ToleranceCurve},
             {"FurnaceClassSpecification", {"CFurnaceClassSpecification"}, EDocumentKind::FurnaceClasses},
             {"Oven", {"CProduct"}, EDocumentKind::None}}) {
        EXPECT_EQ(KindOf(c.root, c.classes), c.kind) << c.root << " " << c.classes.front();
    }
    // With no lookup function to ask, the answer is None instead of a failure.
    EXPECT_EQ(FindDocumentKind({}), EDocumentKind::None);
}

TEST(DocumentKinds, AFileIsRecognisedByTheRecordItHolds)
{
    model_a::ScratchDir dir;
    CVekfile run;
    const std::string runPath = dir.File("run.vek");
    // Asserted, not just expected: the checks further down would mean nothing without the file.
    ASSERT_TRUE(SaveStoredObject(&run, runPath.c_str(), ".vek", "Vekfiles\\Vekfile0"));
    COven oven;
    const std::string ovenPath = dir.File("line.ovn");
    ASSERT_TRUE(SaveStoredObject(&oven, ovenPath.c_str(), ".ovn", "Oven"));
    CProduct product;
    const std::string productPath = dir.File("plain.prd");
    ASSERT_TRUE(SaveStoredObject(&product, productPath.c_str(), ".prd", "Product"));
    CNodedPcb board;
    const std::string boardPath = dir.File("board.prd");
    // Board and plain product share the extension and the root path, so only the class stored in
    // the record can tell them apart below.
    ASSERT_TRUE(SaveStoredObject(&board, boardPath.c_str(), ".prd", "Product"));
    const std::string textPath = dir.File("notes.txt");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is examined.
    std::ofstream(textPath) << "not a document";
    EXPECT_EQ(FindDocumentKindOfFile(runPath.c_str()), EDocumentKind::Run);
    EXPECT_EQ(FindDocumentKindOfFile(ovenPath.c_str()), EDocumentKind::Oven);
    EXPECT_EQ(FindDocumentKindOfFile(productPath.c_str()), EDocumentKind::Product);
    EXPECT_EQ(FindDocumentKindOfFile(boardPath.c_str()), EDocumentKind::Board);
    // A file of another format, a missing file and an empty path all count as None, so callers
    // need no separate check for existence.
    EXPECT_EQ(FindDocumentKindOfFile(textPath.c_str()), EDocumentKind::None);
    EXPECT_EQ(FindDocumentKindOfFile(dir.File("missing.vek").c_str()), EDocumentKind::None);
    EXPECT_EQ(FindDocumentKindOfFile(""), EDocumentKind::None);
}

TEST(DocumentKinds, AnExpectedKindIsNamedByItsText)
{
    struct Case
    {
        const char* className;
        unsigned id;
    };
    // CKilnRecipe gives 0 although it is a kind of its own in the first test: a kind can be
    // recognised and still have no text as an expected one. An unknown name such as the empty one
    // gives 0 as well.
    for (const Case& c : std::vector<Case>{{"CVekfile", 24400},
                                           {"CProcessFile", 24402},
                                           {"COven", 24403},
                                           {"CNodedPcb", 24428},
                                           {"CToleranceCurve", 24407},
                                           {"CAnalysisParametersFile", 24477},
                                           {"CKilnRecipe", 0},
                                           {"", 0}})
        EXPECT_EQ(GetExpectedKindStringId(c.className), c.id) << c.className;
    // A null class name is allowed and treated like an unknown one.
    EXPECT_EQ(GetExpectedKindStringId(nullptr), 0u);

    // Every kind a dialog can expect is named in the program's English pack.
    CStringTable::Texts english = kalvix::test::EnglishTexts();
    // Without this, a pack that failed to load would show up as a missing text for each kind
    // instead of as one clear failure.
    ASSERT_FALSE(english.empty());
    for (const char* kind : {"CVekfile", "CProcessFile", "COven", "CCharacterizedOven", "CRecipe", "CNodedPcb",
                             "CProduct", "CToleranceCurve", "CMeasurementCorrection", "CSimpleTrendAnalysis",
                             "CFurnaceClassSpecification", "CFurnaceSurveyAnalysisParameters",
                             "CVantrelValueAnalysisParameters", "CAnalysisParametersFile"}) {
        const unsigned id = GetExpectedKindStringId(kind);
        // Stops at a kind without an id, so that 0 is never looked up as if it were a text.
        ASSERT_NE(id, 0u) << kind;
        EXPECT_FALSE(english[id].empty()) << kind << " " << id;
    }
}

} // namespace document_kinds_test
