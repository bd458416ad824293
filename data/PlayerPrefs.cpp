// SPDX-License-Identifier: MIT
#include "data/PlayerPrefs.h"

#include <filesystem>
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
  // A file was there that could not be read: this run never writes or deletes either file.
  bool keptUnread = false;
  bool refusalLogged = false;
  // The enciphered file was there but did not decipher: moved aside, never deleted.
  bool secureUndecipherable = false;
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

// With `report` false nothing is logged (a trial read, to see whether a file holds anything).
void Deserialize(Store& s, bool report = true) {
  const auto LogWarning = [report](const std::string& m) {
    if (report) engine::Debug::LogWarning(m);
  };
  const auto LogError = [report](const std::string& m) {
    if (report) engine::Debug::LogError(m);
  };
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

// Reads one of the two files. nullopt when it is absent; an error (and `keptUnread` set)
// when something is there that cannot be read: that file holds progress we could not see,
// so nothing may write over it or delete it in this run.
std::optional<std::string> ReadFile(Store& s, const std::string& path) {
  if (!engine::Storage::PathExists(path)) return std::nullopt;
  std::string whyNot;
  std::optional<std::string> text = engine::Storage::ReadAllText(path, &whyNot);
  if (!text) {
    LogError("PlayerPrefs: " + path + " exists but cannot be read (" + whyNot +
             "); it is kept as it is and progress is not saved in this run");
    s.keptUnread = true;
  }
  return text;
}

// One line end at most is not part of the text (editors add one).
void DropLineEnd(std::string& in) {
  if (!in.empty() && in.back() == '\n') {
    in.pop_back();
    if (!in.empty() && in.back() == '\r') in.pop_back();
  }
}

// Whether the text (line end dropped) holds at least one entry this store can use, judged
// without logging.
bool HoldsEntries(const std::string& text) {
  Store probe;
  probe.serializedInput = text;
  Deserialize(probe, /*report=*/false);  // the real pass logs what is wrong, once
  return !probe.playerPrefsHashtable.empty();
}

void Load(Store& s) {
  s = Store{};
  s.loaded = true;
  const std::string& dir = engine::Storage::DataDirectory();
  s.fileName = dir + "/PlayerPrefs.txt";
  s.secureFileName = dir + "/AdvancedPlayerPrefs.txt";
  s.bytes = PrefsCipher::MakeKey(TOVELIN_CIPHER_PREFIX, engine::Device::UniqueIdentifier());

  std::optional<std::string> secure;
  if (std::optional<std::string> text = ReadFile(s, s.secureFileName)) {
    std::string cipherText = std::move(*text);
    // The Base64 line may have gained a line end from an editor.
    while (!cipherText.empty() && (cipherText.back() == '\n' || cipherText.back() == '\r')) cipherText.pop_back();
    secure = PrefsCipher::Decrypt(cipherText, s.bytes);
    if (!secure) {
      // Made on another device or damaged: useless here, but perhaps not for good (the
      // device id can come back), so the first flush moves it aside instead of deleting it.
      s.secureUndecipherable = true;
      LogError("PlayerPrefs: " + s.secureFileName +
               " cannot be deciphered (damaged, or made on another device); not used");
    }
  }
  std::optional<std::string> plain = ReadFile(s, s.fileName);
  if (plain && plain->starts_with("\xEF\xBB\xBF")) plain->erase(0, 3);  // editors may add a byte-order mark
  if (plain) DropLineEnd(*plain);
  if (secure) DropLineEnd(*secure);

  // Both files there: the newer save wins, since the next flush replaces the other one. One
  // that holds nothing never hides one that holds progress, whatever their times.
  if (secure && plain) {
    const bool secureHolds = HoldsEntries(*secure), plainHolds = HoldsEntries(*plain);
    std::error_code ec1, ec2;
    const auto secureTime = std::filesystem::last_write_time(s.secureFileName, ec1);
    const auto plainTime = std::filesystem::last_write_time(s.fileName, ec2);
    const bool plainNewer = !ec1 && !ec2 && plainTime > secureTime;
    if (!secureHolds && plainHolds) {
      LogWarning("PlayerPrefs: " + s.secureFileName + " holds no entries; " + s.fileName + " is used instead");
      secure.reset();
    } else if (secureHolds && plainHolds && plainNewer) {
      LogWarning("PlayerPrefs: " + s.fileName + " and " + s.secureFileName + " are both there; the newer, " +
                 s.fileName + ", is used and the older one is replaced at the next save");
      secure.reset();
    } else if (secureHolds && plainHolds) {
      LogWarning("PlayerPrefs: " + s.fileName + " and " + s.secureFileName + " are both there; the newer, " +
                 s.secureFileName + ", is used and the older one is replaced at the next save");
    }
  }
  if (secure) {
    s.serializedInput = std::move(*secure);
    s.wasEncrypted = true;
  } else if (plain) {
    s.serializedInput = std::move(*plain);
  }

  if (!s.serializedInput.empty()) Deserialize(s);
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
  if (s.keptUnread) {
    if (!s.refusalLogged) {
      s.refusalLogged = true;
      LogError("PlayerPrefs::Flush() not saving: a preference file could not be read and is kept as it is");
    }
    return false;
  }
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
  engine::Storage::EnsureDataDirectory();
  bool keepSecure = false;
  if (s.secureUndecipherable && engine::Storage::PathExists(s.secureFileName)) {
    std::string whyNot;
    if (std::optional<std::string> moved = engine::Storage::MoveAside(s.secureFileName, ".unreadable", &whyNot)) {
      LogWarning("PlayerPrefs: " + s.secureFileName + " could not be deciphered; kept as " + *moved);
    } else if (s.securityModeEnabled) {
      LogError("PlayerPrefs::Flush() cannot move " + s.secureFileName + " aside (" + whyNot + "); not saving");
      return false;
    } else {
      // Left where it is: the next start fails to decipher it again and reads the plain file.
      LogError("PlayerPrefs::Flush() cannot move " + s.secureFileName + " aside (" + whyNot + "); left in place");
      keepSecure = true;
    }
  }
  // The new file is written beside the old one and renamed over it, and the other file goes
  // only after that: a process killed at any moment leaves a complete file behind.
  std::string whyNot;
  if (!engine::Storage::WriteAllTextAtomic(target, *text, &whyNot)) {
    LogWarning("PlayerPrefs::Flush() opening file for writing failed: " + s.fileName + " (" + whyNot + ")");
    return false;
  }
  s.secureUndecipherable = false;
  if (!(keepSecure && other == s.secureFileName) && engine::Storage::FileExists(other))
    engine::Storage::DeleteFile(other);
  s.serializedOutput.clear();
  return true;
}

bool PlayerPrefs::CanSave() { return !Loaded().keptUnread; }

void PlayerPrefs::EnableEncryption(bool enabled) { Loaded().securityModeEnabled = enabled; }

bool PlayerPrefs::WasReadPlayerPrefsFileEncrypted() { return Loaded().wasEncrypted; }

std::string PlayerPrefs::PlainFilePath() { return engine::Storage::DataDirectory() + "/PlayerPrefs.txt"; }
std::string PlayerPrefs::SecureFilePath() { return engine::Storage::DataDirectory() + "/AdvancedPlayerPrefs.txt"; }

void PlayerPrefs::ResetForTests() { S() = Store{}; }

}  // namespace Utilities
