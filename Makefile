# Set-up and everyday commands. Each target installs what is missing first.
MAKEFLAGS += --no-print-directory
BUILD  ?= build
JOBS   ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# A warning in the project's own code fails every build of `make test`.
AVISOS ?= -DLUMIVARA_WERROR=ON

.PHONY: all deps configure build formato formatar test test-asan test-aarch64 wasm test-wasm web web-deps web-servir web-pacote \
        test-web test-debian-limpo run bench fuzz install deb deb-aarch64 clean

all: build

deps:
	@bash scripts/dependencias.sh

# Only CMake's status lines go to /dev/null: its warnings go to stderr.
configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(AVISOS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The core again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# its libFuzzer targets (clang), each in a folder of its own.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
ASAN_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVARA_SANITIZE=ON -DLUMIVARA_WORKBENCH=OFF
FUZZ_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVARA_FUZZ=ON -DLUMIVARA_WORKBENCH=OFF -DCMAKE_CXX_COMPILER=clang++
# Seconds each fuzz target runs: FUZZ_SEGUNDOS for `make fuzz`, the short
# round of `make test` FUZZ_TESTE_SEGUNDOS.
FUZZ_SEGUNDOS ?= 300
FUZZ_TESTE_SEGUNDOS ?= 15
# The core's tests: the DOSBox runs and the package check are the main
# build's alone.
CORE_CTEST = -LE dos -E '^pacote_debian$$'
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
                UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The C++ files against .clang-format: `make formato` shows each difference
# and fails, `make formatar` rewrites the files.
formato: deps
	@echo "== Formatação do C++ (.clang-format)"
	@bash scripts/formato.sh
formatar: deps
	@bash scripts/formato.sh --aplicar

# Every step runs even when an earlier one failed; the target fails if any did.
test: build
	@falhas=""; \
	$(MAKE) formato || falhas="$$falhas formato"; \
	(cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)) || falhas="$$falhas ctest"; \
	$(MAKE) test-asan || falhas="$$falhas asan"; \
	$(MAKE) fuzz FUZZ_SEGUNDOS=$(FUZZ_TESTE_SEGUNDOS) || falhas="$$falhas fuzz"; \
	$(MAKE) test-wasm || falhas="$$falhas wasm"; \
	$(MAKE) test-web || falhas="$$falhas web"; \
	if [ -n "$$falhas" ]; then echo "make test: falharam:$$falhas"; exit 1; fi

test-asan: deps
	@echo "== Testes do núcleo com AddressSanitizer e UndefinedBehaviorSanitizer ($(ASAN_BUILD))"
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_FLAGS) $(AVISOS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) $(CORE_CTEST)

# The core as one WebAssembly module, built by Debian's emscripten into
# $(WASM_BUILD)/src/web (lumivara-nucleo.js and lumivara-nucleo.wasm).
WASM_BUILD ?= build-wasm
WASM_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
wasm: deps
	@echo "== Núcleo em WebAssembly ($(WASM_BUILD))"
	@emcmake cmake -S . -B $(WASM_BUILD) $(WASM_FLAGS) $(AVISOS) \
	  -DLUMIVARA_COMPILAR_NATIVO=$(abspath $(BUILD))/src/cli/lumivara-compilar >/dev/null
	@cmake --build $(WASM_BUILD) -j $(JOBS)

# The module under Node against the native lumivara-compilar, byte for byte.
test-wasm: configure wasm
	@cmake --build $(BUILD) -j $(JOBS) --target lumivara-compilar
	@cd $(WASM_BUILD) && ctest --output-on-failure

# The web edition's page, built into $(WEB_BUILD) from web/ with the npm
# packages its package-lock.json pins (npm ci, again only when the lock
# changes), the core from `make wasm`, the examples and the help document.
WEB_BUILD ?= $(BUILD)/web
WEB_PORTA ?= 8080
WEB_MODULOS = web/node_modules/.package-lock.json
$(WEB_MODULOS): web/package-lock.json web/package.json
	@echo "== Pacotes npm da página (npm ci)"
	@cd web && npm ci --no-audit --no-fund --loglevel=error
	@touch $@
web-deps: deps $(WEB_MODULOS)

web: web-deps wasm
	@node web/construir.mjs $(WASM_BUILD)/src/web $(WEB_BUILD)

# One archive of the built page, with the folder lumivara-web inside, that a
# web host unpacks anywhere below its root and serves as it is. Its dates are
# those of the last commit, its owner root and every file readable by all,
# so that the same sources give the same bytes.
VERSAO := $(shell grep -o 'lumivara VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
WEB_PACOTE ?= $(BUILD)/lumivara-web-$(VERSAO).tar.gz
web-pacote: web
	@epoca=$$(git log -1 --format=%ct 2>/dev/null || date +%s); \
	tar --sort=name --mtime=@$$epoca --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX \
	  --transform 's,^\.,lumivara-web,' -C $(WEB_BUILD) -cf - . | gzip -9n >$(WEB_PACOTE).novo
	@mv $(WEB_PACOTE).novo $(WEB_PACOTE)
	@echo "página para um servidor: $(WEB_PACOTE)"

web-servir: web
	@echo "Lumivara na web: http://127.0.0.1:$(WEB_PORTA)/ (Ctrl+C para parar)"
	@python3 -m http.server $(WEB_PORTA) --bind 127.0.0.1 --directory $(WEB_BUILD)

# The page in Debian's Chromium, headless, driven by puppeteer-core, against
# the native lumivara-compilar and lumivara-corrigir (found beside it); then
# the archive of web-pacote, unpacked below a site's root as a host serves it.
test-web: web-pacote
	@cmake --build $(BUILD) -j $(JOBS) --target lumivara-compilar lumivara-corrigir
	@node tests/web/pagina_test.mjs $(abspath $(WEB_BUILD)) \
	  $(abspath $(BUILD))/src/cli/lumivara-compilar
	@node tests/web/passos_test.mjs $(abspath $(WEB_BUILD))
	@node tests/web/pacote_test.mjs $(abspath $(WEB_PACOTE)) $(abspath web/node_modules)

# The core and lumivara-compilar for 64-bit ARM with Debian's cross compiler,
# and the core's tests under qemu-user: about 9 minutes on two busy cores
# (half building, half one long file test under the emulator), so not part
# of `make test`. Debian's cross C library has no iconv modules, which one
# clock test needs for a locale in ISO-8859-1, and the code page 850 test
# for its reference (the table is plain data, checked against glibc natively).
# The package check runs too: an arm64 package, the translator alone.
ARM_BUILD ?= build-aarch64
ARM_FLAGS ?= -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
             -DLUMIVARA_WORKBENCH=OFF
test-aarch64: deps
	@echo "== Núcleo para aarch64, testes no qemu-user ($(ARM_BUILD))"
	@cmake -S . -B $(ARM_BUILD) $(ARM_FLAGS) >/dev/null
	@cmake --build $(ARM_BUILD) -j $(JOBS)
	@cd $(ARM_BUILD) && ctest --output-on-failure -j $(JOBS) -LE dos \
	  -E '^(Relogio\.FormatosRegionaisEmWindows1252|Cp850\.CadaByteComoAGlibc)$$'

# The same package for 64-bit ARM, from the cross build (lumivara-compilar
# alone, as the workbench's Qt has no cross build here).
deb-aarch64: deps
	@cmake -S . -B $(ARM_BUILD) $(ARM_FLAGS) >/dev/null
	@cmake --build $(ARM_BUILD) -j $(JOBS)
	@cd $(ARM_BUILD) && cpack -G DEB

# `make test` on a plain Debian 12 made by debootstrap, from a clone of the
# last commit, as a new contributor's machine runs it (as root; long, so not
# part of `make test`).
test-debian-limpo:
	@bash scripts/debian-limpo.sh $(JOBS)

fuzz: deps
	@echo "== Fuzzing: $(FUZZ_SEGUNDOS) s por alvo ($(FUZZ_BUILD))"
	@cmake -S . -B $(FUZZ_BUILD) $(FUZZ_FLAGS) $(AVISOS) -DLUMIVARA_FUZZ_SEGUNDOS=$(FUZZ_SEGUNDOS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_alvos
	@cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

run: build
	@if [ -x $(BUILD)/src/workbench/lumivara ]; then \
	  $(BUILD)/src/workbench/lumivara; \
	else \
	  echo "O ambiente gráfico ainda não existe; eis o tradutor de linha de comando:"; \
	  $(BUILD)/src/cli/lumivara-compilar --help; \
	fi

bench: build web
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bash bench/run.sh $(BUILD)

install: build
	@cmake --install $(BUILD)

# The package's dates are those of the last commit (packaging/cpack-projeto.cmake.in),
# so that the same sources give the same bytes.
deb: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD) build-*
