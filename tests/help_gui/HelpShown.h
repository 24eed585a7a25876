#pragma once
// What the help window shows, as the user sees it: which page is loaded and
// whether a section stands at the top of the visible text; and the texts a
// help page quotes beside those a window shows.
#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "ui/help/HelpWindow.h"

namespace help_test {

// The position in the document of the text that carries the anchor.
inline std::optional<int> AnchorPosition(const QTextDocument& document, const QString& anchor) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(anchor)) return it.fragment().position();
    }
  }
  return std::nullopt;
}

// The text of the heading or paragraph that the anchor opens.
inline QString SectionText(const ui::TRTFHelpForm& help, const QString& anchor) {
  const std::optional<int> at = AnchorPosition(*help.HelpRichEdit->document(), anchor);
  return at ? help.HelpRichEdit->document()->findBlock(*at).text() : QString();
}

// Whether the window is visible with the anchor's line at the top of its
// text area, however near the end of its page the section is. A page asked
// for without a section shows its beginning.
inline bool ShowsSection(const ui::TRTFHelpForm& help, const QString& anchor) {
  QTextBrowser* browser = help.HelpRichEdit;
  if (!help.isVisible()) return false;
  if (anchor.isEmpty()) return browser->verticalScrollBar()->value() == 0;
  const std::optional<int> at = AnchorPosition(*browser->document(), anchor);
  if (!at) return false;
  QTextCursor cursor(browser->document());
  cursor.setPosition(*at);
  const QRect line = browser->cursorRect(cursor);
  return line.top() >= 0 && line.top() <= line.height();
}

// The text at the top of the help window after the one request: the
// heading (or first words) of the section the context leads to, which must
// stand at the top; the first line of a model's document; the page's first
// heading for a page asked for without a section. The book gives the
// sections (a context it has none for says so).
inline QString TopText(const ui::TRTFHelpForm& help, const std::vector<int>& asked,
                       const std::function<QString(int)>& sectionOf) {
  if (asked.size() != 1) return QStringLiteral("%1 requests").arg(asked.size());
  if (!help.isVisible()) return QStringLiteral("no help shown");
  const QTextDocument& document = *help.HelpRichEdit->document();
  if (asked[0] >= ui::kFirstModelHelpContext && asked[0] <= ui::kLastModelHelpContext) return document.begin().text();
  const QString section = QUrl(sectionOf(asked[0])).fragment();
  if (!ShowsSection(help, section)) return QStringLiteral("not at the top: ") + section;
  if (!section.isEmpty()) return SectionText(help, section);
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() > 0) return block.text();
  }
  return {};
}

// The page loaded, without its section ("drivers.html").
inline QString ShownPage(const ui::TRTFHelpForm& help) { return help.HelpRichEdit->source().fileName(); }

// The file of a help page (a resource path).
inline QString PageHtml(const QString& resource) {
  QFile page(resource);
  return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

// The section of the page that the anchor opens, up to the next anchor (the
// whole page for none), as plain text.
inline QString PageSectionText(const QString& resource, const QString& anchor) {
  const QString html = PageHtml(resource);
  qsizetype from = html.indexOf(anchor.isEmpty() ? QStringLiteral("<h2>") : QStringLiteral("name=\"%1\"").arg(anchor));
  if (from < 0) return {};
  from = html.indexOf(QLatin1Char('>'), from) + 1;
  qsizetype to = anchor.isEmpty() ? -1 : html.indexOf(QStringLiteral("<a name="), from);
  if (to < 0) to = html.size();
  QString text = html.mid(from, to - from);
  text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// A caption as the user reads it: without its access-key marks ("&&" is one "&").
inline QString WithoutAccessKeys(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The texts the user reads in the window: labels, buttons, group titles,
// list items, tab titles, without access-key marks.
inline std::set<QString> ShownTexts(QWidget& root) {
  const auto plain = WithoutAccessKeys;
  std::set<QString> texts;
  for (QWidget* w : root.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(w)) texts.insert(plain(label->text()));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.insert(plain(button->text()));
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts.insert(plain(group->title()));
    if (auto* box = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < box->count(); ++i) texts.insert(box->itemText(i));
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) texts.insert(plain(tabs->tabText(i)));
    }
  }
  return texts;
}

// The texts quoted in double quotes.
inline std::vector<QString> Quoted(const QString& text) {
  std::vector<QString> quoted;
  QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).globalMatch(text);
  while (it.hasNext()) quoted.push_back(it.next().captured(1));
  return quoted;
}

}  // namespace help_test
