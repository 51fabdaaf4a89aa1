#include "cli/es.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace lumivara {
namespace {

// A descriptor left non-blocking by whoever started us: wait until it is ready.
void esperar(int fd, short evento) {
  pollfd p{fd, evento, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string lerdescritor(int fd) {
  std::string dados;
  std::size_t lidos = 0;
  for (;;) {
    if (dados.size() - lidos < 4096) dados.resize(dados.size() < 8192 ? 16384 : dados.size() * 2);
    ssize_t n = ::read(fd, dados.data() + lidos, dados.size() - lidos);
    if (n > 0) {
      lidos += static_cast<std::size_t>(n);
    } else if (n == 0) {
      dados.resize(lidos);
      return dados;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      esperar(fd, POLLIN);
    } else if (errno != EINTR) {
      throw ErroES::deerrno(errno);
    }
  }
}

void gravardescritor(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      throw ErroES::deerrno(EIO);  // a device that takes nothing would loop forever
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      esperar(fd, POLLOUT);
    } else if (errno != EINTR) {
      throw ErroES::deerrno(errno);
    }
  }
}

void separarlinhas(std::string_view bytes, const std::function<void(std::string_view)>& acao) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  for (;;) {
    std::size_t fim = bytes.find('\r');
    acao(bytes.substr(0, fim));
    if (fim == std::string_view::npos) return;
    fim += fim + 1 < bytes.size() && bytes[fim + 1] == '\n' ? 2 : 1;
    bytes.remove_prefix(fim);
    if (bytes.empty()) return;
  }
}

}  // namespace lumivara
