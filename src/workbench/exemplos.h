// The example programs that come with the workbench (Arquivo > Exemplos):
// each program (.lum) with its help text (.aju) of the same name beside it,
// in a folder that is read-only once installed. The folder is found from the
// program's own folder, never from a path of the sources: beside the program
// in the build tree, where the build copies it, else where the package
// installs it, relative to the program, so that any install prefix works.
#pragma once

#include <QString>

#include <filesystem>
#include <vector>

namespace lumivara {

struct Exemplo {
  std::filesystem::path programa;  // the .lum file
  std::filesystem::path ajuda;     // its .aju, which may be missing
  QString nome;                    // the file name without extension
  QString titulo;                  // what LEIAME.md says it shows; empty when it does not list it
};

// The examples folder for a program in pastadoprograma; empty when there is none.
std::filesystem::path pastadeexemplos(const std::filesystem::path& pastadoprograma);

// The programs of pasta, in the order LEIAME.md lists them, then the others
// by name; none when the folder cannot be read.
std::vector<Exemplo> listarexemplos(const std::filesystem::path& pasta);

// Whether arquivo is, or would be, a file of the examples folder pasta.
bool napastadeexemplos(const std::filesystem::path& arquivo, const std::filesystem::path& pasta);

}  // namespace lumivara
