#include "kalvix/foundation/ui/bitmap_resources.h"

#include "kalvix/foundation/ui/drawn_bitmaps.h"

#include "platform/ui/qt_convert.h"
#include "platform/win/program_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace kalvix::ui {

namespace {

bool ProgramFolderSource(UINT id, QImage& image)
{
    const std::string program = kalvix::win::ProgramFolderPath();
    const QString folder = QDir(kalvix::ui::ToQString(std::string_view(program))).filePath("Langpack/bitmaps");
    for (const char* extension : {".png", ".bmp"}) {
        const QString path = QDir(folder).filePath(QString::number(id) + extension);
        if (QFile::exists(path) && image.load(path))
            return true;
    }
    return false;
}

BitmapSource& Source()
{
    static BitmapSource source = ProgramFolderSource;
    return source;
}

} // namespace

BitmapSource SetBitmapSource(BitmapSource source)
{
    BitmapSource previous = std::move(Source());
    Source() = source ? std::move(source) : BitmapSource(ProgramFolderSource);
    return previous;
}

bool LoadBitmapResource(UINT id, QImage& image)
{
    QImage found;
    // A shipped picture wins; without one the program draws its own symbol.
    if ((!Source()(id, found) || found.isNull()) && !DrawBitmapSymbol(id, found))
        return false;
    image = found.convertToFormat(QImage::Format_RGB32);
    return true;
}

} // namespace kalvix::ui
