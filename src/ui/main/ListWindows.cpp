/*
 * Keeps the list and tree windows in step with the estimate data and turns the user's choices into
 * commands. The core calls the refresh functions through its hooks; these gather names or
 * components and hand them to a window, which compares them with what it shows and rebuilds only
 * when they differ. In the other direction a selection becomes a quoted command line for
 * DoCommand, and the Refreshing flag marks changes that come from a refresh. The two modal dialogs
 * fill themselves when constructed, and their choice is read after RunModal returns.
 */
#include "ui/main/ListWindows.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <unordered_map>

#include "commands/CommandQueue.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/TextHelpers.h"
#include "core/WindowRules.h"
#include "platform/Beep.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PostedCalls.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/FormPosition.h"
#include "ui/main/MainMenus.h"
#include "ui/controls/FormFrame.h"
#include "platform/qt/WindowActivation.h"

namespace ui {

namespace {

constexpr int kTreeActivateMessage = 1325;

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

void SendQuoted(const std::string& word, const QString& name) {
  std::string quoted;
  // A name that QuoteText refuses sends no command at all.
  if (core::QuoteText(platform::QStringToText(name), quoted)) commands::DoCommand(word + " " + quoted);
}

// Takes a snapshot of the current estimate's components, empty when there is no estimate.
// ListComponentsPreOrder has to run first, as it gives the count up to which PreOrderList is read.
std::vector<core::ComponentRecord*> PreOrderComponents() {
  std::vector<core::ComponentRecord*> components;
  if (core::curest == nullptr) return components;
  const int count = core::ListComponentsPreOrder();
  // PreOrderList is read from index 1, while the returned vector starts at 0.
  for (int i = 1; i <= count; ++i) components.push_back(core::PreOrderList[i]);
  return components;
}

// Every list window prints itself on Ctrl+P, and closes by Escape, Ctrl+W
// and Ctrl+F4 as by its Close button.
class ToolWindow : public QWidget {
 public:
  ToolWindow(QWidget* owner, const char* name, const char* caption) : QWidget(owner, Qt::Tool) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    resize(220, 300);
    layout_ = new QVBoxLayout(this);
    platform::InstallCloseKeys(*this, true);
  }
  QVBoxLayout* Layout() const { return layout_; }
  // True while a refresh changes the entries, so that the selection handlers do not take the
  // program's own changes for the user's and send a command.
  bool Refreshing = false;

  void AddCloseButton(const char* name) {
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QString::fromLatin1(name));
    // Closing only hides the window. The object lives on, and ShowListWindow brings its entries up
    // to date when it is shown again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    layout_->addWidget(close);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_P && (event->modifiers() & Qt::ControlModifier)) PrintForm(*this);
    else QWidget::keyPressEvent(event);
  }

 private:
  QVBoxLayout* layout_;
};

// A sorted list of names; a click on an entry issues word + the name.
class NameListWindow final : public ToolWindow {
 public:
  NameListWindow(QWidget* owner, const char* name, const char* caption, const char* listName, const char* hint,
                 std::string word)
      : ToolWindow(owner, name, caption), word_(std::move(word)) {
    list_ = new QListWidget(this);
    list_->setObjectName(QString::fromLatin1(listName));
    list_->setToolTip(QString::fromLatin1(hint));
    Layout()->addWidget(list_);
    // The button's object name depends on the window's: ComponentListForm begins with C and gets
    // Close, EstimateListForm gets CloseButton.
    AddCloseButton(name[0] == 'C' ? "Close" : "CloseButton");
    connect(list_, &QListWidget::itemClicked, this, [this] { Select(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Select(); });
    ColorForm(this);
  }
  QListWidget* List() const { return list_; }

  // Names in their list order and the index of the current one.
  void Refresh(const std::vector<std::string>& names, int current) {
    // A hidden window is left as it is, so whoever shows it must refresh it afterwards.
    if (!isVisible()) return;
    Refreshing = true;
    std::vector<std::string> entries;
    for (int i = 0; i < list_->count(); ++i) entries.push_back(platform::QStringToText(list_->item(i)->text()));
    core::ListCheck check = core::CheckNameList(entries, names, current);
    // The entries are replaced only when the check calls them stale; otherwise just the current
    // row moves, which spares the list a needless rebuild.
    if (check.stale) Rebuild(names, current);
    else if (check.currentIndex >= 0) list_->setCurrentRow(check.currentIndex);
    Refreshing = false;
  }

 private:
  // Fills the list anew and then selects the current name. The index current counts in names, not
  // in the sorted rows: with names Beta, Alpha and current 0, Beta ends up in row 1.
  void Rebuild(const std::vector<std::string>& names, int current) {
    list_->clear();
    // Sorting is off while the names are added, so the list is put in order once at the end and
    // not at each insertion.
    list_->setSortingEnabled(false);
    for (const std::string& n : names) list_->addItem(platform::TextToQString(n));
    list_->setSortingEnabled(true);
    list_->sortItems();
    if (current < 0) return;
    // The second check runs on the sorted entries, because only now do the row numbers hold; a
    // negative result leaves the selection alone.
    core::ListCheck check = core::CheckNameList(
        [this] {
          std::vector<std::string> e;
          for (int i = 0; i < list_->count(); ++i) e.push_back(platform::QStringToText(list_->item(i)->text()));
          return e;
        }(),
        names, current);
    if (check.currentIndex >= 0) list_->setCurrentRow(check.currentIndex);
  }

  void Select() {
    if (Refreshing || list_->currentItem() == nullptr) return;
    SendQuoted(word_, list_->currentItem()->text());
  }

  QListWidget* list_;
  std::string word_;
};

// The component hierarchy; a selection made while the window is active
// issues GOTO.
class TreeWindow final : public ToolWindow {
 public:
  explicit TreeWindow(QWidget* owner) : ToolWindow(owner, "ComponentTreeForm", "Component Tree View") {
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView"));
    tree_->setHeaderHidden(true);
    tree_->setToolTip(QStringLiteral("Select a new Current Component"));
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A deep tree keeps every name whole: the column is as wide as its
    // widest row and the view scrolls sideways.
    tree_->setTextElideMode(Qt::ElideNone);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Layout()->addWidget(tree_);
    AddCloseButton("CloseButton");
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { Change(); });
    // A tool window counts as active with its owner and gets no activation
    // event of its own; the application's focus window tells.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) { FocusWindowChanged(focus); });
    ColorForm(this);
  }
  QTreeWidget* Tree() const { return tree_; }

  // Brings the tree in line with the components, makes the current component the current node and
  // scrolls to it. Refreshing stays set throughout, since setCurrentItem and clear can both emit
  // currentItemChanged, which would otherwise reach Change as if the user had chosen a node.
  void Refresh() {
    if (!isVisible()) return;
    Refreshing = true;
    const std::vector<core::ComponentRecord*> components = PreOrderComponents();
    QTreeWidgetItem* current = nullptr;
    // After a stale result current may already point to a node, but Rebuild deletes the nodes, so
    // it is used only in the other branch.
    if (Stale(components, current)) Rebuild(components);
    else if (current != nullptr) tree_->setCurrentItem(current);
    if (tree_->currentItem() != nullptr) ShowName(tree_->currentItem());
    Refreshing = false;
  }

 private:
  void FocusWindowChanged(QWindow* focus) {
    // focus is null when no window of the application has the focus. Without the first test it
    // would match windowHandle(), which is null too until the native window exists.
    if (focus == nullptr || focus != windowHandle()) return;
    Log("Tree FORM Activate, doing PostMessage()");
    // The refresh is handed to a posted call and not run inside the focus signal's handler.
    platform::PostMessageCall(this, kTreeActivateMessage, [this] {
      Log("MY TREE ACTIVATE msg being handled...");
      Refresh();
    });
  }

  // Walks the nodes from the top down, parents before children, beside the component list and
  // compares the names. It also notes the node of the current component in current.
  bool Stale(const std::vector<core::ComponentRecord*>& components, QTreeWidgetItem*& current) {
    size_t i = 0;
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it, ++i) {
      // More nodes than components end here: with nodes A, B, C and components A, B, i reaches 2
      // and the tree is stale.
      if (i >= components.size() || platform::QStringToText((*it)->text(0)) != components[i]->name.str()) return true;
      if (core::curest && components[i] == core::curest->curcomponent) current = *it;
    }
    // Fewer nodes than components show up here: with nodes A, B and components A, B, C the walk
    // ends at i = 2, which is not 3.
    return i != components.size();
  }

  // Builds the nodes in one pass, which works because pre-order puts a parent before its children,
  // so its node is already in the map when a child looks for it.
  void Rebuild(const std::vector<core::ComponentRecord*>& components) {
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    std::unordered_map<core::ComponentRecord*, QTreeWidgetItem*> nodes;
    for (core::ComponentRecord* c : components) {
      auto parent = nodes.find(c->parent);
      // A component whose parent is not in the map becomes a top-level node. Each node belongs to
      // the tree or to its parent node, and clear() deletes them.
      QTreeWidgetItem* node = parent == nodes.end() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parent->second);
      node->setText(0, platform::TextToQString(c->name.str()));
      node->setExpanded(true);
      nodes[c] = node;
      if (core::curest && c == core::curest->curcomponent) tree_->setCurrentItem(node);
    }
    tree_->expandAll();
    tree_->setUpdatesEnabled(true);
  }

  // Scrolls the node's whole name into view, sideways too, with as much of
  // the branch line that leads to it as there is room for.
  void ShowName(QTreeWidgetItem* node) {
    // This must come before the measuring, since it may move the view and with it the cell's
    // rectangle.
    tree_->scrollToItem(node);
    const QRect cell = tree_->visualItemRect(node);
    const int name = tree_->fontMetrics().horizontalAdvance(node->text(0)) + 8;
    const int room = tree_->viewport()->width();
    if (cell.left() >= 0 && cell.left() + name <= room) return;
    // With an indentation of 20, room 200 and a name 100 wide, the margin is 20; for a cell at 120
    // the bar moves on by 100 and the name starts at x = 20. A name wider than the room gets
    // margin 0, so its beginning shows.
    const int margin = std::max(0, std::min(tree_->indentation(), room - name));
    QScrollBar* bar = tree_->horizontalScrollBar();
    bar->setValue(bar->value() + cell.left() - margin);
  }

  void Change() {
    QTreeWidgetItem* node = tree_->currentItem();
    // Active: the application's active window is this one.
    if (Refreshing || QApplication::activeWindow() != this || node == nullptr) {
      Log("TreeView Change... was ignored");
      return;
    }
    Log("TreeView Change, doing GOTO.");
    SendQuoted("GOTO", node->text(0));
  }

  QTreeWidget* tree_;
};

// The windows belong to the main form as its children. Each QPointer turns null when its window is
// deleted, so the refresh functions test it before use.
struct Windows {
  QPointer<NameListWindow> components;
  QPointer<NameListWindow> estimates;
  QPointer<TreeWindow> tree;
};

Windows& windows() {
  static Windows w;
  return w;
}

}  // namespace

void InstallListWindows(TMainPelmarForm& form) {
  Windows& w = windows();
  w.components = new NameListWindow(&form, "ComponentListForm", "Component List", "ComponentListBox",
                                    "Select a new Current Component.", "GOTO");
  w.estimates = new NameListWindow(&form, "EstimateListForm", "Estimate List", "EstimateListBox",
                                   "Select a new Current Estimate.", "ESTSELECT");
  w.tree = new TreeWindow(&form);
  w.components->setProperty("HelpContext", 12001);
  w.tree->setProperty("HelpContext", 12008);
  w.estimates->setProperty("HelpContext", 12002);
  // The hooks are set last, when the windows they refresh exist.
  core::Hooks& h = core::hooks();
  h.RefreshComponentList = RefreshComponentList;
  h.RefreshEstimateList = RefreshEstimateList;
  h.RefreshComponentTree = RefreshComponentTree;
}

QWidget* ListWindowOf(ListWindow which) {
  Windows& w = windows();
  switch (which) {
    case ListWindow::Components: return w.components;
    case ListWindow::Estimates: return w.estimates;
    case ListWindow::Tree: return w.tree;
  }
  // Reached only for a value outside the enumeration. The cases above can also give null, before
  // InstallListWindows has run or after the windows are gone.
  return nullptr;
}

void ShowListWindow(ListWindow which) {
  QWidget* window = ListWindowOf(which);
  if (window == nullptr) return;
  try {
    // First shown centred on the main window; later where the user left it.
    if (!window->testAttribute(Qt::WA_Moved)) CentreOnOwner(*window, window->parentWidget());
    platform::ShowWithTheKeyboard(*window);
    // Refreshing must follow the showing, because Refresh returns at once for a window that is not
    // visible.
    if (which == ListWindow::Components) RefreshComponentList();
    if (which == ListWindow::Estimates) RefreshEstimateList();
    if (which == ListWindow::Tree) RefreshComponentTree();
  } catch (const std::exception& e) {
    Log(std::string("Showing a list window failed: ") + e.what());
  }
}

void RefreshComponentList() {
  if (!windows().components) return;
  std::vector<std::string> names;
  int current = -1;
  for (core::ComponentRecord* c : PreOrderComponents()) {
    // curest needs no test here: without an estimate PreOrderComponents returns nothing and the
    // loop body does not run.
    if (c == core::curest->curcomponent) current = static_cast<int>(names.size());
    names.push_back(c->name.str());
  }
  windows().components->Refresh(names, current);
}

void RefreshEstimateList() {
  if (!windows().estimates) return;
  std::vector<std::string> names;
  int current = -1;
  // Follows the linked list in its own order; the window does the sorting. current stays -1 when
  // there is no current estimate.
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    if (e == core::curest) current = static_cast<int>(names.size());
    names.push_back(e->name.str());
  }
  windows().estimates->Refresh(names, current);
}

void RefreshComponentTree() {
  if (windows().tree) windows().tree->Refresh();
}

// ---- Window List -------------------------------------------------------------

TWindowListForm::TWindowListForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WindowListForm"));
  setWindowTitle(QStringLiteral("Window List"));
  SetFrameButtons(*this, FrameButtons::SystemMenuOnly);
  setProperty("HelpContext", 14000);  // the View menu's section, which tells of this list
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("WindowListBox"));
  list_->setToolTip(QStringLiteral("Select a Window."));
  layout->addWidget(list_);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Button1"));
  layout->addWidget(ok);
  layout->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  Log("Windows:");
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w == this) continue;
    Log("    " + platform::QStringToText(w->windowTitle()) + "  Width = " + std::to_string(w->width()) +
        "  Height = " + std::to_string(w->height()));
    list_->addItem(w->windowTitle());
    // Kept in step with the line above: row i of the list stands for windows_[i], so the list must
    // not be sorted, and the windows must live until the selection is used.
    windows_.push_back(w);
  }
  ColorForm(this);
  CentreWhenFirstShown(*this, owner);
}

void TWindowListForm::ActivateSelection() {
  const int row = list_->currentRow();
  // The row is -1 when nothing is selected, and OK then does nothing.
  if (row < 0 || row >= static_cast<int>(windows_.size())) return;
  QWidget* w = windows_[row];
  Log("About to Activate this selection: " + std::to_string(row) + " " + platform::QStringToText(w->windowTitle()));
  // Only the minimised bit is cleared, so a maximised window comes back maximised.
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  platform::ShowWithTheKeyboard(*w);
}

void RunWindowList(TMainPelmarForm& form) {
  TWindowListForm dialog(&form);
  // The selection is activated after the modal run has ended, so that the dialog no longer blocks
  // the chosen window.
  if (platform::RunModal(dialog) == QDialog::Accepted) dialog.ActivateSelection();
}

// ---- Estimate pick -------------------------------------------------------------

TEstimatePickForm::TEstimatePickForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("EstimatePickForm"));
  setWindowTitle(QStringLiteral("Pick Estimate Names"));
  setProperty("HelpContext", 13017);  // the Estimate Comparison Report's section
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Pick up to 3 estimates for the Comparison Report."), this);
  layout->addWidget(label);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("EstimateCheckListBox"));
  layout->addWidget(list_);
  auto* ok = new QPushButton(QStringLiteral("Show Report"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(ok);
  layout->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  filling_ = true;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    auto* item = new QListWidgetItem(platform::TextToQString(e->name.str()), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(e == core::curest ? Qt::Checked : Qt::Unchecked);
  }
  // Sorted before the first ClickCheck because remembered_ holds row numbers, which must not shift
  // afterwards.
  list_->sortItems();
  filling_ = false;
  // Records the starting state, in which at most the current estimate is checked; itemChanged is
  // connected only after this.
  ClickCheck();
  connect(list_, &QListWidget::itemChanged, this, [this] { ClickCheck(); });
  ColorForm(this);
}

// More than three checked: the ones checked last are unchecked again with a
// beep; otherwise the checked entries are remembered.
void TEstimatePickForm::ClickCheck() {
  if (filling_) return;
  std::vector<int> checked;
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->checkState() == Qt::Checked) checked.push_back(i);
  }
  if (checked.size() <= 3) {
    remembered_ = checked;
    return;
  }
  filling_ = true;
  for (int i : checked) {
    // With rows 0, 2 and 5 remembered and row 3 newly checked, four are checked and only row 3 is
    // missing from remembered_, so it alone is unchecked. remembered_ then still matches the list.
    if (std::find(remembered_.begin(), remembered_.end(), i) != remembered_.end()) continue;
    // This emits itemChanged and so calls ClickCheck again; filling_ makes that inner call return
    // at once.
    list_->item(i)->setCheckState(Qt::Unchecked);
    platform::Beep();
  }
  filling_ = false;
}

// Adds the checked names in row order, each in double quotes: Alpha and Beta give ESTCOMPARE
// "Alpha" "Beta".
std::string TEstimatePickForm::ComparisonLine() const {
  std::string line = "ESTCOMPARE";
  bool any = false;
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->checkState() != Qt::Checked) continue;
    line += " \"" + platform::QStringToText(list_->item(i)->text()) + "\"";
    any = true;
  }
  return any ? line : std::string();
}

void RunEstimatePick(TMainPelmarForm& form) {
  TEstimatePickForm dialog(&form);
  if (platform::RunModal(dialog) != QDialog::Accepted) return;
  const std::string line = dialog.ComparisonLine();
  // Show Report with nothing checked gives an empty line, and no command is issued.
  if (!line.empty()) commands::DoCommand(line);
}

}  // namespace ui
