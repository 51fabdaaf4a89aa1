// The layer between the file routines and the operating system: an open file
// closed on every way out, and the calls around it that retry on EINTR, wait
// on a descriptor left non-blocking and turn errno into the ErroES the user
// sees. Only the file routines of this library (and the reference writer the
// tests compare them with) use it.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <filesystem>
#include <string_view>
#include <utility>

#include "util/erro.h"

namespace lumivara {

// The name as the system calls take it. An empty name or one holding a NUL
// (which the kernel would silently cut) is an invalid name.
const char* nativo(const std::filesystem::path& nome);

// The folder of nome; "." for a bare name.
std::filesystem::path pastade(const std::filesystem::path& nome);

// Whether the folder of nome exists and still has a name (a folder removed
// while in use, such as the current one, counts as gone).
bool pastaexiste(const std::filesystem::path& nome);

// Throws the ErroES of an errno from an operation on nome: a missing name in
// a missing folder is the folder's fault, an invalid name.
[[noreturn]] void falhar(const std::filesystem::path& nome, int numero);
[[noreturn]] void falhar(int numero);

// An open file that is closed on every way out; fechar() reports the close's
// own failure, which on network or full disks is where write errors show up.
class Descritor {
 public:
  Descritor() = default;
  explicit Descritor(int fd) : fd_(fd) {}
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  ~Descritor();
  int get() const { return fd_; }
  void fechar();

 private:
  int fd_ = -1;
};

// open(2) with O_CLOEXEC, retried on EINTR; failures throw as falhar(nome, ...).
int abrir(const std::filesystem::path& nome, int modos, mode_t permissoes = 0);

// fstat(2) of an open file.
struct stat estado(int fd);

// Holds SIGPIPE back for this thread while writing into a pipe or socket, so
// that a reader that went away is the error EPIPE and does not end the program.
class SemSigpipe {
 public:
  explicit SemSigpipe(bool ativo);
  SemSigpipe(const SemSigpipe&) = delete;
  SemSigpipe& operator=(const SemSigpipe&) = delete;
  ~SemSigpipe();

 private:
  bool ativo_;
  bool japendente_ = false;
  sigset_t pipe_{};
  sigset_t antiga_{};
};

// Writes every byte of the pieces, or of dados, to fd: retried on EINTR and
// short writes, waiting while a non-blocking descriptor is full. A device that
// takes no byte at all is an I/O error rather than an endless loop.
void escrevertudo(int fd, struct iovec* partes, int n);
void escrevertudo(int fd, std::string_view dados);

// Waits until fd is ready for evento (POLLIN, POLLOUT).
void esperar(int fd, short evento);

}  // namespace lumivara
