#pragma once
// The About box of both programs: the program icon, product, version, build
// and notice, the maker's contact details and OK. Ctrl+C in it opens the
// command window (and, in the estimation program, closes the box); Ctrl+P
// prints the box.
#include <QDialog>
#include <QString>

namespace ui {

// What the two programs' About boxes say differently.
struct AboutTexts {
  QString caption;
  QString product;  // the product name with its mark
  QString build;
  QString notice;
  bool ctrlCCloses;  // Ctrl+C closes the box once the command window shows
};

// The estimation program's texts; the build line is logged when debugging.
AboutTexts PelmarAboutTexts();

class TAboutBox final : public QDialog {
  Q_OBJECT

 public:
  // commandWindow: the window Ctrl+C shows (may be none).
  TAboutBox(QWidget* owner, QWidget* commandWindow, const AboutTexts& texts = PelmarAboutTexts());

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* commandWindow_;
  bool ctrlCCloses_;
};

}  // namespace ui
