/*
 * Translates between integer key codes and platform keys in both directions. Letters, digits and
 * function keys are shifted by a fixed distance, and the rest are searched for in one shared
 * table, so a key found one way converts back to the same code.
 */
#include "app/key_codes.h"

namespace KeyCodes {

namespace {

using platform::Keys;

struct CodePair {
  int32_t code;
  Keys key;
};

// No code or key appears twice or falls in the computed ranges, which keeps the two directions
// exact inverses.
constexpr CodePair kNamedKeys[] = {
    {8, Keys::Back},           {9, Keys::Tab},           {13, Keys::Enter},         {27, Keys::Escape},
    {32, Keys::Space},         {33, Keys::PageUp},       {34, Keys::PageDown},      {35, Keys::End},
    {36, Keys::Home},          {37, Keys::Left},         {38, Keys::Up},            {39, Keys::Right},
    {40, Keys::Down},          {45, Keys::Insert},       {46, Keys::Delete},        {160, Keys::LeftShift},
    {161, Keys::RightShift},   {162, Keys::LeftControl}, {163, Keys::RightControl}, {164, Keys::LeftAlt},
    {165, Keys::RightAlt},     {187, Keys::OemPlus},     {188, Keys::OemComma},     {189, Keys::OemMinus},
    {190, Keys::OemPeriod},
};

constexpr int32_t kFirstLetter = 65, kFirstDigit = 48, kFirstFunction = 112;

}  // namespace

Keys KeyFromCode(int32_t code) {
  // Relies on the enum listing A to Z in sequence: code 67 is A + 2, so C.
  if (code >= kFirstLetter && code < kFirstLetter + 26) return Keys(int32_t(Keys::A) + code - kFirstLetter);
  if (code >= kFirstDigit && code < kFirstDigit + 10) return Keys(int32_t(Keys::D0) + code - kFirstDigit);
  if (code >= kFirstFunction && code < kFirstFunction + 12) return Keys(int32_t(Keys::F1) + code - kFirstFunction);
  for (const CodePair& p : kNamedKeys)
    if (p.code == code) return p.key;
  return Keys::None;
}

int32_t CodeFromKey(Keys key) {
  if (key >= Keys::A && key <= Keys::Z) return kFirstLetter + int32_t(key) - int32_t(Keys::A);
  if (key >= Keys::D0 && key <= Keys::D9) return kFirstDigit + int32_t(key) - int32_t(Keys::D0);
  if (key >= Keys::F1 && key <= Keys::F12) return kFirstFunction + int32_t(key) - int32_t(Keys::F1);
  for (const CodePair& p : kNamedKeys)
    if (p.key == key) return p.code;
  // No key here has code 0, and KeyFromCode turns 0 back into Keys::None.
  return 0;
}

}  // namespace KeyCodes
