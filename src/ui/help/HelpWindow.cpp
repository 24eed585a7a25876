#include "ui/help/HelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "modelfiles/DriverHelpTexts.h"
#include "modelfiles/EditorServices.h"
#include "platform/HelpRequests.h"
#include "platform/VersionText.h"
#include "platform/qt/RtfText.h"
#include "platform/qt/WindowActivation.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/FormFrame.h"

namespace ui {

namespace {

struct HelpPage {
  int first;
  int last;
  const char* page;
  // The section is named after the context: the page's text + the number.
  bool numbered = false;
};

// Contexts of the windows, fields, notebook pages and menu items and the
// section that tells about them; the first row that holds a context counts.
constexpr HelpPage kHelpPages[] = {
    {1, 1, "index.html"},
    // The drivers the help describes one by one (the contexts the Cost Driver
    // Editor and the Cost Driver Wizard ask for); any other driver context
    // shows the introduction.
    {1000, 1020, "drivers.html#d", true},
    {1050, 1063, "drivers.html#d", true},
    {1070, 1081, "drivers.html#d", true},
    {1090, 1090, "drivers.html#d", true},
    {1000, 1099, "drivers.html#cost"},
    {2002, 2002, "component.html#name"},
    {2003, 2003, "component.html#id"},
    {3001, 3006, "size.html#adapted"},
    {4001, 4001, "size.html#fp"},
    {5000, 5000, "costs.html#cost"},
    {5001, 5001, "size.html#distribution"},
    {6001, 6001, "size.html#new"},
    {6002, 6002, "size.html#revl"},
    {7001, 7001, "maintenance.html#amcf"},
    {7002, 7002, "maintenance.html#pact"},
    {8001, 8001, "component.html#comment"},
    {11000, 11000, "menus.html#file"},
    {11001, 11009, "menus.html#f", true},
    {11011, 11011, "menus.html#f", true},
    {11015, 11018, "menus.html#f", true},
    {12001, 12001, "component.html#list"},
    {12002, 12002, "estimate.html#list"},
    {12008, 12008, "component.html#list"},
    {13000, 13000, "reports.html#reports"},
    {13001, 13005, "reports.html#r", true},
    {13007, 13009, "reports.html#r", true},
    {13013, 13025, "reports.html#r", true},
    {14000, 14000, "menus.html#view"},
    {15001, 15001, "schedule.html#constrain"},
    {16000, 16000, "menus.html#components"},
    {17000, 17000, "menus.html#tools"},
    {18000, 18000, "menus.html#preferences"},
    {19000, 19000, "menus.html#montecarlo"},
    {20001, 20001, "estimate.html#name"},
    {20002, 20002, "estimate.html#id"},
    {20007, 20007, "reports.html#r", true},
    {21001, 21001, "models.html#model"},
    {21004, 21004, "drivers.html#prec"},
    {21005, 21005, "drivers.html#flex"},
    {21006, 21006, "drivers.html#resl"},
    {21007, 21007, "drivers.html#team"},
    {21008, 21008, "drivers.html#pmat"},
    {kHelpMenuHelpContext, kHelpMenuHelpContext, "menus.html#help"},
    {kCommandWindowHelpContext, kCommandWindowHelpContext, "menus.html#commands"},
    {23001, 23001, "schedule.html#delay"},
    {23007, 23007, "schedule.html#start"},
    {24000, 24000, "costs.html#rates"},
    {25000, 25999, "worksheets.html#apm"},
    {26000, 26000, "worksheets.html#mnapm"},
    {27000, 27000, "estimate.html#comment"},
    {29000, 29000, "schedule.html#filter"},
    {30100, 30500, "worksheets.html#reuse"},
    {30600, 30600, "worksheets.html#fpadjust"},
    {30700, 30700, "worksheets.html#lpfp"},
    {31000, 31000, "reports.html#export"},
    {31100, 31100, "worksheets.html#labor"},
    {31200, 31200, "wizards.html#create"},
    {31300, 31300, "wizards.html#drivers"},
    // The notebook pages, in the notebook's order.
    {kFirstPageHelpContext + 0, kFirstPageHelpContext + 0, "drivers.html#cost"},
    {kFirstPageHelpContext + 1, kFirstPageHelpContext + 1, "models.html#page"},
    {kFirstPageHelpContext + 2, kFirstPageHelpContext + 2, "size.html#revl"},
    {kFirstPageHelpContext + 3, kFirstPageHelpContext + 3, "size.html#adapted"},
    {kFirstPageHelpContext + 4, kFirstPageHelpContext + 4, "size.html#fp"},
    {kFirstPageHelpContext + 5, kFirstPageHelpContext + 5, "size.html#sizing"},
    {kFirstPageHelpContext + 6, kFirstPageHelpContext + 6, "schedule.html#increments"},
    {kFirstPageHelpContext + 7, kFirstPageHelpContext + 7, "schedule.html#breakage"},
    {kFirstPageHelpContext + 8, kFirstPageHelpContext + 8, "costs.html#cost"},
    {kFirstPageHelpContext + 9, kFirstPageHelpContext + 9, "costs.html#rates"},
    {kFirstPageHelpContext + 10, kFirstPageHelpContext + 10, "maintenance.html#page"},
    {kFirstPageHelpContext + 11, kFirstPageHelpContext + 11, "schedule.html#filter"},
    {kFirstPageHelpContext + 12, kFirstPageHelpContext + 12, "schedule.html#schedule"},
    {kFirstPageHelpContext + 13, kFirstPageHelpContext + 13, "estimate.html#descr"},
};

QString PageOf(int context) {
  for (const HelpPage& p : kHelpPages) {
    if (context < p.first || context > p.last) continue;
    const QString page = QString::fromLatin1(p.page);
    return p.numbered ? page + QString::number(context) : page;
  }
  return QStringLiteral("index.html");
}

// The lines of the model's slot, none when the context or the slot is empty.
const std::vector<std::string>* ModelHelpLines(int context) {
  const int b = context - 32600;
  const int driver = b / 10;
  const int column = b % 10;
  if (driver < 1 || driver > models::kProxyMax || column < 1 || column > models::kComplexityMax) return nullptr;
  if (core::curest == nullptr || core::curest->model == nullptr) return nullptr;
  const models::HelpTextList& list = core::curest->model->HelpTextLists[driver][column];
  return list.has_value() ? &*list : nullptr;
}

// "Sorry, no help available for this topic."
constexpr int kNoHelpForTopic = 11;

}  // namespace

QString HelpPageOf(int context) { return QStringLiteral("qrc:/help/") + PageOf(context); }

HelpBook PelmarHelpBook() {
  return {QString::fromStdString(core::ProductNameAndVersion() + " Help"), HelpPageOf, 1};
}

TRTFHelpForm::TRTFHelpForm(HelpBook book)
    : QWidget(nullptr, Qt::Window), book_(std::move(book)) {
  setObjectName(QStringLiteral("RTFHelpForm"));
  SetFrameButtons(*this, FrameButtons::Maximise);
  setWindowTitle(book_.caption);
  setProperty("HelpContext", book_.contents);
  resize(710, 451);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  HelpRichEdit = new QTextBrowser(this);
  HelpRichEdit->setObjectName(QStringLiteral("HelpRichEdit"));
  HelpRichEdit->setReadOnly(true);
  layout->addWidget(HelpRichEdit);
  ColorForm(this);
  QPalette white = HelpRichEdit->palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Text, Qt::black);
  HelpRichEdit->setPalette(white);
  platform::InstallPrintShortcut(*this);
  platform::InstallCloseKeys(*this);
  // Made smaller on a screen that cannot hold it, so that its scroll bar
  // stays in sight.
  CentreWhenFirstShown(*this, nullptr, Fit::IntoScreen);
}

void TRTFHelpForm::ShowModelHelp(int context) {
  if (context < kFirstModelHelpContext || context > kLastModelHelpContext) return;
  const std::vector<std::string>* lines = ModelHelpLines(context);
  const std::string text = lines != nullptr ? platform::JoinRtfLines(*lines) : modelfiles::kNoHelpDefined;
  if (!platform::ReadRtf(text, *HelpRichEdit->document())) HelpRichEdit->clear();
  Present();
}

// The browser loads a document only when the page part of the address
// changes, and reload() loads the address it last loaded, with the fragment
// it had then. So the page is loaded afresh (a model document may have
// replaced it), and the section is asked for once the window shows: a
// hidden browser would only note the anchor, and a request for another
// section of the page already loaded would scroll nowhere. The room below
// the page is made before the section is scrolled to.
void TRTFHelpForm::ShowHelpPage(int context) {
  const QUrl section(book_.sectionOf ? book_.sectionOf(context) : QString());
  if (section.isEmpty()) {
    core::Error(kNoHelpForTopic);
    return;
  }
  HelpRichEdit->setSource(section.adjusted(QUrl::RemoveFragment));
  HelpRichEdit->reload();
  Present();
  HelpRichEdit->setSource(section);
  KeepRoomBelow();
  if (section.hasFragment()) HelpRichEdit->scrollToAnchor(section.fragment());
  else HelpRichEdit->verticalScrollBar()->setValue(0);
}

void TRTFHelpForm::KeepRoomBelow() {
  QTextFrame* root = HelpRichEdit->document()->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  const int room = HelpRichEdit->viewport()->height();
  if (static_cast<int>(format.bottomMargin()) == room) return;
  format.setBottomMargin(room);
  root->setFrameFormat(format);
}

void TRTFHelpForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepRoomBelow();
}

// A modal dialog blocks every window but its own. Help asked for from one
// (a wizard, a worksheet, the Cost Driver Editor) is therefore shown as a
// window of that dialog, so that it can be scrolled, clicked and closed
// while the dialog stays open; otherwise it belongs to no window.
void TRTFHelpForm::Present() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == this) modal = nullptr;
  winId();
  QWindow* owner = modal != nullptr ? modal->window()->windowHandle() : nullptr;
  if (windowHandle()->transientParent() != owner) windowHandle()->setTransientParent(owner);
  platform::ShowWithTheKeyboard(*this);
}

// Escape closes the help, and only the help.
void TRTFHelpForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TRTFHelpForm::ShowHelpContext(int context) {
  if (context >= kFirstModelHelpContext && context <= kLastModelHelpContext) ShowModelHelp(context);
  else ShowHelpPage(context);
}

void InstallProgramHelpTexts() {
  core::hooks().BuildDriverHelpTexts = modelfiles::BuildDriverHelpTexts;
  core::hooks().GetFileVersionText = [] { return platform::FamilyVersionText(platform::kProgramFileVersion); };
}

void InstallHelpPages(TRTFHelpForm& form) {
  platform::InstallHelpViewer([&form](int context) { form.ShowHelpPage(context); });
}

void InstallHelpWindow(TRTFHelpForm& form) {
  platform::InstallHelpViewer([&form](int context) { form.ShowHelpContext(context); });
  core::hooks().ShowModelHelp = [&form](int context) { form.ShowModelHelp(context); };
  core::hooks().ShowHelpTopic = [](int topic) { platform::ShowHelpContext(topic); };
}

}  // namespace ui
