/*
 * Runs a dialog that pairs one picture file with one probe of a product. The constructor builds
 * the controls, OnInitDialog fills the probe list, and both a newly loaded picture and a changed
 * probe go through UpdateOk, which decides whether OK is enabled. The picture is held twice: as
 * the DIB that the caller takes away and as the bitmap that the display draws. OnOK turns the
 * chosen probe into text and closes the dialog, after which the caller reads the results.
 */
#include "kalvix/dialogs/ui/add_probe_pictures_dlg.h"

#include "kalvix/controls/ui/text_displays.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/gdi_objects.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

CAddProbePicturesDlg::CAddProbePicturesDlg(CProduct* product, QWidget* parent)
    : CDialog(IDD, parent), m_pProduct(product)
{
    auto* layout = new QGridLayout(this);
    m_display = new CStaticBitmapDisplay;
    m_display->setMinimumSize(160, 120);
    layout->addWidget(AddControl(m_display, IDC_PREVIEW), 0, 0, 3, 1);
    auto* browse = new QPushButton(QStringLiteral("Picture..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    layout->addWidget(new QLabel(QStringLiteral("Probe:")), 1, 1);
    m_probes = new QComboBox;
    layout->addWidget(AddControl(m_probes, IDC_PROBE), 2, 1);
    // The handler uses m_ok, which is not set yet; the list is still empty here, so no index
    // change can arrive before it is.
    connect(m_probes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { UpdateOk(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
}

CAddProbePicturesDlg::~CAddProbePicturesDlg()
{
    // The bitmap is a member and goes before the base class deletes the child widgets, so the
    // display must let go of it first.
    m_display->SetPicture(nullptr);
}

BOOL CAddProbePicturesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_probes->clear();
    for (int i = 0; m_pProduct && i < m_pProduct->GetProbeMapEntryCount(); ++i) {
        const int number = m_pProduct->GetProbeMapEntry(i)->GetProbeNumber();
        // The number is also stored as item data, which SelectProbe searches and OnOK reads, so
        // neither depends on the list position.
        m_probes->addItem(QString::number(number), number);
    }
    m_probes->setCurrentIndex(m_probes->count() > 0 ? 0 : -1);
    // Called directly because an index that stays the same sends no signal: the first item added
    // to an empty list is already the current one.
    UpdateOk();
    return TRUE;
}

void CAddProbePicturesDlg::UpdateOk()
{
    m_ok->setEnabled(m_picture != nullptr && m_probes->currentIndex() >= 0);
}

bool CAddProbePicturesDlg::TakePictureFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    DibPtr picture(LoadDibFromFile(path.GetString(), nullptr));
    if (!picture)
        return false;
    // The display lets go of the old bitmap before the next assignment destroys it. The new file
    // has already loaded by now, so a failed load leaves the old picture standing.
    m_display->SetPicture(nullptr);
    m_preview = BitmapFromDib(picture.get(), nullptr);
    m_display->SetPicture(m_preview.get());
    m_display->update();
    m_picture = std::move(picture);
    m_strFolder = GetDirectoryFromPath(path);
    UpdateOk();
    return true;
}

void CAddProbePicturesDlg::OnBrowse()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // Without options the prompt gets an empty start folder. An empty path coming back is turned
    // down by TakePictureFile, so the present picture stays.
    TakePictureFile(PromptPictureFile(options ? options->GetProductDir() : CString(), this));
}

void CAddProbePicturesDlg::SelectProbe(int probeNumber)
{
    // findData gives -1 for a number not in the list, which clears the selection and so disables
    // OK.
    m_probes->setCurrentIndex(m_probes->findData(probeNumber));
}

void CAddProbePicturesDlg::OnOK()
{
    // Repeats UpdateOk's condition for a call that does not come from the button.
    if (m_picture == nullptr || m_probes->currentIndex() < 0)
        return;
    // Sixteen characters hold the longest 32-bit number: -2147483648 needs 11 and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_probes->currentData().toInt());
    m_strProbe = text;
    EndDialog(IDOK);
}

HDIB CAddProbePicturesDlg::TakePicture()
{
    return m_picture.release();
}
