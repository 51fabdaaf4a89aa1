// The window of the help document: the whole document that ships inside the
// program, read-only in the workbench's own editor, beside the main window
// and not modal, so that a beginner reads it while writing. A list of its
// sections (translator/secoesdaajuda.h) jumps to each and follows the
// reading; a search box finds a text forwards and backwards, accented or not
// ("secao" finds "Seção"). The main window keeps one such window and shows it
// at the section a diagnostic names (irpara); Esc closes it.
//
// The document is read from the program's resource, else from the copy the
// package installs; when neither can be read, abrir() says where the copy
// was expected.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "translator/secoesdaajuda.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Quadro;

class TDocumentoAjuda : public QWidget {
  Q_OBJECT

 public:
  explicit TDocumentoAjuda(QWidget* parent = nullptr);

  // Where the document is looked for, in order: the resource, then the
  // installed copy, whose path the failure names; lugares in their place
  // when it is not empty (tests set it).
  static QStringList lugares;
  static QStringList lugaresdodocumento();
  // The installed copy's path.
  static QString instalado();

  // Reads the document into the view, unless it is there already. Throws
  // ErroBancada, saying where the document was expected, when it cannot.
  void abrir();

  // Scrolls the section numbered numero ("9", "18.6") to the top, the caret
  // on its heading; false, and the view as it was, when there is none.
  bool irpara(const QString& numero);

  // Selects the next (or, with paratras, the previous) place of the search
  // box's text, going round the document's end; false when there is none.
  bool buscar(bool paratras = false);

  const std::vector<lumivara::SecaoDaAjuda>& secoes() const { return secoes_; }

  Quadro* texto;
  QListWidget* lista;  // the sections
  QLineEdit* busca;
  QPushButton* anterior;
  QPushButton* proxima;
  QLabel* situacao;  // what the search found, when it found nothing

 private:
  void cursornotexto();

  std::vector<lumivara::SecaoDaAjuda> secoes_;
  std::vector<std::string> dobradas_;  // the lines folded for the search
  bool movendo_ = false;               // the list follows the caret, not the other way
};
