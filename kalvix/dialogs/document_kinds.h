// The kinds of document the open dialogs preview and check: each kind is
// recognised by the class stored at its root path. A stored class record
// also names its base classes, so the more derived kind is tested first
// (kiln recipe before recipe, board before product). Ideal curves are
// recognised where they are stored ("IdealCurves\IdealCurve0") as well as
// beside the tolerance curves.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>
#include <vector>

enum class EDocumentKind
{
    None,
    Run,
    ProcessFile,
    Oven,
    KilnRecipe,
    Recipe,
    Board,
    Product,
    ToleranceCurve,
    MeasurementCorrection,
    BakeChartParameters,
    TrendAnalysis,
    FurnaceClasses,
};

struct SDocumentKindTest
{
    EDocumentKind kind;
    const char* className;
    const char* rootPath;
};

// The tests in the order they are made.
const std::vector<SDocumentKindTest>& GetDocumentKindTests();

// The first kind whose test holds; isStoredClass (class, root path) asks
// the open store.
using StoredClassTest = std::function<bool(const char* className, const char* rootPath)>;
EDocumentKind FindDocumentKind(const StoredClassTest& isStoredClass);
// The kind of the document in a file; None when it does not open as a
// store or holds no known kind. A damaged file throws as the store does.
EDocumentKind FindDocumentKindOfFile(const char* path);

// The text id that names the kind an open dialog expects, by the expected
// class (the industry's variant for an oven and a tolerance curve); 0 for a
// class without one.
unsigned GetExpectedKindStringId(const char* expectedClass);
