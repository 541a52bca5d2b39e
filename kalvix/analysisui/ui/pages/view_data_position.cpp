#include "kalvix/analysisui/ui/pages/view_data_position.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"

#include <cmath>

namespace view_data_position {

constexpr UINT IDS_DISTANCE_HEADER = 33650;
constexpr UINT IDS_CYCLE_HEADER = 33758;
constexpr UINT IDS_PUSHES_HEADER = 33633;
constexpr UINT IDS_CARS_HEADER = 33634;
constexpr int kCyclicOvenType = 2;

const COven* PositionOven(const CVekfile* run)
{
    return run != nullptr ? run->GetOven() : nullptr;
}

} // namespace view_data_position

CString FillViewDataText(UINT id, const CString& argument)
{
    CString text = kalvix::ui::LoadKitString(id);
    if (text.Find("%1") >= 0)
        text.Replace("%1", argument.GetString());
    else
        text.Replace("%s", argument.GetString());
    return text;
}

CString ViewDataPositionHeader(const CVekfile* run, const CUnitsFormatter* formatter, bool countPushes)
{
    const COven* oven = view_data_position::PositionOven(run);
    if (formatter == nullptr || oven == nullptr)
        return CString();
    switch (oven->GetOvenTypeCode()) {
    case view_data_position::kCyclicOvenType:
        // Cycles carry no unit text here.
        return FillViewDataText(view_data_position::IDS_CYCLE_HEADER, CString());
    case CKilnRecipe::kKilnOvenType:
        return kalvix::ui::LoadKitString(countPushes ? view_data_position::IDS_PUSHES_HEADER
                                                     : view_data_position::IDS_CARS_HEADER);
    default:
        return FillViewDataText(view_data_position::IDS_DISTANCE_HEADER, CString(formatter->GetLengthUnitText().c_str()));
    }
}

CString ViewDataPositionText(const CVekfile* run, const CUnitsFormatter* formatter, const CMilliseconds& time)
{
    double position = 0.0;
    if (formatter == nullptr || run == nullptr || !run->GetPositionAtTime(time, nullptr, position))
        return CString();
    const COven* oven = view_data_position::PositionOven(run);
    if (oven != nullptr && oven->GetOvenTypeCode() == CKilnRecipe::kKilnOvenType) {
        // A kiln counts the cars pushed in: one more each car length.
        const auto* kiln = dynamic_cast<const CKilnRecipe*>(run->GetRecipe());
        const double car = kiln != nullptr ? kiln->GetCarLength().GetMillimeters() : 0.0;
        const int count = car > 0.0 ? static_cast<int>(std::floor(position / car)) + 1 : 0;
        CString text;
        if (count > 0)
            text.Format("%d", count);
        return text;
    }
    return CString(formatter->FormatLength(position).c_str());
}
