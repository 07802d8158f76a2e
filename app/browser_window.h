#pragma once
// TfrmBrowser, the internal browser: the HTML viewer filling the window, a
// status line of two panes (the viewer's status text, the page's address)
// and the File menu: open a local page, save the page, set up the page for
// printing and print it. Made on first use; closing it destroys it.

#include <QLabel>
#include <QMainWindow>
#include <QPrinter>
#include <functional>

#include "app/html_view.h"

namespace cirrodex {

class TfrmBrowser final : public QMainWindow {
 public:
  // closing_sound: "sOkay" when playsounds is "y".
  TfrmBrowser(HttpTransfer& http, Shell& shell, std::function<void()> closing_sound, QWidget* parent = nullptr);

  HtmlView* browser() const { return WebBrowser1; }
  QLabel* status_pane(int index) const { return index == 0 ? pnlStatus : pnlAddress; }
  QPrinter& printer() { return printer_; }

  // "&Open": a local page from the open dialog.
  void open_document();
  // "Save &As...": the page as it came, to a file the user picks.
  void save_as();
  void page_setup();
  // "&Print...": the print dialog, then the page.
  void print();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> closing_sound_;
  HtmlView* WebBrowser1;
  QLabel* pnlStatus;
  QLabel* pnlAddress;
  QPrinter printer_;
};

}  // namespace cirrodex
