#pragma once
// CPostrelApp: the mail sender. It reads the one parameter string the main
// program gives it (attachment path and name, message, address, subject)
// and hands the message to the desktop's mail client through xdg-email,
// started with an argument list (no shell). xdg-email cannot rename an
// attachment, so a copy under the name the recipient should see is made in
// a private folder and left for the mail client, which reads it after the
// sender has ended; copies older than a day go at the next start.

#include "kalvix/foundation/mail_message.h"

#include <string>
#include <vector>

class CPostrelApp
{
public:
    static constexpr const char* kNoMailSystem = "Unable to load mail system support.";
    static constexpr const char* kSendFailed = "Send Mail failed to send message.";
    // What to set up, under kNoMailSystem: the desktop's mail tool is not
    // there, or it found no mail client to hand the message to.
    static constexpr const char* kNoMailToolHint =
        "The message is handed to the desktop's mail program through xdg-email, which was not found. "
        "Install it (Debian package xdg-utils: apt install xdg-utils) and send again; "
        "File > Print to PDF writes the report to attach by hand.";
    static constexpr const char* kNoMailClientHint =
        "xdg-email found no mail program to hand the message to. Install one (Thunderbird, Evolution, ...) "
        "and make it the desktop's program for e-mail (\"mailto:\" links), for example with "
        "xdg-settings set default-url-scheme-handler mailto thunderbird.desktop, and send again; "
        "File > Print to PDF writes the report to attach by hand.";

    // The option naming the program that started the sender ("--caption=
    // Kalvix"): its boxes are titled with that name, the one the user
    // started, and with kDefaultCaption without it.
    static constexpr const char* kCaptionOption = "--caption=";
    static constexpr const char* kDefaultCaption = "Kalvix";

    // Reads the first plain argument and sends when all five values were
    // found and pass the checks; false always (the program ends, status 0).
    bool InitInstance(const std::vector<std::string>& arguments);

    // What InitInstance found (tests).
    const SMailSenderFields& Fields() const { return m_fields; }

    // Whether the values may go to the mail client: no value that the
    // mail client would take for an option, the address a plain one.
    static bool AreSafe(const SMailSenderFields& fields, std::string* reason = nullptr);
    static bool IsPlainAddress(const CString& address);
    // The private folder of the copies ($XDG_CACHE_HOME/kalvix/postrel).
    static std::string CopiesFolder();
    // Removes the copies older than a day.
    static void RemoveOldCopies(const std::string& folder);

private:
    bool SendThroughMailClient();

    SMailSenderFields m_fields;
};
