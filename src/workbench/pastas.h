// File names in the workbench: between Qt's texts and the file routines (the
// system's encoding), the folder that stands for drive C, where F5 writes
// "c:\windows\projeto.bat", and the user's documents folder, where the file
// dialogs start, so that a student finds the programs there to hand them in.
#pragma once

#include <QString>

#include <filesystem>

#include "util/unidadec.h"

namespace lumivara {

// File names between Qt and the file routines (the system's encoding).
std::filesystem::path caminhodeqt(const QString& nome);
QString qtdecaminho(const std::filesystem::path& nome);

// Creates the folder "windows" inside unidadec() when it is missing. A failure
// is left to the first command that writes there, which reports it.
void prepararunidadec();

// The user's documents folder as the desktop names it (XDG_DOCUMENTS_DIR of
// user-dirs.dirs, as xdg-user-dir reads it) when it exists, else the home
// folder.
std::filesystem::path pastadedocumentos();

}  // namespace lumivara
