#include "kalvix/storage/ui/path_window.h"

#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QWidget>

namespace {

// Word-wrapped and centred, as the path is shown.
constexpr int kWrapCentred = static_cast<int>(Qt::TextWordWrap) | static_cast<int>(Qt::AlignHCenter) |
                             static_cast<int>(Qt::AlignTop);

struct FitContext
{
    QFontMetrics metrics;
    QRect bounds;
    int lineHeight;
};

bool FitsInBounds(const CString& text, void* context)
{
    const auto* fit = static_cast<const FitContext*>(context);
    const QRect area(fit->bounds.left(), fit->bounds.top(), fit->bounds.width(), 2000);
    const QRect used = fit->metrics.boundingRect(area, kWrapCentred, kalvix::ui::ToQString(text));
    return used.height() < 2 * fit->lineHeight && used.right() < fit->bounds.right();
}

struct CellContext
{
    QFontMetrics metrics;
    int width;
    int rowHeight;
};

bool FitsInCell(const CString& text, void* context)
{
    const auto* cell = static_cast<const CellContext*>(context);
    const QRect used = cell->metrics.boundingRect(QRect(0, 0, cell->width, 2000), kWrapCentred,
                                                  kalvix::ui::ToQString(text));
    return used.height() <= cell->rowHeight && used.right() < cell->width;
}

CString DefaultChooser(QWidget* owner, const CString& initialFolder, const CString& title)
{
    const QString chosen = QFileDialog::getExistingDirectory(owner, kalvix::ui::ToQString(title),
                                                             kalvix::ui::ToQString(ToLocalPath(initialFolder)));
    // A folder whose name the program cannot hold is refused (the user is told).
    CString folder;
    return kalvix::ui::ToCPathOrTell(chosen, folder) ? folder : CString();
}

FolderChooser& Chooser()
{
    static FolderChooser chooser = &DefaultChooser;
    return chooser;
}

} // namespace

bool PathFitsWidth(const CString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    FitContext context{metrics, QRect(0, 0, width, 2000), metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, "A").height()};
    return FitsInBounds(text, &context);
}

CString FitPathToWindow(const CString& path, QWidget* window, BOOL bUseParent, const QFont* font, const QRect* bounds)
{
    if (!window)
        return path;
    QWidget* fontSource = bUseParent && window->parentWidget() ? window->parentWidget() : window;
    const QFont used = font ? *font : fontSource->font();
    QRect area = bounds ? *bounds : window->contentsRect();
    area.setRight(area.right() - 2);
    const QFontMetrics metrics(used);
    FitContext context{metrics, area, metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, "A").height()};
    return FitPathByTest(path, &FitsInBounds, &context);
}

CString FitPathToCell(const CString& path, const QFont& font, int columnWidth, int rowHeight)
{
    QFont normal(font);
    normal.setWeight(QFont::Normal);
    CellContext context{QFontMetrics(normal), columnWidth - 4, rowHeight};
    return FitPathByTest(path, &FitsInCell, &context);
}

FolderChooser SetFolderChooser(FolderChooser chooser)
{
    FolderChooser previous = Chooser();
    Chooser() = chooser ? std::move(chooser) : FolderChooser(&DefaultChooser);
    return previous;
}

CString BrowseForFolder(QWidget* owner, const CString& initialFolder, const CString& title)
{
    return Chooser()(owner, initialFolder, title);
}
