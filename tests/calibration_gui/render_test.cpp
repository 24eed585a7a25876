// Every calibration window rendered once offscreen: each must lay out to a
// sensible size and draw, every label in it whole, and the picture must show
// what the window holds (the grid's header and selected row, the rating names
// level with their buttons). The pictures go to CALIBRATION_GUI_PNG_DIR when
// that is set (to look at them), else to the test's temporary folder.
#include <QHeaderView>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cstdlib>

#include "CalibrationGuiFixture.h"

namespace calibration_gui_test {
namespace {

const char* const kRatingNames[6] = {"Very Low", "Low", "Nominal", "High", "Very High", "Extra High"};
const char* const kRatingSuffixes[6] = {"_VL", "_LO", "_NO", "_HI", "_VH", "_XH"};
const char* const kFactors[5] = {"PREC", "FLEX", "RESL", "TEAM", "PMAT"};

// A widget's rectangle in its window's coordinates.
QRect InWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// Pixels of the picture inside the rectangle that are much darker than white
// (text drawn there).
int DarkPixels(const QImage& picture, const QRect& area) {
  int dark = 0;
  const QRect clipped = area.intersected(picture.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x) dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
  return dark;
}

class Render : public CalibrationGuiTest {
 protected:
  QImage Save(QWidget* widget, const std::string& name) {
    widget->show();
    Settle();
    QPixmap picture = widget->grab();
    EXPECT_GT(picture.width(), 200) << name;
    EXPECT_GT(picture.height(), 100) << name;
    const char* folder = std::getenv("CALIBRATION_GUI_PNG_DIR");
    std::string path = folder != nullptr ? std::string(folder) + "/" + name + ".png" : dir_.File(name + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
    ExpectLabelsWhole(widget, name);
    return picture.toImage();
  }
  // Every label shown lies inside the window and is wide enough for each line
  // of its text.
  static void ExpectLabelsWhole(QWidget* window, const std::string& name) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap()) continue;
      const std::string text = label->text().toStdString();
      EXPECT_TRUE(window->rect().contains(InWindow(label, window))) << name << ": " << text;
      for (const QString& line : label->text().split(QLatin1Char('\n')))
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(line)) << name << ": " << text;
    }
  }
  static QLabel* LabelWithText(QWidget* root, const char* text) {
    for (QLabel* label : root->findChildren<QLabel*>())
      if (label->text() == QString::fromLatin1(text)) return label;
    return nullptr;
  }
  // Each rating's name is drawn level with the radio buttons of its row.
  void ExpectRatingRows(const QImage& picture) {
    auto* sheet = Named(&Editor(), "TabSheet2");
    for (int k = 0; k < 6; ++k) {
      QLabel* label = LabelWithText(sheet, kRatingNames[k]);
      ASSERT_NE(label, nullptr) << kRatingNames[k];
      const QRect name = InWindow(label, &Editor());
      for (const char* factor : kFactors) {
        auto* button = Named<QRadioButton>(&Editor(), (std::string(factor) + kRatingSuffixes[k]).c_str());
        const QRect row = InWindow(button, &Editor());
        EXPECT_LE(std::abs(name.center().y() - row.center().y()), 1) << kRatingNames[k] << " beside " << factor;
        EXPECT_FALSE(name.intersects(row)) << kRatingNames[k];
      }
      // The name's text is drawn within the height of its row of buttons.
      const QRect row = InWindow(Named(&Editor(), (std::string("PREC") + kRatingSuffixes[k]).c_str()), &Editor());
      const int drawn = DarkPixels(picture, name);
      EXPECT_GT(drawn, 0) << kRatingNames[k] << " is drawn";
      EXPECT_EQ(DarkPixels(picture, name.intersected(QRect(name.left(), row.top(), name.width(), row.height()))), drawn)
          << kRatingNames[k];
    }
  }
  // The grid's two-line header and its current history's row as drawn.
  void ExpectCalibrationGrid(const QImage& picture) {
    QTableWidget* grid = Page().Grid();
    const char* const header[8] = {"\nTag", "\nName", "\nID", "Expn/\nMode", "\nEAF", "Actual\nSize",
                                   "Normalized\nEffort (PM)", "Normalized\nDuration"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(grid->horizontalHeaderItem(c)->text().toStdString(), header[c]) << c;
    const QPoint origin = grid->viewport()->mapTo(host_, QPoint(0, 0));
    const QPoint headerOrigin = grid->horizontalHeader()->mapTo(host_, QPoint(0, 0));
    auto firstLine = [&](int c) {
      return QRect(headerOrigin.x() + grid->horizontalHeader()->sectionViewportPosition(c) + 2, headerOrigin.y() + 2,
                   grid->columnWidth(c) - 4, 13);
    };
    EXPECT_EQ(DarkPixels(picture, firstLine(0)), 0) << "the Tag column has no first header line";
    EXPECT_GT(DarkPixels(picture, firstLine(5)), 0) << "\"Actual\" above \"Size\"";
    const int current = grid->currentRow();
    ASSERT_GE(current, 0);
    const int other = current == 0 ? 1 : 0;
    auto cornerPixel = [&](int row) {
      const QRect cell = grid->visualItemRect(grid->item(row, 2)).translated(origin);
      return picture.pixelColor(cell.left() + 1, cell.top() + 1);
    };
    EXPECT_NE(cornerPixel(current), cornerPixel(other)) << "the current history's row is highlighted";
    EXPECT_EQ(cornerPixel(other), grid->palette().color(QPalette::Base));
  }
};

TEST_F(Render, EveryWindowDraws) {
  AddReference();
  HistoryRecord& h = *calibration::Histories()[1];
  calibration::CopyTextToChars("Ground station software, delivered 2019.", h.Description);
  calibration::SetCalibrationMode(0);
  host_->resize(700, 300);
  ExpectCalibrationGrid(Save(host_, "calibration_page"));
  calibration::gui::CalibrateClick(1);
  Save(&Results(), "results_window");
  calibration::SetCurrentHistory(&h);
  Page().SelectRow(2);
  calibration::gui::FillHistoryEditForm();
  auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
  for (int k = 0; k < 3; ++k) {
    pages->setCurrentIndex(k);
    const QImage picture = Save(&Editor(), "history_editor_" + std::to_string(k + 1));
    if (k == 1) ExpectRatingRows(picture);
  }
  UseModel(models::BuildCOCOMO87Model, {models::BuildCOCOMOII1997Model, models::BuildCOCOMOII2000Model});
  model_->ModelKind = models::kModelKindCOSYSMO;
  calibration::gui::FillHistoryEditForm();
  Save(&Editor(), "history_editor_4");
}

}  // namespace
}  // namespace calibration_gui_test
