# make run · make test · make test-native · make bench · make assets · make install · make uninstall ·
# make package · make windows · make test-windows · make web · make serve-web · make test-web ·
# make bench-web · make board · make run-board · make bench-board
BUILD := build
# Parallel jobs of a build: as many as the machine has cores (make JOBS=1 … for fewer).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
# make install PREFIX=… DESTDIR=…: where the game goes (DESTDIR, if given, is put before every path).
PREFIX ?= /usr/local
DESTDIR ?=
# The Debian package is built apart, for the prefix /usr, so that it leaves build/ as it is, and
# with the flags Debian builds its packages with, every hardening on (stack protector,
# _FORTIFY_SOURCE, relocations read-only and bound at start); CMake reads no CPPFLAGS, so they go
# with the compilers' flags.
PACKAGE_BUILD := build-package
DEB_FLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

.PHONY: run test test-native bench assets deps test-deps package-deps install uninstall package windows windows-deps \
	test-windows web serve-web test-web bench-web web-test-deps board run-board bench-board
# The Windows build: cross-compiled with MinGW-w64 against SDL2 and its companions built from
# Debian's source packages (scripts/cross-libs.sh, cached outside the repository).
WINDOWS_BUILD := build-windows

deps:
	@bash scripts/install-deps.sh

test-deps:
	@bash scripts/install-deps.sh --test

package-deps:
	@bash scripts/install-deps.sh --package

run: deps
	@$(CONFIGURE) -DBUILD_TESTING=OFF -DVOLUKIRA_BENCHMARKS=OFF > /dev/null
	cmake --build $(BUILD) --target volukira -j$(JOBS)
	./$(BUILD)/volukira

# Every test: the Linux build's, then the Windows build's under Wine, then the browser build's in
# headless Chromium.
test: test-native test-windows test-web

# The Linux build's tests alone: the quick round for day-to-day work.
test-native: test-deps
	@$(CONFIGURE) -DBUILD_TESTING=ON -DVOLUKIRA_BENCHMARKS=ON -DVOLUKIRA_WERROR=ON > /dev/null
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j2

# The frame benchmark, then start-up, memory and allocations against a minimal SDL program on a
# virtual X server; then the same for the browser build (bench-web).
bench: test-deps
	@$(CONFIGURE) -DBUILD_TESTING=ON -DVOLUKIRA_BENCHMARKS=ON > /dev/null
	cmake --build $(BUILD) --target volukira_bench volukira_start_up_bench -j$(JOBS)
	./$(BUILD)/bench/volukira_bench
	xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
		./$(BUILD)/bench/volukira_start_up_bench $(BUILD)/volukira $(BUILD)/bench/volukira_minimal_sdl \
		$(BUILD)/bench/libvolukira_bench_probe.so . 7
	$(MAKE) --no-print-directory bench-board
	$(MAKE) --no-print-directory bench-web

# volukira-board, the best-runs board server, with the game it verifies replays with.
board: deps
	@$(CONFIGURE) > /dev/null
	cmake --build $(BUILD) --target volukira volukira-board -j$(JOBS)

# The board on this machine only, with a SQLite file in the user's data folder.
BOARD_PORT ?= 8642
run-board: board
	./$(BUILD)/volukira-board --listen 127.0.0.1:$(BOARD_PORT)

# The board under load on 127.0.0.1 in a network namespace of its own: clients sending the
# recorded sessions for BOARD_BENCH_SECONDS, against SQLite, PostgreSQL and two processes on one
# PostgreSQL database (bench/board/bench.py).
BOARD_BENCH_SECONDS ?= 60
bench-board: test-deps board
	unshare -n sh -c 'ip link set lo up && exec python3 bench/board/bench.py $(BUILD) $(BOARD_BENCH_SECONDS)'

assets: test-deps
	@$(CONFIGURE) > /dev/null
	cmake --build $(BUILD) --target volukira_assetgen -j$(JOBS)
	./$(BUILD)/tools/assetgen/volukira_assetgen .
	/usr/bin/python3 tools/font/make-font.py . .

install: deps
	@$(CONFIGURE) -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))" > /dev/null
	cmake --build $(BUILD) --target volukira volukira-board -j$(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# Removes what the last make install listed in $(BUILD)/install_manifest.txt, and the game's
# folders it leaves empty.
uninstall:
	cmake -P $(BUILD)/cmake/uninstall.cmake

package: package-deps
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DBUILD_TESTING=OFF -DVOLUKIRA_BENCHMARKS=OFF \
		-DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CFLAGS)" \
		-DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" > /dev/null
	cmake --build $(PACKAGE_BUILD) --target volukira volukira-board -j$(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/volukira_*.deb

WINDOWS_CONFIGURE = prefix=$$(bash scripts/cross-libs.sh windows) && \
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release -DVOLUKIRA_WERROR=ON \
	-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DVOLUKIRA_CROSS_PREFIX="$$prefix"

windows-deps:
	@bash scripts/install-deps.sh --windows

windows: windows-deps
	@$(WINDOWS_CONFIGURE) > /dev/null
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)
	@ls -l $(WINDOWS_BUILD)/volukira.exe $(WINDOWS_BUILD)/volukira-*-windows-x64*

# The Windows build under Wine: the game's and the common part's tests, every recorded session
# verified, the zip's contents, the program on a virtual X server, and a session it records
# verified by the Linux build.
test-windows: test-deps windows-deps
	@$(CONFIGURE) -DBUILD_TESTING=ON > /dev/null
	cmake --build $(BUILD) --target volukira volukira-board volukira_picture_pixels -j$(JOBS)
	@$(WINDOWS_CONFIGURE) -DBUILD_TESTING=ON -DVOLUKIRA_LINUX_GAME="$(abspath $(BUILD))/volukira" > /dev/null
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j2

# The browser build: Emscripten from Debian against the same libraries built for WebAssembly
# (scripts/cross-libs.sh web). emcc runs its JavaScript tools with the machine's node, which finds
# Debian's modules through NODE_PATH (set whether or not they are there yet: make web installs them
# after this file is read).
WEB_BUILD := build-web
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8640

WEB_CONFIGURE = prefix=$$(bash scripts/cross-libs.sh web) && \
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DVOLUKIRA_WERROR=ON \
	-DVOLUKIRA_CROSS_PREFIX="$$prefix"

web:
	@bash scripts/install-deps.sh --web
	@$(WEB_CONFIGURE) > /dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	@ls -l $(WEB_BUILD)/index.html $(WEB_BUILD)/volukira.js $(WEB_BUILD)/volukira.wasm $(WEB_BUILD)/volukira.data \
		$(WEB_BUILD)/volukira-*-web.zip

# What the browser build's tests and bench need: Chromium and the rest from Debian, puppeteer-core
# from npm (tests/web/package-lock.json).
web-test-deps:
	@bash scripts/install-deps.sh --web-test
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

# The browser build in headless Chromium, driven by puppeteer-core (npm, in tests/web/): every
# recorded session verified in the page, the page, touch, offline play, the zip.
test-web: web-test-deps test-deps
	@$(CONFIGURE) -DBUILD_TESTING=ON > /dev/null
	cmake --build $(BUILD) --target volukira volukira-board volukira_picture_pixels -j$(JOBS)
	@$(WEB_CONFIGURE) -DBUILD_TESTING=ON -DVOLUKIRA_LINUX_GAME="$(abspath $(BUILD))/volukira" > /dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	cd $(WEB_BUILD) && ctest --output-on-failure -L web

# The browser build against a minimal SDL program built the same way, in one headless Chromium
# (bench/web/bench.mjs), in five views: updates and frames shown a second, wake-ups on the title and
# while paused, CPU in play, first frame, download, memory; 3 alternating rounds a view.
bench-web: web-test-deps
	@$(WEB_CONFIGURE) -DVOLUKIRA_BENCHMARKS=ON > /dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	unshare -n sh -c 'ip link set lo up && exec node bench/web/bench.mjs $(WEB_BUILD) 3'

# Serves build-web/ on this machine only: http://127.0.0.1:$(WEB_PORT)/
serve-web: web
	node scripts/serve-web.mjs $(WEB_BUILD) $(WEB_PORT)

