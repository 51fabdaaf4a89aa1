/*
 * Reads the command line into a Pedido and, separately, builds the workbench. lerpedido checks the
 * arguments against the tables below and touches no window, so help, version and usage errors need
 * no display. iniciar takes the two paths, sets what holds for the whole application, creates the
 * windows in a Bancada, connects them through the main one and loads the files. The Bancada
 * returned owns the windows, so the caller must keep it for as long as they are in use.
 */
#include "workbench/inicio.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "editor/quadro.h"
#include "editor/quadroacessivel.h"
#include "util/literal1252.h"
#include "util/opcoes.h"
#include "workbench/ajuda.h"
#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"
#include "workbench/executar.h"
#include "workbench/principal.h"
#include "workbench/sobre.h"
#include "workbench/tamanho.h"
#include "workbench/traducao.h"

using lumivara::operator""_cp;

namespace {

enum { Help, Versao };  // what each option does, its Opcao::acao

// Texts with accents carry _cp, for the Windows-1252 that Pedido::texto promises; plain ASCII has
// the same bytes in both encodings and needs no mark.
constexpr std::array kOpcoes{
    lumivara::Opcao{'\0', "help", {}, "mostra esta ajuda e sai", Help},
    lumivara::Opcao{'\0', "version", {}, "mostra a versão e sai"_cp, Versao},
};

constexpr std::array kOperandos{
    lumivara::Operando{"PROGRAMA", true, "programa (.lum ou .clu) a abrir no quadro do programa"},
    lumivara::Operando{"AJUDA", true,
                       "texto de ajuda (.aju) a abrir no quadro \"Ajuda do seu programa\""},
};

constexpr lumivara::LinhaDeComando kLinha{
    "lumivara",
    "Uso: lumivara [PROGRAMA] [AJUDA]\n",
    kOpcoes,
    kOperandos,
    "o que vem depois é arquivo, mesmo que comece com - (como -x.lum)"_cp,
    15};

constexpr std::string_view kAntes =
    "Abre o Criador de programas - Código Lumivara, o ambiente em que se escreve\n"
    "programas em Código Lumivara e se os transforma em arquivos de lote do MS-DOS.\n"_cp;

constexpr std::string_view kDepois =
    "Os dois arquivos podem vir em qualquer ordem: a extensão diz qual é qual.\n"
    "Um arquivo que não pode ser lido é avisado numa caixa de erro, e o ambiente\n"
    "abre assim mesmo.\n"
    "Saída: 2 em uso incorreto; senão 0, quando o ambiente é fechado.\n"_cp;

// Which editor a file goes to, by its extension, compared without regard to case.
enum class Destino { Programa, Ajuda, Nenhum };

struct Extensao {
  std::string_view nome;
  Destino destino;
};

// Names are in lower case with the dot, because destinode lowers the extension before comparing.
// An extension added here should also go into the texts of kOperandos and the error in lerpedido.
constexpr std::array kExtensoes{
    Extensao{".lum", Destino::Programa},
    Extensao{".clu", Destino::Programa},
    Extensao{".aju", Destino::Ajuda},
};

// Lowers only A to Z, so the result does not depend on the locale: JOGO.LUM goes to Programa and
// leia.txt to Nenhum. A file called just .lum has no extension for std::filesystem and goes to
// Nenhum too.
Destino destinode(std::string_view arquivo) {
  std::string extensao = std::filesystem::path(arquivo).extension().string();
  std::transform(extensao.begin(), extensao.end(), extensao.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  for (const Extensao& e : kExtensoes)
    if (e.nome == extensao) return e.destino;
  return Destino::Nenhum;
}

// A usage error: what is wrong and the usage line, as lumivara-compilar says it
// (util/opcoes.h writes both).
Pedido errodeuso(std::string texto) {
  Pedido pedido;
  pedido.acao = Pedido::Acao::ErroDeUso;
  pedido.texto = std::move(texto);
  return pedido;
}

// For problems found in this file; the overload above takes a text that is already complete, such
// as the one from the reader.
Pedido errodeuso(std::string_view problema, std::string_view argumento) {
  return errodeuso(lumivara::errodeuso(kLinha, problema, argumento));
}

}  // namespace

Pedido lerpedido(const std::vector<std::string_view>& argumentos) {
  Pedido pedido;
  lumivara::LeitorDeArgumentos leitor(kLinha, argumentos);
  while (const std::optional<lumivara::Argumento> a = leitor.proximo()) {
    if (a->opcao != nullptr) {
      // A fresh Pedido drops files already read, so "a.lum --help" asks for the help alone.
      // Returning at once also means that arguments after the option are not checked.
      Pedido resposta;
      if (a->opcao->acao == Help) {
        resposta.acao = Pedido::Acao::Ajuda;
        resposta.texto = lumivara::textodeajuda(kLinha, kAntes, kDepois);
      } else {
        // Whatever is not Help lands here, so a third option needs a branch of its own.
        resposta.acao = Pedido::Acao::Versao;
        resposta.texto = "lumivara " LUMIVARA_VERSAO "\n";
      }
      return resposta;
    }
    const std::string_view arg = a->valor;
    switch (destinode(arg)) {
      case Destino::Programa:
        // An empty path means that no program was named yet. With a.lum and b.clu the second is
        // refused, as both are programs, and the message names b.clu.
        if (!pedido.programa.empty()) return errodeuso("mais de um PROGRAMA: ", arg);
        pedido.programa = arg;
        break;
      case Destino::Ajuda:
        if (!pedido.ajuda.empty()) return errodeuso("mais de uma AJUDA: ", arg);
        pedido.ajuda = arg;
        break;
      case Destino::Nenhum:
        return errodeuso("não é um programa (.lum, .clu) nem uma ajuda (.aju): "_cp, arg);
    }
  }
  // The reader stops in the same way at the end and at an error, so only this test tells them
  // apart.
  if (!leitor.erro().empty()) return errodeuso(leitor.erro());
  return pedido;
}

// Defined here because the header only declares the window classes, and unique_ptr needs the whole
// class to destroy one.
Bancada::Bancada() = default;
Bancada::~Bancada() = default;

std::unique_ptr<Bancada> iniciar(const std::filesystem::path& programa,
                                 const std::filesystem::path& ajuda) {
  // The title is the application's name; no display name is set, since Qt
  // would append that to every window caption.
  QCoreApplication::setApplicationName(lumivara::titulodaaplicacao());
  QGuiApplication::setDesktopFileName(QStringLiteral("lumivara"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lumivara")));
  lumivara::prepararfontes();
  // Screen readers read the editors through their own interface.
  QuadroAcessivel::instalar();

  auto bancada = std::make_unique<Bancada>();
  bancada->traducao = std::make_unique<QTranslator>();
  // Installed before any window is made, so texts looked up during their construction are already
  // translated. The Bancada keeps the translator alive while Qt uses it.
  if (lumivara::carregartraducao(*bancada->traducao, QLocale()))
    QCoreApplication::installTranslator(bancada->traducao.get());
  bancada->Form1 = std::make_unique<TForm1>();
  bancada->Form2 = std::make_unique<TForm2>();
  bancada->Form3 = std::make_unique<TForm3>();
  bancada->AboutBox = std::make_unique<TAboutBox>();
  bancada->tam = std::make_unique<Ttam>();
  TForm1& janela = *bancada->Form1;
  // The main window gets plain pointers; the Bancada stays the owner. On the way out Form1 is
  // destroyed after the other four, so its destructor must not follow them.
  janela.definirjanelas(bancada->Form2.get(), bancada->Form3.get(), bancada->AboutBox.get(),
                        bancada->tam.get());
  // Shown before the files load, so a file that fails is reported with the workbench already open.
  janela.show();
  // Each file on its own, so that one that fails leaves the other loaded.
  const std::pair<Quadro*, const std::filesystem::path*> arquivos[] = {{janela.programa, &programa},
                                                                       {janela.ajuda, &ajuda}};
  for (const auto& [editor, arquivo] : arquivos) {
    if (arquivo->empty()) continue;
    // Ordinary variables, because a lambda could not capture structured bindings before C++20.
    // nome refers to a parameter of iniciar, so the command has to run before this function
    // returns.
    Quadro* destino = editor;
    const std::filesystem::path& nome = *arquivo;
    lumivara::executarcomando([&janela, destino, &nome] { janela.carregar(destino, nome); });
  }
  return bancada;
}
