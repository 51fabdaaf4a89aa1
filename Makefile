# Set-up and everyday commands. Each target installs what is missing first.
MAKEFLAGS += --no-print-directory
BUILD  ?= build
JOBS   ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build test run bench fuzz install deb clean

all: build

deps:
	@bash scripts/dependencias.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	@if [ -x $(BUILD)/src/workbench/lumivara ]; then \
	  $(BUILD)/src/workbench/lumivara; \
	else \
	  echo "O ambiente gráfico ainda não existe; eis o tradutor de linha de comando:"; \
	  $(BUILD)/src/cli/lumivara-compilar --help; \
	fi

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bash bench/run.sh $(BUILD)

install: build
	@cmake --install $(BUILD)

deb: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD) build-*
