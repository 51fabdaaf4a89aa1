// The step run's two figures, with a real DOSBox (SDL's dummy video: no
// window). A step as the student makes it: F10 in the workbench's window,
// until the next program line is highlighted in the editor (DOS let go,
// runs the line and reaches the next stop, the workbench reads it and
// draws), against the 100 ms a step may take. And Executar devagar at its
// fastest on exemplos/menu.lum, with the key of its menu given, against a
// plain run of the same program, both as the grader runs a program (its
// capture of the screen, the confinement), DOSBox's start included.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comum.h"
#include "corrigir/executor.h"
#include "corrigir/teclas.h"
#include "editor/quadro.h"
#include "translator/leitordedisco.h"
#include "translator/mapadolote.h"
#include "translator/passoapasso.h"
#include "translator/tradutor.h"
#include "workbench/canaldopasso.h"
#include "workbench/inicio.h"
#include "workbench/principal.h"
#include "workbench/sessaodopasso.h"
#include "workbench/sorteio.h"

namespace {

using Cronometro = std::chrono::steady_clock;
namespace fs = std::filesystem;

double desde(Cronometro::time_point inicio) {
  return std::chrono::duration<double>(Cronometro::now() - inicio).count();
}

// Runs the event loop until feito holds; false after 30 s.
template <class F>
bool esperar(F&& feito) {
  const auto inicio = Cronometro::now();
  while (!feito()) {
    if (desde(inicio) > 30) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

std::string lertudo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A run of menu.lum with the key 2, as the grader runs it; with a session at
// Executar devagar's fastest when lote is a step run's batch file.
double rodada(const fs::path& pasta, const std::string& lote, const lumivara::LoteDoPasso* passo) {
  fs::remove_all(pasta);
  fs::create_directories(pasta / "c");
  fs::create_directories(pasta / "y");
  std::ofstream(pasta / "c" / "PROJETO.BAT", std::ios::binary) << lote;
  lumivara::Rodada r;
  r.pasta = pasta;
  r.comando = "PROJETO.BAT";
  r.teclas = {*lumivara::tecladenome("2")};
  r.prazo = 30;
  const auto inicio = Cronometro::now();
  lumivara::ResultadoDaRodada resultado;
  if (!passo) {
    resultado = lumivara::ExecutorDosBox().rodar(r);
  } else {
    SessaoDoPasso sessao(pasta / "y", 21, passo->perguntas(), passo->paradas());
    sessao.devagar(0);
    std::atomic<bool> acabou{false};
    std::thread dos([&] {
      resultado = lumivara::ExecutorDosBox().rodar(r);
      acabou = true;
    });
    while (!acabou) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    dos.join();
    sessao.ler();
    if (!sessao.terminada()) std::fprintf(stderr, "a rodada devagar n\xC3\xA3o chegou ao fim\n");
  }
  const double s = desde(inicio);
  if (resultado.tela.fim != lumivara::Fim::Terminou)
    std::fprintf(stderr, "a rodada medida n\xC3\xA3o terminou: %s\n", resultado.falha.c_str());
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumivara::bench;
  if (argc < 2) {
    std::fprintf(stderr, "uso: bench_passo PASTA-DOS-EXEMPLOS\n");
    return 2;
  }
  const fs::path exemplos = fs::absolute(argv[1]);
  const Pasta pasta;
  for (const std::string& variavel : ambientefixo) {
    const auto igual = variavel.find('=');
    setenv(variavel.substr(0, igual).c_str(), variavel.c_str() + igual + 1, 1);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LUMIVARA_UNIDADE_C", (pasta / "c").c_str(), 1);
  int argcqt = 1;
  lumivara::semeargerador();
  QApplication aplicacao(argcqt, argv);

  // 18: F10 until the next line is highlighted, in a program of 60 lines.
  std::vector<double> passos;
  {
    const std::unique_ptr<Bancada> bancada = iniciar();
    TForm1& janela = *bancada->Form1;
    QString texto = QStringLiteral("DESLTELA");
    for (int i = 2; i <= 60; ++i) texto += QStringLiteral("\nMOSTRAR linha %1").arg(i);
    janela.programa->setPlainText(texto);
    janela.Passoapasso1->trigger();
    const auto destacada = [&] { return janela.programa->linhasdestacadas().first; };
    if (!esperar([&] { return janela.sessaodopasso()->segurando() && destacada() == 0; })) {
      std::fprintf(stderr, "o passo a passo n\xC3\xA3o come\xC3\xA7ou\n");
      return 1;
    }
    for (std::size_t linha = 1; linha < 60; ++linha) {
      const auto inicio = Cronometro::now();
      QTest::keyClick(janela.programa, Qt::Key_F10);
      if (!esperar([&] { return destacada() == linha && janela.sessaodopasso()->segurando(); })) {
        std::fprintf(stderr, "o passo %zu n\xC3\xA3o chegou\n", linha);
        return 1;
      }
      janela.programa->repaint();
      passos.push_back(desde(inicio));
    }
    janela.Parar1->trigger();
  }
  std::sort(passos.begin(), passos.end());
  const double mediana = passos[passos.size() / 2];
  const double pior = passos.back();

  // 19: Executar devagar at its fastest against a plain run.
  lumivara::LeitorDeDisco leitor(exemplos);
  lumivara::Tradutor tradutor(lumivara::relogiodosistema(), &leitor);
  lumivara::MapaDoLote mapa(tradutor);
  tradutor.compilarprojeto(lumivara::Linhas::detexto(lertudo(exemplos / "menu.lum")),
                           lumivara::Linhas::detexto(lertudo(exemplos / "menu.aju")),
                           lumivara::kPrefixoExecutar, &mapa);
  const std::string simples(tradutor.compilado().bytes());
  const lumivara::LoteDoPasso passo(tradutor.compilado(), mapa, lumivara::CanalDoPasso::forma());
  const std::string dopasso = lumivara::CanalDoPasso::arquivodopasso(passo);
  double plano = 1e9, devagar = 1e9;
  for (int i = 0; i < 7; ++i) {
    // Alternated, so that a change in the machine's load falls on both.
    plano = std::min(plano, rodada(pasta / "simples", simples, nullptr));
    devagar = std::min(devagar, rodada(pasta / "devagar", dopasso, &passo));
  }

  std::printf("passo (F10 at\xC3\xA9 a linha seguinte destacada): mediana %.1f ms, pior %.1f ms\n",
              mediana * 1000, pior * 1000);
  std::printf("menu.lum: Executar devagar no mais r\xC3\xA1pido %.3f s; rodada simples %.3f s\n",
              devagar, plano);
  const Figura figuras[] = {
      {"18 um passo no ambiente (F10 at\xC3\xA9 a linha seguinte destacada, mediana) / 100 ms",
       mediana, 0.100, 1},
      {"19 Executar devagar no mais r\xC3\xA1pido em menu.lum / a rodada simples", devagar, plano,
       1.5},
  };
  return imprimir(figuras) == 0 ? 0 : 1;
}
