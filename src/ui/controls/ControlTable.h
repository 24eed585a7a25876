#pragma once
// A form's controls made from its table, in table order: each row makes one
// control on the control its row names as parent (made by an earlier row) or
// on the form's root, names it, places it, gives it its hint and keeps it by
// name. A row has name, parent, x, y, w, h and hint; what a row's kind makes
// is the form's own.
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "ui/main/MainPageControls.h"

namespace ui {

// Places a control where its row says.
struct PlaceAtRow {
  template <class Row>
  void operator()(const Row& row, QWidget* control, QWidget* /*parent*/) const {
    control->setGeometry(row.x, row.y, row.w, row.h);
  }
};

template <class Row, class Make, class Place = PlaceAtRow>
void MakeControlTable(const std::vector<Row>& table, QWidget* root, std::map<std::string, QWidget*>& controls,
                      Make make, Place place = {}) {
  for (const Row& row : table) {
    QWidget* parent = row.parent.empty() ? root : controls.at(row.parent);
    QWidget* control = make(row, parent);
    control->setObjectName(pages::Q(row.name));
    place(row, control, parent);
    if (!row.hint.empty()) pages::SetHint(control, row.hint);
    controls[row.name] = control;
  }
}

}  // namespace ui
