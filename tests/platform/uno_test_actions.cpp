/*
 * Drives a running office from a test over a named pipe. connect resolves the office's remote
 * component context through a local context that is bootstrapped once. firstDocument walks the
 * desktop's components and returns the first one that supports a given service. Each public action
 * connects afresh, finds that document, and then marks it modified, stores it or dispatches a
 * dialog command on its frame. Any UNO exception becomes false.
 */
#include "uno_test_actions.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/URLTransformer.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

namespace kt::test {
namespace {
namespace css = com::sun::star;

// The office's libraries find their types through this, set in-process
// rather than in our environment.
css::uno::Reference<css::uno::XComponentContext> bootstrapLocal() {
  // The path is set in this process's bootstrap settings, so it has to be in place before
  // defaultBootstrap_InitialComponentContext reads them.
  rtl::Bootstrap::set(rtl::OUString("URE_BOOTSTRAP"), rtl::OUString("vnd.sun.star.pathname:" KT_OFFICE_PROGRAM "/fundamentalrc"));
  return cppu::defaultBootstrap_InitialComponentContext();
}
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

Reference<css::uno::XComponentContext> connect(const std::string& pipe) {
  // This is a function-local static, so the local context is bootstrapped on the first connect and
  // reused for every later pipe.
  static const auto local =
      bootstrapLocal();
  auto remote = css::bridge::UnoUrlResolver::create(local)->resolve(
      OUString::fromUtf8(("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext").c_str()));
  // UNO_QUERY_THROW turns a resolved object that is not a component context into an exception,
  // which the public callers report as false.
  return Reference<css::uno::XComponentContext>(remote, UNO_QUERY_THROW);
}

Reference<css::frame::XModel> firstDocument(const Reference<css::uno::XComponentContext>& ctx,
                                            const std::string& service) {
  auto en = css::frame::Desktop::create(ctx)->getComponents()->createEnumeration();
  while (en->hasMoreElements()) {
    Reference<css::lang::XServiceInfo> info(en->nextElement(), UNO_QUERY);
    if (info.is() && info->supportsService(OUString::fromUtf8(service.c_str())))
      return Reference<css::frame::XModel>(info, UNO_QUERY);
  }
  // An empty reference means no open component supports the service; every caller checks is()
  // before using it.
  return {};
}
}  // namespace

bool changeDocument(const std::string& pipe, const std::string& service) {
  try {
    auto doc = firstDocument(connect(pipe), service);
    if (!doc.is()) return false;
    Reference<css::util::XModifiable>(doc, UNO_QUERY_THROW)->setModified(true);
    return true;
  } catch (const css::uno::Exception&) {
    return false;
  }
}

bool saveDocument(const std::string& pipe, const std::string& service) {
  try {
    auto doc = firstDocument(connect(pipe), service);
    if (!doc.is()) return false;
    // store() writes to the location the document already has, so no file name is involved.
    Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)->store();
    return true;
  } catch (const css::uno::Exception&) {
    return false;
  }
}

bool openDialog(const std::string& pipe, const std::string& service) {
  try {
    auto ctx = connect(pipe);
    auto doc = firstDocument(ctx, service);
    if (!doc.is()) return false;
    css::util::URL url;
    // A service name containing "sheet", such as a spreadsheet document's, gets the cell format
    // dialog; every other name gets the character dialog.
    url.Complete = service.find("sheet") != std::string::npos ? OUString(".uno:FormatCellDialog")
                                                               : OUString(".uno:FontDialog");
    // parseStrict fills the URL's parts from Complete, which queryDispatch uses to match the
    // command.
    css::util::URLTransformer::create(ctx)->parseStrict(url);
    Reference<css::frame::XDispatchProvider> provider(doc->getCurrentController()->getFrame(), UNO_QUERY_THROW);
    // Target "_self" with search flags 0 asks only the document's own frame; a null dispatch means
    // that frame does not offer the command.
    auto dispatch = provider->queryDispatch(url, "_self", 0);
    if (!dispatch.is()) return false;
    // Without arguments the office runs the command later and returns at once.
    dispatch->dispatch(url, {});
    return true;
  } catch (const css::uno::Exception&) {
    return false;
  }
}

}  // namespace kt::test
