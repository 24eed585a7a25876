#pragma once
// What the two wizards' windows share: every control made once from the
// form's table where the table places it (a page's texts flow down the page,
// each as tall as its wrapped text), the client of fixed size that scrolls
// when the window is made smaller than it, and the progress pictures.
#include <QDialog>
#include <QPixmap>
#include <map>
#include <string>
#include <vector>

namespace ui::wizard {

// The rating buttons from the top: the part of their names, the caption and
// the rating; the scale drivers have all but Extra Low.
struct RatingButton {
  const char* part;
  const char* caption;
  int rating;
};
inline constexpr RatingButton kRatingButtons[7] = {
    {"XH", "Extra High", 6}, {"VH", "Very High", 5}, {"HI", "High", 4},     {"NO", "Nominal", 3},
    {"LO", "Low", 2},        {"VL", "Very Low", 1},  {"XL", "Extra Low", 0}};
inline constexpr int kScaleRatingButtons = 6;

enum class Kind { Tabs, Page, Stack, InnerPage, Panel, Picture, Title, Text, Label, Edit, Radio, Check, Push };

struct ControlSpec {
  std::string name;
  Kind kind;
  std::string parent;              // empty: the client
  std::string caption;             // a page's tab text, a label's or button's caption
  int x = 0, y = 0, w = 0, h = 0;  // a Text at y 0 goes below the texts before it
  std::string hint;
};

class ControlSet {
 public:
  // Makes the table's controls in table order, each on its parent.
  void Build(const std::vector<ControlSpec>& table, QWidget* client);
  template <class T = QWidget>
  T* C(const std::string& name) const {
    return static_cast<T*>(controls_.at(name));
  }

 private:
  QWidget* Make(const ControlSpec& row, QWidget* parent);
  void Place(const ControlSpec& row, QWidget* control, QWidget* parent);
  std::map<std::string, QWidget*> controls_;
  std::map<QWidget*, int> flow_;  // by parent: where its next flowing text goes
};

// What both wizard windows are: a dialog with a title bar and close box, its
// client of the designed size in a scroll area (it opens at that size, may
// not grow beyond it and shows scroll bars while smaller), its controls made
// from one table, an aqua graphics column, activated once when first shown,
// F1 for its help and Ctrl+P to print it.
class WizardDialog : public QDialog {
  Q_OBJECT

 protected:
  WizardDialog(QWidget* owner, const char* name, const char* caption, const char* closeLog);
  void BuildForm(const std::vector<ControlSpec>& table, int width, int height);
  template <class T = QWidget>
  T* C(const std::string& name) const {
    return controls_.C<T>(name);
  }
  virtual void FormActivate() = 0;
  virtual void HelpClick() = 0;

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  ControlSet controls_;
  const char* closeLog_;
  bool activated_ = false;
};
// The wizards' house font and their accent of the graphics column.
QFont WizardFont(int pixelSize, bool bold = false);
QColor Aqua();
// The progress star, filled or blank, and the two pictures of the Create
// Estimate Wizard's graphics column.
QPixmap StarPicture(bool filled, int size);
QPixmap EstimatePicture(int which, int size);

}  // namespace ui::wizard
