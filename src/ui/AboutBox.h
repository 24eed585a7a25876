#pragma once
// The About box: product, version and build; Ctrl+C in it opens the command
// window.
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
