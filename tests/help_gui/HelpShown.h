#pragma once
// What the help window shows, as the user sees it: which page is loaded and
// whether a section stands at the top of the visible text.
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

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
// text area; a section too near the end of its page to get there must be
// inside the area with the text scrolled to its end. A page asked for
// without a section shows its beginning.
inline bool ShowsSection(const ui::TRTFHelpForm& help, const QString& anchor) {
  QTextBrowser* browser = help.HelpRichEdit;
  if (!help.isVisible()) return false;
  const QScrollBar* bar = browser->verticalScrollBar();
  if (anchor.isEmpty()) return bar->value() == 0;
  const std::optional<int> at = AnchorPosition(*browser->document(), anchor);
  if (!at) return false;
  QTextCursor cursor(browser->document());
  cursor.setPosition(*at);
  const QRect line = browser->cursorRect(cursor);
  const int height = browser->viewport()->height();
  const bool atTop = line.top() >= 0 && line.top() <= line.height();
  const bool inEndView = bar->value() == bar->maximum() && line.top() >= 0 && line.bottom() < height;
  return atTop || inEndView;
}

// The page loaded, without its section ("drivers.html").
inline QString ShownPage(const ui::TRTFHelpForm& help) { return help.HelpRichEdit->source().fileName(); }

}  // namespace help_test
