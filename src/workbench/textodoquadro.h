// An editor's text as the translator and the files take it: the editor's
// lines, viewed in place, and the whole text read from and written to a file.
// A file in UTF-8 or with LF line ends is converted on loading and written
// back in its own format (see util/formato.h), which the editor's owner keeps.
#pragma once

#include <cstddef>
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

// Fills the editor with the lines of arquivo, converted from its format, read
// by the rules of lerlinhas; formato becomes that format. When reading fails
// the editor holds the lines read before the failure, as they are, and
// formato is the system's own. A character without a Windows-1252 byte
// (ErroFormato) leaves the editor and formato as they were.
void carregareditor(Quadro& editor, const std::filesystem::path& arquivo, Formato& formato);

// Writes the editor's lines to arquivo in formato with the atomic whole-text
// writer.
void gravareditor(const Quadro& editor, const std::filesystem::path& arquivo,
                  const Formato& formato = {});

}  // namespace lumivara
