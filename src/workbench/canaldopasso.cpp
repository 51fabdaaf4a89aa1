/*
 * Lets the workbench follow a batch file running in DOS and hold it at each stop, through two
 * files in a shared folder. PASSOS.LOG brings fixed-size records, which novas() turns into
 * arrivals numbered from 1; SIGA.BIN takes back the count that liberar() writes. The constructor
 * must run before DOS starts, as it removes the old log, puts PASSO.COM in place and sets the
 * count to 0. arquivodopasso() writes the batch file whose calls to PASSO.COM carry the words
 * lerregistro() later reads back.
 */
#include "workbench/canaldopasso.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <optional>

#include "util/erro.h"
#include "util/gravacao.h"

namespace lumivara {

namespace {

constexpr std::size_t kRegistro = 130;  // REGISTRO in passo.asm
constexpr const char* kLog = "PASSOS.LOG";
constexpr const char* kSiga = "SIGA.BIN";
constexpr std::string_view kChamada = "@Y:\\PASSO.COM ";
constexpr std::string_view kArgumentos = " %1 %2 %3 %4 %5 %6 %7 %8 %9";

// ECHO ON or ECHO OFF (with or without '@', in any case): the state it sets.
std::optional<bool> ecodalinha(std::string_view linha) {
  std::string palavras;
  for (char c : linha) {
    if (c == '@' && palavras.empty()) continue;
    if (c == ' ' || c == '\t') {
      if (!palavras.empty() && palavras.back() != ' ') palavras += ' ';
      continue;
    }
    palavras += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!palavras.empty() && palavras.back() == ' ') palavras.pop_back();
  if (palavras == "ECHO ON") return true;
  if (palavras == "ECHO OFF") return false;
  return std::nullopt;
}

// Lowest byte first, whatever the host's own order: 258 becomes 02 01 00 00.
std::string quatrobytes(std::uint32_t n) {
  return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
          static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
}

// The words of a command tail: the line's number, then the arguments.
std::vector<std::string> palavras(std::string_view cauda) {
  std::vector<std::string> todas;
  std::size_t i = 0;
  while (i < cauda.size()) {
    while (i < cauda.size() && (cauda[i] == ' ' || cauda[i] == '\t')) ++i;
    const std::size_t inicio = i;
    while (i < cauda.size() && cauda[i] != ' ' && cauda[i] != '\t') ++i;
    if (i > inicio) todas.emplace_back(cauda.substr(inicio, i - inicio));
  }
  return todas;
}

// Record layout: byte 0 is the mark novas() checks, byte 1 the ERRORLEVEL, byte 2 the tail's
// length, and the tail follows from byte 3. The limit of 127 keeps a bad length inside the record,
// as 3 + 127 = 130. A tail of "+12 3 abc" gives linha 12, parada 3 and the one argument "abc";
// missing words leave their fields as they were.
Chegada lerregistro(std::string_view r, std::uint32_t numero) {
  Chegada c;
  c.numero = numero;
  c.errorlevel = static_cast<unsigned char>(r[1]);
  const std::size_t tamanho = std::min<std::size_t>(static_cast<unsigned char>(r[2]), 127);
  std::vector<std::string> p = palavras(r.substr(3, tamanho));
  if (!p.empty()) {
    std::string_view numero = p.front();
    // The "+" is the mark arquivodopasso() adds where ECHO is on; it is no part of the number.
    if (numero.starts_with('+')) numero.remove_prefix(1);
    for (char d : numero) {
      if (d < '0' || d > '9') break;
      c.linha = c.linha * 10 + static_cast<std::size_t>(d - '0');
    }
    if (p.size() > 1)
      for (char d : p[1]) {
        if (d < '0' || d > '9') break;
        c.parada = c.parada * 10 + static_cast<std::size_t>(d - '0');
      }
    if (p.size() > 2) c.argumentos.assign(p.begin() + 2, p.end());
  }
  return c;
}

}  // namespace

CanalDoPasso::CanalDoPasso(std::filesystem::path pasta) : pasta_(std::move(pasta)) {
  std::error_code e;
  // A log that does not exist is no error here; one that cannot be removed is, since its old
  // records would be read as new arrivals.
  std::filesystem::remove(pasta_ / kLog, e);
  if (e) throw ErroES::deerrno(e.value());
  gravarconteudo(pasta_ / "PASSO.COM", programadopasso());
  liberar(0);
}

std::vector<Chegada> CanalDoPasso::novas() {
  std::vector<Chegada> chegadas;
  const int fd = ::open((pasta_ / kLog).c_str(), O_RDONLY | O_CLOEXEC);
  // No log to open counts as no arrivals yet, not as a failure.
  if (fd < 0) return chegadas;
  char bloco[8192];
  for (;;) {
    // Reads on from posicao_, so each call takes in only what was added since the last one.
    const ssize_t n = ::pread(fd, bloco, sizeof bloco, static_cast<off_t>(posicao_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    posicao_ += static_cast<std::uint64_t>(n);
    lido_.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::size_t usado = 0;
  // Takes whole records only: with 300 bytes at hand it uses 260 and leaves 40 in lido_ for the
  // next call to complete.
  for (; lido_.size() - usado >= kRegistro; usado += kRegistro) {
    const std::string_view r(lido_.data() + usado, kRegistro);
    // DOS wrote it whole or not at all: a record of another kind means the
    // log is not PASSO.COM's, and nothing after it can be trusted.
    if (r[0] != 'P') break;
    chegadas.push_back(lerregistro(r, ++registros_));
  }
  // A record that stopped the loop by its mark stays at the front, so later calls stop at it too.
  lido_.erase(0, usado);
  return chegadas;
}

void CanalDoPasso::liberar(std::uint32_t n) {
  // Four bytes written in place: PASSO.COM reads either the old count or the new.
  const std::string bytes = quatrobytes(n);
  const std::filesystem::path nome = pasta_ / kSiga;
  // Without O_TRUNC, because emptying the file first would let a reader find it with no count in
  // it.
  const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw ErroES::deerrno(errno);
  const ssize_t escritos = ::pwrite(fd, bytes.data(), bytes.size(), 0);
  // Saved at once, since close may overwrite errno.
  const int erro = errno;
  ::close(fd);
  if (escritos != static_cast<ssize_t>(bytes.size())) throw ErroES::deerrno(erro);
}

FormaDoPasso CanalDoPasso::forma() {
  return {{std::string(kChamada) + "{linha} {parada}" + std::string(kArgumentos)}};
}

std::string CanalDoPasso::arquivodopasso(const LoteDoPasso& lote) {
  const Listagem& listagem = lote.listagem();
  std::vector<bool> parada(listagem.size(), false);
  for (const Parada& p : lote.paradas())
    if (p.primeira < parada.size()) parada[p.primeira] = true;
  std::string bytes;
  bytes.reserve(listagem.bytes().size() + 64);
  // DOS starts a batch file with ECHO on.
  bool eco = true;
  for (std::size_t i = 0; i < listagem.size(); ++i) {
    std::string_view linha = listagem[i];
    // While ECHO is on, a stop's number gets a "+": "12 3" becomes "+12 3". The state follows the
    // listing from top to bottom, not the jumps the batch file may make.
    if (parada[i] && eco && linha.starts_with(kChamada)) {
      bytes += kChamada;
      bytes += '+';
      linha.remove_prefix(kChamada.size());
    } else if (const std::optional<bool> muda = ecodalinha(linha)) {
      // Counts from the next line on; the ECHO line itself goes out unchanged.
      eco = *muda;
    }
    bytes += linha;
    bytes += "\r\n";
  }
  bytes += kChamada;
  bytes += eco ? "+0 0" : "0 0";
  bytes += kArgumentos;
  bytes += "\r\n";
  return bytes;
}

}  // namespace lumivara
