// The command line of the workbench: what lerpedido makes of the arguments,
// and start-up with files, which must land in the editors exactly as the open
// commands would load them, and must open the workbench even when a file
// cannot be read.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apoio.h"
#include "editor/quadro.h"
#include "util/literal1252.h"
#include "workbench/caixadeerro.h"
#include "workbench/inicio.h"
#include "workbench/principal.h"
#include "workbench/textodoquadro.h"

using lumivara::operator""_cp;

namespace {

using Acao = Pedido::Acao;

Pedido ler(const std::vector<std::string_view>& argumentos) { return lerpedido(argumentos); }

// The first line of a text.
std::string primeira(const std::string& texto) { return texto.substr(0, texto.find('\n')); }

TEST(Pedido, ArquivosPelaExtensao) {
  struct Caso {
    std::vector<std::string_view> argumentos;
    const char* programa;
    const char* ajuda;
  };
  const Caso casos[] = {
      {{}, "", ""},
      {{"ola.lum"}, "ola.lum", ""},
      {{"ola.clu"}, "ola.clu", ""},
      {{"ola.aju"}, "", "ola.aju"},
      {{"ola.lum", "ola.aju"}, "ola.lum", "ola.aju"},
      {{"ola.aju", "ola.clu"}, "ola.clu", "ola.aju"},
      {{"/turma/ANA.LUM", "Ana.Aju"}, "/turma/ANA.LUM", "Ana.Aju"},
      {{"uma pasta/com.pontos/ola.lum"}, "uma pasta/com.pontos/ola.lum", ""},
      // After "--" a name may begin with a dash.
      {{"--", "-x.lum", "--.aju"}, "-x.lum", "--.aju"},
  };
  for (const Caso& c : casos) {
    const Pedido p = ler(c.argumentos);
    SCOPED_TRACE(c.programa + std::string(" | ") + c.ajuda);
    EXPECT_EQ(p.acao, Acao::Abrir) << p.texto;
    EXPECT_EQ(p.programa, std::filesystem::path(c.programa));
    EXPECT_EQ(p.ajuda, std::filesystem::path(c.ajuda));
    EXPECT_TRUE(p.texto.empty());
  }
}

TEST(Pedido, HelpEVersion) {
  const Pedido ajuda = ler({"--help"});
  EXPECT_EQ(ajuda.acao, Acao::Ajuda);
  EXPECT_EQ(primeira(ajuda.texto), "Uso: lumivara [PROGRAMA] [AJUDA]");
  // Windows-1252, like every text; the terminal's set is chosen when written.
  EXPECT_NE(ajuda.texto.find("mostra a versão e sai"_cp), std::string::npos);

  for (const auto& argumentos : {std::vector<std::string_view>{"--version"},
                                 std::vector<std::string_view>{"ola.lum", "--version", "x.aju"}}) {
    const Pedido versao = ler(argumentos);
    EXPECT_EQ(versao.acao, Acao::Versao);
    ASSERT_TRUE(versao.texto.starts_with("lumivara ")) << versao.texto;
    EXPECT_TRUE(versao.texto.ends_with("\n"));
    EXPECT_EQ(versao.texto.find_first_not_of("0123456789.", 9), versao.texto.size() - 1);
  }
}

TEST(Pedido, ErrosDeUso) {
  struct Caso {
    std::vector<std::string_view> argumentos;
    std::string_view primeira;
  };
  const Caso casos[] = {
      {{"-x"}, "lumivara: opção desconhecida: -x"_cp},
      {{"--ajuda", "ola.aju"}, "lumivara: opção desconhecida: --ajuda"_cp},
      // The first fault wins, before a later --help.
      {{"--nada", "--help"}, "lumivara: opção desconhecida: --nada"_cp},
      {{"--help=sim"}, "lumivara: a opção não aceita argumento: --help=sim"_cp},
      {{"--version=1"}, "lumivara: a opção não aceita argumento: --version=1"_cp},
      {{"a.lum", "b.clu"}, "lumivara: mais de um PROGRAMA: b.clu"},
      {{"a.aju", "a.lum", "b.aju"}, "lumivara: mais de uma AJUDA: b.aju"},
      {{"notas.txt"},
       "lumivara: não é um programa (.lum, .clu) nem uma ajuda (.aju): notas.txt"_cp},
      {{"lum"}, "lumivara: não é um programa (.lum, .clu) nem uma ajuda (.aju): lum"_cp},
      {{"-"}, "lumivara: não é um programa (.lum, .clu) nem uma ajuda (.aju): -"_cp},
      {{"--", "--help"},
       "lumivara: não é um programa (.lum, .clu) nem uma ajuda (.aju): --help"_cp},
  };
  for (const Caso& c : casos) {
    const Pedido p = ler(c.argumentos);
    SCOPED_TRACE(c.primeira);
    EXPECT_EQ(p.acao, Acao::ErroDeUso);
    EXPECT_EQ(p.texto, std::string(c.primeira) +
                           "\nUso: lumivara [PROGRAMA] [AJUDA]\n"
                           "Use \"lumivara --help\" para mais informações.\n"_cp);
    EXPECT_TRUE(p.programa.empty());
    EXPECT_TRUE(p.ajuda.empty());
  }
}

std::vector<std::string> linhas(const Quadro* editor) {
  const auto vistas = lumivara::linhasdoeditor(*editor);
  return {vistas.begin(), vistas.end()};
}

// The workbench started anew with a command line, in the fixture's drive C.
class Inicio : public teste::TesteBancada {
 protected:
  // responder queues the answers to the modals start-up opens; vistos gets
  // what they showed.
  void iniciarcom(const std::vector<std::string>& argumentos,
                  const std::function<void(teste::Respondedor&)>& responder = {}) {
    r.reset();
    bancada.reset();
    const Pedido pedido = lerpedido({argumentos.begin(), argumentos.end()});
    ASSERT_EQ(pedido.acao, Acao::Abrir) << pedido.texto;
    auto inicio = std::make_unique<teste::Respondedor>(nullptr);
    if (responder) responder(*inicio);
    bancada = iniciar(pedido.programa, pedido.ajuda);
    janela = bancada->Form1.get();
    vistos = inicio->vistos;
    erros = inicio->erros();
    inicio.reset();  // fails the test if an answer was left over
    r = std::make_unique<teste::Respondedor>(janela);
    teste::ativar(janela);
  }

  std::string arquivo(const char* nome, std::string_view bytes) {
    const std::filesystem::path caminho = temporaria() / nome;
    teste::escrever(caminho, bytes);
    return caminho.string();
  }

  std::vector<teste::Modal> vistos;
  QStringList erros;
};

constexpr std::string_view kPrograma = "DESLTELA\r\nMOSTRAR Olá, mundo\r\nPAUSA\r\n"_cp;
const std::vector<std::string> kLinhasPrograma = {"DESLTELA", "MOSTRAR Olá, mundo"_cp, "PAUSA"};
constexpr std::string_view kAjuda = "OLA - diz olá.\r\n\r\nUso: OLA\r\n"_cp;
const std::vector<std::string> kLinhasAjuda = {"OLA - diz olá."_cp, "", "Uso: OLA"};

// Both files, in either order and either case of extension, each in its own
// editor; nothing asked, and the window as start-up always leaves it.
TEST_F(Inicio, ProgramaEAjuda) {
  const std::string programa = arquivo("ola.lum", kPrograma);
  const std::string ajuda = arquivo("OLA.AJU", kAjuda);
  const std::string clu = arquivo("OLA.CLU", kPrograma);
  // Each command line, and the program's file the title names.
  const std::vector<std::pair<std::vector<std::string>, const char*>> linhasdecomando = {
      {{programa, ajuda}, "ola.lum"}, {{ajuda, programa}, "ola.lum"}, {{clu, ajuda}, "OLA.CLU"}};
  for (const auto& [argumentos, nome] : linhasdecomando) {
    SCOPED_TRACE(argumentos.front());
    iniciarcom(argumentos);
    EXPECT_TRUE(vistos.empty());
    EXPECT_EQ(linhas(janela->programa), kLinhasPrograma);
    EXPECT_EQ(linhas(janela->ajuda), kLinhasAjuda);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(),
              QString::fromLatin1(nome) + QStringLiteral(" - ") + TForm1::legenda());
    EXPECT_TRUE(janela->programa->hasFocus());
  }
}

// A screen reader reads and edits both editors through their own interface,
// which start-up installs.
TEST_F(Inicio, QuadrosParaLeitoresDeTela) {
  iniciarcom({arquivo("ola.lum", kPrograma), arquivo("ola.aju", kAjuda)});
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(acessivel, nullptr);
    EXPECT_NE(acessivel->editableTextInterface(), nullptr);
    EXPECT_EQ(acessivel->text(QAccessible::Value), editor->toPlainText());
  }
}

// One file alone leaves the other editor empty.
TEST_F(Inicio, UmArquivoSo) {
  iniciarcom({arquivo("so.aju", kAjuda)});
  EXPECT_TRUE(linhas(janela->programa).empty());
  EXPECT_EQ(linhas(janela->ajuda), kLinhasAjuda);

  iniciarcom({arquivo("so.lum", kPrograma)});
  EXPECT_EQ(linhas(janela->programa), kLinhasPrograma);
  EXPECT_TRUE(linhas(janela->ajuda).empty());
}

// A file that cannot be read: the usual error box, once per file, and the
// workbench opens with whatever could be read.
TEST_F(Inicio, ArquivoIlegivel) {
  const std::string programa = arquivo("ola.lum", kPrograma);
  const std::string ajuda = arquivo("ola.aju", kAjuda);
  const std::string semprograma = (temporaria() / "nada.lum").string();
  const std::string semajuda = (temporaria() / "nada.aju").string();
  struct Caso {
    std::vector<std::string> argumentos;
    int caixas;
    std::vector<std::string> programa;
    std::vector<std::string> ajuda;
  };
  const Caso casos[] = {
      {{semprograma, ajuda}, 1, {}, kLinhasAjuda},
      {{programa, semajuda}, 1, kLinhasPrograma, {}},
      {{semajuda, semprograma}, 2, {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos.front() + " " + c.argumentos.back());
    iniciarcom(c.argumentos, [&c](teste::Respondedor& r) {
      for (int i = 0; i < c.caixas; ++i) r.botao(QMessageBox::Ok);
    });
    EXPECT_EQ(erros, QStringList(c.caixas, QStringLiteral("File not found.")));
    ASSERT_FALSE(vistos.empty());
    EXPECT_EQ(vistos.front().titulo, lumivara::titulodaaplicacao());
    EXPECT_EQ(vistos.front().icone, QMessageBox::Critical);
    EXPECT_EQ(linhas(janela->programa), c.programa);
    EXPECT_EQ(linhas(janela->ajuda), c.ajuda);
    EXPECT_TRUE(janela->isVisible());
  }
}

// Start-up reads a file exactly as "&Abrir..." and "&Abrir ajuda..." read it,
// odd bytes and line ends included, and tells as they do what a save would
// change in it.
TEST_F(Inicio, LeComoAbrir) {
  const std::string bytes = std::string("A\r\nB\nC\r\rD\x80\x81\xFF\r\n\r\nE") +
                            std::string("\x1A") + "depois do fim\r\n";
  const std::string programa = arquivo("estranho.lum", bytes);
  const std::string ajuda = arquivo("estranho.aju", bytes);
  const auto avisos = [](teste::Respondedor& r) {
    r.botao(QMessageBox::Ok);
    r.botao(QMessageBox::Ok);
  };
  iniciarcom({programa, ajuda}, avisos);
  EXPECT_EQ(vistos.size(), 2u);
  for (const teste::Modal& m : vistos) EXPECT_EQ(m.objeto, QStringLiteral("aviso"));
  const std::vector<std::string> doinicio[] = {linhas(janela->programa), linhas(janela->ajuda)};
  ASSERT_FALSE(doinicio[0].empty());

  definir(janela->programa, QString());
  definir(janela->ajuda, QString());
  r->arquivo(QString::fromStdString(programa));
  r->botao(QMessageBox::No);
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir1);
  r->arquivo(QString::fromStdString(ajuda));
  r->botao(QMessageBox::No);
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir2);
  EXPECT_EQ(r->objetos(), (QStringList{QStringLiteral("abrir"), QStringLiteral("pergunta"),
                                       QStringLiteral("aviso"), QStringLiteral("abajuda"),
                                       QStringLiteral("pergunta"), QStringLiteral("aviso")}));
  EXPECT_EQ(linhas(janela->programa), doinicio[0]);
  EXPECT_EQ(linhas(janela->ajuda), doinicio[1]);
}

}  // namespace
