#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velvane {

// The reversible letter form of form values and passwords in older form data files: each byte
// XOR a key byte becomes two letters from "A" to "P". It hides nothing from a reader who knows
// the key; new secrets are written in the forms of FormSecrets.
using LetterKey = std::array<std::uint8_t, 8>;

std::string letterEncode(std::string_view text, const LetterKey& key);
// Pairs of letters back to bytes: a character outside "A"-"P" counts as 0, a last unpaired
// character is ignored.
std::string letterDecode(std::string_view letters, const LetterKey& key);
// A key written as 16 hex digits; nothing for any other text.
std::optional<LetterKey> parseLetterKey(std::string_view hex);

}  // namespace velvane
