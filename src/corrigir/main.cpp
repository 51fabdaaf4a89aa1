// lumivara-corrigir: grades a class's programs in DOSBox against a cases
// file and reports per student; the pieces are in lumivara_corrigir.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "corrigir/casos.h"
#include "corrigir/executor.h"
#include "corrigir/juntar.h"
#include "corrigir/relatorio.h"
#include "corrigir/turma.h"
#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "util/literal1252.h"
#include "util/opcoes.h"
#include "util/terminal.h"

namespace lumivara {
namespace {

// The process's exit status. AlgumFalhou also covers a report that could not be written, since
// principal folds that into the same verdict.
enum Saida { TodosPassaram = 0, AlgumFalhou = 1, ErroDeUso = 2 };

// What each option does; Opcao::acao holds it.
namespace acao {
// A new entry needs a row in the opcoes table and a case in aplicar; without the case the option
// would be accepted and do nothing.
enum { Tarefas, Csv, Json, Html, Vpl, SemSemelhanca, Parte, Pagina, Juntar, Modelo, Help, Versao };
}

// Feeds both the argument reader and the help text, through linhadecomando. Rows that start with
// '\0' have no one-letter form, and rows with {} in third place take no value.
constexpr std::array opcoes{
    Opcao{
        'j', {}, "N", "N rodadas ao mesmo tempo (padrão: os núcleos da máquina)"_cp, acao::Tarefas},
    Opcao{'\0', "csv", "ARQ", "grava uma linha por aluno e caso em ARQ (- é a tela)"_cp, acao::Csv},
    Opcao{'\0', "json", "ARQ", "grava tudo em JSON em ARQ", acao::Json},
    Opcao{'\0', "html", "ARQ", "grava uma página com a turma inteira em ARQ"_cp, acao::Html},
    Opcao{'\0', "vpl", {}, "escreve as linhas Grade :=>> e Comment :=>> do VPL", acao::Vpl},
    Opcao{'\0', "sem-semelhanca", {}, "não procura programas quase iguais"_cp, acao::SemSemelhanca},
    Opcao{'\0', "parte", "K/N", "corrige só a parte K de N da turma"_cp, acao::Parte},
    Opcao{'\0', "pagina-dos", "850",
          "escreve os arquivos de lote na página 850 e roda o DOS\n"
          "com KEYB BR 850, como o F5 com Acentos para o DOS\n"
          "(padrão: Windows-1252 e o teclado americano)"_cp,
          acao::Pagina},
    Opcao{'\0',
          "juntar",
          {},
          "junta os relatórios --json das partes e faz os relatórios\n"
          "da turma inteira"_cp,
          acao::Juntar},
    Opcao{'\0', "modelo", {}, "mostra um arquivo de casos comentado", acao::Modelo},
    Opcao{'\0', "help", {}, "mostra esta ajuda", acao::Help},
    Opcao{'\0', "version", {}, "mostra a versão"_cp, acao::Versao},
};

constexpr LinhaDeComando linhadecomando{
    "lumivara-corrigir",
    "Uso: lumivara-corrigir [opções] CASOS PASTA...\n"
    "     lumivara-corrigir --juntar [opções] RELATORIO.json...\n"
    "     lumivara-corrigir --modelo\n"_cp,
    opcoes,
    {},
    "o que vem depois não é opção (para uma PASTA como -turma)"_cp,
    21};

constexpr std::string_view antesdasopcoes =
    "\n"
    "Roda cada programa (*.lum, *.clu) das PASTAs no DOSBox, uma vez por caso do\n"
    "arquivo CASOS, e diz quantos pontos cada aluno fez.\n";

constexpr std::string_view depoisdasopcoes =
    "Saída: 0 se todos passaram em todos os casos, 1 se algum falhou, 2 em\n"
    "uso incorreto ou erro no arquivo de casos.\n"_cp;

// Drops a failed write, so a message that cannot be shown does not end a grading, and the handler
// in main can report without an Erro leaving it.
void escrever(int fd, std::string_view texto) {
  try {
    gravardescritor(fd, texto);
  } catch (const Erro&) {
  }
}

int errodeuso(std::string_view problema, std::string_view argumento = {}) {
  escrever(STDERR_FILENO, paraoterminal(lumivara::errodeuso(linhadecomando, problema, argumento)));
  return ErroDeUso;
}

// Writes a report (UTF-8) to a file, or to standard output for "-".
bool gravarrelatorio(const std::string& destino, const std::string& texto) {
  if (destino == "-") {
    escrever(STDOUT_FILENO, texto);
    return true;
  }
  try {
    gravarconteudo(destino, texto);
  } catch (const Erro& e) {
    escrever(STDERR_FILENO,
             "lumivara-corrigir: " + destino + ": " + paraoterminal(e.what()) + "\n");
    return false;
  }
  return true;
}

// The bar on a terminal; plain lines, one per program done, elsewhere.
class Barra {
 public:
  // isatty is asked once, and about standard error, where the progress goes even when standard
  // output carries a report.
  Barra() : terminal_(::isatty(STDERR_FILENO) == 1) {}
  void operator()(const Andamento& p) {
    // The lock guards ultimo_ and keeps each progress text whole when calls come from several
    // threads at once.
    std::lock_guard guarda(trava_);
    if (!terminal_) {
      if (p.feitos == ultimo_) return;
      ultimo_ = p.feitos;
      escrever(STDERR_FILENO, std::to_string(p.feitos) + " de " + std::to_string(p.total) +
                                  " programas, " + std::to_string(p.falhas) + " com falhas\n");
      return;
    }
    constexpr std::size_t largura = 30;
    // Integer division rounds down: 10 of 40 programs fill 10 * 30 / 40 = 7 places. With no
    // programs the bar is full, which also avoids dividing by zero.
    const std::size_t cheio = p.total == 0 ? largura : p.feitos * largura / p.total;
    // The carriage return redraws over the same row; the newline is added only when the last
    // program is done.
    std::string s = "\r[" + std::string(cheio, '#') + std::string(largura - cheio, '.') + "] " +
                    std::to_string(p.feitos) + "/" + std::to_string(p.total) + " programas, " +
                    std::to_string(p.falhas) + " com falhas";
    if (p.feitos == p.total) s += "\n";
    escrever(STDERR_FILENO, s);
  }

 private:
  bool terminal_;
  // A count no run reaches, so the first call prints even with 0 programs done.
  std::size_t ultimo_ = static_cast<std::size_t>(-1);
  std::mutex trava_;
};

// What the command line asks for.
struct PedidoDeCorrecao {
  // principal unpacks these fields by position in a structured binding, so their order must change
  // in both places together; swapping two of the strings would still compile and send reports to
  // the wrong files.
  std::vector<std::string> operandos;
  std::string csv, json, html;
  bool vpl = false;
  bool juntando = false;
  Opcoes opcoes;
  std::size_t k = 1, n = 1;
};

// Applies one option; a usage error's message, or empty. The options that
// only print something print it and set pronto.
std::string aplicar(const Argumento& a, PedidoDeCorrecao& p, bool& pronto) {
  const std::string v(a.valor);
  switch (a.opcao->acao) {
    case acao::Help:
      escrever(STDOUT_FILENO,
               paraoterminal(textodeajuda(linhadecomando, antesdasopcoes, depoisdasopcoes)));
      pronto = true;
      break;
    case acao::Versao:
      escrever(STDOUT_FILENO, "lumivara-corrigir " LUMIVARA_VERSAO "\n");
      pronto = true;
      break;
    case acao::Modelo:
      escrever(STDOUT_FILENO, paraoterminal(modelodecasos()));
      pronto = true;
      break;
    case acao::Juntar: p.juntando = true; break;
    case acao::Vpl: p.vpl = true; break;
    case acao::SemSemelhanca: p.opcoes.semelhanca = false; break;
    case acao::Csv: p.csv = v; break;
    case acao::Json: p.json = v; break;
    case acao::Html: p.html = v; break;
    case acao::Tarefas: {
      char* fim = nullptr;
      const long j = std::strtol(v.c_str(), &fim, 10);
      // Each test stops another input: an empty value, "4x" with fim left at the x, and numbers
      // out of range, where an overflow arrives as LONG_MAX or LONG_MIN.
      if (v.empty() || *fim != '\0' || j < 1 || j > 256)
        return "-j quer um número de 1 a 256: "_cp + v;
      p.opcoes.tarefas = static_cast<std::size_t>(j);
      break;
    }
    case acao::Pagina:
      if (v != "850") return "--pagina-dos só aceita 850: "_cp + v;
      p.opcoes.pagina = PaginaDoLote::Dos850;
      break;
    case acao::Parte: {
      unsigned long k = 0, n = 0;
      char resto = 0;
      // The %c after the numbers catches leftovers: "2/3" converts 2 fields and passes, "2/3x"
      // converts 3 and "2" only 1, and both are refused.
      if (std::sscanf(v.c_str(), "%lu/%lu%c", &k, &n, &resto) != 2 || n == 0 || k == 0 || k > n) {
        return "--parte quer K/N, com 1 <= K <= N: " + v;
      }
      p.k = k;
      p.n = n;
      break;
    }
  }
  return {};
}

int principal(int argc, char** argv) {
  PedidoDeCorrecao pedido;
  // hardware_concurrency may return 0 when the count is unknown; std::max keeps at least one job.
  // A -j on the command line replaces this value.
  pedido.opcoes.tarefas = std::max(1u, std::thread::hardware_concurrency());
  const std::vector<std::string_view> argumentos(argv + 1, argv + argc);
  LeitorDeArgumentos leitor(linhadecomando, argumentos);
  while (const std::optional<Argumento> a = leitor.proximo()) {
    // An argument that is no option is a file or folder. Their order matters: when grading, the
    // first is the cases file and the rest are folders.
    if (a->opcao == nullptr) {
      pedido.operandos.emplace_back(a->valor);
      continue;
    }
    bool pronto = false;
    const std::string problema = aplicar(*a, pedido, pronto);
    if (!problema.empty()) return errodeuso(problema);
    if (pronto) return TodosPassaram;
  }
  // The loop also ends when the reader meets a bad argument, so its error has to be looked for
  // afterwards.
  if (!leitor.erro().empty()) {
    escrever(STDERR_FILENO, paraoterminal(leitor.erro()));
    return ErroDeUso;
  }
  // These are references into pedido, so setting opcoes below changes the request itself; from
  // here on the name hides the option table.
  auto& [operandos, csv, json, html, vpl, juntando, opcoes, k, n] = pedido;
  Casos casos;
  Correcao correcao;
  // Must live as long as correcao: the grading is moved out of it, but the diagnostics' codes
  // still view the strings in juntado.codigos while the reports are written.
  Juntado juntado;
  if (juntando) {
    if (operandos.empty()) return errodeuso("falta o RELATORIO.json das partes");
    std::vector<std::string> textos;
    for (const std::string& o : operandos) {
      try {
        textos.push_back(lerconteudo(o));
      } catch (const Erro& e) {
        escrever(STDERR_FILENO, o + ": " + paraoterminal(e.what()) + "\n");
        return ErroDeUso;
      }
    }
    try {
      juntado = juntar(textos, operandos, opcoes.semelhanca, opcoes.semelhancaminima);
    } catch (const ErroAoJuntar& e) {
      escrever(STDERR_FILENO, paraoterminal(std::string("lumivara-corrigir: ") + e.what() + "\n"));
      return ErroDeUso;
    }
    casos = std::move(juntado.casos);
    correcao = std::move(juntado.correcao);
  } else {
    if (operandos.empty()) return errodeuso("falta o arquivo de CASOS");
    if (operandos.size() < 2) return errodeuso("falta a PASTA com os programas");

    const std::filesystem::path arquivodecasos = operandos.front();
    try {
      std::string texto = lerconteudo(arquivodecasos);
      decodificar(texto);
      // lercasos is given the folder of the cases file; a bare file name has an empty parent path,
      // which becomes the current folder.
      std::filesystem::path pasta = arquivodecasos.parent_path();
      casos = lercasos(texto, pasta.empty() ? "." : pasta);
    } catch (const ErroNosCasos& e) {
      escrever(STDERR_FILENO,
               paraoterminal(arquivodecasos.string() + ":" + std::to_string(e.linha()) + ":" +
                             std::to_string(e.coluna()) + ": erro: " + e.what() + "\n"));
      return ErroDeUso;
    } catch (const ErroFormato& e) {
      escrever(STDERR_FILENO, arquivodecasos.string() + ":" + std::to_string(e.linha()) + ":" +
                                  std::to_string(e.coluna()) + ": " + paraoterminal(e) + "\n");
      return ErroDeUso;
    } catch (const Erro& e) {
      escrever(STDERR_FILENO, arquivodecasos.string() + ": " + paraoterminal(e.what()) + "\n");
      return ErroDeUso;
    }

    std::vector<std::filesystem::path> pastas(operandos.begin() + 1, operandos.end());
    std::vector<Entrega> entregas;
    try {
      entregas = acharentregas(pastas);
    } catch (const std::filesystem::filesystem_error& e) {
      return errodeuso("não foi possível ler a pasta "_cp + e.path1().string());
    }
    if (n > 1) entregas = parte(entregas, k, n);

    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char modelo[] = "/tmp/lumivara-corrigir.XXXXXX";
    if (::mkdtemp(modelo) == nullptr)
      return errodeuso("não foi possível criar a pasta das rodadas em /tmp"_cp);
    opcoes.trabalho = modelo;
    Barra barra;
    // The callback holds barra by reference, so barra must outlive the call to corrigir. With
    // --vpl no progress is shown.
    if (!vpl) opcoes.progresso = [&](const Andamento& p) { barra(p); };
    const char* dosbox = std::getenv("LUMIVARA_DOSBOX");
    ExecutorDosBox executor(dosbox != nullptr ? dosbox : "dosbox");
    correcao = corrigir(entregas, casos, executor, opcoes);
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be deleted does not lose the
    // grading already made.
    std::filesystem::remove_all(opcoes.trabalho, ec);
    if (!correcao.aviso.empty())
      escrever(STDERR_FILENO, paraoterminal("lumivara-corrigir: " + correcao.aviso + "\n"));
  }
  bool gravou = true;
  if (vpl) {
    escrever(STDOUT_FILENO, relatoriovpl(correcao, casos));
  } else if (csv != "-" && json != "-" && html != "-") {
    // Reached only if no report is sent to -, since this table would be mixed into the CSV, JSON
    // or HTML there.
    escrever(STDOUT_FILENO, relatorioterminal(correcao, casos));
  }
  // The call stands before && gravou so that it runs even after an earlier failure; the other way
  // round, one unwritable file would skip the rest.
  if (!csv.empty()) gravou = gravarrelatorio(csv, relatoriocsv(correcao, casos)) && gravou;
  if (!json.empty()) gravou = gravarrelatorio(json, relatoriojson(correcao, casos)) && gravou;
  if (!html.empty()) gravou = gravarrelatorio(html, relatoriohtml(correcao, casos)) && gravou;

  // The class passes if the reports were written and each student has no error and as many
  // approved cases as the cases file holds.
  bool todos = gravou;
  for (const auto& a : correcao.alunos)
    todos = todos && a.erro.empty() && a.aprovados() == casos.casos.size();
  return todos ? TodosPassaram : AlgumFalhou;
}

}  // namespace
}  // namespace lumivara

int main(int argc, char** argv) {
  try {
    return lumivara::principal(argc, argv);
  } catch (const std::exception& e) {
    // Exceptions that principal did not handle end here, and the 1 returned below equals
    // AlgumFalhou.
    lumivara::escrever(STDERR_FILENO, std::string("lumivara-corrigir: ") + e.what() + "\n");
  }
  return 1;
}
