// Every help request of the estimation program shows its own section, as
// the user sees it at the top of the help window: in one run of the program,
// from dialogs, wizards, a worksheet and the main window's fields in turn,
// whether the help window was open, closed or on another page; and every
// control of every page of the main window takes the focus on a click, so
// that F1 then shows its section.
#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "core/TextHelpers.h"
#include "help_gui/HelpFixture.h"
#include "help_gui/HelpShown.h"
#include "help_gui/PageSections.h"
#include "mainpages_gui/DialogGestures.h"
#include "mainpages_gui/PagesFixture.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "ui/controls/MyComboBox.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainTabs.h"
#include "ui/wizards/CostDriverWizard.h"
#include "ui/wizards/CostDriverWizardPages.h"
#include "ui/wizards/EstimateWizard.h"
#include "ui/worksheets/Worksheets.h"

namespace {

using dialog_test::Click;
using dialog_test::In;
using help_test::ShowsSection;
using help_test::ShownPage;

// One request of the sequence: where the user asks, what the help window
// must then show (the page and the heading at the top of its text), and
// whether the user then closes the help window with Escape.
struct Request {
  const char* window;
  const char* control;
  const char* page;
  const char* heading;
  bool closeAfter;
};

// Runs the gesture on each dialog as it opens (a wizard's Cost Driver
// Wizard opens inside it).
using OnDialog = std::function<void(QDialog&)>;

class HelpSectionsTest : public help_test::HelpFixture {
 protected:
  void StartWithHelp(const char* model) {
    ui::InstallWorksheets();
    HelpFixture::StartWithHelp(model);
  }
  // The notebook page shown by a click on its tab.
  void ShowPage(int page) {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) == page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      }
    }
    Settle();
    ASSERT_EQ(form().Notebook()->currentIndex(), page);
  }
  // A click at the point of the widget, through the window system as the
  // user's mouse gives it (which also decides where the focus goes).
  void ClickAt(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
    Settle();
  }
  // The user clicks the control where a user clicks it (in a drop-down
  // list, the click opens the list and a second click chooses the next
  // item) and presses F1.
  void ClickAndPressF1(QWidget* control) {
    ClickInto(control);
    PressF1();
  }
  void PressF1() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    Settle();
  }
  void ClickInto(QWidget* control) {
    Activate(control->window());
    auto* combo = qobject_cast<ui::TMyComboBox*>(control);
    if (QComboBox* box = combo != nullptr ? combo->Box() : qobject_cast<QComboBox*>(control)) {
      ClickAt(box, box->rect().center());
      EXPECT_TRUE(box->view()->isVisible());
      const QModelIndex next = box->model()->index((box->currentIndex() + 1) % box->count(), 0);
      ClickAt(box->view()->viewport(), box->view()->visualRect(next).center());
      if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    } else if (qobject_cast<QRadioButton*>(control) != nullptr) {
      ClickAt(control, QPoint(6, control->height() / 2));
    } else {
      ClickAt(control, QPoint(4, control->height() / 2));
    }
    Settle();
  }
  // The Cost Driver Editor of the driver, as its button on the Drivers page opens it.
  void EditDriver(const char* abbreviation, const OnDialog& steps) {
    const models::ModelRecord& m = *core::curest->model;
    for (int slot = 0; slot < models::kDriverCount; ++slot) {
      if (m.DriverEnabled[slot] == 0 || core::TrimTrailing(ui::wizard::DriverAbbreviation(m, slot)) != abbreviation)
        continue;
      ShowPage(0);
      Modal(steps, [&] { QTest::mouseClick(form().DriverButton[slot], Qt::LeftButton); });
      return;
    }
    ADD_FAILURE() << "no driver " << abbreviation;
  }
  void HelpButton(QDialog& d, const char* name) {
    Click(d, name);
    Settle();
  }
  static QString Inner(QDialog& d) {
    return In<QStackedWidget>(d, "PageControl_for_Scale_Drivers")->currentWidget()->objectName();
  }
  static QString Outer(QDialog& d) {
    return In<QTabWidget>(d, "PageControl_for_Wizard")->currentWidget()->objectName();
  }
  // The Create Estimate Wizard's PREC page, or the Cost Driver Wizard
  // launched from its Cost Drivers page.
  static void ToPrecPage(QDialog& d) {
    for (int i = 0; i < 12 && !(Outer(d) == QStringLiteral("Scale_Drivers_Top_Level") && Inner(d) == "PREC"); ++i)
      Click(d, "Next");
    EXPECT_EQ(Inner(d), QStringLiteral("PREC"));
  }
  static void ToDriverPage(QDialog& d, const char* abbreviation) {
    for (int i = 0; i < 20 && !In<QLabel>(d, "CD_Name")->text().startsWith(QLatin1String(abbreviation)); ++i)
      Click(d, "Next");
    EXPECT_TRUE(In<QLabel>(d, "CD_Name")->text().startsWith(QLatin1String(abbreviation)));
  }
  void DriverWizard(const OnDialog& steps) {
    Modal(
        [&](QDialog& wizard) {
          for (int i = 0; i < 12 && Outer(wizard) != QStringLiteral("Cost_Drivers_Top_Level"); ++i)
            Click(wizard, "Next");
          platform::InstallModalObserver([&](QDialog& drivers) {
            Activate(&drivers);
            steps(drivers);
            drivers.reject();
          });
          Click(wizard, "LaunchCDWizard");
        },
        [&] { ui::MenuItem(form(), "CreateEstimateWizard1")->trigger(); });
  }
  void CloseHelp() {
    QTest::keyClick(help_->windowHandle(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(help_->isVisible());
  }

  // Asks for help where the request says, as the user does; the check runs
  // at the moment of the request, while a dialog is still open.
  void Ask(const Request& r, const std::function<void()>& check) {
    const std::string window = r.window;
    if (window == "Cost Driver Editor") {
      EditDriver(r.control, [&](QDialog& d) {
        HelpButton(d, "HelpButton");
        check();
      });
    } else if (window == "Create Estimate Wizard") {
      Modal(
          [&](QDialog& d) {
            ToPrecPage(d);
            HelpButton(d, "Help");
            check();
          },
          [&] { ui::MenuItem(form(), "CreateEstimateWizard1")->trigger(); });
    } else if (window == "Cost Driver Wizard") {
      DriverWizard([&](QDialog& d) {
        ToDriverPage(d, std::string(r.control).substr(0, 4).c_str());
        HelpButton(d, "Help");
        check();
      });
    } else if (window == "Reuse worksheet") {
      ShowPage(3);
      Modal(
          [&](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_F1);
            Settle();
            check();
          },
          [&] { QTest::mouseClick(W<QPushButton>("AAButton"), Qt::LeftButton); });
    } else {
      const int page = window == "Model page" ? 1 : window == "Reuse page" ? 3 : window == "Maint. page" ? 10 : -1;
      if (page >= 0) ShowPage(page);
      const std::string control = r.control;
      QWidget* field = page == 1 ? W<QWidget>((control + "ComboBox").c_str()) : W<QWidget>(r.control);
      ClickAndPressF1(field);
      check();
    }
  }

};

TEST_F(HelpSectionsTest, EveryRequestInOneRunShowsItsOwnSection) {
  StartWithHelp(pages_test::kCocomoII);
  const Request requests[] = {
      {"Cost Driver Editor", "ACAP", "drivers.html", "ACAP, Analyst Capability.", true},
      {"Cost Driver Editor", "TIME", "drivers.html", "TIME, Execution Time Constraint.", true},
      {"Cost Driver Editor", "RELY", "drivers.html", "RELY, Required Software Reliability.", false},
      {"Create Estimate Wizard", "PREC page", "drivers.html", "PREC, Precedentedness.", false},
      {"Cost Driver Wizard", "ACAP page", "drivers.html", "ACAP, Analyst Capability.", false},
      {"Cost Driver Wizard", "PCAP page", "drivers.html", "PCAP, Programmer Capability", true},
      {"Reuse worksheet", "F1", "worksheets.html", "Reuse Factor Worksheets", false},
      {"Model page", "PMAT", "drivers.html", "PMAT, Process Maturity.", false},
      {"Model page", "FLEX", "drivers.html", "FLEX, Development Flexibility.", false},
      {"Estimate bar", "EName", "estimate.html", "Estimate Name", false},
      {"Maint. page", "AMCF", "maintenance.html", "Annual Change Factor (AMCF)", false},
      {"Reuse page", "CWDM", "size.html", "Adapted Code", true},
      {"Cost Driver Editor", "TIME", "drivers.html", "TIME, Execution Time Constraint.", false},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(std::string(r.window) + ": " + r.control);
    platform::ClearHelpRequests();
    // What the user sees, checked at the moment of the request (a dialog is still open).
    const auto check = [&] {
      ASSERT_EQ(platform::HelpRequests().size(), 1u);
      const QString section = QUrl(ui::HelpPageOf(platform::HelpRequests().back())).fragment();
      EXPECT_EQ(ShownPage(*help_), QLatin1String(r.page));
      EXPECT_TRUE(help_test::SectionText(*help_, section).startsWith(QLatin1String(r.heading)))
          << help_test::SectionText(*help_, section).toStdString();
      EXPECT_TRUE(ShowsSection(*help_, section));
      if (r.closeAfter) CloseHelp();
    };
    Ask(r, check);
  }
}

// What F1 must show in each part of the main window, written from the
// window's own pages and fields: the heading (or first words) at the top of
// the help window.
struct FieldSection {
  const char* name;
  const char* heading;
};

// The fields and boxes that have a section of their own, by object name.
const FieldSection kFieldSections[] = {
    {"EName", "Estimate Name"},
    {"EID", "Estimate ID"},
    {"CName", "Component Name"},
    {"CID", "Component ID"},
    {"CEDSI", "New Size"},
    {"BRAK", "REVL: Requirements Evolution and Volatility"},
    {"CWDM", "Adapted Code"},
    {"CWCM", "Adapted Code"},
    {"CWIM", "Adapted Code"},
    {"CPI", "Adapted Code"},
    {"ADSI", "Adapted Code"},
    {"NDSI", "Adapted Code"},
    {"AMCF", "Annual Change Factor (AMCF)"},
    {"PACT", "Annual Change Traffic (PACT)"},
    {"EComment", "Estimate Description"},
    {"Comment", "Component Description"},
    {"PRECComboBox", "PREC, Precedentedness."},
    {"FLEXComboBox", "FLEX, Development Flexibility."},
    {"RESLComboBox", "RESL, Architecture / Risk Resolution."},
    {"TEAMComboBox", "TEAM, Team Cohesion."},
    {"PMATComboBox", "PMAT, Process Maturity."},
    {"DELAYMyEdit", "Delay Before a Phase"},
    {"SDRRadioButton", "Start Point"},
    {"SSRRadioButton", "Start Point"},
    {"PDWRadioButton", "Start Point"},
    {"PDRRadioButton", "Start Point"},
};

// Every other control of a notebook page shows the page's section; the
// tabs show the section of the page shown.
using help_test::kPageSections;

// A size-driver cell shows the model's document of its row's driver.
const char* const kDriverTitles[] = {"Number of System Requirements", "Number of System Interfaces",
                                     "Number of System-Specific Algorithms", "Number of Operational Scenarios"};

class EveryControlTest : public HelpSectionsTest {
 protected:
  // The heading F1 must show for the focused control of the page.
  QString Expected(QWidget* focused, int page) {
    for (int r = 0; r < ui::kSizingCells; ++r) {
      for (int c = 0; c < ui::kSizingCells; ++c) {
        if (form().SizingEdit[r][c] == focused) return QLatin1String(kDriverTitles[std::min(r, 3)]);
      }
    }
    for (QWidget* w = focused; w != nullptr; w = w->parentWidget()) {
      for (const FieldSection& f : kFieldSections) {
        if (w->objectName() == QLatin1String(f.name)) return QLatin1String(f.heading);
      }
    }
    return QLatin1String(kPageSections[page]);
  }
  QString TopText() { return help_test::TopText(*help_, platform::HelpRequests(), ui::HelpPageOf); }
  // A click into the control (where a user clicks it), F1, and the section
  // shown for the control that then has the focus.
  void CheckControl(QWidget* control, int page) {
    platform::ClearHelpRequests();
    boxes_.Clear();
    if (qobject_cast<QAbstractButton*>(control) != nullptr) {
      // A button is reached with the Tab key (a click would carry it out).
      Activate(control->window());
      control->setFocus(Qt::TabFocusReason);
      Settle();
    } else {
      ClickInto(control);
    }
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    PressF1();
    EXPECT_TRUE(boxes_.Shown().empty()) << "a message instead of the help";
    EXPECT_TRUE(TopText().startsWith(Expected(focused, page)))
        << focused->metaObject()->className() << " " << focused->objectName().toStdString() << ": "
        << TopText().toStdString();
    Activate(&form());
  }
};

// Every control of every page of the main window that takes the focus, for
// each kind of model, and the fields of the estimate and component bars and
// the tabs: a click, F1, and the section of that field or of its page at the
// top of the help window. No F1 is silent.
TEST_F(EveryControlTest, F1InEveryControlOfEveryPageShowsTheSectionOfItsFieldOrPage) {
  StartWithHelp(pages_test::kCocomoII);
  platform::InstallModalObserver([](QDialog& d) {
    ADD_FAILURE() << "opened " << d.windowTitle().toStdString();
    d.reject();
  });
  for (const char* model : {pages_test::kCocomoII, pages_test::kCocomo81, pages_test::kAda, pages_test::kCosysmo}) {
    Use(model);
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      const int page = ui::NotebookPageOfTab(form(), tab);
      ShowPage(page);
      for (QWidget* control : form().Notebook()->widget(page)->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisible() || !control->isEnabled()) continue;
        // A drop-down list is clicked as a whole.
        if (auto* box = qobject_cast<ui::TMyComboBox*>(control->parentWidget())) control = box;
        SCOPED_TRACE(std::string(model) + ", " + tabs->tabText(tab).toStdString() + ", " +
                     control->metaObject()->className() + " " + control->objectName().toStdString());
        CheckControl(control, page);
      }
      for (const char* bar : {"EName", "EID", "CName", "CID"}) {
        SCOPED_TRACE(std::string(model) + ", " + bar);
        CheckControl(W<QWidget>(bar), page);
      }
      SCOPED_TRACE(std::string(model) + ", the tabs on " + tabs->tabText(tab).toStdString());
      tabs->setFocus(Qt::TabFocusReason);
      platform::ClearHelpRequests();
      QTest::keyClick(tabs, Qt::Key_F1);
      Settle();
      EXPECT_TRUE(TopText().startsWith(QLatin1String(kPageSections[page]))) << TopText().toStdString();
    }
  }
}

}  // namespace
