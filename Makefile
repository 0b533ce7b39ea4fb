# Thin wrapper around CMake. BUILD_DIR picks the build folder; CMAKE_ARGS passes options.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build test run bench room tables solve hints clean install package package-deps package-test fuzz-deps kill-deps fuzz-build fuzz fuzz-ci kill-test kill-test-long monkey

all: build

deps:
	@scripts/install-deps --check || scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The build's own content, even where an installed vorn's content would be found first.
run: build
	./$(BUILD_DIR)/vorn --content $(BUILD_DIR)/content $(ARGS)

bench: build
	./$(BUILD_DIR)/vorn_bench

# Makes the room scene, its pictures' manifest and its map from content/room/room.toml.
room:
	python3 tools/genroom/genroom.py

# Explores the game's own room from a new game (docs/solve.md): the endings' play scripts and the
# observed chart into $(BUILD_DIR)/solve; ARGS adds options (--from-flags 83,91,...).
solve: build
	./$(BUILD_DIR)/vorn solve --content $(BUILD_DIR)/content $(ARGS) $(BUILD_DIR)/solve

# Rewrites content/solve/hints.json, the in-game hints' table, from a whole exploration; a room
# with problems (exit 1) still gets its table.
hints: build
	./$(BUILD_DIR)/vorn solve --content $(BUILD_DIR)/content --hints content/solve/hints.json $(BUILD_DIR)/solve || test $$? -eq 1

# Rewrites content/room/game-tables.json, the game's tables that the room generator reads.
tables: build
	./$(BUILD_DIR)/vorn tables > content/room/game-tables.json.tmp && mv content/room/game-tables.json.tmp content/room/game-tables.json

# The browser build (docs/web.md): the content from the native build, then the portable libraries
# and the web frontend with Debian's emscripten into $(WEB_DIR)/site.
WEB_DIR ?= build-web
WEB_PORT ?= 8080
# Debian's emscripten runs its JavaScript tools with node and finds their modules there.
WEB_ENV = NODE_PATH=/usr/share/nodejs

web-deps:
	@scripts/install-deps --check-web || scripts/install-deps --web

web: deps web-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target vorn_scenes vorn_pictures vorn_sounds vorn_fonts vorn_web_icons
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DVORN_CONTENT_DIR=$(abspath $(BUILD_DIR))/content -DVORN_ICON_DIR=$(abspath $(BUILD_DIR))/web-icons $(CMAKE_ARGS)
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

serve-web: web
	@echo "vorn at http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)/site

# The engine and game suites (and the web's own platform pieces) built with em++, under node.
web-test: web
	$(WEB_ENV) ctest --test-dir $(WEB_DIR) --output-on-failure -j $(JOBS)

# The game played in headless chromium as a phone (tests/web).
web-browser-test: web
	cd tests/web && npm ci --no-audit --no-fund && VORN_SITE=$(abspath $(WEB_DIR))/site node --test

# The reliability campaign (docs/reliability.md). The libFuzzer targets build in their own folder
# with clang; FUZZ_SECONDS is each target's share.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_CI_SECONDS ?= 20

fuzz-deps:
	@scripts/install-deps --check-fuzz || scripts/install-deps --fuzz

fuzz-build: fuzz-deps
	cmake -S . -B $(FUZZ_DIR) -DVORN_FUZZ=ON -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	tests/fuzz/run-fuzz.sh $(abspath $(FUZZ_DIR)) $(FUZZ_SECONDS)

fuzz-ci: fuzz-build
	tests/fuzz/run-fuzz.sh $(abspath $(FUZZ_DIR)) $(FUZZ_CI_SECONDS)

kill-deps:
	@scripts/install-deps --check-kill || scripts/install-deps --kill

# SIGKILLs in the middle of saves: KILLS of them (CI runs 50).
KILLS ?= 500
kill-test: build kill-deps
	python3 tests/reliability/kill_test.py --vorn $(BUILD_DIR)/vorn --kills 50

kill-test-long: build kill-deps
	python3 tests/reliability/kill_test.py --vorn $(BUILD_DIR)/vorn --kills $(KILLS)

# Random taps in a release build, with its peak memory: TAPS of them from SEED.
MONKEY_DIR ?= build-release
SEED ?= 1
TAPS ?= 100000
monkey: deps
	cmake -S . -B $(MONKEY_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(MONKEY_DIR) -j $(JOBS) --target vorn vorn_scenes vorn_pictures vorn_sounds
	./$(MONKEY_DIR)/vorn monkey --seed $(SEED) --taps $(TAPS) --content $(MONKEY_DIR)/content

# The install rules (docs/install.md): into PREFIX, under DESTDIR when set; stripped, as a
# distribution installs a program.
PREFIX ?= /usr/local
DESTDIR ?=
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

package-deps:
	@scripts/install-deps --check-package || scripts/install-deps --package

# A Debian package of the install rules, in $(BUILD_DIR) (CPack, with dpkg-shlibdeps).
package: build package-deps
	cd $(BUILD_DIR) && cpack -G DEB

# The package unpacked into a temporary root and played from there alone (CI; tests/install).
package-test: package
	tests/install/check-package.sh $(abspath $(BUILD_DIR)) $(abspath .)

clean:
	rm -rf $(BUILD_DIR)
