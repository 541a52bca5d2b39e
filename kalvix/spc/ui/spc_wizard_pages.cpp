/*
 * Implements the wizard's pages: choosing runs, the family of SPC, the result with its parameters,
 * and the limits. The pages write what they settle into the CSPCWizard, so a later page reads the
 * runs, m_nSelectionId and parameters an earlier one stored. IsPageComplete checks and stores a
 * page's entries; OnActivatePage fills a page entered going forward and hands results on when it
 * is left that way. The last page of a sequence has ApplyToTrendAnalysis write to the trend.
 * Temperatures are held in degrees C and times in milliseconds, and the units formatter converts
 * them at the controls.
 */
#include "kalvix/spc/ui/spc_wizard_pages.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/file_string_list_ctrl.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/runfile/advanced_spc_options_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/data_exchange.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_limit_proposal.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/trend_analysis.h"
#include "kalvix/spc/ui/spc_file_list_grid.h"
#include "kalvix/spc/ui/spc_limits_grid.h"
#include "kalvix/spc/ui/spc_wizard.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/folder_dialog.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/storage/file_list.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace spc_wizard_pages {
// Page titles and messages by string id.
constexpr UINT kRunPageTitle = 686;
constexpr UINT kAnalysisPageTitle = 688;
constexpr UINT kLimitsPageTitle = 700;
constexpr UINT kFamilyPageTitle = 1437;
constexpr UINT kTooFewRuns = 2536;
constexpr UINT kTooFewReferenceRuns = 2729;
constexpr UINT kToNotAfterFrom = 2706;
constexpr UINT kFolderMissing = 2568;
constexpr UINT kNoRunFound = 2800;
constexpr UINT kNoSelection = 781;
constexpr UINT kNoResultShown = 1060;
constexpr UINT kRunBrowserTitle = 2797;
constexpr UINT kRunBrowserNote = 32985;
constexpr UINT kPrintListText = 46947;
constexpr UINT kOpenRunText = 46948;
// The run page's own captions.
constexpr UINT kSearchFolderText = 46960;
constexpr UINT kPickRunsText = 46961;
constexpr UINT kRunFolderLabel = 46962;
constexpr UINT kReferenceRunLabel = 46963;
constexpr UINT kBrowseText = 46964;
constexpr UINT kSubFoldersText = 46965;
constexpr UINT kAllDatesText = 46966;
constexpr UINT kFromDateText = 46967;
constexpr UINT kToDateText = 46968;
constexpr UINT kLastPeriodText = 46969;
constexpr UINT kSearchText = 46970;
constexpr UINT kAdvancedText = 46971;
constexpr UINT kAddRunsText = 46972;
constexpr UINT kRemoveText = 46973;
constexpr UINT kRemoveAllText = 46974;
constexpr UINT kUndoText = 46975;
constexpr UINT kRunPagePicture = 3113;
constexpr UINT kPeriodCountRange = 39202;
constexpr UINT kLimitNotNumber = 39204;
constexpr UINT kOrdinaryFamily = 39200;
constexpr UINT kSurveyFamily = 39201;
constexpr UINT kNoReferenceRun = 752;
constexpr UINT kReferencePattern = 747;
constexpr UINT kNameColumn = 33434;
constexpr UINT kFolderColumn = 33435;
constexpr UINT kDateColumn = 33437;
constexpr int kDateColumnWidth = 80;
// The survey grid's place on the page; it then fits its rows and columns.
constexpr int kRunGridWidth = 380;
constexpr int kRunGridHeight = 250;
constexpr UINT kChooseFolderTitle = 630;
constexpr UINT kZavTrendFolderName = 2705;
constexpr const char* kTemporaryRunName = "TEMPFILE.VEK";

// SuggestLimits multiplies by the inverse of this to bring F0 values to the unit of the limits
// grid: 90000 ms becomes 1.5 minutes.
constexpr double kF0MillisecondsPerMinute = 60000.0;

// The start, run kind, tolerance bands and alarm state of a listed run, from
// its header; a run that does not load keeps the unknown kind and no date.
void ReadRunHeader(SFileObject& run)
{
    // The whole run file is read into a local object and dropped again, so each call costs a file
    // load. Callers use it for the survey grid, whose rows need the bands and the alarm state; the
    // plain list does without.
    CVekfile loaded(0);
    CString error;
    if (!LoadVekfile(&loaded, run.m_strPath, error, 0))
        return;
    run.m_date = loaded.GetStartDateTime();
    run.m_nRunType = loaded.GetRunType();
    // The first tolerance curve alone counts. A curve with two or more bands gives kind 2, one
    // with a single band kind 1; without a recipe or a curve the field keeps the value it had.
    if (const CRecipe* recipe = loaded.GetRecipe())
        if (const CToleranceCurve* curve = recipe->GetToleranceCurveCount() > 0 ? recipe->GetToleranceCurve(0) : nullptr)
            run.m_nToleranceBandKind = curve->GetBandCount() >= 2 ? 2 : 1;
    // The stored results may be a zoom's; the stored run status is the
    // whole run's.
    run.m_nAlarmState = std::min(loaded.GetResultsStatus(true), std::clamp(loaded.GetStoredRunStatus(), 0, 2));
}

constexpr UINT kF0PuName = 33721;

// The name of a result; F0 reads "PU" while the options ask for it.
CString SelectionName(int id, CGlobalOptions* options)
{
    const bool pu = id == 33451 && options != nullptr && options->GetShowPuForFo() != 0;
    return LoadWizardString(pu ? kF0PuName : static_cast<UINT>(id));
}

QString ToQt(const CString& text)
{
    return kalvix::ui::ToQString(text);
}

// The units the run page reads and shows dates in: the application's.
const CUnitsFormatter& RunPageUnits()
{
    // Static because the function returns a reference: the fallback has to outlive the call. The
    // application's formatter is asked for anew each time, so a change of units shows at the next
    // call.
    static const CUnitsFormatter kDefaultUnits;
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    return units != nullptr ? *units : kDefaultUnits;
}

// A day typed in the user's short date format, from its start or to its
// end; invalid (with the message saying how to type it) when it is not one.
COleDateTime ParseDay(const QString& text, bool endOfDay, CFieldMessage& message)
{
    COleDateTime date;
    if (!RunPageUnits().ReadDateField(text.trimmed().toStdString(), date, endOfDay, &message))
        date.SetStatus(COleDateTime::invalid);
    return date;
}

QString FormatDay(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return QString();
    return kalvix::ui::ToQString(RunPageUnits().FormatDate(date));
}

// How a date is typed, from the user's short date format, in lower case.
QString DateHint()
{
    const CUnitsFormatter& units = RunPageUnits();
    return QStringLiteral("(%1)").arg(
        kalvix::ui::ToQString(units.GetDatePictureHint(units.GetShortDateFormat())).toLower());
}
} // namespace spc_wizard_pages

CSPCWizardPage::CSPCWizardPage(UINT templateId, UINT titleId, CSPCWizard* wizard)
    : CWizardDlgBase(templateId, wizard), m_pSpc(wizard), m_title(LoadWizardString(titleId))
{
}

void CSPCWizardPage::Tell(UINT textId)
{
    // The box is modal, so callers move the focus to the field in question after this returns;
    // focused earlier, the field would lose it to the box.
    AfxMessageBox(LoadWizardString(textId), MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------- runs

CSPCWizFileSelectionDlg::CSPCWizFileSelectionDlg(CSPCWizard* wizard, int pageMode)
    : CSPCWizardPage(pageMode == 3 || pageMode == 4   ? IDD_SPC_ZAV_RUN_PAGE
                     : pageMode == 6 || pageMode == 7 ? IDD_SPC_SURVEY_RUN_PAGE
                                                      : IDD_SPC_RUN_PAGE,
                     spc_wizard_pages::kRunPageTitle, wizard),
      m_nPageMode(pageMode)
{
    using namespace spc_wizard_pages;
    // The kind decides which controls exist: 0 is the folder search with the plain list, 1 the
    // same list for a ZAV reference run, 2 the survey grid with its list of references. One of
    // m_grid and m_list is created, not both, and m_references belongs to kind 2, so the other
    // methods test these pointers before using them.
    const int kind = ListKind();
    auto* layout = new QVBoxLayout(this);
    QRadioButton* searchFolder = nullptr;
    QRadioButton* pickRuns = nullptr;
    if (kind == 0) {
        auto* methodRow = new QHBoxLayout;
        searchFolder = new QRadioButton(LoadWizardText(kSearchFolderText), this);
        pickRuns = new QRadioButton(LoadWizardText(kPickRunsText), this);
        AddControl(searchFolder, IDC_SPC_SEARCH_FOLDER);
        AddControl(pickRuns, IDC_SPC_PICK_RUNS);
        // The search method and the dates are two choices of their own.
        auto* method = new QButtonGroup(this);
        method->addButton(searchFolder);
        method->addButton(pickRuns);
        searchFolder->setChecked(true);
        methodRow->addWidget(searchFolder);
        methodRow->addWidget(pickRuns);
        methodRow->addStretch();
        layout->addLayout(methodRow);
    }
    auto* form = new QFormLayout;
    auto* folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(this);
    AddControl(m_folder, IDC_SPC_FOLDER);
    auto* browse = new QPushButton(LoadWizardText(kBrowseText), this);
    AddControl(browse, IDC_SPC_BROWSE);
    if (kind == 2) {
        // The survey's reference runs of the run-file folder.
        m_references = new CFileListBox(this);
        m_references->setMaximumHeight(90);
        AddControl(m_references, IDC_SPC_REFERENCE_LIST);
        // On the survey page the folder field exists but stays hidden; the folder searched is the
        // one the selected reference run lies in, as ReadCriteria works out.
        m_folder->hide();
        folderRow->addWidget(m_references, 1);
    } else {
        folderRow->addWidget(m_folder, 1);
    }
    folderRow->addWidget(browse);
    form->addRow(LoadWizardText(kind == 0 ? kRunFolderLabel : kReferenceRunLabel), folderRow);
    if (kind == 1) {
        // The reference run's path, shortened to the field; whole in its tip.
        m_folder->setReadOnly(true);
        CreateToolTips();
        AddToolTip(m_folder, CString());
        // While the page is being built the field does not have its final width, so the path
        // cannot be shortened for good yet. The filter lets ShowReference fit it again at each
        // resize.
        m_folder->installEventFilter(this);
    }
    auto* sub = new QCheckBox(LoadWizardText(kSubFoldersText), this);
    AddControl(sub, IDC_SPC_SUBFOLDERS);
    if (kind == 0)
        form->addRow(QString(), sub);
    else
        sub->hide();
    layout->addLayout(form);
    auto* all = new QRadioButton(LoadWizardText(kAllDatesText), this);
    AddControl(all, IDC_SPC_ALL_DATES);
    layout->addWidget(all);
    auto* betweenRow = new QHBoxLayout;
    auto* between = new QRadioButton(LoadWizardText(kFromDateText), this);
    AddControl(between, IDC_SPC_BETWEEN_DATES);
    m_from = new QLineEdit(this);
    m_to = new QLineEdit(this);
    AddControl(m_from, IDC_SPC_FROM_DATE);
    AddControl(m_to, IDC_SPC_TO_DATE);
    betweenRow->addWidget(between);
    betweenRow->addWidget(m_from);
    betweenRow->addWidget(new QLabel(LoadWizardText(kToDateText), this));
    betweenRow->addWidget(m_to);
    betweenRow->addWidget(new QLabel(spc_wizard_pages::DateHint(), this));
    betweenRow->addStretch();
    layout->addLayout(betweenRow);
    auto* periodRow = new QHBoxLayout;
    auto* last = new QRadioButton(LoadWizardText(kLastPeriodText), this);
    AddControl(last, IDC_SPC_LAST_PERIOD);
    auto* dates = new QButtonGroup(this);
    // A change of choice toggles two buttons, the one switched off and the one switched on. Acting
    // on the checked one makes OnDateModeChanged run once per change, when the group already has
    // its new state.
    for (QRadioButton* radio : {all, between, last}) {
        dates->addButton(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                OnDateModeChanged();
        });
    }
    m_count = new QLineEdit(QStringLiteral("1"), this);
    m_count->setMaximumWidth(60);
    AddControl(m_count, IDC_SPC_PERIOD_COUNT);
    m_unit = new QComboBox(this);
    // The position in the box is what ReadCriteria stores as m_nPeriodUnit and what the
    // constructor selects again, so the order of these five texts has to follow the unit codes 0
    // to 4 of the search criteria.
    for (UINT id : {1476u, 1478u, 1480u, 1482u, 1484u})
        m_unit->addItem(spc_wizard_pages::ToQt(LoadWizardString(id)));
    AddControl(m_unit, IDC_SPC_PERIOD_UNIT);
    periodRow->addWidget(last);
    periodRow->addWidget(m_count);
    periodRow->addWidget(m_unit);
    periodRow->addStretch();
    layout->addLayout(periodRow);
    auto* searchRow = new QHBoxLayout;
    auto* search = new QPushButton(LoadWizardText(kSearchText), this);
    AddControl(search, IDC_SPC_SEARCH);
    searchRow->addWidget(search);
    if (kind == 0) {
        auto* advanced = new QPushButton(LoadWizardText(kAdvancedText), this);
        AddControl(advanced, IDC_SPC_ADVANCED);
        auto* add = new QPushButton(LoadWizardText(kAddRunsText), this);
        AddControl(add, IDC_SPC_ADD_RUNS);
        searchRow->addWidget(advanced);
        searchRow->addWidget(add);
        connect(advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
        connect(add, &QPushButton::clicked, this, [this] { OnAddFiles(); });
        // One connection covers both buttons, since they are exclusive and a change of either
        // toggles this one. It is made after the first setChecked above: OnSearchMethodChanged
        // writes the manual flag into the wizard's criteria, which have not been read yet at that
        // point.
        connect(searchFolder, &QRadioButton::toggled, this, [this] { OnSearchMethodChanged(); });
    }
    searchRow->addStretch();
    layout->addLayout(searchRow);
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    if (kind == 2) {
        m_grid = new CSPCFileListGrid(this);
        m_grid->resize(kRunGridWidth, kRunGridHeight);
        m_grid->SetUnitsFormatter(units);
        m_grid->SetUpGrid();
        m_grid->SetHeaderClickHandler([this](int column) { SortList(column); });
        AddControl(m_grid, IDC_SPC_RUN_GRID);
        layout->addWidget(m_grid, 1);
    } else {
        m_list = new CFileStringListCtrl(this);
        // The columns' titles stand on the page's white.
        m_list->SetColourHeader(1);
        m_list->SetFormatter(units);
        m_list->SetShowFolder(kind == 0 ? 1 : 0);
        // The runs' start dates are a developer's column.
        const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
        const bool dates = debug != nullptr && debug->GetShowSPCDatesInWizard();
        m_list->SetShowDate(dates ? 1 : 0);
        // Name, folder and date keep the column numbers 0, 1 and 2 whichever of them show, because
        // SortList goes by those numbers. For a reference run the folder column gets an empty
        // title and is hidden instead of being left out.
        QStringList headers{ToQt(LoadWizardString(kNameColumn))};
        headers << (kind == 0 ? ToQt(LoadWizardString(kFolderColumn)) : QString());
        if (dates)
            headers << ToQt(LoadWizardString(kDateColumn));
        m_list->setHeaderLabels(headers);
        // The dates stay in the third column, with or without the folders.
        m_list->setColumnHidden(1, kind != 0);
        if (dates)
            m_list->setColumnWidth(2, kDateColumnWidth);
        m_list->setRootIsDecorated(false);
        m_list->header()->setSectionsClickable(true);
        connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int section) { SortList(section); });
        AddControl(m_list, IDC_SPC_RUN_LIST);
        layout->addWidget(m_list, 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(LoadWizardText(kRemoveText), this);
    auto* removeAll = new QPushButton(LoadWizardText(kRemoveAllText), this);
    auto* undo = new QPushButton(LoadWizardText(kUndoText), this);
    AddControl(remove, IDC_SPC_REMOVE);
    AddControl(removeAll, IDC_SPC_REMOVE_ALL);
    AddControl(undo, IDC_SPC_UNDO);
    buttons->addWidget(remove);
    buttons->addWidget(removeAll);
    buttons->addWidget(undo);
    buttons->addStretch();
    // The run browser reuses the survey run page, so its note and the print and open buttons are
    // added on top of that page's controls. The note goes to the head of a layout already filled,
    // hence the insertion at 0.
    if (wizard->GetMode() == 9) {
        auto* note = new QLabel(ToQt(LoadWizardString(kRunBrowserNote)), this);
        note->setWordWrap(true);
        AddControl(note, IDC_SPC_BROWSER_NOTE);
        layout->insertWidget(0, note);
        auto* print = new QPushButton(ToQt(LoadWizardString(kPrintListText)), this);
        AddControl(print, IDC_SPC_PRINT_LIST);
        buttons->addWidget(print);
        connect(print, &QPushButton::clicked, this, [this] { PrintList(); });
        auto* open = new QPushButton(ToQt(LoadWizardString(kOpenRunText)), this);
        AddControl(open, IDC_SPC_OPEN_RUN);
        buttons->addWidget(open);
        connect(open, &QPushButton::clicked, this, [this] { OpenSelectedRun(); });
    }
    layout->addLayout(buttons);
    auto* picture = new QLabel(this);
    AddControl(picture, IDC_SPC_RUN_PAGE_PICTURE);
    layout->addWidget(picture, 0, Qt::AlignLeft);
    m_pPicture = SetDlgItemBitmap(this, IDC_SPC_RUN_PAGE_PICTURE, kRunPagePicture, TRUE);
    connect(search, &QPushButton::clicked, this, [this] { Search(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { RemoveAll(); });
    connect(undo, &QPushButton::clicked, this, [this] { Undo(); });

    // The criteria: the trend's own when its runs are changed.
    CSPCFileSearch& criteria = wizard->GetSearch();
    const CSimpleTrendAnalysis* trend = wizard->GetTrendAnalysis();
    // These page modes change the runs of an existing trend, so the page starts from the trend's
    // search, auto-update setting and files. The criteria are a reference to the wizard's own
    // search; assigning to them here is what later searches and the advanced options work on.
    const bool editing = pageMode == 1 || pageMode == 4 || pageMode == 7;
    if (editing && trend != nullptr) {
        if (const CSPCFileSearch* own = trend->GetSpcSearch())
            criteria = *own;
        m_bAutoUpdate = trend->GetAutoUpdate();
        if (kind != 0) {
            criteria.m_bManualSelection = 0;
            // Search string 0 is where IsPageComplete keeps the reference run's path, and string 1
            // the oven's manufacturer. Path and shown text start out equal; ChooseReferenceRun can
            // make them differ.
            m_strReferencePath = trend->GetSearchString(0);
            m_strReferenceText = m_strReferencePath;
        }
        // The wizard's list is emptied before the trend's files go in, so that it holds just those
        // files.
        wizard->ClearRuns();
        for (int i = 0; i < trend->GetFileCount(); ++i) {
            SFileObject run;
            run.m_strPath = trend->GetFilePathAt(i);
            if (kind == 2) {
                // The grid shows what each run's header says of it.
                spc_wizard_pages::ReadRunHeader(run);
            } else if (const CFileStatus* status = trend->GetFileAt(i)) {
                // The plain list takes the time from the file status instead of loading each run,
                // so opening the page stays cheap for a long trend. It is the file's time, whereas
                // AddRuns and ReadRunHeader take the start from the run itself.
                run.m_date = COleDateTime(static_cast<long long>(status->m_ctime.GetTime()));
            }
            wizard->AddRun(run);
        }
    }
    CString folder = criteria.m_strFolder;
    if (folder.IsEmpty())
        folder = DefaultSearchFolder(wizard->GetOptions(), wizard->m_bZavInstallation);
    if (kind == 0)
        m_folder->setText(spc_wizard_pages::ToQt(folder));
    if (m_references != nullptr && wizard->GetOptions() != nullptr) {
        const CString pattern = "*" + LoadWizardString(kReferencePattern);
        // The list is filled before the row change is connected, so that filling does not count as
        // the user's choice of a reference, which would empty the run list.
        m_references->Fill(wizard->GetOptions()->GetVekfileDir(), pattern, 0, true);
        connect(m_references, &QListWidget::currentRowChanged, this, [this] { OnReferenceChanged(); });
        if (!m_strReferencePath.IsEmpty()) {
            // The trend's own reference is shown, not chosen anew: its runs
            // stay listed.
            const QSignalBlocker quiet(m_references);
            m_references->AddFile(m_strReferencePath, true);
        } else if (m_references->count() > 0) {
            // If filling has already made row 0 current, setting it again sends no signal, hence
            // the direct call. When the signal does come, OnReferenceChanged runs twice with the
            // same outcome as once.
            m_references->setCurrentRow(0);
            OnReferenceChanged();
        }
    }
    ShowReference();
    sub->setChecked(criteria.m_bIncludeSubFolders != 0);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const bool between_ = criteria.m_nDateRestriction == CSPCFileSearch::kBetweenDates;
    // Without a date window in the criteria the fields still get a proposal, the last seven days
    // up to today, ready for when the user switches to dates.
    m_from->setText(spc_wizard_pages::FormatDay(between_ ? criteria.m_fromDate : now - COleDateTimeSpan(7, 0, 0, 0)));
    m_to->setText(spc_wizard_pages::FormatDay(between_ ? criteria.m_toDate : now));
    if (criteria.m_nDateRestriction == CSPCFileSearch::kLastPeriod) {
        m_count->setText(QString::number(criteria.m_nPeriodCount));
        // The stored unit goes into the box as an index, so a value outside 0 to 4 is pulled to
        // the nearest end: 9 selects entry 4.
        m_unit->setCurrentIndex(std::clamp(criteria.m_nPeriodUnit, 0, 4));
    }
    (criteria.m_nDateRestriction == CSPCFileSearch::kLastPeriod ? last
     : between_                                                  ? between
                                                                 : all)
        ->setChecked(true);
    if (pickRuns != nullptr && criteria.m_bManualSelection != 0)
        pickRuns->setChecked(true);
    // The controls have to be enabled or disabled once by hand: the toggle handlers run on a
    // change, and a button that was already checked sends none.
    if (kind == 0)
        OnSearchMethodChanged();
    else
        OnDateModeChanged();
    ShowRuns();
}

CSPCWizFileSelectionDlg::~CSPCWizFileSelectionDlg() = default;

// The last folder used counts while the options ask to remember it, and an empty one falls back to
// the run-file folder. A ZAV installation has a subfolder of its own instead. Without options the
// result is empty; a search with an empty folder finds nothing and says nothing.
CString CSPCWizFileSelectionDlg::DefaultSearchFolder(CGlobalOptions* options, bool zavInstallation)
{
    if (options == nullptr)
        return CString();
    if (zavInstallation) {
        CString folder = options->GetVekfileDir();
        AppendBackslash(folder);
        return folder + LoadWizardString(spc_wizard_pages::kZavTrendFolderName);
    }
    CString folder = options->GetRememberLastDirectory() ? GetLastFolderForKind(options, 0) : CString();
    return folder.IsEmpty() ? CString(options->GetVekfileDir()) : folder;
}

// Page modes 3 and 4 give kind 1, 6 and 7 give kind 2, and the remaining modes kind 0. The
// constructor calls this too, so m_nPageMode must be set in the initialiser list.
int CSPCWizFileSelectionDlg::ListKind() const
{
    return m_nPageMode == 3 || m_nPageMode == 4 ? 1 : m_nPageMode == 6 || m_nPageMode == 7 ? 2 : 0;
}

// Reads the page into local values and writes the wizard's criteria at the very end, so a refused
// entry leaves the earlier criteria whole. When runs are picked by hand it stops after setting the
// manual flag, and the folder and dates keep their former values. On failure the user has been
// told and, where there is a field to correct, it has the focus.
bool CSPCWizFileSelectionDlg::ReadCriteria()
{
    using namespace spc_wizard_pages;
    CSPCFileSearch& criteria = m_pSpc->GetSearch();
    const int kind = ListKind();
    if (kind == 0 && IsDlgButtonChecked(IDC_SPC_PICK_RUNS)) {
        criteria.m_bManualSelection = 1;
        return true;
    }
    CString folder;
    if (kind == 0) {
        if (!kalvix::ui::ToCPathOrTell(m_folder->text(), folder)) {
            m_folder->setFocus();
            return false;
        }
        // An empty folder passes here and makes Search return 0; a folder that was typed has to
        // exist.
        if (!folder.IsEmpty() && !QFileInfo(m_folder->text()).isDir()) {
            Tell(kFolderMissing);
            m_folder->setFocus();
            return false;
        }
    } else {
        // The runs of a reference run sit in its folder.
        if (m_strReferencePath.IsEmpty()) {
            Tell(kNoReferenceRun);
            return false;
        }
        folder = GetDirectoryFromPath(m_strReferencePath);
    }
    int restriction = CSPCFileSearch::kAllDates;
    COleDateTime from, to;
    int count = 0;
    if (IsDlgButtonChecked(IDC_SPC_BETWEEN_DATES)) {
        // The from day from its start, the to day to its end.
        CFieldMessage message;
        from = ParseDay(m_from->text(), false, message);
        // The second day is read if the first one was good, so the message still belongs to the
        // first field at fault, the one that gets the focus below.
        if (from.GetStatus() == COleDateTime::valid)
            to = ParseDay(m_to->text(), true, message);
        QLineEdit* unreadable = from.GetStatus() != COleDateTime::valid ? m_from
                                : to.GetStatus() != COleDateTime::valid ? m_to
                                                                        : nullptr;
        if (unreadable != nullptr) {
            AfxMessageBox(CString(message.text.c_str()), MB_OK | MB_ICONEXCLAMATION);
            unreadable->setFocus();
            return false;
        }
        // Dates count in days, so 0.5 / 86400 is half a second of tolerance. The same day in both
        // fields passes, as it runs from the day's start to its end; a to day one day before the
        // from day is refused.
        if (static_cast<double>(to) <= static_cast<double>(from) + 0.5 / 86400.0) {
            Tell(kToNotAfterFrom);
            m_to->setFocus();
            return false;
        }
        restriction = CSPCFileSearch::kBetweenDates;
    } else if (IsDlgButtonChecked(IDC_SPC_LAST_PERIOD)) {
        bool number = false;
        count = m_count->text().toInt(&number);
        // The bounds apply to the number whatever the unit beside it. An empty field or a text
        // such as 1.5 is no whole number and is refused like 0 or 366.
        if (!number || count < 1 || count > 365) {
            Tell(kPeriodCountRange);
            m_count->setFocus();
            return false;
        }
        restriction = CSPCFileSearch::kLastPeriod;
    }
    // From here on nothing can fail. The values of the date restriction that was not chosen are
    // left alone, so criteria limited to a period still carry the dates of an earlier window.
    criteria.m_bManualSelection = 0;
    criteria.m_strFolder = folder;
    criteria.m_bIncludeSubFolders = kind == 0 && IsDlgButtonChecked(IDC_SPC_SUBFOLDERS) ? 1 : 0;
    criteria.m_nDateRestriction = restriction;
    if (restriction == CSPCFileSearch::kBetweenDates) {
        criteria.m_fromDate = from;
        criteria.m_toDate = to;
    } else if (restriction == CSPCFileSearch::kLastPeriod) {
        criteria.m_nPeriodCount = count;
        criteria.m_nPeriodUnit = m_unit->currentIndex();
    }
    return true;
}

// Returns -1 when the criteria were refused, otherwise the number of runs added. Runs found are
// added to the list on the ordinary and ZAV pages; on the survey pages they replace it, and the
// list is emptied before it is known whether anything will be found.
int CSPCWizFileSelectionDlg::Search()
{
    if (!ReadCriteria())
        return -1;
    CSPCFileSearch& criteria = m_pSpc->GetSearch();
    if (criteria.m_bManualSelection != 0 || criteria.m_strFolder.IsEmpty())
        return 0;
    // The survey pages' searches replace the list.
    if (ListKind() == 2)
        ResetList();
    // The ZAV and survey kinds find the runs made against the reference run.
    const CString reference = ListKind() != 0 ? RemoveFileExtension(GetFileNameFromPath(m_strReferencePath)) : CString();
    // Paths already in the list are skipped, compared exactly. If five runs are found and two of
    // them are listed, three are added and 3 is returned.
    std::vector<SFileObject> found;
    for (const SFileObject& run : criteria.FindRuns(COleDateTime::GetCurrentTime(), reference)) {
        const auto& listed = m_pSpc->GetRuns();
        if (std::none_of(listed.begin(), listed.end(),
                         [&run](const SFileObject& other) { return other.m_strPath == run.m_strPath; }))
            found.push_back(run);
    }
    // The survey grid pictures each run's bands and alarm state: its header
    // says them.
    if (ListKind() == 2)
        for (SFileObject& run : found)
            spc_wizard_pages::ReadRunHeader(run);
    // This is also the way out when each run found is in the list already. The list is shown again
    // because a survey search has emptied it by now.
    if (found.empty()) {
        Tell(spc_wizard_pages::kNoRunFound);
        ShowRuns();
        return 0;
    }
    for (const SFileObject& run : found)
        m_pSpc->AddRun(run);
    SortByStart(m_pSpc->GetRuns());
    // Undo finds the added runs by path, so sorting them in among the others does not disturb it.
    // The set replaces an older one: there is one step of undo.
    m_undo = found;
    m_nUndoState = kAdded;
    ShowRuns();
    return static_cast<int>(found.size());
}

// Dated runs come before undated ones, then the earlier start, then the file name without regard
// to case. An undated A, a B of 3 May and a C of 1 May end up as C, B, A. Comparing validity first
// keeps the order consistent, since invalid dates are not compared with valid ones.
void CSPCWizFileSelectionDlg::SortByStart(std::vector<SFileObject>& runs)
{
    std::stable_sort(runs.begin(), runs.end(), [](const SFileObject& a, const SFileObject& b) {
        const bool aDated = a.m_date.GetStatus() == COleDateTime::valid;
        const bool bDated = b.m_date.GetStatus() == COleDateTime::valid;
        if (aDated != bDated)
            return aDated;
        if (aDated && a.m_date != b.m_date)
            return a.m_date < b.m_date;
        return GetFileNameFromPath(a.m_strPath).CompareNoCase(GetFileNameFromPath(b.m_strPath)) < 0;
    });
}

void CSPCWizFileSelectionDlg::OnSearchMethodChanged()
{
    if (ListKind() != 0)
        return;
    const bool picking = IsDlgButtonChecked(IDC_SPC_PICK_RUNS) != 0;
    // With runs picked by hand the folder and the date criteria mean nothing, so their controls go
    // off together, and the button for adding runs works the other way round.
    for (int id : {IDC_SPC_FOLDER, IDC_SPC_SUBFOLDERS, IDC_SPC_BROWSE, IDC_SPC_ALL_DATES, IDC_SPC_BETWEEN_DATES,
                   IDC_SPC_FROM_DATE, IDC_SPC_TO_DATE, IDC_SPC_LAST_PERIOD, IDC_SPC_PERIOD_COUNT, IDC_SPC_PERIOD_UNIT,
                   IDC_SPC_ADVANCED, IDC_SPC_SEARCH})
        EnableDlgItem(id, !picking);
    EnableDlgItem(IDC_SPC_ADD_RUNS, picking);
    m_pSpc->GetSearch().m_bManualSelection = picking ? 1 : 0;
    // The loop above has switched on every date field; this turns off the ones that do not belong
    // to the chosen date restriction, so it has to follow the loop.
    if (!picking)
        OnDateModeChanged();
}

void CSPCWizFileSelectionDlg::OnDateModeChanged()
{
    // Picked runs keep every criterion off.
    if (ListKind() == 0 && IsDlgButtonChecked(IDC_SPC_PICK_RUNS))
        return;
    const bool window = IsDlgButtonChecked(IDC_SPC_BETWEEN_DATES) != 0;
    const bool period = IsDlgButtonChecked(IDC_SPC_LAST_PERIOD) != 0;
    EnableDlgItem(IDC_SPC_FROM_DATE, window);
    EnableDlgItem(IDC_SPC_TO_DATE, window);
    EnableDlgItem(IDC_SPC_PERIOD_COUNT, period);
    EnableDlgItem(IDC_SPC_PERIOD_UNIT, period);
}

void CSPCWizFileSelectionDlg::OnAddFiles()
{
    CFileDialog chooser(TRUE, "vek", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                        "Run files (*.vek)|*.vek|All files (*.*)|*.*||", this);
    CString start;
    kalvix::ui::ToCStringExact(m_folder->text(), start);
    chooser.SetInitialFolder(start);
    if (chooser.DoModal() != IDOK)
        return;
    AddRuns(chooser.GetPathNames());
}

// Adds the given files to the list and returns how many went in. A file is passed over if it is
// the program's temporary run, is listed already or does not load. The list is not sorted here,
// unlike after a search.
int CSPCWizFileSelectionDlg::AddRuns(const std::vector<CString>& paths)
{
    // Undo covers this call alone, so the set of an earlier step is dropped before the first run
    // is added.
    m_undo.clear();
    m_nUndoState = kAdded;
    int added = 0;
    // The paths are taken from the last to the first: a, b, c go into the list as c, b, a.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
        // This refers to the live list, not to a copy, so a path given twice in one call meets its
        // first occurrence here and is added once.
        const auto& listed = m_pSpc->GetRuns();
        if (GetFileNameFromPath(*path).CompareNoCase(spc_wizard_pages::kTemporaryRunName) == 0
            || std::any_of(listed.begin(), listed.end(),
                           [&path](const SFileObject& run) { return run.m_strPath == *path; }))
            continue;
        CVekfile loaded(0);
        CString error;
        // A run that does not load is left out without a word.
        if (!LoadVekfile(&loaded, *path, error, 0))
            continue;
        SFileObject run;
        run.m_strPath = *path;
        run.m_date = loaded.GetStartDateTime();
        run.m_nRunType = loaded.GetRunType();
        m_pSpc->AddRun(run);
        m_undo.push_back(run);
        ++added;
    }
    ShowRuns();
    return added;
}

void CSPCWizFileSelectionDlg::OnBrowse()
{
    using namespace spc_wizard_pages;
    if (ListKind() == 0) {
        CGlobalOptions* options = m_pSpc->GetOptions();
        CString start;
        kalvix::ui::ToCStringExact(m_folder->text(), start);
        // A folder typed but not there would leave the dialog without a starting point, so it
        // opens in the default folder. The field keeps its text unless a folder is chosen.
        if (!DirectoryExists(start))
            start = DefaultSearchFolder(options, false);
        CFolderDialog chooser(start, 0, this);
        chooser.SetTitle(LoadWizardString(kChooseFolderTitle));
        if (chooser.DoModal() == IDOK) {
            m_folder->setText(ToQt(chooser.GetFolder()));
            if (options != nullptr && options->GetRememberLastDirectory())
                SetLastFolderForKind(options, chooser.GetFolder(), 0);
        }
        return;
    }
    CFileDialog chooser(TRUE, "vek", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                        "Run files (*.vek)|*.vek|All files (*.*)|*.*||", this);
    if (m_pSpc->GetOptions() != nullptr)
        chooser.SetInitialFolder(m_pSpc->GetOptions()->GetVekfileDir());
    if (chooser.DoModal() == IDOK)
        ChooseReferenceRun(chooser.GetPathName());
}

// The run is loaded and its kind checked before anything changes, so after a refusal the former
// reference and the run list are still in place. A new reference empties the list, because its
// runs were found against the old one.
bool CSPCWizFileSelectionDlg::ChooseReferenceRun(const CString& path)
{
    auto loaded = std::make_unique<CVekfile>(0);
    CString error;
    if (!LoadVekfile(loaded.get(), path, error, 0) || !IsValidReferenceRunType(loaded->GetRunType())) {
        Tell(spc_wizard_pages::kNoReferenceRun);
        return false;
    }
    // Choosing the same run again succeeds without touching the runs already listed for it.
    if (path == m_strReferencePath)
        return true;
    // The run's name with the extension of its kind, in the folder chosen.
    m_strReferenceText = BuildVekfileFileName(path, loaded->GetRunType(), path);
    // From here loaded is empty, since the wizard owns the run now; its kind had to be read for
    // the shown name before this line.
    m_pSpc->SetReferenceRun(std::move(loaded));
    m_strReferencePath = path;
    if (m_references != nullptr) {
        // AddFile makes the file the current row. Unblocked, that would call OnReferenceChanged,
        // which loads the run a second time and resets the list.
        const QSignalBlocker quiet(m_references);
        m_references->AddFile(path, true);
    }
    ShowReference();
    ResetList();
    return true;
}

void CSPCWizFileSelectionDlg::OnReferenceChanged()
{
    if (m_references == nullptr)
        return;
    m_strReferencePath = m_references->GetSelectedFileName();
    if (m_pSpc->GetReferenceRun() != nullptr && !m_strReferencePath.IsEmpty()) {
        auto loaded = std::make_unique<CVekfile>(0);
        CString error;
        if (LoadVekfile(loaded.get(), m_strReferencePath, error, 0))
            m_pSpc->SetReferenceRun(std::move(loaded));
    }
    ResetList();
}

void CSPCWizFileSelectionDlg::ShowReference()
{
    if (ListKind() != 1)
        return;
    m_folder->setText(spc_wizard_pages::ToQt(FitPathToWindow(m_strReferenceText, m_folder)));
    UpdateToolTipText(m_folder, m_strReferenceText);
}

bool CSPCWizFileSelectionDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The shortened path follows the field's width.
    if (watched == m_folder && event->type() == QEvent::Resize)
        ShowReference();
    return CSPCWizardPage::eventFilter(watched, event);
}

void CSPCWizFileSelectionDlg::OnAdvanced()
{
    // The dialog works on a copy, so Cancel drops its changes. On OK the criteria and the
    // auto-update setting are taken over together; the latter stays with the page until
    // IsPageComplete gives it to the trend.
    CSPCFileSearch copy = m_pSpc->GetSearch();
    CAdvancedSPCOptionsDlg dialog(this);
    dialog.m_pFileSearch = &copy;
    dialog.m_bResearchOnOpen = m_bAutoUpdate;
    if (dialog.DoModal() != IDOK)
        return;
    m_pSpc->GetSearch() = copy;
    m_bAutoUpdate = dialog.m_bResearchOnOpen;
}

// Sorts the wizard's own runs, not just the display, so the new order is also the one in which
// they are printed and later given to the trend. The grid counts its columns from 1 to 3, the
// plain list from 0 to 2; other columns are ignored.
void CSPCWizFileSelectionDlg::SortList(int column)
{
    std::vector<SFileObject>& runs = m_pSpc->GetRuns();
    std::function<bool(const SFileObject&, const SFileObject&)> less;
    bool ascending = true;
    // An invalid start is never earlier than another.
    auto earlier = [](const SFileObject& a, const SFileObject& b) {
        // A run with no valid start is not earlier than another, so such runs gather at the end
        // when sorting upwards and at the top when sorting downwards.
        return a.m_date.GetStatus() == COleDateTime::valid
            && (b.m_date.GetStatus() != COleDateTime::valid || static_cast<double>(a.m_date) < static_cast<double>(b.m_date));
    };
    if (m_grid != nullptr) {
        if (column < 1 || column > 3)
            return;
        // The grid starts a newly clicked column upwards and turns the direction when the same one
        // is clicked again. Clicks on columns 2, 2, 3 and 2, coming from another column, sort up,
        // down, up and up.
        int& direction = m_gridAscending[column - 1];
        direction = column != m_nLastGridColumn ? 1 : !direction;
        m_nLastGridColumn = column;
        ascending = direction != 0;
        if (column == 1)
            less = [](const SFileObject& a, const SFileObject& b) { return a.m_strPath.CompareNoCase(b.m_strPath) < 0; };
        else if (column == 2)
            less = earlier;
        else
            less = [](const SFileObject& a, const SFileObject& b) { return a.m_nAlarmState < b.m_nAlarmState; };
    } else {
        if (column < 0 || column > 2)
            return;
        // The plain list remembers a direction per column and turns it with each click, whatever
        // was clicked in between: clicks on 0, 2 and 0 sort column 0 in opposite directions.
        ascending = m_listAscending[column] != 0;
        m_listAscending[column] = !m_listAscending[column];
        if (column == 0)
            less = [](const SFileObject& a, const SFileObject& b) {
                const CString left = a.m_strDisplayText.IsEmpty() ? GetFileNameFromPath(a.m_strPath) : a.m_strDisplayText;
                const CString right = b.m_strDisplayText.IsEmpty() ? GetFileNameFromPath(b.m_strPath) : b.m_strDisplayText;
                return left.Compare(right) < 0;
            };
        else if (column == 1)
            less = [](const SFileObject& a, const SFileObject& b) {
                return GetDirectoryFromPath(a.m_strPath).Compare(GetDirectoryFromPath(b.m_strPath)) < 0;
            };
        else
            less = earlier;
    }
    // Sorting downwards swaps the arguments instead of negating the result. A negated comparison
    // would call equal runs less than each other, which the sort does not allow; swapped, equal
    // runs keep their order in both directions.
    if (ascending)
        std::stable_sort(runs.begin(), runs.end(), less);
    else
        std::stable_sort(runs.begin(), runs.end(), [&less](const SFileObject& a, const SFileObject& b) { return less(b, a); });
    ShowRuns();
    // Showing the runs builds the rows anew and loses the current cell, so the grid gets its first
    // row back.
    if (m_grid != nullptr && !runs.empty())
        SelectRow(0);
}

int CSPCWizFileSelectionDlg::SelectedRow() const
{
    // The grid's row 0 is its header, so grid row 3 is run 2. The result is -1 with no selection,
    // and otherwise an index into the wizard's runs as well, because ShowRuns lists them in that
    // order; RemoveSelected depends on this.
    if (m_grid != nullptr) {
        ROWCOL row = 0, col = 0;
        if (!m_grid->GetCurrentCell(row, col) || row < 1 || static_cast<int>(row) > m_grid->GetFileCount())
            return -1;
        return static_cast<int>(row) - 1;
    }
    return m_list->currentItem() != nullptr ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
}

SFileObject* CSPCWizFileSelectionDlg::GetListFileObject(int row) const
{
    if (m_grid != nullptr)
        return m_grid->GetFileObject(row);
    return m_list->GetItemFile(row);
}

void CSPCWizFileSelectionDlg::SelectRow(int row)
{
    if (m_grid != nullptr)
        m_grid->SetCurrentCell(static_cast<ROWCOL>(row + 1), 1);
    else if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        m_list->setCurrentItem(item);
}

// Undo is forgotten along with the runs: bringing back runs of another reference would mix two
// sets in one list.
void CSPCWizFileSelectionDlg::ResetList()
{
    m_pSpc->ClearRuns();
    m_undo.clear();
    m_nUndoState = kNothingToUndo;
    ShowRuns();
}

void CSPCWizFileSelectionDlg::RemoveSelected()
{
    const int row = SelectedRow();
    std::vector<SFileObject>& runs = m_pSpc->GetRuns();
    if (row < 0 || row >= static_cast<int>(runs.size()))
        return;
    // The run is copied for Undo before erase destroys it.
    m_undo = {runs[static_cast<size_t>(row)]};
    m_nUndoState = kRemoved;
    runs.erase(runs.begin() + row);
    ShowRuns();
    // The selection stays at the same place, which now holds the next run, or moves to the new
    // last one. Removing row 4 of five selects row 3; removing row 1 selects row 1.
    if (!runs.empty())
        SelectRow(std::min(row, static_cast<int>(runs.size()) - 1));
}

void CSPCWizFileSelectionDlg::RemoveAll()
{
    if (m_pSpc->GetRunCount() == 0)
        return;
    // Copied before the list is cleared. The empty-list test above protects an older undo set from
    // being replaced by nothing.
    m_undo = m_pSpc->GetRuns();
    m_nUndoState = kRemoved;
    m_pSpc->ClearRuns();
    ShowRuns();
}

// Takes back the last step: added runs are removed again, removed ones return. There is no redo,
// since the set is cleared afterwards.
void CSPCWizFileSelectionDlg::Undo()
{
    if (!CanUndo())
        return;
    std::vector<SFileObject>& runs = m_pSpc->GetRuns();
    if (m_nUndoState == kAdded) {
        // Runs are matched by path because they may have moved since they were added, through a
        // sort or a later change of the list.
        for (const SFileObject& taken : m_undo)
            runs.erase(std::remove_if(runs.begin(), runs.end(),
                                      [&taken](const SFileObject& run) { return run.m_strPath == taken.m_strPath; }),
                       runs.end());
    } else {
        // Removed runs return at the end of the list, not at their old place.
        runs.insert(runs.end(), m_undo.begin(), m_undo.end());
    }
    m_undo.clear();
    m_nUndoState = kNothingToUndo;
    ShowRuns();
    if (!runs.empty() && SelectedRow() < 0)
        SelectRow(0);
}

// Prints through the application's print command: the list and the report type are lent to the
// shared print options for the length of the command and taken back after it.
void CSPCWizFileSelectionDlg::PrintList()
{
    CGlobalOptions* options = m_pSpc->GetOptions();
    if (options == nullptr)
        return;
    // These are pointers into the wizard's vector of runs, so that vector must not grow, shrink or
    // be sorted until the command has returned.
    m_printedRuns.clear();
    for (SFileObject& run : m_pSpc->GetRuns())
        m_printedRuns.push_back(&run);
    CPrintOptions& print = options->GetPrintOptions();
    print.JobReportType = REPORT_SPC_FILE_LIST;
    print.SetSPCFileList(&m_printedRuns);
    CCommandRouter::Instance().Execute(ID_PRINT_FROM_TOOLBAR);
    // The list is the page's: the settings do not keep it past the print.
    print.SetSPCFileList(nullptr);
    // The job type goes back to the user's chosen report; otherwise the next print from the
    // toolbar would still ask for the run list.
    print.JobReportType = print.ReportType;
    m_printedRuns.clear();
}

void CSPCWizFileSelectionDlg::OpenSelectedRun()
{
    const SFileObject* run = GetListFileObject(SelectedRow());
    if (run == nullptr || !m_pSpc->m_openRun)
        return;
    // The run belongs to the list on the page. Its path is copied out first, so the callback may
    // do as it likes with the window or the list.
    const CString path = run->m_strPath;
    m_pSpc->m_openRun(path);
    PostClose(0);
}

// Rebuilds the rows from the wizard's runs and sets the buttons to match. Each method that changes
// the runs ends here or passes through here, and calls SelectRow afterwards where it wants a
// selection.
void CSPCWizFileSelectionDlg::ShowRuns()
{
    // The lists show copies of the wizard's runs, which stay the runs.
    std::vector<SFileObject*> shown;
    for (const SFileObject& run : m_pSpc->GetRuns())
        shown.push_back(new SFileObject(run));
    if (m_grid != nullptr) {
        m_grid->ClearFiles();
        m_grid->AddFiles(shown, false, false);
        // A grid without a formatter takes nothing: the copies stay ours.
        if (m_grid->GetFileCount() == 0)
            for (SFileObject* copy : shown)
                delete copy;
    } else {
        m_list->DeleteAllItems();
        m_list->AddFiles(shown, false, false);
    }
    const bool any = m_pSpc->GetRunCount() > 0;
    EnableDlgItem(IDC_SPC_REMOVE, any);
    EnableDlgItem(IDC_SPC_REMOVE_ALL, any);
    // Undo does not depend on the list having runs: after removing all of them the list is empty
    // and this is the button that brings them back.
    EnableDlgItem(IDC_SPC_UNDO, CanUndo());
    EnableDlgItem(IDC_SPC_PRINT_LIST, any);
    EnableDlgItem(IDC_SPC_OPEN_RUN, any);
}

// With isCurrent set the user is about to leave this page and is told what is missing; otherwise
// the missing reference and the low run count are reported by the return value alone. A complete
// page has also written its criteria into the trend.
int CSPCWizFileSelectionDlg::IsPageComplete(BOOL isCurrent)
{
    using namespace spc_wizard_pages;
    if (m_pSpc->GetMode() == 9)
        return 1;
    const int kind = ListKind();
    if (kind != 0 && m_strReferencePath.IsEmpty()) {
        if (isCurrent)
            Tell(kNoReferenceRun);
        return 0;
    }
    CSimpleTrendAnalysis* trend = m_pSpc->GetTrendAnalysis();
    // The trend keeps the criteria shown, not only those of the last search:
    // they find its runs again when it is opened.
    if (trend != nullptr && trend->GetSpcSearch() != nullptr && !ReadCriteria())
        return 0;
    // A trend needs two runs at least, as one gives no statistics. The focus goes to the plain
    // list; the survey grid is left as it is.
    if (m_pSpc->GetRunCount() < 2) {
        if (isCurrent) {
            Tell(kind == 0 ? kTooFewRuns : kTooFewReferenceRuns);
            if (m_list != nullptr)
                m_list->setFocus();
        }
        return 0;
    }
    if (trend != nullptr) {
        // The wizard's criteria are copied into the trend's own search object. This stands after
        // the run count check, so a page that is not complete leaves the trend's search alone.
        if (CSPCFileSearch* own = trend->GetSpcSearch())
            *own = m_pSpc->GetSearch();
        trend->SetAutoUpdate(m_bAutoUpdate);
        if (kind != 0) {
            // The reference run and its oven name the runs the trend finds.
            trend->ClearSearchStrings();
            // Two strings are kept: the reference run's path, which the constructor reads back
            // when the trend's runs are changed, and the manufacturer of its oven, empty when no
            // reference run or oven is loaded.
            trend->SetSearchStringCount(2);
            trend->SetSearchString(0, m_strReferencePath);
            const CVekfile* reference = m_pSpc->GetReferenceRun();
            const COven* oven = reference != nullptr ? reference->GetOven() : nullptr;
            trend->SetSearchString(1, oven != nullptr ? oven->GetManufacturer() : CString());
        }
    }
    // ApplyToTrendAnalysis reads this in mode 6 to tell a survey trend from an ordinary one,
    // because both of that mode's run pages belong to the same wizard.
    m_pSpc->m_nLastRunPageMode = m_nPageMode;
    // When the runs of an existing trend change, its result is already fixed, so the runs are held
    // against it here. For a new SPC the result page does this once a result has been chosen.
    if (isCurrent && (m_nPageMode == 1 || m_nPageMode == 7)
        && !m_pSpc->CheckRunTypes(GetTrendSelectionId(m_pSpc->GetTrendAnalysis())))
        return 0;
    return 1;
}

void CSPCWizFileSelectionDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // Browsing runs: the wizard is the run browser and goes nowhere else.
    if (activate && m_pSpc->GetMode() == 9) {
        m_pSpc->setWindowTitle(spc_wizard_pages::ToQt(LoadWizardString(spc_wizard_pages::kRunBrowserTitle)));
        m_pSpc->EnableNext(FALSE);
        m_pSpc->EnableFinish(FALSE);
    }
    if (activate || !forward)
        return;
    // The result and limits pages take their defaults from this run. In the modes below it returns
    // at once: the run page is their last one, and the runs go straight into the trend.
    m_pSpc->LoadSampleRun();
    if (m_nPageMode == 1 || m_nPageMode == 4 || m_nPageMode == 7)
        m_pSpc->ApplyToTrendAnalysis();
}

// ---------------------------------------------------------------- the kind of SPC

CSPCWizSelectZentrioOrMarquonDlg::CSPCWizSelectZentrioOrMarquonDlg(CSPCWizard* wizard)
    : CSPCWizardPage(IDD_SPC_FAMILY_PAGE, spc_wizard_pages::kFamilyPageTitle, wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto* ordinary = new QRadioButton(spc_wizard_pages::ToQt(LoadWizardString(spc_wizard_pages::kOrdinaryFamily)), this);
    auto* survey = new QRadioButton(spc_wizard_pages::ToQt(LoadWizardString(spc_wizard_pages::kSurveyFamily)), this);
    AddControl(ordinary, IDC_SPC_ORDINARY_FAMILY);
    AddControl(survey, IDC_SPC_SURVEY_FAMILY);
    layout->addWidget(ordinary);
    layout->addWidget(survey);
    layout->addStretch();
    ordinary->setChecked(true);
}

// The answer picks between the two pages given to SetNextPages2 in DefineSequence: 0 goes on to
// page 2, the ordinary runs, and 1 to page 4, the survey's.
int CSPCWizSelectZentrioOrMarquonDlg::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_SPC_ORDINARY_FAMILY) ? 0 : 1;
}

// ---------------------------------------------------------------- the result

std::vector<int> CSPCWizSelectAnalysis::SelectionsOfMode(int pageMode, bool waveSolder, int family)
{
    // The survey pages offer these two results whatever the product family.
    if (pageMode == 6 || pageMode == 8)
        return {24104, 24105};
    // The order here is the order in the selection box. The ids are also the string ids
    // SelectionName loads the names by, and the keys on which the page picks parameters and
    // controls, so a new result needs its number known in each of those places.
    std::vector<int> ids;
    if (family == kFamilySolar)
        ids = {24166, 24167, 24168, 24169};
    ids.insert(ids.end(), {33439, 33440});
    // A furnace's own measures follow the temperatures: its survey's
    // maximum spread, overall Ppk and class at each set point.
    if (family == kFamilyFurnace)
        ids.insert(ids.end(), {41418, 41419, 41420});
    ids.insert(ids.end(), {33442, 33443, 33444, 33445, 24193, 24194, 33446, 33447,
                            33448, 33449, 33481, 33465, 33441, 33591, 33592, 24215});
    if (waveSolder)
        ids.insert(ids.end(), {33450, 24132, 33462, 33463, 33464, 33455, 33456, 33457, 33458, 33452});
    ids.insert(ids.end(), {33459, 33460, 33461, 33451});
    if (family == kFamilyFurnace || family == kFamilyFood) {
        // Soldering's results (the liquidus, the wave and the board) and the
        // kiln's are no measure of a furnace or a cooker; F0 and the cure's
        // product value are no furnace's.
        auto foreign = [family](int id) {
            return IsWaveSolderRunSelection(id) || id == 33465 || id == 33592 || id == 33459 || id == 33460
                   || id == 33461 || ((id == 33451 || id == 33449) && family == kFamilyFurnace);
        };
        std::erase_if(ids, foreign);
    }
    return ids;
}

namespace spc_analysis_page {
// The shortest and longest time a result can be asked over (7 days).
constexpr std::int64_t kShortestSelectionTimeMs = 50;
constexpr std::int64_t kLongestSelectionTimeMs = 604800000;
// The quartz inversion and the widest band each side of it, in degrees C.
constexpr double kInversionCelsius = CQIAnalysisParameters::kInversionTemperature;
constexpr double kWidestQuartzBandCelsius = 100.0;
constexpr UINT kTimeRowLabel = 39210;
constexpr UINT kFixturePicture = 1579;
constexpr UINT kFixturePictureText = 42520;
constexpr UINT kGridFaceName = 510;
constexpr UINT kQuartzAboveLabel = 39212;
constexpr UINT kQuartzUpToLabel = 39213;
constexpr UINT kQuartzBelowLabel = 39214;
constexpr UINT kQuartzDownToLabel = 39215;
constexpr UINT kF0ReferenceLabel = 41951;
constexpr UINT kF0ZValueLabel = 41952;
constexpr UINT kAreaThresholdLabel = 41953;
constexpr UINT kAreaWindowLabel = 41954;
constexpr UINT kAreaWindowEndLabel = 41955;
constexpr UINT kAreaWindowEndBeforeStart = 41950;
// The F0 reference temperature (absolute) and z value (a difference), and
// the area's threshold, in degrees C.
constexpr double kLowestF0Celsius = -200.0;
constexpr double kHighestF0Celsius = 1370.0;
constexpr double kSmallestZValueCelsius = 0.1;
constexpr UINT kBandFromLabel = 41956;
constexpr UINT kBandToLabel = 41957;
constexpr UINT kZoneWholeOvenLabel = 42300;
constexpr UINT kZoneRangeLabel = 42301;
constexpr UINT kZoneTextLabel = 42302;
constexpr UINT kContactLevelLabel = 42303;
constexpr UINT kParallelismLabel = 42304;
constexpr UINT kWaveSolderNoteText = 42305;
constexpr const char* kSpcAllZonesGroupName = "full";

bool IsTemperatureBandSelection(int id)
{
    return id == 24168 || id == 24169;
}

// The product temperature range, in degrees C (the F0 range without one).
void ProductTemperatureRange(const CUnitsFormatter& units, double& lowest, double& highest)
{
    // The range follows the product's limits where the formatter has them, so the same entry can
    // be accepted for one product and refused for another.
    const CProductLimits* limits = units.GetProductLimits();
    lowest = limits != nullptr ? limits->GetMinimumTemperature() : kLowestF0Celsius;
    highest = limits != nullptr ? limits->GetMaximumTemperature() : kHighestF0Celsius;
}

const CUnitsFormatter& UnitsOrDefault(const CUnitsFormatter* units)
{
    static const CUnitsFormatter kDefaultUnits;
    return units != nullptr ? *units : kDefaultUnits;
}

bool IsLevelSelection(int id)
{
    // The predicates around here sort results by the parameters they use.
    // CreateSelectionParameters and the rows of the page both go by them, so a result added to one
    // of them gets the matching object and controls together.
    return id == 33442 || id == 33443 || id == 33465;
}

bool IsSlopeTimeSelection(int id)
{
    return id == 33446 || id == 33447 || id == 24215;
}

bool IsSlopeSelection(int id)
{
    return IsSlopeTimeSelection(id) || id == 33591 || id == 33592;
}

// A new parameters object for the selection; none for a selection that
// keeps the analysis' own defaults.
CAnalysisParameters* CreateSelectionParameters(int id, int temperatureUnit)
{
    // The caller owns the object. The class made for an id is relied on later: OnAnalysisChanged
    // and StoreParameters use static_cast by id, so changing a class here means changing the casts
    // there.
    if (IsLevelSelection(id))
        return new CTimeAtMeasurementAnalysisParameters();
    if (id == 33459 || id == 33460)
        return new CQIAnalysisParameters(temperatureUnit == 0 ? kUnitCelsius : kUnitFahrenheit);
    if (IsSlopeSelection(id))
        return new CSlopeAnalysisParameters();
    if (id == 33451) {
        // The lethality of the display's unit, before a trend's or a
        // recipe's own.
        auto* f0 = new CF0AnalysisParameters();
        f0->SetDefaultLethalityParameters(temperatureUnit == 0 ? 1 : 0, CF0AnalysisParameters::kTypeCode);
        return f0;
    }
    if (id == 33481)
        return new CAreaUnderCurveAnalysisParameters();
    if (id == 24166 || id == 24167 || IsTemperatureBandSelection(id))
        return new CSolarAnalysisParameters();
    if (id == 33439 || id == 33440 || id == 33441)
        return new CMaximumMinimumAnalysisParameters();
    if (id == 33444 || id == 33445 || id == 24193 || id == 24194)
        return new CRiseFallAnalysisParameters();
    if (id == 33448)
        return new CPeakDifferenceAnalysisParameters();
    if (id == 33449)
        return new CVantrelValueAnalysisParameters();
    if (id == 33461)
        return new CHWIAnalysisParameters();
    if (id == 24104 || id == 24105)
        return new CReflowMarquonAnalysisParameters();
    if (IsWaveSolderRunSelection(id))
        return new CWaveSolderAnalysisParameters();
    // No object is a normal outcome. The wizard then keeps no selection parameters, and storing
    // the zones has nothing to do.
    return nullptr;
}

// The results that keep their analysis' own defaults: neither the trend's
// nor the recipe's parameters are taken.
bool KeepsClassDefaults(int id)
{
    switch (id) {
    case 24104: case 24105: case 24166: case 24167: case 33452: case 33455: case 33457: case 33461: case 33462:
    case 33463: case 33591:
        return true;
    default: return false;
    }
}

// The single-level results take their level from the trend or the default,
// never from the recipe.
bool TakesOnlyExistingParameters(int id)
{
    return id == 33465 || id == 33592;
}

// The analysis types whose recipe parameters a new SPC proposes.
bool RecipeProposesParameters(int type)
{
    switch (type) {
    case 3: case 4: case 5: case 7: case 9: case 10: case 12: case 17: case 23: case 28: return true;
    default: return false;
    }
}

// The slope parameters whose period the time row shows: the result's own, or
// a wave-solder result's nested ones.
CSlopeAnalysisParameters* SelectionSlope(int id, CAnalysisParameters* parameters)
{
    if (IsSlopeTimeSelection(id))
        return dynamic_cast<CSlopeAnalysisParameters*>(parameters);
    if (id == 24132 || id == 33450)
        if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(parameters))
            return &wave->m_slope;
    return nullptr;
}

// The time the result is worked out over, for the results with a time row.
std::int64_t GetSelectionTime(int id, CAnalysisParameters* parameters)
{
    // The slope is tried first, as a wave-solder result carries its period in a nested object. The
    // casts accept a null pointer, so a result without parameters gives 0.
    if (CSlopeAnalysisParameters* slope = SelectionSlope(id, parameters))
        return slope->GetSlopePeriod().GetMilliseconds();
    if (auto* riseFall = dynamic_cast<CRiseFallAnalysisParameters*>(parameters))
        return riseFall->GetTimeSetting().GetMilliseconds();
    return 0;
}

// Has to choose its object in the same order as GetSelectionTime; otherwise the time row would
// show one setting and store another. A result with neither kind of parameters is left unchanged.
void SetSelectionTime(int id, CAnalysisParameters* parameters, std::int64_t milliseconds)
{
    if (CSlopeAnalysisParameters* slope = SelectionSlope(id, parameters))
        slope->SetSlopePeriod(CMilliseconds(milliseconds));
    else if (auto* riseFall = dynamic_cast<CRiseFallAnalysisParameters*>(parameters))
        riseFall->SetTimeSetting(CMilliseconds(milliseconds));
}

// Tells a refusal of the units formatter.
void TellField(const CFieldMessage& message)
{
    AfxMessageBox(CString(message.text.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

// A label, an edit and a unit text in one row.
QWidget* MakeEditRow(QWidget* parent, const QString& label, QLineEdit* edit, const QString& unit)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new QLabel(label, row));
    // The layout makes the row the parent of the edit, wherever it was created. Hiding the row
    // therefore hides label, edit and unit together, which is how the page switches its groups.
    layout->addWidget(edit);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch();
    return row;
}
} // namespace spc_analysis_page

CSPCWizSelectAnalysis::CSPCWizSelectAnalysis(CSPCWizard* wizard, int pageMode)
    : CSPCWizardPage(IDD_SPC_ANALYSIS_PAGE, spc_wizard_pages::kAnalysisPageTitle, wizard), m_nPageMode(pageMode)
{
    using namespace spc_wizard_pages;
    using namespace spc_analysis_page;
    if (IAppServices* services = GetAppServices())
        m_pUnits = services->GetUnitsFormatter();
    const CUnitsFormatter& units = UnitsOrDefault(m_pUnits);
    const QString temperatureUnit = kalvix::ui::ToQString(std::string_view(units.GetTemperatureUnitText()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The result every run gives to the trend:"), this));
    m_selection = new QComboBox(this);
    AddControl(m_selection, IDC_SPC_SELECTION);
    // Wave-solder results when a new SPC is made, or when the trend being
    // changed follows one.
    const int current = GetTrendSelectionId(wizard->GetTrendAnalysis());
    const bool waveSolder = pageMode == 0 || IsWaveSolderRunSelection(current);
    const int family = wizard->GetOptions() != nullptr ? wizard->GetOptions()->GetProductFamily() : 0;
    for (int id : SelectionsOfMode(pageMode, waveSolder, family))
        if (IsSelectionShown(id, pageMode))
            m_selection->addItem(ToQt(SelectionName(id, wizard->GetOptions())), id);
    // With every result hidden the list says so and there is no going on.
    if (m_selection->count() == 0)
        m_selection->addItem(ToQt(LoadWizardString(kNoResultShown)), 0);
    layout->addWidget(m_selection);

    // The levels, ranges or cure schedules, centred under the result; the
    // time row follows them.
    m_gridHolder = new QWidget(this);
    m_gridHolder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* holder = new QHBoxLayout(m_gridHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addStretch();
    holder->addStretch();
    layout->addWidget(m_gridHolder);
    auto* time = new QLineEdit(this);
    AddControl(time, IDC_SPC_SELECTION_TIME);
    m_timeRow = MakeEditRow(this, ToQt(LoadWizardString(kTimeRowLabel)), time,
                            kalvix::ui::ToQString(TimeUnitLabel(units)));
    layout->addWidget(m_timeRow);

    m_quartzRow = new QWidget(this);
    auto* quartz = new QGridLayout(m_quartzRow);
    quartz->setContentsMargins(0, 0, 0, 0);
    auto* upper = new QLineEdit(m_quartzRow);
    auto* lower = new QLineEdit(m_quartzRow);
    auto* upperTemperature = new QLabel(m_quartzRow);
    auto* lowerTemperature = new QLabel(m_quartzRow);
    AddControl(upper, IDC_SPC_QI_UPPER_DISTANCE);
    AddControl(lower, IDC_SPC_QI_LOWER_DISTANCE);
    AddControl(upperTemperature, IDC_SPC_QI_UPPER_TEMPERATURE);
    AddControl(lowerTemperature, IDC_SPC_QI_LOWER_TEMPERATURE);
    quartz->addWidget(new QLabel(ToQt(LoadWizardString(kQuartzAboveLabel))
                                     .arg(FormatTemperatureText(kInversionCelsius), temperatureUnit),
                                 m_quartzRow),
                      0, 0);
    quartz->addWidget(upper, 0, 1);
    quartz->addWidget(new QLabel(ToQt(LoadWizardString(kQuartzUpToLabel)), m_quartzRow), 0, 2);
    quartz->addWidget(upperTemperature, 0, 3);
    quartz->addWidget(new QLabel(temperatureUnit, m_quartzRow), 0, 4);
    quartz->addWidget(new QLabel(ToQt(LoadWizardString(kQuartzBelowLabel)), m_quartzRow), 1, 0);
    quartz->addWidget(lower, 1, 1);
    quartz->addWidget(new QLabel(ToQt(LoadWizardString(kQuartzDownToLabel)), m_quartzRow), 1, 2);
    quartz->addWidget(lowerTemperature, 1, 3);
    quartz->addWidget(new QLabel(temperatureUnit, m_quartzRow), 1, 4);
    layout->addWidget(m_quartzRow);

    m_f0Row = new QWidget(this);
    auto* f0 = new QVBoxLayout(m_f0Row);
    f0->setContentsMargins(0, 0, 0, 0);
    auto* reference = new QLineEdit(m_f0Row);
    auto* zValue = new QLineEdit(m_f0Row);
    AddControl(reference, IDC_SPC_F0_REFERENCE);
    AddControl(zValue, IDC_SPC_F0_Z_VALUE);
    f0->addWidget(MakeEditRow(m_f0Row, ToQt(LoadWizardString(kF0ReferenceLabel)), reference, temperatureUnit));
    f0->addWidget(MakeEditRow(m_f0Row, ToQt(LoadWizardString(kF0ZValueLabel)), zValue, temperatureUnit));
    layout->addWidget(m_f0Row);

    m_areaRow = new QWidget(this);
    auto* area = new QGridLayout(m_areaRow);
    area->setContentsMargins(0, 0, 0, 0);
    auto* useThreshold = new QCheckBox(ToQt(LoadWizardString(kAreaThresholdLabel)), m_areaRow);
    auto* threshold = new QLineEdit(m_areaRow);
    auto* useWindow = new QCheckBox(ToQt(LoadWizardString(kAreaWindowLabel)), m_areaRow);
    auto* start = new QLineEdit(m_areaRow);
    auto* end = new QLineEdit(m_areaRow);
    AddControl(useThreshold, IDC_SPC_AREA_USE_THRESHOLD);
    AddControl(threshold, IDC_SPC_AREA_THRESHOLD);
    AddControl(useWindow, IDC_SPC_AREA_USE_WINDOW);
    AddControl(start, IDC_SPC_AREA_START);
    AddControl(end, IDC_SPC_AREA_END);
    area->addWidget(useThreshold, 0, 0);
    area->addWidget(threshold, 0, 1);
    area->addWidget(new QLabel(temperatureUnit, m_areaRow), 0, 2);
    area->addWidget(useWindow, 1, 0);
    area->addWidget(start, 1, 1);
    area->addWidget(new QLabel(ToQt(LoadWizardString(kAreaWindowEndLabel)), m_areaRow), 1, 2);
    area->addWidget(end, 1, 3);
    area->addWidget(new QLabel(kalvix::ui::ToQString(TimeUnitLabel(units)), m_areaRow), 1, 4);
    layout->addWidget(m_areaRow);

    m_bandRow = new QWidget(this);
    auto* band = new QHBoxLayout(m_bandRow);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(5);
    auto* first = new QLineEdit(m_bandRow);
    auto* second = new QLineEdit(m_bandRow);
    AddControl(first, IDC_SPC_BAND_FIRST);
    AddControl(second, IDC_SPC_BAND_SECOND);
    band->addWidget(new QLabel(ToQt(LoadWizardString(kBandFromLabel)), m_bandRow));
    band->addWidget(first);
    band->addWidget(new QLabel(ToQt(LoadWizardString(kBandToLabel)), m_bandRow));
    band->addWidget(second);
    band->addWidget(new QLabel(temperatureUnit, m_bandRow));
    band->addStretch();
    layout->addWidget(m_bandRow);

    m_contactRow = new QWidget(this);
    auto* contact = new QHBoxLayout(m_contactRow);
    contact->setContentsMargins(0, 0, 0, 0);
    contact->setSpacing(10);
    auto* contactLevel = new QCheckBox(ToQt(LoadWizardString(kContactLevelLabel)), m_contactRow);
    auto* contactTemperature = new QLineEdit(m_contactRow);
    AddControl(contactLevel, IDC_SPC_CONTACT_LEVEL_USED);
    AddControl(contactTemperature, IDC_SPC_CONTACT_TEMPERATURE);
    contact->addWidget(contactLevel);
    contact->addWidget(contactTemperature);
    contact->addWidget(new QLabel(temperatureUnit, m_contactRow));
    contact->addStretch();
    layout->addWidget(m_contactRow);
    m_parallelismRow = new QCheckBox(ToQt(LoadWizardString(kParallelismLabel)), this);
    AddControl(m_parallelismRow, IDC_SPC_PARALLELISM);
    layout->addWidget(m_parallelismRow);

    m_zoneRow = new QWidget(this);
    auto* zone = new QHBoxLayout(m_zoneRow);
    zone->setContentsMargins(0, 0, 0, 0);
    zone->setSpacing(10);
    auto* wholeOven = new QRadioButton(ToQt(LoadWizardString(kZoneWholeOvenLabel)), m_zoneRow);
    auto* zoneRange = new QRadioButton(ToQt(LoadWizardString(kZoneRangeLabel)), m_zoneRow);
    auto* zoneText = new QLineEdit(m_zoneRow);
    AddControl(wholeOven, IDC_SPC_ZONE_WHOLE_OVEN);
    AddControl(zoneRange, IDC_SPC_ZONE_RANGE);
    AddControl(zoneText, IDC_SPC_ZONE_TEXT);
    zone->addWidget(wholeOven);
    zone->addWidget(zoneRange);
    zone->addWidget(new QLabel(ToQt(LoadWizardString(kZoneTextLabel)), m_zoneRow));
    zone->addWidget(zoneText);
    zone->addStretch();
    layout->addWidget(m_zoneRow);
    auto* note = new QLabel(ToQt(LoadWizardString(kWaveSolderNoteText)), this);
    note->setWordWrap(true);
    m_waveSolderNote = note;
    AddControl(note, IDC_SPC_WAVE_SOLDER_NOTE);
    layout->addWidget(note);
    // The wave-solder results are missing only while an SPC of another
    // result is being changed.
    note->setVisible(pageMode == 2 && !waveSolder);
    layout->addStretch();
    // Where the wave-solder results' probes sit, at the bottom of the page.
    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    m_picture = picture;
    AddControl(picture, IDC_SPC_SELECTION_PICTURE);
    layout->addWidget(picture);
    m_pPicture = SetDlgItemBitmap(this, IDC_SPC_SELECTION_PICTURE, kFixturePicture, TRUE);
    auto* pictureText = new QLabel(ToQt(LoadWizardString(kFixturePictureText)), this);
    pictureText->setWordWrap(true);
    m_pictureText = pictureText;
    AddControl(pictureText, IDC_SPC_SELECTION_PICTURE_TEXT);
    layout->addWidget(pictureText);
    picture->hide();
    pictureText->hide();
    connect(contactLevel, &QCheckBox::toggled, this,
            [this](bool on) { EnableDlgItem(IDC_SPC_CONTACT_TEMPERATURE, on); });
    connect(wholeOven, &QRadioButton::toggled, this, [this] { OnZoneModeChanged(); });
    connect(zoneRange, &QRadioButton::toggled, this, [this] { OnZoneModeChanged(); });
    connect(useThreshold, &QCheckBox::toggled, this, [this] { UpdateAreaControls(); });
    connect(useWindow, &QCheckBox::toggled, this, [this] { UpdateAreaControls(); });

    const bool editing = pageMode == 2 || pageMode == 8;
    // A trend being changed opens with its own result, a new one with the wizard's. If that result
    // is not in the list, because the customisation hides it for instance, findData gives -1 and
    // the first entry is taken.
    const int index = m_selection->findData(editing && current > 0 ? current : wizard->m_nSelectionId);
    m_selection->setCurrentIndex(std::max(0, index));
    // Called directly, before the box is connected: setting an index that is already current sends
    // no signal, and setting a new one would run this twice. After this line each change of the
    // box comes through the connection.
    OnAnalysisChanged();
    connect(m_selection, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { OnAnalysisChanged(); });
    connect(upper, &QLineEdit::textChanged, this, [this] { OnUpperDistanceChanged(); });
    connect(lower, &QLineEdit::textChanged, this, [this] { OnLowerDistanceChanged(); });
}

CSPCWizSelectAnalysis::~CSPCWizSelectAnalysis()
{
    // The grid edits the parameters and levels: it goes first.
    delete m_pGrid;
    // The parameters are held by a plain pointer owned by the page, so they are freed here and in
    // OnAnalysisChanged.
    delete m_pParameters;
}

// Levels are in degrees C whatever the display shows. With a Fahrenheit display the general
// default is 110, which reads as a round 230 degrees F, where 100 would read 212. The two
// single-level results have a default of their own, which goes before that of a ZAV installation.
double CSPCWizSelectAnalysis::DefaultLevel(int selectionId, bool zavInstallation, int temperatureUnit)
{
    if (selectionId == 33465 || selectionId == 33592)
        return 183.0;
    if (zavInstallation)
        return 585.0;
    return temperatureUnit == 0 ? 100.0 : 110.0;
}

int CSPCWizSelectAnalysis::SelectedId() const
{
    return m_selection->currentIndex() < 0 ? 0 : m_selection->currentData().toInt();
}

// The results listed here are the ones whose period GetSelectionTime can find. 33444 and 33445 use
// the same rise and fall class as 24193 and 24194 but have no row for the time.
bool CSPCWizSelectAnalysis::HasTimeRow() const
{
    return spc_analysis_page::IsSlopeTimeSelection(m_nSelectionId) || m_nSelectionId == 24132
           || m_nSelectionId == 33450 || m_nSelectionId == 24193 || m_nSelectionId == 24194;
}

bool CSPCWizSelectAnalysis::HasLevel() const
{
    return spc_analysis_page::IsLevelSelection(m_nSelectionId);
}

bool CSPCWizSelectAnalysis::IsQuartzInversion() const
{
    return m_nSelectionId == 33459 || m_nSelectionId == 33460;
}

// Writes a point on the temperature scale, offset included: with a Fahrenheit display 10 degrees C
// reads 50. FormatDistance is the one for differences.
QString CSPCWizSelectAnalysis::FormatTemperatureText(double celsius) const
{
    const CUnitsFormatter& units = spc_analysis_page::UnitsOrDefault(m_pUnits);
    return kalvix::ui::ToQString(units.WriteTemperatureField(celsius, true, true, std::max(0, units.GetTemperatureDecimals())));
}

// Writes a difference between temperatures, scaled without the offset: with a Fahrenheit display
// 10 degrees C reads 18. A negative number of decimals from the formatter is taken as none, in
// both functions.
QString CSPCWizSelectAnalysis::FormatDistance(double celsius) const
{
    const CUnitsFormatter& units = spc_analysis_page::UnitsOrDefault(m_pUnits);
    return kalvix::ui::ToQString(units.WriteTemperatureField(celsius, false, true, std::max(0, units.GetTemperatureDecimals())));
}

// Builds the parameters for the chosen result and fills its controls. The object starts with class
// defaults, which the trend's own parameters or else the recipe's may replace. Entries made for
// the former result are discarded, so this runs when the result or the sample run changes, not
// when the user comes back to the page.
void CSPCWizSelectAnalysis::OnAnalysisChanged()
{
    using namespace spc_analysis_page;
    const int id = SelectedId();
    if (id == 0)
        return;
    const CUnitsFormatter& units = UnitsOrDefault(m_pUnits);
    // The old grid is deleted in here and points into the old parameters, so this has to come
    // before they are freed.
    HideParameterControls();
    delete m_pParameters;
    // Set before the helpers below run: HasLevel, HasTimeRow, LoadRecipeDefaults and the grid
    // builders look at this member, not at the box.
    m_nSelectionId = id;
    m_pParameters = CreateSelectionParameters(id, units.GetTemperatureUnit());
    // Changing a trend's result starts from the parameters it had; else the
    // sample run's recipe proposes them.
    const bool loaded = !KeepsClassDefaults(id) && LoadExistingParameters();
    const CRecipe* recipe = m_pSpc->GetSampleRun() != nullptr ? m_pSpc->GetSampleRun()->GetRecipe() : nullptr;
    // The single-level results never take the recipe's; a ZAV installation's
    // levels start at its own default.
    const bool recipeLevels = !HasLevel() || !m_pSpc->m_bZavInstallation;
    if (!loaded && !KeepsClassDefaults(id) && !TakesOnlyExistingParameters(id) && recipeLevels)
        LoadRecipeDefaults(recipe);
    // Parameters copied from a trend or a recipe can bring a zone range along. A result without a
    // zone choice would keep it with no control to show it, so it is set to the whole run.
    if (m_pParameters != nullptr && !IsZoneSelection(id)) {
        CZoneCalculation wholeOven;
        wholeOven.SetCalculationType(CZoneCalculation::typeWholeRun);
        m_pParameters->SetZoneCalculation(wholeOven);
    }
    if (HasLevelGrid(id))
        ShowLevelGrid();
    else if (HasRangeGrid(id))
        ShowRangeGrid();
    else if (id == 33449)
        ShowCureScheduleGrid();
    if (HasTimeRow())
        SetDlgItemText(IDC_SPC_SELECTION_TIME, CString(units.FormatTime(GetSelectionTime(id, m_pParameters)).c_str()));
    if (id == 33456 || id == 33458) {
        const auto* wave = static_cast<const CWaveSolderAnalysisParameters*>(m_pParameters);
        CheckDlgButton(IDC_SPC_CONTACT_LEVEL_USED, wave->m_nLevelSwitch != 0);
        // With no level stored yet the field shows 0 degrees C in the display's unit; it stays
        // disabled until the box beside it is ticked.
        const double level = wave->m_level.GetLevelCount() > 0 ? wave->m_level.GetLevel(0) : 0.0;
        SetDlgItemText(IDC_SPC_CONTACT_TEMPERATURE, kalvix::ui::ToCString(FormatTemperatureText(level)));
        EnableDlgItem(IDC_SPC_CONTACT_TEMPERATURE, wave->m_nLevelSwitch != 0);
        CheckDlgButton(IDC_SPC_PARALLELISM, wave->m_nContactOption != 0);
    }
    // Fills m_zoneGroups, by which ShowParameterControls decides on the zone row, so the two calls
    // keep this order.
    ShowZoneGroup();
    if (IsQuartzInversion()) {
        const auto* qi = static_cast<const CQIAnalysisParameters*>(m_pParameters);
        m_upperDistance = qi->GetHighTemperature().GetCelsius();
        m_lowerDistance = qi->GetLowTemperature().GetCelsius();
        // Writing the upper distance sends textChanged, and its handler copies the value to the
        // lower side. Without the flag a stored band of 20 above and 10 below would turn into 20
        // and 20 just by being shown.
        m_bUpdatingDistance = true;
        SetDlgItemText(IDC_SPC_QI_UPPER_DISTANCE, kalvix::ui::ToCString(FormatDistance(m_upperDistance)));
        SetDlgItemText(IDC_SPC_QI_LOWER_DISTANCE, kalvix::ui::ToCString(FormatDistance(m_lowerDistance)));
        m_bUpdatingDistance = false;
        UpdateQuartzInversionText();
    }
    if (id == 33451) {
        const auto* f0 = static_cast<const CF0AnalysisParameters*>(m_pParameters);
        // No selected set means the first one. StoreParameters picks the set by the same rule, so
        // what is shown here is what gets written back.
        const int set = std::max(0, f0->GetSelectedSet());
        SetDlgItemText(IDC_SPC_F0_REFERENCE,
                       CString(units.WriteTemperatureField(f0->GetReferenceTemperature(set).GetCelsius(), true, true, 2).c_str()));
        SetDlgItemText(IDC_SPC_F0_Z_VALUE,
                       CString(units.WriteTemperatureField(f0->GetZValue(set).GetCelsius(), false, true, 2).c_str()));
    }
    if (id == 33481) {
        const auto* area = static_cast<const CAreaUnderCurveAnalysisParameters*>(m_pParameters);
        CheckDlgButton(IDC_SPC_AREA_USE_THRESHOLD, area->UseBaseTemperature != 0);
        SetDlgItemText(IDC_SPC_AREA_THRESHOLD, kalvix::ui::ToCString(FormatTemperatureText(area->BaseTemperature)));
        CheckDlgButton(IDC_SPC_AREA_USE_WINDOW, area->UseTimeLimits != 0);
        SetDlgItemText(IDC_SPC_AREA_START, CString(units.FormatTime(area->StartTime.GetMilliseconds()).c_str()));
        SetDlgItemText(IDC_SPC_AREA_END, CString(units.FormatTime(area->EndTime.GetMilliseconds()).c_str()));
        UpdateAreaControls();
    }
    if (IsTemperatureBandSelection(id)) {
        // Rising from the lower temperature, falling from the higher.
        const auto* solar = static_cast<const CSolarAnalysisParameters*>(m_pParameters);
        // The two are put in order here and not read by name: StoreParameters keeps the first
        // temperature typed as the low one, also for a falling band. A stored pair of 300 and 200
        // shows as 300 to 200 when falling and as 200 to 300 when rising.
        const double low = solar->GetLowTemperature().GetCelsius(), high = solar->GetHighTemperature().GetCelsius();
        const bool rising = id == 24168;
        const double first = rising ? std::min(low, high) : std::max(low, high);
        const double second = rising ? std::max(low, high) : std::min(low, high);
        SetDlgItemText(IDC_SPC_BAND_FIRST, kalvix::ui::ToCString(FormatTemperatureText(first)));
        SetDlgItemText(IDC_SPC_BAND_SECOND, kalvix::ui::ToCString(FormatTemperatureText(second)));
    }
    ShowParameterControls();
    m_selection->setFocus();
}

// Makes visible the rows the current result uses, after HideParameterControls has hidden them. It
// must follow the building of the grid and the zone groups, because two of the rows depend on
// whether those exist.
void CSPCWizSelectAnalysis::ShowParameterControls()
{
    m_timeRow->setVisible(HasTimeRow());
    m_gridHolder->setVisible(m_pGrid != nullptr);
    m_picture->setVisible(ShowsFixturePicture(m_nSelectionId));
    m_pictureText->setVisible(ShowsFixturePicture(m_nSelectionId));
    m_quartzRow->setVisible(IsQuartzInversion());
    m_f0Row->setVisible(m_nSelectionId == 33451);
    m_areaRow->setVisible(m_nSelectionId == 33481);
    m_bandRow->setVisible(spc_analysis_page::IsTemperatureBandSelection(m_nSelectionId));
    m_contactRow->setVisible(m_nSelectionId == 33456);
    m_parallelismRow->setVisible(m_nSelectionId == 33458);
    m_zoneRow->setVisible(IsZoneSelection(m_nSelectionId) && !m_zoneGroups.empty());
}

void CSPCWizSelectAnalysis::HideParameterControls()
{
    for (QWidget* row : {m_timeRow, m_gridHolder, m_quartzRow, m_f0Row, m_areaRow, m_bandRow, m_contactRow,
                         m_parallelismRow, m_zoneRow, m_picture, m_pictureText})
        row->hide();
    // The grid goes with its selection; the levels it edited too.
    delete m_pGrid;
    // A null grid tells StoreGrid that there is nothing to store and ShowParameterControls to
    // leave the holder hidden; many results have no grid.
    m_pGrid = nullptr;
    m_pLevels.reset();
}

// Maps a result to the entry of the user's customisation. Five results share one feature entry and
// the wave-solder results another, so hiding such an entry removes the whole group; the others go
// by their analysis type. The survey's results cannot be hidden.
bool CSPCWizSelectAnalysis::IsSelectionShown(int selectionId, int pageMode)
{
    if (pageMode == 6 || pageMode == 8)
        return true;
    switch (selectionId) {
    // The results of the one feature entry.
    case 33465: case 33441: case 33591: case 33592: case 24215: return CSPCWizard::IsAnalysisShown(1, 1, 99);
    default: break;
    }
    if (IsWaveSolderRunSelection(selectionId))
        return CSPCWizard::IsAnalysisShown(0, 4, 23);
    return CSPCWizard::IsAnalysisShown(0, 0, GetSelectionAnalysisType(selectionId) & 0xFFFF);
}

// These results edit temperatures in a level grid, though they keep them in different classes: the
// first three in a list of levels, 33592 and 24215 in one field of the slope parameters.
// ShowLevelGrid and StoreGrid bridge the two.
bool CSPCWizSelectAnalysis::HasLevelGrid(int selectionId)
{
    return spc_analysis_page::IsLevelSelection(selectionId) || selectionId == 33592 || selectionId == 24215;
}

bool CSPCWizSelectAnalysis::HasRangeGrid(int selectionId)
{
    switch (selectionId) {
    case 24193: case 24194: case 33444: case 33445: case 33464: return true;
    default: return false;
    }
}

bool CSPCWizSelectAnalysis::ShowsFixturePicture(int selectionId)
{
    return selectionId == 33452 || selectionId == 33457 || selectionId == 33458 || selectionId == 33463;
}

void CSPCWizSelectAnalysis::PlaceGrid(CGXGrid* grid)
{
    // The page keeps the pointer to store and delete the grid. The builders place the grid, fill
    // it and then fit it, in that order, as the fitting goes by the size the filled grid has.
    m_pGrid = grid;
    AddControl(grid, IDC_SPC_SELECTION_GRID);
    grid->setFrameShape(QFrame::StyledPanel);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Between the two stretches of the holder.
    static_cast<QHBoxLayout*>(m_gridHolder->layout())->insertWidget(1, grid, 1);
}

void CSPCWizSelectAnalysis::FitGrid(CGXGrid* grid)
{
    // The grid keeps the height of its rows and is as wide as its columns,
    // or as the page with a scroll bar under the rows.
    const QSize fit = grid->size();
    const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
    const int room = width() - margins.left() - margins.right();
    // The scroll bar needs extra height when the columns do not fit. With 300 pixels of room a
    // grid 400 wide and 90 high keeps its width as a maximum and becomes 90 plus the thickness of
    // the bar.
    const int bar = fit.width() > room ? grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    grid->setMaximumWidth(fit.width());
    grid->setFixedHeight(fit.height() + bar);
}

// The grid works on m_pLevels, a list of its own, and the parameters stay unchanged until
// StoreGrid copies the levels back. That lets slope parameters, which hold one temperature, use
// the same grid as a real list of levels.
void CSPCWizSelectAnalysis::ShowLevelGrid()
{
    using namespace spc_analysis_page;
    const CUnitsFormatter& units = UnitsOrDefault(m_pUnits);
    const int id = m_nSelectionId;
    const bool single = IsSingleLevelSelection(id);
    // 33443 is the result that looks below its levels; the others look above.
    const int above = id != 33443 ? 1 : 0;
    m_pLevels = std::make_unique<CTimeAtMeasurementAnalysisParameters>();
    auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(m_pParameters);
    // A slope keeps one level: above a temperature (24215) or the liquidus.
    auto slopeLevel = [id](const CSlopeAnalysisParameters& s) {
        return id == 24215 ? s.GetReferenceTemperature() : s.GetThresholdTemperature();
    };
    auto fill = [&] {
        if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(m_pParameters)) {
            for (int i = 0; i < levels->GetLevelCount(); ++i)
                m_pLevels->AddLevel(levels->GetLevel(i), levels->IsLevelAbove(i), levels->GetLevelZone(i));
        } else if (slope != nullptr && slopeLevel(*slope) != 0) {
            // A slope temperature of 0 counts as not set, so the list stays empty here and the
            // default level below is used. The -1 gives the level no zone of its own.
            m_pLevels->AddLevel(slopeLevel(*slope), above, -1);
        }
    };
    fill();
    if (m_pLevels->GetLevelCount() == 0)
        m_pLevels->AddLevel(DefaultLevel(id, m_pSpc->m_bZavInstallation, units.GetTemperatureUnit()), above, -1);
    // A trend may hold more levels than a single-level result uses; the first one is kept.
    if (single)
        m_pLevels->TruncateLevels(1);
    m_pLevels->SetLevelAbove(0, single ? 1 : above);
    auto* grid = new CThresholdGrid;
    grid->Initialize();
    ApplyOptionsGridFont(grid, kGridFaceName, TRUE);
    grid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(&units);
    grid->m_pLevels = m_pLevels.get();
    // The result decides above or below; nothing is shown per level.
    grid->m_bShowDirectionColumn = 0;
    grid->m_bShowFlagColumns = 0;
    grid->m_bShowZoneColumn = 0;
    // The rows the user can fill: up to five levels, or the one of a single-level result.
    grid->m_nMaxLevelRows = single ? 1 : 5;
    PlaceGrid(grid);
    grid->FillLevels();
    FitGrid(grid);
}

void CSPCWizSelectAnalysis::ShowRangeGrid()
{
    const CUnitsFormatter& units = spc_analysis_page::UnitsOrDefault(m_pUnits);
    // For 33464 the ranges are nested in the wave-solder parameters; the other results have them
    // as their own object. This grid gets the ranges themselves and not a copy, unlike the level
    // grid, so nothing has to be carried back after StoreRanges.
    auto* ranges = m_nSelectionId == 33464 ? &static_cast<CWaveSolderAnalysisParameters*>(m_pParameters)->m_rise
                                           : dynamic_cast<CRiseFallAnalysisParameters*>(m_pParameters);
    if (ranges == nullptr)
        return;
    if (ranges->GetRangeCount() == 0) {
        // 50 to 150 degrees C, or 130 to 310 degrees F.
        CRiseFallRange range;
        // The Fahrenheit defaults are kept in degrees C like the rest: 54.45 times 1.8 plus 32 is
        // 130.01, and 154.45 gives 310.01. The grid would otherwise open with a converted 122 to
        // 302.
        const bool celsius = units.GetTemperatureUnit() == 0;
        range.SetLow(celsius ? 50.0 : 54.45);
        range.SetHigh(celsius ? 150.0 : 154.45);
        ranges->AddRange(range);
    }
    auto* grid = new CRangeGrid;
    grid->Initialize();
    ApplyOptionsGridFont(grid, spc_analysis_page::kGridFaceName, TRUE);
    grid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(&units);
    grid->m_pRiseFallParameters = ranges;
    grid->m_bShowDisplayColumns = 0;
    PlaceGrid(grid);
    grid->FillGrid();
    FitGrid(grid);
    // The lower temperature stays below the upper one as the user types.
    connect(grid, &CGXGrid::styleChangeNotification, this, [grid](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT* result) {
        // The first row is the header and is left alone; a change to a cell below it is checked by
        // the grid against its neighbour.
        if (change == nullptr || change->nRow == 0)
            return;
        grid->OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
        if (result != nullptr)
            *result = 1;
    });
}

void CSPCWizSelectAnalysis::ShowCureScheduleGrid()
{
    const CUnitsFormatter& units = spc_analysis_page::UnitsOrDefault(m_pUnits);
    auto* schedules = static_cast<CVantrelValueAnalysisParameters*>(m_pParameters);
    // The grid needs one schedule to show. A new one is made for the display's unit and selected
    // at once, since a list without a selected schedule would leave the result with nothing to
    // work from.
    if (schedules->GetCureScheduleCount() == 0) {
        schedules->AddCureSchedule(CCureSchedule(units.GetTemperatureUnit() == 0 ? 1 : 0));
        schedules->SetSelectedCureSchedule(0);
    }
    auto* grid = new CCureScheduleGrid;
    grid->Initialize();
    ApplyOptionsGridFont(grid, spc_analysis_page::kGridFaceName, TRUE);
    grid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(&units);
    grid->m_pCureParameters = schedules;
    grid->m_pVekfile = m_pSpc->GetSampleRun();
    grid->m_bShowEditButtons = 0;
    grid->m_nMaxScheduleRows = 2;
    PlaceGrid(grid);
    grid->FillSchedules();
    FitGrid(grid);
}

// Moves the grid's contents into the parameters and returns false when a value is refused, which
// keeps the page open. It is called first in StoreParameters. Without a grid it has nothing to do
// and succeeds.
bool CSPCWizSelectAnalysis::StoreGrid()
{
    if (m_pGrid == nullptr)
        return true;
    // A value still being typed counts once its cell's range takes it.
    if (!m_pGrid->ValidateCurrentCell())
        return false;
    // Cells are read from what the grid has stored, so the text in the open cell must be
    // transferred before the levels, ranges or schedules are collected.
    m_pGrid->TransferCurrentCell();
    if (auto* levels = dynamic_cast<CThresholdGrid*>(m_pGrid)) {
        levels->StoreLevels();
        // If the user has cleared the levels, the parameters keep those they had; the slope branch
        // below also needs level 0 to exist.
        if (m_pLevels->GetLevelCount() == 0)
            return true;
        if (auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(m_pParameters)) {
            // Above or below is the result's, not the grid's.
            const int above = IsSingleLevelSelection(m_nSelectionId) || m_nSelectionId != 33443 ? 1 : 0;
            // The list is rebuilt instead of updated, so that levels deleted in the grid disappear
            // and the direction is the same for each of them.
            timeAt->ClearLevels();
            for (int i = 0; i < m_pLevels->GetLevelCount(); ++i)
                timeAt->AddLevel(m_pLevels->GetLevel(i), above, m_pLevels->GetLevelZone(i));
        } else if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(m_pParameters)) {
            if (m_nSelectionId == 24215)
                slope->SetReferenceTemperature(m_pLevels->GetLevel(0));
            else
                slope->SetThresholdTemperature(m_pLevels->GetLevel(0));
        }
    } else if (auto* ranges = dynamic_cast<CRangeGrid*>(m_pGrid)) {
        ranges->StoreRanges();
    } else if (auto* schedules = dynamic_cast<CCureScheduleGrid*>(m_pGrid)) {
        schedules->StoreSchedules();
        // Stored first, then checked: the check works on the schedules as the grid has written
        // them. After a refusal the grid gets the focus and the page stays.
        if (!schedules->ValidateSchedules()) {
            schedules->setFocus();
            return false;
        }
    }
    return true;
}

bool CSPCWizSelectAnalysis::IsZoneSelection(int selectionId)
{
    // The two spans leave out 33444 and 33445, which lie between them and have no zone choice.
    return (selectionId >= 33439 && selectionId <= 33443) || (selectionId >= 33446 && selectionId <= 33448);
}

// Zones are counted from 0 inside and from 1 on the page. The range 2 to 4 reads 3-5 and 2 to 2
// reads 3, unless the oven has a named group for exactly that range; then its name is shown.
CString CSPCWizSelectAnalysis::FormatZoneRange(int first, int last, const std::vector<COvenZoneGroup>& groups)
{
    CString text;
    if (FindZoneGroupName(&groups, first + 1, last + 1, text))
        return text;
    if (first == last)
        text.Format("%d", first + 1);
    else
        text.Format("%d-%d", first + 1, last + 1);
    return text;
}

// Applies while the result of an existing trend is being changed. If the newly chosen result needs
// another class of parameters, the old ones cannot be copied; the answer is then false, and the
// recipe may propose values instead.
bool CSPCWizSelectAnalysis::LoadExistingParameters()
{
    if (m_pParameters == nullptr || (m_nPageMode != 2 && m_nPageMode != 8) || m_pSpc->GetTrendAnalysis() == nullptr)
        return false;
    const CTrendAnalysisParameters* item = m_pSpc->GetTrendAnalysis()->GetParameters(0);
    const CAnalysisParameters* existing = item != nullptr ? item->GetAnalysisParameters() : nullptr;
    if (existing == nullptr || existing->GetType() != m_pParameters->GetType())
        return false;
    m_pParameters->CopyFrom(existing);
    return true;
}

void CSPCWizSelectAnalysis::LoadRecipeDefaults(const CRecipe* recipe)
{
    using namespace spc_analysis_page;
    if (m_pParameters == nullptr || recipe == nullptr)
        return;
    const int type = m_pParameters->GetType();
    const CAnalysisParameters* proposed = recipe->FindAnalysisParameters(type, 0);
    if (proposed != nullptr && RecipeProposesParameters(type)) {
        // The sample run is a scratch copy: its first entry is all it proposes,
        // and an empty list proposes nothing.
        std::unique_ptr<CAnalysisParameters> first(proposed->Clone());
        bool empty = false;
        if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(first.get())) {
            empty = levels->GetLevelCount() == 0;
            // Shortened on the clone, so the recipe of the sample run keeps its full list. Whether
            // the list was empty is noted before the cut.
            levels->TruncateLevels(1);
        } else if (auto* ranges = dynamic_cast<CRiseFallAnalysisParameters*>(first.get())) {
            empty = ranges->GetRangeCount() == 0;
            ranges->TruncateRanges(1);
        } else if (auto* schedules = dynamic_cast<CVantrelValueAnalysisParameters*>(first.get())) {
            empty = schedules->GetCureScheduleCount() == 0;
            schedules->TruncateCureSchedules(1);
        }
        if (!empty)
            m_pParameters->CopyFrom(first.get());
    }
    // The rise and fall results take their time from the recipe's slopes.
    if (m_nSelectionId == 24193 || m_nSelectionId == 24194)
        if (const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0)))
            SetSelectionTime(m_nSelectionId, m_pParameters,
                             (m_nSelectionId == 24193 ? slope->GetSlopePeriod() : slope->GetNegativeSlopePeriod())
                                 .GetMilliseconds());
    // A zone result keeps the recipe's zones; that is all the maximum and
    // peak difference results take.
    if (proposed != nullptr && IsZoneSelection(m_nSelectionId))
        m_pParameters->SetZoneCalculation(proposed->GetZoneCalculation());
}

void CSPCWizSelectAnalysis::ShowZoneGroup()
{
    // Reset on each call, as the page may have shown another result or another run. An empty list
    // of groups means no choice of zones: the row stays hidden and StoreZoneCalculation stores the
    // whole run.
    m_nHeatedZones = 1;
    m_zoneGroups.clear();
    const CVekfile* run = m_pSpc->GetSampleRun();
    const COven* oven = run != nullptr ? run->GetOven() : nullptr;
    if (!IsZoneSelection(m_nSelectionId) || oven == nullptr || m_pParameters == nullptr)
        return;
    // At least one zone, so that the range check has a valid upper bound for an oven that names no
    // heated zones.
    m_nHeatedZones = std::max(1, oven->GetHeatedZoneCount());
    oven->BuildZoneGroups(m_zoneGroups, CString(spc_analysis_page::kSpcAllZonesGroupName));
    const CZoneCalculation& zones = m_pParameters->GetZoneCalculation();
    const bool range = zones.GetCalculationType() == CZoneCalculation::typeRanges;
    CheckRadioButton(IDC_SPC_ZONE_WHOLE_OVEN, IDC_SPC_ZONE_RANGE, range ? IDC_SPC_ZONE_RANGE : IDC_SPC_ZONE_WHOLE_OVEN);
    CString text;
    // One range is shown and stored, the first, even where the parameters hold more of them.
    if (range && zones.GetRangeCount() > 0) {
        int first = 0, last = 0;
        zones.GetRange(first, last, 0);
        text = FormatZoneRange(first, last, m_zoneGroups);
    }
    SetDlgItemText(IDC_SPC_ZONE_TEXT, text);
    OnZoneModeChanged();
}

void CSPCWizSelectAnalysis::OnZoneModeChanged()
{
    const bool range = IsDlgButtonChecked(IDC_SPC_ZONE_RANGE) != 0;
    EnableDlgItem(IDC_SPC_ZONE_TEXT, range);
    // While the page is being filled the row is still hidden and the focus stays where it is. It
    // moves to the text when the user switches to a range.
    if (range && m_zoneRow->isVisible())
        if (QWidget* text = GetDlgItem(IDC_SPC_ZONE_TEXT))
            text->setFocus();
}

namespace spc_analysis_page {
// Carries the bounds in and the typed ranges out. The exchange takes a plain function with one
// context pointer, which cannot capture local variables, so what it needs travels in this struct.
struct SSpcZoneExchange
{
    int maxZone;
    const std::vector<COvenZoneGroup>* groups;
    std::vector<int> firsts;
    std::vector<int> lasts;
};
} // namespace spc_analysis_page

// Starts from the whole run and replaces it when a range is both offered and chosen. Returning
// false means the text was refused or held no range; the parameters then keep the zones they had.
bool CSPCWizSelectAnalysis::StoreZoneCalculation()
{
    if (m_pParameters == nullptr)
        return true;
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (IsZoneSelection(m_nSelectionId) && !m_zoneGroups.empty() && IsDlgButtonChecked(IDC_SPC_ZONE_RANGE)) {
        spc_analysis_page::SSpcZoneExchange exchange{m_nHeatedZones, &m_zoneGroups, {}, {}};
        const BOOL read = kalvix::ui::RunDataExchange(
            this, TRUE,
            [](void* context, CDataExchange* pDX) {
                auto* zone = static_cast<spc_analysis_page::SSpcZoneExchange*>(context);
                DDX_ZoneRanges(0, pDX, IDC_SPC_ZONE_TEXT, zone->maxZone, zone->firsts, zone->lasts, 1, zone->groups);
            },
            &exchange);
        if (!read || exchange.firsts.empty() || exchange.lasts.empty())
            return false;
        zones.SetCalculationType(CZoneCalculation::typeRanges);
        zones.ClearRanges();
        // Back from the page's count to the inner one: 3-5 becomes 2 to 4, the reverse of
        // FormatZoneRange.
        zones.AddRange(exchange.firsts[0] - 1, exchange.lasts[0] - 1);
    }
    m_pParameters->SetZoneCalculation(zones);
    return true;
}

void CSPCWizSelectAnalysis::UpdateAreaControls()
{
    EnableDlgItem(IDC_SPC_AREA_THRESHOLD, IsDlgButtonChecked(IDC_SPC_AREA_USE_THRESHOLD) != 0);
    const bool window = IsDlgButtonChecked(IDC_SPC_AREA_USE_WINDOW) != 0;
    EnableDlgItem(IDC_SPC_AREA_START, window);
    EnableDlgItem(IDC_SPC_AREA_END, window);
}

void CSPCWizSelectAnalysis::UpdateQuartzInversionText()
{
    using spc_analysis_page::kInversionCelsius;
    SetDlgItemText(IDC_SPC_QI_UPPER_TEMPERATURE,
                   kalvix::ui::ToCString(FormatTemperatureText(kInversionCelsius + m_upperDistance)));
    SetDlgItemText(IDC_SPC_QI_LOWER_TEMPERATURE,
                   kalvix::ui::ToCString(FormatTemperatureText(kInversionCelsius - m_lowerDistance)));
}

// A band distance as typed, in degrees C; text that is not a number is 0.
// Out of the band's range: negative.
double CSPCWizSelectAnalysis::ReadDistance(int controlId) const
{
    const CUnitsFormatter& units = spc_analysis_page::UnitsOrDefault(m_pUnits);
    double shown = 0;
    if (!units.ParseDouble(GetDlgItemText(controlId).GetString(), shown))
        shown = 0;
    // A distance is a difference, so it is divided by 1.8 without taking 32 off: 18 degrees F are
    // 10 degrees C.
    const double celsius = units.GetTemperatureUnit() == 0 ? shown : shown / 1.8;
    // The small margin keeps the widest band, 180 degrees F, from failing on the rounding of the
    // division. The -1 tells the callers to leave the last good distance alone while the user is
    // still typing.
    return celsius >= 0 && celsius <= spc_analysis_page::kWidestQuartzBandCelsius + 1e-9 ? celsius : -1;
}

// Typing the upper distance sets the lower one to the same value, whereas the lower field changes
// its own side alone. For an uneven band the upper side therefore comes first: 15 gives 15 and 15,
// then 5 below gives 15 and 5.
void CSPCWizSelectAnalysis::OnUpperDistanceChanged()
{
    if (m_bUpdatingDistance || !IsQuartzInversion())
        return;
    const double celsius = ReadDistance(IDC_SPC_QI_UPPER_DISTANCE);
    if (celsius < 0)
        return;
    m_upperDistance = m_lowerDistance = celsius;
    // Writing the other field sends its own textChanged. Unguarded, that handler would read the
    // value back from its rounded text and lose the digits just set above.
    m_bUpdatingDistance = true;
    SetDlgItemText(IDC_SPC_QI_LOWER_DISTANCE, kalvix::ui::ToCString(FormatDistance(celsius)));
    m_bUpdatingDistance = false;
    UpdateQuartzInversionText();
}

void CSPCWizSelectAnalysis::OnLowerDistanceChanged()
{
    if (m_bUpdatingDistance || !IsQuartzInversion())
        return;
    const double celsius = ReadDistance(IDC_SPC_QI_LOWER_DISTANCE);
    if (celsius < 0)
        return;
    // The upper side is not touched, which is what makes an uneven band possible.
    m_lowerDistance = celsius;
    UpdateQuartzInversionText();
}

// Reads the controls of the current result into m_pParameters. A group is written once its fields
// have passed, and the first refusal tells the user, sets the focus and returns false. Parts
// stored before a refusal stay in the page's own object; the wizard gets its copy from
// IsPageComplete after everything has succeeded.
bool CSPCWizSelectAnalysis::StoreParameters()
{
    using namespace spc_analysis_page;
    const CUnitsFormatter& units = UnitsOrDefault(m_pUnits);
    CFieldMessage message;
    auto refuse = [this, &message](int controlId) {
        TellField(message);
        if (QWidget* control = GetDlgItem(controlId))
            control->setFocus();
        return false;
    };
    if (!StoreGrid())
        return false;
    if (HasTimeRow()) {
        std::int64_t milliseconds = 0;
        const std::string text = GetDlgItemText(IDC_SPC_SELECTION_TIME).GetString();
        // Reading and range check share one message, so a time that cannot be read and one outside
        // 50 ms to 7 days are reported the same way, each with its own text.
        if (!units.ReadTimeField(text, milliseconds, true, 0, false, 0, false, false, &message)
            || !units.CheckTimeRange(milliseconds, kShortestSelectionTimeMs, kLongestSelectionTimeMs, false, 0, &message))
            return refuse(IDC_SPC_SELECTION_TIME);
        SetSelectionTime(m_nSelectionId, m_pParameters, milliseconds);
    }
    if (IsQuartzInversion()) {
        const int controls[2] = {IDC_SPC_QI_UPPER_DISTANCE, IDC_SPC_QI_LOWER_DISTANCE};
        double distances[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            double shown = 0;
            // Read afresh and not taken from the two members: while typing, a text that is no
            // number counts as 0, but leaving the page with one has to be refused with a message.
            if (!units.ReadDoubleField(GetDlgItemText(controls[i]).GetString(), shown, &message))
                return refuse(controls[i]);
            distances[i] = units.GetTemperatureUnit() == 0 ? shown : shown / 1.8;
            if (!units.CheckTemperatureRange(distances[i], 0, kWidestQuartzBandCelsius, false, false, 0, &message))
                return refuse(controls[i]);
        }
        auto* qi = static_cast<CQIAnalysisParameters*>(m_pParameters);
        qi->SetHighTemperature(CDegreesC(distances[0], kUnitCelsius));
        qi->SetLowTemperature(CDegreesC(distances[1], kUnitCelsius));
    }
    if (m_nSelectionId == 33451) {
        double reference = 0, zValue = 0;
        if (!units.ReadTemperatureField(GetDlgItemText(IDC_SPC_F0_REFERENCE).GetString(), reference, true, &message)
            || !units.CheckTemperatureRange(reference, kLowestF0Celsius, kHighestF0Celsius, true, true, 2, &message))
            return refuse(IDC_SPC_F0_REFERENCE);
        // The z value is a difference and is read without the offset, unlike the reference above.
        // It must be above zero because the F0 formula divides by it; the smallest value taken is
        // 0.1 degrees C.
        if (!units.ReadTemperatureField(GetDlgItemText(IDC_SPC_F0_Z_VALUE).GetString(), zValue, false, &message)
            || !units.CheckTemperatureRange(zValue, kSmallestZValueCelsius, kHighestF0Celsius, false, true, 2, &message))
            return refuse(IDC_SPC_F0_Z_VALUE);
        auto* f0 = static_cast<CF0AnalysisParameters*>(m_pParameters);
        const int set = std::max(0, f0->GetSelectedSet());
        f0->SetReferenceTemperature(set, CDegreesC(reference, kUnitCelsius));
        f0->SetZValue(set, CDegreesC(zValue, kUnitCelsius));
    }
    if (IsTemperatureBandSelection(m_nSelectionId)) {
        double lowest = 0, highest = 0, first = 0, second = 0;
        ProductTemperatureRange(units, lowest, highest);
        if (!units.ReadTemperatureField(GetDlgItemText(IDC_SPC_BAND_FIRST).GetString(), first, true, &message)
            || !units.CheckTemperatureRange(first, lowest, highest, true, false, 0, &message))
            return refuse(IDC_SPC_BAND_FIRST);
        // The band runs on from the first temperature: up for a rising
        // slope, down for a falling one.
        const bool rising = m_nSelectionId == 24168;
        // The first temperature becomes one end of the range for the second. After 150, a rising
        // band takes 150 up to the product's highest temperature, and a falling one the lowest up
        // to 150, so the direction cannot be reversed by the entries.
        if (!units.ReadTemperatureField(GetDlgItemText(IDC_SPC_BAND_SECOND).GetString(), second, true, &message)
            || !units.CheckTemperatureRange(second, rising ? first : lowest, rising ? highest : first, true, false, 0,
                                            &message))
            return refuse(IDC_SPC_BAND_SECOND);
        auto* solar = static_cast<CSolarAnalysisParameters*>(m_pParameters);
        solar->LowTemperature = CDegreesC(first, kUnitCelsius);
        solar->HighTemperature = CDegreesC(second, kUnitCelsius);
    }
    if (m_nSelectionId == 33481) {
        auto* area = static_cast<CAreaUnderCurveAnalysisParameters*>(m_pParameters);
        const bool useThreshold = IsDlgButtonChecked(IDC_SPC_AREA_USE_THRESHOLD) != 0;
        const bool useWindow = IsDlgButtonChecked(IDC_SPC_AREA_USE_WINDOW) != 0;
        // Fields behind a box that is not ticked are neither read nor checked. Starting from the
        // stored values keeps them for the next time the box is ticked.
        double threshold = area->BaseTemperature;
        if (useThreshold
            && (!units.ReadTemperatureField(GetDlgItemText(IDC_SPC_AREA_THRESHOLD).GetString(), threshold, true, &message)
                || !units.CheckTemperatureRange(threshold, kLowestF0Celsius, kHighestF0Celsius, true, false, 0, &message)))
            return refuse(IDC_SPC_AREA_THRESHOLD);
        std::int64_t start = area->StartTime.GetMilliseconds(), end = area->EndTime.GetMilliseconds();
        if (useWindow) {
            for (const auto& [control, value] : {std::pair<int, std::int64_t*>{IDC_SPC_AREA_START, &start},
                                                 {IDC_SPC_AREA_END, &end}}) {
                const int field = control;
                if (!units.ReadTimeField(GetDlgItemText(field).GetString(), *value, true, 0, false, 0, false, false,
                                         &message))
                    return refuse(field);
            }
            // Start and end may be equal; an end before the start is refused.
            if (end < start) {
                Tell(kAreaWindowEndBeforeStart);
                GetDlgItem(IDC_SPC_AREA_START)->setFocus();
                return false;
            }
        }
        // Written after both the threshold and the window have passed, so a refusal leaves the
        // area's settings as they were.
        area->UseBaseTemperature = useThreshold ? 1 : 0;
        if (useThreshold)
            area->BaseTemperature = threshold;
        area->UseTimeLimits = useWindow ? 1 : 0;
        if (useWindow) {
            area->StartTime = CMilliseconds(start);
            area->EndTime = CMilliseconds(end);
        }
    }
    if (m_nSelectionId == 33456) {
        // The contact time over a temperature: the single level (above) of
        // the nested level parameters.
        auto* wave = static_cast<CWaveSolderAnalysisParameters*>(m_pParameters);
        const bool levelUsed = IsDlgButtonChecked(IDC_SPC_CONTACT_LEVEL_USED) != 0;
        if (levelUsed) {
            double lowest = 0, highest = 0, celsius = 0;
            ProductTemperatureRange(units, lowest, highest);
            if (!units.ReadTemperatureField(GetDlgItemText(IDC_SPC_CONTACT_TEMPERATURE).GetString(), celsius, true,
                                            &message)
                || !units.CheckTemperatureRange(celsius, lowest, highest, true, false, 0, &message))
                return refuse(IDC_SPC_CONTACT_TEMPERATURE);
            // The list is emptied first, so that leaving the page several times does not pile up
            // levels. It happens after the check, so a refused temperature does not cost the
            // stored one.
            wave->m_level.TruncateLevels(0);
            wave->m_level.AddLevel(celsius, 1, -1);
        }
        // Without the tick the level itself stays in the parameters and just the switch goes off;
        // the temperature is there again when the user comes back to it.
        wave->m_nLevelSwitch = levelUsed ? 1 : 0;
    }
    if (m_nSelectionId == 33458)
        static_cast<CWaveSolderAnalysisParameters*>(m_pParameters)->m_nContactOption =
            IsDlgButtonChecked(IDC_SPC_PARALLELISM) != 0 ? 1 : 0;
    // Last, for whichever result is chosen: one without zones gets the whole run written here.
    return StoreZoneCalculation();
}

void CSPCWizSelectAnalysis::OnActivatePage(BOOL activate, BOOL forward)
{
    // Coming forward the defaults follow the sample run of the runs chosen.
    if (activate && forward && m_pSpc->LoadSampleRun())
        OnAnalysisChanged();
    // Id 0 is the entry that says no result is shown. With nothing to choose there is nothing to
    // go on to.
    if (activate && SelectedId() == 0 && GetWizard() != nullptr)
        GetWizard()->EnableNext(FALSE);
    if (activate)
        m_selection->setFocus();
    if (!activate && forward)
        m_pSpc->m_nSelectionId = m_selection->currentData().toInt();
}

// Settles the selection in the wizard. The controls are read when the page is the one being left;
// asked from elsewhere, it passes on the parameters as they were last stored.
int CSPCWizSelectAnalysis::IsPageComplete(BOOL isCurrent)
{
    if (m_selection->currentIndex() < 0 || SelectedId() == 0) {
        if (isCurrent)
            Tell(spc_wizard_pages::kNoSelection);
        return 0;
    }
    if (isCurrent && !StoreParameters())
        return 0;
    const int selection = m_selection->currentData().toInt();
    m_pSpc->m_nSelectionId = selection;
    // The wizard clones the object, so the page can go on editing or replace its own.
    m_pSpc->SetSelectionParameters(m_pParameters);
    // A new SPC's runs must suit the result.
    if (isCurrent && (m_nPageMode == 0 || m_nPageMode == 6) && !m_pSpc->CheckRunTypes(selection)) {
        m_selection->setFocus();
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- limits

CSPCWizSelectLimits::CSPCWizSelectLimits(CSPCWizard* wizard)
    : CSPCWizardPage(IDD_SPC_LIMITS_PAGE, spc_wizard_pages::kLimitsPageTitle, wizard)
{
    auto* layout = new QVBoxLayout(this);
    m_selectionName = new QLabel(this);
    AddControl(m_selectionName, IDC_SPC_LIMITS_SELECTION);
    layout->addWidget(m_selectionName);
    m_pGrid = new CSPCLimitsGrid(this);
    m_pGrid->Initialize();
    ApplyOptionsGridFont(m_pGrid, spc_analysis_page::kGridFaceName, TRUE);
    m_pGrid->setFrameShape(QFrame::StyledPanel);
    AddControl(m_pGrid, IDC_SPC_LIMITS_GRID);
    // The grid takes the size of its rows.
    layout->addWidget(m_pGrid, 0, Qt::AlignHCenter);
    m_origin = new QLabel(this);
    m_origin->setWordWrap(true);
    AddControl(m_origin, IDC_SPC_LIMITS_ORIGIN);
    layout->addWidget(m_origin);
    auto* one = new QRadioButton(QStringLiteral("One set of limits"), this);
    auto* two = new QRadioButton(QStringLiteral("Two sets of limits (warning limits inside the alarm limits)"), this);
    AddControl(one, IDC_SPC_ONE_SET);
    AddControl(two, IDC_SPC_TWO_SETS);
    auto* sets = new QButtonGroup(this);
    sets->addButton(one);
    sets->addButton(two);
    one->setChecked(true);
    // Connected to clicked and not to toggled: SuggestLimits sets these buttons from code before
    // the initial values are ready, and that must not build the grid. OnActivatePage does it
    // afterwards.
    connect(one, &QRadioButton::clicked, this, [this] { OnLimitModeChanged(); });
    connect(two, &QRadioButton::clicked, this, [this] { OnLimitModeChanged(); });
    layout->addWidget(one);
    layout->addWidget(two);
    auto* remember = new QCheckBox(QStringLiteral("Remember these limits"), this);
    AddControl(remember, IDC_SPC_REMEMBER_LIMITS);
    layout->addWidget(remember);
    layout->addStretch();
    if (wizard->GetOptions() != nullptr)
        remember->setChecked(wizard->GetOptions()->GetRememberSPCLimits() != 0);
    IAppServices* services = GetAppServices();
    SetUnits(services != nullptr ? services->GetUnitsFormatter() : nullptr);
}

// The page and its grid keep the address, so what it points to must outlive them; the fallback is
// a static object.
void CSPCWizSelectLimits::SetUnits(const CUnitsFormatter* units)
{
    // Without the application's units the limits read in the kept ones.
    m_pUnits = &spc_analysis_page::UnitsOrDefault(units);
    m_pGrid->m_pUnits = m_pUnits;
}

// Kind 0 is a temperature, kind 1 a temperature difference, and other kinds are shown as they are.
// Without units the value comes back unchanged.
double CSPCWizSelectLimits::ToDisplay(int valueKind, double value, const CUnitsFormatter* units)
{
    if (units == nullptr)
        return value;
    if (valueKind == 0)
        return units->ConvertTemperatureForDisplay(value);
    // Taking off what 0 reads as removes the offset of the scale: 10 degrees C as a difference
    // give 50 minus 32, so 18.
    if (valueKind == 1)
        return units->ConvertTemperatureForDisplay(value) - units->ConvertTemperatureForDisplay(0.0);
    return value;
}

double CSPCWizSelectLimits::FromDisplay(int valueKind, double value, const CUnitsFormatter* units)
{
    if (units == nullptr)
        return value;
    if (valueKind == 0)
        return units->ConvertTemperatureFromDisplay(value);
    // The same in reverse: 18 alone converts to -7.78 and 0 to -17.78, and their difference is the
    // 10 degrees C meant.
    if (valueKind == 1)
        return units->ConvertTemperatureFromDisplay(value) - units->ConvertTemperatureFromDisplay(0.0);
    return value;
}

// The limits run from the outer upper one down to the outer lower one, and equal neighbours are
// accepted. The result is the first pair out of order or -1. Two sets of 10, 8, 5, 6, 1 give 2,
// because 5 is below 6; as one set just 10, 5 and 1 are compared, which is in order. With one set
// the number counts the three rows in use, not the five entries.
int CSPCWizSelectLimits::FindDisorder(const double limits[5], bool oneSet)
{
    if (oneSet) {
        const double rows[3] = {limits[0], limits[2], limits[4]};
        for (int pair = 0; pair < 2; ++pair)
            if (rows[pair] < rows[pair + 1])
                return pair;
        return -1;
    }
    for (int pair = 0; pair < 4; ++pair)
        if (limits[pair] < limits[pair + 1])
            return pair;
    return -1;
}

// Fixed limits of a result go before those worked out from values. False means neither source had
// limits, and the caller must then not use the array.
bool CSPCWizSelectLimits::ProposeLimits(int selectionId, const std::vector<double>& values, double limits[5])
{
    return GetFixedSpcLimits(selectionId, false, limits) || ProposeSpcLimits(selectionId, values, limits);
}

bool CSPCWizSelectLimits::ProposalTakesRecipeParameters(int selectionId)
{
    switch (selectionId) {
    case 24166: case 24167: case 33441:
    case 33452: case 33455: case 33457: case 33462: case 33463: return true;
    default: return false;
    }
}

// The old limits fit the old result alone, so choosing another result for the trend leads to a new
// proposal.
bool CSPCWizSelectLimits::KeepsExistingLimits() const
{
    const int mode = m_pSpc->GetMode();
    const CSimpleTrendAnalysis* trend = m_pSpc->GetTrendAnalysis();
    return (mode == 2 || mode == 8) && trend != nullptr && trend->GetParameters(0) != nullptr
           && GetTrendSelectionId(trend) == m_pSpc->m_nSelectionId;
}

QString CSPCWizSelectLimits::ProposalText(int selectionId, const CString& runName, const CUnitsFormatter& units)
{
    using spc_wizard_pages::ToQt;
    // The maximum and minimum temperatures are spread by 10 degrees, every
    // other result by a tenth of its mean (with the result's least spread).
    const QString spread = selectionId == 33439 || selectionId == 33440
                               ? QStringLiteral("10 %1").arg(ToQt(CString(units.GetTemperatureUnitText().c_str())))
                               : QStringLiteral("10 %");
    return QStringLiteral("Proposed from the earliest run (%1): its mean is the target, the inner limits lie %2 either "
                          "side of it and the outer limits twice as far (the mean \u00b1 %3). Type your process's own "
                          "limits over them.")
        .arg(ToQt(runName), spread,
             selectionId == 33439 || selectionId == 33440
                 ? QStringLiteral("20 %1").arg(ToQt(CString(units.GetTemperatureUnitText().c_str())))
                 : QStringLiteral("20 %"));
}

// Fills the grid's initial values from the first source that has them: the trend's own limits if
// the result is unchanged, the fixed ones of a ZAV installation, the ones remembered in the
// options, and last a fixed or computed proposal from the sample run. It also sets the buttons for
// one or two sets and the text naming the source.
void CSPCWizSelectLimits::SuggestLimits()
{
    CSPCWizard* wizard = m_pSpc;
    const int selection = wizard->m_nSelectionId;
    // With no initial values the grid has nothing to propose, which is how it stays if each source
    // fails.
    m_pGrid->SetInitialValueCount(0);
    m_pGrid->SetInitialValueCountTwoSets(0);
    // The main wave's parallelism is a signed time.
    m_pGrid->m_bSignedTime = selection == 33458 ? 1 : 0;
    // F0 limits are kept in milliseconds and typed in minutes.
    const double scale = selection == 33451 ? 1.0 / spc_wizard_pages::kF0MillisecondsPerMinute : 1.0;
    double limits[5] = {0, 0, 0, 0, 0};
    // A proposal is one set of limits unless the trend's own or the
    // remembered ones are two.
    int oneSet = 1;
    bool proposed = false;
    CGlobalOptions* options = wizard->GetOptions();
    if (KeepsExistingLimits()) {
        // The limits of the trend being edited stay as they are.
        const CTrendAnalysisParameters* item = wizard->GetTrendAnalysis()->GetParameters(0);
        int rows = 0, columns = 0;
        item->GetLimitDimensions(rows, columns);
        limits[2] = item->GetTarget(0) * scale;
        // With four columns the trend keeps its limits by number, not by height: 3 is the outer
        // upper, 1 the inner upper, 0 the inner lower and 2 the outer lower. With two columns 1 is
        // the upper and 0 the lower.
        if (columns == 4) {
            oneSet = 0;
            limits[0] = item->GetLimit(3, 0) * scale;
            limits[1] = item->GetLimit(1, 0) * scale;
            limits[3] = item->GetLimit(0, 0) * scale;
            limits[4] = item->GetLimit(2, 0) * scale;
        } else {
            limits[0] = item->GetLimit(1, 0) * scale;
            limits[4] = item->GetLimit(0, 0) * scale;
            // A trend with one set has no inner limits. Halfway values are ready in case the user
            // switches to two sets: target 100 with 120 and 90 gives 110 and 95.
            limits[1] = (limits[0] + limits[2]) / 2;
            limits[3] = (limits[2] + limits[4]) / 2;
        }
        proposed = true;
        m_origin->setText(QStringLiteral("The trend's own limits."));
    } else if (wizard->m_bZavInstallation && GetFixedSpcLimits(selection, true, limits)) {
        proposed = true;
        m_origin->setText(QStringLiteral("The standard limits of this result."));
    } else if (options != nullptr && IsDlgButtonChecked(IDC_SPC_REMEMBER_LIMITS)
               && options->LoadSPCLimits(selection, oneSet, limits[0], limits[1], limits[2], limits[3], limits[4])) {
        for (double& limit : limits)
            limit *= scale;
        proposed = true;
        m_origin->setText(QStringLiteral("The limits you kept for this result."));
    } else {
        // The values the sample run gives per probe for the result.
        std::vector<double> values;
        // Usually answered from the run already loaded. It can fail, and then the list of values
        // stays empty and a fixed proposal is the one chance left.
        if (wizard->LoadSampleRun()) {
            // A trend of a single run, made for this call, runs the same calculation that the real
            // trend will, so the proposal rests on the values the user will later see judged.
            CSimpleTrendAnalysis sample;
            const int type = GetSelectionAnalysisType(selection) & 0xFFFF;
            const bool repeat = options != nullptr && options->GetRepeatLastValidTempForTimeAboveCalcs();
            // The run is worked out with the parameters chosen on the result
            // page; the uniformity and the temperature differences, and the
            // wave-solder results the page sets nothing of, take the recipe's.
            const CRecipe* recipe = wizard->GetSampleRun()->GetRecipe();
            const CAnalysisParameters* chosen = wizard->GetSelectionParameters();
            if (ProposalTakesRecipeParameters(selection))
                chosen = recipe != nullptr ? recipe->FindAnalysisParameters(type, 0) : nullptr;
            sample.AddAnalysis(type, GetSelectionResultItem(selection, repeat), chosen, 0, 0, true, nullptr);
            sample.AddFile(wizard->GetSampleRun()->GetFilename());
            // One run gives no statistics, but its values are in place.
            sample.Compute(0);
            // The values of all probes in use go into one list, since the limits proposed are for
            // the result and not for a single probe.
            for (int p = 0; p < sample.GetProbeCount(); ++p)
                if (const CTrendAnalysisResult* result = sample.GetResult(0, p); result != nullptr && result->IsUsed())
                    values.insert(values.end(), result->GetValues().begin(), result->GetValues().end());
            // A run's F0 is a time in milliseconds; the proposal, like the
            // grid, is in minutes.
            if (scale != 1.0)
                for (double& value : values)
                    if (!IsInvalidValue(value))
                        value *= scale;
        }
        // Asked for separately to tell which text to show; ProposeLimits looks for fixed limits
        // itself. The values in this array are not used.
        double fixed[5];
        const bool standard = GetFixedSpcLimits(selection, false, fixed);
        proposed = ProposeLimits(selection, values, limits);
        const CVekfile* sampleRun = wizard->GetSampleRun();
        m_origin->setText(standard    ? QStringLiteral("The standard limits of this result.")
                          : proposed ? ProposalText(selection,
                                                    sampleRun != nullptr ? GetFileNameFromPath(sampleRun->GetFilename())
                                                                         : CString(),
                                                    *m_pUnits)
                                      : QStringLiteral("The earliest run gives no value of this result to propose "
                                                       "limits from: type the limits."));
    }
    CheckDlgButton(IDC_SPC_ONE_SET, oneSet ? 1 : 0);
    CheckDlgButton(IDC_SPC_TWO_SETS, oneSet ? 0 : 1);
    // The buttons are set by now, so an empty grid still opens with the right number of rows to
    // type in.
    if (!proposed)
        return;
    // Both forms are filled whichever is shown, so that switching between one and two sets finds
    // its values. The three rows of one set are entries 0, 2 and 4 of the five.
    m_pGrid->SetInitialValueCount(3);
    m_pGrid->SetInitialValue(0, limits[0]);
    m_pGrid->SetInitialValue(1, limits[2]);
    m_pGrid->SetInitialValue(2, limits[4]);
    m_pGrid->SetInitialValueCountTwoSets(5);
    for (int i = 0; i < 5; ++i)
        m_pGrid->SetInitialValueTwoSets(i, limits[i]);
}

// Reached from the two buttons and from OnActivatePage. The initial values and the buttons must
// have been set by SuggestLimits before, because the grid is built from them here.
void CSPCWizSelectLimits::OnLimitModeChanged()
{
    m_pGrid->m_bTwoSets = IsDlgButtonChecked(IDC_SPC_ONE_SET) ? 0 : 1;
    m_pGrid->SetUpGrid(!KeepsExistingLimits());
}

void CSPCWizSelectLimits::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace spc_wizard_pages;
    if (activate && forward) {
        const int selection = m_pSpc->m_nSelectionId;
        m_selectionName->setText(ToQt(SelectionName(selection, m_pSpc->GetOptions())));
        m_pGrid->m_nValueKind = GetSelectionValueKind(selection);
        CheckDlgButton(IDC_SPC_ONE_SET, 1);
        CheckDlgButton(IDC_SPC_TWO_SETS, 0);
        // The value kind has been given to the grid before this, and the grid is built after it.
        // Coming back to the page from a later one skips the whole block and leaves typed limits
        // alone.
        SuggestLimits();
        OnLimitModeChanged();
        return;
    }
    if (!activate && forward) {
        // Takes what the cells hold at this moment; the five getters below return the values this
        // call has read.
        m_pGrid->ReadValues();
        m_pSpc->m_limits[0] = m_pGrid->GetOuterUpper();
        m_pSpc->m_limits[1] = m_pGrid->GetInnerUpper();
        m_pSpc->m_limits[2] = m_pGrid->GetTarget();
        m_pSpc->m_limits[3] = m_pGrid->GetInnerLower();
        m_pSpc->m_limits[4] = m_pGrid->GetOuterLower();
        m_pSpc->m_bOneLimitSet = IsDlgButtonChecked(IDC_SPC_ONE_SET) ? 1 : 0;
        m_pSpc->m_bLimitsChosen = 1;
        if (CGlobalOptions* options = m_pSpc->GetOptions()) {
            // The choice is stored whichever way it went, but the limits are saved while it is on.
            // Unticking the box does not touch limits saved earlier.
            options->SetRememberSPCLimits(IsDlgButtonChecked(IDC_SPC_REMEMBER_LIMITS) ? 1 : 0);
            if (options->GetRememberSPCLimits())
                options->SaveSPCLimits(m_pSpc->m_nSelectionId, m_pSpc->m_bOneLimitSet, m_pSpc->m_limits[0],
                                       m_pSpc->m_limits[1], m_pSpc->m_limits[2], m_pSpc->m_limits[3], m_pSpc->m_limits[4]);
        }
        // Last, because it reads the limits, the number of sets and the flag written above.
        m_pSpc->ApplyToTrendAnalysis();
    }
}

// Checks in stages: the cell being typed in, the limits as a whole, then the files of a trend
// whose result changes. With isCurrent not set the order is tested without a message. A wizard
// without a trend does not complete here.
int CSPCWizSelectLimits::IsPageComplete(BOOL isCurrent)
{
    // A limit still being typed as Next is pressed is held to its cell's
    // range first, as leaving the cell would hold it.
    if (isCurrent && !m_pGrid->ValidateCurrentCell())
        return 0;
    m_pGrid->ReadValues();
    // The loud check tells the user which limits are out of order; the quiet one returns -1 for a
    // good set and -2 when a cell holds no number.
    if (isCurrent ? !m_pGrid->ValidateValues() : m_pGrid->FindValueDisorder() != -1) {
        if (isCurrent) {
            // An order fault has been told; a cell that is no number not yet.
            if (m_pGrid->FindValueDisorder() == -2)
                Tell(spc_wizard_pages::kLimitNotNumber);
            m_pGrid->setFocus();
        }
        return 0;
    }
    // Changing the result of a trend needs every run of it still there.
    const int mode = m_pSpc->GetMode();
    if ((mode == 2 || mode == 8) && m_pSpc->GetTrendAnalysis() != nullptr
        && !m_pSpc->GetTrendAnalysis()->AreAllFilesReadable()) {
        if (isCurrent)
            Tell(692);
        return 0;
    }
    return m_pSpc->GetTrendAnalysis() != nullptr;
}

// ---------------------------------------------------------------- ZAV limits

CSPCWizSelectLimitsZAV::CSPCWizSelectLimitsZAV(CSPCWizard* wizard)
    : CSPCWizardPage(IDD_SPC_ZAV_LIMITS_PAGE, spc_wizard_pages::kLimitsPageTitle, wizard)
{
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CSPCLimitsGridZAV(this);
    m_pGrid->Initialize();
    ApplyOptionsGridFont(m_pGrid, spc_analysis_page::kGridFaceName, TRUE);
    m_pGrid->setFrameShape(QFrame::StyledPanel);
    AddControl(m_pGrid, IDC_SPC_LIMITS_GRID);
    // The grid takes the size of its rows.
    layout->addWidget(m_pGrid, 0, Qt::AlignHCenter);
    IAppServices* services = GetAppServices();
    SetUnits(services != nullptr ? services->GetUnitsFormatter() : nullptr);
}

void CSPCWizSelectLimitsZAV::SetUnits(const CUnitsFormatter* units)
{
    m_pGrid->m_pUnits = &spc_analysis_page::UnitsOrDefault(units);
}

// Gives the temperature the ZAV times are counted at: the first level of the trend's time-above
// item when its limits are changed, otherwise that of the reference run's recipe. Without a level
// it is 0.
double CSPCWizSelectLimitsZAV::GetLevelTemperature() const
{
    const CTimeAtMeasurementAnalysisParameters* levels = nullptr;
    const CSimpleTrendAnalysis* trend = m_pSpc->GetTrendAnalysis();
    if (m_pSpc->GetMode() == 5) {
        for (int set = 0; trend != nullptr && set < trend->GetParametersCount() && levels == nullptr; ++set)
            if (const CTrendAnalysisParameters* item = trend->GetParameters(set);
                item->GetAnalysis() != nullptr && item->GetAnalysis()->GetType() == 3)
                levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(item->GetAnalysisParameters());
    } else {
        levels = m_pSpc->GetReferenceLevels();
    }
    return levels != nullptr && levels->GetLevelCount() > 0 ? levels->GetLevel(0) : 0.0;
}

// Both arrays run from the outer upper limit to the outer lower one, with the nominal value in the
// middle; temperatures are in degrees C and times in milliseconds. Whatever has no source stays 0,
// so the caller gets defined numbers in each case.
void CSPCWizSelectLimitsZAV::FillLimits(double temperatures[5], double times[5]) const
{
    std::fill(temperatures, temperatures + 5, 0.0);
    std::fill(times, times + 5, 0.0);
    const CSimpleTrendAnalysis* trend = m_pSpc->GetTrendAnalysis();
    if (m_pSpc->GetMode() == 5) {
        // Changing the ZAV limits shows those of the trend's two items.
        for (int set = 0; set < 2; ++set) {
            const CTrendAnalysisParameters* item =
                trend != nullptr && set < trend->GetParametersCount() ? trend->GetParameters(set) : nullptr;
            if (item == nullptr)
                continue;
            double* values = set == 0 ? temperatures : times;
            // The numbering of four-column limits is the same as on the ordinary limits page: 3
            // and 1 above the target, 0 and 2 below it.
            values[0] = item->GetLimit(3, 0);
            values[1] = item->GetLimit(1, 0);
            values[2] = item->GetTarget(0);
            values[3] = item->GetLimit(0, 0);
            values[4] = item->GetLimit(2, 0);
        }
        return;
    }
    const CVekfile* reference = m_pSpc->GetReferenceRun();
    // Limits can be proposed by a furnace recipe. Another kind of recipe, or a reference run with
    // none, fails the cast and leaves the zeros.
    const auto* recipe = reference != nullptr ? dynamic_cast<const CFurnaceRecipe*>(reference->GetRecipe()) : nullptr;
    if (recipe == nullptr)
        return;
    if (const CTemperatureLimits* band = recipe->GetTemperatureLimits()) {
        const double values[5] = {band->GetUpperFail(), band->GetUpperWarning(), band->GetNominal(),
                                  band->GetLowerWarning(), band->GetLowerFail()};
        std::copy(values, values + 5, temperatures);
    }
    if (const CTimeLimits* band = recipe->GetTimeLimits()) {
        // The times come as durations, so they are turned into plain milliseconds one by one; the
        // temperatures above could be copied as they are.
        const CMilliseconds values[5] = {band->GetUpperFail(), band->GetUpperWarning(), band->GetNominal(),
                                         band->GetLowerWarning(), band->GetLowerFail()};
        for (int i = 0; i < 5; ++i)
            times[i] = static_cast<double>(values[i].GetMilliseconds());
    }
}

void CSPCWizSelectLimitsZAV::OnActivatePage(BOOL activate, BOOL forward)
{
    // Filled when entered going forward. Coming back leaves what the user has typed.
    if (!activate || !forward)
        return;
    m_pGrid->m_referenceTemperature = GetLevelTemperature();
    double temperatures[5], times[5];
    FillLimits(temperatures, times);
    m_pGrid->SetInitialTemperatureCount(5);
    m_pGrid->SetInitialTimeCount(5);
    for (int i = 0; i < 5; ++i) {
        m_pGrid->SetInitialTemperature(i, temperatures[i]);
        m_pGrid->SetInitialTime(i, times[i]);
    }
    // After the level temperature and the initial values are in place, as the grid is built from
    // them.
    m_pGrid->SetUpGrid(false);
}

// Unlike the ordinary limits page this one writes to the trend right here, when it is the page
// being left and its values have passed. Asked from elsewhere, it answers without changing the
// trend.
int CSPCWizSelectLimitsZAV::IsPageComplete(BOOL isCurrent)
{
    if (isCurrent && !m_pGrid->ValidateCurrentCell())
        return 0;
    m_pGrid->ReadValues();
    // Quietly, -1 means in order; -2 means a cell holds no number, which the order check has not
    // told the user about.
    if (isCurrent ? !m_pGrid->ValidateValues() : m_pGrid->FindDisorder().first != -1) {
        if (isCurrent && m_pGrid->FindDisorder().first == -2)
            Tell(spc_wizard_pages::kLimitNotNumber);
        return 0;
    }
    CSimpleTrendAnalysis* trend = m_pSpc->GetTrendAnalysis();
    if (trend == nullptr)
        return 0;
    if (!isCurrent)
        return 1;
    // In mode 3 this creates the two items, the maximum temperature and the time above the levels,
    // so it must come before their limits are written; set earlier, the limits would not be on the
    // new items.
    m_pSpc->ApplyToTrendAnalysis();
    for (int set = 0; set < 2 && set < trend->GetParametersCount(); ++set) {
        const bool times = set == 1;
        // Item 0 takes the temperature row and item 1 the time row. The order is the one
        // SetLimitRow gets from the ordinary page too, and the false marks two sets of limits.
        const double row[5] = {m_pGrid->GetOuterUpper(times), m_pGrid->GetInnerUpper(times), m_pGrid->GetTarget(times),
                               m_pGrid->GetInnerLower(times), m_pGrid->GetOuterLower(times)};
        trend->GetParameters(set)->SetLimitRow(row, false);
    }
    return 1;
}
