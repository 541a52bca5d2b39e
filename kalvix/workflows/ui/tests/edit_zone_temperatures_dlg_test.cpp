// The zone-temperature editor: a row per zone inside the oven, the lists
// written back in place on OK only with one entry per zone, an entry that is
// no temperature refused with the lists left alone, values nobody edited
// kept exactly; ovens without lower heaters show one set temperature and one
// reading.
#include "kalvix/workflows/ui/edit_zone_temperatures_dlg.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <vector>

namespace edit_zone_temperatures_dlg_test {
namespace {

using Column = CEditZoneTemperaturesDlg::EZoneTemperatureColumn;

// The tests drive the editor as a user would, but from code: build it over two lists, call
// EnsureInitialised to fill the table, type into cells, call OnOK, then look at the lists and the
// end code. The editor writes into the very vectors it was given, so they must outlive it and have
// to be set before the table is filled. Both default lists are shorter than the two zones inside
// the oven, so a plain OK already has to lengthen them.
class EditZoneTemperatures : public ::testing::Test
{
protected:
    EditZoneTemperatures()
    {
        // Qt needs its application object before a widget is built, so this comes ahead of any
        // editor.
        kalvix::ui::test::App();
        m_app.unitsFormatter = &units;
        oven.CreateZones(4);   // the entry, two zones inside, the exit
    }
    // A missing item and an empty cell both give an empty string. A column the editor does not
    // show has index -1, for which Qt finds no item, so it reads as empty too.
    QString Cell(CEditZoneTemperaturesDlg& editor, int row, Column column) const
    {
        const QTableWidgetItem* item = editor.GetTable()->item(row, editor.Column(column));
        return item != nullptr ? item->text() : QString();
    }
    // The text is set on the item itself, so the cell's editable flag is not consulted. The item
    // is not checked for null: the row must exist and the column must be one that is shown.
    static void Type(CEditZoneTemperaturesDlg& editor, int row, Column column, const char* text)
    {
        editor.GetTable()->item(row, editor.Column(column))->setText(QString::fromLatin1(text));
    }

    CUnitsFormatter units;
    COven oven;
    std::vector<double> first{200.0};
    std::vector<double> second{kUnsetInvalid};

    // Declared after the formatter it points to, so it is destroyed before it.
    CFakeAppServices m_app;
};

TEST_F(EditZoneTemperatures, ARowPerZoneInsideTheOvenAndOnlyOkWritesTheListsBack)
{
    CEditZoneTemperaturesDlg editor(nullptr, &oven, nullptr, first, second);
    editor.EnsureInitialised();
    // Four zones less the entry and the exit leave two rows; row 0 is zone 1 of the oven.
    ASSERT_EQ(editor.GetTable()->rowCount(), 2);
    EXPECT_EQ(Cell(editor, 0, CEditZoneTemperaturesDlg::kColumnFirst).toStdString(), units.FormatTemperature(200.0));
    EXPECT_TRUE(Cell(editor, 0, CEditZoneTemperaturesDlg::kColumnSecond).isEmpty()) << "not noted";
    EXPECT_TRUE(Cell(editor, 1, CEditZoneTemperaturesDlg::kColumnFirst).isEmpty());
    EXPECT_FALSE(editor.GetTable()->item(0, editor.Column(CEditZoneTemperaturesDlg::kColumnSetPoint))->flags() &
                 Qt::ItemIsEditable);

    int messages = 0;
    // The handler answers the message box in place of a user, so the refusal cannot block the
    // test, and it counts how often one was asked for.
    kalvix::ui::CScopedMessageBoxHandler boxes([&messages](const kalvix::ui::SMessageBoxRequest&) {
        ++messages;
        return IDOK;
    });
    // Row 1 lies past the end of the one-entry list, so this entry has no stored value to fall
    // back on.
    Type(editor, 1, CEditZoneTemperaturesDlg::kColumnSecond, "hot");
    editor.OnOK();
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(editor.GetEndCode(), 0) << "the window stays open";
    // The list would have two entries after a successful OK. Still having one shows that the
    // refusal comes before even the lengthening.
    EXPECT_EQ(second.size(), 1u) << "nothing written";

    // The same editor is used again: after a refusal the user can correct the entry and press OK
    // once more.
    Type(editor, 1, CEditZoneTemperaturesDlg::kColumnSecond, "215");
    // An empty cell is a valid entry, unlike "hot": the 200 it held becomes the unset marker, not
    // 0.
    Type(editor, 0, CEditZoneTemperaturesDlg::kColumnFirst, "");
    editor.OnOK();
    EXPECT_EQ(editor.GetEndCode(), IDOK);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0], kUnsetInvalid) << "an emptied cell is no longer noted";
    EXPECT_EQ(first[1], kUnsetInvalid);
    EXPECT_DOUBLE_EQ(second[1], 215.0);
}

TEST_F(EditZoneTemperatures, OkWithoutEditsKeepsValuesMoreExactThanTheirText)
{
    // Neither value survives being formatted and read again, so OK must take an unedited cell from
    // the list and not from its text.
    first = {200.04};
    second = {-5.06};
    CEditZoneTemperaturesDlg editor(nullptr, &oven, nullptr, first, second);
    editor.EnsureInitialised();
    editor.OnOK();
    // The vectors are compared exactly, without a tolerance, so a rounded value would fail. It
    // also relies on the unset marker being equal to itself, which a NaN would not be.
    EXPECT_EQ(first, (std::vector<double>{200.04, kUnsetInvalid}));
    EXPECT_EQ(second, (std::vector<double>{-5.06, kUnsetInvalid}));
}

// OK writes one entry per zone inside the oven: longer lists are cut to the
// zones, shorter ones filled with readings not noted, and zones whose
// readings are emptied keep their place.
TEST_F(EditZoneTemperatures, OkWritesOneEntryPerZoneInsideTheOven)
{
    struct SCase
    {
        std::vector<double> first, second;
        std::vector<double> firstAfter, secondAfter;
    };
    // With two zones inside, the first case drops 220 and the third entry of the second list, the
    // empty lists grow to two unset entries, and the single readings each gain one unset entry
    // behind them.
    const SCase cases[] = {
        {{200.0, 210.0, 220.0}, {190.0, kUnsetInvalid, kUnsetInvalid}, {200.0, 210.0}, {190.0, kUnsetInvalid}},
        {{}, {}, {kUnsetInvalid, kUnsetInvalid}, {kUnsetInvalid, kUnsetInvalid}},
        {{200.0}, {190.0}, {200.0, kUnsetInvalid}, {190.0, kUnsetInvalid}},
    };
    for (const SCase& c : cases) {
        // The lists are set before the editor is built, because the previous pass has left its own
        // results in them.
        first = c.first;
        second = c.second;
        CEditZoneTemperaturesDlg editor(nullptr, &oven, nullptr, first, second);
        editor.EnsureInitialised();
        EXPECT_EQ(editor.GetTable()->rowCount(), 2) << "only the zones inside the oven";
        editor.OnOK();
        EXPECT_EQ(first, c.firstAfter) << c.first.size() << " entries";
        EXPECT_EQ(second, c.secondAfter) << c.second.size() << " entries";
    }
}

TEST_F(EditZoneTemperatures, FahrenheitEntriesAreKeptInCelsius)
{
    // The unit is changed before the table is filled, so the cells are both shown and read in
    // Fahrenheit.
    units.SetTemperatureUnit(1);
    CEditZoneTemperaturesDlg editor(nullptr, &oven, nullptr, first, second);
    editor.EnsureInitialised();
    Type(editor, 0, CEditZoneTemperaturesDlg::kColumnSecond, "212");
    editor.OnOK();
    ASSERT_EQ(second.size(), 2u);
    // (212 - 32) * 5 / 9 gives 100. The small tolerance allows for rounding in the conversion.
    EXPECT_NEAR(second[0], 100.0, 1e-9);
    // This cell was shown converted, as 392 degrees Fahrenheit, but was not edited, so no
    // conversion back may touch the stored 200.
    EXPECT_DOUBLE_EQ(first[0], 200.0) << "untouched cells keep their value";
}

TEST_F(EditZoneTemperatures, AnOvenWithoutInnerZonesSaysSoAndOkKeepsTheLists)
{
    CScopedStringTable texts({{508, "No zones inside the oven"}});
    COven bare;
    bare.CreateZones(2);   // only the entry and the exit
    std::vector<double> none;
    std::vector<double> noneEither;
    CEditZoneTemperaturesDlg editor(nullptr, &bare, nullptr, none, noneEither);
    editor.EnsureInitialised();
    ASSERT_TRUE(editor.HasNoZones());
    // The message takes up a row of its own, so the row count cannot tell an oven with no inner
    // zones from one with a single zone; HasNoZones can.
    ASSERT_EQ(editor.GetTable()->rowCount(), 1);
    EXPECT_EQ(editor.GetTable()->item(0, 0)->text().toStdString(), "No zones inside the oven");
    EXPECT_EQ(editor.GetTable()->columnSpan(0, 0), editor.GetTable()->columnCount());
    EXPECT_FALSE(editor.GetTable()->item(0, 0)->flags() & Qt::ItemIsEditable);
    // Changed after the table was filled, so that a write by OK would show: cutting the list to
    // its zero zones would leave it empty instead of holding 5.
    none = {5.0};
    editor.OnOK();
    EXPECT_EQ(editor.GetEndCode(), IDOK);
    EXPECT_EQ(none, (std::vector<double>{5.0})) << "nothing read back";
    EXPECT_TRUE(noneEither.empty());
}

TEST_F(EditZoneTemperatures, TheHeatersOptionChoosesTheSetTemperaturesAndReadingsShown)
{
    CRecipe recipe;
    COvenSettings& settings = recipe.GetOvenSettings();
    // The count includes the entry and the exit, as the oven's does, so settings 1 and 2 belong to
    // rows 0 and 1.
    settings.SetZoneCount(4);
    // The lower heater's temperature comes first, then the upper's. The last argument marks a
    // timed zone: 0 here, 1 for the next zone.
    settings.SetZoneSettings(1, CDegreesC(150.0, kUnitCelsius), CDegreesC(160.0, kUnitCelsius), 0);
    settings.SetZoneSettings(2, CDegreesC(170.0, kUnitCelsius), CDegreesC(180.0, kUnitCelsius), 1);
    CGlobalOptions options;
    m_app.options = &options;
    struct Case {
        int twoHeaters;
        int columns;
    };
    // With two heaters the columns are the name, two set temperatures and two readings; with one
    // heater a set temperature and a reading drop out, leaving 3.
    for (const Case& c : {Case{1, 5}, Case{0, 3}}) {
        SCOPED_TRACE(c.twoHeaters);
        options.SetOvenZonesHaveLowerAndUpperHeaters(c.twoHeaters);
        // Filled again on each pass, since OK writes into both lists.
        first = {200.0, 201.0};
        second = {210.0, 211.0};
        CEditZoneTemperaturesDlg editor(nullptr, &oven, &recipe, first, second);
        editor.EnsureInitialised();
        ASSERT_EQ(editor.GetTable()->columnCount(), c.columns);
        EXPECT_EQ(Cell(editor, 0, CEditZoneTemperaturesDlg::kColumnSetPoint).toStdString(), units.FormatTemperature(160.0))
            << "the upper heater's set temperature";
        EXPECT_EQ(Cell(editor, 1, CEditZoneTemperaturesDlg::kColumnSecond).toStdString(), units.FormatTemperature(211.0));
        const QTableWidgetItem* timedSet = editor.GetTable()->item(1, editor.Column(CEditZoneTemperaturesDlg::kColumnSetPoint));
        EXPECT_FALSE(timedSet->flags() & Qt::ItemIsEnabled) << "a timed zone's settings are greyed";
        EXPECT_TRUE(editor.GetTable()->item(0, editor.Column(CEditZoneTemperaturesDlg::kColumnSetPoint))->flags() &
                    Qt::ItemIsEnabled);
        if (c.twoHeaters) {
            EXPECT_EQ(Cell(editor, 0, CEditZoneTemperaturesDlg::kColumnFirstSetPoint).toStdString(),
                      units.FormatTemperature(150.0));
            Type(editor, 0, CEditZoneTemperaturesDlg::kColumnFirst, "190");
        } else {
            // Column returns -1 for a column left out, so callers must check it before using it as
            // a table index.
            EXPECT_EQ(editor.Column(CEditZoneTemperaturesDlg::kColumnFirst), -1);
            EXPECT_EQ(editor.Column(CEditZoneTemperaturesDlg::kColumnFirstSetPoint), -1);
        }
        Type(editor, 0, CEditZoneTemperaturesDlg::kColumnSecond, "215");
        editor.OnOK();
        ASSERT_EQ(editor.GetEndCode(), IDOK);
        EXPECT_EQ(second, (std::vector<double>{215.0, 211.0}));
        // With one heater the 200 and 201 passed in are cleared, not kept, although their column
        // was never shown.
        if (c.twoHeaters)
            EXPECT_EQ(first, (std::vector<double>{190.0, 201.0}));
        else
            EXPECT_EQ(first, (std::vector<double>{kUnsetInvalid, kUnsetInvalid})) << "no lower heater, nothing noted";
    }
    // The options are local to the test and go before the fixture does, so the services must not
    // keep pointing to them.
    m_app.options = nullptr;
}

TEST_F(EditZoneTemperatures, EachZoneRowCarriesItsHeaterMarkerAndName)
{
    COven line;
    line.CreateZones(5);   // the entry, three zones inside, the exit
    line.GetZone(1)->SetName("Preheat");
    line.GetZone(2)->SetName("Gap");
    line.GetZone(2)->SetHeated(0);
    line.GetZone(3)->SetName("Peak");
    // Samples the middle pixel of the row's icon. A header without an icon gives an invalid
    // colour, which matches neither red nor blue, so the check fails without reading a null image.
    const auto markerColour = [](const QTableWidgetItem* header) {
        const QImage marker = header->icon().pixmap(12, 12).toImage();
        return marker.isNull() ? QColor() : QColor(marker.pixel(marker.width() / 2, marker.height() / 2));
    };
    CGlobalOptions options;
    m_app.options = &options;
    for (int twoHeaters : {1, 0}) {
        SCOPED_TRACE(twoHeaters);
        options.SetOvenZonesHaveLowerAndUpperHeaters(twoHeaters);
        // Four readings for three zones: the number of rows must come from the oven, not from the
        // longer list.
        std::vector<double> a{201.0, 202.0, 203.0, 204.0}, b;
        CEditZoneTemperaturesDlg editor(nullptr, &line, nullptr, a, b);
        editor.EnsureInitialised();
        QTableWidget* table = editor.GetTable();
        ASSERT_EQ(table->rowCount(), 3) << "three zones, not the list's fourth entry";
        // The corner over the zone numbers names them.
        const auto* corner = table->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        // Qt offers no accessor for the table's corner button, so it is looked up by type among
        // the direct children, which leaves out buttons nested deeper.
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->text().toStdString(), LoadStringText(354));
        // The corner is as wide as the row header, so a narrower header would cut its text off.
        EXPECT_GE(table->verticalHeader()->minimumWidth(), corner->fontMetrics().horizontalAdvance(corner->text()));
        // The unheated zone has a blue marker and uses up no number, so the third zone is numbered
        // 2, not 3.
        const struct {
            const char* number;
            const char* name;
            QColor marker;
        } rows[] = {{"1", "Preheat", Qt::red}, {"", "Gap", Qt::blue}, {"2", "Peak", Qt::red}};
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const QTableWidgetItem* header = table->verticalHeaderItem(row);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->text().toStdString(), rows[row].number) << "only heated zones are numbered";
            EXPECT_EQ(markerColour(header), rows[row].marker);
            EXPECT_EQ(Cell(editor, row, CEditZoneTemperaturesDlg::kColumnName).toStdString(), rows[row].name);
            EXPECT_FALSE(table->item(row, editor.Column(CEditZoneTemperaturesDlg::kColumnName))->flags() &
                         Qt::ItemIsEditable);
        }
    }
    m_app.options = nullptr;
}

TEST_F(EditZoneTemperatures, ManyZonesShowFourteenRowsAndScroll)
{
    struct Case {
        int inside, shown;
    };
    for (const Case& c : {Case{10, 10}, Case{20, 14}}) {
        COven big;
        // Two more for the entry and the exit, which get no row.
        big.CreateZones(c.inside + 2);
        std::vector<double> a, b;
        CEditZoneTemperaturesDlg editor(nullptr, &big, nullptr, a, b);
        editor.EnsureInitialised();
        EXPECT_EQ(editor.GetTable()->rowCount(), c.inside);
        EXPECT_EQ(editor.GetShownRowCount(), c.shown);
        const int rowHeight = editor.GetTable()->verticalHeader()->defaultSectionSize();
        // The height must follow the rows shown, not the rows held. With rows of 30 pixels, 20
        // zones must stay under 16 * 30 + 40 = 520, while twenty full rows would need 600.
        EXPECT_LT(editor.GetTable()->maximumHeight(), (c.shown + 2) * rowHeight + 40) << c.inside;
    }
}

} // namespace
} // namespace edit_zone_temperatures_dlg_test
