/*
 * Puts two pages on the screen: one names cost drivers and places them in a grid, the other picks
 * a driver's default rating or multiplier. List choices and button clicks go to the page
 * functions, and the widgets are then brought in line with the state these report. Layout must run
 * first, because it fills the list and sets up the cells, and it ends in Fill. Fill leaves the
 * list alone, so the user's selection survives an update. Both pages use the same cells of the
 * main form, so each Layout sets them up afresh.
 */
#include "editor/gui/CostDriverPageViews.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/DisplayNames.h"
#include "editor/gui/MainForm.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

struct SettingButton {
  const char* name;
  const char* caption;
  int setting;
};

// The order matters: BuildSettings and Fill use one index for this table and for settings_. The
// ratings run from 1 to 7, one above the indexes that ratingEnabled and checkedRating use.
constexpr std::array<SettingButton, kDefaultRatingButtons + 1> kSettings = {{
    {"CD_Default_XL", "Extra Low", 1},
    {"CD_Default_VL", "Very Low", 2},
    {"CD_Default_LO", "Low", 3},
    {"CD_Default_NO", "Nominal", 4},
    {"CD_Default_HI", "High", 5},
    {"CD_Default_VH", "Very High", 6},
    {"CD_Default_XH", "Extra High", 7},
    {"CD_Default_Multiplier", "Set Multiplier:", kSetMultiplier},
}};

// The location group and the setting group, in page coordinates. The
// location group's frame line, which the style draws under its title, runs
// above the group titles' cells.
constexpr QRect kLocationGroup(110, 59, 372, 291);
constexpr QRect kSettingGroup(240, 60, 260, 200);

// A place without a width sizes the label to its text; a label given a width
// keeps it, for texts that are set later.
QLabel* NewLabel(QWidget* page, const char* name, const QString& text, QRect place, bool wrap = false) {
  auto* label = new QLabel(text, page);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(wrap);
  label->setGeometry(place);
  if (!wrap && place.width() == 0) label->adjustSize();
  return label;
}

QListWidget* NewList(QWidget* page, const char* name, QRect place) {
  auto* list = new QListWidget(page);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(place);
  return list;
}

// Rows 1..5 stand under the first row of group titles, rows 6..10 under the
// second, closer together so that the last row and the group's frame stay on
// the page.
QRect LocationPlace(int row, int column) {
  // In form coordinates row 5 stands at 197 + 23 * 4 = 289, row 6 at 344 and row 10 at 344 + 18 *
  // 4 = 416. The buttons are children of the group, so the page's and the group's offsets are
  // taken off; column 2 starts at 117 + 120 - 110 = 127 within the group.
  const int top = row <= 5 ? 197 + 23 * (row - 1) : 344 + 18 * (row - 6);
  return {117 + 120 * (column - 1) - kLocationGroup.left(), top - kPageTop - kLocationGroup.top(), 112, 18};
}

QString Text(const std::string& text) { return platform::TextToQString(text); }

void FillList(QListWidget* list, const std::vector<std::string>& items) {
  // Without the blocker, clearing and refilling would emit itemSelectionChanged and run ListClick
  // in the middle of the refill.
  const QSignalBlocker quiet(list);
  list->clear();
  for (const std::string& item : items) list->addItem(Text(item));
  // Row 0 becomes current silently, so no Select function hears of it from here; the Layout that
  // called this goes on to Fill. An empty list keeps no current row.
  if (list->count() > 0) list->setCurrentRow(0);
}

std::optional<std::string> SelectedItem(const QListWidget* list) {
  // A QListWidget selects one item at a time by default, so the front item is the whole selection.
  // No selection gives nullopt, which the callers pass on.
  const QList<QListWidgetItem*> items = list->selectedItems();
  if (items.isEmpty()) return std::nullopt;
  return platform::QStringToText(items.front()->text());
}

}  // namespace

CostDriverPageView::CostDriverPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  NewLabel(page, "CD_InternalNameLabel", QStringLiteral("Internal Name"), QRect(8, 4, 0, 0));
  NewLabel(page, "CD_ScreenNameLabel", QStringLiteral("Cost Driver Screen Name:"), QRect(105, 3, 0, 0));
  NewLabel(page, "CD_DescriptionLabel", QStringLiteral("Cost Driver Description:"), QRect(105, 32, 0, 0));
  NewLabel(page, "CD_Step1", QStringLiteral("1)  Select CD from list at left."), QRect(490, 60, 190, 36), true);
  NewLabel(page, "CD_Step2", QStringLiteral("2)  Edit Screen Name & Description."), QRect(490, 100, 190, 36), true);
  NewLabel(page, "CD_Step3",
           QStringLiteral("3)  Select Screen Location.  Click any open location to move a Cost Driver."),
           QRect(490, 140, 190, 54), true);
  list_ = NewList(page, "CD_ListBox", QRect(8, 24, 92, 326));
  // The signal comes for keyboard moves as well as for clicks, so the arrow keys choose a driver
  // too.
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { ListClick(); });
  remove_ = new QToolButton(page);
  remove_->setObjectName(QStringLiteral("CD_Remove"));
  remove_->setGeometry(520, 240, 140, 64);
  remove_->setText(Text("Remove CD\nfrom\n" + core::ProductName() + " Screen"));
  remove_->setToolTip(Text("Click here to delete the Cost Driver from the " + core::ProductName() + " Screen"));
  // Fill is enough after the removal: the list is not rebuilt and the same driver stays selected.
  connect(remove_, &QToolButton::clicked, this, [this] {
    RemoveCostDriver();
    Fill();
  });
  BuildLocations(page);
}

// CD_RB_Click: each location button knows its row and column.
void CostDriverPageView::BuildLocations(QWidget* page) {
  locationGroup_ = new QGroupBox(page);
  locationGroup_->setObjectName(QStringLiteral("CD_Select_GroupBox"));
  locationGroup_->setGeometry(kLocationGroup);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      auto* b = new QRadioButton(locationGroup_);
      b->setObjectName(QStringLiteral("CD_RB_%1_%2").arg(r).arg(c));
      b->setGeometry(LocationPlace(r, c));
      b->setToolTip(QStringLiteral("Click here to place the Cost Driver on the screen"));
      // Row and column are captured by value and count from 1, as PlaceCostDriver gets them, while
      // locations_ counts from 0.
      connect(b, &QRadioButton::clicked, this, [this, r, c] { LocationClick(r, c); });
      locations_[r - 1][c - 1] = b;
    }
  }
}

void CostDriverPageView::ListClick() {
  SelectCostDriver(SelectedItem(list_));
  Fill();
}

// Fill comes before the focus test because it sets the enabled state of the name cell, which the
// test reads. A hidden or disabled cell leaves the focus where it is.
void CostDriverPageView::LocationClick(int row, int column) {
  PlaceCostDriver(row, column);
  Fill();
  ui::TMyEdit* name = cell_(1, 1);
  if (name->isVisible() && name->isEnabled()) name->setFocus(Qt::OtherFocusReason);
}

void CostDriverPageView::Layout() {
  const CostDriverPage page = LayoutCostDriverPage();
  // The list is filled before the page state is read back in Fill, and the cells are set up before
  // they receive their texts.
  FillList(list_, page.listItems);
  list_->setToolTip(Text(page.listHint));
  ApplyCellSetups(page.cells, cell_);
  Fill();
}

void CostDriverPageView::Fill() {
  const CostDriverPage page = FillCostDriverPage();
  // Commands and enabled states can change with the selected driver, so they are renewed on every
  // fill; the places of the cells come from Layout.
  for (const CellSetup& s : page.cells) {
    cell_(s.row, s.column)->PelmarCommand = s.command;
    cell_(s.row, s.column)->setEnabled(s.enabled);
  }
  cell_(1, 1)->SetText(page.screenName);
  cell_(2, 1)->SetText(page.description);
  // The six titles go into rows 3 and 4, three to a row: k = 4 lands in row 4, column 2.
  for (int k = 0; k < 6; ++k) cell_(3 + k / 3, 1 + k % 3)->SetText(page.titles[k]);
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const LocationButton& shown = page.locations[r][c];
      QRadioButton* b = locations_[r][c];
      // With exclusivity on, Qt would keep the old location checked when the new state has none.
      // setChecked does not emit clicked, so LocationClick is not run from here.
      b->setAutoExclusive(false);
      b->setChecked(shown.checked);
      b->setAutoExclusive(true);
      b->setText(Text(shown.caption));
      b->setEnabled(shown.enabled);
      b->setVisible(shown.visible);
    }
  }
  remove_->setEnabled(page.removeEnabled);
  locationGroup_->setTitle(Text(page.groupCaption));
}

DefaultCostDriverPageView::DefaultCostDriverPageView(QWidget* page, CellAt cell)
    : QObject(page), cell_(std::move(cell)) {
  NewLabel(page, "CD_Default_PickLabel", QStringLiteral("Pick the default setting for:"), QRect(120, 8, 0, 0));
  name_ = NewLabel(page, "CD_Default_Name", QString(), QRect(120, 30, 560, 20));
  list_ = NewList(page, "CD_Default_Listbox", QRect(8, 24, 100, 326));
  list_->setToolTip(QStringLiteral("Select a Cost Driver to modify.  Please use USR1 through USR8 for new CDs."));
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { ListClick(); });
  BuildSettings(page);
}

// CD_Default_RB_Click: each button sends its setting.
void DefaultCostDriverPageView::BuildSettings(QWidget* page) {
  auto* group = new QGroupBox(QStringLiteral("Default Cost Driver Setting"), page);
  group->setObjectName(QStringLiteral("CD_Default_GroupBox"));
  group->setGeometry(kSettingGroup);
  for (std::size_t k = 0; k < kSettings.size(); ++k) {
    const SettingButton& s = kSettings[k];
    auto* b = new QRadioButton(QString::fromLatin1(s.caption), group);
    b->setObjectName(QString::fromLatin1(s.name));
    // "Set Multiplier:" stands level with its cell.
    const int top = s.setting == kSetMultiplier ? 316 - kPageTop - kSettingGroup.top() : 20 + 20 * static_cast<int>(k);
    // The ratings stand 20 pixels apart, from Extra Low at 20 to Extra High at 20 + 20 * 6 = 140.
    b->setGeometry(10, top, 112, 20);
    b->setToolTip(s.setting == kSetMultiplier
                      ? QStringLiteral("Click here to enter an Effort Multiplier for the Cost Driver")
                      : QStringLiteral("Click here to select a default rating for the Cost Driver"));
    // The click has already checked the button, so no Fill is needed for that; the cell's enabled
    // state is what has to follow the new setting.
    connect(b, &QRadioButton::clicked, this, [this, setting = s.setting] {
      SetDefaultDriverSetting(setting);
      cell_(1, 1)->setEnabled(DefaultCellEnabled());
    });
    settings_[k] = b;
  }
}

void DefaultCostDriverPageView::ListClick() {
  SelectDefaultDriver(SelectedItem(list_));
  Fill();
}

void DefaultCostDriverPageView::Layout() {
  const DefaultDriverPage page = LayoutDefaultCostDriverPage();
  FillList(list_, page.listItems);
  ApplyCellSetups({page.cell}, cell_);
  Fill();
}

void DefaultCostDriverPageView::Fill() {
  const DefaultDriverPage page = FillDefaultCostDriverPage();
  name_->setText(Text(page.nameLabel));
  for (std::size_t k = 0; k < settings_.size(); ++k) {
    const int setting = kSettings[k].setting;
    // The multiplier is tested first because its setting is no index into ratingEnabled. For a
    // rating the index is one less: Nominal, setting 4, reads ratingEnabled[3] and is checked when
    // checkedRating is 3.
    settings_[k]->setEnabled(setting == kSetMultiplier ? page.multiplierEnabled : page.ratingEnabled[setting - 1]);
    settings_[k]->setAutoExclusive(false);
    settings_[k]->setChecked(setting == kSetMultiplier ? page.checkedRating == kSetMultiplier
                                                       : page.checkedRating == setting - 1);
    settings_[k]->setAutoExclusive(true);
  }
  // The one cell of this page takes its command, enabled state and text together, so that all
  // three belong to the same driver.
  ui::TMyEdit* cell = cell_(1, 1);
  cell->PelmarCommand = page.cell.command;
  cell->setEnabled(page.cell.enabled);
  cell->SetText(page.cellText);
}

// Each view is a Qt child of its page and is deleted with it, while the routines keep bare
// pointers to the views. The cell function holds a reference to the form, which therefore has to
// outlive both views.
void InstallCostDriverPages(TMainPelmarForm& form) {
  CellAt cell = [&form](int r, int c) { return form.Cell(r, c); };
  auto* drivers = new CostDriverPageView(form.Page(kCostDriversPage), cell);
  form.SetPageRoutines(kCostDriversPage, [drivers] { drivers->Layout(); }, [drivers] { drivers->Fill(); });
  auto* defaults = new DefaultCostDriverPageView(form.Page(kDefaultCostDriversPage), cell);
  form.SetPageRoutines(kDefaultCostDriversPage, [defaults] { defaults->Layout(); }, [defaults] { defaults->Fill(); });
}

}  // namespace editor::gui
