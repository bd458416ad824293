// SPDX-License-Identifier: MIT
#pragma once
// The enciphered form of the preference file: DES in CBC mode with PKCS#7 padding, the 8-byte
// key doubling as the initialisation vector, written as one line of standard Base64.
// The key is secret material: callers never log it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Utilities::PrefsCipher {

using Key = std::array<std::uint8_t, 8>;

// The 4 characters of the build's prefix followed by the first 4 characters of the device
// identifier. A shorter prefix or identifier is padded with '0' so the key is always 8 bytes.
Key MakeKey(std::string_view buildPrefix, std::string_view deviceId);

// "" for "", else the Base64 of the enciphered UTF-8 bytes of `plain`; nullopt if the cipher
// library fails.
std::optional<std::string> Encrypt(std::string_view plain, const Key& key);

// "" for "". nullopt when the text is not strict Base64, does not decipher under `key`
// (wrong key, damaged data) or does not decode as UTF-8.
std::optional<std::string> Decrypt(std::string_view base64, const Key& key);

// Strict standard Base64: alphabet A-Z a-z 0-9 + /, length a multiple of 4, '=' only as
// one or two final padding characters.
bool IsStrictBase64(std::string_view text);

// Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace Utilities::PrefsCipher
