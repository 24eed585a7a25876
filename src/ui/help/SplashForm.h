#pragma once
// The window shown while the estimation program starts (no border: the
// program icon, the product name with its registered sign, the version and
// the notice) and what it shares with the About box.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

namespace ui {

// One label of a product panel: object name, place, text and font.
struct ProductLabel {
  const char* name;
  QRect geometry;
  QString text;
  int pixelSize;
  bool bold;
  bool wrap;
};

// The program's picture; the COSYSMO picture is the one shown.
QPixmap ProgramPicture(bool cosysmo);
QLabel* AddProductLabel(QWidget* parent, const ProductLabel& row);
// Bevel1 at the point with ProgramIcon inside it, the hidden Assertions label
// below it and the two hidden pictures.
void AddProgramIcon(QWidget* panel, QPoint at);
QString ProductNameWithSign();
QString NoticeText();

class TSplashForm final : public QWidget {
  Q_OBJECT

 public:
  TSplashForm();
  // Shows the window and paints it at once.
  void ShowNow();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace ui
