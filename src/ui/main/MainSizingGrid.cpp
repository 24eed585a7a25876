// The Sizing page's grid of size-driver counts: its layout for the
// orientation chosen on the Preferences menu, the command word of each cell,
// and the cells filled from the current component's counts and
// distributions. The selector above the grid picks the third dimension.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Hooks.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPages.h"
#include "ui/main/MainSteps.h"
#include "ui/main/SizingGridGeometry.h"

namespace ui {

namespace {

// Null when there is no current estimate or when it has no model, so a caller must test the result
// before reading it.
const models::ModelRecord* Model() { return core::curest != nullptr ? core::curest->model : nullptr; }

bool HasReuseDimension(const models::ModelRecord* m) { return m != nullptr && m->ReuseWeightsEnabled != 0; }

// Worked out afresh on each call from the layout setting and the model. Rows, columns and selector
// each hold a dimension number: 0 for proxies, 1 for complexities, 2 for reuse classes.
SizingDimensions Dimensions() { return SizingDimensionsOf(core::SizingGridLayout, HasReuseDimension(Model())); }

// The model's count of a dimension, bounded by what the grid and the
// component's tables hold.
int CountOf(int dimension) {
  const models::ModelRecord* m = Model();
  if (m == nullptr) return 0;
  static constexpr std::array<int, 3> kMax{models::kProxyMax, models::kComplexityMax, models::kReuseClassMax};
  const int counts[3] = {m->ProxyCount, m->ComplexityCount, m->ReuseClassCount};
  // A negative count becomes 0 and too large a one stops at the smaller of the two limits, so
  // loops over the result stay inside both the model's name tables and the square of edit fields.
  return std::clamp(counts[dimension], 0, std::min(kMax[dimension], kSizingCells));
}

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& text) {
  return core::TrimTrailing(core::FieldText(text));
}

// The name of position 1.. of a dimension.
std::string NameOf(int dimension, int position) {
  // The name tables are indexed from 1, so the position is used as it stands, without subtracting
  // 1.
  const models::ModelRecord* m = Model();
  if (m == nullptr) return {};
  if (dimension == 0) return Trimmed(m->ProxyNames[position]);
  if (dimension == 1) return Trimmed(m->ComplexityNames[position]);
  return Trimmed(m->ReuseClassNames[position]);
}

// The combo box counts from 0 and gives -1 when empty; adding 1 and taking at least 1 turns both 0
// and -1 into position 1. Without a reuse dimension the position is 1, whatever entries the hidden
// selector still holds.
int SelectorPosition(const TMainPelmarForm& form) {
  if (!HasReuseDimension(Model())) return 1;
  return std::max(form.Sizing.selector->currentIndex() + 1, 1);
}

// The 1-based positions of the three dimensions for cell [row][column].
std::array<int, 3> PositionsOf(const TMainPelmarForm& form, int row, int column) {
  // The result is ordered by dimension, not by place on the screen. With proxies in rows, reuse
  // classes in columns and complexities in the selector, row 3, column 1 and the selector's second
  // entry give {3, 2, 1}.
  const SizingDimensions d = Dimensions();
  std::array<int, 3> p{};
  p[static_cast<std::size_t>(d.rows)] = row;
  p[static_cast<std::size_t>(d.columns)] = column;
  p[static_cast<std::size_t>(d.selector)] = SelectorPosition(form);
  return p;
}

// The words include the selector's position, so they must be set again whenever the selection or
// the layout changes; otherwise a cell would carry the word of a different count.
void SetSizingCellCommands(TMainPelmarForm& form) {
  const int rows = CountOf(Dimensions().rows), columns = CountOf(Dimensions().columns);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const auto p = PositionsOf(form, r, c);
      // The edit fields and the command word count from 0, while the positions count from 1.
      form.SizingEdit[r - 1][c - 1]->PelmarCommand = SizingCellWord(p[0] - 1, p[1] - 1, p[2] - 1);
    }
  }
}

void PlaceLines(SizingGridControls& g, const SizingGridGeometry& place) {
  for (QLabel* line : g.sizeLines) line->move(line->x(), place.sizeLineTop);
  // The loop above changes only the height of the lines and keeps their x; the first one is then
  // also set to x 40.
  g.sizeLines[0]->move(40, place.sizeLineTop);
  const QRect f = place.frame;
  g.headerLine->setGeometry(f.left(), place.headerLineTop, f.width(), 2);
  g.sizeLine->setGeometry(f.left(), place.sizeLineRule, f.width(), 2);
  for (int k = 1; k <= 9; ++k) {
    g.separators[k]->setGeometry(place.Separator(k));
    g.separators[k]->setVisible(place.SeparatorShown(k));
  }
}

// Hides the full square rather than the cells in use, so that nothing of a larger former grid
// remains when the new one has fewer rows or columns. Labels, headers and markers are indexed from
// 1, the edit fields from 0.
void HideGrid(TMainPelmarForm& form) {
  SizingGridControls& g = form.Sizing;
  for (int m = 1; m <= kSizingCells; ++m) {
    for (auto& set : g.rowLabels) set[m]->hide();
    g.columnHeaders[m]->hide();
  }
  for (int r = 0; r < kSizingCells; ++r) {
    for (int c = 0; c < kSizingCells; ++c) {
      form.SizingEdit[r][c]->hide();
      g.markers[r + 1][c + 1]->hide();
    }
  }
}

void PlaceHeaders(SizingGridControls& g, const SizingGridGeometry& place, const SizingDimensions& d) {
  for (int l = 1; l <= place.rows; ++l) {
    g.rowLabels[0][l]->setGeometry(place.RowLabel(l));
    g.rowLabels[0][l]->setText(pages::Q(NameOf(d.rows, l)));
    g.rowLabels[0][l]->show();
  }
  for (int l = 1; l <= place.columns; ++l) {
    std::string name = NameOf(d.columns, l);
    // Only a column header is shortened; the same name keeps its full text as a row label or a
    // selector entry.
    if (d.columns == 2 && name == "Designed for Reuse") name = "Designed";
    g.columnHeaders[l]->setGeometry(place.ColumnHeader(l));
    g.columnHeaders[l]->setText(pages::Q(name));
    g.columnHeaders[l]->show();
  }
}

void FillSelector(SizingGridControls& g, const SizingGridGeometry& place, const SizingDimensions& d) {
  const bool reuse = HasReuseDimension(Model());
  g.selector->setVisible(reuse);
  // Old entries may stay in the hidden selector, since SelectorPosition ignores them for such a
  // model.
  if (!reuse) return;
  g.selector->move(g.selector->x(), place.ColumnHeader(1).top() - 4);
  // Clearing and refilling would otherwise send currentIndexChanged, which sets the command words
  // and fills the cells while the list is still incomplete.
  const QSignalBlocker quiet(g.selector);
  g.selector->setUpdatesEnabled(false);
  g.selector->clear();
  for (int p = 1; p <= CountOf(d.selector); ++p) g.selector->addItem(pages::Q(NameOf(d.selector, p)));
  g.selector->setCurrentIndex(g.selector->count() > 0 ? 0 : -1);
  g.selector->setUpdatesEnabled(true);
}

// Places and shows the cells but does not fill in counts; the markers stay hidden until FillCell
// decides on each one.
void LayoutSizingGrid(TMainPelmarForm& form) {
  SizingGridControls& g = form.Sizing;
  g.panel->hide();
  // The destructor shows the panel again on every way out, an exception included, so the moves in
  // between happen out of sight.
  struct ShowAgain {
    QWidget* panel;
    ~ShowAgain() { panel->show(); }
  } showAgain{g.panel};
  const SizingDimensions d = Dimensions();
  const SizingGridGeometry place = PlaceSizingGrid(CountOf(d.rows), CountOf(d.columns), g.frame->geometry());
  PlaceLines(g, place);
  HideGrid(form);
  PlaceHeaders(g, place, d);
  FillSelector(g, place, d);
  // Has to follow FillSelector, which puts the selector back on its first entry, because the words
  // are built from that position.
  SetSizingCellCommands(form);
  for (int r = 1; r <= place.rows; ++r) {
    for (int c = 1; c <= place.columns; ++c) {
      form.SizingEdit[r - 1][c - 1]->setGeometry(place.Cell(r, c));
      form.SizingEdit[r - 1][c - 1]->show();
    }
  }
}

// Without a reuse dimension the hint only names the complexity and the proxy. With one it
// describes the distribution, and adds the expected value unless the distribution is a point.
std::string CellHint(const core::DistributionRecord& dist, const std::string& text, const std::array<int, 3>& p) {
  if (!HasReuseDimension(Model())) return "Enter the number of " + NameOf(1, p[1]) + " " + NameOf(0, p[0]);
  std::string hint = core::DistributionText(dist);
  if (dist.shape != core::kShapePoint) hint += "Expected Value = " + core::TrimLeading(text) + ".  \r";
  return hint + "Right click to select a probability distribution.";
}

void FillCell(TMainPelmarForm& form, core::ComponentRecord* c, int row, int column) {
  const auto p = PositionsOf(form, row, column);
  TMyEdit* field = form.SizingEdit[row - 1][column - 1];
  const double count = core::SumSizeDriverCounts(c, p[0], p[1], p[2]);
  // Only the displayed text is rounded, halves away from zero: a count of 12.5 shows as 13.
  const std::string text = core::FormatInt(std::lround(count), 5);
  pages::ShowFieldText(field, text);
  const core::DistributionRecord& dist = std::as_const(*c).sizedriverdist[p[0]][p[1]][p[2]];
  pages::SetHint(field, CellHint(dist, text, p));
  // Proxy 2 with complexity 3 gives 32623. The reuse class is left out, so cells that differ only
  // in that share one help number.
  field->setProperty("HelpContext", 32600 + 10 * p[0] + p[1]);
  QLabel* marker = form.Sizing.markers[row][column];
  // Measured from the field's present geometry, so the layout must have placed the field first.
  marker->move(field->x() + field->width() + 5, field->y() + 8);
  marker->setVisible(dist.shape != core::kShapePoint);
}

// Sets the fields above and below each cell within its column. The ends link to themselves: with
// three rows, the last has index 2 and min(3, 2) keeps it there.
void LinkRows(TMainPelmarForm& form, int rows, int columns) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      form.SizingEdit[r][c]->PelmarAbove = form.SizingEdit[std::max(r - 1, 0)][c];
      form.SizingEdit[r][c]->PelmarBelow = form.SizingEdit[std::min(r + 1, rows - 1)][c];
    }
  }
}

void FillInSizingGrid(TMainPelmarForm& form) {
  const models::ModelRecord* m = Model();
  // A model that is not null also proves that curest is not null, which makes the curcomponent
  // test valid.
  if (pages::Replaying() || m == nullptr || m->ProxiesEnabled == 0 || core::curest->curcomponent == nullptr) return;
  const int rows = CountOf(Dimensions().rows), columns = CountOf(Dimensions().columns);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) FillCell(form, core::curest->curcomponent, r, c);
  }
  LinkRows(form, rows, columns);
  core::hooks().FillInSizeDistributionForm();
}

}  // namespace

// The stored functions hold the form by reference, so they may be called only while it exists.
void InstallSizingGrid(TMainPelmarForm& form) {
  mainSteps().LayoutSizingGrid = [&form] { LayoutSizingGrid(form); };
  core::hooks().FillInSizingGrid = [&form] { FillInSizingGrid(form); };
  // A new selection changes which counts the cells stand for but not their places, so words and
  // contents are renewed without a new layout.
  QObject::connect(form.Sizing.selector, &QComboBox::currentIndexChanged, &form, [&form] {
    SetSizingCellCommands(form);
    FillInSizingGrid(form);
  });
}

}  // namespace ui
