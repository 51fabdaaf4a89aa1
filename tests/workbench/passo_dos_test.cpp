// Step runs in real DOSBox without a window, driven by the workbench's own
// session, one Próximo passo at a time: for every example program (with the
// keys and arguments that take each path) and a few programs with menus,
// jumps and loops, the step run visits exactly the program lines that the
// plain run runs, in the order it runs them, and ends on the screen the plain
// run ends on. Which lines the plain run runs is found apart from the step
// build: a copy of the plain listing appends each runnable batch line's
// number to a file on drive Y just before the line, and the map of the build
// turns them into program lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "corrigir/executor.h"
#include "translator/leitordedisco.h"
#include "translator/linhas.h"
#include "translator/mapadolote.h"
#include "translator/passoapasso.h"
#include "translator/tradutor.h"
#include "util/literal1252.h"
#include "workbench/canaldopasso.h"
#include "workbench/sessaodopasso.h"

namespace {

namespace fs = std::filesystem;
using lumivara::operator""_cp;

std::string lertudo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Caso {
  const char* nome;
  std::string programa;  // Windows-1252 text, or the example's file name
  std::vector<std::string> teclas;
  std::string argumentos;
  std::vector<std::string> arquivos;  // examples' files put on drive C (named in capitals)
};

fs::path exemplo(const std::string& nome) { return fs::path(LUMIVARA_EXEMPLOS_FONTE) / nome; }

// A plain build and its map.
struct Construcao {
  std::string lote;
  lumivara::Listagem listagem;
  std::vector<std::size_t> fins;
  std::vector<std::string> linhas;
};

Construcao construir(const std::string& texto, const std::string& ajuda) {
  lumivara::LeitorDeDisco leitor(LUMIVARA_EXEMPLOS_FONTE);
  lumivara::Tradutor tradutor(lumivara::relogiodosistema(), &leitor);
  lumivara::MapaDoLote mapa(tradutor);
  tradutor.compilarprojeto(lumivara::Linhas::detexto(texto), lumivara::Linhas::detexto(ajuda),
                           lumivara::kPrefixoExecutar, &mapa);
  Construcao c;
  c.lote = std::string(tradutor.compilado().bytes());
  c.listagem = tradutor.compilado();
  c.fins = mapa.fins();
  c.linhas = tradutor.compilado().linhas();
  return c;
}

class PassoNoDos : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: DOSBox's MOUNT takes a DOS command line.
    char modelo[] = "/tmp/pas.XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    pasta_ = modelo;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(pasta_);
  }

  // A fresh run folder with the batch file and the case's files on drive C.
  lumivara::Rodada rodada(const std::string& nome, const Caso& caso, const std::string& lote) {
    lumivara::Rodada r;
    r.pasta = pasta_ / nome;
    fs::create_directories(r.pasta / "c");
    fs::create_directories(r.pasta / "y");
    std::ofstream(r.pasta / "c" / "PROJETO.BAT", std::ios::binary) << lote;
    for (const std::string& a : caso.arquivos) {
      std::string maiusculo = a;
      for (char& ch : maiusculo)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      fs::copy_file(exemplo(a), r.pasta / "c" / maiusculo);
    }
    r.comando = "PROJETO.BAT" + (caso.argumentos.empty() ? "" : " " + caso.argumentos);
    for (const std::string& t : caso.teclas) r.teclas.push_back(*lumivara::tecladenome(t));
    r.prazo = 60;
    return r;
  }

  fs::path pasta_;
};

// Before each batch line that runs something, its number goes to Y:\TRACO.TXT.
std::string comrastro(const std::vector<std::string>& linhas) {
  std::string lote;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const std::string& l = linhas[i];
    const bool roda = !l.empty() && l[0] != ':' && l.find_first_not_of(" \t") != std::string::npos;
    if (roda) lote += "@ECHO L" + std::to_string(i) + " >> Y:\\TRACO.TXT\r\n";
    lote += l + "\r\n";
  }
  return lote;
}

// The program lines the traced run ran, a line's batch lines in a row as one visit.
std::vector<std::size_t> rastro(const fs::path& arquivo, const std::vector<std::size_t>& fins) {
  std::vector<std::size_t> visitas;
  std::istringstream texto(lertudo(arquivo));
  std::string palavra;
  while (texto >> palavra) {
    const std::size_t i = std::stoul(palavra.substr(1));
    std::size_t linha = 0;
    for (std::size_t k = 1; k < fins.size(); ++k)
      if (fins[k - 1] <= i && i < fins[k]) linha = k;
    if (linha != 0 && (visitas.empty() || visitas.back() != linha)) visitas.push_back(linha);
  }
  return visitas;
}

struct Passos {
  lumivara::ResultadoDaRodada resultado;
  std::vector<std::size_t> visitas;
  std::vector<std::size_t> contagens;
  bool terminou = false;
  std::optional<SessaoDoPasso::Escolha> escolha;
  std::vector<std::string> argumentos;
};

// The step run: a Próximo passo each time DOS is held, until the batch ends.
Passos passoapasso(lumivara::Rodada r, const Construcao& c) {
  const lumivara::MapaDoLote mapa(c.fins);
  const lumivara::LoteDoPasso lote(c.listagem, mapa, lumivara::CanalDoPasso::forma());
  std::ofstream(r.pasta / "c" / "PROJETO.BAT", std::ios::binary | std::ios::trunc)
      << lumivara::CanalDoPasso::arquivodopasso(lote);
  Passos p;
  SessaoDoPasso sessao(r.pasta / "y", c.fins.empty() ? 0 : c.fins.size() - 1, lote.perguntas(),
                       lote.paradas());
  bool fim = false;
  QObject::connect(&sessao, &SessaoDoPasso::terminou, [&] { fim = true; });
  std::thread dos([&] { p.resultado = lumivara::ExecutorDosBox().rodar(r); });
  std::atomic<bool> acabou{false};
  std::thread vigia([&] {
    dos.join();
    acabou = true;
  });
  while (!acabou) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (sessao.segurando()) {
      p.escolha = sessao.escolha();
      sessao.passo();
    }
  }
  vigia.join();
  sessao.ler();
  p.terminou = fim;
  p.visitas = sessao.visitas();
  p.contagens = sessao.contagens();
  p.escolha = sessao.escolha();
  p.argumentos = sessao.argumentos();
  return p;
}

const Caso kCasos[] = {
    {"saudacao", "saudacao.lum", {}, "", {}},
    {"letras", "letras.lum", {}, "", {}},
    {"listagem", "listagem.lum", {"ENTER", "ENTER", "ENTER", "ENTER"}, "", {}},
    {"bloco_sim", "bloco.lum", {"S"}, "", {}},
    {"bloco_nao", "bloco.lum", {"N"}, "", {}},
    {"menu_1", "menu.lum", {"1"}, "", {}},
    {"menu_2", "menu.lum", {"2"}, "", {}},
    {"menu_3", "menu.lum", {"3"}, "", {}},
    {"params_nome", "params.lum", {}, "Maria Silva", {}},
    {"params_sem_nome", "params.lum", {}, "", {}},
    {"params_ajuda", "params.lum", {}, "/?", {}},
    {"arquivos", "arquivos.lum", {}, "", {"lembrete.txt"}},
    {"arquivos_sem_lembrete", "arquivos.lum", {}, "", {}},
    // A loop back through a label, left by the third answer.
    {"laco",
     "DESLTELA\r\nCOMANDO_DE_LOTE: :DENOVO\r\nMOSTRAR De novo? S ou N\r\nESCOLHA SN\r\n"
     "$SE $ESCOLHA 2 $ENTÃO VÁPARA SAIR\r\nMOSTRAR Mais uma vez.\r\nVÁPARA DENOVO\r\n"
     "COMANDO_DE_LOTE: :SAIR\r\nMOSTRAR Tchau.\r\n"_cp,
     {"S", "S", "N"},
     "",
     {}},
    // ECHO on all along: DOS shows every line with its prompt, and a stop
    // must leave no blank line of its own among them.
    {"eco_ligado",
     "MOSTRAR um\r\nESCOLHA SN\r\n$SE $ESCOLHA 2 $ENTÃO VÁPARA FIM2\r\nMOSTRAR dois\r\n"
     "COMANDO_DE_LOTE: :FIM2\r\nMOSTRAR tres\r\n"_cp,
     {"S"},
     "",
     {}},
    // A menu inside a block, with the answers that skip it and that enter it.
    {"menu_no_bloco",
     "ECHO OFF\r\nMOSTRAR Quer o menu? S ou N\r\nESCOLHA SN\r\n$SE $ESCOLHA 2 $ENTÃO $BLOCO NAO\r\n"
     "MOSTRAR Sem menu.\r\n$FIM\r\n/BLOCO NAO\r\nOPÇÕES AB LETRA\r\nOPÇÃO: B\r\nMOSTRAR Be.\r\n"
     "FIMDAOPÇÃO B\r\nOPÇÃO: A\r\nMOSTRAR A.\r\nFIMDAOPÇÃO A\r\nFIMDASOPÇÕES\r\nMOSTRAR Fim.\r\n"_cp,
     {"S", "B"},
     "",
     {}},
};

TEST_F(PassoNoDos, VisitsTheLinesThePlainRunRunsAndEndsOnItsScreen) {
  for (const Caso& caso : kCasos) {
    SCOPED_TRACE(caso.nome);
    const bool arquivo = caso.programa.ends_with(".lum");
    const std::string texto = arquivo ? lertudo(exemplo(caso.programa)) : caso.programa;
    const std::string ajuda =
        arquivo ? lertudo(exemplo(caso.programa.substr(0, caso.programa.size() - 4) + ".aju")) : "";
    const Construcao c = construir(texto, ajuda);

    const auto simples =
        lumivara::ExecutorDosBox().rodar(rodada(std::string(caso.nome) + "-simples", caso, c.lote));
    ASSERT_EQ(simples.falha, "");
    ASSERT_EQ(simples.tela.fim, lumivara::Fim::Terminou);

    const lumivara::Rodada r =
        rodada(std::string(caso.nome) + "-rastro", caso, comrastro(c.linhas));
    const auto rastreado = lumivara::ExecutorDosBox().rodar(r);
    ASSERT_EQ(rastreado.falha, "");
    // The header's lines are traced too, even where no program line runs (/?).
    ASSERT_TRUE(fs::exists(r.pasta / "y" / "TRACO.TXT"));
    const std::vector<std::size_t> esperadas = rastro(r.pasta / "y" / "TRACO.TXT", c.fins);

    const Passos p = passoapasso(rodada(std::string(caso.nome) + "-passo", caso, ""), c);
    ASSERT_EQ(p.resultado.falha, "");
    EXPECT_TRUE(p.terminou);
    EXPECT_EQ(p.visitas, esperadas);
    EXPECT_EQ(p.resultado.tela.linhas, simples.tela.linhas);
    EXPECT_EQ(p.resultado.tela.limpezas, simples.tela.limpezas);
    EXPECT_EQ(p.resultado.tela.fim, lumivara::Fim::Terminou);
  }
}

// The answer to an ESCOLHA reaches DOS through a held step, and what the
// session says about it is what DOS decided with: the key, its ERRORLEVEL,
// the path taken and how many times each line ran.
TEST_F(PassoNoDos, AnEscolhaSeenThroughTheSteps) {
  const Caso caso = kCasos[13];  // laco
  const Construcao c = construir(caso.programa, "");
  const Passos p = passoapasso(rodada("laco", caso, ""), c);
  ASSERT_EQ(p.resultado.falha, "");
  ASSERT_TRUE(p.terminou);
  ASSERT_TRUE(p.escolha.has_value());
  EXPECT_EQ(p.escolha->linha, 4u);
  EXPECT_EQ(p.escolha->tecla, 'N');
  EXPECT_EQ(p.escolha->errorlevel, 2);
  // Lines 3 to 5 three times, 6 and 7 twice, the end once. A label line made
  // by COMANDO_DE_LOTE begins with blanks, so DOS runs it (and says it is no
  // command) when it comes to it, but a jump lands after it: the loop's once,
  // the exit's never.
  ASSERT_EQ(p.contagens.size(), 9u);
  EXPECT_EQ(p.contagens, (std::vector<std::size_t>{1, 1, 3, 3, 3, 2, 2, 0, 1}));
  const std::vector<std::string> fim(p.resultado.tela.linhas.end() - 5,
                                     p.resultado.tela.linhas.end());
  EXPECT_EQ(fim, (std::vector<std::string>{"SMais uma vez.", "De novo? S ou N", "SMais uma vez.",
                                           "De novo? S ou N", "NTchau."}));
}

// The arguments as DOS has them at each stop.
TEST_F(PassoNoDos, TheArgumentsAsDosHasThem) {
  const Caso caso = kCasos[8];  // params_nome
  const Construcao c = construir(lertudo(exemplo("params.lum")), lertudo(exemplo("params.aju")));
  const Passos p = passoapasso(rodada("params", caso, ""), c);
  ASSERT_EQ(p.resultado.falha, "");
  EXPECT_EQ(p.argumentos, (std::vector<std::string>{"Maria", "Silva"}));
}

}  // namespace
