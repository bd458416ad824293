# SPDX-License-Identifier: MIT
# The two commands:  make play   (set up, build, run the game)
#                    make test   (set up, build, run every test, plain and sanitized)
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PACKAGE_BUILD ?= build-deb
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=

WEB_BUILD  ?= build-web
WEB_PORT   ?= 8080

.PHONY: play test setup configure build build-asan bench levels install uninstall package package-check fuzz clean \
  web web-serve web-test web-bench

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVELIN_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game: the tests and benchmarks are built by `make test` and `make bench`.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tovelin
	./$(BUILD)/tovelin $(ARGS)

build-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVELIN_WERROR=ON \
	  -DTOVELIN_SANITIZE=ON -DTOVELIN_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build build-asan
	@echo "== tests (sanitized: address + undefined) =="
	@ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 300 -E '^(window|WindowTest)\.'
	@echo "== tests =="
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300
	@echo "== the Debian package =="
	@./scripts/package.sh $(PACKAGE_BUILD) $(JOBS)
	@./tests/install/lintian_check.sh $(PACKAGE_BUILD)
	@if ./scripts/package-check.sh --can-run; then ./scripts/package-check.sh $(PACKAGE_BUILD); fi
	@echo "== browser tests =="
	@$(MAKE) --no-print-directory web-test

# The browser game in $(WEB_BUILD)/site: emscripten, the libraries built once from Debian's
# sources into a cache outside the build folder (scripts/web-deps.sh), the page around it.
web:
	@JOBS=$(JOBS) ./scripts/web-build.sh $(WEB_BUILD)

# Serves the site on this machine only, at the address it prints.
web-serve: web
	@echo "Tovelin in the browser: http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The page in headless Chromium, next to the desktop game's headless runs from $(BUILD).
web-test: build web
	@./scripts/web-node.sh tests/web
	@node tests/web/run.mjs --site $(WEB_BUILD)/site --desktop $(BUILD)/tovelin --work $(WEB_BUILD)/test

# Sizes, start times, frame times and heap of the page (not a test: it reports).
web-bench: web
	@./scripts/web-node.sh tests/web
	@node bench/web/bench.mjs --site $(WEB_BUILD)/site --work $(WEB_BUILD)/bench

# Plays every level with the auto-player over seeds 1-40, as an expert and as a human-like
# player, prints the level table and draws the curve (LEVEL_ARGS adds options, e.g.
# LEVEL_ARGS="--levels 11-20 --first-seed 1001 --human none"). About four minutes on 15 cores.
LEVEL_ARGS ?=
levels: build
	./$(BUILD)/level_report --jobs $(JOBS) --png $(BUILD)/level_curve.png $(LEVEL_ARGS)

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

# Installs into PREFIX (default /usr/local); DESTDIR stages the files elsewhere, as packagers do.
# Builds only what is installed (the game, its man page and desktop files).
PREFIX ?= /usr/local
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tovelin tovelin_dist
	@./scripts/install.sh $(BUILD) $(PREFIX)

# Removes what the last `make install` from this build folder put in place, and the folders it
# made (the player's saves, caches and log stay in their folders).
uninstall:
	@./scripts/uninstall.sh $(BUILD)

# A Debian package in $(PACKAGE_BUILD)/, built as Debian builds (games layout, dpkg-buildflags),
# its library dependencies found by dpkg-shlibdeps.
package: setup
	@./scripts/package.sh $(PACKAGE_BUILD) $(JOBS)

# Installs the package with apt on a fresh Debian 12 root made by debootstrap, runs the game
# there, compares its screenshot with the build folder's and removes it again. Needs root and a
# package mirror; `make test` runs it where it can.
package-check: package
	@./scripts/package-check.sh $(PACKAGE_BUILD)
# The long fuzzing run: libFuzzer harnesses built with clang (address + undefined sanitizers),
# FUZZ_SECONDS each. Not part of `make test`, which runs a short mutation run instead.
fuzz:
	@./scripts/setup.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOVELIN_FUZZ=ON -DTOVELIN_BENCHMARKS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_harnesses
	@./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD)
