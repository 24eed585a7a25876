/*
 * Runs the dialog that gathers a name, size, model and ratings for a new estimate and turns them
 * into commands on Finish. Controls come from one table and are found again by name, so the names
 * in the table and in the lookups must agree. Pages are linked through Z_Next and Z_Prev, and Step
 * follows these links through the outer tabs and the inner stack of scale drivers.
 * UpdateWizardButtons sets the buttons after a move, and its caption on Next decides whether a
 * click moves on or finishes. Choices then collects the state that the commands are made from.
 */
#include "ui/wizards/EstimateWizard.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "ui/controls/ColorForm.h"
#include "ui/wizards/CostDriverWizard.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/MainSteps.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyTabSheet.h"
#include "ui/controls/NotebookKeys.h"
#include "ui/controls/Tags.h"
#include "ui/controls/FormPosition.h"

namespace ui {

using pages::Q;
using pages::S;
using wizard::ControlSpec;
using wizard::Kind;

namespace {

constexpr int kClientWidth = 646, kClientHeight = 443;
constexpr int kWizardHelp = 31200;
constexpr int kTextLeft = 16, kTextWidth = 500;
// The maker's site named on the introduction page.
const char* const kMakerWebSite = "https://www.marvolin.example/halvermont";

// The wizard now open, or null. QPointer turns null by itself when its object is destroyed, and a
// static inside a function is created at first use, whichever caller comes first.
QPointer<TWizardForm>& OpenWizard() {
  static QPointer<TWizardForm> wizard;
  return wizard;
}

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

using Table = std::vector<ControlSpec>;

// A page's title and the texts that flow below it.
void AddTexts(Table& t, const std::string& page, const std::string& title, const std::vector<std::string>& texts) {
  t.push_back({page + "_Title", Kind::Title, page, title, kTextLeft, 12, kTextWidth, 24, ""});
  for (size_t i = 0; i < texts.size(); ++i) {
    // Top and height are 0 because a text's place follows from what stands above it. The names
    // count from 1, so the first on the introduction is Intro_Text1.
    t.push_back({page + "_Text" + std::to_string(i + 1), Kind::Text, page, texts[i], kTextLeft, 0, kTextWidth, 0, ""});
  }
}

// The panels fill the form: widths 100 and 546 make the client width of 646, and the button
// panel's 400 + 43 makes the height of 443. A change to one of these sizes must be carried into
// the others.
void AddFrame(Table& t) {
  t.push_back({"Panel_for_Graphics", Kind::Panel, "", "", 0, 0, 100, kClientHeight, ""});
  t.push_back({"Picture_Estimate", Kind::Picture, "Panel_for_Graphics", "", 18, 40, 64, 64, ""});
  t.push_back({"Picture_Chart", Kind::Picture, "Panel_for_Graphics", "", 18, 140, 64, 64, ""});
  t.push_back({"PageControl_for_Wizard", Kind::Tabs, "", "", 104, 4, 538, 392, ""});
  // These names become the object names that Sheet looks up, and their order is that of the tabs.
  // LinkPages repeats the list for Next and Back, so a new page must go into both.
  const char* pages[][2] = {{"Intro", "Introduction"},
                            {"Name", "Name"},
                            {"Size", "Size"},
                            {"Model", "Model"},
                            {"Scale_Drivers_Top_Level", "Scale Drivers"},
                            {"Cost_Drivers_Top_Level", "Cost Drivers"},
                            {"Finish", "Finish"}};
  for (const auto& [name, caption] : pages)
    t.push_back({name, Kind::Page, "PageControl_for_Wizard", caption, 0, 0, 0, 0, ""});
  t.push_back({"Panel_for_Buttons", Kind::Panel, "", "", 100, 400, 546, 43, ""});
  t.push_back(
      {"Prev", Kind::Push, "Panel_for_Buttons", "< Back", 200, 9, 75, 25, "Return to the previous step of the Wizard"});
  t.push_back(
      {"Next", Kind::Push, "Panel_for_Buttons", "Next >", 278, 9, 75, 25, "Proceed to the next step of the Wizard"});
  t.push_back({"Cancel", Kind::Push, "Panel_for_Buttons", "Cancel", 370, 9, 75, 25,
               "Exit from the Wizard without creating an Estimate"});
  t.push_back({"Help", Kind::Push, "Panel_for_Buttons", "Help", 455, 9, 75, 25, ""});
}

void AddIntroPage(Table& t) {
  const std::string product = core::ProductName();
  AddTexts(t, "Intro", "Welcome to the Create Estimate Wizard",
           {product + " is a software cost estimation tool for managers of software projects.",
            product +
                " is based on the COCOMO II model, the most widely used and most widely accepted software "
                "estimation model.  The COCOMO model has no secret equations -- all the internals are "
                "published.  For the details, visit " +
                kMakerWebSite + ".",
            product + " lets you make trade-offs and experiment with \"what-if\" analyses to arrive at the optimal "
                      "project plan.",
            "This wizard helps you create a new COCOMO estimate.  To continue, click NEXT."});
  t.push_back({"ShowWizard", Kind::Check, "Intro", "Show this Wizard the next time the program starts", kTextLeft, 330,
               400, 20, ""});
}

void AddNamePage(Table& t) {
  AddTexts(t, "Name", "Select a Name for your Estimate",
           {"The name will be used to identify your estimate on reports, etc.", "The name must start with a letter.",
            "You can change the estimate name any time you want to -- just pick something descriptive for now.",
            "The wizard offers defaults for all inputs, so you can accept the defaults and fine-tune the estimate "
            "later."});
  // Label and field stand at fixed heights while the texts above them flow, so longer texts must
  // still end above 259.
  t.push_back({"Name_Label", Kind::Label, "Name", "Name:", kTextLeft, 262, 50, 18, ""});
  t.push_back({"Wizard_EName", Kind::Edit, "Name", "", 70, 259, 300, 23, "Enter a name for the new Estimate"});
}

void AddSizePage(Table& t) {
  AddTexts(t, "Size", "Enter estimated Size in Source Lines of Code (SLOC)",
           {"You can specify the size of a project in four different ways:", "1) Function Points",
            "2) Adaptation or reuse of an existing system",
            "3) Decomposing your system into any number of subcomponents", "4) Source Lines of Code (SLOC)",
            "This wizard deals in SLOC -- if you want to use one of the other methods, you can do that after the "
            "wizard is finished.",
            "The SLOC counting rules are simple: count logical lines (not physical lines), exclude comments and "
            "blank lines, exclude machine-generated lines."});
  t.push_back({"Size_Label", Kind::Label, "Size", "Size:", kTextLeft, 320, 50, 18, ""});
  t.push_back({"CEDSI", Kind::Edit, "Size", "", 70, 317, 100, 23,
               "Enter size in SLOC|Enter the component's size (in lines) here -- or, use the Reuse or Function "
               "Points tabs."});
}

void AddModelPage(Table& t) {
  AddTexts(t, "Model", "Select an Estimating Model",
           {"A COCOMO model is a set of equations, and default settings that are used to estimate the effort, cost, "
            "and duration of your software projects.",
            "Several COCOMO models are built in.  Most estimators use one of these two -- if you want to use one of "
            "the other models, you can select it after the Wizard is complete.",
            "The RUP phases are comparable to the Rational Unifed Process phases."});
  // Radio buttons with the same parent exclude each other, so reading RB_Traditional is enough:
  // when it is not checked, the RUP model is meant.
  t.push_back({"RB_Traditional", Kind::Radio, "Model", "COCOMO II.2000 with Traditional Phases", 30, 230, 400, 20,
               "This is the most commonly used model"});
  t.push_back({"RB_RUP", Kind::Radio, "Model", "COCOMO II.2000 with MBASE/RUP Phases", 30, 260, 400, 20,
               "This model uses a different set of phases"});
}

struct ScaleDriverPage {
  const char* title;
  const char* question;
  const char* hint;
};
// Indexed together with wizard::kScaleDrivers, so both lists must keep the same order, with PMAT
// at index 4.
constexpr ScaleDriverPage kScalePages[5] = {
    {"PREC -- Precedentedness", "Is the new project comparable to projects your team has done before?",
     "Also consider how much innovation is required."},
    {"FLEX -- Development Flexibility", "Are your requirements flexible, or must you meet them all?",
     "Do HW & SW interface specifications constrain the project?"},
    {"RESL -- Architecture / Risk Resolution", "To what degree have you already defined the architecture?",
     "Also consider: how complete is your Risk Management plan?"},
    {"TEAM -- Team Cohesion", "How would you describe the relationships among the stakeholders?",
     "Stakeholders include customers, developers, maintainers, users, etc."},
    {"PMAT -- Process Maturity", "How does your organization rate on the SEI Maturity Scale?",
     "Use the rating that you've achieved at the beginning of the project"},
};
// Ordered like the rating buttons, from Extra High down, so the best maturity level comes first
// and Nominal, item 3, reads "Repeatable".
const char* const kPmatSuffix[6] = {".  \"Optimizing\" -- continuous process improvement.",
                                    ".  \"Managed\" -- SW processes are understood.",
                                    ".  \"Defined\" -- SW process is standardized.",
                                    ".  \"Repeatable\" -- Basic processes are established.",
                                    ".  \"Initial\" -- ad hoc or chaotic.",
                                    "."};

// Driver 4 is PMAT, the only one that gets a suffix. For it, item must stay below 6, the number of
// suffixes.
std::string LevelDescription(int driver, int item) {
  return ScaleFactorItemText(driver, item) + (driver == 4 ? kPmatSuffix[item] : "");
}

// The names made here are put together again by FormCreate and ScaleRating: for PREC at Nominal
// the button is PREC_NO_RadioButton, while plain PREC_NO is the description beside it.
void AddScaleDriverPage(Table& t, int d) {
  const std::string p = wizard::kScaleDrivers[d];
  const ScaleDriverPage& page = kScalePages[d];
  t.push_back({p, Kind::InnerPage, "PageControl_for_Scale_Drivers", p, 0, 0, 0, 0, ""});
  t.push_back({p + "_DriverLabel", Kind::Label, p, "Scale Driver:", kTextLeft, 16, 90, 18, ""});
  t.push_back({p + "_Title", Kind::Label, p, page.title, 110, 16, 410, 18, ""});
  t.push_back({p + "_ConsiderLabel", Kind::Label, p, "Consider:", kTextLeft, 48, 90, 34, ""});
  t.push_back({p + "_Question", Kind::Label, p, page.question, 110, 48, 410, 34, ""});
  // Rows are 30 apart from 92 on, so a sixth one ends at 262, clear of the hint at 290.
  for (int i = 0; i < wizard::kScaleRatingButtons; ++i) {
    const std::string level = p + "_" + wizard::kRatingButtons[i].part;
    t.push_back({level + "_RadioButton", Kind::Radio, p, wizard::kRatingButtons[i].caption, 30, 92 + 30 * i, 100, 20,
                 "Click Help for more details about this setting"});
    t.push_back({level, Kind::Label, p, LevelDescription(d, i), 140, 92 + 30 * i, 385, 20, ""});
  }
  t.push_back({p + "_HintLabel", Kind::Label, p, "Hint:", kTextLeft, 290, 90, 34, ""});
  t.push_back({p + "_Hint", Kind::Label, p, page.hint, 110, 290, 410, 34, ""});
}

void AddScaleDriverPages(Table& t) {
  // This stack lies inside the Scale Drivers tab. Its introduction takes index 0 and the five
  // drivers 1 to 5, which HelpClick relies on.
  t.push_back({"PageControl_for_Scale_Drivers", Kind::Stack, "Scale_Drivers_Top_Level", "", 0, 0, 534, 366, ""});
  t.push_back({"Scale_Drivers", Kind::InnerPage, "PageControl_for_Scale_Drivers", "SD Intro", 0, 0, 0, 0, ""});
  AddTexts(t, "Scale_Drivers", "Set the Scale Drivers",
           {"The five Scale Drivers determine the exponent in the estimating equations.",
            "The COCOMO estimating equation generally has an exponent greater than 1.0 -- that corresponds to a "
            "diseconomy of scale, meaning that productivity is lower on larger projects.",
            "Guidelines", "Not sure how to set a Scale Driver?  Just leave it set at the default (Nominal) setting.",
            "If you can't decide between two settings, pick the one closer to Nominal.",
            "Click NEXT to see each of the five Scale Drivers."});
  for (int d = 0; d < 5; ++d) AddScaleDriverPage(t, d);
}

void AddCostAndFinishPages(Table& t) {
  AddTexts(t, "Cost_Drivers_Top_Level", "Select the Cost Drivers",
           {"In addition to the Size, and the five Scale Drivers, COCOMO II includes seventeen other input "
            "parameters, called Cost Drivers.",
            "The Cost Drivers include the major factors that effect the effort required to complete a project, and "
            "address Personnel, Project, Platform, and Product attributes.",
            "You set the Cost Drivers to describe how your project differs from every other software project "
            "that's ever been done.",
            "Each Cost Driver has a multiplicative impact on effort.",
            "The Cost Driver Wizard will help you set the Cost Drivers."});
  t.push_back({"LaunchCDWizard", Kind::Push, "Cost_Drivers_Top_Level", "Cost Driver Wizard...", kTextLeft, 290, 160, 27,
               "Launch the Cost Driver Wizard"});
  AddTexts(t, "Finish", "Finish",
           {"Over twenty reports and graphs are available.",
            "If you'd like the wizard to run some reports when it completes, just select from the list below:",
            "Click FINISH to exit from the wizard."});
  // A new check box is unchecked and FormCreate leaves these three alone, so a report is asked for
  // only when the user ticks it.
  t.push_back({"DetailCheckBox", Kind::Check, "Finish", "Detail Report", 30, 190, 300, 20,
               "This report shows total effort, cost, and duration"});
  t.push_back({"ActivityCheckBox", Kind::Check, "Finish", "Activity Report", 30, 215, 300, 20,
               "This report shows effort per activity, per phase"});
  t.push_back({"ScheduleCheckBox", Kind::Check, "Finish", "Schedule Report", 30, 240, 300, 20,
               "This report displays one line per month"});
}

Table ControlTable() {
  Table t;
  AddFrame(t);
  AddIntroPage(t);
  AddNamePage(t);
  AddSizePage(t);
  AddModelPage(t);
  AddScaleDriverPages(t);
  AddCostAndFinishPages(t);
  return t;
}

// The edit fields' pictures, lengths, command words and help topics.
struct FieldDesign {
  const char* name;
  const char* picture;
  int maxLength;
  const char* command;
  int help;
};
// The lengths are the most characters a field accepts; the starting size in FormCreate, seven
// blanks and a 0, takes up exactly 8.
constexpr FieldDesign kFields[2] = {{"Wizard_EName", "N", 200, "wizard_ESTNAME", 20001},
                                    {"CEDSI", "I", 8, "wizard_DSI", 6001}};

}  // namespace

// ---- Creation ---------------------------------------------------------------

TWizardForm::TWizardForm(QWidget* owner, const std::string& name, bool startupMode)
    : WizardDialog(owner, "WizardForm", "Create Estimate Wizard", "OnClose in Wizard"), StartupWizardMode(startupMode) {
  FormCreate();
  C<TMyEdit>("Wizard_EName")->SetText(name);
  CentreOnScreen(*this);
}

TWizardForm::~TWizardForm() {
  // Compared first, because another wizard may have been recorded since. Clearing it here makes
  // OpenEstimateWizard answer null before the base class is torn down.
  if (OpenWizard() == this) OpenWizard() = nullptr;
}

void TWizardForm::FormCreate() {
  // BuildForm comes first because the lookups below need the controls it creates.
  BuildForm(ControlTable(), kClientWidth, kClientHeight);
  outer_ = C<QTabWidget>("PageControl_for_Wizard");
  InstallNotebookKeys(*outer_->tabBar());
  inner_ = C<QStackedWidget>("PageControl_for_Scale_Drivers");
  for (const FieldDesign& f : kFields) {
    auto* field = C<TMyEdit>(f.name);
    field->PelmarFormat = f.picture;
    field->PelmarCommand = f.command;
    field->setMaxLength(f.maxLength);
    field->setProperty("HelpContext", f.help);
  }
  C<TMyEdit>("CEDSI")->SetText("       0");
  for (const char* radio : {"RB_Traditional", "RB_RUP"}) C(radio)->setProperty("HelpContext", 21001);
  C<QRadioButton>("RB_Traditional")->setChecked(true);
  C<QCheckBox>("ShowWizard")->setChecked(true);
  // With Nominal checked for each driver, a user who skips these pages still leaves ScaleRating a
  // button to find.
  for (const char* driver : wizard::kScaleDrivers)
    C<QRadioButton>(std::string(driver) + "_NO_RadioButton")->setChecked(true);
  C<QLabel>("Picture_Estimate")->setPixmap(wizard::EstimatePicture(0, 64));
  C<QLabel>("Picture_Chart")->setPixmap(wizard::EstimatePicture(1, 64));
  LinkPages();
  ColorForm(this);
  // Connected last, so that the initial settings above set off none of these handlers.
  Connect();
}

void TWizardForm::LinkPages() {
  const char* outer[] = {"Intro", "Name", "Size", "Model", "Scale_Drivers_Top_Level", "Cost_Drivers_Top_Level",
                         "Finish"};
  const char* inner[] = {"Scale_Drivers", "PREC", "FLEX", "RESL", "TEAM", "PMAT"};
  // Links each page with its neighbour in both directions. Writing i + 1 < count rather than i <
  // count - 1 keeps an empty list from wrapping round. The ends of the outer chain get no link,
  // and Step takes a null link as nowhere to go.
  auto chain = [this](const char* const* names, size_t count) {
    for (size_t i = 0; i + 1 < count; ++i) {
      Sheet(names[i])->Z_Next = Sheet(names[i + 1]);
      Sheet(names[i + 1])->Z_Prev = Sheet(names[i]);
    }
  };
  chain(outer, std::size(outer));
  chain(inner, std::size(inner));
  Sheet("Scale_Drivers")->Z_Prev = Sheet("Scale_Drivers_Top_Level");
  Sheet("PMAT")->Z_Next = Sheet("Cost_Drivers_Top_Level");
}

void TWizardForm::Connect() {
  connect(C<QPushButton>("Next"), &QPushButton::clicked, this, [this] { NextClick(); });
  connect(C<QPushButton>("Prev"), &QPushButton::clicked, this, [this] { PrevClick(); });
  connect(C<QPushButton>("Cancel"), &QPushButton::clicked, this, [this] {
    Log("Cancel clicked in Wizard");
    reject();
  });
  connect(C<QPushButton>("Help"), &QPushButton::clicked, this, [this] { HelpClick(); });
  connect(C<QPushButton>("LaunchCDWizard"), &QPushButton::clicked, this, [this] { LaunchCDWizardClick(); });
  connect(C<QCheckBox>("ShowWizard"), &QCheckBox::clicked, this, [this](bool checked) { ShowWizardClick(checked); });
  // A click on a tab changes the page without Step, and this refreshes the buttons for it.
  // PrepareInnerPage is not part of that path.
  connect(outer_, &QTabWidget::currentChanged, this, [this] { UpdateWizardButtons(); });
}

TMyTabSheet* TWizardForm::Sheet(const char* name) const { return C<TMyTabSheet>(name); }
TMyTabSheet* TWizardForm::Outer() const { return static_cast<TMyTabSheet*>(outer_->currentWidget()); }
TMyTabSheet* TWizardForm::Inner() const { return static_cast<TMyTabSheet*>(inner_->currentWidget()); }

// ---- Activation and the pages -------------------------------------------------

void TWizardForm::FormActivate() {
  // Recorded on activation and not in the constructor, so a form that has only been built does not
  // count as open.
  OpenWizard() = this;
  inner_->setCurrentWidget(Sheet("Scale_Drivers"));
  outer_->setCurrentWidget(Sheet("Intro"));
  WizardDriverRatings = wizard::NominalRatings();
  // Replaces the check set in FormCreate with the stored preference. setChecked emits no clicked,
  // so ShowWizardClick does not run and StartWith keeps its value.
  C<QCheckBox>("ShowWizard")->setChecked(core::StartWith == core::StartChoice::Wizard);
  // Called directly, since no currentChanged comes when Intro is already the current tab.
  UpdateWizardButtons();
}

void TWizardForm::UpdateWizardButtons() {
  auto* prev = C<QPushButton>("Prev");
  auto* next = C<QPushButton>("Next");
  // The common state is set first and the exceptions of single pages after it, so nothing is left
  // over from the page before. Focus goes to Next and then, on Name and Size, to the edit field,
  // which must come later to keep it.
  prev->setEnabled(true);
  next->setText(QStringLiteral("Next >"));
  next->setFocus();
  TMyTabSheet* page = Outer();
  if (page == Sheet("Intro")) prev->setEnabled(false);
  if (page == Sheet("Name")) C("Wizard_EName")->setFocus();
  if (page == Sheet("Size")) C("CEDSI")->setFocus();
  // NextClick compares this caption to tell finishing from moving on, so the two literals must
  // stay the same.
  if (page == Sheet("Finish")) next->setText(QStringLiteral("Finish"));
}

void TWizardForm::GoTo(TMyTabSheet* page) {
  if (page == nullptr) return;
  // indexOf returns -1 for a page that is not an outer tab, which marks it as one of the scale
  // driver pages. Showing an inner page does not switch the outer tab.
  if (outer_->indexOf(page) >= 0) {
    outer_->setCurrentWidget(page);
  } else {
    inner_->setCurrentWidget(page);
  }
}

// The inner pages are entered at their introduction going forward and at
// PMAT coming back from the Cost Drivers page.
void TWizardForm::PrepareInnerPage() {
  // The inner page is chosen in advance, while another tab covers it. Back from Finish leads to
  // Cost Drivers, where PMAT is set, so the next Back shows PMAT at once. On the Scale Drivers tab
  // itself nothing is changed, since that would undo the step just made.
  if (Outer() == Sheet("Cost_Drivers_Top_Level"))
    inner_->setCurrentWidget(Sheet("PMAT"));
  else if (Outer() != Sheet("Scale_Drivers_Top_Level"))
    inner_->setCurrentWidget(Sheet("Scale_Drivers"));
}

void TWizardForm::NextClick() {
  if (C<QPushButton>("Next")->text() == QStringLiteral("Finish")) {
    RunWizardCommands();
    return;
  }
  Step(true);
}

void TWizardForm::PrevClick() { Step(false); }

// One page on or back: through the scale drivers' inner pages, and from
// their first or last one to the outer page's neighbour.
void TWizardForm::Step(bool forward) {
  auto link = [forward](TMyTabSheet* page) { return forward ? page->Z_Next.data() : page->Z_Prev.data(); };
  if (Outer() == Sheet("Scale_Drivers_Top_Level")) {
    // The end depends on the direction. There the outer page's link is followed, so Next from PMAT
    // opens Cost Drivers and Back from the introduction opens Model. Entered from Model, the tab
    // takes five clicks on Next to reach PMAT and a sixth to leave.
    const bool atEnd = Inner() == Sheet(forward ? "PMAT" : "Scale_Drivers");
    GoTo(link(atEnd ? Outer() : Inner()));
  } else if (TMyTabSheet* target = link(Outer())) {
    Log((forward ? "Trying to swith to " : "Trying to switch to ") + S(target->objectName()));
    GoTo(target);
    Log("NEW PAGE is " + S(Outer()->objectName()));
  }
  // This must follow the move, because it decides by the outer page now shown. The buttons are
  // updated here as well, since a move between inner pages emits no signal from the outer tabs.
  PrepareInnerPage();
  UpdateWizardButtons();
}

// ---- Finish and the other buttons -----------------------------------------------

// The rating of the first checked button from Extra High down; 0 for none.
int TWizardForm::ScaleRating(size_t driver) const {
  // The rating is taken from the button table and not from i, because i runs down the scale: 0 is
  // Extra High, the highest setting.
  for (int i = 0; i < wizard::kScaleRatingButtons; ++i) {
    const wizard::RatingButton& level = wizard::kRatingButtons[i];
    if (C<QRadioButton>(std::string(wizard::kScaleDrivers[driver]) + "_" + level.part + "_RadioButton")->isChecked()) {
      return level.rating;
    }
  }
  return 0;
}

// Copies the controls' state into a plain record, so the command code needs no window. Name and
// size go out as the text typed, not parsed here. The driver ratings are those last accepted from
// the Cost Driver Wizard, or Nominal if there were none.
wizard::WizardChoices TWizardForm::Choices() const {
  wizard::WizardChoices c;
  c.name = C<TMyEdit>("Wizard_EName")->Text();
  c.startupMode = StartupWizardMode;
  c.sizeText = C<TMyEdit>("CEDSI")->Text();
  c.traditional = C<QRadioButton>("RB_Traditional")->isChecked();
  for (size_t d = 0; d < wizard::kScaleDrivers.size(); ++d) c.scaleRatings[d] = ScaleRating(d);
  c.driverRatings = WizardDriverRatings;
  c.detail = C<QCheckBox>("DetailCheckBox")->isChecked();
  c.activity = C<QCheckBox>("ActivityCheckBox")->isChecked();
  c.schedule = C<QCheckBox>("ScheduleCheckBox")->isChecked();
  return c;
}

void TWizardForm::RunWizardCommands() {
  // The name is qualified because the member function hides the free one. Command lines go to
  // RealDoCommand and messages to an information box. accept comes last, so the form still exists
  // while the commands run, and it closes whether or not a message was shown.
  wizard::RunWizardCommands(
      Choices(), [](const std::string& line) { commands::RealDoCommand(line); },
      [](const std::string& message) { core::MsgDlg(message, platform::DialogType::Information, platform::mbOK); });
  accept();
}

void TWizardForm::HelpClick() {
  int context = kWizardHelp;
  if (Outer() == Sheet("Scale_Drivers_Top_Level")) {
    const int page = inner_->currentIndex();  // 0 the introduction, then PREC .. PMAT
    // PREC at index 1 gives 21004 and PMAT at 5 gives 21008; the introduction and the other tabs
    // keep the wizard's general topic.
    if (page >= 1 && page <= 5) context = 21003 + page;
  }
  platform::ShowHelpContext(context);
}

void TWizardForm::LaunchCDWizardClick() {
  const bool traditional = C<QRadioButton>("RB_Traditional")->isChecked();
  models::ModelRecord* model = models::FindModelByName(traditional ? wizard::kTraditionalModel : wizard::kRupModel);
  // The current estimate's model stands in when the catalogue has none by the chosen name; without
  // either, the button does nothing.
  if (model == nullptr && core::curest != nullptr) model = core::curest->model;
  if (model == nullptr) return;
  TWizardCDForm form(this, *model);
  // The dialog opens at Nominal, not at ratings accepted earlier. Done replaces the whole set, and
  // Cancel leaves the earlier one in place. The form only refers to the model, which therefore has
  // to live until RunModal returns.
  if (platform::RunModal(form) == QDialog::Accepted) WizardDriverRatings = form.DriverWizardRatings;
}

// Checked: the wizard comes at the next start; unchecked: an empty estimate.
void TWizardForm::ShowWizardClick(bool checked) {
  // The preference changes with the click, so leaving the wizard by Cancel does not undo it.
  core::StartWith = checked ? core::StartChoice::Wizard : core::StartChoice::Empty;
  mainSteps().ShowPreferenceChecks();
}

// ---- Module routines -------------------------------------------------------------

TWizardForm* OpenEstimateWizard() { return OpenWizard().data(); }

void ShowEstimateWizard(QWidget* owner, const std::string& name, bool startupMode) {
  // The form lives only for the modal run, and its destructor clears the open wizard on return.
  // The result is not needed, because Finish has run its commands by then.
  TWizardForm form(owner, name, startupMode);
  platform::RunModal(form);
}

void InstallEstimateWizard() {
  MainMenuSeams& seams = menuSeams();
  // A handler already installed is kept. MainPelmarForm is read when the handler is called, not
  // here, so the main window may be created after this routine runs.
  if (!seams.EstimateWizard) {
    seams.EstimateWizard = [](const std::string& name) { ShowEstimateWizard(MainPelmarForm, name, false); };
  }
  SetWizardPresentQuery([] { return OpenEstimateWizard() != nullptr; });
}

}  // namespace ui
