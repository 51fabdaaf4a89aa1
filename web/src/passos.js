// Passo a passo in the page: the program runs in the page's DOS as Executar
// runs it, from the core's step build, and stops before each program line
// where DOS starts running it. The run follows the stops by the emulator's
// log of the lines DOS reads (dos.js): at a stop, the page shows the line
// about to run and lets the stop go when the user takes the next step, or at
// once (Continuar), or after a pause the user sets (Executar devagar). What
// the run went through stays: how many times each line ran, in order, the
// last key ESCOLHA or OPÇÕES got and its ERRORLEVEL, and drive C's files as
// they were at each stop. The drawing is the page's: mostrar(estado) gets
// the whole state after every change.

import {formadopasso} from './dos.js';

// The modes of a run: stop at every line, go on after espera milliseconds,
// or run to the end.
export const PASSO = 'passo';
export const DEVAGAR = 'devagar';
export const CONTINUAR = 'continuar';

// Milliseconds between two reads of drive C while the run does not stop.
const ESPERA_DO_DISCO = 250;

export class Passos {
  // dos: the page's Dos; mostrar(estado) draws the state (see estado()).
  constructor({dos, mostrar}) {
    this.dos = dos;
    this.mostrar = mostrar;
    this.limpar();
    dos.aotecla = (tecla) => this.tecla(tecla);
  }

  limpar() {
    this.passo = null;
    this.mapa = null;        // the plain build's map, for the batch lines of a program line
    this.atual = 0;          // the program line stopped at; 0 when none
    this.vezes = new Map();  // program line -> times it ran
    this.caminho = [];       // the program lines in the order they ran
    this.escolha = null;     // {linha, teclas, tecla, errorlevel}: the last key a CHOICE got
    this.arquivos = [];      // drive C's folder at the last stop: [{nome, tamanho, novo}]
    this.rodando = false;
    this.modo = PASSO;
    this.espera = 0;
    this.tempo = 0;
    this.ultimaparada = null;
    this.ultimapergunta = null;
    clearTimeout(this.tempododisco);
    this.tempododisco = 0;
    cancelAnimationFrame(this.quadro);
    this.quadro = 0;
  }

  // Whether a step run is under way.
  get ativo() {
    return this.rodando;
  }

  // The form of the page's stops, for the core's step build.
  static forma(apagareco) {
    return formadopasso(apagareco);
  }

  // Starts a step run: passo is the core's step build (tradutor.js), mapa
  // the plain build's, arquivos and acentos as Executar's; modo PASSO or
  // DEVAGAR, with espera milliseconds between lines for DEVAGAR. Resolves
  // false when a later run took its place.
  async iniciar({passo, mapa, arquivos, acentos, modo = PASSO, espera = 0}) {
    clearTimeout(this.tempo);
    this.limpar();
    Object.assign(this, {passo, mapa, modo, espera});
    this.perguntas = new Map(passo.perguntas.map((p) => [p.linha, p.teclas]));
    this.rodando = true;
    this.mostrar(this.estado());
    const iniciado = await this.dos.iniciar(passo.listagem, arquivos, {
      acentos, aolinha: (linha, sentido) => this.lida(linha, sentido),
    });
    if (!iniciado) this.rodando = false;
    return iniciado;
  }

  // A line the batch file read, as dos.js heard it.
  lida(linha, sentido) {
    if (!this.rodando) return;
    if (sentido === 'fim') {
      this.fim();
      return;
    }
    if (sentido === 'passo') {
      this.parada(Number(/PASSO (\d+)/.exec(linha)[1]));
      return;
    }
    if (sentido === 'espera' && this.perguntas.has(this.atual) && /CHOICE/i.test(linha)) {
      this.ultimapergunta = {linha: this.atual, teclas: this.perguntas.get(this.atual)};
    }
  }

  // DOS stopped before program line k.
  parada(k) {
    const p = this.passo.paradas.find((x) => x.linha === k && !x.reentrada) ?? {linha: k};
    const retorno = this.ultimaparada === k && this.passo.paradas.some((x) => x.linha === k && x.reentrada);
    this.ultimaparada = k;
    this.ultimapergunta = null;
    if (retorno) {
      // A fall through a label inside the line: the same visit.
      this.dos.soltarpasso();
      return;
    }
    this.atual = p.linha;
    this.vezes.set(k, (this.vezes.get(k) ?? 0) + 1);
    this.caminho.push(k);
    clearTimeout(this.tempo);
    // DOS goes on first when it does not stop here: the drawing waits.
    if (this.modo === CONTINUAR || (this.modo === DEVAGAR && this.espera <= 0)) {
      this.dos.soltarpasso();
    } else if (this.modo === DEVAGAR) {
      this.tempo = setTimeout(() => this.dos.soltarpasso(), this.espera);
    }
    if (this.modo === PASSO) {
      this.mostrar(this.estado());
    } else if (!this.quadro) {
      // Stops that come every few milliseconds are drawn once a frame.
      this.quadro = requestAnimationFrame(() => {
        this.quadro = 0;
        this.mostrar(this.estado());
      });
    }
    this.agendardisco();
  }

  // Reads drive C at a stop, at most once per ESPERA_DO_DISCO: a run that
  // does not stop reaches a stop every few milliseconds.
  agendardisco() {
    if (this.tempododisco) return;
    this.tempododisco = setTimeout(() => {
      this.tempododisco = 0;
      this.lerdisco();
    }, this.modo === PASSO ? 0 : ESPERA_DO_DISCO);
  }

  // The key the user typed for the program, while it waited for one.
  tecla(tecla) {
    const p = this.ultimapergunta;
    if (!this.rodando || !p || tecla.length !== 1) return;
    const i = p.teclas.toUpperCase().indexOf(tecla.toUpperCase());
    // CHOICE refuses the other keys and goes on waiting.
    if (i < 0) return;
    this.escolha = {linha: p.linha, teclas: p.teclas, tecla: p.teclas[i], errorlevel: i + 1};
    this.ultimapergunta = null;
    this.mostrar(this.estado());
  }

  // Drive C's folder of the batch file as it is now, told apart from the
  // files the run began with.
  async lerdisco() {
    const ci = this.dos.ci;
    if (!ci) return;
    let arvore;
    try {
      arvore = await ci.fsTree();
    } catch {
      return;
    }
    if (this.dos.ci !== ci) return;
    const pasta = arvore.nodes?.find((n) => n.name.toUpperCase() === 'WINDOWS');
    const antes = new Map(this.arquivos.map((a) => [a.nome, a.tamanho]));
    const primeira = this.arquivos.length === 0;
    this.arquivos = (pasta?.nodes ?? []).filter((n) => !n.nodes).map((n) => ({
      nome: n.name.toUpperCase(),
      tamanho: n.size ?? 0,
      novo: !primeira && antes.get(n.name.toUpperCase()) !== (n.size ?? 0),
    })).filter((a) => a.nome !== 'PROJETO.BAT').sort((a, b) => a.nome.localeCompare(b.nome));
    this.mostrar(this.estado());
  }

  // Próximo passo: lets the stop go; DOS stops again before the next line.
  proximo() {
    if (!this.rodando) return;
    if (this.modo === CONTINUAR) this.modo = PASSO;
    clearTimeout(this.tempo);
    this.dos.soltarpasso();
  }

  // Continuar: runs to the end without stopping, counting still.
  continuar() {
    if (!this.rodando) return;
    this.modo = CONTINUAR;
    clearTimeout(this.tempo);
    this.dos.soltarpasso();
  }

  // The pause of Executar devagar, from now on.
  definirespera(espera) {
    this.espera = espera;
  }

  // The batch file ended: the counts stay, the line about to run goes.
  fim() {
    clearTimeout(this.tempo);
    cancelAnimationFrame(this.quadro);
    this.quadro = 0;
    this.rodando = false;
    this.atual = 0;
    this.lerdisco();
    this.mostrar(this.estado());
  }

  // Parar: the machine stops; the counts of what ran stay.
  async parar() {
    clearTimeout(this.tempo);
    cancelAnimationFrame(this.quadro);
    this.quadro = 0;
    const estava = this.rodando;
    this.rodando = false;
    this.atual = 0;
    if (estava) this.mostrar(this.estado());
  }

  // The batch lines (from 1, [first, last]) of program line k in the plain
  // build, or null.
  linhasdolote(k) {
    if (!this.mapa || k < 1 || k >= this.mapa.length || this.mapa[k] <= this.mapa[k - 1]) return null;
    return [this.mapa[k - 1] + 1, this.mapa[k]];
  }

  // {rodando, modo, atual, lote: the batch lines of atual, vezes, caminho,
  // escolha, arquivos}.
  estado() {
    return {
      rodando: this.rodando, modo: this.modo, atual: this.atual,
      lote: this.atual ? this.linhasdolote(this.atual) : null,
      vezes: this.vezes, caminho: this.caminho, escolha: this.escolha, arquivos: this.arquivos,
    };
  }
}
