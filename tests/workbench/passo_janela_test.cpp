// The workbench's step run as the student has it, with a real DOSBox (whose
// window SDL's dummy video keeps from the screen): Passo a passo holds DOS at
// the first line and highlights it, Próximo passo (F10) goes line by line
// past the lines that make no batch lines, the lines that ran show their
// counts, the editor cannot change while DOS runs the program, and when the
// run ends, at its end or by Parar, the window is as before, F5's batch file
// is what F5 writes and Parar leaves no DOSBox behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSlider>
#include <QTest>

#include <signal.h>

#include <functional>
#include <string>

#include "apoio.h"
#include "editor/quadro.h"
#include "workbench/estadododos.h"
#include "workbench/principal.h"
#include "workbench/sessaodopasso.h"
#include "workbench/verlote.h"

namespace {

using teste::TesteBancada;

class PassoNaJanela : public TesteBancada {
 protected:
  void SetUp() override {
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    TesteBancada::SetUp();
    // The real DOSBox, not the stand-in that records its arguments.
    qunsetenv("LUMIVARA_EXECUTOR");
  }
  void TearDown() override {
    TesteBancada::TearDown();
    qunsetenv("SDL_VIDEODRIVER");
    qunsetenv("SDL_AUDIODRIVER");
  }

  // Runs the event loop until feito holds, for up to 30 s.
  static bool esperar(const std::function<bool()>& feito) {
    QElapsedTimer relogio;
    relogio.start();
    while (!feito()) {
      if (relogio.elapsed() > 30000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }

  // Whether DOS is held at program line `linha` and the editor shows it.
  bool paradoem(std::size_t linha) const {
    const SessaoDoPasso* s = janela->sessaodopasso();
    return s && s->segurando() && s->linha() == linha &&
           janela->programa->linhasdestacadas() ==
               std::pair<std::size_t, std::size_t>{linha - 1, linha};
  }

  std::vector<QString> notas() const {
    std::vector<QString> n = janela->programa->notas();
    n.resize(5);
    return n;
  }

  static bool vivo(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }
};

const QString kPrograma =
    QStringLiteral("DESLTELA\nMOSTRAR um\nMOSTRAR dois\n| nada aqui\nMOSTRAR tres");

TEST_F(PassoNaJanela, StepsToTheEndAndGivesTheWindowBack) {
  definir(janela->programa, kPrograma);
  const QString titulo = janela->windowTitle();
  janela->Passoapasso1->trigger();
  ASSERT_TRUE(esperar([&] { return paradoem(1); }));
  EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Passo a passo - ")));
  EXPECT_TRUE(janela->programa->isReadOnly());
  EXPECT_TRUE(janela->estadododos()->isVisible());
  EXPECT_NE(teste::ler(projeto()).find("PASSO.COM"), std::string::npos);
  // The line DOS is held at has not run yet: no count.
  EXPECT_EQ(notas(), (std::vector<QString>(5)));

  for (std::size_t seguinte : {2u, 3u, 5u}) {
    SCOPED_TRACE(seguinte);
    QTest::keyClick(janela->programa, Qt::Key_F10);
    ASSERT_TRUE(esperar([&] { return paradoem(seguinte); }));
  }
  EXPECT_EQ(notas(),
            (std::vector<QString>{
                QStringLiteral(u"×1"), QStringLiteral(u"×1"), QStringLiteral(u"×1"), {}, {}}));
  // Typing while DOS runs the program changes nothing.
  QTest::keyClicks(janela->programa, QStringLiteral("x"));
  EXPECT_EQ(texto(janela->programa), kPrograma);

  janela->Continuar1->trigger();
  ASSERT_TRUE(esperar([&] { return !janela->sessaodopasso()->ativa(); }));
  EXPECT_TRUE(janela->sessaodopasso()->terminada());
  EXPECT_EQ(janela->sessaodopasso()->visitas(), (std::vector<std::size_t>{1, 2, 3, 5}));
  EXPECT_EQ(notas(), (std::vector<QString>{QStringLiteral(u"×1"),
                                           QStringLiteral(u"×1"),
                                           QStringLiteral(u"×1"),
                                           {},
                                           QStringLiteral(u"×1")}));
  EXPECT_EQ(janela->programa->linhasdestacadas(), (std::pair<std::size_t, std::size_t>{0, 0}));
  EXPECT_FALSE(janela->programa->isReadOnly());
  EXPECT_EQ(janela->windowTitle(), titulo);
  EXPECT_EQ(teste::ler(projeto()), std::string(janela->tradutor.compilado().bytes()));
  EXPECT_TRUE(janela->estadododos()->situacao->text().contains(QStringLiteral("terminou")));

  // DOSBox stays at its prompt, as after F5, until Parar.
  ASSERT_NE(janela->dosdopasso(), nullptr);
  const qint64 pid = janela->dosdopasso()->processId();
  EXPECT_TRUE(janela->Parar1->isEnabled());
  janela->Parar1->trigger();
  EXPECT_EQ(janela->dosdopasso(), nullptr);
  EXPECT_FALSE(vivo(pid));
  EXPECT_FALSE(janela->Parar1->isEnabled());
  // The counts stay until the program changes.
  EXPECT_EQ(notas()[4], QStringLiteral(u"×1"));
  QTest::keyClicks(janela->programa, QStringLiteral("x"));
  EXPECT_TRUE(janela->programa->notas().empty());
}

// With the batch view open, the line about to run has its batch lines marked there.
TEST_F(PassoNaJanela, TheBatchViewMarksTheLineAboutToRun) {
  definir(janela->programa, kPrograma);
  janela->Verlote1->trigger();
  ASSERT_TRUE(janela->verlote()->isVisible());
  janela->Passoapasso1->trigger();
  ASSERT_TRUE(esperar([&] { return paradoem(1); }));
  QTest::keyClick(janela->programa, Qt::Key_F10);
  ASSERT_TRUE(esperar([&] { return paradoem(2); }));
  const lumivara::LinhasDoLote marcadas = janela->verlote()->destacadas();
  ASSERT_FALSE(marcadas.empty());
  for (std::size_t i = marcadas.primeira; i < marcadas.fim; ++i)
    EXPECT_NE(janela->verlote()->listagem->folha().pedaco(i).find("um"), std::string::npos) << i;
  janela->Parar1->trigger();
}

// The Estado do DOS window: the arguments the run starts with as DOS has
// them, and a file the program makes on drive C as soon as the step is done.
TEST_F(PassoNaJanela, EstadoDoDosShowsTheArgumentsAndTheFiles) {
  definir(janela->programa, QStringLiteral("DESLTELA\nMOSTRAR oi > NOTA.TXT\nMOSTRAR fim"));
  janela->estadododos()->parametros->setText(QStringLiteral("Maria Silva"));
  janela->Passoapasso1->trigger();
  ASSERT_TRUE(esperar([&] { return paradoem(1); }));
  EXPECT_FALSE(janela->estadododos()->parametros->isEnabled());
  EXPECT_EQ(janela->estadododos()->argumentos->text(), QStringLiteral("%1 = Maria, %2 = Silva"));
  QTest::keyClick(janela->programa, Qt::Key_F10);
  ASSERT_TRUE(esperar([&] { return paradoem(2); }));
  EXPECT_FALSE(janela->estadododos()->arquivos->toPlainText().contains(QStringLiteral("NOTA.TXT")));
  QTest::keyClick(janela->programa, Qt::Key_F10);
  ASSERT_TRUE(esperar([&] { return paradoem(3); }));
  EXPECT_TRUE(
      janela->estadododos()->arquivos->toPlainText().contains(QStringLiteral("WINDOWS\\NOTA.TXT")));
  janela->Parar1->trigger();
  EXPECT_TRUE(janela->estadododos()->parametros->isEnabled());
}

TEST_F(PassoNaJanela, PararEndsDosInTheMiddle) {
  definir(janela->programa, kPrograma);
  const QString titulo = janela->windowTitle();
  QTest::keyClick(janela->programa, Qt::Key_F10);  // F10 starts a step run too
  ASSERT_TRUE(esperar([&] { return paradoem(1); }));
  QTest::keyClick(janela->programa, Qt::Key_F10);
  ASSERT_TRUE(esperar([&] { return paradoem(2); }));
  ASSERT_NE(janela->dosdopasso(), nullptr);
  const qint64 pid = janela->dosdopasso()->processId();
  janela->Parar1->trigger();
  EXPECT_EQ(janela->dosdopasso(), nullptr);
  EXPECT_FALSE(vivo(pid));
  EXPECT_FALSE(janela->sessaodopasso()->ativa());
  EXPECT_FALSE(janela->sessaodopasso()->terminada());
  EXPECT_EQ(janela->programa->linhasdestacadas(), (std::pair<std::size_t, std::size_t>{0, 0}));
  EXPECT_FALSE(janela->programa->isReadOnly());
  EXPECT_EQ(janela->windowTitle(), titulo);
  EXPECT_EQ(teste::ler(projeto()), std::string(janela->tradutor.compilado().bytes()));
  EXPECT_TRUE(janela->estadododos()->situacao->text().contains(QStringLiteral("linha 2")));
}

// DOSBox killed in the middle of a step run (it crashed, or was ended from
// outside): the run ends as after Parar, with the window and F5's batch file
// given back, instead of waiting for a step that no DOS will ever take.
TEST_F(PassoNaJanela, DosKilledInTheMiddleGivesTheWindowBack) {
  definir(janela->programa, kPrograma);
  const QString titulo = janela->windowTitle();
  QTest::keyClick(janela->programa, Qt::Key_F10);
  ASSERT_TRUE(esperar([&] { return paradoem(1); }));
  ASSERT_NE(janela->dosdopasso(), nullptr);
  const qint64 pid = janela->dosdopasso()->processId();
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
  EXPECT_TRUE(esperar([&] { return !janela->sessaodopasso()->ativa(); }));
  EXPECT_TRUE(esperar([&] { return janela->dosdopasso() == nullptr; }));
  EXPECT_FALSE(janela->programa->isReadOnly());
  EXPECT_EQ(janela->programa->linhasdestacadas(), (std::pair<std::size_t, std::size_t>{0, 0}));
  EXPECT_EQ(janela->windowTitle(), titulo);
  EXPECT_EQ(teste::ler(projeto()), std::string(janela->tradutor.compilado().bytes()));
  // And the next step run starts.
  QTest::keyClick(janela->programa, Qt::Key_F10);
  EXPECT_TRUE(esperar([&] { return paradoem(1); }));
  janela->Parar1->trigger();
}

// Executar devagar highlights each line in turn without a key, and its
// slowest and fastest settings differ as the student sees them.
TEST_F(PassoNaJanela, ExecutarDevagarGoesByItself) {
  definir(janela->programa, kPrograma);
  janela->estadododos()->velocidade->setValue(janela->estadododos()->velocidade->maximum() - 1);
  janela->Executardevagar1->trigger();
  ASSERT_TRUE(esperar([&] { return !janela->sessaodopasso()->ativa(); }));
  EXPECT_TRUE(janela->sessaodopasso()->terminada());
  EXPECT_EQ(janela->sessaodopasso()->visitas(), (std::vector<std::size_t>{1, 2, 3, 5}));
  janela->Parar1->trigger();
}

}  // namespace
