#pragma once
// The main window with the worksheets installed as the program's main routine
// installs them; a worksheet is opened by clicking its button on its page, and
// the user's gestures run on it once it is on screen.
#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "mainpages_gui/DialogGestures.h"
#include "mainpages_gui/PagesFixture.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowPrint.h"
#include "ui/main/MainPageControls.h"
#include "ui/controls/MyComboBox.h"
#include "ui/worksheets/WorksheetDialog.h"
#include "ui/worksheets/Worksheets.h"

namespace worksheet_test {

using dialog_test::Click;
using dialog_test::In;
using Gestures = std::function<void(ui::TWorksheetDialog&)>;

class WorksheetTest : public pages_test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ui::InstallWorksheets();
  }
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::SetWindowPrintSink(nullptr);
    PagesTest::TearDown();
  }
  // Shows the page, clicks the button; the lines sent while the worksheet
  // was open are handed back. A worksheet still open after the gestures is
  // closed with its close box.
  std::vector<std::string> Open(int page, const char* button, const Gestures& gestures) {
    form().TabSet()->setCurrentIndex(page);
    form().Notebook()->setCurrentIndex(page);
    Settle();
    int opened = 0;
    platform::InstallModalObserver([&opened, gestures](QDialog& dialog) {
      auto* d = dynamic_cast<ui::TWorksheetDialog*>(&dialog);
      ASSERT_NE(d, nullptr);
      ++opened;
      QApplication::setActiveWindow(d);
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      gestures(*d);
      if (d->isVisible()) d->close();
    });
    LinesSent();
    auto* opener = W<QPushButton>(button);
    EXPECT_TRUE(opener != nullptr && opener->isEnabled()) << button;
    if (opener != nullptr) QTest::mouseClick(opener, Qt::LeftButton);
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(opened, 1) << button;
    return LinesSent();
  }
  // Opens the box's list and picks the item with the keyboard (Escape
  // instead closes the list without a choice).
  static void Choose(ui::TWorksheetDialog& d, const char* box, int item, bool escape = false) {
    auto* b = In<ui::TMyComboBox>(d, box);
    b->Box()->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* view = b->Box()->view();
    view->setCurrentIndex(view->model()->index(item, 0));
    QTest::keyClick(view, escape ? Qt::Key_Escape : Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  static bool Checked(ui::TWorksheetDialog& d, const char* name) {
    auto* b = In<QAbstractButton>(d, name);
    return b != nullptr && b->isChecked();
  }
  core::ComponentRecord& Component() { return *core::curest->curcomponent; }
};

}  // namespace worksheet_test
