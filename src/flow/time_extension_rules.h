#pragma once
// Rules of the proctor's time extension that need no screen: the upper limit
// of an extension and the text that confirms it.
#include <cstdint>
#include <string>

namespace kt {

// Half the part's time, rounded up. Only an upper bound: a negative extension
// is allowed and shortens the part.
int extensionLimit(int allMinutes);
// Whole minutes of a numeric-field value (scaled by 10000), halves to even.
int extensionMinutes(std::int64_t scaledValue);
// The refusal text, message code included.
std::string extensionTooLongMessage(int limit);
// Confirmation of the new extension n, given the one before this run.
std::string extensionDoneText(int n, int oldAddTime);

}  // namespace kt
