#include "app/forecast_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "app/latin1_text.h"
#include "app/printing.h"
#include "platform/text.h"
#include "reports/report_window_rules.h"

namespace cirrodex {

namespace {

// The classic window's caption, borders and menu bar: the layout rules
// count the whole window, we place in the client area.
constexpr int kFrameHeight = 46;
constexpr int kFrameWidth = 8;
// Where the rows sit in the window's first size (486 x 313 client pixels).
constexpr int kClientWidth = 486;
constexpr int kClientHeight = 313;
constexpr int kRowLeft = 8;
constexpr int kBoxLeft = 200;
constexpr int kRowHeight = 23;

std::string to_latin1(const QString& s) { return s.toLatin1().toStdString(); }

// The text as the text area shows it: CR LF and CR CR LF are one line break.
QString shown(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      out.push_back(s[i]);
    } else if (i + 1 >= s.size() || (s[i + 1] != '\n' && s[i + 1] != '\r')) {
      out.push_back('\n');  // a lone carriage return ends its line
    }
  }
  return latin1(out);
}

}  // namespace

TfrmForecast::TfrmForecast(Settings& settings, ForecastWindowHooks hooks, QWidget* parent)
    : QMainWindow(parent), settings_(settings), hooks_(std::move(hooks)) {
  setWindowTitle(QStringLiteral("Cirrodex - Forecast"));
  auto* client = new QWidget(this);
  setCentralWidget(client);
  Memo1 = new QPlainTextEdit(client);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Copy"), Memo1, &QPlainTextEdit::copy);
    menu.addAction(QStringLiteral("&Paste"), Memo1, &QPlainTextEdit::paste);
    menu.addAction(QStringLiteral("&Select All"), Memo1, &QPlainTextEdit::selectAll);
    menu.exec(Memo1->mapToGlobal(at));
  });
  normal_font_ = Memo1->font();
  font_ = normal_font_;
  build_rows(client);
  build_menus();
  statusBar()->setSizeGripEnabled(true);
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  set_font_size(8, false);
  place_rows();
}

void TfrmForecast::build_rows(QWidget* client) {
  lblCounty = new QLabel(QStringLiteral("Enter a County name (optional):"), client);
  txtCounty = new QLineEdit(client);
  lblState = new QLabel(QStringLiteral("Select a US state:"), client);
  cboState = new QComboBox(client);
  cboState->setEditable(true);
  cboState->setInsertPolicy(QComboBox::NoInsert);
  lblZip = new QLabel(QStringLiteral("Enter a US zip code:"), client);
  txtZip = new QLineEdit(client);
  txtZip->setMaxLength(5);
  btnGetIt = new QPushButton(QStringLiteral("&Get it"), client);
  connect(btnGetIt, &QPushButton::clicked, this, [this] {
    if (hooks_.get_it) hooks_.get_it();
  });
  connect(txtCounty, &QLineEdit::returnPressed, btnGetIt, &QPushButton::click);
  connect(txtZip, &QLineEdit::returnPressed, btnGetIt, &QPushButton::click);
  // Rows start hidden; the kinds show what they ask for.
  for (QWidget* w : std::initializer_list<QWidget*>{lblCounty, txtCounty, lblState, cboState, lblZip, txtZip, btnGetIt})
    w->hide();
  const int top = kClientHeight + kFrameHeight - 130;
  for (auto [label, box, width] : {std::tuple<QLabel*, QWidget*, int>{lblCounty, txtCounty, 170},
                                   {lblState, cboState, 200},
                                   {lblZip, txtZip, 70}}) {
    label->setGeometry(kRowLeft, top + 3, kBoxLeft - kRowLeft - 8, kRowHeight - 4);
    box->setGeometry(kBoxLeft, top, width, kRowHeight);
  }
  btnGetIt->setGeometry(kRowLeft, top + 30, 80, 26);
}

void TfrmForecast::build_menus() {
  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  options->addAction(QStringLiteral("&Background Color..."), this, &TfrmForecast::choose_background);
  QMenu* size = options->addMenu(QStringLiteral("&Font Size"));
  auto* sizes = new QActionGroup(this);
  large_ = size->addAction(QStringLiteral("&Large font"), this, [this] { set_large_font(true); });
  small_ = size->addAction(QStringLiteral("&Small font"), this, [this] { set_large_font(false); });
  for (QAction* a : {large_, small_}) {
    a->setCheckable(true);
    sizes->addAction(a);
  }
  small_->setChecked(true);
  QMenu* wrap = options->addMenu(QStringLiteral("&Wordwrap"));
  auto* wraps = new QActionGroup(this);
  wrapOff_ = wrap->addAction(QStringLiteral("Of&f"), this, [this] { set_word_wrap(false); });
  wrapOn_ = wrap->addAction(QStringLiteral("O&n"), this, [this] { set_word_wrap(true); });
  for (QAction* a : {wrapOff_, wrapOn_}) {
    a->setCheckable(true);
    wraps->addAction(a);
  }
  wrapOff_->setChecked(true);
  options->addSeparator();
  options->addAction(QStringLiteral("&Print"), this, &TfrmForecast::print);
  options->addAction(QStringLiteral("&Save As Text File..."), this, &TfrmForecast::save_as);
  options->addSeparator();
  options->addAction(QStringLiteral("&Close Window"), this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(QStringLiteral("&Copy"), Memo1, &QPlainTextEdit::copy);
  edit->addAction(QStringLiteral("&Paste"), Memo1, &QPlainTextEdit::paste);
  edit->addAction(QStringLiteral("Select &All"), Memo1, &QPlainTextEdit::selectAll);

  QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
  search->addAction(QStringLiteral("&Find"), this, &TfrmForecast::find);
  search->addAction(QStringLiteral("Find &Next"), this, &TfrmForecast::find_next_menu);

  menuBar()->addAction(QStringLiteral("&Help"), this, [this] {
    if (hooks_.open_help) hooks_.open_help();
  });
}

// --- ReportWindow ---------------------------------------------------------------

void TfrmForecast::show_status(const std::string& text) {
  statusBar()->showMessage(latin1(text));
  statusBar()->repaint();
}

std::string TfrmForecast::caption() const { return to_latin1(windowTitle()); }

void TfrmForecast::set_caption(const std::string& caption) { setWindowTitle(latin1(caption)); }

void TfrmForecast::set_text(const std::string& text) {
  text_ = text;
  Memo1->setPlainText(shown(text));
}

void TfrmForecast::append_text(const std::string& text) {
  text_ += text;
  QTextCursor end(Memo1->document());
  end.movePosition(QTextCursor::End);
  end.insertText(shown(text));
}

void TfrmForecast::show_and_focus() {
  show();
  raise();
  activateWindow();
  Memo1->setFocus();
  // The activation this brings is the one the logic runs itself.
  armed_ = false;
}

void TfrmForecast::message(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Cirrodex"), latin1(text), QMessageBox::Ok, this);
  box.exec();
}

void TfrmForecast::apply_font() {
  QFont f = fixed_ ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : normal_font_;
  f.setPointSize(points_);
  font_ = f;
  Memo1->setFont(f);
}

void TfrmForecast::set_fixed_pitch(bool on) {
  fixed_ = on;
  apply_font();
}

void TfrmForecast::set_font_size(int points, bool large) {
  points_ = points;
  (large ? large_ : small_)->setChecked(true);
  apply_font();
}

void TfrmForecast::set_background(ColourValue colour) {
  const Rgb rgb = colour_rgb(colour);
  QPalette palette = Memo1->palette();
  palette.setColor(QPalette::Base, QColor(rgb.r, rgb.g, rgb.b));
  Memo1->setPalette(palette);
}

int TfrmForecast::rule_height() const { return height() - menuBar()->height() + kFrameHeight; }
int TfrmForecast::rule_width() const { return width() + kFrameWidth; }

void TfrmForecast::fit_text_height(int below) {
  const QWidget* client = centralWidget();
  Memo1->resize(Memo1->width(), std::clamp(rule_height() - below, 20, std::max(20, client->height())));
}

void TfrmForecast::set_row_visible(ReportRow row, bool visible) {
  switch (row) {
    case ReportRow::County:
      lblCounty->setVisible(visible);
      txtCounty->setVisible(visible);
      break;
    case ReportRow::State:
      lblState->setVisible(visible);
      cboState->setVisible(visible);
      break;
    case ReportRow::Zip:
      lblZip->setVisible(visible);
      txtZip->setVisible(visible);
      break;
    case ReportRow::GetIt:
      btnGetIt->setVisible(visible);
      break;
  }
}

bool TfrmForecast::row_visible(ReportRow row) const {
  switch (row) {
    case ReportRow::County:
      return txtCounty->isVisibleTo(this);
    case ReportRow::State:
      return cboState->isVisibleTo(this);
    case ReportRow::Zip:
      return txtZip->isVisibleTo(this);
    case ReportRow::GetIt:
      return btnGetIt->isVisibleTo(this);
  }
  return false;
}

std::string TfrmForecast::county_box() const { return to_latin1(txtCounty->text()); }
void TfrmForecast::set_county_box(const std::string& text) { txtCounty->setText(latin1(text)); }

void TfrmForecast::fill_state_list(const std::vector<std::string>& entries) {
  cboState->clear();
  for (const std::string& e : entries) cboState->addItem(latin1(e));
  cboState->setCurrentIndex(entries.empty() ? -1 : 0);
}

std::string TfrmForecast::state_list_text() const { return to_latin1(cboState->currentText()); }
void TfrmForecast::set_state_list_text(const std::string& text) { cboState->setEditText(latin1(text)); }
std::string TfrmForecast::zip_box() const { return to_latin1(txtZip->text()); }

// --- Options ------------------------------------------------------------------

void TfrmForecast::choose_background() {
  const QColor now = Memo1->palette().color(QPalette::Base);
  const QColor chosen = QColorDialog::getColor(now, this, QStringLiteral("Color"));
  if (!chosen.isValid()) return;
  const auto value = static_cast<ColourValue>(chosen.red()) | static_cast<ColourValue>(chosen.green()) << 8 |
                     static_cast<ColourValue>(chosen.blue()) << 16;
  set_background(value);
  settings_.set("Fbgcolor", colour_to_text(value));
}

void TfrmForecast::set_large_font(bool large) {
  set_font_size(large ? 12 : 8, large);
  settings_.set("Ffontsiz", large ? "12" : "8");
}

void TfrmForecast::set_word_wrap(bool on) {
  Memo1->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  (on ? wrapOn_ : wrapOff_)->setChecked(true);
}

std::string TfrmForecast::print_to(QPrinter& printer) {
  return print_text_lines(printer, printed_report_lines(to_latin1(Memo1->toPlainText())), font_);
}

void TfrmForecast::print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Print"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (const std::string problem = print_to(printer); !problem.empty()) {
    QApplication::beep();
    show_status(problem);
  }
}

bool TfrmForecast::save_to(const QString& path) {
  const std::string stamp = hooks_.saved_stamp ? hooks_.saved_stamp() : std::string();
  std::string bytes;
  for (const std::string& line : saved_report_lines(stamp, to_latin1(Memo1->toPlainText()), hooks_.home_page))
    bytes += text::latin1_to_utf8(line) + "\n";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.flush()) {
    message("Uh oh, an error occurred creating the text file.");
    return false;
  }
  file.close();
  QApplication::beep();
  show_status("File saved...");
  return true;
}

void TfrmForecast::save_as() {
  QFileDialog dialog(this, QStringLiteral("Save File As"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setNameFilters({QStringLiteral("Text Files (*.txt *.TXT)"), QStringLiteral("All Files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  save_to(dialog.selectedFiles().front());
}

// --- Search -------------------------------------------------------------------

bool TfrmForecast::find_text(const QString& needle) {
  QTextCursor cursor = Memo1->textCursor();
  const auto from = static_cast<std::size_t>(cursor.hasSelection() ? cursor.selectionEnd() : 0);
  const auto hit = find_downwards(to_latin1(Memo1->toPlainText()), to_latin1(needle), from);
  if (!hit) {
    message("Text not found.");
    return false;
  }
  cursor.setPosition(static_cast<int>(*hit));
  cursor.setPosition(static_cast<int>(*hit) + static_cast<int>(needle.size()), QTextCursor::KeepAnchor);
  Memo1->setTextCursor(cursor);
  Memo1->setFocus();
  return true;
}

void TfrmForecast::find() {
  if (!findDialog_) {
    auto* dialog = new QDialog(this);
    dialog->setWindowTitle(QStringLiteral("Find"));
    auto* layout = new QVBoxLayout(dialog);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), dialog));
    findEdit_ = new QLineEdit(dialog);
    line->addWidget(findEdit_);
    auto* next = new QPushButton(QStringLiteral("&Find Next"), dialog);
    next->setDefault(true);
    line->addWidget(next);
    layout->addLayout(line);
    auto* options = new QHBoxLayout;
    // Searches always match case and run downwards; the choices are shown as set.
    auto* match = new QCheckBox(QStringLiteral("Match &case"), dialog);
    match->setChecked(true);
    match->setEnabled(false);
    options->addWidget(match);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), dialog);
    auto* directions = new QHBoxLayout(direction);
    auto* up = new QRadioButton(QStringLiteral("&Up"), direction);
    up->setEnabled(false);
    auto* down = new QRadioButton(QStringLiteral("&Down"), direction);
    down->setChecked(true);
    directions->addWidget(up);
    directions->addWidget(down);
    options->addWidget(direction);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    options->addWidget(cancel);
    layout->addLayout(options);
    connect(next, &QPushButton::clicked, this, [this] {
      if (!findEdit_->text().isEmpty()) find_text(findEdit_->text());
    });
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::hide);
    findDialog_ = dialog;
  }
  // Near the top of the text area.
  findDialog_->move(Memo1->mapToGlobal(QPoint(Memo1->width() / 4, 30)));
  findDialog_->show();
  findDialog_->raise();
  findDialog_->activateWindow();
  findEdit_->setFocus();
}

void TfrmForecast::find_next_menu() { message("not currently available..."); }

// --- Window events --------------------------------------------------------------

void TfrmForecast::closeEvent(QCloseEvent* event) {
  if (findDialog_) findDialog_->hide();
  if (hooks_.closing) hooks_.closing();
  event->accept();
}

void TfrmForecast::place_rows() {
  // The boxes line up after the longest label, measured in the font the
  // labels are shown in.
  int box_left = kBoxLeft;
  for (QLabel* label : {lblCounty, lblState, lblZip}) {
    label->ensurePolished();
    box_left = std::max(box_left, kRowLeft + label->sizeHint().width() + 8);
  }
  for (auto [label, box] :
       {std::pair<QLabel*, QWidget*>{lblCounty, txtCounty}, {lblState, cboState}, {lblZip, txtZip}}) {
    label->resize(box_left - kRowLeft - 8, label->height());
    box->move(box_left, box->y());
  }
  const QWidget* client = centralWidget();
  const ReportLayout l = report_layout(hooks_.kind ? hooks_.kind() : std::string(), rule_width(), rule_height());
  Memo1->setGeometry(0, 0, std::min(l.text_width, client->width()),
                     std::clamp(l.text_height, 20, std::max(20, client->height())));
  const auto move_row = [](QLabel* label, QWidget* box, int top) {
    label->move(label->x(), top + 3);
    box->move(box->x(), top);
  };
  if (l.county_row_top) move_row(lblCounty, txtCounty, *l.county_row_top);
  if (l.state_row_top) move_row(lblState, cboState, *l.state_row_top);
  if (l.get_it_top) btnGetIt->move(btnGetIt->x(), *l.get_it_top);
}

void TfrmForecast::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  place_rows();
}

void TfrmForecast::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // Its own dialogs and message boxes do not count: coming back from
    // them is no new activation.
    const QWidget* now = QApplication::activeWindow();
    armed_ = QApplication::activeModalWidget() == nullptr && qobject_cast<const QDialog*>(now) == nullptr;
    return;
  }
  if (!armed_) return;
  armed_ = false;
  if (hooks_.activated) hooks_.activated();
}

}  // namespace cirrodex
