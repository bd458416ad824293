// SPDX-License-Identifier: MIT
// The game started with no options, over and over, each time on a fresh X server that has no
// other client: every time a window shows the game's picture. Read from the server's own
// frame buffer, as a player would see it. Needs xvfb-run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/app/AppRun.h"
#include "tests/engine/window_fixture.h"

namespace apptest {
namespace {

// Starts the game ($1) with no options; once the middle of the screen has been lit for a
// moment, copies the server's frame buffer (an XWD file in $2) to $2/shot.xwd and stops the
// game (its orderly end waits for sounds it is still making, which proves nothing here).
constexpr const char* kLaunch = R"(
game=$1 dir=$2 fb=$2/Xvfb_screen0
"$game" 2>"$dir/err" & pid=$!
lit() {
  hs=$(od -An -tu4 --endian=big -N4 "$fb" | tr -d ' ')
  bpl=$(od -An -tu4 --endian=big -j48 -N4 "$fb" | tr -d ' ')
  nc=$(od -An -tu4 --endian=big -j76 -N4 "$fb" | tr -d ' ')
  od -An -tu1 -j $((hs + nc * 12 + 500 * bpl + 300 * 4)) -N 800 "$fb" | grep -q '[1-9]'
}
i=0
while [ $i -lt 300 ] && kill -0 $pid 2>/dev/null && ! lit; do sleep 0.05; i=$((i + 1)); done
sleep 0.3
cp "$fb" "$dir/shot.xwd"
kill -KILL $pid 2>/dev/null
wait $pid
exit 0
)";

uint32_t Big32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(d[at + 3]));
}

// Share of lit pixels in the rectangle of a 32-bit XWD picture; -1 when it is not one.
double LitShare(const std::string& xwd, int x0, int y0, int w, int h) {
  if (xwd.size() < 100) return -1;
  const uint32_t header = Big32(xwd, 0), bpp = Big32(xwd, 44), bpl = Big32(xwd, 48), colours = Big32(xwd, 76);
  const uint32_t width = Big32(xwd, 16), height = Big32(xwd, 20);
  if (bpp != 32 || static_cast<int>(width) < x0 + w || static_cast<int>(height) < y0 + h) return -1;
  const size_t pixels = header + colours * 12;
  if (xwd.size() < pixels + static_cast<size_t>(height) * bpl) return -1;
  long lit = 0, all = 0;
  for (int y = y0; y < y0 + h; y += 8)
    for (int x = x0; x < x0 + w; x += 8) {
      const size_t at = pixels + static_cast<size_t>(y) * bpl + static_cast<size_t>(x) * 4;
      lit += (xwd[at] | xwd[at + 1] | xwd[at + 2]) != 0;
      ++all;
    }
  return static_cast<double>(lit) / static_cast<double>(all);
}

TEST_F(window, EveryLaunchOnAServerWithNoOtherClientShowsTheGame) {
  const std::optional<std::string> xvfb = FindOnPath("xvfb-run");
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const std::string script = dir.File("launch.sh");
  WriteFile(script, kLaunch);
  // The default window, 540 x 960, is centred on the 800 x 1000 screen.
  constexpr int kLaunches = 30, kX = 130, kY = 20, kW = 540, kH = 960;
  for (int i = 0; i < kLaunches; ++i) {
    SCOPED_TRACE("launch " + std::to_string(i + 1));
    // A new player each time: a fresh data folder, so every start rasterises its art anew.
    const std::string run = dir.File("run" + std::to_string(i));
    std::filesystem::create_directories(run);
    AppResult r = RunProgram(*xvfb,
                             {"-a", "-s", "-screen 0 800x1000x24 -fbdir " + run, "sh", script, TOVELIN_BINARY, run},
                             {{"SDL_VIDEODRIVER", std::nullopt}, {"XDG_DATA_HOME", run + "/home"}}, 60);
    ASSERT_FALSE(r.timedOut);
    const std::string err = ReadFile(run + "/err");
    ASSERT_EQ(r.exitCode, 0) << r.err << err;
    const double lit = LitShare(ReadFile(run + "/shot.xwd"), kX, kY, kW, kH);
    ASSERT_GT(lit, 0.9) << "no window with the game's picture; the game said:\n" << err;
  }
}

}  // namespace
}  // namespace apptest
