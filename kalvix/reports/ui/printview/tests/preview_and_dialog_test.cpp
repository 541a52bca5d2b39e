// The print preview (zoom, page turning, the wheel) and the PDF dialog's
// checks of the name and the folder.
#include "kalvix/reports/ui/printview/kalvix_preview_view.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/controls/ui/buttons/hyper_link.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/modal_loop.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QUrl>
#include <QWheelEvent>

#include <fstream>

#include <unistd.h>

namespace preview_and_dialog_test {

using print_fixture::PrintFixture;

SResultGrid TallGrid(const SResultGridContext& context)
{
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, 150, 3);
    for (int r = 3; r < grid->GetRowCount(); ++r)
        for (int c = 1; c <= 3; ++c)
            grid->SetCellText(r, c, "12.5", 1, 38);
    SResultGrid entry;
    entry.grid = std::move(grid);
    return entry;
}

TEST_F(PrintFixture, PreviewZoomsInFiveStepsAndTurnsPages)
{
    CScopedResultGridBuilder tall(2, [](const SResultGridContext& c, int, int, int) { return TallGrid(c); });
    CKalvixPreviewView* preview = CPrintManager::PrintPreview(job, nullptr);
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->GetPageCount(), 3);
    EXPECT_EQ(preview->GetRecordedPageCount(), 1) << "pages are recorded when they are shown";
    EXPECT_FALSE(preview->GetButton(ID_PREVIEW_PREVIOUS_PAGE)->isEnabled());
    EXPECT_TRUE(preview->GetButton(ID_PREVIEW_NEXT_PAGE)->isEnabled());

    const double whole = preview->GetScale();
    std::vector<int> states;
    for (int click = 0; click < 5; ++click) {
        const QPoint onPage = preview->PageRect(0).center();
        QMouseEvent press(QEvent::MouseButtonPress, onPage, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(preview->GetPageArea(), &press);
        states.push_back(preview->GetZoomState());
    }
    EXPECT_EQ(states, std::vector<int>({1, 2, 3, 4, 4}));
    EXPECT_FALSE(preview->GetButton(ID_PREVIEW_ZOOM_IN)->isEnabled());
    EXPECT_GT(preview->GetScale(), whole);

    preview->SetZoomState(1);
    EXPECT_NEAR(preview->GetScale(), 1.54, 0.01) << "landscape";
    QScrollBar* bar = preview->GetScrollArea()->verticalScrollBar();
    bar->setValue(0);
    const int before = bar->value();
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview->GetScrollArea()->viewport(), &wheel);
    EXPECT_GT(bar->value(), before) << "the wheel scrolls";
    EXPECT_EQ(preview->GetCurrentPage(), 1) << "and does not turn the page";

    preview->SetZoomState(0);
    preview->GetButton(ID_PREVIEW_NEXT_PAGE)->click();
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    preview->SetCurrentPage(preview->GetPageCount());
    EXPECT_FALSE(preview->GetButton(ID_PREVIEW_NEXT_PAGE)->isEnabled());
    EXPECT_TRUE(preview->GetButton(ID_PREVIEW_PREVIOUS_PAGE)->isEnabled());
    EXPECT_EQ(preview->GetRecordedPageCount(), preview->GetPageCount());
    preview->SetCurrentPage(1);
    EXPECT_EQ(preview->GetRecordedPageCount(), preview->GetPageCount()) << "each page is recorded once";
    preview->close();
}

// Two pages side by side stand in the middle of the window, and the next
// preview starts with two pages again. The toolbar's zoom-in with the
// window's centre between the pages does nothing; a click on the second
// page zooms into that page centred on the clicked point. The pointer is a
// magnifier over a page while it can zoom further.
TEST_F(PrintFixture, PreviewZoomsAtTheClickedPointAndKeepsTheTwoPageChoice)
{
    CScopedResultGridBuilder tall(2, [](const SResultGridContext& c, int, int, int) { return TallGrid(c); });
    CKalvixPreviewView* first = CPrintManager::PrintPreview(job, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetShownPageCount(), 1);
    first->GetButton(ID_PREVIEW_ONE_TWO_PAGES)->click();
    first->close();
    EXPECT_EQ(CKalvixPreviewView::GetRememberedPageCount(), 2);

    CKalvixPreviewView* preview = CPrintManager::PrintPreview(job, nullptr);
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->GetPageCount(), 3);
    ASSERT_EQ(preview->GetShownPageCount(), 2) << "the choice of the preview before";
    const QSize room = preview->GetScrollArea()->viewport()->size();
    const QRect left = preview->PageRect(0);
    const QRect right = preview->PageRect(1);
    EXPECT_NEAR(left.left(), room.width() - 1 - right.right(), 2) << "centred across";
    EXPECT_NEAR(left.top(), room.height() - 1 - left.bottom(), 2) << "centred down";

    preview->GetButton(ID_PREVIEW_ZOOM_IN)->click();
    EXPECT_EQ(preview->GetZoomState(), 0) << "no page at the window's centre";

    QWidget* area = preview->GetPageArea();
    const QPoint onPage = left.center();
    QMouseEvent move(QEvent::MouseMove, onPage, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    EXPECT_EQ(area->cursor().shape(), Qt::BitmapCursor) << "the magnifier";
    const QPoint between(left.right() + 3, left.center().y());
    QMouseEvent off(QEvent::MouseMove, between, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &off);
    EXPECT_EQ(area->cursor().shape(), Qt::ArrowCursor);

    const QPoint clicked(right.left() + right.width() * 3 / 5, right.top() + right.height() * 3 / 5);
    QMouseEvent press(QEvent::MouseButtonPress, clicked, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    ASSERT_EQ(preview->GetZoomState(), 1);
    EXPECT_EQ(preview->GetCurrentPage(), 2) << "the clicked page";
    EXPECT_EQ(preview->GetShownPageCount(), 1);
    const QRect zoomed = preview->PageRect(0);
    const QPoint spot(zoomed.left() + zoomed.width() * 3 / 5, zoomed.top() + zoomed.height() * 3 / 5);
    const QPoint seen = area->mapTo(preview->GetScrollArea()->viewport(), spot);
    const QSize view = preview->GetScrollArea()->viewport()->size();
    // Within what a pixel of the whole page makes at this zoom.
    const int pixel = zoomed.width() / std::max(1, right.width()) + 2;
    EXPECT_NEAR(seen.x(), view.width() / 2, pixel) << "the clicked point in the middle";
    EXPECT_NEAR(seen.y(), view.height() / 2, pixel);

    preview->SetZoomState(4);
    EXPECT_FALSE(preview->ShowsMagnifierAt(preview->PageRect(0).center())) << "no further zoom";
    preview->SetZoomState(0);
    EXPECT_EQ(preview->GetShownPageCount(), 2) << "zoomed out, two pages again";
    preview->GetButton(ID_PREVIEW_ONE_TWO_PAGES)->click();
    EXPECT_EQ(CKalvixPreviewView::GetRememberedPageCount(), 1);
    preview->close();
}

TEST_F(PrintFixture, PortraitPreviewFirstStep)
{
    job.options->JobReportType = REPORT_AUDIT_TRAIL;
    CKalvixPreviewView* preview = CPrintManager::PrintPreview(job, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsPortrait());
    preview->SetZoomState(1);
    EXPECT_NEAR(preview->GetScale(), 1.33, 0.01);
    preview->close();
}

// The preview lays the report out on the paper of the printer the next
// print goes to: the paper chosen in File > Printer Set-up (A3 here), and
// without a printer the report's own A4 or Letter.
TEST_F(PrintFixture, PreviewPagesAreThePrintersPaper)
{
    struct SForgetChoice
    {
        ~SForgetChoice() { CPrintManager::ForgetPrinterChoice(); }
    } forget;
    // A portrait report: the preview's end puts the job's report type back.
    const auto pageWidth = [this] {
        job.options->JobReportType = REPORT_AUDIT_TRAIL;
        CKalvixPreviewView* preview = CPrintManager::PrintPreview(job, nullptr);
        EXPECT_NE(preview, nullptr);
        if (preview == nullptr)
            return 0;
        EXPECT_TRUE(preview->IsPortrait());
        const int width = preview->GetView().GetPageRect().Width();
        preview->close();
        return width;
    };
    const int reports = pageWidth();
    {
        kalvix::ui::CScopedModalLoopHandler choose([](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (print == nullptr || print->printer() == nullptr)
                return static_cast<int>(QDialog::Rejected);
            print->printer()->setPageSize(QPageSize(QPageSize::A3));
            return static_cast<int>(QDialog::Accepted);
        });
        ASSERT_TRUE(CPrintManager::PrinterSetUp(nullptr));
    }
    const int a3 = pageWidth();
    // 297 mm against 210 mm across, less the same margins.
    const int margins = QPageSize(QPageSize::A4).sizePixels(600).width() - reports;
    EXPECT_NEAR(a3, QPageSize(QPageSize::A3).sizePixels(600).width() - margins, 2) << reports;
    if (QPrinterInfo::defaultPrinter().isNull()) {
        CPrintManager::ForgetPrinterChoice();
        EXPECT_EQ(pageWidth(), reports) << "no printer: the report's own A4";
    }
}

TEST_F(PrintFixture, PreviewTakesTheMainWindowsPlace)
{
    QWidget mainWindow;
    mainWindow.setGeometry(40, 50, 800, 600);
    mainWindow.show();
    CKalvixPreviewView* preview = CPrintManager::PrintPreview(job, &mainWindow);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry(), QRect(40, 50, 800, 600));
    preview->close();
    EXPECT_TRUE(mainWindow.isVisible());
    // Escape, from the page or a button of the bar, closes it as Close does.
    for (const char* from : {"the page", "a button"}) {
        SCOPED_TRACE(from);
        preview = CPrintManager::PrintPreview(job, &mainWindow);
        ASSERT_NE(preview, nullptr);
        QWidget* target = std::string(from) == "a button" ? static_cast<QWidget*>(preview->findChild<QPushButton*>())
                                                          : preview->findChild<QScrollArea*>()->widget();
        ASSERT_NE(target, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &escape);
        EXPECT_TRUE(mainWindow.isVisible());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The preview draws the chart in the window the paper gets (the standard
// report's 920 or 660 by 480 or 630 pixels), so its texts stand at their
// printed size, not at a few pixels of a page-sized window.
TEST_F(PrintFixture, PreviewDrawsTheChartInThePapersWindow)
{
    std::vector<CRect> drawn;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting())
            drawn.push_back(graph->GetChartRect());
        return 0;
    });
    CKalvixPreviewView* preview = CPrintManager::PrintPreview(job, nullptr);
    ASSERT_NE(preview, nullptr);
    preview->close();
    ASSERT_FALSE(drawn.empty());
    for (const CRect& rect : drawn) {
        EXPECT_TRUE(rect.Width() == 920 || rect.Width() == 660) << rect.Width();
        EXPECT_TRUE(rect.Height() == 480 || rect.Height() == 630) << rect.Height();
    }
}

TEST_F(PrintFixture, PdfDialogRefusesNamesThatAreNoPlainFileName)
{
    CPrintToPdfDlg dialog(job.options, CString(folder.string().c_str()), "Sample Oven Run");
    dialog.GetNameEdit()->setText("../elsewhere/run");
    dialog.OnOK();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot be used for a file"), std::string::npos);
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";

    dialog.GetNameEdit()->setText("Sample Oven Run");
    dialog.GetFolderEdit()->setText(QString::fromStdString(PathIn("missing")));
    dialog.OnOK();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("does not exist"), std::string::npos);

    // No name at all: a name is asked for.
    dialog.GetFolderEdit()->setText(QString::fromStdString(folder.string()));
    dialog.GetNameEdit()->setText("   ");
    dialog.OnOK();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[2].find("enter a name"), std::string::npos);
    EXPECT_EQ(dialog.result(), 0);
    dialog.GetNameEdit()->setText("Sample Oven Run");

    dialog.GetFolderEdit()->setText(QString::fromStdString(folder.string()));
    dialog.GetPageSizeBox()->setCurrentIndex(1);
    dialog.GetActionBox()->setCurrentIndex(2);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), CPrintToPdfDlg::kWriteAndMail);
    EXPECT_EQ(dialog.GetFileName(), CString("Sample Oven Run.pdf"));
    EXPECT_EQ(job.options->PDFPageSize, 1);
    EXPECT_EQ(job.options->PDFAction, 2);
}

// Browse: the chooser starts from the folder typed, else from the one the
// dialog opened with; the folder chosen (with a separator) replaces the
// typed one, a cancelled choice keeps it; OK then writes there.
TEST_F(PrintFixture, PdfDialogBrowseChoosesTheFolder)
{
    const std::string chosenFolder = PathIn("chosen");
    std::filesystem::create_directory(chosenFolder);
    std::vector<std::string> starts;
    CString answer = chosenFolder.c_str();
    const FolderChooser previous = SetFolderChooser([&](QWidget*, const CString& initial, const CString&) {
        starts.emplace_back(initial);
        return answer;
    });
    CPrintToPdfDlg dialog(job.options, CString(folder.string().c_str()), "run");
    // The folder edit may show the path cut short; the dialog's tooltip has it whole.
    ASSERT_NE(dialog.GetToolTip(), nullptr);
    EXPECT_EQ(std::string(dialog.GetToolTip()->GetToolText(dialog.GetFolderEdit())), folder.string());
    dialog.GetBrowseButton()->click();
    EXPECT_EQ(dialog.GetFolderEdit()->text().toStdString(), chosenFolder + "/");
    EXPECT_EQ(std::string(dialog.GetToolTip()->GetToolText(dialog.GetFolderEdit())), chosenFolder + "/");
    answer = CString();
    dialog.GetFolderEdit()->clear();
    dialog.OnBrowseFolder();
    EXPECT_EQ(dialog.GetFolderEdit()->text().toStdString(), "") << "a cancelled choice keeps what was there";
    dialog.GetFolderEdit()->setText(QString::fromStdString(chosenFolder + "/"));
    dialog.OnBrowseFolder();
    SetFolderChooser(previous);
    EXPECT_EQ(starts, (std::vector<std::string>{folder.string(), folder.string(), chosenFolder + "/"}));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), CPrintToPdfDlg::kWrite);
    EXPECT_EQ(std::string(dialog.GetFolder()), chosenFolder + "/");
}

TEST_F(PrintFixture, PdfDialogFontScalerAndProposedName)
{
    job.options->PDFFontScaler = 0.999;
    CPrintToPdfDlg dialog(job.options, CString(folder.string().c_str()), "run");
    EXPECT_EQ(dialog.GetFontScalerSlider()->value(), 100);
    dialog.GetFontScalerSlider()->setValue(85);
    dialog.OnOK();
    EXPECT_DOUBLE_EQ(job.options->PDFFontScaler, 0.85);

    EXPECT_EQ(dialog.GetFontScalerLabel()->text().toStdString(), "85%");

    // A saved entry gives its own name; an unsaved one the name of the
    // run's kind and the time.
    struct SCase
    {
        const char* entry;
        bool saved;
        bool isRun;
        int runType;
        const char* expected;
    };
    for (const SCase& c : {SCase{"oven run.vek", true, true, 4, "oven run"},
                           SCase{"Run1", false, true, 4, "Baseline Survey Run 2026-12-19 09-30"},
                           SCase{"", false, true, 7, "Run Measured Against a Baseline 2026-12-19 09-30"},
                           SCase{"", false, true, 0, "Run 2026-12-19 09-30"},
                           SCase{"", false, false, 12, "Trend 2026-12-19 09-30"}})
        EXPECT_EQ(ProposedPdfName(c.entry, c.saved, c.isRun, c.runType, "2026-12-19 09-30"), CString(c.expected))
            << c.entry << " " << c.runType;
}

// A file of the name already there: replaced only when the user says yes;
// one that cannot be written is told and kept.
TEST_F(PrintFixture, PdfDialogAsksBeforeReplacingAFileAndRefusesOneItCannotWrite)
{
    const std::string existing = PathIn("report.pdf");
    std::ofstream(existing) << "old";
    int answer = IDNO;
    std::vector<std::string> asked;
    kalvix::ui::CScopedMessageBoxHandler questions([&](const kalvix::ui::SMessageBoxRequest& r) {
        asked.emplace_back(r.text);
        return answer;
    });
    CPrintToPdfDlg dialog(job.options, CString(folder.string().c_str()), "report");
    dialog.OnOK();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("already exists"), std::string::npos) << asked[0];
    EXPECT_EQ(dialog.result(), 0) << "No keeps the dialog open";
    answer = IDYES;
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), CPrintToPdfDlg::kWrite);
    EXPECT_EQ(job.options->JobPDFFilePath, existing);

    std::filesystem::permissions(existing, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    if (::geteuid() != 0) {   // root writes whatever the permissions say
        asked.clear();
        CPrintToPdfDlg locked(job.options, CString(folder.string().c_str()), "report");
        locked.OnOK();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("cannot be replaced"), std::string::npos) << asked[0];
        EXPECT_EQ(locked.result(), 0);
    }
    std::filesystem::permissions(existing, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

// The job's action decides: a window's one-off "write, then open" (the
// certificates') opens the file whatever the remembered action, and the
// next PDF follows the remembered action again.
TEST_F(PrintFixture, PdfActionOneOpensTheWrittenFile)
{
    std::vector<QUrl> opened;
    const CHyperLink::UrlOpener previous = CHyperLink::SetUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    struct Case
    {
        const char* name;
        int remembered;
        int job;
        bool opens;
    };
    const Case cases[] = {
        {"open, chosen in the dialog", 1, 1, true},
        {"a window's one-off open", 0, 1, true},
        {"only written this time", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        job.options->PDFAction = c.remembered;
        job.options->JobPDFAction = c.job;
        const std::string path = PathIn("opened.pdf");
        EXPECT_GE(CPrintManager::PrintToPdf(job, path), 1);
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened[0].toLocalFile().toStdString(), path);
        }
        EXPECT_EQ(job.options->JobPDFAction, c.remembered) << "the next PDF follows the remembered action";
    }
    CHyperLink::SetUrlOpener(previous);
}

} // namespace preview_and_dialog_test
