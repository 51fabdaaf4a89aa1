/*
 * Empties a file, then grows it line by line, finding the end of the text afresh on each call;
 * since gravarlinha opens without O_CREAT, the file must exist first.
 */
#include "linhaporlinha.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "util/descritor.h"

namespace lumivara {

namespace {

constexpr std::size_t kCauda = 128;  // bytes searched for an old Ctrl-Z

}  // namespace

void criararquivo(const std::filesystem::path& nome) {
  Descritor fd(abrir(nome, O_WRONLY | O_CREAT | O_TRUNC, 0666));
  fd.fechar();
}

void gravarlinha(const std::filesystem::path& nome, std::string_view linha) {
  Descritor fd(abrir(nome, O_RDWR));
  const struct stat st = estado(fd.get());
  if (S_ISREG(st.st_mode)) {
    char cauda[kCauda];
    const auto tamanho = static_cast<std::size_t>(st.st_size);
    const std::size_t n = std::min(tamanho, kCauda);
    std::size_t lido = 0;
    while (lido < n) {
      const ssize_t r =
          ::pread(fd.get(), cauda + lido, n - lido, static_cast<off_t>(tamanho - n + lido));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) falhar(errno);
      if (r == 0) break;
      lido += static_cast<std::size_t>(r);
    }
    const std::string_view visto(cauda, lido);
    const std::size_t z = visto.find('\x1A');
    // In a 300-byte file the tail starts at 172: a Ctrl-Z at index 100 gives 272 and the file is
    // cut there, while none gives 172 + 128 = 300 and nothing is cut.
    const std::size_t fim = tamanho - n + (z == std::string_view::npos ? lido : z);
    if (fim != tamanho && ::ftruncate(fd.get(), static_cast<off_t>(fim)) != 0) falhar(errno);
    // pread leaves the offset at 0, so without this seek the line would overwrite the file's
    // start.
    if (::lseek(fd.get(), static_cast<off_t>(fim), SEEK_SET) < 0) falhar(errno);
  }
  char quebra[] = "\r\n";
  struct iovec partes[2] = {{const_cast<char*>(linha.data()), linha.size()}, {quebra, 2}};
  {
    SemSigpipe guarda(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    escrevertudo(fd.get(), partes, 2);
  }
  fd.fechar();
}

}  // namespace lumivara
