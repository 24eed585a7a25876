#pragma once
// The window shown while the model editor starts: product, version and the
// maker's notice, without a border, on top of the others, centred.
#include <QWidget>

namespace editor::gui {

class TSplashForm final : public QWidget {
  Q_OBJECT

 public:
  TSplashForm();
  // Shows the window and paints it at once.
  void ShowNow();
};

}  // namespace editor::gui
