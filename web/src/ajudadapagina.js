// The help as the page shows it (F1): the desktop's own document, read by the
// core into its headings, shown as a list of its sections that link to them
// and each section under its heading, its paragraphs as text and its
// examples and tables as they are laid out, every "seção N" or "armadilha
// N.M" a link to that heading. Where the page works otherwise than the
// desktop (no window to double-click, no F7 or F8, Exemplos as a menu of its
// own, drive C inside the page), a note "Nesta página" at the head of the
// section says how. The diagnostics' messages and the error box link their
// "veja a seção N" here too, through the same core.

// What the page does otherwise, by the section whose text tells the
// desktop's way ('' for the text before the first section).
export const NOTAS = new Map([
  ['', 'Esta é a ajuda do Criador de programas, a mesma do programa para o computador. ' +
       'Onde a página funciona de outro jeito, um quadro "Nesta página", no começo da seção, diz como.'],
  ['1', 'Os quadros são quatro: o programa, a ajuda do seu programa, o arquivo de lote e o DOS. ' +
        'Executar (F5) grava C:\\WINDOWS\\PROJETO.BAT no disco C do DOS da página e já o roda na tela ' +
        'do DOS, sem janela nem duplo-clique; clique na tela do DOS para digitar, e Parar (Shift+F5) o ' +
        'desliga. No lugar de "Fazer arquivo executável...", use Arquivo > Baixar .BAT (Ctrl+E). Não há ' +
        'Verificar (F7) nem Ver arquivo de lote (F8): o quadro "Arquivo de lote" mostra sempre o lote, ' +
        'com as linhas ligadas às do programa, e Ctrl+Shift+M, num editor, abre a lista dos avisos e ' +
        'erros. Os exemplos ficam no menu Exemplos, ao lado de Arquivo. Ajuda > Ajuda (F1) mostra esta ' +
        'ajuda num quadro da própria página, com a lista das seções no alto (para procurar um texto, ' +
        'use o Ctrl+F do navegador); o "seção 9" de uma mensagem, com o mouse em cima do engano ou na ' +
        'caixa de erro, é um link para a seção. Os nomes são digitados sem extensão também aqui (seção 13).'],
  ['10', 'Para testar os parâmetros, depois que o programa acabar, clique na tela do DOS da página e ' +
         'digite ali o nome do programa seguido deles: PROJETO ANA 12.'],
  ['11', 'Os arquivos que o programa usa ficam no disco C do DOS da página, e não numa pasta do ' +
         'computador (seção 13).'],
  ['13', 'O disco C é o do próprio DOS da página, e não uma pasta do computador: não há ' +
         '~/.local/share/lumivara/c. Arquivo > Arquivos do disco C... mostra os arquivos de C:\\WINDOWS, ' +
         'ao lado de PROJETO.BAT, e acrescenta outros: é ali que o TEXTO procura um nome sem pasta ' +
         '(e C:\\WINDOWS\\NOME.TXT com o disco), e ali que o programa os acha quando roda. O DOS recebe ' +
         'cópias deles: o que o programa muda some quando o DOS para. O DOS da página não alcança ' +
         'nenhum arquivo do computador. Abrir e Salvar usam os quadros do navegador: no Chrome e no ' +
         'Edge, os do sistema; nos outros, salvar baixa o arquivo com o nome digitado para a pasta de ' +
         'downloads. O trabalho fica guardado no próprio navegador, e fechar a aba com alterações ' +
         'pergunta antes.'],
  ['16.4', 'Não há Verificar (F7): com o cursor num editor, Ctrl+Shift+M abre a lista dos avisos e ' +
           'erros, e a mensagem de cada um aparece com o mouse em cima da palavra sublinhada.'],
  ['16.5', 'Na página, quem lê e grava os arquivos é o navegador: quando ele não consegue, a caixa de ' +
           'erro mostra a mensagem dele.'],
  ['19', 'Arquivo > Baixar .BAT faz o mesmo que o "Fazer arquivo executável...".'],
]);

// The ids of the page's headings of the help.
const idda = (numero) => `ajuda-secao-${numero}`;

// An element with a class and children (strings or nodes).
function elemento(tag, classe, ...filhos) {
  const e = document.createElement(tag);
  if (classe) e.className = classe;
  e.append(...filhos);
  return e;
}

// A heading as the document writes it: "9. MENUS DE OPÇÕES", "18.6 Compare".
const titulode = (s) => (s.numero.includes('.') ? `${s.numero} ${s.titulo}` : `${s.numero}. ${s.titulo}`);
const regua = (linha) => /^=+\s*$/.test(linha);
const recuo = (linha) => linha.length - linha.trimStart().length;

export class Guia {
  // dialogo: the help's dialog; conteudo: the element the help is shown in;
  // tradutor(): the core's Tradutor once loaded (a promise of it);
  // mostrar(dialogo): shows a modal dialog (dialogos.js).
  constructor({dialogo, conteudo, tradutor, mostrar}) {
    Object.assign(this, {dialogo, conteudo, tradutor, mostrar});
    this.secoes = null;  // the headings shown, once the document is
    this.aberto = null;
  }

  // A link to the heading numbered numero, which shows it.
  ligacao(numero, rotulo) {
    const a = elemento('a', 'secao', rotulo);
    a.href = `#${idda(numero)}`;
    a.dataset.secao = numero;
    a.addEventListener('click', (e) => {
      e.preventDefault();
      // A link in another dialog (the error box) closes it first.
      const outro = a.closest('dialog');
      if (outro && outro !== this.dialogo) outro.close('ok');
      this.abrir(numero);
    });
    return a;
  }

  // The nodes of a text with each of its references to a heading a link to
  // it; the text alone without the core.
  ligacoes(texto, tradutor) {
    const nos = [];
    let feito = 0;
    for (const r of tradutor?.referencias(texto) ?? []) {
      // A number that names no heading of the document stays text.
      if (this.secoes?.length && !this.secoes.some((s) => s.numero === r.numero)) continue;
      nos.push(texto.slice(feito, r.inicio), this.ligacao(r.numero, texto.slice(r.inicio, r.inicio + r.tamanho)));
      feito = r.inicio + r.tamanho;
    }
    nos.push(texto.slice(feito));
    return nos;
  }

  // Fills el with texto, its references links (for a diagnostic or the
  // error box), once the core is there.
  preencher(el, texto, tradutor) {
    el.replaceChildren(...this.ligacoes(texto, tradutor));
    return el;
  }

  // Shows the help, at the heading numbered numero when given.
  async abrir(numero = null) {
    if (!this.secoes) await this.montar();
    if (!this.dialogo.open) {
      this.aberto = this.mostrar(this.dialogo);
    }
    const alvo = numero && document.getElementById(idda(numero));
    if (alvo) {
      alvo.scrollIntoView({block: 'start'});
      alvo.focus({preventScroll: true});
    } else {
      this.conteudo.scrollTop = 0;
      this.conteudo.focus({preventScroll: true});
    }
    return this.aberto;
  }

  async montar() {
    let tradutor = null;
    let bytes;
    try {
      bytes = new Uint8Array(await (await fetch('ajuda-lumivara.txt')).arrayBuffer());
      tradutor = await this.tradutor();
    } catch (e) {
      if (!bytes) {
        this.conteudo.replaceChildren(elemento('p', '', `A ajuda não pôde ser aberta: ${e.message}`));
        return;
      }
    }
    if (!tradutor) {
      // Without the core, the document as it is.
      this.conteudo.replaceChildren(elemento('pre', '', new TextDecoder().decode(bytes)));
      this.secoes = [];
      return;
    }
    const {texto, secoes} = tradutor.lerajuda(bytes);
    // The core's text has '?' for the few characters Windows-1252 lacks (the
    // document shows some that DOS shows): a UTF-8 document is shown as the
    // browser reads it, whose lines are the same.
    let utf8 = null;
    try {
      utf8 = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch {
      // Windows-1252: the core's text is the document's.
    }
    const linhas = (utf8 ?? texto).split(/\r\n?|\n/);
    if (linhas.at(-1) === '') linhas.pop();
    this.secoes = secoes;
    const partes = [this.indice(secoes, tradutor)];
    // The text before the first heading, up to the document's own index,
    // which the list of sections replaces.
    const primeira = secoes.length ? secoes[0].linha - 1 : linhas.length;
    let antes = linhas.slice(0, primeira);
    const indice = antes.findIndex((l) => /^ÍNDICE\s*$/.test(l));
    if (indice >= 0) antes = antes.slice(0, indice);
    partes.push(this.secao(null, antes, tradutor));
    secoes.forEach((s, i) => {
      const fim = i + 1 < secoes.length ? secoes[i + 1].linha - 1 : linhas.length;
      partes.push(this.secao(s, linhas.slice(s.linha, fim), tradutor));
    });
    this.conteudo.replaceChildren(...partes);
  }

  // The list of sections, each subsection under its section.
  indice(secoes, tradutor) {
    const lista = elemento('ol', 'indice');
    let sub = null;
    for (const s of secoes) {
      const item = elemento('li', '', this.ligacao(s.numero, titulode(s)));
      if (s.numero.includes('.')) {
        if (!sub) {
          sub = elemento('ol', '');
          lista.lastElementChild?.append(sub);
        }
        sub.append(item);
      } else {
        sub = null;
        lista.append(item);
      }
    }
    const titulo = elemento('h3', '', 'Seções');
    titulo.id = 'ajuda-indice';
    const nav = elemento('nav', 'ajuda-indice', titulo, lista);
    nav.setAttribute('aria-labelledby', titulo.id);
    return nav;
  }

  // A section (s null: the text before the first): its heading, the page's
  // note and its blocks of lines.
  secao(s, linhas, tradutor) {
    const parte = elemento('section', 'ajuda-secao');
    if (s) {
      const h = elemento(s.numero.includes('.') ? 'h4' : 'h3', '', titulode(s));
      h.id = idda(s.numero);
      h.tabIndex = -1;
      parte.append(h);
      parte.dataset.secao = s.numero;
    }
    const nota = NOTAS.get(s ? s.numero : '');
    if (nota) {
      parte.append(elemento('aside', 'nesta-pagina', elemento('strong', '', 'Nesta página: '),
                            ...this.ligacoes(nota, tradutor)));
    }
    let bloco = [];
    const fechar = () => {
      if (bloco.length) parte.append(this.bloco(bloco, tradutor));
      bloco = [];
    };
    for (const linha of linhas) {
      if (regua(linha)) continue;
      if (linha.trim() === '') fechar();
      else bloco.push(linha);
    }
    fechar();
    return parte;
  }

  // A block of lines between blank ones: a paragraph (lines of one margin,
  // at most two blanks in, no list) joined as text, or one under its term
  // ("MOSTRAR texto", "Salvar e abrir"), or else laid out as written.
  bloco(linhas, tradutor) {
    const paragrafo = (ls) => ls.length > 0 && recuo(ls[0]) <= 2 &&
      ls.every((l) => recuo(l) === recuo(ls[0]) && !/^\s*- /.test(l));
    const texto = (ls) => this.ligacoes(ls.map((l) => l.trim()).join(' '), tradutor);
    if (paragrafo(linhas)) return elemento('p', '', ...texto(linhas));
    if (recuo(linhas[0]) === 0 && recuo(linhas[1]) === 2 && paragrafo(linhas.slice(1))) {
      return elemento('div', 'termo', elemento('p', 'nome', ...texto(linhas.slice(0, 1))),
                      elemento('p', '', ...texto(linhas.slice(1))));
    }
    const minimo = Math.min(...linhas.map(recuo), 2);
    return elemento('pre', '', ...this.ligacoes(linhas.map((l) => l.slice(minimo)).join('\n'), tradutor));
  }
}
