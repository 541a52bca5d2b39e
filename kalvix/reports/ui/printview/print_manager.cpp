/*
 * Prints a report job to a PDF file or a printer, or opens it in a preview, and remembers the
 * printer set-up while the program runs. Both print routes take a local CPrintView through the
 * same order: SetUpView, PreparePrinting, BeginPrinting, RunPages, EndPrinting, then
 * ReportJobNotes; their result is the number of pages, 0 when none came out. The remembered choice
 * is shared state: PrinterSetUp writes it, ForgetPrinterChoice clears it, and it is applied to
 * each new QPrinter before its dialog opens.
 */
#include "kalvix/reports/ui/printview/print_manager.h"

#include "kalvix/controls/ui/buttons/hyper_link.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/pdf_file_name.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/kalvix_preview_view.h"
#include "kalvix/reports/ui/printview/grids/trend_report_grids.h"
#include "platform/afx/system_path.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>

#include <cmath>
#include <ctime>
#include <exception>

namespace {

constexpr UINT kPdfNotCreatedText = 2815;
constexpr UINT kPdfFolderMissingText = 24313;
constexpr UINT kReportCutShortText = 61902;
constexpr UINT kGraphNotPrintedText = 61903;
constexpr UINT kTrendProbesLeftOutText = 41320;
constexpr UINT kPdfNotWrittenText = 61904;
constexpr UINT kPrinterNotStartedText = 61916;
constexpr UINT kPrinterSetUpTitleText = 42180;
constexpr UINT kPrinterSetUpOkText = 2457;
// Given to the PDF writer, the page and the device context alike; if they differed, sizes worked
// out from one would be wrong on another.
constexpr int kPdfResolution = 600;
constexpr int kPrinterJobPageLimit = 100000;

void ShowPrintMessage(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CString PrintText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// What the printer set-up chose; an empty name: the system's default
// printer, a page size id of -1: its paper.
struct SPrinterSetUpChoice
{
    std::string printerName;
    int pageSizeId = -1;
    // While this is false the other fields are not consulted, and the system's defaults hold.
    bool chosen = false;
    bool colour = true;
    bool duplex = false;
};

// The one choice for the whole process, made on first use. It is handed out by reference, so
// writing through it changes what later jobs start from.
SPrinterSetUpChoice& PrinterSetUpChoice()
{
    static SPrinterSetUpChoice choice;
    return choice;
}

// localtime_r fills the caller's own struct, where localtime would return a buffer that other
// calls share.
std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

// Has to run before PreparePrinting, which works on what is handed over here.
void CPrintManager::SetUpView(CPrintView& view, const SPrintJob& job)
{
    view.SetPrintOptions(job.options);
    view.SetGlobalOptions(job.globalOptions);
    view.SetUnitsFormatter(job.units);
    view.SetRun(job.run);
    // A run takes precedence over a trend analysis: with a run the trend is not handed over, and
    // without one the predictor is passed as null.
    view.SetPredictor(job.run != nullptr ? job.predictor : nullptr, job.predictorState);
    if (job.run == nullptr)
        view.SetTrendAnalysis(job.trend);
    view.SetGraph(job.graph);
    view.SetTrendGraphContext(job.graphContext);
    view.SetScreenGraphView(job.graphView);
    view.SetDocumentFileName(job.documentFileName);
    view.SetInstallation(job.installation);
    view.SetExtendedHeader(job.extendedHeader);
    view.SetAuditTrailUserColumn(job.auditTrailUserColumn);
    view.SetF0DataPageMode(job.f0DataPageMode);
    view.SetF0LethalitySet(job.f0LethalitySet);
    view.SetBakeChartGraph(job.bakeChartGraph);
    view.SetF0Graph(job.f0Graph);
    view.SetSecondGraph(job.secondGraph);
    view.SetViewDataRun(job.viewDataRun);
    view.SetViewDataParameters(job.viewDataParameters);
    view.SetRunBatteries(job.runBatteries);
    view.SetTemperatureDifferenceGraph(job.temperatureDifferenceGraph, job.temperatureDifferenceCaption);
    view.SetPrintedGrid(job.printedGrid, job.printedGridCaption);
}

// Shows up to three messages, one after the other, as the conditions are independent. Both print
// routes pass the number of pages printed as maxPages, and the cut-short text takes that number
// twice.
void CPrintManager::ReportJobNotes(const CPrintView& view, int maxPages)
{
    if (view.WasCutShort()) {
        CString text;
        text.Format(PrintText(kReportCutShortText), maxPages, maxPages);
        ShowPrintMessage(text);
    }
    if (view.GetTrendProbesLeftOut() > 0) {
        CString text;
        text.Format(PrintText(kTrendProbesLeftOutText), kMaxPrintedTrendProbes, view.GetTrendProbesLeftOut());
        ShowPrintMessage(text);
    }
    if (!view.GetGraphError().empty()) {
        CString text;
        text.Format(PrintText(kGraphNotPrintedText), view.GetGraphError().c_str());
        ShowPrintMessage(text);
    }
}

// Returns the page count, or 0 when no PDF was written; writtenPath is set on success only, so a
// caller must not read it after a 0.
int CPrintManager::PrintToPdf(const SPrintJob& job, const std::string& chosen, std::string* writtenPath)
{
    if (job.options == nullptr)
        return 0;
    std::string reportsFolder;
    if (job.globalOptions != nullptr)
        reportsFolder = kalvix::afx::ToSystemPath(static_cast<const char*>(job.globalOptions->GetReportsDir()));
    const std::string path = ResolvePdfPath(chosen, reportsFolder, LocalTimeNow());
    const std::string folder = PdfFolderOf(path);
    // A path without a folder part skips this test. The message marks the folder with %1, hence
    // Replace and not Format.
    if (!folder.empty() && !QFileInfo(QString::fromStdString(folder)).isDir()) {
        CString text = PrintText(kPdfFolderMissingText);
        text.Replace("%1", folder.c_str());
        ShowPrintMessage(text);
        // The report asked for this print goes with it.
        job.options->EndPrintJob();
        return 0;
    }
    // What this job asked for: the end of the print puts the job's choices
    // back to the remembered ones.
    const int pageSize = job.options->JobPDFPageSize;
    const int action = job.options->JobPDFAction;
    CPrintView view;
    SetUpView(view, job);
    // A view that could not be prepared is not ended, so the job is closed here directly. From
    // here on, every way out of this method goes through EndPrinting.
    if (!view.PreparePrinting()) {
        job.options->EndPrintJob();
        return 0;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a PDF already at
    // this path survives a failed print.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        view.EndPrinting();
        ShowPrintMessage(PrintText(kPdfNotCreatedText));
        return 0;
    }
    int pages = 0;
    bool failed = false;
    {
        // The block ends the painter and destroys the writer before the commit below; the PDF is
        // complete only once painting has ended.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Kalvix"));
        const bool portrait = view.GetReport().orientation == REPORT_PORTRAIT;
        // A page size of 1 means Letter, anything else A4. Zero margins make the writer's width
        // and height cover the whole sheet: Letter upright at 600 dots an inch is 5100 by 6600.
        writer.setPageLayout(QPageLayout(QPageSize(pageSize == 1 ? QPageSize::Letter : QPageSize::A4),
                                         portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        CDC dc(&painter);
        SPrintPage page;
        page.width = writer.width();
        page.height = writer.height();
        page.dpiX = page.dpiY = kPdfResolution;
        page.pdf = true;
        dc.SetDeviceCaps(LOGPIXELSX, kPdfResolution);
        dc.SetDeviceCaps(LOGPIXELSY, kPdfResolution);
        try {
            // Pages stays 0 when BeginPrinting declines or an exception cuts the run off, and the
            // test after the block takes that as a failure.
            if (view.BeginPrinting(page))
                pages = RunPages(view, dc, CPrintView::kMaxPdfPages, [&writer] { return writer.newPage(); });
        } catch (const std::exception&) {
            failed = true;
        } catch (...) {
            failed = true;
        }
        // Reached after a caught exception as well. The device context lets go of the painter
        // before the painter ends.
        view.EndPrinting();
        dc.Detach();
        painter.end();
    }
    // The tests run from left to right, so commit is tried only for a complete run with at least
    // one page; a failed or empty one is cancelled and leaves no file.
    if (failed || pages == 0 || !file.commit()) {
        file.cancelWriting();
        CString text;
        text.Format(PrintText(kPdfNotWrittenText), path.c_str());
        ShowPrintMessage(text);
        return 0;
    }
    if (writtenPath != nullptr)
        *writtenPath = path;
    ReportJobNotes(view, pages);
    if (action == 1)
        CHyperLink::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    return pages;
}

// The caller brings a printer with its settings already chosen; only the orientation is set here,
// from the prepared report.
int CPrintManager::PrintToPrinter(const SPrintJob& job, QPrinter& printer)
{
    CPrintView view;
    SetUpView(view, job);
    if (!view.PreparePrinting())
        return 0;
    // Comes before the measuring and the painter: the page rectangles depend on the orientation,
    // and the first page takes it when painting begins.
    printer.setPageOrientation(view.GetReport().orientation == REPORT_PORTRAIT ? QPageLayout::Portrait
                                                                                : QPageLayout::Landscape);
    // A reference into the view, so the measured values are in place there before BeginPrinting.
    CPrinterInformation& description = view.GetPrinterInformation();
    MeasurePrinterCapabilities(printer, description);
    int pages = 0;
    QPainter painter;
    if (!painter.begin(&printer)) {
        view.EndPrinting();
        ShowPrintMessage(PrintText(kPrinterNotStartedText));
        return 0;
    }
    CDC dc(&painter);
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    // Width and height are the printable area, the physical sizes the whole sheet, and the offsets
    // the distance between their corners: an unprintable edge of a quarter inch at 600 dots an
    // inch gives 150.
    SPrintPage page;
    page.width = printable.width();
    page.height = printable.height();
    page.dpiX = printer.logicalDpiX();
    page.dpiY = printer.logicalDpiY();
    page.physicalWidth = paper.width();
    page.physicalHeight = paper.height();
    page.offsetX = printable.left() - paper.left();
    page.offsetY = printable.top() - paper.top();
    dc.SetDeviceCaps(LOGPIXELSX, page.dpiX);
    dc.SetDeviceCaps(LOGPIXELSY, page.dpiY);
    dc.SetDeviceCaps(PHYSICALWIDTH, page.physicalWidth);
    dc.SetDeviceCaps(PHYSICALHEIGHT, page.physicalHeight);
    dc.SetDeviceCaps(PHYSICALOFFSETX, page.offsetX);
    dc.SetDeviceCaps(PHYSICALOFFSETY, page.offsetY);
    try {
        if (view.BeginPrinting(page))
            pages = RunPages(view, dc, kPrinterJobPageLimit, [&printer] { return printer.newPage(); });
    } catch (...) {
        // Gives up the print job where the driver can still do so; the result is then 0 pages.
        printer.abort();
        pages = 0;
    }
    view.EndPrinting();
    dc.Detach();
    painter.end();
    ReportJobNotes(view, pages);
    return pages;
}

// Reads the printer as it is set at the moment, so orientation, paper and colour mode have to be
// chosen before the call.
void CPrintManager::MeasurePrinterCapabilities(QPrinter& printer, CPrinterInformation& description)
{
    const QPrinterInfo info(printer);
    description.name = printer.printerName().toStdString();
    // A printer whose driver offers no colour prints black and white, what
    // ever the job asks for.
    const QList<QPrinter::ColorMode> modes = info.isNull() ? QList<QPrinter::ColorMode>() : info.supportedColorModes();
    // An empty list of modes does not rule colour out: the printer's own setting then decides. A
    // list with only GrayScale gives black and white even if colour is set.
    const bool colour =
        printer.colorMode() == QPrinter::Color && (modes.isEmpty() || modes.contains(QPrinter::Color));
    description.colourSetting = colour ? 2 : 1;
    description.bitsPerPixel = colour ? 24 : 1;
    description.planes = 1;
    description.UpdateCalculatedColours();
    // Follows the Windows device capability, where -1 stands for more than 8 bits a pixel; black
    // and white has 2 colours.
    description.numColours = colour ? -1 : 2;
    // The pens a printer offers are not known here: they read 0.
    description.solidPens = 0;
    description.otherPens = 0;
    description.pens = 0;
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    description.widthPixels = printable.width();
    description.heightPixels = printable.height();
    description.widthMm = static_cast<int>(printer.pageRect(QPrinter::Millimeter).width());
    description.heightMm = static_cast<int>(printer.pageRect(QPrinter::Millimeter).height());
    description.dpiX = printer.logicalDpiX();
    description.dpiY = printer.logicalDpiY();
    // A dot's width, height and diagonal relative to each other, as lines
    // are drawn: a dot is as wide as the resolution down is fine.
    description.aspectX = description.dpiY;
    // At 1200 dots across and 600 down, aspectX is 600, aspectY 1200 and the diagonal 1341.64,
    // rounded to 1342.
    description.aspectY = description.dpiX;
    description.aspectXY = static_cast<int>(std::lround(std::hypot(description.dpiX, description.dpiY)));
    // The fonts a report can be printed in are the ones Qt finds.
    description.fonts = static_cast<int>(QFontDatabase().families().size());
}

// Called on a fresh QPrinter before its dialog is shown, so the dialog opens with the remembered
// settings and the user can still change them for that job.
void CPrintManager::ApplyPrinterChoice(QPrinter& printer)
{
    const SPrinterSetUpChoice& choice = PrinterSetUpChoice();
    if (!choice.chosen)
        return;
    // A printer that has gone since leaves the system's default.
    if (!choice.printerName.empty() && !QPrinterInfo::printerInfo(QString::fromStdString(choice.printerName)).isNull())
        printer.setPrinterName(QString::fromStdString(choice.printerName));
    if (choice.pageSizeId >= 0)
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(choice.pageSizeId)));
    printer.setColorMode(choice.colour ? QPrinter::Color : QPrinter::GrayScale);
    printer.setDuplex(choice.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
}

// Looks for the paper in order: the size chosen in the set-up, then the default of the chosen
// printer, or of the system's printer if none was named. On false, paper is left as it was.
bool CPrintManager::GetPrinterPaper(QPageSize& paper)
{
    const SPrinterSetUpChoice& choice = PrinterSetUpChoice();
    if (choice.chosen && choice.pageSizeId >= 0) {
        const QPageSize chosen(static_cast<QPageSize::PageSizeId>(choice.pageSizeId));
        // The Custom id alone makes no valid page size; such a choice falls through to the
        // printer's default paper.
        if (chosen.isValid()) {
            paper = chosen;
            return true;
        }
    }
    const QPrinterInfo printer = choice.chosen && !choice.printerName.empty()
                                     ? QPrinterInfo::printerInfo(QString::fromStdString(choice.printerName))
                                     : QPrinterInfo::defaultPrinter();
    if (printer.isNull() || !printer.defaultPageSize().isValid())
        return false;
    paper = printer.defaultPageSize();
    return true;
}

void CPrintManager::ForgetPrinterChoice()
{
    PrinterSetUpChoice() = SPrinterSetUpChoice();
}

// The choice is written only after the dialog is accepted, so cancelling keeps the earlier one.
bool CPrintManager::PrinterSetUp(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterChoice(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(PrintText(kPrinterSetUpTitleText).GetString());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // It chooses; it does not print.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(PrintText(kPrinterSetUpOkText).GetString());
    if (kalvix::ui::RunModalLoop(dialog) != QDialog::Accepted)
        return false;
    SPrinterSetUpChoice& choice = PrinterSetUpChoice();
    choice.chosen = true;
    // When the user picked output to a file, no real printer stands behind the name, so it is
    // stored empty and later jobs start from the default printer.
    choice.printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName().toStdString()
                                                                          : std::string();
    choice.pageSizeId = static_cast<int>(printer.pageLayout().pageSize().id());
    choice.colour = printer.colorMode() == QPrinter::Color;
    // Only whether both sides are used is kept: long-side duplex is stored as true and comes back
    // as DuplexAuto.
    choice.duplex = printer.duplex() != QPrinter::DuplexNone;
    return true;
}

// Nothing is printed, as no painter is started on the printer. On cancel the description stays
// untouched.
bool CPrintManager::ReadPrinterInformation(CPrinterInformation& description, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterChoice(printer);
    QPrintDialog dialog(&printer, parent);
    if (kalvix::ui::RunModalLoop(dialog) != QDialog::Accepted)
        return false;
    MeasurePrinterCapabilities(printer, description);
    return true;
}

// Cancelling still ends the job, or the report asked for would stay set in the options for the
// next print.
int CPrintManager::Print(const SPrintJob& job, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterChoice(printer);
    QPrintDialog dialog(&printer, parent);
    // PrintToPrinter does not read a page range, so the dialog does not offer one.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (kalvix::ui::RunModalLoop(dialog) != QDialog::Accepted) {
        if (job.options != nullptr)
            job.options->EndPrintJob();
        return 0;
    }
    return PrintToPrinter(job, printer);
}

void CPrintManager::ClosePreviewsOf(const CVekfile* run, const CTrendAnalysis* trend, const CPredictor* predictor)
{
    // topLevelWidgets returns a list of its own, so closing a window does not disturb the loop.
    // Hidden previews are passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<CKalvixPreviewView*>(window); preview != nullptr && preview->isVisible() &&
                                                                      preview->Shows(run, trend, predictor))
            preview->close();
}

// The preview is a child of mainWindow and is returned still open. If it cannot start, its job is
// ended before it is deleted, and the caller gets null after the message.
CKalvixPreviewView* CPrintManager::PrintPreview(const SPrintJob& job, QWidget* mainWindow)
{
    auto* preview = new CKalvixPreviewView(job, mainWindow);
    if (!preview->Start()) {
        preview->EndJob();
        delete preview;
        ShowPrintMessage(PrintText(61705));
        return nullptr;
    }
    return preview;
}
