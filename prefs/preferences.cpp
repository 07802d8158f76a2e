#include "prefs/preferences.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "locations/presets.h"
#include "platform/text.h"

namespace cirrodex {

namespace {

bool present(const std::string& value) { return value != kMissing; }

void warn(Host& host, std::string_view text) {
  host.message_box(std::string(text), MessageKind::Warning, MessageButtons::Ok);
}

// A whole number of the X and Y boxes: digits only, nothing else.
bool is_position(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return text::is_digit(c); });
}

bool contains(std::string_view text, std::string_view part) { return text::find(text, part) > 0; }

// One wallpaper image box: what the image selector or the radar area dialog
// wrote stays; a typed address is both caption and address.
void write_wallpaper_image(Settings& settings, const std::string& box, std::string_view caption_key,
                           std::string_view address_key) {
  if (contains(box, "Regional/State Radar")) return;
  if (contains(box, "http://") || contains(box, "https://")) {
    settings.set(caption_key, box);
    settings.set(address_key, box);
  } else if (contains(text::upper(box), "NONE")) {
    settings.set(caption_key, kNoneChoice);
    settings.set(address_key, kNoneChoice);
  } else {
    settings.set(caption_key, box);
  }
}

void write_wallpaper_style(PrefsForm& form, Settings& settings, Host& host) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (form.wallpaper_style == kWallpaperStyles[i]) {
      settings.set("Wallpaperloc", std::to_string(i));
      return;
    }
  }
  if (form.wallpaper_style != kChooseXY) {
    warn(host, kBadStyleText);
    return;
  }
  const std::string x = text::trim(form.x_pos);
  const std::string y = text::trim(form.y_pos);
  if (!is_position(x)) warn(host, kBadXText);
  if (!is_position(y)) warn(host, kBadYText);
  settings.set("Wallpaperloc", x + "," + y);
}

void write_wallpaper_cycle(const PrefsForm& form, Settings& settings, Host& host) {
  const std::string box = text::trim(form.wallpaper_cycle);
  if (box.empty()) {
    settings.set("WallpaperCycle", "30");
    return;
  }
  const auto minutes = text::to_integer(box);
  if (!minutes) {
    host.beep();
    warn(host, kBadWallpaperCycleText);
    settings.set("WallpaperCycle", "");
    return;
  }
  settings.set("WallpaperCycle", std::to_string(std::max<long long>(*minutes, 5)));
}

std::string_view icon_key(PrefIcon icon) {
  switch (icon) {
    case PrefIcon::Temperature:
      return "tempiconcolor";
    case PrefIcon::HeatIndex:
      return "Hindexiconcolor";
    case PrefIcon::WindChill:
      break;
  }
  return "WindcIconcolor";
}

}  // namespace

std::vector<std::string> startup_choices(Settings& settings) {
  std::vector<std::string> choices = read_presets(settings);
  choices.emplace_back(kNoneChoice);
  std::stable_sort(choices.begin(), choices.end(),
                   [](const std::string& a, const std::string& b) { return text::icompare(a, b) < 0; });
  return choices;
}

void load_prefs(Settings& settings, PrefsForm& form) {
  // Auto Stats
  const std::string auto_update = settings.get("AutoUpdate");
  form.auto_update = auto_update == "y" || !present(auto_update);
  const auto ms = text::to_integer(settings.get("FreqCond"));
  form.frequency = ms ? std::to_string(*ms / 60000) : "30";
  form.startup_list = startup_choices(settings);
  if (const std::string loc = settings.get("StartupLoc"); present(loc)) form.startup_location = loc;
  const std::string pause = settings.get("PauseTime");
  const auto chosen = std::find(kPauseValues.begin(), kPauseValues.end(), pause);
  form.pause_choice = chosen == kPauseValues.end() ? -1 : static_cast<int>(chosen - kPauseValues.begin());

  // Auto Wallpaper
  form.yes_wallpaper = settings.flag("YesWallpaper");
  auto caption = [&](std::string_view key) {
    const std::string value = settings.get(key);
    return !present(value) || text::iequals(value, kNoneChoice) ? std::string(kNoneChoice) : value;
  };
  form.wallpaper1 = caption("AutoWallpaperCap");
  form.wallpaper2 = caption("AutoWallpaperCap2");
  const std::string loc = settings.get("Wallpaperloc");
  if (loc == "0" || !present(loc)) {
    form.wallpaper_style = kWallpaperStyles[0];
  } else if (loc == "1") {
    form.wallpaper_style = kWallpaperStyles[1];
  } else if (loc == "2") {
    form.wallpaper_style = kWallpaperStyles[2];
  } else {
    form.wallpaper_style = kChooseXY;
    const std::int64_t comma = text::find(loc, ",");
    form.x_pos = text::copy(loc, 1, comma - 1);
    form.y_pos = text::copy(loc, comma + 1, static_cast<std::int64_t>(loc.size()));
  }
  const std::string cycle = settings.get("WallpaperCycle");
  form.wallpaper_cycle = present(cycle) ? cycle : "30";

  // Auto Warnings
  form.auto_warn = settings.flag("AutoWarn");
  const std::string warning_cycle = settings.get("WarningCycle");
  form.warning_cycle = present(warning_cycle) ? warning_cycle : "25";

  // Tray Icons
  const std::string temp_icon = settings.get("TempIcon");
  form.tray_icon = temp_icon == "y"   ? TrayIconChoice::Temperature
                   : temp_icon == "b" ? TrayIconChoice::Both
                                      : TrayIconChoice::Weather;
  form.heat_index_icon = settings.flag("HindexIcon");
  form.wind_chill_icon = settings.flag("WindcIcon");
  // The boxes show the colours in use; a missing or unreadable one shows the default.
  form.heat_index_colour = colour_from_text(settings.get("Hindexiconcolor"), true).value_or(kHeatIndexBoxDefault);
  form.wind_chill_colour = colour_from_text(settings.get("WindcIconcolor"), true).value_or(kWindChillBoxDefault);

  // General
  form.start_minimized = settings.flag("StartMinimized");
  form.data_source = settings.get("Datasource") == "2" ? kDataSources[1] : kDataSources[0];
  form.metric = settings.flag("Metric");
  form.write_log = settings.flag("writelog");
  form.play_sounds = settings.flag("playsounds");
  form.speak_temperature = settings.flag("soundtemp");

  // Alarms
  if (const std::string v = settings.get("AlarmTempCompare"); present(v)) form.alarm_compare = v;
  if (const std::string v = settings.get("AlarmTemp"); present(v)) form.alarm_temperature = v;
  const std::string type = settings.get("AlarmType");
  form.alarm = type == "email"                    ? AlarmChoice::Email
               : type == "none" || !present(type) ? AlarmChoice::None
                                                  : AlarmChoice::Audible;
  if (const std::string v = settings.get("Asendtoe"); present(v)) form.send_to = v;
  if (const std::string v = settings.get("Ahost"); present(v)) form.smtp_host = v;
  if (const std::string v = settings.get("Auseremail"); present(v)) form.your_address = v;
}

PrefsResult apply_prefs(PrefsForm& form, Settings& settings, Host& host, PrefsEffects& effects) {
  // 1, 2: automatic updates and the startup location.
  settings.set("AutoUpdate", form.auto_update ? "y" : "n");
  if (form.auto_update && form.startup_location.size() < 5) warn(host, kNoStartupLocationText);
  settings.set("StartupLoc", form.startup_location);

  // 3: the refresh interval, at least 30 minutes.
  if (const auto minutes = text::to_integer(text::trim(form.frequency)); !minutes) {
    settings.set("FreqCond", "1800000");
  } else {
    const long long m = std::clamp<long long>(*minutes, 30, kMaxFrequencyMinutes);
    if (m != *minutes) form.frequency = std::to_string(m);
    settings.set("FreqCond", std::to_string(m * 60000));
  }

  // 4 to 6.
  if (form.pause_choice >= 0 && form.pause_choice < static_cast<int>(kPauseValues.size()))
    settings.set("PauseTime", kPauseValues[static_cast<std::size_t>(form.pause_choice)]);
  settings.set("Metric", form.metric ? "y" : "n");
  settings.set("YesWallpaper", form.yes_wallpaper ? "y" : "");

  // 7 to 9: the wallpaper images, style and cycle.
  write_wallpaper_image(settings, form.wallpaper1, "AutoWallpaperCap", "AutoWallpaper");
  write_wallpaper_image(settings, form.wallpaper2, "AutoWallpaperCap2", "AutoWallpaper2");
  write_wallpaper_style(form, settings, host);
  write_wallpaper_cycle(form, settings, host);
  effects.setup_wallpaper_cycle();

  // 10: the warning cycle, at least 5 minutes.
  if (form.auto_warn) {
    const auto minutes = text::to_integer(text::trim(form.warning_cycle));
    if (!minutes) {
      host.beep();
      warn(host, kBadWarningCycleText);
      return PrefsResult::KeepOpen;
    }
    form.warning_cycle = std::to_string(std::max<long long>(*minutes, 5));
    settings.set("WarningCycle", form.warning_cycle);
    effects.restart_warning_timer();
  } else {
    // Turned off: no more checks until they are turned on again.
    effects.stop_warning_timer();
  }

  // 11 to 14.
  const std::string source = form.data_source == kDataSources[1] ? "2" : "1";
  settings.set("Datasource", source);
  effects.data_source_chosen(source);
  settings.set("playsounds", form.play_sounds ? "y" : "");
  effects.menu_sounds(form.play_sounds);
  settings.set("TempIcon", form.tray_icon == TrayIconChoice::Temperature ? "y"
                           : form.tray_icon == TrayIconChoice::Both      ? "b"
                                                                         : "");
  // The second temperature icon goes with "Both Icons"; left, it would keep
  // an old temperature.
  if (form.tray_icon != TrayIconChoice::Both) effects.remove_tray_icon(PrefIcon::Temperature);
  settings.set("HindexIcon", form.heat_index_icon ? "y" : "");
  if (!form.heat_index_icon) effects.remove_tray_icon(PrefIcon::HeatIndex);
  settings.set("WindcIcon", form.wind_chill_icon ? "y" : "");
  if (!form.wind_chill_icon) effects.remove_tray_icon(PrefIcon::WindChill);

  // 15: a proxy port that is not a number is reported; the alarm below is
  // still saved.
  try {
    effects.process_proxy_info();
  } catch (const std::exception& e) {
    host.message_box(e.what(), MessageKind::Error, MessageButtons::Ok);
  }

  // 16, 17.
  effects.set_wallpaper_timer(settings.get("AutoWallpaper").size() >= 5);
  settings.set("AlarmTempCompare", form.alarm_compare);
  settings.set("AlarmTemp", text::trim(form.alarm_temperature));
  settings.set("AlarmType", form.alarm == AlarmChoice::Email     ? "email"
                            : form.alarm == AlarmChoice::Audible ? "audible"
                                                                 : "none");
  if (form.alarm == AlarmChoice::Email) {
    settings.set("Asendtoe", form.send_to);
    settings.set("Ahost", form.smtp_host);
    settings.set("Auseremail", form.your_address);
  }
  return PrefsResult::Close;
}

void auto_warn_chosen(Settings& settings, bool yes) { settings.set("AutoWarn", yes ? "y" : ""); }
void start_minimized_clicked(Settings& settings, bool checked) { settings.set("StartMinimized", checked ? "y" : "n"); }
void write_log_clicked(Settings& settings, bool checked) { settings.set("writelog", checked ? "y" : ""); }
void speak_temperature_clicked(Settings& settings, bool checked) { settings.set("soundtemp", checked ? "y" : ""); }
void warning_sound_chosen(Settings& settings, const std::string& path) { settings.set("soundfile", path); }
void alarm_sound_chosen(Settings& settings, const std::string& path) { settings.set("Aaudible", path); }

void temperature_colour_chosen(Settings& settings, PrefsEffects& effects, ColourValue colour) {
  settings.set(icon_key(PrefIcon::Temperature), colour_to_text(colour));
  effects.redraw_icon(PrefIcon::Temperature);
}

std::string icon_box_colour_text(ColourValue colour) {
  std::string text = colour_to_text(colour);
  if (contains(text, "cl")) return text;
  const Rgb rgb = colour_rgb(colour);
  char hash[8];
  std::snprintf(hash, sizeof hash, "#%02X%02X%02X", rgb.r, rgb.g, rgb.b);
  return hash;
}

void icon_colour_chosen(Settings& settings, PrefsEffects& effects, PrefIcon icon, ColourValue colour) {
  settings.set(icon_key(icon), icon_box_colour_text(colour));
  effects.redraw_icon(icon);
}

}  // namespace cirrodex
