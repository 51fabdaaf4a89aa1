// Starting programs outside the workbench without waiting for them: the batch
// file F5 made (DOSBox, unless LUMIVARA_EXECUTOR names another command) and
// the system's text editor for it. A command named by an environment
// variable is split into words as QProcess::splitCommand does (double quotes
// group blanks), gets the file as its last argument, and runs without a
// shell, so no name can change what runs.
#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QProcess;

#include <filesystem>

#include "translator/paginadolote.h"

namespace lumivara {

// Starts the command in the environment variable with arquivo as its last
// argument, giving its process id to *processo when asked. False when the
// variable is unset or empty; throws ErroBancada, naming the variable, when
// the command cannot be started.
bool iniciarpelavariavel(const char* variavel, const QString& arquivo, qint64* processo = nullptr);

// Opens arquivo with the desktop's program for its type; throws ErroBancada
// with falha when there is none.
void abrirnodesktop(const QString& arquivo, const QString& falha);

// A batch file's run started: the process (0 when the desktop started it,
// as on Windows), the WM_CLASS its window gets (see janeladefora.h), and
// why the run could not be confined, said once a session (else empty).
struct Lancamento {
  qint64 processo = 0;
  QString classe;
  QString aviso;
};

// Starts the batch file: $LUMIVARA_EXECUTOR; otherwise the shell on Windows,
// DOSBox elsewhere, with drive C mounted on unidadec() when the file lies
// there, else on the file's folder. DOSBox runs confined to that folder
// (util/confinamento.h); the first run of the session that cannot be
// confined says why, for the caller to show. pagina is the code page the
// file was written in. Throws ErroBancada when nothing can start it.
Lancamento executarlote(const std::filesystem::path& arquivo,
                        PaginaDoLote pagina = PaginaDoLote::Windows1252);

// DOSBox's arguments for the batch file: mount C:, go to the file's folder
// and run it; for a file in code page 850 the keyboard and screen are put in
// that page first, or its accents show as other letters.
QStringList argumentosdodosbox(const std::filesystem::path& arquivo, PaginaDoLote pagina);

// Starts DOSBox on a step run's batch file as executarlote() does, with the
// step run's channel folder as drive Y and argumentos after the file's name,
// as a child process of pai that ends with the workbench; the caller ends it
// by kill(). aviso gets what executarlote() would return. Throws
// ErroBancada when DOSBox cannot be started.
QProcess* iniciarpasso(const std::filesystem::path& arquivo, const std::filesystem::path& canal,
                       PaginaDoLote pagina, const QString& argumentos, QObject* pai,
                       QString& aviso);

// Opens the batch file in the system's text editor.
void editarlote(const std::filesystem::path& arquivo);

}  // namespace lumivara
