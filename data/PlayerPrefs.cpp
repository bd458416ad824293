#include "data/PlayerPrefs.h"

#include <map>
#include <string_view>
#include <vector>

#include "data/PrefsCipher.h"
#include "data/PrefsValue.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

#ifndef TOVELIN_CIPHER_PREFIX
#error "TOVELIN_CIPHER_PREFIX (4 characters) must be defined by the build"
#endif

namespace Utilities {
namespace {

namespace Format = PrefsFormat;
using engine::Debug::LogError;
using engine::Debug::LogWarning;

constexpr std::string_view kEntrySeparator = " ; ";
constexpr std::string_view kPartSeparator = " : ";

struct Store {
  bool loaded = false;
  // Ordered by key, so the file is the same for the same contents.
  std::map<std::string, PrefsValue> playerPrefsHashtable;
  bool hashTableChanged = false;
  std::string serializedInput;
  std::string serializedOutput;
  std::string fileName;
  std::string secureFileName;
  PrefsCipher::Key bytes{};
  bool wasEncrypted = false;
  bool securityModeEnabled = false;
};

Store& S() {
  static Store store;
  return store;
}

// Splits at every occurrence of `sep`, scanning left to right.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep, bool dropEmpty) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(sep, pos);
    std::string_view piece = text.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos);
    if (!dropEmpty || !piece.empty()) parts.push_back(piece);
    if (hit == std::string_view::npos) break;
    pos = hit + sep.size();
  }
  return parts;
}

void Deserialize(Store& s) {
  for (std::string_view entry : Split(s.serializedInput, kEntrySeparator, /*dropEmpty=*/true)) {
    const std::vector<std::string_view> parts = Split(entry, kPartSeparator, /*dropEmpty=*/false);
    if (parts.size() < 3) {
      // Not an entry this store can use; the rest of the file still loads.
      LogWarning("PlayerPrefs::Deserialize() parameterContent has " + std::to_string(parts.size()) +
                 " elements; entry skipped");
      continue;
    }
    if (parts.size() > 3) {
      LogWarning("PlayerPrefs::Deserialize() parameterContent has " + std::to_string(parts.size()) + " elements");
    }
    std::string key = Format::Unescape(parts[0]);
    std::string_view typeName = parts[2];
    if (!Format::IsKnownType(typeName)) {
      LogError("Unsupported type: " + std::string(typeName));
      continue;
    }
    std::optional<PrefsValue> value = Format::FromText(typeName, Format::Unescape(parts[1]));
    if (!value) {
      LogError("PlayerPrefs::Deserialize() value of \"" + key + "\" does not read as " + std::string(typeName) +
               "; entry skipped");
      continue;
    }
    // Entries are added, never replaced: the first one of a repeated key stands.
    if (!s.playerPrefsHashtable.emplace(std::move(key), std::move(*value)).second) {
      LogWarning("PlayerPrefs::Deserialize() key \"" + Format::Unescape(parts[0]) +
                 "\" appears more than once; later entry ignored");
    }
  }
}

void Serialize(Store& s) {
  std::string out;
  bool first = true;
  for (const auto& [key, value] : s.playerPrefsHashtable) {
    if (!first) out += kEntrySeparator;
    first = false;
    out += Format::Escape(key);
    out += kPartSeparator;
    out += Format::Escape(Format::ToText(value));
    out += kPartSeparator;
    out += Format::TypeName(value);
  }
  s.serializedOutput = std::move(out);
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::optional<std::string> text = engine::Storage::ReadAllText(path);
  if (!text) LogError("PlayerPrefs: cannot read " + path);
  return text;
}

void Load(Store& s) {
  s = Store{};
  s.loaded = true;
  const std::string& dir = engine::Storage::DataDirectory();
  s.fileName = dir + "/PlayerPrefs.txt";
  s.secureFileName = dir + "/AdvancedPlayerPrefs.txt";
  s.bytes = PrefsCipher::MakeKey(TOVELIN_CIPHER_PREFIX, engine::Device::UniqueIdentifier());

  bool haveInput = false;
  if (engine::Storage::FileExists(s.secureFileName)) {
    if (std::optional<std::string> text = ReadFile(s.secureFileName)) {
      std::string cipherText = std::move(*text);
      // The Base64 line may have gained a line end from an editor.
      while (!cipherText.empty() && (cipherText.back() == '\n' || cipherText.back() == '\r')) cipherText.pop_back();
      if (std::optional<std::string> plain = PrefsCipher::Decrypt(cipherText, s.bytes)) {
        s.serializedInput = std::move(*plain);
        s.wasEncrypted = true;
        haveInput = true;
      } else {
        LogError("PlayerPrefs: " + s.secureFileName +
                 " cannot be deciphered (damaged, or made on another device); not used");
      }
    }
  }
  if (!haveInput && engine::Storage::FileExists(s.fileName)) {
    if (std::optional<std::string> text = ReadFile(s.fileName)) {
      s.serializedInput = std::move(*text);
      // Editors may add a byte-order mark; the format has none.
      if (s.serializedInput.starts_with("\xEF\xBB\xBF")) s.serializedInput.erase(0, 3);
    }
  }

  std::string& in = s.serializedInput;
  if (!in.empty()) {
    if (in.back() == '\n') {
      in.pop_back();
      if (!in.empty() && in.back() == '\r') in.pop_back();
    }
    Deserialize(s);
  }
}

Store& Loaded() {
  Store& s = S();
  if (!s.loaded) Load(s);
  return s;
}

const PrefsValue* Find(Store& s, const std::string& key) {
  auto it = s.playerPrefsHashtable.find(key);
  return it == s.playerPrefsHashtable.end() ? nullptr : &it->second;
}

void Put(const std::string& key, PrefsValue value) {
  Store& s = Loaded();
  s.playerPrefsHashtable.insert_or_assign(key, std::move(value));
  s.hashTableChanged = true;
}

template <typename T>
T GetTyped(const char* getter, const std::string& key, const std::optional<T>& defaultValue, T typeDefault) {
  Store& s = Loaded();
  const PrefsValue* v = Find(s, key);
  if (!v) {
    if (!defaultValue) return typeDefault;
    s.playerPrefsHashtable.emplace(key, PrefsValue(*defaultValue));
    s.hashTableChanged = true;
    return *defaultValue;
  }
  if (const T* typed = std::get_if<T>(v)) return *typed;
  LogError(std::string("PlayerPrefs::") + getter + "() \"" + key + "\" holds a " + std::string(Format::TypeName(*v)) +
           ", not a " + std::string(Format::TypeName(PrefsValue(typeDefault))));
  return defaultValue ? *defaultValue : typeDefault;
}

}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) { return Find(Loaded(), key) != nullptr; }

void PlayerPrefs::DeleteKey(const std::string& key) { Loaded().playerPrefsHashtable.erase(key); }

void PlayerPrefs::DeleteAll() { Loaded().playerPrefsHashtable.clear(); }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { Put(key, value); }
void PlayerPrefs::SetLong(const std::string& key, std::int64_t value) { Put(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }
void PlayerPrefs::SetBool(const std::string& key, bool value) { Put(key, value); }

std::optional<std::string> PlayerPrefs::GetString(const std::string& key) {
  const PrefsValue* v = Find(Loaded(), key);
  if (!v) return std::nullopt;
  return Format::ToText(*v);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  Store& s = Loaded();
  if (const PrefsValue* v = Find(s, key)) return Format::ToText(*v);
  s.playerPrefsHashtable.emplace(key, PrefsValue(defaultValue));
  s.hashTableChanged = true;
  return defaultValue;
}

std::int32_t PlayerPrefs::GetInt(const std::string& key) { return GetTyped<std::int32_t>("GetInt", key, {}, 0); }
std::int64_t PlayerPrefs::GetLong(const std::string& key) { return GetTyped<std::int64_t>("GetLong", key, {}, 0); }
float PlayerPrefs::GetFloat(const std::string& key) { return GetTyped<float>("GetFloat", key, {}, 0.0f); }
bool PlayerPrefs::GetBool(const std::string& key) { return GetTyped<bool>("GetBool", key, {}, false); }

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
  return GetTyped<std::int32_t>("GetInt", key, defaultValue, 0);
}
std::int64_t PlayerPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
  return GetTyped<std::int64_t>("GetLong", key, defaultValue, 0);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return GetTyped<float>("GetFloat", key, defaultValue, 0.0f);
}
bool PlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
  return GetTyped<bool>("GetBool", key, defaultValue, false);
}

bool PlayerPrefs::Flush() {
  Store& s = Loaded();
  if (!s.hashTableChanged) return true;
  Serialize(s);
  std::optional<std::string> text =
      s.securityModeEnabled ? PrefsCipher::Encrypt(s.serializedOutput, s.bytes) : s.serializedOutput;
  if (!text) {
    // Writing nothing keeps the old file; an empty enciphered file would lose every entry.
    LogError("PlayerPrefs::Flush() enciphering failed; file left as it was");
    return false;
  }
  const std::string& target = s.securityModeEnabled ? s.secureFileName : s.fileName;
  const std::string& other = s.securityModeEnabled ? s.fileName : s.secureFileName;
  // The new file is written beside the old one and renamed over it, and the other file goes
  // only after that: a process killed at any moment leaves a complete file behind.
  engine::Storage::EnsureDataDirectory();
  if (!engine::Storage::WriteAllTextAtomic(target, *text)) {
    LogWarning("PlayerPrefs::Flush() opening file for writing failed: " + s.fileName);
    return false;
  }
  if (engine::Storage::FileExists(other)) engine::Storage::DeleteFile(other);
  s.serializedOutput.clear();
  return true;
}

void PlayerPrefs::EnableEncryption(bool enabled) { Loaded().securityModeEnabled = enabled; }

bool PlayerPrefs::WasReadPlayerPrefsFileEncrypted() { return Loaded().wasEncrypted; }

std::string PlayerPrefs::PlainFilePath() { return engine::Storage::DataDirectory() + "/PlayerPrefs.txt"; }
std::string PlayerPrefs::SecureFilePath() { return engine::Storage::DataDirectory() + "/AdvancedPlayerPrefs.txt"; }

void PlayerPrefs::ResetForTests() { S() = Store{}; }

}  // namespace Utilities
