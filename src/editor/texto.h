// The editor's characters as Qt text. An editor holds its text as
// Windows-1252 bytes, exactly as the translator and the files see them (see
// folha.h); Qt's text appears only where it is drawn, typed or copied, and
// where a message or a name in the code page reaches the screen. Every byte
// of the code page has its character: the five undefined bytes are the C1
// controls of the same value, and a line feed inside a line (which a file
// may hold, see util/arquivo.h) is the mark U+240A, a character without a
// Windows-1252 byte, so it cannot stand for anything else.
#pragma once

#include <QString>

#include <string_view>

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
// In a beginner's words, for a character typed, and onde (where it was to go,
// e.g. "no programa").
QString mensagemsemcodigo(char32_t caractere, const QString& onde);

}  // namespace lumivara
