// Writing text files so that a failure or a crash never leaves half of one:
// the new content goes into a temporary file beside the old, reaches the
// disk, and is renamed over it. A text of lines is written as the classic
// line-by-line writer of the system would leave it (each line ended by CR LF,
// a Ctrl-Z among the last 128 bytes cut away before the next line), since
// batch files and documents made that way are what users already have.
// File names are in the operating system's encoding; failures throw ErroES.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "util/erro.h"

namespace lumivara {

// Writes exactly the bytes of conteudo to nome, atomically: a temporary file
// in the same folder, flushed and renamed over the target, keeping an existing
// file's permissions (and owner, for root). A character device or a FIFO is
// written straight into; a symbolic link keeps pointing at the replaced file.
// A folder, a block device or a socket, and a new file on the device file
// system, are refused as access denied. So is, with a line saying why, what
// another user made in a shared folder (sticky and writable by all): a
// symbolic link is followed, and a file replaced, only as the kernel's
// protected_symlinks and protected_regular rules would let this user, so a
// link planted there never turns the write to a file of the user's own.
// On failure the old file stays whole and no temporary file is left.
void gravarconteudo(const std::filesystem::path& nome, std::string_view conteudo);

// The whole-text writer: the lines, each ended by CR LF and cut as
// acrescentarlinha cuts, written once through gravarconteudo's way.
void gravartexto(const std::filesystem::path& nome, std::span<const std::string> linhas);

// The same writer for a text made line by line, so that a long text never has
// to exist whole in memory: produzir calls its argument once per line, in
// order. A failure thrown by produzir leaves the old file whole. A document
// read with another line end (see formato.h) is written back with its own.
using Linhaproduzida = std::function<void(std::string_view linha)>;
void gravartexto(const std::filesystem::path& nome,
                 const std::function<void(const Linhaproduzida&)>& produzir,
                 std::string_view fimdelinha = "\r\n");

// Appends linha and CR LF to conteudo, a text being built for gravarconteudo,
// first cutting conteudo at a Ctrl-Z found among its last 128 bytes.
void acrescentarlinha(std::string& conteudo, std::string_view linha);

// Throws the ErroES that gravarconteudo on nome would raise before writing
// (missing folder, folder or file that may not be written, a folder as the
// name), without creating or changing anything.
void verificargravacao(const std::filesystem::path& nome);

// Writes every byte to an open descriptor (standard output, say).
void gravardescritor(int fd, std::string_view bytes);

}  // namespace lumivara
