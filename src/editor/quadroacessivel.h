// The editor as assistive technology sees it (a screen reader through AT-SPI,
// for one): an editable multi-line text with a cursor and one selection,
// read by characters, words and lines and edited through offsets in
// Quadro::toPlainText(). The text is never made whole for a question about a
// place: the offsets are counted from the lines' sizes, and words and lines
// are looked for in the lines around the place.
//
// Quadro tells of its edits, cursor moves and selections itself (see
// acessibilidade.h). The application installs the factory (instalar()), as
// for any widget class of its own, once its QApplication exists.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include <cstddef>

class Quadro;

class QuadroAcessivel : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit QuadroAcessivel(Quadro* quadro);

  // The factory of the editors' interfaces, for QAccessible::installFactory.
  static QAccessibleInterface* fabrica(const QString& classe, QObject* objeto);
  // Installs fabrica; QAccessible keeps it once, however often it is installed.
  static void instalar();

  void* interface_cast(QAccessible::InterfaceType tipo) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text tipo) const override;
  void setText(QAccessible::Text tipo, const QString& texto) override;

  // QAccessibleTextInterface
  void selection(int indice, int* inicio, int* fim) const override;
  int selectionCount() const override;
  void addSelection(int inicio, int fim) override;
  void removeSelection(int indice) override;
  void setSelection(int indice, int inicio, int fim) override;
  int cursorPosition() const override;
  void setCursorPosition(int posicao) override;
  QString text(int inicio, int fim) const override;
  QString textBeforeOffset(int deslocamento, QAccessible::TextBoundaryType tipo, int* inicio,
                           int* fim) const override;
  QString textAfterOffset(int deslocamento, QAccessible::TextBoundaryType tipo, int* inicio,
                          int* fim) const override;
  QString textAtOffset(int deslocamento, QAccessible::TextBoundaryType tipo, int* inicio,
                       int* fim) const override;
  int characterCount() const override;
  QRect characterRect(int deslocamento) const override;
  int offsetAtPoint(const QPoint& ponto) const override;
  void scrollToSubstring(int inicio, int fim) override;
  QString attributes(int deslocamento, int* inicio, int* fim) const override;

  // QAccessibleEditableTextInterface. Text with a character outside the code
  // page is refused, as the editor refuses it when typed or pasted.
  void deleteText(int inicio, int fim) override;
  void insertText(int deslocamento, const QString& texto) override;
  void replaceText(int inicio, int fim, const QString& texto) override;

 private:
  Quadro* quadro() const;
  // An offset as the interface takes it: -1 for the end, -2 for the cursor.
  std::size_t lugar(int deslocamento) const;
  // The item of kind tipo before (lado -1), at (0) or after (1) the offset.
  QString item(int lado, int deslocamento, QAccessible::TextBoundaryType tipo, int* inicio,
               int* fim) const;
};
