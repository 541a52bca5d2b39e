// Every window the main menu opens, with the sample run loaded, in each
// product family: every page of a property sheet and of a wizard, the tool
// windows. A visible label, heading, check box or button
// whose text does not fit its box in the program's font, a dialog or a
// message box titled only with the program's name (or not at all), and a
// "%s", "%d" or "%1" left in a shown text (message boxes included) are
// reported; the few texts
// that may stand as they are are listed below with the reason.
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "grid/drop_down_cells.h"
#include "grid/grid.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "platform/chart/graph.h"
#include "platform/ui/command.h"
#include "platform/gridkit/gx_combo_box.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace window_texts_test {

using namespace app_ui_fixture;
using app_startup_fixture::FakeApp;

// Commands not walked: those that leave the program, start another program
// or the help, or close the run the walk works on; and those that talk to a
// logger on its port, which waits for one (their windows have tests of
// their own against the logger simulator).
const std::set<UINT> kNotWalked = {
    ID_APP_EXIT, ID_CLOSE_ALL_RUNS, ID_CLOSE_RUN, ID_FILE_CLOSE, ID_SEND_CURRENT_FILE, ID_HELP_FINDER, ID_HELP_TOPIC,
    ID_HELP_SURVEY_TOPIC, ID_OPEN_MANUAL, ID_OPEN_QUICK_REFERENCE, ID_OPEN_ACCESSORIES_MANUAL, ID_HELP, ID_DEFAULT_HELP,
    ID_RESET_LOGGER, ID_DOWNLOAD_LOGGER, ID_DOWNLOAD_PLUS, ID_START_MONITORING, ID_STOP_MONITORING, ID_START_SURVEY,
    ID_RADIO_RECEIVERS, ID_COMMUNICATIONS_SETUP_SEARCH, ID_SERVICE_REQUEST, ID_VIEW_LOGGER_FILE_SYSTEM,
    ID_SET_LOGGER_TELEMETRY_LOCATION, ID_SET_RECEIVER_TELEMETRY_LOCATION, ID_BRISKO_USB_MODE,
    ID_READ_LOGGER_CERTIFICATES,
};

// The windows the walk opens from a dialog's button: the dialog's class and
// the button.
struct SSubWindow
{
    const char* dialog;
    int button;
};
const std::vector<SSubWindow> kSubWindows = {
    {"CVekfilePropertiesDlg", CVekfilePropertiesDlg::IDC_AUDIT_TRAIL},
};

// Findings let stand for now (a part of the finding's text), and why.
struct SAllowed
{
    const char* text;
    const char* reason;
};
const std::vector<SAllowed> kAllowedTexts = {};

struct SFinding
{
    std::string window;
    std::string what;
};

std::string Describe(const QWidget* widget)
{
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        name += " " + widget->objectName().toStdString();
    return name;
}

bool HoldsPlaceholder(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(-?[0-9]*l?[sdufx]|[1-9])"));
    return placeholder.match(text).hasMatch();
}

// The widest line of a text in a font, mnemonics and tabs aside.
int TextWidth(const QFontMetrics& metrics, QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The width of a widget that its window shows: the part of it inside
// every widget it stands in (a button placed past its dialog's edge is cut
// there).
// What a scroll area shows counts as shown: its user scrolls to it.
bool ScrolledInto(const QWidget* widget)
{
    const QWidget* viewport = widget->parentWidget();
    const auto* area = viewport != nullptr ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return area != nullptr && area->viewport() == viewport;
}

int ShownWidth(const QWidget* widget, const QWidget* window)
{
    QRect shown = widget->rect();
    for (const QWidget* w = widget; w != window && w->parentWidget() != nullptr && !w->isWindow() && !ScrolledInto(w);
         w = w->parentWidget())
        shown = shown.translated(w->pos()).intersected(w->parentWidget()->rect());
    return shown.width();
}

// The smallest screen the program is made for.
const QSize kSmallScreen(1280, 900);

// The size a window takes to show all of it without scrolling: a property
// sheet's pages scrolled where the test's screen is smaller count at their
// own least size.
QSize NeededSize(const QWidget& window)
{
    QSize needed = window.frameGeometry().size();
    if (const auto* sheet = qobject_cast<const CPropertySheet*>(&window))
        if (const QScrollArea* scroller = sheet->GetPageScroller(); scroller != nullptr && scroller->widget() != nullptr) {
            const QWidget* pages = scroller->widget();
            const QSize least = pages->minimumSizeHint().expandedTo(pages->minimumSize());
            needed += (least - scroller->viewport()->size()).expandedTo(QSize(0, 0));
        }
    return needed;
}

// Whether the window fits the smallest screen, its OK and Cancel buttons
// whole inside it; what does not, for the report.
std::string FitsTheSmallScreen(const QWidget& window)
{
    const QSize needed = NeededSize(window);
    if (needed.width() > kSmallScreen.width() || needed.height() > kSmallScreen.height())
        return "needs " + std::to_string(needed.width()) + "x" + std::to_string(needed.height()) + ", more than a " +
               std::to_string(kSmallScreen.width()) + "x" + std::to_string(kSmallScreen.height()) + " screen";
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        const QString text = button->text().remove(QLatin1Char('&'));
        if (!button->isVisibleTo(&window) || (text != QStringLiteral("OK") && text != QStringLiteral("Cancel")))
            continue;
        const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
        if (!window.rect().contains(at) || ShownWidth(button, &window) < button->width())
            return "its " + text.toStdString() + " button lies outside it";
    }
    return {};
}

// The longest word of a text in a font: what a text wrapped at its spaces
// needs at least.
int WidestWord(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, TextWidth(metrics, word));
    return widest;
}

class CWindowInspector
{
public:
    std::vector<SFinding> findings;
    int windows = 0;

    void Inspect(QWidget* window, const std::string& origin)
    {
        ++windows;
        const std::string name = origin + " / " + Describe(window) + " \"" + window->windowTitle().toStdString() + "\"";
        const QString title = window->windowTitle().trimmed();
        if (qobject_cast<QDialog*>(window) != nullptr &&
            (title.isEmpty() || title == QStringLiteral("Kalvix") || title == QApplication::applicationName()))
            findings.push_back({name, "titled only with the program's name"});
        if (HoldsPlaceholder(title))
            findings.push_back({name, "placeholder in the title"});
        InspectChildren(window, name);
    }
    // A part of a window shown in it without being entered (a wizard's
    // later page): whether its texts fit. Its "%d" and "%s" are filled in
    // as the page is entered, so they are not judged here.
    void InspectPart(QWidget* part, const std::string& origin)
    {
        ++windows;
        const bool placeholders = m_placeholders;
        m_placeholders = false;
        InspectChildren(part, origin + " / " + Describe(part));
        m_placeholders = placeholders;
    }
    // The keys of the window's graphs alone, each drawn afresh and as the
    // window shows it once its drawings are done.
    void InspectKeys(QWidget* window, const std::string& origin)
    {
        for (CGraph* chart : window->findChildren<CGraph*>())
            if (chart->isVisibleTo(window)) {
                chart->repaint();
                QApplication::processEvents();
                InspectChart(*chart, origin);
            }
    }
    void Text(const QString& text, const std::string& origin)
    {
        if (m_placeholders && HoldsPlaceholder(text))
            findings.push_back({origin, "placeholder in \"" + text.toStdString() + "\""});
    }

private:
    bool m_placeholders = true;
    QWidget* m_window = nullptr;
    void InspectChildren(QWidget* window, const std::string& name)
    {
        m_window = window;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->isVisibleTo(window))
                InspectWidget(child, name);
    }
    void Report(const std::string& window, const QWidget* widget, const QString& text, const char* problem)
    {
        findings.push_back({window, Describe(widget) + ": \"" + text.toStdString() + "\" " + problem});
    }
    // The width the shown columns from col to last give a cell.
    static int ShownColumnsWidth(CGXGrid& grid, ROWCOL col, ROWCOL last)
    {
        int width = 0;
        for (ROWCOL c = col; c <= last && c <= static_cast<ROWCOL>(grid.GetColCount()); ++c)
            width += grid.IsColHidden(c) ? 0 : grid.CGXGridCore::GetColWidth(c);
        return width;
    }
    // One row of a grid, its headings (row 0) or the cells shown: each
    // text whole on one line in its columns' width, or, where it wraps,
    // with every word whole and the row tall enough for its lines. Cells
    // that show no text of their own (check boxes, pictures) are passed.
    void InspectGridRow(CGXGrid& grid, ROWCOL row, const std::string& window)
    {
        const char* what = row == 0 ? "is wider than its grid column" : "is wider than its grid cell";
        QString wrapping;
        for (ROWCOL col = 0; col <= static_cast<ROWCOL>(grid.GetColCount()); ++col) {
            CGXRange covered;
            ROWCOL last = col;
            if (grid.GetCoveredCellsRowCol(row, col, covered)) {
                if (covered.left != col || covered.top != row)
                    continue;
                last = covered.right;
            }
            if (grid.IsColHidden(col))
                continue;
            const CGXStyle style = grid.LookupStyleRowCol(row, col);
            const WORD control = style.GetControl();
            if (row > 0 && (control == GX_IDS_CTRL_DROPDOWN || control == GX_IDS_CTRL_BITMAPDROPDOWN)) {
                InspectDropDownCell(grid, col, last, style, window);
                continue;
            }
            if (row > 0 && grid.IsProbeButton(row, col)) {
                InspectProbeButtonCell(grid, row, col, last, style, window);
                continue;
            }
            if (row > 0 && control != 0 && control != GX_IDS_CTRL_STATIC && control != GX_IDS_CTRL_EDIT)
                continue;
            const QString text = kalvix::ui::ToQString(style.GetValue());
            if (text.isEmpty())
                continue;
            Text(text, window);
            const int width = ShownColumnsWidth(grid, col, last);
            if (width <= 0)
                continue;
            const bool wrapped = style.GetWrapText() != FALSE;
            if (wrapped && wrapping.isEmpty())
                wrapping = text;
            const QStringList pieces =
                text.split(wrapped ? QRegularExpression(QStringLiteral("[ \\n]")) : QRegularExpression(QStringLiteral("\\n")));
            for (const QString& piece : pieces)
                if (grid.GetTextExtentInStyle(kalvix::ui::ToCString(piece), style).cx + 4 > width) {
                    Report(window, &grid, text, what);
                    break;
                }
        }
        // Measured by growing the row, which is then put back as it was.
        const int height = grid.GetRowHeight(static_cast<int>(row));
        if (!wrapping.isEmpty() && grid.GrowRowHeightToFitText(row)) {
            Report(window, &grid, (row == 0 ? QStringLiteral("heading row") : QStringLiteral("row %1").arg(row)) +
                                      QStringLiteral(" of \"") + wrapping + QStringLiteral("\""),
                   "is lower than its wrapped texts");
            grid.SetRowHeight(row, row, height);
        }
    }
    // A probe button's face: its label whole on its line or lines within
    // the cell less the button's margins (five pixels either side), in the
    // row's height.
    void InspectProbeButtonCell(CGXGrid& grid, ROWCOL row, ROWCOL col, ROWCOL last, const CGXStyle& style,
                                const std::string& window)
    {
        const QString text = kalvix::ui::ToQString(style.GetValue());
        if (text.isEmpty())
            return;
        Text(text, window);
        const int width = ShownColumnsWidth(grid, col, last);
        const QStringList lines = text.split(QLatin1Char('\n'));
        int lineHeight = 0;
        for (const QString& line : lines) {
            const CSize extent = grid.GetTextExtentInStyle(kalvix::ui::ToCString(line), style);
            lineHeight = std::max(lineHeight, static_cast<int>(extent.cy));
            if (width > 0 && extent.cx + 10 > width) {
                Report(window, &grid, text, "is cut on its probe button");
                return;
            }
        }
        if (lineHeight * static_cast<int>(lines.size()) > grid.GetRowHeight(static_cast<int>(row)))
            Report(window, &grid, text, "is cut on its probe button");
    }
    // A drop-down cell's face: the entry chosen (its picture, then its
    // text) left of the drop button, whole in the cell's columns.
    void InspectDropDownCell(CGXGrid& grid, ROWCOL col, ROWCOL last, const CGXStyle& style, const std::string& window)
    {
        const int chosen = std::atoi(style.GetValue().GetString());
        QString text;
        int before = 4;
        if (style.GetControl() == GX_IDS_CTRL_DROPDOWN) {
            const QStringList entries = kalvix::ui::ToQString(style.GetChoiceList()).split(QLatin1Char('\n'));
            if (chosen < 0 || chosen >= entries.size())
                return;
            text = entries[chosen].trimmed();
        } else {
            auto* control = dynamic_cast<CGXBitmapDropDown*>(grid.GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN));
            int item = chosen;
            if (control != nullptr && control->UsingSpecialFirstItemText() && item-- == 0) {
                text = kalvix::ui::ToQString(control->GetSpecialFirstItemText());
                before = 2;
            } else {
                GX_BITMAP_INFO info;
                if (!grid.GetDropDownBitmapInfo(item, info))
                    return;
                text = kalvix::ui::ToQString(info.text);
                before = info.pBitmap != nullptr && !info.pBitmap->Image().isNull() ? info.pBitmap->Width() + 5 : 0;
            }
        }
        if (text.isEmpty())
            return;
        Text(text, window);
        const int width = ShownColumnsWidth(grid, col, last);
        const int needed = before + static_cast<int>(grid.GetTextExtentInStyle(kalvix::ui::ToCString(text), style).cx) +
                           CGXComboBox::kButtonWidth + 1;
        if (width > 0 && needed > width)
            Report(window, &grid, text, "is cut in its drop-down cell");
    }
    void InspectGrid(CGXGrid& grid, const std::string& window)
    {
        InspectGridRow(grid, 0, window);
        if (grid.GetRowCount() == 0)
            return;
        const ROWCOL bottom = std::min<ROWCOL>(grid.CalcBottomRow(), grid.GetRowCount());
        for (ROWCOL row = std::max<ROWCOL>(1, grid.GetTopRow()); row <= bottom; ++row)
            if (!grid.IsRowHidden(row))
                InspectGridRow(grid, row, window);
    }
    // The key of a chart: every probe's title drawn whole, none shortened
    // to the key's width.
    void InspectChart(CGraph& chart, const std::string& window)
    {
        for (long i = 0; i < chart.GetNumberOfPlugins(); ++i)
            if (const auto* key = dynamic_cast<const CGLegend*>(chart.GetPlugin(i)))
                for (const CGLegend::SShownTitle& row : key->GetShownTitles())
                    if (row.shown != row.title)
                        Report(window, &chart, QString::fromStdString(row.shown) + QStringLiteral("\" for \"") +
                                                   QString::fromStdString(row.title),
                               "is shortened in the graph key");
    }
    void InspectWidget(QWidget* widget, const std::string& window)
    {
        const QFontMetrics metrics(widget->font());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || Qt::mightBeRichText(text))
                return;
            Text(text, window);
            const int room = std::min(label->contentsRect().width(), ShownWidth(label, m_window));
            if (!label->wordWrap() && TextWidth(metrics, text) > room + 1)
                Report(window, label, text, "is wider than its label");
            else if (label->wordWrap() && WidestWord(metrics, text) > room + 1)
                Report(window, label, text, "breaks a word in its label");
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const QString text = button->text();
            if (text.isEmpty())
                return;
            Text(text, window);
            int room = std::min(button->width(), ShownWidth(button, m_window));
            if (qobject_cast<QPushButton*>(button) != nullptr)
                room -= 6;   // the frame and its margins
            else if (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr)
                room -= button->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
            else if (auto* tool = qobject_cast<QToolButton*>(button)) {
                // A toolbar button's caption, or its text where it has no
                // picture to show.
                if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                    return;
                room -= 2 * tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            } else
                return;
            if (TextWidth(metrics, text) > room + 1)
                Report(window, button, text, "is wider than its button");
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            const QString text = group->title();
            Text(text, window);
            if (!text.isEmpty() && TextWidth(metrics, text) + 16 > group->width())
                Report(window, group, text, "is wider than its frame");
            return;
        }
        if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            if (header->orientation() != Qt::Horizontal || header->model() == nullptr)
                return;
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
                Text(text, window);
                if (!text.isEmpty() && TextWidth(header->fontMetrics(), text) + 8 > header->sectionSize(section))
                    Report(window, header, text, "is wider than its column heading");
            }
            return;
        }
        if (auto* grid = qobject_cast<CGXGrid*>(widget)) {
            InspectGrid(*grid, window);
            return;
        }
        if (auto* chart = qobject_cast<CGraph*>(widget)) {
            InspectChart(*chart, window);
            return;
        }
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                Text(tabs->tabText(tab), window);
        }
    }
};

// The check itself: a dialog whose label, check box and button are cut,
// whose title is the program's name and whose text keeps a placeholder is
// reported on each; the same dialog laid out whole is not.
TEST(WindowTextsCheck, FindsEachKindOfFaultAndPassesAWholeDialog)
{
    kalvix::ui::test::App();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Kalvix"));
    auto* label = new QLabel(QStringLiteral("Time of steepest rise (ss.ss)"), &dialog);
    auto* box = new QCheckBox(QStringLiteral("Show the calculations"), &dialog);
    auto* button = new QPushButton(QStringLiteral("Align Automatically"), &dialog);
    auto* placeholder = new QLabel(QStringLiteral("Steepest rise %s"), &dialog);
    // A grid whose one-line heading is cut, and one whose wrapped heading
    // keeps its words whole but not its lines.
    auto* grid = new CGXGrid(&dialog);
    grid->Initialize();
    grid->SetRowCount(1);
    grid->SetColCount(1);
    grid->SetValueRange(CGXRange(0, 1), "Length (cm)");
    grid->SetColWidth(1, 1, 30);
    grid->setGeometry(0, 120, 200, 60);
    auto* wrapping = new CGXGrid(&dialog);
    wrapping->Initialize();
    wrapping->SetRowCount(1);
    wrapping->SetColCount(1);
    wrapping->SetStyleRange(CGXRange(0, 1), CGXStyle().SetWrapText(TRUE));
    wrapping->SetValueRange(CGXRange(0, 1), "Time of steepest rise (ss.ss)");
    wrapping->SetColWidth(1, 1, 80);
    wrapping->setGeometry(200, 120, 200, 60);
    label->setGeometry(0, 0, 40, 20);
    box->setGeometry(0, 30, 40, 20);
    button->setGeometry(0, 60, 40, 24);
    placeholder->setGeometry(0, 90, 300, 20);
    dialog.resize(400, 200);
    dialog.show();
    QApplication::processEvents();
    CWindowInspector cut;
    cut.Inspect(&dialog, "fixture");
    std::string all;
    for (const SFinding& finding : cut.findings)
        all += finding.what + "\n";
    EXPECT_EQ(cut.findings.size(), 7u) << all;
    for (const char* expected : {"program's name", "Time of steepest rise (ss.ss)\" is wider than its label",
                                 "Show the calculations\" is wider", "Align Automatically\" is wider",
                                 "placeholder in \"Steepest rise %s\"", "Length (cm)\" is wider than its grid column",
                                 "lower than its wrapped texts"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;

    dialog.setWindowTitle(QStringLiteral("Probe Alignment"));
    placeholder->setText(QStringLiteral("Font size (%):"));
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(button)})
        widget->resize(widget->sizeHint().width() + 4, widget->height());
    grid->SetColWidth(1, 1, grid->GetTextExtentInStyle("Length (cm)", grid->LookupStyleRowCol(0, 1)).cx + 10);
    wrapping->GrowRowHeightToFitText(0);
    CWindowInspector whole;
    whole.Inspect(&dialog, "fixture");
    EXPECT_TRUE(whole.findings.empty()) << (whole.findings.empty() ? "" : whole.findings.front().what);
}

// The sample a family's installation ships, copied into the folder (an
// open run file is held, and other test programs open the samples too);
// a written run of six probes where the family has none.
std::string FamilySample(int family, ScratchFolder& folder)
{
    const std::vector<std::pair<int, const char*>> samples = {
        {kProductOven, "Sample Oven Run.vek"},     {kProductReflow, "Sample Reflow Run.vek"},
        {kProductKiln, "Sample Kiln Firing.vek"},  {kProductFurnace, "Sample Furnace Survey.vek"},
        {kProductFood, "Sample Retort Run.vek"},   {kProductSolar, "Sample Solar Firing.vek"},
    };
    for (const auto& [kind, name] : samples)
        if (kind == family) {
            const std::string path = folder.Path(name);
            std::filesystem::copy_file(std::filesystem::path(KALVIX_PROGRAM_DIR) / "Samples" / name, path,
                                       std::filesystem::copy_options::overwrite_existing);
            return path;
        }
    return WriteRunFile(folder.Path("Sample Run.vek"), 6, 120);
}

using reopen_rule::WaitForResults;

// The walk of one family's main menu.
class WindowTexts : public ::testing::TestWithParam<int>
{
protected:
    WindowTexts()
    {
        char pattern[] = "/tmp/kxwt-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_runtime = made ? made : folder.Path("runtime");
        ::setenv("KALVIX_RUNTIME_DIR", m_runtime.c_str(), 1);
        std::ofstream(folder.Path("Installation.ini"))
            << "[INSTALLATION]\nProductFamily=" << GetParam() << "\nStartupMode=0\n";
    }
    ~WindowTexts() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_runtime, ec);
    }

    // Every command of the menus and their sub-menus, in menu order.
    static void CollectCommands(QMenu* menu, std::vector<std::pair<UINT, QString>>& out, const QString& path)
    {
        CCommandRouter::Instance().UpdateMenu(menu);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString item = path + QStringLiteral(" > ") + action->text().remove(QLatin1Char('&'));
            if (QMenu* sub = action->menu()) {
                CollectCommands(sub, out, item);
                continue;
            }
            const UINT id = action->data().toUInt();
            if (id != 0 && action->isEnabled())
                out.emplace_back(id, item);
        }
    }

    ScratchFolder folder;
    std::string m_runtime;
};

TEST_P(WindowTexts, EveryWindowOfTheMenusShowsItsTextsWhole)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    // The family's own sample, as a new user first opens it (its recipe's
    // limits light the result over the graph key); a run of six probes
    // where the family ships none.
    const std::string run = FamilySample(GetParam(), folder);
    const std::string overlay = folder.Path("Overlay Copy.vek");
    std::filesystem::copy_file(run, overlay);
    FakeApp app(folder.Folder());
    app.englishPack = &english.english;
    CWindowInspector inspector;
    std::string current;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        inspector.Text(kalvix::ui::ToQString(request.text), current + " / message");
        // A box is named by its command or its window, not by the program.
        const QString caption = kalvix::ui::ToQString(request.caption).trimmed();
        if (caption.isEmpty() || caption == QStringLiteral("Kalvix") ||
            caption == kalvix::ui::ToQString(kalvix::ui::GetApplicationCaption()))
            inspector.findings.push_back({current + " / message \"" + std::string(request.text) + "\"",
                                          "titled only with the program's name"});
        return IDCANCEL;
    });
    kalvix::ui::CScopedFileChooserHandler chooser(
        [](const kalvix::ui::SFileChooserRequest&, std::vector<CString>&, int&) { return false; });
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        // Every dialog lies whole on the screen, its title bar included (one
        // larger than the screen from the screen's top or left edge).
        if (const QScreen* screen = dialog.screen()) {
            const QRect area = screen->availableGeometry();
            const QRect placed = dialog.frameGeometry();
            if (placed.left() < area.left() || placed.top() < area.top() ||
                (placed.width() <= area.width() && placed.right() > area.right()) ||
                (placed.height() <= area.height() && placed.bottom() > area.bottom()))
                inspector.findings.push_back(
                    {current + " / " + dialog.windowTitle().toStdString(), "lies off the screen"});
        }
        const auto fits = [&](const std::string& where) {
            if (const std::string fault = FitsTheSmallScreen(dialog); !fault.empty())
                inspector.findings.push_back({where + " \"" + dialog.windowTitle().toStdString() + "\"", fault});
        };
        if (auto* sheet = qobject_cast<CPropertySheet*>(&dialog)) {
            for (int page = 0; page < sheet->GetPageCount(); ++page) {
                sheet->SetActivePage(page);
                QApplication::processEvents();
                inspector.Inspect(sheet, current + " / page " + std::to_string(page + 1));
                fits(current + " / page " + std::to_string(page + 1));
            }
        } else {
            inspector.Inspect(&dialog, current);
            fits(current);
        }
        // The windows a dialog opens from its own buttons.
        if (auto* owner = dynamic_cast<CDialog*>(&dialog))
            for (const SSubWindow& sub : kSubWindows)
                if (std::string(dialog.metaObject()->className()) == sub.dialog)
                    if (auto* button = owner->GetDlgItemAs<QPushButton>(sub.button); button && button->isEnabled()) {
                        const std::string outer = current;
                        current += " / " + button->text().remove(QLatin1Char('&')).toStdString();
                        button->click();
                        current = outer;
                    }
        // Every page of a wizard, not only the first: each in turn where
        // the wizard shows its pages.
        if (auto* wizard = qobject_cast<CWizard*>(&dialog)) {
            CWizardDlgBase* shown = wizard->GetCurrentPage();
            const QRect area = shown != nullptr ? shown->geometry() : QRect();
            for (int index = 0; index < wizard->GetPageCount() && shown != nullptr; ++index) {
                CWizardDlgBase* page = wizard->GetPage(index);
                if (page == nullptr || page == shown)
                    continue;
                page->EnsureInitialised();
                shown->hide();
                page->setGeometry(area);
                page->show();
                QApplication::processEvents();
                inspector.InspectPart(page, current + " / page " + std::to_string(index + 1));
                page->hide();
            }
            if (shown != nullptr)
                shown->show();
        }
        dialog.hide();
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(app.InitInstance({CString(run.c_str())}));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1280, 900);
    frame->show();
    {
        // A copy of the run over it, through File > Open Run as Overlay.
        kalvix::ui::CScopedFileChooserHandler overlayChooser = ChooseFileOnce(overlay);
        CCommandRouter::Instance().Execute(ID_OPEN_RUN_AS_OVERLAY);
    }
    // A zoom stored, for the saved zooms' window to show.
    CCommandRouter::Instance().Execute(ID_STORE_ZOOM);
    WaitForResults(app.GetDocument());
    QApplication::processEvents();
    // The main window itself: its toolbars, status bar panes, the grids of
    // its pages and the graph's key, with the mouse's read-out of the graph
    // in the status bar.
    for (CGraph* chart : frame->findChildren<CGraph*>())
        if (chart->isVisibleTo(frame) && !chart->GetPlotRect().IsRectEmpty()) {
            const CRect plot = chart->GetPlotRect();
            const QPointF at(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2);
            QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(chart, &move);
        }
    // The read-out's new text is laid out before the panes are looked at,
    // also a text the read-out's timer set while the events were handled.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    inspector.Inspect(frame, "main window");
    // The graph's key again at the program's first window size and smaller,
    // where the result's picture over the key leaves its rows less height
    // and the overlay's rows go into further columns (the furnace survey's
    // eighteen rows and their overlay's, in a smaller font at 800x600).
    for (const QSize& size : {QSize(1024, 768), QSize(900, 680), QSize(800, 600)}) {
        frame->resize(size);
        QApplication::processEvents();
        inspector.InspectKeys(frame, "main window at " + std::to_string(size.width()) + "x" +
                                         std::to_string(size.height()));
    }
    frame->resize(1280, 900);
    QApplication::processEvents();

    std::vector<std::pair<UINT, QString>> commands;
    for (QAction* top : frame->menuBar()->actions())
        if (QMenu* menu = top->menu())
            CollectCommands(menu, commands, top->text().remove(QLatin1Char('&')));
    ASSERT_FALSE(commands.empty());
    std::set<UINT> walked;
    for (const auto& [id, item] : commands) {
        if (kNotWalked.count(id) != 0 || !walked.insert(id).second)
            continue;
        current = item.toStdString();
        const QWidgetList before = QApplication::topLevelWidgets();
        CCommandRouter::Instance().Execute(id);
        QApplication::processEvents();
        // A tool window the command left open.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == frame || before.contains(top) || !top->isVisible() || qobject_cast<QMenu*>(top) != nullptr)
                continue;
            inspector.Inspect(top, current);
            top->close();
        }
        QApplication::processEvents();
        if (app.GetDocument()->GetEntryCount() == 0)
            break;   // a command closed the run
    }
    std::vector<std::string> reported;
    for (const SFinding& finding : inspector.findings) {
        bool allowed = false;
        for (const SAllowed& a : kAllowedTexts)
            allowed = allowed || finding.what.find(a.text) != std::string::npos;
        if (!allowed)
            reported.push_back(finding.window + ": " + finding.what);
    }
    EXPECT_GT(inspector.windows, 10) << "the walk opened windows";
    std::string all;
    for (const std::string& line : reported)
        all += line + "\n";
    EXPECT_TRUE(reported.empty()) << reported.size() << " texts do not show whole:\n" << all;
    frame->hide();
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(EachFamily, WindowTexts,
                         ::testing::Values(kProductOven, kProductReflow, kProductKiln, kProductFurnace, kProductFood,
                                           kProductAmbrel, kProductSolar));

}  // namespace window_texts_test
