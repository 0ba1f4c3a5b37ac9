#pragma once
// The office's configuration read back through its automation pipe, as the
// running office sees it (its profile merged over its defaults).
#include <optional>
#include <string>
#include <vector>

namespace kt::test {

// The value of property name of the node at nodePath, as text ("3", "true");
// nullopt when the node or the property does not exist in that office.
std::optional<std::string> officeSetting(const std::string& pipe, const std::string& nodePath,
                                         const std::string& name);
// The element names of the set at nodePath; nullopt when it does not exist.
std::optional<std::vector<std::string>> officeSetElements(const std::string& pipe, const std::string& nodePath);

}  // namespace kt::test
