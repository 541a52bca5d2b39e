// What the product family chooses: the oven editor and preview classes,
// the tolerance curve, the oven-start detection's
// parameters and the zone count the zones pages show.
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"
#include "kalvix/graph/ui/editors/g_process_oven_previews.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/process/family_choices.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace family_factories_test {

// Checks the choices through tables of cases, one row for each combination. The editor and preview
// factories receive just an oven type, so the family has to reach them through the options placed
// in the application services before each call; the curve, parameter and zone-count functions take
// the family as an argument. Objects are compared by their exact class, and numbers by value.
TEST(FamilyFactories, EachFamilyGetsItsEditorPreviewAndCurve)
{
    kalvix::ui::test::App();
    struct Case
    {
        int family;
        int ovenType;
        int lowerAndUpperHeaters;
        // A reference is enough here, since type_info objects last until the program ends.
        const std::type_info& editor;
        const std::type_info& preview;
        int durations;
        int lowerLines;
        const std::type_info& curve;
    };
    // Neighbouring rows differ in one input to show what decides. Oven type 2 gives reflow the
    // batch editor but lite the plain one, and kiln types 4 and 3 change editor and preview while
    // the curve stays the same.
    const std::vector<Case> cases{
        {kFamilyReflow, 2, 1, typeid(CGBatchOvenEditor), typeid(CGOvenPreview), 0, 1, typeid(CToleranceCurve)},
        {kFamilyKiln, 4, 1, typeid(CGKilnTunnelOvenEditor), typeid(CGKilnTunnelOvenPreview), 0, 1,
         typeid(CKilnToleranceCurve)},
        {kFamilyKiln, 3, 1, typeid(CGOvenEditor), typeid(CGOvenPreview), 0, 1, typeid(CKilnToleranceCurve)},
        {kFamilySolar, 6, 1, typeid(CGBatchOvenEditor), typeid(CGBatchOvenPreview), 1, 1, typeid(CToleranceCurve)},
        {kFamilySolar, 0, 1, typeid(CGOvenEditor), typeid(CGOvenPreview), 0, 1, typeid(CToleranceCurve)},
        {kFamilyOven, 0, 0, typeid(CGPaintOvenEditor), typeid(CGPaintOvenPreview), 0, 0, typeid(COvenToleranceCurve)},
        {kFamilyOven, 0, 1, typeid(CGPaintOvenEditor), typeid(CGPaintOvenPreview), 0, 1, typeid(COvenToleranceCurve)},
        {kFamilyFood, 1, 0, typeid(CGBatchOvenEditor), typeid(CGBatchOvenPreview), 0, 1, typeid(CMultiToleranceCurve)},
        {kFamilyLite, 2, 1, typeid(CGOvenEditor), typeid(CGOvenPreview), 0, 1, typeid(CToleranceCurve)},
        {kFamilyNone, 0, 1, typeid(CGOvenEditor), typeid(CGOvenPreview), 0, 1, typeid(CToleranceCurve)},
    };
    CUnitsFormatter formatter;
    for (const Case& c : cases) {
        // New services and options for each row, so no family or heater setting carries over from
        // the row before.
        CFakeAppServices services;
        CGlobalOptions options(c.family);
        // For the oven family this setting decides the lower limit lines: 0 gives none, 1 gives
        // them. The food row also has 0 and still shows them.
        options.SetOvenZonesHaveLowerAndUpperHeaters(c.lowerAndUpperHeaters);
        services.options = &options;
        services.unitsFormatter = &formatter;
        const auto editor = CreateOvenEditor(c.ovenType);
        ASSERT_TRUE(editor);
        // Dereferencing gives the class of the object itself, and the comparison is exact: a class
        // derived from the expected one would fail, where a dynamic_cast would accept it.
        EXPECT_EQ(typeid(*editor), c.editor) << c.family << " " << c.ovenType;
        EXPECT_EQ(editor->GetShowTimeInZone(), c.durations) << c.family << " " << c.ovenType;
        EXPECT_EQ(editor->GetShowLowerLimits(), c.lowerLines) << c.family;
        EXPECT_EQ(editor->GetShowUpperLimits(), 1);
        const auto preview = CreateOvenPreview(c.ovenType);
        ASSERT_TRUE(preview);
        EXPECT_EQ(typeid(*preview), c.preview) << c.family << " " << c.ovenType;
        const std::unique_ptr<CToleranceCurve> curve(CreateToleranceCurve(c.family));
        EXPECT_EQ(typeid(*curve), c.curve) << c.family;
        // The copy goes through its own factory, which must pick the family's class again; a copy
        // made as the base class would lose the kiln, oven or multi behaviour.
        const std::unique_ptr<CToleranceCurve> copy(CreateToleranceCurveCopy(c.family, *curve));
        EXPECT_EQ(typeid(*copy), c.curve) << c.family;
    }
}

TEST(FamilyFactories, TheOvenStartParametersAndTheShownZoneCount)
{
    struct Case
    {
        int family;
        bool overridden;
        double outer, inner;
        int count, divisor;
    };
    // The four values are all unlike the built-in ones, so the last row shows that each of them is
    // taken from the override. A null pointer means no override.
    SOvenStartOverride debug{0.5, 0.25, 7, 2};
    for (const Case& c : std::vector<Case>{{kFamilySolar, false, 0.03, 0.01, 3, 3},
                                           {kFamilyReflow, false, 0.1, 0.05, 3, 3},
                                           {kFamilySolar, true, 0.5, 0.25, 7, 2}}) {
        // Zero is not expected in any row, so an output the function failed to fill would show.
        double outer = 0, inner = 0;
        int count = 0, divisor = 0;
        GetAutoOvenStartParameters(c.family, c.overridden ? &debug : nullptr, outer, inner, count, divisor);
        EXPECT_DOUBLE_EQ(outer, c.outer) << c.family;
        EXPECT_DOUBLE_EQ(inner, c.inner) << c.family;
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(divisor, c.divisor);
    }
    // Entrance, a heated, an unheated and a timed zone inside, exit.
    COven oven;
    // Adds one zone at the end of the oven; the order of the calls below is the order of the
    // zones.
    auto zone = [&](int heated, int inside, int timed) {
        CZone z;
        z.SetHeated(heated);
        z.SetInsideOven(inside);
        z.SetTimedZone(timed);
        oven.AddZone(z);
    };
    zone(0, 0, 0);
    zone(1, 1, 0);
    zone(0, 1, 0);
    zone(1, 1, 1);
    zone(0, 0, 0);
    // Three of the five zones lie inside the oven, yet two are counted here for both families.
    // Once the oven has type code 1 the furnace count becomes 3, the number of zones inside.
    EXPECT_EQ(GetDisplayedOvenZoneCount(kFamilyReflow, &oven), 2);
    EXPECT_EQ(GetDisplayedOvenZoneCount(kFamilyFurnace, &oven), 2);
    oven.SetOvenTypeCode(1);
    EXPECT_EQ(GetDisplayedOvenZoneCount(kFamilyFurnace, &oven), 3);
    // A missing oven counts as no zones, so a caller may ask before one is chosen.
    EXPECT_EQ(GetDisplayedOvenZoneCount(kFamilyFurnace, nullptr), 0);
}

} // namespace family_factories_test
