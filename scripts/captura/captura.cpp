// captura-de-tela: starts the workbench as lumivara does, loads a program and
// its help text into the two editors as the open commands would, adds a
// misspelt last line so that the picture shows a diagnostic's mark beside
// the colours, and saves a picture of the main window once the diagnostics
// are in. With a second picture's name, it also opens "Ver arquivo de lote"
// with the caret on a program line and saves both windows side by side.
// Run it on Qt's offscreen platform.
//
//   captura-de-tela PROGRAMA AJUDA IMAGEM.png [LOTE.png [LINHA]]
#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "editor/quadro.h"
#include "workbench/inicio.h"
#include "workbench/pastas.h"
#include "workbench/principal.h"
#include "workbench/revisao.h"
#include "workbench/sorteio.h"
#include "workbench/textodoquadro.h"
#include "workbench/verlote.h"

namespace {

bool gravar(const QPixmap& imagem, const char* nome) {
  if (imagem.save(QString::fromLocal8Bit(nome), "PNG")) return true;
  std::fprintf(stderr, "captura-de-tela: n\u00e3o foi poss\u00edvel gravar %s\n", nome);
  return false;
}

// Lets the diagnostics' pause run out and their pass end.
void aguardarrevisao(TForm1& janela) {
  const Revisao* revisao = janela.findChild<Revisao*>();
  while (revisao != nullptr && revisao->ocupada()) QApplication::processEvents();
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4 || argc > 6) {
    std::fputs("Uso: captura-de-tela PROGRAMA AJUDA IMAGEM.png [LOTE.png [LINHA]]\n", stderr);
    return 2;
  }
  // The same start-up as the workbench's main().
  lumivara::semeargerador();
  QApplication aplicacao(argc, argv);
  const std::unique_ptr<Bancada> bancada = iniciar();
  TForm1& janela = *bancada->Form1;

  try {
    lumivara::Formato formato;  // nothing is saved
    lumivara::carregareditor(*janela.programa,
                             lumivara::caminhodeqt(QString::fromLocal8Bit(argv[1])), formato);
    lumivara::carregareditor(*janela.ajuda, lumivara::caminhodeqt(QString::fromLocal8Bit(argv[2])),
                             formato);
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "captura-de-tela: %s\n", erro.what());
    return 1;
  }
  // A beginner's mistake typed at the end, where the caret stays.
  Quadro& programa = *janela.programa;
  const lumivara::Posicao fim = programa.folha().fim();
  programa.selecionar(fim, fim);
  programa.inserir(QString(fim.coluna > 0 ? "\n" : "") + QStringLiteral("mostar At\u00e9 logo!"));
  programa.setFocus();
  aguardarrevisao(janela);
  if (!gravar(janela.grab(), argv[3])) return 1;
  if (argc == 4) return 0;

  // The batch view beside the window, linked to a program line.
  janela.Verlote1Click();
  TVerLote& lote = *janela.verlote();
  lote.resize(lote.width(), janela.height());
  QApplication::processEvents();
  // The caret moves once the view has its size, so that the marked lines
  // are scrolled into it.
  const std::size_t linha = argc == 6 ? std::strtoul(argv[5], nullptr, 10) : 1;
  // The whole line selected, so that the picture shows which one it is.
  const lumivara::Posicao onde{linha > 0 ? linha - 1 : 0, 0};
  programa.selecionar(onde, {onde.linha, programa.folha().pedaco(onde.linha).size()});
  QApplication::processEvents();
  const QPixmap esquerda = janela.grab(), direita = lote.grab();
  QPixmap juntas(esquerda.width() + direita.width(), std::max(esquerda.height(), direita.height()));
  juntas.fill(janela.palette().color(QPalette::Window));
  {
    QPainter pintor(&juntas);
    pintor.drawPixmap(0, 0, esquerda);
    pintor.drawPixmap(esquerda.width(), 0, direita);
  }
  return gravar(juntas, argv[4]) ? 0 : 1;
}
