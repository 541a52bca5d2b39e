/*
 * Shows the report type, the items and results sets to print, and the report template with its
 * password, working on a CPrintOptions it does not own. The checked type button picks the item
 * list: ItemsOfType names the rows, RefreshItems puts them in the grid and fills m_codes, and
 * StoreItems carries the ticks between grid and settings by those codes. OnInitDialog creates the
 * two grids, so the methods that fill, store or lock them test for them first. Ticks must be
 * stored before a list is rebuilt, because rebuilding reloads them from the settings.
 */
#include "kalvix/reports/ui/settings/print_options_sections_dlg.h"

#include "kalvix/foundation/industry_customizer.h"

#include "grid/grid.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/dialogs/ui/selection/setup_notes_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/print_device_settings_dlg.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/modal_loop.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

constexpr UINT kSectionsNoItems = 33543;
constexpr UINT kSectionsNoResultsSets = 1060;
constexpr UINT kSectionsPasswordText = 1819;
constexpr UINT kSectionsItemsHeading = 42592;
constexpr UINT kSectionsSetsWidths = 2601;  // the width list of the results-set grid
// A longer list keeps this height and scrolls; the results sets below are capped in the same way
// at 7.
constexpr int kSectionsItemsShownRows = 12;
constexpr int kSectionsSetsShownRows = 7;
constexpr int kSectionsSetsDefaultWidth = 170;

// The code is the item's bit in ItemsToInclude, and the fallback is the caption used when the
// string table has no text for the id.
struct SSectionsItem
{
    unsigned code;
    UINT caption;
    const char* fallback;
};

// The report items of the standard report, in the order they are listed.
constexpr SSectionsItem kSectionsStandardItems[] = {
    {0x1, 1806, "Run details"},          {0x2, 1808, "Notes"},
    {0x4, 990, "Probe map"},             {0x8, 2242, "Product picture"},
    {0x10, 163, "Results"},              {0x10000, 1837, "Probe memos"},
    {0x100000, 2860, "Lethality parameters"}, {0x40, 2499, "Audit trail"},
    {0x800, 1813, "Signature line"},     {0x4000, 2824, "Oven settings"},
    {0x20000, 24147, "Temperature difference"}, {0x200000, 2392, "Probe calibration offsets"},
    {0x2000000, 2924, "Graph legend"},
};

// The fallback covers an id without text, so a caption does not come out blank because a string is
// missing.
CString SectionsText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// The product picture item's caption: the industry's text of 2242, without
// its mnemonic.
CString ProductPictureCaption(const char* fallback)
{
    CString caption = SectionsText(static_cast<UINT>(GetIndustryResourceId(2242, kIndustryResourceText)), fallback);
    caption.Remove('&');
    return caption;
}

constexpr UINT kSectionsPuReportText = 577;
// The customisation's features and analysis behind some standard items.
constexpr int kSectionsDetailsFeature = 368;
// Either this feature or the factors feature is enough to offer the probe calibration offsets.
// This one also decides about the usage totals of the survey report.
constexpr int kSectionsOffsetsFeature = 962;
constexpr int kSectionsFactorsFeature = 2422;
constexpr unsigned kSectionsTemperatureDifferenceAnalysis = 25;
constexpr UINT kSectionsChoosePictureText = 2707;
constexpr UINT kSectionsBakeChartText = 605;
constexpr UINT kSectionsReflowSurveyText = 1417;
constexpr UINT kSectionsUsageTotalsText = 1860;

// Finding the checked type, locking the buttons and loading the type all walk this list, so a new
// type button has to be added here as well as in the constructor.
constexpr int kSectionsTypeButtons[] = {
    CPrintOptionsSectionsDlg::kStandardRadio,  CPrintOptionsSectionsDlg::kGraphRadio,
    CPrintOptionsSectionsDlg::kViewDataRadio,  CPrintOptionsSectionsDlg::kResultsRadio,
    CPrintOptionsSectionsDlg::kAuditTrailRadio, CPrintOptionsSectionsDlg::kBakeChartRadio,
    CPrintOptionsSectionsDlg::kF0Radio,
};

} // namespace

// The family flags set here are provisional. The prompts arrive later through SetPrompts, so
// OnInitDialog works the flags out again with ReadAvailability.
CPrintOptionsSectionsDlg::CPrintOptionsSectionsDlg(CPrintOptions* settings, CVekfile* run, CGlobalOptions* options)
    : CPropertyPage(kTemplate), m_settings(settings), m_run(run), m_options(options)
{
    SetCaption("Sections");
    m_family = options ? options->GetProductFamily() : 0;
    m_bakeChart = m_family == CPrintOptions::kFamilyOven;
    m_reflowSurvey = !m_bakeChart && m_family == CPrintOptions::kFamilyReflow;
    m_f0 = m_family == CPrintOptions::kFamilyFood;
    m_pu = options != nullptr && options->GetShowPuForFo() != 0;
    auto* layout = new QVBoxLayout(this);
    auto* types = new QGroupBox(QStringLiteral("Report"));
    auto* typeBox = new QVBoxLayout(types);
    const struct
    {
        int id;
        const char* text;
    } buttons[] = {{kStandardRadio, "Standard report"}, {kGraphRadio, "Graph only"},
                   {kViewDataRadio, "View data"},       {kResultsRadio, "Results"},
                   {kAuditTrailRadio, "Audit trail"},   {kBakeChartRadio, "Bake chart"},
                   {kF0Radio, "F0 report"}};
    for (const auto& b : buttons)
    {
        auto* radio = new QRadioButton(QString::fromLatin1(b.text));
        typeBox->addWidget(AddControl(radio, b.id));
        connect(radio, &QRadioButton::clicked, this, [this] { OnReportType(); });
    }
    layout->addWidget(types);
    // Qt makes radio buttons exclusive among those with the same parent. The separate group box
    // keeps the sort choice from unticking the report type.
    auto* sort = new QGroupBox(QStringLiteral("Sort"));
    auto* sortBox = new QVBoxLayout(sort);
    sortBox->addWidget(AddControl(new QRadioButton(QStringLiteral("All runs together")), kSortTogetherRadio));
    sortBox->addWidget(AddControl(new QRadioButton(QStringLiteral("Run by run")), kSortByRunRadio));
    layout->addWidget(sort);
    // Left empty here; OnInitDialog adds the grids. It finds this widget by its object name, as
    // GrowSheetToFit does, so the name has to stay the same in all three places.
    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("printSectionsGrids"));
    place->setMinimumSize(300, 160);
    auto* grids = new QHBoxLayout(place);
    grids->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("No run is open.")), kNoRunText));
    auto* notes = new QPushButton(QStringLiteral("Notes..."));
    layout->addWidget(AddControl(notes, kNotesButton));
    auto* pictures = new QHBoxLayout;
    auto* choosePicture =
        new QPushButton(QString::fromLocal8Bit(SectionsText(kSectionsChoosePictureText, "Picture...")));
    auto* clearPicture = new QPushButton(QStringLiteral("Clear picture"));
    pictures->addWidget(AddControl(choosePicture, kChoosePictureButton));
    pictures->addWidget(AddControl(clearPicture, kClearPictureButton));
    pictures->addStretch(1);
    layout->addLayout(pictures);
    auto* templateBox = new QGroupBox(QStringLiteral("Report template"));
    auto* templateLayout = new QVBoxLayout(templateBox);
    auto* load = new QPushButton(QStringLiteral("Load template..."));
    auto* password = new QPushButton(QStringLiteral("Password..."));
    templateLayout->addWidget(AddControl(load, kLoadTemplateButton));
    templateLayout->addWidget(AddControl(password, kPasswordButton));
    templateLayout->addWidget(AddControl(new QLabel, kTemplateName));
    auto* passwordText = new QLabel(QString::fromLocal8Bit(SectionsText(kSectionsPasswordText, "This template is protected by a password.")));
    templateLayout->addWidget(AddControl(passwordText, kPasswordText));
    layout->addWidget(templateBox);
    auto* print = new QPushButton(QStringLiteral("Print"));
    layout->addWidget(AddControl(print, kPrintButton));
    connect(load, &QPushButton::clicked, this, [this] { OnLoadTemplate(); });
    connect(password, &QPushButton::clicked, this, [this] { OnPassword(); });
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(notes, &QPushButton::clicked, this, [this] { OnNotes(); });
    connect(choosePicture, &QPushButton::clicked, this, [this] { OnChoosePicture(); });
    connect(clearPicture, &QPushButton::clicked, this, [this] { OnClearPicture(); });
}

// Defined here, where grid/grid.h makes CGXGrid a complete type, which the unique_ptr members need
// to delete their grids.
CPrintOptionsSectionsDlg::~CPrintOptionsSectionsDlg() = default;

// Without a callback every analysis counts as shown, so a page that was given no prompts hides
// nothing on this ground. IsFeatureShown follows the same rule.
bool CPrintOptionsSectionsDlg::IsAnalysisShown(unsigned type) const
{
    return !m_prompts.analysisShown || m_prompts.analysisShown(0, 0, type);
}

bool CPrintOptionsSectionsDlg::IsFeatureShown(int feature) const
{
    return !m_prompts.featureShown || m_prompts.featureShown(feature);
}

// Has to run before the settings are loaded, because DoDataExchange uses these flags to decide
// which stored report types still have a button.
void CPrintOptionsSectionsDlg::ReadAvailability()
{
    constexpr unsigned kBakeChartAnalysis = 11;
    constexpr unsigned kF0Analysis = 10;
    constexpr int kBakeChartDataFeature = 33918;
    constexpr int kF0ReportFeature = 33996;
    constexpr int kPuReportFeature = 33902;
    m_bakeChart = m_family == CPrintOptions::kFamilyOven && IsAnalysisShown(kBakeChartAnalysis);
    m_reflowSurvey = !m_bakeChart && m_family == CPrintOptions::kFamilyReflow;
    m_bakeChartItem = m_bakeChart && IsFeatureShown(kBakeChartDataFeature);
    m_f0 = m_family == CPrintOptions::kFamilyFood && IsAnalysisShown(kF0Analysis);
    // The F0 report needs its analysis and its report feature. With PU titles a different feature
    // is asked for.
    m_f0Report = m_f0 && IsFeatureShown(m_pu ? kPuReportFeature : kF0ReportFeature);
}

BOOL CPrintOptionsSectionsDlg::OnInitDialog()
{
    // Without settings or options no grid is created, and RefreshItems then returns at once. That
    // is why ItemsOfType can use m_options without a test.
    if (!m_settings || !m_options)
        return FALSE;
    ReadAvailability();
    auto* place = findChild<QWidget*>(QStringLiteral("printSectionsGrids"));
    // The loop runs over the addresses of the two members, so assigning through grid fills the
    // member itself, and comparing addresses tells which grid is being made.
    for (auto* grid : {&m_itemsGrid, &m_setsGrid})
    {
        *grid = std::make_unique<CGXGrid>();
        const UINT id = grid == &m_itemsGrid ? kItemsGrid : kResultsSetsGrid;
        (*grid)->Create(0, CRect(0, 0, 150, 160), place, id);
        // The layout makes place the Qt parent while the unique_ptr stays the owner. Members are
        // destroyed before the QWidget base deletes its children, so each grid leaves its parent
        // first and is deleted once.
        place->layout()->addWidget(grid->get());
        place->layout()->setAlignment(grid->get(), Qt::AlignLeft | Qt::AlignTop);
        AddControl(grid->get(), static_cast<int>(id));
        (*grid)->Initialize();
        (*grid)->SetColCount(1);
        // Both grids are connected, but clicks in the results-set grid need no reaction: their
        // ticks are read when the page is saved.
        connect(grid->get(), &CGXGrid::mouseNotification, this, [this, id](UINT, WPARAM, GX_MOUSE* mouse, LRESULT*) {
            if (id == kItemsGrid && mouse != nullptr)
                OnItemChecked(static_cast<int>(mouse->nRow));
        });
    }
    if (auto* f0 = GetDlgItemAs<QRadioButton>(kF0Radio)) {
        f0->setVisible(m_f0 && m_f0Report);
        if (m_pu)
            f0->setText(QString::fromLocal8Bit(SectionsText(kSectionsPuReportText, "PU report")));
    }
    // One radio button serves two reports: the bake chart of the oven family and the survey of the
    // reflow family. The two flags exclude each other, so the caption is unambiguous.
    if (auto* bake = GetDlgItemAs<QRadioButton>(kBakeChartRadio)) {
        bake->setVisible(m_bakeChart || m_reflowSurvey);
        bake->setText(m_reflowSurvey ? QString::fromLocal8Bit(SectionsText(kSectionsReflowSurveyText, "Survey"))
                                     : QString::fromLocal8Bit(SectionsText(kSectionsBakeChartText, "Bake chart")));
    }
    if (QWidget* audit = GetDlgItem(kAuditTrailRadio))
        audit->setVisible(m_family != CPrintOptions::kFamilyFurnace);
    // The base call comes before RefreshItems because in the MFC scheme it loads the settings into
    // the controls. The item list depends on which type button is checked.
    CPropertyPage::OnInitDialog();
    RefreshItems(true);
    return TRUE;
}

// Returns 0 when no type button is checked. ItemsOfType then gives an empty list, and saving
// stores report type 0, as for the standard report.
int CPrintOptionsSectionsDlg::CheckedTypeButton() const
{
    for (int id : kSectionsTypeButtons)
        if (auto* radio = GetDlgItemAs<QRadioButton>(id); radio && radio->isChecked())
            return id;
    return 0;
}

// Works out the rows from the button, the family and the customisation, without touching the grid.
// The order of the result is the order on screen, and m_codes repeats it.
std::vector<CPrintOptionsSectionsDlg::SItemRow> CPrintOptionsSectionsDlg::ItemsOfType(int button) const
{
    std::vector<SItemRow> rows;
    switch (button)
    {
    case kStandardRadio:
        for (const SSectionsItem& item : kSectionsStandardItems)
        {
            // What the customisation hides is not offered.
            const bool details = IsFeatureShown(kSectionsDetailsFeature);
            // Probe map, product picture and probe memos all belong to the report's details and
            // disappear together.
            if ((item.code == 0x4 || item.code == 0x8 || item.code == 0x10000) && !details)
                continue;
            // The lethality parameters need the F0 analysis as well as the details feature.
            if (item.code == 0x100000 && (!m_f0 || !details))
                continue;
            if (item.code == 0x20000 && !IsAnalysisShown(kSectionsTemperatureDifferenceAnalysis))
                continue;
            // The kiln family does not get the calibration offsets at all; the others get them if
            // at least one of the two features is shown.
            if (item.code == 0x200000 &&
                (m_family == kFamilyKiln ||
                 !(IsFeatureShown(kSectionsOffsetsFeature) || IsFeatureShown(kSectionsFactorsFeature))))
                continue;
            if (item.code == 0x40 && m_family == CPrintOptions::kFamilyFurnace)
                continue;
            // For the temperature difference this comes on top of the analysis test above: the
            // item needs both the oven family and its analysis.
            if ((item.code == 0x4000 || item.code == 0x20000) && m_family != CPrintOptions::kFamilyOven)
                continue;
            // With PU titles the lethality table is named for them; the
            // product picture is named as the industry names its products.
            if (item.code == 0x8)
                rows.push_back({item.code, ProductPictureCaption(item.fallback)});
            else if (item.code == 0x100000 && m_pu)
                rows.push_back({item.code, SectionsText(2861, "Lethality parameters (PU)")});
            else
                rows.push_back({item.code, SectionsText(item.caption, item.fallback)});
        }
        break;
    case kBakeChartRadio:
        // The survey report's usage totals of the thermocouples, where they
        // are kept.
        if (m_reflowSurvey && IsFeatureShown(kSectionsOffsetsFeature) && m_options->GetStoreThermocoupleTotalInOffsets() != 0)
            rows.push_back({kSurveyUsageTotalsCode, SectionsText(kSectionsUsageTotalsText, "Total usage")});
        // The graph-only row is not a bit of ItemsToInclude. StoreItems turns its tick into report
        // type 10 or 9.
        if (m_bakeChart)
        {
            rows.push_back({kGraphOnlyCode, SectionsText(1795, "Graph only")});
            if (m_bakeChartItem)
                rows.push_back({0x8000, SectionsText(33918, "Bake chart data")});
        }
        break;
    case kF0Radio:
        // The F0 report prints its lethality parameters always; this item
        // adds the pages of F0 (PU) values over the run.
        rows.push_back({0x400, m_pu ? SectionsText(579, "PU data pages") : SectionsText(2846, "F0 data pages")});
        // The same bit as in the standard report, so ticking the results here ticks them there
        // too.
        rows.push_back({0x10, SectionsText(163, "Results")});
        break;
    default:
        break;
    }
    return rows;
}

// Locked means a password is present and has not been entered. A template without a password is
// open whatever ReportTemplateUnlocked says. The password and print buttons are not touched here,
// so a locked template can still be unlocked or printed.
void CPrintOptionsSectionsDlg::RefreshLock()
{
    m_unlocked = !(m_settings->HasReportTemplatePassword() && !m_settings->ReportTemplateUnlocked);
    for (int id : kSectionsTypeButtons)
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(m_unlocked);
    for (int id : {kLoadTemplateButton, kNotesButton, kSortTogetherRadio, kSortByRunRadio})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_unlocked);
    if (QWidget* text = GetDlgItem(kPasswordText))
    {
        // The text stays visible after unlocking and turns from red to black, so the user can
        // still see that the template has a password.
        text->setVisible(m_settings->HasReportTemplatePassword());
        text->setStyleSheet(m_unlocked ? QStringLiteral("color: black") : QStringLiteral("color: rgb(255, 0, 0)"));
    }
    if (m_itemsGrid)
        m_itemsGrid->setEnabled(m_unlocked);
    if (m_setsGrid)
        m_setsGrid->setEnabled(m_unlocked);
}

// With rebuild the grid is filled anew and its ticks come from the settings. Without it the grid
// and its ticks stay as they are, and just m_codes and the state of the controls are worked out
// again. Pass false while the grid holds ticks that are not stored yet.
void CPrintOptionsSectionsDlg::RefreshItems(bool rebuild)
{
    if (!m_itemsGrid)
        return;
    // The lock comes first: it sets m_unlocked and enables the controls broadly, and the lines
    // further down narrow that for the chosen type.
    RefreshLock();
    const int button = CheckedTypeButton();
    const std::vector<SItemRow> rows = ItemsOfType(button);
    // Entry i belongs to grid row i + 1, since row 0 is the heading. Grid and codes must be
    // refilled together, or ticks would be stored under the wrong item.
    m_codes.clear();
    if (rebuild)
    {
        CGXGrid& grid = *m_itemsGrid;
        grid.SetRowCount(0);
        grid.SetColCount(1);
        if (rows.empty())
        {
            // The message takes up row 1 but gets no code, so StoreItems and OnItemChecked pass
            // over it.
            grid.SetRowCount(1);
            grid.SetCellValue(1, 1, static_cast<const char*>(SectionsText(kSectionsNoItems, "No items")));
            grid.EnableCells(DWORD{1}, DWORD{1}, DWORD{1}, DWORD{1}, FALSE);
        }
        else
        {
            grid.SetRowCount(static_cast<ROWCOL>(rows.size()));
            for (size_t i = 0; i < rows.size(); ++i)
            {
                grid.MakeCellA3DCheckBox(static_cast<DWORD>(i + 1), 1, static_cast<const char*>(rows[i].caption), FALSE);
                m_codes.push_back(rows[i].code);
            }
            // Called after the codes are complete, because it walks m_codes to find the row of
            // each tick.
            StoreItems(false);
        }
        FitItemsGrid();
    }
    else
        for (const SItemRow& row : rows)
            m_codes.push_back(row.code);
    // The sort order and the results sets belong to the reports that list
    // runs and results.
    const bool sorted = button == kStandardRadio || button == kViewDataRadio || button == kResultsRadio ||
                        (button == kBakeChartRadio && !m_reflowSurvey) || button == kF0Radio;
    for (int id : {kSortTogetherRadio, kSortByRunRadio})
        GetDlgItem(id)->setEnabled(sorted && m_unlocked);
    if (m_setsGrid)
        m_setsGrid->setEnabled(m_unlocked && (button == kStandardRadio || button == kResultsRadio));
    // The notes printed are chosen with the standard report only, where the
    // customisation shows the report's details.
    if (QWidget* notes = GetDlgItem(kNotesButton)) {
        notes->setVisible(button == kStandardRadio && IsFeatureShown(kSectionsDetailsFeature));
        // Reads the stored bit and not the tick in the grid. The ticks therefore have to be stored
        // before a refresh, or the button would follow an old choice.
        notes->setEnabled(m_unlocked && button == kStandardRadio && (m_settings->ItemsToInclude & 0x2u) != 0);
    }
    RefreshPictureButtons(button);
    if (button == kBakeChartRadio && m_bakeChart)
    {
        // The data row means nothing while the graph alone is printed.
        const bool graphOnly = m_settings->ReportType == 10;
        // The row is looked up by its code because it is missing when the bake chart data feature
        // is hidden.
        for (size_t i = 0; i < m_codes.size(); ++i)
            if (m_codes[i] == 0x8000)
                m_itemsGrid->EnableCells(static_cast<DWORD>(i + 1), DWORD{1}, static_cast<DWORD>(i + 1), DWORD{1},
                                         graphOnly ? FALSE : TRUE);
    }
}

// Called on its own after a picture was chosen or cleared, when just the state of the two buttons
// can have changed.
void CPrintOptionsSectionsDlg::RefreshPictureButtons(int button)
{
    // Only the bake chart report prints the picture, and not with the
    // graph alone.
    const bool shown = button == kBakeChartRadio && m_bakeChart;
    const bool graphOnly = m_settings->ReportType == 10;
    if (QWidget* choose = GetDlgItem(kChoosePictureButton)) {
        choose->setVisible(shown);
        choose->setEnabled(shown && m_unlocked && !graphOnly);
    }
    if (QWidget* clear = GetDlgItem(kClearPictureButton)) {
        clear->setVisible(shown);
        // There is something to clear only while a picture path is stored.
        clear->setEnabled(shown && m_unlocked && !graphOnly && !m_settings->CompanyLogo.empty());
    }
}

void CPrintOptionsSectionsDlg::OnChoosePicture()
{
    // Without a callback there is no way to ask for a file, so the click does nothing.
    if (!m_bakeChart || !m_unlocked || !m_prompts.choosePicture)
        return;
    const CString path = m_prompts.choosePicture();
    // An empty path means that nothing was chosen, and the earlier picture stays.
    if (path.IsEmpty())
        return;
    m_settings->CompanyLogo = static_cast<const char*>(path);
    RefreshPictureButtons(CheckedTypeButton());
}

void CPrintOptionsSectionsDlg::OnClearPicture()
{
    if (!m_unlocked)
        return;
    m_settings->CompanyLogo.clear();
    RefreshPictureButtons(CheckedTypeButton());
}

// Carries the ticks from the grid to the settings when saving, and back otherwise. Codes that are
// not listed keep their bits, so items of another report type survive a change of type. With 0x13
// stored, unticking the notes (0x2) leaves 0x11.
void CPrintOptionsSectionsDlg::StoreItems(bool saving)
{
    if (!m_itemsGrid)
        return;
    for (size_t i = 0; i < m_codes.size(); ++i)
    {
        const DWORD row = static_cast<DWORD>(i + 1);
        const unsigned code = m_codes[i];
        if (saving)
        {
            const bool on = m_itemsGrid->IsChecked(row, 1) != 0;
            // The graph-only tick lives in the report type: 10 when set, 9 when not. It must not
            // reach ItemsToInclude as a bit.
            if (code == kGraphOnlyCode)
                m_settings->SetReportType(on ? 10 : 9);
            else if (on)
                m_settings->ItemsToInclude |= code;
            else
                m_settings->ItemsToInclude &= ~code;
        }
        else
        {
            const bool on = code == kGraphOnlyCode ? m_settings->ReportType == 10
                                                   : (m_settings->ItemsToInclude & code) != 0;
            m_itemsGrid->SetTick(row, 1, on ? TRUE : FALSE);
        }
    }
}

void CPrintOptionsSectionsDlg::OnItemChecked(int row)
{
    // Drops the heading, which is row 0, and the message of an empty list: that is row 1 while
    // m_codes has no entries.
    if (row < 1 || row > static_cast<int>(m_codes.size()))
        return;
    const unsigned code = m_codes[static_cast<size_t>(row - 1)];
    const bool on = m_itemsGrid->IsChecked(static_cast<DWORD>(row), 1) != 0;
    // The tick is not stored yet, so the button follows the grid directly and not ItemsToInclude.
    if (code == 0x2)
        GetDlgItem(kNotesButton)->setEnabled(on && m_unlocked);
    if (code == kGraphOnlyCode)
    {
        // Stored at once because the refresh reads the report type to enable or disable the data
        // row and the picture buttons. The refresh leaves the grid alone, as a rebuild would
        // replace ticks that are not stored yet.
        m_settings->SetReportType(on ? 10 : 9);
        RefreshItems(false);
    }
}

// At this point the button is already the new one, but the grid and m_codes still belong to the
// old type. Its ticks are stored under the old codes before the list is replaced.
void CPrintOptionsSectionsDlg::OnReportType()
{
    StoreItems(true);
    RefreshItems(true);
}

// Answers whether the set gets a row, and also gives the analysis type that goes with the set's
// option. The caller needs m_run to be set.
bool CPrintOptionsSectionsDlg::ListsResultsSet(int index, int& analysisType) const
{
    const CResultsSet* set = m_run->GetResultsSet(index);
    if (!set)
        return false;
    // Stands for a set without a usable first analysis, and for the sets of another kind than 0.
    // Such sets are listed, as 99 matches none of the types left out below.
    analysisType = 99;
    if (set->GetKind() == 0 && set->GetAnalysisCount() > 0 && set->GetAnalysis(0))
        analysisType = set->GetAnalysis(0)->GetType();
    if (set->GetKind() != 0)
        return true;
    // Survey, second lethality and temperature-difference sets print in
    // sections of their own.
    if (analysisType == 18 || analysisType == 24 || analysisType == 25)
        return false;
    // Sets of type 11 are listed where the bake chart is available; the remaining types are listed
    // everywhere.
    return analysisType != 11 || m_bakeChart;
}

// Fills m_setRows with the run's index for each row. Sets left out make the two differ: if sets 0
// and 2 are listed, row 2 stands for index 2 and m_setRows holds 0 and 2.
void CPrintOptionsSectionsDlg::FillResultsSets()
{
    m_setRows.clear();
    const bool hasRun = m_run != nullptr;
    GetDlgItem(kNoRunText)->setVisible(!hasRun);
    if (!m_setsGrid)
        return;
    m_setsGrid->setVisible(hasRun);
    if (!hasRun)
        return;
    CGXGrid& grid = *m_setsGrid;
    grid.SetRowCount(0);
    grid.SetColCount(1);
    for (int i = 0; i < m_run->GetResultsSetCount(); ++i)
    {
        int type = 99;
        if (!ListsResultsSet(i, type))
            continue;
        const CResultsSet* set = m_run->GetResultsSet(i);
        m_setRows.push_back(i);
        // Taken after the push, so the size is the 1-based number of the new row.
        const DWORD row = static_cast<DWORD>(m_setRows.size());
        grid.SetRowCount(row);
        // A set is shown under the name of its first analysis, or under its own name if it is of
        // kind 1 or has no analysis.
        const CString caption = set->GetKind() == 1 || set->GetAnalysisCount() == 0 || !set->GetAnalysis(0)
                                    ? set->GetName()
                                    : set->GetAnalysis(0)->GetName();
        grid.MakeCellA3DCheckBox(row, 1, static_cast<const char*>(caption),
                                 IsResultsSetOptionOn(&m_settings->ResultsSetOptions, set->GetKind(),
                                                      set->GetCategory(), type));
    }
    // The message row has no entry in m_setRows, so saving does not look at it.
    if (m_setRows.empty())
    {
        grid.SetRowCount(1);
        grid.SetCellValue(1, 1, static_cast<const char*>(SectionsText(kSectionsNoResultsSets, "No results sets")));
        grid.EnableCells(DWORD{1}, DWORD{1}, DWORD{1}, DWORD{1}, FALSE);
    }
    // The box column is as wide as the language pack says, and never
    // narrower than its widest caption.
    int columnWidth = GetResourceListWidth(1, kSectionsSetsWidths, kSectionsSetsDefaultWidth);
    grid.SetColWidth(1, std::max(columnWidth, CalcGridColumnTextWidth(&grid, 1) + 30));
    grid.HideCols(0, 0);
    grid.HideRows(0, 0);
    // An earlier filling fixed the size of the grid. The limits are lifted first, or ResizeToFit
    // would be held to the old size.
    grid.setMinimumSize(0, 0);
    grid.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    grid.EnableColSizing(FALSE);
    grid.EnableRowSizing(FALSE);
    grid.EnableCellSelection(FALSE);
    grid.ResizeToFit(static_cast<DWORD>(std::min<ROWCOL>(grid.GetRowCount(), kSectionsSetsShownRows)), 1);
    grid.setFixedSize(grid.size());
    GrowSheetToFit();
}

// Writes back each listed set and leaves the options of the others alone, since those had no row
// to be ticked in.
void CPrintOptionsSectionsDlg::StoreResultsSets()
{
    if (!m_run || !m_setsGrid)
        return;
    for (size_t r = 0; r < m_setRows.size(); ++r)
    {
        const CResultsSet* set = m_run->GetResultsSet(m_setRows[r]);
        int type = 99;
        // Called for the type it fills in; whether the set is listed was settled when the grid was
        // filled. Kind, category and type must be the same three values that the tick was read
        // with.
        ListsResultsSet(m_setRows[r], type);
        SetResultsSetOptionOn(&m_settings->ResultsSetOptions, set->GetKind(), set->GetCategory(), type,
                              m_setsGrid->IsChecked(static_cast<DWORD>(r + 1), 1) ? 1 : 0);
    }
}

// Loading picks the type button and fills the results sets, but not the item list, which needs a
// RefreshItems afterwards. Saving reads the type, the sort order and both grids.
void CPrintOptionsSectionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!m_settings)
        return;
    CPrintOptions& o = *m_settings;
    if (!pDX->m_bSaveAndValidate)
    {
        // A stored type whose button is not offered here falls back to the standard report, and so
        // do unknown types. Type 8 shows as the standard report when the F0 report is hidden, and
        // saving the page then stores 0.
        int button = kStandardRadio;
        switch (o.ReportType)
        {
        case 1: button = kGraphRadio; break;
        case 2: button = kViewDataRadio; break;
        case 19: button = kResultsRadio; break;
        case 4: button = m_family != CPrintOptions::kFamilyFurnace ? kAuditTrailRadio : kStandardRadio; break;
        case 9:
        // Both types share the bake chart button; the tick in the graph-only row tells them apart.
        case 10: button = m_bakeChart ? kBakeChartRadio : kStandardRadio; break;
        case 13: button = m_reflowSurvey ? kBakeChartRadio : kStandardRadio; break;
        case 8: button = m_f0 && m_f0Report ? kF0Radio : kStandardRadio; break;
        default: break;
        }
        // Unticking the checked button of an exclusive group has no effect in Qt, but ticking the
        // new one clears it. The result is right whichever of the two comes first in the list.
        for (int id : kSectionsTypeButtons)
            GetDlgItemAs<QRadioButton>(id)->setChecked(id == button);
        GetDlgItemAs<QRadioButton>(kSortTogetherRadio)->setChecked(o.SortBy == 0);
        GetDlgItemAs<QRadioButton>(kSortByRunRadio)->setChecked(o.SortBy != 0);
        FillResultsSets();
        // The label shows the file name without folder and extension: a path ending in
        // forms/weekly.dat is shown as weekly.
        const std::filesystem::path name(o.ReportTemplateFilePath);
        GetDlgItemAs<QLabel>(kTemplateName)->setText(QString::fromStdString(name.stem().string()));
        return;
    }
    switch (CheckedTypeButton())
    {
    case kGraphRadio: o.SetReportType(1); break;
    case kViewDataRadio: o.SetReportType(2); break;
    case kResultsRadio: o.SetReportType(19); break;
    case kAuditTrailRadio: o.SetReportType(4); break;
    // The button alone does not tell 9 from 10, so a stored 10 is kept here. StoreItems below then
    // sets the type from the graph-only tick.
    case kBakeChartRadio: o.SetReportType(m_reflowSurvey ? 13 : o.ReportType == 10 ? 10 : 9); break;
    case kF0Radio: o.SetReportType(8); break;
    default: o.SetReportType(0); break;
    }
    o.SortBy = GetDlgItemAs<QRadioButton>(kSortTogetherRadio)->isChecked() ? 0 : 1;
    StoreItems(true);
    StoreResultsSets();
}

// Replaces all the settings of the sheet, including those that the other page edits, with the
// contents of the chosen file.
void CPrintOptionsSectionsDlg::OnLoadTemplate()
{
    if (!m_prompts.chooseTemplate || !m_unlocked)
        return;
    const CString path = m_prompts.chooseTemplate();
    if (path.IsEmpty())
        return;
    // Loaded into a local object first, so a file that cannot be read leaves the current settings
    // unchanged.
    CPrintOptions loaded;
    if (!LoadStoredObject(&loaded, path, "CPrintOptions", "PrintOptions", 1))
        return;
    loaded.ReportTemplateFilePath = std::string(path);
    // A template with a password arrives locked.
    loaded.ReportTemplateUnlocked = 0;
    *m_settings = loaded;
    if (m_run)
    {
        // The results-set options came from the file, while the open run has its own sets. They
        // are rebuilt for these sets before the reload below, which reads the ticks from them.
        std::vector<const CResultsSet*> sets;
        for (int i = 0; i < m_run->GetResultsSetCount(); ++i)
            sets.push_back(m_run->GetResultsSet(i));
        RebuildResultsSetOptions(&sets, &m_settings->ResultsSetOptions, true);
    }
    // The reload checks the type button of the loaded template, and the rebuild then lists the
    // items of that button. The old ticks are not stored, as they would overwrite the loaded ones.
    UpdateData(FALSE);
    RefreshItems(true);
}

// One button does two jobs. With no password, or an unlocked template, it sets, changes or removes
// the password; with a locked template it asks for the password and unlocks.
void CPrintOptionsSectionsDlg::OnPassword()
{
    // Needed for the refresh at the end, which leaves the grid alone but takes the state of the
    // notes button from the stored items.
    StoreItems(true);
    CString password;
    if (!m_settings->HasReportTemplatePassword() || m_settings->ReportTemplateUnlocked)
    {
        // A cancelled prompt, or none at all, leaves password and lock as they were.
        if (!m_prompts.newPassword || !m_prompts.newPassword(m_settings->HasReportTemplatePassword(), password))
            return;
        if (password.IsEmpty())
        {
            // No password: the template is open to everybody.
            m_settings->ReportTemplatePass.clear();
            m_settings->ReportTemplateConf.clear();
        }
        else
            m_settings->SetReportTemplatePassword(std::string(password), std::string(password));
        // A new password takes effect at once: with this flag at 0 and a password present,
        // RefreshLock locks the page, and the user has to enter it to go on editing.
        m_settings->ReportTemplateUnlocked = 0;
    }
    else
    {
        const CPrintOptions* settings = m_settings;
        // The prompt receives a test to call with the typed text, so it can ask again without
        // knowing how the password is compared.
        const PasswordCheck check = [settings](const CString& typed) {
            return settings->CheckReportTemplatePassword(std::string(typed));
        };
        if (!m_prompts.enterPassword || !m_prompts.enterPassword(check))
            return;
        m_settings->ReportTemplateUnlocked = 1;
    }
    RefreshItems(false);
}

// Opens the printer information on a double click with Shift held beside the Print button. Other
// double clicks go on to the base class.
void CPrintOptionsSectionsDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The strip of 20 pixels left of the Print button, beside its height.
    constexpr int kPrinterInformationStrip = 20;
    const QWidget* print = GetDlgItem(kPrintButton);
    if (print != nullptr && (event->modifiers() & Qt::ShiftModifier)) {
        const QRect button = print->geometry();
        const QPoint at = event->pos();
        // With the left edge of the button at 100, x from 80 to 99 counts. The right end is
        // exclusive because 100 is already the button, and the bottom is inclusive because
        // QRect::bottom is the last row inside.
        if (at.x() >= button.left() - kPrinterInformationStrip && at.x() < button.left() && at.y() >= button.top() &&
            at.y() <= button.bottom()) {
            OnPrinterInformation();
            return;
        }
    }
    CPropertyPage::mouseDoubleClickEvent(event);
}

void CPrintOptionsSectionsDlg::OnPrinterInformation()
{
    CPrintDeviceSettingsDlg dialog(this);
    kalvix::ui::RunModalLoop(dialog);
}

void CPrintOptionsSectionsDlg::OnNotes()
{
    if (m_settings == nullptr || !m_unlocked)
        return;
    CSetupNotesDlg dialog(this, m_settings);
    dialog.DoModal();
}

// The page is saved first, and a refused field stops the printing. The callback, if one was set,
// then closes the sheet; this page does not print by itself.
void CPrintOptionsSectionsDlg::OnPrint()
{
    if (!UpdateData(TRUE))
        return;
    if (m_print)
        m_print();
}

// Sizes the grid to its captions and at most 12 rows, then lets the sheet grow if needed. Row 0
// stays visible as the heading, unlike in the results-set grid, which hides it.
void CPrintOptionsSectionsDlg::FitItemsGrid()
{
    CGXGrid& grid = *m_itemsGrid;
    grid.HideCols(0, 0);
    grid.SetValueRange(CGXRange(0, 1), static_cast<const char*>(SectionsText(kSectionsItemsHeading, "Report items")));
    grid.SetStyleRange(CGXRange(0, 0, 0, 1), CGXStyle().SetReadOnly(TRUE));
    grid.EnableColSizing(FALSE);
    grid.EnableRowSizing(FALSE);
    grid.EnableCellSelection(FALSE);
    // The widest caption with room for its box; never narrower than an
    // earlier type's list, so the page does not jump while types change.
    int columnWidth = std::max(CalcGridColumnTextWidth(&grid, 1) + 30, m_itemsWidth);
    // The width is capped once the page is visible, as its own width means little before that. At
    // 400 pixels with the grid at x 0, 385 remain for the column.
    if (const int room = width() - grid.x() - 15; isVisible() && room > 0)
        columnWidth = std::min(columnWidth, room);
    // Keeps the capped width, so a caption that was too wide once does not widen the later lists
    // beyond the page.
    m_itemsWidth = columnWidth;
    grid.SetColWidth(1, columnWidth);
    // Free the size the last list fixed, or the grid could not follow.
    grid.setMinimumSize(0, 0);
    grid.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    grid.ResizeToFit(static_cast<DWORD>(std::min<ROWCOL>(grid.GetRowCount(), kSectionsItemsShownRows)), 1);
    grid.setFixedSize(grid.size());
    GrowSheetToFit();
}

// The lists are first filled before the page is visible, when GrowSheetToFit returns without doing
// anything, so it has to run again here. The timer is tied to the page and does not fire once the
// page is destroyed.
void CPrintOptionsSectionsDlg::showEvent(QShowEvent* event)
{
    CPropertyPage::showEvent(event);
    // The sheet takes its size while it is being shown: grow it after that.
    QTimer::singleShot(0, this, [this] { GrowSheetToFit(); });
}

// Does nothing until the page is visible inside a CResizingPropertySheet. Otherwise it compares
// the room the grids need with the room their place has, and passes the difference on.
void CPrintOptionsSectionsDlg::GrowSheetToFit()
{
    // The sheet keeps the size it was given; when the lists no longer fit
    // their place, the page asks it for the missing room (never less).
    auto* sheet = qobject_cast<CResizingPropertySheet*>(window());
    auto* place = findChild<QWidget*>(QStringLiteral("printSectionsGrids"));
    if (!sheet || !place || !place->layout() || !isVisible())
        return;
    QSize need = place->layout()->minimumSize();
    int dy = std::max(0, need.height() - place->height());
    // The sheet stays on the screen: the items list gives up rows (it
    // scrolls) rather than push the buttons off it.
    if (const QScreen* screen = sheet->screen(); screen && dy > 0 && m_itemsGrid)
    {
        // The pixels left between the lower frame of the sheet and the usable end of the screen,
        // or 0 if the sheet already reaches past it.
        const int room = std::max(0, screen->availableGeometry().bottom() - sheet->frameGeometry().bottom());
        if (dy > room)
        {
            CGXGrid& grid = *m_itemsGrid;
            // The list keeps at least its heading and three rows, even if the sheet then has to
            // grow by more than the room left.
            const int least = grid.GetRowHeight(0) + 3 * grid.GetRowHeight(1);
            // A list that showed every row gets its scroll bar beside the column.
            const int bar = grid.GetRowCount() <= kSectionsItemsShownRows
                                ? grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                : 0;
            // Takes just the excess from the list: with 80 pixels missing and 50 free on the
            // screen, it becomes 30 lower.
            grid.setFixedSize(grid.width() + bar, std::max(least, grid.height() - (dy - room)));
            // Measured again because the smaller list changes the height needed, and its scroll
            // bar may change the width used below.
            need = place->layout()->minimumSize();
            dy = std::max(0, need.height() - place->height());
        }
    }
    const int dx = std::max(0, need.width() - place->width());
    if (dx > 0 || dy > 0)
        sheet->ResizeSheet(dx, dy);
}
