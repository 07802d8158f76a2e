// cirrodex-inspect settings: the user's settings store from the command line,
// with the program's own rules (case-blind names, "n/a" for a missing value,
// each change written whole under the store's lock), so a running program
// sees a change at its next read. The terminal's UTF-8 is the store's
// Latin-1 inside.
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_settings_store.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/settings_keys.h"
#include "platform/text.h"
#include "tools/inspect/commands.h"

namespace cirrodex::inspect {
namespace {

// A value as the listing shows it: on one line, with the control bytes the
// file escapes written the same way.
std::string listed(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

int failed(const std::string& why) {
  std::cerr << "cirrodex-inspect: " << why << '\n';
  return 1;
}

}  // namespace

int run_settings(const std::vector<std::string>& args) {
  if (args.empty()) return usage_error("settings needs get, set, erase or list");
  const std::string& verb = args[0];
  const std::size_t n = args.size();
  if ((verb == "get" && n != 3) || (verb == "set" && n != 4) || (verb == "erase" && n != 2) ||
      (verb == "list" && n > 2))
    return usage_error("settings " + verb + ": wrong number of arguments");
  if (verb != "get" && verb != "set" && verb != "erase" && verb != "list")
    return usage_error("settings has no command " + verb);

  // A name the program never reads is most likely a typing error; it is
  // still stored, since the file is the user's.
  if ((verb == "get" || verb == "set") && !is_known_setting(args[1], args[2]))
    std::cerr << "cirrodex-inspect: note: the program does not read " << args[1] << '\\' << args[2] << '\n';

  FileSettingsStore store(settings_file_path());
  if (verb == "get") {
    const std::optional<std::string> value = store.read(args[1], args[2]);
    std::cout << text::latin1_to_utf8(value.value_or(std::string(kMissing))) << '\n';
  } else if (verb == "set") {
    if (const std::optional<StoreError> e = store.write(args[1], args[2], text::utf8_to_latin1(args[3])))
      return failed(e->text);
  } else if (verb == "erase") {
    if (const std::optional<StoreError> e = store.erase_section(args[1])) return failed(e->text);
  } else {
    for (const SettingsSection& section : store.document().sections()) {
      if (n == 2 && !text::iequals(section.name(), args[1])) continue;
      std::cout << '[' << section.name() << "]\n";
      for (const SettingsEntry& e : section.entries())
        std::cout << e.key << '=' << text::latin1_to_utf8(listed(e.value)) << '\n';
    }
  }
  const std::string notice = store.take_notice();
  if (!notice.empty()) std::cerr << "cirrodex-inspect: " << notice << '\n';
  return 0;
}

}  // namespace cirrodex::inspect
