// Arquivo > Exemplos: where the examples folder is found, the menu listing
// every example, opening one with its help text after the save question, and
// the examples folder never written.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "apoio.h"
#include "editor/quadro.h"
#include "workbench/exemplos.h"
#include "workbench/pastas.h"
#include "workbench/principal.h"
#include "workbench/verlote.h"

namespace {

using teste::escrever;
using teste::ler;

// Where the program is and what lies around it: the folder found, relative
// to the root; "" for none.
TEST(PastaDeExemplos, BuildOuInstalado) {
  struct Caso {
    const char* nome;
    std::vector<const char*> pastas;  // created under the root
    const char* programa;             // the program's folder
    const char* esperado;
  };
  const Caso casos[] = {
      {"na árvore do build",
       {"build/src/workbench/exemplos"},
       "build/src/workbench",
       "build/src/workbench/exemplos"},
      {"instalado",
       {"usr/bin", "usr/share/lumivara/exemplos"},
       "usr/bin",
       "usr/share/lumivara/exemplos"},
      {"instalado em outro prefixo",
       {"opt/x/bin", "opt/x/share/lumivara/exemplos"},
       "opt/x/bin",
       "opt/x/share/lumivara/exemplos"},
      {"nenhuma", {"usr/bin"}, "usr/bin", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir raiz;
    const std::filesystem::path r = raiz.path().toStdString();
    for (const char* p : c.pastas) std::filesystem::create_directories(r / p);
    const std::filesystem::path achada = lumivara::pastadeexemplos(r / c.programa);
    EXPECT_EQ(achada, *c.esperado ? (r / c.esperado).lexically_normal() : std::filesystem::path());
  }
}

class Exemplos : public teste::TesteBancada {
 protected:
  void SetUp() override {
    TesteBancada::SetUp();
    std::filesystem::copy(LUMIVARA_EXEMPLOS_FONTE, pasta());
    janela->pastadeexemplos = pasta();
    antes_ = conteudo();
  }
  void TearDown() override {
    // Whatever a test did, the examples are as they were.
    EXPECT_EQ(conteudo(), antes_);
    TesteBancada::TearDown();
  }

  std::filesystem::path pasta() const { return temporaria() / "exemplos"; }
  std::map<std::string, std::string> conteudo() const {
    std::map<std::string, std::string> arquivos;
    for (const auto& e : std::filesystem::directory_iterator(pasta()))
      arquivos[e.path().filename().string()] = ler(e.path());
    return arquivos;
  }
  // The menu's items as it shows them when opened.
  QList<QAction*> itens() {
    emit janela->Exemplos1->aboutToShow();
    return janela->Exemplos1->actions();
  }
  QAction* item(const QString& nome) {
    for (QAction* a : itens())
      if (a->text() == nome) return a;
    ADD_FAILURE() << "sem o exemplo " << nome.toStdString();
    return itens().value(0);
  }
  // An editor's text as the file's bytes (CR LF after every line).
  static std::string bytes(const Quadro* editor) {
    std::string b;
    editor->folha().percorrerlinhas([&](std::string_view l) {
      b.append(l);
      b += "\r\n";
    });
    return b;
  }

 private:
  std::map<std::string, std::string> antes_;
};

TEST_F(Exemplos, ListaTodosComOsTitulosDoLeiame) {
  // "&Exemplos" sits in Arquivo after the two ways of opening, with a
  // mnemonic no other item of the menu has.
  const QList<QAction*> arquivo = janela->Arquivo1->actions();
  const qsizetype i = arquivo.indexOf(janela->Exemplos1->menuAction());
  ASSERT_GE(i, 0);
  EXPECT_EQ(arquivo[i - 1], janela->Abrir2);
  EXPECT_EQ(janela->Exemplos1->title(), QStringLiteral("&Exemplos"));
  static const QRegularExpression mnemonico(QStringLiteral("&([^&])"));
  for (QAction* a : arquivo) {
    if (a == janela->Exemplos1->menuAction() || a->isSeparator()) continue;
    const QString letra = mnemonico.match(a->text()).captured(1);
    EXPECT_NE(letra.toUpper(), QStringLiteral("E")) << a->text().toStdString();
  }

  std::set<QString> programas;
  for (const auto& e : std::filesystem::directory_iterator(pasta()))
    if (e.path().extension() == ".lum") programas.insert(QString::fromStdString(e.path().stem()));
  QStringList nomes;
  for (QAction* a : itens()) {
    nomes << a->text();
    EXPECT_FALSE(a->toolTip().isEmpty()) << a->text().toStdString();
  }
  EXPECT_EQ(std::set<QString>(nomes.begin(), nomes.end()), programas);
  EXPECT_EQ(nomes.size(), static_cast<qsizetype>(programas.size()));
  // In the order LEIAME.md teaches them.
  EXPECT_EQ(nomes.first(), QStringLiteral("saudacao"));
  EXPECT_EQ(item(QStringLiteral("menu"))->toolTip(),
            QStringLiteral("Um menu de frutas: o usuário aperta 1, 2 ou 3"));

  // Another program, and a name Qt would take for a mnemonic, without LEIAME.md.
  escrever(pasta() / "a&b.lum", "MOSTRAR x\r\n");
  janela->pastadeexemplos = temporaria() / "nenhuma";
  ASSERT_EQ(itens().size(), 1);
  EXPECT_FALSE(itens()[0]->isEnabled());
  janela->pastadeexemplos = pasta();
  EXPECT_EQ(itens().size(), static_cast<qsizetype>(programas.size()) + 1);
  EXPECT_EQ(itens().last()->text(), QStringLiteral("a&&b"));
  std::filesystem::remove(pasta() / "a&b.lum");
}

// Opened as "&Abrir..." and "&Abrir ajuda..." open: same bytes, same
// format, and TEXTO finds the example's files beside it.
TEST_F(Exemplos, AbreOProgramaEAAjuda) {
  acionar(item(QStringLiteral("listagem")));
  EXPECT_TRUE(r->objetos().isEmpty());  // nothing typed: no question
  EXPECT_EQ(bytes(janela->programa), ler(pasta() / "listagem.lum"));
  EXPECT_EQ(bytes(janela->ajuda), ler(pasta() / "listagem.aju"));
  EXPECT_FALSE(janela->modificado(janela->programa));
  EXPECT_FALSE(janela->modificado(janela->ajuda));

  acionar(janela->Verlote1);
  EXPECT_TRUE(
      janela->verlote()->listagem->toPlainText().contains(QStringLiteral("ECHO BOLO DE CENOURA")));
}

TEST_F(Exemplos, PerguntaAntesDeTrocarOTexto) {
  definir(janela->programa, QStringLiteral("MOSTRAR meu"));
  definir(janela->ajuda, QStringLiteral("minha ajuda"));

  // Cancel keeps both texts, still changed.
  r->botao(QMessageBox::Cancel);
  acionar(item(QStringLiteral("menu")));
  EXPECT_EQ(texto(janela->programa), QStringLiteral("MOSTRAR meu"));
  EXPECT_EQ(texto(janela->ajuda), QStringLiteral("minha ajuda"));
  EXPECT_TRUE(janela->modificado(janela->programa));

  // Cancelling the save dialog keeps them too.
  r->botao(QMessageBox::Yes);
  r->cancelar();
  acionar(item(QStringLiteral("menu")));
  EXPECT_EQ(texto(janela->programa), QStringLiteral("MOSTRAR meu"));

  // Yes saves the program and the changed help text, then opens.
  r->botao(QMessageBox::Yes);
  r->arquivo(temporaria() / "meu");
  r->arquivo(temporaria() / "minha");
  acionar(item(QStringLiteral("menu")));
  EXPECT_EQ(r->objetos().mid(3), (QStringList{QStringLiteral("pergunta"), QStringLiteral("salvar"),
                                              QStringLiteral("svajuda")}));
  const bool lum = std::filesystem::exists(temporaria() / "meu.lum");
  EXPECT_EQ(ler(temporaria() / (lum ? "meu.lum" : "meu.clu")), "MOSTRAR meu\r\n");
  EXPECT_EQ(ler(temporaria() / "minha.aju"), "minha ajuda\r\n");
  EXPECT_EQ(bytes(janela->programa), ler(pasta() / "menu.lum"));
  EXPECT_EQ(bytes(janela->ajuda), ler(pasta() / "menu.aju"));
}

// Saving an example goes through a dialog, and a name in the examples
// folder is refused: the example stays as it came.
TEST_F(Exemplos, NuncaGravaNaPastaDosExemplos) {
  acionar(item(QStringLiteral("bloco")));
  definir(janela->programa, QStringLiteral("MOSTRAR mudado"));
  definir(janela->ajuda, QStringLiteral("mudada"));

  r->arquivo(pasta() / "bloco.lum");
  r->botao(QMessageBox::Yes);  // replace it?
  r->botao(QMessageBox::Ok);
  acionar(janela->Salvarcomo1);
  r->arquivo(pasta() / "bloco.aju");
  r->botao(QMessageBox::Yes);
  r->botao(QMessageBox::Ok);
  acionar(janela->Salvarcomo2);
  r->arquivo(pasta() / "NOVO.BAT");
  r->botao(QMessageBox::Ok);
  acionar(janela->Fazerarquivoexecutvel1);
  const QStringList erros = r->erros();
  ASSERT_EQ(erros.size(), 3);
  for (const QString& e : erros)
    EXPECT_EQ(e, QStringLiteral(u"Os exemplos não podem ser alterados: salve o programa em outra "
                                u"pasta."));
  EXPECT_TRUE(janela->modificado(janela->programa));

  // Elsewhere it saves.
  r->arquivo(temporaria() / "bloco");
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(ler(temporaria() / "bloco.lum"), "MOSTRAR mudado\r\n");
  EXPECT_FALSE(janela->modificado(janela->programa));
}

}  // namespace
