/*
 * Checks the exchange between an edit field and a value with a unit, in both directions.
 * UpdateData(FALSE) formats the value into the field and UpdateData(TRUE) reads it back; the
 * dialog passes both on to a function supplied by the test. The formatter is shared by all
 * exchanges and installed for the length of one test, and message boxes are caught and recorded
 * instead of shown, so a failed read can be checked by its text, type and help id.
 */
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/datetime.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace units_exchange_test {

namespace {

// In these messages %s takes a unit or date pattern, and %1 to %3 the limits and their unit. The
// id of a text also serves as the help id of its message.
const CStringTable::Texts kTexts = {
    {33117, "mm"}, {33118, "cm"}, {33110, "Enter a temperature in %s."}, {33111, "Enter a length in %s."},
    {33114, "Enter a length between %1 and %2 %3."}, {33152, "Enter the date as %s."},
    {33157, "Enter a whole number between %1 and %2."}, {33158, "Enter a whole number."},
    {33133, "D"}, {33134, "M"}, {33135, "Y"}, {33115, "deg"}, {33171, "C"}, {33172, "F"},
};

enum : int { IDC_FIELD = 500 };

// One edit field exchanged by a function the test gives.
class CFieldDlg : public CDialog
{
public:
    // The function usually captures the test's variables by reference, so they must be declared
    // before the dialog and outlive it.
    explicit CFieldDlg(std::function<void(CDataExchange*)> exchange) : m_exchange(std::move(exchange))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(AddControl(new QLineEdit, IDC_FIELD));
    }
    QLineEdit* Field() const { return GetDlgItemAs<QLineEdit>(IDC_FIELD); }
    void DoDataExchange(CDataExchange* pDX) override { m_exchange(pDX); }

private:
    std::function<void(CDataExchange*)> m_exchange;
};

struct Shown
{
    std::string text;
    UINT type;
    UINT helpId;
};

// The formatter is installed by pointer, so TearDown takes it out again before the members are
// destroyed.
class UnitsExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override { CUnitsExchange::SetFormatter(&formatter); }
    void TearDown() override { CUnitsExchange::SetFormatter(nullptr); }

    CScopedStringTable texts{kTexts};
    CUnitsFormatter formatter;
    std::vector<Shown> shown;
    // Answers each box with IDOK at once, since nobody is there to close it. It writes to shown,
    // which is declared above it and so is destroyed later.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        shown.push_back({r.text, r.type, r.helpId});
        return IDOK;
    }};
};

TEST_F(UnitsExchangeTest, LengthFieldInCentimetresWithRoundedLimits)
{
    formatter.SetLengthUnit(1);   // cm
    CMillimeters length(12.6, kLengthMillimeters);
    CFieldDlg dlg([&](CDataExchange* pDX) {
        CUnitsExchange::DDX_Length(pDX, IDC_FIELD, length);
        // Comes after DDX_Length, which has just stored the new length that is checked here. No
        // field id is passed: on failure the focus goes to the field exchanged last.
        CUnitsExchange::DDV_Length(pDX, length.GetMillimeters(), CMillimeters(12.34, kLengthMillimeters),
                                   CMillimeters(100.0, kLengthMillimeters));
    });
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    // 12.6 mm are 1.26 cm, shown with one decimal.
    EXPECT_EQ(dlg.Field()->text(), QStringLiteral("1.3"));

    dlg.Field()->setText(QStringLiteral("1.25"));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    // What is typed is not rounded to the shown decimals: 1.25 cm are stored as 12.5 mm.
    EXPECT_DOUBLE_EQ(length.GetMillimeters(), 12.5);
    EXPECT_TRUE(shown.empty());

    dlg.show();
    QApplication::processEvents();
    dlg.Field()->setText(QStringLiteral("1.1"));
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(shown.size(), 1u);
    // The lower limit of 12.34 mm is shown as 1.2 cm, and 1.1 lies below it.
    EXPECT_EQ(shown[0].text, "Enter a length between 1.2 and 10.0 cm.");
    EXPECT_EQ(shown[0].type, MB_ICONWARNING);
    EXPECT_EQ(shown[0].helpId, 33114u);
    EXPECT_EQ(dlg.focusWidget(), dlg.Field());
    EXPECT_EQ(dlg.Field()->selectedText(), QStringLiteral("1.1"));
}

// A text that cannot be read must leave the value alone, show one message and bring the focus back
// to the field. In millimetres 12.5 is such a text, although centimetres accept 1.25.
TEST_F(UnitsExchangeTest, UnreadableTextKeepsTheValue)
{
    struct Case
    {
        const char* text;
        bool date;
        const char* message;
        bool selected;
    };
    const Case cases[] = {
        {"12.5", false, "Enter a length in mm.", true},
        {"", true, "Enter the date as dd/mm/yyyy.", false},   // dates focus without selecting
    };
    for (const Case& c : cases) {
        shown.clear();
        double mm = 7;
        COleDateTime date(2020, 1, 2, 0, 0, 0);
        CFieldDlg dlg([&](CDataExchange* pDX) {
            if (c.date)
                CUnitsExchange::DDX_Date(pDX, IDC_FIELD, date);
            else
                CUnitsExchange::DDX_Length(pDX, IDC_FIELD, mm);
        });
        dlg.show();
        QApplication::processEvents();
        dlg.Field()->setText(QString::fromLatin1(c.text));
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
        ASSERT_EQ(shown.size(), 1u);
        // For dates only the start is compared, so the pattern in the message may vary.
        if (!c.date)
            EXPECT_EQ(shown[0].text, c.message);
        else
            EXPECT_EQ(shown[0].text.rfind("Enter the date as ", 0), 0u) << shown[0].text;
        // This sets reading errors apart from limit errors, which carry the warning icon.
        EXPECT_EQ(shown[0].type & MB_ICONMASK, 0u) << "reading messages have no icon";
        EXPECT_EQ(mm, 7);
        EXPECT_EQ(dlg.focusWidget(), dlg.Field());
        // An empty field has nothing to select, whatever the case asks for.
        EXPECT_EQ(dlg.Field()->hasSelectedText(), c.selected && *c.text) << c.text;
    }
}

// One dialog runs three exchanges in turn: step is captured by reference, so changing it changes
// what the next UpdateData does.
TEST_F(UnitsExchangeTest, IntegersTemperaturesAndTheNullPointer)
{
    formatter.SetTemperatureUnit(1);   // Fahrenheit
    formatter.SetShowDegreeSymbol(false);
    int count = 5;
    CDegreesC temperature(100.0, 1);
    int step = 0;
    CFieldDlg dlg([&](CDataExchange* pDX) {
        if (step == 0) {
            CUnitsExchange::DDX_Int(pDX, IDC_FIELD, &count);
            CUnitsExchange::DDV_Int(pDX, count, 0, 10);
        } else if (step == 1) {
            CUnitsExchange::DDX_Temperature(pDX, IDC_FIELD, temperature);
        } else {
            CUnitsExchange::DDX_Int(pDX, IDC_FIELD, nullptr);
        }
    });
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.Field()->text(), QStringLiteral("5"));
    dlg.Field()->setText(QStringLiteral("11"));
    // 11 can be read as a number but fails the limits of 0 to 10 that are checked next.
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Enter a whole number between 0 and 10.");
    EXPECT_EQ(shown[0].helpId, 33157u);

    step = 1;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    // 100 °C are 100 * 9 / 5 + 32 = 212 °F, and the 32 entered below reads back as 0 °C.
    EXPECT_EQ(dlg.Field()->text(), QStringLiteral("212.0"));   // the temperature decimals
    dlg.Field()->setText(QStringLiteral("32"));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_NEAR(temperature.GetCelsius(), 0.0, 1e-9);

    step = 2;
    dlg.Field()->setText(QStringLiteral("not a number"));
    // With a null pointer the field is not read at all, so even this text raises no error.
    EXPECT_TRUE(dlg.UpdateData(TRUE)) << "no value, no exchange";
}

} // namespace

}  // namespace units_exchange_test
