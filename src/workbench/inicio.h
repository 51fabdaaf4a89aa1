// Start-up of the workbench. The command line is read first: lumivara
// [PROGRAMA] [AJUDA] names files to open, told apart by their extensions, or
// --help and --version ask for a text and no window. Then the five windows are
// created once, in a fixed order, and live until the program ends; only the
// main window is shown, and the files named are loaded into its editors as the
// open commands load them. Every later action is a menu command of the main
// window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTranslator;
class TAboutBox;
class TForm1;
class TForm2;
class TForm3;
class Ttam;

// What the command line asks for.
struct Pedido {
  enum class Acao { Abrir, Ajuda, Versao, ErroDeUso };
  Acao acao = Acao::Abrir;
  // Abrir: the files to load; an empty path is none.
  std::filesystem::path programa;
  std::filesystem::path ajuda;
  // Ajuda, Versao: the text for standard output; ErroDeUso: the text for
  // standard error. Windows-1252, like every text of the system.
  std::string texto;
};

// Reads the arguments that follow the program's name. A .lum or .clu file is
// the program, a .aju file the help (either case, either order, at most one
// of each); "--" ends the options.
Pedido lerpedido(const std::vector<std::string_view>& argumentos);

struct Bancada {
  Bancada();
  ~Bancada();

  // Destroyed in the reverse order of creation; Qt's own texts outlive the windows.
  std::unique_ptr<QTranslator> traducao;
  std::unique_ptr<TForm1> Form1;
  std::unique_ptr<TForm2> Form2;
  std::unique_ptr<TForm3> Form3;
  std::unique_ptr<TAboutBox> AboutBox;
  std::unique_ptr<Ttam> tam;
};

// Names the application, installs Qt's own texts (Yes, No, Cancel) in the
// user's language, or in Portuguese (Brazil), creates the five windows, shows
// the main one and loads programa and ajuda (when not empty) into its
// editors. A file that cannot be read ends in the error box, and the
// workbench opens all the same. The generator is seeded and the application
// object exists before.
std::unique_ptr<Bancada> iniciar(const std::filesystem::path& programa = {},
                                 const std::filesystem::path& ajuda = {});
