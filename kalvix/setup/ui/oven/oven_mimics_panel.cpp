/*
 * Builds a mimics page into a host widget and keeps its list, grid and chart showing the same
 * oven. The constructor makes the controls, Initialise loads the pictures and wires the grid,
 * Activate brings in an oven and makes the chart, and Store writes the grid rows back. A change in
 * the grid repaints the mimic plug-in, a change in the plug-in refreshes the grid, and both end in
 * UpdateButtons. The list and the grid point at the panel's own picture vector, and the chart's
 * plug-ins reach the oven through a process file that does not own it.
 */
#include "kalvix/setup/ui/oven/oven_mimics_panel.h"

#include "kalvix/dialogs/setup_file_validators.h"

#include "kalvix/setup/ui/oven/oven_mimics_page.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"

#include "kalvix/comms/ui/mimic_dialogs.h"
#include "kalvix/controls/ui/ole_drag_drop.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/mimic_edit_plugin.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oven_mimics_panel {

// These captions serve twice: as the chart's side labels and as the placement text during a drag.
constexpr UINT IDS_ABOVE = 2695;
constexpr UINT IDS_ON = 2696;
constexpr UINT IDS_BELOW = 2697;
constexpr UINT IDS_LABEL = 917;
constexpr const char* kMimicFormatName = "Zentrio Mimic File";

} // namespace oven_mimics_panel

QWidget* COvenMimicsPanel::Add(QWidget* control, int id)
{
    kalvix::ui::SetControlId(control, id);
    // Buttons go into a row layout that has no widget of its own yet, so the host becomes the
    // parent here. FindControl can then find them by id under the host before the layouts are
    // joined.
    if (control->parentWidget() == nullptr)
        control->setParent(m_host);
    return control;
}

COvenMimicsPanel::COvenMimicsPanel(QWidget* host, const CUnitsFormatter* formatter, UINT lockedNoteId)
    : m_host(host), m_formatter(formatter), m_files(std::make_unique<MimicFiles>())
{
    // One format number serves both ends of a drag: the list offers pictures under it and the
    // mimic plug-in accepts drops of it.
    m_format = RegisterClipboardFormat(oven_mimics_panel::kMimicFormatName);
    auto* layout = new QGridLayout(m_host);
    m_list = new CMimicList;
    m_list->setMaximumWidth(180);
    layout->addWidget(Add(m_list, IDC_LIST), 0, 0, 2, 1);
    // Only an empty place for now; the chart needs an oven and is made in it by RebuildChart.
    auto* chartPlace = new QWidget;
    chartPlace->setMinimumSize(360, 140);
    layout->addWidget(Add(chartPlace, IDC_CHART), 0, 1, 1, 3);
    m_grid = new CMimicGrid;
    m_grid->setMinimumHeight(120);
    layout->addWidget(Add(m_grid, IDC_GRID), 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (auto [id, text] : {std::pair{IDC_ADD, "Add"}, std::pair{IDC_INSERT, "Insert"}, std::pair{IDC_REMOVE, "Remove"},
                            std::pair{IDC_ZOOM_IN, "Zoom In"}, std::pair{IDC_ZOOM_OVEN, "Whole Oven"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        buttons->addWidget(Add(button, id));
    }
    auto* userPicture = new QPushButton(QStringLiteral("Own Picture..."));
    buttons->addWidget(Add(userPicture, IDC_USER_PICTURE));
    // The host is the context of these connections while the lambdas capture the panel, so the
    // panel has to live as long as its buttons can be clicked.
    QObject::connect(userPicture, &QPushButton::clicked, m_host, [this] { OnUserPicture(); });
    auto* addMimics = new QPushButton(QStringLiteral("Add Mimics..."));
    buttons->addWidget(Add(addMimics, IDC_ADD_MIMICS));
    QObject::connect(addMimics, &QPushButton::clicked, m_host, [this] { OnAddMimics(); });
    layout->addLayout(buttons, 2, 0, 1, 4);
    int column = 0;
    for (int id : {IDC_LABEL, IDC_DRAG_PLACEMENT, IDC_DRAG_POSITION, IDC_LOCKED_NOTE})
        layout->addWidget(Add(new QLabel, id), 3, column++);
    SetDlgItemString(m_host, IDC_LOCKED_NOTE, LoadWizardString(lockedNoteId));
    kalvix::ui::FindControl(m_host, IDC_LOCKED_NOTE)->hide();
    QObject::connect(qobject_cast<QPushButton*>(kalvix::ui::FindControl(m_host, IDC_ADD)), &QPushButton::clicked, m_host, [this] {
        // The picture chosen in the library list, else the first.
        QListWidgetItem* chosen = m_list->currentItem();
        // An item can stay current after it is deselected, hence the second test; -1 leaves the
        // choice to the grid.
        m_grid->AddMimic(chosen != nullptr && chosen->isSelected() ? chosen->data(Qt::UserRole).toInt() : -1);
        UpdateButtons();
    });
    QObject::connect(qobject_cast<QPushButton*>(kalvix::ui::FindControl(m_host, IDC_INSERT)), &QPushButton::clicked, m_host, [this] {
        m_grid->InsertMimic();
        UpdateButtons();
    });
    QObject::connect(qobject_cast<QPushButton*>(kalvix::ui::FindControl(m_host, IDC_REMOVE)), &QPushButton::clicked, m_host, [this] {
        m_grid->RemoveMimic();
        UpdateButtons();
    });
    QObject::connect(qobject_cast<QPushButton*>(kalvix::ui::FindControl(m_host, IDC_ZOOM_IN)), &QPushButton::clicked, m_host, [this] { ZoomIn(); });
    QObject::connect(qobject_cast<QPushButton*>(kalvix::ui::FindControl(m_host, IDC_ZOOM_OVEN)), &QPushButton::clicked, m_host, [this] { ZoomToOven(); });
}

// The chart and the list belong to the host's widgets, the plug-ins and pictures to the panel.
// Detaching and clearing come first so that neither widget keeps a pointer to something about to
// be destroyed. The host's children must therefore still exist when the panel goes.
COvenMimicsPanel::~COvenMimicsPanel()
{
    if (m_chart) {
        if (m_plugin)
            m_chart->DetachPlugin(m_plugin.get());
        if (m_editor)
            m_chart->DetachPlugin(m_editor.get());
    }
    m_list->SetMimicFiles(nullptr);
}

// Refills the same vector, so the pointers held by the list and the grid stay good, but does not
// tell them. After a later call both need SetMimicFiles again, as in AddUserPicture.
void COvenMimicsPanel::LoadPictures()
{
    m_files->clear();
    if (!m_strMimicFolder.IsEmpty())
        CollectMimicFiles(m_strMimicFolder, *m_files);
    // A mimic whose picture is not in the folder brings its own.
    AddOvenMimics(*m_files, m_pOven);
}

BOOL COvenMimicsPanel::Initialise()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return FALSE;
    m_strMimicFolder = options->GetMimicDir();
    LoadPictures();
    m_list->SetClipboardFormat(m_format);
    m_list->SetMimicFiles(m_files.get());
    m_grid->Initialize();
    m_grid->SetUnitsFormatter(m_formatter);
    m_grid->SetOven(nullptr);
    m_grid->SetMimicFiles(m_files.get());
    // Installed before any chart exists, hence the test of the plug-in. The index is ignored
    // because the whole plug-in is repainted.
    m_grid->SetChangeHandler([this](int) {
        if (m_plugin)
            m_plugin->Repaint();
        UpdateButtons();
    });
    SetDlgItemString(m_host, IDC_LABEL, LoadWizardString(
                                  static_cast<UINT>(GetIndustryResourceId(oven_mimics_panel::IDS_LABEL, kIndustryResourceText))));
    return FALSE;
}

// Replaces both plug-ins but keeps the chart and the process file once made. It reads the oven
// without a test, so m_pOven must be set; Activate sees to that. The old plug-ins are detached
// before they are deleted, since the chart still refers to them.
void COvenMimicsPanel::RebuildChart()
{
    using namespace oven_mimics_panel;
    if (m_chart) {
        if (m_plugin)
            m_chart->DetachPlugin(m_plugin.get());
        if (m_editor)
            m_chart->DetachPlugin(m_editor.get());
    }
    m_plugin.reset();
    m_editor.reset();
    if (m_chart == nullptr) {
        QWidget* place = kalvix::ui::FindControl(m_host, IDC_CHART);
        m_chart = new CGraph(place);
        m_chart->setObjectName(QStringLiteral("PageProcessMimicGraph"));
        // The chart fills its place whatever size the page is given later:
        // a chart kept at the size the place had when it was made stands
        // partly outside it, with the mimics drawn where nobody sees them.
        auto* fill = new QVBoxLayout(place);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(m_chart);
        ApplyGraphFonts(m_chart);
        m_chart->SetZoomEnabled(FALSE);
        m_chart->SetScrollEnabled(FALSE);
        m_chart->show();
    }
    // The process file is only the carrier through which the plug-ins find the oven. Ownership is
    // switched off so that deleting it leaves the oven alone.
    if (!m_process) {
        m_process = std::make_unique<CProcessFile>();
        m_process->SetOven(m_pOven, 1);
        m_process->SetOwnsOven(0);
    }
    const bool heated = m_pOven->GetHeatedZoneCount() > 0;
    m_editor = std::make_unique<CGMimicOvenEditor>();
    m_editor->SetSideLabels(LoadWizardString(IDS_ABOVE).GetString(), LoadWizardString(IDS_ON).GetString(),
                            LoadWizardString(IDS_BELOW).GetString());
    m_editor->SetName(m_ovenEditorName);
    // The oven framed by its side labels, the zones unnamed and their
    // boundaries fixed: this page places mimics, it does not edit zones.
    m_editor->SetShowOvenPicture(1);
    m_editor->SetShowZoneNames(0);
    m_editor->SetPhysicalView(0);
    m_editor->SetBoundariesEditable(0);
    m_editor->SetShowAxes(heated ? 1 : 0);
    m_editor->SetShowAxisLabels(heated ? 1 : 0);
    m_editor->SetXAxisMode(m_pOven->HasZoneLengths() ? 1 : 0, m_formatter ? m_formatter->GetLengthUnit() : 0);
    m_editor->SetUnitsFormatter(m_formatter);
    // Whether the oven is timed is worked out once here, so a changed oven type reaches these
    // labels only with the next rebuild.
    m_editor->SetTopAxisLabelHandler(OvenAxisLabelsInUnits(m_formatter, IsTimedOvenType(m_pOven->GetOvenTypeCode())));
    m_editor->SetProcessFile(m_process.get());
    m_chart->AttachPlugin(m_editor.get());
    m_editor->SetEditable(TRUE);
    EnableDlgItem(m_host, IDC_ZOOM_IN, heated);
    EnableDlgItem(m_host, IDC_ZOOM_OVEN, heated);

    m_plugin = std::make_unique<CMimicEditPlugin>();
    m_plugin->SetDropFormat(m_format);
    m_plugin->SetName(m_mimicEditorName);
    m_plugin->SetProcessFile(m_process.get());
    // The counterpart of the grid's change handler: index 3 refreshes that mimic's row, a negative
    // index all rows.
    m_plugin->SetChangedCallback([this](const SMimicsChangedEvent& e) {
        m_grid->Refresh(e.index < 0 ? -1 : e.index);
        UpdateButtons();
        return 1;
    });
    m_plugin->SetTrackCallback([this](const SMimicTrackEvent& e) {
        if (e.phase == 0) {
            SetDlgItemString(m_host, IDC_DRAG_PLACEMENT, CString());
            SetDlgItemString(m_host, IDC_DRAG_POSITION, CString());
            return 1;
        }
        // The zone carries the placement codes: 0 on, 2 above, 3 below. Zone 3 gives caption 2697;
        // an unlisted zone gives 0 and clears the text.
        const UINT caption = e.zone == 0 ? IDS_ON : e.zone == 2 ? IDS_ABOVE : e.zone == 3 ? IDS_BELOW : 0;
        SetDlgItemString(m_host, IDC_DRAG_PLACEMENT, caption ? LoadWizardString(caption) : CString());
        // On a timed oven the value is a time and loses its fraction in the cast, so 1500.7 is
        // formatted as 1500; otherwise it is a length shown with its unit.
        if (m_formatter)
            SetDlgItemString(m_host, IDC_DRAG_POSITION,
                           IsTimedOvenType(m_pOven->GetOvenTypeCode())
                               ? CString(m_formatter->FormatTime(static_cast<std::int64_t>(e.value)).c_str())
                               : CString((m_formatter->FormatLength(e.value) + " " + m_formatter->GetLengthUnitText()).c_str()));
        return 1;
    });
    // Without heated zones the plug-in exists but stays off the chart, so no mimic can be dropped
    // or moved there.
    if (heated) {
        m_chart->AttachPlugin(m_plugin.get());
        m_plugin->SetEditable(m_bEditable ? TRUE : FALSE);
    }
}

void COvenMimicsPanel::SetPluginNames(const char* ovenEditor, const char* mimicEditor)
{
    m_ovenEditorName = ovenEditor;
    m_mimicEditorName = mimicEditor;
}

// The process file, once made, must follow the panel's oven, or the plug-ins would go on showing
// the previous one. Before the first rebuild only the pointer is kept.
void COvenMimicsPanel::SetOven(COven* oven)
{
    m_pOven = oven;
    if (m_process) {
        m_process->SetOven(m_pOven, 0);
        m_process->SetOwnsOven(0);
    }
}

// A null oven is stored, but the controls stay as they were. The editable flag is set before
// RebuildChart, which passes it to the new mimic plug-in, and the grid gets its oven before its
// columns and rows are made.
void COvenMimicsPanel::Activate(COven* oven, bool rebuild, bool editable, bool notice)
{
    SetOven(oven);
    if (m_pOven == nullptr)
        return;
    m_bEditable = editable;
    if (rebuild || m_chart == nullptr)
        RebuildChart();
    m_grid->SetOven(m_pOven);
    m_grid->SetupColumns();
    m_grid->Refresh(-1);
    m_list->setEnabled(m_bEditable);
    EnableDlgItem(m_host, IDC_USER_PICTURE, m_bEditable);
    if (m_plugin)
        m_plugin->SetEditable(m_bEditable ? TRUE : FALSE);
    // On a heated oven the zoom buttons also follow the editable flag, overriding what
    // RebuildChart set; otherwise they keep their state from there.
    if (m_pOven->GetHeatedZoneCount() > 0) {
        EnableDlgItem(m_host, IDC_ZOOM_IN, m_bEditable);
        EnableDlgItem(m_host, IDC_ZOOM_OVEN, m_bEditable);
    }
    m_grid->setEnabled(m_bEditable);
    UpdateButtons();
    kalvix::ui::FindControl(m_host, IDC_LOCKED_NOTE)->setVisible(notice);
}

// With pictures loaded and one mimic on an editable oven, Add, Add Mimics and Remove are on but
// Insert is off until there is a second. A null oven counts as having no mimics.
void COvenMimicsPanel::UpdateButtons()
{
    const bool pictures = !m_files->empty();
    const int mimics = m_pOven ? m_pOven->GetMimicCount() : 0;
    EnableDlgItem(m_host, IDC_ADD, m_bEditable && pictures);
    EnableDlgItem(m_host, IDC_ADD_MIMICS, m_bEditable && pictures);
    EnableDlgItem(m_host, IDC_INSERT, m_bEditable && pictures && mimics >= 2);
    EnableDlgItem(m_host, IDC_REMOVE, m_bEditable && mimics >= 1);
}

// The picture goes to the end, so the indexes of the others hold. The list and the grid are given
// the vector again to take up the new entry.
void COvenMimicsPanel::AddUserPicture(const CMimicFile& picture)
{
    m_files->push_back(picture);
    m_list->SetMimicFiles(m_files.get());
    m_grid->SetMimicFiles(m_files.get());
    if (m_pOven && m_pOven->GetMimicCount() > 0)
        m_grid->Refresh(-1);
    UpdateButtons();
}

void COvenMimicsPanel::OnUserPicture()
{
    CAddUserMimicDlg dialog(m_host, m_strMimicFolder);
    if (dialog.DoModal() == IDOK)
        AddUserPicture(dialog.GetMimicFile());
}

void COvenMimicsPanel::MimicsAdded()
{
    m_grid->Refresh(-1);
    if (m_plugin)
        m_plugin->Repaint();
    UpdateButtons();
}

void COvenMimicsPanel::OnAddMimics()
{
    if (m_pOven == nullptr)
        return;
    // The dialog is given the oven itself, so after OK only the display has to catch up.
    CAddMimicsDlg dialog(m_host, m_strMimicFolder, m_pOven, m_formatter);
    dialog.SetMimicFiles(m_files.get());
    if (dialog.DoModal() == IDOK)
        MimicsAdded();
}

void COvenMimicsPanel::ZoomIn()
{
    if (m_chart == nullptr)
        return;
    const double low = m_chart->GetAxisScalesMin(atBottom);
    const double high = m_chart->GetAxisScalesMax(atBottom);
    // Keeps the middle half of the present range: 0 to 4000 becomes 1000 to 3000, and a second
    // click gives 1500 to 2500.
    const double quarter = (high - low) / 4;
    SetHorizontalRange(low + quarter, high - quarter);
}

void COvenMimicsPanel::ZoomToOven()
{
    if (m_chart == nullptr || m_pOven == nullptr)
        return;
    // The end is in the axis's own unit, milliseconds for a timed oven and millimetres otherwise:
    // five minutes of zones give 300000.
    const double end = IsTimedOvenType(m_pOven->GetOvenTypeCode())
                           ? static_cast<double>(m_pOven->GetZonesDuration(0, 1).GetMilliseconds())
                           : m_pOven->GetZonesLength(0, 0).GetMillimeters();
    SetHorizontalRange(0, end);
}

void COvenMimicsPanel::SetHorizontalRange(double low, double high)
{
    // The plug-ins draw again first: the oven editor spans the axes over
    // the whole oven when it draws, which would undo the zoom.
    m_chart->RefreshAllPlugins();
    // Both axes get the same range, so the top labels stay in line with the bottom scale.
    for (long axis : {atBottom, atTop})
        m_chart->GetAxis(axis).SetMinMax(low, high);
}


// Without an oven or while it is locked, nothing is checked or written. The direction of the
// exchange is not tested here, so the caller decides when rows are to be stored.
void COvenMimicsPanel::Store(CDataExchange* pDX)
{
    if (m_pOven != nullptr && m_bEditable) {
        // A position still being typed counts once its cell takes it.
        DDV_Grid(pDX, m_grid);
        m_grid->StoreAllRows();
    }
}
