// The candidate information, part start and exit confirmation screens, driven
// by their controls as a candidate would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "screens/step_host.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/text_codec.h"
#include "registration/candidate_info_screen.h"
#include "registration/exit_confirm_screen.h"
#include "registration/part_start_screen.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Counts each hand-over call the screen makes to its host. Tests use it to tell a passed step from
// one that was refused.
struct FakeHost : StepHost {
  int next = 0, back = 0, start = 0;
  void NextBtnClick() override { ++next; }
  void BackBtnClick() override { ++back; }
  void StartBtnClick() override { ++start; }
};

// Texts of the part's log.txt, without their time stamps.
std::vector<std::string> logTexts(const fs::path& root, const std::string& part) {
  // Same parsing as the helper in the precaution test: CRLF-separated lines decoded from CP932,
  // keeping the text after the second tab. For example, "t\tu\tKTTP0020：…" yields "KTTP0020：…".
  const std::string bytes = test::readBytes(root / "system" / part / "log.txt");
  const std::string text = cp932ToUtf8(bytes);
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    const std::size_t t1 = line.find('\t');
    const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 != std::string::npos) out.push_back(line.substr(t2 + 1));
    pos = end + 2;
  }
  return out;
}

// Draws a white image with an inked rectangle inset 4 pixels on each side. The white margin is
// what the part start screen keys out, checked at pixel (1,1) further down. The ASSERT returns
// early from this void helper if saving fails.
void writePng(const fs::path& file, QSize size, QColor ink) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(QRect(QPoint(4, 4), size - QSize(8, 8)), ink);
  p.end();
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(img.save(QString::fromStdString(file.string()), "PNG"));
}

// A two-part exam folder; images only when asked.
class Folder {
 public:
  // Builds an exam with 部数=2. Part 1's time is all=50 plus add=10, which shows as 60 minutes, and
  // part 2's is 70. Image extension keys and image files are written only when images is true, so
  // by default the screens fall back to text.
  explicit Folder(bool images = false) {
    std::string sys =
        "[基本情報]\r\n部数=2\r\n試験名=表計算ソフト技能認定試験\r\n級名=２級\r\nバージョン表示=1\r\n"
        "バージョン名=Ver.7.4\r\nパターン表示=0\r\n委員会名=表計算ソフト技能認定委員会\r\n"
        "冊子名称=表計算 ２級\r\n";
    if (images)
      sys += "試験画像拡張子=.png\r\nメーカー画像拡張子=.png\r\n級TOP画像拡張子=.png\r\n級個人情報画像拡張子=.png\r\n";
    // [年度] gives each era's first year, and [生年月日] 開始 gives the oldest year the year list offers.
    sys += "[年度]\r\n1989=平成\r\n2019=令和\r\n[生年月日]\r\n開始=1980\r\n";
    test::writeBytes(dir / "system/system.ini", test::sjis(sys));
    test::writeBytes(dir / "system/1/setup.ini",
                     test::sjis("[基本情報]\r\n部種名称=知識試験\r\n[試験時間]\r\nall=50\r\nadd=10\r\n"));
    test::writeBytes(dir / "system/2/setup.ini",
                     test::sjis("[基本情報]\r\n部種名称=実技試験\r\n[試験時間]\r\nall=70\r\n"));
    if (images) {
      // Taller than the design's places: what stands below has to make room.
      writePng(dir / "system/Image/ShikenImage.png", {600, 48}, QColor(20, 60, 140));
      writePng(dir / "system/Image/MakerImage.png", {160, 36}, QColor(90, 90, 90));
      writePng(dir / "system/Image/KyuTopImage.png", {120, 92}, QColor(200, 30, 30));
      writePng(dir / "system/Image/KyuInfoImage.png", {50, 25}, QColor(200, 30, 30));
    }
  }
  // Reads one key of the [受験者情報] section in shiken.ini, where the candidate screen stores its
  // record.
  std::string shiken(const char* key) const { return ReadIni("system/shiken.ini", "受験者情報", key); }

  test::ScratchFolder dir;
};

// Answers every message box with OK and remembers its text.
class Boxes {
 public:
  // For this object's lifetime, every message box is answered with 1 and its text is recorded. The
  // destructor removes the responder, so boxes after the object is gone are not answered by it.
  Boxes() {
    setMessageBoxResponder([this](QMessageBox& box) {
      texts.push_back(box.text());
      return 1;
    });
  }
  ~Boxes() { setMessageBoxResponder({}); }
  QStringList texts;
};

// Finds a named child control. EXPECT_NE does not stop the test, so a missing name is reported and
// nullptr is returned to the caller.
template <class T>
T* child(QWidget* screen, const char* name) {
  T* w = screen->findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Lays a step screen into a window the way the launcher does and switches it
// visible (255) or invisible (0).
class Launcher {
 public:
  // The window is shown at 1280×800 first, so tests can wait for it to become active before
  // checking where keyboard focus lands.
  Launcher() {
    window.resize(1280, 800);
    window.show();
  }
  // setParent plus Qt::Widget turns the screen into a plain child of the window. Hiding it means
  // only setAlpha makes it appear.
  void embed(QWidget* screen) {
    screen->setParent(&window);
    screen->setWindowFlags(Qt::Widget);
    screen->hide();
  }
  // Only 255 shows the screen; every other value hides it. On show, the screen is raised and given
  // focus, and the screen then decides which of its controls holds the focus.
  void setAlpha(QWidget* screen, int alpha) {
    screen->setVisible(alpha == 255);
    if (alpha == 255) {
      screen->raise();
      screen->setFocus();
    }
  }
  QWidget window;
};

class Registration : public ::testing::Test {
 protected:
  // Every test in this fixture runs on the offscreen platform, with no real display.
  void SetUp() override { test::testApp(test::Display::Offscreen); }
};

// ---------------------------------------------------------------- KTTP0020

struct Entry {
  // Text for the four line edits, typed into them by enter.
  QString kaiCd, juban, sei, mei;
  // Combo item texts exactly as listed, e.g. "04月"; an empty text leaves that combo untouched.
  QString year, month, day;  // item texts; empty = none chosen
  int sex = 0;               // 1 男, 2 女
};

// Typed text: keys for ASCII, an input-method commit for Japanese (as the IME delivers it).
void type(QWidget* edit, const QString& text) {
  bool ascii = true;
  for (QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
  if (ascii) {
    QTest::keyClicks(edit, text);
    return;
  }
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(edit, &commit);
}

// Each edit is cleared before typing, so text already shown from a stored record is not appended
// to. Combos are set only for non-empty texts, and the ASSERT fails if an item is missing. Sex 0
// clicks neither radio button.
void enter(TfrmKTTP0020& s, const Entry& e) {
  for (auto [name, text] : {std::pair{"KaiCdEdt", e.kaiCd}, {"JubanEdt", e.juban}, {"SeiEdt", e.sei},
                            {"MeiEdt", e.mei}}) {
    auto* edit = child<QLineEdit>(&s, name);
    edit->clear();
    type(edit, text);
  }
  for (auto [name, text] : {std::pair{"YearCmb", e.year}, {"MonthCmb", e.month}, {"DayCmb", e.day}})
    if (!text.isEmpty()) {
      auto* cmb = child<QComboBox>(&s, name);
      const int i = cmb->findText(text);
      ASSERT_GE(i, 0) << text.toStdString();
      cmb->setCurrentIndex(i);
    }
  if (e.sex == 1) QTest::mouseClick(child<QRadioButton>(&s, "ManRdo"), Qt::LeftButton);
  if (e.sex == 2) QTest::mouseClick(child<QRadioButton>(&s, "WoManRdo"), Qt::LeftButton);
}

// A complete, valid entry. The year item "1990 (平成02)年" is stored as 1990, "04月" as 4, "03日" as 3,
// and sex 2 selects WoManRdo.
const Entry kValid{"12345", "1001", "山田", "花子", "1990 (平成02)年", "04月", "03日", 2};

// Each case breaks one field of kValid, or leaves everything empty. Exactly one message appears,
// the named control gets the focus, the host is not called and shiken.ini is not created.
TEST_F(Registration, CandidateEntryIsValidatedInOrderAndNothingStoredUntilValid) {
  struct Case {
    const char* name;
    Entry entry;
    const char* focus;  // nullptr: not moved
    QString message;
  };
  auto with = [](auto change) {
    Entry e = kValid;
    change(e);
    return e;
  };
  // "nothing typed" expects only the venue code message, so checking stops at the first failing
  // field.
  const Case cases[] = {
      {"nothing typed", Entry{}, "KaiCdEdt", QStringLiteral("会場コードを入力してください。")},
      {"venue 1234", with([](Entry& e) { e.kaiCd = "1234"; }), "KaiCdEdt",
       QStringLiteral("会場コードは半角で5文字としてください。")},
      {"venue in full-width digits", with([](Entry& e) { e.kaiCd = QStringLiteral("１２３４５"); }), "KaiCdEdt",
       QStringLiteral("会場コードは半角で5文字としてください。")},
      {"number not numeric", with([](Entry& e) { e.juban = "10a"; }), "JubanEdt",
       QStringLiteral("受験番号は数値で入力してください。")},
      {"no given name", with([](Entry& e) { e.mei = ""; }), "MeiEdt", QStringLiteral("名を入力してください。")},
      {"no day", with([](Entry& e) { e.day = ""; }), "DayCmb", QStringLiteral("生年月日を選択してください。")},
      {"no sex", with([](Entry& e) { e.sex = 0; }), nullptr, QStringLiteral("性別を選択してください。")},
  };
  // A fresh folder, host, responder and screen for each case, so nothing written by one case is
  // seen by the next.
  for (const auto& c : cases) {
    Folder f;
    FakeHost host;
    Boxes boxes;
    TfrmKTTP0020 s(&host, "1");
    s.show();
    enter(s, c.entry);
    auto* next = child<TplButton>(&s, "NextBtn");
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1) << c.name;
    EXPECT_EQ(boxes.texts[0], c.message) << c.name;
    // The sex check moves no focus, so the focus stays on NextBtn from the click.
    if (c.focus) EXPECT_EQ(s.focusWidget(), child<QWidget>(&s, c.focus)) << c.name;
    else EXPECT_EQ(s.focusWidget(), next) << c.name;  // where the click left it
    EXPECT_EQ(host.next, 0) << c.name;
    EXPECT_FALSE(fs::exists(f.dir / "system/shiken.ini")) << c.name;
  }
}

TEST_F(Registration, EnterInAnyInputActsAsNextAndStoresTheRecordOnce) {
  // Return in a line edit, a combo or a radio button each act as Next, and each run stores the
  // full record once.
  for (const char* control : {"MeiEdt", "KaiCdEdt", "DayCmb", "WoManRdo"}) {
    Folder f;
    FakeHost host;
    Boxes boxes;
    TfrmKTTP0020 s(&host, "1");
    s.show();
    enter(s, kValid);
    QTest::keyClick(child<QWidget>(&s, control), Qt::Key_Return);
    EXPECT_TRUE(boxes.texts.isEmpty()) << control << ": " << boxes.texts.join("|").toStdString();
    EXPECT_EQ(host.next, 1) << control;
    // Stored values are plain numbers: "1990 (平成02)年" becomes "1990", and "04月" becomes "4"
    // without the leading zero.
    EXPECT_EQ(f.shiken("会場コード"), "12345");
    EXPECT_EQ(f.shiken("受験番号"), "1001");
    EXPECT_EQ(f.shiken("姓"), "山田");
    EXPECT_EQ(f.shiken("名"), "花子");
    EXPECT_EQ(f.shiken("年"), "1990");
    EXPECT_EQ(f.shiken("月"), "4");
    EXPECT_EQ(f.shiken("日"), "3");
    EXPECT_EQ(f.shiken("性別"), "2");
  }
  // The numeric keypad's Enter too; a failing entry does not move on.
  Folder f;
  FakeHost host;
  Boxes boxes;
  TfrmKTTP0020 s(&host, "1");
  s.show();
  Entry noSex = kValid;
  noSex.sex = 0;
  enter(s, noSex);
  QTest::keyClick(child<QWidget>(&s, "SeiEdt"), Qt::Key_Enter);
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(host.next, 0);
}

// Uses part 2 inside the launcher. The Return on empty fields is refused but still logs 次へ, and
// the valid click logs it again. Hiding and showing again logs 表示 and puts the focus back on
// KaiCdEdt.
TEST_F(Registration, CandidateLogLinesAndFocusInTheLauncher) {
  Folder f;
  FakeHost host;
  Boxes boxes;
  Launcher launcher;
  // Focus is checked through QApplication::focusWidget, which needs the launcher window to be
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&launcher.window));
  // Heap-allocated because embed reparents it to the launcher window, which then owns it.
  auto* screen = new TfrmKTTP0020(&host, "2");
  TfrmKTTP0020& s = *screen;
  launcher.embed(screen);
  launcher.setAlpha(screen, 255);
  EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(&s, "KaiCdEdt"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // fails: empty
  enter(s, kValid);
  child<TplButton>(&s, "NextBtn")->click();
  launcher.setAlpha(screen, 0);
  launcher.setAlpha(screen, 255);  // stepping back to the screen shows it again
  EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(&s, "KaiCdEdt"));
  EXPECT_EQ(logTexts(f.dir.path(), "2"), (std::vector<std::string>{
                                            "KTTP0020：情報の確認と入力ページ：表示",
                                            "KTTP0020：情報の確認と入力ページ：次へボタン押下",
                                            "KTTP0020：情報の確認と入力ページ：次へボタン押下",
                                            "KTTP0020：情報の確認と入力ページ：表示",
                                        }));
  EXPECT_EQ(host.next, 1);
}

// PubSetLastInputIni returns true in both states. Before the screen is shown, it leaves an
// existing record as it was. After show, it writes whatever is entered, with no checks, no
// messages and no hand-over.
TEST_F(Registration, LastInputIsStoredWithoutValidation) {
  Folder f;
  FakeHost host;
  Boxes boxes;
  TfrmKTTP0020 s(&host, "1");
  // Never shown (the launcher left before this step): the stored record stays.
  test::writeBytes(f.dir / "system/shiken.ini", test::sjis("[受験者情報]\r\n会場コード=54321\r\n"));
  EXPECT_TRUE(s.PubSetLastInputIni());
  EXPECT_EQ(f.shiken("会場コード"), "54321");
  fs::remove(f.dir / "system/shiken.ini");
  s.show();
  // Venue "12", an empty number, 佐藤, the 2001 item and sex 1, with month and day left unchosen.
  enter(s, Entry{"12", "", QStringLiteral("佐藤"), "", QStringLiteral("2001 (平成13)年"), "", "", 1});
  EXPECT_TRUE(s.PubSetLastInputIni());
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(host.next, 0);
  EXPECT_EQ(f.shiken("会場コード"), "12");
  EXPECT_EQ(f.shiken("姓"), "佐藤");
  EXPECT_EQ(f.shiken("年"), "2001");
  EXPECT_EQ(f.shiken("性別"), "1");
  // Unchosen month and day are not written at all; empty edits are.
  EXPECT_EQ(iniSectionKeys(f.dir / "system/shiken.ini", "受験者情報"),
            (std::vector<std::string>{"会場コード", "受験番号", "姓", "名", "年", "性別"}));
}

// A directory at shiken.ini's path makes the write fail. The box shows the fixed failure text, a
// blank line and further detail, and the host is not called.
TEST_F(Registration, AFailedWriteIsReportedAndTheLauncherNotCalled) {
  Folder f;
  fs::create_directories(f.dir / "system/shiken.ini");  // cannot be written as a file
  FakeHost host;
  Boxes boxes;
  TfrmKTTP0020 s(&host, "1");
  s.show();
  enter(s, kValid);
  child<TplButton>(&s, "NextBtn")->click();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("システム情報の書き込みに失敗しました。\n\n")))
      << boxes.texts[0].toStdString();
  EXPECT_GT(boxes.texts[0].size(), QStringLiteral("システム情報の書き込みに失敗しました。\n\n").size());
  EXPECT_EQ(host.next, 0);
}

// No day items exist until both year and month are chosen. The day count follows the month's
// length in that year. A chosen day is kept, or lowered to the new last day, and no selection
// stays as no selection.
TEST_F(Registration, DayListFollowsYearAndMonthKeepingTheDay) {
  Folder f;
  FakeHost host;
  TfrmKTTP0020 s(&host, "1");
  s.show();
  auto* year = child<QComboBox>(&s, "YearCmb");
  auto* month = child<QComboBox>(&s, "MonthCmb");
  auto* day = child<QComboBox>(&s, "DayCmb");
  EXPECT_EQ(day->count(), 0);  // nothing stored: no year, no month, no days
  EXPECT_EQ(year->currentIndex(), -1);
  year->setCurrentIndex(year->findText(QStringLiteral("2024 (令和06)年")));
  EXPECT_EQ(day->count(), 0);
  month->setCurrentIndex(month->findText(QStringLiteral("02月")));
  // 2024 is a leap year, so February lists 29 days.
  EXPECT_EQ(day->count(), 29);
  EXPECT_EQ(day->currentIndex(), -1);  // no selection stays no selection
  // Index 28 is the 29th item, "29日".
  day->setCurrentIndex(28);
  EXPECT_EQ(day->currentText(), QStringLiteral("29日"));
  // 2023 February has 28 days, so the chosen 29日 is lowered to 28日.
  year->setCurrentIndex(year->findText(QStringLiteral("2023 (令和05)年")));
  EXPECT_EQ(day->count(), 28);
  EXPECT_EQ(day->currentText(), QStringLiteral("28日"));
  month->setCurrentIndex(month->findText(QStringLiteral("03月")));
  // March has 31 days, but the day stays at 28 and is not raised back to 29.
  EXPECT_EQ(day->count(), 31);
  EXPECT_EQ(day->currentText(), QStringLiteral("28日"));
  month->setCurrentIndex(month->findText(QStringLiteral("04月")));
  // Index 29 in April is "30日". May also has a 30th, so 30日 is kept.
  day->setCurrentIndex(29);
  month->setCurrentIndex(month->findText(QStringLiteral("05月")));
  EXPECT_EQ(day->currentText(), QStringLiteral("30日"));

  // The year list runs from this year down to 開始, eras from [年度].
  const int now = QDate::currentDate().year();
  EXPECT_EQ(year->count(), now - 1980 + 1);
  EXPECT_TRUE(year->itemText(0).startsWith(QString::number(now) + QStringLiteral(" (令和")));
  EXPECT_EQ(year->itemText(now - 1989), QStringLiteral("1989 (平成01)年"));
  EXPECT_EQ(year->itemText(now - 1988), QStringLiteral("1988 年"));
  EXPECT_EQ(year->itemText(year->count() - 1), QStringLiteral("1980 年"));
}

// A stored record fills the controls, and the part decides the title. Parts 1 and 2 show the time
// row. Part 99 shows the 答案ファイル作成 title with no time row, and the input panel moves up under the
// info panel.
TEST_F(Registration, StoredRecordAndSituationsAreShown) {
  struct Case {
    const char* part;
    QString title;
    bool timeRow;
  };
  const Case cases[] = {{"1", QStringLiteral("試験情報の確認と入力"), true},
                        {"2", QStringLiteral("試験情報の確認"), true},
                        {"99", QStringLiteral("答案ファイル作成"), false}};
  for (const auto& c : cases) {
    Folder f;
    test::writeBytes(f.dir / "system/shiken.ini",
                     test::sjis("[受験者情報]\r\n会場コード=54321\r\n受験番号=77\r\n姓=鈴木\r\n名=一郎\r\n"
                                "年=1988\r\n月=2\r\n日=29\r\n性別=1\r\n"));
    FakeHost host;
    TfrmKTTP0020 s(&host, c.part);
    s.show();
    EXPECT_EQ(child<QLabel>(&s, "TitleLbl")->text(), c.title) << c.part;
    EXPECT_EQ(child<QLineEdit>(&s, "KaiCdEdt")->text(), QStringLiteral("54321"));
    EXPECT_EQ(child<QLineEdit>(&s, "MeiEdt")->text(), QStringLiteral("一郎"));
    EXPECT_EQ(child<QComboBox>(&s, "YearCmb")->currentText(), QStringLiteral("1988 年"));
    EXPECT_EQ(child<QComboBox>(&s, "MonthCmb")->currentText(), QStringLiteral("02月"));
    EXPECT_EQ(child<QComboBox>(&s, "DayCmb")->currentText(), QStringLiteral("29日"));  // 1988 is a leap year
    EXPECT_TRUE(child<QRadioButton>(&s, "ManRdo")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&s, "WoManRdo")->isChecked());
    EXPECT_EQ(s.focusWidget(), child<QWidget>(&s, "KaiCdEdt"));
    EXPECT_EQ(child<QLabel>(&s, "IinkaiNameLbl")->text(), QStringLiteral("表計算ソフト技能認定委員会"));
    EXPECT_EQ(child<QLabel>(&s, "ShikenNameLbl")->text(), QStringLiteral("表計算ソフト技能認定試験"));
    EXPECT_EQ(child<QLabel>(&s, "KyuVersionNameLbl")->text(), QStringLiteral("２級 （Ver.7.4）"));

    auto* timeRow = child<QWidget>(&s, "TimeBackPnl");
    auto* info = child<QWidget>(&s, "ShikenInfoPnl");
    auto* input = child<QWidget>(&s, "InputPnl");
    EXPECT_EQ(timeRow->isVisible(), c.timeRow) << c.part;
    if (c.timeRow) {
      // There is one line per part up to 部数: part 1 is 50+10=60 minutes and part 2 is 70. With two
      // lines the label sits 5 pixels down; with one line it sits 14 down.
      EXPECT_EQ(child<QLabel>(&s, "BuNameTimeLbl")->text(), QStringLiteral("知識試験：60分\n実技試験：70分"));
      EXPECT_EQ(child<QLabel>(&s, "BuNameTimeLbl")->y(), 5);
      // The input panel starts 10 pixels below whichever panel is last visible above it.
      EXPECT_EQ(input->y(), timeRow->y() + timeRow->height() + 10);
    } else {
      EXPECT_EQ(input->y(), info->y() + info->height() + 10);
    }
    // Title, line and instructions stand 17 (answer-file mode 27) pixels apart.
    const int gap = c.timeRow ? 17 : 27;
    auto* title = child<QLabel>(&s, "TitleLbl");
    auto* line = child<QWidget>(&s, "TitleLinePnl");
    EXPECT_EQ(line->x(), title->x() + title->width() + gap);
    EXPECT_EQ(child<QWidget>(&s, "MidashiTitle1Lbl")->x(), line->x() + line->width() + gap);
  }

  // A sex code other than 1 or 2 chooses neither; one part shows minutes only, 14 down.
  Folder f;
  // Sex 3 and month 13 match no control, so they stay unchosen instead of being forced to a value.
  test::writeBytes(f.dir / "system/shiken.ini", test::sjis("[受験者情報]\r\n性別=3\r\n月=13\r\n"));
  // With 部数 set to 1, the time text is the minutes alone, without a part name.
  WriteIni("system/system.ini", "基本情報", "部数", false, "1");
  FakeHost host;
  TfrmKTTP0020 s(&host, "1");
  s.show();
  EXPECT_FALSE(child<QRadioButton>(&s, "ManRdo")->isChecked());
  EXPECT_FALSE(child<QRadioButton>(&s, "WoManRdo")->isChecked());
  EXPECT_EQ(child<QComboBox>(&s, "MonthCmb")->currentIndex(), -1);
  EXPECT_EQ(child<QLabel>(&s, "BuNameTimeLbl")->text(), QStringLiteral("60分"));
  EXPECT_EQ(child<QLabel>(&s, "BuNameTimeLbl")->y(), 14);
  // The proctor extends the time; coming back, the launcher asks for the new text.
  WriteIni("system/1/setup.ini", "試験時間", "add", false, "25");
  s.PubSetShikenTime();
  EXPECT_EQ(child<QLabel>(&s, "BuNameTimeLbl")->text(), QStringLiteral("75分"));
}

// A non-numeric 開始 falls back to 1900, giving this year minus 1900 plus 1 years. A non-numeric era
// key is ignored. Both settings are reported in system/Error.log instead of stopping the screen.
TEST_F(Registration, UnusableYearSettingsCostNoYearsAndAreLogged) {
  Folder f;
  WriteIni("system/system.ini", "生年月日", "開始", false, "昭和");
  WriteIni("system/system.ini", "年度", "R1", false, "壊れた");
  FakeHost host;
  TfrmKTTP0020 s(&host, "1");
  s.show();
  auto* year = child<QComboBox>(&s, "YearCmb");
  EXPECT_EQ(year->count(), QDate::currentDate().year() - 1900 + 1);
  EXPECT_EQ(year->itemText(year->count() - 1), QStringLiteral("1900 年"));
  const std::string err = cp932ToUtf8(test::readBytes(f.dir / "system/Error.log"));
  EXPECT_NE(err.find("[生年月日] 開始=昭和"), std::string::npos) << err;
  EXPECT_NE(err.find("[年度] R1"), std::string::npos) << err;
}

// ---------------------------------------------------------------- KTTP0060

TEST_F(Registration, PartStartTextsWithoutImages) {
  // Without images, the texts stand in for the pictures. The start button caption is the part name
  // followed by 試験開始, and the time is 50+10 minutes.
  Folder f;
  FakeHost host;
  TfrmKTTP0060 s(&host, "1");
  s.show();
  EXPECT_EQ(child<TplButton>(&s, "StartBtn")->captionA().caption(), QStringLiteral("知識試験開始"));
  EXPECT_EQ(child<QLabel>(&s, "HonbunLbl")->text(),
            QStringLiteral("試験監督者の指示に従って［知識試験開始］ボタンをクリックし、\n知識試験を開始してください。"));
  EXPECT_EQ(child<QLabel>(&s, "BuNameLbl")->text(), QStringLiteral("知識試験"));
  EXPECT_EQ(child<QLabel>(&s, "ShikenTimeLbl")->text(), QStringLiteral("試験時間　60分"));
  EXPECT_EQ(child<QLabel>(&s, "VerLbl")->text(), QStringLiteral("（Ver.7.4）"));

  // Exam name centred and underlined; the maker just above its left end.
  auto* name = child<QLabel>(&s, "ShikenNameLbl");
  auto* bar = child<QWidget>(&s, "ShikenNamePnl");
  auto* maker = child<QLabel>(&s, "MakerLbl");
  auto* kyu = child<QLabel>(&s, "KyuLblLbl");
  EXPECT_EQ(name->text(), QStringLiteral("表計算ソフト技能認定試験"));
  // Centred on kDesignWidth: twice the left edge plus the width equals the design width, within 1
  // pixel for an odd remainder.
  EXPECT_LE(std::abs(name->x() * 2 + name->width() - TfrmKTTP0060::kDesignWidth), 1);
  EXPECT_TRUE(bar->isVisible());
  // The underline bar reaches 6 pixels past the name on each side, so it is 12 pixels wider.
  EXPECT_EQ(bar->width(), name->width() + 12);
  EXPECT_EQ(bar->x(), name->x() - 6);
  EXPECT_TRUE(maker->isVisible());
  EXPECT_EQ(maker->x(), bar->x());
  // The maker label's bottom is 5 pixels below the name's top, so the two overlap slightly.
  EXPECT_EQ(maker->y() + maker->height(), name->y() + 5);
  EXPECT_FALSE(child<QWidget>(&s, "ShikenImg")->isVisible());
  EXPECT_EQ(kyu->text(), QStringLiteral("２級"));
  EXPECT_EQ(child<QWidget>(&s, "VerLbl")->y(), kyu->y() + kyu->height());

  // The proctor extends the time on this screen.
  WriteIni("system/1/setup.ini", "試験時間", "add", false, "25");
  // DrawShikenTime reads add again, so 50+25 shows as 75 minutes.
  s.DrawShikenTime();
  EXPECT_EQ(child<QLabel>(&s, "ShikenTimeLbl")->text(), QStringLiteral("試験時間　75分"));

  // Missing keys: empty texts and 0 minutes.
  FakeHost host2;
  // Part 3 has no setup.ini: the time is 0 minutes and the caption is just 開始.
  TfrmKTTP0060 empty(&host2, "3");
  empty.show();
  EXPECT_EQ(child<QLabel>(&empty, "ShikenTimeLbl")->text(), QStringLiteral("試験時間　0分"));
  EXPECT_EQ(child<TplButton>(&empty, "StartBtn")->captionA().caption(), QStringLiteral("開始"));
}

// With images, pictures replace the name, maker and level labels. Each picture box is its image
// scaled by dpi/96 plus 4 pixels; at 96 dpi the exam image box is 604×52. The maker image sits
// directly on top of the exam image.
TEST_F(Registration, PartStartImagesKeyOutWhiteAndStackUp) {
  Folder f(true);
  FakeHost host;
  TfrmKTTP0060 s(&host, "2");
  s.show();
  auto* shiken = child<PictureBox>(&s, "ShikenImg");
  auto* maker = child<PictureBox>(&s, "MakerImg");
  auto* kyu = child<PictureBox>(&s, "KyuImg");
  const int dpi = s.logicalDpiX();
  EXPECT_TRUE(shiken->isVisible());
  EXPECT_FALSE(child<QWidget>(&s, "ShikenNameLbl")->isVisible());
  EXPECT_FALSE(child<QWidget>(&s, "ShikenNamePnl")->isVisible());
  EXPECT_FALSE(child<QWidget>(&s, "MakerLbl")->isVisible());
  EXPECT_FALSE(child<QWidget>(&s, "KyuLblLbl")->isVisible());
  EXPECT_EQ(shiken->size(), QSize(600 * dpi / 96 + 4, 48 * dpi / 96 + 4));
  EXPECT_LE(std::abs(shiken->x() * 2 + shiken->width() - TfrmKTTP0060::kDesignWidth), 1);
  EXPECT_EQ(maker->x(), shiken->x());
  EXPECT_EQ(maker->y() + maker->height(), shiken->y());
  EXPECT_EQ(kyu->size(), QSize(120 * dpi / 96 + 4, 92 * dpi / 96 + 4));
  EXPECT_GE(maker->y(), 0);
  EXPECT_EQ(child<QWidget>(&s, "VerLbl")->y(), kyu->y() + kyu->height());
  // White around the drawing is transparent, the ink is not.
  const QImage pic = shiken->picture().toImage();
  // Pixel (1,1) lies in the white margin drawn by writePng, so it has been made transparent. The
  // centre is ink and stays opaque.
  EXPECT_EQ(qAlpha(pic.pixel(1, 1)), 0);
  EXPECT_EQ(qAlpha(pic.pixel(pic.width() / 2, pic.height() / 2)), 255);
  EXPECT_EQ(child<TplButton>(&s, "StartBtn")->captionA().caption(), QStringLiteral("実技試験開始"));
  EXPECT_EQ(child<QLabel>(&s, "ShikenTimeLbl")->text(), QStringLiteral("試験時間　70分"));
}

// The first Return in FocusOnlyEdt only moves the focus to StartBtn, and the second one starts.
// The letter A and Escape are ignored: the edit stays empty and the screen stays shown. On a later
// arrival, the focus returns to FocusOnlyEdt and the arming starts over.
TEST_F(Registration, TheFirstEnterArmsTheStartButtonTheSecondStarts) {
  Folder f;
  FakeHost host;
  Launcher launcher;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&launcher.window));
  auto* screen = new TfrmKTTP0060(&host, "1");
  TfrmKTTP0060& s = *screen;
  launcher.embed(screen);
  launcher.setAlpha(screen, 255);
  auto* start = child<TplButton>(&s, "StartBtn");
  EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(&s, "FocusOnlyEdt"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(s.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(&s, "FocusOnlyEdt"));
  EXPECT_TRUE(child<QLineEdit>(&s, "FocusOnlyEdt")->text().isEmpty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(host.start, 0);
  EXPECT_EQ(QApplication::focusWidget(), start);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(host.start, 1);

  // Back, and on the next arrival the first Enter only arms again.
  QTest::mouseClick(child<TplButton>(&s, "BackBtn"), Qt::LeftButton);
  EXPECT_EQ(host.back, 1);
  launcher.setAlpha(screen, 0);
  launcher.setAlpha(screen, 255);
  EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(&s, "FocusOnlyEdt"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(host.start, 1);
  // This screen's log lines carry the KTTP0020 prefix, one per show and per button press.
  EXPECT_EQ(logTexts(f.dir.path(), "1"), (std::vector<std::string>{
                                            "KTTP0020：試験開始表示画面：表示",
                                            "KTTP0020：試験開始表示画面：試験開始ボタン押下",
                                            "KTTP0020：試験開始表示画面：戻るボタン押下",
                                            "KTTP0020：試験開始表示画面：表示",
                                        }));
}

// A page of the layout that a candidate would see: nothing overlaps, all inside the page.
void expectNoOverlap(QWidget* page, const std::vector<const char*>& names) {
  // Hidden controls are skipped. Each visible control's rectangle, mapped into page coordinates,
  // must lie inside the page and must not intersect any earlier one. The ASSERT returns early from
  // this void helper if a name is missing.
  std::vector<std::pair<const char*, QRect>> rects;
  for (const char* n : names) {
    QWidget* w = page->findChild<QWidget*>(QString::fromUtf8(n));
    ASSERT_NE(w, nullptr) << n;
    if (!w->isVisible()) continue;
    const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
    EXPECT_TRUE(page->rect().contains(r)) << n;
    for (const auto& [other, o] : rects) EXPECT_FALSE(r.intersects(o)) << n << " overlaps " << other;
    rects.emplace_back(n, r);
  }
}

// Events are always processed, but the image is saved only when KT_SCREENSHOT_DIR is set.
void saveShot(QWidget& screen, const char* file) {
  const QByteArray dir = qgetenv("KT_SCREENSHOT_DIR");
  QCoreApplication::processEvents();  // the scroll box settles its bars lazily
  if (!dir.isEmpty()) screen.grab().save(QString::fromUtf8(dir) + "/" + file);
}

// Both screens are checked with text only and with oversized images, with a stored record so the
// input fields are filled.
TEST_F(Registration, LayoutsKeepTheirControlsApart) {
  for (bool images : {false, true}) {
    Folder f(images);
    test::writeBytes(f.dir / "system/shiken.ini",
                     test::sjis("[受験者情報]\r\n会場コード=12345\r\n受験番号=1001\r\n姓=山田\r\n名=花子\r\n"
                                "年=1990\r\n月=4\r\n日=3\r\n性別=2\r\n"));
    FakeHost host;
    TfrmKTTP0020 c(&host, "1");
    c.show();
    QWidget* page = c.findChild<QScrollArea*>("MainScBox")->widget();
    expectNoOverlap(page, {"TitleLbl", "TitleLinePnl", "MidashiTitle1Lbl", "Label4", "ShikenInfoMidashiPnl",
                           "ShikenInfoPnl", "TimeMidashiBackPnl", "TimeBackPnl", "InputPnl", "NextBtn"});
    expectNoOverlap(page, {"MidashiTitle1Lbl", "MidashiTitle2Lbl"});
    expectNoOverlap(child<QWidget>(&c, "ShikenInfoPnl"),
                    {"IinkaiNameLbl", "ShikenNameLbl", "ShikenImg", "KyuImg", "KyuVersionNameLbl"});
    saveShot(c, images ? "KTTP0020_images.png" : "KTTP0020.png");

    TfrmKTTP0060 p(&host, "1");
    p.show();
    page = p.findChild<QScrollArea*>("ScrollBox1")->widget();
    // (The maker label's box reaches 5 pixels into the exam name's by design.)
    expectNoOverlap(page, {"MakerImg", "ShikenImg", "ShikenNameLbl", "KyuLblLbl", "KyuImg", "VerLbl",
                           "BuNameLbl", "ShikenTimeLbl", "HonbunLbl", "StartBtn", "BackBtn"});
    saveShot(p, images ? "KTTP0060_images.png" : "KTTP0060.png");
  }
}

// The folder tools/make-sample-exam writes: its real pictures and texts fit the screens.
TEST_F(Registration, SampleExamLayouts) {
  test::ScratchFolder scratch;
  const std::string sample = (scratch.path() / "exam").string();
  // Runs the sample tool through the shell with quoted paths and its output discarded; any
  // non-zero exit fails the test. setRoot then points the screens' reads at the sample folder.
  ASSERT_EQ(std::system(("'" KT_SAMPLE_EXAM_TOOL "' '" + sample + "' >/dev/null 2>&1").c_str()), 0);
  ExamFolder::setRoot(sample);
  FakeHost host;
  TfrmKTTP0020 c(&host, "1");
  c.show();
  expectNoOverlap(c.findChild<QScrollArea*>("MainScBox")->widget(),
                  {"TitleLbl", "Label4", "ShikenInfoPnl", "TimeBackPnl", "InputPnl", "NextBtn"});
  expectNoOverlap(child<QWidget>(&c, "ShikenInfoPnl"),
                  {"IinkaiNameLbl", "ShikenNameLbl", "ShikenImg", "KyuImg", "KyuVersionNameLbl"});
  saveShot(c, "KTTP0020_sample.png");
  TfrmKTTP0060 p(&host, "1");
  p.show();
  expectNoOverlap(p.findChild<QScrollArea*>("ScrollBox1")->widget(),
                  {"MakerImg", "ShikenImg", "KyuImg", "VerLbl", "BuNameLbl", "ShikenTimeLbl", "HonbunLbl", "StartBtn"});
  saveShot(p, "KTTP0060_sample.png");
}

// ---------------------------------------------------------------- KTED0010

TEST_F(Registration, ExitConfirmationAnswers) {
  // EndBtn accepts with ModalResult 1. CancelBtn and Escape reject with 2.
  struct Case {
    const char* name;
    std::function<void(TfrmKTED0010&)> act;
    int exec, result;
  };
  const Case cases[] = {
      {"はい", [](TfrmKTED0010& d) { QTest::mouseClick(child<TplButton>(&d, "EndBtn"), Qt::LeftButton); },
       QDialog::Accepted, 1},
      {"いいえ", [](TfrmKTED0010& d) { QTest::mouseClick(child<TplButton>(&d, "CancelBtn"), Qt::LeftButton); },
       QDialog::Rejected, 2},
      {"Escape", [](TfrmKTED0010& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected, 2},
  };
  for (const auto& c : cases) {
    TfrmKTED0010 d;
    // The action is queued, so it runs inside exec's event loop, where a click can end the dialog.
    QTimer::singleShot(0, &d, [&] { c.act(d); });
    EXPECT_EQ(d.exec(), c.exec) << c.name;
    EXPECT_EQ(d.ModalResult(), c.result) << c.name;
  }
  TfrmKTED0010 d;
  // The dialog's fixed size, its texts and its stay-on-top flag are checked without showing it.
  EXPECT_EQ(d.size(), QSize(439, 116));
  EXPECT_EQ(child<QLabel>(&d, "Label1")->text(), QStringLiteral("受験プログラムの終了"));
  EXPECT_EQ(child<QLabel>(&d, "Label2")->text(), QStringLiteral("受験プログラムを終了しますか？"));
  EXPECT_EQ(child<TplButton>(&d, "EndBtn")->captionA().caption(), QStringLiteral("はい"));
  EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  saveShot(d, "KTED0010.png");
}

}  // namespace
}  // namespace kt
