/*
 * Extends the file dialog with a check of the chosen files and a preview of the selected one. A
 * choice, from the window or from an installed chooser handler, passes CheckChosenNames, which
 * fills m_accepted, the list that DoModal and GetSelectedFile rely on. A selection change leads
 * from OnFileNameChange to PreviewFile, which finds the document kind and calls the matching Show
 * method. That method loads the file into an object the dialog holds and puts one window into
 * m_frame. The charts keep pointers to these objects, so a chart is detached before its object is
 * replaced.
 */
#include "kalvix/dialogs/ui/enhanced_file_dialog.h"

#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/trend_analysis_preview.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_storage.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/vek_store.h"
#include "grid/grid.h"
#include "platform/chart/graph.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/wait_cursor.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

namespace {

constexpr int kPreviewWidth = 206;
constexpr int kPreviewHeight = 118;
constexpr unsigned kReadErrorId = 24305;
constexpr unsigned kWrongKindId = 24399;
constexpr unsigned kDamagedId = 47382;
constexpr unsigned kNoPreviewId = 24432;
constexpr unsigned kNoticeFontFaceId = 24454;
constexpr int kNoticeFontHeight = 10;
constexpr int kMaxHandlerAnswers = 20;
constexpr unsigned kBakeChartPreviewId = 24396;
// A COLORREF keeps red in its lowest byte, so this is red 172, green 168, blue 153.
constexpr COLORREF kPreviewChartBorderColour = 0x99A8AC;

// Every chart the preview frame shows has the same thin border.
void SetChartBorder(CGraph* chart)
{
    if (!chart)
        return;
    chart->SetDrawBorder(TRUE);
    chart->SetBorderColor(kPreviewChartBorderColour);
}

// A chart preview the user may look into: a left drag zooms, a right drag
// (or a left one where zooming is off) scrolls, and it is never drawn as
// selected.
void LetPreviewZoomAndScroll(CGraphPreview* preview)
{
    preview->SetDisableRightMouseScroll(FALSE);
    preview->SetLeftMouseScrolling(TRUE);
    preview->SetMouseScroll(TRUE);
    preview->SetAllowZooming(TRUE);
    preview->SetSelected(FALSE);
}

// One slot for the whole class, not one per dialog. The constructor and the destructor both empty
// it, so a callback counts only when it is set after the dialog was constructed, and only until
// another dialog is constructed or destroyed.
CEnhancedFileDialog::AcceptCallback& ClassAcceptCallback()
{
    static CEnhancedFileDialog::AcceptCallback callback;
    return callback;
}


CString FileDialogText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// An empty text counts as missing; the notice, for instance, then reads "No preview".
CString TextOr(unsigned id, const char* fallback)
{
    const CString text = FileDialogText(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// GetResourceListWidth takes the index first, so the arguments change places here.
int ResourceNumber(unsigned id, int index)
{
    return GetResourceListWidth(index, id, 0);
}

} // namespace

CEnhancedFileDialog::CEnhancedFileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags,
                                         const char* filter, QWidget* parent, const CUnitsFormatter* formatter,
                                         const CString& expectedClass, const CString& rootPath,
                                         CGProbeResultPreview* runPreview, CGOvenPreview* ovenPreview,
                                         CGTolerancePreview* tolerancePreview, int closeTimer,
                                         const CMilliseconds& timeOut)
    : CV4FileDialog(open, defaultExtension, fileName,
                    flags | (open ? 0 : OFN_NOREADONLYRETURN), filter, parent),
      m_formatter(formatter), m_runPreview(runPreview), m_ovenPreview(ovenPreview),
      m_tolerancePreview(tolerancePreview)
{
    // In a save dialog the expected class stays empty, which makes CheckChosenNames skip the
    // content check: the target need not exist yet, and what it holds is about to be replaced.
    if (open) {
        m_expectedClass = expectedClass;
        m_rootPath = rootPath;
    }
    m_multiple = (flags & OFN_ALLOWMULTISELECT) ? TRUE : FALSE;
    // A filter text that begins with PCB turns on the board mode. In it the second file type,
    // index 2, is the board type and changes what PreviewFile shows for boards and products.
    m_boardFilterMode = m_filter.GetLength() >= 3 && m_filter.Left(3) == "PCB";
    ClassAcceptCallback() = nullptr;

    // The preview frame stands beside the file list.
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("previewFrame"));
    // The constant is a lower limit: a resource number of 260 gives a frame 260 wide, while 0 or
    // 150 gives 206.
    m_frame->setFixedSize(std::max(ResourceNumber(24460, 0), kPreviewWidth), kPreviewHeight);
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->hide();
    // columnCount() is one past the last column, so the frame gets a new column of its own and no
    // existing cell moves.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_frame, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
    // File types count from 1: the first name filter gives 1, the second 2, and a text not in the
    // list gives -1 + 1 = 0.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& chosen) {
        OnTypeChangeNotify(static_cast<int>(nameFilters().indexOf(chosen)) + 1);
    });

    if (closeTimer) {
        m_closeTimer = std::make_unique<CTimer>();
        m_closeTimer->CreateTimerWindow(this);
        m_closeTimer->SetCallback([this](const STimerTick&) {
            OnCloseTimer();
            return 1;
        });
        // A time-out of zero or less is raised to 1 ms, so the timer still gets a positive
        // interval and closes the dialog almost at once.
        m_closeTimer->SetInterval(static_cast<UINT>(std::max<long long>(timeOut.GetMilliseconds(), 1)));
        m_closeTimer->Enable(TRUE);
    }
}

CEnhancedFileDialog::~CEnhancedFileDialog()
{
    ClassAcceptCallback() = nullptr;
    // The creator's preview windows stay with the creator.
    for (QWidget* given : std::initializer_list<QWidget*>{m_runPreview, m_ovenPreview, m_waveSolderPreview,
                                                          m_timedPreview, m_type4Preview, m_tolerancePreview}) {
        // Only windows that were put into the frame are taken out again. Left as children, they
        // would be deleted by Qt together with the frame, although the creator still holds them.
        if (given && given->parentWidget() == m_frame) {
            given->hide();
            given->setParent(nullptr);
        }
    }
    // These windows outlive the dialog, while the run, the curve and the process file they show
    // are held by it, so they must not keep the pointers.
    if (m_runPreview)
        m_runPreview->SetRun(nullptr);
    if (m_tolerancePreview)
        m_tolerancePreview->SetToleranceCurve(nullptr);
    for (CGOvenPreview* oven : {m_ovenPreview, m_waveSolderPreview, m_timedPreview, m_type4Preview})
        if (oven)
            oven->SetProcessFile(nullptr);
}

void CEnhancedFileDialog::SetOvenPreviews(CGOvenPreview* waveSolder, CGOvenPreview* timed, CGOvenPreview* type4)
{
    // Each of these may be null: ShowOvenPreview tests for the window before choosing it and ends
    // at m_ovenPreview otherwise.
    m_waveSolderPreview = waveSolder;
    m_timedPreview = timed;
    m_type4Preview = type4;
}

void CEnhancedFileDialog::SetTitleText(const CString& title)
{
    m_title = title;
    setWindowTitle(ToQString(title));
}

void CEnhancedFileDialog::SetInitialFolder(const CString& folder)
{
    m_initialFolder = folder;
    setDirectory(ToQString(folder));
}

void CEnhancedFileDialog::SetAcceptCallback(AcceptCallback callback)
{
    ClassAcceptCallback() = std::move(callback);
}

namespace {

// Shared by all dialogs and kept from one to the next, unlike the accept callback. While it is
// empty MakeProductWindow returns null, and ShowProductPreview then hides the frame.
CEnhancedFileDialog::ProductPreviewMaker& ProductPreviewMakerSlot()
{
    static CEnhancedFileDialog::ProductPreviewMaker maker;
    return maker;
}

} // namespace

void CEnhancedFileDialog::SetProductPreviewMaker(ProductPreviewMaker maker)
{
    ProductPreviewMakerSlot() = std::move(maker);
}

CString CEnhancedFileDialog::GetSelectedFile(int index) const
{
    // An index outside the list gives an empty path. That includes index 0 after a cancelled
    // window, because done() has emptied the list.
    return index >= 0 && index < GetSelectedFileCount() ? m_accepted[static_cast<size_t>(index)] : CString();
}

INT_PTR CEnhancedFileDialog::DoModal()
{
    m_accepted.clear();
    const kalvix::ui::FileChooserHandler& handler = kalvix::ui::GetFileChooserHandler();
    // Without a handler the window itself runs; with one, the handler is asked instead and no
    // window opens. Either way IDOK means that CheckChosenNames has passed the names and left
    // their paths in m_accepted.
    if (!handler) {
        if (!m_initialFileName.IsEmpty() && !m_open)
            selectFile(ToQString(m_initialFileName));
        // Called by hand for the starting folder, so that the opening name is cleared and the
        // preview reset before the user has changed folders.
        OnFolderChange();
        // Room for the preview beside the list.
        resize(std::max(width(), 780), std::max(height(), 420));
        if (kalvix::ui::RunModalLoop(*this) != QDialog::Accepted)
            return IDCANCEL;
        if (m_accepted.empty()) {
            // Ended as accepted without OK (a loop that drives the dialog):
            // the selection passes OK's check.
            std::vector<CString> names;
            CString folder;
            for (const QString& file : selectedFiles()) {
                CString path;
                // A path that does not convert exactly cancels the whole choice, rather than going
                // on with an altered name that could belong to another file.
                if (!kalvix::ui::ToCStringExact(file, path))
                    return IDCANCEL;
                folder = GetDirectoryFromPath(path);
                names.push_back(GetFileNameFromPath(path));
            }
            if (CheckChosenNames(folder, names) != 0)
                return IDCANCEL;
        }
        return m_accepted.empty() ? IDCANCEL : IDOK;
    }
    // A handler answers in place of the window; its answer passes OK's
    // checks, and a refused answer is asked for again.
    kalvix::ui::SFileChooserRequest request;
    request.parent = parentWidget();
    request.open = m_open;
    request.title = m_title;
    request.initialFolder = m_initialFolder;
    request.fileName = m_open ? CString() : m_initialFileName;
    request.defaultExtension = m_defaultExtension;
    request.flags = m_flags;
    request.filters = kalvix::ui::ParseFileFilter(m_filter);
    // A handler that keeps giving refused answers gives up after a while,
    // as a user would cancel.
    for (int asked = 0; !m_timedOut && asked < kMaxHandlerAnswers; ++asked) {
        std::vector<CString> paths;
        int index = 1;
        if (!handler(request, paths, index) || paths.empty())
            return IDCANCEL;
        m_filterIndex = index;
        // The handler's index counts from 1 like the window's, so 2 is the board type here too.
        m_boardFilterChosen = m_boardFilterMode && index == 2;
        // The extension is added before the names are cut from the paths, so the name that is
        // checked is also the one the caller gets.
        if (!m_open && !m_defaultExtension.IsEmpty() && GetFileExtension(paths.front()).IsEmpty())
            paths.front() += "." + m_defaultExtension;
        std::vector<CString> names;
        for (const CString& path : paths)
            names.push_back(GetFileNameFromPath(path));
        // One folder serves for all names, that of the first path, so a handler must answer with
        // files of a single folder.
        if (CheckChosenNames(GetDirectoryFromPath(paths.front()), names) == 0)
            return IDOK;
    }
    return IDCANCEL;
}

// Returns 0 for a good choice and 1 for a refused one, which OnFileNameOK passes on unchanged. The
// choice stands or falls as a whole: one bad file among several empties m_accepted.
int CEnhancedFileDialog::CheckChosenNames(const CString& folderGiven, const std::vector<CString>& names)
{
    m_accepted.clear();
    if (names.empty())
        return 1;
    // With folder "/data" and name "a" the path becomes "/data/a"; a folder that already ends in
    // either kind of slash gets no second one.
    CString folder = folderGiven.IsEmpty() ? GetFolderPath() : folderGiven;
    if (folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    // The callback is asked once, with the first path alone and before a file is opened. Its 0
    // refuses the choice, and no message is shown here.
    if (ClassAcceptCallback() && ClassAcceptCallback()(1, folder + names.front()) == 0)
        return 1;
    for (const CString& name : names) {
        const CString path = folder + name;
        // The path is entered before its check, which is why each failing branch below clears the
        // list. Without an expected class it is accepted unopened.
        m_accepted.push_back(path);
        if (m_expectedClass.IsEmpty())
            continue;
        try {
            CVekStore store;
            const bool opened = store.Open(FALSE, path) != 0;
            if (!opened || !IsStoredClass(&store, m_expectedClass, m_rootPath)) {
                // A document of the program's format that does not open is
                // damaged rather than of another kind.
                const unsigned textId = !opened && IsDamagedDocumentFile(path) ? kDamagedId : kWrongKindId;
                CString message(FormatMessageText(LoadStringText(textId), {GetDisplayName(name).GetString()}).c_str());
                const CString kind = GetExpectedKindText();
                if (!kind.IsEmpty())
                    message += "\r\n" + kind;
                AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
                m_accepted.clear();
                return 1;
            }
        } catch (...) {
            // Whatever a broken file makes the reader throw ends here as a refusal, since this
            // code also runs under accept(), which Qt calls from its event handling and through
            // which an exception must not pass.
            AfxMessageBox(FileDialogText(kReadErrorId), MB_OK | MB_ICONEXCLAMATION);
            m_accepted.clear();
            return 1;
        }
    }
    return 0;
}

int CEnhancedFileDialog::OnFileNameOK()
{
    std::vector<CString> names = GetFieldNames();
    CString folder = GetFolderPath();
    for (CString& name : names) {
        CString fileName;
        // The field may show a display text in place of the file name. Where no file name is found
        // for it, the name is used as typed.
        if (DisplayTextToFileName(name, fileName))
            name = fileName;
        // A typed name may hold its own folder, whole or below the open one:
        // the file is taken from there.
        if (name.Find('/') >= 0) {
            // In folder "/data" the name "sub/a" gives folder "/data/sub" and name "a"; "/other/a"
            // is whole already and gives "/other".
            const QFileInfo typed(QDir(ToQString(folder)).filePath(ToQString(name)));
            CString typedFolder;
            if (kalvix::ui::ToCStringExact(typed.absolutePath(), typedFolder))
                folder = typedFolder;
            name = GetFileNameFromPath(name);
        }
    }
    return CheckChosenNames(folder, names);
}

// Each early return leaves the window open for another try. The order matters: folders are opened
// first, then the names are checked, and only then are existence, extension and overwriting looked
// at.
void CEnhancedFileDialog::accept()
{
    std::vector<CString> names = GetFieldNames();
    // A folder typed or chosen is opened, not taken.
    if (names.size() == 1) {
        const QFileInfo info(QDir(directory()).filePath(ToQString(names.front())));
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            SetFileNameFieldText(CString());
            return;
        }
    }
    if (OnFileNameOK() != 0)
        return;
    if (m_open) {
        // Needed above all when no class is expected: CheckChosenNames then passes names without
        // opening them, so a missing file gets this far. It is turned down without a message.
        for (const CString& path : m_accepted)
            if (!QFileInfo::exists(ToQString(path))) {
                m_accepted.clear();
                return;
            }
    } else {
        // A reference into m_accepted, so the added extension reaches the caller. It must come
        // before the overwrite question, which concerns the final name: for "test" with extension
        // "abc" the file looked for is "test.abc".
        CString& path = m_accepted.front();
        if (!m_defaultExtension.IsEmpty() && GetFileExtension(path).IsEmpty())
            path += "." + m_defaultExtension;
        if ((m_flags & OFN_OVERWRITEPROMPT) && QFileInfo::exists(ToQString(path))) {
            CString question;
            question.Format("%s already exists.\nDo you want to replace it?", path.GetString());
            if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                m_accepted.clear();
                return;
            }
        }
    }
    m_filterIndex = static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
    QDialog::done(QDialog::Accepted);
}

void CEnhancedFileDialog::done(int result)
{
    // A rejected dialog must leave no paths behind, since DoModal and GetSelectedFile take a
    // filled list for a choice.
    if (result != QDialog::Accepted)
        m_accepted.clear();
    if (m_closeTimer)
        m_closeTimer->Stop();
    QDialog::done(result);
}

void CEnhancedFileDialog::OnCloseTimer()
{
    if (m_closeTimer)
        m_closeTimer->Stop();
    // The flag also ends DoModal's loop, so that a chooser handler is not asked again after the
    // time-out.
    m_timedOut = TRUE;
    done(QDialog::Rejected);
}

void CEnhancedFileDialog::OnTypeChangeNotify(int filterIndex)
{
    m_filterIndex = filterIndex;
    if (!m_boardFilterMode || m_defaultExtension != "*.prd")
        return;
    m_boardFilterChosen = filterIndex == 2;
    // Treats the new type like a new folder: m_previewed is emptied, so choosing the same file
    // again loads it anew and shows it the way the new type demands.
    OnFolderChange();
}

void CEnhancedFileDialog::OnFolderChange()
{
    CV4FileDialog::OnFolderChange();
    if (m_clearName) {
        // Once the dialog stands in its folder the name it was opened with
        // goes; later folder changes keep what the user typed.
        m_clearName = 0;
        // The clearing waits for the next turn of the event loop, so a name written into the field
        // by the code still running now is removed as well.
        QTimer::singleShot(0, this, [this] {
            if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->clear();
        });
    }
    if (!m_open)
        return;
    // Without this, going back to the same file would stop at PreviewFile's comparison and leave
    // the frame hidden.
    m_previewed.Empty();
    HidePreview();
}

void CEnhancedFileDialog::OnFileNameChange()
{
    CV4FileDialog::OnFileNameChange();
    const std::vector<CString> selected = GetSelectedNames();
    if (selected.empty())
        return;
    CString path = JoinLocalPath(GetFolderPath(), selected.front());
    const std::vector<CString> names = GetFieldNames();
    // With several names in the field the first of them decides, as it may differ from the first
    // one selected in the list.
    if (m_multiple && names.size() > 1) {
        CString first = names.front();
        CString fileName;
        if (DisplayTextToFileName(first, fileName))
            first = fileName;
        path = JoinLocalPath(GetFolderPath(), first);
    }
    // Passing over a folder leaves the present preview as it is.
    if (QFileInfo(ToQString(path)).isDir())
        return;
    PreviewFile(path);
}

void CEnhancedFileDialog::PreviewFile(const CString& path)
{
    if (path.IsEmpty()) {
        HidePreview();
        return;
    }
    if (path == m_previewed)
        return;
    // Stored before loading, so repeated notices about an unreadable file neither load it again
    // nor repeat the message.
    m_previewed = path;
    CWaitCursor wait;
    EDocumentKind kind = EDocumentKind::None;
    try {
        kind = FindDocumentKindOfFile(path);
    } catch (...) {
        AfxMessageBox(FileDialogText(kReadErrorId), MB_OK | MB_ICONEXCLAMATION);
        // After a read error the file counts as having no kind, so the code below still tries it
        // as a picture.
        kind = EDocumentKind::None;
    }
    m_previewedKind = kind;
    switch (kind) {
    case EDocumentKind::Run: ShowRunPreview(path); return;
    case EDocumentKind::ProcessFile: ShowProcessFilePreview(path); return;
    case EDocumentKind::Oven: ShowOvenPreview(path); return;
    // The 5 makes PrepareSetupObjects create a CKilnRecipe. The loader fills an existing object,
    // so its class must be settled before the file is read.
    case EDocumentKind::KilnRecipe: ShowRecipePreview(path, 5); return;
    case EDocumentKind::Recipe: ShowRecipePreview(path, 0); return;
    case EDocumentKind::Board:
    case EDocumentKind::Product:
        // In the board type of a board dialog a board shows its recorded
        // run and a plain product a notice; otherwise the product itself.
        if (!IsBoardFilterSelected())
            ShowProductPreview(path, kind == EDocumentKind::Board ? 1 : 0);
        else if (kind == EDocumentKind::Board)
            ShowBoardRunPreview(path, 1);
        else
            ShowNoPreviewNotice();
        return;
    case EDocumentKind::ToleranceCurve: ShowToleranceCurvePreview(path); return;
    case EDocumentKind::MeasurementCorrection: ShowMeasurementCorrectionPreview(path); return;
    case EDocumentKind::BakeChartParameters: ShowBakeChartPreview(path); return;
    case EDocumentKind::TrendAnalysis: ShowTrendAnalysisPreview(path); return;
    case EDocumentKind::FurnaceClasses: ShowFurnaceClassPreview(path); return;
    default: break;
    }
    // A kind without a preview of its own is stored as None, and the file gets a last chance as a
    // picture before the frame is hidden.
    m_previewedKind = EDocumentKind::None;
    if (!ShowPicturePreview(path))
        HidePreview();
}

// --- the preview windows ---------------------------------------------------

void CEnhancedFileDialog::ShowPreviewWindow(QWidget* window)
{
    if (!window) {
        HidePreview();
        return;
    }
    // The former window is hidden but stays a child of the frame, so it can come back later
    // without being created again.
    if (m_current && m_current != window)
        m_current->hide();
    const CRect client(0, 0, m_frame->width(), m_frame->height());
    if (window->parentWidget() != m_frame) {
        // A chart window is made once, as a child filling the frame.
        if (window == m_runPreview) {
            m_runPreview->Create(m_frame, client);
            SetChartBorder(m_runPreview);
        } else if (window == m_tolerancePreview) {
            m_tolerancePreview->Create(m_frame, client);
            SetChartBorder(m_tolerancePreview);
        } else if (window == m_ovenPreview || window == m_waveSolderPreview || window == m_timedPreview ||
                   window == m_type4Preview) {
            // The comparison with the four stored pointers proves the type, so static_cast is
            // enough.
            static_cast<CGOvenPreview*>(window)->Create(m_frame, client);
            SetChartBorder(static_cast<CGOvenPreview*>(window));
        } else {
            window->setParent(m_frame);
        }
    }
    // Set on each call, since a window made elsewhere or shown earlier need not have the frame's
    // present size.
    window->setGeometry(0, 0, m_frame->width(), m_frame->height());
    window->show();
    m_frame->show();
    m_current = window;
}

void CEnhancedFileDialog::HidePreview()
{
    // Only the frame is hidden. m_current keeps its window, so the next ShowPreviewWindow can hide
    // that one if another takes its place.
    m_frame->hide();
}

// Replaces m_run by an empty run with a new process file, oven, recipe and product, so nothing of
// the last file shows through when a loader fills just one part. Pointers taken from the old run,
// such as its process file or product, are invalid after this call.
bool CEnhancedFileDialog::PrepareSetupObjects(int recipeKind, int board)
{
    // The run, oven and product windows point into the old run, so they are all detached before
    // the reset destroys it. The product windows are told through the maker, called with a null
    // product and the existing window.
    if (m_runPreview)
        m_runPreview->SetRun(nullptr);
    for (CGOvenPreview* oven : {m_ovenPreview, m_waveSolderPreview, m_timedPreview, m_type4Preview})
        if (oven)
            oven->SetProcessFile(nullptr);
    // The product windows let go of the product before it goes.
    if (ProductPreviewMakerSlot())
        for (int kind = 0; kind < 3; ++kind)
            if (QWidget* window = m_productWindows[kind].get())
                ProductPreviewMakerSlot()(m_frame, nullptr, 0, static_cast<EProductPreview>(kind), window);
    m_run.reset();
    auto* process = new CProcessFile;
    process->SetOven(new COven, 1);
    process->SetRecipe(recipeKind == 5 ? new CKilnRecipe : new CRecipe, 1);
    // A board needs CNodedPcb, the class that ShowProductPreview and ShowBoardRunPreview look for
    // with dynamic_cast before they ask for its node model.
    process->SetProduct(board ? new CNodedPcb : new CProduct);
    m_run = std::make_unique<CVekfile>(0);
    m_run->SetProcessFile(process);
    return true;
}

void CEnhancedFileDialog::ShowRunPreview(const CString& path)
{
    PrepareSetupObjects(0);
    CString error;
    // Counts attempts, not successes, as it rises before the result is known; the other methods
    // that load a document do the same.
    ++m_loads;
    if (!LoadVekfile(m_run.get(), path, error, 1) || !m_runPreview) {
        HidePreview();
        return;
    }
    ShowRunInPreview(m_run.get());
}

void CEnhancedFileDialog::ShowRunInPreview(CVekfile* run)
{
    // Built once, with every setting in place: the run can be zoomed into
    // with the left button and moved with either.
    m_runPreview->SetUpdatesEnabled(0);
    // Both callers have tested m_runPreview for null. The run is not handed over: it is m_run or a
    // run kept by m_run's product, and PrepareSetupObjects detaches it before either goes.
    m_runPreview->SetRun(run);
    m_runPreview->SetShowAxes(0);
    m_runPreview->SetPointsVisible(0);
    m_runPreview->SetDisableRightMouseScroll(0);
    m_runPreview->SetLeftMouseScrolling(1);
    m_runPreview->SetAllowZooming(1);
    m_runPreview->SetSelected(0);
    ShowPreviewWindow(m_runPreview);
    m_runPreview->SetBackColour(m_backgroundColour);
    m_runPreview->SetUpdatesEnabled(1);
}

void CEnhancedFileDialog::ShowProcessFilePreview(const CString& path)
{
    PrepareSetupObjects(0);
    ++m_loads;
    if (!LoadProcessFile(m_run->GetProcessFile(), path, 0, 0)) {
        HidePreview();
        return;
    }
    FillProcessFileGrid();
}

void CEnhancedFileDialog::ShowOvenPreview(const CString& path)
{
    PrepareSetupObjects(0);
    CProcessFile* process = m_run->GetProcessFile();
    ++m_loads;
    if (!LoadOven(process->GetOven(), path, 0, 0)) {
        HidePreview();
        return;
    }
    const int type = process->GetOven()->GetOvenTypeCode();
    CGOvenPreview* preview = nullptr;
    // Each test also asks whether its window exists, so an oven whose special window was not given
    // goes on to the later tests and at last to m_ovenPreview.
    if ((type == 3 || type == 5) && m_waveSolderPreview)
        preview = m_waveSolderPreview;
    else if (IsTimedOvenType(type) && m_timedPreview)
        preview = m_timedPreview;
    else if (type == 4 && m_type4Preview)
        preview = m_type4Preview;
    else
        preview = m_ovenPreview;
    if (!preview) {
        HidePreview();
        return;
    }
    preview->SetBackColour(m_backgroundColour);
    // Conveyor ovens are drawn along their length, timed ovens along time,
    // whichever preview shows them.
    preview->SetProcessFile(nullptr);
    // Mode 1 is the length axis, 0 the time axis. It is set while no process file is attached, so
    // the new oven is not drawn on the axis of the last one. Without a formatter the length unit
    // is 0.
    preview->SetXAxisMode(process->GetOven()->HasZoneLengths() ? 1 : 0, m_formatter ? m_formatter->GetLengthUnit() : 0);
    preview->SetProcessFile(process);
    ShowPreviewWindow(preview);
}

void CEnhancedFileDialog::ShowRecipePreview(const CString& path, int recipeKind)
{
    PrepareSetupObjects(recipeKind);
    ++m_loads;
    if (!LoadRecipe(m_run->GetProcessFile()->GetRecipe(), path, 0, 0)) {
        HidePreview();
        return;
    }
    FillRecipeGrid();
}

void CEnhancedFileDialog::ShowNoPreviewNotice()
{
    // Made on first use and kept, so text and font are read from the string table once per dialog.
    if (!m_notice) {
        m_notice = std::make_unique<QLabel>(ToQString(TextOr(kNoPreviewId, "No preview")), m_frame);
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        m_notice->setFrameShape(QFrame::Box);
        m_notice->setObjectName(QStringLiteral("noPreviewNotice"));
        // The notice's own small face (the language's, when it names one).
        QFont font = m_notice->font();
        const CString face = TextOr(kNoticeFontFaceId, "");
        if (!face.IsEmpty())
            font.setFamily(ToQString(face));
        font.setPixelSize(kNoticeFontHeight);
        font.setWeight(QFont::Normal);
        m_notice->setFont(font);
    }
    ShowPreviewWindow(m_notice.get());
}

void CEnhancedFileDialog::ShowToleranceCurvePreview(const CString& path)
{
    // The assignment to m_curve destroys the curve this window may still show, so the window lets
    // go first. If the load then fails, it stays without a curve.
    if (m_tolerancePreview)
        m_tolerancePreview->SetToleranceCurve(nullptr);
    m_curve = std::make_unique<CToleranceCurve>();
    ++m_loads;
    if (!LoadToleranceCurve(m_curve.get(), path, 0) || !m_tolerancePreview) {
        HidePreview();
        return;
    }
    LetPreviewZoomAndScroll(m_tolerancePreview);
    m_tolerancePreview->SetShowAxes(0);
    m_tolerancePreview->SetBackColour(m_backgroundColour);
    // The curve's reference line is always drawn, whatever the window was
    // last set up to show.
    m_tolerancePreview->SetInitialProfileVisible(1);
    m_tolerancePreview->SetInnerVisible(1);
    m_tolerancePreview->SetInnerColour(m_innerColour);
    m_tolerancePreview->SetInnerFilled(1);
    m_tolerancePreview->SetInnerFillColour(m_innerColour);
    m_tolerancePreview->SetOuterVisible(1);
    m_tolerancePreview->SetOuterColour(m_outerColour);
    m_tolerancePreview->SetOuterFilled(1);
    m_tolerancePreview->SetOuterFillColour(m_outerColour);
    // The curve comes after all the settings, so the window does not have to show it with the
    // colours or visibility of an earlier use.
    m_tolerancePreview->SetToleranceCurve(m_curve.get());
    ShowPreviewWindow(m_tolerancePreview);
}

void CEnhancedFileDialog::ShowFurnaceClassPreview(const CString& path)
{
    // A new object for each file keeps values of the last one from remaining where this file has
    // none.
    m_furnaceClasses = std::make_unique<CFurnaceClassSpecification>();
    ++m_loads;
    if (!LoadFurnaceClassSpecification(m_furnaceClasses.get(), path, 0)) {
        HidePreview();
        return;
    }
    FillFurnaceClassGrid();
}

void CEnhancedFileDialog::ShowMeasurementCorrectionPreview(const CString& path)
{
    m_correction = std::make_unique<CMeasurementCorrection>();
    ++m_loads;
    if (!LoadMeasurementCorrection(m_correction.get(), path, 0)) {
        HidePreview();
        return;
    }
    FillMeasurementCorrectionGrid();
}

void CEnhancedFileDialog::ShowBakeChartPreview(const CString& path)
{
    if (!m_bakeChart)
        m_bakeChart = std::make_unique<CBakeChartGraph>();
    // The graph reads the parameters it shows: it lets go of the old ones
    // before they are replaced.
    m_bakeChart->Parameters = nullptr;
    m_bakeChartParameters = std::make_unique<CBakeChartAnalysisParameters>();
    ++m_loads;
    // On failure the graph's parameters stay null, so the hidden chart does not refer to a
    // half-read object.
    if (!LoadBakeChartAnalysisParameters(m_bakeChartParameters.get(), path, 0, 0)) {
        HidePreview();
        return;
    }
    // The chart is created with the first file that loads and reused for later ones. The units
    // formatter is handed over in this block alone, ahead of Create.
    if (m_bakeChart->GetChart() == nullptr) {
        if (m_formatter)
            m_bakeChart->SetUnitsFormatter(m_formatter);
        if (!m_bakeChart->Create(m_frame, QRect(0, 0, m_frame->width(), m_frame->height()), kBakeChartPreviewId,
                                 "EnhancedDlgBakeChart")) {
            HidePreview();
            return;
        }
        SetChartBorder(m_bakeChart->GetChart());
    }
    // A preview only shows: no editing, zooming or scrolling.
    m_bakeChart->SetLeftMouseScrolling(0);
    m_bakeChart->SetPreviewMode(1);
    m_bakeChart->WallColour = m_backgroundColour;
    if (m_probeColours)
        m_bakeChart->ProbeColours = m_probeColours;
    m_bakeChart->DisplayOptions = m_bakeChartDisplayOptions;
    // The parameters are set after the mode, the colours and the display options, and Refresh
    // follows last, so one redraw covers them all.
    m_bakeChart->Parameters = m_bakeChartParameters.get();
    m_bakeChart->Refresh();
    ShowPreviewWindow(m_bakeChart->GetChart());
}

void CEnhancedFileDialog::ShowTrendAnalysisPreview(const CString& path)
{
    if (path.IsEmpty())
        return;
    if (!m_trendPreview)
        m_trendPreview = std::make_unique<CTrendAnalysisPreview>();
    // The old analysis is destroyed by the next assignment, so the preview must drop it first.
    m_trendPreview->SetTrendAnalysis(nullptr);
    m_trend = std::make_unique<CSimpleTrendAnalysis>();
    ++m_loads;
    if (!LoadTrendAnalysis(m_trend.get(), path)) {
        HidePreview();
        return;
    }
    // After Create the parent is the frame, so this block runs once. It has to come before
    // ShowPreviewWindow, which for a window it does not know would set the parent without creating
    // the chart inside.
    if (m_trendPreview->parentWidget() != m_frame) {
        m_trendPreview->Create(m_frame, CRect(0, 0, m_frame->width(), m_frame->height()));
        SetChartBorder(m_trendPreview->GetGraph());
    }
    m_trendPreview->SetWallsColour(m_backgroundColour);
    if (m_probeColours)
        m_trendPreview->SetProbeColours(m_probeColours);
    m_trendPreview->SetTrendAnalysis(m_trend.get());
    ShowPreviewWindow(m_trendPreview.get());
}

// Asks the installed maker for the window of one kind and offers it the previous one for reuse.
// The dialog owns the result through the slot. Null means that there is no window for this kind,
// and the slot then keeps what it had.
QWidget* CEnhancedFileDialog::MakeProductWindow(EProductPreview kind, CProduct* product, int probes)
{
    const ProductPreviewMaker& maker = ProductPreviewMakerSlot();
    if (!maker)
        return nullptr;
    std::unique_ptr<QWidget>& slot = m_productWindows[static_cast<int>(kind)];
    QWidget* previous = slot.get();
    QWidget* window = maker(m_frame, product, probes, kind, previous);
    if (window == nullptr)
        return nullptr;
    // Resetting a unique_ptr to the pointer it already holds would delete the window that is about
    // to be shown, so a reused window leaves the slot alone.
    if (window != previous)
        slot.reset(window);
    return window;
}

void CEnhancedFileDialog::ShowProductPreview(const CString& path, int board)
{
    PrepareSetupObjects(0, board);
    CProduct* product = m_run->GetProcessFile()->GetProduct();
    ++m_loads;
    if (!LoadProduct(product, path, 0, 0)) {
        HidePreview();
        return;
    }
    // A carrier of one kind holds three probes whatever its map says.
    const int probes = product->GetProductType() == 1 ? 3 : product->GetProbeMapEntryCount();
    // A fitted board shows in 3-D as a board; a product drawn in 3-D (not
    // on a conveyor) shows its probes in 3-D; every product has its probe
    // map. A kind the application gives no window for falls to the next.
    std::vector<EProductPreview> kinds;
    const auto* pcb = dynamic_cast<const CNodedPcb*>(product);
    // With board 0 the object is a plain CProduct and the cast gives null, so this kind is left
    // out.
    if (board && pcb != nullptr && pcb->IsNodeModelEnabled())
        kinds.push_back(EProductPreview::Board);
    if (product->Has3DModel() && product->Get3DObjectKind() != 3)
        kinds.push_back(EProductPreview::Probes3D);
    kinds.push_back(EProductPreview::ProbeMap);
    // The first kind that yields a window wins. A fitted board with a 3-D model that is not on a
    // conveyor is tried as Board, then as Probes3D, then as ProbeMap.
    for (EProductPreview kind : kinds) {
        if (QWidget* window = MakeProductWindow(kind, product, probes)) {
            ShowPreviewWindow(window);
            return;
        }
    }
    HidePreview();
}

void CEnhancedFileDialog::ShowBoardRunPreview(const CString& path, int board)
{
    PrepareSetupObjects(0, board);
    auto* pcb = dynamic_cast<CNodedPcb*>(m_run->GetProcessFile()->GetProduct());
    ++m_loads;
    // A board whose node model is fitted keeps the run it was fitted to.
    CVekfile* recorded =
        pcb != nullptr && LoadProduct(pcb, path, 0, 0) && pcb->IsNodeModelEnabled() ? pcb->GetFitProfile() : nullptr;
    // A failed load, a board that is not fitted and a missing run all end in the notice, where the
    // other previews would hide the frame.
    if (recorded == nullptr || !m_runPreview) {
        ShowNoPreviewNotice();
        return;
    }
    ShowRunInPreview(recorded);
}

bool CEnhancedFileDialog::ShowPicturePreview(const CString& path)
{
    if (path.IsEmpty())
        return false;
    HDIB dib = LoadDibFromFile(path, nullptr);
    if (!dib)
        return false;
    QImage image;
    const bool read = DibToImage(dib, image);
    // Freed before the result is tested, so that no way out of the method keeps the handle. The
    // image is what the rest works with.
    DibFree(dib);
    if (!read || image.isNull())
        return false;
    if (!m_picture) {
        m_picture = std::make_unique<CStaticBitmapDisplay>(m_frame);
        m_picture->setObjectName(QStringLiteral("picturePreview"));
    }
    ShowPreviewWindow(m_picture.get());
    // The display drops the old bitmap before the next assignment destroys it.
    m_picture->SetPicture(nullptr);
    m_bitmap = std::make_unique<CBitmap>();
    m_bitmap->CreateFromImage(image);
    m_picture->SetPicture(m_bitmap.get());
    m_picture->update();
    return true;
}

CString CEnhancedFileDialog::GetExpectedKindText() const
{
    // Id 0 means that there is no text for the expected class; CheckChosenNames then shows its
    // message without the second line.
    const unsigned id = GetExpectedKindStringId(m_expectedClass);
    return id ? FileDialogText(id) : CString();
}
