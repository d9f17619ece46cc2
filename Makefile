# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
# Extra options for every CMake configuration, such as -DBRIM_WERROR=ON (CI sets that one).
CMAKE_ARGS ?=

.PHONY: all deps configure build test run clean test-sanitize fuzz fuzz-build bench check-layers install uninstall package package-check package-lint

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The demo needs only the door and BrimSet: tests and benchmarks are left for `make test`.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target brimlet brimset
	@scripts/demo-home $(BUILD)

# The programs, their manual pages and share/doc/brimlet under PREFIX (staged under DESTDIR
# when it is given). The prefix is built into the manual pages, so it is set at configure time.
PREFIX ?= /usr/local
DESTDIR ?=
INSTALLED = brimlet brimset brimconv brim-docs

install: configure
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) > /dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# Removes exactly the files `make install` puts there, for the same PREFIX and DESTDIR.
uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall $(BUILD) $(PREFIX)

# The Debian package build-package/package/brimlet_<version>_<arch>.deb, with its debug symbols
# in brimlet-dbgsym_<version>_<arch>.ddeb, installed under /usr. It is built as Debian builds its
# own: the flags dpkg-buildflags gives with every hardening feature, then a packager's own
# CXXFLAGS and LDFLAGS, alone setting the optimisation (build type None, -O2 -g); the folders mapped out of the objects and every file dated at
# the last commit (SOURCE_DATE_EPOCH; outside git, CHANGELOG.md's time), so that two builds of
# one commit give the same bytes.
PACKAGE_BUILD ?= build-package

package:
	@scripts/install-deps package
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS) $${CXXFLAGS:-}" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS) $${LDFLAGS:-}" \
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_INSTALL_PREFIX=/usr -DBRIM_REPRODUCIBLE=ON -DCMAKE_STRIP=$(CURDIR)/scripts/package-strip
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target $(INSTALLED)
	export SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || \
	  stat -c %Y CHANGELOG.md)}; \
	(cd $(PACKAGE_BUILD) && cpack -G DEB) && scripts/make-dbgsym $(PACKAGE_BUILD)

# The package through lintian, then (as root) installed, run and removed on this machine;
# package-lint stops after lintian (CI).
package-check:
	@scripts/check-package $(PACKAGE_BUILD)

package-lint:
	@scripts/check-package --lint-only $(PACKAGE_BUILD)

# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in its own
# build directory; any report fails the test that caused it.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV = ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja $(CMAKE_ARGS) -DBRIM_HARDENING=OFF \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (clang's libFuzzer with both sanitizers).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all \
	-fno-omit-frame-pointer

fuzz: fuzz-build
	$(SANITIZE_ENV) fuzz/run-all $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The fuzz targets built and not run: CI's check that they still compile, with clang.
fuzz-build:
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja $(CMAKE_ARGS) -DBRIM_FUZZ=ON -DBRIM_HARDENING=OFF \
	  -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-targets

# No file outside src/platform includes a system header, and no layer includes one above it.
check-layers:
	@scripts/check-layers

# The benchmark table (bench/), from a build of its own made as the default one, and the door of
# the static build (BRIM_STATIC_DOOR) beside it for the start-up and memory figures;
# bench/results.json keeps a copy. Not part of `make test`: it takes a few minutes, most of them
# doors waiting on purpose.
BENCH_BUILD ?= build-release
BENCH_STATIC_BUILD ?= build-release-static
BENCH_ARGS ?=

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target brim_bench brimlet
	cmake -S . -B $(BENCH_STATIC_BUILD) -G Ninja -DBRIM_STATIC_RUNTIME=ON -DBRIM_STATIC_LIBS=ON \
	  -DBRIM_STATIC_DOOR=ON
	cmake --build $(BENCH_STATIC_BUILD) -j $(JOBS) --target brimlet
	BRIM_BENCH_STATIC_DOOR=$(BENCH_STATIC_BUILD)/brimlet \
	  $(BENCH_BUILD)/brim_bench --json=bench/results.json $(BENCH_ARGS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(BENCH_STATIC_BUILD) \
	  $(PACKAGE_BUILD)
