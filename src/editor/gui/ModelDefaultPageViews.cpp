/*
 * Creates the views for the model's default pages and ties each one to the main window. Host finds
 * a page by its caption, constructs the view on it and registers two routines, through which the
 * window later calls the view's layout and fill. The labor distribution page also gets a check for
 * when it is left.
 */
#include "editor/gui/ModelDefaultPageViews.h"

#include "editor/LaborDistributionPage.h"
#include "editor/PageTable.h"
#include "editor/gui/ActivitiesPageView.h"
#include "editor/gui/FunctionPointPageView.h"
#include "editor/gui/LaborCostPageView.h"
#include "editor/gui/LaborDistributionPageView.h"
#include "editor/gui/LanguagesPageView.h"
#include "editor/gui/MainForm.h"
#include "editor/gui/SizeClassesPageView.h"

namespace editor::gui {

namespace {

// Makes the view on the page with this caption and gives the window its
// layout routine and its fill routine.
template <class View, class... Args>
View* Host(TMainPelmarForm& form, const char* caption, void (View::*layout)(), void (View::*fill)(), Args&&... args) {
  // The caption has to match an entry of the page table, since the result is unwrapped with no
  // fallback.
  const int page = PageIndexByCaption(caption).value();
  // The cell lookup holds the form by reference and the routines below hold the bare view pointer,
  // so neither may be used once its target is gone.
  auto* view = new View(form.Page(page), [&form](int r, int c) { return form.Cell(r, c); },
                        std::forward<Args>(args)...);
  form.SetPageRoutines(page, [view, layout] { (view->*layout)(); }, [view, fill] { (view->*fill)(); });
  return view;
}

}  // namespace

void BuildModelDefaultPages(TMainPelmarForm& form) {
  Host<ActivitiesPageView>(form, "Activities", &ActivitiesPageView::Layout, &ActivitiesPageView::Show,
                           [&form] { form.PostDistributionMessage(DisplayMessageSoon); });
  Host<SizeClassesPageView>(form, "Sizes", &SizeClassesPageView::Layout, &SizeClassesPageView::Show);
  Host<LaborDistributionPageView>(form, "Labor Distribution", &LaborDistributionPageView::Layout,
                                  &LaborDistributionPageView::Show);
  form.SetLeaveCheck(LeaveCheck::LaborDistribution, [] { CheckLaborDistribution(); });
  Host<LaborNamesPageView>(form, "Labor Names && Costs", &LaborNamesPageView::Layout, &LaborNamesPageView::Show);
  Host<CostPerPMPageView>(form, "Cost per PM", &CostPerPMPageView::Layout, &CostPerPMPageView::Show);
  Host<LanguagesPageView>(form, "LOC per FP", &LanguagesPageView::Layout, &LanguagesPageView::Fill);
  Host<FunctionPointWeightPageView>(form, "Function Point Weight", &FunctionPointWeightPageView::Layout,
                                    &FunctionPointWeightPageView::Fill);
  Host<ComplexityPageView>(form, "Function Point Cmplx", &ComplexityPageView::Layout, &ComplexityPageView::Fill);
}

}  // namespace editor::gui
