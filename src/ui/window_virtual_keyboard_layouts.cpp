// The on-screen keyboard's four layouts: small and capital letters, English and Italian. Key 42 is
// home, 43 end, 57 left and 58 right in every layout.
#include "ui/window_virtual_keyboard.h"

namespace {

using Keys = std::vector<std::string>;
using VK = Window_VirtualKeyboard;

// The bottom rows' command keys around a layout's own letters and marks.
Keys Layout(const Keys& row0, const Keys& row1, const Keys& row2, const Keys& row3) {
  // The keys are joined in index order, four rows of 15: row0 fills 0 to 12 with Back and Esc at
  // 13 and 14, row1 fills 15 to 29, row2 30 to 41, and row3 47 to 55. The row lengths aren't
  // checked here, so one key too many or too few shifts every later key and breaks the total of 60
  // that drawing and get_character index by.
  Keys keys;
  keys.insert(keys.end(), row0.begin(), row0.end());
  keys.push_back(VK::kBackspaceKey);
  keys.push_back(VK::kEscapeKey);
  keys.insert(keys.end(), row1.begin(), row1.end());
  keys.insert(keys.end(), row2.begin(), row2.end());
  keys.push_back(VK::kHomeKey);
  keys.push_back(VK::kEndKey);
  keys.push_back(VK::kEnterKey);
  // Shift lands on 45 and Lock on 46 in each layout, so the cursor still rests on the same key
  // after it switches the page.
  keys.push_back(VK::kShiftKey);
  keys.push_back(VK::kLockKey);
  keys.insert(keys.end(), row3.begin(), row3.end());
  keys.push_back(VK::kSpaceKey);
  keys.push_back(VK::kLeftKey);
  keys.push_back(VK::kRightKey);
  keys.push_back(VK::kOkKey);
  return keys;
}

}  // namespace

std::map<std::string, std::vector<std::string>> Window_VirtualKeyboard::BuildLayouts() {
  // Rows: 13 keys, 15 keys, 12 keys, 9 keys.
  return {
      {"en_small", Layout({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "+", "@"},
                          {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "'", "!", "?", "(", ")"},
                          {"a", "s", "d", "f", "g", "h", "j", "k", "l", ":", ";", "/"},
                          {"z", "x", "c", "v", "b", "n", "m", ",", "."})},
      {"en_caps", Layout({"#", "$", "%", "&", "*", "=", "_", "[", "]", "\"", "<", ">", ".com"},
                         {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "'", "!", "?", "{", "}"},
                         {"A", "S", "D", "F", "G", "H", "J", "K", "L", ":", ";", "\\"},
                         {"Z", "X", "C", "V", "B", "N", "M", ",", "www."})},
      {"it_small", Layout({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "+", "@"},
                          {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "\u00e8", "\u00e9", "\u00e0", "\u00f2",
                           "\u00f9"},
                          {"a", "s", "d", "f", "g", "h", "j", "k", "l", "\u00ec", "'", "?"},
                          {"z", "x", "c", "v", "b", "n", "m", ",", "."})},
      {"it_caps", Layout({"#", "$", "%", "&", "*", "=", "_", "(", ")", "\"", "!", "/", ".it"},
                         {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "\u00c8", "\u00c9", "\u00c0", "\u00d2",
                          "\u00d9"},
                         {"A", "S", "D", "F", "G", "H", "J", "K", "L", "\u00cc", ":", ";"},
                         {"Z", "X", "C", "V", "B", "N", "M", ",", "www."})},
  };
}
