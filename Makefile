# The two commands:  make play   (set up, build, run the game)
#                    make test   (set up, build, run every test, plain and sanitized)
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=

.PHONY: play test setup build build-asan bench levels clean

setup:
	@./scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVELIN_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/tovelin $(ARGS)

build-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVELIN_WERROR=ON \
	  -DTOVELIN_SANITIZE=ON -DTOVELIN_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build build-asan
	@echo "== tests (sanitized: address + undefined) =="
	@ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 300 -E '^window\.'
	@echo "== tests =="
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

# Plays every level with the auto-player over 10 seeds, prints the level table and draws the
# curve (LEVEL_ARGS adds options, e.g. LEVEL_ARGS="--levels 11-20 --seeds 20").
LEVEL_ARGS ?=
levels: build
	./$(BUILD)/level_report --jobs $(JOBS) --png $(BUILD)/level_curve.png $(LEVEL_ARGS)

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
