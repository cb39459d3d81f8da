# make run    set up, build and start the game
# make test   set up, build and run every test (also under the sanitizers)
# make bench  build and run the benchmarks
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup build run test test-fast test-sanitize bench clean

setup:
	@bash tools/setup.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	./build/default/wildnest $(ARGS)

test-fast: build
	ctest --preset default -j $(JOBS)

test-sanitize: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j $(JOBS)

test: test-fast test-sanitize

bench: build
	./build/default/bench/benchmarks

clean:
	rm -rf build
