#include "util/gravacao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "util/arquivo.h"
#include "util/descritor.h"
#include "util/literal1252.h"

namespace lumivara {

namespace {

constexpr std::size_t kCauda = 128;                   // bytes searched for an old Ctrl-Z
constexpr std::size_t kBloco = std::size_t{1} << 20;  // size of the pieces written

// Where a content goes as it is made: a file being written from its start.
// Into a new file, the disk's work on each piece starts as soon as it is
// written, so that the fsync at the end finds most of it already done.
class Saida {
 public:
  Saida(int fd, bool adiantar) : fd_(fd), adiantar_(adiantar) {}
  void escrever(std::string_view dados) {
    escrevertudo(fd_, dados);
    if (adiantar_) {
#ifndef __EMSCRIPTEN__  // the page's file system is memory, with nothing to start early
      ::sync_file_range(fd_, escrito_, static_cast<off_t>(dados.size()), SYNC_FILE_RANGE_WRITE);
#endif
    }
    escrito_ += static_cast<off_t>(dados.size());
  }
  off_t escrito() const { return escrito_; }

 private:
  int fd_;
  bool adiantar_;
  off_t escrito_ = 0;
};

// Writes a whole content through a Saida; it may be asked again from the
// start if the first way of writing could not be finished.
using Produtor = std::function<void(Saida&)>;

// Where a Ctrl-Z among the last 128 bytes of texto cuts it; texto.size() when
// there is none.
std::size_t cortectrlz(std::string_view texto) {
  const std::size_t inicio = texto.size() - std::min(texto.size(), kCauda);
  const std::size_t z = texto.find(kCtrlZ, inicio);
  return z == std::string_view::npos ? texto.size() : z;
}

// The file a name stands for once symbolic links are followed: the one to
// replace, with the links kept.
struct AlvoDaGravacao {
  std::filesystem::path caminho;
  bool existe = false;
  struct stat st {};
};

AlvoDaGravacao resolver(const std::filesystem::path& nome) {
  AlvoDaGravacao d;
  d.caminho = nome;
  for (int saltos = 0;; ++saltos) {
    if (::lstat(nativo(d.caminho), &d.st) != 0) {
      const int e = errno;
      if (e != ENOENT) falhar(e);
      if (!pastaexiste(d.caminho)) throw ErroES(CodigoES::NomeInvalido);
      d.existe = false;
      return d;
    }
    if (!S_ISLNK(d.st.st_mode)) {
      d.existe = true;
      return d;
    }
    if (saltos == 40) falhar(ELOOP);
    std::error_code ec;
    const std::filesystem::path alvo = std::filesystem::read_symlink(d.caminho, ec);
    if (ec) falhar(ec.value());
    d.caminho = alvo.is_absolute() ? alvo : d.caminho.parent_path() / alvo;
  }
}

bool direto(const struct stat& st) { return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode); }

// A folder where everyone may make names and only each name's owner may take
// it away (sticky and writable by all), as a class's shared folder or /tmp.
bool compartilhada(const std::filesystem::path& pasta, uid_t& dono) {
  struct stat st;
  if (::stat(nativo(pasta), &st) != 0) return false;
  dono = st.st_uid;
  return (st.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

// Whether the kernel would let this user follow, or open to write, what dono
// made in pasta (fs.protected_symlinks and fs.protected_regular): in a shared
// folder only what is the user's own or the folder owner's. The writer
// resolves links itself, where the kernel's rule is never asked, so the rule
// holds here whatever the machine's setting: a name that another user
// planted in a shared folder never leads the write to a file of this user.
bool alheio(const std::filesystem::path& pasta, uid_t dono) {
  uid_t donodapasta = 0;
  return compartilhada(pasta, donodapasta) && dono != ::geteuid() && dono != donodapasta;
}

const std::string kLigacaoAlheia =
    "O nome é uma ligação simbólica que outro usuário criou numa pasta compartilhada: "
    "seguindo-a, a gravação mudaria outro arquivo, por isso nada foi gravado. Apague a "
    "ligação ou grave com outro nome."_cp;
const std::string kArquivoAlheio =
    "O arquivo é de outro usuário, numa pasta compartilhada, e não pode ser substituído por "
    "você: nada foi gravado. Grave com outro nome."_cp;

// Refuses a name whose chain of symbolic links passes through one that the
// kernel would not follow for this user.
void conferirligacoes(const std::filesystem::path& nome) {
  std::filesystem::path atual = nome;
  for (int saltos = 0; saltos < 40; ++saltos) {
    struct stat st;
    if (::lstat(nativo(atual), &st) != 0 || !S_ISLNK(st.st_mode)) return;
    if (alheio(pastade(atual), st.st_uid)) throw ErroES(CodigoES::AcessoNegado, kLigacaoAlheia);
    std::error_code ec;
    const std::filesystem::path alvo = std::filesystem::read_symlink(atual, ec);
    if (ec) return;
    atual = alvo.is_absolute() ? alvo : atual.parent_path() / alvo;
  }
}

// Whether pasta lies on the device file system. Files are never made there:
// only the devices themselves are written into.
bool nosdispositivos(const std::filesystem::path& pasta) {
  struct stat p, dev, raiz;
  if (::stat(pasta.c_str(), &p) != 0 || ::stat("/dev", &dev) != 0 || ::stat("/", &raiz) != 0)
    return false;
  if (dev.st_dev != raiz.st_dev) return p.st_dev == dev.st_dev;
  return p.st_dev == dev.st_dev && p.st_ino == dev.st_ino;
}

bool podeescrever(const std::filesystem::path& nome, int& numero) {
  if (::faccessat(AT_FDCWD, nome.c_str(), W_OK, AT_EACCESS) == 0) return true;
  numero = errno;
  return false;
}

// The failures writing d would meet before any byte is written.
void verificar(const AlvoDaGravacao& d) {
  int numero = 0;
  if (d.existe) {
    if (S_ISDIR(d.st.st_mode)) throw ErroES(CodigoES::AcessoNegado);
    // A block device or socket holds no text and is no file to replace.
    if (!S_ISREG(d.st.st_mode) && !direto(d.st)) throw ErroES(CodigoES::AcessoNegado);
    if (!podeescrever(d.caminho, numero)) falhar(numero);
    if (direto(d.st)) return;
    // Renaming over a file needs no right to write into it: ask for it as
    // opening it to write would.
    if (alheio(pastade(d.caminho), d.st.st_uid))
      throw ErroES(CodigoES::AcessoNegado, kArquivoAlheio);
  }
  const std::filesystem::path pasta = pastade(d.caminho);
  if (nosdispositivos(pasta)) throw ErroES(CodigoES::AcessoNegado);
  if (!podeescrever(pasta, numero)) falhar(d.caminho, numero);
}

void gravardireto(const std::filesystem::path& nome, const Produtor& produtor) {
  // No O_TRUNC: devices and pipes have nothing to cut.
  Descritor fd(abrir(nome, O_WRONLY));
  const struct stat st = estado(fd.get());
  off_t escrito = 0;
  {
    SemSigpipe guarda(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    Saida saida(fd.get(), false);
    produtor(saida);
    escrito = saida.escrito();
  }
  // The name was swapped for a file since it was looked at: cut it as well.
  if (S_ISREG(st.st_mode) && ::ftruncate(fd.get(), escrito) != 0) falhar(errno);
  fd.fechar();
}

std::string nometemporario(const std::filesystem::path& final) {
  static std::atomic<unsigned> contador{0};
  struct timespec agora;
  clock_gettime(CLOCK_REALTIME, &agora);
  const unsigned long long semente = (static_cast<unsigned long long>(agora.tv_nsec) << 20) ^
                                     (static_cast<unsigned long long>(::getpid()) << 8) ^
                                     contador.fetch_add(1);
  char sufixo[32];
  std::snprintf(sufixo, sizeof sufixo, ".%llx.tmp", semente & 0xFFFFFFFFFFFFull);
  // Room for the suffix within the 255 bytes a name may take.
  const std::string base = final.filename().native().substr(0, 200);
  return (pastade(final) / ("." + base + sufixo)).native();
}

// The new content being made beside the file it replaces; removed on every
// way out unless it took the file's place.
class Temporario {
 public:
  Temporario() = default;
  Temporario(const Temporario&) = delete;
  Temporario& operator=(const Temporario&) = delete;
  ~Temporario() {
    if (!nome_.empty()) ::unlink(nome_.c_str());
  }

  // An unnamed file in the folder of final, so that a crash leaves nothing;
  // false where the file system cannot make one.
  bool abrirsemnome(const std::filesystem::path& final, mode_t permissoes) {
    for (;;) {
      const int fd = ::open(pastade(final).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissoes);
      if (fd >= 0) {
        fd_ = std::make_unique<Descritor>(fd);
        return true;
      }
      if (errno == EINTR) continue;
      if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
      falhar(final, errno);
    }
  }

  void abrircomnome(const std::filesystem::path& final, mode_t permissoes) {
    for (int tentativa = 0;; ++tentativa) {
      std::string nome = nometemporario(final);
      const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissoes);
      if (fd >= 0) {
        nome_ = std::move(nome);
        fd_ = std::make_unique<Descritor>(fd);
        return;
      }
      if (errno == EINTR || (errno == EEXIST && tentativa < 100)) continue;
      // A folder that exists but takes no new names, as /proc.
      if (errno == ENOENT && pastaexiste(final)) throw ErroES(CodigoES::AcessoNegado);
      falhar(final, errno);
    }
  }

  int fd() const { return fd_->get(); }

  // Gives the unnamed file a name; false where neither way of linking works
  // here (no /proc and no right to link by descriptor).
  bool nomear(const std::filesystem::path& final) {
    if (!nome_.empty()) return true;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd());
    for (int tentativa = 0;; ++tentativa) {
      std::string nome = nometemporario(final);
      int r = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW);
      if (r != 0 && (errno == ENOENT || errno == EPERM))
        r = ::linkat(fd(), "", AT_FDCWD, nome.c_str(), AT_EMPTY_PATH);
      if (r == 0) {
        nome_ = std::move(nome);
        return true;
      }
      if (errno == EEXIST && tentativa < 100) continue;
      if (errno == ENOENT || errno == EPERM) return false;
      falhar(errno);
    }
  }

  void fechar() { fd_->fechar(); }

  void substituir(const std::filesystem::path& final) {
    if (::rename(nome_.c_str(), final.c_str()) != 0) falhar(final, errno);
    nome_.clear();
  }

 private:
  std::unique_ptr<Descritor> fd_;
  std::string nome_;
};

// Writes the content into a new file beside d and renames it over d. Returns
// false, having changed nothing, when the unnamed way is not available here.
bool gravaratomico(const AlvoDaGravacao& d, const Produtor& produtor, bool semnome) {
  // An existing file's content is never readable by more people than before.
  const mode_t permissoes = d.existe ? 0600 : 0666;
  Temporario t;
  if (semnome) {
    if (!t.abrirsemnome(d.caminho, permissoes)) return false;
  } else {
    t.abrircomnome(d.caminho, permissoes);
  }
  if (d.existe) {
    // Only root may give the file back its owner; chown must come before
    // chmod, which it would otherwise undo for set-id bits.
    if (::geteuid() == 0 && ::fchown(t.fd(), d.st.st_uid, d.st.st_gid) != 0) falhar(errno);
    if (::fchmod(t.fd(), d.st.st_mode & 07777) != 0) falhar(errno);
  }
  Saida saida(t.fd(), true);
  produtor(saida);
  if (::fsync(t.fd()) != 0) falhar(errno);
  if (!t.nomear(d.caminho)) return false;
  t.fechar();
  t.substituir(d.caminho);
  // The rename itself reaches the disk with the folder; a folder that cannot
  // be synced is no failure of the write.
  const int pasta = ::open(pastade(d.caminho).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (pasta >= 0) {
    ::fsync(pasta);
    ::close(pasta);
  }
  return true;
}

}  // namespace

namespace {

// What a write to nome goes to. A device or a pipe is written straight
// through the name as given (porelenome), also when a link leads to it that
// only the kernel can follow: /dev/stdout to /proc/self/fd/1 to "pipe:[N]".
// So is an existing file that the links reach under no name there is to
// replace (an open file already deleted). Anything else is the file the
// links lead to, to be replaced whole.
AlvoDaGravacao destinode(const std::filesystem::path& nome, bool& porelenome) {
  conferirligacoes(nome);
  struct stat st;
  porelenome = false;
  if (::stat(nativo(nome), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    if (!direto(st)) throw ErroES(CodigoES::AcessoNegado);
    porelenome = true;
    return AlvoDaGravacao{nome, true, st};
  }
  AlvoDaGravacao d;
  try {
    d = resolver(nome);
  } catch (const ErroES&) {
    // The links lead where only the kernel can follow them.
    if (::stat(nativo(nome), &st) != 0 || !S_ISREG(st.st_mode)) throw;
    porelenome = true;
    return AlvoDaGravacao{nome, true, st};
  }
  if (d.existe || ::stat(nativo(nome), &st) != 0) return d;
  // An existing file the links reach under no name that exists.
  porelenome = true;
  return AlvoDaGravacao{nome, true, st};
}

}  // namespace

namespace {

void gravar(const std::filesystem::path& nome, const Produtor& produtor) {
  bool porelenome = false;
  const AlvoDaGravacao d = destinode(nome, porelenome);
  if (porelenome) {
    int numero = 0;
    if (!podeescrever(nome, numero)) falhar(numero);
    gravardireto(nome, produtor);
    return;
  }
  verificar(d);
  if (d.existe && direto(d.st)) {
    gravardireto(d.caminho, produtor);
    return;
  }
  if (!gravaratomico(d, produtor, true)) gravaratomico(d, produtor, false);
}

}  // namespace

void gravarconteudo(const std::filesystem::path& nome, std::string_view conteudo) {
  gravar(nome, [conteudo](Saida& saida) { saida.escrever(conteudo); });
}

void acrescentarlinha(std::string& conteudo, std::string_view linha) {
  conteudo.resize(cortectrlz(conteudo));
  conteudo += linha;
  conteudo += "\r\n";
}

namespace {

// Builds a text as acrescentarlinha would, line after line (ended by fim_,
// CR LF unless a document had another), but through one buffer of about kBloco bytes that goes out
// in pieces. Its last 128 bytes stay behind for the next line's Ctrl-Z cut; and so that no cut can
// ever reach back into what went out, nothing goes out while a Ctrl-Z lies among the 128 bytes
// before them. Only the place of the last Ctrl-Z is kept: the common text has none, and then a line
// costs two copies.
class Montador {
 public:
  Montador(Saida& saida, std::string_view fimdelinha) : saida_(saida), fim_(fimdelinha) {
    bloco_.reserve(kBloco + kCauda);
  }

  void linha(std::string_view linha) {
    if (z_ != kNenhum && z_ + kCauda >= bloco_.size()) cortar();
    const std::size_t inicio = bloco_.size();
    bloco_.append(linha);
    bloco_.append(fim_);
    const void* z = linha.empty() ? nullptr : ::memrchr(linha.data(), kCtrlZ, linha.size());
    if (z) z_ = inicio + static_cast<std::size_t>(static_cast<const char*>(z) - linha.data());
    if (bloco_.size() >= kBloco) despachar();
  }

  void terminar() { saida_.escrever(bloco_); }

 private:
  static constexpr std::size_t kNenhum = std::string::npos;

  // The cut of acrescentarlinha: at the first Ctrl-Z among the last 128 bytes.
  void cortar() {
    bloco_.resize(cortectrlz(bloco_));
    const void* z = ::memrchr(bloco_.data(), kCtrlZ, bloco_.size());
    z_ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - bloco_.data()) : kNenhum;
  }

  void despachar() {
    const std::size_t pronto = bloco_.size() - kCauda;
    if (z_ != kNenhum && z_ + kCauda >= pronto &&
        std::string_view(bloco_).substr(pronto - kCauda, kCauda).find(kCtrlZ) !=
            std::string_view::npos)
      return;
    saida_.escrever(std::string_view(bloco_).substr(0, pronto));
    bloco_.erase(0, pronto);
    z_ = z_ != kNenhum && z_ >= pronto ? z_ - pronto : kNenhum;
  }

  Saida& saida_;
  const std::string_view fim_;
  std::string bloco_;
  std::size_t z_ = kNenhum;  // the last Ctrl-Z in bloco_
};

}  // namespace

void gravartexto(const std::filesystem::path& nome,
                 const std::function<void(const Linhaproduzida&)>& produzir,
                 std::string_view fimdelinha) {
  gravar(nome, [&produzir, fimdelinha](Saida& saida) {
    Montador texto(saida, fimdelinha);
    produzir([&texto](std::string_view linha) { texto.linha(linha); });
    texto.terminar();
  });
}

void gravartexto(const std::filesystem::path& nome, std::span<const std::string> linhas) {
  gravar(nome, [linhas](Saida& saida) {
    Montador texto(saida, "\r\n");
    for (const std::string& linha : linhas) texto.linha(linha);
    texto.terminar();
  });
}

void verificargravacao(const std::filesystem::path& nome) {
  bool porelenome = false;
  const AlvoDaGravacao d = destinode(nome, porelenome);
  int numero = 0;
  if (!porelenome)
    verificar(d);
  else if (!podeescrever(nome, numero))
    falhar(numero);
}

void gravardescritor(int fd, std::string_view bytes) { escrevertudo(fd, bytes); }

}  // namespace lumivara
