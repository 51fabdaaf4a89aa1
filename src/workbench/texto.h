// The texts of the two editors as the translator and the files see them:
// lists of Windows-1252 lines. An editor's lines are its text split at its
// line breaks, where a last empty piece (after a final break, or an empty
// text) is no line; loading a file ends every line with a break, as adding
// lines to an editor does. Every byte of the code page survives the editor:
// the five undefined bytes travel as the C1 controls of the same value, and a
// line feed inside a line (which a file may hold, see arquivo.h) is shown as
// the mark U+240A, a character without a Windows-1252 byte, so it cannot
// stand for anything else. Whole texts are converted in one pass.
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;

namespace lumivara {

// How a line feed inside a line is shown in an editor.
inline constexpr char16_t kMarcaLF = u'\u240A';

// The editor text of lines given joined, each followed by a CR (a CR never
// occurs inside a line of this system).
QString textodelinhas(std::string_view juntas);
QString textodelinhas(std::span<const std::string> linhas);

// The lines of an editor's raw text (QTextDocument::toRawText(): paragraph and
// line separators are line breaks). A character without a Windows-1252 byte
// throws ErroBancada naming it, its 1-based line and column, and onde (where
// it is, e.g. "no programa").
std::vector<std::string> linhasdotexto(QStringView bruto, const QString& onde);
std::vector<std::string> linhasdoeditor(const QPlainTextEdit& editor, const QString& onde);

// The number of lines of an editor, whatever characters it holds.
std::size_t contarlinhas(QStringView bruto);
std::size_t contarlinhas(const QPlainTextEdit& editor);

// Empties the editor, then fills it with the lines of arquivo (lerlinhas). When
// reading fails the editor keeps the lines read before the failure.
void carregareditor(QPlainTextEdit& editor, const std::filesystem::path& arquivo);

// Writes the editor's lines to arquivo with the atomic whole-text writer;
// nothing is written when a character has no Windows-1252 byte.
void gravareditor(const QPlainTextEdit& editor, const QString& onde,
                  const std::filesystem::path& arquivo);

}  // namespace lumivara
