#include "kalvix/app/ui/setup/process_sheet_commands.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/program_icon.h"
#include "kalvix/app/ui/previews/file_dialog_previews.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/file_prompt_variant.h"
#include "kalvix/model/process/family_choices.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_storage.h"
#include "kalvix/foundation/ui/clipboard_service.h"
#include "kalvix/foundation/ui/formatter_messages.h"
#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/app/ui/run_edit_tool_windows.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/prediction_search_start.h"

#include "kalvix/app/comms/download_extras.h"
#include "kalvix/app/ui/kalvix_comms_host.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/help_utility.h"
#include "kalvix/app/language_codes.h"
#include "kalvix/app/menu_model.h"
#include "kalvix/app/string_ids.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"
#include "kalvix/app/ui/about_dlg.h"
#include "kalvix/app/ui/global_debug_options_sheet.h"
#include "kalvix/app/ui/kalvix_app_services.h"
#include "kalvix/app/ui/document_download_runs.h"
#include "kalvix/app/ui/document_operator_runs.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "grid/grid.h"
#include "kalvix/analysisui/ui/pages/alarms_analysis_view_page.h"
#include "kalvix/dialogs/ui/large_preview_3d_content.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/dialogs/ui/runfile/alarms_alerts_dlg.h"
#include "kalvix/dialogs/ui/prediction_file_prompt.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/options/program_options.h"
#include "kalvix/options/industry_resources.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/ui/large_preview_pcb_content.h"
#include "kalvix/setup/ui/large_preview_probe_map_content.h"
#include "kalvix/setup/ui/process_select_dlg.h"
#include "kalvix/workflows/ui/edit_zone_temperatures_dlg.h"
#include "platform/ui/html_help.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/kalvix_interface.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/language_pack.h"
#include "platform/ui/message_port.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/registered_message.h"
#include "kalvix/options/program_options.h"
#include "platform/afx/system_path.h"
#include "platform/win/program_folder.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QScreen>
#include <QToolBar>

#include <filesystem>
#include <unistd.h>

namespace {

CKalvixApp* g_app = nullptr;
// The customisation feature of the corrections a logger stores for itself.
constexpr int kLoggerCorrectionFeature = 2422;

// The document the start-up screens and their wizards work on while they
// run; it goes when the screens end.
class CInstantiateKalvixDoc : public CKalvixDoc
{
public:
    CInstantiateKalvixDoc() = default;
    ~CInstantiateKalvixDoc() override = default;
};

// The working folder in the program's text, with a separator at the end;
// empty when the program cannot hold its name.
std::string CurrentFolder()
{
    char buffer[4096];
    CString folder;
    if (!getcwd(buffer, sizeof buffer) || !kalvix::afx::FromSystemPath(buffer, folder))
        return std::string();
    return folder.str() + "/";
}

// A run's set-up question as it is shown: the process-file selection (a
// line oven only when the logger asks for one), or oven, product and recipe
// chosen apart; each named for the logger it is for.
void PrepareProcessSelect(CProcessSelectDlg& dialog, const SProcessChoice& choice, CKalvixDoc* document)
{
    if (choice.lineOvensOnly) {
        dialog.m_bFilterByOvenType = 1;
        dialog.m_allowedOvenTypes.RemoveAll();
        dialog.m_allowedOvenTypes.Add(0);
        dialog.m_allowedOvenTypes.Add(1);
    }
    dialog.SetCaptionSuffix(choice.loggerName);
    // The summary shows the file as the run would get it.
    dialog.m_loadForSummary = [document](CProcessFile* file, const CString& path) {
        return document != nullptr && document->OpenProcessFile(file, path, false, false, false);
    };
}

void PrepareSetUpApart(CSpecifyOvenProductRecipeDlg& dialog, const SProcessChoice& choice)
{
    dialog.SetOpenerKind(16);
    dialog.SetApplyToCurrentRun(false);
    // A line oven only, as the process file list offers.
    if (choice.lineOvensOnly) {
        dialog.ClearAllowedTypes();
        dialog.AddAllowedOvenType(0);
        dialog.AddAllowedOvenType(1);
    }
    dialog.SetCaptionSuffix(choice.loggerName);
    dialog.SetShowAnalysisParameters(choice.zoneAlarms);
}

// The question shown without a loop of its own: the caller's goes on (a
// live session reading its loggers) while the user chooses, and the answer
// comes once the window is closed.
template <class Dialog>
QWidget* OpenSetUpQuestion(Dialog* dialog, std::function<void(int, SProcessChoice&)> answered,
                           std::function<void(Dialog&, SProcessChoice&)> read)
{
    dialog->EnsureInitialised();
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, answered = std::move(answered), read = std::move(read)](int result) {
                         SProcessChoice choice;
                         if (result == IDOK)
                             read(*dialog, choice);
                         answered(result == IDOK ? IDOK : IDCANCEL, choice);
                         dialog->deleteLater();
                     });
    kalvix::ui::PlaceDialogToShow(*dialog);
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

CKalvixApp::CKalvixApp(const std::string& programFolder) : m_programFolder(programFolder)
{
    g_app = this;
    // The program's version and legal notice, read wherever they are shown.
    RegisterProgramVersion(GetExeFileName().str(), KALVIX_VERSION_TEXT ".0", "Copyright (C) Vantrel");
    // What the windows below the application reach of it.
    m_services = std::make_unique<CKalvixAppServices>(*this);
    m_previousServices = SetAppServices(m_services.get());
    // The text exports put their text on the system clipboard.
    InstallQtClipboardService();
    // Help topics are shown in the program's help window.
    CHelpUtility::SetViewer([](const CString& helpFile, const CString& topic) {
        kalvix::ui::ShowHelpTopic(static_cast<const char*>(helpFile), static_cast<const char*>(topic));
    });
    // What the formatter and the imports have to say is shown in a message box.
    InstallFormatterMessageBox();
    // The dialogs' grids take the language's grid font from the options.
    SetGridFontSettingsSource([this](int& flag, int& height) {
        if (!m_options)
            return false;
        flag = m_options->GetGridFontFlag();
        height = m_options->GetGridFontHeight();
        return true;
    });
    RegisterCommands();
    // The options' question before a logger's noise rejection changes, in
    // the program's message box; the graph's line series as the options
    // say, at every load.
    CGlobalOptions::SetQuestionHandler(
        [](const CString& question) { return AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION); });
    CGlobalOptions::SetFastLineSeriesHandler([](int use) { CGProbeResult::SetUseFastLineSeries(use != 0); });
    // A picture file the storage refuses is told in a message box.
    SetFileMessageHandler([](UINT stringId) { AfxMessageBox(stringId, MB_OK | MB_ICONEXCLAMATION); });
    m_hooks.resetOpcTags = [this] { ResetOPCTags(); };
    m_hooks.stopOpcServer = [this] { StopOPCServer(); };
    // The Bluetooth client is there before the communications manager, which
    // listens to it for lost devices.
    m_bluetooth = std::make_unique<CBluetoothManager>();
    CBluetoothManager::SetApplicationManager(m_bluetooth.get());
    m_hooks.connectBluetooth = [this] { ConnectBluetoothServer(); };
    m_hooks.disconnectBluetooth = [this](bool shutDownServer) { DisconnectBluetoothServer(shutDownServer); };
}

CKalvixApp::~CKalvixApp()
{
    SetProductFamilyHook(nullptr);
    SetGridFontSettingsSource({});
    CGlobalOptions::SetQuestionHandler(nullptr);
    CGlobalOptions::SetFastLineSeriesHandler(nullptr);
    SetFileMessageHandler(nullptr);
    CAlarmsAlertsDlg::SetRunAlarmRowsFiller(nullptr);
    // The frame and the document go first: they refer to the services.
    if (m_frame) {
        UnregisterCommandRunners();
        UnregisterFileDialogPreviews();
        CCommandRunners::Unregister<SPredictionStartRequest>();
    }
    m_frame.reset();
    CSpecifyOvenProductRecipeDlg::SetDocumentDefaults({});
    m_document.reset();
    CUnitsExchange::SetFormatter(nullptr);
    m_commsManager.reset();
    SetDownloadExtrasCopier(nullptr);
    SetRadioModuleMessageSink(nullptr);
    SetIdfImportMessageHandler(nullptr);
    if (GetProgramOptions() == m_options.get())
        SetProgramOptions(nullptr);
    if (GetDownloadRunFiles() == m_downloadRuns.get())
        SetDownloadRunFiles(nullptr);
    m_downloadRuns.reset();
    if (GetOperatorRunServices() == m_operatorRuns.get())
        SetOperatorRunServices(nullptr);
    m_operatorRuns.reset();
    if (GetCommsManagerHost() == m_commsHost.get())
        SetCommsManagerHost(nullptr);
    m_commsHost.reset();
    if (CBluetoothManager::ApplicationManager() == m_bluetooth.get())
        CBluetoothManager::SetApplicationManager(nullptr);
    m_bluetooth->Shutdown();
    m_bluetooth.reset();
    SetVekfileSaveOptions(nullptr);
    RemovePredictionFilePrompts();
    if (g_app == this) {
        SetDocumentMessageHandler(nullptr);
        RemoveFormatterMessageBox();
    }
    SetDebugOutputOptions(nullptr);
    SetDebugOutputSink(nullptr);
    SetDebugOutputFailureHandler(nullptr);
    ReleaseIndustryResources();
    if (g_app == this)
        g_app = nullptr;
    if (GetAppServices() == m_services.get())
        SetAppServices(m_previousServices);
}

CKalvixApp* CKalvixApp::GetApp()
{
    return g_app;
}

CString CKalvixApp::Text(UINT id) const
{
    return kalvix::ui::LoadKitString(id);
}

void CKalvixApp::RegisterCommands()
{
    OnCommand(ID_APP_EXIT, [this] {
        if (m_frame)
            m_frame->close();
    });
    OnCommand(ID_APP_ABOUT, [this] {
        if (!m_frame)
            return;
        CAboutDlg::SContent content;
        content.productName = GetProductName(TRUE);
        content.fileVersion = ProgramFileVersion().c_str();
        content.copyright = ProgramCopyrightText().c_str();
        if (m_formatter)
            content.decimalPoint = m_formatter->GetDecimalSeparator();
        content.webAddress = m_profile.webAddress.c_str();
        content.textOf = [this](UINT id) { return Text(id); };
        content.showDebugOptions = [this](QWidget* parent) {
            if (EditDebugOptions(parent) && m_frame && m_debug)
                m_frame->SetDeveloperMenu(m_debug->GetShowDeveloperMenu() ? TRUE : FALSE);
        };
        content.showRawTelemetry = m_hooks.showRawTelemetry ? m_hooks.showRawTelemetry : [] {
            SRawTelemetryWindowRequest request;
            CCommandRunners::Run(request);
        };
        CAboutDlg about(content, m_document && m_document->IsRealTimeModeActive(), m_frame.get());
        kalvix::ui::RunModalLoop(about);
    });
    auto help = [this] { OnHelp(); };
    OnCommand(ID_HELP_FINDER, help);
    OnCommand(ID_DEFAULT_HELP, help);
    OnCommand(ID_HELP, help);
    OnCommand(ID_HELP_INDEX, help);
    OnCommand(ID_CHANGE_INDUSTRY, [this] { OnChangeIndustry(); });
}

bool CKalvixApp::EditDebugOptions(QWidget* parent)
{
    if (m_hooks.editDebugOptions)
        return m_hooks.editDebugOptions(parent);
    if (!m_debug)
        return false;
    CGlobalDebugOptionsPropertySheet sheet(m_debug.get(), parent);
    return sheet.DoModal() == IDOK;
}

void CKalvixApp::OnHelp()
{
    if (!m_help)
        return;
    // The topic of the dialog the user works in, when it has one.
    if (m_frame) {
        QWidget* active = QApplication::activeModalWidget();
        if (active == nullptr)
            active = QApplication::activeWindow();
        const auto* dialog = qobject_cast<const CDialog*>(active);
        if (dialog != nullptr && dialog->GetTemplateId() > 0 && m_help->ShowDialogHelp(dialog->GetTemplateId()))
            return;
    }
    m_help->ShowDefaultTopic();
}

// ---------------------------------------------------------------------------
// Seams

bool CKalvixApp::LoadLanguagePack(const CString& packName)
{
    std::string language = m_installedPack;
    const std::string name = static_cast<const char*>(packName);
    if (name.rfind("Langpack_", 0) == 0)
        language = LowerCase(name.substr(9));
    // A translation without some texts shows them in the installed language.
    return kalvix::ui::CLanguagePack::LoadOver(kalvix::ui::ToQString(std::string_view(m_programFolder)),
                                               QString::fromStdString(language),
                                               QString::fromStdString(m_installedPack));
}

CLocaleSettings CKalvixApp::ReadUserLocaleSettings()
{
    const kalvix::ui::SRegionalSettings regional = kalvix::ui::ReadUserRegionalSettings();
    CLocaleSettings settings;
    // A process without a locale ("C") keeps the program's own conventions.
    if (!regional.known)
        return settings;
    settings.clockType = regional.clockType;
    settings.hourLeadingZero = regional.hourLeadingZero;
    settings.leadingZero = regional.leadingZero;
    settings.digits = regional.digits;
    settings.grouping = regional.grouping;
    settings.languageName = regional.languageName;
    settings.languageAbbreviation = regional.languageAbbreviation;
    settings.countryName = regional.countryName;
    settings.amDesignator = regional.amDesignator;
    settings.pmDesignator = regional.pmDesignator;
    if (!regional.shortDatePicture.empty())
        settings.shortDatePicture = regional.shortDatePicture;
    if (!regional.longDatePicture.empty())
        settings.longDatePicture = regional.longDatePicture;
    settings.thousandsSeparator = regional.thousandsSeparator;
    settings.decimalSeparator = regional.decimalSeparator;
    settings.dateSeparator = regional.dateSeparator;
    settings.timeSeparator = regional.timeSeparator;
    settings.listSeparator = regional.listSeparator;
    return settings;
}

void CKalvixApp::LoadUserLocaleSettings()
{
    // Read once: a change of the regional settings while the program runs
    // is seen at its next start.
    const CLocaleSettings settings = ReadUserLocaleSettings();
    CLocaleSettings::SetUser(settings);
    CGXGrid::SetSystemLocaleSettings(settings);
}

bool CKalvixApp::CreateUnitsFormatter()
{
    m_formatter = std::make_unique<CUnitsFormatter>();
    // The dialogs' unit fields read and write in the user's units.
    CUnitsExchange::SetFormatter(m_formatter.get());
    return m_formatter != nullptr;
}

bool CKalvixApp::CreateCommsManager()
{
    if (!m_commsHost) {
        m_commsHost = std::make_unique<CKalvixCommsHost>(this);
        SetCommsManagerHost(m_commsHost.get());
    }
    m_commsManager = std::make_unique<CCommsManager>(1, m_commsHost.get());
    // What the radio module utilities tell the user.
    SetRadioModuleMessageSink([](UINT id) { AfxMessageBox(id, MB_ICONEXCLAMATION); });
    // The run files of the download pages that make their own.
    m_downloadRuns = std::make_unique<CDocumentDownloadRuns>([this] { return GetDocument(); });
    SetDownloadRunFiles(m_downloadRuns.get());
    // What the operator wizards ask of the document.
    m_operatorRuns = std::make_unique<CDocumentOperatorRuns>([this] { return GetDocument(); },
                                                             [this] { return GetCustomizeableFeatures(); },
                                                             [this] { return GetProductName(TRUE); });
    SetOperatorRunServices(m_operatorRuns.get());
    // What a download copies into its run besides the readings.
    SetDownloadExtrasCopier([this](const SDownloadedRun& downloaded) {
        SDownloadExtrasRequest request;
        request.loggerType = downloaded.loggerType;
        request.position = downloaded.position;
        request.loggerRun = downloaded.loggerRun;
        request.runMapEntries = downloaded.runMapEntries;
        request.readExtras = downloaded.readExtras;
        request.firmwareMajor = downloaded.firmwareMajor;
        request.firmwareMinor = downloaded.firmwareMinor;
        request.numberOfTIs = downloaded.numberOfTIs;
        // No corrections of the logger's own while the uniformity survey
        // runs, nor when the user's customisation hides them.
        const CKalvixDoc* document = GetDocument();
        request.loggerRoutineRunning = document != nullptr && document->IsUniformitySurveyRunning() ? 1 : 0;
        request.correctionsFeatureShown =
            m_features == nullptr || m_features->IsFeatureShown(kLoggerCorrectionFeature) != 0 ? 1 : 0;
        request.celsius = m_formatter == nullptr || m_formatter->GetTemperatureUnit() == 0 ? 1 : 0;
        request.formatter = m_formatter.get();
        const SDownloadExtrasResult result = CopyLoggerExtras(downloaded.manager, downloaded.run, request,
                                                              m_options.get());
        StoreConfigTable(downloaded.manager, downloaded.run, downloaded.loggerType);
        return MissingExtrasWarning(result);
    });
    if (m_options && m_options->HasCommsPriority())
        m_commsManager->SetCommsPriority(CommsPriorityFromOption(m_options->GetCommsPriority()));
    // The logger object takes the priority when it is made.
    m_commsManager->CreateLogger();
    return m_commsManager->GetLogger() != nullptr;
}

SSettingsFileSystem CKalvixApp::SettingsFileSystem()
{
    return SSettingsFileSystem::Real();
}

bool CKalvixApp::IsProgramFolderInstalled() const
{
    return kalvix::win::IsInstalledProgramFolder(m_programFolder);
}

std::string CKalvixApp::DataFolder() const
{
    return IsProgramFolderInstalled() ? kalvix::win::UserDataFolder() : m_programFolder;
}

QString CKalvixApp::FindRunningInstance()
{
    if (!CKalvixInterface::IsProgramRunning(FALSE))
        return QString();
    return CKalvixInterface::FindRunningWindow(QString());
}

bool CKalvixApp::PassFileToRunningInstance(const QString& other, const CString& path)
{
    // The running program comes to the front and opens the file.
    if (m_frame)
        m_frame->hide();
    kalvix::ui::PostMessageTo(other, SKalvixMessages::Get().activate, 0, 0);
    return CKalvixInterface::SendFileToWindow(other, path) != FALSE;
}

int CKalvixApp::GetDisplayBitsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

CString CKalvixApp::GetSystemLanguageAbbreviation()
{
    const QLocale locale = QLocale::system();
    switch (locale.language()) {
    case QLocale::Japanese: return "JPN";
    case QLocale::Korean: return "KOR";
    case QLocale::Chinese: return locale.script() == QLocale::TraditionalChineseScript ? "CHT" : "CHS";
    case QLocale::Czech: return "CSY";
    case QLocale::Polish: return "PLK";
    case QLocale::Russian: return "RUS";
    case QLocale::Slovak: return "SKY";
    case QLocale::Vietnamese: return "VIT";
    default: return "ENU";
    }
}

bool CKalvixApp::SaveGlobalOptions()
{
    if (!m_options)
        return false;
    CWaitCursor wait;
    return m_options->Save() != 0;
}

void CKalvixApp::RunCommandLineVerb(const CString& verb)
{
    // The verbs are matched exactly: another letter case is no verb. The
    // command runs with all its dialogs before this returns.
    CKalvixDoc* document = GetDocument();
    if (document == nullptr)
        return;
    if (verb == "KALVIX-Reset")
        document->ResetLogger();
    else if (verb == "KALVIX-Download")
        document->DownloadLogger();
}

void CKalvixApp::ShowMainWindow(bool show)
{
    if (!m_frame)
        return;
    if (!show) {
        m_frame->ShowMainToolbar(FALSE);
        m_frame->ShowProbeToolbar(FALSE);
        m_frame->ShowLoggerToolbar(FALSE);
        m_frame->hide();
        return;
    }
    SWindowPlace place;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    if (m_options && m_options->GetMaintainApplicationPosition()
        && FitRememberedWindow(m_options->GetApplicationPositionLeft(), m_options->GetApplicationPositionTop(),
                               m_options->GetApplicationPositionRight(), m_options->GetApplicationPositionBottom(),
                               work.right() + 1, work.bottom() + 1, place)) {
        m_frame->setGeometry(place.left, place.top, place.width, place.height);
        m_frame->showNormal();
    } else {
        m_frame->resize(std::min(1280, work.width()), std::min(860, work.height()));
        m_frame->showMaximized();
    }
}

// ---------------------------------------------------------------------------
// Start-up

SSettingsFileChoice CKalvixApp::ChooseSettingsFile()
{
    return ::ChooseSettingsFile(m_programFolder, SettingsFileSystem());
}

BOOL CKalvixApp::LoadGlobalOptions(const std::string& path)
{
    // The windows that are handed no options object read the program's.
    if (GetProgramOptions() == m_options.get())
        SetProgramOptions(nullptr);
    m_options = std::make_unique<CGlobalOptions>(m_profile.productFamily);
    // A furnace survey installation surveys furnaces or, with the ZAV
    // start-up, brazing furnaces; the surveying one decides the report type
    // at start-up. The print settings know the variant before they are read.
    m_options->GetPrintOptions().SetProductFamily(
        m_profile.productFamily, m_profile.productFamily == kProductFurnace && !m_profile.IsZavInstallation() ? 1 : 0);
    SetProgramOptions(m_options.get());
    m_options->SetUsersManager(m_users.get());
    m_options->SetIniFile(path);
    // The user's recent files and last folders live in the user's
    // configuration folder, for a build's program folder too.
    m_options->SetUserStatePath(
        CGlobalOptions::UserStatePathFor(m_programFolder, kalvix::win::UserConfigFolder()));
    {
        // A locked file is waited for once: the busy cursor shows it.
        CWaitCursor wait;
        m_options->Load();
    }
    // An installed program's folders (the shipped settings name the
    // installation's) move to the user's data folder, with the samples of
    // their kinds; the settings keep them at once.
    if (IsProgramFolderInstalled() && m_options->MoveFoldersOutOfProgramFolder(m_programFolder, DataFolder()))
        m_options->Save();
    // The stored reset methods live in a folder of the program's own, made
    // at start-up (no setting keeps it), so that the methods kept in one
    // session are offered in the next.
    if (m_options->GetResetMethodDir().IsEmpty() && !DataFolder().empty()) {
        std::string methods = DataFolder();
        if (methods.back() != '/')
            methods += '/';
        methods += "Methods";
        kalvix::afx::MakeFolders(methods.c_str());
        m_options->SetResetMethodDir(CString(methods.c_str()));
    }
    m_features = std::make_unique<CCustomizeableFeatures>(m_profile.productFamily, m_options->GetShowPuForFo() != 0);
    m_features->BuildDefaults();
    if (FamilyKeepsCustomisation(m_profile.productFamily)) {
        m_features->SetIniFile(path);
        m_features->Load();
    }
    return TRUE;
}

void CKalvixApp::ApplyUnitsToFormatter()
{
    if (!m_formatter || !m_options)
        return;
    m_formatter->SetLengthUnit(m_options->GetSizeUnit());
    m_formatter->SetTemperatureUnit(m_options->GetTemperatureUnit());
    m_formatter->SetTimeUnit(m_options->GetTimeUnit());
    m_formatter->SetHumidityUnit(m_options->GetHumidityUnit());
    m_formatter->SetSlopeTimeBase(m_options->GetSlopeTimeUnit());
    m_formatter->SetTimeOfDayFormat(m_options->GetUseTimeOfDayFormat() != 0);
    m_formatter->SetLineSpeedTimeBase(m_options->GetLinespeedTime());
    m_formatter->SetShowDegreeSymbol(m_options->GetShowDegreesSymbol() != 0 && m_options->GetDegreeSymbolPossible());
}

void CKalvixApp::SelectIndustry()
{
    CreateIndustryCustomizer(IndustryOfFamily(m_profile.productFamily));
    m_ownsIndustry = true;
}

void CKalvixApp::RegisterIndustryResources()
{
    // The options' and set-up screens' variants, then the file dialogs'.
    ::RegisterIndustryResources();
    if (GetIndustryCustomizer() != nullptr)
        RegisterFileDialogIndustryTexts();
}

void CKalvixApp::ReleaseIndustryResources()
{
    if (m_ownsIndustry)
        DeleteIndustryCustomizer();
    m_ownsIndustry = false;
}

void CKalvixApp::SetProductLimits()
{
    const SProductLimits limits = ProductLimitsOfFamily(m_profile.productFamily);
    CProductLimits* target = m_formatter ? m_formatter->GetProductLimits() : nullptr;
    if (target == nullptr)
        return;
    target->SetMinimumTemperature(limits.minTemperatureC);
    target->SetMaximumTemperature(limits.maxTemperatureC);
    target->SetMinimumLineSpeed(limits.minLineSpeed);
    target->SetMaximumLineSpeed(limits.maxLineSpeed);
    target->SetMinimumTime(limits.minTimeMs);
    target->SetMaximumTime(limits.maxTimeMs);
}

BOOL CKalvixApp::InitInstance(const std::vector<CString>& arguments)
{
    // Every window of the program carries the program's icon.
    QApplication::setWindowIcon(kalvix::ui::ProgramIcon());
    if (!LoadInstalledLanguagePack())
        return FALSE;
    EnterProgramFolder();
    SSettingsFileChoice choice;
    if (!LoadSettings(choice))
        return FALSE;
    ApplySettings(choice);
    if (!CreateServices(choice))
        return FALSE;
    CreateDocument();
    QString other;
    std::vector<CString> handOver;
    ReadCommandLine(arguments, other, handOver);
    if (!CreateMainWindow())
        return FALSE;
    if (HandOverToRunningInstance(other, handOver))
        return FALSE;
    ShowMainWindowAndViews();
    return FinishStartup();
}

// The installation's profile and language pack, and the pack's language
// with its font.
BOOL CKalvixApp::LoadInstalledLanguagePack()
{
    // 2-3: the installation's language pack; its tag names its language.
    m_profile = SInstallationProfile::Read(m_programFolder + "/" + kInstallationProfileFile);
    m_veradazActive = m_profile.startupMode == kStartupVeradaz;
    {
        CIniFile profile(m_programFolder + "/" + kInstallationProfileFile);
        std::string language = "en";
        profile.ReadString("INSTALLATION", "Language", language);
        m_installedPack = LowerCase(language);
        // The variant: what the open dialogs' previews list of a process file.
        int variant = 1;
        profile.ReadInt("INSTALLATION", "Variant", variant);
        SetFilePromptProcessDetails(variant);
    }
    Trace("resources");
    if (!LoadLanguagePack("Langpack")) {
        AfxMessageBox(kResourceLibraryMissingText, MB_OK);
        return FALSE;
    }
    // The grid library on the pack's texts, with the window classes that
    // dialogs name for their grids.
    GXInitialize();
    m_libraryLanguage = GetResourceLibraryLanguage();
    m_currentLanguage = m_libraryLanguage;
    if (m_libraryLanguage == kLanguageJapanese || m_libraryLanguage == kLanguageVietnamese) {
        // The character set of the system's user interface (an Asian one)
        // and the face the pack names.
        m_libraryCharSet = GetUICharSet() > 1 ? GetUICharSet() : 128;
        m_libraryFontFace = Text(IDS_LIBRARY_FONT_FACE);
    }
    return TRUE;
}

void CKalvixApp::EnterProgramFolder()
{
    // 4-5: the folders.
    m_startFolder = CurrentFolder();
    // An installed program works in the user's data folder: nothing it
    // writes lands in the installation, not even as root.
    std::string work = m_programFolder;
    if (IsProgramFolderInstalled()) {
        work = DataFolder();
        kalvix::afx::MakeFolders(work.c_str());
    }
    if (chdir(kalvix::afx::ToSystemPath(work).c_str()) != 0 || m_startFolder.empty())
        m_startFolder = m_programFolder + "/";
}

// The units formatter and the program's settings file with its options.
BOOL CKalvixApp::LoadSettings(SSettingsFileChoice& choice)
{
    // 6: the user's numbers, dates and clock times, then the formatter
    // that writes them.
    LoadUserLocaleSettings();
    Trace("units");
    if (!CreateUnitsFormatter()) {
        AfxMessageBox(1551u, MB_OK);
        return FALSE;
    }
    // 7
    Trace("settings");
    choice = ChooseSettingsFile();
    if (!choice.ok) {
        AfxMessageBox(choice.errorId, MB_OK);
        return FALSE;
    }
    m_settingsFile = choice.path;
    if (!LoadGlobalOptions(choice.path) || !m_options) {
        AfxMessageBox(1551u, MB_OK);
        return FALSE;
    }
    SetVekfileSaveOptions(m_options.get());
    InstallPredictionFilePrompts();
    InstallZoneTemperatureEditor();
    // The enlarged pictures of the set-up pages: probe map, board and 3-D.
    RegisterLargePreviewProbeMapContent();
    RegisterLargePreviewPcbContent();
    RegisterLargePreview3DContent();
    // What the document files report (a file of another kind, one that
    // cannot be read or written) reaches the user.
    SetDocumentMessageHandler([](const CString& text, unsigned style) { AfxMessageBox(text, style); });
    // A board file that does not import says why.
    SetIdfImportMessageHandler([](unsigned id, unsigned style) { AfxMessageBox(id, style); });
    return TRUE;
}

// What the options set program-wide: the language, the limits and units,
// the industry, the debug options and the program's switches.
void CKalvixApp::ApplySettings(const SSettingsFileChoice& choice)
{
    // 8
    Trace("language");
    SetLanguage(m_options->GetCurrentlySelectedLanguage());
    // 9
    Trace("limits");
    SetProductLimits();
    ApplyUnitsToFormatter();
    SelectIndustry();
    RegisterIndustryResources();
    // 10
    Trace("debug");
    m_debug = std::make_unique<CGlobalDebugOptions>();
    m_debug->SetIniFile(choice.path);
    m_debug->Load();
    SetDebugOutputOptions(m_debug.get());
    // "FileDebugOutput": the trace lines go to the file it names; a file
    // that cannot be written switches that off, and the user is told on the
    // window's thread.
    if (m_debug->GetFileDebugOutput()) {
        SetDebugOutputSink([](const char* text) {
            std::string line = text != nullptr ? text : "";
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            WriteDebugOutputToFile(CString(line.c_str()));
        });
        SetDebugOutputFailureHandler([](const CString& text) {
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, [text] { AfxMessageBox(text, MB_OK); }, Qt::QueuedConnection);
        });
    }
    // 11: the program-wide switches of two options: the program's own
    // message boxes, and the legacy run files' folder index.
    SetAssistantMessageBoxes(m_options->GetUseTuvelar());
    SetV4IndexEnabled(m_options->GetRenameV4FilesInfileDlg());
    // The model's family choices (tolerance curves, shown zone counts).
    SetProductFamilyHook([options = m_options.get()] { return options->GetProductFamily(); });
    // The run's alarm entries in the properties' alarms dialog, as the
    // analysis view lists them.
    CAlarmsAlertsDlg::SetRunAlarmRowsFiller([](const SRunAlarmRowsRequest& r) {
        return FillAlarmSummaryGrid(r.run, r.grid, r.label, r.formatter, r.probeColours, nullptr, r.loggerColours,
                                    r.limitAlarms, r.eventAlarms, r.customerExport);
    });
}

// The communications manager, the grids' look and the users.
BOOL CKalvixApp::CreateServices(const SSettingsFileChoice& choice)
{
    // 12
    Trace("comms");
    if (!CreateCommsManager()) {
        AfxMessageBox(1551u, MB_OK);
        return FALSE;
    }
    // 13: the banded look of the grids.
    if (m_options->GetNewGridTheme())
        CGXGrid::SetupTheme(1, m_options->GetGridShadedColor(), m_options->GetGridLineColor());
    if (!m_users) {
        m_users = std::make_unique<CUsersManager>();
        m_users->SetFilePath(CString(choice.usersFile.c_str()));
        m_users->LoadIfFileSet();
    }
    // The users file is written with the options, so the operators the
    // options sheet changes are kept.
    m_options->SetUsersManager(m_users.get());
    return TRUE;
}

void CKalvixApp::CreateDocument()
{
    // 14: the templates of the two main views over the one document.
    Trace("templates");
    m_templates = std::make_unique<CDocTemplateList>();
    RegisterMainViewTemplates(*m_templates);
    m_document = std::make_unique<CKalvixDoc>();
    PrepareDocument(*m_document);
    RegisterProcessSheet(*m_document, [this]() -> QWidget* { return m_frame ? m_frame->GetWindow() : nullptr; });
    // The logger's events fill the document's runs.
    m_document->RegisterCommsEventHandlers(m_commsManager.get());
    // The run's process file picked from the process folder; a line oven
    // only when the logger asks for one.
    m_document->GetSetUpHooks().selectProcessFile = [this](SProcessChoice& choice) {
        CProcessSelectDlg dialog(m_frame ? m_frame->GetWindow() : nullptr);
        PrepareProcessSelect(dialog, choice, m_document.get());
        if (dialog.DoModal() != IDOK)
            return IDCANCEL;
        choice.path = dialog.GetSelectedPath();
        return IDOK;
    };
    // Every set-up chosen from separate files (this dialog and the wizards'
    // pages) starts from the document's default recipe and product.
    {
        CKalvixDoc* document = m_document.get();
        SSetUpCommitServices services;
        services.makeDefaultRecipe = [document] { return document->CreateDefaultRecipe(); };
        services.makeDefaultProduct = [document] { return document->CreateDefaultProduct(); };
        services.setUpDefaults = [document](CProcessFile& file) { document->SetUpProcessFileDefaults(nullptr, &file, false); };
        CSpecifyOvenProductRecipeDlg::SetDocumentDefaults(std::move(services));
    }
    // The run's set-up built from oven, recipe and product files chosen apart.
    m_document->GetSetUpHooks().specifyOvenProductRecipe = [this](SProcessChoice& choice) {
        CSpecifyOvenProductRecipeDlg dialog(m_frame ? m_frame->GetWindow() : nullptr, 0);
        PrepareSetUpApart(dialog, choice);
        if (dialog.DoModal() != IDOK)
            return IDCANCEL;
        choice.built = dialog.DetachProcessFile();
        return IDOK;
    };
    // The same questions, shown while the caller goes on (a live logger's
    // set-up, its session reading on).
    m_document->GetSetUpHooks().openSetUpChoice =
        [this](const SProcessChoice& choice, bool separately,
               std::function<void(int, SProcessChoice&)> answered) -> QWidget* {
        QWidget* owner = m_frame ? m_frame->GetWindow() : nullptr;
        if (separately) {
            auto* dialog = new CSpecifyOvenProductRecipeDlg(owner, 0);
            PrepareSetUpApart(*dialog, choice);
            return OpenSetUpQuestion<CSpecifyOvenProductRecipeDlg>(
                dialog, std::move(answered),
                [](CSpecifyOvenProductRecipeDlg& shown, SProcessChoice& made) { made.built = shown.DetachProcessFile(); });
        }
        auto* dialog = new CProcessSelectDlg(owner);
        PrepareProcessSelect(*dialog, choice, m_document.get());
        return OpenSetUpQuestion<CProcessSelectDlg>(
            dialog, std::move(answered),
            [](CProcessSelectDlg& shown, SProcessChoice& made) { made.path = shown.GetSelectedPath(); });
    };
    m_document->GetSetUpHooks().promptProcessFileName = [this](bool open, const CString& proposed,
                                                                const std::function<bool(const CString&)>& accept) {
        CString path = m_options ? m_options->GetProcessDir() : CString();
        SFilePromptRequest prompt;
        prompt.filterText = Text(485);
        if (prompt.filterText.IsEmpty())
            prompt.filterText = "Process files (*.pro)|*.pro|All files (*.*)|*.*||";
        prompt.defaultExtensionText = "pro";
        prompt.path = &path;
        prompt.open = open ? 1 : 0;
        if (open) {
            prompt.className = "CProcessFile";
            prompt.rootPath = "ProcessFile";
        }
        prompt.fileName = proposed;
        prompt.fixedFolder = m_options ? m_options->GetFixProcessDir() : 0;
        prompt.searchSubFolders = m_options ? m_options->GetSearchSubProcessDir() : 0;
        prompt.overwritePrompt = open ? 0 : 1;
        prompt.folderKind = kFolderProcessFiles;
        prompt.parent = m_frame ? m_frame->GetWindow() : nullptr;
        prompt.options = m_options.get();
        if (open && accept)
            prompt.validator = accept;
        return PromptFileName(prompt) ? path : CString();
    };
    // Trend files: read whole or not at all; saved under their own path
    // unless the user names another.
    m_document->GetTrendFiles().load = [](CSimpleTrendAnalysis* trend, const CString& path) {
        return LoadTrendAnalysis(trend, path, 1);
    };
    m_document->GetTrendFiles().save = [this](CSimpleTrendAnalysis* trend, BOOL saveAs) {
        return SaveTrendAnalysis(trend, saveAs ? 1 : 0, 1, m_frame ? m_frame->GetWindow() : nullptr, m_options.get());
    };
}

// The command line; a file to open goes to a program that already runs
// (other, handOver).
void CKalvixApp::ReadCommandLine(const std::vector<CString>& arguments, QString& other, std::vector<CString>& handOver)
{
    // 15
    m_commandLine = ParseCommandLine(arguments);
    // A relative path names a file from the folder the user started in (the
    // program works from its own folder); a second start hands it over whole.
    for (CString& file : m_commandLine.fileNames)
        file = ResolveCommandLinePath(file, CString(m_startFolder));
    if (m_commandLine.openFile)
        m_commandLine.fileName = m_commandLine.fileNames.front();
    // 16: every start marks the program as running (a start with the
    // device manager's download or reset verb too, so that the device
    // manager finds it next time instead of starting another); a file goes
    // to the program that ran already.
    Trace("instance");
    other = FindRunningInstance();
    if (m_commandLine.openFile && !other.isEmpty()) {
        handOver = std::exchange(m_commandLine.fileNames, {});
        m_commandLine.fileName.Empty();
        m_commandLine.openFile = false;
    }
}

// The main window, then the installation's start-up mode (FALSE ends the
// program).
BOOL CKalvixApp::CreateMainWindow()
{
    // 17
    if (m_options->GetEnableBluetooth() && m_hooks.connectBluetooth) {
        Trace("bluetooth");
        m_hooks.connectBluetooth();
    }
    // 18: the main window, then the installation's start-up mode.
    Trace("frame");
    SFrameContext context;
    context.options = m_options.get();
    context.features = m_features.get();
    context.debugOptions = m_debug.get();
    context.productFamily = m_profile.productFamily;
    context.startupMode = m_profile.startupMode;
    context.zavSurveyActive = m_zavSurveyActive;
    context.veradazActive = m_veradazActive;
    context.textOf = [this](UINT id) { return Text(id); };
    context.templates = m_templates.get();
    context.openDocumentFile = [this](const CString& path) { return OpenDocumentFile(path); };
    m_frame = std::make_unique<CMainFrame>(m_document.get(), context);
    if (m_frame->OnCreate() != 0) {
        AfxMessageBox(1551u, MB_OK);
        return FALSE;
    }
    CCommandRouter::Instance().SetTarget(CCommandRouter::Application, this);
    RegisterCommandRunners(m_frame->GetWindow());
    InstallRunEditToolWindows(*m_document, m_frame->GetWindow());
    RegisterFileDialogPreviews();
    // A recipe search the prediction wizard asked for runs on the worker.
    CCommandRunners::Register<SPredictionStartRequest>(
        [this](SPredictionStartRequest& request) { return StartPredictionSearch(*m_document, *m_frame, request); });
    // The device manager's download request runs the download command.
    m_frame->m_onStartDownload = [this] { m_document->DownloadLogger(); };
    m_frame->m_onStartReset = [this] { m_document->ResetLogger(); };
    // USB devices coming and going during a live session.
    m_frame->m_onDeviceChange = [this] { m_document->HandleDeviceChange(); };
    m_frame->m_onResumeTelemetry = [this] { m_document->ResumeRealTimeModeOnUSBReceiver(); };
    // The uniformity survey's resume point lives beside the program's own files.
    m_document->SetSurveyFolder(CString(DataFolder().c_str()));
    // The main view's request to edit a reflow survey's envelope.
    m_document->SetReflowBaselineSurveyWizard(RunReflowBaselineSurveyEdit);
    if (!m_hooks.hasUnfinishedSurvey)
        m_hooks.hasUnfinishedSurvey = [this] { return m_document->HasUnfinishedSurvey(); };
    if (!m_hooks.resumeSurvey)
        m_hooks.resumeSurvey = [this] { return m_document->ResumeSurvey(); };
    if (!m_hooks.showRawTelemetry)
        m_hooks.showRawTelemetry = [this] { m_document->ShowRawTelemetryWindow(1); };
    if (!m_hooks.deleteSurveyState)
        m_hooks.deleteSurveyState = [this] { m_document->DeleteSurveyState(); };
    // The survey commands offer a stored survey before starting a new one.
    m_document->GetSurvey().offerResume = [this] { return OfferSurveyResume(); };
    // A prediction chosen in the prediction pane becomes the run shown.
    m_document->m_predictWithSelectedRecipe = [this](WPARAM index, int, int, LPARAM) {
        return m_document->ApplyPredictionResult(static_cast<int>(index), TRUE, nullptr, TRUE);
    };
    m_frame->m_onPredictionEvent = [this](int event) {
        if (event == 0)
            m_document->OnPredictionComplete();
        else if (event == 1)
            m_document->OnPredictionAborted();
        else if (event == 2)
            m_document->OnPredictionError();
    };
    CKalvixDoc::SApplicationHooks& hooks = m_document->GetApplicationHooks();
    hooks.applyDisplayUnits = [this] { ApplyUnitsToFormatter(); };
    hooks.reloadMainMenu = [this] { LoadMainMenu(GetMainMenuId()); };
    hooks.rebuildToolBars = [this] { m_frame->BuildMainToolbar(FALSE); };
    hooks.applyFeatureChoices = [this] {
        if (CSDIDocTemplate* main = FindTemplateByViewClass(&CKalvixView::staticMetaObject))
            if (auto* view = qobject_cast<CKalvixView*>(main->GetView()))
                view->ApplyFeatureChoices();
    };
    // The floating probe and logger bars, shown when hidden and hidden when
    // shown.
    hooks.toggleProbeToolBar = [this] { m_frame->ShowProbeToolbar(m_frame->IsProbeToolBarVisible() ? FALSE : TRUE); };
    hooks.toggleLoggerToolBar = [this] {
        const QToolBar* bar = m_frame->GetLoggerToolbar();
        const bool show = bar == nullptr || bar->isHidden();
        bar = m_frame->ShowLoggerToolbar(show ? TRUE : FALSE);
        return bar != nullptr && !bar->isHidden();
    };
    hooks.toolBarsLarge = [this] { return m_frame->HasLargeToolbarButtons() != FALSE; };
    hooks.languages = [this](std::vector<int>& languages, int& current) {
        std::vector<CString> packs;
        for (const QString& pack :
             kalvix::ui::CLanguagePack::AvailableLanguages(kalvix::ui::ToQString(std::string_view(m_programFolder))))
            packs.push_back(CString(pack.toStdString().c_str()));
        languages = LanguageChoices(m_libraryLanguage, packs);
        current = m_currentLanguage;
    };
    hooks.setLanguage = [this](int code) { SetLanguage(code); };
    hooks.startOpcServer = [this] {
        if (m_hooks.resetOpcTags)
            m_hooks.resetOpcTags();
    };
    hooks.prepareOpcServer = [this] { ResetOPCTags(); };
    hooks.canCloseOpcServer = [this] { return CanCloseOPCServer() != 0; };
    hooks.publishOpcReadings = [this](int transmitter, const CPacketData& packet) {
        PublishOPCReadings(transmitter, packet);
    };
    hooks.publishOpcStopped = [this](int transmitter) {
        const int16_t stopped = 1;
        UpdateOPCLoggerProperty(transmitter, kOpcStopped, &stopped);
    };
    hooks.addOpcLoggerTags = [this](int transmitter) { CreateOPCLoggerTags(transmitter); };
    hooks.markOpcLoggerSilent = [this](int transmitter, bool silent) { MarkOPCLoggerSilent(transmitter, silent); };
    hooks.publishOpcLoggerValue = [this](int transmitter, int property, const void* value) {
        UpdateOPCLoggerProperty(transmitter, property, value);
    };
    // A second start with a file runs the start-up screen as a plain start
    // (its file waits); the file goes over only when the screen lets the
    // program go on.
    if (!RunStartupMode(!m_commandLine.openFile && m_commandLine.verb.IsEmpty()))
        return FALSE;
    return TRUE;
}

// TRUE when the file went to the running program (this one then ends). A
// program that does not take it leaves the file to this start, which goes
// on with a window of its own: a start never ends without a word.
BOOL CKalvixApp::HandOverToRunningInstance(const QString& other, const std::vector<CString>& handOver)
{
    // 19: every file goes over, in order; those the running program does
    // not take (from the first it refuses on) stay with this start.
    if (handOver.empty())
        return FALSE;
    Trace("hand over");
    for (std::size_t i = 0; i < handOver.size(); ++i) {
        if (PassFileToRunningInstance(other, handOver[i]))
            continue;
        Trace("hand over refused");
        m_commandLine.fileNames.assign(handOver.begin() + static_cast<std::ptrdiff_t>(i), handOver.end());
        m_commandLine.fileName = m_commandLine.fileNames.front();
        m_commandLine.openFile = true;
        return FALSE;
    }
    return TRUE;
}

void CKalvixApp::ShowMainWindowAndViews()
{
    // 21-23
    Trace("menu");
    LoadMainMenu(GetMainMenuId());
    Trace("title");
    m_document->SetFrameTitle(CString());
    m_document->CreateViewDataParameters();
    m_document->BuildAnalysisCatalogue();
    m_document->InstallFactoryHooks();
    Trace("show");
    m_frame->RestoreBarsAndMenus();
    if (m_showWindow)
        ShowMainWindow(true);
    m_frame->StartInterfaceServer();
    // 26: the analysis view of the main view starts at the remembered page.
    if (CSDIDocTemplate* main = FindTemplateByViewClass(&CKalvixView::staticMetaObject))
        if (auto* view = qobject_cast<CKalvixView*>(main->GetView()); view && view->GetAnalysisView()) {
            if (m_options->GetRememberCurrentAnalysisPage())
                view->GetAnalysisView()->SetSelectedRunPage(m_options->GetCurrentAnalysisPageIndex());
            if (m_zavSurveyActive && view->GetAnalysisView()->GetViewOptions() != nullptr)
                view->GetAnalysisView()->GetViewOptions()->m_bProbeLabelEditing = 0;
        }
}

// The help, the file or files to open, the checks and the start-up page;
// the colour-depth check's answer.
BOOL CKalvixApp::FinishStartup()
{
    // 27
    Trace("help");
    CreateHelpUtility();
    // 28
    Trace("open");
    // Every file named on the command line is opened, in order; when none
    // of them opens (each error told) the user has the runs of the last
    // session, as a plain start does.
    bool opened = false;
    if (m_commandLine.openFile)
        for (const CString& file : m_commandLine.fileNames)
            opened = OpenDocumentFile(file) || opened;
    if (!opened)
        m_document->ReopenFilesAtStartup(m_options->GetStartupNumberFiles());
    // 29-30
    if (m_options->GetEnableOPC() && m_hooks.resetOpcTags) {
        Trace("opc");
        m_hooks.resetOpcTags();
    }
    CheckCalibrationExpiry();
    // 31
    Trace("colour depth");
    const BOOL result = CheckDisplayColourDepth();
    // 32
    ResumeUniformitySurvey();
    // 33; a resumed survey whose set-point window is open keeps the
    // start-up page away.
    if (!m_commandLine.verb.IsEmpty()) {
        Trace("verb");
        RunCommandLineVerb(m_commandLine.verb);
    } else if (!m_document->IsBusy() && !m_document->IsSetPointSelectionOpen() && m_options->GetShowWizardsOnStartup()
               && m_hooks.showStartupPage) {
        Trace("startup page");
        m_hooks.showStartupPage();
    }
    return result;
}

BOOL CKalvixApp::RunStartupMode(bool plainStart)
{
    const int family = m_profile.productFamily;
    if (m_profile.startupMode == kStartupZavSurvey && plainStart)
        return RunStartupScreenLoop(kLoopZavSurvey);
    if (m_profile.startupMode == kStartupReflowSurvey && plainStart)
        return RunStartupScreenLoop(kLoopReflowSurvey);
    if ((family == kProductFood || family == kProductOven) && plainStart) {
        int operatorMode = 0;
        CIniFile(m_settingsFile).ReadInt("OPERATOR_MODE_WIZARD_OPTIONS", "EnableOperatorMode", operatorMode);
        if (operatorMode)
            return RunStartupScreenLoop(family == kProductOven ? kLoopOvenOperatorMode : kLoopFoodOperatorMode);
    }
    if (m_profile.startupMode == kStartupVeradaz) {
        if (!m_hooks.selectFurnaceSurveying)
            return TRUE;
        Trace("furnace surveying");
        ShowMainWindow(false);
        const int choice = m_hooks.selectFurnaceSurveying();
        if (choice == IDCANCEL)
            return FALSE;
        CPrintOptions& print = m_options->GetPrintOptions();
        if (choice == 5243) {
            if (!CheckFurnaceSurveyingPassword())
                return FALSE;
            m_veradazActive = true;
            m_features->RemoveAllFeatures();
            m_features->RemoveAllAnalyses();
            if (print.ReportType != 6 && print.ReportType != 1)
                print.SetReportType(6);
        } else if (choice == 5242) {
            m_veradazActive = false;
            if (print.ReportType != 0 && print.ReportType != 1 && print.ReportType != 2)
                print.SetReportType(0);
        }
    }
    return TRUE;
}

void CKalvixApp::PrepareDocument(CKalvixDoc& document) const
{
    document.SetOptions(m_options.get());
    document.SetProductFamily(m_profile.productFamily);
    document.SetSimplifiedProcessEditing(m_profile.simplifiedProcessEditing);
    document.SetSpecialTestMode(m_profile.specialTestMode);
    document.SetVariantStartupMenu(m_profile.GetVariantStartupMenu());
    document.SetProductTitle(GetProductName(TRUE));
    document.SetCustomizeableFeatures(m_features.get());
    document.SetDebugOptions(m_debug.get());
    document.m_serviceAddress = [profile = m_profile](int choice) {
        return CString(profile.ServiceAddressOf(choice).c_str());
    };
}

BOOL CKalvixApp::RunStartupScreenLoop(int loop)
{
    if (!m_frame)
        return FALSE;
    // Without the screens of the start-up modes the program starts as usual.
    if (!m_hooks.startupScreenLoop)
        return TRUE;
    Trace("startup screen");
    ShowMainWindow(false);
    // The screens work on a document of their own, with its view-data
    // parameters and analyses.
    m_startupDocument = std::make_unique<CInstantiateKalvixDoc>();
    PrepareDocument(*m_startupDocument);
    m_startupDocument->CreateViewDataParameters();
    // Operator mode and the reflow survey operator work with the operator's
    // smaller catalogue; building it also makes their runs print the
    // operator's report (the reflow survey report in the reflow family).
    const bool operatorMode = loop != kLoopZavSurvey;
    if (!operatorMode || !m_startupDocument->BuildOperatorModeAnalysisCatalogue())
        m_startupDocument->BuildAnalysisCatalogue();
    m_zavSurveyActive = loop == kLoopZavSurvey;
    if (!m_help)
        CreateHelpUtility();
    const int id = m_hooks.startupScreenLoop(loop);
    m_zavSurveyActive = false;
    m_startupDocument.reset();
    // The screens' document took the factory hooks with it.
    m_document->InstallFactoryHooks();
    if (id == 8)
        return FALSE;
    if (loop == kLoopZavSurvey && id == 4877) {
        m_zavSurveyActive = true;
        m_features->RemoveAllFeatures();
        m_features->RemoveAllAnalyses();
    }
    // The operator screens print with settings of their own: the user's
    // come back from the options file.
    if (loop != kLoopZavSurvey)
        m_options->ReloadPrintOptions();
    return TRUE;
}

BOOL CKalvixApp::CheckFurnaceSurveyingPassword()
{
    if (!m_frame)
        return FALSE;
    if (!m_options->GetEnableFurnaceSurveyingStartupPassword() || !m_options->HasFurnaceSurveyingStartupPassword())
        return TRUE;
    // Without the dialog there is no way to give the password.
    if (!m_hooks.furnaceSurveyingPassword)
        return FALSE;
    return m_hooks.furnaceSurveyingPassword() != IDCANCEL;
}

void CKalvixApp::CheckCalibrationExpiry()
{
    if (!m_options || !m_hooks.calibrationExpiryWarning)
        return;
    const CLoggerInformationArray& loggers = m_options->GetLoggerInformation();
    if (!loggers.GetShowExpiryWarning() || !loggers.AnyExpiring())
        return;
    Trace("calibration");
    m_hooks.calibrationExpiryWarning(loggers);
}

void CKalvixApp::ResumeUniformitySurvey()
{
    if (m_veradazActive)
        OfferSurveyResume();
}

bool CKalvixApp::OfferSurveyResume()
{
    // Every furnace installation keeps its live survey's resume point, not
    // only the furnace-surveying start-up mode.
    if (m_profile.productFamily != kProductFurnace || !m_document || !m_hooks.hasUnfinishedSurvey ||
        !m_hooks.hasUnfinishedSurvey())
        return false;
    Trace("survey resume");
    switch (AfxMessageBox(Text(1603), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDNO:
        if (m_hooks.deleteSurveyState)
            m_hooks.deleteSurveyState();
        return false;
    case IDYES:
        if (m_hooks.resumeSurvey && m_hooks.resumeSurvey() && m_hooks.deleteSurveyState)
            m_hooks.deleteSurveyState();
        return true;
    default:
        return true;
    }
}

BOOL CKalvixApp::OpenDocumentFile(const CString& path)
{
    if (!m_options || !m_document)
        return FALSE;
    // Not while a modeless editor works on the current run, nor during a live
    // session unless more files are allowed then (never in the Ambrel line).
    if (m_document->IsAnyAnalysisToolOpen() || m_document->IsOvenStartToolOpen())
        return FALSE;
    const bool ambrel = m_profile.productFamily == kProductAmbrel;
    if (m_document->IsRealTimeModeActive() && !(m_options->GetAllowMultipleFilesInRealTime() && !ambrel))
        return FALSE;
    int index = -1;
    if (m_document->FindOpenFile(path, &index))
        return m_document->SetCurrentEntry(index);
    // A file named on the command line, dropped on the window or sent by a
    // second start is opened as File > Open opens it: its messages carry
    // that command's name.
    const kalvix::ui::CMessageCaptionScope caption(CCommandRouter::Instance().CommandName(ID_OPEN_RUN_FILES));
    // The Ambrel line holds one run at a time: the current one goes first
    // (the user may keep it by refusing to close it).
    if (ambrel && m_document->GetCurrentIndex() >= 0 && m_document->CloseEntry(-1, FALSE, FALSE) == 0)
        return FALSE;
    return m_document->OpenFromOutside(path);
}

BOOL CKalvixApp::CheckDisplayColourDepth()
{
    if (!m_frame)
        return TRUE;
    const SColourDepthVerdict verdict = CheckColourDepth(GetDisplayBitsPerPixel(), m_profile.productFamily);
    if (verdict.textId != 0) {
        kalvix::ui::SMessageBoxRequest request;
        const std::string text = static_cast<const char*>(Text(verdict.textId));
        const std::string caption = static_cast<const char*>(Text(verdict.captionId));
        request.text = text.c_str();
        request.caption = caption.c_str();
        request.type = MB_OK;
        kalvix::ui::ShowMessageBoxRequest(request);
    }
    return verdict.ok ? TRUE : FALSE;
}

void CKalvixApp::CreateHelpUtility()
{
    m_help.reset();
    if (!m_options)
        return;
    CString folder = m_options->GetHelpDir();
    if (folder.IsEmpty()) {
        folder = CString(m_startFolder.c_str());
        m_options->SetHelpDir(folder);
    }
    std::string path = static_cast<const char*>(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += static_cast<const char*>(GetHelpFileName());
    m_help = std::make_unique<CHelpUtility>(CString(path.c_str()), m_profile.productFamily);
    m_help->LoadAliases();
}

void CKalvixApp::SetUpBluetoothClient(CBluetoothManager& client) const
{
    // Settings written for Windows name the server's Windows folder: the
    // program folder's server stands for it.
    const SBtServerProgram program =
        FindBluetoothServerProgram(static_cast<const char*>(m_options->GetBluetoothManagerPath()),
                                   static_cast<const char*>(m_options->GetBluetoothManagerExe()), m_programFolder);
    client.SetServerFolder(program.folder);
    client.SetServerExe(program.fileName);
    client.SetServerAddressText(static_cast<const char*>(m_options->GetBluetoothManagerAddress()));
    client.SetServerPort(m_options->GetBluetoothManagerPort());
}

void CKalvixApp::ConnectBluetoothServer()
{
    SetUpBluetoothClient(*m_bluetooth);
    // Silent when there is no server: the windows that need one say so.
    if (!m_bluetooth->EnsureConnected(true))
        return;
    std::vector<std::string> devices;
    m_bluetooth->GetDeviceList(devices);
}

void CKalvixApp::DisconnectBluetoothServer(bool shutDownServer)
{
    // The server this program started is its own to end; one it found
    // running is asked to end only when the options say so. The server stays
    // while another program is connected to it.
    if (m_bluetooth->IsStartedServerRunning() && m_bluetooth->GetClientState() == 0)
        m_bluetooth->EnsureConnected(false);
    if ((shutDownServer || m_bluetooth->IsStartedServerRunning()) && m_bluetooth->GetClientState() != 0)
        m_bluetooth->ShutdownServer();
    m_bluetooth->Shutdown();
}

int CKalvixApp::ExitInstance()
{
    Trace("exit");
    // 1-2: the Bluetooth server (asked to end when this program started it
    // or the options say so) and the OPC server.
    if (m_options && m_hooks.disconnectBluetooth) {
        Trace("bluetooth");
        m_hooks.disconnectBluetooth(m_options->GetBluetoothManagerShutdown() != 0);
    }
    if (m_hooks.stopOpcServer) {
        Trace("opc");
        m_hooks.stopOpcServer();
    }
    if (m_options) {
        if (!SaveGlobalOptions()) {
            Trace("options save failed");
            AfxMessageBox(1996u, MB_OK);
        }
        if (m_features && FamilyKeepsCustomisation(m_profile.productFamily))
            m_features->Save();
    }
    Trace("debug save");
    if (m_debug)
        m_debug->Save();
    ReleaseIndustryResources();
    Trace("release");
    return 0;
}

// ---------------------------------------------------------------------------
// Language

int CKalvixApp::GetResourceLibraryLanguage() const
{
    return LanguageCodeFromTag(Text(kLanguageTagStringId));
}

BOOL CKalvixApp::IsLatinLanguageOverAsianLibrary() const
{
    return ::IsLatinLanguageOverAsianLibrary(m_currentLanguage, m_libraryLanguage, m_libraryCharSet);
}

void CKalvixApp::ApplyLanguageFontSettings(int code)
{
    if (!m_options)
        return;
    const SLanguageFontSettings settings =
        LanguageFontSettings(code, LanguageCodeFromSystemAbbreviation(GetSystemLanguageAbbreviation()));
    if (settings.changesGrid) {
        m_options->SetGridFontFlag(settings.gridFontFlag);
        m_options->SetGridFontHeight(settings.gridFontHeight);
    }
    m_options->SetDegreeSymbolPossible(settings.degreeSymbolAllowed ? 1 : 0);
    if (m_formatter) {
        // A language that cannot show the sign writes "deg" in the texts
        // that name a temperature difference.
        m_formatter->SetLanguageShowsDegreeSign(settings.degreeSymbolAllowed);
        m_formatter->SetShowDegreeSymbol(m_options->GetShowDegreesSymbol() != 0 && settings.degreeSymbolAllowed);
    }
}

void CKalvixApp::SetLanguage(int code)
{
    if (code == kLanguageNone) {
        ApplyLanguageFontSettings(m_currentLanguage);
        return;
    }
    if (!m_formatter || !m_options)
        return;
    if (code != m_currentLanguage) {
        if (!LoadLanguagePack(LanguagePackName(code, m_libraryLanguage))) {
            // The pack that is loaded stays.
            AfxMessageBox(kResourceLibraryMissingText, MB_OK);
            return;
        }
        GXInitialize();
        m_currentLanguage = code;
        // The fonts of the program's own windows and grids: back to the
        // defaults for the installed pack; the installed pack's for a Latin
        // language over it.
        if (code == m_libraryLanguage) {
            SetUICharSetOverride(1);
            SetGridFontOverride(1, CString());
        } else if (IsLatinLanguage(code)) {
            SetUICharSetOverride(static_cast<BYTE>(m_libraryCharSet));
            SetGridFontOverride(static_cast<BYTE>(m_libraryCharSet), m_libraryFontFace);
        }
    }
    ApplyLanguageFontSettings(code);
    if (m_frame) {
        LoadMainMenu(GetMainMenuId());
        m_frame->RefreshRunTabs();
        m_frame->BuildMainToolbar(FALSE);
        // The texts the graph's elements keep (line labels, headers) are
        // read again from the new pack before the redraw below.
        if (CGraphView* graph = m_frame->GetGraphView())
            graph->LoadElementTexts();
        // The analysis pane's tab strip takes the new pack's face and
        // character set, like the run tabs above.
        if (CKalvixView* view = m_frame->GetKalvixView(); view != nullptr && view->GetAnalysisView() != nullptr)
            view->GetAnalysisView()->ResetTabFont();
    }
    if (m_document) {
        m_document->SetProductTitle(GetProductName(TRUE));
        m_document->ReloadAnalysisNames();
        m_document->UpdateAllViews(kHintRedraw);
    }
    // The furnace survey reports' template starts again from the labels of
    // the new language.
    if (CFurnaceSurveyDetails* details = m_options->GetPrintOptions().GetFurnaceSurveyDetails()) {
        CFurnaceSurveyDetails fresh;
        details->CopyFrom(fresh);
    }
    if (m_help)
        CreateHelpUtility();
}

CString CKalvixApp::GetHelpFileName() const
{
    UINT id = kLanguageTagStringId;
    if (m_zavSurveyActive)
        id = 1521;
    else if (m_veradazActive)
        id = 2834;
    return Text(id) + ".chm";
}

UINT CKalvixApp::GetMainMenuId() const
{
    if (!m_options)
        return 0;
    if (m_profile.productFamily == kProductFurnace)
        return m_zavSurveyActive ? 3021 : m_veradazActive ? 754 : 747;
    return m_profile.mainMenuId;
}

bool CKalvixApp::LanguagePacksPresent() const
{
    // The packs beside the installed one.
    const QStringList languages =
        kalvix::ui::CLanguagePack::AvailableLanguages(kalvix::ui::ToQString(std::string_view(m_programFolder)));
    for (const QString& language : languages)
        if (language.toStdString() != m_installedPack)
            return true;
    return false;
}

void CKalvixApp::LoadMainMenu(UINT id)
{
    if (!m_frame)
        return;
    auto textOf = [this](UINT textId) { return Text(textId); };
    CMenuBar menu = LoadMenuResource(id, textOf);
    SMenuTailoring tailoring;
    tailoring.productFamily = m_profile.productFamily;
    tailoring.zavSurveyActive = m_zavSurveyActive;
    tailoring.veradazActive = m_veradazActive;
    if (m_options) {
        tailoring.loggerToolBarSupported = m_options->GetLoggerToolBarSupported() != 0;
        tailoring.useNewTelemetrySystem = m_options->GetNewTelemetrySystem() != 0;
        tailoring.profileAdjustedTemperature = m_options->GetProfileAdjustedTemperature() != 0;
        tailoring.enableScannerImport = m_options->GetEnableScannerImport() != 0;
        tailoring.setRax21Location = m_options->GetSetRax21Location() != 0;
        tailoring.showViewLoggerFileSystemMenu = m_options->GetShowViewLoggerFileSystemMenu() != 0;
    }
    tailoring.languagePacksPresent = LanguagePacksPresent();
    tailoring.features = m_features.get();
    tailoring.textOf = textOf;
    if (m_options)
        TailorMainMenu(&menu, tailoring);
    m_frame->SetMainMenu(menu);
}

CString CKalvixApp::GetProductName(BOOL full) const
{
    if (!full)
        return "Kalvix";
    UINT id = m_profile.productNameId;
    if (m_profile.productFamily == kProductFurnace)
        id = m_zavSurveyActive ? 1523 : m_veradazActive ? 1522 : id;
    const CString name = Text(id);
    return name.IsEmpty() ? CString("Kalvix") : name;
}

// ---------------------------------------------------------------------------
// Document templates

CSDIDocTemplate* CKalvixApp::GetFirstTemplate() const
{
    return m_templates ? m_templates->GetFirstTemplate() : nullptr;
}

CSDIDocTemplate* CKalvixApp::FindTemplateOfView(const QObject* view) const
{
    return m_templates ? m_templates->FindTemplateOfView(view) : nullptr;
}

CSDIDocTemplate* CKalvixApp::FindTemplateByViewClass(const QMetaObject* viewClass) const
{
    return m_templates ? m_templates->FindTemplateByViewClass(viewClass) : nullptr;
}
