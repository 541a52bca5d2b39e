#include "kalvix/app/mail_message.h"

namespace mail_message_test {

TEST(MailMessage, FieldsAndLimits)
{
    const SMailMessage full = SMailMessage::Make("/runs/a.vek", "a.vek", CString('b', 1000), "service@example.com",
                                                 CString('s', 300));
    EXPECT_EQ(full.subject.GetLength(), 255);
    EXPECT_EQ(full.body.GetLength(), 599);
    EXPECT_EQ(full.recipientName, CString("service@example.com"));
    EXPECT_EQ(full.recipientAddress, CString("SMTP:service@example.com"));
    EXPECT_EQ(full.attachmentPath, CString("/runs/a.vek"));

    // The attachment's name is the subject unless one is given.
    EXPECT_EQ(SMailMessage::Make("/runs/a.vek", "a.vek", "", "", "").subject, CString("a.vek"));
    // Without path or name: no attachment and no subject.
    const SMailMessage bare = SMailMessage::Make("", "a.vek", "", "", "");
    EXPECT_TRUE(bare.attachmentPath.IsEmpty());
    EXPECT_TRUE(bare.subject.IsEmpty());
    EXPECT_TRUE(bare.recipientAddress.IsEmpty());
    EXPECT_TRUE(bare.XdgEmailArguments().empty());

    // Every text is one argument of its own.
    const SMailMessage mail = SMailMessage::Make("/runs/it's \"mine\".vek", "x.vek", "Hello; rm -rf /", "a@b.c", "");
    EXPECT_EQ(mail.XdgEmailArguments(),
              (std::vector<std::string>{"--subject", "x.vek", "--body", "Hello; rm -rf /", "--attach",
                                        "/runs/it's \"mine\".vek", "a@b.c"}));
}

// A quote in a value cannot end its field: quotes are doubled.
TEST(MailMessage, SenderParametersKeepTheirFields)
{
    EXPECT_EQ(MailSenderParameters("C:\\runs", "a.vek", "msg", "a@b.c", "subj"),
              CString("Path=\"C:\\runs\",Filename=\"a.vek\",Message=\"msg\",Email=\"a@b.c\",Subject=\"subj\","));
    EXPECT_EQ(MailSenderParameters("p", "f", "say \"hi\",Email=\"evil\"", "", ""),
              CString("Path=\"p\",Filename=\"f\",Message=\"say \"\"hi\"\",Email=\"\"evil\"\"\",Email=\"\",Subject=\"\","));
}

} // namespace mail_message_test
