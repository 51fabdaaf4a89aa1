// The main window as the user meets it: caption, menu table, focus, Tab and
// the keys that move between the editors, the edit commands that act on the
// editor with the focus, the editors' own menu and redo keys, Ctrl+I that
// does nothing, the question on closing with changed text, Qt's texts in
// Portuguese, and the error box in which every failed command ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <filesystem>

#include "apoio.h"
#include "editor/quadro.h"
#include "util/literal1252.h"
#include "workbench/caixadeerro.h"
#include "workbench/principal.h"
#include "workbench/traducao.h"

using lumivara::operator""_cp;

namespace {

using teste::escrever;
using teste::ler;
using teste::TesteBancada;

class Principal : public TesteBancada {};

TEST_F(Principal, ComecaVaziaComOFocoNoPrograma) {
  EXPECT_EQ(janela->windowTitle(), QStringLiteral(u"Criador de programas - Código Lumivara"));
  EXPECT_EQ(janela->windowIconText(), QStringLiteral(u"Criador de programas - Código Lumivarino"));
  // Qt would add the display name to every caption where the system shows it.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  EXPECT_TRUE(janela->programa->toPlainText().isEmpty());
  EXPECT_TRUE(janela->ajuda->toPlainText().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), janela->programa);
  EXPECT_EQ(janela->centralWidget()->size(), QSize(537, 336));
  EXPECT_EQ(janela->programa->geometry(), QRect(0, 0, 353, 337));
  EXPECT_EQ(janela->a->geometry(), QRect(360, 0, 177, 329));
  EXPECT_EQ(janela->a->title(), QStringLiteral("Ajuda do seu programa:"));
  EXPECT_EQ(janela->ajuda->geometry(), QRect(8, 24, 161, 297));
  EXPECT_EQ(janela->programa->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(janela->programa->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(janela->ajuda->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(janela->ajuda->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(janela->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(janela->minimumSize(), janela->maximumSize());
  // Only the main window is shown.
  for (QWidget* outra : QApplication::topLevelWidgets()) {
    if (outra != janela) {
      EXPECT_FALSE(outra->isVisible()) << outra->metaObject()->className();
    }
  }
}

struct ItemEsperado {
  const char16_t* menu;
  const char16_t* legenda;  // nullptr: a separator
  const char* atalho;
  bool ativo = true;  // at start-up: what acts on a step run waits for one
};

TEST_F(Principal, TabelaDoMenu) {
  const ItemEsperado esperados[] = {
      {u"&Arquivo", u"&Novo", "Ctrl+N"},
      {u"&Arquivo", u"&Abrir...", "Ctrl+A"},
      {u"&Arquivo", u"&Abrir ajuda...", "Ctrl+J"},
      {u"&Arquivo", u"&Exemplos", ""},
      {u"&Arquivo", u"&Salvar como...", "Ctrl+S"},
      {u"&Arquivo", u"&Salvar ajuda como...", "Ctrl+U"},
      {u"&Arquivo", u"&Fazer arquivo executável...", "Ctrl+E"},
      {u"&Arquivo", nullptr, ""},
      {u"&Arquivo", u"&Imprimir", "Ctrl+I"},
      {u"&Arquivo", u"&Sair", "Alt+F4"},
      {u"&Editar", u"&Recortar", "Ctrl+X"},
      {u"&Editar", u"&Copiar", "Ctrl+C"},
      {u"&Editar", u"Co&lar", "Ctrl+V"},
      {u"&Editar", u"&Selecionar tudo", "Ctrl+T"},
      {u"&Projeto", u"&Executar F5", ""},  // F5 is in the caption, and not shown twice
      {u"&Projeto", u"Passo a &passo", "Ctrl+F5"},
      {u"&Projeto", u"Pró&ximo passo", "F10"},
      {u"&Projeto", u"Co&ntinuar", "F9", false},
      {u"&Projeto", u"Pa&rar", "Shift+F5", false},
      {u"&Projeto", u"Executar deva&gar", "Ctrl+Shift+F5"},
      {u"&Projeto", u"Tamanho do projeto...", ""},
      {u"&Projeto", u"&Verificar", "F7"},
      {u"&Projeto", u"Acentos para o &DOS (CP 850)", "Ctrl+D"},
      {u"&Projeto", u"Ver arquivo de l&ote", "F8"},
      {u"&Projeto", u"&Conferir com casos...", ""},
      {u"&Ajuda", u"&Ajuda", "F1"},
      {u"&Ajuda", u"&Sobre", ""},
  };
  std::vector<std::tuple<QString, QString, QString, bool>> vistos;
  QStringList menus;
  for (QAction* m : janela->menuBar()->actions()) {
    menus << m->text();
    EXPECT_TRUE(m->isEnabled()) << m->text().toStdString();
    for (QAction* item : m->menu()->actions())
      vistos.emplace_back(m->text(), item->isSeparator() ? QString() : item->text(),
                          item->shortcut().toString(QKeySequence::PortableText), item->isEnabled());
  }
  EXPECT_EQ(menus, (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Editar"),
                                QStringLiteral("&Projeto"), QStringLiteral("&Ajuda")}));
  ASSERT_EQ(vistos.size(), std::size(esperados));
  for (std::size_t i = 0; i < vistos.size(); ++i) {
    const auto& [menu, legenda, atalho, ativo] = vistos[i];
    const ItemEsperado& e = esperados[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(menu, QString::fromUtf16(e.menu));
    EXPECT_EQ(legenda, e.legenda ? QString::fromUtf16(e.legenda) : QString());
    EXPECT_EQ(atalho, QString::fromLatin1(e.atalho));
    EXPECT_EQ(ativo, e.ativo);
  }
}

// Tab inserts a tab and leaves the focus where it is, in both editors.
TEST_F(Principal, TabInsereTabulacao) {
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    SCOPED_TRACE(editor->objectName().toStdString());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("a"));
    teclar(editor, Qt::Key_Tab);
    QTest::keyClicks(editor, QStringLiteral("b"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("a\tb"));
    EXPECT_EQ(QApplication::focusWidget(), editor);
  }
}

// Selects [inicio, fim) of the first line of an editor.
void selecionar(Quadro* editor, std::size_t inicio, std::size_t fim) {
  editor->selecionar({0, inicio}, {0, fim});
}

// The edit commands, by key or from the menu, act on the editor that has the
// focus and leave the other one, text and selection, as it was.
TEST_F(Principal, EdicaoAgeNoEditorComOFoco) {
  QClipboard* area = QGuiApplication::clipboard();
  for (const bool pelomenu : {false, true}) {
    for (Quadro* editor : {janela->programa, janela->ajuda}) {
      Quadro* outro = editor == janela->programa ? janela->ajuda : janela->programa;
      SCOPED_TRACE(editor->objectName().toStdString() + (pelomenu ? " (menu)" : " (teclas)"));
      const auto comando = [&](QAction* item, Qt::Key tecla) {
        if (pelomenu)
          acionar(item);
        else
          teclar(editor, tecla, Qt::ControlModifier);
      };
      definir(editor, QStringLiteral("abc def"));
      definir(outro, QStringLiteral("xyz"));
      outro->selectAll();
      editor->setFocus();
      selecionar(editor, 4, 7);
      ASSERT_EQ(QApplication::focusWidget(), editor);

      area->setText(QStringLiteral("antes"));
      comando(janela->Copiar1, Qt::Key_C);
      EXPECT_EQ(area->text(), QStringLiteral("def"));
      comando(janela->Recortar1, Qt::Key_X);
      EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc "));
      area->setText(QStringLiteral("colado"));
      comando(janela->Colar1, Qt::Key_V);
      EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc colado"));
      comando(janela->Selecionartudo1, Qt::Key_T);
      EXPECT_EQ(editor->selectedText(), QStringLiteral("abc colado"));

      EXPECT_EQ(outro->toPlainText(), QStringLiteral("xyz"));
      EXPECT_EQ(outro->selectedText(), QStringLiteral("xyz"));
      EXPECT_EQ(QApplication::focusWidget(), editor);
    }
  }
  EXPECT_TRUE(r->vistos.empty());
}

// Ctrl+T then Ctrl+X in the help pane cuts the help text, not the program.
TEST_F(Principal, SelecionarERecortarNaAjudaNaoTocaNoPrograma) {
  definir(janela->programa, QStringLiteral("MOSTRAR meu programa"));
  definir(janela->ajuda, QStringLiteral("Uso"));
  janela->ajuda->setFocus();
  teclar(janela->ajuda, Qt::Key_T, Qt::ControlModifier);
  teclar(janela->ajuda, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("MOSTRAR meu programa"));
  EXPECT_TRUE(janela->ajuda->toPlainText().isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Uso"));
}

// One key moves the focus to the other editor, both ways; Tab stays a tab.
TEST_F(Principal, TeclasTrocamOFocoEntreOsEditores) {
  struct Tecla {
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
  };
  const Tecla teclas[] = {
      {Qt::Key_Tab, Qt::ControlModifier},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
      {Qt::Key_F6, Qt::NoModifier},
      {Qt::Key_F6, Qt::ShiftModifier},
  };
  for (const Tecla& t : teclas) {
    SCOPED_TRACE(QKeySequence(t.tecla | t.modificadores).toString().toStdString());
    janela->programa->setFocus();
    teclar(janela->programa, t.tecla, t.modificadores);
    EXPECT_EQ(QApplication::focusWidget(), janela->ajuda);
    teclar(janela->ajuda, t.tecla, t.modificadores);
    EXPECT_EQ(QApplication::focusWidget(), janela->programa);
  }
  EXPECT_TRUE(janela->programa->toPlainText().isEmpty());
  EXPECT_TRUE(janela->ajuda->toPlainText().isEmpty());
}

// Ctrl+Y and Ctrl+Shift+Z both redo, in both editors, whatever keys the
// platform binds to redo (X11's bindings have no Ctrl+Y).
TEST_F(Principal, CtrlYECtrlShiftZRefazem) {
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    for (const Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
      const Qt::Key tecla = m.testFlag(Qt::ShiftModifier) ? Qt::Key_Z : Qt::Key_Y;
      SCOPED_TRACE(editor->objectName().toStdString() + " " +
                   QKeySequence(tecla | m).toString().toStdString());
      definir(editor, QString());
      editor->setFocus();
      QTest::keyClicks(editor, QStringLiteral("abc"));
      teclar(editor, Qt::Key_Z, Qt::ControlModifier);
      ASSERT_TRUE(editor->toPlainText().isEmpty());
      teclar(editor, tecla, m);
      EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc"));
    }
  }
}

// The editors' own menu shows, beside each item, the key that does the same
// in the workbench: pressing it in the editor has the item's effect.
TEST_F(Principal, MenuDoEditorMostraAsTeclasQueFuncionam) {
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    SCOPED_TRACE(editor->objectName().toStdString());
    definir(janela->programa, QString());
    definir(janela->ajuda, QString());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    teclar(editor, Qt::Key_Z, Qt::ControlModifier);  // so that redo is offered
    QMap<QString, QKeySequence> atalhos;
    QTimer leitor;  // reads the menu once it is up, and closes it
    QObject::connect(&leitor, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* item : menu->actions())
          if (!item->isSeparator()) atalhos[item->text()] = item->shortcut();
        menu->close();
        leitor.stop();
      }
    });
    leitor.start(20);
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, QPoint(10, 10),
                             editor->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(editor->viewport(), &pedido);
    teste::ativar(janela);
    ASSERT_FALSE(atalhos.isEmpty()) << "o menu não abriu";
    EXPECT_EQ(atalhos.value(QStringLiteral("Selecionar &tudo")),
              QKeySequence(QStringLiteral("Ctrl+T")));

    // Each key the menu names, pressed in the editor.
    const auto tecla = [&](const char* item) {
      const QKeySequence s = atalhos.value(QString::fromLatin1(item));
      EXPECT_EQ(s.count(), 1) << item;
      if (s.count() == 1) teclar(editor, s[0].key(), s[0].keyboardModifiers());
    };
    tecla("&Refazer");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc"));
    tecla("&Desfazer");
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    tecla("&Refazer");
    tecla("Selecionar &tudo");
    EXPECT_EQ(editor->selectedText(), QStringLiteral("abc"));
    tecla("&Copiar");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    tecla("Recor&tar");
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    tecla("C&olar");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc"));
    EXPECT_TRUE(r->vistos.empty());
  }
}

// Alt with a menu's letter opens that menu from either editor; nothing is
// typed. (Alt+A is shared by "&Arquivo" and "&Ajuda", and Qt takes turns.)
TEST_F(Principal, AltComLetraAbreOMenu) {
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    SCOPED_TRACE(editor->objectName().toStdString());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return janela->Editar1->isVisible(); }, 30000));
    // Escape closes the menu, a second one leaves the menu bar.
    QTest::keyClick(janela->Editar1, Qt::Key_Escape);
    QTest::keyClick(janela->menuBar(), Qt::Key_Escape);
    teste::ativar(janela);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
  }
}

// Alt with a letter of no menu types nothing into either editor, from the
// letters on and without Shift; AltGr's characters (Ctrl+Alt where the
// system reports it so) still type.
TEST_F(Principal, AltSemMenuNaoDigita) {
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    SCOPED_TRACE(editor->objectName().toStdString());
    definir(editor, QStringLiteral("MOSTRAR a"));
    editor->setFocus();
    editor->selecionar({0, 9}, {0, 9});
    for (const Qt::Key tecla : {Qt::Key_S, Qt::Key_N, Qt::Key_X, Qt::Key_F, Qt::Key_1})
      for (const Qt::KeyboardModifiers m :
           {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier})
        QTest::keyClick(editor, tecla, m);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("MOSTRAR a"));
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("MOSTRAR ab"));
    QKeyEvent altgr(QEvent::KeyPress, Qt::Key_6, Qt::ControlModifier | Qt::AltModifier,
                    QStringLiteral(u"¬"));
    QApplication::sendEvent(editor, &altgr);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral(u"MOSTRAR ab¬"));
  }
}

// Ctrl+A is "&Abrir...", not select-all, in either editor.
TEST_F(Principal, CtrlAAbreUmPrograma) {
  definir(janela->ajuda, QStringLiteral("xyz"));
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    editor->setFocus();
    r->cancelar();
    teclar(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(editor->temselecao());
  }
  EXPECT_EQ(r->objetos(), (QStringList{QStringLiteral("abrir"), QStringLiteral("abrir")}));
}

// The system's keyboard gives Ctrl+I the text of a tab; the item that takes
// the key must keep it from both editors, and do nothing itself.
TEST_F(Principal, CtrlINaoFazNada) {
  definir(janela->programa, QStringLiteral("abc"));
  definir(janela->ajuda, QStringLiteral("xyz"));
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    editor->setFocus();
    QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_I, QStringLiteral("\t"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_I, QStringLiteral("\t"),
                        Qt::ControlModifier);
  }
  janela->Imprimir1->trigger();
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("abc"));
  EXPECT_EQ(janela->ajuda->toPlainText(), QStringLiteral("xyz"));
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_TRUE(r->vistos.empty());
}

// The three ways out of the window.
struct Saida {
  const char* nome;
  std::function<void(TForm1*)> sair;
};

const Saida kSaidas[] = {
    {"Sair", [](TForm1* j) { j->Sair1->trigger(); }},
    {"Alt+F4", [](TForm1* j) { QTest::keyClick(j->programa, Qt::Key_F4, Qt::AltModifier); }},
    {"botão de fechar", [](TForm1* j) { j->windowHandle()->close(); }},
};

// An unchanged workbench closes at once, however it is left: right after
// start-up, and after each way a text becomes saved or loaded.
TEST_F(Principal, SemAlteracoesFechaSemPerguntar) {
  escrever(windows() / "prog.lum", "MOSTRAR a\r\n");
  escrever(windows() / "prog.aju", "Uso\r\n");
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"início", [] {}},
      {"Abrir e Abrir ajuda",
       [&] {
         definir(janela->programa, QStringLiteral("x"));
         definir(janela->ajuda, QStringLiteral("y"));
         r->arquivo(windows() / "prog.lum");
         r->botao(QMessageBox::No);
         acionar(janela->Abrir1);
         r->arquivo(windows() / "prog.aju");
         r->botao(QMessageBox::No);
         acionar(janela->Abrir2);
       }},
      {"Salvar como e Salvar ajuda como",
       [&] {
         std::filesystem::remove(windows() / "novo.lum");
         std::filesystem::remove(windows() / "novo.aju");
         definir(janela->programa, QStringLiteral("x"));
         definir(janela->ajuda, QStringLiteral("y"));
         r->arquivo(windows() / "novo");
         acionar(janela->Salvarcomo1);
         r->arquivo(windows() / "novo");
         acionar(janela->Salvarcomo2);
       }},
      {"Novo, Não",
       [&] {
         definir(janela->programa, QStringLiteral("x"));
         r->botao(QMessageBox::No);
         acionar(janela->Novo1);
       }},
      {"Novo, Sim",
       [&] {
         std::filesystem::remove(windows() / "outro.lum");
         std::filesystem::remove(windows() / "outro.clu");
         definir(janela->programa, QStringLiteral("x"));
         r->botao(QMessageBox::Yes);
         r->arquivo(windows() / "outro");
         acionar(janela->Novo1);
       }},
      {"Abrir ajuda que falha",
       [&] {
         definir(janela->ajuda, QStringLiteral("y"));
         r->arquivo(windows() / "sumido.aju");
         r->botao(QMessageBox::No);
         r->botao(QMessageBox::Ok);
         acionar(janela->Abrir2);
       }},
  };
  for (const auto& [nome, preparar] : casos) {
    for (const Saida& s : kSaidas) {
      SCOPED_TRACE(std::string(nome) + ", " + s.nome);
      janela->show();
      teste::ativar(janela);
      preparar();
      EXPECT_FALSE(janela->modificado(janela->programa));
      EXPECT_FALSE(janela->modificado(janela->ajuda));
      r->vistos.clear();
      s.sair(janela);
      EXPECT_FALSE(janela->isVisible());
      EXPECT_TRUE(r->vistos.empty());
    }
  }
}

// A changed text asks first, whichever way the window is left, and whichever
// text changed: typed, pasted, or an editing of a text saved before.
TEST_F(Principal, FecharComTextoAlteradoPergunta) {
  const std::pair<const char*, std::function<void()>> mudancas[] = {
      {"digitado no programa", [&] { QTest::keyClicks(janela->programa, QStringLiteral("a")); }},
      {"digitado na ajuda", [&] { QTest::keyClicks(janela->ajuda, QStringLiteral("a")); }},
      {"programa salvo e então apagado",
       [&] {
         std::filesystem::remove(windows() / "salvo.lum");
         definir(janela->programa, QStringLiteral("x"));
         r->arquivo(windows() / "salvo");
         acionar(janela->Salvarcomo1);
         janela->programa->setFocus();
         teclar(janela->programa, Qt::Key_Delete);
       }},
      {"Fazer arquivo executável não salva",
       [&] {
         std::filesystem::remove(windows() / "lote.bat");
         definir(janela->programa, QStringLiteral("MOSTRAR a"));
         r->arquivo(windows() / "lote");
         acionar(janela->Fazerarquivoexecutvel1);
       }},
  };
  for (const auto& [nome, mudar] : mudancas) {
    for (const Saida& s : kSaidas) {
      SCOPED_TRACE(std::string(nome) + ", " + s.nome);
      // Both texts unchanged: the program emptied by "&Novo", the help
      // opened from an empty file.
      escrever(windows() / "vazia.aju", "");
      if (janela->modificado(janela->programa)) r->botao(QMessageBox::No);
      acionar(janela->Novo1);
      r->arquivo(windows() / "vazia.aju");
      if (janela->modificado(janela->ajuda)) r->botao(QMessageBox::No);
      acionar(janela->Abrir2);
      ASSERT_FALSE(janela->modificado(janela->programa));
      ASSERT_FALSE(janela->modificado(janela->ajuda));
      mudar();
      const QString programa = texto(janela->programa);
      const QString ajuda = texto(janela->ajuda);
      r->vistos.clear();
      r->botao(QMessageBox::Cancel);
      s.sair(janela);
      teste::ativar(janela);
      EXPECT_TRUE(janela->isVisible());
      ASSERT_EQ(r->vistos.size(), 1u);
      const teste::Modal& p = r->vistos[0];
      EXPECT_EQ(p.objeto, QStringLiteral("fechar"));
      EXPECT_EQ(p.titulo, QStringLiteral("Pergunta"));
      EXPECT_EQ(p.texto, QStringLiteral("Deseja salvar o programa?"));
      EXPECT_EQ(p.icone, QMessageBox::NoIcon);
      EXPECT_EQ(p.padrao, QMessageBox::Yes);
      EXPECT_EQ(p.escape, QMessageBox::Cancel);
      EXPECT_EQ(p.legendas, (QMap<QMessageBox::StandardButton, QString>{
                                {QMessageBox::Yes, QStringLiteral("&Sim")},
                                {QMessageBox::No, QStringLiteral(u"&Não")},
                                {QMessageBox::Cancel, QStringLiteral("Cancelar")}}));
      EXPECT_EQ(texto(janela->programa), programa);
      EXPECT_EQ(texto(janela->ajuda), ajuda);
    }
  }
}

// Each answer of the question on closing: what is saved, and whether the
// window stays.
TEST_F(Principal, FecharComCadaResposta) {
  struct Caso {
    const char* nome;
    bool programa, ajuda;  // which texts changed
    std::function<void(teste::Respondedor&, const std::filesystem::path&)> responder;
    bool fecha;
    std::vector<std::string> salvos;  // names, the program's without its drawn extension
  };
  using R = teste::Respondedor;
  using P = std::filesystem::path;
  const Caso casos[] = {
      {"Não", true, true, [](R& r, const P&) { r.botao(QMessageBox::No); }, true, {}},
      {"Cancelar", true, true, [](R& r, const P&) { r.botao(QMessageBox::Cancel); }, false, {}},
      {"Escape", true, false, [](R& r, const P&) { r.tecla(Qt::Key_Escape); }, false, {}},
      {"Sim, programa",
       true,
       false,
       [](R& r, const P& p) {
         r.botao(QMessageBox::Yes);
         r.arquivo(p / "prog");
       },
       true,
       {"prog"}},
      {"Sim, ajuda",
       false,
       true,
       [](R& r, const P& p) {
         r.botao(QMessageBox::Yes);
         r.arquivo(p / "notas");
       },
       true,
       {"notas.aju"}},
      {"Sim, os dois",
       true,
       true,
       [](R& r, const P& p) {
         r.botao(QMessageBox::Yes);
         r.arquivo(p / "prog");
         r.arquivo(p / "notas");
       },
       true,
       {"notas.aju", "prog"}},
      {"Sim, programa cancelado",
       true,
       true,
       [](R& r, const P&) {
         r.botao(QMessageBox::Yes);
         r.cancelar();
       },
       false,
       {}},
      {"Sim, ajuda cancelada",
       true,
       true,
       [](R& r, const P& p) {
         r.botao(QMessageBox::Yes);
         r.arquivo(p / "prog");
         r.cancelar();
       },
       false,
       {"prog"}},
      {"Sim, programa que falha",
       true,
       false,
       [](R& r, const P& p) {
         r.botao(QMessageBox::Yes);
         r.arquivo(p / "nada" / "prog");
         r.botao(QMessageBox::Ok);
       },
       false,
       {}},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::filesystem::path pasta = temporaria() / ("caso" + std::to_string(n++));
    std::filesystem::create_directories(pasta);
    janela->show();
    teste::ativar(janela);
    if (janela->modificado(janela->programa)) r->botao(QMessageBox::No);
    acionar(janela->Novo1);
    r->arquivo(windows() / "vazia");
    acionar(janela->Salvarcomo2);
    if (c.programa) definir(janela->programa, QStringLiteral("MOSTRAR meu"));
    if (c.ajuda) definir(janela->ajuda, QStringLiteral("Uso"));
    std::filesystem::remove(windows() / "vazia.aju");
    c.responder(*r, pasta);
    janela->Sair1->trigger();
    teste::ativar(janela);
    EXPECT_FALSE(r->pendente());
    EXPECT_EQ(janela->isVisible(), !c.fecha);
    std::vector<std::string> salvos;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
      std::string nome = e.path().filename().string();
      if (nome == "prog.lum" || nome == "prog.clu") {
        EXPECT_EQ(ler(e.path()), "MOSTRAR meu\r\n");
        nome = "prog";
      } else {
        EXPECT_EQ(ler(e.path()), "Uso\r\n");
      }
      salvos.push_back(nome);
    }
    std::sort(salvos.begin(), salvos.end());
    EXPECT_EQ(salvos, c.salvos);
    // What was saved is no longer changed: a second try asks only if
    // something is left.
    if (!c.fecha) {
      EXPECT_EQ(janela->modificado(janela->programa),
                c.programa && std::find(salvos.begin(), salvos.end(), "prog") == salvos.end());
      EXPECT_TRUE(janela->isVisible());
    }
  }
}

// Qt's own texts (its dialogs' buttons, its file dialog) come in the user's
// language, or in Portuguese (Brazil) when Qt has none for it, as for the C
// locale the tests run in.
TEST_F(Principal, TextosDoQtEmPortugues) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
  r->fazer([](QWidget* modal) {
    auto* botoes = modal->findChild<QDialogButtonBox*>();
    ASSERT_NE(botoes, nullptr);
    QStringList textos;
    for (QAbstractButton* b : botoes->buttons()) textos << b->text();
    textos.sort();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("&Abrir"), QStringLiteral("Cancelar")}));
    static_cast<QDialog*>(modal)->reject();
  });
  acionar(janela->Abrir1);

  const std::pair<const char*, const char16_t*> locais[] = {
      {"pt_BR", u"Cancelar"}, {"fr_FR", u"Annuler"}, {"de_DE", u"Abbrechen"},
      {"pt_PT", u"Cancelar"}, {"C", u"Cancelar"},    {"ia", u"Cancelar"},
  };
  for (const auto& [local, cancelar] : locais) {
    SCOPED_TRACE(local);
    QTranslator traducao;
    ASSERT_TRUE(lumivara::carregartraducao(traducao, QLocale(QString::fromLatin1(local))));
    EXPECT_EQ(traducao.translate("QPlatformTheme", "Cancel"), QString::fromUtf16(cancelar));
  }
}

// The error box of a failed command: the application's title, a stop icon,
// OK, the message with its full stop, and the program line of a build.
TEST_F(Principal, CaixaDeErro) {
  r->arquivo(windows() / "nada.lum");
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir1);
  ASSERT_EQ(r->vistos.size(), 2u);  // nothing typed: no save question
  const teste::Modal& erro = r->vistos[1];
  EXPECT_EQ(erro.objeto, QStringLiteral("erro"));
  EXPECT_EQ(erro.titulo, QStringLiteral(u"Criador de programas - Código Lumivarino"));
  EXPECT_EQ(erro.icone, QMessageBox::Critical);
  EXPECT_EQ(erro.botoes, QMessageBox::Ok);
  EXPECT_EQ(erro.texto, QStringLiteral("File not found."));
  EXPECT_EQ(erro.informativo, QStringLiteral(u"O arquivo não existe: confira o nome e a pasta.\n") +
                                  QString::fromStdString((windows() / "nada.lum").string()));

  // A translation failure keeps its message, names the line under it and
  // explains the line below that.
  definir(janela->programa, QStringLiteral("MOSTRAR a\n$BLOCO\nMOSTRAR b"));
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  ASSERT_EQ(r->vistos.size(), 3u);
  EXPECT_EQ(r->vistos[2].texto, QStringLiteral("List index out of bounds (1)"));
  EXPECT_EQ(r->vistos[2].informativo,
            QStringLiteral("Linha 2\n$BLOCO precisa do nome do bloco: falta a palavra 1 (o nome "
                           "do bloco)"));
}

TEST(TextoDoErro, PontoFinalQuandoOUltimoCodigoPassaDoPonto) {
  const std::pair<const char16_t*, const char16_t*> casos[] = {
      {u"File not found", u"File not found."},
      {u"I/O error 28", u"I/O error 28."},
      {u"List index out of bounds (1)", u"List index out of bounds (1)"},
      {u"Fim.", u"Fim."},
      {u"traço-", u"traço-"},   // "-" comes before "."
      {u"barra/", u"barra/."},  // "/" comes after it
      {u"não há solução", u"não há solução."},
      {u"", u""},
  };
  for (const auto& [mensagem, esperado] : casos)
    EXPECT_EQ(lumivara::textodoerro(QString::fromUtf16(mensagem)), QString::fromUtf16(esperado))
        << QString::fromUtf16(mensagem).toStdString();
}

// The workbench's failures are of the core's family: caught as Erro, what()
// is Windows-1252, "?" for a character the code page lacks.
TEST(ErroBancada, EUmErroEmWindows1252) {
  try {
    throw lumivara::ErroBancada(QStringLiteral(u"Não grava \"a→b\""));
  } catch (const lumivara::Erro& e) {
    EXPECT_EQ(std::string(e.what()), "Não grava \"a?b\""_cp);
    return;
  }
  FAIL() << "ErroBancada is not an Erro";
}

// No failure escapes a command, whatever it throws.
TEST_F(Principal, NenhumaFalhaSaiDoComando) {
  struct Estranho {};
  const std::pair<std::function<void()>, const char16_t*> casos[] = {
      {[] { throw lumivara::ErroES(lumivara::CodigoES::AcessoNegado); }, u"File access denied."},
      {[] { throw lumivara::ErroBancada(QStringLiteral(u"Sem memória")); }, u"Sem memória."},
      // The character without a Windows-1252 byte reaches the box.
      {[] { throw lumivara::ErroBancada(QStringLiteral(u"Não grava \"a→b\"")); },
       u"Não grava \"a→b\""},
      {[] { throw std::bad_alloc(); }, u"std::bad_alloc."},
      {[] { throw Estranho(); }, u"Erro desconhecido."},
  };
  for (const auto& [comando, esperado] : casos) {
    r->botao(QMessageBox::Ok);
    lumivara::executarcomando(comando);
    EXPECT_FALSE(r->pendente());
    ASSERT_FALSE(r->vistos.empty());
    EXPECT_EQ(r->vistos.back().texto, QString::fromUtf16(esperado));
  }
}

}  // namespace
