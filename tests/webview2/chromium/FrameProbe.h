#pragma once
// Looks into the frames of the pages of this process's browser through a DevTools connection
// of the test's own, as the page's own scripts would see them: a frame of the page's process
// through the page's target, a frame the browser runs as a target of its own through that
// target.
#include <string>

namespace chromiumtest {

// The JSON value of `expression` (a promise is awaited) in the main world of the frame
// whose address is `address`; "null" when it threw or has no JSON value, empty when no
// such frame answered.
std::string evaluateInFrame(const std::string& address, const std::string& expression);
// Evaluates until the value is `expected` or the time runs out; the last value.
std::string frameUntil(const std::string& address, const std::string& expression, const std::string& expected);
// True when the frame at the address is a target of its own.
bool frameIsTarget(const std::string& address);

} // namespace chromiumtest
