/*
 * Turns the sender's command line into at most one run of xdg-email and reports a failed run in a
 * message box. InitInstance settles the caption first, then parses and checks the first argument
 * that is not an option and keeps the result in m_fields. SendThroughMailClient works from those
 * fields: it clears old copies, makes the attachment's copy, runs the tool and waits for its exit
 * status, which selects the text of the box. Values that cannot be parsed or are refused end the
 * run before the tool is started, without a box.
 */
#include "postrel/postrel_app.h"

#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kNoToolExitCode = 3;   // xdg-email: a tool it needs is missing
constexpr int kNotFoundExitCode = 127;   // the child found no xdg-email to run

// A folder of this user's own, made when missing.
bool PrivateFolder(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in place of the folder is turned down, as
    // is a folder owned by another user.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    // Sets the mode outright, because create_directories leaves it to the umask and an existing
    // folder may have a wider one.
    return chmod(path.c_str(), 0700) == 0;
}

// Runs xdg-email with the arguments and waits for it: its exit status, or
// -1 when it could not be started.
int RunMailClient(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = {"xdg-email"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of "all", which therefore must not grow or change from
    // here until the child is started.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-email", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only other errors end it.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal has no exit status and counts as -1, like one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool CPostrelApp::IsPlainAddress(const CString& address)
{
    const std::string text = address.GetString();
    const size_t at = text.find('@');
    if (text.empty() || text[0] == '-' || at == std::string::npos || at == 0 || at + 1 >= text.size() ||
        text.find('@', at + 1) != std::string::npos)
        return false;
    // Blanks, control characters and the listed signs are refused anywhere in the text. The cast
    // keeps bytes above 127 from being negative and so from counting as control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || std::string_view("<>(),;:\"[]\\'`|&$?*").find(c) != std::string_view::npos)
            return false;
    return text.find('.', at) != std::string::npos;
}

// Stops at the first value that fails and gives the cause through reason when the caller passed
// one. Empty values pass, since a mail may go without attachment or recipient.
bool CPostrelApp::AreSafe(const SMailSenderFields& fields, std::string* reason)
{
    auto fail = [reason](const char* why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    if (fields.path.Left(1) == "-" || fields.fileName.Left(1) == "-")
        return fail("an attachment beginning with '-'");
    if (!fields.address.IsEmpty() && !IsPlainAddress(fields.address))
        return fail("a recipient that is not a plain address");
    // The name becomes the last part of the copy's path, so a '/' or ".." would put the copy
    // outside its folder.
    const CString name = fields.fileName;
    if (!name.IsEmpty() && (name.Find('/') >= 0 || name == "." || name == ".."))
        return fail("an attachment name that is not a plain file name");
    return true;
}

std::string CPostrelApp::CopiesFolder()
{
    std::string cache;
    // Only an absolute XDG_CACHE_HOME is taken; otherwise the folder lies under HOME. With
    // neither, the result is empty and an attachment cannot be sent.
    if (const char* folder = std::getenv("XDG_CACHE_HOME"); folder != nullptr && *folder == '/')
        cache = folder;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        cache = std::string(home) + "/.cache";
    else
        return std::string();
    return cache + "/kalvix/postrel";
}

void CPostrelApp::RemoveOldCopies(const std::string& folder)
{
    std::error_code error;
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // is_directory follows links, hence the second test: a link to a folder is left alone.
        if (!entry.is_directory(error) || entry.is_symlink(error))
            continue;
        if (entry.last_write_time(error) < dayAgo)
            fs::remove_all(entry.path(), error);
    }
}

bool CPostrelApp::InitInstance(const std::vector<std::string>& arguments)
{
    m_fields = SMailSenderFields();
    // The boxes carry the name of the program the user started, never the
    // sender's own.
    CString caption(kDefaultCaption);
    const std::string option(kCaptionOption);
    // The caption is settled before anything can open a box. Of several caption options the last
    // usable one counts; a blank one is passed over and the default stays.
    for (const std::string& argument : arguments) {
        CString given;
        if (argument.compare(0, option.size(), option) == 0 &&
            kalvix::afx::FromSystemPath(argument.substr(option.size()), given) && !given.Trim().IsEmpty())
            caption = given;
    }
    kalvix::ui::SetApplicationCaption(caption);
    // The first argument without a leading '-' decides the run, and later ones are not looked at.
    for (const std::string& argument : arguments) {
        if (!argument.empty() && argument[0] == '-')
            continue;
        SMailSenderFields fields;
        std::string reason;
        CString text;
        if (!kalvix::afx::FromSystemPath(argument, text) || !ParseMailSenderParameters(text, fields))
            return false;
        if (!AreSafe(fields, &reason)) {
            std::fprintf(stderr, "Postrel: nothing sent: %s\n", reason.c_str());
            return false;
        }
        m_fields = fields;
        SendThroughMailClient();
        return false;
    }
    return false;
}

bool CPostrelApp::SendThroughMailClient()
{
    // Old copies are cleared on each send, also for a mail without an attachment.
    const std::string folder = CopiesFolder();
    if (!folder.empty() && PrivateFolder(folder))
        RemoveOldCopies(folder);
    SMailMessage mail =
        SMailMessage::Make(m_fields.path, m_fields.fileName, m_fields.message, m_fields.address, m_fields.subject);
    if (!mail.attachmentPath.IsEmpty()) {
        // The copy under the name the recipient sees.
        char pattern[4096];
        std::snprintf(pattern, sizeof pattern, "%s/mail-XXXXXX", folder.c_str());
        // mkdtemp replaces the X's in pattern and makes a new folder, so two mails with the same
        // attachment name do not meet.
        if (folder.empty() || mkdtemp(pattern) == nullptr) {
            AfxMessageBox(kSendFailed, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        const fs::path copy = fs::path(pattern) / kalvix::afx::ToSystemPath(mail.attachmentName.GetString());
        std::error_code error;
        fs::copy_file(kalvix::afx::ToSystemPath(mail.attachmentPath.GetString()), copy, error);
        if (error) {
            fs::remove_all(pattern, error);
            AfxMessageBox(kSendFailed, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // The argument list is built from program text, so the copy's path has to be converted
        // back; a path that text cannot hold ends the send, and the new folder is removed.
        if (!kalvix::afx::FromSystemPath(copy.string(), mail.attachmentPath)) {
            fs::remove_all(pattern, error);
            AfxMessageBox(kSendFailed, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    // XdgEmailArguments gives the recipient as the address itself.
    mail.recipientName = m_fields.address;
    const int status = RunMailClient(mail.XdgEmailArguments());
    if (status == 0)
        return true;
    // Missing mail support is told with what to set up.
    std::string message = kSendFailed;
    // A missing tool can show in two ways: the start itself fails, giving -1, or the child ends
    // with 127. Other statuses except kNoToolExitCode keep the general text.
    if (status < 0 || status == kNotFoundExitCode)
        message = std::string(kNoMailSystem) + "\n\n" + kNoMailToolHint;
    else if (status == kNoToolExitCode)
        message = std::string(kNoMailSystem) + "\n\n" + kNoMailClientHint;
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}
