#pragma once
// The window shown while the model editor starts: product, version and the
// maker's notice, without a border, on top of the others, centred.
#include <QWidget>

namespace editor::gui {

// The program's name followed by the trademark sign (character 153 of
// Windows-1252), as the splash window and the About box show it.
QString ProgramNameWithMark();

class TSplashForm final : public QWidget {
  Q_OBJECT

 public:
  TSplashForm();
  // Shows the window and paints it at once.
  void ShowNow();
};

}  // namespace editor::gui
