#pragma once
// The venue tools speak the language of the locale: Japanese where LANG (or
// LC_ALL, LC_MESSAGES) asks for it, English otherwise. Their texts go through
// Qt's translation system; the catalogs are built into the tools.
#include <QString>

#include <string>

class QCoreApplication;

namespace kt {

// Installs the catalog the locale chooses into app.
void installToolLanguage(QCoreApplication& app);
// Text as the terminal takes it.
std::string toolOut(const QString& text);

}  // namespace kt
