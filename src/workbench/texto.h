// The texts of the two editors as the translator and the files see them:
// lists of Windows-1252 lines. An editor holds its text as those bytes (see
// quadro.h); Qt's text appears only where it is drawn, typed or copied. A
// file in UTF-8 or with LF line ends is converted on loading and written back
// in its own format (see formato.h), which its editor's owner keeps. Every
// byte of the code page has its character: the five undefined bytes are the
// C1 controls of the same value, and a line feed inside a line (which a file
// may hold, see arquivo.h) is the mark U+240A, a character without a
// Windows-1252 byte, so it cannot stand for anything else.
#pragma once

#include <QString>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "util/formato.h"

class Quadro;

namespace lumivara {

// How a line feed inside a line is shown in an editor.
inline constexpr char16_t kMarcaLF = u'\u240A';

// The Qt text of Windows-1252 bytes, where a CR is a line break (it never
// occurs inside a line of this system) and a lone LF is the mark.
QString textodelinhas(std::string_view bytes);

// The Qt text of a message or name in Windows-1252 (the translator's,
// the system's), as the edge of the workbench shows it.
QString qtdecp1252(std::string_view texto);

// The message for a character that has no Windows-1252 byte, naming it
// where it can be shown.
QString mensagemsemcodigo(char32_t caractere);
// The same for a character typed or pasted, and onde (where it was to go,
// e.g. "no programa").
QString mensagemsemcodigo(char32_t caractere, const QString& onde);

// The lines of an editor, viewed in place: valid until the editor changes.
std::span<const std::string_view> linhasdoeditor(const Quadro& editor);
std::size_t contarlinhas(const Quadro& editor);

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
