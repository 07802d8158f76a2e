#pragma once
// TfrmForecast, the text report window: a text area with both scroll bars,
// the county, state and zip rows with "&Get it" below it, a status bar,
// and the Options, Edit, Search and Help menus. It implements the report
// window port for the report logic (app/core/text_reports.h) and calls the
// logic when it is activated, when "&Get it" is pressed and when it closes;
// colour, font size, word wrap, printing, saving and finding are its own.

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/report_window.h"
#include "platform/settings.h"

class QPrinter;

namespace cirrodex {

struct ForecastWindowHooks {
  std::function<void()> activated;  // the window became active again
  std::function<void()> get_it;     // "&Get it" pressed
  std::function<void()> closing;    // the window is closing, however
  std::function<void()> open_help;
  // The report kind now set (the resize rules depend on it).
  std::function<std::string()> kind;
  // "short date long time" of now, for the saved file's first line.
  std::function<std::string()> saved_stamp;
  std::string home_page;  // the saved file's last line
};

class TfrmForecast final : public QMainWindow, public ReportWindow {
 public:
  TfrmForecast(Settings& settings, ForecastWindowHooks hooks, QWidget* parent = nullptr);

  // ReportWindow
  void show_status(const std::string& text) override;
  std::string caption() const override;
  void set_caption(const std::string& caption) override;
  std::string text() const override { return text_; }
  void set_text(const std::string& text) override;
  void append_text(const std::string& text) override;
  bool visible() const override { return isVisible(); }
  void show_and_focus() override;
  void repaint() override { QWidget::repaint(); }
  void message(const std::string& text) override;
  void set_fixed_pitch(bool on) override;
  void set_font_size(int points, bool large) override;
  void set_background(ColourValue colour) override;
  void fit_text_height(int below) override;
  void set_row_visible(ReportRow row, bool visible) override;
  bool row_visible(ReportRow row) const override;
  std::string county_box() const override;
  void set_county_box(const std::string& text) override;
  void fill_state_list(const std::vector<std::string>& entries) override;
  std::string state_list_text() const override;
  void set_state_list_text(const std::string& text) override;
  std::string zip_box() const override;

  // The Options commands.
  void choose_background();
  void set_large_font(bool large);
  void set_word_wrap(bool on);
  // Prints the text with its footer on a printer already set up; empty on
  // success, else what went wrong.
  std::string print_to(QPrinter& printer);
  void print();
  // Writes the saved text file; false (after the failure message) when it
  // could not be written.
  bool save_to(const QString& path);
  void save_as();
  // The Search commands: one downward, case-sensitive search from the
  // selection; false after "Text not found.".
  bool find_text(const QString& needle);
  void find();
  void find_next_menu();

  QPlainTextEdit* text_area() const { return Memo1; }
  QPushButton* get_it_button() const { return btnGetIt; }
  QComboBox* state_list() const { return cboState; }
  QLineEdit* county_edit() const { return txtCounty; }
  QLineEdit* zip_edit() const { return txtZip; }
  QAction* large_font_action() const { return large_; }
  QAction* small_font_action() const { return small_; }
  QAction* wrap_on_action() const { return wrapOn_; }
  QAction* wrap_off_action() const { return wrapOff_; }
  QDialog* find_dialog() const { return findDialog_; }
  bool fixed_pitch() const { return fixed_; }
  const QFont& text_font() const { return font_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void build_menus();
  void build_rows(QWidget* client);
  void apply_font();
  // The window's height and width as the layout rules count them.
  int rule_height() const;
  int rule_width() const;
  void place_rows();

  Settings& settings_;
  ForecastWindowHooks hooks_;
  std::string text_;
  QFont normal_font_;
  QFont font_;
  bool fixed_ = false;
  int points_ = 8;
  // The window lost its activation to another window (not to one of its
  // own dialogs or a message box): the next activation runs the steps.
  bool armed_ = false;

  QPlainTextEdit* Memo1;
  QLabel* lblCounty;
  QLineEdit* txtCounty;
  QLabel* lblState;
  QComboBox* cboState;
  QLabel* lblZip;
  QLineEdit* txtZip;
  QPushButton* btnGetIt;
  QAction* large_;
  QAction* small_;
  QAction* wrapOn_;
  QAction* wrapOff_;
  QPointer<QDialog> findDialog_;
  QLineEdit* findEdit_ = nullptr;
};

}  // namespace cirrodex
