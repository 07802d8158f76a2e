#pragma once
// TfrmImageSelect, the image selector: the whole catalogue as a tree with
// a search for exact captions, made when opened and destroyed on closing.
// The same window picks the automatic wallpaper's images for the
// Preferences dialog (pick modes "w" and "w2").

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "images/image_selector.h"

namespace cirrodex {

class TfrmImageSelect final : public QWidget {
 public:
  // last_found: the search's position, kept by the owner for the run.
  TfrmImageSelect(ImageSelectorPorts ports, ImageSelectorHooks hooks, std::size_t& last_found,
                  QWidget* parent = nullptr);

  // Shown for a wallpaper pick; chosen gets the caption of the choice.
  void open_pick(std::string mode, std::function<void(std::string caption)> chosen);
  // The tree built again from the settings (the user's images changed).
  void CreateTree();

  ImageSelector& logic() { return logic_; }
  QTreeWidget* tree() const { return TreeView1; }
  QLabel* total_label() const { return lblTotal; }
  QLineEdit* search_box() const { return txtSearch; }
  QPushButton* okay_button() const { return btnOkay; }
  QPushButton* find_button() const { return btnFind; }
  QPushButton* next_button() const { return btnNext; }
  // The tree's item of a node position.
  QTreeWidgetItem* item_at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void place_controls();
  void btnOkayClick();
  void select(std::optional<std::size_t> index);
  std::string search_text() const;

  ImageSelector logic_;
  std::vector<QTreeWidgetItem*> items_;
  QTreeWidget* TreeView1;
  QLabel* lblTotal;
  QWidget* Image1;
  QLabel* lblPlease;
  QPushButton* btnOkay;
  QGroupBox* grpSearch;
  QLineEdit* txtSearch;
  QPushButton* btnFind;
  QPushButton* btnNext;
  QLabel* lblExact;
};

}  // namespace cirrodex
