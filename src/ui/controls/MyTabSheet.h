#pragma once
// A wizard page: the pages its Prev and Next buttons go to.
#include <QPointer>
#include <QWidget>

namespace ui {

class TMyTabSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TMyTabSheet(QWidget* parent = nullptr) : QWidget(parent) {}

  QPointer<TMyTabSheet> Z_Prev;
  QPointer<TMyTabSheet> Z_Next;
};

}  // namespace ui
