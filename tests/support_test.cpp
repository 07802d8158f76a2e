// The support message: its body with the settings dump, and "&Send" in its
// steps over a recording window and the fake mail component.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_mail.h"
#include "platform/fakes/memory_settings_store.h"
#include "support/support_message.h"

namespace cirrodex {
namespace {

using Lines = std::vector<std::string>;

class RecordingForm final : public SupportForm {
 public:
  explicit RecordingForm(fakes::CallLog& log) : log_(log) {}
  std::string host_field() override {
    log_.add("read host field");
    return host;
  }
  Lines message_lines() override { return message; }
  void close_form() override { log_.add("close form"); }
  std::string host = "typed.example";
  Lines message{"Hello,", "it rains.", "Ann Smith"};

 private:
  fakes::CallLog& log_;
};

struct SupportRig {
  fakes::CallLog log;
  fakes::MemorySettingsStore store;
  fakes::FakeHost host{log};
  fakes::FakeMail mail{log};
  MailStatusLine events{host};
  Settings settings{store, host, KeyCheck::Strict};
  RecordingForm form{log};
  SupportPorts ports{settings, host, mail, events, "support@cirrodex.test", "Cirrodex - Austin, TX"};
  void send() { send_support_message(ports, form); }
};

TEST(SupportBody, MessageDumpAndClosingLines) {
  SupportRig rig;
  rig.settings.set("AlarmTemp", "90");
  rig.settings.set("Ahost", "mail.example");
  rig.settings.set("APass", "secret");
  rig.settings.set("ProxyPass", "secret2");
  const Lines body = support_body({"one", "two", "three"}, "Cirrodex - Austin, TX", rig.settings);
  ASSERT_GE(body.size(), 10U);
  EXPECT_EQ(
      Lines(body.begin(), body.begin() + 9),
      (Lines{"Cirrodex Support Message!", "one\r\ntwo\r\nthree\r\n", " ", "Settings start here:", " ",
             "Current form1.caption:Cirrodex - Austin, TX.", "Aaudible :n/a", "Ahost :mail.example", "AlarmTemp :90"}));
  // The (+) keys are followed by a single blank.
  const auto county = std::find(body.begin(), body.end(), "County :n/a");
  ASSERT_NE(county, body.end());
  EXPECT_EQ(*(county + 1), " ");
  EXPECT_EQ(*(county + 2), "Datasource :n/a");
  EXPECT_EQ(Lines(body.end() - 4, body.end()), (Lines{"ypos :n/a", " ", " ", " "}));
  // Every key of the dump, eleven spacers, six lines before and three after.
  EXPECT_EQ(body.size(), 6U + support_dump_keys().size() + 11U + 3U);
  EXPECT_EQ(support_dump_keys().size(), 58U);
  for (const std::string& line : body) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(SupportSend, StoredHostAndAddress) {
  SupportRig rig;
  rig.settings.set("Ahost", "mail.example");
  rig.settings.set("Auseremail", "ann@example.org");
  rig.send();
  EXPECT_EQ(rig.log.entries, (Lines{"status: Sending Support Message...", "close form", "mail connect: mail.example",
                                    "status: Connected...", "mail send: ann@example.org -> support@cirrodex.test",
                                    "status: Send started...", "status: E-mail successfull.", "pause: 20",
                                    "mail disconnect", "status: Disconnected...", "pause: 10", "beep",
                                    "status: Support Message sent!", "repaint", "pause: 1000", "close form"}));
  const MailMessage& m = *rig.mail.sent();
  EXPECT_EQ(m.subject, "Cirrodex Support Message");
  EXPECT_EQ(m.reply_to, "ann@example.org");
  EXPECT_EQ(m.body[1], "Hello,\r\nit rains.\r\nAnn Smith\r\n");
}

TEST(SupportSend, HostFromTheField) {
  struct Case {
    std::string field;
    bool sent;
  };
  for (const Case& c : {Case{"x", false}, Case{" mail.example ", true}, Case{"ab", true}}) {
    SupportRig rig;
    rig.settings.set("Auseremail", "ann@example.org");
    rig.form.host = c.field;
    rig.send();
    EXPECT_EQ(rig.mail.sent().has_value(), c.sent) << c.field;
    if (c.sent) {
      EXPECT_EQ(rig.settings.get("Ahost"), std::string(text::trim(c.field)));
      EXPECT_EQ(rig.log.with_prefix("mail connect: "), Lines{"mail connect: " + text::trim(c.field)});
    } else {
      EXPECT_EQ(rig.log.entries, (Lines{"status: Sending Support Message...", "read host field", "beep",
                                        "message: Error - no SMTP host name specified.", "close form"}));
      EXPECT_EQ(rig.settings.get("Ahost"), "n/a");
    }
  }
}

TEST(SupportSend, AStoredHostIgnoresTheField) {
  SupportRig rig;
  rig.settings.set("Ahost", "stored.example");
  rig.settings.set("Auseremail", "ann@example.org");
  rig.send();
  EXPECT_TRUE(rig.log.with_prefix("read host field").empty());
  EXPECT_EQ(rig.log.with_prefix("mail connect: "), Lines{"mail connect: stored.example"});
}

TEST(SupportSend, WithoutTheUsersAddressNothingIsSent) {
  SupportRig rig;
  rig.settings.set("Ahost", "mail.example");
  rig.send();
  EXPECT_EQ(rig.log.entries, (Lines{"status: Sending Support Message...", "close form"}));
}

TEST(SupportSend, AFailedExchange) {
  SupportRig rig;
  rig.settings.set("Ahost", "mail.example");
  rig.settings.set("Auseremail", "ann@example.org");
  rig.mail.fail_at(fakes::FakeMail::Step::Send, MailEvent::RecipientNotFound);
  rig.send();
  const Lines tail(rig.log.entries.end() - 5, rig.log.entries.end());
  EXPECT_EQ(tail,
            (Lines{"beep", "status: Error sending Support e-mail message.", "beep", "pause: 2500", "close form"}));
}

}  // namespace
}  // namespace cirrodex
