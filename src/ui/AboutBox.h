#pragma once
// The About box: the program icon, product, version, build and notice, the
// maker's contact details and OK. Ctrl+C in it opens the command window and
// closes the box; Ctrl+P prints the box.
#include <QDialog>

namespace ui {

class TAboutBox final : public QDialog {
  Q_OBJECT

 public:
  // commandWindow: the window Ctrl+C shows (may be none).
  TAboutBox(QWidget* owner, QWidget* commandWindow);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* commandWindow_;
};

}  // namespace ui
