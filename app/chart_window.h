#pragma once
// TfrmChart, the daily chart window: the chart, its Y read-out, tip and
// buttons, the File, Options and View menus; it shows what DailyChart reads
// (it is the ChartTarget), saves its picture as Chart.bmp and prints it.
// Made by a chart command and destroyed when closed.

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "app/chart_view.h"
#include "charts/daily_chart.h"
#include "platform/host.h"

namespace cirrodex {

struct ChartWindowHooks {
  std::function<void(std::string_view)> play_sound;  // honours playsounds
  // Shows the print dialog and prints the picture; false when it failed.
  std::function<bool(QWidget*, const QImage&)> print;
};

class TfrmChart final : public QWidget, public ChartTarget {
 public:
  TfrmChart(DailyChart& chart, Host& host, ChartWindowHooks hooks, QWidget* parent = nullptr);

  // ChartTarget
  void clear_chart() override;
  void set_caption(const std::string& text) override;
  void set_title(const std::string& text) override;
  void set_y_title(const std::string& text) override;
  void set_y_axis(const ChartAxis& axis) override;
  void add_curve(CurveColour colour) override;
  void add_point(const ChartPoint& point) override;

  void save_as_bitmap();
  void print_chart();
  void change_background();
  void change_grid();
  void show_combined();

  ChartView* chart() const { return Chart1; }
  QLabel* y_value_label() const { return lblYValue; }
  QMenuBar* menu_bar() const { return menus_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void place_credit();

  DailyChart& daily_;
  Host& host_;
  ChartWindowHooks hooks_;
  QMenuBar* menus_;
  ChartView* Chart1;
  QLabel* lblYValue;
  QLabel* lblTip;
  QLabel* lblCredit;
  QPushButton* btnSave;
  QPushButton* btnPrint;
};

}  // namespace cirrodex
