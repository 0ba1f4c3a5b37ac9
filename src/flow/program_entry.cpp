/*
 * Starts the application with the running program's exam folder as root and looks for -debug among
 * the arguments. It then shows a full-screen modal window with the exam name and level from
 * system.ini and a close button. The process returns 0 once that window ends.
 */
#include "flow/program_entry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base_screen.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/kt_application.h"
#include "foundation/operation_log.h"

namespace kt {

int runProgram(int argc, char** argv) {
  KtApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QString());
  // The root is set before anything below reads files of the exam folder.
  ExamFolder::setRoot(ExamFolder::ofRunningProgram());
  bool debug = false;
  for (int i = 1; i < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("-debug")) debug = true;

  // The launcher's opening screen: exam name and level over the full screen.
  TfrmKTForm launcher;
  launcher.setObjectName(QStringLiteral("frmKTBG0010"));
  // Outside debug mode the opening window stays above other windows.
  if (!debug) launcher.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setMainForm(&launcher);
  auto* layout = new QVBoxLayout(&launcher);
  const QString name = QString::fromStdString(ReadIni(systemFile("system.ini"), "基本情報", "試験名"));
  const QString level = QString::fromStdString(ReadIni(systemFile("system.ini"), "基本情報", "級名"));
  // Name and level are joined by an ideographic space. A missing key just leaves that side empty.
  auto* title = new QLabel(name + QStringLiteral("　") + level, &launcher);
  title->setObjectName(QStringLiteral("ShikenNameLbl"));
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPointSize(24);
  title->setFont(f);
  auto* close = new QPushButton(QStringLiteral("終了"), &launcher);
  close->setObjectName(QStringLiteral("CloseBtn"));
  // Accepting the dialog ends exec() below.
  QObject::connect(close, &QPushButton::clicked, &launcher, &QDialog::accept);
  layout->addStretch();
  layout->addWidget(title);
  layout->addStretch();
  layout->addWidget(close, 0, Qt::AlignRight);
  launcher.applyUiFont();
  WriteOperationLog("KTBG0010：受験プログラム起動", "", "log.txt");
  launcher.showFullScreen();
  launcher.exec();
  // The exit code is 0 however the dialog ended.
  return 0;
}

}  // namespace kt
