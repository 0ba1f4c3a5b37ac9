#include "tool_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace kt {

void installToolLanguage(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // ktexam_tools_ja.qm, ktexam_tools_en.qm; an unknown language keeps the English source.
  if (translator->load(QLocale(), QStringLiteral("ktexam_tools"), QStringLiteral("_"), QStringLiteral(":/i18n")))
    app.installTranslator(translator);
}

std::string toolOut(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace kt
