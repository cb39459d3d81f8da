# make run    set up, build and start the game
# make test   set up, build and run every test (also under the sanitizers)
# make bench  build and run the benchmarks
# make fuzz   fuzz every decoder of outside data for FUZZ_SECONDS each
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60
# One fuzz target per seed corpus folder.
FUZZ_TARGETS ?= $(notdir $(wildcard fuzz/corpus/*))

.PHONY: setup build run test test-fast test-sanitize test-fuzz fuzz-build fuzz bench clean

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

fuzz-build: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Each fuzz target replays its seed corpus once, under the sanitizers.
test-fuzz: fuzz-build
	ctest --preset fuzz -j $(JOBS)

# New inputs go to build/fuzz/corpus/<target>, failing ones to build/fuzz/crashes/.
fuzz: fuzz-build
	@mkdir -p build/fuzz/crashes
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  ./build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/crashes/$$t- build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

test: test-fuzz test-fast test-sanitize

bench: build
	./build/default/bench/benchmarks

clean:
	rm -rf build
