#include "app/image_select_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <optional>

#include "app/latin1_text.h"

namespace cirrodex {

namespace {

constexpr int kWidth = 573;
constexpr int kHeight = 365;

// The picture behind the buttons: a radar screen's rings on a dark sky.
class RadarBackdrop final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 24, 12));
    const QPoint centre(width() / 4, height() * 5 / 8);
    p.setPen(QPen(QColor(0, 128, 64), 1));
    for (int r = 40; r < height(); r += 40) p.drawEllipse(centre, r, r);
    p.drawLine(centre.x(), 0, centre.x(), height());
    p.drawLine(0, centre.y(), width(), centre.y());
  }
};

}  // namespace

TfrmImageSelect::TfrmImageSelect(ImageSelectorPorts ports, ImageSelectorHooks hooks, std::size_t& last_found,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), logic_(ports, std::move(hooks), last_found) {
  setObjectName(QStringLiteral("frmImageSelect"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Cirrodex - Image Selection"));
  setFont(dialog_font(font()));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);

  Image1 = new RadarBackdrop(this);
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(19);
  TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  {
    // The selection shows also while the search box has the focus.
    QPalette p = TreeView1->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(p);
  }
  lblTotal = new QLabel(this);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  lblTotal->setAutoFillBackground(true);
  {
    QPalette p = lblTotal->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::WindowText, Qt::black);
    lblTotal->setPalette(p);
  }
  lblPlease = new QLabel(QStringLiteral("Please select the image you would like to view."), this);
  lblPlease->setWordWrap(true);
  {
    QPalette p = lblPlease->palette();
    p.setColor(QPalette::WindowText, QColor(0, 255, 0));
    lblPlease->setPalette(p);
    QFont bold = lblPlease->font();
    bold.setBold(true);
    lblPlease->setFont(bold);
  }
  btnOkay = new QPushButton(QStringLiteral("&Okay"), this);
  btnOkay->setObjectName(QStringLiteral("btnOkay"));
  grpSearch = new QGroupBox(QStringLiteral(" Search  "), this);
  grpSearch->setAutoFillBackground(true);
  {
    QPalette p = grpSearch->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::WindowText, Qt::black);
    grpSearch->setPalette(p);
  }
  txtSearch = new QLineEdit(grpSearch);
  txtSearch->setObjectName(QStringLiteral("txtSearch"));
  btnFind = new QPushButton(QStringLiteral("Find"), grpSearch);
  btnNext = new QPushButton(QStringLiteral("Next"), grpSearch);
  lblExact = new QLabel(
      QStringLiteral("This does an EXACT search. Some names may not be spelled the same or may include other names."),
      grpSearch);
  lblExact->setWordWrap(true);
  lblExact->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  txtSearch->setGeometry(10, 22, 198, 22);
  btnFind->setGeometry(10, 52, 94, 25);
  btnNext->setGeometry(114, 52, 94, 25);
  lblExact->setGeometry(10, 86, 198, 56);
  Image1->lower();

  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    logic_.click(static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong()));
  });
  connect(btnOkay, &QPushButton::clicked, this, [this] { btnOkayClick(); });
  connect(btnFind, &QPushButton::clicked, this, [this] { select(logic_.find(search_text())); });
  connect(btnNext, &QPushButton::clicked, this, [this] { select(logic_.next(search_text())); });

  CreateTree();
  resize(kWidth, kHeight);
  place_controls();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());
}

void TfrmImageSelect::open_pick(std::string mode, std::function<void(std::string caption)> chosen) {
  logic_.set_pick_mode(std::move(mode), std::move(chosen));
}

void TfrmImageSelect::CreateTree() {
  TreeView1->setVisible(false);
  TreeView1->clear();
  items_.clear();
  logic_.rebuild();
  // Each node's parent is the last node one level up.
  std::vector<QTreeWidgetItem*> parents;
  const std::vector<SelectorNode>& nodes = logic_.nodes();
  items_.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto depth = static_cast<std::size_t>(nodes[i].depth);
    parents.resize(std::min(parents.size(), depth));
    auto* item = parents.empty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.back());
    item->setText(0, latin1(nodes[i].caption));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(i)));
    items_.push_back(item);
    parents.push_back(item);
  }
  TreeView1->setVisible(true);
  lblTotal->setText(latin1(logic_.total_label()));
}

void TfrmImageSelect::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place_controls();
}

void TfrmImageSelect::place_controls() {
  try {
    const int w = width();
    const int h = height();
    TreeView1->setGeometry(0, 0, std::max(0, w - 244), std::max(0, h - 40));
    lblTotal->setGeometry(0, std::max(0, h - 40) + 4, std::max(0, w - 244), 18);
    Image1->setGeometry(w - 250, 0, std::max(0, w - 200), h);
    lblPlease->setGeometry(w - 187, 16, 170, 40);
    btnOkay->setGeometry(w - 157, 72, 100, 28);
    grpSearch->setGeometry(w - 227, 128, 218, 150);
  } catch (const std::exception&) {
    logic_.host().message_box("Error resizing Treeview...", MessageKind::Plain, MessageButtons::Ok);
  }
}

void TfrmImageSelect::btnOkayClick() {
  std::optional<std::size_t> selected;
  if (const QTreeWidgetItem* item = TreeView1->currentItem(); item != nullptr && item->isSelected())
    selected = static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong());
  hide();
  logic_.okay(selected);
  close();
}

void TfrmImageSelect::select(std::optional<std::size_t> index) {
  lblTotal->setText(latin1(logic_.total_label()));
  if (!index || *index >= items_.size()) return;
  TreeView1->setCurrentItem(items_[*index]);
  TreeView1->scrollToItem(items_[*index]);
}

std::string TfrmImageSelect::search_text() const { return txtSearch->text().toLatin1().toStdString(); }

void TfrmImageSelect::closeEvent(QCloseEvent* event) {
  logic_.closing();
  QWidget::closeEvent(event);
}

}  // namespace cirrodex
