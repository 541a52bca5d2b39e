/*
 * Edits the oven, recipe and product of one process file in a single dialog, either for a run or
 * on its own when no run is given. Grid, picture and size edits go into the process file as they
 * happen, while the other controls are exchanged in DoDataExchange. OnOvenTypeChanged is the
 * central refresh: it writes the chosen type to the model, adapts the recipe, then refills the
 * zone grid, analysis pages and probe views. Views and pages hold pointers into the file, so they
 * are detached before a part is replaced. Cancel restores nothing; the snapshot serves only to
 * detect unsaved changes.
 */
#include "kalvix/setup/ui/process/simplified_process_details_dlg.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/dialogs/process_details_rules.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/dialogs/ui/selection/setup_file_request.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/run/run_time_windows.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/dialogs/setup_file_validators.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/wizard/ui/oven_setup_marker_grid.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/setup/ui/recipe/analysis_page_factory.h"
#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_reflow_page.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace simplified_details_local {

// The UINT constants are string-table or bitmap ids, turned into text by DetailsText or into
// pictures by LoadBitmapResource. Some texts are format strings filled by DetailsFormat, so a
// replacement text must keep its one string placeholder.
constexpr UINT kDetailsTitleText = 2101;
constexpr UINT kDetailsCaptionText = 368;
constexpr UINT kDetailsUnnamedCaption = 1286;
constexpr UINT kDetailsCloseText = 1161;
constexpr UINT kDetailsUnsavedChanges = 1351;
constexpr UINT kDetailsZoneHeader = 354;
constexpr UINT kDetailsSizeHeader = 356;
constexpr UINT kDetailsFirstHeader = 382;
constexpr UINT kDetailsSecondHeader = 381;
constexpr UINT kDetailsNewZoneName = 364;
// The part file buttons: load and save each of oven, recipe and product.
constexpr UINT kDetailsLoadPartText = 42160;
constexpr UINT kDetailsSavePartText = 42161;
constexpr UINT kDetailsNewProcessText = 42162;
constexpr UINT kDetailsOpenProcessText = 42163;
constexpr UINT kDetailsSaveProcessAsText = 42164;
constexpr UINT kDetailsPasswordText = 42991;
// The refusals of a chosen file.
constexpr UINT kDetailsConveyorOvenOnlyText = 174;
constexpr UINT kDetailsProductTypeRefusedText = 178;
constexpr UINT kDetailsConveyorProcessOnlyText = 236;
constexpr UINT kDetailsLastHeatedZoneText = 1624;
// The product area: its picture, probe positions, enlarged map and size.
constexpr UINT kDetailsLoadPictureText = 42165;
constexpr UINT kDetailsRemovePictureText = 42166;
constexpr UINT kDetailsClearProbesText = 42167;
constexpr UINT kDetailsEnlargeMapText = 42168;
constexpr UINT kDetailsLengthText = 42169;
constexpr UINT kDetailsWidthText = 42170;
// Side in pixels of the square that ScaledProductPicture makes from any loaded picture.
constexpr int kDetailsPictureSide = 400;
constexpr UINT kDetailsTravelText = 2116;
constexpr UINT kDetailsTravelBitmap = 556;
constexpr UINT kDetailsClearProbesBitmap = 554;
constexpr UINT kDetailsRemovePictureBitmap = 1580;
// The sized layout's pictures beside the zone buttons and the product size.
constexpr UINT kDetailsZoneLeftBitmap = 3367;
constexpr UINT kDetailsZoneRightBitmap = 3368;
constexpr UINT kDetailsSizeBitmap = 3412;
constexpr UINT kDetailsSizeHeadingText = 42480;
// The zone grid's header height and column widths (entries 0 to 3, the
// sized layout's 4 to 7), and the header height without a list.
constexpr UINT kDetailsHeaderHeightList = 294;
constexpr UINT kDetailsColumnWidthsList = 1701;
constexpr int kDetailsHeaderHeight = 20;
constexpr int kDetailsEnlargedWidth = 780;
constexpr int kDetailsEnlargedHeight = 580;
// The product limits in millimetres, 10 mm to 10 m. OnProductSizeChanged ignores typed values
// outside them, and DoDataExchange checks the same two limits when it saves.
constexpr double kDetailsSmallestProductMm = 10;
constexpr double kDetailsLargestProductMm = 10000;
// The analysis list: the reflow and wave-solder pages' texts, and the
// parameter sets the dialog offers with theirs.
constexpr UINT kDetailsReflowPageText = 392;
constexpr UINT kDetailsWaveSolderPageText = 171;
constexpr int kDetailsWaveSolderCategory = 4;
constexpr int kDetailsListMinimumRows = 5;
constexpr int kDetailsListMinimumItemHeight = 13;
struct SDetailsAnalysisPage
{
    int type;
    UINT textId;
};
// Pairs an analysis type with the text of its list entry. RebuildAnalysisPages looks each
// parameter set of the recipe up here and skips a type that is not listed, so a new kind of page
// needs a row here. The order of the list on screen follows the recipe, not this table.
constexpr SDetailsAnalysisPage kDetailsAnalysisPages[] = {{2, 423}, {3, 424}, {4, 425}, {5, 426}, {6, 427},
                                                         {7, 2610}, {9, 331}, {12, 947}, {29, 33647}};
// A new zone gets both a length and a duration, 1000 mm and 60000 ms (one minute), so it has a
// usable size whether the oven type in force measures zones by length or by time.
constexpr double kDetailsZoneLengthMm = 1000;
constexpr long long kDetailsZoneDurationMs = 60000;
// Limits of a cell in the zone size column: 5 mm to 500 m for a length. They are converted to the
// display unit before they reach the grid. A duration starts at one second and ends at the product
// limits' maximum time.
constexpr double kDetailsShortestZoneMm = 5;
constexpr double kDetailsLongestZoneMm = 500000;
constexpr long long kDetailsShortestZoneMs = 1000;
// Accepted range of the recipe time of a type-8 recipe, one second to 86400000 ms, which is 24
// hours. The upper value also limits zone durations when the formatter has no product limits.
constexpr long long kDetailsShortestRecipeTimeMs = 1000;
constexpr long long kDetailsLongestRecipeTimeMs = 86400000;
constexpr double kDetailsScaleLowest = 1;
constexpr double kDetailsScaleHighest = 500;
constexpr int kDetailsCountLowest = 1;
constexpr int kDetailsCountHighest = 20;
// The oven type code that shows the scale and count fields. Its recipes are the ones whose type-10
// value OnOvenTypeChanged remembers and restores.
constexpr int kDetailsKilnOvenType = 4;
constexpr UINT kDetailsScaleText = 41530;
constexpr UINT kDetailsCountText = 41531;
constexpr UINT kDetailsAppendText = 41532;
constexpr UINT kDetailsInsertText = 41533;
constexpr UINT kDetailsDeleteText = 41534;
constexpr UINT kDetailsAlignText = 41535;
constexpr UINT kDetailsAlignParameterText = 41536;
constexpr UINT kDetailsProbeOptionText = 41537;

// The oven types offered.
constexpr int kDetailsOvenTypes[] = {0, 1, 2, 3, 4, 5};

CString DetailsText(UINT id)
{
    // The string is copied into the CString, so the result does not depend on the lifetime of what
    // LoadStringText returns.
    return CString(LoadStringText(id).c_str());
}

CString DetailsMapped(UINT id)
{
    // The id goes through the industry mapping before it is loaded, so the same place in the
    // dialog can show a different wording for another industry setting. Use this instead of
    // DetailsText only for texts that take part in that mapping.
    return DetailsText(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)));
}

CString DetailsFormat(UINT id, const std::string& argument)
{
    CString text;
    // The argument goes in as a C string, because a variadic Format cannot take a std::string
    // object.
    text.Format(DetailsText(id), argument.c_str());
    return text;
}

bool IsWaveSolderType(int ovenType)
{
    return ovenType == 3 || ovenType == 5;
}

// The values the other kind of recipe had, kept while the program runs so
// that switching the oven type back restores them.
std::optional<double>& RememberedType10Value()
{
    // One slot for the whole program, not one per dialog or file. It stays empty until a recipe
    // first leaves type 10, and OnOvenTypeChanged restores nothing while it is empty.
    static std::optional<double> value;
    return value;
}
std::optional<double>& RememberedSpeed()
{
    static std::optional<double> value;
    return value;
}

// The type-10 value of a recipe in minutes: a kiln recipe keeps it as the
// push rate of its first line-speed entry (car length per interval).
double Type10Minutes(const CRecipe& recipe)
{
    // GetPushInterval fills this in. When the recipe has no usable first entry the result is 0,
    // which DoDataExchange replaces on screen if it is outside the accepted range.
    double minutes = 0.0;
    if (const auto* kiln = dynamic_cast<const CKilnRecipe*>(&recipe))
        return kiln->GetPushInterval(0, minutes) ? minutes : 0.0;
    return recipe.GetLineSpeed().GetSpeed(0);
}

// Sets the type-10 value of the first entry; a kiln recipe's entry keeps
// its car.
void SetType10Minutes(CRecipe& recipe, double minutes)
{
    auto* kiln = dynamic_cast<CKilnRecipe*>(&recipe);
    // Only a kiln recipe whose current type is the kiln type stores a push interval. Any other
    // recipe gets the value as its plain first line speed.
    if (kiln == nullptr || kiln->GetRecipeType() != CKilnRecipe::kKilnRecipeType) {
        recipe.GetLineSpeed().SetFirstSpeed(minutes);
        return;
    }
    // The push interval belongs to entry 0, so an empty line speed first gets one entry in its
    // present mode.
    if (kiln->GetLineSpeed().GetSpeedCount() == 0)
        kiln->GetLineSpeed().Initialise(kiln->GetLineSpeed().GetMode(), 1);
    double shown = 0.0;
    int car = 1;
    // The car of the entry is read back so that changing the minutes does not move it. An entry
    // that cannot be read, or a car below 1, falls back to car 1.
    if (!kiln->GetPushIntervalAndCar(0, shown, car) || car < 1)
        car = 1;
    kiln->SetPushInterval(0, minutes, car);
}

// The picture at the size a product keeps; the picture given is freed.
HDIB ScaledProductPicture(HDIB picture)
{
    QImage image;
    const bool read = DibToImage(picture, image);
    // Freed before the result of the conversion is looked at, so a picture that cannot be
    // converted is released as well. The caller must not use its handle after this call, whatever
    // comes back.
    DibFree(picture);
    if (!read)
        return nullptr;
    // The aspect ratio is not kept: a picture of 800 by 600 pixels becomes 400 by 400. The
    // returned block is a new one that the caller owns.
    return DibFromImage(image.scaled(kDetailsPictureSide, kDetailsPictureSide, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation));
}

} // namespace simplified_details_local

using namespace simplified_details_local;

// Builds the controls and their connections, but shows no data; OnInitDialog does that once the
// units formatter is known. Any template id other than the sized one gives the compact layout.
// Controls that belong to the other layout are still created and then hidden, so code that looks
// them up by id works in both layouts.
CSimplifiedProcessDetailsDlg::CSimplifiedProcessDetailsDlg(QWidget* parent, CVekfile* run, CProcessFile* processFile,
                                                           int templateId)
    : CDialog(templateId == IDD_SIZED ? IDD_SIZED : IDD_COMPACT, parent), m_run(run), m_file(processFile),
      m_nTemplate(templateId == IDD_SIZED ? IDD_SIZED : IDD_COMPACT), m_bProcessFileMode(run == nullptr)
{
    if (m_run != nullptr) {
        const int kind = m_run->GetRunType();
        // Without a run neither flag is touched here. The converted flag narrows the oven types
        // offered in OnInitDialog and the oven files taken in AcceptsOvenFile.
        m_bBaselineRun = kind == 4 || kind == 5;
        m_bConvertedRun = kind == 6 || kind == 7;
    }
    auto* layout = new QGridLayout(this);
    m_title = new QLabel;
    layout->addWidget(AddControl(m_title, IDC_TITLE), 0, 0, 1, 4);
    AddControl(new QLabel(this), IDC_TITLE_BESIDE)->hide();
    m_ovenType = new QComboBox;
    layout->addWidget(AddControl(m_ovenType, IDC_OVEN_TYPE), 1, 0, 1, 2);
    m_speedLabel = new QLabel;
    m_speed = new QLineEdit;
    layout->addWidget(AddControl(m_speedLabel, IDC_SPEED_LABEL), 1, 2);
    layout->addWidget(AddControl(m_speed, IDC_SPEED), 1, 3);
    m_scaleLabel = new QLabel(kalvix::ui::ToQString(DetailsText(kDetailsScaleText)));
    m_scale = new QLineEdit;
    m_countLabel = new QLabel(kalvix::ui::ToQString(DetailsText(kDetailsCountText)));
    m_count = new QLineEdit;
    layout->addWidget(AddControl(m_scaleLabel, IDC_SCALE_LABEL), 2, 0);
    layout->addWidget(AddControl(m_scale, IDC_SCALE), 2, 1);
    layout->addWidget(AddControl(m_countLabel, IDC_COUNT_LABEL), 2, 2);
    layout->addWidget(AddControl(m_count, IDC_COUNT), 2, 3);
    // Only the compact layout edits a kiln's scale and count.
    if (m_nTemplate != IDD_COMPACT)
        for (QWidget* control : {static_cast<QWidget*>(m_scaleLabel), static_cast<QWidget*>(m_scale),
                                 static_cast<QWidget*>(m_countLabel), static_cast<QWidget*>(m_count)})
            control->hide();
    m_grid = new CGXGrid(this);
    m_grid->setMinimumSize(420, 160);
    layout->addWidget(AddControl(m_grid, IDC_ZONE_GRID), 3, 0, 1, 4);
    auto* zoneButtons = new QHBoxLayout;
    m_append = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsAppendText)));
    m_insert = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsInsertText)));
    m_delete = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsDeleteText)));
    for (auto [button, id] : {std::pair{m_append, IDC_APPEND_ZONE}, std::pair{m_insert, IDC_INSERT_ZONE},
                              std::pair{m_delete, IDC_DELETE_ZONE}})
        zoneButtons->addWidget(AddControl(button, id));
    zoneButtons->addStretch(1);
    // The sized layout's pictures, framed, beside the zone buttons.
    for (auto [id, bitmap] : {std::pair{IDC_ZONE_FRAME_LEFT, 0u}, std::pair{IDC_ZONE_PICTURE_LEFT, kDetailsZoneLeftBitmap},
                              std::pair{IDC_ZONE_PICTURE_RIGHT, kDetailsZoneRightBitmap},
                              std::pair{IDC_ZONE_FRAME_RIGHT, 0u}}) {
        // A bitmap id of 0 means no picture: the label then serves as a vertical separator line.
        QLabel* picture = AddDetailsPicture(id, bitmap);
        if (bitmap == 0)
            picture->setFrameShape(QFrame::VLine);
        zoneButtons->addWidget(picture);
    }
    layout->addLayout(zoneButtons, 4, 0, 1, 4);
    m_align = new QCheckBox(kalvix::ui::ToQString(DetailsText(kDetailsAlignText)));
    m_alignParameter = new QCheckBox(kalvix::ui::ToQString(DetailsText(kDetailsAlignParameterText)));
    m_probeOption = new QCheckBox(kalvix::ui::ToQString(DetailsText(kDetailsProbeOptionText)));
    layout->addWidget(AddControl(m_align, IDC_ALIGN_PROBES), 5, 0, 1, 2);
    layout->addWidget(AddControl(m_alignParameter, IDC_ALIGN_PARAMETER), 5, 2);
    layout->addWidget(AddControl(m_probeOption, IDC_PROBE_OPTION), 5, 3);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"));
    buttons->addStretch(1);
    for (auto [button, id] : {std::pair{m_ok, static_cast<int>(IDOK)}, std::pair{m_cancel, static_cast<int>(IDCANCEL)},
                              std::pair{help, static_cast<int>(IDC_HELP_BUTTON)}})
        buttons->addWidget(AddControl(button, id));
    // The product: its probes on its picture and in their grid.
    auto* probes = new QHBoxLayout;
    m_probeGrid = new CProbeMapGrid(this);
    m_probeGrid->InitializeGrid();
    m_probeGrid->setMinimumSize(300, 140);
    probes->addWidget(AddControl(m_probeGrid, IDC_PROBE_GRID));
    m_probeMap = new CProbeMapEditor(this, 0);
    m_probeMap->setMinimumSize(260, 140);
    probes->addWidget(AddControl(m_probeMap, IDC_PROBE_MAP), 1);
    layout->addLayout(probes, 6, 0, 1, 5);
    auto* productRow = new QHBoxLayout;
    auto* loadPicture = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsLoadPictureText)));
    m_removePicture = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsRemovePictureText)));
    m_clearProbes = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsClearProbesText)));
    auto* enlarge = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsEnlargeMapText)));
    for (auto [button, id] : {std::pair{loadPicture, IDC_LOAD_PICTURE}, std::pair{m_removePicture, IDC_REMOVE_PICTURE},
                              std::pair{m_clearProbes, IDC_CLEAR_PROBES}, std::pair{enlarge, IDC_ENLARGE_MAP}})
        productRow->addWidget(AddControl(button, id));
    connect(loadPicture, &QPushButton::clicked, this, [this] { OnLoadPicture(); });
    connect(m_removePicture, &QPushButton::clicked, this, [this] { OnRemovePicture(); });
    connect(m_clearProbes, &QPushButton::clicked, this, [this] { OnClearProbePositions(); });
    connect(enlarge, &QPushButton::clicked, this, [this] { OnEnlargeProbeMap(); });
    // The sized layout edits the product's length and width here.
    m_productLength = new QLineEdit;
    m_productWidth = new QLineEdit;
    // Each size item has the sized layout's picture before it.
    productRow->addWidget(AddDetailsPicture(IDC_SIZE_PICTURE, kDetailsSizeBitmap));
    auto* sizeHeading = new QLabel(kalvix::ui::ToQString(DetailsText(kDetailsSizeHeadingText)));
    productRow->addWidget(AddControl(sizeHeading, IDC_SIZE_HEADING));
    if (m_nTemplate != IDD_SIZED)
        sizeHeading->hide();
    struct SSizeEdit
    {
        QLineEdit* edit;
        int id;
        int unitId;
        int labelId;
        UINT labelText;
        int pictureId;
    };
    for (const SSizeEdit& size : {SSizeEdit{m_productLength, IDC_PRODUCT_LENGTH, IDC_LENGTH_UNIT, IDC_LENGTH_LABEL,
                                            kDetailsLengthText, IDC_LENGTH_PICTURE},
                                  SSizeEdit{m_productWidth, IDC_PRODUCT_WIDTH, IDC_WIDTH_UNIT, IDC_WIDTH_LABEL,
                                            kDetailsWidthText, IDC_WIDTH_PICTURE}}) {
        auto* label = new QLabel(kalvix::ui::ToQString(DetailsText(size.labelText)));
        auto* unit = new QLabel;
        productRow->addWidget(AddDetailsPicture(size.pictureId, kDetailsSizeBitmap));
        productRow->addWidget(AddControl(label, size.labelId));
        productRow->addWidget(AddControl(size.edit, size.id));
        productRow->addWidget(AddControl(unit, size.unitId));
        // The lambda outlives the loop, so it captures its own copy of the id and not the loop's
        // struct. Qt emits textEdited for typing but not for setText, so filling the field from
        // the product does not come back as an edit.
        const int id = size.id;
        connect(size.edit, &QLineEdit::textEdited, this, [this, id] { OnProductSizeChanged(id); });
        if (m_nTemplate != IDD_SIZED) {
            label->hide();
            size.edit->hide();
            unit->hide();
        }
    }
    // The direction of travel beside the product, text and picture.
    productRow->addWidget(AddControl(new QLabel(kalvix::ui::ToQString(DetailsMapped(kDetailsTravelText))), IDC_TRAVEL_TEXT));
    auto* travel = new QLabel;
    QImage picture;
    if (kalvix::ui::LoadBitmapResource(kDetailsTravelBitmap, picture))
        travel->setPixmap(QPixmap::fromImage(picture));
    productRow->addWidget(AddControl(travel, IDC_TRAVEL_PICTURE));
    // The picture buttons carry their pictures where the language pack has them.
    for (auto [button, bitmap] : {std::pair{m_clearProbes, kDetailsClearProbesBitmap},
                                  std::pair{m_removePicture, kDetailsRemovePictureBitmap}})
        if (kalvix::ui::LoadBitmapResource(bitmap, picture))
            button->setIcon(QIcon(QPixmap::fromImage(picture)));
    productRow->addStretch(1);
    layout->addLayout(productRow, 9, 0, 1, 5);
    // Grid and map show the same product. An entry changed in the grid rebuilds the map, while a
    // probe moved on the map updates only its own grid row, so neither direction sets off the
    // other's full refresh.
    m_probeGrid->SetCallback([this](int code, CProbeMapGrid*, int, int) {
        if (code == CProbeMapGrid::kEntryChanged)
            RefreshProbeMap();
    });
    // A probe dragged on the picture moves in its row; a probe clicked
    // selects its row.
    m_probeMap->SetMoveCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent& data) {
        if (event == 2 && data.index >= 0)
            m_probeGrid->UpdateRows(data.index);
    });
    m_probeMap->SetProbeClickCallback([this](int, CProbeMapEditor*, const SProbeMapEvent& data) {
        // Probe indexes count from 0 and grid row 0 is the header, so probe 0 is selected in row 1
        // and probe 4 in row 5.
        if (data.index >= 0)
            m_probeGrid->SetCurrentCell(static_cast<ROWCOL>(data.index + 1), CProbeMapGrid::XColumn);
    });
    auto* files = new QHBoxLayout;
    struct SPartButton
    {
        int id;
        UINT partText;
        bool load;
        void (CSimplifiedProcessDetailsDlg::*handler)();
    };
    // One row per button: the control id, the name of the part put into the caption, whether it
    // loads or saves, and the method to call. Load and save of the same part share the part's text
    // id.
    const SPartButton partButtons[] = {
        {IDC_LOAD_OVEN, 1283, true, &CSimplifiedProcessDetailsDlg::OnLoadOven},
        {IDC_SAVE_OVEN, 1283, false, &CSimplifiedProcessDetailsDlg::OnSaveOven},
        {IDC_LOAD_RECIPE, 1285, true, &CSimplifiedProcessDetailsDlg::OnLoadRecipe},
        {IDC_SAVE_RECIPE, 1285, false, &CSimplifiedProcessDetailsDlg::OnSaveRecipe},
        {IDC_LOAD_PRODUCT, 1284, true, &CSimplifiedProcessDetailsDlg::OnLoadProduct},
        {IDC_SAVE_PRODUCT, 1284, false, &CSimplifiedProcessDetailsDlg::OnSaveProduct}};
    for (const SPartButton& part : partButtons) {
        const CString text = DetailsFormat(part.load ? kDetailsLoadPartText : kDetailsSavePartText,
                                           std::string(DetailsText(part.partText).GetString()));
        auto* button = new QPushButton(kalvix::ui::ToQString(text));
        files->addWidget(AddControl(button, part.id));
        // The table is a local of the constructor, so the connection keeps a copy of the method
        // pointer and no reference to the row.
        const auto handler = part.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    auto* newProcess = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsNewProcessText)));
    files->addWidget(AddControl(newProcess, IDC_NEW_PROCESS));
    connect(newProcess, &QPushButton::clicked, this, [this] { OnNewProcess(); });
    auto* openProcess = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsOpenProcessText)));
    auto* saveProcess = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsSaveProcessAsText)));
    files->addWidget(AddControl(openProcess, IDC_OPEN_PROCESS));
    files->addWidget(AddControl(saveProcess, IDC_SAVE_PROCESS_AS));
    connect(openProcess, &QPushButton::clicked, this, [this] { OnOpenProcess(); });
    connect(saveProcess, &QPushButton::clicked, this, [this] { OnSaveProcessAs(); });
    auto* password = new QPushButton(kalvix::ui::ToQString(DetailsText(kDetailsPasswordText)));
    files->addWidget(AddControl(password, IDC_PASSWORD));
    connect(password, &QPushButton::clicked, this, [this] { OnPassword(); });
    m_lock = new QLabel;
    m_lock->hide();
    files->addWidget(AddControl(m_lock, IDC_LOCK));
    files->addStretch(1);
    layout->addLayout(files, 7, 0, 1, 5);
    layout->addLayout(buttons, 8, 0, 1, 5);
    m_analysisList = new QListWidget;
    layout->addWidget(AddControl(m_analysisList, IDC_ANALYSIS_LIST), 0, 4, 3, 1);
    m_analysisFrame = new QWidget;
    m_analysisFrame->setMinimumSize(360, 220);
    layout->addWidget(AddControl(m_analysisFrame, IDC_ANALYSIS_FRAME), 3, 4, 3, 1);
    connect(m_analysisList, &QListWidget::currentRowChanged, this, [this] { OnAnalysisSelected(); });

    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(m_nTemplate);
    });
    // Setting the combo's index from code emits this signal too. m_bFilling keeps the type from
    // being applied to the oven while the list is being filled or LoadFromProcessFile selects the
    // entry.
    connect(m_ovenType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (!m_bFilling)
            OnOvenTypeChanged(true);
    });
    // Only clicks are forwarded, and OnZoneCellClicked then decides whether the cell is a zone
    // marker that may be toggled.
    connect(m_grid, &CGXGrid::mouseNotification, this, [this](UINT message, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (message == GXN_LBUTTONCLICKED && mouse != nullptr && !m_bFilling)
            OnZoneCellClicked(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
    connect(m_append, &QPushButton::clicked, this, [this] { OnAppendZone(); });
    connect(m_insert, &QPushButton::clicked, this, [this] { OnInsertZone(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteZone(); });
    // The three boxes share one handler because what one of them allows depends on the others.
    for (QCheckBox* box : {m_align, m_alignParameter, m_probeOption})
        connect(box, &QCheckBox::toggled, this, [this] { OnProbeOptionChanged(); });
    // FillZoneGrid writes through the same grid and would otherwise feed its own values back into
    // the model. Row 0 holds the headers and is not a zone.
    connect(m_grid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && change->nRow > 0 && !m_bFilling)
            OnZoneCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

// Creates a label for the sized layout and registers it under its id. In the compact layout it is
// hidden but still exists. A bitmap that is missing or has id 0 leaves an empty label, not an
// error.
QLabel* CSimplifiedProcessDetailsDlg::AddDetailsPicture(int id, UINT bitmap)
{
    auto* picture = new QLabel;
    QImage image;
    if (bitmap != 0 && kalvix::ui::LoadBitmapResource(bitmap, image))
        picture->setPixmap(QPixmap::fromImage(image));
    AddControl(picture, id);
    if (m_nTemplate != IDD_SIZED)
        picture->hide();
    return picture;
}

// The editor is a Qt child and is deleted by the base class, after this class's own members.
// Without this call it would still point to the probe map object that had already gone with those
// members.
CSimplifiedProcessDetailsDlg::~CSimplifiedProcessDetailsDlg()
{
    // The picture lets go of the probe map before the map goes.
    m_probeMap->SetProduct(nullptr, 0, nullptr);
}

// Rebuilds the map's view of the product. The editor is detached first, because resetting
// m_probeMapProduct destroys the object it points to. Call this after anything that changes the
// product's picture, size or probe positions; without a product the map is left detached.
void CSimplifiedProcessDetailsDlg::RefreshProbeMap()
{
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    m_probeMap->SetProduct(nullptr, 0, nullptr);
    m_probeMapProduct.reset();
    if (product == nullptr)
        return;
    m_probeMapProduct = std::make_unique<CProductProbeMap>(product);
    m_probeMap->SetProduct(m_probeMapProduct.get(), product->GetProbeMapEntryCount(), m_probeMapProduct->GetImage());
    m_probeMap->RecalcLayout();
    m_probeMap->Redraw();
}

// Fills the dialog in a fixed order: the units formatter first, since the grid and field texts
// need it, then the oven types, the grid and the size units, then the file's data, and last the
// lock state. Without an application formatter the shared one of CUnitsExchange is used.
BOOL CSimplifiedProcessDetailsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IAppServices* app = GetAppServices();
    m_units = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    if (m_units == nullptr)
        m_units = &CUnitsExchange::Formatter();
    m_title->setText(kalvix::ui::ToQString(DetailsMapped(kDetailsTitleText)));
    m_bFilling = true;
    m_ovenType->clear();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    const int family = options != nullptr ? options->GetProductFamily() : 0;
    for (int code : kDetailsOvenTypes) {
        // The oven type is stored as the item's data because row and code can differ. With types 3
        // and 5 left out for a converted run, type 4 sits in row 3. Look entries up with findData
        // and read them with currentData.
        if (m_bConvertedRun && IsWaveSolderType(code))
            continue;
        m_ovenType->addItem(kalvix::ui::ToQString(DetailsText(OvenTypeNameId(code, family))), code);
    }
    m_bFilling = false;
    m_grid->Initialize();
    m_grid->SetRowCount(0);
    m_grid->SetColCount(kZoneSecondColumn);
    m_grid->EnableCellSelection(FALSE);
    ApplyOptionsGridFont(m_grid, 510, FALSE);
    m_grid->EnableAllNotifications(TRUE);
    for (int id : {static_cast<int>(IDC_LENGTH_UNIT), static_cast<int>(IDC_WIDTH_UNIT)})
        static_cast<QLabel*>(GetDlgItem(id))->setText(kalvix::ui::ToQString(m_units->GetLengthUnitText()));
    LoadFromProcessFile();
    RefreshLockState();
    // On its own the dialog has no OK, and Cancel becomes Close. Leaving then goes through
    // OnCancel, which asks about unsaved changes.
    if (m_bProcessFileMode) {
        m_ok->hide();
        m_cancel->setText(kalvix::ui::ToQString(DetailsText(kDetailsCloseText)));
        // The snapshot holds the file as the controls give it back (the
        // oven's length from its zones, one speed per zone), so that only
        // the user's edits count as changes.
        if (m_file != nullptr) {
            UpdateData(TRUE);
            TakeSnapshot();
        }
    }
    return TRUE;
}

// Shows the whole file by selecting its oven type and running the central refresh. A file that
// lacks its oven, recipe or product is not shown at all. An oven type the combo does not offer
// selects the first entry, and OnOvenTypeChanged then writes that entry's type to the oven.
void CSimplifiedProcessDetailsDlg::LoadFromProcessFile()
{
    if (m_file == nullptr || m_file->GetOven() == nullptr || m_file->GetRecipe() == nullptr ||
        m_file->GetProduct() == nullptr)
        return;
    const int index = m_ovenType->findData(m_file->GetOven()->GetOvenTypeCode());
    m_bFilling = true;
    m_ovenType->setCurrentIndex(index >= 0 ? index : 0);
    m_bFilling = false;
    // Called directly because the combo's signal was held back, and because Qt sends none when the
    // index stays the same.
    OnOvenTypeChanged(true);
    UpdateCaption();
}

// Puts the process name in the window title. In process-file mode the path is shown, shortened
// from the left: a path of 60 characters becomes three dots and its last 47 characters, 50 in all.
// On a run only the file's base name is shown, and without a name the unnamed caption.
void CSimplifiedProcessDetailsDlg::UpdateCaption()
{
    CString name = m_file != nullptr ? m_file->GetProcessName() : CString();
    if (!name.IsEmpty()) {
        if (m_bProcessFileMode) {
            if (name.GetLength() > 50)
                name = "..." + name.Right(47);
        } else {
            name = CString(QFileInfo(kalvix::ui::ToQString(name)).completeBaseName().toStdString().c_str());
        }
    }
    const CString caption = name.IsEmpty() ? DetailsText(kDetailsUnnamedCaption)
                                           : DetailsText(kDetailsCaptionText) + ": " + name;
    setWindowTitle(kalvix::ui::ToQString(caption));
}

// Applies the combo's oven type to the model and brings all dependent controls in line. It also
// serves as the refresh after a part was loaded or the file was unlocked, with the type unchanged.
// Pass false for rebuildPages to keep the analysis pages and the selected one, as OnLoadProduct
// does.
void CSimplifiedProcessDetailsDlg::OnOvenTypeChanged(bool rebuildPages)
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    if (oven == nullptr || recipe == nullptr || product == nullptr || m_ovenType->currentIndex() < 0)
        return;
    const int type = m_ovenType->currentData().toInt();
    // Read before the oven type is set, since adapting the recipe can change its type. The
    // comparison with the later value tells whether the recipe entered or left type 10.
    const int before = recipe->GetRecipeType();
    CLineSpeed& speed = recipe->GetLineSpeed();
    // Example: a type-10 recipe at 12 minutes is switched to a conveyor oven, so 12 is remembered
    // here. Switching back later makes the type 10 again, and the 12 is put back below. The line
    // speed travels the other way in its own slot.
    if (before == 10 && type != kDetailsKilnOvenType)
        RememberedType10Value() = Type10Minutes(*recipe);
    else if (before != 10 && type == kDetailsKilnOvenType)
        RememberedSpeed() = speed.GetSpeed(0);
    // The order matters: the recipe is adapted to the type the oven has now, and ApplyOvenType
    // then works on an oven and recipe that fit each other.
    oven->SetOvenTypeCode(type);
    if (!recipe->IsCompatibleWithOven(oven, 1))
        recipe->AdaptToOven(*oven);
    m_file->ApplyOvenType();
    // Read again after the adaptation. A value is restored only when the type really crossed into
    // or out of 10 and one had been remembered, so a plain refresh leaves the speed alone.
    const int after = recipe->GetRecipeType();
    if (before == 10 && after != 10 && RememberedSpeed())
        recipe->GetLineSpeed().SetFirstSpeed(*RememberedSpeed());
    else if (before != 10 && after == 10 && RememberedType10Value())
        SetType10Minutes(*recipe, *RememberedType10Value());
    if (IsWaveSolderType(type))
        m_file->SetUpWaveSolder();
    if (m_nTemplate == IDD_COMPACT)
        for (QWidget* control : {static_cast<QWidget*>(m_scaleLabel), static_cast<QWidget*>(m_scale),
                                 static_cast<QWidget*>(m_countLabel), static_cast<QWidget*>(m_count)})
            control->setVisible(type == kDetailsKilnOvenType);
    // The zone positions are renewed before the grid, the pages and the other controls read the
    // oven.
    oven->RecalculateZonePositions();
    FillZoneGrid();
    UpdateSpeedLabel();
    if (rebuildPages)
        RebuildAnalysisPages();

    const SOvenTypeProbeOptions options = ProbeOptionsOfOvenType(type, IsTimedOvenType(type), m_bConvertedRun);
    if (options.forceAlignmentMode)
        product->SetProbeAlignmentMode(1);
    product->m_bProbeMapOption = options.probeOptionFlag;
    m_align->setVisible(options.boxesShown);
    m_alignParameter->setVisible(options.boxesShown);
    // The direction of travel means something only on a conveyor.
    for (int id : {static_cast<int>(IDC_TRAVEL_TEXT), static_cast<int>(IDC_TRAVEL_PICTURE)})
        GetDlgItem(id)->setVisible(!IsTimedOvenType(type));
    // Fills the fields and check boxes from the model, after the type and the probe options have
    // been settled above.
    UpdateData(FALSE);
    m_probeGrid->SetUnitsFormatter(m_units);
    m_probeGrid->SetProduct(product);
    m_probeGrid->Rebuild();
    RefreshProbeMap();
    UpdatePictureButtons();
    // Called directly because a check box sends toggled only when its state changes. Without this
    // the enabled states would stay those of the former type when the boxes happen to hold the
    // same values.
    OnProbeOptionChanged();
    m_ovenType->setFocus(Qt::OtherFocusReason);
}

// The one entry field holds a time for recipe type 8, minutes for type 10 and a line speed for the
// rest. The label and unit chosen here must match the three branches of DoDataExchange that read
// the same field.
void CSimplifiedProcessDetailsDlg::UpdateSpeedLabel()
{
    const CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (recipe == nullptr || m_units == nullptr)
        return;
    const int type = recipe->GetRecipeType();
    const UINT id = SpeedLabelIdOfRecipeType(type);
    const std::string unit = type == 8    ? TimeUnitLabel(*m_units)
                             : type == 10 ? m_units->GetTimeUnitName(false, 0, false)
                                          : m_units->GetSpeedUnitText();
    m_speedLabel->setText(kalvix::ui::ToQString(DetailsFormat(id, unit)));
}

// Takes the header height and column widths from resource lists, with entries offset by 4 for the
// sized layout. A width that is missing or not positive leaves the column as it is.
void CSimplifiedProcessDetailsDlg::SizeZoneGrid()
{
    int height = GetResourceListWidth(0, kDetailsHeaderHeightList, kDetailsHeaderHeight);
    m_grid->SetRowHeight(0, height);
    // Four listed widths; the second temperature is as wide as the first.
    const int offset = m_nTemplate == IDD_SIZED ? 4 : 0;
    for (int column = kZoneNumberColumn; column <= kZoneSecondColumn; ++column) {
        int width = 0;
        const int entry = std::min(column, static_cast<int>(kZoneFirstColumn)) - 1 + offset;
        if (GetResourceListInt(entry, kDetailsColumnWidthsList, &width) && width > 0)
            m_grid->SetColWidth(column, width);
    }
}

// Rebuilds the grid from the oven's inner zones, where row r shows zone r and the recipe settings
// of index r. m_bFilling is set for the whole fill and must be cleared on each way out after that,
// or later edits by the user would be ignored.
void CSimplifiedProcessDetailsDlg::FillZoneGrid()
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    const CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (oven == nullptr || recipe == nullptr || m_units == nullptr)
        return;
    m_bFilling = true;
    CGXGrid* grid = m_grid;
    const bool timed = IsTimedOvenType(oven->GetOvenTypeCode());
    const std::string temperatureUnit = m_units->GetTemperatureUnitText();
    // Dropping all rows first clears the cell types and the covered cells of the former content,
    // such as the single row shown for an oven without zones.
    grid->SetRowCount(0);
    grid->SetColCount(kZoneSecondColumn);
    grid->SetValueRange(CGXRange(0, kZoneNameColumn), DetailsText(kDetailsZoneHeader));
    grid->SetValueRange(CGXRange(0, kZoneSizeColumn),
                        DetailsFormat(kDetailsSizeHeader,
                                      timed ? TimeUnitLabel(*m_units) : m_units->GetLengthUnitText()));
    grid->SetValueRange(CGXRange(0, kZoneFirstColumn), DetailsFormat(kDetailsFirstHeader, temperatureUnit));
    grid->SetValueRange(CGXRange(0, kZoneSecondColumn), DetailsFormat(kDetailsSecondHeader, temperatureUnit));
    SizeZoneGrid();
    const int inner = oven->GetZoneCount(0, 1);
    // Other methods test this flag so that they do not treat row 1 as a zone while it only carries
    // the message. It is renewed on each fill.
    m_bNoZonesRow = inner == 0;
    if (m_bNoZonesRow) {
        grid->SetRowCount(static_cast<ROWCOL>(ZoneGridRowCount(0)));
        grid->SetCoveredCellsRowCol(1, 0, 1, kZoneSecondColumn);
        grid->SetStyleRange(CGXRange(1, 0, 1, kZoneSecondColumn),
                            CGXStyle().SetInterior(kNoInnerZonesRowColour).SetEnabled(FALSE).SetReadOnly(TRUE));
        grid->SetValueRange(CGXRange(1, 0), DetailsText(IDS_NO_INNER_ZONES));
        // Filling also changes the model here: an oven without inner zones has length 0.
        oven->SetLength(CMillimeters(0, kLengthMillimeters));
        m_bFilling = false;
        UpdateZoneButtons();
        return;
    }
    grid->SetRowCount(static_cast<ROWCOL>(inner));
    const int lengthUnit = m_units->GetLengthUnit();
    // A negative number of decimals would wrap when cast to WORD, -1 to 65535, so it is raised to
    // 0 first.
    const WORD lengthDecimals = static_cast<WORD>(std::max(0, m_units->GetLengthDecimals(false, 0, false)));
    const WORD temperatureDecimals = static_cast<WORD>(std::max(0, m_units->GetTemperatureDecimals()));
    const CProductLimits* limits = m_units->GetProductLimits();
    const long long longestMs = limits != nullptr ? limits->GetMaximumTime() : kDetailsLongestRecipeTimeMs;
    // The limits are converted once into the display unit, since the cells hold and check display
    // values. Without product limits the range is -1000 to 10000 in whatever unit is shown.
    const double coolest = limits != nullptr ? m_units->ConvertTemperatureForDisplay(limits->GetMinimumTemperature())
                                             : -1000.0;
    const double hottest = limits != nullptr ? m_units->ConvertTemperatureForDisplay(limits->GetMaximumTemperature())
                                             : 10000.0;
    const int timeType = TimeFormatToGridTimeType(m_units->GetTimeUnit());
    const COvenSettings& settings = recipe->GetOvenSettings();
    int heatedNumber = 0;
    for (int r = 1; r <= inner; ++r) {
        const CZone* zone = oven->GetZone(r);
        if (zone == nullptr)
            continue;
        const DWORD row = static_cast<DWORD>(r);
        if (HasHeatedZoneNumbering()) {
            // A filled marker numbers the heated zones; an unheated zone's
            // marker stays blank.
            COvenSetupMarkerGrid markers(grid);
            SMarkerCellStyle style;
            InitGridCellStyle(style, 4, 1);
            // The number counts heated zones only: for zones heated, unheated, heated the markers
            // read 1, blank, 2, while the grid rows are 1, 2, 3.
            const bool heated = zone->IsHeated() != 0;
            const CString label = heated ? CString(std::to_string(++heatedNumber).c_str()) : CString();
            SetGridCellMarker(style, &markers, label, heated ? TRUE : FALSE, r, kZoneNumberColumn);
            grid->SetStyleRange(CGXRange(row, kZoneNumberColumn), CGXStyle().SetReadOnly(TRUE));
        } else {
            grid->MakeCellAHeader(row, kZoneNumberColumn, std::to_string(r).c_str());
        }
        grid->SetValueRange(CGXRange(row, kZoneNameColumn), zone->GetName());
        if (timed) {
            // The size column holds a time for timed ovens and a length for the others.
            // OnZoneCellChanged makes the same distinction when it reads the cell, so the two must
            // change together.
            grid->MakeCellATime(row, kZoneSizeColumn, 1, timeType);
            grid->SetTimeEditRange(row, kZoneSizeColumn, kDetailsShortestZoneMs, longestMs);
            grid->SetCellValue(row, kZoneSizeColumn, zone->GetDuration().GetMilliseconds(), kDetailsShortestZoneMs,
                               longestMs);
        } else {
            grid->MakeCellANumberEdit(row, kZoneSizeColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                      GX_NUMBER_DOUBLE);
            grid->SetCellValue(row, kZoneSizeColumn, MillimetersToLengthUnit(zone->GetLength().GetMillimeters(), lengthUnit),
                               lengthDecimals, MillimetersToLengthUnit(kDetailsShortestZoneMm, lengthUnit),
                               MillimetersToLengthUnit(kDetailsLongestZoneMm, lengthUnit));
        }
        CDegreesC first, second;
        int timedZone = 0;
        // When the recipe has no settings for this zone, both temperatures show 0 in the display
        // unit, not a converted value.
        const bool known = settings.GetZoneSettings(r, first, second, timedZone);
        for (auto [column, value] : {std::pair{kZoneFirstColumn, first}, std::pair{kZoneSecondColumn, second}}) {
            grid->MakeCellANumberEdit(row, static_cast<DWORD>(column), GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                      GX_NUMBER_DOUBLE);
            grid->SetCellValue(row, static_cast<DWORD>(column),
                               known ? m_units->ConvertTemperatureForDisplay(value) : 0.0, temperatureDecimals,
                               coolest, hottest);
        }
    }
    grid->EnableCellSelection(FALSE);
    m_bFilling = false;
    UpdateZoneButtons();
}

// Decides which zone controls can be used, from the number of inner zones, the oven type and
// whether the set-up is fixed. FillZoneGrid calls it on each completed fill, so a change in the
// number of zones is followed here.
void CSimplifiedProcessDetailsDlg::UpdateZoneButtons()
{
    const COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    const int inner = oven != nullptr ? oven->GetZoneCount(0, 1) : 0;
    const bool editable = !IsSetUpFixed();
    m_append->setEnabled(editable && CanAddInnerZone(inner));
    m_insert->setEnabled(editable && CanAddInnerZone(inner));
    m_delete->setEnabled(editable && !m_bNoZonesRow);
    // The enabled state is more than appearance: DoDataExchange stores the entry in this field
    // only while it is enabled. With a timed oven or without zones the recipe therefore keeps its
    // value.
    m_speed->setEnabled(editable && inner > 0 && oven != nullptr && !IsTimedOvenType(oven->GetOvenTypeCode()));
    m_scale->setEnabled(editable && inner > 0);
    m_count->setEnabled(editable && inner > 0);
}

// Writes one changed cell straight into the oven or the recipe. A value the grid cannot read
// leaves the model as it was, and the message row of an empty oven is ignored.
void CSimplifiedProcessDetailsDlg::OnZoneCellChanged(int row, int column)
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (oven == nullptr || recipe == nullptr || m_bNoZonesRow || IsSetUpFixed() || row < 1 ||
        row > oven->GetZoneCount(0, 1))
        return;
    CZone* zone = oven->GetZone(row);
    const DWORD r = static_cast<DWORD>(row);
    int error = 0;
    if (column == kZoneNameColumn) {
        zone->SetName(m_grid->GetCellCStringValue(r, kZoneNameColumn));
    } else if (column == kZoneSizeColumn) {
        if (IsTimedOvenType(oven->GetOvenTypeCode())) {
            long long ms = 0;
            if (m_grid->GetCellTimeValue(r, kZoneSizeColumn, ms))
                zone->SetDuration(CMilliseconds(ms));
        } else {
            const double value = m_grid->GetCellDoubleValue(r, kZoneSizeColumn, error);
            if (!error)
                zone->SetLength(
                    CMillimeters(LengthUnitToMillimeters(value, m_units->GetLengthUnit()), kLengthMillimeters));
        }
        // A changed size moves the zones behind this one, so the positions are renewed.
        oven->RecalculateZonePositions();
    } else if (column == kZoneFirstColumn || column == kZoneSecondColumn) {
        // A first temperature is also taken as the second one.
        if (column == kZoneFirstColumn) {
            const CString typed = m_grid->GetCellCStringValue(r, kZoneFirstColumn);
            // Writing the second cell sends a change notification of its own, which would call
            // this method again. The flag suppresses it; the temperatures of both cells are stored
            // together below.
            m_bFilling = true;
            m_grid->SetValueRange(CGXRange(r, kZoneSecondColumn), typed);
            m_bFilling = false;
        }
        CDegreesC first, second;
        // Both cells are read before anything is stored, so one unreadable temperature leaves the
        // pair unchanged. Example: typing 150 as the first sets both to 150; typing 160 as the
        // second afterwards gives 150 and 160.
        const double firstValue = m_grid->GetCellDoubleValue(r, kZoneFirstColumn, error);
        if (error)
            return;
        const double secondValue = m_grid->GetCellDoubleValue(r, kZoneSecondColumn, error);
        if (error)
            return;
        m_units->ConvertTemperatureFromDisplay(firstValue, first);
        m_units->ConvertTemperatureFromDisplay(secondValue, second);
        COvenSettings& settings = recipe->GetOvenSettings();
        // The settings are indexed like the grid, from 1 for the first inner zone, so a count
        // equal to the row is one too few. With 3 entries, row 3 is out of range and the settings
        // are enlarged to the oven's full zone count.
        if (settings.GetZoneCount() <= row)
            settings.SetZoneCount(oven->GetZoneCount());
        settings.SetZoneTemperatures(row, first, second);
    }
}

// Adds a zone of standard size and lets the recipe follow. The recipe is adapted before the grid
// is filled, because the fill reads the recipe's settings for the new zone. The caret ends in the
// size cell of the last inner zone.
void CSimplifiedProcessDetailsDlg::OnAppendZone()
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (oven == nullptr || recipe == nullptr || !CanAddInnerZone(oven->GetZoneCount(0, 1)))
        return;
    oven->InsertNewZone(-1, kDetailsNewZoneName, kDetailsZoneLengthMm, kDetailsZoneDurationMs);
    recipe->AdaptToOven(*oven);
    oven->RecalculateZonePositions();
    FillZoneGrid();
    m_grid->SetCurrentCell(static_cast<ROWCOL>(oven->GetZoneCount(0, 1)), kZoneSizeColumn);
}

void CSimplifiedProcessDetailsDlg::OnInsertZone()
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (oven == nullptr || recipe == nullptr || !CanAddInnerZone(oven->GetZoneCount(0, 1)))
        return;
    ROWCOL row = 0, column = 0;
    if (m_bNoZonesRow || !m_grid->GetCurrentCell(row, column) || row < 1 ||
        static_cast<int>(row) > oven->GetZoneCount(0, 1)) {
        // Without a caret on a zone row there is no place to insert at, so the zone is appended.
        OnAppendZone();
        return;
    }
    CZone zone;
    zone.SetLength(CMillimeters(kDetailsZoneLengthMm, kLengthMillimeters));
    zone.SetDuration(CMilliseconds(kDetailsZoneDurationMs));
    oven->InsertZone(static_cast<int>(row), zone);
    COvenSettings& settings = recipe->GetOvenSettings();
    // The settings get an entry at the same index as the oven, so that the temperatures of the
    // zones behind it stay with their zones. Adapting alone takes over when the recipe has no
    // settings yet. The new entry starts at 0 for both temperatures.
    if (settings.GetZoneCount() > 0)
        settings.InsertZone(static_cast<int>(row), CDegreesC(0, 0), CDegreesC(0, 0), 0);
    recipe->AdaptToOven(*oven);
    oven->RecalculateZonePositions();
    FillZoneGrid();
    m_grid->SetCurrentCell(row, column);
}

// A click on a zone's number switches it between heated and unheated, if the oven allows it for
// that zone. The grid is filled anew since the numbers of the heated zones behind it can shift.
void CSimplifiedProcessDetailsDlg::OnZoneCellClicked(int row, int column)
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    if (oven == nullptr || !HasHeatedZoneNumbering() || m_bNoZonesRow || IsSetUpFixed() || column != kZoneNumberColumn ||
        row < 1 ||
        row > oven->GetZoneCount(0, 1) || !oven->CanToggleZoneHeated(row))
        return;
    oven->SetZoneHeated(row, oven->IsZoneHeated(row) ? 0 : 1);
    FillZoneGrid();
}

void CSimplifiedProcessDetailsDlg::OnDeleteZone()
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (oven == nullptr || recipe == nullptr || m_bNoZonesRow)
        return;
    const int inner = oven->GetZoneCount(0, 1);
    ROWCOL row = 0, column = 0;
    // Without a caret on a zone the last inner zone is the one deleted.
    int index = inner;
    if (m_grid->GetCurrentCell(row, column) && row >= 1 && static_cast<int>(row) <= inner)
        index = static_cast<int>(row);
    // The oven keeps a heated zone while it has more than one.
    if (HasHeatedZoneNumbering() && inner > 1 && oven->GetHeatedZoneCount() == 1 && oven->IsZoneHeated(index)) {
        // The only heated zone is refused while other inner zones exist. If it is the only inner
        // zone left it can go, and the oven is then empty. The caret returns to the refused zone.
        ShowMessageBox(kDetailsLastHeatedZoneText, MB_OK | MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_grid->SetCurrentCell(static_cast<ROWCOL>(index), column > 0 ? column : static_cast<ROWCOL>(kZoneSizeColumn));
        return;
    }
    oven->RemoveZone(index);
    oven->RecalculateZonePositions();
    // The settings lose the same index as the oven, or the temperatures of the following zones
    // would move to their neighbours.
    recipe->GetOvenSettings().RemoveZone(index);
    FillZoneGrid();
    const int left = oven->GetZoneCount(0, 1);
    // The caret stays on the same row, now the next zone, or moves to the new last one. With 5
    // zones, deleting 2 leaves it on row 2 and deleting 5 puts it on row 4.
    if (left > 0)
        m_grid->SetCurrentCell(static_cast<ROWCOL>(std::min(index, left)), kZoneSizeColumn);
}

// Derives what the three probe boxes allow from their present states, and sets the parameter box
// itself. That box is blocked meanwhile, since its toggled signal would call this method again. A
// fixed set-up disables the boxes and the editing whatever their states are.
void CSimplifiedProcessDetailsDlg::OnProbeOptionChanged()
{
    const SProbeAlignmentBoxes boxes =
        ProbeAlignmentBoxesOf(m_align->isChecked(), m_alignParameter->isChecked(), m_probeOption->isChecked());
    const QSignalBlocker blockParameter(m_alignParameter);
    const bool editable = !IsSetUpFixed();
    m_alignParameter->setChecked(boxes.parameterChecked);
    m_alignParameter->setEnabled(editable && boxes.parameterEnabled);
    m_probeOption->setEnabled(editable && boxes.optionEnabled);
    // The probes are placed by hand only while they are aligned and not
    // both options hold them.
    const BOOL probeEditing = editable && boxes.probeEditing ? TRUE : FALSE;
    m_probeMap->EnableEditor(probeEditing);
    m_probeGrid->EnableEditing(probeEditing, TRUE);
}

// Moves data between the controls and the process file. Loading fills all sections; saving stores
// those set in m_nExchangeSections, where 1 is the oven, 2 the recipe and 4 the product. Nothing
// is exchanged if a part or the units formatter is missing.
void CSimplifiedProcessDetailsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    if (oven == nullptr || recipe == nullptr || product == nullptr || m_units == nullptr)
        return;
    const bool saving = pDX->m_bSaveAndValidate != FALSE;
    // A locked file takes nothing from the controls.
    if (saving && IsLocked())
        return;
    // A read-only set-up takes only the limits of the page on show.
    if (saving && IsSetUpFixed()) {
        // The shown page stays editable in a read-only set-up, so its data is taken, and a page
        // that refuses it fails the exchange.
        if (m_shownPage != nullptr && !m_shownPage->UpdateData(TRUE))
            pDX->Fail();
        return;
    }
    const int type = recipe->GetRecipeType();

    // Loading ignores the section bits. Saving with a value of 5 would take the oven and the
    // product but not the recipe.
    const bool ovenSection = !saving || (m_nExchangeSections & 1) != 0;
    const bool recipeSection = !saving || (m_nExchangeSections & 2) != 0;
    const bool productSection = !saving || (m_nExchangeSections & 4) != 0;

    // The oven: a kiln's scale and count (compact layout).
    if (ovenSection && m_nTemplate == IDD_COMPACT && oven->GetOvenTypeCode() == kDetailsKilnOvenType) {
        double scale = oven->GetScale();
        int count = oven->GetCount();
        CUnitsExchange::DDX_Double(pDX, IDC_SCALE, scale, 2);
        CUnitsExchange::DDV_Double(pDX, scale, kDetailsScaleLowest, kDetailsScaleHighest);
        DDX_Text(pDX, IDC_COUNT, count);
        DDV_MinMaxInt(pDX, count, kDetailsCountLowest, kDetailsCountHighest);
        if (saving) {
            // Stored before the recipe part below, which derives a kiln's car length and positions
            // from this scale and count.
            oven->SetScale(scale);
            oven->SetCount(count);
        }
    }
    if (saving) {
        DDV_Grid(pDX, m_grid);
        DDV_Grid(pDX, m_probeGrid);
        // This and the grid checks run for any section. The oven's length must be current before
        // the recipe part, because the car length is calculated from it.
        oven->SetLength(oven->GetZonesLength(1, 1));
    }

    // The recipe: the analysis page on show must accept its data first.
    if (saving && recipeSection && m_shownPage != nullptr && !m_shownPage->UpdateData(TRUE)) {
        pDX->Fail();
        return;
    }
    // The recipe: its time, type-10 value or line speed.
    const CProductLimits* limits = m_units->GetProductLimits();
    if (recipeSection && type == 8) {
        std::int64_t ms = recipe->GetLegacyTime().GetMilliseconds();
        CUnitsExchange::DDX_Time(pDX, IDC_SPEED, ms);
        // The field is converted in either direction, but checked and stored only when the user
        // could edit it.
        if (saving && m_speed->isEnabled()) {
            CUnitsExchange::DDV_Time(pDX, ms, CMilliseconds(kDetailsShortestRecipeTimeMs),
                                     CMilliseconds(kDetailsLongestRecipeTimeMs));
            recipe->SetLegacyTime(CMilliseconds(ms));
        }
    } else if (recipeSection && type == 10) {
        double minutes = Type10Minutes(*recipe);
        // Only the value on screen is replaced. The recipe keeps its own until a save stores the
        // field.
        if (!saving && !IsType10MinutesAccepted(minutes))
            minutes = 500.0;
        CUnitsExchange::DDX_Double(pDX, IDC_SPEED, minutes, 2);
        if (saving && m_speed->isEnabled()) {
            if (!IsType10MinutesAccepted(minutes)) {
                // The range check comes first with its limits, 0.1667 to 1000 minutes. The second
                // test covers a value that is still not accepted afterwards and fails the exchange
                // at the field.
                CUnitsExchange::DDV_Double(pDX, minutes, 0.1667, 1000.0, true, 2);
                if (!IsType10MinutesAccepted(minutes)) {
                    pDX->PrepareEditCtrl(IDC_SPEED);
                    pDX->Fail();
                }
            }
            // A kiln's car length and car positions follow its scale and
            // count before the push rate is taken from the car length.
            if (auto* kiln = dynamic_cast<CKilnRecipe*>(recipe);
                kiln != nullptr && oven->GetScale() > 0.0 && oven->GetCount() > 0) {
                // Example: an oven of 9000 mm with scale 1.5 and count 3 gives a car length of
                // 9000 / 1.5 / 3 = 2000 mm. The positions are 3 * 1.5 = 4.5, cut to 4. Zero or
                // negative values skip this step, which also avoids a division by zero.
                kiln->SetCarLength(CMillimeters(oven->GetLength().GetMillimeters() / oven->GetScale() /
                                                    oven->GetCount(),
                                                kLengthMillimeters));
                kiln->SetCarPositions(static_cast<int>(oven->GetCount() * oven->GetScale()));
            }
            SetType10Minutes(*recipe, minutes);
        }
    } else if (recipeSection) {
        double speed = recipe->GetLineSpeed().GetSpeed(0);
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED, speed);
        if (saving && m_speed->isEnabled()) {
            // Without product limits the speed is stored unchecked against a range.
            if (limits != nullptr)
                CUnitsExchange::DDV_LineSpeed(pDX, speed, limits->GetMinimumLineSpeed(),
                                              limits->GetMaximumLineSpeed());
            CLineSpeed& line = recipe->GetLineSpeed();
            // The line speed gets one entry per inner zone, all with the typed speed: with 3 zones
            // and a speed of 80 the entries are 80, 80, 80. At least one entry is kept, since
            // loading reads entry 0.
            const int zones = std::max(1, oven->GetZoneCount(0, 1));
            line.Initialise(line.GetMode(), zones);
            for (int i = 0; i < zones; ++i)
                line.SetSpeed(i, speed);
        }
    }

    if (!productSection)
        return;
    // The product's probe alignment.
    int align = product->GetProbeAlignmentMode() != 0 || product->GetProbeAlignmentParameter() != 0 ? 1 : 0;
    // The alignment box is loaded as checked when either the mode or the parameter is set, because
    // the parameter implies alignment.
    int parameter = product->GetProbeAlignmentParameter() != 0 ? 1 : 0;
    int option = product->m_bProbeMapOption != 0 ? 1 : 0;
    DDX_Check(pDX, IDC_ALIGN_PROBES, align);
    DDX_Check(pDX, IDC_ALIGN_PARAMETER, parameter);
    DDX_Check(pDX, IDC_PROBE_OPTION, option);
    // The sized layout: the product's length and width (taken while typed,
    // checked here).
    if (m_nTemplate == IDD_SIZED) {
        for (auto [id, edit] : {std::pair{static_cast<int>(IDC_PRODUCT_LENGTH), m_productLength},
                                std::pair{static_cast<int>(IDC_PRODUCT_WIDTH), m_productWidth}}) {
            double mm = (id == IDC_PRODUCT_LENGTH ? product->GetLength() : product->GetWidth()).GetMillimeters();
            if (!saving) {
                // Filling the field must not look like an edit by the user.
                const QSignalBlocker quiet(edit);
                CUnitsExchange::DDX_Length(pDX, id, mm);
            } else {
                CUnitsExchange::DDX_Length(pDX, id, mm);
                // OnProductSizeChanged has already stored a valid size, so this only reports an
                // invalid one. A typed 5 mm never reached the product, and here it fails the 10 mm
                // limit.
                CUnitsExchange::DDV_Length(pDX, mm, CMillimeters(kDetailsSmallestProductMm, kLengthMillimeters),
                                           CMillimeters(kDetailsLargestProductMm, kLengthMillimeters));
            }
        }
    }
    if (saving) {
        if (!IsWaveSolderType(oven->GetOvenTypeCode())) {
            // A checked parameter forces the mode to 1 whatever the alignment box says. For oven
            // types 3 and 5 mode and parameter stay as they are, and only the option flag is
            // stored.
            product->SetProbeAlignmentMode(parameter ? 1 : align);
            product->SetProbeAlignmentParameter(parameter);
        }
        product->m_bProbeMapOption = option;
    }
}

void CSimplifiedProcessDetailsDlg::OnOK()
{
    // A file locked all along goes back as it came; one locked here (a new
    // password) had its edits taken when it was locked.
    if (IsLocked()) {
        // UpdateData would take nothing from a locked file, so the result depends on whether the
        // file was editable at some time while the dialog was open.
        EndDialog(m_bWasEditable ? IDOK : IDCANCEL);
        return;
    }
    // A refused value keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (oven != nullptr && recipe != nullptr && !recipe->IsCompatibleWithOven(oven, 1))
        recipe->AdaptToOven(*oven);
    EndDialog(IDOK);
}

// Takes the controls of one part before that part is saved, so that a wrong entry belonging to
// another part does not stop it; the two grids are checked in any case. The mask must go back to
// 7, or later exchanges would silently store only this part.
bool CSimplifiedProcessDetailsDlg::UpdateSection(int section)
{
    m_nExchangeSections = section;
    const BOOL taken = UpdateData(TRUE);
    m_nExchangeSections = 7;
    return taken != FALSE;
}

// Without a snapshot there are no changes to report. That is the case on a run, where TakeSnapshot
// does nothing.
bool CSimplifiedProcessDetailsDlg::HasChanges() const
{
    return m_snapshot != nullptr && m_file != nullptr && !m_file->IsEqual(*m_snapshot);
}

// Returns true when the caller may go on to close the dialog or replace the file. It stops the
// caller when a control refuses its value, the user cancels, or saving fails. Answering No goes on
// and leaves the edits in the file in memory.
bool CSimplifiedProcessDetailsDlg::ResolveChanges()
{
    if (!m_bProcessFileMode)
        return true;
    // The controls are taken first, since a value still in a field is not in the file yet and
    // would be missed by the comparison.
    if (!IsLocked() && !UpdateData(TRUE))
        return false;
    if (!HasChanges())
        return true;
    const int answer = ShowMessageBox(kDetailsUnsavedChanges, MB_YESNOCANCEL | MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        const CString path = m_file->GetProcessName();
        // A new process has no path and so nowhere to go; OnSaveProcessAs gives it one. Until then
        // Yes keeps the caller from going on.
        if (path.IsEmpty() || !SaveProcessFile(m_file, path))
            return false;
        TakeSnapshot();
    }
    return true;
}

// Keeps a copy of the file as it stands after a load or save, for HasChanges to compare with. Take
// it only when the controls have been exchanged, or values normalised by the exchange would later
// count as edits.
void CSimplifiedProcessDetailsDlg::TakeSnapshot()
{
    if (m_bProcessFileMode && m_file != nullptr)
        m_snapshot = std::make_unique<CProcessFile>(*m_file);
}

void CSimplifiedProcessDetailsDlg::OnCancel()
{
    if (!ResolveChanges())
        return;
    EndDialog(IDCANCEL);
}

// Creates the analysis list and its pages anew from the recipe. List row i and m_analysisPages[i]
// belong together, so entries must be added or removed in both at once. The former selection is
// kept by row, not by analysis type.
void CSimplifiedProcessDetailsDlg::RebuildAnalysisPages()
{
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    const QSignalBlocker quiet(m_analysisList);
    const int selected = std::max(m_analysisList->currentRow(), 0);
    m_analysisList->clear();
    // Cleared before the pages are destroyed, so that no pointer to a deleted page is left. The
    // index of -1 also makes OnAnalysisSelected show the new page even when the row is the same as
    // before.
    m_shownPage = nullptr;
    m_nShownAnalysis = -1;
    m_analysisPages.clear();
    if (recipe == nullptr)
        return;
    const auto shown = [this](int kind, int category, unsigned type) {
        // Without a filter from the document each analysis is shown.
        return !m_isAnalysisShown || m_isAnalysisShown(kind, category, type);
    };
    const int probes = m_file->GetProduct() != nullptr ? m_file->GetProduct()->GetProbeMapEntryCount() : 0;
    const auto add = [this](std::unique_ptr<CPPageProcessAnalysisDlg> page, UINT textId) {
        // A page that could not be made adds neither a list entry nor a page, which keeps both in
        // step.
        if (!page)
            return;
        page->EnsureInitialised();
        page->SetEditable(IsLocked() ? FALSE : TRUE);
        page->hide();
        m_analysisList->addItem(kalvix::ui::ToQString(DetailsText(textId)));
        m_analysisPages.push_back(std::move(page));
    };
    // The reflow page, or for wave soldering its own page, leads.
    const int type = recipe->GetRecipeType();
    // Types 7 and 11 take the wave-solder page, subject to the filter. Other types take the reflow
    // page without asking the filter, provided the recipe object is a reflow recipe.
    if (type != 7 && type != 11) {
        if (auto* reflow = dynamic_cast<CReflowRecipe*>(recipe))
            add(std::make_unique<CPPageProcessAnalysisReflowDlg>(m_analysisFrame, reflow, m_run, probes),
                kDetailsReflowPageText);
    } else if (shown(0, kDetailsWaveSolderCategory, CWaveSolderAnalysisParameters::kTypeCode)) {
        add(MakeProcessAnalysisPage(SAnalysisEntry{CWaveSolderAnalysisParameters::kTypeCode, 0, 0, 0}, *recipe,
                                    m_run, m_file->GetOven(), m_file->GetProduct(), probes, m_analysisFrame),
            kDetailsWaveSolderPageText);
    }
    for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i) {
        const CAnalysisParameters* set = recipe->GetAnalysisParameters(i);
        // Only instance 0 of a parameter set gets an entry, so further instances of the same type
        // do not repeat it.
        if (set == nullptr || set->GetInstance() != 0 || !shown(0, 0, static_cast<unsigned>(set->GetType())))
            continue;
        for (const SDetailsAnalysisPage& offered : kDetailsAnalysisPages)
            if (offered.type == set->GetType())
                add(MakeProcessAnalysisPage(SAnalysisEntry{offered.type, 0, 0, 0}, *recipe, m_run, m_file->GetOven(),
                                            m_file->GetProduct(), probes, m_analysisFrame),
                    offered.textId);
    }
    // Room for the entries and two more, five rows at least.
    const QFontMetrics metrics(m_analysisList->font());
    const int itemHeight = std::max(kDetailsListMinimumItemHeight, metrics.height() + metrics.leading() + 1);
    // With 3 entries or fewer the list is 5 rows high, with 7 entries it is 9 rows. A row is at
    // least 13 pixels high, even with a small font.
    m_analysisList->setFixedHeight(std::max(kDetailsListMinimumRows, m_analysisList->count() + 2) * itemHeight);
    if (m_analysisList->count() == 0)
        return;
    // The signals are still blocked, so the page is shown by the direct call below. A former row 6
    // becomes row 3 when only 4 entries are left.
    m_analysisList->setCurrentRow(std::min(selected, m_analysisList->count() - 1));
    OnAnalysisSelected();
}

// Swaps the page on show. The outgoing page must accept its data first, since DoDataExchange later
// asks only the page then on show. Selecting the same row again, or no row, does nothing.
void CSimplifiedProcessDetailsDlg::OnAnalysisSelected()
{
    const int selection = m_analysisList->currentRow();
    if (selection == m_nShownAnalysis || selection < 0 || selection >= static_cast<int>(m_analysisPages.size()))
        return;
    if (m_shownPage != nullptr) {
        // A page that refuses its data stays, and so does the selection.
        if (!m_shownPage->UpdateData(TRUE)) {
            const QSignalBlocker quiet(m_analysisList);
            // The list has already moved on, so it is set back to the page still on show, with its
            // signals blocked so that this does not call the method again.
            m_analysisList->setCurrentRow(m_nShownAnalysis);
            return;
        }
        m_shownPage->hide();
    }
    CPPageProcessAnalysisDlg* page = m_analysisPages[static_cast<size_t>(selection)].get();
    page->move(0, 0);
    // A page fills the frame but is not made smaller than its own size hint.
    page->resize(std::max(page->sizeHint().width(), m_analysisFrame->width()),
                 std::max(page->sizeHint().height(), m_analysisFrame->height()));
    page->OnShowPage();
    page->show();
    m_shownPage = page;
    m_nShownAnalysis = selection;
}

// Proposes a file name for saving: the base name of the path the part came from, or the given name
// if there is no path. Only the last extension is dropped, so a file called line.2.abc is proposed
// as line.2.
CString CSimplifiedProcessDetailsDlg::ProposedName(const CString& filePath, const CString& name)
{
    const QString title = QFileInfo(kalvix::ui::ToQString(filePath)).completeBaseName();
    return title.isEmpty() ? name : CString(title.toLocal8Bit().constData());
}

// Asks for the path of a part file to open or save. Callers must go by the result and not by the
// path: it is preset with the part's folder, so it can hold text even after a cancel. Without
// global options there is no folder and the answer is false.
bool CSimplifiedProcessDetailsDlg::PromptPartPath(int kind, int open, CString& path, const CString& proposed)
{
    // A file to open is checked before it is taken (the dialog stays open
    // for another choice).
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return false;
    path = SetUpFileFolder(kind, *options);
    SFilePromptRequest request;
    FillSetUpFileRequest(kind, *options, request);
    request.path = &path;
    request.open = open;
    request.preview = open;
    request.fileName = proposed;
    request.overwritePrompt = open ? 0 : 1;
    request.parent = this;
    if (open)
        request.validator = [this, kind](const CString& chosen) { return AcceptsFile(kind, chosen); };
    return PromptFileName(request) == 1 && !path.IsEmpty();
}

void CSimplifiedProcessDetailsDlg::OnLoadOven()
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CString path;
    if (oven == nullptr || !PromptPartPath(kSetUpOvenFile, 1, path, CString()))
        return;
    // The file is read into a separate oven, so a failed load leaves the present one whole.
    // CopyFrom then fills the existing object, which keeps pointers to it valid. Recipe and
    // product files are loaded in the same way.
    COven scratch;
    if (!LoadOven(&scratch, path, 1, 0))
        return;
    oven->CopyFrom(scratch);
    oven->SetFilePath(path);
    // The recipe is made to fit before the refresh, since the grid shows the oven's zones and the
    // recipe's settings side by side.
    if (CRecipe* recipe = m_file->GetRecipe(); recipe != nullptr && !recipe->IsCompatibleWithOven(oven, 1))
        recipe->AdaptToOven(*oven);
    // The combo follows the oven's type; one it does not offer is the first.
    const int index = m_ovenType->findData(oven->GetOvenTypeCode());
    {
        const QSignalBlocker quiet(m_ovenType);
        // Blocked because the refresh below runs anyway; the signal would run it a second time.
        m_ovenType->setCurrentIndex(index >= 0 ? index : 0);
    }
    OnOvenTypeChanged(true);
}

void CSimplifiedProcessDetailsDlg::OnSaveOven()
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    // The controls are taken before the prompt, so a wrong entry is reported before a name is
    // asked for.
    if (oven == nullptr || !UpdateSection(1))
        return;
    CString path;
    if (!PromptPartPath(kSetUpOvenFile, 0, path, ProposedName(oven->GetFilePath(), oven->GetManufacturer())))
        return;
    // The path is remembered only after a successful save, so a failed one does not change the
    // name proposed next time.
    if (SaveOven(oven, path))
        oven->SetFilePath(path);
}

void CSimplifiedProcessDetailsDlg::OnLoadRecipe()
{
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    CString path;
    if (recipe == nullptr || !PromptPartPath(kSetUpRecipeFile, 1, path, CString()))
        return;
    // A fresh recipe of the kind in use.
    std::unique_ptr<CRecipe> scratch(dynamic_cast<CReflowRecipe*>(recipe) != nullptr ? new CReflowRecipe
                                                                                     : new CRecipe);
    if (!LoadRecipe(scratch.get(), path, 1, 0))
        return;
    // A recipe file without analyses gets the default ones, so that the list has parameter sets to
    // show.
    if (scratch->GetAnalysisParametersCount() == 0)
        scratch->CreateDefaultAnalyses();
    recipe->CopyFrom(*scratch);
    recipe->SetFilePath(path);
    if (m_file->GetOven() != nullptr)
        recipe->AdaptToOven(*m_file->GetOven());
    // The document's defaults go in before the refresh, which builds the grid and the analysis
    // pages from the recipe.
    SetUpDefaults();
    OnOvenTypeChanged(true);
}

void CSimplifiedProcessDetailsDlg::OnSaveRecipe()
{
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    if (recipe == nullptr || !UpdateSection(2))
        return;
    CString path;
    if (!PromptPartPath(kSetUpRecipeFile, 0, path, ProposedName(recipe->GetFilePath(), recipe->GetName())))
        return;
    if (SaveRecipe(recipe, path))
        recipe->SetFilePath(path);
}

void CSimplifiedProcessDetailsDlg::OnLoadProduct()
{
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    CString path;
    if (product == nullptr || !PromptPartPath(kSetUpProductFile, 1, path, CString()))
        return;
    CProduct scratch;
    if (!LoadProduct(&scratch, path, 1, 0))
        return;
    // The picture lets go of the old probes before they change.
    m_probeMap->SetProduct(nullptr, 0, nullptr);
    m_probeMapProduct.reset();
    product->CopyFrom(scratch);
    product->SetFilePath(path);
    // The run's probes decide the probe map of the product it now has.
    if (m_run != nullptr && !m_bProcessFileMode && m_document && m_document->applyProductToRun)
        m_document->applyProductToRun(*product);
    OnOvenTypeChanged(false);
}

void CSimplifiedProcessDetailsDlg::OnSaveProduct()
{
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    if (product == nullptr || !UpdateSection(4))
        return;
    CString path;
    if (!PromptPartPath(kSetUpProductFile, 0, path, ProposedName(product->GetFilePath(), product->GetProductName())))
        return;
    if (SaveProduct(product, path))
        product->SetFilePath(path);
}

// Resets the three parts in place, keeping the objects, and clears the name and notes. The
// snapshot is not renewed, so in process-file mode the new process is compared with the file last
// loaded or saved.
void CSimplifiedProcessDetailsDlg::OnNewProcess()
{
    COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    CRecipe* recipe = m_file != nullptr ? m_file->GetRecipe() : nullptr;
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    if (oven == nullptr || recipe == nullptr || product == nullptr)
        return;
    oven->Reset();
    recipe->ResetSettings();
    // The recipe is adapted after both resets, so that its zones match the reset oven.
    recipe->AdaptToOven(*oven);
    // The picture lets go of the probes before they go.
    m_probeMap->SetProduct(nullptr, 0, nullptr);
    m_probeMapProduct.reset();
    product->Reset();
    m_file->SetProcessName(CString());
    m_file->SetNotes(CString());
    SetUpDefaults();
    LoadFromProcessFile();
}

// Keeps a copy of the caller's callbacks. Call it before the dialog is initialised, because the
// analysis filter is used when the pages are first built. Without a document, files are loaded by
// LoadProcessFile and no defaults are set.
void CSimplifiedProcessDetailsDlg::SetDocument(const SProcessSheetDocument& document)
{
    m_document = std::make_unique<SProcessSheetDocument>(document);
    m_isAnalysisShown = document.isAnalysisShown;
}

void CSimplifiedProcessDetailsDlg::SetUpDefaults()
{
    if (m_file != nullptr && m_document && m_document->setUpDefaults)
        m_document->setUpDefaults(m_file);
}

// Cuts the probe map, the probe grid and the analysis pages off from the parts they point to,
// before the file's contents are replaced. The controls are empty afterwards, so
// LoadFromProcessFile has to follow.
void CSimplifiedProcessDetailsDlg::ReleaseParts()
{
    m_probeMap->SetProduct(nullptr, 0, nullptr);
    m_probeMapProduct.reset();
    m_probeGrid->SetProduct(nullptr);
    const QSignalBlocker quiet(m_analysisList);
    m_analysisList->clear();
    m_shownPage = nullptr;
    m_nShownAnalysis = -1;
    m_analysisPages.clear();
}

void CSimplifiedProcessDetailsDlg::OnOpenProcess()
{
    // Unsaved changes are settled before the user is asked for a file, so a cancel there leaves
    // everything as it was.
    if (m_file == nullptr || !ResolveChanges())
        return;
    CString path;
    if (!PromptPartPath(kSetUpProcessFile, 1, path, CString()))
        return;
    CProcessFile scratch;
    const bool loaded = m_document && m_document->loadProcessFile ? m_document->loadProcessFile(&scratch, path)
                                                                  : LoadProcessFile(&scratch, path, 1, 0) != 0;
    // A file without all three parts is dropped here, while the present file is still untouched;
    // LoadFromProcessFile could not show it.
    if (!loaded || scratch.GetOven() == nullptr || scratch.GetRecipe() == nullptr || scratch.GetProduct() == nullptr)
        return;
    // On a run its windows go onto the run's probes, as the run keeps them.
    if (m_run != nullptr && !m_bProcessFileMode)
        MoveRecipeTimeWindows(*m_run, scratch.GetRecipe(), 1);
    ReleaseParts();
    *m_file = scratch;
    m_file->SetProcessName(path);
    LoadFromProcessFile();
    // The snapshot is taken after the exchange, as in OnInitDialog, so that opening a file does
    // not itself count as a change.
    if (m_bProcessFileMode && UpdateData(TRUE))
        TakeSnapshot();
}

void CSimplifiedProcessDetailsDlg::OnSaveProcessAs()
{
    if (m_file == nullptr || !UpdateData(TRUE))
        return;
    CString path;
    if (!PromptPartPath(kSetUpProcessFile, 0, path, ProposedName(m_file->GetProcessName(), CString())))
        return;
    // The run's windows are written counted from its probes' first samples.
    CProcessFile written(*m_file);
    if (m_run != nullptr && !m_bProcessFileMode)
        MoveRecipeTimeWindows(*m_run, written.GetRecipe(), -1);
    if (!SaveProcessFile(&written, path))
        return;
    // Name, snapshot and caption change only after the file was written. On a run TakeSnapshot
    // does nothing.
    m_file->SetProcessName(path);
    TakeSnapshot();
    UpdateCaption();
}

// Called by the file prompt for a chosen file to open. False keeps the prompt open for another
// choice, and each refusal for an oven or product shows its own message.
bool CSimplifiedProcessDetailsDlg::AcceptsFile(int kind, const CString& path)
{
    switch (kind) {
    case kSetUpOvenFile: return AcceptsOvenFile(path);
    case kSetUpRecipeFile: return AcceptsRecipeFile(path);
    case kSetUpProductFile: return AcceptsProductFile(path);
    case kSetUpProcessFile: return AcceptsProcessFile(path);
    default: return true;
    }
}

bool CSimplifiedProcessDetailsDlg::AcceptsOvenFile(const CString& path)
{
    // Only a converted run restricts the oven. It then takes type 0 alone, and a file that cannot
    // be read is refused with the same message.
    if (!m_bConvertedRun || m_bProcessFileMode)
        return true;
    COven oven;
    if (LoadOven(&oven, path, 0, 0) && oven.GetOvenTypeCode() == 0)
        return true;
    ShowMessageBox(kDetailsConveyorOvenOnlyText, MB_OK | MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    return false;
}

bool CSimplifiedProcessDetailsDlg::AcceptsRecipeFile(const CString& path)
{
    const COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    const int ovenType = oven != nullptr ? oven->GetOvenTypeCode() : 0;
    // The recipe must suit the type the oven has now; without an oven, type 0 is assumed.
    return ValidateRecipeFile(path, 0, 0, 1, RecipeTypeForOvenType(ovenType)) != 0;
}

bool CSimplifiedProcessDetailsDlg::AcceptsProductFile(const CString& path)
{
    const COven* oven = m_file != nullptr ? m_file->GetOven() : nullptr;
    const bool waveSolder = oven != nullptr && IsWaveSolderType(oven->GetOvenTypeCode());
    CProduct product;
    if (IsProductFile(path, 0) && LoadProduct(&product, path, 0, 0)) {
        const int type = product.GetProductType();
        // Ovens of type 3 or 5 take products of type 1 or 2, the other ovens take type 0. An
        // unreadable file falls through to the same refusal.
        if (waveSolder ? (type == 1 || type == 2) : type == 0)
            return true;
    }
    ShowMessageBox(kDetailsProductTypeRefusedText, MB_OK | MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    return false;
}

bool CSimplifiedProcessDetailsDlg::AcceptsProcessFile(const CString& path)
{
    // A converted run is told when the process is not for a conveyor
    // oven; the file is taken all the same.
    if (m_bConvertedRun) {
        CProcessFile process;
        if (LoadProcessFile(&process, path, 0, 0) && process.GetOven() != nullptr &&
            process.GetOven()->GetOvenTypeCode() != 0)
            ShowMessageBox(kDetailsConveyorProcessOnlyText, MB_OK | MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    }
    return true;
}

// The two buttons are shown only while the product has a picture, so this must follow each change
// of the picture.
void CSimplifiedProcessDetailsDlg::UpdatePictureButtons()
{
    const CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    const bool picture = product != nullptr && product->GetImage() != nullptr;
    m_clearProbes->setVisible(picture);
    m_removePicture->setVisible(picture);
}

void CSimplifiedProcessDetailsDlg::OnLoadPicture()
{
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    const CString path = PromptPictureFile(options != nullptr ? options->GetProductDir() : CString(), this);
    if (path.IsEmpty())
        return;
    // The loaded block belongs to this method until ScaledProductPicture frees it. The scaled
    // block that replaces it is handed to TakeProductPicture, so no path here has to free it.
    HDIB picture = LoadBitmapFile(path.GetString(), nullptr, TRUE);
    if (picture == nullptr)
        return;
    picture = ScaledProductPicture(picture);
    if (picture == nullptr)
        return;
    TakeProductPicture(picture, path);
}

void CSimplifiedProcessDetailsDlg::OnRemovePicture()
{
    // No picture and an empty path clear both through the same steps as a new picture.
    TakeProductPicture(nullptr, CString());
}

void CSimplifiedProcessDetailsDlg::TakeProductPicture(CDibBlock* picture, const CString& path)
{
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    if (product == nullptr) {
        // This method takes over the picture, so it must be freed when there is no product to give
        // it to.
        DibFree(picture);
        return;
    }
    // The map lets go of the old picture before the product frees it.
    m_probeMap->SetProduct(nullptr, 0, nullptr);
    m_probeMapProduct.reset();
    product->SetImage(picture);
    product->SetPictureSourcePath(path);
    product->SetPictureType(0);
    RefreshProbeMap();
    UpdatePictureButtons();
}

void CSimplifiedProcessDetailsDlg::OnClearProbePositions()
{
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    product->ClearProbePositions();
    RefreshProbeMap();
    // The clearing can touch any probe, so no single row is named, unlike after a drag on the map.
    m_probeGrid->UpdateRows(-1);
}

void CSimplifiedProcessDetailsDlg::OnEnlargeProbeMap()
{
    if (m_file == nullptr || m_file->GetProduct() == nullptr)
        return;
    const bool editable = m_probeMap->m_enabled != 0;
    // The large previewer, 780 by 580 pixels, editable while the map here is.
    CLargePreviewerDlg enlarged(this);
    // The previewer works on the same file, so its edits are in the product when it closes. The
    // map and the grid here are then refreshed to show them.
    enlarged.SetProcessFile(m_file);
    enlarged.ShowProbeMapEditor(editable ? 1 : 0, 0);
    enlarged.SetInitialRect(0, 0, kDetailsEnlargedWidth, kDetailsEnlargedHeight, 1);
    enlarged.DoModal();
    RefreshProbeMap();
    m_probeGrid->UpdateRows(-1);
}

void CSimplifiedProcessDetailsDlg::OnProductSizeChanged(int id)
{
    CProduct* product = m_file != nullptr ? m_file->GetProduct() : nullptr;
    QLineEdit* edit = id == IDC_PRODUCT_LENGTH ? m_productLength : m_productWidth;
    if (product == nullptr || m_units == nullptr)
        return;
    double mm = 0;
    const std::string text = edit->text().toStdString();
    // This runs while the user types, so incomplete text is passed over without a message. Typing
    // 50 in millimetres gives 5 first, which is below 10 and ignored, and then 50, which is taken.
    if (!m_units->ParseLength(text, false, 0, false, &mm) || mm < kDetailsSmallestProductMm ||
        mm > kDetailsLargestProductMm)
        return;
    if (id == IDC_PRODUCT_LENGTH)
        product->SetLength(CMillimeters(mm, kLengthMillimeters));
    else
        product->SetWidth(CMillimeters(mm, kLengthMillimeters));
    // The grid and the map are renewed at once, so both reflect the new size while the user is
    // still typing.
    m_probeGrid->Rebuild();
    RefreshProbeMap();
}

bool CSimplifiedProcessDetailsDlg::IsLocked() const
{
    return m_file != nullptr && IsObjectLocked(*m_file);
}

void CSimplifiedProcessDetailsDlg::OnPassword()
{
    // Edits are taken before the password is asked for, because DoDataExchange takes nothing once
    // the file is locked.
    if (m_file == nullptr || (!IsLocked() && !UpdateData(TRUE)))
        return;
    // Compared after the prompt, so the full refresh runs only when a locked file was opened up,
    // not when a password was set or the prompt was cancelled.
    const bool wasLocked = IsLocked();
    AskObjectPassword(*m_file, PasswordDialogs(0, this));
    RefreshLockState();
    // Unlocked: the controls show the file again and take edits.
    if (wasLocked && !IsLocked())
        OnOvenTypeChanged(true);
}

// Enables or disables the controls after the lock or the access rights were looked at. Call it
// when the lock may have changed; IsLocked alone does not update the screen.
void CSimplifiedProcessDetailsDlg::RefreshLockState()
{
    const bool locked = m_file != nullptr && ShowProcessFileLock(m_lock, *m_file);
    // Only ever set here and not cleared when the file is locked again, because OnOK uses it to
    // tell whether edits may have been taken.
    if (!locked)
        m_bWasEditable = true;
    const bool fixed = locked || !m_access.IsSetUpEditable();
    // Depends on the access rights and not on the lock, since this button is also the way to
    // unlock a file.
    GetDlgItem(IDC_PASSWORD)->setEnabled(m_access.IsPasswordChangeable());
    for (int id : {IDC_OVEN_TYPE, IDC_ALIGN_PROBES, IDC_LOAD_OVEN, IDC_SAVE_OVEN, IDC_LOAD_RECIPE, IDC_SAVE_RECIPE,
                   IDC_LOAD_PRODUCT, IDC_SAVE_PRODUCT, IDC_NEW_PROCESS, IDC_OPEN_PROCESS, IDC_SAVE_PROCESS_AS,
                   IDC_LOAD_PICTURE, IDC_REMOVE_PICTURE, IDC_CLEAR_PROBES, IDC_PRODUCT_LENGTH, IDC_PRODUCT_WIDTH})
        GetDlgItem(id)->setEnabled(!fixed);
    m_grid->SetReadOnly(fixed ? TRUE : FALSE);
    // The pages follow the lock alone. In an unlocked file whose set-up is read-only they stay
    // editable, which matches what DoDataExchange takes then.
    for (const std::unique_ptr<CPPageProcessAnalysisDlg>& page : m_analysisPages)
        page->SetEditable(locked ? FALSE : TRUE);
    // These two come last because they narrow the states further by zone count, oven type and the
    // probe boxes.
    UpdateZoneButtons();
    OnProbeOptionChanged();
}
