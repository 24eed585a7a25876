/*
 * Keeps each number in the object's dynamic property Tag; a null control reads 0.
 */
#include "ui/controls/Tags.h"

#include <QObject>
#include <QVariant>

namespace ui {

int Tag(const QObject* control) { return control ? control->property("Tag").toInt() : 0; }

void SetTag(QObject* control, int tag) {
  if (control) control->setProperty("Tag", tag);
}

}  // namespace ui
