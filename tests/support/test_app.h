#pragma once
// The one application object of a screen test program. Screens with page views
// run on the real (virtual) X display; the others may run offscreen.
#include <QCoreApplication>
#include <QtGlobal>

#include "ui/kt_application.h"

namespace kt::test {

enum class Display { X11, Offscreen };

// Created on first use with the display of that first call.
inline KtApplication& testApp(Display display = Display::X11) {
  static int argc = 1;
  static char name[] = "kt_tests";
  static char* argv[] = {name, nullptr};
  static KtApplication* app = [display] {
    if (display == Display::Offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Pages drawn as the program draws them.
    choosePageRendering();
    return new KtApplication(argc, argv);
  }();
  return *app;
}

}  // namespace kt::test
