#pragma once
// Every control carries a number for its form's own use (a slot, a phase, a
// drop-down state, 666 for "keep my designed colours"), 0 unless set.
class QObject;

namespace ui {

int Tag(const QObject* control);
void SetTag(QObject* control, int tag);

}  // namespace ui
