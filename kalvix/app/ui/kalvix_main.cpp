// Kalvix main program: the application object starts the program and shows
// the main window; the event loop runs until the window closes.
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/startup/startup_screen_loop.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/language_pack.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/termination_signal.h"
#include "platform/win/crash_report.h"
#include "platform/win/program_folder.h"

#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "platform/afx/system_path.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The kit's texts and the language packs both go through the string table.
void ConnectStringTable()
{
    kalvix::ui::CLanguagePack::SetConsumer([](std::string_view tsv, std::string* error) {
        return CStringTable::Instance().LoadTsv(tsv, error);
    });
    kalvix::ui::SetTextSource([](UINT id, std::string& text) { return CStringTable::Instance().Lookup(id, text); });
    kalvix::afx::SetStringLoader([](UINT id, CString& text) {
        std::string found;
        if (!CStringTable::Instance().Lookup(id, found))
            return false;
        text = CString(std::move(found));
        return true;
    });
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Kalvix %s\n", KALVIX_VERSION_TEXT);
            return 0;
        } else if (std::strcmp(argv[i], "--probe-colour") == 0 && i + 1 < argc) {
            // The colour a probe is drawn in, for checks of screenshots.
            const COLORREF colour = CProbeColors().GetProbeColour(std::atoi(argv[i + 1]), -1);
            std::printf("#%02X%02X%02X\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
            return 0;
        }
    QApplication application(argc, argv);
    // Numbers in files and settings are always read and written in C.
    std::setlocale(LC_NUMERIC, "C");
    kalvix::ui::UseUtf8FileNames();
    if (!kalvix::win::IsProgramFolderUsable()) {
        AfxMessageBox(kalvix::afx::UnusableNameMessage(QCoreApplication::applicationDirPath().toStdString()),
                      MB_OK | MB_ICONSTOP);
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Kalvix"));
    // SIGTERM leaves whatever loop runs and ends through the normal shutdown
    // below.
    kalvix::ui::InstallTerminationHandler();
    // A fault of the program's own leaves what it was doing in the folder of
    // its own files, for the report of it.
    {
        const std::string folder = kalvix::afx::ToSystemPath(kalvix::win::ProgramDataFolderPath());
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        kalvix::win::InstallCrashReport(folder + "/" + kalvix::win::kCrashReportFileName);
    }
    RegisterStoredClasses();
    ConnectStringTable();

    // An argument the program cannot hold is refused (the user is told),
    // never changed into the name of another file.
    std::vector<CString> arguments;
    for (const QString& argument : application.arguments().mid(1)) {
        CString held;
        if (kalvix::ui::ToCPathOrTell(argument, held))
            arguments.push_back(held);
    }
    CKalvixApp app(kalvix::win::ProgramFolderPath());
    InstallStartupScreens(app);
    const BOOL started = app.InitInstance(arguments);
    int code = 1;
    if (started) {
        // Test and benchmark runs: close after the first paint.
        const char* quit = std::getenv("KALVIX_QUIT_AFTER_MS");
        if (quit != nullptr && *quit)
            QTimer::singleShot(std::atoi(quit), &application, [&app] {
                const char* grab = std::getenv("KALVIX_GRAB");
                if (app.GetMainFrame() && grab != nullptr && *grab)
                    app.GetMainFrame()->grab().save(QFile::decodeName(grab));
                if (app.GetMainFrame())
                    app.GetMainFrame()->close();
                QApplication::quit();
            });
        // An end asked for while the program started (a start-up screen's
        // loop was left) is not undone by the main loop.
        if (!kalvix::ui::IsTerminationRequested())
            code = application.exec();
        else
            code = 0;
    }
    // Test runs ask which runs were open at the end.
    if (const char* report = std::getenv("KALVIX_REPORT_OPEN_RUNS"); report != nullptr && *report && app.GetDocument()) {
        // The report's own name comes from the environment, in the system's
        // form; the paths in it are written in that form too.
        if (std::FILE* out = std::fopen(report, "w")) {
            for (int i = 0; i < app.GetDocument()->GetEntryCount(); ++i)
                std::fprintf(out, "%s\n",
                             kalvix::afx::ToSystemPath(app.GetDocument()->GetEntry(i)->GetPath().view()).c_str());
            std::fclose(out);
        }
    }
    app.ExitInstance();
    kalvix::ui::RemoveTerminationHandler();
    // A change of industry starts the program again once this one is gone
    // (a second program would hand its file over to this one).
    if (app.IsRestartRequested()) {
        QStringList arguments;
        for (const std::string& argument : app.GetRestartArguments())
            arguments << QFile::decodeName(argument.c_str());
        QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    }
    return started ? code : 0;
}
