#pragma once
// TfrmLocalForecast, the local forecast window: an HTML viewer (Times New
// Roman, Courier New for fixed pitch, red links) above a status line, with
// Options (print, close) and Help menus. The Reports menu opens it for a
// report kind ("usfi", the US fire incident report), whose page is not
// known: it opens empty. Closing it destroys it and restores the main
// window from minimised.

#include <QLabel>
#include <QMainWindow>
#include <QPrinter>
#include <functional>
#include <string>

#include "app/html_view.h"

namespace cirrodex {

struct LocalForecastHooks {
  std::function<void()> open_help;
  std::function<void()> closed;
};

class TfrmLocalForecast final : public QMainWindow {
 public:
  TfrmLocalForecast(HttpTransfer& http, Shell& shell, std::string kind, LocalForecastHooks hooks,
                    QWidget* parent = nullptr);

  HtmlView* viewer() const { return htmlLite; }
  QLabel* status_line() const { return pnlStatus; }
  const std::string& kind() const { return kind_; }
  // "&Print": pages 1 to 9999 on the default printer; without one, the print
  // dialog chooses (a PDF file, say).
  void print();
  // The printer as the viewer sets it up: 2 cm margins, pages 1 to 9999.
  void prepare_printer(QPrinter& printer) const;

 protected:
  void showEvent(QShowEvent* event) override;
  // The viewer keeps 12 pixels of the window's width and 154 of its height
  // for the frame, the menus and the status line.
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string kind_;
  LocalForecastHooks hooks_;
  HtmlView* htmlLite;
  QLabel* pnlStatus;
};

}  // namespace cirrodex
