#pragma once
// TfrmForecastSimp, the simple forecast: four pages of questions (clouds,
// sky and weather; barometer and humidity; wind) and the forecast the rules
// make of the answers. Turning to the Forecast page, by its tab or by Next
// on the Wind page, computes it.

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/host.h"
#include "reports/simple_forecast.h"

namespace cirrodex {

class TfrmForecastSimp final : public QWidget {
 public:
  enum Page { Conditions, BarometerHumidity, Wind, Forecast };

  // closing_sound: "&Close" plays "sCancel" when playsounds is "y".
  TfrmForecastSimp(Host& host, std::function<void()> closing_sound, QWidget* parent = nullptr);

  QTabWidget* pages() const { return PageControl1; }
  QComboBox* list(ForecastQuestion question) const { return lists_[static_cast<std::size_t>(question)]; }
  QLabel* label(ForecastQuestion question) const { return labels_[static_cast<std::size_t>(question)]; }
  QPlainTextEdit* forecast_box() const { return memForecast; }
  QPushButton* next_button(Page page) const;
  QPushButton* close_button() const { return btnClose; }

  // The answers as the lists stand.
  SimpleForecastAnswers answers() const;
  // Fills the box, or says why not and leaves it as it was.
  void compute();

 private:
  QWidget* build_page(std::initializer_list<ForecastQuestion> questions, const char* intro, bool previous, bool next);

  Host& host_;
  std::function<void()> closing_sound_;
  std::array<QComboBox*, kForecastQuestions> lists_{};
  std::array<QLabel*, kForecastQuestions> labels_{};
  std::array<QPushButton*, 3> next_{};
  QTabWidget* PageControl1;
  QPlainTextEdit* memForecast = nullptr;
  QPushButton* btnClose;
};

}  // namespace cirrodex
