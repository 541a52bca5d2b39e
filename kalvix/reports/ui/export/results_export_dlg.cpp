/*
 * Builds the export dialog, loads its controls from the stored options and, on OK, writes what was
 * chosen: result grids or a data page, raw measurements, the graph or the convection coefficients.
 * The constructor only creates and connects the controls; OnInitDialog fills them, and
 * UpdateControls with UpdateFileControls keeps their enabled states in step with the ticks. OnOK
 * settles the target path first, then stores the settings, then runs one exporter. Each exporter
 * gets its target through SetOutputFile, which reads the path BuildExportPath left in
 * m_strExportPath, so that order must hold. What happened is left for the caller in
 * m_bWroteSomething and m_bExportAsImage.
 */
#include "kalvix/reports/ui/export/results_export_dlg.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/bake_chart_export.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/views/select_multiple_analyses_dlg.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/export/convection_coefficients_export.h"
#include "kalvix/reports/export/data_export.h"
#include "kalvix/reports/export/f0_data_export.h"
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace results_export_dlg {

constexpr unsigned kMsgNoFolder = 24313;
constexpr unsigned kMsgReplace = 1918;
constexpr unsigned kTextDefaultName = 721;
// COMSOL reads times as decimal minutes with six decimals.
constexpr int kComsolMinuteDigits = 6;

// True for an existing directory only; a plain file of that name fails the S_ISDIR test. An empty
// name is turned down before the disk is asked, and BuildExportPath relies on that when a path has
// no folder part.
bool FolderExists(const CString& folder)
{
    struct stat st{};
    return !folder.IsEmpty() && kalvix::afx::StatPath(folder.GetString(), st) == 0 && S_ISDIR(st.st_mode);
}

// Only a regular file counts, so the replace question is not asked for a directory that happens to
// bear the export's name.
bool FileExists(const std::string& path)
{
    struct stat st{};
    return kalvix::afx::StatPath(path.c_str(), st) == 0 && S_ISREG(st.st_mode);
}

// Makes a folder ready to have a file name appended: "/data" becomes "/data/", while "/data/" and
// a name ending in a backslash stay as they are. An empty folder stays empty; adding a slash would
// turn it into the root directory.
CString WithSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += "/";
    return folder;
}

}  // namespace results_export_dlg

// Creates the controls with no stored values in them. The context is moved into the dialog, while
// options, debug options and formatter are kept as pointers and have to outlive it.
CResultsExportDlg::CResultsExportDlg(SResultsExportContext context, CGlobalOptions* options,
                                     const CGlobalDebugOptions* debug, CUnitsFormatter* formatter, QWidget* parent)
    : CDialog(IDD, parent), m_context(std::move(context)), m_options(options), m_debug(debug), m_formatter(formatter)
{
    setWindowTitle(QStringLiteral("Export Results"));
    auto* layout = new QVBoxLayout(this);
    // Both helpers create a control from its caption and register it under its id. The group box
    // becomes the parent later, when its layout takes the widget.
    auto radio = [this](const char* text, int id) {
        auto* button = new QRadioButton(text);
        AddControl(button, id);
        return button;
    };
    auto check = [this](const char* text, int id) {
        auto* box = new QCheckBox(text);
        AddControl(box, id);
        return box;
    };
    auto* what = new QGroupBox("Export");
    auto* grid = new QGridLayout(what);
    // The button group makes the four export kinds exclude one another, apart from the text and
    // CSV pair, which has a group of its own. The check boxes belong to neither group.
    auto* kinds = new QButtonGroup(this);
    m_analysis = radio("Analysis results", IDC_ANALYSIS_RESULTS);
    m_asImage = check("As a picture", IDC_AS_IMAGE);
    m_probeHeader = check("With the probe header", IDC_PROBE_HEADER);
    m_chosenSets = check("Every chosen results set", IDC_CHOSEN_SETS);
    auto* chooseSets = new QPushButton("Choose...");
    m_chooseSets = AddControl(chooseSets, IDC_CHOOSE_SETS);
    m_raw = radio("Raw measurements", IDC_RAW);
    m_every = new QSpinBox;
    // The same range is applied again with clamp wherever the value is read for storing or
    // exporting, so a change here has to be made in OnOK and ExportRawMeasurements too.
    m_every->setRange(1, 100);
    AddControl(m_every, IDC_EVERY);
    m_rawHeader = check("Header", IDC_RAW_HEADER);
    m_rawCompact = check("Compact", IDC_RAW_COMPACT);
    m_rawZoom = check("Zoomed part only", IDC_RAW_ZOOM);
    m_graph = radio("Graph (picture to the clipboard)", IDC_GRAPH);
    m_convection = radio("Convection coefficients", IDC_CONVECTION);
    for (QRadioButton* r : {m_analysis, m_raw, m_graph, m_convection})
        kinds->addButton(r);
    grid->addWidget(m_analysis, 0, 0);
    grid->addWidget(m_asImage, 0, 1);
    grid->addWidget(m_probeHeader, 1, 1);
    grid->addWidget(m_chosenSets, 2, 1);
    grid->addWidget(chooseSets, 2, 2);
    grid->addWidget(m_raw, 3, 0);
    grid->addWidget(m_every, 3, 1);
    grid->addWidget(m_rawHeader, 4, 1);
    grid->addWidget(m_rawCompact, 5, 1);
    grid->addWidget(m_rawZoom, 6, 1);
    grid->addWidget(m_graph, 7, 0);
    grid->addWidget(m_convection, 8, 0);
    layout->addWidget(what);

    auto* format = new QGroupBox("Format");
    auto* formatLayout = new QGridLayout(format);
    auto* formats = new QButtonGroup(this);
    m_text = radio("Text (.txt)", IDC_TEXT);
    m_csv = radio("CSV (.csv)", IDC_CSV);
    formats->addButton(m_text);
    formats->addButton(m_csv);
    m_toFile = check("To a file", IDC_TO_FILE);
    m_comsol = check("COMSOL format", IDC_COMSOL);
    m_runFolder = check("Use the run file's folder and name", IDC_RUN_FOLDER);
    m_fileName = new QLineEdit;
    m_fileName->setMaxLength(500);
    AddControl(m_fileName, IDC_FILE_NAME);
    auto* browse = new QPushButton("Browse...");
    m_browse = AddControl(browse, IDC_BROWSE);
    formatLayout->addWidget(m_text, 0, 0);
    formatLayout->addWidget(m_csv, 0, 1);
    formatLayout->addWidget(m_toFile, 1, 0);
    formatLayout->addWidget(m_comsol, 1, 1);
    formatLayout->addWidget(m_runFolder, 2, 0, 1, 2);
    formatLayout->addWidget(m_fileName, 3, 0);
    formatLayout->addWidget(browse, 3, 1);
    layout->addWidget(format);
    m_remember = check("Remember these settings", IDC_REMEMBER);
    layout->addWidget(m_remember);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons);

    // Connected only after every control exists, because the slots touch nearly all of them.
    // Switching from one radio button to another emits toggled for both, so UpdateControls may run
    // twice; it only derives states from the ticks, which makes that harmless.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_analysis, m_raw, m_graph, m_convection,
                                                                      m_asImage, m_probeHeader, m_chosenSets})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateControls(); });
    connect(m_toFile, &QCheckBox::toggled, this, [this] { UpdateFileControls(); });
    connect(m_runFolder, &QCheckBox::toggled, this, [this] { UpdateFileControls(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(chooseSets, &QPushButton::clicked, this, [this] { OnSelectAnalyses(); });
}

CResultsExportDlg::~CResultsExportDlg() = default;

BOOL CResultsExportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without options or debug options the controls stay unfilled, and OnOK refuses to act in the
    // same case.
    if (!m_options || !m_debug)
        return FALSE;
    // Visibility is settled before the stored values are applied, because the choice of kind 3
    // below asks whether this button is visible.
    m_convection->setVisible(m_context.predictor != nullptr && m_debug->GetExportConvectionCoeffs());
    m_comsol->setVisible(m_options->GetComsolExport() != 0);
    const bool remembered = m_options->GetDataExportRememberSettings() != 0;
    m_remember->setChecked(remembered);
    if (remembered) {
        switch (m_options->GetDataExportType()) {
        case 0: m_analysis->setChecked(true); break;
        case 1: m_raw->setChecked(true); break;
        case 2: m_graph->setChecked(true); break;
        // A remembered convection export falls back to raw measurements when its button is not
        // offered this time. isVisibleTo is needed here: isVisible would be false for every
        // control while the dialog itself is not yet shown.
        case 3: (m_convection->isVisibleTo(this) ? m_convection : m_raw)->setChecked(true); break;
        default: break;
        }
        m_asImage->setChecked(m_options->GetDataExportAnalysisResultsAsImage() != 0);
        // The stored number is a bit set: 1 is the probe header, 2 every chosen set. A value of 3
        // ticks both, 2 only the second. StoreSettings packs it the same way.
        m_probeHeader->setChecked(m_options->GetDataExportAnalysisResultsOptions() & 1);
        m_chosenSets->setChecked(m_options->GetDataExportAnalysisResultsOptions() & 2);
        m_every->setValue(m_options->GetDataExportRawMeasurementsExportEvery());
        // Bits again: 1 header, 2 compact, 4 zoomed part only. A stored 5 gives header and zoom
        // without compact.
        const int raw = m_options->GetDataExportRawMeasurementsOptions();
        m_rawHeader->setChecked(raw & 1);
        m_rawCompact->setChecked(raw & 2);
        m_rawZoom->setChecked(raw & 4);
        (m_options->GetDataExportFormat() ? m_csv : m_text)->setChecked(true);
        m_toFile->setChecked(m_options->GetDataExportToFile() != 0);
        // This may tick a box that was hidden above. OnOK therefore asks for visibility as well as
        // the tick before it uses the COMSOL form.
        m_comsol->setChecked(m_options->GetDataExportInComsolFormat() != 0);
        m_runFolder->setChecked(m_options->GetDataExportUseVekfileFolderAndFilename() != 0);
    } else {
        // With nothing remembered the dialog starts on raw measurements as CSV, and the remaining
        // ticks stay off apart from the two restored below.
        m_raw->setChecked(true);
        m_csv->setChecked(true);
        // The header and where the export goes are kept in any case.
        m_rawHeader->setChecked(m_options->GetDataExportRawMeasurementsOptions() & 1);
        m_toFile->setChecked(m_options->GetDataExportToFile() != 0);
    }
    // The file last exported to, whether or not the other settings are kept.
    CString name = m_options->GetDataExportFileName();
    // No earlier export: propose the default name from the string table in the export start
    // folder.
    if (name.IsEmpty())
        name = GetExportStartFolder(m_options) + CString(LoadStringText(results_export_dlg::kTextDefaultName).c_str());
    m_fileName->setText(kalvix::ui::ToQString(name));
    // Called explicitly because setChecked emits toggled only on a change. If the stored values
    // leave the boxes as they were, no slot has run for them.
    UpdateControls();
    return TRUE;
}

// Derives all enabled states from the current ticks and changes no tick. A disabled box can
// therefore still be checked, and code that acts on one such as m_toFile has to test isEnabled
// too.
void CResultsExportDlg::UpdateControls()
{
    const bool analysis = m_analysis->isChecked();
    m_asImage->setEnabled(analysis);
    // A picture has no text header and no list of sets, so these give way to the picture tick.
    m_probeHeader->setEnabled(analysis && !m_asImage->isChecked());
    m_chosenSets->setEnabled(analysis && !m_asImage->isChecked());
    m_chooseSets->setEnabled(analysis && !m_asImage->isChecked() && m_chosenSets->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{m_every, m_rawHeader, m_rawCompact, m_rawZoom})
        w->setEnabled(m_raw->isChecked());
    // Both picture forms, the graph and the analysis results as an image, bypass the text formats
    // and the file.
    const bool image = (analysis && m_asImage->isChecked()) || m_graph->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_csv, m_toFile})
        w->setEnabled(!image);
    // Has to come last: it reads the enabled state of m_toFile that was set just above.
    UpdateFileControls();
}

void CResultsExportDlg::UpdateFileControls()
{
    // Picking the graph with "To a file" ticked gives false here, so all file controls go grey;
    // going back to raw measurements brings them back with the tick intact.
    const bool file = m_toFile->isEnabled() && m_toFile->isChecked();
    m_comsol->setEnabled(file);
    m_runFolder->setEnabled(file && RunHasFile());
    // The name can be typed or browsed for only when the run's own file does not supply it.
    m_fileName->setEnabled(file && !UsesRunFile());
    m_browse->setEnabled(file && !UsesRunFile());
}

bool CResultsExportDlg::RunHasFile() const
{
    // A run not saved yet may carry a proposed name, without a folder.
    return m_context.run != nullptr && !GetDirectoryFromPath(m_context.run->GetFilename().GetString()).IsEmpty();
}

bool CResultsExportDlg::UsesRunFile() const
{
    // The tick alone is not enough: it may come from the remembered settings while the present run
    // has no folder. The typed name is then used.
    return m_runFolder->isChecked() && RunHasFile();
}

// Works out the target path without extension into m_strExportPath. True means OnOK may go on,
// with an empty path when no file is wanted; false means the user was told or declined, and the
// dialog stays open.
bool CResultsExportDlg::BuildExportPath()
{
    using namespace results_export_dlg;
    // Emptied first, so no path from an earlier attempt survives a refusal.
    m_strExportPath.Empty();
    if (!(m_toFile->isEnabled() && m_toFile->isChecked()))
        return true;
    const char* extension = m_csv->isChecked() ? ".csv" : ".txt";
    // The extension of the source name is dropped and the chosen format decides the new one. With
    // "/data/oven.txt" and CSV, folder is "/data/", name is "oven", path is "/data/oven", and the
    // file looked for below is "/data/oven.csv".
    CString source = UsesRunFile() ? m_context.run->GetFilename() : kalvix::ui::ToCString(m_fileName->text());
    const CString folder = WithSeparator(GetDirectoryFromPath(source.GetString()));
    const CString name = RemoveFileExtension(GetFileNameFromPath(source.GetString()).GetString());
    const CString path = folder + name;
    // The folder is never created here. A name without a folder part ends here too, since
    // FolderExists refuses an empty one.
    if (!FolderExists(folder)) {
        CString text(FormatMessageText(LoadStringText(kMsgNoFolder), {folder.str()}).c_str());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        m_fileName->setFocus();
        return false;
    }
    // Tested with the extension added, as that is the name the user would see replaced.
    if (FileExists(path.str() + extension)) {
        CString text(FormatMessageText(LoadStringText(kMsgReplace), {path.str() + extension}).c_str());
        // Any answer but Yes counts as no, closing the message box included.
        if (AfxMessageBox(text, MB_YESNO) != IDYES) {
            m_fileName->setFocus();
            return false;
        }
    }
    // Stored without the extension, so whoever uses this path must not take it for the complete
    // file name.
    m_strExportPath = path;
    return true;
}

// Writes the controls back to the options. OnOK calls it only after the path is accepted, so a
// declined overwrite changes no setting, and before the export, so a failed export still keeps
// them.
void CResultsExportDlg::StoreSettings()
{
    // A typed file name is the next export's proposal in any case.
    m_options->SetDataExportFileName(kalvix::ui::ToCString(m_fileName->text()));
    // So are the header and whether the export went to a file.
    m_options->SetDataExportToFile(m_toFile->isChecked() ? 1 : 0);
    // Only bit 1, the header, is replaced; compact and zoom keep their stored values. With 6
    // stored and the header ticked the result is 7, and unticked it is 6 again.
    if (!m_remember->isChecked()) {
        m_options->SetDataExportRawMeasurementsOptions((m_options->GetDataExportRawMeasurementsOptions() & ~1) |
                                                       (m_rawHeader->isChecked() ? 1 : 0));
        m_options->SetDataExportRememberSettings(0);
        return;
    }
    // The numbers must match the switch in OnInitDialog: 0 analysis results, 1 raw, 2 graph, 3
    // convection.
    m_options->SetDataExportType(m_raw->isChecked() ? 1 : m_graph->isChecked() ? 2 : m_convection->isChecked() ? 3 : 0);
    m_options->SetDataExportAnalysisResultsAsImage(m_asImage->isChecked() ? 1 : 0);
    m_options->SetDataExportAnalysisResultsOptions((m_probeHeader->isChecked() ? 1 : 0) |
                                                   (m_chosenSets->isChecked() ? 2 : 0));
    // Uses the value OnOK has already clamped, not the spin box, so m_nExportEvery has to be set
    // before this method runs.
    m_options->SetDataExportRawMeasurementsExportEvery(m_nExportEvery);
    m_options->SetDataExportRawMeasurementsOptions((m_rawHeader->isChecked() ? 1 : 0) |
                                                   (m_rawCompact->isChecked() ? 2 : 0) | (m_rawZoom->isChecked() ? 4 : 0));
    m_options->SetDataExportFormat(m_csv->isChecked() ? 1 : 0);
    m_options->SetDataExportToFile(m_toFile->isChecked() ? 1 : 0);
    m_options->SetDataExportInComsolFormat(m_comsol->isChecked() ? 1 : 0);
    m_options->SetDataExportUseVekfileFolderAndFilename(m_runFolder->isChecked() ? 1 : 0);
    m_options->SetDataExportRememberSettings(1);
}

// The prompt edits a copy of the typed name, which goes back into the field only when the prompt
// reports success; cancelling leaves the field alone.
void CResultsExportDlg::OnBrowse()
{
    CString typed = kalvix::ui::ToCString(m_fileName->text());
    if (BrowseExportFileName(typed, m_text->isChecked(), this, m_options))
        m_fileName->setText(kalvix::ui::ToQString(typed));
}

// Exports the run's measurements with the shared formatter switched temporarily to the units this
// export needs. The three saved formatter settings are put back after the exporter is gone.
void CResultsExportDlg::ExportRawMeasurements(bool csv, bool toFile, bool comsol)
{
    CVekfile* run = m_context.run;
    if (!run)
        return;
    const int step = std::clamp(m_every->value(), 1, 100);
    const int savedTimeFormat = m_formatter->GetTimeUnit();
    const int savedUnit = m_formatter->GetTemperatureUnit();
    const int savedMinuteDigits = m_formatter->GetDecimalMinutesDigits();
    const long long interval = run->GetProbeSampleInterval().GetMilliseconds();
    // Time unit 3 is replaced by 2 when the samples do not fall on whole seconds: 500 ms and 1500
    // ms switch, 2000 ms does not. The first test also catches an interval of 0, which the
    // remainder test would let through.
    if (savedTimeFormat == 3 && m_rawHeader->isChecked() && (interval < 1000 || interval % 1000 != 0))
        m_formatter->SetTimeUnit(2);
    {
        CProbeResultsExport exporter(this, m_formatter, csv ? 1 : 0);
        exporter.m_nZoneSettings = m_options->GetExportOvenSettings();
        exporter.m_bComsolLayout = comsol ? 1 : 0;
        SProbeExportSettings settings;
        settings.useUSLocale = m_options->GetUseUSLocaleForExport() != 0;
        settings.disableTitle = m_options->GetDisableProbeResultTitleExport() != 0;
        settings.positionFeatures = m_context.positionFeatures;
        settings.kilnPushes = m_options->GetShowKilnPushes() != 0;
        // The view's header style, time and distance columns are taken over when there is a view;
        // otherwise the defaults of SProbeExportSettings hold.
        if (const CViewDataAnalysisParameters* viewData = m_context.viewData) {
            settings.labelStyle = viewData->GetHeaderStyle();
            settings.showTime = viewData->GetRowHeaderShowsTime();
            settings.showDistance = viewData->GetShowPositionColumn();
        }
        // COMSOL needs fixed units whatever the user displays, so this overrides the time unit
        // chosen above. It stands before Init and Write so that both work with the switched
        // formatter.
        if (comsol) {
            m_formatter->SetTemperatureUnit(0);
            m_formatter->SetTimeUnit(4);
            m_formatter->SetDecimalMinutesDigits(results_export_dlg::kComsolMinuteDigits);
        }
        exporter.Init(run, step, m_context.predictor, settings);
        if (comsol)
            exporter.m_bCurveAndTitleBlock = 0;
        SetOutputFile(exporter, toFile);
        m_bWroteSomething = exporter.Write(m_rawHeader->isChecked(), m_rawCompact->isChecked(),
                                           m_rawZoom->isChecked(), 0) != 0;
    }
    // Restored outside the block, once the exporter that holds the formatter has been destroyed.
    // The formatter is not the dialog's own, so a unit left changed would show wherever else it is
    // used.
    m_formatter->SetTimeUnit(savedTimeFormat);
    m_formatter->SetTemperatureUnit(savedUnit);
    m_formatter->SetDecimalMinutesDigits(savedMinuteDigits);
}

// Without a file the exporter is left as constructed. With one it gets the path from
// BuildExportPath, which must have run and returned true.
void CResultsExportDlg::SetOutputFile(CClipboardTextExport& exporter, bool toFile) const
{
    if (!toFile)
        return;
    exporter.m_bFile = 1;
    exporter.SetFileName(m_strExportPath.str());
}

// Exports the page shown if it is one of the data pages. The result says whether this method took
// the export on, not whether anything was written: true with m_bWroteSomething false is possible,
// and OnOK then does not try the grids.
bool CResultsExportDlg::ExportDataPage(bool csv, bool toFile)
{
    CVekfile* run = m_context.run;
    // Both callbacks are optional. Without the first the page counts as "other", and the caller
    // falls back to the result grids.
    const int page = m_context.currentPageKind ? m_context.currentPageKind() : kResultsPageOther;
    const int calculation = m_context.calculationIndex ? m_context.calculationIndex() : 0;
    if (!run || page == kResultsPageOther)
        return false;
    const bool usLocale = m_options->GetUseUSLocaleForExport() != 0;
    // Bound to the run, to the file when asked, with the probe header when ticked.
    auto runExport = [&](auto& exporter) {
        exporter.SetRun(run);
        SetOutputFile(exporter, toFile);
        exporter.m_bProbeHeader = m_probeHeader->isChecked();
        m_bWroteSomething = exporter.Export() != 0;
        return true;
    };
    switch (page) {
    case kResultsPageF0Data: {
        CF0DataExport exporter(this, m_formatter, csv ? 1 : 0);
        exporter.m_nLethalityIndex = calculation;
        exporter.m_settings.showPuForFo = m_options->GetShowPuForFo() != 0;
        exporter.m_settings.useUSLocale = usLocale;
        return runExport(exporter);
    }
    case kResultsPageDifferenceData:
    case kResultsPageValueData: {
        CDataExport exporter(this, m_formatter, csv ? 1 : 0);
        // One exporter serves both pages: mode 1 for the value page, which also needs the index of
        // the calculation shown, and mode 0 for the difference page.
        exporter.m_nMode = page == kResultsPageValueData ? 1 : 0;
        if (page == kResultsPageValueData)
            exporter.m_nResultIndex = calculation;
        exporter.m_settings.useUSLocale = usLocale;
        return runExport(exporter);
    }
    case kResultsPageBakeChart: {
        // Set up by hand instead of through runExport, since its Export takes an argument and the
        // locale is a direct member.
        CBakeChartExport exporter(this, m_formatter, csv ? 1 : 0);
        exporter.SetRun(run);
        SetOutputFile(exporter, toFile);
        exporter.m_bProbeHeader = m_probeHeader->isChecked();
        exporter.m_bUseUSLocale = usLocale;
        m_bWroteSomething = exporter.Export(0) != 0;
        return true;
    }
    default:
        return false;
    }
}

// Lets the user tick which results sets the "Every chosen results set" export takes in. The ticks
// are stored in the options as soon as this inner dialog is confirmed, not when the export dialog
// is.
void CResultsExportDlg::OnSelectAnalyses()
{
    CVekfile* run = m_context.run;
    if (!m_options || !run)
        return;
    // The sets offered and their keys; the bake chart and the temperature
    // difference sets have data pages of their own.
    struct SKey
    {
        int kind, category, type;
    };
    std::vector<SKey> keys;
    std::vector<CSelectMultipleAnalysesDlg::SEntry> entries;
    // A reference to the options' own list, so the writes at the end need no separate store.
    std::vector<CResultsSetOption>& choices = m_options->GetResultsExportOptions();
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        if (!set)
            continue;
        // 99 stands in the key where a set has no single analysis type, which is the case for any
        // kind but 0 and for a set without a first analysis.
        int type = 99;
        if (set->GetKind() == 0 && set->GetAnalysis(0)) {
            type = set->GetAnalysis(0)->GetType();
            if (type == 11 || type == 24 || type == 25)
                continue;
        }
        // A combined set goes by its own name, a set of one analysis type by
        // its first analysis's.
        CString title = set->GetKind() == 0 && set->GetAnalysis(0) ? set->GetAnalysis(0)->GetName() : set->GetName();
        // Falls back step by step: analysis name, set name, then the string table text for the
        // set's name id. With none of them the entry stays untitled but is still offered.
        if (title.IsEmpty())
            title = set->GetName();
        if (title.IsEmpty() && set->GetNameId() != 0)
            title = CString(LoadStringText(static_cast<unsigned>(set->GetNameId())).c_str());
        // Keys and entries are pushed together so that index i means the same set in both; the
        // write-back below depends on it. A skipped set must be left out of both.
        keys.push_back({set->GetKind(), set->GetCategory(), type});
        entries.push_back({title, IsResultsSetOptionOn(&choices, set->GetKind(), set->GetCategory(), type) != 0});
    }
    CSelectMultipleAnalysesDlg dialog(std::move(entries), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Ticked and unticked entries are both written, so clearing a tick really turns the set off.
    // Options for sets this run does not have are not touched.
    for (std::size_t i = 0; i < keys.size() && i < dialog.GetEntries().size(); ++i)
        SetResultsSetOptionOn(&choices, keys[i].kind, keys[i].category, keys[i].type,
                              dialog.GetEntries()[i].ticked ? 1 : 0);
}

// Returning early leaves the dialog open; past BuildExportPath it closes with IDOK even if the
// export wrote nothing or failed. Callers should look at m_bWroteSomething rather than at IDOK.
void CResultsExportDlg::OnOK()
{
    if (!m_debug || !m_formatter || !m_options)
        return;
    m_nExportEvery = std::clamp(m_every->value(), 1, 100);
    if (!BuildExportPath())
        return;
    const bool csv = !m_text->isChecked();
    // A picture export disables the box without clearing it, hence both tests, the same as in
    // BuildExportPath.
    const bool toFile = m_toFile->isEnabled() && m_toFile->isChecked();
    const bool comsol = m_comsol->isVisibleTo(this) && m_comsol->isEnabled() && m_comsol->isChecked();
    StoreSettings();
    try {
        if (m_analysis->isChecked()) {
            // A picture is only requested here through the flag. Otherwise ticking every chosen
            // set skips ExportDataPage altogether; that call does the export itself, so the order
            // of the two tests matters.
            if (m_asImage->isChecked()) {
                m_bExportAsImage = 1;
            } else if (m_chosenSets->isChecked() || !ExportDataPage(csv, toFile)) {
                // The result grids: the page shown or every chosen set.
                CAnalysisResultsExport exporter(this, m_formatter, csv ? 1 : 0, m_options, m_context.grids);
                SetOutputFile(exporter, toFile);
                exporter.m_bChosenResultsSets = m_chosenSets->isChecked();
                // Finish completes the output and is called only when Export returned nonzero, as
                // CAnalysisResultsExport requires of its caller.
                if (exporter.Export(m_context.run, m_probeHeader->isChecked()))
                    m_bWroteSomething = exporter.Finish();
            }
        } else if (m_graph->isChecked()) {
            if (m_context.copyGraph)
                m_context.copyGraph();
        } else if (m_convection->isChecked()) {
            if (m_context.predictor) {
                CConvectionCoefficientsTextExport exporter(this, m_formatter, csv ? 1 : 0);
                SetOutputFile(exporter, toFile);
                exporter.Export(m_context.predictor);
            }
        } else {
            ExportRawMeasurements(csv, toFile, comsol);
        }
    } catch (CException* e) {
        // The file could not be written: the file that was there stays.
        AfxMessageBox(e->GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        // The exception is thrown as a pointer in the MFC manner, so the handler has to release it
        // with Delete once the message has been read.
        e->Delete();
    }
    EndDialog(IDOK);
}
