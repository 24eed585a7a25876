#pragma once
// Whether a line edit shows its whole text, as its own painting lays it out:
// the room its style leaves for text inside the frame, less the text margins
// and the two pixels QLineEdit keeps clear on each side, holds the text's
// width. A text wider than that room is scrolled and shows only a part.
// (Window suites only: the header uses Qt Widgets.)
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace test_support {

inline bool ShowsWholeText(const QLineEdit& field) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.rect = field.rect();
  option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
  const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  const int room = contents.marginsRemoved(field.textMargins()).width() - 2 * 2;
  return field.fontMetrics().horizontalAdvance(field.text()) <= room;
}

}  // namespace test_support
