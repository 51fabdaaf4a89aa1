// What the workbench needs from the system it runs on, in one place: the
// folder that stands for drive C: (the fixed batch path "c:\windows\projeto.bat"
// and the dialogs' first folder live there), file names between Qt and the
// file routines, the error box in which every failed command ends, the
// random draw of the document commands, and starting a batch file outside the
// workbench. Windows starts a batch file through its shell; elsewhere DOSBox
// runs it with drive C mounted on the folder above, unless the environment
// variable LUMIVARA_EXECUTOR names another command.
#pragma once

#include <QSize>
#include <QString>
#include <Qt>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

class QWidget;

class QWidget;

namespace lumivara {

// A failure of the workbench's own (no interpreter, a character without a
// Windows-1252 byte). Unlike Erro, whose message is Windows-1252, what() is
// UTF-8, because the message may have to name a character the code page lacks.
class ErroBancada : public std::runtime_error {
 public:
  explicit ErroBancada(const QString& mensagem);
};

// The application title: the error box's caption and the task-bar text.
QString titulodaaplicacao();

// The folder standing for drive C:: $LUMIVARA_UNIDADE_C when set; on Windows
// %LOCALAPPDATA%\Lumivara\c (a normal user may not write C:\Windows);
// elsewhere $XDG_DATA_HOME/lumivara/c, by default ~/.local/share/lumivara/c.
std::filesystem::path unidadec();

// Creates the folder "windows" inside unidadec() when it is missing. A failure
// is left to the first command that writes there, which reports it.
void prepararunidadec();

// A DOS name on drive C: ("c:\windows\projeto.bat") inside unidadec().
std::filesystem::path caminhonaunidadec(std::string_view nomedos);

// File names between Qt and the file routines (the system's encoding).
std::filesystem::path caminhodeqt(const QString& nome);
QString qtdecaminho(const std::filesystem::path& nome);

// Maps Arial and MS Sans Serif to the metric twins this system has. Idempotent.
void prepararfontes();

// The frame every secondary window shares: its caption, a dialog border with
// the title-bar buttons given, the dialog font, and a fixed size.
void prepararjanela(QWidget& janela, const QString& legenda, Qt::WindowFlags botoes,
                    QSize tamanho);

// Seeds the generator of sortearbit from the clock; called once at start-up.
void semeargerador();
// 0 or 1 with equal chance.
int sortearbit();

// The text the error box shows for a message: a full stop is appended when
// the last character's code is above that of ".".
QString textodoerro(const QString& mensagem);

// Shows the error box: caption titulodaaplicacao(), stop icon, OK. linha > 0
// adds "Linha N" under the message. Returns when the user closes it.
void mostrarerro(const QString& mensagem, std::size_t linha = 0);

// Runs a command; a failure of any kind ends in the error box and never
// leaves this call, so no exception crosses Qt's event loop.
void executarcomando(const std::function<void()>& comando);

// Starts the batch file without waiting for it: $LUMIVARA_EXECUTOR (split
// into words as QProcess::splitCommand does, double quotes group blanks) with
// the file's path as last argument, started without a shell; otherwise the
// shell on Windows, DOSBox elsewhere. Throws ErroBancada when nothing can
// start it.
void executarlote(const std::filesystem::path& arquivo);

// Opens the batch file in the system's text editor.
void editarlote(const std::filesystem::path& arquivo);

}  // namespace lumivara
