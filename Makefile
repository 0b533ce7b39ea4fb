# Thin wrapper around CMake. BUILD_DIR picks the build folder; CMAKE_ARGS passes options.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build test run bench room tables clean

all: build

deps:
	@scripts/install-deps --check || scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

run: build
	./$(BUILD_DIR)/vorn $(ARGS)

bench: build
	./$(BUILD_DIR)/vorn_bench

# Makes the room scene, its pictures' manifest and its map from content/room/room.toml.
room:
	python3 tools/genroom/genroom.py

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

clean:
	rm -rf $(BUILD_DIR)
