#include "util/arquivo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "util/descritor.h"
#include "util/literal1252.h"
#include "util/memoria.h"

namespace lumivara {

namespace {

constexpr std::size_t kBloco = std::size_t{1} << 20;  // read size of lerlinhas

// Opens nome for reading, refusing a folder. The open itself never waits: a
// FIFO's would wait for a writer, so every name is opened non-blocking, and
// only what fstat shows of the file opened counts, whatever the name was
// when someone looked at it before. A FIFO stays non-blocking, and its
// reading waits only while a writer is there; anything else is read as
// it always was.
int abrirparaler(const std::filesystem::path& nome, struct stat& st) {
  const int fd = abrir(nome, O_RDONLY | O_NONBLOCK);
  const auto recusar = [fd](int numero) {
    ::close(fd);
    falhar(numero);
  };
  if (::fstat(fd, &st) != 0) recusar(errno);
  if (S_ISDIR(st.st_mode)) recusar(EISDIR);  // access denied, explained as a folder
  if (!S_ISFIFO(st.st_mode)) {
    const int modos = ::fcntl(fd, F_GETFL);
    if (modos < 0 || ::fcntl(fd, F_SETFL, modos & ~O_NONBLOCK) != 0) recusar(errno);
  }
  if (S_ISREG(st.st_mode)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd;
}

// A FIFO by name that gave nothing had no writer when it was opened (or one
// that wrote nothing): refused, as no program of the system is empty on
// purpose, rather than read as an empty text.
void exigiralgo(const struct stat& st, bool leualgo) {
  if (S_ISFIFO(st.st_mode) && !leualgo) {
    throw ErroES(CodigoES::AcessoNegado,
                 "O nome é de um FIFO (um cano com nome, por onde um programa passa dados a "
                 "outro), e nada chegou por ele: nenhum programa escrevia nele quando foi "
                 "aberto."_cp);
  }
}

}  // namespace

void lerlinhas(const std::filesystem::path& nome,
               const std::function<void(std::string_view)>& acao) {
  struct stat st;
  Descritor fd(abrirparaler(nome, st));
  std::size_t tamanho = kBloco;
  // One more byte than the file, so that a small file takes one read.
  if (S_ISREG(st.st_mode)) {
    tamanho = std::clamp<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, 4096, kBloco);
  }
  const std::unique_ptr<char[]> bloco(new char[tamanho]);

  std::string partida;   // start of a line that runs past the block
  bool pularlf = false;  // the block before ended with a CR
  bool entregou = false;
  bool leualgo = false;
  for (bool fimdotexto = false; !fimdotexto;) {
    ssize_t lido = ::read(fd.get(), bloco.get(), tamanho);
    if (lido < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        esperar(fd.get(), POLLIN);
        continue;
      }
      falhar(errno);
    }
    if (lido == 0) break;
    leualgo = true;
    const char* p = bloco.get();
    const char* fim = p + lido;
    if (const void* z = std::memchr(p, kCtrlZ, static_cast<std::size_t>(lido))) {
      fim = static_cast<const char*>(z);
      fimdotexto = true;
    }
    if (pularlf && p < fim && *p == '\n') ++p;
    pularlf = false;
    BuscaCR busca(p, fim);
    while (p < fim) {
      const char* cr = busca.proximo();
      if (cr == nullptr) {
        partida.append(p, fim);
        break;
      }
      if (partida.empty()) {
        acao(std::string_view(p, static_cast<std::size_t>(cr - p)));
      } else {
        partida.append(p, cr);
        acao(partida);
        partida.clear();
      }
      entregou = true;
      p = cr + 1;
      if (p < fim) {
        if (*p == '\n') ++p;
      } else if (!fimdotexto) {
        pularlf = true;
      }
    }
  }
  exigiralgo(st, leualgo);
  // The end is tested only after a line, so there is always one; a text that
  // ends with a line break has no empty line after it.
  if (!partida.empty() || !entregou) acao(partida);
  fd.fechar();
}

std::string lerconteudo(const std::filesystem::path& nome) {
  std::string dados;
  lerconteudo(nome, dados);
  return dados;
}

void lerconteudo(const std::filesystem::path& nome, std::string& dados) {
  dados.clear();
  struct stat st;
  Descritor fd(abrirparaler(nome, st));
  lerdescritor(fd.get(), dados);
  exigiralgo(st, !dados.empty());
  fd.fechar();
}

void lerdescritor(int fd, std::string& dados) {
  dados.clear();
  // A regular file is read into a buffer of what is left of it, with one more
  // byte so that its end is found without growing.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t posicao = ::lseek(fd, 0, SEEK_CUR);
    if (posicao >= 0 && posicao < st.st_size) {
      if (static_cast<std::uintmax_t>(st.st_size - posicao) > kMaiorTexto) falhar(EFBIG);
      dados.reserve(static_cast<std::size_t>(st.st_size - posicao) + 1);
      prepararmemoria(dados.data(), dados.capacity());
    }
  }
  std::size_t lidos = 0;
  for (;;) {
    // A regular file's room is reserved; anything else grows by doubling, up
    // to one byte past the most a text may have, which is then one too many.
    // That last step goes there at once: a string grown by less than double
    // doubles anyway.
    if (lidos == dados.size()) {
      if (lidos > kMaiorTexto) {
        dados.clear();
        dados.shrink_to_fit();
        falhar(EFBIG);
      }
      std::size_t tamanho = std::max({dados.capacity(), 2 * dados.size(), std::size_t{4096}});
      if (tamanho >= kMaiorTexto) tamanho = kMaiorTexto + 1;
      dados.resize(tamanho);
    }
    const ssize_t n = ::read(fd, dados.data() + lidos, dados.size() - lidos);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        esperar(fd, POLLIN);
        continue;
      }
      const int numero = errno;
      dados.resize(lidos);
      falhar(numero);
    }
    if (n == 0) break;
    const char* novos = dados.data() + lidos;
    lidos += static_cast<std::size_t>(n);
    // Nothing after a Ctrl-Z is text, and an endless device has one soon.
    if (std::memchr(novos, kCtrlZ, static_cast<std::size_t>(n)) != nullptr) break;
  }
  dados.resize(lidos);
}

std::size_t contarpartes(std::string_view texto) noexcept {
  // As many lines as CRs, and one more for text after the last line end.
  const char* const fim = texto.data() + texto.size();
  BuscaCR busca(texto.data(), fim);
  std::size_t n = 0;
  const char* ultimo = nullptr;
  for (const char* cr; (cr = busca.proximo()) != nullptr; ++n) ultimo = cr;
  if (ultimo == nullptr) return 1;
  const char* resto = ultimo + 1;
  if (resto < fim && *resto == '\n') ++resto;
  return n + (resto < fim ? 1 : 0);
}

bool arquivoexiste(const std::filesystem::path& nome) {
  if (nome.empty() || nome.native().find('\0') != std::string::npos) return false;
  struct stat st;
  return ::stat(nome.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace lumivara
