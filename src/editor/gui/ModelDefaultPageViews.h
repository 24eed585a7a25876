#pragma once
// The pages of the model's defaults that the main window hosts: activities,
// sizes, labor distribution and costs, languages and function points. Each
// view is made once, on its own page, and the window gets its layout and
// fill routines (and the labor distribution's leave check).
namespace editor::gui {

class TMainPelmarForm;

void BuildModelDefaultPages(TMainPelmarForm& form);

}  // namespace editor::gui
