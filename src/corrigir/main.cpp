// lumivara-corrigir: grades a class's programs in DOSBox against a cases
// file and reports per student; the pieces are in lumivara_corrigir.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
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
#include "util/terminal.h"

namespace lumivara {
namespace {

enum Saida { TodosPassaram = 0, AlgumFalhou = 1, ErroDeUso = 2 };

constexpr std::string_view kUso =
    "Uso: lumivara-corrigir [opções] CASOS PASTA...\n"
    "     lumivara-corrigir --juntar [opções] RELATORIO.json...\n"
    "     lumivara-corrigir --modelo\n"_cp;

constexpr std::string_view kDescricao =
    "Roda cada programa (*.lum, *.clu) das PASTAs no DOSBox, uma vez por caso do\n"
    "arquivo CASOS, e diz quantos pontos cada aluno fez.\n"
    "\n"
    "  -j N               N rodadas ao mesmo tempo (padrão: os núcleos da máquina)\n"
    "      --csv ARQ      grava uma linha por aluno e caso em ARQ (- é a tela)\n"
    "      --json ARQ     grava tudo em JSON em ARQ\n"
    "      --html ARQ     grava uma página com a turma inteira em ARQ\n"
    "      --vpl          escreve as linhas Grade :=>> e Comment :=>> do VPL\n"
    "      --sem-semelhanca\n"
    "                     não procura programas quase iguais\n"
    "      --parte K/N    corrige só a parte K de N da turma\n"
    "      --pagina-dos 850\n"
    "                     escreve os arquivos de lote na página 850 e roda o DOS\n"
    "                     com KEYB BR 850, como o F5 com Acentos para o DOS\n"
    "                     (padrão: Windows-1252 e o teclado americano)\n"
    "      --juntar       junta os relatórios --json das partes e faz os relatórios\n"
    "                     da turma inteira\n"
    "      --modelo       mostra um arquivo de casos comentado\n"
    "      --help         mostra esta ajuda\n"
    "      --version      mostra a versão\n"
    "\n"
    "Saída: 0 se todos passaram em todos os casos, 1 se algum falhou, 2 em\n"
    "uso incorreto ou erro no arquivo de casos.\n"_cp;

void escrever(int fd, std::string_view texto) {
  try {
    gravardescritor(fd, texto);
  } catch (const Erro&) {
  }
}

int errodeuso(const std::string& problema) {
  escrever(STDERR_FILENO,
           paraoterminal("lumivara-corrigir: " + problema + "\n" + std::string(kUso)));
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
  Barra() : terminal_(::isatty(STDERR_FILENO) == 1) {}
  void operator()(const Andamento& p) {
    std::lock_guard guarda(trava_);
    if (!terminal_) {
      if (p.feitos == ultimo_) return;
      ultimo_ = p.feitos;
      escrever(STDERR_FILENO, std::to_string(p.feitos) + " de " + std::to_string(p.total) +
                                  " programas, " + std::to_string(p.falhas) + " com falhas\n");
      return;
    }
    constexpr std::size_t largura = 30;
    const std::size_t cheio = p.total == 0 ? largura : p.feitos * largura / p.total;
    std::string s = "\r[" + std::string(cheio, '#') + std::string(largura - cheio, '.') + "] " +
                    std::to_string(p.feitos) + "/" + std::to_string(p.total) + " programas, " +
                    std::to_string(p.falhas) + " com falhas";
    if (p.feitos == p.total) s += "\n";
    escrever(STDERR_FILENO, s);
  }

 private:
  bool terminal_;
  std::size_t ultimo_ = static_cast<std::size_t>(-1);
  std::mutex trava_;
};

// What the command line asks for.
struct PedidoDeCorrecao {
  std::vector<std::string> operandos;
  std::string csv, json, html;
  bool vpl = false;
  bool juntando = false;
  Opcoes opcoes;
  std::size_t k = 1, n = 1;
};

enum class Acao {
  Help,
  Versao,
  Modelo,
  Juntar,
  Vpl,
  SemSemelhanca,
  Csv,
  Json,
  Html,
  Tarefas,
  Parte,
  Pagina
};

struct OpcaoDoCorretor {
  std::string_view nome;
  bool argumento;
  Acao acao;
};

constexpr std::array kOpcoes{
    OpcaoDoCorretor{"--help", false, Acao::Help},
    OpcaoDoCorretor{"--version", false, Acao::Versao},
    OpcaoDoCorretor{"--modelo", false, Acao::Modelo},
    OpcaoDoCorretor{"--juntar", false, Acao::Juntar},
    OpcaoDoCorretor{"--vpl", false, Acao::Vpl},
    OpcaoDoCorretor{"--sem-semelhanca", false, Acao::SemSemelhanca},
    OpcaoDoCorretor{"--csv", true, Acao::Csv},
    OpcaoDoCorretor{"--json", true, Acao::Json},
    OpcaoDoCorretor{"--html", true, Acao::Html},
    OpcaoDoCorretor{"-j", true, Acao::Tarefas},
    OpcaoDoCorretor{"--parte", true, Acao::Parte},
    OpcaoDoCorretor{"--pagina-dos", true, Acao::Pagina},
};

// Applies one option; a usage error's message, or empty. The options that
// only print something print it and set pronto.
std::string aplicar(Acao acao, const char* v, PedidoDeCorrecao& p, bool& pronto) {
  switch (acao) {
    case Acao::Help:
      escrever(STDOUT_FILENO, paraoterminal(std::string(kUso) + "\n" + std::string(kDescricao)));
      pronto = true;
      break;
    case Acao::Versao:
      escrever(STDOUT_FILENO, "lumivara-corrigir " LUMIVARA_VERSAO "\n");
      pronto = true;
      break;
    case Acao::Modelo:
      escrever(STDOUT_FILENO, paraoterminal(modelodecasos()));
      pronto = true;
      break;
    case Acao::Juntar: p.juntando = true; break;
    case Acao::Vpl: p.vpl = true; break;
    case Acao::SemSemelhanca: p.opcoes.semelhanca = false; break;
    case Acao::Csv: p.csv = v; break;
    case Acao::Json: p.json = v; break;
    case Acao::Html: p.html = v; break;
    case Acao::Tarefas: {
      char* fim = nullptr;
      const long j = std::strtol(v, &fim, 10);
      if (*fim != '\0' || j < 1 || j > 256)
        return "-j quer um número de 1 a 256: "_cp + std::string(v);
      p.opcoes.tarefas = static_cast<std::size_t>(j);
      break;
    }
    case Acao::Pagina:
      if (std::string_view(v) != "850") return "--pagina-dos só aceita 850: "_cp + std::string(v);
      p.opcoes.pagina = PaginaDoLote::Dos850;
      break;
    case Acao::Parte: {
      unsigned long k = 0, n = 0;
      char resto = 0;
      if (std::sscanf(v, "%lu/%lu%c", &k, &n, &resto) != 2 || n == 0 || k == 0 || k > n) {
        return "--parte quer K/N, com 1 <= K <= N: " + std::string(v);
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
  pedido.opcoes.tarefas = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.size() < 2 || a[0] != '-') {
      pedido.operandos.emplace_back(a);
      continue;
    }
    const auto* o = std::find_if(kOpcoes.begin(), kOpcoes.end(),
                                 [&](const OpcaoDoCorretor& x) { return x.nome == a; });
    if (o == kOpcoes.end()) return errodeuso("opção desconhecida: "_cp + std::string(a));
    const char* v = nullptr;
    if (o->argumento) {
      if (i + 1 >= argc) return errodeuso("falta o argumento de " + std::string(a));
      v = argv[++i];
    }
    bool pronto = false;
    const std::string problema = aplicar(o->acao, v, pedido, pronto);
    if (!problema.empty()) return errodeuso(problema);
    if (pronto) return TodosPassaram;
  }
  auto& [operandos, csv, json, html, vpl, juntando, opcoes, k, n] = pedido;
  Casos casos;
  Correcao correcao;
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

    char modelo[] = "/tmp/lumivara-corrigir.XXXXXX";
    if (::mkdtemp(modelo) == nullptr)
      return errodeuso("não foi possível criar a pasta das rodadas em /tmp"_cp);
    opcoes.trabalho = modelo;
    Barra barra;
    if (!vpl) opcoes.progresso = [&](const Andamento& p) { barra(p); };
    const char* dosbox = std::getenv("LUMIVARA_DOSBOX");
    ExecutorDosBox executor(dosbox != nullptr ? dosbox : "dosbox");
    correcao = corrigir(entregas, casos, executor, opcoes);
    std::error_code ec;
    std::filesystem::remove_all(opcoes.trabalho, ec);
    if (!correcao.aviso.empty())
      escrever(STDERR_FILENO, paraoterminal("lumivara-corrigir: " + correcao.aviso + "\n"));
  }
  bool gravou = true;
  if (vpl) {
    escrever(STDOUT_FILENO, relatoriovpl(correcao, casos));
  } else if (csv != "-" && json != "-" && html != "-") {
    escrever(STDOUT_FILENO, relatorioterminal(correcao, casos));
  }
  if (!csv.empty()) gravou = gravarrelatorio(csv, relatoriocsv(correcao, casos)) && gravou;
  if (!json.empty()) gravou = gravarrelatorio(json, relatoriojson(correcao, casos)) && gravou;
  if (!html.empty()) gravou = gravarrelatorio(html, relatoriohtml(correcao, casos)) && gravou;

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
    lumivara::escrever(STDERR_FILENO, std::string("lumivara-corrigir: ") + e.what() + "\n");
  }
  return 1;
}
