/*
 * Translates between lists of zone ranges and their text form, such as "1" or "3-5" joined by a
 * separator from the resources. DDX_ZoneRanges moves the ranges between two parallel vectors and a
 * dialog control, checking numbers on the way in. BuildZoneRangeChoiceList turns a control's text
 * into drop-down lines, correcting numbers instead of rejecting them. Both take the text apart
 * with SplitZoneRanges.
 */
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/model/process/oven.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The items of a range text: each with whether a separator followed it.
struct SZoneRangeItem
{
    CString text;
    // False for the last item alone, which ends with the text and not with a separator.
    bool separated = false;
};

// With "," as separator, "1,3-4" gives "1" (separated) and "3-4" (not separated), and "1," gives
// "1" and an empty last item. There is at least one item, even for an empty text.
std::vector<SZoneRangeItem> SplitZoneRanges(const CString& text, const CString& separator)
{
    std::vector<SZoneRangeItem> items;
    int start = 0;
    // An empty separator would never move start forward, so the text is then kept as a single
    // item.
    while (!separator.IsEmpty()) {
        const int found = text.Find(separator.GetString(), start);
        if (found < 0)
            break;
        items.push_back({text.Mid(start, found - start), true});
        start = found + separator.GetLength();
    }
    items.push_back({text.Mid(start), false});
    return items;
}

// Drops an empty last item, so a trailing separator adds no range. An empty item before a
// separator still counts.
bool IsLastItemTaken(const SZoneRangeItem& item, const CString& separator)
{
    if (item.separated || item.text.Find('-') >= 0)
        return true;
    return !item.text.IsEmpty() && item.text != separator;
}

} // namespace

void DDX_ZoneRanges(int multiple, CDataExchange* pDX, int controlId, int maxZone, std::vector<int>& firsts,
                    std::vector<int>& lasts, int groupsAllowed, const std::vector<COvenZoneGroup>* groups)
{
    const CString separator = AlarmGridText(24452);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // Stops at the shorter vector, as a range needs both ends.
        for (std::size_t i = 0; i < firsts.size() && i < lasts.size(); ++i) {
            CString item;
            CString name;
            if (groupsAllowed && FindZoneGroupName(groups, firsts[i], lasts[i], name) && !name.IsEmpty())
                item = name;
            else if (firsts[i] == lasts[i])
                item.Format("%d", firsts[i]);
            else
                item.Format("%d-%d", firsts[i], lasts[i]);
            if (i > 0)
                text += separator;
            text += item;
        }
        DDX_Text(pDX, controlId, text);
        return;
    }
    firsts.clear();
    lasts.clear();
    CString text;
    DDX_Text(pDX, controlId, text);
    // Keeps the permitted range 1 to highest valid even if maxZone is 0 or negative.
    const int highest = std::max(1, maxZone);
    for (const SZoneRangeItem& item : SplitZoneRanges(text, separator)) {
        if (!IsLastItemTaken(item, separator))
            break;
        const int dash = item.text.Find('-');
        int first = 0, last = 0;
        if (dash < 0) {
            // atoi gives 0 for text without a leading number. With groups allowed, 0 means the
            // text is looked up as a group name; "2nd" still counts as zone 2.
            const int number = std::atoi(item.text.GetString());
            if (!groupsAllowed || number != 0) {
                DDV_MinMaxInt(pDX, number, 1, highest);
                first = last = number;
            } else if (CString name = item.text; !FindZoneGroupRange(groups, name.Trim(), first, last)) {
                // 0 lies below the minimum of 1, so this check is bound to fail and reports the
                // unknown name.
                DDV_MinMaxInt(pDX, 0, 1, highest);
            }
        } else {
            first = std::atoi(item.text.Left(dash).GetString());
            DDV_MinMaxInt(pDX, first, 1, highest);
            last = std::atoi(item.text.Mid(dash + 1).GetString());
            // The first zone is the lower bound here, so "5-3" is refused.
            DDV_MinMaxInt(pDX, last, first, highest);
        }
        firsts.push_back(first);
        lasts.push_back(last);
        // Where a single range is wanted, the text after the first separator is ignored.
        if (item.separated && !multiple)
            break;
    }
}

// Returns the number of entries including the fixed first one, or 0 with an empty list if the
// control is missing or has no text.
int BuildZoneRangeChoiceList(QWidget* dialog, int controlId, int maxZone, CString& list, int groupsAllowed)
{
    list.Empty();
    QWidget* control = dialog ? kalvix::ui::FindControl(dialog, controlId) : nullptr;
    if (!control)
        return 0;
    const CString text = kalvix::ui::GetControlText(control);
    if (text.IsEmpty())
        return 0;
    const CString separator = AlarmGridText(24452);
    const int highest = std::max(1, maxZone);
    // With maxZone 8, "0-12" becomes "1-8".
    auto clamp = [highest](int n) { return std::clamp(n, 1, highest); };
    std::vector<CString> entries;
    for (const SZoneRangeItem& item : SplitZoneRanges(text, separator)) {
        const int dash = item.text.Find('-');
        if (!item.separated && dash < 0 && (item.text.IsEmpty() || item.text == separator))
            continue;
        CString entry;
        if (dash < 0) {
            // A text without a number is kept as typed if groups are allowed; otherwise it becomes
            // 1.
            const int number = std::atoi(item.text.GetString());
            if (groupsAllowed && number == 0)
                entry = item.text;
            else
                entry.Format("%d", std::min(number <= 0 ? 1 : number, highest));
        } else {
            const int a = clamp(std::atoi(item.text.Left(dash).GetString()));
            const int b = clamp(std::atoi(item.text.Mid(dash + 1).GetString()));
            // A last item "4-4" is shortened to "4", and so is a reversed one: "5-3" gives "5".
            // Before a separator both ends stay.
            if (item.separated || a < b)
                entry.Format("%d-%d", a, b);
            else
                entry.Format("%d", a);
        }
        entries.push_back(entry);
    }
    list = AlarmGridText(33542);
    for (const CString& entry : entries)
        list += entry + "\r\n";
    return static_cast<int>(entries.size()) + 1;
}
