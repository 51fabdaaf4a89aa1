#include "workbench/lancador.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

#include "editor/texto.h"
#include "util/confinamento.h"
#include "workbench/caixadeerro.h"
#include "workbench/pastas.h"

namespace lumivara {

namespace {

// The folder and DOS name under which DOSBox finds the file: drive C: is
// mounted on unidadec() when the file lies there, else on the file's folder.
struct LocalDos {
  std::filesystem::path montagem;
  QString pasta;  // "\WINDOWS"
  QString nome;   // "PROJETO.BAT"
};

// With unidadec() at /h/c, the file /h/c/windows/projeto.bat gives montagem /h/c, pasta "\WINDOWS"
// and nome "PROJETO.BAT". The file /tmp/a.bat lies outside, so montagem is /tmp, pasta "\" and
// nome "A.BAT". The work is on the names alone: links are not resolved.
LocalDos localdos(const std::filesystem::path& arquivo) {
  const std::filesystem::path completo = std::filesystem::absolute(arquivo).lexically_normal();
  const std::filesystem::path raiz = std::filesystem::absolute(unidadec()).lexically_normal();
  const std::filesystem::path relativo = completo.lexically_relative(raiz);
  LocalDos local;
  // An empty result means no relative path exists, as between two Windows drives; a first part
  // ".." means the file lies outside the root.
  if (!relativo.empty() && *relativo.begin() != "..") {
    local.montagem = raiz;
    const std::filesystem::path pasta = relativo.parent_path();
    for (const auto& parte : pasta) local.pasta += "\\" + qtdecaminho(parte).toUpper();
  } else {
    local.montagem = completo.parent_path();
  }
  // The file sits directly in the mounted folder, so CD still needs the root as its argument.
  if (local.pasta.isEmpty()) local.pasta = QStringLiteral("\\");
  local.nome = qtdecaminho(completo.filename()).toUpper();
  return local;
}

// Starts programa without waiting for it, its windows of the X class
// classe when given (SDL, as DOSBox's, reads it from SDL_VIDEO_X11_WMCLASS);
// its process id in *processo. False when it cannot start.
bool iniciar(const QString& programa, const QStringList& argumentos, const QString& classe,
             qint64* processo) {
  QProcess p;
  p.setProgram(programa);
  p.setArguments(argumentos);
  if (!classe.isEmpty()) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("SDL_VIDEO_X11_WMCLASS"), classe);
    p.setProcessEnvironment(ambiente);
  }
  return p.startDetached(processo);
}

// A class of its own for each run's window.
QString novaclasse() {
  static int runs = 0;
  return QStringLiteral("lumivara-dos-%1-%2").arg(QCoreApplication::applicationPid()).arg(++runs);
}

bool iniciarpelavariavel(const char* variavel, const QString& arquivo, const QString& classe,
                         qint64* processo) {
  QStringList argumentos = QProcess::splitCommand(qEnvironmentVariable(variavel));
  if (argumentos.isEmpty()) return false;
  const QString programa = argumentos.takeFirst();
  argumentos << arquivo;
  if (!iniciar(programa, argumentos, classe, processo))
    throw ErroBancada(QStringLiteral(u"Não foi possível iniciar \"%1\", o programa dado em %2")
                          .arg(programa, QString::fromLatin1(variavel)));
  return true;
}

}  // namespace

bool iniciarpelavariavel(const char* variavel, const QString& arquivo, qint64* processo) {
  return iniciarpelavariavel(variavel, arquivo, QString(), processo);
}

void abrirnodesktop(const QString& arquivo, const QString& falha) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo))) throw ErroBancada(falha);
}

QStringList argumentosdodosbox(const std::filesystem::path& arquivo, PaginaDoLote pagina) {
  const LocalDos local = localdos(arquivo);
  // Each -c carries one DOS command, and DOSBox runs them in this order: C: exists only after
  // MOUNT, and CD acts on the drive just chosen.
  QStringList dos = {
      QStringLiteral("-c"), QStringLiteral("MOUNT C \"%1\"").arg(qtdecaminho(local.montagem)),
      QStringLiteral("-c"), QStringLiteral("C:"),
      QStringLiteral("-c"), QStringLiteral("CD %1").arg(local.pasta)};
  // Must come before the batch file's name, so that the page is set when its first text appears.
  if (pagina == PaginaDoLote::Dos850) dos << QStringLiteral("-c") << QStringLiteral("KEYB BR 850");
  dos << QStringLiteral("-c") << local.nome;
  return dos;
}

namespace {

QString programadodosbox() {
  const QString programa = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
  if (programa.isEmpty())
    throw ErroBancada(QStringLiteral(
        u"Nenhum programa para executar arquivos de lote do MS-DOS foi encontrado. Instale o "
        u"DOSBox (pacote \"dosbox\", por exemplo com: sudo apt install dosbox) ou indique outro "
        u"programa na variável LUMIVARA_EXECUTOR"));
  return programa;
}

// The run of DOSBox with dos, confined to drive C (and escrita); its aviso.
QStringList confinado(const std::filesystem::path& arquivo, const QStringList& dos,
                      std::vector<std::filesystem::path> escrita, bool acompanhar, QString& aviso) {
  // What the batch does (a MOUNT of the computer's folders, say) stays in the
  // folder that is its drive C.
  Confinamento confinamento;
  confinamento.unidadec = localdos(arquivo).montagem;
  confinamento.janela = true;
  confinamento.escrita = std::move(escrita);
  confinamento.acompanharpai = acompanhar;
  std::vector<std::string> comando = {QFile::encodeName(programadodosbox()).toStdString()};
  for (const QString& a : dos) comando.push_back(QFile::encodeName(a).toStdString());
  const Execucao execucao = confinar(confinamento, comando);
  QStringList argumentos;
  for (const std::string& a : execucao.argumentos) argumentos << QFile::decodeName(a.c_str());
  aviso = qtdecp1252(execucao.aviso);
  return argumentos;
}

}  // namespace

Lancamento executarlote(const std::filesystem::path& arquivo, PaginaDoLote pagina) {
  const QString nome = qtdecaminho(arquivo);
  Lancamento lancamento;
  lancamento.classe = novaclasse();
  if (iniciarpelavariavel("LUMIVARA_EXECUTOR", nome, lancamento.classe, &lancamento.processo))
    return lancamento;
#ifdef Q_OS_WIN
  abrirnodesktop(nome, QStringLiteral(u"O Windows não conseguiu executar \"%1\"").arg(nome));
  return {};
#else
  QStringList argumentos =
      confinado(arquivo, argumentosdodosbox(arquivo, pagina), {}, false, lancamento.aviso);
  const QString programa = argumentos.takeFirst();
  if (!iniciar(programa, argumentos, lancamento.classe, &lancamento.processo))
    throw ErroBancada(QStringLiteral(u"Não foi possível iniciar o DOSBox (%1)").arg(programa));
  return lancamento;
#endif
}

QProcess* iniciarpasso(const std::filesystem::path& arquivo, const std::filesystem::path& canal,
                       PaginaDoLote pagina, const QString& argumentos, QObject* pai,
                       QString& aviso) {
  QStringList dos = argumentosdodosbox(arquivo, pagina);
  // Mounted without a word on the screen, which starts as F5's does: the
  // shell still ends each of the two lines with a line break, which
  // PASSO.COM takes back.
  dos = QStringList{QStringLiteral("-c"),
                    QStringLiteral("@MOUNT Y \"%1\" > NUL").arg(qtdecaminho(canal)),
                    QStringLiteral("-c"), QStringLiteral("@Y:\\PASSO.COM -")} +
        dos;
  if (!argumentos.isEmpty()) dos.last() += QStringLiteral(" ") + argumentos;
  QStringList comando = confinado(arquivo, dos, {canal}, true, aviso);
  auto* processo = new QProcess(pai);
  processo->setProgram(comando.takeFirst());
  processo->setArguments(comando);
  processo->setStandardInputFile(QProcess::nullDevice());
  processo->setStandardOutputFile(QProcess::nullDevice());
  processo->setStandardErrorFile(QProcess::nullDevice());
  processo->start();
  if (!processo->waitForStarted()) {
    delete processo;
    throw ErroBancada(QStringLiteral(u"Não foi possível iniciar o DOSBox"));
  }
  return processo;
}

void editarlote(const std::filesystem::path& arquivo) {
  const QString nome = qtdecaminho(arquivo);
#ifdef Q_OS_WIN
  // The shell's "open" of a batch file runs it; Notepad edits it.
  if (!QProcess::startDetached(QStringLiteral("notepad.exe"), {nome}))
    throw ErroBancada(QStringLiteral(u"Não foi possível abrir o Bloco de Notas"));
#else
  abrirnodesktop(
      nome, QStringLiteral(u"Nenhum editor de textos foi encontrado para abrir \"%1\"").arg(nome));
#endif
}

}  // namespace lumivara
