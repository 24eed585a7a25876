#pragma once
// The model editor started into its main window: the world of the editor's
// tests (tormet/TormetFixture.h) with the settings kept in a real settings
// file of a folder of the test's own, and the window's seams installed.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "editor/gui/MainForm.h"
#include "platform/FileDialogs.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtRegistry.h"
#include "platform/qt/WindowPrint.h"
#include "support/ConfigHome.h"
#include "support/TestPaths.h"
#include "support/TempDir.h"
#include "tormet/TormetFixture.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/PelmarApplication.h"

namespace tormetgui {

using tormettest::ProgramEnded;

// The worked COCOMO II histories (docs/cocomo2_history.hcmd), 40 lines.
inline std::string WorkedHistoryFile() {
  return (std::filesystem::path(PELMAR_TEST_DATA).parent_path().parent_path() / "docs" / "cocomo2_history.hcmd")
      .string();
}

class TormetWindowTest : public tormettest::TormetTest {
 protected:
  void SetUp() override {
    TormetTest::SetUp();
    commands::ResetCommandQueue();
    configHome_.emplace(folder_.Path().string());
    registry_ = std::make_unique<platform::QtRegistry>("Marvolin", "Tormet for Halvermont");
    platform::InstallRegistry(registry_.get());
  }
  void TearDown() override {
    form_.reset();
    platform::InstallRegistry(nullptr);
    registry_.reset();
    configHome_.reset();
    ui::SetApplicationExceptionHandler(nullptr);
    ui::SetInputCommandSender(nullptr);
    platform::SetWindowPrintSink(nullptr);
    commands::ResetCommandQueue();
    TormetTest::TearDown();
  }

  // Makes the window and runs its start-up; the exit status when the
  // program ended in it, -1 when it goes on (the window is then shown).
  int Start() {
    form_ = std::make_unique<editor::gui::TMainPelmarForm>();
    try {
      form_->startUp();
    } catch (const ProgramEnded& end) {
      return end.status;
    }
    form_->show();
    QApplication::setActiveWindow(form_.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    Settle();
    boxes.Clear();
    return -1;
  }
  // "E&xit"; true when the program ended.
  bool Exit() {
    try {
      form_->Exit1Click();
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.status, 0);
      return true;
    }
    return false;
  }
  void Settle() { QCoreApplication::processEvents(); }

  // Types the text into the cell as a user does: click into it, replace
  // its text.
  void TypeInto(ui::TMyEdit* cell, const QString& text) {
    QApplication::setActiveWindow(cell->window());
    EXPECT_TRUE(QTest::qWaitForWindowActive(cell->window()));
    Settle();
    cell->setFocus(Qt::MouseFocusReason);
    Settle();
    cell->selectAll();
    QTest::keyClicks(cell, text);
    Settle();
  }

  // Chooses the menu item as a user does: a click on its menu in the menu
  // bar, on each submenu on the way, then on the item.
  void ChooseMenuItem(const char* name) {
    QAction* item = form_->MenuItem(name);
    std::vector<QMenu*> path;
    for (QWidget* w = qobject_cast<QWidget*>(item->parent()); qobject_cast<QMenu*>(w) != nullptr;
         w = w->parentWidget())
      path.insert(path.begin(), qobject_cast<QMenu*>(w));
    ASSERT_FALSE(path.empty()) << name;
    QMenuBar* bar = form_->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()->menuAction()).center());
    for (std::size_t k = 1; k < path.size(); ++k) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return path[k - 1]->isVisible(); })) << name;
      const QPoint at = path[k - 1]->actionGeometry(path[k]->menuAction()).center();
      QTest::mouseMove(path[k - 1], at);
      QTest::mouseClick(path[k - 1], Qt::LeftButton, {}, at);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return path.back()->isVisible(); })) << name;
    QTest::mouseClick(path.back(), Qt::LeftButton, {}, path.back()->actionGeometry(item).center());
    Settle();
  }
  // "Select Model...": a click on the model's name, then OK, once the dialog
  // is `ready` (on the screen, unless the caller waits for more).
  void SelectModel(const QString& name, const std::function<bool(QDialog&)>& ready = [](QDialog& dialog) {
    return QTest::qWaitForWindowExposed(&dialog);
  }) {
    platform::InstallModalObserver([&](QDialog& dialog) {
      ASSERT_TRUE(ready(dialog));
      auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ModelListView"));
      const auto found = list->findItems(name, Qt::MatchExactly, 0);
      ASSERT_EQ(found.size(), 1);
      list->scrollToItem(found[0]);
      const QRect row = list->visualItemRect(found[0]);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 20, row.center().y()));
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    ChooseMenuItem("SelectCOCOMOModel1");
    platform::InstallModalObserver(nullptr);
  }
  // A right click in the history grid, then a click on the pop-up's item.
  void ChoosePopupItem(const char* name) {
    auto* grid = form().Page(editor::gui::kCalibrationPage)->findChild<QTableWidget*>(QStringLiteral("CGrid"));
    ASSERT_NE(grid, nullptr);
    const QPoint at = grid->viewport()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &click);
    auto* popup = form().findChild<QMenu*>(QStringLiteral("HistoryPopupMenu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    QAction* item = nullptr;
    for (QAction* a : popup->actions())
      if (a->objectName() == QString::fromLatin1(name)) item = a;
    ASSERT_NE(item, nullptr) << name;
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
    Settle();
  }
  static QWidget* ResultsWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("CalResultsForm") && w->isVisible()) return w;
    return nullptr;
  }
  // Clicks the notebook's tab of the page.
  void ClickTab(int page) {
    QTest::mouseClick(form_->TabBar(), Qt::LeftButton, {}, form_->TabBar()->tabRect(page).center());
    Settle();
  }

  // Every value of the settings file as "group/.../name=value", in name order.
  std::map<std::string, std::string> SettingsFileValues() {
    QSettings file(QString::fromStdString(registry_->FileName()), QSettings::IniFormat);
    std::map<std::string, std::string> values;
    for (const QString& key : file.allKeys()) {
      // The store's key markers are not values (a value name "%key" is stored escaped).
      if (key == QStringLiteral("%key") || key.endsWith(QStringLiteral("/%key"))) continue;
      values[key.toStdString()] = file.value(key).toString().toStdString();
    }
    return values;
  }
  void WriteSetting(const std::string& subkey, const std::string& name, const std::string& value) {
    registry_->Write(core::SettingsKey() + "\\" + subkey, name, value);
  }

  // Records what the window print (Ctrl+P) prints instead of printing it.
  void RecordPrints() {
    platform::SetWindowPrintSink([this](const QString& title, const QImage& image) {
      printedTitle = title;
      printedSize = image.size();
      return true;
    });
  }

  editor::gui::TMainPelmarForm& form() { return *form_; }
  QString printedTitle;
  QSize printedSize;

  test_support::TempDir folder_{"tormet_gui_"};
  std::optional<test_support::ScopedConfigHome> configHome_;
  std::unique_ptr<platform::QtRegistry> registry_;
  std::unique_ptr<editor::gui::TMainPelmarForm> form_;
};

// The window with its file dialogs answered from a script.
class TormetFileDialogsTest : public TormetWindowTest {
 protected:
  void SetUp() override {
    TormetWindowTest::SetUp();
    platform::InstallFileDialogs(&dialogs);
  }
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::InstallFileDialogs(nullptr);
    TormetWindowTest::TearDown();
  }
  // "Save Commands As..." through the menu; the file's lines without CR.
  std::vector<std::string> SavedLines() {
    const std::string path = folder_.File("saved" + std::to_string(++saves_) + ".cmd");
    dialogs.Answer(path);
    ChooseMenuItem("SaveCommandsAs1");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    EXPECT_FALSE(lines.empty());
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  platform::ScriptedFileDialogs dialogs;

 private:
  int saves_ = 0;
};

}  // namespace tormetgui
