/*
 * Grades one program against a cases file on a thread of its own and shows the resulting HTML
 * page. conferir() starts the thread with copies of what it grades; avaliar() lays the program out
 * in a temporary folder, runs the grader on it and returns the page as UTF-8. The thread touches
 * no widget: it queues mostrar(), which runs on the window's thread, shows the page and lets the
 * next grading start. conferindo_ changes in conferir() and mostrar(), not in the thread, so it
 * needs no lock.
 */
#include "workbench/conferir.h"

#include <QFileDialog>
#include <QLabel>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "corrigir/casos.h"
#include "corrigir/relatorio.h"
#include "corrigir/turma.h"
#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "workbench/pastas.h"

namespace {

QString escapado(const std::string& utf8) { return QString::fromUtf8(utf8).toHtmlEscaped(); }

// The report of entregue against casos, as the teacher's HTML page, or the
// reason there is none (UTF-8 HTML).
std::string avaliar(const std::filesystem::path& arquivodecasos, const Entregue& entregue,
                    lumivara::Executor& executor) {
  lumivara::Casos casos;
  try {
    std::string texto = lumivara::lerconteudo(arquivodecasos);
    lumivara::decodificar(texto);
    std::filesystem::path pasta = arquivodecasos.parent_path();
    // A bare name such as casos.txt has an empty parent path, so "." takes its place as the
    // folder.
    casos = lumivara::lercasos(texto, pasta.empty() ? "." : pasta);
  } catch (const lumivara::ErroNosCasos& e) {
    // The message is put together in Windows-1252, converted to UTF-8 and escaped last, so that a
    // < or & in it shows as text.
    return "<p>" +
           escapado(lumivara::cp1252parautf8("O arquivo de casos tem um erro na linha " +
                                             std::to_string(e.linha()) + ": " + e.what()))
               .toStdString() +
           "</p>";
  } catch (const lumivara::Erro& e) {
    return "<p>" +
           escapado(lumivara::cp1252parautf8(std::string("O arquivo de casos n\xE3o p\xF4"
                                                         "de ser lido: ") +
                                             e.what()))
               .toStdString() +
           "</p>";
  }
  // The folder is deleted when temporaria goes out of scope, so it has to outlive the runs, which
  // work under raiz.
  QTemporaryDir temporaria;
  if (!temporaria.isValid())
    return "<p>N\xC3\xA3o foi poss\xC3\xADvel criar uma pasta tempor\xC3\xA1ria.</p>";
  const std::filesystem::path raiz = temporaria.path().toStdString();
  const std::filesystem::path entrega = raiz / "entrega";
  std::filesystem::create_directories(entrega);
  // The program's other files go with it, as they would in the teacher's
  // folder; the program itself is the editors' text, saved or not.
  std::error_code ec;
  if (!entregue.pasta.empty()) {
    for (const auto& e : std::filesystem::directory_iterator(entregue.pasta, ec)) {
      const std::string ext = e.path().extension().string();
      // Files with these extensions stay behind: of jogo.lum, jogo.aju and dados.txt, only
      // dados.txt is copied.
      if (e.is_regular_file() && ext != ".lum" && ext != ".clu" && ext != ".aju" && ext != ".LUM" &&
          ext != ".CLU" && ext != ".AJU") {
        std::filesystem::copy_file(e.path(), entrega / e.path().filename(), ec);
      }
    }
  }
  const std::filesystem::path arquivo = entrega / std::filesystem::path(entregue.nome);
  lumivara::gravarconteudo(arquivo, entregue.programa);
  if (!entregue.ajuda.empty()) {
    std::filesystem::path ajuda = arquivo;
    // programa.lum gives programa.aju, so the help lies beside the program under the same name.
    ajuda.replace_extension(".aju");
    lumivara::gravarconteudo(ajuda, entregue.ajuda);
  }
  lumivara::Opcoes opcoes;
  // hardware_concurrency() may return 0 when the number is not known; at least one task has to
  // run.
  opcoes.tarefas = std::max(1u, std::thread::hardware_concurrency());
  opcoes.trabalho = raiz / "rodadas";
  opcoes.semelhanca = false;
  opcoes.pagina = entregue.pagina;
  const lumivara::Correcao correcao =
      lumivara::corrigir(lumivara::acharentregas({entrega}), casos, executor, opcoes);
  return lumivara::relatoriohtml(correcao, casos);
}

}  // namespace

TConferir::TConferir(QWidget* parent, std::function<std::unique_ptr<lumivara::Executor>()> executor)
    : QWidget(parent, Qt::Window), executor_(std::move(executor)) {
  // From here on executor_ holds something to call, so the thread calls its copy without a test.
  if (!executor_) executor_ = [] { return std::make_unique<lumivara::ExecutorDosBox>(); };
  setObjectName(QStringLiteral("conferir"));
  setWindowTitle(QStringLiteral(u"Conferir com casos"));
  resize(720, 520);
  auto* coluna = new QVBoxLayout(this);
  auto* explicacao = new QLabel(
      QStringLiteral(u"Roda o programa com os casos do professor, como a correção vai rodar, e "
                     u"mostra o que cada caso esperava e o que a tela mostrou."),
      this);
  explicacao->setWordWrap(true);
  coluna->addWidget(explicacao);
  escolher = new QPushButton(QStringLiteral(u"&Escolher o arquivo de casos..."), this);
  coluna->addWidget(escolher);
  relatorio = new QTextBrowser(this);
  relatorio->setObjectName(QStringLiteral("relatorio"));
  coluna->addWidget(relatorio, 1);
  connect(escolher, &QPushButton::clicked, this, [this] {
    const QString nome = QFileDialog::getOpenFileName(
        this, QStringLiteral(u"Arquivo de casos"), QString(),
        QStringLiteral(u"Casos (*.txt *.casos);;Todos os arquivos (*)"));
    // A cancelled dialog gives an empty name. entregue() is called only after the choice, so the
    // text graded is the one the editors hold then.
    if (nome.isEmpty() || !entregue) return;
    conferir(std::filesystem::path(nome.toStdString()), entregue());
  });
}

TConferir::~TConferir() {
  // Destroying a std::thread that is still joinable ends the process, even when its work is done.
  if (trabalho_.joinable()) trabalho_.join();
}

void TConferir::conferir(const std::filesystem::path& casos, Entregue entregue) {
  if (conferindo_) return;
  // With conferindo_ false the previous thread has already queued its report, so this wait is
  // short. It is still needed: assigning to a joinable std::thread ends the process.
  if (trabalho_.joinable()) trabalho_.join();
  conferindo_ = true;
  escolher->setEnabled(false);
  relatorio->setPlainText(QStringLiteral(u"Rodando os casos..."));
  // The report comes back to the window's thread; a window closed meanwhile
  // waits for the thread in its destructor, and the queued call is dropped.
  trabalho_ = std::thread([this, casos, entregue = std::move(entregue), fazer = executor_] {
    // An exception that left the thread's function would end the process, so a failure to make the
    // executor or write the files becomes the report.
    std::string html;
    try {
      const std::unique_ptr<lumivara::Executor> executor = fazer();
      html = avaliar(casos, entregue, *executor);
    } catch (const std::exception& e) {
      html = "<p>" +
             escapado(lumivara::cp1252parautf8(std::string("N\xE3o foi poss\xEDvel conferir: ") +
                                               e.what()))
                 .toStdString() +
             "</p>";
    }
    QMetaObject::invokeMethod(
        this, [this, h = QString::fromUtf8(html)] { mostrar(h); }, Qt::QueuedConnection);
  });
}

void TConferir::mostrar(const QString& html) {
  relatorio->setHtml(html);
  // Cleared before pronto is emitted, so that a slot of that signal can start another grading at
  // once.
  conferindo_ = false;
  escolher->setEnabled(true);
  emit pronto();
}
