/*
 * Maps the product family code to concrete model choices: tolerance curve class, displayed zone
 * count and oven-start parameters. The functions without a family argument ask the installed hook
 * and forward to the overload that takes one, so the decisions sit in the latter. The hook is the
 * only shared state; it is asked again on each such call, so a changed family affects later calls
 * but not curves already created.
 */
#include "kalvix/model/process/family_choices.h"

#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/process/oven.h"

#include <utility>

namespace {

constexpr int kOvenFamily = 2;
constexpr int kReflowFamily = 3;
constexpr int kKilnFamily = 4;
constexpr int kFoodFamily = 6;
constexpr int kSolarFamily = 10;

// A function-local static is built on first use, so the hook can be set or read even during the
// start-up of other static objects.
std::function<int()>& FamilyHook()
{
    static std::function<int()> hook;
    return hook;
}

// A source that already is a Curve is copied with its derived data. Otherwise the cast to the base
// selects the base assignment: shared data is taken over and the derived members keep their
// defaults. The caller owns the result.
template <class Curve>
CToleranceCurve* CopyAs(const CToleranceCurve& source)
{
    if (const auto* same = dynamic_cast<const Curve*>(&source))
        return new Curve(*same);
    auto* curve = new Curve;
    static_cast<CToleranceCurve&>(*curve) = source;
    return curve;
}

} // namespace

void SetProductFamilyHook(std::function<int()> hook)
{
    FamilyHook() = std::move(hook);
}

int GetInstalledProductFamily()
{
    return FamilyHook() ? FamilyHook()() : 1;
}

CToleranceCurve* CreateToleranceCurve()
{
    return CreateToleranceCurve(GetInstalledProductFamily());
}

CToleranceCurve* CreateToleranceCurve(int productFamily)
{
    switch (productFamily) {
    case kOvenFamily: return new COvenToleranceCurve;
    case kFoodFamily: return new CMultiToleranceCurve;
    case kKilnFamily: return new CKilnToleranceCurve;
    default: return new CToleranceCurve;
    }
}

CToleranceCurve* CreateToleranceCurveCopy(const CToleranceCurve& source)
{
    return CreateToleranceCurveCopy(GetInstalledProductFamily(), source);
}

CToleranceCurve* CreateToleranceCurveCopy(int productFamily, const CToleranceCurve& source)
{
    switch (productFamily) {
    case kOvenFamily: return CopyAs<COvenToleranceCurve>(source);
    case kFoodFamily: return CopyAs<CMultiToleranceCurve>(source);
    case kKilnFamily: return CopyAs<CKilnToleranceCurve>(source);
    // Copies the base part only, whatever class the source has.
    default: return new CToleranceCurve(source);
    }
}

int GetDisplayedOvenZoneCount(const COven* oven)
{
    return GetDisplayedOvenZoneCount(GetInstalledProductFamily(), oven);
}

int GetDisplayedOvenZoneCount(int productFamily, const COven* oven)
{
    if (!oven)
        return 0;
    if (productFamily == kReflowFamily)
        return oven->GetHeatedZoneCount();
    return oven->GetZoneCount(0, IsTimedOvenType(oven->GetOvenTypeCode()) ? 1 : 0);
}

void GetAutoOvenStartParameters(int productFamily, const SOvenStartOverride* debugOverride, double& outer,
                                double& inner, int& count, int& divisor)
{
    // The override replaces all four values and outranks the family: a default-constructed one
    // gives solar 0.1 and 0.05, not 0.03 and 0.01.
    if (debugOverride) {
        outer = debugOverride->outerGradient;
        inner = debugOverride->innerGradient;
        count = debugOverride->gradientCount;
        divisor = debugOverride->divisor;
        return;
    }
    const bool solar = productFamily == kSolarFamily;
    outer = solar ? 0.03 : 0.1;
    inner = solar ? 0.01 : 0.05;
    count = 3;
    divisor = 3;
}
