/*
 * Holds the services the windows share: the folder that stands for drive C, file name conversion,
 * fonts and window style, random bits, error reporting and the starting of batch files. Commands
 * run inside executarcomando, which turns whatever they throw into one text and passes it to
 * mostrarerro; the functions here that start programs rely on that and throw ErroBancada. Paths
 * for DOS names and for DOSBox's mount both begin at unidadec(), so they agree on where drive C
 * lies. semeargerador has to run before sortearbit for the bits to differ between runs.
 */
#include "workbench/plataforma.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <mutex>
#include <random>
#include <system_error>

#include "util/cp1252.h"
#include "util/erro.h"

namespace lumivara {

namespace {

// The one generator behind semeargerador and sortearbit, built on first use. Unseeded, it starts
// from the library's fixed default and repeats the same sequence in each run. It has no lock, so
// calls must not overlap between threads.
std::mt19937& gerador() {
  static std::mt19937 g;
  return g;
}

// The folder and DOS name under which DOSBox finds the file: drive C: is
// mounted on unidadec() when the file lies there, else on the file's folder.
struct LocalDos {
  std::filesystem::path montagem;
  QString pasta;  // "\WINDOWS"
  QString nome;   // "PROJETO.BAT"
};

LocalDos localdos(const std::filesystem::path& arquivo) {
  const std::filesystem::path completo = std::filesystem::absolute(arquivo).lexically_normal();
  const std::filesystem::path raiz = std::filesystem::absolute(unidadec()).lexically_normal();
  const std::filesystem::path relativo = completo.lexically_relative(raiz);
  LocalDos local;
  if (!relativo.empty() && *relativo.begin() != "..") {
    local.montagem = raiz;
    const std::filesystem::path pasta = relativo.parent_path();
    for (const auto& parte : pasta) local.pasta += "\\" + qtdecaminho(parte).toUpper();
  } else {
    local.montagem = completo.parent_path();
  }
  if (local.pasta.isEmpty()) local.pasta = QStringLiteral("\\");
  local.nome = qtdecaminho(completo.filename()).toUpper();
  return local;
}

}  // namespace

// The message is stored as UTF-8, and executarcomando reads what() back as UTF-8; the two must
// change together.
ErroBancada::ErroBancada(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}

QString titulodaaplicacao() { return QStringLiteral(u"Criador de programas - Código Lumivarino"); }

// LUMIVARA_UNIDADE_C, when not empty, is used as it stands, with nothing appended. Otherwise the
// folder lies under the user's data folder: with XDG_DATA_HOME=/d it is /d/lumivara/c. The
// environment is read on each call, so a change takes effect at once.
std::filesystem::path unidadec() {
  const QString definida = qEnvironmentVariable("LUMIVARA_UNIDADE_C");
  if (!definida.isEmpty()) return caminhodeqt(definida);
#ifdef Q_OS_WIN
  QString base = qEnvironmentVariable("LOCALAPPDATA");
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return caminhodeqt(base) / "Lumivara" / "c";
#else
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.local/share";
  return caminhodeqt(base) / "lumivara" / "c";
#endif
}

void prepararunidadec() {
  // Receives the failure that create_directories would otherwise throw.
  std::error_code erro;
  std::filesystem::create_directories(unidadec() / "windows", erro);
}

// Maps a DOS name in Windows-1252 to a real path: "c:\windows\projeto.bat" gives
// unidadec()/windows/projeto.bat. A name without "c:\" is taken from the root of the drive as
// well. Letter case is kept as given.
std::filesystem::path caminhonaunidadec(std::string_view nomedos) {
  if (nomedos.size() >= 3 && (nomedos[0] == 'c' || nomedos[0] == 'C') && nomedos[1] == ':' &&
      nomedos[2] == '\\')
    nomedos.remove_prefix(3);
  std::filesystem::path caminho = unidadec();
  while (!nomedos.empty()) {
    const std::size_t barra = nomedos.find('\\');
    const std::string_view parte = nomedos.substr(0, barra);
    // Skips the empty parts that a leading or doubled backslash leaves.
    if (!parte.empty()) caminho /= caminhodecp1252(parte);
    // The last part has no backslash after it. Without this break, npos + 1 would wrap to 0,
    // nothing would be removed and the loop would never end.
    if (barra == std::string_view::npos) break;
    nomedos.remove_prefix(barra + 1);
  }
  return caminho;
}

std::filesystem::path caminhodeqt(const QString& nome) {
#ifdef Q_OS_WIN
  return std::filesystem::path(nome.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(nome).toStdString());
#endif
}

QString qtdecaminho(const std::filesystem::path& nome) {
#ifdef Q_OS_WIN
  return QString::fromStdWString(nome.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(nome.native()));
#endif
}

void prepararfontes() {
  // Both iniciar and prepararjanela come through here, in either order; the flag makes the
  // substitutions be registered once. Qt tries the families in the order listed when the first one
  // is absent.
  static std::once_flag feito;
  std::call_once(feito, [] {
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  });
}

// Call it before the window is shown, since setWindowFlags hides a visible window.
void prepararjanela(QWidget& janela, const QString& legenda, Qt::WindowFlags botoes,
                    QSize tamanho) {
  prepararfontes();
  janela.setWindowTitle(legenda);
  // CustomizeWindowHint turns off the default title bar hints, so the window gets only the buttons
  // that botoes asks for.
  janela.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | botoes);
  QFont fonte(QStringLiteral("MS Sans Serif"));
  // A size in pixels does not follow the screen's DPI setting as points do, which keeps the text
  // in proportion to the fixed window size.
  fonte.setPixelSize(11);
  janela.setFont(fonte);
  janela.setFixedSize(tamanho);
}

// Seeds from the clock. A later call would start a new sequence.
void semeargerador() {
  const auto agora = std::chrono::system_clock::now().time_since_epoch().count();
  gerador().seed(static_cast<std::mt19937::result_type>(agora));
}

int sortearbit() { return std::bernoulli_distribution(0.5)(gerador()) ? 1 : 0; }

// Adds a final period when the last character's code is above that of '.' (46), as letters and
// digits are: "Linha 5" becomes "Linha 5.". Texts ending in '.', '!' or ')' stay as they are, and
// so does an empty one.
QString textodoerro(const QString& mensagem) {
  if (!mensagem.isEmpty() && mensagem.back().unicode() > u'.') return mensagem + u'.';
  return mensagem;
}

void mostrarerro(const QString& mensagem, std::size_t linha) {
  // A modal dialog comes first as owner: it blocks the other windows, and the box must appear over
  // it. With neither window active the box has no owner.
  QWidget* dono = QApplication::activeModalWidget();
  if (!dono) dono = QApplication::activeWindow();
  QMessageBox caixa(QMessageBox::Critical, titulodaaplicacao(), textodoerro(mensagem),
                    QMessageBox::Ok, dono);
  caixa.setObjectName(QStringLiteral("erro"));
  if (linha > 0) caixa.setInformativeText(QStringLiteral("Linha %1").arg(linha));
  caixa.exec();
}

// Runs comando and lets no exception out. The handlers are tried in order, so the specific types
// must stay above std::exception. They differ in how what() is encoded: UTF-8 for ErroBancada,
// Windows-1252 for Erro, the system's encoding for the rest. Only Erro brings a line number.
void executarcomando(const std::function<void()>& comando) {
  QString mensagem;
  std::size_t linha = 0;
  try {
    comando();
    return;
  } catch (const ErroBancada& e) {
    mensagem = QString::fromUtf8(e.what());
  } catch (const Erro& e) {
    // The conversion may itself throw, and an exception leaving a handler would escape the
    // function. Latin-1 gives a character for any byte, so the fallback still has a text to show.
    try {
      mensagem = QString::fromStdU16String(cp1252parautf16(e.what()));
    } catch (...) {
      mensagem = QString::fromLatin1(e.what());
    }
    linha = e.linha();
  } catch (const std::exception& e) {
    mensagem = QString::fromLocal8Bit(e.what());
  } catch (...) {
    mensagem = QStringLiteral("Erro desconhecido");
  }
  // The box is shown after the handlers have ended, from the copied text, so one call serves all
  // the cases.
  try {
    mostrarerro(mensagem, linha);
  } catch (...) {
    // Not even the box could be shown (out of memory): the command still ends here.
  }
}

void executarlote(const std::filesystem::path& arquivo) {
  const QString nome = qtdecaminho(arquivo);
  const QString executor = qEnvironmentVariable("LUMIVARA_EXECUTOR");
  // Splits the command into program and arguments; an unset variable leaves the list empty and the
  // platform's own way is used.
  QStringList argumentos = QProcess::splitCommand(executor);
  if (!argumentos.isEmpty()) {
    const QString programa = argumentos.takeFirst();
    argumentos << nome;
    if (!QProcess::startDetached(programa, argumentos))
      throw ErroBancada(QStringLiteral(u"Não foi possível iniciar \"%1\", o programa dado em "
                                       u"LUMIVARA_EXECUTOR")
                            .arg(programa));
    // Nothing else may start the file once the named program has it.
    return;
  }
#ifdef Q_OS_WIN
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(nome)))
    throw ErroBancada(QStringLiteral(u"O Windows não conseguiu executar \"%1\"").arg(nome));
#else
  const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
  if (dosbox.isEmpty())
    throw ErroBancada(QStringLiteral(
        u"Nenhum programa para executar arquivos de lote do MS-DOS foi encontrado. Instale o "
        u"DOSBox (pacote \"dosbox\", por exemplo com: sudo apt install dosbox) ou indique outro "
        u"programa na variável LUMIVARA_EXECUTOR"));
  const LocalDos local = localdos(arquivo);
  // The commands depend on their order: mount, change to the drive, enter the folder, run the file
  // by its bare name.
  const QStringList dos = {
      QStringLiteral("-c"), QStringLiteral("MOUNT C \"%1\"").arg(qtdecaminho(local.montagem)),
      QStringLiteral("-c"), QStringLiteral("C:"),
      QStringLiteral("-c"), QStringLiteral("CD %1").arg(local.pasta),
      QStringLiteral("-c"), local.nome};
  if (!QProcess::startDetached(dosbox, dos))
    throw ErroBancada(QStringLiteral(u"Não foi possível iniciar o DOSBox (%1)").arg(dosbox));
#endif
}

void editarlote(const std::filesystem::path& arquivo) {
  const QString nome = qtdecaminho(arquivo);
#ifdef Q_OS_WIN
  // The shell's "open" of a batch file runs it; Notepad edits it.
  if (!QProcess::startDetached(QStringLiteral("notepad.exe"), {nome}))
    throw ErroBancada(QStringLiteral(u"Não foi possível abrir o Bloco de Notas"));
#else
  // Outside Windows, the desktop's program for the file's type opens it; false means the request
  // could not be handed over.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(nome)))
    throw ErroBancada(
        QStringLiteral(u"Nenhum editor de textos foi encontrado para abrir \"%1\"").arg(nome));
#endif
}

}  // namespace lumivara
