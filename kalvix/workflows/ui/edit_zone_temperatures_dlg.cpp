/*
 * Shows a table in which the user notes the temperatures read at the zones inside the oven, beside
 * the recipe's set temperatures, which cannot be edited. OnInitDialog chooses a layout for one or
 * two heaters from the global options and fills the rows from the oven, the recipe and two lists
 * of readings. Column turns a logical column into its place in the chosen layout. OnOK reads the
 * cells back and replaces the two lists once every entry is accepted. The lists run by table row,
 * not by the oven's zone index, and temperatures are in degrees Celsius except in the text shown.
 * InstallZoneTemperatureEditor makes the dialog available to the rest of the program.
 */
#include "kalvix/workflows/ui/edit_zone_temperatures_dlg.h"

#include "kalvix/dialogs/ui/runfile/vekfile_notes_dlg.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace edit_zone_temperatures_local {

constexpr UINT kZoneTemperaturesCaption = 40752;
constexpr UINT kZoneTemperaturesSetPointHeader = 40753;
constexpr UINT kZoneTemperaturesFirstHeader = 40754;
constexpr UINT kZoneTemperaturesSecondHeader = 40755;
constexpr UINT kZoneTemperaturesBadEntry = 40756;
constexpr UINT kZoneTemperaturesNoZones = 508;
constexpr UINT kZoneTemperaturesSetHeader = 5507;
constexpr UINT kZoneTemperaturesReadingHeader = 1845;
constexpr UINT kZoneTemperaturesLower = 1749;
constexpr UINT kZoneTemperaturesUpper = 1750;
constexpr UINT kZoneTemperaturesNameHeader = 355;
// Over the zone numbers, in the table's corner.
constexpr UINT kZoneTemperaturesNumberHeader = 354;
constexpr int kZoneTemperaturesMostRowsShown = 14;
constexpr int kZoneTemperaturesMarkerSize = 12;

// The zone's heater marker: filled in the heated or unheated zones' colour.
QIcon ZoneHeaterMarker(bool heated)
{
    const COLORREF colour = ZoneMarkerColour(heated ? TRUE : FALSE);
    QPixmap marker(kZoneTemperaturesMarkerSize, kZoneTemperaturesMarkerSize);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    // The pen's outline reaches one pixel beyond the given size, so a side of 11 exactly fills the
    // 12-pixel picture.
    painter.drawRect(0, 0, kZoneTemperaturesMarkerSize - 1, kZoneTemperaturesMarkerSize - 1);
    return QIcon(marker);
}

QString ZoneTemperaturesText(UINT id)
{
    return kalvix::ui::ToQString(std::string_view(LoadStringText(id)));
}

// The table's corner button draws as an empty header section; this draws
// the button's text on it, like the column headers beside it.
class CZoneCornerPainter : public QObject
{
public:
    using QObject::QObject;
    // Returning true keeps the button from painting itself over the heading; other events are
    // passed on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* corner = qobject_cast<QAbstractButton*>(watched);
        if (corner == nullptr || event->type() != QEvent::Paint)
            return false;
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.state |= QStyle::State_Raised;
        option.rect = corner->rect();
        option.text = corner->text();
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        QStylePainter painter(corner);
        painter.drawControl(QStyle::CE_Header, option);
        return true;
    }
};

// The corner over the zone numbers carries their heading.
void SetZoneCornerText(QTableWidget* table, const QString& text)
{
    // The table offers no access to its corner button, so it is looked up as the direct child that
    // is a button. If none is found the corner stays without a heading.
    auto* corner = table->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner == nullptr)
        return;
    // The property marks a corner that already has its painter, so a further call changes the text
    // without installing a second filter. The painter is a child of the corner and is deleted with
    // it.
    if (corner->property("kalvixCornerPainted").isNull()) {
        corner->installEventFilter(new CZoneCornerPainter(corner));
        corner->setProperty("kalvixCornerPainted", true);
    }
    corner->setText(text);
    // The row headers are at least as wide as the heading.
    table->verticalHeader()->setMinimumWidth(corner->fontMetrics().horizontalAdvance(text) + 12);
}

const CUnitsFormatter* ZoneTemperaturesFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// An unset value gives an empty text. Without a formatter the value appears in degrees Celsius
// with one decimal.
QString ZoneTemperatureCell(double celsius)
{
    if (!IsValidValue(celsius))
        return QString();
    const CUnitsFormatter* units = ZoneTemperaturesFormatter();
    return units != nullptr ? kalvix::ui::ToQString(std::string_view(units->FormatTemperature(celsius)))
                            : QString::number(celsius, 'f', 1);
}

// Private item data kept beside the visible text. Editing a cell changes its text but not these
// two, which is how ReadZoneTemperatureCell recognises an untouched cell.
constexpr int kZoneTemperatureShownRole = Qt::UserRole + 1;
constexpr int kZoneTemperatureValueRole = Qt::UserRole + 2;

// A cell showing the value; it remembers the text and the value shown.
QTableWidgetItem* MakeZoneTemperatureItem(double celsius)
{
    const QString text = ZoneTemperatureCell(celsius);
    auto* item = new QTableWidgetItem(text);
    item->setData(kZoneTemperatureShownRole, text);
    item->setData(kZoneTemperatureValueRole, celsius);
    return item;
}

// The cell's temperature in degC: the value shown when its text was left
// as it was, not set for an empty cell. False when the text is no
// temperature.
bool ReadZoneTemperatureCell(const QTableWidgetItem* item, double& celsius)
{
    // Keeps the precision that the display drops. Without a formatter 183.26 is shown as 183.3,
    // and an untouched cell still returns 183.26; reading the text would change the value each
    // time the dialog is confirmed.
    if (item != nullptr && item->text() == item->data(kZoneTemperatureShownRole).toString()) {
        celsius = item->data(kZoneTemperatureValueRole).toDouble();
        return true;
    }
    // A missing item is treated like an empty one.
    const QString text = item != nullptr ? item->text().trimmed() : QString();
    if (text.isEmpty()) {
        // Clearing a cell is a valid entry: it removes the reading.
        celsius = kUnsetInvalid;
        return true;
    }
    const std::string typed = text.toStdString();
    // The formatter reads the text in the user's unit. Without one, a plain number is taken as
    // degrees Celsius, matching what ZoneTemperatureCell shows in that case.
    if (const CUnitsFormatter* units = ZoneTemperaturesFormatter())
        return units->ParseTemperature(typed, celsius, false);
    bool ok = false;
    celsius = text.toDouble(&ok);
    return ok;
}

// A header that names the user's temperature unit, with the heater below
// it in the two-heater layout.
QString ZoneTemperaturesHeader(UINT format, UINT heater)
{
    const CUnitsFormatter* units = ZoneTemperaturesFormatter();
    CString text;
    // The loaded text serves as the format and is given one string, the unit, which is empty
    // without a formatter.
    text.Format(LoadStringText(format).c_str(), units != nullptr ? units->GetTemperatureUnitText().c_str() : "");
    // A heater id of 0 means the layout for one heater, which has no second line.
    if (heater != 0)
        text += "\n" + CString(LoadStringText(heater).c_str());
    return kalvix::ui::ToQString(text);
}

// Two heaters are assumed when the options cannot be reached.
bool ZoneTemperaturesTwoHeaters()
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    return options == nullptr || options->GetOvenZonesHaveLowerAndUpperHeaters() != 0;
}

} // namespace edit_zone_temperatures_local

// With two heaters the enum value is the column itself. With one heater the lower heater's columns
// do not exist and give -1, which callers must check before they use the index; kColumnSecond, for
// example, becomes column 2 of three. The answer depends on m_bTwoHeaters, so it counts only after
// OnInitDialog has set that.
int CEditZoneTemperaturesDlg::Column(EZoneTemperatureColumn column) const
{
    if (m_bTwoHeaters)
        return static_cast<int>(column);
    switch (column) {
    case kColumnName: return 0;
    case kColumnSetPoint: return 1;
    case kColumnSecond: return 2;
    default: return -1;
    }
}

// Builds the empty table and the buttons; columns and rows wait for OnInitDialog. The oven and the
// recipe may both be null: the table then has no zones or no set temperatures.
CEditZoneTemperaturesDlg::CEditZoneTemperaturesDlg(QWidget* parent, const COven* oven, const CRecipe* recipe,
                                                   std::vector<double>& first, std::vector<double>& second)
    : CDialog(IDD, parent), m_oven(oven), m_recipe(recipe), m_first(first), m_second(second)
{
    using namespace edit_zone_temperatures_local;
    setWindowTitle(ZoneTemperaturesText(kZoneTemperaturesCaption));
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setMinimumWidth(380);
    AddControl(m_table, IDC_ZONE_TABLE);
    layout->addWidget(m_table);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

BOOL CEditZoneTemperaturesDlg::OnInitDialog()
{
    using namespace edit_zone_temperatures_local;
    CDialog::OnInitDialog();
    // Must be known before the first call of Column and stay unchanged while the dialog is open,
    // since OnOK finds the cells through the same mapping.
    m_bTwoHeaters = ZoneTemperaturesTwoHeaters();
    if (m_bTwoHeaters) {
        m_table->setColumnCount(5);
        // The headings must stand in the order of EZoneTemperatureColumn, because Column uses the
        // enum value as the index in this layout.
        m_table->setHorizontalHeaderLabels({ZoneTemperaturesText(kZoneTemperaturesNameHeader),
                                            ZoneTemperaturesHeader(kZoneTemperaturesSetHeader, kZoneTemperaturesLower),
                                            ZoneTemperaturesHeader(kZoneTemperaturesSetHeader, kZoneTemperaturesUpper),
                                            ZoneTemperaturesHeader(kZoneTemperaturesReadingHeader, kZoneTemperaturesLower),
                                            ZoneTemperaturesHeader(kZoneTemperaturesReadingHeader, kZoneTemperaturesUpper)});
    } else {
        m_table->setColumnCount(3);
        m_table->setHorizontalHeaderLabels({ZoneTemperaturesText(kZoneTemperaturesNameHeader),
                                            ZoneTemperaturesHeader(kZoneTemperaturesSetHeader, 0),
                                            ZoneTemperaturesHeader(kZoneTemperaturesReadingHeader, 0)});
    }
    SetZoneCornerText(m_table, ZoneTemperaturesText(kZoneTemperaturesNumberHeader));
    // One row per zone inside the oven.
    std::vector<int> zones;
    // Collects the oven index for each row. If zone 0 lies outside the oven and zone 1 inside, row
    // 0 stands for zone 1. Without an oven the list stays empty.
    for (int i = 0; m_oven != nullptr && i < m_oven->GetZoneCount(); ++i)
        if (const CZone* zone = m_oven->GetZone(i); zone != nullptr && zone->IsInsideOven())
            zones.push_back(i);
    const int rows = static_cast<int>(zones.size());
    m_table->setRowCount(rows);
    std::vector<bool> heated;
    for (int zone : zones)
        heated.push_back(m_oven->GetZone(zone)->IsHeated());
    // Works on all rows at once and gives one text per row, in the order of the flags.
    const std::vector<CString> numbers = HeatedZoneNumbers(heated);
    for (int row = 0; row < rows; ++row) {
        const size_t r = static_cast<size_t>(row);
        // A zone's row is headed by its heater marker, numbered when the zone
        // is heated.
        auto* header = new QTableWidgetItem(kalvix::ui::ToQString(numbers[r]));
        header->setIcon(ZoneHeaterMarker(heated[r]));
        auto* name = new QTableWidgetItem(kalvix::ui::ToQString(m_oven->GetZone(zones[r])->GetName()));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_table->setVerticalHeaderItem(row, header);
        m_table->setItem(row, Column(kColumnName), name);
        // The recipe's set temperatures, shown only; a zone whose settings
        // are held by its timing shows them greyed.
        CDegreesC lower, upper;
        // Stays 0 without a recipe, so the blank set temperatures are not greyed.
        int timed = 0;
        const bool planned = m_recipe != nullptr &&
                             m_recipe->GetOvenSettings().GetZoneSettings(zones[r], lower, upper, timed);
        // With one heater the lower set temperature has no column and is skipped; the upper one
        // fills the single set column.
        for (EZoneTemperatureColumn which : {kColumnFirstSetPoint, kColumnSetPoint}) {
            const int column = Column(which);
            if (column < 0)
                continue;
            const CDegreesC& value = which == kColumnFirstSetPoint ? lower : upper;
            auto* planItem = new QTableWidgetItem(planned ? ZoneTemperatureCell(value.GetCelsius()) : QString());
            planItem->setFlags(planItem->flags() & ~Qt::ItemIsEditable);
            if (timed != 0)
                planItem->setFlags(planItem->flags() & ~Qt::ItemIsEnabled);
            m_table->setItem(row, column, planItem);
        }
        // The lists may be shorter than the table, for instance empty when nothing was noted yet;
        // rows beyond their end start as unset, blank cells.
        if (m_bTwoHeaters)
            m_table->setItem(row, Column(kColumnFirst),
                             MakeZoneTemperatureItem(r < m_first.size() ? m_first[r] : kUnsetInvalid));
        m_table->setItem(row, Column(kColumnSecond),
                         MakeZoneTemperatureItem(r < m_second.size() ? m_second[r] : kUnsetInvalid));
    }
    // Remembered before the placeholder row is added, since the row count no longer tells the two
    // cases apart afterwards.
    m_bNoZones = rows == 0;
    if (m_bNoZones) {
        m_table->setRowCount(1);
        auto* none = new QTableWidgetItem(ZoneTemperaturesText(kZoneTemperaturesNoZones));
        // Enabled without being editable or selectable, so the notice cannot be mistaken for an
        // entry.
        none->setFlags(Qt::ItemIsEnabled);
        none->setBackground(QColor(225, 225, 225));
        m_table->setItem(0, 0, none);
        m_table->setSpan(0, 0, 1, m_table->columnCount());
    }
    // Tall enough for the rows up to a limit; beyond it the table scrolls.
    m_nShownRows = std::min(m_table->rowCount(), kZoneTemperaturesMostRowsShown);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    const int height = m_table->horizontalHeader()->sizeHint().height() + rowHeight * m_nShownRows +
                       2 * m_table->frameWidth();
    // Equal minimum and maximum fix the height, so resizing the dialog does not stretch the table.
    m_table->setMinimumHeight(height);
    m_table->setMaximumHeight(height);
    return TRUE;
}

// Accepts the readings, or keeps the dialog open at the first entry that is no temperature.
void CEditZoneTemperaturesDlg::OnOK()
{
    using namespace edit_zone_temperatures_local;
    // The placeholder row holds no readings, so the lists stay as they were instead of gaining an
    // entry for it.
    if (m_bNoZones) {
        CDialog::OnOK();
        return;
    }
    // Every cell is read before a list changes: a bad entry changes nothing.
    // Without lower heaters no lower-heater reading is noted.
    std::vector<double> first, second;
    // Both lists get one entry per row even if a column is missing: with one heater the first list
    // is filled with unset values. This keeps an entry's position equal to its row, as
    // OnInitDialog expects when the dialog is opened again.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        for (EZoneTemperatureColumn which : {kColumnFirst, kColumnSecond}) {
            const int column = Column(which);
            double celsius = kUnsetInvalid;
            if (column >= 0 && !ReadZoneTemperatureCell(m_table->item(row, column), celsius)) {
                // After the message the bad cell becomes the current one. Returning without the
                // base class's OnOK leaves the dialog open with everything typed so far.
                AfxMessageBox(LoadStringText(kZoneTemperaturesBadEntry).c_str(), MB_OK | MB_ICONEXCLAMATION);
                m_table->setCurrentCell(row, column);
                return;
            }
            (which == kColumnFirst ? first : second).push_back(celsius);
        }
    }
    // One entry per zone, noted or not.
    m_first = std::move(first);
    m_second = std::move(second);
    CDialog::OnOK();
}

// Has to run before the editor is first asked for. The registered function ignores the result of
// DoModal: on OK the dialog has already replaced the lists, and on cancel they keep their old
// values.
void InstallZoneTemperatureEditor()
{
    SetZoneTemperatureEditor([](QWidget* parent, const COven* oven, const CRecipe* recipe, std::vector<double>& first,
                                std::vector<double>& second) {
        CEditZoneTemperaturesDlg editor(parent, oven, recipe, first, second);
        editor.DoModal();
    });
}
