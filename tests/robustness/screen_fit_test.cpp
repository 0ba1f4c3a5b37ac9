// Every screen as a candidate sees it, on the sample exam and on one with long
// names and three parts, at the resolution and DPI this run was started with
// (ctest runs it at several): no text is cut, no control covers a sibling, every
// control lies inside its screen and every screen inside the available area.
// The same table checks that a stray Esc hides no screen that has no cancel
// button of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "../support/fake_platform.h"
#include "../support/test_app.h"
#include "flow/exam_services.h"
#include "flow/launcher_screen.h"
#include "screens/precaution_background.h"
#include "flow/scoring_data_step.h"
#include "screens/step_host.h"
#include "flow/time_extension.h"
#include "flow/time_over_dialog.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "knowledge/end_confirmation_screen.h"
#include "knowledge/knowledge_test_screen.h"
#include "questions/question_structure.h"
#include "knowledge/result_screen.h"
#include "platform/platform.h"
#include "registration/candidate_info_screen.h"
#include "registration/exit_confirm_screen.h"
#include "registration/part_start_screen.h"
#include "registration/precaution_screen.h"
#include "submission/answer_notices.h"
#include "submission/final_screen.h"
#include "submission/submission_confirm_screen.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// A StepHost with no-op buttons, passed to the screen builders that need a host.
struct NoHost : StepHost {
  void NextBtnClick() override {}
  void BackBtnClick() override {}
  void StartBtnClick() override {}
};

// ---- the checks ---------------------------------------------------------------

QString nameOf(const QWidget* w) {
  // Unnamed widgets fall back to their class name, so problem paths stay readable.
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Builds the "top/…/widget" path by prefixing each ancestor's name up to the window.
QString pathOf(const QWidget* w) {
  QString p = nameOf(w);
  for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) p = nameOf(a) + '/' + p;
  return p;
}

// Where the rules do not hold: the widget a scroll area scrolls (checked by the
// area instead), and the insides of item views and of the page engine.
bool insideScrolledContent(const QWidget* w) {
  // The first test matches the widget a scroll area shows in its viewport, whose size the area
  // check covers. The loop matches anything below a web view or an item view (any
  // QAbstractScrollArea other than a plain QScrollArea), whose inner layout those widgets manage.
  const QWidget* parent = w->parentWidget();
  if (parent && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
      static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
    return true;
  for (const QWidget* a = parent; a; a = a->parentWidget())
    if (qobject_cast<const QWebEngineView*>(a) ||
        (qobject_cast<const QAbstractScrollArea*>(a) && !qobject_cast<const QScrollArea*>(a)))
      return true;
  return false;
}

// Returns a description of text that does not fit its widget, or an empty string when it fits or
// cannot be measured.
QString textProblem(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) {
    const QString text = l->text();
    // Rich text is skipped because plain font metrics cannot measure its layout. mightBeRichText
    // also catches labels left on automatic format.
    if (text.isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) return {};
    const QRect room = l->contentsRect();
    // Wrapped labels are checked by the height they need at their current width, with 1 px of
    // tolerance.
    if (l->wordWrap()) {
      if (l->heightForWidth(room.width()) > room.height() + 1)
        return QStringLiteral("wrapped text needs %1 px, has %2").arg(l->heightForWidth(room.width())).arg(room.height());
      return {};
    }
    // fm.size with no flags measures each line of multi-line text. Width is allowed 1 px of slack
    // and height 2 px.
    const QFontMetrics fm(l->font());
    const QSize need = fm.size(0, text);
    if (need.width() > room.width() + 1) return QStringLiteral("text needs %1 px wide, has %2").arg(need.width()).arg(room.width());
    if (need.height() > room.height() + 2)
      return QStringLiteral("text needs %1 px high, has %2").arg(need.height()).arg(room.height());
    return {};
  }
  // For this button type the caption comes from captionA(), not text(), and is measured against
  // the full button width with no margin.
  if (auto* b = qobject_cast<TplButton*>(w)) {
    const QString text = b->captionA().caption();
    if (text.isEmpty()) return {};
    const int need = QFontMetrics(b->font()).horizontalAdvance(text);
    if (need > b->width()) return QStringLiteral("caption needs %1 px, has %2").arg(need).arg(b->width());
    return {};
  }
  // Other buttons compare their size hint, which includes margins and any icon, with their width,
  // allowing 1 px.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (!b->text().isEmpty() && b->sizeHint().width() > b->width() + 1)
      return QStringLiteral("text needs %1 px, has %2").arg(b->sizeHint().width()).arg(b->width());
  }
  return {};
}

// Siblings a screen lays over each other on purpose: "parent:a+b".
using Allowed = QStringList;
// One drawing made of overlapping pieces: the step header's circles, connectors and titles.
// The page view's overlay lies over the engine's own widget on purpose.
const QStringList kComposites = {QStringLiteral("MidashiPnl"), QStringLiteral("QuestionBrowser")};

// An empty label shows nothing that could be covered or cover anything.
bool isBlank(const QWidget* w) {
  // Counts as blank only when the label has no text, no pixmap and does not fill its background.
  auto* l = qobject_cast<const QLabel*>(w);
  return l && l->text().isEmpty() && l->pixmap().isNull() && !l->autoFillBackground();
}

// Walks the widget tree and appends a readable line for every fit problem found. Windows, hidden
// widgets and widgets transparent to the mouse are left out of the checks.
void collectProblems(QWidget* w, const Allowed& allowed, QStringList& problems) {
  QList<QWidget*> kids;
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow() || !c->isVisible() || c->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    kids << c;
  }
  // What a scroll area holds may be larger than its window only where a bar
  // lets the candidate reach the rest.
  if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isVisible()) {
    // Content larger than the viewport is a problem only when the matching scroll bar is hidden,
    // because then the candidate cannot reach the rest.
    const QSize content = area->widget()->size(), view = area->viewport()->size();
    if (content.width() > view.width() && !area->horizontalScrollBar()->isVisible())
      problems << pathOf(area) + QStringLiteral(" cuts its content: %1 px wide, %2 shown").arg(content.width()).arg(view.width());
    if (content.height() > view.height() && !area->verticalScrollBar()->isVisible())
      problems << pathOf(area) + QStringLiteral(" cuts its content: %1 px high, %2 shown").arg(content.height()).arg(view.height());
  }
  // Unless the child is managed by a scroll area or page view, it must lie within its parent's
  // rectangle and its text must fit. Every child is then checked recursively.
  for (QWidget* c : kids) {
    if (!insideScrolledContent(c)) {
      if (!w->rect().contains(c->geometry()))
        problems << pathOf(c) + QStringLiteral(" lies outside its parent");
      if (const QString t = textProblem(c); !t.isEmpty()) problems << pathOf(c) + ": " + t;
    }
    collectProblems(c, allowed, problems);
  }
  // Overlap among siblings is not checked inside scrolled content, scroll areas or web views,
  // since those widgets place their own children.
  if (insideScrolledContent(w) || qobject_cast<QAbstractScrollArea*>(w) || w->inherits("QWebEngineView")) return;
  // Each pair of siblings is compared once. Intersections 2 px or less in either direction are
  // ignored: for example, two framed panels sharing a 1 px border intersect 1 px wide and pass.
  for (int i = 0; i < kids.size(); ++i)
    for (int j = i + 1; j < kids.size(); ++j) {
      const QRect both = kids[i]->geometry() & kids[j]->geometry();
      // Framed panels of a table share their borders; rows of check boxes may touch.
      if (both.isEmpty() || both.width() <= 2 || both.height() <= 2) continue;
      if (isBlank(kids[i]) || isBlank(kids[j])) continue;
      // An allowed pair matches in either order, written as "parent:a+b". Every overlap inside a
      // composite parent is accepted.
      const QString a = nameOf(kids[i]), b = nameOf(kids[j]), p = nameOf(w);
      if (allowed.contains(p + ':' + a + '+' + b) || allowed.contains(p + ':' + b + '+' + a) ||
          kComposites.contains(p))
        continue;
      problems << pathOf(kids[i]) + QStringLiteral(" overlaps ") + b +
                      QStringLiteral(" (%1x%2 at %3,%4)").arg(both.width()).arg(both.height()).arg(both.x()).arg(both.y());
    }
}

// A top-level screen, including its frame, must lie within the primary screen's available area. An
// embedded screen must lie within its parent's rectangle.
QStringList fitProblems(QWidget* screen, const Allowed& allowed) {
  QStringList problems;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect g = screen->isWindow() ? screen->frameGeometry() : screen->geometry();
  if (screen->isWindow() ? !area.contains(g) : !screen->parentWidget()->rect().contains(g))
    problems << nameOf(screen) + QStringLiteral(" (%1,%2 %3x%4) is not inside the available area")
                                     .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
  collectProblems(screen, allowed, problems);
  return problems;
}

// ---- the exam folders ---------------------------------------------------------

void writeSample(const fs::path& dir, bool longTexts) {
  // Generates the sample with an offscreen platform, fails the setup if generation takes over 60 s
  // or exits non-zero, and sets the candidate fields.
  QProcess gen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  gen.setProcessEnvironment(env);
  gen.start(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL), {QString::fromStdString(dir.string()), "--force"});
  ASSERT_TRUE(gen.waitForFinished(60000));
  ASSERT_EQ(gen.exitCode(), 0) << gen.readAll().toStdString();
  WriteIni("system/shiken.ini", "受験者情報", "会場コード", false, "12345");
  WriteIni("system/shiken.ini", "受験者情報", "受験番号", false, "1001");
  // The plain sample stops here; only the long-names variant goes on.
  if (!longTexts) return;
  // A third part and the longest names a preparer is likely to give.
  fs::copy(dir / "system/1", dir / "system/3", fs::copy_options::recursive);
  WriteIni("system/system.ini", "基本情報", "部数", false, "3");
  WriteIni("system/system.ini", "基本情報", "試験名", false, "表計算ソフト技能認定試験（ビジネス実務）");
  WriteIni("system/system.ini", "基本情報", "冊子名称", false, "表計算ソフト技能認定試験 サンプル問題 第２版");
  for (const char* part : {"1", "3"})
    WriteIni(partFile(part, "setup.ini"), "基本情報", "部種名称", false, "知識試験（選択式）");
  WriteIni(partFile("2", "setup.ini"), "基本情報", "部種名称", false, "実技試験（表計算）");
}

// ---- the table ------------------------------------------------------------------

struct Shown {
  // Holds ownership so the screen lives until the case's Shown goes out of scope.
  std::shared_ptr<QWidget> owner;  // keeps the screen alive
  QWidget* screen = nullptr;       // the widget to check
};

struct ScreenCase {
  const char* name;
  std::function<Shown(test::FakePlatform&, ExamServices&, NoHost&)> show;
  // Whether Esc is expected to hide the screen; the Esc test compares this with the screen's
  // visibility afterwards.
  bool escCloses = false;  // the screen has a cancel button that Esc clicks
  // Sibling overlaps permitted for this screen, in the "parent:a+b" form that collectProblems
  // matches.
  Allowed allowed = {};
};

// The step screens the launcher lays over itself come from here, as in the program.
struct Services : ExamServices {
  // Reports a test screen for any argument, and builds the result and scoring-data screens with
  // the real factories on this platform.
  explicit Services(Platform& p) : platform_(p) {}
  bool hasTestScreen(bool) const override { return true; }
  QWidget* createResultScreen(StepHost* host, QWidget* parent, const QString& bu) override {
    return createKnowledgeResultScreen(host, parent, bu);
  }
  QWidget* createScoringDataStep(StepHost* host, QWidget* parent) override {
    return createScoringDataStepScreen(host, platform_, parent);
  }
  Platform& platform_;
};

std::shared_ptr<TfrmKTBG0010> launcher(test::FakePlatform& p, ExamServices& s, const char* copy,
                                       std::vector<std::string> args) {
  // Shows the launcher and waits for startupFinished, or 15 s, whichever comes first. A timeout
  // does not fail anything, so the checks run on whatever state the launcher reached.
  auto l = std::make_shared<TfrmKTBG0010>(p, s, copy, args);
  QEventLoop loop;
  QObject::connect(l.get(), &TfrmKTBG0010::startupFinished, &loop, &QEventLoop::quit);
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  l->show();
  loop.exec();
  return l;
}

// Shows the dialog and returns it both as owner and as the widget to check.
template <typename T>
Shown dialog(std::shared_ptr<T> d) {
  d->show();
  return {d, d.get()};
}

// The step header draws its circles and labels over its own band.
const Allowed kLauncherAllowed = {};

std::vector<ScreenCase> screenCases() {
  std::vector<ScreenCase> cases;
  // Four launcher starts that differ only in the copy name and the command-line arguments.
  for (const auto& [name, copy, args] :
       std::vector<std::tuple<const char*, const char*, std::vector<std::string>>>{
           {"launcher_candidate", "[1]知識試験", {"-debug"}},
           {"launcher_precautions", "[1]知識試験", {"-debug", "-next"}},
           {"launcher_part_start", "[2]実技試験", {"-debug", "-next"}},
           {"launcher_answer_file", "[1]知識試験", {"-debug", "9"}}}) {
    // The init-captures copy the loop values, so the stored lambda does not refer to the temporary
    // vector after the loop ends.
    cases.push_back({name, [copy = copy, args = args](test::FakePlatform& p, ExamServices& s, NoHost&) {
                       auto l = launcher(p, s, copy, args);
                       return Shown{l, l.get()};
                     },
                     false, kLauncherAllowed});
  }
  // Waits 300 ms after showing, on top of the 50 ms the callers wait, before the screen is
  // checked.
  cases.push_back({"KTBG0020", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     auto d = std::make_shared<TfrmKTBG0020>(QStringLiteral("1"));
                     d->show();
                     QTest::qWait(300);
                     return Shown{d, d.get()};
                   }});
  // The scoring-data step, in front of the launcher while its tool runs.
  cases.push_back({"KTRK0010", [](test::FakePlatform& p, ExamServices& s, NoHost&) {
                     // The flag is set only while the launcher starts and then cleared, so later
                     // cases start without it.
                     WriteIni("system/system.ini", "基本情報", "連携未実行", false, "1");
                     auto l = launcher(p, s, "[1]知識試験", {"-debug"});
                     WriteIni("system/system.ini", "基本情報", "連携未実行", false, "");
                     return Shown{l, l.get()};
                   }});
  // The result of the sample's knowledge part, where the launcher shows it. The
  // exam picture's box spans the line; the names follow what is drawn in it.
  cases.push_back({"KTMT0020", [](test::FakePlatform& p, ExamServices& s, NoHost&) {
                     // StartBtnClick moves the launcher on from the part-start step it opened on.
                     auto l = launcher(p, s, "[1]知識試験", {"-debug", "-next"});
                     l->StartBtnClick();
                     return Shown{l, l.get()};
                   },
                   false,
                   {QStringLiteral("ShikenInfoPnl:ShikenImg+ShikenNameLbl"),
                    QStringLiteral("ShikenInfoPnl:ShikenImg+BuVersionNameLbl")}});
  cases.push_back({"KTED0010", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTED0010>());
                   },
                   true});
  cases.push_back({"KTTP0220", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTTP0220>(QStringLiteral("1")));
                   },
                   true});
  cases.push_back({"KTTP0200", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTTP0200>(QStringLiteral("1")));
                   },
                   true});
  cases.push_back({"KTTP0210", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTTP0210>(QStringLiteral("1"), 0));
                   }});
  for (const char* part : {"1", "2"})
    cases.push_back({part[0] == '1' ? "KTTP0240_knowledge" : "KTTP0240_practical",
                     [part](test::FakePlatform&, ExamServices&, NoHost&) {
                       return dialog(std::make_shared<TfrmKTTP0240>(QString::fromLatin1(part)));
                     }});
  // The end-confirmation dialog is built once normally and once after time over. Only the normal
  // one is expected to close on Esc.
  for (const bool timeOver : {false, true})
    cases.push_back({timeOver ? "KTMT0010_time_over" : "KTMT0010",
                     [timeOver](test::FakePlatform&, ExamServices&, NoHost&) {
                       // The part's structure with no answers is enough to lay out the dialog.
                       AnswerStatusSource source{readQuestionStructure("1"), {}};
                       return dialog(std::make_shared<TfrmKTMT0010>(nullptr, source, QStringLiteral("1"), timeOver));
                     },
                     !timeOver});
  cases.push_back({"KTTF0010", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTTF0010>());
                   }});
  cases.push_back({"KTTF0020", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     auto d = std::make_shared<TfrmKTTF0020>();
                     // A long file name beside the exam folder checks that the dialog's text still
                     // fits.
                     d->FileName = QString::fromStdString((ExamFolder::root().parent_path() /
                                                           "表計算ソフト技能認定試験］提出用答案(1).jkp").string());
                     return dialog(d);
                   }});
  cases.push_back({"KTTF0020 after a failed archive", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     auto d = std::make_shared<TfrmKTTF0020>();
                     // The failed-archive state with a restart copy set shows a different text,
                     // which is checked for fit separately.
                     d->ArchivesWritten = false;
                     d->RestartCopy = QStringLiteral("[2]実技試験");
                     return dialog(d);
                   }});
  cases.push_back({"KTZK0010", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTZK0010>());
                   }});
  cases.push_back({"KTZK0020", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTZK0020>());
                   },
                   true});
  cases.push_back({"KTZK0030", [](test::FakePlatform&, ExamServices&, NoHost&) {
                     return dialog(std::make_shared<TfrmKTZK0030>());
                   }});
  return cases;
}

// The parameter selects the plain sample (false) or the variant with long names and three parts
// (true).
class ScreenFit : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    test::testApp();
    // The root is set before writeSample, so the relative paths WriteIni is given there land in
    // this test's folder.
    ExamFolder::setRoot(dir_.path() / "exam");
    writeSample(dir_.path() / "exam", GetParam());
    // Every message box is answered Ok at once, so no screen waits on one.
    setMessageBoxResponder([](QMessageBox&) { return QMessageBox::Ok; });
  }
  void TearDown() override { setMessageBoxResponder({}); }
  test::ScratchFolder dir_;
};

TEST_P(ScreenFit, EveryScreenFitsAndKeepsItsTexts) {
  test::FakePlatform platform;
  Services services(platform);
  NoHost host;
  QStringList problems;
  // Each case is shown, given 50 ms of events, checked and hidden. Problems are gathered across
  // cases so one failure lists them all.
  for (const ScreenCase& c : screenCases()) {
    const Shown s = c.show(platform, services, host);
    QTest::qWait(50);
    for (const QString& p : fitProblems(s.screen, c.allowed)) problems << QString::fromLatin1(c.name) + ": " + p;
    // The case's Shown is destroyed at the end of each iteration, releasing the screen it owns.
    s.screen->hide();
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// The knowledge test screen as the launcher runs it (and Esc pressed on it).
TEST_P(ScreenFit, KnowledgeTestScreenFits) {
  TfrmKTMainT screen(QStringLiteral("1"));
  QStringList problems;
  QTimer poll;
  // Polls until the screen records answers, checks its fit, presses Esc on the focused widget (or
  // on the screen itself), then ends the part.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!screen.recordingAllowed()) return;
    poll.stop();
    problems = fitProblems(&screen, {});
    // A stray Esc leaves the test screen in place.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Escape);
    if (!screen.isVisible() || screen.isClosed()) problems << QStringLiteral("Esc hid the knowledge test screen");
    // Armed before EndBtnClick, this timer accepts the confirmation dialog 100 ms later, while the
    // dialog is open.
    QTimer::singleShot(100, &screen, [&] {
      if (TfrmKTMT0010* dlg = screen.priKTMT0010Form) dlg->done(mrOk);
    });
    screen.EndBtnClick();
  });
  poll.start(50);
  // Returns once the end is confirmed. problems is filled inside the poll, so an empty list also
  // results if recording never started.
  screen.runModal();
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_P(ScreenFit, StrayEscapeHidesOnlyScreensWithACancelButton) {
  test::FakePlatform platform;
  Services services(platform);
  NoHost host;
  for (const ScreenCase& c : screenCases()) {
    const Shown s = c.show(platform, services, host);
    QWidget* w = s.screen;
    // Activating the window and waiting lets focus land in the screen. Esc goes to the focused
    // widget if it belongs to the screen, otherwise to the screen itself.
    w->activateWindow();
    QTest::qWait(30);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_Escape);
    QTest::qWait(30);
    // The screen must be hidden exactly when the case declares an Esc-clicked cancel button.
    EXPECT_EQ(!w->isVisible(), c.escCloses) << c.name;
    // Every step screen the launcher shows stays in front too.
    if (auto* l = qobject_cast<TfrmKTBG0010*>(w)) {
      // Each step screen the launcher created and is showing gets its own Esc and must stay
      // visible.
      for (QWidget* step : {static_cast<QWidget*>(l->PriFrmKTTP0020.data()), static_cast<QWidget*>(l->PriFrmKTTP0030.data()),
                            static_cast<QWidget*>(l->PriFrmKTTP0060.data()), static_cast<QWidget*>(l->PriFrmKTRK0010.data()),
                            static_cast<QWidget*>(l->PriFrmKTMT0020.data())}) {
        if (!step || !step->isVisible()) continue;
        QTest::keyClick(step, Qt::Key_Escape);
        EXPECT_TRUE(step->isVisible()) << c.name << " " << nameOf(step).toStdString();
      }
    }
    w->hide();
  }
}

// Runs each test once per folder, with the names suffixed Sample and LongNames.
INSTANTIATE_TEST_SUITE_P(Folders, ScreenFit, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "LongNames" : "Sample"; });

}  // namespace
}  // namespace kt
