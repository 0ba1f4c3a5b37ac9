/*
 * Reads the running office's configuration over its pipe. node opens a ConfigurationAccess on a
 * node path through the office's default provider, reached over a fresh connection. text turns a
 * property value into a string. Both public readers open a new connection and node on each call,
 * and turn any UNO exception into nullopt.
 */
#include "uno_test_settings.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

namespace kt::test {
namespace {
namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

Reference<css::uno::XComponentContext> connect(const std::string& pipe) {
  // The local context is bootstrapped on the first call only; the pathname is set in-process
  // before the bootstrap reads it.
  static const auto local = [] {
    rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"), OUString("vnd.sun.star.pathname:" KT_OFFICE_PROGRAM "/fundamentalrc"));
    return cppu::defaultBootstrap_InitialComponentContext();
  }();
  auto remote = css::bridge::UnoUrlResolver::create(local)->resolve(
      OUString::fromUtf8(("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext").c_str()));
  return Reference<css::uno::XComponentContext>(remote, UNO_QUERY_THROW);
}

Reference<css::container::XNameAccess> node(const std::string& pipe, const std::string& path) {
  auto provider = css::configuration::theDefaultProvider::get(connect(pipe));
  css::beans::NamedValue arg;
  arg.Name = "nodepath";
  // The "nodepath" named value is the only argument; any exception while creating the access
  // reaches the public readers as nullopt.
  arg.Value <<= OUString::fromUtf8(path.c_str());
  css::uno::Sequence<css::uno::Any> args(1);
  args.getArray()[0] <<= arg;
  return Reference<css::container::XNameAccess>(
      provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess", args), UNO_QUERY_THROW);
}

std::string text(const css::uno::Any& v) {
  bool b = false;
  sal_Int32 i = 0;
  OUString s;
  // Booleans are matched by type class first, so they give "true" or "false". Integers give
  // decimal text, so 3 gives "3", and strings give their UTF-8.
  if (v.getValueTypeClass() == css::uno::TypeClass_BOOLEAN && (v >>= b)) return b ? "true" : "false";
  if (v >>= i) return std::to_string(i);
  if (v >>= s) return s.toUtf8().getStr();
  // Any other type, such as a double or a sequence, shows only its type name in angle brackets.
  return "<" + std::string(v.getValueTypeName().toUtf8().getStr()) + ">";
}

}  // namespace

std::optional<std::string> officeSetting(const std::string& pipe, const std::string& nodePath,
                                         const std::string& name) {
  try {
    auto n = node(pipe, nodePath);
    const OUString key = OUString::fromUtf8(name.c_str());
    // A node that exists but lacks the property also gives nullopt, without any exception.
    if (!n->hasByName(key)) return std::nullopt;
    return text(n->getByName(key));
  } catch (const css::uno::Exception&) {
    return std::nullopt;
  }
}

std::optional<std::vector<std::string>> officeSetElements(const std::string& pipe, const std::string& nodePath) {
  try {
    std::vector<std::string> out;
    for (const OUString& n : node(pipe, nodePath)->getElementNames()) out.emplace_back(n.toUtf8().getStr());
    // An existing but empty set gives an empty vector, not nullopt.
    return out;
  } catch (const css::uno::Exception&) {
    return std::nullopt;
  }
}

}  // namespace kt::test
