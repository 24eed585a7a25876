#pragma once
// The notebook's pages by caption: the captions by model kind, the tab set
// rebuilt from the pages the model offers, and the title line above the
// notebook. A tab is bound to its page by caption alone; captions and titles
// are kept with "&&" standing for one "&".
#include <string>

class QString;

namespace ui {

class TMainPelmarForm;

// Page i's caption under a COCOMO-family model and under COSYSMO (page 5 is
// "Sizing" under both once the window started).
std::string PageCaption(int page, bool cosysmo);
// The page whose caption (either form) is given; -1 when none.
int PageOfCaption(const std::string& caption);

// The title for the active page's caption: the fixed text and the estimate's
// or component's name; empty for an unknown caption or a model kind above 3.
std::string NotebookTitle(const std::string& caption, int modelKind, const std::string& estimateName,
                          const std::string& componentName);

void AdaptPageCaptions();
void AdaptTabSet();
void FillInNotebookTitle();

// The notebook page index whose caption is the tab's; -1 when none.
int NotebookPageOfTab(TMainPelmarForm& form, int tab);

// Names page 5 "Sizing", makes the title label and sets the three steps.
void InstallNotebookTabs(TMainPelmarForm& form);

}  // namespace ui
