#include "app/core/text_reports.h"

#include "locations/state_codes.h"
#include "platform/colour.h"
#include "platform/text.h"
#include "reports/census_states.h"
#include "reports/county_section.h"
#include "reports/report_cleanup.h"
#include "reports/report_kinds.h"
#include "reports/report_window_rules.h"

namespace cirrodex {

namespace {

constexpr std::string_view kThanks = " Thank you for using Cirrodex...";

struct BusyScope {
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool& busy_;
};

}  // namespace

void TextReports::play(std::string_view sound) const {
  if (hooks_.play_sound) hooks_.play_sound(sound);
}

void TextReports::open(const std::string& kind) {
  p_.state.report_kind = kind;
  if (!p_.window.visible()) {
    show_steps();
    return;
  }
  p_.window.show_and_focus();
  activate();
}

void TextReports::show_steps() {
  ReportWindow& w = p_.window;
  w.set_text("");
  const std::string colour = p_.settings.get("Fbgcolor");
  w.set_background(colour_from_text(colour).value_or(kClWhite));
  const ReportFontSize size = report_font_size(p_.settings.get("Ffontsiz"));
  w.set_font_size(size.points, size.large);
  // Getting the focus runs the activation steps here, before the rest.
  w.show_and_focus();
  activate();

  // A missing County reads "n/a", which is no county.
  if (const std::string county = p_.settings.get("County"); county != kMissing && county.size() > 2)
    w.set_county_box(county);

  const std::string& kind = p_.state.report_kind;
  LocationContext& ctx = p_.location;
  if ((kind == "f" || kind == "n") && ctx.state_or_country.size() < 2) {
    const std::string caption = p_.main_window.caption();
    const std::string title = text::copy(caption, 12, static_cast<std::int64_t>(caption.size()));
    const std::int64_t comma = text::find(title, ",");
    if (comma == 0) {
      process_s1s2();
      w.set_row_visible(ReportRow::County, true);
    } else {
      ctx.city = text::copy(title, 1, comma - 1);
      ctx.state_or_country = text::copy(title, comma + 2, static_cast<std::int64_t>(title.size()));
      if (text::find(text::copy(title, 2, static_cast<std::int64_t>(title.size())), "(") > 0)
        w.message(
            "Sorry, at the moment, TEXT forecasts are only available for US States. Please use HTML forecast menu "
            "option.");
    }
  }
  if (kind == "cw") w.set_state_list_text(ctx.state_or_country);
}

void TextReports::activate() {
  const ReportKind* kind = find_report_kind(p_.state.report_kind);
  if (busy_ || kind == nullptr) return;
  ReportWindow& w = p_.window;
  w.set_row_visible(ReportRow::Zip, false);
  w.set_row_visible(ReportRow::State, false);
  w.set_row_visible(ReportRow::County, true);
  switch (kind->before) {
    case BeforeFetch::Nothing:
      w.fit_text_height(62);
      w.set_row_visible(ReportRow::County, false);
      w.set_row_visible(ReportRow::GetIt, false);
      get_xcast();
      break;
    case BeforeFetch::StateList:
    case BeforeFetch::ZipBox:
      process_s1s2();
      break;
    case BeforeFetch::CountyBox:
      w.fit_text_height(150);
      w.set_row_visible(ReportRow::County, true);
      w.set_row_visible(ReportRow::GetIt, true);
      break;
  }
}

void TextReports::process_s1s2() {
  ReportWindow& w = p_.window;
  w.set_row_visible(ReportRow::GetIt, true);
  w.set_row_visible(ReportRow::County, false);
  if (p_.state.report_kind == "s2") {
    w.set_row_visible(ReportRow::Zip, true);
  } else {
    w.set_row_visible(ReportRow::State, true);
    w.fill_state_list(census_state_list());
  }
}

void TextReports::get_xcast() {
  const ReportKind* kind = find_report_kind(p_.state.report_kind);
  if (busy_ || kind == nullptr) return;
  BusyScope busy(busy_);
  ReportWindow& w = p_.window;
  LocationContext& ctx = p_.location;
  std::string& page = p_.retrieval.report_page();

  page.clear();
  report_text_.clear();
  w.set_text("");
  w.show_status(std::string(kind->status_text));

  if (ctx.state_or_country.size() < 2) {
    const std::string from_title = state_code_from_title(p_.readings.LocationName).code;
    if (from_title.size() < 2 && crop_state_.size() < 2) {
      p_.host.beep();
      w.message(
          "Error - no State code found.  Be sure to have \r\ncurrent stats in the main window before selecting a "
          "Forecast.");
      return;
    }
    ctx.state_or_country = from_title.size() >= 2 ? from_title : crop_state_;
  }

  ReportInputs in;
  in.state = ctx.state_or_country;
  in.city = ctx.city;
  in.crop_state = crop_state_;
  in.state_list = w.state_list_text();
  in.zip = w.zip_box();
  w.set_caption(report_title(kind->code, in));
  const std::string url = report_address(p_.services, kind->code, in);
  if (kind->code == "s2" && in.zip.size() < 5) {
    w.message("Sorry, you entered an invalid zip.");
    w.show_status(std::string(kThanks));
    return;
  }

  w.show_status("Attempting connection...");
  if (!p_.retrieval.fetch_report(url, kReferer)) {
    if (p_.retrieval.closed()) return;
    w.show_status("Error retrieving information...");
    p_.host.beep();
    p_.host.pause(2000);
    return;
  }
  w.show_status("Connection process complete...");
  w.show_status("Parsing logic started...");

  switch (kind->treatment) {
    case PageTreatment::Table:
      level2_clean(page, w, p_.host);
      w.set_fixed_pitch(true);
      report_text_ = parse_text(page);
      w.set_text(report_text_ + "\r\n\r\n--- End of File --\r\nThanks for using Cirrodex...");
      w.show_status(std::string(kThanks));
      break;
    case PageTreatment::CleanedFixed:
      w.set_fixed_pitch(true);
      level2_clean(page, w, p_.host);
      parse_warning_html(page, in.state, w);
      break;
    case PageTreatment::Cleaned:
      level2_clean(page, w, p_.host);
      parse_warning_html(page, in.state, w);
      break;
    case PageTreatment::CountyNowcast:
      level2_clean(page, w, p_.host);
      extract_county_section(CountyMode::Nowcast, page, in.state, w, p_.host);
      break;
    case PageTreatment::CountyForecast:
      level2_clean(page, w, p_.host);
      extract_county_section(CountyMode::Forecast, page, in.state, w, p_.host);
      break;
  }
  w.show_status(std::string(kThanks));
  w.repaint();
}

void TextReports::get_it() {
  ReportWindow& w = p_.window;
  if (const std::string county = w.county_box(); county.size() > 2) p_.settings.set("County", text::trim(county));
  std::string chosen;
  if (w.row_visible(ReportRow::State)) {
    const std::string list = w.state_list_text();
    chosen = census_state_name(list);
    w.set_state_list_text(census_state_selection(list));
  }
  if ((p_.state.report_kind == "cw" || p_.location.state_or_country.size() < 2) && !chosen.empty())
    crop_state_ = state_code_from_title("," + chosen).code;
  get_xcast();
  play("sMnuC");
}

void TextReports::close() {
  p_.window.set_text("");
  p_.window.set_fixed_pitch(false);
  p_.state.report_kind.clear();
  crop_state_.clear();
  if (hooks_.restore_main_window) hooks_.restore_main_window();
  play("sOkay");
}

}  // namespace cirrodex
