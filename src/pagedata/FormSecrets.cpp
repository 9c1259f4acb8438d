/*
 * Keeps the 32-byte form data key in a file and uses it with libsodium to seal and open text
 * values; passwords are hashed with Argon2id. loadDataKey reads the key on first use and caches it
 * in dataKey_ and haveKey_. encipher creates the key when the file is missing, while decipher only
 * reads it. A stored cipher value is kCipherPrefix followed by URL-safe, unpadded base64 of nonce,
 * cipher text and tag. Values without that prefix, and password records without kHashPrefix, go
 * through the letter form instead.
 */
#include "pagedata/FormSecrets.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "platform/Log.h"

namespace velvane {
namespace {

constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// Ties a cipher value to its use, so a value of another kind never deciphers as a form value.
constexpr std::string_view kContext = "velvane form value";

// Reads exactly size bytes, retrying after EINTR; an end of file before that, or any byte after
// it, counts as failure, so a file that is too short or too long is reported as damaged.
bool readAll(int fd, unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    // Exactly the key and nothing more.
    unsigned char extra = 0;
    return ::read(fd, &extra, 1) == 0;
}

bool writeAll(int fd, const unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FormSecrets::FormSecrets(std::string keyFile, LetterKeys letterKeys)
    : keyFile_(std::move(keyFile)), letters_(letterKeys) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

FormSecrets::~FormSecrets() {
    // Wipes the key from memory even when it was never loaded.
    sodium_memzero(dataKey_.data(), dataKey_.size());
}

bool FormSecrets::loadDataKey(bool create) {
    if (haveKey_) return true;
    int fd = ::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        haveKey_ = readAll(fd, dataKey_.data(), dataKey_.size());
        ::close(fd);
        if (!haveKey_) Log::warning("FormSecrets", "the form data key " + keyFile_ + " is damaged");
        return haveKey_;
    }
    // A key is created only when the file is missing (ENOENT); a file that exists but cannot be
    // opened, or a call with create false, fails without touching the file.
    if (!create || errno != ENOENT) return false;
    // A fresh key; O_EXCL keeps a key written meanwhile by another instance.
    fd = ::open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // If another instance created the file between the two opens, EEXIST sends this call back to
    // reading that key, with create false so it cannot recurse again.
    if (fd < 0) return errno == EEXIST && loadDataKey(false);
    randombytes_buf(dataKey_.data(), dataKey_.size());
    const bool written = writeAll(fd, dataKey_.data(), dataKey_.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // After a failed write or fsync the partial file is removed and the key wiped, so a later call
    // starts over instead of reading a half-written key.
    if (!written) {
        ::unlink(keyFile_.c_str());
        sodium_memzero(dataKey_.data(), dataKey_.size());
        Log::warning("FormSecrets", "the form data key " + keyFile_ + " cannot be written");
        return false;
    }
    haveKey_ = true;
    return true;
}

bool FormSecrets::ensureDataKey() {
    return loadDataKey(true);
}

std::optional<std::string> FormSecrets::encipher(std::string_view plain) {
    if (!loadDataKey(true)) return std::nullopt;
    // The layout is the 24-byte nonce, then cipher text as long as plain, then the 16-byte tag.
    // For example, 5 bytes of text make 45 bytes, which encode to 60 characters after the prefix.
    std::vector<unsigned char> sealed(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() +
                                      crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long length = 0;
    // kContext goes in as additional data: it is authenticated but not stored, so decipher must
    // pass the same text.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &length,
        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(kContext.data()), kContext.size(), nullptr, nonce,
        dataKey_.data());
    std::string text(sodium_base64_encoded_len(sealed.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kBase64);
    text.resize(text.size() - 1);  // the terminating zero
    return std::string(kCipherPrefix) + text;
}

std::optional<std::string> FormSecrets::decipher(std::string_view stored) {
    if (!isEnciphered(stored)) return letterDecode(stored, letters_.data);
    if (!loadDataKey(false)) return std::nullopt;
    const std::string_view text = stored.substr(kCipherPrefix.size());
    // Nothing after the prefix holds no cipher text (and the decoder takes no empty buffer).
    if (text.empty()) return std::nullopt;
    std::vector<unsigned char> sealed(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, kBase64) != 0)
        return std::nullopt;
    constexpr std::size_t overhead =
        crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES;
    // A decoded value shorter than nonce plus tag (40 bytes) cannot hold a cipher text.
    if (length < overhead) return std::nullopt;
    std::string plain(length - overhead, '\0');
    unsigned long long plainLength = 0;
    const unsigned char* nonce = sealed.data();
    // Fails when the key, the context or any byte of the value differs from what was sealed; no
    // text is returned then.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr,
            nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            length - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            reinterpret_cast<const unsigned char*>(kContext.data()), kContext.size(), nonce,
            dataKey_.data()) != 0)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(plainLength));
    return plain;
}

std::optional<std::string> FormSecrets::passwordRecord(std::string_view typed) const {
    // The empty record means no password; passwordMatches then compares it in the letter form,
    // where only empty typed text encodes to empty.
    if (typed.empty()) return std::string();
    char hash[crypto_pwhash_STRBYTES];
    // The resulting string carries its own random salt and the limits used, so verifying needs
    // nothing else.
    if (crypto_pwhash_str(hash, typed.data(), typed.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool FormSecrets::passwordMatches(std::string_view stored, std::string_view typed) const {
    if (!stored.starts_with(kHashPrefix)) return letterEncode(typed, letters_.password) == stored;
    // The verifier needs a zero-terminated string, which a string_view does not guarantee.
    const std::string record(stored);
    return crypto_pwhash_str_verify(record.c_str(), typed.data(), typed.size()) == 0;
}

}  // namespace velvane
