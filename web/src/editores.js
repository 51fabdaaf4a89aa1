// The page's three CodeMirror editors: the program (black, silver letters,
// as the desktop's), its help text (green, yellow letters), and the batch
// view, read-only. Each character is a byte of Windows-1252: text without a
// byte there never enters, and Tab inserts a tab, as on the desktop (Esc and
// then Tab leaves the editor). Lines are never wrapped. Marks on lines
// (linked lines, diagnostics, colours) come from outside through effects.

import {defaultKeymap, history, historyKeymap, insertNewline, insertTab} from '@codemirror/commands';
import {lintGutter, lintKeymap, setDiagnostics} from '@codemirror/lint';
import {EditorState, StateEffect, StateField} from '@codemirror/state';
import {
  Decoration, EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter,
  highlightSpecialChars, keymap, lineNumbers,
} from '@codemirror/view';

import {mensagemsemcodigo, semcodigo} from './cp1252.js';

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

// Coloured spans: a list of {de, ate, classe} (offsets in the document).
const colorirefeito = StateEffect.define();

const cores = StateField.define({
  create: () => Decoration.none,
  update(marcas, tr) {
    marcas = marcas.map(tr.changes);
    for (const e of tr.effects) {
      if (!e.is(colorirefeito)) continue;
      const tamanho = tr.state.doc.length;
      marcas = Decoration.set(e.value.filter((c) => c.ate <= tamanho && c.de < c.ate)
          .map((c) => Decoration.mark({class: c.classe}).range(c.de, c.ate)), true);
    }
    return marcas;
  },
  provide: (f) => EditorView.decorations.from(f),
});

// Refuses a change that brings a character Windows-1252 lacks, and tells
// recusar which one.
function sowindows1252(onde, recusar) {
  return EditorState.transactionFilter.of((tr) => {
    if (!tr.docChanged) return tr;
    let recusado = null;
    tr.changes.iterChanges((_a, _b, _c, _d, inserido) => {
      if (recusado === null && inserido.length > 0) recusado = semcodigo(inserido.toString());
    });
    if (recusado === null) return tr;
    setTimeout(() => recusar(mensagemsemcodigo(recusado, onde)));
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
    EditorView.contentAttributes.of({'aria-label': rotulo}),
  ];
}

// A program or help editor in pai. ao: {mudar(view), selecionar(view),
// recusar(mensagem), rolar(view) when other lines come into view}; onde
// names the editor in a refusal.
export function criareditor(pai, {rotulo, onde, classe, ao}) {
  const extensoes = [
    comum(rotulo),
    history(),
    cores,
    lintGutter(),
    sowindows1252(onde, ao.recusar),
    // Enter starts a line of its own: nothing is indented for the user.
    keymap.of([{key: 'Tab', run: insertTab}, {key: 'Enter', run: insertNewline}, ...defaultKeymap,
      ...historyKeymap, ...lintKeymap]),
    EditorView.editorAttributes.of({class: classe}),
    EditorView.updateListener.of((u) => {
      if (u.docChanged) ao.mudar(u.view);
      if (u.selectionSet || u.docChanged) ao.selecionar(u.view);
      if (u.viewportChanged && !u.docChanged) ao.rolar?.(u.view);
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

// Makes texto the text of view by changing only what differs between the
// two (a keystroke changes a few lines of a long listing), keeping the
// cursor where it can.
export function trocartexto(view, texto) {
  const antigo = view.state.doc.toString();
  if (antigo === texto) return;
  let inicio = 0;
  const menor = Math.min(antigo.length, texto.length);
  while (inicio < menor && antigo.charCodeAt(inicio) === texto.charCodeAt(inicio)) ++inicio;
  let fim = 0;
  while (fim < menor - inicio &&
         antigo.charCodeAt(antigo.length - 1 - fim) === texto.charCodeAt(texto.length - 1 - fim)) {
    ++fim;
  }
  view.dispatch({
    changes: {from: inicio, to: antigo.length - fim, insert: texto.slice(inicio, texto.length - fim)},
  });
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

export function colorir(view, spans) {
  view.dispatch({effects: colorirefeito.of(spans)});
}

export function diagnosticar(view, diagnosticos) {
  view.dispatch(setDiagnostics(view.state, diagnosticos));
}

export {EditorView};
