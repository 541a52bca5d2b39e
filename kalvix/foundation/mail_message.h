// One e-mail with at most one attachment, as the program hands it to the
// mail client: the limits of the fields, and the command lines of the two
// senders (the desktop's xdg-email, or the mail sender program of the
// installation with its one parameter string, built here by the main
// program and read here by the mail sender).
#pragma once

#include "platform/afx/afxstring.h"

#include <string>
#include <vector>

struct SMailMessage
{
    CString attachmentPath;   // empty: no attachment
    CString attachmentName;
    CString subject;
    CString body;
    CString recipientName;
    CString recipientAddress;   // "SMTP:" and the address; empty: no recipient

    static constexpr int kMaxPathLength = 259;
    static constexpr int kMaxSubjectLength = 255;
    static constexpr int kMaxBodyLength = 599;

    // The message of the five texts: an attachment only when path and name
    // are both given (the subject is then its name unless a subject is
    // given), each field cut to its limit.
    static SMailMessage Make(const CString& path, const CString& fileName, const CString& message,
                             const CString& address, const CString& subject);
    // The arguments of xdg-email (without the program), each one argument:
    // nothing passes through a shell.
    std::vector<std::string> XdgEmailArguments() const;
};

// The one parameter string of the mail sender program:
// Path="…",Filename="…",Message="…",Email="…",Subject="…", with every
// quote inside a value doubled, so that no value can end its field early.
CString MailSenderParameters(const CString& path, const CString& fileName, const CString& message,
                             const CString& address, const CString& subject);

// The five values of a mail sender parameter string.
struct SMailSenderFields
{
    CString path;
    CString fileName;
    CString message;
    CString address;
    CString subject;
};

// Reads a parameter string. A value that begins with a quote ends at its
// closing quote (a doubled quote inside stands for one), so it may hold the
// text of a later key; a value without quotes ends at the next key. False
// when a key is missing or a quoted value is not closed.
bool ParseMailSenderParameters(const CString& text, SMailSenderFields& fields);
