// F1 in a message box or a file dialog is F1 in the window it belongs to:
// it shows the section that window would show, the user's keyboard and the
// real boxes and dialogs, without a window manager. Message 11 ("no help")
// is never the answer there.
#include <QFileDialog>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/PadCopy.h"
#include "help_gui/HelpFixture.h"
#include "help_gui/HelpShown.h"
#include "mainpages_gui/DialogGestures.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/Catalogue.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/TempDir.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainTabs.h"
#include "ui_gui/WindowReturn.h"

namespace {

using dialog_test::Click;
using window_return_test::AnsweredBoxes;
using window_return_test::F1InTheFirstBox;
using window_return_test::ChooseMenuItem;
using window_return_test::ChoosePopupItem;
using window_return_test::HasTheKeyboardSoon;
using window_return_test::LetItSettle;
using window_return_test::PressKey;
using window_return_test::TypeFileName;

constexpr int kSizingPage = 5;

class OwnerHelpTest : public help_test::HelpFixture {
 protected:
  void TearDown() override {
    platform::InstallFileDialogs(nullptr);
    HelpFixture::TearDown();
  }
  void StartOn(const char* model) {
    StartWithHelp(model);
    fileDialogs_ = std::make_unique<platform::QtFileDialogs>(&form());
    platform::InstallFileDialogs(fileDialogs_.get());
  }
  // The item of the main window's menu, chosen with the mouse; the file
  // dialog it opens is answered with the file.
  void OpenThroughMenu(const char* item, const std::string& file) {
    platform::InstallModalObserver([&](QDialog& d) {
      ASSERT_TRUE(HasTheKeyboardSoon(&d));
      TypeFileName(d, file);
    });
    ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), item));
    LetItSettle();
    platform::InstallModalObserver(nullptr);
  }
  // "Select Distribution..." from the field's right-click menu; in the
  // dialog, a uniform distribution whose maximum is below its minimum,
  // then Apply: the rules box.
  void ApplyOutOfOrder(ui::TMyEdit* field, const char* low, const char* high) {
    platform::InstallModalObserver([&](QDialog& d) {
      ASSERT_TRUE(HasTheKeyboardSoon(&d));
      Click(d, "UniformRadioButton");
      dialog_test::Type(d, "Uniform_Min", low, true);
      dialog_test::Type(d, "Uniform_Max", high, true);
      Click(d, "ApplyButton");
      LetItSettle();
      Click(d, "CancelButton");
    });
    EXPECT_TRUE(ChoosePopupItem(field, "DistributionMenu", "DistributionClick"));
    LetItSettle();
    platform::InstallModalObserver(nullptr);
  }
  void ShowSizingPage() {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) == kSizingPage) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      }
    }
    Settle();
    ASSERT_EQ(form().Notebook()->currentIndex(), kSizingPage);
  }
  // A model file whose short name a model in memory has already.
  std::string ModelFileOfATakenName() {
    models::ModelRecord model = *models::FindModelByName(pages_test::kCocomoII);
    const std::string path = dir_.File("taken.mdl");
    modelfiles::SetCurrentModel(&model);
    EXPECT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(nullptr);
    return path;
  }

  std::unique_ptr<platform::QtFileDialogs> fileDialogs_;
  test_support::TempDir dir_{"pelmar_owner_help_"};
};

// F1, pressed at the keyboard, in the first box shown or in the file dialog
// (which is then cancelled); the box's or dialog's owner answers it as F1
// in the control that has the focus there. The main window shows its first
// page (the Size dialog's row, the Sizing page); a field whose commit raised
// the box keeps the focus there while the box has the keyboard (the window's
// deactivation commits the field, which has the keyboard again once the box
// has gone), so the field answers.
TEST_F(OwnerHelpTest, F1InABoxOrAFileDialogShowsItsOwnersSection) {
  struct Case {
    const char* where;
    const char* model;
    std::function<void()> raise;
    const char* box;  // words of the box's text; none for a file dialog
    const char* heading;
  };
  const Case cases[] = {
      {"Open Model's \"model renamed\" box", pages_test::kCocomoII,
       [this] { OpenThroughMenu("LoadModel", ModelFileOfATakenName()); },
       "A model named \"COCOMO_II.2000_Waterfall\" already exists.", "Cost Drivers (the Drivers & Size Page)"},
      {"Import USC Estimate's format error", pages_test::kCocomoII,
       [this] {
         const std::string usc = dir_.File("damaged.est");
         std::ofstream(usc, std::ios::binary) << "not a USC header\r\n";
         OpenThroughMenu("ImportUSCEstimate", usc);
       },
       "The USC file doesn't have one of the headers", "Cost Drivers (the Drivers & Size Page)"},
      {"the SLOC dialog's rules box", pages_test::kCocomoII,
       [this] { ApplyOutOfOrder(form().Field("CEDSI"), "3000", "1000"); },
       "Adjust parameters to conform to these rules:", "Size Distribution"},
      {"Open Estimate's file dialog", pages_test::kCocomoII,
       [this] {
         platform::InstallModalObserver([](QDialog& d) {
           ASSERT_TRUE(HasTheKeyboardSoon(&d));
           EXPECT_NE(qobject_cast<QFileDialog*>(&d), nullptr);
           EXPECT_TRUE(PressKey(Qt::Key_F1));
           d.reject();
         });
         ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "OpenEstimate"));
         LetItSettle();
         platform::InstallModalObserver(nullptr);
       },
       nullptr, "Cost Drivers (the Drivers & Size Page)"},
      {"the Size dialog's rules box", pages_test::kCosysmo,
       [this] {
         ShowSizingPage();
         ApplyOutOfOrder(form().SizingEdit[2][1], "300", "200");
       },
       "Adjust parameters to conform to these rules:", "Size Distribution"},
      {"the box of a size typed into the size field", pages_test::kCocomoII,
       [this] {
         Run("brak 999");  // a breakage that takes the total size past its limit
         // Clicked into, then typed at: the keys forget the click.
         QTest::mouseClick(form().Field("CEDSI"), Qt::LeftButton);
         ASSERT_TRUE(PressKey(Qt::Key_End));
         for (int key = 0; key < 10; ++key) ASSERT_TRUE(PressKey(Qt::Key_Backspace));
         for (int key = 0; key < 8; ++key) ASSERT_TRUE(PressKey(Qt::Key_9));
         ASSERT_TRUE(PressKey(Qt::Key_Return));
         Run("brak 0");
       },
       "The command would make total Size", "New Size"},
  };
  StartOn(pages_test::kCocomoII);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Use(c.model);
    Activate(&form());
    platform::ClearHelpRequests();
    AnsweredBoxes boxes(F1InTheFirstBox());
    c.raise();
    if (c.box != nullptr) {
      ASSERT_FALSE(boxes.Texts().empty());
      EXPECT_NE(boxes.Texts().front().find(c.box), std::string::npos) << boxes.Texts().front();
    }
    for (const std::string& text : boxes.Texts()) {
      EXPECT_EQ(text.find("Sorry, no help available"), std::string::npos) << text;
    }
    EXPECT_EQ(help_test::TopText(*help_, platform::HelpRequests(), ui::HelpPageOf).toStdString(), c.heading);
    help_->hide();
  }
}

}  // namespace
