// The figures of the workbench, offscreen: F5 on a long program against the
// command line on the same program, what the progress caption costs F5,
// start-up against a bare Qt window, opening and saving a long document
// against the file routines alone, and a keystroke at the end of a line of
// ten million characters against the time a user waits for a key at most;
// opening a long program and a keystroke on it with the words coloured and
// the diagnostics marked, against the same without them. Ratios of measures
// taken in the same run, but for the long line's key, whose reference is
// that fixed time.
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "comum.h"
#include "editor/quadro.h"
#include "editor/texto.h"
#include "translator/mapadolote.h"
#include "translator/tradutor.h"
#include "util/arquivo.h"
#include "util/gravacao.h"
#include "workbench/executar.h"
#include "workbench/inicio.h"
#include "workbench/pastas.h"
#include "workbench/principal.h"
#include "workbench/revisao.h"
#include "workbench/sorteio.h"
#include "workbench/textodoquadro.h"
#include "workbench/verlote.h"

namespace fs = std::filesystem;
using namespace lumivara::bench;

namespace {

constexpr std::size_t kLinhas = 200'000;
constexpr std::size_t kLonga = 10'000'000;
// The longest a keystroke may take to show, in seconds.
constexpr double kTecla = 0.050;
// Keys typed in a row in a burst.
constexpr int kRajada = 10;

// The run window that F5 opens modally is closed as soon as its event loop
// runs, so F5 is measured up to the window being shown, without a user.
void fecharjaneladeexecucao(Bancada& bancada) {
  QTimer::singleShot(0, bancada.Form2.get(), &QDialog::reject);
}

// F5 as the menu runs it: build with the window's progress, batch file, run window.
void f5(Bancada& bancada) {
  fecharjaneladeexecucao(bancada);
  bancada.Form1->Executar1Click();
}

// The same steps as Executar1Click with no observer of the build: what F5
// would cost without its caption and cursors.
void f5semprogresso(Bancada& bancada) {
  TForm1& janela = *bancada.Form1;
  janela.tradutor.compilarprojeto(lumivara::linhasdoeditor(*janela.programa),
                                  lumivara::linhasdoeditor(*janela.ajuda),
                                  lumivara::kPrefixoExecutar, nullptr);
  const fs::path destino = lumivara::caminhonaunidadec("c:\\windows\\projeto.bat");
  lumivara::gravarconteudo(destino, janela.tradutor.compilado().bytes());
  bancada.Form2->OleContainer1->ligar(destino);
  janela.setWindowTitle(TForm1::legenda());
  fecharjaneladeexecucao(bancada);
  bancada.Form2->exec();
}

// A key typed into the editor and the view drawn again, as a user sees it.
void tecla(Quadro& quadro) {
  QKeyEvent aperta(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&quadro, &aperta);
  QKeyEvent solta(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&quadro, &solta);
  // The editor's own update request, as the event loop delivers it: the
  // part of the view the key changed is drawn again, as on the screen.
  QCoreApplication::processEvents();
}

// Down to the long line and to its end, the view drawn there.
void fimdalinha(Quadro& quadro) {
  quadro.selecionar({1, 0}, {1, 0});
  QKeyEvent fim(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(&quadro, &fim);
  quadro.viewport()->repaint();
  QCoreApplication::processEvents();
}

// Waits for the passes of the Revisao objects under way, and for what they
// leave to do, such as drawing their marks, which is theirs, not the next
// measure's.
void esperarpassadas(const std::vector<Revisao*>& revisoes) {
  const auto ocupada = [&] {
    return std::any_of(revisoes.begin(), revisoes.end(),
                       [](const Revisao* r) { return r->ocupada(); });
  };
  while (ocupada()) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// Ends the pauses of the Revisao objects at once and waits for their passes,
// so that no pass runs while something else is measured, and every measure
// starts from the same state: waiting out a pause of 300 ms before some
// measures and not before others would make them unlike (caches, clock).
void aguardar(const std::vector<Revisao*>& revisoes) {
  // Once each: a pass under way is followed by one more, not by one per call.
  for (Revisao* r : revisoes)
    if (r->ocupada()) r->revisar();
  esperarpassadas(revisoes);
}

// An editor with the program editor's font, size and colours, in a window of
// its own, shown.
void comooprograma(Quadro& quadro, const Quadro& programa) {
  quadro.setFont(programa.font());
  quadro.setPalette(programa.palette());
  quadro.resize(programa.size());
  quadro.show();
}

// Opening as the menu opens a program, until the view is drawn.
void abrir(Quadro& quadro, const std::string& arquivo, lumivara::Formato& formato) {
  lumivara::carregareditor(quadro, arquivo, formato);
  quadro.viewport()->repaint();
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "uso: %s LUMIVARA-COMPILAR BENCH-INICIO BENCH-JANELA "
                 "[opções do Google Benchmark]\n",
                 argv[0]);
    return 2;
  }
  const std::string compilar = argv[1], inicio = argv[2], janela = argv[3];
  const Pasta pasta;
  const auto p200k = (pasta / "programa200k.lum").string();
  const auto saida = (pasta / "saida").string();
  gerarprograma(p200k, kLinhas);

  // The same environment in here as in the processes measured.
  std::vector<std::string> ambiente = ambientefixo;
  ambiente.push_back("QT_QPA_PLATFORM=offscreen");
  ambiente.push_back("LUMIVARA_UNIDADE_C=" + (pasta / "c").string());
  for (const std::string& variavel : ambiente) {
    const auto igual = variavel.find('=');
    setenv(variavel.substr(0, igual).c_str(), variavel.c_str() + igual + 1, 1);
  }

  int argcqt = 1;
  lumivara::semeargerador();
  QApplication aplicacao(argcqt, argv);
  const std::unique_ptr<Bancada> bancada = iniciar();
  QCoreApplication::processEvents();
  Quadro& programa = *bancada->Form1->programa;
  lumivara::Formato formato;  // the generated program's: Windows-1252, CR LF
  // Repetitions are interleaved, so each one that needs the program in the
  // editor loads it unless it is already there.
  const auto comprograma = [&] {
    if (lumivara::contarlinhas(programa) < kLinhas)
      lumivara::carregareditor(programa, p200k, formato);
  };
  // The window's diagnostics pass runs on a thread of its own after a pause
  // in the changes: none may run while something else is measured.
  std::vector<Revisao*> revisoes{bancada->Form1->findChild<Revisao*>()};

  // 3: F5 against the command line.
  registrar(
      "cli_200k",
      [&](benchmark::State& s) {
        processo(s, {compilar, p200k}, "", saida, ambiente);
      },
      10);
  registrar(
      "f5_200k",
      [&](benchmark::State& s) {
        comprograma();
        for (auto _ : s) {
          aguardar(revisoes);
          cronometrar(s, [&] { f5(*bancada); });
        }
      },
      20);
  registrar(
      "f5_200k_sem_progresso",
      [&](benchmark::State& s) {
        comprograma();
        for (auto _ : s) {
          aguardar(revisoes);
          cronometrar(s, [&] { f5semprogresso(*bancada); });
        }
      },
      20);

  // 4: start-up, whole processes.
  registrar(
      "inicio_bancada", [&](benchmark::State& s) { processo(s, {inicio}, "", "", ambiente); }, 30);
  registrar(
      "inicio_janela_nua", [&](benchmark::State& s) { processo(s, {janela}, "", "", ambiente); },
      30);

  // 5: opening and saving a document against the file routines alone.
  registrar(
      "abrir_200k",
      [&](benchmark::State& s) {
        for (auto _ : s) {
          programa.clear();
          aguardar(revisoes);
          cronometrar(s, [&] { lumivara::carregareditor(programa, p200k, formato); });
        }
      },
      10);
  // Not a figure: how long Qt's own editor takes to hold the same text, the
  // reason the workbench has an editor of its own.
  registrar(
      "setplaintext_200k",
      [&](benchmark::State& s) {
        std::string juntas;
        lumivara::lerlinhas(p200k, [&](std::string_view l) {
          juntas += l;
          juntas += '\r';
        });
        const QString texto = lumivara::textodelinhas(juntas);
        QPlainTextEdit qt;
        for (auto _ : s) {
          qt.clear();
          cronometrar(s, [&] { qt.setPlainText(texto); });
        }
      },
      5);
  registrar(
      "lerlinhas_200k",
      [&](benchmark::State& s) {
        for (auto _ : s) {
          cronometrar(s, [&] {
            std::size_t bytes = 0;
            lumivara::lerlinhas(p200k, [&](std::string_view l) { bytes += l.size(); });
            benchmark::DoNotOptimize(bytes);
          });
        }
      },
      10);
  registrar(
      "salvar_200k",
      [&](benchmark::State& s) {
        comprograma();
        for (auto _ : s) {
          aguardar(revisoes);
          cronometrar(s, [&] { lumivara::gravareditor(programa, saida, formato); });
        }
      },
      10);
  registrar(
      "gravartexto_200k",
      [&](benchmark::State& s) {
        std::vector<std::string> linhas;
        lumivara::lerlinhas(p200k, [&](std::string_view l) { linhas.emplace_back(l); });
        for (auto _ : s) cronometrar(s, [&] { lumivara::gravartexto(saida, linhas); });
      },
      10);

  // 7: a keystroke at the end of a very long line, in an editor of its own
  // with the program editor's font and size.
  const std::string linhalonga = "DESLTELA\r\n" + std::string(kLonga, 'w') + "\r\nPAUSA\r\n";
  Quadro longo;
  longo.setFont(programa.font());
  longo.resize(programa.size());
  longo.show();
  longo.activateWindow();
  QApplication::setActiveWindow(&longo);
  longo.setFocus();
  registrar(
      "tecla_linha_10m",
      [&](benchmark::State& s) {
        if (longo.folha().pedaco(1).size() < kLonga) {
          longo.carregar(linhalonga);
          fimdalinha(longo);
        }
        for (auto _ : s) cronometrar(s, [&] { tecla(longo); });
      },
      20);
  // Not figures: the same key at the end of a short line, and End on the long
  // line just loaded.
  registrar(
      "tecla_linha_curta",
      [&](benchmark::State& s) {
        longo.carregar("DESLTELA\r\nMOSTRAR Bom dia\r\nPAUSA\r\n");
        fimdalinha(longo);
        for (auto _ : s) cronometrar(s, [&] { tecla(longo); });
      },
      20);
  registrar(
      "end_linha_10m",
      [&](benchmark::State& s) {
        for (auto _ : s) {
          longo.carregar(linhalonga);
          cronometrar(s, [&] { fimdalinha(longo); });
        }
      },
      5);

  // 10: opening and typing on a long program with the words coloured and the
  // diagnostics marked, against two editors alike without them.
  Quadro comcores, semcores;
  comooprograma(comcores, programa);
  comooprograma(semcores, programa);
  lumivara::LeitorDeDisco leitor(pasta.caminho);
  Revisao revisao(&comcores, nullptr, &leitor, [] { return lumivara::PaginaDoLote::Windows1252; });
  revisoes.push_back(&revisao);
  registrar(
      "abrir_200k_cores",
      [&](benchmark::State& s) {
        for (auto _ : s) {
          comcores.clear();
          aguardar(revisoes);
          cronometrar(s, [&] { abrir(comcores, p200k, formato); });
          // Emptied before the pause runs out: the pass is measured on its own.
          comcores.clear();
        }
      },
      30);
  registrar(
      "abrir_200k_sem_cores",
      [&](benchmark::State& s) {
        for (auto _ : s) {
          semcores.clear();
          aguardar(revisoes);
          cronometrar(s, [&] { abrir(semcores, p200k, formato); });
          // Emptied before the pause runs out: the pass is measured on its own.
          semcores.clear();
        }
      },
      30);
  // A burst of keys, as a user types them, into a line in view some way down,
  // with the marks of the whole program shown; the pass that follows a pause
  // runs before the burst, not in it. It runs before the bursts of both
  // editors: a pass of 200 000 lines on another core leaves the caches to
  // the burst after it, which the editor without colours would otherwise be
  // spared, and the figure would weigh the machine's state, not the editors.
  const auto ameia = [&](Quadro& quadro) {
    for (Quadro* q : {&quadro, &comcores})
      if (lumivara::contarlinhas(*q) < kLinhas) abrir(*q, p200k, formato);
    aguardar(revisoes);
    revisao.revisar();
    esperarpassadas(revisoes);
    quadro.setFocus();
    quadro.selecionar({5, 3}, {5, 3});
    quadro.viewport()->repaint();
  };
  const auto rajada = [&](Quadro& quadro) {
    for (int k = 0; k < kRajada; ++k) tecla(quadro);
  };
  // Unmeasured: every burst types on the line as it was, not on a line that
  // grows from one repetition to the next.
  const auto desfazer = [&](Quadro& quadro) {
    for (int k = 0; k < kRajada; ++k) {
      QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
      QApplication::sendEvent(&quadro, &apaga);
    }
    QCoreApplication::processEvents();
  };
  registrar(
      "tecla_200k_cores",
      [&](benchmark::State& s) {
        ameia(comcores);
        for (auto _ : s) {
          cronometrar(s, [&] { rajada(comcores); });
          desfazer(comcores);
        }
      },
      30);
  registrar(
      "tecla_200k_sem_cores",
      [&](benchmark::State& s) {
        ameia(semcores);
        for (auto _ : s) {
          cronometrar(s, [&] { rajada(semcores); });
          desfazer(semcores);
        }
      },
      30);
  // Not a figure: the pass after a pause, the copy of the lines on the GUI
  // thread and the whole pass until its marks are in the editor.
  registrar(
      "revisao_200k_copia",
      [&](benchmark::State& s) {
        if (lumivara::contarlinhas(comcores) < kLinhas) abrir(comcores, p200k, formato);
        for (auto _ : s) {
          aguardar(revisoes);
          cronometrar(s, [&] { revisao.revisar(); });
        }
        aguardar(revisoes);
      },
      5);
  registrar(
      "revisao_200k",
      [&](benchmark::State& s) {
        if (lumivara::contarlinhas(comcores) < kLinhas) abrir(comcores, p200k, formato);
        for (auto _ : s) {
          aguardar(revisoes);
          bool revisada = false;
          const QMetaObject::Connection c =
              QObject::connect(&revisao, &Revisao::revisada, [&] { revisada = true; });
          cronometrar(s, [&] {
            revisao.revisar();
            while (!revisada) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
          });
          QObject::disconnect(c);
        }
      },
      5);

  // 13: the batch view (F8) on the 200 000-line program, against opening
  // that program in its editor; a key in the program with the view open.
  TForm1& form1 = *bancada->Form1;
  // The view shown and built for the program as it is, unmeasured.
  const auto comvista = [&] {
    comprograma();
    if (!form1.verlote()->isVisible() || !form1.verlote()->atualizado()) form1.Verlote1Click();
    while (form1.verlote()->construindo()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  // Waits out the typing pause and the batch build that follows it, hidden
  // or shown, so that its listing is the one of the texts as they are.
  const auto depoisdapausa = [&] {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!form1.verlote()->atualizado() || form1.verlote()->construindo()) {
      if (std::chrono::steady_clock::now() > limite)
        throw std::runtime_error("o lote não ficou pronto depois da pausa");
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCoreApplication::processEvents();
  };
  registrar(
      "f8_200k",
      [&](benchmark::State& s) {
        comprograma();
        for (auto _ : s) {
          // Opened anew, as a user's F8 comes: the view hidden and empty,
          // keys typed in the program and undone, then the typing pause.
          form1.verlote()->hide();
          form1.verlote()->listagem->clear();
          form1.programa->selecionar({5, 3}, {5, 3});
          rajada(*form1.programa);
          desfazer(*form1.programa);
          depoisdapausa();
          aguardar(revisoes);
          cronometrar(s, [&] {
            form1.Verlote1Click();
            form1.verlote()->listagem->viewport()->repaint();
            QCoreApplication::processEvents();
          });
        }
        form1.verlote()->hide();
      },
      20);
  // Not a figure: the view's part of F8, showing a listing already built.
  registrar(
      "f8_mostrar_200k",
      [&](benchmark::State& s) {
        comprograma();
        lumivara::Tradutor copia = form1.tradutor;
        lumivara::MapaDoLote mapa(copia);
        copia.compilarprojeto(lumivara::linhasdoeditor(*form1.programa),
                              lumivara::linhasdoeditor(*form1.ajuda), lumivara::kPrefixoExecutar,
                              &mapa);
        comvista();
        for (auto _ : s) {
          form1.verlote()->listagem->clear();
          aguardar(revisoes);
          cronometrar(s, [&] {
            form1.verlote()->mostrar(copia.compilado().bytes(), copia.pagina(), mapa);
            form1.verlote()->listagem->viewport()->repaint();
            QCoreApplication::processEvents();
          });
        }
        form1.verlote()->hide();
      },
      20);
  // Not a figure: a refresh's part in the window, a listing that differs
  // from the one shown in one line in the middle.
  registrar(
      "f8_atualizar_200k",
      [&](benchmark::State& s) {
        comprograma();
        lumivara::Tradutor copia = form1.tradutor;
        lumivara::MapaDoLote mapa(copia);
        copia.compilarprojeto(lumivara::linhasdoeditor(*form1.programa),
                              lumivara::linhasdoeditor(*form1.ajuda), lumivara::kPrefixoExecutar,
                              &mapa);
        const std::string um(copia.compilado().bytes());
        std::string outro = um;
        outro[outro.find(" ECHO", outro.size() / 2) + 1] = 'X';
        comvista();
        form1.verlote()->mostrar(um, copia.pagina(), mapa);
        bool trocado = false;
        for (auto _ : s) {
          aguardar(revisoes);
          trocado = !trocado;
          cronometrar(s, [&] {
            form1.verlote()->mostrar(trocado ? outro : um, copia.pagina(), mapa);
            QCoreApplication::processEvents();
          });
        }
        form1.verlote()->hide();
      },
      20);
  registrar(
      "tecla_200k_f8",
      [&](benchmark::State& s) {
        for (auto _ : s) {
          comvista();
          aguardar(revisoes);
          form1.programa->setFocus();
          form1.programa->selecionar({5, 3}, {5, 3});
          form1.programa->viewport()->repaint();
          cronometrar(s, [&] { rajada(*form1.programa); });
          desfazer(*form1.programa);
          // The pause's build ends here, not inside the next measure.
          depoisdapausa();
          form1.verlote()->hide();
        }
      },
      20);

  argv[3] = argv[0];
  std::map<std::string, double> m;
  try {
    m = rodar(argc - 3, argv + 3);
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "%s\n", erro.what());
    return 2;
  }

  const Figura figuras[] = {
      {"3  F5 na bancada, 200 000 linhas / lumivara-compilar", m["f5_200k"], m["cli_200k"], 2.0},
      {"3  F5 com a legenda de progresso / sem observador", m["f5_200k"],
       m["f5_200k_sem_progresso"], 1.10},
      {"4  início até a janela ociosa / janela Qt nua com QPlainTextEdit", m["inicio_bancada"],
       m["inicio_janela_nua"], 1.5},
      {"5  abrir documento de 200 000 linhas / lerlinhas", m["abrir_200k"], m["lerlinhas_200k"],
       2.0},
      {"5  salvar documento de 200 000 linhas / gravação do texto inteiro", m["salvar_200k"],
       m["gravartexto_200k"], 2.0},
      {"7  tecla no fim de uma linha de 10 000 000 caracteres / 50 ms", m["tecla_linha_10m"],
       kTecla, 1.0},
      {"10 abrir programa de 200 000 linhas com cores e marcas / sem", m["abrir_200k_cores"],
       m["abrir_200k_sem_cores"], 1.2},
      {"10 tecla num programa de 200 000 linhas com cores e marcas / sem", m["tecla_200k_cores"],
       m["tecla_200k_sem_cores"], 1.2},
      {"13 F8 num programa de 200 000 linhas / abrir o programa no quadro", m["f8_200k"],
       m["abrir_200k_cores"], 2.0},
      {"13 tecla no programa com o F8 aberto / 50 ms", m["tecla_200k_f8"] / kRajada, kTecla, 1.0},
  };
  const int falhas = imprimir(figuras);
  std::printf("\nQPlainTextEdit::setPlainText do mesmo documento, só o Qt / lerlinhas: %.3f\n",
              m["setplaintext_200k"] / m["lerlinhas_200k"]);
  std::printf(
      "tecla no fim da linha de 10 000 000 caracteres: %.2f ms; "
      "numa linha curta: %.2f ms\n",
      m["tecla_linha_10m"] * 1e3, m["tecla_linha_curta"] * 1e3);
  std::printf("End na linha de 10 000 000 caracteres recém-aberta: %.2f ms\n",
              m["end_linha_10m"] * 1e3);
  std::printf(
      "abrir 200 000 linhas com cores e marcas: %.2f ms, sem: %.2f ms; uma tecla da rajada: "
      "%.3f ms, sem: %.3f ms\n",
      m["abrir_200k_cores"] * 1e3, m["abrir_200k_sem_cores"] * 1e3,
      m["tecla_200k_cores"] * 1e3 / kRajada, m["tecla_200k_sem_cores"] * 1e3 / kRajada);
  std::printf(
      "diagnósticos de 200 000 linhas depois da pausa: %.1f ms (a cópia das linhas, no laço da "
      "janela: %.2f ms)\n",
      m["revisao_200k"] * 1e3, m["revisao_200k_copia"] * 1e3);
  std::printf(
      "F8 de 200 000 linhas: %.2f ms, dos quais mostrar a listagem pronta: %.2f ms (%.2f vezes "
      "abrir o programa); uma tecla com o F8 aberto: %.3f ms\n",
      m["f8_200k"] * 1e3, m["f8_mostrar_200k"] * 1e3, m["f8_mostrar_200k"] / m["abrir_200k_cores"],
      m["tecla_200k_f8"] * 1e3 / kRajada);
  std::printf("F8 aberto, uma listagem nova com uma linha diferente, na janela: %.2f ms\n",
              m["f8_atualizar_200k"] * 1e3);
  return falhas == 0 ? 0 : 1;
}
