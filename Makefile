# Front door: `make play` and `make test` install what is missing, build, and run.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps deps-dev configure build play test test-long soak bench asan fuzz clean web web-serve bench-web

deps:
	@bash scripts/deps.sh

# What the tests, the browser build and the level tools need besides.
deps-dev:
	@bash scripts/deps.sh dev

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game and what it links: the tests and benchmarks are built by `make test` and `make bench`.
play: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target scentstack
	@$(BUILD_DIR)/app/scentstack $(ARGS)

test: deps-dev build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The long modes: 1,000 kills of a process saving the stored settings, 500 soak levels, and whatever else reads
# SCENTSTACK_LONG.
test-long: deps-dev build
	@cd $(BUILD_DIR) && SCENTSTACK_LONG=1 ctest --output-on-failure -j $(JOBS)

# 500 levels of the game scene in one process under autoplay (the long mode of the soak test):
# objects back to their count at each level's start, the capped records and the live heap flat.
soak: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target scentstack_tests
	@SCENTSTACK_LONG=1 $(BUILD_DIR)/tests/scentstack_tests --gtest_filter='Soak.*'

# Every benchmark, then the render benchmark side by side with the renderer before its rework, at
# llvmpipe's default thread count and at two threads.
bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done
	@bash bench/compare_render.sh $(BUILD_DIR) 3

# Everything built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan: the whole
# suite, then 20 autoplay levels of the game scene; any sanitizer report fails it.
asan: deps-dev
	@bash scripts/asan.sh build-asan $(JOBS) 20

# Builds the fuzz targets with clang and libFuzzer in build-fuzz and runs each for FUZZ_SECONDS,
# one after the other; new inputs collect in build-fuzz/corpus, faults in build-fuzz/artifacts.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps-dev
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCENTSTACK_FUZZ=ON \
		-DSCENTSTACK_TESTS=OFF -DSCENTSTACK_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@bash scripts/run_fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The browser build in build-web/site: Bullet, SDL2, FreeType and zlib compiled with emscripten from Debian's source
# packages (fetched and built once), then the game; `make web-serve` serves it on this machine only.
WEB_DIR ?= build-web
WEB_PORT ?= 8080
web: deps-dev
	@bash scripts/web/build.sh $(WEB_DIR) $(JOBS)

# Frames per second of the browser build at 540x960 in headless Chromium against the native window
# build's, both on software rendering.
bench-web: build web
	@python3 scripts/web/bench_browser.py --site $(WEB_DIR)/site --bench $(BUILD_DIR)/bench/bench_render

web-serve: web
	@echo "web: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)/site

clean:
	@rm -rf $(BUILD_DIR) build-asan build-fuzz $(WEB_DIR)
