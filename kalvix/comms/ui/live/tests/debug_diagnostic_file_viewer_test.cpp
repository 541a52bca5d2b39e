// The viewer of the diagnostic and auto-save files.
#include "kalvix/comms/ui/live/debug_diagnostic_file_viewer.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace debug_diagnostic_file_viewer_test {

TEST(DebugDiagnosticFileViewerTest, ShowsTheFileOfItsModeOrSaysItIsMissing)
{
    kalvix::ui::test::App();
    QTemporaryDir dir;
    CGlobalOptions options;
    // The viewer is given no path, just its mode, so the options must point to the temporary
    // folder before a viewer is opened.
    options.SetVekfileDir(dir.path().toUtf8().constData());
    CFakeAppServices services;
    services.options = &options;
    const std::string folder = dir.path().toStdString() + "/";
    // Forty lines holding a "<<1>>" marker, commas and line ends, which must all come back
    // unchanged.
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "<<1>> " + std::to_string(i) + ", 20.0,\n";
    std::ofstream(folder + "AutoSave.txt") << longText;
    // A similarly named neighbour with other contents: the auto-save mode must show AutoSave.txt
    // and not this one.
    std::ofstream(folder + "AutoSave 1.txt") << "a numbered file";

    CDebugDiagnosticFileViewer autoSave(nullptr, CDebugDiagnosticFileViewer::kModeAutoSave);
    autoSave.OnInitDialog();
    EXPECT_EQ(autoSave.windowTitle(), QStringLiteral("Autosave telemetry file viewer"));
    EXPECT_EQ(autoSave.GetShownText().toStdString(), longText);

    // No diagnostic file was written to the folder, so this mode has to show its message instead.
    CDebugDiagnosticFileViewer diagnostic(nullptr, CDebugDiagnosticFileViewer::kModeDiagnostic);
    diagnostic.OnInitDialog();
    EXPECT_EQ(diagnostic.GetShownText(), QStringLiteral("Sorry Diagnostic file not found"));
}

}  // namespace debug_diagnostic_file_viewer_test
