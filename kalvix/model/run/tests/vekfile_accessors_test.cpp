// The run's plain accessors: counts and elements of its lists, the owned
// objects it hands out, certificate texts and the combined fourth zoom.
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/calibration_details.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile_calculation.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vekfile_accessors_test {

using namespace vekfile_test;

// The prefix is loaded by its id and not spelled out, so the checks hold for whatever text the
// string table has there.
CString PrefixText()
{
    return CString(LoadStringText(33065).c_str());
}

TEST(VekfileAccessors, ListCountsAndElementsByIndex)
{
    CVekfile run(0);
    EXPECT_EQ(run.GetNotesPointCount(), 0);
    EXPECT_EQ(run.GetCalculationCount(), 0);
    EXPECT_EQ(run.GetCalculation(0), nullptr);
    EXPECT_EQ(run.GetLoggerStatistics(), nullptr);
    EXPECT_EQ(run.GetFurnaceSurveyDetails(), nullptr);
    EXPECT_TRUE(run.GetCorrectionText().IsEmpty());

    run.AddNotesPair(1.0, 2.0);
    run.AddNotesPair(3.0, 4.0);
    EXPECT_EQ(run.GetNotesPointCount(), 2);

    CVekfileCalculation first, second;
    // Indexes 5 and 9 differ from positions 0 and 1, so a lookup that went by the calculation's
    // index instead of its place in the list would fail.
    first.SetIndex(5);
    second.SetIndex(9);
    run.AddCalculation(first);
    run.AddCalculation(second);
    ASSERT_EQ(run.GetCalculationCount(), 2);
    struct Case {
        int index;
        int expected;   // -1: none
    };
    for (const Case& c : {Case{0, 5}, Case{1, 9}, Case{2, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.index);
        // Positions run from 0 to count - 1: with two entries, 2 and -1 both give null, which the
        // check maps to -1.
        const CVekfileCalculation* calc = run.GetCalculation(c.index);
        EXPECT_EQ(calc ? calc->GetIndex() : -1, c.expected);
    }
}

// The full serial number wins when both are set: 12 and 123456 give 123456. Without a full one the
// short number, 77, is used.
TEST(VekfileAccessors, CalCertNumberTextUsesFullOrShortSerial)
{
    CVekfile run(0);
    auto* full = new CCalCertInfo;
    full->m_nShortSerialNumber = 12;
    full->m_nSerialNumber = 123456;
    auto* shortOnly = new CCalCertInfo;
    shortOnly->m_nShortSerialNumber = 77;
    run.AddCalCertInfo(full);
    run.AddCalCertInfo(shortOnly);

    EXPECT_EQ(run.GetCalCertInfo(0), full);
    EXPECT_EQ(run.GetCalCertInfo(1), shortOnly);
    EXPECT_EQ(run.GetCalCertInfo(2), nullptr);
    EXPECT_EQ(run.GetCalCertInfo(-1), nullptr);

    // Filled beforehand, so a lookup that appended to the old text would show. A failed lookup has
    // to empty it as well, as the last check expects.
    CString text("stale");
    EXPECT_TRUE(run.GetCalCertNumberText(0, text));
    EXPECT_EQ(text, PrefixText() + CString("123456"));
    EXPECT_TRUE(run.GetCalCertNumberText(1, text));
    EXPECT_EQ(text, PrefixText() + CString("77"));
    EXPECT_FALSE(run.GetCalCertNumberText(2, text));
    EXPECT_TRUE(text.IsEmpty());
}

// The list is resized to the number of probes, 5 down to 3, and follows the run's probe order 3,
// 1, 7 without sorting.
TEST(VekfileAccessors, BasicProbeInfosLineUpWithProbesAndMatch)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({3, 1, 7}));
    std::vector<SProbeKey> list(5);
    EXPECT_EQ(run->GetBasicProbeInfos(list), 3);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list[static_cast<std::size_t>(i)] == run->GetProbeResult(i)->GetProbeKey());
    EXPECT_TRUE(run->MatchesBasicProbeInfo(list));

    std::unique_ptr<CVekfile> other(MakeRunWithProbes({3, 1}));
    // Keys 3 and 1 agree with the list; the missing 7 is enough to rule out a match.
    EXPECT_FALSE(other->MatchesBasicProbeInfo(list));
    CVekfile empty(0);
    // The list still holds three keys here, and a run without probes must clear it.
    EXPECT_EQ(empty.GetBasicProbeInfos(list), 0);
    EXPECT_TRUE(list.empty());
}

TEST(VekfileAccessors, CombinedFourthZoomUsesFourthZoomsOnly)
{
    // The full zoom spans 1 s to 9 s; the fourth zoom keeps its default
    // (start and end 0), which is the one combined.
    CVekfile run(0);
    run.SetFullZoom(CZoom(CMilliseconds(1000), CMilliseconds(9000), 10.0, 90.0));
    ASSERT_TRUE(run.HasFourthZoom());
    CZoom full, fourth;
    // The same flags on the full zoom give 1 s to 9 s, so the zeros of the fourth zoom below
    // cannot have come from the full one.
    run.GetCombinedFullZoom(full, false, true, false);
    EXPECT_EQ(full.GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(full.GetEndTime().GetMilliseconds(), 9000);
    run.GetCombinedFourthZoom(fourth, false, true, false);
    EXPECT_EQ(fourth.GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(fourth.GetEndTime().GetMilliseconds(), 0);

    // Only multi-logger members count with that flag: nothing is left.
    run.GetCombinedFourthZoom(fourth, false, true, true);
    // `fourth` held 0 and 0 from the call before, so the empty markers show that the result is
    // reset before zooms are combined. This run is not marked as multi-logger and adds nothing, so
    // the markers remain.
    EXPECT_EQ(fourth.GetStartTime().GetMilliseconds(), CZoom::kEmptyStart);
    EXPECT_EQ(fourth.GetEndTime().GetMilliseconds(), CZoom::kEmptyEnd);
}

// The run takes over the object it is given, hence no delete here. Setting the same pointer again
// must not free it, and a replaced object must not be used after the call.
TEST(VekfileAccessors, CalibrationDetailsAreOwnedAndReplaced)
{
    CVekfile run(0);
    auto* first = new CCalibrationDetails;
    run.SetCalibrationDetails(first);
    EXPECT_EQ(run.GetCalibrationDetails(), first);
    run.SetCalibrationDetails(first);   // the same object stays
    EXPECT_EQ(run.GetCalibrationDetails(), first);
    auto* second = new CCalibrationDetails;
    run.SetCalibrationDetails(second);
    EXPECT_EQ(run.GetCalibrationDetails(), second);
    run.SetCalibrationDetails(nullptr);
    EXPECT_EQ(run.GetCalibrationDetails(), nullptr);
}

// Adds one to a shared counter while it exists, which makes the deletion of a hook visible, and
// remembers the last oven made so that the test can recognise it.
struct CountingOvenCreator : COvenCreator {
    // Borrowed, and written by the destructor, so the counter has to outlive the hook.
    int* alive;
    COven* made = nullptr;
    explicit CountingOvenCreator(int* counter) : alive(counter) { ++*alive; }
    ~CountingOvenCreator() override { --*alive; }
    COven* CreateOven() override { return made = new COven; }
};

// The hook belongs to the class and not to one run, so it would stay in place for later tests;
// setting null at the end removes it.
TEST(VekfileAccessors, OvenCreatorHookIsUsedAndReplaced)
{
    int alive = 0;
    auto* hook = new CountingOvenCreator(&alive);
    CVekfile::SetOvenCreator(hook);
    std::unique_ptr<COven> oven(CreateOven());
    // Has to come before the next SetOvenCreator, which deletes the hook and `made` with it.
    EXPECT_EQ(oven.get(), hook->made);
    CVekfile::SetOvenCreator(new CountingOvenCreator(&alive));
    EXPECT_EQ(alive, 1);   // the first hook was deleted
    CVekfile::SetOvenCreator(nullptr);
    EXPECT_EQ(alive, 0);
    std::unique_ptr<COven> plain(CreateOven());
    EXPECT_NE(plain, nullptr);
}

// A document-like owner answering the run model's factory calls: kind 1 gets
// the object it hands out, any other kind (or a switched-off owner) nothing.
struct FactoryOwner {
    bool answer = true;
    int calls = 0;
    int lastKind = 0;
    CProduct* product = nullptr;
    CRecipe* recipe = nullptr;
    template <class Made>
    int Answer(const SFactoryRequest<Made>& request, Made*& made)
    {
        // Counted before the refusal below, so requests the owner declines are in the number as
        // well.
        ++calls;
        lastKind = request.kind;
        // 0 tells the caller that nothing was made and leaves request.made as it was; 1 comes with
        // the new object in it.
        if (!answer || lastKind != 1)
            return 0;
        *request.made = made = new Made;
        return 1;
    }
    int MakeProduct(const SFactoryRequest<CProduct>& request) { return Answer(request, product); }
    int MakeRecipe(const SFactoryRequest<CRecipe>& request) { return Answer(request, recipe); }
};

// A factory handler of the owner that counts itself alive (with its copies)
// while a hook holds it.
struct SCounted {
    int* alive;
    explicit SCounted(int* counter) : alive(counter) { ++*alive; }
    // Copies count as well. Declaring this constructor suppresses the implicit move, so moving a
    // handler goes through it too. A destructor undoes each count, so 0 means that no handler is
    // left.
    SCounted(const SCounted& other) : alive(other.alive) { ++*alive; }
    SCounted& operator=(const SCounted&) = delete;
    ~SCounted() { --*alive; }
};
ProductFactoryHandler CountedProductHook(FactoryOwner* owner, int* alive)
{
    // The owner is captured as a plain pointer and must outlive the hook, while the counted member
    // lives and dies with the closure.
    return [owner, counted = SCounted(alive)](const SFactoryRequest<CProduct>& r) { return owner->MakeProduct(r); };
}
RecipeFactoryHandler CountedRecipeHook(FactoryOwner* owner, int* alive)
{
    return [owner, counted = SCounted(alive)](const SFactoryRequest<CRecipe>& r) { return owner->MakeRecipe(r); };
}

TEST(VekfileAccessors, FactoryHooksMakeDefaultProductsAndRecipes)
{
    FactoryOwner owner;
    int alive = 0;
    SetProductFactoryHook(CountedProductHook(&owner, &alive), &owner);
    SetRecipeFactoryHook(CountedRecipeHook(&owner, &alive));
    EXPECT_TRUE(HasProductFactoryHook());
    EXPECT_TRUE(HasRecipeFactoryHook());
    // Naming an owner is optional: the product hook was set with one, the recipe hook without,
    // which reads back as null.
    EXPECT_EQ(GetProductFactoryHookOwner(), &owner);
    EXPECT_EQ(GetRecipeFactoryHookOwner(), nullptr);

    // A new process file's default parts come from the owner, asked for kind 1.
    {
        CProcessFile file;
        file.CreateDefaultParts();
        EXPECT_EQ(file.GetProduct(), owner.product);
        EXPECT_EQ(file.GetRecipe(), owner.recipe);
        EXPECT_EQ(owner.lastKind, 1);
    }

    // An owner that answers nothing leaves the plain objects.
    owner.answer = false;
    owner.calls = 0;
    // The earlier objects were handed to the process file, which is gone by now. Clearing the
    // pointers makes the null check below speak for the new calls.
    owner.product = nullptr;
    owner.recipe = nullptr;
    std::unique_ptr<CProduct> product(CreateProduct());
    std::unique_ptr<CRecipe> recipe(CreateRecipe());
    EXPECT_NE(product, nullptr);
    EXPECT_NE(recipe, nullptr);
    EXPECT_EQ(owner.product, nullptr);
    // The owner was asked once for each object and declined both times, and plain ones were made
    // instead.
    EXPECT_EQ(owner.calls, 2);

    // Replacing a handler drops the old one; null removes the hook.
    SetProductFactoryHook(CountedProductHook(&owner, &alive));
    // One handler for products and one for recipes: the replaced product handler is gone.
    EXPECT_EQ(alive, 2);
    SetProductFactoryHook(nullptr);
    SetRecipeFactoryHook(nullptr);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(HasProductFactoryHook());
    EXPECT_EQ(GetProductFactoryHookOwner(), nullptr);
    std::unique_ptr<CProduct> plain(CreateProduct());
    EXPECT_NE(plain, nullptr);
    // Still 2 from before: with the hook removed, CreateProduct no longer asks the owner.
    EXPECT_EQ(owner.calls, 2);
}

}  // namespace vekfile_accessors_test
