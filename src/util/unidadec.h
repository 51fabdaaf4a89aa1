// The folder that stands for drive C: of the DOS the batch files are written
// for. F5 writes "c:\windows\projeto.bat" there, the workbench's dialogs start
// there, and a TEXTO name that begins with "C:" is looked up there, by the
// workbench and by lumivara-compilar alike.
#pragma once

#include <filesystem>
#include <string_view>

namespace lumivara {

// $LUMIVARA_UNIDADE_C when set; on Windows %LOCALAPPDATA%\Lumivara\c (a normal
// user may not write C:\Windows); elsewhere $XDG_DATA_HOME/lumivara/c, by
// default ~/.local/share/lumivara/c. Names are in the system's encoding.
std::filesystem::path unidadec();

// A DOS name on drive C: ("c:\windows\projeto.bat", Windows-1252) as the path
// inside unidadec(), its parts taken as they are written.
std::filesystem::path caminhonaunidadec(std::string_view nomedos);

}  // namespace lumivara
