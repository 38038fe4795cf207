# Two entry points: `make run` builds and starts the program from its installation folder,
# `make test` builds and runs every test headless.
BUILD   ?= build
INSTALL ?= $(CURDIR)/install
JOBS    ?= $(shell nproc)

.PHONY: deps configure programs build install run test bench clean

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null

# What the installation folder holds: the program and its tools, no test and no benchmark.
programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs

# Everything, the test and benchmark programs included.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The installation folder holds the program and the files it keeps beside itself. Databases are made
# only when missing, so a user's data survives a rebuild.
install: programs
	@cmake --install $(BUILD) --prefix $(INSTALL) > /dev/null
	@$(INSTALL)/make-databases --keep $(INSTALL)

run: install
	@cd $(INSTALL) && ./sinav

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	@rm -rf $(BUILD)
