# The two front doors: `make play` and `make test`. Both install what a fresh
# Debian machine lacks, configure, build, and then play or test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# Where install notes what it put in place, for uninstall: INSTALLED-files.txt
# and INSTALLED-folders.txt.
INSTALLED ?= $(BUILD)/installed
# The recipes use pipefail.
SHELL := /bin/bash
# A build with nothing to do says nothing: no "Entering directory" line
# from each of CMake's own makes (the flag reaches them through MAKEFLAGS)
# and no "Built target" line for each target; what is built is still named.
MAKEFLAGS += --no-print-directory

.PHONY: play test bench build deps configure install uninstall release sanitize tsan scalar fuzz screenshots sheets clean web web-serve web-test

play: build
	@tools/check-display.sh
	@$(BUILD)/tolvane

test: build
	@tools/install-deps.sh test
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Benchmarks: the time of each call and its share of the 16 ms frame.
bench: build
	$(BUILD)/tolvane_bench

build: configure
	@set -o pipefail; cmake --build $(BUILD) -j $(JOBS) | { grep -v '^\[ *[0-9]*%\] Built target ' || true; }

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

deps:
	@tools/install-deps.sh

# The game as a Linux program under $(PREFIX): bin/tolvane, share/tolvane/
# (the data files), the menu entry, icon, metainfo and man page. DESTDIR
# stages it for packaging.
# The list of installed files is kept apart from CMake's own
# install_manifest.txt, which the install test overwrites.
# The folders the install makes are noted too (those under the prefix that
# were not there before it), so that uninstall takes away the ones it left
# empty and no folder that was there already.
install: build
	@d="$(DESTDIR)$(PREFIX)"; : > $(INSTALLED)-prefix.txt; \
	  while [ ! -e "$$d" ]; do echo "$$d" >> $(INSTALLED)-prefix.txt; d=$$(dirname "$$d"); done; \
	  mkdir -p "$(DESTDIR)$(PREFIX)" && find "$(DESTDIR)$(PREFIX)" -type d | LC_ALL=C sort > $(INSTALLED)-before.txt
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	cp $(BUILD)/install_manifest.txt $(INSTALLED)-files.txt
	@{ find "$(DESTDIR)$(PREFIX)" -type d | LC_ALL=C sort | LC_ALL=C comm -13 $(INSTALLED)-before.txt -; \
	  cat $(INSTALLED)-prefix.txt; } > $(INSTALLED)-folders.txt
	@rm -f $(INSTALLED)-before.txt $(INSTALLED)-prefix.txt

# Removes what the last `make install` put in place, then the folders it
# made that are now empty, deepest first.
uninstall:
	@test -f $(INSTALLED)-files.txt || { echo "nothing was installed from $(BUILD)"; exit 1; }
	xargs -r -d '\n' rm -f -- < $(INSTALLED)-files.txt
	@if [ -f $(INSTALLED)-folders.txt ]; then \
	  LC_ALL=C sort -r $(INSTALLED)-folders.txt | xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --; fi
	rm -f $(INSTALLED)-files.txt $(INSTALLED)-folders.txt

# The optimised build with warnings as errors (optimisation finds warnings
# the other builds miss), in build-release/, and the core's unit tests on it.
release: deps
	@test -f build-release/CMakeCache.txt || cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTOLVANE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-release -j $(JOBS)
	build-release/tolvane_tests --gtest_brief=1

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, with
# assertions on and at -O1, as AddressSanitizer's makers advise: the tests
# run in well under half the time they take at -O0.
sanitize: deps
	@tools/install-deps.sh test
	@test -f build-asan/CMakeCache.txt || cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DTOLVANE_SANITIZE=address,undefined $(CMAKE_FLAGS)
	@# The asset tools run during the build, sanitized too; fontconfig (behind
	@# Cairo's text) keeps its caches to the end, which is no leak of ours.
	ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The threaded tests (window thread against game thread) under
# ThreadSanitizer: only the two test programs that hold them are built
# (with what they run: the game and its data), not the tools or benchmarks.
tsan: deps
	@test -f build-tsan/CMakeCache.txt || cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=thread $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target tolvane_tests tolvane_shell_tests
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -R 'Threads'

# The course view's pixel tests once more, built without its SSE2 code (the
# plain filter and shade, which an x86-64 build never compiles otherwise):
# a small build of those tests alone, in build-scalar/.
scalar: deps
	@tools/install-deps.sh test
	@test -f build-scalar/CMakeCache.txt || cmake -S . -B build-scalar -DTOLVANE_FORCE_SCALAR=ON $(CMAKE_FLAGS)
	cmake --build build-scalar -j $(JOBS) --target tolvane_course_view_tests
	build-scalar/tolvane_course_view_tests

# The fuzz targets of every reader of outside input (clang, libFuzzer with
# ASan and UBSan), the replay file's among them, each run for FUZZ_SECONDS
# from seeds of our real files, side by side on a core each.
FUZZ_SECONDS ?= 20
fuzz:
	@tools/install-deps.sh fuzz
	@test -f build-fuzz/CMakeCache.txt || cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_vilib fuzz_vfont fuzz_vswf fuzz_help_text fuzz_saved_game fuzz_lie fuzz_history fuzz_script fuzz_replay fuzz_jpeg_table fuzz_course_source replay_seed data
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# The game's own views of every tee and second shot, and their sheets, in
# $(BUILD)/courses/game/ (docs/courses.md).
sheets: build
	cmake --build $(BUILD) --target course_sheets

# The README's pictures in docs/screenshots/ (the menu, the first tee, its
# map, a flight), taken by the headless game from tools/screenshots/. They
# are committed: take them again whenever the game's look changes.
screenshots: build
	tools/screenshots/take.sh $(BUILD)

# The browser build in $(WEB_BUILD): index.html, index.js, index.wasm and
# index.data (the data files, which the native build makes), and
# index-nosimd.wasm, the same code without WebAssembly's vector
# instructions for browsers that lack them (built in $(WEB_BUILD)-nosimd);
# beside them the manifest, the icons, files.js, the service worker sw.js,
# and .gz and .br copies.
# Emscripten's optimiser runs on Debian's node modules.
WEB_BUILD ?= build-web
WEB_PLAIN_BUILD = $(WEB_BUILD)-nosimd
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8000
export NODE_PATH := /usr/share/nodejs
web: build
	@tools/install-deps.sh web
	@test -f $(WEB_PLAIN_BUILD)/CMakeCache.txt || emcmake cmake -S . -B $(WEB_PLAIN_BUILD) -DCMAKE_BUILD_TYPE=Release -DTOLVANE_NATIVE_BUILD=$(abspath $(BUILD)) -DTOLVANE_WEB_SIMD=OFF $(CMAKE_FLAGS)
	cmake --build $(WEB_PLAIN_BUILD) -j $(JOBS)
	@test -f $(WEB_BUILD)/CMakeCache.txt || emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTOLVANE_NATIVE_BUILD=$(abspath $(BUILD)) -DTOLVANE_WEB_PLAIN_BUILD=$(abspath $(WEB_PLAIN_BUILD)) $(CMAKE_FLAGS)
	@# A build folder made before the fallback build existed learns where it is.
	@grep -q '^TOLVANE_WEB_PLAIN_BUILD:PATH=.' $(WEB_BUILD)/CMakeCache.txt || cmake -B $(WEB_BUILD) -DTOLVANE_WEB_PLAIN_BUILD=$(abspath $(WEB_PLAIN_BUILD)) >/dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page, its gzip and brotli copies with their Content-Encoding
# (tools/web/serve.py); WEB_HOST=0.0.0.0 lets a phone on the same network in.
web-serve: web
	python3 tools/web/serve.py --host $(WEB_HOST) --port $(WEB_PORT) $(WEB_BUILD)

# The page in Debian's chromium, headless, driven by tests/web/web_test.mjs:
# its scenes side by side, each in a browser of its own, WEB_TEST_JOBS at a
# time (the timings alone at the end).
WEB_TEST_JOBS ?= 6
web-test: web
	@tools/install-deps.sh web-test
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	node tests/web/web_test.mjs --web $(WEB_BUILD) --native $(BUILD) --jobs $(WEB_TEST_JOBS)

clean:
	rm -rf $(BUILD) build-release build-asan build-tsan build-scalar build-fuzz $(WEB_BUILD) $(WEB_PLAIN_BUILD)
