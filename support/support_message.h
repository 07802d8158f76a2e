#pragma once
// The message to the program's support: the body with its settings dump
// (never a password), and "&Send" in its steps over the support window as a
// port and the mail component.

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/mail.h"
#include "platform/settings.h"

namespace cirrodex {

struct DumpKey {
  std::string_view name;  // as the dump spells it; the store ignores case
  bool spacer = false;    // a line holding a single space follows
};
// The keys of the dump, in order.
const std::vector<DumpKey>& support_dump_keys();

// The body lines: the greeting, the message as one entry (each of its lines
// ended by CR LF), the settings and the closing blank lines.
std::vector<std::string> support_body(const std::vector<std::string>& message_lines, std::string_view caption,
                                      Settings& settings);

// The support window as "&Send" sees it.
class SupportForm {
 public:
  virtual ~SupportForm() = default;
  virtual std::string host_field() = 0;
  virtual std::vector<std::string> message_lines() = 0;
  virtual void close_form() = 0;  // hides it; the text stays
};

struct SupportPorts {
  Settings& settings;
  Host& host;
  Mail& mail;
  MailEvents& events;
  std::string support_address;
  std::string caption;  // the main window's caption
};

void send_support_message(SupportPorts& ports, SupportForm& form);

}  // namespace cirrodex
