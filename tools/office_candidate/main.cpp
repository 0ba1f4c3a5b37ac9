// kt-office-candidate: what a candidate does in the office, done through the
// office's automation pipe, so that the scripted candidate can stand in for a
// person working in a real office:
//   kt-office-candidate --pipe NAME save FILE   save the document in front as FILE
//   kt-office-candidate --pipe NAME close       close every document as its window's
//                                               close command does (after saving)
// The format follows FILE's extension (ods, odt, odp, fods, fodt, fodp).
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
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
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/URL.hpp>
#include <com/sun/star/util/URLTransformer.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

const char* const kUsage =
    "usage: kt-office-candidate --pipe NAME save FILE | close\n"
    "  save FILE  saves the office's document in front as FILE (format by extension)\n"
    "  close      closes every open document as its window's close command does\n";

OUString ou(const std::string& s) { return OUString::fromUtf8(s.c_str()); }

Reference<css::uno::XComponentContext> officeOn(const std::string& pipe) {
  rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"), OUString("vnd.sun.star.pathname:" KT_OFFICE_PROGRAM "/fundamentalrc"));
  auto local = cppu::defaultBootstrap_InitialComponentContext();
  auto resolver = css::bridge::UnoUrlResolver::create(local);
  return Reference<css::uno::XComponentContext>(
      resolver->resolve(ou("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext")), UNO_QUERY_THROW);
}

// The document the candidate works in: the current one, else the first open.
Reference<css::frame::XModel> frontDocument(const Reference<css::frame::XDesktop2>& desktop) {
  Reference<css::frame::XModel> model(desktop->getCurrentComponent(), UNO_QUERY);
  if (model.is()) return model;
  auto en = desktop->getComponents()->createEnumeration();
  while (en->hasMoreElements()) {
    Reference<css::frame::XModel> m(en->nextElement(), UNO_QUERY);
    if (m.is()) return m;
  }
  return {};
}

int save(const Reference<css::frame::XDesktop2>& desktop, const std::string& file) {
  static const std::map<std::string, const char*> filters = {
      {".ods", "calc8"},   {".fods", "OpenDocument Spreadsheet Flat"},
      {".odt", "writer8"}, {".fodt", "OpenDocument Text Flat XML"},
      {".odp", "impress8"}, {".fodp", "OpenDocument Presentation Flat XML"}};
  const auto filter = filters.find(std::filesystem::path(file).extension().string());
  if (filter == filters.end()) {
    std::fprintf(stderr, "kt-office-candidate: no format for %s\n", file.c_str());
    return 2;
  }
  Reference<css::frame::XStorable> doc(frontDocument(desktop), UNO_QUERY);
  if (!doc.is()) {
    std::fprintf(stderr, "kt-office-candidate: no document is open\n");
    return 1;
  }
  OUString url;
  osl::FileBase::getFileURLFromSystemPath(ou(std::filesystem::absolute(file).string()), url);
  css::uno::Sequence<css::beans::PropertyValue> args(2);
  args.getArray()[0].Name = "FilterName";
  args.getArray()[0].Value <<= OUString::createFromAscii(filter->second);
  args.getArray()[1].Name = "Overwrite";
  args.getArray()[1].Value <<= true;
  // Save As: the document now lives in the new file, as after a person's save.
  doc->storeAsURL(url, args);
  return 0;
}

// As a person closes a document: its window's close command, so the office
// shows its start centre after the last one (a close through the document
// model would leave the office running without any window).
int closeAll(const Reference<css::uno::XComponentContext>& office, const Reference<css::frame::XDesktop2>& desktop) {
  std::vector<Reference<css::frame::XFrame>> frames;
  auto en = desktop->getComponents()->createEnumeration();
  while (en->hasMoreElements()) {
    Reference<css::frame::XModel> model(en->nextElement(), UNO_QUERY);
    if (model.is() && model->getCurrentController().is()) frames.push_back(model->getCurrentController()->getFrame());
  }
  css::util::URL url;
  url.Complete = ".uno:CloseDoc";
  css::util::URLTransformer::create(office)->parseStrict(url);
  for (const auto& frame : frames) {
    Reference<css::frame::XDispatchProvider> provider(frame, UNO_QUERY);
    if (!provider.is()) continue;
    if (auto dispatch = provider->queryDispatch(url, OUString(), 0); dispatch.is()) dispatch->dispatch(url, {});
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pipe, command, file;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--pipe") && i + 1 < argc) pipe = argv[++i];
    else if (command.empty()) command = argv[i];
    else file = argv[i];
  }
  if (pipe.empty() || (command != "save" && command != "close") || (command == "save" && file.empty())) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto office = officeOn(pipe);
    const auto desktop = css::frame::Desktop::create(office);
    return command == "save" ? save(desktop, file) : closeAll(office, desktop);
  } catch (const css::uno::Exception& e) {
    std::fprintf(stderr, "kt-office-candidate: %s\n", OUString(e.Message).toUtf8().getStr());
    return 1;
  }
}
