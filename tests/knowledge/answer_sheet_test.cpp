// The answer sheet's panels and the answer record a.csv.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "knowledge/answer_record.h"
#include "knowledge/answer_sheet.h"

namespace kt {
namespace {

// Element i of the list is the sub-question count of question i+1.
QuestionStructure structureOf(std::vector<int> subs) {
  QuestionStructure s;
  s.setumonSuList = std::move(subs);
  return s;
}

// Gives every sub-question n choices; the outer index is the question and the inner one the
// sub-question.
ChoiceCounts allChoices(const QuestionStructure& s, int n) {
  ChoiceCounts c;
  for (int i = 1; i <= s.questionCount(); ++i) c.emplace_back(static_cast<std::size_t>(s.subQuestionCount(i)), n);
  return c;
}

// An empty letter string gives the default letters ア to オ, as the letter test shows.
AnswerSheetLayout sheet(std::vector<int> subs, QuestionLayout layout = QuestionLayout::Grouped, int choices = 4,
                      QuestionNames names = {}) {
  const QuestionStructure s = structureOf(std::move(subs));
  return buildAnswerSheetLayout(s, layout, names, allChoices(s, choices), "");
}

// Each panel's kind is cast to a char, so a run of kinds compares as one string.
std::string kinds(const AnswerSheetLayout& plan, int upTo) {
  std::string k;
  for (int n = 1; n <= upTo; ++n) k += static_cast<char>(plan.panel(n).kind);
  return k;
}

TEST(AnswerSheet, PanelsFollowTheQuestionsInOrder) {
  const AnswerSheetLayout plan = sheet({2, 3, 1});
  // A 1 is a question header and a 2 a sub-question row, so {2,3,1} lays out 1 22 1 222 1 2 on
  // panels 1 to 9. Panel 10 is the first unused one, and its kind reads as 3.
  EXPECT_EQ(kinds(plan, 10), "1221222123");
  for (int n = 10; n <= kAnswerPanelCount; ++n) ASSERT_EQ(plan.panel(n).kind, PanelKind::Unused) << n;
  // 9 used panels are 3 headers plus 6 sub-question rows; the 6 rows are the 6 answers.
  EXPECT_EQ(plan.usedPanels, 9);
  EXPECT_EQ(plan.answerCount, 6);
  // Answer 4 is sub-question 2-2 on panel 6.
  EXPECT_EQ(plan.panelOfAnswer(4), 6);
  EXPECT_EQ(plan.panel(6).question, 2);
  EXPECT_EQ(plan.panel(6).sub, 2);
  // Panel 9 is question 3's only sub-question, answer 6.
  EXPECT_EQ(plan.panel(9).answer, 6);
}

TEST(AnswerSheet, CaptionsInBothLayouts) {
  QuestionNames names;
  names.mondai[3] = "第三問";
  names.setsumon[{2, 1}] = "表の読み取り";
  // With one sub-question each, question k's header is panel 2k-1 and its row is panel 2k. So
  // panel 4 is sub-question 2-1, panel 5 heads question 3 and panel 19 heads question 10. Header
  // numbers are right-aligned in two places after a leading space. A given name replaces the whole
  // caption, but a header keeps its leading space.
  const AnswerSheetLayout grouped = sheet({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, QuestionLayout::Grouped, 4, names);
  EXPECT_EQ(grouped.panel(1).caption, " 問題 1");
  EXPECT_EQ(grouped.panel(2).caption, "問題1-1");
  EXPECT_EQ(grouped.panel(4).caption, "表の読み取り");
  EXPECT_EQ(grouped.panel(5).caption, " 第三問");
  EXPECT_EQ(grouped.panel(19).caption, " 問題10");

  // The two words replace 問題 in headers and rows alike.
  names.mondaiWord = "大問";
  names.setsumonWord = "小問";
  const AnswerSheetLayout worded = sheet({2}, QuestionLayout::Grouped, 4, names);
  EXPECT_EQ(worded.panel(1).caption, " 大問 1");
  EXPECT_EQ(worded.panel(3).caption, "小問1-2");

  // In the flat layout headers have no caption and rows use 設問.
  const AnswerSheetLayout flat = sheet({2, 1}, QuestionLayout::Flat);
  EXPECT_EQ(flat.panel(1).caption, "");
  EXPECT_EQ(flat.panel(3).caption, "設問1-2");
  EXPECT_EQ(flat.panel(5).caption, "設問2-1");
}

TEST(AnswerSheet, ChoiceLettersAndColumnWidth) {
  // Letters are counted by character, not byte. A short string is padded with single spaces to
  // five, and a longer one is cut at five.
  EXPECT_EQ(answerSheetChoiceLetters(""), (std::array<std::string, 5>{"ア", "イ", "ウ", "エ", "オ"}));
  EXPECT_EQ(answerSheetChoiceLetters("ABC"), (std::array<std::string, 5>{"A", "B", "C", " ", " "}));
  EXPECT_EQ(answerSheetChoiceLetters("１２３４５６"), (std::array<std::string, 5>{"１", "２", "３", "４", "５"}));
  // A stray byte is one letter of its own, as on the result screen; it takes no letter with it.
  EXPECT_EQ(answerSheetChoiceLetters("\x80" "AB"), (std::array<std::string, 5>{"\x80", "A", "B", " ", " "}));

  const QuestionStructure s = structureOf({3, 2});
  // Question 1 spans panels 1 to 4 and question 2 panels 5 to 7. The header shows its widest
  // sub-question: 5 for {2,0,5} and 3 for {3,1}. Panel 3 has 0 choices, and letters[3] is padding.
  const ChoiceCounts counts = {{2, 0, 5}, {3, 1}};
  const AnswerSheetLayout plan = buildAnswerSheetLayout(s, QuestionLayout::Grouped, {}, counts, "ABC");
  EXPECT_EQ(plan.panel(1).lettersShown, 5);  // the question's widest sub-question
  EXPECT_EQ(plan.panel(5).lettersShown, 3);
  EXPECT_EQ(plan.panel(3).choices, 0);       // a row with its caption only
  EXPECT_EQ(plan.widest, 5);
  EXPECT_EQ(plan.letters[3], " ");
}

TEST(AnswerSheet, PanelsShownPerDisplayMode) {
  // On {2,3,1}, question 2 is header 4 with rows 5, 6 and 7.
  const AnswerSheetLayout plan = sheet({2, 3, 1});
  struct Case {
    DisplayMode mode;
    int toi, setu;
    std::vector<int> shown;
  };
  // By question, the whole question shows whatever sub-question is chosen. By sub-question, the
  // header shows with only the chosen row, and no question chosen shows nothing.
  const Case cases[] = {
      {DisplayMode::All, -1, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {DisplayMode::ByQuestion, 2, -1, {4, 5, 6, 7}},
      {DisplayMode::ByQuestion, 2, 3, {4, 5, 6, 7}},
      {DisplayMode::BySubQuestion, 2, 3, {4, 7}},
      {DisplayMode::BySubQuestion, 2, -1, {4, 5}},  // the question as a whole shows its first row
      {DisplayMode::BySubQuestion, -1, -1, {}},      // a lead-in page is on screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownPanels(plan, c.mode, c.toi, c.setu), c.shown)
        << displayModeText(c.mode) << " " << c.toi << "-" << c.setu;
  }
}

TEST(AnswerSheet, StructuresTheSheetCannotHoldAreRefused) {
  // 100 panels: Q + K may reach 100, not exceed it.
  EXPECT_FALSE(checkAnswerSheet(structureOf({99}), allChoices(structureOf({99}), 4)));
  const SheetProblem tooMany = checkAnswerSheet(structureOf({98, 1}), allChoices(structureOf({98, 1}), 4));
  ASSERT_TRUE(tooMany);
  EXPECT_EQ(tooMany.message.substr(0, 3), "E11");

  const QuestionStructure s = structureOf({2});
  // A sheet is refused for 6 choices on one sub-question. It is also refused for {0,0}, and for
  // two questions without sub-questions. Zero choices next to a count of 5 passes.
  EXPECT_TRUE(checkAnswerSheet(s, {{4, 6}}));
  EXPECT_TRUE(checkAnswerSheet(s, {{0, 0}}));
  EXPECT_TRUE(checkAnswerSheet(structureOf({0, 0}), {{}, {}}));
  EXPECT_FALSE(checkAnswerSheet(s, {{0, 5}}));
}

TEST(AnswerStatus, LinesOfTheEndConfirmation) {
  const QuestionStructure s = structureOf({4, 4, 4, 12, 0, 4, 4, 4, 4, 4, 12});
  std::vector<std::string> answers(100);
  // Answers are stored flat: sub-question j of question i sits at subQuestionsBefore(i)+j-1,
  // counted from 0.
  auto answer = [&](int i, int j, std::string v) { answers[static_cast<std::size_t>(s.subQuestionsBefore(i) + j - 1)] = std::move(v); };
  for (int j = 1; j <= 4; ++j) answer(1, j, "2");
  for (int j = 1; j <= 3; ++j) answer(2, j, "1");
  // 9 is not a choice, so question 3 has no answer at all.
  answer(3, 1, "9");  // not a choice: counts as unanswered
  for (int j = 1; j <= 11; ++j) answer(4, j, "3");
  for (int j = 1; j <= 12; ++j) answer(11, j, "5");
  QuestionNames names;
  names.mondai[7] = "特別問題";
  // Each line holds the label with its number in two places and the sub-question count in two
  // places. Then it says 全問 when every sub-question is answered, gives the answered count when
  // only some are, and says 未解答 when none is. Question 5, with no sub-questions, counts as
  // unanswered. A name in mondai replaces both the label and the number.
  const std::vector<std::string> grouped = answerSheetStatusLines(s, answers, QuestionLayout::Grouped, names);
  ASSERT_EQ(grouped.size(), 11u);
  EXPECT_EQ(grouped[0], "問題 1  4問中全問解答済み　");
  EXPECT_EQ(grouped[1], "問題 2  4問中 3問解答済み　");
  EXPECT_EQ(grouped[2], "問題 3  4問　未解答");
  EXPECT_EQ(grouped[3], "問題 4 12問中11問解答済み　");
  EXPECT_EQ(grouped[4], "問題 5  0問　未解答");
  EXPECT_EQ(grouped[6], "特別問題 4問　未解答");
  EXPECT_EQ(grouped[9], "問題10  4問　未解答");
  EXPECT_EQ(grouped[10], "問題11 12問中全問解答済み　");

  names.mondaiWord = "Q";
  EXPECT_EQ(answerSheetStatusLines(s, answers, QuestionLayout::Grouped, names)[0], "Q 1  4問中全問解答済み　");
  // The flat layout drops the label and number and keeps the counts.
  const std::vector<std::string> flat = answerSheetStatusLines(s, answers, QuestionLayout::Flat, names);
  EXPECT_EQ(flat[0], " 4問中全問解答済み　");
  EXPECT_EQ(flat[3], "12問中11問解答済み　");
}

TEST(AnswerRecordLine, ItemsAreSplitLikeTheRecordIsRead) {
  struct Case {
    std::string line;
    std::vector<std::string> items;
  };
  // Items are split at commas and at whitespace between words, and spaces around items are
  // trimmed. An empty item between commas stays, even when it holds a lone space. Quotes keep
  // commas inside an item, "" stands for one quote, and an unclosed quote runs to the end of the
  // line.
  const Case cases[] = {
      {"3,1,1234,0005,2,4,,1", {"3", "1", "1234", "0005", "2", "4", "", "1"}},
      {"", {}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"  a , b\t,c  ", {"a", "b", "c"}},
      {"a b,c", {"a", "b", "c"}},
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"say \"\"hi\"\"\",1", {"say \"hi\"", "1"}},
      {"\"open,end", {"open,end"}},
      {"a, ,b", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitRecordLine(c.line), c.items) << c.line;

  // Only the first line counts; a byte-order mark chooses the encoding.
  EXPECT_EQ(parseAnswerRecord("1,2\r\n3,4\r\n"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(parseAnswerRecord("\xEF\xBB\xBF" "1,あ\n"), (std::vector<std::string>{"1", "あ"}));
  // Without a byte-order mark the bytes are read as CP932.
  EXPECT_EQ(parseAnswerRecord(utf8ToCp932("1,あ\r")), (std::vector<std::string>{"1", "あ"}));
}

class AnswerRecordFileTest : public ::testing::Test {
 protected:
  // These values give every record its first four items: 級コード, the part, 会場コード and 受験番号, here
  // 3,1,1234,0005.
  void SetUp() override {
    test::writeBytes(dir_ / "system/system.ini", test::sjis("[基本情報]\r\n級コード=3\r\n"));
    test::writeBytes(dir_ / "system/shiken.ini", test::sjis("[受験者情報]\r\n会場コード=1234\r\n受験番号=0005\r\n"));
    // The empty setup.ini also makes the part's folder.
    test::writeBytes(dir_ / "system/1/setup.ini", "");
  }
  std::string record() { return test::readBytes(dir_ / "system/1/a.csv"); }

  test::ScratchFolder dir_;
};

TEST_F(AnswerRecordFileTest, EveryAnswerRewritesTheWholeLine) {
  const AnswerSheetLayout plan = sheet({4});
  std::vector<std::string> answers(100);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/1/a.csv"));
  // The arguments are the part, the sheet, the answers, a panel and a choice. Panel 2 is answer 1,
  // and every answer of the four-row sheet gets an item, even an empty one.
  SaveAnswerRecord("1", plan, answers, 2, 2);
  EXPECT_EQ(record(), "3,1,1234,0005,2,,,\r\n");
  // Panel 3 is answer 2 and panel 5 is answer 4, so both go into the same line.
  SaveAnswerRecord("1", plan, answers, 3, 4);
  SaveAnswerRecord("1", plan, answers, 5, 1);
  EXPECT_EQ(record(), "3,1,1234,0005,2,4,,1\r\n");
  // Changing an answer replaces it.
  SaveAnswerRecord("1", plan, answers, 2, 3);
  SaveAnswerRecord("1", plan, answers, 2, 5);
  EXPECT_EQ(record(), "3,1,1234,0005,5,4,,1\r\n");
  // A header row records nothing.
  SaveAnswerRecord("1", plan, answers, 1, 3);
  EXPECT_EQ(record(), "3,1,1234,0005,5,4,,1\r\n");
  // The loaded answers start after the four leading items, so index 1 is answer 2.
  EXPECT_EQ(LoadAnswerRecord("1")[1], "4");
  // Nothing but the record is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_ / "system/1")) ++entries;
  // Only setup.ini and a.csv remain, so no working file is left behind.
  EXPECT_EQ(entries, 2);
}

TEST_F(AnswerRecordFileTest, UnknownItemsSurviveARewrite) {
  const AnswerSheetLayout plan = sheet({5});
  // The existing line has padded, quoted and space-separated items, and it is followed by a second
  // line.
  test::writeBytes(dir_ / "system/1/a.csv", "3,1,1234,0005, 9 ,\"1,2\",x y,,3,7,8\r\nsecond line\r\n");
  std::vector<std::string> answers = LoadAnswerRecord("1");
  ASSERT_EQ(answers.size(), 100u);
  EXPECT_EQ(answers[0], "9");
  EXPECT_EQ(answers[1], "1,2");
  // "x y" splits into two answers, which moves every later item one place on.
  EXPECT_EQ(answers[2], "x");
  EXPECT_EQ(answers[3], "y");
  // restoredChoice gives 0 for 9, which is not a choice.
  EXPECT_EQ(restoredChoice(answers[0]), 0);
  // Panel 6 is the fifth sub-question's row. Only the sheet's five answer items are written, so
  // the trailing 3,7,8 and the second line are gone.
  SaveAnswerRecord("1", plan, answers, 6, 2);
  // Every item reads back as itself; the one with a comma stays one item.
  EXPECT_EQ(record(), "3,1,1234,0005,9,\"1,2\",x,y,2\r\n");
  const std::vector<std::string> again = LoadAnswerRecord("1");
  EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 5),
            (std::vector<std::string>{"9", "1,2", "x", "y", "2"}));
}

// A candidate answering while the power goes: a writer killed at any instant
// leaves a.csv with one complete line, the previous answers or the new ones.
TEST_F(AnswerRecordFileTest, KilledWriterAlwaysLeavesACompleteRecord) {
  // Six answers plus the four leading items make the ten items checked after each kill.
  const AnswerSheetLayout plan = sheet({2, 3, 1});
  const std::string header = "3,1,1234,0005";
  // A fixed seed makes the same kill delays on every run.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 15000);
  constexpr int kKills = 150;
  int changed = 0;
  std::string last;
  for (int i = 0; i < kKills; ++i) {
    // The writer says when its first answer is recorded: every kill then falls
    // in the middle of its work, however slowly a loaded machine runs it.
    int ready[2];
    // The child writes one byte here after its first save, so the kill never comes before the
    // child is writing.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      std::vector<std::string> answers = LoadAnswerRecord("1");
      // The writer saves forever, cycling through answers 1 to 6 with choices 1 to 5. Each kill
      // starts it at a different step.
      for (unsigned step = static_cast<unsigned>(i) * 7;; ++step) {
        const int a = static_cast<int>(step % 6) + 1;
        SaveAnswerRecord("1", plan, answers, plan.panelOfAnswer(a), static_cast<int>(step / 6 % 5) + 1);
        // The write end is set to -1 after the first byte, so the writer signals only once.
        if (ready[1] >= 0) {
          const char c = 'w';
          // If the byte cannot be sent, the child exits instead of saving.
          if (::write(ready[1], &c, 1) != 1) ::_exit(1);
          ::close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char c = 0;
    // The parent closed its own write end just before, so a writer that dies without signalling
    // makes read return 0 instead of blocking.
    const ssize_t got = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer died before its first answer, kill " << i;
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child must have been ended by the signal; its loop never returns.
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(std::filesystem::exists(dir_ / "system/1/a.csv")) << "a.csv vanished at kill " << i;
    const std::string bytes = record();
    ASSERT_GE(bytes.size(), 2u) << "kill " << i;
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "kill " << i;
    // The only '\n' is the last byte, so the file holds exactly one line.
    ASSERT_EQ(bytes.find('\n'), bytes.size() - 1) << "kill " << i;
    const std::vector<std::string> items = parseAnswerRecord(bytes);
    ASSERT_EQ(items.size(), 10u) << bytes;
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    // Every answer is empty or a valid choice, so no item was cut part-way.
    for (std::size_t k = 4; k < items.size(); ++k)
      ASSERT_TRUE(items[k].empty() || restoredChoice(items[k]) != 0) << bytes;
    // Counts how many kills left a record different from the previous one, reported as a test
    // property.
    if (bytes != last) ++changed;
    last = bytes;
  }
  RecordProperty("kills_survived", kKills);
  RecordProperty("records_changed", changed);
}

}  // namespace
}  // namespace kt
