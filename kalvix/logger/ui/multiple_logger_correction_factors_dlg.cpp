/*
 * Builds a dialog around one or two correction grids and turns their button clicks into changes of
 * the caller's correction lists. The constructor creates the controls and hands each grid its
 * list, OnInitDialog then gives the grids their action, fills and measures them, and may start a
 * timer that closes the dialog. A click in a grid comes back with a logger number, and the handler
 * clears that entry or loads a chosen file into it at once, so OK has nothing left to store. A
 * grid that was not asked for stays null, which is why the methods test both pointers.
 */
#include "kalvix/logger/ui/multiple_logger_correction_factors_dlg.h"

#include "kalvix/dialogs/ui/correction_file_prompt.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/correction_factor_grids.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/select_logger_measurement_offsets_page.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

namespace multiple_logger_correction_factors_dlg {

constexpr UINT kMlcfThermocoupleFilter = 1197;
constexpr UINT kMlcfThermocoupleExtension = 1198;
constexpr UINT kMlcfThermocoupleKind = 2392;
constexpr UINT kMlcfLoggerFilter = 1342;
constexpr UINT kMlcfLoggerExtension = 1159;
constexpr UINT kMlcfLoggerKind = 2422;
constexpr UINT kMlcfOtherLoggerQuestion = 1344;
constexpr UINT kMlcfCaptionChooseThermocouple = 2434;
constexpr UINT kMlcfCaptionChooseLogger = 41410;
constexpr UINT kMlcfCaptionClearThermocouple = 2793;
constexpr UINT kMlcfCaptionClearLogger = 2794;
constexpr UINT kMlcfDuplicateWarningText = 41411;
constexpr UINT kMlcfThermocoupleHeading = 41412;
constexpr UINT kMlcfLoggerHeading = 41413;
constexpr UINT kMlcfCloseText = 41414;
constexpr UINT kMlcfDefaultCaption = 41415;
// Added to kMlcfPlaceholderHeight in LayOut, which caps a grid's minimum height at 200 + 120 = 320
// pixels.
constexpr int kMlcfExtraGridHeight = 120;
constexpr int kMlcfPlaceholderHeight = 200;
constexpr int kMlcfCornerSize = 30;

CString CorrectionDlgText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Null while no application services are set, so a caller that uses the options itself has to test
// the result.
CGlobalOptions* CorrectionDlgOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// The run-file folder with a separator at its end.
std::filesystem::path RunFileFolder()
{
    // Without options the folder is empty, and a file name joined to it is then relative to the
    // current directory.
    const CGlobalOptions* options = CorrectionDlgOptions();
    return options != nullptr ? std::filesystem::path(options->GetVekfileDir().GetString()) : std::filesystem::path();
}

}  // namespace multiple_logger_correction_factors_dlg

// The run, both lists and the units are kept as plain pointers, so they have to outlive the
// dialog. The action is only stored here; the grids learn of it in OnInitDialog.
CMultipleLoggerCorrectionFactorsDlg::CMultipleLoggerCorrectionFactorsDlg(
    CVekfile* run, int grids, int action, std::vector<CMeasurementCorrection*>* thermocouple,
    std::vector<CMeasurementCorrection*>* logger, const CUnitsFormatter* units, bool autoClose, QWidget* parent)
    : CDialog(IDD, parent), m_run(run), m_nGrids(grids), m_nAction(action), m_thermocouple(thermocouple),
      m_logger(logger), m_units(units), m_bAutoClose(autoClose)
{
    using namespace multiple_logger_correction_factors_dlg;
    // Taken before a button can change the list. A null correction adds an empty string, so the
    // positions still match the logger numbers: {a, null, b} gives {path of a, "", path of b}. The
    // logger list is not recorded.
    if (m_thermocouple != nullptr)
        for (const CMeasurementCorrection* correction : *m_thermocouple)
            m_previousPaths.push_back(correction != nullptr ? correction->GetFilePath() : CString());
    setWindowTitle(kalvix::ui::ToQString(CorrectionDlgText(kMlcfDefaultCaption)));
    auto* layout = new QVBoxLayout(this);
    auto* gridsRow = new QHBoxLayout;
    layout->addLayout(gridsRow, 1);
    // Puts a picture and a heading above the place for a grid and returns the column, so that the
    // caller can add the grid below them. The equal stretch lets two columns share the width
    // evenly.
    const auto addColumn = [&](UINT heading, int pictureId, int textId) {
        auto* column = new QVBoxLayout;
        auto* picture = new QLabel(this);
        AddControl(picture, pictureId);
        auto* text = new QLabel(kalvix::ui::ToQString(CorrectionDlgText(heading)), this);
        AddControl(text, textId);
        auto* top = new QHBoxLayout;
        top->addWidget(picture);
        top->addWidget(text, 1);
        column->addLayout(top);
        gridsRow->addLayout(column, 1);
        return column;
    };
    // BothGrids passes this test and the one for the logger grid, which gives two columns; any
    // other value creates at most one grid.
    if (m_nGrids == BothGrids || m_nGrids == ThermocoupleGrid) {
        QVBoxLayout* column = addColumn(kMlcfThermocoupleHeading, IDC_THERMOCOUPLE_PICTURE, IDC_THERMOCOUPLE_TEXT);
        m_thermocoupleGrid = new CThermocoupleCorrectionFactorGrid(m_run, m_units, this);
        AddControl(m_thermocoupleGrid, IDC_THERMOCOUPLE_GRID);
        column->addWidget(m_thermocoupleGrid, 1);
        // The grid is given the caller's own list, the same one that OnCornerDoubleClick later
        // writes out.
        m_thermocoupleGrid->SetCorrections(m_thermocouple);
        connect(m_thermocoupleGrid, &CMeasurementCorrectionGrid::FileButtonClicked, this,
                [this](int i) { OnThermocoupleButton(i); });
    }
    if (m_nGrids == BothGrids || m_nGrids == LoggerGrid) {
        QVBoxLayout* column = addColumn(kMlcfLoggerHeading, IDC_LOGGER_PICTURE, IDC_LOGGER_TEXT);
        m_loggerGrid = new CLoggerCorrectionFactorGrid(m_run, m_units, this);
        AddControl(m_loggerGrid, IDC_LOGGER_GRID);
        column->addWidget(m_loggerGrid, 1);
        m_loggerGrid->SetCorrections(m_logger);
        connect(m_loggerGrid, &CMeasurementCorrectionGrid::FileButtonClicked, this,
                [this](int i) { OnLoggerButton(i); });
    }
    // Created whichever grids are shown, so UpdateDuplicateWarning and IsDuplicateWarningShown can
    // use the label without a null test.
    m_duplicateWarning = new QLabel(kalvix::ui::ToQString(CorrectionDlgText(kMlcfDuplicateWarningText)), this);
    m_duplicateWarning->setStyleSheet("color: red");
    AddControl(m_duplicateWarning, IDC_DUPLICATE_WARNING);
    layout->addWidget(m_duplicateWarning);
    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(tr("Help"), this);
    AddControl(m_help, 9);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    m_ok = new QPushButton(tr("OK"), this);
    AddControl(m_ok, IDOK);
    m_cancel = new QPushButton(tr("Cancel"), this);
    AddControl(m_cancel, IDCANCEL);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // The key works without the button, so help can still be reached when OnInitDialog hides the
    // Help button.
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, [this] { OnHelp(); });
}

UINT CMultipleLoggerCorrectionFactorsDlg::GetHelpTopic() const
{
    // The action plays no part here because OnInitDialog makes both grids show-only in this case.
    // For a single grid the numbers add up: the thermocouple grid (1) with an action of value 2
    // gives 3303 + 10000 + 2000 = 15303.
    if (m_nGrids == BothGrids)
        return IDD;
    return IDD + 10000u * static_cast<UINT>(m_nGrids) + 1000u * static_cast<UINT>(m_nAction);
}

void CMultipleLoggerCorrectionFactorsDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(GetHelpTopic());
}

// Nothing is freed by hand: the controls, the grids and the timer are Qt children of the dialog,
// and the corrections in the lists belong to the caller.
CMultipleLoggerCorrectionFactorsDlg::~CMultipleLoggerCorrectionFactorsDlg() = default;

void CMultipleLoggerCorrectionFactorsDlg::SetThermocoupleTypes(const std::vector<CString>& types)
{
    // The casts give both pointers one common type, which the braced list needs. A null grid stays
    // null through the cast and is skipped below.
    for (CMeasurementCorrectionGrid* grid : {static_cast<CMeasurementCorrectionGrid*>(m_thermocoupleGrid),
                                             static_cast<CMeasurementCorrectionGrid*>(m_loggerGrid)})
        if (grid != nullptr)
            grid->SetThermocoupleTypes(types);
}

BOOL CMultipleLoggerCorrectionFactorsDlg::OnInitDialog()
{
    using namespace multiple_logger_correction_factors_dlg;
    CDialog::OnInitDialog();
    for (CMeasurementCorrectionGrid* grid :
         {static_cast<CMeasurementCorrectionGrid*>(m_thermocoupleGrid), static_cast<CMeasurementCorrectionGrid*>(m_loggerGrid)}) {
        if (grid == nullptr)
            continue;
        // Side by side the grids only display, whatever action the constructor was given.
        // m_nAction itself is left as it was.
        grid->SetAction(m_nGrids == BothGrids ? CMeasurementCorrectionGrid::ShowOnly : m_nAction);
        grid->InitialUpdate();
        grid->Refresh();
    }
    UpdateDuplicateWarning();
    if (m_nGrids == BothGrids) {
        // With nothing to accept, only the Cancel button remains, under a closing label, so the
        // dialog still ends through OnCancel.
        m_ok->hide();
        m_help->hide();
        m_cancel->setText(kalvix::ui::ToQString(CorrectionDlgText(kMlcfCloseText)));
    }
    // Zero means that no special caption applies, as with both grids or a single show-only grid;
    // the title set in the constructor then stays.
    UINT caption = 0;
    if (m_nGrids == ThermocoupleGrid && m_nAction == CMeasurementCorrectionGrid::ChooseFiles)
        caption = kMlcfCaptionChooseThermocouple;
    else if (m_nGrids == LoggerGrid && m_nAction == CMeasurementCorrectionGrid::ChooseFiles)
        caption = kMlcfCaptionChooseLogger;
    else if (m_nGrids == ThermocoupleGrid && m_nAction == CMeasurementCorrectionGrid::ClearFiles)
        caption = kMlcfCaptionClearThermocouple;
    else if (m_nGrids == LoggerGrid && m_nAction == CMeasurementCorrectionGrid::ClearFiles)
        caption = kMlcfCaptionClearLogger;
    if (caption != 0)
        setWindowTitle(kalvix::ui::ToQString(CorrectionDlgText(caption)));
    // Has to follow the loop above, since it takes its sizes from the filled grids.
    LayOut();
    // The time runs once from opening, 120000 ms or two minutes, and clicks in the grids do not
    // restart it. Running out ends the dialog with IDCANCEL. Without auto close m_timer stays
    // null.
    if (m_bAutoClose) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_timer->stop();
            EndDialog(IDCANCEL);
        });
        m_timer->start(kAutoCloseMilliseconds);
    }
    return TRUE;
}

// Widths add up because the grids stand side by side, while the height follows the tallest. Two
// grids with columns of 200 and rows of 100 become 224 x 104 each, and the dialog 472 x 224. One
// such grid alone would need 248, so the minimum width of 320 applies.
void CMultipleLoggerCorrectionFactorsDlg::LayOut()
{
    using namespace multiple_logger_correction_factors_dlg;
    int width = 0;
    int height = 0;
    for (CMeasurementCorrectionGrid* grid :
         {static_cast<CMeasurementCorrectionGrid*>(m_thermocoupleGrid), static_cast<CMeasurementCorrectionGrid*>(m_loggerGrid)}) {
        if (grid == nullptr)
            continue;
        const int gridWidth = grid->GetColumnsWidth() + 24;
        const int gridHeight = std::min(grid->GetRowsHeight() + 4, kMlcfPlaceholderHeight + kMlcfExtraGridHeight);
        grid->setMinimumSize(gridWidth, gridHeight);
        width += gridWidth;
        height = std::max(height, gridHeight);
    }
    resize(std::max(width + 24, 320), height + 120);
}

bool CMultipleLoggerCorrectionFactorsDlg::IsDuplicateWarningShown() const
{
    // isHidden tells the label's own state; isVisible would also be false whenever the dialog
    // itself is not on screen.
    return !m_duplicateWarning->isHidden();
}

void CMultipleLoggerCorrectionFactorsDlg::UpdateDuplicateWarning()
{
    // Only thermocouple files are checked for duplicates, so with the logger grid alone the
    // warning stays hidden.
    m_duplicateWarning->setVisible(m_thermocoupleGrid != nullptr && m_thermocoupleGrid->HasDuplicateCorrectionFiles());
}

void CMultipleLoggerCorrectionFactorsDlg::OnThermocoupleButton(int logger)
{
    using namespace multiple_logger_correction_factors_dlg;
    if (m_thermocoupleGrid == nullptr)
        return;
    if (m_nAction == CMeasurementCorrectionGrid::ClearFiles) {
        m_thermocoupleGrid->SetCorrection(logger, nullptr);
    } else if (m_nAction == CMeasurementCorrectionGrid::ChooseFiles) {
        CString path;
        // Accepts a file only if it loads and is of the thermocouple kind, m_nLoggerCorrection 0;
        // the logger handler asks for 1. The object loaded here is just for the test and is thrown
        // away.
        const auto isThermocoupleCorrection = [](const CString& candidate) {
            CMeasurementCorrection correction;
            return LoadMeasurementCorrection(&correction, candidate, 0) == 1 && correction.m_nLoggerCorrection == 0;
        };
        if (!PromptCorrectionFile(CorrectionDlgOptions(), kMlcfThermocoupleFilter, kMlcfThermocoupleExtension,
                                  kMlcfThermocoupleKind, isThermocoupleCorrection, this, path))
            return;
        // Held by the unique_ptr until the grid has accepted it, so a failed load or a refused
        // SetCorrection frees it. Releasing it earlier would leak it on refusal.
        auto correction = std::make_unique<CMeasurementCorrection>();
        if (LoadMeasurementCorrection(correction.get(), path, 1) != 1)
            return;
        // OnCornerDoubleClick takes the output name from this path and skips a correction that has
        // none.
        correction->SetFilePath(path);
        if (!m_thermocoupleGrid->SetCorrection(logger, correction.get()))
            return;
        correction.release();
    } else {
        return;
    }
    // Reached only after an entry was cleared or replaced; a cancelled prompt, a failed load or a
    // show-only action has returned before. Either change can create or remove a duplicate, so the
    // warning is worked out again.
    m_thermocoupleGrid->UpdateLoggerRows(logger);
    UpdateDuplicateWarning();
}

void CMultipleLoggerCorrectionFactorsDlg::OnLoggerButton(int logger)
{
    using namespace multiple_logger_correction_factors_dlg;
    if (m_loggerGrid == nullptr)
        return;
    if (m_nAction == CMeasurementCorrectionGrid::ClearFiles) {
        m_loggerGrid->SetCorrection(logger, nullptr);
    } else if (m_nAction == CMeasurementCorrectionGrid::ChooseFiles) {
        // Logger 0 is the run itself and logger n is overlay n - 1, so logger 3 reads
        // GetOverlay(2). Without a part, the name is empty and the start time zero.
        const CVekfile* part = m_run == nullptr ? nullptr : (logger == 0 ? m_run : m_run->GetOverlay(logger - 1));
        const CString loggerName = part != nullptr ? part->GetLoggerName() : CString();
        const COleDateTime start = part != nullptr ? part->GetStartDateTime() : COleDateTime(0.0);
        const auto isLoggerCorrection = [&loggerName, &start](const CString& candidate) {
            CMeasurementCorrection correction;
            // The order matters: ConfirmCorrectionForLogger is reached only for a file that loaded
            // and is of the logger kind.
            return LoadMeasurementCorrection(&correction, candidate, 0) == 1 && correction.m_nLoggerCorrection == 1 &&
                   ConfirmCorrectionForLogger(correction, loggerName, kMlcfOtherLoggerQuestion, start);
        };
        CString path;
        if (!PromptCorrectionFile(CorrectionDlgOptions(), kMlcfLoggerFilter, kMlcfLoggerExtension, kMlcfLoggerKind,
                                  isLoggerCorrection, this, path))
            return;
        auto correction = std::make_unique<CMeasurementCorrection>();
        if (LoadMeasurementCorrectionFile(correction.get(), path, 1) != 1)
            return;
        correction->SetFilePath(path);
        // Ownership passes as in OnThermocoupleButton: the pointer is released only once the grid
        // has taken the correction.
        if (!m_loggerGrid->SetCorrection(logger, correction.get()))
            return;
        correction.release();
    } else {
        return;
    }
    m_loggerGrid->UpdateLoggerRows(logger);
}

void CMultipleLoggerCorrectionFactorsDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    OnCornerDoubleClick(CPoint(event->pos().x(), event->pos().y()),
                        (event->modifiers() & Qt::ShiftModifier) != 0);
    CDialog::mouseDoubleClickEvent(event);
}

void CMultipleLoggerCorrectionFactorsDlg::OnCornerDoubleClick(CPoint point, bool shift)
{
    using namespace multiple_logger_correction_factors_dlg;
    // Both edges are excluded, so the corner covers 1 to 29 in each direction: (29, 29) counts,
    // (0, 5) and (30, 5) do not.
    if (!shift || point.x <= 0 || point.y <= 0 || point.x >= kMlcfCornerSize || point.y >= kMlcfCornerSize)
        return;
    if (AfxMessageBox("Output correction to file?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::filesystem::path folder = RunFileFolder();
    // Writes one list; the question must hold a single %s for the target path. Both lists go
    // through it, whichever grids are shown, and a null list is skipped.
    const auto write = [&folder](std::vector<CMeasurementCorrection*>* list, const char* question, bool logger) {
        if (list == nullptr)
            return;
        for (CMeasurementCorrection* correction : *list) {
            if (correction == nullptr || correction->GetFilePath().IsEmpty())
                continue;
            // Only the file name is kept, so corrections from different folders land together. Two
            // with the same name share one target, and the second then asks before it replaces the
            // first.
            const std::filesystem::path name =
                std::filesystem::path(correction->GetFilePath().GetString()).filename();
            const CString target((folder / name).string().c_str());
            // With an error code exists does not throw; a check that fails counts as no existing
            // file.
            std::error_code error;
            if (std::filesystem::exists(target.GetString(), error)) {
                CString text;
                text.Format(question, target.GetString());
                // Answering no skips this file only, and the loop goes on with the next
                // correction.
                if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    continue;
            }
            if (logger)
                SaveLoggerCorrectionFactors(correction, target);
            else
                SaveMeasurementCorrection(correction, target);
        }
    };
    write(m_thermocouple, "The Thermocouple Correction Factor file %s already exists. Do you want to overwrite it?", false);
    write(m_logger, "The Logger Correction Factor file %s already exists. Do you want to overwrite it?", true);
}

void CMultipleLoggerCorrectionFactorsDlg::OnOK()
{
    EndDialog(IDOK);
}
