// The estimation program's help pages read against their windows: the
// rating names the help gives each scale driver are those of the Model
// page's lists, every rating the help describes for a cost driver is one the
// models define for it, and every caption a help page quotes is shown in the
// window the section describes.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>
#include <functional>
#include <map>
#include <set>

#include "core/TextHelpers.h"
#include "export/gui/ExportForm.h"
#include "help_gui/HelpShown.h"
#include "mainpages_gui/PagesFixture.h"
#include "models/ModelRecord.h"
#include "platform/qt/ModalRunner.h"
#include "ui/controls/MyComboBox.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/wizards/CostDriverWizardPages.h"
#include "ui/worksheets/Worksheets.h"

namespace {

// The section of Pelmar's help page that the anchor opens, as plain text.
QString SectionText(const QString& file, const QString& anchor) {
  return help_test::PageSectionText(QStringLiteral(":/help/") + file, anchor);
}

using help_test::Quoted;
using help_test::ShownTexts;

const char* const kRatingNames[] = {"Extra Low", "Very Low", "Low", "Nominal", "High", "Very High", "Extra High"};

class HelpPagesTest : public pages_test::PagesTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    PagesTest::TearDown();
  }
  QWidget& NotebookPage(int page) { return *form().Notebook()->widget(page); }
  // The texts of the dialog the gesture opens.
  std::set<QString> DialogTexts(const std::function<void()>& open) {
    std::set<QString> texts;
    platform::InstallModalObserver([&](QDialog& d) {
      texts = ShownTexts(d);
      texts.insert(d.windowTitle());
      d.reject();
    });
    open();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_FALSE(texts.empty());
    return texts;
  }
};

// Each scale driver's paragraph names all six ratings with the text the
// Model page's list (and the wizard's page, which takes the same texts)
// gives that rating.
TEST_F(HelpPagesTest, ScaleDriverRatingNamesAreThoseOfTheModelPage) {
  StartWith(pages_test::kCocomoII);
  const char* const drivers[] = {"PREC", "FLEX", "RESL", "TEAM", "PMAT"};
  for (int d = 0; d < 5; ++d) {
    SCOPED_TRACE(drivers[d]);
    const QString paragraph = SectionText(QStringLiteral("drivers.html"), QString::fromLatin1(drivers[d]).toLower());
    QComboBox* list = W<ui::TMyComboBox>((std::string(drivers[d]) + "ComboBox").c_str())->Box();
    ASSERT_EQ(list->count(), 6);
    for (int item = 0; item < 6; ++item) {
      const QString named =
          QStringLiteral("\"%1\" (%2)").arg(list->itemText(item), QLatin1String(kRatingNames[ui::RatingFromScaleIndex(item)]));
      EXPECT_TRUE(paragraph.contains(named)) << named.toStdString() << " in " << paragraph.toStdString();
    }
  }
}

// A rating the help describes for a cost driver ("Very Low up to a month")
// is one that some model offering the driver defines for it.
TEST_F(HelpPagesTest, EveryRatingADriversHelpDescribesIsDefined) {
  StartWith(pages_test::kCocomo81);
  std::map<int, std::set<int>> defined;  // help context -> ratings
  for (const char* model : {pages_test::kCocomo81, pages_test::kAda, pages_test::kCocomoII, pages_test::kCosysmo,
                            "Early_Design.2000_Waterfall", "REVIC_9.2"}) {
    Use(model);
    const models::ModelRecord& m = *core::curest->model;
    for (int slot = 0; slot < models::kDriverCount; ++slot) {
      if (m.DriverEnabled[slot] == 0) continue;
      std::set<int>& ratings = defined[ui::CostDriverHelpContext(slot)];
      for (int r = 0; r <= 6; ++r) {
        if (ui::wizard::RatingDefined(m, slot, r)) ratings.insert(r);
      }
    }
  }
  const QRegularExpression named(QStringLiteral("\\b(Extra Low|Very Low|Extra High|Very High|Low|Nominal|High)\\b"));
  for (const auto& [context, ratings] : defined) {
    const QString paragraph = SectionText(QStringLiteral("drivers.html"), QUrl(ui::HelpPageOf(context)).fragment());
    for (QRegularExpressionMatchIterator it = named.globalMatch(paragraph); it.hasNext();) {
      const QString rating = it.next().captured(1);
      const int r = static_cast<int>(std::find(std::begin(kRatingNames), std::end(kRatingNames), rating) -
                                     std::begin(kRatingNames));
      EXPECT_TRUE(ratings.count(r) == 1) << context << ": " << rating.toStdString() << " in "
                                         << paragraph.toStdString();
    }
  }
}

// Every text a section quotes is a caption, a button or a list item of the
// window it describes.
TEST_F(HelpPagesTest, EveryCaptionAHelpPageQuotesIsInItsWindow) {
  ui::InstallWorksheets();
  StartWith(pages_test::kCocomoII);
  struct Section {
    const char* page;
    const char* anchor;
    std::function<std::set<QString>()> window;
  };
  const Section sections[] = {
      {"maintenance.html", "", [this] { return ShownTexts(NotebookPage(10)); }},
      {"size.html", "adapted", [this] { return ShownTexts(NotebookPage(3)); }},
      {"size.html", "fp", [this] { return ShownTexts(NotebookPage(4)); }},
      {"estimate.html", "comment", [this] { return ShownTexts(NotebookPage(13)); }},
      {"component.html", "comment", [this] { return ShownTexts(NotebookPage(13)); }},
      {"costs.html", "cost", [this] { return ShownTexts(NotebookPage(8)); }},
      {"costs.html", "rates", [this] { return ShownTexts(NotebookPage(9)); }},
      {"schedule.html", "filter", [this] { return ShownTexts(NotebookPage(11)); }},
      {"reports.html", "export",
       [] {
         exports::gui::TExportForm form(nullptr, core::curest, 155, nullptr, [] { return QImage(632, 200, QImage::Format_RGB32); });
         form.FormShow();
         return ShownTexts(form);
       }},
      {"drivers.html", "prec", [this] { return ShownTexts(NotebookPage(1)); }},
      {"drivers.html", "pmat", [this] { return ShownTexts(NotebookPage(1)); }},
      {"schedule.html", "constrain",
       [this] { return DialogTexts([this] { ui::MenuItem(form(), "TotalSchedule1")->trigger(); }); }},
      {"worksheets.html", "fpadjust",
       [this] { return DialogTexts([this] { QTest::mouseClick(W<QPushButton>("FPAdjust"), Qt::LeftButton); }); }},
      {"worksheets.html", "lpfp",
       [this] { return DialogTexts([this] { QTest::mouseClick(W<QPushButton>("DSIperFPButton"), Qt::LeftButton); }); }},
      {"worksheets.html", "labor",
       [this] { return DialogTexts([this] { QTest::mouseClick(W<QPushButton>("UseWorksheet"), Qt::LeftButton); }); }},
      {"worksheets.html", "apm",
       [this] {
         Use(pages_test::kAda);
         return DialogTexts([this] { QTest::mouseClick(W<QPushButton>("APMButton"), Qt::LeftButton); });
       }},
      {"worksheets.html", "mnapm",
       [this] { return DialogTexts([this] { QTest::mouseClick(W<QPushButton>("APMButton"), Qt::LeftButton); }); }},
  };
  for (const Section& s : sections) {
    SCOPED_TRACE(std::string(s.page) + "#" + s.anchor);
    const std::vector<QString> quoted = Quoted(SectionText(QLatin1String(s.page), QLatin1String(s.anchor)));
    EXPECT_FALSE(quoted.empty());
    const std::set<QString> shown = s.window();
    for (const QString& caption : quoted) EXPECT_EQ(shown.count(caption), 1u) << caption.toStdString();
  }
}

}  // namespace
