#pragma once
// The increment phasing picture of the Increments page: a painted box inside
// a scroll box, one bar of phase cells per increment, with the delay field
// floating over the selected cell.
#include <QWidget>

#include "ui/main/PhasingGeometry.h"

namespace ui {

class TPhasingPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPhasingPaintBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint pressed_;
};

// The picture's view of the current estimate and its model.
PhasingLayout CurrentPhasingLayout();
// The selected increment (1..20) and phase slot (0..6).
int PhasingIncrement();
int PhasingPhase();

}  // namespace ui
