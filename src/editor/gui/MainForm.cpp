/*
 * Builds the main window's widgets and keeps, for the notebook's pages, the routines that lay out,
 * fill and check them. The constructor makes the client area first and the menus after it; the
 * rest of the start-up waits for startUp(), which installs the hooks through which the page frame
 * calls the stored routines. The pages hold notes and controls of their own, while one grid of
 * input cells lies over them in the client area and is lent to the page in front. Page views get
 * at that grid through a callback to Cell, because they are made before the cells are.
 * ShowModelIdentity copies the current model's texts into the fields built here and then adapts
 * the menus.
 */
#include "editor/gui/MainForm.h"

#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <stdexcept>
#include <utility>

#include "core/DisplayNames.h"
#include "editor/DistributionPages.h"
#include "editor/HoursPerMonthPage.h"
#include "editor/gui/ActivityDistributionPageView.h"
#include "editor/gui/CostDriverPageViews.h"
#include "editor/gui/CustomizePageViews.h"
#include "editor/gui/DistributionPageView.h"
#include "editor/gui/EffortMultiplierPageView.h"
#include "editor/gui/PhasesPageView.h"
#include "editor/gui/ScaleFactorPageView.h"
#include "editor/gui/MiscellaneousPageView.h"
#include "editor/gui/ModelDefaultPageViews.h"
#include "core/TextHelpers.h"
#include "editor/EquationsPage.h"
#include "editor/PageFrame.h"
#include "modelfiles/EditorServices.h"
#include "editor/gui/EquationsPageView.h"
#include "platform/qt/Cp1252.h"
#include "platform/HelpRequests.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/NotebookKeys.h"
#include "ui/help/HelpWindow.h"

namespace editor::gui {

// Set by startUp(), not by the constructor, so a window that is built but not started is not found
// here; the destructor clears it again.
TMainPelmarForm* MainForm = nullptr;

namespace {

// The bands stack from the top: identity 0 to 32, heading 32 to 62, tabs from 62 to kPageTop at
// 88, which leaves the tab bar 26 pixels.
constexpr int kIdentityHeight = 32;
constexpr int kHeadingTop = kIdentityHeight;
constexpr int kHeadingHeight = 30;
constexpr int kTabTop = kHeadingTop + kHeadingHeight;

// No layout manages these labels, so each is sized to its text here and stays at its place.
// Whoever changes the text later must call adjustSize again, as ShowModelIdentity does for the
// model's type.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->adjustSize();
  label->move(left, top);
  return label;
}

// Rows, columns and labels count from 1, so this must run before the caller subtracts 1: with last
// = 12, both 0 and 13 throw.
void CheckIndex(int value, int last) {
  if (value < 1 || value > last) throw std::out_of_range("cell index out of range");
}

}  // namespace

TMainPelmarForm::TMainPelmarForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainPelmarForm"));
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  setFont(font);
  BuildClientArea();
  // Must come before the resize below, which adds the menu bar's height to the client height; a
  // bar still without menus would give the wrong height.
  BuildMenus();
  // The design size; from here on the window can shrink but never grow.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  // Taken from the size just set, so this has to follow the resize.
  setMaximumSize(size());
  ui::CentreOnScreen(*this);
  platform::InstallPrintShortcut(*this);
}

// The body runs before the members are destroyed, so the help viewer is withdrawn while help_
// still exists. A window that was never started has no help_ and leaves the viewer alone.
TMainPelmarForm::~TMainPelmarForm() {
  if (help_) platform::InstallHelpViewer(nullptr);
  // Compared first, so that destroying one window does not clear the pointer to another.
  if (MainForm == this) MainForm = nullptr;
}

// The order matters. BuildCells copies the font of the name field made by BuildIdentityPanel, and
// the cells, made after the page stack under the same parent, lie above it; made earlier they
// would be covered by the pages.
void TMainPelmarForm::BuildClientArea() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("ClientArea"));
  client_->setMinimumSize(1, 1);
  setCentralWidget(client_);
  BuildIdentityPanel(client_);
  BuildHeading(client_);
  BuildNotebook(client_);
  BuildCells(client_);
}

void TMainPelmarForm::BuildIdentityPanel(QWidget* client) {
  auto* panel = new QWidget(client);
  panel->setObjectName(QStringLiteral("NamePanel"));
  panel->setGeometry(0, 0, kClientWidth, kIdentityHeight);
  NewLabel(panel, "NameLabel", QStringLiteral("Model Name:"), 8, 8);
  calDBName_ = NewEditField(panel, "CalDBName", "92", "N", 200, "Enter a name for your model.", QRect(96, 4, 380, 24));
  NewLabel(panel, "IDLabel", QStringLiteral("Model ID:"), 496, 8);
  calDBID_ = NewEditField(panel, "CalDBID", "2", "T", 4, "Enter 4 character ID", QRect(570, 4, 48, 24));
}

void TMainPelmarForm::BuildHeading(QWidget* client) {
  tabLabelPanel_ = new QWidget(client);
  tabLabelPanel_->setObjectName(QStringLiteral("Tab_Label_Panel"));
  tabLabelPanel_->setGeometry(0, kHeadingTop, kClientWidth, kHeadingHeight);
  tabLabel_ = new QLabel(tabLabelPanel_);
  tabLabel_->setObjectName(QStringLiteral("Tab_Label"));
  QFont heading(QStringLiteral("Arial"));
  heading.setPointSize(14);
  heading.setBold(true);
  tabLabel_->setFont(heading);
  QPalette blue = tabLabel_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  tabLabel_->setPalette(blue);
  // Only the height 2 lasts: ShowHeading centres the label sideways for each text and keeps its y.
  tabLabel_->move(0, 2);
}

// Makes the tabs and pages, then connects the tab bar, then installs the pages' controls and
// routines. Adding the first tab already makes it current and emits currentChanged, so connecting
// earlier would run ChangePage on a half-built window.
void TMainPelmarForm::BuildNotebook(QWidget* client) {
  tabBar_ = new QTabBar(client);
  tabBar_->setObjectName(QStringLiteral("TabbedNotebook"));
  tabBar_->setUsesScrollButtons(true);
  tabBar_->setExpanding(false);
  ui::InstallNotebookKeys(*tabBar_);
  tabBar_->setGeometry(0, kTabTop, kClientWidth, kPageTop - kTabTop);
  pages_ = new QStackedWidget(client);
  pages_->setObjectName(QStringLiteral("NotebookPages"));
  pages_->setGeometry(0, kPageTop, kClientWidth, kClientHeight - kPageTop);
  for (const PageEntry& entry : Pages()) {
    // Tab and page are added in the same pass, so one index serves the tab bar, the page stack and
    // the page table. A caption's "&&" can go in unchanged, since the tab bar draws it as one
    // ampersand.
    tabBar_->addTab(platform::TextToQString(std::string(entry.caption)));
    auto* page = new QWidget;
    page->setObjectName(QString::fromStdString("Page_" + std::string(entry.unit)));
    pages_->addWidget(page);
  }
  // The leave check runs while the page being left is still the frame's active page.
  connect(tabBar_, &QTabBar::currentChanged, this, [](int index) { ChangePage(index); });
  // The lambda looks a cell up when it is called. During this constructor the grid still holds
  // null pointers, so a view may use cells only from its later Layout and Fill calls.
  equations_ = new EquationsPageView(Page(0), [this](int r, int c) { return Cell(r, c); });
  SetPageRoutines(0, [this] { equations_->Layout(); }, [this] { equations_->Fill(); });
  SetLeaveCheck(LeaveCheck::CopyMode1Equations, [] { CopyMode1Equations(); });
  BuildDistributionPages();
  InstallActivityDistributionPage(*this);
  BuildHoursPerMonthPage();
  auto* scale = new ScaleFactorPageView(Page(kScaleFactorsPage), [this](int r, int c) { return Cell(r, c); });
  SetPageRoutines(kScaleFactorsPage, [scale] { scale->Layout(); }, [scale] { scale->Fill(); });
  BuildModelDefaultPages(*this);
  BuildEffortMultiplierPage();
  // The last argument lets the view report that the effort and schedule distributions were changed
  // to keep their totals; the message is posted, so its box opens after the current event.
  auto* phases = new PhasesPageView(Page(kPhasesPage), [this](int r, int c) { return Cell(r, c); },
                                    [this] { PostDistributionMessage(DisplayMessageSoon2); });
  SetPageRoutines(kPhasesPage, [phases] { phases->Layout(); }, [phases] { phases->Fill(); });
  BuildMiscellaneousControls();
  InstallCostDriverPages(*this);
  BuildCalibrationHost();
  BuildCustomizePages(*this);
}

// "Hours per PM": the page's notes and its one cell.
void TMainPelmarForm::BuildHoursPerMonthPage() {
  QWidget* page = Page(kHoursPerMonthPage);
  NewLabel(page, "HPM_Label1", QStringLiteral("The default number of  Hours per Person-Month is 152.  "), 120, 80);
  NewLabel(page, "HPM_Label2", QStringLiteral("Enter the figure that describes your environment here."), 120, 110);
  // 249 is a height in client coordinates, as used for the cells; less kPageTop it becomes the
  // page's own, and 4 more lowers the text: 249 - 88 + 4 = 165.
  NewLabel(page, "HPM_Label3", QStringLiteral("Hours per Person-Month:"), 220, 249 - kPageTop + 4);
  NewLabel(page, "HPM_Label4",
           QStringLiteral("If you work in Person-Hours, rather than Person-Months, just leave this set to 152."), 40,
           220);
  // Looked up at each call, because Cell(1, 1) does not exist yet when this runs.
  auto cell = [this] { return Cell(1, 1); };
  auto fill = [cell] { cell()->SetText(HoursPerMonthText()); };
  SetPageRoutines(
      kHoursPerMonthPage,
      [this, fill] {
        // The cell is set up before it is filled, since a layout routine must leave the page
        // filled as well.
        ApplyCellSetups({HoursPerMonthCell()}, [this](int r, int c) { return Cell(r, c); });
        fill();
      },
      fill);
}

// The effort and schedule distribution pages: layout, fill and leave check.
void TMainPelmarForm::BuildDistributionPages() {
  const std::array<std::pair<PhaseDistribution, LeaveCheck>, 2> kinds = {
      {{PhaseDistribution::Effort, LeaveCheck::EffortDistribution},
       {PhaseDistribution::Schedule, LeaveCheck::ScheduleDistribution}}};
  for (const auto& [kind, check] : kinds) {
    // Each kind gets its own page, view and leave check; the routines hold copies of the view
    // pointer and the kind, so they stay valid after the loop.
    const int page = kind == PhaseDistribution::Effort ? kEffortDistributionPage : kScheduleDistributionPage;
    auto* view = new DistributionPageView(Page(page), kind, [this](int r, int c) { return Cell(r, c); });
    SetPageRoutines(page, [view] { view->Layout(); }, [view] { view->Fill(); });
    SetLeaveCheck(check, [kind] { CheckDistribution(kind); });
  }
}

void TMainPelmarForm::BuildMiscellaneousControls() {
  QWidget* page = Page(kMiscellaneousPage);
  // The model's type is kept up to date but never shown.
  NewLabel(page, "MiscTypeLabel", QStringLiteral("Model Type:"), 16, 12)->hide();
  calDBType_ = NewLabel(page, "CalDBType", QString(), 140, 12);
  calDBType_->hide();
  NewLabel(page, "MiscShortNameLabel", QStringLiteral("Short Name:"), 16, 44);
  // A text, not a name: the built-in models' short names hold a registered
  // sign ("COCOMO\xAE II 2000"), which a name's picture would refuse, and
  // with it every key typed into the field.
  calDBShortName_ = NewEditField(page, "CalDBShortName", "90", "T", 200, "", QRect(140, 40, 400, 24));
  NewLabel(page, "MiscCommentLabel", QStringLiteral("Description:"), 16, 76);
  calDBComment_ = NewEditField(page, "CalDBComment", "3", "T", 70, "", QRect(140, 72, 530, 24));
  auto* misc = new MiscellaneousPageView(page, calDBShortName_, calDBComment_);
  SetPageRoutines(kMiscellaneousPage, [misc] { misc->Layout(); }, [misc] { misc->Show(); });
}

// "Effort Multipliers": a half-defined rating is cleared on leaving the page.
void TMainPelmarForm::BuildEffortMultiplierPage() {
  auto* view = new EffortMultiplierPageView(Page(kEffortMultipliersPage), [this](int r, int c) { return Cell(r, c); });
  SetPageRoutines(kEffortMultipliersPage, [view] { view->Layout(); }, [view] { view->Fill(); });
  SetLeaveCheck(LeaveCheck::EffortMultipliers, [] { CheckEffortMultiplierTables(); });
}

// InstallCalibration finds this widget by its object name during the start-up, so the name must be
// the same in both places. It covers the whole page, 691 by 354.
void TMainPelmarForm::BuildCalibrationHost() {
  auto* host = new QWidget(Page(kCalibrationPage));
  host->setObjectName(QStringLiteral("CalibrationPageHost"));
  host->setGeometry(0, 0, kClientWidth, kClientHeight - kPageTop);
}

// Makes the 12 x 20 cells and the 12 row labels as children of the client area, not of a page, so
// they can serve one page after another. Names and loops count from 1 and the arrays from 0: row
// 12, column 20 is cells_[11][19].
void TMainPelmarForm::BuildCells(QWidget* client) {
  for (int r = 1; r <= kCellRows; ++r) {
    for (int c = 1; c <= kCellColumns; ++c) {
      auto* cell = new ui::TMyEdit(client);
      cell->setObjectName(QString::fromStdString(CellName(r, c)));
      // Hidden explicitly, or the cell would appear together with the window; a page's layout
      // decides which cells show.
      cell->setVisible(false);
      cell->setFont(calDBName_->font());
      cell->SingleByteText = true;
      cells_[r - 1][c - 1] = cell;
    }
  }
  for (int n = 1; n <= kCellRows; ++n) {
    auto* label = new QLabel(client);
    label->setObjectName(QString::fromStdString(RowLabelName(n)));
    // Keeps Qt from reading a label's text as markup when it happens to look like tags.
    label->setTextFormat(Qt::PlainText);
    label->setVisible(false);
    label->resize(25, label->sizeHint().height());
    // Puts the label above its siblings, the cells included, where they overlap.
    label->raise();
    rowLabels_[n - 1] = label;
  }
}

// Throws for a position outside the grid instead of returning null; Cell(1, 1) is the first cell.
ui::TMyEdit* TMainPelmarForm::Cell(int row, int column) const {
  CheckIndex(row, kCellRows);
  CheckIndex(column, kCellColumns);
  return cells_[row - 1][column - 1];
}

QLabel* TMainPelmarForm::RowLabel(int n) const {
  CheckIndex(n, kCellRows);
  return rowLabels_[n - 1];
}

// Unlike Cell, this does not throw: the page stack returns null for an index it does not have.
QWidget* TMainPelmarForm::Page(int index) const { return pages_->widget(index); }

// A page outside the table is ignored without a message. Setting a page again replaces both
// routines, and an empty function is allowed, as the frame's hooks test for one before calling.
void TMainPelmarForm::SetPageRoutines(int page, std::function<void()> layout, std::function<void()> fill) {
  if (page < 0 || page >= kPageCount) return;
  layoutRoutines_[page] = std::move(layout);
  fillRoutines_[page] = std::move(fill);
}

// One routine is kept for each check and a later one replaces it; a check beyond the array's 7
// places throws std::out_of_range.
void TMainPelmarForm::SetLeaveCheck(LeaveCheck check, std::function<void()> routine) {
  leaveChecks_.at(static_cast<size_t>(check)) = std::move(routine);
}

// Without a current model nothing changes, neither the fields nor the menus. The fields and menu
// items it uses are made in the constructor, so it can be called at any time after that.
void TMainPelmarForm::ShowModelIdentity() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return;
  // The record's texts are character arrays of fixed size, so the view is built from data and size
  // and needs no terminating null; the trailing fill is trimmed before conversion.
  auto text = [](const auto& chars) {
    return platform::TextToQString(core::TrimTrailing(std::string_view(chars.data(), chars.size())));
  };
  // The fields do not match the record by name: "Model Name" shows its ShortName, "Short Name" its
  // LongName and "Model ID" its Year.
  calDBType_->setText(QString::fromStdString(core::ModelTypeShortName(model->ModelKind)));
  calDBType_->adjustSize();
  // Each text shows from its beginning, however long.
  const std::pair<ui::TMyEdit*, QString> shown[] = {{calDBName_, text(model->ShortName)},
                                                   {calDBShortName_, text(model->LongName)},
                                                   {calDBID_, text(model->Year)},
                                                   {calDBComment_, text(model->Description)}};
  for (const auto& [field, value] : shown) {
    field->setText(value);
    field->setCursorPosition(0);
  }
  SetMenusForModelKind();
}

}  // namespace editor::gui
