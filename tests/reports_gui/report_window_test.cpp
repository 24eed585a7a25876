// The report window driven as a user drives it: opened by a report command,
// paged, printed, greyed out while automatic estimation is off.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestPaths.h"
#include "commands/EstimateFileReader.h"
#include "commands/ReportCodes.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "platform/qt/PagePainter.h"
#include "platform/qt/PrintDestination.h"
#include "reports/ReportToCanvas.h"
#include "reports/gui/ReportWindows.h"
#include "support/RunProgram.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"

namespace {

using reports::gui::ReportForm;

// Page 1 of a report of the current estimate as recorded for the screen,
// with the metrics that measured its texts.
struct FirstScreenPage {
  explicit FirstScreenPage(int code) : page(reports::RecordPage(core::curest, code, Request(), metrics)) {}
  FirstScreenPage(const FirstScreenPage&) = delete;
  FirstScreenPage& operator=(const FirstScreenPage&) = delete;
  static reports::PageRequest Request() {
    reports::PageRequest request;
    request.page = 1;
    request.headers = true;
    return request;
  }
  QImage probe{reports::kScreenPageWidth, reports::kScreenPageHeight, QImage::Format_RGB32};
  platform::QtTextMetrics metrics{&probe};
  reports::RecordedPage page;
};

class ReportWindowTest : public test_support::StartedProgram {
 protected:
  ReportWindowTest() : test_support::StartedProgram({.fixedClock = true, .startupEstimate = true}) {}
  void SetUp() override {
    test_support::StartedProgram::SetUp();
    reports::ScreenFonts = reports::ScreenReportFonts();
    reports::gui::InstallReportWindowHooks();
    platform::SetPrintSink([this](const platform::PrintJob& job) {
      jobs_.push_back({job.first, job.last, CountPages(job)});
      return true;
    });
  }
  void TearDown() override {
    reports::gui::CloseAllReportWindows();
    QCoreApplication::processEvents();
    platform::SetPrintSink(nullptr);
    platform::ResetPrintDestination();
    test_support::StartedProgram::TearDown();
  }
  void Load(const std::string& name) {
    commands::ReadTextCommandFile(std::string(PELMAR_TEST_DATA) + "/reports/" + name + ".cmd");
    bool failed = false;
    core::CalculateEstimate(failed);
    ASSERT_FALSE(failed);
  }
  ReportForm* OnlyWindow() {
    QList<ReportForm*> windows = reports::gui::OpenReportWindows();
    EXPECT_EQ(windows.size(), 1);
    return windows.isEmpty() ? nullptr : windows.front();
  }
  // The Detail report's window, where no printer is: its prints go into PDF
  // files in the folder.
  ReportForm* DetailWithoutAPrinter(const test_support::TempDir& dir) {
    platform::SetPrintSink(nullptr);
    platform::SetPrinterCheck([] { return false; });
    platform::SetSpareFolder(QString::fromStdString(dir.Path().string()));
    Load("cocomo81_one");
    EXPECT_EQ(test_support::RunLine("detail"), "OK");
    return OnlyWindow();
  }
  template <class T>
  static T* Child(ReportForm* w, const char* name) {
    return w->findChild<T*>(name);
  }
  // The pages a print run draws, as the sink sees them.
  static int CountPages(const platform::PrintJob& job) {
    platform::SyntheticMetrics metrics;
    int count = 0;
    for (int page = job.first;; ++page) {
      platform::PageRecord record;
      int reported = job.draw(metrics, {0, 0, 2480, 3508}, page, record);
      ++count;
      int last = job.last == 0 ? reported : job.last;
      if (page >= last) break;
    }
    return count;
  }

  // The darkest grey of the caption of a check box as drawn on screen.
  static int CaptionShade(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    const QImage image = box->grab().toImage();
    int darkest = 255;
    for (int y = caption.top(); y <= caption.bottom() && y < image.height(); ++y) {
      for (int x = caption.left(); x <= caption.right() && x < image.width(); ++x) {
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
      }
    }
    return darkest;
  }

  struct Job {
    int first, last, pages;
  };
  std::vector<Job> jobs_;
};

TEST_F(ReportWindowTest, OpenedWhileAutomaticEstimationIsOffSwitchesItOn) {
  Load("cocomo81_one");
  core::AutoCalcOff();
  EXPECT_EQ(test_support::RunLine("detail"), "OK");
  QCoreApplication::processEvents();
  EXPECT_TRUE(core::AutomaticEstimation);
  ReportForm* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "One - Detail Report");
  EXPECT_FALSE(window->Stale());
  // A page shorter than the page area shows whole.
  EXPECT_EQ(Child<QWidget>(window, "ScrollBox1")->height(), window->PageImageShown().height());
}

TEST_F(ReportWindowTest, SwitchingOffGreysThePageAndDisablesTheControls) {
  Load("cocomo81_one");
  EXPECT_EQ(test_support::RunLine("detail"), "OK");
  ReportForm* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  QImage before = window->PageImageShown();
  QPoint black(-1, -1), white(-1, -1);
  for (int y = 0; y < before.height() && (black.x() < 0 || white.x() < 0); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      QRgb p = before.pixel(x, y);
      if (p == qRgb(0, 0, 0) && black.x() < 0) black = QPoint(x, y);
      if (p == qRgb(255, 255, 255) && white.x() < 0) white = QPoint(x, y);
    }
  }
  ASSERT_GE(black.x(), 0);
  auto* headers = Child<QCheckBox>(window, "HeadersCheckBox");
  const int enabledCaption = CaptionShade(headers);
  core::AutoCalcOff();
  EXPECT_TRUE(window->Stale());
  EXPECT_EQ(window->PageImageShown().pixel(black), qRgb(192, 192, 192));
  EXPECT_EQ(window->PageImageShown().pixel(white), qRgb(255, 255, 255));
  for (const char* name : {"PrintToPrinterButton", "ExportButton", "PrevButton", "NextButton"}) {
    EXPECT_FALSE(Child<QWidget>(window, name)->isEnabled()) << name;
  }
  // The Headers box keeps its caption, drawn in the grey of a disabled
  // control: plainly visible on the silver panel, lighter than before.
  EXPECT_FALSE(headers->isEnabled());
  EXPECT_EQ(headers->text(), "Headers");
  const int greyedCaption = CaptionShade(headers);
  EXPECT_LT(enabledCaption, 80);
  EXPECT_GT(greyedCaption, enabledCaption + 40);
  EXPECT_LT(greyedCaption, 192 - 40);
  // The next refresh with automatic estimation on draws it afresh.
  core::AutoCalcOn();
  EXPECT_EQ(test_support::RunLine("goto .c"), "OK");
  EXPECT_FALSE(window->Stale());
  EXPECT_TRUE(Child<QWidget>(window, "PrintToPrinterButton")->isEnabled());
}

// A command file that builds the estimate and asks for a report in one go
// opens the window as tall as the report bar's command does once the
// estimate stands: both sized from the page they show.
TEST_F(ReportWindowTest, AReportAskedForByACommandFileOpensAsTallAsFromTheReportBar) {
  test_support::TempDir dir("pelmar_report_height_");
  const std::string file = dir.File("build.cmd");
  std::ofstream(file) << "estcreate Big\ndsi 9000000\nschedule\n";
  EXPECT_EQ(test_support::RunLine("read \"" + file + "\""), "OK");
  QCoreApplication::processEvents();
  ReportForm* fromFile = OnlyWindow();
  ASSERT_NE(fromFile, nullptr);
  // The report bar's Schedule button sends this line.
  EXPECT_EQ(test_support::RunLine("schedule"), "OK");
  QCoreApplication::processEvents();
  ReportForm* fromBar = reports::gui::OpenReportWindows().back();
  ASSERT_NE(fromBar, fromFile);
  EXPECT_EQ(fromBar->height(), 555);  // a page taller than the page area
  EXPECT_EQ(fromFile->height(), fromBar->height());
  EXPECT_EQ(fromFile->PageImageShown().height(), fromBar->PageImageShown().height());
}

TEST_F(ReportWindowTest, PagingPrintingAndCtrlP) {
  Load("cocomo81_one");
  EXPECT_EQ(test_support::RunLine("detail"), "OK");
  ReportForm* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  auto* prev = Child<QPushButton>(window, "PrevButton");
  auto* next = Child<QPushButton>(window, "NextButton");
  EXPECT_FALSE(prev->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(window->Page(), 2);
  EXPECT_TRUE(prev->isEnabled());
  for (int i = 0; i < 20; ++i) {
    if (next->isEnabled()) QTest::mouseClick(next, Qt::LeftButton);
  }
  EXPECT_EQ(window->Page(), 12);
  EXPECT_FALSE(next->isEnabled());

  QTest::mouseClick(Child<QPushButton>(window, "PrintToPrinterButton"), Qt::LeftButton);
  QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
  ASSERT_EQ(jobs_.size(), 2u);
  EXPECT_EQ(jobs_[0].pages, 12);  // every page
  EXPECT_EQ(jobs_[1].pages, 1);   // the page on screen
  EXPECT_EQ(jobs_[1].first, 12);

  // Headers off: the page image starts with the body.
  auto* headers = Child<QCheckBox>(window, "HeadersCheckBox");
  int withHeaders = window->PageImageShown().height();
  QTest::mouseClick(headers, Qt::LeftButton);
  EXPECT_LT(window->PageImageShown().height(), withHeaders);
}

// Without a printer each print goes into a PDF file of its own, named after
// the print's title and numbered when that name is taken, and the user is
// told where each went.
TEST_F(ReportWindowTest, PrintsWithoutAPrinterGoIntoTheirOwnPdfFilesAndTheUserIsTold) {
  test_support::TempDir dir("pelmar_print_");
  ReportForm* window = DetailWithoutAPrinter(dir);
  ASSERT_NE(window, nullptr);
  boxes_.Clear();
  QTest::mouseClick(Child<QPushButton>(window, "PrintToPrinterButton"), Qt::LeftButton);
  QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
  const std::string title = core::ProductName() + " Detail Report";
  const std::string files[] = {dir.File(title + ".pdf"), dir.File(title + " 2.pdf")};
  const std::vector<std::string> told = BoxTexts();
  ASSERT_EQ(told.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(told[i].find(files[i]), std::string::npos) << told[i];
    std::ifstream in(files[i], std::ios::binary);
    std::string start(5, '\0');
    in.read(start.data(), 5);
    EXPECT_EQ(start, "%PDF-") << files[i];
  }
  // Every page, then the page on screen.
  EXPECT_GT(std::filesystem::file_size(files[0]), std::filesystem::file_size(files[1]));
}

// A name in the folder that anything holds is not free -- a link, dangling
// or not, a folder -- and the print never goes through a link: it goes into
// a new file under the next free name, and what holds the name, and what a
// link names, is left as it was.
TEST_F(ReportWindowTest, APrintWithoutAPrinterTakesNoNameThatAnythingHolds) {
  namespace fs = std::filesystem;
  test_support::TempDir dir("pelmar_print_");
  ReportForm* window = DetailWithoutAPrinter(dir);
  ASSERT_NE(window, nullptr);
  const std::string title = core::ProductName() + " Detail Report";
  const std::string held = dir.File(title + ".pdf");
  const std::string next = dir.File(title + " 2.pdf");
  const fs::path other = dir.Path() / "other";  // another's folder the links name
  const fs::path thesis = other / "thesis.txt";
  const struct {
    const char* what;
    const char* plant;  // "link" to a missing file, "file link" to thesis.txt, "folder"
  } cases[] = {{"a dangling link", "link"}, {"a link to a file", "file link"}, {"a folder", "folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(other);
    fs::remove_all(held);
    fs::remove(next);
    fs::create_directory(other);
    const std::string plant = c.plant;
    if (plant == "link") fs::create_symlink(other / "new.txt", held);
    if (plant == "file link") {
      std::ofstream(thesis) << "not the program's\r\n";
      fs::create_symlink(thesis, held);
    }
    if (plant == "folder") fs::create_directory(held);
    boxes_.Clear();
    QTest::mouseClick(Child<QPushButton>(window, "PrintToPrinterButton"), Qt::LeftButton);
    const std::vector<std::string> told = BoxTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("The print went into the file"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(next), std::string::npos) << told[0];
    std::ifstream in(next, std::ios::binary);
    std::string start(5, '\0');
    in.read(start.data(), 5);
    EXPECT_EQ(start, "%PDF-");
    EXPECT_FALSE(fs::is_symlink(next));
    // What held the name holds it still; the links' folder has only what was put there.
    EXPECT_EQ(fs::is_symlink(held), plant != "folder");
    EXPECT_EQ(fs::is_directory(fs::symlink_status(held)), plant == "folder");
    if (plant == "folder") {
      EXPECT_TRUE(fs::is_empty(held));
    }
    EXPECT_FALSE(fs::exists(other / "new.txt"));
    if (plant == "file link") {
      std::ifstream kept(thesis, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not the program's\r\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), plant == "file link" ? 1 : 0);
  }
}

// The print's folder reached through another user's link in a folder as
// /tmp (a link to a private folder) is refused as every writer refuses it:
// the print says it could not be written, and nothing is made in the folder
// the link points at. The user's own link there is followed.
TEST_F(ReportWindowTest, APrintWithoutAPrinterGoesThroughNoOtherUsersLinkToAFolder) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant another user's link";
  test_support::TempDir dir("pelmar_print_");
  ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
  const fs::path mine = dir.Path() / "mine", link = dir.Path() / "work";
  fs::create_directory(mine);
  ASSERT_EQ(::chmod(mine.c_str(), 0700), 0);
  fs::create_symlink(mine, link);
  ReportForm* window = DetailWithoutAPrinter(dir);
  ASSERT_NE(window, nullptr);
  platform::SetSpareFolder(QString::fromStdString(link.string()));
  for (const uid_t owner : {uid_t{4201}, ::geteuid()}) {
    SCOPED_TRACE(owner == 0 ? "the user's own link" : "another user's link");
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    boxes_.Clear();
    QTest::mouseClick(Child<QPushButton>(window, "PrintToPrinterButton"), Qt::LeftButton);
    const std::vector<std::string> told = BoxTexts();
    ASSERT_EQ(told.size(), 1u);
    const bool followed = owner == ::geteuid();
    EXPECT_NE(told[0].find(followed ? "The print went into the file" : "The print could not be written to the file"),
              std::string::npos)
        << told[0];
    EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), followed ? 1 : 0);
  }
}

TEST_F(ReportWindowTest, GraphWindowsOpenWithoutHeadersAndOnlyTwoChooseTheXAxis) {
  Load("cocomo2");
  struct Case {
    int code;
    bool headers, xAxis;
  } cases[] = {{82, false, true}, {84, false, false}, {85, false, true}, {86, false, false}, {135, true, false}};
  for (const Case& c : cases) {
    reports::gui::OpenReportWindow(static_cast<uint8_t>(c.code), nullptr, nullptr, nullptr);
    ReportForm* window = reports::gui::OpenReportWindows().back();
    EXPECT_EQ(Child<QCheckBox>(window, "HeadersCheckBox")->isChecked(), c.headers) << c.code;
    EXPECT_EQ(Child<QWidget>(window, "Panel_for_RBs")->isVisibleTo(window), c.xAxis) << c.code;
  }
  // Export of a graph follows the model's time-report flag.
  const uint8_t saved = core::curest->model->TimeReportsEnabled;
  core::curest->model->TimeReportsEnabled = 0;
  reports::gui::OpenReportWindow(84, nullptr, nullptr, nullptr);
  EXPECT_FALSE(Child<QWidget>(reports::gui::OpenReportWindows().back(), "ExportButton")->isEnabled());
  reports::gui::OpenReportWindow(135, nullptr, nullptr, nullptr);
  EXPECT_TRUE(Child<QWidget>(reports::gui::OpenReportWindows().back(), "ExportButton")->isEnabled());
  core::curest->model->TimeReportsEnabled = saved;
}

// The graphs draw in their windows: the trial graphs over a yellow plot, and
// a click on another X-axis choice redraws the page with that kind of
// result; the staffing graph over a blue plot.
TEST_F(ReportWindowTest, GraphWindowsShowTheirPlotAndFollowTheXAxisChoice) {
  Load("cocomo2");
  auto shown = [](ReportForm* window) { return Child<QLabel>(window, "ReportImage")->pixmap().toImage(); };
  reports::gui::OpenReportWindow(85, nullptr, nullptr, nullptr);
  ReportForm* bars = reports::gui::OpenReportWindows().back();
  QImage effort = shown(bars);
  ASSERT_FALSE(effort.isNull());
  EXPECT_EQ(effort.pixelColor(effort.width() / 2, effort.height() / 2), QColor(255, 255, 0));
  QTest::mouseClick(Child<QRadioButton>(bars, "RB_Duration"), Qt::LeftButton);
  QCoreApplication::processEvents();
  QImage duration = shown(bars);
  EXPECT_NE(duration, effort);
  EXPECT_EQ(duration.pixelColor(duration.width() / 2, duration.height() / 2), QColor(255, 255, 0));

  reports::gui::OpenReportWindow(84, nullptr, nullptr, nullptr);
  QImage staffing = shown(reports::gui::OpenReportWindows().back());
  int blue = 0;
  for (int y = 0; y < staffing.height(); y += 8) {
    for (int x = 0; x < staffing.width(); x += 8) blue += staffing.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
  }
  EXPECT_GT(blue, 100);
}

TEST_F(ReportWindowTest, ComparisonWindowClosesWithItsLastEstimate) {
  Load("cocomo2");
  EXPECT_EQ(test_support::RunLine("estcreate Other"), "OK");
  EXPECT_EQ(test_support::RunLine("estcompare \"Modern\" \"Other\""), "OK");
  ReportForm* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  QPointer<ReportForm> guard(window);
  core::EstimateRecord* other = core::FindEstimate("Other");
  core::hooks().CloseEstimateReports(other);
  core::DeleteEstimate(other);
  QCoreApplication::processEvents();
  EXPECT_FALSE(guard.isNull());
  core::EstimateRecord* modern = core::FindEstimate("Modern");
  core::hooks().CloseEstimateReports(modern);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

// The separate marks (8-connected groups of dark pixels) of the image inside
// the rectangle.
int Marks(const QImage& image, const QRect& area) {
  const QRect inside = area.intersected(image.rect());
  auto dark = [&image](QPoint p) { return qGray(image.pixel(p)) < 128; };
  std::vector<bool> seen(static_cast<size_t>(inside.width() * inside.height()), false);
  auto mark = [&](QPoint p) -> std::vector<bool>::reference {
    return seen[static_cast<size_t>((p.y() - inside.top()) * inside.width() + p.x() - inside.left())];
  };
  int marks = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (mark({x, y}) || !dark({x, y})) continue;
      ++marks;
      std::vector<QPoint> open{{x, y}};
      mark({x, y}) = true;
      while (!open.empty()) {
        const QPoint p = open.back();
        open.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint n(p.x() + dx, p.y() + dy);
            if (!inside.contains(n) || mark(n) || !dark(n)) continue;
            mark(n) = true;
            open.push_back(n);
          }
        }
      }
    }
  }
  return marks;
}

// The Cost Driver window draws its numbers in the smaller font; each keeps
// its decimal point on the screen: the drawn number has one mark more than
// the same number with a blank in the point's place.
// The Comparison's "Filename" row and the Archive's "File:" line show the
// name a save or a write gives the estimate as soon as the command is done.
TEST_F(ReportWindowTest, ReportsShowTheNewFileNameAfterEveryWrite) {
  const test_support::TempDir folder("pelmar_report_names_");
  Load("cocomo2");
  int written = 0;
  for (const char* report : {"estcompare", "reparchive"}) {
    for (const char* word : {"save", "write"}) {
      SCOPED_TRACE(std::string(report) + " after " + word);
      reports::gui::CloseAllReportWindows();
      QCoreApplication::processEvents();
      ASSERT_EQ(test_support::RunLine(report), "OK");
      ReportForm* window = OnlyWindow();
      ASSERT_NE(window, nullptr);
      const QImage before = window->PageImageShown().copy();
      const std::string path = folder.File("name" + std::to_string(++written) + ".pmt");
      ASSERT_EQ(test_support::RunLine(std::string(word) + " \"" + path + "\""), "OK");
      QCoreApplication::processEvents();
      EXPECT_NE(window->PageImageShown(), before) << "the page still shows the old name";
    }
  }
}

TEST_F(ReportWindowTest, CostDriverWindowShowsTheDecimalPointOfItsSmallNumbers) {
  Load("cocomo2");
  ASSERT_EQ(test_support::RunLine("cdreport"), "OK");
  ReportForm* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  const QImage shown = window->PageImageShown();
  const FirstScreenPage recorded(30);
  const platform::QtTextMetrics& metrics = recorded.metrics;
  const reports::RecordedPage& page = recorded.page;
  int numbers = 0;
  for (const platform::PageItem& item : page.page.items) {
    if (item.kind != platform::PageItem::Text || item.font.pointSize >= reports::ScreenFonts.body.pointSize) continue;
    if (item.text.find('.') == std::string::npos) continue;
    ++numbers;
    const QRect area(item.x1, item.y1, metrics.TextWidth(item.font, item.text), metrics.TextHeight(item.font, item.text));
    platform::PageRecord blanked;
    blanked.items.push_back(item);
    std::replace(blanked.items.back().text.begin(), blanked.items.back().text.end(), '.', ' ');
    const QImage without = platform::PageImage(blanked, shown.width(), shown.height());
    EXPECT_EQ(Marks(shown, area), Marks(without, area) + 1) << item.text << " at " << item.x1 << "," << item.y1;
  }
  EXPECT_GE(numbers, 2);
}

// Every number and rating of the Cost Driver window keeps two blank pixels
// from the column rules on either side, typed multipliers of the narrow
// driver columns and the EAF column included.
TEST_F(ReportWindowTest, CostDriverWindowKeepsTwoPixelsBetweenItsFiguresAndTheRules) {
  Load("cocomo2");
  const models::ModelRecord* model = core::curest->model;
  int typed = 0;
  for (int slot = 0; slot < core::kDriverSlots && typed < 3; ++slot) {
    if (model->DriverEnabled[slot] == 0) continue;
    auto& drivers = core::curest->topcomponent->drivers.Edit();
    drivers.devinherit[slot] = 0;
    drivers.devrated[slot] = 0;
    drivers.devvalue[slot] = 1.1734f + 0.1f * static_cast<float>(typed++);
  }
  bool failed = false;
  core::CalculateEstimate(failed);
  ASSERT_FALSE(failed);
  ASSERT_EQ(test_support::RunLine("cdreport"), "OK");
  ReportForm* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  const QImage shown = window->PageImageShown();
  const FirstScreenPage recorded(30);
  const platform::QtTextMetrics& metrics = recorded.metrics;
  const reports::RecordedPage& page = recorded.page;
  std::vector<const platform::PageItem*> rules;
  for (const platform::PageItem& item : page.page.items) {
    if (item.kind == platform::PageItem::Line && item.x1 == item.x2) rules.push_back(&item);
  }
  auto dark = [&shown](int x, int y) { return qGray(shown.pixel(x, y)) < 160; };
  int figures = 0;
  for (const platform::PageItem& item : page.page.items) {
    if (item.kind != platform::PageItem::Text || item.font.pointSize >= reports::ScreenFonts.body.pointSize) continue;
    if (item.text.find_first_not_of(' ') == std::string::npos) continue;
    ++figures;
    const int top = item.y1, bottom = item.y1 + metrics.TextHeight(item.font, item.text) - 1;
    const int left = item.x1, right = item.x1 + metrics.TextWidth(item.font, item.text) - 1;
    for (const platform::PageItem* rule : rules) {
      if (std::min(rule->y1, rule->y2) > top || std::max(rule->y1, rule->y2) < bottom) continue;
      const int x = rule->x1;
      // The two columns of pixels beside the rule, on the text's side.
      const int from = x > right ? x - 2 : x + 1;
      if (x > right + 8 || x < left - 8) continue;
      for (int y = top; y <= bottom; ++y) {
        for (int dx = from; dx < from + 2; ++dx) {
          EXPECT_FALSE(dark(dx, y)) << item.text << " at " << item.x1 << "," << item.y1 << " touches the rule at "
                                    << x << " (pixel " << dx << "," << y << ")";
        }
      }
    }
  }
  EXPECT_GE(figures, 6);
}

// A page text from a UTF-8 file draws as the same text stored in
// Windows-1252 by an older file does: the same pixels, not "GrÃ¶ÃŸe".
TEST_F(ReportWindowTest, PageTextsDrawTheSameInEitherStoredEncoding) {
  auto drawn = [](const std::string& text) {
    platform::PageRecord page;
    platform::PageItem item;
    item.kind = platform::PageItem::Text;
    item.x1 = 4;
    item.y1 = 4;
    item.font = reports::ScreenFonts.body;
    item.text = text;
    page.items.push_back(item);
    return platform::PageImage(page, 200, 24);
  };
  const QImage utf8 = drawn("Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC");
  EXPECT_EQ(utf8, drawn("Gr\xF6\xDF" "e \x80"));
  EXPECT_NE(utf8, drawn("Gr\xC3\x83\xC2\xB6\xC3\x83\xC5\xB8" "e \xE2\x82\xAC"));
}

}  // namespace
