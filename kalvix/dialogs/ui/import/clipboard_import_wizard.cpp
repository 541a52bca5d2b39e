/*
 * Leads the user through turning clipboard text into a run, or into extra probes of an existing
 * run, in four wizard pages. The later pages share one state held by the wizard: the parser with
 * the readings, the import entries, the probe count and the choices of the last page. The paste
 * page fills the parser and the probe count, and the information page then checks the readings
 * against the chosen unit and stores interval, start and names. The last page builds a run from
 * these and keeps it as new or merges it into a target. RunClipboardImportWizard drives the dialog
 * and hands a resulting new run to its caller.
 */
#include "kalvix/dialogs/ui/import/clipboard_import_wizard.h"

#include "grid/grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/reports/import/csv_import.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <algorithm>
#include <cctype>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace clipboard_import_wizard {

constexpr UINT kTitlePrefix = 1355;
constexpr UINT kCopyTitle = 1354;
constexpr UINT kPasteTitle = 1350;
constexpr UINT kInfoTitle = 1352;
constexpr UINT kMergeTitle = 1353;
constexpr UINT kNoText = 2759;
constexpr UINT kInvalidData = 1359;
constexpr UINT kSummary = 1346;
// The two width ids are read with GetResourceListInt as numbers, not as text, so each language can
// set its own grid column widths.
constexpr UINT kPreviewColumnWidth = 1348;
constexpr UINT kNameColumnWidths = 33814;
constexpr UINT kOutOfRange = 1377;
constexpr UINT kBadTime = 33109;
constexpr UINT kBadInterval = 33112;
constexpr UINT kNoMergeFile = 2086;
constexpr UINT kNoCorrectionFile = 2435;
constexpr UINT kProbeRowHeader = 33886;
constexpr UINT kClipboardImportNotReady = 41020;
constexpr UINT kCopyInstructions = 41360;
constexpr UINT kInfoIntervalLabel = 41361;
constexpr UINT kInfoDateLabel = 41362;
constexpr UINT kInfoTimeLabel = 41363;
constexpr UINT kInfoUnitLabel = 41364;
constexpr UINT kInfoNamesLabel = 41365;
// Both limits are in milliseconds and count as valid themselves: 50 is a twentieth of a second,
// 3600000 is one hour.
constexpr long long kShortestInterval = 50;
constexpr long long kLongestInterval = 3600000;
constexpr COLORREF kStatusRed = RGB(255, 0, 0);

// The page owns the label as its Qt parent. An id of 0 leaves the label unregistered with the
// dialog, which suits fixed text that is not looked up later.
QLabel* AddLabel(CDialog* page, QVBoxLayout* layout, int id, const QString& text = QString())
{
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    if (id)
        page->AddControl(label, id);
    layout->addWidget(label);
    return label;
}

// Changes the text colour in a copy of the label's own palette, so its other colours stay as they
// were.
void MakeRed(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(GetRValue(kStatusRed), GetGValue(kStatusRed), GetBValue(kStatusRed)));
    label->setPalette(palette);
}

QString Text(UINT id)
{
    return kalvix::ui::ToQString(std::string_view(LoadStringText(id)));
}

// Without application services no help can be shown, and the answer is false, which the pages'
// OnHelp passes on as 0.
bool ShowHelp(UINT id)
{
    IAppServices* services = GetAppServices();
    return services && services->ShowDialogHelp(id);
}

}  // namespace clipboard_import_wizard

using namespace clipboard_import_wizard;

// ---------------------------------------------------------------------------
// The clipboard

bool CQtClipboardText::Open()
{
    // Qt's clipboard needs no opening; the test here is what lets GetText use the clipboard
    // pointer without checking it again.
    return QGuiApplication::clipboard() != nullptr;
}

bool CQtClipboardText::GetText(std::string& text)
{
    const QString content = QGuiApplication::clipboard()->text();
    // A clipboard that holds no text, a picture for instance, gives an empty string here. It is
    // reported as no text and the caller's string is left untouched.
    if (content.isEmpty())
        return false;
    text = kalvix::ui::ToStdString1252(content);
    return true;
}

// ---------------------------------------------------------------------------
// Page 1: copy

CImportFromClipBoardCopyWz::CImportFromClipBoardCopyWz(CWizard* wizard) : CWizardDlgBase(IDD, wizard)
{
    auto* layout = new QVBoxLayout(this);
    AddLabel(this, layout, 0, Text(kCopyInstructions));
    MakeRed(AddLabel(this, layout, 5086));
    layout->addStretch();
}

CString CImportFromClipBoardCopyWz::GetPageTitle()
{
    return CString(LoadStringText(kCopyTitle));
}

int CImportFromClipBoardCopyWz::OnHelp()
{
    return ShowHelp(IDD);
}

// ---------------------------------------------------------------------------
// Page 2: paste

CImportFromClipBoardPasteWz::CImportFromClipBoardPasteWz(CImportFromClipBoardWz* wizard)
    : CWizardDlgBase(IDD, wizard), m_wizard(wizard)
{
    auto* layout = new QVBoxLayout(this);
    m_paste = new QPushButton(Text(kPasteTitle), this);
    AddControl(m_paste, IDC_PASTE);
    layout->addWidget(m_paste);
    m_status = AddLabel(this, layout, IDC_STATUS);
    MakeRed(m_status);
    m_status->hide();
    m_summary = AddLabel(this, layout, IDC_SUMMARY);
    m_summary->hide();
    // The grid exists from the start with a token size but stays hidden; Paste gives it its real
    // size once there are readings to preview.
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    m_grid->Initialize();
    m_grid->SetRowCount(1);
    m_grid->SetColCount(1);
    m_grid->hide();
    // Next stays off until a paste has succeeded: OnActivatePage and IsPageComplete both go by
    // this flag.
    m_bPageComplete = 0;
    connect(m_paste, &QPushButton::clicked, this, [this] { Paste(); });
}

CString CImportFromClipBoardPasteWz::GetPageTitle()
{
    return CString(LoadStringText(kPasteTitle));
}

int CImportFromClipBoardPasteWz::OnHelp()
{
    return ShowHelp(IDD);
}

// The flag tells how the last paste went, set by Paste and cleared by Fail; what the clipboard
// holds now is not looked at.
int CImportFromClipBoardPasteWz::IsPageComplete(BOOL)
{
    return m_bPageComplete;
}

// Asks isHidden rather than isVisible, because a widget counts as not visible while its page or
// dialog is not on screen, even if it was never hidden itself.
bool CImportFromClipBoardPasteWz::IsGridShown() const
{
    return !m_grid->isHidden();
}

// Hiding the label does not clear its text, so the hidden state has to be tested or a message from
// an earlier paste would still be returned.
CString CImportFromClipBoardPasteWz::GetStatusText() const
{
    return m_status->isHidden() ? CString() : kalvix::ui::ToCString(m_status->text());
}

CString CImportFromClipBoardPasteWz::GetSummaryText() const
{
    return m_summary->isHidden() ? CString() : kalvix::ui::ToCString(m_summary->text());
}

void CImportFromClipBoardPasteWz::keyPressEvent(QKeyEvent* event)
{
    // The modifiers are not tested, so V pastes with or without Ctrl. Other keys go on to the
    // wizard page, which keeps its usual keyboard handling.
    if (event->key() == Qt::Key_V) {
        Paste();
        return;
    }
    CWizardDlgBase::keyPressEvent(event);
}

// The Next button belongs to the wizard and not to this page. It is therefore set from the last
// paste on entry and switched on again on leaving, or a failed paste would leave it off for a
// neighbouring page.
void CImportFromClipBoardPasteWz::OnActivatePage(BOOL activate, BOOL)
{
    if (activate) {
        m_paste->setFocus();
        m_wizard->EnableNext(m_bPageComplete ? TRUE : FALSE);
    } else {
        m_wizard->EnableNext(TRUE);
    }
}

// Takes back what a successful paste showed: the preview is emptied and hidden along with the
// summary, the page becomes incomplete and Next is switched off, so the user cannot go on with
// readings that were refused.
void CImportFromClipBoardPasteWz::Fail(UINT messageId)
{
    m_bPageComplete = 0;
    m_status->setText(Text(messageId));
    m_status->show();
    m_grid->SetRowCount(0);
    m_grid->SetColCount(0);
    m_grid->hide();
    m_summary->hide();
    m_wizard->EnableNext(FALSE);
}

// Runs the clipboard text through the CSV import into a temporary run and copies its readings into
// the parser, so that the later steps work the same for both kinds of text. False means the text
// is not such a table; parser and import entries are then still untouched, and Paste goes on to
// ParseClipboard.
bool CImportFromClipBoardPasteWz::ReadProgramTable(CImportClipBoardMeasurements& parser, const CUnitsFormatter& units)
{
    IClipboardTextSource* source = m_wizard->GetTextSource();
    std::string text;
    if (source == nullptr || !source->Open())
        return false;
    const bool hasText = source->GetText(text);
    // Closed before the result is looked at, so the source is also released when it had no text.
    source->Close();
    if (!hasText)
        return false;
    CCSVImport import;
    import.SetText(std::move(text));
    import.SetUnitsFormatter(&units);
    const std::unique_ptr<CVekfile> run = import.ImportRun();
    // An import that yields a run without probes counts as a failure too, which leaves the text to
    // the spreadsheet parser.
    if (!run || run->GetProbeCount() < 1)
        return false;
    // Each probe's readings in °C, its label, and the run's interval.
    std::vector<std::vector<double>> columns;
    SPasteImport& pasted = m_wizard->GetImport();
    pasted.probeNames.clear();
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        // A column is added even for a missing probe, and an empty name below, so that the
        // position in both lists stays equal to the probe's number in the run.
        std::vector<double>& column = columns.emplace_back();
        for (int i = 0; probe != nullptr && i < probe->GetSampleCount(); ++i)
            column.push_back(probe->GetValue(static_cast<unsigned>(i)));
        pasted.probeNames.push_back(probe != nullptr ? probe->GetLabel() : CString());
    }
    parser.SetUnitsFormatter(&units);
    parser.SetReadings(columns);
    // One interval has to serve the whole paste; it is taken from the first segment of the first
    // probe.
    const CProbeResult* first = run->GetProbeResult(0);
    if (first != nullptr && first->GetSampleIntervalCount() > 0)
        pasted.interval = first->GetSegmentInterval(0);
    pasted.fahrenheit = false;
    // Tells the information page to fill its interval, unit and names from this import.
    pasted.fromProgramTable = true;
    return true;
}

// Reads the clipboard, shows the first rows as a preview and opens the way to the next page. It
// can be repeated: a new paste replaces the parsed readings, the preview and the probe count, and
// a failing one ends in Fail.
void CImportFromClipBoardPasteWz::Paste()
{
    // Cleared before anything is read. After a table, a plain spreadsheet paste would otherwise
    // bring the old table's names and interval into the information page.
    m_wizard->GetImport().fromProgramTable = false;
    CImportClipBoardMeasurements& parser = m_wizard->GetParser();
    CUnitsFormatter* formatter = m_wizard->GetFormatter();
    parser.SetUnitsFormatter(formatter);
    parser.SetTextSource(m_wizard->GetTextSource());
    // Filled in by ParseClipboard alone; ReadProgramTable just answers false, so the message shown
    // on failure comes from the spreadsheet attempt.
    int reason = 0;
    // Override cursors are stacked in Qt, so this call needs exactly one restore. A return placed
    // between the two would leave the wait cursor on for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The program's own table (what Edit > Copy puts there, with its header
    // or its column titles) is read as File > Import > Data File... reads
    // it; any other text as a spreadsheet's numbers.
    const bool parsed = formatter && (ReadProgramTable(parser, *formatter) ||
                                      parser.ParseClipboard(formatter->GetDecimalSeparator(), reason));
    QApplication::restoreOverrideCursor();
    if (!parsed) {
        Fail(reason == CImportClipBoardMeasurements::reasonNoText ? kNoText : kInvalidData);
        return;
    }
    const int rows = parser.GetRowCount();
    const int columns = parser.GetColumnCount();
    // A parse may succeed and still leave nothing to show. Refusing it here keeps a probe count of
    // zero from reaching the information page.
    if (rows <= 0 || columns <= 0) {
        Fail(kInvalidData);
        return;
    }
    m_bPageComplete = 1;
    m_status->hide();
    // Just the preview is cut to kPreviewRows. The parser keeps its full set of rows, and
    // CheckRange later goes through them all.
    const int shown = std::min(rows, kPreviewRows);
    m_grid->SetRowCount(static_cast<ROWCOL>(shown));
    m_grid->SetColCount(static_cast<ROWCOL>(columns));
    ApplyOptionsGridFont(m_grid, 510, FALSE);
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    // Row 0 of the grid is its header and grid columns count from 1, while probe colours count
    // from 0: column \"#1\" takes colour 0.
    for (int c = 1; c <= columns; ++c) {
        CString header;
        header.Format("#%d", c);
        CGXStyle style;
        style.SetValue(header);
        if (options && options->GetProbeColors())
            style.SetTextColor(options->GetProbeColors()->GetProbeColour(c - 1, -1));
        m_grid->SetStyleRange(CGXRange(0, static_cast<ROWCOL>(c)), style);
    }
    CString text;
    bool marker = false;
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < columns; ++c) {
            // The parser numbers its cells row by row. With 3 columns, r = 1 and c = 2 give cell 1
            // * 3 + 2 = 5, which is shown in grid row 2, column 3 because the grid's headers take
            // index 0.
            if (!parser.GetCellTextAndMarker(r * columns + c, text, marker))
                continue;
            CGXStyle style;
            style.SetValue(text).SetHorizontalAlignment(GX_RIGHT).SetReadOnly(TRUE);
            // Marked cells stand out in the alarm colour; CheckRange leaves the same cells out of
            // its test.
            if (marker && options)
                style.SetInterior(options->GetAlarmResultColor());
            m_grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(r + 1), static_cast<ROWCOL>(c + 1)), style);
        }
    // Every preview column as wide as the language asks.
    if (int width = 0; GetResourceListInt(0, kPreviewColumnWidth, &width) && width > 0)
        for (int c = 1; c <= columns; ++c)
            m_grid->SetColWidth(c, width);
    // The preview is there to be looked at: its cells are read-only, and selecting and resizing
    // are switched off as well.
    m_grid->EnableCellSelection(FALSE);
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->show();
    CString summary(LoadStringText(kSummary));
    summary.Replace("%1", CString(std::to_string(columns)));
    // The second figure is the number of rows previewed, which is smaller than the number parsed
    // when the paste is longer than the preview.
    summary.Replace("%2", CString(std::to_string(shown)));
    m_summary->setText(kalvix::ui::ToQString(summary));
    m_summary->show();
    // The information page sizes its name grid by this count and reads back that many names, so it
    // has to be set before Next is switched on.
    m_wizard->SetProbeCount(columns);
    m_wizard->EnableNext(TRUE);
}

// ---------------------------------------------------------------------------
// Page 3: the run's information

CImportFromClipBoardVekfileInfoWz::CImportFromClipBoardVekfileInfoWz(CImportFromClipBoardWz* wizard)
    : CWizardDlgBase(IDD, wizard), m_wizard(wizard)
{
    // Each field with its label before it and the form it takes after it.
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    layout->addLayout(fields);
    const CUnitsFormatter* units = wizard->GetFormatter();
    // Adds one row of label, field and hint. The row number is taken once, before anything is
    // added, because the layout's row count grows with the first widget and the three would
    // otherwise land on different rows. A hintId of 0 leaves the hint unregistered.
    auto addField = [this, fields](QWidget* field, int id, UINT label, const std::string& hint, int hintId) {
        const int row = fields->rowCount();
        fields->addWidget(new QLabel(Text(label), this), row, 0);
        AddControl(field, id);
        fields->addWidget(field, row, 1);
        auto* hintLabel = new QLabel(kalvix::ui::ToQString(std::string_view(hint)), this);
        if (hintId)
            AddControl(hintLabel, hintId);
        fields->addWidget(hintLabel, row, 2);
    };
    std::string dateHint;
    if (units) {
        dateHint = units->GetDatePictureHint(units->GetShortDateFormat());
        // The hint is shown in lower case. The lambda takes an unsigned char because tolower is
        // undefined for negative values, which bytes above 127 would be where char is signed.
        std::transform(dateHint.begin(), dateHint.end(), dateHint.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    m_interval = new QLineEdit(this);
    addField(m_interval, IDC_INTERVAL, kInfoIntervalLabel, units ? units->GetSpeedTimeUnitText(2) : std::string(), 5092);
    m_date = new QLineEdit(this);
    addField(m_date, IDC_DATE, kInfoDateLabel, dateHint, 5093);
    m_time = new QLineEdit(this);
    addField(m_time, IDC_TIME, kInfoTimeLabel, units ? units->GetSpeedTimeUnitText(0) : std::string(), 5094);
    m_unit = new QComboBox(this);
    addField(m_unit, IDC_UNIT, kInfoUnitLabel, std::string(), 0);
    fields->setColumnStretch(1, 1);
    AddLabel(this, layout, 0, Text(kInfoNamesLabel));
    m_range = AddLabel(this, layout, IDC_RANGE);
    MakeRed(m_range);
    m_range->hide();
    m_names = new CGXGrid(this);
    AddControl(m_names, IDC_NAMES);
    layout->addWidget(m_names, 1);
    m_names->Initialize();
    m_names->SetRowCount(1);
    m_names->SetColCount(1);
    // The number of probes is not known yet; OnActivatePage sizes the grid and shows it.
    m_names->hide();
    // Plain letters stand in when there is no formatter to name the units.
    const QString celsius = units ? kalvix::ui::ToQString(CString(units->GetTemperatureUnitText(true, 0))) : QString("C");
    const QString fahrenheit = units ? kalvix::ui::ToQString(CString(units->GetTemperatureUnitText(true, 1))) : QString("F");
    // The item's data, 0 for Celsius and 1 for Fahrenheit, is what CheckRange and ReadEntries go
    // by, so the visible text can be translated freely.
    m_unit->addItem(Text(33173) + " (" + celsius + ")", 0);
    m_unit->addItem(Text(33174) + " (" + fahrenheit + ")", 1);
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    m_unit->setCurrentIndex(options && options->GetTemperatureUnit() == 1 ? 1 : 0);
    // Connected after the starting unit is chosen, so that building the page does not run
    // CheckRange, which would also switch the wizard's Next button.
    connect(m_unit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { CheckRange(); });
    const long long interval = wizard->GetImport().interval.GetMilliseconds();
    if (units && interval > 0)
        m_interval->setText(kalvix::ui::ToQString(CString(units->FormatDurationEx(units->GetTimeFormat(false, 0), interval, 0))));
}

CString CImportFromClipBoardVekfileInfoWz::GetPageTitle()
{
    return CString(LoadStringText(kInfoTitle));
}

int CImportFromClipBoardVekfileInfoWz::OnHelp()
{
    return ShowHelp(IDD);
}


CString CImportFromClipBoardVekfileInfoWz::GetRangeText() const
{
    return m_range->isHidden() ? CString() : kalvix::ui::ToCString(m_range->text());
}

// Tests the readings against the limits of the chosen unit, shows or hides the warning and
// switches Next to match. It runs on entering the page and again whenever the unit changes.
bool CImportFromClipBoardVekfileInfoWz::CheckRange()
{
    const bool fahrenheit = m_unit->currentData().toInt() != 0;
    // Both pairs describe the same span: -200 * 9 / 5 + 32 = -328 and 2000 * 9 / 5 + 32 = 3632. A
    // pasted 2500 is thus refused as Celsius and accepted as Fahrenheit.
    const int low = fahrenheit ? -328 : -200;
    const int high = fahrenheit ? 3632 : 2000;
    CImportClipBoardMeasurements& parser = m_wizard->GetParser();
    CString text;
    bool marker = false;
    bool inRange = true;
    const int cells = parser.GetRowCount() * parser.GetColumnCount();
    // Stops at the first value outside the limits, as one is enough to refuse the paste. Marked
    // cells and cells without text are passed over.
    for (int k = 0; k < cells && inRange; ++k)
        if (parser.GetCellTextAndMarker(k, text, marker) && !marker) {
            const double value = parser.ConvertCellValue(text, true);
            // Written so that a value which is not a number fails both comparisons and counts as
            // out of range.
            inRange = value >= low && value <= high;
        }
    if (inRange) {
        m_range->hide();
    } else {
        const CUnitsFormatter* units = m_wizard->GetFormatter();
        const CString unit = units ? CString(units->GetTemperatureUnitText(true, fahrenheit ? 1 : 0)) : CString();
        CString message(LoadStringText(kOutOfRange));
        message.Replace("%1", CString(std::to_string(low)) + unit);
        message.Replace("%2", CString(std::to_string(high)) + unit);
        m_range->setText(kalvix::ui::ToQString(message));
        m_range->show();
    }
    m_wizard->EnableNext(inRange ? TRUE : FALSE);
    return inRange;
}

void CImportFromClipBoardVekfileInfoWz::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    m_interval->setFocus();
    const int probes = m_wizard->GetProbeCount();
    // Remembers the size before the change, so names typed on an earlier visit are kept and just
    // the added rows are blanked. Going from 3 probes to 5 clears rows 4 and 5.
    const int before = static_cast<int>(m_names->GetRowCount());
    m_names->SetRowCount(static_cast<ROWCOL>(probes));
    m_names->SetColCount(1);
    m_names->SetValueRange(CGXRange(0, 0), CString(LoadStringText(33605)));
    m_names->SetValueRange(CGXRange(0, 1), CString(LoadStringText(33816)));
    // Each row is named as the preview's columns: "#1", "#2", ... in the
    // probe's colour.
    const IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    for (int i = 1; i <= probes; ++i) {
        const CString header(FormatMessageText(LoadStringText(kProbeRowHeader), {std::to_string(i)}).c_str());
        CGXStyle style;
        // If the header text comes out empty, the row still gets its plain number.
        style.SetValue(header.IsEmpty() ? CString(std::to_string(i)) : header).SetReadOnly(TRUE);
        if (options && options->GetProbeColors())
            style.SetTextColor(options->GetProbeColors()->GetProbeColour(i - 1, -1));
        m_names->SetStyleRange(CGXRange(static_cast<ROWCOL>(i), 0), style);
        if (i > before)
            m_names->SetValueRange(CGXRange(static_cast<ROWCOL>(i), 1), CString());
    }
    // The probe column a little wider than its headers need; the name
    // column as wide as the language asks.
    if (!m_bNameWidthsSet) {
        // Done once in the page's life: the 20 is added to the current width, so repeating it
        // would widen the column at each visit.
        m_bNameWidthsSet = true;
        m_names->SetColWidth(0, m_names->GetColWidth(0) + 20);
        if (int width = 0; GetResourceListInt(1, kNameColumnWidths, &width) && width > 0)
            m_names->SetColWidth(1, width);
    }
    // A table of the program's own gives its interval, unit (read into °C)
    // and probe names.
    const SPasteImport& pasted = m_wizard->GetImport();
    // This happens at each entry to the page, so coming back to it puts the table's own interval,
    // unit and names in again over what was typed.
    if (pasted.fromProgramTable) {
        const CUnitsFormatter* units = m_wizard->GetFormatter();
        // Written as the page reads it back.
        if (units != nullptr && pasted.interval.GetMilliseconds() > 0)
            m_interval->setText(kalvix::ui::ToQString(CString(
                units->FormatTime(pasted.interval.GetMilliseconds(), false, true, units->GetTimeFormat(false, 0)))));
        // Index 0 is the Celsius entry.
        m_unit->setCurrentIndex(0);
        // Bounded by both counts, so neither a row beyond the grid nor a name beyond the list is
        // touched.
        for (int i = 1; i <= probes && i <= static_cast<int>(pasted.probeNames.size()); ++i)
            m_names->SetValueRange(CGXRange(static_cast<ROWCOL>(i), 1), pasted.probeNames[static_cast<std::size_t>(i - 1)]);
    }
    m_names->show();
    // Called last, when the unit has its final value. It cannot be left to the combo box's signal,
    // which is not sent when the index stays the same.
    CheckRange();
}

// Reads and checks the entries first and writes to the shared import only after the last check has
// passed, so a refused entry leaves the earlier values whole. Each refusal of an entry shows its
// own message; a missing formatter gives false without one.
bool CImportFromClipBoardVekfileInfoWz::ReadEntries()
{
    SPasteImport& import = m_wizard->GetImport();
    const CUnitsFormatter* units = m_wizard->GetFormatter();
    if (!units)
        return false;
    // The same time format is used to write the interval into the field, to parse it here and to
    // word the messages, so what the page shows can be read back.
    const int kind = units->GetTimeFormat(false, 0);
    std::int64_t interval = 0;
    const std::string intervalText = kalvix::ui::ToStdString1252(m_interval->text());
    if (!units->ParseTimeText(intervalText, interval, true, kind)) {
        CString message;
        message.Format(LoadStringText(kBadTime).c_str(), units->GetTimeEntryFormatText(kind, false).c_str());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The limits themselves pass: an interval of exactly 50 ms or exactly one hour is accepted.
    if (interval < kShortestInterval || interval > kLongestInterval) {
        CString message(LoadStringText(kBadInterval));
        message.Replace("%1", CString(units->FormatDurationEx(kind, kShortestInterval, 2)));
        message.Replace("%2", CString(units->FormatDurationEx(kind, kLongestInterval, 0)));
        message.Replace("%3", CString(units->GetSpeedTimeUnitText(kind)));
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Starts from the present moment, and a typed date or time replaces its own half. With a date
    // and no time, the run starts on that date at the current time of day. Empty fields are no
    // error, but the start counts as entered only when both were filled in.
    COleDateTime start = COleDateTime::GetCurrentTime();
    const std::string dateText = kalvix::ui::ToStdString1252(m_date->text().trimmed());
    const std::string timeText = kalvix::ui::ToStdString1252(m_time->text().trimmed());
    if (!dateText.empty()) {
        int year = 0, month = 0, day = 0;
        std::uint16_t status = 0;
        if (!units->ParseDateChecked(dateText, year, month, day, status)) {
            AfxMessageBox(CString(units->GetShortDateFormat()), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // The clock part is carried over, so that a time left empty keeps the present one.
        start = COleDateTime(year, month, day, start.GetHour(), start.GetMinute(), start.GetSecond());
    }
    if (!timeText.empty()) {
        int hour = 0, minute = 0, second = 0;
        std::uint16_t status = 0;
        if (!units->ParseTimeOfDayChecked(timeText, hour, minute, second, status)) {
            CString message;
            message.Format(LoadStringText(kBadTime).c_str(), units->GetTimeEntryFormatText(kind, false).c_str());
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // Uses the date already settled above, which is why the date is read before the time.
        start = COleDateTime(start.GetYear(), start.GetMonth(), start.GetDay(), hour, minute, second);
    }
    import.interval = CMilliseconds(interval);
    import.start = start;
    import.startEntered = !dateText.empty() && !timeText.empty();
    import.fahrenheit = m_unit->currentData().toInt() != 0;
    import.probeNames.clear();
    // A name still being edited is not in the grid's cell yet; without this the last one typed
    // would be missed in the loop below.
    m_names->TransferCurrentCell(TRUE);
    // Empty names are stored as well, so that the position in the list keeps matching the probe.
    for (int i = 1; i <= m_wizard->GetProbeCount(); ++i)
        import.probeNames.push_back(m_names->GetValueRowCol(static_cast<ROWCOL>(i), 1));
    return true;
}

void CImportFromClipBoardVekfileInfoWz::DoDataExchange(CDataExchange* pDX)
{
    // When data goes towards the controls nothing is read here; the fields are filled by the
    // constructor and OnActivatePage.
    CWizardDlgBase::DoDataExchange(pDX);
    // Next stays on the page when an entry cannot be read.
    if (pDX->m_bSaveAndValidate && !ReadEntries())
        pDX->Fail();
}

// ---------------------------------------------------------------------------
// Page 4: create or merge

CImportFromClipBoardCreateOrMergeWz::CImportFromClipBoardCreateOrMergeWz(CImportFromClipBoardWz* wizard)
    : CWizardDlgBase(IDD, wizard), m_wizard(wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto radio = [&](int id, const char* text) {
        auto* button = new QRadioButton(QString::fromLatin1(text), this);
        AddControl(button, id);
        layout->addWidget(button);
        return button;
    };
    m_create = radio(IDC_CREATE, "Create a new run");
    m_merge = radio(IDC_MERGE, "Merge into a run");
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(20, 0, 0, 0);
    m_mergeOpen = new QRadioButton(QStringLiteral("The open run"), this);
    AddControl(m_mergeOpen, IDC_MERGE_OPEN);
    m_mergeFile = new QRadioButton(QStringLiteral("A run file"), this);
    AddControl(m_mergeFile, IDC_MERGE_FILE);
    m_path = new QLabel(this);
    AddControl(m_path, IDC_FILE_PATH);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    AddControl(m_browse, IDC_FILE_BROWSE);
    for (QWidget* w : {static_cast<QWidget*>(m_mergeOpen), static_cast<QWidget*>(m_mergeFile),
                       static_cast<QWidget*>(m_path), static_cast<QWidget*>(m_browse)})
        inner->addWidget(w);
    layout->addLayout(inner);
    m_correction = new QCheckBox(QStringLiteral("Apply a measurement correction file"), this);
    AddControl(m_correction, IDC_CORRECTION);
    layout->addWidget(m_correction);
    auto* correctionRow = new QHBoxLayout;
    correctionRow->setContentsMargins(20, 0, 0, 0);
    m_correctionPath = new QLabel(this);
    AddControl(m_correctionPath, IDC_CORRECTION_PATH);
    m_correctionBrowse = new QPushButton(QStringLiteral("..."), this);
    AddControl(m_correctionBrowse, IDC_CORRECTION_BROWSE);
    correctionRow->addWidget(m_correctionPath, 1);
    correctionRow->addWidget(m_correctionBrowse);
    layout->addLayout(correctionRow);
    connect(m_correction, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    connect(m_correctionBrowse, &QPushButton::clicked, this, [this] { OnBrowseCorrection(); });
    // Two choices of their own: create or merge, and into what.
    auto* kind = new QButtonGroup(this);
    // Radio buttons with the same parent exclude one another in Qt. Without separate groups,
    // choosing the open run or a file as target would uncheck the merge button.
    kind->addButton(m_create);
    kind->addButton(m_merge);
    auto* target = new QButtonGroup(this);
    target->addButton(m_mergeOpen);
    target->addButton(m_mergeFile);
    layout->addStretch();
    m_bLastPage = 1;
    // The starting choices are made before the toggled signals are connected; the single
    // UpdateEnabling at the end then brings the controls into line with them.
    m_create->setChecked(true);
    (wizard->GetCurrentRun() ? m_mergeOpen : m_mergeFile)->setChecked(true);
    for (QRadioButton* button : {m_create, m_merge, m_mergeOpen, m_mergeFile})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
    // The path is taken over only when the prompt is accepted, so cancelling keeps the file chosen
    // before.
    connect(m_browse, &QPushButton::clicked, this, [this] {
        CString path;
        SFilePromptRequest request;
        request.filterId = 1062;
        request.defaultExtensionId = 761;
        request.path = &path;
        request.className = "CVekfile";
        request.rootPath = "Vekfiles\\Vekfile0";
        request.folderKind = kFolderRunFiles;
        request.parent = this;
        if (PromptFileName(request))
            SetMergeFilePath(path);
    });
    UpdateEnabling();
}

CString CImportFromClipBoardCreateOrMergeWz::GetPageTitle()
{
    return CString(LoadStringText(kMergeTitle));
}

int CImportFromClipBoardCreateOrMergeWz::OnHelp()
{
    return ShowHelp(IDD);
}

void CImportFromClipBoardCreateOrMergeWz::SetMergeFilePath(const CString& path)
{
    // The wizard's copy is the one that counts: IsPageComplete and FinishImport read it, and the
    // label merely shows it, with the tooltip for a path too long to fit.
    m_wizard->m_mergeTargetPath = path;
    m_path->setText(kalvix::ui::ToQString(path));
    m_path->setToolTip(kalvix::ui::ToQString(path));
}

void CImportFromClipBoardCreateOrMergeWz::SetCorrectionFilePath(const CString& path)
{
    m_wizard->m_correctionFilePath = path;
    m_correctionPath->setText(kalvix::ui::ToQString(path));
    m_correctionPath->setToolTip(kalvix::ui::ToQString(path));
}

void CImportFromClipBoardCreateOrMergeWz::OnBrowseCorrection()
{
    const IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    // The prompt starts in the run folder from the options. Without options the folder is empty
    // and the folder flags below are 0.
    CString path = options ? options->GetVekfileDir() : CString();
    SFilePromptRequest request;
    request.filterId = 1197;
    request.defaultExtensionId = 1198;
    request.kindNameId = 2392;
    request.path = &path;
    request.className = "CMeasurementCorrection";
    request.rootPath = "MeasurementCorrection";
    request.fixedFolder = options ? options->GetFixVekfileDir() : 0;
    request.searchSubFolders = options ? options->GetSearchSubVekfileDir() : 0;
    // Loads each candidate on trial and accepts it only if that succeeds and its
    // m_nLoggerCorrection is 0. The object loaded here is thrown away; only the path is kept.
    request.validator = [](const CString& candidate) {
        CMeasurementCorrection correction;
        return LoadMeasurementCorrection(&correction, candidate, 0) == 1 && correction.m_nLoggerCorrection == 0;
    };
    request.folderKind = kFolderFurther;
    request.parent = this;
    if (PromptFileName(request))
        SetCorrectionFilePath(path);
}

// Sets the enabled state of the dependent controls from the checked buttons. With merge chosen and
// no open run, the open run stays greyed while the file choice is available.
void CImportFromClipBoardCreateOrMergeWz::UpdateEnabling()
{
    const bool create = m_create->isChecked();
    m_mergeOpen->setEnabled(!create && m_wizard->GetCurrentRun() != nullptr);
    m_mergeFile->setEnabled(!create);
    // The path and its browse button matter only when merging and when the target is not the open
    // run.
    const bool file = !create && !m_mergeOpen->isChecked();
    m_path->setEnabled(file);
    m_browse->setEnabled(file);
    m_correctionPath->setEnabled(m_correction->isChecked());
    m_correctionBrowse->setEnabled(m_correction->isChecked());
}

// More than a question: it stores the page's choices in the wizard and then carries out the
// import. A result of 1 means the run has been built or the merge done, so it must not be called
// just to look at the state.
int CImportFromClipBoardCreateOrMergeWz::IsPageComplete(BOOL)
{
    // Merging into the open run needs one; without it the page stays and nothing is stored.
    if (m_mergeOpen->isChecked() && !m_create->isChecked() && !m_wizard->GetCurrentRun())
        return 0;
    m_wizard->m_createNew = m_create->isChecked();
    if (m_merge->isChecked()) {
        // Set only when merging, as FinishImport does not look at it when a new run is made.
        m_wizard->m_mergeIntoOpen = m_mergeOpen->isChecked();
        if (m_mergeFile->isChecked() && m_wizard->m_mergeTargetPath.IsEmpty()) {
            AfxMessageBox(kNoMergeFile, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    // Stored before the path is tested, because FinishImport decides by this flag whether to apply
    // the correction file.
    m_wizard->m_applyCorrection = m_correction->isChecked();
    if (m_wizard->m_applyCorrection && m_wizard->m_correctionFilePath.IsEmpty()) {
        AfxMessageBox(kNoCorrectionFile, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return FinishImport() ? 1 : 0;
}

namespace {

// The correction file chosen on the last page, for the pasted probes.
void ApplyChosenCorrection(CImportFromClipBoardWz& wizard, CVekfile& run)
{
    if (wizard.m_applyCorrection)
        ApplyCorrectionFile(run, wizard.m_correctionFilePath,
                            wizard.GetFormatter() && wizard.GetFormatter()->GetTemperatureUnit() == 0);
}

}  // namespace

// Builds the pasted run and either keeps it as the new run or merges its probes into the open run
// or a loaded file. The failures are all met before the merge begins, so a false result leaves the
// open run unchanged and the user on the page, free to choose again.
bool CImportFromClipBoardCreateOrMergeWz::FinishImport()
{
    CImportFromClipBoardWz& wizard = *m_wizard;
    if (!wizard.GetFormatter()) {
        AfxMessageBox(kClipboardImportNotReady, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const SPasteImport& import = wizard.GetImport();
    if (wizard.m_createNew) {
        // The unique_ptr takes over the run at once, so it is freed on any way out; a null means
        // that no run could be made from the paste.
        std::unique_ptr<CVekfile> run(BuildRunFromPaste(wizard.GetParser(), import));
        if (!run) {
            AfxMessageBox(kNoText, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        ApplyChosenCorrection(wizard, *run);
        MarkAsImportedRun(*run);
        wizard.SetNewRun(std::move(run));
        return true;
    }
    // Owns the target only when it comes from a file. The open run belongs to someone else and is
    // reached through the plain pointer, so that it is not deleted here.
    std::unique_ptr<CVekfile> loaded;
    CVekfile* target = wizard.GetCurrentRun();
    if (!wizard.m_mergeIntoOpen) {
        loaded.reset(OpenVekfile(wizard.m_mergeTargetPath, 1));
        target = loaded.get();
    }
    // A file that does not load has said why.
    if (!target)
        return false;
    // A temporary run that supplies the probes to merge; it is freed when the function ends.
    std::unique_ptr<CVekfile> pasted(BuildRunFromPaste(wizard.GetParser(), import, true));
    if (!pasted) {
        AfxMessageBox(kNoText, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Applied before the merge, while the pasted probes are still on their own, so the probes the
    // target already has are not corrected.
    ApplyChosenCorrection(wizard, *pasted);
    const SPasteMergeResult merge = MergePastedProbes(*target, *pasted, import);
    IAppServices* services = GetAppServices();
    // The callback lets the application bring a product's probe map into line with the run;
    // without services it does nothing.
    PlaceMergedProbes(*target, merge, [services](CProduct* product, CVekfile* run) {
        if (services)
            services->SyncProductProbeMap(product, run);
    });
    // An open run has been changed in place and gives no new run; only a run loaded from a file is
    // handed on.
    if (loaded) {
        // The merged file comes as a new, unsaved run; the file on disk
        // stays as it is until the user saves.
        loaded->SetFilename(CString(LoadStringText(149)));
        wizard.SetNewRun(std::move(loaded));
    }
    return true;
}

// ---------------------------------------------------------------------------
// The wizard

CImportFromClipBoardWz::CImportFromClipBoardWz(QWidget* parent, CUnitsFormatter* formatter, CVekfile* current)
    : CWizard(IDD_CLIPBOARD_IMPORT_WIZARD, parent, 20, kDefaultPictureId), m_formatter(formatter), m_current(current)
{
    SetTitlePrefix(CString(LoadStringText(kTitlePrefix)));
    SetShowSequenceNumber(0);
}

// Defined here, where CVekfile is a complete type, which deleting a run still held by the wizard
// needs.
CImportFromClipBoardWz::~CImportFromClipBoardWz() = default;

void CImportFromClipBoardWz::SetNewRun(std::unique_ptr<CVekfile> run)
{
    // A run stored earlier is freed by the assignment, so the wizard holds one at most.
    m_newRun = std::move(run);
}

// The pages are built together before anything has been pasted. Whatever depends on the paste,
// such as the number of probes, is therefore filled in by OnActivatePage and not by the
// constructors.
int CImportFromClipBoardWz::CreatePages()
{
    m_copyPage = new CImportFromClipBoardCopyWz(this);
    m_pastePage = new CImportFromClipBoardPasteWz(this);
    m_infoPage = new CImportFromClipBoardVekfileInfoWz(this);
    m_lastPage = new CImportFromClipBoardCreateOrMergeWz(this);
    AddPage(m_copyPage, CImportFromClipBoardCopyWz::IDD);
    AddPage(m_pastePage, CImportFromClipBoardPasteWz::IDD);
    AddPage(m_infoPage, CImportFromClipBoardVekfileInfoWz::IDD);
    AddPage(m_lastPage, CImportFromClipBoardCreateOrMergeWz::IDD);
    return 1;
}

int CImportFromClipBoardWz::DefineSequence()
{
    // The numbers follow the order of the AddPage calls, counted from 1; -1 ends the sequence
    // after the last page.
    SetNextPage(1, 2);
    SetNextPage(2, 3);
    SetNextPage(3, 4);
    SetNextPage(4, -1);
    return 1;
}

// On OK the caller receives the new run and has to take care of it. newRun is null after a cancel,
// and also after a merge into the open run, which is then changed itself; the result tells the two
// apart.
int RunClipboardImportWizard(CVekfile* current, CVekfile*& newRun, QWidget* parent)
{
    IAppServices* services = GetAppServices();
    // The wizard opens even without a formatter, but Paste then fails and keeps Next switched off.
    CImportFromClipBoardWz wizard(parent, services ? services->GetUnitsFormatter() : nullptr, current);
    const int result = static_cast<int>(wizard.DoModal());
    newRun = result == IDOK ? wizard.TakeNewRun() : nullptr;
    return result;
}
