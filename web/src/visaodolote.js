// The batch view, kept up to date while the user types: the batch file the
// texts become (what Baixar .BAT writes), or the failure above it as a
// button that goes to its line; and the lines linked between the program and
// the batch file, both ways, as the core's map of the last translation gives
// them.

import {marcarligadas, trocartexto} from './editores.js';
import {mudancasdolote, textodolote} from './mudancasdolote.js';

// Milliseconds after the last keystroke before the view is made again:
// enough to take a burst of keys (a paste, a held key) as one change.
const ESPERA = 10;

const textodafalha = (r) => (r.linha ? `Erro na linha ${r.linha}: ${r.mensagem}` : `Erro: ${r.mensagem}`);

export class VisaoDoLote {
  // lote: the view's editor; programa: the program's; estado: the line above
  // the view; traduzir(): the translation of the texts as they are now,
  // {listagem, mapa} or {linha, mensagem, mapa}; tradutor(): the Tradutor
  // that made it; iraolinha(linha): puts the caret on a program line.
  constructor({lote, programa, estado, traduzir, tradutor, iraolinha}) {
    Object.assign(this, {lote, programa, estado, traduzir, tradutor, iraolinha});
    this.ultima = null;
    this.tempo = 0;
    this.pendente = false;
    // The listing the view shows, and the view's document it made.
    this.mostrada = null;
  }

  // Makes the view again after a pause in the typing.
  agendar() {
    this.pendente = true;
    clearTimeout(this.tempo);
    this.tempo = setTimeout(() => this.atualizar(), ESPERA);
  }

  // The last translation, made now if the texts changed since.
  emdia() {
    if (this.pendente) this.atualizar();
    return this.ultima;
  }

  atualizar() {
    clearTimeout(this.tempo);
    this.pendente = false;
    const r = this.traduzir();
    this.ultima = r;
    const estado = this.estado;
    if (r.listagem) {
      this.mostrar(r.listagem);
      estado.textContent = `${this.lote.state.doc.lines} linhas, ${r.listagem.length} bytes.`;
      estado.classList.remove('falha');
    } else {
      estado.textContent = '';
      const botao = document.createElement('button');
      botao.type = 'button';
      botao.textContent = textodafalha(r);
      botao.addEventListener('click', () => this.iraolinha(r.linha));
      estado.append(botao);
      estado.classList.add('falha');
    }
    this.ligarprograma();
    // For tests and measures: how many times the view was made.
    document.body.dataset.traduzido = String(Number(document.body.dataset.traduzido || 0) + 1);
  }

  // Makes the view show a listing, changing only the lines that differ
  // from the one it shows.
  mostrar(listagem) {
    const m = this.mostrada;
    const mudancas = m?.doc === this.lote.state.doc ? mudancasdolote(m.listagem, listagem) : null;
    if (mudancas) {
      if (mudancas.length > 0) this.lote.dispatch({changes: mudancas});
    } else {
      trocartexto(this.lote, textodolote(listagem));
    }
    this.mostrada = {listagem, doc: this.lote.state.doc};
  }

  // The state of the last translation, as a screen reader is told it:
  // {chave: 'feito' or the failure's own, texto}, null before the first.
  anuncio() {
    const r = this.ultima;
    if (!r) return null;
    if (!r.listagem) return {chave: `falha ${r.linha} ${r.mensagem}`, texto: textodafalha(r)};
    return {chave: 'feito', texto: `O arquivo de lote foi feito de novo: ${this.lote.state.doc.lines} linhas, ${r.listagem.length} bytes.`};
  }

  // The batch lines of program line k (from 1) that the view shows, as
  // [first, last] from 1, or null.
  linhasdolote(k) {
    return this.ultima?.listagem ? this.tradutor().linhasdolote(k) : null;
  }

  // Marks the batch lines of the program line with the cursor.
  ligarprograma() {
    const view = this.programa;
    const faixa = this.linhasdolote(view.state.doc.lineAt(view.state.selection.main.head).number);
    marcarligadas(this.lote, faixa ? [faixa] : [], true);
    marcarligadas(this.programa, [], false);
  }

  // Marks the program line of the batch line with the cursor, and the batch
  // lines it made.
  ligarlote() {
    if (!this.ultima) return;
    const view = this.lote;
    const k = this.tradutor().linhadoprograma(view.state.doc.lineAt(view.state.selection.main.head).number);
    const faixa = k ? this.linhasdolote(k) : null;
    marcarligadas(this.lote, faixa ? [faixa] : [], false);
    marcarligadas(this.programa, k ? [[k, k]] : [], true);
  }
}
