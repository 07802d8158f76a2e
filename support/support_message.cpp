#include "support/support_message.h"

#include "platform/text.h"

namespace cirrodex {

const std::vector<DumpKey>& support_dump_keys() {
  static const std::vector<DumpKey> keys{
      {"Aaudible"},
      {"Ahost"},
      {"AlarmTemp"},
      {"AlarmTempCompare"},
      {"AlarmType"},
      {"Asendtoe"},
      {"Auseremail", true},
      {"AuthUse"},
      {"AutoUpdate"},
      {"AutoWallpaper"},
      {"AutoWallpaperCap"},
      {"AutoWarn", true},
      {"CondAnti"},
      {"Connected"},
      {"County", true},
      {"Datasource"},
      {"dialupconn"},
      {"dialupentry", true},
      {"fbgcolor"},
      {"formbkcolor"},
      {"formbkgd", true},
      {"hangup"},
      {"height"},
      {"Hindexicon"},
      {"Hindexiconcolor"},
      {"Windcicon"},
      {"Windciconcolor"},
      {"htmlforecasturl", true},
      {"labelcolor"},
      {"labelfcolor"},
      {"labelfname"},
      {"labelfsize", true},
      {"lablabeltrans"},
      {"lbltrans"},
      {"metric", true},
      {"pausetime"},
      {"proxyuse"},
      {"quietwatch"},
      {"soundfile"},
      {"soundtemp", true},
      {"startminimized"},
      {"startuploc"},
      {"taskbarhide"},
      {"tempanti"},
      {"tempicon"},
      {"tempiconcolor", true},
      {"timeout"},
      {"tornado", true},
      {"wallpapercycle"},
      {"wallpaperloc"},
      {"warningcycle"},
      {"watchconn"},
      {"wbankpref"},
      {"wbanktxt"},
      {"width"},
      {"writelog"},
      {"xpos"},
      {"ypos"},
  };
  return keys;
}

std::vector<std::string> support_body(const std::vector<std::string>& message_lines, std::string_view caption,
                                      Settings& settings) {
  std::vector<std::string> body{"Cirrodex Support Message!"};
  std::string message;
  for (const std::string& line : message_lines) message += line + "\r\n";
  body.push_back(message);
  body.emplace_back(" ");
  body.emplace_back("Settings start here:");
  body.emplace_back(" ");
  body.push_back("Current form1.caption:" + std::string(caption) + ".");
  for (const DumpKey& key : support_dump_keys()) {
    body.push_back(std::string(key.name) + " :" + settings.get(key.name));
    if (key.spacer) body.emplace_back(" ");
  }
  for (int i = 0; i < 3; ++i) body.emplace_back(" ");
  return body;
}

void send_support_message(SupportPorts& ports, SupportForm& form) {
  Host& host = ports.host;
  Settings& settings = ports.settings;
  host.show_status("Sending Support Message...");
  std::string server = settings.get("Ahost");
  if (server == kMissing) {
    const std::string field = form.host_field();
    if (field.size() < 2) {
      host.beep();
      host.message_box("Error - no SMTP host name specified.", MessageKind::Error, MessageButtons::Ok);
      form.close_form();
      return;
    }
    server = text::trim(field);
    settings.set("Ahost", server);
  }
  // Each message starts with empty per-message fields.
  MailMessage message;
  message.body = support_body(form.message_lines(), ports.caption, settings);
  const std::string sender = settings.get("AUserEmail");
  if (sender == kMissing) {
    form.close_form();
    return;
  }
  message.from_address = message.reply_to = sender;
  message.subject = "Cirrodex Support Message";
  message.recipients = {ports.support_address};
  form.close_form();
  try {
    ports.mail.connect(server, ports.events);
    ports.mail.send(message, ports.events);
    ports.mail.disconnect(ports.events);
    host.beep();
    host.show_status("Support Message sent!");
    host.repaint();
    host.pause(1000);
  } catch (const std::exception&) {
    host.beep();
    host.show_status("Error sending Support e-mail message.");
    host.beep();
    host.pause(2500);
  }
  form.close_form();
}

}  // namespace cirrodex
