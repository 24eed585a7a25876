/*
 * Builds and refreshes two pages: one with the milestone hint cells and a check box for the third
 * start point, the other with check boxes that show or hide tabs. The constructors create the
 * widgets once and leave the changing texts empty, so Layout has to run before a page reads
 * correctly. A click hands its new value to a setter outside the views. The hints page then fills
 * itself again from the stored state, while the tabs page reads that state back only in Layout.
 */
#include "editor/gui/MilestoneTabsPageView.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "editor/gui/CustomizePageViews.h"
#include "editor/gui/MainForm.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, kStartPoints> kLabelNames = {"Label_SDR", "Label_SSR", "Label_PDW", "Label_PDR"};
constexpr int kPanelLeft = 250;
constexpr int kPanelTop = 40;
constexpr int kBoxStep = 22;

// Rows are 45 apart, but the last one stands 90 below the third to leave room for the check box
// between them: k = 0, 1, 2, 3 gives 172, 217, 262, 352, each less kPageTop.
int HintTop(int k) { return (k < 3 ? 172 + 45 * k : 172 + 45 * 2 + 90) - kPageTop; }

}  // namespace

MilestoneHintsPageView::MilestoneHintsPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  note_ = PageLabel(page, "MSHintLabel", QString(), 20, 20);
  for (int k = 0; k < kStartPoints; ++k) labels_[k] = PageLabel(page, kLabelNames[k], QString(), 110, HintTop(k) + 4);
  permitThird_ = new QCheckBox(QStringLiteral("Permit third milestone (e.g. PDW) as startpoint"), page);
  permitThird_->setObjectName(QStringLiteral("PDW_CheckBox"));
  permitThird_->setToolTip(QStringLiteral("True for Waterfall and REVIC, false for MBASE"));
  permitThird_->setGeometry(164, HintTop(2) + 40, 408, 24);
  // PDW_CheckBoxClick.
  connect(permitThird_, &QCheckBox::clicked, this, [this](bool on) {
    SetThirdStartPointPermitted(on);
    Fill();
  });
}

void MilestoneHintsPageView::Layout() {
  note_->setText(QString::fromStdString(MilestoneHintNote()));
  note_->adjustSize();
  Fill();
}

void MilestoneHintsPageView::Fill() {
  const std::vector<CellSetup> cells = MilestoneHintCells();
  ApplyCellSetups(cells, cell_);  // the arrow keys skip a barred third start point
  // The cells' columns count from 1 and the hints from 0, hence column - 1.
  FillPageCells(cells, cell_, [](int, int column) { return MilestoneHintText(column - 1); });
  for (int k = 0; k < kStartPoints; ++k) {
    labels_[k]->setText(platform::TextToQString(StartPointLabelText(k)));
    labels_[k]->adjustSize();
  }
  const QSignalBlocker quiet(permitThird_);
  permitThird_->setChecked(ThirdStartPointPermitted());
}

TabsPageView::TabsPageView(QWidget* page) : QObject(page) {
  title_ = PageLabel(page, "TabsTitle", QString(), 20, 10);
  cocomo_ = new QWidget(page);
  cocomo_->setObjectName(QStringLiteral("Panel_for_COCOMO_Tabs"));
  cosysmo_ = new QWidget(page);
  cosysmo_->setObjectName(QStringLiteral("Panel_for_COSYSMO_Tabs"));
  // Indexed by the cosysmo flag, so each panel stacks its own boxes from the top without gaps,
  // whatever the order of the table.
  std::array<int, 2> count{};
  for (const TabBox& entry : TabBoxes()) {
    QWidget* panel = entry.cosysmo ? cosysmo_ : cocomo_;
    auto* box = new QCheckBox(QString::fromLatin1(entry.caption), panel);
    box->setObjectName(QString::fromLatin1(entry.name));
    box->setToolTip(QString::fromLatin1(entry.hint));
    box->setGeometry(8, 4 + kBoxStep * count[entry.cosysmo]++, 230, kBoxStep);
    box->setEnabled(entry.enabled);
    // The box of tab 0 is checked here for good: it gets no click handler and Layout passes over
    // it.
    box->setChecked(entry.tab == 0);
    // CO_Model_CheckBoxClick .. SYS_Description_CheckBoxClick.
    if (entry.tab != 0) connect(box, &QCheckBox::clicked, this, [tab = entry.tab](bool on) { SetTabShown(tab, on); });
    // Keeps a pointer into the table, so the entries of TabBoxes() must outlive this view.
    boxes_.emplace_back(box, &entry);
  }
  cocomo_->setGeometry(kPanelLeft, kPanelTop, 250, 8 + kBoxStep * count[0]);
  cosysmo_->setGeometry(kPanelLeft, kPanelTop, 250, 8 + kBoxStep * count[1]);
}

void TabsPageView::Layout() {
  title_->setText(QString::fromStdString(TabsTitle()));
  title_->adjustSize();
  const bool cosysmo = CosysmoTabsShown();
  cocomo_->setVisible(!cosysmo);
  cosysmo_->setVisible(cosysmo);
  for (const auto& [box, entry] : boxes_) {
    if (entry->cosysmo != cosysmo || entry->tab == 0) continue;
    const QSignalBlocker quiet(box);
    box->setChecked(TabShown(entry->tab));
  }
}

}  // namespace editor::gui
