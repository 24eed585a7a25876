// The rich-text converter of the help messages: the built-in size-driver
// documents come back unchanged, each formatting of the subset survives a
// pass, texts from elsewhere settle after one pass, and hostile input is
// bounded and never crashes.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <vector>

#include "modelfiles/DriverHelpTexts.h"
#include "platform/qt/RtfText.h"

namespace {

using Lines = std::vector<std::string>;

// Reads the text into a fresh document and returns the lines written from it. Feeding the joined
// result back in and comparing it with the first result is how the tests below check that a text
// has settled. A refused text is recorded as a failure, but the lines of the document are still
// returned, so the caller goes on.
Lines OnePass(const std::string& text) {
  QTextDocument document;
  EXPECT_TRUE(platform::ReadRtf(text, document));
  return platform::WriteRtfLines(document);
}

// Gives the format of the first match of the word. find() selects the match with the position at
// its end, and charFormat() describes the character before the position, so what comes back is the
// format of the word's last letter. A word that isn't found fails the test and yields a default
// format.
QTextCharFormat FormatAt(const QTextDocument& document, const QString& word) {
  QTextCursor found = document.find(word);
  EXPECT_FALSE(found.isNull()) << word.toStdString();
  return found.charFormat();
}

TEST(RtfText, BuiltInDriverDocumentsComeBackUnchanged) {
  for (int driver = 1; driver <= 4; ++driver) {
    const Lines lines = modelfiles::CosysmoDriverHelpText(driver);
    // The lines are compared one by one, so a change in the line breaks or in the order of control
    // words fails too, even if the document would look the same.
    EXPECT_EQ(OnePass(platform::JoinRtfLines(lines)), lines) << driver;
  }
}

TEST(RtfText, BuiltInDocumentsShowTheirTitleInBlueFourteenPoint) {
  // Documents 4 and 7 carry the same title, so the driver number is added to the message of the
  // title check.
  const struct { int driver; const char* title; } cases[] = {
      {1, "Number of System Requirements"}, {2, "Number of System Interfaces"},
      {3, "Number of System-Specific Algorithms"}, {4, "Number of Operational Scenarios"},
      {7, "Number of Operational Scenarios"}};
  for (const auto& c : cases) {
    QTextDocument document;
    ASSERT_TRUE(platform::ReadRtf(platform::JoinRtfLines(modelfiles::CosysmoDriverHelpText(c.driver)), document));
    EXPECT_EQ(document.begin().text(), QString::fromLatin1(c.title)) << c.driver;
    const QTextCharFormat title = FormatAt(document, QString::fromLatin1(c.title));
    EXPECT_EQ(title.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(title.fontPointSize(), 14.0);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    // Margins are held in pixels of 1/96 inch and RTF counts in twips of 1/1440 inch, so one pixel
    // is 15 twips. An indent of 100 twips becomes 6.67 pixels, which a double can't hold exactly,
    // hence the tolerance.
    EXPECT_NEAR(document.begin().blockFormat().leftMargin() * 15, 100.0, 1e-6);
    EXPECT_TRUE(FormatAt(document, QStringLiteral("Difficult")).fontUnderline());
  }
}

// Each property of the subset read from a small document and kept by a
// second pass.
TEST(RtfText, ReadsEachPropertyOfTheSubset) {
  // The first colour entry is empty and stands for the automatic colour, so \cf1 means red. The
  // outer group stays open here and is closed after the body of the case.
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;}";
  // What each body must give at its word. Anything the body doesn't set has to show the defaults:
  // 12 points, black and font 0, Arial. \fs counts half points, so 17 gives 8.5 and 40 gives 20.
  // The "outer" case checks that bold ends with the group that set it.
  const struct {
    const char* body;
    const char* word;
    bool bold, italic, underline;
    double points;
    QColor colour;
    const char* family;
  } cases[] = {
      {"\\b bold\\b0  plain", "bold", true, false, false, 12, Qt::black, "Arial"},
      {"\\i slanted\\i0", "slanted", false, true, false, 12, Qt::black, "Arial"},
      {"\\ul under\\ulnone", "under", false, false, true, 12, Qt::black, "Arial"},
      {"\\fs17 small", "small", false, false, false, 8.5, Qt::black, "Arial"},
      {"\\cf1 red", "red", false, false, false, 12, QColor(255, 0, 0), "Arial"},
      {"\\f1 mono", "mono", false, false, false, 12, Qt::black, "Courier New"},
      {"{\\b inner} outer", "outer", false, false, false, 12, Qt::black, "Arial"},
      {"\\b\\i\\ul\\fs40\\cf1\\f1 all", "all", true, true, true, 20, QColor(255, 0, 0), "Courier New"},
  };
  for (const auto& c : cases) {
    for (int pass = 0; pass < 2; ++pass) {
      const std::string text = head + c.body + "}";
      QTextDocument document;
      // Pass 0 reads the text written by hand. Pass 1 reads what the writer made of it, so a
      // property that is read well but written wrongly fails on the second pass.
      ASSERT_TRUE(platform::ReadRtf(pass == 0 ? text : platform::JoinRtfLines(OnePass(text)), document));
      const QTextCharFormat f = FormatAt(document, QString::fromLatin1(c.word));
      EXPECT_EQ(f.fontWeight() >= QFont::Bold, c.bold) << c.body << " pass " << pass;
      EXPECT_EQ(f.fontItalic(), c.italic) << c.body;
      EXPECT_EQ(f.fontUnderline(), c.underline) << c.body;
      EXPECT_EQ(f.fontPointSize(), c.points) << c.body;
      EXPECT_EQ(f.foreground().color(), c.colour) << c.body;
      // value(0) gives an empty string when no family is set, so a missing font fails the
      // comparison and doesn't index an empty list.
      EXPECT_EQ(f.fontFamilies().toStringList().value(0), QString::fromLatin1(c.family)) << c.body;
    }
  }
}

TEST(RtfText, KeepsParagraphsIndentsTabStopsAndCharacters) {
  const std::string text =
      "{\\rtf1\\ansi\\pard\\li720\\fi-360\\tx2000\\tx4000 one\\tab two\\par\\pard\\qc centre\\line next\\par "
      "caf\\'e9 \\{x\\} back\\\\slash \\u8364? euro\\par}";
  QTextDocument document;
  ASSERT_TRUE(platform::ReadRtf(text, document));
  // Three \par give three blocks: the last one ends the third paragraph without opening an empty
  // fourth. The \line doesn't count, as it breaks the line inside its block. The test stops here
  // on another count, since the checks below walk from block to block.
  ASSERT_EQ(document.blockCount(), 3);
  const QTextBlock first = document.begin();
  EXPECT_EQ(first.text(), QStringLiteral("one\ttwo"));
  // \li720 is 48 pixels and \fi-360 is -24, a first line that hangs to the left of the margin.
  EXPECT_NEAR(first.blockFormat().leftMargin() * 15, 720.0, 1e-6);
  EXPECT_NEAR(first.blockFormat().textIndent() * 15, -360.0, 1e-6);
  ASSERT_EQ(first.blockFormat().tabPositions().size(), 2);
  EXPECT_NEAR(first.blockFormat().tabPositions()[1].position * 15, 4000.0, 1e-6);
  // The \line arrives as the Unicode line separator within the block's text, not as a new
  // paragraph.
  EXPECT_EQ(first.next().text(), QString(QStringLiteral("centre")) + QChar(0x2028) + QStringLiteral("next"));
  EXPECT_TRUE(first.next().blockFormat().alignment() & Qt::AlignHCenter);
  // Paragraph settings last until \pard: the third paragraph is centred too.
  EXPECT_EQ(first.next().next().text(), QString::fromUtf8("café {x} back\\slash € euro"));
  const Lines once = OnePass(text);
  EXPECT_EQ(OnePass(platform::JoinRtfLines(once)), once);
}

// Texts that another program wrote (destinations to skip, a colour table
// with an automatic entry, fields, a text typed in a window) settle after
// one pass.
TEST(RtfText, ForeignTextsSettleAfterOnePass) {
  const char* const cases[] = {
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}{\\*\\generator Writer 1.0;}"
      "{\\colortbl ;\\red0\\green128\\blue0;}\\viewkind4\\uc1\\pard\\sa200\\cf1\\f0\\fs22 Green "
      "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}\\par}",
      "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}}\\pard Body only\\par}",
      "No help defined.",
      "{\\rtf1 \\pard\\par\\pard\\par}",
      "{\\rtf1 text without a closing paragraph}",
  };
  for (const char* text : cases) {
    const Lines once = OnePass(text);
    EXPECT_EQ(OnePass(platform::JoinRtfLines(once)), once) << text;
    const std::string all = platform::JoinRtfLines(once);
    // The search runs over the written lines, not the visible text, so a skipped title or field
    // instruction must not be carried along out of sight either.
    EXPECT_EQ(all.find("Secret"), std::string::npos) << text;
    EXPECT_EQ(all.find("HYPERLINK"), std::string::npos) << text;
  }
  QTextDocument plain;
  // A text without an RTF header is not refused: it is taken as plain text, character for
  // character.
  ASSERT_TRUE(platform::ReadRtf("No help defined.", plain));
  EXPECT_EQ(plain.toPlainText(), QStringLiteral("No help defined."));
}

TEST(RtfText, ADocumentTypedInAWindowSettlesAfterOnePass) {
  // This document is built through a cursor, so its first run has no explicit font, size or
  // colour. The writer must choose values that read back to the same lines.
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("Typed "));
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setForeground(QColor(10, 20, 30));
  cursor.insertText(QStringLiteral("text \"quoted\"\t{braces}"), bold);
  cursor.insertBlock();
  cursor.insertText(QString::fromUtf8("Ωmega ½"));
  const Lines once = platform::WriteRtfLines(document);
  EXPECT_EQ(OnePass(platform::JoinRtfLines(once)), once);
  QTextDocument back;
  ASSERT_TRUE(platform::ReadRtf(platform::JoinRtfLines(once), back));
  // The plain text covers the characters that need care on the way: braces, quotes, a tab, letters
  // outside Latin-1 and the break between the two paragraphs.
  EXPECT_EQ(back.toPlainText(), document.toPlainText());
  EXPECT_EQ(FormatAt(back, QStringLiteral("braces")).foreground().color(), QColor(10, 20, 30));
}

// Hostile input: every case ends in a bounded document or a refusal, and
// what was read can be written again.
TEST(RtfText, HostileInputIsBounded) {
  // Holds a zero byte in the middle. The case below passes the length as well, because a string
  // built from the bare pointer would end at that byte; the 1 taken off is the closing zero of the
  // literal.
  static const char kNul[] = "{\\rtf1 nul\0byte}";
  // 100,000 nested groups must be refused and the 60 of the next text accepted, so the depth limit
  // lies somewhere between them.
  const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
  const std::string nested = "{\\rtf1 " + std::string(60, '{') + "deep" + std::string(60, '}') + "}";
  // The letters alone fill the limit, and the 7 characters of the header and the closing brace put
  // the text 8 bytes over it.
  const std::string huge = "{\\rtf1 " + std::string(platform::kRtfMaxBytes, 'a') + "}";
  // A null "shown" asks only that the text is accepted and settles, not what it displays. The
  // oversized numbers don't fit 32 bits, and the one after \fs doesn't fit 64. The space before
  // "named" stays because it follows a brace; after a control word it would be the delimiter.
  const struct { std::string text; bool accepted; const char* shown; } cases[] = {
      {"{\\rtf1 unbalanced}}}}} tail", true, "unbalanced"},
      {"{\\rtf1 {{{{never closed", true, "never closed"},
      {deep, false, ""},
      {nested, true, "deep"},
      {huge, false, ""},
      {"{\\rtf1\\fs99999999999999999999999 big}", true, "big"},
      {"{\\rtf1\\li-99999999999999\\fi99999999999\\tx9999999999 indent}", true, "indent"},
      {"{\\rtf1\\u-99999999999? \\u99999999999? \\uc99999999 x}", true, nullptr},
      {"{\\rtf1\\f99999999999\\cf99999999999 ref}", true, "ref"},
      {"{\\rtf1 end\\", true, "end"},
      {"{\\rtf1 bad\\'zz hex\\'", true, nullptr},
      {"{\\rtf1{\\fonttbl{\\f0 " + std::string(5000, 'n') + ";}} named}", true, " named"},
      {std::string(kNul, sizeof(kNul) - 1), true, nullptr},
  };
  for (const auto& c : cases) {
    QTextDocument document;
    EXPECT_EQ(platform::ReadRtf(c.text, document), c.accepted) << c.text.substr(0, 60);
    if (!c.accepted) {
      // A refusal must leave nothing half read in the document. The empty document then goes
      // through the same writing check as the others.
      EXPECT_TRUE(document.isEmpty());
    }
    if (c.shown != nullptr) {
      EXPECT_EQ(document.toPlainText(), QString::fromLatin1(c.shown)) << c.text.substr(0, 60);
    }
    const Lines once = platform::WriteRtfLines(document);
    EXPECT_EQ(OnePass(platform::JoinRtfLines(once)), once) << c.text.substr(0, 60);
  }
}

// A text within the reader's limit can be written longer than the limit:
// here every one of 2,500 short paragraphs repeats 64 tab stops. The test
// of the written lines says what the reader then does with them.
TEST(RtfText, WrittenLinesAreToldReadableAsTheReaderTakesThem) {
  std::string tabbed = "{\\rtf1\\pard";
  // The 64 positions differ, so no two stops can be merged. Each takes 8 characters, 512 per
  // paragraph, and since no later \pard resets them they hold for all 2,500 paragraphs: 1,280,000
  // characters once written out, from a source of 15,524.
  for (int t = 1; t <= 64; ++t) tabbed += "\\tx" + std::to_string(30000 + t);
  for (int p = 0; p < 2500; ++p) tabbed += " x\\par";
  tabbed += "}";
  ASSERT_LT(tabbed.size(), platform::kRtfMaxBytes / 50);
  // The third text stays 392 bytes below the limit, which leaves room for the header that the
  // writer adds.
  const struct { std::string text; bool readable; } cases[] = {
      {tabbed, false},
      {platform::JoinRtfLines(modelfiles::CosysmoDriverHelpText(1)), true},
      {"{\\rtf1 " + std::string(platform::kRtfMaxBytes - 400, 'a') + "}", true},
  };
  for (const auto& c : cases) {
    QTextDocument document;
    ASSERT_TRUE(platform::ReadRtf(c.text, document)) << c.text.substr(0, 40);
    const Lines written = platform::WriteRtfLines(document);
    EXPECT_EQ(platform::WrittenRtfReadable(written), c.readable) << c.text.substr(0, 40);
    QTextDocument back;
    // The prediction made from the lines and the reader's real answer are held to the same value,
    // so the two can't drift apart unnoticed.
    EXPECT_EQ(platform::ReadRtf(platform::JoinRtfLines(written), back), c.readable) << c.text.substr(0, 40);
  }
}

}  // namespace
