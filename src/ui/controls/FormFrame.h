#pragma once
// The buttons a form's frame offers: the title bar with the system menu and
// its close button, and a minimise or a maximise button where the form has
// one. Set exactly, so that no window system adds buttons of its own choice.
class QWidget;

namespace ui {

enum class FrameButtons { SystemMenuOnly, Minimise, Maximise };

// Before the form is first shown; its window type stays.
void SetFrameButtons(QWidget& form, FrameButtons buttons);

}  // namespace ui
