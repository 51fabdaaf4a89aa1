// The four secondary windows: their layout and texts as the main window
// shows them, every text whole in the fonts that stand in for MS Sans Serif,
// the ways out of the modal dialogs (Ttam must not be left but through its
// button), and the help object, which must hand the system's text program a
// file holding exactly the help document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "workbench/ajuda.h"
#include "workbench/executar.h"
#include "workbench/sobre.h"
#include "workbench/tamanho.h"

namespace {

// The application object and Qt's test mode for the user's folders (the help
// document must not land in the real data folder) come from the program's main.
class Janelas : public ::testing::Test {};

// Runs dialogo->exec() while acao drives it from inside the modal loop. A
// dialog that will not close is closed by force after a few seconds, with a
// result no button gives, so a fault fails the test instead of hanging it.
constexpr int kPreso = 4242;
int executar(QDialog* dialogo, const std::function<void()>& acao) {
  QTimer::singleShot(0, dialogo, acao);
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, dialogo, [dialogo] { dialogo->done(kPreso); });
  guarda.start(5000);
  return dialogo->exec();
}

TEST_F(Janelas, TamanhoTemOLayoutDoProjeto) {
  Ttam tam;
  EXPECT_EQ(tam.windowTitle(), QStringLiteral("Tamanho do projeto"));
  EXPECT_EQ(tam.size(), QSize(278, 156));
  EXPECT_EQ(tam.GroupBox1->geometry(), QRect(0, 0, 193, 49));
  EXPECT_EQ(tam.GroupBox1->title(), QStringLiteral(u"Código Lumivara:"));
  EXPECT_EQ(tam.GroupBox2->geometry(), QRect(80, 56, 193, 49));
  EXPECT_EQ(tam.GroupBox2->title(), QStringLiteral(u"Arquivo de lotes (última compilação):"));
  for (QLabel* rotulo : {tam.blinha, tam.llinha}) {
    EXPECT_EQ(rotulo->pos(), QPoint(8, 24));
    EXPECT_EQ(rotulo->text(), QStringLiteral(u"Nº de linhas: "));
  }
  EXPECT_EQ(tam.blinha->parentWidget(), tam.GroupBox1);
  EXPECT_EQ(tam.llinha->parentWidget(), tam.GroupBox2);
  EXPECT_EQ(tam.BitBtn1->geometry(), QRect(8, 112, 265, 41));
  EXPECT_EQ(tam.BitBtn1->text(), QStringLiteral("&OK"));
  EXPECT_TRUE(tam.BitBtn1->isDefault());
  tam.show();
  EXPECT_FALSE(tam.BitBtn1->icon().isNull());
  tam.hide();
}

// Whether every text of a shown window can be read whole: each label holds
// its text (wrapped ones in their height), each group box its title, and each
// widget lies inside the part of its parent that shows it.
void textosinteiros(QWidget* janela) {
  for (QLabel* rotulo : janela->findChildren<QLabel*>()) {
    SCOPED_TRACE(rotulo->text().toStdString());
    const QFontMetrics medidas(rotulo->font());
    const QRect area = rotulo->contentsRect();
    if (rotulo->wordWrap()) {
      const QRect ocupado =
          medidas.boundingRect(QRect(0, 0, area.width(), 1000), Qt::TextWordWrap, rotulo->text());
      EXPECT_LE(ocupado.height(), area.height());
    } else {
      EXPECT_LE(medidas.horizontalAdvance(rotulo->text()), area.width());
      // What is drawn: the logo's capitals need less than the font's height.
      EXPECT_LE(medidas.tightBoundingRect(rotulo->text()).height(), area.height());
    }
  }
  for (QGroupBox* caixa : janela->findChildren<QGroupBox*>()) {
    SCOPED_TRACE(caixa->title().toStdString());
    QStyleOptionGroupBox opcao;
    opcao.initFrom(caixa);
    opcao.text = caixa->title();
    opcao.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect titulo = caixa->style()->subControlRect(QStyle::CC_GroupBox, &opcao,
                                                        QStyle::SC_GroupBoxLabel, caixa);
    EXPECT_TRUE(caixa->rect().contains(titulo)) << titulo.right() << " > " << caixa->width();
  }
  for (QWidget* filho : janela->findChildren<QWidget*>()) {
    QWidget* pai = filho->parentWidget();
    if (!filho->isVisibleTo(janela) || filho->isWindow() || !pai) continue;
    SCOPED_TRACE(filho->metaObject()->className());
    // Inside a group box, below its title; inside the panel, within its bevels.
    const bool moldura = qobject_cast<QGroupBox*>(pai) || qobject_cast<TPainel*>(pai);
    const QRect dentro = moldura ? pai->contentsRect() : pai->rect();
    EXPECT_TRUE(dentro.contains(filho->geometry()))
        << filho->objectName().toStdString() << " " << filho->geometry().right() << ","
        << filho->geometry().bottom() << " fora de " << dentro.right() << "," << dentro.bottom();
  }
}

// With the fonts that stand in for MS Sans Serif (the window font as set up,
// and Debian's default sans-serif), every text shows whole. Where a text fits,
// its label keeps its place and size; one that does not fit grows just enough,
// and its window with it.
TEST_F(Janelas, TextosAparecemInteiros) {
  QFont dejavu(QStringLiteral("DejaVu Sans"));
  dejavu.setPixelSize(11);
  const std::optional<QFont> fontes[] = {std::nullopt, dejavu};
  for (const std::optional<QFont>& fonte : fontes) {
    SCOPED_TRACE(fonte ? fonte->family().toStdString() : "MS Sans Serif");
    const auto preparar = [&](QWidget& janela) {
      if (fonte) janela.setFont(*fonte);
      janela.show();
    };
    // The width a one-line label needs, or its place's when that is more.
    const auto largura = [](QLabel* rotulo, int dolugar) {
      return std::max(dolugar, rotulo->sizeHint().width());
    };

    TAboutBox sobre;
    preparar(sobre);
    textosinteiros(&sobre);
    EXPECT_EQ(sobre.ProductName->geometry().topLeft(), QPoint(88, 16));
    EXPECT_EQ(sobre.Version->geometry().topLeft(), QPoint(88, 40));
    EXPECT_EQ(sobre.Comments->geometry(), QRect(8, 80, 273, 57));
    // The panel ends where the product's name does, with the logo's margin.
    EXPECT_EQ(sobre.Panel1->width(), std::max(289, 88 + sobre.ProductName->sizeHint().width() + 8));
    EXPECT_EQ(sobre.width(), sobre.Panel1->width() + 16);
    EXPECT_EQ(sobre.OKButton->geometry().center().x(),
              QRect(111, 164, 75, 25).center().x() + (sobre.width() - 305) / 2);

    TForm2 form2;
    preparar(form2);
    textosinteiros(&form2);
    EXPECT_EQ(form2.Label1->geometry(), QRect(0, 0, largura(form2.Label1, 143), 13));
    EXPECT_EQ(form2.OleContainer1->geometry(), QRect(2, 14, 73, 65));
    EXPECT_EQ(form2.size(), QSize(std::max(145, form2.Label1->width() + 2), 79));

    Ttam tam;
    tam.blinha->setText(QStringLiteral(u"Nº de linhas: 2147483647"));
    tam.llinha->setText(QStringLiteral(u"Nº de linhas: 2147483647"));
    preparar(tam);
    textosinteiros(&tam);
    EXPECT_EQ(tam.GroupBox1->pos(), QPoint(0, 0));
    EXPECT_EQ(tam.GroupBox2->pos(), QPoint(80, 56));
    EXPECT_EQ(tam.blinha->pos(), QPoint(8, 24));
    EXPECT_EQ(tam.llinha->pos(), QPoint(8, 24));
    // The button keeps its place and ends where the lower box does.
    EXPECT_EQ(tam.BitBtn1->pos(), QPoint(8, 112));
    EXPECT_EQ(tam.BitBtn1->geometry().right(), tam.GroupBox2->geometry().right());
    EXPECT_EQ(tam.height(), 156);

    TForm3 form3;
    preparar(form3);
    textosinteiros(&form3);
    EXPECT_EQ(form3.size(), QSize(403, 139));
  }
}

TEST_F(Janelas, TamanhoNaoTemBotoesNaBarraDeTitulo) {
  Ttam tam;
  const Qt::WindowFlags bandeiras = tam.windowFlags();
  EXPECT_TRUE(bandeiras.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(bandeiras.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(bandeiras.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(bandeiras.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(bandeiras.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(bandeiras.testFlag(Qt::WindowMaximizeButtonHint));
}

// Escape and a close request leave the dialog on the screen; Enter presses
// BitBtn1, which closes it with OK. The labels keep the texts set before.
TEST_F(Janelas, TamanhoSoSaiPeloBotao) {
  Ttam tam;
  tam.blinha->setText(QStringLiteral(u"Nº de linhas: 3"));
  bool abertodepoisdoescape = false;
  bool abertodepoisdofechar = false;
  const int resultado = executar(&tam, [&] {
    QTest::keyClick(&tam, Qt::Key_Escape);
    abertodepoisdoescape = tam.isVisible();
    tam.close();
    abertodepoisdofechar = tam.isVisible();
    QTest::keyClick(&tam, Qt::Key_Return);
  });
  EXPECT_TRUE(abertodepoisdoescape);
  EXPECT_TRUE(abertodepoisdofechar);
  EXPECT_EQ(resultado, QDialog::Accepted);
  EXPECT_FALSE(tam.isVisible());
  EXPECT_EQ(tam.blinha->text(), QStringLiteral(u"Nº de linhas: 3"));

  // Each showing is the same dialog again, and the button works by click too.
  EXPECT_EQ(executar(&tam, [&] { QTest::mouseClick(tam.BitBtn1, Qt::LeftButton); }),
            QDialog::Accepted);
}

TEST_F(Janelas, SobreTemOLayoutDoProjeto) {
  TAboutBox sobre;
  EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Sobre"));
  EXPECT_EQ(sobre.size(), QSize(305, 192));
  EXPECT_TRUE(sobre.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(sobre.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(sobre.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(sobre.Panel1->geometry(), QRect(8, 8, 289, 145));
  EXPECT_EQ(sobre.ProductName->pos(), QPoint(88, 16));
  EXPECT_EQ(sobre.ProductName->text(), QStringLiteral(u"Criador de programas - Código LUMIVARA"));
  EXPECT_EQ(sobre.Version->pos(), QPoint(88, 40));
  EXPECT_EQ(sobre.Version->text(), QStringLiteral(u"Versão 1.0"));
  EXPECT_EQ(sobre.Comments->geometry(), QRect(8, 80, 273, 57));
  EXPECT_TRUE(sobre.Comments->wordWrap());
  EXPECT_EQ(
      sobre.Comments->text(),
      QStringLiteral(u"A linguagem mais fácil para aprender a programar. Com poucos comandos "
                     u"em português, você aprenderá rápido a fazer seus programas para "
                     u"MS-DOS. Um comando apenas deve ser digitado para fazer muitas coisas."));
  for (QLabel* rotulo :
       {sobre.ProductName, sobre.Version, sobre.Comments, sobre.Label1, sobre.Label2})
    EXPECT_EQ(rotulo->parentWidget(), sobre.Panel1);
  EXPECT_EQ(sobre.Label1->geometry(), QRect(8, 8, 73, 57));
  EXPECT_EQ(sobre.Label2->geometry(), QRect(8, 40, 73, 25));
  EXPECT_EQ(sobre.Label1->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(sobre.Label2->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(sobre.Label1->palette().color(QPalette::WindowText), QColor(192, 192, 192));
  EXPECT_EQ(sobre.Label2->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(sobre.Label1->font().pointSize(), 16);
  EXPECT_TRUE(sobre.Label2->font().bold());
  EXPECT_EQ(sobre.OKButton->geometry(), QRect(111, 164, 75, 25));
  EXPECT_EQ(sobre.OKButton->text(), QStringLiteral("OK"));
  EXPECT_TRUE(sobre.OKButton->isDefault());
}

// Everything the about box says must be readable: the logo's words inside
// their labels, the comment inside its fixed box, every time the box shows.
TEST_F(Janelas, SobreCabeNosRotulos) {
  TAboutBox sobre;
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    sobre.show();
    for (QLabel* rotulo : {sobre.Label1, sobre.Label2}) {
      const QFontMetrics medidas(rotulo->font());
      EXPECT_LE(medidas.horizontalAdvance(rotulo->text()), rotulo->width())
          << rotulo->text().toStdString();
    }
    const QFontMetrics medidas(sobre.Comments->font());
    const QRect ocupado = medidas.boundingRect(QRect(0, 0, sobre.Comments->width(), 1000),
                                               Qt::TextWordWrap, sobre.Comments->text());
    EXPECT_LE(ocupado.height(), sobre.Comments->height());
    sobre.hide();
  }
}

TEST_F(Janelas, SobreFechaComEnter) {
  TAboutBox sobre;
  EXPECT_EQ(executar(&sobre, [&] { QTest::keyClick(&sobre, Qt::Key_Return); }), QDialog::Accepted);
  EXPECT_EQ(executar(&sobre, [&] { QTest::keyClick(&sobre, Qt::Key_Escape); }), QDialog::Rejected);
}

TEST_F(Janelas, AjudaTemOLayoutDoProjeto) {
  TForm3 form3;
  EXPECT_EQ(form3.windowTitle(), QStringLiteral("Ajuda"));
  EXPECT_EQ(form3.size(), QSize(403, 139));
  EXPECT_EQ(form3.minimumSize(), form3.maximumSize());
  EXPECT_TRUE(form3.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(form3.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(form3.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form3.OleContainer1->geometry(), QRect(1, 9, 121, 121));
  EXPECT_EQ(form3.Label1->pos(), QPoint(130, 10));
  EXPECT_EQ(form3.Label1->text(), QStringLiteral("<- Duplo-clique para ajuda."));
}

// A double-click on the icon, or Enter or Space on it, closes the modal
// window and asks for the document; other clicks do nothing.
TEST_F(Janelas, DuploCliquePedeODocumentoDeAjuda) {
  TForm3 form3;
  QSignalSpy pedidos(&form3, &TForm3::documento);
  const struct {
    const char* nome;
    std::function<void()> gesto;
    int pedidos;
  } casos[] = {
      {"duplo-clique", [&] { QTest::mouseDClick(form3.OleContainer1, Qt::LeftButton); }, 1},
      {"Enter", [&] { QTest::keyClick(form3.OleContainer1, Qt::Key_Return); }, 1},
      {"espaço", [&] { QTest::keyClick(form3.OleContainer1, Qt::Key_Space); }, 1},
      {"um clique", [&] { QTest::mouseClick(form3.OleContainer1, Qt::LeftButton); }, 0},
      {"duplo-clique direito", [&] { QTest::mouseDClick(form3.OleContainer1, Qt::RightButton); },
       0},
  };
  for (const auto& caso : casos) {
    pedidos.clear();
    form3.show();
    form3.OleContainer1->setFocus();
    caso.gesto();
    EXPECT_EQ(pedidos.size(), caso.pedidos) << caso.nome;
    EXPECT_EQ(form3.isVisible(), caso.pedidos == 0) << caso.nome;
  }
  form3.hide();
}

}  // namespace
