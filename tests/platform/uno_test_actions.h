#pragma once
// What a candidate does inside the office, done through its automation pipe
// for tests: change a document, open a dialog on it.
#include <string>

namespace kt::test {

// Marks the first document of documentService as changed; false when none.
bool changeDocument(const std::string& pipe, const std::string& documentService);
// Saves the first document of documentService where it was loaded from.
bool saveDocument(const std::string& pipe, const std::string& documentService);
// Opens a modal dialog (the character or cell format dialog) over the first
// document of documentService; returns once it is asked for, not when it ends.
bool openDialog(const std::string& pipe, const std::string& documentService);

}  // namespace kt::test
