/*
 * Shows one page of a report as an image under a panel of buttons, and prints pages through a
 * separate path. RenderReportPage is the centre: paging, the Headers box and the X-axis buttons
 * change a setting and call it, and it records the page as data, paints it into image_, sets the
 * buttons and fits the window. GreyOut paints over that same image and marks it stale until the
 * next rendering. PrintPages records its pages afresh with the printer's metrics. The constructor
 * draws nothing, so the window stays hidden until its first rendering.
 */
#include "reports/gui/ReportForm.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "commands/ReportCodes.h"
#include "commands/ReportCommands.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/PagePainter.h"
#include "platform/qt/WindowActivation.h"
#include "reports/ReportToCanvas.h"
#include "reports/gui/ReportWindows.h"
#include "ui/controls/FormPosition.h"

namespace reports::gui {

namespace {

constexpr int kPanelHeight = 50;
constexpr int kShownHeight = 555;  // the page area when the window opens

// Decides whether Export depends on the model's TimeReportsEnabled. It covers more codes than the
// constructor's test for 82..86, which sets the Headers default.
bool IsGraphCode(int code) { return code == 32 || code == 40 || (code >= 82 && code <= 86) || code == 152; }

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, const char* hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 66, 25);
  button->setToolTip(hint);
  // Without focus on the buttons, the paging and arrow keys still reach keyPressEvent.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
  auto* radio = new QRadioButton(caption, parent);
  radio->setObjectName(name);
  radio->setGeometry(x, y, w, 17);
  radio->setToolTip("Select the parameter for the X axis.");
  return radio;
}

// Clears the PRINT command's flag while a page is drawn.
class LegacyPrintingOff {
 public:
  LegacyPrintingOff() : saved_(commands::ReportPrinting) { commands::ReportPrinting = false; }
  // Puts back the saved value instead of false, so a flag that was set before the drawing is set
  // again after it.
  ~LegacyPrintingOff() { commands::ReportPrinting = saved_; }
  LegacyPrintingOff(const LegacyPrintingOff&) = delete;
  LegacyPrintingOff& operator=(const LegacyPrintingOff&) = delete;

 private:
  bool saved_;
};

}  // namespace

ReportForm::ReportForm(uint8_t code, core::EstimateRecord* estimate, core::EstimateRecord* e1,
                       core::EstimateRecord* e2, core::EstimateRecord* e3)
    : QWidget(nullptr), estimate_(estimate), compared_{e1, e2, e3}, code_(code) {
  setObjectName("ReportForm");
  setWindowTitle("ReportForm");
  setProperty("HelpContext", 13000);  // F1: the help's section on the reports
  // Closing the window deletes it, so code that keeps a pointer to it must notice that it has
  // gone.
  setAttribute(Qt::WA_DeleteOnClose);
  platform::InstallCloseKeys(*this);
  setFont(QFont("Arial", 10));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(192, 192, 192));
  // Disabled captions on the silver panel in the darker grey of disabled
  // text, so that a greyed-out window's Headers box keeps its caption.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
  }
  setPalette(palette);
  setAutoFillBackground(true);
  BuildPanel();
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("ScrollBox1");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->verticalScrollBar()->setSingleStep(16);
  reportImage_ = new QLabel;
  reportImage_->setObjectName("ReportImage");
  reportImage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_->setWidget(reportImage_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_);
  layout->addWidget(scroll_, 1);
  bool graph = code >= 82 && code <= 86;
  // The graphs of codes 82..86 open without headers, and other reports with them. Setting the box
  // here draws nothing, because rendering is connected to clicks.
  headers_->setChecked(!graph);
  radioPanel_->setVisible(code == 82 || code == 85);
  resize(kScreenPageWidth + 20, kShownHeight);
}

void ReportForm::BuildPanel() {
  panel_ = new QWidget(this);
  panel_->setObjectName("Panel1");
  panel_->setFixedHeight(kPanelHeight);
  print_ = Button(panel_, "PrintToPrinterButton", "Print", 42, 12,
                  "\"Print\" sends the entire report to the default printer (set by Printer Setup...).  Use "
                  "Control-P to print just the current page.");
  export_ = Button(panel_, "ExportButton", "Export...", 129, 12,
                   "Export the report to Excel, a text file, or a CSV file");
  headers_ = new QCheckBox("Headers", panel_);
  headers_->setObjectName("HeadersCheckBox");
  headers_->setGeometry(216, 16, 76, 17);
  headers_->setToolTip("You can turn off headers to make the report fit the screen.");
  headers_->setFocusPolicy(Qt::NoFocus);
  prev_ = Button(panel_, "PrevButton", "<< Back", 434, 12, "Display previous page of report.");
  next_ = Button(panel_, "NextButton", "Next >>", 521, 12, "Show next page of report.");
  radioPanel_ = new QWidget(panel_);
  radioPanel_->setObjectName("Panel_for_RBs");
  // This panel spans x 432 to 609 and is created after the Back and Next buttons, so when shown it
  // lies over them. The trial graphs of codes 82 and 85 thus offer the X-axis choice in place of
  // paging.
  radioPanel_->setGeometry(432, 0, 177, 49);
  radioPanel_->setAutoFillBackground(true);
  effort_ = Radio(radioPanel_, "RB_Effort", "Effort", 16, 8, 65);
  cost_ = Radio(radioPanel_, "RB_Cost", "Cost", 88, 8, 73);
  size_ = Radio(radioPanel_, "RB_Size", "Size", 16, 26, 65);
  duration_ = Radio(radioPanel_, "RB_Duration", "Duration", 88, 26, 73);
  effort_->setChecked(true);
  connect(print_, &QPushButton::clicked, this, [this] { PrintPages(1, 0); });
  // The function is looked up at the click, so an export action installed after this window was
  // built is still used.
  connect(export_, &QPushButton::clicked, this, [this] { ExportReportWindow(*this); });
  connect(headers_, &QCheckBox::clicked, this, [this] { RenderReportPage(); });
  connect(prev_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { Step(1); });
  for (QRadioButton* radio : {effort_, cost_, size_, duration_}) {
    connect(radio, &QRadioButton::clicked, this, [this] { RenderReportPage(); });
  }
}

// The numbers are those LoadTrialValues expects and do not follow the button order: duration is 2
// and size is 3. Effort is the fallback.
int ReportForm::XAxisChoice() const {
  if (cost_->isChecked()) return 1;
  if (size_->isChecked()) return 3;
  if (duration_->isChecked()) return 2;
  return 0;
}

// The argument must be a real estimate, since null would equal an empty comparison slot.
bool ReportForm::Shows(const core::EstimateRecord* estimate) const {
  return estimate_ == estimate || compared_[0] == estimate || compared_[1] == estimate || compared_[2] == estimate;
}

void ReportForm::Step(int delta) {
  // Only the lower end is checked here; RenderReportPage holds the upper end by disabling Next on
  // the last page.
  if (page_ + delta < 1) return;
  page_ += delta;
  RenderReportPage();
}

void ReportForm::SetControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{print_, export_, headers_, prev_, next_, effort_, cost_, size_,
                                                    duration_}) {
    w->setEnabled(enabled);
  }
}

bool ReportForm::RenderReportPage() {
  LegacyPrintingOff legacy;
  setWindowTitle(platform::TextToQString(estimate_->name.str() + " - " + commands::ReportTitle(code_)));
  reports::StampReportDateTime();
  reports::PageRequest request;
  request.page = static_cast<int16_t>(page_);
  request.headers = headers_->isChecked();
  request.xAxis = XAxisChoice();
  for (int i = 0; i < 3; ++i) request.compared[i] = compared_[i];
  // This image is not shown; it supplies the text metrics with which the page is laid out before
  // its height is known.
  QImage probe(kScreenPageWidth, kScreenPageHeight, QImage::Format_RGB32);
  platform::QtTextMetrics metrics(&probe);
  reports::RecordedPage recorded = reports::RecordPage(estimate_, code_, request, metrics);
  int drawn = recorded.result.height > 0 ? recorded.result.height : reports::kMinimumPageHeight;
  image_ = platform::PageImage(recorded.page, kScreenPageWidth, drawn);
  pageCount_ = recorded.result.pageCount;
  // Enables everything first, which undoes GreyOut, and then the lines below switch off what this
  // page does not allow.
  SetControlsEnabled(true);
  bool graph = IsGraphCode(code_);
  export_->setEnabled(!graph || (estimate_->model != nullptr && estimate_->model->TimeReportsEnabled));
  if (page_ > pageCount_) page_ = pageCount_;
  next_->setEnabled(page_ != pageCount_);
  prev_->setEnabled(page_ >= 2);
  stale_ = false;
  // Layout must run before ShowImage, because it reads the height of the previous page from the
  // label that ShowImage replaces.
  Layout(drawn);
  ShowImage();
  if (!isVisible()) {
    // A window that has already been given a place keeps it instead of being centred.
    if (!testAttribute(Qt::WA_Moved)) ui::CentreOnScreen(*this);
    platform::ShowWithTheKeyboard(*this);
  }
  return isVisible();
}

void ReportForm::ShowImage() {
  reportImage_->setPixmap(QPixmap::fromImage(image_));
  reportImage_->resize(image_.size());
}

void ReportForm::Layout(int drawn) {
  int frame = frameGeometry().height() - height();
  // Before the window first shows, its page area has its designed height.
  int shown = isVisible() ? scroll_->height() : kShownHeight - kPanelHeight;
  int previous = reportImage_->pixmap().isNull() ? 0 : reportImage_->height();
  // If the whole previous page was in view and the new one is shorter than 555, the window fits
  // the new page: 505 shown and 400 drawn gives 400. Otherwise it keeps its height, up to the
  // page's: 300 shown and 1085 drawn stays 300.
  int visible = shown >= previous && drawn < kShownHeight ? drawn : std::min(drawn, std::max(shown, 1));
  // Lifts the limit left by the previous page, which would otherwise cut off the resize to a
  // taller one.
  setMaximumHeight(16777215);
  resize(width(), kPanelHeight + visible);
  setMaximumHeight(std::max(frame, 0) + kPanelHeight + drawn);
}

void ReportForm::GreyOut() {
  // A second greying is skipped, and with automatic estimation on the page is left as it is.
  if (stale_ || core::AutomaticEstimation) return;
  QImage silver(image_.size(), QImage::Format_RGB32);
  silver.fill(QColor(192, 192, 192));
  QPainter painter(&image_);
  // Combining with silver by "or" leaves white at 255 and lifts black to 192, so the page looks
  // faded. It changes image_ itself, and only a new rendering brings the colours back.
  painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  painter.drawImage(0, 0, silver);
  painter.end();
  ShowImage();
  SetControlsEnabled(false);
  stale_ = true;
}

bool ReportForm::PrintPages(int first, int last) {
  platform::PrintJob job;
  job.title = platform::TextToQString(core::ProductName() + " " + commands::ReportTitle(code_));
  job.first = first;
  job.last = last;
  reports::StampReportDateTime();
  reports::PageRequest base;
  base.printing = true;
  // Printed pages carry headers whatever the Headers box says, while the X-axis choice follows the
  // window.
  base.headers = true;
  base.xAxis = XAxisChoice();
  for (int i = 0; i < 3; ++i) base.compared[i] = compared_[i];
  core::EstimateRecord* estimate = estimate_;
  int code = code_;
  // The routine holds copies of the request, the code and the estimate pointer and does not use
  // the window; the estimate itself must last as long as the job. It returns the page count found
  // with the printer's metrics, which can differ from pageCount_.
  job.draw = [base, estimate, code](const platform::TextMetrics& metrics, const platform::PageRect& rect, int page,
                                    platform::PageRecord& out) {
    reports::PageRequest request = base;
    request.page = static_cast<int16_t>(page);
    request.rect = rect;
    reports::RecordedPage printed = reports::RecordPage(estimate, code, request, metrics);
    out = std::move(printed.page);
    return static_cast<int>(printed.result.pageCount);
  };
  return platform::Print(job);
}

bool ReportForm::DropComparedEstimate(core::EstimateRecord* estimate) {
  int kept = 0;
  for (core::EstimateRecord* e : compared_) {
    // Packs the slots in place: kept cannot pass the slot being read, so no unread entry is
    // overwritten. Dropping B from A, B, C leaves A, C and null.
    if (e != nullptr && e != estimate) compared_[kept++] = e;
  }
  for (int i = kept; i < 3; ++i) compared_[i] = nullptr;
  // A window headed by the dropped estimate moves on to the first one left. With none left
  // estimate_ still points to the dropped one, so the caller must close the window on false.
  if (estimate_ == estimate && kept > 0) estimate_ = compared_[0];
  return kept > 0;
}

void ReportForm::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = scroll_->verticalScrollBar();
  if (event->key() == Qt::Key_P && (event->modifiers() & Qt::ControlModifier)) {
    PrintPages(page_, page_);
  } else if (event->key() == Qt::Key_PageDown) {
    // A page key moves twelve arrow steps of 16 pixels; the scroll bar holds the value to its
    // range.
    bar->setValue(bar->value() + 192);
  } else if (event->key() == Qt::Key_PageUp) {
    bar->setValue(bar->value() - 192);
  } else if (event->key() == Qt::Key_Down) {
    bar->setValue(bar->value() + 16);
  } else if (event->key() == Qt::Key_Up) {
    bar->setValue(bar->value() - 16);
  } else {
    QWidget::keyPressEvent(event);
    // Leaves before accept, so that the base class decides what happens to other keys.
    return;
  }
  event->accept();
}

}  // namespace reports::gui
