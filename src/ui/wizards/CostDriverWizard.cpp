/*
 * Builds and runs a dialog that steps through an introduction and one page for each cost driver
 * with a page that the model enables, collecting a rating on each. The driver pages themselves are
 * empty: each carries its slot as a tag, and one shared panel laid over them is refilled from that
 * slot when the page changes. The form is built from a table first, then the driver pages are
 * added, and the signals are connected last, so that handlers find finished controls. A click on a
 * rating goes straight into DriverWizardRatings by slot, and the caller takes that array only when
 * the dialog is accepted.
 */
#include "ui/wizards/CostDriverWizard.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>

#include "core/DebugLog.h"
#include "platform/HelpRequests.h"
#include "ui/controls/ColorForm.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/wizards/CostDriverWizardPages.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/controls/MyTabSheet.h"
#include "ui/controls/Tags.h"
#include "ui/controls/FormPosition.h"

namespace ui {

using pages::Q;
using wizard::ControlSpec;
using wizard::Kind;

namespace {

constexpr int kClientWidth = 651, kClientHeight = 453;
constexpr int kIntroHelp = 31300;
constexpr QPoint kPanelOffset{8, 12};  // the driver panel over the page control

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

using wizard::kRatingButtons;
using wizard::RatingButton;

using Table = std::vector<ControlSpec>;

void AddFrame(Table& t) {
  t.push_back({"Panel_for_Graphics", Kind::Panel, "", "", 0, 0, 47, kClientHeight,
               "This is a \"progress bar\" -- one star is filled in for each Cost Driver"});
  // FormCreate hides these two pictures; they only hold the filled and the blank pixmap that the
  // visible stars take theirs from.
  t.push_back({"Star", Kind::Picture, "Panel_for_Graphics", "", 12, 4, 24, 24, ""});
  t.push_back({"Star_Blank", Kind::Picture, "Panel_for_Graphics", "", 12, 4, 24, 24, ""});
  t.push_back({"PageControl_for_Cost_Drivers", Kind::Stack, "", "", 52, 4, 594, 400, ""});
  // The introduction is the only page in the table, so it takes index 0 and the driver pages added
  // later start at 1. The tests for index 0 in the handlers rest on this.
  t.push_back({"Intro", Kind::InnerPage, "PageControl_for_Cost_Drivers", "Intro", 0, 0, 0, 0, ""});
  t.push_back({"Intro_Title", Kind::Title, "Intro", "Set the Cost Drivers", 16, 12, 560, 24, ""});
  const char* texts[] = {
      "This wizard helps you set the COCOMO Cost Drivers.",
      "Each Cost Driver has a multiplicative impact on effort -- for example, setting Analyst Capability (ACAP) to "
      "Very High reduces the estimated effort by almost 30%.",
      "Guidelines",
      "Not sure how to set a Cost Driver?  Leave it at Nominal (no impact on effort), the default.",
      "If you can't decide between two settings, pick the one closer to Nominal.",
      "Don't feel obliged to set all of the Cost Drivers -- in a particular software development environment, only "
      "a handful of the Cost Drivers may be important.",
      "FYI, each of the Cost Drivers has a four letter abbreviation (for example, ACAP for Analyst Capability).  The "
      "abbreviation is used on the main window, and in the reports."};
  for (size_t i = 0; i < std::size(texts); ++i) {
    t.push_back({"Intro_Text" + std::to_string(i + 1), Kind::Text, "Intro", texts[i], 16, 0, 560, 0, ""});
  }
  t.push_back({"Panel_for_Buttons", Kind::Panel, "", "", 47, 410, 604, 43, ""});
  t.push_back({"Prev", Kind::Push, "Panel_for_Buttons", "< Back", 150, 9, 75, 25,
               "Click here to see the previous Cost Driver"});
  t.push_back(
      {"Next", Kind::Push, "Panel_for_Buttons", "Next >", 228, 9, 75, 25, "Click here to see the next Cost Driver"});
  t.push_back({"Done", Kind::Push, "Panel_for_Buttons", "Done", 320, 9, 75, 25,
               "Click here to save your changes and exit from the Cost Driver Wizard"});
  t.push_back({"Cancel", Kind::Push, "Panel_for_Buttons", "Cancel", 400, 9, 75, 25,
               "Click Here to exit without saving your changes"});
  t.push_back({"Help", Kind::Push, "Panel_for_Buttons", "Help", 480, 9, 75, 25, ""});
}

void AddDriverPanel(Table& t) {
  // The panel's parent is the form, not a page, so a single set of controls serves each driver and
  // stays in place when the page under it changes. Its corner is the page control's 52, 4 plus the
  // offset, which gives 60, 16.
  t.push_back({"Panel_for_CD", Kind::Panel, "", "", 52 + kPanelOffset.x(), 4 + kPanelOffset.y(), 580, 380, ""});
  // Each caption takes the place of the text it names, so that both start
  // on the same line.
  t.push_back({"CostDriverLabel", Kind::Label, "Panel_for_CD", "Cost Driver:", 0, 2, 90, 22, ""});
  t.push_back({"CD_Name", Kind::Label, "Panel_for_CD", "", 95, 2, 480, 22,
               "Displays the name and 4 letter abbreviation for the Cost Driver"});
  t.push_back({"ConsiderLabel", Kind::Label, "Panel_for_CD", "Consider:", 0, 36, 90, 34, ""});
  t.push_back({"CDQuestion", Kind::Label, "Panel_for_CD", "", 95, 36, 480, 34, ""});
  // Rows are 32 apart. The text is 30 high and starts 5 above the button, which is 20 high, so
  // both have their middle at 90 + 32 * i. The last text ends at 297, clear of the hint at 318.
  for (int i = 0; i < 7; ++i) {
    const std::string part = kRatingButtons[i].part;
    t.push_back({part + "_RadioButton", Kind::Radio, "Panel_for_CD", kRatingButtons[i].caption, 10, 80 + 32 * i, 100,
                 20, "Click Help for more details about this setting"});
    t.push_back({part + "_Label", Kind::Label, "Panel_for_CD", "", 120, 75 + 32 * i, 455, 30, ""});
  }
  t.push_back({"HintLabel", Kind::Label, "Panel_for_CD", "Hint:", 0, 318, 90, 34, ""});
  t.push_back({"CDHint", Kind::Label, "Panel_for_CD", "", 95, 318, 480, 34, ""});
}

Table ControlTable() {
  Table t;
  AddFrame(t);
  AddDriverPanel(t);
  return t;
}

}  // namespace

// ---- Creation ---------------------------------------------------------------

TWizardCDForm::TWizardCDForm(QWidget* owner, const models::ModelRecord& model)
    : WizardDialog(owner, "WizardCDForm", "Cost Driver Wizard", "OnClose in Wizard CD"), model_(model) {
  // FormCreate reads model_ to choose the pages and sets pages_ and ratings_, which Connect needs.
  // The form keeps only a reference to the model, so the model must outlive it.
  FormCreate();
  Connect();
  CentreOnScreen(*this);
}

void TWizardCDForm::FormCreate() {
  BuildForm(ControlTable(), kClientWidth, kClientHeight);
  pages_ = C<QStackedWidget>("PageControl_for_Cost_Drivers");
  C<QLabel>("Star")->setPixmap(wizard::StarPicture(true, wizard::kStarSize));
  C<QLabel>("Star_Blank")->setPixmap(wizard::StarPicture(false, wizard::kStarSize));
  for (const char* hidden : {"Star", "Star_Blank"}) C(hidden)->hide();
  QFont bold = C("CD_Name")->font();
  bold.setBold(true);
  C("CD_Name")->setFont(bold);
  ratings_ = new QButtonGroup(this);
  for (const RatingButton& b : kRatingButtons) {
    // The button's id is its rating, so checkedId() is the value to store and button(rating) finds
    // the button to check.
    ratings_->addButton(C<QRadioButton>(std::string(b.part) + "_RadioButton"), b.rating);
    // A level text stands level with its button, on one line or two.
    C<QLabel>(std::string(b.part) + "_Label")->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  for (int slot : wizard::DriverPageSlots(model_)) AddDriverPage(slot);
  ColorForm(this);
}

void TWizardCDForm::AddDriverPage(int slot) {
  auto* page = new TMyTabSheet(pages_);
  page->setObjectName(Q(wizard::DriverAbbreviation(model_, slot)));
  SetTag(page, slot);
  const int k = pages_->addWidget(page);
  // k is the page's index in the stack. Beyond 17 the page is kept but gets no star, which also
  // keeps k inside StarImages, whose last index is 17.
  if (k < 1 || k > wizard::kStarCount) return;
  auto* star = new QLabel(C("Panel_for_Graphics"));
  star->setObjectName(Q("Star" + std::to_string(k)));
  star->setGeometry(wizard::kStarLeft, wizard::StarTop(k), wizard::kStarSize, wizard::kStarSize);
  star->setPixmap(C<QLabel>("Star_Blank")->pixmap());
  star->show();
  StarImages[k] = star;
}

void TWizardCDForm::Connect() {
  connect(C<QPushButton>("Prev"), &QPushButton::clicked, this, [this] { Step(-1); });
  connect(C<QPushButton>("Next"), &QPushButton::clicked, this, [this] { Step(+1); });
  connect(C<QPushButton>("Done"), &QPushButton::clicked, this, &QDialog::accept);
  connect(C<QPushButton>("Cancel"), &QPushButton::clicked, this, [this] {
    Log("Cancel clicked in CD Wizard");
    reject();
  });
  connect(C<QPushButton>("Help"), &QPushButton::clicked, this, [this] { HelpClick(); });
  // idClicked comes from clicks and not from setChecked, so showing a stored rating in ShowRatings
  // does not write it back.
  connect(ratings_, &QButtonGroup::idClicked, this, [this] { CD_RadioButtonClick(); });
  connect(pages_, &QStackedWidget::currentChanged, this, [this] { ShowDriverPage(); });
}

// ---- The pages ----------------------------------------------------------------

void TWizardCDForm::FormActivate() {
  DriverWizardRatings = wizard::NominalRatings();
  // The stack emits no currentChanged when the index is already 0, hence the direct call of
  // ShowDriverPage at the end.
  pages_->setCurrentIndex(0);
  C("Panel_for_CD")->hide();
  C("Prev")->setEnabled(false);
  ShowDriverPage();
}

// Only the driver pages are given a slot tag here, so the callers rule out the introduction before
// they ask.
int TWizardCDForm::ActiveSlot() const { return Tag(pages_->currentWidget()); }

void TWizardCDForm::Step(int delta) {
  const int target = pages_->currentIndex() + delta;
  if (target >= 0 && target < pages_->count()) pages_->setCurrentIndex(target);
  ShowDriverPage();
}

void TWizardCDForm::ShowDriverPage() {
  const int i = pages_->currentIndex();
  // With 17 driver pages the count is 18, so Next is disabled at index 17 and Back at index 0.
  C("Prev")->setEnabled(i > 0);
  C("Next")->setEnabled(i < pages_->count() - 1);
  C("Panel_for_CD")->setVisible(i > 0);
  ShowStars(i);
  if (i == 0) return;
  const int slot = ActiveSlot();
  C<QLabel>("CD_Name")->setText(Q(wizard::DriverCaption(model_, slot)));
  ShowRatings(slot);
  C<QLabel>("CDQuestion")->setText(Q(wizard::DriverQuestion(slot)));
  C<QLabel>("CDHint")->setText(Q(wizard::DriverHint(slot)));
  C("HintLabel")->setVisible(!wizard::DriverHint(slot).empty());
}

void TWizardCDForm::ShowStars(int page) {
  const QPixmap filled = C<QLabel>("Star")->pixmap();
  const QPixmap blank = C<QLabel>("Star_Blank")->pixmap();
  for (int k = 1; k <= wizard::kStarCount; ++k) {
    // A model with fewer than 17 driver pages leaves the upper entries null. On page 3 stars 1 to
    // 3 are filled, and going back to page 2 blanks the third again.
    if (StarImages[k] != nullptr) StarImages[k]->setPixmap(wizard::StarFilled(k, page) ? filled : blank);
  }
}

void TWizardCDForm::ShowRatings(int slot) {
  // The cap at 6 matters because button() returns null for an id that no button has, and its
  // result is used at once.
  const int rating = std::min<int>(DriverWizardRatings[slot], 6);
  ratings_->button(rating)->setChecked(true);
  for (const RatingButton& b : kRatingButtons) {
    C(std::string(b.part) + "_RadioButton")->setEnabled(wizard::RatingDefined(model_, slot, b.rating));
    C<QLabel>(std::string(b.part) + "_Label")->setText(Q(wizard::DriverLevelText(slot, b.rating)));
  }
}

void TWizardCDForm::CD_RadioButtonClick() {
  const int checked = ratings_->checkedId();
  // checkedId() is -1 when no button is checked, which is stored as 0. If Nominal, id 3, is
  // clicked on the page of slot 19, element 19 becomes 3.
  if (pages_->currentIndex() > 0) DriverWizardRatings[ActiveSlot()] = static_cast<uint8_t>(checked < 0 ? 0 : checked);
}

void TWizardCDForm::HelpClick() {
  if (pages_->currentIndex() > 0)
    ShowCostDriverHelp(ActiveSlot());
  else
    platform::ShowHelpContext(kIntroHelp);
}

}  // namespace ui
