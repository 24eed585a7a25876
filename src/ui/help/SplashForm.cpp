/*
 * Draws the program picture and builds the borderless start window from frames and labels; the
 * icon, label and text helpers are free functions, so another panel can be put together from the
 * same parts. The constructor fixes the size, lays a raised panel inside an outline, fills it and
 * centres the window. ShowNow then puts it on the screen, and each show event recolours the labels
 * first.
 */
#include "ui/help/SplashForm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "core/DisplayNames.h"
#include "platform/qt/Cp1252.h"

namespace ui {

namespace {

constexpr bool kAssertionsOn = false;

QFrame* AddFrame(QWidget* parent, const char* name, QRect geometry, QFrame::Shape shape, QFrame::Shadow shadow) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setFrameShape(shape);
  frame->setFrameShadow(shadow);
  frame->setGeometry(geometry);
  return frame;
}

}  // namespace

QPixmap ProgramPicture(bool cosysmo) {
  QPixmap picture(96, 96);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(cosysmo ? QColor(0, 64, 160) : QColor(0, 112, 96));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(4, 4, 88, 88), 14, 14);
  p.setBrush(Qt::white);
  // The three bars share the base line y = 80 and stand 22 apart: for i = 1 the bar starts at x =
  // 40, its top is 80 - 44 = 36 and its height is 44.
  const int heights[] = {24, 44, 64};
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(18 + 22 * i, 80 - heights[i], 16, heights[i]));
  return picture;
}

QLabel* AddProductLabel(QWidget* parent, const ProductLabel& row) {
  auto* label = new QLabel(row.text, parent);
  label->setObjectName(QString::fromLatin1(row.name));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(row.pixelSize);
  font.setBold(row.bold);
  label->setFont(font);
  label->setWordWrap(row.wrap);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(row.geometry);
  return label;
}

void AddProgramIcon(QWidget* panel, QPoint at) {
  QFrame* bevel = AddFrame(panel, "Bevel1", QRect(at, QSize(100, 100)), QFrame::Box, QFrame::Sunken);
  auto* icon = new QLabel(bevel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  // A 96 pixel picture at (2, 2) in the 100 pixel bevel leaves 2 pixels free on each side for the
  // frame.
  icon->setGeometry(2, 2, 96, 96);
  icon->setPixmap(ProgramPicture(true));
  for (bool cosysmo : {false, true}) {
    auto* picture = new QLabel(panel);
    picture->setObjectName(cosysmo ? QStringLiteral("Image_for_COSYSMO") : QStringLiteral("Image_for_COCOMO"));
    picture->setPixmap(ProgramPicture(cosysmo));
    picture->hide();
  }
  QLabel* assertions =
      AddProductLabel(panel, {"Assertions", QRect(at.x(), at.y() + 104, 100, 36), QStringLiteral("ASSERTIONS ARE ON!"),
                              12, true, true});
  QFont font = assertions->font();
  font.setItalic(true);
  assertions->setFont(font);
  assertions->setStyleSheet(QStringLiteral("color: yellow"));
  assertions->setVisible(kAssertionsOn);
}

QString ProductNameWithSign() { return platform::FromCp1252(core::ProductName() + core::TrademarkSign()); }

QString NoticeText() {
  return QStringLiteral("Software and systems cost estimation.\nCopyright Marvolin.  All rights reserved.");
}

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashForm"));
  // The size must be set before Shape1 is made, because rect() gives that frame its geometry.
  setFixedSize(456, 220);
  AddFrame(this, "Shape1", rect(), QFrame::Box, QFrame::Plain);
  QFrame* panel = AddFrame(this, "Panel1", QRect(8, 8, 440, 204), QFrame::Panel, QFrame::Raised);
  AddProgramIcon(panel, QPoint(12, 12));
  const ProductLabel labels[] = {
      {"ProductName", QRect(128, 16, 300, 44), ProductNameWithSign(), 32, true, false},
      {"Version", QRect(128, 68, 300, 20), QString::fromStdString(core::ProductTitle()), 14, false, false},
      {"Notice", QRect(128, 100, 300, 64), NoticeText(), 12, false, true},
  };
  for (const ProductLabel& row : labels) AddProductLabel(panel, row);
  // On an available area of 1920 by 1040 at the origin this is (959, 519) - (227, 109), so the
  // window's corner goes to (732, 410).
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::showEvent(QShowEvent* event) {
  for (QLabel* label : findChildren<QLabel*>()) {
    // Assertions keeps the yellow from its style sheet; the other labels take the window's own
    // text colour.
    if (label->objectName() == QStringLiteral("Assertions")) continue;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    label->setPalette(p);
  }
  QWidget::showEvent(event);
}

void TSplashForm::ShowNow() {
  show();
  // show() alone leaves painting to the event loop, so repaint() draws at once and processEvents()
  // handles what the window system has sent; other pending events may run here too.
  repaint();
  QCoreApplication::processEvents();
}

}  // namespace ui
