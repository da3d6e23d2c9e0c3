#pragma once
// A system alert with a title, a message and buttons. It is logged; in a window it is shown as a
// message box, headless the first button answers at once.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Alert {
 public:
  // Calls `pressed` with the index of the pressed button.
  static void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                   const std::function<void(int)>& pressed);
};

}  // namespace platform
