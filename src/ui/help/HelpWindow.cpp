#include "ui/help/HelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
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
#include "platform/qt/WindowPrint.h"
#include "ui/controls/ColorForm.h"

namespace ui {

namespace {

struct HelpPage {
  int first;
  int last;
  const char* page;
};

// Contexts of the windows and fields and the page that tells about them.
constexpr HelpPage kHelpPages[] = {
    {1, 1, "index.html"},
    {1000, 1099, "drivers.html#cost"},
    {2002, 2002, "component.html#name"},
    {2003, 2003, "component.html#id"},
    {3001, 3006, "size.html#adapted"},
    {4001, 4001, "size.html#fp"},
    {5000, 5000, "costs.html#cost"},
    {5001, 5001, "size.html#distribution"},
    {6001, 6001, "size.html#new"},
    {6002, 6002, "size.html#breakage"},
    {7001, 7001, "maintenance.html#amcf"},
    {7002, 7002, "maintenance.html#pact"},
    {8001, 8001, "component.html#comment"},
    {12001, 12001, "component.html#list"},
    {12002, 12002, "estimate.html#list"},
    {12008, 12008, "component.html#list"},
    {13000, 13000, "reports.html#reports"},
    {15001, 15001, "schedule.html#constrain"},
    {20001, 20001, "estimate.html#name"},
    {20002, 20002, "estimate.html#id"},
    {21001, 21001, "models.html#model"},
    {21004, 21004, "drivers.html#prec"},
    {21005, 21005, "drivers.html#flex"},
    {21006, 21006, "drivers.html#resl"},
    {21007, 21007, "drivers.html#team"},
    {21008, 21008, "drivers.html#pmat"},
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
};

// The drivers the help page describes one by one (the contexts the Cost
// Driver Editor and the Cost Driver Wizard ask for); any other driver
// context shows the page's introduction.
bool DescribedDriver(int context) {
  return (context >= 1000 && context <= 1020) || (context >= 1050 && context <= 1063) ||
         (context >= 1070 && context <= 1081) || context == 1090;
}

QString PageOf(int context) {
  if (DescribedDriver(context)) return QStringLiteral("drivers.html#d%1").arg(context);
  for (const HelpPage& p : kHelpPages) {
    if (context >= p.first && context <= p.last) return QString::fromLatin1(p.page);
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
  return {QString::fromStdString(core::ProductNameAndVersion() + " Help"), HelpPageOf};
}

TRTFHelpForm::TRTFHelpForm(HelpBook book)
    : QWidget(nullptr, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      book_(std::move(book)) {
  setObjectName(QStringLiteral("RTFHelpForm"));
  setWindowTitle(book_.caption);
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
// section of the page already loaded would scroll nowhere.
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
  show();
  raise();
  activateWindow();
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
