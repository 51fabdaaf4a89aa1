#include "workbench/principal.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/copiadaslinhas.h"
#include "editor/dica.h"
#include "editor/quadro.h"
#include "editor/texto.h"
#include "translator/diagnosticos.h"
#include "translator/passoapasso.h"
#include "translator/secoesdaajuda.h"
#include "util/arquivo.h"
#include "util/gravacao.h"
#include "util/recusa.h"
#include "util/strnum.h"
#include "util/unidadec.h"
#include "workbench/ajuda.h"
#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"
#include "workbench/canaldopasso.h"
#include "workbench/conferir.h"
#include "workbench/documentoajuda.h"
#include "workbench/estadododos.h"
#include "workbench/executar.h"
#include "workbench/exemplos.h"
#include "workbench/lancador.h"
#include "workbench/pastas.h"
#include "workbench/pergunta.h"
#include "workbench/progresso.h"
#include "workbench/revisao.h"
#include "workbench/sessaodopasso.h"
#include "workbench/sobre.h"
#include "workbench/sorteio.h"
#include "workbench/tamanho.h"
#include "workbench/textodoquadro.h"
#include "workbench/verificacao.h"
#include "workbench/verlote.h"

namespace {

// The save of the question gives the program one of these at random, as the
// workbench always has (see sorteio.h): both are program files.
const QString kExtensoesSorteadas[] = {QStringLiteral(".lum"), QStringLiteral(".clu")};
const lumivara::Documento::Tipo kPrograma{"abrir",
                                          u"Abrir Código Lumivara",
                                          "salvar",
                                          u"Salvar Código Lumivara",
                                          {u"Código Lumivara (*.lum;*.clu)", "*.lum *.clu"},
                                          ".lum",
                                          u"no programa",
                                          u"Deseja salvar as alterações do programa?"};
const lumivara::Documento::Tipo kAjuda{"abajuda",
                                       u"Abrir ajuda Lumivara",
                                       "svajuda",
                                       u"Abrir ajuda Lumivara",
                                       {u"Arquivos de ajuda do Lumivara (*.aju)", "*.aju"},
                                       ".aju",
                                       u"na ajuda do programa",
                                       u"Deseja salvar as alterações da ajuda?"};
constexpr lumivara::Filtro kFiltroLote{u"Arquivos de lote (*.bat)", "*.bat"};
// The pause in typing after which the open batch view is built again: long
// enough not to build on every key, short enough to follow the typing.
constexpr int kPausaDoLote = 500;

// The four menus of the bar, in order.
struct MenuDaJanela {
  // A pointer to member lets the table be a compile-time constant, because the window it applies
  // to is supplied only in criarmenu.
  QMenu* TForm1::*menu;
  const char16_t* legenda;
};

constexpr MenuDaJanela kMenus[] = {
    {&TForm1::Arquivo1, u"&Arquivo"},
    {&TForm1::Editar1, u"&Editar"},
    {&TForm1::Projeto1, u"&Projeto"},
    {&TForm1::Ajuda1, u"&Ajuda"},
};

// The menu table, in order. No caption: a separator. No handler: the item
// does nothing (it still takes its shortcut, so Ctrl+I reaches no editor).
// A caption that names its own key ("&Executar F5") does not show it again
// beside it: the key is the window's, not the item's.
struct Item {
  QMenu* TForm1::*menu;
  // The member that receives the created action, so that other code can reach it by name, as
  // Acentos1Click does to read its check mark.
  QAction* TForm1::*item;
  const char16_t* legenda;
  const char* atalho;  // portable text of QKeySequence; "" for none
  // Null for an item without a command. The method runs inside executarcomando, so it may throw.
  void (TForm1::*manipulador)();
  // When true the key is registered as a separate shortcut of the window that triggers the item.
  bool teclanalegenda = false;
  bool marcavel = false;  // checked and unchecked by each choice
};

constexpr Item kItens[] = {
    {&TForm1::Arquivo1, &TForm1::Novo1, u"&Novo", "Ctrl+N", &TForm1::Novo1Click},
    {&TForm1::Arquivo1, &TForm1::Abrir1, u"&Abrir...", "Ctrl+A", &TForm1::Abrir1Click},
    {&TForm1::Arquivo1, &TForm1::Abrir2, u"&Abrir ajuda...", "Ctrl+J", &TForm1::Abrir2Click},
    {&TForm1::Arquivo1, &TForm1::Salvarcomo1, u"&Salvar como...", "Ctrl+S",
     &TForm1::Salvarcomo1Click},
    {&TForm1::Arquivo1, &TForm1::Salvarcomo2, u"&Salvar ajuda como...", "Ctrl+U",
     &TForm1::Salvarcomo2Click},
    {&TForm1::Arquivo1, &TForm1::Fazerarquivoexecutvel1, u"&Fazer arquivo executável...", "Ctrl+E",
     &TForm1::Fazerarquivoexecutvel1Click},
    {&TForm1::Arquivo1, &TForm1::N1, nullptr, "", nullptr},
    {&TForm1::Arquivo1, &TForm1::Imprimir1, u"&Imprimir", "Ctrl+I", nullptr},
    {&TForm1::Arquivo1, &TForm1::Sair1, u"&Sair", "Alt+F4", &TForm1::Sair1Click},
    {&TForm1::Editar1, &TForm1::Recortar1, u"&Recortar", "Ctrl+X", &TForm1::Recortar1Click},
    {&TForm1::Editar1, &TForm1::Copiar1, u"&Copiar", "Ctrl+C", &TForm1::Copiar1Click},
    {&TForm1::Editar1, &TForm1::Colar1, u"Co&lar", "Ctrl+V", &TForm1::Colar1Click},
    {&TForm1::Editar1, &TForm1::Selecionartudo1, u"&Selecionar tudo", "Ctrl+T",
     &TForm1::Selecionartudo1Click},
    {&TForm1::Projeto1, &TForm1::Executar1, u"&Executar F5", "F5", &TForm1::Executar1Click, true},
    {&TForm1::Projeto1, &TForm1::Passoapasso1, u"Passo a &passo", "Ctrl+F5",
     &TForm1::Passoapasso1Click},
    {&TForm1::Projeto1, &TForm1::Proximopasso1, u"Pró&ximo passo", "F10",
     &TForm1::Proximopasso1Click},
    {&TForm1::Projeto1, &TForm1::Continuar1, u"Co&ntinuar", "F9", &TForm1::Continuar1Click},
    {&TForm1::Projeto1, &TForm1::Parar1, u"Pa&rar", "Shift+F5", &TForm1::Parar1Click},
    {&TForm1::Projeto1, &TForm1::Executardevagar1, u"Executar deva&gar", "Ctrl+Shift+F5",
     &TForm1::Executardevagar1Click},
    {&TForm1::Projeto1, &TForm1::Tamanhodoarquivo1, u"Tamanho do projeto...", "",
     &TForm1::Tamanhodoarquivo1Click},
    {&TForm1::Projeto1, &TForm1::Verificar1, u"&Verificar", "F7", &TForm1::Verificar1Click},
    {&TForm1::Projeto1, &TForm1::Acentos1, u"Acentos para o &DOS (CP 850)", "Ctrl+D",
     &TForm1::Acentos1Click, false, true},
    {&TForm1::Projeto1, &TForm1::Verlote1, u"Ver arquivo de l&ote", "F8", &TForm1::Verlote1Click},
    {&TForm1::Projeto1, &TForm1::Conferir1, u"&Conferir com casos...", "", &TForm1::Conferir1Click},
    {&TForm1::Ajuda1, &TForm1::Ajuda2, u"&Ajuda", "F1", &TForm1::Ajuda2Click},
    {&TForm1::Ajuda1, &TForm1::Sobre1, u"&Sobre", "", &TForm1::Sobre1Click},
};

// The section of the help that explains a failure, by the start of its
// message, offered in the error box with the sections its explanation names.
struct SecaoDaFalha {
  std::string_view comeco;
  QLatin1StringView secao;
};
constexpr SecaoDaFalha kSecoesDasFalhas[] = {
    {"List index out of bounds", QLatin1StringView("16.2")}};
// The ground of the line a step run is about to run, and the colour of the
// counts of the lines that ran, on the program editor's black.
const QColor kCorDoPasso(0x00, 0x00, 0xA0);
const QColor kCorDasContagens(0xFF, 0xFF, 0x00);

// Both of two observers of one build: the progress shown and the map.
class Ambos : public lumivara::Observador {
 public:
  Ambos(lumivara::Observador& a, lumivara::Observador& b) : a_(a), b_(b) {}
  void inicio() override { a_.inicio(), b_.inicio(); }
  void cabecalho(std::size_t linhas) override { a_.cabecalho(linhas), b_.cabecalho(linhas); }
  void progresso(std::size_t k, std::size_t n) override { a_.progresso(k, n), b_.progresso(k, n); }
  void fim() override { a_.fim(), b_.fim(); }
  void falha(const lumivara::Erro& erro) override { a_.falha(erro), b_.falha(erro); }

 private:
  lumivara::Observador& a_;
  lumivara::Observador& b_;
};

// The keys that move the focus from one editor to the other.
constexpr const char* kTrocarFoco[] = {"Ctrl+Tab", "Ctrl+Shift+Tab", "F6", "Shift+F6"};

// The size is in pixels, not points, to match the fixed pixel geometry of the controls.
QFont fonte(const char* familia, int pixels, bool negrito) {
  QFont f(QString::fromLatin1(familia));
  f.setPixelSize(pixels);
  f.setBold(negrito);
  return f;
}

// Setting all three colour groups keeps the editor's colours the same when the window loses focus
// or the editor is disabled.
void colorir(Quadro* editor, const QColor& fundo, const QColor& texto) {
  QPalette paleta = editor->palette();
  for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    paleta.setColor(grupo, QPalette::Base, fundo);
    paleta.setColor(grupo, QPalette::Text, texto);
  }
  editor->setPalette(paleta);
}

}  // namespace

QString TForm1::legenda() { return QStringLiteral(u"Criador de programas - Código Lumivara"); }

QString TForm1::titulo() const {
  if (doprograma_.arquivo.empty()) return legenda();
  return lumivara::qtdecaminho(doprograma_.arquivo.filename()) +
         (doprograma_.modificado ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") +
         legenda();
}

void TForm1::atualizartitulo() { setWindowTitle(titulo()); }

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      tradutor(lumivara::relogiodosistema(), &leitor),
      doprograma_(kPrograma),
      daajuda_(kAjuda) {
  lumivara::prepararfontes();
  lumivara::prepararunidadec();
  setWindowTitle(legenda());
  // Where the system shows it, the task bar names the application.
  setWindowIconText(lumivara::titulodaaplicacao());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(fonte("MS Sans Serif", 11, false));

  auto* cliente = new QWidget(this);
  cliente->setFixedSize(537, 336);
  setCentralWidget(cliente);

  programa = new Quadro(cliente);
  programa->setObjectName(QStringLiteral("programa"));
  programa->setGeometry(0, 0, 353, 337);
  colorir(programa, Qt::black, QColor(0xC0, 0xC0, 0xC0));
  programa->setFont(fonte("Arial", 13, true));
  programa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  programa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  a = new QGroupBox(QStringLiteral("Ajuda do seu programa:"), cliente);
  a->setObjectName(QStringLiteral("a"));
  a->setGeometry(360, 0, 177, 329);

  ajuda = new Quadro(a);
  ajuda->setObjectName(QStringLiteral("ajuda"));
  ajuda->setGeometry(8, 24, 161, 297);
  colorir(ajuda, QColor(0x00, 0x80, 0x00), QColor(0xFF, 0xFF, 0x00));
  ajuda->setFont(fonte("MS Sans Serif", 16, true));
  ajuda->setFrameStyle(QFrame::Box | QFrame::Plain);
  ajuda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ajuda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  setTabOrder(programa, ajuda);
  restaurarcursores();
  doprograma_.editor = programa;
  daajuda_.editor = ajuda;
  for (lumivara::Documento* d : {&doprograma_, &daajuda_}) {
    // "veja a seção 9" in a mark's tooltip.
    connect(d->editor, &Quadro::ligacao, this, [this](const QString& ligacao) {
      if (const QString secao = secaodaligacao(ligacao); !secao.isEmpty())
        lumivara::executarcomando([this, secao] { abrirajuda(secao); });
    });
    // Text with a character outside the code page never enters an editor.
    connect(d->editor, &Quadro::semcodigo, this, [d](char32_t c) {
      lumivara::mostrarerro(lumivara::mensagemsemcodigo(c, QString::fromUtf16(d->tipo.onde)));
    });
    connect(d->editor, &Quadro::naocolado, this, [](const auto& recusados, std::size_t linhas) {
      lumivara::mostrarerro(QString::fromStdString(lumivara::mensagemdacolagem(recusados, linhas)));
    });
    connect(d->editor, &Quadro::textChanged, this, [this, d] {
      const bool antes = d->modificado;
      d->modificado = true;
      if (!antes && d == &doprograma_) atualizartitulo();
    });
  }
  atualizarlote_ = new QTimer(this);
  atualizarlote_->setSingleShot(true);
  atualizarlote_->setInterval(kPausaDoLote);
  // Hidden too: F8 after a pause then shows a listing already built.
  connect(atualizarlote_, &QTimer::timeout, this,
          [this] { lumivara::executarcomando([this] { construirlote(false); }); });
  connect(programa, &Quadro::textChanged, this, &TForm1::lotemudou);
  // The counts of a step run were for the text that ran.
  connect(programa, &Quadro::textChanged, this,
          [this] { programa->definirnotas({}, kCorDasContagens); });
  connect(ajuda, &Quadro::textChanged, this, &TForm1::lotemudou);
  connect(programa, &Quadro::cursorPositionChanged, this, &TForm1::ligarprograma);
  pastadeexemplos =
      lumivara::pastadeexemplos(lumivara::caminhodeqt(QCoreApplication::applicationDirPath()));

  criarmenu();
  Continuar1->setEnabled(false);
  Parar1->setEnabled(false);
  // DOS shows Windows-1252's accents as other letters; code page 850 is what
  // the Windows console of a Brazilian PC uses too.
  Acentos1->setChecked(true);
  tradutor.definirpagina(lumivara::PaginaDoLote::Dos850);
  programa->installEventFilter(this);
  ajuda->installEventFilter(this);
  revisao_ = new Revisao(
      programa, ajuda, &leitor, [this] { return tradutor.pagina(); }, this);
  // The open list follows the texts: each pass that ends refills it.
  connect(revisao_, &Revisao::revisada, this, [this] {
    if (!verificacao_ || !verificacao_->isVisible() || revisao_->ocupada()) return;
    lumivara::executarcomando([this] { verificacao_->mostrar(revisao_->atual()); });
  });

  // Fixed size: the client area plus the menu bar.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect lugar = frameGeometry();
    lugar.moveCenter(tela->availableGeometry().center());
    move(lugar.topLeft());
  }
  programa->setFocus();
}

TForm1::~TForm1() { encerrardos(); }

void TForm1::definirjanelas(TForm2* form2, TForm3* form3, TAboutBox* aboutbox, Ttam* tam) {
  form2_ = form2;
  form3_ = form3;
  // Once the modal help window has closed.
  if (form3_)
    connect(
        form3_, &TForm3::documento, this,
        [this] { lumivara::executarcomando([this] { abrirajuda(); }); }, Qt::QueuedConnection);
  aboutbox_ = aboutbox;
  tam_ = tam;
}

void TForm1::criarmenu() {
  QMenuBar* barra = menuBar();
  for (const MenuDaJanela& m : kMenus) {
    this->*m.menu = barra->addMenu(QString::fromUtf16(m.legenda));
  }
  for (const Item& i : kItens) {
    QMenu* menu = this->*i.menu;
    QAction* acao =
        i.legenda ? menu->addAction(QString::fromUtf16(i.legenda)) : menu->addSeparator();
    this->*i.item = acao;
    acao->setCheckable(i.marcavel);
    if (*i.atalho) {
      const QKeySequence atalho(QString::fromLatin1(i.atalho), QKeySequence::PortableText);
      if (i.teclanalegenda) {
        connect(new QShortcut(atalho, this), &QShortcut::activated, acao, &QAction::trigger);
      } else {
        acao->setShortcut(atalho);
      }
      atalhos_.append(atalho);
    }
    if (i.manipulador) {
      const auto manipulador = i.manipulador;
      connect(acao, &QAction::triggered, this, [this, manipulador] {
        lumivara::executarcomando([this, manipulador] { (this->*manipulador)(); });
      });
    }
  }
  // The examples come after the two ways of opening a file.
  Exemplos1 = new QMenu(QStringLiteral("&Exemplos"), this);
  Exemplos1->setObjectName(QStringLiteral("exemplos"));
  Exemplos1->setToolTipsVisible(true);
  Arquivo1->insertMenu(Salvarcomo1, Exemplos1);
  connect(Exemplos1, &QMenu::aboutToShow, this, &TForm1::preencherexemplos);
  for (const char* tecla : kTrocarFoco) {
    const QKeySequence atalho(QString::fromLatin1(tecla), QKeySequence::PortableText);
    connect(new QShortcut(atalho, this), &QShortcut::activated, this, &TForm1::trocarfoco);
    atalhos_.append(atalho);
  }
}

// An editor claims standard keys (Ctrl+A, C, V, X) before shortcuts are
// matched; the menu's own keys must reach the menu whichever editor has focus.
bool TForm1::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::ShortcutOverride) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const QKeySequence sequencia(tecla->keyCombination());
    if (atalhos_.contains(sequencia)) {
      evento->ignore();
      return true;
    }
  }
  // An Alt chord that opened no menu is a missed command, not text: it must
  // not type its letter. AltGr's characters come without Alt, or as Ctrl+Alt
  // where the system reports AltGr so.
  if (evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const Qt::KeyboardModifiers m = tecla->modifiers();
    if (m.testFlag(Qt::AltModifier) && !m.testFlag(Qt::ControlModifier) &&
        !tecla->text().isEmpty() && tecla->text().at(0).isPrint())
      return true;
  }
  return QMainWindow::eventFilter(objeto, evento);
}

// Creates the dialog on first use and stores it through the reference in the caller's member.
// Later calls return that same dialog and ignore the other arguments.
lumivara::DialogoDeArquivo* TForm1::dialogopronto(lumivara::DialogoDeArquivo*& dialogo,
                                                  const char* nome, const QString& titulo,
                                                  const lumivara::Filtro& filtro, bool salva) {
  if (!dialogo) {
    const lumivara::Filtro filtros[] = {filtro, lumivara::kTodosOsArquivos};
    dialogo = new lumivara::DialogoDeArquivo(this, nome, titulo, filtros, salva);
  }
  return dialogo;
}

lumivara::DialogoDeArquivo* TForm1::dialogodeabrir(lumivara::Documento& documento) {
  return dialogopronto(documento.abrir, documento.tipo.nomeabrir,
                       QString::fromUtf16(documento.tipo.tituloabrir), documento.tipo.filtro,
                       false);
}

lumivara::DialogoDeArquivo* TForm1::dialogodesalvar(lumivara::Documento& documento) {
  return dialogopronto(documento.salvar, documento.tipo.nomesalvar,
                       QString::fromUtf16(documento.tipo.titulosalvar), documento.tipo.filtro,
                       true);
}

lumivara::DialogoDeArquivo* TForm1::oferecer(const lumivara::Documento& documento,
                                             lumivara::DialogoDeArquivo* dialogo) const {
  if (documento.arquivo.empty()) return dialogo;
  const QString arquivo = lumivara::qtdecaminho(documento.arquivo);
  if (dialogo->acceptMode() == QFileDialog::AcceptOpen) {
    // The folder only: the name the dialog chose last stays offered there.
    const QString pasta = lumivara::qtdecaminho(documento.arquivo.parent_path());
    if (dialogo->directory().absolutePath() != QDir(pasta).absolutePath())
      dialogo->setDirectory(pasta);
  } else if (lumivara::napastadeexemplos(documento.arquivo, pastadeexemplos)) {
    // An example cannot be saved over: its name, in the documents folder.
    dialogo->setDirectory(lumivara::qtdecaminho(lumivara::pastadedocumentos()));
    dialogo->selectFile(lumivara::qtdecaminho(documento.arquivo.filename()));
  } else {
    dialogo->selectFile(arquivo);
  }
  return dialogo;
}

lumivara::DialogoDeArquivo* TForm1::abrir() { return dialogodeabrir(doprograma_); }

lumivara::DialogoDeArquivo* TForm1::salvar() { return dialogodesalvar(doprograma_); }

lumivara::DialogoDeArquivo* TForm1::abajuda() { return dialogodeabrir(daajuda_); }

lumivara::DialogoDeArquivo* TForm1::svajuda() { return dialogodesalvar(daajuda_); }

lumivara::DialogoDeArquivo* TForm1::arqexe() {
  return dialogopronto(arqexe_, "arqexe", QStringLiteral(u"Salvar Arquivo Executável"), kFiltroLote,
                       true);
}

lumivara::Documento& TForm1::documentode(const Quadro* editor) {
  return editor == ajuda ? daajuda_ : doprograma_;
}

const lumivara::Documento& TForm1::documentode(const Quadro* editor) const {
  return editor == ajuda ? daajuda_ : doprograma_;
}

bool TForm1::modificado(const Quadro* editor) const { return documentode(editor).modificado; }

// The window's focusWidget still names the last focused child while a menu is open, so a command
// chosen from the menu finds the editor in use. If neither editor has the focus, the program is
// taken.
Quadro* TForm1::editoremfoco() const { return focusWidget() == ajuda ? ajuda : programa; }

void TForm1::trocarfoco() {
  (editoremfoco() == ajuda ? programa : ajuda)->setFocus(Qt::TabFocusReason);
}

int TForm1::perguntar(const lumivara::Documento* documento) {
  // Asked after nothing was typed, the question would teach to answer Não.
  const bool mudou =
      documento ? documento->modificado : doprograma_.modificado || daajuda_.modificado;
  if (!mudou) return QMessageBox::No;
  // With both texts changed, the question says which one its Sim saves.
  const bool nomear = documento && doprograma_.modificado && daajuda_.modificado;
  return lumivara::perguntar(this,
                             nomear ? QString::fromUtf16(documento->tipo.pergunta)
                                    : QStringLiteral(u"Deseja salvar as alterações?"),
                             QStringLiteral("pergunta"));
}

bool TForm1::gravar(lumivara::Documento& documento, const QString& nome) {
  const std::filesystem::path arquivo = lumivara::caminhodeqt(nome);
  std::error_code erro;
  if (!documento.mudancas.nenhuma() && !documento.arquivo.empty() &&
      std::filesystem::equivalent(documento.arquivo, arquivo, erro) &&
      !lumivara::confirmarmudancas(
          this,
          QStringLiteral(u"Salvar grava %1 diferente do que ele era, além do que você mudou. "
                         u"Deseja salvar assim mesmo?")
              .arg(QFileInfo(nome).fileName()),
          documento.mudancas.descrever()))
    return false;
  lumivara::noarquivo(nome, [&] {
    protegerexemplos(arquivo);
    lumivara::exigirarquivocomum(arquivo);
    lumivara::gravareditor(*documento.editor, arquivo, documento.formato);
  });
  documento.modificado = false;
  documento.arquivo = arquivo;
  documento.mudancas = {};  // the file holds the text as it is now
  if (&documento == &doprograma_) lembrarprograma(arquivo);
  return true;
}

bool TForm1::salvardapergunta(lumivara::Documento* documento) {
  if (documento && documento != &doprograma_) return salvarcomo(*documento);
  // The extension is drawn before the file is written, so that the dialog can
  // ask about the very file that will be replaced.
  // The program's own file is saved in place; another name gets the drawn
  // extension.
  const QString proprio =
      doprograma_.arquivo.empty() ? QString() : lumivara::qtdecaminho(doprograma_.arquivo);
  const std::optional<QString> nome =
      oferecer(doprograma_, dialogodesalvar(doprograma_))
          ->escolher([proprio](const QString& escolhido) {
            return escolhido == proprio ? escolhido
                                        : escolhido + kExtensoesSorteadas[lumivara::sortearbit()];
          });
  if (!nome) return false;
  return gravar(doprograma_, *nome);
}

void TForm1::esvaziar(lumivara::Documento& documento) {
  documento.editor->clear();
  documento.modificado = false;
  documento.formato = {};
  documento.arquivo.clear();
  documento.mudancas = {};
  if (&documento == &doprograma_) atualizartitulo();
}

void TForm1::Novo1Click() {
  switch (perguntar(&doprograma_)) {
    case QMessageBox::Yes:
      if (!salvardapergunta(&doprograma_)) return;
      [[fallthrough]];
    case QMessageBox::No: esvaziar(doprograma_); break;
    default: break;
  }
}

void TForm1::abrirdocumento(lumivara::Documento& documento) {
  const std::optional<QString> nome = oferecer(documento, dialogodeabrir(documento))->escolher();
  if (!nome) return;
  // Refused before the question, which would save for nothing.
  lumivara::noarquivo(*nome, [&] { lumivara::exigirarquivocomum(lumivara::caminhodeqt(*nome)); });
  // Sim saves the text about to be replaced.
  switch (perguntar(&documento)) {
    case QMessageBox::Yes:
      if (!salvardapergunta(&documento)) return;
      [[fallthrough]];
    case QMessageBox::No: carregar(documento, lumivara::caminhodeqt(*nome)); break;
    default: break;
  }
}

void TForm1::carregar(Quadro* editor, const std::filesystem::path& arquivo) {
  carregar(documentode(editor), arquivo);
}

void TForm1::carregar(lumivara::Documento& documento, const std::filesystem::path& arquivo) {
  lumivara::MudancasAoSalvar mudancas;
  lumivara::noarquivo(lumivara::qtdecaminho(arquivo), [&] {
    lumivara::exigirarquivocomum(arquivo);  // refused: the editor keeps its text
    try {
      mudancas = lumivara::carregareditor(*documento.editor, arquivo, documento.formato);
    } catch (const lumivara::ErroFormato&) {
      throw;  // refused: the editor keeps its text, changed or not
    } catch (...) {
      // The editor holds what could be read of the file, which a save
      // should not put back over it unasked.
      documento.modificado = false;
      documento.arquivo.clear();
      documento.mudancas = {};
      if (&documento == &doprograma_) atualizartitulo();
      throw;
    }
  });
  documento.modificado = false;
  documento.arquivo = arquivo;
  documento.mudancas = mudancas;
  if (&documento == &doprograma_) lembrarprograma(arquivo);
  if (!mudancas.nenhuma())
    lumivara::avisarmudancas(
        this,
        QStringLiteral(u"%1 abriu, mas salvar o texto por cima dele não o grava de volta byte "
                       u"a byte:")
            .arg(QFileInfo(lumivara::qtdecaminho(arquivo)).fileName()),
        mudancas.descrever());
}

void TForm1::Abrir1Click() { abrirdocumento(doprograma_); }

void TForm1::Abrir2Click() { abrirdocumento(daajuda_); }

bool TForm1::salvarcomo(lumivara::Documento& documento) {
  // A name of no existing file gets the extension.
  const char* extensao = documento.tipo.extensao;
  const std::optional<QString> nome =
      oferecer(documento, dialogodesalvar(documento))
          ->escolher([extensao](const QString& escolhido) {
            return lumivara::arquivoexiste(lumivara::caminhodeqt(escolhido))
                       ? escolhido
                       : escolhido + QString::fromLatin1(extensao);
          });
  if (!nome) return false;
  return gravar(documento, *nome);
}

void TForm1::Salvarcomo1Click() { salvarcomo(doprograma_); }

void TForm1::Salvarcomo2Click() { salvarcomo(daajuda_); }

bool TForm1::compilar(std::string_view prefixodata, lumivara::Observador* tambem) {
  // Whether it succeeds or fails, the caption and cursors of a build are
  // gone once it ends, before anything is shown of its result.
  const auto fim = qScopeGuard([this] {
    atualizartitulo();
    restaurarcursores();
  });
  // The editors cannot change during the build: it runs no event loop.
  lumivara::Progresso progresso(*this, *programa->viewport(), *ajuda->viewport());
  Ambos ambos(progresso, tambem ? *tambem : progresso);
  lumivara::Observador* observador =
      tambem ? static_cast<lumivara::Observador*>(&ambos) : &progresso;
  ++construcoes_;  // what a build carries over may change what F8 shows
  try {
    tradutor.compilarprojeto(lumivara::linhasdoeditor(*programa), lumivara::linhasdoeditor(*ajuda),
                             prefixodata, observador);
    return true;
  } catch (const lumivara::Erro& e) {
    if (e.linha() == 0) throw;
    atualizartitulo();
    restaurarcursores();
    mostrarfalha(e);
    return false;
  }
}

TForm1::Explicacao TForm1::explicar(const lumivara::Erro& erro) {
  Explicacao explicacao;
  try {
    explicacao.mensagem = lumivara::qtdecp1252(erro.what());
  } catch (...) {
    explicacao.mensagem = QString::fromLatin1(erro.what());
  }
  explicacao.detalhes << QStringLiteral("Linha %1").arg(erro.linha());
  explicacao.onde = {erro.linha() - 1, 0};
  // The explanation is a help, not part of the failure: the failure is shown
  // even when it cannot be had.
  try {
    const std::vector<lumivara::Diagnostico>& lista = revisao_->atual();
    const lumivara::Diagnostico* escolhido = nullptr;
    for (const lumivara::Diagnostico& d : lista) {
      if (d.naajuda || d.linha != erro.linha()) continue;
      if (!escolhido || (d.gravidade == lumivara::Gravidade::Erro &&
                         escolhido->gravidade != lumivara::Gravidade::Erro))
        escolhido = &d;
    }
    if (escolhido) {
      explicacao.detalhes << lumivara::qtdecp1252(escolhido->mensagem);
      explicacao.onde.coluna = escolhido->coluna - 1;
      for (const lumivara::ReferenciaDeSecao& r : lumivara::acharreferencias(escolhido->mensagem))
        explicacao.secoes << QString::fromLatin1(r.numero);
    }
    for (const auto& [comeco, secao] : kSecoesDasFalhas)
      if (std::string_view(erro.what()).starts_with(comeco)) explicacao.secoes << secao;
  } catch (...) {
  }
  return explicacao;
}

void TForm1::mostrarfalha(const lumivara::Erro& erro) {
  const Explicacao explicacao = explicar(erro);
  const QString secao =
      lumivara::mostrarerro(explicacao.mensagem, explicacao.detalhes, explicacao.secoes);
  programa->setFocus();
  programa->selecionar(explicacao.onde, explicacao.onde);
  if (!secao.isEmpty()) abrirajuda(secao);
}

void TForm1::lembrarprograma(const std::filesystem::path& arquivo) {
  atualizartitulo();
  leitor.definirpasta(arquivo.parent_path());
  lotemudou();  // TEXTO may find other files now
}

// The viewports have cursors of their own, so setting the window's alone would not restore the
// text cursor over the editors.
void TForm1::restaurarcursores() {
  setCursor(Qt::ArrowCursor);
  programa->viewport()->setCursor(Qt::IBeamCursor);
  ajuda->viewport()->setCursor(Qt::IBeamCursor);
}

void TForm1::Executar1Click() {
  if (!compilar(lumivara::kPrefixoExecutar)) return;
  const std::filesystem::path destino = lumivara::caminhonaunidadec("c:\\windows\\projeto.bat");
  // Written only now that the build succeeded, and atomically: a failed build
  // or write leaves the earlier file whole.
  lumivara::noarquivo(lumivara::qtdecaminho(destino),
                      [&] { lumivara::gravarconteudo(destino, tradutor.compilado().bytes()); });
  if (form2_) form2_->OleContainer1->ligar(destino, tradutor.pagina());
  if (form2_) form2_->exec();
}

TEstadoDoDos* TForm1::estadododos() {
  if (estado_) return estado_;
  estado_ = new TEstadoDoDos(this);
  connect(estado_->proximo, &QPushButton::clicked, Proximopasso1, &QAction::trigger);
  connect(estado_->continuar, &QPushButton::clicked, Continuar1, &QAction::trigger);
  connect(estado_->parar, &QPushButton::clicked, Parar1, &QAction::trigger);
  connect(estado_, &TEstadoDoDos::velocidademudou, this, [this](int pausa) {
    if (sessao_ && sessao_->ativa() && sessao_->ritmo() == SessaoDoPasso::Ritmo::Devagar)
      sessao_->devagar(pausa);
  });
  // A step run's files on drive C as they change.
  auto* arquivos = new QTimer(estado_);
  arquivos->setInterval(500);
  connect(arquivos, &QTimer::timeout, this, [this] {
    if (sessao_ && sessao_->ativa()) estado_->mostrararquivos(lumivara::unidadec());
  });
  arquivos->start();
  estado_->mostrar(nullptr, lumivara::unidadec());
  return estado_;
}

void TForm1::Passoapasso1Click() { iniciarpasso(static_cast<int>(SessaoDoPasso::Ritmo::Passo)); }

void TForm1::Proximopasso1Click() {
  if (!sessao_ || !sessao_->ativa()) return Passoapasso1Click();
  sessao_->passo();
  mostrarpasso();
}

void TForm1::Continuar1Click() {
  if (!sessao_ || !sessao_->ativa()) return;
  sessao_->continuar();
  mostrarpasso();
}

void TForm1::Parar1Click() {
  encerrardos();
  if (sessao_ && sessao_->ativa()) {
    sessao_->parar();
    terminarpasso();
  } else if (sessao_) {
    mostrarpasso();
  }
}

void TForm1::Executardevagar1Click() {
  if (sessao_ && sessao_->ativa()) {
    sessao_->devagar(estadododos()->pausa());
    mostrarpasso();
    return;
  }
  iniciarpasso(static_cast<int>(SessaoDoPasso::Ritmo::Devagar));
}

void TForm1::encerrardos() {
  if (!dos_) return;
  QProcess* dos = std::exchange(dos_, nullptr);
  dos->disconnect(this);
  // DOSBox ignores SIGTERM; killing bwrap ends everything in its namespaces.
  dos->kill();
  dos->waitForFinished(3000);
  dos->deleteLater();
}

void TForm1::iniciarpasso(int ritmo) {
  Parar1Click();
  lumivara::MapaDoLote mapa(tradutor);
  if (!compilar(lumivara::kPrefixoExecutar, &mapa)) return;
  const lumivara::LoteDoPasso lote(tradutor.compilado(), mapa, lumivara::CanalDoPasso::forma());
  canal_ =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumivara-passo-XXXXXX"));
  if (!canal_->isValid())
    throw lumivara::ErroBancada(QStringLiteral(u"Não foi possível criar a pasta do passo a passo"));
  const std::filesystem::path canal = lumivara::caminhodeqt(canal_->path());
  delete sessao_;
  sessao_ = nullptr;
  auto* sessao =
      new SessaoDoPasso(canal, programa->folha().pedacos(), lote.perguntas(), lote.paradas(), this);
  sessao_ = sessao;
  // The step listing under F5's name and in its place, so that DOS shows what
  // F5's run shows; the plain one goes back there when the run ends.
  lotedopasso_ = lumivara::caminhonaunidadec("c:\\windows\\projeto.bat");
  lotesimples_ = std::string(tradutor.compilado().bytes());
  const std::string bytes = lumivara::CanalDoPasso::arquivodopasso(lote);
  lumivara::noarquivo(lumivara::qtdecaminho(lotedopasso_),
                      [&] { lumivara::gravarconteudo(lotedopasso_, bytes); });
  connect(sessao, &SessaoDoPasso::chegou, this, &TForm1::mostrarpasso);
  connect(sessao, &SessaoDoPasso::terminou, this, &TForm1::terminarpasso);
  switch (static_cast<SessaoDoPasso::Ritmo>(ritmo)) {
    case SessaoDoPasso::Ritmo::Passo: break;
    case SessaoDoPasso::Ritmo::Devagar: sessao->devagar(estadododos()->pausa()); break;
    case SessaoDoPasso::Ritmo::Continuar: sessao->continuar(); break;
  }
  QString aviso;
  try {
    dos_ = lumivara::iniciarpasso(lotedopasso_, canal, tradutor.pagina(),
                                  estadododos()->parametros->text(), this, aviso);
  } catch (...) {
    sessao->parar();
    terminarpasso();
    throw;
  }
  // DOSBox closed by its window's button: the run is over.
  connect(dos_, &QProcess::finished, this, [this] {
    if (dos_) dos_->deleteLater();
    dos_ = nullptr;
    if (sessao_ && sessao_->ativa()) {
      sessao_->parar();
      terminarpasso();
    }
  });
  programa->setReadOnly(true);
  programa->definirnotas({}, kCorDasContagens);
  TEstadoDoDos* estado = estadododos();
  if (!estado->isVisible()) {
    estado->move(frameGeometry().topRight() + QPoint(4, 0));
    estado->show();
  }
  mostrarpasso();
  if (!aviso.isEmpty()) lumivara::mostrarerro(aviso);
}

void TForm1::mostrarpasso() {
  if (!sessao_) return;
  const std::size_t linha = sessao_->linha();
  const bool ativa = sessao_->ativa();
  Proximopasso1->setEnabled(true);
  Continuar1->setEnabled(ativa);
  Parar1->setEnabled(ativa || dos_);
  if (ativa && linha > 0) {
    programa->destacarlinhas(linha - 1, linha, kCorDoPasso);
    programa->mostrar({linha - 1, 0});
    if (verlote_ && verlote_->isVisible()) verlote_->destacar(linha - 1, linha - 1);
  } else {
    programa->destacarlinhas(0, 0, kCorDoPasso);
  }
  // The line DOS is held at has not run yet this time.
  const bool segurando = ativa && sessao_->segurando();
  std::vector<QString> notas(sessao_->contagens().size());
  for (std::size_t i = 0; i < notas.size(); ++i) {
    const std::size_t n = sessao_->contagens()[i] - (segurando && i + 1 == linha ? 1 : 0);
    if (n > 0) notas[i] = QStringLiteral(u"×%1").arg(n);
  }
  programa->definirnotas(std::move(notas), kCorDasContagens);
  setWindowTitle(ativa ? QStringLiteral("Passo a passo - ") + titulo() : titulo());
  estadododos()->mostrar(sessao_, lumivara::unidadec());
  estado_->parar->setEnabled(Parar1->isEnabled());
}

void TForm1::terminarpasso() {
  // What F5 writes is there again: the step listing was for this run only.
  if (!lotedopasso_.empty()) {
    const std::filesystem::path destino = std::exchange(lotedopasso_, {});
    lumivara::noarquivo(lumivara::qtdecaminho(destino),
                        [&] { lumivara::gravarconteudo(destino, lotesimples_); });
  }
  programa->setReadOnly(false);
  restaurarcursores();
  mostrarpasso();
}

void TForm1::Fazerarquivoexecutvel1Click() {
  // A name of no existing file gets ".bat", unless it already ends so.
  const std::optional<QString> nome = arqexe()->escolher([](const QString& escolhido) {
    const bool temextensao = escolhido.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive);
    return temextensao || lumivara::arquivoexiste(lumivara::caminhodeqt(escolhido))
               ? escolhido
               : escolhido + QStringLiteral(".bat");
  });
  if (!nome) return;
  const std::filesystem::path destino = lumivara::caminhodeqt(*nome);
  // A name that cannot be written fails before the build, as creating the
  // file would, but an existing file keeps its content until the build is done.
  lumivara::noarquivo(*nome, [&] {
    protegerexemplos(destino);
    recusarfonte(destino);
    lumivara::verificargravacao(destino);
  });
  if (!compilar(lumivara::kPrefixoArquivoExecutavel)) return;
  lumivara::noarquivo(*nome,
                      [&] { lumivara::gravarconteudo(destino, tradutor.compilado().bytes()); });
}

void TForm1::Sair1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* evento) {
  bool fechar = !doprograma_.modificado && !daajuda_.modificado;
  // A failed save keeps the window open, as a cancelled one does.
  if (!fechar) lumivara::executarcomando([this, &fechar] { fechar = podefechar(); });
  if (fechar) {
    QMainWindow::closeEvent(evento);
  } else {
    evento->ignore();
  }
}

bool TForm1::podefechar() {
  switch (lumivara::perguntar(this, QStringLiteral("Deseja salvar o programa?"),
                              QStringLiteral("fechar"))) {
    case QMessageBox::Yes:
      if (doprograma_.modificado && !salvardapergunta()) return false;
      if (daajuda_.modificado && !salvarcomo(daajuda_)) return false;
      return true;
    case QMessageBox::No: return true;
    default: return false;
  }
}

void TForm1::Recortar1Click() { editoremfoco()->cut(); }

void TForm1::Copiar1Click() { editoremfoco()->copy(); }

void TForm1::Colar1Click() { editoremfoco()->paste(); }

void TForm1::Selecionartudo1Click() { editoremfoco()->selectAll(); }

void TForm1::Tamanhodoarquivo1Click() {
  if (!tam_) return;
  const auto contagem = [](std::size_t n) {
    // The conversion to text takes a 32-bit signed number. A larger count is cut to 2147483647,
    // where the cast alone could give a wrong or negative one.
    const auto limitado = std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max());
    return QStringLiteral(u"Nº de linhas: ") +
           lumivara::qtdecp1252(lumivara::inteiroparatexto(static_cast<std::int32_t>(limitado)));
  };
  // blinha counts the program as it stands in the editor, while llinha counts the listing of the
  // last real build, which may be older.
  tam_->blinha->setText(contagem(lumivara::contarlinhas(*programa)));
  tam_->llinha->setText(contagem(tradutor.compilado().size()));
  tam_->exec();
}

TVerificacao* TForm1::verificacao() {
  if (!verificacao_) {
    verificacao_ = new TVerificacao(this);
    connect(verificacao_, &TVerificacao::ir, this,
            [this](bool naajuda, std::size_t linha, std::size_t coluna) {
              Quadro* editor = naajuda ? ajuda : programa;
              const lumivara::Posicao onde{linha - 1, coluna > 0 ? coluna - 1 : 0};
              activateWindow();
              editor->setFocus();
              editor->selecionar(onde, onde);
            });
    connect(verificacao_, &TVerificacao::secao, this, [this](const QString& numero) {
      lumivara::executarcomando([this, numero] { abrirajuda(numero); });
    });
  }
  return verificacao_;
}

void TForm1::abrirajuda(const QString& secao) {
  if (!documentoajuda_) {
    auto janela = std::make_unique<TDocumentoAjuda>(this);
    janela->abrir();
    documentoajuda_ = janela.release();
    documentoajuda_->texto->setFont(programa->font());
  }
  documentoajuda_->show();
  documentoajuda_->raise();
  documentoajuda_->activateWindow();
  if (!secao.isEmpty()) documentoajuda_->irpara(secao);
  documentoajuda_->texto->setFocus();
}

void TForm1::Verificar1Click() {
  TVerificacao* janela = verificacao();
  janela->mostrar(revisao_->atual());
  janela->show();
  janela->raise();
  janela->activateWindow();
  janela->lista->setFocus();
}

// Created on first use. Until then verlote_ is null, which is how lotemudou and ligarprograma know
// that there is nothing to update.
TVerLote* TForm1::verlote() {
  if (!verlote_) {
    verlote_ = new TVerLote(this);
    connect(verlote_, &TVerLote::ir, this, [this](std::size_t de, std::size_t ate) {
      const lumivara::Folha& folha = programa->folha();
      // The selection runs to the end of the last line. If the program has become shorter than the
      // view believes, the column is 0 and no missing line is read.
      const std::size_t fim = ate < folha.pedacos() ? folha.pedaco(ate).size() : 0;
      programa->selecionar({de, 0}, {ate, fim});
      // Asks for the first line of the range to be shown, since the selection just made ends at
      // the last one.
      programa->mostrar({de, 0});
    });
  }
  return verlote_;
}

void TForm1::Verlote1Click() {
  // A failed listing is built again, so that its error box shows.
  if (!verlote_ || !verlote_->atualizado() || !loteemdia_ || loteconstrucao_ != construcoes_)
    construirlote(true);
  TVerLote* janela = verlote();
  janela->show();
  janela->raise();
  ligarprograma();  // the view links only while it is shown
}

void TForm1::construirlote(bool comcaixa) {
  atualizarlote_->stop();
  loteemdia_ = false;
  if (!comcaixa) {
    construirlotealheio();
    return;
  }
  // A copy builds: the window's own translator keeps the last real build
  // (its listing is what "Tamanho do projeto..." counts) and its carried state.
  lumivara::Tradutor copia = tradutor;
  lumivara::MapaDoLote mapa(copia);
  QString falha;
  try {
    copia.compilarprojeto(lumivara::linhasdoeditor(*programa), lumivara::linhasdoeditor(*ajuda),
                          lumivara::kPrefixoExecutar, &mapa);
  } catch (const lumivara::Erro& e) {
    if (e.linha() == 0) throw;
    falha = textodafalha(e);
    mostrarfalha(e);
  }
  // A build that failed stopped before turning its listing into code page 850.
  const lumivara::PaginaDoLote pagina =
      falha.isEmpty() ? copia.pagina() : lumivara::PaginaDoLote::Windows1252;
  verlote()->mostrar(copia.compilado().bytes(), pagina, mapa, falha);
  ligarprograma();
}

QString TForm1::textodafalha(const lumivara::Erro& erro) {
  if (erro.linha() == 0) return lumivara::qtdecp1252(erro.what());
  const Explicacao explicacao = explicar(erro);
  return (QStringList{explicacao.mensagem} + explicacao.detalhes).join(u'\n');
}

void TForm1::construirlotealheio() {
  // The texts and the translator as they are now; the build reads only these.
  auto copia = std::make_shared<lumivara::Tradutor>(tradutor);
  auto leitordacopia = std::make_shared<lumivara::LeitorDeDisco>(leitor);
  auto doprograma = std::make_shared<const lumivara::CopiaDasLinhas>(programa->folha());
  auto daajuda = std::make_shared<const lumivara::CopiaDasLinhas>(ajuda->folha());
  const std::uint64_t versaodoprograma = programa->versao(), versaodaajuda = ajuda->versao();
  const std::uint64_t construcao = construcoes_;
  verlote()->construir(
      [copia, leitordacopia, doprograma, daajuda] {
        copia->definirleitor(leitordacopia.get());
        TVerLote::Construido construido;
        lumivara::MapaDoLote mapa(*copia);
        try {
          copia->compilarprojeto(doprograma->linhas(), daajuda->linhas(),
                                 lumivara::kPrefixoExecutar, &mapa);
          construido.pagina = copia->pagina();
        } catch (const lumivara::Erro&) {
          // It stopped before turning its listing into code page 850.
          construido.falha = std::current_exception();
        }
        construido.bytes = copia->compilado().bytes();
        construido.mapa = mapa;
        return construido;
      },
      [this, versaodoprograma, versaodaajuda, construcao](TVerLote::Construido& construido) {
        // The texts changed while it was built: the pause brings another.
        if (programa->versao() != versaodoprograma || ajuda->versao() != versaodaajuda) return;
        QString falha;
        if (construido.falha) {
          try {
            std::rethrow_exception(construido.falha);
          } catch (const lumivara::Erro& e) {
            falha = textodafalha(e);
          } catch (...) {
            // Out of memory, say: told as any command's failure is.
            lumivara::executarcomando([&] { std::rethrow_exception(construido.falha); });
            return;
          }
        }
        verlote()->mostrar(construido.bytes, construido.pagina, *construido.mapa, falha);
        loteemdia_ = falha.isEmpty();
        loteconstrucao_ = construcao;
        ligarprograma();
      });
}

void TForm1::lotemudou() {
  if (verlote_) verlote_->desatualizar();
  atualizarlote_->start();
}

void TForm1::ligarprograma() {
  if (!verlote_ || !verlote_->isVisible()) return;
  // The anchor may lie before or after the cursor, depending on the direction of the selection, so
  // both ends are ordered below.
  const lumivara::Posicao ancora = programa->ancora();
  const lumivara::Posicao cursor = programa->cursor();
  const std::size_t de = std::min(ancora.linha, cursor.linha);
  std::size_t ate = std::max(ancora.linha, cursor.linha);
  // A selection that ends at the start of a line does not take that line.
  if (ate > de && std::max(ancora, cursor).coluna == 0) --ate;
  verlote_->destacar(de, ate);
}

void TForm1::preencherexemplos() {
  Exemplos1->clear();
  const std::vector<lumivara::Exemplo> exemplos = lumivara::listarexemplos(pastadeexemplos);
  if (exemplos.empty()) {
    // A disabled entry tells the user why the submenu is otherwise empty.
    Exemplos1->addAction(QStringLiteral("Nenhum exemplo encontrado"))->setEnabled(false);
    return;
  }
  for (const lumivara::Exemplo& e : exemplos) {
    QString legenda = e.nome;
    // A single "&" in a menu caption marks the access key, so "A & B" is written "A && B" to
    // appear as intended.
    QAction* acao = Exemplos1->addAction(legenda.replace(u'&', QStringLiteral("&&")));
    acao->setToolTip(e.titulo);
    // The action outlives the list of examples, so the lambda holds its own copy of the path.
    const std::filesystem::path arquivo = e.programa;
    connect(acao, &QAction::triggered, this, [this, arquivo] {
      lumivara::executarcomando([this, arquivo] { abrirexemplo(arquivo); });
    });
  }
}

void TForm1::abrirexemplo(const std::filesystem::path& arquivo) {
  switch (perguntar()) {
    case QMessageBox::Yes:
      if (doprograma_.modificado && !salvardapergunta()) return;
      if (daajuda_.modificado && !salvarcomo(daajuda_)) return;
      break;
    case QMessageBox::No: break;
    default: return;
  }
  carregar(doprograma_, arquivo);
  std::filesystem::path textodeajuda = arquivo;
  textodeajuda.replace_extension(".aju");
  if (lumivara::arquivoexiste(textodeajuda)) {
    carregar(daajuda_, textodeajuda);
  } else {
    esvaziar(daajuda_);  // another program's help would be shown as this one's
  }
}

// Throws when the destination is inside the examples folder. Callers run it before they touch the
// file, so the example stays whole.
void TForm1::protegerexemplos(const std::filesystem::path& destino) const {
  if (lumivara::napastadeexemplos(destino, pastadeexemplos))
    throw lumivara::ErroBancada(
        QStringLiteral(u"Os exemplos não podem ser alterados: salve o programa em outra pasta."));
}

namespace {

// The file a name stands for, following links; nothing for no regular file.
std::optional<std::pair<dev_t, ino_t>> identidade(const std::filesystem::path& nome) {
  struct stat st;
  if (nome.empty() || ::stat(nome.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return std::pair{st.st_dev, st.st_ino};
}

}  // namespace

void TForm1::recusarfonte(const std::filesystem::path& destino) const {
  std::string extensao = destino.extension().string();
  for (char& c : extensao) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extensao == ".lum" || extensao == ".clu" || extensao == ".aju") {
    throw lumivara::ErroBancada(
        QStringLiteral(u"O arquivo de lote não pode ter o nome de um programa ou de uma ajuda "
                       u"(.lum, .clu, .aju): nada foi gravado."));
  }
  const auto alvo = identidade(destino);
  if (!alvo) return;
  for (const auto* documento : {&doprograma_, &daajuda_}) {
    if (identidade(documento->arquivo) != alvo) continue;
    throw lumivara::ErroBancada(
        documento == &doprograma_
            ? QStringLiteral(u"O arquivo de lote substituiria o programa aberto: nada foi gravado.")
            : QStringLiteral(u"O arquivo de lote substituiria a ajuda aberta: nada foi gravado."));
  }
}

void TForm1::Acentos1Click() {
  // Qt switches the check mark before it emits triggered, so isChecked() already gives the new
  // choice.
  tradutor.definirpagina(Acentos1->isChecked() ? lumivara::PaginaDoLote::Dos850
                                               : lumivara::PaginaDoLote::Windows1252);
  // The page changes the bytes of the batch file though no text changed, so the view has to be
  // told here.
  lotemudou();
}

void TForm1::Ajuda2Click() {
  if (form3_) form3_->exec();
}

void TForm1::Sobre1Click() {
  if (aboutbox_) aboutbox_->exec();
}

void TForm1::Conferir1Click() {
  auto* janela = findChild<TConferir*>(QStringLiteral("conferir"), Qt::FindDirectChildrenOnly);
  if (!janela) {
    janela = new TConferir(this);
    janela->entregue = [this] {
      Entregue e;
      const auto texto = [](const Quadro& q) {
        std::string t;
        const lumivara::Folha& f = q.folha();
        for (std::size_t i = 0; i < f.pedacos(); ++i) t.append(f.pedaco(i)).append("\r\n");
        return t;
      };
      e.programa = texto(*programa);
      e.ajuda = texto(*ajuda);
      if (!doprograma_.arquivo.empty()) {
        e.nome = doprograma_.arquivo.filename().string();
        e.pasta = doprograma_.arquivo.parent_path();
      }
      e.pagina = tradutor.pagina();
      return e;
    };
  }
  janela->show();
  janela->raise();
  janela->activateWindow();
}
