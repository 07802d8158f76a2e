#pragma once
// A report window in memory: it keeps its title, text, rows, boxes and
// font, and records what the logic shows:
//   report status: TEXT | report message: TEXT | report caption: TEXT |
//   report text set | report show
//   report font: fixed|normal | report size: N | report rows: county=1 state=0 zip=0 getit=1
// The rows entry is written after every change of a row.

#include <map>
#include <string>
#include <vector>

#include "platform/fakes/call_log.h"
#include "platform/report_window.h"

namespace cirrodex::fakes {

class FakeReportWindow final : public ReportWindow {
 public:
  explicit FakeReportWindow(CallLog& log) : log_(log) {}

  void show_status(const std::string& text) override {
    status_ = text;
    log_.add("report status: " + text);
  }
  std::string caption() const override { return caption_; }
  void set_caption(const std::string& caption) override {
    caption_ = caption;
    log_.add("report caption: " + caption);
  }
  std::string text() const override { return text_; }
  void set_text(const std::string& text) override {
    text_ = text;
    log_.add("report text set");
  }
  void append_text(const std::string& text) override { text_ += text; }
  bool visible() const override { return visible_; }
  void show_and_focus() override {
    visible_ = true;
    log_.add("report show");
  }
  void repaint() override {}
  void message(const std::string& text) override { log_.add("report message: " + text); }

  void set_fixed_pitch(bool on) override {
    fixed_ = on;
    log_.add(on ? "report font: fixed" : "report font: normal");
  }
  void set_font_size(int points, bool large) override {
    points_ = points;
    large_ = large;
    log_.add("report size: " + std::to_string(points) + (large ? " large" : " small"));
  }
  void set_background(ColourValue colour) override { background_ = colour; }
  void fit_text_height(int below) override { text_below_ = below; }

  void set_row_visible(ReportRow row, bool visible) override {
    rows_[row] = visible;
    log_.add("report rows: " + rows());
  }
  bool row_visible(ReportRow row) const override {
    const auto it = rows_.find(row);
    return it != rows_.end() && it->second;
  }
  std::string county_box() const override { return county_; }
  void set_county_box(const std::string& text) override { county_ = text; }
  void fill_state_list(const std::vector<std::string>& entries) override {
    states_ = entries;
    state_text_ = entries.empty() ? std::string() : entries.front();
  }
  std::string state_list_text() const override { return state_text_; }
  void set_state_list_text(const std::string& text) override { state_text_ = text; }
  std::string zip_box() const override { return zip_; }

  // What a user would do.
  void set_visible(bool v) { visible_ = v; }
  void type_zip(const std::string& zip) { zip_ = zip; }
  void choose_state(const std::string& entry) { state_text_ = entry; }

  const std::string& status() const { return status_; }
  bool fixed_pitch() const { return fixed_; }
  int points() const { return points_; }
  bool large() const { return large_; }
  ColourValue background() const { return background_; }
  int text_below() const { return text_below_; }
  const std::vector<std::string>& state_entries() const { return states_; }
  // "county=1 state=0 zip=0 getit=1"
  std::string rows() const {
    const auto on = [&](ReportRow r) { return row_visible(r) ? "1" : "0"; };
    return std::string("county=") + on(ReportRow::County) + " state=" + on(ReportRow::State) +
           " zip=" + on(ReportRow::Zip) + " getit=" + on(ReportRow::GetIt);
  }

 private:
  CallLog& log_;
  std::string status_;
  std::string caption_ = "Cirrodex - Forecast";
  std::string text_;
  bool visible_ = false;
  bool fixed_ = false;
  int points_ = 8;
  bool large_ = false;
  ColourValue background_ = kClWhite;
  int text_below_ = 0;
  std::map<ReportRow, bool> rows_;
  std::string county_, state_text_, zip_;
  std::vector<std::string> states_;
};

}  // namespace cirrodex::fakes
