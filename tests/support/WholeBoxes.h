#pragma once
// Message boxes shown for real and looked at as a user sees them: each box
// the program raises is built by the Qt message boxes, shown on the screen of
// the run, grabbed to a picture and checked; it answers with its default
// button. A box shows its whole text: nothing of the text is left out, every
// line the label lays out fits the label, the label lies inside the box and
// the box inside the screen.
// (Window suites only: the header uses Qt Widgets.)
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/qt/QtMessageBoxes.h"

namespace test_support {

// The text of a box's label as the user reads it (without the breaks the box
// may add, which show nothing).
inline QString BoxText(const QMessageBox& box) {
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  return label == nullptr ? QString() : QString(label->text()).remove(QChar(0x200B));
}

// What a shown box cuts of the text its label holds; empty when it shows it
// whole.
inline std::vector<std::string> WhatTheBoxCuts(const QMessageBox& box) {
  std::vector<std::string> cut;
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr || !label->isVisible()) return {"no text label"};
  const QRect screen = box.screen()->availableGeometry();
  if (!screen.contains(box.frameGeometry())) {
    const QRect frame = box.frameGeometry();
    cut.push_back("the box (" + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " at " +
                  std::to_string(frame.x()) + "," + std::to_string(frame.y()) + ") passes the screen's edge");
  }
  const QRect inBox(label->mapTo(&box, QPoint(0, 0)), label->size());
  if (!box.rect().contains(inBox)) cut.push_back("the label passes the box's edge");
  if (label->textFormat() == Qt::RichText) return cut;
  // The lines as the label lays them out in its room.
  const QRect room = label->contentsRect();
  const QFontMetrics metrics(label->font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  int height = 0;
  for (const QString& paragraph : label->text().split(QChar(u'\n'))) {
    QTextLayout layout(paragraph, label->font());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(room.width());
      height += metrics.lineSpacing();
      if (line.naturalTextWidth() > room.width()) {
        cut.push_back("a line wider than the label: " +
                      paragraph.mid(line.textStart(), line.textLength()).remove(QChar(0x200B)).toStdString());
      }
    }
    layout.endLayout();
  }
  if (height > room.height() + metrics.leading()) cut.push_back("lines below the label's foot");
  return cut;
}

// One box as it was shown.
struct ShownBox {
  std::string text;
  std::vector<std::string> cut;  // what it did not show
  QSize size;
};

// Every box in a real Qt box on the run's screen, checked; the pictures of
// the long ones saved as "<picturePrefix><n>.png" in the working folder.
class WholeBoxes final : public platform::MessageBoxes {
 public:
  static constexpr std::size_t kLongText = 150;
  explicit WholeBoxes(std::string picturePrefix) : prefix_(std::move(picturePrefix)) {}
  int16_t Show(const platform::MessageRequest& request) override {
    std::unique_ptr<QMessageBox> box = qt_.Build(request, QApplication::activeWindow());
    box->show();
    ShownBox seen{request.text, {}, {}};
    if (QTest::qWaitForWindowExposed(box.get())) {
      QCoreApplication::processEvents();
      seen.cut = WhatTheBoxCuts(*box);
      if (box->textFormat() != Qt::RichText && BoxText(*box) != platform::MessageTextForDisplay(request.text)) {
        seen.cut.push_back("the label holds another text");
      }
    } else {
      seen.cut.push_back("the box was not shown");
    }
    seen.size = box->size();
    // A picture of each long box and of each box that cuts its text.
    if (request.text.size() > kLongText || !seen.cut.empty()) {
      box->grab().save(QString::fromStdString(prefix_ + std::to_string(++pictures_) + ".png"));
    }
    box->hide();
    shown_.push_back(std::move(seen));
    return platform::DefaultButtonResult(request);
  }
  const std::vector<ShownBox>& Shown() const { return shown_; }
  void Clear() { shown_.clear(); }

 private:
  platform::QtMessageBoxes qt_{platform::QtMessageBoxes::Offscreen::ShowBox};
  std::string prefix_;
  std::vector<ShownBox> shown_;
  int pictures_ = 0;
};

// The boxes `raise` shows in `boxes`: one of them says `said`, and each is
// whole.
inline void ExpectWhole(WholeBoxes& boxes, const std::string& what, const std::function<void()>& raise,
                        const std::string& said) {
  SCOPED_TRACE(what);
  boxes.Clear();
  raise();
  std::string texts;
  for (const ShownBox& box : boxes.Shown()) {
    texts += box.text + "\n";
    for (const std::string& cut : box.cut) ADD_FAILURE() << cut << "\nin the box of\n" << box.text;
  }
  EXPECT_NE(texts.find(said), std::string::npos) << "no box says " << said << "; the boxes:\n" << texts;
}

}  // namespace test_support
