/*
 * Runs the event table in two layouts that share the table, the range messages and OnOK. The
 * general layout copies the caller's events into m_rows, and from then on table row n belongs to
 * m_rows[n]; adding and removing change both together. The cells hold what the user types, and
 * OnOK has ReadRows or ReadTwoEvents parse them into a fresh list, which replaces the caller's
 * once every row has passed. The two-event layout does not fill m_rows and works from the caller's
 * list. That list is held by pointer, so it must outlive the dialog.
 */
#include "kalvix/comms/ui/reset/multiple_events_dlg.h"

#include "kalvix/comms/ui/comms_dialog_parts.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kEventsDlgTitle = 39850;
constexpr UINT kEventsDlgIntervalColumn = 39851;
constexpr UINT kEventsDlgStartColumn = 39852;
constexpr UINT kEventsDlgValueColumn = 39853;
// Start condition names, in the order of CMultipleEventsDlg::StartTypes;
// then the name of a condition the table does not edit.
constexpr UINT kEventsDlgStartNames[] = {39854, 39855, 39856, 39857};
constexpr UINT kEventsDlgKeptStart = 39858;
constexpr UINT kEventsDlgAdd = 39859;
constexpr UINT kEventsDlgRemove = 39860;
constexpr UINT kEventsDlgIntervalRange = 39861;
constexpr UINT kEventsDlgLevelRange = 39862;
constexpr UINT kEventsDlgDelayNoTime = 39863;

// The two-event layout.
constexpr UINT kTwoEventsTitle = 2842;
constexpr UINT kTwoEventsFirstName = 2843;
constexpr UINT kTwoEventsSecondName = 2844;
constexpr UINT kTwoEventsLayout = 2845;  // row 0 height, then the four column widths
constexpr UINT kTwoEventsTemperatureColumn = 1516;
constexpr UINT kTwoEventsTimeColumn = 2790;
constexpr int kTwoEventsMost = 2;
// Limits in degrees Celsius, the unit in which an event stores its level; they are converted for
// the user's unit where they are shown or compared.
constexpr double kTwoEventsLeastCelsius = -150.0;
constexpr double kTwoEventsMostCelsius = 1750.0;

// Kinds 1 and 2 keep a Celsius level in m_value, while kind 6 keeps a delay in milliseconds in the
// same field, so the kind must be known before the value is shown or read.
bool IsEventsDlgLevelType(unsigned type)
{
    return type == 1 || type == 2;
}

QString EventsDlgText(UINT id)
{
    return kalvix::ui::ToQString(LoadCommsUiText(id));
}

// The message of id with its row number and two bounds.
CString EventsDlgRangeMessage(UINT id, int row, const CString& least, const CString& most)
{
    // Rows count from 0 in the code and from 1 in the message, so row 0 fills %1 with 1. A text
    // without %2 and %3 simply ignores the bounds.
    CString text = LoadCommsUiText(id);
    text.Replace("%1", CString(std::to_string(row + 1).c_str()));
    text.Replace("%2", least);
    text.Replace("%3", most);
    return text;
}

CString EventsDlgTemperature(double celsius)
{
    return CString(CUnitsExchange::Formatter().FormatTemperature(celsius).c_str());
}

} // namespace

// The longest interval is raised to the shortest if it lies below it, since std::clamp in AddEvent
// is undefined with reversed bounds: 5000 and 1000 become 5000 and 5000. A maxEvents of 0 or less
// becomes 1.
CMultipleEventsDlg::CMultipleEventsDlg(QWidget* parent, std::vector<StructEventInformation>* events,
                                       long long leastInterval, long long mostInterval, int maxEvents,
                                       STriggerLevelRange levels)
    : CDialog(IDD_MULTIPLE_EVENTS, parent), m_pEvents(events), m_leastInterval(leastInterval),
      m_mostInterval(std::max(leastInterval, mostInterval)), m_nMaxEvents(std::max(1, maxEvents)), m_levels(levels)
{
}

// The time range is 1 s to 10 min until the setters replace it. They store their values as given,
// and the list must be set before the dialog opens, because the rows are made then.
CMultipleEventsDlg::CMultipleEventsDlg(QWidget* parent)
    : CDialog(IDD_MULTIPLE_EVENTS, parent), m_pEvents(nullptr), m_leastInterval(1000), m_mostInterval(600000),
      m_nMaxEvents(kTwoEventsMost), m_bTwoEvents(true)
{
}

// With Fahrenheit as the user's unit the limits come out as -238 and 3182.
void CMultipleEventsDlg::GetTemperatureRange(double& least, double& most)
{
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    least = units.ConvertTemperatureForDisplay(kTwoEventsLeastCelsius);
    most = units.ConvertTemperatureForDisplay(kTwoEventsMostCelsius);
}

void CMultipleEventsDlg::InitializeGrid()
{
    setWindowTitle(EventsDlgText(kTwoEventsTitle));
    auto* layout = new QVBoxLayout(this);
    m_pTable = new QTableWidget(0, 4, this);
    AddControl(m_pTable, IDC_EVENTS_TABLE);
    layout->addWidget(m_pTable);
    layout->addLayout(MakeDialogButtonRow(this, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    QString temperatureHeader = EventsDlgText(kTwoEventsTemperatureColumn);
    temperatureHeader.replace(QStringLiteral("%1"), kalvix::ui::ToQString(units.GetTemperatureUnitText()));
    QString timeHeader = EventsDlgText(kTwoEventsTimeColumn);
    timeHeader.replace(QStringLiteral("%1"), kalvix::ui::ToQString(units.GetSpeedTimeUnitText(2)));
    m_pTable->setHorizontalHeaderLabels({QString(), QString(), temperatureHeader, timeHeader});
    // Entry 0 of the layout list is the header height and entries 1 to 4 are the column widths; an
    // entry that is absent or not positive leaves Qt's own size in place.
    int size = 0;
    if (GetResourceListInt(0, kTwoEventsLayout, &size) && size > 0)
        m_pTable->horizontalHeader()->setFixedHeight(size);
    for (int column = 0; column < 4; ++column)
        if (GetResourceListInt(column + 1, kTwoEventsLayout, &size) && size > 0)
            m_pTable->setColumnWidth(column, size);
    // A null list gives an empty table, and events after the second get no row. The row count must
    // be set before the cells, as QTableWidget does not take items for rows it does not have.
    const int rows = m_pEvents != nullptr ? std::min(kTwoEventsMost, static_cast<int>(m_pEvents->size())) : 0;
    m_pTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const StructEventInformation& event = (*m_pEvents)[static_cast<std::size_t>(row)];
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        // Without the editable flag the number and name cells are read-only; the temperature and
        // time cells keep the default flags and can be edited.
        number->setFlags(Qt::ItemIsEnabled);
        m_pTable->setItem(row, kTwoEventsNumber, number);
        auto* name = new QTableWidgetItem(EventsDlgText(row == 0 ? kTwoEventsFirstName : kTwoEventsSecondName));
        name->setFlags(Qt::ItemIsEnabled);
        m_pTable->setItem(row, kTwoEventsName, name);
        m_pTable->setItem(row, kTwoEventsTemperature,
                          new QTableWidgetItem(QString::number(units.ConvertTemperatureForDisplay(event.m_value), 'f', 1)));
        m_pTable->setItem(row, kTwoEventsTime,
                          new QTableWidgetItem(kalvix::ui::ToQString(FormatResetInterval(event.m_interval))));
    }
}

// Needs a list that is not null and has not shrunk since the rows were made, because the table's
// row numbers index the copy.
bool CMultipleEventsDlg::ReadTwoEvents(std::vector<StructEventInformation>& out)
{
    // Starting from a full copy keeps the events without a row, and the fields this table does not
    // show, as they were.
    out = *m_pEvents;
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    double least = 0;
    double most = 0;
    GetTemperatureRange(least, most);
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        StructEventInformation& event = out[static_cast<std::size_t>(row)];
        const QTableWidgetItem* temperatureItem = m_pTable->item(row, kTwoEventsTemperature);
        bool read = temperatureItem != nullptr;
        // A decimal comma is accepted, so 21,5 reads as 21.5. The read flag now also turns false
        // when the text is no number.
        const double shown = read ? temperatureItem->text().trimmed().replace(',', '.').toDouble(&read) : 0.0;
        // The margin is half of the last digit shown, so a limit that was rounded to one decimal
        // for display is not refused for the rounding.
        if (!read || shown < least - 0.05 || shown > most + 0.05) {
            Refuse(row, kTwoEventsTemperature,
                   EventsDlgRangeMessage(kEventsDlgLevelRange, row, EventsDlgTemperature(kTwoEventsLeastCelsius),
                                         EventsDlgTemperature(kTwoEventsMostCelsius)));
            return false;
        }
        const QTableWidgetItem* timeItem = m_pTable->item(row, kTwoEventsTime);
        long long time = 0;
        if (timeItem == nullptr || !ParseResetInterval(kalvix::ui::ToCString(timeItem->text().trimmed()), time)
            || time < m_leastInterval || time > m_mostInterval) {
            Refuse(row, kTwoEventsTime,
                   EventsDlgRangeMessage(kEventsDlgIntervalRange, row, FormatResetInterval(m_leastInterval),
                                         FormatResetInterval(m_mostInterval)));
            return false;
        }
        // Rounds to a tenth in the user's unit before converting, the precision the cell shows:
        // 21.46 gives 214.6, then 215, and is stored as 21.5 degrees.
        event.m_value = units.ConvertTemperatureFromDisplay(std::round(shown * 10.0) / 10.0);
        event.m_interval = time;
        // This layout has no start column, so the row alone decides the kind, whatever the event
        // held before.
        event.m_nTriggerType = row == 0 ? 1 : 2;
    }
    return true;
}

const std::vector<unsigned>& CMultipleEventsDlg::StartTypes()
{
    // FillRow uses the position in this list as index into kEventsDlgStartNames, so both must keep
    // the same order and length; a code added here alone would read past the end of the names.
    static const std::vector<unsigned> types = {0, 1, 2, 6};
    return types;
}

BOOL CMultipleEventsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bTwoEvents) {
        InitializeGrid();
        return TRUE;
    }
    setWindowTitle(EventsDlgText(kEventsDlgTitle));
    auto* layout = new QVBoxLayout(this);
    m_pTable = new QTableWidget(0, 3, this);
    AddControl(m_pTable, IDC_EVENTS_TABLE);
    m_pTable->setHorizontalHeaderLabels({EventsDlgText(kEventsDlgIntervalColumn), EventsDlgText(kEventsDlgStartColumn),
                                         EventsDlgText(kEventsDlgValueColumn)});
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_pTable);

    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton(EventsDlgText(kEventsDlgAdd), this);
    AddControl(add, IDC_EVENTS_ADD);
    auto* remove = new QPushButton(EventsDlgText(kEventsDlgRemove), this);
    AddControl(remove, IDC_EVENTS_REMOVE);
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addLayout(MakeDialogButtonRow(this, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}), 1);
    layout->addLayout(rowButtons);
    connect(add, &QPushButton::clicked, this, [this] { AddEvent(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveEvent(); });

    // Edits go to a copy, which is what lets Cancel leave the caller's events alone. Events above
    // the maximum are cut from the copy, so a later OK stores the shortened list.
    m_rows = m_pEvents ? *m_pEvents : std::vector<StructEventInformation>{};
    if (static_cast<int>(m_rows.size()) > m_nMaxEvents)
        m_rows.resize(static_cast<std::size_t>(m_nMaxEvents));
    m_pTable->setRowCount(static_cast<int>(m_rows.size()));
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        FillRow(row, m_rows[static_cast<std::size_t>(row)]);
    UpdateButtons();
    return TRUE;
}

// The row must already exist in the table. The combo box carries the condition code as item data,
// which ReadRows takes back, so the displayed names play no part in reading.
void CMultipleEventsDlg::FillRow(int row, const StructEventInformation& event)
{
    m_pTable->setItem(row, kColumnInterval, new QTableWidgetItem(kalvix::ui::ToQString(FormatResetInterval(event.m_interval))));
    auto* start = new QComboBox(m_pTable);
    const std::vector<unsigned>& types = StartTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
        start->addItem(EventsDlgText(kEventsDlgStartNames[i]), types[i]);
    int index = start->findData(event.m_nTriggerType);
    // The added entry holds the event's own code, so an untouched row reads back the same
    // condition; the entry exists in this row's box alone.
    if (index < 0) {
        // A date or a combined condition stays as it was programmed.
        start->addItem(EventsDlgText(kEventsDlgKeptStart), event.m_nTriggerType);
        index = start->count() - 1;
    }
    start->setCurrentIndex(index);
    m_pTable->setCellWidget(row, kColumnStart, start);
    CString value;
    // Other kinds show an empty value cell.
    if (IsEventsDlgLevelType(event.m_nTriggerType))
        value = EventsDlgTemperature(event.m_value);
    else if (event.m_nTriggerType == 6)
        value = FormatResetInterval(std::llround(event.m_value));
    m_pTable->setItem(row, kColumnValue, new QTableWidgetItem(kalvix::ui::ToQString(value)));
}

// The limits match the tests in AddEvent and RemoveEvent, so a button is disabled exactly when its
// action would return false.
void CMultipleEventsDlg::UpdateButtons()
{
    const int rows = m_pTable ? m_pTable->rowCount() : 0;
    EnableDlgItem(IDC_EVENTS_ADD, rows < m_nMaxEvents);
    EnableDlgItem(IDC_EVENTS_REMOVE, rows > 1);
}

bool CMultipleEventsDlg::AddEvent()
{
    if (!m_pTable || m_pTable->rowCount() >= m_nMaxEvents)
        return false;
    StructEventInformation event;
    // The table has no columns for probes and mode, so a new event takes them from the last one;
    // with no event to copy from, they keep the structure's defaults.
    if (!m_rows.empty()) {
        event.m_probeMaskLow = m_rows.back().m_probeMaskLow;
        event.m_probeMaskHigh = m_rows.back().m_probeMaskHigh;
        event.m_nLoggingMode = m_rows.back().m_nLoggingMode;
    }
    // Three seconds, moved into the allowed range: with a shortest interval of 10000 ms the new
    // row starts at 10000.
    event.m_interval = std::clamp(3000LL, m_leastInterval, m_mostInterval);
    event.m_nTriggerType = 1;
    event.m_value = 100;
    event.m_dateTime = COleDateTime::GetCurrentTime();
    // The event joins m_rows as well as the table, or ReadRows would index past the end of its
    // copy.
    m_rows.push_back(event);
    const int row = m_pTable->rowCount();
    m_pTable->setRowCount(row + 1);
    FillRow(row, event);
    UpdateButtons();
    return true;
}

bool CMultipleEventsDlg::RemoveEvent()
{
    if (!m_pTable || m_pTable->rowCount() < 2)
        return false;
    // currentRow is -1 when no cell is current, and the last row is taken then.
    int row = m_pTable->currentRow();
    if (row < 0 || row >= m_pTable->rowCount())
        row = m_pTable->rowCount() - 1;
    // Both removals use the same row, so the rows below move up together and each keeps its own
    // probes and mode.
    m_pTable->removeRow(row);
    m_rows.erase(m_rows.begin() + row);
    UpdateButtons();
    return true;
}

// The message comes first and is modal; once it is closed the refused cell becomes current and
// opens for editing, so the user can correct it at once.
void CMultipleEventsDlg::Refuse(int row, int column, const CString& message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    m_pTable->setCurrentCell(row, column);
    if (QTableWidgetItem* item = m_pTable->item(row, column))
        m_pTable->editItem(item);
}

bool CMultipleEventsDlg::ReadRows(std::vector<StructEventInformation>& out)
{
    // The copy brings along what the cells do not show: probes, mode, and the value of a condition
    // this table does not edit. After a refusal it may be half updated, and OnOK drops it.
    out = m_rows;
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        StructEventInformation& event = out[static_cast<std::size_t>(row)];
        const QTableWidgetItem* intervalItem = m_pTable->item(row, kColumnInterval);
        long long interval = 0;
        if (!intervalItem || !ParseResetInterval(kalvix::ui::ToCString(intervalItem->text().trimmed()), interval) ||
            interval < m_leastInterval || interval > m_mostInterval) {
            Refuse(row, kColumnInterval,
                   EventsDlgRangeMessage(kEventsDlgIntervalRange, row, FormatResetInterval(m_leastInterval),
                                         FormatResetInterval(m_mostInterval)));
            return false;
        }
        event.m_interval = interval;
        // The condition is read before the value, because it decides whether the text is a
        // temperature, a delay or ignored.
        const auto* start = qobject_cast<const QComboBox*>(m_pTable->cellWidget(row, kColumnStart));
        if (start)
            event.m_nTriggerType = start->currentData().toUInt();
        const QTableWidgetItem* valueItem = m_pTable->item(row, kColumnValue);
        const std::string valueText =
            valueItem ? kalvix::ui::ToCString(valueItem->text().trimmed()).str() : std::string();
        if (IsEventsDlgLevelType(event.m_nTriggerType)) {
            double celsius = 0;
            if (!units.ParseTemperature(valueText, celsius, false) || celsius < m_levels.least ||
                celsius > m_levels.most) {
                Refuse(row, kColumnValue,
                       EventsDlgRangeMessage(kEventsDlgLevelRange, row, EventsDlgTemperature(m_levels.least),
                                             EventsDlgTemperature(m_levels.most)));
                return false;
            }
            event.m_value = celsius;
        } else if (event.m_nTriggerType == 6) {
            long long delay = 0;
            if (!ParseResetInterval(CString(valueText.c_str()), delay)) {
                // A delay is checked for being a readable time and has no bounds to report, so
                // both are passed empty.
                Refuse(row, kColumnValue, EventsDlgRangeMessage(kEventsDlgDelayNoTime, row, CString(), CString()));
                return false;
            }
            event.m_value = static_cast<double>(delay);
        } else if (event.m_nTriggerType == 0) {
            // Clears a level or delay left from an earlier condition. A kept condition matches
            // none of the branches and retains its value.
            event.m_value = 0;
        }
    }
    return true;
}

// Returning before the base call keeps the dialog open after a refused value. Without a list the
// two-event layout skips the reading, which would dereference it, and just closes.
void CMultipleEventsDlg::OnOK()
{
    std::vector<StructEventInformation> read;
    if (m_bTwoEvents) {
        if (m_pEvents != nullptr && !ReadTwoEvents(read))
            return;
    } else if (!ReadRows(read)) {
        return;
    }
    // Stored before the base call ends the dialog, so the caller finds the new events when it
    // returns.
    if (m_pEvents)
        *m_pEvents = std::move(read);
    CDialog::OnOK();
}
