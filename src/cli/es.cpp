#include "cli/es.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "util/memoria.h"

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
  // A file given as input is read into a buffer of its size, with room for
  // the read that finds its end.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t posicao = ::lseek(fd, 0, SEEK_CUR);
    if (posicao >= 0 && posicao < st.st_size) {
      dados.reserve(static_cast<std::size_t>(st.st_size - posicao) + 4096);
      prepararmemoria(dados.data(), dados.capacity());
    }
  }
  std::size_t lidos = 0;
  for (;;) {
    if (dados.size() - lidos < 4096) {
      dados.resize(std::max(dados.capacity(), dados.size() < 8192 ? 16384 : dados.size() * 2));
    }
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

}  // namespace lumivara
