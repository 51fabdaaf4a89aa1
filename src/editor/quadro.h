// Quadro, the multi-line editor of the workbench: a plain-text editor without
// line wrapping over a Folha, the editor's lines as Windows-1252 bytes. It
// holds a long document as the files do, converting to Qt's text only what it
// draws (Diagrama lays out the lines, and of a very long line only the part in
// view), so opening and saving cost about what reading and writing the file
// costs, and typing on a line of millions of characters what it costs on a
// short one. Only characters of the code page ever enter it: typed or
// composed text with any other character is refused whole, and the editor
// reports the first such character through semcodigo(); a paste leaves out
// only the lines that have one, and reports them through naocolado().
//
// A drag of the mouse ends with the button's release, or when the editor
// loses the mouse (a dialog, a menu, another window, the focus gone); every
// place it keeps is fitted to the text after each edit.
//
// A lone LF inside a line (a file may hold one) is drawn as the mark U+240A
// and copied as that mark, which is how it comes back in when pasted.
//
// It may colour the words by kind (Diagrama::Paleta) and mark diagnostics
// given from outside (Marcas): a wavy line under the characters, the line
// tinted, the message shown when the mouse rests on them (a message that
// names a section of the help in a tooltip with links, Dica). Marks belong to a
// version of the text; an edit keeps those on the characters it did not
// touch, moved with them, and drops the others.
//
// Screen readers read and edit it through QuadroAcessivel, by offsets in
// toPlainText(), and it tells them of its changes (acessibilidade.h).
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "editor/acessibilidade.h"
#include "editor/diagrama.h"
#include "editor/folha.h"
#include "editor/marcas.h"
#include "editor/movimento.h"
#include "util/recusa.h"

class Dica;

class Quadro : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit Quadro(QWidget* parent = nullptr);
  ~Quadro() override;

  const lumivara::Folha& folha() const noexcept { return folha_; }

  // Replaces the text with the lines of a text file's bytes (see
  // Folha::carregar); the cursor goes to the start, the undo history is
  // forgotten.
  void carregar(std::string bytes);
  // The text as Qt text, line breaks as '\n'. setPlainText refuses a text
  // with a character outside the code page, leaving the editor unchanged, and
  // returns false.
  QString toPlainText() const;
  bool setPlainText(const QString& texto);

  lumivara::Posicao cursor() const noexcept { return cursor_; }
  lumivara::Posicao ancora() const noexcept { return ancora_; }
  bool temselecao() const noexcept { return cursor_ != ancora_; }
  QString selectedText() const;
  // Selects from ancora to cursor (both moved into the text) and shows the cursor.
  void selecionar(lumivara::Posicao ancora, lumivara::Posicao cursor);

  // Inserts texto in place of the selection, whole; false, and
  // nothing changed, when a character is outside the code page.
  bool inserir(const QString& texto);
  // The same in place of the text between de and ate; the cursor ends after
  // texto, nothing selected.
  bool substituir(lumivara::Posicao de, lumivara::Posicao ate, const QString& texto);

  // Replaces the text between de and ate with bytes (pieces separated by
  // Folha::kQuebra) and forgets the undo history (Folha::reescrever), the
  // cursor and the view staying where they were: for an owner that changes
  // a text it shows, a part at a time.
  void reescrever(lumivara::Posicao de, lumivara::Posicao ate, std::string_view bytes);

  // Places as offsets in toPlainText(), where a line break is one character,
  // counted from the lines' sizes without making the text: each costs a pass
  // over the lines before the place. An offset past the end is the end.
  std::size_t deslocamento(lumivara::Posicao p) const;
  lumivara::Posicao posicaode(std::size_t deslocamento) const;
  std::size_t caracteres() const { return deslocamento(folha_.fim()); }

  // The place under a point of the viewport: the nearest place between two
  // characters, or with nocaractere the place before the character under it.
  lumivara::Posicao posicaoem(QPoint ponto, bool nocaractere = false) const;
  // The box of the character after p in the viewport (at the end of a line, a
  // space's width).
  QRect caixade(lumivara::Posicao p) const;
  // Scrolls so that p is in view.
  void mostrar(lumivara::Posicao p);

  // Words coloured by kind, or all in the text colour without a paleta.
  void definircores(const std::optional<Diagrama::Paleta>& paleta);

  // A read-only editor is read, moved in, selected and copied from as any,
  // but neither keys, nor input methods, nor the clipboard, nor assistive
  // technology change its text; its owner still does (carregar, substituir).
  void setReadOnly(bool somenteleitura);
  bool isReadOnly() const noexcept { return somenteleitura_; }

  // Lines [primeira, fim) drawn on a ground of cor across the view (none
  // when fim <= primeira), below the selection.
  void destacarlinhas(std::size_t primeira, std::size_t fim, const QColor& cor);
  std::pair<std::size_t, std::size_t> linhasdestacadas() const noexcept { return destaque_; }

  // A short note at the right edge of each line (notas[i] for line i; none
  // past its end), such as how many times a line ran, drawn in cor; empty for none.
  void definirnotas(std::vector<QString> notas, const QColor& cor);
  const std::vector<QString>& notas() const noexcept { return notas_; }

  using Marca = Marcas::Marca;
  // Counts the edits: marks found on an older text must not be shown.
  std::uint64_t versao() const noexcept { return versao_; }
  // Shows marcas (in any order), found on the text at versao; when the text
  // has changed since, keeps the marks it has and returns false.
  bool definirmarcas(std::uint64_t versao, std::vector<Marca> marcas);
  // The marks shown, in place order.
  std::vector<Marca> marcas() const;
  // The messages of the marks on a line, one a line; empty when none.
  QString mensagensdalinha(std::size_t linha) const;

  // The distance between tab stops, in pixels.
  static constexpr int kTabulacao = static_cast<int>(Diagrama::kTabulacao);

 public slots:
  void clear();
  void cut();
  void copy();
  void paste();
  void selectAll();
  void undo();
  void redo();

 signals:
  void textChanged();
  // The cursor or the selection may have moved (also after an edit).
  void cursorPositionChanged();
  // Typed, composed or given text was refused because of this character,
  // which has no byte in the code page.
  void semcodigo(char32_t caractere);
  // A link of a mark's tooltip was clicked: a section of the help, "secao:N"
  // (see dica.h).
  void ligacao(const QString& ligacao);
  // A paste of linhas lines left out the lines of recusados, each with a
  // character the code page lacks; its other lines went in.
  void naocolado(const std::vector<lumivara::CaractereRecusado>& recusados, std::size_t linhas);

 protected:
  bool event(QEvent* evento) override;
  bool viewportEvent(QEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void inputMethodEvent(QInputMethodEvent* evento) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery consulta) const override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void timerEvent(QTimerEvent* evento) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* evento) override;

 private:
  using Mover = lumivara::Mover;

  lumivara::Posicao destino(Mover para) const;
  void mover(Mover para, bool estender);
  // Replaces the selection with bytes (pieces separated by Folha::kQuebra).
  void substituirselecao(std::string_view bytes, lumivara::Juntar juntar = lumivara::Juntar::nao);
  // The bytes of a Qt text, or nothing (and semcodigo) for a character without one.
  std::optional<std::string> bytesde(const QString& texto);
  // Pastes texto in place of the selection, leaving out its lines that have a
  // character outside the code page (and naocolado).
  void colar(const QString& texto);
  void apagar(Mover ate);
  // Undoes or redoes a step with passo, Folha::desfazer or Folha::refazer.
  void voltar(bool (lumivara::Folha::*passo)(lumivara::Posicao&, lumivara::Posicao&));
  // After an edit of the text from de on, the new text ending at ate.
  void mudou(lumivara::Posicao de, lumivara::Posicao ate);
  // After the whole text was replaced: cursor, scrolling and composing anew.
  // antes: the number of characters before, when accessibility listens.
  void recomecar(std::size_t antes);
  void cursormudou(bool rolar = true);
  // Draws again the lines de to ate (those in view of them).
  void redesenhar(std::size_t de, std::size_t ate);
  void atualizarbarras();
  void piscar(bool ligar);
  // Ends a drag of the mouse as its release does: when the button is
  // released, and when the editor loses the mouse without a release.
  void terminararrasto();
  int alturadalinha() const;
  int linhasvisiveis() const;
  // Where line 0 starts in the viewport, scrolling included: far outside
  // any int when the view is deep into a long line or a long text.
  QPointF origem() const;
  // How far the view is scrolled sideways, in pixels: the scroll bar counts
  // in steps of escalax_ pixels, so that its int holds any line's width.
  qreal rolagemx() const;
  void rolarx(qreal x);

  lumivara::Folha folha_;
  lumivara::Posicao cursor_;
  lumivara::Posicao ancora_;
  qreal xdesejado_ = -1;  // the column kept while moving up and down
  QString preedicao_;     // an input method's text being composed
  QBasicTimer pisca_;
  bool cursorvisivel_ = false;
  std::size_t desenhadas_[2] = {0, 0};  // the lines of the selection last drawn
  QBasicTimer rolagem_;                 // scrolls while the mouse drags a selection outside
  bool arrastando_ = false;
  bool porpalavras_ = false;  // a double click started the drag
  lumivara::Posicao palavra_[2];
  qreal largura_ = 0;  // the widest line known, in pixels
  bool larguravelha_ = true;
  std::size_t maior_ = 0;         // the longest line, unless maiorvelho_
  std::size_t tamanhomaior_ = 0;  // its size when last known
  bool maiorvelho_ = true;
  qreal escalax_ = 1;
  Diagrama diagrama_{folha_};
  std::uint64_t versao_ = 0;
  Marcas marcas_;
  std::size_t pedacosantes_;  // of the text before the last edit
  bool somenteleitura_ = false;
  std::pair<std::size_t, std::size_t> destaque_{0, 0};  // the lines destacarlinhas() marked
  std::vector<QString> notas_;
  QColor cordasnotas_;
  QColor cordodestaque_;
  lumivara::acessibilidade::Cursor avisado_;
  Dica* dica_ = nullptr;  // the tooltip of messages with links, made when first needed  // what
                          // assistive technology was told last
};
