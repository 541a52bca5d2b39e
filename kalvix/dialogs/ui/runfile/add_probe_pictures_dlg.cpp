#include "kalvix/dialogs/ui/runfile/add_probe_pictures_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/probe_map_source.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/picture_shrink.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace add_probe_pictures_local {
constexpr int kProbePreviewWidth = 260;
constexpr int kProbePreviewHeight = 180;
} // namespace add_probe_pictures_local

// An empty product that only carries the picture shown.
class CAddProbePicturesDlg::CPreviewProduct : public IProbeMapProduct
{
public:
    int GetProbeMapEntryCount() const override { return 0; }
    IProbeMapEntry* GetProbeMapEntry(int) override { return nullptr; }
    CMillimeters GetLength() const override { return CMillimeters(); }
    CMillimeters GetWidth() const override { return CMillimeters(); }
    const CBitmap* GetImage() const override { return picture; }
    int GetPictureType() const override { return 0; }
    void SetPictureType(int) override {}
    int GetMapDivision() const override { return 1; }
    BOOL HasProbePicture(int) const override { return FALSE; }
    const CBitmap* picture = nullptr;
};

std::vector<int> CAddProbePicturesDlg::ProbesWithoutPictures(const CProduct& product)
{
    std::vector<int> probes;
    for (int i = 0; i < product.GetProbeMapEntryCount(); ++i)
        if (const CProbeMapEntry* entry = product.GetProbeMapEntry(i))
            probes.push_back(entry->GetProbeNumber());
    for (CProbeBitmap* picture : product.m_probeBitmaps) {
        if (picture == nullptr || picture->GetPicture() == nullptr || picture->GetEntryCount() == 0)
            continue;
        const auto found = std::find(probes.begin(), probes.end(), picture->GetEntry(0)->GetProbeNumber());
        if (found != probes.end())
            probes.erase(found);
    }
    return probes;
}

CAddProbePicturesDlg::CAddProbePicturesDlg(CProduct* product, QWidget* parent)
    : CDialog(IDD, parent), m_product(product), m_previewProduct(std::make_unique<CPreviewProduct>())
{
    using namespace add_probe_pictures_local;
    setWindowTitle(QStringLiteral("Probe Picture"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_probes = new QComboBox(this);
    AddControl(m_probes, IDC_PROBE);
    form->addRow(QStringLiteral("Probe:"), m_probes);
    auto* browse = new QPushButton(QStringLiteral("Picture..."), this);
    browse->setAutoDefault(false);
    AddControl(browse, IDC_BROWSE);
    form->addRow(QString(), browse);
    layout->addLayout(form);
    m_previewHost = new QWidget(this);
    m_previewHost->setFixedSize(kProbePreviewWidth, kProbePreviewHeight);
    AddControl(m_previewHost, IDC_PREVIEW);
    layout->addWidget(m_previewHost);
    auto* buttons = CreateDialogButtons(this, IDD);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CAddProbePicturesDlg::~CAddProbePicturesDlg() = default;

BOOL CAddProbePicturesDlg::OnInitDialog()
{
    using namespace add_probe_pictures_local;
    CDialog::OnInitDialog();
    if (m_product == nullptr)
        return TRUE;
    for (int probe : ProbesWithoutPictures(*m_product))
        m_probes->addItem(QString::number(probe));
    m_probes->setCurrentIndex(m_probes->count() > 0 ? 0 : -1);
    m_preview = new CProbeMapEditor(this, 0);
    m_preview->Create(CRect(0, 0, kProbePreviewWidth, kProbePreviewHeight), m_previewHost, IDC_PREVIEW);
    m_preview->SetProduct(m_previewProduct.get(), 0, nullptr);
    m_preview->SetDisplayFlag(1);
    // OK waits for a picture.
    if (m_ok != nullptr)
        m_ok->setEnabled(false);
    m_probes->setFocus();
    return TRUE;
}

void CAddProbePicturesDlg::OnBrowse()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CString path = PromptPictureFile(options != nullptr ? options->GetProductDir() : CString(), this);
    if (path.IsEmpty())
        return;
    m_previewProduct->picture = nullptr;
    m_picture.reset();
    DibPtr dib(LoadBitmapFile(path, nullptr, TRUE));
    if (dib) {
        m_picture = BitmapFromDib(dib.get(), nullptr);
        if (m_picture != nullptr) {
            OfferToShrinkBitmap(m_picture.get(), kLargestProbePicture, kLargestProbePicture);
            if (m_ok != nullptr)
                m_ok->setEnabled(true);
        }
    }
    m_folder = GetDirectoryFromPath(path);
    m_previewProduct->picture = m_picture.get();
    if (m_preview != nullptr) {
        m_preview->SetProduct(m_previewProduct.get(), 0, m_picture.get());
        m_preview->RecalcLayout();
        m_preview->Redraw();
    }
}

void CAddProbePicturesDlg::OnOK()
{
    m_probeNumber = m_probes->currentIndex() >= 0 ? kalvix::ui::ToCString(m_probes->currentText()) : CString();
    CDialog::OnOK();
}

std::unique_ptr<CBitmap> CAddProbePicturesDlg::TakePicture()
{
    m_previewProduct->picture = nullptr;
    if (m_preview != nullptr)
        m_preview->SetProduct(m_previewProduct.get(), 0, nullptr);
    return std::move(m_picture);
}
