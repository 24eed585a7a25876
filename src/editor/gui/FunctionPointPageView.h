#pragma once
// The two function-point pages on the screen. "Function Point Weight": the
// labels of the five function types and three complexities around the
// frame's 15 cells. "Function Point Cmplx": the two radio buttons that
// choose an entered or a derived adjustment factor, the labels of the 14
// factors, the legend of the degrees of influence and the frame's 15 cells.
#include <QObject>

#include "editor/gui/PageCells.h"

class QRadioButton;
class QWidget;

namespace editor::gui {

class FunctionPointWeightPageView final : public QObject {
  Q_OBJECT

 public:
  FunctionPointWeightPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
};

class ComplexityPageView final : public QObject {
  Q_OBJECT

 public:
  ComplexityPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  void BuildFactorLabels(QWidget* page);
  CellAt cell_;
  QRadioButton* entered_ = nullptr;  // FP_Complexity
  QRadioButton* derived_ = nullptr;  // FP_Factors
};

}  // namespace editor::gui
