// Zone range texts: the exchange with the first and last zone arrays and
// the zone choice list of the alarm grids.
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"
#include "kalvix/model/process/oven.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

#include <QLineEdit>

namespace alarm_zone_ranges_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

constexpr int kEditId = 1200;

class ZoneRangesTest : public AlarmGridFixture
{
protected:
    ZoneRangesTest() { dialog.AddControl(new QLineEdit(&dialog), kEditId); }

    // One exchange's arguments and results, passed through the untyped context pointer. The
    // defaults allow several ranges and no zone groups; a test changes just the fields it needs.
    struct SExchange
    {
        int multiple = 1;
        int groupsAllowed = 0;
        std::vector<COvenZoneGroup>* groups = nullptr;
        std::vector<int> firsts, lasts;
    };
    // Static so that it can be passed as a plain function pointer; the cast back relies on the
    // callers handing over an SExchange. The oven has eight zones here.
    static void Exchange(void* context, CDataExchange* pDX)
    {
        auto* e = static_cast<SExchange*>(context);
        DDX_ZoneRanges(e->multiple, pDX, kEditId, 8, e->firsts, e->lasts, e->groupsAllowed, e->groups);
    }
    void Type(const char* text) { dialog.SetDlgItemText(kEditId, text); }
    // TRUE runs the exchange from the edit control into the arrays. A refused text makes the
    // result FALSE.
    BOOL Save(SExchange& e) { return kalvix::ui::RunDataExchange(&dialog, TRUE, &Exchange, &e); }
    CString Choices(int& count, int groupsAllowed = 0)
    {
        CString list;
        count = BuildZoneRangeChoiceList(&dialog, kEditId, 8, list, groupsAllowed);
        return list;
    }

    CDialog dialog;
};

// The choice list is built even from text the exchange refuses, with zones brought into 1 to 8:
// "0" offers 1 and "12" offers 8. When multiple is 0, "2,4" saves just the first range, yet the
// list still offers both.
TEST_F(ZoneRangesTest, RangesExchangeBothWaysAndGiveTheirChoices)
{
    struct Case
    {
        const char* text;
        int multiple;
        bool saved;
        std::vector<int> firsts, lasts;
        std::vector<std::string> choices;
    };
    const Case cases[] = {
        {"1-3,5", 1, true, {1, 5}, {3, 5}, {"1-3", "5"}},
        {"0", 1, false, {}, {}, {"1"}},
        {"12", 1, false, {}, {}, {"8"}},
        {"5-3,1", 1, false, {}, {}, {"5-3", "1"}},
        {"1,5-3", 1, false, {}, {}, {"1", "5"}},
        {"2,4", 0, true, {2}, {2}, {"2", "4"}},
        {"", 1, true, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Type(c.text);
        // The messages are counted per case: a refused text must report exactly once and an
        // accepted one not at all.
        messages.clear();
        SExchange e;
        e.multiple = c.multiple;
        EXPECT_EQ(Save(e) != FALSE, c.saved) << c.text;
        EXPECT_EQ(messages.size(), c.saved ? 0u : 1u) << c.text;
        if (c.saved) {
            EXPECT_EQ(e.firsts, c.firsts) << c.text;
            EXPECT_EQ(e.lasts, c.lasts) << c.text;
        }
        int count = -1;
        const std::string list = Choices(count).GetString();
        std::string expected;
        if (!c.choices.empty()) {
            // The list opens with a fixed entry ahead of the zones, hence the count of choices
            // plus one: "1-3,5" gives 3. Empty text gives no list at all, not even that entry.
            expected = Text(33542);
            for (const std::string& entry : c.choices)
                expected += entry + "\r\n";
        }
        EXPECT_EQ(list, expected) << c.text;
        EXPECT_EQ(count, c.choices.empty() ? 0 : static_cast<int>(c.choices.size()) + 1) << c.text;
    }
}

// The arrays are read in pairs: 1 and 3 become "1-3", while 5 and 5 shorten to the single zone
// "5".
TEST_F(ZoneRangesTest, LoadingWritesTheRangesBack)
{
    SExchange e;
    e.firsts = {1, 5};
    e.lasts = {3, 5};
    ASSERT_TRUE(kalvix::ui::RunDataExchange(&dialog, FALSE, &Exchange, &e));
    EXPECT_EQ(dialog.GetDlgItemText(kEditId), CString("1-3,5"));
}

// "reflow" resolves to the group's zones 4 to 6. Loading goes the other way: the pair 4 and 6
// matches the group, so its name returns in the group's own spelling.
TEST_F(ZoneRangesTest, GroupNamesAreFoundWithoutCase)
{
    std::vector<COvenZoneGroup> groups{COvenZoneGroup("Reflow", 4, 6)};
    Type("reflow,2");
    SExchange e;
    e.groupsAllowed = 1;
    e.groups = &groups;
    ASSERT_TRUE(Save(e));
    EXPECT_EQ(e.firsts, (std::vector<int>{4, 2}));
    EXPECT_EQ(e.lasts, (std::vector<int>{6, 2}));
    ASSERT_TRUE(kalvix::ui::RunDataExchange(&dialog, FALSE, &Exchange, &e));
    EXPECT_EQ(dialog.GetDlgItemText(kEditId), CString("Reflow,2"));
    int count = 0;
    EXPECT_EQ(std::string(Choices(count, 1).GetString()), Text(33542) + "Reflow\r\n2\r\n");

    // A name that matches no group is refused, not skipped.
    Type("Soak");
    EXPECT_FALSE(Save(e));
}

} // namespace alarm_zone_ranges_test
