// The two build commands end to end: the batch file's bytes, the caption and
// cursors each leaves, the run window's object and a double-click on it, the
// names of "&Fazer arquivo executável...", and what a failing build leaves.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <set>
#include <string>

#include "apoio.h"
#include "lote.h"
#include "util/cp1252.h"
#include "workbench/executar.h"
#include "workbench/lancador.h"
#include "workbench/pastas.h"
#include "workbench/verlote.h"

#include <QPlainTextEdit>
#include "editor/quadro.h"
#include "util/literal1252.h"
#include "workbench/principal.h"

using lumivara::operator""_cp;

namespace {

using lumivara::teste::cabecalhodolote;
using lumivara::teste::kEmDoArquivo;
using lumivara::teste::kEmDoExecutar;
using lumivara::teste::lotedobomdia;
using teste::escrever;
using teste::ler;

// The program and help texts of the example; lotedobomdia is the file they
// build into.
const QString kPrograma = QStringLiteral("MOSTRAR Bom dia\n");
const QString kAjuda = QStringLiteral("Uso: sem argumentos\n\n");

// The mouse cursors of the window and of the editors' viewports.
struct Cursores {
  Qt::CursorShape janela, programa, ajuda;
  bool operator==(const Cursores&) const = default;
};

void PrintTo(const Cursores& c, std::ostream* saida) {
  *saida << c.janela << "/" << c.programa << "/" << c.ajuda;
}

class Construir : public teste::TesteBancada {
 protected:
  Cursores cursores() const {
    return {janela->cursor().shape(), janela->programa->viewport()->cursor().shape(),
            janela->ajuda->viewport()->cursor().shape()};
  }
  static constexpr Cursores kNormais{Qt::ArrowCursor, Qt::IBeamCursor, Qt::IBeamCursor};

  TForm2* form2() const { return bancada->Form2.get(); }
};

// F5 writes c:\windows\projeto.bat, restores caption and cursors before the
// run window opens, and the window's object starts the file on a double-click.
TEST_F(Construir, ExecutarGravaEMostraAJanelaDeExecucao) {
  definir(janela->programa, kPrograma);
  definir(janela->ajuda, kAjuda);
  bool visto = false;
  r->fazer([&](QWidget* modal) {
    visto = true;
    EXPECT_EQ(modal, form2());
    EXPECT_EQ(ler(projeto()), lotedobomdia(kEmDoExecutar));
    EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
    EXPECT_EQ(cursores(), kNormais);
    EXPECT_EQ(form2()->OleContainer1->arquivo(), projeto());
    EXPECT_EQ(form2()->OleContainer1->nome(), QStringLiteral("projeto.bat"));
    EXPECT_TRUE(registro().empty());
    QTest::mouseDClick(form2()->OleContainer1, Qt::LeftButton);
    EXPECT_TRUE(esperarregistro());
    EXPECT_EQ(registro(), projeto().string() + "\n");
    form2()->close();
  });
  teclar(janela->programa, Qt::Key_F5);
  EXPECT_TRUE(visto);
  EXPECT_EQ(r->objetos(), QStringList{QStringLiteral("TForm2")});
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(cursores(), kNormais);
  EXPECT_FALSE(form2()->isVisible());
}

// The keyboard runs the file as a double-click does: the object has the focus
// when the window opens, and Enter, or the context menu key (which the
// system turns into a context menu request), starts it.
TEST_F(Construir, TecladoExecutaOArquivoNaJanelaDeExecucao) {
  const std::pair<const char*, std::function<void(QWidget*)>> teclas[] = {
      {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }},
      {"Enter do teclado numérico",
       [](QWidget* w) { QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier); }},
      {"tecla de menu",
       [](QWidget* w) {
         const QPoint centro = w->rect().center();
         QContextMenuEvent pedido(QContextMenuEvent::Keyboard, centro, w->mapToGlobal(centro));
         QApplication::sendEvent(w, &pedido);
       }},
  };
  definir(janela->programa, kPrograma);
  for (const auto& [nome, tecla] : teclas) {
    SCOPED_TRACE(nome);
    std::filesystem::remove(temporaria() / "registro");
    std::filesystem::remove(windows() / "prog.bat");
    r->fazer([&](QWidget*) {
      teste::ativar(form2());  // as the window system does with a new window
      QWidget* foco = QApplication::focusWidget();
      EXPECT_EQ(foco, form2()->OleContainer1);
      if (foco == form2()->OleContainer1) tecla(foco);
      EXPECT_TRUE(esperarregistro());
      form2()->close();
    });
    acionar(janela->Executar1);
    EXPECT_EQ(registro(), projeto().string() + "\n");
  }
  EXPECT_TRUE(r->erros().isEmpty());
}

// The empty program still gives the five lines of the header and footer and
// the run window; a second run replaces the file.
TEST_F(Construir, ExecutarVazioEDuasVezesSeguidas) {
  r->fazer([&](QWidget*) { form2()->close(); });
  acionar(janela->Executar1);
  EXPECT_EQ(ler(projeto()), cabecalhodolote(kEmDoExecutar) + "ECHO ON\r\n:fimlumivara\r\n");
  EXPECT_EQ(janela->tradutor.compilado().size(), 5u);

  definir(janela->programa, kPrograma);
  definir(janela->ajuda, kAjuda);
  r->fazer([&](QWidget*) {
    EXPECT_EQ(form2()->OleContainer1->arquivo(), projeto());
    form2()->close();
  });
  acionar(janela->Executar1);
  EXPECT_EQ(ler(projeto()), lotedobomdia(kEmDoExecutar));
  EXPECT_EQ(r->objetos(), (QStringList{QStringLiteral("TForm2"), QStringLiteral("TForm2")}));
}

// A failing build: the error box, shown with the caption and cursors given
// back, the earlier file and object whole, no run window.
TEST_F(Construir, ExecutarQueFalhaDeixaOArquivoAnterior) {
  definir(janela->programa, kPrograma);
  definir(janela->ajuda, kAjuda);
  r->fazer([&](QWidget*) { form2()->close(); });
  acionar(janela->Executar1);
  const std::string anterior = ler(projeto());

  definir(janela->programa, QStringLiteral("MOSTRAR a\n$BLOCO\nMOSTRAR b"));
  r->fazer([&](QWidget* modal) {
    EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
    EXPECT_EQ(cursores(), kNormais);
    static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  acionar(janela->Executar1);
  EXPECT_EQ(r->erros(), QStringList{QStringLiteral("List index out of bounds (1)")});
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(cursores(), kNormais);
  EXPECT_EQ(ler(projeto()), anterior);
  EXPECT_EQ(form2()->OleContainer1->arquivo(), projeto());
  EXPECT_EQ(r->objetos(), (QStringList{QStringLiteral("TForm2"), QStringLiteral("erro")}));
}

// A failure at a line of a long program: the box adds the line's explanation
// under "Linha N", and once it closes the caret stands on that line, in view,
// in the program editor; the same for both build commands.
TEST_F(Construir, FalhaLevaOCursorALinhaEExplica) {
  QString longo;
  for (int i = 0; i < 2499; ++i) longo += QStringLiteral("MOSTRAR linha\n");
  longo += QStringLiteral("MOSTRAR x\n  COPIAR a\nMOSTRAR fim\n");
  const lumivara::Posicao falha{2500, 2};
  for (QAction* comando : {janela->Executar1, janela->Fazerarquivoexecutvel1}) {
    SCOPED_TRACE(comando->text().toStdString());
    definir(janela->programa, longo);
    janela->ajuda->setFocus();
    if (comando == janela->Fazerarquivoexecutvel1) r->arquivo(windows() / "prog");
    r->fazer([&](QWidget* caixa) {
      // Still where it was while the box is open.
      EXPECT_EQ(janela->programa->cursor(), lumivara::Posicao{});
      caixa->close();
    });
    acionar(comando);
    ASSERT_EQ(r->vistos.size(), comando == janela->Executar1 ? 1u : 2u);
    const teste::Modal& caixa = r->vistos.back();
    EXPECT_EQ(caixa.objeto, QStringLiteral("erro"));
    EXPECT_EQ(caixa.texto, QStringLiteral("List index out of bounds (2)"));
    EXPECT_EQ(caixa.informativo,
              QStringLiteral("Linha 2501\nCOPIAR precisa da origem e do destino: falta a "
                             "palavra 2 (o destino)"));
    EXPECT_EQ(janela->programa->cursor(), falha);
    EXPECT_FALSE(janela->programa->temselecao());
    EXPECT_TRUE(janela->programa->hasFocus());
    EXPECT_TRUE(janela->programa->viewport()->rect().contains(janela->programa->caixade(falha)));
    r->vistos.clear();
  }
}

// A failure at no program line (the help text's) keeps the box as it was and
// leaves the caret alone.
TEST_F(Construir, FalhaNaAjudaNaoMoveOCursor) {
  definir(janela->programa, QStringLiteral("MOSTRAR a\nMOSTRAR b\n"));
  definir(janela->ajuda, QStringLiteral(u"Custa 5 \u20AC"));
  janela->tradutor.definirpagina(lumivara::PaginaDoLote::Dos850);
  janela->programa->selecionar({1, 3}, {1, 3});
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  ASSERT_EQ(r->erros().size(), 1);
  EXPECT_EQ(janela->programa->cursor(), (lumivara::Posicao{1, 3}));
}

// "Acentos para o DOS (CP 850)" switches the builds of the run between the
// code pages, both build commands alike; F5's run window starts the file for
// the page it was built in, and LUMIVARA_EXECUTOR still gets the file alone.
// As the workbench starts, with no option touched, F5 and Fazer arquivo
// executável write code page 850 and F5 starts DOSBox with the Brazilian
// keyboard in that page.
TEST_F(Construir, AcentosParaODosDePadrao) {
  r.reset();
  bancada.reset();
  bancada = iniciar();
  janela = bancada->Form1.get();
  r = std::make_unique<teste::Respondedor>(janela);
  teste::ativar(janela);
  EXPECT_TRUE(janela->Acentos1->isChecked());
  definir(janela->programa, QStringLiteral(u"MOSTRAR Olá, você"));
  r->fazer([&](QWidget*) {
    EXPECT_EQ(form2()->OleContainer1->pagina(), lumivara::PaginaDoLote::Dos850);
    form2()->close();
  });
  acionar(janela->Executar1);
  EXPECT_NE(ler(projeto()).find(" ECHO Ol\xA0, voc\x88\r\n"), std::string::npos);
  EXPECT_TRUE(lumivara::argumentosdodosbox(projeto(), form2()->OleContainer1->pagina())
                  .contains(QStringLiteral("KEYB BR 850")));
  r->arquivo(windows() / "prog");
  acionar(janela->Fazerarquivoexecutvel1);
  EXPECT_NE(ler(windows() / "prog.bat").find(" ECHO Ol\xA0, voc\x88\r\n"), std::string::npos);
}

TEST_F(Construir, AcentosParaODos) {
  definir(janela->programa, QStringLiteral(u"MOSTRAR Olá"));
  ASSERT_TRUE(janela->Acentos1->isCheckable());
  EXPECT_FALSE(janela->Acentos1->isChecked());
  const struct {
    bool marcado;
    std::string_view ola;
    lumivara::PaginaDoLote pagina;
  } casos[] = {
      {true, " ECHO Ol\xA0\r\n", lumivara::PaginaDoLote::Dos850},
      {false, " ECHO Olá\r\n"_cp, lumivara::PaginaDoLote::Windows1252},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.marcado);
    acionar(janela->Acentos1);
    EXPECT_EQ(janela->Acentos1->isChecked(), c.marcado);
    std::filesystem::remove(temporaria() / "registro");
    std::filesystem::remove(windows() / "prog.bat");
    r->fazer([&](QWidget*) {
      EXPECT_EQ(form2()->OleContainer1->pagina(), c.pagina);
      QTest::mouseDClick(form2()->OleContainer1, Qt::LeftButton);
      EXPECT_TRUE(esperarregistro());
      EXPECT_EQ(registro(), projeto().string() + "\n");
      form2()->close();
    });
    acionar(janela->Executar1);
    EXPECT_NE(ler(projeto()).find(c.ola), std::string::npos);
    r->arquivo(windows() / "prog");
    acionar(janela->Fazerarquivoexecutvel1);
    EXPECT_NE(ler(windows() / "prog.bat").find(c.ola), std::string::npos);
  }
}

// While the DOSBox the run window started runs, Enter and a double-click
// start no second one: they bring it forward, and say so where its window
// cannot be found (here, with no X display); once it has ended, they start
// one again, and so does the object of a new F5.
TEST_F(Construir, UmDosboxPorVezNaJanelaDeExecucao) {
  // A stand-in that notes each start and runs until told to end.
  const std::filesystem::path executor = temporaria() / "demorado.sh";
  escrever(executor,
           "#!/bin/sh\n"
           "d=$(dirname \"$0\")\n"
           "echo inicio >> \"$d/inicios\"\n"
           // A rename is taken by one of two waiting runs only, so that
           // each "fim" ends exactly one of them.
           "until mv \"$d/fim\" \"$d/fim.$$\" 2>/dev/null; do sleep 0.02; done\n"
           "rm -f \"$d/fim.$$\"\n"
           "echo fim >> \"$d/inicios\"\n");
  std::filesystem::permissions(executor, std::filesystem::perms::owner_all);
  qputenv("LUMIVARA_EXECUTOR",
          QFile::encodeName(QStringLiteral("\"%1\"").arg(lumivara::qtdecaminho(executor))));
  const auto inicios = [&] { return ler(temporaria() / "inicios"); };
  const auto esperar = [&](const std::string& esperado) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return inicios() == esperado; }, 30000)) << inicios();
  };
  const auto acabar = [&](const std::string& esperado) {
    escrever(temporaria() / "fim", "");
    esperar(esperado);
    // The stand-in has written its last line: give it the moment to end.
    QTest::qWait(100);
  };
  definir(janela->programa, kPrograma);
  const auto enter = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); };
  const auto duplo = [](QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); };
  r->fazer([&](QWidget*) {
    duplo(form2()->OleContainer1);
    esperar("inicio\n");
    for (void (*executar)(QWidget*) : {+enter, +duplo}) {
      executar(form2()->OleContainer1);
      // Time enough for a second start to be seen.
      QTest::qWait(200);
      EXPECT_EQ(inicios(), "inicio\n");
    }
    acabar("inicio\nfim\n");
    enter(form2()->OleContainer1);
    esperar("inicio\nfim\ninicio\n");
    form2()->close();
  });
  r->fazer([](QWidget* caixa) { caixa->close(); });
  r->fazer([](QWidget* caixa) { caixa->close(); });
  teclar(janela->programa, Qt::Key_F5);
  const QStringList esperados = {QStringLiteral("TForm2"), QStringLiteral("dosaberto"),
                                 QStringLiteral("dosaberto")};
  EXPECT_EQ(r->objetos(), esperados);
  EXPECT_TRUE(r->vistos.at(1).texto.startsWith(
      QStringLiteral(u"O DOSBox deste programa ainda está aberto")))
      << r->vistos.at(1).texto.toStdString();

  // A new F5 is a new run: its object starts its own.
  r->fazer([&](QWidget*) {
    enter(form2()->OleContainer1);
    esperar("inicio\nfim\ninicio\ninicio\n");
    form2()->close();
  });
  teclar(janela->programa, Qt::Key_F5);
  escrever(temporaria() / "fim", "");
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !std::filesystem::exists(temporaria() / "fim"); }, 30000));
  escrever(temporaria() / "fim", "");
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !std::filesystem::exists(temporaria() / "fim"); }, 30000));
}

// F5's DOSBox runs confined to drive C: a stand-in for it, found on PATH,
// records where it runs and what it was given, and cannot change a file
// beside drive C. Without bwrap it runs as before, and the first run says why.
TEST_F(Construir, F5ConfinaODosboxAUnidadeC) {
  if (::access("/usr/bin/bwrap", X_OK) != 0) GTEST_SKIP() << "bwrap is not installed";
  // A folder the confined run sees: the temporary ones are hidden from it.
  const std::filesystem::path programas =
      std::filesystem::current_path() / temporaria().filename().concat("-programas");
  std::filesystem::create_directories(programas);
  const std::filesystem::path vitima = temporaria() / "vitima.txt";
  escrever(vitima, "original\n");
  // The record comes last, so that the test reads the victim after the try.
  escrever(programas / "dosbox",
           "#!/bin/sh\n"
           "echo mau > '" +
               vitima.string() +
               "' 2>/dev/null\n"
               "cd '" +
               unidade().string() +
               "' &&\n"
               "  printf '%s\\n' \"$OLDPWD\" \"$@\" > registro.tmp &&\n"
               "  /bin/mv registro.tmp registro\n");
  std::filesystem::permissions(programas / "dosbox", std::filesystem::perms::owner_all);
  const QByteArray path = qgetenv("PATH");
  qunsetenv("LUMIVARA_EXECUTOR");
  definir(janela->programa, QStringLiteral(u"MOSTRAR Olá"));
  const auto rodar = [&](bool comaviso) {
    SCOPED_TRACE(comaviso ? "run that warns" : "run");
    std::filesystem::remove(unidade() / "registro");
    r->fazer([&](QWidget*) {
      QTest::mouseDClick(form2()->OleContainer1, Qt::LeftButton);
      form2()->close();
    });
    if (comaviso) r->fazer([](QWidget* caixa) { caixa->close(); });
    acionar(janela->Executar1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::filesystem::exists(unidade() / "registro"); }, 30000));
  };

  qputenv("PATH", QFile::encodeName(lumivara::qtdecaminho(programas)) + ":" + path);
  rodar(false);
  const std::string visto = ler(unidade() / "registro");
  EXPECT_EQ(visto.substr(0, visto.find('\n')),
            std::filesystem::absolute(unidade()).lexically_normal().string());
  EXPECT_NE(visto.find("PROJETO.BAT\n"), std::string::npos) << visto;
  EXPECT_EQ(ler(vitima), "original\n");
  EXPECT_TRUE(r->erros().isEmpty()) << r->erros().join(u'\n').toStdString();

  // Only the stand-in is on PATH: no bwrap.
  qputenv("PATH", QFile::encodeName(lumivara::qtdecaminho(programas)));
  rodar(true);
  rodar(false);
  qputenv("PATH", path);
  std::filesystem::remove_all(programas);
  EXPECT_EQ(ler(vitima), "mau\n") << "unconfined, as before";
  QStringList avisos;
  for (const auto& m : r->vistos)
    if (m.objeto == QStringLiteral("aviso")) avisos << m.texto;
  ASSERT_EQ(avisos.size(), 1) << "said once";
  EXPECT_TRUE(avisos[0].startsWith(QStringLiteral(u"O bubblewrap (bwrap) não está instalado")))
      << avisos[0].toStdString();
}

// DOSBox's command line: code page 850 is set up just before the file runs.
TEST_F(Construir, LinhaDeComandoDoDosbox) {
  const QString montagem =
      QStringLiteral("MOUNT C \"%1\"")
          .arg(lumivara::qtdecaminho(
              std::filesystem::absolute(lumivara::unidadec()).lexically_normal()));
  const QStringList inicio = {QStringLiteral("-c"), montagem,
                              QStringLiteral("-c"), QStringLiteral("C:"),
                              QStringLiteral("-c"), QStringLiteral("CD \\WINDOWS")};
  const QStringList sem = inicio + QStringList{QStringLiteral("-c"), QStringLiteral("PROJETO.BAT")};
  const QStringList com = inicio + QStringList{QStringLiteral("-c"), QStringLiteral("KEYB BR 850"),
                                               QStringLiteral("-c"), QStringLiteral("PROJETO.BAT")};
  EXPECT_EQ(lumivara::argumentosdodosbox(projeto(), lumivara::PaginaDoLote::Windows1252), sem);
  EXPECT_EQ(lumivara::argumentosdodosbox(projeto(), lumivara::PaginaDoLote::Dos850), com);
}

// "Ver arquivo de lote" (F8) shows what F5 would write, read-only, in either
// code page, and writes no file: "Tamanho do projeto..." still counts the
// last real build. A failing line is shown as a build shows it.
TEST_F(Construir, VerArquivoDeLote) {
  definir(janela->programa, kPrograma);
  definir(janela->ajuda, kAjuda);
  r->fazer([&](QWidget*) { form2()->close(); });
  acionar(janela->Executar1);
  const std::string feito = ler(projeto());
  const std::size_t linhas = janela->tradutor.compilado().size();

  definir(janela->programa, QStringLiteral(u"MOSTRAR Bom dia\nMOSTRAR Olá"));
  const QString esperado =
      QString::fromStdU16String(lumivara::cp1252parautf16(lotedobomdia(kEmDoExecutar)))
          .replace(QStringLiteral(" ECHO Bom dia\r\n"),
                   QStringLiteral(u" ECHO Bom dia\r\n ECHO Olá\r\n"))
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const bool cp850 : {false, true}) {
    SCOPED_TRACE(cp850);
    if (cp850) acionar(janela->Acentos1);
    teclar(janela->programa, Qt::Key_F8);
    Quadro* listagem = janela->verlote()->listagem;
    EXPECT_TRUE(janela->verlote()->isVisible());
    EXPECT_TRUE(listagem->isReadOnly());
    EXPECT_EQ(listagem->toPlainText(), esperado);
    EXPECT_EQ(ler(projeto()), feito);
    EXPECT_EQ(janela->tradutor.compilado().size(), linhas);
  }

  definir(janela->programa, QStringLiteral("MOSTRAR a\n$BLOCO"));
  janela->verlote()->listagem->setPlainText(QStringLiteral("antes"));
  r->botao(QMessageBox::Ok);
  acionar(janela->Verlote1);
  ASSERT_EQ(r->vistos.size(), 2u);
  EXPECT_EQ(r->vistos.back().texto, QStringLiteral("List index out of bounds (1)"));
  EXPECT_EQ(janela->programa->cursor(), (lumivara::Posicao{1, 0}));
  // The view stays, with what was built before the failing line and the
  // failure as the error box gave it.
  EXPECT_TRUE(janela->verlote()->isVisible());
  EXPECT_TRUE(
      janela->verlote()->listagem->toPlainText().endsWith(QStringLiteral("ECHO ON\n ECHO a\n")))
      << janela->verlote()->listagem->toPlainText().toStdString();
  const QStringList falha = janela->verlote()->falha->text().split(u'\n');
  ASSERT_GE(falha.size(), 2);
  EXPECT_EQ(falha[0], QStringLiteral("List index out of bounds (1)"));
  EXPECT_EQ(falha[1], QStringLiteral("Linha 2"));
  EXPECT_EQ(falha.mid(1), r->vistos.back().informativo.split(u'\n'));
}

// When c:\windows cannot hold the file: the error, with the caption and
// cursors given back.
TEST_F(Construir, ExecutarSemAPastaWindows) {
  std::filesystem::remove_all(windows());
  definir(janela->programa, kPrograma);
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  EXPECT_EQ(r->erros(), QStringList{QStringLiteral("Invalid filename.")});
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(cursores(), kNormais);
  EXPECT_FALSE(std::filesystem::exists(projeto()));
  EXPECT_TRUE(form2()->OleContainer1->vazio());
}

TEST_F(Construir, DialogoDoExecutavel) {
  r->cancelar();
  acionar(janela->Fazerarquivoexecutvel1);
  ASSERT_EQ(r->vistos.size(), 1u);
  const teste::Modal& d = r->vistos[0];
  EXPECT_EQ(d.objeto, QStringLiteral("arqexe"));
  EXPECT_EQ(d.titulo, QStringLiteral(u"Salvar Arquivo Executável"));
  EXPECT_EQ(d.filtros, (QStringList{QStringLiteral("Arquivos de lote (*.bat) (*.bat)"),
                                    QStringLiteral("Todos os arquivos (*) (*)")}));
  EXPECT_EQ(d.tipos, (QStringList{QStringLiteral("Arquivos de lote (*.bat)"),
                                  QStringLiteral("Todos os arquivos (*)")}));
  EXPECT_EQ(d.modo, QFileDialog::AcceptSave);
  EXPECT_EQ(std::filesystem::path(d.pasta.toStdString()), documentos());
  EXPECT_EQ(d.modoarquivo, QFileDialog::AnyFile);
  EXPECT_TRUE(d.nome.isEmpty());
  EXPECT_TRUE(d.sufixo.isEmpty());
  EXPECT_TRUE(d.opcoes.testFlag(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(d.alca);
  // Cancelled: nothing written, caption and cursors untouched.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(windows()),
                          std::filesystem::directory_iterator()),
            0);
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(cursores(), kNormais);
}

// The name typed, the files already there, the file written (replaced after
// a question when it existed).
struct CasoDeNome {
  const char* digitado;
  std::vector<const char*> existentes;
  const char* gravado;
};

TEST_F(Construir, FazerExecutavelEscolheONome) {
  const CasoDeNome casos[] = {
      {"prog", {}, "prog.bat"},
      {"prog.bat", {}, "prog.bat"},  // a name that ends in ".bat" gets no second one
      {"PROG.BAT", {}, "PROG.BAT"},
      {"prog.Bat", {}, "prog.Bat"},
      {"prog.bat", {"prog.bat"}, "prog.bat"},
      {"prog", {"prog"}, "prog"},
      {"prog", {"prog.bat"}, "prog.bat"},  // no file "prog": the ".bat" one is replaced
      {"prog.batata", {}, "prog.batata.bat"},
  };
  definir(janela->programa, kPrograma);
  definir(janela->ajuda, kAjuda);
  int n = 0;
  for (const CasoDeNome& caso : casos) {
    const std::filesystem::path pasta = temporaria() / ("caso" + std::to_string(n++));
    std::filesystem::create_directories(pasta);
    for (const char* existente : caso.existentes) escrever(pasta / existente, "antigo");
    SCOPED_TRACE(caso.digitado);
    const bool substitui = std::filesystem::exists(pasta / caso.gravado);
    r->arquivo(pasta / caso.digitado);
    if (substitui) r->botao(QMessageBox::Yes);
    acionar(janela->Fazerarquivoexecutvel1);
    EXPECT_EQ(ler(pasta / caso.gravado), lotedobomdia(kEmDoArquivo));
    std::set<std::string> esperados(caso.existentes.begin(), caso.existentes.end());
    esperados.insert(caso.gravado);
    std::set<std::string> vistos;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
      vistos.insert(e.path().filename().string());
      if (e.path().filename() != caso.gravado) {
        EXPECT_EQ(ler(e.path()), "antigo");
      }
    }
    EXPECT_EQ(vistos, esperados);
  }
  EXPECT_TRUE(r->erros().isEmpty());
}

// The caption and cursors are given back; the dialog offers the name with its ".bat" next time, and
// confirming it replaces that file.
TEST_F(Construir, FazerExecutavelLembraONomeERestauraALegenda) {
  definir(janela->programa, QStringLiteral("MOSTRAR um\nMOSTRAR dois\nMOSTRAR tres"));
  r->arquivo(windows() / "prog");
  acionar(janela->Fazerarquivoexecutvel1);
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(cursores(), kNormais);
  ASSERT_TRUE(std::filesystem::exists(windows() / "prog.bat"));
  EXPECT_EQ(janela->tradutor.compilado().size(), 8u);

  definir(janela->programa, QString());
  r->fazer([](QWidget* modal) {
    auto* dialogo = static_cast<QFileDialog*>(modal);
    static_cast<QDialog*>(dialogo)->accept();
  });
  r->botao(QMessageBox::Yes);
  acionar(janela->Fazerarquivoexecutvel1);
  ASSERT_EQ(r->vistos.size(), 3u);
  EXPECT_EQ(r->vistos[1].nome, QStringLiteral("prog.bat"));
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_FALSE(std::filesystem::exists(windows() / "prog.bat.bat"));
  EXPECT_EQ(ler(windows() / "prog.bat"),
            cabecalhodolote(kEmDoArquivo) + "ECHO ON\r\n:fimlumivara\r\n");
}

// A failing build leaves an existing file whole and creates no new one;
// caption and cursors are given back.
TEST_F(Construir, FazerExecutavelQueFalhaNaoTocaNoArquivo) {
  escrever(windows() / "velho.bat", "ECHO velho\r\n");
  definir(janela->programa, QStringLiteral("$BLOCO"));
  r->arquivo(windows() / "velho.bat");
  r->botao(QMessageBox::Yes);
  r->botao(QMessageBox::Ok);
  acionar(janela->Fazerarquivoexecutvel1);
  r->arquivo(windows() / "novo");
  r->botao(QMessageBox::Ok);
  acionar(janela->Fazerarquivoexecutvel1);
  EXPECT_EQ(r->erros(), (QStringList{QStringLiteral("List index out of bounds (1)"),
                                     QStringLiteral("List index out of bounds (1)")}));
  EXPECT_EQ(ler(windows() / "velho.bat"), "ECHO velho\r\n");
  EXPECT_FALSE(std::filesystem::exists(windows() / "novo.bat"));
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(cursores(), kNormais);
}

// A name that cannot be written fails before the build: caption and cursors
// untouched, and the dialog keeps the ".bat" it appended.
TEST_F(Construir, FazerExecutavelEmPastaQueNaoExisteFalhaAntesDeCompilar) {
  definir(janela->programa, kPrograma);
  r->arquivo(windows() / "nada" / "prog");
  r->botao(QMessageBox::Ok);
  acionar(janela->Fazerarquivoexecutvel1);
  EXPECT_EQ(r->erros(), QStringList{QStringLiteral("Invalid filename.")});
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(cursores(), kNormais);
  EXPECT_TRUE(janela->tradutor.compilado().empty());
  EXPECT_TRUE(janela->arqexe()->selectedFiles().value(0).endsWith(QStringLiteral("nada/prog.bat")));
}

// A batch file never replaces its sources: the open program's file, under
// its own name or another (a link), nor any file named as a document is.
TEST_F(Construir, FazerExecutavelNaoSubstituiAsFontes) {
  const std::filesystem::path fonte = temporaria() / "prog.lum";
  escrever(fonte, "MOSTRAR Bom dia\r\n");
  janela->carregar(janela->programa, fonte);
  std::filesystem::create_symlink(fonte, temporaria() / "lote.bat");
  escrever(temporaria() / "outra.aju", "Uso: X\r\n");
  struct Caso {
    std::filesystem::path nome;
    QString motivo;
  };
  const Caso casos[] = {
      {fonte, QStringLiteral(u"nome de um programa ou de uma ajuda")},
      {temporaria() / "outra.aju", QStringLiteral(u"nome de um programa ou de uma ajuda")},
      {temporaria() / "lote.bat", QStringLiteral(u"substituiria o programa aberto")},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome.string());
    r->vistos.clear();
    r->arquivo(caso.nome);
    r->botao(QMessageBox::Yes);  // replace the existing file?
    r->botao(QMessageBox::Ok);
    acionar(janela->Fazerarquivoexecutvel1);
    const QString vistos = r->erros().join(u'\n');
    EXPECT_TRUE(vistos.contains(caso.motivo)) << vistos.toStdString();
  }
  EXPECT_EQ(ler(fonte), "MOSTRAR Bom dia\r\n");
  EXPECT_EQ(ler(temporaria() / "outra.aju"), "Uso: X\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(temporaria() / "lote.bat"));
  EXPECT_TRUE(janela->tradutor.compilado().empty()) << "refused before the build";
}

}  // namespace

namespace lumivara {
namespace {

// TEXTO finds a name on drive C: inside the folder that stands for it, and a
// relative name beside the program file last opened, not in the working folder.
TEST_F(Construir, TextoAchaODiscoCEAPastaDoPrograma) {
  namespace fs = std::filesystem;
  fs::create_directories(unidade() / "textos");
  ::teste::escrever(unidade() / "textos" / "leiame.txt", "do disco C\r\n");
  const fs::path turma = temporaria() / "turma";
  fs::create_directories(turma);
  ::teste::escrever(turma / "notas.txt", "da pasta do programa\r\n");
  ::teste::escrever(turma / "ana.lum", "TEXTO C:\\TEXTOS\\LEIAME.TXT\r\nTEXTO NOTAS.TXT\r\n");
  r->arquivo(turma / "ana.lum");
  acionar(janela->Abrir1);
  r->arquivo(windows() / "ana");
  acionar(janela->Fazerarquivoexecutvel1);
  const std::string lote = ::teste::ler(windows() / "ana.bat");
  EXPECT_NE(lote.find("\r\nECHO do disco C\r\n"), std::string::npos) << lote;
  EXPECT_NE(lote.find("\r\nECHO da pasta do programa\r\n"), std::string::npos) << lote;
}

}  // namespace
}  // namespace lumivara
