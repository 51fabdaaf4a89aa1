/*
 * Checks a file library's line reader, its line-by-line and whole-text writers, its write check
 * and its regular-file test against real files, links, devices, pipes and small mounts. Plain
 * stream helpers put bytes on disk and fetch them again without the library, so an error shared by
 * its reader and writers still shows. An outcome becomes a string, "no error" or message and code,
 * so a test can collect results while the process is in an odd state (current folder gone, no
 * descriptors left, stdout redirected), put that state back, and only then compare. Folder
 * listings taken after the calls reveal leftover files. Steps that cannot be undone, or that might
 * block, run in a child process.
 */
#include "util/arquivo.h"

#include "emfilho.h"
#include "linhaporlinha.h"
#include "util/cp1252.h"
#include "util/gravacao.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lumivara {
namespace {

namespace fs = std::filesystem;
// Serves as both user and group number. Root passes permission checks, so tests about refused
// access switch to this id or give files to it.
constexpr uid_t kNobody = 65534;
using Linhas = std::vector<std::string>;

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and the
// calling test goes on.
void escrever(const fs::path& nome, std::string_view bytes) {
  std::ofstream f(nome, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(f.good()) << nome;
}

// Reads up to end of file without asking for a size, so it also works on pipes and on /proc
// entries. A file that cannot be opened gives "", the same as an empty one.
std::string ler(const fs::path& nome) {
  std::ifstream f(nome, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Copies each view into a string of its own, so the result does not depend on how long the reader
// keeps its buffer. Errors pass through to the caller, usually falha.
Linhas linhasde(const fs::path& nome) {
  Linhas v;
  lerlinhas(nome, [&](std::string_view l) { v.emplace_back(l); });
  return v;
}

// The message of the ErroES that acao throws, with its code behind it.
std::string falha(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const ErroES& e) {
    return std::string(e.what()) + " [" + std::to_string(e.codigo()) + "]";
  } catch (const std::exception& e) {
    return std::string("other exception: ") + e.what();
  }
  // Success is a string too, so one comparison covers both outcomes, and an unexpected success
  // shows up as "no error" in the failure text.
  return "no error";
}

// A set makes the comparison independent of the order in which the system lists names. Comparing
// the whole set also catches a temporary file left behind, not just a missing name.
std::set<std::string> nomesem(const fs::path& pasta) {
  std::set<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.insert(e.path().filename());
  return nomes;
}

// Uses lstat, so a symbolic link would report itself and not its target. If the call fails, the
// failure is recorded and a zeroed struct comes back.
struct stat estadode(const fs::path& nome) {
  struct stat st {};
  EXPECT_EQ(::lstat(nome.c_str(), &st), 0) << nome;
  return st;
}

// Gives each test a folder of its own and remembers the mounts made inside it, which have to go
// before the folder can be deleted.
class Arquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the template must be a writable string that ends
    // in them.
    std::string modelo = ::testing::TempDir() + "lumivara-arquivo-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta_ = modelo;
  }

  void TearDown() override {
    // Unmount first: a mount point cannot be removed while something is mounted on it, and a
    // read-only mount would refuse the deletions. MNT_DETACH takes the mount out of the tree even
    // if something still uses it.
    for (const auto& m : montagens_) ::umount2(m.c_str(), MNT_DETACH);
    std::error_code ec;
    // The error_code form does not throw on a file system error, so a failed clean-up does not
    // turn into a test failure.
    fs::remove_all(pasta_, ec);
  }

  // Takes a std::string and not a C string, so a name with a NUL inside arrives whole. The name
  // must be relative, since path's operator/ drops the folder in front of an absolute one.
  fs::path em(const std::string& nome) const { return pasta_ / nome; }

  // A small tmpfs of our own at ponto; false where this system allows none.
  bool montar(const fs::path& ponto, const char* opcoes) {
    fs::create_directories(ponto);
    // Mounting takes privileges that a test run may lack. On failure errno is still the one from
    // mount, and the callers print it in their skip message.
    if (::mount("tmpfs", ponto.c_str(), "tmpfs", 0, opcoes) != 0) return false;
    montagens_.push_back(ponto);
    return true;
  }

  // Changes an existing mount, so the source and type arguments are ignored and may be null. Files
  // the test needs must be written before this call.
  static bool somenteleitura(const fs::path& ponto) {
    return ::mount(nullptr, ponto.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  fs::path pasta_;
  // Holds only the points where mount succeeded, so TearDown does not try to unmount the others.
  std::vector<fs::path> montagens_;
};

// A CR ends a line and takes a directly following LF with it; a lone LF is ordinary text; Ctrl-Z
// (0x1A) ends the whole text. So "a\r\r\n" is "a" and "", while "a\r\n\n" is "a" and "\n". A final
// line end opens no further line, yet an empty file still gives one empty line.
TEST_F(Arquivo, LerLinhas) {
  struct Caso {
    std::string bytes;
    Linhas linhas;
  };
  // The literals are split after \x1A because a hex escape takes in every hex digit that follows,
  // and "b" is one. The case with a NUL passes explicit lengths, as a plain literal would stop at
  // the NUL.
  const Caso casos[] = {
      {"", {""}},
      {"\r\n", {""}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a\nb\n"}},
      {"a\r\n\x1A"
       "b",
       {"a"}},
      {"a\rb", {"a", "b"}},
      {"\x1A", {""}},
      {"\x1A\r\nb", {""}},
      {"a\x1A"
       "b\r\nc",
       {"a"}},
      {"a\r\r\n", {"a", ""}},
      {"a\r\n\n", {"a", "\n"}},
      {"\r", {""}},
      {"\r\r", {"", ""}},
      {"a\r\n\x1A", {"a"}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  const fs::path nome = em("t.txt");
  for (const auto& c : casos) {
    escrever(nome, c.bytes);
    EXPECT_EQ(linhasde(nome), c.linhas) << testing::PrintToString(c.bytes);
  }
}

TEST_F(Arquivo, LinhasQueAtravessamBlocos) {
  // The reader takes 1 MiB at a time: put line ends on and around that edge,
  // and lines longer than several blocks.
  constexpr std::size_t kBloco = std::size_t{1} << 20;
  const fs::path nome = em("grande.txt");
  // With CR LF the three sizes move the line end across the edge. At kBloco - 2 the pair fills the
  // last two bytes of the block; at kBloco - 1 the CR is the last byte and its LF opens the next
  // block; at kBloco both lie in the second block. The middle case needs the reader to remember
  // the CR, or "x" would come out as "\nx".
  for (std::size_t tamanho : {kBloco - 2, kBloco - 1, kBloco}) {
    for (const char* fimdelinha : {"\r\n", "\r"}) {
      // The short lines after each long one show that reading finds its place again once a line
      // has spanned several blocks.
      const Linhas esperadas = {std::string(tamanho, 'a'), "x", std::string(3 * kBloco + 7, 'c'),
                                "", "d"};
      std::string bytes;
      for (const auto& l : esperadas) bytes += l + fimdelinha;
      escrever(nome, bytes);
      // fimdelinha[1] is the LF of "\r\n" or the terminating NUL of "\r", which picks the label.
      EXPECT_EQ(linhasde(nome), esperadas) << tamanho << (fimdelinha[1] ? " CR LF" : " CR");
    }
  }
  // The Ctrl-Z lies in the second block and the z's run on into a third. Reading must stop for
  // good at the Ctrl-Z and not pick up again with the next block.
  escrever(nome, std::string(kBloco + 10, 'a') +
                     "\r\nb\x1A"
                     "c\r\n" +
                     std::string(kBloco, 'z'));
  EXPECT_EQ(linhasde(nome), (Linhas{std::string(kBloco + 10, 'a'), "b"}));
}

TEST_F(Arquivo, GravarLinhaPorLinhaELerDeVolta) {
  const fs::path nome = em("prog.lum");
  escrever(nome, std::string(100000, 'v'));
  // The name already holds 100,000 bytes, so creating must empty an existing file and not just
  // open it.
  criararquivo(nome);
  EXPECT_EQ(fs::file_size(nome), 0u);
  // No lines and one empty line read back alike: the first is stored as zero bytes and the second
  // as "\r\n", and both give {""}.
  EXPECT_EQ(linhasde(nome), Linhas{""});
  // Each call gets the name and adds one line with its CR LF at the end of the file, so the order
  // of calls is the order of the lines.
  for (const char* l : {"a", "", "b"}) gravarlinha(nome, l);
  EXPECT_EQ(ler(nome), "a\r\n\r\nb\r\n");
  EXPECT_EQ(linhasde(nome), (Linhas{"a", "", "b"}));

  criararquivo(em("novo.lum"));
  EXPECT_EQ(ler(em("novo.lum")), "");
}

// Before adding a line, gravarlinha looks at the last 128 bytes of the file and cuts from the
// first Ctrl-Z found there. "a\x1A\r\n\x1A" therefore shrinks to "a", not to "a\x1A\r\n", and
// adding "b" gives "ab\r\n".
TEST_F(Arquivo, GravarLinhaCortaOCtrlZDoFim) {
  struct Caso {
    std::string antes, linha, depois;
  };
  const std::string y100(100, 'y');
  // The last two cases sit on either side of the limit. A Ctrl-Z and 127 y's are 128 bytes, so the
  // Ctrl-Z is in reach and the whole file is cut. With 128 y's it is byte 129 from the end and
  // stays, and "b" follows the y's directly, as no line end is put before a new line.
  const Caso casos[] = {
      {"", "", "\r\n"},
      {"a\r\n\x1A", "b", "a\r\nb\r\n"},
      {"a\x1A\r\n\x1A", "b", "ab\r\n"},
      {y100 + "\x1A" + "q\x1Aq", "b", y100 + "b\r\n"},
      // Only the last 128 bytes are searched.
      {"\x1A" + std::string(127, 'y'), "b", "b\r\n"},
      {"\x1A" + std::string(128, 'y'), "b", "\x1A" + std::string(128, 'y') + "b\r\n"},
  };
  const fs::path nome = em("t.bat");
  for (const auto& c : casos) {
    escrever(nome, c.antes);
    gravarlinha(nome, c.linha);
    EXPECT_EQ(ler(nome), c.depois) << testing::PrintToString(c.antes);
  }
}

TEST_F(Arquivo, TextoInteiroDaOsMesmosBytesQueLinhaPorLinha) {
  // In {"a\x1A", "b"} the first line is stored as "a\x1A\r\n"; adding the second cuts back to "a",
  // leaving "ab\r\n". A Ctrl-Z in the last line survives because no later line comes to cut it:
  // the text with "x\x1Ay" ends up as "xz\r\n\x1A\r\n".
  const Linhas textos[] = {
      {},
      {""},
      {"a", "", "b"},
      {"ECHO OFF", "caf\xE9 \x80", "a\nb"},
      {"a\x1A", "b"},           // gravarlinha cuts the Ctrl-Z away
      {"x\x1Ay", "z", "\x1A"},  // ...and keeps the last one
      {std::string(200, 'p') + "\x1A", "q"},
      {"\x1A" + std::string(200, 'p'), "q"},  // too far back to be cut
  };
  for (const auto& linhas : textos) {
    // Starts the file empty for each text; gravarlinha only appends, so lines of the previous
    // round would otherwise remain.
    criararquivo(em("linha.bat"));
    for (const auto& l : linhas) gravarlinha(em("linha.bat"), l);
    // The old content is longer than the texts here, so bytes left over from it would show as a
    // tail after the new text.
    escrever(em("texto.bat"), std::string(5000, 'v'));
    gravartexto(em("texto.bat"), linhas);
    EXPECT_EQ(ler(em("texto.bat")), ler(em("linha.bat"))) << testing::PrintToString(linhas);
    // The same text built a line at a time in memory.
    std::string conteudo;
    // acrescentarlinha has to make the same cuts on the string as gravarlinha makes on the file,
    // which lets the long-text test below use it as its reference.
    for (const auto& l : linhas) acrescentarlinha(conteudo, l);
    EXPECT_EQ(conteudo, ler(em("linha.bat"))) << testing::PrintToString(linhas);
  }
  gravartexto(em("novo.bat"), Linhas{"a", "b"});
  EXPECT_EQ(ler(em("novo.bat")), "a\r\nb\r\n");
  EXPECT_EQ(nomesem(pasta_), (std::set<std::string>{"linha.bat", "texto.bat", "novo.bat"}));
}

// The whole-text writer sends a long text out in pieces while it is still
// cutting Ctrl-Z's off its end: a cut near a piece's edge must come out as
// the text built in memory does.
TEST_F(Arquivo, TextoLongoEmPedacosCortaComoNaMemoria) {
  // Each line is stored as 102 bytes, and the next one cuts its last three (Ctrl-Z, CR, LF). What
  // remains is 30,000 times 99 p's and one final Ctrl-Z with its line end: 2,970,003 bytes, with a
  // cut at every join.
  Linhas cortadas(30000, std::string(99, 'p') + "\x1A");  // each cut by the next
  // Random lines, a Ctrl-Z in one of every `raridade` of them.
  const auto misturadas = [](std::uint32_t raridade) {
    Linhas linhas;
    std::uint32_t x = 7;
    for (std::size_t total = 0; total < (std::size_t{3} << 20);) {
      // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same lines on
      // every run, so a failure can be repeated.
      x = x * 1103515245 + 12345;
      std::string linha((x >> 8) % 300, 'a' + static_cast<char>(x % 26));
      // The length can be 0 (it runs from 0 to 299), and the remainder by linha.size() would then
      // divide by zero; hence the test for an empty line comes first.
      if (!linha.empty() && (x >> 16) % raridade == 0) linha[(x >> 4) % linha.size()] = '\x1A';
      // Counts the two bytes of the line end as well, so the loop moves towards its 3 MiB even on
      // empty lines. The count ignores cuts, so the written text can be shorter.
      total += linha.size() + 2;
      linhas.push_back(std::move(linha));
    }
    return linhas;
  };
  // Three densities of cuts: at every line, at about one line in 5, and at about one in 3000,
  // where long stretches go out with nothing to cut.
  for (const Linhas& linhas : {cortadas, misturadas(5), misturadas(3000)}) {
    std::string conteudo;
    for (const auto& l : linhas) acrescentarlinha(conteudo, l);
    gravartexto(em("longo.bat"), linhas);
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print both texts, megabytes each, on a
    // mismatch.
    EXPECT_TRUE(ler(em("longo.bat")) == conteudo) << linhas.size() << " lines";
    // The same through the writer that takes the lines as they are made.
    gravartexto(em("longo.bat"), [&linhas](const Linhaproduzida& linha) {
      // This overload is handed a function and passes it a sink; the function calls the sink once
      // per line, so the writer need not be given a finished list.
      for (const auto& l : linhas) linha(l);
    });
    EXPECT_TRUE(ler(em("longo.bat")) == conteudo) << linhas.size() << " lines, made";
  }
}

// Pins the message and code for each kind of failure. A missing file in an existing folder is 2, a
// missing or impossible folder is 3, and a folder used as a file is 5. An errno without a message
// of its own comes out as "I/O error N": /dev/full answers writes with ENOSPC, which is 28.
TEST_F(Arquivo, FalhasDaTabela) {
  escrever(em("arq.txt"), "a\r\n");
  fs::create_directory(em("pasta"));
  struct Caso {
    const char* descricao;
    std::function<void()> acao;
    const char* esperado;
  };
  const Linhas texto = {"a", "b"};
  const Caso casos[] = {
      {"gravarlinha, no file", [&] { gravarlinha(em("falta.txt"), "x"); }, "File not found [2]"},
      {"lerlinhas, no file", [&] { linhasde(em("falta.txt")); }, "File not found [2]"},
      {"criararquivo, no folder", [&] { criararquivo(em("nao/x.txt")); }, "Invalid filename [3]"},
      {"gravarlinha, no folder", [&] { gravarlinha(em("nao/x.txt"), "x"); },
       "Invalid filename [3]"},
      {"lerlinhas, no folder", [&] { linhasde(em("nao/x.txt")); }, "Invalid filename [3]"},
      {"gravartexto, no folder", [&] { gravartexto(em("nao/x.txt"), texto); },
       "Invalid filename [3]"},
      {"verificargravacao, no folder", [&] { verificargravacao(em("nao/x.txt")); },
       "Invalid filename [3]"},
      {"criararquivo, file as folder", [&] { criararquivo(em("arq.txt/x")); },
       "Invalid filename [3]"},
      {"gravartexto, file as folder", [&] { gravartexto(em("arq.txt/x"), texto); },
       "Invalid filename [3]"},
      {"criararquivo, NUL in name", [&] { criararquivo(em(std::string("x\0y", 3))); },
       "Invalid filename [3]"},
      {"criararquivo, folder", [&] { criararquivo(em("pasta")); }, "File access denied [5]"},
      {"gravarlinha, folder", [&] { gravarlinha(em("pasta"), "x"); }, "File access denied [5]"},
      {"lerlinhas, folder", [&] { linhasde(em("pasta")); }, "File access denied [5]"},
      {"gravartexto, folder", [&] { gravartexto(em("pasta"), texto); }, "File access denied [5]"},
      {"verificargravacao, folder", [&] { verificargravacao(em("pasta")); },
       "File access denied [5]"},
      {"verificargravacao, new file among devices",
       [&] { verificargravacao("/dev/lumivara-nao-existe"); }, "File access denied [5]"},
      {"gravarlinha, full disk", [&] { gravarlinha("/dev/full", "x"); }, "I/O error 28 [28]"},
      {"gravartexto, full disk", [&] { gravartexto("/dev/full", texto); }, "I/O error 28 [28]"},
  };
  for (const auto& c : casos) EXPECT_EQ(falha(c.acao), c.esperado) << c.descricao;
  // The failed calls must leave nothing behind, neither a temporary file nor an "x" made from the
  // name with a NUL by stopping at the NUL.
  EXPECT_EQ(nomesem(pasta_), (std::set<std::string>{"arq.txt", "pasta"}));
  EXPECT_TRUE(nomesem(em("pasta")).empty());
  EXPECT_TRUE(S_ISCHR(estadode("/dev/full").st_mode));
  EXPECT_FALSE(fs::exists("/dev/lumivara-nao-existe"));
}

// A current folder removed under our feet is a folder that does not exist;
// a folder that takes no new names (/proc) denies access to its files.
TEST_F(Arquivo, PastaApagadaEPastaSemNomesNovos) {
  fs::create_directory(em("sumiu"));
  // A descriptor for the old current folder, opened before leaving it, is the way back through
  // fchdir.
  const int volta = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(volta, 0);
  ASSERT_EQ(::chdir(em("sumiu").c_str()), 0);
  ASSERT_EQ(::rmdir(em("sumiu").c_str()), 0);
  // The four outcomes are only stored here. A fatal assertion at this point would return from the
  // test with the process still in the deleted folder, and later tests would inherit that.
  const std::string criando = falha([] { criararquivo("x.bat"); });
  const std::string gravando = falha([] { gravartexto("x.bat", Linhas{"a"}); });
  const std::string verificando = falha([] { verificargravacao("x.bat"); });
  const std::string lendo = falha([] { linhasde("x.lum"); });
  ASSERT_EQ(::fchdir(volta), 0);
  ::close(volta);
  EXPECT_EQ(criando, "Invalid filename [3]");
  EXPECT_EQ(gravando, "Invalid filename [3]");
  EXPECT_EQ(verificando, "Invalid filename [3]");
  // Reading also reports 3 and not 2: what is missing is the folder, not just a file in it.
  EXPECT_EQ(lendo, "Invalid filename [3]");

  const std::string versao = ler("/proc/version");
  EXPECT_EQ(falha([] { gravartexto("/proc/version", Linhas{"a"}); }), "File access denied [5]");
  EXPECT_EQ(falha([] { gravartexto("/proc/lumivara-novo.bat", Linhas{"a"}); }),
            "File access denied [5]");
  // Refusing the write must leave the entry as it was, so its text is compared with the copy read
  // before.
  EXPECT_EQ(ler("/proc/version"), versao);
}

TEST_F(Arquivo, SemDescritoresLivres) {
  escrever(em("a.txt"), "a");
  // The same failures once while descriptors are free: the undefined-behaviour
  // sanitizer checks a type the first time it meets it through a pipe of its
  // own, which it could not open later.
  falha([&] { linhasde(em("falta.txt")); });
  falha([&] { gravartexto(em("falta/a.txt"), Linhas{"b"}); });
  struct rlimit antigo;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &antigo), 0);
  struct rlimit baixo = antigo;
  // Lowers just the soft limit. The hard limit stays, so the process may raise the soft one again
  // afterwards.
  baixo.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &baixo), 0);
  std::vector<int> abertos;
  // Uses up the descriptors until open fails. errno is saved right after the loop because the
  // calls that follow may overwrite it.
  for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) abertos.push_back(fd);
  const int numero = errno;
  // Results are kept as strings until the descriptors are closed and the limit is back, so that no
  // assertion runs or returns early while nothing can be opened.
  const std::string lendo = falha([&] { linhasde(em("a.txt")); });
  const std::string gravando = falha([&] { gravartexto(em("a.txt"), Linhas{"b"}); });
  for (int fd : abertos) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &antigo);
  // Confirms that the loop stopped at the limit of the process and not for some other reason;
  // without this the two results below would prove nothing.
  ASSERT_EQ(numero, EMFILE);
  EXPECT_EQ(lendo, "Too many open files [4]");
  EXPECT_EQ(gravando, "Too many open files [4]");
  // The failed write must not have emptied or changed the file.
  EXPECT_EQ(ler(em("a.txt")), "a");
}

TEST_F(Arquivo, MontagemSomenteLeitura) {
  const fs::path ponto = em("ro");
  if (!montar(ponto, "size=64k")) GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
  // Has to come before the remount, after which nothing can be written here.
  escrever(ponto / "a.lum", "a\r\n");
  if (!somenteleitura(ponto)) GTEST_SKIP() << "no read-only remount here: " << std::strerror(errno);
  struct Caso {
    const char* descricao;
    std::function<void()> acao;
  };
  const Caso casos[] = {
      {"criararquivo, existing", [&] { criararquivo(ponto / "a.lum"); }},
      {"criararquivo, new", [&] { criararquivo(ponto / "b.lum"); }},
      {"gravarlinha", [&] { gravarlinha(ponto / "a.lum", "x"); }},
      {"gravartexto, existing", [&] { gravartexto(ponto / "a.lum", Linhas{"x"}); }},
      {"gravartexto, new", [&] { gravartexto(ponto / "b.lum", Linhas{"x"}); }},
      {"verificargravacao, existing", [&] { verificargravacao(ponto / "a.lum"); }},
      {"verificargravacao, new", [&] { verificargravacao(ponto / "b.lum"); }},
  };
  // Existing and new names must fail alike, and so must the check that writes nothing. The
  // system's own error is EROFS, errno 30 on Linux, yet it is reported as access denied and not as
  // "I/O error 30".
  for (const auto& c : casos) EXPECT_EQ(falha(c.acao), "File access denied [5]") << c.descricao;
  EXPECT_EQ(linhasde(ponto / "a.lum"), Linhas{"a"});
  EXPECT_EQ(nomesem(ponto), std::set<std::string>{"a.lum"});
}

TEST_F(Arquivo, DiscoCheioDeixaOArquivoAntigoInteiro) {
  const fs::path ponto = em("pequeno");
  if (!montar(ponto, "size=64k")) GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
  const fs::path nome = ponto / "prog.bat";
  escrever(nome, "velho\r\n");
  // 2000 lines of 102 bytes are 204,000 bytes, far beyond the 65,536 of the mount, so the write
  // runs out of space part of the way through.
  const Linhas grande(2000, std::string(100, 'x'));
  EXPECT_EQ(falha([&] { gravartexto(nome, grande); }), "I/O error 28 [28]");
  EXPECT_EQ(ler(nome), "velho\r\n");
  EXPECT_EQ(nomesem(ponto), std::set<std::string>{"prog.bat"});
  // Nothing is left holding the space either.
  gravartexto(nome, Linhas(200, std::string(100, 'y')));
  // 200 lines of 100 characters plus CR LF make 20,400 bytes, which fit only if the failed attempt
  // has given its space back.
  EXPECT_EQ(fs::file_size(nome), 200u * 102u);
}

TEST_F(Arquivo, SubstituirMantemPermissoesEDono) {
  const fs::path nome = em("prog.bat");
  escrever(nome, "velho\r\n");
  ASSERT_EQ(::chmod(nome.c_str(), 0751), 0);
  // Giving a file to another user takes root. The odd numbers differ from the ids of the process,
  // so a replacement that merely took the writer's own ids would be noticed.
  ASSERT_EQ(::lchown(nome.c_str(), 1234, 5678), 0);
  gravartexto(nome, Linhas{"novo"});
  const struct stat st = estadode(nome);
  // The mask drops the file type bits and leaves the permissions with setuid, setgid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(ler(nome), "novo\r\n");

  // A file that did not exist has no mode to keep, so the umask decides: 0666 without 027 is 0640.
  // The umask belongs to the whole process and is restored before anything is compared.
  const mode_t mascara = ::umask(027);
  gravartexto(em("novo.bat"), Linhas{"a"});
  ::umask(mascara);
  EXPECT_EQ(estadode(em("novo.bat")).st_mode & 07777, 0640u);
  EXPECT_EQ(nomesem(pasta_), (std::set<std::string>{"prog.bat", "novo.bat"}));
}

TEST_F(Arquivo, LigacaoSimbolicaContinuaApontandoParaOArquivo) {
  fs::create_directory(em("real"));
  escrever(em("real/prog.lum"), "velho\r\n");
  ASSERT_EQ(::chmod(em("real/prog.lum").c_str(), 0600), 0);
  // Relative targets count from the folder of the link, not from the current folder. atalho2 leads
  // to the file in two steps, and pendente names a file that does not exist yet.
  fs::create_symlink("real/prog.lum", em("atalho.lum"));
  fs::create_symlink("atalho.lum", em("atalho2.lum"));
  fs::create_symlink("real/novo.lum", em("pendente.lum"));

  gravartexto(em("atalho2.lum"), Linhas{"novo"});
  gravartexto(em("pendente.lum"), Linhas{"criado"});

  // The links must still be links with the same text. Replacing by name without resolving them
  // first would put a regular file where the link was and leave the real file old.
  EXPECT_EQ(fs::read_symlink(em("atalho.lum")), "real/prog.lum");
  EXPECT_EQ(fs::read_symlink(em("atalho2.lum")), "atalho.lum");
  EXPECT_EQ(fs::read_symlink(em("pendente.lum")), "real/novo.lum");
  EXPECT_EQ(ler(em("real/prog.lum")), "novo\r\n");
  EXPECT_EQ(ler(em("real/novo.lum")), "criado\r\n");
  // The mode kept is that of the file at the end of the chain.
  EXPECT_EQ(estadode(em("real/prog.lum")).st_mode & 07777, 0600u);
  EXPECT_EQ(nomesem(em("real")), (std::set<std::string>{"prog.lum", "novo.lum"}));
  EXPECT_EQ(nomesem(pasta_),
            (std::set<std::string>{"real", "atalho.lum", "atalho2.lum", "pendente.lum"}));
}

// Runs acao in a child process as nobody; what falha says of it.
std::string comonobody(const std::function<void()>& acao) {
  // Carries the result string back, since the child's memory is its own. The child is needed
  // because a process that gives up root with setuid cannot take it back.
  int cano[2];
  if (::pipe(cano) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(cano[0]);
    // Set in advance, so a failed change of user comes back as a text that matches neither an
    // expected success nor an expected refusal.
    std::string r = "could not become nobody";
    // Groups first, then the group id, and the user id last: once the user id is given up, the
    // process may no longer change its groups.
    if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
      r = falha(acao);
    // Both exits use _exit, so the child does not run the exit handlers or flush the stdio buffers
    // it inherited from the test program.
    if (::write(cano[1], r.data(), r.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(cano[1]);
  std::string r;
  char bloco[256];
  // read returns 0 once the last write end is closed, which is why the parent closes its own copy
  // first. The child is waited for after the pipe has been drained.
  for (ssize_t n; (n = ::read(cano[0], bloco, sizeof bloco)) > 0;)
    r.append(bloco, static_cast<std::size_t>(n));
  ::close(cano[0]);
  ::waitpid(pid, nullptr, 0);
  return r;
}

// In a shared folder (sticky, writable by all) a write follows a symbolic
// link only as the kernel's protected_symlinks rule would, and replaces a
// file only as the protected_regular rule would let it be opened: a link
// that another user planted there never leads the write to the user's own
// files. Run as nobody, since root passes the permission checks.
TEST_F(Arquivo, PastaCompartilhadaSoSegueOQueOKernelSeguiria) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make the files of other users";
  constexpr uid_t kOutro = 1234;
  // mkdtemp makes the folder with mode 0700, which nobody could not enter; every case would then
  // fail for the wrong reason.
  ASSERT_EQ(::chmod(pasta_.c_str(), 0755), 0);
  for (const char* p : {"turma", "casa", "outra"}) fs::create_directory(em(p));
  ASSERT_EQ(::chmod(em("turma").c_str(), 01777), 0);  // the teacher's (root's) class folder
  // nobody may write in casa, so when a link into it is refused, the refusal comes from the rule
  // about links and not from the target's permissions.
  ASSERT_EQ(::chown(em("casa").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown(em("outra").c_str(), kOutro, kOutro), 0);
  for (const char* p : {"vitima.bat", "meu.bat", "do-professor.bat", "de-outra.bat"}) {
    escrever(em("casa") / p, "velho\r\n");
    ASSERT_EQ(::chown((em("casa") / p).c_str(), kNobody, kNobody), 0);
  }
  // In the shared folder a link is followed when its owner is the writer or the owner of the
  // folder. Each step of a chain is judged separately: cadeia.bat belongs to nobody and passes,
  // but it leads to ana.bat, which belongs to kOutro, and stops there.
  const struct {
    const char* nome;
    const char* alvo;
    uid_t dono;
  } ligacoes[] = {
      {"turma/ana.bat", "../casa/vitima.bat", kOutro},     // planted by a student
      {"turma/meu.bat", "../casa/meu.bat", kNobody},       // the user's own
      {"turma/prof.bat", "../casa/do-professor.bat", 0},   // the folder owner's
      {"turma/cadeia.bat", "ana.bat", kNobody},            // own, to a planted one
      {"outra/link.bat", "../casa/de-outra.bat", kOutro},  // not a shared folder
  };
  for (const auto& l : ligacoes) {
    fs::create_symlink(l.alvo, em(l.nome));
    // lchown changes the link itself; chown would follow it and change the owner of the target.
    ASSERT_EQ(::lchown(em(l.nome).c_str(), l.dono, l.dono), 0);
  }
  escrever(em("turma/bia.bat"), "da bia\r\n");  // a student's file, writable by all
  // Mode 0666 lets nobody write to the file as far as permissions go, so the expected refusal can
  // only come from the ownership rule.
  ASSERT_EQ(::chmod(em("turma/bia.bat").c_str(), 0666), 0);
  ASSERT_EQ(::chown(em("turma/bia.bat").c_str(), kOutro, kOutro), 0);

  const std::string ligacao = "ligação simbólica que outro usuário criou";
  const std::string arquivo = "O arquivo é de outro usuário, numa pasta compartilhada";
  // The planted link is tried through the two writers and through the check that writes nothing,
  // as the check must refuse what the writers would refuse.
  const struct {
    const char* descricao;
    std::function<void()> acao;
    std::string explicacao;  // "" when the write goes through
  } casos[] = {
      {"planted link", [&] { gravartexto(em("turma/ana.bat"), Linhas{"novo"}); }, ligacao},
      {"planted link, checked", [&] { verificargravacao(em("turma/ana.bat")); }, ligacao},
      {"planted link, whole", [&] { gravarconteudo(em("turma/ana.bat"), "novo"); }, ligacao},
      {"own link to a planted one", [&] { gravartexto(em("turma/cadeia.bat"), Linhas{"x"}); },
       ligacao},
      {"another user's file", [&] { gravartexto(em("turma/bia.bat"), Linhas{"novo"}); }, arquivo},
      {"own link", [&] { gravartexto(em("turma/meu.bat"), Linhas{"novo"}); }, ""},
      {"folder owner's link", [&] { gravartexto(em("turma/prof.bat"), Linhas{"novo"}); }, ""},
      {"link in a folder not shared", [&] { gravartexto(em("outra/link.bat"), Linhas{"novo"}); },
       ""},
      {"new name in the shared folder", [&] { gravartexto(em("turma/novo.bat"), Linhas{"a"}); },
       ""},
  };
  for (const auto& c : casos) {
    // The message arrives as Windows-1252 bytes, while the expected texts in this source are
    // UTF-8.
    const std::string r = cp1252parautf8(comonobody(c.acao));
    if (c.explicacao.empty()) {
      EXPECT_EQ(r, "no error") << c.descricao;
    } else {
      // rfind from position 0 asks whether the text starts with that line. The usual message comes
      // first, and the explanation follows after the line break.
      EXPECT_EQ(r.rfind("File access denied\n", 0), 0u) << c.descricao << ": " << r;
      EXPECT_NE(r.find(c.explicacao), std::string::npos) << c.descricao << ": " << r;
    }
  }
  // The messages alone do not prove that nothing was written, so the contents are compared too:
  // refused targets keep the old text, permitted ones hold the new.
  EXPECT_EQ(ler(em("casa/vitima.bat")), "velho\r\n");
  EXPECT_EQ(ler(em("turma/bia.bat")), "da bia\r\n");
  for (const char* p : {"meu.bat", "do-professor.bat", "de-outra.bat"})
    EXPECT_EQ(ler(em("casa") / p), "novo\r\n") << p;
  for (const auto& l : ligacoes) EXPECT_EQ(fs::read_symlink(em(l.nome)), l.alvo) << l.nome;
  // novo.bat is the one name added; the refused writes leave no temporary file in either folder.
  EXPECT_EQ(nomesem(em("turma")), (std::set<std::string>{"ana.bat", "meu.bat", "prof.bat",
                                                         "cadeia.bat", "bia.bat", "novo.bat"}));
  EXPECT_EQ(nomesem(em("casa")),
            (std::set<std::string>{"vitima.bat", "meu.bat", "do-professor.bat", "de-outra.bat"}));
}

TEST_F(Arquivo, DispositivoRecebeDiretoEContinuaDispositivo) {
  // Taken before the writes. A writer that put a new file in place of the name would change the
  // inode and the type, and the comparisons at the end look at both.
  const struct stat antes = estadode("/dev/null");
  ASSERT_TRUE(S_ISCHR(antes.st_mode));
  verificargravacao("/dev/null");
  gravartexto("/dev/null", Linhas{"a", "b"});
  gravarconteudo("/dev/null", "x");
  criararquivo("/dev/null");
  gravarlinha("/dev/null", "x");
  // The device gives no bytes, so it reads like an empty file: one empty line.
  EXPECT_EQ(linhasde("/dev/null"), Linhas{""});
  const struct stat depois = estadode("/dev/null");
  EXPECT_TRUE(S_ISCHR(depois.st_mode));
  EXPECT_EQ(depois.st_rdev, antes.st_rdev);
  EXPECT_EQ(depois.st_ino, antes.st_ino);
  EXPECT_EQ(depois.st_mode, antes.st_mode);
}

TEST_F(Arquivo, FifoRecebeDireto) {
  const fs::path cano = em("cano");
  ASSERT_EQ(::mkfifo(cano.c_str(), 0600), 0);
  std::string recebido;
  // Opening a FIFO for writing waits until someone opens it for reading, so the reader needs a
  // thread of its own. It reads until the writer closes, and recebido may be looked at only after
  // the join.
  std::thread leitor([&] { recebido = ler(cano); });
  gravartexto(cano, Linhas{"a", "b"});
  leitor.join();
  EXPECT_EQ(recebido, "a\r\nb\r\n");
  EXPECT_TRUE(S_ISFIFO(estadode(cano).st_mode));
  EXPECT_EQ(nomesem(pasta_), std::set<std::string>{"cano"});
}

TEST_F(Arquivo, FifoSemLeitorEErroENaoFimDoPrograma) {
  const fs::path cano = em("cano");
  ASSERT_EQ(::mkfifo(cano.c_str(), 0600), 0);
  // More than a pipe holds, so the write must meet the closed end.
  std::thread leitor([&] { ::close(::open(cano.c_str(), O_RDONLY)); });
  const std::string resultado = falha([&] { gravarconteudo(cano, std::string(1 << 20, 'x')); });
  leitor.join();
  // 32 is EPIPE. Writing to a pipe without readers also raises SIGPIPE, which by default ends the
  // process, so the writer must deal with the signal for this line to be reached.
  EXPECT_EQ(resultado, "I/O error 32 [32]");
}

// Reading a name never waits for a writer, whatever the name became since
// someone looked at it: a FIFO that no program writes into fails at once as
// access denied, and a pipe that holds a text is still read. Each read runs
// in a child that SIGALRM ends, so a read that blocks fails instead of
// hanging the tests.
TEST_F(Arquivo, FifoSemEscritorNaoTravaALeitura) {
  const fs::path cano = em("cano");
  ASSERT_EQ(::mkfifo(cano.c_str(), 0600), 0);
  // A pipe of its own for each read, as a read takes the text out of it.
  int tubo[2] = {-1, -1};
  // Makes a pipe that already holds four bytes and returns its name under /proc/self/fd. It must
  // run before the fork: the child inherits the descriptor under the same number, so the name
  // still works there. With the write end closed, a reader gets the text and then end of file.
  const auto encher = [&] {
    if (tubo[0] >= 0) ::close(tubo[0]);
    EXPECT_EQ(::pipe(tubo), 0);
    EXPECT_EQ(::write(tubo[1], "a\r\nb", 4), 4);
    ::close(tubo[1]);  // the text stays in the pipe while tubo[0] holds it
    return fs::path("/proc/self/fd/" + std::to_string(tubo[0]));
  };

  // What a read gives: the text, or the first line of its failure and code.
  using Leitura = std::string (*)(const fs::path&);
  const Leitura inteiro = [](const fs::path& nome) { return lerconteudo(nome); };
  // A bar after each line makes the borders visible: "a\r\nb" becomes "a|b|".
  const Leitura porlinha = [](const fs::path& nome) {
    std::string lido;
    lerlinhas(nome, [&](std::string_view l) { (lido += l) += '|'; });
    return lido;
  };
  struct Caso {
    const char* leitura;
    Leitura ler;
    bool tubo;  // a pipe that holds a text, else the FIFO
    std::string esperado;
  };
  const Caso casos[] = {
      {"lerconteudo", inteiro, false, "! File access denied [5]"},
      {"lerlinhas", porlinha, false, "! File access denied [5]"},
      {"lerconteudo", inteiro, true, "a\r\nb"},
      {"lerlinhas", porlinha, true, "a|b|"},
  };
  for (const Caso& c : casos) {
    const fs::path nome = c.tubo ? encher() : cano;
    SCOPED_TRACE(std::string(c.leitura) + " " + nome.string());
    const int codigo = emfilho(
        [&] {
          // The child answers through its exit code, since a failure recorded by the test library
          // there would stay in the child's memory. What was read goes to stderr.
          std::string lido;
          try {
            lido = c.ler(nome);
          } catch (const ErroES& e) {
            const std::string_view m = e.what();
            // Keeps the first line of the message; when there is no line break, find gives npos
            // and substr takes it whole.
            lido = "! " + std::string(m.substr(0, m.find('\n'))) + " [" +
                   std::to_string(e.codigo()) + "]";
          }
          if (lido == c.esperado) return 0;
          std::fprintf(stderr, "lido: %s\n", lido.c_str());
          return 1;
        },
        10);
    EXPECT_EQ(codigo, 0) << "128 + 14 means the read blocked";
  }
  if (tubo[0] >= 0) ::close(tubo[0]);
}

// /dev/stdout leads through /proc/self/fd/1 to a link that names no file
// ("pipe:[N]", "/x (deleted)"): what it leads to is written through the name.
TEST_F(Arquivo, LigacaoDoNucleoRecebeDireto) {
  int cano[2];
  ASSERT_EQ(::pipe(cano), 0);
  // Keeps the real stdout, so it can be put back after the pipe has taken its place.
  const int saida = ::dup(STDOUT_FILENO);
  ASSERT_GE(saida, 0);
  ASSERT_EQ(::dup2(cano[1], STDOUT_FILENO), STDOUT_FILENO);
  // Outcomes are stored while stdout is the pipe; the test library prints to stdout, and its
  // report would end up among the bytes being checked.
  const std::string porstdout = falha([] { gravarconteudo("/dev/stdout", "a\r\n"); });
  const std::string verificado = falha([] { verificargravacao("/dev/stdout"); });
  const std::string porfd =
      falha([&] { gravartexto("/proc/self/fd/" + std::to_string(cano[1]), Linhas{"b"}); });
  ::dup2(saida, STDOUT_FILENO);
  ::close(saida);
  ::close(cano[1]);
  // Reading ends only because both write ends, the one on stdout and cano[1], are gone by now. The
  // few bytes written wait in the pipe until then.
  const std::string recebido = ler("/proc/self/fd/" + std::to_string(cano[0]));
  ::close(cano[0]);
  EXPECT_EQ(porstdout, "no error");
  EXPECT_EQ(verificado, "no error");
  EXPECT_EQ(porfd, "no error");
  EXPECT_EQ(recebido, "a\r\nb\r\n");

  escrever(em("apagado.bat"), "conteudo velho e longo\r\n");
  // The open descriptor keeps the file's contents alive after the name is removed, and they can
  // still be reached through /proc/self/fd.
  const int fd = ::open(em("apagado.bat").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::unlink(em("apagado.bat").c_str()), 0);
  const std::string porapagado =
      falha([&] { gravartexto("/proc/self/fd/" + std::to_string(fd), Linhas{"novo"}); });
  char lido[64] = {};
  // Reads from offset 0 through the old descriptor. The old text had 24 bytes and the new one has
  // 6, so a write that did not truncate would leave a visible rest.
  const ssize_t n = ::pread(fd, lido, sizeof lido, 0);
  ::close(fd);
  EXPECT_EQ(porapagado, "no error");
  EXPECT_EQ(std::string(lido, n > 0 ? static_cast<std::size_t>(n) : 0), "novo\r\n");
  EXPECT_TRUE(nomesem(pasta_).empty()) << "nothing made under the deleted name";
}

TEST_F(Arquivo, ArquivoExisteSoParaArquivoComum) {
  escrever(em("arq.txt"), "");
  fs::create_directory(em("pasta"));
  ASSERT_EQ(::mkfifo(em("cano").c_str(), 0600), 0);
  fs::create_symlink("arq.txt", em("atalho"));
  fs::create_symlink("falta", em("pendente"));
  // Links are followed: atalho counts because it leads to a regular file, and pendente does not
  // because its target is missing. Folders, pipes, devices and the empty name give false, without
  // an exception.
  const std::pair<fs::path, bool> casos[] = {
      {em("arq.txt"), true},   {em("atalho"), true}, {em("pasta"), false}, {em("cano"), false},
      {em("pendente"), false}, {em("falta"), false}, {"/dev/null", false}, {"", false},
  };
  for (const auto& [nome, existe] : casos) EXPECT_EQ(arquivoexiste(nome), existe) << nome;
}

TEST_F(Arquivo, VerificarGravacaoNaoMudaNada) {
  escrever(em("arq.txt"), "a\r\n");
  verificargravacao(em("arq.txt"));
  // A check on a name that does not exist yet must succeed without leaving a file under it, which
  // the listing at the end confirms.
  verificargravacao(em("novo.txt"));
  EXPECT_EQ(ler(em("arq.txt")), "a\r\n");
  EXPECT_EQ(nomesem(pasta_), std::set<std::string>{"arq.txt"});
}

}  // namespace
}  // namespace lumivara
