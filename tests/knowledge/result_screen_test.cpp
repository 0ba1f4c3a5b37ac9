// The result screen of a sample exam on a small exam folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "screens/step_host.h"
#include "ui/kt_application.h"
#include "foundation/text_codec.h"
#include "knowledge/result_screen.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

struct CountingHost : StepHost {
  int next = 0;
  void NextBtnClick() override { ++next; }
  void BackBtnClick() override {}
  void StartBtnClick() override {}
};

class ResultScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    test::testApp(test::Display::Offscreen);
    setSystemKeys("0", "");
    test::writeBytes(dir_ / "system/1/setup.ini",
                     test::sjis("[基本情報]\r\n試験区分=1\r\n部種名称=知識試験\r\n知識選択肢名称=\r\n"));
    test::writeBytes(dir_ / "system/seito[1].ini",
                     test::sjis("[1_1]\r\n正答=01000\r\n[1_2]\r\n正答=00100\r\n[2_1]\r\n正答=00001\r\n"));
    test::writeBytes(dir_ / "system/1/a.csv", "2,1,1234,0005,2,3,4\r\n");
  }
  void setSystemKeys(const char* flat, const char* kyuExt) {
    test::writeBytes(dir_ / "system/system.ini",
                     test::sjis(std::string("[基本情報]\r\n部数=1\r\nサンプル問題=1\r\n設問個別表示=") + flat +
                                "\r\n委員会名=表計算ソフト技能認定委員会\r\n冊子名称=表計算 サンプル問題\r\n級名=２級\r\n"
                                "試験画像拡張子=.png\r\n級個人情報画像拡張子=" + kyuExt +
                                "\r\nバージョン表示=1\r\nバージョン名=Ver.7.4\r\n"));
  }
  std::unique_ptr<TfrmKTMT0020> show() {
    auto s = std::make_unique<TfrmKTMT0020>(&host_, QStringLiteral("1"));
    s->show();
    return s;
  }
  static QString label(QWidget* s, const char* name) {
    return s->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }

  test::ScratchFolder dir_;
  CountingHost host_;
};

TEST_F(ResultScreen, ShowsTheScoreAndHandsOver) {
  auto s = show();
  EXPECT_EQ(label(s.get(), "SeitoSuLbl"), QStringLiteral("2 / 3設問"));
  EXPECT_EQ(label(s.get(), "IinkaiNameLbl"), QStringLiteral("表計算ソフト技能認定委員会"));
  // Without the exam picture: the booklet name, and the version alone.
  EXPECT_EQ(label(s.get(), "ShikenNameLbl"), QStringLiteral("表計算 サンプル問題"));
  EXPECT_EQ(label(s.get(), "BuVersionNameLbl"), QStringLiteral("（Ver.7.4）"));
  EXPECT_EQ(s->SelectName, QStringLiteral("アイウエオ"));

  auto* grid = s->findChild<TMeisaiGrid*>(QStringLiteral("Meisai"));
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->table().at(1, 0), "問題1");
  EXPECT_EQ(grid->table().at(3, 3), "正解");    // 1-2: ウ, answered 3
  EXPECT_EQ(grid->table().at(5, 2), "エ");      // 2-1: answered 4
  EXPECT_EQ(grid->table().at(6, 2), "不正解");  // オ was right
  EXPECT_EQ(grid->rowHeight(0), 20);
  const int dpi = s->logicalDpiX();
  EXPECT_EQ(grid->colWidth(0), resultColumnWidths(7, dpi)[0]);
  EXPECT_EQ(grid->width(), resultColumnWidths(7, dpi)[0] + 6 * resultColumnWidths(7, dpi)[1] +
                               grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 3);

  s->findChild<TplButton*>(QStringLiteral("NextBtn"))->click();
  EXPECT_EQ(host_.next, 1);
  const std::string log = cp932ToUtf8(test::readBytes(dir_ / "system/1/log.txt"));
  EXPECT_NE(log.find("KTMT0020：サンプル問題結果画面：表示開始"), std::string::npos);
  EXPECT_NE(log.find("KTMT0020：サンプル問題結果画面：次へボタン押下"), std::string::npos);
}

TEST_F(ResultScreen, FlatLayoutHidesTheQuestionRowAndCellsAreDrawn) {
  setSystemKeys("1", "");
  QImage exam(200, 20, QImage::Format_RGB32);
  exam.fill(Qt::darkBlue);
  test::writeBytes(dir_ / "system/Image/.keep", "");
  ASSERT_TRUE(exam.save(QString::fromStdString((dir_ / "system/Image/ShikenImage.png").string())));
  auto s = show();
  // The exam picture is there and the grade extension empty: the level name beside it.
  EXPECT_EQ(label(s.get(), "ShikenNameLbl"), QStringLiteral("２級"));
  EXPECT_EQ(label(s.get(), "BuVersionNameLbl"), QStringLiteral("知識試験（Ver.7.4）"));

  auto* grid = s->findChild<TMeisaiGrid*>(QStringLiteral("Meisai"));
  EXPECT_EQ(grid->rowHeight(0), 0);
  const QImage shot = grid->viewport()->grab().toImage();
  // Data cell (column 2, row 2): white inside, etched top edge (shadow over white).
  const int x = grid->colWidth(0) + grid->colWidth(1) + 4;
  const int y = grid->rowHeight(0) + grid->rowHeight(1);
  EXPECT_EQ(QColor(shot.pixel(x, y + 1 + 3)), QColor(Qt::white));
  EXPECT_EQ(QColor(shot.pixel(x, y)), QColor(160, 160, 160));
  EXPECT_EQ(QColor(shot.pixel(x, y + 1)), QColor(Qt::white));
  // Heading cell of row 1 above it: the heading fill.
  EXPECT_EQ(QColor(shot.pixel(x, y - 4)), QColor(180, 199, 231));
}

// Three question groups make the grid wider than the design width: where the
// launcher has room it shows the whole grid; where not, a horizontal bar gets
// room of its own and no row is hidden behind it.
TEST_F(ResultScreen, EveryRowStaysVisibleWithThreeGroups) {
  test::writeBytes(dir_ / "system/seito[1].ini",
                   test::sjis("[1_1]\r\n正答=01000\r\n[1_2]\r\n正答=00100\r\n[1_3]\r\n正答=00100\r\n"
                              "[2_1]\r\n正答=00001\r\n[2_2]\r\n正答=00001\r\n[2_3]\r\n正答=00001\r\n"
                              "[3_1]\r\n正答=10000\r\n[3_2]\r\n正答=10000\r\n[3_3]\r\n正答=10000\r\n"));
  for (const int room : {1366, 900}) {
    QWidget launcher;
    launcher.resize(room, 700);
    auto s = std::make_unique<TfrmKTMT0020>(&host_, QStringLiteral("1"), &launcher);
    launcher.show();
    s->show();
    QCoreApplication::processEvents();
    auto* grid = s->findChild<TMeisaiGrid*>(QStringLiteral("Meisai"));
    ASSERT_TRUE(grid);
    int rows = 0;
    for (int r = 0; r < grid->table().rowCount; ++r) rows += grid->rowHeight(r);
    EXPECT_GE(grid->viewport()->height(), rows) << room;
    EXPECT_LE(s->width(), room) << room;
    if (room == 1366) {
      EXPECT_EQ(grid->width(), grid->fullWidth());
      EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    }
  }
}

}  // namespace
}  // namespace kt
