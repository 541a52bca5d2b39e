/*
 * Moves the survey notes and their pictures between the run and the pages that edit them. The
 * pictures go from the run's DIBs to bitmaps for the list dialog, and back to DIBs when it ends
 * with OK. The notes go through the usual data exchange, with the run as the store on both ways.
 */
#include "kalvix/reports/ui/settings/survey_notes_pictures.h"

#include "kalvix/dialogs/ui/runfile/picture_list_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/run/survey_report_pictures.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kSurveyNotesPicturesCaption = 42203;
constexpr unsigned kSurveyNotesPicturesButton = 42204;
constexpr unsigned kSurveyNotesPicturesRgb = 0;  // uncompressed
constexpr int kSurveyNotesPicturesCaptionId = 5639;
constexpr int kSurveyNotesPicturesButtonId = 5638;

QString SurveyNotesPicturesText(unsigned id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return kalvix::ui::ToQString(text.empty() ? std::string(fallback) : text);
}

} // namespace

int EditSurveyNotesPictures(CVekfile& run, QWidget* parent)
{
    // Raw pointers owned by this function: the dialog works on this very vector, so what it holds
    // afterwards is what gets stored and deleted.
    std::vector<CBitmap*> working;
    for (int i = 0; i < run.GetReportImageCount(); ++i)
        if (std::unique_ptr<CBitmap> bitmap = BitmapFromDib(run.GetReportImage(i), nullptr))
            working.push_back(bitmap.release());
    int result = IDCANCEL;
    {
        // The block ends the dialog before the vector it points to is read and its bitmaps are
        // deleted.
        CPictureListDlg dialog(parent);
        dialog.m_pPictures = &working;
        result = static_cast<int>(dialog.DoModal());
    }
    if (result == IDOK) {
        std::vector<CDibBlock*> pictures;
        pictures.reserve(working.size());
        for (const CBitmap* bitmap : working)
            if (HDIB dib = DibFromBitmap(bitmap, nullptr, 0, kSurveyNotesPicturesRgb))
                pictures.push_back(dib);
        // The run gets newly made DIBs, not the bitmaps, so the deletion below is right after OK
        // and Cancel alike.
        ReplaceReportPictures(run, std::move(pictures));
    }
    for (CBitmap* bitmap : working)
        delete bitmap;
    return result;
}

void ExchangeSurveyNotes(CDataExchange* pDX, int control, int maxChars, CVekfile& run)
{
    CString notes = run.GetSurveyNotes();
    DDX_Text(pDX, control, notes);
    DDV_MaxChars(pDX, notes, maxChars);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Both texts, also when only the run's notes differ from the survey's.
    if (notes != run.GetSurveyNotes())
        run.SetSurveyNotes(notes);
    if (notes != run.GetNotes())
        run.SetNotes(notes);
}

QWidget* MakeSurveyNotesPicturesRow(const std::function<void()>& clicked)
{
    // Made without a parent; the caller has to put it into a layout or give it one.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(SurveyNotesPicturesText(kSurveyNotesPicturesCaption, "Pictures printed with the notes:"));
    kalvix::ui::SetControlId(caption, kSurveyNotesPicturesCaptionId);
    layout->addWidget(caption);
    auto* button = new QPushButton(SurveyNotesPicturesText(kSurveyNotesPicturesButton, "&Pictures..."));
    kalvix::ui::SetControlId(button, kSurveyNotesPicturesButtonId);
    // The function is copied into the connection, so the caller's may go; it must not be empty, as
    // a click calls it unchecked.
    QObject::connect(button, &QPushButton::clicked, row, [clicked] { clicked(); });
    layout->addWidget(button);
    layout->addStretch(1);
    return row;
}
