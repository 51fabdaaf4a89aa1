// Running DOSBox so that what a batch file does stays inside its drive C. A
// line such as MOUNT D /home/aluno reaches the host through DOSBox itself, so
// the confinement is around the DOSBox process: bubblewrap (bwrap) starts it
// in namespaces of its own where the system is read-only, the homes, /tmp,
// /run and the removable drives are empty, the drive C folder is the one
// place that can be written and there is no network. An interactive run also
// sees the X display (its socket and Xauthority) and the sound server, so its
// window opens as before. Where bwrap is missing or cannot make its
// namespaces, DOSBox runs as it always did and the caller says so once.
//
// Every DOSBox the system starts goes through here: the workbench's F5, the
// grader, and (through the small `confinar` program of the tests) the
// test scripts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumivara {

// What a confined run may reach besides the read-only system.
struct Confinamento {
  std::filesystem::path unidadec;              // the drive C folder: the one writable place
  std::vector<std::filesystem::path> leitura;  // files or folders read, e.g. DOSBox's -conf
  std::vector<std::filesystem::path> escrita;  // other writable folders, e.g. screenshots
  bool janela = false;         // shows a window: the X display and the sound are reachable
  bool acompanharpai = false;  // ends with the process that started bwrap (killed by its PID)
};

// bwrap's command line for comando confined by c: {bwrap, options..., "--",
// comando...}. Paths are made absolute; an interactive run reads DISPLAY,
// XAUTHORITY, HOME and XDG_RUNTIME_DIR to find what its window needs.
std::vector<std::string> argumentosconfinados(const std::string& bwrap, const Confinamento& c,
                                              const std::vector<std::string>& comando);

// A run ready to start.
struct Execucao {
  std::vector<std::string> argumentos;  // the program first: bwrap, or comando itself
  bool confinado = false;
  // Why the run is not confined, in Portuguese (Windows-1252); only on the
  // first such run of the process, empty otherwise.
  std::string aviso;
};

// The run of comando confined by c, through the bwrap found on PATH, or
// through bwrap when given ("" for none). Whether bwrap can make namespaces
// here is tried once per process; when it cannot, the run is comando alone.
// Throws Erro (Portuguese, with bwrap's own words) when bwrap works here but
// not for c, as for a drive C folder that does not exist.
Execucao confinar(const Confinamento& c, const std::vector<std::string>& comando);
Execucao confinar(const Confinamento& c, const std::vector<std::string>& comando,
                  const std::string& bwrap);

}  // namespace lumivara
