#include "kalvix/storage/ui/path_window.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>

namespace path_window_test {

namespace {

QApplication& App()
{
    // The folder chooser's tests may have made it already.
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "storage_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace

TEST(PathWindow, ShortensPathsToTheWindowWidth)
{
    App();
    CScopedStringTable table({{IDS_PATH_ELLIPSIS, "..."}});
    QLabel label;
    QFont font("DejaVu Sans", 10);
    label.setFont(font);
    const QFontMetrics metrics(font);
    const CString path = "C:\\Profiles\\Customer Lines\\Reflow Oven Seven\\Boards\\Panel 0042 rev C.vek";
    const int full = metrics.horizontalAdvance(QString::fromLatin1(static_cast<const char*>(path)));
    label.resize(full + 40, 100);
    EXPECT_EQ(std::string(FitPathToWindow(path, &label)), std::string(path));
    EXPECT_EQ(std::string(FitPathToWindow(path, nullptr)), std::string(path));

    // Narrow: two lines at most, with the drive and first folder kept.
    label.resize(full / 4, 100);
    const CString fitted = FitPathToWindow(path, &label);
    EXPECT_LT(fitted.GetLength(), path.GetLength());
    EXPECT_EQ(std::string(fitted.Left(12)), "C:\\Profiles\\");
    EXPECT_GE(fitted.Find("..."), 0);
    EXPECT_TRUE(PathFitsWidth(fitted, font, label.contentsRect().width() - 2));

    // A rectangle narrower than any form: the path comes back unchanged.
    const QRect tiny(0, 0, 3, 10);
    EXPECT_EQ(std::string(FitPathToWindow(path, &label, FALSE, &font, &tiny)), std::string(path));
}

TEST(PathWindow, MeasuresPathsInTheProgramsCodePage)
{
    App();
    CScopedStringTable table({{IDS_PATH_ELLIPSIS, "..."}});
    const QFont font("DejaVu Sans", 10);
    const QFontMetrics metrics(font);
    // Characters of the code page that Latin-1 does not have (euro sign, S
    // and Z with caron, f with hook, trade mark), in one word.
    const CString name = "\x80\x8A\x80\x8E\x80\x83\x80\x99\x80\x8A\x80\x8E\x80\x83\x80\x99";
    const int shown = metrics.horizontalAdvance(kalvix::ui::ToQString(name));
    ASSERT_GT(shown, 40);
    EXPECT_TRUE(PathFitsWidth(name, font, shown + 8));
    // One word does not wrap: a little narrower than it is shown, it does not fit.
    EXPECT_FALSE(PathFitsWidth(name, font, shown - 4));

    // The path is shortened by what the window really shows.
    const CString path = CString("C:\\Profiles\\") + name + "\\" + name + "\\" + name + "\\run.vek";
    QLabel label;
    label.setFont(font);
    label.resize(shown + 20, 100);
    const CString fitted = FitPathToWindow(path, &label);
    EXPECT_LT(fitted.GetLength(), path.GetLength());
    const int width = label.contentsRect().width() - 2;
    const QRect used = metrics.boundingRect(QRect(0, 0, width, 2000), static_cast<int>(Qt::TextWordWrap) | static_cast<int>(Qt::AlignHCenter),
                                            kalvix::ui::ToQString(fitted));
    EXPECT_LT(used.height(), 2 * metrics.boundingRect("A").height()) << fitted.GetString();
    EXPECT_LT(used.right(), width) << fitted.GetString();
}

TEST(PathWindow, ShortensPathsToAGridCell)
{
    App();
    CScopedStringTable table({{IDS_PATH_ELLIPSIS, "..."}});
    QFont bold("DejaVu Sans", 9);
    bold.setBold(true);
    QFont normal(bold);
    normal.setWeight(QFont::Normal);
    const QFontMetrics metrics(normal);
    const CString path = "C:\\Runs\\Line 4\\Week 12\\Monday morning\\p1.vek";
    const int full = metrics.horizontalAdvance(QString::fromLatin1(static_cast<const char*>(path)));
    const int row = metrics.height() + 2;
    EXPECT_EQ(std::string(FitPathToCell(path, bold, full + 10, row)), std::string(path));

    const CString fitted = FitPathToCell(path, bold, full / 2, row);
    EXPECT_LT(fitted.GetLength(), path.GetLength());
    EXPECT_EQ(std::string(fitted.Left(8)), "C:\\Runs\\");
    const QString shown = QString::fromLatin1(static_cast<const char*>(fitted));
    EXPECT_LT(metrics.horizontalAdvance(shown), full / 2 - 4);
    EXPECT_EQ(std::string(FitPathToCell("", bold, 10, row)), "");
    // A file name wider than the cell leaves no form that fits.
    const CString longName = "C:\\Runs\\A very long file name indeed.vek";
    EXPECT_EQ(std::string(FitPathToCell(longName, bold, 60, row)), std::string(longName));
}

TEST(PathWindow, FolderChooserGoesThroughTheReplaceableChooser)
{
    App();
    CString seenInitial, seenTitle;
    FolderChooser previous = SetFolderChooser([&](QWidget*, const CString& initial, const CString& title) {
        seenInitial = initial;
        seenTitle = title;
        return CString("/chosen/folder");
    });
    EXPECT_EQ(std::string(BrowseForFolder(nullptr, "C:\\Runs", "Pick")), "/chosen/folder");
    EXPECT_EQ(std::string(seenInitial), "C:\\Runs");
    EXPECT_EQ(std::string(seenTitle), "Pick");
    SetFolderChooser([](QWidget*, const CString&, const CString&) { return CString(); });
    EXPECT_EQ(std::string(BrowseForFolder(nullptr, "", "Pick")), "");
    SetFolderChooser(previous);
}

}  // namespace path_window_test
