# The two commands:  make play   (set up, build, run the game)
#                    make test   (set up, build, run every test, plain and sanitized)
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=

.PHONY: play test setup configure build build-asan bench fuzz clean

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
	@ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 300 -E '^window\.'
	@echo "== tests =="
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

# The long fuzzing run: libFuzzer harnesses built with clang (address + undefined sanitizers),
# FUZZ_SECONDS each. Not part of `make test`, which runs a short mutation run instead.
fuzz:
	@./scripts/setup.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOVELIN_FUZZ=ON -DTOVELIN_BENCHMARKS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_harnesses
	@./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
