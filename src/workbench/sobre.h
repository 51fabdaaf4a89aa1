// The about box TAboutBox: the product's name, version and purpose on a
// bevelled panel, a two-label text logo on black, and the OK button. It has
// no behaviour beyond closing.
#pragma once

#include <QDialog>
#include <QFrame>

class QLabel;
class QPushButton;

// A panel drawn with a lowered outer bevel around a raised inner one.
class TPainel : public QFrame {
  Q_OBJECT

 public:
  explicit TPainel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  TPainel* Panel1;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* evento) override;
};
