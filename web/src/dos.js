// DOS in the page: DOSBox compiled to WebAssembly (the emulators package,
// loaded from the page's own folder emulators/ the first time it is needed),
// run in a worker and drawn on a canvas, with the keyboard of the page while
// the canvas has the focus. Drive C holds WINDOWS\PROJETO.BAT and the user's
// files in C:\WINDOWS, copies of the page's; the machine runs the batch file
// there as the desktop's Executar does, and stays at the DOS prompt when it
// ends. One machine runs at a time. The emulator reports each command line
// DOS reads, and the page follows the run by them: the screen shows from the
// batch file's start (not the emulator's welcome before it), and the machine
// is paused, costing nothing, once the batch file has ended or while it waits
// for a key; a key resumes it. Stopping never waits on the machine for long:
// one that does not answer is ended with its worker.

import {LinhasDoLote} from './linhalida.js';
import {ESPERA, pressionar, soltar} from './teclas.js';

// Milliseconds a typed character's key stays down.
const PAUSA_DA_TECLA = 20;
// Milliseconds of silence after DOS starts waiting for a key (or ends the
// batch file) before the machine is paused: time to draw what it wrote.
const ANTES_DA_PAUSA = 300;
// Milliseconds Parar gives the machine to end by itself.
const PRAZO_DA_SAIDA = 100;

const PASTA_EMULADOR = 'emulators/';

// The line of the start-up file that runs the batch file, and the one after
// it, which DOS reads once the batch file has ended.
const INICIO = '@CALL PROJETO.BAT';
const FIM = '@REM FIM DO PROJETO.BAT';

// DOSBox's settings before its start-up file: a plain machine, no sound or
// devices, as fast as it goes; Conferir's machines are the same.
export const MAQUINA = `[sdl]
autolock=false
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cputype=auto
cycles=max
[mixer]
nosound=true
[sblaster]
sbtype=none
oplmode=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=true
ems=true
umb=true
keyboardlayout=none
[ipx]
ipx=false
`;

// The start-up file loads the Brazilian keyboard with code page 850 when
// asked (as the desktop's F5 does), and clears the emulator's welcome from
// the screen before the batch file runs with echo on, as a typed command
// would.
const configuracao = (acentos) => `${MAQUINA}[autoexec]
echo off
mount c .
c:
cd \\WINDOWS
${acentos ? 'keyb br 850\n' : ''}cls
echo on
${INICIO}
${FIM}
`;

// The stop of a step run (translator/passoapasso.h), one line the log shows
// with its program line: a PAUSE that waits, without a word on DOS's screen,
// for the key the page sends when the user takes the next step. apagar is
// the core's end of a stop's line, which erases it from the screen under
// ECHO ON.
export const formadopasso = (apagar) => [`PAUSE >NUL PASSO {linha} ${apagar}`];
const PARADA = /^PAUSE >NUL PASSO (\d+) /;
// The keys that let a stop go: each types one byte, which PAUSE takes, and
// stops that come quicker than a key's release take them in turn, so that no
// stop waits for the one before it to be released.
const SOLTAS = [32, 257, 258];

// What a command line DOS reads means for the run: the batch file starts,
// ends, waits for a key (PAUSE, or CHOICE: this DOSBox's CHOICE has no
// time-out, and shows a /T as part of its text) or at a stop.
function sentido(linha) {
  if (PARADA.test(linha)) return 'passo';
  const l = linha.trim().toUpperCase();
  if (l === INICIO) return 'inicio';
  if (l === FIM) return 'fim';
  if (/^@?(PAUSE|CHOICE)\b/.test(l)) return 'espera';
  return 'comando';
}

const LINHA_DE_COMANDO = /^\[LOG_EXEC\]Parsing command line: (.*)$/s;

let carregando = null;

// The emulators object, after its script has loaded.
export function emulador() {
  if (!carregando) {
    carregando = new Promise((resolver, rejeitar) => {
      const script = document.createElement('script');
      script.src = `${PASTA_EMULADOR}emulators.js`;
      script.onload = () => {
        globalThis.emulators.pathPrefix = PASTA_EMULADOR;
        resolver(globalThis.emulators);
      };
      script.onerror = () => {
        carregando = null;
        rejeitar(new Error('não foi possível carregar o DOSBox da página'));
      };
      document.head.appendChild(script);
    });
  }
  return carregando;
}

export class Dos {
  // tela: the canvas the DOS screen is drawn on.
  constructor(tela) {
    this.tela = tela;
    this.contexto = tela.getContext('2d');
    this.ci = null;
    this.imagem = null;
    this.fila = Promise.resolve();
    this.acentos = false;
    this.vez = 0;  // counts the machines asked for: a later one replaces an earlier
    // The run as DOS reads it: 'parado', 'iniciando', 'rodando', 'esperando'
    // a key, at a stop ('passo'), 'fim' of the batch file; and whether the
    // machine is paused.
    this.estado = 'parado';
    this.pausado = false;
    this.tempodapausa = 0;
    // The command line DOS waits on while estado is 'esperando', and who is
    // told each time estado changes.
    this.linhadaespera = '';
    this.aomudar = null;
    // In a step run, what the page hears of each line the batch file reads
    // (aolinha), and the user's keys kept from the stops: a key goes to DOS
    // only while the program waits for one, and its release after it.
    this.aolinha = null;
    this.retidas = new Set();
    // For tests and measures: hears every line DOS reads, in any run.
    this.aoler = null;
    new ResizeObserver(() => this.escalar()).observe(tela.parentElement);
    // A screen of another pixel ratio (the window moved) resizes nothing.
    const vigiar = () => matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener(
        'change', () => { this.escalar(); vigiar(); }, {once: true});
    vigiar();
    tela.addEventListener('keydown', (e) => this.tecla(e, pressionar(e, this.acentos)));
    tela.addEventListener('keyup', (e) => this.tecla(e, soltar(e, this.acentos)));
  }

  get rodando() {
    return this.ci !== null;
  }

  // Starts a machine with projeto (the batch file's bytes) as
  // C:\\WINDOWS\\PROJETO.BAT and copies of arquivos ([{nome, bytes}]) beside
  // it, ending the one running first; with acentos, DOS has the Brazilian
  // keyboard and code page 850. With aolinha, a step run: aolinha(linha,
  // sentido) hears every line the batch file reads, and the user's keys
  // never reach a stop. Resolves false when a later call took its place
  // before it started.
  async iniciar(projeto, arquivos, {acentos = false, aolinha = null} = {}) {
    this.acentos = acentos;
    this.aolinha = aolinha;
    this.retidas.clear();
    const lidas = new LinhasDoLote(projeto.slice(), acentos);
    const vez = ++this.vez;
    await this.desligar();
    const emulators = await emulador();
    // The emulator takes over the buffers it is given: it gets copies.
    const entradas = [
      {dosboxConf: configuracao(acentos), jsdosConf: {version: '8'}},
      {path: 'WINDOWS/PROJETO.BAT', contents: projeto.slice()},
      ...arquivos.map((a) => ({path: `WINDOWS/${a.nome}`, contents: a.bytes.slice()})),
    ];
    if (vez !== this.vez) return false;
    const ci = await emulators.dosboxWorker(entradas);
    if (vez !== this.vez) {
      encerrar(ci);
      return false;
    }
    this.ci = ci;
    this.lidas = lidas;
    this.estado = 'iniciando';
    this.pausado = false;
    this.contexto.clearRect(0, 0, this.tela.width, this.tela.height);
    const eventos = ci.events();
    eventos.onFrameSize((largura, altura) => this.tamanho(largura, altura));
    this.limpa = false;
    eventos.onFrame((rgb, rgba) => {
      if (this.ci !== ci || this.estado === 'iniciando') return;
      // The emulator may still send a frame or two drawn before the screen
      // was cleared: those show its welcome, whose blue box starts at the top.
      if (!this.limpa && boasvindas(rgb, rgba, this.tela.width)) return;
      this.limpa = true;
      this.quadro(rgb, rgba);
    });
    // Read as they come, or the emulator keeps every message for a reader.
    eventos.onMessage((_tipo, mensagem) => {
      const m = this.ci === ci && LINHA_DE_COMANDO.exec(mensagem);
      if (!m) return;
      this.aoler?.(m[1]);
      const s = sentido(m[1]);
      this.lida(s, m[1]);
      if (this.aolinha && this.estado !== 'iniciando') this.aolinha(m[1], s);
    });
    eventos.onExit(() => {
      if (this.ci === ci) this.parou();
    });
    this.tamanho(ci.width(), ci.height());
    return true;
  }

  // Ends the machine, if one runs or is starting, within PRAZO_DA_SAIDA.
  parar() {
    ++this.vez;
    return this.desligar();
  }

  // Ends the machine that runs: one that does not answer (a loop, a wait for
  // a key) is ended with its worker, which gives its memory back.
  async desligar() {
    const ci = this.ci;
    this.parou();
    if (!ci) return;
    // A paused machine's worker lies idle, and ends as soon as it is told to.
    ci.pause();
    await new Promise((r) => setTimeout(r, PRAZO_DA_SAIDA));
    encerrar(ci);
  }

  parou() {
    clearTimeout(this.tempodapausa);
    this.ci = null;
    this.estado = 'parado';
    this.pausado = false;
    this.aomudar?.();
  }

  // A command line DOS read (linha), by what it means for the run.
  lida(sentido, linha) {
    clearTimeout(this.tempodapausa);
    if (sentido === 'inicio') this.estado = 'rodando';
    else if (this.estado === 'iniciando') return;
    else if (sentido === 'comando') this.estado = 'rodando';
    else this.estado = {fim: 'fim', passo: 'passo'}[sentido] ?? 'esperando';
    this.linhadaespera = this.estado === 'esperando' ? this.lidas.ler(linha) : '';
    this.agendarpausa();
    this.aomudar?.();
  }

  // Lets the stop the run waits at go, resuming a paused machine.
  soltarpasso() {
    if (!this.ci || this.estado !== 'passo') return;
    this.estado = 'rodando';
    const ci = this.ci;
    if (this.pausado) {
      ci.resume();
      this.pausado = false;
    }
    clearTimeout(this.tempodapausa);
    this.solta = ((this.solta ?? 0) + 1) % SOLTAS.length;
    const codigo = SOLTAS[this.solta];
    // A key still down from a stop before is released first, or DOS would
    // take the press for the same one held.
    this.soltas ??= new Map();
    if (this.soltas.has(codigo)) {
      clearTimeout(this.soltas.get(codigo));
      ci.sendKeyEvent(codigo, false);
    }
    ci.sendKeyEvent(codigo, true);
    this.soltas.set(codigo, setTimeout(() => {
      this.soltas.delete(codigo);
      if (this.ci === ci) ci.sendKeyEvent(codigo, false);
    }, PAUSA_DA_TECLA));
  }

  // Pauses the machine after a moment of silence while it waits.
  agendarpausa() {
    clearTimeout(this.tempodapausa);
    if (this.estado !== 'esperando' && this.estado !== 'fim' && this.estado !== 'passo') return;
    const ci = this.ci;
    this.tempodapausa = setTimeout(() => {
      if (this.ci !== ci || this.pausado) return;
      ci.pause();
      this.pausado = true;
    }, ANTES_DA_PAUSA);
  }

  // A file of drive C (a DOS path, C:\ left out, any case) as its bytes.
  // The emulator never answers a read of a file that is not there, so the
  // file is looked up in the drive's tree first.
  async lerarquivo(caminho) {
    let no = await this.ci.fsTree();
    const nomes = [];
    for (const parte of caminho.split(/[\\/]/).filter(Boolean)) {
      no = no.nodes?.find((n) => n.name.toUpperCase() === parte.toUpperCase());
      if (!no) throw new Error(`C:\\${caminho} não existe`);
      nomes.push(no.name);
    }
    return this.ci.fsReadFile(nomes.join('/'));
  }

  tamanho(largura, altura) {
    if (!largura || !altura) return;
    this.tela.width = largura;
    this.tela.height = altura;
    this.imagem = this.contexto.createImageData(largura, altura);
    this.escalar();
  }

  // Sizes the screen in its frame: the largest whole number of device pixels
  // per DOS pixel that fits, so that every DOS pixel is drawn alike; where
  // not even one fits, as large as fits, smoothed.
  escalar() {
    const moldura = this.tela.parentElement;
    const {width: w, height: h} = this.tela;
    const dpr = devicePixelRatio || 1;
    const lw = moldura.clientWidth;
    const lh = moldura.clientHeight;
    if (!lw || !lh) return;
    const inteira = Math.floor(Math.min((lw * dpr) / w, (lh * dpr) / h));
    const escala = inteira >= 1 ? inteira / dpr : Math.min(lw / w, lh / h);
    this.tela.classList.toggle('suave', inteira < 1);
    this.tela.style.width = `${(w * escala).toFixed(4)}px`;
    this.tela.style.height = `${(h * escala).toFixed(4)}px`;
  }

  quadro(rgb, rgba) {
    const imagem = this.imagem;
    if (!imagem) return;
    const destino = imagem.data;
    if (rgba) {
      destino.set(rgba.subarray(0, destino.length));
    } else if (rgb) {
      for (let i = 0, j = 0; j < destino.length; i += 3, j += 4) {
        destino[j] = rgb[i];
        destino[j + 1] = rgb[i + 1];
        destino[j + 2] = rgb[i + 2];
        destino[j + 3] = 255;
      }
    }
    this.contexto.putImageData(imagem, 0, 0);
  }

  // Sends a key event's presses to DOS, resuming a paused machine first. Tab
  // is left to the page, so that the keyboard can leave the screen.
  tecla(evento, pressoes) {
    if (!this.ci || !pressoes || evento.code === 'Tab') return;
    // The keys of the stepping are the page's.
    if (this.dapagina?.(evento)) return;
    evento.preventDefault();
    if (this.aolinha) {
      // A step run: a key pressed while the program waits for none is kept
      // from DOS, its release too, so that no stop ever takes it.
      if (evento.type === 'keydown' && this.estado !== 'esperando') {
        this.retidas.add(evento.code);
        this.aoreter?.();
        return;
      }
      if (evento.type === 'keyup' && this.retidas.delete(evento.code)) return;
      if (evento.type === 'keydown') {
        // The program has its key: DOS runs on until it waits again.
        this.estado = 'rodando';
        this.aotecla?.(evento.key);
      }
    }
    this.enviar(pressoes);
  }

  // Sends key presses to DOS, resuming a paused machine first.
  enviar(pressoes) {
    const ci = this.ci;
    if (this.pausado) {
      ci.resume();
      this.pausado = false;
    }
    clearTimeout(this.tempodapausa);
    // In order, each key after the pauses of the ones before; a machine that
    // goes on waiting after them is paused again.
    this.fila = this.fila.then(async () => {
      for (const p of pressoes) {
        if (p === ESPERA) {
          await new Promise((r) => setTimeout(r, PAUSA_DA_TECLA));
        } else if (this.ci === ci) {
          ci.sendKeyEvent(p[0], p[1]);
        }
      }
      if (this.ci === ci) this.agendarpausa();
    });
  }

  // Types one key in DOS, as the keyboard would (a character, or a key's
  // name such as 'Enter'), pressed and released: for the page's buttons.
  digitar(tecla) {
    const evento = {type: 'keydown', key: tecla, code: tecla.length === 1 ? '' : tecla, shiftKey: false,
      ctrlKey: false, altKey: false, preventDefault() {}};
    const pressoes = pressionar(evento, this.acentos);
    if (pressoes) this.tecla(evento, [...pressoes, ESPERA, ...soltar(evento, this.acentos)]);
  }
}

// Whether a frame shows the emulator's welcome: the blue of its box in the
// screen's top left corner, where a cleared DOS screen is black.
function boasvindas(rgb, rgba, largura) {
  const i = 2 * largura + 2;
  const [r, g, b] = rgba ? rgba.subarray(4 * i, 4 * i + 3) : rgb.subarray(3 * i, 3 * i + 3);
  return b > 100 && r < 60 && g < 60;
}

// Ends a machine's worker outright (a second time does nothing).
export function encerrar(ci) {
  ci.transport?.exit?.();
}
