// The office windows on the Qt event loop: our own X connection's socket is
// watched by a QSocketNotifier, so the watch never blocks the user interface.
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/office.h"
#include "platform/x11_office_display.h"

namespace kt {
namespace {

class X11OfficeWindows : public OfficeWindows {
 public:
  explicit X11OfficeWindows(std::unique_ptr<X11OfficeDisplay> x) : x_(std::move(x)) {
    notifier_ = new QSocketNotifier(x_->fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { deliver(); });
    // A move made by dragging is reported once the pointer button is up.
    dragPoll_ = new QTimer(this);
    dragPoll_->setInterval(40);
    connect(dragPoll_, &QTimer::timeout, this, [this] { deliver(); });
  }

  std::optional<WindowId> findMainWindow(const std::string& className) override {
    return after(x_->findMainWindow(className));
  }
  bool anyWindowOfClass(const std::string& className) override { return after(x_->anyWindowOfClass(className)); }
  std::string windowClass(WindowId w) override { return after(x_->windowClass(w)); }
  bool isVisible(WindowId w) override { return after(x_->isVisible(w)); }
  bool isMinimized(WindowId w) override { return after(x_->isMinimized(w)); }
  std::optional<Rect> outerRect(WindowId w) override { return after(x_->outerRect(w)); }
  bool place(WindowId w, const Rect& r) override { return after(x_->place(w, r)); }
  bool restore(WindowId w) override { return after(x_->restore(w)); }
  void activate(WindowId w) override {
    x_->activate(w);
    scheduleDelivery();
  }
  WindowId activeWindow() override { return after(x_->activeWindow()); }
  void startWatch(const std::string& className) override {
    x_->watch(className);
    scheduleDelivery();
  }
  void stopWatch() override {
    x_->unwatch();
    dragPoll_->stop();
  }
  void setMoveTracking(bool on) override {
    x_->setMoveTracking(on);
    if (!on) dragPoll_->stop();
  }

 private:
  // Every call may have read events off the socket while it waited for a
  // reply; the socket will not announce those again.
  template <class T>
  T after(T value) {
    scheduleDelivery();
    return value;
  }
  void scheduleDelivery() {
    if (deliveryScheduled_) return;
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          deliveryScheduled_ = false;
          deliver();
        },
        Qt::QueuedConnection);
  }
  void deliver() {
    QPointer<X11OfficeWindows> alive(this);
    for (const auto& r : x_->takeReports()) {
      switch (r.kind) {
        case OfficeWindowReport::Kind::Activated: emit activated(r.window, r.episode); break;
        case OfficeWindowReport::Kind::MovedOrSized: emit movedOrSized(r.window); break;
        case OfficeWindowReport::Kind::MinMaxChanged: emit minMaxChanged(); break;
      }
      if (!alive) return;  // a slot may end the panel and us with it
    }
    if (x_->pendingMove()) {
      if (!dragPoll_->isActive()) dragPoll_->start();
    } else {
      dragPoll_->stop();
    }
    if (x_->hasQueuedEvents()) scheduleDelivery();
  }

  std::unique_ptr<X11OfficeDisplay> x_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* dragPoll_ = nullptr;
  bool deliveryScheduled_ = false;
};

}  // namespace

std::unique_ptr<OfficeWindows> makeX11OfficeWindows() {
  auto x = X11OfficeDisplay::open();
  if (!x) return makeNoOfficeWindows();
  return std::make_unique<X11OfficeWindows>(std::move(x));
}

}  // namespace kt
