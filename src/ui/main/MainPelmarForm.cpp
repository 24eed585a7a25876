/*
 * Builds the main window in code and handles its events. The constructor makes the menus, bars,
 * notebook and fields in turn; LayoutMainPanels then stacks whichever panels the View items have
 * checked and fixes the window's size to fit. Tabs drive the notebook, and status tips drive the
 * hint bar. Showing, activating and deactivating the window post calls that run later from the
 * event loop, and a key press first carries out activation calls still waiting. Much of this is
 * held back until started_ is set, and the destructor undoes the shared hooks and steps only for a
 * started window.
 */
#include "ui/main/MainPelmarForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QShowEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QTableWidget>
#include <QUrl>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolButton>
#include <stdexcept>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PostedCalls.h"
#include "ui/help/AboutBox.h"
#include "ui/help/HelpWindow.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/InputProtocol.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/NotebookKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainSteps.h"
#include "ui/main/MainTabs.h"
#include "ui/main/MainTotals.h"
#include "ui/controls/MySpinButton.h"
#include "ui/main/PelmarApplication.h"
#include "ui/controls/Tags.h"

namespace ui {

// The destructor clears this only when it still points to the window being destroyed, so a second
// window is not cut off by the end of the first.
TMainPelmarForm* MainPelmarForm = nullptr;

// One set of steps is shared by the whole program. It is made on first use, and the destructor of
// a started window puts it back to its defaults.
MainSteps& mainSteps() {
  static MainSteps steps;
  return steps;
}

// The position in this list is the page index used by the notebook, the page enums and the help
// contexts, so a page cannot be moved here alone. BuildNotebook also uses the texts as the pages'
// object names, double ampersand included.
const std::array<const char*, kNotebookPageCount> kNotebookPageNames = {
    "Drivers && Size", "Model", "REVL",   "Reuse",  "Function Points", "PROXIES", "Increments",
    "Breakage",        "Costs", "Rates",  "Maint.", "Filter",          "Schedule", "Descr."};

namespace {

constexpr int kClientWidth = 710;
constexpr int kBarHeight = 29;
// The two heights differ by exactly kTitlesHeight (319 - 295 = 24), so the pages keep the same
// height whether or not the titles are shown.
constexpr int kNotebookWithTitles = 319;
constexpr int kNotebookWithoutTitles = 295;
constexpr int kTitlesHeight = 24;
constexpr int kTabSetHeight = 21;
constexpr int kThinBarHeight = 19;

struct BarDesign {
  const char* name;
  const char* hint;
  const char* menuText;
};

// Rows are indexed by the MainBar value, so their order must follow that enum. An empty hint means
// that no hint is set for the bar.
constexpr std::array<BarDesign, kMainBarCount> kBars{{
    {"Panel_for_Est_Bar", "This is the Estimate Tool Bar", "Show Estimate Tool&bar"},
    {"Panel_for_Comp_Bar", "This is the Component Tool Bar", "Show Component Toolb&ar"},
    {"Panel_for_Report_Bar", "This is the Report Tool Bar", "&Show Report Toolbar"},
    {"Panel_for_Autoest", "", "Show Automatic Estimation &Results"},
    {"Panel_for_Notebook_Titles", "", "Show Titles on &Notebook"},
    {"HintBar", "This is the Hint Bar", "Show &Hint Bar"},
    {"StatusBar", "This is the Status Bar", "Show Stat&us Bar"},
}};

struct ToolButtonDesign {
  const char* name;
  const char* caption;
  const char* hint;
};

// The array size is written out: a row added without raising it does not compile, and a row
// removed without lowering it leaves an entry of null texts that still becomes a button. The
// object name need not resemble the caption; MSTSpeedButton shows GMI.
constexpr std::array<ToolButtonDesign, 25> kReportButtons{{
    {"ACTSpeedButton", "ACT", "Activity Report"},
    {"ARCSpeedButton", "ARC", "Archive Report"},
    {"CBRSpeedButton", "CBR", "Cost & Breakage Report"},
    {"CDRSpeedButton", "CDR", "Cost Driver Report"},
    {"CMPSpeedButton", "CMP", "Comparison Report"},
    {"CSTSpeedButton", "CST", "Cost per Component Report"},
    {"DETSpeedButton", "DET", "Detail Report"},
    {"EBRSpeedButton", "EBR", "Effort & Breakage Report"},
    {"EFFSpeedButton", "EFF", "Effort per Component Report"},
    {"EQSSpeedButton", "EQS", "Equations Report"},
    {"GCSSpeedButton", "GCS", "Graph Cost"},
    {"MSTSpeedButton", "GMI", "Graph Milestones"},
    {"STFSpeedButton", "GST", "Graph Staffing"},
    {"IDTSpeedButton", "IDT", "Increment Detail Report"},
    {"ISMSpeedButton", "ISM", "Increment Summary Report"},
    {"MSZSpeedButton", "MSZ", "Maintenance Size Report"},
    {"NAMSpeedButton", "NAM", "Names Report"},
    {"SZDSpeedButton", "SZD", "Size Detail Report"},
    {"SCHSpeedButton", "SCH", "Schedule Report"},
    {"SIZSpeedButton", "SIZ", "Size Report"},
    {"SSMSpeedButton", "SSM", "Size Summary Report"},
    {"STRSpeedButton", "STR", "Structure Report"},
    {"CDFSpeedButton", "CDF", "Cumulative Probability Distribution"},
    {"PDFSpeedButton", "PDF", "Probabliity Distribution"},
    {"RSKSpeedButton", "RSK", "Risk Report"},
}};

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// A hint's short part goes to the tool tip, its long part (after "|") to the
// hint bar.
void SetHint(QWidget* control, const QString& hint) {
  int bar = hint.indexOf(QLatin1Char('|'));
  control->setToolTip(bar < 0 ? hint : hint.left(bar));
  control->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// The label takes its natural size from the text; a positive width then replaces only the width.
QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top, int width = -1) {
  auto* label = new QLabel(text, parent);
  label->adjustSize();
  label->move(left, top);
  if (width > 0) label->resize(width, label->height());
  return label;
}

QToolButton* NewToolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                           int left) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setGeometry(left, 2, 25, 25);
  // Without a focus policy a click leaves the keyboard with the field being edited, so pressing a
  // button does not by itself move the focus out of it.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  QFont small(QStringLiteral("Arial"));
  small.setPixelSize(9);
  button->setFont(small);
  SetHint(button, hint);
  return button;
}

}  // namespace

// Yields the product name alone without an estimate, then "Product - Estimate", and "Product -
// Estimate (Component)" when a component is current.
std::string MainCaption() {
  std::string caption = core::ProductName();
  if (core::curest == nullptr) return caption;
  caption += " - " + core::curest->name.str();
  if (core::curest->curcomponent != nullptr) caption += " (" + core::curest->curcomponent->name.str() + ")";
  return caption;
}

TMainPelmarForm::TMainPelmarForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainPelmarForm"));
  SetTag(this, kClientWidth);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
  // Held as a callable, so the height is asked for at each use and follows the window to another
  // screen. With no screen at all it answers 32767, the same limit LayoutMainPanels applies.
  ScreenHeight = [this] {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 32767;
  };
  // The client area comes first because the bars and the notebook panel are created as its
  // children.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client_);
  BuildMenus();
  BuildBars();
  BuildNotebook();
  BuildDesignedFields();
  BuildComboBoxes();
}

// The core's hooks and the exception handler point into this window: they go
// back to their defaults with it.
TMainPelmarForm::~TMainPelmarForm() {
  // A window that was never started leaves the shared hooks, steps and exception handler alone,
  // since another window may be using them.
  if (!started_) return;
  if (MainPelmarForm == this) MainPelmarForm = nullptr;
  core::ResetHooks();
  mainSteps() = MainSteps{};
  SetApplicationExceptionHandler(nullptr);
}

void TMainPelmarForm::BuildMenus() { BuildMainMenus(*this, viewItems_); }

void TMainPelmarForm::BuildBars() {
  for (int i = 0; i < kMainBarCount; ++i) {
    // The titles panel lies inside the notebook, so BuildNotebook makes it and fills this slot.
    // Until then the slot must not be used.
    if (static_cast<MainBar>(i) == MainBar::Titles) continue;
    auto* bar = new QFrame(client_);
    bar->setObjectName(QString::fromLatin1(kBars[i].name));
    // The first three rows are the tool bars, and only these get a frame.
    bar->setFrameShape(i <= 2 ? QFrame::StyledPanel : QFrame::NoFrame);
    if (kBars[i].hint[0] != '\0') SetHint(bar, QString::fromLatin1(kBars[i].hint));
    bars_[i] = bar;
  }
  // The three tool bars are filled after the loop, once their frames exist in bars_.
  BuildEstimateBar(bars_[0]);
  BuildComponentBar(bars_[1]);
  BuildReportBar(bars_[2]);
  QWidget* hintBar = bars_[static_cast<int>(MainBar::HintBar)];
  hintLabel_ = new QLabel(hintBar);
  hintLabel_->setObjectName(QStringLiteral("HintBarPanel"));
  hintLabel_->setGeometry(0, 0, 685, kThinBarHeight);
  hintLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TMainPelmarForm::BuildEstimateBar(QWidget* bar) {
  // Nine buttons of 25 pixels from 4 on end at 229, just short of the first label at 236. A tenth
  // would run into it.
  const std::array<ToolButtonDesign, 9> buttons{{
      {"NewCOCOMOSpeedButton", "C+", "Create a new COCOMO estimate"},
      {"NewCOSYSMOSpeedButton", "S+", "Create a new COSYSMO estimate"},
      {"OpenSpeedButton", "Op", "Open an estimate"},
      {"SaveSpeedButton", "Sv", "Save the estimate"},
      {"AutoCalcButton", "=", "Automatic estimation"},
      {"SpeedButton6", "DET", "Detail Report"},
      {"SpeedButton7", "GMI", "Graph Milestones"},
      {"SpeedButton8", "GST", "Graph Staffing"},
      {"EstimateListSpeedButton", "EL", "List of estimates"},
  }};
  int left = 4;
  for (const ToolButtonDesign& b : buttons) {
    NewToolButton(bar, b.name, QString::fromLatin1(b.caption), QString::fromLatin1(b.hint), left);
    left += 25;
  }
  NewLabel(bar, QStringLiteral("Estimate:"), 236, 7);
  NewLabel(bar, QStringLiteral("ID:"), 452, 7);
  NewLabel(bar, QStringLiteral("Model:"), 530, 7);
  // Starts empty with a fixed width of 134, ending at 706 inside the 710 of the window; the name
  // lets other code find it to write the model.
  QLabel* model = NewLabel(bar, QString(), 572, 7, 134);
  model->setObjectName(QStringLiteral("ModelNameLabel"));
}

void TMainPelmarForm::BuildComponentBar(QWidget* bar) {
  // Uses the same spacing as the estimate bar, so the buttons and labels of the two bars line up.
  const std::array<ToolButtonDesign, 9> buttons{{
      {"SpeedButtonMakeComp", "+", "Add a component"},
      {"SpeedButtonMakeSubComp", "+>", "Add a sub-component"},
      {"SpeedButtonUp", "Up", "Go to the parent component"},
      {"SpeedButtonDown", "Dn", "Go to the first sub-component"},
      {"SpeedButtonPrev", "<", "Go to the previous component"},
      {"SpeedButtonNext", ">", "Go to the next component"},
      {"SpeedButtonDeleteComp", "X", "Delete the component"},
      {"ComponentListSpeedButton", "L", "List of components"},
      {"ComponentTreeViewSpeedButton", "T", "Tree of components"},
  }};
  int left = 4;
  for (const ToolButtonDesign& b : buttons) {
    NewToolButton(bar, b.name, QString::fromLatin1(b.caption), QString::fromLatin1(b.hint), left);
    left += 25;
  }
  NewLabel(bar, QStringLiteral("Component:"), 236, 7);
  NewLabel(bar, QStringLiteral("ID:"), 452, 7);
  NewLabel(bar, QStringLiteral("Increment:"), 530, 7);
  QLabel* increment = NewLabel(bar, QStringLiteral("1"), 600, 7, 24);
  increment->setObjectName(QStringLiteral("CIncrement"));
  // Stands two pixels right of the increment number, which ends at 600 + 24 = 624.
  auto* spin = new TMySpinButton(bar);
  spin->setObjectName(QStringLiteral("IncrementButton"));
  spin->move(626, 5);
}

void TMainPelmarForm::BuildReportBar(QWidget* bar) {
  // The 25 buttons end at 5 + 25 * 25 = 630, which leaves 80 pixels, or room for three more.
  int left = 5;
  for (const ToolButtonDesign& b : kReportButtons) {
    NewToolButton(bar, b.name, QString::fromLatin1(b.caption), QString::fromLatin1(b.hint), left);
    left += 25;
  }
}

void TMainPelmarForm::BuildNotebook() {
  notebookPanel_ = new QWidget(client_);
  notebookPanel_->setObjectName(QStringLiteral("Panel_for_Notebook"));
  titlesPanel_ = new QLabel(notebookPanel_);
  titlesPanel_->setObjectName(QString::fromLatin1(kBars[static_cast<int>(MainBar::Titles)].name));
  // A label does not paint its own background by default, so the colour set below would not show
  // without this.
  titlesPanel_->setAutoFillBackground(true);
  QPalette titles = titlesPanel_->palette();
  titles.setColor(QPalette::Window, QColor(0, 220, 220));
  titlesPanel_->setPalette(titles);
  SetTag(titlesPanel_, kKeepDesignedColours);
  bars_[static_cast<int>(MainBar::Titles)] = titlesPanel_;
  notebook_ = new QStackedWidget(notebookPanel_);
  notebook_->setObjectName(QStringLiteral("EWNotebook"));
  tabSet_ = new QTabBar(notebookPanel_);
  tabSet_->setObjectName(QStringLiteral("TabSet1"));
  // The tabs hang below the pages, so they are drawn rounded at the bottom.
  tabSet_->setShape(QTabBar::RoundedSouth);
  tabSet_->setDrawBase(false);
  tabSet_->setExpanding(false);
  tabSet_->setUsesScrollButtons(true);
  InstallNotebookKeys(*tabSet_);
  for (const char* name : kNotebookPageNames) {
    // Created without a parent because addWidget gives the page to the notebook, which then owns
    // it.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    notebook_->addWidget(page);
  }
  // Tabs and pages are numbered separately, so the tab is translated first. A negative result
  // means no page belongs to it, as when the bar reports -1 for no current tab, and the notebook
  // stays where it is.
  connect(tabSet_, &QTabBar::currentChanged, this, [this](int tab) {
    const int page = NotebookPageOfTab(*this, tab);
    if (page >= 0) notebook_->setCurrentIndex(page);
  });
  // F1 on a control of the page shown without a context of its own, on the
  // tabs, on the titles, or in the window with nothing focused (a dialog
  // closed where no window manager gives the focus back) describes the page.
  connect(notebook_, &QStackedWidget::currentChanged, this,
          [this](int page) { setProperty("HelpContext", kFirstPageHelpContext + page); });
  // Page 0 became current when it was added, before the connection above existed, so its context
  // has to be set by hand.
  setProperty("HelpContext", kFirstPageHelpContext);
}

QWidget* TMainPelmarForm::Bar(MainBar bar) const { return bars_[static_cast<int>(bar)]; }

QString TMainPelmarForm::HintText() const { return hintLabel_->text(); }

// Searches all descendants and returns null when the name is absent or belongs to another kind of
// control; callers have to allow for that.
TMyEdit* TMainPelmarForm::Field(const char* name) const { return findChild<TMyEdit*>(QString::fromLatin1(name)); }

TMyComboBox* TMainPelmarForm::ComboBox(const char* name) const {
  return findChild<TMyComboBox*>(QString::fromLatin1(name));
}

// Can be run again whenever a View item or AutoestHeight changes, since every position is worked
// out afresh from the check marks. It needs all bars and the notebook to exist.
void TMainPelmarForm::LayoutMainPanels() {
  auto shown = [this](MainBar bar) { return ViewItem(bar)->isChecked(); };
  for (int i = 0; i < kMainBarCount; ++i) bars_[i]->setVisible(viewItems_[i]->isChecked());
  const int notebookHeight = shown(MainBar::Titles) ? kNotebookWithTitles : kNotebookWithoutTitles;
  // The first four entries go above the notebook and the last two below it, so the loops depend on
  // this order. With the three tool bars, titles, hint bar and status bar shown and Autoest
  // hidden, the notebook starts at 3 * 29 = 87, ends at 87 + 319 = 406, and the client height is
  // 406 + 2 * 19 = 444.
  const std::array<std::pair<MainBar, int>, 6> stack{{{MainBar::EstimateBar, kBarHeight},
                                                      {MainBar::ComponentBar, kBarHeight},
                                                      {MainBar::ReportBar, kBarHeight},
                                                      {MainBar::Autoest, AutoestHeight},
                                                      {MainBar::HintBar, kThinBarHeight},
                                                      {MainBar::StatusBar, kThinBarHeight}}};
  int top = 0;
  for (int i = 0; i < 4; ++i) {
    // A hidden bar takes no space and keeps its old geometry until it is shown again.
    if (!shown(stack[i].first)) continue;
    Bar(stack[i].first)->setGeometry(0, top, kClientWidth, stack[i].second);
    top += stack[i].second;
  }
  notebookPanel_->setGeometry(0, top, kClientWidth, notebookHeight);
  top += notebookHeight;
  for (int i = 4; i < 6; ++i) {
    if (!shown(stack[i].first)) continue;
    Bar(stack[i].first)->setGeometry(0, top, kClientWidth, stack[i].second);
    top += stack[i].second;
  }
  const int titles = shown(MainBar::Titles) ? kTitlesHeight : 0;
  titlesPanel_->setGeometry(0, 0, kClientWidth, kTitlesHeight);
  // The pages get 319 - 24 - 21 = 274 pixels with titles and 295 - 0 - 21 = 274 without.
  notebook_->setGeometry(0, titles, kClientWidth, notebookHeight - titles - kTabSetHeight);
  tabSet_->setGeometry(0, notebookHeight - kTabSetHeight, kClientWidth, kTabSetHeight);
  const int h = top;
  // Thrown before LaidOutHeight and the window size change, though the panels inside have already
  // been moved.
  if (h + FrameHeight > 32767) throw std::range_error("Range check error");
  LaidOutHeight = h + FrameHeight;
  client_->setFixedSize(kClientWidth, h);
  setFixedSize(kClientWidth, h + FrameHeight);
}

// A status tip set by SetHint has already lost its short part and is shown whole; an empty hint
// clears the bar.
void TMainPelmarForm::ShowLongHint(const QString& hint) {
  int bar = hint.indexOf(QLatin1Char('|'));
  hintLabel_->setText(bar < 0 ? hint : hint.mid(bar + 1));
}

void TMainPelmarForm::AppException(const std::string& message) {
  ShowApplicationException(*this, message);
}

// Commits the field or breakage cell being edited; then no control of the
// window keeps the focus.
void TMainPelmarForm::EWExitControl() {
  Log("In EWExitControl()...");
  // The commit comes first because it finds the control to commit through the focus, which the
  // next step takes away. The focus is then read again, as the commit may have moved it.
  CommitControl();
  if (QWidget* still = focusWidget(); still != nullptr && still->window() == this) still->clearFocus();
  Log("...Leaving EWExitControl()");
}

void TMainPelmarForm::CommitControl() {
  // The window's own focused control, also while another window is active.
  QWidget* focus = focusWidget();
  if (focus == nullptr || focus->window() != this) return;
  // While a breakage cell is being edited, the focus is on an editor inside the grid, not on the
  // grid itself, hence the ancestor test. Other kinds of control have nothing to commit here.
  if (auto* field = qobject_cast<TMyEdit*>(focus)) {
    GetInputExit(field);
  } else if (QTableWidget* grid = BreakageGrid(*this);
             grid != nullptr && (focus == grid || grid->isAncestorOf(focus))) {
    CommitBreakageGrid(*this);
  }
}

// Activation work is posted, so a key can arrive before it has run. Any such call still waiting is
// taken from the queue and carried out now, so the key meets an activated window and the work is
// not done twice.
void TMainPelmarForm::KeyDown(TMyEdit* field, int& key) {
  if (platform::RemovePendingMessage(this, um_EWActivateNone)) EWActivateNone(*this);
  if (platform::RemovePendingMessage(this, um_EWActivate)) EWActivate(*this);
  GetInputKeyDown(field, key);
}

void TMainPelmarForm::KeyPress(TMyEdit* field, char& key) {
  // The typed character is kept because GetInputKeyPress can change key, with 0 marking a
  // character it has used up. After that, or after Escape (27), DELAYMyEdit takes the focus back.
  const char typed = key;
  GetInputKeyPress(field, key);
  if (field->objectName() == QLatin1String("DELAYMyEdit") && (key == 0 || typed == 27)) {
    field->setFocus(Qt::OtherFocusReason);
  }
}

bool TMainPelmarForm::event(QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange && started_) WMSysColorChange();
  if (event->type() == QEvent::StatusTip) {
    ShowLongHint(static_cast<QStatusTipEvent*>(event)->tip());
    // Ends the handling here, so QMainWindow does not also process the tip. The palette event
    // above does go on to the base class.
    return true;
  }
  return QMainWindow::event(event);
}

// The totals are coloured last because the loop over all top-level windows includes this one, and
// their tool tip colours have to stand after it.
void TMainPelmarForm::WMSysColorChange() {
  SetHintColour();
  for (QWidget* form : QApplication::topLevelWidgets()) ColorForm(form);
  ColorTotalsLikeToolTips();
}

// Closing the window ends the program as QUIT does; the window stays when the
// user cancels.
void TMainPelmarForm::closeEvent(QCloseEvent* event) {
  // The event is refused in either case, so Qt does not close the window by itself; ending the
  // program is left to the QUIT command.
  event->ignore();
  commands::DoCommand("QUIT");
}

// The work is posted so that it runs after Qt has finished changing the activation, and so that
// KeyDown can bring it forward. Changes before the window is started are not acted on.
void TMainPelmarForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && started_) {
    if (isActiveWindow()) {
      Log("EW ACTIVATE");
      platform::PostMessageCall(this, um_EWActivate, [this] { EWActivate(*this); });
    } else {
      Log("Main Form DE-Activate...PostMess,ew,deact)");
      platform::PostMessageCall(this, um_EWDeActivate, [this] { EWDeActivate(*this); });
    }
  }
  QMainWindow::changeEvent(event);
}

void TMainPelmarForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  Log("MainForm.FormShow sending AFTERSHOW message");
  // Posted so that AfterShow runs once control is back in the event loop. Each further show event
  // posts it again.
  platform::PostMessageCall(this, um_AfterShow, [this] { AfterShow(*this); });
}

void TMainPelmarForm::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is let in at this point; dropEvent sorts out those that are not local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Dropped files are opened one after another once the field being edited
// has been committed.
void TMainPelmarForm::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  // A drop of only remote addresses is left unaccepted and changes nothing.
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  QueueDroppedFiles(*this, paths);
}

// Ctrl+P prints the window. (F1 goes to the help of the control it was
// pressed in, as in every window: ui/help/HelpKeys.h.)
void TMainPelmarForm::keyPressEvent(QKeyEvent* event) {
  // Only the Control bit is tested, so Ctrl+Shift+P prints as well. Other keys go on to the base
  // class.
  if (event->key() == Qt::Key_P && (event->modifiers() & Qt::ControlModifier)) {
    PrintForm(*this);
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

}  // namespace ui
