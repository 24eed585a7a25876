/*
 * Shows how the work of each phase is shared among the labor classes, as a grid with a row per
 * phase, a column per class and a total at the end of each row. The constructor fixes the places
 * of headings, captions, totals and arrows. Layout needs a current model; it paints the arrows,
 * sets up the cells, hides the rows COSYSMO lacks and ends in Show, which refreshes the texts and
 * shares. Class and row numbers count from 1, while the label arrays count from 0.
 */
#include "editor/gui/LaborDistributionPageView.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "editor/gui/MainForm.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "platform/qt/Cp1252.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, kPhaseRows> kCaptionNames = {"RQ_Labor_Label", "PD_Labor_Label", "DD_Labor_Label",
                                                               "CT_Labor_Label", "IT_Labor_Label", "P5_Labor_Label",
                                                               "TX_Labor_Label", "MN_Labor_Label"};
constexpr int kTierHeight = 20;
constexpr int kArrowWidth = 15;

// Class 1 starts at 42 and class 12 at 614.
int ColumnLeft(int labor) { return 52 * labor - 10; }
int RowTop(int row) { return 163 + 33 * (row - 1) - kPageTop; }

// The rows COSYSMO leaves out: RQ, TX and MN.
bool CosysmoHides(int row) { return row == 1 || row == 7 || row == 8; }

}  // namespace

QImage DrawDownArrow(int w, int h, QColor face, QColor text) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(face);
  for (int y = 0; y < h - 7; ++y)
    for (int x : {w / 2 - 1, w / 2})
      if (x >= 0 && x < w) image.setPixelColor(x, y, text);
  // Each row of the head loses a pixel on both sides. At a width of 15 it runs from x 0 to 13 in
  // its top row and narrows to 6 and 7 in the last, the same two columns as the stem.
  for (int k = 1; k <= 7; ++k) {
    const int y = h - 8 + k;
    // A picture lower than seven rows loses the top of the head instead of being written outside
    // the image.
    if (y < 0) continue;
    for (int x = k - 1; x <= w - k - 1; ++x) image.setPixelColor(x, y, text);
  }
  return image;
}

LaborDistributionPageView::LaborDistributionPageView(QWidget* page, CellAt cell)
    : QObject(page), cell_(std::move(cell)) {
  for (int k = 1; k <= kLaborClasses; ++k) {
    const std::string name = "Labor_" + std::to_string(k) + "_Label";
    // Classes 1, 4, 7 and 10 share the top tier, 2, 5, 8 and 11 the next, and the rest the lowest.
    // A heading thus has three columns, 156 pixels, before the next one in its tier.
    headings_[k - 1] = NewPageLabel(page, name.c_str(), QString(), ColumnLeft(k), 2 + kTierHeight * ((k - 1) % 3));
  }
  for (int row = 1; row <= kPhaseRows; ++row) {
    captions_[row - 1] = NewPageLabel(page, kCaptionNames[row - 1], QString(), 10, RowTop(row) + 3);
    const std::string total = "Labor_Total_" + std::to_string(row) + "_Label";
    // Right-aligned under "Total %", between the last cell and the edge.
    totals_[row - 1] = NewPageLabel(page, total.c_str(), QString(), 0, RowTop(row) + 3);
    totals_[row - 1]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // With twelve classes this is 614 + 24 + 8 + 4 = 650.
    const int left = ColumnLeft(kLaborClasses) + 8 * 3 + 8 + 4;
    totals_[row - 1]->setGeometry(left, RowTop(row) + 3, kClientWidth - 4 - left,
                                  totals_[row - 1]->fontMetrics().height() + 2);
  }
  QLabel* total = NewPageLabel(page, "LaborTotalHeading", QStringLiteral("Total %"), 0, RowTop(1) - 17);
  total->move(kClientWidth - total->width() - 4, total->y());
  // Only the first column of each tier gets an arrow. It starts below its own tier and stops just
  // above the first row, so the arrow of the top tier is the longest.
  for (int t = 0; t < 3; ++t) {
    arrows_[t] = new QLabel(page);
    arrows_[t]->setObjectName(QStringLiteral("Image%1").arg(t + 1));
    const int top = 2 + kTierHeight * (t + 1);
    arrows_[t]->setGeometry(ColumnLeft(t + 1) + 16 - kArrowWidth / 2, top, kArrowWidth, RowTop(1) - top - 1);
  }
}

void LaborDistributionPageView::PaintArrows() {
  for (QLabel* arrow : arrows_) {
    // The colours are read at each layout, so a changed palette shows the next time the page is
    // laid out.
    const QPalette& p = arrow->palette();
    arrow->setPixmap(QPixmap::fromImage(
        DrawDownArrow(arrow->width(), arrow->height(), p.color(QPalette::Button), p.color(QPalette::ButtonText))));
  }
}

void LaborDistributionPageView::Layout() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  PaintArrows();
  ApplyCellSetups(LaborDistributionCells(), cell_);
  const bool cosysmo = m->ModelKind == models::kModelKindCOSYSMO;
  for (int row = 1; row <= kPhaseRows; ++row) {
    captions_[row - 1]->setVisible(!cosysmo || !CosysmoHides(row));
    totals_[row - 1]->setVisible(!cosysmo || !CosysmoHides(row));
  }
  Show();
}

void LaborDistributionPageView::Show() {
  for (int k = 1; k <= kLaborClasses; ++k) {
    QLabel* heading = headings_[k - 1];
    heading->setText(platform::TextToQString(LaborClassName(k)));
    // The move below needs the width of the new text, so the label is sized first.
    heading->adjustSize();
    // A name that would run past the edge ends at it instead.
    heading->move(std::min(ColumnLeft(k), kClientWidth - 4 - heading->width()), heading->y());
  }
  for (int row = 1; row <= kPhaseRows; ++row) {
    captions_[row - 1]->setText(platform::TextToQString(PhaseCodeText(row)));
    captions_[row - 1]->adjustSize();
    // No adjustSize here: the totals keep the fixed box from the constructor, which their right
    // alignment relies on.
    totals_[row - 1]->setText(QString::fromStdString(LaborTotalText(row)));
  }
  FillCells(LaborDistributionCells(), cell_, LaborShareText);
}

}  // namespace editor::gui
