/*
 * Puts the notes and labels of two pages in place and fills their cells with text: one column of
 * schedule factors, and a table of maintenance multipliers by rating and size class. Both views
 * work alike: the constructor makes the labels, Layout sets up the cells and then calls Fill, and
 * Fill rewrites the texts. RatingLabels serves both pages.
 */
#include "editor/gui/ScedModpPageView.h"

#include "editor/gui/CustomizePageViews.h"
#include "editor/gui/MainForm.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

// Label k stands beside cell row k + 1, since ratings count from 0 and rows from 1. With firstTop
// 129, label 0 has its top at 129 + 35 + 4 = 168, less kPageTop.
void RatingLabels(QWidget* page, const char* prefix, int left, int firstTop) {
  for (int k = 0; k < kScedRatings; ++k) {
    const std::string name = std::string(prefix) + "Rating_Label" + std::to_string(k);
    PageLabel(page, name.c_str(), QString::fromLatin1(ScedRatingName(k)), left, firstTop + 35 * (k + 1) - kPageTop + 4);
  }
}

}  // namespace

ScedPageView::ScedPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  PageLabel(page, "Sced_Note1",
            QStringLiteral("Schedule Acceleration Factors for SCED.    Note: These are NOT Effort Multipliers."), 8, 8);
  PageLabel(page, "Sced_Note2", QStringLiteral("Degree of Schedule Acceleration (less than 1.0) or Stretchout"), 200,
            129 + 35 - kPageTop - 26);
  RatingLabels(page, "Sced_", 250, 129);
}

void ScedPageView::Layout() {
  ApplyCellSetups(ScedCells(), cell_);
  Fill();
}

void ScedPageView::Fill() {
  for (int row = 1; row <= kScedRatings; ++row) cell_(row, 1)->SetText(ScedCellText(row));
}

ModpPageView::ModpPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  PageLabel(page, "Modp_Note",
            QStringLiteral("Effort Multipliers for Maintenance for the MODP Cost Driver (for COCOMO 81 models)"), 8, 8);
  // Size class s heads cell column s + 1: class 0 starts at 168, class 1 at 263.
  for (int s = 0; s < kModpSizeClasses; ++s) {
    const std::string name = "Modp_Size_Label" + std::to_string(s);
    PageLabel(page, name.c_str(), QString::fromLatin1(ModpSizeClassName(s)), 73 + 95 * (s + 1),
              126 + 35 - kPageTop - 20);
  }
  RatingLabels(page, "Modp_", 8, 126);
}

void ModpPageView::Layout() {
  ApplyCellSetups(ModpCells(), cell_);
  Fill();
}

void ModpPageView::Fill() {
  for (int row = 1; row <= kScedRatings; ++row) {
    for (int column = 1; column <= kModpSizeClasses; ++column) cell_(row, column)->SetText(ModpCellText(row, column));
  }
}

}  // namespace editor::gui
