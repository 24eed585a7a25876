// Every page of both wizards as the user sees it: each caption, text and
// field shown whole, inside its parent and uncovered by its neighbours, each
// rating's description level with its button; each page written as a picture
// for a reader to look at (to the folder named by PELMAR_SCREENSHOTS when it
// is set).
#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "WizardFixture.h"

namespace {

using dialog_test::In;
using wizards_test::Click;
using wizards_test::WizardTest;

void Save(QDialog& d, const std::string& name) {
  const QImage picture = d.grab().toImage();
  EXPECT_EQ(picture.size(), d.size()) << name;
  const QByteArray folder = qgetenv("PELMAR_SCREENSHOTS");
  if (!folder.isEmpty())
    picture.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromStdString(name + ".png")));
}

QString TextOf(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

// A caption's text fits its control: wrapped labels in their height, others
// on one line.
void ExpectWhole(const QWidget* w) {
  const QString text = TextOf(w);
  const QFontMetrics fm = w->fontMetrics();
  const std::string name = w->objectName().toStdString();
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QRect needed = fm.boundingRect(QRect(0, 0, w->width(), 10000), flags, text);
    EXPECT_LE(needed.width(), w->width()) << name;
    EXPECT_LE(needed.height(), w->height()) << name;
  } else if (qobject_cast<const QPushButton*>(w)) {
    EXPECT_LE(fm.horizontalAdvance(text) + 8, w->width()) << name;
  } else {
    EXPECT_LE(w->sizeHint().width(), w->width()) << name;
    EXPECT_LE(fm.height(), w->height()) << name;
  }
}

// The controls a user reads or types into: captions with text and fields.
bool Readable(const QWidget* w) {
  return w->isVisible() && (qobject_cast<const QLineEdit*>(w) != nullptr || !TextOf(w).isEmpty());
}

void ExpectPageShownWhole(QDialog& d) {
  for (QWidget* w : d.findChildren<QWidget*>()) {
    if (!Readable(w)) continue;
    const std::string name = w->objectName().toStdString();
    if (qobject_cast<QLineEdit*>(w) == nullptr) ExpectWhole(w);
    QWidget* parent = w->parentWidget();
    EXPECT_TRUE(parent->rect().contains(w->geometry())) << name;
    for (QObject* o : parent->children()) {
      auto* other = qobject_cast<QWidget*>(o);
      if (other == nullptr || other == w || !Readable(other)) continue;
      EXPECT_FALSE(w->geometry().intersects(other->geometry())) << name << " and " << other->objectName().toStdString();
    }
  }
}

// The middle of a label's first line of text, in the dialog's coordinates.
int FirstLineMiddle(QDialog& d, const QLabel* label) {
  const QFontMetrics fm = label->fontMetrics();
  const QRect inside = label->contentsRect();
  const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
  const int textHeight = fm.boundingRect(QRect(0, 0, inside.width(), 10000), flags, label->text()).height();
  int top = inside.top();
  if (label->alignment() & Qt::AlignBottom) top = inside.bottom() + 1 - textHeight;
  else if (!(label->alignment() & Qt::AlignTop)) top = inside.top() + (inside.height() - textHeight) / 2;
  return label->mapTo(&d, QPoint(0, top + fm.height() / 2)).y();
}

// A caption stands level with the text it names ("Consider:" and the
// question), and a rating's description with its button's caption: the first
// lines of the two share their middle.
void ExpectCaptionsLevelWithWhatTheyName(QDialog& d) {
  QStringList pairs = {QStringLiteral("CostDriverLabel"), QStringLiteral("CD_Name"),
                       QStringLiteral("ConsiderLabel"),   QStringLiteral("CDQuestion"),
                       QStringLiteral("HintLabel"),       QStringLiteral("CDHint")};
  for (const char* p : {"PREC", "FLEX", "RESL", "TEAM", "PMAT"}) {
    const QString page = QString::fromLatin1(p);
    pairs << page + QStringLiteral("_DriverLabel") << page + QStringLiteral("_Title")
          << page + QStringLiteral("_ConsiderLabel") << page + QStringLiteral("_Question")
          << page + QStringLiteral("_HintLabel") << page + QStringLiteral("_Hint");
  }
  for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
    const QLabel* caption = d.findChild<QLabel*>(pairs[i]);
    const QLabel* named = d.findChild<QLabel*>(pairs[i + 1]);
    if (caption == nullptr || named == nullptr || !caption->isVisible() || !named->isVisible()) continue;
    EXPECT_NEAR(FirstLineMiddle(d, caption), FirstLineMiddle(d, named), 1) << pairs[i].toStdString();
  }
  for (QRadioButton* button : d.findChildren<QRadioButton*>()) {
    if (!button->isVisible()) continue;
    QString base = button->objectName();
    base.chop(QStringLiteral("_RadioButton").size());
    const QLabel* label = d.findChild<QLabel*>(base + QStringLiteral("_Label"));
    if (label == nullptr) label = d.findChild<QLabel*>(base);
    if (label == nullptr || !label->isVisible() || label->text().isEmpty()) continue;
    const int caption = button->mapTo(&d, QPoint(0, button->height() / 2)).y();
    EXPECT_NEAR(FirstLineMiddle(d, label), caption, 1) << button->objectName().toStdString();
  }
}

TEST_F(WizardTest, EveryPageOfBothWizardsShownWhole) {
  StartProgram("/");
  driverWizards_.push_back([](QDialog& d) {
    ExpectPageShownWhole(d);
    Save(d, "cost_driver_wizard_intro");
    for (int page = 1; page <= 17; ++page) {
      Click(d, "Next");
      ExpectPageShownWhole(d);
      ExpectCaptionsLevelWithWhatTheyName(d);
      const std::string caption = In<QLabel>(d, "CD_Name")->text().left(4).toStdString();
      if (page == 1 || caption == "SITE" || caption == "CPLX") Save(d, "cost_driver_wizard_" + caption);
    }
  });
  wizard_ = [&](QDialog& d) {
    for (int step = 0; step < 12; ++step) {
      ExpectPageShownWhole(d);
      ExpectCaptionsLevelWithWhatTheyName(d);
      QString page = OuterPage(d);
      if (page == QStringLiteral("Scale_Drivers_Top_Level")) page += QLatin1Char('_') + InnerPage(d);
      Save(d, "estimate_wizard_" + page.toStdString());
      if (page == QStringLiteral("Cost_Drivers_Top_Level")) Click(d, "LaunchCDWizard");
      if (step < 11) Click(d, "Next");
    }
  };
  OpenFromMenu();
  EXPECT_EQ(wizardsShown_, 1);
  EXPECT_EQ(driverWizardsShown_, 1);
}

}  // namespace
