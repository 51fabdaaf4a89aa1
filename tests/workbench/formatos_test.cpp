// Documents as a Linux editor writes them (UTF-8, LF) and as Windows did
// (Windows-1252, CR LF), and the two other mixes: each opens into the same
// text, builds the same batch file and is saved back in its own format; new
// texts are Windows-1252 with CR LF; a character Windows-1252 lacks keeps the
// file out and the editor as it was.
#include <gtest/gtest.h>

#include <QDir>

#include <QAction>

#include <filesystem>
#include <string>
#include <vector>

#include "apoio.h"
#include "editor/quadro.h"
#include "util/cp1252.h"
#include "util/literal1252.h"
#include "versoes.h"
#include "workbench/executar.h"
#include "workbench/pastas.h"
#include "workbench/principal.h"

using lumivara::operator""_cp;

namespace {

using teste::escrever;
using teste::ler;

using lumivara::teste::arquivo;
using lumivara::teste::kVersoes;
using lumivara::teste::Versao;

const Versao& kUtf8Lf = kVersoes[3];
const Versao& kSistema = kVersoes[0];

const std::vector<std::string> kPrograma = {"OPÇÕES SN MENU"_cp,    "OPÇÃO: 2"_cp,
                                            "VÁPARA FIM"_cp,        "FIMDAOPÇÃO 2"_cp,
                                            "FIMDASOPÇÕES"_cp,      "MOSTRAR Ol\xE1, \x80 5\tfim",
                                            "COMANDO_DE_LOTE: :FIM"};
const std::vector<std::string> kAjuda = {"MENU - opções"_cp, "", "Uso: MENU"};

class Formatos : public teste::TesteBancada {
 protected:
  void abrir(QAction* item, const std::filesystem::path& nome) {
    r->arquivo(nome);
    // The save question comes only for a text changed since it was opened.
    if (janela->modificado(item == janela->Abrir2 ? janela->ajuda : janela->programa))
      r->botao(QMessageBox::No);
    acionar(item);
  }
  // Saves with Salvar como or Salvar ajuda como under a new name; the bytes.
  std::string salvar(QAction* item, const std::string& nome) {
    r->arquivo(windows() / nome);
    acionar(item);
    return ler(windows() / (nome + (item == janela->Salvarcomo1 ? ".lum" : ".aju")));
  }
  std::string f5() {
    r->fazer([this](QWidget*) { bancada->Form2->close(); });
    acionar(janela->Executar1);
    return ler(projeto());
  }
};

// The same program and help in the four formats: the same text in the
// editors and the same batch file from F5.
TEST_F(Formatos, QuatroFormatosDaoOMesmoArquivoDeLote) {
  std::string esperado;
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.nome);
    escrever(windows() / "menu.lum", arquivo(kPrograma, v));
    escrever(windows() / "menu.aju", arquivo(kAjuda, v));
    abrir(janela->Abrir1, windows() / "menu.lum");
    abrir(janela->Abrir2, windows() / "menu.aju");
    EXPECT_TRUE(r->erros().isEmpty()) << r->erros().join(u'\n').toStdString();
    EXPECT_EQ(texto(janela->programa), QString::fromStdString(arquivo(kPrograma, kUtf8Lf)));
    const std::string lote = f5();
    if (esperado.empty()) {
      esperado = lote;
      EXPECT_NE(esperado.find("GOTO FIM\r\n"), std::string::npos) << esperado;
      EXPECT_NE(esperado.find("ECHO Ol\xE1, \x80 5\tfim\r\n"), std::string::npos) << esperado;
      EXPECT_NE(esperado.find("ECHO MENU - opções\r\n"_cp), std::string::npos) << esperado;
    }
    EXPECT_EQ(lote, esperado);
  }
}

// A document saved unchanged is the file it was opened from, byte for byte;
// changed, it keeps the format; each editor keeps its own.
TEST_F(Formatos, SalvoNoFormatoEmQueFoiAberto) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.nome);
    const std::string programa = arquivo(kPrograma, v);
    const std::string ajuda = arquivo(kAjuda, v);
    escrever(windows() / "menu.lum", programa);
    escrever(windows() / "menu.aju", ajuda);
    abrir(janela->Abrir1, windows() / "menu.lum");
    abrir(janela->Abrir2, windows() / "menu.aju");
    EXPECT_TRUE(salvar(janela->Salvarcomo1, "copia") == programa);
    EXPECT_TRUE(salvar(janela->Salvarcomo2, "copia") == ajuda);
    definir(janela->programa, QStringLiteral(u"MOSTRAR é €\n\nFIM"));
    EXPECT_EQ(salvar(janela->Salvarcomo1, "mudado"), arquivo({"MOSTRAR \xE9 \x80", "", "FIM"}, v));
    // The question's save, too, of the text changed again.
    definir(janela->programa, QStringLiteral(u"MOSTRAR é €\n\nFIM"));
    r->botao(QMessageBox::Yes);
    r->arquivo(windows() / "pergunta");
    acionar(janela->Novo1);
    const bool lum = std::filesystem::exists(windows() / "pergunta.lum");
    EXPECT_EQ(ler(windows() / (lum ? "pergunta.lum" : "pergunta.clu")),
              arquivo({"MOSTRAR \xE9 \x80", "", "FIM"}, v));
    for (const char* nome :
         {"copia.lum", "copia.aju", "mudado.lum", "pergunta.lum", "pergunta.clu"})
      std::filesystem::remove(windows() / nome);
  }
  // The help editor kept its own format through the program's.
  escrever(windows() / "sistema.lum", arquivo(kPrograma, kSistema));
  abrir(janela->Abrir1, windows() / "sistema.lum");
  EXPECT_EQ(salvar(janela->Salvarcomo2, "ajuda"), arquivo(kAjuda, kUtf8Lf));
  EXPECT_EQ(salvar(janela->Salvarcomo1, "programa"), arquivo(kPrograma, kSistema));
}

// A UTF-8 file that starts with a byte-order mark opens as UTF-8 without it,
// and is saved with it again, unchanged or changed.
TEST_F(Formatos, MarcaDeOrdemDosBytesFicaAoSalvar) {
  const std::string marca = "\xEF\xBB\xBF";
  for (const Versao& v : {kVersoes[2], kVersoes[3]}) {
    SCOPED_TRACE(v.nome);
    const std::string programa = marca + arquivo(kPrograma, v);
    escrever(windows() / "marca.lum", programa);
    abrir(janela->Abrir1, windows() / "marca.lum");
    EXPECT_TRUE(r->erros().isEmpty()) << r->erros().join(u'\n').toStdString();
    EXPECT_EQ(texto(janela->programa), QString::fromStdString(arquivo(kPrograma, kUtf8Lf)));
    EXPECT_TRUE(salvar(janela->Salvarcomo1, "copia") == programa);
    definir(janela->programa, QStringLiteral(u"MOSTRAR é\nFIM"));
    EXPECT_EQ(salvar(janela->Salvarcomo1, "mudado"), marca + arquivo({"MOSTRAR é"_cp, "FIM"}, v));
    for (const char* nome : {"copia.lum", "mudado.lum"}) std::filesystem::remove(windows() / nome);
  }
}

// A text that Novo empties, and a text typed from start-up, are the system's:
// Windows-1252 with CR LF, whatever the program opened before was.
TEST_F(Formatos, TextoNovoEmWindows1252ComCrLf) {
  const std::vector<std::string> linhas = {"MOSTRAR é"_cp};
  definir(janela->programa, QStringLiteral(u"MOSTRAR é"));
  EXPECT_EQ(salvar(janela->Salvarcomo1, "inicio"), arquivo(linhas, kSistema));

  escrever(windows() / "linux.lum", arquivo(kPrograma, kUtf8Lf));
  for (const QMessageBox::StandardButton resposta : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(resposta == QMessageBox::Yes ? "Sim" : "Não");
    abrir(janela->Abrir1, windows() / "linux.lum");
    // Changed, to the same text: the question comes.
    definir(janela->programa, texto(janela->programa));
    r->botao(resposta);
    if (resposta == QMessageBox::Yes) r->arquivo(windows() / "antes");
    acionar(janela->Novo1);
    if (resposta == QMessageBox::Yes) {
      // What the question saved was still the opened text, in its format.
      const bool lum = std::filesystem::exists(windows() / "antes.lum");
      EXPECT_EQ(ler(windows() / (lum ? "antes.lum" : "antes.clu")), arquivo(kPrograma, kUtf8Lf));
    }
    definir(janela->programa, QStringLiteral(u"MOSTRAR é"));
    EXPECT_EQ(salvar(janela->Salvarcomo1, "novo"), arquivo(linhas, kSistema));
    std::filesystem::remove(windows() / "novo.lum");
  }
}

// Bytes that are valid UTF-8 only because they are all ASCII are Windows-1252:
// an accent typed into such a document is saved as one byte.
TEST_F(Formatos, SoAsciiFicaWindows1252) {
  for (const char* fim : {"\r\n", "\n"}) {
    SCOPED_TRACE(fim[0] == '\r' ? "CR LF" : "LF");
    escrever(windows() / "ascii.lum", std::string("MOSTRAR ola") + fim);
    abrir(janela->Abrir1, windows() / "ascii.lum");
    definir(janela->programa, QStringLiteral(u"MOSTRAR olá\n"));
    EXPECT_EQ(salvar(janela->Salvarcomo1, "acento"), "MOSTRAR olá"_cp + fim);
    std::filesystem::remove(windows() / "acento.lum");
  }
}

// A character Windows-1252 lacks: the error box names it, its line and its
// column, and the editor keeps its text and its format.
TEST_F(Formatos, CaractereSemCodigoNaoAbre) {
  escrever(windows() / "linux.lum", arquivo({"MOSTRAR á"_cp}, kUtf8Lf));
  escrever(windows() / "seta.lum", "MOSTRAR a\nnada \xE2\x86\x92 mais\n");
  escrever(windows() / "emoji.aju", "Uso\r\n\r\n\xC3\xA9\xF0\x9F\x98\x80\r\n");
  struct Caso {
    QAction* TForm1::*item;
    Quadro* TForm1::*editor;
    const char* arquivo;
    QString erro;
    QString onde;
  };
  const Caso casos[] = {
      {&TForm1::Abrir1, &TForm1::programa, "seta.lum",
       QStringLiteral(u"Caractere \"→\" (U+2192) sem código no Windows-1252."),
       QStringLiteral("Linha 2, coluna 6")},
      {&TForm1::Abrir2, &TForm1::ajuda, "emoji.aju",
       QStringLiteral(u"Caractere \"😀\" (U+1F600) sem código no Windows-1252."),
       QStringLiteral("Linha 3, coluna 2")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    Quadro* editor = janela->*c.editor;
    abrir(janela->*c.item, windows() / "linux.lum");
    definir(editor, QStringLiteral(u"meu texto é"));
    r->vistos.clear();
    r->arquivo(windows() / c.arquivo);
    r->botao(QMessageBox::No);
    r->botao(QMessageBox::Ok);
    acionar(janela->*c.item);
    ASSERT_EQ(r->objetos().size(), 3);
    const teste::Modal& erro = r->vistos[2];
    EXPECT_EQ(erro.objeto, QStringLiteral("erro"));
    EXPECT_EQ(erro.texto, c.erro);
    // The place in the file, then the file's name.
    EXPECT_EQ(
        erro.informativo,
        c.onde + u'\n' + QDir::toNativeSeparators(lumivara::qtdecaminho(windows() / c.arquivo)));
    EXPECT_EQ(texto(editor), QStringLiteral(u"meu texto é"));
    // Still the format of the file opened before.
    EXPECT_EQ(salvar(editor == janela->programa ? janela->Salvarcomo1 : janela->Salvarcomo2, "meu"),
              arquivo({"meu texto é"_cp}, kUtf8Lf));
  }
}

}  // namespace
