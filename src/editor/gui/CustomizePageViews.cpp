/*
 * Puts the customize views on their notebook pages and holds small helpers for building and
 * filling such pages. BuildCustomizePages passes a view type, a caption and the constructor's
 * arguments to Install, which creates the view and registers its Layout and Fill with the frame.
 * From then on the frame reaches the view through those two closures.
 */
#include "editor/gui/CustomizePageViews.h"

#include <QLabel>

#include "editor/PageTable.h"
#include "editor/gui/AdaptationDefaultsPageView.h"
#include "editor/gui/FilterPageView.h"
#include "editor/gui/MainForm.h"
#include "editor/gui/MilestoneTabsPageView.h"
#include "editor/gui/ReusePageView.h"
#include "editor/gui/ScedModpPageView.h"
#include "editor/gui/SizingWorksheetPageView.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyUpDown.h"

namespace editor::gui {

namespace {

// Makes the page's view on the page with this caption and gives the frame
// its routines.
template <class View, class... Args>
void Install(TMainPelmarForm& form, const char* caption, Args... args) {
  const int index = PageIndexByCaption(caption).value();
  // No pointer to the view is kept here beyond the two closures, so the page passed in must own
  // it, as FilterPageView arranges by giving the page to QObject.
  auto* view = new View(form.Page(index), args...);
  form.SetPageRoutines(index, [view] { view->Layout(); }, [view] { view->Fill(); });
}

}  // namespace

void BuildCustomizePages(TMainPelmarForm& form) {
  // Holds the form by reference, and views such as FilterPageView store a copy, so the form must
  // outlive them.
  const CellAt cell = [&form](int r, int c) { return form.Cell(r, c); };
  Install<FilterPageView>(form, "Effort Filter", FilterKind::Effort, cell);
  Install<FilterPageView>(form, "Schedule Filter", FilterKind::Schedule, cell);
  Install<SizingWorksheetPageView>(form, "Sizing", cell);
  Install<ReusePageView>(form, "Reuse", cell);
  Install<ReuseWeightsPageView>(form, "Reuse Weights", cell);
  Install<AdaptationDefaultsPageView>(form, "Adaptation", DefaultsPage::Adaptation, cell);
  Install<AdaptationDefaultsPageView>(form, "Maintenance", DefaultsPage::Maintenance, cell);
  Install<ScedPageView>(form, "SCED Acceleration", cell);
  Install<ModpPageView>(form, "MODP Maintenance", cell);
  Install<MilestoneHintsPageView>(form, "Milestone Hints", cell);
  Install<TabsPageView>(form, "Tabs");
}

QLabel* PageLabel(QWidget* page, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, page);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  // The size is taken from the text once; code that changes the text later has to call adjustSize
  // again, as FilterPageView::Fill does.
  label->adjustSize();
  return label;
}

ui::TMyUpDown* PageUpDown(QWidget* page, const char* name, int minimum, int maximum, int left, int top) {
  auto* upDown = new ui::TMyUpDown(minimum, maximum, page);
  upDown->setObjectName(QString::fromLatin1(name));
  upDown->setGeometry(left, top, 18, 26);
  return upDown;
}

void FillPageCells(const std::vector<CellSetup>& cells, const CellAt& cell,
                   const std::function<std::string(int row, int column)>& text) {
  for (const CellSetup& s : cells) {
    cell(s.row, s.column)->setEnabled(s.enabled);
    cell(s.row, s.column)->SetText(text(s.row, s.column));
  }
}

}  // namespace editor::gui
