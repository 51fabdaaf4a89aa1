// An editor's text as the translator and the files take it: the editor's
// lines, viewed in place, and the whole text read from and written to a file.
// A file in UTF-8 or with LF line ends is converted on loading and written
// back in its own format (see util/formato.h), which the editor's owner keeps.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "util/formato.h"

class Quadro;

namespace lumivara {

// The lines of an editor, viewed in place: valid until the editor changes.
std::span<const std::string_view> linhasdoeditor(const Quadro& editor);
std::size_t contarlinhas(const Quadro& editor);

// Refuses, before anything opens it, a name that is there but is no regular
// file (a folder, a FIFO, a device, a socket), with access denied and a line
// naming what it is: a program or help text is always a file, and opening a
// FIFO waits for a writer, and reading a device may never end.
void exigirarquivocomum(const std::filesystem::path& arquivo);

// What a save of a text read from a file changes in that file's bytes, since
// reading keeps the rules of lerlinhas: nothing from the first Ctrl-Z on, a
// CR without LF ends a line (saved as CR LF), and the last line is saved with
// a line end. An empty file counts as none of these.
struct MudancasAoSalvar {
  std::size_t linhadoctrlz = 0;  // 1-based; 0 when there is no Ctrl-Z
  std::size_t colunadoctrlz = 0;
  std::uint64_t depoisdoctrlz = 0;  // bytes of the file after the Ctrl-Z
  std::size_t crssozinhos = 0;      // CRs without an LF after them
  std::size_t linhadoprimeirocr = 0;
  bool semfimdelinha = false;  // the text does not end with a line end

  bool nenhuma() const { return linhadoctrlz == 0 && crssozinhos == 0 && !semfimdelinha; }
  // One Portuguese sentence for each change, one a line.
  QString descrever() const;
};

// Fills the editor with the lines of arquivo, converted from its format, read
// by the rules of lerlinhas; formato becomes that format. When reading fails
// the editor holds the lines read before the failure, as they are, and
// formato is the system's own. A character without a Windows-1252 byte
// (ErroFormato) leaves the editor and formato as they were. Returns what a
// save of the text back into arquivo would change.
MudancasAoSalvar carregareditor(Quadro& editor, const std::filesystem::path& arquivo,
                                Formato& formato);

// Writes the editor's lines to arquivo in formato with the atomic whole-text
// writer.
void gravareditor(const Quadro& editor, const std::filesystem::path& arquivo,
                  const Formato& formato = {});

}  // namespace lumivara
