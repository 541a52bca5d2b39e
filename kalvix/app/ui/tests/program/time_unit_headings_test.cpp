// Every heading that titles a time names the user's time unit: a count's
// short unit ("(s)") or a clock form's picture ("(mm:ss.ss)"), on
// the results pages, in the printed report and in the results export, never
// the picture of a count ("(ss.ss)") beside a number of seconds.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/setup/ui/tests/english_texts.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

namespace time_unit_headings_test {

using namespace app_startup_fixture;
using reopen_rule::WaitForResults;
namespace fs = std::filesystem;

// The values of one kind of what the run shows (its names start with the
// kind), one a line; the export's '#' key lines, which name the format a
// reader parses the times by, left out.
std::string TextsOf(const reopen_rule::Shown& shown, const std::string& kind)
{
    std::string texts;
    for (const auto& [name, value] : shown)
        if (name.rfind(kind, 0) == 0 && value.rfind('#', 0) != 0)
            texts += value + "\n";
    return texts;
}

class TimeUnitHeadings : public StartupTest
{
protected:
    setup_ui_test::SScopedEnglishTexts english;
};

TEST_F(TimeUnitHeadings, NameTheUsersUnitOnScreenInPrintAndInTheExport)
{
    ASSERT_TRUE(english.Loaded());
    const struct
    {
        int format;
        const char* unit;      // the heading's unit
        const char* never;     // a picture no heading shows in this format
    } cases[] = {
        {1, " (s)", "ss.ss"},
        {2, "(mm:ss.ss)", "(ss.ss)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("time format " + std::to_string(c.format));
        // The units as the options page leaves them in the settings.
        std::ofstream(folder.Path("Vantrel.ini")) << "[UNITS]\nTime=" << c.format << "\n";
        const std::string path = folder.Path("Run.vek");
        fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Run.vek", path,
                      fs::copy_options::overwrite_existing);
        FakeApp app(folder.Folder());
        app.englishPack = &english.english;
        ASSERT_TRUE(app.InitInstance({CString(path.c_str())}));
        CMainFrame* frame = app.GetMainFrame();
        frame->resize(1200, 800);
        frame->show();
        QApplication::processEvents();
        CKalvixDoc* doc = app.GetDocument();
        WaitForResults(doc);
        ASSERT_NE(doc->GetVekfile(), nullptr);

        const reopen_rule::Shown shown =
            reopen_rule::TakeWhatTheRunShows(frame, doc, folder.Folder(), "format " + std::to_string(c.format));
        const struct
        {
            const char* where;
            std::string text;
        } outputs[] = {
            {"results pages", TextsOf(shown, "page ")},
            {"printed report", TextsOf(shown, "report line ")},
            {"results export", TextsOf(shown, "CSV line ")},
        };
        for (const auto& output : outputs) {
            SCOPED_TRACE(output.where);
            ASSERT_FALSE(output.text.empty());
            EXPECT_NE(output.text.find(c.unit), std::string::npos) << output.text;
            EXPECT_EQ(output.text.find(c.never), std::string::npos) << output.text;
        }
        frame->hide();
        app.ExitInstance();
    }
}

} // namespace time_unit_headings_test
