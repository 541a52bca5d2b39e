/*
 * Shows a product's probe map on a survey page, either as a flat editor with a picture or as a 3-D
 * window, and keeps the product in step with what the user does there. The 3-D check box decides
 * which view is live, and nearly every method asks it first. Changes follow one path: store the
 * 3-D view if it is about to be lost, change the product, set up the maps from it, then redraw.
 * Load fills the controls from the run's product and Save writes the check, view and shelf shape
 * back.
 */
#include "kalvix/reports/ui/settings/survey_probe_map_views.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/reports/ui/settings/survey_probe_map_colours.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "kalvix/setup/ui/product/product_views.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr UINT kSurvey3DCheckText = 42580;
constexpr UINT kSurveyStyleLabelText = 42581;
constexpr UINT kSurveyLoadPictureText = 42582;
constexpr UINT kSurveyRemovePictureText = 42583;
constexpr UINT kSurveyRotatePictureText = 42512;
constexpr UINT kSurveyRotatePictureTip = 1112;
constexpr UINT kSurveyRemovePictureTip = 2077;
// The view styles: the shelves rectangular, round, hexagonal.
constexpr UINT kSurveyStyleTexts[] = {1884, 1885, 1886};
constexpr int kMapEditorId = 1000;

QString SurveyViewText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return kalvix::ui::ToQString(std::string_view(text.empty() ? std::string(fallback) : text));
}

// Shows the wait cursor for as long as the object lives, so each way out of the scope restores the
// previous one.
class CWaitCursorScope
{
public:
    CWaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursorScope() { QApplication::restoreOverrideCursor(); }
};

} // namespace

CSurveyProbeMapViews::CSurveyProbeMapViews(CVekfile* run, QWidget* page, const CUnitsFormatter* formatter)
    : QObject(page), m_run(run)
{
    m_place = new QWidget(page);
    m_place->setMinimumSize(360, 230);
    // Both views go into the same grid cell, one over the other; ShowMapControls shows just one of
    // them at a time.
    auto* stack = new QGridLayout(m_place);
    stack->setContentsMargins(0, 0, 0, 0);

    m_editor = new CProbeMapEditor(m_place, 0);
    m_editor->Create(CRect(0, 0, 360, 230), m_place, kMapEditorId);
    stack->addWidget(m_editor, 0, 0);
    m_editor->SetMoveCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent& data) {
        if (event == 2 && data.index >= 0 && probeMoved)
            probeMoved(data.index);
    });

    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // Without application services or global options the 3-D window is made with the OpenGL flag
    // off.
    const BOOL openGL = options != nullptr && options->GetUseOpenGLBuffer() ? TRUE : FALSE;
    m_3DView = new CG3DProbeWindow(openGL);
    m_3DView->SetMarkerSize(openGL);
    m_3DView->Create(QStringLiteral("Survey3DProbeWindow"), CRect(0, 0, 360, 230), m_place, kMapPlace);
    m_3DView->SetModel(nullptr, CG3DProbeWindow::kFurnaceMode, 0);
    m_3DView->SetArrowVisible(0);
    m_3DView->SetAlternateView(1);
    m_3DView->SetProbeMoving(1);
    // The user turns the load to the view the report shows.
    m_3DView->SetFixedView(FALSE);
    m_3DView->SetProbeClickedCallback([this](int, bool selected) {
        // The arrow keys then move the probe from shelf to shelf.
        if (selected)
            m_3DView->setFocus(Qt::MouseFocusReason);
        return true;
    });
    // Writes the dragged position, taken as millimetres, into the product's entry before
    // probeMoved is called, so a listener reading the product finds the new place. A probe without
    // an entry answers false and changes nothing.
    m_3DView->SetProbeMovedCallback([this](int probe, double x, double y, double z) {
        CProduct* product = GetProduct();
        CProbeMapEntry* entry = product != nullptr ? product->GetProbeMapEntry(probe) : nullptr;
        if (entry == nullptr)
            return false;
        entry->SetX(CMillimeters(x, kLengthMillimeters));
        entry->SetY(CMillimeters(y, kLengthMillimeters));
        entry->SetZ(CMillimeters(z, kLengthMillimeters));
        if (probeMoved)
            probeMoved(probe);
        return true;
    });
    stack->addWidget(m_3DView, 0, 0);
    m_3DView->hide();

    m_check3D = new QCheckBox(SurveyViewText(kSurvey3DCheckText, "Show the load in &3-D"), page);
    // The clicked signal comes from the user and not from setChecked, so Load can set the box
    // without running the switch.
    connect(m_check3D, &QCheckBox::clicked, this, [this] { On3DClicked(); });
    m_styleLabel = new QLabel(SurveyViewText(kSurveyStyleLabelText, "3-D &view:"), page);
    m_styleCombo = new QComboBox(page);
    m_styleLabel->setBuddy(m_styleCombo);
    for (int style = 0; style < static_cast<int>(std::size(kSurveyStyleTexts)); ++style)
        m_styleCombo->addItem(kalvix::ui::ToQString(std::string_view(LoadStringText(kSurveyStyleTexts[style]))), style);
    m_styleCombo->setCurrentIndex(0);
    // Likewise activated is sent for the user's choice only; SelectStyle can set the index without
    // changing the product.
    connect(m_styleCombo, qOverload<int>(&QComboBox::activated), this, [this](int) { OnStyleChanged(); });
    m_styleLabel->hide();
    m_styleCombo->hide();

    auto* load = new QPushButton(SurveyViewText(kSurveyLoadPictureText, "Load &Picture..."), page);
    connect(load, &QPushButton::clicked, this, [this] { OnLoadPicture(); });
    m_loadPicture = load;
    auto* remove = new QPushButton(SurveyViewText(kSurveyRemovePictureText, "Remove Pictu&re"), page);
    connect(remove, &QPushButton::clicked, this, [this] { OnRemovePicture(); });
    m_removePicture = remove;
    auto* rotate = new QPushButton(SurveyViewText(kSurveyRotatePictureText, "&Rotate Picture"), page);
    connect(rotate, &QPushButton::clicked, this, [this] { OnRotatePicture(); });
    m_rotatePicture = rotate;
    // The buttons say what they do; the turn with the degree sign.
    CString rotateTip;
    const CString degree(formatter != nullptr ? formatter->GetDegreeSymbolText().c_str() : "");
    // The degree text fills the %s: with the fallback text and a degree sign the tip ends in
    // (90°), without a formatter in (90).
    rotateTip.Format(kalvix::ui::ToCString(SurveyViewText(kSurveyRotatePictureTip,
                                                          "Turn the picture a quarter turn (90%s)")),
                     degree.GetString());
    rotate->setToolTip(kalvix::ui::ToQString(rotateTip));
    remove->setToolTip(SurveyViewText(kSurveyRemovePictureTip, "Remove the picture"));
}

void CSurveyProbeMapViews::ShowPictureButtonBitmaps(QWidget* page)
{
    // Each bitmap takes the place of its button's text, which stays the
    // name a screen reader says (and the text where a bitmap is missing).
    const std::pair<QWidget*, unsigned> buttons[] = {{m_rotatePicture, kRotatePictureBitmap},
                                                     {m_removePicture, kRemovePictureBitmap}};
    for (const auto& [widget, bitmap] : buttons) {
        auto* button = qobject_cast<QPushButton*>(widget);
        const int id = widget == m_rotatePicture ? kRotatePictureButton : kRemovePictureButton;
        const std::unique_ptr<CBitmap> shown = SetDlgItemButtonBitmap(page, id, bitmap, TRUE);
        // A button whose text is already empty is passed over, so a second call cannot replace its
        // accessible name with an empty one.
        if (button == nullptr || shown == nullptr || !shown->IsCreated() || button->text().isEmpty())
            continue;
        // The mnemonic mark is dropped from the spoken name: "Pictu&re" becomes "Picture".
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
        button->setText(QString());
    }
}

CSurveyProbeMapViews::~CSurveyProbeMapViews()
{
    // The views read the product and the maps while they live: they go
    // first.
    delete m_editor;
    delete m_3DView;
}

CProduct* CSurveyProbeMapViews::GetProduct() const
{
    return m_run != nullptr ? m_run->GetProduct() : nullptr;
}

bool CSurveyProbeMapViews::Is3DShown() const
{
    return m_check3D->isChecked() && m_3DView != nullptr;
}

void CSurveyProbeMapViews::SelectStyle()
{
    const CProduct* product = GetProduct();
    // The first style stays selected when there is no product or its shelf shape is not among the
    // styles.
    int index = 0;
    for (int i = 0; product != nullptr && i < m_styleCombo->count(); ++i)
        if (m_styleCombo->itemData(i).toInt() == product->GetShelfShape())
            index = i;
    m_styleCombo->setCurrentIndex(index);
}

void CSurveyProbeMapViews::Load()
{
    const CProduct* product = GetProduct();
    if (product == nullptr)
        return;
    // The check box comes first, since the setup, the controls and the redraw below all choose
    // their view by it.
    m_check3D->setChecked(product->Has3DModel() != 0);
    SelectStyle();
    SetupMaps();
    ShowMapControls();
    RedrawMaps();
}

void CSurveyProbeMapViews::Save()
{
    CProduct* product = GetProduct();
    if (product == nullptr)
        return;
    // The check is stored in either state. The view and the shelf shape are left alone when the
    // box is off or itself hidden.
    product->Set3DModel(m_check3D->isChecked() ? 1 : 0);
    if (!m_check3D->isChecked() || m_check3D->isHidden())
        return;
    StoreView();
    if (m_styleCombo->currentIndex() >= 0)
        product->SetShelfShape(m_styleCombo->currentData().toInt());
}

// Gives the view that is live its data from the product; the other view is left as it was. It has
// to run again whenever the product's picture or shelf shape changes, and it does not redraw.
void CSurveyProbeMapViews::SetupMaps()
{
    CProduct* product = GetProduct();
    if (product == nullptr)
        return;
    if (!Is3DShown()) {
        // The probes move in the product itself (through the map).
        m_editor->SetProduct(nullptr, 0, nullptr);
        m_map = std::make_unique<CProductProbeMap>(product);
        m_runMap = std::make_unique<CRunProbeMap>(m_run);
        // The run after the product: it sizes the probes' colours.
        m_editor->SetProduct(m_map.get(), product->GetProbeMapEntryCount(), m_map->GetImage());
        m_editor->SetRunFile(m_runMap.get());
        ColourExtremeSurveyProbes(*m_editor, *product, m_run);
        return;
    }
    // The load stands as deep as it is long and wide.
    const double thickness = 0.75 * (product->GetLength().GetMillimeters() + product->GetWidth().GetMillimeters());
    product->SetThickness(CMillimeters(thickness, kLengthMillimeters));
    m_3DView->SetAlternateView(1);
    m_3DView->SetRunFile(m_run, 1);
    m_3DView->SetModel(product, CG3DProbeWindow::kFurnaceMode, 0);
    m_3DView->BuildScene(0);
    ColourExtremeSurveyProbes(*m_3DView, *product, m_run);
}

void CSurveyProbeMapViews::ShowMapControls()
{
    const bool shown3D = Is3DShown();
    // Painting is held back until both views have switched, so no state with both or neither is
    // drawn.
    m_place->setUpdatesEnabled(false);
    m_editor->setVisible(!shown3D);
    m_3DView->setVisible(shown3D);
    m_place->setUpdatesEnabled(true);
    m_styleLabel->setVisible(shown3D);
    m_styleCombo->setVisible(shown3D);
    ShowPictureButtons();
}

// Loading is offered on the flat map, removing and rotating only when that map also has a picture.
// viewSwitched is called at the end of each run, so also after a picture change that left the view
// the same.
void CSurveyProbeMapViews::ShowPictureButtons()
{
    const CProduct* product = GetProduct();
    const bool picture = !Is3DShown() && product != nullptr && product->GetImage() != nullptr;
    m_loadPicture->setVisible(!Is3DShown());
    m_removePicture->setVisible(picture);
    m_rotatePicture->setVisible(picture);
    if (viewSwitched)
        viewSwitched();
}

void CSurveyProbeMapViews::OnLoadPicture()
{
    CProduct* product = GetProduct();
    if (product == nullptr || Is3DShown() || !choosePicture)
        return;
    const CString path = choosePicture();
    if (std::unique_ptr<CBitmap> picture = ReadProductPicture(path)) {
        // The offer to shrink comes before the picture is handed over, so the product receives the
        // size the user settled on.
        OfferToShrinkPicture(picture.get(), kPictureLimit, kPictureLimit);
        if (GiveProductPicture(product, picture.get(), path)) {
            // The editor was given the previous image pointer; the new setup hands it the
            // product's current one.
            SetupMaps();
            RedrawMaps();
        }
    }
    ShowPictureButtons();
}

void CSurveyProbeMapViews::OnRemovePicture()
{
    CProduct* product = GetProduct();
    if (product == nullptr || Is3DShown() || product->GetImage() == nullptr)
        return;
    // The source path and the type go with the image, so the product keeps no trace of a picture
    // it no longer has.
    product->SetImage(nullptr);
    product->SetPictureSourcePath(CString());
    product->SetPictureType(0);
    SetupMaps();
    RedrawMaps();
    ShowPictureButtons();
}

void CSurveyProbeMapViews::OnRotatePicture()
{
    const CProduct* product = GetProduct();
    if (product == nullptr || Is3DShown() || product->GetImage() == nullptr)
        return;
    m_editor->RotatePicture();
}

// Opens the current view in a large dialog on the same product, so edits there need no copying
// back. Returns true if editing was allowed and the page's maps were set up again, false if there
// is no product or the dialog was read-only. A non-empty run takes the place of DoModal.
bool CSurveyProbeMapViews::Enlarge(QWidget* parent, bool pageEditable, const std::function<INT_PTR(CDialog&)>& run)
{
    CProduct* product = GetProduct();
    if (product == nullptr)
        return false;
    const bool shown3D = Is3DShown();
    bool editable = false;
    {
        CLargePreviewerDlg previewer(parent);
        previewer.SetProduct(product);
        previewer.SetRunFile(m_run);
        previewer.SetInitialRect(0, 0, kEnlargedWidth, kEnlargedHeight, 1);
        if (shown3D) {
            editable = pageEditable && static_cast<QWidget*>(m_3DView)->isEnabled();
            // The view is stored first, so the product carries the angle seen on the page when the
            // dialog opens.
            StoreView();
            previewer.Show3DProbeWindow(editable ? 1 : 0, m_3DView);
        } else {
            // The page's permission alone is not enough: the view on the page must be enabled as
            // well.
            editable = m_editor == nullptr || (m_editor->isEnabled() && pageEditable);
            previewer.ShowProbeMapEditor(editable ? 1 : 0, 0);
        }
        if (run)
            run(previewer);
        else
            previewer.DoModal();
    }
    if (!editable)
        return false;
    // The previewer may have moved probes or turned the view.
    if (shown3D)
        SelectStyle();
    SetupMaps();
    RedrawMaps();
    return true;
}

void CSurveyProbeMapViews::EditProbePictures(QWidget* parent, const std::function<INT_PTR(CDialog&)>& run)
{
    CProduct* product = GetProduct();
    if (product == nullptr)
        return;
    const bool shown3D = Is3DShown();
    // Stored before the clone is taken: otherwise OK would copy an older view back over the one
    // the user has turned to.
    if (shown3D)
        StoreView();
    // The dialog edits a clone, so anything but OK leaves the product untouched. On OK the
    // contents are copied into the existing product, and pointers to it stay valid.
    std::unique_ptr<CProduct> edited(product->Clone());
    CProbePicturesDlg dialog(edited.get(), parent);
    // Both markers become -1 when the extremes are unknown or fall on one probe.
    FindExtremeSurveyEntries(*product, m_run, dialog.m_nFirstMarkedProbe, dialog.m_nSecondMarkedProbe);
    dialog.m_pRun = m_run;
    dialog.m_b3DView = shown3D ? 1 : 0;
    if ((run ? run(dialog) : dialog.DoModal()) == IDOK)
        product->CopyFrom(*edited);
    // The 3-D scene is built anew from the product; the flat map reads the same product object
    // through m_map and is only redrawn.
    if (shown3D)
        SetupMaps();
    RedrawMaps();
}

void CSurveyProbeMapViews::RedrawMaps()
{
    if (Is3DShown()) {
        m_3DView->Redraw();
        return;
    }
    m_editor->RecalcLayout();
    m_editor->Redraw();
}

// Copies the eye and direction of the 3-D window into the product. This happens only if the window
// shows this very product: before the first 3-D setup its model is null, and its starting view
// must not replace the one the product holds.
void CSurveyProbeMapViews::StoreView()
{
    CProduct* product = GetProduct();
    if (m_3DView == nullptr || product == nullptr || m_3DView->GetModel() != product)
        return;
    CG3DProbeWindow::Vector3 eye{}, direction{};
    m_3DView->GetView(eye, direction);
    product->Set3DView(eye, direction);
}

void CSurveyProbeMapViews::On3DClicked()
{
    CWaitCursorScope wait;
    // Leaving the 3-D view keeps where the user turned it to.
    if (!m_check3D->isChecked())
        StoreView();
    // The new view gets its data while still hidden, so it does not appear with old contents.
    SetupMaps();
    ShowMapControls();
    RedrawMaps();
}

void CSurveyProbeMapViews::OnStyleChanged()
{
    CProduct* product = GetProduct();
    // Choosing the shape the product already has ends here and spares a rebuild of the scene.
    const int index = m_styleCombo->currentIndex();
    if (product == nullptr || index < 0 || m_styleCombo->itemData(index).toInt() == product->GetShelfShape())
        return;
    // Kept before the rebuild, so the product still holds the user's angle when the model is set
    // again with the new shelves.
    StoreView();
    product->SetShelfShape(m_styleCombo->itemData(index).toInt());
    SetupMaps();
    RedrawMaps();
}
