// SPDX-License-Identifier: MIT
#include "data/PrefsCipher.h"

#include <cryptopp/base64.h>
#include <cryptopp/des.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

namespace Utilities::PrefsCipher {
namespace {

// Turns preference text into one enciphered Base64 line and back, keeping no state between calls.
// Encrypt pumps the text through padding, DES and Base64; Decrypt checks the alphabet, reverses
// that path, then checks that the result is UTF-8. Library exceptions become nullopt. The output
// carries no initialisation vector, so both directions must be given the same key.
bool IsBase64Char(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '+' || ch == '/';
}

}  // namespace

// Each half is padded on its own: prefix "ab" with identifier "xyz123" gives the bytes of
// "ab00xyz1".
Key MakeKey(std::string_view buildPrefix, std::string_view deviceId) {
  Key key{};
  for (size_t i = 0; i < 4; ++i) {
    key[i] = static_cast<std::uint8_t>(i < buildPrefix.size() ? buildPrefix[i] : '0');
    key[4 + i] = static_cast<std::uint8_t>(i < deviceId.size() ? deviceId[i] : '0');
  }
  return key;
}

bool IsStrictBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  size_t pad = 0;
  // At most two '=' count as padding; one further left fails the loop. "QQ==" passes, while "A==="
  // is refused at its second character.
  if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  for (size_t i = 0; i < text.size() - pad; ++i) {
    if (!IsBase64Char(text[i])) return false;
  }
  return true;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    int len;
    std::uint32_t cp;
    if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      cp = b0 & 0x07;
    } else return false;
    if (i + static_cast<size_t>(len) > text.size()) return false;
    for (int k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by sequence length, so the first two slots are unused. C0 AF yields 0x2F, below
    // 0x80, and is refused as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

std::optional<std::string> Encrypt(std::string_view plain, const Key& key) {
  if (plain.empty()) return std::string();
  std::string out;
  // Crypto++ reports faults by throwing; none is expected for a fixed 8-byte key, but the
  // exception must not leave this boundary.
  try {
    CryptoPP::CBC_Mode<CryptoPP::DES>::Encryption enc;
    enc.SetKeyWithIV(key.data(), key.size(), key.data(), key.size());
    // The `true` pumps everything through inside the constructor, so `out` is complete afterwards;
    // each filter owns the one attached to it. Five bytes are padded to one 8-byte block, giving
    // 12 Base64 characters.
    CryptoPP::StringSource source(
        reinterpret_cast<const CryptoPP::byte*>(plain.data()), plain.size(), true,
        new CryptoPP::StreamTransformationFilter(
            enc, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), /*insertLineBreaks=*/false),
            CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING));
  } catch (const CryptoPP::Exception&) { return std::nullopt; }
  return out;
}

std::optional<std::string> Decrypt(std::string_view base64, const Key& key) {
  if (base64.empty()) return std::string();
  // Crypto++'s decoder skips characters outside the alphabet; a damaged file must fail here.
  if (!IsStrictBase64(base64)) return std::nullopt;
  std::string plain;
  try {
    CryptoPP::CBC_Mode<CryptoPP::DES>::Decryption dec;
    dec.SetKeyWithIV(key.data(), key.size(), key.data(), key.size());
    CryptoPP::StringSource source(
        reinterpret_cast<const CryptoPP::byte*>(base64.data()), base64.size(), true,
        new CryptoPP::Base64Decoder(new CryptoPP::StreamTransformationFilter(
            dec, new CryptoPP::StringSink(plain), CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING)));
  } catch (const CryptoPP::Exception&) { return std::nullopt; }
  // A wrong key can leave valid padding by chance, so the deciphered bytes must also read as text.
  if (!IsValidUtf8(plain)) return std::nullopt;
  return plain;
}

}  // namespace Utilities::PrefsCipher
