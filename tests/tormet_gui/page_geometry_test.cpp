// Every page of the model editor as the user sees it, for a model of each
// family: no label or caption cut, covered by another control or reaching
// outside the panel that holds it, nor on a frame's line. Each page is also saved as a picture.
#include <QDir>
#include <QGroupBox>

#include "TormetWindowFixture.h"
#include "editor/ModelSelection.h"
#include "support/PageGeometry.h"

namespace tormetgui {
namespace {

class TormetPageGeometry : public TormetWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TormetPageGeometry, EveryCaptionIsWholeUncoveredAndInside) {
  ASSERT_EQ(Start(), -1);
  models::ModelRecord* model = models::FindModelByName(GetParam());
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(editor::ApplyModelChoice(model, modelfiles::CurrentModel()));
  editor::editorHooks().ShowModelIdentity();
  // All of each phase's labour in the first class: the totals read "100".
  for (int phase = 0; phase < models::kPhaseCount; ++phase) modelfiles::CurrentModel()->LaborMix[1][phase] = 100;
  Settle();
  std::string file = GetParam();
  for (char& c : file) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  QDir().mkpath(QStringLiteral("tormet_pages"));
  for (int page = 0; page < form().TabBar()->count(); ++page) {
    if (!form().TabBar()->isTabVisible(page) || !form().TabBar()->isTabEnabled(page)) continue;
    ClickTab(page);
    SCOPED_TRACE("page " + std::to_string(page) + " " + form().TabBar()->tabText(page).toStdString());
    ASSERT_EQ(form().TabBar()->currentIndex(), page);
    // The cells and the frame's labels stand over the page, on the client.
    QWidget* client = form().Page(page)->parentWidget()->parentWidget();
    const page_geometry::Checks wrapped{true};
    page_geometry::CheckTexts<QLabel>(client, client, wrapped);
    page_geometry::CheckTexts<QAbstractButton>(client, client, wrapped);
    page_geometry::CheckInside<QLabel>(form().Page(page), 1);
    page_geometry::CheckInside<QAbstractButton>(form().Page(page), 1);
    page_geometry::CheckInside<QGroupBox>(form().Page(page), 1);
    page_geometry::CheckClearOfFrames<QLabel>(client, client);
    page_geometry::CheckClearOfFrames<QAbstractButton>(client, client);
    page_geometry::CheckClearOfFrames<QLineEdit>(client, client);
    const QString name = QStringLiteral("tormet_pages/%1_%2.png").arg(QString::fromStdString(file)).arg(page, 2, 10,
                                                                                                       QLatin1Char('0'));
    EXPECT_TRUE(form().grab().save(name)) << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Models, TormetPageGeometry,
                         ::testing::Values("COCOMO_85", "COCOMO_II.2000_Waterfall", "REVIC_9.2", "COSYSMO 2.0"),
                         page_geometry::ParamName);

}  // namespace
}  // namespace tormetgui
