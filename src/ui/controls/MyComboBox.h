#pragma once
// A panel holding one drop-down list, so that a form learns when the list
// drops down (the item then shown is kept as CB_OriginalIndex), when a
// choice is confirmed or cancelled and when the list closes up. A value is
// committed at close-up, never by merely scrolling through a closed box.
#include <QComboBox>
#include <QWidget>
#include <string>
#include <vector>

namespace ui {

class TMyComboBox;

// The inner box: reports its drop-down and close-up to the panel.
class TInnerComboBox final : public QComboBox {
  Q_OBJECT

 public:
  explicit TInnerComboBox(TMyComboBox* panel);
  // The panel is going: nothing more is reported to it.
  void DetachPanel() { panel_ = nullptr; }
  void showPopup() override;
  void hidePopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TMyComboBox* panel_;
};

class TMyComboBox : public QWidget {
  Q_OBJECT

 public:
  explicit TMyComboBox(QWidget* parent = nullptr);
  ~TMyComboBox() override;

  std::string PelmarCommand;  // at most 20 characters
  int CB_OriginalIndex = 0;

  QComboBox* Box() const { return box_; }
  int CB_ItemIndex() const { return box_->currentIndex(); }
  void SetCB_ItemIndex(int index) { box_->setCurrentIndex(index); }
  std::string CB_Text() const;
  void SetCB_Items(const std::vector<std::string>& items);
  void SetCB_DropDownCount(int count) { box_->setMaxVisibleItems(count); }
  void SetCB_Enabled(bool enabled) { box_->setEnabled(enabled); }

 signals:
  void CB_OnDropDown(TMyComboBox* sender);
  void CB_OnClick(TMyComboBox* sender);
  void CB_OnSelOK(TMyComboBox* sender);
  void CB_OnSelCancel(TMyComboBox* sender);
  void CB_OnCloseUp(TMyComboBox* sender);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TInnerComboBox;
  void InnerDropDown();
  void InnerChosen();
  void InnerClosed();

  TInnerComboBox* box_;
  bool chosen_ = false;
  bool open_ = false;
};

}  // namespace ui
