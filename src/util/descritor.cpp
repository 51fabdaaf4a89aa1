/*
 * Wraps the system calls on files so that callers see either a finished operation or an ErroES.
 * Names pass through nativo before abrir opens them, and a failure goes through falhar, which
 * reads the errno and, for a named file, may look at its folder too. escrevertudo loops over
 * partial writes and calls esperar when the descriptor is full.
 */
#include "util/descritor.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace lumivara {

// The pointer belongs to nome and is good only while nome lives unchanged.
const char* nativo(const std::filesystem::path& nome) {
  if (nome.empty() || nome.native().find('\0') != std::string::npos) {
    throw ErroES(CodigoES::NomeInvalido);
  }
  return nome.c_str();
}

std::filesystem::path pastade(const std::filesystem::path& nome) {
  std::filesystem::path pasta = nome.parent_path();
  return pasta.empty() ? std::filesystem::path(".") : pasta;
}

bool pastaexiste(const std::filesystem::path& nome) {
  struct stat st;
  return ::stat(pastade(nome).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_nlink > 0;
}

void falhar(const std::filesystem::path& nome, int numero) {
  if ((numero == ENOENT || numero == EPERM) && !pastaexiste(nome)) {
    throw ErroES(CodigoES::NomeInvalido);
  }
  throw ErroES::deerrno(numero);
}

void falhar(int numero) { throw ErroES::deerrno(numero); }

Descritor::~Descritor() {
  if (fd_ >= 0) ::close(fd_);
}

void Descritor::fechar() {
  // fd_ is cleared before the close, so when falhar throws, the destructor does not close the same
  // number again, which another open may have received by then.
  const int fd = std::exchange(fd_, -1);
  // Linux releases the descriptor even when close is interrupted.
  if (::close(fd) != 0 && errno != EINTR) falhar(errno);
}

int abrir(const std::filesystem::path& nome, int modos, mode_t permissoes) {
  const char* c = nativo(nome);
  for (;;) {
    const int fd = ::open(c, modos | O_CLOEXEC, permissoes);
    if (fd >= 0) return fd;
    if (errno != EINTR) falhar(nome, errno);
  }
}

struct stat estado(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) falhar(errno);
  return st;
}

SemSigpipe::SemSigpipe(bool ativo) : ativo_(ativo) {
  if (!ativo_) return;
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pendentes;
  sigpending(&pendentes);
  // Noted before blocking: a SIGPIPE that was already pending is not ours, and the destructor must
  // leave it for its owner.
  japendente_ = sigismember(&pendentes, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &antiga_);
}

SemSigpipe::~SemSigpipe() {
  if (!ativo_) return;
  // Our own SIGPIPE is consumed while still blocked; restoring the old mask first would deliver
  // it. The zero timeout makes this return at once when none is pending.
  if (!japendente_) {
    const struct timespec zero = {0, 0};
    while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &antiga_, nullptr);
}

void esperar(int fd, short evento) {
  pollfd p{fd, evento, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

// Advances the entries of partes in place, so the caller's array is used up afterwards.
void escrevertudo(int fd, struct iovec* partes, int n) {
  for (;;) {
    // Empty pieces are dropped first, so that a writev result of 0 can only mean that the device
    // took nothing.
    while (n > 0 && partes->iov_len == 0) {
      ++partes;
      --n;
    }
    if (n == 0) return;
    const ssize_t escrito = ::writev(fd, partes, n);
    if (escrito < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        esperar(fd, POLLOUT);
        continue;
      }
      falhar(errno);
    }
    if (escrito == 0) falhar(EIO);
    auto resta = static_cast<std::size_t>(escrito);
    // With pieces of 10 and 5 bytes and 12 written, the first is dropped and the second moves on
    // by 2, leaving 3 to write.
    while (n > 0 && resta > 0 && resta >= partes->iov_len) {
      resta -= partes->iov_len;
      ++partes;
      --n;
    }
    if (n > 0) {
      partes->iov_base = static_cast<char*>(partes->iov_base) + resta;
      partes->iov_len -= resta;
    }
  }
}

void escrevertudo(int fd, std::string_view dados) {
  // writev rejects more than SSIZE_MAX at once; pieces keep it simple.
  constexpr std::size_t kMaximo = std::size_t{1} << 30;
  while (!dados.empty()) {
    const std::size_t n = std::min(dados.size(), kMaximo);
    struct iovec parte = {const_cast<char*>(dados.data()), n};
    escrevertudo(fd, &parte, 1);
    dados.remove_prefix(n);
  }
}

}  // namespace lumivara
