/*
 * A document's kind is found by asking an open store, test by test, whether a given class is
 * stored at a given root path; the first match wins. The file version opens the store and hands
 * that question to the general search as a callback. The text ids for expected classes come from a
 * separate table that is searched by exact class name.
 */
#include "kalvix/dialogs/document_kinds.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/vek_store.h"

#include <cstring>

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Moving a row can change the result: CKilnRecipe and CRecipe share the root path
// "Recipe", and only their order separates them.
const std::vector<SDocumentKindTest>& GetDocumentKindTests()
{
    static const std::vector<SDocumentKindTest> tests = {
        {EDocumentKind::Run, "CVekfile", "Vekfiles\\Vekfile0"},
        {EDocumentKind::ProcessFile, "CProcessFile", "ProcessFile"},
        {EDocumentKind::Oven, "COven", "Oven"},
        {EDocumentKind::KilnRecipe, "CKilnRecipe", "Recipe"},
        {EDocumentKind::Recipe, "CRecipe", "Recipe"},
        {EDocumentKind::Board, "CNodedPcb", "Product"},
        {EDocumentKind::Product, "CProduct", "Product"},
        {EDocumentKind::ToleranceCurve, "CToleranceCurve", "ToleranceCurves\\ToleranceCurve0"},
        {EDocumentKind::ToleranceCurve, "CIdealCurve", "ToleranceCurves\\IdealCurve0"},
        {EDocumentKind::ToleranceCurve, "CIdealCurve", "IdealCurves\\IdealCurve0"},
        {EDocumentKind::MeasurementCorrection, "CMeasurementCorrection", "MeasurementCorrection"},
        {EDocumentKind::BakeChartParameters, "CBakeChartAnalysisParameters", "BakeChartAnalysisParameters"},
        {EDocumentKind::TrendAnalysis, "CTrendAnalysis", "TrendAnalysis"},
        {EDocumentKind::FurnaceClasses, "CFurnaceClassSpecification", "FurnaceClassSpecification"},
    };
    return tests;
}

EDocumentKind FindDocumentKind(const StoredClassTest& isStoredClass)
{
    if (!isStoredClass)
        return EDocumentKind::None;
    for (const SDocumentKindTest& test : GetDocumentKindTests())
        if (isStoredClass(test.className, test.rootPath))
            return test.kind;
    return EDocumentKind::None;
}

EDocumentKind FindDocumentKindOfFile(const char* path)
{
    if (!path || !*path)
        return EDocumentKind::None;
    CVekStore store(path);
    if (!store.Open(0))
        return EDocumentKind::None;
    // The callback holds the store by reference, so the search has to finish before Close.
    const EDocumentKind kind = FindDocumentKind(
        [&store](const char* className, const char* rootPath) { return IsStoredClass(&store, className, rootPath) != 0; });
    store.Close();
    return kind;
}

// Base classes are not considered here: "CKilnRecipe" has no row and gives 0, although "CRecipe"
// has one. Rows marked industry pass their id through GetIndustryResourceId first.
unsigned GetExpectedKindStringId(const char* expectedClass)
{
    struct SExpectedKind
    {
        const char* className;
        unsigned id;
        bool industry;
    };
    static const SExpectedKind kinds[] = {
        {"CVekfile", 24400, false},
        {"CProcessFile", 24402, false},
        {"COven", 24403, true},
        {"CCharacterizedOven", 24406, false},
        {"CRecipe", 24404, false},
        {"CNodedPcb", 24428, false},
        {"CProduct", 24405, false},
        {"CToleranceCurve", 24407, true},
        {"CMeasurementCorrection", 24449, false},
        {"CSimpleTrendAnalysis", 24416, false},
        {"CFurnaceClassSpecification", 24467, false},
        {"CFurnaceSurveyAnalysisParameters", 24378, false},
        {"CVantrelValueAnalysisParameters", 24476, false},
        {"CAnalysisParametersFile", 24477, false},
    };
    if (!expectedClass)
        return 0;
    for (const SExpectedKind& kind : kinds)
        if (std::strcmp(kind.className, expectedClass) == 0)
            return kind.industry ? static_cast<unsigned>(GetIndustryResourceId(static_cast<int>(kind.id), kIndustryResourceText))
                                 : kind.id;
    return 0;
}
