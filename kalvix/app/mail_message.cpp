#include "kalvix/app/mail_message.h"

#include "platform/afx/system_path.h"

namespace {

CString Cut(const CString& text, int length)
{
    return text.GetLength() > length ? text.Left(length) : text;
}

CString Quoted(const CString& text)
{
    CString doubled = text;
    doubled.Replace("\"", "\"\"");
    return doubled;
}

} // namespace

SMailMessage SMailMessage::Make(const CString& path, const CString& fileName, const CString& message,
                                const CString& address, const CString& subject)
{
    SMailMessage mail;
    if (!path.IsEmpty() && !fileName.IsEmpty()) {
        mail.attachmentPath = Cut(path, kMaxPathLength);
        mail.attachmentName = Cut(fileName, kMaxPathLength);
        mail.subject = mail.attachmentName;
    }
    if (!subject.IsEmpty())
        mail.subject = Cut(subject, kMaxSubjectLength);
    mail.body = Cut(message, kMaxBodyLength);
    if (!address.IsEmpty()) {
        mail.recipientName = address;
        mail.recipientAddress = CString("SMTP:") + address;
    }
    return mail;
}

std::vector<std::string> SMailMessage::XdgEmailArguments() const
{
    // The system's side is UTF-8.
    auto system = [](const CString& text) { return kalvix::afx::ToSystemPath(static_cast<const char*>(text)); };
    std::vector<std::string> arguments;
    if (!subject.IsEmpty())
        arguments.insert(arguments.end(), {"--subject", system(subject)});
    if (!body.IsEmpty())
        arguments.insert(arguments.end(), {"--body", system(body)});
    if (!attachmentPath.IsEmpty())
        arguments.insert(arguments.end(), {"--attach", system(attachmentPath)});
    if (!recipientName.IsEmpty())
        arguments.push_back(system(recipientName));
    return arguments;
}

CString MailSenderParameters(const CString& path, const CString& fileName, const CString& message,
                             const CString& address, const CString& subject)
{
    return CString("Path=\"") + Quoted(path) + "\",Filename=\"" + Quoted(fileName) + "\",Message=\"" + Quoted(message)
           + "\",Email=\"" + Quoted(address) + "\",Subject=\"" + Quoted(subject) + "\",";
}
