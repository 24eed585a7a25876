#pragma once
// What every worksheet dialog shares: its controls made once from its form's
// table, the designed size as the largest it may have (made smaller, it
// scrolls), F1 and the Help button for its help context, Ctrl+P to print it,
// the drop-down protocol of its boxes, and the moment it is first shown, when
// a worksheet takes the setting its Cancel puts back.
#include <QDialog>
#include <QRect>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QScrollArea;

namespace ui {

class TMyComboBox;

enum class ControlKind { Label, Group, Radio, Edit, Combo, Spin, Button, List, Bevel };

// One control of a worksheet's form. parent names a group or panel of the
// same table made before it (empty: the dialog's surface).
struct ControlDesign {
  ControlKind kind;
  std::string name;
  std::string caption;
  QRect place;
  std::string parent{};
  std::string command{};  // fields and boxes: the command word
  std::string picture{};  // fields: the input picture
  int length = 0;       // fields: the most characters
  std::string hint{};
  std::vector<std::string> items{};  // boxes
};
using FormDesign = std::vector<ControlDesign>;

class TWorksheetDialog : public QDialog {
  Q_OBJECT

 public:
  TWorksheetDialog(QWidget* owner, const char* formName, const char* caption, int clientWidth, int helpContext);

  // The control of the form's table of that name (none: nullptr).
  template <class T = QWidget>
  T* Control(const std::string& name) const {
    auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : qobject_cast<T*>(found->second);
  }
  // The help context of the dialog (or of the part that has the focus).
  virtual int HelpContext() const { return helpContext_; }

 protected:
  // Makes the table's controls, then sizes the dialog to end 6 pixels below
  // the closing button.
  void BuildForm(const FormDesign& design, const std::string& closingButton);
  // Runs once, when the dialog is first shown.
  virtual void FirstShown() {}
  // Runs each time the dialog is shown.
  virtual void Shown() {}
  // Commits the field being edited; then no control has the focus.
  void ExitControl();
  // The drop-down protocol of a box: a different item chosen from the open
  // list sends the box's command word followed by suffix(item); a list closed
  // without a choice shows its item again. prefix names the boxes in the
  // debug log.
  void FollowDropDown(TMyComboBox* box, const std::string& prefix, std::function<std::string(int)> suffix);
  void Send(const std::string& line);

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* Make(const ControlDesign& d, QWidget* parent);

  int helpContext_;
  bool shownOnce_ = false;
  QScrollArea* scroll_;
  QWidget* surface_;
  std::map<std::string, QWidget*> controls_;
};

// OK, Cancel (with its hint) and Help along the bottom of a form of that
// width, at that top.
void AddClosingButtons(FormDesign& design, int width, int top, const char* cancelHint);

// Sends a line unless it is empty.
void SendLine(const std::string& line);

}  // namespace ui
