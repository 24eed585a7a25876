// What the help says of the calibration agrees with what the calibration
// does: the hours per person-month that histories' efforts are normalized to,
// and that person-hours count, are the engine's, and no passage of the calibration and equation pages
// gives a COSYSMO model or history the scale factors it does not have.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>

#include "calibration/History.h"
#include "calibration/HistoryValues.h"

namespace {

// The page's text without its markup and entities, blanks collapsed.
QString PageText(const char* page) {
  QFile file(QStringLiteral(":/tormet_help/") + QString::fromLatin1(page));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
  text.replace(QRegularExpression(QStringLiteral("&[a-z]+;")), QStringLiteral(" "));
  return text.simplified();
}

TEST(CalibrateHelpText, EffortsAreNormalizedToTheEnginesHours) {
  calibration::HistoryRecord history;
  calibration::InitHistoryRecord(history, 2);
  history.HoursPerPM = 76;
  history.ActualEffort = 10;
  const float normalized = calibration::HistoryNormalizedEffort(history);
  ASSERT_GT(normalized, 0);
  const long hours = std::lround(76.0 * 10.0 / normalized);

  const QString text = PageText("calibrate.html");
  ASSERT_FALSE(text.isEmpty());
  // Every figure the page normalizes efforts to is the engine's.
  const QRegularExpression normalizedTo(QStringLiteral("normali[sz]ed to (\\d+) hours per person-month"),
                                        QRegularExpression::CaseInsensitiveOption);
  int named = 0;
  for (auto it = normalizedTo.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    EXPECT_EQ(match.captured(1).toLong(), hours) << match.captured(0).toStdString();
    ++named;
  }
  EXPECT_GT(named, 0) << "the page says to what hours efforts are normalized";
  // Efforts in person-hours are the projects' own hours: person-months of the
  // normalization times the same figure, never the model's hours per month.
  const QRegularExpression inHours(QStringLiteral("person-months of (\\d+) hours times (\\d+)"));
  int converted = 0;
  for (auto it = inHours.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    EXPECT_EQ(match.captured(1).toLong(), hours) << match.captured(0).toStdString();
    EXPECT_EQ(match.captured(2).toLong(), hours) << match.captured(0).toStdString();
    ++converted;
  }
  EXPECT_GT(converted, 0) << "the page says how efforts become person-hours";
  EXPECT_FALSE(text.contains(QStringLiteral("converted with the model's own hours per person-month")));
}

TEST(CalibrateHelpText, NoPassageGivesCosysmoScaleFactors) {
  for (const char* page : {"calibrate.html", "equation.html"}) {
    const QString text = PageText(page);
    ASSERT_FALSE(text.isEmpty()) << page;
    // Sentences, and the clauses a colon or semicolon ends.
    for (const QString& sentence : text.split(QRegularExpression(QStringLiteral("(?<=[.;:])\\s+")))) {
      if (!sentence.contains(QStringLiteral("COSYSMO")) ||
          !sentence.contains(QRegularExpression(QStringLiteral("scale[- ]factor"),
                                                QRegularExpression::CaseInsensitiveOption))) {
        continue;
      }
      EXPECT_TRUE(sentence.contains(QRegularExpression(QStringLiteral("\\b(no|nor|neither)\\b"))))
          << page << ": " << sentence.toStdString();
    }
  }
}

}  // namespace
