// The curves a recipe keeps: copies and stored recipes keep each curve's
// kind, ideal curves and selection flags.
#include "kalvix/testing/model_a_fixture.h"

#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace recipe_curves_test {

namespace {

// The curve is allocated on the heap and returned as a bare pointer, because callers pass it
// straight into a recipe that is expected to own it. The template argument sets the run-time class
// that the typeid checks compare later.
template <class Curve>
Curve* Named(const char* file)
{
    auto* curve = new Curve;
    curve->SetFilename(file);
    return curve;
}

// ASSERT_EQ needs a void function and on failure leaves only this helper, so the calling test
// would go on with a partly filled recipe.
void FillCurves(CRecipe& r)
{
    // Each add returns the slot the curve got, which fixes furnace at 0, reflow at 1 and plain at
    // 2 for the later checks by index.
    ASSERT_EQ(r.AddToleranceCurve(Named<CFurnaceToleranceCurve>("furnace.tol")), 0);
    ASSERT_EQ(r.AddToleranceCurve(Named<CReflowToleranceCurve>("reflow.tol")), 1);
    ASSERT_EQ(r.AddToleranceCurve(Named<CToleranceCurve>("plain.tol")), 2);
    // Only the middle curve is deselected, so a flag that is lost or moved to a neighbour in a
    // copy shows up as a difference.
    r.SetToleranceCurveSelected(1, 0);
    ASSERT_EQ(r.AddIdealCurve(Named<CIdealCurve>("ideal.idl")), 0);
    r.SetTargetProfile(Named<COvenToleranceCurve>("target.tol"));
    r.SetShowTargetProfile(1);
}

// Furnace and reflow curves store the plain curve record, so only a copy
// (not a stored recipe) can keep their kind.
void ExpectSameCurves(const CRecipe& a, const CRecipe& b, bool kindsKept = true)
{
    ASSERT_EQ(a.GetToleranceCurveCount(), b.GetToleranceCurveCount());
    for (int i = 0; i < a.GetToleranceCurveCount(); ++i) {
        ASSERT_NE(b.GetToleranceCurve(i), nullptr);
        EXPECT_NE(a.GetToleranceCurve(i), b.GetToleranceCurve(i)) << "each recipe owns its curves";
        if (kindsKept) {
            // Comparing the dereferenced curves looks at their run-time classes. A copy cut down
            // to CToleranceCurve could still have the right filename and would fail only here.
            EXPECT_EQ(typeid(*a.GetToleranceCurve(i)), typeid(*b.GetToleranceCurve(i))) << i;
        }
        EXPECT_EQ(a.GetToleranceCurve(i)->GetFilename(), b.GetToleranceCurve(i)->GetFilename()) << i;
        EXPECT_EQ(a.IsToleranceCurveSelected(i), b.IsToleranceCurveSelected(i)) << i;
    }
    ASSERT_EQ(b.GetIdealCurveCount(), 1);
    ASSERT_NE(b.GetIdealCurve(0), nullptr) << "ideal curves are copied, not left empty";
    EXPECT_EQ(b.GetIdealCurve(0)->GetFilename(), CString("ideal.idl"));
    ASSERT_NE(b.GetTargetProfile(), nullptr);
    // Checked even when kindsKept is false: the target profile must come back from storage as an
    // oven curve.
    EXPECT_EQ(typeid(*b.GetTargetProfile()), typeid(COvenToleranceCurve));
    if (kindsKept) {
        EXPECT_TRUE(a.IsEqual(b));   // a loaded recipe also gains area-under-curve settings
    }
}

TEST(RecipeCurves, CopiesKeepEveryCurveAsItsOwnKind)
{
    auto source = std::make_unique<CRecipe>();
    FillCurves(*source);
    std::unique_ptr<CRecipe> clone(source->Clone());
    CRecipe copied(*source);
    ExpectSameCurves(*source, *clone);
    ExpectSameCurves(*source, copied);
    // The source lives on the heap so that it can be destroyed here, before the clone's target
    // profile is read.
    source.reset();
    EXPECT_EQ(clone->GetTargetProfile()->GetFilename(), CString("target.tol")) << "the clone owns its target profile";
}

TEST(RecipeCurves, StoredRecipeReadsItsCurvesBackWithTheirSelections)
{
    model_a::ScratchDir dir;
    CRecipe original;
    FillCurves(original);
    ASSERT_TRUE(model_a::StoreChild(dir.File("curves"), original));
    CRecipe loaded;
    ASSERT_TRUE(model_a::LoadChild(dir.File("curves"), loaded));
    ExpectSameCurves(original, loaded, false);
    // With the argument 1 only selected curves are counted: three were stored and curve 1 was
    // deselected, which leaves two.
    EXPECT_EQ(loaded.GetToleranceCurveCount(1), 2);
    EXPECT_EQ(loaded.GetShowTargetProfile(), 1);
}

TEST(RecipeCurves, AFifthCurveIsRefused)
{
    CRecipe r;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(r.AddToleranceCurve(new CToleranceCurve), i);
        ASSERT_EQ(r.AddIdealCurve(new CIdealCurve), i);
    }
    // A refused curve is not taken over by the recipe, so these two stay with the test and
    // unique_ptr frees them.
    std::unique_ptr<CToleranceCurve> fifth(new CToleranceCurve);
    std::unique_ptr<CIdealCurve> fifthIdeal(new CIdealCurve);
    EXPECT_EQ(r.AddToleranceCurve(fifth.get()), -1);
    EXPECT_EQ(r.AddIdealCurve(fifthIdeal.get()), -1);
    EXPECT_EQ(r.GetToleranceCurveCount(), 4);
    EXPECT_EQ(r.GetIdealCurveCount(), 4);
    // Valid indexes are 0 to 3 here, so 4 is one past the end and gives 0; a real removal gives 1.
    EXPECT_EQ(r.RemoveToleranceCurve(4), 0);
    EXPECT_EQ(r.RemoveToleranceCurve(0), 1);
    EXPECT_EQ(r.GetToleranceCurveCount(), 3);
}

TEST(RecipeCurves, Schema1CurvesAreNotSelected)
{
    model_a::ScratchDir dir;
    CRecipe two;
    // Storing two curves the normal way puts their own records in the file; only the recipe's
    // ClassData is replaced below.
    two.AddToleranceCurve(Named<CToleranceCurve>("a.tol"));
    two.AddToleranceCurve(Named<CToleranceCurve>("b.tol"));
    ASSERT_TRUE(model_a::StoreChild(dir.File("two"), two));
    // The same record with schema 1: its curve count is followed only by the
    // ideal count, the legacy value and the oven file.
    model_a::ArchiveBytes b;
    b.Class("CRecipe", 1).Str("").Str("").Str("").I64(0).I32(0).I32(0).I32(0).F64(0).F64(0);
    b.I32(0).I32(0).I32(2).I32(0).I32(0).Str("");
    {
        // The inner scope destroys both storages, record before root, before LoadChild opens the
        // same file.
        CStructuredStorage root(dir.File("two").c_str(), CStructuredStorage::modeReadWrite);
        CStructuredStorage record("Record", &root);
        ASSERT_TRUE(model_a::WriteStream(record, "ClassData", b.bytes));
    }
    CRecipe loaded;
    ASSERT_TRUE(model_a::LoadChild(dir.File("two"), loaded));
    EXPECT_EQ(loaded.GetToleranceCurveCount(), 2);
    // The curves themselves load, but neither counts as selected, since this record holds no flags
    // for them.
    EXPECT_EQ(loaded.GetToleranceCurveCount(1), 0);
    EXPECT_EQ(loaded.GetToleranceCurve(1)->GetFilename(), CString("b.tol"));
}

}  // namespace

}  // namespace recipe_curves_test
