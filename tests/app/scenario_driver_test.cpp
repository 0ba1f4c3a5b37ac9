// The scripted candidate's pointer actions as a person's mouse: hover and
// leave reach the control under the pointer, a drag delivers press, moves and
// release where they land, and files are written only inside the practical folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include "app/scenario_driver.h"
#include "../support/test_support.h"
#include "../support/test_app.h"

namespace kt {
namespace {

// Counts enters and leaves, keeps where a press and a release land in global coordinates, and
// counts moves only while the left button is held, so plain hovering adds none.
class Recorder : public QWidget {
 public:
  using QWidget::QWidget;
  int enters = 0, leaves = 0;
  QPoint pressedAt, releasedAt;
  int moves = 0;

 protected:
  void enterEvent(QEnterEvent*) override { ++enters; }
  void leaveEvent(QEvent*) override { ++leaves; }
  void mousePressEvent(QMouseEvent* e) override { pressedAt = e->globalPosition().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() & Qt::LeftButton) ++moves;
  }
  void mouseReleaseEvent(QMouseEvent* e) override { releasedAt = e->globalPosition().toPoint(); }
};

// As a base class it is built before Screen's members, so the application exists before the
// QWidget window is constructed.
struct AppFirst {
  AppFirst() { test::testApp(); }
};

struct Screen : AppFirst {
  QWidget window;
  Recorder* target;
  QPushButton* covered;
  Screen() {
    window.setObjectName("frmTest");
    window.setGeometry(100, 100, 400, 300);
    target = new Recorder(&window);
    target->setObjectName("Target");
    target->setGeometry(20, 20, 120, 80);
    covered = new QPushButton("x", &window);
    covered->setObjectName("Covered");
    covered->setGeometry(200, 20, 80, 40);
    // A later sibling stacks above Covered, and its area from 190,10 to 290,70 contains Covered's
    // 200,20 to 280,60 entirely.
    auto* cover = new QWidget(&window);
    cover->setObjectName("Cover");
    cover->setGeometry(190, 10, 100, 60);
    window.show();
    window.activateWindow();
    // Lets the window show and activate before a scenario looks for controls.
    QApplication::processEvents();
  }
};

TEST(ScenarioPointer, HoverEntersAndLeaveLeaves) {
  Screen s;
  // Each hover or leave is followed by a pause, giving the enter and leave events time to arrive
  // before the counts are read.
  const ScenarioResult r = playScenario("wait Target\nleave\npause 100\nhover Target\npause 150\nleave\npause 150\n");
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_GE(s.target->enters, 1);
  EXPECT_GE(s.target->leaves, 1);
}

TEST(ScenarioPointer, DragPressesAtTheCentreAndReleasesMovedBy) {
  Screen s;
  // rect().center() of a 120 by 80 widget is (59,39), so the press is expected there in global
  // coordinates and the release 40 right and 10 up from it.
  const QPoint centre = s.target->mapToGlobal(s.target->rect().center());
  const ScenarioResult r = playScenario("drag Target 40 -10\n");
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_EQ(s.target->pressedAt, centre);
  EXPECT_EQ(s.target->releasedAt, centre + QPoint(40, -10));
  // Four or more held moves show the drag travels in steps rather than jumping to its end.
  EXPECT_GE(s.target->moves, 4);
}

TEST(ScenarioPointer, CoveredControlIsNeitherHoveredNorDragged) {
  Screen s;
  for (const char* action : {"hover Covered\n", "drag Covered 5 5\n"}) {
    // The third argument is the step time limit; 2000 ms keeps each refused action from running
    // longer.
    const ScenarioResult r = playScenario(action, {}, 2000);
    EXPECT_FALSE(r.ok) << action;
    EXPECT_TRUE(r.message.contains("covered")) << r.message.toStdString();
  }
}

TEST(ScenarioFiles, WriteFileStaysInsideThePracticalFolder) {
  test::testApp();
  test::ScratchFolder root;
  const ScenarioResult ok = playScenario("writefile 設問1/売上集計.ods 中身\n");
  ASSERT_TRUE(ok.ok) << ok.message.toStdString();
  EXPECT_EQ(test::readBytes(root / "実技用/設問1/売上集計.ods"), "中身");
  // A parent step, an absolute path and a .. inside the path must each be refused.
  for (const char* bad : {"writefile ../outside.txt x\n", "writefile /tmp/abs.txt x\n", "writefile a/../../b x\n"}) {
    const ScenarioResult r = playScenario(bad);
    EXPECT_FALSE(r.ok) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(root.path().parent_path() / "outside.txt"));
}

// A pause runs its full length whatever the step time limit; a wait is held to it.
TEST(ScenarioTiming, PauseIsNotLimitedByTheStepTimeout) {
  test::testApp();
  const ScenarioResult paused = playScenario("pause 400\n", QString(), 100);
  EXPECT_TRUE(paused.ok) << paused.message.toStdString();
  const ScenarioResult waited = playScenario("wait NoSuchControl\n", QString(), 100);
  EXPECT_FALSE(waited.ok);
  EXPECT_TRUE(waited.message.startsWith("timed out")) << waited.message.toStdString();
}

}  // namespace
}  // namespace kt
