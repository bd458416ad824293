// SPDX-License-Identifier: MIT
// A short mutation run over every fuzz target, for the test suite: a few hundred inputs each,
// made by mutating the seeds with a fixed random seed, so a run is repeatable. Any crash,
// sanitizer report or broken invariant ends the program abnormally; the suite's time limit
// catches a hang. Usage: tovelin_fuzz_smoke [inputs-per-target] [random-seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Storage.h"
#include "fuzz/FuzzTargets.h"

namespace {

// Pieces the table and preference formats give meaning to, and numbers at the edges.
const char* const kTokens[] = {"\t",
                               "\t\t",
                               "\r\n",
                               "\n",
                               "\r",
                               "-",
                               "+",
                               " ",
                               "0",
                               "-1",
                               "18",
                               "2147483647",
                               "2147483648",
                               "-2147483648",
                               "99999999999",
                               " ; ",
                               " : ",
                               "\\",
                               "\\;",
                               "\\:",
                               "System.Int32",
                               "System.String",
                               "System.Boolean",
                               "System.Int64",
                               "System.Single",
                               "True",
                               "#",
                               "fire",
                               "down",
                               "back",
                               "1e39",
                               "nan",
                               "\xEF\xBB\xBF",
                               "\xff"};
constexpr size_t kMaxInput = 64 * 1024;

class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}

  std::string Mutate(std::string s) {
    const int steps = 1 + Below(4);
    for (int i = 0; i < steps; ++i) Step(s);
    if (s.size() > kMaxInput) s.resize(kMaxInput);
    return s;
  }

 private:
  int Below(size_t n) { return n == 0 ? 0 : static_cast<int>(rng_() % n); }
  size_t Pos(const std::string& s) { return static_cast<size_t>(Below(s.size() + 1)); }

  void Step(std::string& s) {
    switch (Below(7)) {
      case 0:  // replace a byte with any byte
        if (!s.empty()) s[Pos(s) % s.size()] = static_cast<char>(Below(256));
        break;
      case 1:  // insert a token
        s.insert(Pos(s), kTokens[Below(std::size(kTokens))]);
        break;
      case 2: {  // delete a run
        const size_t at = Pos(s);
        s.erase(at, static_cast<size_t>(Below(16) + 1));
        break;
      }
      case 3: {  // repeat a run (long lines, many lines)
        const size_t at = Pos(s);
        const std::string run = s.substr(at, static_cast<size_t>(Below(64) + 1));
        const int times = 1 + Below(Below(2) ? 4 : 200);
        for (int i = 0; i < times && s.size() < kMaxInput; ++i) s.insert(at, run);
        break;
      }
      case 4:  // cut the end
        s.resize(Pos(s));
        break;
      case 5: {  // replace a digit run with an edge number
        const size_t at = s.find_first_of("0123456789", Pos(s));
        if (at == std::string::npos) break;
        const size_t end = s.find_first_not_of("0123456789", at);
        s.replace(at, (end == std::string::npos ? s.size() : end) - at, kTokens[9 + Below(6)]);
        break;
      }
      default:  // swap two bytes
        if (s.size() > 1) std::swap(s[Pos(s) % s.size()], s[Pos(s) % s.size()]);
        break;
    }
  }

  std::mt19937 rng_;
};

}  // namespace

int main(int argc, char** argv) {
  const int perTarget = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 16u;
  fuzz::SetUp();
  const auto start = std::chrono::steady_clock::now();
  int total = 0;
  for (const fuzz::Target& target : fuzz::Targets()) {
    std::vector<std::string> seeds;
    for (const std::string& file : target.seeds) {
      auto text = engine::Storage::ReadAllText(std::string(TOVELIN_SOURCE_DIR) + "/" + file);
      if (!text) {
        std::fprintf(stderr, "fuzz smoke: seed %s is missing\n", file.c_str());
        return 1;
      }
      seeds.push_back(*text);
    }
    Mutator mutator(seed + static_cast<unsigned>(total));
    std::mt19937 pick(seed);
    for (int i = 0; i < perTarget; ++i) {
      std::string input = seeds[pick() % seeds.size()];
      // The mode byte: a column count, a table, enciphered or not.
      if (target.modeByte) input.insert(input.begin(), static_cast<char>(pick() % 256));
      if (i > 0) input = mutator.Mutate(std::move(input));
      target.run(input);
    }
    total += perTarget;
    std::printf("fuzz smoke: %-13s %d inputs\n", target.name, perTarget);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fuzz smoke: %d inputs clean in %.1f s\n", total, seconds);
  return 0;
}
