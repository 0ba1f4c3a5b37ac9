#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QtTest/QTest>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "../support/test_app.h"
#include "ui/base_screen.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "../support/test_support.h"

namespace kt {
namespace {

class BaseScreen : public ::testing::Test {
 protected:
  void SetUp() override { test::testApp(test::Display::Offscreen); }
  void TearDown() override { setMessageBoxResponder({}); }
};

TEST_F(BaseScreen, MessageBoxFollowsTheCode) {
  TfrmKTForm screen;
  QString title, text;
  QMessageBox::Icon icon{};
  QList<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton def{};
  setMessageBoxResponder([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    for (QAbstractButton* b : box.buttons()) buttons << box.standardButton(b);
    def = box.standardButton(box.defaultButton());
    return 6;
  });
  EXPECT_EQ(ShowMessageCode(&screen, nullptr, QStringLiteral("E11会場コードを入力してください。"), "reason"), 6);
  EXPECT_EQ(title, QStringLiteral("エラー"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(text, QStringLiteral("会場コードを入力してください。\n\nreason"));
  EXPECT_EQ(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});

  buttons.clear();
  ShowMessageCode(&screen, nullptr, QStringLiteral("Q32三択"));
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons.size(), 3);
  EXPECT_EQ(def, QMessageBox::No);
}

TEST_F(BaseScreen, RealBoxReturnsThePlatformResult) {
  TfrmKTForm screen;
  // Enter presses the default button of the box that is open.
  QTimer::singleShot(50, [] {
    QWidget* box = QApplication::activeModalWidget();
    if (box) QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(ShowMessageCode(&screen, nullptr, QStringLiteral("W22はい・いいえ")), 7);
  QTimer::singleShot(50, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(ShowMessageCode(&screen, nullptr, QStringLiteral("I11情報")), 1);
}

TEST_F(BaseScreen, StatusBarModeShowsTheWholeMessage) {
  QStatusBar bar;
  bool boxShown = false;
  setMessageBoxResponder([&](QMessageBox&) {
    boxShown = true;
    return 1;
  });
  EXPECT_EQ(ShowMessageCode(nullptr, &bar, QStringLiteral("E01保存しました"), QStringLiteral("detail")), 0);
  EXPECT_EQ(bar.currentMessage(), QStringLiteral("E01保存しました"));
  EXPECT_EQ(ShowMessageCode(nullptr, nullptr, QString()), 0);
  EXPECT_FALSE(boxShown);
}

class Thrower : public QWidget {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("ファイルが壊れています");
    return QWidget::event(e);
  }
};

QString g_plainText;
void recordPlainBox(const QString&, const QString& text) { g_plainText = text; }

TEST_F(BaseScreen, UncaughtErrorIsLoggedShownAndTheProgramGoesOn) {
  test::ScratchFolder dir;
  std::filesystem::create_directories(dir / "system");
  TfrmKTForm screen;  // creating a screen installs the handler
  ASSERT_TRUE(applicationErrorHandlerInstalled());
  setPlainMessageBox(&recordPlainBox);
  Thrower w;
  QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  setPlainMessageBox(nullptr);
  EXPECT_EQ(g_plainText, QStringLiteral("ファイルが壊れています"));
  const std::string log = test::readBytes(dir / "system/Error.log");
  EXPECT_NE(log.find(test::sjis("\t例外発生：ファイルが壊れています\r\n")), std::string::npos);
  // Still processing events afterwards.
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  QTest::qWait(20);
  EXPECT_TRUE(ran);
}

// A full disk while a screen runs: one command that writes several keys waits
// for one round of retries, not one per key, and the proctor is told once, by
// a line in Error.log and a notice that leaves the screen usable.
TEST_F(BaseScreen, FailingWritesHoldACommandForOneRoundAndAreToldOnce) {
  test::ScratchFolder dir;
  std::filesystem::create_directories(dir / "system");
  TfrmKTForm screen;
  installApplicationErrorHandler();
  const char* missing = "system/9/setup.ini";  // every attempt fails, as on a full disk
  // The attempts a command of four writes makes: one round of retries, then
  // one attempt for each later write (four full rounds would be 44).
  auto command = [&] {
    int attempts = 0;
    for (const char* key : {"位置", "問題状況", "全体表示フラグ", "移動後メイン横幅"})
      attempts += WriteIni(missing, "画面情報", key, false, "1");
    return attempts;
  };
  EXPECT_EQ(command(), 11 + 3);
  QWidget* notice = nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("WriteFailureNotice") && w->isVisible()) notice = w;
    return notice != nullptr;
  }));
  ASSERT_TRUE(notice);
  EXPECT_TRUE(static_cast<QMessageBox*>(notice)->text().startsWith(QStringLiteral("試験フォルダーへの書き込みに失敗しました")));
  EXPECT_FALSE(notice->isModal());
  // The next command, once the event loop ran, gets its round of retries again.
  EXPECT_EQ(command(), 11 + 3);
  QTest::qWait(20);
  int notices = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    notices += w->objectName() == QStringLiteral("WriteFailureNotice") && w->isVisible();
  EXPECT_EQ(notices, 1);
  const std::string log = test::readBytes(dir / "system/Error.log");
  const std::string line = test::sjis("setup.ini");
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line)) << log;
  notice->close();
}

TEST_F(BaseScreen, UiFontFamilyOnControlsKeepsTheirSize) {
  const QString family = chooseUiFontFamily();
  // This machine has neither of the Windows fonts; the Japanese UI font stands in.
  EXPECT_TRUE(family == QStringLiteral("游ゴシック") || family == QStringLiteral("メイリオ") ||
              family.contains(QStringLiteral("CJK JP")))
      << family.toStdString();
  TfrmKTForm screen;
  auto* label = new QLabel(QStringLiteral("受験番号"), &screen);
  QFont big = label->font();
  big.setFamily(QStringLiteral("Tahoma"));
  big.setPointSize(20);
  big.setBold(true);
  label->setFont(big);
  auto* edit = new QLineEdit(&screen);
  screen.applyUiFont();
  EXPECT_EQ(label->font().family(), family);
  EXPECT_EQ(label->font().pointSize(), 20);
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(edit->font().family(), family);
  EXPECT_TRUE(screen.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(BaseScreen, CentreDragAndOwnership) {
  TfrmKTForm owner, child;
  child.resize(301, 200);
  CenterOnScreen(&child);
  const QRect g = QGuiApplication::primaryScreen()->geometry();
  // An odd difference puts the window on the even pixel of the two middles.
  const int diff = g.width() - 301;
  const int half = diff / 2;
  const int wantLeft = (diff % 2 == 0) ? half : (half % 2 == 0 ? half : half + 1);
  EXPECT_EQ(child.x(), g.left() + wantLeft);
  EXPECT_EQ(child.y(), g.top() + (g.height() - 200) / 2);

  auto* band = new QWidget(&child);
  band->setGeometry(0, 0, 301, 30);
  installTitleDrag(band, &child);
  child.show();
  const QPoint start = child.pos();
  const QPoint press = band->mapToGlobal(QPoint(10, 10));
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(press), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(band, &down);
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), QPointF(press + QPoint(40, 20)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(band, &move);
  EXPECT_EQ(child.pos(), start + QPoint(40, 20));

  setMainForm(&owner);
  makeOwnedWindow(&child);
  EXPECT_EQ(child.parentWidget(), &owner);
  EXPECT_TRUE(child.isWindow());
  setMainForm(nullptr);
}

}  // namespace
}  // namespace kt
