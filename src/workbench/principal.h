// The main window TForm1: the program editor `programa`, the help editor
// `ajuda` in its group box, the menu bar from which every command starts, the
// five file dialogs and the one Tradutor that lives as long as the window
// (its `nomedasopcoes` carries over from build to build). Every menu command
// runs inside executarcomando, so a failure ends in the error box and the
// command stops where it failed. Texts cross into Qt only here, through
// texto.h; the translator and the files see Windows-1252 lines.
#pragma once

#include <QMainWindow>
#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

#include "translator/leitordedisco.h"
#include "translator/tradutor.h"
#include "util/formato.h"

class QAction;
class QFileDialog;
class QGroupBox;
class QMenu;
class Quadro;
class TAboutBox;
class TForm2;
class TForm3;
class Ttam;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The windows the commands show; created after this one at start-up.
  void definirjanelas(TForm2* form2, TForm3* form3, TAboutBox* aboutbox, Ttam* tam);

  // The caption of the window outside a build.
  static QString legenda();

  Quadro* programa;
  QGroupBox* a;
  Quadro* ajuda;

  // The file dialogs, each built when first asked for: building one costs
  // more than the rest of the window. A dialog lives as long as the window
  // and offers the name chosen in it last; `salvar` serves both "Salvar
  // como..." and the save question.
  QFileDialog* abrir();
  QFileDialog* salvar();
  QFileDialog* abajuda();
  QFileDialog* svajuda();
  QFileDialog* arqexe();

  QMenu* Arquivo1;
  QMenu* Editar1;
  QMenu* Projeto1;
  QMenu* Ajuda1;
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
  QAction* Ajuda2;
  QAction* Sobre1;

  // Where TEXTO finds files: relative names start from the folder of the
  // program file last opened or saved, else the working folder.
  lumivara::LeitorDeDisco leitor;
  lumivara::Tradutor tradutor;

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
  void Ajuda2Click();
  void Sobre1Click();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void criarmenu();
  // dialogo, built first if it has not been yet.
  QFileDialog* dialogopronto(QFileDialog*& dialogo, const char* nome, const QString& titulo,
                             const QString& filtro, bool salva);
  // Runs dialogo; the chosen name, or nothing when the user cancelled.
  std::optional<QString> escolher(QFileDialog* dialogo);
  // Makes nome the name dialogo offers next time.
  static void lembrar(QFileDialog* dialogo, const QString& nome);

  // The save question; Yes, No or Cancel.
  int perguntar();
  // The save of the question; false when its dialog was cancelled.
  bool salvardapergunta();
  void abrirdocumento(QFileDialog* dialogo, Quadro* editor);
  void salvarcomo(QFileDialog* dialogo, Quadro* editor, const char* extensao);
  // The format of the file editor's text was opened from, which its saves keep.
  lumivara::Formato& formatode(const Quadro* editor);

  // Builds the two texts into tradutor.compilado(), showing the progress.
  void compilar(std::string_view prefixodata);
  // The program's file is now nome: TEXTO looks beside it.
  void lembrarprograma(const std::filesystem::path& arquivo);
  void restaurarcursores();

  QFileDialog* abrir_ = nullptr;
  QFileDialog* salvar_ = nullptr;
  QFileDialog* abajuda_ = nullptr;
  QFileDialog* svajuda_ = nullptr;
  QFileDialog* arqexe_ = nullptr;
  lumivara::Formato formatodoprograma_;
  lumivara::Formato formatodaajuda_;
  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  TAboutBox* aboutbox_ = nullptr;
  Ttam* tam_ = nullptr;
  QList<QKeySequence> atalhos_;  // the menu's shortcuts, which the editors let through
};
