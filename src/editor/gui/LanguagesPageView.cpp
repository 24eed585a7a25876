/*
 * Lets the user pick the default lines of code per function point, either through one of twelve
 * languages in two columns of six or as an entered number. A click stores the choice and refills
 * the cells; Layout goes the other way and sets the buttons from the stored choice before it sets
 * up and fills the cells.
 */
#include "editor/gui/LanguagesPageView.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "editor/LanguagesPage.h"
#include "editor/gui/MainForm.h"

namespace editor::gui {

namespace {

int RowTop(int row) { return 35 * row + 149 - kPageTop; }

}  // namespace

LanguagesPageView::LanguagesPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  for (int half = 0; half < 2; ++half) {
    const int left = half == 0 ? 103 : 405;
    NewPageLabel(page, half == 0 ? "LanguageHeading1" : "LanguageHeading2", QStringLiteral("Language"), left,
                 RowTop(1) - 40);
    auto* loc = NewPageLabel(page, half == 0 ? "LOCHeading1" : "LOCHeading2",
                             QStringLiteral("Lines of Code per Function Point"), left + 150, RowTop(1) - 48);
    // The caption is too long for one line above its column, so it wraps within a fixed box.
    loc->setWordWrap(true);
    loc->setGeometry(left + 150, RowTop(1) - 48, 120, 44);
  }
  for (int k = 1; k <= 12; ++k) {
    auto* button = new QRadioButton(page);
    button->setObjectName(QStringLiteral("LOC_RB_%1").arg(k));
    button->setToolTip(QStringLiteral("Make this language the default."));
    // Buttons 7 to 12 start again at the top of the right column: button 7 is at x 381 in row 1.
    button->setGeometry((k <= 6 ? 103 : 405) - 24, RowTop(k <= 6 ? k : k - 6) + 2, 20, 20);
    // LOC_RB_Click.
    connect(button, &QRadioButton::clicked, this, [this, k] {
      // Qt has already moved the mark, as radio buttons with the same parent exclude each other,
      // so only the cells need refreshing.
      ChooseDefaultLanguage(k);
      Fill();
    });
    languageButtons_[k - 1] = button;
  }
  entered_ = new QRadioButton(QStringLiteral("Enter Default Lines of Code per Function Point:"), page);
  entered_->setObjectName(QStringLiteral("FP_per_DSI"));
  entered_->setToolTip(QStringLiteral("Instead of picking a language, you can enter the conversion factor here."));
  entered_->setGeometry(120, 104 - kPageTop, 364, 24);
  // FP_per_DSIClick.
  connect(entered_, &QRadioButton::clicked, this, [this] {
    ChooseEnteredDefault();
    Fill();
  });
}

void LanguagesPageView::Layout() {
  const int language = DefaultLanguage();
  for (int k = 1; k <= 12; ++k) {
    const QSignalBlocker quiet(languageButtons_[k - 1]);
    // Language 5 marks the fifth button alone; 0 matches none of them and marks the button for an
    // entered factor below.
    languageButtons_[k - 1]->setChecked(k == language);
  }
  {
    const QSignalBlocker quiet(entered_);
    entered_->setChecked(language == 0);
  }
  ApplyCellSetups(LanguageCells(), cell_);
  Fill();
}

void LanguagesPageView::Fill() { FillCells(LanguageCells(), cell_, LanguageCellText); }

}  // namespace editor::gui
