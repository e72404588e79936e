/*
 * Converts between key names, as written in text, and KeyCode values. Letters, digits and function
 * keys are computed from their character or number, while the other keys go through the kNames
 * table, which both directions search from the top. Names returned by KeyCodeName read back to the
 * same key through KeyCodeFromName, except "None", which gives no key.
 */
#include "platform/input/key_code.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {
// Several entries may share a code. The first one supplies the display name, so Escape is shown as
// "Escape" though "Esc" and "Back" are read too.
struct Named {
  const char* name;
  KeyCode code;
};
// Display names first (KeyCodeName), extra spellings after.
constexpr std::array kNames{
    Named{"Backspace", KeyCode::Backspace}, Named{"Tab", KeyCode::Tab}, Named{"Return", KeyCode::Return},
    Named{"Pause", KeyCode::Pause}, Named{"Escape", KeyCode::Escape}, Named{"Space", KeyCode::Space},
    Named{"Delete", KeyCode::Delete}, Named{"UpArrow", KeyCode::UpArrow}, Named{"DownArrow", KeyCode::DownArrow},
    Named{"RightArrow", KeyCode::RightArrow}, Named{"LeftArrow", KeyCode::LeftArrow}, Named{"Insert", KeyCode::Insert},
    Named{"Home", KeyCode::Home}, Named{"End", KeyCode::End}, Named{"PageUp", KeyCode::PageUp},
    Named{"PageDown", KeyCode::PageDown}, Named{"RightShift", KeyCode::RightShift}, Named{"LeftShift", KeyCode::LeftShift},
    Named{"RightControl", KeyCode::RightControl}, Named{"LeftControl", KeyCode::LeftControl},
    Named{"RightAlt", KeyCode::RightAlt}, Named{"LeftAlt", KeyCode::LeftAlt}, Named{"Mouse0", KeyCode::Mouse0},
    Named{"Mouse1", KeyCode::Mouse1}, Named{"Mouse2", KeyCode::Mouse2},
    // Other spellings.
    Named{"Esc", KeyCode::Escape}, Named{"Back", KeyCode::Escape}, Named{"Enter", KeyCode::Return},
    Named{"Up", KeyCode::UpArrow}, Named{"Down", KeyCode::DownArrow}, Named{"Left", KeyCode::LeftArrow},
    Named{"Right", KeyCode::RightArrow}, Named{"Shift", KeyCode::LeftShift}, Named{"Ctrl", KeyCode::LeftControl},
    Named{"Alt", KeyCode::LeftAlt},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which a plain char above 0x7f can
  // have.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

// Case is ignored and an unknown or empty name gives nullopt. The single-character test comes
// first, so "f" is the letter while "f1" is a function key.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  std::string n = Lower(name);
  if (n.size() == 1) {
    char c = n[0];
    // Relies on letter and digit codes being equal to their lower-case ASCII characters.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
  }
  // "Alpha5" and plain "5" both give the code '5'.
  if (n.size() == 6 && n.rfind("alpha", 0) == 0 && n[5] >= '0' && n[5] <= '9') return static_cast<KeyCode>(n[5]);
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    int k = 0;
    for (size_t i = 1; i < n.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(n[i]))) return std::nullopt;
      k = k * 10 + (n[i] - '0');
    }
    // Needs F1 to F12 to be consecutive: "F10" gives k = 10 and so F1 + 9. "F0" and "F13" are out
    // of range and give nullopt.
    if (k >= 1 && k <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + k - 1);
    return std::nullopt;
  }
  for (const Named& e : kNames)
    if (Lower(e.name) == n) return e.code;
  return std::nullopt;
}

// The strings are static, so the caller neither frees nor copies them to keep them. A code without
// a name gives "None".
const char* KeyCodeName(KeyCode k) {
  static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                             "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr const char* kDigits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                            "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
  static constexpr const char* kFKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  int c = static_cast<int>(k);
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c >= static_cast<int>(KeyCode::F1) && c <= static_cast<int>(KeyCode::F12)) return kFKeys[c - static_cast<int>(KeyCode::F1)];
  for (const Named& e : kNames)
    if (e.code == k) return e.name;
  return "None";
}

}  // namespace engine
