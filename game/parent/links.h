#pragma once
// Links out of the app from the parent area. Every store or web address
// that a child can reach goes through the parental gate first; every
// address (also those opened from behind the gate) goes through the URL
// opener, whose check lets only http, https and the store schemes pass and
// which never hands a link to a shell. A refused link is logged there and
// not opened. docs/parent-area.md lists every link and where it sits.

#include <string>

namespace engine {
class Context;
}

namespace town::CPNS {

// Opens a store link through the host's store call (the URL opener off Android),
// after the URL opener's check.
void OpenInStore(engine::Context& context, const std::string& link);
// Opens a web page with the system's URL opener.
void OpenURL(engine::Context& context, const std::string& url);
// Shows the parental gate and opens the link only after a right answer.
void OpenBehindGate(engine::Context& context, const std::string& link, bool store = true);

}  // namespace town::CPNS
