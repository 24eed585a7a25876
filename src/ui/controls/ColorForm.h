#pragma once
// Forms are designed with fixed colours but shown in the user's colour
// scheme: ColorForm gives a form's controls the scheme's window, text and
// button colours, keeping the accent colours of labels (red, blue, navy,
// yellow) and every control tagged kKeepDesignedColours.
class QWidget;

namespace ui {

inline constexpr int kKeepDesignedColours = 666;

void ColorForm(QWidget* form);
// The application's hint colour: the designed one (remembered at the first
// call) under a scheme with black text, else grey.
void SetHintColour();

}  // namespace ui
