#pragma once
// The map area of the furnace survey's probe map pages (the print options
// sheet's and the report wizard's): the run's product as a flat map over
// its picture, or as its 3-D model, with the switch between the two and
// the 3-D view style (the shape of the load's shelves). Both views move
// the product's probes in place. The eye and direction the user turned the
// 3-D view to are kept with the product whenever the view is left.

#include <QObject>

#include <functional>
#include <memory>

class CDialog;
class CG3DProbeWindow;
class CProbeMapEditor;
class CProduct;
class CProductProbeMap;
class CRunProbeMap;
class CUnitsFormatter;
class CVekfile;
class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

class CSurveyProbeMapViews : public QObject
{
    Q_OBJECT
public:
    static constexpr int k3DCheck = 1822;
    static constexpr int kStyleLabel = 4728;
    static constexpr int kStyleCombo = 1773;
    static constexpr int kMapPlace = 1973;
    static constexpr int kLoadPictureButton = 1772;
    static constexpr int kRemovePictureButton = 1972;
    static constexpr int kRotatePictureButton = 1791;
    // The pictures of the turn and remove buttons.
    static constexpr unsigned kRotatePictureBitmap = 554;
    static constexpr unsigned kRemovePictureBitmap = 1580;
    // The largest picture kept as it is (a larger one is offered smaller).
    static constexpr int kPictureLimit = 400;
    // The large previewer's first size.
    static constexpr int kEnlargedWidth = 780;
    static constexpr int kEnlargedHeight = 580;

    // The widgets are made here; the page lays them out and registers
    // them with its ids. The formatter gives the turn button's tip its
    // degree sign.
    CSurveyProbeMapViews(CVekfile* run, QWidget* page, const CUnitsFormatter* formatter = nullptr);
    ~CSurveyProbeMapViews() override;

    QWidget* GetMapPlace() const { return m_place; }
    QCheckBox* Get3DCheck() const { return m_check3D; }
    QLabel* GetStyleLabel() const { return m_styleLabel; }
    QComboBox* GetStyleCombo() const { return m_styleCombo; }
    CProbeMapEditor* GetEditor() const { return m_editor; }
    CG3DProbeWindow* Get3DView() const { return m_3DView; }
    QWidget* GetLoadPictureButton() const { return m_loadPicture; }
    QWidget* GetRemovePictureButton() const { return m_removePicture; }
    QWidget* GetRotatePictureButton() const { return m_rotatePicture; }
    CProduct* GetProduct() const;

    // Told when the shown view or the picture changed (the page's picture
    // buttons follow).
    std::function<void()> viewSwitched;
    // Told when the user moved a probe on either view (its entry).
    std::function<void(int entry)> probeMoved;
    // The picture file the user chooses for the flat map (empty: none).
    std::function<CString()> choosePicture;

    bool Is3DShown() const;
    // The switch and the style from the product, then the shown view set up.
    void Load();
    // Into the product: the 3-D switch; with the 3-D view, its view and the
    // chosen style.
    void Save();
    // The shown view given the product again (the flat map after its probe
    // map or picture changed).
    void SetupMaps();
    void ShowMapControls();
    void RedrawMaps();
    // The 3-D view's eye and direction into the product.
    void StoreView();

    // Check box 1822 and the style list's choice.
    void On3DClicked();
    void OnStyleChanged();
    // The flat map's picture: a file taken (a large one offered smaller),
    // or the picture taken away. Nothing while the 3-D view is shown.
    void OnLoadPicture();
    void OnRemovePicture();
    // A quarter turn of the flat map's picture.
    void OnRotatePicture();
    // The shown view in the large previewer, editable when the page lets
    // the user edit and the view is enabled; true when it was editable, and
    // the shown view then follows what the previewer changed.
    bool Enlarge(QWidget* parent, bool pageEditable, const std::function<INT_PTR(CDialog&)>& run);
    // The probe pictures dialog on a copy of the product, taken back on OK.
    void EditProbePictures(QWidget* parent, const std::function<INT_PTR(CDialog&)>& run);
    // The turn and remove buttons show their bitmaps (once the page has
    // registered them).
    void ShowPictureButtonBitmaps(QWidget* page);
    // The load, turn and remove buttons as the shown view and the picture
    // say.
    void ShowPictureButtons();

private:
    void SelectStyle();

    CVekfile* m_run;
    QWidget* m_place = nullptr;
    QCheckBox* m_check3D = nullptr;
    QLabel* m_styleLabel = nullptr;
    QComboBox* m_styleCombo = nullptr;
    QWidget* m_loadPicture = nullptr;
    QWidget* m_removePicture = nullptr;
    QWidget* m_rotatePicture = nullptr;
    CProbeMapEditor* m_editor = nullptr;
    CG3DProbeWindow* m_3DView = nullptr;
    std::unique_ptr<CProductProbeMap> m_map;
    std::unique_ptr<CRunProbeMap> m_runMap;
};
