// The main window TForm1: the program editor `programa`, the help editor
// `ajuda` in its group box, the menu bar from which every command starts, the
// five file dialogs and the one Tradutor that lives as long as the window
// (its `nomedasopcoes` carries over from build to build). Every menu command
// runs inside executarcomando, so a failure ends in the error box and the
// command stops where it failed. Texts cross into Qt only here, through
// texto.h; the translator and the files see Windows-1252 lines.
//
// Each editor's text is a Documento, which knows whether it changed since it
// was last opened, saved or emptied by "&Novo": closing the window with a
// changed text asks first, so no way out of the workbench loses what the user
// typed. The window keeps the one Revisao that finds the diagnostics of both
// texts; every command that shows them takes its result.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/folha.h"
#include "translator/leitordedisco.h"
#include "translator/mapadolote.h"
#include "translator/tradutor.h"
#include "util/formato.h"
#include "workbench/dialogodearquivo.h"
#include "workbench/documento.h"

class QAction;
class QCloseEvent;
class QGroupBox;
class QMenu;
class QProcess;
class QTemporaryDir;
class QTimer;
class Quadro;
class Revisao;
class SessaoDoPasso;
class TAboutBox;
class TDocumentoAjuda;
class TEstadoDoDos;
class TForm2;
class TForm3;
class Ttam;
class TVerificacao;
class TVerLote;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The windows the commands show; created after this one at start-up.
  void definirjanelas(TForm2* form2, TForm3* form3, TAboutBox* aboutbox, Ttam* tam);

  // The caption of the window outside a build with no program file.
  static QString legenda();
  // The caption outside a build: the program file's name, with a star when
  // the program changed since it was opened or saved, before legenda().
  QString titulo() const;

  Quadro* programa;
  QGroupBox* a;
  Quadro* ajuda;

  // The file dialogs, each built when first asked for: building one costs
  // more than the rest of the window. A dialog lives as long as the window
  // and offers the name chosen in it last; `salvar` serves both "Salvar
  // como..." and the save question.
  lumivara::DialogoDeArquivo* abrir();
  lumivara::DialogoDeArquivo* salvar();
  lumivara::DialogoDeArquivo* abajuda();
  lumivara::DialogoDeArquivo* svajuda();
  lumivara::DialogoDeArquivo* arqexe();

  // The diagnostics window, built when first asked for.
  TVerificacao* verificacao();
  // The batch listing's window, built when first asked for.
  TVerLote* verlote();
  // Shows the help document's window (one, built when first asked for) at
  // the section numbered secao, or where it was for none. Throws ErroBancada
  // when the document cannot be read.
  void abrirajuda(const QString& secao = {});
  TDocumentoAjuda* documentoajuda() const { return documentoajuda_; }
  // The step run's window, built when first asked for.
  TEstadoDoDos* estadododos();
  // The step run under way or last ended; none before the first.
  SessaoDoPasso* sessaodopasso() const { return sessao_; }
  // The DOSBox of the step run, while it runs.
  QProcess* dosdopasso() const { return dos_; }
  // What finds the diagnostics of both texts as they are typed.
  Revisao* revisao() const { return revisao_; }

  // Whether the editor's text changed since it was last opened, saved or
  // emptied by "&Novo" (or since start-up).
  bool modificado(const Quadro* editor) const;
  // The editor the edit commands act on: `ajuda` when it has the focus.
  Quadro* editoremfoco() const;

  QMenu* Arquivo1;
  QMenu* Editar1;
  QMenu* Projeto1;
  QMenu* Ajuda1;
  QMenu* Exemplos1;  // in Arquivo1, filled from pastadeexemplos each time it opens
  QAction* Novo1;
  QAction* Abrir1;
  QAction* Abrir2;
  QAction* Salvarcomo1;
  QAction* Salvarcomo2;
  QAction* Fazerarquivoexecutvel1;
  QAction* N1;
  QAction* Imprimir1;
  QAction* Sair1;
  QAction* Recortar1;
  QAction* Copiar1;
  QAction* Colar1;
  QAction* Selecionartudo1;
  QAction* Executar1;
  QAction* Tamanhodoarquivo1;
  QAction* Verificar1;
  QAction* Acentos1;
  QAction* Verlote1;
  QAction* Passoapasso1;
  QAction* Proximopasso1;
  QAction* Continuar1;
  QAction* Parar1;
  QAction* Executardevagar1;
  QAction* Conferir1;
  QAction* Ajuda2;
  QAction* Sobre1;

  // Where TEXTO finds files: relative names start from the folder of the
  // program file last opened or saved, else the working folder.
  lumivara::LeitorDeDisco leitor;
  lumivara::Tradutor tradutor;

  // Where the example programs are (exemplos.h); empty when none was found.
  // Nothing is ever written into it.
  std::filesystem::path pastadeexemplos;

  // Loads arquivo into editor (programa or ajuda) as "&Abrir..." and "&Abrir
  // ajuda..." do once the name is chosen: the one way a file enters an
  // editor, also from the command line. Throws on failure.
  void carregar(Quadro* editor, const std::filesystem::path& arquivo);

  // Menu handlers. They throw on failure; the menu runs them through
  // executarcomando.
  void Novo1Click();
  void Abrir1Click();
  void Abrir2Click();
  void Salvarcomo1Click();
  void Salvarcomo2Click();
  void Fazerarquivoexecutvel1Click();
  void Sair1Click();
  void Recortar1Click();
  void Copiar1Click();
  void Colar1Click();
  void Selecionartudo1Click();
  void Executar1Click();
  void Tamanhodoarquivo1Click();
  // Lists the diagnostics of both texts in the window verificacao().
  void Verificar1Click();
  // Builds from now on write code page 850 when checked, Windows-1252 when not.
  void Acentos1Click();
  // Shows in verlote() the listing F5 would build now, without writing it
  // and without changing what "Tamanho do projeto..." counts.
  void Verlote1Click();
  // Runs the program in DOS as F5 does, held before each line that makes
  // batch lines: the line is highlighted in the editor (and in the batch
  // view), and Próximo passo runs it.
  void Passoapasso1Click();
  // Runs the line DOS is held at; starts a step run when none is under way.
  void Proximopasso1Click();
  // Runs the rest of the program without stopping.
  void Continuar1Click();
  // Ends the step run and its DOSBox.
  void Parar1Click();
  // Runs the program highlighting each line, at the speed of the Estado do
  // DOS window; a step run under way goes on so.
  void Executardevagar1Click();
  // Runs the editors' program against a cases file in a window of its own.
  void Conferir1Click();
  // Opens an example program and its help text beside it, after the save
  // question, as "&Abrir..." and "&Abrir ajuda..." would.
  void abrirexemplo(const std::filesystem::path& arquivo);
  void Ajuda2Click();
  void Sobre1Click();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // Sair, Alt+F4 and the title bar's close button all end here.
  void closeEvent(QCloseEvent* evento) override;

 private:
  void criarmenu();
  // dialogo, built first if it has not been yet.
  lumivara::DialogoDeArquivo* dialogopronto(lumivara::DialogoDeArquivo*& dialogo, const char* nome,
                                            const QString& titulo, const lumivara::Filtro& filtro,
                                            bool salva);

  // The document editor shows: programa's or ajuda's.
  lumivara::Documento& documentode(const Quadro* editor);
  const lumivara::Documento& documentode(const Quadro* editor) const;
  // The document's dialogs, built first if they have not been yet.
  lumivara::DialogoDeArquivo* dialogodeabrir(lumivara::Documento& documento);
  lumivara::DialogoDeArquivo* dialogodesalvar(lumivara::Documento& documento);
  // dialogo, made to offer documento's file: a save dialog its folder and
  // name, so that confirming saves in place; an open dialog its folder.
  lumivara::DialogoDeArquivo* oferecer(const lumivara::Documento& documento,
                                       lumivara::DialogoDeArquivo* dialogo) const;

  // The save question before documento's text is replaced (or before both
  // are, without one); Yes, No or Cancel.
  int perguntar(const lumivara::Documento* documento = nullptr);
  // The save of the question, of documento (the program without one); false
  // when its dialog was cancelled.
  bool salvardapergunta(lumivara::Documento* documento = nullptr);
  void abrirdocumento(lumivara::Documento& documento);
  // Loads arquivo into documento, as carregar does.
  void carregar(lumivara::Documento& documento, const std::filesystem::path& arquivo);
  // Empties documento as "&Novo" does: a new text is saved in the system's
  // own format.
  void esvaziar(lumivara::Documento& documento);
  // false when the dialog was cancelled.
  bool salvarcomo(lumivara::Documento& documento);
  // Writes documento to nome; its text is then saved. Over the file it was
  // read from, when that changes more than the text, asks first: false when
  // the answer was not to save.
  bool gravar(lumivara::Documento& documento, const QString& nome);
  // The question on closing with changed text; true when the window may close.
  bool podefechar();
  // Moves the focus to the other editor.
  void trocarfoco();

  // Builds the two texts into tradutor.compilado(), showing the progress.
  // False when it failed at a program line: the error box was shown, with
  // the line's explanation, and the caret stands on that line.
  bool compilar(std::string_view prefixodata, lumivara::Observador* tambem = nullptr);
  void mostrarfalha(const lumivara::Erro& erro);
  // A failed build as the error box shows it: the message, then its line and
  // that line's explanation; onde is where the caret goes.
  struct Explicacao {
    QString mensagem;
    QStringList detalhes;
    lumivara::Posicao onde;
    QStringList secoes;  // of the help, named in the explanation
  };
  Explicacao explicar(const lumivara::Erro& erro);
  // Builds the texts into the batch view, as F5 would and without writing;
  // comcaixa: a failure is also shown as F5 shows it.
  void construirlote(bool comcaixa);
  // The same after a pause in the typing, on the view's own thread.
  void construirlotealheio();
  // A failed build's message with its line and explanation, as the view shows it.
  QString textodafalha(const lumivara::Erro& erro);
  // The texts or what their build reads changed: the batch view drops its
  // links and builds again after a pause.
  void lotemudou();
  // The editor's cursor moved: the batch view marks that line's batch lines.
  void ligarprograma();
  void preencherexemplos();
  // Refuses a write into the examples folder.
  void protegerexemplos(const std::filesystem::path& destino) const;
  // Refuses a batch file over the open program's or help's own file (by any
  // name) or named as a program or a help is, before anything is written.
  void recusarfonte(const std::filesystem::path& destino) const;
  // The program's file is now nome: TEXTO looks beside it.
  void lembrarprograma(const std::filesystem::path& arquivo);
  // The caption and cursors outside a build.
  void restaurarcursores();
  void atualizartitulo();
  // Starts a step run going at ritmo.
  void iniciarpasso(int ritmo);
  // DOS reached a line, or the run's state changed: the marks follow it.
  void mostrarpasso();
  // The step run ended (at its end, by Parar, by its window's closing).
  void terminarpasso();
  // Ends the step run's DOSBox, when it runs.
  void encerrardos();

  lumivara::Documento doprograma_;
  lumivara::Documento daajuda_;
  lumivara::DialogoDeArquivo* arqexe_ = nullptr;
  Revisao* revisao_ = nullptr;
  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  TAboutBox* aboutbox_ = nullptr;
  Ttam* tam_ = nullptr;
  TVerificacao* verificacao_ = nullptr;
  TVerLote* verlote_ = nullptr;
  TDocumentoAjuda* documentoajuda_ = nullptr;
  TEstadoDoDos* estado_ = nullptr;
  SessaoDoPasso* sessao_ = nullptr;
  QProcess* dos_ = nullptr;
  std::unique_ptr<QTemporaryDir> canal_;  // the step run's drive Y
  std::string lotesimples_;               // the plain listing, written back at the run's end
  std::filesystem::path lotedopasso_;     // where the step listing was written
  QTimer* atualizarlote_;          // the pause in typing after which the batch view is built again
  std::uint64_t construcoes_ = 0;  // builds of tradutor itself, which carry state over
  std::uint64_t loteconstrucao_ = 0;  // construcoes_ when the view's listing was taken
  bool loteemdia_ = false;            // the view's listing came from a pause's build that succeeded
  QList<QKeySequence> atalhos_;       // the menu's shortcuts, which the editors let through
};
