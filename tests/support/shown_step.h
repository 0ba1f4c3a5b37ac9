#pragma once
// Which step screen the launcher shows a person, read off the screen (the
// visible step screen by its name), not off the launcher's stage field.
#include <QString>
#include <QWidget>

#include "flow/exam_flow.h"
#include "registration/candidate_info_screen.h"

namespace kt::test {

inline int shownStep(QWidget* launcher) {
  static const struct {
    const char* name;
    int stage;
  } steps[] = {{"frmKTRK0010", kStageScoringData}, {"frmKTTP0020", kStageCandidate},
               {"frmKTTP0030", kStagePrecautions}, {"frmKTTP0060", kStagePartStart},
               {"frmKTMT0020", kStageResult}};
  int shown = kStageNone;
  for (const auto& s : steps) {
    for (QWidget* w : launcher->findChildren<QWidget*>(QString::fromLatin1(s.name))) {
      if (!w->isVisible()) continue;
      if (shown != kStageNone) return -1;  // two step screens at once is a fault of its own
      shown = s.stage;
      // The candidate screen of answer-file mode is the answer-file entry.
      if (auto* c = qobject_cast<TfrmKTTP0020*>(w); c && c->answerFileMode()) shown = kStageAnswerFile;
    }
  }
  return shown;
}

}  // namespace kt::test
