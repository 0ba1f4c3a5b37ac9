#pragma once
// What the office control's tests share: a part of an exam folder with the
// office settings, a side panel stand-in holding the geometry model, and a
// scripted candidate playing beside a modal screen.
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QWidget>

#include <algorithm>

#include <functional>
#include <string>

#include "../support/test_support.h"
#include "../support/fake_office.h"
#include "../support/test_app.h"
#include "app/scenario_driver.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "layout_fixture.h"
#include "practical/office/office_control.h"

namespace kt::practical::test {

using kt::test::FakeOfficeAutomation;
using kt::test::FakeOfficeWindow;
using kt::test::FakeOfficeWindows;

inline constexpr const char* kPart = "2";
inline const Rect kWorkArea{0, 0, 1920, 1040};

// system.ini for a Word exam on the writer module, setup.ini of part 2 in the
// start-up layout.
inline void writeOfficeExam(const std::string& app = "Word.Application", const std::string& cls = "libreoffice-writer") {
  std::filesystem::create_directories(ExamFolder::root() / "system/2");
  const std::string sys = "system/system.ini";
  WriteIni(sys, "基本情報", "APP", false, app);
  WriteIni(sys, "基本情報", "APP検索名", false, cls);
  WriteIni(sys, "基本情報", "APPVERチェック文字", false, "7.4");
  WriteIni(sys, "基本情報", "バージョン", false, "2019");
  WriteIni(sys, "基本情報", "試験コード", false, "WD");
  const std::string setup = "system/2/setup.ini";
  const LayoutState s = startupState();
  for (auto [k, v] : {std::pair{key::kPosition, keyText(s.position)}, {key::kQuestion, openText(s.questionOpen)},
                      {key::kSample, openText(s.sampleOpen)}, {key::kArrangement, keyText(s.arrangement)},
                      {key::kWhole, keyText(s.whole)}, {key::kPreview, keyText(s.preview)},
                      {key::kMode, keyText(s.mode)}})
    WriteIni(setup, key::kSection, k, false, v);
}

// First member of a fixture whose members are widgets.
struct AppFirst {
  AppFirst() { kt::test::testApp(); }
};

// The side panel as far as the office control sees it; it follows the
// office window as the panel does.
struct PanelStandIn : OfficePanel {
  QWidget widget;
  DpiSizes d = DpiSizes::at(96);
  PanelWindow model = startedPanel(d, kWorkArea);
  OfficeControl* control = nullptr;
  int applied = 0, refits = 0;

  // Lays the model out for a state, as the panel's layout commands would.
  void placeChildren(const LayoutState& s) {
    model = startedPanel(d, kWorkArea);
    computeLayout(inputsOf(s), false, true, d, kWorkArea, model);
  }
  QWidget* panelWidget() override { return &widget; }
  const DpiSizes& sizes() const override { return d; }
  Rect workArea() const override { return kWorkArea; }
  const PanelWindow& panelModel() const override { return model; }
  void followOffice(WindowId w, const OfficeFollow& fx) override {
    if (fx.panel) {
      model = *fx.panel;
      ++applied;
    }
    if (control) control->ArrangeOfficeWindow(w);
    if (fx.refitSample) ++refits;
  }
};

// Runs a scenario from the event loop while modal() runs its own loop; the
// result once both are done.
inline ScenarioResult playBeside(const QString& scenario, const std::function<void()>& modal) {
  ScenarioDriver driver;
  bool finished = false;
  QObject::connect(&driver, &ScenarioDriver::finished, [&](const ScenarioResult& r) {
    finished = true;
    // A failed step must not leave the test waiting in the screen's loop.
    if (!r.ok)
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(-1);
  });
  driver.setStepTimeoutMs(5000);
  driver.start(scenario);
  modal();
  const qint64 until = QDateTime::currentMSecsSinceEpoch() + 10000;
  while (!finished && QDateTime::currentMSecsSinceEpoch() < until) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return driver.result();
}

inline std::size_t countOf(const std::vector<std::string>& calls, const std::string& what) {
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), what));
}

}  // namespace kt::practical::test
