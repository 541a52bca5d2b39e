#include "kalvix/foundation/ui/bitmap_resources.h"

#include "kalvix/foundation/ui/drawn_bitmaps.h"

#include "platform/ui/qt_convert.h"
#include "platform/win/program_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <mutex>
#include <unordered_map>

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

// Each picture is looked for and converted once for as long as its source
// stands: a results page asks for the same button pictures for every grid
// it builds. A picture the source lacks is remembered as lacking too.
struct SPictureCache
{
    std::mutex lock;
    std::unordered_map<UINT, QImage> pictures;
};

SPictureCache& Cache()
{
    static SPictureCache cache;
    return cache;
}

} // namespace

BitmapSource SetBitmapSource(BitmapSource source)
{
    BitmapSource previous = std::move(Source());
    Source() = source ? std::move(source) : BitmapSource(ProgramFolderSource);
    const std::lock_guard<std::mutex> held(Cache().lock);
    Cache().pictures.clear();
    return previous;
}

bool LoadBitmapResource(UINT id, QImage& image)
{
    SPictureCache& cache = Cache();
    {
        const std::lock_guard<std::mutex> held(cache.lock);
        const auto known = cache.pictures.find(id);
        if (known != cache.pictures.end()) {
            if (known->second.isNull())
                return false;
            image = known->second;
            return true;
        }
    }
    QImage found;
    // A shipped picture wins; without one the program draws its own symbol.
    if ((!Source()(id, found) || found.isNull()) && !DrawBitmapSymbol(id, found))
        found = QImage();
    else
        found = found.convertToFormat(QImage::Format_RGB32);
    const std::lock_guard<std::mutex> held(cache.lock);
    cache.pictures[id] = found;
    if (found.isNull())
        return false;
    image = found;
    return true;
}

} // namespace kalvix::ui
