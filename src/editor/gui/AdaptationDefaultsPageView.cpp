#include "editor/gui/AdaptationDefaultsPageView.h"

#include <QGroupBox>
#include <QRadioButton>

#include "editor/gui/CustomizePageViews.h"
#include "editor/gui/MainForm.h"

namespace editor::gui {

namespace {

constexpr int kGroupTop = 20;
constexpr int kButtonHeight = 22;

// The place of the page's groups: the left edge of each, the group's width
// and the top (client coordinates) of the cells of the user values.
struct PagePlaces {
  std::vector<int> groupLefts;
  int groupWidth;
  int userCellTop;
  std::vector<std::pair<const char*, int>> valueLabels;  // caption and the left of its cell
};

PagePlaces PlacesOf(DefaultsPage kind) {
  if (kind == DefaultsPage::Adaptation)
    return {{8, 208, 408}, 196, 294, {{"DM:", 110}, {"CM:", 220}, {"IM:", 330}, {"CPI:", 440}, {"REVL:", 550}}};
  return {{110, 315}, 200, 309, {{"PACT:", 215}, {"AMCF:", 420}}};
}

const char* HeadingOf(DefaultsPage kind) {
  return kind == DefaultsPage::Adaptation ? "Enter the default settings for the Adaptation parameters"
                                          : "Enter the default settings for the Maintenance parameters";
}

const char* HintOf(int setting) {
  return setting == kUserSetting ? "Set the default for the Pelmar user"
                                 : "Select the default setting for the Pelmar user";
}

}  // namespace

AdaptationDefaultsPageView::AdaptationDefaultsPageView(QWidget* page, DefaultsPage kind, CellAt cell)
    : QObject(page), kind_(kind), cell_(std::move(cell)) {
  const PagePlaces places = PlacesOf(kind);
  PageLabel(page, kind == DefaultsPage::Adaptation ? "Adapt_Heading" : "Maint_Heading",
            QString::fromLatin1(HeadingOf(kind)), 8, 2);
  std::size_t g = 0;
  for (const DefaultsGroupEntry& entry : DefaultsGroups()) {
    if (entry.page == kind) BuildGroup(page, entry, places.groupLefts.at(g++));
  }
  for (const auto& [caption, left] : places.valueLabels) {
    const std::string name = std::string(caption).substr(0, std::string(caption).size() - 1) + "_Label";
    PageLabel(page, name.c_str(), QString::fromLatin1(caption), left - 44, 364 - kPageTop + 4);
  }
}

// The group's rating buttons from the top; "Use Development Setting" after
// them; "User:" beside the cell of its value.
void AdaptationDefaultsPageView::BuildGroup(QWidget* page, const DefaultsGroupEntry& entry, int left) {
  const PagePlaces places = PlacesOf(kind_);
  const int userTop = places.userCellTop - kPageTop - kGroupTop;
  auto* group = new QGroupBox(QString::fromLatin1(entry.title), page);
  group->setObjectName(QString::fromLatin1(entry.name));
  group->setGeometry(left, kGroupTop, places.groupWidth, userTop + kButtonHeight + 10);
  int top = 21;  // below the frame line that the style draws under the title
  for (const DefaultsButton& b : entry.buttons) {
    auto* button = new QRadioButton(QString::fromLatin1(b.caption), group);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setToolTip(QString::fromLatin1(HintOf(b.setting)));
    button->setProperty("HelpContext", DefaultsHelpContext(kind_));
    if (b.setting == kUserSetting) {
      button->setGeometry(8, userTop, 90, kButtonHeight);
    } else {
      button->setGeometry(8, top, places.groupWidth - 12, kButtonHeight);
      top += 24;
    }
    // AA_RBClick .. MNUN_RBClick: the group's setter with this button's setting.
    connect(button, &QRadioButton::clicked, this, [this, group = entry.group, setting = b.setting] {
      SetDefaultsGroup(group, setting);
      Fill();
    });
    buttons_.push_back({button, entry.group, b.setting});
  }
}

void AdaptationDefaultsPageView::Layout() {
  for (const Button& b : buttons_) {
    // Setting the check runs no click handler (only a click does).
    b.button->setAutoExclusive(false);
    b.button->setChecked(DefaultsSetting(b.group) == b.setting);
    b.button->setAutoExclusive(true);
  }
  ApplyCellSetups(DefaultsCells(kind_), cell_);
  Fill();
}

void AdaptationDefaultsPageView::Fill() {
  FillPageCells(DefaultsCells(kind_), cell_, [this](int r, int c) { return DefaultsCellText(kind_, r, c); });
}

}  // namespace editor::gui
