/*
 * Every call connects over the pipe afresh through a local component context that is made once per
 * process, and an empty context means nothing answers. The close methods list the desktop's
 * components, keep those that have a model and mark the ones that support the module's service.
 * They close the marked ones, then list the components again to count what is left, and tell the
 * desktop to terminate only when no document of any module remains. Office errors become a failed
 * outcome or nullopt instead of escaping; only a missing listener is reported as not reached.
 */
#include "platform/uno_office_session.h"

#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XDialog.hpp>
#include <com/sun/star/awt/XExtendedToolkit.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/URLTransformer.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <chrono>
#include <thread>
#include <vector>

namespace kt {
namespace {

namespace css = com::sun::star;

// The office's libraries find their types through this, set in-process
// rather than in our environment.
css::uno::Reference<css::uno::XComponentContext> bootstrapLocal() {
  rtl::Bootstrap::set(rtl::OUString("URE_BOOTSTRAP"), rtl::OUString("vnd.sun.star.pathname:" KT_OFFICE_PROGRAM "/fundamentalrc"));
  return cppu::defaultBootstrap_InitialComponentContext();
}
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

OUString toOU(const std::string& s) { return OUString::fromUtf8(s.c_str()); }
std::string fromOU(const OUString& s) { return OUString(s).toUtf8().getStr(); }

// Our own end of the bridge, made once per process.
Reference<css::uno::XComponentContext> localContext() {
  // A function-local static is initialised once even with several threads; if bootstrapLocal
  // throws, it stays uninitialised and the next call tries again.
  static const Reference<css::uno::XComponentContext> ctx =
      bootstrapLocal();
  return ctx;
}

// The office's context; empty when nothing listens on the pipe.
Reference<css::uno::XComponentContext> connect(const std::string& pipe) {
  // Only NoConnectException is caught here; any other UNO exception from the resolver goes up to
  // the caller's catch and counts as a failure, not as unreachable.
  auto resolver = css::bridge::UnoUrlResolver::create(localContext());
  try {
    // With pipe "ktexam_1000" this resolves
    // "uno:pipe,name=ktexam_1000;urp;StarOffice.ComponentContext".
    auto remote = resolver->resolve(toOU("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext"));
    return Reference<css::uno::XComponentContext>(remote, UNO_QUERY_THROW);
  } catch (const css::connection::NoConnectException&) {
    return {};
  }
}

// ofModule stays false when the model offers no XServiceInfo, so such a document is never closed
// but is still counted in documentsLeft.
struct Document {
  Reference<css::frame::XModel> model;
  bool ofModule = false;
};

// Every component with a model is kept, not only the module's, so count() can also report the
// documents of other modules.
std::vector<Document> documents(const Reference<css::frame::XDesktop2>& desktop, const std::string& service) {
  std::vector<Document> out;
  auto en = desktop->getComponents()->createEnumeration();
  while (en->hasMoreElements()) {
    // The start centre is a component without a model: no document.
    Reference<css::frame::XModel> model(en->nextElement(), UNO_QUERY);
    if (!model.is()) continue;
    Reference<css::lang::XServiceInfo> info(model, UNO_QUERY);
    out.push_back({model, info.is() && info->supportsService(toOU(service))});
  }
  return out;
}

// Example: two documents of the service and one of another module give moduleLeft 2 and
// documentsLeft 3.
void count(UnoCloseOutcome& o, const std::vector<Document>& docs) {
  o.moduleLeft = 0;
  for (const auto& d : docs) o.moduleLeft += d.ofModule ? 1 : 0;
  o.documentsLeft = static_cast<int>(docs.size());
}

// An open dialog vetoes every close; end them all (the list shrinks as they go).
int endDialogs(const Reference<css::uno::XComponentContext>& ctx) {
  auto toolkit = css::awt::Toolkit::create(ctx);
  // A toolkit without XExtendedToolkit throws here, which turns the whole closeDiscarding into a
  // failed outcome.
  Reference<css::awt::XExtendedToolkit> ext(toolkit, UNO_QUERY_THROW);
  std::vector<Reference<css::awt::XTopWindow>> windows;
  // Marked deprecated, but the toolkit offers no other list of its windows.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const sal_Int32 n = ext->getTopWindowCount();
  // All windows are gathered before any dialog ends, so the indices stay valid while the toolkit's
  // list shrinks.
  for (sal_Int32 i = 0; i < n; ++i) windows.push_back(ext->getTopWindow(i));
#pragma GCC diagnostic pop
  int ended = 0;
  for (const auto& w : windows) {
    Reference<css::awt::XDialog> dialog(w, UNO_QUERY);
    if (!dialog.is()) continue;
    dialog->endExecute();
    ++ended;
  }
  return ended;
}

// Closes a document; a veto (a dialog still ending) is retried for a moment.
bool closeDocument(const Reference<css::frame::XModel>& model) {
  Reference<css::util::XCloseable> closeable(model, UNO_QUERY);
  if (!closeable.is()) {
    // A model without XCloseable is disposed instead; disposal has no veto, so it counts as
    // closed.
    Reference<css::lang::XComponent>(model, UNO_QUERY_THROW)->dispose();
    return true;
  }
  // At most 10 attempts with 50 ms between them, about half a second in all; after that false
  // leaves the document open and uncounted in closed.
  for (int attempt = 0; attempt < 10; ++attempt) {
    try {
      closeable->close(true);
      return true;
    } catch (const css::util::CloseVetoException&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return false;
}

void terminate(const Reference<css::frame::XDesktop2>& desktop, UnoCloseOutcome& o) {
  try {
    // terminate() returns false when a listener vetoes, and that is kept in o.terminated.
    o.terminated = desktop->terminate();
  } catch (const css::lang::DisposedException&) {
    // The office went away while answering: that is what was asked.
    o.terminated = true;
  }
}

}  // namespace

UnoOfficeSession::UnoOfficeSession(std::string pipeName) : pipe_(std::move(pipeName)) {}

// Any UNO exception, including one raised while connecting, counts as unreachable.
bool UnoOfficeSession::reachable() {
  try {
    return connect(pipe_).is();
  } catch (const css::uno::Exception&) {
    return false;
  }
}

std::optional<std::string> UnoOfficeSession::version() {
  try {
    auto ctx = connect(pipe_);
    if (!ctx.is()) return std::nullopt;
    auto provider = css::configuration::theDefaultProvider::get(ctx);
    css::uno::Sequence<css::uno::Any> args(1);
    // The configuration access is opened on the product node; ooSetupVersion is then read by name
    // from it.
    args.getArray()[0] <<= css::beans::NamedValue("nodepath", css::uno::Any(OUString("/org.openoffice.Setup/Product")));
    Reference<css::container::XNameAccess> product(
        provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess", args),
        UNO_QUERY_THROW);
    OUString v;
    // >>= fails when the value is not a string, which is reported as unreadable and not as an
    // error.
    if (!(product->getByName("ooSetupVersion") >>= v)) return std::nullopt;
    return fromOU(v);
  } catch (const css::uno::Exception&) {
    return std::nullopt;
  }
}

UnoCloseOutcome UnoOfficeSession::closeDiscarding(const std::string& service) {
  UnoCloseOutcome o;
  try {
    auto ctx = connect(pipe_);
    if (!ctx.is()) return o;
    o.reached = true;
    auto desktop = css::frame::Desktop::create(ctx);
    // Dialogs end before any close, since otherwise every close would be vetoed and retried up to
    // ten times.
    o.dialogsEnded = endDialogs(ctx);
    for (const auto& d : documents(desktop, service)) {
      if (!d.ofModule) continue;
      Reference<css::util::XModifiable> modifiable(d.model, UNO_QUERY);
      // Clearing the modified flag keeps the close from stopping to ask about saving, so the
      // changes are discarded.
      if (modifiable.is()) modifiable->setModified(false);
      if (closeDocument(d.model)) ++o.closed;
    }
    // The counts come from a fresh listing of what the office still holds rather than from closed,
    // which misses documents whose close failed.
    count(o, documents(desktop, service));
    // Documents of other modules keep the office running.
    if (o.documentsLeft == 0) terminate(desktop, o);
  } catch (const css::uno::Exception&) {
    // Counts gathered before the exception stay in the outcome alongside failed.
    o.failed = true;
  }
  return o;
}

UnoCloseOutcome UnoOfficeSession::closeAsking(const std::string& service) {
  UnoCloseOutcome o;
  try {
    auto ctx = connect(pipe_);
    if (!ctx.is()) return o;
    o.reached = true;
    auto desktop = css::frame::Desktop::create(ctx);
    auto transformer = css::util::URLTransformer::create(ctx);
    for (const auto& d : documents(desktop, service)) {
      if (!d.ofModule) continue;
      Reference<css::util::XModifiable> modifiable(d.model, UNO_QUERY);
      // A document without XModifiable is treated as unchanged and closed at once.
      if (!modifiable.is() || !modifiable->isModified()) {
        if (closeDocument(d.model)) ++o.closed;
        continue;
      }
      // A changed document is never discarded here: the office's own close
      // asks the candidate, as closing it by hand would.
      css::util::URL url;
      url.Complete = ".uno:CloseDoc";
      // parseStrict fills the URL's remaining fields from Complete, which queryDispatch needs.
      transformer->parseStrict(url);
      auto controller = d.model->getCurrentController();
      // A document with no controller or no dispatch is skipped: it is neither closed nor asked,
      // and it stays in the counts.
      if (!controller.is()) continue;
      Reference<css::frame::XDispatchProvider> provider(controller->getFrame(), UNO_QUERY_THROW);
      auto dispatch = provider->queryDispatch(url, "_self", 0);
      if (!dispatch.is()) continue;
      dispatch->dispatch(url, {});
      // asked counts handed-over documents, not their outcome; the recount below shows whether
      // they are gone.
      ++o.asked;
    }
    count(o, documents(desktop, service));
    if (o.documentsLeft == 0) terminate(desktop, o);
  } catch (const css::uno::Exception&) {
    o.failed = true;
  }
  return o;
}

}  // namespace kt
