#pragma once
// Pictures told apart by their colour, for the survey notes pages' tests:
// one of a colour for a run or the picture list, and the colours a run
// holds; and the logo files the report pages are tried with.

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "platform/ui/gdi_objects.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace survey_picture_fixture {

inline HDIB ColouredPicture(QRgb colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    return DibFromImage(image);
}

inline CBitmap* ColouredBitmap(QRgb colour)
{
    DibPtr dib(ColouredPicture(colour));
    return BitmapFromDib(dib.get(), nullptr).release();
}

inline std::vector<QRgb> PictureColours(const CVekfile& run)
{
    std::vector<QRgb> colours;
    for (int i = 0; i < run.GetReportImageCount(); ++i) {
        QImage image;
        colours.push_back(DibToImage(run.GetReportImage(i), image) ? (image.pixel(0, 0) & 0xffffffu) : 0u);
    }
    return colours;
}

// The logo paths a report page is tried with: a red picture that reads, a
// file that is missing and a path too long to read, with whether the page
// shows a logo and what browsing to it reports.
struct SLogoCase
{
    const char* name;
    std::string path;
    bool shown;
    std::vector<UINT> browseMessages;
};

inline std::vector<SLogoCase> LogoCases(const std::string& folder)
{
    QImage logo(8, 6, QImage::Format_RGB32);
    logo.fill(0xff0000u);
    const std::string readable = folder + "/logo.png";
    DibPtr dib(DibFromImage(logo));
    EXPECT_EQ(SaveBitmapFile(readable.c_str(), dib.get(), nullptr), 1);
    return {
        {"readable", readable, true, {}},
        {"missing", folder + "/none.png", false, {}},
        {"too long", folder + "/" + std::string(140, 'l') + ".png", false, {IDS_PICTURE_PATH_TOO_LONG}},
    };
}

// The picture files' messages, recorded while it lives.
class CRecordedFileMessages
{
public:
    CRecordedFileMessages()
    {
        Messages().clear();
        SetFileMessageHandler([](UINT id) { Messages().push_back(id); });
    }
    ~CRecordedFileMessages() { SetFileMessageHandler(nullptr); }
    CRecordedFileMessages(const CRecordedFileMessages&) = delete;
    CRecordedFileMessages& operator=(const CRecordedFileMessages&) = delete;

    static std::vector<UINT>& Messages()
    {
        static std::vector<UINT> messages;
        return messages;
    }
};

// Runs the check once per logo case, with the run's logo path the case's
// and the messages recorded afresh.
template <class Check>
void ForEachLogoCase(const std::string& folder, CVekfile& run, Check check)
{
    CRecordedFileMessages recorded;
    for (const SLogoCase& c : LogoCases(folder)) {
        SCOPED_TRACE(c.name);
        CRecordedFileMessages::Messages().clear();
        run.GetFurnaceSurveyDetails()->m_strLogoPath = c.path.c_str();
        check(c, CRecordedFileMessages::Messages());
    }
}

// The colour in the middle of a widget as drawn.
inline QRgb MiddleColour(QWidget& widget)
{
    const QImage drawn = widget.grab().toImage();
    return drawn.pixel(drawn.width() / 2, drawn.height() / 2) & 0xffffffu;
}

} // namespace survey_picture_fixture
