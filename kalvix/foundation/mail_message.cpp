/*
 * Builds one mail from five texts and carries it to either of two senders. SMailMessage::Make cuts
 * and combines the texts, and XdgEmailArguments turns the result into an argument list.
 * MailSenderParameters instead packs the raw texts, uncut, into one string that
 * ParseMailSenderParameters takes apart again. Those two must agree on the keys, their order and
 * the doubling of quotes.
 */
#include "kalvix/foundation/mail_message.h"

#include "platform/afx/system_path.h"

#include <algorithm>
#include <iterator>

namespace {

CString Cut(const CString& text, int length)
{
    return text.GetLength() > length ? text.Left(length) : text;
}

// Only doubles the inner quotes, so a"b becomes a""b; MailSenderParameters adds the enclosing
// pair.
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
    // Runs after the attachment block so that a given subject replaces the attachment's name.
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
    // The recipient is a plain argument without an option. It comes from recipientName, since
    // recipientAddress carries the "SMTP:" prefix.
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

namespace {

// One value starting at `at`, the key `next` (null for the last value)
// following it; `at` moves behind the value and its comma.
bool ReadValue(const CString& text, int& at, const char* next, CString& value)
{
    const int length = text.GetLength();
    if (at < length && text[at] == '"') {
        value.Empty();
        for (int i = at + 1; i < length; ++i) {
            if (text[i] != '"') {
                value += text[i];
                continue;
            }
            // A doubled quote is tested before the closing one, and the extra step skips its
            // second half; otherwise the value would end at its first inner quote.
            if (i + 1 < length && text[i + 1] == '"') {
                value += '"';
                ++i;
                continue;
            }
            // The closing quote; the comma after it ends the field.
            at = i + 1;
            if (at < length && text[at] == ',')
                ++at;
            return true;
        }
        return false;
    }
    if (next == nullptr) {
        // The last value runs to the end, less the final comma.
        value = text.Mid(at, std::max(0, length - at - 1));
        at = length;
        return true;
    }
    // The search starts one further on because a comma stands before the key even when the value
    // is empty. In "Path=a,Filename=b," at is 5 and key is 7, so one character is taken, "a".
    const int key = text.Find(next, at + 1);
    if (key < 0)
        return false;
    value = text.Mid(at, std::max(0, key - 1 - at));
    at = key;
    return true;
}

} // namespace

bool ParseMailSenderParameters(const CString& text, SMailSenderFields& fields)
{
    struct SField {
        const char* key;
        CString* value;
    };
    const SField order[] = {{"Path=", &fields.path},
                            {"Filename=", &fields.fileName},
                            {"Message=", &fields.message},
                            {"Email=", &fields.address},
                            {"Subject=", &fields.subject}};
    // Text before the first "Path=" is skipped. From there the five keys must follow one another
    // in this order.
    int at = text.Find(order[0].key);
    if (at < 0)
        return false;
    for (size_t i = 0; i < std::size(order); ++i) {
        const CString key = order[i].key;
        if (text.Mid(at, key.GetLength()) != key)
            return false;
        at += key.GetLength();
        // Values go straight into fields, so after a return of false the earlier ones may already
        // be set.
        if (!ReadValue(text, at, i + 1 < std::size(order) ? order[i + 1].key : nullptr, *order[i].value))
            return false;
    }
    return true;
}
