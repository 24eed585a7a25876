/*
 * Makes edit fields and labels for single pages and adapts the cells that pages share to the page
 * on display. ApplyCellSetups does the full configuration, and FillCells renews only the enabled
 * state and the text. Both reach a cell through the caller's lookup by row and column.
 */
#include "editor/gui/PageCells.h"

#include <QLabel>

#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

QFont FieldFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(10);
  return font;
}

}  // namespace

ui::TMyEdit* NewEditField(QWidget* parent, const char* name, const char* command, const char* picture, int maxLength,
                          const char* hint, QRect geometry) {
  auto* field = new ui::TMyEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->PelmarCommand = command;
  field->PelmarFormat = picture;
  field->SetMaxCharacters(maxLength);
  field->SingleByteText = true;
  field->setToolTip(QString::fromLatin1(hint));
  field->setFont(FieldFont());
  field->setGeometry(geometry);
  return field;
}

QLabel* NewPageLabel(QWidget* page, const std::string& name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, page);
  label->setObjectName(QString::fromStdString(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

// The neighbours are stored as row and column pairs and go through the same lookup, so it must
// accept those pairs as well as the cells' own. No text is written here; that needs a separate
// fill.
void ApplyCellSetups(const std::vector<CellSetup>& cells, const CellAt& cell) {
  for (const CellSetup& s : cells) {
    ui::TMyEdit* c = cell(s.row, s.column);
    c->PelmarCommand = s.command;
    c->PelmarFormat = s.picture;
    c->SetMaxCharacters(s.maxLength);
    c->setToolTip(QString::fromStdString(s.hint));
    c->setGeometry(s.left, s.top, s.width, kCellHeight);
    c->setProperty("HelpContext", s.helpContext);
    c->PelmarAbove = cell(s.above[0], s.above[1]);
    c->PelmarBelow = cell(s.below[0], s.below[1]);
    c->setEnabled(s.enabled);
    c->setVisible(s.visible);
  }
}

// Place, command, picture and arrow neighbours stay as they were, so the page's setups must have
// been applied before.
void FillCells(const std::vector<CellSetup>& cells, const CellAt& cell, const CellTextOf& text) {
  for (const CellSetup& s : cells) {
    ui::TMyEdit* c = cell(s.row, s.column);
    c->setEnabled(s.enabled);
    c->SetText(text(s.row, s.column));
  }
}

}  // namespace editor::gui
