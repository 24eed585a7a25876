/*
 * Keeps the tab bar, the notebook pages and the title line in step with the current estimate's
 * model. A page is known by its caption, kept as the widget's object name, and a tab finds its
 * page by equal text, so tab and page numbers may differ. Captions must be adapted before the tabs
 * are rebuilt, because the tabs copy them. The title is derived from the current page's caption
 * and is refreshed whenever the notebook changes page. Installation makes these routines available
 * as main window steps.
 */
#include "ui/main/MainTabs.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <array>

#include "commands/FileState.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/MainSteps.h"
#include "ui/main/TotalsTexts.h"

namespace ui {

namespace {

// Serves as an index into both kPages and the notebook, so the two must keep the same page order.
constexpr int kSizingPage = 5;
constexpr uint8_t kCOSYSMO = 3;

// Tells whose name completes a page's title.
enum class Named { Component, Estimate, Both };

struct PageRow {
  const char* caption;
  const char* cosysmoCaption;
  const char* title;  // for pages 0 and 1 chosen by model kind
  Named named;
};

// The row number is the page number. Captions are also lookup keys, so a caption must not appear
// in two different rows. The doubled ampersand is Qt's way to show a single one on a tab, and it
// takes part in the comparisons.
const std::array<PageRow, kNotebookPageCount> kPages{{
    {"Drivers && Size", "Cost Drivers", nullptr, Named::Component},
    {"Model", "Model", nullptr, Named::Estimate},
    {"REVL", "Requirements Volatility", "Requirements Evolution && Volatility for Component: ", Named::Component},
    {"Reuse", "Reuse", "Reuse Settings for Component: ", Named::Component},
    {"Function Points", "Function Points", "Function Point Settings for Component: ", Named::Component},
    {"Sizing", "Sizing", "Size Settings for Component: ", Named::Component},
    {"Increments", "Increments", "Incremental Settings for Estimate: ", Named::Estimate},
    {"Breakage", "Breakage", "Increment Breakage for Estimate: ", Named::Estimate},
    {"Costs", "Costs", "Costs for Component: ", Named::Component},
    {"Rates", "Labor Rates", "Labor Rates for Estimate: ", Named::Estimate},
    {"Maint.", "Maint.", "Maintenance Settings for Component: ", Named::Component},
    {"Filter", "Filter", "Custom Effort && Schedule Filters for Estimate: ", Named::Estimate},
    {"Schedule", "Schedule", "Schedule for Estimate: ", Named::Estimate},
    {"Descr.", "Description", nullptr, Named::Both},
}};

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

bool Replaying() { return commands::ReadingEstimateFile || commands::ImportingUSCFile; }

// The page must be 0 or 1, as there are only two rows and the page is not checked here.
// NotebookTitle keeps to this by handling the description page, which also has no fixed title,
// beforehand. A kind outside 0 to 3 gives an empty text.
std::string KindTitle(int page, int kind) {
  static const std::array<std::array<const char*, 4>, 2> titles{{
      {"COCOMO 81 Cost Drivers for Component: ", "COCOMO 81 Cost Drivers for Component: ",
       "COCOMO II Cost Drivers for Component: ", "COSYSMO Cost Drivers for Component: "},
      {"COCOMO 81 Development Mode for Estimate: ", "COCOMO 81 Development Mode for Estimate: ",
       "COCOMO II Scale Factors for Estimate: ", "COSYSMO Model for Estimate: "},
  }};
  return kind >= 0 && kind <= 3 ? titles[page][kind] : std::string();
}

QString Caption(QWidget* page) { return page->objectName(); }

bool IsCosysmo() {
  return core::curest != nullptr && core::curest->model != nullptr && core::curest->model->ModelKind == kCOSYSMO;
}

int IndexOfTab(QTabBar* tabs, const QString& caption) {
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i) == caption) return i;
  }
  return -1;
}

int IndexOfPage(QStackedWidget* notebook, const QString& caption) {
  for (int i = 0; i < notebook->count(); ++i) {
    if (Caption(notebook->widget(i)) == caption) return i;
  }
  return -1;
}

// The first tab is added without looking at its visibility flag, so the bar has at least one tab.
// For COSYSMO that is Sizing: with pages 0, 1 and 5 visible the order becomes Sizing, Cost
// Drivers, Model. The test against first prevents a second Sizing tab.
void RebuildTabs(QTabBar* tabs, QStackedWidget* notebook, const models::ModelRecord& model) {
  while (tabs->count() > 0) tabs->removeTab(tabs->count() - 1);
  const int first = model.ModelKind == kCOSYSMO ? kSizingPage : 0;
  tabs->addTab(Caption(notebook->widget(first)));
  for (int i = 0; i < kNotebookPageCount && i < notebook->count(); ++i) {
    if (model.VisiblePages[i] != 0 && i != first) tabs->addTab(Caption(notebook->widget(i)));
  }
}

// Selects the tab; a tab other than the selected one shows its page.
void SelectTab(TMainPelmarForm& form, int tab, int selectedBefore) {
  QTabBar* tabs = form.TabSet();
  {
    // With the tab bar silent, the page is changed only by the lines below.
    QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(tab);
  }
  // The same tab number may stand for another page after a rebuild, so the page shown is compared
  // as well before leaving early.
  if (tab == selectedBefore && NotebookPageOfTab(form, tab) == form.Notebook()->currentIndex()) return;
  int page = NotebookPageOfTab(form, tab);
  if (page >= 0) form.Notebook()->setCurrentIndex(page);
}

}  // namespace

std::string PageCaption(int page, bool cosysmo) {
  if (page < 0 || page >= kNotebookPageCount) return std::string();
  return cosysmo ? kPages[page].cosysmoCaption : kPages[page].caption;
}

// Accepts the caption of either model kind, so a page is found both before and after its caption
// is adapted.
int PageOfCaption(const std::string& caption) {
  for (int i = 0; i < kNotebookPageCount; ++i) {
    if (caption == kPages[i].caption || caption == kPages[i].cosysmoCaption) return i;
  }
  return -1;
}

// The caption picks the row, and the row picks the text and the name. "Reuse" gives "Reuse
// Settings for Component: " and the component's name; "Drivers && Size" with kind 2 gives the
// COCOMO II cost driver title. An unknown caption gives an empty title.
std::string NotebookTitle(const std::string& caption, int modelKind, const std::string& estimateName,
                          const std::string& componentName) {
  const int page = PageOfCaption(caption);
  if (page < 0) return std::string();
  const PageRow& row = kPages[page];
  if (row.named == Named::Both) return "Description of Component " + componentName + " and Estimate " + estimateName;
  const std::string text = row.title != nullptr ? std::string(row.title) : KindTitle(page, modelKind);
  // Without this, an unknown model kind would leave a bare name as the title.
  if (text.empty()) return text;
  return text + (row.named == Named::Component ? componentName : estimateName);
}

// Gives -1 for a tab number out of range and for a tab whose text matches no page.
int NotebookPageOfTab(TMainPelmarForm& form, int tab) {
  if (tab < 0 || tab >= form.TabSet()->count()) return -1;
  return IndexOfPage(form.Notebook(), form.TabSet()->tabText(tab));
}

void AdaptPageCaptions() {
  TMainPelmarForm* form = MainPelmarForm;
  if (form == nullptr) return;
  const bool cosysmo = IsCosysmo();
  for (int i = 0; i < form->Notebook()->count() && i < kNotebookPageCount; ++i) {
    QWidget* page = form->Notebook()->widget(i);
    // This is the caption of the other model kind. Only a page that still carries it is renamed,
    // for example "REVL" to "Requirements Volatility" for COSYSMO; a second run changes nothing.
    const QString from = QString::fromLatin1(cosysmo ? kPages[i].caption : kPages[i].cosysmoCaption);
    if (Caption(page) == from) page->setObjectName(QString::fromLatin1(PageCaption(i, cosysmo).c_str()));
  }
}

void AdaptTabSet() {
  TMainPelmarForm* form = MainPelmarForm;
  if (form == nullptr) return;
  QStackedWidget* notebook = form->Notebook();
  QTabBar* tabs = form->TabSet();
  // Caption, tab and page are noted before the rebuild, which empties the bar and so loses the
  // selected tab.
  const QString remembered = notebook->currentWidget() ? Caption(notebook->currentWidget()) : QString();
  const int tabBefore = tabs->currentIndex();
  const int pageBefore = notebook->currentIndex();
  if (core::curest == nullptr || core::curest->model == nullptr) return;
  {
    // Each removal or addition could otherwise report a new current tab while the bar is only
    // partly built.
    QSignalBlocker quiet(tabs);
    RebuildTabs(tabs, notebook, *core::curest->model);
    // The old number is kept where it still exists, though it may now belong to a different page;
    // the choice below settles that.
    tabs->setCurrentIndex(tabBefore < tabs->count() ? tabBefore : 0);
  }
  GetInputAbandon(form);
  const int a = IndexOfTab(tabs, remembered);
  const int b = IndexOfPage(notebook, remembered);
  // The Model page is followed to its new place: if its tab moves from 1 to 2, tab 2 is selected.
  // For other pages, a changed tab number leads to the first tab instead.
  if (remembered == QLatin1String("Model") && a >= 0 && b >= 0) {
    Log("AdaptTabSet: Still on Model page");
    // Another page stays selected only if its caption still has both a tab and a page, each at its
    // former number.
    SelectTab(*form, a, tabBefore);
  } else if (a < 0 || a != tabBefore || b < 0 || b != pageBefore) {
    Log("AdaptTabSet: Switching to first page via click");
    SelectTab(*form, 0, tabBefore);
  } else {
    Log("AdaptTabSet: Page is the same as it was");
    SelectTab(*form, a, tabBefore);
  }
}

void FillInNotebookTitle() {
  TMainPelmarForm* form = MainPelmarForm;
  // Skipped while an estimate file is read or imported, so the title is not redone for each step
  // of it.
  if (form == nullptr || Replaying()) return;
  auto* label = form->findChild<QLabel*>(QStringLiteral("NotebookTitleLabel"));
  if (label == nullptr) return;
  core::EstimateRecord* e = core::curest;
  if (e == nullptr || e->curcomponent == nullptr) {
    label->clear();
    return;
  }
  QWidget* page = form->Notebook()->currentWidget();
  const std::string caption = page ? platform::QStringToText(Caption(page)) : std::string();
  // Without a model, kind 0 is used, so the first two pages get their COCOMO 81 titles.
  const int kind = e->model != nullptr ? e->model->ModelKind : 0;
  const std::string title = NotebookTitle(caption, kind, e->name.str(), e->curcomponent->name.str());
  // The title is empty in this case, so the label is blanked after the log entry.
  if (PageOfCaption(caption) < 0) Log("Unknown page in FillInNotebookTitle");
  label->setText(platform::TextToQString(SingleAmpersands(title)));
}

void InstallNotebookTabs(TMainPelmarForm& form) {
  // The tabs take their text from the object name, so it must be set before the first rebuild.
  form.Notebook()->widget(kSizingPage)->setObjectName(QStringLiteral("Sizing"));
  QWidget* titles = form.Bar(MainBar::Titles);
  // FillInNotebookTitle finds the label by this object name. A label that already exists is used
  // again, so there is never a second one.
  if (titles->findChild<QLabel*>(QStringLiteral("NotebookTitleLabel")) == nullptr) {
    auto* label = new QLabel(titles);
    label->setObjectName(QStringLiteral("NotebookTitleLabel"));
    // Estimate and component names are part of the text; plain format shows characters such as <
    // as typed instead of reading them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(8, 4, 694, 16);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
  }
  // Having the form as context ends the connection when the form is destroyed.
  QObject::connect(form.Notebook(), &QStackedWidget::currentChanged, &form, [] { FillInNotebookTitle(); });
  MainSteps& steps = mainSteps();
  steps.AdaptPageCaptions = [] { AdaptPageCaptions(); };
  steps.AdaptTabSet = [] { AdaptTabSet(); };
  steps.FillInNotebookTitle = [] { FillInNotebookTitle(); };
}

}  // namespace ui
