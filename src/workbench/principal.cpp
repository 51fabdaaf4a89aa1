#include "workbench/principal.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/arquivo.h"
#include "util/gravacao.h"
#include "util/cp1252.h"
#include "util/strnum.h"
#include "workbench/ajuda.h"
#include "workbench/executar.h"
#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"
#include "workbench/pastas.h"
#include "workbench/progresso.h"
#include "workbench/sorteio.h"
#include "workbench/quadro.h"
#include "workbench/sobre.h"
#include "workbench/tamanho.h"
#include "workbench/texto.h"

namespace {

const QString kPrograma = QStringLiteral("no programa");
const QString kAjuda = QStringLiteral("na ajuda do programa");
const QString kFiltroPrograma = QStringLiteral(u"Código Lumivara (*.lum;*.clu)");
const QString kFiltroAjuda = QStringLiteral("Arquivos de ajuda do Lumivara (*.aju)");

// The four menus of the bar, in order.
struct Menu {
  QMenu* TForm1::*menu;
  const char16_t* legenda;
};

constexpr Menu kMenus[] = {
    {&TForm1::Arquivo1, u"&Arquivo"},
    {&TForm1::Editar1, u"&Editar"},
    {&TForm1::Projeto1, u"&Projeto"},
    {&TForm1::Ajuda1, u"&Ajuda"},
};

// The menu table, in order. No caption: a separator. No handler: the item
// does nothing (it still takes its shortcut, so Ctrl+I reaches no editor).
struct Item {
  QMenu* TForm1::*menu;
  QAction* TForm1::*item;
  const char16_t* legenda;
  const char* atalho;  // portable text of QKeySequence; "" for none
  void (TForm1::*manipulador)();
};

constexpr Item kItens[] = {
    {&TForm1::Arquivo1, &TForm1::Novo1, u"&Novo", "Ctrl+N", &TForm1::Novo1Click},
    {&TForm1::Arquivo1, &TForm1::Abrir1, u"&Abrir...", "Ctrl+A", &TForm1::Abrir1Click},
    {&TForm1::Arquivo1, &TForm1::Abrir2, u"&Abrir ajuda...", "Ctrl+J", &TForm1::Abrir2Click},
    {&TForm1::Arquivo1, &TForm1::Salvarcomo1, u"&Salvar como...", "Ctrl+S",
     &TForm1::Salvarcomo1Click},
    {&TForm1::Arquivo1, &TForm1::Salvarcomo2, u"&Salvar ajuda como...", "Ctrl+U",
     &TForm1::Salvarcomo2Click},
    {&TForm1::Arquivo1, &TForm1::Fazerarquivoexecutvel1, u"&Fazer arquivo executável...",
     "Ctrl+E", &TForm1::Fazerarquivoexecutvel1Click},
    {&TForm1::Arquivo1, &TForm1::N1, nullptr, "", nullptr},
    {&TForm1::Arquivo1, &TForm1::Imprimir1, u"&Imprimir", "Ctrl+I", nullptr},
    {&TForm1::Arquivo1, &TForm1::Sair1, u"&Sair", "Alt+F4", &TForm1::Sair1Click},
    {&TForm1::Editar1, &TForm1::Recortar1, u"&Recortar", "Ctrl+X", &TForm1::Recortar1Click},
    {&TForm1::Editar1, &TForm1::Copiar1, u"&Copiar", "Ctrl+C", &TForm1::Copiar1Click},
    {&TForm1::Editar1, &TForm1::Colar1, u"Co&lar", "Ctrl+V", &TForm1::Colar1Click},
    {&TForm1::Editar1, &TForm1::Selecionartudo1, u"&Selecionar tudo", "Ctrl+T",
     &TForm1::Selecionartudo1Click},
    {&TForm1::Projeto1, &TForm1::Executar1, u"&Executar F5", "F5", &TForm1::Executar1Click},
    {&TForm1::Projeto1, &TForm1::Tamanhodoarquivo1, u"Tamanho do projeto...", "",
     &TForm1::Tamanhodoarquivo1Click},
    {&TForm1::Ajuda1, &TForm1::Ajuda2, u"&Ajuda", "F1", &TForm1::Ajuda2Click},
    {&TForm1::Ajuda1, &TForm1::Sobre1, u"&Sobre", "", &TForm1::Sobre1Click},
};

QString qtdecp1252(std::string_view texto) {
  return QString::fromStdU16String(lumivara::cp1252parautf16(texto));
}

QFont fonte(const char* familia, int pixels, bool negrito) {
  QFont f(QString::fromLatin1(familia));
  f.setPixelSize(pixels);
  f.setBold(negrito);
  return f;
}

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

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), tradutor(lumivara::relogiodosistema(), &leitor) {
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
  // Text with a character outside the code page never enters an editor.
  connect(programa, &Quadro::semcodigo, this,
          [](char32_t c) { lumivara::mostrarerro(lumivara::mensagemsemcodigo(c, kPrograma)); });
  connect(ajuda, &Quadro::semcodigo, this,
          [](char32_t c) { lumivara::mostrarerro(lumivara::mensagemsemcodigo(c, kAjuda)); });

  criarmenu();
  programa->installEventFilter(this);
  ajuda->installEventFilter(this);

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

TForm1::~TForm1() = default;

void TForm1::definirjanelas(TForm2* form2, TForm3* form3, TAboutBox* aboutbox, Ttam* tam) {
  form2_ = form2;
  form3_ = form3;
  aboutbox_ = aboutbox;
  tam_ = tam;
}

void TForm1::criarmenu() {
  QMenuBar* barra = menuBar();
  for (const Menu& m : kMenus) {
    this->*m.menu = barra->addMenu(QString::fromUtf16(m.legenda));
  }
  for (const Item& i : kItens) {
    QMenu* menu = this->*i.menu;
    QAction* acao = i.legenda ? menu->addAction(QString::fromUtf16(i.legenda)) : menu->addSeparator();
    this->*i.item = acao;
    if (*i.atalho) {
      const QKeySequence atalho(QString::fromLatin1(i.atalho), QKeySequence::PortableText);
      acao->setShortcut(atalho);
      atalhos_.append(atalho);
    }
    if (i.manipulador) {
      const auto manipulador = i.manipulador;
      connect(acao, &QAction::triggered, this, [this, manipulador] {
        lumivara::executarcomando([this, manipulador] { (this->*manipulador)(); });
      });
    }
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
  return QMainWindow::eventFilter(objeto, evento);
}

QFileDialog* TForm1::dialogopronto(QFileDialog*& dialogo, const char* nome,
                                   const QString& titulo, const QString& filtro, bool salva) {
  if (dialogo) return dialogo;
  dialogo = new QFileDialog(
      this, titulo, lumivara::qtdecaminho(lumivara::caminhonaunidadec("c:\\windows")), filtro);
  dialogo->setObjectName(QString::fromLatin1(nome));
  // Qt's own dialog replaces a file without asking, and can be driven by tests.
  dialogo->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialogo->setAcceptMode(salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog accepts a name that does not exist; reading it then fails.
  dialogo->setFileMode(QFileDialog::AnyFile);
  dialogo->setSizeGripEnabled(true);
  return dialogo;
}

QFileDialog* TForm1::abrir() {
  return dialogopronto(abrir_, "abrir", QStringLiteral(u"Abrir Código Lumivara"),
                       kFiltroPrograma, false);
}

QFileDialog* TForm1::salvar() {
  return dialogopronto(salvar_, "salvar", QStringLiteral(u"Salvar Código Lumivara"),
                       kFiltroPrograma, true);
}

QFileDialog* TForm1::abajuda() {
  return dialogopronto(abajuda_, "abajuda", QStringLiteral("Abrir ajuda Lumivara"), kFiltroAjuda,
                       false);
}

QFileDialog* TForm1::svajuda() {
  return dialogopronto(svajuda_, "svajuda", QStringLiteral("Abrir ajuda Lumivara"), kFiltroAjuda,
                       true);
}

QFileDialog* TForm1::arqexe() {
  return dialogopronto(arqexe_, "arqexe", QStringLiteral(u"Salvar Arquivo Executável"),
                       QStringLiteral("Arquivos de lote (*.bat)"), true);
}

std::optional<QString> TForm1::escolher(QFileDialog* dialogo) {
  if (dialogo->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList nomes = dialogo->selectedFiles();
  if (nomes.isEmpty() || nomes.first().isEmpty()) return std::nullopt;
  lembrar(dialogo, nomes.first());
  return nomes.first();
}

void TForm1::lembrar(QFileDialog* dialogo, const QString& nome) { dialogo->selectFile(nome); }

int TForm1::perguntar() {
  QMessageBox caixa(QMessageBox::NoIcon, QStringLiteral("Pergunta"),
                    QStringLiteral(u"Deseja salvar as alterações?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  caixa.setObjectName(QStringLiteral("pergunta"));
  caixa.setDefaultButton(QMessageBox::Yes);
  caixa.setEscapeButton(QMessageBox::Cancel);
  return caixa.exec();
}

bool TForm1::salvardapergunta() {
  std::optional<QString> nome = escolher(salvar());
  if (!nome) return false;
  *nome += lumivara::sortearbit() == 0 ? QStringLiteral(".lum") : QStringLiteral(".clu");
  lembrar(salvar(), *nome);
  lumivara::gravareditor(*programa, lumivara::caminhodeqt(*nome), formatodoprograma_);
  lembrarprograma(lumivara::caminhodeqt(*nome));
  return true;
}

void TForm1::Novo1Click() {
  switch (perguntar()) {
    case QMessageBox::Yes:
      if (!salvardapergunta()) return;
      programa->clear();
      formatodoprograma_ = {};  // a new text is saved in the system's own format
      break;
    case QMessageBox::No:
      programa->clear();
      formatodoprograma_ = {};
      break;
    default:
      break;
  }
}

void TForm1::abrirdocumento(QFileDialog* dialogo, Quadro* editor) {
  const std::optional<QString> nome = escolher(dialogo);
  if (!nome) return;
  switch (perguntar()) {
    case QMessageBox::Yes:
      if (!salvardapergunta()) return;
      [[fallthrough]];
    case QMessageBox::No:
      carregar(editor, lumivara::caminhodeqt(*nome));
      break;
    default:
      break;
  }
}

void TForm1::carregar(Quadro* editor, const std::filesystem::path& arquivo) {
  lumivara::carregareditor(*editor, arquivo, formatode(editor));
  if (editor == programa) lembrarprograma(arquivo);
}

void TForm1::Abrir1Click() { abrirdocumento(abrir(), programa); }

void TForm1::Abrir2Click() { abrirdocumento(abajuda(), ajuda); }

void TForm1::salvarcomo(QFileDialog* dialogo, Quadro* editor, const char* extensao) {
  std::optional<QString> nome = escolher(dialogo);
  if (!nome) return;
  if (!lumivara::arquivoexiste(lumivara::caminhodeqt(*nome))) {
    *nome += QString::fromLatin1(extensao);
    lembrar(dialogo, *nome);
  }
  lumivara::gravareditor(*editor, lumivara::caminhodeqt(*nome), formatode(editor));
  if (editor == programa) lembrarprograma(lumivara::caminhodeqt(*nome));
}

lumivara::Formato& TForm1::formatode(const Quadro* editor) {
  return editor == programa ? formatodoprograma_ : formatodaajuda_;
}

void TForm1::Salvarcomo1Click() { salvarcomo(salvar(), programa, ".lum"); }

void TForm1::Salvarcomo2Click() { salvarcomo(svajuda(), ajuda, ".aju"); }

void TForm1::compilar(std::string_view prefixodata) {
  // The editors cannot change during the build: it runs no event loop.
  lumivara::Progresso progresso(*this, *programa->viewport(), *ajuda->viewport());
  try {
    tradutor.compilarprojeto(lumivara::linhasdoeditor(*programa), lumivara::linhasdoeditor(*ajuda),
                             prefixodata, &progresso);
  } catch (...) {
    progresso.concluir();  // also for failures that are no Erro
    throw;
  }
}

void TForm1::lembrarprograma(const std::filesystem::path& arquivo) {
  leitor.definirpasta(arquivo.parent_path());
}

void TForm1::restaurarcursores() {
  setCursor(Qt::ArrowCursor);
  programa->viewport()->setCursor(Qt::IBeamCursor);
  ajuda->viewport()->setCursor(Qt::IBeamCursor);
}

void TForm1::Executar1Click() {
  compilar(lumivara::kPrefixoExecutar);
  const std::filesystem::path destino = lumivara::caminhonaunidadec("c:\\windows\\projeto.bat");
  // Written only now that the build succeeded, and atomically: a failed build
  // or write leaves the earlier file whole.
  lumivara::gravarconteudo(destino, tradutor.compilado().bytes());
  if (form2_) form2_->OleContainer1->ligar(destino);
  setWindowTitle(legenda());
  restaurarcursores();
  if (form2_) form2_->exec();
}

void TForm1::Fazerarquivoexecutvel1Click() {
  std::optional<QString> nome = escolher(arqexe());
  if (!nome) return;
  if (!lumivara::arquivoexiste(lumivara::caminhodeqt(*nome))) {
    *nome += QStringLiteral(".bat");
    lembrar(arqexe(), *nome);
  }
  const std::filesystem::path destino = lumivara::caminhodeqt(*nome);
  // A name that cannot be written fails before the build, as creating the
  // file would, but an existing file keeps its content until the build is done.
  lumivara::verificargravacao(destino);
  compilar(lumivara::kPrefixoArquivoExecutavel);
  lumivara::gravarconteudo(destino, tradutor.compilado().bytes());
  restaurarcursores();
}

void TForm1::Sair1Click() { close(); }

void TForm1::Recortar1Click() { programa->cut(); }

void TForm1::Copiar1Click() { programa->copy(); }

void TForm1::Colar1Click() { programa->paste(); }

void TForm1::Selecionartudo1Click() { programa->selectAll(); }

void TForm1::Tamanhodoarquivo1Click() {
  if (!tam_) return;
  const auto contagem = [](std::size_t n) {
    const auto limitado = std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max());
    return QStringLiteral(u"Nº de linhas: ") +
           qtdecp1252(lumivara::inteiroparatexto(static_cast<std::int32_t>(limitado)));
  };
  tam_->blinha->setText(contagem(lumivara::contarlinhas(*programa)));
  tam_->llinha->setText(contagem(tradutor.compilado().size()));
  tam_->exec();
}

void TForm1::Ajuda2Click() {
  if (form3_) form3_->exec();
}

void TForm1::Sobre1Click() {
  if (aboutbox_) aboutbox_->exec();
}
