// Text files of lines, as every document and batch file of the system is
// stored: Windows-1252 bytes, each line ended by CR LF on writing. Reading
// ends a line at CR (a following LF belongs to the line end), keeps a lone LF
// as an ordinary character, and stops at the first Ctrl-Z. File names are
// given in the operating system's encoding; failures throw ErroES.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "util/buscacr.h"
#include "util/erro.h"

namespace lumivara {

// Creates nome, or cuts an existing file to zero bytes.
void criararquivo(const std::filesystem::path& nome);

// Appends linha and CR LF to the existing file nome, first cutting it at a
// Ctrl-Z found among its last 128 bytes. A missing file is an error.
void gravarlinha(const std::filesystem::path& nome, std::string_view linha);

// Calls acao for each line of nome, in order; at least one line is delivered.
// The view passed to acao is valid only during the call. A folder is refused
// with code 5.
void lerlinhas(const std::filesystem::path& nome,
               const std::function<void(std::string_view)>& acao);

// Every byte of nome, in one buffer, for a caller that keeps the whole text.
// Refuses what lerlinhas refuses, with the same codes.
std::string lerconteudo(const std::filesystem::path& nome);
// The same into dados, which on a failure while reading holds the bytes read
// before it, as lerlinhas has delivered the lines before it.
void lerconteudo(const std::filesystem::path& nome, std::string& dados);

// Splits the bytes of a whole text file into its lines by the rules of
// lerlinhas, calling acao(std::string_view) for each: CR (with a following
// LF) ends a line, a lone LF is a character, the first Ctrl-Z ends the text,
// and at least one line is delivered.
template <class F>
void separarlinhas(std::string_view bytes, F&& acao) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  const char* p = bytes.data();
  const char* const fim = p + bytes.size();
  BuscaCR busca(p, fim);
  for (;;) {
    const char* cr = busca.proximo();
    if (cr == nullptr) {
      acao(std::string_view(p, static_cast<std::size_t>(fim - p)));
      return;
    }
    acao(std::string_view(p, static_cast<std::size_t>(cr - p)));
    p = cr + 1;
    if (p < fim && *p == '\n') ++p;
    if (p == fim) return;
  }
}

// Writes exactly the bytes of conteudo to nome, atomically: a temporary file
// in the same folder, flushed and renamed over the target, keeping an existing
// file's permissions (and owner, for root). A character device or a FIFO is
// written straight into; a symbolic link keeps pointing at the replaced file.
// A folder, a block device or a socket, and a new file on the device file
// system, are refused with code 5. On failure the old file stays whole and no
// temporary file is left.
void gravarconteudo(const std::filesystem::path& nome, std::string_view conteudo);

// The whole-text writer: the bytes that criararquivo followed by one
// gravarlinha per line would give, written once through gravarconteudo.
void gravartexto(const std::filesystem::path& nome, std::span<const std::string> linhas);

// The same writer for a text made line by line, so that a long text never has
// to exist whole in memory: produzir calls its argument once per line, in
// order. A failure thrown by produzir leaves the old file whole.
using Linhaproduzida = std::function<void(std::string_view linha)>;
void gravartexto(const std::filesystem::path& nome,
                 const std::function<void(const Linhaproduzida&)>& produzir);

// Appends linha and CR LF to conteudo, a text being built for gravarconteudo,
// as gravarlinha appends them to a file (and gravartexto writes them).
void acrescentarlinha(std::string& conteudo, std::string_view linha);

// Whether nome names an existing regular file (following symbolic links).
// A folder, FIFO or device is no file.
bool arquivoexiste(const std::filesystem::path& nome);

// Throws the ErroES that gravarconteudo on nome would raise before writing
// (missing folder, folder or file that may not be written, a folder as the
// name), without creating or changing anything.
void verificargravacao(const std::filesystem::path& nome);

}  // namespace lumivara
