#pragma once
// The model editor's About box: product, version, build and the maker's
// notice. Ctrl+C shows the command window; Ctrl+P prints the box.
#include <QDialog>

namespace editor::gui {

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

}  // namespace editor::gui
