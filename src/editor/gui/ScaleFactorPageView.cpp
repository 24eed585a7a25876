/*
 * Shows the scale factors as rows and their ratings as columns, with a radio button beside each
 * cell that picks the row's default rating. The constructor builds the headings, groups and
 * buttons; Layout checks the buttons from the data, sets up the cells and calls Fill. Fill writes
 * texts and enabled states and leaves the checked buttons as they are.
 */
#include "editor/gui/ScaleFactorPageView.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "editor/gui/MainForm.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, kScaleFactorRatings> kRatings = {"Very Low", "Low",       "Nominal",
                                                                   "High",     "Very High", "Extra High"};
constexpr std::array<const char*, kScaleFactorRows> kFactors = {
    "Precedentedness", "Development Flexibility", "Architecture / Risk Resolution", "Team Cohesion",
    "Process Maturity"};

int CellLeft(int rating) { return 80 * rating + 145; }
int CellTop(int factor) { return 60 * factor + 67 - kPageTop; }

}  // namespace

ScaleFactorPageView::ScaleFactorPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  for (int r = 1; r <= kScaleFactorRatings; ++r) {
    auto* heading = new QLabel(QString::fromLatin1(kRatings[r - 1]), page);
    heading->move(CellLeft(r), 2);
  }
  auto* note = new QLabel(QStringLiteral("Edit the COCOMO II Scale Factors & select the default setting for each one."), page);
  note->move(8, CellTop(kScaleFactorRows) + 56);
  for (int f = 1; f <= kScaleFactorRows; ++f) {
    // Radio buttons exclude each other within one parent, so a group for each factor keeps the
    // rows' choices independent.
    auto* group = new QGroupBox(QString::fromLatin1(kFactors[f - 1]), page);
    // Its frame lines (the top one under the title) clear of the row's cells.
    group->setGeometry(8, CellTop(f) - 22, kClientWidth - 12, 60);
    for (int r = 1; r <= kScaleFactorRatings; ++r) {
      auto* button = new QRadioButton(group);
      button->setObjectName(QStringLiteral("Scale_RB_%1_%2").arg(f).arg(r));
      // Factor and rating share one number: factor 3, rating 4 gives 34, which the click handler
      // splits with / 10 and % 10. This holds while ratings stay below 10.
      button->setProperty("Tag", 10 * f + r);
      button->setProperty("HelpContext", kScaleFactorHelpContext);
      button->setToolTip(QStringLiteral("Click here to set the default Scale Factor"));
      // Measured from the group's left edge at 8: for rating 1 the button spans 203 to 223 on the
      // page, two pixels short of CellLeft(1) = 225.
      button->setGeometry(CellLeft(r) - 8 - 22, 22, 20, 20);  // left of its cell
      connect(button, &QRadioButton::clicked, this, [this, button] {
        const int tag = button->property("Tag").toInt();
        SetDefaultScaleFactorRating(tag / 10, tag % 10);
        Fill();
      });
      buttons_[f - 1][r - 1] = button;
    }
  }
}

void ScaleFactorPageView::Layout() {
  for (int f = 1; f <= kScaleFactorRows; ++f) {
    const int rating = DefaultScaleFactorRating(f);
    // The rating is used as an index below, so one out of range is skipped and the row's buttons
    // keep their state.
    if (rating < 1 || rating > kScaleFactorRatings) continue;
    const QSignalBlocker quiet(buttons_[f - 1][rating - 1]);
    buttons_[f - 1][rating - 1]->setChecked(true);
  }
  ApplyCellSetups(ScaleFactorCells(), cell_);
  Fill();
}

void ScaleFactorPageView::Fill() {
  const bool editable = ScaleFactorsEditable();
  for (int f = 1; f <= kScaleFactorRows; ++f) {
    for (int r = 1; r <= kScaleFactorRatings; ++r) {
      cell_(f, r)->setEnabled(editable);
      cell_(f, r)->SetText(ScaleFactorCellText(f, r));
      buttons_[f - 1][r - 1]->setEnabled(editable);
    }
  }
}

}  // namespace editor::gui
