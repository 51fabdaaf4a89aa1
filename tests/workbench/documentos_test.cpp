// The document commands: their dialogs and the files they list, the save
// question and each of its answers, the extensions appended, the question
// before a file is replaced, the names the dialogs remember, the failures
// (naming the file) and what the editors hold after them; the line counts of
// Ttam; and texts that cross the editors without losing a byte.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <set>
#include <string>

#include "apoio.h"
#include "editor/quadro.h"
#include "workbench/executar.h"
#include "workbench/pastas.h"
#include "workbench/principal.h"
#include "workbench/sorteio.h"
#include "workbench/tamanho.h"
#include "workbench/textodoquadro.h"

namespace {

using teste::escrever;
using teste::ler;

class Documentos : public teste::TesteBancada {
 protected:
  std::set<std::string> arquivosem(const std::filesystem::path& pasta) const {
    std::set<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
      nomes.insert(e.path().filename().string());
    return nomes;
  }
};

// What each document dialog shows the first time and again later: the same
// dialog, in c:\windows until a name is chosen in it.
TEST_F(Documentos, Dialogos) {
  struct Caso {
    QAction* TForm1::*item;
    const char* objeto;
    const char16_t* titulo;
    const char16_t* tipo;    // what the list of types shows
    const char16_t* filtro;  // the entry Qt reads its patterns from
    QFileDialog::AcceptMode modo;
  };
  const Caso casos[] = {
      {&TForm1::Abrir1, "abrir", u"Abrir Código Lumivara", u"Código Lumivara (*.lum;*.clu)",
       u"Código Lumivara (*.lum;*.clu) (*.lum *.clu)", QFileDialog::AcceptOpen},
      {&TForm1::Salvarcomo1, "salvar", u"Salvar Código Lumivara", u"Código Lumivara (*.lum;*.clu)",
       u"Código Lumivara (*.lum;*.clu) (*.lum *.clu)", QFileDialog::AcceptSave},
      {&TForm1::Abrir2, "abajuda", u"Abrir ajuda Lumivara",
       u"Arquivos de ajuda do Lumivara (*.aju)", u"Arquivos de ajuda do Lumivara (*.aju) (*.aju)",
       QFileDialog::AcceptOpen},
      {&TForm1::Salvarcomo2, "svajuda", u"Abrir ajuda Lumivara",
       u"Arquivos de ajuda do Lumivara (*.aju)", u"Arquivos de ajuda do Lumivara (*.aju) (*.aju)",
       QFileDialog::AcceptSave},
  };
  for (int vez = 0; vez < 2; ++vez) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.objeto) + (vez == 0 ? " (primeira vez)" : " (segunda vez)"));
      r->cancelar();
      acionar(janela->*c.item);
      ASSERT_FALSE(r->vistos.empty());
      const teste::Modal& d = r->vistos.back();
      EXPECT_EQ(d.classe, QStringLiteral("lumivara::DialogoDeArquivo"));
      EXPECT_EQ(d.objeto, QString::fromLatin1(c.objeto));
      EXPECT_EQ(d.titulo, QString::fromUtf16(c.titulo));
      EXPECT_EQ(d.filtros, (QStringList{QString::fromUtf16(c.filtro),
                                        QStringLiteral("Todos os arquivos (*) (*)")}));
      EXPECT_EQ(d.tipos,
                (QStringList{QString::fromUtf16(c.tipo), QStringLiteral("Todos os arquivos (*)")}));
      EXPECT_EQ(d.modo, c.modo);
      EXPECT_EQ(d.modoarquivo, QFileDialog::AnyFile);
      EXPECT_EQ(std::filesystem::path(d.pasta.toStdString()), documentos());
      EXPECT_TRUE(d.nome.isEmpty());
      EXPECT_TRUE(d.sufixo.isEmpty());
      EXPECT_TRUE(d.opcoes.testFlag(QFileDialog::DontUseNativeDialog));
      EXPECT_TRUE(d.alca);
    }
  }
  // One dialog each, kept from use to use.
  EXPECT_EQ(janela->findChildren<QFileDialog*>().size(), 4);
}

// The files a dialog lists where it starts, with its first type and with
// "Todos os arquivos"; a file shown but greyed out counts as not listed.
QStringList listados(QFileDialog* dialogo, int tipo) {
  auto* tipos = dialogo->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  auto* lista = dialogo->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (!tipos || !lista) {
    ADD_FAILURE() << "o diálogo não tem a lista dos tipos ou dos arquivos";
    return {};
  }
  tipos->setCurrentIndex(tipo);
  emit tipos->activated(tipo);  // as a choice of the user's
  const auto listar = [lista] {
    QStringList nomes;
    const QAbstractItemModel* modelo = lista->model();
    for (int i = 0; i < modelo->rowCount(lista->rootIndex()); ++i) {
      const QModelIndex item = modelo->index(i, 0, lista->rootIndex());
      if (modelo->flags(item).testFlag(Qt::ItemIsEnabled)) nomes << item.data().toString();
    }
    nomes.sort();
    return nomes;
  };
  // The folder is read in the background: wait until the list stops changing.
  QStringList nomes, antes;
  for (int i = 0; i < 150; ++i) {
    QTest::qWait(20);
    nomes = listar();
    if (i > 5 && nomes == antes && !nomes.isEmpty()) break;
    antes = nomes;
  }
  return nomes;
}

TEST_F(Documentos, DialogosListamOsArquivosDoSeuTipo) {
  for (const char* nome : {"a.lum", "B.CLU", "c.aju", "d.bat", "e.txt"})
    escrever(documentos() / nome, "");
  const QStringList todos = {QStringLiteral("B.CLU"), QStringLiteral("a.lum"),
                             QStringLiteral("c.aju"), QStringLiteral("d.bat"),
                             QStringLiteral("e.txt")};
  struct Caso {
    QAction* TForm1::*item;
    QStringList doseutipo;
  };
  const Caso casos[] = {
      {&TForm1::Abrir1, {QStringLiteral("B.CLU"), QStringLiteral("a.lum")}},
      {&TForm1::Salvarcomo1, {QStringLiteral("B.CLU"), QStringLiteral("a.lum")}},
      {&TForm1::Abrir2, {QStringLiteral("c.aju")}},
      {&TForm1::Salvarcomo2, {QStringLiteral("c.aju")}},
      {&TForm1::Fazerarquivoexecutvel1, {QStringLiteral("d.bat")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((janela->*c.item)->text().toStdString());
    r->fazer([&](QWidget* modal) {
      auto* dialogo = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialogo, nullptr);
      EXPECT_EQ(listados(dialogo, 0), c.doseutipo);
      EXPECT_EQ(listados(dialogo, 1), todos);
      dialogo->reject();
    });
    acionar(janela->*c.item);
  }
}

// The question, even at start with both editors empty: its text, caption,
// buttons, default and no icon. Escape counts as Cancel.
TEST_F(Documentos, PerguntaDoNovo) {
  definir(janela->programa, QStringLiteral("texto"));
  r->tecla(Qt::Key_Escape);
  acionar(janela->Novo1);
  ASSERT_EQ(r->vistos.size(), 1u);
  const teste::Modal& p = r->vistos[0];
  EXPECT_EQ(p.objeto, QStringLiteral("pergunta"));
  EXPECT_EQ(p.titulo, QStringLiteral("Pergunta"));
  EXPECT_EQ(p.texto, QStringLiteral(u"Deseja salvar as alterações?"));
  EXPECT_EQ(p.icone, QMessageBox::NoIcon);
  EXPECT_EQ(p.botoes, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(p.padrao, QMessageBox::Yes);
  EXPECT_EQ(p.escape, QMessageBox::Cancel);
  EXPECT_EQ(p.legendas, (QMap<QMessageBox::StandardButton, QString>{
                            {QMessageBox::Yes, QStringLiteral("&Sim")},
                            {QMessageBox::No, QStringLiteral(u"&Não")},
                            {QMessageBox::Cancel, QStringLiteral("Cancelar")}}));
  EXPECT_EQ(texto(janela->programa), QStringLiteral("texto"));
}

// Each answer of "&Novo": what is saved and what `programa` holds after.
TEST_F(Documentos, NovoComCadaResposta) {
  struct Caso {
    const char* nome;
    std::function<void(teste::Respondedor&, const std::filesystem::path&)> responder;
    bool salva;
    bool esvazia;
  };
  const Caso casos[] = {
      {"Sim",
       [](auto& r, auto& p) {
         r.botao(QMessageBox::Yes);
         r.arquivo(p / "prog");
       },
       true, true},
      {"Sim, diálogo cancelado",
       [](auto& r, auto&) {
         r.botao(QMessageBox::Yes);
         r.cancelar();
       },
       false, false},
      {"Não", [](auto& r, auto&) { r.botao(QMessageBox::No); }, false, true},
      {"Cancelar", [](auto& r, auto&) { r.botao(QMessageBox::Cancel); }, false, false},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::filesystem::path pasta = temporaria() / ("caso" + std::to_string(n++));
    std::filesystem::create_directories(pasta);
    definir(janela->programa, QStringLiteral("MOSTRAR oi\n"));
    definir(janela->ajuda, QStringLiteral("ajuda"));
    c.responder(*r, pasta);
    acionar(janela->Novo1);
    EXPECT_EQ(texto(janela->programa), c.esvazia ? QString() : QStringLiteral("MOSTRAR oi\n"));
    EXPECT_EQ(texto(janela->ajuda), QStringLiteral("ajuda"));
    const std::set<std::string> arquivos = arquivosem(pasta);
    if (c.salva) {
      ASSERT_EQ(arquivos.size(), 1u);
      const std::string nome = *arquivos.begin();
      EXPECT_TRUE(nome == "prog.lum" || nome == "prog.clu") << nome;
      EXPECT_EQ(ler(pasta / nome), "MOSTRAR oi\r\n");
    } else {
      EXPECT_TRUE(arquivos.empty());
    }
  }
}

// The question's save appends ".lum" or ".clu" at random, always, even to a
// name that exists; that file stays untouched. Over a few saves both come.
TEST_F(Documentos, SalvarDaPerguntaSorteiaAExtensao) {
  escrever(windows() / "prog.lum", "antigo\r\n");
  std::set<std::string> vistos;
  for (int i = 0; i < 24 && vistos.size() < 3; ++i) {
    definir(janela->programa, QStringLiteral("novo"));
    r->botao(QMessageBox::Yes);
    r->arquivo(windows() / "prog.lum");
    acionar(janela->Novo1);
    for (const std::string& nome : arquivosem(windows())) {
      vistos.insert(nome);
      if (nome != "prog.lum") {
        EXPECT_EQ(ler(windows() / nome), "novo\r\n");
        std::filesystem::remove(windows() / nome);  // no question next time
      }
    }
  }
  EXPECT_EQ(vistos, (std::set<std::string>{"prog.lum", "prog.lum.lum", "prog.lum.clu"}));
  EXPECT_EQ(ler(windows() / "prog.lum"), "antigo\r\n");

  // The draw itself is even.
  int uns = 0;
  for (int i = 0; i < 10000; ++i) uns += lumivara::sortearbit();
  EXPECT_GT(uns, 4700);
  EXPECT_LT(uns, 5300);
}

// "&Abrir..." and "&Abrir ajuda...": the dialog first, then the question;
// each answer and what is saved and loaded. Sim saves the text about to be
// replaced: the program through the question's dialog, the help text through
// its own.
TEST_F(Documentos, AbrirComCadaResposta) {
  escrever(windows() / "outro.lum", "MOSTRAR outro\r\n");
  escrever(windows() / "outro.aju", "Uso: outro\r\n");
  struct Caso {
    const char* nome;
    bool ajuda;
    std::function<void(teste::Respondedor&)> responder;
    QStringList janelas;
    bool carrega;
    bool salva;
  };
  const QStringList ap = {QStringLiteral("abrir"), QStringLiteral("pergunta")};
  const QStringList aj = {QStringLiteral("abajuda"), QStringLiteral("pergunta")};
  const auto mais = [](QStringList l, const char* s) { return l << QString::fromLatin1(s); };
  const Caso casos[] = {
      {"cancelado no diálogo",
       false,
       [](auto& r) { r.cancelar(); },
       {QStringLiteral("abrir")},
       false,
       false},
      {"Não", false, [](auto& r) { r.botao(QMessageBox::No); }, ap, true, false},
      {"Cancelar", false, [](auto& r) { r.botao(QMessageBox::Cancel); }, ap, false, false},
      {"Sim, salvar cancelado", false,
       [](auto& r) {
         r.botao(QMessageBox::Yes);
         r.cancelar();
       },
       mais(ap, "salvar"), false, false},
      {"Sim", false,
       [this](auto& r) {
         r.botao(QMessageBox::Yes);
         r.arquivo(windows() / "salvo");
       },
       mais(ap, "salvar"), true, true},
      {"ajuda: cancelada no diálogo",
       true,
       [](auto& r) { r.cancelar(); },
       {QStringLiteral("abajuda")},
       false,
       false},
      {"ajuda: Não", true, [](auto& r) { r.botao(QMessageBox::No); }, aj, true, false},
      {"ajuda: Cancelar", true, [](auto& r) { r.botao(QMessageBox::Cancel); }, aj, false, false},
      {"ajuda: Sim, salvar cancelado", true,
       [](auto& r) {
         r.botao(QMessageBox::Yes);
         r.cancelar();
       },
       mais(aj, "svajuda"), false, false},
      {"ajuda: Sim", true,
       [this](auto& r) {
         r.botao(QMessageBox::Yes);
         r.arquivo(windows() / "salvo");
       },
       mais(aj, "svajuda"), true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::filesystem::remove(windows() / "salvo.lum");
    std::filesystem::remove(windows() / "salvo.clu");
    std::filesystem::remove(windows() / "salvo.aju");
    definir(janela->programa, QStringLiteral("MOSTRAR meu"));
    definir(janela->ajuda, QStringLiteral("Uso: meu"));
    r->vistos.clear();
    // The open dialog's answer, unless the case cancels it.
    if (c.janelas.size() > 1) r->arquivo(windows() / (c.ajuda ? "outro.aju" : "outro.lum"));
    c.responder(*r);
    acionar(c.ajuda ? janela->Abrir2 : janela->Abrir1);
    EXPECT_EQ(r->objetos(), c.janelas);
    Quadro* carregado = c.ajuda ? janela->ajuda : janela->programa;
    Quadro* outro = c.ajuda ? janela->programa : janela->ajuda;
    const QString antes = c.ajuda ? QStringLiteral("Uso: meu") : QStringLiteral("MOSTRAR meu");
    const QString novo =
        c.ajuda ? QStringLiteral("Uso: outro\n") : QStringLiteral("MOSTRAR outro\n");
    EXPECT_EQ(texto(carregado), c.carrega ? novo : antes);
    EXPECT_EQ(texto(outro), c.ajuda ? QStringLiteral("MOSTRAR meu") : QStringLiteral("Uso: meu"));
    const bool lum = std::filesystem::exists(windows() / "salvo.lum");
    const bool clu = std::filesystem::exists(windows() / "salvo.clu");
    const bool aju = std::filesystem::exists(windows() / "salvo.aju");
    EXPECT_EQ(lum || clu, c.salva && !c.ajuda);
    EXPECT_EQ(aju, c.salva && c.ajuda);
    if (lum || clu) {
      EXPECT_EQ(ler(windows() / (lum ? "salvo.lum" : "salvo.clu")), "MOSTRAR meu\r\n");
    }
    if (aju) {
      EXPECT_EQ(ler(windows() / "salvo.aju"), "Uso: meu\r\n");
    }
  }
}

// The question names the text its Sim saves where both texts changed and
// the command replaces only one; otherwise it asks as it always has.
TEST_F(Documentos, PerguntaNomeiaOTextoQueSalva) {
  escrever(windows() / "outro.lum", "MOSTRAR outro\r\n");
  escrever(windows() / "outro.aju", "Uso: outro\r\n");
  const QString geral = QStringLiteral(u"Deseja salvar as alterações?");
  const QString doprograma = QStringLiteral(u"Deseja salvar as alterações do programa?");
  const QString daajuda = QStringLiteral(u"Deseja salvar as alterações da ajuda?");
  struct Caso {
    QAction* TForm1::*comando;
    const char* abre;  // the file its dialog opens; none for Novo
    bool programamudou, ajudamudou;
    const QString* pergunta;  // none: the text it replaces did not change
  };
  const Caso casos[] = {
      {&TForm1::Novo1, nullptr, true, true, &doprograma},
      {&TForm1::Abrir1, "outro.lum", true, true, &doprograma},
      {&TForm1::Abrir2, "outro.aju", true, true, &daajuda},
      {&TForm1::Novo1, nullptr, true, false, &geral},
      {&TForm1::Novo1, nullptr, false, true, nullptr},
      {&TForm1::Abrir1, "outro.lum", false, true, nullptr},
      {&TForm1::Abrir2, "outro.aju", true, false, nullptr},
      {&TForm1::Abrir2, "outro.aju", false, true, &geral},
      {&TForm1::Abrir2, "outro.aju", false, false, nullptr},
  };
  for (const Caso& c : casos) {
    QAction* comando = janela->*c.comando;
    SCOPED_TRACE(comando->text().toStdString() + (c.programamudou ? " programa" : "") +
                 (c.ajudamudou ? " ajuda" : ""));
    janela->carregar(janela->programa, windows() / "outro.lum");  // both unchanged
    janela->carregar(janela->ajuda, windows() / "outro.aju");
    if (c.programamudou) definir(janela->programa, QStringLiteral("MOSTRAR meu"));
    if (c.ajudamudou) definir(janela->ajuda, QStringLiteral("Uso: meu"));
    r->vistos.clear();
    if (c.abre) r->arquivo(windows() / c.abre);
    if (c.pergunta) r->botao(QMessageBox::Cancel);
    acionar(comando);
    if (!c.pergunta) {
      EXPECT_FALSE(r->objetos().contains(QStringLiteral("pergunta")));
      continue;
    }
    ASSERT_FALSE(r->vistos.empty());
    EXPECT_EQ(r->vistos.back().objeto, QStringLiteral("pergunta"));
    EXPECT_EQ(r->vistos.back().texto, *c.pergunta);
  }
}

// "&Salvar como..." and "&Salvar ajuda como...": the extension appended when
// no file of the typed name exists, and the name remembered with it.
TEST_F(Documentos, SalvarComoEscolheONome) {
  struct Caso {
    bool ajuda;
    const char* digitado;
    std::vector<const char*> existentes;
    const char* gravado;  // replaced after a question when it existed
  };
  const Caso casos[] = {
      {false, "prog", {}, "prog.lum"},
      {false, "prog.lum", {}, "prog.lum.lum"},
      {false, "prog.lum", {"prog.lum"}, "prog.lum"},
      {false, "prog", {"prog"}, "prog"},
      {false, "prog", {"prog.lum"}, "prog.lum"},
      {false, "prog.clu", {}, "prog.clu.lum"},
      {true, "notas", {}, "notas.aju"},
      {true, "notas.aju", {"notas.aju"}, "notas.aju"},
      {true, "notas", {"notas"}, "notas"},
  };
  definir(janela->programa, QStringLiteral("MOSTRAR a\n\nMOSTRAR b"));
  definir(janela->ajuda, QStringLiteral("Uso\n"));
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.digitado) + (c.ajuda ? " (ajuda)" : ""));
    const std::filesystem::path pasta = temporaria() / ("caso" + std::to_string(n++));
    std::filesystem::create_directories(pasta);
    for (const char* e : c.existentes) escrever(pasta / e, "antigo");
    const bool substitui = std::filesystem::exists(pasta / c.gravado);
    r->vistos.clear();
    r->arquivo(pasta / c.digitado);
    if (substitui) r->botao(QMessageBox::Yes);
    acionar(c.ajuda ? janela->Salvarcomo2 : janela->Salvarcomo1);
    EXPECT_EQ(r->objetos().size(), substitui ? 2 : 1);
    EXPECT_EQ(ler(pasta / c.gravado), c.ajuda ? "Uso\r\n" : "MOSTRAR a\r\n\r\nMOSTRAR b\r\n");
    std::set<std::string> esperados(c.existentes.begin(), c.existentes.end());
    esperados.insert(c.gravado);
    EXPECT_EQ(arquivosem(pasta), esperados);
    QFileDialog* dialogo = c.ajuda ? janela->svajuda() : janela->salvar();
    EXPECT_EQ(dialogo->selectedFiles().value(0).toStdString(), (pasta / c.gravado).string());
  }
  // Cancelled: nothing written.
  r->cancelar();
  acionar(janela->Salvarcomo1);
  r->cancelar();
  acionar(janela->Salvarcomo2);
  EXPECT_TRUE(r->erros().isEmpty());
}

// A name that a save dialog would not write as typed (quoted parts, a pasted
// line break) or that is too long for the disk: the line under the name box
// says so as it is typed, the dialog refuses it and stays open, and nothing
// is written until a good name is given, in every save dialog.
TEST_F(Documentos, NomesQueOQuadroRecusa) {
  struct Caso {
    QString digitado;
    const char16_t* comeco;  // of the line under the name box
  };
  const Caso casos[] = {
      {QStringLiteral(u"meu \"trabalho\" final"), u"O nome não pode ter aspas"},
      {QStringLiteral(u"meu\ntrabalho"), u"O nome tem uma quebra de linha"},
      {QString(300, u'a'), u"O nome é longo demais para o disco"},
      // The extension the save adds makes it too long.
      {QString(253, u'a'), u"O nome é longo demais para o disco"},
  };
  definir(janela->programa, QStringLiteral("MOSTRAR a"));
  definir(janela->ajuda, QStringLiteral("Uso"));
  const std::filesystem::path pasta = temporaria() / "nomes";
  std::filesystem::create_directory(pasta);
  int n = 0;
  for (QAction* comando :
       {janela->Salvarcomo1, janela->Salvarcomo2, janela->Fazerarquivoexecutvel1}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(comando->text().toStdString() + " " + c.digitado.toStdString());
      const std::string bom = "bom" + std::to_string(n++);
      r->fazer([&](QWidget* modal) {
        auto* dialogo = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialogo, nullptr);
        auto* caixa = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* aviso = dialogo->findChild<QLabel*>(QStringLiteral("aviso"));
        ASSERT_NE(caixa, nullptr);
        ASSERT_NE(aviso, nullptr);
        dialogo->setDirectory(QString::fromStdString(pasta.string()));
        caixa->setText(c.digitado);
        EXPECT_FALSE(aviso->isHidden());
        EXPECT_TRUE(aviso->text().startsWith(QString::fromUtf16(c.comeco)))
            << aviso->text().toStdString();
        teste::digitar(dialogo, c.digitado);
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_EQ(dialogo->result(), 0);
        teste::digitar(dialogo, QString::fromStdString((pasta / bom).string()));
        EXPECT_TRUE(aviso->isHidden());
      });
      acionar(comando);
      EXPECT_TRUE(r->erros().isEmpty());
      std::set<std::string> esperados;
      for (const auto& e : std::filesystem::directory_iterator(pasta))
        esperados.insert(e.path().filename().string());
      EXPECT_TRUE(esperados.contains(bom + (comando == janela->Salvarcomo1   ? ".lum"
                                            : comando == janela->Salvarcomo2 ? ".aju"
                                                                             : ".bat")));
      EXPECT_EQ(esperados.size(), static_cast<std::size_t>(n));
      r->vistos.clear();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(windows() / "trabalho.lum"));
}

// Every save asks before it replaces a file: the one it will really write,
// extension and all, while its dialog is still open. Não leaves the file as
// it was and the user in the dialog, where another name can be chosen.
TEST_F(Documentos, SalvarSobreUmArquivoPerguntaAntes) {
  struct Caso {
    const char* nome;
    QAction* TForm1::*item;
    bool pergunta;  // the save of the question, after "&Novo"
    const char16_t* titulo;
    std::vector<const char*> existentes;
    const char* digitado;
    std::vector<const char*> alvos;  // the file replaced: one of these
    const char* gravado;             // what it then holds, from its start
  };
  const Caso casos[] = {
      {"Salvar como",
       &TForm1::Salvarcomo1,
       false,
       u"Salvar Código Lumivara",
       {"prog.lum"},
       "prog",
       {"prog.lum"},
       "MOSTRAR meu\r\n"},
      {"Salvar como, nome com extensão",
       &TForm1::Salvarcomo1,
       false,
       u"Salvar Código Lumivara",
       {"prog.lum"},
       "prog.lum",
       {"prog.lum"},
       "MOSTRAR meu\r\n"},
      {"pergunta do Novo",
       &TForm1::Novo1,
       true,
       u"Salvar Código Lumivara",
       {"prog.lum", "prog.clu"},
       "prog",
       {"prog.lum", "prog.clu"},
       "MOSTRAR meu\r\n"},
      {"Salvar ajuda como",
       &TForm1::Salvarcomo2,
       false,
       u"Abrir ajuda Lumivara",
       {"notas.aju"},
       "notas",
       {"notas.aju"},
       "Uso\r\n"},
      {"Fazer arquivo executável",
       &TForm1::Fazerarquivoexecutvel1,
       false,
       u"Salvar Arquivo Executável",
       {"prog.bat"},
       "prog",
       {"prog.bat"},
       "ECHO OFF\r\n"},
      {"Fazer arquivo executável, em maiúsculas",
       &TForm1::Fazerarquivoexecutvel1,
       false,
       u"Salvar Arquivo Executável",
       {"PROG.BAT"},
       "PROG.BAT",
       {"PROG.BAT"},
       "ECHO OFF\r\n"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    for (const QMessageBox::StandardButton resposta : {QMessageBox::No, QMessageBox::Yes}) {
      SCOPED_TRACE(std::string(c.nome) + (resposta == QMessageBox::Yes ? ": Sim" : ": Não"));
      const std::filesystem::path pasta = temporaria() / ("caso" + std::to_string(n++));
      std::filesystem::create_directories(pasta);
      for (const char* e : c.existentes) escrever(pasta / e, "antigo");
      definir(janela->programa, QStringLiteral("MOSTRAR meu"));
      definir(janela->ajuda, QStringLiteral("Uso"));
      r->vistos.clear();
      if (c.pergunta) r->botao(QMessageBox::Yes);
      r->fazer([&](QWidget* modal) {
        auto* dialogo = static_cast<QFileDialog*>(modal);
        teste::digitar(dialogo, QString::fromStdString((pasta / c.digitado).string()));
        // Still open after Não: another name.
        if (dialogo->isVisible())
          teste::digitar(dialogo, QString::fromStdString((pasta / "outro").string()));
      });
      r->botao(resposta);
      acionar(janela->*c.item);

      const teste::Modal& caixa = r->vistos.back();
      EXPECT_EQ(caixa.objeto, QStringLiteral("substituir"));
      EXPECT_EQ(caixa.titulo, QString::fromUtf16(c.titulo));
      EXPECT_EQ(caixa.icone, QMessageBox::Warning);
      EXPECT_EQ(caixa.botoes, QMessageBox::Yes | QMessageBox::No);
      EXPECT_EQ(caixa.padrao, QMessageBox::No);
      EXPECT_EQ(caixa.legendas, (QMap<QMessageBox::StandardButton, QString>{
                                    {QMessageBox::Yes, QStringLiteral("&Sim")},
                                    {QMessageBox::No, QStringLiteral(u"&Não")}}));
      std::string alvo;
      for (const char* a : c.alvos)
        if (caixa.texto ==
            QStringLiteral(u"%1 já existe.\nDeseja substituí-lo?").arg(QString::fromLatin1(a)))
          alvo = a;
      ASSERT_FALSE(alvo.empty()) << caixa.texto.toStdString();

      std::set<std::string> mudados;
      for (const std::string& nome : arquivosem(pasta))
        if (ler(pasta / nome) != "antigo") mudados.insert(nome);
      if (resposta == QMessageBox::Yes) {
        EXPECT_EQ(mudados, std::set<std::string>{alvo});
        EXPECT_TRUE(ler(pasta / alvo).starts_with(c.gravado));
      } else {
        ASSERT_EQ(mudados.size(), 1u);
        EXPECT_TRUE(mudados.begin()->starts_with("outro")) << *mudados.begin();
        EXPECT_TRUE(ler(pasta / *mudados.begin()).starts_with(c.gravado));
      }
      EXPECT_TRUE(r->erros().isEmpty());
    }
  }
}

// A failed open or save names the file under the message; a failed build
// names its line instead.
TEST_F(Documentos, FalhaNomeiaOArquivo) {
  const std::filesystem::path nada = windows() / "nada";
  struct Caso {
    const char* nome;
    QAction* TForm1::*item;
    std::function<void(teste::Respondedor&)> responder;
    const char16_t* mensagem;
    std::vector<std::filesystem::path> arquivos;  // the file named: one of these
  };
  const Caso casos[] = {
      {"Abrir",
       &TForm1::Abrir1,
       [&](auto& r) {
         r.arquivo(windows() / "sumido.lum");
         r.botao(QMessageBox::No);
       },
       u"File not found.",
       {windows() / "sumido.lum"}},
      {"Abrir ajuda",
       &TForm1::Abrir2,
       [&](auto& r) {
         r.arquivo(windows() / "sumido.aju");
         r.botao(QMessageBox::No);
       },
       u"File not found.",
       {windows() / "sumido.aju"}},
      {"Salvar como",
       &TForm1::Salvarcomo1,
       [&](auto& r) { r.arquivo(nada / "prog"); },
       u"Invalid filename.",
       {nada / "prog.lum"}},
      {"Salvar ajuda como",
       &TForm1::Salvarcomo2,
       [&](auto& r) { r.arquivo(nada / "prog"); },
       u"Invalid filename.",
       {nada / "prog.aju"}},
      {"pergunta do Novo",
       &TForm1::Novo1,
       [&](auto& r) {
         r.botao(QMessageBox::Yes);
         r.arquivo(nada / "prog");
       },
       u"Invalid filename.",
       {nada / "prog.lum", nada / "prog.clu"}},
      {"Fazer arquivo executável",
       &TForm1::Fazerarquivoexecutvel1,
       [&](auto& r) { r.arquivo(nada / "prog"); },
       u"Invalid filename.",
       {nada / "prog.bat"}},
      {"Executar",
       &TForm1::Executar1,
       [&](auto&) { std::filesystem::remove_all(windows()); },
       u"Invalid filename.",
       {projeto()}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Both texts changed, so that every save question comes.
    definir(janela->programa, QStringLiteral("x"));
    definir(janela->ajuda, QStringLiteral("y"));
    r->vistos.clear();
    c.responder(*r);
    r->botao(QMessageBox::Ok);
    acionar(janela->*c.item);
    ASSERT_EQ(r->erros().size(), 1);
    const teste::Modal& erro = r->vistos.back();
    EXPECT_EQ(erro.texto, QString::fromUtf16(c.mensagem));
    // Under the message, what it means in Portuguese, then the file.
    const QStringList linhas = erro.informativo.split(u'\n');
    ASSERT_EQ(linhas.size(), 2) << erro.informativo.toStdString();
    EXPECT_FALSE(linhas[0].isEmpty());
    bool nomeado = false;
    for (const std::filesystem::path& a : c.arquivos)
      nomeado = nomeado || linhas[1] == QString::fromStdString(a.string());
    EXPECT_TRUE(nomeado) << erro.informativo.toStdString();
  }
}

// One `salvar` for "&Salvar como..." and the question's save: each offers the
// name the other left, and every dialog offers its own last name. The
// question's save keeps the program's own file as it is, and gives another
// name the drawn extension.
TEST_F(Documentos, NomesLembrados) {
  definir(janela->programa, QStringLiteral("x"));
  r->arquivo(windows() / "um");
  acionar(janela->Salvarcomo1);
  definir(janela->programa, QStringLiteral("y"));
  r->botao(QMessageBox::Yes);
  r->fazer([](QWidget* m) { static_cast<QDialog*>(m)->accept(); });  // takes what it offers
  r->botao(QMessageBox::Yes);                                        // replaces um.lum
  acionar(janela->Novo1);
  ASSERT_EQ(r->vistos.size(), 4u);
  EXPECT_EQ(r->vistos[2].nome, QStringLiteral("um.lum"));
  EXPECT_EQ(ler(windows() / "um.lum"), "y\r\n");
  definir(janela->programa, QStringLiteral("z"));
  r->botao(QMessageBox::Yes);
  r->arquivo(windows() / "dois");
  acionar(janela->Novo1);
  const QString sorteado = janela->salvar()->selectedFiles().value(0);
  EXPECT_TRUE(sorteado.endsWith(QStringLiteral("dois.lum")) ||
              sorteado.endsWith(QStringLiteral("dois.clu")))
      << sorteado.toStdString();
  EXPECT_EQ(ler(lumivara::caminhodeqt(sorteado)), "z\r\n");
  r->cancelar();
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(r->vistos.back().nome, QFileInfo(sorteado).fileName());

  escrever(windows() / "a.lum", "A\r\n");
  escrever(windows() / "a.aju", "B\r\n");
  r->arquivo(windows() / "a.lum");
  acionar(janela->Abrir1);
  r->arquivo(windows() / "a.aju");
  acionar(janela->Abrir2);
  r->arquivo(windows() / "h");
  acionar(janela->Salvarcomo2);
  r->cancelar();
  acionar(janela->Abrir1);
  r->cancelar();
  acionar(janela->Abrir2);
  r->cancelar();
  acionar(janela->Salvarcomo2);
  const auto n = r->vistos.size();
  EXPECT_EQ(r->vistos[n - 3].nome, QStringLiteral("a.lum"));
  EXPECT_EQ(r->vistos[n - 2].nome, QStringLiteral("a.aju"));
  EXPECT_EQ(r->vistos[n - 1].nome, QStringLiteral("h.aju"));
}

// Empty editor → zero bytes; zero bytes → one empty line → one line break.
TEST_F(Documentos, ArquivoVazio) {
  r->arquivo(windows() / "vazio");
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(ler(windows() / "vazio.lum"), "");
  r->arquivo(windows() / "vazio.lum");
  acionar(janela->Abrir1);
  EXPECT_EQ(lumivara::contarlinhas(*janela->programa), 1u);
  r->arquivo(windows() / "vazio.lum");
  r->botao(QMessageBox::Yes);
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(ler(windows() / "vazio.lum"), "\r\n");
}

// Failures: the error box, and what the editors hold after.
TEST_F(Documentos, Falhas) {
  // A file that does not exist, answered No: `programa` is emptied first.
  definir(janela->programa, QStringLiteral("meu"));
  r->arquivo(windows() / "nada.lum");
  r->botao(QMessageBox::No);
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir1);
  EXPECT_EQ(r->erros(), QStringList{QStringLiteral("File not found.")});
  EXPECT_TRUE(texto(janela->programa).isEmpty());

  // The same, answered Yes: the program was saved before the failure.
  definir(janela->ajuda, QStringLiteral("minha ajuda"));
  definir(janela->programa, QStringLiteral("meu"));
  r->arquivo(windows() / "nada.aju");
  r->botao(QMessageBox::Yes);
  r->arquivo(windows() / "guardado");
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir2);
  EXPECT_TRUE(texto(janela->ajuda).isEmpty());
  EXPECT_EQ(texto(janela->programa), QStringLiteral("meu"));
  EXPECT_EQ(arquivosem(windows()).size(), 1u);

  // A folder that does not exist: the save fails, nothing is emptied.
  r->vistos.clear();
  definir(janela->ajuda, QStringLiteral("minha ajuda"));
  const std::filesystem::path semPasta = windows() / "nada" / "prog";
  r->arquivo(semPasta);
  r->botao(QMessageBox::Ok);
  acionar(janela->Salvarcomo1);
  r->arquivo(semPasta);
  r->botao(QMessageBox::Ok);
  acionar(janela->Salvarcomo2);
  r->botao(QMessageBox::Yes);
  r->arquivo(semPasta);
  r->botao(QMessageBox::Ok);
  acionar(janela->Novo1);
  EXPECT_EQ(r->erros(), QStringList(3, QStringLiteral("Invalid filename.")));
  EXPECT_EQ(texto(janela->programa), QStringLiteral("meu"));
  EXPECT_EQ(texto(janela->ajuda), QStringLiteral("minha ajuda"));
  EXPECT_FALSE(std::filesystem::exists(windows() / "nada"));
}

// The counts Ttam shows: the editor's lines now, the listing's at the last build.
TEST_F(Documentos, TamanhoDoProjeto) {
  Ttam* tam = bancada->tam.get();
  const auto mostrar = [&] {
    QStringList textos;
    r->fazer([&](QWidget* m) {
      EXPECT_EQ(m, tam);
      textos << tam->blinha->text() << tam->llinha->text();
      QTest::keyClick(m, Qt::Key_Return);
    });
    acionar(janela->Tamanhodoarquivo1);
    return textos;
  };
  const auto linhas = [](int n) { return QStringLiteral(u"Nº de linhas: %1").arg(n); };
  EXPECT_EQ(mostrar(), (QStringList{linhas(0), linhas(0)}));
  const std::pair<const char*, int> casos[] = {
      {"a\nb\nc", 3}, {"a\nb\nc\n", 3}, {"a\nb\nc\n\n", 4}, {"\n", 1}, {"", 0}, {"\n\n\n", 3},
  };
  for (const auto& [t, n] : casos) {
    definir(janela->programa, QString::fromLatin1(t));
    EXPECT_EQ(mostrar().value(0), linhas(n)) << t;
  }
  // After a build the second count is the listing's, until the next build.
  definir(janela->programa, QStringLiteral("MOSTRAR a\nMOSTRAR b"));
  r->fazer([&](QWidget*) { bancada->Form2->close(); });
  acionar(janela->Executar1);
  EXPECT_EQ(mostrar(), (QStringList{linhas(2), linhas(7)}));
  definir(janela->programa, QStringLiteral("MOSTRAR a"));
  EXPECT_EQ(mostrar(), (QStringList{linhas(1), linhas(7)}));
}

// Every byte but CR and Ctrl-Z (which end a line and the file) survives an
// open and a save, a lone LF included, which the editor shows as a mark.
TEST_F(Documentos, TodosOsBytesSobrevivem) {
  std::string linha1, linha2;
  for (int b = 0; b < 256; ++b) {
    if (b == '\r' || b == 0x1A) continue;
    (b < 128 ? linha1 : linha2) += static_cast<char>(b);
  }
  const std::string arquivo = linha1 + "\r\n" + linha2 + "\r\nfim\nsem quebra";
  escrever(windows() / "bytes.lum", arquivo);
  r->arquivo(windows() / "bytes.lum");
  r->botao(QMessageBox::Ok);  // the notice of the line end a save adds
  acionar(janela->Abrir1);
  const QString mostrado = texto(janela->programa);
  EXPECT_TRUE(mostrado.contains(QStringLiteral(u"fim\u240Asem quebra")));
  EXPECT_EQ(lumivara::contarlinhas(*janela->programa), 3u);
  r->arquivo(windows() / "copia");
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(ler(windows() / "copia.lum"), arquivo + "\r\n");

  // The same through the help editor, and through a build's help section.
  r->arquivo(windows() / "bytes.lum");
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir2);
  r->arquivo(windows() / "copia");
  acionar(janela->Salvarcomo2);
  EXPECT_EQ(ler(windows() / "copia.aju"), arquivo + "\r\n");
  definir(janela->programa, QString());
  r->fazer([&](QWidget*) { bancada->Form2->close(); });
  acionar(janela->Executar1);
  const std::string lote = ler(projeto());
  EXPECT_NE(lote.find("ECHO " + linha2 + "\r\n"), std::string::npos);
  EXPECT_NE(lote.find("ECHO fim\nsem quebra\r\n"), std::string::npos);
}

// What a save would change in a file that was read by the rules of the
// system's text files: the bytes from a Ctrl-Z on (where it stands, in
// characters, and how many follow it), the CRs without LF, and a last line
// without a line end.
TEST_F(Documentos, MudancasAoSalvar) {
  struct Caso {
    std::string bytes;
    std::size_t linhadoctrlz, colunadoctrlz, depoisdoctrlz, crssozinhos, linhadoprimeirocr;
    bool semfimdelinha;
  };
  const Caso casos[] = {
      {"MOSTRAR a\r\n\x1AMOSTRAR depois\r\nMOSTRAR mais\r\n", 2, 1, 30, 0, 0, false},
      {"A\r\nBC\x1A", 2, 3, 0, 0, 0, true},
      {"A\r\n\x1A\x1A\r\n", 2, 1, 3, 0, 0, false},
      {"A\rB\r\nC\rD\r\n", 0, 0, 0, 2, 1, false},
      {"A\r\nB\r", 0, 0, 0, 1, 2, false},
      {"A\r\nB", 0, 0, 0, 0, 0, true},
      {"A\r\nB\n", 0, 0, 0, 0, 0, true},  // a lone LF is a character of the line
      {"A\nB", 0, 0, 0, 0, 0, true},
      {"A\nB\n", 0, 0, 0, 0, 0, false},
      {"Ol\xC3\xA1\n\xC3\xA7\xC3\xA3\x1A!", 2, 3, 1, 0, 0, true},  // UTF-8: in characters
      {"\x80\x81\x1A", 1, 3, 0, 0, 0, true},                       // Windows-1252
      {"A\r\nB\r\n", 0, 0, 0, 0, 0, false},
      {"", 0, 0, 0, 0, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    escrever(temporaria() / "arquivo", c.bytes);
    lumivara::Formato formato;
    const lumivara::MudancasAoSalvar m =
        lumivara::carregareditor(*janela->programa, temporaria() / "arquivo", formato);
    EXPECT_EQ(m.linhadoctrlz, c.linhadoctrlz);
    EXPECT_EQ(m.colunadoctrlz, c.colunadoctrlz);
    EXPECT_EQ(m.depoisdoctrlz, c.depoisdoctrlz);
    EXPECT_EQ(m.crssozinhos, c.crssozinhos);
    EXPECT_EQ(m.linhadoprimeirocr, c.linhadoprimeirocr);
    EXPECT_EQ(m.semfimdelinha, c.semfimdelinha);
    EXPECT_EQ(m.nenhuma(), c.linhadoctrlz == 0 && c.crssozinhos == 0 && !c.semfimdelinha);
  }
}

// A file whose save would change more than its text: the notice once it is
// open; then a save over that same file asks first, and Não leaves it as it
// was; a save into another file, or over it once saved, asks nothing.
TEST_F(Documentos, CtrlZAvisadoAoAbrirEAntesDeSalvar) {
  const std::string bytes = "MOSTRAR a\r\n\x1AMOSTRAR depois do fim\r\n";
  for (const bool ajuda : {false, true}) {
    SCOPED_TRACE(ajuda ? "ajuda" : "programa");
    const std::filesystem::path arquivo = windows() / (ajuda ? "cortado.aju" : "cortado.lum");
    escrever(arquivo, bytes);
    r->vistos.clear();
    r->arquivo(arquivo);
    r->botao(QMessageBox::Ok);
    acionar(ajuda ? janela->Abrir2 : janela->Abrir1);
    ASSERT_EQ(r->objetos().last(), QStringLiteral("aviso"));
    EXPECT_EQ(r->vistos.back().informativo,
              QStringLiteral(u"Na linha 2, coluna 1, há um Ctrl-Z (o byte 26): o texto termina "
                             u"nele, e os 23 bytes depois dele não foram abertos e não voltam ao "
                             u"arquivo."));
    QAction* salvar = ajuda ? janela->Salvarcomo2 : janela->Salvarcomo1;

    r->vistos.clear();
    r->arquivo(arquivo);
    r->botao(QMessageBox::Yes);  // replace it
    r->botao(QMessageBox::No);   // but not so
    acionar(salvar);
    EXPECT_EQ(r->objetos().last(), QStringLiteral("mudancas"));
    EXPECT_EQ(r->vistos.back().padrao, QMessageBox::No);
    EXPECT_EQ(ler(arquivo), bytes);

    r->vistos.clear();
    r->arquivo(windows() / "outro");
    acionar(salvar);
    EXPECT_EQ(r->objetos().size(), 1);
    EXPECT_EQ(ler(windows() / (ajuda ? "outro.aju" : "outro.lum")), "MOSTRAR a\r\n");

    // Saved into another file, the text no longer stands for this one.
    r->vistos.clear();
    r->arquivo(arquivo);
    r->botao(QMessageBox::Yes);
    acionar(salvar);
    EXPECT_EQ(r->objetos().size(), 2);
    EXPECT_EQ(ler(arquivo), "MOSTRAR a\r\n");
  }
  // Sim writes the text as the editor holds it.
  escrever(windows() / "sem quebra.lum", "MOSTRAR a");
  r->arquivo(windows() / "sem quebra.lum");
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir1);
  r->vistos.clear();
  r->arquivo(windows() / "sem quebra.lum");
  r->botao(QMessageBox::Yes);
  r->botao(QMessageBox::Yes);
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(r->objetos().last(), QStringLiteral("mudancas"));
  EXPECT_EQ(ler(windows() / "sem quebra.lum"), "MOSTRAR a\r\n");
}

// Text with a character without a Windows-1252 byte never enters an editor:
// typed, it is refused whole; pasted, only its lines that have one are left
// out. The error box names the character as the user sees it and, for a
// paste, the lines left out; what the editor holds saves and builds.
TEST_F(Documentos, CaractereSemCodigoNaoEntraNoEditor) {
  definir(janela->programa, QStringLiteral("MOSTRAR ok"));
  definir(janela->ajuda, QStringLiteral("uso"));
  janela->programa->selecionar({0, 10}, {0, 10});
  janela->ajuda->selecionar({0, 3}, {0, 3});

  struct Caso {
    Quadro* editor;
    QString texto;
    bool colar;  // Ctrl+V, else typed
    QString erro;
  };
  const Caso casos[] = {
      {janela->programa, QStringLiteral(u" π"), false,
       QStringLiteral(u"A letra grega π não existe no DOS e não pode entrar no programa.")},
      {janela->ajuda, QStringLiteral(u"→"), false,
       QStringLiteral(u"A seta → não existe no DOS e não pode entrar na ajuda do programa.")},
      // A character outside the basic plane is named whole.
      {janela->programa, QStringLiteral(u"\nMOSTRAR 1\nMOSTRAR 😀\nMOSTRAR 3"), true,
       QStringLiteral(u"O emoji 😀 não existe no DOS; a linha 3 do texto colado ficou de fora.")},
      {janela->programa, QStringLiteral(u"a\u200Bb"), true,
       QStringLiteral(u"Um caractere invisível (U+200B) não existe no DOS; o texto não foi "
                      u"colado.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    r->botao(QMessageBox::Ok);
    if (c.colar) {
      QApplication::clipboard()->setText(c.texto);
      c.editor->setFocus();
      acionar(janela->Colar1);
    } else {
      // Each character as a keyboard layout delivers it, key code and all.
      c.editor->setFocus();
      for (const QChar ch : c.texto) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(c.editor, &tecla);
      }
      teste::ativar(janela);
    }
    EXPECT_EQ(r->erros().value(r->erros().size() - 1), c.erro);
  }
  EXPECT_EQ(r->erros().size(), 4);
  // The blank typed before the π went in, and the pasted lines without a
  // refused character.
  EXPECT_EQ(texto(janela->programa), QStringLiteral("MOSTRAR ok \nMOSTRAR 1\nMOSTRAR 3"));
  EXPECT_EQ(texto(janela->ajuda), QStringLiteral("uso"));

  r->arquivo(windows() / "prog");
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(ler(windows() / "prog.lum"), "MOSTRAR ok \r\nMOSTRAR 1\r\nMOSTRAR 3\r\n");
}

}  // namespace

namespace {

// The title names the program's file and stars it while it has unsaved
// changes; a failed open, "&Novo" and the help text leave the name out or as
// it was.
TEST_F(Documentos, TituloNomeiaOProgramaEMostraAlteracoes) {
  const QString sufixo = QStringLiteral(" - ") + TForm1::legenda();
  escrever(windows() / "linux.lum", "MOSTRAR oi\r\n");
  escrever(windows() / "linux.aju", "Uso\r\n");
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  r->arquivo(windows() / "linux.lum");
  acionar(janela->Abrir1);
  EXPECT_EQ(janela->windowTitle(), QStringLiteral("linux.lum") + sufixo);
  teclar(janela->programa, Qt::Key_A);
  EXPECT_EQ(janela->windowTitle(), QStringLiteral("linux.lum*") + sufixo);
  r->arquivo(windows() / "linux.lum");
  r->botao(QMessageBox::Yes);
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(janela->windowTitle(), QStringLiteral("linux.lum") + sufixo);
  // The help text has a file of its own; the title stays the program's.
  r->arquivo(windows() / "linux.aju");
  acionar(janela->Abrir2);
  teclar(janela->ajuda, Qt::Key_B);
  EXPECT_EQ(janela->windowTitle(), QStringLiteral("linux.lum") + sufixo);
  r->arquivo(windows() / "outro");
  acionar(janela->Salvarcomo1);
  EXPECT_EQ(janela->windowTitle(), QStringLiteral("outro.lum") + sufixo);
  acionar(janela->Novo1);  // nothing changed since the save: no question
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
}

}  // namespace

namespace {

// A file opened from the documents folder is saved back over itself by
// Ctrl+S, Enter, Sim; the open dialogs start in its folder; a text with no
// file is offered the documents folder; an example is offered its name there,
// as it cannot be saved over.
TEST_F(Documentos, SalvarVoltaAoArquivoAberto) {
  const std::filesystem::path turma = documentos() / "turma";
  std::filesystem::create_directories(turma);
  escrever(turma / "linux.lum", "MOSTRAR oi\r\n");
  r->arquivo(turma / "linux.lum");
  acionar(janela->Abrir1);
  teclar(janela->programa, Qt::Key_End);
  teclar(janela->programa, Qt::Key_Exclam);
  r->vistos.clear();
  // Enter in the dialog as it comes, then Sim to replacing the file.
  r->fazer([](QWidget* modal) {
    auto* nome = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nome, nullptr);
    QTest::keyClick(nome, Qt::Key_Return);
  });
  r->botao(QMessageBox::Yes);
  teclar(janela->programa, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(r->vistos.size(), 2u);
  EXPECT_EQ(std::filesystem::path(r->vistos[0].pasta.toStdString()), turma);
  EXPECT_EQ(r->vistos[0].nome, QStringLiteral("linux.lum"));
  EXPECT_EQ(ler(turma / "linux.lum"), "MOSTRAR oi!\r\n");
  EXPECT_FALSE(janela->modificado(janela->programa));
  // The question's save keeps the file's own name too.
  teclar(janela->programa, Qt::Key_Exclam);
  r->botao(QMessageBox::Yes);
  r->fazer([](QWidget* m) { static_cast<QDialog*>(m)->accept(); });
  r->botao(QMessageBox::Yes);
  acionar(janela->Novo1);
  EXPECT_EQ(ler(turma / "linux.lum"), "MOSTRAR oi!!\r\n");

  // The help's open dialog still starts where it started; the program's in
  // the folder of the program it opened last.
  r->cancelar();
  acionar(janela->Abrir2);
  EXPECT_EQ(std::filesystem::path(r->vistos.back().pasta.toStdString()), documentos());
  r->arquivo(turma / "linux.lum");
  acionar(janela->Abrir1);
  r->cancelar();
  acionar(janela->Abrir1);
  EXPECT_EQ(std::filesystem::path(r->vistos.back().pasta.toStdString()), turma);
}

}  // namespace
