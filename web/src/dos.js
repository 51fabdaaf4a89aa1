// DOS in the page: DOSBox compiled to WebAssembly (the emulators package,
// loaded from the page's own folder emulators/ the first time it is needed),
// drawn on a canvas, with the keyboard of the page while the canvas has the
// focus. Drive C holds WINDOWS\PROJETO.BAT and the user's files in
// C:\WINDOWS; the machine runs the batch file there as the desktop's
// Executar does, and stays at the DOS prompt when it ends.

import {ESPERA, pressionar, soltar} from './teclas.js';

// Milliseconds a typed character's key stays down.
const PAUSA_DA_TECLA = 20;

const PASTA_EMULADOR = 'emulators/';

// DOSBox's settings: a plain machine, no sound or devices, as fast as it goes.
const CONFIGURACAO = `[sdl]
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
[autoexec]
echo off
mount c .
c:
cd \\WINDOWS
echo on
PROJETO.BAT
`;

let carregando = null;

// The emulators object, after its script has loaded.
function emulador() {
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
    tela.addEventListener('keydown', (e) => this.tecla(e, pressionar(e)));
    tela.addEventListener('keyup', (e) => this.tecla(e, soltar(e)));
  }

  get rodando() {
    return this.ci !== null;
  }

  // Starts a machine with projeto (the batch file's bytes) as
  // C:\WINDOWS\PROJETO.BAT and arquivos ([{nome, bytes}]) beside it, ending
  // the one running first.
  async iniciar(projeto, arquivos) {
    await this.parar();
    const emulators = await emulador();
    const entradas = [
      {dosboxConf: CONFIGURACAO, jsdosConf: {version: '8'}},
      {path: 'WINDOWS/PROJETO.BAT', contents: projeto},
      ...arquivos.map((a) => ({path: `WINDOWS/${a.nome}`, contents: a.bytes})),
    ];
    const ci = await emulators.dosboxWorker(entradas);
    this.ci = ci;
    const eventos = ci.events();
    eventos.onFrameSize((largura, altura) => this.tamanho(largura, altura));
    eventos.onFrame((rgb, rgba) => this.quadro(rgb, rgba));
    eventos.onExit(() => {
      if (this.ci === ci) this.ci = null;
    });
    this.tamanho(ci.width(), ci.height());
    return ci;
  }

  // Ends the machine, if one runs.
  async parar() {
    const ci = this.ci;
    this.ci = null;
    if (ci) await ci.exit();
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

  // Sends a key event's presses to DOS. Tab is left to the page, so that the
  // keyboard can leave the screen.
  tecla(evento, pressoes) {
    if (!this.ci || !pressoes || evento.code === 'Tab') return;
    evento.preventDefault();
    const ci = this.ci;
    // In order, each key after the pauses of the ones before.
    this.fila = this.fila.then(async () => {
      for (const p of pressoes) {
        if (p === ESPERA) {
          await new Promise((r) => setTimeout(r, PAUSA_DA_TECLA));
        } else if (this.ci === ci) {
          ci.sendKeyEvent(p[0], p[1]);
        }
      }
    });
  }
}
