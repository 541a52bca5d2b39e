/*
 * Runs one dialog in three shapes, for a run, a simplified run or a prediction, by a mode fixed at
 * construction. The public constructors lead to a private one that builds just the controls the
 * mode needs and leaves the other pointers null. OnInitDialog copies texts, picture and zone lists
 * into the dialog, the button handlers work on those copies, and OnOK reads all fields before it
 * writes to the run or predictor, so cancelling simply drops the copies. The zone editor is a
 * single function shared by all these dialogs.
 */
#include "kalvix/dialogs/ui/runfile/vekfile_notes_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/picture_shrink.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/folder_dialog.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vekfile_notes_local {

// The margins round the picture.
constexpr COLORREF kPictureMargin = RGB(172, 168, 153);
constexpr int kPictureWidth = 220;
constexpr int kPictureHeight = 150;
constexpr UINT kNotesZoneButtonText = 40757;
constexpr UINT kNotesZoneLabelText = 40758;
constexpr UINT kNotesZoneSummaryText = 40759;
constexpr int kNotesSurveyRunType = 1;

// Registers the edit under its control id as well as adding the form row, so it can be reached
// both by id and through the returned pointer.
QLineEdit* AddLine(QFormLayout* form, CDialog* dialog, const char* label, int id)
{
    auto* edit = new QLineEdit(dialog);
    dialog->AddControl(edit, id);
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

// A function-local static is constructed on first use, so an editor can be installed at any point
// of start-up. The reference serves both the setter and the button handler.
ZoneTemperatureEditor& InstalledZoneTemperatureEditor()
{
    static ZoneTemperatureEditor editor;
    return editor;
}

} // namespace vekfile_notes_local

// Any mode but kModeRun becomes kModeSimplified: 2 turns into 1, and so does 3, which keeps the
// prediction form from being opened without a predictor.
CVekfileNotesDlg::CVekfileNotesDlg(CVekfile* run, int mode, QWidget* parent)
    : CVekfileNotesDlg(run, nullptr, mode == kModeRun ? kModeRun : kModeSimplified, parent)
{
}

CVekfileNotesDlg::CVekfileNotesDlg(CPredictor* predictor, QWidget* parent)
    : CVekfileNotesDlg(nullptr, predictor, kModePrediction, parent)
{
}

// Exactly one of run and predictor is passed on by the public constructors, the other being null.
// The mode picks the dialog id here and decides below which controls come into being.
CVekfileNotesDlg::CVekfileNotesDlg(CVekfile* run, CPredictor* predictor, int mode, QWidget* parent)
    : CDialog(mode == kModeRun ? IDD : mode == kModePrediction ? IDD_PREDICTION : IDD_SIMPLIFIED, parent),
      m_run(run), m_predictor(predictor), m_mode(mode)
{
    using namespace vekfile_notes_local;
    setWindowTitle(mode == kModePrediction ? QStringLiteral("Prediction Notes") : QStringLiteral("Run Notes"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_notes = new QPlainTextEdit(this);
    m_notes->setMinimumSize(360, 110);
    AddControl(m_notes, IDC_NOTES);
    form->addRow(QStringLiteral("Notes:"), m_notes);
    m_operator = AddLine(form, this, "Operator:", IDC_OPERATOR);
    auto* buttons = CreateDialogButtons(this, IDD);
    // Leaving here keeps the company, site, picture, zone and lock pointers null. ShowPicture,
    // ShowZoneSummary and OnChoosePicture test for that; OnInitDialog and OnOK branch on the mode
    // instead.
    if (m_mode == kModePrediction) {
        // A prediction keeps only its notes and operator.
        layout->addLayout(form);
        layout->addWidget(buttons);
        return;
    }
    m_company = AddLine(form, this, "Company:", IDC_COMPANY);
    m_site = AddLine(form, this, "Site:", IDC_SITE);
    // Outside the simplified form these two edits stay null, so every use of them has to sit
    // behind the same mode test.
    if (m_mode == kModeSimplified) {
        m_process = AddLine(form, this, "Process:", IDC_PROCESS);
        m_product = AddLine(form, this, "Product:", IDC_PRODUCT);
    }
    layout->addLayout(form);

    auto* pictureRow = new QHBoxLayout;
    m_pictureView = new QLabel(this);
    m_pictureView->setFixedSize(kPictureWidth, kPictureHeight);
    m_pictureView->setAlignment(Qt::AlignCenter);
    // Without the background fill the palette colour set below would not be painted, and the
    // margins round a centred picture would show the dialog's own background.
    m_pictureView->setAutoFillBackground(true);
    QPalette palette = m_pictureView->palette();
    palette.setColor(QPalette::Window, kalvix::ui::ToQColor(kPictureMargin));
    m_pictureView->setPalette(palette);
    AddControl(m_pictureView, IDC_PICTURE);
    pictureRow->addWidget(m_pictureView);
    auto* pictureButtons = new QVBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("Picture..."), this);
    m_remove = new QPushButton(QStringLiteral("Remove Picture"), this);
    AddControl(choose, IDC_CHOOSE_PICTURE);
    AddControl(m_remove, IDC_REMOVE_PICTURE);
    pictureButtons->addWidget(choose);
    pictureButtons->addWidget(m_remove);
    pictureButtons->addStretch();
    pictureRow->addLayout(pictureButtons);
    pictureRow->addStretch();
    layout->addLayout(pictureRow);

    if (m_mode == kModeRun) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::HLine);
        AddControl(frame, IDC_ZONE_FRAME);
        layout->addWidget(frame);
        auto* zoneRow = new QHBoxLayout;
        auto* zoneLabel = new QLabel(kalvix::ui::ToQString(std::string_view(LoadStringText(kNotesZoneLabelText))), this);
        AddControl(zoneLabel, IDC_ZONE_LABEL);
        m_zoneSummary = new QLabel(this);
        AddControl(m_zoneSummary, IDC_ZONE_SUMMARY);
        auto* zoneButton = new QPushButton(kalvix::ui::ToQString(std::string_view(LoadStringText(kNotesZoneButtonText))), this);
        AddControl(zoneButton, IDC_EDIT_ZONES);
        zoneRow->addWidget(zoneLabel);
        // The stretch of 1 gives the summary the spare width and pushes the button to the right
        // edge.
        zoneRow->addWidget(m_zoneSummary, 1);
        zoneRow->addWidget(zoneButton);
        layout->addLayout(zoneRow);
        connect(zoneButton, &QPushButton::clicked, this, [this] { OnEditZoneTemperatures(); });
        m_lock = new QCheckBox(QStringLiteral("Lock the operator, company and site of this run"), this);
        AddControl(m_lock, IDC_LOCK);
        layout->addWidget(m_lock);
        m_lockedText = new QLabel(QStringLiteral("The operator, company and site of this run are locked."), this);
        m_lockedText->setStyleSheet(QStringLiteral("color: #ff0000;"));
        AddControl(m_lockedText, IDC_LOCKED_TEXT);
        // Hidden until OnInitDialog finds the run locked; it then takes the place of the check
        // box.
        m_lockedText->hide();
        layout->addWidget(m_lockedText);
    }
    layout->addWidget(buttons);
    connect(choose, &QPushButton::clicked, this, [this] { OnChoosePicture(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemovePicture(); });
}

CVekfileNotesDlg::~CVekfileNotesDlg() = default;

BOOL CVekfileNotesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_mode == kModePrediction) {
        if (m_predictor != nullptr) {
            m_notes->setPlainText(kalvix::ui::ToQString(m_predictor->GetDescription()));
            m_notes->setFocus();
            // The prediction's name serves as its operator: it fills the operator field here, and
            // OnOK stores the field back through SetPredictionName.
            m_operator->setText(kalvix::ui::ToQString(m_predictor->GetPredictionName()));
        }
        return TRUE;
    }
    // Without a run or its process file the fields stay blank. OnOK makes the same test, so blank
    // fields are not written over anything.
    if (m_run == nullptr || m_run->GetProcessFile() == nullptr)
        return TRUE;
    m_notes->setPlainText(kalvix::ui::ToQString(m_run->GetNotes()));
    m_notes->setFocus();
    m_operator->setText(kalvix::ui::ToQString(m_run->GetOperatorName()));
    m_company->setText(kalvix::ui::ToQString(m_run->m_strCompany));
    m_site->setText(kalvix::ui::ToQString(m_run->m_strSite));
    if (m_mode == kModeSimplified) {
        m_process->setText(kalvix::ui::ToQString(m_run->GetProcessFile()->GetProcessLite()));
        m_product->setText(kalvix::ui::ToQString(m_run->GetProcessFile()->GetProductLite()));
    }
    // The dialog works on a copy of the run's picture.
    if (HDIB picture = m_run->GetNotesImage())
        m_picture = BitmapFromDib(picture, nullptr);
    m_strPicturePath = m_run->m_strNotesImageName;
    if (m_mode == kModeRun && m_run->m_bDetailsLocked) {
        // The lock covers these three fields; the notes, picture and zone temperatures can still
        // be edited.
        for (QLineEdit* edit : {m_operator, m_company, m_site})
            edit->setReadOnly(true);
        m_lock->hide();
        m_lockedText->show();
    }
    // The zone-temperature pairs: a missing second value is not set.
    m_zoneFirst.clear();
    m_zoneSecond.clear();
    // The first list sets the number of pairs. With three first values and one second value, the
    // second list becomes that value followed by two unset ones.
    for (int i = 0; i < static_cast<int>(m_run->m_adNotesX.size()); ++i) {
        const size_t at = static_cast<size_t>(i);
        m_zoneFirst.push_back(m_run->m_adNotesX[at]);
        m_zoneSecond.push_back(at < m_run->m_adNotesY.size() ? m_run->m_adNotesY[at] : kUnsetInvalid);
    }
    if (m_mode == kModeRun) {
        // Only ovens note zone temperatures with their runs.
        IAppServices* services = GetAppServices();
        const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        // Missing services or options count as not an oven. Hiding the controls does not touch the
        // lists: they are loaded above regardless and written back on OK, so a run's pairs survive
        // being edited under another product family.
        const bool zonesShown = options != nullptr && options->GetProductFamily() == kFamilyOven;
        for (int id : {IDC_ZONE_LABEL, IDC_ZONE_SUMMARY, IDC_ZONE_FRAME, IDC_EDIT_ZONES})
            if (QWidget* control = GetDlgItem(id))
                control->setVisible(zonesShown);
        ShowZoneSummary();
    }
    ShowPicture();
    return TRUE;
}

// Counts an entry when at least one of its two values is valid. First values {200, unset, unset}
// with second values {unset, 210, unset} give 2.
void CVekfileNotesDlg::ShowZoneSummary()
{
    using namespace vekfile_notes_local;
    if (m_zoneSummary == nullptr)
        return;
    int noted = 0;
    for (size_t i = 0; i < m_zoneFirst.size(); ++i)
        if (IsValidValue(m_zoneFirst[i]) || (i < m_zoneSecond.size() && IsValidValue(m_zoneSecond[i])))
            ++noted;
    CString text;
    text.Format(LoadStringText(kNotesZoneSummaryText).c_str(), noted);
    m_zoneSummary->setText(kalvix::ui::ToQString(text));
}

// Replaces the one editor used by every notes dialog. An empty function switches the zone button
// off, since the handler tests for it.
void SetZoneTemperatureEditor(ZoneTemperatureEditor editor)
{
    vekfile_notes_local::InstalledZoneTemperatureEditor() = std::move(editor);
}

void CVekfileNotesDlg::OnEditZoneTemperatures()
{
    const ZoneTemperatureEditor& editor = vekfile_notes_local::InstalledZoneTemperatureEditor();
    if (m_run == nullptr || !editor)
        return;
    // The editor gets the dialog's own lists by reference, so its changes reach the run on OK and
    // not before. The summary is recounted as soon as the call returns: an editor must be done
    // with the lists by then and must not keep the references.
    editor(this, m_run->GetOven(), m_run->GetRecipe(), m_zoneFirst, m_zoneSecond);
    ShowZoneSummary();
}

void CVekfileNotesDlg::ShowPicture()
{
    if (m_pictureView == nullptr)
        return;
    // m_remove is created together with m_pictureView, so the null test above covers both.
    m_remove->setEnabled(m_picture != nullptr);
    if (m_picture == nullptr) {
        m_pictureView->setPixmap(QPixmap());
        return;
    }
    // Kept in proportion and centred, the margins in the frame's colour.
    const QPixmap pixmap = QPixmap::fromImage(m_picture->Image());
    // The smaller of the two ratios wins. A 400 by 200 picture in the 220 by 150 view is scaled by
    // 0.55 to 220 by 110, and a 400 by 400 one becomes 150 by 150. Just the displayed pixmap is
    // scaled; m_picture keeps its size.
    m_pictureView->setPixmap(pixmap.scaled(m_pictureView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CVekfileNotesDlg::OnChoosePicture()
{
    if (m_pictureView == nullptr)
        return;
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CString current = GetDirectoryFromPath(m_strPicturePath);
    // The prompt opens in the current picture's folder if that still exists, else in the product
    // folder, else with no folder proposed.
    const CString folder = !current.IsEmpty() && DirectoryExists(current) ? current
                           : options != nullptr                            ? options->GetProductDir()
                                                                           : CString();
    const CString path = PromptPictureFile(folder, this);
    // An empty path means nothing was chosen; the present picture and its path stay.
    if (path.IsEmpty())
        return;
    m_picture.reset();
    // DibPtr holds the loaded image for the length of this call; what the dialog keeps is the
    // bitmap made from it.
    DibPtr dib(LoadBitmapFile(path, nullptr, TRUE));
    m_picture = dib ? BitmapFromDib(dib.get(), nullptr) : nullptr;
    // Offered before the picture is shown, and on the dialog's own bitmap, so the size settled
    // here is the one displayed and stored on OK.
    if (m_picture != nullptr)
        OfferToShrinkBitmap(m_picture.get(), kShrinkLimit, kShrinkLimit);
    m_strPicturePath = path;
    ShowPicture();
}

void CVekfileNotesDlg::OnRemovePicture()
{
    // The path stays: the picture can be chosen again from its folder.
    m_picture.reset();
    ShowPicture();
}

// Works in three steps: read every field, write the values, close. A return before CDialog::OnOK
// keeps the dialog open with the user's input in place.
void CVekfileNotesDlg::OnOK()
{
    using kalvix::ui::TakeTypedText;
    if (m_mode == kModePrediction) {
        if (m_predictor != nullptr) {
            CString notes, name;
            // Both texts are taken before either is stored, so a refused operator does not leave
            // the prediction with new notes alone.
            if (!TakeTypedText(m_notes, notes) || !TakeTypedText(m_operator, name))
                return;
            m_predictor->SetDescription(notes);
            // The predicted run takes the operator too.
            m_predictor->SetPredictionName(name);
        }
        CDialog::OnOK();
        return;
    }
    if (m_run != nullptr && m_run->GetProcessFile() != nullptr) {
        // Every field is read before the run changes: a text that cannot be
        // kept leaves the dialog open and the run as it was.
        CString notes, operatorName, company, site, process, product;
        if (!TakeTypedText(m_notes, notes) || !TakeTypedText(m_operator, operatorName) ||
            !TakeTypedText(m_company, company) || !TakeTypedText(m_site, site))
            return;
        // The mode test must come first: in the run form both edits are null, and the short
        // circuit keeps them from being read.
        if (m_mode == kModeSimplified && (!TakeTypedText(m_process, process) || !TakeTypedText(m_product, product)))
            return;
        m_run->SetNotes(notes);
        // A furnace survey's report carries the same text.
        if (m_run->GetRunType() == vekfile_notes_local::kNotesSurveyRunType)
            m_run->SetSurveyNotes(m_run->GetNotes());
        m_run->SetOperatorName(operatorName);
        m_run->m_strCompany = company;
        m_run->m_strSite = site;
        if (m_mode == kModeSimplified) {
            m_run->GetProcessFile()->SetProcessLite(process);
            m_run->GetProcessFile()->SetProductLite(product);
        }
        // The next run starts with this site and company.
        if (IAppServices* services = GetAppServices(); services != nullptr && services->GetGlobalOptions() != nullptr) {
            services->GetGlobalOptions()->SetDefaultSite(m_run->m_strSite);
            services->GetGlobalOptions()->SetDefaultCompanyName(m_run->m_strCompany);
        }
        // After Remove Picture m_picture is null, and the null passed here takes the picture off
        // the run.
        m_run->SetNotesImage(m_picture != nullptr ? DibFromBitmap(m_picture.get(), nullptr, 0, 0) : nullptr);
        m_run->m_strNotesImageName = m_strPicturePath;
        // The zone-temperature pairs, in order: both lists end equally long.
        m_run->ClearNotesPairs();
        // The pairs are added to a list just cleared; without the clearing each OK would append
        // them again. A first value with no partner is paired with the unset value.
        for (size_t i = 0; i < m_zoneFirst.size(); ++i)
            m_run->AddNotesPair(m_zoneFirst[i], i < m_zoneSecond.size() ? m_zoneSecond[i] : kUnsetInvalid);
        // Locked notes stay locked.
        if (m_mode == kModeRun && !m_run->m_bDetailsLocked && m_lock->isChecked())
            m_run->m_bDetailsLocked = 1;
    }
    CDialog::OnOK();
}

// Tests run and process file before building the dialog. An IDOK from here therefore means that
// OnOK went through its writing branch, which it would skip without them.
INT_PTR RunVekfileNotes(CVekfile* run, int mode, QWidget* parent)
{
    if (run == nullptr || run->GetProcessFile() == nullptr)
        return IDCANCEL;
    CVekfileNotesDlg dialog(run, mode, parent);
    return dialog.DoModal();
}

// Refuses a null predictor up front, because OnOK would otherwise close with IDOK although nothing
// had been stored.
INT_PTR RunPredictionNotes(CPredictor* predictor, QWidget* parent)
{
    if (predictor == nullptr)
        return IDCANCEL;
    CVekfileNotesDlg dialog(predictor, parent);
    return dialog.DoModal();
}
