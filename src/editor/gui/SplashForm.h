#pragma once
// The window shown while the model editor starts: product, version and the
// maker's notice, without a border, on top of the others, centred.
#include <QWidget>

#include "ui/help/AboutBox.h"

namespace editor::gui {

// The program's name followed by the trademark sign (character 153 of
// Windows-1252), as the splash window and the About box show it.
QString ProgramNameWithMark();

// The model editor's About box texts: its own name and "Build: "; Ctrl+C
// leaves the box open.
ui::AboutTexts AboutTexts();

class TSplashForm final : public QWidget {
  Q_OBJECT

 public:
  TSplashForm();
  // Shows the window and paints it at once.
  void ShowNow();
};

}  // namespace editor::gui
