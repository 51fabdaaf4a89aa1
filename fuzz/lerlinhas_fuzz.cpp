// Fuzz target for the line reader and the line writers.
// Random bytes become the whole file; lerlinhas, and the splitter that
// lumivara-compilar uses on a whole text, must hand over exactly the lines
// that a small splitter of the reading rules finds; gravarlinha must give
// exactly the bytes that its Ctrl-Z rule predicts, and the whole-text writer
// the same bytes as one gravarlinha per line (the reference writer). One temporary file is reused
// for every input so that an iteration costs a few system calls.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "linhaporlinha.h"
#include "util/arquivo.h"
#include "util/gravacao.h"

namespace {

using lumivara::kCtrlZ;
constexpr char kCR = '\r';
constexpr char kLF = '\n';

std::string arquivo;  // the reused temporary file

// The reading rules, written as plainly as possible: the text ends at the
// first Ctrl-Z; a line ends at CR, and an LF right after that CR belongs to
// the line end; the end is tested only after a line, so at least one comes.
std::vector<std::string> separarlinhas(std::string_view bytes) {
  std::string_view texto = bytes.substr(0, bytes.find(kCtrlZ));
  std::vector<std::string> linhas;
  std::size_t i = 0;
  while (true) {
    std::size_t fim = texto.find(kCR, i);
    if (fim == std::string_view::npos) fim = texto.size();
    linhas.emplace_back(texto.substr(i, fim - i));
    i = fim;
    if (i < texto.size() && texto[i] == kCR) ++i;
    if (i < texto.size() && texto[i] == kLF) ++i;
    if (i >= texto.size()) break;
  }
  return linhas;
}

// What gravarlinha leaves: the file cut at the first Ctrl-Z among its last
// 128 bytes, then the line and CR LF.
std::string acrescentar(std::string_view bytes, std::string_view linha) {
  std::size_t inicio = bytes.size() > 128 ? bytes.size() - 128 : 0;
  std::size_t z = bytes.find(kCtrlZ, inicio);
  std::string r(bytes.substr(0, z == std::string_view::npos ? bytes.size() : z));
  r += linha;
  r += "\r\n";
  return r;
}

void gravar(const uint8_t* dados, size_t tamanho) {
  int fd = ::open(arquivo.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0600);
  if (fd < 0) std::abort();
  size_t feito = 0;
  while (feito < tamanho) {
    ssize_t n = ::write(fd, dados + feito, tamanho - feito);
    if (n <= 0) std::abort();
    feito += static_cast<size_t>(n);
  }
  ::close(fd);
}

std::string ler() {
  std::string r;
  int fd = ::open(arquivo.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) r.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return r;
}

void falhar(const char* o_que) {
  std::fprintf(stderr, "divergencia: %s\n", o_que);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/lerlinhas-fuzz-XXXXXX";
  int fd = ::mkstemp(modelo.data());
  if (fd < 0) std::abort();
  ::close(fd);
  arquivo = modelo;
  std::atexit([] { ::unlink(arquivo.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  gravar(dados, tamanho);

  std::vector<std::string> lidas;
  lumivara::lerlinhas(arquivo, [&](std::string_view l) { lidas.emplace_back(l); });
  const std::vector<std::string> esperadas = separarlinhas(bytes);
  if (lidas != esperadas) falhar("lerlinhas");
  std::vector<std::string> daentrada;
  lumivara::separarlinhas(bytes, [&](std::string_view l) { daentrada.emplace_back(l); });
  if (daentrada != esperadas) falhar("separarlinhas da entrada padrao");

  // The input's first few pieces between LFs, as lines to write both ways.
  std::vector<std::string> texto;
  for (std::size_t i = 0; i <= tamanho && texto.size() < 8;) {
    std::size_t fim = std::min(bytes.find(kLF, i), tamanho);
    texto.emplace_back(bytes.substr(i, fim - i));
    i = fim + 1;
  }
  lumivara::criararquivo(arquivo);
  for (const auto& l : texto) lumivara::gravarlinha(arquivo, l);
  const std::string porlinha = ler();
  lumivara::gravartexto(arquivo, texto);
  if (ler() != porlinha) falhar("gravartexto");
  gravar(dados, tamanho);

  // The appended line is taken from the input too, so that it may hold any
  // byte; only its length is kept small.
  std::string_view linha = bytes.substr(0, tamanho ? dados[0] % 8 : 0);
  lumivara::gravarlinha(arquivo, linha);
  if (ler() != acrescentar(bytes, linha)) falhar("gravarlinha");
  return 0;
}
