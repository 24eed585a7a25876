// What each notebook page shows to the eye: every label and button caption
// shown whole (its text fits its width) and not covered by another widget.
// Each page is also saved as a picture for a person to look at.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include "PagesFixture.h"
#include "ui/MainTabs.h"

namespace {

using pages_test::PagesTest;

// The text a button shows: "&&" is one ampersand, a single one marks the
// shortcut and is not drawn.
QString ShownText(const QAbstractButton* button) {
  QString text = button->text();
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// Where a control's text is drawn, in its own coordinates, and the room the
// control gives it.
struct TextPlace {
  QRect text;
  int room = 0;
};

TextPlace PlaceOf(const QLabel* label) {
  const QRect inside = label->contentsRect();
  const int width = label->fontMetrics().horizontalAdvance(label->text());
  int left = inside.left();
  if (label->alignment() & Qt::AlignRight) left = inside.right() + 1 - width;
  else if (label->alignment() & Qt::AlignHCenter) left = inside.left() + (inside.width() - width) / 2;
  return {QRect(left, inside.top(), width, inside.height()), inside.width()};
}

TextPlace PlaceOf(const QAbstractButton* button) {
  const int width = button->fontMetrics().horizontalAdvance(ShownText(button));
  const QStyle* style = button->style();
  int indent = style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;  // a push button's frame and a margin
  if (qobject_cast<const QCheckBox*>(button) != nullptr || qobject_cast<const QRadioButton*>(button) != nullptr) {
    const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
    indent = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth) +
             style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing);
    return {QRect(indent, 0, width, button->height()), button->width() - indent};
  }
  return {QRect((button->width() - width) / 2, 0, width, button->height()), button->width() - 2 * indent};
}

// Whether a is drawn above b: the later of their two ancestors that share a
// parent is painted last.
bool DrawnAbove(const QWidget* a, const QWidget* b) {
  for (const QWidget* x = a; x != nullptr; x = x->parentWidget()) {
    for (const QWidget* y = b; y != nullptr; y = y->parentWidget()) {
      if (x->parentWidget() != nullptr && x->parentWidget() == y->parentWidget() && x != y) {
        const QObjectList& order = x->parentWidget()->children();
        return order.indexOf(const_cast<QWidget*>(x)) > order.indexOf(const_cast<QWidget*>(y));
      }
    }
  }
  return false;
}

// The shown widget of the page that lies over the control's text, if any.
const QWidget* CoveringWidget(QWidget* page, const QWidget* control, const QRect& text) {
  const QRect area(control->mapTo(page, text.topLeft()), text.size());
  for (const QWidget* other : page->findChildren<QWidget*>()) {
    if (other == control || !other->isVisible() || other->isAncestorOf(control) || control->isAncestorOf(other)) {
      continue;
    }
    const QRect place(other->mapTo(page, QPoint(0, 0)), other->size());
    if (place.intersects(area.adjusted(1, 1, -1, -1)) && DrawnAbove(other, control)) return other;
  }
  return nullptr;
}

std::string Describe(const QWidget* w, const QString& text) {
  return (w->objectName().isEmpty() ? std::string("(unnamed)") : w->objectName().toStdString()) + " \"" +
         text.toStdString() + "\"";
}

class PageGeometryTest : public PagesTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Shows the tab's page by a click on the tab; the page shown.
  int ShowTab(int tab) {
    QTabBar* tabs = form().TabSet();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    Settle();
    return ui::NotebookPageOfTab(form(), tab);
  }

  template <class T>
  void CheckTexts(QWidget* page) {
    for (T* control : page->findChildren<T*>()) {
      QString text;
      if constexpr (std::is_same_v<T, QLabel>) {
        if (control->wordWrap() || Qt::mightBeRichText(control->text())) continue;
        text = control->text();
      } else {
        text = ShownText(control);
      }
      if (!control->isVisible() || text.trimmed().isEmpty()) continue;
      const TextPlace place = PlaceOf(control);
      EXPECT_LE(place.text.width(), place.room) << "cut: " << Describe(control, text);
      if (const QWidget* over = CoveringWidget(page, control, place.text)) {
        ADD_FAILURE() << "covered: " << Describe(control, text) << " by " << Describe(over, QString());
      }
    }
  }
};

TEST_P(PageGeometryTest, EveryCaptionIsWholeAndUncovered) {
  StartWith(GetParam());
  QDir().mkpath(QStringLiteral("pages"));
  for (int tab = 0; tab < form().TabSet()->count(); ++tab) {
    const int page = ShowTab(tab);
    SCOPED_TRACE("page " + std::to_string(page));
    QWidget* shown = form().Notebook()->widget(page);
    ASSERT_TRUE(shown->isVisible());
    CheckTexts<QLabel>(shown);
    CheckTexts<QAbstractButton>(shown);
    const QString name = QStringLiteral("pages/%1_%2.png").arg(QLatin1String(GetParam())).arg(page, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(form().grab().save(name)) << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Models, PageGeometryTest,
                         ::testing::Values(pages_test::kCocomo81, pages_test::kAda, pages_test::kCocomoII,
                                           pages_test::kCosysmo),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
