#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pagedata/LetterEncoding.h"

namespace velvane {

// How form data keeps its secrets. Passwords are stored as salted Argon2id hashes; text values,
// when enciphering is on, with XChaCha20-Poly1305 under a random 32-byte data key kept in a file
// of the User folder that only its owner may read. Values and passwords of older files, in the
// letter form, are still read.
class FormSecrets {
  public:
    // Marks a value in the authenticated cipher; letter-form values use "A"-"P" only.
    static constexpr std::string_view kCipherPrefix = "$xc1$";
    // What the password hasher writes first.
    static constexpr std::string_view kHashPrefix = "$argon2id$";

    struct LetterKeys {
        LetterKey data{};
        LetterKey password{};
    };

    FormSecrets(std::string keyFile, LetterKeys letterKeys);
    ~FormSecrets();
    FormSecrets(const FormSecrets&) = delete;
    FormSecrets& operator=(const FormSecrets&) = delete;

    void setLetterKeys(LetterKeys keys) { letters_ = keys; }

    // True once the data key is there, creating it (mode 0600) on first use.
    bool ensureDataKey();
    // The value in the cipher form; nothing when the data key cannot be had.
    std::optional<std::string> encipher(std::string_view plain);
    // A stored value as the text it stands for: cipher values are checked and deciphered
    // (nothing when the check fails or there is no key); other values are read in the letter
    // form.
    std::optional<std::string> decipher(std::string_view stored);
    static bool isEnciphered(std::string_view stored) { return stored.starts_with(kCipherPrefix); }

    // The stored form of a new password; empty text stores empty (no password). Nothing when
    // hashing failed.
    std::optional<std::string> passwordRecord(std::string_view typed) const;
    // Whether typed is the stored password: a hash is verified, an older letter-form record is
    // compared with the letter form of what was typed.
    bool passwordMatches(std::string_view stored, std::string_view typed) const;

  private:
    bool loadDataKey(bool create);

    std::string keyFile_;
    LetterKeys letters_;
    std::array<unsigned char, 32> dataKey_{};
    bool haveKey_ = false;
};

}  // namespace velvane
