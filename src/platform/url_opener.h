#pragma once
// Opening web pages and mail links with the system: on the desktop the address is logged.
#include <string>

namespace platform {

class UrlOpener {
 public:
  static void Open(const std::string& url);
};

}  // namespace platform
