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

clean:
	rm -rf $(BUILD_DIR)
