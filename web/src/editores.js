// The page's three CodeMirror editors: the program (black, silver letters,
// as the desktop's), its help text (green, yellow letters), and the batch
// view, read-only. Each character is a byte of Windows-1252: text without a
// byte there never enters, and Tab inserts a tab, as on the desktop (Esc and
// then Tab leaves the editor). Lines are never wrapped. Linked lines come from
// outside through an effect; the words' colours and the diagnostics are asked
// of the page's functions by CodeMirror's own plugins: the colours for the
// lines in view, the diagnostics after a pause in the typing.

import {defaultKeymap, history, historyKeymap, insertNewline, insertTab} from '@codemirror/commands';
import {lintGutter, lintKeymap, linter, setDiagnosticsEffect} from '@codemirror/lint';
import {ChangeSet, EditorState, StateEffect, StateField, Transaction} from '@codemirror/state';
import {
  Decoration, EditorView, drawSelection, gutter, GutterMarker, highlightActiveLine,
  highlightActiveLineGutter, highlightSpecialChars, keymap, lineNumbers, ViewPlugin,
} from '@codemirror/view';

import {filtrarcolagem, semcodigo} from './cp1252.js';
import {dicadotab} from './dicadotab.js';

// CodeMirror's own texts, in Portuguese.
const FRASES = EditorState.phrases.of({
  'Diagnostics': 'Diagnósticos',
  'No diagnostics': 'Nenhum diagnóstico',
  'close': 'fechar',
  'Control character': 'Caractere de controle',
  'Selection deleted': 'Seleção apagada',
});

// Lines to mark as linked to the selection in the other view: a list of
// line ranges [primeira, ultima], counted from 1.
export const ligar = StateEffect.define();
const marcadaligada = Decoration.line({class: 'cm-ligada'});

const ligadas = StateField.define({
  create: () => Decoration.none,
  update(marcas, tr) {
    marcas = marcas.map(tr.changes);
    for (const e of tr.effects) {
      if (!e.is(ligar)) continue;
      const doc = tr.state.doc;
      const faixas = [];
      for (const [primeira, ultima] of e.value) {
        for (let n = primeira; n <= Math.min(ultima, doc.lines); ++n) {
          faixas.push(marcadaligada.range(doc.line(n).from));
        }
      }
      marcas = Decoration.set(faixas, true);
    }
    return marcas;
  },
  provide: (f) => EditorView.decorations.from(f),
});

// A step run as a view shows it: the lines about to run, [primeira,
// ultima] from 1, or null; and how many times each line ran (a Map of line
// numbers, or null), beside the line numbers of the editors that count.
export const passo = StateEffect.define();
const marcadopasso = Decoration.line({class: 'cm-passo', attributes: {'aria-current': 'step'}});

const campodopasso = StateField.define({
  create: () => ({linhas: null, vezes: null, marcas: Decoration.none}),
  update(valor, tr) {
    let novo = tr.docChanged ? {...valor, marcas: valor.marcas.map(tr.changes)} : valor;
    for (const e of tr.effects) {
      if (!e.is(passo)) continue;
      const doc = tr.state.doc;
      const faixas = [];
      const [primeira, ultima] = e.value.linhas ?? [1, 0];
      for (let n = primeira; n <= Math.min(ultima, doc.lines); ++n) {
        faixas.push(marcadopasso.range(doc.line(n).from));
      }
      novo = {linhas: e.value.linhas, vezes: e.value.vezes, marcas: Decoration.set(faixas)};
    }
    return novo;
  },
  provide: (f) => EditorView.decorations.from(f, (v) => v.marcas),
});

class Vezes extends GutterMarker {
  constructor(n) {
    super();
    this.n = n;
  }
  eq(outro) {
    return outro.n === this.n;
  }
  toDOM() {
    const e = document.createElement('span');
    e.textContent = `${this.n}×`;
    e.title = this.n === 1 ? 'rodou 1 vez' : `rodou ${this.n} vezes`;
    return e;
  }
}

// The times each line ran, in a gutter of their own.
const gutterdasvezes = gutter({
  class: 'cm-vezes',
  lineMarker(view, bloco) {
    const n = view.state.field(campodopasso).vezes?.get(view.state.doc.lineAt(bloco.from).number);
    return n ? new Vezes(n) : null;
  },
  lineMarkerChange: (u) => u.startState.field(campodopasso) !== u.state.field(campodopasso),
});

// Milliseconds after the last change before the diagnostics are looked for:
// as a linter waits for a pause in the typing, so that the batch view keeps
// up with every key.
const ESPERA_DOS_DIAGNOSTICOS = 250;

// Asks an editor's diagnostics again, after the pause, though its text did
// not change (the other editor's text or drive C's files did).
const revisar = StateEffect.define();
const tem = (u, efeito) => u.transactions.some((tr) => tr.effects.some((e) => e.is(efeito)));
const pedido = (u) => tem(u, revisar);

// Asks the colours of the lines in view again (the colouring became able to).
const recolorir = StateEffect.define();

// The words' colours of the lines in view, from colorir(texto), which gives
// the spans of texto's lines as [{linha, coluna, tamanho, classe}] (lines and
// columns from 1), or null when it cannot yet. A line's colours depend on
// that line alone, so a keystroke on a long program colours a screenful.
function coloracao(colorir) {
  const marcas = new Map();
  const marca = (classe) => {
    if (!marcas.has(classe)) marcas.set(classe, Decoration.mark({class: classe}));
    return marcas.get(classe);
  };
  const pintar = (view) => {
    const doc = view.state.doc;
    const faixas = [];
    let feito = 0;  // lines up to this one are painted
    for (const {from, to} of view.visibleRanges) {
      const primeira = doc.lineAt(from).number;
      const ultima = doc.lineAt(to).number;
      if (ultima <= feito) continue;
      const de = Math.max(primeira, feito + 1);
      const spans = colorir(doc.sliceString(doc.line(de).from, doc.line(ultima).to) + '\n');
      if (!spans) return Decoration.none;
      for (const c of spans) {
        const inicio = doc.line(de + c.linha - 1).from + c.coluna - 1;
        faixas.push(marca(c.classe).range(inicio, inicio + c.tamanho));
      }
      feito = ultima;
    }
    return Decoration.set(faixas, true);
  };
  return ViewPlugin.define((view) => ({
    decorations: pintar(view),
    update(u) {
      if (u.docChanged || u.viewportChanged || tem(u, recolorir)) this.decorations = pintar(u.view);
    },
  }), {decorations: (p) => p.decorations});
}

// Refuses a change that brings a character Windows-1252 lacks, and tells
// recusar why in palavras' words ({colagem(recusados, linhas),
// digitacao(caractere, onde)}): typed text is refused whole, a paste or a
// drop leaves out only its lines that have such a character, as the desktop's
// editor does (see filtrarcolagem).
function sowindows1252(onde, palavras, recusar) {
  return EditorState.transactionFilter.of((tr) => {
    if (!tr.docChanged) return tr;
    const evento = tr.annotation(Transaction.userEvent);
    if (evento === 'input.paste' || evento === 'input.drop') {
      const partes = [];
      let recusa = null;
      tr.changes.iterChanges((de, ate, _c, _d, inserido) => {
        const f = filtrarcolagem(inserido.toString());
        if (f.recusados.length === 0) {
          partes.push({from: de, to: ate, insert: inserido});
          return;
        }
        recusa ??= f;
        // A paste left out whole leaves the selection it was to replace.
        if (f.texto !== '') partes.push({from: de, to: ate, insert: f.texto});
      });
      if (recusa === null) return tr;
      setTimeout(() => recusar(palavras.colagem(recusa.recusados, recusa.linhas)));
      if (partes.length === 0) return [];
      const mudancas = ChangeSet.of(partes, tr.startState.doc.length);
      return {changes: mudancas, selection: tr.startState.selection.map(mudancas, 1),
        userEvent: evento, scrollIntoView: true};
    }
    let recusado = null;
    tr.changes.iterChanges((_a, _b, _c, _d, inserido) => {
      if (recusado === null && inserido.length > 0) recusado = semcodigo(inserido.toString());
    });
    if (recusado === null) return tr;
    setTimeout(() => recusar(palavras.digitacao(recusado, onde)));
    return [];
  });
}

function comum(rotulo) {
  return [
    FRASES,
    lineNumbers(),
    highlightActiveLineGutter(),
    highlightSpecialChars({addSpecialChars: /\u240A/}),
    drawSelection(),
    highlightActiveLine(),
    ligadas,
    campodopasso,
    EditorView.contentAttributes.of({'aria-label': rotulo}),
  ];
}

// A program or help editor in pai. ao: {mudar(view), selecionar(view),
// recusar(mensagem), revisado(view) when its diagnostics are shown}; onde
// names the editor in a refusal, which palavras words (see sowindows1252). diagnosticar(view) gives the editor's
// diagnostics, as CodeMirror's linter takes them; colorir, when given,
// colours the words (see coloracao); extras are more of its extensions;
// with vezes, a step run's counts show beside the line numbers.
export function criareditor(pai, {rotulo, onde, classe, ao, palavras, diagnosticar, colorir, extras = [], vezes = false}) {
  const extensoes = [
    comum(rotulo),
    dicadotab(),
    extras,
    vezes ? gutterdasvezes : [],
    history(),
    colorir ? coloracao(colorir) : [],
    linter(diagnosticar, {delay: ESPERA_DOS_DIAGNOSTICOS, needsRefresh: pedido}),
    lintGutter(),
    sowindows1252(onde, palavras, ao.recusar),
    // Enter starts a line of its own: nothing is indented for the user.
    keymap.of([{key: 'Tab', run: insertTab}, {key: 'Enter', run: insertNewline}, ...defaultKeymap,
      ...historyKeymap, ...lintKeymap]),
    EditorView.editorAttributes.of({class: classe}),
    EditorView.updateListener.of((u) => {
      if (u.docChanged) ao.mudar(u.view);
      if (u.selectionSet || u.docChanged) ao.selecionar(u.view);
      if (tem(u, setDiagnosticsEffect)) ao.revisado?.(u.view);
    }),
  ];
  const view = new EditorView({parent: pai, state: EditorState.create({doc: '', extensions: extensoes})});
  view.lumivaraExtensoes = extensoes;
  return view;
}

// The read-only batch view in pai; selecionar(view) on a move of its cursor.
export function criarvisao(pai, {rotulo, selecionar}) {
  return new EditorView({
    parent: pai,
    state: EditorState.create({
      doc: '',
      extensions: [
        comum(rotulo),
        EditorState.readOnly.of(true),
        keymap.of(defaultKeymap),
        EditorView.editorAttributes.of({class: 'cm-lote'}),
        EditorView.updateListener.of((u) => {
          if (u.selectionSet && !u.docChanged) selecionar(u.view);
        }),
      ],
    }),
  });
}

// The text each view got from trocartexto, with the document it made: a
// long listing is not read back out of the view on every keystroke.
const textos = new WeakMap();

// Characters after a changed line that must agree for the two texts to be
// taken as in step again there.
const REENCONTRO = 256;

// Makes texto the text of view by changing only what differs between the
// two, keeping the cursor where it can. A keystroke changes a few lines of
// a long listing, and the clock in its header another line far above them:
// each run of changed lines is a change of its own, found by taking the
// texts as in step again after a changed line when what follows it agrees;
// where it does not (lines came or went), one change runs to the common end.
export function trocartexto(view, texto) {
  const guardado = textos.get(view);
  const antigo = guardado?.doc === view.state.doc ? guardado.texto : view.state.doc.toString();
  if (antigo === texto) return;
  const menor = Math.min(antigo.length, texto.length);
  let fim = 0;
  while (fim < menor && antigo.charCodeAt(antigo.length - 1 - fim) === texto.charCodeAt(texto.length - 1 - fim)) {
    ++fim;
  }
  const fimantigo = antigo.length - fim;
  const fimnovo = texto.length - fim;
  const mudancas = [];
  let i = 0;
  let j = 0;
  for (;;) {
    while (i < fimantigo && j < fimnovo && antigo.charCodeAt(i) === texto.charCodeAt(j)) {
      ++i;
      ++j;
    }
    if (i >= fimantigo && j >= fimnovo) break;
    // The changed line ends at its line end in each text; past it, the texts
    // may be in step again.
    const a = antigo.indexOf('\n', i);
    const n = texto.indexOf('\n', j);
    const junto = a >= 0 && n >= 0 && a < fimantigo && n < fimnovo &&
      fimantigo - a > REENCONTRO && fimnovo - n > REENCONTRO &&
      antigo.startsWith(texto.slice(n, n + REENCONTRO), a);
    if (!junto) {
      mudancas.push({from: i, to: fimantigo, insert: texto.slice(j, fimnovo)});
      break;
    }
    mudancas.push({from: i, to: a, insert: texto.slice(j, n)});
    i = a;
    j = n;
  }
  view.dispatch({changes: mudancas});
  textos.set(view, {doc: view.state.doc, texto});
}

// Puts a text in an editor as a new document, with nothing to undo before
// it, and tells ao.mudar as a change would.
export function carregartexto(view, texto, ao) {
  view.setState(EditorState.create({doc: texto, extensions: view.lumivaraExtensoes}));
  ao?.mudar(view);
}

export function marcarligadas(view, faixas, rolar) {
  const efeitos = [ligar.of(faixas)];
  if (rolar && faixas.length > 0 && faixas[0][0] <= view.state.doc.lines) {
    efeitos.push(EditorView.scrollIntoView(view.state.doc.line(faixas[0][0]).from, {y: 'center'}));
  }
  view.dispatch({effects: efeitos});
}

// Shows a step run in view: the lines about to run ([primeira, ultima] from
// 1, or null), scrolled into view, and the counts of the lines that ran.
export function marcarpasso(view, linhas, vezes = null) {
  const efeitos = [passo.of({linhas, vezes})];
  if (linhas && linhas[0] <= view.state.doc.lines) {
    efeitos.push(EditorView.scrollIntoView(view.state.doc.line(linhas[0]).from, {y: 'nearest'}));
  }
  view.dispatch({effects: efeitos});
}

// Asks view's diagnostics again after the linter's pause.
export function pedirrevisao(view) {
  view.dispatch({effects: revisar.of(null)});
}

// Colours the lines in view again.
export function pedircores(view) {
  view.dispatch({effects: recolorir.of(null)});
}

export {EditorView};
