#pragma once
// The report window: one report of one estimate (three for the estimate
// comparison), one page at a time on a 632 x 1085 page image, with paging,
// printing, the Headers switch, the X-axis choice of the probability graphs
// and an Export button. The page is computed as data by the page routines
// and painted here. The window takes the keyboard when it first shows;
// Ctrl+W and Ctrl+F4 close it.
#include <QImage>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace core {
struct EstimateRecord;
}

namespace reports::gui {

class ReportForm : public QWidget {
  Q_OBJECT

 public:
  ReportForm(uint8_t code, core::EstimateRecord* estimate, core::EstimateRecord* e1, core::EstimateRecord* e2,
             core::EstimateRecord* e3);

  // Draws the current page (clamped to the page count), sets the buttons and
  // the layout, and shows the window (in front, with the keyboard, when it
  // was not showing); false when the page could not be drawn or the window
  // not shown.
  bool RenderReportPage();
  // While automatic estimation is off: the page greyed (a silver image
  // combined with "or"), printing, export, headers, paging and the X-axis
  // choice disabled, the window marked stale.
  void GreyOut();
  // Prints pages first..last with headers (last 0: every page).
  bool PrintPages(int first, int last);
  // Drops a deleted estimate from the compared ones, closing the gaps; false
  // when none is left.
  bool DropComparedEstimate(core::EstimateRecord* estimate);

  core::EstimateRecord* Estimate() const { return estimate_; }
  uint8_t ReportCode() const { return code_; }
  int Page() const { return page_; }
  bool Stale() const { return stale_; }
  bool Shows(const core::EstimateRecord* estimate) const;
  const QImage& PageImageShown() const { return image_; }
  int XAxisChoice() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildPanel();
  void Layout(int drawn);
  void Step(int delta);
  void SetControlsEnabled(bool enabled);
  void ShowImage();

  core::EstimateRecord* estimate_;
  core::EstimateRecord* compared_[3];
  uint8_t code_;
  int page_ = 1;
  int pageCount_ = 1;
  bool stale_ = false;
  QImage image_;

  QWidget* panel_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* export_ = nullptr;
  QCheckBox* headers_ = nullptr;
  QPushButton* prev_ = nullptr;
  QPushButton* next_ = nullptr;
  QWidget* radioPanel_ = nullptr;
  QRadioButton* effort_ = nullptr;
  QRadioButton* cost_ = nullptr;
  QRadioButton* size_ = nullptr;
  QRadioButton* duration_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* reportImage_ = nullptr;
};

}  // namespace reports::gui
