// lumivara-compilar as a child process: arguments, standard streams, exit
// codes and the files it writes. The environment pins the date line, so every
// listing is exact.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lote.h"
#include "util/cp1252.h"
#include "util/literal1252.h"
#include "versoes.h"

using lumivara::operator""_cp;

namespace {

namespace fs = std::filesystem;

// The epoch second 983783742 in UTC is 5 March 2001, 09:15:42, the date and time spelled out in
// cabecalho; change one and the other must follow. LC_ALL=C goes with the unaccented messages
// expected below.
const std::vector<std::string> ambientepadrao = {"SOURCE_DATE_EPOCH=983783742", "TZ=UTC",
                                                 "LC_ALL=C"};

struct Chamada {
  std::vector<std::string> argumentos;
  std::string entrada;  // standard input, through a pipe
  std::vector<std::string> ambiente = ambientepadrao;
  std::string saidapadrao;  // a file opened for appending as standard output instead of a pipe
  bool comonobody = false;  // run as the user nobody (the test runs as root)
};

// What a run left behind. saida stays empty when Chamada::saidapadrao names a file, because the
// child then writes there and not into the pipe.
struct Resultado {
  int status = -1;  // exit code; -1 when a signal ended the program
  std::string saida;
  std::string erros;
};

// The program for a run as nobody, who may not reach the build tree (a
// checkout under /root): a copy of it in a folder of its own that everybody
// reads, made once and removed when the tests end.
const std::string& programaparatodos() {
  struct Copia {
    fs::path pasta;
    std::string programa;
    Copia() {
      std::string modelo = ::testing::TempDir() + "lumivara-cli-XXXXXX";
      if (mkdtemp(modelo.data()) == nullptr) return;
      pasta = modelo;
      chmod(pasta.c_str(), 0755);
      const fs::path destino = pasta / "lumivara-compilar";
      std::error_code erro;
      fs::copy_file(LUMIVARA_COMPILAR, destino, erro);
      if (!erro) chmod(destino.c_str(), 0755);
      programa = destino.native();
    }
    ~Copia() {
      std::error_code erro;
      if (!pasta.empty()) fs::remove_all(pasta, erro);
    }
  };
  static const Copia copia;
  return copia.programa;
}

// Runs the program in pasta, feeding entrada and collecting both outputs
// at the same time, so that no pipe fills up.
Resultado executar(const fs::path& pasta, const Chamada& c) {
  const std::string programa = c.comonobody ? programaparatodos() : LUMIVARA_COMPILAR;
  std::vector<std::string> textos = c.argumentos;
  textos.insert(textos.begin(), "lumivara-compilar");
  std::vector<char*> argv;
  for (auto& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);
  std::vector<std::string> ambiente = c.ambiente;
  std::vector<char*> envp;
  for (auto& t : ambiente) envp.push_back(t.data());
  envp.push_back(nullptr);

  int entrada[2], saida[2], erros[2];
  if (pipe2(entrada, O_CLOEXEC) != 0 || pipe2(saida, O_CLOEXEC) != 0 ||
      pipe2(erros, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << errno;
    return {};
  }
  signal(SIGPIPE, SIG_IGN);  // the child may leave its input unread
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    int fd1 = saida[1];
    if (!c.saidapadrao.empty()) fd1 = open(c.saidapadrao.c_str(), O_WRONLY | O_APPEND);
    if (chdir(pasta.c_str()) != 0 || fd1 < 0 || dup2(entrada[0], 0) < 0 || dup2(fd1, 1) < 0 ||
        dup2(erros[1], 2) < 0) {
      _exit(126);
    }
    if (c.comonobody && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(125);
    execve(programa.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(entrada[0]);
  close(saida[1]);
  close(erros[1]);

  Resultado r;
  std::string_view resta = c.entrada;
  if (resta.empty()) close(entrada[1]);
  std::vector<pollfd> fds = {{saida[0], POLLIN, 0}, {erros[0], POLLIN, 0}};
  if (!resta.empty()) fds.push_back({entrada[1], POLLOUT, 0});
  while (!fds.empty()) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      bool fim = false;
      if (fds[i].fd == entrada[1]) {
        ssize_t n = write(entrada[1], resta.data(), resta.size());
        if (n > 0) resta.remove_prefix(static_cast<std::size_t>(n));
        fim = n < 0 || resta.empty();
      } else {
        char buffer[4096];
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) (fds[i].fd == saida[0] ? r.saida : r.erros).append(buffer, n);
        fim = n <= 0;
      }
      if (fim) {
        close(fds[i].fd);
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The lines under a failure, in the C locale's letters: what it means and
// what to do.
const std::string naoexiste = "O arquivo nao existe: confira o nome e a pasta.\n";
const std::string epasta = "O nome e de uma pasta, nao de um arquivo: de o nome de um arquivo.\n";
const std::string discocheio =
    "O disco esta cheio, e um arquivo que ja existia ficou como estava: libere espaco e tente de "
    "novo.\n";
const std::string bytesemutf8 =
    "O texto foi lido como UTF-8, mas esse byte nao e de UTF-8: grave o arquivo em UTF-8 ou em "
    "Windows-1252 no seu editor.\n";
const std::string semcodigo =
    "O Lumivara guarda os textos em Windows-1252, que nao tem esse caractere: troque-o por "
    "outro.\n";
const std::string semcodigoutf8 =
    "O Lumivara guarda os textos em Windows-1252, que não tem esse caractere: troque-o "
    "por outro.\n";

const std::string cabecalho = lumivara::teste::cabecalhodolote(lumivara::teste::kEmDoArquivo);

// prog.lum with prog.aju; then prog.lum alone; then with a help file of zero
// bytes, which is one empty help line.
const std::string comajuda = lumivara::teste::lotedobomdia(lumivara::teste::kEmDoArquivo);
const std::string semajuda = cabecalho + "ECHO ON\r\n ECHO Bom dia\r\n:fimlumivara\r\n";
const std::string ajudavazia = cabecalho +
                               "IF \"%1\"==\"/?\" GOTO AJUDALUMIVARA\r\n"
                               "ECHO ON\r\n"
                               " ECHO Bom dia\r\n"
                               "GOTO fimlumivara\r\n"
                               ":Ajudalumivara\r\n"
                               "ECHO.\r\n"
                               ":fimlumivara\r\n";

// The Portuguese line under a failure's first line, as the C locale writes
// it: without accents.
std::string faltaonome(const std::string& lugar) {
  // lugar is the file and line, such as falha.lum:2; the column is 1 because $BLOCO stands at the
  // start of its line.
  return lugar +
         ":1: erro: $BLOCO precisa do nome do bloco: falta a palavra 1 (o nome do bloco) "
         "[falta-palavra]\n";
}

const std::string linhadeuso =
    "Uso: lumivara-compilar [-a|--ajuda AJUDA] [-o|--saida SAIDA] [--codificacao "
    "auto|cp1252|utf-8]\n"
    "                       [--pagina-dos 850] [--avisos-como-erros | --sem-avisos] [--] PROGRAMA\n"
    "     lumivara-compilar --help | --version\n";

// Gives each test its own temporary folder with four small input files. The program runs inside
// that folder, so the tests name files by relative paths and the expected messages repeat those
// names unchanged.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char modelo[] = "/tmp/lumivara-cli-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    pasta_ = modelo;
    criar("prog.lum", "MOSTRAR Bom dia\r\n\r\n");
    criar("prog.aju", "Uso: sem argumentos\r\n\r\n");
    criar("falha.lum", "MOSTRAR a\r\n$BLOCO\r\n");
    criar("vazio.aju", "");
  }
  void TearDown() override { fs::remove_all(pasta_); }

  // Replaces a file of the same name. The temporary stream closes at the end of the statement, so
  // the bytes are in the file before the child starts; a folder within nome must exist beforehand.
  void criar(const std::string& nome, const std::string& bytes) {
    std::ofstream(pasta_ / nome, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, so a comparison with an expected listing fails
  // instead of stopping the test.
  std::string ler(const std::string& nome) {
    std::ifstream f(pasta_ / nome, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // Names directly inside the folder, not those in its subfolders; a set, so the order in which
  // the system lists them does not matter.
  std::set<std::string> arquivos() {
    std::set<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta_)) nomes.insert(e.path().filename());
    return nomes;
  }
  // Runs the program in the test's folder with the pinned environment, no input and a piped
  // standard output unless told otherwise.
  Resultado executar(std::vector<std::string> argumentos, std::string entrada = {},
                     std::vector<std::string> ambiente = ambientepadrao,
                     std::string saidapadrao = {}) {
    Chamada c;
    c.argumentos = std::move(argumentos);
    c.entrada = std::move(entrada);
    c.ambiente = std::move(ambiente);
    c.saidapadrao = std::move(saidapadrao);
    // The :: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    return ::executar(pasta_, c);
  }

  fs::path pasta_;
};

TEST_F(Cli, TraduzLeEInformaFalhas) {
  struct Caso {
    const char* nome;
    std::vector<std::string> argumentos;
    std::string entrada;
    int status;
    std::string saida;
    std::string erros;
  };
  // clang-format off
  const Caso casos[] = {
      {"com ajuda", {"-a", "prog.aju", "prog.lum"}, "", 0, comajuda, ""},
      {"opcao longa depois do programa", {"prog.lum", "--ajuda", "prog.aju"}, "", 0, comajuda, ""},
      {"opcao longa com =", {"--ajuda=prog.aju", "prog.lum"}, "", 0, comajuda, ""},
      {"argumento colado", {"-aprog.aju", "prog.lum"}, "", 0, comajuda, ""},
      {"fim das opcoes", {"-a", "prog.aju", "--", "prog.lum"}, "", 0, comajuda, ""},
      {"sem ajuda", {"prog.lum"}, "", 0, semajuda, ""},
      {"ajuda de zero bytes", {"-a", "vazio.aju", "prog.lum"}, "", 0, ajudavazia, ""},
      {"programa da entrada", {"-"}, "MOSTRAR Bom dia\r\n", 0, semajuda, ""},
      {"ajuda da entrada", {"-a", "-", "prog.lum"}, "Uso: sem argumentos\r\n\r\n", 0, comajuda, ""},
      {"falha de traducao",
       {"falha.lum"},
       "",
       1,
       "",
       "falha.lum:2: List index out of bounds (1)\n" + faltaonome("falha.lum:2")},
      {"falha com ajuda",
       {"-a", "prog.aju", "falha.lum"},
       "",
       1,
       "",
       "falha.lum:2: List index out of bounds (1)\n" + faltaonome("falha.lum:2")},
      // CR CR is an empty line between the two: the failure is on line 4.
      {"falha na entrada",
       {"-"},
       "MOSTRAR a\r\rMOSTRAR b\r\n$BLOCO",
       1,
       "",
       "-:4: List index out of bounds (1)\n" + faltaonome("-:4")},
      {"programa que falta", {"nada.lum"}, "", 1, "", "nada.lum: File not found\n" + naoexiste},
      {"ajuda que falta",
       {"-a", "nada.aju", "prog.lum"},
       "",
       1,
       "",
       "nada.aju: File not found\n" + naoexiste},
      {"pasta como programa", {"."}, "", 1, "", ".: File access denied\n" + epasta},
  };
  // clang-format on
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Resultado r = executar(caso.argumentos, caso.entrada);
    EXPECT_EQ(r.status, caso.status);
    EXPECT_EQ(r.saida, caso.saida);
    EXPECT_EQ(r.erros, caso.erros);
  }
}

// Standard input is split into lines exactly as a file of the same bytes.
TEST_F(Cli, EntradaPadraoSegueAsRegrasDosArquivos) {
  const std::string entradas[] = {
      "",
      "\r\n",
      "MOSTRAR a\r\nMOSTRAR b",
      "MOSTRAR a\rMOSTRAR b\r",
      "MOSTRAR a\nMOSTRAR b\n",
      "MOSTRAR a\r\n\x1AMOSTRAR b\r\n",
      "\x1A"
      "MOSTRAR a",
      "MOSTRAR a\r\n\r\n\r\nMOSTRAR b\r\n",
  };
  for (const std::string& bytes : entradas) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    criar("e.lum", bytes);
    Resultado dearquivo = executar({"e.lum"});
    Resultado daentrada = executar({"-"}, bytes);
    EXPECT_EQ(dearquivo.status, 0);
    EXPECT_EQ(daentrada.status, 0);
    EXPECT_EQ(daentrada.saida, dearquivo.saida);
    // The same avisos (a Ctrl-Z that cuts the text), named "-".
    std::string erros = dearquivo.erros;
    for (std::size_t i = 0; (i = erros.find("e.lum:", i)) != std::string::npos;) {
      erros.replace(i, 5, "-");
    }
    EXPECT_EQ(daentrada.erros, erros);
  }
}

// A program and its help as a Linux editor writes them (UTF-8, LF) give the
// same batch file as in Windows-1252 with CR LF, and so do the other two
// mixes, from a file or from standard input.
// The nota of a Windows-1252 listing whose shown text has an accent, at onde
// ("prog.lum:5:11").
std::string notadosacentos(const std::string& onde) {
  return onde +
         ": nota: o DOS mostra os acentos deste texto como outras letras; com "
         "--pagina-dos 850 (e KEYB BR 850 no DOSBox) eles aparecem certos [acentos-no-dos]\n";
}

TEST_F(Cli, QuatroFormatosDaoOMesmoArquivoDeLote) {
  using lumivara::teste::arquivo;
  using lumivara::teste::Versao;
  const std::vector<std::string> programa = {"OPÇÕES SN MENU"_cp,    "OPÇÃO: 2"_cp,
                                             "VÁPARA FIM"_cp,        "FIMDAOPÇÃO 2"_cp,
                                             "FIMDASOPÇÕES"_cp,      "MOSTRAR Ol\xE1, \x80 5",
                                             "COMANDO_DE_LOTE: :FIM"};
  const std::vector<std::string> ajuda = {"MENU - opções"_cp, "", "Uso: MENU"};
  std::string esperado;
  for (const Versao& v : lumivara::teste::kVersoes) {
    SCOPED_TRACE(v.nome);
    criar("menu.lum", arquivo(programa, v));
    criar("menu.aju", arquivo(ajuda, v));
    Resultado r = executar({"-a", "menu.aju", "menu.lum"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.erros, notadosacentos("menu.lum:6:11"));
    if (esperado.empty()) {
      esperado = r.saida;
      // The accented command words were recognised, the texts kept.
      EXPECT_NE(esperado.find("GOTO FIM"), std::string::npos) << esperado;
      EXPECT_NE(esperado.find("ECHO Ol\xE1, \x80 5\r\n"), std::string::npos) << esperado;
      EXPECT_NE(esperado.find("ECHO MENU - opções\r\n"_cp), std::string::npos) << esperado;
    }
    EXPECT_EQ(r.saida, esperado);
    Resultado daentrada = executar({"-a", "menu.aju", "-"}, arquivo(programa, v));
    EXPECT_EQ(daentrada.saida, esperado);
  }
}

// A character that Windows-1252 lacks is named with its line and column in
// characters, as the terminal can show it; nothing is written.
TEST_F(Cli, CaractereSemCodigoDizLinhaEColuna) {
  criar("seta.lum", "MOSTRAR a\nMOSTRAR Olá \xE2\x86\x92 mundo\n");
  criar("seta.aju", "Uso\r\nabc\xF0\x9F\x98\x80\r\n");
  criar("c1.lum", "\xC3\xA1\xC2\x80\n");
  const std::vector<std::string> utf8 = {"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=C.UTF-8"};
  struct Caso {
    const char* nome;
    std::vector<std::string> argumentos;
    std::string entrada;
    std::vector<std::string> ambiente;
    std::string erros;
  };
  const Caso casos[] = {
      {"programa, terminal UTF-8",
       {"seta.lum"},
       "",
       utf8,
       "seta.lum:2:13: Caractere \"\xE2\x86\x92\" (U+2192) sem código no Windows-1252\n" +
           semcodigoutf8},
      {"programa, terminal ASCII",
       {"seta.lum"},
       "",
       ambientepadrao,
       "seta.lum:2:13: Caractere (U+2192) sem codigo no Windows-1252\n" + semcodigo},
      {"ajuda",
       {"-a", "seta.aju", "prog.lum"},
       "",
       utf8,
       "seta.aju:2:4: Caractere \"\xF0\x9F\x98\x80\" (U+1F600) sem código no Windows-1252\n" +
           semcodigoutf8},
      {"entrada padrao",
       {"-"},
       "\xE2\x86\x92",
       utf8,
       "-:1:1: Caractere \"\xE2\x86\x92\" (U+2192) sem código no Windows-1252\n" + semcodigoutf8},
      {"caractere que nao se mostra",
       {"c1.lum"},
       "",
       utf8,
       "c1.lum:1:2: Caractere (U+0080) sem código no Windows-1252\n" + semcodigoutf8},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    criar("SAIDA.BAT", "antigo\r\n");
    std::vector<std::string> argumentos = {"-o", "SAIDA.BAT"};
    argumentos.insert(argumentos.end(), caso.argumentos.begin(), caso.argumentos.end());
    Resultado r = executar(argumentos, caso.entrada, caso.ambiente);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erros, caso.erros);
    EXPECT_EQ(ler("SAIDA.BAT"), "antigo\r\n");
  }
}

// --codificacao for the file that detection reads the wrong way.
TEST_F(Cli, CodificacaoPedida) {
  criar("u.lum", "MOSTRAR Olá\n");  // UTF-8, or Windows-1252 "OlÃ¡"
  criar("w.lum", "MOSTRAR Olá\n"_cp);
  struct Caso {
    std::vector<std::string> argumentos;
    int status;
    std::string saida;
    std::string erros;
  };
  const auto lote = [](const std::string& eco) {
    return cabecalho + "ECHO ON\r\n ECHO " + eco + "\r\n:fimlumivara\r\n";
  };
  const Caso casos[] = {
      {{"u.lum"}, 0, lote("Olá"_cp), notadosacentos("u.lum:1:11")},
      {{"--codificacao", "auto", "u.lum"}, 0, lote("Olá"_cp), notadosacentos("u.lum:1:11")},
      {{"--codificacao=cp1252", "u.lum"}, 0, lote("Olá"), notadosacentos("u.lum:1:11")},
      {{"--codificacao", "utf-8", "u.lum"}, 0, lote("Olá"_cp), notadosacentos("u.lum:1:11")},
      {{"--codificacao", "utf-8", "w.lum"},
       1,
       "",
       "w.lum:1:11: Byte E1 invalido em UTF-8\n" + bytesemutf8},
      {{"--codificacao", "utf-8", "-a", "w.lum", "u.lum"},
       1,
       "",
       "w.lum:1:11: Byte E1 invalido em UTF-8\n" + bytesemutf8},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(::testing::PrintToString(caso.argumentos));
    Resultado r = executar(caso.argumentos);
    EXPECT_EQ(r.status, caso.status);
    EXPECT_EQ(r.saida, caso.saida);
    EXPECT_EQ(r.erros, caso.erros);
  }
}

TEST_F(Cli, ErroDeEntradaESaidaDoTextoDuranteATraducao) {
  // As root no permission stops a read; the memory file refuses it with EIO,
  // which is an I/O error of its own number, no denied access.
  criar("texto.lum", "MOSTRAR a\r\nTEXTO /proc/self/mem\r\n");
  Resultado r = executar({"texto.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.saida, "");
  // The path starts after the 6 characters of TEXTO and its space, so the explanation points to
  // column 7.
  EXPECT_EQ(r.erros,
            "texto.lum:2: I/O error 5\n"
            "texto.lum:2:7: erro: TEXTO nao conseguiu ler o arquivo /proc/self/mem: I/O error 5 "
            "[texto-ilegivel]\n");
}

// TEXTO looks beside the program, not in the working folder; a name on drive
// C: inside the folder that stands for it; a program on standard input looks
// in the working folder.
TEST_F(Cli, TextoProcuraAoLadoDoProgramaENaUnidadeC) {
  fs::create_directories(pasta_ / "turma" / "ana");
  fs::create_directories(pasta_ / "c" / "textos");
  criar("turma/ana/notas.txt", "da pasta do programa\r\n");
  criar("notas.txt", "da pasta atual\r\n");
  criar("c/textos/leiame.txt", "do disco C\r\n");
  const std::string programa = "TEXTO NOTAS.TXT\r\nTEXTO C:\\TEXTOS\\LEIAME.TXT\r\n";
  criar("turma/ana/ana.lum", programa);
  std::vector<std::string> ambiente = ambientepadrao;
  ambiente.push_back("LUMIVARA_UNIDADE_C=" + (pasta_ / "c").string());

  Resultado r = executar({"turma/ana/ana.lum"}, {}, ambiente);
  EXPECT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, cabecalho +
                         "ECHO ON\r\nECHO da pasta do programa\r\n  \r\n"
                         "ECHO do disco C\r\n  \r\n:fimlumivara\r\n");
  r = executar({"-"}, programa, ambiente);
  EXPECT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, cabecalho +
                         "ECHO ON\r\nECHO da pasta atual\r\n  \r\n"
                         "ECHO do disco C\r\n  \r\n:fimlumivara\r\n");
}

TEST_F(Cli, UsoIncorreto) {
  // Covers no arguments, unknown options, options without their value, a missing or second
  // program, a value given to --help or --version, standard input asked for twice, and an encoding
  // that is unknown or empty. The files named may exist or not; outro.lum does not, and the status
  // must still be 2.
  const std::vector<std::string> casos[] = {
      {},
      {"-x", "prog.lum"},
      {"--desconhecida", "prog.lum"},
      {"--saida"},
      {"prog.lum", "-o"},
      {"-a", "prog.aju"},
      {"prog.lum", "outro.lum"},
      {"--help=sim"},
      {"--version=1"},
      {"-a", "-", "-"},
      {"--codificacao", "latin1", "prog.lum"},
      {"--codificacao=", "prog.lum"},
      {"prog.lum", "--codificacao"},
  };
  for (const auto& argumentos : casos) {
    SCOPED_TRACE(::testing::PrintToString(argumentos));
    Resultado r = executar(argumentos);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.saida, "");
    // Searched for anywhere in the errors, so the test does not fix the wording around it.
    EXPECT_NE(r.erros.find(linhadeuso), std::string::npos) << r.erros;
  }
}

TEST_F(Cli, AjudaEVersao) {
  Resultado ajuda = executar({"--help"});
  EXPECT_EQ(ajuda.status, 0);
  EXPECT_EQ(ajuda.erros, "");
  EXPECT_TRUE(ajuda.saida.starts_with(linhadeuso)) << ajuda.saida;
  // The C locale's terminal takes ASCII only: the accents go.
  EXPECT_TRUE(std::all_of(ajuda.saida.begin(), ajuda.saida.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  EXPECT_NE(ajuda.saida.find("Codigo Lumivara"), std::string::npos);

  Resultado utf8 = executar({"--help", "prog.lum"}, "", {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(utf8.status, 0);
  EXPECT_NE(utf8.saida.find("Código Lumivara"), std::string::npos) << utf8.saida;

  Resultado versao = executar({"--version"});
  EXPECT_EQ(versao.status, 0);
  EXPECT_EQ(versao.saida, "lumivara-compilar " LUMIVARA_VERSAO "\n");
  EXPECT_EQ(versao.erros, "");
}

TEST_F(Cli, GravaSaidaDeUmaVez) {
  Resultado r = executar({"-o", "SAIDA.BAT", "-a", "prog.aju", "prog.lum"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erros, "");
  EXPECT_EQ(ler("SAIDA.BAT"), comajuda);
  // No temporary file is left beside it.
  EXPECT_EQ(arquivos(),
            (std::set<std::string>{"prog.lum", "prog.aju", "falha.lum", "vazio.aju", "SAIDA.BAT"}));

  // Written over the longer listing of the first run: anything left of the old content would make
  // the comparison fail.
  r = executar({"--saida", "SAIDA.BAT", "prog.lum"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ler("SAIDA.BAT"), semajuda);
}

TEST_F(Cli, FalhaNaoTocaNaSaida) {
  struct Caso {
    const char* nome;
    std::vector<std::string> argumentos;
    std::string erros;
  };
  const Caso casos[] = {
      {"traducao",
       {"-o", "SAIDA.BAT", "falha.lum"},
       "falha.lum:2: List index out of bounds (1)\n" + faltaonome("falha.lum:2")},
      {"leitura da ajuda",
       {"-o", "SAIDA.BAT", "-a", "nada.aju", "prog.lum"},
       "nada.aju: File not found\n" + naoexiste},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    criar("SAIDA.BAT", "antigo\r\n");
    Resultado r = executar(caso.argumentos);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erros, caso.erros);
    EXPECT_EQ(ler("SAIDA.BAT"), "antigo\r\n");
    EXPECT_EQ(arquivos().size(), 5u);
  }
}

// The listing never replaces a text it is made from, by its name, as the
// same file under another name, or through standard output; nor any file
// named as a program or a help is. Refused before anything is read or
// written, naming the file.
TEST_F(Cli, ListagemNuncaSubstituiAsFontes) {
  fs::create_symlink("prog.lum", pasta_ / "elo.bat");
  fs::create_hard_link(pasta_ / "prog.aju", pasta_ / "duro.bat");
  struct Caso {
    std::vector<std::string> argumentos;
    std::string saidapadrao;  // a file appended to as standard output
    std::string primeira;
  };
  // clang-format off
  const Caso casos[] = {
      {{"-o", "prog.lum", "prog.lum"}, "",
       "lumivara-compilar: o arquivo de lote nao pode ter o nome de um programa ou de uma ajuda "
       "(.lum, .clu, .aju): prog.lum"},
      {{"-a", "prog.aju", "-o", "prog.aju", "prog.lum"}, "",
       "lumivara-compilar: o arquivo de lote nao pode ter o nome de um programa ou de uma ajuda "
       "(.lum, .clu, .aju): prog.aju"},
      {{"-o", "OUTRO.CLU", "prog.lum"}, "",
       "lumivara-compilar: o arquivo de lote nao pode ter o nome de um programa ou de uma ajuda "
       "(.lum, .clu, .aju): OUTRO.CLU"},
      {{"-o", "elo.bat", "prog.lum"}, "",
       "lumivara-compilar: o arquivo de lote substituiria o programa: elo.bat e o mesmo arquivo "
       "que prog.lum"},
      {{"-a", "prog.aju", "-o", "duro.bat", "prog.lum"}, "",
       "lumivara-compilar: o arquivo de lote substituiria a ajuda: duro.bat e o mesmo arquivo que "
       "prog.aju"},
      {{"-o", "falha.lum.bat", "falha.lum.bat"}, "",
       "lumivara-compilar: o arquivo de lote substituiria o programa: falha.lum.bat"},
      {{"prog.lum"}, "prog.lum", "lumivara-compilar: a saida padrao e o programa: prog.lum"},
      {{"-o", "/dev/stdout", "-a", "prog.aju", "prog.lum"}, "prog.aju",
       "lumivara-compilar: a saida padrao e a ajuda: prog.aju"},
  };
  // clang-format on
  criar("falha.lum.bat", "MOSTRAR x\r\n");
  const std::set<std::string> antes = arquivos();
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.argumentos));
    const std::string programa = ler("prog.lum"), ajuda = ler("prog.aju");
    Resultado r = executar(c.argumentos, "", ambientepadrao,
                           c.saidapadrao.empty() ? "" : (pasta_ / c.saidapadrao).string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.erros.substr(0, r.erros.find('\n')), c.primeira);
    EXPECT_EQ(ler("prog.lum"), programa);
    EXPECT_EQ(ler("prog.aju"), ajuda);
    EXPECT_EQ(ler("falha.lum.bat"), "MOSTRAR x\r\n");
    EXPECT_EQ(arquivos(), antes);
  }
  // Another file, even a .bat made from the program, is written as always.
  EXPECT_EQ(executar({"-o", "prog.bat", "prog.lum"}).status, 0);
  EXPECT_EQ(ler("prog.bat"), semajuda);
}

// Reading still stops at a Ctrl-Z, but one that more bytes follow is an
// aviso at its line and column, with how many bytes are left out; the old
// end-of-file mark, the last byte, is none.
TEST_F(Cli, CtrlZQueCortaOTextoEAviso) {
  criar("z.lum", "MOSTRAR a\r\n\x1AMOSTRAR depois, perdido\r\n");
  criar("z.aju",
        "Uso: z\r\nab\x1A"
        "cd");
  criar("fim.lum", "MOSTRAR a\r\n\x1A");
  const std::string programa =
      "z.lum:2:1: aviso: o texto acaba neste Ctrl-Z (o byte 1A, o antigo fim de arquivo): os 25 "
      "bytes que vem depois dele nao sao lidos nem traduzidos [ctrl-z]\n";
  struct Caso {
    std::vector<std::string> argumentos;
    int status;
    std::string erros;
  };
  const Caso casos[] = {
      {{"-o", "Z.BAT", "z.lum"}, 0, programa},
      {{"-o", "Z.BAT", "-a", "z.aju", "z.lum"},
       0,
       programa +
           "z.aju:2:3: aviso: o texto acaba neste Ctrl-Z (o byte 1A, o antigo fim de "
           "arquivo): os 2 bytes que vem depois dele nao sao lidos nem traduzidos [ctrl-z]\n"},
      {{"-o", "Z.BAT", "--sem-avisos", "z.lum"}, 0, ""},
      {{"-o", "Z.BAT", "--avisos-como-erros", "z.lum"}, 1, programa},
      {{"-o", "Z.BAT", "fim.lum"}, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.argumentos));
    const Resultado r = executar(c.argumentos);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.erros, c.erros);
  }
  Resultado r = executar({"-"}, "MOSTRAR a\r\n\x1Axyz");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.erros.starts_with("-:2:1: aviso: ")) << r.erros;
  EXPECT_EQ(r.saida, semajuda.substr(0, semajuda.find(" ECHO Bom dia")) + " ECHO a\r\n" +
                         semajuda.substr(semajuda.find(":fimlumivara")));
}

TEST_F(Cli, SaidaEmDispositivos) {
  Resultado nulo = executar({"-o", "/dev/null", "prog.lum"});
  EXPECT_EQ(nulo.status, 0);
  EXPECT_EQ(nulo.erros, "");
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  for (const char* nome : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(nome);
    Resultado r = executar({"-o", nome, "prog.lum"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.saida, semajuda);
    EXPECT_EQ(r.erros, "");
  }

  // Standard output appending to a file (>>): the listing goes after what the
  // file held, through the descriptor, instead of replacing the file.
  for (const char* nome : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(nome);
    criar("log.txt", "antes\r\n");
    Resultado r =
        executar({"-o", nome, "prog.lum"}, "", ambientepadrao, (pasta_ / "log.txt").string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.erros, "");
    EXPECT_EQ(ler("log.txt"), "antes\r\n" + semajuda);
  }
}

// A teacher's loop writes ana.bat into the class's shared folder, where a
// student planted ana.bat as a link to one of the teacher's files: -o refuses
// it, says why, and the file stays as it was. The teacher is nobody here,
// since root passes the permission checks.
TEST_F(Cli, SaidaNaoSegueLigacaoPlantadaNumaPastaCompartilhada) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a link of another user";
  ASSERT_EQ(chmod(pasta_.c_str(), 01777), 0);
  criar("bashrc", "alias ls='ls --color'\n");
  ASSERT_EQ(chown((pasta_ / "bashrc").c_str(), 65534, 65534), 0);
  fs::create_symlink(pasta_ / "bashrc", pasta_ / "ana.bat");
  ASSERT_EQ(lchown((pasta_ / "ana.bat").c_str(), 1234, 1234), 0);
  Chamada c;
  c.argumentos = {"-o", "ana.bat", "prog.lum"};
  c.comonobody = true;
  const Resultado r = ::executar(pasta_, c);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.erros,
            "ana.bat: File access denied\n"
            "O nome e uma ligacao simbolica que outro usuario criou numa pasta compartilhada: "
            "seguindo-a, a gravacao mudaria outro arquivo, por isso nada foi gravado. Apague a "
            "ligacao ou grave com outro nome.\n");
  EXPECT_EQ(ler("bashrc"), "alias ls='ls --color'\n");
  EXPECT_EQ(fs::read_symlink(pasta_ / "ana.bat"), pasta_ / "bashrc");
  EXPECT_EQ(arquivos().size(), 6u);
}

TEST_F(Cli, DispositivoCheioEErroDeEntradaESaida) {
  Resultado r = executar({"-o", "/dev/full", "prog.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.erros, "/dev/full: I/O error 28\n" + discocheio);

  r = executar({"prog.lum"}, "", ambientepadrao, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.erros, "-: I/O error 28\n" + discocheio);

  r = executar({"-o", "sem/pasta/SAIDA.BAT", "prog.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.saida, "");
  EXPECT_TRUE(r.erros.starts_with("sem/pasta/SAIDA.BAT: ")) << r.erros;
  EXPECT_FALSE(fs::exists(pasta_ / "sem"));
}

// Warnings go to standard error as PROGRAM:LINE:COLUMN: aviso: message
// [code], in the order of the lines, the help text's after the program's;
// the build and its exit status are what they were without them.
TEST_F(Cli, AvisosNaSaidaDeErros) {
  criar("avisos.lum", "mostrar oi\r\nVAPARA FIM\r\nFAZERCAFE\r\nMOSTRAR\tOla\r\nMOSTRAR 10% a\r\n");
  criar("avisos.aju", "Uso: x > y\r\n");
  const std::string esperado =
      "avisos.lum:1:1: aviso: Voce quis dizer MOSTRAR? Os comandos sao escritos em maiusculas e "
      "com acento (veja a secao 3 da ajuda). [parece-comando]\n"
      "avisos.lum:2:1: aviso: Voce quis dizer VAPARA (com acento agudo no primeiro A)? As "
      "palavras-chave sao escritas em maiusculas e com acento (veja a secao 3 da ajuda). "
      "[parece-palavra-chave]\n"
      "avisos.lum:3:1: aviso: FAZERCAFE nao e um comando do Codigo Lumivara: a linha vai para o "
      "arquivo de lote como esta, e o DOS vai tentar executar FAZERCAFE como um comando dele (veja "
      "a secao 3 da ajuda). [comando-desconhecido]\n"
      "avisos.lum:4:8: aviso: O Tab nao separa palavras: MOSTRAR e o que vem depois do Tab formam "
      "uma palavra so, e MOSTRAR nao vale como comando. Use espaco (veja a secao 3 da ajuda). "
      "[tab]\n"
      "avisos.lum:5:11: aviso: O DOS entende % como o comeco de uma variavel: o sinal some da "
      "tela, "
      "as vezes com o texto depois dele. Para mostrar um %, escreva %% (veja a secao 18.3 da "
      "ajuda). [sinal-do-dos]\n"
      "avisos.aju:1:8: aviso: Para o DOS, > manda o texto para um arquivo, e o texto nao aparece "
      "na tela. Escreva por extenso, como \"maior que\" (veja a secao 18.3 da ajuda). "
      "[sinal-do-dos]\n";
  Resultado comavisos = executar({"-a", "avisos.aju", "avisos.lum"});
  EXPECT_EQ(comavisos.status, 0);
  EXPECT_EQ(comavisos.erros, esperado);

  Resultado semavisos = executar({"--sem-avisos", "-a", "avisos.aju", "avisos.lum"});
  EXPECT_EQ(semavisos.status, 0);
  EXPECT_EQ(semavisos.erros, "");
  EXPECT_EQ(semavisos.saida, comavisos.saida);
  EXPECT_TRUE(comavisos.saida.starts_with(cabecalho)) << comavisos.saida;

  // A program from standard input is "-"; a UTF-8 terminal gets the accents.
  Resultado daentrada = executar({"-"}, "mostrar oi\r\n", {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(daentrada.status, 0);
  EXPECT_EQ(daentrada.erros,
            "-:1:1: aviso: Você quis dizer MOSTRAR? Os comandos são escritos em maiúsculas e com "
            "acento (veja a seção 3 da ajuda). [parece-comando]\n");
}

// A word quoted in a message may hold any byte but CR: a control character
// shows as "?", so that it neither breaks the line nor drives the terminal.
TEST_F(Cli, AvisoSemCaracteresDeControle) {
  criar("controle.lum", "FAZ\x1B[31mER\nCAFE\x9D\r\n");
  Resultado r = executar({"controle.lum"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.erros,
            "controle.lum:1:1: aviso: FAZ?[31mER?CAFE? nao e um comando do Codigo Lumivara: a "
            "linha vai para o arquivo de lote como esta, e o DOS vai tentar executar "
            "FAZ?[31mER?CAFE? como um comando dele (veja a secao 3 da ajuda). "
            "[comando-desconhecido]\n");
  // The replacement is for the message alone: the listing keeps the three bytes as they were.
  EXPECT_EQ(r.saida, cabecalho + "ECHO ON\r\n FAZ\x1B[31mER\nCAFE\x9D\r\n:fimlumivara\r\n");
}

// A failure keeps its first line; the Portuguese explanation follows it,
// then the other diagnostics in the order of the lines, errors even with
// --sem-avisos.
TEST_F(Cli, FalhaExplicadaEmPortugues) {
  criar("erros.lum", "mostrar a\r\nCOPIAR A.TXT\r\nAPAGAR\r\n");
  const std::string primeira = "erros.lum:2: List index out of bounds (2)\n";
  const std::string explicacao =
      "erros.lum:2:1: erro: COPIAR precisa da origem e do destino: falta a palavra 2 (o destino) "
      "[falta-palavra]\n";
  const std::string aviso =
      "erros.lum:1:1: aviso: Voce quis dizer MOSTRAR? Os comandos sao escritos em maiusculas e com "
      "acento (veja a secao 3 da ajuda). [parece-comando]\n";
  const std::string outroerro =
      "erros.lum:3:1: erro: APAGAR precisa do nome do arquivo ou da pasta: falta a palavra 1 (o "
      "nome do arquivo ou da pasta) [falta-palavra]\n";
  Resultado r = executar({"erros.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erros, primeira + explicacao + aviso + outroerro);

  r = executar({"--sem-avisos", "erros.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.erros, primeira + explicacao + outroerro);
}

// With --avisos-como-erros a warning fails the build: exit 1, nothing
// written, an earlier output file left as it was.
TEST_F(Cli, AvisosComoErros) {
  criar("aviso.lum", "mostrar oi\r\n");
  criar("SAIDA.BAT", "antigo\r\n");
  Resultado r = executar({"--avisos-como-erros", "-o", "SAIDA.BAT", "aviso.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.saida, "");
  EXPECT_TRUE(r.erros.starts_with("aviso.lum:1:1: aviso: ")) << r.erros;
  EXPECT_EQ(ler("SAIDA.BAT"), "antigo\r\n");
  r = executar({"--avisos-como-erros", "aviso.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.saida, "");

  r = executar({"--avisos-como-erros", "-o", "SAIDA.BAT", "prog.lum"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.erros, "");
  EXPECT_EQ(ler("SAIDA.BAT"), semajuda);

  for (const auto& argumentos :
       {std::vector<std::string>{"--avisos-como-erros", "--sem-avisos", "prog.lum"},
        std::vector<std::string>{"--pagina-dos", "437", "prog.lum"},
        std::vector<std::string>{"prog.lum", "--pagina-dos"}}) {
    SCOPED_TRACE(::testing::PrintToString(argumentos));
    Resultado uso = executar(argumentos);
    EXPECT_EQ(uso.status, 2);
    EXPECT_NE(uso.erros.find(linhadeuso), std::string::npos) << uso.erros;
  }
}

// --pagina-dos 850 writes every shown text in code page 850; a character it
// lacks fails the build at its text, line and column.
TEST_F(Cli, PaginaDos850) {
  criar("acentos.lum", "MOSTRAR Opção\r\nTEXTO NOTA.TXT\r\n"_cp);
  criar("acentos.aju", "Você\r\n"_cp);
  criar("NOTA.TXT", "ação\r\n"_cp);
  const std::string cabecalho850 = lumivara::teste::comcrlf(
      lumivara::teste::linhasdocabecalho850(lumivara::teste::kEmDoArquivo));
  Resultado r = executar({"--pagina-dos", "850", "-a", "acentos.aju", "acentos.lum"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.erros, "");
  EXPECT_EQ(r.saida, cabecalho850 +
                         "IF \"%1\"==\"/?\" GOTO AJUDALUMIVARA\r\n"
                         "ECHO ON\r\n"
                         " ECHO Op\x87\xC6o\r\n"
                         "ECHO a\x87\xC6o\r\n"
                         "  \r\n"
                         "GOTO fimlumivara\r\n"
                         ":Ajudalumivara\r\n"
                         "ECHO Voc\x88\r\n"
                         ":fimlumivara\r\n");
  // Without the option the bytes are those of the workbench, as always.
  r = executar({"-a", "acentos.aju", "acentos.lum"});
  EXPECT_NE(r.saida.find(" ECHO Opção\r\n"_cp), std::string::npos);

  criar("euro.lum", "MOSTRAR a\r\nMOSTRAR 5 \x80\r\n");
  criar("euro.aju", "Uso:\r\n\x93x\x94\r\n");
  criar("SAIDA.BAT", "antigo\r\n");
  r = executar({"--pagina-dos=850", "-o", "SAIDA.BAT", "euro.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.erros,
            "euro.lum:2: O caractere \"?\" da coluna 11 nao tem codigo na pagina 850 do DOS\n"
            "euro.lum:2:11: erro: O caractere \"?\" nao tem codigo na pagina 850 do DOS: troque-o "
            "por outro, ou crie o arquivo de lote sem a pagina 850 [sem-codigo-850]\n");
  EXPECT_EQ(ler("SAIDA.BAT"), "antigo\r\n");

  criar("euro.lum", "MOSTRAR a\r\n");
  r = executar({"--pagina-dos", "850", "-a", "euro.aju", "euro.lum"}, "", {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erros,
            "euro.aju:2: O caractere \"\xE2\x80\x9C\" da linha 2, coluna 1 da ajuda não tem código "
            "na página 850 do DOS\n"
            "euro.aju:2:1: erro: O caractere \"\xE2\x80\x9C\" não tem código na página 850 do DOS: "
            "troque-o por outro, ou crie o arquivo de lote sem a página 850 [sem-codigo-850]\n"
            "euro.aju:2:3: erro: O caractere \"\xE2\x80\x9D\" não tem código na página 850 do DOS: "
            "troque-o por outro, ou crie o arquivo de lote sem a página 850 [sem-codigo-850]\n");
}

}  // namespace

namespace {

// A listing in Windows-1252 gets one nota, at the first program line whose
// shown text has an accent (not an accented command, not a comment's),
// pointing to --pagina-dos 850. --avisos-como-erros does not count it;
// --sem-avisos and --pagina-dos 850 leave it out.
TEST_F(Cli, NotaDosAcentosNoDos) {
  criar("acentos.lum",
        "MOSTRAR Bom dia\r\nVÁPARA FIM\r\nMOSTRAR x | comentário\r\nCOMANDO_DE_LOTE: :FIM\r\n"
        "MOSTRAR Olá, você\r\nMOSTRAR ação\r\n"_cp);
  const std::string nota = notadosacentos("acentos.lum:5:11");
  const struct {
    std::vector<std::string> argumentos;
    int status;
    std::string erros;
  } casos[] = {
      {{"acentos.lum"}, 0, nota},
      {{"--avisos-como-erros", "acentos.lum"}, 0, nota},
      {{"--sem-avisos", "acentos.lum"}, 0, ""},
      {{"--pagina-dos", "850", "acentos.lum"}, 0, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos.front());
    const Resultado r = executar(c.argumentos);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.erros, c.erros);
  }
  criar("sem.lum", "MOSTRAR Ola\r\nVÁPARA FIM\r\nCOMANDO_DE_LOTE: :FIM\r\n"_cp);
  EXPECT_EQ(executar({"sem.lum"}).erros, "");
}

}  // namespace
