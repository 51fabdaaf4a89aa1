// Dica: the tooltip of an editor's marks when their messages name sections
// of the help ("veja a seção 9"). Qt's tooltip vanishes as the mouse leaves
// the word and takes no click, so this one is a small window of its own at
// the same place, whose references are links: it stays while the mouse is
// on the word, on the tooltip or between them, and a click on a link asks
// for that section (ligacao), as a link of the diagnostics list does.
// Messages that name no section keep Qt's own tooltip.
#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <QTimer>

class Dica : public QLabel {
  Q_OBJECT

 public:
  explicit Dica(QWidget* parent = nullptr);

  // Shows texto (plain; its references become links) near global, the
  // mouse's place over the marked word whose box, in global coordinates,
  // is palavra.
  void mostrar(const QString& texto, const QPoint& global, const QRect& palavra);

 signals:
  // A link was clicked: "secao:N" (see secaodaligacao).
  void ligacao(const QString& ligacao);

 private:
  void seguirmouse();

  QRect palavra_;
  QTimer mouse_;  // hides the tooltip once the mouse is gone from it and the word
};

// Whether texto (plain) names a section of the help.
bool temligacoes(const QString& texto);
// texto (plain) as rich text for a label, each reference to a section of the
// help a link "secao:N".
QString comligacoes(const QString& texto);
// The section a link of comligacoes names; empty for another link.
QString secaodaligacao(const QString& ligacao);
