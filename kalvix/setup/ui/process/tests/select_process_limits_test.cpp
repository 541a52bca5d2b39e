// The process-limits chooser: the files of the tolerance-curve folder, the
// limits of the selected one, and what a file that does not load leaves.
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/setup/ui/process/process_limits_grid.h"
#include "kalvix/setup/ui/process/select_process_limits_dlg.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace select_process_limits_test {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Writes good and damaged limits files into a temporary folder and checks what the chooser dialog
// lists, shows and keeps. The fixture points the tolerance folder of the options at that place,
// and its helpers save a file, damage one or select a row. Files and options have to be ready
// before a dialog is built, since each test builds it, calls EnsureInitialised and then reads the
// list. Selecting a row makes the dialog load the file, after which the tests look at the OK
// button, the grid and GetLimits.
class SelectProcessLimitsTest : public ::testing::Test
{
protected:
    SelectProcessLimitsTest()
    {
        kalvix::ui::test::App();
        CStringTable::Instance().Set(CSelectProcessLimitsDlg::IDS_EXTENSION, "*.plm");
        CStringTable::Instance().Set(1543, ".plm");
        options.SetToleranceDir(Folder());
    }
    // Encodes the path in the local 8-bit form, which PutDamaged decodes in the same way. The two
    // have to stay a pair, or a folder with other letters would not be found.
    CString Folder() const { return CString((m_dir.path() + "/").toLocal8Bit().constData()); }
    CString Path(const char* name) const { return Folder() + name; }
    // A failed ASSERT here leaves only this helper, not the test that called it. The macro also
    // requires the function to return void.
    void SaveLimits(const char* name, double peak)
    {
        CRecipePredictionProcessLimits limits;
        limits.m_maximumPeakTemperature = CDegreesC(peak, 1);
        ASSERT_TRUE(SaveProcessLimitsFile(&limits, Path(name)));
    }
    void PutDamaged(const char* name)
    {
        QFile file(QString::fromLocal8Bit(Path(name).GetString()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a process limits file");
    }
    bool OkEnabled(const CSelectProcessLimitsDlg& dialog) const { return dialog.GetDlgItem(IDOK)->isEnabled(); }
    // Asks isHidden and not isVisible: the dialog is never shown in these tests, so isVisible
    // would be false for each of its controls.
    bool GridShown(const CSelectProcessLimitsDlg& dialog) const { return !dialog.GetGrid()->isHidden(); }
    // Takes the first row whose file name contains the text, so names within a test must not
    // contain one another. Gives -1 when no row matches, hence the checks for at least 0.
    int Select(CSelectProcessLimitsDlg& dialog, const char* name)
    {
        CFileListBox* files = dialog.GetFileList();
        for (int row = 0; row < files->count(); ++row)
            if (files->GetFileName(row).Find(name) >= 0) {
                files->setCurrentRow(row);
                return row;
            }
        return -1;
    }

    kalvix::testing::ScopedStringLoader strings;
    QTemporaryDir m_dir;
    CGlobalOptions options;
    CUnitsFormatter formatter;
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

TEST_F(SelectProcessLimitsTest, AnEmptyFolderOffersNothing)
{
    CSelectProcessLimitsDlg dialog(nullptr, &formatter, &options);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetFileList()->count(), 0);
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_FALSE(GridShown(dialog));
    EXPECT_TRUE(dialog.GetDlgItem(CSelectProcessLimitsDlg::IDC_LIMITS_TEXT)->isHidden());
    // The limits object does not exist until a first file has loaded.
    EXPECT_EQ(dialog.GetLimits(), nullptr);
}

TEST_F(SelectProcessLimitsTest, FixedFolderHidesBrowseOnlyForOne)
{
    // The setting is not a plain flag: 1 hides the browse button, while 0 and 2 leave it. A new
    // dialog is built for each value, after the option is set.
    for (const auto& [fix, hidden] : {std::pair<int, bool>{0, false}, {1, true}, {2, false}}) {
        options.SetFixToleranceDir(fix);
        CSelectProcessLimitsDlg dialog(nullptr, &formatter, &options);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetDlgItem(CSelectProcessLimitsDlg::IDC_BROWSE)->isHidden(), hidden) << fix;
    }
}

TEST_F(SelectProcessLimitsTest, LoadedLimitsAreKeptAndAFailedLoadOffersNothing)
{
    SaveLimits("a.plm", 241.0);
    SaveLimits("b.plm", 252.0);
    PutDamaged("c.plm");
    CSelectProcessLimitsDlg dialog(nullptr, &formatter, &options);
    dialog.EnsureInitialised();
    // The damaged file is counted too: listing does not depend on whether a file loads.
    ASSERT_EQ(dialog.GetFileList()->count(), 3);
    ASSERT_GE(Select(dialog, "a.plm"), 0);
    ASSERT_NE(dialog.GetLimits(), nullptr);
    // Kept to show later that the second load fills this same object, so a caller's pointer then
    // shows the new values: 241 first, 252 after b.plm.
    CRecipePredictionProcessLimits* kept = dialog.GetLimits();
    EXPECT_DOUBLE_EQ(kept->m_maximumPeakTemperature.GetCelsius(), 241.0);
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_TRUE(GridShown(dialog));
    EXPECT_GT(dialog.GetGrid()->GetRowCount(), 1);
    // Its cell types are there: the cells are drawn.
    EXPECT_NE(dialog.GetGrid()->GetControl(1, 1), nullptr);
    // A second file reuses the same object.
    ASSERT_GE(Select(dialog, "b.plm"), 0);
    EXPECT_EQ(dialog.GetLimits(), kept);
    EXPECT_DOUBLE_EQ(kept->m_maximumPeakTemperature.GetCelsius(), 252.0);
    // A file that does not load is reported, offers nothing and leaves the
    // kept limits as the last good file left them.
    ASSERT_GE(Select(dialog, "c.plm"), 0);
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_FALSE(GridShown(dialog));
    // GetLimits is still set after the failed load and still describes b.plm. The disabled OK
    // button, not a null pointer, tells that the selected file is unusable.
    EXPECT_DOUBLE_EQ(dialog.GetLimits()->m_maximumPeakTemperature.GetCelsius(), 252.0);
    EXPECT_EQ(dialog.GetLimits()->GetFilePath(), Path("b.plm"));
    // A good file brings everything back.
    ASSERT_GE(Select(dialog, "a.plm"), 0);
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_TRUE(GridShown(dialog));
}

TEST_F(SelectProcessLimitsTest, MidpointTextFollowsTheLimits)
{
    CRecipePredictionProcessLimits limits;
    // Only this file turns the midpoint on. SaveLimits leaves the member at its default, so
    // choosing plain.plm afterwards must hide the text again.
    limits.m_useLimitMidPoint = 1;
    ASSERT_TRUE(SaveProcessLimitsFile(&limits, Path("mid.plm")));
    SaveLimits("plain.plm", 245.0);
    CSelectProcessLimitsDlg dialog(nullptr, &formatter, &options);
    dialog.EnsureInitialised();
    QWidget* text = dialog.GetDlgItem(CSelectProcessLimitsDlg::IDC_MIDPOINT_TEXT);
    ASSERT_GE(Select(dialog, "mid.plm"), 0);
    EXPECT_FALSE(text->isHidden());
    ASSERT_GE(Select(dialog, "plain.plm"), 0);
    EXPECT_TRUE(text->isHidden());
}

} // namespace select_process_limits_test
