#pragma once
// The estimation program's main window with the two wizards as the user
// meets them: every line the command executor runs is recorded, and each
// wizard that opens runs the gestures the test gave for it (then, if still
// open, the user cancels it).
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QStackedWidget>
#include <QTabWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <memory>

#include "../mainpages_gui/DialogGestures.h"
#include "../ui_gui/MainWindowFixture.h"
#include "../ui_gui/WindowReturn.h"
#include "commands/CommandQueue.h"
#include "platform/qt/ModalRunner.h"
#include "reports/gui/ReportWindows.h"
#include "ui/wizards/CostDriverWizard.h"
#include "ui/wizards/EstimateWizard.h"

namespace wizards_test {

using dialog_test::In;

// A click where the user clicks: a radio button or check box on its mark,
// anything else in its middle.
inline void Click(QDialog& d, const char* name) {
  QWidget* w = In(d, name);
  const bool marked = qobject_cast<QRadioButton*>(w) != nullptr || qobject_cast<QCheckBox*>(w) != nullptr;
  QTest::mouseClick(w, Qt::LeftButton, {}, marked ? QPoint(6, w->height() / 2) : w->rect().center());
  QCoreApplication::processEvents();
}
// The key pressed at the keyboard until a radio button has the focus (its
// name; empty when none did), then on until the Next button has it.
inline std::string TabbedToRadioButton(QDialog& d, Qt::Key key) {
  const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
  std::string reached;
  for (int press = 0; press < 20 && reached.empty(); ++press) {
    EXPECT_TRUE(window_return_test::PressKey(key, modifiers));
    if (auto* radio = qobject_cast<QRadioButton*>(d.focusWidget())) reached = radio->objectName().toStdString();
  }
  for (int press = 0; press < 20 && d.focusWidget() != In(d, "Next"); ++press)
    EXPECT_TRUE(window_return_test::PressKey(key, modifiers));
  EXPECT_EQ(d.focusWidget(), In(d, "Next"));
  return reached;
}

// The widget as it paints itself, its children left out.
inline QImage OwnPicture(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return image;
}
// Tab pressed at the keyboard round the page's Tab stops, back to the first:
// each stop must look different while it has the focus than once Tab has
// moved on (the name of each that does not, and "(no Tab stop)" when Tab
// reaches nothing). The style shows the focus once the keyboard has moved it:
// Tab and Shift+Tab first.
inline std::vector<std::string> TabStopsThatShowNoFocus(QDialog& d) {
  std::vector<std::string> blind;
  EXPECT_TRUE(window_return_test::PressKey(Qt::Key_Tab));
  EXPECT_TRUE(window_return_test::PressKey(Qt::Key_Backtab, Qt::ShiftModifier));
  QWidget* first = d.focusWidget();
  if (first == nullptr) return {"(no Tab stop)"};
  QWidget* stop = first;
  for (int press = 0; press < 40; ++press) {
    const QImage focused = OwnPicture(stop);
    EXPECT_TRUE(window_return_test::PressKey(Qt::Key_Tab));
    QWidget* next = d.focusWidget();
    if (next != stop && OwnPicture(stop) == focused) {
      blind.push_back(stop->metaObject()->className() + std::string(" ") + stop->objectName().toStdString());
    }
    if (next == nullptr || next == first) break;
    stop = next;
  }
  return blind;
}

using Gestures = std::function<void(QDialog&)>;

class WizardTest : public ui_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    commands::SetCommandEchoListener([this] { Record(); });
    platform::InstallModalObserver([this](QDialog& d) { Opened(d); });
  }
  void TearDown() override {
    reports::gui::CloseAllReportWindows();
    platform::InstallModalObserver(nullptr);
    commands::SetCommandEchoListener(nullptr);
    MainWindowTest::TearDown();
  }

  // The program started through its real start-up, LoadEstimate as given
  // (none: as the registry holds it).
  void StartProgram(const char* loadEstimate) {
    if (loadEstimate != nullptr) registry_.Write(ui_test::PreferencesKey(), "LoadEstimate", loadEstimate);
    form_ = std::make_unique<ui::TMainPelmarForm>();
    form_->ScreenHeight = [] { return 1024; };
    form_->startUp();
    form_->show();
    Settle();
  }
  // The window closed and every module back to before start-up (the
  // registry stays, as between two runs of the program).
  void StopProgram() {
    reports::gui::CloseAllReportWindows();
    form_.reset();
    ui::menuSeams() = ui::MainMenuSeams{};
    test_support::ResetProgramState();
    commands::SetCommandEchoListener([this] { Record(); });
  }

  // The Create Estimate Wizard from the Tools menu.
  void OpenFromMenu() {
    ui::MenuItem(form(), "CreateEstimateWizard1")->trigger();
    Settle();
  }
  // From the introduction to the Cost Drivers page, and the Cost Driver
  // Wizard launched there.
  static void LaunchDriverWizard(QDialog& d) {
    for (int i = 0; i < 12 && OuterPage(d) != QStringLiteral("Cost_Drivers_Top_Level"); ++i) Click(d, "Next");
    Click(d, "LaunchCDWizard");
  }

  // The lines run since the last call.
  std::vector<std::string> Lines() { return std::exchange(lines_, {}); }

  // What the user does in the next Create Estimate Wizard and in the Cost
  // Driver Wizards that follow, in order.
  Gestures wizard_;
  std::deque<Gestures> driverWizards_;
  int wizardsShown_ = 0;
  int driverWizardsShown_ = 0;

  static void Next(QDialog& d, int times = 1) {
    for (int i = 0; i < times; ++i) Click(d, "Next");
  }
  // Goes on with Next until the button reads "Finish", and clicks it.
  static void Finish(QDialog& d) {
    for (int i = 0; i < 12 && Caption(d, "Next") != QStringLiteral("Finish"); ++i) Click(d, "Next");
    EXPECT_EQ(Caption(d, "Next"), QStringLiteral("Finish"));
    Click(d, "Next");
  }
  static QString OuterPage(QDialog& d) {
    return In<QTabWidget>(d, "PageControl_for_Wizard")->currentWidget()->objectName();
  }
  static QString InnerPage(QDialog& d) {
    return In<QStackedWidget>(d, "PageControl_for_Scale_Drivers")->currentWidget()->objectName();
  }
  static QString Caption(QDialog& d, const char* name) {
    QWidget* w = In(d, name);
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return static_cast<QAbstractButton*>(w)->text();
  }

 private:
  void Record() {
    const commands::CommandEcho& echo = commands::LastCommands();
    if (echo.echoed == seen_ + 1) lines_.push_back(echo.commands.back());
    seen_ = echo.echoed;
  }
  void Opened(QDialog& d) {
    if (dynamic_cast<ui::TWizardForm*>(&d) != nullptr) {
      ++wizardsShown_;
      Lines();
      if (wizard_) wizard_(d);
    } else if (dynamic_cast<ui::TWizardCDForm*>(&d) != nullptr) {
      ++driverWizardsShown_;
      if (!driverWizards_.empty()) {
        Gestures g = driverWizards_.front();
        driverWizards_.pop_front();
        g(d);
      }
    }
    if (d.isVisible()) Click(d, "Cancel");
  }

  std::vector<std::string> lines_;
  long long seen_ = 0;
};

}  // namespace wizards_test
